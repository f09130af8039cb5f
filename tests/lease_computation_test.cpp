// Hand-worked leases through the lease computation: yearly minimum rent, lines of the monthly revenue file,
// market rent and the renewal decisions written into the record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "shared/store_map.h"
#include "compute/lease_computation.h"
#include "compute/lease_terms.h"
#include "platform/dos_error.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "lease_fixture.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kMarketRateItem;
using test::LeaseFixture;
using test::repeated;


void expectYears(const LeaseFixture& f, const std::vector<double>& expected) {
  for (std::size_t y = 0; y < expected.size(); ++y)
    EXPECT_NEAR(f.minimumRent(static_cast<int>(y) + 1), expected[y], 0.05) << "year " << y + 1;
}

// The yearly minimum rent written into the record: whole dollars.
void expectWrittenYears(const LeaseFixture& f, const std::vector<float>& expected) {
  for (std::size_t y = 0; y < expected.size(); ++y)
    EXPECT_EQ(f.writtenMinimumRent(static_cast<int>(y) + 1), expected[y]) << "year " << y + 1;
}

// ------------------------------------------------------------ base terms

TEST(LeaseComputationBaseTerm, InitialRentWithTwoStepsByMonthsAndByDate) {
  // 1,000 sq ft from January 1990 to December 1994 at $12; after 24 months
  // (January 1992) $15, from July 1993 (93.07) $18.
  LeaseFixture f(90, 1, 5);
  f.lease(90, 1, 94, 12, 1000.0f, 12.0f);
  f.record.setLeaseSingle(lease_single::kRentStepCount, 2.0f);
  f.record.setLeaseSingle(lease_single::stepTime(1), 24.0f);
  f.record.setLeaseSingle(lease_single::stepRent(1), 15.0f);
  f.record.setLeaseSingle(lease_single::stepTime(2), 93.07f);
  f.record.setLeaseSingle(lease_single::stepRent(2), 18.0f);
  f.runEngine(60);

  // 1,000 a month for 1990-91, 1,250 to June 1993, then 1,500.
  expectWrittenYears(f, {12000, 12000, 15000, 16500, 18000, 0});
  EXPECT_EQ(f.written.resultDescriptor(codeNumber(RevenueCode::MINIMUM_RENT)), 1.0f);
  EXPECT_FALSE(f.written.changedSinceComputation());
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  1, 60" + repeated(", 1000", 24) + repeated(", 1250", 18) + repeated(", 1500", 18) +
                       "\r\n");
  // No market rate of the space: every month 0, from the start month to
  // the last analysis month.
  EXPECT_EQ(f.mkt, "  1" + repeated(", 0", 60) + "\r\n");
}

TEST(LeaseComputationBaseTerm, RentsPerLeaseYearStartWithTheYearInForceAtTheAnalysisStart) {
  // July 1985 to June 1994, $ amounts per year on 1,000 sq ft; the analysis
  // from January 1990. The rows end in June 1990 .. June 1994, the first
  // being the lease year July 1989 - June 1990 in force at the start:
  // $10,000, $11,000, $12,000, $13,000, $14,000.
  LeaseFixture f(90, 1, 5);
  f.state().min_rent_unit() = 1;
  f.lease(85, 7, 94, 6, 1000.0f, 5.0f);
  f.record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  for (int k = 1; k <= 5; ++k)
    f.record.setLeaseSingle(lease_single::rentOfLeaseYear(k), 9000.0f + 1000.0f * static_cast<float>(k));
  f.runEngine(60);

  // A month's rent is the year's amount / 12: 833.33 for January - June
  // 1990, 916.67 from July 1990, 1,000 from July 1991, 1,083.33 from July
  // 1992, 1,166.67 from July 1993 to June 1994. 1990: 5,000 + 5,500; 1991:
  // 5,500 + 6,000; 1992: 6,000 + 6,500; 1993: 6,500 + 7,000; 1994: 7,000.
  expectWrittenYears(f, {10500, 11500, 12500, 13500, 7000, 0});
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  1, 54" + repeated(", 833", 6) + repeated(", 917", 12) + repeated(", 1000", 12) +
                       repeated(", 1083", 12) + repeated(", 1167", 12) + "\r\n");
}

