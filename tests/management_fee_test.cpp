// Management fee, vacancy loss, CAM pool and project totals of a pass, worked by hand on small projects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "compute/lease_computation.h"
#include "compute/management_fee.h"
#include "compute/renewal_schedule.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

// A project in the store and one pass over tenants built here.
struct FeeProject {
  test::TestMachine m;
  std::unique_ptr<ComputationPass> pass;
  std::vector<std::unique_ptr<TenantState>> tenants;
  std::vector<std::unique_ptr<TenantComputation>> records;

  FeeProject(int startMonth, int years) {
    SharedState& s = state();
    s.start_year() = 90;
    s.start_month() = static_cast<std::int16_t>(startMonth);
    s.analysis_years() = static_cast<std::int16_t>(years);
    s.min_rent_unit() = 2;
    s.recompute_flag() = 1;
    s.expense_count() = 2;
  }
  SharedState& state() { return m.session.state; }
  ResidentStore& store() { return m.session.store; }

  void series(int item, float value) {
    const StoreArray<float> slot = store_map::kNoiItemSeries.record(item);
    for (int y = 0; y < kAnalysisYearCount; ++y) store().put(slot[y], value);
  }
  void input(int item, int element, float value) {
    store().put(store_map::kNoiItemInputs.record(item)[element], value);
  }
  float inputOf(int item, int element) { return store().get(store_map::kNoiItemInputs.record(item)[element]); }
  float seriesOf(int item, int year) {
    return store().get(store_map::element(store_map::kNoiItemSeries.record(item), year));
  }
  void vacancy(float percent) { series(kVacancyItem, percent); }
  void seriesFee(float percent) {
    input(kManagementFeeItem, 0, 1.0f);
    input(kManagementFeeItem, 1, 1.0f);
    input(kManagementFeeItem, 3, percent);
    series(kManagementFeeItem, percent);
  }
  void feeParameters(std::initializer_list<int> values) {
    int n = 1;
    for (int v : values) store().put(store_map::element(store_map::kManagementFeeParameters, n++), v);
  }
  void poolParameters(std::initializer_list<int> values) {
    int n = 1;
    for (int v : values) store().put(store_map::element(store_map::kCamPoolParameters, n++), v);
  }
  float stored(StoreArray<float> array, int n) { return store().get(store_map::element(array, n)); }

  void begin() {
    pass = std::make_unique<ComputationPass>(m.session);
    pass->calendar = AnalysisCalendar::of(state());
    pass->fiscal_offset = pass->calendar.fiscalOffset();
    pass->horizon = computationHorizon(state().analysis_years(), pass->fiscal_offset);
    pass->series = SeriesReferenceTable::of(state());
    pass->lease_present_value = state().caller_code() == mode::LEASE_PV_FILE;
    beginFeeAndVacancyPass(*pass);
  }

