// Hand-worked recoveries of each method: yearly amounts of a term, the identifiers they are posted under,
// global escalations, the continued amounts and the gross rent that a renewal takes, damaged blocks.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compute/lease_computation.h"
#include "compute/lease_terms.h"
#include "compute/recoveries.h"
#include "platform/dos_error.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "recovery_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

constexpr int kMarketRateItem = 108;
constexpr int kGrowthRateItem = 76;
constexpr int kExpenseItem = 26;
constexpr int kAreaMeasureItem = 1;
constexpr int kFirstCode = 4;

constexpr auto& blockOf = test::recoveryBlockOf;

// A tenant of 1,000 sq ft at $1,000 a month, by default from January 1990
// to December 1992, in a project of three analysis years from January 1990
// (computed to December 1993).
struct RecoveryFixture {
  test::TestMachine m;
  std::unique_ptr<ComputationPass> pass;
  TenantState tenant;
  std::unique_ptr<TenantComputation> tc;
  TenantRecord record;
  std::function<void(TenantComputation&)> prepare;

  RecoveryFixture() {
    SharedState& s = m.session.state;
    s.start_year() = 90;
    s.start_month() = 1;
    s.analysis_years() = 3;
    s.min_rent_unit() = 2;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    lease(90, 1, 92, 12);
  }
  SharedState& state() { return m.session.state; }
  ResidentStore& store() { return m.session.store; }

  void lease(int beginYear, int beginMonth, int endYear, int endMonth, float area = 1000.0f) {
    record.setLeaseBegin({beginYear, beginMonth});
    record.setLeaseEnd({endYear, endMonth});
    record.setLeaseSingle(lease_single::kSquareFootage, area);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, 12.0f * 1000.0f / area);
  }

  void series(int item, std::initializer_list<float> values) {
    const StoreArray<float> slots = store_map::kNoiItemSeries.record(item);
    int y = 0;
    float last = 0.0f;
    for (const float v : values) store().put(slots[y++], last = v);
    for (; y < kAnalysisYearCount; ++y) store().put(slots[y], last);
  }
  void marketRate(int k, std::initializer_list<float> values) {
    series(kMarketRateItem + k - 1, values);
    state().market_rate_count() = static_cast<std::int16_t>(std::max<int>(state().market_rate_count(), k));
  }
  // A price index rising 10 % a year from 100.
  void risingIndex(int k) {
    const StoreArray<float> slots = store_map::kNoiItemSeries.record(kMarketRateItem + k - 1);
    float v = 100.0f;
    for (int y = 0; y < kAnalysisYearCount; ++y, v *= 1.1f) store().put(slots[y], v);
    state().market_rate_count() = static_cast<std::int16_t>(std::max<int>(state().market_rate_count(), k));
  }
  void growthRate(int k, std::initializer_list<float> values) {
    series(kGrowthRateItem + k - 1, values);
    state().growth_rate_count() = static_cast<std::int16_t>(std::max<int>(state().growth_rate_count(), k));
  }
  void expense(int k, std::initializer_list<float> values) {
    series(kExpenseItem + k - 1, values);
    state().expense_count() = static_cast<std::int16_t>(std::max<int>(state().expense_count(), k));
  }
  void areaMeasure(int k, float value) {
    series(kAreaMeasureItem + k - 1, {value});
    state().area_measure_count() = static_cast<std::int16_t>(std::max<int>(state().area_measure_count(), k));
  }
  void global(int g, const RecoveryBlock& block) {
    putGlobalRecoveryBlock(store(), g, block);
    state().global_recovery_count() = static_cast<std::int16_t>(std::max<int>(state().global_recovery_count(), g));
  }
  void recovery(int k, const RecoveryBlock& block, RecoveryKind kind = RecoveryKind::BASE_LEASE) {
    record.setRecovery(kind, k, block);
    const int count = kind == RecoveryKind::BASE_LEASE ? lease_int::kBaseRecoveryCount : lease_int::kRenewalRecoveryCount;
    record.setLeaseInt(count, std::max<int>(record.leaseInt(count), k));
  }

  void newComputation() {
    pass = std::make_unique<ComputationPass>(m.session);
    pass->calendar = AnalysisCalendar::of(state());
    pass->fiscal_offset = pass->calendar.fiscalOffset();
    pass->horizon = computationHorizon(state().analysis_years(), pass->fiscal_offset);
    pass->series = SeriesReferenceTable::of(state());
    pass->profile = SalesProfile::fromStore(store());
    tenant.clear();
    tenant.tenant_number = 1;
    tc = std::make_unique<TenantComputation>(*pass, tenant);
    tc->resetForRecord();
    tc->record = record;
  }

  // The recoveries of the record's own term alone, its minimum rent being
  // the $1,000 a month of the term's months.
  void computeRecoveries(const RecoverySteps& steps = {}) {
    newComputation();
    LeaseRun run(*tc, leaseCarryOver(tenant));
    LeaseTerm term;
    term.id = tc->record_term;
    term.months = recordTermMonths(tc->record, run.settings);
    term.area = run.area;
    for (MonthIndex mo = term.months.first; mo <= term.months.last; ++mo) tc->term_minimum_rent(mo) = 1000.0f;
    if (prepare) prepare(*tc);
    computeTermRecoveries(run, term, steps);
  }

  // The whole lease: minimum rent, renewals and their recoveries.
  void computeWholeLease() {
    newComputation();
    computeLease(*tc);
  }

  float result(int code, int year) const { return tc->R(code, year); }
};

