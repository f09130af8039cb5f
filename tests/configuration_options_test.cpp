/*
 * Runs the configuration program LROPTION on a simulated machine with scripted keys, then checks
 * screen rows, cursor, bell count, shared state and the file LRCONF12.CON. A key script is built
 * from menuItem plus the keys for the screen behind it, and a run normally stops where the script
 * runs out, leaving the machine as it stood at that moment. Tests that seed the state or run the
 * program twice use the fixture's own machine, while optionsAfter and some table loops take a new
 * one so that cases can't affect each other. Leaving through item 9 or 10 instead returns the next
 * program's name. The ConfigurationFileValues tests need no machine and pass lines straight to
 * parseConfiguration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "shared/configuration.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kBlankSequence;
using test::kBoxPrompt;
using test::kShade;
using test::repeat;

// Keys that choose item 1..10 of the options menu; the cursor starts on
// item 10 (row 18) and Down from there wraps to item 1.
std::string menuItem(int item) {
  // Items 10 and 9 are nearer from the bottom of the menu, so they need no Down at all.
  if (item == 10) return "{ENTER}";
  if (item == 9) return "{UP}{ENTER}";
  // The first Down wraps to item 1, so the number of Downs equals the item: item 3 goes 10, 1, 2,
  // 3. Calls can be chained in one script because the cursor is back on item 10 whenever a screen
  // returns to the menu.
  return repeat("{DOWN}", item) + "{ENTER}";
}

// A configuration line other than the defaults, written by hand.
const std::string kSequenceOne = "027069" + std::string(54, ' ');
// Two drives, monitor type, columns, lines and ten options make fifteen values, followed by the
// sequences. They differ from the defaults (C:, C:, 2, 10, 66) so that a test can tell a value
// restored from this line from one that was merely reset. A sequence holds three digits per code,
// padded with spaces to 60 characters.
const std::string kFileLine = test::configurationLine("\"D:\",\"E:\",1,12,60,1,0,1,0,1,2,0,5,0,21", {kSequenceOne});

// Drops the program name that runProgram returns, so tests that must check where LROPTION goes
// next call runProgram themselves.
void runOptions(test::TestMachine& machine) { machine.runProgram("LROPTION"); }

// Plays the keys from the start of LROPTION on a fresh machine, prepared
// first, until the keys run out.
std::unique_ptr<test::TestMachine> optionsAfter(const std::string& keys, const test::MachineStep& prepare = {}) {
  // Since every call starts over, the keys must contain the whole path from the options menu.
  // Tests therefore keep a common prefix in a string and append further keys to look at the next
  // stage.
  return test::machineAfterKeys(keys, &runOptions, prepare);
}

// GoogleTest builds a new fixture for each test, so changes to the machine or its state last for
// one test only. Within a test they do carry over from one run of LROPTION to the next.
struct ConfigurationOptions : ::testing::Test {
  test::TestMachine m;

  SharedState& state() { return m.session.state; }

  // Runs LROPTION until the key script runs out and returns nothing, or
  // until it starts the next program and returns that name.
  std::string runUntilKeysEnd() {
    // The second argument is the result used when the script runs out. A test that compares
    // against it shows that the program was still waiting for a key and had not moved on.
    return test::untilKeysEnd([&] { return m.runProgram("LROPTION"); }, std::string());
  }

  // Puts the same line on the drive and into the state, as if the program had started from that
  // file. Both are needed: the screens work on the state, while item 9 reads the file back. The
  // values are used without a test, so kFileLine must stay a line that parseConfiguration accepts.
  void loadFileIntoState() {
    m.drives.replaceText("LRCONF12.CON", kFileLine);
    parseConfiguration(kFileLine).values->applyTo(state());
  }
};

TEST_F(ConfigurationOptions, MenuShowsItemsWithCurrentSettings) {
  state().data_drive = "D:";
  state().monitor_type = 1;
  state().columns_per_page = 8;
  EXPECT_EQ(runUntilKeysEnd(), "");
  EXPECT_EQ(m.row(1), " LEASORIA +gold");
  EXPECT_EQ(m.row(2, 31), "CONFIGURATION OPTIONS");
  EXPECT_EQ(m.row(9, 16), "[ ] - Computational Utilities");
  EXPECT_EQ(m.row(10, 16), "[ ] - Change System Drive from C:");
  EXPECT_EQ(m.row(11, 16), "[ ] - Change Data Drive from D:");
  EXPECT_EQ(m.row(12, 16), "[ ] - Change Monitor Type from BLACK & WHITE");
  // Columns and lines are padded to two places, so 8 appears with a space before it.
  EXPECT_EQ(m.row(13, 16), "[ ] - Change Columns,Lines from  8 BY 66");
  EXPECT_EQ(m.row(14, 16), "[ ] - Set Printer Control Escape Sequences");
  EXPECT_EQ(m.row(15, 16), "[ ] - Set other Report Options");
  EXPECT_EQ(m.row(16, 16), "[ ] - Set other System Options");
  EXPECT_EQ(m.row(17, 16), "[ ] - Return to Main Menu (without saving changes)");
  EXPECT_EQ(m.row(18, 16), "[ ] - Save changes and return to Main Menu");
  EXPECT_EQ(m.row(25, 5), kBoxPrompt);
  EXPECT_EQ(m.screen.cursorRow(), 18);
  // The boxes start in column 16, so column 17 is the place between the brackets.
  EXPECT_EQ(m.screen.cursorColumn(), 17);
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
}

TEST_F(ConfigurationOptions, CapsLockIsLeftAloneWhenBypassed) {
  // This setting also decides how typed letters reach the drive pickers: with it on, a small
  // letter stays small.
  state().bypass_keyboard_control() = 1;
  runUntilKeysEnd();
  EXPECT_EQ(m.keyboard.capsLockForced(), 0);
}

TEST_F(ConfigurationOptions, SystemDrivePickerListsDrivesFromC) {
  m.type(menuItem(2));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(10, 35), "System Drive:");
  // Rows 11 and 12 are where the data drive picker lists A: and B:. Here they stay empty, and C:
  // keeps the same row on both pickers.
  EXPECT_EQ(m.row(11), "");
  EXPECT_EQ(m.row(12), "");
  EXPECT_EQ(m.row(13, 37), "[X] - C:");
  EXPECT_EQ(m.row(14, 37), "[ ] - D:");
  EXPECT_EQ(m.row(16, 37), "[ ] - F:");
  EXPECT_EQ(m.row(17, 37), "[ ] - Other _: (Enter Capital Letter)");
  EXPECT_EQ(m.screen.cursorRow(), 13);
  EXPECT_EQ(m.screen.cursorColumn(), 38);
  // The mode records whether the current drive is one of the listed ones. A drive that has to be
  // shown on the Other line gives UPDATE_ENTRY instead.
  EXPECT_EQ(state().entry_mode(), mode::FIRST_ENTRY);
}

TEST_F(ConfigurationOptions, DataDrivePickerListsDrivesFromA) {
  state().data_drive = "B:";
  m.type(menuItem(3));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(10, 36), "Data Drive:");
  EXPECT_EQ(m.row(11, 37), "[ ] - A:");
  EXPECT_EQ(m.row(12, 37), "[X] - B:");
  EXPECT_EQ(m.row(15, 37), "[ ] - E:");
  EXPECT_EQ(m.screen.cursorRow(), 12);
}

TEST_F(ConfigurationOptions, SmallLetterShowsCapitalAndLettersBelowCAreRefusedOnTheSystemDrive) {
  const auto keepSmallLetters = [](test::TestMachine& t) { t.session.state.bypass_keyboard_control() = 1; };
  const std::string keys = menuItem(2) + "{UP}{ENTER}a{ENTER}B{ENTER}";
  // Up from C: on row 13 wraps to Other on row 17. With the bypass on, "a" arrives small and is
  // refused, which also turns the prompt to CAPITAL; B is a capital but lies below C. One bell for
  // each makes two.
  const auto refused = optionsAfter(keys, keepSmallLetters);
  EXPECT_EQ(refused->row(17, 37), "[X] - Other " + kShade + ": (Enter CAPITAL Letter)");
  EXPECT_EQ(refused->row(13, 38, 1), "X");  // the current drive's mark stays
  EXPECT_EQ(refused->screen.bellCount(), 2);
  EXPECT_EQ(refused->session.state.system_drive, "C:");
  const auto taken = optionsAfter(keys + "G{ENTER}", keepSmallLetters);
  EXPECT_EQ(taken->session.state.system_drive, "G:");
  EXPECT_EQ(taken->row(10, 16), "[ ] - Change System Drive from G:");
  // Still two: accepting G adds no bell to those of the refused letters.
  EXPECT_EQ(taken->screen.bellCount(), 2);
}

// With Caps Lock forced (no bypass) a typed "a" arrives as "A": below C the
// system drive refuses it with the bell alone, the data drive takes it.
TEST_F(ConfigurationOptions, WithCapsLockForcedASmallLetterArrivesCapital) {
  const auto system = optionsAfter(menuItem(2) + "{UP}{ENTER}a{ENTER}");
  EXPECT_EQ(system->row(17, 37), "[X] - Other " + kShade + ": (Enter Capital Letter)");
  EXPECT_EQ(system->screen.bellCount(), 1);
  EXPECT_EQ(system->session.state.system_drive, "C:");
  // From C: on row 13 the four Downs pass D:, E: and F: and stop on Other on row 17. A: is on the
  // data drive's list, yet it may be typed there as well.
  const auto data = optionsAfter(menuItem(3) + "{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}a{ENTER}");
  EXPECT_EQ(data->session.state.data_drive, "A:");
  EXPECT_EQ(data->screen.bellCount(), 0);
}

// One pick on a fresh machine. entryMode is 1 in the rows whose current drive is an other letter
// for that picker, which means K: for the data drive or A: for the system drive, and 0 in the
// rest.
struct DrivePickCase {
  const char* name;
  int menuItem;         // 2 system drive, 3 data drive
  const char* current;
  const char* keys;     // on the picker
  const char* chosen;
  int entryMode;
  int bells;
};

TEST_F(ConfigurationOptions, DrivePickerCases) {
  // Keys count from the current drive's line. On the data picker, Up from C: gives B:, A: and
  // then, wrapping, Other. The Enter on Other only opens the letter field, so a second Enter
  // straight after it is an empty entry: it keeps K: when an other letter is current, but is
  // ignored while the current drive is listed.
  const std::vector<DrivePickCase> cases{
      {"listed drive taken at once", 3, "C:", "{UP}{UP}{ENTER}", "A:", 0, 0},
      {"listed system drive", 2, "C:", "{DOWN}{DOWN}{DOWN}{ENTER}", "F:", 0, 0},
      {"other letter taken", 3, "C:", "{UP}{UP}{UP}{ENTER}Z{ENTER}", "Z:", 0, 0},
      {"empty entry ignored while the drive is listed", 3, "C:", "{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}H{ENTER}", "H:", 0, 0},
      {"empty entry keeps an other letter", 3, "K:", "{ENTER}{ENTER}", "K:", 1, 0},
      {"an other letter may be replaced", 3, "K:", "{ENTER}M{ENTER}", "M:", 1, 0},
      {"A: is an other letter for the system drive", 2, "A:", "{ENTER}{ENTER}", "A:", 1, 0},
      {"digit refused with the bell", 3, "C:", "{UP}{UP}{UP}{ENTER}1{ENTER}Q{ENTER}", "Q:", 0, 1},
      {"caps lock makes a small letter capital", 3, "C:", "{UP}{UP}{UP}{ENTER}x{ENTER}", "X:", 0, 0},
      {"no drive name at all needs a letter", 3, "", "{ENTER}{ENTER}J{ENTER}", "J:", 0, 0},
  };
  for (const DrivePickCase& c : cases) {
    test::TestMachine machine;
    // Both drives get a known value first, then the one under test is overwritten with the case's
    // starting drive.
    machine.session.state.system_drive = machine.session.state.data_drive = "C:";
    (c.menuItem == 2 ? machine.session.state.system_drive : machine.session.state.data_drive) = c.current;
    machine.type(menuItem(c.menuItem) + c.keys);
    // A finished pick returns to the options menu, which finds no more keys. The exception leaves
    // the machine intact, so its state and screen can still be checked.
    EXPECT_THROW(machine.runProgram("LROPTION"), KeyScriptExhausted) << c.name;
    const std::string& drive = c.menuItem == 2 ? machine.session.state.system_drive : machine.session.state.data_drive;
    EXPECT_EQ(drive, c.chosen) << c.name;
    EXPECT_EQ(machine.session.state.entry_mode(), c.entryMode) << c.name;
    EXPECT_EQ(machine.screen.bellCount(), c.bells) << c.name;
    // Row 10 carries the picker's title while it is open, so a menu box in column 16 shows that
    // the pick was completed. The screen dump is added to the message if it was not.
    EXPECT_EQ(machine.row(10, 16, 3), "[ ]") << c.name << ": back on the options menu\n" << machine.dump();
  }
}

TEST_F(ConfigurationOptions, OtherLetterIsShownAndMarked) {
  // K: lies outside the listed A: to F:, so its letter fills the blank on the Other line, which
  // takes both the mark and the cursor.
  state().data_drive = "K:";
  m.type(menuItem(3));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(17, 37), "[X] - Other K: (Enter Capital Letter)");
  EXPECT_EQ(m.row(13, 37), "[ ] - C:");
  EXPECT_EQ(m.screen.cursorRow(), 17);
  EXPECT_EQ(state().entry_mode(), mode::UPDATE_ENTRY);
}

TEST_F(ConfigurationOptions, MonitorScreenMarksTheCurrentType) {
  m.type(menuItem(4));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(10, 35), "Monitor Type:");
  EXPECT_EQ(m.row(11, 31), "[ ] - Monochrome");
  EXPECT_EQ(m.row(12, 31), "[ ] - Black & White");
  // The type's row is 11 plus its number: the default 2 is on row 13, black and white (1) on row
  // 12 and monochrome (0) on row 11.
  EXPECT_EQ(m.row(13, 31), "[X] - Color Graphics");
  EXPECT_EQ(m.screen.cursorRow(), 13);
  EXPECT_EQ(m.screen.cursorColumn(), 32);
}

TEST_F(ConfigurationOptions, MonitorChoiceSetsTheType) {
  // Two Ups from Color Graphics on row 13 reach row 11, so the type becomes 0.
  m.type(menuItem(4) + "{UP}{UP}{ENTER}");
  runUntilKeysEnd();
  EXPECT_EQ(state().monitor_type, 0);
  EXPECT_EQ(m.row(12, 16), "[ ] - Change Monitor Type from MONOCHROME");
  const auto again = optionsAfter(menuItem(4) + "{UP}{UP}{ENTER}" + menuItem(4));
  EXPECT_EQ(again->row(11, 31), "[X] - Monochrome");
  EXPECT_EQ(again->row(13, 31), "[ ] - Color Graphics");
  // Moving the cursor must not move the mark: after Down it is on row 12 while the X stays on row
  // 11 until Enter.
  const auto moved = optionsAfter(menuItem(4) + "{UP}{UP}{ENTER}" + menuItem(4) + "{DOWN}");
  EXPECT_EQ(moved->row(11, 31), "[X] - Monochrome") << "the mark moves only when chosen";
  const auto chosen = optionsAfter(menuItem(4) + "{UP}{UP}{ENTER}" + menuItem(4) + "{DOWN}{ENTER}");
  EXPECT_EQ(chosen->session.state.monitor_type, 1);
}

TEST_F(ConfigurationOptions, PageSizeScreenShowsTheCurrentValues) {
  state().lines_per_page = 6;
  m.type(menuItem(5));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(10, 24), "Columns per Page __ (Currently 10)");
  EXPECT_EQ(m.row(11, 24), "  Lines per Page __ (Currently  6)");
  EXPECT_EQ(m.screen.cursorRow(), 10);
  // The field follows the 17 characters of "Columns per Page " that begin in column 24, and 24 +
  // 17 = 41.
  EXPECT_EQ(m.screen.cursorColumn(), 41);
}

TEST_F(ConfigurationOptions, PageSizeTakesAnyTwoDigits) {
  struct Case {
    const char* keys;
    int columns;
    int lines;
    const char* menuText;
  };
  // Starting from 10 by 66, an empty entry keeps the old number, whereas a typed 0 is stored as 0.
  // The field holds two digits, so the 3 of "123" is lost and 12 remains, and {BS} takes back the
  // 4 before the 8 is typed.
  const std::vector<Case> cases{
      {"0{ENTER}{ENTER}", 0, 66, " 0 BY 66"},
      {"{ENTER}0{ENTER}", 10, 0, "10 BY  0"},
      {"{ENTER}99{ENTER}", 10, 99, "10 BY 99"},
      {"5{ENTER}07{ENTER}", 5, 7, " 5 BY  7"},
      {"123{ENTER}{ENTER}", 12, 66, "12 BY 66"},
      {"4{BS}8{ENTER}{ENTER}", 8, 66, " 8 BY 66"},
      {"{ENTER}{ENTER}", 10, 66, "10 BY 66"},
  };
  for (const Case& c : cases) {
    const auto machine = optionsAfter(menuItem(5) + c.keys);
    EXPECT_EQ(machine->session.state.columns_per_page, c.columns) << c.keys;
    EXPECT_EQ(machine->session.state.lines_per_page, c.lines) << c.keys;
    EXPECT_EQ(machine->row(13, 16), std::string("[ ] - Change Columns,Lines from ") + c.menuText) << c.keys;
  }
}

TEST_F(ConfigurationOptions, PrinterSequenceMenuAndEditor) {
  m.type(menuItem(6));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(10, 25), "Printer Control Escape Sequence:");
  EXPECT_EQ(m.row(11, 33), "[ ] - Sequence 1");
  EXPECT_EQ(m.row(15, 33), "[ ] - Sequence 5");
  EXPECT_EQ(m.screen.cursorRow(), 11);
  EXPECT_EQ(m.screen.cursorColumn(), 34);

  // Two Downs from Sequence 1 on row 11 lead to Sequence 3 on row 13.
  const std::string third = menuItem(6) + "{DOWN}{DOWN}{ENTER}";
  const auto editor = optionsAfter(third);
  // The notice for an unset sequence is centred: 25 characters after 28 spaces on an 80-column
  // row. A stored sequence is written from column 1 instead, as the rendering cases expect.
  EXPECT_EQ(editor->row(10), std::string(28, ' ') + "Current Sequence #3: None");
  EXPECT_EQ(editor->row(13, 34), "Character # 1:");
  EXPECT_EQ(editor->row(14, 34), "[ ] - ASCII");
  EXPECT_EQ(editor->row(15, 34), "[ ] - Character");
  EXPECT_EQ(editor->row(16, 34), "[ ] - Stop");
  EXPECT_EQ(editor->screen.cursorRow(), 14);
  EXPECT_EQ(editor->screen.cursorColumn(), 35);

  const auto ascii = optionsAfter(third + "{ENTER}");
  EXPECT_EQ(ascii->row(14, 34), "[X] - ASCII     ___");
  // Choosing ASCII opens its three-digit field, 16 characters after the box in column 34, hence
  // column 50.
  EXPECT_EQ(ascii->screen.cursorColumn(), 50);
  const auto character = optionsAfter(third + "{DOWN}{ENTER}");
  EXPECT_EQ(character->row(15, 34), "[X] - Character _");
  const auto second = optionsAfter(third + "{ENTER}27{ENTER}");
  EXPECT_EQ(second->row(13, 34), "Character # 2:");
  // For the second character the mark is cleared, but the digits typed for the first one stay
  // visible in the field.
  EXPECT_EQ(second->row(14, 34), "[ ] - ASCII     27_");
}

TEST_F(ConfigurationOptions, PrinterSequenceRendering) {
  struct Case {
    std::string stored;
    std::string shown;  // row 10 from column 1
  };
  // Codes are read three digits at a time. Neighbouring codes from 032 to 127 share one pair of
  // quotes, and others such as 027 or 128 become CHR$(nnn). Groups of 000 or of spaces are skipped
  // without breaking a quoted run: 069, 000, 065, 066 shows as "EAB".
  const std::vector<Case> cases{
      {"027069000065066013" + std::string(42, ' '), "Current Sequence #2: CHR$(027);\"EAB\";CHR$(013)"},
      {"072073" + std::string(54, ' '), "Current Sequence #2: \"HI\""},
      {"027000" + std::string(54, ' '), "Current Sequence #2: CHR$(027)"},
      {"000" + std::string(57, ' '), "Current Sequence #2:"},
      {"065   128032127255" + std::string(42, ' '), "Current Sequence #2: \"A\";CHR$(128);\" \x7F\";CHR$(255)"},
  };
  for (const Case& c : cases) {
    // The state counts sequences from 1, so index 2 belongs to Sequence 2, one Down from the top
    // of the list.
    const auto machine = optionsAfter(menuItem(6) + "{DOWN}{ENTER}",
                                      [&](test::TestMachine& t) { t.session.state.printer_sequences[2] = c.stored; });
    EXPECT_EQ(machine->row(10), c.shown) << c.stored;
  }
}

TEST_F(ConfigurationOptions, TwentyCodesFillTheRenderingRows) {
  std::string stored;
  // Twenty codes of three digits use up all 60 characters, the longest sequence that can be
  // stored.
  for (int i = 0; i < 20; ++i) stored += "001";
  state().printer_sequences[1] = stored;
  m.type(menuItem(6) + "{ENTER}");
  runUntilKeysEnd();
  // Each row is broken after its last ";": five codes on row 10, eight on
  // row 11, seven on row 12.
  auto codes = [](int n, std::string_view between) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(i > 0 ? between : "") + "CHR$(001)";
    return text;
  };
  // With its ";" a code takes 10 columns. The 21-character heading and five codes reach column 71,
  // so a sixth would end in column 81. Eight codes fill row 11 exactly, and the remaining seven
  // fit on row 12.
  EXPECT_EQ(m.row(10), "Current Sequence #1: " + codes(5, ";") + ";");
  EXPECT_EQ(m.row(11), codes(8, ";") + ";");
  EXPECT_EQ(m.row(12), codes(7, ";"));
  EXPECT_EQ(m.row(13, 34), "Character # 1:");
}

TEST_F(ConfigurationOptions, PrinterSequenceEdits) {
  const std::string stored = "027015" + std::string(54, ' ');
  struct Case {
    const char* name;
    std::string keys;  // on the editor
    std::string result;
  };
  // These keys count from ASCII, where the cursor returns for each new character, so Stop is two
  // Downs away.
  const std::string stop = "{DOWN}{DOWN}{ENTER}";
  const std::string ascii = "{ENTER}";
  const std::string character = "{DOWN}{ENTER}";
  // Stop before any entry leaves the stored codes alone, but the first accepted code replaces the
  // whole sequence: after 27 the old 015 is gone. An empty entry or a number above 255 is asked
  // for again and uses up no position. The last case has no Stop, because the editor closes by
  // itself after the twentieth code.
  const std::vector<Case> cases{
      {"stop at once keeps the sequence", stop, stored},
      {"ASCII 27 then stop", ascii + "27{ENTER}" + stop, "027" + std::string(57, ' ')},
      {"zero is stored as 000", ascii + "0{ENTER}" + character + "A{ENTER}" + stop, "000065" + std::string(54, ' ')},
      {"above 255 and empty are read again", ascii + "256{ENTER}{ENTER}255{ENTER}" + stop, "255" + std::string(57, ' ')},
      {"character code under caps lock", character + "e{ENTER}" + character + "{ENTER}+{ENTER}" + stop,
       "069043" + std::string(54, ' ')},
      {"the twentieth code ends the editor", repeat(ascii + "7{ENTER}", 20), repeat("007", 20)},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    machine.session.state.printer_sequences[4] = stored;
    // Two Ups from Sequence 1 wrap to 5 and then reach 4, the sequence prepared above.
    machine.type(menuItem(6) + "{UP}{UP}{ENTER}" + c.keys);
    EXPECT_THROW(machine.runProgram("LROPTION"), KeyScriptExhausted) << c.name;
    EXPECT_EQ(machine.session.state.printer_sequences[4], c.result) << c.name;
    EXPECT_EQ(machine.row(14, 16), "[ ] - Set Printer Control Escape Sequences") << c.name << "\n" << machine.dump();
    // A neighbouring sequence must stay blank, which would reveal an edit stored under the wrong
    // index.
    EXPECT_EQ(machine.session.state.printer_sequences[1], kBlankSequence) << c.name;
  }
}

TEST_F(ConfigurationOptions, ReportOptionsScreen) {
  state().show_revision() = 1;
  m.type(menuItem(7));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(6, 31), "Other Report Options:");
  EXPECT_EQ(m.row(8, 22), "    Display Project Designator [ ] Yes");
  EXPECT_EQ(m.row(9, 22), "                               [X] No");
  EXPECT_EQ(m.row(12, 22), "Display Revision Date and Time [X] Yes");
  EXPECT_EQ(m.row(13, 22), "                               [ ] No");
  EXPECT_EQ(m.row(16, 22), " Display Current Date and Time [ ] Yes");
  EXPECT_EQ(m.row(17, 22), "                               [X] No");
  EXPECT_EQ(m.row(20, 22), "  Use Standard ASCII Form Feed [ ] Yes");
  EXPECT_EQ(m.row(21, 22), "                               [X] No");
  EXPECT_EQ(m.screen.cursorRow(), 9);
  EXPECT_EQ(m.screen.cursorColumn(), 54);

  const auto revisionShown = [](test::TestMachine& t) { t.session.state.show_revision() = 1; };
  const auto first = optionsAfter(menuItem(7) + "{UP}{ENTER}", revisionShown);
  EXPECT_EQ(first->row(8, 53), "[X] Yes");
  EXPECT_EQ(first->row(9, 53), "[ ] No");
  EXPECT_EQ(first->screen.cursorRow(), 12);  // on the current value of the next question
  // Each question starts on its current answer, so the keys depend on the prepared values. Up
  // turns the designator from No to Yes, Down turns the revision from Yes to No, Up turns the
  // current date to Yes, and the bare Enter leaves the form feed at No. That gives 1, 0, 1, 0.
  const auto all = optionsAfter(menuItem(7) + "{UP}{ENTER}{DOWN}{ENTER}{UP}{ENTER}{ENTER}", revisionShown);
  const SharedState& s = all->session.state;
  EXPECT_EQ(s.config_options[0], 1);
  EXPECT_EQ(s.config_options[1], 0);
  EXPECT_EQ(s.config_options[2], 1);
  EXPECT_EQ(s.config_options[3], 0);
  EXPECT_EQ(all->row(15, 16), "[ ] - Set other Report Options");
}

TEST_F(ConfigurationOptions, SystemOptionsScreen) {
  // One number holds two answers: 0 is not enabled, 1 is enabled with default No, and 2 is enabled
  // with default Yes. This is why both Yes boxes are marked below.
  state().lease_pv_mode() = 2;
  state().store_load_offset() = 5;
  m.type(menuItem(8));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(5, 27), "Select Other System Options");
  EXPECT_EQ(m.row(10, 29), "Generate FLOWDEX(c)  [ ] Yes");
  EXPECT_EQ(m.row(11, 29), "  Transfer Files?    [X] No");
  EXPECT_EQ(m.row(13, 28), "Enable Lease Present  [X] Yes ( Lease  [X] Yes");
  EXPECT_EQ(m.row(14, 28), "  Value Analysis?     [ ] No   Default [ ] No)");
  EXPECT_EQ(m.row(16, 30), "Reset the RAM disk  [ ] New Load Offset: 5");
  EXPECT_EQ(m.row(17, 30), "   load point?      [ ] No");
  EXPECT_EQ(m.row(19, 33), "Bypass keyboard  [ ] Yes");
  EXPECT_EQ(m.row(20, 33), "   control?      [X] No");
  EXPECT_EQ(m.screen.cursorRow(), 11);
  EXPECT_EQ(m.screen.cursorColumn(), 51);
}

TEST_F(ConfigurationOptions, SystemOptionsAnswers) {
  // FLOWDEX Yes; lease present value Yes with default No; RAM disk Yes, 12; bypass stays No.
  const std::string flowdexAndEnabled = menuItem(8) + "{UP}{ENTER}{UP}{ENTER}";
  // Transfer files and lease present value both start on No here, so each {UP}{ENTER} answers Yes.
  // The scripts that follow extend this one by one question at a time.
  const auto defaultAsked = optionsAfter(flowdexAndEnabled);
  EXPECT_EQ(defaultAsked->screen.cursorRow(), 13);  // no default yet: the cursor starts on Yes
  EXPECT_EQ(defaultAsked->screen.cursorColumn(), 68);
  const auto ramDiskAsked = optionsAfter(flowdexAndEnabled + "{DOWN}{ENTER}");
  EXPECT_EQ(ramDiskAsked->row(13, 28), "Enable Lease Present  [X] Yes ( Lease  [ ] Yes");
  EXPECT_EQ(ramDiskAsked->row(14, 28), "  Value Analysis?     [ ] No   Default [X] No)");
  EXPECT_EQ(ramDiskAsked->screen.cursorRow(), 17);  // the RAM disk question starts on No
  EXPECT_EQ(ramDiskAsked->screen.cursorColumn(), 51);
  const auto offsetAsked = optionsAfter(flowdexAndEnabled + "{DOWN}{ENTER}{UP}{ENTER}");
  EXPECT_EQ(offsetAsked->row(16, 30), "Reset the RAM disk  [X] New Load Offset:__");
  // The message is longer than the row: its last word goes on the next one.
  EXPECT_EQ(offsetAsked->row(23), "If you are unsure of where to set the RAM Disk Offset, hit C/R and consult");
  EXPECT_EQ(offsetAsked->row(24), "Quentis");
  // Choosing New rings the bell once, together with the message, before the offset is typed.
  EXPECT_EQ(offsetAsked->screen.bellCount(), 1);
  EXPECT_EQ(offsetAsked->screen.cursorRow(), 16);
  EXPECT_EQ(offsetAsked->screen.cursorColumn(), 70);
  // After 12 the final Enter accepts No at the keyboard question, which completes the screen and
  // returns to the menu.
  const auto done = optionsAfter(flowdexAndEnabled + "{DOWN}{ENTER}{UP}{ENTER}12{ENTER}{ENTER}");
  SharedState& s = done->session.state;
  EXPECT_EQ(s.generate_transfer_files(), 1);
  EXPECT_EQ(s.lease_pv_mode(), 1);
  EXPECT_EQ(s.store_load_offset(), 12);
  EXPECT_EQ(s.bypass_keyboard_control(), 0);
  EXPECT_EQ(done->row(16, 16), "[ ] - Set other System Options");
}

TEST_F(ConfigurationOptions, LeasePresentValueNoErasesTheDefault) {
  const auto prepare = [](test::TestMachine& t) {
    t.session.state.lease_pv_mode() = 2;
    t.session.state.bypass_keyboard_control() = 1;
  };
  // The first Enter keeps the transfer answer, then Down moves the lease answer from Yes to No.
  // The default is not asked for in that case; its two boxes are cleared and the next key belongs
  // to the RAM disk question.
  const std::string keys = menuItem(8) + "{ENTER}{DOWN}{ENTER}";
  const auto erased = optionsAfter(keys, prepare);
  EXPECT_EQ(erased->row(13, 28), "Enable Lease Present  [ ] Yes ( Lease  [ ] Yes");
  EXPECT_EQ(erased->row(14, 28), "  Value Analysis?     [X] No   Default [ ] No)");
  // The added Enter leaves the RAM disk at No, and Down with Enter switches the bypass from Yes
  // back to No.
  const auto done = optionsAfter(keys + "{ENTER}{DOWN}{ENTER}", prepare);
  EXPECT_EQ(done->session.state.lease_pv_mode(), 0);
  EXPECT_EQ(done->session.state.bypass_keyboard_control(), 0);
}

TEST_F(ConfigurationOptions, LeasePresentValueDefaultCases) {
  struct Case {
    int before;
    const char* keys;  // enabled question, then the default question
    int after;
  };
  // A start at 0 that is switched to Yes gets the default question with the cursor on Yes, so a
  // plain Enter there stores 2. Answering No stores 0 and needs one key less, since no default is
  // asked.
  const std::vector<Case> cases{
      {1, "{ENTER}{UP}{ENTER}", 2},  // enabled stays Yes, default from No to Yes
      {1, "{ENTER}{ENTER}", 1},
      {0, "{UP}{ENTER}{ENTER}", 2},
      {0, "{ENTER}", 0},
      {2, "{ENTER}{ENTER}", 2},
  };
  for (const Case& c : cases) {
    // The leading Enter gets past the transfer question with its answer unchanged.
    const auto machine = optionsAfter(menuItem(8) + "{ENTER}" + c.keys, [&](test::TestMachine& t) {
      t.session.state.lease_pv_mode() = static_cast<std::int16_t>(c.before);
    });
    EXPECT_EQ(machine->session.state.lease_pv_mode(), c.after) << c.before << " " << c.keys;
    // Row 17 is the RAM disk question's No. Reaching it on both paths shows that the default
    // question was asked exactly when the lease analysis is enabled.
    EXPECT_EQ(machine->screen.cursorRow(), 17) << "now at the RAM disk question";
  }
}

TEST_F(ConfigurationOptions, StoreLoadOffsetCases) {
  struct Case {
    const char* keys;  // on the RAM disk question
    int after;
  };
  // Unlike the page size fields, an empty entry here does not keep the old number: once New is
  // chosen, 7 becomes 0.
  const std::vector<Case> cases{
      {"{ENTER}", 7},           // No keeps the offset
      {"{UP}{ENTER}{ENTER}", 0},  // an empty entry clears it
      {"{UP}{ENTER}0{ENTER}", 0},
      {"{UP}{ENTER}99{ENTER}", 99},
  };
  for (const Case& c : cases) {
    // Two Enters are enough to reach the RAM disk question, because the lease analysis is off on a
    // fresh machine and its default is skipped.
    const auto machine = optionsAfter(menuItem(8) + "{ENTER}{ENTER}" + c.keys,
                                      [](test::TestMachine& t) { t.session.state.store_load_offset() = 7; });
    EXPECT_EQ(machine->session.state.store_load_offset(), c.after) << c.keys;
  }
}

TEST_F(ConfigurationOptions, SaveWritesTheTwentyValues) {
  loadFileIntoState();
  // Data drive to F:, page size 9 by 45, sequence 2 gets CHR$(27) "E".
  m.type(menuItem(3) + "{DOWN}{ENTER}" + menuItem(5) + "9{ENTER}45{ENTER}" + menuItem(6) +
         "{DOWN}{ENTER}{ENTER}27{ENTER}{DOWN}{ENTER}E{ENTER}{DOWN}{DOWN}{ENTER}" + menuItem(10));
  // Both the written file and the returned program name matter: a save that failed would stay in
  // LROPTION and run out of keys.
  EXPECT_EQ(m.runProgram("LROPTION"), "LRMENU10");
  const std::string expected =
      test::configurationLine("\"D:\",\"F:\",1,9,45,1,0,1,0,1,2,0,5,0,21", {kSequenceOne, "027069"});
  // Values that no key touched must be written back as loaded, down to the 21 at the end of the
  // options.
  EXPECT_EQ(m.drives.readText("LRCONF12.CON"), expected);
  EXPECT_EQ(state().data_drive, "F:");
  EXPECT_EQ(m.row(18, 16), "[X] - Save changes and return to Main Menu");
}

TEST_F(ConfigurationOptions, SaveCreatesAMissingFile) {
  m.type(menuItem(10));
  EXPECT_EQ(m.runProgram("LROPTION"), "LRMENU10");
  EXPECT_EQ(m.drives.readText("LRCONF12.CON"), Configuration{}.line());
  // Written by hand: 352 characters, then CR LF.
  const std::string expected = "\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0" + repeat(",\"" + kBlankSequence + "\"", 5) + "\r\n";
  // The fifteen values take 37 characters and each of the five sequences takes 63 with its comma
  // and quotes: 37 + 5 * 63 = 352, and CR LF makes 354.
  EXPECT_EQ(expected.size(), 354u);
  // Comparing with text written by hand checks the format itself, which the comparison with
  // Configuration's own line cannot do.
  EXPECT_EQ(m.drives.readText("LRCONF12.CON"), expected);
}

TEST_F(ConfigurationOptions, ReturnWithoutSavingUndoesEveryChange) {
  // The keys below count from the loaded values, not the defaults: system drive D:, data drive E:,
  // monitor type 1, designator Yes and lease mode 2.
  loadFileIntoState();
  m.type(menuItem(2) + "{DOWN}{DOWN}{ENTER}" +                               // system drive F:
         menuItem(3) + "{UP}{ENTER}" +                                       // data drive D:
         menuItem(4) + "{UP}{ENTER}" +                                       // monochrome
         menuItem(5) + "1{ENTER}2{ENTER}" +                                  // page size 1 by 2
         menuItem(6) + "{ENTER}{ENTER}65{ENTER}{DOWN}{DOWN}{ENTER}" +        // sequence 1 "A"
         menuItem(7) + "{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}" +                // designator No
         menuItem(8) + "{ENTER}{DOWN}{ENTER}{UP}{ENTER}33{ENTER}{UP}{ENTER}");  // no lease PV, offset 33, bypass
  EXPECT_THROW(m.runProgram("LROPTION"), KeyScriptExhausted);
  // Confirms that the edits really reached the state; otherwise the undo below would pass with
  // nothing to undo.
  const Configuration changed = Configuration::fromState(state());
  EXPECT_EQ(changed.system_drive, "F:");
  EXPECT_EQ(changed.data_drive, "D:");
  EXPECT_EQ(changed.monitor_type, 0);
  EXPECT_EQ(changed.columns_per_page, 1);
  // Configuration counts sequences from 0, while the state counts them from 1, so this is Sequence
  // 1.
  EXPECT_EQ(changed.printer_sequences[0], "065" + std::string(57, ' '));
  EXPECT_EQ(changed.options[0], 0);
  EXPECT_EQ(changed.options[5], 0);
  EXPECT_EQ(changed.options[6], 1);
  EXPECT_EQ(changed.options[7], 33);

  // A second run on the same machine starts with the changed state, and item 9 then loads the file
  // over it.
  m.type(menuItem(9));
  EXPECT_EQ(m.runProgram("LROPTION"), "LRMENU10");
  EXPECT_EQ(Configuration::fromState(state()).line(), kFileLine);
  EXPECT_EQ(m.drives.readText("LRCONF12.CON"), kFileLine);
}

TEST_F(ConfigurationOptions, ReturnWithoutSavingWithoutAFileEndsWithItsNumber) {
  // Undoing means reading the file again, so without a file there is nothing to go back to and the
  // error leaves runProgram.
  m.type(menuItem(9));
  try {
    m.runProgram("LROPTION");
    // Reached only if no exception came. FAIL also leaves the test, so the second half is not run
    // on a wrong footing.
    FAIL() << "a missing configuration file must end the program";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), dos::kFileNotFound);
  }
  // Only three of the twenty values are present, so reading runs past the end of the file. The key
  // has to be typed again because the first run used it up.
  m.drives.replaceText("LRCONF12.CON", "\"C:\",\"C:\",2\r\n");
  m.type(menuItem(9));
  try {
    m.runProgram("LROPTION");
    FAIL() << "a short configuration file must end the program";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), dos::kInputPastEnd);
  }
}

TEST_F(ConfigurationOptions, FailedSaveIsReportedAndKeepsTheOldFile) {
  loadFileIntoState();
  m.drives.failWrites('\0', dos::kDiskFull);
  m.type(menuItem(5) + "9{ENTER}{ENTER}" + menuItem(10));
  // The script ends at the failure message, which waits for a key, so no next program has been
  // started.
  EXPECT_EQ(runUntilKeysEnd(), "");
  EXPECT_EQ(m.row(21), "     LRCONF12.CON was not saved: error 61, disk full.");
  EXPECT_EQ(m.row(22), "     The old file is unchanged.  Press any key to return to the options...");
  EXPECT_EQ(m.screen.bellCount(), 1);
  EXPECT_EQ(m.drives.readText("LRCONF12.CON"), kFileLine);
  // A key brings the menu back with the changes still in place.
  const auto afterKey = optionsAfter(menuItem(5) + "9{ENTER}{ENTER}" + menuItem(10) + "x", [](test::TestMachine& t) {
    t.drives.replaceText("LRCONF12.CON", kFileLine);
    parseConfiguration(kFileLine).values->applyTo(t.session.state);
    t.drives.failWrites('\0', dos::kDiskFull);
  });
  EXPECT_EQ(afterKey->drives.readText("LRCONF12.CON"), kFileLine);
  EXPECT_EQ(afterKey->row(13, 16), "[ ] - Change Columns,Lines from  9 BY 60");
  EXPECT_EQ(afterKey->row(21), "");
  EXPECT_EQ(afterKey->screen.cursorRow(), 18);
  // The changes stay in the state; a later save works once the drive does.
  m.drives.failWrites('\0', 0);
  m.type(menuItem(10));
  EXPECT_EQ(m.runProgram("LROPTION"), "LRMENU10");
  // The 9 typed before the failed save is still in the state of the fixture's machine, so a new
  // run can save it without typing it again.
  EXPECT_EQ(parseConfiguration(m.drives.readText("LRCONF12.CON")).values->columns_per_page, 9);
}

// --- Values read from the file ---------------------------------------------

struct FileValueCase {
  std::string values;   // the fifteen values before the sequences
  std::string refused;  // the value named as unusable, empty when the line is taken
};

TEST(ConfigurationFileValues, DrivesAndNumbersOutOfRangeAreRefused) {
  // Numbers must fit in 16 signed bits: -32768 and 32767 are taken, while -32769, 32768 and 1E9
  // are refused. Only the size is checked, so a monitor type of -32768 passes. A drive must be one
  // letter and a colon. Options are counted from 1 in the message, so the sixth number after the
  // page size is option 6.
  const std::vector<FileValueCase> cases{
      {"\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0", ""},
      {"\"C:\",\"C:\",-32768,32767,66,0,0,0,0,0,0,0,0,0,-32768", ""},
      {"\"C:\\\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0", "the system drive"},
      {"\"C:\",\"DATA\",2,10,66,0,0,0,0,0,0,0,0,0,0", "the data drive"},
      {"\"C:\",\"1:\",2,10,66,0,0,0,0,0,0,0,0,0,0", "the data drive"},
      {"\"C:\",\"\",2,10,66,0,0,0,0,0,0,0,0,0,0", "the data drive"},
      {"\"C:\",\"C:\",32768,10,66,0,0,0,0,0,0,0,0,0,0", "the monitor type"},
      {"\"C:\",\"C:\",2,10,66,0,0,0,0,0,-32769,0,0,0,0", "report and system option 6"},
      {"\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,1E9", "report and system option 10"},
  };
  for (const FileValueCase& c : cases) {
    const ConfigurationRead read = parseConfiguration(test::configurationLine(c.values));
    EXPECT_EQ(read.values.has_value(), c.refused.empty()) << c.values;
    // A refused line names its unusable value in "missing"; an accepted line leaves it empty.
    EXPECT_EQ(read.missing, c.refused) << c.values;
  }
}

TEST(ConfigurationFileValues, SmallDriveLettersAreTakenAsCapitals) {
  // Reading the file converts small letters, whereas the drive picker refuses them when they
  // arrive small.
  const auto values = parseConfiguration(test::configurationLine("\"d:\",\"k:\",2,10,66,0,0,0,0,0,0,0,0,0,0")).values;
  ASSERT_TRUE(values);
  EXPECT_EQ(values->system_drive, "D:");
  EXPECT_EQ(values->data_drive, "K:");
}

TEST(ConfigurationFileValues, SequencesAreHeldAtSixtyCharacters) {
  // Sequence 1 written short, sequence 2 too long: both come back 60 long.
  const std::string line = "\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0,\"027\",\"" + repeat("001", 21) + "\"" +
                           repeat(",\"" + kBlankSequence + "\"", 3) + "\r\n";
  const auto values = parseConfiguration(line).values;
  ASSERT_TRUE(values);
  EXPECT_EQ(values->printer_sequences[0], "027" + std::string(57, ' '));
  // Twenty-one codes make 63 characters; the cut at 60 falls between codes and drops just the last
  // one.
  EXPECT_EQ(values->printer_sequences[1], repeat("001", 20));
  // Writing the values out again gives sequences of full length, so a short or long entry does not
  // survive the next save.
  EXPECT_EQ(values->line(), test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0", {"027", repeat("001", 20)}));
}

TEST_F(ConfigurationOptions, UtilitiesReturnToTheOptionsMenu) {
  m.type(menuItem(1));
  runUntilKeysEnd();
  EXPECT_EQ(m.row(2, 31), "CONFIGURATION OPTIONS");
  EXPECT_EQ(m.row(6, 9), "Fiscal to Calendar Conversion [ ]");
  EXPECT_EQ(m.screen.cursorRow(), 8);
  // Enter on the line where the cursor starts leaves the utilities, and the menu comes back with
  // the cursor on item 10.
  const auto back = optionsAfter(menuItem(1) + "{ENTER}");
  EXPECT_EQ(back->row(9, 16), "[ ] - Computational Utilities");
  // The utilities use row 6, which the options menu leaves blank, so an empty row shows that their
  // text was cleared.
  EXPECT_EQ(back->row(6), "");
  EXPECT_EQ(back->screen.cursorRow(), 18);
}

}  // namespace
}  // namespace lr