TEST(LeaseComputationBaseTerm, RentsPerLeaseYearThenGrowthAtTheLeasesOwnAnniversaries) {
  // July 1988 to June 1994, 1,200 sq ft, analysis from January 1990. Rows
  // ending June 1990 $10 and June 1991 $11, then 4 % at each anniversary:
  // $11.44 from July 1991, $11.8976 from July 1992, $12.373504 from July
  // 1993.
  LeaseFixture f(90, 1, 5);
  f.lease(88, 7, 94, 6, 1200.0f, 2.0f);
  f.record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  f.record.setLeaseSingle(lease_single::rentOfLeaseYear(1), 10.0f);
  f.record.setLeaseSingle(lease_single::rentOfLeaseYear(2), 11.0f);
  f.record.setLeaseSingle(lease_single::kRentGrowth, 4.0f);
  f.runEngine(60);

  // A month's rent is rate x 100: 1,000 to June 1990; 1,100 from July 1990;
  // 1,144 from July 1991; 1,189.76 from July 1992; 1,237.3504 from July
  // 1993. 1990: 6,000 + 6,600; 1991: 6,600 + 6,864 = 13,464; 1992: 6,864 +
  // 7,138.56 = 14,002.56; 1993: 7,138.56 + 7,424.1024 = 14,562.6624; 1994:
  // 7,424.1024.
  expectWrittenYears(f, {12600, 13464, 14003, 14563, 7424, 0});
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  1, 54" + repeated(", 1000", 6) + repeated(", 1100", 12) + repeated(", 1144", 12) +
                       repeated(", 1190", 12) + repeated(", 1237", 12) + "\r\n");
}

TEST(LeaseComputationBaseTerm, TheRentOfTheYearInForceTookEffectWhenThatYearBegan) {
  // July 1985 to June 1990 with one row, the year ending June 1990 at $20
  // on 1,000 sq ft: 1,666.67 a month for January - June 1990. The renewals
  // grow that rent from July 1989 (month -5), not from the lease begin.
  LeaseFixture f(90, 1, 5);
  f.lease(85, 7, 90, 6, 1000.0f, 1.0f);
  f.record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  f.record.setLeaseSingle(lease_single::rentOfLeaseYear(1), 20.0f);
  f.compute();
  expectYears(f, {10000, 0});
  const LeaseCarryOver& carry = leaseCarryOver(f.tenant);
  EXPECT_FLOAT_EQ(carry.previous_rate, 20.0f);
  EXPECT_EQ(carry.previous_change, -5);
}

TEST(LeaseComputationBaseTerm, LeaseYearGrowthByAReferencedProfile) {
  // January 1990 to December 1992, one lease year at $12, then profile 1
  // (3 % in every year) at each December.
  LeaseFixture f(90, 1, 3);
  f.growthRate(1, 3.0f);
  f.lease(90, 1, 92, 12, 1200.0f, 1.0f);
  f.record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  f.record.setLeaseSingle(lease_single::rentOfLeaseYear(1), 12.0f);
  f.record.setLeaseSingle(lease_single::kRentGrowth, -1.0f);
  f.compute();
  expectYears(f, {14400, 14400 * 1.03, 14400 * 1.03 * 1.03});
}

