/*
 * Checks the monthly report from its parts up to the whole program. The first tests call the
 * building blocks directly: the months of a report year, the blocks of columns, the reading of a
 * tenant's lines, and the figures that become printed lines or a totals file. The later ones type
 * a script of keys into the program and read the screen and the files it leaves. Rows hold the
 * months at indices 0 to 11 and the year at 12, while printed columns are numbered 1 to 13.
 */
#include "reports/monthly_report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace lr {
namespace {

using namespace monthly_report;
using test::blankText;
using test::months;
using test::namedLease;
using test::revenueLine;

std::string repeated(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// Month indices count from January of the second argument's year: calendar 1996 starts at 12 x (96
// - 95) + 1 = 13. A fiscal window starts at the given month, so it runs from 7 to 18 and reaches
// January 1996 at index 6; a calendar window ignores that month. The year column takes the year in
// which the window ends.
TEST(MonthlyRevenue, FiscalWindowCrossesTheCalendarYear) {
  const MonthWindow window = monthWindow(95, 95, 7, true);
  EXPECT_EQ(window.mi[0], 7);
  EXPECT_EQ(window.mi[11], 18);
  EXPECT_EQ(window.month[0], 7);
  EXPECT_EQ(window.year[0], 1995);
  EXPECT_EQ(window.year[5], 1995);
  EXPECT_EQ(window.month[6], 1);
  EXPECT_EQ(window.year[6], 1996);
  EXPECT_EQ(window.year[12], 1996);
  const MonthWindow calendar = monthWindow(96, 95, 7, false);
  EXPECT_EQ(calendar.mi[0], 13);
  EXPECT_EQ(calendar.year[11], 1996);
}

// Blocks are filled from the left and the last takes what remains, so a width of 5 leaves columns
// 11 to 13 for the third.
TEST(MonthlyRevenue, ColumnBlocksOfTheFigureColumns) {
  using Blocks = std::vector<std::pair<int, int>>;
  EXPECT_EQ(columnBlocks(5), (Blocks{{1, 5}, {6, 10}, {11, 13}}));
  EXPECT_EQ(columnBlocks(13), (Blocks{{1, 13}}));
  EXPECT_EQ(columnBlocks(10), (Blocks{{1, 10}, {11, 13}}));
}

TEST(MonthlyRevenue, TenantLinesOfTheWindowAndOccupiedArea) {
  // Tenant 1's first line covers months 10 to 15, of which 13, 14 and 15 lie in the window: 3 x
  // 1,000 = 3,000. Tenant 2's covers 1 to 24, of which twelve count: 12 x 7 = 84.
  const std::string file = revenueLine(1, 1, 0, 0, 10, months(6, 1000.0f)) +
                           revenueLine(1, 4, 2, 3, 1, months(3, 50.0f)) + revenueLine(2, 1, 0, 0, 1, months(24, 7.0f));
  MonthlyRevenueReader reader(file);
  TenantLines lines(reader);
  const MonthWindow window = monthWindow(96, 95, 1, false);  // months 13..24
  // Asking for the next tenant leaves its lines to be read: readTenant then takes them, those
  // outside the window included.
  EXPECT_EQ(lines.nextTenant(), 1);
  const MonthTable first = lines.readTenant(window);
  EXPECT_EQ(first.code(1)[0], 1000.0);   // January 1996
  EXPECT_EQ(first.code(1)[3], 0.0);
  EXPECT_EQ(first.year(1), 3000.0);
  EXPECT_EQ(first.year(4), 0.0);         // its months lie before the window
  EXPECT_EQ(first.descriptor[4], 0);
  EXPECT_EQ(lines.nextTenant(), 2);
  EXPECT_EQ(lines.readTenant(window).year(1), 84.0);
  EXPECT_TRUE(lines.atEnd());

  OccupancyRules rules;
  rules.renewals.start_year = 95;
  rules.renewals.horizon = 36;
  rules.growth_rates = [](int, int) { return 0.0f; };
  // The base lease ends in March 1996 and the renewal begins in June, so April (index 3) and May
  // are vacant, and December (index 11) again.
  TenantRecord base = namedLease("A", "", {95, 1}, {96, 3}, 1000.0f);
  test::setRenewal(base, 1, 0.06f, 2.0f, 1.0f, 1500.0f);  // 6/96-11/96 at 1,500 SF
  const std::optional<Row> sf = occupiedSquareFeet({base}, window, rules);
  ASSERT_TRUE(sf);
  EXPECT_EQ((*sf)[2], 1000.0);
  EXPECT_EQ((*sf)[3], 0.0);
  EXPECT_EQ((*sf)[5], 1500.0);
  EXPECT_EQ((*sf)[10], 1500.0);
  EXPECT_EQ((*sf)[11], 0.0);
  // The year's area is no sum over the months, which would be 3 x 1,000 + 6 x 1,500 = 12,000.
  EXPECT_EQ((*sf)[12], 1500.0);
  EXPECT_FALSE(occupiedSquareFeet({namedLease("B", "", {97, 1}, {97, 12}, 1.0f)}, window, rules));
}

// One tenant's year, shared by three tests: rent under code 1, a January deduction under code 16,
// and a vacant December, which is set after the loop because the loop fills it. The values at
// index 12 are set by hand and have to agree with the months.
TableFigures alphaFigures() {
  TableFigures figures;
  for (int i = 0; i < 12; ++i) {
    figures.table.amounts[1][static_cast<std::size_t>(i)] = 1000.0;
    figures.square_feet[static_cast<std::size_t>(i)] = 1000.0;
  }
  figures.table.amounts[1][12] = 12000.0;
  figures.square_feet[12] = 1000.0;
  figures.table.amounts[16][0] = -1200.0;
  figures.table.amounts[16][12] = -1200.0;
  figures.square_feet[11] = 0.0;
  return figures;
}

TEST(MonthlyRevenue, DeductionsInParenthesesAndVacantMonthsWithADash) {
  Contents contents;
  contents.flags[ITEM_MINIMUM_RENTS] = true;
  contents.flags[ITEM_FREE_RENT] = true;
  const MonthWindow window = monthWindow(95, 95, 1, false);
  const std::vector<TableLine> lines =
      tableLines(alphaFigures(), contents, DisplayMode::TENANT_DETAIL, true, window, 11, 13);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].text, blankText(18) + " NOV 1995   DEC 1995    CY 1995  ");
  EXPECT_EQ(lines[1].text, "MINIMUM RENT      " + std::string("     1,000 ") + "     1,000 " + "    12,000 ");
  // December's area is zero, so there is nothing to divide by and a dash stands for the rate,
  // though the rent is still printed.
  EXPECT_EQ(lines[2].text, "PER SQUARE FOOT   " + std::string("      1.00 ") + "      -    " + "     12.00 ");
  // Parentheses replace the minus sign and keep the column 11 wide; a deduction of zero is printed
  // plain. The rate below has no sign: 1,200 / 1,000 = 1.20.
  EXPECT_EQ(lines[3].text, "LESS: FREE RENT   " + std::string("         0 ") + "         0 " + "(    1,200)");
  EXPECT_EQ(lines[4].text, "PER SQUARE FOOT   " + std::string("      0.00 ") + "      -    " + "      1.20 ");
  EXPECT_EQ(lines[5].text, "SQUARE FEET       " + std::string("     1,000 ") + "      -    " + "     1,000 ");
  EXPECT_TRUE(lines[6].counted);
  EXPECT_EQ(lines[6].text, "");
}

