/*
 * Checks how lease terms become monthly occupied area, yearly averages, a printed page and the
 * stored figures of an area measure. addTenant fills a MonthlyArea from a tenant's records,
 * yearlyAverages reduces it to one figure a year, and pageLines, averageInputs and averageSeries
 * turn the results into text and stored values. The first tests call these functions directly with
 * settings1990. The later ones build an OccupancyProject, type the whole key script in advance,
 * run LRRPTSF1 and read back the screen, the store and the report file.
 */
#include "reports/occupancy_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/noi_series.h"
#include "rent_roll_project.h"
#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

using namespace occupancy;
using test::leaseRecord;
using test::setRenewal;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Month 1 is January 1990, so {90, 4} is month 4 and {91, 12} is month 12 + 12 = 24. The market
// rate is 4 for entry 2 in year 1 and 0 elsewhere, which lets a test tell a rate that was looked
// up from one that was not found.
OccupancySettings settings1990(bool paying) {
  OccupancySettings settings;
  settings.renewals.start_year = 90;
  settings.renewals.start_month = 1;
  settings.renewals.horizon = 36;
  settings.renewals.downtime_conditional = 0;
  settings.growth_rates = [](int, int) { return 0.0f; };
  settings.paying = paying;
  settings.market_rate = [](int entry, int year) { return entry == 2 && year == 1 ? 4.0f : 0.0f; };
  return settings;
}

// Months count from 1 and the array from 0; m = 0 would wrap to a huge index.
double month(const MonthlyArea& area, int m) { return area[static_cast<std::size_t>(m - 1)]; }

TEST(AverageOccupancy, ALeaseFromAprilAveragesThreeQuartersOfItsArea) {
  MonthlyArea occupied{};
  addTenant(occupied, {leaseRecord({90, 4}, {91, 12}, 1000.0f)}, settings1990(false));
  EXPECT_EQ(month(occupied, 3), 0.0);
  EXPECT_EQ(month(occupied, 4), 1000.0);
  EXPECT_EQ(month(occupied, 24), 1000.0);
  EXPECT_EQ(month(occupied, 25), 0.0);
  const YearlyArea averages = yearlyAverages(occupied);
  EXPECT_EQ(averages[0], 750);   // 9 x 1000 / 12
  EXPECT_EQ(averages[1], 1000);
  EXPECT_EQ(averages[2], 0);
}

TEST(AverageOccupancy, PayingLeavesOutTheFreeRentMonths) {
  struct Case {
    float free_rent;
    int first_paying;  // month
  };
  // 3 months from March: June; market rate 2 holds 4 in 1990: July; a
  // reference beyond 32 counts as none.
  const std::vector<Case> cases{{3.0f, 6}, {-2.0f, 7}, {-40.0f, 3}, {0.0f, 3}};
  for (const Case& c : cases) {
    TenantRecord record = leaseRecord({90, 3}, {90, 12}, 500.0f);
    record.setLeaseSingle(lease_single::kFreeRentMonths, c.free_rent);
    MonthlyArea occupied{};
    addTenant(occupied, {record}, settings1990(true));
    // The two months pin the boundary. With 3.0, March to May stay empty and June is the first
    // full month; with -2.0, the four free months from March end in June.
    EXPECT_EQ(month(occupied, c.first_paying - 1), 0.0) << c.free_rent;
    EXPECT_EQ(month(occupied, c.first_paying), 500.0) << c.free_rent;
    MonthlyArea byDates{};
    addTenant(byDates, {record}, settings1990(false));
    EXPECT_EQ(month(byDates, 3), 500.0) << c.free_rent;
  }
}

TEST(AverageOccupancy, TermsBeforeTheStartOptionsAndRenewals) {
  // A lease from 1988 counts from month 1; its option record follows; a
  // renewal of 5.06 covers 66 months after two vacant months with 10
  // percent more area, which apply because the renewal went to the market.
  TenantRecord base = leaseRecord({88, 1}, {90, 6}, 1000.0f);
  TenantRecord option = leaseRecord({90, 7}, {90, 12}, 800.0f);
  setRenewal(option, 1, 5.06f, 2.0f, 1.0f, 10.0f);
  OccupancySettings settings = settings1990(false);
  // The renewal runs up to month 80, past the 36 months that settings1990 allows, so the horizon
  // is widened first.
  settings.renewals.horizon = 372;
  MonthlyArea occupied{};
  addTenant(occupied, {base, option}, settings);
  EXPECT_EQ(month(occupied, 1), 1000.0);
  EXPECT_EQ(month(occupied, 6), 1000.0);
  EXPECT_EQ(month(occupied, 7), 800.0);
  EXPECT_EQ(month(occupied, 13), 0.0);
  EXPECT_EQ(month(occupied, 14), 0.0);
  // The option ends in month 12, months 13 and 14 are vacant, and 800 plus 10 percent is 880. The
  // 66 months then run from 15 to 15 + 65 = 80, which leaves month 81 empty.
  EXPECT_NEAR(month(occupied, 15), 880.0, 0.01);
  EXPECT_NEAR(month(occupied, 15 + 65), 880.0, 0.01);
  EXPECT_EQ(month(occupied, 15 + 66), 0.0);
}

