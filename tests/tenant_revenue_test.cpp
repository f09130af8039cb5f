/*
 * Tests the annual tenant revenue report at four levels: the yearly figures gathered from a
 * tenant's chain of records, the table and heading lines made from them, the reader of the market
 * rent file, and whole runs of the report program. The first three call the functions directly
 * with values built in the test. The runs start from a project of two tenants, type the keys for
 * the question screens before the program starts, and examine what it wrote. Expected lines are
 * kept in blocks that are joined into pages, so their line counts take part in the page
 * arithmetic.
 */
#include "reports/tenant_revenue_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "compute/market_rent_file.h"
#include "rent_roll_project.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

using namespace tenant_revenue;
using test::leaseRecord;
using test::RentRollProject;
using test::setRenewal;

std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

std::vector<std::string> emptyLines(int n) { return std::vector<std::string>(static_cast<std::size_t>(n)); }

std::vector<std::string> texts(const std::vector<ReportLine>& lines) {
  std::vector<std::string> all;
  for (const ReportLine& line : lines) all.push_back(line.text);
  return all;
}

FigureSettings settings1995(int years, bool detail = true) {
  FigureSettings settings;
  settings.calendar = AnalysisCalendar{95, 1, false};
  settings.analysis_years = years;
  settings.renewals.start_year = 95;
  settings.renewals.start_month = 1;
  settings.renewals.horizon = 12 * (years + 1);
  // No growth, so that amounts and areas in these tests come only from the records.
  settings.growth_rates = [](int, int) { return 0.0f; };
  settings.recovery_detail = detail;
  settings.recovery_name = [](const TenantRecord& record, int identifier) -> std::optional<std::string> {
    // Identifiers 1 to 7 are looked up in the record passed in, so the same number can name
    // different recoveries in a base and an option record. Other identifiers have no name here.
    if (identifier >= 1 && identifier <= 7) return record.recoveryName(RecoveryKind::BASE_LEASE, identifier);
    return std::nullopt;
  };
  return settings;
}

std::vector<ChosenYear> years1995(int count) {
  std::vector<ChosenYear> years;
  for (int k = 1; k <= count; ++k) years.push_back(ChosenYear{94 + k, k});
  return years;
}

// Slot names are compared at their full width of 18, so expected names are padded likewise. The
// text may have at most 18 characters, because the unsigned difference would wrap for a longer
// one.
std::string name18(const std::string& text) { return text + std::string(18 - text.size(), ' '); }

// ------------------------------------------------------------ figures

TEST(TenantRevenueFigures, ChainRecordsAddUpAndOptionRecoveriesFindTheirSlots) {
  TenantRecord base = leaseRecord({93, 1}, {95, 12}, 2000.0f);
  base.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
  base.setResult(1, 1, 20000.0f);
  // Row 4 is a recovery row, and its descriptor 1 points to the record's first recovery name, CAM.
  // In the option record CAM stands in row 6 with descriptor 2, so neither row nor identifier
  // carries over between records; the name is the key.
  base.setResultDescriptor(4, 1.0f);
  base.setResult(4, 1, 2000.0f);
  TenantRecord option = leaseRecord({96, 1}, {97, 12}, 2500.0f);
  option.setStatus(TenantRecordStatus::OPTION_RECORD);
  option.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "INSURANCE");
  option.setRecoveryName(RecoveryKind::BASE_LEASE, 2, "CAM");
  option.setResult(1, 2, 25000.0f);
  option.setResultDescriptor(5, 1.0f);  // INSURANCE: a new name takes the next free slot
  option.setResult(5, 2, 300.0f);
  option.setResultDescriptor(6, 2.0f);  // CAM: the slot that has the name
  option.setResult(6, 2, 50.0f);
  option.setResult(19, 2, 1000.0f);
  option.setResultDescriptor(16, 16.0f);  // a free-rent flag of the option record counts for the tenant
  option.setResult(16, 2, -500.0f);

  const RevenueFigures f = tenantFigures({base, option}, settings1995(3));
  // Results take years counted from 1, while the arrays of the figures count from 0: year 2 of the
  // records, 1996, is index 1.
  EXPECT_EQ(f.minimum_rent[0], 20000.0f);
  EXPECT_EQ(f.minimum_rent[1], 25000.0f);
  EXPECT_EQ(f.free_rent[1], -500.0f);
  EXPECT_TRUE(f.flags.free_rent);
  EXPECT_TRUE(f.flags.commissions);
  EXPECT_FALSE(f.flags.alterations);
  EXPECT_FALSE(f.flags.percentage_rent);
  EXPECT_EQ(f.total_recoveries[0], 2000.0f);
  EXPECT_EQ(f.total_recoveries[1], 350.0f);
  EXPECT_EQ(f.recoveries.slots[0].name, name18("CAM"));
  EXPECT_EQ(f.recoveries.slots[0].amounts[1], 50.0f);
  EXPECT_EQ(f.recoveries.slots[1].name, name18("INSURANCE"));
  EXPECT_EQ(f.recoveries.slots[1].amounts[1], 300.0f);
  EXPECT_TRUE(f.recoveries.slots[2].name.empty());
  // 1995 the base record's area, 1996 and 1997 the option record's.
  EXPECT_EQ(f.square_feet[0], 2000.0f);
  EXPECT_EQ(f.square_feet[1], 2500.0f);
  EXPECT_EQ(f.square_feet[2], 2500.0f);
  EXPECT_EQ(f.square_feet[3], 0.0f);
}

