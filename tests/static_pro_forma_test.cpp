#include "cashflow/static_pro_forma_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/monthly_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using namespace static_pro_forma;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); }

std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

// Figures typed as the report shows them, placed in their fields: an
// amount in 12 positions, a figure per square foot and a growth rate in 8;
// a negative one in parentheses; a total's with its dollar sign.
std::string amount(const std::string& shown) { return "  " + blanks(9 - static_cast<int>(shown.size())) + shown + " "; }
std::string negative(const std::string& shown) { return " (" + blanks(9 - static_cast<int>(shown.size())) + shown + ")"; }
std::string perFoot(const std::string& shown) { return "  " + blanks(5 - static_cast<int>(shown.size())) + shown + " "; }
std::string negativePerFoot(const std::string& shown) {
  return " (" + blanks(5 - static_cast<int>(shown.size())) + shown + ")";
}
std::string growth(const std::string& shown) { return "  " + blanks(5 - static_cast<int>(shown.size())) + shown + " "; }
std::string totalAmount(const std::string& shown) { return "$" + blanks(10 - static_cast<int>(shown.size())) + shown + " "; }
std::string totalPerFoot(const std::string& shown) { return " $" + blanks(5 - static_cast<int>(shown.size())) + shown + " "; }
const std::string kDash = "     -  ";

std::string label(const std::string& text) {
  std::string padded = text;
  padded.resize(18, ' ');
  return padded;
}

const std::string kRule = blanks(19) + "----------  ------  ----------- ------- -----------  -----";

// ------------------------------------------------------------ figures

TEST(StaticProFormaLines, GrowthRateOverTheMonthsBetween) {
  struct Case {
    double p0, p1;
    int months;
    double rate;
  };
  const std::vector<Case> cases{
      {10.00, 12.10, 24, 10.0},   // 1.21 over two years: 10 % a year
      {10.00, 12.10, 12, 21.0},
      {10.00, 12.10, 0, 0.0},     // the same month: exponent 0
      {1.00, 3.00, 6, 800.0},     // 3 ^ 2
      {-1.00, -1.21, 24, 10.0},   // both negative
      {0.00, 5.00, 12, -100.0},
      {5.00, 0.00, 12, -100.0},
      {-1.00, 2.00, 12, -100.0},  // signs differ
  };
  for (const Case& c : cases) EXPECT_NEAR(growthRate(c.p0, c.p1, c.months), c.rate, 1e-9) << c.p0 << " " << c.p1;
}

TEST(StaticProFormaLines, FileWindowAndItsMonths) {
  CashFlowFileHeader header;
  header.start_year = 95;
  header.start_month = 4;
  header.months = 18;
  EXPECT_EQ(fileStart(header), (YearMonth{4, 1995}));
  EXPECT_EQ(fileEnd(header), (YearMonth{9, 1996}));
  header.months = 24;
  EXPECT_EQ(fileEnd(header), (YearMonth{3, 1997}));
  header.start_month = 1;
  EXPECT_EQ(fileEnd(header), (YearMonth{12, 1996}));
  EXPECT_EQ(fileMonthOf(header, YearMonth{1, 1995}), 1);
  EXPECT_EQ(fileMonthOf(header, YearMonth{1, 1997}), 25);
  // A transfer start in January 2000 is written 10001.
  const std::optional<CashFlowFileHeader> read =
      parseCashFlowHeader(cashFlowHeaderLine("Y2K", TransferWindow{24, 100, 1}, 24, false));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(fileStart(*read), (YearMonth{1, 2000}));
}

TEST(StaticProFormaLines, ThousandsZeroAreaAndLargeGrowth) {
  ProFormaTable table;
  table.minimum_rents.push_back(ProFormaRow{label("BIG TENANT"), 1234567.0, 1234567.0});
  table.expenses.push_back(ProFormaRow{label("TAXES"), 1000.0, 100000.0});
  SquareFootage area;
  area.initial = 1000;
  area.terminal = 1000;
  const std::vector<std::string> lines = statementLines(table, area, 12, true);
  // 1,234,567 is 1,234.6 thousand; 1,234.57 a square foot does not fit
  // "##.##" and is written in full after a "%".
  EXPECT_EQ(lines[2], label("BIG TENANT") + "    1,234.6 " + "  %1234.57 " + "    1,234.6 " + "  %1234.57 " +
                          "        0.0 " + "    0.0 ");
  // Net operating income 1,233,567 and 1,134,567: 99,000 less, -8.0 % in the year.
  EXPECT_EQ(lines.back(), label(" INCOME") + " $  1,233.6 " + " $%1233.57 " + " $  1,134.6 " + " $%1134.57 " +
                              "($     99.0)" + "   -8.0 ");
  // Growth from 1.00 to 100.00 a square foot in a year: above 999.9.
  bool large = false;
  for (const std::string& line : lines) large = large || (line.starts_with(label("TAXES")) && line.ends_with("  LARGE "));
  EXPECT_TRUE(large);

  // An area measure of 0 in the terminal year: no figure per square foot
  // there, and the growth of the figure is not known.
  area.terminal = 0;
  const std::vector<std::string> noArea = statementLines(table, area, 12, false);
  EXPECT_EQ(noArea[2], label("BIG TENANT") + "  1,234,567 " + "  %1234.57 " + "  1,234,567 " + blanks(8) +
                           "          0 " + kDash);
}

