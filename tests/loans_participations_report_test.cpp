/*
 * Checks the loan and participation report on two levels. The first tests fill records by hand,
 * pass them to the loan_report functions and compare the returned text lines. The others store
 * records in a project fixture, queue keystrokes, run the program and read back the report file,
 * the screen or the printer bytes, so records and keys have to be in place before runProgram. A
 * complete key script ends with the name of the next program; a script that runs out throws
 * KeyScriptExhausted and leaves the screen as it stood for inspection. Many checks use fixed line
 * indexes, so a change to the heading or page length shifts them.
 */
#include "cashflow/loan_report_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compute/transfer_status_file.h"
#include "shared/store_map.h"
#include "report_fixture.h"
#include "test_support.h"

namespace lr {
namespace {

namespace lf = loan_field;
namespace pf = participation_field;
using test::repeat;

// The clamp to 0 matters because field() passes a negative count when a figure is wider than its
// column. Cast to size_t, that would become a huge length and the string constructor would throw;
// with the clamp the figure is kept whole without padding.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); }

// Ends each text with CR LF, the last one included, which is the shape of the text files the tests
// put on the drive.
std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

// Splits at CR LF and drops the separators. Empty lines between two separators are kept, because
// the tests count lines by index: "a\r\n\r\nb" gives "a", "" and "b". A final CR LF adds no extra
// empty line, and empty text gives no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    // Text behind the last separator still counts as a line, so a report cut off in the middle of
    // a line shows up in the comparison.
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// A money figure right-aligned in a field: "$1,000.00" in 15 positions.
std::string field(const std::string& shown, int width) { return blanks(width - static_cast<int>(shown.size())) + shown; }
// A schedule line: the date (or "Yr Total") and the four figures as shown.
std::string scheduleLine(const std::string& date, const std::string& funding, const std::string& interest,
                         const std::string& principal, const std::string& balance) {
  // With an eight-character date the parts add up to 8 + 2 + 17 + 1 + 15 + 1 + 15 + 2 + 17 = 78
  // characters. The tests below find month rows by exactly this length and a slash at index 4, as
  // in "   1/ 95"; a total row has the same length but a letter there.
  return date + "  " + field(funding, 17) + " " + field(interest, 15) + " " + field(principal, 15) + "  " +
         field(balance, 17);
}
// Two blanks and 76 dashes make 78 characters, the width of a schedule line.
const std::string kDashes = "  " + std::string(76, '-');

// Dates are numbers of the form year.month with years counted from 1900, so 95.01 is January 1995
// and 124.12 is December 2024. The end date is not derived here: a test that compares the loan's
// text has to set kEndDate itself.
LoanRecord fastLoan(const std::string& name, float principal, float rate, float term, float start) {
  LoanRecord loan;
  loan.name = name;
  loan[lf::kDefined] = 1.0f;
  loan[lf::kPrincipal] = principal;
  loan[lf::kAnnualRate] = rate;
  loan[lf::kTermMonths] = term;
  loan[lf::kStartDate] = start;
  // Keeps the principal out of the Funding column: the first month of such a loan shows $0.00
  // there although the balance starts at the full principal.
  loan[lf::kInitialFundingExcluded] = 1.0f;
  return loan;
}

// An input kind of 1 selects the custom note's wording and rules. The initial funding flag stays
// unset, so the starting principal shows as funding in the first month unless the test sets the
// flag.
LoanRecord customNote(const std::string& name, float start, float term) {
  LoanRecord loan;
  loan.name = name;
  loan[lf::kDefined] = 1.0f;
  loan[lf::kInputKind] = 1.0f;
  loan[lf::kStartDate] = start;
  loan[lf::kTermMonths] = term;
  return loan;
}

// ------------------------------------------------------------ the lines

TEST(LoanReportLines, AParticipationInWords) {
  // The name is padded with blanks on purpose: the expected heading continues with " to Investor"
  // right after the last letter, so the padding has to be trimmed.
  ParticipationRecord p;
  p.name = "EQUITY PARTNER    ";
  p[pf::kDefined] = 1.0f;
  p[pf::kInvestorNumber] = 2.0f;
  p[pf::kParticipatedLine] = 3.0f;  // NOI
  p[pf::kLinePercent] = 50.0f;
  p[pf::kParticipatedExpense] = 1.0f;
  p[pf::kExpensePercent] = 25.0f;
  // The sign of the base chooses the wording: a negative value is a base year, here 1996, and a
  // positive one is a base amount, as with 120000 in the second record.
  p[pf::kBase] = -96.0f;  // base year 1996
  p[pf::kBeginDate] = 95.01f;
  // Rates are stored as pairs of a rate and the date it runs to. The second rate has no date and
  // therefore prints "to end of analysis".
  p[pf::kRates] = 20.0f;
  p[pf::kRates + 1] = 97.12f;
  p[pf::kRates + 2] = 25.0f;
  p[pf::kResidualPercent] = 10.0f;
  p[pf::kPaymentFrequency] = 1.0f;
  const auto mnemonic = [](int n) { return n == 1 ? std::string("RETX") : std::string("????"); };
  // The expense share's field "+###,#" shows its sign just before the digits.
  EXPECT_EQ(loan_report::participationLines(p, 1, mnemonic),
            (std::vector<std::string>{
                "  Assumptions for Participation #1 EQUITY PARTNER to Investor #2",
                "",
                "    There will be a Participation in  50.0% of NOI    +25% of expense RETX",
                "    over the value in Base Year 1996 from  1/ 95 to end of analysis",
                "    Participation rates:20.000% to 12/ 97",
                blanks(24) + "25.000% to end of analysis",
                "    Payments will be yearly(Cal) with  10.0%  participation in the Residual.",
            }));

  // A base amount, no investor, no expense, monthly, no residual.
  ParticipationRecord q;
  q.name = "CASH SHARE";
  q[pf::kDefined] = 1.0f;
  q[pf::kParticipatedLine] = 4.0f;  // CF
  q[pf::kLinePercent] = 100.0f;
  q[pf::kBase] = 120000.0f;
  // Only the end of the period is given here, while the first record gives only the beginning;
  // together they cover the words for each open side.
  q[pf::kEndDate] = 99.12f;
  q[pf::kRates] = 7.5f;
  // The empty second pair prints no line and does not stop the listing: the third rate still
  // follows. Neither printed rate has a date, so both lines end with "to end of analysis".
  q[pf::kRates + 4] = 9.0f;  // pair 3 without pair 2
  // The frequency 1 above prints as yearly by calendar year and 2 as yearly by fiscal year. A
  // record that leaves it at 0 prints "monthly", as the assumptions test further down shows.
  q[pf::kPaymentFrequency] = 2.0f;
  const std::vector<std::string> lines = loan_report::participationLines(q, 2, mnemonic);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "  Assumptions for Participation #2 CASH SHARE",
                       "",
                       "    There will be a Participation in 100.0% of CF  ",
                       "    over a Base Amount of    $120,000 from beginning  to 12/ 99",
                       "    Participation rates: 7.500% to end of analysis",
                       blanks(24) + " 9.000% to end of analysis",
                       "    Payments will be yearly(Fis) with no  participation in the Residual.",
                   }));
}