TEST(TenantRevenueFigures, TwelfthRecoveryNameGoesToOtherRecoveries) {
  RecoverySlots slots;
  // The loop gives eleven names a slot with 1.0 each. slotNamed returns a reference into the
  // slots, so += changes the slot itself.
  for (int k = 1; k <= 11; ++k) slots.slotNamed(name18("R" + std::to_string(k))).amounts[0] += 1.0f;
  slots.slotNamed(name18("R12")).amounts[0] += 1.0f;
  // R12 finds no free slot, so the eleventh slot is renamed and holds R11's 1.0 together with
  // R12's 1.0. An earlier slot such as R3's stays as it was.
  EXPECT_EQ(slots.slots[10].name, "OTHER RECOVERIES  ");
  EXPECT_EQ(slots.slots[10].amounts[0], 2.0f);
  EXPECT_EQ(slots.slotNamed(name18("R3")).amounts[0], 1.0f);
}

TEST(TenantRevenueFigures, AreaOfRenewalsAndNoneForTermsOutsideTheAnalysis) {
  // 1/95-12/95, then a renewal of 1 year after 12 vacant months (1997) with
  // 10 percent more area.
  TenantRecord renewing = leaseRecord({95, 1}, {95, 12}, 1000.0f);
  setRenewal(renewing, 1, 1.0f, 12.0f, 1.0f, 10.0f);
  const RevenueFigures f = tenantFigures({renewing}, settings1995(3));
  // 1995 is the base term, 1996 the 12 vacant months, and 1997 the renewal with 1000 x 1.10 =
  // 1100. The last is compared with a tolerance because 1.1 has no exact binary value.
  EXPECT_EQ(f.square_feet[0], 1000.0f);
  EXPECT_EQ(f.square_feet[1], 0.0f);
  EXPECT_FLOAT_EQ(f.square_feet[2], 1100.0f);

  // Ended in 1990 and begun beyond the analysis: no year has area.
  for (const TenantRecord& outside : {leaseRecord({88, 1}, {90, 12}, 900.0f), leaseRecord({99, 1}, {100, 12}, 900.0f)}) {
    const RevenueFigures g = tenantFigures({outside}, settings1995(3));
    for (const float area : g.square_feet) EXPECT_EQ(area, 0.0f);
  }
}

TEST(TenantRevenueFigures, MarketRentAddsAbsoluteAmountsByYear) {
  RevenueFigures f;
  std::vector<double> amounts(24, 100.0);
  // The sign is dropped month by month, before adding: 50 + 11 x 100 = 1150, where a signed sum
  // would give 1050. The 24 amounts split into 12 for each of the two years.
  amounts[0] = -50.0;
  addMarketRent(f, amounts, settings1995(2));
  EXPECT_TRUE(f.market_rent_found);
  EXPECT_EQ(f.market_rent[0], 1150.0f);
  EXPECT_EQ(f.market_rent[1], 1200.0f);
}

