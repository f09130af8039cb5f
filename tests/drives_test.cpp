#include "platform/drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

int errorOf(auto&& action) {
  try {
    action();
  } catch (const DosError& e) {
    return e.number();
  }
  return 0;
}

TEST(DosFileNames, ParseAndRefuseWhatLeavesTheDriveFolder) {
  const DosFileName name = DosFileName::parse("c:ab12.lrs");
  EXPECT_EQ(name.drive, 'C');
  EXPECT_EQ(name.name, "AB12.LRS");
  EXPECT_EQ(DosFileName::parse("LRCONF12.CON").drive, 0);
  EXPECT_EQ(DosFileName::parse("C:LRMENU10  ").name, "LRMENU10");
  for (const char* bad : {"C:../X.LRS", "C:A/B", "C:..", "C:", "C:TOOLONGNAME.LRS", "C:A.LONG", "C:A*.LRS",
                          "C:A B.LRS", "/etc/passwd", "C:\\X"}) {
    EXPECT_EQ(errorOf([&] { DosFileName::parse(bad); }), dos::kBadFileName) << bad;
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
  EXPECT_EQ(errorOf([&] { drives.replaceText("Q:X.TXT", "x"); }), dos::kDeviceUnavailable);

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
  EXPECT_EQ(errorOf([&] { drives.remove("C:CCCC.LRS"); }), dos::kFileNotFound);
  EXPECT_EQ(errorOf([&] { drives.readFile("C:CCCC.LRS"); }), dos::kFileNotFound);
}

TEST(HostDrivesTest, WritesToAReadOnlyFolderReportTheirError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.replaceText("C:KEEP.TXT", "old");
  std::filesystem::permissions(base.path / "C", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(errorOf([&] { drives.replaceText("C:KEEP.TXT", "new"); }), dos::kWriteProtected);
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
  EXPECT_EQ(errorOf([&] { drives.writeAt("C:B.DAT", 0, bytes); }), dos::kDiskFull);
  EXPECT_FALSE(drives.exists("C:B.DAT"));
  // A stamp is the packed date and time of the clock.
  const FileStamp stamp = *drives.stamp("C:A.DAT");
  EXPECT_EQ(stamp.date, (1991 - 1980) * 512 + 3 * 32 + 4);
  EXPECT_EQ(stamp.time, 10 * 2048 + 20 * 32 + 15);
  drives.failWrites('C', dos::kWriteProtected);
  EXPECT_EQ(errorOf([&] { drives.replaceText("C:A.DAT", "x"); }), dos::kWriteProtected);
  EXPECT_EQ(drives.fileLength("C:A.DAT"), 60u);
}

TEST(MemoryDrivesTest, FreeSpaceIsCapped) {
  MemoryDrives drives(nullptr, "");
  drives.addDrive('D', 5'000'000'000ull);
  EXPECT_EQ(drives.freeSpace('D'), kMaxReportedFreeSpace);
}

}  // namespace
}  // namespace lr
