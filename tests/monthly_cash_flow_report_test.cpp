#include "cashflow/monthly_cash_flow_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using namespace monthly_cash_flow;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

// A field typed as the report shows its figure: "1,000" right-aligned in
// ten positions and a blank, "(100)" with its parentheses in the first and
// the last of the eleven.
std::string field(const std::string& shown) {
  if (shown.front() == '(') return "(" + blanks(11 - static_cast<int>(shown.size())) + shown.substr(1);
  return blanks(10 - static_cast<int>(shown.size())) + shown + " ";
}

std::string amounts(const std::string& label, const std::vector<std::string>& shown) {
  std::string line = label;
  line.resize(18, ' ');
  for (const std::string& s : shown) line += field(s);
  return line;
}

std::string underline(int fields, char dash = '-') {
  std::string line = blanks(18);
  for (int k = 0; k < fields; ++k) line += std::string(10, dash) + " ";
  return line;
}

// ------------------------------------------------------------ periods and blocks

// Each period as its first month, its column count and its blocks ("5,4T":
// five months, then four months with the total column).
std::string layout(int startMonth, int totalMonth, int figureColumns, int months) {
  std::string text;
  const int first = startMonth;  // file months counted from January 1995
  for (const Period& period : reportPeriods(first, first + months - 1, startMonth, 1995, totalMonth)) {
    if (!text.empty()) text += " ";
    text += std::string(monthAbbreviation(period.month)) + std::to_string(period.year % 100) + "x" +
            std::to_string(period.columns) + "=";
    std::string blocks;
    for (const Block& block : periodBlocks(period.columns, figureColumns, totalMonth != 0)) {
      if (!blocks.empty()) blocks += ",";
      blocks += std::to_string(block.columns) + (block.total ? "T" : "");
    }
    text += blocks;
  }
  return text;
}

TEST(MonthlyCashFlowLines, PeriodsEndInTheTotalMonthAndBlocksFitTheFigureColumns) {
  struct Case {
    int start_month, total_month, figure_columns, months;
    std::string layout;
  };
  const std::vector<Case> cases{
      // April with total month 12: April..December, then whole calendar years.
      {4, 12, 5, 21, "APR95x9=5,4T JAN96x12=5,5,2T"},
      // Total month 0: periods of twelve months and no total column.
      {4, 0, 12, 24, "APR95x12=12 APR96x12=12"},
      {4, 0, 5, 14, "APR95x12=5,5,2 APR96x2=2"},
      // Twelve months on ten figure columns: ten, then two and the total.
      {1, 12, 10, 12, "JAN95x12=10,2T"},
      // The total does not fit beside the twelfth month: it goes on with it.
      {1, 12, 12, 12, "JAN95x12=11,1T"},
      {1, 12, 13, 12, "JAN95x12=12T"},
      // Fiscal periods ending in June.
      {4, 6, 5, 15, "APR95x3=3T JUL95x12=5,5,2T"},
      {6, 6, 5, 2, "JUN95x1=1T JUL95x1=1T"},
      // The term ends inside a period: it is cut there and keeps its total.
      {4, 12, 5, 5, "APR95x5=4,1T"},
      // One figure column: the total column comes alone.
      {11, 12, 1, 2, "NOV95x2=1,1,0T"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout(c.start_month, c.total_month, c.figure_columns, c.months), c.layout)
        << c.start_month << " " << c.total_month << " " << c.figure_columns << " " << c.months;
  }
}

TEST(MonthlyCashFlowLines, StartYearsAndFileMonths) {
  CashFlowFileHeader header;
  header.start_year = 95;
  header.start_month = 4;
  header.months = 24;  // April 1995 .. March 1997
  struct Case {
    int month, first, last;
  };
  // March lies before the file's first month in 1995; April 1997 is the
  // month after its last, which the bounds still offer.
  for (const Case& c : std::vector<Case>{{3, 1996, 1997}, {4, 1995, 1997}, {5, 1995, 1996}, {12, 1995, 1996}}) {
    const YearBounds bounds = startYearBounds(header, c.month);
    EXPECT_EQ(bounds.first, c.first) << c.month;
    EXPECT_EQ(bounds.last, c.last) << c.month;
  }
  EXPECT_EQ(fileMonthOf(header, 4, 1995), 1);
  EXPECT_EQ(fileMonthOf(header, 3, 1997), 24);
  EXPECT_EQ(fileMonthOf(header, 4, 1997), 25);
  EXPECT_EQ(fileMonthOf(header, 1, 1996), 10);
}

// ------------------------------------------------------------ the table

CashFlowRow fileRow(int code, const std::string& label, const std::vector<double>& amounts) {
  std::string padded = label;
  padded.resize(18, ' ');
  return CashFlowRow{code, padded, amounts};
}