TEST(LoanReportLines, ASelfAmortizingLoanAndACustomNote) {
  LoanRecord fast = fastLoan("FIRST MORTGAGE    ", 100000.0f, 12.0f, 360.0f, 95.01f);
  // The lines print the stored end date and do not work it out from start and term, so it is given
  // here: 360 months from January 1995, counting the first month, end in December 2024.
  fast[lf::kEndDate] = 124.12f;
  EXPECT_EQ(loan_report::loanLines(fast, 1), (std::vector<std::string>{
                                                 "  Assumptions for Loan #1 FIRST MORTGAGE",
                                                 "",
                                                 "    Loan is from  1/ 95 through 12/124 (360mos)",
                                                 "    Serviced at an APR of 12.000% (Standard Constant)",
                                                 "    Initial Principal:   $100,000",
                                             }));
  // The same record is changed further, and just the three lines affected are compared. Method 2
  // gives the semiannual wording in place of the standard one, and the balloon adds its date and
  // month count to the term line.
  fast[lf::kConstantMethod] = 2.0f;
  fast[lf::kBalloonDate] = 99.12f;
  fast[lf::kBalloonMonths] = 60.0f;
  fast[lf::kInvestorNumber] = 4.0f;
  const std::vector<std::string> semiannual = loan_report::loanLines(fast, 2);
  EXPECT_EQ(semiannual[0], "  Assumptions for Loan #2 FIRST MORTGAGE from Investor #4");
  EXPECT_EQ(semiannual[2], "    Loan is from  1/ 95 through 12/124 (360mos) ballooning 12/ 99 ( 60mos)");
  EXPECT_EQ(semiannual[3], "    Serviced at an APR of 12.000% (Semiannual Constant)");

  // Covers the note's optional parts in one record. The accrual list has two periods and the
  // payment list three, so the last row must leave the accrual column blank and still keep the
  // payment column in place.
  LoanRecord note = customNote("CONSTRUCTION", 95.01f, 24.0f);
  note[lf::kInvestorNumber] = 3.0f;
  note[lf::kEndDate] = 96.12f;
  note[lf::kBalloonDate] = 96.06f;
  note[lf::kBalloonMonths] = 18.0f;
  note[lf::kPrincipal] = 500000.0f;
  note[lf::kFundingMethod] = 1.0f;
  note[lf::kFundingPercent] = 100.0f;
  note[lf::kFundingUntil] = 95.12f;
  note[lf::kExtraFunding1] = 25000.0f;
  note[lf::kExtraFunding1 + 1] = 95.06f;
  note[lf::kConstantMethod] = 1.0f;
  note[lf::kAccrualRates] = 10.0f;
  note[lf::kAccrualRates + 1] = 95.12f;
  note[lf::kAccrualRates + 2] = 11.0f;
  // The payment values are read in three ways: 8.5 prints as a percent, -1 as "Amortize" and 5000
  // as a dollar amount. Each is followed by the date it runs to, and the last has none, which
  // prints as "through end".
  note[lf::kPaymentSpecs] = 8.5f;
  note[lf::kPaymentSpecs + 1] = 95.12f;
  note[lf::kPaymentSpecs + 2] = -1.0f;
  note[lf::kPaymentSpecs + 3] = 96.03f;
  note[lf::kPaymentSpecs + 4] = 5000.0f;
  EXPECT_EQ(loan_report::loanLines(note, 3),
            (std::vector<std::string>{
                "  Assumptions for Loan #3 CONSTRUCTION from Investor #3",
                "",
                "    Loan is from  1/ 95 through 12/ 96 ( 24mos) ballooning  6/ 96 ( 18mos)",
                "    Loan shall fund 100.0% of cash requirements through 12/ 95",
                "    to a limit of    $500,000",
                "    Additional Fundings:    $25,000 on  6/ 95",
                "    Initial funding will affect Cash Flow",
                "    Loan constants will have Canadian computation",
                "",
                "         Accrual Rate               Periodic Payments",
                "    10.000% through 12/ 95     at  8.500% through 12/ 95",
                "    11.000% through end          Amortize through  3/ 96",
                blanks(26) + "         $5,000 through end   ",
            }));
}

