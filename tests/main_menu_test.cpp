/*
 * Checks the rules for four-character project designators, then drives the menu program LRMENU10
 * with scripted keys and compares the screen, shared state, resident store and drive files with
 * what is expected. A test puts files and state into a Machine, types keys and runs it, either
 * until the program ends or hands over, which run reports as a name, or until the script is used
 * up, which leaves the current screen to be read. Tests that run the program once per case build a
 * fresh Machine in the loop, so that no state leaks between cases. The scripts rely on row order
 * and wrap-around, so an added menu row or cell shifts the results of many tests.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/designator.h"
#include "test_support.h"

namespace lr {
namespace {

// ---------------------------------------------------------------- designators

struct DesignatorCase {
  std::string text;
  // Empty when the text must be refused; otherwise the upper-case form expected back.
  std::optional<std::string> designator;
};

// Refusal has two grounds: the shape of the text and the reserved device names. COM3 passes
// although COM1 and COM2 do not, so the device check is a list of exact names and not a test for a
// COM prefix. The text with byte B1 is four bytes long, which means it is refused for that byte
// and not for its length.
TEST(MainMenuDesignator, FourLettersOrDigitsFoldedNeverADevice) {
  const std::vector<DesignatorCase> cases{
      {"AB1X", "AB1X"}, {"ab1x", "AB1X"}, {"0000", "0000"}, {"COM3", "COM3"}, {"AB1", std::nullopt},
      {"AB1XY", std::nullopt}, {"AB-1", std::nullopt}, {"A B1", std::nullopt}, {"../A", std::nullopt},
      {"A:\\B", std::nullopt}, {"LPT1", std::nullopt}, {"com1", std::nullopt}, {"COM2", std::nullopt},
      {"LPT2", std::nullopt}, {"lpt3", std::nullopt}, {"", std::nullopt}, {"AB\xB1X", std::nullopt},
  };
  for (const DesignatorCase& c : cases) {
    EXPECT_EQ(normalizedDesignator(c.text), c.designator) << c.text;
    // The yes-or-no function must agree with the normalizing one on the same text, so a change to
    // either rule shows up here as a mismatch.
    EXPECT_EQ(isValidDesignator(c.text), c.designator.has_value()) << c.text;
  }
}

TEST(MainMenuDesignator, OnlyFilesNamedByADesignatorAreProjects) {
  const std::vector<DesignatorCase> cases{
      {"ABCD.LRS", "ABCD"}, {"abcd.lrs", "ABCD"},         {"AB-1.LRS", std::nullopt}, {"AB.LRS", std::nullopt},
      {"ABCDE.LRS", std::nullopt}, {"LPT1.LRS", std::nullopt}, {"ABCD.LRT", std::nullopt}, {"ABCD", std::nullopt},
  };
  for (const DesignatorCase& c : cases) EXPECT_EQ(designatorOfFile(c.text, ".LRS"), c.designator) << c.text;
}

TEST(MainMenuDesignator, KeysTakenByTheDesignatorInput) {
  EXPECT_EQ(designatorCharacter('a'), 'A');
  EXPECT_EQ(designatorCharacter('z'), 'Z');
  EXPECT_EQ(designatorCharacter('Q'), 'Q');
  EXPECT_EQ(designatorCharacter('7'), '7');
  // The refused codes include the direct neighbours of the accepted ranges: / and : around the
  // digits, @ and [ around the capitals, ` and { around the small letters. An off-by-one in a
  // range comparison would let one of them through. 177 is the byte of the shaded cell, passed as
  // an int so that it stays positive.
  for (int code : std::vector<int>{' ', '-', '.', '/', ':', '\\', '*', '?', '_', '@', '[', '`', '{', 177}) {
    EXPECT_EQ(designatorCharacter(code), std::nullopt) << code;
  }
}

// ---------------------------------------------------------------- the program

using test::kBoxPrompt;
using test::putIntAt;

// Menu rows start with 21 blanks, which puts the opening bracket of the mark in column 22.
const std::string kIndent(21, ' ');
const std::string kShadedCell(4, '\xB1');
// A hex escape runs on as long as hex digits follow. Here each one ends at a backslash, a blank, a
// comma or the closing quote; text starting with a digit or a letter from A to F right behind an
// escape would be swallowed by it.
const std::string kCellPrompt = "For selection, position cursor next to reference with \x18\x19\x1A or \x1B, and then \x11\xC4\xD9";

// Keys of the main menu without a project: row 12 starts the options program,
// which leaves the menu's screen as it was.
const std::string kToOptions = "{DOWN}{DOWN}{ENTER}";

// A background file: project_header at file byte 0, tenant_order 1..400 at
// 40, tenant_directory at 840, the sort lists from 51200. Its seven tenants
// are records 3, 1, 2, 4, 5, 6 and 7 of a tenant file of nine (projectFiles).
Bytes backgroundFile(std::size_t size, int projectMode = 0) {
  Bytes file(size, 0);
  // The writes below reach up to byte 51201, so a shorter file is returned with zeros only. That
  // is enough for cases where the size alone decides.
  if (size < 53600) return file;
  putIntAt(file, 0, projectMode);
  putIntAt(file, 2, 7);        // tenant_count
  putIntAt(file, 30, 88);      // start_year
  putIntAt(file, 32, 1);       // start_month
  putIntAt(file, 34, 10);      // analysis_years
  const int order[] = {3, 1, 2, 4, 5, 6, 7};
  // Entries are two bytes wide and counted from 1, so tenant t lies at 40 + 2 * (t - 1): tenant 3
  // at byte 44, tenant 7 at byte 52. Entries 8 to 399 stay 0, which names no record; the damage
  // cases with a raised tenant count depend on that.
  for (int t = 1; t <= 7; ++t) putIntAt(file, 40 + 2 * static_cast<std::size_t>(t - 1), order[t - 1]);
  // Entry 400 is the last one: 40 + 2 * 399 = 838. It is filled so that a load stopping short of
  // the end of the array is noticed.
  putIntAt(file, 838, 9);      // tenant_order 400
  putIntAt(file, 840, 2);      // reference_tenant_count
  // The directory counts from 0, so entry 27 lies at 840 + 2 * 27 = 894, and entry 0 at byte 840
  // is the reference tenant count set above.
  putIntAt(file, 894, 5);      // tenant_directory 27
  putIntAt(file, 51198, 4321); // store +32298
  putIntAt(file, 51200, 1234); // store -21300, the first sort list
  return file;
}

// Pads to three digits, so 7 gives P007 and 205 gives P205, both valid designators. It holds for 0
// to 999; with four digits the unsigned subtraction 3 - 4 would wrap to a huge length.
std::string cellName(int n) {
  std::string digits = std::to_string(n);
  return "P" + std::string(3 - digits.size(), '0') + digits;
}

// A machine after the title screen.
struct Machine : test::TestMachine {
  // Without this marker the program clears the screen and ends at once, before it shows a menu.
  Machine() { session.state.startup_marker() = mode::STARTUP_COMPLETE; }

  void file(const std::string& name, const Bytes& bytes) { drives.replaceFile(name, bytes); }
  // The background file "<drive><designator>.LRS" and the tenant file of
  // nine records beside it.
  void projectFiles(const std::string& background, const Bytes& bytes) {
    file(background, bytes);
    // Cuts the last four characters and appends the other extension, so the name passed in must
    // end in a three-letter extension with its dot: C:AB12.LRS leads to C:AB12.LRT. The tenant
    // file is 9 records of 4352 bytes, and that nine is the limit quoted in the damage messages.
    file(background.substr(0, background.size() - 4) + ".LRT", Bytes(9 * 4352, 0));
  }
  // Files P000, P001 ... of no particular size.
  void manyProjects(int count) {
    // The files are empty and could not be opened as projects. Tests may list them and choose them
    // up to the confirmation box, but not load them.
    for (int n = 0; n < count; ++n) file("C:" + cellName(n) + ".LRS", {});
  }
  std::string run() { return runProgram("LRMENU10"); }
  // Runs until the program waits for a key the script does not have.
  void runToKeyWait() { EXPECT_THROW(run(), KeyScriptExhausted) << dump(); }
};

// Gives single-run tests one machine and short names for its parts. Tests that need several runs
// leave m alone and create their own Machine objects.
struct MainMenu : ::testing::Test {
  Machine m;

  SharedState& state() { return m.session.state; }
  void file(const std::string& name, const Bytes& bytes) { m.file(name, bytes); }
  void projectFiles(const std::string& name, const Bytes& bytes) { m.projectFiles(name, bytes); }
  void manyProjects(int count) { m.manyProjects(count); }
  void runToKeyWait() { m.runToKeyWait(); }
  std::string run() { return m.run(); }
};

TEST_F(MainMenu, WithoutTheTitleScreenClearsTheScreenAndEnds) {
  // Undoes what the constructor of Machine set, to get the one start that shows no menu.
  state().startup_marker() = 0;
  m.screen.printAt(5, 5, "left over");
  EXPECT_EQ(run(), kReturnToOperatingSystem);
  EXPECT_EQ(m.row(5), "");
}

struct MenuRowsCase {
  std::string designator;
  // Nonzero adds the words in brackets to the reports row.
  int generateTransferFiles;
  std::vector<std::string> items;  // rows 10 onwards, row 12 marked
};

// Goes to the options program because that leaves the menu on the screen, where the rows can still
// be read after the run. Four blanks as designator mean that no project is in force; the fifth row
// then has to be blank, and with AB12 it offers a different project.
TEST_F(MainMenu, RowsWithAndWithoutAProject) {
  const std::vector<MenuRowsCase> cases{
      {"    ",
       0,
       {"[ ] - CREATE OR MAINTAIN A PROJECT", "[ ] - PRODUCE REPORTS", "[X] - SELECT NEW CONFIGURATION OPTIONS",
        "[ ] - EXIT FROM LEASORIA", ""}},
      {"    ",
       1,
       {"[ ] - CREATE OR MAINTAIN A PROJECT", "[ ] - PRODUCE REPORTS (Generate FLOWDEX Files)",
        "[X] - SELECT NEW CONFIGURATION OPTIONS", "[ ] - EXIT FROM LEASORIA", ""}},
      {"AB12",
       1,
       {"[ ] - CREATE OR MAINTAIN A PROJECT", "[ ] - PRODUCE REPORTS (Generate FLOWDEX Files)",
        "[X] - SELECT NEW CONFIGURATION OPTIONS", "[ ] - EXIT FROM LEASORIA", "[ ] - SELECT A DIFFERENT PROJECT"}},
  };
  for (const MenuRowsCase& c : cases) {
    Machine machine;
    machine.session.state.project_designator = c.designator;
    machine.session.state.generate_transfer_files() = static_cast<std::int16_t>(c.generateTransferFiles);
    // Chain argument and return code start with leftovers from an imagined earlier program, so the
    // zeros checked at the end prove that the menu resets them.
    machine.session.state.chain_argument() = 5;
    machine.session.state.return_code() = 3;
    machine.type(kToOptions);
    EXPECT_EQ(machine.runProgram("LRMENU10"), "LROPTION");
    EXPECT_EQ(machine.row(1, 1, 15), " LEASORIA +gold");
    EXPECT_EQ(machine.row(1, 67), c.designator == "    " ? "Project: None" : "Project: " + c.designator);
    EXPECT_EQ(machine.row(7), std::string(35, ' ') + "MAIN MENU");
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      // An empty item stands for a row that must be blank, so the indent is left out for it.
      EXPECT_EQ(machine.row(10 + static_cast<int>(i)), c.items[i].empty() ? "" : kIndent + c.items[i]) << i;
    }
    EXPECT_EQ(machine.row(25), "    " + kBoxPrompt);
    EXPECT_EQ(machine.session.state.chain_argument(), 0);
    EXPECT_EQ(machine.session.state.return_code(), 0);
  }
}

struct FreeSpaceCase {
  std::uint64_t bytes;
  // Eleven columns wide, right-aligned with commas, which is room for 999,999,999.
  std::string figure;
};

TEST_F(MainMenu, FreeSpaceLineShowsTheBytesOfTheDataDrive) {
  const std::vector<FreeSpaceCase> cases{
      {1'234'567, "  1,234,567"}, {53'600, "     53,600"}, {999'999'999, "999,999,999"}, {0, "          0"}};
  for (const FreeSpaceCase& c : cases) {
    Machine machine;
    machine.drives.setFreeSpace('C', c.bytes);
    machine.type(kToOptions);
    EXPECT_EQ(machine.runProgram("LRMENU10"), "LROPTION");
    // Eighteen blanks and eleven columns of figure put the last digit in column 29 and the B of
    // Bytes in column 31. The two attribute checks below rely on these positions.
    EXPECT_EQ(machine.row(23), std::string(18, ' ') + c.figure + " Bytes available on Data Drive");
    // The figure blinks in the header's colour; the words that follow do not.
    EXPECT_NE(machine.screen.cell(23, 29).attr & 0x80, 0) << c.bytes;
    // Bit 0x80 of a text attribute is the blink bit, so it must be set under the digit and clear
    // under the word.
    EXPECT_EQ(machine.screen.cell(23, 31).attr & 0x80, 0) << c.bytes;
  }
}

TEST_F(MainMenu, FreeSpaceLineOfAnUnavailableDrive) {
  // The test drives have no D:, which makes the data drive unavailable without any simulated
  // failure.
  state().data_drive = "D:";
  m.type(kToOptions);
  EXPECT_EQ(run(), "LROPTION");
  EXPECT_EQ(m.row(23), std::string(18, ' ') + "The Data drive is currently unavailable");
}

TEST_F(MainMenu, AnUnavailableDataDriveListsNoProjects) {
  projectFiles("C:AB12.LRS", backgroundFile(53600));  // on drive C:, not on the data drive D:
  state().data_drive = "D:";
  m.type("{ENTER}");
  runToKeyWait();
  EXPECT_EQ(m.screen.text(4, 9, 4), kShadedCell);
  // With no project listed, the new-name cell is the first cell and Exit follows directly. Columns
  // 8 to 73 are the inside of the box, between the borders in columns 7 and 74.
  EXPECT_EQ(m.row(5, 8, 66), " Exit");
  EXPECT_EQ(m.row(6, 8, 66), "");
  EXPECT_EQ(m.row(23), std::string(18, ' ') + "The Data drive is currently unavailable");
}

TEST_F(MainMenu, ExitClearsTheScreenAndStartsTheTransferExit) {
  // UP on the first row wraps to the last. Without a project that is row 13, the exit; with a
  // project in force the same key reaches row 14, a different project, and other scripts use it
  // for that.
  m.type("{UP}{ENTER}");
  EXPECT_EQ(run(), "LRKYVFLX");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(m.row(row), "") << row;
}

// With a project in force no selection list comes up: the two keys lead straight to the report
// menu. Without one the same row asks for a project first, as the loading tests show.
TEST_F(MainMenu, WithAProjectReportsStartTheReportMenu) {
  state().project_designator = "AB12";
  m.type("{DOWN}{ENTER}");
  EXPECT_EQ(run(), "LRMENU40");
}

// ---------------------------------------------------------------- new names

TEST_F(MainMenu, CreatingAProjectClearsStoreAndProjectAndOpensTheDataMenu) {
  state().bypass_keyboard_control() = 1;  // lower case reaches the program
  // Index 1 of the header is the tenant count, the integer at byte 2 of a background file, so the
  // zero tenant count checked later shows that the header was cleared.
  state().project_header[1] = 3;
  state().tenant_order[5] = 4;
  state().tenant_order[400] = 8;
  state().tenant_directory[12] = 2;
  // Marks the lowest, a middle and the highest integer of the store, so that a clear that misses
  // either end is caught by the check over all its bytes.
  m.session.store.putInt(ResidentStore::kLowest, 5);
  m.session.store.putInt(0, 77);
  m.session.store.putInt(ResidentStore::kHighest - 1, 9);
  // "-" ends the movement and is refused; "ab" is too short; LPT1 is a
  // device; the fifth character is ignored and Backspace removes the fourth.
  m.type("{ENTER}-ab{ENTER}LPT1{ENTER}ab1xz{BS}x{ENTER}{ENTER}{ENTER}");
  // The last three ENTER keys end the name, answer Yes and take the first row of the data menu,
  // which starts the full system.
  EXPECT_EQ(run(), "LRKYVN16");
  EXPECT_EQ(state().project_designator, "AB1X");
  EXPECT_EQ(state().new_project_flag(), mode::NEW_PROJECT);
  EXPECT_EQ(state().continuation_code(), mode::NO_CONTINUATION);
  EXPECT_EQ(state().tenant_count(), 0);
  EXPECT_EQ(state().tenant_order[5], 0);
  EXPECT_EQ(state().tenant_order[400], 0);
  EXPECT_EQ(state().tenant_directory[12], 0);
  const auto store = m.session.store.bytes(ResidentStore::kLowest, ResidentStore::kSize);
  EXPECT_TRUE(std::all_of(store.begin(), store.end(), [](std::uint8_t b) { return b == 0; }));
  // One bell for the short name and one for the device name. The refused hyphen and the ignored
  // fifth character therefore make no sound.
  EXPECT_EQ(m.screen.bellCount(), 2);
  // Creating a project only prepares memory; the menu itself writes no background file.
  EXPECT_FALSE(m.drives.exists("C:AB1X.LRS"));
  // The data menu of a new project.
  EXPECT_EQ(m.row(1, 67), "Project: AB1X");
  EXPECT_EQ(m.row(7), std::string(25, ' ') + "DATA CREATION/MAINTENANCE MENU");
  EXPECT_EQ(m.row(10), kIndent + "[X] - START this New Project (FULL SYSTEM)");
  EXPECT_EQ(m.row(11), kIndent + "[ ] - START this New Project (QUICK FRONT-END)");
  EXPECT_EQ(m.row(12), kIndent + "[ ] - INITIALIZE Project from Custom Package");
  EXPECT_EQ(m.row(13), kIndent + "[ ] - RESTORE this Project from diskettes");
  EXPECT_EQ(m.row(14), kIndent + "[ ] - RETURN to Main Menu");
  EXPECT_EQ(m.row(15), "");
  EXPECT_EQ(m.row(16), "       This is a new Project!  You may select START, RESTORE, or RETURN");
  EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
}

// Leaves bypass_keyboard_control as the machine sets it, unlike the test before, and must reach
// the same designator from lower-case keys.
TEST_F(MainMenu, CapsLockTurnsTypedLettersIntoTheDesignator) {
  m.type("{ENTER}ab1x{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(run(), "LRKYVN16");
  EXPECT_EQ(state().project_designator, "AB1X");
}

TEST_F(MainMenu, TheNewNameCellAndItsPrompt) {
  m.type("{ENTER}");
  runToKeyWait();
  EXPECT_EQ(m.screen.text(3, 7, 68), "\xC9" + std::string(66, '\xCD') + "\xBB");
  // The prompt is set into the bottom border: the corner and 16 bars fill columns 7 to 23, the 35
  // characters of text run from column 24 to 58, and the corner closes the box in column 74.
  EXPECT_EQ(m.screen.text(20, 7, 17), "\xC8" + std::string(16, '\xCD'));
  EXPECT_EQ(m.row(20, 24, 35), "Select a Data Set or enter new name");
  EXPECT_EQ(m.screen.text(20, 74, 1), "\xBC");
  // Sixteen rows, 4 to 19, lie inside the box. This is the height of a column of cells and the 16
  // in the cell arithmetic of the two-page tests.
  for (int row = 4; row <= 19; ++row) {
    EXPECT_EQ(m.screen.text(row, 7, 1), "\xBA") << row;
    EXPECT_EQ(m.screen.text(row, 74, 1), "\xBA") << row;
  }
  EXPECT_EQ(m.screen.text(4, 9, 4), kShadedCell);
  EXPECT_EQ(m.row(5, 8, 66), " Exit");
  EXPECT_EQ(m.row(6, 8, 66), "");
  EXPECT_EQ(m.row(25), "  " + kCellPrompt);
  EXPECT_EQ(m.row(23), std::string(18, ' ') + " 10,000,000 Bytes available on Data Drive");
  EXPECT_EQ(m.screen.cursorRow(), 4);
  EXPECT_EQ(m.screen.cursorColumn(), 9);
}

TEST_F(MainMenu, TypingStartsTheNameAtTheCell) {
  m.type("{ENTER}a");
  runToKeyWait();
  EXPECT_EQ(m.row(23, 19), "   Enter Four Character Project Designator");
  // The typed letter shows folded to upper case, underscores mark the places still open, and the
  // cursor has moved from column 9 to 10.
  EXPECT_EQ(m.screen.text(4, 9, 4), "A___");
  EXPECT_EQ(m.screen.cursorColumn(), 10);
}

TEST_F(MainMenu, AShortNameShowsFourAndAFreshField) {
  m.type("{ENTER}ab{ENTER}");
  runToKeyWait();
  EXPECT_EQ(m.row(23, 27, 4), "FOUR");
  EXPECT_EQ(m.screen.text(4, 9, 4), kShadedCell);
  EXPECT_EQ(m.screen.bellCount(), 1);
  // A refused name must not reach the shared state; the four blanks still say that no project is
  // in force.
  EXPECT_EQ(state().project_designator, "    ");
}

// The five names have the right shape, so only the device check can stop them. The message differs
// from the one for a short name, but the bell and the fresh shaded cell are the same.
TEST_F(MainMenu, DeviceNamesAreRefused) {
  for (const std::string& name : std::vector<std::string>{"LPT1", "COM1", "COM2", "LPT2", "LPT3"}) {
    Machine machine;
    machine.type("{ENTER}" + name + "{ENTER}");
    EXPECT_THROW(machine.runProgram("LRMENU10"), KeyScriptExhausted);
    EXPECT_EQ(machine.row(23, 13, 46), "That is a reserved Device Name...enter another") << name;
    EXPECT_EQ(machine.screen.text(4, 9, 4), kShadedCell) << name;
    EXPECT_EQ(machine.screen.bellCount(), 1) << name;
  }
}

TEST_F(MainMenu, AnEmptyNameReturnsToTheCells) {
  // ENTER without typed characters chooses nothing, so the list is still open and DOWN moves from
  // the new-name cell to Exit. The options keys then work only if the main menu is back.
  m.type("{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}" + kToOptions);
  EXPECT_EQ(run(), "LROPTION");
  EXPECT_EQ(state().project_designator, "    ");
}

TEST_F(MainMenu, TheConfirmationBox) {
  m.type("{ENTER}NEW1{ENTER}");
  runToKeyWait();
  // The name, colon and question take 13 columns from column 30, so the bracket opens in column 44
  // and the cursor waits inside it in column 45, on Yes. A further ENTER thus confirms.
  EXPECT_EQ(m.row(22, 30), "NEW1:Correct? [ ] Yes");
  EXPECT_EQ(m.row(23), std::string(43, ' ') + "[ ] No");
  EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
  EXPECT_EQ(m.screen.cursorRow(), 22);
  EXPECT_EQ(m.screen.cursorColumn(), 45);
}

TEST_F(MainMenu, NoRestoresTheDesignatorInForce) {
  projectFiles("C:AB12.LRS", backgroundFile(53600));
  state().project_designator = "ZZ99";
  // UP and ENTER take the last row, a different project; ENTER picks AB12, DOWN and ENTER answer
  // No. From AB12 one UP wraps to Exit, and the rest starts the options program.
  m.type("{UP}{ENTER}{ENTER}{DOWN}{ENTER}{UP}{ENTER}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(run(), "LROPTION");
  EXPECT_EQ(state().project_designator, "ZZ99");
  // The file counts 7 tenants, so 0 shows that nothing was loaded before the answer.
  EXPECT_EQ(state().tenant_count(), 0);
}

struct SpaceCase {
  std::string dataDrive;
  std::uint64_t freeBytes;
  bool refused;
};

// The limit itself is refused: 53600 bytes free are too few and 53601 are enough. A refused case
// runs twice, once to read the message while the program waits and once to go on with a key.
TEST_F(MainMenu, ANewProjectNeedsMoreThan53600BytesFree) {
  const std::vector<SpaceCase> cases{{"C:", 53'600, true}, {"C:", 53'601, false}, {"C:", 0, true}};
  for (const SpaceCase& c : cases) {
    for (bool pressKey : {false, true}) {
      Machine machine;
      machine.session.state.data_drive = c.dataDrive;
      machine.drives.setFreeSpace('C', c.freeBytes);
      machine.session.store.putInt(0, 77);
      machine.type("{ENTER}NEW1{ENTER}{ENTER}");
      if (!c.refused) {
        machine.type("{ENTER}");
        EXPECT_EQ(machine.run(), "LRKYVN16");
        EXPECT_EQ(machine.session.state.new_project_flag(), mode::NEW_PROJECT);
        EXPECT_EQ(machine.session.state.project_designator, "NEW1");
        EXPECT_EQ(machine.session.store.getInt(0), 0);
        // An accepted case shows no message to wait at, so the second pass with a key press is
        // skipped.
        break;
      }
      const std::string drive(1, c.dataDrive[0]);
      if (!pressKey) {
        machine.runToKeyWait();
        EXPECT_EQ(machine.row(17), "       There is not enough free space on the Data Drive to create a new") << drive;
        EXPECT_EQ(machine.row(18), "       Project.  Exit to DOS and clear at least 53600 bytes of space on");
        EXPECT_EQ(machine.row(19),
                  "       drive " + drive + " before continuing.  Press any key to return to Main Menu...");
        EXPECT_EQ(machine.screen.bellCount(), 2);
        continue;
      }
      // Any key: the main menu without a project; nothing was cleared.
      machine.type(" " + kToOptions);
      EXPECT_EQ(machine.run(), "LROPTION");
      EXPECT_EQ(machine.session.state.project_designator, "    ");
      EXPECT_EQ(machine.row(1, 67), "Project: None");
      // The 77 survives, which shows that the space check comes before the store is cleared. An
      // accepted project leaves 0 here.
      EXPECT_EQ(machine.session.store.getInt(0), 77);
      EXPECT_NE(machine.session.state.new_project_flag(), mode::NEW_PROJECT);
    }
  }
}

// ---------------------------------------------------------------- the list

// A data drive that is gone is unavailable, not short of room.
TEST_F(MainMenu, ANewProjectOnAnUnavailableDataDriveIsRefusedAsSuch) {
  state().data_drive = "D:";
  std::string shown;
  // Runs while the program waits for a key and copies the message, because the main menu has
  // replaced it by the end of the run. The test for an empty string keeps the first copy.
  m.keyboard.atWait = [&] {
    if (shown.empty() && m.row(17).find("unavailable") != std::string::npos) shown = m.row(17) + "\n" + m.row(18);
  };
  m.type("{ENTER}NEW1{ENTER}{ENTER}X" + kToOptions);
  EXPECT_EQ(run(), "LROPTION");
  EXPECT_EQ(shown,
            "       The Data Drive is unavailable, so a new Project cannot be created on it.\n"
            "       Press any key to return to Main Menu...");
  EXPECT_EQ(state().project_designator, "    ");
}

TEST_F(MainMenu, NamesThatAreNoDesignatorsAreNotListed) {
  // For GOOD.LRT the helper writes the same name twice, so the tenant bytes remain. Only GOOD.LRS
  // gives a cell.
  for (const char* name : {"AB-1.LRS", "AB.LRS", "ABCDE.LRS", "LPT1.LRS", "GOOD.LRS", "GOOD.LRT", "A1.LRS"}) {
    projectFiles(std::string("C:") + name, backgroundFile(53600));
  }
  m.type("{ENTER}");
  runToKeyWait();
  EXPECT_EQ(m.row(4, 8, 66), " GOOD");
  EXPECT_EQ(m.screen.text(5, 9, 4), kShadedCell);
  EXPECT_EQ(m.row(6, 8, 66), " Exit");
  EXPECT_EQ(m.row(7, 8, 66), "");
}

// 206 projects and the new-name cell make 207 cells on two pages.
struct MainMenuTwoPages : MainMenu {
  // A page has 13 columns of 16 cells, 208 in all, and PgDn and Exit take two of them. 206
  // projects therefore fill page one exactly and push the new-name cell to page two. The two files
  // with bad names must not count, or the cells would shift.
  MainMenuTwoPages() {
    manyProjects(206);
    file("C:AB-1.LRS", {});
    file("C:ABCDE.LRS", {});
  }
};

TEST_F(MainMenuTwoPages, PageOneHolds206CellsThenPgDnAndExit) {
  m.type("{ENTER}");
  runToKeyWait();
  for (int item = 0; item < 206; ++item) {
    const int row = 4 + item % 16;
    // Cells run down a column first, and columns are five apart. Item 205 is 12 * 16 + 13, so it
    // stands in row 17, column 69, directly above PgDn.
    const int column = 9 + 5 * (item / 16);
    EXPECT_EQ(m.screen.text(row, column, 4), cellName(item)) << item;
  }
  EXPECT_EQ(m.screen.text(18, 69, 4), "PgDn");
  EXPECT_EQ(m.screen.text(19, 69, 4), "Exit");
  EXPECT_EQ(m.row(4, 8, 66), " P000 P016 P032 P048 P064 P080 P096 P112 P128 P144 P160 P176 P192");
  EXPECT_EQ(m.row(17, 8, 66), " P013 P029 P045 P061 P077 P093 P109 P125 P141 P157 P173 P189 P205");
}

TEST_F(MainMenuTwoPages, PageTwoHoldsOnlyTheNewNameCellPgUpAndExit) {
  // From P000 the first UP wraps to Exit and the second reaches PgDn.
  m.type("{ENTER}{UP}{UP}{ENTER}");
  runToKeyWait();
  EXPECT_EQ(m.screen.text(4, 9, 4), kShadedCell);
  EXPECT_EQ(m.row(4, 13, 61), "");
  EXPECT_EQ(m.row(5, 8, 66), " PgUp");
  EXPECT_EQ(m.row(6, 8, 66), " Exit");
  for (int row = 7; row <= 19; ++row) EXPECT_EQ(m.row(row, 8, 66), "") << row;
  EXPECT_EQ(m.row(25), "  " + kCellPrompt);
}

struct MoveCase {
  std::string keys;
  std::string chosen;
};

// The expected cells fit one run of 208 slots with P000 at 0, PgDn at 206 and Exit at 207. DOWN
// and UP step by 1, RIGHT and LEFT by 16. RIGHT past the end goes to slot 0: thirteen of them lead
// over P192 back to P000. LEFT below 0 goes to the last slot, so two of them from P000 give Exit
// and then 207 - 16 = P191. PgUp returns to P000, whatever cell was left on page one.
TEST_F(MainMenuTwoPages, CursorMovesInTwoDimensionsAndWraps) {
  const std::string pageTwo = "{UP}{UP}{ENTER}";
  const std::vector<MoveCase> cases{
      {"", "P000"},
      {"{DOWN}", "P001"},
      {"{RIGHT}", "P016"},
      {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}", "P016"},
      {"{RIGHT}{UP}", "P015"},
      {"{UP}{UP}{UP}", "P205"},
      {"{LEFT}{LEFT}", "P191"},
      {"{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}", "P192"},
      {"{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}", "P000"},
      {"{UP}{DOWN}{DOWN}", "P001"},
      {pageTwo + "{DOWN}{ENTER}{DOWN}", "P001"},
      {pageTwo + "{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{RIGHT}", "P016"},
      {pageTwo + "{LEFT}{UP}{ENTER}{LEFT}{LEFT}", "P191"},
  };
  for (const MoveCase& c : cases) {
    Machine machine;
    machine.manyProjects(206);
    // The final ENTER opens the confirmation box, whose text names the chosen cell; the script
    // ends there, before any file is opened.
    machine.type("{ENTER}" + c.keys + "{ENTER}");
    EXPECT_THROW(machine.runProgram("LRMENU10"), KeyScriptExhausted) << c.keys;
    EXPECT_EQ(machine.row(22, 30), c.chosen + ":Correct? [ ] Yes") << c.keys;
  }
}

TEST_F(MainMenuTwoPages, ExitFromPageTwoRestoresTheDesignator) {
  state().project_designator = "ZZ99";
  // Page two opens on the new-name cell, so a single UP wraps to Exit.
  m.type("{UP}{ENTER}{UP}{UP}{ENTER}{UP}{ENTER}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(run(), "LROPTION");
  EXPECT_EQ(state().project_designator, "ZZ99");
}

// ---------------------------------------------------------------- loading

TEST_F(MainMenu, BackgroundFilesOf53600And53632BytesLoad) {
  for (std::size_t size : {53600U, 53632U}) {
    Machine machine;
    SharedState& s = machine.session.state;
    s.new_project_flag() = mode::NEW_PROJECT;
    s.continuation_code() = mode::REPEAT_COMPUTATION;
    // Leftovers that the load has to replace: the file holds 1 for this order entry and 0 for
    // directory entry 13.
    s.tenant_order[2] = 99;
    s.tenant_directory[13] = 6;
    machine.projectFiles("C:AB12.LRS", backgroundFile(size));
    // Produce reports: the selection, then the report menu.
    machine.type("{DOWN}{ENTER}{ENTER}{ENTER}");
    EXPECT_EQ(machine.runProgram("LRMENU10"), "LRMENU40") << size;
    EXPECT_EQ(s.project_designator, "AB12");
    EXPECT_EQ(s.new_project_flag(), mode::EXISTING_PROJECT);
    EXPECT_EQ(s.continuation_code(), mode::NO_CONTINUATION);
    EXPECT_EQ(s.project_mode(), 0);
    EXPECT_EQ(s.tenant_count(), 7);
    EXPECT_EQ(s.start_year(), 88);
    EXPECT_EQ(s.tenant_order[1], 3);
    EXPECT_EQ(s.tenant_order[2], 1);
    EXPECT_EQ(s.tenant_order[400], 9);
    EXPECT_EQ(s.reference_tenant_count(), 2);
    EXPECT_EQ(s.tenant_directory[13], 0);
    EXPECT_EQ(s.tenant_directory[27], 5);
    // Bytes 51198 and 51200 are neighbours in the file but go to store offsets 32298 and -21300,
    // so these two checks cover both sides of the break.
    EXPECT_EQ(machine.session.store.getInt(32298), 4321);
    EXPECT_EQ(machine.session.store.getInt(-21300), 1234);
    // This 7 equals the tenant count of the file; it is not one of the two values that
    // backgroundFile places for the store.
    EXPECT_EQ(machine.session.store.getInt(-18900 + 2), 7);
    EXPECT_EQ(machine.drives.fileLength("C:AB12.LRS"), size);
  }
}

// Damaged projects: each a few bytes of a sound one changed. The damage is
// named when the project is opened, the files stay as they are, and the
// user goes on where the menu led.
TEST_F(MainMenu, DamagedProjectsAreNamedWhenOpened) {
  struct Case {
    const char* what;
    // Gets both files, so a case can damage either one before they are put on the drive.
    std::function<void(Bytes& background, Bytes& tenants)> damage;
    std::vector<std::string> lines;  // rows 22 to 24
  };
  const auto at = [](std::size_t offset, int value) {
    // Captures by value, since the returned function is called long after offset and value have
    // gone out of scope. Byte 2 is the tenant count, 30 the start year, 32 the start month, 34 the
    // analysis years and 44 the order entry of tenant 3. A count of 12 reaches order entries 8 to
    // 12, which are 0: tenant 8 is named and the other four are counted. With 450, two findings
    // fill the rows and the third is only counted in front of the prompt.
    return [=](Bytes& background, Bytes&) { putIntAt(background, offset, value); };
  };
  const std::string press = "Press any key to continue...";
  const std::vector<Case> cases{
      {"tenant count below 0", at(2, -1), {"Its tenant count -1 is below 0.", "", press}},
      {"tenant count beyond the file",
       at(2, 12),
       {"Its tenant count 12 is beyond the 9 records of C:AB12.LRT.",
        "Tenant 8 names record 0, outside C:AB12.LRT (and 4 more).", press}},
      {"tenant count beyond what a project holds",
       at(2, 450),
       {"Its tenant count 450 is beyond the 400 tenants a project holds.",
        "Its tenant count 450 is beyond the 9 records of C:AB12.LRT.", "(and 1 more)  " + press}},
      {"start year", at(30, 250), {"Its start year 250 is outside 80 to 199.", "", press}},
      {"start month", at(32, 13), {"Its start month 13 is outside 1 to 12.", "", press}},
      {"no analysis years", at(34, 0), {"Its number of analysis years 0 is outside 1 to 31.", "", press}},
      {"too many analysis years", at(34, 32), {"Its number of analysis years 32 is outside 1 to 31.", "", press}},
      {"order entry outside the file", at(44, 99), {"Tenant 3 names record 99, outside C:AB12.LRT.", "", press}},
      {"tenant file of 0 bytes",
       [](Bytes&, Bytes& tenants) { tenants.clear(); },
       {"Its tenant file C:AB12.LRT is empty, though the project counts 7 tenants.", "", press}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    Bytes background = backgroundFile(53600);
    Bytes tenants(9 * 4352, 0);
    c.damage(background, tenants);
    machine.file("C:AB12.LRS", background);
    machine.file("C:AB12.LRT", tenants);
    std::vector<std::string> shown;
    machine.keyboard.atWait = [&] {
      // Takes rows 21 to 24 at the first wait that shows the damage, since the X then lets the
      // report menu start.
      if (shown.empty() && machine.row(21).find("is damaged") != std::string::npos) {
        shown = {machine.row(21), machine.row(22, 3), machine.row(23, 3), machine.row(24, 3)};
      }
    };
    // Produce reports: the selection, the damage, then the report menu.
    machine.type("{DOWN}{ENTER}{ENTER}{ENTER}X");
    EXPECT_EQ(machine.run(), "LRMENU40");
    ASSERT_EQ(shown.size(), 4U);
    EXPECT_EQ(shown[0], "  Project AB12 is damaged; its files are left as they are:");
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()), c.lines);
    // The comparison with the damaged bytes shows that opening repairs nothing on the drive.
    EXPECT_EQ(machine.drives.readFile("C:AB12.LRS"), background);
    EXPECT_EQ(machine.drives.readFile("C:AB12.LRT"), tenants);
  }
}

// A sound project opens without a word; a missing tenant file of a project
// without tenants is no damage.
TEST_F(MainMenu, SoundProjectsOpenWithoutAWord) {
  Bytes empty = backgroundFile(53600);
  putIntAt(empty, 2, 0);
  for (const bool withTenants : {true, false}) {
    Machine machine;
    if (withTenants) {
      machine.projectFiles("C:AB12.LRS", backgroundFile(53600));
    } else {
      machine.file("C:AB12.LRS", empty);
    }
    // The script has no key to spare, so a message that waited for one would use it up and end the
    // run with an exception.
    machine.type("{DOWN}{ENTER}{ENTER}{ENTER}");
    EXPECT_EQ(machine.run(), "LRMENU40");
    EXPECT_EQ(machine.screen.bellCount(), 0);
  }
}

// A background file that cannot be read is refused like one of a wrong
// length, and the project in the store stays as it was.
TEST_F(MainMenu, BackgroundFileThatCannotBeReadIsRefused) {
  projectFiles("C:AB12.LRS", backgroundFile(53600));
  m.session.store.putInt(0, 77);
  state().project_designator = "ZZ99";
  m.drives.failReadsOf = "C:AB12.LRS";
  std::string shown;
  m.keyboard.atWait = [&] {
    // The message is gone after the X, so it is kept at the wait. The project in force and the 77
    // in the store are checked afterwards, at the next wait.
    if (shown.empty() && m.row(21).find("cannot be read") != std::string::npos) shown = m.row(21) + "\n" + m.row(22);
  };
  m.type("{UP}{ENTER}{ENTER}{ENTER}X{ESC}");
  runToKeyWait();
  EXPECT_EQ(shown, "      The selected project cannot be read:\n      ERROR #72 (disk media error) AT read C:AB12.LRS");
  EXPECT_EQ(state().project_designator, "ZZ99");
  EXPECT_EQ(m.session.store.getInt(0), 77);
}

struct RefusedCase {
  std::size_t size;
  std::vector<std::pair<int, std::string>> lines;  // (row, text from column 1)
};

// Size decides by exact match: 46592 is named as the old format, and 53601, one byte over an
// accepted size, is as unknown as 0. The figure is printed five columns wide, hence the extra
// blanks before 1000 and 0.
TEST_F(MainMenu, OtherFileSizesAreRefusedAndTheDesignatorRestored) {
  const std::string column7(6, ' ');
  const std::string column10(9, ' ');
  const std::string column11(10, ' ');
  const std::vector<RefusedCase> cases{
      {46592,
       {{21, column10 + "   The selected project appears to be in the OLD LR format."},
        {22, column10 + "Please convert it to the new format with the LROLDNEW program"},
        {23, column10 + "   before attempting to access it under the new LR System."},
        {24, column10 + "               Press any key to continue..."}}},
      {1000,
       {{21, column7 + "The selected project has an unrecognized file length of  1000 bytes,"},
        {22, column7 + "and cannot be accessed by Leasoria.  Please call Quentis for assistance."},
        {23, column11 + "               Press any key to continue..."}}},
      {0, {{21, column7 + "The selected project has an unrecognized file length of     0 bytes,"}}},
      {53601, {{21, column7 + "The selected project has an unrecognized file length of 53601 bytes,"}}},
  };
  for (const RefusedCase& c : cases) {
    for (bool pressKey : {false, true}) {
      Machine machine;
      SharedState& s = machine.session.state;
      s.project_designator = "ZZ99";
      s.tenant_count() = 4;
      machine.session.store.putInt(0, 77);
      machine.drives.replaceFile("C:AB12.LRS", Bytes(c.size, 0));
      // A different project: AB12 from the list, Yes.
      machine.type("{UP}{ENTER}{ENTER}{ENTER}");
      if (!pressKey) {
        EXPECT_THROW(machine.runProgram("LRMENU10"), KeyScriptExhausted);
        for (const auto& [row, text] : c.lines) EXPECT_EQ(machine.row(row), text) << c.size;
        EXPECT_EQ(machine.screen.bellCount(), 1);
        continue;
      }
      // Any key, back to the cells, Exit (above the first cell), options.
      machine.type(" {UP}{ENTER}{DOWN}{DOWN}{ENTER}");
      EXPECT_EQ(machine.runProgram("LRMENU10"), "LROPTION") << c.size;
      EXPECT_EQ(s.project_designator, "ZZ99");
      EXPECT_EQ(machine.row(1, 67), "Project: ZZ99");
      // The count of 4 and the 77 belong to ZZ99. They show that a refused file replaces nothing
      // of the project already in memory.
      EXPECT_EQ(s.tenant_count(), 4);
      EXPECT_EQ(machine.session.store.getInt(0), 77);
      EXPECT_EQ(machine.drives.fileLength("C:AB12.LRS"), c.size);
    }
  }
}

TEST_F(MainMenu, AConversionIsReSortedOnItsFirstSelection) {
  projectFiles("C:AB12.LRS", backgroundFile(53600, project_mode_value::CONVERSION_PENDING));
  // A second machine stops at the prompt so that its text can be read, while m gets one more key
  // and goes on to the re-sort.
  Machine waiting;
  waiting.projectFiles("C:AB12.LRS", backgroundFile(53600, project_mode_value::CONVERSION_PENDING));
  waiting.type("{ENTER}{ENTER}{ENTER}");
  EXPECT_THROW(waiting.runProgram("LRMENU10"), KeyScriptExhausted);
  EXPECT_EQ(waiting.row(22), std::string(21, ' ') + "First access of an Old-New conversion.");
  EXPECT_EQ(waiting.row(23), std::string(28, ' ') + "Press any key to re-sort...");
  EXPECT_EQ(waiting.screen.bellCount(), 2);
  m.type("{ENTER}{ENTER}{ENTER} ");
  EXPECT_EQ(run(), "LRCONVA7");
  // The pending mode has been replaced in the state before the re-sort program starts, and the
  // continuation and return codes carry the way back to the main menu.
  EXPECT_EQ(state().project_mode(), project_mode_value::FULL_PROJECT);
  EXPECT_EQ(state().continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  EXPECT_EQ(state().return_code(), mode::TO_MAIN_MENU);
  EXPECT_EQ(state().new_project_flag(), mode::EXISTING_PROJECT);
  EXPECT_EQ(state().tenant_count(), 7);
}

TEST_F(MainMenu, AQuickProjectGoesStraightToTheQuickInput) {
  projectFiles("C:AB12.LRS", backgroundFile(53600, project_mode_value::QUICK_PROJECT));
  // The same keys that open the data menu for a full project; here the mode read from the file
  // starts the quick input directly after Yes.
  m.type("{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(run(), "LRQKYV18");
  EXPECT_EQ(state().project_mode(), project_mode_value::QUICK_PROJECT);
}

// Selecting from row 14 only changes the project, so the options keys work in the main menu right
// after Yes. Coming from the first row, the same choice would lead on to the data menu.
TEST_F(MainMenu, ADifferentProjectLoadedFromTheMenuReturnsToTheMainMenu) {
  projectFiles("C:AB12.LRS", backgroundFile(53600));
  state().project_designator = "ZZ99";
  m.type("{UP}{ENTER}{ENTER}{ENTER}" + kToOptions);
  EXPECT_EQ(run(), "LROPTION");
  EXPECT_EQ(state().project_designator, "AB12");
  EXPECT_EQ(state().tenant_count(), 7);
  EXPECT_EQ(m.row(14), kIndent + "[ ] - SELECT A DIFFERENT PROJECT");
}

TEST_F(MainMenu, AnExistingNameTypedAsNewSelectsTheProject) {
  const Bytes original = backgroundFile(53600);
  projectFiles("C:AB12.LRS", original);
  // DOWN passes AB12 and reaches the new-name cell, where the existing name is typed. The last
  // DOWN and ENTER tell the two menus apart: the second row starts LRKYVT18 for an existing
  // project but LRQKYV18 for a new one.
  m.type("{ENTER}{DOWN}ab12{ENTER}{ENTER}{DOWN}{ENTER}");
  EXPECT_EQ(run(), "LRKYVT18");
  EXPECT_EQ(state().new_project_flag(), mode::EXISTING_PROJECT);
  EXPECT_EQ(state().tenant_count(), 7);
  EXPECT_EQ(m.drives.readFile("C:AB12.LRS"), original);
}

TEST_F(MainMenu, AProjectBeyondThe400ListedIsStillFoundOnTheDrive) {
  const Bytes original = backgroundFile(53600);
  {
    Machine listing;
    listing.manyProjects(401);
    listing.file("C:ZZZZ.LRS", original);
    // Page 2 holds cells 207..401: the new-name cell is the 195th, above PgUp.
    listing.type("{ENTER}{UP}{UP}{ENTER}");
    listing.runToKeyWait();
    // The list stops at 400 projects, P000 to P399, and page one holds the first 206. Page two
    // thus starts with P206; its 195th cell has index 194 = 12 * 16 + 2 and stands in row 6,
    // column 69. Neither P400 nor ZZZZ is shown.
    EXPECT_EQ(listing.screen.text(4, 9, 4), "P206");
    EXPECT_EQ(listing.screen.text(5, 69, 4), "P399");
    EXPECT_EQ(listing.screen.text(6, 69, 4), kShadedCell);
    EXPECT_EQ(listing.screen.text(7, 69, 4), "PgUp");
    EXPECT_EQ(listing.screen.text(8, 69, 4), "Exit");
  }
  manyProjects(401);
  projectFiles("C:ZZZZ.LRS", original);
  // On page two, three UP keys pass Exit and PgUp and stop at the new-name cell.
  m.type("{ENTER}{UP}{UP}{ENTER}{UP}{UP}{UP}ZZZZ{ENTER}{ENTER}{DOWN}{ENTER}");
  EXPECT_EQ(run(), "LRKYVT18");
  EXPECT_EQ(state().project_designator, "ZZZZ");
  EXPECT_EQ(state().new_project_flag(), mode::EXISTING_PROJECT);
  EXPECT_EQ(state().tenant_count(), 7);
  EXPECT_EQ(m.drives.readFile("C:ZZZZ.LRS"), original);
}

TEST_F(MainMenu, AProjectBeyondThe400ListedIsRefusedByItsSizeNeverCreated) {
  // The 402nd project on the drive is in the old format: typed as a new name
  // it is found on the drive, refused, and nothing is cleared or written.
  const Bytes oldFormat(46592, 0);
  manyProjects(401);
  file("C:ZZZZ.LRS", oldFormat);
  state().project_designator = "AB12";
  state().tenant_count() = 4;
  m.session.store.putInt(0, 77);
  // Four DOWN keys reach row 14, which exists because AB12 is in force.
  m.type("{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{UP}{UP}{ENTER}{UP}{UP}{UP}ZZZZ{ENTER}{ENTER}");
  runToKeyWait();
  EXPECT_EQ(m.row(21), "            The selected project appears to be in the OLD LR format.");
  EXPECT_EQ(m.screen.bellCount(), 1);
  EXPECT_NE(state().new_project_flag(), mode::NEW_PROJECT);
  EXPECT_EQ(state().tenant_count(), 4);
  EXPECT_EQ(m.session.store.getInt(0), 77);
  EXPECT_EQ(m.drives.readFile("C:ZZZZ.LRS"), oldFormat);
}

// ---------------------------------------------------------------- data menu

struct HandOverCase {
  bool newProject;
  std::string keys;  // after the main menu's first row
  std::string program;
  std::string designatorAfter;
};

// An existing project has nine rows in the data menu and a new one five, so UP counts from the
// end: six of them reach the fourth row, a new edition. The third row opens the interface menu
// with three rows of its own. Returning to the main menu keeps an existing designator but blanks
// that of a new project.
TEST_F(MainMenu, DataMenuHandOvers) {
  const std::vector<HandOverCase> cases{
      {false, "{ENTER}", "LRKYVN16", "AB12"},
      {false, "{DOWN}{ENTER}", "LRKYVT18", "AB12"},
      {false, "{DOWN}{DOWN}{ENTER}{ENTER}", "LRTINIT1", "AB12"},
      {false, "{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}", "DIFINIT1", "AB12"},
      {false, "{DOWN}{DOWN}{ENTER}{UP}{ENTER}" + kToOptions, "LROPTION", "AB12"},
      {false, "{UP}{UP}{UP}{UP}{UP}{UP}{ENTER}", "LREDTION", "AB12"},
      {false, "{UP}{UP}{UP}{UP}{UP}{ENTER}", "LRDELETE", "AB12"},
      {false, "{UP}{UP}{UP}{UP}{ENTER}", "LREXTRAC", "AB12"},
      {false, "{UP}{UP}{UP}{ENTER}", "LRBACK01", "AB12"},
      {false, "{UP}{UP}{ENTER}", "LRREST02", "AB12"},
      {false, "{UP}{ENTER}" + kToOptions, "LROPTION", "AB12"},
      {true, "{ENTER}", "LRKYVN16", "AB12"},
      {true, "{DOWN}{ENTER}", "LRQKYV18", "AB12"},
      {true, "{DOWN}{DOWN}{ENTER}{ENTER}", "LRTINIT1", "AB12"},
      {true, "{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}", "DIFINIT1", "AB12"},
      {true, "{DOWN}{DOWN}{ENTER}{UP}{ENTER}" + kToOptions, "LROPTION", "    "},
      {true, "{UP}{UP}{ENTER}", "LRREST02", "AB12"},
      {true, "{UP}{ENTER}" + kToOptions, "LROPTION", "    "},
  };
  for (const HandOverCase& c : cases) {
    Machine machine;
    SharedState& s = machine.session.state;
    s.project_designator = "AB12";
    s.new_project_flag() = c.newProject ? mode::NEW_PROJECT : mode::EXISTING_PROJECT;
    machine.type("{ENTER}" + c.keys);
    EXPECT_EQ(machine.runProgram("LRMENU10"), c.program) << c.newProject << " " << c.keys;
    EXPECT_EQ(s.project_designator, c.designatorAfter) << c.newProject << " " << c.keys;
  }
}

TEST_F(MainMenu, DataMenuOfAnExistingProject) {
  state().project_designator = "AB12";
  m.type("{ENTER}{UP}{UP}{ENTER}");
  // The restore program leaves the data menu standing, so its rows can be read after the run, with
  // the mark on the eighth.
  EXPECT_EQ(run(), "LRREST02");
  EXPECT_EQ(m.row(1, 67), "Project: AB12");
  EXPECT_EQ(m.row(7), std::string(25, ' ') + "DATA CREATION/MAINTENANCE MENU");
  const std::vector<std::string> items{
      "[ ] - MAINTAIN Project Background Data",
      "[ ] - MAINTAIN Project Tenant Data",
      "[ ] - REINITIALIZE Project from Custom Package",
      "[ ] - CREATE a New Edition under a new Reference Name",
      "[ ] - DELETE all this Project's Data Files",
      "[ ] - EXTRACT years of analysis from Data Set",
      "[ ] - BACKUP this Project to diskettes",
      "[X] - RESTORE this Project from diskettes",
      "[ ] - RETURN to Main Menu",
  };
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(m.row(10 + static_cast<int>(i)), kIndent + items[i]);
  EXPECT_EQ(m.row(19), "");
  EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
}

TEST_F(MainMenu, AQuickProjectSkipsTheDataMenu) {
  state().project_designator = "AB12";
  // The mode is already in the shared state here, with no file loaded, and must have the same
  // effect as a mode that comes from a file.
  state().project_mode() = project_mode_value::QUICK_PROJECT;
  m.type("{ENTER}");
  EXPECT_EQ(run(), "LRQKYV18");
}

TEST_F(MainMenu, InterfaceMenu) {
  state().project_designator = "AB12";
  m.type("{ENTER}{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}");
  // The run ends on the second row, which is why the mark is expected in row 11 and the other two
  // rows are open.
  EXPECT_EQ(run(), "DIFINIT1");
  EXPECT_EQ(m.row(7), std::string(18, ' ') + "CUSTOM TENANT GENERATOR INTERFACE SELECTION");
  EXPECT_EQ(m.row(10), kIndent + "[ ] - Custom Interface");
  EXPECT_EQ(m.row(11), kIndent + "[X] - Lotus 1-2-3(r) Interface");
  EXPECT_EQ(m.row(12), kIndent + "[ ] - RETURN to Main Menu");
  EXPECT_EQ(m.row(13), "");
  EXPECT_EQ(m.row(23), "   Lotus 1-2-3(r) is a registered trademark of Lotus Development Corporation.");
  EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
}

}  // namespace
}  // namespace lr