// ------------------------------------------------------------ the program

// A calendar project from January 1995 whose monthly cash-flow file covers
// 36 months from January 1995. In January 1995 and January 1997 (file
// months 1 and 25): minimum rent 1,000 and 1,210; free rent 100 and 121;
// recoveries 200 and 200; overage 0 and 50; vacancy 50 and 60; taxes 300
// and 363; the management fee 50 and 50; commissions and the misc income
// row are not shown. Parking income is 1,200 in 1995 and 1,452 in 1997.
struct ProFormaProject {
  test::TestMachine m;

  explicit ProFormaProject(int months = 36) {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 5;
    state.fiscal_year_flag() = 0;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.use_form_feed() = 0;
    state.misc_income_count() = 1;
    ResidentStore& store = m.session.store;
    store.put(store_map::kMiscIncomeNames.name(1), "PARKING");
    const StoreArray<float> parking = *store_map::noiSeriesSlot(store_map::NoiCategory::MISC_INCOMES, 1);
    store.put(parking[0], 1200.0f);
    store.put(parking[1], 9999.0f);
    store.put(parking[2], 1452.0f);

    const auto twoMonths = [&](double initial, double terminal) {
      std::vector<double> amounts(static_cast<std::size_t>(months), 7.0);
      amounts[0] = initial;
      if (months >= 25) amounts[24] = terminal;
      return amounts;
    };
    std::string text = cashFlowHeaderLine("TEST PROJECT", TransferWindow{months, 95, 1}, months, false);
    text += transferRow(20, "GROUPED TENANTS", twoMonths(1000, 1210));
    text += transferRow(25, "FREE RENT", twoMonths(100, 121));
    text += transferRow(30, "CAM", twoMonths(200, 200));
    text += transferRow(40, "OVERAGE RENT", twoMonths(0, 50));
    text += transferRow(50, "MISC INCOME", twoMonths(100, 121));
    text += transferRow(70, "VACANCY ALLOWANCE", twoMonths(50, 60));
    text += transferRow(80, "TAXES", twoMonths(300, 363));
    text += transferRow(80, "MANAGEMENT FEE", twoMonths(50, 50));
    text += transferRow(90, "COMMISSIONS", twoMonths(500, 500));
    m.drives.replaceText("C:AB12FLX.PRN", text);
  }

  void areaMeasures() {
    m.session.state.area_measure_count() = 2;
    ResidentStore& store = m.session.store;
    store.put(store_map::kAreaMeasureNames.name(1), "GLA");
    store.put(store_map::kAreaMeasureNames.name(2), "NRA");
    const StoreArray<float> gla = *store_map::noiSeriesSlot(store_map::NoiCategory::AREA_MEASURES, 1);
    store.put(gla[0], 1000.0f);
    store.put(gla[2], 1100.0f);
  }

  std::string report() const { return m.drives.readText("C:AB12SPF.LRR"); }
};

// January 1995 and January 1997; square footage 1,200 typed; Standard; the
// report file; All Correct.
const std::string kTwoJanuaries = "1{ENTER}95{ENTER}1{ENTER}97{ENTER}";
const std::string kUserArea = "1200{ENTER}";
const std::string kStandardToFile = "{ENTER}{UP}{UP}{ENTER}{ENTER}";

std::vector<std::string> columnHeadingLines(const std::string& footage) {
  return {"",
          blanks(21) + "JANUARY 1995" + blanks(8) + "JANUARY 1997" + blanks(18) + "ANNUAL  ",
          blanks(23) + footage + blanks(8) + footage + blanks(6) + "  NET     GROWTH  ",
          blanks(21) + "TOTAL     PER SF  " + blanks(2) + "TOTAL     PER SF  " + blanks(2) + "CHANGE     RATE   "};
}

