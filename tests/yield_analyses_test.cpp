#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/investor_yield.h"
#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "compute/monthly_files.h"
#include "compute/transfer_status_file.h"
#include "compute/yield_screens.h"
#include "compute/yield_series.h"
#include "compute/yield_tables.h"
#include "shared/loan_records.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

namespace yf = yield_field;

// A field of a template written right-aligned in `width` positions.
std::string right(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ') + text;
}
// "$$##########," with a whole-dollar text such as "$120,000".
std::string money(const std::string& text) { return right(text, 13); }

// A project of five years from January 1995 whose cash-flow transfer holds
// 36 months of a rent of 1,000 a month and nothing else: the NOI is 12,000
// a year, at the cap rate of 10 % worth 120,000.
struct YieldProject {
  test::TestMachine m;

  explicit YieldProject(int months = 36) {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 5;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    m.session.store.put(store_map::kProjectTitle, "STORE TITLE");
    writeTransferStatusFile(m.drives, transferStatusFileName(state), TransferWindow{months, 95, 1},
                            MinimumRentDisplay::ALL_TENANTS, {});
    const TransferWindow window{months, 95, 1};
    std::string text = cashFlowHeaderLine("TEST PROJECT", window, months, false);
    text += transferRow(20, "GROUPED TENANTS", std::vector<double>(static_cast<std::size_t>(months), 1000.0));
    m.drives.replaceText(monthlyCashFlowFileName(state), text);
  }

  void parameters(int basis, float capRate) {
    YieldParameters p = YieldParameters::fromStore(m.session.store);
    p[yf::kReversionBasis] = static_cast<float>(basis);
    p[yf::kCapRate] = capRate;
    p.toStore(m.session.store);
  }

  std::string run(std::string_view keys) {
    m.type(keys);
    return m.runProgram("LRFXLD12");
  }
  // Plays keys that end while the program waits; the screen stays as it was.
  void runUntilKeysEnd(std::string_view keys) {
    m.type(keys);
    EXPECT_THROW(m.runProgram("LRFXLD12"), KeyScriptExhausted) << m.dump();
  }
};

// The two data questions answered No.
const std::string kNoQuestions = "{DOWN}{ENTER}{DOWN}{ENTER}";
const std::string kToPresentValue = "{UP}{UP}{UP}{UP}{ENTER}";
const std::string kToPricingMatrix = "{UP}{UP}{UP}{ENTER}";

TEST(YieldAnalysesProgram, MenuAndTheWaysBack) {
  YieldProject p;
  p.runUntilKeysEnd(kNoQuestions);
  EXPECT_EQ(p.m.row(2, 34), "Yield Analyses");
  EXPECT_EQ(p.m.row(8), "               Present Value Analysis [ ]");
  EXPECT_EQ(p.m.row(12, 39), "[ ] Return to Report Menu");
  EXPECT_EQ(p.m.row(17), "         is starting  1/1995 for  36 months.   This is set when reprompted");
  EXPECT_EQ(p.m.screen.cursorRow(), 12);
  EXPECT_EQ(p.m.session.state.caller_code(), 0);

  // Nothing changed: straight back to the report menu.
  YieldProject back;
  EXPECT_EQ(back.run(kNoQuestions + "{ENTER}"), "LRMENU40");
  EXPECT_EQ(back.m.session.state.entry_mode(), 0);

  // The loans are maintained with the yield analyses as their caller.
  YieldProject loans;
  EXPECT_EQ(loans.run(kNoQuestions + "{UP}{ENTER}"), "LRDDBT12");
  EXPECT_EQ(loans.m.session.state.caller_code(), mode::LOANS_FROM_YIELD);
}

TEST(YieldAnalysesProgram, MissingOrDamagedTransferFiles) {
  YieldProject none;
  none.m.drives.remove(transferStatusFileName(none.m.session.state));
  none.runUntilKeysEnd("");
  EXPECT_EQ(none.m.row(10, 9), "A Monthly Cash Flow Compute must be done prior to this Function");
  EXPECT_EQ(none.m.row(11, 18), "Press any key to return to the Report Menu...");
  YieldProject noneBack;
  noneBack.m.drives.remove(transferStatusFileName(noneBack.m.session.state));
  EXPECT_EQ(noneBack.run("x"), "LRMENU40");

  // A cash-flow file with fewer months than the window.
  YieldProject damaged;
  writeTransferStatusFile(damaged.m.drives, transferStatusFileName(damaged.m.session.state),
                          TransferWindow{48, 95, 1}, MinimumRentDisplay::ALL_TENANTS, {});
  damaged.runUntilKeysEnd("");
  EXPECT_EQ(damaged.m.row(10, 3), "Please redo the Monthly Cash Flow Compute, reprompting for the status file.");
  // A window before the analysis start.
  YieldProject early;
  writeTransferStatusFile(early.m.drives, transferStatusFileName(early.m.session.state),
                          TransferWindow{36, 94, 1}, MinimumRentDisplay::ALL_TENANTS, {});
  early.runUntilKeysEnd("");
  EXPECT_EQ(early.m.row(10, 3), "Please redo the Monthly Cash Flow Compute, reprompting for the status file.");
}

