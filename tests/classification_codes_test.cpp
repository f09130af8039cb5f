// The classification groups and cost centers: the menu, the listing of a
// table, entering codes and names, the refused numbers, F9 and F10.
#include <gtest/gtest.h>

#include <string>

#include "shared/store_map.h"
#include "tenant_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kShade;
using test::repeat;

// Keys that choose a table from the menu (1 primary, 2 secondary, 3 cost centers).
std::string chooseTable(int table) { return repeat("{DOWN}", table - 1) + "{ENTER}"; }
// {UP} from the first choice, on row 5, wraps round to the last, the exit on row 8. Scripts append
// this after work in a table too, so they rely on the menu starting again at its first choice.
const std::string kExitMenu = "{UP}{ENTER}";
// Bypasses an entry: its number and its name.
const std::string kBypass = "{ENTER}{ENTER}";

// Each test starts with three used primary entries and types a whole key script through run().
// Results are then read from the shared state and the resident store, while screens have to be
// checked during the run, in keyboard.atWait.
struct ClassificationCodesTest : ::testing::Test {
  test::TestMachine m;
  // Both references point into m, so m has to be declared before them: members are initialized in
  // order of declaration.
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;

  ClassificationCodesTest() {
    test::setTenantProject(state);
    // Primary codes 100 OFFICE, 110 RETAIL, 120 STORAGE.
    putEntry(store_map::kPrimaryClassNumbers, store_map::kPrimaryClassNames, 1, 100, "OFFICE");
    putEntry(store_map::kPrimaryClassNumbers, store_map::kPrimaryClassNames, 2, 110, "RETAIL");
    putEntry(store_map::kPrimaryClassNumbers, store_map::kPrimaryClassNames, 3, 120, "STORAGE");
    // putEntry leaves the count alone, so it is set here to match the three entries.
    state.primary_class_count() = 3;
  }

  // Entries are numbered from 1. The number and the name lie in separate arrays of the store and
  // belong together only by the entry number e.
  void putEntry(StoreArray<std::int16_t> numbers, store_map::StoreTextArray names, int e, int number,
                std::string_view name) {
    store.put(store_map::element(numbers, e), number);
    store.put(names.name(e), name);
  }
  int primaryNumber(int e) const { return store.get(store_map::element(store_map::kPrimaryClassNumbers, e)); }
  // A name comes back at its full width of 18, so expected values carry trailing blanks.
  std::string primaryName(int e) const { return store.get(store_map::kPrimaryClassNames.name(e)); }

  // The keys are all queued before the program starts, so a script must also lead out of the menu.
  // The result is the name of the program to run next.
  std::string run(std::string_view keys) {
    m.type(keys);
    return m.runProgram("LRKYV10");
  }
};

TEST_F(ClassificationCodesTest, MenuLeadsBackToTheTenantProgram) {
  m.keyboard.atWait = [&] {
    EXPECT_EQ(m.row(2), "                     CLASSIFICATION GROUPS AND COST CENTERS");
    EXPECT_EQ(m.row(5, 20), "Update [ ] Primary Classification Group");
    EXPECT_EQ(m.row(8, 20), "       [ ] Exit to Tenant Modification Menu");
    EXPECT_EQ(m.row(25, 5), test::kBoxPrompt);
  };
  EXPECT_EQ(run(kExitMenu), "LRKYVT18");
  // Nothing was stored, so no follow-up is requested; compare the code expected after F10 has
  // stored a new entry.
  EXPECT_EQ(state.continuation_code(), 0);
}