std::vector<std::string> firstPageTop(const std::string& basis, const std::string& footage) {
  std::vector<std::string> lines{"", "", blanks(34) + "TEST PROJECT", blanks(27) + "STATIC PRO FORMA ANALYSIS",
                                 blanks(20) + "SQUARE FOOTAGE STATISTICS BASED ON: " + basis};
  for (const std::string& line : columnHeadingLines(footage)) lines.push_back(line);
  return lines;
}

// The statement with 1,200 square feet in both months, worked by hand:
// growth over 24 months is the square root of the ratio less 1.
const std::vector<std::string> kStatement{
    "INCOME",
    "------",
    label("GROUPED TENANTS") + amount("12,000") + perFoot("10.00") + amount("14,520") + perFoot("12.10") +
        amount("2,520") + growth("10.0"),
    label("LESS: FREE RENT") + negative("1,200") + negativePerFoot("1.00") + negative("1,452") +
        negativePerFoot("1.21") + negative("252") + growth("10.0"),
    kRule,
    label("TOTAL BASE RENT") + totalAmount("10,800") + totalPerFoot("9.00") + totalAmount("13,068") +
        totalPerFoot("10.89") + totalAmount("2,268") + growth("10.0"),
    "",
    "",
    "RECOVERIES:",
    label("CAM") + amount("2,400") + perFoot("2.00") + amount("2,400") + perFoot("2.00") + amount("0") + growth("0.0"),
    kRule,
    label("TOTAL RECOVERIES") + totalAmount("2,400") + totalPerFoot("2.00") + totalAmount("2,400") +
        totalPerFoot("2.00") + totalAmount("0") + growth("0.0"),
    // 0.00 a square foot in the initial month: no growth rate.
    label("OVERAGE RENT") + amount("0") + perFoot("0.00") + amount("600") + perFoot("0.50") + amount("600") + kDash,
    kRule,
    "GROSS RENTAL      ",
    // 13.39 / 11.00 = 1.21727; its root 1.10330.
    label(" INCOME") + totalAmount("13,200") + totalPerFoot("11.00") + totalAmount("16,068") + totalPerFoot("13.39") +
        totalAmount("2,868") + growth("10.3"),
    // 0.60 / 0.50 = 1.2; its root 1.09545.
    label("VACANCY ALLOWANCE") + negative("600") + negativePerFoot("0.50") + negative("720") +
        negativePerFoot("0.60") + negative("120") + growth("9.5"),
    label("PARKING") + amount("1,200") + perFoot("1.00") + amount("1,452") + perFoot("1.21") + amount("252") +
        growth("10.0"),
    kRule,
    // 14.00 / 11.50 = 1.21739; its root 1.10336.
    label("TOTAL INCOME") + totalAmount("13,800") + totalPerFoot("11.50") + totalAmount("16,800") +
        totalPerFoot("14.00") + totalAmount("3,000") + growth("10.3"),
    "EXPENSES",
    "--------",
    label("TAXES") + amount("3,600") + perFoot("3.00") + amount("4,356") + perFoot("3.63") + amount("756") +
        growth("10.0"),
    label("MANAGEMENT FEE") + amount("600") + perFoot("0.50") + amount("600") + perFoot("0.50") + amount("0") +
        growth("0.0"),
    kRule,
    // 4.13 / 3.50 = 1.18; its root 1.08628.
    label("TOTAL EXPENSES") + totalAmount("4,200") + totalPerFoot("3.50") + totalAmount("4,956") +
        totalPerFoot("4.13") + totalAmount("756") + growth("8.6"),
    kRule,
    "NET OPERATING     ",
    // 9.87 / 8.00 = 1.23375; its root 1.11074.
    label(" INCOME") + totalAmount("9,600") + totalPerFoot("8.00") + totalAmount("11,844") + totalPerFoot("9.87") +
        totalAmount("2,244") + growth("11.1"),
};

std::string page(std::vector<std::string> lines, int pageLength = 66) {
  lines.resize(static_cast<std::size_t>(pageLength));
  return crlfLines(lines);
}

TEST(StaticProFormaReport, TwoJanuariesOfTheFileOnePage) {
  ProFormaProject p;
  p.m.type(kTwoJanuaries + kUserArea + kStandardToFile);
  EXPECT_EQ(p.m.runProgram("LRRPTCF8"), "LRMENU40");
  std::vector<std::string> lines = firstPageTop("USER", "SF:    1,200");
  lines.insert(lines.end(), kStatement.begin(), kStatement.end());
  EXPECT_EQ(p.report(), page(lines));
}

