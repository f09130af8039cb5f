// LRKYVT11, the global recoveries: the two-column list, the mnemonic, the method pages as a global
// recovery's, the group page, what is stored and where the program returns.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "shared/recovery_block.h"
#include "shared/store_map.h"
#include "tenant_test_support.h"
#include "recovery_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

// A short local name for the helper. Binding a reference with auto needs recoveryBlockOf to be a
// single function, not an overloaded one.
constexpr auto& blockOf = test::recoveryBlockOf;

// Each test gets its own machine, fills the stored globals directly or through typed keys, runs
// the program and then looks at the store, the state and the last screen. m must stay declared
// before state and store, which are references into its session.
class GlobalRecoveriesTest : public ::testing::Test {
 protected:
  test::TestMachine m;
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;

  // The caller code decides where the program returns: with this one it goes to the NOI menu, and
  // a test that wants the tenant menu overwrites it before running.
  GlobalRecoveriesTest() {
    test::installScreenFiles(m);
    test::setTenantProject(state);
    state.caller_code() = mode::RECOVERIES_FROM_BACKGROUND;
  }

  // Globals 1..n of amounts with growth, mnemonics G001, G002, ...
  void globals(int n) {
    // Amounts differ by global, 100 for the first and 200 for the second, so two globals can't be
    // mistaken for each other.
    for (int g = 1; g <= n; ++g) global(g, blockOf({3, 1, 100.0f * static_cast<float>(g)}), formatMnemonic(g));
  }
  static std::string formatMnemonic(int g) {
    // Adding 1000 and dropping the first digit pads to three digits: 7 becomes 1007, then 007,
    // giving G007. This holds for numbers up to 999.
    std::string text = "G" + std::to_string(1000 + g).substr(1);
    return text;
  }
  void global(int g, const RecoveryBlock& block, const std::string& mnemonic, const std::string& name = "") {
    putGlobalRecoveryBlock(store, g, block);
    putGlobalRecoveryMnemonic(store, g, mnemonic);
    putGlobalRecoveryName(store, g, name);
    // The count only grows, so rewriting an earlier global keeps the later ones. max needs its
    // type spelled out because the count is 16 bits wide and g is an int.
    state.global_recovery_count() = static_cast<std::int16_t>(std::max<int>(state.global_recovery_count(), g));
  }

  // For scripts that leave the program: the result is the name of the program to run next. The
  // keys must reach the return line, since running out of them throws.
  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRKYVT11");
  }
  // For looking at a screen in mid-use: the keys run out and the exception leaves the screen as it
  // was. The next run starts again at the list, with the same store and state.
  void runUntilKeysEnd(const std::string& keys) {
    m.type(keys);
    EXPECT_THROW(m.runProgram("LRKYVT11"), KeyScriptExhausted);
  }
};

// ------------------------------------------------------------ the list and the return

TEST_F(GlobalRecoveriesTest, EmptyListReturnsToTheBackgroundMenu) {
  // An empty list has just the Add and Return lines, so one Down reaches Return. Nothing was
  // changed, hence the continuation code of 0.
  EXPECT_EQ(run("{DOWN}{ENTER}"), "LRKYVN16");
  EXPECT_EQ(m.row(2, 31), "GLOBAL RECOVERIES");
  EXPECT_EQ(m.row(5), std::string(18, ' ') + "[ ] Add 30 Recoveries");
  EXPECT_EQ(m.row(6), std::string(18, ' ') + "[X] Return to NOI Menu");
  EXPECT_EQ(state.caller_code(), mode::NO_CALLER);
  EXPECT_EQ(state.continuation_code(), 0);
}

TEST_F(GlobalRecoveriesTest, FromTheTenantProgramItReturnsThere) {
  state.caller_code() = mode::NO_CALLER;
  // Up from the first line wraps round to the last, which is Return.
  EXPECT_EQ(run("{UP}{ENTER}"), "LRKYVT18");
  EXPECT_EQ(m.row(6, 19), "[X] Return to Tenant Menu");
}

