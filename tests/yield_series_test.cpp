#include "compute/yield_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compute/investor_yield.h"
#include "compute/yield_math.h"
#include "compute/yield_tables.h"

namespace lr {
namespace {

using namespace yield;

// ------------------------------------------------------------ arithmetic

TEST(YieldMath, MonthlyAndAnnualDiscountFactors) {
  // 12 % monthly: 1.01 ^ -12 = 0.887449225; annual 10 %: a year 1 / 1.1,
  // half a year 1.1 ^ -0.5 = 0.953462589, two years 1 / 1.21.
  const DiscountFactors monthly(12.0, true, 24);
  EXPECT_DOUBLE_EQ(monthly.at(0), 1.0);
  EXPECT_NEAR(monthly.at(1), 1.0 / 1.01, 1e-15);
  EXPECT_NEAR(monthly.at(12), 0.887449225, 1e-9);
  EXPECT_EQ(monthly.at(25), 0.0);
  const DiscountFactors annual(10.0, false, 24);
  EXPECT_NEAR(annual.at(6), 0.953462589, 1e-9);
  EXPECT_NEAR(annual.at(12), 1.0 / 1.1, 1e-15);
  EXPECT_NEAR(annual.at(24), 1.0 / 1.21, 1e-15);
  // A rate of 0 discounts nothing; a rate of -100 % has no factors.
  EXPECT_DOUBLE_EQ(DiscountFactors(0.0, true, 12).at(12), 1.0);
  EXPECT_EQ(DiscountFactors(-100.0, false, 12).at(12), 0.0);
}

TEST(YieldMath, EffectiveRateAndSaleValue) {
  // 1.01 ^ 12 = 1.126825030: 12.6825 % effective for 12 % nominal.
  EXPECT_NEAR(effectiveRate(12.0), 12.6825030, 1e-6);
  EXPECT_DOUBLE_EQ(effectiveRate(0.0), 0.0);
  // 12,000 at 10 % less 1,200 of capital items, 2 % cost: 118,800 x 0.98.
  EXPECT_NEAR(saleValue(12000.0, 10.0, 1200.0, 2.0), 116424.0, 1e-9);
  EXPECT_NEAR(saleValue(12000.0, 8.0, 0.0, 0.0), 150000.0, 1e-9);
}

// ------------------------------------------------------------ series

CashFlowRow row(int code, std::vector<double> amounts) { return CashFlowRow{code, "ROW", std::move(amounts)}; }
LoanFileRow loanRow(int code, std::vector<double> amounts) { return LoanFileRow{code, "LOAN", std::move(amounts)}; }

TEST(YieldSeriesTest, CashFlowAndLoanRowsBuildTheSeries) {
  YieldSeries series;
  series.window = CashFlowWindow{13, 14};
  // Rent 1000, free rent 100 and an expense 200 off the NOI; capital 50
  // off the cash flow; tax commissions passed over; code 99 ends the file.
  addCashFlowRows(series, {row(20, {1000, 1000}), row(25, {100, 100}), row(80, {200, 300}), row(91, {50, 0}),
                           row(93, {7777, 7777}), row(99, {5000, 5000}), row(20, {9999, 9999})});
  EXPECT_DOUBLE_EQ(series.noi[13], 700.0);
  EXPECT_DOUBLE_EQ(series.noi[14], 600.0);
  EXPECT_DOUBLE_EQ(series.cash_flow[13], 650.0);
  EXPECT_DOUBLE_EQ(series.capital_items[13], 50.0);
  EXPECT_DOUBLE_EQ(series.noi[12], 0.0);
  EXPECT_FALSE(series.leverage_available);
  // Interest 300 and principal 50 paid, 1000 funded (written negative), the
  // balance 9,950 after the first month: the equity gets 650 - 350 + 1000.
  addLoanRows(series, {loanRow(20, {300, 299.5}), loanRow(22, {50, 50.5}), loanRow(25, {-1000, 0}),
                       loanRow(30, {9950, 9899.5})});
  EXPECT_TRUE(series.leverage_available);
  EXPECT_DOUBLE_EQ(series.equity_cash_flow[13], 1300.0);
  EXPECT_DOUBLE_EQ(series.equity_cash_flow[14], 600.0 - 350.0);
  EXPECT_DOUBLE_EQ(series.debt_at_month[13], 10000.0);
  EXPECT_DOUBLE_EQ(series.debt_at_month[14], 9950.0);
  EXPECT_DOUBLE_EQ(series.debt_at_month[15], 9899.5);
}

TEST(YieldSeriesTest, OnlyBalanceRowsGiveNoLeverage) {
  YieldSeries series;
  series.window = CashFlowWindow{1, 2};
  addLoanRows(series, {loanRow(30, {0, 0})});
  EXPECT_FALSE(series.leverage_available);
}

TEST(YieldSeriesTest, ResidualSharesAndInvestorEntries) {
  ResidentStore store;
  ParticipationRecord first;
  first[participation_field::kDefined] = 1;
  first[participation_field::kBeginDate] = 96.03f;
  first[participation_field::kEndDate] = 96.05f;
  first[participation_field::kResidualPercent] = 40;
  first[participation_field::kInvestorNumber] = 3;
  first.toStore(store, 1);
  ParticipationRecord second = first;
  second[participation_field::kBeginDate] = 95.01f;
  second[participation_field::kEndDate] = 0;
  second[participation_field::kResidualPercent] = 70;
  second[participation_field::kInvestorNumber] = 0;
  second.toStore(store, 2);
  LoanRecord loan;
  loan[loan_field::kDefined] = 1;
  loan[loan_field::kInvestorNumber] = 3;
  loan[loan_field::kStartDate] = 95.11f;
  loan.toStore(store, 1);
  YieldSeries series;
  series.window = CashFlowWindow{7, 24};
  addFinancing(series, store, 95);
  // Participation 1 holds 40 % in months 15..17 (March to May 1996); 2
  // holds 70 % from the window's start to its end.
  EXPECT_DOUBLE_EQ(series.residual_share[0][14], 0.0);
  EXPECT_DOUBLE_EQ(series.residual_share[0][15], 0.4);
  EXPECT_DOUBLE_EQ(series.residual_share[0][17], 0.4);
  EXPECT_DOUBLE_EQ(series.residual_share[0][18], 0.0);
  EXPECT_DOUBLE_EQ(series.residual_share[1][6], 0.0);
  EXPECT_DOUBLE_EQ(series.residual_share[1][7], 0.7);
  EXPECT_DOUBLE_EQ(series.residual_share[1][25], 0.0);
  EXPECT_DOUBLE_EQ(series.residualShare(16), 1.0);  // 110 % held to 1
  EXPECT_DOUBLE_EQ(series.residualShare(20), 0.7);
  // Investor 3's loan starts before its participation.
  EXPECT_FLOAT_EQ(series.investor_entry[3], 95.11f);
  EXPECT_FLOAT_EQ(series.investor_entry[1], kNoEntry);
}

// ------------------------------------------------------------ reversions

// A series over months 1..36 whose NOI of month m is m, with a cash flow
// 10 less.
YieldSeries countingSeries() {
  YieldSeries series;
  series.window = CashFlowWindow{1, 36};
  for (MonthIndex m = 1; m <= 36; ++m) {
    series.noi[static_cast<std::size_t>(m)] = m;
    series.cash_flow[static_cast<std::size_t>(m)] = m - 10;
    series.capital_items[static_cast<std::size_t>(m)] = 10;
    series.equity_cash_flow[static_cast<std::size_t>(m)] = m - 110;
    series.debt_at_month[static_cast<std::size_t>(m)] = 1000 * m;
  }
  return series;
}

TEST(YieldReversions, TwelveMonthBases) {
  const YieldSeries series = countingSeries();
  ReversionSettings settings;
  settings.cap_rate = 10.0;
  // Following: the block of months 13..24 (78 + 144 = 222) is the base of a
  // sale after one year, at month 12.
  Reversions following = reversionValues(series, settings, YieldRun{1});
  EXPECT_EQ(following.holding_years, 3);
  EXPECT_DOUBLE_EQ(following.base[0], 78.0);
  EXPECT_DOUBLE_EQ(following.base[1], 222.0);
  EXPECT_DOUBLE_EQ(following.base[2], 366.0);
  EXPECT_EQ(following.sale_month[1], 12);
  EXPECT_DOUBLE_EQ(following.value[1], 2220.0);
  EXPECT_DOUBLE_EQ(following.firstBase(), 78.0);
  // Preceding: year 1 is months 1..12.
  settings.basis = 1;
  Reversions preceding = reversionValues(series, settings, YieldRun{1});
  EXPECT_DOUBLE_EQ(preceding.base[1], 78.0);
  EXPECT_EQ(preceding.sale_month[1], 12);
  EXPECT_DOUBLE_EQ(preceding.base[3], 366.0);
  EXPECT_DOUBLE_EQ(preceding.base[0], 0.0);
  EXPECT_DOUBLE_EQ(preceding.firstBase(), 78.0);
  // Less the capital items of the next twelve months (120), 5 % cost of
  // sales, and the debt at the end of month 12 when leveraged:
  // (780 - 120) x 0.95 - 13,000.
  settings.less_capital_items = true;
  settings.cost_of_sales = 5.0;
  EXPECT_DOUBLE_EQ(reversionValues(series, settings, YieldRun{1}).value[1], 627.0);
  const Reversions leveraged = reversionValues(series, settings, YieldRun{1, Compounding::MONTHLY, true});
  EXPECT_DOUBLE_EQ(leveraged.value[1], 627.0 - 13000.0);
  EXPECT_DOUBLE_EQ(leveraged.discount_series[5], 5.0 - 110.0);
}

TEST(YieldReversions, CalendarYearBasesDropAPartFirstYear) {
  const YieldSeries series = countingSeries();
  ReversionSettings settings;
  settings.basis = 3;
  // A purchase in July: months 7..12 make no block; 1996 (13..24) is the
  // year of the first sale, at the end of June 1996 (month 18).
  const Reversions including = reversionValues(series, settings, YieldRun{7});
  EXPECT_EQ(including.holding_years, 2);
  EXPECT_DOUBLE_EQ(including.base[1], 222.0);
  EXPECT_EQ(including.sale_month[1], 18);
  EXPECT_DOUBLE_EQ(including.base[2], 366.0);
  EXPECT_EQ(including.sale_month[2], 30);
  // Calendar year following: 1996 is the base of the sale at the purchase.
  settings.basis = 2;
  const Reversions following = reversionValues(series, settings, YieldRun{7});
  EXPECT_DOUBLE_EQ(following.base[0], 222.0);
  EXPECT_EQ(following.sale_month[0], 6);
  EXPECT_EQ(following.sale_month[1], 18);
  // A January purchase sells at the end of December.
  settings.basis = 3;
  EXPECT_EQ(reversionValues(series, settings, YieldRun{13}).sale_month[1], 24);
}

TEST(YieldReversions, AnnualCompoundingPlacesEachYearsSum) {
  const YieldSeries series = countingSeries();
  ReversionSettings settings;
  const Reversions end = reversionValues(series, settings, YieldRun{1, Compounding::ANNUAL_END});
  EXPECT_DOUBLE_EQ(end.discount_series[12], 78.0 - 120.0);
  EXPECT_DOUBLE_EQ(end.discount_series[11], 0.0);
  const Reversions mid = reversionValues(series, settings, YieldRun{1, Compounding::ANNUAL_MID});
  EXPECT_DOUBLE_EQ(mid.discount_series[6], 78.0 - 120.0);
  EXPECT_DOUBLE_EQ(mid.discount_series[18], 222.0 - 120.0);
}

// ------------------------------------------------------------ PV and IRR

TEST(YieldPresentValue, MonthlyCashFlowWithAReversion) {
  // 1,000 a month for a year and 100,000 after it at 12 %: the cash flow is
  // worth 1000 x (1 - 1.01 ^ -12) / 0.01 = 11,255.08 and the reversion
  // 100,000 x 1.01 ^ -12 = 88,744.92, together par.
  std::vector<double> flow(kSeriesLength, 0.0);
  for (MonthIndex m = 5; m <= 16; ++m) flow[static_cast<std::size_t>(m)] = 1000.0;
  flow[17] = 555.0;  // after the holding
  const DiscountFactors df(12.0, true, 12);
  const double cash = cashFlowPresentValue(flow, 5, 12, df);
  EXPECT_NEAR(cash, 11255.08, 0.005);
  EXPECT_NEAR(100000.0 * df.at(12), 88744.92, 0.005);
  EXPECT_NEAR(cash + 100000.0 * df.at(12), 100000.0, 1e-6);
}

TEST(YieldIrr, ReversionOnlyFlow) {
  // 1,000,000 grows to 1,120,000 in twelve months: 1.12 ^ (1/12) =
  // 1.009488793, a nominal 11.3866 % (12 % effective).
  const std::vector<double> flow(kSeriesLength, 0.0);
  const double rate = internalRate(flow, 1, 1, 1120000.0, true, IrrQuestion{1000000.0, 10.0, 128});
  EXPECT_NEAR(rate, 11.3866, 0.002);
  EXPECT_NEAR(effectiveRate(rate), 12.0, 0.002);
  // Annual compounding gives the 12 % itself.
  EXPECT_NEAR(internalRate(flow, 1, 1, 1120000.0, false, IrrQuestion{1000000.0, 10.0, 128}), 12.0, 0.002);
}

TEST(YieldIrr, LargeAndSmallAreDecidedOnTheFinalRate) {
  const std::vector<double> flow(kSeriesLength, 0.0);
  // Doubling in a year is far above 43 %; a loss is below 6 %.
  EXPECT_EQ(internalRate(flow, 1, 1, 2000000.0, false, IrrQuestion{1000000.0, 10.0, 128}), kLargeRate);
  EXPECT_EQ(internalRate(flow, 1, 1, 900000.0, false, IrrQuestion{1000000.0, 10.0, 128}), kSmallRate);
  // 45 % a year is Large; 40 % is shown although the search passes 43.75 on
  // its way (25, 37.5, 43.75, 40.625, ...).
  EXPECT_EQ(internalRate(flow, 1, 1, 1450000.0, false, IrrQuestion{1000000.0, 10.0, 128}), kLargeRate);
  EXPECT_NEAR(internalRate(flow, 1, 1, 1400000.0, false, IrrQuestion{1000000.0, 10.0, 128}), 40.0, 0.002);
  // 5.5 % is Small although the first midpoints lie above 6.
  EXPECT_EQ(internalRate(flow, 1, 1, 1055000.0, false, IrrQuestion{1000000.0, 10.0, 128}), kSmallRate);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

using namespace yield;

// Investor 2 holds a loan that funds 50,000 in March 1995 (after the
// purchase in January) and pays 400 interest a month from then, and a
// participation paid 100 a month with a quarter of the sale proceeds.
TEST(YieldLender, FlowsOfALoanAndAParticipation) {
  ResidentStore store;
  LoanRecord loan;
  loan[loan_field::kDefined] = 1;
  loan[loan_field::kInvestorNumber] = 2;
  loan.name = "LENDER LOAN";
  loan.toStore(store, 2);
  LoanRecord other = loan;
  other[loan_field::kInvestorNumber] = 5;
  other.name = "OTHER LOAN";
  other.toStore(store, 1);
  ParticipationRecord participation;
  participation[participation_field::kDefined] = 1;
  participation[participation_field::kInvestorNumber] = 2;
  participation.name = "PART ONE";
  participation.toStore(store, 1);

  YieldSeries series;
  series.window = CashFlowWindow{1, 24};
  std::vector<double> funding(24, 0.0), interest(24, 0.0), balance(24, 0.0);
  funding[2] = -50000;
  for (std::size_t i = 2; i < 24; ++i) {
    interest[i] = 400;
    balance[i] = 50000;
  }
  series.loan_rows = {LoanFileRow{20, "LENDER LOAN  -DS:I", interest}, LoanFileRow{25, "LENDER LOAN  -FUND", funding},
                      LoanFileRow{30, "LENDER LOAN", balance}, LoanFileRow{20, "OTHER LOAN   -DS:I", interest},
                      LoanFileRow{10, "PART ONE", std::vector<double>(24, 100.0)}};
  for (MonthIndex m = 1; m <= 24; ++m) series.residual_share[0][static_cast<std::size_t>(m)] = 0.25;
  Reversions reversions;
  reversions.value[1] = 80000;
  const LenderFlows flows = lenderFlows(series, store, 2, 1, reversions);
  EXPECT_DOUBLE_EQ(flows.initial_investment, 0.0);
  EXPECT_DOUBLE_EQ(flows.monthly[1], 100.0);
  EXPECT_DOUBLE_EQ(flows.monthly[3], -50000.0 + 400.0 + 100.0);
  EXPECT_DOUBLE_EQ(flows.monthly[4], 500.0);
  // The balance at the sale in December 1995 and a quarter of 80,000.
  EXPECT_DOUBLE_EQ(flows.reversion[1], 50000.0 + 20000.0);
  EXPECT_EQ(flows.name, "PART ONE");

  // Bought in April, the loan's balance then is its investment.
  const LenderFlows later = lenderFlows(series, store, 2, 4, reversions);
  EXPECT_DOUBLE_EQ(later.initial_investment, 50000.0);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

using namespace yield;

std::string money(const std::string& text) { return std::string(13 - text.size(), ' ') + text; }

// Leveraged at 0 %: the sale after a year brings 120,000 less the debt of
// 50,000, of which the participation takes a quarter: 52,500; the equity
// cash flow of 500 a month adds 6,000.
TEST(YieldPresentValue, LeveragedResidualLessTheParticipationsShare) {
  YieldSeries series;
  series.window = CashFlowWindow{1, 24};
  for (MonthIndex m = 1; m <= 24; ++m) {
    const auto i = static_cast<std::size_t>(m);
    series.noi[i] = series.cash_flow[i] = 1000;
    series.equity_cash_flow[i] = 500;
    series.debt_at_month[i] = 50000;
    series.residual_share[0][i] = 0.25;
  }
  series.debt_at_month[25] = 50000;
  ReversionSettings settings;
  settings.basis = 1;
  const YieldRun run{1, Compounding::MONTHLY, true};
  const Reversions reversions = reversionValues(series, settings, run);
  EXPECT_DOUBLE_EQ(reversions.valueOf(1), 70000.0);
  const std::vector<std::string> lines = presentValueLines(series, reversions, run, PresentValueChoice{}, 95);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "12/ 95  " + money("$52,500") + " " + money("$52,500") + "  89.7% " + money("$6,000") +
                          "  10.3% " + money("$58,500"));
  EXPECT_EQ(lines[1].substr(0, 6), "12/ 96");

  // The matrix shows the debt at the purchase and the sale, and the sale
  // price with the participation's share and the debt: 52,500 / 0.75 + 50,000.
  MatrixQuestion question;
  question.start = 100;
  const MatrixTable table = pricingMatrix(series, reversions, settings, run, question, 1);
  const std::vector<std::string> matrix = matrixLines(series, reversions, run, question, table, 95);
  EXPECT_EQ(matrix[1], "      Leveraged analysis");
  EXPECT_EQ(matrix[2], "  (Purchased January 1995 w/Debt of      $50,000)");
  EXPECT_EQ(matrix[3], "                          (     Sold December 1995 w/Debt of      $50,000)");
  EXPECT_EQ(matrix[5], "   Purchase Price/       120");
}

}  // namespace
}  // namespace lr