TEST(TenantRevenueFigures, TotalsMatchSlotsByName) {
  RevenueFigures one;
  one.recoveries.slots[0] = RecoverySlot{name18("CAM"), {}};
  one.recoveries.slots[0].amounts[0] = 10.0f;
  one.flags.recaptures = true;
  RevenueFigures two;
  two.recoveries.slots[0] = RecoverySlot{name18("TAX"), {}};
  two.recoveries.slots[0].amounts[0] = 5.0f;
  // CAM stands second here but first in the other tenant. Adding by position would put TAX's 5 on
  // CAM; by name CAM gets 10 + 7 = 17 and TAX takes the next free slot.
  two.recoveries.slots[1] = RecoverySlot{name18("CAM"), {}};
  two.recoveries.slots[1].amounts[0] = 7.0f;
  RevenueFigures totals;
  addToTotals(totals, one);
  addToTotals(totals, two);
  EXPECT_EQ(totals.recoveries.slots[0].name, name18("CAM"));
  EXPECT_EQ(totals.recoveries.slots[0].amounts[0], 17.0f);
  EXPECT_EQ(totals.recoveries.slots[1].name, name18("TAX"));
  // The second tenant has no recaptures and the flag still stays set, so one tenant with the
  // figure is enough for the totals.
  EXPECT_TRUE(totals.flags.recaptures);
}

// ------------------------------------------------------------ table

TEST(TenantRevenueTable, BlocksOfFigureColumns) {
  // Five figure columns (the screen) give a line width of 74; twelve years
  // print in blocks of 5, 5 and 2.
  EXPECT_EQ(lineWidth(5), 74);
  // A line has 19 label characters and 11 for each column: 19 + 5 x 11 = 74. Years 11 and 12 fall
  // in the last block, so its second entry has index 12.
  const std::vector<std::vector<ChosenYear>> blocks = yearBlocks(years1995(12), 5);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].size(), 5u);
  EXPECT_EQ(blocks[2].size(), 2u);
  EXPECT_EQ(blocks[2][1].index, 12);
}

TEST(TenantRevenueTable, SalesRatiosAboveOneThousandPercentAndZeroAreasPrintPlaceholders) {
  RevenueFigures f;
  f.flags.percentage_rent = true;
  // 50000 / 4000 is 1250%, above the limit, and the second year has no sales to divide by; both
  // print a dash. Without area, the per-square-foot row prints 0.00 instead.
  f.minimum_rent = {50000.0f, 1000.0f};
  f.sales = {4000.0f, 0.0f};
  const YearSeries noArea{};
  TableOptions options;
  options.statistics = true;
  const std::vector<std::string> lines = texts(yearTable(f, noArea, years1995(2), options));
  const auto rowOf = [&](const std::string& label) {
    for (const std::string& line : lines) {
      if (line.rfind(label, 0) == 0) return line;
    }
    return std::string("missing " + label);
  };
  EXPECT_EQ(rowOf("MIN + PERCENT/SALES"), "MIN + PERCENT/SALES       -          -   ");
  EXPECT_EQ(rowOf("MINIMUM RENT/SF"), "MINIMUM RENT/SF          0.00       0.00 ");
  EXPECT_EQ(rowOf("RECAPTURES"), "missing RECAPTURES");
}

TEST(TenantRevenueTable, FiscalYearHeadings) {
  TableOptions options;
  options.fiscal_years = true;
  const std::vector<ReportLine> lines = yearTable(RevenueFigures{}, YearSeries{}, {{99, 1}, {100, 2}}, options);
  EXPECT_EQ(lines.front().text, std::string(19, ' ') + "    FY99       FY00   ");
  EXPECT_EQ(lines.front().reserve, 2);
  EXPECT_EQ(lines[1].reserve, kReservedBefore);  // MINIMUM RENT stays with the year heading
}

TEST(TenantRevenueTable, IntroductionsAndSelectionLines) {
  TenantIntroduction tenant;
  tenant.tenant_number = 12;
  // A suite of blanks leaves the SUITE part out of the line. Years count from 1900, so 104 in the
  // end date prints as 2004.
  tenant.suite = "        ";
  tenant.name = "ALPHA SHOES";
  tenant.square_feet = 1500.0f;
  tenant.begin = {94, 3};
  tenant.end = {104, 2};
  EXPECT_EQ(tenantIntroduction(tenant),
            (std::vector<std::string>{" 12. ALPHA SHOES        OCCUPIES    1,500 SF",
                                      "     BASE LEASE FROM MAR 1994 TO FEB 2004"}));
  TotalIntroduction group{"RETAIL TENANTS", true, true, 3000.0f, 12000.0f, "GLA "};
  EXPECT_EQ(totalIntroduction(group), "REPORT TOTAL FOR RETAIL TENANTS OCCUPYING      3,000 SF ( 25.00% OF GLA )");
  // An area of 0 can't serve as divisor, so the part in parentheses is left out altogether. Before
  // this it was 3000 / 12000 = 25%.
  group.reference_area = 0.0f;
  EXPECT_EQ(totalIntroduction(group), "REPORT TOTAL FOR RETAIL TENANTS OCCUPYING      3,000 SF ");

  TenantChoice choice;
  EXPECT_EQ(selectionLine(choice), "FOR ALL TENANTS");
  choice.mode = TenantMode::RANGE;
  choice.first = 2;
  choice.last = 14;
  EXPECT_EQ(selectionLine(choice), "FOR TENANTS   2 THROUGH  14");
  choice.mode = TenantMode::GROUP;
  choice.group.name = name18("RETAIL");
  EXPECT_EQ(selectionLine(choice), "FOR RETAIL TENANTS");
}

