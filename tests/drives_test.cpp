#include "platform/drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

using test::dosErrorOf;

TEST(DosFileNames, ParseAndRefuseWhatLeavesTheDriveFolder) {
  const DosFileName name = DosFileName::parse("c:ab12.lrs");
  EXPECT_EQ(name.drive, 'C');
  EXPECT_EQ(name.name, "AB12.LRS");
  EXPECT_EQ(DosFileName::parse("LRCONF12.CON").drive, 0);
  EXPECT_EQ(DosFileName::parse("C:LRMENU10  ").name, "LRMENU10");
  for (const char* bad : {"C:../X.LRS", "C:A/B", "C:..", "C:", "C:TOOLONGNAME.LRS", "C:A.LONG", "C:A*.LRS",
                          "C:A B.LRS", "/etc/passwd", "C:\\X"}) {
    EXPECT_EQ(dosErrorOf([&] { DosFileName::parse(bad); }), dos::kBadFileName) << bad;
  }
}

TEST(DosFileNames, WildcardPatterns) {
  EXPECT_TRUE(matchesDosPattern("AB12.LRS", "*.LRS"));
  EXPECT_FALSE(matchesDosPattern("AB12.LRT", "*.LRS"));
  EXPECT_TRUE(matchesDosPattern("AB12FLX.PRN", "????FLX.PRN"));
  EXPECT_FALSE(matchesDosPattern("AB12FLY.PRN", "????FLX.PRN"));
  EXPECT_TRUE(matchesDosPattern("ABFLX.PRN", "????FLX.PRN") == false);
  EXPECT_TRUE(matchesDosPattern("X.KYV", "*.KYV"));
}

TEST(HostDrivesTest, LettersResolveToFoldersOrAreInvalid) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  test::TempFolder elsewhere;
  HostDrives drives(base.path);
  EXPECT_TRUE(drives.driveExists('C'));
  EXPECT_FALSE(drives.driveExists('Q'));
  EXPECT_EQ(drives.freeSpace('Q'), std::nullopt);
  ASSERT_TRUE(drives.freeSpace('C'));
  EXPECT_LE(*drives.freeSpace('C'), kMaxReportedFreeSpace);
  EXPECT_EQ(dosErrorOf([&] { drives.replaceText("Q:X.TXT", "x"); }), dos::kDeviceUnavailable);

  ::setenv("LR_DRIVE_Q", elsewhere.path.c_str(), 1);
  EXPECT_TRUE(drives.driveExists('Q'));
  drives.replaceText("Q:x.txt", "hello");
  EXPECT_TRUE(std::filesystem::exists(elsewhere.path / "X.TXT"));
  ::unsetenv("LR_DRIVE_Q");
}

TEST(HostDrivesTest, FilesListsStampsRenameDelete) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.replaceText("C:BBBB.LRS", "1");
  drives.replaceText("C:AAAA.LRS", "22");
  drives.replaceText("C:AAAA.LRT", "333");
  std::ofstream(base.path / "C" / "lower.lrs") << "not a DOS name";
  EXPECT_EQ(drives.list('C', "*.LRS"), (std::vector<std::string>{"AAAA.LRS", "BBBB.LRS"}));
  EXPECT_EQ(dirList(drives, 'C', "*.LRS", 1, 4), (std::vector<std::string>{"AAAA"}));
  EXPECT_EQ(fileSizeInRecords(drives, "C:AAAA.LRT", 2), 2);
  EXPECT_EQ(fileSizeInRecords(drives, "C:NONE.LRT", 2), std::nullopt);
  EXPECT_NE(fileDate(drives, "C:AAAA.LRS").date, 0);
  EXPECT_EQ(fileDate(drives, "C:NONE.LRS").date, 0);
  drives.rename("C:BBBB.LRS", "C:CCCC.LRS");
  EXPECT_FALSE(drives.exists("C:BBBB.LRS"));
  EXPECT_EQ(drives.readText("C:CCCC.LRS"), "1");
  drives.remove("C:CCCC.LRS");
  EXPECT_EQ(dosErrorOf([&] { drives.remove("C:CCCC.LRS"); }), dos::kFileNotFound);
  EXPECT_EQ(dosErrorOf([&] { drives.readFile("C:CCCC.LRS"); }), dos::kFileNotFound);
}