// Present value to January 1995, monthly, at 12 % for both: the rent of a
// year is worth 1000 x (1 - 1.01 ^ -12) / 0.01 = 11,255.08 and the sale
// after it (the next year's NOI at 10 %) 120,000 x 1.01 ^ -12 = 106,493.91;
// after two years 21,243.39 and 94,507.94.
TEST(YieldAnalysesProgram, PresentValueToAFixedDate) {
  YieldProject p;
  p.runUntilKeysEnd(kNoQuestions + kToPresentValue + "{ENTER}" + "{ENTER}{ENTER}" + "{ENTER}" + "{ENTER}" +
                    "{ENTER}" + "12{ENTER}{ENTER}" + "x");
  EXPECT_EQ(p.m.row(1), std::string(22, ' ') + "PRESENT VALUE REPORT FOR STORE TITLE");
  EXPECT_EQ(p.m.row(5), "Monthly NPV as of  1/ 95. Rates: CF%=12.000% Res%=12.000% Cap%=10.000");
  EXPECT_EQ(p.m.row(7), " SOLD      RESIDUAL     RESIDUAL PV    %     CASH FLOW PV   %      TOTAL PV");
  EXPECT_EQ(p.m.row(9), "12/ 95  " + money("$120,000") + " " + money("$106,494") + "  90.4% " + money("$11,255") +
                            "   9.6% " + money("$117,749"));
  EXPECT_EQ(p.m.row(10), "12/ 96  " + money("$120,000") + " " + money("$94,508") + "  81.6% " + money("$21,243") +
                             "  18.4% " + money("$115,751"));
  EXPECT_EQ(p.m.row(11), "");
  EXPECT_EQ(p.m.row(25, 17), "Enter \x11\xC4\xD9 to return to Menu, any key to reprompt...");
  // The cap rate stored as 0 was shown as 10 and written back.
  EXPECT_EQ(YieldParameters::fromStore(p.m.session.store)[yf::kCapRate], 10.0f);
}

TEST(YieldAnalysesProgram, PresentValueRatesOfZeroDiscountNothing) {
  const std::string toRates = kNoQuestions + kToPresentValue + "{ENTER}" + "{ENTER}{ENTER}" + "{ENTER}" + "{ENTER}" +
                              "{ENTER}";
  // Both empty: 0 %, the year's rent 12,000 and the sale 120,000 as they are.
  YieldProject empty;
  empty.runUntilKeysEnd(toRates + "{ENTER}{ENTER}" + "x");
  EXPECT_EQ(empty.m.row(9), "12/ 95  " + money("$120,000") + " " + money("$120,000") + "  90.9% " + money("$12,000") +
                                "   9.1% " + money("$132,000"));
  // A residual rate typed as 0 is 0, not the cash-flow rate: 120,000 and
  // 11,255.08, together 131,255.08 (91.4 % and 8.6 %).
  YieldProject zero;
  zero.runUntilKeysEnd(toRates + "12{ENTER}0{ENTER}" + "x");
  EXPECT_EQ(zero.m.row(5), "Monthly NPV as of  1/ 95. Rates: CF%=12.000% Res%= 0.000% Cap%=10.000");
  EXPECT_EQ(zero.m.row(9), "12/ 95  " + money("$120,000") + " " + money("$120,000") + "  91.4% " + money("$11,255") +
                               "   8.6% " + money("$131,255"));
}

TEST(YieldAnalysesProgram, PresentValueReturnsThroughTheConformationAfterAChange) {
  YieldProject p;
  const std::string keys = kNoQuestions + kToPresentValue + "{ENTER}" + "{ENTER}{ENTER}" + "{ENTER}" + "{ENTER}" +
                           "{ENTER}" + "12{ENTER}{ENTER}" + "x" + "{ENTER}" + "{ENTER}";
  EXPECT_EQ(p.run(keys), "LRCONVA5");
  EXPECT_EQ(p.m.session.state.continuation_code(), mode::CONFORM_THEN_REPORT_MENU);
  EXPECT_EQ(p.m.session.state.entry_mode(), mode::UPDATE_ENTRY);
}

