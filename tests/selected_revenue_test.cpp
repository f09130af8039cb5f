/*
 * Checks the annual selected revenue report at two levels. The first two tests call the layout
 * functions directly and compare finished lines of text. The others build a small project in a
 * fixture, queue the keystrokes, run LRRPTGR1 until it hands over to LRMENU40, and then read what
 * was written to the drives. Keys have to be queued before the program runs, because the run
 * consumes them as its answers. The expected strings are exact, so a change in padding or column
 * width fails here just as a wrong amount does.
 */
#include "reports/selected_revenue_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "spreadsheet_import.h"

namespace lr {
namespace {

using namespace selected_revenue;
using test::blankText;
using test::namedLease;

// Joins n copies of the text, so a row with the same cell in several years can be written once. An
// n of zero or less gives an empty string.
std::string repeated(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// Twenty years in blocks of 16 leave a short second block with years 17 to 20; the last block is
// not padded. The rest of the test follows one table through to its printed lines.
TEST(SelectedRevenue, YearBlocksAndCells) {
  std::vector<int> years;
  for (int y = 1; y <= 20; ++y) years.push_back(y);
  EXPECT_EQ(yearBlocks(years, 10).size(), 2u);
  EXPECT_EQ(yearBlocks(years, 16)[1], (std::vector<int>{17, 18, 19, 20}));

  // Only revenue and area are filled in. The per-square-foot row is worked out from them: -1,500 /
  // 1,000 gives (1.50) and 3,000 / 1,000 gives 3.00. Year 2 has no area set at all, which covers
  // the division by zero.
  YearTable table;
  table.at(SELECTED, 1) = -1500.0;
  table.at(SELECTED, 2) = 0.0;
  table.at(SELECTED, 3) = 3000.0;
  table.at(SQUARE_FEET, 1) = 1000.0;
  table.at(SQUARE_FEET, 3) = 1000.0;
  RowChoice rows;
  rows.revenue_items = true;
  rows.used[SELECTED] = true;
  // Years are counted from 1 and the start year is 90, so years 1 to 3 are headed 1990 to 1992.
  // The revenue rows are requested through the row choice, and the per-foot and area rows come
  // with them.
  const std::vector<std::string> lines = blockLines(table, rows, {1, 2, 3}, 90, false);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], blankText(20) + "    1990       1991       1992   ");
  // After a 20-character label each cell takes 11 characters. A negative amount puts its closing
  // parenthesis in the last position, which stays blank for other amounts, so the digits line up.
  EXPECT_EQ(lines[2], "SELECTED REVENUE    (    1,500)         0      3,000 ");
  // A year without square feet shows 0.00 per square foot.
  EXPECT_EQ(lines[3], "SELECTED REVENUE/SF (     1.50)      0.00       3.00 ");
  EXPECT_EQ(lines[4], "SQUARE FEET              1,000          0      1,000 ");
  // With the last argument true the label moves on by one year: year 1 of a 1990 start is 1991
  // here, but 1990 in the block above, which was built with false.
  EXPECT_EQ(yearLabel(1, 90, true), 1991);
}

TEST(SelectedRevenue, TenantHeadingWithOptions) {
  // Years count from 1900 and print as two digits, so 105 becomes 05. Months are right-aligned in
  // two positions, and the suite and name are padded so that the lease dates start in a fixed
  // column.
  TenantHeading heading{7, "100", "ALPHA", 1, 90, 12, 94, 2, 1, 95, 12, 105};
  EXPECT_EQ(tenantHeading(heading), "  7. SUITE 100      - ALPHA" + blankText(13) +
                                        "     BASE LEASE FROM  1/90 TO 12/94, 2 OPTION(S) FROM  1/95 TO 12/05");
  // An empty suite drops the word SUITE and the dash as well. The option dates are still in the
  // structure, but a count of zero prints NO OPTIONS and ignores them.
  heading.suite = "";
  heading.options = 0;
  EXPECT_EQ(tenantHeading(heading), "  7. ALPHA" + blankText(13) + "     BASE LEASE FROM  1/90 TO 12/94, NO OPTIONS");
}

// Two leases in a five-year project starting in 1990. ALPHA has 1,000 square feet for the full
// period and a second result, number 16, of -1,000 in year 1, so its selected revenue is 12,000 -
// 1,000 = 11,000 that year and 12,000 afterwards. BETA has 2,000 square feet, no suite, and
// revenue only in years 2 and 3, so the reports must show zeros around its lease.
struct SelectedProject : test::ReportProject {
  SelectedProject() : test::ReportProject(90, 5) {
    TenantRecord alpha = namedLease("ALPHA", "100", {90, 1}, {94, 12}, 1000.0f);
    alpha.setResultDescriptor(1, 1.0f);
    alpha.setResultDescriptor(16, 1.0f);
    for (int y = 1; y <= 5; ++y) alpha.setResult(1, y, 12000.0f);
    alpha.setResult(16, 1, -1000.0f);
    TenantRecord beta = namedLease("BETA", "", {91, 1}, {92, 12}, 2000.0f);
    beta.setResultDescriptor(1, 1.0f);
    beta.setResult(1, 2, 24000.0f);
    beta.setResult(1, 3, 24000.0f);
    addTenant(alpha);
    addTenant(beta);
  }
};

// All tenants in file order; Minimum Rent and Free Rent, then Exit; the
// title kept; all years.
const std::string kQuestions =
    "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}";

TEST(SelectedRevenueReport, LotusFileRowsAsTheSpreadsheetReadsThem) {
  SelectedProject p;
  p.m.type(kQuestions + "{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}x");
  EXPECT_EQ(p.m.runProgram("LRRPTGR1"), "LRMENU40");
  const std::string file = p.m.drives.readText("C:AB12ASR.PRN");
  // Lease dates are written as spreadsheet day numbers: the start is the first day of its month
  // and the end the last day. 32874 is 1 January 1990 and 34699 is 31 December 1994. Suites are
  // padded to 8 characters and names to 18 inside the quotes, so an empty suite becomes eight
  // blanks.
  const std::string expected = "\"ANNUAL SELECTED REVENUE REPORT      \", 1990 , 1994 \r\n"
                               "  1,\"100     \",\"ALPHA             \",   1000,32874,34699, 90, 94, 11000, 12000, 12000, 12000, 12000\r\n"
                               "  2,\"        \",\"BETA              \",   2000,33239,33969, 90, 94, 0, 24000, 24000, 0, 0\r\n";
  EXPECT_EQ(file, expected);
  // Reading the same text back as a spreadsheet would shows that the blanks around unquoted
  // numbers do no harm, while quoted fields keep their padding and stay text.
  const std::vector<test::ImportedRow> rows = test::importedRows(file);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (test::ImportedRow{test::text("ANNUAL SELECTED REVENUE REPORT      "), test::number(1990),
                                        test::number(1994)}));
  EXPECT_EQ(rows[2], (test::ImportedRow{test::number(2), test::text("        "), test::text("BETA              "),
                                        test::number(2000), test::number(33239), test::number(33969), test::number(90),
                                        test::number(94), test::number(0), test::number(24000), test::number(24000),
                                        test::number(0), test::number(0)}));
}

