/*
 * Checks the scripted keyboard, the in-memory printer, the error numbers and the shared screen
 * helpers by feeding keys in and reading the character screen back. The pattern is to queue keys
 * with type(), place the cursor if the helper draws there, call the helper, then compare its
 * result and the screen cells. Within one test the machine keeps its screen, state and leftover
 * keys from call to call, so a script must be used up exactly, and a step often starts from what
 * the last one left. The atWait hook of the keyboard shows the screen or cursor as it stood before
 * a key was taken.
 */
#include "shared/screen_conventions.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

// Names between braces are matched without regard to case, and "{{" stands for one literal brace.
// "{{{UP}" therefore splits into "{{" and "{UP}", giving '{' and scan code 72.
TEST(KeyScript, NamedAndPlainKeys) {
  const auto parsed = ScriptKeyboard::parse("a{ENTER}{F10}{ctrlend}{{{UP}");
  const std::vector<Key> expected{Key::plain('a'), Key::plain(13), Key::scan(68), Key::scan(117), Key::plain('{'),
                                  Key::scan(72)};
  EXPECT_EQ(parsed, expected);
  EXPECT_THROW(ScriptKeyboard::parse("{NOPE}"), std::invalid_argument);
}

// Waiting on an empty script throws instead of blocking, so a program that asks for more keys than
// a test supplied ends the test rather than hanging it.
TEST(KeyScript, RunningOutIsAClearFailure) {
  ScriptKeyboard keyboard("x");
  EXPECT_EQ(keyboard.waitKey(), Key::plain('x'));
  EXPECT_THROW(keyboard.waitKey(), KeyScriptExhausted);
}

// The upper-casing happens as keys are handed out: the script was loaded before Caps Lock was
// forced, yet 'a' arrives as 'A'. The digit passes unchanged.
TEST(KeyScript, CapsLockUpperCasesLetters) {
  ScriptKeyboard keyboard("ab1");
  keyboard.forceCapsLock();
  EXPECT_EQ(keyboard.waitKey(), Key::plain('A'));
  EXPECT_EQ(keyboard.waitKey(), Key::plain('B'));
  EXPECT_EQ(keyboard.waitKey(), Key::plain('1'));
}

// The keyboard holds two queues. pollKey sees only the keys typed ahead, while waitKey takes those
// first and then falls back on the script. flush empties the first queue alone, so after "yz" is
// discarded the script still has its 'b'.
TEST(KeyScript, KeysTypedAheadComeBeforeTheScriptAndAFlushTakesThem) {
  ScriptKeyboard keyboard("ab");
  EXPECT_EQ(keyboard.pollKey(), std::nullopt) << "the script is never typed ahead";
  keyboard.typeAhead("x{F10}");
  EXPECT_EQ(keyboard.typedAhead(), 2U);
  EXPECT_EQ(keyboard.pollKey(), Key::plain('x'));
  EXPECT_EQ(keyboard.waitKey(), Key::scan(keys::kF10));
  EXPECT_EQ(keyboard.waitKey(), Key::plain('a'));
  keyboard.typeAhead("yz");
  keyboard.flush();
  EXPECT_EQ(keyboard.typedAhead(), 0U);
  EXPECT_EQ(keyboard.remaining(), 1U);
  EXPECT_EQ(keyboard.waitKey(), Key::plain('b'));
}

// The hook runs before the script is found to be empty, so the last wait counts as the third
// although it throws.
TEST(KeyScript, AtWaitSeesEveryWaitThatReachesTheScript) {
  ScriptKeyboard keyboard("ab");
  int waits = 0;
  keyboard.atWait = [&] { ++waits; };
  keyboard.typeAhead("x");
  keyboard.waitKey();  // the key typed ahead: no wait
  EXPECT_EQ(waits, 0);
  keyboard.waitKey();
  keyboard.waitKey();
  EXPECT_EQ(waits, 2);
  EXPECT_THROW(keyboard.waitKey(), KeyScriptExhausted);
  EXPECT_EQ(waits, 3);
}