// How a custom note's principal comes about, by its funding and principal
// methods: the lines after its term.
TEST(LoanReportLines, PrincipalAndFundingOfACustomNote) {
  // A case lists just the fields that differ from a bare note and the lines these should produce
  // between the term line and the common closing lines.
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> fields;
    std::vector<std::string> lines;
  };
  // The three principal parameters change their meaning with the method. Method 1 takes a switch
  // between NOI (0) and CF (1), a year and a factor; method 2 takes up to two loan numbers and a
  // percent; method 3 takes a percent and a capitalization rate. Likewise kFundingUntil is a date
  // for funding method 1 but a number of months for method 2, and the principal then becomes a
  // limit.
  const std::vector<Case> cases{
      {"given", {{lf::kPrincipal, 250000.0f}}, {"    Initial Principal:   $250,000"}},
      {"coverage of CF",
       {{lf::kPrincipalMethod, 1.0f}, {lf::kPrincipalParm1, 1.0f}, {lf::kPrincipalParm2, 97.0f}, {lf::kPrincipalParm3, 1.25f}},
       {"    Principal determined by covering CF in yr  97 by 1.250%"}},
      {"coverage of NOI",
       {{lf::kPrincipalMethod, 1.0f}, {lf::kPrincipalParm2, 96.0f}, {lf::kPrincipalParm3, 1.2f}},
       {"    Principal determined by covering NOI in yr  96 by 1.200%"}},
      {"refinancing two loans",
       {{lf::kPrincipalMethod, 2.0f}, {lf::kPrincipalParm1, 1.0f}, {lf::kPrincipalParm2, 2.0f}, {lf::kPrincipalParm3, 90.0f}},
       {"    Principal determined by refinancing Loan #1 and Loan #2 at  90.0%"}},
      {"refinancing one loan",
       {{lf::kPrincipalMethod, 2.0f}, {lf::kPrincipalParm1, 2.0f}, {lf::kPrincipalParm3, 100.0f}},
       {"    Principal determined by refinancing Loan #2 at 100.0%"}},
      {"capitalized NOI",
       {{lf::kPrincipalMethod, 3.0f}, {lf::kPrincipalParm1, 75.0f}, {lf::kPrincipalParm2, 9.5f}},
       {"    Principal determined by funding  75.0% of NOI capped at  9.500%"}},
      {"S-curve",
       {{lf::kFundingMethod, 2.0f}, {lf::kFundingUntil, 18.0f}, {lf::kFundingPercent, 50.0f}, {lf::kPrincipal, 1500000.0f}},
       {"    Loan shall fund a 18 month, 50.0% outstanding S-Curve", "    to a Hard Cost limit of  $1,500,000"}},
      {"cash requirements to the end",
       {{lf::kFundingMethod, 1.0f}, {lf::kFundingPercent, 80.0f}, {lf::kPrincipal, 1000.0f}},
       {"    Loan shall fund  80.0% of cash requirements through end of analysis", "    to a limit of      $1,000"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a new note, so no field set by an earlier case can change the text of
    // a later one.
    LoanRecord note = customNote("NOTE", 95.01f, 0.0f);
    note[lf::kInitialFundingExcluded] = 1.0f;
    for (const auto& [at, value] : c.fields) note[at] = value;
    // Term and end date are left at zero, and the line prints them as they are: "0/  0" and
    // "0mos".
    std::vector<std::string> expected{"  Assumptions for Loan #4 NOTE", "", "    Loan is from  1/ 95 through  0/  0 (  0mos)"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.insert(expected.end(), {"    Additional Fundings:None", "    Initial funding will not affect Cash Flow",
                                     "    Loan constants will have Standard computation", "",
                                     "         Accrual Rate               Periodic Payments"});
    EXPECT_EQ(loan_report::loanLines(note, 4), expected) << c.what;
  }
}

// A fiscal year ends in the month before its start month, so a start in July gives June. A start
// in January would give month 0 and wraps to December. Calendar years end in December whatever
// start month is stored.
TEST(LoanReportLines, YearEndMonths) {
  EXPECT_EQ(loan_report::yearEndMonth(false, 7), 12);
  EXPECT_EQ(loan_report::yearEndMonth(true, 7), 6);
  EXPECT_EQ(loan_report::yearEndMonth(true, 1), 12);
  EXPECT_EQ(loan_report::yearEndMonth(true, 0), 12);  // a damaged start month
}

// ------------------------------------------------------------ the program

// Project AB12 "TEST PROJECT", calendar years from January 1995, five
// years, without the optional heading lines.
struct LoanReportProject : test::ReportProject {
  LoanReportProject() : ReportProject(95, 5) {}

  // Writes the record into slot k of the session's store, where the program finds it; slots not
  // filled this way appear in the menu as N/A.
  void loan(int k, const LoanRecord& record) { record.toStore(m.session.store, k); }
  std::string report() const { return m.drives.readText("C:AB12LPS.LRR"); }
  std::vector<std::string> reportLines() const { return linesOf(report()); }
  // A transfer over 12 months from January 1995 whose cash flow has a
  // capital expenditure of 500 in January and 300 in March.
  void transfer() {
    // The window in the table file and the first row of the print file describe the same period,
    // 12 months from January 1995, so a change to one needs the same change in the other.
    m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({12, 95, 1}) + "1  0\r\n");
    m.drives.replaceText("C:AB12FLX.PRN",
                         crlfLines({"10,\"P" + blanks(35) + "\", 9501, 12,\"C\"",
                                    " 91,\"CAPITAL           \", 500, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0"}));
  }
};

// Keys: the menu's cursor starts on Return (row 10); loan k is k + 5 rows
// up. The destination's cursor starts on Screen.
std::string scheduleOf(int k) { return repeat("{UP}", 6 - k) + "{ENTER}"; }
// One row up from Return stands the assumptions report.
const std::string kAssumptions = "{UP}{ENTER}";
// Two rows up from Screen is File. The first Enter picks it and the second accepts "Yes" at the
// "All Correct" question, which starts the report.
const std::string kToFile = "{UP}{UP}{ENTER}{ENTER}";
// Ends the program from the menu. It works without moving because the cursor is on the return row
// again each time the menu comes back.
const std::string kReturn = "{ENTER}";

// 34 blanks centre the 12 letters in 80 columns: (80 - 12) / 2. The other report titles are
// centred the same way with an odd half rounded down, as in (80 - 33) / 2 = 23 for a schedule.
const std::string kTitle = blanks(34) + "TEST PROJECT";

TEST(LoansParticipationsReport, MenuRowsAndTheWayBack) {
  LoanReportProject p;
  p.loan(1, fastLoan("FIRST MORTGAGE", 100000.0f, 12.0f, 360.0f, 95.01f));
  LoanRecord construction = customNote("CONSTRUCTION", 95.01f, 24.0f);
  construction[lf::kFundingMethod] = 1.0f;
  p.loan(3, construction);
  test::TestMachine& m = p.m;
  // With no keys at all the program draws its menu and stops at the first wait for a key, so the
  // rows can be checked untouched.
  m.type("");
  EXPECT_THROW(m.runProgram("LRDDBT14"), KeyScriptExhausted);
  EXPECT_EQ(m.row(2, 26), "Loans and Participations Reports");
  EXPECT_EQ(m.row(5), blanks(14) + "Amort Sched for Loan #1 [ ] FIRST MORTGAGE");
  EXPECT_EQ(m.row(6), blanks(38) + "[ ] N/A");
  EXPECT_EQ(m.row(7), blanks(14) + "Amort Sched for Loan #3 [ ] CONSTRUCTION      (C/F Comp Req)");
  EXPECT_EQ(m.row(8), blanks(38) + "[ ] N/A");
  EXPECT_EQ(m.row(9), blanks(19) + "Assumptions Report [ ]");
  EXPECT_EQ(m.row(10), blanks(38) + "[ ] Return to Loan/Participation Menu");
  EXPECT_NE(m.row(25).find(test::kBoxPrompt), std::string::npos);

  // An N/A row and F10 show the menu again; Return goes back to the loans.
  struct Case {
    const char* what;
    std::string keys;
  };
  // Each script runs on a project without loans, which is why the row of loan 2 counts as N/A. In
  // the last one "No" returns to the destination choice rather than to the menu, so it takes an
  // F10 before Return.
  for (const Case& c : std::vector<Case>{{"return", kReturn},
                                         {"N/A row", scheduleOf(2) + kReturn},
                                         {"F10 in the menu", "{F10}" + kReturn},
                                         {"F10 at the destination", kAssumptions + "{F10}" + kReturn},
                                         {"No at All Correct", kAssumptions + "{UP}{UP}{ENTER}{DOWN}{ENTER}{F10}" + kReturn}}) {
    LoanReportProject q;
    q.m.type(c.keys);
    EXPECT_EQ(q.m.runProgram("LRDDBT14"), "LRDDBT12") << c.what;
    EXPECT_FALSE(q.m.drives.exists("C:AB12LPS.LRR")) << c.what;
  }
}

TEST(LoansParticipationsReport, DestinationScreenTexts) {
  LoanReportProject p;
  // Stops after picking File but before answering "All Correct", the moment at which both the
  // marked destination and the question are visible.
  p.m.type(kAssumptions + "{UP}{UP}{ENTER}");
  EXPECT_THROW(p.m.runProgram("LRDDBT14"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(7, 24), "Send Report to [X] File C:AB12LPS.LRR");
  EXPECT_EQ(p.m.row(8, 24), "               [ ] Printer");
  EXPECT_EQ(p.m.row(9, 24), "               [ ] Screen");
  EXPECT_EQ(p.m.row(20, 27), "All Correct [ ] Yes");
  EXPECT_EQ(p.m.row(21, 27), "            [ ] No");

  LoanReportProject q;
  q.m.type(kAssumptions + kToFile);
  EXPECT_THROW(q.m.runProgram("LRDDBT14"), KeyScriptExhausted);  // back at the menu
  EXPECT_EQ(q.m.row(10, 39), "[ ] Return to Loan/Participation Menu");
}

TEST(LoansParticipationsReport, AssumptionsOfEveryParticipationThenEveryLoan) {
  LoanReportProject p;
  ParticipationRecord share;
  share.name = "CASH SHARE";
  share[pf::kDefined] = 1.0f;
  share[pf::kParticipatedLine] = 5.0f;
  share[pf::kLinePercent] = 100.0f;
  share[pf::kBase] = 5000.0f;
  share[pf::kBeginDate] = 95.01f;
  share[pf::kRates] = 10.0f;
  // Both records go into slot 2 with slot 1 left empty. The report skips the empty slots but keeps
  // the slot number in the headings, so "#2" is expected for both.
  share.toStore(p.m.session.store, 2);
  LoanRecord first = fastLoan("FIRST MORTGAGE", 100000.0f, 12.0f, 360.0f, 95.01f);
  first[lf::kEndDate] = 124.12f;
  p.loan(2, first);
  p.m.type(kAssumptions + kToFile + kReturn);
  EXPECT_EQ(p.m.runProgram("LRDDBT14"), "LRDDBT12");
  std::vector<std::string> expected{"", "", "", kTitle, blanks(18) + "LOANS AND PARTICIPATIONS ASSUMPTIONS REPORT", "", "", "",
                                    "  Assumptions for Participation #2 CASH SHARE",
                                    "",
                                    "    There will be a Participation in 100.0% of NCF ",
                                    "    over a Base Amount of      $5,000 from  1/ 95 to end of analysis",
                                    "    Participation rates:10.000% to end of analysis",
                                    "    Payments will be monthly with no  participation in the Residual.",
                                    "", "", "",
                                    "  Assumptions for Loan #2 FIRST MORTGAGE",
                                    "",
                                    "    Loan is from  1/ 95 through 12/124 (360mos)",
                                    "    Serviced at an APR of 12.000% (Standard Constant)",
                                    "    Initial Principal:   $100,000",
                                    "", "", ""};
  // The lines listed above come to 25, so the remaining 41 of a 66-line page are expected to be
  // empty.
  expected.resize(66, "");  // the page filled to its end
  EXPECT_EQ(p.reportLines(), expected);
}

TEST(LoansParticipationsReport, ScheduleOfASelfAmortizingLoanAndItsPages) {
  LoanReportProject p;
  p.loan(1, fastLoan("FIRST MORTGAGE", 100000.0f, 12.0f, 360.0f, 95.01f));
  p.m.type(scheduleOf(1) + kToFile + kReturn);
  EXPECT_EQ(p.m.runProgram("LRDDBT14"), "LRDDBT12");
  const std::vector<std::string> lines = p.reportLines();
  const std::vector<std::string> top{"", "", "", kTitle, blanks(23) + "AMORTIZATION SCHEDULE FOR LOAN #1", "", "", "",
                                     "   Date           Funding        Interest       Principal       Ending Balance",
                                     kDashes};
  // Stops the test before the fixed indexes below, up to 75, could read past the end of a short
  // report.
  ASSERT_GT(lines.size(), 80u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), top);
  // 100,000 at 12 % over 360 months pays 1,028.61: in month 1 interest
  // 1,000.00 and principal 28.61 leave 99,971.39; in month 2 interest on
  // 99,971 is 999.71, principal 28.90, balance 99,942.49.
  EXPECT_EQ(lines[10], scheduleLine("   1/ 95", "$0.00", "$1,000.00", "$28.61", "$99,971.39"));
  EXPECT_EQ(lines[11], scheduleLine("   2/ 95", "$0.00", "$999.71", "$28.90", "$99,942.49"));
  // December 1995 closes the year: the dash line, its total and an empty line.
  EXPECT_EQ(lines[22], kDashes);
  EXPECT_TRUE(lines[23].starts_with("Yr Total  ")) << lines[23];
  EXPECT_EQ(lines[24], "");
  EXPECT_TRUE(lines[25].starts_with("   1/ 96")) << lines[25];
  // Page 1: 10 heading lines and three years of 15 lines leave 6 lines for
  // January to June 1998 before the 62nd; page 2 starts with July.
  EXPECT_TRUE(lines[60].starts_with("   6/ 98")) << lines[60];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 61, lines.begin() + 66), std::vector<std::string>(5, ""));
  const std::vector<std::string> pageTwo{"", "", blanks(72) + "PAGE   2", "", "", "", "",
                                         "   Date           Funding        Interest       Principal       Ending Balance",
                                         kDashes};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 66, lines.begin() + 75), pageTwo);
  EXPECT_TRUE(lines[75].starts_with("   7/ 98")) << lines[75];
  // 360 months and 30 year totals; the last month repays the balance.
  int months = 0;
  int totals = 0;
  for (const std::string& line : lines) {
    // Counts month rows by their width and the slash of the date, so headings, dash lines and
    // totals are left out.
    if (line.size() == 78 && line[4] == '/') ++months;
    if (line.starts_with("Yr Total")) ++totals;
  }
  EXPECT_EQ(months, 360);
  EXPECT_EQ(totals, 30);
  // Searches from the end, so the first match is the total of the last year. On this reverse
  // iterator, last + 2 goes back towards the start, past the dash line to the row of December
  // 2024.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.starts_with("Yr Total"); });
  ASSERT_NE(last, lines.rend());
  EXPECT_TRUE(last->ends_with(field("$0.00", 17))) << *last;
  EXPECT_TRUE((last + 2)->starts_with("  12/124")) << *(last + 2);
}

