#include "shared/resident_store.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

TEST(ResidentStore, CoversTheWholeSignedRange) {
  ResidentStore store;
  EXPECT_EQ(ResidentStore::kSize, 64600);
  store.putInt(-32300, 1234);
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
  EXPECT_THROW(store.getText(32290, 20), DosError);
  EXPECT_NO_THROW(store.putText(32290, "x", 10));
}

TEST(ResidentStore, ArraysOfIntegersMoveBothWays) {
  ResidentStore store;
  std::array<std::int16_t, 3> values{1, -2, 300};
  store.putInts(-18060, values);
  std::array<std::int16_t, 3> back{};
  store.getInts(-18060, back);
  EXPECT_EQ(back, values);
}

struct StoreFiles : ::testing::Test {
  test::TestMachine machine;
  ResidentStore& store = machine.session.store;
  MemoryDrives& drives = machine.drives;
};

TEST_F(StoreFiles, SavingCreatesExtendsAndNeverShortens) {
  store.putInt(-18900, 42);
  store.saveRecord(drives, "C:TEST.LRS", 5, 800, -21300);  // creates and extends to 6 records
  EXPECT_EQ(drives.fileLength("C:TEST.LRS"), 4800u);
  store.saveRecord(drives, "C:TEST.LRS", 0, 896, -18900);  // a short write at the start
  EXPECT_EQ(drives.fileLength("C:TEST.LRS"), 4800u);
  store.putInt(-18900, 0);
  store.loadRecord(drives, "C:TEST.LRS", 0, 896, -18900);
  EXPECT_EQ(store.getInt(-18900), 42);
}

TEST_F(StoreFiles, LoadingAMissingFileOrRecordIsAnError) {
  try {
    store.loadRecord(drives, "C:NONE.LRS", 0, 800, 0);
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), dos::kFileNotFound);
  }
  store.saveRecord(drives, "C:TEST.LRS", 0, 800, 0);
  try {
    store.loadRecord(drives, "C:TEST.LRS", 1, 800, 0);
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), dos::kInputPastEnd);
  }
}

TEST_F(StoreFiles, HostFolderRoundTrip) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder.path / "D");
  HostDrives host(folder.path);
  store.putSingle(-18900, 53600.0f);
  store.saveRecord(host, "D:ab12.lrs", 2, 10240, -18900);
  EXPECT_TRUE(std::filesystem::exists(folder.path / "D" / "AB12.LRS"));
  EXPECT_EQ(std::filesystem::file_size(folder.path / "D" / "AB12.LRS"), 3u * 10240u);
  store.clear();
  store.loadRecord(host, "D:AB12.LRS", 2, 10240, -18900);
  EXPECT_EQ(store.getSingle(-18900), 53600.0f);
}

}  // namespace
}  // namespace lr