TEST(MonthlyCashFlowLines, TableHoldsItsRowsByCodeAndNoMore) {
  std::vector<CashFlowRow> rows;
  for (int k = 1; k <= 21; ++k) rows.push_back(fileRow(20, "TENANT " + std::to_string(k), {1.0, 2.0}));
  for (int k = 1; k <= 16; ++k) rows.push_back(fileRow(30, "RECOVERY " + std::to_string(k), {3.0, 4.0}));
  for (int k = 1; k <= 50; ++k) rows.push_back(fileRow(80, "EXPENSE " + std::to_string(k), {1.0, 1.0}));
  rows.push_back(fileRow(80, "MANAGEMENT FEE", {10.0, 20.0}));
  rows.push_back(fileRow(80, "ONE TOO MANY", {500.0, 500.0}));
  rows.push_back(fileRow(50, "MISC INCOME", {7.0, 7.0}));
  rows.push_back(fileRow(92, "TAX COMMISSIONS", {7.0, 7.0}));
  rows.push_back(fileRow(93, "AMORT OF FREE RENT", {7.0, 7.0}));
  const PeriodTable table = periodTable(rows, Period{2, 1, 2, 1995});
  ASSERT_EQ(table.minimum_rents.size(), 20u);
  EXPECT_EQ(table.minimum_rents.back().label, "TENANT 20         ");
  ASSERT_EQ(table.recoveries.size(), 15u);
  // The management fee is the 51st expense row and stays in the expenses.
  ASSERT_EQ(table.expenses.size(), 51u);
  EXPECT_EQ(table.expenses.back().label, "MANAGEMENT FEE    ");
  EXPECT_EQ(table.expenses.back().amounts, std::vector<double>{20.0});
  EXPECT_FALSE(table.overage.has_value());

  // Minimum rent 20 x 2 = 40, recoveries 15 x 4 = 60, expenses 50 x 1 + 20 = 70:
  // net operating income 40 + 60 - 70 = 30; codes 50, 92 and 93 are not shown.
  const std::vector<BlockLine> lines = blockLines(table, Block{0, 1, false}, false, false);
  const auto shown = [&](const std::string& text) {
    for (const BlockLine& line : lines) {
      if (line.text == text) return true;
    }
    return false;
  };
  EXPECT_TRUE(shown(amounts("TOTAL MINIMUM RENT", {"40"})));
  EXPECT_TRUE(shown(amounts("TOTAL RECOVERIES", {"60"})));
  EXPECT_TRUE(shown(amounts("TOTAL EXPENSES", {"70"})));
  EXPECT_TRUE(shown(amounts(" INCOME", {"30"})));
  EXPECT_FALSE(shown(amounts("TENANT 21", {"2"})));
  EXPECT_FALSE(shown(amounts("MISC INCOME", {"7"})));
  EXPECT_FALSE(shown(amounts("ONE TOO MANY", {"500"})));
}

TEST(MonthlyCashFlowLines, MiscellaneousIncomeByTheYearsThePeriodTouches) {
  struct Case {
    std::string what;
    bool fiscal;
    int start_month;
    bool percent_of_cash_flow;
    float year1, year2, year3;
    Period period;
    std::vector<double> amounts;  // empty: no row
  };
  const std::vector<Case> cases{
      {"within one year", false, 1, false, 1200, 2400, 0, {4, 9, 4, 1995}, std::vector<double>(9, 100.0)},
      {"into the next year", false, 1, false, 1200, 2400, 0, {7, 12, 7, 1995},
       {100, 100, 100, 100, 100, 100, 200, 200, 200, 200, 200, 200}},
      {"zero in its only year", false, 1, false, 0, 2400, 0, {4, 9, 4, 1995}, {}},
      {"zero, then a value next year", false, 1, false, 0, 2400, 0, {10, 6, 10, 1995},
       {0, 0, 0, 200, 200, 200}},
      {"zero in both years", false, 1, false, 0, 0, 3600, {10, 6, 10, 1995}, {}},
      // Percent of cash flow, calendar years from July: year 1 holds six
      // months and is scaled to a whole year, 600 x 12 / 6.
      {"first year scaled", false, 7, true, 600, 2400, 0, {7, 6, 7, 1995}, std::vector<double>(6, 100.0)},
      // Percent of cash flow, fiscal years from July: the value changes in July.
      {"fiscal switch month", true, 7, true, 1200, 2400, 3600, {13, 12, 1, 1996},
       {200, 200, 200, 200, 200, 200, 300, 300, 300, 300, 300, 300}},
      // Any other item of that project changes in January.
      {"fiscal other item", true, 7, false, 1200, 2400, 3600, {7, 12, 7, 1995},
       {100, 100, 100, 100, 100, 100, 200, 200, 200, 200, 200, 200}},
  };
  for (const Case& c : cases) {
    BackgroundItem income;
    income.name = "PARKING";
    income.percent_of_cash_flow = c.percent_of_cash_flow;
    income.series[0] = c.year1;
    income.series[1] = c.year2;
    income.series[2] = c.year3;
    AnalysisCalendar calendar{95, c.start_month, c.fiscal};
    const std::optional<Row> row = miscIncomeRow(income, c.period, calendar);
    if (c.amounts.empty()) {
      EXPECT_FALSE(row.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(row.has_value()) << c.what;
    EXPECT_EQ(row->label, "PARKING           ");
    EXPECT_EQ(row->amounts, c.amounts) << c.what;
    double total = 0.0;
    for (const double a : c.amounts) total += a;
    EXPECT_DOUBLE_EQ(row->total, total) << c.what;
  }
}

TEST(MonthlyCashFlowLines, DebtServiceOneRowPerLoanAndParticipation) {
  const std::vector<LoanFileRow> rows{
      {20, "FIRST LOAN   -DS:I", {800, 790, 780}},  {22, "FIRST LOAN   -DS:P", {100, 110, 120}},
      {25, "FIRST LOAN   -FUND", {-50, 0, 0}},       {30, "FIRST LOAN        ", {9000, 8890, 8770}},
      {30, "IDLE LOAN         ", {0, 0, 0}},         {10, "PARTNER           ", {0, 25, 0}},
  };
  const std::vector<Row> slots = debtServiceRows(rows, Period{2, 2, 2, 1995});
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].label, "FIRST LOAN        ");
  EXPECT_EQ(slots[0].amounts, (std::vector<double>{900, 900}));
  EXPECT_DOUBLE_EQ(slots[0].total, 1800.0);
  EXPECT_EQ(slots[1].label, "IDLE LOAN         ");
  EXPECT_EQ(slots[1].amounts, (std::vector<double>{0, 0}));
  EXPECT_EQ(slots[2].label, "PARTNER           ");
  EXPECT_EQ(slots[2].amounts, (std::vector<double>{25, 0}));
}