  // A tenant leasing from January 1990 for `months` months at `rent` a
  // square foot; its lease computed, nothing settled yet.
  TenantComputation& lease(int number, float area, float rent, int months, bool vacancyAllowance,
                           int secondaryClass = 0) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setLeaseBegin({90, 1});
    record.setLeaseEnd(value_codes::monthsAfter({90, 1}, months - 1));
    record.setLeaseSingle(lease_single::kSquareFootage, area);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rent);
    record.setLeaseInt(lease_int::kVacancyAllowance, vacancyAllowance ? 1 : 0);
    record.setLeaseInt(lease_int::kSecondaryClass, secondaryClass);
    tenants.push_back(std::make_unique<TenantState>());
    TenantState& tenant = *tenants.back();
    tenant.tenant_number = number;
    tenant.secondary_class = secondaryClass;
    records.push_back(std::make_unique<TenantComputation>(*pass, tenant));
    TenantComputation& tc = *records.back();
    tc.resetForRecord();
    tc.record = record;
    tc.stored_results = ResultsBlock::ofRecord(record);
    computeLease(tc);
    return tc;
  }

  // A recovery of `monthly` from month first to last, with a cost center.
  static void recovery(TenantComputation& tc, int number, int costCenter, float monthly, MonthIndex first,
                       MonthIndex last) {
    tc.beginRecovery(number, 3, costCenter);
    for (MonthIndex m = first; m <= last; ++m) tc.A(m) = monthly;
    tc.post(RevenueCode::RECOVERY, costCenter != 0 ? 200 + costCenter : number, first, last);
    tc.endRecovery();
  }

  // The end of a computed record, in the engine's order.
  static void settle(TenantComputation& tc) {
    settleFeeAndVacancy(tc);
    tc.R.roundToWholeAmounts();
    commitFeeAndVacancy(tc);
    addToProjectTotals(tc);
  }

  // Tenant `number` of project TEST on record `number`: January 1990 to
  // December 1991 at `rent` a square foot.
  TenantFile writeTenant(int number, float area, float rent, bool vacancyAllowance) {
    SharedState& s = state();
    s.project_designator = "TEST";
    s.tenant_count() = static_cast<std::int16_t>(std::max<int>(s.tenant_count(), number));
    s.tenant_order[static_cast<std::size_t>(number)] = static_cast<std::int16_t>(number);
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setTenantNumber(number);
    record.setLeaseBegin({90, 1});
    record.setLeaseEnd({91, 12});
    record.setLeaseSingle(lease_single::kSquareFootage, area);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rent);
    record.setLeaseInt(lease_int::kVacancyAllowance, vacancyAllowance ? 1 : 0);
    TenantFile file = TenantFile::ofProject(m.session);
    file.write(number, record);
    return file;
  }

  void end() {
    state().computation_pass() = static_cast<std::int16_t>(state().computation_pass() + 1);
    state().continuation_code() = mode::NO_CONTINUATION;
    endFeeAndVacancyPass(*pass);
  }
};

TEST(ManagementFeePass, TwoTenantsWithVacancyAndTheFeePassedThrough) {
  // Vacancy 5 %, fee 4 % of income net of vacancy, passed through into
  // expense 2; miscellaneous income 10,000 a year. Two tenants pay 1,000 a
  // month for 1990 and 1991; only the first is subject to vacancy.
  FeeProject p(1, 2);
  p.vacancy(5.0f);
  p.seriesFee(4.0f);
  p.feeParameters({2, 1, 1});
  p.state().misc_income_count() = 1;
  p.series(miscIncomeItem(1), 10000.0f);
  p.begin();
  EXPECT_TRUE(p.pass->fee_charged);
  EXPECT_TRUE(p.pass->fee_passed_through);
  EXPECT_FALSE(p.pass->cam_pool_defined);

  TenantComputation& first = p.lease(1, 1000.0f, 12.0f, 24, true);
  TenantComputation& second = p.lease(2, 500.0f, 24.0f, 24, false);
  FeeProject::settle(first);
  FeeProject::settle(second);
  p.end();

  // First tenant: loss 50 a month, fee (1,000 - 50) x 4 % = 38 a month.
  // Second: no loss, fee 40 a month.
  EXPECT_FLOAT_EQ(first.R(kManagementFeeResultCode, 1), 456.0f);
  EXPECT_FLOAT_EQ(first.R(kManagementFeeResultCode, 2), 456.0f);
  EXPECT_FLOAT_EQ(first.R.descriptor(kManagementFeeResultCode), 20.0f);
  EXPECT_FLOAT_EQ(second.R(kManagementFeeResultCode, 1), 480.0f);
  EXPECT_FLOAT_EQ(second.R(kManagementFeeResultCode, 3), 0.0f);

  EXPECT_FLOAT_EQ(p.stored(store_map::kMonthlyVacancyLoss, 1), 50.0f);
  EXPECT_FLOAT_EQ(p.stored(store_map::kMonthlyVacancyLoss, 25), 0.0f);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 1), 600.0f);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 2), 600.0f);
  // The miscellaneous income adds 400 a year, a twelfth in every month.
  EXPECT_NEAR(p.stored(store_map::kMonthlyManagementFee, 1), 78.0 + 400.0 / 12.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kMonthlyManagementFee, 30), 400.0 / 12.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kAnnualManagementFee, 1), 1336.0, 1e-2);
  EXPECT_NEAR(p.stored(store_map::kAnnualManagementFee, 3), 400.0, 1e-2);

  // Expense 2 (item 27) now holds the project's fee as direct amounts.
  const int item = expenseItem(2);
  EXPECT_FLOAT_EQ(p.inputOf(item, 0), 1.0f);
  EXPECT_FLOAT_EQ(p.inputOf(item, 1), 2.0f);
  EXPECT_FLOAT_EQ(p.inputOf(item, 2), 0.0f);
  EXPECT_NEAR(p.inputOf(item, 3), 1336.0, 1e-2);
  EXPECT_NEAR(p.inputOf(item, 4), 1336.0, 1e-2);
  EXPECT_NEAR(p.seriesOf(item, 1), 1336.0, 1e-2);
  EXPECT_NEAR(p.seriesOf(item, 31), 1336.0, 1e-2);
  EXPECT_EQ(p.state().continuation_code(), mode::REPEAT_COMPUTATION);

  EXPECT_FLOAT_EQ(p.pass->minimum_rent_totals[0], 24000.0f);
  EXPECT_FLOAT_EQ(p.pass->minimum_rent_totals[1], 24000.0f);
  EXPECT_FLOAT_EQ(p.pass->minimum_rent_totals[2], 0.0f);
}