TEST(YieldAnalysesProgram, PresentValuePrintedAndEachHold) {
  // A one-year hold from each anniversary: years from 1995 and 1996 (the
  // third would need a sale in 1998).
  YieldProject p;
  p.parameters(0, 10.0f);
  p.runUntilKeysEnd(kNoQuestions + kToPresentValue + "{DOWN}{ENTER}" + "1{ENTER}" + "{ENTER}" + "{ENTER}" +
                    "{ENTER}" + "12{ENTER}{ENTER}" + "P");
  EXPECT_EQ(p.m.row(5), "Monthly NPV for  1 yr hold. Rates: CF%=12.000 Res%=12.000 Cap%=10.000");
  EXPECT_EQ(p.m.row(9), " 1/ 95  " + money("$120,000") + " " + money("$106,494") + "  90.4% " + money("$11,255") +
                            "   9.6% " + money("$117,749"));
  EXPECT_EQ(p.m.row(10, 1, 6), " 1/ 96");
  EXPECT_EQ(p.m.row(11), "");
  const std::string printed = p.m.printer.bytes();
  EXPECT_NE(printed.find("PRESENT VALUE REPORT FOR STORE TITLE\r\n"), std::string::npos);
  EXPECT_NE(printed.find("NPV ON     RESIDUAL"), std::string::npos);
  EXPECT_NE(printed.find(" 1/ 96  "), std::string::npos);
  EXPECT_EQ(printed.back(), '\f');
  // The parameters were unchanged: nothing is written.
  EXPECT_EQ(p.m.session.state.entry_mode(), 0);
}

TEST(YieldAnalysesProgram, PrintedLinesWrapAtTheLineWidthOf132) {
  test::TestMachine m;
  m.screen.printAt(1, 1, "TITLE");
  ASSERT_TRUE(yield::printReport(m.session, 1, {std::string(140, '7'), "END"}));
  EXPECT_EQ(m.printer.bytes(), "TITLE\r\n" + std::string(132, '7') + "\r\n" + std::string(8, '7') + "\r\nEND\r\n\f");
}

// The matrix to January 1995, monthly and all cash, with terminal caps of
// 10, 11 and 12 %: a sale after a year brings 120,000, 109,091 or 100,000.
const std::string kMatrixRun = kNoQuestions + kToPricingMatrix + "{ENTER}{ENTER}" + "{ENTER}" + "{ENTER}" +
                               "{ENTER}" + "3{ENTER}1{ENTER}";

// Desired yields of 10, 11 and 12 %: each price is the year's rent at the
// rate, 1000 x (1 - v ^ 12) / (1 / v - 1) with v = 1 / (1 + r / 1200), and
// the sale price times v ^ 12; where the yield equals the terminal cap the
// price is the sale price itself. The going-in cap is 12,000 over the price.
TEST(YieldAnalysesProgram, PricingMatrixOfPricesForDesiredYields) {
  YieldProject p;
  p.runUntilKeysEnd(kMatrixRun + "{DOWN}{ENTER}" + "10{ENTER}3{ENTER}1{ENTER}" + "x" + "95{ENTER}{ENTER}");
  EXPECT_EQ(p.m.row(1), std::string(25 - 5, ' ') + "PURCHASE/SALE YIELD TABLE FOR STORE TITLE");
  EXPECT_EQ(p.m.row(4), "      Purchase Price(000's)/Cap Going In as a function of IRR");
  EXPECT_EQ(p.m.row(5), "      All Cash analysis");
  EXPECT_EQ(p.m.row(6), "  (Purchased January 1995 Sold December 1995)");
  EXPECT_EQ(p.m.row(7), "                       Sale Price(000's)/Terminal Cap");
  EXPECT_EQ(p.m.row(8), "       IRR               120     109     100");
  EXPECT_EQ(p.m.row(9), "  [eff]    nom        10.00   11.00   12.00");
  EXPECT_EQ(p.m.row(10), std::string(44, '-'));
  // Effective rates: 1.00833 ^ 12 = 1.1047, 1.009167 ^ 12 = 1.1157, 1.01 ^ 12 = 1.1268.
  EXPECT_EQ(p.m.row(11), " [10.47]  10.00          120     110     102");
  EXPECT_EQ(p.m.row(12), "                      10.00   10.90   11.78");
  EXPECT_EQ(p.m.row(13), " [11.57]  11.00          119     109     101");
  EXPECT_EQ(p.m.row(14), "                      10.10   11.00   11.89");
  EXPECT_EQ(p.m.row(15), " [12.68]  12.00          118     108     100");
  EXPECT_EQ(p.m.row(16), "                      10.19   11.10   12.00");
  EXPECT_EQ(p.m.row(25, 10), "Press P to direct to printer, any other key for next page...");
}