// ------------------------------------------------------------ market rent file

TEST(MarketRentFileReader, MatchesTenantsByNumberAndStopsAtADamagedLine) {
  // A two-year analysis from March: 22 months a line.
  auto line = [](int tenant, double amount) {
    std::string text = std::to_string(tenant);
    // The first year counts only from the starting month: 10 months from March to December and
    // then 12 more make 22 amounts.
    for (int m = 0; m < 22; ++m) text += "," + std::to_string(static_cast<int>(amount));
    return text + "\r\n";
  };
  // The third line has 2 amounts instead of 22 and ends the reading. Tenants 3 and 1 before it
  // stay usable, though not in order of number, and the complete flag tells the caller that the
  // content was not read to its end.
  const std::string content = line(3, 100) + line(1, -20) + "7, 1, 2\r\n" + line(2, 5);
  const MarketRentLines lines = readMarketRentLines(content, 3, 2);
  EXPECT_FALSE(lines.complete);
  ASSERT_NE(lines.find(3), nullptr);
  EXPECT_EQ(lines.find(3)->size(), 22u);
  EXPECT_EQ(lines.find(1)->front(), -20.0);
  EXPECT_EQ(lines.find(2), nullptr);  // after the damaged line
  EXPECT_EQ(lines.find(7), nullptr);

  // An empty line and the character 0x1A, the DOS end-of-file mark, may follow the last line
  // without making the content count as damaged.
  const MarketRentLines whole = readMarketRentLines(line(5, 1) + "\r\n\x1a", 3, 2);
  EXPECT_TRUE(whole.complete);
  EXPECT_NE(whole.find(5), nullptr);
  EXPECT_FALSE(readMarketRentLines("x," + line(1, 1), 3, 2).complete);
  // A tenant number far beyond any int (found by the fuzzer) is refused too.
  std::string huge = "555555555555555555555555555551";
  // All 22 amounts are present and valid, so only the tenant number can be the reason for the
  // refusal.
  for (int m = 0; m < 22; ++m) huge += ", 1";
  EXPECT_FALSE(readMarketRentLines(huge + "\r\n", 3, 2).complete);
  EXPECT_FALSE(readMarketRentLines("-" + huge + "\r\n", 3, 2).complete);
}

// ------------------------------------------------------------ the report

// Two tenants over three calendar years from 1995, an area measure GLA of
// 10,000 SF, three figure columns (W = 52).
//   tenant 1, record 1, ALPHA SHOES, suite 100, 1/94-12/99, 1,000 SF, retail:
//     minimum rent 12,000 / 12,600 / 13,200; free rent -1,000 in 1995;
//     percentage rent 500 / 0 / 800 on sales 250,000 / 200,000 / 300,000;
//     recaptures -200 in 1995; CAM (code 4) 1,500 / 1,600 / 1,700; REAL
//     ESTATE TAX (code 5, global recovery 1) 500 / 550 / 600; alterations
//     5,000 in 1995;
//   tenant 2, record 2, BETA BOOKS, 1/93-12/95, 2,000 SF: minimum rent
//     20,000 in 1995, CAM 2,000; option record 3, 1/96-12/97, 2,500 SF:
//     minimum rent 25,000 / 26,000, INSURANCE (code 4) 300 / 310,
//     commissions 1,000 in 1996.
struct RevenueProject {
  test::TestMachine m;

