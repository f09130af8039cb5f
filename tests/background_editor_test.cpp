/*
 * Drives the background editor, LRKYVN16, with scripted keys and checks what it leaves on the
 * screen, in the shared mode words, in the store and in the project file. An EditorMachine starts
 * as a new or an existing project, and its keys are typed before the run. run() returns the name
 * of the next program, while runUntilWaiting() ends when the script is used up and leaves the
 * screen to be examined. F10 makes the editor name itself as the next program, so a second run on
 * the same machine shows what the restart kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "background/background_file.h"
#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kBoxPrompt;
using test::kShade;
using test::repeat;

// The bracket opens in column 20, so the cursor waits in column 21, between the brackets.
const std::string kMenuIndent = "                   [ ] - ";
constexpr char kFile[] = "C:AB12.LRS";

// The keys that move the main menu cursor from row 6 to a row.
std::string toMenuRow(int row) {
  // The lower rows are reached backwards, because Up from row 6 wraps to 21: row 21 takes 22 - 21
  // = 1 key and row 18 takes 4. Rows 7 to 14 take one Down for each row. Rows 15 to 17 are not
  // menu rows and must not be asked for.
  if (row >= 18) return repeat("{UP}", 22 - row);
  return repeat("{DOWN}", row - 6);
}

// Keys of the prologue on a new project: the title, the month entries, the
// year basis answer (when the month asks), the year entries and the term
// entries, each entry ended by Enter; then Exit on the update menu.
std::string prologueKeys(std::string_view title, const std::vector<std::string>& months, std::string_view basis,
                         const std::vector<std::string>& years, const std::vector<std::string>& terms) {
  // The lists may hold entries that the program refuses, since each one is typed with its own
  // Enter and the field asks again. The basis must be empty when the accepted month is January;
  // otherwise its keys would land in the year field.
  std::string keys = std::string(title) + "{ENTER}";
  for (const std::string& month : months) keys += month + "{ENTER}";
  keys += basis;
  for (const std::string& year : years) keys += year + "{ENTER}";
  for (const std::string& term : terms) keys += term + "{ENTER}";
  return keys + "{UP}{ENTER}";  // Up from row 16 wraps to Exit on row 20
}

// Leaves the main menu by "Return To Main Menu" (Up from row 6 wraps to 21).
constexpr char kLeaveFromRow6[] = "{UP}{ENTER}";

// An existing project gets a March start, fiscal years and both units set to 1, so that the
// prologue shows real values and the tenant exit takes its usual way. A new project gets none of
// these. No saved menu row is set here, and the cursor then starts on row 6.
struct EditorMachine : test::TestMachine {
  explicit EditorMachine(bool newProject = false) {
    SharedState& state = session.state;
    state.project_designator = "AB12";
    state.startup_marker() = mode::STARTUP_COMPLETE;
    if (newProject) {
      state.new_project_flag() = mode::NEW_PROJECT;
    } else {
      state.new_project_flag() = mode::EXISTING_PROJECT;
      state.start_month() = 3;
      state.start_year() = 95;
      state.analysis_years() = 12;
      state.fiscal_year_flag() = 1;
      state.min_rent_unit() = 1;
      state.sales_volume_unit() = 1;
      session.store.put(store_map::kProjectTitle, "OLD TITLE");
    }
  }
  std::string run() { return runProgram("LRKYVN16"); }
  // Runs until the key script is used up; the program is then waiting on the screen it shows.
  void runUntilWaiting() { EXPECT_THROW(run(), KeyScriptExhausted); }
  // The store returns the full 36 characters of the title, so comparisons need padded(), and an
  // unwritten title compares as 36 zero characters.
  std::string title() const { return session.store.get(store_map::kProjectTitle); }
};

// resize also cuts, so a text longer than the width loses its end.
std::string padded(std::string text, std::size_t width = 36) {
  text.resize(width, ' ');
  return text;
}

// ---------------------------------------------------------------- main menu

TEST(BackgroundEditorMenu, RowsWithTheirCounts) {
  EditorMachine m;
  SharedState& state = m.session.state;
  // The counts cover zero, one digit, two digits and a full list. Zero is written as "none
  // entered" instead of a figure.
  state.area_measure_count() = 0;
  state.growth_rate_count() = 5;
  state.market_rate_count() = 12;
  state.misc_income_count() = 1;
  state.expense_count() = 50;
  state.capital_expenditure_count() = 0;
  m.type(kLeaveFromRow6);
  EXPECT_EQ(m.run(), "LRCONVA5");

  EXPECT_EQ(m.row(1, 1, 15), " LEASORIA +gold");
  EXPECT_EQ(m.row(1, 67), "Project: AB12");
  EXPECT_EQ(m.row(4), std::string(17, ' ') + "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
  EXPECT_EQ(m.row(6), kMenuIndent + " Building Prologue");
  EXPECT_EQ(m.row(7), kMenuIndent + " 10 Area Measures (none entered)");
  EXPECT_EQ(m.row(8), kMenuIndent + " 32 Growth Rate Profiles (5 entered)");
  EXPECT_EQ(m.row(9), kMenuIndent + " 32 Market Rates (12 entered)");
  EXPECT_EQ(m.row(10), kMenuIndent + " 10 Miscellaneous Incomes (1 entered)");
  EXPECT_EQ(m.row(11), kMenuIndent + " 50 Expenses (50 entered)");
  EXPECT_EQ(m.row(12), kMenuIndent + " Standard Factors (Vacancy/Mgt Fee/Comm/Alt)");
  EXPECT_EQ(m.row(13), kMenuIndent + " 5 Capital Expenditures (none entered)");
  EXPECT_EQ(m.row(14), kMenuIndent + " Mnemonic Reference Table");
  EXPECT_EQ(m.row(15), "");
  EXPECT_EQ(m.row(16), std::string(19, ' ') + "EXITS TO OTHER FUNCTIONS");
  EXPECT_EQ(m.row(17), std::string(19, ' ') + std::string(24, '-'));
  EXPECT_EQ(m.row(18), kMenuIndent + " Tenant Maintenance");
  EXPECT_EQ(m.row(19), kMenuIndent + " Global Recoveries");
  EXPECT_EQ(m.row(20), kMenuIndent + " Loans and Participations");
  // The choice is marked.
  EXPECT_EQ(m.row(21), "                   [X] -  Return To Main Menu");
  EXPECT_EQ(m.row(22), "");
  EXPECT_EQ(m.row(23), std::string(20, ' ') + " For HELP, press the [F8] Key");
  EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
}

TEST(BackgroundEditorMenu, CountsAndPrologueValuesOutOfRangeAreShownAsTheyAre) {
  // A damaged file: counts beyond their lists and prologue values outside
  // their ranges. The templates write a figure that does not fit with "%".
  EditorMachine m;
  SharedState& state = m.session.state;
  state.expense_count() = 123;
  state.area_measure_count() = -5;
  state.start_month() = 0;
  state.start_year() = 1234;
  state.analysis_years() = -1;
  // Enter opens the prologue with the damaged values, Up and Enter leave it by its Exit row, and
  // the last keys leave the menu. The run has to get through all of this without being stopped by
  // the values.
  m.type("{ENTER}{UP}{ENTER}" + std::string(kLeaveFromRow6));
  EXPECT_EQ(m.run(), "LRCONVA5");
  EXPECT_EQ(m.row(7), kMenuIndent + " 10 Area Measures (%-5 entered)");
  EXPECT_EQ(m.row(11), kMenuIndent + " 50 Expenses (%123 entered)");

  // These values are out of range but fit their fields: 200 has the three characters of the year,
  // and -1 the two of the term. They are therefore shown without the "%".
  EditorMachine prologue;
  prologue.session.state.start_month() = 0;
  prologue.session.state.start_year() = 200;
  prologue.session.state.analysis_years() = -1;
  prologue.type("{ENTER}");
  prologue.runUntilWaiting();
  EXPECT_EQ(prologue.row(9), "Start Month:     0 (1-12)");
  EXPECT_EQ(prologue.row(10), "Start Year:    200 (80-199)(Fiscal Year Analysis)");
  EXPECT_EQ(prologue.row(11), "Term:           -1 (1-31)");
}

// The caller code is the menu row saved by an earlier run, from which the cursor starts.
struct CursorCase {
  int caller_code;
  std::string keys;
  int row;  // where the cursor waits
};

// The menu has thirteen rows, 6 to 14 and 18 to 21. From row 6, eight Downs reach 14, the ninth
// jumps to 18, the twelfth reaches 21 and the thirteenth wraps to 6. A saved code that is no item
// row, such as 5, 15 or 19, falls back to row 6.
TEST(BackgroundEditorMenu, CursorStartsOnTheSavedRowAndStepsOverTheGap) {
  const std::vector<CursorCase> cases{
      {0, "", 6},
      {6, "", 6},
      {11, "", 11},
      {14, "", 14},
      {5, "", 6},
      {15, "", 6},
      {19, "", 6},
      {8, "{DOWN}", 9},
      {14, "{DOWN}", 18},                      // over the gap
      {0, repeat("{DOWN}", 9), 18},
      {0, "{UP}", 21},                         // wraps from 6
      {0, "{UP}{DOWN}", 6},                    // and from 21
      {0, "{UP}{UP}{UP}{UP}", 18},
      {0, repeat("{UP}", 5), 14},              // Up from 18 goes to 14
      {11, "{LEFT}{RIGHT}{ESC}{F1}X1", 11},    // keys without a meaning on the menu
      {0, repeat("{DOWN}", 13), 6},            // once round
  };
  for (const CursorCase& c : cases) {
    EditorMachine m;
    m.session.state.caller_code() = static_cast<std::int16_t>(c.caller_code);
    m.type(c.keys);
    m.runUntilWaiting();
    EXPECT_EQ(m.screen.cursorRow(), c.row) << c.caller_code << " " << c.keys;
    EXPECT_EQ(m.screen.cursorColumn(), 21) << c.keys;
    EXPECT_EQ(m.screen.activePage(), 0);
  }
}

// Rows 7 to 13 open a screen within the editor. Row 6 has its own prologue tests, and row 14
// leaves for another program and is covered by the exits.
TEST(BackgroundEditorMenu, EveryItemRowOpensItsScreenAndF10KeepsTheRow) {
  struct ItemCase {
    int row;
    std::string title;  // row 2 from column 26
  };
  const std::vector<ItemCase> cases{
      {7, "         AREA MEASURES"},          {8, "         GROWTH RATES"},
      {9, "         MARKET RATES"},           {10, "     MISCELLANEOUS INCOMES"},
      {11, "           EXPENSES"},            {12, "     OTHER STANDARD FACTORS"},
      {13, "     CAPITAL IMPROVEMENTS"},
  };
  for (const ItemCase& c : cases) {
    EditorMachine m;
    m.type(toMenuRow(c.row) + "{ENTER}");
    m.runUntilWaiting();
    EXPECT_EQ(m.row(2, 26), c.title) << c.row;
    EXPECT_EQ(m.dump().find("not available yet"), std::string::npos);

    // F10 there brings the menu back with the cursor on the chosen row.
    EditorMachine again;
    // A second machine is needed because the first run was broken off in the item screen when its
    // keys ran out.
    again.type(toMenuRow(c.row) + "{ENTER}{F10}");
    EXPECT_EQ(again.run(), "LRKYVN16") << c.row;
    EXPECT_EQ(again.session.state.caller_code(), c.row);
    // No keys are left after F10, so this second run stops as soon as the menu waits, with the
    // cursor on the row it took from the caller code.
    again.runUntilWaiting();
    EXPECT_EQ(again.screen.cursorRow(), c.row);
    EXPECT_EQ(again.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
  }
}

// ---------------------------------------------------------------- exits

struct ExitCase {
  // One way out of the main menu, with the units that can change its target and the mode words
  // expected afterwards.
  int row;
  std::int16_t min_rent_unit;
  std::int16_t sales_volume_unit;
  std::string program;
  // Mode words afterwards; they start as continuation 2, chain_argument 5,
  // return_code 3, caller_code 11.
  std::int16_t continuation_code;
  std::int16_t chain_argument;
  std::int16_t return_code;
  std::int16_t caller_code;
  bool file_written;
};

// Row 18 depends on the two units: if either is 0 the next program is LRKYV09, and only when both
// are set is it LRKYVT18. Of the exits listed, row 18 alone writes the background file. A mode
// word that keeps its starting value, such as chain argument 5, shows that the exit left it alone.
TEST(BackgroundEditorExits, NextProgramAndModeWords) {
  const std::vector<ExitCase> cases{
      {14, 1, 1, "LRRPTMT1", 2, 5, 3, 8, false},
      {18, 0, 0, "LRKYV09", 1, 0, 0, 0, true},
      {18, 0, 2, "LRKYV09", 1, 0, 0, 0, true},
      {18, 3, 0, "LRKYV09", 1, 0, 0, 0, true},
      {18, 2, 3, "LRKYVT18", 1, 0, 0, 0, true},
      {19, 1, 1, "LRKYVT11", 2, 5, 3, 19, false},
      {20, 1, 1, "LRDDBT12", 2, 0, 3, 0, false},
      {21, 1, 1, "LRCONVA5", 1, 5, 3, 0, false},
  };
  for (const ExitCase& c : cases) {
    EditorMachine m;
    SharedState& state = m.session.state;
    state.continuation_code() = 2;
    state.chain_argument() = 5;
    state.return_code() = 3;
    // From row 11 three Downs reach row 14 and the fourth crosses the gap to 18, hence the 4 + row
    // - 18 in the script for the lower rows.
    state.caller_code() = 11;
    state.min_rent_unit() = c.min_rent_unit;
    state.sales_volume_unit() = c.sales_volume_unit;
    // The cursor starts on row 11.
    m.type((c.row >= 18 ? repeat("{DOWN}", 4 + c.row - 18) : repeat("{DOWN}", c.row - 11)) + "{ENTER}");
    EXPECT_EQ(m.run(), c.program) << c.row;
    EXPECT_EQ(state.continuation_code(), c.continuation_code) << c.row;
    EXPECT_EQ(state.chain_argument(), c.chain_argument) << c.row;
    EXPECT_EQ(state.return_code(), c.return_code) << c.row;
    EXPECT_EQ(state.caller_code(), c.caller_code) << c.row;
    // The machine starts without this file, so finding it afterwards proves that the exit wrote
    // it.
    EXPECT_EQ(m.drives.fileLength(kFile).has_value(), c.file_written) << c.row;
    EXPECT_EQ(state.new_project_flag(), mode::EXISTING_PROJECT);
  }
}

TEST(BackgroundEditorExits, TenantMaintenanceWritesTheWholeBackgroundFile) {
  EditorMachine m;
  SharedState& state = m.session.state;
  // Values of different kinds go to different parts of the file, so a block that is left out or
  // misplaced shows up in the checks below.
  state.tenant_count() = 7;
  state.tenant_order[1] = 4;
  state.reference_tenant_count() = 2;
  m.session.store.put(store_map::kSortBySuite[0], 321);
  m.session.store.put(store_map::kYieldParameters[0], 2.5f);
  m.type("{UP}{UP}{UP}{UP}{ENTER}");
  EXPECT_EQ(m.run(), "LRKYVT18");

  const Bytes file = m.drives.readFile(kFile);
  // The header is a row of 16-bit words with the low byte first, so word n starts at byte 2n. The
  // start year is word 15 and sits at byte 30, the month is word 16 at byte 32, and the term is
  // word 17 at byte 34.
  ASSERT_EQ(file.size(), 53600u);
  // project_header first, copied into the store as well.
  EXPECT_EQ(file[2], 7);        // tenant_count
  EXPECT_EQ(file[30], 95);      // start_year
  EXPECT_EQ(file[32], 3);       // start_month
  EXPECT_EQ(file[34], 12);      // analysis_years
  EXPECT_EQ(m.session.store.get(store_map::kProjectHeader[1]), 7);
  EXPECT_EQ(file[40], 4);       // tenant_order 1
  EXPECT_EQ(file[840], 2);      // reference_tenant_count
  // The title at store -18004, file byte 896.
  EXPECT_EQ(std::string(file.begin() + 896, file.begin() + 896 + 36), padded("OLD TITLE"));
  // Sort lists from 51200 on: by_suite at store -20500.
  EXPECT_EQ(file[51200 + 800], 321 & 0xFF);
  // 321 is 1 x 256 + 65, so the low byte 65 comes first and this byte holds 1.
  EXPECT_EQ(file[51200 + 801], 321 >> 8);
  // In this part of the file a byte lies 18900 beyond its store address: the title at -18004 is at
  // 896, and store address 31212 is at 50112.
  EXPECT_EQ(Bytes(file.begin() + 31212 + 18900, file.begin() + 31212 + 18900 + 4),
            Bytes(m.session.store.bytes(31212, 4).begin(), m.session.store.bytes(31212, 4).end()));
}

// The tenant exit must write the file before it hands over. If the write fails, the editor names
// the error and returns to its menu, so neither the old file nor the data in memory is lost.
TEST(BackgroundEditorExits, AFailedWriteIsShownAndTheUserStaysWithTheDataKept) {
  struct FailureCase {
    int error;
    std::string words;
  };
  const std::vector<FailureCase> cases{{dos::kDiskFull, "disk full"},
                                       {dos::kWriteProtected, "disk write protected"},
                                       {dos::kDiskNotReady, "disk not ready"}};
  for (const FailureCase& c : cases) {
    EditorMachine m;
    SharedState& state = m.session.state;
    // The old file has the full length and a single byte value, so even a partial overwrite would
    // show in the comparison at the end.
    const Bytes old(53600, 0x5A);
    m.drives.replaceFile(kFile, old);
    m.drives.failWrites('C', c.error);
    state.continuation_code() = 0;
    state.caller_code() = 0;
    state.chain_argument() = 5;
    // An expense name marks the data in memory, which must survive the failed write.
    m.session.store.put(store_map::kExpenseNames.name(1), "RTAX");
    m.type("{UP}{UP}{UP}{UP}{ENTER}");
    m.runUntilWaiting();
    EXPECT_EQ(m.row(24), "ERROR " + std::to_string(c.error) + " (" + c.words +
                             ") WHILE WRITING C:AB12.LRS. Press any key...");
    EXPECT_GE(m.screen.bellCount(), 1);

    // A key brings the menu back with the cursor on "Tenant Maintenance".
    EditorMachine again;
    again.drives.replaceFile(kFile, old);
    again.drives.failWrites('C', c.error);
    again.session.state.chain_argument() = 5;
    again.session.store.put(store_map::kExpenseNames.name(1), "RTAX");
    // The blank after Enter is the key that dismisses the message. The cursor is then on row 18,
    // so three Downs reach row 21 and Enter leaves by the main menu, an exit that writes no file.
    again.type("{UP}{UP}{UP}{UP}{ENTER} {DOWN}{DOWN}{DOWN}{ENTER}");
    EXPECT_EQ(again.run(), "LRCONVA5") << c.error;
    EXPECT_EQ(again.row(24), "");
    EXPECT_EQ(again.drives.readFile(kFile), old);
    EXPECT_EQ(again.session.store.get(store_map::kExpenseNames.name(1)), "RTAX");
    // The tenant exit set none of its mode words.
    EXPECT_EQ(again.session.state.chain_argument(), 5);
  }
}

// ---------------------------------------------------------------- building prologue

TEST(BackgroundEditorPrologue, NewProjectOpensInTheEmptyPrologue) {
  // A new project skips the main menu, because the other items depend on the month, year and term.
  // Shaded cells mark the empty fields, and row 16 stays blank because the update menu appears
  // after the last entry.
  EditorMachine m(true);
  m.runUntilWaiting();
  EXPECT_EQ(m.row(1, 67), "Project: AB12");
  EXPECT_EQ(m.row(4), std::string(30, ' ') + "BUILDING PROLOGUE");
  EXPECT_EQ(m.row(8), "Project Title: " + repeat(kShade, 36));
  EXPECT_EQ(m.row(9), "Start Month:    " + repeat(kShade, 2) + " (1-12)");
  EXPECT_EQ(m.row(10), "Start Year:    " + repeat(kShade, 3) + " (80-199)");
  EXPECT_EQ(m.row(11), "Term:           " + repeat(kShade, 2) + " (1-31)");
  EXPECT_EQ(m.row(23), std::string(20, ' ') + " For HELP, press the [F8] Key");
  EXPECT_EQ(m.row(16), "");
  // The label "Project Title: " has 15 characters, so the field starts in column 16.
  EXPECT_EQ(m.screen.cursorRow(), 8);
  EXPECT_EQ(m.screen.cursorColumn(), 16);
}

TEST(BackgroundEditorPrologue, EnteredValuesAreStoredAndTheProjectIsNoLongerNew) {
  EditorMachine m(true);
  // July makes the program ask for the year basis. The cursor starts on Calendar, so Up and Enter
  // choose Fiscal and set the flag to 1.
  m.type(prologueKeys("MAIN STREET MALL", {"7"}, "{UP}{ENTER}", {"88"}, {"10"}) + kLeaveFromRow6);
  EXPECT_EQ(m.run(), "LRCONVA5");
  const SharedState& state = m.session.state;
  EXPECT_EQ(m.title(), padded("MAIN STREET MALL"));
  EXPECT_EQ(state.project_header[16], 7);   // start_month
  EXPECT_EQ(state.project_header[10], 1);   // fiscal_year_flag
  EXPECT_EQ(state.project_header[15], 88);  // start_year
  EXPECT_EQ(state.project_header[17], 10);  // analysis_years
  // The flag turns to existing when the prologue is completed; the restart cases show that it
  // stays new if F10 comes earlier.
  EXPECT_EQ(state.chain_context[2], mode::EXISTING_PROJECT);
}

// Each list ends with the accepted entry, and those before it must be refused. The numbers are the
// values expected in the project header.
struct RefusalCase {
  std::vector<std::string> months;
  std::vector<std::string> years;
  std::vector<std::string> terms;
  int month;
  int year;
  int term;
};

// The limits are tried on both sides: 0 and 13 for the month, 79 and 200 for the year, 0 and 32
// for the term. A letter is dropped while typing, so "1A2" arrives as 12, and a leading zero does
// no harm, so "080" is 80.
TEST(BackgroundEditorPrologue, ValuesOutOfRangeAreAskedAgain) {
  const std::vector<RefusalCase> cases{
      {{"13", "0", "00", "12"}, {"88"}, {"5"}, 12, 88, 5},
      {{"99", "1"}, {"79", "200", "999", "0", "80"}, {"1"}, 1, 80, 1},
      {{"2"}, {"199"}, {"0", "32", "99", "00", "31"}, 2, 199, 31},
      {{"06"}, {"080"}, {"09"}, 6, 80, 9},
      {{"1A2"}, {"1X20"}, {"3"}, 12, 120, 3},  // letters are no digits
  };
  for (const RefusalCase& c : cases) {
    EditorMachine m(true);
    const std::string basis = c.month == 1 ? "" : "{ENTER}";  // Calendar, where the cursor starts
    m.type(prologueKeys("T", c.months, basis, c.years, c.terms) + kLeaveFromRow6);
    EXPECT_EQ(m.run(), "LRCONVA5") << c.months.front();
    const SharedState& state = m.session.state;
    EXPECT_EQ(state.project_header[16], c.month);
    EXPECT_EQ(state.project_header[15], c.year);
    EXPECT_EQ(state.project_header[17], c.term);
    EXPECT_EQ(state.project_header[10], 0);
  }
}

TEST(BackgroundEditorPrologue, RefusedEntryRedrawsTheEmptyField) {
  EditorMachine m(true);
  // The refused 13 must vanish and leave the shaded field, with the cursor back at its first
  // column.
  m.type("T{ENTER}13{ENTER}");
  m.runUntilWaiting();
  EXPECT_EQ(m.row(9), "Start Month:    " + repeat(kShade, 2) + " (1-12)");
  EXPECT_EQ(m.screen.cursorRow(), 9);
  EXPECT_EQ(m.screen.cursorColumn(), 17);
}

// On first entry there is no earlier value that an empty answer could keep, so both Enters leave
// the cursor in the title field. The update menu treats an empty entry differently and keeps the
// stored value.
TEST(BackgroundEditorPrologue, AnEmptyFirstEntryIsNotTaken) {
  EditorMachine m(true);
  m.session.state.entry_mode() = mode::UPDATE_ENTRY;  // left by another program; the prologue keeps its own
  m.type("{ENTER}{ENTER}");
  m.runUntilWaiting();
  EXPECT_EQ(m.screen.cursorRow(), 8);
  EXPECT_EQ(m.screen.cursorColumn(), 16);
}

TEST(BackgroundEditorPrologue, YearBasisIsAskedOnlyWhenTheMonthIsNotJanuary) {
  {
    EditorMachine m(true);
    m.type("T{ENTER}7{ENTER}");
    m.runUntilWaiting();
    // The question takes the place of the text to the right of the month and year fields, and its
    // cursor starts on Calendar.
    EXPECT_EQ(m.row(9, 28), "[ ] Fiscal Year Analysis");
    EXPECT_EQ(m.row(10, 28), "[ ] Calendar Year Analysis");
    EXPECT_EQ(m.screen.cursorRow(), 10);
    EXPECT_EQ(m.screen.cursorColumn(), 29);
  }
  {
    EditorMachine m(true);
    m.type("T{ENTER}7{ENTER}{UP}{ENTER}");
    m.runUntilWaiting();
    EXPECT_EQ(m.session.state.fiscal_year_flag(), 1);
    // After the answer the question is cleared from row 9, and row 10 names the chosen basis
    // beside the year.
    EXPECT_EQ(m.row(9, 28), "");
    EXPECT_EQ(m.row(10, 28), "(Fiscal Year Analysis)");
    EXPECT_EQ(m.screen.cursorRow(), 10);   // at the year field
    EXPECT_EQ(m.screen.cursorColumn(), 16);
  }
  {
    EditorMachine m(true);
    // The flag starts at 1, so the 0 below proves that choosing Calendar stores it and does not
    // merely leave it alone.
    m.session.state.fiscal_year_flag() = 1;
    m.type("T{ENTER}7{ENTER}{ENTER}");
    m.runUntilWaiting();
    EXPECT_EQ(m.session.state.fiscal_year_flag(), 0);
    EXPECT_EQ(m.row(10, 28), "(Calendar Year Analysis)");
  }
  {
    // January: no question, the next keys go to the year.
    EditorMachine m(true);
    // The flag starts at fiscal here too. A January start has to reset it without a question,
    // because a year that starts in January is the calendar year.
    m.session.state.fiscal_year_flag() = 1;
    m.type("T{ENTER}1{ENTER}91{ENTER}4{ENTER}");
    m.runUntilWaiting();
    const SharedState& state = m.session.state;
    EXPECT_EQ(state.project_header[10], 0);
    EXPECT_EQ(state.project_header[15], 91);
    EXPECT_EQ(state.project_header[17], 4);
    EXPECT_EQ(m.row(9, 28), "");
    EXPECT_EQ(m.row(10, 28), "(Calendar Year Analysis)");
    // The update menu waits.
    EXPECT_EQ(m.row(16), "Update [ ] Project Title");
    EXPECT_EQ(m.row(17), "       [ ] Start Month");
    EXPECT_EQ(m.row(18), "       [ ] Start Year");
    EXPECT_EQ(m.row(19), "       [ ] Term");
    EXPECT_EQ(m.row(20), "       [ ] Exit");
    EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
    EXPECT_EQ(m.screen.cursorRow(), 16);
    EXPECT_EQ(m.screen.cursorColumn(), 9);
  }
}

TEST(BackgroundEditorPrologue, TitleRefusesTheDoubleQuoteAndKeepsThirtySixCharacters) {
  EditorMachine m(true);
  // The quotes are dropped as they are typed and the letters around them close up.
  m.type(prologueKeys("A\"B\"C", {"1"}, "", {"90"}, {"3"}) + kLeaveFromRow6);
  EXPECT_EQ(m.run(), "LRCONVA5");
  EXPECT_EQ(m.title(), padded("ABC"));

  EditorMachine longer(true);
  // 26 letters, 10 digits and 3 more letters make 39 characters, so the last three find no room.
  // The stored title fills the field and needs no padding.
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XYZ";
  longer.type(prologueKeys(typed, {"1"}, "", {"90"}, {"3"}) + kLeaveFromRow6);
  EXPECT_EQ(longer.run(), "LRCONVA5");
  EXPECT_EQ(longer.title(), typed.substr(0, 36));
}

// One Enter is enough to reach the update menu: with the values already present, no field asks for
// input first.
TEST(BackgroundEditorPrologue, ExistingProjectShowsItsValuesAndGoesStraightToTheUpdateMenu) {
  EditorMachine m;
  m.type("{ENTER}");
  m.runUntilWaiting();
  EXPECT_EQ(m.row(4), std::string(30, ' ') + "BUILDING PROLOGUE");
  EXPECT_EQ(m.row(8), "Project Title: OLD TITLE");
  EXPECT_EQ(m.row(9), "Start Month:     3 (1-12)");
  EXPECT_EQ(m.row(10), "Start Year:     95 (80-199)(Fiscal Year Analysis)");
  EXPECT_EQ(m.row(11), "Term:           12 (1-31)");
  EXPECT_EQ(m.row(16), "Update [ ] Project Title");
  EXPECT_EQ(m.row(20), "       [ ] Exit");
  EXPECT_EQ(m.screen.cursorRow(), 16);
  EXPECT_EQ(m.screen.cursorColumn(), 9);
}

TEST(BackgroundEditorPrologue, UpdateMenuEntersOneFieldAndAnEmptyEntryKeepsItsValue) {
  EditorMachine m;
  // Opening the prologue does not change the saved row, so the cursor ends on row 9 again and not
  // on row 6.
  m.session.state.caller_code() = 9;
  // The cursor of the main menu is on row 9: Up x3 reaches the prologue.
  const std::string keys = "{UP}{UP}{UP}{ENTER}"
                           "{DOWN}{DOWN}{ENTER}{ENTER}"         // start year: kept
                           "{DOWN}{DOWN}{DOWN}{ENTER}33{ENTER}20{ENTER}"  // term: 33 refused, 20
                           "{ENTER}{ENTER}"                     // title: kept
                           "{DOWN}{ENTER}1{ENTER}"              // month 1: calendar years, no question
                           "{UP}{ENTER}";                       // exit
  // After each entry the update menu starts again on row 16. Two Downs therefore reach Start Year
  // on row 18, and the three that follow reach Term on row 19.
  m.type(keys);
  m.runUntilWaiting();
  const SharedState& state = m.session.state;
  EXPECT_EQ(state.project_header[15], 95);
  EXPECT_EQ(state.project_header[17], 20);
  EXPECT_EQ(state.project_header[16], 1);
  // The project began with fiscal years; the move to January alone switched it to calendar years.
  EXPECT_EQ(state.project_header[10], 0);
  EXPECT_EQ(m.title(), padded("OLD TITLE"));
  // Back on the main menu, on the row the user chose there last.
  EXPECT_EQ(m.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
  EXPECT_EQ(m.screen.cursorRow(), 9);
}

TEST(BackgroundEditorPrologue, UpdatedTitleAndMonthWithItsQuestion) {
  EditorMachine m;
  const std::string keys = "{ENTER}"
                           "{ENTER}NEW PLAZA{ENTER}"
                           "{DOWN}{ENTER}13{ENTER}{ENTER}"      // month: 13 refused, empty keeps 3
                           "{DOWN}{ENTER}10{ENTER}{ENTER}"      // month 10, Calendar
                           "{UP}{ENTER}" +
                           std::string(kLeaveFromRow6);
  m.type(keys);
  EXPECT_EQ(m.run(), "LRCONVA5");
  const SharedState& state = m.session.state;
  EXPECT_EQ(m.title(), padded("NEW PLAZA"));
  // The month becomes 10 only if the kept month 3 raised no question about the year basis.
  // Otherwise the Down and Enter meant for the update menu would have answered that question.
  EXPECT_EQ(state.project_header[16], 10);
  EXPECT_EQ(state.project_header[10], 0);
}

// ---------------------------------------------------------------- F8 and F10

// A row of a video page, trailing blanks removed.
std::string pageRow(const Screen& screen, int page, int row) {
  // Unlike m.row, this reads the page it is given, whichever one is active. A blank row gives an
  // empty string, and the test for empty comes first because back() must not be called on an empty
  // string.
  std::string text;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    text += static_cast<char>(screen.cellOn(page, row, column).ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The help pages are read back from video page 1 once the program stopped
// waiting on them (which shows page 0 again).
TEST(BackgroundEditorHelp, TwoPagesOnTheSecondVideoPage) {
  EditorMachine m;
  m.type("{F8}");
  m.runUntilWaiting();
  EXPECT_EQ(pageRow(m.screen, 1, 1).substr(0, 15), " LEASORIA +gold");
  // substr counts from 0, so 66 is column 67. It throws if the row is shorter than that, which
  // would also fail the test.
  EXPECT_EQ(pageRow(m.screen, 1, 1).substr(66), "Project: AB12");
  EXPECT_EQ(pageRow(m.screen, 1, 2), std::string(25, ' ') + "   NOI DATA INPUT HELP SCREEN");
  EXPECT_EQ(pageRow(m.screen, 1, 4), "         For detailed input of the data, you may enter, for as many years");
  EXPECT_EQ(pageRow(m.screen, 1, 7), "");
  EXPECT_EQ(pageRow(m.screen, 1, 10), "     [F2] - Zero Thereafter.  This key zeroes out the data for all");
  EXPECT_EQ(pageRow(m.screen, 1, 22), "            allowed (cont.)");
  EXPECT_EQ(pageRow(m.screen, 1, 23), "");
  EXPECT_EQ(pageRow(m.screen, 1, 25), "           Press Enter to continue...Press Esc to return from HELP");
  EXPECT_EQ(m.screen.cellOn(1, 4, 10).attr, 0x1F);  // white on blue
  // Page 0 kept the menu.
  EXPECT_EQ(m.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");

  EditorMachine second;
  // X, F1 and Up have no meaning on the help page and are swallowed; Enter then turns to the
  // second page.
  second.type("{F8}X{F1}{UP}{ENTER}");
  second.runUntilWaiting();
  EXPECT_EQ(pageRow(second.screen, 1, 2), std::string(25, ' ') + "   NOI DATA INPUT HELP SCREEN");
  EXPECT_EQ(pageRow(second.screen, 1, 4), "     [F5] - To enter a combination, select item to be combined, enter the");
  EXPECT_EQ(pageRow(second.screen, 1, 10), "            total.");
  EXPECT_EQ(pageRow(second.screen, 1, 13), "            and use any other function key to terminate.");
  EXPECT_EQ(pageRow(second.screen, 1, 14), "");
  EXPECT_EQ(pageRow(second.screen, 1, 25), "           Press Enter to continue...Press Esc to return from HELP");
  // The keys typed on the help pages did not reach the menu underneath.
  EXPECT_EQ(second.screen.cursorRow(), 6);
}

// Monitor type 1 keeps the text and changes the attribute from 0x1F to 0x07, light grey on black.
TEST(BackgroundEditorHelp, PageColoursOnlyOnAColourMonitor) {
  EditorMachine m;
  m.session.state.monitor_type = 1;
  m.type("{F8}");
  m.runUntilWaiting();
  EXPECT_EQ(pageRow(m.screen, 1, 4), "         For detailed input of the data, you may enter, for as many years");
  EXPECT_EQ(m.screen.cellOn(1, 4, 10).attr, 0x07);
}

TEST(BackgroundEditorHelp, EnterOrEscReturnsToTheScreenUnderneath) {
  // The three ways back are Esc on the first page, Enter on both pages, and Enter followed by Esc
  // on the second.
  for (const std::string help : {"{F8}{ESC}", "{F8}{ENTER}{ENTER}", "{F8}{ENTER}{ESC}"}) {
    EditorMachine m;
    m.session.state.caller_code() = 12;
    m.type(help);
    m.runUntilWaiting();
    EXPECT_EQ(m.screen.activePage(), 0) << help;
    // Active and visible page are separate settings: one takes the output and the other is
    // displayed. Both have to return to page 0, or the menu would be drawn out of sight.
    EXPECT_EQ(m.screen.visiblePage(), 0);
    EXPECT_EQ(m.screen.border(), 0);
    EXPECT_EQ(m.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
    EXPECT_EQ(m.screen.cursorRow(), 12);
    EXPECT_EQ(m.screen.cursorColumn(), 21);
  }
}

TEST(BackgroundEditorHelp, HelpDuringAFieldEntryKeepsWhatWasTyped) {
  EditorMachine m(true);
  // Help is called after "MA". The entry then goes on with "IN", so the title becomes MAIN only if
  // the half-typed field survives the help page.
  m.type("MA{F8}{ESC}IN{ENTER}1{ENTER}90{ENTER}5{ENTER}{UP}{ENTER}" + std::string(kLeaveFromRow6));
  EXPECT_EQ(m.run(), "LRCONVA5");
  EXPECT_EQ(m.title(), padded("MAIN"));
  // The help went to page 1; page 0 went on with the prologue.
  EXPECT_EQ(m.screen.cellOn(1, 4, 10).ch, 'F');
  // The help heading belongs on row 2 of page 1; an empty row 2 here shows that page 0 was not
  // overwritten.
  EXPECT_EQ(m.row(2), "");
}

// The help needs a second video page, so on a monochrome display F8 rings once, and page 1 and
// both page settings stay as they were.
TEST(BackgroundEditorHelp, MonochromeDisplayOnlyRingsTheBell) {
  EditorMachine m;
  m.screen.setMonochrome(true);
  m.type("{F8}");
  m.runUntilWaiting();
  EXPECT_EQ(m.screen.bellCount(), 1);
  EXPECT_EQ(m.screen.activePage(), 0);
  EXPECT_EQ(m.screen.visiblePage(), 0);
  EXPECT_EQ(m.screen.cellOn(1, 4, 10).ch, ' ');
}

// The saved row is the caller code expected after F10, which is also where the menu cursor must
// start next.
struct RestartCase {
  bool new_project;
  int caller_code;
  std::string keys;
  int saved_row;
};

// Only opening an item saves its row: five Downs to row 11 followed by F10 leave 6, but with Enter
// in between 11 is saved. The prologue is an exception and keeps the earlier row, so a start on 10
// stays 10. For a new project the saved row is kept although no menu is shown.
TEST(BackgroundEditorRestart, F10StartsTheProgramAgainOnTheSavedRow) {
  const std::vector<RestartCase> cases{
      {false, 0, "{F10}", 6},
      {false, 13, "{F10}", 13},
      {false, 0, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{F10}", 6},  // moving is no choice
      {false, 0, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER} {F10}", 11},
      {false, 10, "{UP}{UP}{UP}{UP}{ENTER}{F10}", 10},                 // on the update menu
      {false, 10, "{UP}{UP}{UP}{UP}{ENTER}{ENTER}NE{F10}", 10},       // in the title field
      {false, 8, "{F8}{F10}", 8},                                      // on a help page
      {false, 8, "{F8}{ENTER}{F10}", 8},
      {true, 0, "MAIN{F10}", 6},
      {true, 12, "MAIN{ENTER}7{F10}", 12},
      {true, 0, "MAIN{ENTER}7{ENTER}{F10}", 6},                        // on the year basis question
      {true, 0, "MAIN{ENTER}7{ENTER}{ENTER}88{ENTER}{F10}", 6},
  };
  for (const RestartCase& c : cases) {
    EditorMachine m(c.new_project);
    m.session.state.caller_code() = static_cast<std::int16_t>(c.caller_code);
    m.type(c.keys);
    EXPECT_EQ(m.run(), "LRKYVN16") << c.keys;
    EXPECT_EQ(m.session.state.caller_code(), c.saved_row) << c.keys;
    EXPECT_EQ(m.screen.activePage(), 0) << c.keys;
    EXPECT_EQ(m.screen.visiblePage(), 0) << c.keys;
    // Even after the title, month, basis and year have been entered, F10 leaves a new project new,
    // because the term was still to come.
    EXPECT_EQ(m.session.state.new_project_flag(), c.new_project ? mode::NEW_PROJECT : mode::EXISTING_PROJECT);
    // Nothing of the screen being entered was stored.
    EXPECT_EQ(m.title(), c.new_project ? std::string(36, '\0') : padded("OLD TITLE")) << c.keys;

    // The new start shows the main menu on the saved row, or the unfinished prologue again.
    m.runUntilWaiting();
    // A new project returns to the title field on row 8 whatever row was saved, since it does not
    // pass through the menu.
    if (c.new_project) {
      EXPECT_EQ(m.row(4), std::string(30, ' ') + "BUILDING PROLOGUE") << c.keys;
      EXPECT_EQ(m.screen.cursorRow(), 8);
    } else {
      EXPECT_EQ(m.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:") << c.keys;
      EXPECT_EQ(m.screen.cursorRow(), c.saved_row) << c.keys;
    }
  }
}

}  // namespace
}  // namespace lr
