/*
 * Checks how minimum rent changes are derived from monthly revenue lines and tenant leases, and
 * how they are printed. The first tests hand findChanges settings, a revenue text and a lookup
 * from tenant number to lease records, then compare the entries it returns. Hand-made entries then
 * go through the line formatter and the monthly summary. The last two tests run the report program
 * with typed keys, one of them over the same two tenants. Months count from 1 at January 1995, so
 * 13 is January 1996 and 25 is January 1997.
 */
#include "reports/reconciliation_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace lr {
namespace {

using namespace reconciliation;
using test::blankText;
using test::joined;
using test::months;
using test::namedLease;
using test::revenueLine;
using test::setRenewal;

// Three analysis years cover months 1 to 36, and the renewal horizon of 48 runs one year past
// them. Growth is 0 whatever the arguments, so it cannot account for a change of rent.
ReconciliationSettings settings95() {
  ReconciliationSettings settings;
  settings.start_year = 95;
  settings.start_month = 1;
  settings.analysis_years = 3;
  settings.renewals.start_year = 95;
  settings.renewals.start_month = 1;
  settings.renewals.horizon = 48;
  settings.growth_rates = [](int, int) { return 0.0f; };
  return settings;
}

// Tenant 1: 3/95-12/96, 1,000 SF, 1,000 a month, 1,100 from 1/96, renewal
// 1 of one year after two vacant months (it went to the market) at 1,200.
// Tenant 2: 1/90-12/99, 500 SF at 500 a month from the analysis start.
TenantRecord alpha() {
  TenantRecord record = namedLease("ALPHA", "100", {95, 3}, {96, 12}, 1000.0f);
  // The lease ends in month 24 and the vacancy takes months 25 and 26, so the renewal's revenue
  // line has to start in month 27.
  setRenewal(record, 1, 1.0f, 2.0f, 1.0f, 0.0f);
  return record;
}

// Ten months at 1,000 fill months 3 to 12, which puts the step to 1,100 in month 13 and the end of
// the line in month 24. Tenant 2's second line, with 2 as its second number, holds 90 in month 12;
// the expected changes have no entry for it, so counting it as rent would fail the tests.
std::string revenueFile() {
  return revenueLine(1, 1, 0, 0, 3, joined(months(10, 1000.0f), months(12, 1100.0f))) +
         revenueLine(1, 1, 1, 0, 27, months(12, 1200.0f)) + revenueLine(2, 1, 0, 0, 1, months(48, 500.0f)) +
         revenueLine(2, 2, 0, 0, 1, joined(months(11, 0.0f), months(1, 90.0f)));
}

// The file supplies the amounts by month; the lease begin in the chain tells a lease-up from rent
// that was already running in month 1.
std::vector<ChangeEntry> changes(int firstYear, int lastYear) {
  const ReconciliationSettings settings = settings95();
  MonthlyRevenueReader reader(revenueFile());
  const ChainOf chainOf = [](int tenant) {
    if (tenant == 1) return std::vector<TenantRecord>{alpha()};
    return std::vector<TenantRecord>{namedLease("BETA", "", {90, 1}, {99, 12}, 500.0f)};
  };
  return findChanges(reader, monthRange(settings, firstYear, lastYear), settings, chainOf);
}

TEST(Reconciliation, ChangesOfLeaseUpStepExpirationAndRenewal) {
  const std::vector<ChangeEntry> found = changes(95, 97);
  // Tenant 2 began before the analysis: no lease-up, though its line starts in month 1.
  const std::vector<ChangeEntry> expected{
      {1, 1000.0, 0.0, 1000.0, ChangeKind::LEASE_UP, 3},
      {1, 1000.0, 1100.0, 0.0, ChangeKind::EXPIRATION, 25},
      {1, 1000.0, 1000.0, 1100.0, ChangeKind::PER_LEASE, 13},
      {1, 1000.0, 0.0, 1200.0, ChangeKind::RENEWAL, 27},
  };
  // Order is compared too: the expiration of month 25 stands ahead of the step of month 13, so
  // entries are not sorted by month.
  EXPECT_EQ(found, expected);
}

TEST(Reconciliation, ChangesOutsideTheChosenYearsAreLeftOut) {
  // 1996 is months 13 to 24: the step falls on the first of them, while the expiration in month 25
  // misses the range by one.
  const std::vector<ChangeEntry> found = changes(96, 96);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, ChangeKind::PER_LEASE);
  EXPECT_EQ(found[0].month, 13);
}

