/*
 * Checks ResidentStore, a block of 64,600 bytes reached by signed offsets from -32300 to 32299,
 * both as typed values and as a source and target for file records. A request that leaves the
 * block has to end in a DosError with the file unchanged. Record numbers count from 0, and a
 * record starts at its number times its length. Most file tests use the in-memory drives of the
 * test machine; the last one writes to a real folder.
 */
#include "shared/resident_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

TEST(ResidentStore, CoversTheWholeSignedRange) {
  ResidentStore store;
  EXPECT_EQ(ResidentStore::kSize, 64600);
  store.putInt(-32300, 1234);
  // The highest offset for an integer, whose two bytes fill 32298 and 32299.
  store.putInt(32298, -5);
  EXPECT_EQ(store.getInt(-32300), 1234);
  EXPECT_EQ(store.getInt(32298), -5);
  store.putSingle(-4, 2.5f);
  EXPECT_EQ(store.getSingle(-4), 2.5f);
  store.putDouble(100, 0.1);
  EXPECT_EQ(store.getDouble(100), 0.1);
  store.putText(0, "ABCD", 6);
  EXPECT_EQ(store.getText(0, 6), "ABCD  ");
}

TEST(ResidentStore, TypedSlotsAndArrays) {
  ResidentStore store;
  // Subscripts count from 0 and are scaled by the element size: counts[1] lies at -18900 + 2 and
  // amounts[30] at 1000 + 30 x 4 = 1120. The slot's type decides how many bytes put writes.
  constexpr StoreArray<std::int16_t> counts{-18900, 20};
  constexpr StoreArray<float> amounts{1000, 31};
  store.put(counts[1], 7);
  store.put(amounts[30], 9.75f);
  EXPECT_EQ(store.getInt(-18898), 7);
  EXPECT_EQ(store.getSingle(1000 + 120), 9.75f);
  EXPECT_EQ(amounts.bytes(), 124);
}

TEST(ResidentStore, AddressesOutsideTheRangeAreErrorsNotMemoryFaults) {
  ResidentStore store;
  for (int offset : {-32301, 32299, 40000}) {
    EXPECT_THROW(store.putInt(offset, 1), DosError) << offset;  // 32299 holds only one byte
  }
  // Twenty bytes from 32290 would end at 32309. Ten end exactly at 32299, so the next request is
  // allowed although its text is shorter than the field.
  EXPECT_THROW(store.getText(32290, 20), DosError);
  EXPECT_NO_THROW(store.putText(32290, "x", 10));
}

TEST(ResidentStore, EveryRequestOutsideTheRangeIsError5) {
  ResidentStore store;
  MemoryDrives drives(nullptr, "C");
  const std::vector<std::uint8_t> record(16, 1);
  // The file holds one full record of 16 bytes, so loading or saving record 0 can fail only
  // because 32290 + 16 runs past the end of the store.
  drives.replaceFile("C:REC.DAT", record);
  std::array<std::int16_t, 2> two{};
  // Several requests miss by a single byte: a single at 32297 or a double at 32293 would need
  // offset 32300. The largest int as a length checks that the range test does not overflow when
  // the start is added to it.
  const std::vector<std::function<void()>> requests = {
      [&] { store.getInt(-32301); },
      [&] { store.getInt(32299); },
      [&] { store.putSingle(32297, 1.0f); },
      [&] { store.getSingle(-40000); },
      [&] { store.putDouble(32293, 1.0); },
      [&] { store.getDouble(32295); },
      [&] { store.getText(32299, 2); },
      [&] { store.putText(-32301, "x", 1); },
      [&] { store.getText(0, -1); },
      [&] { store.getInts(32297, two); },
      [&] { store.putInts(-32301, two); },
      [&] { store.bytes(0, std::numeric_limits<int>::max()); },
      [&] { store.clearRange(32000, 400); },
      [&] { store.loadRecord(drives, "C:REC.DAT", 0, 16, 32290); },
      [&] { store.saveRecord(drives, "C:REC.DAT", 0, 16, 32290); },
      [&] { store.loadRecord(drives, "C:REC.DAT", 0, -1, 0); },
  };
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(test::dosErrorOf(requests[i]), dos::kIllegalFunctionCall) << "request " << i;
  }
  EXPECT_EQ(drives.readFile("C:REC.DAT"), record) << "nothing was written";
  // The last byte, single and double are inside.
  EXPECT_NO_THROW(store.bytes(32299, 1));
  EXPECT_NO_THROW(store.putSingle(32296, 1.0f));
  EXPECT_NO_THROW(store.putDouble(32292, 1.0));
  // The whole store as one text; its length does not fit a 16-bit signed integer.
  EXPECT_NO_THROW(store.getText(-32300, 64600));
}