// Prices of 100,000 and 110,000: at a terminal cap of 12 % the first earns
// exactly 12 % (the rent is 1 % a month of a price the sale returns); the
// second earns below 6 %, shown Small. The other cells are the rates at
// which the halving search from 25 % comes within 10 dollars of the price.
TEST(YieldAnalysesProgram, PricingMatrixOfYieldsForPurchasePrices) {
  YieldProject p;
  p.runUntilKeysEnd(kMatrixRun + "{ENTER}" + "{ENTER}" + "100{ENTER}2{ENTER}30{ENTER}10{ENTER}" + "x" +
                    "95{ENTER}{ENTER}");
  EXPECT_EQ(p.m.row(18, 60), "") << "the increment was refused";
  EXPECT_EQ(p.m.row(4), "      IRR as a function of Purchase Price(000's)/Cap Going In");
  EXPECT_EQ(p.m.row(8), "   Purchase Price/       120     109     100");
  EXPECT_EQ(p.m.row(9), "    Cap Going In      10.00   11.00   12.00");
  EXPECT_EQ(p.m.row(11), "           100        29.44   20.28   12.00");
  EXPECT_EQ(p.m.row(12), "        12.00");
  EXPECT_EQ(p.m.row(13), "           110        19.23   10.12   Small");
  EXPECT_EQ(p.m.row(14), "        10.91");
}

TEST(YieldAnalysesProgram, PricingMatrixRangesAndAShortCashFlow) {
  // Out of range: 8 terminal cap iterations, an increment of 6, a price
  // increment above a fifth of the price; each shows its range.
  YieldProject p;
  p.runUntilKeysEnd(kNoQuestions + kToPricingMatrix + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + "8{ENTER}");
  EXPECT_EQ(p.m.row(13, 60), "(1-7)");
  YieldProject q;
  q.runUntilKeysEnd(kMatrixRun.substr(0, kMatrixRun.size() - 8) + "6{ENTER}");
  EXPECT_EQ(q.m.row(14, 60), "(.01-5)");
  YieldProject r;
  r.runUntilKeysEnd(kMatrixRun + "{ENTER}{ENTER}" + "100{ENTER}2{ENTER}30{ENTER}");
  EXPECT_EQ(r.m.row(18, 60), "(20% of price max)");
  // A year of cash flow offers no sale year.
  YieldProject s(12);
  s.runUntilKeysEnd(kMatrixRun + "{ENTER}{ENTER}" + "100{ENTER}{ENTER}" + "x");
  EXPECT_EQ(s.m.row(20), "  The Monthly Cash Flow is too short...press any key to return to Report Menu");
  YieldProject t(12);
  EXPECT_EQ(t.run(kMatrixRun + "{ENTER}{ENTER}" + "100{ENTER}{ENTER}" + "x" + "x"), "LRCONVA5");
}

const std::string kToInvestorYield = "{UP}{UP}{ENTER}" "{UP}{ENTER}";

// An investor line: "     ##/###   ##   $$##########,   " and the IRR.
std::string investorLine(const std::string& sold, const std::string& years, const std::string& proceeds,
                         const std::string& irr) {
  return "     " + sold + "   " + right(years, 2) + "   " + money(proceeds) + "   " + irr;
}

