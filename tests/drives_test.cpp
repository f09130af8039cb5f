/*
 * Checks two kinds of drive against one set of DOS rules: HostDrives, which keeps files in real
 * folders, and MemoryDrives, which keeps them in memory and can be told to run full or fail.
 * Errors are compared as DOS error numbers, which dosErrorOf takes from the call it is given. The
 * first part covers file names, drive letters and operations by name; the second covers files held
 * open, mostly by running the same steps on both kinds through BothDrives. Tests that change the
 * environment or folder permissions put them back, since both outlast the drive object.
 */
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

// Parsing folds the name to upper case, drops trailing blanks and gives drive 0 when no letter is
// written. The refused names break the 8 and 3 character limits, contain a path, a blank or a
// wildcard, or have no name at all.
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
  // A question mark stands for exactly one character. Here the four of them use up "ABFL", and the
  // "F" of the pattern then meets "X".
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
  // Asserted first, because the next line dereferences the optional.
  ASSERT_TRUE(drives.freeSpace('C'));
  EXPECT_LE(*drives.freeSpace('C'), kMaxReportedFreeSpace);
  EXPECT_EQ(dosErrorOf([&] { drives.replaceText("Q:X.TXT", "x"); }), dos::kDeviceUnavailable);

  ::setenv("LR_DRIVE_Q", elsewhere.path.c_str(), 1);
  // The same drives object refused Q a moment ago, so the variable has to be looked up at each use
  // and not once at construction.
  EXPECT_TRUE(drives.driveExists('Q'));
  drives.replaceText("Q:x.txt", "hello");
  // The name was given as "x.txt"; the host file must carry the upper-case form.
  EXPECT_TRUE(std::filesystem::exists(elsewhere.path / "X.TXT"));
  ::unsetenv("LR_DRIVE_Q");
}

TEST(HostDrivesTest, LettersOfOneFolderAreTheSameFolder) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  std::filesystem::create_directories(base.path / "D");
  std::filesystem::create_symlink(base.path / "C", base.path / "link");
  HostDrives drives(base.path);
  // A reaches the folder of C through a trailing "." and B through a symbolic link, so comparing
  // the path texts would not be enough.
  drives.mapDrive('A', base.path / "C" / ".");
  drives.mapDrive('B', base.path / "link");
  drives.mapDrive('E', base.path);
  EXPECT_TRUE(drives.sameFolder('C', 'c'));
  EXPECT_TRUE(drives.sameFolder('A', 'C'));
  EXPECT_TRUE(drives.sameFolder('B', 'C'));
  EXPECT_FALSE(drives.sameFolder('D', 'C'));
  EXPECT_TRUE(drives.sameFolder('E', 0));  // the current folder
  EXPECT_FALSE(drives.sameFolder('C', 0));
  EXPECT_FALSE(drives.sameFolder('Q', 'C'));  // an invalid drive is no folder
  // A letter equals itself even when it names no folder, whereas an invalid drive never matches a
  // valid one, as the line above shows.
  EXPECT_TRUE(drives.sameFolder('Q', 'Q'));
  MemoryDrives memory(nullptr, "AC");
  EXPECT_FALSE(memory.sameFolder('A', 'C'));
  EXPECT_TRUE(memory.sameFolder('a', 'A'));
}

TEST(HostDrivesTest, FilesListsStampsRenameDelete) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.replaceText("C:BBBB.LRS", "1");
  drives.replaceText("C:AAAA.LRS", "22");
  drives.replaceText("C:AAAA.LRT", "333");
  // Written past the drives object, so that its lower-case name reaches the folder; the listings
  // below must leave it out.
  std::ofstream(base.path / "C" / "lower.lrs") << "not a DOS name";
  EXPECT_EQ(drives.list('C', "*.LRS"), (std::vector<std::string>{"AAAA.LRS", "BBBB.LRS"}));
  // The last two arguments are the most names to return and the characters to keep of each: one
  // name, cut to "AAAA".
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