TEST(LeaseComputationBaseTerm, MonthlyCompoundingOfMarketRates) {
  // Market rate 1: $10 in 1990, $12.10 in 1991, $14.641 in 1992 (21 % a
  // year). The lease begins in April 1990 at the market rate, steps to the
  // market rate again after 12 months (April 1991). April's fraction is
  // 3/12, so the rates are 10 x 1.21^0.25 and 12.1 x 1.21^0.25.
  LeaseFixture f(90, 1, 3);
  f.state().market_rent_compounding() = 1;
  f.marketRate(1, 10.0f);
  f.setSeriesYear(kMarketRateItem, 2, 12.1f);
  f.setSeriesYear(kMarketRateItem, 3, 14.641f);
  f.lease(90, 4, 92, 3, 1200.0f, -1.0f);
  f.record.setLeaseSingle(lease_single::kRentStepCount, 1.0f);
  f.record.setLeaseSingle(lease_single::stepTime(1), 12.0f);
  f.record.setLeaseSingle(lease_single::stepRent(1), -1.0f);
  f.runEngine(36);

  // A month's rent is rate x 1,200 / 12: 1,000 x 1.1 = 1,048.8088 for April
  // 1990 to March 1991 and 1,210 x 1.1 = 1,269.0587 from April 1991
  // (1.21^0.25 = 1.1^0.5 = 1.0488088). 1990: 9 x 1,048.8088 = 9,439.28;
  // 1991: 3 x 1,048.8088 + 9 x 1,269.0587 = 14,567.95; 1992: 3,807.18.
  expectWrittenYears(f, {9439, 14568, 3807});
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  4, 27" + repeated(", 1049", 12) + repeated(", 1269", 12) + "\r\n");
}

TEST(LeaseComputationBaseTerm, WithoutCompoundingTheYearsValueHolds) {
  LeaseFixture f(90, 1, 2);
  f.marketRate(1, 10.0f);
  f.setSeriesYear(kMarketRateItem, 2, 12.1f);
  f.lease(90, 4, 91, 3, 1200.0f, -1.0f);
  f.compute();
  expectYears(f, {9 * 1000.0, 3 * 1000.0});
}

TEST(LeaseComputationBaseTerm, FiscalYearProjectPostsByFiscalYears) {
  // Fiscal years from July 1990, two analysis years (horizon: month 42).
  // Rent unit 1: $24,000 a year on 2,000 sq ft is $12 a square foot, 2,000
  // a month from July 1990 to December 1992.
  LeaseFixture f(90, 7, 2);
  f.state().fiscal_year_flag() = 1;
  f.state().min_rent_unit() = 1;
  f.lease(90, 1, 92, 12, 2000.0f, 24000.0f);
  f.runEngine(30);
  // The results run to the horizon; the line stops at the window's last
  // month 30 (June 1992); the market-rent line covers months 7 to 24.
  expectWrittenYears(f, {24000, 24000, 12000, 0});
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  7, 30" + repeated(", 2000", 24) + "\r\n");
  EXPECT_EQ(f.mkt, "  1" + repeated(", 0", 18) + "\r\n");
}

TEST(LeaseComputationBaseTerm, RentUnitPerSquareFootPerMonth) {
  LeaseFixture f(90, 1, 1);
  f.state().min_rent_unit() = 3;
  f.lease(90, 1, 90, 12, 1000.0f, 1.5f);
  f.compute();
  expectYears(f, {18000});
}

TEST(LeaseComputationBaseTerm, NoAreaWithRentPerYearIsTheTenantsDivisionByZero) {
  LeaseFixture f(90, 1, 2);
  f.state().min_rent_unit() = 1;
  f.lease(90, 1, 91, 12, 0.0f, 24000.0f);
  try {
    f.compute();
    FAIL() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), kDivisionByZeroError);
  }
}

TEST(LeaseComputationBaseTerm, RecordsOutsideTheHorizonProduceNothing) {
  LeaseFixture begunAfter(90, 1, 2);  // horizon: month 36
  begunAfter.lease(93, 1, 95, 12, 1000.0f, 12.0f);
  begunAfter.compute();
  expectYears(begunAfter, {0, 0, 0, 0});

  LeaseFixture endedBefore(90, 1, 2);
  endedBefore.lease(85, 1, 89, 12, 1000.0f, 12.0f);
  endedBefore.record.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  endedBefore.compute();
  expectYears(endedBefore, {0, 0, 0});
}