TEST(ResidentStore, ArraysOfIntegersMoveBothWays) {
  ResidentStore store;
  std::array<std::int16_t, 3> values{1, -2, 300};
  store.putInts(-18060, values);
  std::array<std::int16_t, 3> back{};
  store.getInts(-18060, back);
  EXPECT_EQ(back, values);
}

// The references are bound to parts of machine, which therefore has to be declared before them:
// members are initialized in the order of their declaration.
struct StoreFiles : ::testing::Test {
  test::TestMachine machine;
  ResidentStore& store = machine.session.store;
  MemoryDrives& drives = machine.drives;
};

TEST_F(StoreFiles, SavingCreatesExtendsAndNeverShortens) {
  store.putInt(-18900, 42);
  // Record 5 starts at 5 x 800 = 4000 and ends at 4800, which gives the new file its length.
  store.saveRecord(drives, "C:TEST.LRS", 5, 800, -21300);  // creates and extends to 6 records
  EXPECT_EQ(drives.fileLength("C:TEST.LRS"), 4800u);
  store.saveRecord(drives, "C:TEST.LRS", 0, 896, -18900);  // a short write at the start
  EXPECT_EQ(drives.fileLength("C:TEST.LRS"), 4800u);
  // Wipes the value in memory, so that the 42 found after loading must come from the file.
  store.putInt(-18900, 0);
  store.loadRecord(drives, "C:TEST.LRS", 0, 896, -18900);
  EXPECT_EQ(store.getInt(-18900), 42);
}

TEST_F(StoreFiles, AShortWriteAtTheStartOfABackgroundFileKeepsItsLength) {
  const std::vector<std::uint8_t> background(53600, 0xAA);
  drives.replaceFile("C:AB12.LRS", background);
  store.putInt(-18900, 7);
  store.saveRecord(drives, "C:AB12.LRS", 0, 896, -18900);
  const Bytes after = drives.readFile("C:AB12.LRS");
  // Stops the test on a wrong size, because the checks below index up to byte 53599.
  ASSERT_EQ(after.size(), 53600u);
  // Integers are stored low byte first, so 7 becomes the bytes 7 and 0. Byte 895 is the last one
  // written and byte 896 the first that keeps its old content.
  EXPECT_EQ(after[0], 7);
  EXPECT_EQ(after[1], 0);
  EXPECT_EQ(after[895], 0);
  EXPECT_EQ(after[896], 0xAA);
  EXPECT_EQ(after[53599], 0xAA);
}

TEST_F(StoreFiles, AWriteThatFailsReportsTheDriveError) {
  store.saveRecord(drives, "C:TEST.LRS", 0, 800, 0);
  drives.setFreeSpace('C', 100);
  // Record 1 would add 800 bytes where only 100 are free. The file must keep its 800 bytes and not
  // grow by the part that fits.
  EXPECT_EQ(test::dosErrorOf([&] { store.saveRecord(drives, "C:TEST.LRS", 1, 800, 0); }), dos::kDiskFull);
  EXPECT_EQ(drives.fileLength("C:TEST.LRS"), 800u);
  drives.failWrites('C', dos::kWriteProtected);
  // Record 0 already exists and needs no new space, so the error comes from the write protection
  // and not from the full disk.
  EXPECT_EQ(test::dosErrorOf([&] { store.saveRecord(drives, "C:TEST.LRS", 0, 800, 0); }), dos::kWriteProtected);
}

