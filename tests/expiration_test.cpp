/*
 * Checks the expiration report at three levels: the terms picked from a monthly revenue file, the
 * text lines of one term, and the whole program driven by typed keys. alpha() and beta() give two
 * leases and revenueFile() their monthly amounts; the two sides must agree on months, where month
 * 1 is January 1995. The program tests put the same data into a project on the test machine, type
 * the answers and read back the report, the screen or the printer. Changing a lease or an amount
 * therefore shifts expected figures in more than one test.
 */
#include "reports/expiration_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/noi_series.h"
#include "report_fixture.h"

namespace lr {
namespace {

using namespace expiration;
using test::blankText;
using test::joined;
using test::months;
using test::namedLease;
using test::revenueLine;

// A positive market rate is used as it stands: the report prints 20.00 for this tenant although
// the project's own rates are 10 to 12.
TenantRecord alpha() {
  TenantRecord record = namedLease("ALPHA", "100", {95, 1}, {96, 6}, 1000.0f);
  record.setLeaseSingle(lease_single::kMarketRate, 20.0f);
  return record;
}

// A rate of -1 points to the project's market rate 1, so it follows the year the term ends in. The
// renewal fills months 13 to 24.
TenantRecord beta() {
  TenantRecord record = namedLease("BETA", "", {95, 1}, {95, 12}, 2000.0f);
  record.setLeaseSingle(lease_single::kMarketRate, -1.0f);
  test::setRenewal(record, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  return record;
}

// The fifth argument is the month the amounts start in, so ALPHA's percentage rents cover months
// 13 to 18, the last six of its lease. BETA's recoveries end in 100 and 1300 to reach the rule for
// a month more than ten times the one before.
std::string revenueFile() {
  return revenueLine(1, 1, 0, 0, 1, months(18, 1500.0f)) + revenueLine(1, 4, 2, 1, 1, months(18, 100.0f)) +
         revenueLine(1, 2, 0, 0, 13, {100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 600.0f}) +
         revenueLine(2, 1, 0, 0, 1, months(12, 2000.0f)) +
         revenueLine(2, 4, 2, 1, 1, joined(months(10, 0.0f), {100.0f, 1300.0f})) +
         revenueLine(2, 1, 1, 0, 13, months(12, 2500.0f));
}

ReadingRules rules95(bool percentage) {
  ReadingRules rules;
  rules.start_year = 95;
  rules.last_month = 36;
  rules.months_needed = 36;
  rules.percentage_rents = percentage;
  rules.renewals.start_year = 95;
  rules.renewals.horizon = 48;
  rules.growth_rates = [](int, int) { return 0.0f; };
  return rules;
}

// A chain of one record; every number but 1 gives BETA, which suffices because the file holds
// tenants 1 and 2 only.
std::vector<TenantRecord> chainOf(int tenant) { return {tenant == 1 ? alpha() : beta()}; }

TEST(Expiration, TermsWithTheRentsOfTheirLastMonth) {
  MonthlyRevenueReader reader(revenueFile());
  // The entries come in order of the month a term ends, not of tenant. ALPHA: 1500 * 12 = 18000,
  // plus an average of 350 * 12 = 4200. BETA: 1300 / 13 = 100 a month, 1200 a year; its renewal is
  // 2500 * 12 = 30000.
  const std::vector<ExpirationEntry> entries = expiringTerms(reader, rules95(true), chainOf);
  // Percentage rent ending in June: the average of January..June times 12;
  // a pro rata month more than ten times the month before: divided by 13.
  const std::vector<ExpirationEntry> expected{{12, 2, 2000.0, 0, 24000.0, 1200.0},
                                              {18, 1, 1000.0, 0, 18000.0 + 4200.0, 1200.0},
                                              {24, 2, 2000.0, 1, 30000.0, 0.0}};
  EXPECT_EQ(entries, expected);
  // Without percentage rents; terms beyond the months needed are left out.
  ReadingRules shorter = rules95(false);
  // The limit is inclusive: the term ending in month 18 stays and the renewal ending in month 24
  // goes.
  shorter.months_needed = 18;
  MonthlyRevenueReader again(revenueFile());
  const std::vector<ExpirationEntry> fewer = expiringTerms(again, shorter, chainOf);
  ASSERT_EQ(fewer.size(), 2u);
  EXPECT_EQ(fewer[1].base_rent, 18000.0);
}

TEST(Expiration, LinesOfAnEntryAndTheSums) {
  const ExpirationEntry entry{24, 2, 2000.0, 1, 30000.0, 0.0};
  // The printed date is the month and year passed in, not one derived from the entry. Yearly rent
  // is divided by area: 30000 / 2000 = 15.00.
  const std::vector<std::string> lines = entryLines(entry, "", "BETA", 12, 1996, 12.0);
  EXPECT_EQ(lines[1], "  #  2" + blankText(28) + "RENEWAL 1");
  EXPECT_EQ(lines[2], "  BETA" + blankText(14) + "       2,000   12/1996     15.00     0.00    15.00    12.00");
  // No area: 0 per square foot.
  const ExpirationEntry empty{24, 3, 0.0, 20, 500.0, 0.0};
  // The fourth field of an entry tells the kind of term: 0 prints as INITIAL, 1 as RENEWAL 1 and
  // 20 as OPTION 2.
  EXPECT_EQ(entryLines(empty, "9", "X", 1, 1997, 0.0)[1], "  #  3-SUITE 9       " + blankText(13) + " OPTION 2");
  EXPECT_EQ(entryLines(empty, "9", "X", 1, 1997, 0.0)[2],
            "  X" + blankText(17) + "           0    1/1997      0.00     0.00     0.00     0.00");
}

// Sums are weighted by area. For 1996, (22200 + 30000) / 3000 = 17.40 and the market rate is (20 *
// 1000 + 12 * 2000) / 3000 = 14.67. The cumulative area of 5,000 counts BETA's space twice, once
// for each of its terms.
TEST(ExpirationReport, YearsWithTheirSumsAndTheCumulativeFigures) {
  test::ReportProject p(95, 3);
  p.m.session.state.market_rate_count() = 1;
  noi_series::YearlySeries rates{};
  rates[0] = 10.0f;
  rates[1] = 11.0f;
  rates[2] = 12.0f;
  noi_series::writeItemSeries(p.m.session.store, *store_map::itemOf(store_map::NoiCategory::MARKET_RATES, 1), rates);
  p.addTenant(alpha());
  p.addTenant(beta());
  p.revenueFile(revenueFile());
  // All years; key at the note; options No; renewals Yes; CPI No;
  // percentage Yes; File; totals only No; All Correct.
  p.m.type("{ENTER}{ENTER}x{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTER1"), "LRMENU40");
  const std::string report = p.report("EXP");
  const std::string top = "\r\n\r\n\r\n" + blankText(34) + "TEST PROJECT\r\n" + blankText(31) + "EXPIRATION REPORT\r\n" +
                          blankText(24) + "YEARS 1995 TO 1997, ALL TENANTS,\r\n" + blankText(21) +
                          "EXCLUDING OPTIONS, INCLUDING RENEWALS,\r\n" + blankText(21) +
                          "BASE RENTS EXCLUDING CPI ADJUSTMENTS,\r\n" + blankText(25) + "INCLUDING PERCENTAGE RENTS\r\n" +
                          "\r\n\r\n\r\n" + columnHeadings()[0] + "\r\n" + columnHeadings()[1] + "\r\n" +
                          columnHeadings()[2] + "\r\n";
  const std::string body =
      "\r\n  #  2" + blankText(28) + " INITIAL\r\n" + "  BETA" + blankText(14) +
      "       2,000   12/1995     12.00     0.60    12.60    11.00\r\n" + dashLine() + "\r\n" +
      "   1 CY 95 EXPIRATIONS     2,000               12.00     0.60    12.60    11.00\r\n\r\n\r\n" +
      "\r\n  #  1-SUITE 100     " + blankText(13) + " INITIAL\r\n" + "  ALPHA" + blankText(13) +
      "       1,000    6/1996     22.20     1.20    23.40    20.00\r\n" + "\r\n  #  2" + blankText(28) +
      "RENEWAL 1\r\n" + "  BETA" + blankText(14) + "       2,000   12/1996     15.00     0.00    15.00    12.00\r\n" +
      dashLine() + "\r\n" + "   2 CY 96 EXPIRATIONS     3,000               17.40     0.40    17.80    14.67\r\n" +
      dashLine() + "\r\n" + "   3 CUMULATIVE EXPS       5,000               15.24     0.48    15.72    13.20\r\n\r\n\r\n";
  // Only the start of the report is compared, up to the cumulative block.
  EXPECT_EQ(report.substr(0, top.size() + body.size()), top + body);
}

// A project of ALPHA and BETA with one primary code and no secondary codes.
struct CodedProject : test::ReportProject {
  CodedProject() : test::ReportProject(95, 3) {
    m.session.state.primary_class_count() = 1;
    m.session.store.put(store_map::kPrimaryClassNumbers[0], std::int16_t{7});
    m.session.store.put(store_map::kPrimaryClassNames.name(1), "OFFICES");
    addTenant(alpha());
    addTenant(beta());
    // The lr:: is needed: inside the struct the plain name would find the revenueFile member of
    // ReportProject, which hides the free function.
    writeTextFile("C:AB12FLX.INP", lr::revenueFile());
  }
};

// All years; All Correct; a key at the note.
const std::string kYearsAndNote = "{ENTER}{ENTER}x";

TEST(ExpirationReport, TheGroupCodeAndItsNameBelowIt) {
  {
    CodedProject p;
    // Group; Secondary, which has no codes.
    p.m.type(kYearsAndNote + "{DOWN}{ENTER}{DOWN}{ENTER}");
    // The script ends while the screen still waits for a key, so the rows below show it as it
    // stood then.
    test::untilKeysEnd([&] { return p.m.runProgram("LRRPTER1"); }, std::string());
    EXPECT_EQ(p.m.row(12, 18), "Classification Group [ ] Primary");
    EXPECT_EQ(p.m.row(13, 18), "                     [ ] Secondary  (No Codes)");
  }
  CodedProject p;
  // Group; Secondary refused; Primary; code 7.
  p.m.type(kYearsAndNote + "{DOWN}{ENTER}{DOWN}{ENTER}{UP}{ENTER}7{ENTER}");
  test::untilKeysEnd([&] { return p.m.runProgram("LRRPTER1"); }, std::string());
  EXPECT_EQ(p.m.row(12, 18), "Classification Group [X] Primary" + blankText(4) + "Code 7");
  EXPECT_EQ(p.m.row(13, 54), "OFFICES");
  EXPECT_EQ(p.m.row(18, 27), "All Correct [ ] Yes");
  EXPECT_EQ(p.m.row(25, 6), test::kBoxPrompt);
}

TEST(ExpirationReport, ThePrinterPromptFollowsTheReadingOfTheRevenueFile) {
  CodedProject p;
  // Cleared once the project is built, so that the openings counted below are the program's own.
  p.m.drives.resetCounts();
  // All tenants; options No; renewals Yes; CPI No; percentage Yes; Printer;
  // totals only No; All Correct: the readiness prompt waits.
  p.m.type(kYearsAndNote + "{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}");
  EXPECT_EQ(test::untilKeysEnd([&] { return p.m.runProgram("LRRPTER1"); }, std::string("keys ended")), "keys ended");
  EXPECT_EQ(p.m.row(13, 9), "Please make sure that the printer is ready to print and the print");
  EXPECT_GT(p.m.drives.openCount("C:AB12.LRT"), 0);
  EXPECT_TRUE(p.m.printer.bytes().empty());
}

}  // namespace
}  // namespace lr