// ------------------------------------------------------------ renewals

// January 1990 to December 1991, 1,000 sq ft at $20; one renewal of three
// years with two vacant months, priced by the lowest rule against market
// rate 1; renewal rent growth 5 %; downtime only for a market renewal.
LeaseFixture renewalProject() {
  LeaseFixture f(90, 1, 5);  // horizon: month 72
  f.state().downtime_conditional() = 1;
  f.lease(90, 1, 91, 12, 1000.0f, 20.0f);
  f.record.setRenewal(0, renewal_attribute::kTermLength, 3.0f);
  f.record.setRenewal(0, renewal_attribute::kVacantMonths, 2.0f);
  f.record.setRenewal(0, renewal_attribute::kRentMethod, 4.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  f.record.setRenewal(4, renewal_attribute::kRentMethod, 5.0f);
  return f;
}

TEST(LeaseComputationRenewals, RenewalWithDowntimeGoesToTheMarket) {
  // Market start March 1992 (month 27), series year 3: M = $19. Previous
  // rent $20 grown for series years 1 and 2: $22.05. Gross rent: 12 x 1,666.67
  // / (100 x 1,000) x 100 = $20. The lowest is the market: $19 from month
  // 27 to 62 (February 1995), 1,583.33 a month.
  LeaseFixture f = renewalProject();
  f.marketRate(1, 18.0f, 0.0f);
  f.setSeriesYear(kMarketRateItem, 3, 19.0f);
  f.setSeriesYear(kMarketRateItem, 4, 20.0f);
  f.setSeriesYear(kMarketRateItem, 5, 21.0f);
  f.setSeriesYear(kMarketRateItem, 6, 22.0f);
  f.runEngine(60);

  // 1992: 10 x 1,583.33 = 15,833.33; 1995: 2 x 1,583.33 = 3,166.67.
  expectWrittenYears(f, {20000, 20000, 15833, 19000, 19000, 3167, 0});
  EXPECT_EQ(f.written.renewal(0, renewal_attribute::kWentToMarket), 1.0f);
  EXPECT_EQ(f.written.renewal(0, renewal_attribute::kMultiplier), 1.0f);  // 0 became 1
  // The renewal's line is cut at the window's last month 60.
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  1, 24" + repeated(", 1667", 24) + "\r\n" +  //
                       "  1, 1, 1,  1, 27, 60" + repeated(", 1583", 34) + "\r\n");

  // The market rent of the space: market rate 1 x 1,000 / 12 (1,500 in
  // 1990-91, 1,583.33 in 1992, 1,666.67 in 1993, 1,750 in 1994), the two
  // vacant months negated.
  EXPECT_EQ(f.mkt, "  1" + repeated(", 1500", 24) + repeated(",-1583", 2) + repeated(", 1583", 10) +
                       repeated(", 1667", 12) + repeated(", 1750", 12) + "\r\n");
  // Beyond the analysis the renewal still carries the rate of 1995.
  f.compute();
  EXPECT_NEAR(f.tenant.market_rent(62), 22000.0 / 12.0, 0.01);
  EXPECT_EQ(f.tenant.market_rent(63), 0.0f);
}

TEST(LeaseComputationRenewals, TenantRenewsWithoutDowntimeAndTheAreaGrows) {
  // Market rate $25 is above the gross rent $20 and the grown previous rent
  // $22.05 is too: the tenant renews at 95 % of the gross rent, $19, right
  // after the lease (January 1992, no downtime), on 10 % more space: 19 x
  // 1,100 / 12 = 1,741.67 a month, 20,900 a year.
  LeaseFixture f = renewalProject();
  f.marketRate(1, 25.0f);
  f.record.setRenewal(2, renewal_attribute::kRentMethod, 95.0f);
  f.record.setRenewal(0, renewal_attribute::kSquareFootage, 10.0f);
  f.runEngine(60);

  expectWrittenYears(f, {20000, 20000, 20900, 20900, 20900, 0});
  EXPECT_EQ(f.written.renewal(0, renewal_attribute::kWentToMarket), 0.0f);
  EXPECT_EQ(f.written.squareFootage(), 1000.0f);  // the record keeps its area
  EXPECT_EQ(f.inp, "  1, 1, 0,  1,  1, 24" + repeated(", 1667", 24) + "\r\n" +  //
                       "  1, 1, 1,  1, 25, 60" + repeated(", 1742", 36) + "\r\n");
  // Market rent 25 x 1,000 / 12 = 2,083.33, then on 1,100 sq ft 2,291.67.
  EXPECT_EQ(f.mkt, "  1" + repeated(", 2083", 24) + repeated(", 2292", 36) + "\r\n");
}