TEST(MonthlyCashFlowLines, AmountsAndTheOverflowMarkersOfTheirTemplates) {
  struct Case {
    double value;
    bool thousands;
    std::string text;
  };
  const std::vector<Case> cases{
      {0, false, "         0 "},
      {1234.5, false, "     1,235 "},
      {-1234.4, false, "(    1,234)"},
      {99999999, false, "99,999,999 "},
      {99999999.4, false, "99,999,999 "},
      // The field holds ten positions: 100,000,000 does not fit.
      {99999999.5, false, "*OVERFLOW* "},
      {1000000000, false, "*OVERFLOW* "},
      {-9999999, false, "(9,999,999)"},
      {-10000000, false, "-*OVERFLOW*"},
      {1234567, true, "   1,234.6 "},
      {-1234567, true, "(  1,234.6)"},
      {999999949, true, " 999,999.9 "},
      {999999950, true, "*OVERFLOW* "},
      {-999999949, true, "(999,999.9)"},
      {-999999950, true, "-*OVERFLOW*"},
  };
  for (const Case& c : cases) EXPECT_EQ(amountText(c.value, c.thousands), c.text) << c.value << " " << c.thousands;
}

TEST(MonthlyCashFlowLines, ColumnHeadingsAndHeadingLines) {
  const Period period{10, 12, 10, 1995};
  EXPECT_EQ(columnHeadings(period, Block{2, 2, true}),
            (std::vector<std::string>{blanks(18) + " DEC 1995   JAN 1996     TOTAL   ", underline(3)}));

  Heading heading;
  heading.title = "TEST PROJECT                        ";
  heading.width = 84;  // six figure columns
  heading.page = 3;
  heading.designator = "AB12";
  heading.revision = "REVISION: 10/ 3/95 @ 14:05";
  heading.thousands = true;
  heading.month = 10;
  heading.year = 1995;
  heading.months = 24;
  heading.date_time = " 6/15/96 @  9:07";
  // (84 - 12) / 2 = 36; the page line at column 76; (84 - 24) / 2 = 30;
  // (84 - 26) / 2 = 29; (84 - 32) / 2 = 26; (84 - 34) / 2 = 25; (84 - 16) / 2 = 34.
  EXPECT_EQ(headingLines(heading),
            (std::vector<std::string>{"", "", "", blanks(36) + "TEST PROJECT" + blanks(27) + "PAGE   3",
                                      blanks(30) + "PROJECT DESIGNATOR: AB12", blanks(29) + "REVISION: 10/ 3/95 @ 14:05",
                                      blanks(26) + "MONTHLY CASH FLOW REPORT (000'S)",
                                      blanks(25) + "BEGINNING 10/1/1995 FOR  24 MONTHS", blanks(34) + " 6/15/96 @  9:07",
                                      "", "", ""}));
  // Five figure columns: W = 73 and the halves go to the even number.
  Heading narrow;
  narrow.title = "TEST PROJECT";
  narrow.width = 73;
  narrow.month = 4;
  narrow.year = 1995;
  narrow.months = 12;
  EXPECT_EQ(headingLines(narrow),
            (std::vector<std::string>{"", "", "", blanks(30) + "TEST PROJECT", blanks(24) + "MONTHLY CASH FLOW REPORT",
                                      blanks(20) + "BEGINNING  4/1/1995 FOR  12 MONTHS", "", "", ""}));
}

