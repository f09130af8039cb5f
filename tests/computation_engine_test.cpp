#include <gtest/gtest.h>

#include <map>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "compute/computation_engine.h"
#include "compute/monthly_files.h"
#include "compute/tenant_computation.h"
#include "shared/screen_conventions.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

// A lease for the engine's tests: a monthly rent of S[1] for months 1..24,
// then I[8] recoveries of 10 k a month (method 7), and the rent as the
// market rent. S[2] = 1 fails with a division by zero after the postings.
void testLease(TenantComputation& tc) {
  const float rent = tc.record.leaseSingle(1);
  for (MonthIndex m = 1; m <= 24; ++m) tc.A(m) = rent;
  tc.post(RevenueCode::MINIMUM_RENT, 1, 1, 24);
  const int recoveries = tc.baseRecoveryCount();
  for (int k = 1; k <= recoveries; ++k) {
    tc.beginRecovery(k, 7, 0);
    for (MonthIndex m = 1; m <= 24; ++m) tc.A(m) = 10.0f * static_cast<float>(k);
    tc.post(RevenueCode::RECOVERY, RecoveryIdentifier::baseRecovery(k).value, 1, 24);
    tc.endRecovery();
  }
  for (MonthIndex m = 1; m <= 24; ++m) tc.tenant.market_rent(m) = rent;
  if (tc.record.leaseSingle(2) == 1.0f) (void)checkedDivide(rent, 0.0f);
}

// A keyboard that reports F10 typed ahead at a given poll.
class PollingKeyboard : public Keyboard {
 public:
  int f10AtPoll = 0;
  int polls = 0;

 protected:
  Key readKey() override { throw KeyScriptExhausted(); }
  std::optional<Key> readKeyIfAny() override {
    if (++polls == f10AtPoll) return Key::scan(keys::kF10);
    return std::nullopt;
  }
};

// Drives in memory on which the n-th write through an open file of one name
// fails as a full disk, or on which that file has room for so many bytes
// more (a write beyond them writes what fits and fails).
struct NthWriteFailingDrives : MemoryDrives {
  using MemoryDrives::MemoryDrives;
  std::string failingFile;
  int failingWrite = 0;
  int writes = 0;
  std::optional<std::size_t> room;

  std::unique_ptr<OpenFile> open(std::string_view name, OpenMode mode) override {
    return std::make_unique<CountedFile>(*this, MemoryDrives::open(name, mode));
  }

 private:
  class CountedFile : public OpenFile {
   public:
    CountedFile(NthWriteFailingDrives& drives, std::unique_ptr<OpenFile> file)
        : OpenFile(file->name()), drives_(drives), file_(std::move(file)) {}
    std::uint64_t length() const override { return file_->length(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
      return file_->readAt(offset, into);
    }
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
      if (name() == drives_.failingFile && ++drives_.writes == drives_.failingWrite)
        throw DosError(dos::kDiskFull, "write " + name());
      if (name() == drives_.failingFile && drives_.room && bytes.size() > *drives_.room) {
        file_->writeAt(offset, bytes.first(*drives_.room));
        drives_.room = 0;
        throw DosError(dos::kDiskFull, "write " + name());
      }
      if (name() == drives_.failingFile && drives_.room) *drives_.room -= bytes.size();
      file_->writeAt(offset, bytes);
    }
    void flush() override { file_->flush(); }
    void close() override { file_->close(); }

   private:
    NthWriteFailingDrives& drives_;
    std::unique_ptr<OpenFile> file_;
  };
};

struct ComputationEngine : ::testing::Test {
  Screen screen;
  PollingKeyboard polling;
  ScriptKeyboard script;
  FixedClock clock;
  NthWriteFailingDrives drives{&clock, "C"};
  MemoryPrinter printer;
  std::optional<Platform> platform;
  std::optional<Session> session;

  ComputationEngine() { useKeyboard(script); }
  ~ComputationEngine() override {
    setLeaseComputation(nullptr);
    setComputationThreads(-1);
  }

  void useKeyboard(Keyboard& keyboard) {
    session.reset();
    platform.emplace(Platform{screen, keyboard, drives, printer, clock});
    session.emplace(*platform);
    SharedState& s = session->state;
    s.resetAtStartup();
    s.project_designator = "AB12";
    s.start_year() = 90;
    s.start_month() = 1;
    s.analysis_years() = 2;
    s.recompute_flag() = 1;
    setLeaseComputation(&testLease);
  }

  SharedState& state() { return session->state; }
  TenantFile file() { return TenantFile::ofProject(*session); }