TEST(StaticProFormaReport, PagesEndTwoLinesBeforeTheirLength) {
  ProFormaProject p;
  p.m.session.state.lines_per_page = 20;
  p.m.type(kTwoJanuaries + kUserArea + kStandardToFile);
  EXPECT_EQ(p.m.runProgram("LRRPTCF8"), "LRMENU40");
  // Page 1: 9 heading lines and 9 of the statement (18 lines used); page 2:
  // its page line, the column headings and 11 lines; page 3 the other 9.
  std::vector<std::string> first = firstPageTop("USER", "SF:    1,200");
  first.insert(first.end(), kStatement.begin(), kStatement.begin() + 9);
  const auto laterTop = [](int number) {
    std::vector<std::string> lines{"", "", blanks(69) + "Page  " + std::to_string(number)};
    for (const std::string& line : columnHeadingLines("SF:    1,200")) lines.push_back(line);
    return lines;
  };
  std::vector<std::string> second = laterTop(2);
  second.insert(second.end(), kStatement.begin() + 9, kStatement.begin() + 20);
  std::vector<std::string> third = laterTop(3);
  third.insert(third.end(), kStatement.begin() + 20, kStatement.end());
  EXPECT_EQ(p.report(), page(first, 20) + page(second, 20) + page(third, 20));
}

