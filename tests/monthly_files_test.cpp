#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/monthly_files.h"

namespace lr {
namespace {

struct YearCase {
  MonthIndex month;
  bool fiscal;
  int startMonth;
  int year;
};

// INT((m + k) x 0.0832639) + 1 with k = 0 (calendar) or 1 - start month.
TEST(MonthlyFilesCalendar, YearOfMonthWithCalendarAndFiscalYears) {
  const std::vector<YearCase> cases{
      {1, false, 1, 1},   {12, false, 1, 1},  {13, false, 1, 2},  {24, false, 4, 2},   {25, false, 4, 3},
      {360, false, 1, 30}, {361, false, 1, 31}, {372, false, 1, 31},
      // Fiscal years from July: k = -6.
      {5, true, 7, 0},    {7, true, 7, 1},    {18, true, 7, 1},   {19, true, 7, 2},    {30, true, 7, 2},
      {31, true, 7, 3},   {372, true, 7, 31},
      // Fiscal years from April: k = -3.
      {4, true, 4, 1},    {15, true, 4, 1},   {16, true, 4, 2},
  };
  for (const YearCase& c : cases) {
    EXPECT_EQ(yearOfMonth(c.month, fiscalOffset(c.fiscal, c.startMonth)), c.year)
        << "month " << c.month << (c.fiscal ? " fiscal from " : " calendar, start ") << c.startMonth;
  }
}

TEST(MonthlyFilesCalendar, SeriesYearIsAlwaysCalendar) {
  EXPECT_EQ(seriesYearOfMonth(12), 1);
  EXPECT_EQ(seriesYearOfMonth(13), 2);
  EXPECT_EQ(seriesYearOfMonth(18), 2);  // June of the second year, analysis year 1 from July
  EXPECT_EQ(seriesYearOfMonth(372), 31);
}

TEST(MonthlyFilesCalendar, MonthIndexCountsFromJanuaryOfTheStartYear) {
  struct Case {
    int year, month, startYear;
    MonthIndex index;
  };
  const std::vector<Case> cases{{90, 1, 90, 1}, {90, 12, 90, 12}, {91, 6, 90, 18}, {89, 12, 90, 0},
                                {120, 12, 90, 372}};
  for (const Case& c : cases) EXPECT_EQ(monthIndex(c.year, c.month, c.startYear), c.index);
}

TEST(MonthlyFilesFormat, AmountListRoundsHalvesAwayFromZero) {
  const std::vector<float> amounts{1234.0f, -50.0f, 0.0f, 0.49f, 0.5f, -0.5f, -1.5f, 2.5f, -0.49f};
  EXPECT_EQ(amountList(amounts), ", 1234,-50, 0, 0, 1,-1,-2, 3, 0");
}

TEST(MonthlyFilesFormat, LongLineByHand) {
  const std::vector<float> amounts{1000.0f, 1000.5f, -0.5f};
  EXPECT_EQ(longLine(3, RevenueCode::MINIMUM_RENT, 0, 1, 7, 9, amounts, 372),
            std::optional<std::string>("  3, 1, 0,  1,  7,  9, 1000, 1001,-1\r\n"));
}

// A whole analysis of amounts that change month by month, many of them
// very large, makes a line far longer than any one block the line is
// written in: every entry arrives whole and in order, and the months of a
// repeated amount each have their entry.
TEST(MonthlyFilesFormat, LongLineOfManyWideAmounts) {
  std::vector<float> amounts;
  std::string expected = "400, 1,70,  1,  1,372";
  for (int m = 1; m <= 372; ++m) {
    // 2^50, a whole single of 16 digits; the sign changes every month.
    const long long magnitude = m >= 200 && m <= 205 ? 55555 : m % 4 == 0 ? 7 : 1125899906842624LL;
    const long long amount = m % 2 == 0 && magnitude != 55555 ? -magnitude : magnitude;
    amounts.push_back(static_cast<float>(amount));
    expected += amount < 0 ? "," + std::to_string(amount) : ", " + std::to_string(amount);
  }
  expected += "\r\n";
  ASSERT_GT(expected.size(), 5000u);
  EXPECT_EQ(longLine(400, RevenueCode::MINIMUM_RENT, 70, 1, 1, 372, amounts, 372), std::optional<std::string>(expected));
}

TEST(MonthlyFilesFormat, RecoveryLineCarriesMethodAndIdentifier) {
  const std::vector<float> amounts{12.0f, 12.0f};
  EXPECT_EQ(longLine(12, static_cast<RevenueCode>(5), 3, RecoveryIdentifier::renewalRecovery(2).value, 100, 101,
                     amounts, 372),
            std::optional<std::string>(" 12, 5, 3, -2,100,101, 12, 12\r\n"));
}

TEST(MonthlyFilesFormat, FreeRentAndFreeRecoveriesAreWrittenNegated) {
  const std::vector<float> amounts{250.0f, -3.0f};
  EXPECT_EQ(longLine(1, RevenueCode::FREE_RENT, 10, 16, 1, 2, amounts, 372),
            std::optional<std::string>("  1,16,10, 16,  1,  2,-250, 3\r\n"));
  EXPECT_EQ(longLine(1, RevenueCode::FREE_RECOVERIES, 2, 15, 1, 1, amounts, 372),
            std::optional<std::string>("  1,15, 2, 15,  1,  1,-250\r\n"));
}

TEST(MonthlyFilesWindow, LongLineIsCutAtTheWindowEnd) {
  const std::vector<float> amounts(16, 10.0f);  // months 5..20
  EXPECT_EQ(longLine(2, RevenueCode::MINIMUM_RENT, 0, 1, 5, 20, amounts, 12),
            std::optional<std::string>("  2, 1, 0,  1,  5, 12, 10, 10, 10, 10, 10, 10, 10, 10\r\n"));
  // A term that starts after the window, and an empty range, give no line.
  EXPECT_FALSE(longLine(2, RevenueCode::MINIMUM_RENT, 0, 1, 13, 20, amounts, 12));
  EXPECT_FALSE(longLine(2, RevenueCode::MINIMUM_RENT, 0, 1, 9, 8, amounts, 12));
  // The first month is kept where the amounts begin, even before a window start.
  EXPECT_TRUE(longLine(2, RevenueCode::MINIMUM_RENT, 0, 1, 12, 20, amounts, 12));
}

TEST(MonthlyFilesFormat, ShortLinesOnlyWithTransferFilesAndInsideTheWindow) {
  EXPECT_EQ(shortLine(4, RevenueCode::TAX_COMMISSIONS, LeaseTermId::optionTerm(1), 13, 72, 1234.5, 372, true),
            std::optional<std::string>("  4,20,10, 13, 72, 1235\r\n"));
  EXPECT_EQ(shortLine(4, RevenueCode::ALTERATIONS_TAX_BASIS, LeaseTermId::renewalTerm(2), 73, 132, -0.5, 372, true),
            std::optional<std::string>("  4,21, 2, 73,132,-1\r\n"));
  EXPECT_FALSE(shortLine(4, RevenueCode::TAX_COMMISSIONS, LeaseTermId::baseTerm(), 13, 72, 1.0, 372, false));
  EXPECT_FALSE(shortLine(4, RevenueCode::TAX_COMMISSIONS, LeaseTermId::baseTerm(), 37, 72, 1.0, 36, true));
}

TEST(MonthlyFilesFormat, MarketRentLineFromStartMonthToTheLastAnalysisMonth) {
  std::vector<float> marketRent(372, 0.0f);
  marketRent[3] = 100.0f;   // April
  marketRent[6] = -100.4f;  // July: downtime
  marketRent[11] = 99.5f;   // December
  EXPECT_EQ(marketRentLine(7, marketRent, 4, 1), "  7, 100, 0, 0,-100, 0, 0, 0, 0, 100\r\n");
}

TEST(MonthlyFilesWindow, WindowEndsByKind) {
  EXPECT_EQ(kLeasePresentValueWindowEnd, 372);
  EXPECT_EQ(monthlyRevenueWindowEnd(92, 90), 36);
  // From March 1991 (month 15) for 24 months: months 15..38.
  EXPECT_EQ(cashFlowWindowEnd(24, 91, 3, 90), 38);
}

TEST(MonthlyFilesFormat, CodesAndFieldFour) {
  EXPECT_EQ(standardField4(RevenueCode::MINIMUM_RENT), 1);
  EXPECT_EQ(standardField4(RevenueCode::PERCENTAGE_RENT), 1);
  EXPECT_EQ(standardField4(RevenueCode::SALES_VOLUME), 2);
  EXPECT_EQ(standardField4(RevenueCode::FREE_RECOVERIES), 15);
  EXPECT_EQ(standardField4(RevenueCode::COMMISSIONS), 19);
  EXPECT_EQ(LeaseTermId::optionTerm(3).value, 30);
  EXPECT_EQ(RecoveryIdentifier::globalRecovery(4).value, 104);
  EXPECT_EQ(RecoveryIdentifier::costCenter(7).value, 207);
  EXPECT_EQ(RecoveryIdentifier::otherRecoveries().value, 400);
}

TEST(MonthlyFilesFormat, FileNames) {
  SharedState state;
  state.data_drive = "D:";
  state.project_designator = "AB12";
  EXPECT_EQ(monthlyRevenueFileName(state), "D:AB12FLX.INP");
  EXPECT_EQ(marketRentFileName(state), "D:AB12FLX.MKT");
}

}  // namespace
}  // namespace lr