TEST(ManagementFeePass, FactorsWithACostCenterOfItsOwnAndTheFeeOnVacancy) {
  // Method 9: 5 % on minimum rent, 2 % on other items, 1 % on cost center 3.
  // Vacancy 10 %. One year of 1,000 a month of rent, a recovery of 100 with
  // cost center 3 and one of 200 without. The fee passes through into
  // expense 1, which lags a year (input 34 = -1).
  FeeProject p(1, 1);
  p.vacancy(10.0f);
  p.input(kManagementFeeItem, 0, 9.0f);
  p.input(kManagementFeeItem, 1, 5.0f);
  p.input(kManagementFeeItem, 2, 3.0f);
  p.input(kManagementFeeItem, 3, 2.0f);
  p.input(kManagementFeeItem, 4, 1.0f);
  p.input(kManagementFeeItem, 8, 3.0f);
  p.feeParameters({1, 0, 1});
  p.input(expenseItem(1), 34, -1.0f);
  p.input(expenseItem(1), 3, 777.0f);
  p.begin();

  TenantComputation& tc = p.lease(1, 1000.0f, 12.0f, 12, true);
  FeeProject::recovery(tc, 1, 3, 100.0f, 1, 12);
  FeeProject::recovery(tc, 2, 0, 200.0f, 1, 12);
  FeeProject::settle(tc);
  p.end();

  // A month: 1,000 x 0.9 x 5 % + 100 x 0.9 x 1 % + 200 x 0.9 x 2 % = 49.50;
  // the vacant share bears 5 + 0.10 + 0.40 = 5.50.
  EXPECT_FLOAT_EQ(tc.R(kManagementFeeResultCode, 1), 594.0f);
  EXPECT_NEAR(feeAndVacancyOf(*p.pass)->fee_on_vacancy[0], 66.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kAnnualVacancyLoss, 1), 1560.0, 1e-2);
  // Expense 1: two years, the first kept, the second the year's fee with its vacant share.
  const int item = expenseItem(1);
  EXPECT_FLOAT_EQ(p.inputOf(item, 1), 2.0f);
  EXPECT_FLOAT_EQ(p.inputOf(item, 3), 777.0f);
  EXPECT_NEAR(p.inputOf(item, 4), 660.0, 1e-2);
  EXPECT_FLOAT_EQ(p.inputOf(item, 34), -1.0f);
  EXPECT_NEAR(p.seriesOf(item, 3), 660.0, 1e-2);
}

