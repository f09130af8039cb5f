/*
 * Checks the lease abstract from the calculation up to the printed page. A tenant record and a set
 * of lookup functions give a rent for each month, which is reduced to the months where the rate
 * changes; recoveries become lines with an amount, a percentage or just a name. recordLines sets
 * both out in fixed columns, and the report program prints those lines for the stored tenants. The
 * office and retail tenants built here serve both the line tests and the full report, so a changed
 * value in them alters the expected text in several places.
 */
#include "reports/lease_abstract_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace lr {
namespace {

using namespace lease_abstract;
using test::blankText;
using test::namedLease;
namespace ls = lease_single;

// The text placed from a column (1-based) of a line, blank-filled before it.
std::string& at(std::string& line, int column, const std::string& text) {
  // Everything from the column onward is replaced, so the pieces of a line must be placed from
  // left to right; a later call with a smaller column would cut off what is already there.
  line.resize(std::max(line.size(), static_cast<std::size_t>(column - 1)), ' ');
  line = line.substr(0, static_cast<std::size_t>(column - 1)) + text;
  return line;
}

// Settings for an analysis starting in January 1995. The lookups return zero except for a few
// chosen entries, so a nonzero result shows which entry and which year were asked for.
AbstractSettings settings95() {
  AbstractSettings settings;
  settings.start_year = 95;
  settings.start_month = 1;
  settings.min_rent_unit = 2;
  settings.sales_volume_unit = 1;
  // Years are counted from the start of the analysis: 1998 is year 4, so entry 1 gives 40 there
  // and 50 in 1999.
  settings.market_rate = [](int entry, int year) { return entry == 1 ? 10.0f * static_cast<float>(year) : 0.0f; };
  settings.growth_rate = [](int, int) { return 0.0f; };
  settings.expense = [](int entry, int year) { return entry == 3 && year == 4 ? 7000.0f : 0.0f; };
  settings.item = [](int item, int year) { return item == 1 && year == 1 ? 50000.0f : 0.0f; };
  // The first value of a block is its kind. Global 1 is a group that names globals 2 and 3, global
  // 2 is a CPI recovery of 25, and global 3 is of a kind that is shown by name alone.
  settings.global_block = [](int g) {
    RecoveryBlock block;
    if (g == 1) {  // a group of globals 2 and 3
      block.setValue(0, 5.0f);
      block.setValue(1, 2.0f);
      block.setValue(2, 2.0f);
      block.setValue(3, 3.0f);
    } else {
      block.setValue(0, g == 2 ? 1.0f : 6.0f);
      block.setValue(4, 25.0f);
    }
    return block;
  };
  settings.global_name = [](int g) { return g == 2 ? std::string("GLOBAL CPI") : std::string("GLOBAL RENT"); };
  // A class exists only at primary position 1. The 0 for anything else is printed as a dash.
  settings.class_number = [](bool primary, int position) { return primary && position == 1 ? 101 : 0; };
  return settings;
}

TEST(LeaseAbstract, StepsByMonthsAfterTheBeginAndByDates) {
  TenantRecord record = namedLease("ONE", "", {95, 1}, {99, 12}, 1000.0f);
  // The rent form is left unset here, so this field holds the initial rent. With form 1, as in the
  // next test, it holds the number of lease years that have their own rent.
  record.setLeaseSingle(ls::kRentYearCountOrInitialRent, 20.0f);
  record.setLeaseSingle(ls::kRentStepCount, 2.0f);
  record.setLeaseSingle(ls::stepTime(1), 24.0f);  // 24 months after 1/95: 1/97
  record.setLeaseSingle(ls::stepRent(1), 22.0f);
  // A step time can be a number of months or a date written as year.month: 24 means 24 months
  // after the begin, 98.07 means July 1998.
  record.setLeaseSingle(ls::stepTime(2), 98.07f);
  record.setLeaseSingle(ls::stepRent(2), -1.0f);  // market rate 1: 40 in 1998
  const std::vector<RentLevel> levels = rentLevels(rentSchedule(record, settings95()));
  // Months are counted from January 1995. July 1998 is 3 x 12 + 7 = 43. The market rate of 40
  // holds until year 5 begins in month 49 and brings 50, so one step can produce several levels.
  EXPECT_EQ(levels, (std::vector<RentLevel>{{1, 20.0}, {25, 22.0}, {43, 40.0}, {49, 50.0}}));
}

TEST(LeaseAbstract, LeaseYearRentsThenGrowthOnTheAnniversaries) {
  // 1/96-12/98: lease years end in December; 10, 11, then 11 x 1.05.
  TenantRecord record = namedLease("TWO", "", {96, 1}, {98, 12}, 2000.0f);
  record.setLeaseSingle(ls::kMinimumRentForm, 1.0f);
  record.setLeaseSingle(ls::kRentYearCountOrInitialRent, 2.0f);
  record.setLeaseSingle(ls::rentOfLeaseYear(1), 10.0f);
  record.setLeaseSingle(ls::rentOfLeaseYear(2), 11.0f);
  record.setLeaseSingle(ls::kRentGrowth, 5.0f);
  const std::vector<RentLevel> levels = rentLevels(rentSchedule(record, settings95()));
  ASSERT_EQ(levels.size(), 3u);
  // January 1996 is month 13 of the analysis. The twelve months before the lease begins give no
  // level.
  EXPECT_EQ(levels[0], (RentLevel{13, 10.0}));
  EXPECT_EQ(levels[1], (RentLevel{25, 11.0}));
  EXPECT_EQ(levels[2].month, 37);
  // The growth calculation need not hit 11.55 exactly in floating point, so this rate is compared
  // with a tolerance while its month is exact.
  EXPECT_NEAR(levels[2].rate, 11.55, 1e-9);
  // Rents in dollars a year are divided by the area; without area they are 0.
  AbstractSettings perYear = settings95();
  perYear.min_rent_unit = 1;
  // Index 12 is month 13, the first of the lease: 10 dollars a year over 2,000 square feet is
  // 0.005.
  EXPECT_NEAR(*rentSchedule(record, perYear)[12], 0.005, 1e-12);
  record.setLeaseSingle(ls::kSquareFootage, 0.0f);
  // The month still has a rent, of value 0, so a zero area neither empties the schedule entry nor
  // divides by zero.
  EXPECT_EQ(*rentSchedule(record, perYear)[12], 0.0);
}

TEST(LeaseAbstract, ALeaseEndedBeforeTheAnalysisHasNoRents) {
  const TenantRecord record = namedLease("OLD", "", {90, 1}, {94, 12}, 100.0f);
  EXPECT_TRUE(rentLevels(rentSchedule(record, settings95())).empty());
}

TEST(LeaseAbstract, RecoveryLinesWithTheirBases) {
  TenantRecord record = namedLease("ONE", "", {95, 6}, {99, 12}, 1000.0f);
  record.setLeaseInt(lease_int::kBaseRecoveryCount, 5);
  // Stores recovery k, counted from 1, with the values in block order from index 0 and the rest
  // left as they are in a new block.
  const auto recovery = [&](int k, const std::string& name, std::vector<float> values) {
    RecoveryBlock block;
    for (std::size_t i = 0; i < values.size(); ++i) block.setValue(static_cast<int>(i), values[i]);
    record.setRecovery(RecoveryKind::BASE_LEASE, k, block);
    record.setRecoveryName(RecoveryKind::BASE_LEASE, k, name);
  };
  recovery(1, "CAM", {2, 0, 0, 0, 2500});
  // Item 1 is 50,000 in year 1, and a quarter of it is the 12,500 expected below.
  recovery(2, "TAX", {2, 0, 7, 1, 0.25f, 1});   // item 1 in 1995 x 0.25
  // Expense 3 is nonzero only in year 4, so 7,000 appears only if the 3 is added to year 1.
  recovery(3, "INSURANCE", {2, 3, 0, 3, 3});    // expense 3 in year 1 + 3
  recovery(4, "CPI", {1, 0, 0, 0, 50});
  // A group gives no line under its own name. It is replaced by its members, which is why five
  // recoveries make six lines.
  recovery(5, "GROUP", {5, 0, 1});              // global group 1: globals 2 and 3
  const std::vector<RecoveryLine> lines = recoveryLines(record, settings95());
  const std::vector<RecoveryLine> expected{
      {"CAM               ", RecoveryShown::PRO_RATA, 2500.0},
      {"TAX               ", RecoveryShown::PRO_RATA, 12500.0},
      {"INSURANCE         ", RecoveryShown::PRO_RATA, 7000.0},
      {"CPI               ", RecoveryShown::CPI, 50.0},
      {"GLOBAL CPI", RecoveryShown::CPI, 25.0},
      {"GLOBAL RENT", RecoveryShown::NAME_ONLY, std::nullopt},
  };
  // The whole list is compared, so the order matters too: lease recoveries in their numbered
  // order, with the group's members in the group's place.
  EXPECT_EQ(lines, expected);
}

// Two rent levels and two recoveries, one with an amount and one with a percentage, so that both
// printed lines are filled on either side.
TenantRecord officeTenant() {
  TenantRecord record = namedLease("TENANT ONE", "100", {95, 1}, {99, 12}, 1000.0f);
  record.setLeaseInt(lease_int::kPrimaryClass, 1);
  record.setLeaseSingle(ls::kRentYearCountOrInitialRent, 20.0f);
  record.setLeaseSingle(ls::kRentStepCount, 1.0f);
  record.setLeaseSingle(ls::stepTime(1), 24.0f);
  record.setLeaseSingle(ls::stepRent(1), 22.0f);
  record.setLeaseInt(lease_int::kBaseRecoveryCount, 2);
  RecoveryBlock cam;
  cam.setValue(0, 2.0f);
  cam.setValue(4, 2500.0f);
  record.setRecovery(RecoveryKind::BASE_LEASE, 1, cam);
  record.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
  RecoveryBlock cpi;
  cpi.setValue(0, 1.0f);
  cpi.setValue(4, 50.0f);
  record.setRecovery(RecoveryKind::BASE_LEASE, 2, cpi);
  record.setRecoveryName(RecoveryKind::BASE_LEASE, 2, "CPI");
  return record;
}

// Three rent levels against two overage tiers and no recoveries, so the columns run out at
// different lines. The second tier has no ceiling, and the breakpoint is natural until it changes
// in January 1997.
TenantRecord retailTenant() {
  TenantRecord record = namedLease("SHOP", "", {96, 1}, {98, 12}, 2000.0f);
  record.setLeaseInt(lease_int::kTenantType, 1);
  record.setLeaseSingle(ls::kMinimumRentForm, 1.0f);
  record.setLeaseSingle(ls::kRentYearCountOrInitialRent, 2.0f);
  record.setLeaseSingle(ls::rentOfLeaseYear(1), 10.0f);
  record.setLeaseSingle(ls::rentOfLeaseYear(2), 11.0f);
  record.setLeaseSingle(ls::kRentGrowth, 5.0f);
  record.setLeaseSingle(ls::kOverageTierCount, 2.0f);
  record.setLeaseSingle(ls::overagePercent(1), 6.0f);
  record.setLeaseSingle(ls::overageCeiling(1), 500000.0f);
  record.setLeaseSingle(ls::overagePercent(2), 4.0f);
  record.setLeaseSingle(ls::kBreakpointMethod, 2.0f);
  record.setLeaseSingle(ls::kInitialBreakpoint, 0.0f);
  record.setLeaseSingle(ls::breakpointChangeDate(1), 97.01f);
  record.setLeaseSingle(ls::breakpointChangeValue(1), 400000.0f);
  return record;
}

TEST(LeaseAbstract, LinesOfAnOfficeBaseRecord) {
  // Number 1 and option 0 ask for the base record, which prints its number, suite, name, class,
  // area and dates.
  const std::vector<std::string> lines = recordLines(officeTenant(), 1, 0, settings95());
  ASSERT_EQ(lines.size(), 2u);
  std::string first = "#  1-SUITE 100     ";
  at(first, 22, "  101");
  at(first, 30, "    1,000");
  at(first, 40, " 1/95");
  at(first, 46, "12/99");
  at(first, 54, "-");
  // The annual rent is the rate times the area: 20 x 1,000. The step of 24 months turns into the
  // date 1/97 on the second line.
  at(first, 65, "  20.00    20,000");
  at(first, 86, "-");
  at(first, 95, "-");
  at(first, 111, "-");
  at(first, 117, "CAM" + blankText(15));
  at(first, 137, "    2,500");
  EXPECT_EQ(lines[0], first);
  std::string second = "TENANT ONE" + blankText(8);
  at(second, 22, "  -  ");
  at(second, 59, " 1/97");
  at(second, 65, "  22.00    22,000");
  at(second, 117, "CPI" + blankText(15));
  // A CPI recovery shows its percentage in a column of its own, 149, apart from the amounts at
  // 137.
  at(second, 149, " 50.00%");
  EXPECT_EQ(lines[1], second);
}

TEST(LeaseAbstract, LinesOfARetailOptionRecord) {
  // A nonzero option number leaves out the tenant's number, suite, name and area. The term is
  // shown as months 1 to 36.
  const std::vector<std::string> lines = recordLines(retailTenant(), 3, 1, settings95());
  ASSERT_EQ(lines.size(), 3u);
  std::string first;
  at(first, 52, " 1- 36");
  at(first, 65, "  10.00    20,000");
  // Ceilings and breakpoints are shown in thousands: 500,000 appears as 500, and the later
  // breakpoint of 400,000 as 400.
  at(first, 83, "   6.00       500");
  at(first, 107, "  NATURAL");
  at(first, 117, "NONE");
  EXPECT_EQ(lines[0], first);
  std::string second;
  at(second, 59, " 1/97");
  at(second, 65, "  11.00    22,000");
  at(second, 83, "   4.00 UNLIMITED");
  at(second, 101, " 1/97");
  at(second, 107, "      400");
  EXPECT_EQ(lines[1], second);
  std::string third;
  at(third, 59, " 1/98");
  // The overage columns are used up by now, so the third line has just the grown rent: 11 x 1.05 =
  // 11.55, times 2,000 is 23,100.
  at(third, 65, "  11.55    23,100");
  EXPECT_EQ(lines[2], third);
}

TEST(LeaseAbstractReport, PrintsEveryRecordAndTheTotalArea) {
  test::ReportProject p(95, 5);
  // Units and class follow settings95, so that lines from recordLines can be compared with those
  // of the printed report.
  p.m.session.state.min_rent_unit() = 2;
  p.m.session.state.sales_volume_unit() = 1;
  p.m.session.state.primary_class_count() = 1;
  p.m.session.store.put(store_map::kPrimaryClassNumbers[0], std::int16_t{101});
  p.m.session.store.put(store_map::kPrimaryClassNames.name(1), "OFFICES");
  p.addTenant(officeTenant());
  // The retail lease is stored as an option of BASE. It takes no number of its own and is printed
  // under tenant 2.
  p.addTenant(namedLease("BASE", "", {93, 1}, {95, 12}, 500.0f), {retailTenant()});
  // Key at the note; All; no grouping; File order; All Correct; File; Correct.
  p.m.type("x{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTLA1"), "LRMENU40");
  EXPECT_EQ(p.m.row(9, 24), "Send Report to [X] File C:AB12LAR.LRR");
  EXPECT_EQ(p.m.row(11, 24), "");
  const std::string report = p.report("LAR");
  std::vector<std::string> lines;
  // Splits the report at CR LF, which must also close its last line.
  for (std::size_t from = 0; from < report.size();) {
    const std::size_t end = report.find("\r\n", from);
    lines.push_back(report.substr(from, end - from));
    from = end + 2;
  }
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[3], blankText(73) + "TEST PROJECT");
  EXPECT_EQ(lines[4], blankText(68) + "LEASE ABSTRACT REPORT");
  EXPECT_EQ(lines[5], blankText(71) + "FOR ALL TENANTS");
  EXPECT_EQ(lines[9], columnHeadings()[0]);
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14].substr(0, 19), "#  1-SUITE 100     ");
  EXPECT_EQ(lines[17].substr(0, 4), "#  2");
  EXPECT_EQ(lines[17].substr(39, 11), " 1/93 12/95");
  EXPECT_EQ(lines[20], recordLines(retailTenant(), 2, 1, settings95())[0]);
  EXPECT_EQ(lines[23], blankText(29) + "---------");
  // The total is 1,000 + 500 + 2,000: the area of the option record is added to those of the two
  // base records.
  EXPECT_EQ(lines[24], blankText(29) + "    3,500");
  EXPECT_EQ(lines[25], blankText(29) + "=========");
}