TEST(LeaseComputationRenewals, LeaseEndedBeforeTheAnalysisRenewsFromItsOwnLastRate) {
  // Analysis from July 1990; the lease ran to March 1990 and stepped to $16
  // in January 1990. Renewal of five years without downtime: market $30,
  // previous rent $16 (no growth), gross rent $16: the tenant renews at $16
  // from April 1990; the analysis takes it from July.
  LeaseFixture f(90, 7, 5);
  f.lease(88, 1, 90, 3, 1000.0f, 15.0f);
  f.record.setLeaseSingle(lease_single::kRentStepCount, 1.0f);
  f.record.setLeaseSingle(lease_single::stepTime(1), 90.01f);
  f.record.setLeaseSingle(lease_single::stepRent(1), 16.0f);
  f.record.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  f.record.setRenewal(0, renewal_attribute::kRentMethod, 4.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  f.marketRate(1, 30.0f);
  f.compute(72);

  const double month = 16000.0 / 12.0;
  expectYears(f, {6 * month, 12 * month, 12 * month, 12 * month, 12 * month, 3 * month});
  EXPECT_EQ(f.tc->record.renewal(0, renewal_attribute::kWentToMarket), 0.0f);
}

TEST(LeaseComputationRenewals, EscalationStepsAndAnniversaryGrowth) {
  // One year at $10 (1,200 sq ft), then a two-year renewal at the market
  // rate $10 (rule 1). Steps in amounts: +$2 after 12 months. Or instead 5 %
  // growth at each anniversary (December).
  struct Case {
    const char* name;
    float stepMethod, stepValue, stepMonth, growth;
    double year3;
  };
  for (const Case& c : {Case{"amount step", 1.0f, 2.0f, 12.0f, 0.0f, 12 * 1200.0},
                        Case{"percent step", 2.0f, 15.0f, 12.0f, 0.0f, 12 * 1150.0},
                        Case{"anniversary growth", 0.0f, 0.0f, 0.0f, 5.0f, 12 * 1050.0}}) {
    SCOPED_TRACE(c.name);
    LeaseFixture f(90, 1, 3);
    f.marketRate(1, 10.0f);
    f.lease(90, 1, 90, 12, 1200.0f, 10.0f);
    f.record.setRenewal(0, renewal_attribute::kTermLength, 2.0f);
    f.record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
    f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
    f.record.setRenewal(0, renewal_attribute::kRentSteps, c.stepMethod);
    f.record.setRenewal(1, renewal_attribute::kRentSteps, c.stepValue);
    f.record.setRenewal(2, renewal_attribute::kRentSteps, c.stepMonth);
    f.record.setRenewal(6, renewal_attribute::kRentMethod, c.growth);
    f.compute();
    expectYears(f, {12000, 12000, c.year3});
  }
}

TEST(LeaseComputationRenewals, RuleThatExpectsAReferenceTakesNoMarketAmountFromAnAmount) {
  // Rule 1 with an amount in RB(1,1): the market amount is 0, and so is the rent.
  LeaseFixture f(90, 1, 2);
  f.lease(90, 1, 90, 12, 1000.0f, 12.0f);
  f.record.setRenewal(0, renewal_attribute::kTermLength, 1.0f);
  f.record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, 15.0f);
  f.compute();
  expectYears(f, {12000, 0});
  EXPECT_EQ(f.tc->record.renewal(0, renewal_attribute::kWentToMarket), 1.0f);
}

