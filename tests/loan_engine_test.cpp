#include "compute/loan_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compute/transfer_status_file.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

namespace lf = loan_field;
namespace pf = participation_field;

std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

LoanRecord fastLoan(float principal, float rate, float term, float startDate, LoanConstantMethod method) {
  LoanRecord loan;
  loan[lf::kDefined] = 1.0f;
  loan[lf::kPrincipal] = principal;
  loan[lf::kAnnualRate] = rate;
  loan[lf::kTermMonths] = term;
  loan[lf::kStartDate] = startDate;
  loan[lf::kConstantMethod] = static_cast<float>(method);
  loan[lf::kInitialFundingExcluded] = 1.0f;
  return loan;
}

LoanContext contextOf(LoanCashFlowLines& lines, MonthIndex first, MonthIndex last) {
  LoanContext context;
  context.start_year = 95;
  context.window = CashFlowWindow{first, last};
  context.window_start_year = 95 + (first - 1) / 12;
  context.lines = &lines;
  return context;
}

TEST(LoanEngine, StandardPaymentAndFirstMonth) {
  // 100,000 at 12 % over 360 months: 1,028.61; month 1 interest 1,000.00,
  // principal 28.61, balance 99,971.39.
  EXPECT_EQ(selfAmortizingPayment(100000.0, 12.0, 360, LoanConstantMethod::STANDARD), 1028.61);
  LoanCashFlowLines lines;
  LoanContext context = contextOf(lines, 1, 12);
  const LoanSchedule schedule =
      computeLoan(fastLoan(100000.0f, 12.0f, 360.0f, 95.01f, LoanConstantMethod::STANDARD), 1, context);
  ASSERT_TRUE(schedule.computed);
  EXPECT_DOUBLE_EQ(schedule.interest[1], 1000.00);
  EXPECT_NEAR(schedule.principal_repaid[1], 28.61, 1e-9);
  EXPECT_NEAR(schedule.balance[1], 99971.39, 1e-6);
  // The debt service comes off NCF.
  EXPECT_NEAR(lines.at(LoanCashFlowLine::NCF, 1), -1028.61, 1e-9);
}

TEST(LoanEngine, CanadianAndSemiannualLoans) {
  // Canadian: 12 % compounded semiannually is 11.7106 % monthly; payment
  // 1,006.39, month 1 interest 975.88.
  EXPECT_EQ(selfAmortizingPayment(100000.0, 12.0, 360, LoanConstantMethod::CANADIAN), 1006.39);
  LoanCashFlowLines lines;
  LoanContext context = contextOf(lines, 1, 12);
  const LoanSchedule canadian =
      computeLoan(fastLoan(100000.0f, 12.0f, 360.0f, 95.01f, LoanConstantMethod::CANADIAN), 1, context);
  EXPECT_DOUBLE_EQ(canadian.interest[1], 975.88);
  // Semiannual: 6,187.57 every six months; 6,000.00 interest in month 6 and
  // nothing in the months between.
  EXPECT_EQ(selfAmortizingPayment(100000.0, 12.0, 360, LoanConstantMethod::SEMIANNUAL), 6187.57);
  const LoanSchedule semiannual =
      computeLoan(fastLoan(100000.0f, 12.0f, 360.0f, 95.01f, LoanConstantMethod::SEMIANNUAL), 2, context);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(semiannual.interest[static_cast<std::size_t>(n)], 0.0) << n;
    EXPECT_EQ(semiannual.balance[static_cast<std::size_t>(n)], 100000.0) << n;
  }
  EXPECT_DOUBLE_EQ(semiannual.interest[6], 6000.00);
  EXPECT_NEAR(semiannual.principal_repaid[6], 187.57, 1e-9);
}

