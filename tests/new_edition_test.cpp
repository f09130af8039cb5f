/*
 * Runs the program that copies a project's files under a new four-character designator to a chosen
 * drive. The tests type a script of keys, run the program, and check the name of the program to go
 * to next, the screen and the files on the drives. The atWait hook is called before a key is read,
 * which lets a test record passing screens or change a drive in the middle of a run, so it has to
 * be set before the run starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "project_utilities_support.h"

namespace lr {
namespace {

using test::FileSet;
using test::ProjectMachine;

// Keys of the drive question: A: is the first row, C: the third, "Other"
// the last (above the first).
const std::string kDriveA = "{ENTER}";
const std::string kDriveC = "{DOWN}{DOWN}{ENTER}";
const std::string kOtherDrive = "{UP}{ENTER}";
// The confirmation, the notice of what will be created, and for A: the
// diskette notice.
const std::string kYes = "{ENTER}";
const std::string kNotice = "{ENTER}";

// The snapshot is taken from m, so m has to be declared before it. Copies are compared with its
// files, and a drive C: that must stay untouched with the whole of it.
struct NewEdition : ::testing::Test {
  ProjectMachine m;
  FileSet original = m.filesOn('C');

  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LREDTION");
  }
  Bytes file(const std::string& name) const { return m.drives.readFile(name); }
};

TEST_F(NewEdition, CopiesTheProjectUnderANewDesignatorOnTheDataDrive) {
  m.session.store.putInt(-18900 + 2, 99);  // the store wins over the file: tenant_count
  m.session.state.tenant_count() = 4;
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveC + kYes + kNotice + "{ENTER}"), "LRMENU10") << m.dump();
  // The store starts with 99 and the shared state with 4; the copy has 4 at offset 2 and is
  // otherwise the old file byte for byte.
  Bytes background = original.at("C:ABCD.LRS");
  test::putIntAt(background, 2, 4);  // the shared state goes into the store first
  EXPECT_EQ(file("C:NEWD.LRS"), background);
  EXPECT_EQ(file("C:NEWD.LRT"), original.at("C:ABCD.LRT"));
  EXPECT_EQ(file("C:NEWD.LPV"), original.at("C:ABCD.LPV"));
  EXPECT_EQ(file("C:NEWDMREF.TBL"), original.at("C:ABCDMREF.TBL"));
  EXPECT_EQ(m.session.state.project_designator, "ABCD");
  EXPECT_EQ(m.row(12, 15), "In order to access the New Edition, you must change");
  EXPECT_EQ(m.row(13, 22), "the Project to NEWD on the Main Menu.");
  EXPECT_EQ(m.row(25, 25), "[ANY KEY] = Return to Main Menu");
}

TEST_F(NewEdition, ScreensBeforeTheCopying) {
  m.drives.replaceFile("C:ZZZZ.LRS", {});
  m.drives.setFreeSpace('A', 1'000'000);
  std::vector<std::string> seen;
  m.keyboard.atWait = [&] { seen.push_back(m.screenText()); };
  // With one wait before each key, the four letters and ENTER use waits 0 to 4. The drive question
  // is then wait 5, the confirmation 6, the notice 7, the diskette 8 and the last screen 9, which
  // are the numbers used below.
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveA + kYes + kNotice + "{ENTER}{ENTER}"), "LRMENU10");
  ASSERT_GE(seen.size(), 10u);
  const auto shows = [&](std::size_t wait, const std::string& text) {
    EXPECT_NE(seen[wait].find(text), std::string::npos) << "wait " << wait << " lacks \"" << text << "\":\n" << seen[wait];
  };
  shows(0, std::string(34, ' ') + "NEW EDITION");
  shows(0, std::string(64, ' ') + "Active Files:\n");
  shows(0, std::string(65, ' ') + "ABCD\n");
  shows(0, std::string(65, ' ') + "ZZZZ\n");
  shows(0, "               New Edition Designator ____\n");
  shows(0, "                          [F10] = Return to Main Menu\n");
  shows(0, "             Enter four character Project Designator, and then \x11\xC4\xD9\n");
  shows(0, "       NOTE: You may enter ABCD if this edition is not going to drive C:");
  shows(5, "[ ] - A:\n");
  shows(5, "[ ] - C: Current Data Drive\n");
  shows(5, "[ ] - F:\n");
  shows(5, "[ ] - Other _: (Enter Capital Letter)");
  shows(5, "    For selection, position cursor in desired box with");
  shows(6, "All Correct [ ] Yes");
  shows(7, "               A New Edition of ABCD will be created on drive A:\n");
  shows(7, "                       under the Project Designator NEWD\n");
  shows(7, "               [ANY KEY] = Continue   [F10] = Return to Main Menu");
  shows(8, "                          Place a diskette in drive A:.");
  shows(9, "the data drive to A: on the Configuration Options");
  shows(9, "Menu and the Project to NEWD on the Main Menu.");
  EXPECT_EQ(file("A:NEWD.LRT"), original.at("C:ABCD.LRT"));
}

TEST_F(NewEdition, DesignatorsFollowTheRuleOfTheMainMenu) {
  m.session.state.bypass_keyboard_control() = 1;  // lower case reaches the program
  std::string afterShort;
  std::string afterDevice;
  int waits = 0;
  // A refusal is on the screen when the next entry's first key is awaited: "ab" and ENTER are
  // three keys, so it is seen at wait 4; "lpt1" and ENTER are five more, so wait 9.
  m.keyboard.atWait = [&] {
    ++waits;
    if (waits == 4) afterShort = m.row(24);
    if (waits == 9) afterDevice = m.row(24);
  };
  // "ab" is too short, LPT1 is a device, ".", "-" and "*" are ignored.
  EXPECT_EQ(run("ab{ENTER}lpt1{ENTER}n.e-w*d{ENTER}{F10}"), "LRMENU10");
  EXPECT_EQ(afterShort, "             Enter FOUR character Project Designator, and then \x11\xC4\xD9");
  EXPECT_EQ(afterDevice, "             That is a reserved Device Name...enter another");
  EXPECT_EQ(m.screen.text(6, 39, 4), "NEWD");
  EXPECT_EQ(m.screen.bellCount(), 2);
  EXPECT_FALSE(m.drives.exists("C:NEWD.LRS"));
}

TEST_F(NewEdition, AnEmptyDesignatorOrF10ReturnsToTheMainMenu) {
  // F10 is tried at an empty and a half-typed designator, the drive question, the confirmation and
  // the notice. Each script has a machine of its own, so no run finds files left by another.
  for (const std::string keys : {"{ENTER}", "{F10}", "NE{F10}", "NEWD{ENTER}{F10}", "NEWD{ENTER}{ENTER}{F10}",
                                 "NEWD{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{F10}"}) {
    ProjectMachine machine;
    machine.type(keys);
    EXPECT_EQ(machine.runProgram("LREDTION"), "LRMENU10") << keys;
    EXPECT_EQ(machine.filesOn('C'), original) << keys;
  }
}

TEST_F(NewEdition, NoToTheConfirmationStartsAgain) {
  // The program names itself as the next one, so the questions begin afresh with nothing copied.
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveC + "{DOWN}{ENTER}"), "LREDTION");
  EXPECT_EQ(m.filesOn('C'), original);
}

TEST_F(NewEdition, TheSameDesignatorOnTheDataDriveIsRefused) {
  m.drives.setFreeSpace('A', 1'000'000);
  std::string refused;
  m.keyboard.atWait = [&] {
    if (refused.empty() && m.screen.text(25, 52, 3) == "NOT") refused = m.row(25);
  };
  // After the refusal the drive question stays open with the cursor on C:, so two rows up is A:,
  // where the same designator is allowed.
  EXPECT_EQ(run("ABCD{ENTER}" + kDriveC + "{UP}{UP}{ENTER}" + kYes + kNotice + "{ENTER}{ENTER}"), "LRMENU10");
  EXPECT_EQ(refused, "       NOTE: You may enter ABCD if this edition is NOT going to drive C:");
  EXPECT_EQ(file("A:ABCD.LRT"), original.at("C:ABCD.LRT"));
  EXPECT_EQ(m.filesOn('C'), original);
}

TEST_F(NewEdition, AnotherLetterIsTypedInCapitals) {
  m.session.state.bypass_keyboard_control() = 1;
  m.drives.addDrive('Q', 1'000'000);
  std::string capital;
  m.keyboard.atWait = [&] {
    if (capital.empty() && m.screen.text(17, 59, 7) == "CAPITAL") capital = m.row(17);
  };
  // "q" is small, "1" no letter, "*" not taken at all.
  EXPECT_EQ(run("NEWD{ENTER}" + kOtherDrive + "q{ENTER}1{ENTER}*Q{ENTER}" + kYes + kNotice + "{ENTER}"), "LRMENU10")
      << m.dump();
  EXPECT_EQ(capital, std::string(36, ' ') + "[ ] - Other \xB1: (Enter CAPITAL Letter)");
  EXPECT_EQ(file("Q:NEWDMREF.TBL"), original.at("C:ABCDMREF.TBL"));
  EXPECT_EQ(m.screen.bellCount(), 4);  // q, 1, the notice and the last screen
}

TEST_F(NewEdition, TooLittleSpaceOnTheTargetDrive) {
  // 13056 + 520 + 640 + 53600 = 67816 bytes are needed.
  m.drives.setFreeSpace('A', 60'000);
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveA + kYes + kNotice + "{ENTER}{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.row(12, 11), "There is insufficient space on drive A: for the New Edition.");
  EXPECT_EQ(m.row(13, 22), "   7,816 more free bytes are required.");
  // The file of the drive test was empty and is gone again.
  EXPECT_TRUE(m.filesOn('A').empty());
}

TEST_F(NewEdition, AnEditionOfTheSameNameIsOverwrittenAfterAWarning) {
  m.drives.setFreeSpace('A', 1'000'000);
  m.drives.replaceFile("A:NEWD.LRS", Bytes(53600, 1));
  m.drives.replaceFile("A:NEWD.LRT", Bytes(5 * 4352, 2));
  // 20,000 alone is less than the 67,816 bytes of the copy, but with 53,600 and 21,760 from the
  // old files there are 95,360. The figure is set once those files are in place, because it stands
  // for what is free beside them.
  m.drives.setFreeSpace('A', 20'000);  // enough with the old edition's files counted free
  std::vector<std::string> warning;
  m.keyboard.atWait = [&] {
    if (m.row(12, 25).starts_with("WARNING!")) warning = {m.row(12, 25), m.row(13, 25)};
  };
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveA + kYes + kNotice + "{ENTER}{ENTER}{ENTER}"), "LRMENU10") << m.dump();
  EXPECT_EQ(warning, (std::vector<std::string>{"WARNING!  NEWD already exists on", "drive A: and will be overwritten."}));
  EXPECT_EQ(file("A:NEWD.LRT"), original.at("C:ABCD.LRT"));
  EXPECT_EQ(file("A:NEWD.LRS"), original.at("C:ABCD.LRS"));
}

TEST_F(NewEdition, AnEmptyBackgroundFileLeftBehindIsNoEdition) {
  m.drives.setFreeSpace('A', 1'000'000);
  m.drives.replaceFile("A:NEWD.LRS", {});
  bool warned = false;
  m.keyboard.atWait = [&] { warned = warned || m.row(12, 25).starts_with("WARNING!"); };
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveA + kYes + kNotice + "{ENTER}{ENTER}"), "LRMENU10");
  EXPECT_FALSE(warned);
  EXPECT_EQ(file("A:NEWD.LRS"), original.at("C:ABCD.LRS"));
}

TEST_F(NewEdition, AProjectWithoutRecordsGivesOnlyTheBackgroundFile) {
  // Files that the project lacks are not created empty on the target: the background file has to
  // be alone there.
  ProjectMachine bare(test::ProjectShape{0, 0, 0});
  bare.type("NEWD{ENTER}" + kDriveC + kYes + kNotice + "{ENTER}");
  EXPECT_EQ(bare.runProgram("LREDTION"), "LRMENU10");
  EXPECT_EQ(bare.drives.list('C', "NEWD*.*"), std::vector<std::string>{"NEWD.LRS"});
}

TEST_F(NewEdition, AWriteProtectedDisketteIsAskedForAgain) {
  m.drives.setFreeSpace('A', 1'000'000);
  m.drives.failWrites('A', 70);
  std::vector<std::string> message;
  // The write protection is lifted while the message waits for its key, so the attempt that
  // follows succeeds. The script has one more ENTER for this screen.
  m.keyboard.atWait = [&] {
    if (message.empty() && m.row(12, 18).starts_with("The diskette")) {
      message = {m.row(12, 18), m.row(13, 18), m.row(25, 31)};
      m.drives.failWrites('A', 0);
    }
  };
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveA + kYes + kNotice + "{ENTER}{ENTER}{ENTER}"), "LRMENU10");
  EXPECT_EQ(message, (std::vector<std::string>{"The diskette in drive A: is write-protected.",
                                               "   The write-protect tab must be removed.", "[ANY KEY] = Continue"}));
  EXPECT_TRUE(m.drives.exists("A:NEWD.LRS"));
}

TEST_F(NewEdition, AnInvalidDriveReturnsToTheMainMenu) {
  // Q: has not been added to this machine. The script still answers the confirmation and the
  // notice, since the drive is found invalid after them.
  EXPECT_EQ(run("NEWD{ENTER}" + kOtherDrive + "Q{ENTER}" + kYes + kNotice + "{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.row(12, 5), "Q:, the drive that you have selected for the New Edition, is an invalid");
  EXPECT_EQ(m.row(13, 5), "drive designation for your hardware.  Another drive must be selected.");
}

TEST_F(NewEdition, AFailedWriteIsReported) {
  m.drives.setFreeSpace('A', 1'000'000);
  // The old edition is here to bring up the warning. Writes start to fail at that moment, so the
  // checks before it have passed and the error falls into the copying itself.
  m.drives.replaceFile("A:NEWD.LRS", Bytes(53600, 1));
  // The warning about the old edition is the last key before the copying.
  m.keyboard.atWait = [&] {
    if (m.row(12, 25).starts_with("WARNING!")) m.drives.failWrites('A', 61);
  };
  EXPECT_EQ(run("NEWD{ENTER}" + kDriveA + kYes + kNotice + "{ENTER}{ENTER}{ENTER}"), "LRMENU10") << m.dump();
  EXPECT_EQ(m.row(12, 4), "WARNING!  Error #61 on line    140 has prevented the successful completion");
  EXPECT_EQ(m.row(13, 4), "of the creation of NEWD on drive ;A:.  Some complete or partial data files");
  EXPECT_EQ(m.row(14, 4), "may have been created, but they should be erased.");
}

// The data drive is recognised by its folder and not by its letter: X: and C: lead to the same
// one, so a copy of ABCD to X: would write over the project itself.
TEST(NewEditionFolders, ALetterMappedToTheDataFolderIsTheDataDrive) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.mapDrive('X', base.path / "C");
  test::TestMachine m;
  // The session is built by hand to put drives on real folders in place of the machine's own;
  // screen and keyboard are still those of m, so its key script applies.
  Platform platform{m.screen, m.keyboard, drives, m.printer, m.clock};
  Session session(platform);
  session.state = m.session.state;
  session.state.project_designator = "ABCD";
  m.type("ABCD{ENTER}" + kOtherDrive + "X{ENTER}");
  // The refusal leaves the program waiting for another drive while the script has no more keys, so
  // the run ends in this exception and not with a next program.
  EXPECT_THROW(ProgramRegistry::instance().find("LREDTION")(session), KeyScriptExhausted);
  EXPECT_EQ(m.screen.text(25, 52, 3), "NOT");
  EXPECT_TRUE(std::filesystem::is_empty(base.path / "C"));
}

}  // namespace
}  // namespace lr