// Entries 1 to 15 stand in rows 5 to 19 of the left column and 16 to 30 in the same rows of the
// right one. Add and Return follow the last entry, so they move across with the sixteenth, and Add
// offers what is left of 30.
TEST_F(GlobalRecoveriesTest, ColumnsOfFifteenSixteenAndThirty) {
  globals(15);
  runUntilKeysEnd("");
  EXPECT_EQ(m.row(5), "   Update Rec # 1 [ ] Amounts :G001");
  EXPECT_EQ(m.row(19, 11), "Rec #15 [ ] Amounts :G015");
  EXPECT_EQ(m.row(20, 19), "[ ] Add 15 Recoveries");
  EXPECT_EQ(m.row(21, 19), "[ ] Return to NOI Menu");

  globals(16);
  runUntilKeysEnd("");
  EXPECT_EQ(m.row(5, 46), "Rec #16 [ ] Amounts :G016");
  EXPECT_EQ(m.row(6, 54), "[ ] Add 14 Recoveries");
  EXPECT_EQ(m.row(7, 54), "[ ] Return to NOI Menu");
  // With a right column present, the cursor starts in its first box, not at entry 1.
  EXPECT_EQ(m.screen.cursorRow(), 5);
  EXPECT_EQ(m.screen.cursorColumn(), 55);

  globals(30);
  runUntilKeysEnd("");
  EXPECT_EQ(m.row(19, 46), "Rec #30 [ ] Amounts :G030");
  EXPECT_EQ(m.row(20, 54), "[ ] Return to NOI Menu");
  EXPECT_EQ(m.screen.text(20, 19, 3), "   ");  // no Add line
  // From the right column's first box, Left to the left column and down
  // to entry 3; Right back at row 7: the other column's box at that row.
  runUntilKeysEnd("{LEFT}{DOWN}{DOWN}{RIGHT}");
  EXPECT_EQ(m.screen.cursorRow(), 7);
  EXPECT_EQ(m.screen.cursorColumn(), 55);
  // The return line is choice 31.
  EXPECT_EQ(run(test::repeat("{DOWN}", 15) + "{ENTER}"), "LRKYVN16");
}

// ------------------------------------------------------------ creating and changing