TEST(HostDrivesTest, WritesToAReadOnlyFolderReportTheirError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.replaceText("C:KEEP.TXT", "old");
  std::filesystem::permissions(base.path / "C", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(dosErrorOf([&] { drives.replaceText("C:KEEP.TXT", "new"); }), dos::kWriteProtected);
  std::filesystem::permissions(base.path / "C", std::filesystem::perms::owner_all);
  EXPECT_EQ(drives.readText("C:KEEP.TXT"), "old");
}

TEST(MemoryDrivesTest, FreeSpaceWritesAndFailures) {
  FixedClock clock({1991, 3, 4, 10, 20, 30});
  MemoryDrives drives(&clock, "C");
  drives.setFreeSpace('C', 100);
  EXPECT_EQ(drives.freeSpace('C'), 100u);
  EXPECT_EQ(drives.freeSpace('D'), std::nullopt);
  const std::vector<std::uint8_t> bytes(60, 1);
  drives.writeAt("C:A.DAT", 0, bytes);
  EXPECT_EQ(drives.freeSpace('C'), 40u);
  EXPECT_EQ(dosErrorOf([&] { drives.writeAt("C:B.DAT", 0, bytes); }), dos::kDiskFull);
  EXPECT_FALSE(drives.exists("C:B.DAT"));
  // A stamp is the packed date and time of the clock.
  const FileStamp stamp = *drives.stamp("C:A.DAT");
  EXPECT_EQ(stamp.date, (1991 - 1980) * 512 + 3 * 32 + 4);
  EXPECT_EQ(stamp.time, 10 * 2048 + 20 * 32 + 15);
  drives.failWrites('C', dos::kWriteProtected);
  EXPECT_EQ(dosErrorOf([&] { drives.replaceText("C:A.DAT", "x"); }), dos::kWriteProtected);
  EXPECT_EQ(drives.fileLength("C:A.DAT"), 60u);
}

TEST(HostDrivesTest, AnEnvironmentFolderComesBeforeTheFolderOfTheLetter) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "R");
  test::TempFolder elsewhere;
  HostDrives drives(base.path);
  ::setenv("LR_DRIVE_R", elsewhere.path.c_str(), 1);
  drives.replaceText("R:A.TXT", "x");
  EXPECT_TRUE(std::filesystem::exists(elsewhere.path / "A.TXT"));
  EXPECT_FALSE(std::filesystem::exists(base.path / "R" / "A.TXT"));
  // A variable naming no folder makes the letter an invalid drive.
  ::setenv("LR_DRIVE_R", (elsewhere.path / "none").c_str(), 1);
  EXPECT_FALSE(drives.driveExists('R'));
  EXPECT_EQ(drives.freeSpace('R'), std::nullopt);
  EXPECT_EQ(dosErrorOf([&] { drives.readFile("R:A.TXT"); }), dos::kDeviceUnavailable);
  ::unsetenv("LR_DRIVE_R");
  EXPECT_TRUE(drives.driveExists('R'));
}

TEST(HostDrivesTest, WritingAtAnOffsetCreatesExtendsAndNeverShortens) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  const std::vector<std::uint8_t> record(896, 7);
  drives.writeAt("C:AB12.LRS", 53600 - 896, record);  // creates, zero-filled before the record
  EXPECT_EQ(drives.fileLength("C:AB12.LRS"), 53600u);
  drives.writeAt("C:AB12.LRS", 0, record);
  EXPECT_EQ(drives.fileLength("C:AB12.LRS"), 53600u);
  const Bytes bytes = drives.readFile("C:AB12.LRS");
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[896], 0);
  EXPECT_EQ(bytes[53599], 7);
  EXPECT_EQ(drives.readAt("C:AB12.LRS", 53590, 100).size(), 10u) << "fewer bytes at the end";
  EXPECT_TRUE(drives.readAt("C:AB12.LRS", 60000, 10).empty());
}

TEST(HostDrivesTest, DirectoryListingTakesOrdinaryDosNamesOnly) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C" / "SUB.LRS");
  HostDrives drives(base.path);
  for (const char* name : {"C:ZZ99.LRS", "C:AB12.LRS", "C:AB12.LRT", "C:AB12FLX.PRN"}) drives.replaceText(name, "x");
  std::ofstream(base.path / "C" / "long name.lrs") << "x";
  EXPECT_EQ(dirList(drives, 'C', "*.LRS", 400, 4), (std::vector<std::string>{"AB12", "ZZ99"}));
  EXPECT_EQ(dirList(drives, 'C', "????FLX.PRN", 50, 8), (std::vector<std::string>{"AB12FLX."}));
  EXPECT_TRUE(dirList(drives, 'Q', "*.LRS", 400, 4).empty()) << "an invalid drive lists nothing";
}

