// LRCOMP: the computation engine: one pass over all tenants and their option chains, then LRCOMP2.
#include <algorithm>
#include <cmath>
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
#include "compute/tenant_computation.h"
#include "compute/transfer_status_file.h"
#include "platform/dos_error.h"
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

}  // namespace

void setLeaseComputation(LeaseComputation computation) { leaseComputation = computation; }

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
        tenant_(std::make_unique<TenantState>()),
        tc_(std::make_unique<TenantComputation>(*pass_, *tenant_)) {}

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
      computeTenant(t);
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

  void computeTenant(int t) {
    const int first = state_.tenant_order[static_cast<std::size_t>(t)];
    if (first < 1 || first > recordCount_) {
      // No record of the file: the tenant is listed among those not computed.
      reportError(t, 0, dos::kBadRecordNumber, step::kReading, ComputationPlace{});
      return;
    }

    TenantState& tenant = *tenant_;
    tenant.clear();
    tenant.tenant_number = t;

    std::map<int, TenantRecord> records;
    OptionChain chain;
    try {
      chain = walkOptionChain(first, recordCount_, [&](int record) {
        TenantRecord read = tenantFile_.read(record);
        const ChainLink link{read.status(), read.nextOption()};
        records.emplace(record, std::move(read));
        return link;
      });
      if (!records.at(first).hasStatus(TenantRecordStatus::BASE_LEASE_RECORD))
        throw DosError(kSubscriptError, "tenant order names no base record");
    } catch (const std::exception& error) {
      reportError(t, 0, errorNumberOf(error), step::kReading, ComputationPlace{});
      return;
    }

    bool anySucceeded = false;
    for (std::size_t i = 0; i < chain.records.size(); ++i) {
      const int record = chain.records[i];
      const bool hasNextOption = i + 1 < chain.records.size();
      const RecordOutcome outcome = computeRecord(t, record, records.at(record), hasNextOption);
      if (outcome == RecordOutcome::SKIP_TENANT) return;
      if (outcome == RecordOutcome::COMPUTED) anySucceeded = true;
    }
    if (anySucceeded && pass_->writes_market_rent) writeMarketRentLine(t);
  }

  enum class RecordOutcome { COMPUTED, NOT_COMPUTED, FAILED, SKIP_TENANT };

  RecordOutcome computeRecord(int t, int recordNumber, const TenantRecord& record, bool hasNextOption) {
    TenantComputation& tc = *tc_;
    TenantState& tenant = *tenant_;
    tc.resetForRecord();
    tc.record = record;
    tc.record_number = recordNumber;
    tc.has_next_option = hasNextOption;
    tc.place.step = step::kReading;
    const bool option = tc.isOptionRecord();
    int optionNumber = 0;
    try {
      optionNumber = option ? checkedIndex(record.optionNumber(), 1, kMaxChainRecords - 1, "option number") : 0;
    } catch (const std::exception& error) {
      reportError(t, record.optionNumber(), errorNumberOf(error), step::kReading, tc.place);
      return RecordOutcome::FAILED;
    }
    tc.record_term = option ? LeaseTermId::optionTerm(optionNumber) : LeaseTermId::baseTerm();
    tc.term = tc.record_term;
    tc.stored_results = ResultsBlock::ofRecord(record);
    if (!option) {
      tenant.primary_class = record.leaseInt(lease_int::kPrimaryClass);
      tenant.secondary_class = record.leaseInt(lease_int::kSecondaryClass);
      tenant.lease_carry_over.reset();
    }

    switch (decide(tc, option)) {
      case RecordDecision::SKIP_TENANT:
        return RecordOutcome::SKIP_TENANT;
      case RecordDecision::KEEP_STORED:
        try {
          addUncomputedRecord(tc);
        } catch (const std::exception& error) {
          reportError(t, optionNumber, errorNumberOf(error), tc.place.step, tc.place);
          return RecordOutcome::FAILED;
        }
        return RecordOutcome::NOT_COMPUTED;
      case RecordDecision::COMPUTE:
        break;
    }

    // What a failed record must not leave behind in the tenant's state.
    const MonthlyAmounts marketRentBefore = tenant.market_rent;
    const std::any carryOverBefore = tenant.lease_carry_over;
    try {
      computeAndWrite(t, recordNumber, optionNumber);
    } catch (const std::exception& error) {
      tenant.market_rent = marketRentBefore;
      tenant.lease_carry_over = carryOverBefore;
      reportError(t, optionNumber, errorNumberOf(error), tc.place.step, tc.place);
      return RecordOutcome::FAILED;
    }
    if (!option) tenant.base_computed = true;
    tenant.any_computed = true;
    return RecordOutcome::COMPUTED;
  }

  RecordDecision decide(const TenantComputation& tc, bool option) const {
    RecordConditions conditions;
    conditions.pass = passConditions();
    conditions.lease_pv_mode = state_.lease_pv_mode();
    conditions.recompute_flag = state_.recompute_flag();
    conditions.option_record = option;
    conditions.lease_present_value_flag = tc.record.leaseInt(lease_int::kLeasePresentValue);
    conditions.changed_flag = tc.record.leaseInt(lease_int::kChanged);
    conditions.base_computed = tenant_->base_computed;
    // Majors count only in the first pass of a CAM pool.
    if (conditions.pass.computation_pass == 0 && pass_->cam_pool_defined && !pass_->fee_passed_through &&
        !pass_->lease_present_value)
      conditions.cam_pool_major = isCamPoolMajor(*pass_, tc);
    return decideRecord(conditions);
  }

  void computeAndWrite(int t, int recordNumber, int optionNumber) {
    TenantComputation& tc = *tc_;
    const ComputationPass& pass = *pass_;

    screen_.printAt(5, 1,
                    optionNumber == 0 ? formatTemplate("Tenant _#### begun              ", t)
                                      : formatTemplate("Tenant _#### option _##          ", t, optionNumber));
    const DateTime started = session_.clock().now();
    showTime(started);

    tc.R.clear();
    tc.place.step = step::kLease;
    if (leaseComputation != nullptr) {
      leaseComputation(tc);
    } else {
      computeLease(tc);
    }
    tc.endRecovery();
    tc.place.renewal = 0;
    for (float rent : tenant_->market_rent.all()) checkedFinite(rent, "market rent");

    if (!pass.lease_present_value) {
      tc.place.step = step::kFeeAndVacancy;
      settleFeeAndVacancy(tc);
    }
    tc.place.step = step::kRounding;
    tc.R.requireFinite();
    tc.R.roundToWholeAmounts();

    // The record's lines first (the write most likely to meet a full disk),
    // then the record itself; only a record written back counts in the
    // store's arrays and the project totals.
    tc.place.step = step::kMonthlyLines;
    if (pass.writes_monthly_revenue && !tc.monthlyRevenueLines().empty())
      monthlyRevenueFile_->appendText(tc.monthlyRevenueLines());
    if (!pass.lease_present_value) {
      tc.place.step = step::kWriteBack;
      TenantRecord written = tc.record;
      tc.R.writeTo(written);
      if (tc.record.leaseInt(lease_int::kChanged) != 0) written.clearChanged();
      tenantFile_.write(recordNumber, written);
      tc.place.step = step::kTotals;
      commitFeeAndVacancy(tc);
      addToProjectTotals(tc);
    }

    const DateTime ended = session_.clock().now();
    showTime(ended);
    screen_.printAt(6, 1,
                    (optionNumber == 0 ? formatTemplate("Tenant _#### completion time: ", t)
                                       : formatTemplate("Tenant _#### option _## completion time: ", t, optionNumber)) +
                        formatTemplate("## seconds           ", elapsedSeconds(started, ended)));
  }

  static int elapsedSeconds(const DateTime& start, const DateTime& end) {
    int endMinutes = end.minute;
    if (endMinutes < start.minute) endMinutes += 60;
    return endMinutes * 60 + end.second - (start.minute * 60 + start.second);
  }

  void showTime(const DateTime& now) {
    screen_.printAt(25, 66, "TIME:" + formatTemplate("##", now.hour) + ":" + twoDigits(now.minute) + ":" +
                                twoDigits(now.second));
  }

  static std::string twoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
  }

  void writeMarketRentLine(int t) {
    marketRentFile_->appendText(
        marketRentLine(t, tenant_->market_rent.all(), state_.start_month(), state_.analysis_years()));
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
  std::unique_ptr<TenantState> tenant_;
  std::unique_ptr<TenantComputation> tc_;
  int recordCount_ = 0;
  bool stopRequested_ = false;
  std::vector<FailedRecord> failed_;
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