// ------------------------------------------------------------ the program

// A calendar project from January 1995 whose monthly cash-flow file covers
// 24 months from January 1995. Per month: minimum rent 1,000; free rent 100
// in April and May 1995; recoveries 200; overage 50 and recaptures 10 in
// December 1995; vacancy 40; taxes 300 and the management fee 60;
// commissions 500 in June and a roof of 5,000 in July 1995. The parking
// income is 1,200 a year in 1995 and 2,400 in 1996. The loan file holds a
// loan of 800 interest and 100 principal a month and a participation of 25.
struct MonthlyProject {
  test::TestMachine m;

  explicit MonthlyProject(int months = 24, bool loans = true) {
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
    state.columns_per_page = 5;
    state.misc_income_count() = 1;
    ResidentStore& store = m.session.store;
    store.put(store_map::kProjectTitle, "STORE TITLE");
    store.put(store_map::kMiscIncomeNames.name(1), "PARKING");
    const StoreArray<float> series = *store_map::noiSeriesSlot(store_map::NoiCategory::MISC_INCOMES, 1);
    store.put(series[0], 1200.0f);
    store.put(series[1], 2400.0f);

    const auto monthly = [&](double value, std::vector<int> only = {}) {
      std::vector<double> amounts(static_cast<std::size_t>(months), only.empty() ? value : 0.0);
      for (const int j : only) {
        if (j <= months) amounts[static_cast<std::size_t>(j - 1)] = value;
      }
      return amounts;
    };
    std::string text = cashFlowHeaderLine("TEST PROJECT", TransferWindow{months, 95, 1}, months, false);
    text += transferRow(20, "GROUPED TENANTS", monthly(1000));
    text += transferRow(25, "FREE RENT", monthly(100, {4, 5}));
    text += transferRow(30, "CAM", monthly(200));
    text += transferRow(40, "OVERAGE RENT", monthly(50, {12}));
    text += transferRow(45, "RECAPTURES", monthly(10, {12}));
    text += transferRow(50, "MISC INCOME", monthly(30));
    text += transferRow(70, "VACANCY ALLOWANCE", monthly(40));
    text += transferRow(80, "TAXES", monthly(300));
    text += transferRow(80, "MANAGEMENT FEE", monthly(60));
    text += transferRow(90, "COMMISSIONS", monthly(500, {6}));
    text += transferRow(91, "ROOF", monthly(5000, {7}));
    text += transferRow(92, "TAX COMMISSIONS", monthly(70));
    m.drives.replaceText("C:AB12FLX.PRN", text);
    if (loans) {
      std::string loanText = loanRow(20, "BANK LOAN    -DS:I", monthly(800));
      loanText += loanRow(22, "BANK LOAN    -DS:P", monthly(100));
      loanText += loanRow(30, "BANK LOAN", monthly(90000));
      loanText += loanRow(10, "EQUITY PARTNER", monthly(25));
      m.drives.replaceText("C:AB12FLX.LPR", loanText);
    }
  }

  std::string report() const { return m.drives.readText("C:AB12MCF.LRR"); }
};

std::vector<std::string> headingOf(const std::string& titleLine, const std::vector<std::string>& months, bool total) {
  std::vector<std::string> lines{"", "", "", titleLine, blanks(24) + "MONTHLY CASH FLOW REPORT",
                                 blanks(20) + "BEGINNING  4/1/1995 FOR  12 MONTHS", "", "", ""};
  std::string names = blanks(18);
  for (const std::string& month : months) names += " " + month + "  ";
  if (total) names += "   TOTAL   ";
  lines.push_back(names);
  lines.push_back(underline(static_cast<int>(months.size()) + (total ? 1 : 0)));
  return lines;
}

std::string page(std::vector<std::string> lines, int pageLength = 66) {
  lines.resize(static_cast<std::size_t>(pageLength));
  return crlfLines(lines);
}

const std::string kTitle = blanks(30) + "TEST PROJECT";

// Column values of the statement, by line, as worked out above.
struct Statement {
  std::vector<std::string> rent, freeRent, minimumRent, cam, overage, recaptures, grossRental, vacancy, parking,
      totalIncome, taxes, fee, expenses, noi, commissions, roof, cashFlow, loan, partner, netCashFlow;
};