TEST(ManagementFeePass, ATenantOfAnExemptClassPaysNoFee) {
  FeeProject p(1, 1);
  p.vacancy(5.0f);
  p.seriesFee(4.0f);
  p.feeParameters({0, 1, 2, 2, 1, 4});  // secondary class 4 is exempt
  p.begin();
  TenantComputation& exempt = p.lease(1, 1000.0f, 12.0f, 12, true, 4);
  TenantComputation& paying = p.lease(2, 1000.0f, 12.0f, 12, true, 5);
  FeeProject::settle(exempt);
  FeeProject::settle(paying);
  p.end();
  EXPECT_FLOAT_EQ(exempt.R(kManagementFeeResultCode, 1), 0.0f);
  EXPECT_FLOAT_EQ(paying.R(kManagementFeeResultCode, 1), 456.0f);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 1), 1200.0f);  // both bear vacancy
  EXPECT_EQ(p.state().continuation_code(), mode::NO_CONTINUATION);
}

TEST(ManagementFeePass, FeeBaseRules) {
  // Fee 10 % on a month of 1,000 rent and 100 of recovery, by base rule.
  struct Case {
    int rule;
    float fee;
  };
  for (const Case& c : {Case{2, 110.0f}, Case{3, 100.0f}, Case{4, 100.0f}}) {
    FeeProject p(1, 1);
    p.seriesFee(10.0f);
    p.feeParameters({0, c.rule, 1});
    p.begin();
    TenantComputation& tc = p.lease(1, 1000.0f, 12.0f, 1, false);
    FeeProject::recovery(tc, 1, 0, 100.0f, 1, 1);
    FeeProject::settle(tc);
    EXPECT_FLOAT_EQ(tc.R(kManagementFeeResultCode, 1), c.fee) << "rule " << c.rule;
  }
}

TEST(ManagementFeePass, FreeMonthsComeOffTheBases) {
  // Two months of 1,000 rent and 100 of recovery; the first month's rent
  // and recovery are free. Fee 10 % of minimum rent only; vacancy 5 %.
  FeeProject p(1, 1);
  p.vacancy(5.0f);
  p.seriesFee(10.0f);
  p.feeParameters({0, 4, 1});
  p.begin();
  TenantComputation& tc = p.lease(1, 1000.0f, 12.0f, 2, true);
  FeeProject::recovery(tc, 1, 0, 100.0f, 1, 2);
  tc.A(1) = 1000.0f;
  tc.post(RevenueCode::FREE_RENT, standardField4(RevenueCode::FREE_RENT), 1, 1);
  tc.beginRecovery(1, 3, 0);
  tc.A(1) = 100.0f;
  tc.post(RevenueCode::FREE_RECOVERIES, standardField4(RevenueCode::FREE_RECOVERIES), 1, 1);
  tc.endRecovery();
  FeeProject::settle(tc);
  // Fee base: month 1 nothing, month 2 the rent of 1,000 (the recoveries and
  // the loss do not count under this rule): 100.
  EXPECT_FLOAT_EQ(tc.R(kManagementFeeResultCode, 1), 100.0f);
  EXPECT_NEAR(tc.vacancy_loss(1), 0.0, 1e-4);
  EXPECT_NEAR(tc.vacancy_loss(2), 55.0, 1e-4);
}