TEST(LoanEngine, CustomNoteWithBalloonAndARefinancingLoan) {
  // 50,000 at 10 % amortized over 120 months, balloon after 24 months: the
  // level payment 660.75; month 1 interest 416.67; month 23 ends at
  // 43,840.19, which month 24 repays.
  LoanRecord note;
  note[lf::kDefined] = 1.0f;
  note[lf::kInputKind] = 1.0f;
  note[lf::kPrincipal] = 50000.0f;
  note[lf::kStartDate] = 95.01f;
  note[lf::kTermMonths] = 120.0f;
  note[lf::kBalloonMonths] = 24.0f;
  note[lf::kAccrualRates] = 10.0f;
  note[lf::kPaymentSpecs] = -1.0f;
  LoanCashFlowLines lines;
  LoanContext context = contextOf(lines, 1, 36);
  const LoanSchedule schedule = computeLoan(note, 1, context);
  ASSERT_TRUE(schedule.computed);
  EXPECT_DOUBLE_EQ(schedule.payments[1], 660.75);
  EXPECT_DOUBLE_EQ(schedule.interest[1], 416.67);
  EXPECT_NEAR(schedule.balance[23], 43840.19, 1e-6);
  EXPECT_NEAR(schedule.principal_repaid[24], 43840.19, 1e-6);
  EXPECT_EQ(schedule.interest[24], 0.0);
  EXPECT_EQ(schedule.balance[24], 0.0);
  EXPECT_EQ(schedule.balance[30], 0.0);
  // With the initial funding counted, month 1 funds the principal.
  EXPECT_NEAR(context.balloon_balances[1], 43840.19, 1e-6);
  // Loan 2 refinances 110 % of loan 1's balloon.
  LoanRecord refinancing = note;
  refinancing[lf::kStartDate] = 97.01f;
  refinancing[lf::kBalloonMonths] = 0.0f;
  refinancing[lf::kPrincipalMethod] = 2.0f;
  refinancing[lf::kPrincipalParm1] = 1.0f;
  refinancing[lf::kPrincipalParm3] = 110.0f;
  EXPECT_NEAR(computeLoan(refinancing, 2, context).principal, 48224.21, 1e-6);
}

// A custom note of `principal` from January 1995 over `term` months, paid
// as the payment pairs say, at the accrual pairs' rates.
LoanRecord customNoteOf(float principal, float term, std::initializer_list<std::pair<float, float>> accruals,
                        std::initializer_list<std::pair<float, float>> payments) {
  LoanRecord note;
  note[lf::kDefined] = 1.0f;
  note[lf::kInputKind] = 1.0f;
  note[lf::kPrincipal] = principal;
  note[lf::kStartDate] = 95.01f;
  note[lf::kTermMonths] = term;
  int at = lf::kAccrualRates;
  for (const auto& [rate, date] : accruals) {
    note[at++] = rate;
    note[at++] = date;
  }
  at = lf::kPaymentSpecs;
  for (const auto& [payment, date] : payments) {
    note[at++] = payment;
    note[at++] = date;
  }
  return note;
}

TEST(LoanEngine, ALevelPaymentOfAHundredOrLessStaysAnAmount) {
  // 5,000 at 10 % over 120 months: a level payment of 66.08, which month 2
  // pays again (not 66.08 % a year of the balance).
  LoanCashFlowLines lines;
  LoanContext context = contextOf(lines, 1, 12);
  const LoanSchedule schedule = computeLoan(customNoteOf(5000.0f, 120.0f, {{10.0f, 0.0f}}, {{-1.0f, 0.0f}}), 1, context);
  EXPECT_DOUBLE_EQ(schedule.payments[1], 66.08);
  EXPECT_DOUBLE_EQ(schedule.payments[2], 66.08);
  EXPECT_DOUBLE_EQ(schedule.interest[2], 41.46);
  EXPECT_NEAR(schedule.balance[3], 4926.15, 1e-6);
}

TEST(LoanEngine, EachAmortizingPeriodComputesItsOwnLevelPayment) {
  // 100,000 over 120 months at 10 % in 1995, 12 % in 1996 and 8 % after,
  // amortized anew at each change: 1,321.51, then 1,425.28 from month 13 and
  // 1,239.70 from month 25 (whose marker is the first period's again).
  LoanCashFlowLines lines;
  LoanContext context = contextOf(lines, 1, 36);
  const LoanSchedule schedule =
      computeLoan(customNoteOf(100000.0f, 120.0f, {{10.0f, 95.12f}, {12.0f, 96.12f}, {8.0f, 0.0f}},
                               {{-1.0f, 95.12f}, {-1.0f, 96.12f}, {-1.0f, 0.0f}}),
                  1, context);
  EXPECT_DOUBLE_EQ(schedule.payments[12], 1321.51);
  EXPECT_DOUBLE_EQ(schedule.payments[13], 1425.28);
  EXPECT_DOUBLE_EQ(schedule.payments[25], 1239.70);
  EXPECT_DOUBLE_EQ(schedule.interest[25], 584.63);
  EXPECT_NEAR(schedule.balance[25], 87039.14, 1e-6);
}

