/*
 * Checks the text screen, keyboard and printer routines through their observable results. Screen
 * tests write at a 1-based row and column of a 25 by 80 grid, then read cells, text, cursor and
 * attribute back. Key tests feed scripted keys and compare the decoded key. Printer tests send
 * bytes, finish the job and read the resulting host file, or turn a failure into its DOS error
 * code with dosErrorOf.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos_error.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "shared/screen_conventions.h"
#include "test_support.h"

namespace lr {
namespace {

using test::dosErrorOf;

// ------------------------------------------------------------------ VWRITE

TEST(ScreenWriteCells, WritesWithItsAttributeFromTheCursorWithoutMovingIt) {
  Screen screen;
  screen.setColor(7, 0);
  screen.locate(5, 79);
  screen.writeCells("ABCD", 0x1E);
  EXPECT_EQ(screen.cell(5, 79), (Cell{'A', 0x1E}));
  EXPECT_EQ(screen.cell(5, 80), (Cell{'B', 0x1E}));
  // Longer than the rest of the row: it continues on the next row.
  EXPECT_EQ(screen.cell(6, 1), (Cell{'C', 0x1E}));
  EXPECT_EQ(screen.cell(6, 2), (Cell{'D', 0x1E}));
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 79);
  EXPECT_EQ(screen.attribute(), 0x07) << "the current colour is not changed";
}

TEST(ScreenWriteCells, AWholeImageFromRowFiveAndTheEndOfTheScreen) {
  Screen screen;
  screen.locate(5, 1);
  // 1520 cells are 19 rows of 80, so rows 4 and 24 must stay blank on either side.
  screen.writeCells(std::string(1520, 'x'), 0x70);  // rows 5..23
  EXPECT_EQ(screen.text(5), std::string(80, 'x'));
  EXPECT_EQ(screen.text(23), std::string(80, 'x'));
  EXPECT_EQ(screen.text(24), std::string(80, ' '));
  EXPECT_EQ(screen.text(4), std::string(80, ' '));
  // Past the last cell nothing is written.
  screen.locate(25, 78);
  // Columns 78 to 80 take "123"; "45" is dropped, and the check of row 1 shows that it does not
  // wrap to the top.
  screen.writeCells("12345", 0x07);
  EXPECT_EQ(screen.text(25, 78, 3), "123");
  EXPECT_EQ(screen.text(1, 1, 2), "  ");
}

TEST(ScreenWriteCells, AnEmptyTextChangesNothing) {
  Screen screen;
  screen.printAt(3, 3, "keep");
  screen.locate(3, 3);
  const Cell before = screen.cell(3, 3);
  screen.writeCells("", 0x4F);
  // Comparing the whole cell also catches a change of attribute alone.
  EXPECT_EQ(screen.cell(3, 3), before);
  EXPECT_EQ(screen.text(3, 3, 4), "keep");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 3);
}

TEST(ScreenPrint, StopsAtTheEndOfTheScreenAndColoursCarryTheBlinkBit) {
  Screen screen;
  // Foreground 31 splits into colour 15 and the blink bit 0x80; background 1 adds 0x10, giving
  // 0x80 + 0x10 + 0x0F = 0x9F.
  screen.setColor(15 + 16, 1);
  EXPECT_EQ(screen.attribute(), 0x9F);
  screen.setColor(0, 7);
  EXPECT_EQ(screen.attribute(), 0x70);
  screen.printAt(25, 79, "abc");
  EXPECT_EQ(screen.text(25, 79, 2), "ab");
  EXPECT_EQ(screen.text(1, 1, 1), " ");
  screen.printAt(24, 80, "yz");  // past column 80: the next row
  EXPECT_EQ(screen.text(24, 80, 1), "y");
  EXPECT_EQ(screen.text(25, 1, 1), "z");
}

// ------------------------------------------------------------------- KEYIN

TEST(KeyIn, ExtendedKeysCarryTheirScanCodeAndPlainKeysTheirCharacter) {
  const struct {
    const char* script;
    bool extended;
    int code;
  } cases[] = {
      {"{F1}", true, 59},     {"{F2}", true, 60},    {"{F8}", true, 66},    {"{F9}", true, 67},
      {"{F10}", true, 68},    {"{HOME}", true, 71},  {"{UP}", true, 72},    {"{PGUP}", true, 73},
      {"{LEFT}", true, 75},   {"{RIGHT}", true, 77}, {"{END}", true, 79},   {"{DOWN}", true, 80},
      {"{PGDN}", true, 81},   {"{INS}", true, 82},   {"{DEL}", true, 83},   {"{CTRLEND}", true, 117},
      {"{ENTER}", false, 13}, {"{ESC}", false, 27},  {"{BS}", false, 8},    {"a", false, 'a'},
  };
  for (const auto& c : cases) {
    ScriptKeyboard keyboard(c.script);
    const Key key = keyboard.waitKey();
    // The code alone is ambiguous: 83 is DEL when extended but the letter S when plain.
    EXPECT_EQ(key.extended, c.extended) << c.script;
    EXPECT_EQ(key.code, c.code) << c.script;
  }
}

TEST(KeyIn, TheFlushingFormTakesNoKeyTypedAhead) {
  test::TestMachine m;
  m.typeAhead("{ENTER}x");
  m.type("{F1}");
  const Key key = anyKeyWait(m.session);
  // ENTER and x were waiting before the call and are discarded, so F1 is the first key returned.
  EXPECT_EQ(key, Key::scan(keys::kF1));
  EXPECT_EQ(m.keyboard.typedAhead(), 0u);
}

// ----------------------------------------------------------------- printer

TEST(PrinterFromEnvironment, ALineFileOrACommandRunWithoutAShell) {
  // LR_PRINTER belongs to the whole process, so it is cleared first and again after the last case;
  // a leftover value would select another printer.
  test::TempFolder workspace;
  ::unsetenv("LR_PRINTER");
  {
    auto printer = printerFromEnvironment(workspace.path);
    printer->send("one\r\n");
    printer->send("two\f");
    printer->finish();
  }
  EXPECT_EQ(test::readHostFile(workspace.path / "LPT1.PRN"), "one\r\ntwo\f") << "appended to LPT1.PRN";

  const std::filesystem::path named = workspace.path / "named.prn";
  ::setenv("LR_PRINTER", named.c_str(), 1);
  // No finish() here: the temporary printer is destroyed at the end of this statement, and the
  // file must be complete by then.
  printerFromEnvironment(workspace.path)->send("to a file");
  EXPECT_EQ(test::readHostFile(named), "to a file");

  // The command gets the bytes on its standard input. Its arguments reach it
  // as written: a shell would have expanded "$HOME" in the file name.
  const std::string target = (workspace.path / "out$HOME").string();
  ::setenv("LR_PRINTER", ("|dd status=none of=" + target).c_str(), 1);
  {
    auto printer = printerFromEnvironment(workspace.path);
    // The literal is split because E is a hex digit and would otherwise join the \x1B escape. The
    // length 8 counts ESC, five characters, CR and LF.
    printer->send(std::string("\x1B" "E job\r\n", 8));
    printer->finish();
  }
  ::unsetenv("LR_PRINTER");
  EXPECT_EQ(test::readHostFile(target), std::string("\x1B" "E job\r\n", 8));
}

TEST(PrinterFromEnvironment, APrintCommandThatCannotRunOrFailsIsAPrinterError) {
  CommandPrinter missing({"/nonexistent/print-command"});
  EXPECT_EQ(dosErrorOf([&] { missing.send("x"); }), dos::kDeviceTimeout);
  CommandPrinter failing({"false"});
  // Both calls share one lambda because the command starts but exits with failure, which may
  // surface in either.
  const int sent = dosErrorOf([&] {
    failing.send("x");
    failing.finish();
  });
  EXPECT_EQ(sent, dos::kDeviceFault);
  // An empty argument list gives the same error as a program that does not exist.
  CommandPrinter none({});
  EXPECT_EQ(dosErrorOf([&] { none.send("x"); }), dos::kDeviceTimeout);
}

TEST(PrinterFromEnvironment, AFileThatCannotBeWrittenIsAPrinterError) {
  test::TempFolder workspace;
  // Construction stands outside dosErrorOf, so the missing folders must be reported by send().
  FilePrinter printer(workspace.path / "no" / "such" / "folder" / "LPT1.PRN");
  EXPECT_EQ(dosErrorOf([&] { printer.send("x"); }), dos::kDeviceTimeout);
}

}  // namespace
}  // namespace lr