TEST_F(GlobalRecoveriesTest, CreatesAnAmountsWithGrowthGlobal) {
  // Add; the third method; mnemonic; name, (no cost centers), $1,200; PgDn; Return.
  const std::string keys = "{ENTER}{DOWN}{DOWN}{ENTER}CAM1{ENTER}COMMON AREA{ENTER}{ENTER}1200{ENTER}{PGDN}{DOWN}{DOWN}{ENTER}";
  EXPECT_EQ(run(keys), "LRKYVN16");
  ASSERT_EQ(state.global_recovery_count(), 1);
  EXPECT_EQ(globalRecoveryBlock(store, 1), blockOf({3, 1, 1200}));
  EXPECT_EQ(globalRecoveryMnemonic(store, 1), "CAM1");
  // Names come back padded with blanks to 18 characters.
  EXPECT_EQ(globalRecoveryName(store, 1), "COMMON AREA       ");
  // Storing a global sets this code, unlike a visit that changes nothing.
  EXPECT_EQ(state.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  EXPECT_EQ(m.row(5, 11), "Rec # 1 [ ] Amounts :CAM1");
}

TEST_F(GlobalRecoveriesTest, MethodPageHeadingAndTheMnemonicFirst) {
  globals(1);
  runUntilKeysEnd("{DOWN}{ENTER}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(m.row(3), "Global Recovery # 2" + std::string(41, ' ') + "Reference name:" + std::string(4, '\xB1'));
  EXPECT_EQ(m.row(5, 1, 11), "Global #  2");
  EXPECT_EQ(m.row(5, 61), " N/A");
  EXPECT_EQ(m.screen.cursorRow(), 3);
  // The heading takes 19 + 41 + 15 = 75 columns, so column 76 is the first of the four places for
  // the mnemonic.
  EXPECT_EQ(m.screen.cursorColumn(), 76);
}

TEST_F(GlobalRecoveriesTest, AMnemonicAnotherGlobalHasIsAskedAgain) {
  global(1, blockOf({3, 1, 1200}), "CAM1");
  // CAM1 is refused and the cursor stays in the field, so TAX1 replaces it; were it accepted, TAX1
  // would land in the name. Three Downs then pass two globals and Add to reach Return.
  run("{DOWN}{ENTER}{DOWN}{DOWN}{ENTER}CAM1{ENTER}TAX1{ENTER}{ENTER}{ENTER}500{ENTER}{PGDN}{DOWN}{DOWN}{DOWN}{ENTER}");
  ASSERT_EQ(state.global_recovery_count(), 2);
  EXPECT_EQ(globalRecoveryMnemonic(store, 2), "TAX1");
  EXPECT_EQ(globalRecoveryBlock(store, 2), blockOf({3, 1, 500}));
}

TEST_F(GlobalRecoveriesTest, SameMethodKeepsEveryValueAnotherStartsAfresh) {
  global(1, blockOf({3, 2, 1200, 1300, 0, 0, 0, 0, 5}), "CAM1", "COMMON AREA");
  // Update with every entry empty: nothing changes.
  run("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{PGDN}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(globalRecoveryBlock(store, 1), blockOf({3, 2, 1200, 1300, 0, 0, 0, 0, 5}));
  EXPECT_EQ(globalRecoveryName(store, 1), "COMMON AREA       ");
  EXPECT_EQ(globalRecoveryMnemonic(store, 1), "CAM1");
  // Percent of rent instead: the block starts afresh and needs its
  // percentage; the refusal names the key; Esc leaves the global as it was.
  runUntilKeysEnd("{ENTER}" + test::repeat("{DOWN}", 3) + "{ENTER}CAM1{ENTER}{PGDN}");
  EXPECT_EQ(m.row(25), "    [PgDn] Not allowed until this page is complete.");
  // The method list opens on the current method, so three Downs from method 3 give 6. Typing CAM1
  // again is accepted because the global being changed already owns it.
  run("{ENTER}" + test::repeat("{DOWN}", 3) + "{ENTER}CAM1{ENTER}{ESC}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(globalRecoveryBlock(store, 1), blockOf({3, 2, 1200, 1300, 0, 0, 0, 0, 5}));
}

TEST_F(GlobalRecoveriesTest, HomeLeavesAnIncompletePageAndStoresNothingNew) {
  // After Home the list is still empty, so a single Down reaches Return.
  run("{ENTER}{DOWN}{DOWN}{ENTER}CAM1{ENTER}{HOME}{DOWN}{ENTER}");
  EXPECT_EQ(state.global_recovery_count(), 0);
}

TEST_F(GlobalRecoveriesTest, DirectInputGlobalWithoutYearsIsNotStored) {
  const std::string toPage = "{ENTER}" + test::repeat("{DOWN}", 6) + "{ENTER}DIR1{ENTER}{ENTER}{ENTER}{ENTER}";
  // Without a year the page stores nothing, and the list still has only Add and Return.
  run(toPage + "{PGDN}{DOWN}{ENTER}");
  EXPECT_EQ(state.global_recovery_count(), 0);
  // 2004 typed as 104 is kept as 4.
  run(toPage + "104{ENTER}1200{ENTER}{PGDN}{DOWN}{DOWN}{ENTER}");
  ASSERT_EQ(state.global_recovery_count(), 1);
  // The amount is kept in the second value and the year in the seventh.
  EXPECT_EQ(globalRecoveryBlock(store, 1), blockOf({7, 1200, 0, 0, 0, 0, 4, 0, 0}));
}

TEST_F(GlobalRecoveriesTest, CpiGlobalNeedsAMarketRateAndNamesItsIndex) {
  // Method 1 is refused while the project has no market rate.
  runUntilKeysEnd("{ENTER}{ENTER}");
  EXPECT_EQ(m.row(10, 21), "INVALID SELECTION UNTIL CPI INDEX HAS BEEN ENTERED");
  state.market_rate_count() = 1;
  store.put(store_map::kMarketRateNames.name(1), "CPIU");
  run("{ENTER}{ENTER}CPI1{ENTER}{F1}{ENTER}{PGDN}{DOWN}{DOWN}{ENTER}");
  ASSERT_EQ(state.global_recovery_count(), 1);
  EXPECT_EQ(globalRecoveryBlock(store, 1), blockOf({1, 1, 0, 0, 100}));
  // No name is typed: it is made from a fixed text of 14 characters and the four of the index
  // name, which fill the 18 exactly.
  EXPECT_EQ(globalRecoveryName(store, 1), "CPI ADJ INDEX:CPIU");
}

TEST_F(GlobalRecoveriesTest, CostCenterIsStoredByItsPosition) {
  state.cost_center_count() = 2;
  store.put(store_map::kCostCenterNumbers[0], 110);
  store.put(store_map::kCostCenterNumbers[1], 120);
  // Rates: cost center 130 is not in the list, 120 is the second.
  run("{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}RAT1{ENTER}130{ENTER}120{ENTER}{ENTER}3{ENTER}{ENTER}{PGDN}{DOWN}{DOWN}{ENTER}");
  ASSERT_EQ(state.global_recovery_count(), 1);
  // The last value is 2, the position of cost center 120 in the list, not its number.
  EXPECT_EQ(globalRecoveryBlock(store, 1), blockOf({4, 0, 10000, 3, 0, 0, 0, 0, 1, 2}));
}

// ------------------------------------------------------------ groups

TEST_F(GlobalRecoveriesTest, GroupMembersAreCompacted) {
  globals(5);
  // A new group: members 3, 4 and 5, then member 2 (4) deleted.
  const std::string keys = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}" + test::repeat("{DOWN}", 4) +
                           "{ENTER}GRP1{ENTER}{F1}{DOWN}{DOWN}{ENTER}{F1}{DOWN}{DOWN}{DOWN}{ENTER}"
                           "{F1}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{UP}{UP}{DEL}{PGDN}";
  // After the third member the cursor is on the fourth place, so two Ups reach member 2.
  runUntilKeysEnd(keys);
  ASSERT_EQ(state.global_recovery_count(), 6);
  // Method 5, a count of two, then members 3 and 5: the last moved up to close the gap.
  EXPECT_EQ(globalRecoveryBlock(store, 6), blockOf({5, 2, 3, 5}));
  EXPECT_EQ(m.row(10, 11), "Rec # 6 [ ] GL group:GRP1");
}

TEST_F(GlobalRecoveriesTest, AGroupCannotNameItself) {
  globals(5);
  global(6, blockOf({5, 1, 3}), "GRP1");
  // Update group 6: (mnemonic kept) on member 2, F1 on entry 6, itself.
  run(test::repeat("{DOWN}", 5) + "{ENTER}{ENTER}{ENTER}{DOWN}{F1}" + test::repeat("{DOWN}", 5) +
      "{ENTER}{PGDN}" + test::repeat("{DOWN}", 7) + "{ENTER}");
  // The refused choice adds no member, so the count stays 1.
  EXPECT_EQ(globalRecoveryBlock(store, 6), blockOf({5, 1, 3}));
}

TEST_F(GlobalRecoveriesTest, IsReachedFromTheBackgroundMenu) {
  // Programs are found by name, so the registration must use exactly this one.
  const auto entry = ProgramRegistry::instance().find("LRKYVT11");
  EXPECT_TRUE(static_cast<bool>(entry));
}

}  // namespace
}  // namespace lr