std::vector<std::string> statementLines(const Statement& s, int fields, bool debt = true) {
  std::vector<std::string> lines{"INCOME",
                                 "------",
                                 amounts("GROUPED TENANTS", s.rent),
                                 amounts("LESS: FREE RENT", s.freeRent),
                                 underline(fields),
                                 amounts("TOTAL MINIMUM RENT", s.minimumRent),
                                 "",
                                 "RECOVERIES:",
                                 amounts("CAM", s.cam),
                                 underline(fields),
                                 amounts("TOTAL RECOVERIES", s.cam),
                                 "",
                                 amounts("OVERAGE RENT", s.overage),
                                 amounts("RECAPTURES", s.recaptures),
                                 underline(fields),
                                 "GROSS RENTAL      ",
                                 amounts(" INCOME", s.grossRental),
                                 "",
                                 amounts("VACANCY ALLOWANCE", s.vacancy),
                                 amounts("PARKING", s.parking),
                                 underline(fields),
                                 amounts("TOTAL INCOME", s.totalIncome),
                                 "",
                                 "EXPENSES",
                                 "--------",
                                 amounts("TAXES", s.taxes),
                                 amounts("MANAGEMENT FEE", s.fee),
                                 underline(fields),
                                 amounts("TOTAL EXPENSES", s.expenses),
                                 underline(fields),
                                 "NET OPERATING     ",
                                 amounts(" INCOME", s.noi),
                                 "",
                                 amounts("COMMISSIONS", s.commissions),
                                 amounts("ROOF", s.roof),
                                 underline(fields),
                                 amounts("CASH FLOW", s.cashFlow)};
  if (debt) {
    lines.insert(lines.end(), {"", amounts("BANK LOAN", s.loan), amounts("EQUITY PARTNER", s.partner), underline(fields),
                               amounts("NET CASH FLOW", s.netCashFlow)});
  }
  lines.push_back(underline(fields, '='));
  return lines;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> times(const std::string& text, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), text);
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  return joined(std::move(a), b);
}

// April..August 1995.
const Statement kAprilToAugust{
    times("1,000", 5),
    {"(100)", "(100)", "0", "0", "0"},
    {"900", "900", "1,000", "1,000", "1,000"},
    times("200", 5),
    times("0", 5),
    times("0", 5),
    {"1,100", "1,100", "1,200", "1,200", "1,200"},
    times("(40)", 5),
    times("100", 5),
    {"1,160", "1,160", "1,260", "1,260", "1,260"},
    times("300", 5),
    times("60", 5),
    times("360", 5),
    {"800", "800", "900", "900", "900"},
    {"0", "0", "500", "0", "0"},
    {"0", "0", "0", "5,000", "0"},
    {"800", "800", "400", "(4,100)", "900"},
    times("900", 5),
    times("25", 5),
    {"(125)", "(125)", "(525)", "(5,025)", "(25)"},
};
// September..December 1995 and the period's total (April..December).
const Statement kSeptemberToDecember{
    times("1,000", 4) + std::vector<std::string>{"9,000"},
    {"0", "0", "0", "0", "(200)"},
    {"1,000", "1,000", "1,000", "1,000", "8,800"},
    times("200", 4) + std::vector<std::string>{"1,800"},
    {"0", "0", "0", "50", "50"},
    {"0", "0", "0", "(10)", "(10)"},
    {"1,200", "1,200", "1,200", "1,240", "10,640"},
    times("(40)", 4) + std::vector<std::string>{"(360)"},
    times("100", 4) + std::vector<std::string>{"900"},
    {"1,260", "1,260", "1,260", "1,300", "11,180"},
    times("300", 4) + std::vector<std::string>{"2,700"},
    times("60", 4) + std::vector<std::string>{"540"},
    times("360", 4) + std::vector<std::string>{"3,240"},
    {"900", "900", "900", "940", "7,940"},
    {"0", "0", "0", "0", "500"},
    {"0", "0", "0", "0", "5,000"},
    {"900", "900", "900", "940", "2,440"},
    times("900", 4) + std::vector<std::string>{"8,100"},
    times("25", 4) + std::vector<std::string>{"225"},
    {"(25)", "(25)", "(25)", "15", "(5,885)"},
};
// January..March 1996 and their total: parking is 200 a month in 1996.
const Statement kJanuaryToMarch{
    times("1,000", 3) + std::vector<std::string>{"3,000"},
    times("0", 4),
    times("1,000", 3) + std::vector<std::string>{"3,000"},
    times("200", 3) + std::vector<std::string>{"600"},
    times("0", 4),
    times("0", 4),
    times("1,200", 3) + std::vector<std::string>{"3,600"},
    times("(40)", 3) + std::vector<std::string>{"(120)"},
    times("200", 3) + std::vector<std::string>{"600"},
    times("1,360", 3) + std::vector<std::string>{"4,080"},
    times("300", 3) + std::vector<std::string>{"900"},
    times("60", 3) + std::vector<std::string>{"180"},
    times("360", 3) + std::vector<std::string>{"1,080"},
    times("1,000", 3) + std::vector<std::string>{"3,000"},
    times("0", 4),
    times("0", 4),
    times("1,000", 3) + std::vector<std::string>{"3,000"},
    times("900", 3) + std::vector<std::string>{"2,700"},
    times("25", 3) + std::vector<std::string>{"75"},
    times("75", 3) + std::vector<std::string>{"225"},
};