TEST(Drives, RenamingOntoAnExistingNameIsRefused) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives host(base.path);
  MemoryDrives memory(nullptr, "C");
  for (Drives* drives : {static_cast<Drives*>(&host), static_cast<Drives*>(&memory)}) {
    drives->replaceText("C:OLD.LRT", "old");
    drives->replaceText("C:NEW.LRT", "new");
    EXPECT_EQ(dosErrorOf([&] { drives->rename("C:OLD.LRT", "C:NEW.LRT"); }), dos::kFileAlreadyExists);
    EXPECT_EQ(drives->readText("C:OLD.LRT"), "old");
    EXPECT_EQ(drives->readText("C:NEW.LRT"), "new");
    EXPECT_EQ(dosErrorOf([&] { drives->rename("C:NONE.LRT", "C:ANY.LRT"); }), dos::kFileNotFound);
    drives->remove("C:NEW.LRT");
    drives->rename("C:OLD.LRT", "C:NEW.LRT");
    EXPECT_EQ(drives->readText("C:NEW.LRT"), "old");
    EXPECT_FALSE(drives->exists("C:OLD.LRT"));
  }
}

// FILESIZE: the size divided by the record length, rounded up; a missing
// file gives nothing, so that the caller's count stays as it was.
TEST(Drives, FileSizeInRecordsRoundsUp) {
  MemoryDrives drives(nullptr, "C");
  const struct {
    std::size_t bytes;
    int recordLength;
    std::optional<int> records;
  } cases[] = {
      {4353, 4352, 2}, {4352, 4352, 1}, {0, 4352, 0}, {1, 260, 1}, {520, 260, 2}, {521, 260, 3}, {53600, 10240, 6},
  };
  for (const auto& c : cases) {
    drives.replaceFile("C:FILE.DAT", std::vector<std::uint8_t>(c.bytes, 0));
    EXPECT_EQ(fileSizeInRecords(drives, "C:FILE.DAT", c.recordLength), c.records) << c.bytes << "/" << c.recordLength;
  }
  EXPECT_EQ(fileSizeInRecords(drives, "C:NONE.DAT", 4352), std::nullopt);
  int records = 17;
  records = fileSizeInRecords(drives, "C:NONE.DAT", 4352).value_or(records);
  EXPECT_EQ(records, 17) << "a missing file leaves the count unchanged";
  EXPECT_EQ(fileSizeInRecords(drives, "C:FILE.DAT", 0), std::nullopt);
}

TEST(Drives, FreeSpaceOfAFullDriveIsNotAnInvalidDrive) {
  MemoryDrives drives(nullptr, "C");
  drives.setFreeSpace('C', 0);
  EXPECT_EQ(drives.freeSpace('C'), 0u);
  EXPECT_EQ(drives.freeSpace('Z'), std::nullopt);
  drives.setFreeSpace('C', 999'999'999);
  EXPECT_EQ(drives.freeSpace('C'), 999'999'999u);
  drives.setFreeSpace('C', 1'000'000'000);
  EXPECT_EQ(drives.freeSpace('C'), kMaxReportedFreeSpace);
}

TEST(Drives, FileDateIsTheDirectoryWordsOrZero) {
  FixedClock clock({2001, 12, 31, 23, 59, 58});
  MemoryDrives drives(&clock, "C");
  drives.replaceText("C:AB12.LRS", "x");
  const FileStamp stamp = fileDate(drives, "C:AB12.LRS");
  EXPECT_EQ(stamp.date, (2001 - 1980) * 512 + 12 * 32 + 31);
  EXPECT_EQ(stamp.time, 23 * 2048 + 59 * 32 + 29);
  for (const char* missing : {"C:NONE.LRS", "Q:AB12.LRS", "C:../AB12.LRS"}) {
    const FileStamp none = fileDate(drives, missing);
    EXPECT_EQ(none.date, 0) << missing;
    EXPECT_EQ(none.time, 0) << missing;
  }
}

TEST(MemoryDrivesTest, FreeSpaceIsCapped) {
  MemoryDrives drives(nullptr, "");
  drives.addDrive('D', 5'000'000'000ull);
  EXPECT_EQ(drives.freeSpace('D'), kMaxReportedFreeSpace);
}

}  // namespace
}  // namespace lr