// 1,200 at 12 % over 12 months pays 106.62 a month. Worked by hand, month by
// month (interest 1 % of the balance rounded to whole dollars):
//   interest 12.00 11.05 10.10 9.13 8.16 7.17 6.18 5.17 4.16 3.14 2.10 1.06
//   balance 1105.38 1009.81 913.29 815.80 717.34 617.89 517.45 416.00
//           313.54 210.06 105.54, and the twelfth payment shrinks to 106.60.
TEST(LoansParticipationsReport, YearTotalsAfterEachYearEndMonth) {
  // The same loan runs under different year ends. All twelve months are printed each time, but a
  // total appears only after a year-end month: the June total from January 1995 is 12.00 + 11.05 +
  // 10.10 + 9.13 + 8.16 + 7.17 = 57.61 of interest.
  struct Case {
    const char* what;
    bool fiscal;
    int startMonth;
    float loanStart;
    std::vector<std::string> totals;  // each year total line
  };
  const std::vector<Case> cases{
      {"calendar", false, 1, 95.01f, {scheduleLine("Yr Total", "$0.00", "$79.42", "$1,200.00", "$0.00")}},
      // A fiscal year from July: the months April to June 1995 make a year.
      {"fiscal from July", true, 7, 95.04f, {scheduleLine("Yr Total", "$0.00", "$33.15", "$286.71", "$913.29")}},
      // From January 1995 the June total holds six months; July to December
      // end without a total.
      {"fiscal, six months", true, 7, 95.01f, {scheduleLine("Yr Total", "$0.00", "$57.61", "$582.11", "$617.89")}},
  };
  for (const Case& c : cases) {
    LoanReportProject p;
    // Replaces the fixture's calendar settings and has to come before the run, since the year-end
    // month follows from these two values.
    p.m.session.state.fiscal_year_flag() = c.fiscal ? 1 : 0;
    p.m.session.state.start_month() = static_cast<std::int16_t>(c.startMonth);
    p.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, c.loanStart));
    p.m.type(scheduleOf(1) + kToFile + kReturn);
    EXPECT_EQ(p.m.runProgram("LRDDBT14"), "LRDDBT12") << c.what;
    std::vector<std::string> totals;
    std::vector<std::string> months;
    for (const std::string& line : p.reportLines()) {
      if (line.starts_with("Yr Total")) totals.push_back(line);
      if (line.size() == 78 && line[4] == '/') months.push_back(line);
    }
    EXPECT_EQ(totals, c.totals) << c.what;
    // Guards back() on the next line, which needs at least one month row.
    ASSERT_EQ(months.size(), 12u) << c.what;
    EXPECT_EQ(months.back().substr(0, 8), c.loanStart == 95.01f ? "  12/ 95" : "   3/ 96") << c.what;
  }
  // The calendar loan's last month: the payment shrinks to 1.06 + 105.54.
  LoanReportProject p;
  p.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  p.m.type(scheduleOf(1) + kToFile + kReturn);
  p.m.runProgram("LRDDBT14");
  const std::vector<std::string> lines = p.reportLines();
  EXPECT_EQ(lines[21], scheduleLine("  12/ 95", "$0.00", "$1.06", "$105.54", "$0.00"));
  // Month rows start at index 10, so July is at 16. Its principal is the fall of the balance,
  // 617.89 - 517.45 = 100.44, and with the interest of 6.18 it makes up the payment of 106.62.
  EXPECT_EQ(lines[16], scheduleLine("   7/ 95", "$0.00", "$6.18", "$100.44", "$517.45"));
}