TEST(MonthlyRevenue, SummaryShowsTheSelectedRevenueOnly) {
  Contents contents;
  contents.flags[ITEM_MINIMUM_RENTS] = true;
  contents.flags[ITEM_FREE_RENT] = true;
  const std::vector<TableLine> lines = tableLines(alphaFigures(), contents, DisplayMode::TENANT_SUMMARY, false,
                                                  monthWindow(95, 95, 1, false), 13, 13);
  ASSERT_EQ(lines.size(), 6u);
  // The chosen items are netted: 12,000 - 1,200 = 10,800, and over 1,000 square feet that is
  // 10.80.
  EXPECT_EQ(lines[1].text, "SELECTED REVENUE  " + std::string("    10,800 "));
  EXPECT_EQ(lines[2].text, "PER SQUARE FOOT   " + std::string("     10.80 "));
  // A tenant with nothing of the chosen items is not shown; gross always is.
  Contents overage;
  overage.flags[ITEM_OVERAGE_RENTS] = true;
  EXPECT_FALSE(hasSomethingToShow(alphaFigures(), overage));
  EXPECT_TRUE(hasSomethingToShow(alphaFigures(), contents));
}

// Recoveries are matched by their padded name and not by position: CAM is first in one tenant and
// second in the other, and 100 + 50 = 150. A new name goes to the end, so CAM stays ahead of TAX.
TEST(MonthlyRevenue, TotalsMergeRecoveriesByNameAndTheTotalsFile) {
  TableFigures first = alphaFigures();
  first.recoveries.push_back(RecoveryRow{"CAM               ", Row{}});
  first.recoveries[0].values[0] = 100.0;
  first.recoveries[0].values[12] = 100.0;
  TableFigures second;
  second.recoveries.push_back(RecoveryRow{"TAX \"A\"           ", Row{}});
  second.recoveries.push_back(RecoveryRow{"CAM               ", Row{}});
  second.recoveries[1].values[0] = 50.0;
  second.recoveries[1].values[12] = 50.0;
  TableFigures totals;
  totals.accumulate(first);
  totals.accumulate(second);
  ASSERT_EQ(totals.recoveries.size(), 2u);
  EXPECT_EQ(totals.recoveries[0].values[0], 150.0);
  const std::string file = monthlyTotalsFile(totals);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 12u);
  // A quoted name of 18 characters takes 20, and 13 figures of 9 take 117: 137 in all.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 137u) << line;
  EXPECT_EQ(lines[0], "\"MINIMUM RENT      \"" + repeated("     1000", 12) + "    12000");
  EXPECT_EQ(lines[1], "\"LESS: FREE RENT   \"    -1200" + repeated("        0", 11) + "    -1200");
  EXPECT_EQ(lines[5], "\"CAM               \"      150" + repeated("        0", 11) + "      150");
  // Double quotes enclose the name in the file, so those within it become single ones and do not
  // end the field early.
  EXPECT_EQ(lines[6].substr(0, 20), "\"TAX 'A'           \"");
  EXPECT_EQ(lines[7].substr(0, 29), "\"TOTAL RECOVERIES  \"      150");
  // January is 1,000 rent - 1,200 free rent + 150 recoveries = -50; February has its rent alone.
  EXPECT_EQ(lines[8].substr(0, 38), "\"TOTAL REVENUE     \"      -50     1000");
  EXPECT_EQ(lines[11].substr(0, 20), "\"COMMISSIONS       \"");
}

