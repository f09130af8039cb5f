// Rent units, compounding, step months, rate schedules and the renewal rent rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "compute/lease_terms.h"
#include "platform/dos_error.h"

namespace lr {
namespace {

int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}

TEST(LeaseTermsUnits, EnteredRentsAsRates) {
  struct Case {
    int unit;
    float amount, area, rate;
  };
  for (const Case& c : {Case{1, 12000.0f, 1000.0f, 12.0f}, Case{2, 12.0f, 1000.0f, 12.0f},
                        Case{3, 1.0f, 1000.0f, 12.0f}, Case{2, 12.0f, 0.0f, 12.0f}}) {
    EXPECT_FLOAT_EQ(rentRateOfAmount(c.amount, c.unit, c.area), c.rate) << "unit " << c.unit;
  }
  EXPECT_FLOAT_EQ(rentRateOfMarketRate(1.5f, 3), 18.0f);
  EXPECT_FLOAT_EQ(rentRateOfMarketRate(1.5f, 1), 1.5f);
  EXPECT_FLOAT_EQ(monthlyRentOf(12.0f, 1500.0f), 1500.0f);
}

TEST(LeaseTermsUnits, RentPerYearOnNoAreaIsDivisionByZero) {
  EXPECT_EQ(errorOf([] { rentRateOfAmount(12000.0f, 1, 0.0f); }), kDivisionByZeroError);
  EXPECT_EQ(errorOf([] { rentRateOfAmount(0.0f, 1, 0.0f); }), kDivisionByZeroError);
}

TEST(LeaseTermsCompounding, FractionOfTheMonth) {
  struct Case {
    MonthIndex month;
    float fraction;
  };
  for (const Case& c : {Case{1, 0.0f}, Case{4, 0.25f}, Case{12, 11.0f / 12.0f}, Case{13, 0.0f},
                        Case{24, 11.0f / 12.0f}, Case{-2, 9.0f / 12.0f}}) {
    EXPECT_FLOAT_EQ(compoundingFraction(c.month), c.fraction) << "month " << c.month;
  }
  EXPECT_EQ(monthOfYear(0), 12);
  EXPECT_EQ(monthOfYear(-11), 1);
}

TEST(LeaseTermsCompounding, SeriesValueWithinTheYear) {
  Series31 series{};
  series.fill(10.0f);
  series[1] = 12.1f;  // year 2
  series[29] = 10.0f;
  series[30] = 20.0f;  // year 31
  EXPECT_NEAR(compoundedSeriesValue(series, 4), 10.0 * std::pow(1.21, 0.25), 1e-4);
  EXPECT_NEAR(compoundedSeriesValue(series, 1), 10.0, 1e-6);
  // Year 31 compounds with the ratio of year 30 to year 31.
  EXPECT_NEAR(compoundedSeriesValue(series, 362), 20.0 * std::pow(2.0, 1.0 / 12.0), 1e-4);
  // A year whose value is 0 has no ratio.
  series[2] = 0.0f;
  EXPECT_FLOAT_EQ(compoundedSeriesValue(series, 27), 0.0f);
  series[2] = 10.0f;
  series[3] = -5.0f;
  EXPECT_EQ(errorOf([&] { compoundedSeriesValue(series, 27); }), kIllegalFunctionCallError);
  EXPECT_FLOAT_EQ(seriesValueInYear(series, 0), 10.0f);
  EXPECT_FLOAT_EQ(seriesValueInYear(series, 32), 20.0f);
}

TEST(LeaseTermsSteps, StepTimesInMonthsAndDates) {
  const value_codes::YearMonth november1989{89, 11};
  // Analysis from 1990: November 1991 is month 23.
  EXPECT_EQ(stepMonth(24.0f, november1989, 90), 23);
  EXPECT_EQ(stepMonth(91.11f, november1989, 90), 23);
  EXPECT_EQ(stepMonth(6.0f, november1989, 90), 5);   // May 1990
  EXPECT_EQ(stepMonth(0.0f, november1989, 90), -1);  // the lease begin itself
  EXPECT_EQ(errorOf([&] { stepMonth(91.13f, november1989, 90); }), kSubscriptError);
}

TEST(LeaseTermsSchedule, ChangesAndTheLastChange) {
  RentSchedule rents(-5, 10);
  rents.changeFrom(-5, 10.0f);
  rents.changeFrom(3, 12.0f);
  rents.changeFrom(20, 99.0f);  // beyond the term: no effect
  EXPECT_FLOAT_EQ(rents.rate(-5), 10.0f);
  EXPECT_FLOAT_EQ(rents.rate(2), 10.0f);
  EXPECT_FLOAT_EQ(rents.rate(3), 12.0f);
  EXPECT_FLOAT_EQ(rents.lastRate(), 12.0f);
  EXPECT_EQ(rents.lastChange(), 3);
  EXPECT_EQ(errorOf([&] { rents.rate(11); }), kSubscriptError);

  const RentSchedule none(5, 4);
  EXPECT_TRUE(none.empty());
  EXPECT_FLOAT_EQ(none.lastRate(), 0.0f);
  EXPECT_EQ(errorOf([] { RentSchedule(1, kLongestTermMonths + 1); }), kSubscriptError);
}

// Analysis from 1990: month 1 is January 1990, July 1985 is month -53.
TEST(LeaseTermsLeaseYears, RowsStartWithTheYearInForceAndKeepTheLeasesAnniversaries) {
  struct Probe {
    MonthIndex month;
    int row;
  };
  struct Case {
    const char* what;
    MonthIndex first, last, startMonth;
    MonthIndex firstRowEnd, firstRowStart;
    int rows;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases{
      // 7/85 - 6/94: rows end 6/90 .. 6/94; row 1 is the year from 7/89.
      {"began earlier, analysis from January", -53, 54, 1, 6, -5, 5,
       {{-53, 1}, {6, 1}, {7, 2}, {18, 2}, {19, 3}, {54, 5}}},
      // The same lease, analysis from July 1990: rows end 6/91 .. 6/94.
      {"began earlier, analysis from July", -53, 54, 7, 18, 7, 4, {{7, 1}, {18, 1}, {19, 2}, {54, 4}}},
      // 7/91 - 6/96: row 1 is the lease's first year, 7/91 - 6/92.
      {"begins after the analysis start", 19, 78, 1, 30, 19, 5, {{19, 1}, {30, 1}, {31, 2}, {78, 5}}},
      // 6/90 - 6/95: a first lease year of one month.
      {"begins in the month of the end", 6, 66, 1, 6, 6, 6, {{6, 1}, {7, 2}, {66, 6}}},
      // 7/85 - 6/89: ended before the analysis, all in one row ending 6/90.
      {"ended before the analysis", -53, -6, 1, 6, -5, 1, {{-53, 1}, {-6, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LeaseYearRows rows = leaseYearRows(c.first, c.last, c.startMonth);
    EXPECT_EQ(rows.first_row_end, c.firstRowEnd);
    EXPECT_EQ(rows.rowStart(1), c.firstRowStart);
    EXPECT_EQ(rows.rowsToTermEnd(), c.rows);
    EXPECT_EQ(rows.rowEnd(c.rows), c.rows == 1 ? c.firstRowEnd : c.last);
    EXPECT_EQ(rows.rowStart(2), c.firstRowEnd + 1);
    for (const Probe& p : c.probes) EXPECT_EQ(rows.rowOf(p.month), p.row) << "month " << p.month;
  }
}

TEST(LeaseTermsRenewalRule, LowestHighestOrTheTenantsRenewal) {
  struct Case {
    int rule;
    float market, previous, gross;
    float rate;
    bool market_result;
  };
  // Percentages: the tenant renews at 90 % of the gross rent (RB(3,1) 0 = 100).
  for (const Case& c : {
           Case{4, 19.0f, 22.0f, 20.0f, 19.0f, true},   // market is the lowest
           Case{4, 25.0f, 18.0f, 20.0f, 18.0f, true},   // grown previous rent is the lowest
           Case{4, 25.0f, 22.0f, 20.0f, 18.0f, false},  // gross rent below both: the tenant renews
           Case{0, 25.0f, 22.0f, 20.0f, 18.0f, false},
           Case{3, 25.0f, 22.0f, 20.0f, 25.0f, true},   // highest
           Case{3, 21.0f, 22.0f, 20.0f, 22.0f, true},
           Case{3, 19.0f, 18.0f, 20.0f, 18.0f, false},  // gross rent above both
           Case{2, 19.0f, 0.0f, 20.0f, 18.0f, false},
           Case{1, 19.0f, 30.0f, 40.0f, 19.0f, true},   // the market amount alone
       }) {
    const RenewalRent rent = chooseRenewalRent(c.rule, c.market, c.previous, c.gross, 90.0f, 0.0f);
    EXPECT_FLOAT_EQ(rent.rate, c.rate) << "rule " << c.rule << " M " << c.market << " P " << c.previous;
    EXPECT_EQ(rent.went_to_market, c.market_result) << "rule " << c.rule << " M " << c.market;
  }
}

TEST(LeaseTermsRenewalRule, PreviousRentGrownAnnuallyOrMonthly) {
  Series31 growth{};
  growth.fill(0.05f);
  growth[1] = 0.10f;  // year 2
  // Annually: the change in month 5 (year 1), the market start in month 27
  // (year 3): years 1 and 2.
  EXPECT_NEAR(grownPreviousRent(20.0f, 5, 27, growth, false), 20.0 * 1.05 * 1.10, 1e-4);
  // Monthly: from month 13 to month 24, twelve months in year 2.
  EXPECT_NEAR(grownPreviousRent(20.0f, 13, 25, growth, true), 22.0, 1e-3);
  // A change before the analysis grows with year 1's rate for the years before it.
  EXPECT_NEAR(grownPreviousRent(20.0f, -23, 13, growth, false), 20.0 * 1.05 * 1.05 * 1.05, 1e-4);
}

TEST(LeaseTermsRenewalRule, GrossRentPerSquareFoot) {
  EXPECT_FLOAT_EQ(grossRentRate(24000.0f, 1000.0f, 0.0f), 24.0f);
  EXPECT_FLOAT_EQ(grossRentRate(24000.0f, 1000.0f, 50.0f), 12.0f);
  EXPECT_EQ(errorOf([] { grossRentRate(24000.0f, 0.0f, 100.0f); }), kDivisionByZeroError);
}

}  // namespace
}  // namespace lr
