#include "shared/analysis_calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lr {
namespace {

TEST(AnalysisCalendar, MonthIndexCountsFromJanuaryOfTheStartYear) {
  struct Case {
    int year;
    int month;
    int start_year;
    MonthIndex index;
  };
  for (const Case& c : {Case{85, 1, 85, 1}, Case{85, 3, 85, 3}, Case{86, 1, 85, 13}, Case{84, 12, 85, 0},
                        Case{115, 12, 85, 372}, Case{116, 1, 85, 373}, Case{90, 6, 89, 18}}) {
    EXPECT_EQ(monthIndex(c.year, c.month, c.start_year), c.index) << c.year << "." << c.month;
  }
}

TEST(AnalysisCalendar, FiscalOffset) {
  EXPECT_EQ(fiscalOffset(false, 7), 0);
  EXPECT_EQ(fiscalOffset(true, 7), -6);
  EXPECT_EQ(fiscalOffset(true, 1), 0);
  EXPECT_EQ(fiscalOffset(true, 12), -11);
}

TEST(AnalysisCalendar, YearOfMonth) {
  struct Case {
    MonthIndex m;
    int offset;
    int year;
  };
  for (const Case& c : {// Calendar years: the twelfth month stays in its year for all 372 months.
                        Case{1, 0, 1}, Case{12, 0, 1}, Case{13, 0, 2}, Case{24, 0, 2}, Case{25, 0, 3},
                        Case{360, 0, 30}, Case{361, 0, 31}, Case{372, 0, 31}, Case{0, 0, 1}, Case{-1, 0, 0},
                        // Fiscal years from July: months 7..18 are year 1; the months
                        // before the start are never posted (June still gives 1, May 0).
                        Case{7, -6, 1}, Case{18, -6, 1}, Case{19, -6, 2}, Case{6, -6, 1}, Case{5, -6, 0},
                        Case{1, -6, 0},
                        Case{372, -6, 31},
                        // Fiscal years from December.
                        Case{12, -11, 1}, Case{23, -11, 1}, Case{24, -11, 2}}) {
    EXPECT_EQ(yearOfMonth(c.m, c.offset), c.year) << c.m << " with offset " << c.offset;
  }
}

TEST(AnalysisCalendar, EveryTwelfthMonthEndsItsYear) {
  for (int year = 1; year <= kAnalysisYearCount; ++year) {
    EXPECT_EQ(yearOfMonth(12 * year, 0), year);
    EXPECT_EQ(yearOfMonth(12 * year - 11, 0), year);
  }
}

// The year and the month of the year of every month near the analysis and
// far from it, against the formulas.
TEST(AnalysisCalendar, YearsAndMonthsFollowTheFormulasEverywhere) {
  for (int n = -400; n <= 1200; ++n) {
    const int year = static_cast<int>(std::floor(static_cast<float>(n) * kYearOfMonthFactor)) + 1;
    ASSERT_EQ(yearOfMonth(n, 0), year) << n;
    ASSERT_EQ(yearOfMonth(n - 5, 5), year) << n;
    ASSERT_EQ(seriesYearOfMonth(n), year) << n;
    ASSERT_EQ(monthOfYear(n), ((n - 1) % 12 + 12) % 12 + 1) << n;
  }
}

TEST(AnalysisCalendar, SeriesYearIgnoresFiscalYears) {
  EXPECT_EQ(seriesYearOfMonth(18), 2);
  EXPECT_EQ(seriesYearOfMonth(12), 1);
  EXPECT_EQ(seriesYearOfMonth(372), 31);
}

// The months a loop takes as one year, worked from the year rule: year 1
// holds months 0..12 (month 0 gives 1), later years twelve months each; with
// fiscal years from July year 1 holds months 6..18.
TEST(AnalysisCalendar, MonthsLeftInYear) {
  struct Case {
    MonthIndex m;
    int offset;
    int left;
  };
  for (const Case& c : {Case{0, 0, 13}, Case{1, 0, 12}, Case{12, 0, 1}, Case{13, 0, 12}, Case{24, 0, 1},
                        Case{361, 0, 12}, Case{372, 0, 1}, Case{-1, 0, 1}, Case{-12, 0, 12}, Case{6, -6, 13},
                        Case{7, -6, 12}, Case{18, -6, 1}, Case{19, -6, 12}, Case{23, -11, 1}, Case{24, -11, 12}}) {
    EXPECT_EQ(monthsLeftInYear(c.m, c.offset), c.left) << c.m << " with offset " << c.offset;
  }
  // Far outside the analysis a loop goes month by month.
  EXPECT_EQ(monthsLeftInYear(5000, 0), 1);
  EXPECT_EQ(monthsLeftInYear(-5000, 0), 1);
  // Taken year by year, every month keeps the year it has alone.
  for (const int offset : {0, -6, -11}) {
    for (int n = -400; n <= 1200;) {
      const int left = monthsLeftInYear(n, offset);
      ASSERT_GE(left, 1) << n;
      for (int k = 0; k < left; ++k) ASSERT_EQ(yearOfMonth(n + k, offset), yearOfMonth(n, offset)) << n + k;
      n += left;
    }
  }
}

TEST(AnalysisCalendar, FromTheProjectHeader) {
  SharedState state;
  state.start_year() = 90;
  state.start_month() = 7;
  state.fiscal_year_flag() = 1;
  const AnalysisCalendar fiscal = AnalysisCalendar::of(state);
  EXPECT_EQ(fiscal.start_year, 90);
  EXPECT_EQ(fiscal.start_month, 7);
  EXPECT_TRUE(fiscal.fiscal_years);
  EXPECT_EQ(fiscal.fiscalOffset(), -6);
  EXPECT_EQ(fiscal.yearOfMonth(18), 1);
  EXPECT_EQ(fiscal.yearOfMonth(19), 2);

  state.fiscal_year_flag() = 0;
  const AnalysisCalendar calendar = AnalysisCalendar::of(state);
  EXPECT_FALSE(calendar.fiscal_years);
  EXPECT_EQ(calendar.fiscalOffset(), 0);
  EXPECT_EQ(calendar.yearOfMonth(18), 2);
}

}  // namespace
}  // namespace lr
