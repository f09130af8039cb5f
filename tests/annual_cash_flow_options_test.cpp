/*
 * Drives the annual cash flow options program by key script and checks its screens, the projection
 * file it writes and the program it hands over to. A full run answers how minimum rent is shown,
 * confirms, picks the years and confirms again, and only then is the file written. Tests either
 * let the program finish or let the keys run out, which leaves the screen standing at the open
 * question. The two tenants pay 12,000 and 6,000 a year, so lines that regroup the rent add up to
 * 18,000.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "cashflow/projection_file.h"
#include "compute_test_support.h"
#include "reports/report_questions.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "test_support.h"

namespace lr {
namespace {

namespace sm = store_map;

// Three analysis years from 1995, two tenants: ACME HARDWARE (minimum rent
// 12000 a year, primary class 1, secondary class 2) and BOOK NOOK (6000 a
// year, no class).
struct AnnualCashFlowOptionsTest : ::testing::Test {
  // The machine must stay declared before the two references below, because members are
  // initialized in declaration order and both refer into its session.
  test::TestMachine m;
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;

  // The project is set up first, since the tenant file is opened for the session's project. The
  // record numbers 1 and 2 are the tenant numbers typed in the tests. Class 0 stands for no class.
  AnnualCashFlowOptionsTest() {
    test::sunsetPlazaProject(state, store);
    TenantFile file = TenantFile::ofProject(m.session);
    file.write(1, tenant("ACME HARDWARE", 12000, 1, 2));
    file.write(2, tenant("BOOK NOOK", 6000, 0, 0));
  }

  static TenantRecord tenant(std::string_view name, float rent, int primary, int secondary) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setName(name);
    record.setLeaseInt(lease_int::kPrimaryClass, primary);
    record.setLeaseInt(lease_int::kSecondaryClass, secondary);
    for (int year = 1; year <= 3; ++year) record.setResult(1, year, rent);
    return record;
  }

  // Returns the name of the next program. The script has to answer each question up to that point;
  // a missing key ends the run with an exception instead.
  std::string run(std::string_view keys) {
    m.type(keys);
    return m.runProgram("LRRPTCF1");
  }
  // Runs until the script runs out, to look at the screen where the program waits.
  void runUntilWaiting(std::string_view keys) {
    // The exception is the expected end here, and the screen keeps what was last drawn. A script
    // that lets the program finish fails the test.
    m.type(keys);
    EXPECT_THROW(m.runProgram("LRRPTCF1"), KeyScriptExhausted);
  }

  std::string projection() { return m.drives.readText("C:AB12.KYV"); }
  std::string headerLine() {
    const std::string text = projection();
    return text.substr(0, text.find("\r\n"));
  }
  std::vector<std::string> recordLines() {
    return test::linesAfterHeader(projection());
  }
};

// Rows and columns count from 1, and row() leaves out trailing blanks. The boxes open in column
// 31, so the mark of an option sits in column 32, the cell other tests look at.
TEST_F(AnnualCashFlowOptionsTest, OptionsScreen) {
  runUntilWaiting("");
  EXPECT_EQ(m.row(1), " LEASORIA +gold" + std::string(51, ' ') + "Project: AB12");
  EXPECT_EQ(m.row(2, 29), "ANNUAL CASH FLOW REPORT");
  EXPECT_EQ(m.row(7), std::string(14, ' ') + "How will the    [ ] All Tenants grouped");
  EXPECT_EQ(m.row(8), std::string(14, ' ') + "Minimum Rent ?  [ ] Selected Tenants shown separately");
  EXPECT_EQ(m.row(9), std::string(14, ' ') + "be displayed    [ ] Grouped by Classification Code");
  EXPECT_EQ(m.row(10), std::string(30, ' ') + "[ ] Consolidated Report");
  EXPECT_EQ(m.row(11), std::string(30, ' ') + "[ ] Lag Vacancy Display");
  EXPECT_EQ(m.row(12), std::string(30, ' ') + "[ ] Gross Potential Format");
  EXPECT_EQ(m.row(24), std::string(17, ' ') + "[F10] = Stop Report and return to Report Menu");
  EXPECT_EQ(m.row(25, 6, 51), "For selection, position cursor in desired box with");
}

// The four ENTER keys take the preset answers: all tenants grouped, all correct, all years,
// correct. Both rents fall into the single line, 12,000 + 6,000 = 18,000 a year.
TEST_F(AnnualCashFlowOptionsTest, AllTenantsGroupedOverAllYearsWritesTheFileAndStartsTheCashFlowFiles) {
  EXPECT_EQ(run("{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(state.caller_code(), mode::ANNUAL_CASH_FLOW);
  EXPECT_EQ(projection(),
            " 1, 95, 3,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n"
            "1840, 18000, 18000, 18000,\"ALL TENANTS       \"\r\n");
  EXPECT_EQ(m.row(3, 33), "FILE PREPARATION");
  EXPECT_EQ(m.row(11), "           Please wait while the Annual Cash Flow files are prepared.");
  EXPECT_EQ(m.row(12), "                 Projection file, C:AB12.KYV, being written...");
}

TEST_F(AnnualCashFlowOptionsTest, F10StopsAtEveryQuestionBeforeTheFileIsPrepared) {
  const std::vector<std::string> scripts{
      "{F10}",                          // options box
      "{DOWN}{ENTER}{F10}",             // tenant grid
      "{ENTER}{F10}",                   // All Correct
      "{ENTER}{ENTER}{F10}",            // years box
      "{ENTER}{ENTER}{DOWN}{ENTER}{F10}",  // first year
      "{ENTER}{ENTER}{ENTER}{F10}",     // Correct
  };
  for (const std::string& script : scripts) {
    // A new machine for each script keeps a projection file from an earlier one out of the check.
    // Only the state is copied, not the tenant file, which is enough because these scripts stop
    // before the rents are needed.
    test::TestMachine fresh;
    fresh.session.state = state;
    fresh.type(script);
    EXPECT_EQ(fresh.runProgram("LRRPTCF1"), "LRMENU40") << script;
    EXPECT_FALSE(fresh.drives.exists("C:AB12.KYV")) << script;
  }
}

TEST_F(AnnualCashFlowOptionsTest, SelectedTenantsRefuseBadNumbers) {
  // 1.5 is no tenant number, 0 and 3 lie outside 1..2, -1 too, and 2 twice
  // is refused the second time; an empty entry ends the list.
  runUntilWaiting("{DOWN}{ENTER}1.5{ENTER}");
  EXPECT_EQ(m.row(8, 43), "   Tenant ___");
  EXPECT_EQ(m.row(10), "");  // the lower options are cleared
  EXPECT_EQ(m.row(25, 6), "For selection, enter 1 through 2 " + std::string(glyph::kEnter));

  // This is the same machine under another name, so the second run starts with the screen and
  // files the first one left.
  test::TestMachine& again = m;
  again.type("{DOWN}{ENTER}{ENTER}1.5{ENTER}0{ENTER}3{ENTER}-1{ENTER}1-2{ENTER}2{ENTER}2{ENTER}{ENTER}");
  again.type("{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(again.runProgram("LRRPTCF1"), "LRRPTCFD");
  const std::vector<std::string> lines = recordLines();
  // Only tenant 2 gets a line of its own. ACME HARDWARE stays under OTHER TENANTS, which also
  // shows that the entry "1-2" is not taken as a range.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1840, 6000, 6000, 6000,\"BOOK NOOK         \"");
  EXPECT_EQ(lines[1], "1850, 12000, 12000, 12000,\"OTHER TENANTS     \"");
}

// The fields show the numbers in the order they were typed, 2 before 1, and not sorted.
TEST_F(AnnualCashFlowOptionsTest, AcceptedTenantNumbersAndTheEndOfTheList) {
  runUntilWaiting("{DOWN}{ENTER}2{ENTER}1{ENTER}{ENTER}");
  EXPECT_EQ(m.row(8, 43), "   Tenant 2");
  EXPECT_EQ(m.row(9, 43), "   Tenant 1");
  EXPECT_EQ(m.row(10, 43), "");  // the empty entry blanked its field
  EXPECT_EQ(m.row(20, 19), "All Correct [ ] Yes");
}

// Only the tenant count is raised. The script stops at All Correct, before records of the added
// tenants would be needed. The grid fills downwards, seven to a column from row 8, so tenant 20 is
// the sixth in the third column, at row 13.
TEST_F(AnnualCashFlowOptionsTest, TwentySelectedTenantsEndTheList) {
  state.tenant_count() = 25;
  std::string keys = "{DOWN}{ENTER}";
  for (int t = 1; t <= 20; ++t) keys += std::to_string(t) + "{ENTER}";
  runUntilWaiting(keys);
  EXPECT_EQ(m.row(14, 43, 13), "   Tenant 7");
  EXPECT_EQ(m.row(8, 55, 13), "   Tenant 8");
  EXPECT_EQ(m.row(13, 67, 13), "   Tenant 20");
  EXPECT_EQ(m.row(14, 67), "");  // the 21st field is never offered
  EXPECT_EQ(m.row(15, 43), "   (Maximum of 20 Tenants reached -");
  EXPECT_EQ(m.row(16, 43), "    Additional Tenants grouped)");
  EXPECT_EQ(m.row(20, 19), "All Correct [ ] Yes");
}

TEST_F(AnnualCashFlowOptionsTest, ClassificationWithoutGroupsIsRefused) {
  runUntilWaiting("{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(m.row(9, 43), "(No Groups)");
  // The refused choice loses its mark again, so the screen does not show a selection that was not
  // taken.
  EXPECT_EQ(m.screen.cell(9, 32).ch, ' ');
  // Asked again from the refused row.
  EXPECT_EQ(run("{DOWN}{DOWN}{ENTER}{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(recordLines()[0], "1840, 18000, 18000, 18000,\"ALL TENANTS       \"");
}

TEST_F(AnnualCashFlowOptionsTest, ClassificationGroups) {
  // ACME HARDWARE has primary class 1 and secondary class 2, so it appears as ANCHORS in one
  // grouping and as SERVICES in the other. BOOK NOOK has no class and falls under OTHER TENANTS in
  // both.
  state.primary_class_count() = 1;
  state.secondary_class_count() = 2;
  store.put(sm::kPrimaryClassNames.name(1), "ANCHORS");
  store.put(sm::kSecondaryClassNames.name(2), "SERVICES");
  runUntilWaiting("{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(m.row(9, 43), "   [ ] Primary");
  EXPECT_EQ(m.row(10), std::string(42, ' ') + "   [ ] Secondary");

  EXPECT_EQ(run("{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(recordLines(), (std::vector<std::string>{"1840, 12000, 12000, 12000,\"ANCHORS           \"",
                                                     "1850, 6000, 6000, 6000,\"OTHER TENANTS     \""}));
  // Secondary class 1 has no tenant and takes no code.
  EXPECT_EQ(run("{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(recordLines(), (std::vector<std::string>{"1840, 12000, 12000, 12000,\"SERVICES          \"",
                                                     "1850, 6000, 6000, 6000,\"OTHER TENANTS     \""}));
}

// The fixture writes no projection file, so the choice ends in a message and returns to the report
// menu. The X at the end of the script is the key the message waits for.
TEST_F(AnnualCashFlowOptionsTest, ConsolidationNeedsTheProjectsOwnCashFlow) {
  EXPECT_EQ(run("{DOWN}{DOWN}{DOWN}{ENTER}X"), "LRMENU40");
  EXPECT_EQ(m.row(14, 5, 70), "To generate a Consolidated Cash Flow, a standard Cash Flow Report must");
  EXPECT_EQ(m.row(15, 5, 70), "first be generated for all the other projects which are to be included");
  EXPECT_EQ(m.row(16, 5, 70), "with AB12.  The fiscality and years of the AB12 Cash Flow will be used");
  // These bytes are the upper left corner, the vertical line and the lower right corner of a
  // single frame in code page 437.
  EXPECT_EQ(m.row(13, 4, 1), "\xDA");
  EXPECT_EQ(m.row(15, 76, 1), "\xB3");
  EXPECT_EQ(m.row(17, 76, 1), "\xD9");
  EXPECT_EQ(m.row(19, 8), "A Cash Flow for AB12 must done before it anchors a consolidation.");
  EXPECT_EQ(m.row(21, 18), "Press any key to return to the Report Menu...");
  EXPECT_EQ(m.row(24), "");
  EXPECT_EQ(m.row(25), "");
  EXPECT_EQ(m.screen.bellCount(), 1);
}

TEST_F(AnnualCashFlowOptionsTest, ConsolidationStartsTheConsolidationProgram) {
  // A header line without records is enough to let the consolidation start.
  m.drives.replaceText("C:AB12.KYV", " 1, 95, 3,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n");
  EXPECT_EQ(run("{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}"), "LRRPTCF2");
}

// UP from the first option wraps round to the last, so two of them reach the lag vacancy row.
// Without the .MKT file the choice is refused with a bell and its mark is cleared.
TEST_F(AnnualCashFlowOptionsTest, LagVacancyNeedsTheMarketRentFile) {
  runUntilWaiting("{UP}{UP}{ENTER}");
  EXPECT_EQ(m.row(11, 35), "Requires Monthly CF Compute");
  EXPECT_EQ(m.screen.bellCount(), 1);
  EXPECT_EQ(m.screen.cell(11, 32).ch, ' ');
}

TEST_F(AnnualCashFlowOptionsTest, LagVacancyDisplay) {
  // Tenant 2 stands vacant in month 5 (-500) and month 30 (-300).
  std::string one = "  1";
  std::string two = "  2";
  // Each tenant has one line of 36 monthly amounts, and a negative amount marks a vacant month.
  // Month 5 lies in year 1 and month 30 in year 3.
  for (int month = 1; month <= 36; ++month) {
    one += ", 1000";
    two += month == 5 ? ",-500" : month == 30 ? ",-300" : ", 500";
  }
  m.drives.replaceText("C:AB12FLX.MKT", one + "\r\n" + two + "\r\n");
  EXPECT_EQ(run("{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  // The vacancy is added to the rents and then taken off on a second line: 18,000 + 500 = 18,500
  // and 18,000 + 300 = 18,300. Both lines together give the plain rent again.
  EXPECT_EQ(recordLines(), (std::vector<std::string>{"1840, 18500, 18000, 18300,\"GROSS RENTS       \"",
                                                     "1850,-500, 0,-300,\"LESS LAG VACANCY  \""}));
}

// An area measure alone does not open this format: a market rate is needed to multiply it with.
TEST_F(AnnualCashFlowOptionsTest, GrossPotentialNeedsAreaMeasuresAndMarketRates) {
  state.area_measure_count() = 1;
  runUntilWaiting("{UP}{ENTER}");
  EXPECT_EQ(m.screen.text(12, 35, 25), "NOT APPLICABLE           ");
  EXPECT_EQ(m.screen.bellCount(), 1);
}

// The base fixture has run by the time this constructor starts, so the project exists when its
// counts and names are extended. Series 2 belongs to the area GLA and series 108 to the rate MKT1.
// Years beyond the third keep the zero they were initialized with.
struct AnnualCashFlowOptionsGrossPotentialTest : AnnualCashFlowOptionsTest {
  AnnualCashFlowOptionsGrossPotentialTest() {
    state.area_measure_count() = 2;
    state.market_rate_count() = 1;
    store.put(sm::kAreaMeasureNames.name(1), "NRA ");
    store.put(sm::kAreaMeasureNames.name(2), "GLA ");
    store.put(sm::kMarketRateNames.name(1), "MKT1");
    noi_series::YearlySeries area{};
    area.fill(1000.0f);
    noi_series::writeItemSeries(store, 2, area);
    noi_series::YearlySeries rate{};
    rate[0] = 20;
    rate[1] = 21;
    rate[2] = 22;
    noi_series::writeItemSeries(store, 108, rate);
  }
};

// The first run stops after the area is chosen, to check that its name is shown and that the list
// has changed to market rates. In the second run the next ENTER takes MKT1, the first entry.
TEST_F(AnnualCashFlowOptionsGrossPotentialTest, PicksTheAreaMeasureAndTheMarketRate) {
  runUntilWaiting("{UP}{ENTER}{DOWN}{ENTER}");
  EXPECT_EQ(m.row(15, 2), "Select an area Measure representing the Gross Leasable Area: GLA");
  EXPECT_EQ(m.row(16, 2), "Select a Market Rate representing the Gross Potential Rent:");
  EXPECT_EQ(m.row(4, 66), "Available Refs:");
  EXPECT_EQ(m.row(5, 67), "MKT1");
  EXPECT_EQ(m.row(6, 67), "Exit");

  // 1000 x 20, 21, 22: 20000, 21000, 22000; lost: 18000 - potential.
  EXPECT_EQ(run("{UP}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(recordLines(), (std::vector<std::string>{"1840, 20000, 21000, 22000,\"GROSS POTENTIAL   \"",
                                                     "1850,-2000,-3000,-4000,\"LOST POTENTIAL    \""}));
}

// Exit stands below NRA and GLA, which is why two DOWN keys reach it.
TEST_F(AnnualCashFlowOptionsGrossPotentialTest, ExitStartsTheOptionsAgain) {
  // Exit in the area list: the options screen is drawn anew.
  runUntilWaiting("{UP}{ENTER}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(m.row(12), std::string(30, ' ') + "[ ] Gross Potential Format");
  EXPECT_EQ(m.row(15), "");
}

// Potential rents left over from the first pass would bring back the GROSS POTENTIAL and LOST
// POTENTIAL lines, so the single record shows that they are gone.
TEST_F(AnnualCashFlowOptionsGrossPotentialTest, NoDiscardsThePotentialRents) {
  // Gross potential, No, then all tenants grouped: one ALL TENANTS line.
  EXPECT_EQ(run("{UP}{ENTER}{DOWN}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(recordLines(), (std::vector<std::string>{"1840, 18000, 18000, 18000,\"ALL TENANTS       \""}));
}

TEST_F(AnnualCashFlowOptionsTest, YearRangeRefusesBadYears) {
  // Valid years 95..97: 94 and 98 lie outside, 9.5 and 1.5 are no years,
  // 95 is before the first year 96.
  runUntilWaiting("{ENTER}{ENTER}{DOWN}{ENTER}94{ENTER}9.5{ENTER}");
  EXPECT_EQ(m.row(9, 25), "Years [ ] All");
  EXPECT_EQ(m.row(10, 25), "      [X] Range   First Year " + std::string(3, '\xB1') + " - Last Year " +
                               std::string(3, '\xB1'));
  // The template is filled with the same limits the program should show. Its trailing blanks are
  // removed because row() returns none.
  std::string instruction = formatTemplate(kNumberInstruction, 95, 97);
  while (instruction.back() == ' ') instruction.pop_back();
  EXPECT_EQ(m.row(25, 6), instruction);

  // As first year 94, 9.5 and 98 are refused before 96 is taken; as last year 95 and 1.5 are
  // refused before 97 is taken. The header then starts at 96 with two years, and the record has
  // two amounts instead of three.
  EXPECT_EQ(run("{ENTER}{ENTER}{DOWN}{ENTER}94{ENTER}9.5{ENTER}98{ENTER}96{ENTER}95{ENTER}1.5{ENTER}97{ENTER}"
                "{ENTER}"),
            "LRRPTCFD");
  EXPECT_EQ(headerLine(), " 1, 96, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"");
  EXPECT_EQ(recordLines()[0], "1840, 18000, 18000,\"ALL TENANTS       \"");
}

// The usual years cannot tell the range check from the check for whole numbers, because 1.5 is
// also out of range there. Starting at year 1 separates them. 3.0 is accepted, since its value is
// whole.
TEST_F(AnnualCashFlowOptionsTest, YearsAreWholeNumbers) {
  // From 1901 the valid years are 1..3: 1.5 lies between them but is no year.
  state.start_year() = 1;
  EXPECT_EQ(run("{ENTER}{ENTER}{DOWN}{ENTER}1.5{ENTER}2{ENTER}2.5{ENTER}3.0{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(headerLine(), " 1,  2, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"");
}

TEST_F(AnnualCashFlowOptionsTest, AcceptedYearsShowInTheirFields) {
  runUntilWaiting("{ENTER}{ENTER}{DOWN}{ENTER}96{ENTER}97{ENTER}");
  EXPECT_EQ(m.row(10, 43), "First Year 96  - Last Year 97");
  EXPECT_EQ(m.row(17, 19), "    Correct [ ] Yes");
  EXPECT_EQ(m.row(18, 19), "            [ ] No");
}

// The range 96 to 97 must not survive the No. The second pass takes all years, so the header is
// back to three years from 95.
TEST_F(AnnualCashFlowOptionsTest, NoAsksTheYearsAgain) {
  EXPECT_EQ(run("{ENTER}{ENTER}{DOWN}{ENTER}96{ENTER}97{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(headerLine(), " 1, 95, 3,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"");
}

// The first 95 is refused because the fiscal year starting in July 1995 is called 96. The header
// gives the calendar start, July 1997, and not the fiscal name 98, and the subtitle states the
// fiscal basis.
TEST_F(AnnualCashFlowOptionsTest, FiscalYearsAreNamedByTheYearTheyEndIn) {
  // Fiscal years from July 1995: the valid years are 96..98; 98 alone is
  // analysis year 3, which begins in calendar year 1997.
  state.fiscal_year_flag() = 1;
  state.start_month() = 7;
  EXPECT_EQ(run("{ENTER}{ENTER}{DOWN}{ENTER}95{ENTER}98{ENTER}98{ENTER}{ENTER}"), "LRRPTCFD");
  EXPECT_EQ(headerLine(), " 7, 97, 1,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS (FISCAL BASIS)\"");
  EXPECT_EQ(recordLines()[0], "1840, 18000,\"ALL TENANTS       \"");
}

}  // namespace
}  // namespace lr
