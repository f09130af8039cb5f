// LRCOMP: the computation engine: one pass over all tenants and their option chains, then LRCOMP2.
#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "compute/computation_engine.h"
#include "compute/lease_computation.h"
#include "compute/monthly_files.h"
#include "compute/project_totals.h"
#include "compute/tenant_computation.h"
#include "compute/transfer_status_file.h"
#include "platform/dos_error.h"
#include "platform/worker_pool.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

MonthlyFilesOfPass monthlyFilesOfPass(const PassConditions& pass) {
  if (pass.pending_mode != mode::MONTHLY_COMPUTE) return {};
  if (pass.caller_code == mode::LEASE_PV_FILE) return {true, false, true};
  if ((pass.computation_pass < 2 && pass.fee_passed_through) || (pass.computation_pass == 0 && pass.cam_pool_defined))
    return {};
  return {true, true, false};
}

RecordDecision decideRecord(const RecordConditions& record) {
  const PassConditions& pass = record.pass;
  if (pass.caller_code == mode::LEASE_PV_FILE) {
    const bool computed = record.lease_pv_mode == 2 || record.lease_present_value_flag != 0 || record.option_record;
    return computed ? RecordDecision::COMPUTE : RecordDecision::SKIP_TENANT;
  }
  if (pass.computation_pass == 0 && pass.cam_pool_defined) {
    if (!pass.fee_passed_through && !record.cam_pool_major) return RecordDecision::SKIP_TENANT;
    return RecordDecision::COMPUTE;
  }
  if (pass.fee_passed_through || (pass.computation_pass > 0 && pass.cam_pool_defined)) return RecordDecision::COMPUTE;
  if (record.option_record && record.base_computed) return RecordDecision::COMPUTE;
  if (record.recompute_flag == 1 || record.changed_flag != 0) return RecordDecision::COMPUTE;
  return RecordDecision::KEEP_STORED;
}

namespace {

LeaseComputation leaseComputation = nullptr;
int threadsSetting = -1;

int computationThreads() { return threadsSetting >= 0 ? threadsSetting : WorkerPool::threadsForMachine(); }

}  // namespace

void setLeaseComputation(LeaseComputation computation) { leaseComputation = computation; }

void setComputationThreads(int threads) { threadsSetting = threads; }

void showComputationNotBegun(Session& session, const DosError& error) {
  Screen& screen = session.screen();
  for (int row = 4; row <= 25; ++row) screen.clearRow(row);
  screen.bell();
  screen.printAt(12, 1, centred(dosErrorText(error)));
  screen.printAt(13, 1, centred("The computation has not begun; the project's files are unchanged."));
  screen.printAt(15, 1, centred("Press any key to return to the Report Menu..."));
  anyKeyWait(session);
}

namespace {

constexpr std::string_view kTitle = "TENANT REVENUE COMPUTATION";
constexpr std::string_view kReportMenu = "LRMENU40";
constexpr std::string_view kSecondStep = "LRCOMP2";

// The program steps shown as "at line" when a record fails.
namespace step {
constexpr int kReading = 1000;
constexpr int kLease = 3000;
constexpr int kFeeAndVacancy = 4000;
constexpr int kRounding = 5000;
constexpr int kTotals = 5500;
constexpr int kWriteBack = 6000;
constexpr int kMonthlyLines = 7000;
}  // namespace step

// The lines of the monthly files written at once.
constexpr std::size_t kLinesAhead = 256 * 1024;

// Errors that are not the file layer's: an illegal function call.
constexpr int kUnexpectedError = 5;

// A tenant whose record failed, for the list at the end of the pass.
struct FailedRecord {
  int tenant = 0;
  int option = 0;
};

class ComputationEngine {
 public:
  explicit ComputationEngine(Session& session)
      : session_(session),
        state_(session.state),
        screen_(session.screen()),
        tenantFile_(TenantFile::ofProject(session)),
        pass_(std::make_unique<ComputationPass>(session)),
        pool_(computationThreads()) {}

  std::string run() {
    try {
      beginPass();
    } catch (const DosError& error) {
      showComputationNotBegun(session_, error);
      return std::string(kReportMenu);
    }
    session_.keyboard().setTrap([this](const Key& key) {
      if (key.isScan(keys::kF10)) stopRequested_ = true;
    });
    const int tenants = std::clamp<int>(state_.tenant_count(), 0, SharedState::kMaxTenants);
    for (int t = 1; t <= tenants; ++t) {
      while (session_.keyboard().pollKey()) {
      }
      if (stopRequested_) return abandonPass();
      writeNextTenant(tenants);
    }
    session_.keyboard().clearTrap();
    return endPass();
  }

 private:
  // ------------------------------------------------------------ the pass