// Sends are numbered from 1 and a failed one uses up its number. With failures set for 2 and 4,
// sends 1, 3 and 5 get through, which leaves "135" in the buffer but a count of 5.
TEST(MemoryPrinterFailures, TheNthSendFailsAndKeepsNothing) {
  MemoryPrinter printer;
  printer.failOnSend(2, dos::kOutOfPaper);
  printer.failOnSend(4, dos::kDeviceTimeout);
  const int expected[] = {0, dos::kOutOfPaper, 0, dos::kDeviceTimeout, 0};
  for (int n = 1; n <= 5; ++n) {
    try {
      printer.send(std::to_string(n));
      // Reached only when send returned normally, so a planned failure that did not throw is
      // caught here: for n = 2 the expected number is not 0.
      EXPECT_EQ(expected[n - 1], 0) << "send " << n;
    } catch (const DosError& error) {
      EXPECT_EQ(error.number(), expected[n - 1]) << "send " << n;
    }
  }
  EXPECT_EQ(printer.bytes(), "135");
  EXPECT_EQ(printer.sends(), 5);
  printer.finish();
  EXPECT_EQ(printer.jobs(), 1);
}

struct Conventions : ::testing::Test {
  test::TestMachine m;
  // A Yes/No question with its boxes at column 31 of rows 8 and 9.
  void drawYesNo() {
    // The bracket stands at column 30, so the blank that receives the X is column 31, the column
    // the tests pass to confirmBox.
    m.screen.printAt(8, 30, "[ ] Yes");
    m.screen.printAt(9, 30, "[ ] No");
  }
};