TEST(LeaseComputationRenewals, GrowingMarketAmountUnderRuleTwo) {
  // Rule 2 with the amount $20 growing by 10 % from 1990: the renewal starts
  // in January 1992 (series year 3), so 20 x 1.1 x 1.1 = $24.20; the
  // previous rent does not count under this rule and gross rent is $12.
  LeaseFixture f(90, 1, 3);
  f.lease(90, 1, 91, 12, 1000.0f, 12.0f);
  f.record.setRenewal(0, renewal_attribute::kTermLength, 1.0f);
  f.record.setRenewal(0, renewal_attribute::kRentMethod, 2.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, 20.0f);
  f.record.setRenewal(4, renewal_attribute::kRentMethod, 10.0f);
  f.record.setRenewal(5, renewal_attribute::kRentMethod, 90.0f);
  f.compute();
  expectYears(f, {12000, 12000, 24200});
}

TEST(LeaseComputationRenewals, RenewalsStopAtAZeroLengthAndAtTheHorizon) {
  // Three one-year renewals entered, the second has length 0: only the first
  // is computed. A horizon at month 36 ends renewals that would start later.
  LeaseFixture f(90, 1, 5);
  f.lease(90, 1, 90, 12, 1200.0f, 10.0f);
  for (int r = 0; r < 3; ++r) {
    f.record.setRenewal(r, renewal_attribute::kTermLength, r == 1 ? 0.0f : 1.0f);
  }
  f.record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  f.marketRate(1, 10.0f);
  f.compute();
  expectYears(f, {12000, 12000, 0});

  LeaseFixture g(90, 1, 2);  // horizon 36
  g.lease(90, 1, 90, 12, 1200.0f, 10.0f);
  for (int r = 0; r < 7; ++r) g.record.setRenewal(r, renewal_attribute::kTermLength, 1.0f);
  g.record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
  g.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  g.marketRate(1, 10.0f);
  g.compute();
  expectYears(g, {12000, 12000, 12000, 0});
  EXPECT_EQ(g.tc->record.renewal(1, renewal_attribute::kWentToMarket), 1.0f);  // renewal 2: months 25..36
  EXPECT_EQ(g.tc->record.renewal(2, renewal_attribute::kWentToMarket), 0.0f);  // renewal 3 would start after 36
}

// ------------------------------------------------------------ through the engine

TenantRecord flatLease(int beginYear, int endYear, float area, float rent) {
  TenantRecord record;
  record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
  record.setLeaseBegin({beginYear, 1});
  record.setLeaseEnd({endYear, 12});
  record.setLeaseSingle(lease_single::kSquareFootage, area);
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rent);
  record.markChanged();
  return record;
}

// A project TEST on records 1, 2, ...: tenant t (t = 1..tenants) is the base
// record t, the records after them option records.
void writeTenants(LeaseFixture& f, std::vector<TenantRecord> records, int tenants) {
  SharedState& s = f.state();
  s.project_designator = "TEST";
  s.tenant_count() = static_cast<std::int16_t>(tenants);
  for (int t = 1; t <= tenants; ++t) {
    s.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
    records[static_cast<std::size_t>(t - 1)].setTenantNumber(t);
  }
  TenantFile file = TenantFile::ofProject(f.m.session);
  for (std::size_t i = 0; i < records.size(); ++i) file.write(static_cast<int>(i + 1), records[i]);
}

// A monthly revenue file computation to the end of lastYear.
void askMonthlyRevenueFile(LeaseFixture& f, int lastYear) {
  SharedState& s = f.state();
  s.pending_mode() = mode::MONTHLY_COMPUTE;
  s.caller_code() = mode::MONTHLY_REVENUE_FILE;
  s.monthly_revenue_last_year() = static_cast<std::int16_t>(lastYear);
  s.recompute_flag() = 1;
}