  void beginPass() {
    ComputationPass& pass = *pass_;
    pass.calendar = AnalysisCalendar::of(state_);
    pass.fiscal_offset = pass.calendar.fiscalOffset();
    pass.horizon = std::min<int>((state_.analysis_years() + 1) * 12 - pass.fiscal_offset, kLastAnalysisMonth);
    pass.profile = SalesProfile::fromStore(session_.store);
    pass.series = SeriesReferenceTable::of(state_);
    // The workers only read the series, so all are fetched before they start.
    pass.series.keepAll(session_.store);
    pass.lease_present_value = state_.caller_code() == mode::LEASE_PV_FILE;
    pass.generate_transfer_files = state_.generate_transfer_files() != 0;
    beginFeeAndVacancyPass(pass);
    recordCount_ = tenantFile_.recordCount();

    screenHeader(session_, kTitle, 2, 28);
    if (state_.computation_pass() > 0)
      screen_.printAt(3, 33, formatTemplate("RECOMPUTATION _##", state_.computation_pass() + 1));

    // The work files of the pass: a file that cannot be read or made stops
    // the pass before any tenant is computed.
    decideMonthlyFiles();
    // The monthly files are created empty and stay open for the pass.
    if (pass.writes_monthly_revenue)
      monthlyRevenueFile_ = session_.drives().open(monthlyRevenueFileName(state_), OpenMode::FRESH);
    if (pass.writes_market_rent) marketRentFile_ = session_.drives().open(marketRentFileName(state_), OpenMode::FRESH);
  }

  // The files of the pass closed, each close checked.
  void closeFiles() {
    std::unique_ptr<OpenFile> revenue = std::move(monthlyRevenueFile_);
    std::unique_ptr<OpenFile> market = std::move(marketRentFile_);
    if (market) writeMarketRentLines(*market);
    if (revenue) revenue->close();
    if (market) market->close();
    tenantFile_.close();
  }

  PassConditions passConditions() const {
    return PassConditions{state_.pending_mode(), state_.caller_code(), state_.computation_pass(),
                          pass_->fee_passed_through, pass_->cam_pool_defined};
  }

  void decideMonthlyFiles() {
    ComputationPass& pass = *pass_;
    const MonthlyFilesOfPass files = monthlyFilesOfPass(passConditions());
    pass.writes_monthly_revenue = files.monthly_revenue;
    pass.writes_market_rent = files.market_rent;
    if (!files.monthly_revenue) return;
    if (files.whole_horizon) {
      pass.window_end = kLeasePresentValueWindowEnd;
      return;
    }
    MonthIndex windowEnd = 0;
    if (state_.monthly_revenue_last_year() != 0) {
      windowEnd = monthlyRevenueWindowEnd(state_.monthly_revenue_last_year(), state_.start_year());
    } else {
      const TransferWindow window = transferWindowOfPass();
      windowEnd = cashFlowWindowEnd(window.term_months, window.start_year, window.start_month, state_.start_year());
    }
    pass.window_end = std::clamp<MonthIndex>(windowEnd, 0, kLastAnalysisMonth);
  }

  // The cash-flow transfer window of the transfer status file; a file that
  // is missing (53), ends early or holds a window outside the analysis (62)
  // gives no window to write the monthly revenues in.
  TransferWindow transferWindowOfPass() const {
    const std::string name = transferStatusFileName(state_);
    if (!session_.drives().exists(name)) throw DosError(dos::kFileNotFound, name);
    const auto window = readTransferWindow(session_.drives(), name);
    if (!window || !windowFitsAnalysis(*window, state_.start_year(), state_.start_month(), state_.analysis_years())) {
      throw DosError(dos::kInputPastEnd, name + ": no transfer window");
    }
    return *window;
  }

  // F10: the pass is abandoned where it stands.
  std::string abandonPass() {
    takeBackRecordsAhead();
    stopWorkers();
    session_.keyboard().clearTrap();
    closeFiles();
    screen_.clear();
    return std::string(kReportMenu);
  }

  std::string endPass() {
    closeFiles();
    showFailedRecords();
    if (pass_->lease_present_value) return std::string(kReportMenu);

    state_.computation_pass() = static_cast<std::int16_t>(state_.computation_pass() + 1);
    state_.continuation_code() = mode::NO_CONTINUATION;
    endFeeAndVacancyPass(*pass_);

    state_.recompute_flag() = 0;
    session_.store.putInts(store_map::kProjectHeader.offset, state_.project_header);
    writeProjectTotals();
    return std::string(kSecondStep);
  }

  void writeProjectTotals() {
    const std::array<const Series31*, 3> totals{&pass_->minimum_rent_totals, &pass_->percentage_rent_totals,
                                                &pass_->recovery_totals};
    for (int line = 4; line <= 6; ++line) {
      const StoreArray<float> series = store_map::kCashFlowLineSeries.record(line);
      const Series31& values = *totals[static_cast<std::size_t>(line - 4)];
      for (int y = 1; y <= kAnalysisYearCount; ++y) {
        const float value = values[static_cast<std::size_t>(y - 1)];
        session_.store.put(store_map::element(series, y), std::isfinite(value) ? value : 0.0f);
      }
    }
  }