  static TenantRecord baseRecord(int tenantNumber, float rent, int recoveries) {
    TenantRecord r;
    r.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    r.setTenantNumber(tenantNumber);
    r.setLeaseSingle(1, rent);
    r.setLeaseInt(lease_int::kBaseRecoveryCount, recoveries);
    r.markChanged();
    return r;
  }
  static TenantRecord optionRecord(int optionNumber, float rent, int next) {
    TenantRecord r;
    r.setStatus(TenantRecordStatus::OPTION_RECORD);
    r.setOptionNumber(optionNumber);
    r.setLeaseSingle(1, rent);
    r.setNextOption(next);
    r.markChanged();
    return r;
  }
  // The records in file order; tenant t is record order[t - 1].
  void writeProject(const std::vector<TenantRecord>& records, const std::vector<int>& order) {
    TenantFile f = file();
    for (std::size_t i = 0; i < records.size(); ++i) f.write(static_cast<int>(i + 1), records[i]);
    state().tenant_count() = static_cast<std::int16_t>(order.size());
    for (std::size_t t = 0; t < order.size(); ++t) state().tenant_order[t + 1] = static_cast<std::int16_t>(order[t]);
  }
  // A cash-flow file computation from its first pass, the monthly files
  // running to the year `lastYear`.
  void beginCashFlowComputation(int lastYear) {
    state().pending_mode() = 5;
    state().caller_code() = 5;
    state().monthly_revenue_last_year() = static_cast<std::int16_t>(lastYear);
    state().computation_pass() = 0;
  }
  std::string run(std::string_view program = "LRCOMP") {
    return ProgramRegistry::instance().find(program)(*session);
  }
  std::string row(int r) const {
    std::string t = screen.text(r, 1, Screen::kColumns);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  std::string text(const std::string& name) const { return drives.exists(name) ? drives.readText(name) : "<none>"; }
};

std::string repeated(const std::string& entry, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += entry;
  return all;
}

TEST_F(ComputationEngine, NormalComputationWritesResultsButNoMonthlyFiles) {
  writeProject({baseRecord(1, 100.0f, 1), baseRecord(2, 10.5f, 0)}, {1, 2});
  EXPECT_EQ(run(), "LRCOMP2");
  const TenantRecord first = file().read(1);
  EXPECT_EQ(first.result(1, 1), 1200.0f);
  EXPECT_EQ(first.result(1, 2), 1200.0f);
  EXPECT_EQ(first.result(4, 1), 120.0f);
  EXPECT_EQ(first.resultDescriptor(1), 1.0f);
  EXPECT_EQ(first.resultDescriptor(4), 1.0f);
  EXPECT_FALSE(first.changedSinceComputation());
  EXPECT_EQ(file().read(2).result(1, 1), 126.0f);
  EXPECT_FALSE(drives.exists("C:AB12FLX.INP"));
  EXPECT_FALSE(drives.exists("C:AB12FLX.MKT"));
  EXPECT_EQ(row(2).substr(27), "TENANT REVENUE COMPUTATION");
  EXPECT_EQ(row(5), "Tenant #  2 begun");
  EXPECT_EQ(row(6), "Tenant #  2 completion time:  0 seconds");
}

TEST_F(ComputationEngine, MonthlyRevenueFileAndMarketRentFileByHand) {
  state().pending_mode() = 5;
  state().caller_code() = 5;
  state().monthly_revenue_last_year() = 90;  // window: months 1..12
  writeProject({baseRecord(1, 100.0f, 1), baseRecord(2, 20.0f, 0)}, {2, 1});
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(text("C:AB12FLX.INP"), "  1, 1, 0,  1,  1, 12" + repeated(", 20", 12) + "\r\n" +
                                       "  2, 1, 0,  1,  1, 12" + repeated(", 100", 12) + "\r\n" +
                                       "  2, 4, 7,  1,  1, 12" + repeated(", 10", 12) + "\r\n");
  EXPECT_EQ(text("C:AB12FLX.MKT"),
            "  1" + repeated(", 20", 24) + "\r\n" + "  2" + repeated(", 100", 24) + "\r\n");
}

TEST_F(ComputationEngine, CashFlowWindowComesFromTheTransferStatusFile) {
  state().pending_mode() = 5;
  drives.replaceText("C:AB12FLX.TBL", "  3  90  2\r\n1  0\r\n");  // months 2..4
  writeProject({baseRecord(1, 100.0f, 0)}, {1});
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(text("C:AB12FLX.INP"), "  1, 1, 0,  1,  1,  4" + repeated(", 100", 4) + "\r\n");
}

// A work file of the pass that cannot be made or read: the message, the
// report menu, and nothing of the project written.
TEST_F(ComputationEngine, WorkFileThatCannotBeMadeOrReadStopsThePassBeforeItBegins) {
  struct Case {
    const char* what;
    int caller;
    std::function<void(MemoryDrives&)> fault;
    std::string message;
  };
  const std::vector<Case> cases{
      {"monthly revenue file on a write-protected drive", 5,
       [](MemoryDrives& d) { d.failWrites('C', dos::kWriteProtected); },
       "ERROR #70 (disk write protected) AT write to drive"},
      {"transfer status file missing", 0, [](MemoryDrives&) {}, "ERROR #53 (file not found) AT C:AB12FLX.TBL"},
      {"transfer window after the analysis", 0,
       [](MemoryDrives& d) { d.replaceText("C:AB12FLX.TBL", "  3  95  2\r\n1  0\r\n"); },
       "ERROR #62 (input past end of file) AT C:AB12FLX.TBL: no transfer window"},
      {"transfer status file ends early", 0, [](MemoryDrives& d) { d.replaceText("C:AB12FLX.TBL", "  3\r\n"); },
       "ERROR #62 (input past end of file) AT C:AB12FLX.TBL: no transfer window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drives.failWrites('C', 0);
    if (drives.exists("C:AB12FLX.TBL")) drives.remove("C:AB12FLX.TBL");
    writeProject({baseRecord(1, 100.0f, 0)}, {1});
    const Bytes before = drives.readFile("C:AB12.LRT");
    state().pending_mode() = 5;
    state().caller_code() = static_cast<std::int16_t>(c.caller);
    state().monthly_revenue_last_year() = static_cast<std::int16_t>(c.caller == 5 ? 90 : 0);
    state().computation_pass() = 0;
    c.fault(drives);
    std::string shown;
    script.atWait = [&] { shown = row(12) + "\n" + row(13) + "\n" + row(15); };
    script.add("X");
    EXPECT_EQ(run(), "LRMENU40");
    EXPECT_EQ(shown, centred(c.message) + "\n" +
                         centred("The computation has not begun; the project's files are unchanged.") + "\n" +
                         centred("Press any key to return to the Report Menu..."));
    EXPECT_EQ(drives.readFile("C:AB12.LRT"), before);
    EXPECT_FALSE(drives.exists("C:AB12FLX.INP"));
    EXPECT_EQ(state().computation_pass(), 0);
    EXPECT_EQ(state().recompute_flag(), 1);
  }
}

// A folder where the monthly revenue file should be, on the host's drives.
TEST(ComputationEngineOnTheHost, FolderInThePlaceOfAWorkFileStopsThePass) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder.path / "C" / "AB12FLX.INP");
  Screen screen;
  ScriptKeyboard keyboard("X");
  FixedClock clock;
  HostDrives drives(folder.path);
  MemoryPrinter printer;
  Platform platform{screen, keyboard, drives, printer, clock};
  Session session(platform);
  SharedState& s = session.state;
  s.resetAtStartup();
  s.project_designator = "AB12";
  s.start_year() = 90;
  s.start_month() = 1;
  s.analysis_years() = 2;
  s.pending_mode() = 5;
  s.caller_code() = 5;
  s.monthly_revenue_last_year() = 90;
  EXPECT_EQ(ProgramRegistry::instance().find("LRCOMP")(session), "LRMENU40");
  EXPECT_NE(screen.text(12).find("ERROR #53 (file not found) AT cannot open C:AB12FLX.INP"), std::string::npos) << screen.text(12);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path / "C" / "AB12FLX.INP"));
}

