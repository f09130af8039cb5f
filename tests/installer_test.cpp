/*
 * Drives the installer through its menu with queued keys and checks the screens, the bell count,
 * the exit status and the configuration file it writes. A run either finishes and gives its status
 * or stops where the keys run out, which leaves the screen of that moment to be read. Expected
 * files come from two hand-built lines, one with the initial values and one with every value
 * changed, and a test replaces just the characters it expects to differ. The last test starts the
 * built program in a real terminal and compares its file with the same default line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "shared/configuration.h"
#include "startup/installer.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kBoxPrompt;
using test::kShade;

// The line the installer writes from its initial values, put together by hand.
const std::string kDefaultLine = test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0");

// An installation with every value changed.
const std::string kExistingLine =
    test::configurationLine("\"D:\",\"K:\",0,12,60,1,1,0,1,1,2,0,5,3,312", {"027069", "", "015", "", "255000"});

// Menu rows 10..14; the cursor starts on the save item (row 14).
std::string installerItem(int item) { return test::repeat("{UP}", 5 - item) + "{ENTER}"; }

// Drops the exit status so that the installer fits the plain step that machineAfterKeys plays the
// keys on.
void runOn(test::TestMachine& machine) { runInstaller(machine.screen, machine.keyboard, machine.drives); }

// Plays the keys from the start of the installer on a fresh machine,
// prepared first, until the keys run out.
std::unique_ptr<test::TestMachine> installerAfter(const std::string& keys, const test::MachineStep& prepare = {}) {
  return test::machineAfterKeys(keys, &runOn, prepare);
}

// Each test gets a new machine. Within one test, a second run on m starts again from the menu but
// keeps the files, the write failures and whatever the first run saved.
struct Installer : ::testing::Test {
  test::TestMachine m;

  // Runs the installer to its end and returns its status, or -1 when the key
  // script ran out first.
  int run() {
    // A script that ends early is a normal result here: -1 cannot be mistaken for the installer's
    // own 0 or 1, and the screen stays as it was at the wait.
    return test::untilKeysEnd([&] { return runInstaller(m.screen, m.keyboard, m.drives); }, -1);
  }
  std::string file() { return m.drives.readText("LRCONF12.CON"); }
};

// Checks the hand-built expectation itself, since many tests compare against it: 352 characters
// and then CR LF make 354 bytes.
TEST_F(Installer, DefaultLineIs352CharactersAndCrLf) {
  EXPECT_EQ(kDefaultLine.size(), 354u);
  EXPECT_EQ(kDefaultLine.substr(352), "\r\n");
}

TEST_F(Installer, Menu) {
  // With no keys queued the installer stops at its first wait, so the checks below see the
  // untouched menu with the initial values.
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.row(1), " LEASORIA +gold");
  EXPECT_EQ(m.row(2), std::string(29, ' ') + "Installation Procedure");
  EXPECT_EQ(m.row(10, 16), "[ ] - Change System Drive from C:");
  EXPECT_EQ(m.row(11, 16), "[ ] - Change Data Drive from C:");
  EXPECT_EQ(m.row(12, 16), "[ ] - Change Monitor Type from COLOR GRAPHICS");
  EXPECT_EQ(m.row(13, 16), "[ ] - Change Columns,Lines from 10 BY 66");
  EXPECT_EQ(m.row(14, 16), "[ ] - Save Installation Options and Return to System");
  EXPECT_EQ(m.row(25, 5), kBoxPrompt);
  EXPECT_EQ(m.screen.cursorRow(), 14);
  // The items start in column 16 with the opening bracket, so column 17 is the space inside the
  // box.
  EXPECT_EQ(m.screen.cursorColumn(), 17);
  EXPECT_EQ(m.keyboard.capsLockForced(), 0);
}

TEST_F(Installer, WithoutAFileSavingAtOnceWritesTheDefaults) {
  m.type("{ENTER}x");
  EXPECT_EQ(run(), 0);
  // The bytes are read raw so that the line end can be checked as 13 and 10 at positions 352 and
  // 353.
  const Bytes bytes = m.drives.readFile("LRCONF12.CON");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kDefaultLine);
  EXPECT_EQ(bytes.size(), 354u);
  EXPECT_EQ(bytes[352], 13);
  EXPECT_EQ(bytes[353], 10);
  for (int row = 1; row <= Screen::kRows; ++row) EXPECT_EQ(m.row(row), "") << "the screen is cleared at the end";
}

TEST_F(Installer, SaveMessage) {
  m.drives.replaceText("LRCONF12.CON", kExistingLine);
  // Without a key for the closing message the run stops on it. The file check at the end therefore
  // shows that saving comes before the message.
  m.type("{ENTER}");
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.row(5), "    Installation is complete. you may now run Leasoria with the command:");
  // The command follows the system drive in the file, D: here, and not the initial C:.
  EXPECT_EQ(m.row(7), std::string(32, ' ') + "D:LR");
  EXPECT_EQ(m.row(9), "               Press any key to return to the System...");
  EXPECT_EQ(m.row(14, 16, 3), "[X]");
  EXPECT_EQ(file(), kExistingLine);
}

// The sequences and options have no menu item, so they must pass from reading to writing
// untouched, the empty sequences among them.
TEST_F(Installer, AnExistingFileIsWrittenBackUnchanged) {
  m.drives.replaceText("LRCONF12.CON", kExistingLine);
  m.type("{ENTER}x");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), kExistingLine);
}

TEST_F(Installer, ChangingADriveKeepsTheSequencesAndOptions) {
  m.drives.replaceText("LRCONF12.CON", kExistingLine);
  // The data drive K: is an other letter: the box is marked and the cursor is on it.
  m.type(installerItem(2));
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.row(17, 37), "[X] - Other K: (Enter Capital Letter)");
  EXPECT_EQ(m.screen.cursorRow(), 17);
  test::TestMachine again;
  again.drives.replaceText("LRCONF12.CON", kExistingLine);
  // After a change the cursor is back on the save item, which is why installerItem(5) is a bare
  // ENTER.
  again.type(installerItem(2) + "{DOWN}{DOWN}{ENTER}" + installerItem(5) + "x");  // wraps from Other to A:, then B:
  EXPECT_EQ(runInstaller(again.screen, again.keyboard, again.drives), 0);
  std::string expected = kExistingLine;
  // The data drive stands at offset 6, after the five characters of the quoted system drive with
  // its comma and one more quote. Replacing two characters keeps the rest of the line in place.
  expected.replace(6, 2, "B:");
  EXPECT_EQ(again.drives.readText("LRCONF12.CON"), expected);
}

TEST_F(Installer, AnUnreadableFileBringsTheDefaultsBack) {
  // The line stops after seven values. Its D: and E: look usable, but none of it is kept: the
  // written file holds the defaults throughout.
  m.drives.replaceText("LRCONF12.CON", "\"D:\",\"E:\",0,12,60,1,1\r\n");
  m.type("{ENTER}x");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), kDefaultLine);
}

TEST_F(Installer, AFileWithAValueOutOfRangeBringsTheDefaultsBack) {
  // The monitor type does not fit 16 bits; the drives are no drive names.
  for (const std::string& values : {std::string("\"D:\",\"E:\",70000,12,60,1,1,0,1,1,2,0,5,3,312"),
                                    std::string("\"D:\\LR\",\"E:\",0,12,60,1,1,0,1,1,2,0,5,3,312")}) {
    // A new machine for each line, so the second case cannot read the file written by the first.
    // One bad value is enough to drop the good ones beside it.
    test::TestMachine machine;
    machine.drives.replaceText("LRCONF12.CON", test::configurationLine(values, {"027069"}));
    machine.type("{ENTER}x");
    EXPECT_EQ(runInstaller(machine.screen, machine.keyboard, machine.drives), 0) << values;
    EXPECT_EQ(machine.drives.readText("LRCONF12.CON"), kDefaultLine) << values;
  }
}

TEST_F(Installer, EmptyEntriesReturnAtOnceOnThePageSize) {
  m.type(installerItem(4) + "{ENTER}");
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.screen.cursorRow(), 11) << "the columns returned at once; the lines are asked";
  // The label before the field is 17 characters long and starts in column 24, which puts the entry
  // in column 41.
  EXPECT_EQ(m.screen.cursorColumn(), 41);
  const auto both = installerAfter(installerItem(4) + "{ENTER}{ENTER}");
  EXPECT_EQ(both->row(13, 16), "[ ] - Change Columns,Lines from 10 BY 66");
  // This run begins at the menu again. The empty columns entry keeps 10, and the 5 replaces 66,
  // written without padding.
  m.type(installerItem(4) + "{ENTER}5{ENTER}" + installerItem(5) + "x");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file().substr(0, 18), "\"C:\",\"C:\",2,10,5,0");
}

TEST_F(Installer, PageSizeScreen) {
  m.type(installerItem(4));
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.row(2, 30), "Installation Procedure");
  EXPECT_EQ(m.row(10, 24), "Columns per Page __ (Currently 10)");
  EXPECT_EQ(m.row(11, 24), "  Lines per Page __ (Currently 66)");
}

// One visit to the drive picker, with the drive it must end on and the number of refused entries,
// counted by the bell.
struct OtherLetterCase {
  const char* name;
  const char* current;  // in the file, "" for no file
  int item;             // 1 system drive, 2 data drive
  const char* keys;     // on the picker
  const char* chosen;
  int bells;
};

TEST_F(Installer, AnEmptyOtherLetterIsRefused) {
  // The cursor starts on the current drive. On the system list one UP from C: wraps to Other; the
  // data list has A: and B: above C:, so it takes three. With K: the cursor is already on Other,
  // and two empty entries ring twice before L is taken.
  const std::vector<OtherLetterCase> cases{
      {"listed current drive", "", 1, "{UP}{ENTER}{ENTER}E{ENTER}", "E:", 1},
      {"other current drive", "K:", 2, "{ENTER}{ENTER}{ENTER}L{ENTER}", "L:", 2},
      {"small letter asks for a capital", "", 2, "{UP}{UP}{UP}{ENTER}d{ENTER}D{ENTER}", "D:", 1},
      {"A: and B: are no system drives", "", 1, "{UP}{ENTER}A{ENTER}B{ENTER}Z{ENTER}", "Z:", 2},
  };
  for (const OtherLetterCase& c : cases) {
    test::TestMachine machine;
    if (*c.current) {
      std::string line = kDefaultLine;
      // Offset 6 is the data drive, so a case with a current drive must be one for item 2.
      line.replace(6, 2, c.current);
      machine.drives.replaceText("LRCONF12.CON", line);
    }
    machine.type(installerItem(c.item) + c.keys + installerItem(5) + "x");
    EXPECT_EQ(runInstaller(machine.screen, machine.keyboard, machine.drives), 0) << c.name;
    EXPECT_EQ(machine.screen.bellCount(), c.bells) << c.name;
    const auto values = parseConfiguration(machine.drives.readText("LRCONF12.CON")).values;
    // Stops the test before the values are dereferenced if the written file does not parse.
    ASSERT_TRUE(values) << c.name;
    EXPECT_EQ(c.item == 1 ? values->system_drive : values->data_drive, c.chosen) << c.name;
  }
}

TEST_F(Installer, SmallLetterShowsCapital) {
  m.type(installerItem(2) + "{UP}{UP}{UP}{ENTER}d{ENTER}");
  EXPECT_EQ(run(), -1);
  // The refused letter is cleared from the field, and the instruction now stresses CAPITAL.
  EXPECT_EQ(m.row(17, 37), "[X] - Other " + kShade + ": (Enter CAPITAL Letter)");
}

TEST_F(Installer, MonitorScreen) {
  m.type(installerItem(3));
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.row(2, 30), "Installation Procedure");
  EXPECT_EQ(m.row(13, 31), "[X] - Color Graphics");
  // Two rows up from color graphics is monochrome, which the file stores as 0 in place of the
  // initial 2.
  const auto chosen = installerAfter(installerItem(3) + "{UP}{UP}{ENTER}");
  EXPECT_EQ(chosen->row(12, 16), "[ ] - Change Monitor Type from MONOCHROME");
  m.type(installerItem(3) + "{UP}{UP}{ENTER}" + installerItem(5) + "x");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file().substr(0, 12), "\"C:\",\"C:\",0,");
}

TEST_F(Installer, AFailedWriteIsReportedAndKeepsTheOldFile) {
  m.drives.replaceText("LRCONF12.CON", kExistingLine);
  // The failure stays set on this machine, so the second run below meets it as well.
  m.drives.failWrites('\0', dos::kWriteProtected);
  m.type(installerItem(3) + "{ENTER}{ENTER}");  // the monitor screen, then save
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(m.row(5), "    LRCONF12.CON could not be written: error 70, disk write protected.");
  EXPECT_EQ(m.row(7), "    The installation is not complete.");
  EXPECT_EQ(m.row(9), "               Press any key to return to the System...");
  EXPECT_EQ(m.screen.bellCount(), 1);
  EXPECT_EQ(file(), kExistingLine);
  // The extra key answers the failure message and lets the installer end: status 1 instead of 0, a
  // cleared screen and the old file intact.
  m.type(installerItem(3) + "{ENTER}{ENTER}x");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(m.row(5), "") << "the screen is cleared at the end";
  EXPECT_EQ(file(), kExistingLine);
}

// --- The installer as its own program in a real terminal -------------------

TEST(InstallerTerminal, WritesTheFileFromATmuxTerminal) {
  const std::filesystem::path program = std::filesystem::path(LR_BINARY_DIR) / "lrinstal";
  // A machine without tmux or without the built program skips this test instead of failing it.
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "lrinstal is not built";
  test::TmuxSession tmux("lrinstal");
  ASSERT_TRUE(tmux.start(program));
  EXPECT_TRUE(tmux.waitFor("Installation Procedure")) << tmux.screen();
  tmux.keys("Enter");
  EXPECT_TRUE(tmux.waitFor("Installation is complete.")) << tmux.screen();
  tmux.keys("x");
  const std::filesystem::path written = tmux.folder() / "LRCONF12.CON";
  // The program runs in its own process, so the file is polled for rather than expected at once.
  const bool exists = test::waitUntil([&] { return std::filesystem::exists(written); });
  // The session is closed before the assertion, which would otherwise leave the test with the
  // terminal still open.
  tmux.end();
  ASSERT_TRUE(exists);
  // Binary mode keeps CR LF as it is on disk, as the comparison needs.
  std::ifstream in(written, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), kDefaultLine);
}

}  // namespace
}  // namespace lr