// A custom note refinancing the balloon of loan 1 starts with that balance:
// loan 1 (100,000 at 12 %) balloons in its second month with 99,971.39; the
// note funds it in March 1995, accrues 1 % a month (999.71) and amortizes it
// over 360 months with 999.7139 / (1 - 1.01^-360) = 1,028.32.
TEST(LoansParticipationsReport, ARefinancingNoteStartsWithTheBalloonBalance) {
  LoanReportProject p;
  LoanRecord first = fastLoan("BRIDGE", 100000.0f, 12.0f, 360.0f, 95.01f);
  first[lf::kBalloonDate] = 95.02f;
  // The count includes the first month, so January and February 1995 make 2.
  first[lf::kBalloonMonths] = 2.0f;
  p.loan(1, first);
  LoanRecord note = customNote("TAKEOUT", 95.03f, 360.0f);
  // Method 2 takes the principal from loan 1, named in the first parameter, at 100 percent. The
  // second parameter stays 0 because there is no second loan.
  note[lf::kPrincipalMethod] = 2.0f;
  note[lf::kPrincipalParm1] = 1.0f;
  note[lf::kPrincipalParm3] = 100.0f;
  note[lf::kAccrualRates] = 12.0f;
  // -1 makes the note amortize over its term in place of paying a fixed percent or amount.
  note[lf::kPaymentSpecs] = -1.0f;
  p.loan(2, note);

  p.m.type(scheduleOf(1) + kToFile + kReturn);
  p.m.runProgram("LRDDBT14");
  std::vector<std::string> lines = p.reportLines();
  EXPECT_EQ(lines[10], scheduleLine("   1/ 95", "$0.00", "$1,000.00", "$28.61", "$99,971.39"));
  // In the balloon month the whole remaining balance is repaid as principal and no interest is
  // shown.
  EXPECT_EQ(lines[11], scheduleLine("   2/ 95", "$0.00", "$0.00", "$99,971.39", "$0.00"));
  EXPECT_EQ(lines[12], "");  // the balloon ends the schedule

  LoanReportProject q;
  // Loan 1 must be stored as well although only the note's schedule is printed, because the note's
  // opening balance is computed from it.
  q.loan(1, first);
  q.loan(2, note);
  q.m.type(scheduleOf(2) + kToFile + kReturn);
  q.m.runProgram("LRDDBT14");
  lines = q.reportLines();
  EXPECT_EQ(lines[4], blanks(23) + "AMORTIZATION SCHEDULE FOR LOAN #2");
  // The balance shows in the Funding column because the note leaves the initial funding flag
  // unset. The payment of 1,028.32 less 999.71 of interest repays 28.61 and leaves 99,942.78.
  EXPECT_EQ(lines[10], scheduleLine("   3/ 95", "$99,971.39", "$999.71", "$28.61", "$99,942.78"));
}