TEST(Reconciliation, ARenewalWithoutDowntimeIsNoExpiration) {
  ReconciliationSettings settings = settings95();
  TenantRecord record = alpha();
  setRenewal(record, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  const std::string file = revenueLine(1, 1, 0, 0, 1, joined(months(12, 1000.0f), months(12, 1000.0f))) +
                           revenueLine(1, 1, 1, 0, 25, months(12, 1000.0f));
  MonthlyRevenueReader reader(file);
  const ChainOf chainOf = [&](int) { return std::vector<TenantRecord>{record}; };
  const std::vector<ChangeEntry> found = findChanges(reader, monthRange(settings, 95, 97), settings, chainOf);
  // The lease begins 3/95 but its line in month 1: no lease-up; the renewal
  // follows at once with the same rent: a RENEWAL entry of no change.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, ChangeKind::RENEWAL);
  EXPECT_EQ(found[0].month, 25);
}

TEST(Reconciliation, MoreThanFourHundredChangesAreAllKept) {
  ReconciliationSettings settings = settings95();
  std::vector<float> rents;
  // Odd months get 1,001 and even months 1,000, so each month after the first is a change. The
  // leases run from 1990 to 1999 and add no lease-up or expiration.
  for (int m = 1; m <= 36; ++m) rents.push_back(1000.0f + static_cast<float>(m % 2));
  std::string file;
  for (int t = 1; t <= 15; ++t) file += revenueLine(t, 1, 0, 0, 1, rents);
  MonthlyRevenueReader reader(file);
  const ChainOf chainOf = [](int) { return std::vector<TenantRecord>{namedLease("X", "", {90, 1}, {99, 12}, 10.0f)}; };
  // 35 changes a tenant, 525 in all.
  EXPECT_EQ(findChanges(reader, monthRange(settings, 95, 97), settings, chainOf).size(), 525u);
}

TEST(Reconciliation, FiscalRangeAndLines) {
  ReconciliationSettings settings = settings95();
  settings.fiscal_years = true;
  settings.start_month = 7;
  // A fiscal year is named by the year it ends in, yet months still count from January 1995: June
  // 1997 is 24 + 6 = 30.
  const MonthRange range = monthRange(settings, 96, 97);  // 7/95 .. 6/97
  EXPECT_EQ(range.first, 7);
  EXPECT_EQ(range.last, 30);

  const ChangeEntry entry{1, 1000.0, 1000.0, 1100.0, ChangeKind::PER_LEASE, 13};
  const std::vector<std::string> lines = entryLines(entry, "100", "ALPHA", 1996);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " #  1-SUITE 100     ");
  // Monthly rents print as yearly rents per square foot, 1,100 x 12 / 1,000 = 13.20, while the
  // last column keeps the monthly change of 100.
  EXPECT_EQ(lines[1], " ALPHA" + blankText(13) + "      1,000    12.00    13.20  PER LEASE   JAN 1996      100");
  // No area: the rents per square foot are 0.
  const ChangeEntry empty{2, 0.0, 0.0, 500.0, ChangeKind::LEASE_UP, 3};
  EXPECT_EQ(entryLines(empty, "", "BETA", 1995)[1],
            " BETA" + blankText(14) + "          0     0.00     0.00  LEASE-UP    MAR 1995      500");

  Summary summary;
  summary.add(entry);
  summary.add(ChangeEntry{2, 500.0, 0.0, 250.0, ChangeKind::LEASE_UP, 25});
  // Months 13 and 25 both fold into January. Each kind has an amount and an area, and the last
  // pair totals them: 250 + 100 = 350 and 500 + 1,000 = 1,500.
  EXPECT_EQ(summary.monthLine(1), "JAN     250    500     100   1000       0      0       0      0     350    1500");
}

TEST(ReconciliationReport, PrintsEachYearWithItsSummary) {
  test::ReportProject p(95, 3);
  p.addTenant(alpha());
  p.addTenant(namedLease("BETA", "", {90, 1}, {99, 12}, 500.0f));
  p.revenueFile(revenueFile());
  // Range of Five 95 to 97; All Correct; a key at the note; File; Correct.
  p.m.type("{ENTER}95{ENTER}97{ENTER}{ENTER}x{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTRN1"), "LRMENU40");
  const std::string report = p.report("RCN");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = report.find("\r\n", at);
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_GE(lines.size(), 66u * 3);
  EXPECT_EQ(lines[3], blankText(34) + "TEST PROJECT");
  EXPECT_EQ(lines[4], blankText(23) + "MINIMUM RENT RECONCILIATION REPORT");
  EXPECT_EQ(lines[5], blankText(26) + "FOR THE YEAR ENDING 12/1995");
  EXPECT_EQ(lines[9], detailHeadings()[0]);
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], " #  1-SUITE 100     ");
  EXPECT_EQ(lines[14], " ALPHA" + blankText(13) + "      1,000     0.00    12.00  LEASE-UP    MAR 1995    1,000");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[18], summaryHeadings()[0]);
  const std::string noChange = "       0      0";
  EXPECT_EQ(lines[23], "JAN" + noChange + noChange + noChange + noChange + "       0       0");
  EXPECT_EQ(lines[25], "MAR    1000   1000" + noChange + noChange + noChange + "    1000    1000");
  // 1996 starts on a page of its own; 1997 lists the expiration and the renewal.
  EXPECT_EQ(lines[66 + 5], blankText(26) + "FOR THE YEAR ENDING 12/1996");
  EXPECT_EQ(lines[66 + 14], " ALPHA" + blankText(13) + "      1,000    12.00    13.20  PER LEASE   JAN 1996      100");
  EXPECT_EQ(lines[132 + 14], " ALPHA" + blankText(13) + "      1,000    13.20     0.00  EXPIRATION  JAN 1997   -1,100");
  EXPECT_EQ(lines[132 + 17], " ALPHA" + blankText(13) + "      1,000     0.00    14.40  RENEWAL     MAR 1997    1,200");
}

TEST(ReconciliationReport, MissingRevenueFileReturnsToTheMenu) {
  test::ReportProject p(95, 3);
  p.addTenant(alpha());
  // No revenue file was written for this project, so the keys after the year only have to get past
  // the message, and no report file may be left behind.
  p.m.type("{DOWN}{ENTER}96{ENTER}{ENTER}xx");
  EXPECT_EQ(p.m.runProgram("LRRPTRN1"), "LRMENU40");
  EXPECT_EQ(p.m.row(13, 18), "The Flowdex Interface or Monthly Revenue File,");
  EXPECT_EQ(p.m.row(14, 18), "  C:AB12FLX.INP was not found or was empty.");
  EXPECT_FALSE(p.m.drives.exists("C:AB12RCN.LRR"));
}

}  // namespace
}  // namespace lr
