/*
 * Runs the program LRDELETE on a simulated machine and judges it by the program name it ends with,
 * the screen it leaves, the files on drive C and the shared session state. The Deletion fixture
 * sets that state before each test, and expectDeselected checks how it must look once the project
 * has been let go. The tests cover the answers YES and NO, names that are protected, and deletions
 * that fail. The last test runs LREXTRAC on a plain test machine instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project_utilities_support.h"

namespace lr {
namespace {

using test::ProjectMachine;

const std::string kYes = "{UP}{ENTER}";  // the cursor starts on NO

struct Deletion : ::testing::Test {
  ProjectMachine m;

  void SetUp() override {
    m.session.state.reserved_context_3() = 6;
    m.session.state.continuation_code() = 1;
    m.session.state.caller_code() = 8;
  }
  // The keys go in before the program starts, because runProgram returns only at its end; a test
  // must therefore pass each key the program will wait for.
  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRDELETE");
  }
  // Slot 3 must read 6, the value SetUp gives reserved_context_3, while the other nine slots must
  // read 0.
  void expectDeselected() {
    EXPECT_EQ(m.session.state.project_designator, "    ");
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(m.session.state.chain_context[static_cast<std::size_t>(i)], i == 3 ? 6 : 0) << i;
    }
  }
};

TEST_F(Deletion, DeletesTheFilesTheSystemNamesAfterTheProject) {
  for (const std::string name : {"C:ABCDFLX.TBL", "C:ABCDFLX.INP", "C:ABCDRRL.LRR", "C:ABCDSND.LRR", "C:ABCD1990.PRN",
                                 "C:ABCDCF.PRN", "C:ABCD.KYV", "C:ABCD.$$T", "C:ABCD.$RT",
                                 // another project's files and the user's own
                                 "C:ABCE.LRS", "C:ABCD.DOC", "C:ABCDNOTE.TXT"}) {
    m.drives.replaceFile(name, Bytes(10, 1));
  }
  EXPECT_EQ(run(kYes), "LRMENU10");
  // ABCD.DOC and ABCDNOTE.TXT begin with the designator and still have to survive, so deleting by
  // prefix alone would fail here. The exact list also proves that the project files the machine
  // started with are gone.
  EXPECT_EQ(m.drives.list('C', "*.*"), (std::vector<std::string>{"ABCD.DOC", "ABCDNOTE.TXT", "ABCE.LRS"}));
  expectDeselected();
}

TEST_F(Deletion, TheScreenOfTheQuestion) {
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRDELETE"), "LRMENU10");
  EXPECT_EQ(m.row(2), std::string(31, ' ') + "DATA SET DELETION");
  EXPECT_EQ(m.row(8), std::string(15, ' ') + "By selecting YES from the choices below, you will");
  EXPECT_EQ(m.row(9), std::string(15, ' ') + "delete all files with the name pattern C:ABCD*.*");
  EXPECT_EQ(m.row(14), std::string(7, ' ') + "Shall the Data Set ABCD be deleted ? [ ] YES");
  EXPECT_EQ(m.row(15), std::string(7, ' ') + "                                     [X] NO  (Return to Main Menu)");
  EXPECT_EQ(m.row(25), "    " + test::kBoxPrompt);
}

TEST_F(Deletion, NoKeepsEverything) {
  const test::FileSet files = m.filesOn('C');
  // A copy, not a reference: the run changes the session in place, and a reference would compare
  // the state with itself.
  const SharedState before = m.session.state;
  EXPECT_EQ(run("{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.filesOn('C'), files);
  EXPECT_EQ(m.session.state.project_designator, "ABCD");
  EXPECT_EQ(m.session.state.chain_context, before.chain_context);
}

TEST_F(Deletion, AProjectNamedLikeTheStandardBackgroundKeepsIt) {
  // Data drive and system drive are one: INIT.LOT lies beside project INIT.
  m.drives.replaceFile("C:INIT.LOT", Bytes(53600, 3));
  // Both files match the designator INIT, but only INIT.LRS may go; the exception covers the one
  // file, not the whole project.
  m.drives.replaceFile("C:INIT.LRS", Bytes(53600, 4));
  m.session.state.project_designator = "INIT";
  EXPECT_EQ(run(kYes), "LRMENU10");
  EXPECT_TRUE(m.drives.exists("C:INIT.LOT"));
  EXPECT_FALSE(m.drives.exists("C:INIT.LRS"));
}

TEST_F(Deletion, ADesignatorOfTheSystemsOwnPrefixDeletesNothing) {
  m.drives.replaceFile("C:LRAB.LRS", Bytes(53600, 1));
  m.session.state.project_designator = "LRAB";
  m.typeAhead("x");  // typed ahead: taken by the wait
  EXPECT_EQ(m.runProgram("LRDELETE"), "LRMENU10");
  EXPECT_EQ(m.row(8, 5), "Data Sets which begin with \"LR\" CANNOT be safely deleted from the Drive!");
  EXPECT_EQ(m.row(9, 5), "This must be done at DOS level.  Press any key to return to Main Menu...");
  EXPECT_EQ(m.row(25), "");
  EXPECT_TRUE(m.drives.exists("C:LRAB.LRS"));
  expectDeselected();
}

TEST_F(Deletion, AProjectWhoseFilesAreGoneShowsError53) {
  // The names come back without a drive, so "C:" is put in front. The loop walks a returned list,
  // which the removals do not disturb.
  for (const std::string& name : m.drives.list('C', "*.*")) m.drives.remove("C:" + name);
  // YES takes the first two keys; the extra ENTER answers the wait below the error message.
  EXPECT_EQ(run(kYes + "{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.row(17, 13), "ERROR #53 HAS OCCURRED AT LINE #   60 DURING DELETION");
  EXPECT_EQ(m.row(18, 19), "Press any key to return to Main Menu...");
  expectDeselected();
}

TEST_F(Deletion, AFailedDeletionIsShownAndTheProjectDeselected) {
  // The number given here, 70, must come through unchanged into the message on row 17.
  m.drives.failWrites('C', 70);
  EXPECT_EQ(run(kYes + "{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.row(17, 13), "ERROR #70 HAS OCCURRED AT LINE #   60 DURING DELETION");
  EXPECT_TRUE(m.drives.exists("C:ABCD.LRS"));
  expectDeselected();
}

TEST(ExtractPlaceholder, ShowsItsNoticeAndReturns) {
  test::TestMachine m;
  m.session.state.project_designator = "ABCD";
  m.session.state.bypass_keyboard_control() = 1;
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LREXTRAC"), "LRMENU10");
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);  // whatever the option says
  EXPECT_EQ(m.row(1), " LEASORIA +gold" + std::string(51, ' ') + "Project:ABCD");
  EXPECT_EQ(m.row(2), std::string(31, ' ') + "Extract Routine");
  EXPECT_EQ(m.row(5), std::string(22, ' ') + "This module is not yet available.");
  EXPECT_EQ(m.row(25), std::string(18, ' ') + "Press any key to return to the Main Menu...");
}

}  // namespace
}  // namespace lr