// A note without term and balloon runs 480 months; one that funds cash
// requirements funds the negative cash flow of the last transfer, and
// nothing without one.
TEST(LoansParticipationsReport, OpenEndedNoteAndCashRequirements) {
  LoanReportProject p;
  LoanRecord open = customNote("OPEN NOTE", 95.01f, 0.0f);
  open[lf::kPrincipal] = 1000.0f;
  open[lf::kInitialFundingExcluded] = 1.0f;
  p.loan(1, open);
  p.m.type(scheduleOf(1) + kToFile + kReturn);
  p.m.runProgram("LRDDBT14");
  int months = 0;
  std::string last;
  for (const std::string& line : p.reportLines()) {
    if (line.size() == 78 && line[4] == '/') {
      ++months;
      last = line;
    }
  }
  EXPECT_EQ(months, 480);
  // 480 months from January 1995 end in December 2034, printed as year 134. Without accrual rates
  // or payments the principal stays unchanged to the last row.
  EXPECT_EQ(last, scheduleLine("  12/134", "$0.00", "$0.00", "$0.00", "$1,000.00"));

  LoanRecord funded = customNote("LINE OF CREDIT", 95.01f, 12.0f);
  funded[lf::kPrincipal] = 1000.0f;  // the limit
  funded[lf::kFundingMethod] = 1.0f;
  funded[lf::kFundingPercent] = 100.0f;
  funded[lf::kInitialFundingExcluded] = 1.0f;
  // Runs the same note with and without the transfer files. Their absence is no error: the report
  // is still written, with every figure at zero.
  for (const bool withTransfer : {true, false}) {
    LoanReportProject q;
    if (withTransfer) q.transfer();
    q.loan(1, funded);
    q.m.type(scheduleOf(1) + kToFile + kReturn);
    EXPECT_EQ(q.m.runProgram("LRDDBT14"), "LRDDBT12");
    const std::vector<std::string> lines = q.reportLines();
    if (withTransfer) {
      EXPECT_EQ(lines[10], scheduleLine("   1/ 95", "$500.00", "$0.00", "$0.00", "$500.00"));
      EXPECT_EQ(lines[11], scheduleLine("   2/ 95", "$0.00", "$0.00", "$0.00", "$500.00"));
      // March's 300 adds to January's 500. The sum of 800 is below the limit of 1,000, so both
      // amounts are funded in full.
      EXPECT_EQ(lines[12], scheduleLine("   3/ 95", "$300.00", "$0.00", "$0.00", "$800.00"));
      // The total adds up the funding of the year, but its last column repeats the closing balance
      // rather than a sum.
      EXPECT_EQ(lines[23], scheduleLine("Yr Total", "$800.00", "$0.00", "$0.00", "$800.00"));
    } else {
      EXPECT_EQ(lines[10], scheduleLine("   1/ 95", "$0.00", "$0.00", "$0.00", "$0.00"));
      EXPECT_EQ(lines[23], scheduleLine("Yr Total", "$0.00", "$0.00", "$0.00", "$0.00"));
    }
  }
}