// The record asks for three vacant months but was renewed by its tenant. With the conditional rule
// on, the new term follows directly in month 13; with it off, months 13 to 15 are vacant and the
// term starts in month 16.
TEST(AverageOccupancy, DowntimeOnlyWhenTheRenewalWentToMarketUnderTheConditionalRule) {
  TenantRecord record = leaseRecord({90, 1}, {90, 12}, 1000.0f);
  setRenewal(record, 1, 1.0f, 3.0f, 0.0f, 0.0f);  // renewed by the tenant
  OccupancySettings settings = settings1990(false);
  settings.renewals.downtime_conditional = 1;
  MonthlyArea occupied{};
  addTenant(occupied, {record}, settings);
  EXPECT_EQ(month(occupied, 13), 1000.0);  // no vacant months
  settings.renewals.downtime_conditional = 0;
  MonthlyArea always{};
  addTenant(always, {record}, settings);
  EXPECT_EQ(month(always, 13), 0.0);
  EXPECT_EQ(month(always, 16), 1000.0);
}

// The label field takes 18 columns and each year 11. Of the 20 lines, one is the heading, twelve
// are months, and the other seven are the rules, the averages with their label, the total and the
// percentage.
TEST(AverageOccupancy, PageLinesOfTwoYears) {
  MonthlyArea occupied{};
  addTenant(occupied, {leaseRecord({90, 4}, {91, 12}, 1000.0f)}, settings1990(false));
  MeasureColumns measures;
  measures.occupied_mnemonic = "OCCU";
  measures.denominator_mnemonic = "TOTL";
  measures.denominator.fill(2000.0f);
  const std::vector<std::string> lines = pageLines(occupied, 90, 1, 2, measures);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], blanks(18) + blanks(5) + " 1990 " + blanks(5) + " 1991 ");
  EXPECT_EQ(lines[1], "JANUARY" + blanks(11) + blanks(8) + " - " + "      1,000");
  EXPECT_EQ(lines[4], "APRIL" + blanks(13) + "      1,000" + "      1,000");
  EXPECT_EQ(lines[12], "DECEMBER" + blanks(10) + "      1,000" + "      1,000");
  EXPECT_EQ(lines[13], blanks(18) + " ----------" + " ----------");
  // The label longer than its field stands alone; the averages keep their
  // columns on the next line.
  EXPECT_EQ(lines[14], "AVERAGE SF OCCUPIED-OCCU");
  EXPECT_EQ(lines[15], blanks(18) + "        750" + "      1,000");
  EXPECT_EQ(lines[16], "TOTAL SF-TOTL " + blanks(4) + "      2,000" + "      2,000");
  EXPECT_EQ(lines[17], blanks(18) + " ----------" + " ----------");
  // 750 of 2,000 is 37.50 percent. The label and its blanks fill 22 columns, so the figure ends at
  // column 29, the end of the first year's field.
  EXPECT_EQ(lines[18], "OCCUPANCY % " + blanks(10) + "  37.50" + blanks(4) + "  50.00");
  EXPECT_EQ(lines[19], blanks(18) + " ==========" + " ==========");

  // Without measures: no totals, and a year with nothing shows " - ".
  const std::vector<std::string> plain = pageLines(MonthlyArea{}, 90, 3, 3, MeasureColumns{});
  // Without a denominator the total, the percentage and their rules fall away: heading, twelve
  // months, one rule, the label and the averages make 16.
  ASSERT_EQ(plain.size(), 16u);
  EXPECT_EQ(plain[0], blanks(18) + blanks(5) + " 1992 ");
  EXPECT_EQ(plain[14], "AVERAGE SF OCCUPIED");
  EXPECT_EQ(plain[15], blanks(18) + blanks(8) + " - ");

  // Seven-digit averages stay under their years too.
  MonthlyArea large{};
  addTenant(large, {leaseRecord({90, 1}, {91, 12}, 1202000.0f)}, settings1990(false));
  const std::vector<std::string> wide = pageLines(large, 90, 1, 2, measures);
  EXPECT_EQ(wide[1], "JANUARY" + blanks(11) + "  1,202,000" + "  1,202,000");
  EXPECT_EQ(wide[15], blanks(18) + "  1,202,000" + "  1,202,000");
}

