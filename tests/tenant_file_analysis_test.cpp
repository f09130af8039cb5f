// The tenant file analysis, re-sort and compaction: a damaged file repaired,
// the sort lists and free list rebuilt, the continuation by return_code, the
// compaction offer and the compaction with its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "tenants/tenant_save.h"
#include "tenant_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using Status = TenantRecordStatus;

const std::string kTenantFile = "C:ABCD.LRT";
const std::string kBackgroundFile = "C:ABCD.LRS";
constexpr std::size_t kRecordBytes = 4352;

// Byte offsets of the saved arrays in the background file.
constexpr std::size_t kProjectHeaderAt = 0;
constexpr std::size_t kTenantOrderAt = 40;
constexpr std::size_t kTenantDirectoryAt = 840;
constexpr std::size_t kSortListsAt = 51200;

TenantRecord baseRecord(std::string_view name, std::string_view suite, int beginYear, int beginMonth,
                        int tenantNumber = 0, int nextOption = 0) {
  TenantRecord record;
  record.setStatus(Status::BASE_LEASE_RECORD);
  record.setName(name);
  record.setSuite(suite);
  record.setLeaseBegin({beginYear, beginMonth});
  record.setLeaseEnd({beginYear + 5, beginMonth});
  record.setTenantNumber(tenantNumber);
  record.setNextOption(nextOption);
  record.setLeaseSingle(lease_single::kSquareFootage, 1000.0f);
  return record;
}

TenantRecord optionRecord(std::string_view name, int previous, int next, int optionNumber) {
  TenantRecord record = baseRecord(name, "OPT", 99, 1);
  record.setStatus(Status::OPTION_RECORD);
  record.setPreviousRecord(previous);
  record.setNextOption(next);
  record.setOptionNumber(optionNumber);
  return record;
}

TenantRecord referenceRecord(std::string_view name, int number) {
  TenantRecord record;
  record.setStatus(Status::REFERENCE_RECORD);
  record.setName(name);
  record.setReferenceNumber(number);
  return record;
}

TenantRecord vacantRecord(int link) {
  TenantRecord record;
  record.vacate(link);
  return record;
}

Bytes recordBytes(const TenantRecord& record) { return Bytes(record.bytes().begin(), record.bytes().end()); }

// The sort list entries 1..count of a background file image.
std::vector<int> sortList(const Bytes& lrs, int list, int count) {
  std::vector<int> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(test::intAt(lrs, kSortListsAt + 800 * static_cast<std::size_t>(list) + 2 * static_cast<std::size_t>(i)));
  }
  return entries;
}

// The test machine on project ABCD, with the tenant file at hand.
struct Machine : test::TestMachine {
  SharedState& state = session.state;

  Machine() { test::setTenantProject(state); }

  std::string run(std::string_view keys = "") {
    type(keys);
    return runProgram("LRCONVA7");
  }
  bool shows(std::string_view text) const { return screenText().find(text) != std::string::npos; }

  TenantFile file() { return TenantFile::ofProject(session); }
  void writeRecords(const std::vector<TenantRecord>& records) {
    TenantFile tenants = file();
    for (std::size_t i = 0; i < records.size(); ++i) tenants.write(static_cast<int>(i) + 1, records[i]);
  }
  void setOrder(const std::vector<int>& records) {
    std::fill(state.tenant_order.begin(), state.tenant_order.end(), std::int16_t{0});
    for (std::size_t i = 0; i < records.size(); ++i) state.tenant_order[i + 1] = static_cast<std::int16_t>(records[i]);
    state.tenant_count() = static_cast<std::int16_t>(records.size());
  }
  std::vector<int> order() const {
    std::vector<int> records;
    for (int t = 1; t <= state.tenant_count(); ++t) records.push_back(state.tenant_order[static_cast<std::size_t>(t)]);
    return records;
  }
  TenantRecord record(int r) { return file().read(r); }
  Bytes tenantBytes() const { return drives.readFile(kTenantFile); }
  Bytes backgroundBytes() const { return drives.readFile(kBackgroundFile); }
};