  // The tenants whose records failed, so that none goes unnoticed.
  void showFailedRecords() {
    if (failed_.empty()) return;
    for (int row = 10; row <= 24; ++row) screen_.clearRow(row);
    screen_.printAt(10, 1, "Tenants not computed because of an error:");
    int row = 11;
    std::string line;
    for (const FailedRecord& failed : failed_) {
      std::string item = failed.option == 0 ? formatTemplate(" ###", failed.tenant)
                                            : formatTemplate(" ###/##", failed.tenant, failed.option);
      if (line.size() + item.size() > 78) {
        if (row < 23) screen_.printAt(row++, 1, line);
        line.clear();
      }
      line += item;
    }
    if (!line.empty() && row < 24) screen_.printAt(row, 1, line);
    screen_.printAt(24, 1, "Press any key to continue");
    anyKeyWait(session_);
  }

  // ------------------------------------------------------------ a tenant
  //
  // A tenant is read (its option chain) by the pass's own thread, computed
  // by a worker into what it owns, and written back by the pass's thread in
  // tenant order: the tenant file, the monthly files, the store's arrays,
  // the totals and the screen see the tenants one after the other, as if
  // each were computed at its turn.

  enum class RecordOutcome { COMPUTED, NOT_COMPUTED, FAILED, SKIP_TENANT };

  // A record of a tenant's option chain as computed, waiting for its turn.
  struct ComputedRecord {
    int record_number = 0;
    int option_number = 0;
    RecordOutcome outcome = RecordOutcome::FAILED;
    // The lease was computed, so "Tenant ... begun" shows, and then the
    // completion time after its text here.
    bool begun = false;
    std::string begun_text;
    std::string completion_text;
    // The record's lines of the monthly revenue file went ahead with those
    // of the tenants after it (WRITTEN), or that write failed before them.
    enum class Lines { AT_ITS_TURN, WRITTEN, FAILED };
    Lines lines = Lines::AT_ITS_TURN;
    int lines_error = 0;
    // The record went back to the tenant file ahead of its turn.
    bool written_ahead = false;
    // FAILED: what the error report shows.
    int error = 0;
    int error_step = 0;
    ComputationPlace error_place;
    // COMPUTED and NOT_COMPUTED: the record's computation.
    std::unique_ptr<TenantComputation> tc;
    // COMPUTED: the record with its results, to be written back (not in a
    // lease present value run), and the tenant as it was before the record,
    // taken back when the record cannot be written.
    TenantRecord written;
    // Its shares of the project totals.
    RecordTotals totals;
    MonthlyAmounts market_rent_before;
    std::any carry_over_before;
    bool base_computed_before = false;
    bool any_computed_before = false;
  };

  // The records of a tenant's chain by record number: the bytes of their
  // runs, kept with the runs until the work is reused, or a copy where a
  // record was read alone. The copies' storage stays with the work, so
  // that a pass allocates it once.
  class ChainRecords {
   public:
    std::span<const std::uint8_t> hold(int r, TenantRecordRuns::Held held) {
      if (const auto* kept = find(r)) return *kept;
      if (!held.keep) return holdCopy(r, held.bytes);
      if (runs_.empty() || runs_.back() != held.keep) runs_.push_back(std::move(held.keep));
      held_.push_back({r, held.bytes});
      return held.bytes;
    }
    std::span<const std::uint8_t> holdCopy(int r, std::span<const std::uint8_t> bytes) {
      if (const auto* kept = find(r)) return *kept;
      if (copiesUsed_ == copies_.size()) {
        copies_.push_back(std::make_unique<TenantRecord>(bytes));
      } else {
        copies_[copiesUsed_]->assign(bytes);
      }
      const std::span<const std::uint8_t> copy = copies_[copiesUsed_++]->bytes();
      held_.push_back({r, copy});
      return copy;
    }
    std::span<const std::uint8_t> bytesOf(int r) const {
      if (const auto* kept = find(r)) return *kept;
      throw std::out_of_range("record not in the chain");
    }
    void clear() {
      held_.clear();
      runs_.clear();
      copiesUsed_ = 0;
    }

   private:
    const std::span<const std::uint8_t>* find(int r) const {
      for (const auto& [number, bytes] : held_)
        if (number == r) return &bytes;
      return nullptr;
    }

    std::vector<std::pair<int, std::span<const std::uint8_t>>> held_;
    std::vector<std::shared_ptr<const void>> runs_;
    std::vector<std::unique_ptr<TenantRecord>> copies_;
    std::size_t copiesUsed_ = 0;
  };