TEST_F(ComputationEngine, DamagedRecordInTheMiddleIsThatTenantsError) {
  state().pending_mode() = 5;
  state().caller_code() = 5;
  state().monthly_revenue_last_year() = 90;
  TenantRecord damaged = baseRecord(2, 50.0f, 50);  // 50 recoveries: the count is damaged
  damaged.setResult(1, 1, 777.0f);
  writeProject({baseRecord(1, 100.0f, 0), damaged, baseRecord(3, 30.0f, 0)}, {1, 2, 3});
  script.add("{ENTER}");  // the list of failed tenants
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(row(8), "Tenant #  2 has raised error   9 at line  3000");
  EXPECT_EQ(row(9), "The error appears to be in the base lease");
  EXPECT_EQ(row(10), "Tenants not computed because of an error:");
  EXPECT_EQ(row(11), "   2");
  // The damaged record is left as it was; the others are computed.
  const TenantRecord left = file().read(2);
  EXPECT_EQ(left.result(1, 1), 777.0f);
  EXPECT_TRUE(left.changedSinceComputation());
  EXPECT_EQ(file().read(1).result(1, 1), 1200.0f);
  EXPECT_EQ(file().read(3).result(1, 1), 360.0f);
  // Its minimum rent was posted before the fault, but no line of it is written.
  const std::string lines = text("C:AB12FLX.INP");
  EXPECT_EQ(lines.find("  2,"), std::string::npos) << lines;
  EXPECT_NE(lines.find("  3, 1, 0,"), std::string::npos);
  EXPECT_EQ(text("C:AB12FLX.MKT"),
            "  1" + repeated(", 100", 24) + "\r\n" + "  3" + repeated(", 30", 24) + "\r\n");
}

TEST_F(ComputationEngine, AFailedRecordAddsNothingToTheFeeTheVacancyOrTheTotals) {
  // Vacancy 10 %; fee by factors, 5 % of minimum rent, passed through into
  // expense 1. Every tenant is subject to vacancy. Tenant 2 (1,000 a month)
  // fails after its rent was posted.
  SharedState& s = state();
  ResidentStore& store = session->store;
  s.expense_count() = 1;
  const StoreArray<float> vacancy = store_map::kNoiItemSeries.record(140);
  for (int y = 0; y < 31; ++y) store.put(vacancy[y], 10.0f);
  store.put(store_map::kNoiItemInputs.record(141)[0], 9.0f);
  store.put(store_map::kNoiItemInputs.record(141)[1], 5.0f);
  store.put(store_map::element(store_map::kManagementFeeParameters, 1), 1);
  store.put(store_map::element(store_map::kManagementFeeParameters, 3), 1);
  TenantRecord failing = baseRecord(2, 1000.0f, 0);
  failing.setLeaseSingle(2, 1.0f);
  std::vector<TenantRecord> records{baseRecord(1, 100.0f, 0), failing, baseRecord(3, 30.0f, 0)};
  for (TenantRecord& r : records) r.setLeaseInt(lease_int::kVacancyAllowance, 1);
  writeProject(records, {1, 2, 3});
  script.add("{ENTER}");
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(row(8), "Tenant #  2 has raised error  11 at line  3000");

  // Tenant 1: loss 10 a month, fee 100 x 0.9 x 5 % = 4.50, the vacant share
  // 0.50. Tenant 3: loss 3, fee 1.35, vacant share 0.15.
  EXPECT_EQ(file().read(1).result(kManagementFeeResultCode, 1), 54.0f);
  EXPECT_NEAR(store.get(store_map::element(store_map::kMonthlyVacancyLoss, 1)), 13.0, 1e-4);
  EXPECT_NEAR(store.get(store_map::element(store_map::kAnnualVacancyLoss, 1)), 156.0, 1e-3);
  EXPECT_NEAR(store.get(store_map::element(store_map::kMonthlyManagementFee, 1)), 5.85, 1e-4);
  EXPECT_NEAR(store.get(store_map::element(store_map::kAnnualManagementFee, 2)), 70.2, 1e-3);
  // Expense 1: (4.50 + 1.35) x 12 + (0.50 + 0.15) x 12 = 78 a year.
  EXPECT_NEAR(store.get(store_map::kNoiItemInputs.record(26)[3]), 78.0, 1e-3);
  EXPECT_NEAR(store.get(store_map::kNoiItemInputs.record(26)[4]), 78.0, 1e-3);
  EXPECT_EQ(s.continuation_code(), mode::REPEAT_COMPUTATION);
  EXPECT_EQ(store.get(store_map::element(store_map::kCashFlowLineSeries.record(4), 1)), 1560.0f);
}