TEST(LeaseComputationEngineRun, OptionChainAndRenewalThroughTheComputation) {
  // Monthly revenue file to 1991 (window: month 24); horizon month 36.
  // Tenant 1: base lease 1990 at $12 on 1,000 sq ft, option 1 (record 3)
  // 1991 at $15, then a one-year renewal at market rate 1 ($18) in 1992.
  // Tenant 2: 1990 and 1991 at $20 on 500 sq ft.
  LeaseFixture f(90, 1, 2);
  askMonthlyRevenueFile(f, 91);
  SharedState& s = f.state();
  f.marketRate(1, 18.0f);

  TenantRecord base = flatLease(90, 90, 1000.0f, 12.0f);
  base.setNextOption(3);
  const TenantRecord other = flatLease(90, 91, 500.0f, 20.0f);
  TenantRecord option = flatLease(91, 91, 1000.0f, 15.0f);
  option.setStatus(TenantRecordStatus::OPTION_RECORD);
  option.setOptionNumber(1);
  option.setPreviousRecord(1);
  option.setRenewal(0, renewal_attribute::kTermLength, 1.0f);
  option.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
  option.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  writeTenants(f, {base, other, option}, 2);

  EXPECT_EQ(f.m.runProgram("LRCOMP"), "LRCOMP2");

  TenantFile file = TenantFile::ofProject(f.m.session);
  const TenantRecord base1 = file.read(1);
  const TenantRecord option1 = file.read(3);
  const TenantRecord tenant2 = file.read(2);
  EXPECT_EQ(base1.result(1, 1), 12000.0f);
  EXPECT_EQ(base1.result(1, 2), 0.0f);  // no renewal behind a base record with an option
  EXPECT_EQ(option1.result(1, 2), 15000.0f);
  EXPECT_EQ(option1.result(1, 3), 18000.0f);
  EXPECT_EQ(option1.renewal(0, renewal_attribute::kWentToMarket), 1.0f);
  EXPECT_EQ(option1.renewal(0, renewal_attribute::kMultiplier), 1.0f);
  EXPECT_EQ(option1.squareFootage(), 1000.0f);
  EXPECT_EQ(tenant2.result(1, 1), 10000.0f);
  EXPECT_EQ(tenant2.result(1, 2), 10000.0f);
  EXPECT_FALSE(tenant2.changedSinceComputation());

  // The renewal starts after the window and has no line.
  EXPECT_EQ(f.m.drives.readText(monthlyRevenueFileName(s)),
            "  1, 1, 0,  1,  1, 12" + repeated(", 1000", 12) + "\r\n" +  //
                "  1, 1,10,  1, 13, 24" + repeated(", 1250", 12) + "\r\n" +  //
                "  2, 1, 0,  1,  1, 24" + repeated(", 833", 24) + "\r\n");
  // Market rate 1 stands for the space's market rate from the option on.
  EXPECT_EQ(f.m.drives.readText(marketRentFileName(s)), "  1" + repeated(", 0", 12) + repeated(", 1500", 12) +
                                                              "\r\n" + "  2" + repeated(", 0", 24) + "\r\n");

  const StoreArray<float> minimumRentLine = store_map::kCashFlowLineSeries.record(4);
  EXPECT_EQ(f.m.session.store.get(store_map::element(minimumRentLine, 1)), 22000.0f);
  EXPECT_EQ(f.m.session.store.get(store_map::element(minimumRentLine, 2)), 25000.0f);
  EXPECT_EQ(f.m.session.store.get(store_map::element(minimumRentLine, 3)), 18000.0f);
  EXPECT_EQ(s.continuation_code(), mode::NO_CONTINUATION);
}

// Option k of a chain for one calendar year at `rent` on 1,000 sq ft,
// linked back to record `previous` and on to `next`.
TenantRecord optionYear(int year, float rent, int k, int previous, int next) {
  TenantRecord record = flatLease(year, year, 1000.0f, rent);
  record.setStatus(TenantRecordStatus::OPTION_RECORD);
  record.setOptionNumber(k);
  record.setPreviousRecord(previous);
  record.setNextOption(next);
  return record;
}