TEST(ManagementFeeCamPool, MajorsRecoveriesFillThePoolAfterTheFirstPass) {
  // Analysis from July 1990, two years. Pool: expense 1, cost center 3,
  // majors by tenant number: tenant 1. Tenant 1 pays 100 a month on cost
  // center 3; tenant 2 as well but is no major.
  FeeProject p(7, 2);
  p.poolParameters({1, 3, 3, 1, 1});
  p.begin();
  EXPECT_TRUE(p.pass->cam_pool_defined);
  TenantComputation& major = p.lease(1, 1000.0f, 12.0f, 24, false);
  TenantComputation& other = p.lease(2, 1000.0f, 12.0f, 24, false);
  EXPECT_TRUE(isCamPoolMajor(*p.pass, major));
  EXPECT_FALSE(isCamPoolMajor(*p.pass, other));
  FeeProject::recovery(major, 1, 3, 100.0f, 7, 24);
  FeeProject::recovery(major, 2, 4, 100.0f, 7, 24);  // another cost center
  FeeProject::recovery(other, 1, 3, 100.0f, 7, 24);
  FeeProject::settle(major);
  FeeProject::settle(other);
  p.end();

  // Six months of 1990 (600) scaled to a full year, then 1,200 for 1991.
  const int item = expenseItem(1);
  EXPECT_FLOAT_EQ(p.inputOf(item, 0), 1.0f);
  EXPECT_FLOAT_EQ(p.inputOf(item, 1), 2.0f);
  EXPECT_NEAR(p.inputOf(item, 3), 1200.0, 1e-3);
  EXPECT_NEAR(p.inputOf(item, 4), 1200.0, 1e-3);
  EXPECT_NEAR(p.seriesOf(item, 5), 1200.0, 1e-3);
  EXPECT_EQ(p.state().continuation_code(), mode::REPEAT_COMPUTATION);

  // The next pass leaves the pool as it is.
  p.input(item, 3, 5.0f);
  p.begin();
  TenantComputation& again = p.lease(1, 1000.0f, 12.0f, 24, false);
  FeeProject::recovery(again, 1, 3, 100.0f, 7, 24);
  FeeProject::settle(again);
  p.end();
  EXPECT_FLOAT_EQ(p.inputOf(item, 3), 5.0f);
  EXPECT_EQ(p.state().continuation_code(), mode::NO_CONTINUATION);
}

TEST(ManagementFeePass, RecordKeptWithItsStoredResults) {
  FeeProject p(1, 2);
  p.vacancy(5.0f);
  p.begin();
  TenantState tenant;
  TenantComputation tc(*p.pass, tenant);
  tc.resetForRecord();
  tc.record.setLeaseInt(lease_int::kVacancyAllowance, 1);
  tc.stored_results(1, 1) = 12000.0f;
  tc.stored_results(3, 1) = 99999.0f;  // sales bear no vacancy
  tc.stored_results(4, 1) = 1000.0f;
  tc.stored_results(16, 1) = -1000.0f;
  tc.stored_results(2, 2) = 500.0f;
  addUncomputedRecord(tc);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 1), 600.0f);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 2), 25.0f);
  EXPECT_FLOAT_EQ(p.pass->minimum_rent_totals[0], 11000.0f);
  EXPECT_FLOAT_EQ(p.pass->recovery_totals[0], 1000.0f);
  EXPECT_FLOAT_EQ(p.pass->percentage_rent_totals[1], 500.0f);
}

TEST(ManagementFeePass, WithoutRecomputationTheAnnualFeeReplacesTheTenantsOldFee) {
  FeeProject p(1, 1);
  p.state().recompute_flag() = 0;
  p.vacancy(5.0f);
  p.seriesFee(4.0f);
  p.feeParameters({0, 1, 1});
  p.store().put(store_map::element(store_map::kAnnualManagementFee, 1), 1000.0f);
  p.store().put(store_map::element(store_map::kMonthlyManagementFee, 1), 5.0f);
  p.store().put(store_map::element(store_map::kAnnualVacancyLoss, 1), 321.0f);
  p.begin();
  TenantComputation& tc = p.lease(1, 1000.0f, 12.0f, 12, true);
  tc.stored_results(kManagementFeeResultCode, 1) = 480.0f;
  FeeProject::settle(tc);
  EXPECT_NEAR(p.stored(store_map::kAnnualManagementFee, 1), 1000.0 - 480.0 + 456.0, 1e-3);
  EXPECT_FLOAT_EQ(p.stored(store_map::kMonthlyManagementFee, 1), 5.0f);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 1), 600.0f);
}

TEST(ManagementFeePass, LeasePresentValueRunLeavesTheStoreAlone) {
  FeeProject p(1, 1);
  p.state().caller_code() = mode::LEASE_PV_FILE;
  p.vacancy(5.0f);
  p.seriesFee(4.0f);
  p.feeParameters({2, 1, 1});
  p.store().put(store_map::element(store_map::kAnnualVacancyLoss, 1), 321.0f);
  p.begin();
  EXPECT_FALSE(p.pass->fee_charged);
  TenantComputation& tc = p.lease(1, 1000.0f, 12.0f, 12, true);
  settleFeeAndVacancy(tc);
  addToProjectTotals(tc);
  EXPECT_FLOAT_EQ(p.stored(store_map::kAnnualVacancyLoss, 1), 321.0f);
  EXPECT_FLOAT_EQ(tc.R(kManagementFeeResultCode, 1), 0.0f);
  EXPECT_FLOAT_EQ(p.pass->minimum_rent_totals[0], 0.0f);
}