TEST(LoanEngine, PeriodsAndDatesOutsideTheTableAreLeftOut) {
  LoanCashFlowLines lines;
  LoanContext context = contextOf(lines, 1, 12);
  // A first rate through a month before the loan begins: the second rate
  // holds from month 1 (12 % of 100,000 a month: 1,000.00).
  const LoanSchedule schedule =
      computeLoan(customNoteOf(100000.0f, 120.0f, {{10.0f, 94.06f}, {12.0f, 0.0f}}, {{2000.0f, 94.06f}, {1500.0f, 0.0f}}),
                  1, context);
  EXPECT_DOUBLE_EQ(schedule.interest[1], 1000.00);
  EXPECT_DOUBLE_EQ(schedule.payments[1], 1500.00);
  // A participation that begins long after the analysis pays nothing.
  ParticipationRecord participation;
  participation[pf::kDefined] = 1.0f;
  participation[pf::kParticipatedLine] = 3.0f;
  participation[pf::kLinePercent] = 100.0f;
  participation[pf::kBeginDate] = 198.01f;
  participation[pf::kRates] = 10.0f;
  ParticipationSettings settings;
  settings.start_year = 95;
  settings.window = CashFlowWindow{1, 372};
  const std::vector<double> payments = participationPayments(participation, lines, settings);
  EXPECT_TRUE(std::all_of(payments.begin(), payments.end(), [](double p) { return p == 0.0; }));
}

TEST(LoanEngine, TwoDecimalAmountsAreSizedFromTheRoundedText) {
  EXPECT_EQ(twoDecimalAmount(1234.567), " 1234.57");
  EXPECT_EQ(twoDecimalAmount(-0.5), "-0.50");
  EXPECT_EQ(twoDecimalAmount(0.0), " 0.00");
  EXPECT_EQ(twoDecimalAmount(999.996), " 1000.00");
  EXPECT_EQ(twoDecimalAmount(-0.004), " 0.00");
  // Beyond every balance: held at the limit, never a broken text.
  EXPECT_EQ(twoDecimalAmount(-1e300), "-92233720368547758.08");
}

TEST(LoanEngine, ParticipationPaysItsShareAboveTheBaseAtTheYearEnd) {
  // NOI of 1,000 a month; 10 % of the year's NOI above a base of 2,000,
  // paid each December: 1,000 in month 12 and month 24.
  LoanCashFlowLines lines;
  for (MonthIndex m = 1; m <= 36; ++m) lines.add(LoanCashFlowLine::NOI, m, 1000.0);
  ParticipationRecord participation;
  participation[pf::kDefined] = 1.0f;
  participation[pf::kParticipatedLine] = 3.0f;
  participation[pf::kLinePercent] = 100.0f;
  participation[pf::kBeginDate] = 95.01f;
  participation[pf::kBase] = 2000.0f;
  participation[pf::kRates] = 10.0f;
  participation[pf::kPaymentFrequency] = 1.0f;
  ParticipationSettings settings;
  settings.start_year = 95;
  settings.window = CashFlowWindow{1, 30};
  std::vector<double> payments = participationPayments(participation, lines, settings);
  EXPECT_DOUBLE_EQ(payments[11], 1000.0);
  EXPECT_DOUBLE_EQ(payments[23], 1000.0);
  EXPECT_EQ(payments[29], 0.0);  // the partial last year pays nothing
  // Monthly: spread over the counted months of the year.
  participation[pf::kPaymentFrequency] = 0.0f;
  participation[pf::kBeginDate] = 95.07f;  // a short first year of six months
  participation[pf::kBase] = 0.0f;
  payments = participationPayments(participation, lines, settings);
  EXPECT_DOUBLE_EQ(payments[6], 100.0);   // July: 10 % of 6,000 over 6 months
  EXPECT_DOUBLE_EQ(payments[13], 100.0);
}

