/*
 * Runs the tenant register over a project of three tenants and compares its two outputs, the
 * spreadsheet import file and the grouped report, with exact expected text. The fixture first
 * fills shared state, the store and the tenant records; each run then types its keys for the
 * question screens, starts the program by name and reads the file it wrote. Two smaller tests
 * check the day numbers and the import rows on their own. The expected row constants serve both
 * the file test and the parsing test.
 */
#include "reports/register_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "reports/spreadsheet_rows.h"
#include "spreadsheet_import.h"

namespace lr {
namespace {

using namespace tenant_register;
using test::blankText;
using test::namedLease;
using test::number;
using test::text;

TEST(SpreadsheetRows, DayNumbersCountedFrom1900) {
  struct Case {
    int year;
    int month;
    bool end;
    int day;
  };
  // February 1900 has 29 days in this count, as in Lotus 1-2-3, so its end is day 31 + 29 = 60.
  // The true flag asks for the last day of the month: {92, 2, true} is 33604 for January 1, 1992,
  // plus 31 + 29 - 1, which gives 33663.
  const std::vector<Case> cases{{0, 1, false, 1},       {0, 2, true, 60},        {90, 1, false, 32874},
                                {90, 12, true, 33238},  {94, 12, true, 34699},   {92, 2, true, 33663},
                                {91, 2, false, 33270},  {100, 1, false, 36526}};
  for (const Case& c : cases) {
    EXPECT_EQ(spreadsheet_rows::dayNumber(c.year, c.month, c.end), c.day) << c.year << "/" << c.month;
  }
}

// BETA has no class and GAMMA's class 2 exceeds the one class entered, so grouping must put both
// under UNASSIGNED. The areas make the descending order 3, 2, 1 differ from the file order.
struct RegisterProject : test::ReportProject {
  RegisterProject() : test::ReportProject(90, 5) {
    SharedState& state = m.session.state;
    state.primary_class_count() = 1;
    m.session.store.put(store_map::kPrimaryClassNumbers[0], std::int16_t{101});
    m.session.store.put(store_map::kPrimaryClassNames.name(1), "OFFICES");
    TenantRecord alpha = namedLease("ALPHA SHOES", "100", {90, 1}, {94, 12}, 1000.0f);
    alpha.setLeaseInt(lease_int::kPrimaryClass, 1);
    TenantRecord gamma = namedLease("GAMMA", "300", {92, 1}, {92, 12}, 12345678.0f);
    gamma.setLeaseInt(lease_int::kPrimaryClass, 2);  // beyond the entered codes
    addTenant(alpha);
    addTenant(namedLease("BETA \"B\"", "", {91, 2}, {92, 1}, 2500.0f));
    addTenant(gamma);
  }
};

// Suite and name are padded to fixed widths. BETA's double quotes become single ones, as a double
// quote would end the field, and GAMMA's area of 12345678 is held to 9999999, the most that seven
// digits can show.
const std::string kAlphaRow = "  1,\"100     \",\"ALPHA SHOES       \",   1000,32874,34699\r\n";
const std::string kBetaRow = "  2,\"        \",\"BETA 'B'          \",   2500,33270,33634\r\n";
const std::string kGammaRow = "  3,\"300     \",\"GAMMA             \",9999999,33604,33969\r\n";

TEST(TenantRegister, ImportFileRowsByDescendingArea) {
  RegisterProject p;
  // Descending Square Footage; Correct; the Lotus file; Correct; a key.
  p.m.type("{UP}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}x");
  EXPECT_EQ(p.m.runProgram("LRRPTTO1"), "LRMENU40");
  EXPECT_EQ(p.m.row(25, 23), "Press any key to return to Menu...");
  const std::string file = p.m.drives.readText("C:AB12REG.PRN");
  EXPECT_EQ(file, kGammaRow + kBetaRow + kAlphaRow);
  EXPECT_FALSE(p.m.drives.exists("C:AB12REG.LRR"));
}

TEST(TenantRegister, ImportFileReadsAsNumbersAndTexts) {
  const std::vector<test::ImportedRow> rows = test::importedRows(kAlphaRow + kBetaRow);
  // The suite "100" reads as a number, as the spreadsheet takes it.
  const std::vector<test::ImportedRow> expected{
      {number(1), number(100), text("ALPHA SHOES       "), number(1000), number(32874), number(34699)},
      {number(2), text("        "), text("BETA 'B'          "), number(2500), number(33270), number(33634)}};
  EXPECT_EQ(rows, expected);
}

TEST(TenantRegister, GroupedByPrimaryCodeWithTheUnassignedLast) {
  RegisterProject p;
  // File order; Correct; Primary codes; Correct; the destination offers no
  // Lotus file: File; Correct.
  p.m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTO1"), "LRMENU40");
  const std::string report = p.report("REG");
  const std::string alpha = " #  1 - SUITE 100     ALPHA SHOES" + blankText(7) + blankText(4) + "      1,000      1/1990     12/1994";
  const std::string beta = " #  2 - BETA \"B\"" + blankText(10) + blankText(18) + "      2,500      2/1991      1/1992";
  const std::string gamma = " #  3 - SUITE 300     GAMMA" + blankText(13) + blankText(4) + " 12,345,678      1/1992     12/1992";
  const std::string expected =
      "\r\n\r\n\r\n" + blankText(34) + "TEST PROJECT\r\n" + blankText(32) + "TENANT REGISTER\r\n\r\n\r\n\r\n" +
      columnHeadings()[0] + "\r\n" + columnHeadings()[1] + "\r\n" +
      "\r\n      101 - OFFICES           \r\n\r\n" + alpha + "\r\n" + blankText(44) + "-----------\r\n" +
      "          1 TENANTS" + blankText(25) + "      1,000\r\n" +
      "\r\n        0 - UNASSIGNED        \r\n\r\n" + beta + "\r\n" + gamma + "\r\n" + blankText(44) + "-----------\r\n" +
      "          2 TENANTS" + blankText(25) + " 12,348,178\r\n" + blankText(44) + "-----------\r\n" +
      "          3 TENANTS" + blankText(25) + " 12,349,178\r\n" + blankText(44) + "===========\r\n";
  EXPECT_EQ(report.substr(0, expected.size()), expected);
  // The 26 lines above are padded to a page of 66. The 40 padding lines are empty, so each adds
  // only the two bytes of its line break, 80 in all.
  EXPECT_EQ(report.size(), expected.size() + 2 * (66 - 26));
}

}  // namespace
}  // namespace lr