TEST(ManagementFeeEngineRun, TwoTenantsWithVacancyAndAFeePassedThroughAskForAnotherPass) {
  // Vacancy 5 %, fee 4 % net of vacancy passed through into expense 2; a
  // normal computation. Tenant 1 (subject to vacancy) and tenant 2 (not)
  // pay 1,000 a month for 1990 and 1991.
  FeeProject p(1, 2);
  p.vacancy(5.0f);
  p.seriesFee(4.0f);
  p.feeParameters({2, 1, 1});
  p.writeTenant(1, 1000.0f, 12.0f, true);
  TenantFile file = p.writeTenant(2, 500.0f, 24.0f, false);
  SharedState& s = p.state();

  EXPECT_EQ(p.m.runProgram("LRCOMP"), "LRCOMP2");
  // Tenant 1: loss 50 a month, fee (1,000 - 50) x 4 % = 38 a month; tenant 2:
  // fee 40 a month.
  const TenantRecord first = file.read(1);
  const TenantRecord second = file.read(2);
  EXPECT_EQ(first.result(1, 1), 12000.0f);
  EXPECT_EQ(first.result(kManagementFeeResultCode, 1), 456.0f);
  EXPECT_EQ(first.result(kManagementFeeResultCode, 2), 456.0f);
  EXPECT_EQ(first.result(kManagementFeeResultCode, 3), 0.0f);
  EXPECT_EQ(first.resultDescriptor(kManagementFeeResultCode), 20.0f);
  EXPECT_EQ(second.result(kManagementFeeResultCode, 1), 480.0f);
  EXPECT_EQ(second.result(kManagementFeeResultCode, 2), 480.0f);
  EXPECT_NEAR(p.stored(store_map::kAnnualVacancyLoss, 1), 600.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kAnnualVacancyLoss, 2), 600.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kAnnualManagementFee, 1), 936.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kMonthlyManagementFee, 24), 78.0, 1e-4);
  EXPECT_NEAR(p.inputOf(expenseItem(2), 3), 936.0, 1e-3);
  EXPECT_NEAR(p.inputOf(expenseItem(2), 4), 936.0, 1e-3);
  EXPECT_EQ(s.continuation_code(), mode::REPEAT_COMPUTATION);
  EXPECT_EQ(s.computation_pass(), 1);
  const StoreArray<float> minimumRentLine = store_map::kCashFlowLineSeries.record(4);
  EXPECT_EQ(p.store().get(store_map::element(minimumRentLine, 1)), 24000.0f);
}

TEST(ManagementFeeEngineRun, PassThroughAsksForAnotherPass) {
  // One tenant at 1,000 a month for 1990 and 1991, fee 4 % passed through
  // into expense 2; a normal computation.
  FeeProject p(1, 2);
  p.seriesFee(4.0f);
  p.feeParameters({2, 2, 1});
  TenantFile file = p.writeTenant(1, 1000.0f, 12.0f, false);
  SharedState& s = p.state();

  EXPECT_EQ(p.m.runProgram("LRCOMP"), "LRCOMP2");
  EXPECT_EQ(file.read(1).result(kManagementFeeResultCode, 1), 480.0f);
  EXPECT_EQ(file.read(1).result(kManagementFeeResultCode, 2), 480.0f);
  EXPECT_EQ(s.continuation_code(), mode::REPEAT_COMPUTATION);
  EXPECT_EQ(s.computation_pass(), 1);
  EXPECT_NEAR(p.inputOf(expenseItem(2), 3), 480.0, 1e-3);
  EXPECT_NEAR(p.stored(store_map::kAnnualManagementFee, 2), 480.0, 1e-3);
}

}  // namespace
}  // namespace lr