// Debt service Yes; April 1995, the default term of 12 and total month 12;
// All Correct; the report file in the standard format.
const std::string kDebtYes = "{UP}{ENTER}";
const std::string kAprilDefaults = "4{ENTER}95{ENTER}{ENTER}{ENTER}{ENTER}";
const std::string kToFile = "{UP}{UP}{ENTER}{ENTER}{ENTER}";

TEST(MonthlyCashFlowReport, PeriodsAndBlocksOfTheReportFile) {
  MonthlyProject p;
  p.m.type(kDebtYes + kAprilDefaults + kToFile);
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");

  // Three blocks of a page each: April..August, September..December with the
  // total of April..December, January..March 1996 with their total.
  const std::string expected =
      page(joined(headingOf(kTitle, {"APR 1995", "MAY 1995", "JUN 1995", "JUL 1995", "AUG 1995"}, false),
                  statementLines(kAprilToAugust, 5))) +
      page(joined(headingOf(kTitle + blanks(22) + "PAGE   2", {"SEP 1995", "OCT 1995", "NOV 1995", "DEC 1995"}, true),
                  statementLines(kSeptemberToDecember, 5))) +
      page(joined(headingOf(kTitle + blanks(22) + "PAGE   3", {"JAN 1996", "FEB 1996", "MAR 1996"}, true),
                  statementLines(kJanuaryToMarch, 4)));
  EXPECT_EQ(p.report(), expected);
  EXPECT_EQ(p.m.row(2, 29), "MONTHLY CASH FLOW REPORT");
}


// The first block (April..August 1995, with debt service) broken after
// `lines` lines of its statement: page 1 with the heading, page 2 with the
// page line at column 65, the block's column headings and the rest.
struct BrokenBlock {
  std::vector<std::string> first, second;
};
BrokenBlock firstBlockBrokenAfter(int lines) {
  const std::vector<std::string> months{"APR 1995", "MAY 1995", "JUN 1995", "JUL 1995", "AUG 1995"};
  const std::vector<std::string> statement = statementLines(kAprilToAugust, 5);
  const std::vector<std::string> heading = headingOf(kTitle, months, false);
  BrokenBlock pages;
  pages.first = heading;
  pages.first.insert(pages.first.end(), statement.begin(), statement.begin() + lines);
  pages.second = {"", "", "", blanks(64) + "PAGE   2", "", "", ""};
  pages.second.insert(pages.second.end(), heading.end() - 2, heading.end());
  pages.second.insert(pages.second.end(), statement.begin() + lines, statement.end());
  return pages;
}

TEST(MonthlyCashFlowReport, PageBreakInsideABlockRepeatsItsColumnHeadings) {
  MonthlyProject p;
  p.m.session.state.lines_per_page = 40;
  p.m.type(kDebtYes + kAprilDefaults + kToFile);
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");

  // Page 1: the 11 heading lines and 23 lines of the statement; the two
  // lines of "EXPENSES" would reach line 36, which leaves fewer than four
  // lines at the foot of the 40-line page, so six empty lines end it.
  const BrokenBlock pages = firstBlockBrokenAfter(23);
  EXPECT_EQ(pages.first.back(), "");
  const std::string report = p.report();
  const std::string expected = page(pages.first, 40) + page(pages.second, 40);
  EXPECT_EQ(report.substr(0, expected.size()), expected);
  // The next block starts page 3.
  EXPECT_EQ(report.substr(expected.size(), crlfLines({"", "", "", kTitle + blanks(22) + "PAGE   3"}).size()),
            crlfLines({"", "", "", kTitle + blanks(22) + "PAGE   3"}));
}

TEST(MonthlyCashFlowReport, TwoLineLabelsStayOnOnePage) {
  MonthlyProject p;
  p.m.session.state.lines_per_page = 32;
  p.m.type(kDebtYes + kAprilDefaults + kToFile);
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");
  // After the underline below the recaptures 26 lines are used; "GROSS
  // RENTAL" and its " INCOME" line would reach line 28 of a 32-line page,
  // so both go to page 2.
  BrokenBlock pages = firstBlockBrokenAfter(15);
  pages.second.resize(pages.second.size() - (statementLines(kAprilToAugust, 5).size() - 17));
  const std::string expected = page(pages.first, 32) + crlfLines(pages.second);
  EXPECT_EQ(p.report().substr(0, expected.size()), expected);
}

