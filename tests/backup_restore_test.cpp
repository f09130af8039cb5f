/*
 * Runs the backup and restore programs from start to finish on a simulated machine and checks the
 * diskettes, screens, data files and session they leave behind. A test normally lets a diskette
 * box serve the machine, types all keys in advance and then runs the program, which takes one key
 * at each wait. The box works through the keyboard's wait hook, so tests that watch screens or
 * inject errors wrap that hook after the box has set it. The restore tests begin with diskettes
 * made by a real backup or filled by hand in the old format. A failed or stopped restoration must
 * leave the data files as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "project_utilities_support.h"
#include "startup/backup_status_file.h"
#include "startup/project_copy.h"

namespace lr {
namespace {

using backup_status::DisketteStatus;
using backup_status::OldDisketteStatus;
using backup_status::RecordRange;
using test::DisketteBox;
using test::FileSet;
using test::ProjectMachine;
using test::ProjectShape;
using test::statusText;

// ------------------------------------------------------------ status file

TEST(BackupStatusFile, LineOfTwelveValues) {
  // The values are the diskette number, the background flag, a constant 0, and then first, last
  // and total record for the lease present value, mnemonic and tenant files. A file with no
  // records on this diskette has first and last 0 but keeps its total, as 0,0,2 does here.
  const DisketteStatus status{2, false, {0, 0, 2}, {0, 0, 5}, {2, 3, 3}};
  EXPECT_EQ(backup_status::statusLine(status), "2,0,0,0,0,2,0,0,5,2,3,3\r\n");
  EXPECT_EQ(backup_status::statusLine(DisketteStatus{1, true, {}, {}, {}}), "1,1,0,0,0,0,0,0,0,0,0,0\r\n");
}

// The expected result is a current status, an old one with four values, or std::monostate when the
// content cannot be used.
struct StatusCase {
  std::string content;
  backup_status::StatusRead expected;
};

TEST(BackupStatusFile, ValuesAreCheckedBeforeTheyAreUsed) {
  const DisketteStatus twoOfThree{1, true, {1, 2, 2}, {1, 5, 5}, {1, 1, 3}};
  // Each rejected line departs from a valid one in a way that the reader must notice before a
  // record number is used for copying. For example, 1,4,3 would ask for record 4 of a file with 3
  // records.
  const std::vector<StatusCase> cases{
      {"1,1,0,1,2,2,1,5,5,1,1,3\r\n", twoOfThree},
      {" 1, 1, 0, 1, 2, 2, 1, 5, 5, 1, 1, 3", twoOfThree},         // blanks, no line end
      {"1,1,0,1,2,2,1,5,5,\r\n1,1,3\r\n", twoOfThree},              // continued on the next line
      {"1,2,3,4\r\n", OldDisketteStatus{1, {2, 3, 4}}},              // the old form
      {"3,0,0,0,0,0\r\n", std::monostate{}},                        // six values: neither form
      {"1,1,0,1,2,2,1,5,5,1,1,3,7\r\n", std::monostate{}},          // thirteen
      {"1,1,0,1,2,2,1,5,5,1,4,3\r\n", std::monostate{}},            // last above total
      {"1,1,0,2,1,2,1,5,5,1,1,3\r\n", std::monostate{}},            // first above last
      {"1,1,0,0,2,2,1,5,5,1,1,3\r\n", std::monostate{}},            // last without first
      {"1,1,0,1,2,2,1,5,5,-1,1,3\r\n", std::monostate{}},           // negative
      {"1,1,0,1,2,2,1,5,5,1,1,40000\r\n", std::monostate{}},        // beyond a record number
      {"0,1,0,0,0,0,0,0,0,0,0,0\r\n", std::monostate{}},            // diskette 0
      {"100,1,0,0,0,0,0,0,0,0,0,0\r\n", std::monostate{}},          // diskette 100
      {"1,2,0,0,0,0,0,0,0,0,0,0\r\n", std::monostate{}},            // background flag 2
      {"1,1,5,0,0,0,0,0,0,0,0,0\r\n", std::monostate{}},            // third value not 0
      {"1,1,0,1.5,2,2,1,5,5,1,1,3\r\n", std::monostate{}},          // not whole
      {"1,1,0,A,2,2,1,5,5,1,1,3\r\n", std::monostate{}},            // not a number
      {"1,,0,1,2,2,1,5,5,1,1,3\r\n", std::monostate{}},             // empty value
      {"", std::monostate{}},
      {"1,0,5,3\r\n", std::monostate{}},                            // old form, first above last
      {std::string(600, ' ') + "1,2,3,4", std::monostate{}},       // too long for a status file
  };
  for (const StatusCase& c : cases) EXPECT_EQ(backup_status::readStatus(c.content), c.expected) << c.content;
}

// ------------------------------------------------------------------ backup

// The keys of a backup to drive A: up to the first diskette: the drive, its
// confirmation and the notice of the space needed.
const std::string kBackupToA = "{ENTER}{ENTER}{ENTER}";
// A new diskette in drive A; the success notice; the erase offer answered
// No or Yes, confirmed.
const std::string kDiskette = "{ENTER}";
const std::string kEraseNo = "{ENTER}{ENTER}{ENTER}";
// No is preselected, so a bare ENTER keeps the files and UP has to come first to reach Yes.
const std::string kEraseYes = "{ENTER}{UP}{ENTER}{ENTER}";

// Diskette capacities. A diskette keeps 8192 bytes free; the status file of
// 25 bytes and the background file of 53600 take 53625.
constexpr std::uint64_t kReserve = 8192;
constexpr std::uint64_t kFirstDisketteFiles = 53625;
// Room on the first diskette for the lease present value file (2 x 260),
// the mnemonic file (5 x 128) and one tenant record, 100 bytes to spare.
constexpr std::uint64_t kSplitTenantsCapacity = kFirstDisketteFiles + kReserve + 520 + 640 + 4352 + 100;

// The files are recorded when the fixture is built, before any program runs. The machine must be
// declared first, because the recording reads its drive.
struct Backup : ::testing::Test {
  ProjectMachine m;
  FileSet original = m.filesOn('C');

  std::string runBackup(DisketteBox& box, const std::string& keys) {
    box.serve(m);
    m.type(keys);
    return m.runProgram("LRBACK01");
  }
};

TEST_F(Backup, TwoDiskettesThenEraseThenRestoreGivesTheSameFiles) {
  SharedState& state = m.session.state;
  // Taken before the context values are set; the arrays in this copy are compared with those the
  // restoration loads at the end.
  const SharedState loaded = state;
  // Two context values are set to tell them apart afterwards: the one in element 3 must survive
  // the erase, while the continuation code must be back at 0.
  state.reserved_context_3() = 7;
  state.continuation_code() = 1;
  DisketteBox box(m.drives, kSplitTenantsCapacity);
  EXPECT_EQ(runBackup(box, kBackupToA + kDiskette + kDiskette + kEraseYes), "LRMENU10") << m.dump();

  // The tenant file's second record did not fit on the first diskette.
  ASSERT_EQ(box.count(), 2);
  // After the two small files 4352 + 100 bytes are left. Record 1 fits and leaves 100, so diskette
  // 1 holds record 1 of 3 and diskette 2 holds records 2 and 3.
  EXPECT_EQ(box.statusLine(1), statusText({1, 1, 0, 1, 2, 2, 1, 5, 5, 1, 1, 3}));
  EXPECT_EQ(box.statusLine(2), statusText({2, 0, 0, 0, 0, 2, 0, 0, 5, 2, 3, 3}));
  const Bytes& tenants = original.at("C:ABCD.LRT");
  EXPECT_EQ(box.diskette(1).at("ABCD.LRT"), Bytes(tenants.begin(), tenants.begin() + 4352));
  EXPECT_EQ(box.diskette(2).at("ABCD.LRT"), Bytes(tenants.begin() + 4352, tenants.end()));
  EXPECT_EQ(box.diskette(1).at("ABCD.LRS"), original.at("C:ABCD.LRS"));
  // Only the status file and the rest of the tenant file are there; the background file is not
  // repeated on later diskettes.
  EXPECT_EQ(box.diskette(2).size(), 2u);

  // Erased: the project's files are gone and it is no longer selected.
  EXPECT_TRUE(m.filesOn('C').empty());
  EXPECT_EQ(state.project_designator, "    ");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(state.chain_context[static_cast<std::size_t>(i)], i == 3 ? 7 : 0) << i;

  // The user names ABCD as a new project and restores it.
  state.project_designator = "ABCD";
  // Memory is emptied so that the values checked below can only have come from the diskettes.
  state.clearProject();
  m.session.store.clear();
  box.serve(m);
  // The keys answer the drive question and its confirmation, the two diskette requests and the
  // success notice.
  m.type("{ENTER}{ENTER}" + kDiskette + kDiskette + "{ENTER}");
  EXPECT_EQ(m.runProgram("LRREST02"), "LRMENU10") << m.dump();
  EXPECT_EQ(m.filesOn('C'), original);
  EXPECT_EQ(state.project_designator, "ABCD");
  EXPECT_EQ(state.project_header, loaded.project_header);
  EXPECT_EQ(state.tenant_order, loaded.tenant_order);
  EXPECT_EQ(state.tenant_directory, loaded.tenant_directory);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(state.chain_context[static_cast<std::size_t>(i)], 0) << i;
  // Store offset -18898 is element 1 of project_header, which shows that the store was loaded
  // along with the state arrays.
  EXPECT_EQ(m.session.store.getInt(-18900 + 2), 3);  // tenant_count back in the store
}

TEST_F(Backup, ScreensOfTheBackup) {
  DisketteBox box(m.drives, kSplitTenantsCapacity);
  std::vector<std::string> seen;
  box.serve(m);
  // A copy of the box's hook is needed: the new hook replaces it and has to call it first, so that
  // the right diskette is in the drive before the screen is recorded.
  const auto serve = m.keyboard.atWait;
  m.keyboard.atWait = [&] {
    serve();
    seen.push_back(m.screenText());
  };
  m.type(kBackupToA + kDiskette + kDiskette + kEraseNo);
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  // The lookups below index the list directly. The script has eight keys, one for each wait from 0
  // to 7, so fewer screens must end the test here.
  ASSERT_GE(seen.size(), 8u);
  const auto shows = [&](std::size_t wait, const std::string& text) {
    EXPECT_NE(seen[wait].find(text), std::string::npos) << "wait " << wait << " lacks \"" << text << "\":\n" << seen[wait];
  };
  shows(0, " LEASORIA +gold");
  shows(0, "BACKUP");
  shows(0, "Backup Drive [ ] A:\n");
  shows(0, "             [ ] D: (external)");
  shows(0, "[F10] = Stop backup and return to Main Menu");
  shows(1, "Correct [ ] Yes");
  // The figure is 53600 for the background, 2 x 260, 5 x 128 and 3 x 4352 bytes, together 67816,
  // without status files or the space kept free.
  shows(2, "      You will need enough formatted diskette(s) to hold    67,816 bytes,");
  shows(2, "          without write-protect tabs to backup ABCD to drive A:.");
  shows(2, "[ANY KEY] = Continue    [F10] = Stop backup and return to Main Menu");
  shows(3, "Label an empty, formatted diskette # 1 and place it in drive A:.");
  shows(3, "       NOTE:  Any files on this diskette will be erased!");
  // The second diskette is asked for while the tenant file is being backed up.
  shows(4, "Label an empty, formatted diskette # 2 and place it in drive A:.");
  shows(5, "ABCD backup has been successfully completed on  2 diskette(s).");
  // 9932184 is 10000000 less the 67816 bytes of the project; erasing the project would give them
  // back.
  shows(6, "NOTE:  There are  9932184 bytes of free space on data drive C:. If the");
  shows(6, "backed-up data files are erased, there will be approximately 10000000");
  shows(6, "Erase Backed-Up Data Files [ ] Yes");
  shows(7, "Correct [ ] Yes");
  // The last screen before the success notice: every file has been backed up.
  EXPECT_EQ(m.session.state.project_designator, "ABCD");
  EXPECT_EQ(m.filesOn('C'), original);
}

// A data drive with more free bytes than the erase offer's eight places
// hold shows the largest figure they hold, never an overflowing "%" figure.
TEST_F(Backup, TheEraseOfferOfALargeDriveShowsTheLargestFigure) {
  m.drives.setFreeSpace('C', 500'000'000);
  DisketteBox box(m.drives, kSplitTenantsCapacity);
  std::string offer;
  box.serve(m);
  const auto serve = m.keyboard.atWait;
  m.keyboard.atWait = [&] {
    serve();
    const std::string text = m.screenText();
    // The offer is found by its text, not by counting waits, and only the first screen with it is
    // kept, because the text can still be on screen while the answer is confirmed.
    if (text.find("Erase Backed-Up Data Files") != std::string::npos && offer.empty()) offer = text;
  };
  m.type(kBackupToA + kDiskette + kDiskette + kEraseNo);
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  EXPECT_NE(offer.find("NOTE:  There are 99999999 bytes of free space on data drive C:. If the"), std::string::npos)
      << offer;
  EXPECT_NE(offer.find("backed-up data files are erased, there will be approximately 99999999\n"), std::string::npos)
      << offer;
  EXPECT_EQ(offer.find('%'), std::string::npos) << offer;
}

struct FileLineCase {
  project_copy::ProjectFile file;
  std::string name;
  int verbColumn;
};

// Both verb forms are eight characters long, so the second covers the first without moving the
// rest of the line. The column is 9 plus the title, the name and the two characters of the comma
// and blank: for ABCD.LRS 9 + 21 + 8 + 2 = 40.
TEST(BackupLines, HasBeenIsWrittenOverIsBeing) {
  const std::vector<FileLineCase> cases{
      {project_copy::kBackgroundFile, "ABCD.LRS", 40},
      {project_copy::kLeasePresentValueFile, "ABCD.LPV", 49},
      {project_copy::kMnemonicReferenceFile, "ABCDMREF.TBL", 52},
      {project_copy::kTenantFile, "ABCD.LRT", 36},
  };
  for (const FileLineCase& c : cases) {
    test::TestMachine m;
    project_copy::FileLine line(m.session, 13, 9, c.file, c.name, "restored");
    EXPECT_EQ(m.row(13), "        " + std::string(c.file.title) + c.name + ", is being restored...");
    line.done();
    EXPECT_EQ(m.row(13), "        " + std::string(c.file.title) + c.name + ", has been restored...");
    EXPECT_EQ(m.screen.text(13, c.verbColumn, 8), "has been") << c.name;
  }
}

TEST(BackupOfABackgroundOnly, NeedsOneDiskette) {
  // The shape gives the record counts of the lease present value, mnemonic and tenant files. With
  // all three at 0 only the background and the status file are written, and each range becomes
  // 0,0,0.
  ProjectMachine m(ProjectShape{0, 0, 0});
  DisketteBox box(m.drives, 70000);
  box.serve(m);
  m.type(kBackupToA + kDiskette + kEraseNo);
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  EXPECT_EQ(box.count(), 1);
  EXPECT_EQ(box.statusLine(1), statusText({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BackupDiskettes, AFileWhoseFirstRecordDoesNotFitBeginsOnTheNextDiskette) {
  ProjectMachine m;
  const FileSet original = m.filesOn('C');
  // After the mnemonic file exactly one tenant record is left: a record
  // must leave more than nothing.
  DisketteBox box(m.drives, kFirstDisketteFiles + kReserve + 520 + 640 + 4352);
  box.serve(m);
  m.type(kBackupToA + kDiskette + kDiskette + kEraseYes);
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  // The tenant file would use up the last byte, so none of it goes on diskette 1. The range 0,0,3
  // still tells the restoration that three records will follow.
  EXPECT_EQ(box.statusLine(1), statusText({1, 1, 0, 1, 2, 2, 1, 5, 5, 0, 0, 3}));
  EXPECT_EQ(box.statusLine(2), statusText({2, 0, 0, 0, 0, 2, 0, 0, 5, 1, 3, 3}));
  EXPECT_EQ(box.diskette(1).count("ABCD.LRT"), 0u);

  // The restoration goes on to the next diskette for the tenant file.
  m.session.state.project_designator = "ABCD";
  box.serve(m);
  m.type("{ENTER}{ENTER}" + kDiskette + kDiskette + "{ENTER}");
  EXPECT_EQ(m.runProgram("LRREST02"), "LRMENU10") << m.dump();
  EXPECT_EQ(m.filesOn('C'), original);
}

TEST(BackupDiskettes, TheRecordThatStartsAContinuationDisketteTakesItsRoom) {
  ProjectMachine m(ProjectShape{0, 0, 20});
  // Diskette 1: 4353 bytes left after the background file: one record.
  // Diskettes 2 and 3: 57953 bytes after the status file. Record 2 starts
  // diskette 2 and leaves 53601; records 3..14 leave 1377; record 15 does
  // not fit and starts diskette 3.
  DisketteBox box(m.drives, kFirstDisketteFiles + kReserve + 4352 + 1);
  box.serve(m);
  m.type(kBackupToA + kDiskette + kDiskette + kDiskette + kEraseNo);
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10") << m.dump();
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.statusLine(1), statusText({1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 20}));
  EXPECT_EQ(box.statusLine(2), statusText({2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 14, 20}));
  EXPECT_EQ(box.statusLine(3), statusText({3, 0, 0, 0, 0, 0, 0, 0, 0, 15, 20, 20}));
  // Records 2 to 14 are 13 records; the last six, 15 to 20, go to diskette 3.
  EXPECT_EQ(box.diskette(2).at("ABCD.LRT").size(), 13u * 4352u);
}

TEST(BackupDrive, TheDataDriveIsNeverTheBackupDrive) {
  ProjectMachine m;
  m.session.state.data_drive = "A:";
  m.drives.setFreeSpace('A', 1'000'000);
  m.type("{ENTER}");
  // The refused choice leads back to the drive question, where the script has no key left. The
  // exception ends the program at that wait and leaves its screen for the checks below.
  EXPECT_THROW(m.runProgram("LRBACK01"), KeyScriptExhausted);
  EXPECT_EQ(m.row(8, 26), "Backup Drive [ ] A: (Data Drive)");
  EXPECT_EQ(m.row(16), "");  // asked again, not confirmed
}

TEST(BackupDrive, ADriveMappedToTheDataFolderIsTheDataDrive) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.mapDrive('A', base.path / "C");
  // The added "." spells the same folder differently, so the program must recognize the folder
  // itself and not compare the text of the paths.
  drives.mapDrive('B', base.path / "C" / ".");
  std::filesystem::create_directories(base.path / "D");
  test::TestMachine m;
  // The session is built by hand because the test machine's own drives cannot be used here;
  // screen, keyboard, printer and clock are still the machine's, so keys are typed and rows read
  // there.
  Platform platform{m.screen, m.keyboard, drives, m.printer, m.clock};
  Session session(platform);
  session.state = m.session.state;
  session.state.project_designator = "ABCD";
  session.state.system_drive = "D:";
  // The keys make three choices in the drive list. None may be accepted, so the program is still
  // asking when the script runs out.
  m.type("{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}");
  EXPECT_THROW(ProgramRegistry::instance().find("LRBACK01")(session), KeyScriptExhausted);
  EXPECT_EQ(m.row(8, 26), "Backup Drive [ ] A: (Data Drive)");
  EXPECT_EQ(m.row(9, 26), "             [ ] B: (Data Drive)");
  // The system drive's folder would lose its tables to the emptying of a
  // new diskette.
  EXPECT_EQ(m.row(10, 26), "             [ ] D: (System Drive)");
}

TEST(BackupDrive, AWriteProtectedDisketteIsAskedForAgain) {
  ProjectMachine m;
  DisketteBox box(m.drives, 200000);
  box.serve(m);
  const auto serve = m.keyboard.atWait;
  int waits = 0;
  std::string row11;
  m.keyboard.atWait = [&] {
    serve();
    // Three keys come before the first diskette request, so it is the fourth wait. Writes fail
    // from then until the fifth wait, where the message is read and the drive works again for the
    // second attempt.
    if (++waits == 4) m.drives.failWrites('A', 70);  // the first diskette
    if (waits == 5) {
      row11 = m.row(11);
      m.drives.failWrites('A', 0);
    }
  };
  // Two diskette keys are typed although one diskette of 200000 bytes holds everything: the first
  // meets the protected diskette, the second the repeated request.
  m.type(kBackupToA + kDiskette + kDiskette + kEraseNo);
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  EXPECT_EQ(row11, std::string(9, ' ') + "         The diskette in drive A: is write-protected.");
  EXPECT_EQ(box.statusLine(1), statusText({1, 1, 0, 1, 2, 2, 1, 5, 5, 1, 3, 3}));
}

TEST(BackupDrive, AnInvalidDriveReturnsToTheMainMenu) {
  ProjectMachine m;  // drive B does not exist
  // The missing drive can be chosen and confirmed like a real one, and the space notice is still
  // shown. The error screen comes after the first diskette request and takes the last key.
  m.type("{DOWN}{ENTER}{ENTER}{ENTER}" + kDiskette + "{ENTER}");
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  EXPECT_EQ(m.row(12, 5), "B:, the drive that you have selected for the backup, is an invalid drive");
  EXPECT_EQ(m.row(13, 5), "   designation for your hardware.  Another drive must be selected.");
  EXPECT_EQ(m.row(25, 25), "[ANY KEY] = Return to Main Menu");
}

TEST(BackupStop, F10AtADisketteRequestStopsTheBackup) {
  ProjectMachine m;
  const FileSet original = m.filesOn('C');
  DisketteBox box(m.drives, kSplitTenantsCapacity);
  box.serve(m);
  // F10 answers the request for diskette 2, when diskette 1 is already written, and ENTER leaves
  // the warning.
  m.type(kBackupToA + kDiskette + "{F10}{ENTER}");
  EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  EXPECT_EQ(m.row(11, 12), "WARNING!  ABCD backup has not been successfully completed.");
  EXPECT_EQ(m.row(12, 12), "Some complete or partial data files may have been created");
  EXPECT_EQ(m.row(13, 12), "on the backup diskette(s), but they should be erased.");
  EXPECT_EQ(m.filesOn('C'), original);
  EXPECT_EQ(m.session.state.project_designator, "ABCD");
}

TEST(BackupStop, F10BeforeTheBackupStartsReturnsAtOnce) {
  // The three scripts press F10 at the drive question, at its confirmation and at the space
  // notice. None of these may have touched drive A, not even to empty a diskette.
  for (const std::string keys : {"{F10}", "{ENTER}{F10}", "{ENTER}{ENTER}{F10}"}) {
    ProjectMachine m;
    m.drives.setFreeSpace('A', 200000);
    m.type(keys);
    EXPECT_EQ(m.runProgram("LRBACK01"), "LRMENU10") << keys;
    EXPECT_TRUE(m.filesOn('A').empty()) << keys;
  }
}

// ---------------------------------------------------------------- restore

// A project backed up onto two diskettes (the first holds the background,
// the two small files and one tenant record), then changed on the data
// drive: the tenant file has one record more and the mnemonic file is gone.
struct Restore : ::testing::Test {
  ProjectMachine m;
  DisketteBox box{m.drives, kSplitTenantsCapacity};
  FileSet backedUp;
  FileSet changed;
  SharedState before;

  void SetUp() override {
    backedUp = m.filesOn('C');
    box.serve(m);
    m.type(kBackupToA + kDiskette + kDiskette + kEraseNo);
    ASSERT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
    // The diskette is taken out of the drive so that tests can alter the stored contents before
    // the box serves it again.
    box.eject();
    // The offset 3 x 4352 lies just behind the third record, so this adds a fourth.
    m.drives.writeAt("C:ABCD.LRT", 3 * 4352, test::patternBytes(4352, 9));
    m.drives.remove("C:ABCDMREF.TBL");
    // This value exists only in memory, so a restoration that reloads the store would replace it
    // and be noticed.
    m.session.store.putInt(0, 4242);
    changed = m.filesOn('C');
    before = m.session.state;
  }

  std::string restore(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRREST02");
  }

  // Compares the whole drive, so working files left behind by a restoration that did not finish
  // count as a change too.
  void expectAsItWas() {
    EXPECT_EQ(m.filesOn('C'), changed);
    EXPECT_EQ(m.session.state.project_designator, before.project_designator);
    EXPECT_EQ(m.session.state.project_header, before.project_header);
    EXPECT_EQ(m.session.state.chain_context, before.chain_context);
    EXPECT_EQ(m.session.store.getInt(0), 4242);
  }
};

TEST_F(Restore, BringsBackTheBackedUpFiles) {
  box.serve(m);
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRMENU10") << m.dump();
  // Equality shows both that the mnemonic file is back and that the added fourth tenant record is
  // gone, so the old tenant file was not merely written over.
  EXPECT_EQ(m.filesOn('C'), backedUp);
  EXPECT_EQ(m.row(12, 4), "The restoration of ABCD to data drive C: has been successfully completed.");
}

TEST_F(Restore, StoppedAfterTheFirstDisketteLeavesTheProjectAsItWas) {
  box.serve(m);
  // F10 comes at the request for diskette 2, after the files of diskette 1 were read. They must
  // not have replaced the project's files by then.
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{F10}"), "LRMENU10");
  expectAsItWas();
}

TEST_F(Restore, AFailureOnTheSecondDisketteLeavesTheProjectAsItWas) {
  // The status file still promises records 2 and 3, so the gap shows only when the tenant file is
  // opened, as error 53.
  box.stored(2).erase("ABCD.LRT");
  box.serve(m);
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.row(11, 5), "WARNING!  Error 53 on line   100 has prevented the successful completion");
  EXPECT_EQ(m.row(12, 5), "of the restoration of ABCD to data drive C:.  The project's data files");
  EXPECT_EQ(m.row(13, 5), "have been left as they were.");
  expectAsItWas();
}

TEST_F(Restore, TheWrongDisketteIsNamedAndTheRightOneAskedForAgain) {
  int requestsForTwo = 0;
  std::string row11;
  // The function receives the number of the diskette asked for and returns the one to put in. The
  // first request for diskette 2 gets diskette 1, and the second gets the right one after the
  // message has been read.
  box.serve(m, [&](int asked) {
    if (asked != 2) return asked;
    if (++requestsForTwo == 1) return 1;  // diskette 1 once more
    if (requestsForTwo == 2) row11 = m.row(11);
    return 2;
  });
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRMENU10") << m.dump();
  EXPECT_EQ(row11, std::string(7, ' ') + "               Backup diskette # 1 is in drive A:.");
  EXPECT_EQ(m.filesOn('C'), backedUp);
}

TEST_F(Restore, ADamagedStatusFileIsNamedAndTheDisketteAskedForAgain) {
  const Bytes good = box.stored(2).at("STATUS.LRK");
  // The last record 9 is above the total of 3, so the line has twelve values but fails the range
  // check.
  const std::string damaged = statusText({2, 0, 0, 0, 0, 2, 0, 0, 5, 2, 9, 3});
  box.stored(2)["STATUS.LRK"] = Bytes(damaged.begin(), damaged.end());
  int requestsForTwo = 0;
  std::string row11;
  box.serve(m, [&](int asked) {
    // Only requests for diskette 2 are counted. At the second one the diskette is taken out, its
    // status file is mended and it is put back before the program reads it again.
    if (asked == 2 && ++requestsForTwo == 2) {
      row11 = m.row(11);
      box.eject();
      box.stored(2)["STATUS.LRK"] = good;
      box.insert(2);
    }
    return asked;
  });
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRMENU10") << m.dump();
  EXPECT_EQ(row11, "       The diskette in drive A: does not hold a readable backup status file.");
  EXPECT_EQ(m.filesOn('C'), backedUp);
}

TEST_F(Restore, ADisketteOfAnotherSetIsRefused) {
  // Diskette 2 of a set whose tenant file has 4 records.
  const std::string other = statusText({2, 0, 0, 0, 0, 2, 0, 0, 5, 2, 4, 4});
  box.stored(2)["STATUS.LRK"] = Bytes(other.begin(), other.end());
  box.serve(m);
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}{F10}"), "LRMENU10");
  expectAsItWas();
}

TEST_F(Restore, AMissingStatusFileIsNamed) {
  box.stored(1).erase("STATUS.LRK");
  box.serve(m);
  m.type("{ENTER}{ENTER}{ENTER}");
  // Running out of keys at the repeated request stops the program there, with the message still on
  // screen.
  EXPECT_THROW(m.runProgram("LRREST02"), KeyScriptExhausted);
  EXPECT_EQ(m.row(11, 8), "The diskette in drive A: does not contain the backup status file.");
  EXPECT_EQ(m.row(12, 22), "Place backup diskette # 1 in drive A:.");
  EXPECT_EQ(m.row(25, 5), "[ANY KEY] = Continue    [F10] = Stop restoration and return to Main Menu");
}

// 53600 + 1024, 2 x 260 + 1024, 5 x 128 + 1024, 3 x 4352 + 1024: the old
// files stay until the new ones are complete, so they are not counted free.
constexpr std::uint64_t kRestoreNeeds = 71912;

TEST_F(Restore, NeedsMoreThanTheFreeSpace) {
  // Free space equal to the need is refused; at least one byte more is required. The figures are
  // shown after the first diskette has been read, so nothing on the data drive may have changed by
  // then.
  m.drives.setFreeSpace('C', kRestoreNeeds);
  box.serve(m);
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}"), "LRMENU10");
  EXPECT_EQ(m.row(11, 6), "NOTE:  There are approximately    71912 bytes of free space available");
  EXPECT_EQ(m.row(12, 7), "on data drive C: and approximately    71912 bytes of free space needed");
  EXPECT_EQ(m.row(13, 7), "to restore ABCD.  You must either backup or erase some projects on data");
  EXPECT_EQ(m.row(14, 7), "drive C: in order to successfully restore ABCD.");
  expectAsItWas();
}

TEST_F(Restore, OneByteMoreIsEnoughAndTheNearlyFullDriveIsNoted) {
  m.drives.setFreeSpace('C', kRestoreNeeds + 1);
  box.serve(m);
  // One key more than a plain restoration needs, for the note about the nearly full drive.
  EXPECT_EQ(restore("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"), "LRMENU10") << m.dump();
  EXPECT_EQ(m.filesOn('C'), backedUp);
  // 71913 less the 67816 bytes restored, plus the 71528 of the old files.
  EXPECT_EQ(m.row(11, 6), "NOTE:  There are approximately  75625 bytes of free space on data drive");
  EXPECT_EQ(m.row(12, 6), "C: after the restoration of ABCD.  You should either backup or erase");
  EXPECT_EQ(m.row(13, 6), "some projects on data drive C: before you run out of free space.");
}

// ------------------------------------------------------ old format restore

struct OldFormatRestore : ::testing::Test {
  ProjectMachine m;
  DisketteBox box{m.drives, 200000};
  Bytes background = test::patternBytes(46592, 5);
  Bytes tenants = test::patternBytes(3 * 3840, 6);

  void SetUp() override {
    // Five records of 4352 bytes make 21760 bytes, more than the 11520 to be restored, so a
    // restoration that wrote into the existing file would leave a tail behind.
    m.drives.writeAt("C:ABCD.LRT", 0, test::patternBytes(5 * 4352, 7));
    m.session.state.reserved_context_3() = 5;
    m.session.state.continuation_code() = 2;
    // The four values are the diskette number and the first, last and total tenant record: records
    // 1 and 2 of 3 here, record 3 on the second diskette. Each record takes 3840 bytes in this
    // format.
    const std::string first = "1,1,2,3\r\n";
    const std::string second = "2,3,3,3\r\n";
    box.stored(1) = {{"STATUS.LRK", Bytes(first.begin(), first.end())},
                     {"ABCD.LRS", background},
                     {"ABCD.LRT", Bytes(tenants.begin(), tenants.begin() + 2 * 3840)}};
    box.stored(2) = {{"STATUS.LRK", Bytes(second.begin(), second.end())},
                     {"ABCD.LRT", Bytes(tenants.begin() + 2 * 3840, tenants.end())}};
  }
};

TEST_F(OldFormatRestore, CopiesTheFilesUnconvertedAndReplacesTheTenantFileWhole) {
  const SharedState before = m.session.state;
  box.serve(m);
  std::string notice;
  const auto serve = m.keyboard.atWait;
  m.keyboard.atWait = [&] {
    serve();
    if (m.screenText().find("old format") != std::string::npos) notice = m.screenText();
  };
  // One key more than a restoration of two current diskettes takes, for the notice about the
  // conversion.
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRREST02"), "LRMENU10") << m.dump();
  EXPECT_NE(notice.find("    This appears to be an old format restoration. The files will have\n"
                        "    to be converted with LROLDNEW after this restoration is completed."),
            std::string::npos)
      << notice;
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRS"), background);
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRT"), tenants);  // the five longer records are gone
  // The restored project is no longer selected, while its header and context stay in memory
  // unchanged.
  EXPECT_EQ(m.session.state.project_designator, "    ");
  EXPECT_EQ(m.session.state.chain_context, before.chain_context);
  EXPECT_EQ(m.session.state.project_header, before.project_header);
}

// In the current format a missing tenant file ends the restoration with an error; here the
// diskette is asked for again, and F10 then stops it.
TEST_F(OldFormatRestore, ADisketteWithoutItsTenantRecordsIsAskedForAgain) {
  box.stored(2).erase("ABCD.LRT");
  box.serve(m);
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{F10}");
  EXPECT_EQ(m.runProgram("LRREST02"), "LRMENU10");
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRT").size(), 5u * 4352u);  // as it was
  EXPECT_EQ(m.session.state.project_designator, "ABCD");
  // The files are collected under these names until the restoration is complete, so stopping has
  // to remove them.
  EXPECT_FALSE(m.drives.exists("C:ABCD.$RT"));
  EXPECT_FALSE(m.drives.exists("C:ABCD.$RS"));
}

TEST(OldFormatRefusal, AnOldDisketteAfterACurrentOneIsRefused) {
  ProjectMachine m;
  DisketteBox box(m.drives, kSplitTenantsCapacity);
  box.serve(m);
  m.type(kBackupToA + kDiskette + kDiskette + kEraseNo);
  ASSERT_EQ(m.runProgram("LRBACK01"), "LRMENU10");
  const FileSet files = m.filesOn('C');
  // The first diskette keeps its twelve values, so the change of format is only found when the
  // second one is read.
  const std::string old = "2,2,3,3\r\n";
  box.stored(2)["STATUS.LRK"] = Bytes(old.begin(), old.end());
  box.serve(m);
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRREST02"), "LRMENU10");
  EXPECT_EQ(m.row(10, 5), "WARNING! The current backup disk appears to be in the old Leasoria format.");
  // The gap in the text is the blank designator: the project is already deselected when this
  // warning is shown, unlike after other failed restorations, which keep it selected.
  EXPECT_EQ(m.row(11, 9), "WARNING!  The restoration of      to data drive C: has not been");
  EXPECT_EQ(m.session.state.project_designator, "    ");
  EXPECT_EQ(m.filesOn('C'), files);
}

}  // namespace
}  // namespace lr