TEST(LoansParticipationsReport, PrinterAndScreen) {
  // The printer: the test form feed, the lines, a form feed at the end.
  LoanReportProject p;
  // The form feeds checked below are expected with this setting on.
  p.m.session.state.use_form_feed() = 1;
  p.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  // One row up from Screen is Printer; after the two Enters the program waits at the message about
  // the printer, where this script runs out.
  p.m.type(scheduleOf(1) + "{UP}{ENTER}{ENTER}");
  EXPECT_THROW(p.m.runProgram("LRDDBT14"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(25), blanks(5) + "  [ANY KEY] = Continue   [F10] = Stop Report and return to Menu");
  EXPECT_EQ(p.m.row(12, 8), "Please make sure that the printer is ready to print and the print");
  LoanReportProject q;
  q.m.session.state.use_form_feed() = 1;
  q.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  // The "x" is the any-key answer to the printer message; the report then prints, and Return
  // leaves the menu.
  q.m.type(scheduleOf(1) + "{UP}{ENTER}{ENTER}x" + kReturn);
  EXPECT_EQ(q.m.runProgram("LRDDBT14"), "LRDDBT12");
  const std::string& printed = q.m.printer.bytes();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), '\f');
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_NE(printed.find(scheduleLine("  12/ 95", "$0.00", "$1.06", "$105.54", "$0.00") + "\r\n"), std::string::npos);

  // The screen: 25 lines a page with a bottom margin of 2, so that the
  // heading and December 1995 fill page 1 and the year total waits for page 2.
  LoanReportProject s;
  s.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  // The cursor starts on Screen, so two Enters pick and confirm it. The script ends at the first
  // page's prompt, which keeps that page on display.
  s.m.type(scheduleOf(1) + "{ENTER}{ENTER}");
  EXPECT_THROW(s.m.runProgram("LRDDBT14"), KeyScriptExhausted);
  EXPECT_EQ(s.m.row(25), blanks(6) + "[ANY KEY] = Next page   [F10] = Stop Report and return to Menu");
  EXPECT_EQ(s.m.screenText().find("Yr Total"), std::string::npos) << s.m.dump();
  EXPECT_NE(s.m.screenText().find("  12/ 95"), std::string::npos) << s.m.dump();
  // F10 at the page stops the report and shows the menu.
  LoanReportProject t;
  t.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  t.m.type(scheduleOf(1) + "{ENTER}{ENTER}{F10}" + kReturn);
  EXPECT_EQ(t.m.runProgram("LRDDBT14"), "LRDDBT12");
}