TEST(MonthlyCashFlowReport, WithoutTheLoanFileNoQuestionAndTheReportEndsWithTheCashFlow) {
  MonthlyProject p(24, false);
  // No debt-service question: April 1995, 12 months, total month 0; the report file.
  p.m.type("4{ENTER}95{ENTER}{ENTER}0{ENTER}{ENTER}" + kToFile);
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");
  const std::string report = p.report();
  // Twelve months without a total: blocks of 5, 5 and 2 months, a page each.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3 * 66);
  EXPECT_EQ(report.find("TOTAL   "), std::string::npos);
  EXPECT_EQ(report.find("NET CASH FLOW"), std::string::npos);
  const std::vector<std::string> last{amounts("CASH FLOW", {"1,000", "1,000"}), underline(2, '=')};
  EXPECT_NE(report.find(crlfLines(last)), std::string::npos);
  EXPECT_NE(report.find(blanks(18) + " FEB 1996   MAR 1996  \r\n"), std::string::npos);
}

TEST(MonthlyCashFlowReport, ThousandsWithTheOptionalHeadingLines) {
  MonthlyProject p;
  SharedState& state = p.m.session.state;
  state.show_designator() = 1;
  state.show_revision() = 1;
  state.show_date_time() = 1;
  // Debt service No; April 1995, defaults; the report file in thousands.
  p.m.type("{ENTER}" + kAprilDefaults + "{UP}{UP}{ENTER}{DOWN}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");
  const std::vector<std::string> top{"",
                                     "",
                                     "",
                                     kTitle,
                                     blanks(24) + "PROJECT DESIGNATOR: AB12",
                                     blanks(24) + "REVISION:  0/ 0/80 @  0:00",
                                     blanks(20) + "MONTHLY CASH FLOW REPORT (000'S)",
                                     blanks(20) + "BEGINNING  4/1/1995 FOR  12 MONTHS",
                                     blanks(28) + " 6/15/90 @ 14:30",
                                     "",
                                     "",
                                     ""};
  const std::string report = p.report();
  EXPECT_EQ(report.substr(0, crlfLines(top).size()), crlfLines(top));
  // 1,000 is 1.0 thousand; free rent of 100 is 0.1; the roof's 5,000 in July.
  EXPECT_NE(report.find(crlfLines({"GROUPED TENANTS   " + std::string("       1.0 ") + "       1.0 " + "       1.0 " +
                                   "       1.0 " + "       1.0 "})),
            std::string::npos);
  EXPECT_NE(report.find("LESS: FREE RENT   (      0.1)(      0.1)       0.0        0.0        0.0 \r\n"),
            std::string::npos);
  EXPECT_NE(report.find("CASH FLOW                0.8        0.8        0.4 (      4.1)       0.9 \r\n"),
            std::string::npos);
  EXPECT_EQ(report.find("BANK LOAN"), std::string::npos);
}

