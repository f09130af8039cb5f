/*
 * Checks the tenant aging report from its parts up to the finished file. The first tests call the
 * functions for effective rent, market rent and line text directly, with figures small enough to
 * work by hand. The later ones set up a project with leases, queue the answers as keys and run
 * LRRPTAG1, then compare the report file or the screen. Text is matched to the exact space, so
 * column widths and line ends are part of the result.
 */
#include "reports/aging_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/noi_series.h"
#include "report_fixture.h"
#include "reports/report_market_rent.h"

namespace lr {
namespace {

using namespace aging;
using test::blankText;
using test::joined;
using test::months;
using test::namedLease;
using test::revenueLine;

// Rents are taken at month 6 and stated per year. Tenant 1 has 1,500 x 12 less 500 x 12 of free
// rent; with both switches on, code 2 adds 100 x 12 and code 17 its -40 once. Tenant 2 gets only
// the 100 x 12 of code 4, because its own rent starts in month 7, after the comparison.
TEST(Aging, EffectiveRentAtTheComparisonMonth) {
  const std::string file = revenueLine(1, 1, 0, 0, 1, months(36, 1500.0f)) +
                           revenueLine(1, 2, 0, 0, 6, months(1, 100.0f)) +
                           revenueLine(1, 17, 0, 0, 6, months(1, -40.0f)) +
                           revenueLine(1, 16, 0, 0, 6, months(1, 500.0f)) +
                           revenueLine(2, 4, 1, 1, 1, months(12, 100.0f)) +
                           revenueLine(2, 5, 2, 2, 1, months(12, 300.0f)) +
                           revenueLine(2, 3, 0, 0, 1, months(12, 9999.0f)) +
                           revenueLine(2, 1, 0, 0, 7, months(12, 7777.0f));
  struct Case {
    bool cpi;
    bool percentage;
    double first;
    double second;
  };
  // Free rent (which the file holds as -500) lowers the rent; recaptures add
  // one month, not twelve; only CPI recoveries count; sales never.
  const std::vector<Case> cases{{false, false, 18000.0 - 6000.0, 0.0},
                                {true, true, 18000.0 - 6000.0 + 1200.0 - 40.0, 1200.0}};
  for (const Case& c : cases) {
    MonthlyRevenueReader reader(file);
    const std::vector<double> rents = effectiveRents(reader, EffectiveRentRules{6, c.cpi, c.percentage});
    // The result is indexed by tenant number, the first argument of revenueLine, so tenant 1 is at
    // [1].
    EXPECT_DOUBLE_EQ(rents[1], c.first) << c.cpi;
    EXPECT_DOUBLE_EQ(rents[2], c.second) << c.cpi;
  }
}

// Market rates and growth come from callbacks, so these tests need no store. Years count from 1 =
// 1995.
report_market_rent::MarketRentSettings marketSettings() {
  report_market_rent::MarketRentSettings settings;
  settings.start_year = 95;
  // Profile 1 gives 10, 11, 12 in years 1, 2, 3; other entries give 0.
  settings.market_rate = [](int entry, int year) { return entry == 1 ? 10.0f + static_cast<float>(year - 1) : 0.0f; };
  settings.growth_rate = [](int entry, int) { return entry == 2 ? 5.0f : 0.0f; };
  return settings;
}

// One lease is altered step by step, so each check builds on the settings left by those before it.
// A positive rate or growth is the figure itself, while a negative one names a profile: -1 is
// entry 1.
TEST(Aging, MarketRentOfTheLeaseOrOfItsRenewals) {
  using report_market_rent::marketRentInYear;
  const report_market_rent::MarketRentSettings settings = marketSettings();
  TenantRecord lease = namedLease("A", "", {96, 1}, {99, 12}, 1000.0f);
  lease.setLeaseSingle(lease_single::kMarketRate, 20.0f);
  EXPECT_DOUBLE_EQ(marketRentInYear(lease, lease, 3, settings).rate, 20.0);
  // 20 from the begin year 1996 (year 2), grown 10 percent in each later year.
  lease.setLeaseSingle(lease_single::kMarketRateGrowth, 10.0f);
  // Year 4 is two years after the begin year: 20 x 1.1 x 1.1 = 24.2.
  EXPECT_NEAR(marketRentInYear(lease, lease, 4, settings).rate, 24.2, 1e-4);
  // A profile without growth: its value of the year and its change to the next.
  lease.setLeaseSingle(lease_single::kMarketRate, -1.0f);
  lease.setLeaseSingle(lease_single::kMarketRateGrowth, 0.0f);
  const report_market_rent::MarketRent profile = marketRentInYear(lease, lease, 2, settings);
  EXPECT_DOUBLE_EQ(profile.rate, 11.0);
  // The profile goes from 11 in year 2 to 12 in year 3, a rise of 1/11 or 9.09 percent.
  EXPECT_NEAR(profile.growth_percent, 100.0 / 11.0, 1e-4);
  // A profile read in the begin year and grown by growth profile 2 (5 percent).
  lease.setLeaseSingle(lease_single::kMarketRateGrowth, -2.0f);
  // 11 x 1.05 = 11.55, which tells this path from reading the profile again in year 3, where it
  // holds 12.
  EXPECT_NEAR(marketRentInYear(lease, lease, 3, settings).rate, 11.0 * 1.05, 1e-4);
  // No rate of its own: the renewal market rate, profile 1 times 1.5.
  lease.setLeaseSingle(lease_single::kMarketRate, 0.0f);
  lease.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  lease.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  lease.setRenewal(0, renewal_attribute::kMultiplier, 1.5f);
  // Year 1 of profile 1 is 10, and 10 x 1.5 = 15.
  EXPECT_DOUBLE_EQ(marketRentInYear(lease, lease, 1, settings).rate, 15.0);
  // Without a first renewal term there is no market rent.
  lease.setRenewal(0, renewal_attribute::kTermLength, 0.0f);
  EXPECT_DOUBLE_EQ(marketRentInYear(lease, lease, 1, settings).rate, 0.0);
}

TEST(Aging, LinesOfATenantAndTheTotals) {
  EXPECT_EQ(tenantPart(2, "", "BETA", 2000.0, 6, 1996),
            "  2 " + blankText(8) + " BETA" + blankText(14) + " " + "    2,000 Jun 1996 ");
  EXPECT_EQ(optionPart(1, 36), "#1- 36 mos ");
  EXPECT_EQ(comparisonPart(12.6, 10.0), "   12.60    10.00");
  EXPECT_EQ(comparisonPart(std::nullopt, std::nullopt), "     -        -");
  AgingSums sums{1500.0, 1000.0, 18000.0, 1000.0, 20000.0};
  const std::vector<std::string> year = yearTotalLines(1997, sums, true);
  EXPECT_EQ(year[0], blankText(32) + "---------                     -------- --------");
  EXPECT_EQ(year[1], blankText(14) + "1997 Total            1,500" + blankText(21) + "  $18.00   $20.00");
  EXPECT_EQ(yearTotalLines(1997, AgingSums{1500.0, 0, 0, 0, 0}, true)[1],
            blankText(14) + "1997 Total            1,500" + blankText(21) + "     -        -");
  // With the comparison off, the rent and market columns vanish from the rules as well as from the
  // total.
  EXPECT_EQ(reportTotalLines(AgingSums{3500.0, 0, 0, 0, 0}, false),
            (std::vector<std::string>{blankText(32) + "---------", blankText(14) + "Report Total          3,500",
                                      blankText(32) + "========="}));
}

// BETA comes first although it is tenant 2, since it expires in June 1996; ALPHA and GAMMA share
// December 1997 and stay in tenant order. BETA's later lease shows as a 36 month option and does
// not move its expiry.
TEST(AgingReport, TenantsInOrderOfExpiryWithTheComparison) {
  test::ReportProject p(95, 5);
  p.m.session.state.market_rate_count() = 1;
  noi_series::YearlySeries rates{};
  rates[0] = 10.0f;
  rates[1] = 11.0f;
  // BETA's rate of -1 reads this stored series, whose first year, 1995, gives the 10.00 in its
  // market column.
  noi_series::writeItemSeries(p.m.session.store, *store_map::itemOf(store_map::NoiCategory::MARKET_RATES, 1), rates);
  TenantRecord alpha = namedLease("ALPHA", "100", {95, 1}, {97, 12}, 1000.0f);
  alpha.setLeaseSingle(lease_single::kMarketRate, 20.0f);
  TenantRecord beta = namedLease("BETA", "", {95, 1}, {96, 6}, 2000.0f);
  beta.setLeaseSingle(lease_single::kMarketRate, -1.0f);
  const TenantRecord betaOption = namedLease("BETA", "", {96, 7}, {99, 6}, 2000.0f);
  const TenantRecord gamma = namedLease("GAMMA", "300", {96, 1}, {97, 12}, 500.0f);
  p.addTenant(alpha);
  p.addTenant(beta, {betaOption});
  p.addTenant(gamma);
  // BETA: (2,000 + 100) x 12 / 2,000 sq ft = 12.60. ALPHA stays at 18.00 because its code 2 line
  // is left out with Percentage No. GAMMA's rent starts in month 13, so June 1995 shows dashes.
  p.revenueFile(revenueLine(1, 1, 0, 0, 1, months(36, 1500.0f)) + revenueLine(1, 2, 0, 0, 6, months(1, 100.0f)) +
                revenueLine(2, 1, 0, 0, 1, months(18, 2000.0f)) + revenueLine(2, 4, 1, 1, 1, months(12, 100.0f)) +
                revenueLine(3, 1, 0, 0, 13, months(24, 400.0f)));
  // Comparison Yes, 6/95, CPI Yes, Percentage No, Correct; File; Correct.
  p.m.type("{ENTER}6{ENTER}95{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTAG1"), "LRMENU40");
  const std::string report = p.report("AGE");
  // The report total weighs by area and leaves out GAMMA's 500 sq ft: (25,200 + 18,000) / 3,000 =
  // 14.40 and (20,000 + 20,000) / 3,000 = 13.33.
  const std::string expected =
      "\r\n\r\n\r\n" + blankText(34) + "TEST PROJECT\r\n" + blankText(30) + "TENANT AGING REPORT\r\n\r\n\r\n\r\n" +
      "                                           Expiry             Jun 1995 Jun 1995\r\n" +
      " #   Suite   Tenant Name         Sq Feet    Date    Option(s)   Rent    Market\r\n" +
      "------------------------------- --------- -------- ---------- -------- --------\r\n" +
      "  2 " + blankText(8) + " BETA" + blankText(14) + " " + "    2,000 Jun 1996 " + "#1- 36 mos " +
      "   12.60    10.00\r\n" +
      blankText(32) + "---------                     -------- --------\r\n" + blankText(14) +
      "1996 Total            2,000" + blankText(21) + "  $12.60   $10.00\r\n\r\n" +
      "  1 100      ALPHA" + blankText(13) + " " + "    1,000 Dec 1997 " + blankText(11) + "   18.00    20.00\r\n" +
      "  3 300      GAMMA" + blankText(13) + " " + "      500 Dec 1997 " + blankText(11) + "     -        -\r\n" +
      blankText(32) +
      "---------                     -------- --------\r\n" + blankText(14) + "1997 Total            1,500" +
      blankText(21) + "  $18.00   $20.00\r\n\r\n" + blankText(32) +
      "---------                     -------- --------\r\n" + blankText(14) + "Report Total          3,500" +
      blankText(21) + "  $14.40   $13.33\r\n" + blankText(32) + "=========                     ======== ========\r\n";
  EXPECT_EQ(report.substr(0, expected.size()), expected);
  // The text takes 23 lines, and the page is filled to 66 with empty ones of two bytes each,
  // carriage return and line feed.
  EXPECT_EQ(report.size(), expected.size() + 2 * (66 - 23));
}

TEST(AgingReport, NoAtTheDestinationAsksTheFirstScreenAgain) {
  test::ReportProject p(95, 5);
  p.addTenant(namedLease("ALPHA", "100", {95, 1}, {97, 12}, 1000.0f));
  // Comparison No, Correct; File, Correct No: the comparison question again.
  p.m.type("{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}");
  // The queued keys run out while the program waits at the question asked again, which ends this
  // run and leaves its screen to be read.
  EXPECT_EQ(test::untilKeysEnd([&] { return p.m.runProgram("LRRPTAG1"); }, std::string("keys ended")), "keys ended");
  EXPECT_EQ(p.m.row(5, 15), "Market Rate Comparisons [ ] Yes");
  EXPECT_EQ(p.m.row(6, 15), " for a specified date ? [ ] No");
  EXPECT_EQ(p.m.row(9), "");
  // Turning down the destination must not leave a report file behind.
  EXPECT_FALSE(p.m.drives.exists("C:AB12AGE.LRR"));
  // Answered again, the report is written.
  p.m.type("{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}");
  // This is a new run from the start, so the keys answer every question again, now ending in
  // Correct Yes.
  EXPECT_EQ(p.m.runProgram("LRRPTAG1"), "LRMENU40");
  EXPECT_NE(p.report("AGE").find("ALPHA"), std::string::npos);
}

}  // namespace
}  // namespace lr