void expectYears(const RecoveryFixture& f, int code, const std::vector<double>& expected, const std::string& what) {
  for (std::size_t y = 0; y < expected.size(); ++y)
    EXPECT_NEAR(f.result(code, static_cast<int>(y) + 1), expected[y], 0.05) << what << ", year " << y + 1;
}

// ------------------------------------------------------------ each method, year by year

struct MethodCase {
  std::string name;
  RecoveryBlock block;
  std::function<void(RecoveryFixture&)> setup;
  std::vector<double> years;  // 1990 .. 1993
};

void expenseOf10000Rising2000(RecoveryFixture& f) {
  f.expense(1, {10000, 12000, 14000, 16000, 18000});
  f.areaMeasure(1, 10000);
}
void julyLease(RecoveryFixture& f) { f.lease(90, 7, 93, 6); }

TEST(Recoveries, EachMethodYearByYear) {
  const std::vector<MethodCase> cases{
      // CPI: index 100, 110, 121, 133.1; base rent 12,000 a year, base
      // index 100 of 1990. January adjustments: 1991 (110 - 100) x 12,000 /
      // 100 = 1,200, 1992 21 % = 2,520.
      {"CPI monthly", blockOf({1, 1, 0, 0, 100, 0, 0, 0, 0}), [](auto& f) { f.risingIndex(1); }, {0, 1200, 2520, 0}},
      // Percent per year 5 %: 1992's rise of 110 % over 1,200 is cut to 1.05 x 1,200.
      {"CPI cap percent per year", blockOf({1, 1, 0, 0, 100, 0, 5, 1, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 1200, 1260, 0}},
      // Cumulative 5 %: 1 year x 5 % and 2 years x 5 % of 12,000.
      {"CPI cap cumulative percent", blockOf({1, 1, 0, 0, 100, 0, 5, 2, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 600, 1200, 0}},
      // Compounded 5 %: 5 % and 10.25 % of 12,000.
      {"CPI cap compounded percent", blockOf({1, 1, 0, 0, 100, 0, 5, 3, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 600, 1230, 0}},
      {"CPI cap amount per year", blockOf({1, 1, 0, 0, 100, 0, 1000, 4, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 1000, 1000, 0}},
      // Cumulative amount 3,000: 1,200, then the rest 1,800.
      {"CPI cap cumulative amount", blockOf({1, 1, 0, 0, 100, 0, 3000, 5, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 1200, 1800, 0}},
      // Half the base rent: 50 % of 12,000.
      {"CPI half the rent", blockOf({1, 1, 0, 0, 50, 0, 0, 0, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 600, 1260, 0}},
      // A typed base rent of $6 a sq ft and the base index 110 itself.
      {"CPI typed base rent and index", blockOf({1, 1, 110, 6, 100, 0, 0, 0, 0}), [](auto& f) { f.risingIndex(1); },
       {0, 0, 600, 0}},
      // In arrears (accrual): each adjustment pays the twelve months before
      // it; the walk goes one month past the term (January 1993: 33.1 %).
      {"CPI in arrears", blockOf({1, 1, 0, 0, 100, 0, 0, 0, 100}), [](auto& f) { f.risingIndex(1); },
       {1200, 2520, 3972, 0}},
      // A July lease adjusts in July: the index grown within the year by
      // the monthly ratio, so the rises stay 10 % and 21 %.
      {"CPI lease anniversary", blockOf({1, 1, 0, 0, 100, 0, 0, 0, 0}),
       [](auto& f) {
         julyLease(f);
         f.risingIndex(1);
       },
       {0, 600, 1860, 1260}},
      // The same lease adjusted every January (tens digit).
      {"CPI calendar year", blockOf({1, 1, 0, 0, 100, 0, 0, 0, 10}),
       [](auto& f) {
         julyLease(f);
         f.risingIndex(1);
       },
       {0, 1200, 2520, 1986}},
      // Frozen in two blocks of 12 months from July 1990: January - June
      // 1991 keep July 1990's 0, January - June 1992 July 1991's 100.
      {"CPI freeze blocks", blockOf({1, 1, 0, 0, 100, 12.02f, 0, 0, 10}),
       [](auto& f) {
         julyLease(f);
         f.risingIndex(1);
       },
       {0, 600, 1860, 1986}},

      // Pro rata: 1,000 of 10,000 sq ft of expenses 10,000, 12,000, 14,000.
      {"pro rata no stop", blockOf({2, 1, 1, 4, 0, 0, 0, 0, 0}), expenseOf10000Rising2000, {1000, 1200, 1400, 0}},
      {"pro rata stop amount", blockOf({2, 1, 1, 0, 10000, 0, 0, 0, 0}), expenseOf10000Rising2000, {0, 200, 400, 0}},
      // A stop above the expense: the share is 0, never negative.
      {"pro rata stop above the expense", blockOf({2, 1, 1, 0, 13000, 0, 0, 0, 0}), expenseOf10000Rising2000,
       {0, 0, 100, 0}},
      {"pro rata stop per sq ft", blockOf({2, 1, 1, 1, 1.0f, 0, 0, 0, 0}), expenseOf10000Rising2000, {0, 200, 400, 0}},
      {"pro rata stop base year", blockOf({2, 1, 1, 3, 0, 0, 0, 0, 0}), expenseOf10000Rising2000, {0, 200, 400, 0}},
      // The stop from market rate 1 ($1.30) times the 10,000 sq ft.
      {"pro rata stop market rate", blockOf({2, 1, 1, 2, 1, 0, 0, 0, 0}),
       [](auto& f) {
         expenseOf10000Rising2000(f);
         f.marketRate(1, {1.3f});
       },
       {0, 0, 100, 0}},
      // 10 % as an absolute percentage.
      {"pro rata percentage", blockOf({2, 1, 10, 4, 0, 1, 0, 0, 0}), expenseOf10000Rising2000, {1000, 1200, 1400, 0}},
      // The alternate area of 2,000 sq ft.
      {"pro rata alternate area", blockOf({2, 1, 1, 4, 0, 2, 0, 0, 0}),
       [](auto& f) {
         expenseOf10000Rising2000(f);
         f.record.setLeaseSingle(lease_single::kAlternateArea, 2000.0f);
       },
       {2000, 2400, 2800, 0}},
      // Fiscal years ending in June: July - December take the next year.
      {"pro rata fiscal year", blockOf({2, 1, 1, 4, 0, 0, 0, 6, 0}), expenseOf10000Rising2000, {1100, 1300, 1500, 0}},
      // Cash (one year in arrears): month m pays the share of m - 12 (of
      // the next year's expense); the twelve months after the term, 133.33
      // each, are paid in December 1992.
      {"pro rata cash", blockOf({2, 1, 1, 4, 0, 0, 1, 0, 0}), expenseOf10000Rising2000, {0, 1200, 3000, 0}},
      // Cash, a term ending in June 1992: that June also pays the shares of
      // the term's last twelve months (6 x 116.67 + 6 x 133.33).
      {"pro rata cash to June", blockOf({2, 1, 1, 4, 0, 0, 1, 0, 0}),
       [](auto& f) {
         expenseOf10000Rising2000(f);
         f.lease(90, 1, 92, 6);
       },
       {0, 1200, 2200, 0}},
      // Standard passthrough: shares of the expense two years on; the first
      // twelve months pay share(m - 12) = 100, then 2 x 116.67 - 100 =
      // 133.33; 1992, the year of the term end, is settled at 150 + 16.67.
      {"pro rata standard passthrough", blockOf({2, 1, 1, 4, 0, 0, 2, 0, 0}), expenseOf10000Rising2000,
       {1200, 1600, 2000, 0}},
      // A damaged timing below 0 is the accrual basis.
      {"pro rata negative timing", blockOf({2, 1, 1, 4, 0, 0, -1, 0, 0}), expenseOf10000Rising2000,
       {1000, 1200, 1400, 0}},
      // At most $1.10 a sq ft a year: 91.67 a month.
      {"pro rata cap per sq ft", blockOf({2, 1, 1, 4, 0, 0, 0, 0, 1.1f}), expenseOf10000Rising2000,
       {1000, 1100, 1100, 0}},
      {"pro rata cap amount", blockOf({2, 1, 1, 4, 0, 0, 0, 0, 1150}), expenseOf10000Rising2000, {1000, 1150, 1150, 0}},
      // At most 10 % a year over the last amount, held for twelve months:
      // 83.33, then 91.67, then 100.83.
      {"pro rata cap percent", blockOf({2, 1, 1, 4, 0, 0, 0, 0, -10}), expenseOf10000Rising2000,
       {1000, 1100, 1210, 0}},

      // Amounts with growth from July 1990: $1,200 a year to December,
      // $1.50 a sq ft for 1991, then 10 % every January.
      {"amounts with growth", blockOf({3, 2, 1200, 1.5f, 0, 0, 0, 0, 10}), julyLease, {600, 1500, 1650, 907.5}},
      // Capped at $1.60 a sq ft a year (133.33 a month).
      {"amounts with growth capped", blockOf({3, 2, 1200, 1.5f, 0, 0, 0, 1.6f, 10}), julyLease,
       {600, 1500, 1600, 800}},
      // Growth by growth rate 1 (5 %, then 20 %): 1991 grows by 1990's rate.
      {"amounts with growth by a growth rate", blockOf({3, 1, 1200, 0, 0, 0, 0, 0, -1}),
       [](auto& f) { f.growthRate(1, {5, 20}); }, {1200, 1260, 1512, 0}},
      // Market rate 1 ($1.20, $1.80) valued in the year's first month.
      {"amounts with growth by reference", blockOf({3, 2, -1, -1, 0, 0, 0, 0, 0}),
       [](auto& f) { f.marketRate(1, {1.2f, 1.8f}); }, {1200, 1800, 1800, 0}},

      // Add market rate 1 ($10, $12, $14), stop the $10 of the term start,
      // floor $1.20: 100 a month in 1990, then 166.67 and 333.33.
      {"rates with floor and stop", blockOf({4, 0, 15300, -1, -1, 1.2f, 0, 0, 1}),
       [](auto& f) { f.marketRate(1, {10, 12, 14}); }, {1200, 2000, 4000, 0}},
      // A stop alone is the stop itself, here $3 on a factor of 500.
      {"rates stop alone", blockOf({4, 1, 50000, 3, 0, 0, 0, 0, 500}), nullptr, {1500, 1500, 1500, 0}},
      // Subtract, and the factor 2 on the tenant's area.
      {"rates subtract and factor", blockOf({4, 0, 12000, 6, 2400, 0, 0, 0, 2}), nullptr, {7200, 7200, 7200, 0}},

      // 10 % of the minimum rent; 10 % of expense 1 (24,000 a year).
      {"percent of rent", blockOf({6, 0, 10, 1, 0}), nullptr, {1200, 1200, 1200, 0}},
      {"percent of an expense", blockOf({6, 0, 10, 2, 1}), [](auto& f) { f.expense(1, {24000}); },
       {2400, 2400, 2400, 0}},
      // 5 % of the month's sales: 1,000 a month in 1990, 2,000 in 1991.
      {"percent of sales", blockOf({6, 0, 5, 0, 0}),
       [](auto& f) {
         f.prepare = [](TenantComputation& tc) {
           for (MonthIndex mo = 1; mo <= 24; ++mo) tc.term_sales(mo) = mo <= 12 ? 1000.0f : 2000.0f;
         };
       },
       {600, 1200, 0, 0}},

      // Calendar years 1990 $1,200, 1991 nothing, 1992 $2,400; a pair of
      // 1995 lies beyond the term.
      {"direct input calendar years", blockOf({7, 1200, 0, 2400, 9999, 0, 929190, 95, 0}), nullptr,
       {1200, 0, 2400, 0}},
      // Lease years of a lease ending in June: each pair from July.
      {"direct input lease years", blockOf({7, 1200, 2400, 0, 0, 0, 9290, 0, 1}), julyLease,
       {600, 1200, 1800, 1200}},
      // $500 from the third month, every six months, four times.
      {"direct input recurring", blockOf({7, 500, 3, 6, 4, 0, 0, 0, 2}), nullptr, {1000, 1000, 0, 0}},
      // $0.50 a sq ft (500) in months 1 and 13 (every 12 months, twice).
      {"direct input recurring per sq ft", blockOf({7, 0.5f, 1, 12, 2, 0, 0, 0, 2}), nullptr, {500, 500, 0, 0}},
  };
  for (const MethodCase& c : cases) {
    RecoveryFixture f;
    if (c.setup) c.setup(f);
    f.recovery(1, c.block);
    f.computeRecoveries();
    expectYears(f, kFirstCode, c.years, c.name);
    EXPECT_EQ(f.tc->R.descriptor(kFirstCode), 1.0f) << c.name;
  }
}

TEST(Recoveries, RatesInCombinationCeilingCutsTheAddOnTwelveHundredSquareFeet) {
  // Add $3 (300 a month on 1,200 sq ft) under a ceiling of $2 (200 a month).
  RecoveryFixture f;
  f.lease(90, 1, 92, 12, 1200.0f);
  f.recovery(1, blockOf({4, 0, 10400, 3, 0, 2, 0, 0, 1}));
  f.computeRecoveries();
  expectYears(f, kFirstCode, {2400, 2400, 2400, 0}, "ceiling");
}

TEST(Recoveries, CpiAdjustmentsBelowOneCentAreNotApplied) {
  // An index rising by 0.00001 on a base rent of $1 a year.
  RecoveryFixture f;
  f.marketRate(1, {100.0f, 100.00001f});
  f.recovery(1, blockOf({1, 1, 0, 1200, 100, 0, 0, 0, 0}));
  f.state().min_rent_unit() = 1;
  f.computeRecoveries();
  expectYears(f, kFirstCode, {0, 0, 0, 0}, "tiny");
}

TEST(Recoveries, CpiAnnualPaymentFallsInTheTwelfthMonth) {
  RecoveryFixture f;
  f.risingIndex(1);
  f.recovery(1, blockOf({1, 1, 0, 0, 100, 0, 0, 0, 1000}));
  f.newComputation();
  f.pass->writes_monthly_revenue = true;
  f.pass->window_end = 48;
  LeaseRun run(*f.tc, leaseCarryOver(f.tenant));
  LeaseTerm term;
  term.months = recordTermMonths(f.tc->record, run.settings);
  term.area = run.area;
  for (MonthIndex mo = 1; mo <= 36; ++mo) f.tc->term_minimum_rent(mo) = 1000.0f;
  computeTermRecoveries(run, term);
  // The adjustment of January 1991 (1,200) is paid in December 1991, that
  // of January 1992 (2,520) in December 1992.
  std::string expected = "  1, 4, 1,  1,  1, 36";
  for (MonthIndex mo = 1; mo <= 36; ++mo) expected += mo == 24 ? ", 1200" : mo == 36 ? ", 2520" : ", 0";
  EXPECT_EQ(f.tc->monthlyRevenueLines(), expected + "\r\n");
}

TEST(Recoveries, CpiInLieuOfOverageClearsOrCancelsYearByYear) {
  // Adjustments 1991 1,200 and 1992 2,520 against overage of 1,800 in 1991
  // and 1,200 in 1992: 1991's adjustments are cleared, 1992's overage is
  // cancelled (posted negated as percentage rent).
  RecoveryFixture f;
  f.risingIndex(1);
  f.record.setLeaseInt(lease_int::kTenantType, static_cast<int>(TenantType::RETAIL));
  f.recovery(1, blockOf({1, 1, 0, 0, 100, 0, 0, 0, 1}));
  f.prepare = [](TenantComputation& tc) {
    for (MonthIndex mo = 13; mo <= 24; ++mo) tc.T(mo, sales_column::kOverage) = 150.0f;
    for (MonthIndex mo = 25; mo <= 36; ++mo) tc.T(mo, sales_column::kOverage) = 100.0f;
    tc.overage_year_totals[1] = 1800.0f;
    tc.overage_year_totals[2] = 1200.0f;
  };
  f.computeRecoveries();
  expectYears(f, kFirstCode, {0, 0, 2520, 0}, "adjustments");
  expectYears(f, codeNumber(RevenueCode::PERCENTAGE_RENT), {0, 0, -1200, 0}, "cancelled overage");
  EXPECT_EQ(f.tc->T(20, sales_column::kOverage), 0.0f);
  EXPECT_EQ(f.tc->T(30, sales_column::kOverage), -100.0f);
}

TEST(Recoveries, CpiOffsetOnlyForRetailLeases) {
  RecoveryFixture f;
  f.risingIndex(1);
  f.recovery(1, blockOf({1, 1, 0, 0, 100, 0, 0, 0, 1}));
  f.prepare = [](TenantComputation& tc) { tc.overage_year_totals[1] = 5000.0f; };
  f.computeRecoveries();
  expectYears(f, kFirstCode, {0, 1200, 2520, 0}, "office lease");
}

// ------------------------------------------------------------ identifiers and codes

TEST(Recoveries, IdentifiersByBlockAndCostCenter) {
  // Blocks 1 and 3 share cost center 4 (identifier 204, one code); block 2
  // is identified by its number.
  RecoveryFixture f;
  f.recovery(1, blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 0, 4}));
  f.recovery(2, blockOf({3, 1, 2400}));
  f.recovery(3, blockOf({3, 1, 3600, 0, 0, 0, 0, 0, 0, 4}));
  f.computeRecoveries();
  EXPECT_EQ(f.tc->R.descriptor(4), 204.0f);
  EXPECT_EQ(f.tc->R.descriptor(5), 2.0f);
  EXPECT_EQ(f.tc->R.descriptor(6), 0.0f);
  expectYears(f, 4, {4800, 4800, 4800, 0}, "cost center 4");
  expectYears(f, 5, {2400, 2400, 2400, 0}, "block 2");
}

TEST(Recoveries, GlobalEscalationPostsEachComponent) {
  // Global 1 $1,200 a year, global 2 a stop of $2,400 with cost center 3,
  // global 3 the group (1, 2), global 4 the group (3, 1): the tenant's
  // block names global 4, whose components are 1, 2 and 1 again.
  RecoveryFixture f;
  f.global(1, blockOf({3, 1, 1200}));
  f.global(2, blockOf({4, 1, 50000, 2400, 0, 0, 0, 0, 1, 3}));
  f.global(3, blockOf({5, 2, 1, 2}));
  f.global(4, blockOf({5, 2, 3, 1}));
  f.recovery(1, blockOf({5, 1, 4}));
  f.computeRecoveries();
  EXPECT_EQ(f.tc->R.descriptor(4), 101.0f);
  EXPECT_EQ(f.tc->R.descriptor(5), 203.0f);
  EXPECT_EQ(f.tc->R.descriptor(6), 0.0f);
  expectYears(f, 4, {2400, 2400, 2400, 0}, "global 1 twice");
  expectYears(f, 5, {2400, 2400, 2400, 0}, "global 2");
}

TEST(Recoveries, GlobalComponentsExpandOneLevelAndStopAtFifteen) {
  RecoveryFixture f;
  for (int g = 1; g <= 20; ++g) f.global(g, blockOf({3, 1, 1200}));
  f.global(21, blockOf({5, 3, 1, 2, 3}));
  f.global(22, blockOf({5, 2, 21, 4}));
  // A group of a group of a group: the innermost group is left out.
  f.global(23, blockOf({5, 2, 22, 5}));
  // Seven members: four groups of three and three plain ones, 15 at most.
  f.global(24, blockOf({5, 7, 21, 21, 21, 21, 6, 7, 8}));
  f.global(25, blockOf({5, 1, 25}));  // itself: its own groups are left out
  EXPECT_EQ(globalRecoveryComponents(f.store(), 7, 25), (std::vector<int>{7}));
  EXPECT_EQ(globalRecoveryComponents(f.store(), 22, 25), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(globalRecoveryComponents(f.store(), 23, 25), (std::vector<int>{4, 5}));
  EXPECT_EQ(globalRecoveryComponents(f.store(), 24, 25),
            (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 6, 7, 8}));
  EXPECT_EQ(globalRecoveryComponents(f.store(), 25, 25), (std::vector<int>{}));
}

TEST(Recoveries, ComputedRecoveryStepsSeeEachRecoveryBeforeItsPosting) {
  RecoveryFixture f;
  f.global(1, blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 0, 2}));
  f.recovery(1, blockOf({3, 1, 2400}));
  f.recovery(2, blockOf({5, 1, 1}));
  std::vector<std::string> seen;
  RecoverySteps steps;
  steps.free_months = [&](const ComputedRecovery& r) {
    seen.push_back(std::to_string(r.number) + "/" + std::to_string(r.identifier) + "/" +
                   std::to_string(r.global_recovery) + "/" + std::to_string(r.cost_center) + ": " +
                   std::to_string(static_cast<int>((*r.amounts)(1))));
    f.tc->A.clear();  // a step may post items of its own
  };
  steps.recaptures = [&](const ComputedRecovery& r) { seen.push_back("recapture " + std::to_string(r.number)); };
  f.computeRecoveries(steps);
  EXPECT_EQ(seen, (std::vector<std::string>{"1/1/0/0: 200", "recapture 1", "2/202/1/2: 100", "recapture 2"}));
  expectYears(f, 4, {2400, 2400, 2400, 0}, "block 1 still posted whole");
  expectYears(f, 5, {1200, 1200, 1200, 0}, "global 1 still posted whole");
}

// ------------------------------------------------------------ damaged blocks

TEST(Recoveries, DamagedBlocksAreTheRecordsError) {
  const std::vector<std::pair<std::string, RecoveryBlock>> damaged{
      {"method 0", blockOf({0, 1, 1200})},
      {"method 8", blockOf({8, 1, 1200})},
      {"six years of amounts", blockOf({3, 6, 1200})},
      {"a fraction of a year", blockOf({3, 1.5f, 1200})},
      {"no global named", blockOf({5, 1, 0})},
      {"a global beyond the project's", blockOf({5, 1, 3})},
      {"a global beyond thirty", blockOf({5, 1, 31})},
      {"cost center 21", blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 0, 21})},
      {"cost center -1", blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 0, -1})},
  };
  for (const auto& [name, block] : damaged) {
    RecoveryFixture f;
    f.global(1, blockOf({3, 1, 1200}));
    f.global(2, blockOf({5, 8, 1}));  // a group of eight members
    f.recovery(1, block);
    try {
      f.computeRecoveries();
      ADD_FAILURE() << name << " was computed";
    } catch (const DosError& error) {
      EXPECT_EQ(error.number(), 9) << name;
      EXPECT_EQ(f.tc->place.recovery, 1) << name;
    }
  }
  RecoveryFixture group;
  group.global(1, blockOf({3, 1, 1200}));
  group.global(2, blockOf({5, 8, 1}));
  group.recovery(1, blockOf({5, 1, 2}));
  EXPECT_THROW(group.computeRecoveries(), DosError);
}