// The equity investor puts 100,000 in on January 1995 and gets the rent of
// 1,000 a month and the sale: the search from 25 % halves until it comes
// within 100 of the 100,000 (25, 37.5, 31.25, 28.125, 29.6875, 28.90625,
// 29.296875, 29.4921875 for one year).
TEST(YieldAnalysesProgram, EquityInvestorYield) {
  YieldProject p;
  p.parameters(0, 10.0f);
  p.runUntilKeysEnd(kNoQuestions + kToInvestorYield + "{DOWN}{ENTER}" + "100000{ENTER}1{ENTER}95{ENTER}" +
                    test::repeat("{ENTER}", 6) + "{ENTER}" + "{ENTER}{ENTER}" + "{ENTER}" + "x");
  EXPECT_EQ(p.m.row(1), std::string(26 - 5, ' ') + "INVESTOR YIELD REPORT FOR STORE TITLE");
  EXPECT_EQ(p.m.row(5, 27), "Yield to Equity Investor");
  EXPECT_EQ(p.m.row(6, 17), "      Date   Yrs.       Net        Monthly");
  EXPECT_EQ(p.m.row(9, 17), investorLine("12/ 95", "1", "$120,000", "29.492%"));
  EXPECT_EQ(p.m.row(10, 17), investorLine("12/ 96", "2", "$120,000", "20.215%"));
  EXPECT_EQ(p.m.row(11), "");
  EXPECT_EQ(p.m.row(23, 25), "PRESS ANY KEY TO CONTINUE......");
  // The contribution was kept in the yield parameters.
  const YieldParameters kept = YieldParameters::fromStore(p.m.session.store);
  EXPECT_EQ(kept[yf::kEquityContributions], 100000.0f);
  EXPECT_FLOAT_EQ(kept[yf::kEquityContributions + 1], 95.01f);
  EXPECT_EQ(p.m.session.state.entry_mode(), mode::UPDATE_ENTRY);

  // Without a contribution the equity investor goes back to "Yield To:".
  YieldProject none;
  none.runUntilKeysEnd(kNoQuestions + kToInvestorYield + "{ENTER}");
  EXPECT_EQ(none.m.row(4, 36), "Yield To:");
  EXPECT_EQ(none.m.screen.cursorRow(), 7);
}

// Investor 3 holds a loan of 100,000 from January 1995 that pays 800
// interest and 100 principal a month: it puts in the balance at the
// purchase (99,900 after January and its 100 of principal) and gets 900 a
// month and the balance at each sale.
TEST(YieldAnalysesProgram, LenderYieldFromTheLoanFile) {
  YieldProject p;
  p.parameters(0, 10.0f);
  LoanRecord loan;
  loan[loan_field::kDefined] = 1;
  loan[loan_field::kInvestorNumber] = 3;
  loan[loan_field::kStartDate] = 95.01f;
  loan.name = "BANK LOAN";
  loan.toStore(p.m.session.store, 1);
  std::vector<double> balances;
  for (int m = 1; m <= 36; ++m) balances.push_back(100000.0 - 100.0 * m);
  std::string text = loanRow(20, "BANK LOAN    -DS:I", std::vector<double>(36, 800.0));
  text += loanRow(22, "BANK LOAN    -DS:P", std::vector<double>(36, 100.0));
  text += loanRow(30, "BANK LOAN", balances);
  p.m.drives.replaceText(loanParticipationFileName(p.m.session.state), text);
  p.runUntilKeysEnd(kNoQuestions + kToInvestorYield + "3{ENTER}" + "{ENTER}" + "{ENTER}{ENTER}" + "{ENTER}" + "x");
  EXPECT_EQ(p.m.row(5, 27), "Yield to BANK LOAN");
  EXPECT_EQ(p.m.row(9, 17), investorLine("12/ 95", "1", "$98,800", " 9.570%"));
  EXPECT_EQ(p.m.row(10, 17), investorLine("12/ 96", "2", "$97,600", " 9.668%"));
  EXPECT_EQ(p.m.row(11, 17), investorLine("12/ 97", "3", "$96,400", " 9.766%"));
  EXPECT_EQ(YieldParameters::fromStore(p.m.session.store)[yf::kYieldInvestor], 3.0f);
}

TEST(YieldInvestor, ContributionsSortByDateAndDropIncompletePairs) {
  YieldParameters parameters;
  const int first = yf::kEquityContributions;
  parameters[first] = 500;       // no date
  parameters[first + 2] = 300;
  parameters[first + 3] = 97.06f;
  parameters[first + 4] = 200;
  parameters[first + 5] = 96.01f;
  yield::sortContributions(parameters, first);
  EXPECT_EQ(parameters[first], 200.0f);
  EXPECT_FLOAT_EQ(parameters[first + 1], 96.01f);
  EXPECT_EQ(parameters[first + 2], 300.0f);
  EXPECT_FLOAT_EQ(parameters[first + 3], 97.06f);
  EXPECT_EQ(parameters[first + 4], 0.0f);
  EXPECT_EQ(parameters[first + 5], 0.0f);
}

TEST(YieldAnalysesProgram, F10InAnAnalysisComesBackToTheMenu) {
  YieldProject p;
  p.runUntilKeysEnd(kNoQuestions + kToPresentValue + "{F10}");
  EXPECT_EQ(p.m.row(12, 39), "[ ] Return to Report Menu");
  EXPECT_EQ(p.m.screen.cursorRow(), 12);
}

}  // namespace
}  // namespace lr