TEST(LoansParticipationsReport, AFailedWriteIsShownAndTheMenuComesBack) {
  LoanReportProject p;
  // Makes writes to the report file fail. The error has to be shown and wait for a key, and the
  // program must not end on it.
  p.m.drives.failWritesTo = "C:AB12LPS.LRR";
  p.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  p.m.type(scheduleOf(1) + kToFile);
  EXPECT_THROW(p.m.runProgram("LRDDBT14"), KeyScriptExhausted);
  EXPECT_NE(p.m.screenText().find("ERROR #61 HAS OCCURRED DURING THE REPORT"), std::string::npos) << p.m.dump();
  EXPECT_EQ(p.m.row(25, 24), "[ANY KEY] = Return to Menu");

  LoanReportProject q;
  q.m.drives.failWritesTo = "C:AB12LPS.LRR";
  q.loan(1, fastLoan("SHORT LOAN", 1200.0f, 12.0f, 12.0f, 95.01f));
  // After any key the menu is back and Return leads to the usual next program, so the failed
  // report leaves the session usable.
  q.m.type(scheduleOf(1) + kToFile + "x" + kReturn);
  EXPECT_EQ(q.m.runProgram("LRDDBT14"), "LRDDBT12");
}

// The loans menu's "Print Assumptions/Schedules" row starts the report.
TEST(LoansParticipationsReport, ReachedFromTheLoansMenu) {
  LoanReportProject p;
  // One row up from the return row, where the cursor starts, is the row that starts the report.
  p.m.type("{UP}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRDDBT12"), "LRDDBT14");
}

}  // namespace
}  // namespace lr