  RevenueProject() {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 3;
    state.fiscal_year_flag() = 0;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.use_form_feed() = 0;
    state.columns_per_page = 3;
    state.area_measure_count() = 1;
    state.tenant_count() = 2;
    ResidentStore& store = m.session.store;
    // The order goes both to the state and to the store, where the index starts at 0: tenant 1 is
    // tenant_order[1] but kTenantOrder[0]. Record 3 is in neither, since an option record is
    // reached through its tenant.
    for (int t = 1; t <= 2; ++t) {
      state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
      store.put(store_map::kTenantOrder[t - 1], static_cast<std::int16_t>(t));
    }
    store.put(store_map::kProjectTitle, "TEST PROJECT");
    store.put(store_map::kAreaMeasureNames.name(1), "GLA");
    const StoreArray<float> gla = *store_map::noiSeriesSlot(store_map::NoiCategory::AREA_MEASURES, 1);
    for (int y = 0; y < 31; ++y) store.put(gla[y], 10000.0f);
    store.put(store_map::kGlobalRecoveryReferenceNames.name(1), "REAL ESTATE TAX");

    TenantRecord alpha = RentRollProject::tenant(1, "ALPHA SHOES", "100", {94, 1}, {99, 12}, 1000.0f, 0);
    alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    const float alphaMin[] = {12000, 12600, 13200}, alphaPr[] = {500, 0, 800}, alphaSales[] = {250000, 200000, 300000},
                alphaCam[] = {1500, 1600, 1700}, alphaTax[] = {500, 550, 600};
    for (int y = 1; y <= 3; ++y) {
      alpha.setResult(1, y, alphaMin[y - 1]);
      alpha.setResult(2, y, alphaPr[y - 1]);
      alpha.setResult(3, y, alphaSales[y - 1]);
      alpha.setResult(4, y, alphaCam[y - 1]);
      alpha.setResult(5, y, alphaTax[y - 1]);
    }
    alpha.setResult(16, 1, -1000.0f);
    alpha.setResult(17, 1, -200.0f);
    alpha.setResult(18, 1, 5000.0f);
    alpha.setResultDescriptor(3, 2.0f);
    alpha.setResultDescriptor(4, 1.0f);
    // Descriptor 101 stands for the first global recovery, whose name comes from the store, so the
    // row prints as REAL ESTATE TAX. Descriptor 1 in row 4 takes its name from the record instead.
    alpha.setResultDescriptor(5, 101.0f);
    alpha.setResultDescriptor(16, 16.0f);
    alpha.setResultDescriptor(17, 17.0f);

    TenantRecord beta = RentRollProject::tenant(2, "BETA BOOKS", "", {93, 1}, {95, 12}, 2000.0f, 0);
    // The links must match the record numbers used for writing below: record 2 points on to option
    // record 3, and that one points back to 2.
    beta.setNextOption(3);
    beta.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    beta.setResult(1, 1, 20000.0f);
    beta.setResultDescriptor(4, 1.0f);
    beta.setResult(4, 1, 2000.0f);
    TenantRecord option = RentRollProject::tenant(0, "BETA BOOKS", "", {96, 1}, {97, 12}, 2500.0f, 0);
    option.setStatus(TenantRecordStatus::OPTION_RECORD);
    option.setPreviousRecord(2);
    option.setOptionNumber(1);
    option.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "INSURANCE");
    option.setResult(1, 2, 25000.0f);
    option.setResult(1, 3, 26000.0f);
    option.setResultDescriptor(4, 1.0f);
    option.setResult(4, 2, 300.0f);
    option.setResult(4, 3, 310.0f);
    option.setResult(19, 2, 1000.0f);

    TenantFile file = TenantFile::ofProject(m.session);
    file.write(1, alpha);
    file.write(2, beta);
    file.write(3, option);
  }

  std::string report() const { return m.drives.readText("C:AB12DTR.LRR"); }
};

// A row is a label of 19 characters and 11 for each year, which with three years gives the width
// of 52.
const std::string kLabel19 = std::string(19, ' ');
const std::string kUnderline = kLabel19 + "---------- ---------- ---------- ";
const std::string kYears = kLabel19 + "    1995       1996       1997   ";

// Titles are centered in 52 columns, with an odd space going to the left: 12 characters leave 40,
// so 20 come before; 15 characters leave 37, so 19 come before.
const std::vector<std::string> kHeading{
    "", "", "", std::string(20, ' ') + "TEST PROJECT", std::string(12, ' ') + "ANNUAL TENANT REVENUE REPORT",
    std::string(19, ' ') + "FOR ALL TENANTS", "", "", ""};