TEST_F(ComputationEngine, DivisionByZeroFailsTheRecordWithoutNumbersReachingIt) {
  TenantRecord failing = baseRecord(1, 100.0f, 1);
  failing.setLeaseSingle(2, 1.0f);
  writeProject({failing, baseRecord(2, 1.0f, 0)}, {1, 2});
  script.add("{ENTER}");
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(row(8), "Tenant #  1 has raised error  11 at line  3000");
  EXPECT_EQ(file().read(1).result(1, 1), 0.0f);
  EXPECT_TRUE(file().read(1).changedSinceComputation());
  EXPECT_EQ(file().read(2).result(1, 1), 12.0f);
}

TEST_F(ComputationEngine, LoopingOptionChainIsWalkedOnce) {
  state().pending_mode() = 5;
  state().caller_code() = 5;
  state().monthly_revenue_last_year() = 90;
  TenantRecord base = baseRecord(1, 100.0f, 0);
  base.setNextOption(2);
  // Option 2 links back to the base record.
  writeProject({base, optionRecord(1, 200.0f, 3), optionRecord(2, 300.0f, 1)}, {1});
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(text("C:AB12FLX.INP"), "  1, 1, 0,  1,  1, 12" + repeated(", 100", 12) + "\r\n" +
                                       "  1, 1,10,  1,  1, 12" + repeated(", 200", 12) + "\r\n" +
                                       "  1, 1,20,  1,  1, 12" + repeated(", 300", 12) + "\r\n");
  EXPECT_EQ(file().read(3).result(1, 1), 3600.0f);
  EXPECT_EQ(row(5), "Tenant #  1 option #2");
}

TEST_F(ComputationEngine, OptionLinkedToItselfIsComputedOnce) {
  TenantRecord base = baseRecord(1, 100.0f, 0);
  base.setNextOption(2);
  writeProject({base, optionRecord(1, 200.0f, 2)}, {1});
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(file().read(2).result(1, 1), 2400.0f);
}

TEST_F(ComputationEngine, ChainEndsAtALinkToABaseRecord) {
  TenantRecord first = baseRecord(1, 100.0f, 0);
  first.setNextOption(2);
  writeProject({first, baseRecord(2, 5.0f, 0)}, {1});
  state().tenant_count() = 1;
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(file().read(1).result(1, 1), 1200.0f);
  EXPECT_EQ(file().read(2).result(1, 1), 0.0f);  // not visited as an option
}

// A tenant whose order entry names no record of the file cannot be read: it
// is listed among the tenants not computed, and the others are computed.
TEST_F(ComputationEngine, TenantOrderOutsideTheFileIsListedAsNotComputed) {
  writeProject({baseRecord(1, 100.0f, 0)}, {0, 1, 9});
  script.add("X");
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(file().read(1).result(1, 1), 1200.0f);
  EXPECT_EQ(row(8), "Tenant #  3 has raised error  63 at line  1000");
  EXPECT_EQ(row(10), "Tenants not computed because of an error:");
  EXPECT_EQ(row(11), "   1   3");
}

TEST_F(ComputationEngine, UnchangedRecordsKeepTheirResults) {
  state().recompute_flag() = 0;
  TenantRecord unchanged = baseRecord(1, 100.0f, 0);
  unchanged.clearChanged();
  unchanged.setResult(1, 1, 5.0f);
  writeProject({unchanged, baseRecord(2, 1.0f, 0)}, {1, 2});
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(file().read(1).result(1, 1), 5.0f);
  EXPECT_EQ(file().read(2).result(1, 1), 12.0f);
}

// The tenants are computed ahead by worker threads but written back in
// tenant order, each as if computed at its turn; whatever the number of
// threads the pass does the same.
const std::vector<int> kThreadCounts{0, 1, 4};