TEST(LeaseComputationEngineRun, DamagedRecordInTheMiddleOfTheFileFailsAloneAndIsListed) {
  // Three tenants on 1,000 sq ft for 1990 and 1991 at $12, $6 and $24; the
  // second record's end month is 13. A monthly revenue file to 1991.
  LeaseFixture f(90, 1, 2);
  askMonthlyRevenueFile(f, 91);
  SharedState& s = f.state();
  TenantRecord damaged = flatLease(90, 91, 1000.0f, 6.0f);
  damaged.setLeaseInt(lease_int::kEndMonth, 13);
  damaged.setResult(1, 1, 4321.0f);
  writeTenants(f, {flatLease(90, 91, 1000.0f, 12.0f), damaged, flatLease(90, 91, 1000.0f, 24.0f)}, 3);
  f.m.type("{ENTER}");  // after the list of failed tenants

  EXPECT_EQ(f.m.runProgram("LRCOMP"), "LRCOMP2");
  EXPECT_EQ(f.m.row(8), "Tenant #  2 has raised error   9 at line  3000");
  EXPECT_EQ(f.m.row(9), "The error appears to be in the base lease");
  EXPECT_EQ(f.m.row(10), "Tenants not computed because of an error:");
  EXPECT_EQ(f.m.row(11), "   2");

  TenantFile file = TenantFile::ofProject(f.m.session);
  const TenantRecord left = file.read(2);
  EXPECT_EQ(left.result(1, 1), 4321.0f);
  EXPECT_TRUE(left.changedSinceComputation());
  EXPECT_EQ(file.read(1).result(1, 2), 12000.0f);
  EXPECT_EQ(file.read(3).result(1, 2), 24000.0f);
  EXPECT_EQ(f.m.drives.readText(monthlyRevenueFileName(s)),
            "  1, 1, 0,  1,  1, 24" + repeated(", 1000", 24) + "\r\n" +  //
                "  3, 1, 0,  1,  1, 24" + repeated(", 2000", 24) + "\r\n");
  EXPECT_EQ(f.m.drives.readText(marketRentFileName(s)),
            "  1" + repeated(", 0", 24) + "\r\n" + "  3" + repeated(", 0", 24) + "\r\n");
  // The project totals hold the two tenants computed.
  const StoreArray<float> minimumRentLine = store_map::kCashFlowLineSeries.record(4);
  EXPECT_EQ(f.m.session.store.get(store_map::element(minimumRentLine, 1)), 36000.0f);
}

TEST(LeaseComputationEngineRun, AnOptionWithoutAMarketRateLeavesItsMonthsAtZero) {
  // 1,000 sq ft: the base lease (1990) has the constant market rate $12,
  // option 1 (1991) none, option 2 (1992) $24. Only the months between two
  // terms are vacant; option 1's months are not.
  LeaseFixture f(90, 1, 3);
  askMonthlyRevenueFile(f, 92);
  SharedState& s = f.state();
  TenantRecord base = flatLease(90, 90, 1000.0f, 10.0f);
  base.setNextOption(2);
  base.setLeaseSingle(lease_single::kMarketRate, 12.0f);
  const TenantRecord option1 = optionYear(91, 10.0f, 1, 1, 3);
  TenantRecord option2 = optionYear(92, 10.0f, 2, 2, 0);
  option2.setLeaseSingle(lease_single::kMarketRate, 24.0f);
  writeTenants(f, {base, option1, option2}, 1);

  EXPECT_EQ(f.m.runProgram("LRCOMP"), "LRCOMP2");
  EXPECT_EQ(f.m.drives.readText(marketRentFileName(s)),
            "  1" + repeated(", 1000", 12) + repeated(", 0", 12) + repeated(", 2000", 12) + "\r\n");
}

}  // namespace
}  // namespace lr