// Rent per square foot is net of the reductions: 1995 has (12,000 - 1,000) / 1,000 = 11.00 and,
// for percentage rent, (500 - 200) / 1,000 = 0.30. The subtotal is 12,000 - 1,000 + 500 - 200 =
// 11,300, or 4.5% of sales of 250,000. Recoveries of 2,000 bring revenue to 13,300; alterations
// stand below and take no part in it. Adding or removing a line here shifts the page break of the
// full report.
const std::vector<std::string> kAlpha{
    "",
    "  1. SUITE 100      ALPHA SHOES        OCCUPIES    1,000 SF ( 10.00% OF GLA )",
    "     BASE LEASE FROM JAN 1994 TO DEC 1999",
    "",
    kYears,
    "MINIMUM RENT           12,000     12,600     13,200 ",
    "FREE RENT          (    1,000)         0          0 ",
    "MINIMUM RENT/SF         11.00      12.60      13.20 ",
    "PERCENTAGE RENT           500          0        800 ",
    "RECAPTURES         (      200)         0          0 ",
    "PERCENTAGE RENT/SF       0.30       0.00       0.80 ",
    kUnderline,
    "MIN + PERCENTAGE       11,300     12,600     14,000 ",
    "MIN + PERCENTAGE/SF     11.30      12.60      14.00 ",
    "MIN + PERCENT/SALES      4.5%       6.3%       4.7% ",
    "CAM                     1,500      1,600      1,700 ",
    "REAL ESTATE TAX           500        550        600 ",
    kUnderline,
    "TOTAL RECOVERIES        2,000      2,150      2,300 ",
    "TOT RECOVERIES/SF        2.00       2.15       2.30 ",
    kUnderline,
    "TOTAL REVENUE          13,300     14,750     16,300 ",
    "TOTAL REVENUE/SF        13.30      14.75      16.30 ",
    "",
    "SALES VOLUME (000)        250        200        300 ",
    "SALES VOLUME/SF        250.00     200.00     300.00 ",
    "TOT REVENUE/SALES        5.3%       7.4%       5.4% ",
    "",
    "ALTERATIONS             5,000          0          0 ",
    "ALTERATIONS/SF           5.00       0.00       0.00 ",
    "",
    "",
};

// The divisor follows the record in force: 20,000 / 2,000 = 10.00 in 1995, then 26,000 / 2,500 =
// 10.40 in 1997, though the heading names only the base lease and its 2,000 SF. CAM and INSURANCE
// both use code 4 in their own records and still get separate rows. Rows for figures this tenant
// lacks, such as free rent and sales, are left out, and commissions are not deducted from revenue.
const std::vector<std::string> kBeta{
    "",
    "  2. BETA BOOKS         OCCUPIES    2,000 SF ( 20.00% OF GLA )",
    "     BASE LEASE FROM JAN 1993 TO DEC 1995",
    "",
    kYears,
    "MINIMUM RENT           20,000     25,000     26,000 ",
    "MINIMUM RENT/SF         10.00      10.00      10.40 ",
    kUnderline,
    "CAM                     2,000          0          0 ",
    "INSURANCE                   0        300        310 ",
    kUnderline,
    "TOTAL RECOVERIES        2,000        300        310 ",
    "TOT RECOVERIES/SF        1.00       0.12       0.12 ",
    kUnderline,
    "TOTAL REVENUE          22,000     25,300     26,310 ",
    "TOTAL REVENUE/SF        11.00      10.12      10.52 ",
    "",
    "COMMISSIONS                 0      1,000          0 ",
    "COMMISSIONS/SF           0.00       0.40       0.00 ",
    "",
    "",
};