// ------------------------------------------------------------ the repair

// Records 1..9 of a damaged file:
//   1 reference tenant 1
//   2 CHARLIE, tenant 1 with the wrong tenant number 5; its chain 2 -> 3 -> 4
//     loops back from 4 to 3
//   3, 4 its option records
//   5 ALPHA, a base record that no tenant names (an orphan)
//   6 vacant, linked to nothing
//   7 BRAVO, tenant 2, linked to option record 8 whose back link names 99
//   8 that option record: no sound chain reaches it
//   9 vacant, linked to 6
// The free list claims one vacant record at 9; tenant_order also names a
// record outside the file and repeats record 2.
struct DamagedFile {
  static void prepare(Machine& m) {
    m.writeRecords({
        referenceRecord("REF ONE", 1),
        baseRecord("CHARLIE", "300", 92, 3, 5, 3),
        optionRecord("CHARLIE", 2, 4, 1),
        optionRecord("CHARLIE", 3, 3, 2),
        baseRecord("ALPHA", "100", 90, 1, 3),
        vacantRecord(0),
        baseRecord("BRAVO", "200", 91, 6, 2, 8),
        optionRecord("BRAVO", 99, 0, 1),
        vacantRecord(6),
    });
    m.state.reference_tenant_count() = 1;
    m.state.reference_tenant_record(1) = 1;
    m.setOrder({2, 7, 12, 2});
    m.state.free_record_head() = 9;
    m.state.free_record_count() = 1;
  }
};