TEST(MonthlyCashFlowReport, PeriodScreenRefusalsAndItsTexts) {
  MonthlyProject p;
  const std::string enter(glyph::kEnter);
  // Debt service No. Month 13 is refused; April takes the years 95 to 96,
  // so 94 and 97 are refused; F10 is not typed: the keys run out.
  p.m.type("{ENTER}13{ENTER}4{ENTER}94{ENTER}97{ENTER}");
  EXPECT_THROW(p.m.runProgram("LRRPTCF9"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(6, 15), "Report Start Month/Year:  4/" + test::kShade + test::kShade + test::kShade);
  EXPECT_EQ(p.m.row(23), "                         [F10] = Return to Report Menu");
  // "###," is one numeric field with its comma: 96 in four positions.
  EXPECT_EQ(p.m.row(24, 26), "Enter  95 -   96 and then " + enter);
  EXPECT_EQ(p.m.row(25, 13), "NOTE:  Analysis begins  1/1995 with a term of  24 months.");

  // January 1997 is the month after the file's last: back to the month.
  // December 1996 leaves one month, so the default of 12 and 2 are refused;
  // total month 13 is refused, 0 is None.
  MonthlyProject q;
  q.m.type("{ENTER}1{ENTER}97{ENTER}12{ENTER}96{ENTER}{ENTER}2{ENTER}1{ENTER}13{ENTER}0{ENTER}");
  EXPECT_THROW(q.m.runProgram("LRRPTCF9"), KeyScriptExhausted);
  EXPECT_EQ(q.m.row(6, 15), "Report Start Month/Year: 12/ 96");
  EXPECT_EQ(q.m.row(10, 17), "Report Term in Months:   1");
  EXPECT_EQ(q.m.row(14, 20), "Report Total Month: None");
  EXPECT_EQ(q.m.row(18, 27), "All Correct [ ] Yes");
  EXPECT_EQ(q.m.row(19, 27), "            [ ] No");
  EXPECT_EQ(q.m.row(23), "");
  EXPECT_EQ(q.m.row(24), "                         [F10] = Return to Report Menu");
  EXPECT_EQ(q.m.row(25, 4), " For selection, position cursor in desired box with \x18 or \x19, and then " + enter);

  // The term and total month instructions, and the fiscal basis.
  MonthlyProject r;
  r.m.type("{ENTER}4{ENTER}95{ENTER}");
  EXPECT_THROW(r.m.runProgram("LRRPTCF9"), KeyScriptExhausted);
  EXPECT_EQ(r.m.row(24, 8), "Enter 1 -   21 and then " + enter + " (or just " + enter + " for default of 12 months.)");
  EXPECT_EQ(r.m.row(10, 17), "Report Term in Months: ___");
  MonthlyProject s;
  s.m.type("{ENTER}4{ENTER}95{ENTER}{ENTER}6{ENTER}");
  EXPECT_THROW(s.m.runProgram("LRRPTCF9"), KeyScriptExhausted);
  EXPECT_EQ(s.m.row(10, 17), "Report Term in Months:  12");
  EXPECT_EQ(s.m.row(14, 20), "Report Total Month:  6 (Fiscal Year Basis)");
}

TEST(MonthlyCashFlowReport, QuestionsDebtServiceAndDestination) {
  MonthlyProject p;
  p.m.type("");
  EXPECT_THROW(p.m.runProgram("LRRPTCF9"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(2, 29), "MONTHLY CASH FLOW REPORT");
  EXPECT_EQ(p.m.row(8, 24), "  Display Debt [ ] Yes");
  EXPECT_EQ(p.m.row(9, 24), "    Service?   [ ] No");
  EXPECT_EQ(p.m.screen.cursorRow(), 9);
  EXPECT_EQ(p.m.row(24), "                         [F10] = Return to Report Menu");

  MonthlyProject q;
  q.m.type("{ENTER}" + kAprilDefaults + "{UP}{UP}{ENTER}");
  EXPECT_THROW(q.m.runProgram("LRRPTCF9"), KeyScriptExhausted);
  EXPECT_EQ(q.m.row(7, 24), "Send Report to [X] File C:AB12MCF.LRR");
  EXPECT_EQ(q.m.row(9, 24), "               [ ] Screen");
  EXPECT_EQ(q.m.row(13, 25), "Report Format [ ] Standard");
  EXPECT_EQ(q.m.row(14, 25), "              [ ] Thousands (000's)");
  EXPECT_EQ(q.m.screen.cursorRow(), 13);

  // F10 at the period screen: the header alone, and back to the report menu.
  MonthlyProject r;
  r.m.type("{ENTER}4{ENTER}{F10}");
  EXPECT_EQ(r.m.runProgram("LRRPTCF9"), "LRMENU40");
  EXPECT_EQ(r.m.row(2, 29), "MONTHLY CASH FLOW REPORT");
  EXPECT_EQ(r.m.row(6), "");
  EXPECT_FALSE(r.m.drives.exists("C:AB12MCF.LRR"));
}

TEST(MonthlyCashFlowReport, MissingOrShortFileIsNamedAndNothingIsPrinted) {
  MonthlyProject p;
  p.m.drives.remove("C:AB12FLX.PRN");
  p.m.type("x");
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");
  EXPECT_EQ(p.m.row(13, 7), "The FLOWDEX Interface File, AB12FLX.PRN, was not found on drive C:.");
  EXPECT_EQ(p.m.row(25), "                         [F10] = Return to Report Menu");
  EXPECT_FALSE(p.m.drives.exists("C:AB12MCF.LRR"));

  MonthlyProject q(11);
  q.m.type("x");
  EXPECT_EQ(q.m.runProgram("LRRPTCF9"), "LRMENU40");
  EXPECT_EQ(q.m.row(13, 8), "The FLOWDEX Interface File, AB12FLX.PRN, contains only  11 months.");

  // A damaged row is named by its error and nothing is printed.
  MonthlyProject r;
  r.m.drives.appendText("C:AB12FLX.PRN", " 80,\"SHORT ROW         \",1,2\r\n");
  r.m.type("x");
  EXPECT_EQ(r.m.runProgram("LRRPTCF9"), "LRMENU40");
  EXPECT_NE(r.m.screenText().find("ERROR #62 HAS OCCURRED DURING THE REPORT"), std::string::npos) << r.m.dump();
  EXPECT_FALSE(r.m.drives.exists("C:AB12MCF.LRR"));
}

TEST(MonthlyCashFlowReport, ScreenPagesOfTwentySixLinesWaitForAKey) {
  MonthlyProject p;
  // Debt service No; April 1995 for 3 months; the screen: one block of
  // three months and the total. Below 22 lines a page: "TOTAL RECOVERIES"
  // starts page 2, "EXPENSES" page 3 and "CASH FLOW" page 4; each page end
  // waits for a key.
  p.m.type("{ENTER}4{ENTER}95{ENTER}3{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}abcd");
  EXPECT_EQ(p.m.runProgram("LRRPTCF9"), "LRMENU40");
  EXPECT_EQ(p.m.keyboard.remaining(), 0u);
  EXPECT_EQ(p.m.row(2, 29), "MONTHLY CASH FLOW REPORT");
}

}  // namespace
}  // namespace lr