// The totals' per-square-foot rows divide by GLA, 10,000 SF.
const std::vector<std::string> kTotal{
    "REPORT TOTAL FOR TEST PROJECT (GLA  =     10,000 SF)",
    "",
    kYears,
    "MINIMUM RENT           32,000     37,600     39,200 ",
    "FREE RENT          (    1,000)         0          0 ",
    "MINIMUM RENT/SF          3.10       3.76       3.92 ",
    "PERCENTAGE RENT           500          0        800 ",
    "RECAPTURES         (      200)         0          0 ",
    "PERCENTAGE RENT/SF       0.03       0.00       0.08 ",
    kUnderline,
    "MIN + PERCENTAGE       31,300     37,600     40,000 ",
    "MIN + PERCENTAGE/SF      3.13       3.76       4.00 ",
    "MIN + PERCENT/SALES     12.5%      18.8%      13.3% ",
    "CAM                     3,500      1,600      1,700 ",
    "REAL ESTATE TAX           500        550        600 ",
    "INSURANCE                   0        300        310 ",
    kUnderline,
    "TOTAL RECOVERIES        4,000      2,450      2,610 ",
    "TOT RECOVERIES/SF        0.40       0.25       0.26 ",
    kUnderline,
    "TOTAL REVENUE          35,300     40,050     42,610 ",
    "TOTAL REVENUE/SF         3.53       4.01       4.26 ",
    "",
    "SALES VOLUME (000)        250        200        300 ",
    "SALES VOLUME/SF         25.00      20.00      30.00 ",
    "TOT REVENUE/SALES       14.1%      20.0%      14.2% ",
    "",
    "ALTERATIONS             5,000          0          0 ",
    "ALTERATIONS/SF           0.50       0.00       0.00 ",
    "COMMISSIONS                 0      1,000          0 ",
    "COMMISSIONS/SF           0.00       0.10       0.00 ",
    "",
    "",
};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(TenantRevenueReport, EveryRowOfTwoTenantsAndTheTotalToTheReportFile) {
  RevenueProject p;
  // All tenants, no totals only, file order, All Correct; all years,
  // recovery detail, statistics by GLA, All Correct; to the report file.
  p.m.type("{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}");
  p.m.type("{ENTER}{ENTER}{ENTER}GLA{ENTER}{ENTER}");
  p.m.type("{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTR1"), "LRMENU40");

  // Page 1 holds 63 lines: the heading (9), ALPHA SHOES (32), BETA BOOKS
  // (21) and the empty line before the total; the total's first line does
  // not fit (1 + 63 is not below 62), so three empty lines end the page.
  // Page 2: its top (10 lines), the total (33), empty lines to line 66.
  const std::vector<std::string> pageTwoTop{"", "", "", std::string(43, ' ') + "PAGE   2", "", "", "", "", "", ""};
  // The totals add the tenants row by row: minimum rent of 1995 is 12,000 + 20,000 = 32,000, and
  // (32,000 - 1,000) / 10,000 = 3.10. The sales ratio sets the rent of both tenants against ALPHA
  // SHOES' sales, the only ones entered: 31,300 / 250,000 = 12.5%. INSURANCE comes after REAL
  // ESTATE TAX because BETA BOOKS is added second and its new name takes the next free slot.
  const std::vector<std::string> expected =
      joined({kHeading, kAlpha, kBeta, {""}, emptyLines(3), pageTwoTop, kTotal, emptyLines(66 - 43)});
  EXPECT_EQ(p.report(), crlfLines(expected));
  EXPECT_EQ(p.m.session.store.getSingle(store_map::kWorkArea), 0.0f);
}

TEST(TenantRevenueReport, TotalsOnlyPrintsTheHeadingAndTheTotal) {
  RevenueProject p;
  // All tenants, totals only, All Correct; all years, no detail, no statistics.
  p.m.type("{ENTER}{ENTER}{ENTER}");
  p.m.type("{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}");
  p.m.type("{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTR1"), "LRMENU40");
  const std::string report = p.report();
  EXPECT_EQ(report.find("ALPHA SHOES"), std::string::npos);
  // Without statistics the total's line ends after the project name and shows no GLA area.
  // Searching with the line breaks included makes sure that nothing else stands on the line.
  EXPECT_NE(report.find("\r\nREPORT TOTAL FOR TEST PROJECT\r\n\r\n" + kYears + "\r\n"), std::string::npos);
  EXPECT_EQ(report.find("CAM"), std::string::npos);
  EXPECT_EQ(report.find("/SF"), std::string::npos);
}

std::vector<std::string> reportLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each pass starts after the two characters of the last break, so empty lines come out as empty
  // strings. Text after the final break is dropped.
  for (std::size_t end; (end = report.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(report.substr(from, end - from));
  }
  return lines;
}

// Compares whole lines, trailing spaces included, so a row with the same label but other figures
// does not match.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(TenantRevenueReport, GroupTotalDividesByTheGroupsOccupiedArea) {
  RevenueProject p;
  p.m.session.state.primary_class_count() = 1;
  p.m.session.store.put(store_map::kPrimaryClassNumbers[0], std::int16_t{101});
  p.m.session.store.put(store_map::kPrimaryClassNames.name(1), "RETAIL");
  TenantFile file = TenantFile::ofProject(p.m.session);
  // Record 1 was already written by the project's constructor; reading it back keeps its lease and
  // results while the class is set. BETA BOOKS is not given the class and stays out of the group.
  TenantRecord alpha = file.read(1);
  alpha.setLeaseInt(lease_int::kPrimaryClass, 1);
  file.write(1, alpha);
  // Group; group totals only; Primary, code 101; All Correct; all years, no
  // detail, statistics by GLA; All Correct; to the report file.
  p.m.type("{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}101{ENTER}{ENTER}");
  p.m.type("{ENTER}{DOWN}{ENTER}{ENTER}GLA{ENTER}{ENTER}");
  p.m.type("{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTR1"), "LRMENU40");
  const std::vector<std::string> lines = reportLines(p.report());
  EXPECT_TRUE(hasLine(lines, std::string(17, ' ') + "FOR RETAIL TENANTS"));
  EXPECT_TRUE(hasLine(lines, "REPORT TOTAL FOR RETAIL TENANTS OCCUPYING      1,000 SF ( 10.00% OF GLA )"));
  // The divisor is the group's 1,000 SF: 11,000 / 1,000 = 11.00, where GLA would give 1.10. GLA
  // serves only for the percentage in the line checked above.
  EXPECT_TRUE(hasLine(lines, "MINIMUM RENT/SF         11.00      12.60      13.20 "));
  EXPECT_FALSE(hasLine(lines, "     BASE LEASE FROM JAN 1994 TO DEC 1999"));
}