TEST(TenantFileAnalysis, DamagedFileIsRepairedRecordByRecord) {
  Machine m;
  DamagedFile::prepare(m);
  // Vacant 2 and orphans 2 (records 5 and 8) against 7 live records: the offer comes; No.
  EXPECT_EQ(m.run("{DOWN}{ENTER}"), "LRKYVT18");
  EXPECT_TRUE(m.shows("This Tenant file has over 10% vacant records."));

  // The order keeps the two tenants whose entries name base records.
  EXPECT_EQ(m.order(), (std::vector<int>{2, 7}));
  EXPECT_EQ(m.state.tenant_order[3], 0);
  EXPECT_EQ(m.state.tenant_order[4], 0);

  // CHARLIE: tenant 1; its chain kept up to record 4, whose loop is cut.
  TenantRecord charlie = baseRecord("CHARLIE", "300", 92, 3, 1, 3);
  EXPECT_EQ(recordBytes(m.record(2)), recordBytes(charlie));
  EXPECT_EQ(recordBytes(m.record(3)), recordBytes(optionRecord("CHARLIE", 2, 4, 1)));
  EXPECT_EQ(recordBytes(m.record(4)), recordBytes(optionRecord("CHARLIE", 3, 0, 2)));
  // BRAVO: tenant 2 already; the link to an option record that does not point back is cut.
  EXPECT_EQ(recordBytes(m.record(7)), recordBytes(baseRecord("BRAVO", "200", 91, 6, 2, 0)));

  // Vacant records 5, 6, 8, 9 linked from the highest down: 9 -> 8 -> 6 -> 5.
  EXPECT_EQ(recordBytes(m.record(5)), recordBytes(vacantRecord(0)));
  EXPECT_EQ(recordBytes(m.record(6)), recordBytes(vacantRecord(5)));
  EXPECT_EQ(recordBytes(m.record(8)), recordBytes(vacantRecord(6)));
  EXPECT_EQ(recordBytes(m.record(9)), recordBytes(vacantRecord(8)));
  EXPECT_EQ(m.state.free_record_head(), 9);
  EXPECT_EQ(m.state.free_record_count(), 4);
  EXPECT_EQ(m.state.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  // The reference tenant is untouched.
  EXPECT_EQ(recordBytes(m.record(1)), recordBytes(referenceRecord("REF ONE", 1)));

  // The arrays and lists reached the background file: names BRAVO, CHARLIE;
  // suites 200, 300; dates June 1991, March 1992.
  const Bytes lrs = m.backgroundBytes();
  ASSERT_EQ(lrs.size(), 53600u);
  EXPECT_EQ(test::intAt(lrs, kProjectHeaderAt + 2), 2);  // tenant_count
  EXPECT_EQ(test::intAt(lrs, kTenantOrderAt), 2);
  EXPECT_EQ(test::intAt(lrs, kTenantOrderAt + 2), 7);
  EXPECT_EQ(test::intAt(lrs, kTenantOrderAt + 4), 0);
  EXPECT_EQ(test::intAt(lrs, kTenantDirectoryAt + 24), 9);  // free_record_head
  EXPECT_EQ(test::intAt(lrs, kTenantDirectoryAt + 26), 4);  // free_record_count
  EXPECT_EQ(sortList(lrs, 0, 3), (std::vector<int>{7, 2, 0}));
  EXPECT_EQ(sortList(lrs, 1, 3), (std::vector<int>{7, 2, 0}));
  EXPECT_EQ(sortList(lrs, 2, 3), (std::vector<int>{7, 2, 0}));
}

TEST(TenantFileAnalysis, SoundFileIsLeftByteForByte) {
  Machine m;
  m.writeRecords({baseRecord("B", "2", 91, 1, 1), vacantRecord(0), baseRecord("A", "1", 90, 1, 2)});
  m.setOrder({1, 3});
  m.state.free_record_head() = 2;
  m.state.free_record_count() = 1;
  const Bytes before = m.tenantBytes();
  // One vacant record in three: the offer comes; No.
  EXPECT_EQ(m.run("{DOWN}{ENTER}"), "LRKYVT18");
  EXPECT_EQ(m.tenantBytes(), before);
  EXPECT_EQ(m.state.free_record_head(), 2);
  EXPECT_EQ(m.state.free_record_count(), 1);
  EXPECT_EQ(m.state.continuation_code(), 0);
  EXPECT_EQ(sortList(m.backgroundBytes(), 0, 2), (std::vector<int>{3, 1}));
}

// A free list that counts right but does not reach every vacant record, or
// runs through a live record, is rebuilt.
TEST(TenantFileAnalysis, FreeListIsWalkedNotOnlyCounted) {
  struct Case {
    const char* what;
    int head;
    int count;
    int linkOfRecord2;
  };
  const Case cases[] = {
      {"two vacant records, but the list is 2 -> 3 (live)", 2, 2, 3},
      {"head on a live record", 3, 2, 0},
      {"list ends after one record", 2, 2, 0},
      {"a loop 2 -> 2", 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    m.writeRecords({baseRecord("A", "1", 90, 1, 1), vacantRecord(c.linkOfRecord2), baseRecord("B", "2", 90, 1, 2),
                    vacantRecord(0)});
    m.setOrder({1, 3});
    m.state.free_record_head() = static_cast<std::int16_t>(c.head);
    m.state.free_record_count() = static_cast<std::int16_t>(c.count);
    m.run("{DOWN}{ENTER}");
    EXPECT_EQ(m.state.free_record_head(), 4);
    EXPECT_EQ(m.state.free_record_count(), 2);
    EXPECT_EQ(m.record(4).freeLink(), 2);
    EXPECT_EQ(m.record(2).freeLink(), 0);
    EXPECT_EQ(m.state.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  }
}

TEST(TenantFileAnalysis, EqualKeysSortByTheExchangeSortAndEveryTenantIsListedOnce) {
  Machine m;
  m.writeRecords({baseRecord("B", "X", 90, 1, 1), baseRecord("B", "X", 90, 1, 2), baseRecord("A", "X", 90, 1, 3)});
  m.setOrder({1, 2, 3});
  m.run();
  // 1:B 2:B 3:A -> i = 1 swaps with j = 3 (B > A): 3, 2, 1; i = 2: B = B stays.
  EXPECT_EQ(sortList(m.backgroundBytes(), 0, 4), (std::vector<int>{3, 2, 1, 0}));
}

TEST(TenantFileAnalysis, ChainOfMoreThanElevenRecordsIsCutAfterTheEleventh) {
  Machine m;
  std::vector<TenantRecord> records{baseRecord("LONG", "1", 90, 1, 1, 2)};
  for (int r = 2; r <= 12; ++r) records.push_back(optionRecord("LONG", r - 1, r == 12 ? 0 : r + 1, r - 1));
  m.writeRecords(records);
  m.setOrder({1});
  m.run("{DOWN}{ENTER}");
  EXPECT_EQ(m.record(11).nextOption(), 0);
  EXPECT_TRUE(m.record(12).hasStatus(Status::VACANT_RECORD));
  EXPECT_EQ(m.state.free_record_head(), 12);
  EXPECT_EQ(m.state.free_record_count(), 1);
}

// ------------------------------------------------------------ continuation

TEST(TenantFileAnalysis, ContinuesByReturnCode) {
  struct Case {
    int returnCode;
    int chainArgument;
    int pendingMode;
    const char* next;
    int returnCodeAfter;
    int pendingModeAfter;
  };
  const Case cases[] = {
      {mode::TO_REORDER, mode::ORDER_BY_SUITE, 1, "LRKYV11R", mode::TO_REORDER, 1},
      {mode::TO_REORDER, 4, 1, "LRKYVT18", 0, 0},
      {mode::TO_BACKGROUND_DATA, 0, 1, "LRKYVN16", 0, 0},
      {mode::TO_MAIN_MENU, 0, 1, "LRCONVA5", 0, 0},
      {mode::TO_TENANT_MENU, 0, 1, "LRKYVT18", 0, 0},
      {1, 0, 0, "LRKYVT18", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    Machine m;
    m.writeRecords({baseRecord("A", "1", 90, 1, 1)});
    m.setOrder({1});
    m.state.return_code() = static_cast<std::int16_t>(c.returnCode);
    m.state.chain_argument() = static_cast<std::int16_t>(c.chainArgument);
    m.state.pending_mode() = static_cast<std::int16_t>(c.pendingMode);
    EXPECT_EQ(m.run(), c.next);
    EXPECT_EQ(m.state.return_code(), c.returnCodeAfter);
    EXPECT_EQ(m.state.pending_mode(), c.pendingModeAfter);
    EXPECT_EQ(m.state.chain_argument(), c.chainArgument);
  }
}

TEST(TenantFileAnalysis, AnEmptyProjectHasNothingToSort) {
  Machine m;
  EXPECT_EQ(m.run(), "LRKYVT18");
  EXPECT_FALSE(m.drives.exists(kTenantFile));
  EXPECT_EQ(m.backgroundBytes().size(), 53600u);
}

// ------------------------------------------------------------ the offer

// 100 live records (tenants in records 1..100) and some vacant ones behind
// them in a sound free list.
void prepareVacant(Machine& m, int vacant) {
  std::vector<TenantRecord> records;
  std::vector<int> order;
  for (int t = 1; t <= 100; ++t) {
    records.push_back(baseRecord("T" + std::to_string(t), "S", 90, 1, t));
    order.push_back(t);
  }
  for (int v = 1; v <= vacant; ++v) records.push_back(vacantRecord(v == 1 ? 0 : 99 + v));
  m.writeRecords(records);
  m.setOrder(order);
  m.state.free_record_head() = static_cast<std::int16_t>(vacant == 0 ? 0 : 100 + vacant);
  m.state.free_record_count() = static_cast<std::int16_t>(vacant);
}

TEST(TenantFileAnalysis, OfferComesWhenMoreThanOneRecordInTenIsVacant) {
  {
    Machine m;
    prepareVacant(m, 10);
    EXPECT_EQ(m.run(), "LRKYVT18");
    EXPECT_FALSE(m.shows("Optimize Tenant File?"));
  }
  Machine m;
  prepareVacant(m, 11);
  const Bytes before = m.tenantBytes();
  EXPECT_EQ(m.run("{DOWN}{ENTER}"), "LRKYVT18");
  EXPECT_TRUE(m.shows("            Optimize Tenant File? [ ] Yes"));
  EXPECT_TRUE(m.shows("                                  [X] No"));
  EXPECT_EQ(m.tenantBytes(), before);
}

TEST(TenantFileAnalysis, OfferWithoutRoomOnTheDriveLeavesTheFile) {
  Machine m;
  prepareVacant(m, 11);
  const Bytes before = m.tenantBytes();
  // The background file is written first; then one byte less than 100 records.
  m.keyboard.atWait = [&] { m.drives.setFreeSpace('C', 100 * kRecordBytes - 1); };
  EXPECT_EQ(m.run("{ENTER} "), "LRKYVT18");
  EXPECT_TRUE(m.shows("INSUFFICIENT SPACE LEFT ON DISK FOR GARBAGE COLLECTION"));
  EXPECT_EQ(m.tenantBytes(), before);
}

// ------------------------------------------------------------ compaction

// Records: 1 vacant, 2 tenant 2 (BETA) with option 5, 3 reference 1,
// 4 vacant, 5 BETA's option, 6 tenant 1 (ALPHA), 7 vacant.
void prepareForCompaction(Machine& m) {
  m.writeRecords({vacantRecord(0), baseRecord("BETA", "2", 91, 1, 2, 5), referenceRecord("REF", 1), vacantRecord(1),
                  optionRecord("BETA", 2, 0, 1), baseRecord("ALPHA", "1", 90, 1, 1), vacantRecord(4)});
  m.setOrder({6, 2});
  m.state.reference_tenant_count() = 1;
  m.state.reference_tenant_record(1) = 3;
  m.state.free_record_head() = 7;
  m.state.free_record_count() = 3;
  m.state.computation_pass() = 2;
}

TEST(TenantFileAnalysis, CompactionLeavesNoVacantRecordAndRunsTheProgramAgain) {
  Machine m;
  prepareForCompaction(m);
  m.state.return_code() = mode::TO_MAIN_MENU;
  EXPECT_EQ(m.run("{ENTER}"), "LRCONVA7");

  // The reference tenant first, then each tenant followed by its options.
  Bytes expected;
  for (const TenantRecord& record :
       {referenceRecord("REF", 1), baseRecord("ALPHA", "1", 90, 1, 1), baseRecord("BETA", "2", 91, 1, 2, 4),
        optionRecord("BETA", 3, 0, 1)}) {
    const Bytes bytes = recordBytes(record);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  // The option record carries its tenant number too.
  test::putIntAt(expected, 3 * kRecordBytes + 20, 2);
  EXPECT_EQ(m.tenantBytes(), expected);

  EXPECT_EQ(m.order(), (std::vector<int>{2, 3}));
  EXPECT_EQ(m.state.reference_tenant_record(1), 1);
  EXPECT_EQ(m.state.free_record_head(), 0);
  EXPECT_EQ(m.state.free_record_count(), 0);
  EXPECT_EQ(m.state.computation_pass(), 0);
  // The sort lists follow the records to their new places.
  const Bytes lrs = m.backgroundBytes();
  EXPECT_EQ(sortList(lrs, 0, 3), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(test::intAt(lrs, kTenantOrderAt), 2);
  EXPECT_EQ(test::intAt(lrs, kTenantOrderAt + 2), 3);
  EXPECT_EQ(m.state.return_code(), mode::TO_MAIN_MENU);

  // The second run finds nothing to repair or offer and goes on as asked.
  const Bytes compacted = m.tenantBytes();
  EXPECT_EQ(m.run(), "LRCONVA5");
  EXPECT_FALSE(m.shows("Optimize Tenant File?"));
  EXPECT_EQ(m.tenantBytes(), compacted);
}

TEST(TenantFileAnalysis, CompactionThatCannotReplaceTheFileLeavesTheOldFiles) {
  Machine m;
  prepareForCompaction(m);
  Bytes tenantsBefore;
  Bytes backgroundBefore;
  SharedState stateBefore;
  // At the offer the analysis has written its repairs; from here nothing may change.
  m.keyboard.atWait = [&] {
    if (!tenantsBefore.empty()) return;
    tenantsBefore = m.tenantBytes();
    backgroundBefore = m.backgroundBytes();
    stateBefore = m.state;
    m.drives.failReplaceOf = kTenantFile;
  };
  EXPECT_EQ(m.run("{ENTER} "), "LRKYVT18");
  EXPECT_TRUE(m.shows("ERROR 61 (disk full) WHILE WRITING C:ABCD.LRT")) << m.screenText();
  EXPECT_EQ(m.tenantBytes(), tenantsBefore);
  EXPECT_EQ(m.backgroundBytes(), backgroundBefore);
  EXPECT_EQ(m.state.project_header, stateBefore.project_header);
  EXPECT_EQ(m.state.tenant_directory, stateBefore.tenant_directory);
  EXPECT_EQ(m.state.tenant_order, stateBefore.tenant_order);
}

TEST(TenantFileAnalysis, CompactionWhoseArraysCannotBeWrittenPutsTheOldFileBack) {
  Machine m;
  prepareForCompaction(m);
  Bytes tenantsBefore;
  Bytes backgroundBefore;
  SharedState stateBefore;
  Bytes listsBefore;
  m.keyboard.atWait = [&] {
    if (!tenantsBefore.empty()) return;
    tenantsBefore = m.tenantBytes();
    backgroundBefore = m.backgroundBytes();
    stateBefore = m.state;
    const auto lists = m.session.store.bytes(store_map::kSortByName.offset, 2400);
    listsBefore.assign(lists.begin(), lists.end());
    m.drives.failWritesTo = kBackgroundFile;
  };
  EXPECT_EQ(m.run("{ENTER} "), "LRKYVT18");
  EXPECT_TRUE(m.shows("ERROR 61 (disk full) WHILE WRITING C:ABCD.LRS")) << m.screenText();
  EXPECT_TRUE(m.shows("The tenant file was not optimized; it is unchanged."));
  EXPECT_EQ(m.tenantBytes(), tenantsBefore);
  EXPECT_EQ(m.backgroundBytes(), backgroundBefore);
  EXPECT_EQ(m.state.tenant_order, stateBefore.tenant_order);
  EXPECT_EQ(m.state.tenant_directory, stateBefore.tenant_directory);
  const auto lists = m.session.store.bytes(store_map::kSortByName.offset, 2400);
  EXPECT_EQ(Bytes(lists.begin(), lists.end()), listsBefore);
}

TEST(TenantFileAnalysis, FailedRepairWriteIsReportedAndChangesNoArray) {
  Machine m;
  DamagedFile::prepare(m);
  const SharedState before = m.state;
  const Bytes tenantsBefore = m.tenantBytes();
  m.drives.failWritesTo = kTenantFile;
  EXPECT_EQ(m.run(" "), "LRKYVT18");
  EXPECT_TRUE(m.shows("ERROR 61 (disk full) WHILE WRITING C:ABCD.LRT"));
  EXPECT_EQ(m.tenantBytes(), tenantsBefore);
  EXPECT_EQ(m.state.tenant_order, before.tenant_order);
  EXPECT_EQ(m.state.tenant_directory, before.tenant_directory);
  EXPECT_FALSE(m.shows("Optimize Tenant File?"));
}

}  // namespace
}  // namespace lr
