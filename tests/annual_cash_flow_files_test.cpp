/*
 * Follows yearly projections from their text form to the printed statement, mostly by comparing
 * output with literal text. A projection is parsed from CRLF lines or built in memory, then merged
 * with other projects, turned into spreadsheet rows or printed as the annual cash flow report.
 * Tests that run a program first put its input on the drives and queue the keystrokes, because the
 * program consumes both while it runs. They then check the name of the next program it returns and
 * the files it leaves behind. The expected figures can be recomputed by hand from the inputs
 * beside them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cashflow/consolidated_projection.h"
#include "cashflow/projection_file.h"
#include "cashflow/spreadsheet_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

// The last line gets its CRLF too, so the result compares equal to a complete file. An empty
// string in the list becomes a blank line, and an empty list gives an empty text.
std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

// ------------------------------------------------------------ projection file read back

TEST(ProjectionFileReader, HeaderRecordsAndDamage) {
  // The header holds the start month, first year, number of years and two labels. Each record
  // holds a code, one amount per year and a label. Negative amounts have no blank after the comma,
  // so the parser must accept both spacings.
  const ProjectionFileContent file = readProjectionFile(crlfLines({
      " 1, 95, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"",
      "1840, 1200,-50,\"ALL TENANTS       \"",
  }));
  EXPECT_EQ(file.header.first_year, 95);
  EXPECT_EQ(file.header.years, 2);
  EXPECT_EQ(file.header.subtitle, "PRO FORMA ANALYSIS");
  ASSERT_EQ(file.lines.size(), 1u);
  EXPECT_EQ(file.lines[0].code, 1840);
  EXPECT_EQ(file.lines[0].amounts, (std::vector<double>{1200.0, -50.0}));
  // Five separate kinds of damage: a header with one label instead of two, month 13, a span of 40
  // years, a record with one amount where the header announces two, and an empty file. They must
  // throw, not yield a partly filled projection.
  for (const char* damaged : {" 1, 95, 2,\"T\"\r\n", " 13, 95, 2,\"T\",\"S\"\r\n", " 1, 95, 40,\"T\",\"S\"\r\n",
                              " 1, 95, 2,\"T\",\"S\"\r\n1840, 1,\"X\"\r\n", ""}) {
    EXPECT_THROW(readProjectionFile(damaged), DosError) << damaged;
  }
}

// ------------------------------------------------------------ consolidation

ProjectionFileContent projection(int firstYear, int years, std::vector<ProjectionLine> lines) {
  // Builds the parsed form directly, with the start month fixed at January and the title at "T".
  // Nothing here compares the amounts with the year count, so a caller must give each line exactly
  // that many values.
  ProjectionFileContent file;
  file.header = ProjectionHeader{1, firstYear, years, "T", "PRO FORMA ANALYSIS"};
  file.lines = std::move(lines);
  return file;
}

// Merging regroups lines by kind and project. Minimum rent takes 1840 for the first project and
// 1850 for the second, expenses take 2820 and 2825, while free rent and vacancy keep a single line
// without a designator.
TEST(ConsolidatedProjection, ProjectsAlignedByTheirFirstYear) {
  // The anchor AB12 runs 1995-1997; CD34 starts two years earlier (1993-1997)
  // and contributes from its third year; EF56 is missing.
  const ProjectionFileContent anchor = projection(95, 3, {{1840, {100, 100, 100}, "ALL TENANTS       "},
                                                          {2130, {10, 10, 10}, "CAM               "},
                                                          {2440, {5, 5, 5}, "VACANCY ALLOWANCE "},
                                                          {2820, {20, 20, 20}, "TAXES             "},
                                                          {2825, {1, 1, 1}, "MANAGEMENT FEE    "},
                                                          {3110, {0, 0, 0}, "ROOF              "}});
  // The first two columns belong to 1993 and 1994, before the anchor begins. Their rents 1 and 2
  // differ from the later 300, so a wrong year offset would show up in the sums.
  const ProjectionFileContent other = projection(93, 5, {{1840, {1, 2, 300, 300, 300}, "OTHER TENANTS     "},
                                                         {1850, {0, 0, 1, 1, 1}, "SHOP              "},
                                                         {2045, {0, 0, -7, 0, 0}, "FREE RENT         "},
                                                         {2820, {9, 9, 9, 9, 9}, "INSURANCE         "}});
  // The absent projection of EF56 is passed as an empty optional and must add no line and raise no
  // error.
  const std::string text = consolidatedProjectionText(
      anchor, {{"AB12", anchor}, {"CD34", other}, {"EF56", std::nullopt}}, "CONSOLIDATED CASH FLOW");
  // CD34's rent is 300 + 1 = 301 in its three shared years, and AB12's expenses are 20 + 1 = 21.
  // Free rent keeps only -7, 0, 0 from the shared years. The ROOF line is zero throughout and
  // leaves no record.
  EXPECT_EQ(text, crlfLines({
                      " 1, 95, 3,\"CONSOLIDATED CASH FLOW\",\"PRO FORMA ANALYSIS\"",
                      "1840, 100, 100, 100,\"MINIMUM RENT -AB12\"",
                      "1850, 301, 301, 301,\"MINIMUM RENT -CD34\"",
                      "2045,-7, 0, 0,\"FREE RENT         \"",
                      "2130, 10, 10, 10,\"RECOVERIES   -AB12\"",
                      "2440, 5, 5, 5,\"VAC/CREDIT LOSS   \"",
                      "2820, 21, 21, 21,\"EXPENSES     -AB12\"",
                      "2825, 9, 9, 9,\"EXPENSES     -CD34\"",
                  }));
}

// The stack file remembers which projects were consolidated, under which name and title. A file
// that cannot be used gives an empty optional instead of an exception, so the caller can go on
// without a stored stack.
TEST(ConsolidatedProjection, StackFileRoundTripAndDamage) {
  test::TestMachine m;
  const ConsolidationStack stack{"CONS", "ALL \"EAST\" PROJECTS", {"AB12", "CD34"}};
  m.drives.replaceText("C:AB12.CCF", consolidationStackText(stack));
  // Double quotes delimit the labels, so those inside the title are written as apostrophes. The
  // number after the title is the index of the last designator counted from zero: two designators
  // give 1.
  EXPECT_EQ(m.drives.readText("C:AB12.CCF"), "\"CONS\",\"ALL 'EAST' PROJECTS\",1\r\n\"AB12\"\r\n\"CD34\"\r\n");
  const std::optional<ConsolidationStack> read = readConsolidationStack(m.drives, "C:AB12.CCF");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->designators, (std::vector<std::string>{"AB12", "CD34"}));
  // The count of 99 has no designator lines behind it.
  m.drives.replaceText("C:AB12.CCF", "\"CONS\",\"T\",99\r\n");
  EXPECT_FALSE(readConsolidationStack(m.drives, "C:AB12.CCF"));
  // Here the count fits the single line that follows, but "../X" is no project designator.
  // Designators become parts of file names, so one with a path in it must not be accepted.
  m.drives.replaceText("C:AB12.CCF", "\"CONS\",\"T\",0\r\n\"../X\"\r\n");
  EXPECT_FALSE(readConsolidationStack(m.drives, "C:AB12.CCF"));
}

// Two projects with projection files; the user picks the other one, names
// the consolidation CONS and takes the default title.
TEST(ConsolidatedProjection, ProgramPicksNamesAndHandsOn) {
  // The keys are typed in three groups that follow the program's questions in order: the project
  // list, the designator, then the title. A changed question would shift the meaning of the keys
  // after it.
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "AB12";
  m.drives.replaceText("C:AB12.KYV", crlfLines({" 1, 95, 1,\"A\",\"PRO FORMA ANALYSIS\"", "1840, 100,\"ALL TENANTS       \""}));
  m.drives.replaceText("C:CD34.KYV", crlfLines({" 1, 95, 1,\"C\",\"PRO FORMA ANALYSIS\"", "1840, 50,\"ALL TENANTS       \""}));
  m.drives.replaceText("C:CD34.LRS", "");  // CD34 is a project: its name is refused for the consolidation
  m.type("{ENTER}{DOWN}{ENTER}");          // CD34, Exit
  m.type("AB1{ENTER}CD34{ENTER}");         // too short; selected
  m.type("CONS{ENTER}{ENTER}");            // the name, the default title
  // A program run returns the name of the program to start next. The caller code and the pseudo
  // designator in the store are what that later program has to go by.
  EXPECT_EQ(m.runProgram("LRRPTCF2"), "LRRPTCFD");
  EXPECT_EQ(state.caller_code(), mode::CONSOLIDATED_CASH_FLOW);
  EXPECT_EQ(m.session.store.getText(kPseudoDesignatorOffset, 4), "CONS");
  // CD34's rent moves from 1840 to 1850, since 1840 is taken by the anchor. The merged projection
  // is stored under CONS, so AB12's own projection file is not replaced by it.
  EXPECT_EQ(m.drives.readText("C:CONS.KYV"),
            crlfLines({" 1, 95, 1,\"CONSOLIDATED CASH FLOW\",\"PRO FORMA ANALYSIS\"", "1840, 100,\"MINIMUM RENT -AB12\"",
                       "1850, 50,\"MINIMUM RENT -CD34\""}));
  // The stack, unlike the projection, is stored under the anchor AB12. That is how the next run
  // for AB12 can find it.
  EXPECT_EQ(m.drives.readText("C:AB12.CCF"), "\"CONS\",\"CONSOLIDATED CASH FLOW\",1\r\n\"AB12\"\r\n\"CD34\"\r\n");
  // The stored stack is offered next time.
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRRPTCF2"), "LRRPTCFD");
  EXPECT_EQ(m.row(4, 2), "Pseudo-Desig:CONS   Title:CONSOLIDATED CASH FLOW");
}

// ------------------------------------------------------------ spreadsheet file

TEST(SpreadsheetCashFlowFile, RowsInOrderWithHeldVacancyCapitalItemsAndLoans) {
  // The input is in code order but the output is in row order. Vacancy, code 2440, waits until the
  // sales volume and parking rows are out and then becomes row 70. ALTERATIONS, code 3090, comes
  // out as row 95 after the capital items, although its code is lower, and it is kept although it
  // is zero.
  const ProjectionFileContent file = projection(95, 2, {{1840, {1000, 1100}, "ALL TENANTS       "},
                                                        {2440, {-50, -55}, "VACANCY ALLOWANCE "},
                                                        {2505, {300, 310}, "SALES VOLUME (000)"},
                                                        {2640, {10, 10}, "PARKING           "},
                                                        {2642, {5, 5}, "VENDING           "},
                                                        {2820, {200, 210}, "TAXES             "},
                                                        {3090, {0, 0}, "ALTERATIONS       "},
                                                        {3110, {70, 0}, "ROOF              "},
                                                        {3120, {30, 40}, "HVAC              "}});
  // A loan over the window from January 1995: its interest by year, its
  // balance at the last month of each year.
  std::vector<LoanFileRow> loanRows{{20, "BANK-DS:I", std::vector<double>(24, 10.0)},
                                    {30, "BANK", {}}};
  // Month m holds 1000 - m, so no two months share a balance. Month 12 gives 988 and month 24
  // gives 976; picking a neighbouring month would change the text.
  for (int m = 1; m <= 24; ++m) loanRows[1].amounts.push_back(1000.0 - m);
  const std::vector<SpreadsheetLoanRow> loans = spreadsheetLoanRows(loanRows, 1, AnalysisCalendar{95, 1, false});
  // Both capital lines are added into one row: 70 + 30 = 100 and 0 + 40 = 40. Interest is a flow
  // and is summed, 12 x 10 = 120 a year, while a balance is taken from one month.
  EXPECT_EQ(spreadsheetCashFlowText(file, false, loans, 0),
            crlfLines({"10,\"T\",\"PRO FORMA ANALYSIS\", 950101, 2,\"C\"",
                       "20,\"ALL TENANTS       \", 1000, 1100", "47,\"SALES VOLUME (000)\", 300, 310",
                       "50,\"PARKING           \", 10, 10", "50,\"VENDING           \", 5, 5",
                       "70,\"VACANCY ALLOWANCE \",-50,-55", "80,\"TAXES             \", 200, 210",
                       "91,\"CAPITAL IMPRVMNTS \", 100, 40", "95,\"ALTERATIONS       \", 0, 0",
                       "110,\"BANK-DS:I         \", 120, 120", "140,\"BANK              \", 988, 976"}));
}

// A row carries at most 19 years here. The remaining six go to a second row that repeats the row
// number and the label, while the header still announces the full 25 years. The flag passed as
// true turns the header's last label from "C" into "F".
TEST(SpreadsheetCashFlowFile, TwentyFiveYearsGiveTwoBlocks) {
  std::vector<double> amounts;
  for (int y = 1; y <= 25; ++y) amounts.push_back(y);
  const std::string text = spreadsheetCashFlowText(projection(95, 25, {{1840, amounts, "A"}}), true, {}, 0);
  std::string first = "20,\"A                 \"";
  std::string second = first;
  // Each amount equals its year number, so the first row must end at 19 and the second must run
  // from 20 to 25. The conditional yields a reference, so the text is appended to the chosen
  // string itself.
  for (int y = 1; y <= 25; ++y) (y <= 19 ? first : second) += ", " + std::to_string(y);
  EXPECT_EQ(text, crlfLines({"10,\"T\",\"PRO FORMA ANALYSIS\", 950101,25,\"F\"", first, second}));
}

// The spreadsheet file's fields are numbers or quoted labels as a
// spreadsheet's text import reads them; with LibreOffice at hand, its own
// import is asked.
TEST(SpreadsheetCashFlowFile, FieldsAreNumbersAndQuotedLabels) {
  // The inputs force both conversions: 1000.4 and -1100.6 must be rounded to whole numbers, and
  // the quotes inside the name must not end the label early.
  const std::string text = spreadsheetCashFlowText(
      projection(95, 2, {{1840, {1000.4, -1100.6}, "A \"QUOTED\" NAME"}, {2820, {5, 0}, "TAXES"}}), false, {}, 0);
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    const std::string line = text.substr(from, end - from);
    bool quoted = false;
    std::string field;
    std::vector<std::pair<bool, std::string>> fields;
    // The extra comma closes the last field, which has no separator of its own. A comma inside
    // quotes is part of the label, and the quotes stay in the field so that its first character
    // can tell a label from a number.
    for (const char c : line + ",") {
      if (c == '"') {
        quoted = !quoted;
        field += c;
      } else if (c == ',' && !quoted) {
        fields.emplace_back(!field.empty() && field.front() == '"', field);
        field.clear();
      } else {
        field += c;
      }
    }
    for (const auto& [isText, value] : fields) {
      if (isText) {
        // The search starts behind the opening quote, so the first quote it finds has to be the
        // closing one at the very end.
        EXPECT_EQ(value.find('"', 1), value.size() - 1) << line;  // no quote inside a label
      } else {
        // strtod leaves stop at the first character it cannot use. Reaching the terminator means
        // that nothing but a number stood in the field.
        char* stop = nullptr;
        std::strtod(value.c_str(), &stop);
        EXPECT_EQ(*stop, '\0') << value << " in " << line;
      }
    }
  }
  // The import check is optional: on a machine without soffice the test ends here, with the field
  // checks above already done.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return;
  // The process id in the folder name keeps test runs at the same time from sharing files.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lrcfprn" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before soffice opens it.
  std::ofstream(folder / "ABCF.csv", std::ios::binary) << text;
  // HOME points into the temporary folder, which keeps the user's own LibreOffice profile out of
  // the run. The separate output folder is needed because the input already has the name ABCF.csv,
  // and the timeout stops a hanging conversion.
  const std::string command = "cd " + folder.string() +
                              " && HOME=" + folder.string() + " timeout 120 soffice --headless --convert-to csv --outdir out ABCF.csv "
                              ">/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return;  // LibreOffice could not run here
  std::ifstream in(folder / "out" / "ABCF.csv", std::ios::binary);
  const std::string converted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  // Numbers come back as numbers (1000.4 rounded to 1000 in the file), the
  // label as text.
  EXPECT_NE(converted.find(",1000,-1101"), std::string::npos) << converted;
  EXPECT_NE(converted.find("A 'QUOTED' NAME"), std::string::npos) << converted;
}

}  // namespace
}  // namespace lr

// ------------------------------------------------------------ annual cash flow report

#include "cashflow/annual_cash_flow_lines.h"

namespace lr {
namespace {

using namespace annual_cash_flow;

// Standard amounts take 11 characters and thousands take 8, with the last place kept for the
// closing bracket. When the commas no longer fit they are dropped first, as in 123456789; digits
// that still do not fit give OVERFLOW. An amount cut to zero, such as -500 in thousands, prints as
// 0 or as a dash depending on the third argument.
TEST(AnnualCashFlowLines, NumberFormatsAndTheirThresholds) {
  const NumberFormat& standard = standardFormat();
  const NumberFormat& thousands = thousandsFormat();
  EXPECT_EQ(amountText(1234999.0, thousands, false), "  1,234 ");  // truncated, not rounded
  EXPECT_EQ(amountText(-500.0, thousands, false), "      0 ");
  EXPECT_EQ(amountText(-500.0, thousands, true), "   -    ");
  EXPECT_EQ(amountText(-1500.0, thousands, false), "(     1)");
  EXPECT_EQ(amountText(0.0, standard, true), "     -     ");
  EXPECT_EQ(amountText(123456789.0, standard, false), " 123456789 ");
  EXPECT_EQ(amountText(10000000000.0, standard, false), "  OVERFLOW ");
  EXPECT_EQ(amountText(-12345678.0, standard, false), "( 12345678)");
  EXPECT_EQ(amountText(-1000000000.0, standard, false), " -OVERFLOW ");
  EXPECT_EQ(amountText(-2500.0, standard, false), "(    2,500)");
  EXPECT_EQ(amountText(1234567.0, thousands, false, false), "1234567 ");  // sales volume: never divided
}

TEST(AnnualCashFlowLines, SalesPriceAndNetPresentValue) {
  // NOI 100,000 capitalized at 10 % with 2 % cost of sales: 980,000.
  CashFlowSeries series;
  // The series run in parallel, one element per year, so they are filled to the same length before
  // the prices are added.
  series.noi = {50000, 100000};
  series.cf = series.noi;
  series.lag_vacancy = {0, 0};
  series.sales_price = {0, 0};
  Reversion reversion;
  reversion.cap_rate = 10.0;
  reversion.cost_of_sales = 2.0;
  addSalesPrices(series, reversion);
  EXPECT_DOUBLE_EQ(series.sales_price[0], 980000.0);
  EXPECT_EQ(series.sales_price[1], 0.0);  // following: the last year has none
  // At 10 % end of period: 50,000 twice and 980,000 at year 2.
  EXPECT_NEAR(netPresentValue({50000, 50000}, 2, 980000, 10.0), 896694.21, 0.005);
}

// Interest and principal rows of one loan share a slot: 12 x (100 + 50) = 1,800 a year. The slot's
// name comes from the balance row, not from the BANK-DS rows. The equity partner gets a slot of
// its own with 12 x 10 = 120.
TEST(AnnualCashFlowLines, DebtServiceSlotsFromTheLoanFile) {
  std::vector<LoanFileRow> rows{{20, "BANK-DS:I", std::vector<double>(24, 100.0)},
                                {22, "BANK-DS:P", std::vector<double>(24, 50.0)},
                                {30, "BANK LOAN         ", {}},
                                {10, "EQUITY PARTNER    ", std::vector<double>(24, 10.0)}};
  // The balance falls by 50 a month, so month 12 stands at 9,400 and month 24 at 8,800.
  for (int m = 1; m <= 24; ++m) rows[2].amounts.push_back(10000.0 - 50.0 * m);
  const DebtService debt = debtService(rows, 1, AnalysisCalendar{95, 1, false});
  ASSERT_EQ(debt.names.size(), 2u);
  EXPECT_EQ(debt.names[0], "BANK LOAN         ");
  EXPECT_EQ(debt.amounts[0][0], 1800.0);
  EXPECT_EQ(debt.amounts[1][1], 120.0);
  EXPECT_EQ(debt.balances[0], 9400.0);
  EXPECT_EQ(debt.balances[1], 8800.0);
}

// Sets up a project of two calendar years from January 1995. The designator, revision and date
// lines are switched off, so the report text does not depend on the day it is run. Each test
// creates its own instance and may change it before the program starts.
struct AnnualProject {
  test::TestMachine m;
  AnnualProject() {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 2;
    state.fiscal_year_flag() = 0;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.use_form_feed() = 0;
    state.columns_per_page = 10;
    m.drives.replaceText("C:AB12.KYV", crlfLines({" 1, 95, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"",
                                                  "1840, 100000, 110000,\"ALL TENANTS       \"",
                                                  "2130, 5000, 5500,\"CAM               \"",
                                                  "2380, 1000, 0,\"OVERAGE RENT      \"",
                                                  "2440, 2000, 2200,\"VACANCY ALLOWANCE \"",
                                                  "2505, 300, 320,\"SALES VOLUME (000)\"",
                                                  "2640, 500, 500,\"PARKING           \"",
                                                  "2820, 20000, 21000,\"TAXES             \"",
                                                  "3090, 3000, 0,\"ALTERATIONS       \""}));
  }
};

// Nineteen blanks cover the label, then each year has ten dashes and a blank to match the
// 11-character amounts. A report of another width or year count needs a different underline.
const std::string kUnder = std::string(19, ' ') + "---------- ---------- ";

// For 1995, 100,000 + 5,000 + 1,000 gives 106,000. Less 2,000 vacancy plus 500 parking gives
// 104,500, less 20,000 expenses gives 84,500, and less 3,000 alterations gives 81,500. Sales
// volume is printed among these lines but is not added.
TEST(AnnualCashFlowReport, StatementOfTwoYearsToTheReportFileAndTheSummary) {
  AnnualProject p;
  // No reversion statistics; All Correct; to the report file, standard format.
  p.m.type("{ENTER}{ENTER}{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTCF5"), "LRMENU40");
  std::vector<std::string> lines{
      "", "", "", std::string(15, ' ') + "SUNSET PLAZA", std::string(10, ' ') + "ANNUAL CASH FLOW REPORT",
      std::string(6, ' ') + "BEGINNING  1/1/95 FOR  2 YEARS", "", "", "",
      std::string(19, ' ') + "  CY1995     CY1996   ", "",
      "INCOME", "------", "MINIMUM RENT:",
      "ALL TENANTS           100,000    110,000 ", kUnder,
      "TOTAL MINIMUM RENT    100,000    110,000 ", "",
      "RECOVERIES:", "CAM                     5,000      5,500 ", kUnder,
      "TOTAL RECOVERIES        5,000      5,500 ", "", "",
      "OVERAGE RENT            1,000          0 ", "",
      "SALES VOLUME (000)        300        320 ", kUnder,
      "GROSS RENTAL", " INCOME               106,000    115,500 ",
      "VACANCY ALLOWANCE  (    2,000)(    2,200)",
      "PARKING                   500        500 ", kUnder,
      "TOTAL INCOME          104,500    113,800 ", "",
      "EXPENSES", "--------", "TAXES                  20,000     21,000 ", kUnder,
      "TOTAL EXPENSES         20,000     21,000 ", kUnder,
      "NET OPERATING", " INCOME                84,500     92,800 ", "",
      "ALTERATIONS             3,000          0 ", kUnder,
      "CASH FLOW              81,500     92,800 "};
  // Without form feeds the page is filled up with blank lines to 66, so the padding is part of the
  // expected file.
  lines.resize(66);
  EXPECT_EQ(p.m.drives.readText("C:AB12ACF.LRR"), crlfLines(lines));
  // The summary repeats four totals for later use. Without debt service the net cash flow equals
  // the cash flow.
  EXPECT_EQ(p.m.drives.readText("C:AB12.PRN"),
            crlfLines({"10,\"EGI               \", 104500, 113800", "20,\"NET OPERATING INC \", 84500, 92800",
                       "30,\"CASH FLOW         \", 81500, 92800", "40,\"NET CASH FLOW     \", 81500, 92800"}));
}

TEST(AnnualCashFlowReport, DebtServiceReversionAndLeveragedPresentValue) {
  AnnualProject p;
  SharedState& state = p.m.session.state;
  // The loan rows carry no dates. This line states that they cover 24 months from January 1995,
  // which is what lets the report assign their amounts to years.
  p.m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({24, 95, 1}) + "1  0\r\n");
  std::string interest = "20,\"BANK-DS:I         \"", principal = "22,\"BANK-DS:P         \"",
              balance = "30,\"BANK LOAN         \"";
  for (int m = 1; m <= 24; ++m) {
    interest += ", 100.00";
    principal += ", 50.00";
    balance += ", " + std::to_string(10000 - 50 * m) + ".00";
  }
  p.m.drives.replaceText("C:AB12FLX.LPR", crlfLines({interest, principal, balance}));
  YieldParameters yield;
  // The yield parameters must be in the store before the program runs, because the keys answer
  // only the discount rate and not the capitalization rate or the cost of sales.
  yield[yield_field::kCapRate] = 10.0f;
  yield[yield_field::kCostOfSales] = 2.0f;
  yield.toStore(p.m.session.store);
  // Debt service and reversion, 10 % discount rate; All Correct; file, standard.
  p.m.type("{UP}{ENTER}{UP}{ENTER}10{ENTER}{ENTER}{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTCF5"), "LRMENU40") << p.m.dump();
  const std::string report = p.m.drives.readText("C:AB12ACF.LRR");
  // The sales price of 1995 capitalizes 1996's NOI: 92,800 / 10 % less 2 %;
  // the leveraged NPV of 1995 discounts the net cash flow 79,700 and the
  // sales price less the debt balance 9,400.
  for (const std::string& line : {std::string("BANK LOAN               1,800      1,800 "),
                                  std::string("NET CASH FLOW          79,700     91,000 "),
                                  std::string("SALES PRICE           909,440      -     "),
                                  std::string("DEBT BALANCES           9,400      8,800 "),
                                  std::string("NPV(lev) @ 10.00%     890,673      -     ")}) {
    // The CRLF on both sides makes the match cover a whole line, so the dash in the 1996 column is
    // checked as well. The present value is (79,700 + 909,440 - 9,400) / 1.1 = 890,673.
    EXPECT_NE(report.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << report;
  }
  EXPECT_NE(p.m.drives.readText("C:AB12.PRN").find("40,\"NET CASH FLOW     \", 79700, 91000"), std::string::npos);
  (void)state;
}

// The caller code selects this path: no reversion or correctness question comes first, so the keys
// start at the output choice. Input and output names are built from CONS, although the project is
// still AB12.
TEST(AnnualCashFlowReport, ConsolidationAsksNothingAndUsesThePseudoDesignator) {
  AnnualProject p;
  p.m.drives.replaceText("C:CONS.KYV", p.m.drives.readText("C:AB12.KYV"));
  p.m.session.state.caller_code() = mode::CONSOLIDATED_CASH_FLOW;
  p.m.session.store.putText(kPseudoDesignatorOffset, "CONS", 4);
  // Thousands on the file: 11 x 10 / 8 = 13 columns.
  p.m.type("{UP}{UP}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTCF5"), "LRMENU40");
  const std::string report = p.m.drives.readText("C:CONSACF.LRR");
  EXPECT_NE(report.find("ANNUAL CASH FLOW REPORT (000'S)"), std::string::npos);
  EXPECT_NE(report.find("\r\nALL TENANTS            100     110 \r\n"), std::string::npos) << report;
  // Sales volume is in thousands already, so 300 stays 300 while rents are divided, and its label
  // loses the "(000)".
  EXPECT_NE(report.find("\r\nSALES VOLUME           300     320 \r\n"), std::string::npos);
  EXPECT_TRUE(p.m.drives.exists("C:CONS.PRN"));
}

// Discounting divides by 1 + rate / 100, which is zero at -100 percent. At -99 the divisor is
// 0.01, so that rate is accepted and F10 then leaves the report.
TEST(AnnualCashFlowReport, DiscountRateOfMinusHundredIsRefused) {
  AnnualProject p;
  p.m.type("{UP}{ENTER}-100{ENTER}-99{ENTER}{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTCF5"), "LRMENU40");
}

}  // namespace
}  // namespace lr