TEST(SelectedRevenueReport, TenantBlocksAndTheReportTotal) {
  SelectedProject p;
  // File; Report Totals Only No; All Correct.
  p.m.type(kQuestions + "{ENTER}{DOWN}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTGR1"), "LRMENU40");
  const std::string report = p.report("ASR");
  const std::string labels = blankText(20) + "    1990       1991       1992       1993       1994   ";
  // The free rent in year 1 lowers the rate too: 11,000 / 1,000 is 11.00, against 12.00 in the
  // other four years.
  const std::string alpha = "\r\n\r\n  1. SUITE 100      - ALPHA" + blankText(13) +
                            "     BASE LEASE FROM  1/90 TO 12/94, NO OPTIONS\r\n\r\n" + labels + "\r\n" +
                            "SELECTED REVENUE        11,000 " + repeated("    12,000 ", 4) + "\r\n" +
                            "SELECTED REVENUE/SF      11.00 " + repeated("     12.00 ", 4) + "\r\n" +
                            "SQUARE FEET              1,000 " + repeated("     1,000 ", 4) + "\r\n";
  EXPECT_NE(report.find(alpha), std::string::npos);
  // Area counts only in years when the lease runs, so BETA shows 0 square feet in 1990, 1993 and
  // 1994, and its rate there is 0.00.
  const std::string beta = "SELECTED REVENUE             0     24,000     24,000          0          0 \r\n"
                           "SELECTED REVENUE/SF       0.00      12.00      12.00       0.00       0.00 \r\n"
                           "SQUARE FEET                  0      2,000      2,000          0          0 \r\n";
  EXPECT_NE(report.find(beta), std::string::npos);
  // Rates in the total come from the summed rows, not from adding the tenants' rates. In 1991 it
  // is (12,000 + 24,000) / (1,000 + 2,000) = 12.00, where adding the rates would give 24.00.
  const std::string total = "REPORT TOTAL FOR TEST PROJECT\r\n\r\n" + labels + "\r\n" +
                            "SELECTED REVENUE        11,000     36,000     36,000     12,000     12,000 \r\n" +
                            "SELECTED REVENUE/SF      11.00      12.00      12.00      12.00      12.00 \r\n" +
                            "SQUARE FEET              1,000      3,000      3,000      1,000      1,000 \r\n" +
                            blankText(20) + repeated("========== ", 5) + "\r\n";
  EXPECT_NE(report.find(total), std::string::npos);
  // The spreadsheet file belongs to the other output choice and must not appear when the report
  // itself is written to a file.
  EXPECT_FALSE(p.m.drives.exists("C:AB12ASR.PRN"));
}