// ------------------------------------------------------------ through the computation

std::string months(const std::string& entry, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += entry;
  return text;
}

TEST(Recoveries, MonthlyRevenueComputationWritesEveryMethodsLinesAndResults) {
  // Tenant 1 of project TEST, January 1990 to December 1992, with one
  // recovery of each method, through the engine as a cash-flow file
  // computation of the three analysis years.
  RecoveryFixture f;
  f.risingIndex(1);
  f.expense(1, {10000, 12000, 14000});
  f.expense(2, {24000});
  f.areaMeasure(1, 10000);
  f.global(1, blockOf({6, 0, 10, 1, 0}));
  f.recovery(1, blockOf({1, 1, 0, 0, 100, 0, 0, 0, 0}));
  f.recovery(2, blockOf({2, 1, 1, 4, 0, 0, 0, 0, 0}));
  f.recovery(3, blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 10}));
  f.recovery(4, blockOf({4, 1, 50000, 3, 0, 0, 0, 0, 500}));
  f.recovery(5, blockOf({5, 1, 1}));
  f.recovery(6, blockOf({6, 0, 10, 2, 2}));
  f.recovery(7, blockOf({7, 1200, 0, 2400, 0, 0, 929190, 0, 0}));

  SharedState& s = f.state();
  s.project_designator = "TEST";
  s.tenant_count() = 1;
  s.tenant_order[1] = 1;
  s.pending_mode() = mode::MONTHLY_COMPUTE;
  s.caller_code() = mode::NO_CALLER;
  s.recompute_flag() = 1;
  f.m.drives.replaceText("C:TESTFLX.TBL", formatTemplate("### ### ##", 36, 90, 1) + "\r\n1  0\r\n");
  f.record.setTenantNumber(1);
  f.record.markChanged();
  TenantFile file = TenantFile::ofProject(f.m.session);
  file.write(1, f.record);
  EXPECT_EQ(f.m.runProgram("LRCOMP"), "LRCOMP2");
  const TenantRecord written = file.read(1);

  const std::vector<std::pair<int, std::vector<float>>> results{
      {4, {0, 1200, 2520}},     {5, {1000, 1200, 1400}}, {6, {1200, 1320, 1452}}, {7, {1500, 1500, 1500}},
      {8, {1200, 1200, 1200}},  {9, {2400, 2400, 2400}}, {10, {1200, 0, 2400}},
  };
  const std::vector<float> descriptors{1, 2, 3, 4, 101, 6, 7};
  for (std::size_t i = 0; i < results.size(); ++i) {
    const auto& [code, years] = results[i];
    for (std::size_t y = 0; y < years.size(); ++y)
      EXPECT_EQ(written.result(code, static_cast<int>(y) + 1), years[y]) << "code " << code << " year " << y + 1;
    EXPECT_EQ(written.resultDescriptor(code), descriptors[i]) << "code " << code;
  }

  const std::string inp = f.m.drives.readText(monthlyRevenueFileName(s));
  const std::string expected =
      "  1, 1, 0,  1,  1, 36" + months(", 1000", 36) + "\r\n" +
      "  1, 4, 1,  1,  1, 36" + months(", 0", 12) + months(", 100", 12) + months(", 210", 12) + "\r\n" +
      "  1, 5, 2,  2,  1, 36" + months(", 83", 12) + months(", 100", 12) + months(", 117", 12) + "\r\n" +
      "  1, 6, 3,  3,  1, 36" + months(", 100", 12) + months(", 110", 12) + months(", 121", 12) + "\r\n" +
      "  1, 7, 4,  4,  1, 36" + months(", 125", 36) + "\r\n" +
      "  1, 8, 6,101,  1, 36" + months(", 100", 36) + "\r\n" +
      "  1, 9, 6,  6,  1, 36" + months(", 200", 36) + "\r\n" +
      "  1,10, 7,  7,  1, 36" + months(", 100", 12) + months(", 0", 12) + months(", 200", 12) + "\r\n";
  EXPECT_EQ(inp, expected);
}