TEST_F(ClassificationCodesTest, TableListsUsedAndEmptyEntriesInColumnsOfSeventeen) {
  bool checked = false;
  m.keyboard.atWait = [&] {
    // atWait runs at the menu's waits as well, so the title in row 2 picks out the table, and
    // checked limits the test to its first wait.
    if (checked || m.row(2).find("PRIMARY CLASSIFICATION GROUP") == std::string::npos) return;
    checked = true;
    // An entry takes 24 columns: the number right-aligned in five, a blank, and 18 for the name.
    EXPECT_EQ(m.row(5, 3, 24), "  100 OFFICE");
    EXPECT_EQ(m.row(7, 3, 24), "  120 STORAGE");
    EXPECT_EQ(m.row(8, 3, 24), repeat(kShade, 5) + " " + repeat(kShade, 18));
    // Columns hold 17 entries from row 5 and start 26 apart, so entry 18 is at row 5, column 29.
    EXPECT_EQ(m.row(5, 29, 24), repeat(kShade, 5) + " " + repeat(kShade, 18));  // entry 18
    EXPECT_EQ(m.row(7, 29, 24), repeat(kShade, 5) + " " + repeat(kShade, 18));  // entry 20
    // Entry 21 would stand here; the primary table ends at 20.
    EXPECT_EQ(m.row(8, 29), "");
    EXPECT_EQ(m.row(24), std::string(21, ' ') + "Enter number and name or \x11\xC4\xD9 to bypass");
    EXPECT_EQ(m.row(25), std::string(26, ' ') + "[F9] = Home     [F10] = Exit");
  };
  run(chooseTable(1) + "{F10}" + kExitMenu);
  // The expectations sit in the callback, so without this the test would pass even if the table
  // never appeared.
  EXPECT_TRUE(checked);
}

TEST_F(ClassificationCodesTest, SecondaryTableShowsFiftyEntriesInThreeColumns) {
  bool checked = false;
  m.keyboard.atWait = [&] {
    if (checked || m.row(2).find("SECONDARY CLASSIFICATION GROUP") == std::string::npos) return;
    checked = true;
    const std::string empty = repeat(kShade, 5) + " " + repeat(kShade, 18);
    EXPECT_EQ(m.row(21, 3, 24), empty);   // entry 17
    EXPECT_EQ(m.row(21, 29, 24), empty);  // entry 34
    // 50 = 2 x 17 + 16: third column, sixteenth row, which is screen row 5 + 15 = 20.
    EXPECT_EQ(m.row(20, 55, 24), empty);  // entry 50
    EXPECT_EQ(m.row(21, 55), "");
  };
  run(chooseTable(2) + "{F10}" + kExitMenu);
  EXPECT_TRUE(checked);
}

TEST_F(ClassificationCodesTest, NewEntryAfterTheLastRaisesTheCountAndF10StoresIt) {
  // Three bypasses are six {ENTER}s, which pass the used entries and leave the cursor on the
  // number of entry 4. The name is typed in lower case and stored in capitals.
  EXPECT_EQ(run(chooseTable(1) + repeat(kBypass, 3) + "130{ENTER}shops{ENTER}{F10}" + kExitMenu), "LRKYVT18");
  EXPECT_EQ(state.primary_class_count(), 4);
  EXPECT_EQ(primaryNumber(4), 130);
  EXPECT_EQ(primaryName(4), "SHOPS             ");
  EXPECT_EQ(primaryNumber(3), 120);
  EXPECT_EQ(primaryName(3), "STORAGE           ");
  EXPECT_EQ(state.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
}

TEST_F(ClassificationCodesTest, UsedEntryKeepsWhatIsBypassedAndTakesWhatIsTyped) {
  // Entry 1 gets a new number and keeps its name; entry 2 keeps its number and gets a new name.
  run(chooseTable(1) + "105{ENTER}{ENTER}" + "{ENTER}WAREHOUSE{ENTER}{F10}" + kExitMenu);
  EXPECT_EQ(primaryNumber(1), 105);
  EXPECT_EQ(primaryName(1), "OFFICE            ");
  EXPECT_EQ(primaryNumber(2), 110);
  EXPECT_EQ(primaryName(2), "WAREHOUSE         ");
  EXPECT_EQ(state.primary_class_count(), 3);
}

// The number 120 of entry 3, 0 and a number past 16 bits are refused, each
// with a beep, and the number is asked again.
TEST_F(ClassificationCodesTest, RefusedNumbersAreAskedAgain) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"120", "That code number is already in this table"},
      {"0", "Enter a code number from 1 to 32767"},
      {"32768", "Enter a code number from 1 to 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A fresh machine for each case keeps the beep count and the stored entries of one case out of
    // the next.
    test::TestMachine machine;
    test::setTenantProject(machine.session.state);
    // The code 120 is in entry 1 here, so a single bypass leads to the unused entry 2.
    machine.session.store.put(store_map::element(store_map::kPrimaryClassNumbers, 1), 120);
    machine.session.state.primary_class_count() = 1;
    bool shown = false;
    // Remembers the message once it has been seen at some wait, since the screen has moved on by
    // the end of the run.
    machine.keyboard.atWait = [&] { shown = shown || machine.screenText().find(c.message) != std::string::npos; };
    machine.type(chooseTable(1) + kBypass + c.typed + "{ENTER}125{ENTER}NEW{ENTER}{F10}" + kExitMenu);
    EXPECT_EQ(machine.runProgram("LRKYV10"), "LRKYVT18");
    EXPECT_TRUE(shown);
    EXPECT_EQ(machine.screen.bellCount(), 1);
    EXPECT_EQ(machine.session.store.get(store_map::element(store_map::kPrimaryClassNumbers, 2)), 125);
    EXPECT_EQ(machine.session.state.primary_class_count(), 2);
  }
}