  // A tenant: its chain as read and its records as computed.
  struct TenantWork {
    int tenant = 0;
    // The chain could not be read: the error and nothing else.
    bool read_failed = false;
    int read_error = 0;
    // A record of the chain is also in an earlier tenant's chain (a damaged
    // file): the tenant is read and computed again at its turn, after the
    // earlier tenant has written that record back.
    bool at_its_turn = false;
    OptionChain chain;
    ChainRecords records;
    std::unique_ptr<TenantState> state = std::make_unique<TenantState>();
    std::vector<ComputedRecord> computed;
    // The tenant's line of the market rent file, as it stands when each
    // computed record is written back.
    std::string market_rent_line;
    // What the worker threw outside any record.
    std::exception_ptr failure;
    bool lines_ahead = false;
    // Computations of records written back, for the next records (they
    // work on this tenant's state).
    std::vector<std::unique_ptr<TenantComputation>> spare;
  };

  struct Pending {
    std::unique_ptr<TenantWork> work;
    std::future<void> done;
  };

  // The tenants read and handed to the workers ahead of the one being
  // written back, at most `window` of them; topped up when half are taken,
  // so that the workers are woken once for several tenants. Without workers
  // a few tenants are still computed ahead, so that their records go out
  // together as they do with workers.
  void readAhead(int tenants) {
    const std::size_t window = static_cast<std::size_t>(pool_.threads()) * 4 + 4;
    if (ahead_.size() > window / 2) return;
    std::vector<std::function<void()>> tasks;
    std::vector<Pending*> handed;
    while (nextToRead_ <= tenants && ahead_.size() < window) {
      ahead_.push_back(Pending{readTenant(nextToRead_++), {}});
      TenantWork* work = ahead_.back().work.get();
      if (work->read_failed || work->at_its_turn) continue;
      tasks.emplace_back([this, work] { computeTenant(*work); });
      handed.push_back(&ahead_.back());
    }
    std::vector<std::future<void>> done = pool_.submitAll(std::move(tasks));
    for (std::size_t i = 0; i < handed.size(); ++i) handed[i]->done = std::move(done[i]);
  }

  // Waits for the workers to finish what they began; drops the rest.
  void stopWorkers() {
    pool_.dropQueued();
    for (Pending& pending : ahead_)
      if (pending.done.valid()) pending.done.wait();
    ahead_.clear();
  }

  void writeNextTenant(int tenants) {
    readAhead(tenants);
    if (ahead_.front().done.valid()) ahead_.front().done.wait();
    writeAhead();
    Pending pending = std::move(ahead_.front());
    ahead_.pop_front();
    if (pending.done.valid()) pending.done.get();
    if (pending.work->failure) std::rethrow_exception(pending.work->failure);
    if (pending.work->at_its_turn) {
      const int t = pending.work->tenant;
      reuse(std::move(pending.work));
      pending.work = readTenant(t, false);
      if (!pending.work->read_failed) computeTenant(*pending.work);
    }
    writeTenant(*pending.work);
    reuse(std::move(pending.work));
  }

  // A tenant written back leaves its work, with the computations of its
  // records, for a tenant read later: a pass allocates them once.
  void reuse(std::unique_ptr<TenantWork> work) {
    for (ComputedRecord& record : work->computed)
      if (record.tc) work->spare.push_back(std::move(record.tc));
    // The records themselves go when the work is computed next, on the
    // worker that made their texts, or when its reading fails.
    work->records.clear();
    work->chain = OptionChain{};
    work->read_failed = false;
    work->read_error = 0;
    work->at_its_turn = false;
    work->market_rent_line.clear();
    work->failure = nullptr;
    work->lines_ahead = false;
    spareWork_.push_back(std::move(work));
  }

  std::unique_ptr<TenantComputation> takeComputation(TenantWork& work) {
    if (work.spare.empty()) return std::make_unique<TenantComputation>(*pass_, *work.state);
    std::unique_ptr<TenantComputation> tc = std::move(work.spare.back());
    work.spare.pop_back();
    return tc;
  }

  std::unique_ptr<TenantWork> readTenant(int t, bool claim = true) {
    std::unique_ptr<TenantWork> work;
    if (spareWork_.empty()) {
      work = std::make_unique<TenantWork>();
    } else {
      work = std::move(spareWork_.back());
      spareWork_.pop_back();
    }
    work->tenant = t;
    const int first = state_.tenant_order[static_cast<std::size_t>(t)];
    if (first < 1 || first > recordCount_) {
      // No record of the file: the tenant is listed among those not computed.
      work->read_failed = true;
      work->read_error = dos::kBadRecordNumber;
      work->computed.clear();
      return work;
    }
    try {
      work->chain = walkOptionChain(first, recordCount_, [&](int record) {
        const std::span<const std::uint8_t> read = claim ? work->records.hold(record, runs_.hold(record))
                                                         : work->records.holdCopy(record, tenantFile_.read(record).bytes());
        const TenantHeaderPeek header = TenantHeaderPeek::fromBytes(read.first(TenantHeaderPeek::kBytes));
        return ChainLink{header.status(), header.nextOption()};
      });
      if (!TenantHeaderPeek::fromBytes(work->records.bytesOf(first).first(TenantHeaderPeek::kBytes))
               .hasStatus(TenantRecordStatus::BASE_LEASE_RECORD))
        throw DosError(kSubscriptError, "tenant order names no base record");
    } catch (const std::exception& error) {
      work->read_failed = true;
      work->read_error = errorNumberOf(error);
      work->computed.clear();
      return work;
    }
    if (claim) {
      if (claimed_.size() < static_cast<std::size_t>(recordCount_) + 1)
        claimed_.resize(static_cast<std::size_t>(recordCount_) + 1);
      for (const int record : work->chain.records) {
        if (claimed_[static_cast<std::size_t>(record)]) work->at_its_turn = true;
        claimed_[static_cast<std::size_t>(record)] = true;
      }
      if (work->at_its_turn) work->computed.clear();
    }
    return work;
  }