// The averages begin at slot 3 of the inputs, after a 1 and the number of years. In the series the
// last average repeats, so index 30 still holds the 1,000 of the second year.
TEST(AverageOccupancy, AveragesStoredAsConstantThereafter) {
  YearlyArea averages{};
  averages[0] = 750;
  averages[1] = 1000;
  const std::array<float, 35> inputs = averageInputs(averages, 2);
  EXPECT_EQ(inputs[0], 1.0f);
  EXPECT_EQ(inputs[1], 2.0f);
  EXPECT_EQ(inputs[2], 0.0f);
  EXPECT_EQ(inputs[3], 750.0f);
  EXPECT_EQ(inputs[4], 1000.0f);
  EXPECT_EQ(inputs[5], 0.0f);
  const auto series = averageSeries(averages, 2);
  EXPECT_EQ(series[0], 750.0f);
  EXPECT_EQ(series[1], 1000.0f);
  EXPECT_EQ(series[30], 1000.0f);
}

// A project with two area measures, TOTL filled with 2,000 a year and OCCU without figures, and
// one tenant. The tenant order is set in both the shared state and the store; its first entry is
// 1, the number under which the lease is written.
struct OccupancyProject {
  test::TestMachine m;
  OccupancyProject() {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = 90;
    state.start_month() = 1;
    state.analysis_years() = 2;
    state.area_measure_count() = 2;
    state.tenant_count() = 1;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.tenant_order[1] = 1;
    ResidentStore& store = m.session.store;
    store.put(store_map::kTenantOrder[0], std::int16_t{1});
    store.put(store_map::kProjectTitle, "TEST PROJECT");
    store.put(store_map::kAreaMeasureNames.name(1), "TOTL");
    store.put(store_map::kAreaMeasureNames.name(2), "OCCU");
    noi_series::YearlySeries total{};
    total.fill(2000.0f);
    noi_series::writeItemSeries(store, 1, total);
    TenantFile file = TenantFile::ofProject(m.session);
    TenantRecord record = leaseRecord({90, 4}, {91, 12}, 1000.0f);
    record.setTenantNumber(1);
    record.setName("ALPHA");
    file.write(1, record);
  }
};

TEST(AverageOccupancyReport, StoresTheAveragesAndHandsOverToTheConformation) {
  OccupancyProject p;
  // Denominator TOTL; occupied OCCU (the only one left); All Correct;
  // Occupied; All Correct; File; Correct; a key after the message.
  p.m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}x");
  EXPECT_EQ(p.m.runProgram("LRRPTSF1"), "LRCONVA5");
  EXPECT_EQ(p.m.row(13, 8), "Area Measure OCCU now contains the Average Square Footage Occupied.");
  EXPECT_EQ(p.m.session.state.continuation_code(), 2);
  EXPECT_EQ(p.m.session.state.recompute_flag(), 1);
  const noi_series::YearlySeries series = noi_series::readItemSeries(p.m.session.store, 2);
  EXPECT_EQ(series[0], 750.0f);
  EXPECT_EQ(series[1], 1000.0f);
  EXPECT_EQ(series[5], 1000.0f);
  EXPECT_EQ(noi_series::readItemInputs(p.m.session.store, 2)[3], 750.0f);
  const std::string report = p.m.drives.readText("C:AB12OCP.LRR");
  EXPECT_NE(report.find("AVERAGE SF OCCUPIED-OCCU\r\n" + blanks(18) + "        750      1,000\r\n"), std::string::npos);
  EXPECT_NE(report.find("OCCUPANCY % " + blanks(10) + "  37.50"), std::string::npos);
  EXPECT_NE(report.find("AVERAGE OCCUPANCY REPORT"), std::string::npos);
}

TEST(AverageOccupancyReport, TheMeasuresConfirmationHasItsBoxInstruction) {
  OccupancyProject p;
  p.m.type("{ENTER}{ENTER}{F10}");
  p.m.runProgram("LRRPTSF1");
  EXPECT_EQ(p.m.row(19, 31), "All Correct [ ] Yes");
  EXPECT_NE(p.m.row(25).find("For selection, position cursor in desired box with"), std::string::npos);
}

// With a single measure the script needs six Enters instead of seven and no key after a message,
// since no measure is filled. Down picks the paying variant, whose average is still 750 for this
// lease, and the label carries no mnemonic.
TEST(AverageOccupancyReport, WithoutAMeasureToFillItReturnsToTheMenu) {
  OccupancyProject p;
  p.m.session.state.area_measure_count() = 1;
  // The only measure as denominator: the occupied question is skipped.
  p.m.type("{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTSF1"), "LRMENU40");
  EXPECT_EQ(noi_series::readItemSeries(p.m.session.store, 2)[0], 0.0f);
  const std::string report = p.m.drives.readText("C:AB12OCP.LRR");
  EXPECT_NE(report.find("AVERAGE OCCUPIED AND PAYING REPORT"), std::string::npos);
  EXPECT_NE(report.find("AVERAGE SF OCCUPIED\r\n" + blanks(18) + "        750"), std::string::npos);
}

}  // namespace
}  // namespace lr