// Four tenants, numbered in the order added, of which only the first has lines in the revenue
// file. In 1995 BETA and DELTA have leases but no lines, so the report lists them as missing;
// GAMMA's lease begins in 1996, so it is not mentioned. The free rent of code 16 is a positive
// 1,000 in the file and is deducted by the report.
struct MonthlyProject : test::ReportProject {
  MonthlyProject() : test::ReportProject(95, 2) {
    TenantRecord alpha = namedLease("ALPHA", "100", {95, 1}, {96, 12}, 1000.0f);
    alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    alpha.setResultDescriptor(4, 1.0f);
    addTenant(alpha);
    addTenant(namedLease("BETA", "", {95, 1}, {96, 12}, 500.0f));
    addTenant(namedLease("GAMMA", "", {96, 1}, {96, 12}, 500.0f));
    addTenant(namedLease("DELTA", "", {95, 1}, {95, 12}, 500.0f));
    revenueFile(revenueLine(1, 1, 0, 0, 1, months(24, 1000.0f)) + revenueLine(1, 16, 0, 0, 1, months(1, 1000.0f)) +
                revenueLine(1, 4, 2, 1, 1, months(12, 100.0f)));
  }
};

TEST(MonthlyRevenueReport, FullReportWithItsTotalsFileAndTheMissingTenants) {
  MonthlyProject p;
  // Full Report; title kept; All Correct; All Recoveries; All Correct; year
  // 95; All tenants; All Correct; Tenant Detail; Correct; File; All Correct;
  // a key at the precondition and one after the totals file.
  p.m.type("{UP}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}95{ENTER}{ENTER}{ENTER}");
  p.m.type("{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}xy");
  EXPECT_EQ(p.m.runProgram("LRRPTMR1"), "LRMENU40");
  EXPECT_EQ(p.m.keyboard.remaining(), 0u);
  EXPECT_EQ(p.m.row(13, 7), "The Monthly Report Totals have been written out to File C:AB121995.PRN.");
  const std::string report = p.report("MCM");
  // Ten month columns make the line 128 wide; the title is centred by its
  // first 29 characters: (128 - 29) / 2 = 49.5, rounded to 50 blanks.
  EXPECT_EQ(report.substr(0, 3 * 2 + 58 + 12 + 2 + 50 + 31 + 2),
            "\r\n\r\n\r\n" + std::string(58, ' ') + "TEST PROJECT\r\n" + std::string(50, ' ') +
                "MONTHLY SELECTED REVENUE REPORT\r\n");
  EXPECT_NE(report.find("#  1: SUITE 100      ALPHA              OCCUPIES      1,000 SF\r\n"
                        "      BASE LEASE FROM JAN 1995 TO DEC 1996\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("LESS: FREE RENT   (    1,000)" + repeated("         0 ", 9) + "\r\n"), std::string::npos);
  EXPECT_NE(report.find("CAM               " + repeated("       100 ", 10) + "\r\n"), std::string::npos);
  // Free rent cancels January's rent and leaves the recovery of 100; the other nine months have
  // 1,000 + 100.
  EXPECT_NE(report.find("TOTAL REVENUE     " + std::string("       100 ") + repeated("     1,100 ", 9) + "\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("REPORT TOTAL FOR TEST PROJECT"), std::string::npos);
  EXPECT_NE(report.find("NO MONTHLY INFORMATION WAS FOUND FOR   2 TENANT(S):\r\n\r\nTenant   2\r\nTenant   4\r\n"),
            std::string::npos);
  EXPECT_EQ(report.find("GAMMA"), std::string::npos);
  const std::string totals = p.m.drives.readText("C:AB121995.PRN");
  EXPECT_EQ(totals.substr(0, 139), "\"MINIMUM RENT      \"" + repeated("     1000", 12) + "    12000\r\n");
}

TEST(MonthlyRevenueReport, MissingRevenueFileReturnsToTheMenu) {
  MonthlyProject p;
  p.m.drives.remove("C:AB12FLX.INP");
  p.writeTextFile("C:AB12MCM.LRR", "LAST RUN\r\n");
  // Minimum Rents, Exit; All Correct; year 95; All; All Correct; Summary
  // (which becomes detail); Correct; File; All Correct; key; key.
  p.m.type("{DOWN}{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}95{ENTER}{ENTER}{ENTER}");
  p.m.type("{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}xy");
  EXPECT_EQ(p.m.runProgram("LRRPTMR1"), "LRMENU40");
  EXPECT_EQ(p.m.row(13, 20), "The MONTHLY REVENUE File was not found.");
  // The report file is opened only once the input file is found: the last
  // run's report is still there.
  EXPECT_EQ(p.m.drives.readText("C:AB12MCM.LRR"), "LAST RUN\r\n");
}

TEST(MonthlyRevenueReport, TheSelectGridIsBlankedWhenTheListEnds) {
  MonthlyProject p;
  // Minimum Rents, Exit; All Correct; year 95; Select 3 and 1, then an empty entry.
  p.m.type("{DOWN}{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}95{ENTER}");
  p.m.type("{DOWN}{DOWN}{ENTER}3{ENTER}1{ENTER}{ENTER}");
  // The script ends at the All Correct question, so the rows examined are those of the screen
  // still waiting for its answer.
  test::untilKeysEnd([&] { return p.m.runProgram("LRRPTMR1"); }, std::string());
  for (int row = 12; row <= 19; ++row) EXPECT_EQ(p.m.row(row, 43), "") << row;
  EXPECT_EQ(p.m.row(12, 23), "        [X] Select");
  EXPECT_EQ(p.m.row(20, 19), "All Correct [ ] Yes");
}

}  // namespace
}  // namespace lr