TEST_F(ComputationEngine, ARecordThatCannotBeWrittenDecidesTheRecordsAfterIt) {
  // Tenant 1: a changed base lease whose lines meet a full disk, then an
  // unchanged option with stored results. As the base was not computed, the
  // option keeps its stored results instead of being computed.
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    drives.failingFile = "C:AB12FLX.INP";
    drives.failingWrite = 1;
    drives.writes = 0;
    beginCashFlowComputation(90);
    state().recompute_flag() = 0;
    TenantRecord option = optionRecord(1, 1000.0f, 0);
    option.clearChanged();
    option.setResult(1, 1, 555.0f);
    TenantRecord base = baseRecord(1, 100.0f, 0);
    base.setNextOption(2);
    writeProject({base, option, baseRecord(2, 20.0f, 0)}, {1, 3});
    script.add("{ENTER}");
    EXPECT_EQ(run(), "LRCOMP2");
    EXPECT_EQ(row(8), "Tenant #  1 has raised error  61 at line  7000");
    EXPECT_EQ(row(11), "   1");
    EXPECT_TRUE(file().read(1).changedSinceComputation());
    EXPECT_EQ(file().read(2).result(1, 1), 555.0f);
    EXPECT_EQ(text("C:AB12FLX.INP"), "  2, 1, 0,  1,  1, 12" + repeated(", 20", 12) + "\r\n");
    EXPECT_EQ(text("C:AB12FLX.MKT"), "  2" + repeated(", 20", 24) + "\r\n");
    // Minimum rent of year 1: the option's stored 555 and tenant 2's 240.
    EXPECT_EQ(session->store.get(store_map::element(store_map::kCashFlowLineSeries.record(4), 1)), 795.0f);
  }
}

TEST_F(ComputationEngine, LinesThatMeetAFullDiskFailTheirRecordAndTheRecordsAfterIt) {
  // Room for tenant 1's line and 10 bytes more: tenant 2's line is cut
  // there and fails, tenant 3 finds no room, however many lines went out
  // in one write.
  const std::string first = "  1, 1, 0,  1,  1, 12" + repeated(", 100", 12) + "\r\n";
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    drives.failingFile = "C:AB12FLX.INP";
    drives.room = first.size() + 10;
    beginCashFlowComputation(90);
    writeProject({baseRecord(1, 100.0f, 0), baseRecord(2, 20.0f, 0), baseRecord(3, 30.0f, 0)}, {1, 2, 3});
    script.add("{ENTER}");
    EXPECT_EQ(run(), "LRCOMP2");
    EXPECT_EQ(text("C:AB12FLX.INP"), first + "  2, 1, 0,");
    EXPECT_EQ(text("C:AB12FLX.MKT"), "  1" + repeated(", 100", 24) + "\r\n");
    EXPECT_EQ(row(11), "   2   3");
    EXPECT_EQ(file().read(1).result(1, 1), 1200.0f);
    EXPECT_TRUE(file().read(2).changedSinceComputation());
    EXPECT_TRUE(file().read(3).changedSinceComputation());
    EXPECT_EQ(session->store.get(store_map::element(store_map::kCashFlowLineSeries.record(4), 1)), 1200.0f);
  }
}

// Rent and three recoveries over 31 years: lines long enough that the
// tenants written ahead go out in several writes.
void longLease(TenantComputation& tc) {
  const float rent = tc.record.leaseSingle(1);
  constexpr MonthIndex kLast = 372;
  for (MonthIndex m = 1; m <= kLast; ++m) tc.A(m) = rent;
  tc.post(RevenueCode::MINIMUM_RENT, 1, 1, kLast);
  for (int k = 1; k <= tc.baseRecoveryCount(); ++k) {
    tc.beginRecovery(k, 7, 0);
    for (MonthIndex m = 1; m <= kLast; ++m) tc.A(m) = rent + static_cast<float>(k);
    tc.post(RevenueCode::RECOVERY, RecoveryIdentifier::baseRecovery(k).value, 1, kLast);
    tc.endRecovery();
  }
}

TEST_F(ComputationEngine, AFullDiskPartWayThroughTheLinesWrittenAheadStopsAtTheSameTenant) {
  constexpr int kTenants = 100;
  constexpr std::size_t kRoom = 400000;
  setLeaseComputation(&longLease);
  auto project = [&] {
    std::vector<TenantRecord> records;
    std::vector<int> order;
    for (int t = 1; t <= kTenants; ++t) {
      records.push_back(baseRecord(t, static_cast<float>(1000 + t), 3));
      order.push_back(t);
    }
    writeProject(records, order);
    state().analysis_years() = 31;
    beginCashFlowComputation(120);
  };
  // With room for everything: where each tenant's lines end.
  setComputationThreads(0);
  project();
  ASSERT_EQ(run(), "LRCOMP2");
  const std::string whole = text("C:AB12FLX.INP");
  ASSERT_GT(whole.size(), 2 * kRoom);
  // The tenant whose lines the room ends in: the lines before it are whole.
  int cut = 0;
  for (std::size_t at = 0; at < kRoom; at = whole.find('\n', at) + 1) cut = std::stoi(whole.substr(at, 3));

  std::optional<std::vector<std::string>> first;
  for (int threads : {0, 1, 3, 8}) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    drives.failingFile = "C:AB12FLX.INP";
    drives.room = kRoom;
    project();
    script.add("{ENTER}");
    EXPECT_EQ(run(), "LRCOMP2");
    EXPECT_EQ(text("C:AB12FLX.INP"), whole.substr(0, kRoom));
    EXPECT_EQ(row(11).substr(0, 4), formatTemplate(" ###", cut)) << "the first tenant not computed";
    EXPECT_FALSE(file().read(cut - 1).changedSinceComputation());
    EXPECT_TRUE(file().read(cut).changedSinceComputation());
    EXPECT_TRUE(file().read(kTenants).changedSinceComputation());
    std::vector<std::string> outcome{text("C:AB12FLX.MKT"), text("C:AB12.LRT")};
    for (int r = 1; r <= Screen::kRows; ++r) outcome.push_back(row(r));
    outcome.push_back(
        std::to_string(session->store.get(store_map::element(store_map::kCashFlowLineSeries.record(4), 1))));
    if (!first) first = outcome;
    EXPECT_EQ(outcome, *first);
  }

  // One write that fails (tenant 40's lines, the 40th write of the file),
  // with the writes after it succeeding: tenant 40 alone is not computed,
  // and the lines of the tenants after it still follow in tenant order.
  std::string without40;
  for (std::size_t at = 0; at < whole.size();) {
    const std::size_t end = whole.find('\n', at) + 1;
    if (std::stoi(whole.substr(at, 3)) != 40) without40 += whole.substr(at, end - at);
    at = end;
  }
  for (int threads : {0, 1, 3, 8}) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    drives.room.reset();
    drives.writes = 0;
    drives.failingWrite = 40;
    project();
    script.add("{ENTER}");
    EXPECT_EQ(run(), "LRCOMP2");
    EXPECT_EQ(text("C:AB12FLX.INP"), without40);
    EXPECT_EQ(row(11), "  40");
  }
}