TEST(TenantRevenueReport, MarketRentOfTheTenantsInTheMarketRentFile) {
  RevenueProject p;
  std::string beta = "  2";
  // One amount for each month of the three years from January. They are negative and the report
  // shows them as positive: 12 x 1,000 = 12,000 a year.
  for (int m = 1; m <= 36; ++m) beta += ",-1000";
  p.m.drives.replaceText("C:AB12FLX.MKT", beta + "\r\n");
  // All; no totals only; File order; All Correct; all years, no detail,
  // statistics by GLA, Show Market Rent; All Correct; to the report file.
  p.m.type("{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}");
  p.m.type("{ENTER}{DOWN}{ENTER}{ENTER}GLA{ENTER}{ENTER}{ENTER}");
  p.m.type("{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTR1"), "LRMENU40");
  const std::vector<std::string> lines = reportLines(p.report());
  // BETA BOOKS 12,000 a year over 2,000 and 2,500 SF; ALPHA SHOES has no
  // line and no row; the total over GLA.
  EXPECT_TRUE(hasLine(lines, "MARKET RENT/SF           6.00       4.80       4.80 "));
  EXPECT_TRUE(hasLine(lines, "MARKET RENT/SF           1.20       1.20       1.20 "));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("MARKET", 0) == 0; }), 2);
}

TEST(TenantRevenueReport, OneTenantPerPageOnThePrinter) {
  RevenueProject p;
  // All; no totals only; File; All Correct; all years, no detail, no
  // statistics; All Correct; Printer, One Tenant per Page, All Correct; the
  // printer prompt.
  p.m.type("{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}");
  p.m.type("{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}");
  p.m.type("{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTR1"), "LRMENU40");
  const std::string printed = p.m.printer.bytes();
  const std::size_t beta = printed.find("  2. BETA BOOKS");
  const std::size_t total = printed.find("REPORT TOTAL FOR TEST PROJECT");
  const std::size_t pageTwo = printed.find("PAGE   2");
  const std::size_t pageThree = printed.find("PAGE   3");
  // npos is the largest size_t, so a missing page 3 would pass the comparison with beta below;
  // these checks stop the test first.
  ASSERT_NE(beta, std::string::npos);
  ASSERT_NE(pageThree, std::string::npos);
  // The page numbers mark the tops of the pages: BETA BOOKS must lie between those of pages 2 and
  // 3, and the total after that of page 3.
  EXPECT_LT(pageTwo, beta);
  EXPECT_LT(beta, pageThree);
  EXPECT_LT(pageThree, total);
}

TEST(TenantRevenueReport, RangeOfOneTenantAndTheQuestionScreens) {
  RevenueProject p;
  // Range 2 to 2; no totals only (the order is File without asking); All
  // Correct; years range 96-97; no detail; statistics: a wrong name is
  // asked again; All Correct; to the screen.
  p.m.type("{DOWN}{ENTER}2{ENTER}2{ENTER}{DOWN}{ENTER}{ENTER}");
  p.m.type("{DOWN}{ENTER}96{ENTER}97{ENTER}{DOWN}{ENTER}{ENTER}XY{ENTER}GLA{ENTER}{ENTER}");
  p.m.type("{DOWN}{DOWN}{ENTER}{ENTER}");
  p.m.type("{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTR1"), "LRMENU40");
  // A key left over would mean that a question was not asked, for instance because the wrong name
  // XY was accepted the first time.
  EXPECT_EQ(p.m.keyboard.remaining(), 0u) << p.m.dump();
}

}  // namespace
}  // namespace lr