// The corners are given as top, left, bottom, right and belong to the frame: columns 3 to 7 make
// it five characters wide. The 'x' is set first, inside the border, to prove that drawing does not
// blank the interior.
TEST_F(Conventions, FramesOfEachLineStyle) {
  m.screen.setCell(3, 4, 'x');
  drawFrame(m.screen, 2, 3, 5, 7, kDoubleLineFrame);
  EXPECT_EQ(m.screen.text(2, 3, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(m.screen.text(3, 3, 5), "\xBAx  \xBA") << "the inside is left as it is";
  EXPECT_EQ(m.screen.text(4, 3, 5), "\xBA   \xBA");
  EXPECT_EQ(m.screen.text(5, 3, 5), "\xC8\xCD\xCD\xCD\xBC");
  drawFrame(m.screen, 10, 1, 12, 3, kSingleLineFrame);
  EXPECT_EQ(m.screen.text(10, 1, 3), "\xDA\xC4\xBF");
  EXPECT_EQ(m.screen.text(11, 1, 3), "\xB3 \xB3");
  EXPECT_EQ(m.screen.text(12, 1, 3), "\xC0\xC4\xD9");
}

TEST_F(Conventions, HeaderAndPromptLine) {
  m.session.state.project_designator = "AB12";
  screenHeader(m.session, "MAIN MENU", 7, 36);
  promptLine(m.session);
  EXPECT_EQ(m.row(1, 1, 15), " LEASORIA +gold");
  EXPECT_EQ(m.row(1, 67), "Project: AB12");
  EXPECT_EQ(m.row(7, 36), "MAIN MENU");
  EXPECT_EQ(m.row(25, 5), "For selection, position cursor in desired box with \x18 or \x19, and then \x11\xC4\xD9");
  // A blank designator reads "None" only when the last argument asks for it; the later call
  // without it leaves the label bare.
  m.session.state.project_designator = "    ";
  screenHeader(m.session, "X", 2, 40, true);
  EXPECT_EQ(m.row(1, 67), "Project: None");
  EXPECT_EQ(m.row(25), "") << "the header clears the screen";
  screenHeader(m.session, "", 2, 40);
  EXPECT_EQ(m.row(1, 67), "Project:");
  promptLineFourArrows(m.session);
  EXPECT_EQ(m.row(25, 1, 2), "");
  EXPECT_EQ(m.row(25, 3),
            "For selection, position cursor next to reference with \x18\x19\x1A or \x1B, and then \x11\xC4\xD9");
  // The 51 characters read are the 50 of the wording and the blank behind it, which row() trims,
  // so the comparison stops just before the arrow character.
  promptLine(m.session, 6);
  EXPECT_EQ(m.row(25, 6, 51), "For selection, position cursor in desired box with");
}

// The arguments are first row, last row, column and starting row. Four times Down from row 10
// passes 11, 12 and 13 and comes back to 10. Each script ends with the Enter that ends the call,
// so no key is left for the next case.
TEST_F(Conventions, BoxSelectWrapsBothWays) {
  struct Case {
    const char* keys;
    int expectedRow;
  };
  const Case cases[] = {
      {"{ENTER}", 10},
      {"{UP}{ENTER}", 13},           // above the first row: the last
      {"{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}", 10},  // below the last row: the first
      {"{DOWN}x{F10}{LEFT}{ENTER}", 11},        // other keys are ignored
  };
  for (const auto& c : cases) {
    m.type(c.keys);
    EXPECT_EQ(boxSelect(m.session, 10, 13, 23, 10), c.expectedRow) << c.keys;
  }
}

TEST_F(Conventions, RawBoxSelectReportsItsExits) {
  // One script feeds all five calls, each taking keys up to its own exit: Down and Esc, F10, F8,
  // Del, then Del and Enter. The fourth call passes true to make Del an exit; the fifth does not,
  // so its Del is skipped and Enter chooses the starting row 6.
  m.type("{DOWN}{ESC}{F10}{F8}{DEL}{DEL}{ENTER}");
  EXPECT_EQ(boxSelectRaw(m.session, 5, 7, 10, 5).exit, RawSelectExit::Escape);
  EXPECT_EQ(boxSelectRaw(m.session, 5, 7, 10, 5).exit, RawSelectExit::F10);
  EXPECT_EQ(boxSelectRaw(m.session, 5, 7, 10, 5).exit, RawSelectExit::Help);
  EXPECT_EQ(boxSelectRaw(m.session, 5, 7, 10, 5, true).exit, RawSelectExit::Delete);
  const RawSelection chosen = boxSelectRaw(m.session, 5, 7, 10, 6);  // Del ignored without a meaning
  EXPECT_EQ(chosen.exit, RawSelectExit::Chosen);
  EXPECT_EQ(chosen.row, 6);
}

TEST_F(Conventions, ConfirmBoxMovesTheMark) {
  drawYesNo();
  m.type("{DOWN}{ENTER}");
  EXPECT_FALSE(confirmBox(m.session, 8, 31, true));
  EXPECT_EQ(m.row(8, 30), "[ ] Yes");
  EXPECT_EQ(m.row(9, 30), "[X] No");
  // The boxes are not redrawn, so the X on No is the one left by the first call. Passing false
  // puts the cursor on No, and Enter alone keeps it.
  m.type("{ENTER}");  // cursor starts on the current value
  EXPECT_FALSE(confirmBox(m.session, 8, 31, false));
  EXPECT_EQ(m.row(9, 30), "[X] No");
}

// One entry into a field: fillIndex 0 is the shaded fill and 1 the underscore, and entryMode is
// copied into the session state. Both bear on whether an empty Enter is taken.
struct FieldCase {
  const char* keys;
  int maxLength;
  int fillIndex;
  CharClass charClass;
  int entryMode;
  const char* expected;
};

TEST_F(Conventions, FieldInputClassesAndEmptyEntries) {
  const FieldCase cases[] = {
      {"12a3{ENTER}", 4, 0, CharClass::Digits, 0, "123"},
      {"-1.5/x{ENTER}", 6, 0, CharClass::Numeric, 0, "-1.5"},
      {"Az {{z{ENTER}", 6, 0, CharClass::Printable, 0, "Az z"},  // "{" is past "z"
      {"12345{ENTER}", 3, 0, CharClass::Digits, 0, "123"},          // past the maximum: unchanged
      {"123{BS}4{ENTER}", 3, 0, CharClass::Digits, 0, "124"},
      {"{ENTER}7{ENTER}", 2, 0, CharClass::Digits, 0, "7"},         // required field: empty Enter ignored
      {"{ENTER}", 2, 1, CharClass::Digits, 0, ""},                  // "_" field: empty taken
      {"{ENTER}", 2, 0, CharClass::Digits, 1, ""},                  // update entry: empty taken
      {"{F1}{LEFT}5{ENTER}", 2, 0, CharClass::Digits, 0, "5"},      // extended keys never belong
      {"{BS}{BS}9{ENTER}", 2, 0, CharClass::Digits, 0, "9"},
  };
  for (const auto& c : cases) {
    // Set for every case, because the session outlives the loop pass and a 1 left over would let
    // later required fields accept an empty Enter.
    m.session.state.entry_mode() = static_cast<std::int16_t>(c.entryMode);
    m.type(c.keys);
    m.screen.locate(5, 10);
    const FieldEntry entry = fieldInput(m.session, c.maxLength, c.fillIndex, c.charClass);
    EXPECT_EQ(entry.entered(), c.expected) << c.keys;
    // The text member has 36 characters however few were typed; entered() yields just the typed
    // part.
    EXPECT_EQ(entry.text.size(), 36u);
  }
}

TEST_F(Conventions, FieldInputRedrawsTheFill) {
  m.screen.printAt(5, 10, fillField(m.session, 0, 4));
  m.screen.locate(5, 10);
  m.type("12{BS}{ENTER}");
  EXPECT_EQ(fieldInput(m.session, 4, 0, CharClass::Digits).entered(), "1");
  EXPECT_EQ(m.screen.text(5, 10, 4), "1\xB1\xB1\xB1");
}

TEST_F(Conventions, TypingPastTheMaximumLeavesTheFieldAndBackspaceRestoresTheFill) {
  const std::string shade = fillField(m.session, 0, 1);
  // The "|" at column 13 stands directly behind the three-column field and would be overwritten if
  // a fourth character were drawn.
  m.screen.printAt(5, 10, fillField(m.session, 0, 3) + "|");
  std::vector<std::string> shown;
  // Takes a picture before each key is read, so six keys give six pictures, the first of the
  // untouched field.
  m.keyboard.atWait = [&] { shown.push_back(m.screen.text(5, 10, 4)); };
  m.screen.locate(5, 10);
  m.type("1234{BS}{ENTER}");
  EXPECT_EQ(fieldInput(m.session, 3, 0, CharClass::Digits).entered(), "12");
  // The hook refers to a local vector, so it is removed once the input is over.
  m.keyboard.atWait = nullptr;
  const std::vector<std::string> expected = {
      shade + shade + shade + "|",  // the empty field
      "1" + shade + shade + "|",    // the first character, the fill behind it
      "12" + shade + "|",
      "123|",
      "123|",                       // a fourth character is ignored
      "12" + shade + "|",           // Backspace removes the last one and restores the fill
  };
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(m.screen.cursorRow(), 5);
  EXPECT_EQ(m.screen.cursorColumn(), 12);
}

// The columns trace as 20 at the start, 21 and 22 after "ab", then 21 and 20 as the characters go.
// The third Backspace finds the field empty and the cursor stays at 20. A full field leaves the
// cursor one column past its end.
TEST_F(Conventions, FieldInputCursorStandsBehindTheEnteredCharacters) {
  std::vector<int> columns;
  m.keyboard.atWait = [&] { columns.push_back(m.screen.cursorColumn()); };
  m.screen.printAt(7, 20, "__");
  m.screen.locate(7, 20);
  m.type("ab{BS}{BS}{BS}{ENTER}");
  EXPECT_EQ(fieldInput(m.session, 2, 1, CharClass::Printable).entered(), "");
  EXPECT_EQ(columns, (std::vector<int>{20, 21, 22, 21, 20, 20}));
  EXPECT_EQ(m.screen.text(7, 20, 2), "__");
}

// Both inputs flush before they read. Otherwise the field would return "99" and the selection
// would move to row 11. The script is untouched by the flush, so the wanted answers go through
// type().
TEST_F(Conventions, TheInputsDiscardKeysTypedAhead) {
  m.typeAhead("99{ENTER}");
  m.type("5{ENTER}");
  m.screen.locate(3, 3);
  EXPECT_EQ(fieldInput(m.session, 2, 0, CharClass::Digits).entered(), "5");
  m.typeAhead("{DOWN}{ENTER}");
  m.type("{ENTER}");
  EXPECT_EQ(boxSelect(m.session, 10, 12, 23, 10), 10);
}

TEST_F(Conventions, CharacterClasses) {
  // Tries each character code in a one-character field and collects those that were kept, in code
  // order. Fill 1 matters: it accepts an empty Enter, so a refused character ends with length 0
  // instead of waiting for another key.
  const auto accepted = [&](CharClass charClass, const FieldInputRules& rules) {
    std::string taken;
    for (int code = 1; code < 256; ++code) {
      // These two edit or end the entry rather than being offered to the class; an Enter here
      // would also leave the second Enter behind for the next code.
      if (code == keys::kBackspace || code == keys::kEnter) continue;
      // Added as key codes, since a script string would treat '{' as the start of a key name.
      m.keyboard.add(Key::plain(code));
      m.keyboard.add(Key::plain(keys::kEnter));
      m.screen.locate(5, 5);
      const FieldEntry entry = fieldInput(m.session, 1, 1, charClass, rules);
      if (entry.length == 1) taken += static_cast<char>(code);
    }
    return taken;
  };
  std::string printable;
  for (int code = 32; code <= 122; ++code) printable += static_cast<char>(code);
  EXPECT_EQ(accepted(CharClass::Digits, {}), "0123456789");
  EXPECT_EQ(accepted(CharClass::Numeric, {}), "-.0123456789");  // codes 45..57 without 47
  EXPECT_EQ(accepted(CharClass::Printable, {}), printable);
  // Class 2 is the program's: numeric in most, printable in others.
  EXPECT_EQ(accepted(CharClass::ProgramDefined, {}), "-.0123456789");
  EXPECT_EQ(accepted(CharClass::ProgramDefined, FieldInputRules{CharClass::Printable, "", false}), printable);
  // Refused characters narrow classes 2 and 3 alike.
  std::string noStarOrQuestion = printable;
  std::erase(noStarOrQuestion, '*');
  std::erase(noStarOrQuestion, '?');
  const FieldInputRules edition{CharClass::Printable, "*?", false};
  EXPECT_EQ(accepted(CharClass::Printable, edition), noStarOrQuestion);
  EXPECT_EQ(accepted(CharClass::ProgramDefined, edition), noStarOrQuestion);
}

TEST_F(Conventions, ConfirmBoxOnTheCurrentValueChangesNothing) {
  drawYesNo();
  m.type("{ENTER}");
  EXPECT_TRUE(confirmBox(m.session, 8, 31, true));
  EXPECT_EQ(m.row(8, 30), "[X] Yes");
  EXPECT_EQ(m.row(9, 30), "[ ] No");
  // Without a current value nothing is marked before the choice; the cursor
  // starts on Yes unless asked otherwise.
  drawYesNo();
  int startRow = 0;
  m.keyboard.atWait = [&] { startRow = m.screen.cursorRow(); };
  // The hook fires before Enter is read, so startRow holds the row where the cursor was first
  // placed.
  m.type("{ENTER}");
  EXPECT_TRUE(confirmBox(m.session, 8, 31));
  EXPECT_EQ(startRow, 8);
  drawYesNo();
  m.type("{ENTER}");
  EXPECT_FALSE(confirmBox(m.session, 8, 31, std::nullopt, false));
  EXPECT_EQ(startRow, 9);
  EXPECT_EQ(m.row(8, 30), "[ ] Yes");
  EXPECT_EQ(m.row(9, 30), "[X] No");
  m.keyboard.atWait = nullptr;
}

// Pins each constant to its literal number and to its wording, so changing either side alone
// fails. A number outside the table gets the general text.
TEST(DosErrors, TheNumbersTheProgramsTest) {
  const struct {
    int constant;
    int number;
    const char* meaning;
  } table[] = {
      {dos::kDeviceTimeout, 24, "device timeout"},     {dos::kDeviceFault, 25, "device fault"},
      {dos::kOutOfPaper, 27, "out of paper"},          {dos::kBadFileNumber, 52, "bad file number"},
      {dos::kFileNotFound, 53, "file not found"},      {dos::kDiskFull, 61, "disk full"},
      {dos::kInputPastEnd, 62, "input past end of file"}, {dos::kBadFileName, 64, "bad file name"},
      {dos::kDeviceUnavailable, 68, "device unavailable"}, {dos::kWriteProtected, 70, "disk write protected"},
      {dos::kDiskNotReady, 71, "disk not ready"},      {dos::kMediaError, 72, "disk media error"},
  };
  for (const auto& entry : table) {
    EXPECT_EQ(entry.constant, entry.number);
    EXPECT_EQ(dosErrorMeaning(entry.number), entry.meaning) << entry.number;
  }
  EXPECT_EQ(dosErrorMeaning(999), "unexpected error");
}

// Each run of # is a right-aligned field of that width: 71 in three places gives " 71" and 20 in
// four gives "  20".
TEST_F(Conventions, ErrorLinePlacesItsTemplateWithTheBell) {
  errorLine(m.session, 22, 10, "ERROR ### AT ####", 71, 20);
  EXPECT_EQ(m.row(22, 10), "ERROR  71 AT   20");
  EXPECT_EQ(m.screen.bellCount(), 1);
}

TEST_F(Conventions, ProgramClassAndRefusedCharacters) {
  // A refused character is skipped without ending the entry, so the letters around the quote join
  // up as "ab".
  const FieldInputRules noQuote{CharClass::Printable, "\"", false};
  m.type("a\"b{ENTER}");
  m.screen.locate(3, 3);
  EXPECT_EQ(fieldInput(m.session, 5, 0, CharClass::ProgramDefined, noQuote).entered(), "ab");
  // With the last member true, an empty Enter is taken even in a shaded field, which would
  // otherwise be required.
  const FieldInputRules installer{CharClass::Numeric, "", true};
  m.type("{ENTER}");
  EXPECT_EQ(fieldInput(m.session, 2, 0, CharClass::Digits, installer).entered(), "");
}

TEST_F(Conventions, CapsLockIsForcedUnlessBypassed) {
  capsLockForce(m.session);
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
  m.session.state.bypass_keyboard_control() = 1;
  capsLockForce(m.session);
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
  // The second argument overrides the bypass flag, so the count rises to 2 where the call before
  // it left it at 1.
  capsLockForce(m.session, true);
  EXPECT_EQ(m.keyboard.capsLockForced(), 2);
}

// The cell at row 2, column 1 is written in colour 14, then the current colour changes to 7. The
// result must combine the blink bit 0x80, background 1 as 0x10 and the 14 from that cell, and the
// current attribute must still be 0x17 afterwards.
TEST_F(Conventions, BlinkEmphasisTakesTheForegroundOfRowTwo) {
  m.screen.setColor(14, 1);
  m.screen.setCell(2, 1, ' ');
  m.screen.setColor(7, 1);
  blinkEmphasis(m.session, 18, 28, "PRESS");
  EXPECT_EQ(m.screen.cell(18, 28).attr, 0x80 | 0x10 | 14);
  EXPECT_EQ(m.screen.attribute(), 0x17);
}

// An underscore makes the next # literal. "_###" is thus a "#" and a two-place number, and
// "_######" a "#" and a five-place one, which pads 1234 with one blank.
TEST_F(Conventions, ErrorLineShowsNumberAndPlace) {
  errorLine(m.session, 23, 1, "ERROR _### HAS OCCURRED AT LINE _###### DURING DELETION", 61, 1234);
  EXPECT_EQ(m.row(23), "ERROR #61 HAS OCCURRED AT LINE # 1234 DURING DELETION");
  EXPECT_EQ(m.screen.bellCount(), 1);
}

// A row ends at column 80, so column 71 leaves ten places and column 75 six. "a;b;c;dddd;e" breaks
// behind the last semicolon that fits, as "dddd;" would need an eleventh place. Continuation rows
// start at the same column as the first.
TEST_F(Conventions, LongTextsGoOnOnTheNextRowsBetweenWords) {
  struct Case {
    int column;
    std::string text;
    std::vector<std::string> rows;  // from the column, one per row
  };
  const std::string word70(70, 'w');
  const std::vector<Case> cases{
      {1, "fits on one row", {"fits on one row"}},
      {71, "two words here", {"two words", "here"}},
      {71, "a;b;c;dddd;e", {"a;b;c;", "dddd;e"}},
      {75, "abcdefghij", {"abcdef", "ghij"}},  // a word longer than the row
      {1, word70 + " and more words", {word70 + " and more", "words"}},
  };
  for (const Case& c : cases) {
    test::TestMachine t;
    // The return value is the last row written: starting at row 5, a text of two rows gives 6,
    // which is 4 plus the row count.
    const int last = printWrapped(t.session, 5, c.column, c.text);
    EXPECT_EQ(last, 4 + static_cast<int>(c.rows.size())) << c.text;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(t.row(5 + static_cast<int>(r), c.column), c.rows[r]) << c.text;
    // Nothing may appear to the left of the starting column; for column 1 the length is 0 and the
    // check is trivially met.
    EXPECT_EQ(t.row(5, 1, c.column - 1), "") << c.text;
  }
}

}  // namespace
}  // namespace lr