TEST_F(ComputationEngine, ARecordInTwoTenantsChainsIsReadAgainAtTheLatersTurn) {
  // Tenants 2 and 3 both name record 2 (a damaged tenant order). Tenant 2
  // computes it and writes it back unchanged; tenant 3 then finds it
  // unchanged and counts its stored results, as a pass of one tenant after
  // the other would.
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    beginCashFlowComputation(90);
    state().recompute_flag() = 0;
    writeProject({baseRecord(1, 100.0f, 0), baseRecord(2, 10.0f, 0)}, {1, 2, 2});
    EXPECT_EQ(run(), "LRCOMP2");
    EXPECT_EQ(file().read(2).result(1, 1), 120.0f);
    EXPECT_EQ(text("C:AB12FLX.INP"), "  1, 1, 0,  1,  1, 12" + repeated(", 100", 12) + "\r\n" +
                                         "  2, 1, 0,  1,  1, 12" + repeated(", 10", 12) + "\r\n");
    EXPECT_EQ(text("C:AB12FLX.MKT"),
              "  1" + repeated(", 100", 24) + "\r\n" + "  2" + repeated(", 10", 24) + "\r\n");
    // 1,200 + 120 + 120 again.
    EXPECT_EQ(session->store.get(store_map::element(store_map::kCashFlowLineSeries.record(4), 1)), 1440.0f);
  }
}

TEST_F(ComputationEngine, EveryNumberOfThreadsWritesTheSameFilesAndScreen) {
  // Sixty tenants: option chains, damaged counts, a division by zero, an
  // order outside the file, unchanged records, all with monthly files.
  auto project = [&] {
    std::vector<TenantRecord> records;
    std::vector<int> order;
    for (int t = 1; t <= 60; ++t) {
      if (t % 5 == 0) {
        records.push_back(optionRecord(1, static_cast<float>(t) * 3.0f, 0));
        if (t % 10 == 0) records.back().clearChanged();
        continue;
      }
      records.push_back(baseRecord(t, static_cast<float>(t) * 7.0f, t % 4));
      if (t % 5 == 4) records.back().setNextOption(t + 1);
      if (t == 13) records.back().setLeaseSingle(2, 1.0f);
      if (t == 22) records.back().setLeaseInt(lease_int::kBaseRecoveryCount, 50);
      if (t == 33) records.back().clearChanged();
      order.push_back(t == 41 ? 999 : t);
    }
    writeProject(records, order);
    beginCashFlowComputation(91);
    state().recompute_flag() = 0;
  };
  std::optional<std::vector<std::string>> first;
  for (int threads : {0, 1, 3, 8}) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    project();
    script.add("{ENTER}");
    EXPECT_EQ(run(), "LRCOMP2");
    std::vector<std::string> outcome{text("C:AB12FLX.INP"), text("C:AB12FLX.MKT"), text("C:AB12.LRT")};
    for (int r = 1; r <= Screen::kRows; ++r) outcome.push_back(row(r));
    for (int y = 1; y <= 3; ++y)
      outcome.push_back(std::to_string(
          session->store.get(store_map::element(store_map::kCashFlowLineSeries.record(6), y))));
    if (!first) {
      first = outcome;
      // Records 13, 22 and 41 are tenants 11, 18 and 33 (every fifth record
      // is an option, in no tenant's place).
      EXPECT_EQ(row(11), "  11  18  33");
    } else {
      EXPECT_EQ(outcome, *first);
    }
  }
}

TEST_F(ComputationEngine, LeasePresentValueComputationNeverChangesTheTenantFile) {
  state().pending_mode() = 5;
  state().caller_code() = 6;
  state().lease_pv_mode() = 1;
  TenantRecord wanted = baseRecord(1, 100.0f, 0);
  wanted.setLeaseInt(lease_int::kLeasePresentValue, 1);
  writeProject({wanted, baseRecord(2, 7.0f, 0)}, {1, 2});
  const Bytes before = drives.readFile("C:AB12.LRT");
  EXPECT_EQ(run(), "LRMENU40");
  EXPECT_EQ(drives.readFile("C:AB12.LRT"), before);
  EXPECT_EQ(state().computation_pass(), 0);
  // FLX.INP alone, the whole horizon, and only the tenant that asks for it.
  EXPECT_EQ(text("C:AB12FLX.INP"), "  1, 1, 0,  1,  1, 24" + repeated(", 100", 24) + "\r\n");
  EXPECT_FALSE(drives.exists("C:AB12FLX.MKT"));
}