TEST(StaticProFormaReport, AreaMeasureGivesTheSquareFootageOfEachYear) {
  ProFormaProject p;
  p.areaMeasures();
  SharedState& state = p.m.session.state;
  state.show_designator() = 1;
  state.show_date_time() = 1;
  // An unknown mnemonic is asked again; GLA holds 1,000 in 1995 and 1,100 in 1997.
  p.m.type(kTwoJanuaries + "XYZ{ENTER}GLA{ENTER}");
  EXPECT_THROW(p.m.runProgram("LRRPTCF8"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(9, 20), "Square Footage Statistics: GLA");
  EXPECT_EQ(p.m.row(10, 20), "Square Footage is NOT Constant");
  EXPECT_EQ(p.m.row(12, 24), " Report Format [ ] Standard");

  ProFormaProject q;
  q.areaMeasures();
  q.m.session.state.show_designator() = 1;
  q.m.session.state.show_date_time() = 1;
  q.m.type(kTwoJanuaries + "GLA{ENTER}" + kStandardToFile);
  EXPECT_EQ(q.m.runProgram("LRRPTCF8"), "LRMENU40");
  const std::string report = q.report();
  const std::vector<std::string> top{"",
                                     "",
                                     blanks(34) + "TEST PROJECT",
                                     blanks(28) + "PROJECT DESIGNATOR: AB12",
                                     blanks(32) + " 6/15/90 @ 14:30",
                                     blanks(27) + "STATIC PRO FORMA ANALYSIS",
                                     blanks(20) + "SQUARE FOOTAGE STATISTICS BASED ON: GLA ",
                                     "",
                                     blanks(21) + "JANUARY 1995" + blanks(8) + "JANUARY 1997" + blanks(18) + "ANNUAL  ",
                                     blanks(23) + "SF:    1,000" + blanks(8) + "SF:    1,100" + blanks(6) +
                                         "  NET     GROWTH  "};
  EXPECT_EQ(report.substr(0, crlfLines(top).size()), crlfLines(top));
  // 12,000 / 1,000 = 12.00 and 14,520 / 1,100 = 13.20: 1.1 over two years, 4.9 % a year.
  EXPECT_NE(report.find(label("GROUPED TENANTS") + amount("12,000") + perFoot("12.00") + amount("14,520") +
                        perFoot("13.20") + amount("2,520") + growth("4.9") + "\r\n"),
            std::string::npos);

  // NRA holds no area: no figures per square foot and no growth rates.
  ProFormaProject r;
  r.areaMeasures();
  r.m.type(kTwoJanuaries + "NRA{ENTER}" + kStandardToFile);
  EXPECT_EQ(r.m.runProgram("LRRPTCF8"), "LRMENU40");
  EXPECT_NE(r.report().find(label("GROUPED TENANTS") + amount("12,000") + blanks(8) + amount("14,520") + blanks(8) +
                            amount("2,520") + kDash + "\r\n"),
            std::string::npos);
  EXPECT_NE(r.report().find(blanks(23) + "SF:        0" + blanks(8) + "SF:        0"), std::string::npos);
}

TEST(StaticProFormaReport, RefusedMonthsAreAskedAgain) {
  ProFormaProject p;
  // Initial: 13 refused; December 1994 before the file; Terminal: December
  // 1994 before the initial month, January 1998 after the file's end.
  p.m.type("13{ENTER}12{ENTER}94{ENTER}1{ENTER}95{ENTER}12{ENTER}94{ENTER}1{ENTER}98{ENTER}");
  EXPECT_THROW(p.m.runProgram("LRRPTCF8"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(2, 29), "STATIC PRO FORMA ANALYSIS");
  EXPECT_EQ(p.m.row(25, 20), "Analysis starts  1/1995 and ends 12/1997");
  EXPECT_EQ(p.m.row(5, 20), "Enter Initial  Month/Year  1/ 95");
  EXPECT_EQ(p.m.row(6, 20), "Enter Terminal Month/Year " + test::kShade + test::kShade + "/" + test::kShade +
                                test::kShade + test::kShade);
  EXPECT_EQ(p.m.row(9), "");

  // The same month twice is taken; then the square footage: 0 is refused.
  ProFormaProject q;
  q.m.type("6{ENTER}96{ENTER}6{ENTER}96{ENTER}0{ENTER}");
  EXPECT_THROW(q.m.runProgram("LRRPTCF8"), KeyScriptExhausted);
  EXPECT_EQ(q.m.row(6, 20), "Enter Terminal Month/Year  6/ 96");
  EXPECT_EQ(q.m.row(9, 20), "     Enter Square Footage: _______");

  // A month of 0 returns to the report menu.
  ProFormaProject r;
  r.m.type("1{ENTER}95{ENTER}0{ENTER}");
  EXPECT_EQ(r.m.runProgram("LRRPTCF8"), "LRMENU40");
  EXPECT_FALSE(r.m.drives.exists("C:AB12SPF.LRR"));
}

TEST(StaticProFormaReport, QuestionsAndNoStartsThemAgain) {
  ProFormaProject p;
  // No at All Correct: the questions start again.
  p.m.type(kTwoJanuaries + kUserArea + "{ENTER}{ENTER}{DOWN}{ENTER}");
  EXPECT_THROW(p.m.runProgram("LRRPTCF8"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(5, 20), "Enter Initial  Month/Year " + test::kShade + test::kShade + "/" + test::kShade +
                                test::kShade + test::kShade);
  EXPECT_EQ(p.m.row(15), "");

  ProFormaProject q;
  q.m.type(kTwoJanuaries + kUserArea + "{DOWN}{ENTER}");
  EXPECT_THROW(q.m.runProgram("LRRPTCF8"), KeyScriptExhausted);
  EXPECT_EQ(q.m.row(13, 24), "               [X] Thousands (000's)");
  EXPECT_EQ(q.m.row(15, 24), "Send Report to [ ] File C:AB12SPF.LRR");
  EXPECT_EQ(q.m.row(16, 24), "               [ ] Printer");
  EXPECT_EQ(q.m.row(17, 24), "               [ ] Screen");
  EXPECT_EQ(q.m.screen.cursorRow(), 17);
}

TEST(StaticProFormaReport, ScreenPagesOfTwentyFourLinesAndTheLastWait) {
  ProFormaProject p;
  // To the screen: 9 heading lines and 13 of the statement on page 1 (up to
  // line 22), 7 top lines and 15 more on page 2, the last line on page 3; a
  // key after each page.
  p.m.type(kTwoJanuaries + kUserArea + "{ENTER}{ENTER}{ENTER}abc");
  EXPECT_EQ(p.m.runProgram("LRRPTCF8"), "LRMENU40");
  EXPECT_EQ(p.m.keyboard.remaining(), 0u);
  EXPECT_EQ(p.m.row(25, 6), "[ANY KEY] = Next page   [F10] = Stop report and return to Report Menu");
}

TEST(StaticProFormaReport, MissingOrShortFileIsNamed) {
  ProFormaProject p;
  p.m.drives.remove("C:AB12FLX.PRN");
  p.m.type("x");
  EXPECT_EQ(p.m.runProgram("LRRPTCF8"), "LRMENU40");
  EXPECT_EQ(p.m.row(10, 10), "The Flowdex file AB12FLX.PRN was not found on drive C:");
  EXPECT_EQ(p.m.row(11, 10), "Press any key to continue.");

  ProFormaProject q(11);
  q.m.type("x");
  EXPECT_EQ(q.m.runProgram("LRRPTCF8"), "LRMENU40");
  EXPECT_EQ(q.m.row(10, 10), "The Flowdex file AB12FLX.PRN contains only 11 columns.");
  EXPECT_FALSE(q.m.drives.exists("C:AB12SPF.LRR"));
}

}  // namespace
}  // namespace lr