// Three primary codes; ALPHA has the third, BETA the first, GAMMA none.
struct GroupedProject : test::ReportProject {
  // The state is held by reference, so the class count set here is the one the program reads.
  // Tenants are added in the order third, first, none, which differs from the code order, so a
  // report that merely kept file order would fail.
  GroupedProject() : test::ReportProject(90, 5) {
    SharedState& state = m.session.state;
    state.primary_class_count() = 3;
    const std::vector<std::string> names{"FIRST", "SECOND", "THIRD"};
    for (int k = 1; k <= 3; ++k) {
      // The number table is indexed from 0 while names are looked up from 1. Position k gets code
      // 100 + k, so position 3 is code 103, THIRD.
      m.session.store.put(store_map::kPrimaryClassNumbers[static_cast<std::size_t>(k - 1)], static_cast<std::int16_t>(100 + k));
      m.session.store.put(store_map::kPrimaryClassNames.name(k), names[static_cast<std::size_t>(k - 1)]);
    }
    // The lease stores the position of its class, 1 to 3, and not the code number; 0 means that no
    // class is assigned.
    const auto tenant = [](const std::string& name, int position, float rent) {
      TenantRecord record = namedLease(name, "", {90, 1}, {94, 12}, 1000.0f);
      record.setLeaseInt(lease_int::kPrimaryClass, position);
      record.setResultDescriptor(1, 1.0f);
      for (int y = 1; y <= 5; ++y) record.setResult(1, y, rent);
      return record;
    };
    // The three rents differ, so each sum shows who is in it: all three make 42,000 a year, and
    // without GAMMA it is 36,000.
    addTenant(tenant("ALPHA", 3, 12000.0f));
    addTenant(tenant("BETA", 1, 24000.0f));
    addTenant(tenant("GAMMA", 0, 6000.0f));
  }
};

TEST(SelectedRevenueReport, GroupsInCodeOrderEachWithItsHeadingAndTotal) {
  // Minimum Rent, Exit; the title kept; all years; File; Group Totals Only No.
  const std::string rest = "{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"
                           "{ENTER}{DOWN}{ENTER}{ENTER}";
  const std::string labels = blankText(20) + "    1990       1991       1992       1993       1994   ";
  // Builds a group's total block for the case where a figure is the same in all five years. The
  // name must be passed already padded to 18 characters.
  const auto groupTotal = [&](const std::string& name, const std::string& rent, const std::string& perFoot,
                              const std::string& area) {
    return "GROUP TOTAL FOR " + name + "\r\n\r\n" + labels + "\r\n" + "SELECTED REVENUE    " + repeated(rent, 5) +
           "\r\n" + "SELECTED REVENUE/SF " + repeated(perFoot, 5) + "\r\n" + "SQUARE FEET         " +
           repeated(area, 5) + "\r\n";
  };
  // A line of dashes closes the tenants of a group before its total. The empty SECOND group has no
  // such line: its heading is followed directly by blank lines and the total.
  const std::string rule = blankText(20) + repeated("---------- ", 5) + "\r\n\r\n\r\n";
  const std::string first = groupTotal("FIRST             ", "    24,000 ", "     24.00 ", "     1,000 ");
  const std::string third = groupTotal("THIRD             ", "    12,000 ", "     12.00 ", "     1,000 ");
  // Parts in inOrder must follow one another in the report; parts in absent may not occur anywhere
  // in it.
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> inOrder;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases{
      {"all codes: the empty SECOND and the UNASSIGNED group are printed",
       "{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}",
       {"\r\n\r\n       101 - FIRST             \r\n", "BETA", rule + first,
        "\r\n\r\n       102 - SECOND            \r\n\r\n\r\n" +
            groupTotal("SECOND            ", "         0 ", "      0.00 ", "         0 "),
        "\r\n\r\n       103 - THIRD             \r\n", "ALPHA", rule + third,
        "\r\n\r\n         0 - UNASSIGNED        \r\n", "GAMMA",
        rule + groupTotal("UNASSIGNED        ", "     6,000 ", "      6.00 ", "     1,000 "), "REPORT TOTAL FOR",
        "SELECTED REVENUE    " + repeated("    42,000 ", 5)},
       {}},
      {"chosen codes typed out of order: their groups only, tenants without a code left out",
       "{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{DOWN}{ENTER}103{ENTER}101{ENTER}{ENTER}{ENTER}",
       {"       101 - FIRST             \r\n", "BETA", rule + first, "       103 - THIRD             \r\n", "ALPHA",
        rule + third, "REPORT TOTAL FOR", "SELECTED REVENUE    " + repeated("    36,000 ", 5)},
       {"SECOND", "UNASSIGNED", "GAMMA"}},
  };
  // Each case gets a project of its own, so answers and files from one run cannot affect the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupedProject p;
    p.m.type(c.keys + rest);
    ASSERT_EQ(p.m.runProgram("LRRPTGR1"), "LRMENU40");
    const std::string report = p.report("ASR");
    std::size_t at = 0;
    for (const std::string& part : c.inOrder) {
      // The search resumes after the previous match. Finding BETA between the FIRST heading and
      // the FIRST total therefore proves that the tenant was printed inside that group.
      const std::size_t found = report.find(part, at);
      ASSERT_NE(found, std::string::npos) << part << "\n" << report;
      at = found + part.size();
    }
    for (const std::string& part : c.absent) EXPECT_EQ(report.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace lr
