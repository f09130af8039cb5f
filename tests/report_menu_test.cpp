/*
 * Runs the program LRMENU40 on a scripted machine and checks the screen rows, the session state
 * and the name of the program that takes over. Keys are queued with type before runProgram, which
 * returns the next program's name, or throws KeyScriptExhausted when the menu still waits after
 * the last key; some tests use that throw to look at a half-finished screen. Tests with a table
 * build a new TestMachine for each case, so that neither state nor unread keys pass from one case
 * to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "test_support.h"

namespace lr {
namespace {

// The box opens in column 21 and its mark stands in column 22. The entry texts in the tests bring
// their own leading blank, so nothing may be added after the dash.
const std::string kPrefix = std::string(20, ' ') + "[ ] -";
const std::string kChosen = std::string(20, ' ') + "[X] -";

// On the main screen n presses lead from row 5 to row 5 + n, so an entry's index is also its count
// of presses. With 0 the string is empty and the next Enter takes the first entry.
std::string downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "{DOWN}";
  return keys;
}

// The designator is set for the heading of the main screen. Machines that the table tests build
// for themselves do not get it.
struct ReportMenu : ::testing::Test {
  test::TestMachine m;
  void SetUp() override { m.session.state.project_designator = "AB12"; }
};

TEST_F(ReportMenu, EntryClearsTheModeWordsButElementsZeroAndThree) {
  // Fills the words with 40 to 50, so that a zero found after the run can only have been put there
  // by the program. Elements 0 and 3 must still hold their 40 and 43.
  for (std::size_t i = 0; i <= 10; ++i) m.session.state.chain_context[i] = static_cast<std::int16_t>(i + 40);
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRMENU40"), "LRCOMKYV");
  const auto& words = m.session.state.chain_context;
  EXPECT_EQ(words[0], 40);
  EXPECT_EQ(words[3], 43);
  for (const std::size_t i : {1, 2, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(words[i], 0) << "element " << i;
  EXPECT_EQ(m.session.keyboard().capsLockForced(), 1);
}

TEST_F(ReportMenu, MainScreen) {
  m.type("{ENTER}");
  m.runProgram("LRMENU40");
  EXPECT_EQ(m.row(1, 1, 15), " LEASORIA +gold");
  EXPECT_EQ(m.row(1, 67), "Project: AB12");
  EXPECT_EQ(m.row(2), std::string(34, ' ') + "REPORT MENU");
  // A hex escape takes in every hex digit that follows it, so a blank or another escape has to
  // come next; a letter from A to F there would change the byte.
  EXPECT_EQ(m.row(25), "    For selection, position cursor in desired box with \x18 or \x19, and then \x11\xC4\xD9");
  const char* entries[] = {
      " COMPUTE TENANT REVENUES",
      " AVERAGE OCCUPANCY REPORT",
      " ASSUMPTIONS REPORT",
      " ANNUAL OR MONTHLY CASH FLOW REPORTS",
      " ANNUAL OR MONTHLY REVENUE REPORTS",
      " EXPIRATION REPORT",
      " LEASE ABSTRACT REPORT",
      " LEASE PRESENT VALUE REPORT",
      " MINIMUM RENT RECONCILIATION REPORT",
      " MNEMONIC REFERENCE TABLE",
      " PURCHASE/SALE YIELD ANALYSIS",
      " RENT ROLL REPORT",
      " TENANT AGING REPORT",
      " TENANT REGISTER",
      " CHANGE COLUMNS/LINES FROM 10 BY 66",
      " SELECT PRINTER CONTROL SEQUENCE(S)",
      " EXIT TO MAIN MENU",
  };
  EXPECT_EQ(m.row(5), kChosen + entries[0]);
  // Rows 5 to 21 hold entries 0 to 16. Only row 5 is marked, because Enter was pressed without
  // moving.
  for (int row = 6; row <= 21; ++row) EXPECT_EQ(m.row(row), kPrefix + entries[row - 5]) << "row " << row;
  EXPECT_FALSE(m.screen.cursorVisible());
}

// The choice is shown digit by digit from the units up, ending at the first zero: 321 gives 1 2 3,
// while 105 gives only 5. A choice of 10 is not zero, so the colon appears, but its units digit
// ends the list at once. Page sizes are set right-aligned in two places, and 132, which does not
// fit, is shown whole behind a percent sign.
TEST_F(ReportMenu, RowsForPrinterChoicesPageSizesAndTransferFiles) {
  struct Case {
    int choice;
    int generate;
    int columns;
    int lines;
    std::string compute;
    std::string pageSize;
    std::string sequences;
  };
  const Case cases[] = {
      {0, 0, 10, 66, " COMPUTE TENANT REVENUES", " CHANGE COLUMNS/LINES FROM 10 BY 66",
       " SELECT PRINTER CONTROL SEQUENCE(S)"},
      {321, 1, 7, 5, " COMPUTE TENANT REVENUES (Generate FLOWDEX Files)", " CHANGE COLUMNS/LINES FROM  7 BY  5",
       " SELECT PRINTER CONTROL SEQUENCE(S): 1 2 3"},
      {105, 0, 13, 88, " COMPUTE TENANT REVENUES", " CHANGE COLUMNS/LINES FROM 13 BY 88",
       " SELECT PRINTER CONTROL SEQUENCE(S): 5"},
      {52, 0, 5, 132, " COMPUTE TENANT REVENUES", " CHANGE COLUMNS/LINES FROM  5 BY %132",
       " SELECT PRINTER CONTROL SEQUENCE(S): 2 5"},
      {10, 0, 10, 66, " COMPUTE TENANT REVENUES", " CHANGE COLUMNS/LINES FROM 10 BY 66",
       " SELECT PRINTER CONTROL SEQUENCE(S):"},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    SharedState& state = machine.session.state;
    state.printer_sequence_choice() = static_cast<std::int16_t>(c.choice);
    state.generate_transfer_files() = static_cast<std::int16_t>(c.generate);
    state.columns_per_page = static_cast<std::int16_t>(c.columns);
    state.lines_per_page = static_cast<std::int16_t>(c.lines);
    // Up from row 5 wraps to the exit row, which ends the run without opening the dialogues that
    // change rows 19 and 20.
    machine.type("{UP}{ENTER}");
    EXPECT_EQ(machine.runProgram("LRMENU40"), "LRMENU10");
    EXPECT_EQ(machine.row(5), kPrefix + c.compute) << c.choice;
    EXPECT_EQ(machine.row(19), kPrefix + c.pageSize) << c.choice;
    EXPECT_EQ(machine.row(20), kPrefix + c.sequences) << c.choice;
    EXPECT_EQ(machine.row(21), kChosen + " EXIT TO MAIN MENU");
  }
}

// Presses of 3 and 4 are left out because they open sub-menus, and 14 and 15 because they open
// dialogues; these have tests of their own.
TEST_F(ReportMenu, MainMenuHandOver) {
  struct Case {
    std::string keys;
    const char* program;
  };
  const Case cases[] = {
      {"{ENTER}", "LRCOMKYV"},
      {downs(1) + "{ENTER}", "LRRPTSF1"},
      {downs(2) + "{ENTER}", "LRRPTTA1"},
      {downs(5) + "{ENTER}", "LRRPTER1"},
      {downs(6) + "{ENTER}", "LRRPTLA1"},
      {downs(7) + "{ENTER}", "LRRPTLPV"},
      {downs(8) + "{ENTER}", "LRRPTRN1"},
      {downs(9) + "{ENTER}", "LRRPTMT1"},
      {downs(10) + "{ENTER}", "LRFXLD12"},
      {downs(11) + "{ENTER}", "LRRPTRR1"},
      {downs(12) + "{ENTER}", "LRRPTAG1"},
      {downs(13) + "{ENTER}", "LRRPTTO1"},
      {downs(16) + "{ENTER}", "LRMENU10"},
      {"{UP}{ENTER}", "LRMENU10"},                 // up from row 5 is row 21
      {downs(17) + "{ENTER}", "LRCOMKYV"},         // down from row 21 is row 5
      {"x{ESC}{F10}{LEFT}{ENTER}", "LRCOMKYV"},   // other keys do nothing
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    machine.type(c.keys);
    EXPECT_EQ(machine.runProgram("LRMENU40"), c.program) << c.keys;
    // An empty queue shows that the menu read the whole script, including the keys it ignores, and
    // did not hand over early.
    EXPECT_EQ(machine.keyboard.remaining(), 0U) << c.keys;
  }
}

TEST_F(ReportMenu, SubMenusHandOver) {
  struct Case {
    int mainDowns;
    int subDowns;
    const char* program;
  };
  const Case cases[] = {
      {3, 0, "LRRPTCF1"}, {3, 1, "LRRPTCF9"}, {3, 2, "LRRPTCF8"},
      {4, 0, "LRRPTTR1"}, {4, 1, "LRRPTGR1"}, {4, 2, "LRRPTMR1"},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    // The first Enter opens the sub-menu on its row 6 and the second takes the entry subDowns
    // below it. For {3, 2} the mark is then expected in row 8.
    machine.type(downs(c.mainDowns) + "{ENTER}" + downs(c.subDowns) + "{ENTER}");
    EXPECT_EQ(machine.runProgram("LRMENU40"), c.program);
    EXPECT_EQ(machine.row(2), std::string(34, ' ') + "REPORT MENU");
    EXPECT_EQ(machine.row(6 + c.subDowns, 21, 3), "[X]");
  }
}

TEST_F(ReportMenu, SubMenuScreensAndReturn) {
  // Cash-flow menu, Up from row 6 to row 9 (Return), then the main screen's first entry.
  m.session.state.chain_argument() = 7;
  // After the return the selection is back on row 5, not on row 8 from where the sub-menu was
  // opened; that is why the last Enter starts LRCOMKYV.
  m.type(downs(3) + "{ENTER}{UP}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRMENU40"), "LRCOMKYV");
  EXPECT_EQ(m.row(5), kChosen + " COMPUTE TENANT REVENUES");  // the main screen drawn again

  struct SubMenu {
    int mainDowns;
    std::array<const char*, 4> entries;
  };
  const SubMenu menus[] = {
      {3,
       {" Annual Cash Flow Report", " Monthly Cash Flow Report (MCF/FLOWDEX Compute)",
        " Static Pro Forma (MCF/FLOWDEX Compute)", " Return to Report Menu"}},
      {4,
       {" Annual Tenant Revenue Report (All Revenues)", " Annual Tenant Revenue Report (Selected Revenues)",
        " Monthly Selected Revenue Report (Monthly Compute)", " Return to Report Menu"}},
  };
  for (const SubMenu& menu : menus) {
    test::TestMachine machine;
    machine.type(downs(menu.mainDowns) + "{ENTER}");
    EXPECT_THROW(machine.runProgram("LRMENU40"), KeyScriptExhausted);  // waiting in the sub-menu
    EXPECT_EQ(machine.row(2), std::string(34, ' ') + "REPORT MENU");
    // No box is marked while the sub-menu waits. The position shows only in the cursor, which
    // stands on the blank between the brackets of row 6.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(machine.row(6 + i), kPrefix + menu.entries[static_cast<std::size_t>(i)]);
    // Rows 5 and 10 hold entries on the main screen, so finding them empty shows that its list was
    // cleared before the four entries were drawn.
    EXPECT_EQ(machine.row(5), "");
    EXPECT_EQ(machine.row(10), "");
    EXPECT_EQ(machine.screen.cursorRow(), 6);
    EXPECT_EQ(machine.screen.cursorColumn(), 22);
  }
}

TEST_F(ReportMenu, PageSizeDialogue) {
  struct Case {
    const char* keys;
    int columns;
    int lines;
    std::string row;
  };
  // An empty answer keeps the old value, and 0 or 00 is asked again. Each field takes two digits:
  // of 123 only 12 counts, and in the last case the 5 is erased before 60 is typed.
  const Case cases[] = {
      {"{ENTER}{ENTER}", 10, 66, " CHANGE COLUMNS/LINES FROM 10 BY 66"},
      {"0{ENTER}00{ENTER}7{ENTER}{ENTER}", 7, 66, " CHANGE COLUMNS/LINES FROM  7 BY 66"},
      {"{ENTER}0{ENTER}88{ENTER}", 10, 88, " CHANGE COLUMNS/LINES FROM 10 BY 88"},
      {"123{ENTER}5{BS}60{ENTER}", 12, 60, " CHANGE COLUMNS/LINES FROM 12 BY 60"},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    // The closing Up and Enter reach the exit only if the dialogue puts the selection back on row
    // 5. From row 19 they would take row 18 and start LRRPTTO1.
    machine.type(downs(14) + "{ENTER}" + c.keys + "{UP}{ENTER}");
    EXPECT_EQ(machine.runProgram("LRMENU40"), "LRMENU10") << c.keys;
    EXPECT_EQ(machine.session.state.columns_per_page, c.columns) << c.keys;
    EXPECT_EQ(machine.session.state.lines_per_page, c.lines) << c.keys;
    EXPECT_EQ(machine.row(19), kPrefix + c.row) << c.keys;
    EXPECT_EQ(machine.keyboard.remaining(), 0U) << c.keys;
  }
  // While the lines are asked: the instruction and the columns entered.
  test::TestMachine machine;
  machine.type(downs(14) + "{ENTER}7{ENTER}");
  EXPECT_THROW(machine.runProgram("LRMENU40"), KeyScriptExhausted);
  EXPECT_EQ(machine.row(25), "              Enter new values for columns/lines, or \x11\xC4\xD9 to bypass");
  // During entry the digits stand at the left of a field filled with underscores; the finished row
  // shows the same 7 right-aligned.
  EXPECT_EQ(machine.row(19), kChosen + " CHANGE COLUMNS/LINES FROM 7_ BY __");
  EXPECT_EQ(machine.drives.list('C', "*.*").size(), 0U);  // no configuration file written
}

TEST_F(ReportMenu, PrinterSequenceDialogue) {
  struct Case {
    const char* keys;
    int choice;
    std::string row;
  };
  // The first number entered becomes the units digit, the second the tens and the third the
  // hundreds: 3, 2, 1 is stored as 3 + 20 + 100 = 123. Numbers outside 1 to 5 are asked again and
  // repeats are accepted. An empty answer ends the dialogue, and so does the third number, which
  // needs no further Enter.
  const Case cases[] = {
      {"{ENTER}", 0, " SELECT PRINTER CONTROL SEQUENCE(S)"},
      {"6{ENTER}0{ENTER}{ENTER}", 0, " SELECT PRINTER CONTROL SEQUENCE(S)"},
      {"1{ENTER}1{ENTER}{ENTER}", 11, " SELECT PRINTER CONTROL SEQUENCE(S): 1 1"},
      {"3{ENTER}2{ENTER}1{ENTER}", 123, " SELECT PRINTER CONTROL SEQUENCE(S): 3 2 1"},
      {"5{ENTER}9{ENTER}2{ENTER}{ENTER}", 25, " SELECT PRINTER CONTROL SEQUENCE(S): 5 2"},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    // Starts from a choice of 4, so that the first case proves that an empty answer clears the old
    // choice instead of keeping it.
    machine.session.state.printer_sequence_choice() = 4;
    machine.type(downs(15) + "{ENTER}" + c.keys + "{UP}{ENTER}");
    EXPECT_EQ(machine.runProgram("LRMENU40"), "LRMENU10") << c.keys;
    EXPECT_EQ(machine.session.state.printer_sequence_choice(), c.choice) << c.keys;
    // The code is expected in the first two cases too, where no number was chosen.
    EXPECT_EQ(machine.session.state.continuation_code(), mode::CONFORM_THEN_REPORT_MENU) << c.keys;
    EXPECT_EQ(machine.row(20), kPrefix + c.row) << c.keys;
    EXPECT_EQ(machine.keyboard.remaining(), 0U) << c.keys;
  }
  // While the second number is asked: the colon and six blanks, the field two on.
  test::TestMachine machine;
  machine.session.state.printer_sequence_choice() = 4;
  machine.type(downs(15) + "{ENTER}1{ENTER}");
  EXPECT_THROW(machine.runProgram("LRMENU40"), KeyScriptExhausted);
  EXPECT_EQ(machine.row(25), "      Select up to three Printer Control Sequence Numbers from 1-5 in order");
  EXPECT_EQ(machine.row(20), kChosen + " SELECT PRINTER CONTROL SEQUENCE(S):   _");
  // The colon is in column 61, the first field in column 63 and the second in column 65. The 1
  // already accepted is not on the row at this point.
  EXPECT_EQ(machine.screen.cursorColumn(), 65);
}

// Sets values as a report might leave them and checks that the menu zeroes them before it hands
// over. The startup marker is the exception and has to survive the run.
TEST_F(ReportMenu, ReturningFromAReportClearsWhatItLeft) {
  SharedState& state = m.session.state;
  state.chain_argument() = 3;
  state.caller_code() = mode::LEASE_PV_FILE;
  state.pending_mode() = mode::MONTHLY_COMPUTE;
  state.startup_marker() = mode::STARTUP_COMPLETE;
  m.type(downs(11) + "{ENTER}");
  EXPECT_EQ(m.runProgram("LRMENU40"), "LRRPTRR1");
  EXPECT_EQ(state.chain_argument(), 0);
  EXPECT_EQ(state.caller_code(), 0);
  EXPECT_EQ(state.pending_mode(), 0);
  EXPECT_EQ(state.startup_marker(), mode::STARTUP_COMPLETE);
}

}  // namespace
}  // namespace lr