// The transfer file of a project with one fast loan over a three-month
// window from January 1995, and an empty one without financing.
TEST(LoanTransferFile, RowsOfAFastLoanAndTheEmptyFile) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "AB12";
  state.start_year() = 95;
  state.start_month() = 1;
  state.analysis_years() = 3;
  EXPECT_EQ(m.runProgram("LRFLXIN3"), "LRMENU40");
  EXPECT_EQ(m.drives.readText("C:AB12FLX.LPR"), "");

  LoanRecord loan = fastLoan(12000.0f, 12.0f, 12.0f, 95.01f, LoanConstantMethod::STANDARD);
  loan.name = "FIRST MORTGAGE";
  loan.toStore(m.session.store, 1);
  m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({3, 95, 1}) + "1  0\r\n");
  m.drives.replaceText("C:AB12FLX.INP", "");
  m.drives.replaceText("C:AB12FLX.PRN",
                       crlfLines({"10,\"P                                   \", 9501,  3,\"C\"",
                                  " 20,\"GROUPED TENANTS   \", 5000, 5000, 5000"}));
  state.caller_code() = 12;
  EXPECT_EQ(m.runProgram("LRFLXIN3"), "LRFXLD12");
  // 12,000 at 12 % over 12 months: 1,066.19 a month.
  EXPECT_EQ(m.drives.readText("C:AB12FLX.LPR"),
            crlfLines({"20,\"FIRST MORTGAG-DS:I\", 120.00, 110.54, 100.98",
                       "22,\"FIRST MORTGAG-DS:P\", 946.19, 955.65, 965.21",
                       "30,\"FIRST MORTGAGE    \", 11053.81, 10098.16, 9132.95"}));
  // A missing cash-flow file leaves the file empty and the chain goes on.
  m.drives.remove("C:AB12FLX.PRN");
  state.caller_code() = 0;
  EXPECT_EQ(m.runProgram("LRFLXIN3"), "LRMENU40");
  EXPECT_EQ(m.drives.readText("C:AB12FLX.LPR"), "");
}

// A window of February and March 1995: a loan that began in January shows
// its months 2 and 3; one that begins after the window writes no rows.
TEST(LoanTransferFile, AWindowAfterALoansStartAndALoanAfterTheWindow) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "AB12";
  state.start_year() = 95;
  state.start_month() = 1;
  state.analysis_years() = 3;
  LoanRecord loan = fastLoan(12000.0f, 12.0f, 12.0f, 95.01f, LoanConstantMethod::STANDARD);
  loan.name = "FIRST MORTGAGE";
  loan.toStore(m.session.store, 1);
  LoanRecord later = fastLoan(5000.0f, 10.0f, 24.0f, 95.04f, LoanConstantMethod::STANDARD);
  later.name = "LATER";
  later.toStore(m.session.store, 2);
  m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({2, 95, 2}) + "1  0\r\n");
  m.drives.replaceText("C:AB12FLX.INP", "");
  m.drives.replaceText("C:AB12FLX.PRN", crlfLines({"10,\"P                                   \", 9502,  2,\"C\"",
                                                   " 20,\"GROUPED TENANTS   \", 5000, 5000"}));
  EXPECT_EQ(m.runProgram("LRFLXIN3"), "LRMENU40");
  // 1,066.19 a month: month 2 takes 1 % of 11,053.81, month 3 of 10,098.16.
  EXPECT_EQ(m.drives.readText("C:AB12FLX.LPR"),
            crlfLines({"20,\"FIRST MORTGAG-DS:I\", 110.54, 100.98",
                       "22,\"FIRST MORTGAG-DS:P\", 955.65, 965.21",
                       "30,\"FIRST MORTGAGE    \", 10098.16, 9132.95"}));
}

