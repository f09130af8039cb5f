// The quick input mode: its menu, the template a new project starts from,
// its exits, and the quick background pages, walked with key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/noi_series.h"
#include "quick_test_support.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using store_map::NoiCategory;

const std::string kBackgroundFile = "C:QK01.LRS";
const std::string kKeysRanOut = "(the keys ran out)";

// Keys that choose row `row` (7..14) of the quick menu from its first row.
std::string menuRow(int row) { return test::repeat("{DOWN}", row - 7) + "{ENTER}"; }

class QuickModeTest : public ::testing::Test {
 protected:
  test::TestMachine m;
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;

  QuickModeTest() {
    test::installQuickFiles(m.drives);
    state.project_designator = "QK01";
    state.clearProject();
    state.new_project_flag() = mode::NEW_PROJECT;
    state.max_tenants = 400;
  }

  // Runs the quick input mode with the keys: the program it starts next.
  std::string run(std::string_view keys) {
    m.type(keys);
    return test::untilKeysEnd([&] { return m.runProgram("LRQKYV18"); }, kKeysRanOut);
  }

  noi_series::ItemInputs inputs(NoiCategory category, int n) const {
    return noi_series::readItemInputs(store, *store_map::itemOf(category, n));
  }
  noi_series::YearlySeries series(NoiCategory category, int n) const {
    return noi_series::readItemSeries(store, *store_map::itemOf(category, n));
  }
  std::string title() const { return store.get(store_map::kProjectTitle); }
};

// ----------------------------------------------------------------- the menu

TEST_F(QuickModeTest, TheMenuOffersItsEightRows) {
  EXPECT_EQ(run(""), kKeysRanOut);
  EXPECT_EQ(m.row(5), std::string(31, ' ') + "QUICK INPUT MODE");
  EXPECT_EQ(m.row(7), "  Maintain Quick Mode Background data [ ]");
  EXPECT_EQ(m.row(9), "      Advance to Full Screen Leasoria [ ] (One way)");
  EXPECT_EQ(m.row(13), std::string(38, ' ') + "[ ] Loans and Participations");
  EXPECT_EQ(m.row(14), std::string(38, ' ') + "[ ] Return to Main Menu");
  EXPECT_EQ(m.row(25), "    " + test::kBoxPrompt);
  EXPECT_EQ(state.entry_mode(), mode::FIRST_ENTRY);
}

TEST_F(QuickModeTest, ANewProjectGetsTheTemplateItsArraysAndTheQuickMode) {
  EXPECT_EQ(run(menuRow(7) + "{ESC}"), kKeysRanOut);
  EXPECT_EQ(title(), "QUICK PROJECT" + std::string(23, ' '));
  EXPECT_EQ(state.start_year(), 100);
  EXPECT_EQ(state.start_month(), 1);
  EXPECT_EQ(state.analysis_years(), 10);
  EXPECT_EQ(state.expense_count(), 10);
  EXPECT_EQ(state.market_rate_count(), 7);
  EXPECT_EQ(state.tenant_count(), 0);
  EXPECT_EQ(state.project_mode(), project_mode_value::QUICK_PROJECT);
  EXPECT_EQ(store.get(store_map::kAreaMeasureNames.name(1)), "GLA ");
}

// The template is read once per project: entries made since are never
// replaced by it, neither on a second entry nor after the program was
// started again (as after the loans).
TEST_F(QuickModeTest, TheTemplateNeverReplacesWhatWasEntered) {
  EXPECT_EQ(run(menuRow(7) + "OAK PLAZA{ENTER}{ESC}" + menuRow(7) + "{ESC}" + menuRow(8) + "{ESC}"), kKeysRanOut);
  EXPECT_EQ(title(), "OAK PLAZA" + std::string(27, ' '));
  EXPECT_EQ(run(menuRow(7) + "{ESC}"), kKeysRanOut);
  EXPECT_EQ(title(), "OAK PLAZA" + std::string(27, ' '));
}

TEST_F(QuickModeTest, AMissingQuickFileIsNamedAndNothingChanges) {
  m.drives.remove("C:LRQUICK.TBL");
  EXPECT_EQ(run(menuRow(7)), kKeysRanOut);
  EXPECT_NE(m.screenText().find("C:LRQUICK.TBL"), std::string::npos) << m.dump();
  EXPECT_EQ(title(), std::string(36, '\0'));  // the store as the new project left it
  EXPECT_EQ(state.project_mode(), project_mode_value::FULL_PROJECT);

  // Without the template a new project cannot start; an existing quick
  // project does not need it.
  test::installQuickFiles(m.drives);
  m.drives.remove("C:LRQUICK.LRQ");
  EXPECT_EQ(run(menuRow(8)), kKeysRanOut);
  EXPECT_NE(m.screenText().find("C:LRQUICK.LRQ"), std::string::npos) << m.dump();
  state.project_mode() = project_mode_value::QUICK_PROJECT;
  state.new_project_flag() = mode::EXISTING_PROJECT;
  EXPECT_EQ(run(menuRow(8)), kKeysRanOut);
  EXPECT_EQ(m.row(5), std::string(30, ' ') + "Quick Tenant Menu");
}