TEST(LeaseAbstractReport, ThePrinterPromptFollowsTheGroupingSort) {
  test::ReportProject p(95, 5);
  p.m.session.state.primary_class_count() = 1;
  p.m.session.store.put(store_map::kPrimaryClassNumbers[0], std::int16_t{101});
  p.m.session.store.put(store_map::kPrimaryClassNames.name(1), "OFFICES");
  p.addTenant(officeTenant());
  p.addTenant(namedLease("BASE", "", {93, 1}, {95, 12}, 500.0f));
  // Storing the tenants may open the same files, so the counts start at zero just before the run.
  p.m.drives.resetCounts();
  // Key at the note; All; Primary Codes; All Correct; Printer; Correct: the
  // readiness prompt waits once the tenants are sorted by their codes.
  p.m.type("x{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}");
  // The keys are meant to run out here: the program is still waiting at the prompt and has not
  // returned a next program.
  EXPECT_EQ(test::untilKeysEnd([&] { return p.m.runProgram("LRRPTLA1"); }, std::string("keys ended")), "keys ended");
  EXPECT_EQ(p.m.row(13, 9), "Please make sure that the printer is ready to print and the print");
  // The tenant file has been opened before the prompt while the printer has received nothing,
  // which fixes the order of sorting, asking and printing.
  EXPECT_GT(p.m.drives.openCount("C:AB12.LRT"), 0);
  EXPECT_TRUE(p.m.printer.bytes().empty());
}

TEST(LeaseAbstractReport, TheRangeInstructionReplacesTheBoxInstruction) {
  test::ReportProject p(95, 5);
  p.addTenant(officeTenant());
  p.addTenant(namedLease("BASE", "", {93, 1}, {95, 12}, 500.0f));
  // Key at the note; Range: the first tenant is asked.
  p.m.type("x{DOWN}{ENTER}");
  // The result is ignored because the run is meant to stop at the first tenant entry; the screen
  // left behind is what is checked.
  test::untilKeysEnd([&] { return p.m.runProgram("LRRPTLA1"); }, std::string());
  // "###," is a field of four positions with thousands commas.
  EXPECT_EQ(p.m.row(25), std::string(17, ' ') + "For selection, enter 1 through    2 and then \x11\xC4\xD9");
  // Both entry fields are still empty, shown as three shaded positions each.
  EXPECT_EQ(p.m.row(5, 43), "First Tenant \xB1\xB1\xB1 - Last Tenant \xB1\xB1\xB1");
}

}  // namespace
}  // namespace lr