// A year from January 1995 with rents of 1,000 a month and an expense of
// 2,400 a year: a custom note with a balloon, a loan refinancing it and two
// participations, every figure worked by hand.
TEST(LoanTransferFile, RowsOfACustomNoteItsRefinancingAndTwoParticipations) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "AB12";
  state.start_year() = 95;
  state.start_month() = 1;
  state.analysis_years() = 3;
  ResidentStore& store = m.session.store;
  store.put((*store_map::noiSeriesSlot(store_map::NoiCategory::EXPENSES, 1))[0], 2400.0f);

  // 1,200 at 12 % paying 112.00 a month, ballooning in month 4; its funding
  // counts in the cash flow. Month 1: interest 12.00, principal 100.00,
  // balance 1,100.00; month 2: 11.00, 101.00, 999.00; month 3: 9.99,
  // 102.01, 896.99; month 4 repays 896.99.
  LoanRecord note = customNoteOf(1200.0f, 0.0f, {{12.0f, 0.0f}}, {{112.0f, 0.0f}});
  note.name = "CONSTRUCTION NOTE";
  note[lf::kBalloonMonths] = 4.0f;
  note[lf::kBalloonDate] = 95.04f;
  note.toStore(store, 1);
  // From May the balloon balance refinanced at 12 %, paying 12 % a year of
  // the balance: 8.97 interest a month and no principal, so no row 22.
  LoanRecord refinancing = customNoteOf(0.0f, 0.0f, {{12.0f, 0.0f}}, {{12.0f, 0.0f}});
  refinancing.name = "REFINANCING";
  refinancing[lf::kStartDate] = 95.05f;
  refinancing[lf::kPrincipalMethod] = 2.0f;
  refinancing[lf::kPrincipalParm1] = 1.0f;
  refinancing.toStore(store, 2);
  // 10 % of the year's EGI (12,000) above 6,000, paid in December: 600.00.
  ParticipationRecord owner;
  owner[pf::kDefined] = 1.0f;
  owner.name = "OWNER SHARE";
  owner[pf::kParticipatedLine] = 2.0f;
  owner[pf::kLinePercent] = 100.0f;
  owner[pf::kBeginDate] = 95.01f;
  owner[pf::kBase] = 6000.0f;
  owner[pf::kRates] = 10.0f;
  owner[pf::kPaymentFrequency] = 1.0f;
  owner.toStore(store, 1);
  // 10 % of half the expense (1,200 a year), spread over the months: 10.00.
  ParticipationRecord expense;
  expense[pf::kDefined] = 1.0f;
  expense.name = "EXPENSE SHARE";
  expense[pf::kParticipatedExpense] = 1.0f;
  expense[pf::kExpensePercent] = 50.0f;
  expense[pf::kBeginDate] = 95.01f;
  expense[pf::kRates] = 10.0f;
  expense.toStore(store, 2);

  m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({12, 95, 1}) + "1  0\r\n");
  m.drives.replaceText("C:AB12FLX.INP", "");
  std::string rents = " 20,\"GROUPED TENANTS   \"";
  for (int month = 1; month <= 12; ++month) rents += ", 1000";
  m.drives.replaceText("C:AB12FLX.PRN", crlfLines({"10,\"P                                   \", 9501, 12,\"C\"", rents}));
  EXPECT_EQ(m.runProgram("LRFLXIN3"), "LRMENU40");
  EXPECT_EQ(
      m.drives.readText("C:AB12FLX.LPR"),
      crlfLines({
          "20,\"CONSTRUCTION -DS:I\", 12.00, 11.00, 9.99, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00",
          "22,\"CONSTRUCTION -DS:P\", 100.00, 101.00, 102.01, 896.99, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00",
          "25,\"CONSTRUCTION -FUND\",-1200.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00",
          "30,\"CONSTRUCTION NOTE \", 1100.00, 999.00, 896.99, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00",
          "20,\"REFINANCING  -DS:I\", 0.00, 0.00, 0.00, 0.00, 8.97, 8.97, 8.97, 8.97, 8.97, 8.97, 8.97, 8.97",
          "25,\"REFINANCING  -FUND\", 0.00, 0.00, 0.00, 0.00,-896.99, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00",
          "30,\"REFINANCING       \", 0.00, 0.00, 0.00, 0.00, 896.99, 896.99, 896.99, 896.99, 896.99, 896.99, 896.99,"
          " 896.99",
          "10,\"OWNER SHARE       \", 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 600.00",
          "10,\"EXPENSE SHARE     \", 10.00, 10.00, 10.00, 10.00, 10.00, 10.00, 10.00, 10.00, 10.00, 10.00, 10.00,"
          " 10.00",
      }));
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

TEST(LoanTransferFile, RowsReadBack) {
  const std::vector<LoanFileRow> rows =
      readLoanParticipationRows("20,\"A-DS:I            \", 1.50,-0.25\r\n\r\n10,\"P                 \", 0.00, 3.00\r\n", 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].code, 20);
  EXPECT_EQ(rows[0].amounts, (std::vector<double>{1.5, -0.25}));
  EXPECT_EQ(rows[1].label, "P                 ");
  EXPECT_THROW(readLoanParticipationRows("20,\"A\", 1.50\r\n", 2), DosError);
}

}  // namespace
}  // namespace lr