// ------------------------------------------------------------ across terms

TEST(Recoveries, RenewalContinuesTheAmountAndTheGrossRentTakesTheCostCenter) {
  // Base lease 1990-91 at $12 on 1,000 sq ft with $1,200 a year growing 5 %
  // (cost center 2, the renewal rent's cost center); one renewal of two
  // years whose recovery continues it (-99). Market rate $15, the previous
  // rent grown 20 % a year to $17.28, gross rent (12,000 + 105 x 12) /
  // 100,000 x 100 = $13.26: the tenant renews at $13.26.
  RecoveryFixture f;
  f.lease(90, 1, 91, 12);
  f.marketRate(1, {15});
  f.record.setRenewal(0, renewal_attribute::kTermLength, 2.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  f.record.setRenewal(4, renewal_attribute::kRentMethod, 20.0f);
  f.record.setRenewal(1, renewal_attribute::kMultiplier, 2.0f);
  f.record.setLeaseInt(lease_int::kRenewalTermCount, 1);
  f.recovery(1, blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 5, 2}));
  f.recovery(1, blockOf({3, 1, -99, 0, 0, 0, 0, 0, 5}), RecoveryKind::RENEWAL);
  f.computeWholeLease();

  EXPECT_EQ(f.tc->R.descriptor(4), 202.0f);
  EXPECT_EQ(f.tc->R.descriptor(5), -1.0f);
  expectYears(f, 4, {1200, 1260, 0, 0}, "base recovery");
  // December 1991's 105 grown once more: 110.25, then 115.7625.
  expectYears(f, 5, {0, 0, 1323, 1389.15}, "renewal recovery");
  expectYears(f, codeNumber(RevenueCode::MINIMUM_RENT), {12000, 12000, 13260, 13260}, "rent");
  EXPECT_EQ(f.tc->record.renewal(0, renewal_attribute::kWentToMarket), 0.0f);
}