class QuickProjectTest : public QuickModeTest {
 protected:
  QuickProjectTest() {
    quick_files::loadTemplate(m.session);
    state.project_mode() = project_mode_value::QUICK_PROJECT;
    state.new_project_flag() = mode::EXISTING_PROJECT;
  }
};

TEST_F(QuickProjectTest, AdvanceAnsweredNoKeepsTheQuickMode) {
  EXPECT_EQ(run(menuRow(9) + "{DOWN}{ENTER}"), kKeysRanOut);
  EXPECT_EQ(state.project_mode(), project_mode_value::QUICK_PROJECT);
  EXPECT_EQ(m.row(5), std::string(31, ' ') + "QUICK INPUT MODE");
}

TEST_F(QuickProjectTest, AdvanceAnsweredYesLeavesAsAFullProjectThroughTheConformation) {
  EXPECT_EQ(run(menuRow(9) + "{ENTER}"), "LRCONVA5");
  EXPECT_EQ(state.project_mode(), project_mode_value::FULL_PROJECT);
  EXPECT_EQ(state.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  EXPECT_EQ(state.new_project_flag(), mode::EXISTING_PROJECT);
}

TEST_F(QuickProjectTest, TheAdvanceWarnsOnce) {
  EXPECT_EQ(run(menuRow(9)), kKeysRanOut);
  EXPECT_EQ(m.row(8), "          ONCE ADVANCED, THE PROJECT CANNOT RE-ACCESS 'QUICK'");
  EXPECT_EQ(m.row(11), std::string(33, ' ') + "OK ? [ ] Yes");
  EXPECT_EQ(m.row(12), std::string(33, ' ') + "     [ ] No");
}

// Return to Main Menu goes through the re-sort after tenants were deleted or
// replicated, else straight through the conformation.
TEST_F(QuickProjectTest, ReturnGoesThroughTheResortWhenTheTenantsNeedIt) {
  EXPECT_EQ(run(menuRow(14)), "LRCONVA5");
  EXPECT_EQ(state.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  state.return_code() = mode::TO_MAIN_MENU;
  EXPECT_EQ(run(menuRow(14)), "LRCONVA7");
}

TEST_F(QuickProjectTest, TheOtherRowsStartTheirPrograms) {
  EXPECT_EQ(run(menuRow(12)), "LRREST02");
  EXPECT_FALSE(m.drives.fileLength(kBackgroundFile));  // nothing written for the restore

  EXPECT_EQ(run(menuRow(13)), "LRDDBT12");
  EXPECT_EQ(state.chain_argument(), mode::QUICK_MODE_CALLER);

  // The new edition and the backup take the whole background file along.
  store.put(store_map::kProjectTitle, "ELM COURT");
  EXPECT_EQ(run(menuRow(10)), "LREDTION");
  const Bytes written = m.drives.readFile(kBackgroundFile);
  ASSERT_EQ(written.size(), 53600u);
  EXPECT_EQ(std::string(written.begin() + 896, written.begin() + 905), "ELM COURT");
  EXPECT_EQ(run(menuRow(11)), "LRBACK01");
}

// The loans and participations come back to the quick menu with what was
// entered in the store.
TEST_F(QuickProjectTest, TheLoansComeBackToTheQuickMenu) {
  store.put(store_map::kProjectTitle, "ELM COURT");
  EXPECT_EQ(run(menuRow(13)), "LRDDBT12");
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRDDBT12"), "LRQKYV18");
  EXPECT_EQ(run(""), kKeysRanOut);
  EXPECT_EQ(m.row(5), std::string(31, ' ') + "QUICK INPUT MODE");
  EXPECT_EQ(title(), "ELM COURT" + std::string(27, ' '));
}

TEST_F(QuickProjectTest, AFailedWriteKeepsTheOldFileAndStaysOnTheMenu) {
  m.drives.replaceFile(kBackgroundFile, Bytes(53600, 7));
  m.drives.failWritesTo = kBackgroundFile;
  EXPECT_EQ(run(menuRow(10)), kKeysRanOut);
  EXPECT_NE(m.screenText().find("C:QK01.LRS"), std::string::npos) << m.dump();
  m.drives.failWritesTo.clear();
  EXPECT_EQ(m.drives.readFile(kBackgroundFile), Bytes(53600, 7));
}

// ------------------------------------------------------- background page 1

TEST_F(QuickProjectTest, AnAreaMeasureIsStoredAsAConstantInEveryYear) {
  EXPECT_EQ(run(menuRow(7) + "{DOWN}{DOWN}2500{ENTER}{ESC}"), kKeysRanOut);
  const auto a = inputs(NoiCategory::AREA_MEASURES, 1);
  EXPECT_EQ(a[0], 1.0f);
  EXPECT_EQ(a[1], 1.0f);
  EXPECT_EQ(a[2], 0.0f);
  EXPECT_EQ(a[3], 2500.0f);
  EXPECT_EQ(series(NoiCategory::AREA_MEASURES, 1), test::constantSeries(2500.0f));

  // Below 1 is refused and the stored value stays.
  EXPECT_EQ(run(menuRow(7) + "{DOWN}{DOWN}0.5{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(inputs(NoiCategory::AREA_MEASURES, 1)[3], 2500.0f);
}

// With a January start the fiscal-year box marks the calendar box; another
// start month makes it a fiscal year.
TEST_F(QuickProjectTest, TheFiscalYearBoxNeedsAStartMonthOtherThanJanuary) {
  state.fiscal_year_flag() = 1;
  EXPECT_EQ(run(menuRow(7) + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(state.fiscal_year_flag(), 0);
  EXPECT_EQ(run(menuRow(7) + "{ENTER}4{ENTER}{ENTER}{ENTER}{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(state.start_month(), 4);
  EXPECT_EQ(state.fiscal_year_flag(), 1);
}

// A mnemonic typed on a page reaches the store however the page is left.
TEST_F(QuickProjectTest, MnemonicsAreWrittenBackOnEveryExit) {
  for (const std::string& leave : {std::string("{ESC}"), std::string("{END}{ESC}"), std::string("{PGDN}{ESC}")}) {
    store.put(store_map::kAreaMeasureNames.name(1), "GLA ");
    EXPECT_EQ(run(menuRow(7) + "{DOWN}{DOWN}{LEFT}NRA{ENTER}" + leave), kKeysRanOut) << leave;
    EXPECT_EQ(store.get(store_map::kAreaMeasureNames.name(1)), "NRA ") << leave;
  }
  // A mnemonic that another area measure holds is refused.
  EXPECT_EQ(run(menuRow(7) + "{DOWN}{DOWN}{LEFT}BLDG{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(store.get(store_map::kAreaMeasureNames.name(1)), "NRA ");
}

// ------------------------------------------------------- background page 2

// Amount 4 of the year before, growing 5 percent, per unit of an area of
// 10,000: 4 x 1.05 x 10000 = 42,000 as a growth profile charged against
// the net operating income.
TEST_F(QuickProjectTest, TheExpensePageComputesTheExpenseOnItsWayOut) {
  const std::string page1 = "{DOWN}{DOWN}{DOWN}10000{ENTER}{ENTER}5{ENTER}";
  const std::string expense1 = "{ENTER}{ENTER}4{ENTER}INFL{ENTER}P{ENTER}BLDG{ENTER}";
  EXPECT_EQ(run(menuRow(7) + page1 + "{PGDN}" + expense1 + "{PGDN}{ESC}"), kKeysRanOut);
  EXPECT_EQ(inputs(NoiCategory::AREA_MEASURES, 2)[3], 10000.0f);
  EXPECT_EQ(inputs(NoiCategory::GROWTH_RATES, 1)[3], 5.0f);
  const auto a = inputs(NoiCategory::EXPENSES, 1);
  EXPECT_EQ(a[0], 3.0f);
  EXPECT_EQ(a[1], 1.0f);
  EXPECT_EQ(a[2], 1.0f);
  EXPECT_FLOAT_EQ(a[3], 42000.0f);
  EXPECT_EQ(a[34], 1.0f);
}

TEST_F(QuickProjectTest, EscapeFromTheExpensePageKeepsTheExpenses) {
  const auto before = inputs(NoiCategory::EXPENSES, 1);
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{ENTER}{ENTER}4{ENTER}INFL{ENTER}P{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(inputs(NoiCategory::EXPENSES, 1), before);
}

// Expense 9 combines CAM, UTIL and SECU at 100 percent each: -12.5 percent
// of CAM (expense 3) is -125.03; naming ADMN (expense 7) keeps the
// percentage and its sign: -125.07.
TEST_F(QuickProjectTest, ACombinationReferenceKeepsItsPercentageAndItsExpense) {
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{UP}{UP}{ENTER}{ENTER}-12.5{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_FLOAT_EQ(inputs(NoiCategory::EXPENSES, 9)[3], -125.03f);
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{UP}{UP}{ENTER}{ENTER}{ENTER}ADMN{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_FLOAT_EQ(inputs(NoiCategory::EXPENSES, 9)[3], -125.07f);
  // An expense cannot take part in itself.
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{UP}{UP}{ENTER}{ENTER}{ENTER}OPER{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_FLOAT_EQ(inputs(NoiCategory::EXPENSES, 9)[3], -125.07f);
}

// ------------------------------------------------------- background page 3

// Global recovery 1 as a share of CAM: 12.5 percent over a base amount of
// 150 (above 100: an amount); its mnemonic may not be another's.
TEST_F(QuickProjectTest, AGlobalRecoveryIsEditedAsAnExpenseShare) {
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{PGDN}CAM{ENTER}12.5{ENTER}150{ENTER}RINS{ENTER}{ESC}"), kKeysRanOut);
  const StoreArray<float> c = store_map::kGlobalRecoveryDefinitions.record(1);
  EXPECT_EQ(store.get(c[0]), 2.0f);
  EXPECT_EQ(store.get(c[1]), 3.0f);
  EXPECT_EQ(store.get(c[2]), 12.5f);
  EXPECT_EQ(store.get(c[5]), 1.0f);
  EXPECT_EQ(store.get(c[3]), 0.0f);
  EXPECT_EQ(store.get(c[4]), 150.0f);
  EXPECT_EQ(store.get(store_map::kGlobalRecoveryReferenceNames.name(1)), "COMMON AREA MAINT.");
  EXPECT_EQ(store.get(store_map::kGlobalRecoveryNames.name(1)), "RTAX");
}

// ------------------------------------------------------- background page 4

// Capital expenditure 2: 1,000 in June 2010 and 500 in March 2001; a year
// after the analysis's last year plus one (2011) is refused.
TEST_F(QuickProjectTest, DatedCapitalExpendituresReachTheirYearsWhenTheTenantMenuIsLeft) {
  const std::string toExpenditure2 = test::repeat("{DOWN}", 10);
  const std::string entries = "1000{ENTER}6{ENTER}111{ENTER}110{ENTER}500{ENTER}3{ENTER}101{ENTER}";
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{PGDN}{PGDN}" + toExpenditure2 + entries + "{END}{ENTER}"), kKeysRanOut);
  const auto a = inputs(NoiCategory::CAPITAL_EXPENDITURES, 2);
  EXPECT_EQ(a[2], 1000.0f);
  EXPECT_FLOAT_EQ(a[3], 110.06f);
  EXPECT_EQ(a[4], 500.0f);
  EXPECT_FLOAT_EQ(a[5], 101.03f);
  // 2010 is analysis year 11 of years 1..31; 2001 is year 2.
  noi_series::YearlySeries expected{};
  expected[10] = 1000.0f;
  expected[1] = 500.0f;
  EXPECT_EQ(series(NoiCategory::CAPITAL_EXPENDITURES, 2), expected);
  EXPECT_EQ(state.new_project_flag(), mode::EXISTING_PROJECT);
}

// With 31 years the last accepted year (2031) is analysis year 32: outside
// the series.
TEST_F(QuickProjectTest, ADateBeyondTheThirtyFirstYearStaysOutOfTheSeries) {
  state.analysis_years() = 31;
  const std::string entries = "1000{ENTER}6{ENTER}131{ENTER}";
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{PGDN}{PGDN}" + test::repeat("{DOWN}", 10) + entries + "{END}{ENTER}"),
            kKeysRanOut);
  EXPECT_FLOAT_EQ(inputs(NoiCategory::CAPITAL_EXPENDITURES, 2)[3], 131.06f);
  EXPECT_EQ(series(NoiCategory::CAPITAL_EXPENDITURES, 2), noi_series::YearlySeries{});
}

TEST_F(QuickProjectTest, TheMinimumRentUnitBoxesSetTheUnit) {
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{PGDN}{PGDN}{DOWN}{RIGHT}{RIGHT}{RIGHT}{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(state.min_rent_unit(), 2);
}

// --------------------------------------------------- background pages 5, 6

TEST_F(QuickProjectTest, AReferenceLeaseEntryGoesToTheStoreAndMarksThePosting) {
  // Page 5, lease 1: months of free rent.
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{PGDN}{PGDN}{PGDN}3{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(store.get(store_map::kQuickReferenceLeases.record(1)[3]), 3.0f);
  // Page 6, lease 4: a renewal term of 31 years is refused, 7 is taken.
  EXPECT_EQ(run(menuRow(7) + "{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}31{ENTER}7{ENTER}{ESC}"), kKeysRanOut);
  EXPECT_EQ(store.get(store_map::kQuickReferenceLeases.record(4)[0]), 7.0f);
}

}  // namespace
}  // namespace lr