TEST_F(ComputationEngine, F10StopsBetweenTenants) {
  // Typed while tenant 1 is computed: whatever the workers did ahead, the
  // tenants after it are left as they were.
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    setComputationThreads(threads);
    useKeyboard(polling);
    polling.polls = 0;
    polling.f10AtPoll = 2;
    std::vector<TenantRecord> records;
    std::vector<int> order;
    for (int t = 1; t <= 30; ++t) {
      records.push_back(baseRecord(t, 100.0f, 0));
      order.push_back(t);
    }
    writeProject(records, order);
    state().computation_pass() = 1;
    EXPECT_EQ(run(), "LRMENU40");
    EXPECT_EQ(file().read(1).result(1, 1), 1200.0f);
    for (int r = 2; r <= 30; ++r) {
      EXPECT_TRUE(file().read(r).changedSinceComputation()) << r;
      EXPECT_EQ(file().read(r).result(1, 1), 0.0f) << r;
    }
    EXPECT_EQ(state().computation_pass(), 1);
    EXPECT_EQ(row(5), "");
    EXPECT_FALSE(polling.trapSet());
  }
}

TEST_F(ComputationEngine, EndOfPassModeWords) {
  struct Case {
    int pending, caller, pass;
    std::string next;
    int passAfter, recomputeAfter;
  };
  const std::vector<Case> cases{
      {0, 0, 0, "LRCOMP2", 1, 0},
      {5, 0, 1, "LRCOMP2", 2, 0},
      {5, 5, 2, "LRCOMP2", 3, 0},
      {5, 6, 0, "LRMENU40", 0, 1},
  };
  writeProject({baseRecord(1, 100.0f, 0)}, {1});
  drives.replaceText("C:AB12FLX.TBL", "  3  90  2\r\n1  0\r\n");  // the cash-flow window
  for (const Case& c : cases) {
    state().pending_mode() = static_cast<std::int16_t>(c.pending);
    state().caller_code() = static_cast<std::int16_t>(c.caller);
    state().computation_pass() = static_cast<std::int16_t>(c.pass);
    state().recompute_flag() = 1;
    state().continuation_code() = 3;
    EXPECT_EQ(run(), c.next) << c.pending << "/" << c.caller;
    EXPECT_EQ(state().computation_pass(), c.passAfter);
    EXPECT_EQ(state().recompute_flag(), c.recomputeAfter);
    if (c.next == "LRCOMP2") {
      EXPECT_EQ(state().continuation_code(), 0);
      EXPECT_EQ(session->store.getInt(store_map::kProjectHeader.offset + 2 * 11), 0);  // recompute_flag saved
    }
  }
}

TEST_F(ComputationEngine, RecomputationShowsThePassNumber) {
  state().computation_pass() = 1;
  writeProject({}, {});
  EXPECT_EQ(run(), "LRCOMP2");
  EXPECT_EQ(row(3).substr(32), "RECOMPUTATION #2");
}

// The chain hands over to the second step, then to the conformation, which
// returns to the report menu or goes on to the cash-flow file.
TEST_F(ComputationEngine, ChainEndsInTheReportMenuOrTheTransferChain) {
  struct Case {
    int pending, caller;
    std::string last;
  };
  const std::vector<Case> cases{{0, 0, "LRMENU40"}, {5, 5, "LRMENU40"}, {5, 0, "LRFLXINT"}};
  writeProject({baseRecord(1, 100.0f, 0)}, {1});
  drives.replaceText("C:AB12FLX.TBL", "  3  90  2\r\n1  0\r\n");  // the cash-flow window
  for (const Case& c : cases) {
    state().pending_mode() = static_cast<std::int16_t>(c.pending);
    state().caller_code() = static_cast<std::int16_t>(c.caller);
    state().computation_pass() = 0;
    std::vector<std::string> programs;
    std::string next = "LRCOMP";
    while (next == "LRCOMP" || next == "LRCOMP2" || next == "LRCONVA5") {
      programs.push_back(next);
      next = run(next);
    }
    EXPECT_EQ(programs, (std::vector<std::string>{"LRCOMP", "LRCOMP2", "LRCONVA5"}));
    EXPECT_EQ(next, c.last);
    EXPECT_EQ(state().computation_pass(), 1);
  }
}