TEST_F(StoreFiles, RequestsOnBadNamesDrivesAndRecordNumbers) {
  store.saveRecord(drives, "C:TEST.LRS", 0, 8, 0);
  // Each kind of error is tried with both a load and a save. The names that climb out of the drive
  // use a forward slash in one case and a backslash in the other.
  const struct {
    const char* what;
    std::function<void()> request;
    int error;
  } cases[] = {
      {"load from an invalid drive", [&] { store.loadRecord(drives, "Q:TEST.LRS", 0, 8, 0); }, dos::kDeviceUnavailable},
      {"save to an invalid drive", [&] { store.saveRecord(drives, "Q:TEST.LRS", 0, 8, 0); }, dos::kDeviceUnavailable},
      {"load a name outside the drive", [&] { store.loadRecord(drives, "C:../TEST.LRS", 0, 8, 0); }, dos::kBadFileName},
      {"save a name outside the drive", [&] { store.saveRecord(drives, "C:..\\X", 0, 8, 0); }, dos::kBadFileName},
      {"load record -1", [&] { store.loadRecord(drives, "C:TEST.LRS", -1, 8, 0); }, dos::kBadRecordNumber},
      {"save record -1", [&] { store.saveRecord(drives, "C:TEST.LRS", -1, 8, 0); }, dos::kBadRecordNumber},
  };
  for (const auto& c : cases) EXPECT_EQ(test::dosErrorOf(c.request), c.error) << c.what;
  EXPECT_EQ(drives.fileLength("C:TEST.LRS"), 8u);
}

TEST_F(StoreFiles, ARecordTheFileHoldsInPartLeavesTheStoreAsItWas) {
  store.putInt(0, 1234);
  store.saveRecord(drives, "C:TEST.LRS", 0, 10, 0);  // 10 bytes: record 1 of 8 bytes holds only 2
  store.putInt(0, 99);
  // The two bytes that exist must not reach the store: a load has to be sure of the full record
  // before it changes memory, or the 99 would be lost.
  EXPECT_THROW(store.loadRecord(drives, "C:TEST.LRS", 1, 8, 0), DosError);
  EXPECT_EQ(store.getInt(0), 99);
}

TEST_F(StoreFiles, LoadingAMissingFileOrRecordIsAnError) {
  EXPECT_EQ(test::dosErrorOf([&] { store.loadRecord(drives, "C:NONE.LRS", 0, 800, 0); }), dos::kFileNotFound);
  store.saveRecord(drives, "C:TEST.LRS", 0, 800, 0);
  // Record 1 would start at byte 800, just where the file ends.
  EXPECT_EQ(test::dosErrorOf([&] { store.loadRecord(drives, "C:TEST.LRS", 1, 800, 0); }), dos::kInputPastEnd);
}

TEST_F(StoreFiles, HostFolderRoundTrip) {
  test::TempFolder folder;
  // A drive letter stands for a subfolder of the host folder, here made before the first save.
  std::filesystem::create_directories(folder.path / "D");
  HostDrives host(folder.path);
  store.putSingle(-18900, 53600.0f);
  // The lower-case name is written to the host as AB12.LRS. Saving record 2 into a new file also
  // makes room for records 0 and 1, hence three times 10,240 bytes.
  store.saveRecord(host, "D:ab12.lrs", 2, 10240, -18900);
  EXPECT_TRUE(std::filesystem::exists(folder.path / "D" / "AB12.LRS"));
  EXPECT_EQ(std::filesystem::file_size(folder.path / "D" / "AB12.LRS"), 3u * 10240u);
  store.clear();
  store.loadRecord(host, "D:AB12.LRS", 2, 10240, -18900);
  EXPECT_EQ(store.getSingle(-18900), 53600.0f);
}

}  // namespace
}  // namespace lr