  // On a worker: every record of the chain computed, as if each earlier one
  // were written back.
  void computeTenant(TenantWork& work) {
    try {
      TenantState& tenant = *work.state;
      tenant.clear();
      tenant.tenant_number = work.tenant;
      work.computed.clear();
      for (std::size_t i = 0; i < work.chain.records.size(); ++i) {
        work.computed.push_back(computeRecord(work, i));
        if (work.computed.back().outcome == RecordOutcome::SKIP_TENANT) return;
      }
      if (pass_->writes_market_rent && tenant.any_computed) work.market_rent_line = marketRentLineOf(work);
    } catch (...) {
      work.failure = std::current_exception();
    }
  }

  // The records at the front of the queue that are computed go out
  // together: their lines in one write, then the records themselves, since a
  // file system takes one large write much faster than many small ones.
  // Only a tenant's records up to its first computed one go ahead, since
  // whether that one is written back decides how the records after it are
  // computed, and the lines of those come next in the file, so that no later
  // tenant's go ahead of them. The store, the totals and the screen still
  // take each record at its turn.
  void writeAhead() {
    if (ahead_.front().work->lines_ahead) return;
    std::vector<ComputedRecord*> going;
    std::size_t size = 0;
    for (Pending& pending : ahead_) {
      TenantWork& work = *pending.work;
      if (work.read_failed || work.at_its_turn || work.lines_ahead) break;
      if (pending.done.valid() && pending.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
      if (work.failure) break;
      work.lines_ahead = true;
      bool recordsAfter = false;
      for (std::size_t i = 0; i < work.computed.size(); ++i) {
        ComputedRecord& record = work.computed[i];
        if (record.outcome != RecordOutcome::COMPUTED) continue;
        going.push_back(&record);
        size += record.tc->monthlyRevenueLines().size();
        recordsAfter = i + 1 < work.chain.records.size();
        break;
      }
      // The lines of the tenant's later records come before the next tenant's.
      if (recordsAfter || size >= kLinesAhead) break;
    }
    if (pass_->writes_monthly_revenue) writeLinesAhead(going);
    if (!pass_->lease_present_value) writeRecordsAhead(going);
  }

  // When the write fails, the records whose lines it wrote whole count as
  // written; the first of the others fails with its error, and the rest are
  // written at their turn.
  void writeLinesAhead(const std::vector<ComputedRecord*>& going) {
    std::vector<std::span<const std::uint8_t>> pieces;
    std::vector<std::pair<ComputedRecord*, std::size_t>> ends;
    std::size_t size = 0;
    for (ComputedRecord* record : going) {
      const std::string& lines = record->tc->monthlyRevenueLines();
      pieces.emplace_back(reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size());
      size += lines.size();
      ends.emplace_back(record, size);
    }
    if (size == 0) return;
    const std::uint64_t start = monthlyRevenueFile_->length();
    try {
      monthlyRevenueFile_->writePiecesAt(start, pieces);
    } catch (const DosError& error) {
      const std::uint64_t written = monthlyRevenueFile_->length() - start;
      bool failedOne = false;
      for (auto& [record, end] : ends) {
        if (end <= written) {
          record->lines = ComputedRecord::Lines::WRITTEN;
        } else if (!failedOne) {
          record->lines = ComputedRecord::Lines::FAILED;
          record->lines_error = error.number();
          failedOne = true;
        }
      }
      return;
    }
    for (auto& [record, end] : ends) record->lines = ComputedRecord::Lines::WRITTEN;
  }

  // The records whose lines went ahead (or that have none) written back,
  // each run of records that follow one another in the file at once. A run
  // that cannot be written leaves its records to be written at their turn,
  // each with its own error; the same bytes written twice do no harm.
  void writeRecordsAhead(const std::vector<ComputedRecord*>& going) {
    std::vector<ComputedRecord*> run;
    std::vector<std::span<const std::uint8_t>> records;
    auto writeRun = [&] {
      if (run.empty()) return;
      try {
        tenantFile_.writeRecords(run.front()->record_number, records);
        for (ComputedRecord* record : run) record->written_ahead = true;
      } catch (const DosError&) {
      }
      run.clear();
      records.clear();
    };
    for (ComputedRecord* record : going) {
      const bool linesDone = !pass_->writes_monthly_revenue || record->lines == ComputedRecord::Lines::WRITTEN ||
                             record->tc->monthlyRevenueLines().empty();
      if (!linesDone) continue;
      if (!run.empty() && record->record_number != run.back()->record_number + 1) writeRun();
      run.push_back(record);
      records.push_back(record->written.bytes());
    }
    writeRun();
  }

  // F10: the records written ahead of tenants that never had their turn
  // get back what they held, as if the pass had stopped before them.
  void takeBackRecordsAhead() {
    for (Pending& pending : ahead_) {
      if (!pending.work->lines_ahead) continue;
      for (ComputedRecord& record : pending.work->computed)
        if (record.written_ahead && record.tc) tenantFile_.write(record.record_number, record.tc->record);
    }
  }

  ComputedRecord computeRecord(TenantWork& work, std::size_t index) {
    ComputedRecord done;
    done.record_number = work.chain.records[index];
    TenantState& tenant = *work.state;
    done.tc = takeComputation(work);
    TenantComputation& tc = *done.tc;
    tc.resetForRecord();
    tc.record.assign(work.records.bytesOf(done.record_number));
    const TenantRecord& record = tc.record;
    tc.record_number = done.record_number;
    tc.has_next_option = index + 1 < work.chain.records.size();
    tc.place.step = step::kReading;
    auto fail = [&done, &work](const std::exception& error, int programStep, const ComputationPlace& place) {
      done.outcome = RecordOutcome::FAILED;
      done.error = errorNumberOf(error);
      done.error_step = programStep;
      done.error_place = place;
      work.spare.push_back(std::move(done.tc));
      return std::move(done);
    };
    const bool option = tc.isOptionRecord();
    try {
      done.option_number = option ? checkedIndex(record.optionNumber(), 1, kMaxChainRecords - 1, "option number") : 0;
    } catch (const std::exception& error) {
      done.option_number = record.optionNumber();
      return fail(error, step::kReading, tc.place);
    }
    tc.record_term = option ? LeaseTermId::optionTerm(done.option_number) : LeaseTermId::baseTerm();
    tc.term = tc.record_term;
    tc.stored_results = ResultsBlock::ofRecord(record);
    if (!option) {
      tenant.primary_class = record.leaseInt(lease_int::kPrimaryClass);
      tenant.secondary_class = record.leaseInt(lease_int::kSecondaryClass);
      tenant.lease_carry_over.reset();
    }

    switch (decide(tc, option)) {
      case RecordDecision::SKIP_TENANT:
        done.outcome = RecordOutcome::SKIP_TENANT;
        work.spare.push_back(std::move(done.tc));
        return done;
      case RecordDecision::KEEP_STORED:
        done.outcome = RecordOutcome::NOT_COMPUTED;
        return done;
      case RecordDecision::COMPUTE:
        break;
    }

    // What a failed record must not leave behind in the tenant's state.
    done.market_rent_before = tenant.market_rent;
    done.carry_over_before = tenant.lease_carry_over;
    done.base_computed_before = tenant.base_computed;
    done.any_computed_before = tenant.any_computed;
    done.begun = true;
    const int t = work.tenant;
    const int optionNumber = done.option_number;
    done.begun_text = optionNumber == 0 ? formatTemplate("Tenant _#### begun              ", t)
                                        : formatTemplate("Tenant _#### option _##          ", t, optionNumber);
    done.completion_text = optionNumber == 0
                               ? formatTemplate("Tenant _#### completion time: ", t)
                               : formatTemplate("Tenant _#### option _## completion time: ", t, optionNumber);
    try {
      computeResults(tc);
      if (!pass_->lease_present_value) {
        tc.place.step = step::kWriteBack;
        prepareWriteBack(done);
      }
    } catch (const std::exception& error) {
      takeBack(tenant, done);
      return fail(error, tc.place.step, tc.place);
    }
    if (!option) tenant.base_computed = true;
    tenant.any_computed = true;
    done.outcome = RecordOutcome::COMPUTED;
    return done;
  }

  RecordDecision decide(const TenantComputation& tc, bool option) const {
    RecordConditions conditions;
    conditions.pass = passConditions();
    conditions.lease_pv_mode = state_.lease_pv_mode();
    conditions.recompute_flag = state_.recompute_flag();
    conditions.option_record = option;
    conditions.lease_present_value_flag = tc.record.leaseInt(lease_int::kLeasePresentValue);
    conditions.changed_flag = tc.record.leaseInt(lease_int::kChanged);
    conditions.base_computed = tc.tenant.base_computed;
    // Majors count only in the first pass of a CAM pool.
    if (conditions.pass.computation_pass == 0 && pass_->cam_pool_defined && !pass_->fee_passed_through &&
        !pass_->lease_present_value)
      conditions.cam_pool_major = isCamPoolMajor(*pass_, tc);
    return decideRecord(conditions);
  }

  void computeResults(TenantComputation& tc) const {
    const ComputationPass& pass = *pass_;
    tc.R.clear();
    tc.place.step = step::kLease;
    if (leaseComputation != nullptr) {
      leaseComputation(tc);
    } else {
      computeLease(tc);
    }
    tc.endRecovery();
    tc.place.renewal = 0;
    for (float rent : tc.tenant.market_rent.all()) checkedFinite(rent, "market rent");

    if (!pass.lease_present_value) {
      tc.place.step = step::kFeeAndVacancy;
      settleFeeAndVacancy(tc);
    }
    tc.place.step = step::kRounding;
    tc.R.requireFinite();
    tc.R.roundToWholeAmounts();
  }

  void prepareWriteBack(ComputedRecord& done) const {
    const TenantComputation& tc = *done.tc;
    done.totals = recordTotalsOf(tc.R);
    done.written = tc.record;
    tc.R.writeTo(done.written);
    if (tc.record.leaseInt(lease_int::kChanged) != 0) done.written.clearChanged();
  }

  // A record that failed leaves nothing behind in the tenant's state.
  static void takeBack(TenantState& tenant, const ComputedRecord& record) {
    tenant.market_rent = record.market_rent_before;
    tenant.lease_carry_over = record.carry_over_before;
    tenant.base_computed = record.base_computed_before;
    tenant.any_computed = record.any_computed_before;
  }

  // ------------------------------------------------------------ written back

  void writeTenant(TenantWork& work) {
    const int t = work.tenant;
    if (work.read_failed) {
      reportError(t, 0, work.read_error, step::kReading, ComputationPlace{});
      return;
    }
    bool anySucceeded = false;
    bool allWritten = true;
    for (std::size_t i = 0; i < work.computed.size(); ++i) {
      ComputedRecord& record = work.computed[i];
      if (record.outcome == RecordOutcome::SKIP_TENANT) return;
      const bool written = writeRecord(t, record);
      if (written) anySucceeded = true;
      if (record.outcome == RecordOutcome::COMPUTED && !written) {
        allWritten = false;
        // The records after it were computed as if it had been written: they
        // are computed again from the tenant as it was before it, each written
        // at once.
        takeBack(*work.state, record);
        for (std::size_t next = i + 1; next < work.chain.records.size(); ++next) {
          ComputedRecord again = computeRecord(work, next);
          if (again.outcome == RecordOutcome::SKIP_TENANT) return;
          const bool againWritten = writeRecord(t, again);
          if (againWritten) anySucceeded = true;
          if (again.outcome == RecordOutcome::COMPUTED && !againWritten) takeBack(*work.state, again);
        }
        break;
      }
    }
    if (!anySucceeded || !pass_->writes_market_rent) return;
    marketRentLines_.push_back(allWritten ? std::move(work.market_rent_line) : marketRentLineOf(work));
    marketRentSize_ += marketRentLines_.back().size();
    if (marketRentSize_ >= kLinesAhead) writeMarketRentLines(*marketRentFile_);
  }

  // The tenants' lines of the market rent file, in one gathered write.
  void writeMarketRentLines(OpenFile& file) {
    std::vector<std::span<const std::uint8_t>> pieces;
    pieces.reserve(marketRentLines_.size());
    for (const std::string& line : marketRentLines_)
      pieces.emplace_back(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    if (!pieces.empty()) file.writePiecesAt(file.length(), pieces);
    marketRentLines_.clear();
    marketRentSize_ = 0;
  }

  // Whether a computed record was written back; failures are reported.
  bool writeRecord(int t, ComputedRecord& record) {
    const int optionNumber = record.option_number;
    DateTime started{};
    if (record.begun) {
      started = session_.clock().now();
      screen_.printAt(5, 1, record.begun_text);
      showTime(started);
    }
    switch (record.outcome) {
      case RecordOutcome::FAILED:
        reportError(t, optionNumber, record.error, record.error_step, record.error_place);
        return false;
      case RecordOutcome::SKIP_TENANT:
        return false;
      case RecordOutcome::NOT_COMPUTED:
        try {
          addUncomputedRecord(*record.tc);
        } catch (const std::exception& error) {
          reportError(t, optionNumber, errorNumberOf(error), record.tc->place.step, record.tc->place);
        }
        return false;
      case RecordOutcome::COMPUTED:
        break;
    }
    TenantComputation& tc = *record.tc;
    try {
      writeResults(tc, record.written, record.totals, record.lines, record.lines_error, record.written_ahead);
    } catch (const std::exception& error) {
      reportError(t, optionNumber, errorNumberOf(error), tc.place.step, tc.place);
      return false;
    }
    const DateTime ended = session_.clock().now();
    showTime(ended);
    screen_.printAt(6, 1, record.completion_text + secondsText(elapsedSeconds(started, ended)));
    return true;
  }

  void writeResults(TenantComputation& tc, const TenantRecord& written, const RecordTotals& totals,
                    ComputedRecord::Lines lines, int linesError, bool writtenAhead) {
    const ComputationPass& pass = *pass_;
    // The record's lines first (the write most likely to meet a full disk),
    // then the record itself; only a record written back counts in the
    // store's arrays and the project totals.
    tc.place.step = step::kMonthlyLines;
    if (pass.writes_monthly_revenue && !tc.monthlyRevenueLines().empty()) {
      if (lines == ComputedRecord::Lines::FAILED) throw DosError(linesError, "write " + monthlyRevenueFileName(state_));
      if (lines == ComputedRecord::Lines::AT_ITS_TURN) monthlyRevenueFile_->appendText(tc.monthlyRevenueLines());
    }
    if (!pass.lease_present_value) {
      tc.place.step = step::kWriteBack;
      if (!writtenAhead) tenantFile_.write(tc.record_number, written);
      tc.place.step = step::kTotals;
      commitFeeAndVacancy(tc);
      addToProjectTotals(*pass_, totals);
    }
  }

  // "## seconds" and the blanks after it, made once for each count.
  const std::string& secondsText(int seconds) {
    auto [it, made] = secondsTexts_.try_emplace(seconds);
    if (made) it->second = formatTemplate("## seconds           ", seconds);
    return it->second;
  }

  static int elapsedSeconds(const DateTime& start, const DateTime& end) {
    int endMinutes = end.minute;
    if (endMinutes < start.minute) endMinutes += 60;
    return endMinutes * 60 + end.second - (start.minute * 60 + start.second);
  }

  void showTime(const DateTime& now) {
    if (shownTime_ && shownTime_->hour == now.hour && shownTime_->minute == now.minute &&
        shownTime_->second == now.second)
      return;
    shownTime_ = now;
    screen_.printAt(25, 66, "TIME:" + formatTemplate("##", now.hour) + ":" + twoDigits(now.minute) + ":" +
                                twoDigits(now.second));
  }

  static std::string twoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
  }

  std::string marketRentLineOf(const TenantWork& work) const {
    return marketRentLine(work.tenant, work.state->market_rent.all(), state_.start_month(), state_.analysis_years());
  }

  // ------------------------------------------------------------ errors

  static int errorNumberOf(const std::exception& error) {
    if (const auto* dosError = dynamic_cast<const DosError*>(&error)) return dosError->number();
    return kUnexpectedError;
  }

  void reportError(int t, int optionNumber, int number, int programStep, const ComputationPlace& place) {
    failed_.push_back(FailedRecord{t, optionNumber});
    screen_.clearRow(8);
    screen_.clearRow(9);
    const std::string who = optionNumber == 0 ? formatTemplate("Tenant _#### ", t)
                                              : formatTemplate("Tenant _#### option _## ", t, optionNumber);
    screen_.printAt(8, 1, who + formatTemplate("has raised error ### at line #####           ", number, programStep));
    std::string where = "The error appears to be in ";
    where += place.renewal == 0 ? std::string("the base lease ") : formatTemplate("renewal _## ", place.renewal);
    if (place.recovery != 0) where += formatTemplate("Recovery _##", place.recovery);
    screen_.printAt(9, 1, where);
    if (number == dos::kDiskFull || number == dos::kBadFileNumber) {
      screen_.printAt(14, 10, "It appears your data drive is full - [F10] will abort compute");
      screen_.bell();
      screen_.bell();
    }
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  TenantFile tenantFile_;
  std::unique_ptr<OpenFile> monthlyRevenueFile_;
  std::unique_ptr<OpenFile> marketRentFile_;
  std::unique_ptr<ComputationPass> pass_;
  int recordCount_ = 0;
  bool stopRequested_ = false;
  // The time on row 25, rewritten only when it changes.
  std::optional<DateTime> shownTime_;
  std::map<int, std::string> secondsTexts_;
  std::vector<FailedRecord> failed_;
  // The records of the chains read so far (by record number).
  std::vector<bool> claimed_;
  int nextToRead_ = 1;
  std::deque<Pending> ahead_;
  std::vector<std::unique_ptr<TenantWork>> spareWork_;
  // The tenant records of the chains read ahead. A record written back
  // since its run was read belongs to an earlier tenant's chain, which makes
  // the reading tenant's chain be read again at its turn.
  TenantRecordRuns runs_{tenantFile_};
  // Lines of the market rent file not yet written.
  std::vector<std::string> marketRentLines_;
  std::size_t marketRentSize_ = 0;
  // Last, so that it is stopped first: its workers compute into ahead_.
  WorkerPool pool_;
};

std::string runComputationEngine(Session& session) {
  ComputationEngine engine(session);
  try {
    return engine.run();
  } catch (...) {
    session.keyboard().clearTrap();
    throw;
  }
}

const ProgramRegistration kRegistration{"LRCOMP", &runComputationEngine};

}  // namespace

}  // namespace lr