TEST(Recoveries, FreeMonthsOfTheTermFreeItsRecoveries) {
  // Three free months freeing the recoveries of cost center 2 only: block 1
  // (cost center 2, 100 a month) gives up January - March 1990, block 2
  // (no cost center) keeps them.
  RecoveryFixture f;
  f.record.setLeaseSingle(lease_single::kFreeRentMonths, 3.0f);
  f.record.setLeaseSingle(lease_single::kFreeRentRecoveries, 2.0f);
  f.record.setLeaseSingle(lease_single::kFreeRentCostCenters, 2.0f);
  f.recovery(1, blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 0, 2}));
  f.recovery(2, blockOf({3, 1, 2400}));
  f.computeWholeLease();
  expectYears(f, 4, {1200, 1200, 1200, 0}, "cost center 2");
  expectYears(f, 5, {2400, 2400, 2400, 0}, "block 2");
  expectYears(f, codeNumber(RevenueCode::FREE_RECOVERIES), {-300, 0, 0, 0}, "free recoveries");
}

TEST(Recoveries, RetailSalesAndRecapturesFromARecovery) {
  // A retail lease 1990-91 at $12 on 1,000 sq ft, sales $300,000 a year
  // growing 10 %, 5 % over the natural breakpoint: overage 3,000 and 4,500.
  // Recovery 1 pays $2,400 a year under cost center 3, from which half of
  // what lies above $400 a year is recaptured (1,000 a year); recovery 2 is
  // 1 % of the sales.
  RecoveryFixture f;
  f.state().sales_volume_unit() = 1;
  f.lease(90, 1, 91, 12);
  f.record.setLeaseInt(lease_int::kTenantType, static_cast<int>(TenantType::RETAIL));
  f.record.setLeaseSingle(lease_single::kInitialSales, 300000.0f);
  f.record.setLeaseSingle(lease_single::kSalesGrowth, 10.0f);
  f.record.setLeaseSingle(lease_single::kBreakpointMethod, 1.0f);
  f.record.setLeaseSingle(lease_single::kOverageTierCount, 1.0f);
  f.record.setLeaseSingle(lease_single::overagePercent(1), 5.0f);
  const int recapture = lease_single::recapture(1);
  for (const auto& [offset, value] : std::vector<std::pair<int, float>>{{0, 1}, {1, 100}, {3, 50}, {4, 400}, {5, 3}})
    f.record.setLeaseSingle(recapture + offset, value);
  f.recovery(1, blockOf({3, 1, 2400, 0, 0, 0, 0, 0, 0, 3}));
  f.recovery(2, blockOf({6, 0, 1, 0, 0}));
  f.computeWholeLease();
  expectYears(f, codeNumber(RevenueCode::PERCENTAGE_RENT), {3000, 4500, 0}, "overage");
  expectYears(f, 4, {2400, 2400, 0}, "recovery 1");
  expectYears(f, 5, {3000, 3300, 0}, "1 % of the sales");
  expectYears(f, codeNumber(RevenueCode::RECAPTURES), {-1000, -1000, 0}, "recaptured");
}

TEST(Recoveries, CarryOverOfAnnualAmounts) {
  MonthlyAmounts amounts;
  amounts(11) = 300.0f;
  amounts(12) = 1300.0f;
  EXPECT_FLOAT_EQ(annualAmountAtTermEnd(blockOf({3, 1, 1200}), amounts, 1, 12), 15600.0f);
  EXPECT_FLOAT_EQ(annualAmountAtTermEnd(blockOf({2, 1, 1, 4, 0, 0, 1}), amounts, 1, 12), 14400.0f);
  EXPECT_FLOAT_EQ(annualAmountAtTermEnd(blockOf({2, 1, 1, 4, 0, 0, 0}), amounts, 1, 12), 15600.0f);
  amounts(12) = 0.0f;
  EXPECT_FLOAT_EQ(annualAmountAtTermEnd(blockOf({1, 1, 0, 0, 100, 0, 0, 0, 1000}), amounts, 1, 12), 300.0f);
}

}  // namespace
}  // namespace lr