// However many tenants the project has, a pass of the chain opens each of
// its files the same number of times (the tenant file and the monthly files
// once) and asks the drive for no file's length record by record.
TEST_F(ComputationEngine, APassOpensEachFileOnceWhateverTheNumberOfTenants) {
  using Counts = std::map<std::string, std::pair<int, int>>;  // name: opens, status calls
  const auto chainCounts = [&](int tenants, const std::vector<std::string>& programs) {
    std::vector<TenantRecord> records;
    std::vector<int> order;
    for (int t = 1; t <= tenants; ++t) {
      records.push_back(t % 3 == 0 ? optionRecord(1, 5.0f, 0) : baseRecord(t, 100.0f, t % 2));
      if (t % 3 == 2) records.back().setNextOption(t + 1);
      if (t % 3 != 0) order.push_back(t);
    }
    writeProject(records, order);
    drives.replaceText("C:AB12FLX.TBL", "  3  90  2\r\n1  0\r\n");
    state().pending_mode() = 5;
    state().caller_code() = 0;
    state().computation_pass() = 0;
    state().continuation_code() = 0;
    state().recompute_flag() = 1;
    drives.resetCounts();
    for (const std::string& program : programs) run(program);
    Counts counts;
    for (const std::string& name : drives.list('C', "*.*")) {
      counts["C:" + name] = {drives.openCount("C:" + name), drives.statusCount("C:" + name)};
    }
    return counts;
  };
  const Counts few = chainCounts(3, {"LRCOMP"});
  EXPECT_EQ(few.at("C:AB12.LRT"), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(few.at("C:AB12FLX.INP"), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(few.at("C:AB12FLX.MKT"), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(few.at("C:AB12FLX.TBL").first, 1);
  EXPECT_EQ(chainCounts(60, {"LRCOMP"}), few);
  const std::vector<std::string> chain{"LRCOMP", "LRCOMP2", "LRCONVA5"};
  (void)chainCounts(3, chain);  // the background file exists from here on
  const Counts fewInChain = chainCounts(3, chain);
  EXPECT_EQ(chainCounts(60, chain), fewInChain);
}

TEST(ComputationPassLogic, MonthlyFilesOfEachPass) {
  struct Case {
    PassConditions pass;
    MonthlyFilesOfPass files;
  };
  const MonthlyFilesOfPass none{};
  const MonthlyFilesOfPass both{true, true, false};
  const MonthlyFilesOfPass leasePresentValue{true, false, true};
  const std::vector<Case> cases{
      {{0, 0, 0, false, false}, none},                // normal computation
      {{5, 0, 0, false, false}, both},                // cash-flow file
      {{5, 5, 0, false, false}, both},                // monthly revenue file
      {{5, 6, 0, true, true}, leasePresentValue},     // lease present value: always in its one pass
      {{5, 0, 0, false, true}, none},                 // CAM pool: not in the first pass
      {{5, 0, 1, false, true}, both},
      {{5, 5, 0, true, false}, none},                 // fee passed through: only from the third pass
      {{5, 5, 1, true, false}, none},
      {{5, 5, 2, true, false}, both},
      {{5, 0, 1, true, true}, none},                  // both: the third pass
      {{5, 0, 2, true, true}, both},
  };
  for (const Case& c : cases)
    EXPECT_EQ(monthlyFilesOfPass(c.pass), c.files)
        << c.pass.pending_mode << "/" << c.pass.caller_code << " pass " << c.pass.computation_pass;
}

TEST(ComputationPassLogic, RecordDecisions) {
  struct Case {
    RecordConditions record;
    RecordDecision decision;
    const char* why;
  };
  auto conditions = [](PassConditions pass, int recompute, int changed) {
    RecordConditions r;
    r.pass = pass;
    r.recompute_flag = recompute;
    r.changed_flag = changed;
    return r;
  };
  const PassConditions normal{0, 0, 0, false, false};
  const PassConditions leasePv{5, 6, 0, false, false};
  const PassConditions poolFirst{0, 0, 0, false, true};
  const PassConditions poolLater{0, 0, 1, false, true};
  const PassConditions feeThrough{0, 0, 1, true, false};
  std::vector<Case> cases{
      {conditions(normal, 1, 0), RecordDecision::COMPUTE, "recompute flag"},
      {conditions(normal, 0, 1), RecordDecision::COMPUTE, "changed record"},
      {conditions(normal, 0, 0), RecordDecision::KEEP_STORED, "unchanged"},
      {conditions(leasePv, 1, 1), RecordDecision::SKIP_TENANT, "no lease present value asked"},
      {conditions(poolFirst, 1, 1), RecordDecision::SKIP_TENANT, "not a major"},
      {conditions(poolLater, 0, 0), RecordDecision::COMPUTE, "later pool pass"},
      {conditions(feeThrough, 0, 0), RecordDecision::COMPUTE, "fee passed through"},
  };
  RecordConditions major = conditions(poolFirst, 0, 0);
  major.cam_pool_major = true;
  cases.push_back({major, RecordDecision::COMPUTE, "major"});
  RecordConditions pvFlag = conditions(leasePv, 0, 0);
  pvFlag.lease_present_value_flag = 1;
  cases.push_back({pvFlag, RecordDecision::COMPUTE, "I[16]"});
  RecordConditions pvMode = conditions(leasePv, 0, 0);
  pvMode.lease_pv_mode = 2;
  cases.push_back({pvMode, RecordDecision::COMPUTE, "lease_pv_mode 2"});
  RecordConditions pvOption = conditions(leasePv, 0, 0);
  pvOption.option_record = true;
  cases.push_back({pvOption, RecordDecision::COMPUTE, "option record"});
  RecordConditions option = conditions(normal, 0, 0);
  option.option_record = true;
  option.base_computed = true;
  cases.push_back({option, RecordDecision::COMPUTE, "option of a computed base"});
  option.base_computed = false;
  cases.push_back({option, RecordDecision::KEEP_STORED, "option of a kept base"});
  for (const Case& c : cases) EXPECT_EQ(decideRecord(c.record), c.decision) << c.why;
}

}  // namespace
}  // namespace lr
