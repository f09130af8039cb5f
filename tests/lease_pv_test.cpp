/*
 * Exercises the lease present value report at two levels. The first tests call the valuation
 * functions directly: revenue text goes through a forward reader, a tenant's lines are gathered
 * into yearly columns and a monthly cash flow, and a cash flow is discounted to one base month.
 * The later tests run the whole program against simulated drives, screen and keyboard, so each
 * typed script must match the order of the prompts exactly. Months count from 1, which is January
 * 1995 throughout.
 */
#include "reports/lease_pv_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace lr {
namespace {

using namespace lease_pv;
using test::blankText;
using test::months;
using test::namedLease;
using test::revenueLine;

TEST(LeasePv, PresentValueDiscountedMonthly) {
  std::vector<double> flow(kLastAnalysisMonth + 1, 0.0);
  for (int m = 1; m <= 12; ++m) flow[static_cast<std::size_t>(m)] = 1000.0;
  // The base month itself is not discounted: month 1 counts in full and month 12 is divided by
  // 1.01 eleven times. Discounting month 1 as well would give 11,255.08.
  EXPECT_NEAR(presentValue(flow, 1, 12, 12.0), 11367.63, 0.005);
  // At a rate of 0 the result is the plain sum.
  EXPECT_DOUBLE_EQ(presentValue(flow, 1, 12, 0.0), 12000.0);
  // From a later base month the months before it are not counted.
  EXPECT_NEAR(presentValue(flow, 7, 12, 12.0), 1000.0 * (1 - std::pow(1.01, -6)) / (1 - 1 / 1.01), 1e-6);
}

// Growth is held at zero so that expected amounts can be worked from the revenue lines alone. The
// renewals calendar must start in the same year as the rules, and here runs a year past the last
// month valued.
ValuationRules rules95() {
  ValuationRules rules;
  rules.start_year = 95;
  rules.last_month = 36;
  rules.renewals_calendar.start_year = 95;
  rules.renewals_calendar.horizon = 48;
  rules.growth_rates = [](int, int) { return 0.0f; };
  return rules;
}

TEST(LeasePv, LinesOfOtherTenantsAreSkippedAndSidesTaken) {
  const std::string file = revenueLine(1, 1, 0, 0, 1, months(12, 500.0f)) + revenueLine(3, 1, 0, 0, 1, months(12, 1000.0f)) +
                           revenueLine(3, 18, 0, 0, 1, months(1, 2000.0f)) + revenueLine(3, 1, 10, 0, 13, months(12, 1100.0f));
  MonthlyRevenueReader reader(file);
  // The reader only moves forward, so the line read ahead is kept in next and handed from one
  // valuation to the following one. Tenants must therefore be valued in ascending order.
  std::optional<MonthlyRevenueLine> next = reader.next();
  const AnalysisCalendar calendar{95, 1, false};
  const std::vector<TenantRecord> chain{namedLease("C", "", {95, 1}, {95, 12}, 1000.0f)};
  // Tenant 2 has no lines: nothing is lost of tenant 3's.
  const Valuation none = valueTenant(2, chain, nullptr, reader, next, rules95(), calendar);
  EXPECT_EQ(none.table.columns[0][1], 0.0);
  ValuationRules lessee = rules95();
  lessee.lessee = true;
  const Valuation third = valueTenant(3, chain, nullptr, reader, next, lessee, calendar);
  // The lessee leaves out alterations; without options the option term's line is dropped.
  EXPECT_EQ(third.table.columns[0][1], 12000.0);
  EXPECT_EQ(third.table.columns[0][2], 0.0);
  EXPECT_EQ(third.table.columns[17][1], 0.0);
  EXPECT_EQ(third.cash_flow[1], 1000.0);
  // Lines that were left out are still consumed, so the file is at its end.
  EXPECT_FALSE(next.has_value());
}

TEST(LeasePv, ExpensesPerSquareFootOrInDollars) {
  const std::string file = revenueLine(1, 1, 0, 0, 1, months(12, 1000.0f));
  MonthlyRevenueReader reader(file);
  std::optional<MonthlyRevenueLine> next = reader.next();
  TenantRecord base = namedLease("A", "", {95, 1}, {95, 12}, 1000.0f);
  // The entry count is kept in the lease, apart from the entries themselves.
  base.setLeaseSingle(lease_single::kLeasePresentValueEntryCount, 3.0f);
  LeasePresentValueRecord expenses;
  // Dates are year.month, so 95.03 is month 3. On 1,000 square feet this entry costs 2,500, which
  // turns that month's 1,000 into -1,500.
  expenses.setEntry(1, LeasePresentValueEntry{"TENANT WORK", 2.5f, 95.03f});  // 2.50 a square foot
  expenses.setEntry(2, LeasePresentValueEntry{"LEGAL", 250.0f, 95.06f});       // 250 dollars
  expenses.setEntry(3, LeasePresentValueEntry{"REFUND", -40.0f, 95.06f});      // the lessee's
  const Valuation v = valueTenant(1, {base}, &expenses, reader, next, rules95(), AnalysisCalendar{95, 1, false});
  // The refund shares month 6 with the legal fee, so counting it by mistake would also show in
  // that month's cash flow.
  ASSERT_EQ(v.expenses.size(), 2u);
  EXPECT_EQ(v.cash_flow[3], 1000.0 - 2500.0);
  EXPECT_EQ(v.cash_flow[6], 1000.0 - 250.0);
}

TEST(LeasePvReport, PrintsTheYearsAndThePresentValue) {
  test::ReportProject p(95, 3);
  TenantRecord alpha = namedLease("ALPHA", "100", {95, 1}, {95, 12}, 1000.0f);
  // This flag selects the lease when all applicable tenants are reported. The first tenant lacks
  // it, and its different rent of 99 would expose a mix-up of revenue lines.
  alpha.setLeaseInt(lease_int::kLeasePresentValue, 1);
  p.addTenant(namedLease("SKIPPED", "", {95, 1}, {95, 12}, 1000.0f));
  p.addTenant(alpha);
  p.revenueFile(revenueLine(1, 1, 0, 0, 1, months(12, 99.0f)) + revenueLine(2, 1, 0, 0, 1, months(12, 1000.0f)));
  // All applicable; Lessor; options No; no useable area; beginning of the
  // lease; 12 percent; no cut-off; All Correct; File; All Correct.
  p.m.type("{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}12{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTLPV"), "LRMENU40");
  const std::string report = p.report("LPV");
  EXPECT_NE(report.find("  2. SUITE 100      ALPHA              OCCUPIES    1,000 SF     BASE LEASE FROM  1/1995 TO 12/1995"),
            std::string::npos);
  // 12,000 a year over 1,000 square feet.
  EXPECT_NE(report.find("MINIMUM RENT            12.00 \r\n"), std::string::npos);
  EXPECT_NE(report.find("TOTAL-RENTABLE         12,000 \r\n"), std::string::npos);
  EXPECT_NE(report.find("PRESENT VALUE ON  1/95 AT 12.000% - RENTABLE:     $11.37/SF (    $11,368)\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("REPORT TOTAL FOR TEST PROJECT"), std::string::npos);
  EXPECT_EQ(report.find("SKIPPED"), std::string::npos);
}

TEST(LeasePvReport, MissingInputFileReturnsToTheMenu) {
  test::ReportProject p(95, 3);
  // No revenue file is set up, and the message comes before the output choice, so the script stops
  // two entries short and x dismisses the message.
  p.m.type("{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}12{ENTER}{ENTER}{ENTER}x");
  EXPECT_EQ(p.m.runProgram("LRRPTLPV"), "LRMENU40");
  EXPECT_EQ(p.m.row(10), "   An input file must be created with the Lease Present Value Computation");
  // The failed run must not leave a report file behind.
  EXPECT_FALSE(p.m.drives.exists("C:AB12LPV.LRR"));
}

TEST(LeasePvReport, SelectedTenantsAreTypedIntoTheFramedGridWithTheirSigns) {
  test::ReportProject p(95, 3);
  p.addTenant(namedLease("ALPHA", "", {95, 1}, {95, 12}, 1000.0f));
  p.addTenant(namedLease("BETA", "", {95, 1}, {95, 12}, 1000.0f));
  // Select; tenant 2 with -, tenant 1 with +, an empty entry ends the list.
  p.m.type("{DOWN}{ENTER}2{ENTER}{DOWN}{ENTER}1{ENTER}{ENTER}{ENTER}");
  // The script runs out while the program still waits for input. The helper then returns the given
  // text, leaving the screen as it stood for the checks below.
  EXPECT_EQ(test::untilKeysEnd([&] { return p.m.runProgram("LRRPTLPV"); }, std::string("keys ended")), "keys ended");
  const std::string top = "\xDA" + std::string(19, '\xC4') + "\xBF";
  EXPECT_EQ(p.m.row(3, 49), top + " CASH FLOW");
  // The selections stay in the order typed, each sign before its number: nine characters and ten
  // blanks fill the 19 columns between the borders.
  EXPECT_EQ(p.m.row(4, 31), blankText(18) + "\xB3-  2 +  1" + blankText(10) + "\xB3   +[ ]");
  EXPECT_EQ(p.m.row(5, 31), "  Select up to 12:\xB3" + blankText(19) + "\xB3   -[ ]");
  EXPECT_EQ(p.m.row(6, 49), "\xB3" + blankText(19) + "\xB3");
  EXPECT_EQ(p.m.row(7, 49), "\xC0" + std::string(19, '\xC4') + "\xD9");
  EXPECT_EQ(p.m.row(8, 6), "From whose [ ] Lessor   Include  [ ] Yes    Include  [ ] Yes");
}

TEST(LeasePvReport, AnErrorWhileReadingIsShownWithItsNumberAndPlace) {
  test::ReportProject p(95, 3);
  p.addTenant(namedLease("ALPHA", "", {95, 1}, {95, 12}, 1000.0f));
  p.revenueFile(revenueLine(1, 1, 0, 0, 1, months(12, 1000.0f)));
  // The file exists, so the run gets past the output choices before the read fails. The script is
  // therefore the full one plus a key for the message.
  p.m.drives.failReadsOf = "C:AB12FLX.INP";
  // All applicable; Lessor; options No; no useable area; beginning of the
  // lease; 12 percent; no cut-off; All Correct; File; All Correct; a key.
  p.m.type("{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}12{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}x");
  EXPECT_EQ(p.m.runProgram("LRRPTLPV"), "LRMENU40");
  EXPECT_EQ(p.m.row(9), "   Error # 72 was detected at line #  200 during the running this report.");
  EXPECT_EQ(p.m.row(10), "   An input file must be created with the Lease Present Value Computation");
  EXPECT_EQ(p.m.row(14), "               Press any key to return to the Report Menu...");
  // The message took the last key, so nothing is left over for the menu.
  EXPECT_EQ(p.m.keyboard.remaining(), 0u);
}

}  // namespace
}  // namespace lr