// Bypassing the first unused entry leaves it unused and takes the cursor
// back to entry 1: the count never takes in an entry without a number.
TEST_F(ClassificationCodesTest, BypassedUnusedEntryStaysOutsideTheCount) {
  // Six {ENTER}s reach entry 4. The seventh bypasses its empty number and goes straight to entry 1
  // without asking for a name, so 101 replaces 100.
  run(chooseTable(1) + repeat(kBypass, 3) + "{ENTER}" + "101{ENTER}{ENTER}{F10}" + kExitMenu);
  EXPECT_EQ(state.primary_class_count(), 3);
  EXPECT_EQ(primaryNumber(4), 0);
  EXPECT_EQ(primaryNumber(1), 101);  // the cursor was back on entry 1
}

TEST_F(ClassificationCodesTest, F9RedrawsTheTypedEntriesAndStoresNothing) {
  bool checked = false;
  m.keyboard.atWait = [&] {
    // The wait after F9, before F10 and the two keys that leave the menu:
    // entry 4 is on the screen, the cursor on entry 1, the store as it was.
    if (m.keyboard.remaining() != 3) return;
    checked = true;
    EXPECT_EQ(m.row(8, 3, 24), "  130 SHOPS");
    EXPECT_EQ(m.screen.cursorRow(), 5);
    EXPECT_EQ(m.screen.cursorColumn(), 3);
    EXPECT_EQ(primaryNumber(4), 0);
    EXPECT_EQ(state.primary_class_count(), 3);
  };
  run(chooseTable(1) + repeat(kBypass, 3) + "130{ENTER}SHOPS{ENTER}{F9}{F10}" + kExitMenu);
  EXPECT_TRUE(checked);
  // F9 kept the typed entry on the screen, so the F10 after it still stores 130.
  EXPECT_EQ(primaryNumber(4), 130);
}

TEST_F(ClassificationCodesTest, CostCentersKeepTheirCountInTheProjectHeader) {
  // The fixture fills no cost centers, so the first number typed goes into entry 1.
  run(chooseTable(3) + "7{ENTER}ROOF{ENTER}{F10}" + kExitMenu);
  EXPECT_EQ(state.cost_center_count(), 1);
  // The count is also element 9 of the project header.
  EXPECT_EQ(state.project_header[9], 1);
  EXPECT_EQ(store.get(store_map::element(store_map::kCostCenterNumbers, 1)), 7);
  EXPECT_EQ(store.get(store_map::kCostCenterNames.name(1)), "ROOF              ");
}

TEST_F(ClassificationCodesTest, NamesRefuseTheDoubleQuote) {
  // The quote alone is dropped and the typing goes on, so A"B is stored as AB.
  run(chooseTable(3) + "7{ENTER}A\"B{ENTER}{F10}" + kExitMenu);
  EXPECT_EQ(store.get(store_map::kCostCenterNames.name(1)), "AB                ");
}

}  // namespace
}  // namespace lr