// The text of a file is its bytes, every value kept (NUL, ^Z, bytes above
// 127), read whole however long the file; a missing file is error 53.
TEST(HostDrivesTest, TextIsTheFileByteForByte) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  std::string text;
  // Since 7 is odd, i * 7 % 256 runs through all 256 byte values in every 256 steps, so each value
  // turns up many times in the 300000 bytes.
  for (int i = 0; i < 300000; ++i) text += static_cast<char>(i * 7 % 256);
  drives.replaceText("C:ALL.TXT", text);
  EXPECT_EQ(drives.readText("C:ALL.TXT"), text);
  const Bytes bytes = drives.readFile("C:ALL.TXT");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  drives.replaceText("C:EMPTY.TXT", "");
  EXPECT_EQ(drives.readText("C:EMPTY.TXT"), "");
  EXPECT_EQ(dosErrorOf([&] { drives.readText("C:NONE.TXT"); }), dos::kFileNotFound);
}

TEST(HostDrivesTest, WritesToAReadOnlyFolderReportTheirError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.replaceText("C:KEEP.TXT", "old");
  // The folder loses its write permission while KEEP.TXT keeps its own. The replacement must fail
  // all the same and leave the old content whole.
  std::filesystem::permissions(base.path / "C", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(dosErrorOf([&] { drives.replaceText("C:KEEP.TXT", "new"); }), dos::kWriteProtected);
  // Entries of a folder can be removed only with write permission on it, so it is given back
  // before the test ends.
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
  // 60 of the 100 bytes are used, so 40 remain and a second 60 do not fit. The failed write must
  // not leave an empty B.DAT behind.
  EXPECT_EQ(dosErrorOf([&] { drives.writeAt("C:B.DAT", 0, bytes); }), dos::kDiskFull);
  EXPECT_FALSE(drives.exists("C:B.DAT"));
  // A stamp is the packed date and time of the clock.
  const FileStamp stamp = *drives.stamp("C:A.DAT");
  // The date packs years since 1980, month and day: 11 * 512 + 3 * 32 + 4 = 5732. The time holds
  // seconds in steps of two, so 30 seconds become 15.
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
  // The folder R exists under the base as well, so this shows that the variable replaces it and
  // the file is not written to both.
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
  // The offset is 52704, so the 896 bytes end exactly at 53600, the length expected next.
  drives.writeAt("C:AB12.LRS", 53600 - 896, record);  // creates, zero-filled before the record
  EXPECT_EQ(drives.fileLength("C:AB12.LRS"), 53600u);
  drives.writeAt("C:AB12.LRS", 0, record);
  EXPECT_EQ(drives.fileLength("C:AB12.LRS"), 53600u);
  const Bytes bytes = drives.readFile("C:AB12.LRS");
  EXPECT_EQ(bytes[0], 7);
  // Byte 896 is the first after the record written at 0. It still holds the zero fill, so the
  // second write touched nothing beyond its own bytes.
  EXPECT_EQ(bytes[896], 0);
  EXPECT_EQ(bytes[53599], 7);
  EXPECT_EQ(drives.readAt("C:AB12.LRS", 53590, 100).size(), 10u) << "fewer bytes at the end";
  EXPECT_TRUE(drives.readAt("C:AB12.LRS", 60000, 10).empty());
}

TEST(HostDrivesTest, DirectoryListingTakesOrdinaryDosNamesOnly) {
  test::TempFolder base;
  // SUB.LRS is a folder with a valid DOS name that fits the pattern; it must not be listed as a
  // file.
  std::filesystem::create_directories(base.path / "C" / "SUB.LRS");
  HostDrives drives(base.path);
  // ZZ99 is created before AB12, so the expected order comes from sorting and not from creation.
  for (const char* name : {"C:ZZ99.LRS", "C:AB12.LRS", "C:AB12.LRT", "C:AB12FLX.PRN"}) drives.replaceText(name, "x");
  std::ofstream(base.path / "C" / "long name.lrs") << "x";
  EXPECT_EQ(dirList(drives, 'C', "*.LRS", 400, 4), (std::vector<std::string>{"AB12", "ZZ99"}));
  // The cut counts characters of the full name, so eight of "AB12FLX.PRN" include the dot.
  EXPECT_EQ(dirList(drives, 'C', "????FLX.PRN", 50, 8), (std::vector<std::string>{"AB12FLX."}));
  EXPECT_TRUE(dirList(drives, 'Q', "*.LRS", 400, 4).empty()) << "an invalid drive lists nothing";
}

TEST(Drives, RenamingOntoAnExistingNameIsRefused) {
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives host(base.path);
  MemoryDrives memory(nullptr, "C");
  // The casts give both pointers one type, without which the braced list could not be deduced.
  for (Drives* drives : {static_cast<Drives*>(&host), static_cast<Drives*>(&memory)}) {
    drives->replaceText("C:OLD.LRT", "old");
    drives->replaceText("C:NEW.LRT", "new");
    // A POSIX rename silently replaces an existing target, so the host drives must refuse this
    // case themselves. Both files are read afterwards to show that neither changed.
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
  // The same file is rewritten for each case. An empty file counts as 0 records, which is a value
  // and differs from the empty optional of a missing file; 53600 bytes at 10240 come to 5.2 and
  // round up to 6.
  for (const auto& c : cases) {
    drives.replaceFile("C:FILE.DAT", std::vector<std::uint8_t>(c.bytes, 0));
    EXPECT_EQ(fileSizeInRecords(drives, "C:FILE.DAT", c.recordLength), c.records) << c.bytes << "/" << c.recordLength;
  }
  EXPECT_EQ(fileSizeInRecords(drives, "C:NONE.DAT", 4352), std::nullopt);
  int records = 17;
  records = fileSizeInRecords(drives, "C:NONE.DAT", 4352).value_or(records);
  EXPECT_EQ(records, 17) << "a missing file leaves the count unchanged";
  // FILE.DAT still exists from the loop, so the empty result is due to the record length 0, by
  // which nothing can be divided.
  EXPECT_EQ(fileSizeInRecords(drives, "C:FILE.DAT", 0), std::nullopt);
}

TEST(Drives, FreeSpaceOfAFullDriveIsNotAnInvalidDrive) {
  MemoryDrives drives(nullptr, "C");
  drives.setFreeSpace('C', 0);
  EXPECT_EQ(drives.freeSpace('C'), 0u);
  EXPECT_EQ(drives.freeSpace('Z'), std::nullopt);
  // 999,999,999 is reported as it is and 1,000,000,000 as kMaxReportedFreeSpace, which pins the
  // cap from both sides.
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
  // 23 * 2048 + 59 * 32 + 29 = 49021. This is above 32767, so the word must not be read as a
  // signed 16-bit number.
  EXPECT_EQ(stamp.time, 23 * 2048 + 59 * 32 + 29);
  // A missing file, an invalid drive and a refused name all give zeros; fileDate passes none of
  // these errors on.
  for (const char* missing : {"C:NONE.LRS", "Q:AB12.LRS", "C:../AB12.LRS"}) {
    const FileStamp none = fileDate(drives, missing);
    EXPECT_EQ(none.date, 0) << missing;
    EXPECT_EQ(none.time, 0) << missing;
  }
}

TEST(MemoryDrivesTest, FreeSpaceIsCapped) {
  MemoryDrives drives(nullptr, "");
  // The size needs more than 32 bits. Cut to 32 it would be 705,032,704, which lies below the cap
  // and would be reported as a true figure.
  drives.addDrive('D', 5'000'000'000ull);
  EXPECT_EQ(drives.freeSpace('D'), kMaxReportedFreeSpace);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

using test::dosErrorOf;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Both kinds of drive, for the tests that hold for both.
struct BothDrives {
  // Declared before host, because members are initialised in this order and host takes its path
  // from base.
  test::TempFolder base;
  HostDrives host{base.path};
  MemoryDrives memory{nullptr, "C"};
  BothDrives() {
    std::filesystem::create_directories(base.path / "C");
    host.mapDrive('C', base.path / "C");
  }
  std::vector<Drives*> all() { return {&host, &memory}; }
};

TEST(OpenFiles, ModesReadsWritesAndTheTrackedLength) {
  BothDrives both;
  for (Drives* drives : both.all()) {
    EXPECT_EQ(dosErrorOf([&] { drives->open("C:NONE.DAT", OpenMode::EXISTING); }), dos::kFileNotFound);
    EXPECT_FALSE(drives->exists("C:NONE.DAT"));

    auto file = drives->open("C:A.DAT", OpenMode::ALWAYS);  // created empty
    EXPECT_EQ(file->length(), 0u);
    EXPECT_EQ(drives->fileLength("C:A.DAT"), 0u);
    file->appendText("HELLO");
    // "HELLO" ends at 5 and the write starts at 8, so bytes 5 to 7 become zeros and the length is
    // 8 + 2 = 10.
    file->writeAt(8, bytesOf("XY"));  // beyond the end: the gap holds zeros
    EXPECT_EQ(file->length(), 10u);
    file->writeAt(1, bytesOf("A"));  // inside: the length stays
    EXPECT_EQ(file->length(), 10u);
    EXPECT_EQ(textOf(file->readAt(0, 5)), "HALLO");
    EXPECT_EQ(file->readAt(8, 100), bytesOf("XY")) << "fewer bytes at the end";
    EXPECT_TRUE(file->readAt(10, 4).empty());
    EXPECT_EQ(file->readAt(5, 3), (Bytes{0, 0, 0}));
    file->flush();
    // The length 10 is passed because a string built from the literal alone would stop at the
    // first NUL.
    EXPECT_EQ(drives->readFile("C:A.DAT"), bytesOf(std::string("HALLO\0\0\0XY", 10)));
    file->close();
    // A second close must be harmless; any other use of the closed file gives kBadFileNumber.
    file->close();
    EXPECT_EQ(dosErrorOf([&] { file->length(); }), dos::kBadFileNumber);
    EXPECT_EQ(dosErrorOf([&] { file->readAt(0, 1); }), dos::kBadFileNumber);
    EXPECT_EQ(dosErrorOf([&] { file->appendText("x"); }), dos::kBadFileNumber);

    EXPECT_EQ(drives->open("C:A.DAT", OpenMode::EXISTING)->length(), 10u);
    EXPECT_EQ(drives->open("C:A.DAT", OpenMode::ALWAYS)->length(), 10u) << "an existing file is kept";
    // The returned file is dropped at the end of the statement, so the emptying has to hold
    // without a write or a close.
    EXPECT_EQ(drives->open("C:A.DAT", OpenMode::FRESH)->length(), 0u);
    EXPECT_EQ(drives->fileLength("C:A.DAT"), 0u) << "a fresh file is emptied";
    EXPECT_EQ(dosErrorOf([&] { drives->open("C:../A.DAT", OpenMode::ALWAYS); }), dos::kBadFileName);
    EXPECT_EQ(dosErrorOf([&] { drives->open("Q:A.DAT", OpenMode::ALWAYS); }), dos::kDeviceUnavailable);
  }
}

// Two files open on one name, and the by-name operations of the drive on a
// name that is open, all see the same bytes and the same length.
TEST(OpenFiles, EverythingOpenOnOneNameAgrees) {
  BothDrives both;
  for (Drives* drives : both.all()) {
    drives->replaceText("C:T.LRT", "1234");
    auto first = drives->open("C:T.LRT", OpenMode::EXISTING);
    auto second = drives->open("C:T.LRT", OpenMode::EXISTING);
    first->appendText("56");
    EXPECT_EQ(second->length(), 6u);
    EXPECT_EQ(textOf(second->readAt(4, 2)), "56");
    drives->appendText("C:T.LRT", "78");
    // The text grows from "1234" to "12345678" through an open file and then by name; overwriting
    // byte 0 makes it "A2345678" without changing the length.
    drives->writeAt("C:T.LRT", 0, bytesOf("A"));
    EXPECT_EQ(first->length(), 8u);
    EXPECT_EQ(textOf(first->readAt(0, 8)), "A2345678");
    EXPECT_EQ(drives->fileLength("C:T.LRT"), 8u);
    second->close();
    first->appendText("9");
    EXPECT_EQ(drives->readText("C:T.LRT"), "A23456789") << "closing one leaves the other open";

    // A whole-file replacement is followed; a deleted file is gone.
    drives->replaceText("C:T.LRT", "new");
    EXPECT_EQ(first->length(), 3u);
    EXPECT_EQ(textOf(first->readAt(0, 3)), "new");
    drives->remove("C:T.LRT");
    EXPECT_EQ(dosErrorOf([&] { first->readAt(0, 1); }), dos::kFileNotFound);
    // The file is still open but its name is gone, so the error is kFileNotFound and not
    // kBadFileNumber. The append must not bring the file back, as the next line checks.
    EXPECT_EQ(dosErrorOf([&] { first->appendText("x"); }), dos::kFileNotFound);
    EXPECT_FALSE(drives->exists("C:T.LRT"));
  }
}

// A fresh file over a longer old one: nothing of the old file is seen,
// whether the file is read open, by name, after a flush, after it is
// renamed, or closed, or dropped without a close.
TEST(OpenFiles, AFreshFileOverAnOldOneHoldsOnlyWhatIsWritten) {
  BothDrives both;
  for (Drives* drives : both.all()) {
    // Forty bytes, longer than the texts written over it, so any leftover of the old file would
    // show up as trailing "o" characters.
    const std::string old(40, 'o');
    drives->replaceText("C:W.DAT", old);
    auto file = drives->open("C:W.DAT", OpenMode::FRESH);
    EXPECT_EQ(file->length(), 0u);
    EXPECT_EQ(drives->fileLength("C:W.DAT"), 0u);
    EXPECT_TRUE(file->readAt(0, 10).empty());
    file->appendText("new");
    EXPECT_EQ(textOf(file->readAt(0, 10)), "new");
    EXPECT_TRUE(file->readAt(3, 10).empty());
    EXPECT_EQ(drives->readText("C:W.DAT"), "new") << "read by name while open";
    file->appendText("er");
    EXPECT_EQ(textOf(drives->readAt("C:W.DAT", 0, 100)), "newer");
    file->close();
    EXPECT_EQ(drives->readText("C:W.DAT"), "newer");

    drives->replaceText("C:W.DAT", old);
    {
      auto dropped = drives->open("C:W.DAT", OpenMode::FRESH);
      dropped->appendText("kept");
    }
    EXPECT_EQ(drives->readText("C:W.DAT"), "kept") << "dropped without a close";

    drives->replaceText("C:W.DAT", old);
    auto flushed = drives->open("C:W.DAT", OpenMode::FRESH);
    flushed->appendText("flushed");
    flushed->flush();
    // The other checks go through the drives object; this one asks the file system, where 7 is the
    // length of "flushed".
    if (drives == &both.host) {
      EXPECT_EQ(std::filesystem::file_size(both.base.path / "C" / "W.DAT"), 7u) << "the host file itself is cut";
    }
    drives->rename("C:W.DAT", "C:V.DAT");
    EXPECT_EQ(drives->readText("C:V.DAT"), "flushed");

    drives->replaceText("C:W.DAT", "short");
    // The opposite case: 41 new bytes over an old file of 5.
    auto longer = drives->open("C:W.DAT", OpenMode::FRESH);
    longer->appendText(old + "!");
    longer->close();
    EXPECT_EQ(drives->readText("C:W.DAT"), old + "!");
  }
}

TEST(OpenFiles, PiecesAreWrittenOneAfterTheOther) {
  BothDrives both;
  for (Drives* drives : both.all()) {
    auto file = drives->open("C:P.DAT", OpenMode::FRESH);
    file->appendText("0123456789");
    // More pieces than one gathered write of the host takes, some empty.
    std::vector<std::string> texts;
    // Writing starts at offset 2, so "01" stays and the pieces cover the other eight digits.
    std::string expected = "01";
    for (int i = 0; i < 2500; ++i) {
      texts.push_back(i % 7 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 13 + 1), char('a' + i % 26)));
      expected += texts.back();
    }
    // The spans point into texts, so they are taken only once it is complete; a later push_back
    // could move the strings and leave them dangling.
    std::vector<std::span<const std::uint8_t>> pieces;
    for (const std::string& text : texts)
      pieces.emplace_back(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file->writePiecesAt(2, pieces);
    EXPECT_EQ(file->length(), expected.size());
    EXPECT_EQ(textOf(file->readAt(0, expected.size())), expected);
    // An empty list of pieces must change nothing, not even the length.
    file->writePiecesAt(file->length(), std::vector<std::span<const std::uint8_t>>{});
    EXPECT_EQ(drives->readText("C:P.DAT"), expected);
  }
}

TEST(OpenFiles, FailedWritesGiveTheDriveErrors) {
  MemoryDrives drives(nullptr, "C");
  drives.setFreeSpace('C', 10);
  auto file = drives.open("C:F.DAT", OpenMode::ALWAYS);
  file->append(Bytes(8, 1));
  // After the first 8 bytes only 2 of the 10 are free. The append fails as a whole and the length
  // stays 8.
  EXPECT_EQ(dosErrorOf([&] { file->append(Bytes(8, 1)); }), dos::kDiskFull);
  EXPECT_EQ(file->length(), 8u);
  drives.failWrites('C', dos::kWriteProtected);
  EXPECT_EQ(dosErrorOf([&] { file->writeAt(0, Bytes(1, 2)); }), dos::kWriteProtected);
  EXPECT_EQ(dosErrorOf([&] { drives.open("C:NEW.DAT", OpenMode::ALWAYS); }), dos::kWriteProtected);
  // FRESH has to empty the file and ALWAYS has to create the missing one, so both count as writes
  // and fail, while EXISTING below still opens.
  EXPECT_EQ(dosErrorOf([&] { drives.open("C:F.DAT", OpenMode::FRESH); }), dos::kWriteProtected);
  EXPECT_EQ(drives.open("C:F.DAT", OpenMode::EXISTING)->readAt(0, 8), Bytes(8, 1)) << "still readable";
  // Error number 0 ends the forced failure, so the next open can empty the file.
  drives.failWrites('C', 0);
  drives.open("C:F.DAT", OpenMode::FRESH);
  EXPECT_EQ(drives.freeSpace('C'), 10u) << "an emptied file gives its room back";
}

TEST(OpenFiles, AFileOnAReadOnlyFolderIsReadButNotWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
  test::TempFolder base;
  std::filesystem::create_directories(base.path / "C");
  HostDrives drives(base.path);
  drives.replaceText("C:KEEP.TXT", "old");
  std::filesystem::permissions(base.path / "C" / "KEEP.TXT", std::filesystem::perms::owner_read);
  auto file = drives.open("C:KEEP.TXT", OpenMode::EXISTING);
  EXPECT_EQ(textOf(file->readAt(0, 3)), "old");
  // Here the file, not its folder, is read-only. Opening it as EXISTING succeeds, and the error
  // comes only with the first write.
  EXPECT_EQ(dosErrorOf([&] { file->appendText("new"); }), dos::kWriteProtected);
  EXPECT_EQ(dosErrorOf([&] { drives.open("C:KEEP.TXT", OpenMode::FRESH); }), dos::kWriteProtected);
  std::filesystem::permissions(base.path / "C" / "KEEP.TXT", std::filesystem::perms::owner_all);
}

TEST(OpenFiles, TheMemoryDrivesCountOpensAndStatusCalls) {
  MemoryDrives drives(nullptr, "C");
  // Each operation by name counts as one open. The append, read and length through the open file
  // add none, and exists and stamp make up the two status calls.
  drives.replaceText("C:C.DAT", "abc");                   // 1
  (void)drives.readFile("C:C.DAT");                       // 2
  (void)drives.readAt("C:C.DAT", 0, 1);                   // 3
  drives.writeAt("C:C.DAT", 0, bytesOf("x"));             // 4
  drives.appendText("C:C.DAT", "d");                      // 5
  auto file = drives.open("C:C.DAT", OpenMode::EXISTING);  // 6
  file->appendText("e");
  (void)file->readAt(0, 5);
  (void)file->length();
  (void)drives.exists("C:C.DAT");
  (void)drives.stamp("C:C.DAT");
  EXPECT_EQ(drives.openCount("C:C.DAT"), 6);
  EXPECT_EQ(drives.statusCount("C:C.DAT"), 2);
  EXPECT_EQ(drives.openCount("C:OTHER.DAT"), 0);
  drives.resetCounts();
  EXPECT_EQ(drives.openCount("C:C.DAT"), 0);
}

}  // namespace
}  // namespace lr
