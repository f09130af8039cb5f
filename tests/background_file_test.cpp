/*
 * Checks how a project's background image travels between the resident store, the arrays of the
 * shared state and one file on the data drive. The file begins with the 51200 store bytes from
 * -18900 and ends with the 2400 bytes from -21300, so file order is not store order. The tests
 * fill memory from a seed, write, and compare file bytes with store bytes; the load tests clear or
 * change memory in between. Saving the arrays also puts them into the store, so expected bytes are
 * taken from the store after the write.
 */
#include "background/background_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "test_support.h"

namespace lr::background_file {
namespace {

constexpr const char* kFile = "C:AB12.LRS";

// A byte pattern that differs from one store offset to the next.
std::uint8_t patternAt(int offset, int seed) { return static_cast<std::uint8_t>((offset * 7 + seed) & 0xFF); }

void fillStore(ResidentStore& store, int seed) {
  // The range is a view of the store, so assigning to its elements changes the store itself.
  auto image = store.bytes(store_map::kBackgroundImage, store_map::kBackgroundImageBytes);
  for (int i = 0; i < store_map::kBackgroundImageBytes; ++i) {
    image[static_cast<std::size_t>(i)] = patternAt(store_map::kBackgroundImage + i, seed);
  }
}

// Derives different values for the three arrays so that a mix-up between them shows. Seed 5 gives
// 5, 6, 7 in project_header, 15, 16, 17 in tenant_order and -5, -6, -7 in tenant_directory.
// Element 0 of tenant_order is filled too, although the file does not carry it.
void fillArrays(SharedState& state, int seed) {
  for (std::size_t i = 0; i < state.project_header.size(); ++i) {
    state.project_header[i] = static_cast<std::int16_t>(seed + static_cast<int>(i));
  }
  for (std::size_t i = 0; i < state.tenant_order.size(); ++i) {
    state.tenant_order[i] = static_cast<std::int16_t>(seed * 3 + static_cast<int>(i));
  }
  for (std::size_t i = 0; i < state.tenant_directory.size(); ++i) {
    state.tenant_directory[i] = static_cast<std::int16_t>(-seed - static_cast<int>(i));
  }
}

Bytes storeBytes(const ResidentStore& store, int offset, int length) {
  const auto range = store.bytes(offset, length);
  return Bytes(range.begin(), range.end());
}

// The file must hold at least from + length bytes, since the iterators are not checked. Several
// tests assert the file size first for this reason.
Bytes fileBytes(const Bytes& file, std::size_t from, std::size_t length) {
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from),
               file.begin() + static_cast<std::ptrdiff_t>(from + length));
}

struct BackgroundFileTest : ::testing::Test {
  test::TestMachine m;
  void SetUp() override { m.session.state.project_designator = "AB12"; }
  // Reads the file anew at each call, so a result kept from before a write can be compared with
  // one taken after it.
  Bytes file() const { return m.drives.readFile(kFile); }
};

TEST(BackgroundFileLayout, RecordSchemes) {
  struct Case {
    RecordScheme scheme;
    int record;
    int store_offset;
    std::uint64_t file_offset;
  };
  // A record number times the record length is the file offset. Main image records are 10240 bytes
  // long, so record 4 begins at 40960 and at store offset -18900 + 40960 = 22060. Sort list
  // records are 800 bytes long and start at number 64 because 64 x 800 = 51200, the end of the
  // main image.
  const Case cases[] = {
      {kMainImageRecords, 0, -18900, 0},         {kMainImageRecords, 4, 22060, 40960},
      {kSortListRecords, 64, -21300, 51200},     {kSortListRecords, 66, -19700, 52800},
      {kSavedStateRecord, 0, -18900, 0},         {kProjectCopyRecords, 1, 6700, 25600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.scheme.storeOffset(c.record), c.store_offset);
    EXPECT_EQ(c.scheme.fileOffset(c.record), c.file_offset);
    EXPECT_EQ(fileOffsetOf(c.store_offset), c.file_offset);
  }
  // The last record of each scheme ends where its store range does.
  EXPECT_EQ(kMainImageRecords.storeOffset(5), ResidentStore::kHighest + 1);
  EXPECT_EQ(kProjectCopyRecords.storeOffset(2), ResidentStore::kHighest + 1);
  // The sort lists end exactly where the main image begins in the store, so the two ranges meet
  // without a gap or an overlap.
  EXPECT_EQ(kSortListRecords.storeOffset(67), -18900);
  EXPECT_EQ(kSavedStateRecord.storeOffset(0) + kSavedStateRecord.length, -18004);
}

// From -18900 up, the file offset is the store offset + 18900. From -21300 to -18901 it is the
// store offset + 72500, which puts the lower part at the end of the file: -18901 becomes 53599.
// Offsets outside both ranges have no place in the file and give an empty result.
TEST(BackgroundFileLayout, FileOffsetsOfStoreBytes) {
  EXPECT_EQ(fileOffsetOf(-18900), 0u);
  EXPECT_EQ(fileOffsetOf(32299), 51199u);
  EXPECT_EQ(fileOffsetOf(-21300), 51200u);
  EXPECT_EQ(fileOffsetOf(-18901), 53599u);
  EXPECT_EQ(fileOffsetOf(0), 18900u);
  EXPECT_FALSE(fileOffsetOf(-21301));
  EXPECT_FALSE(fileOffsetOf(-32300));
  EXPECT_FALSE(fileOffsetOf(32300));
  // Only the bare image and the image with 32 bytes of padding are accepted here; a single extra
  // byte is refused.
  EXPECT_TRUE(isAcceptedLength(53600));
  EXPECT_TRUE(isAcceptedLength(53632));
  EXPECT_FALSE(isAcceptedLength(46592));
  EXPECT_FALSE(isAcceptedLength(53601));
}

TEST_F(BackgroundFileTest, NameIsDataDriveDesignatorAndLrs) { EXPECT_EQ(fileName(m.session.state), kFile); }

TEST_F(BackgroundFileTest, WrittenImageHoldsTheStoreInFileOrder) {
  fillStore(m.session.store, 11);
  fillArrays(m.session.state, 5);
  writeImage(m.session);

  const Bytes written = file();
  ASSERT_EQ(written.size(), 53600u);
  EXPECT_EQ(fileBytes(written, 51200, 2400), storeBytes(m.session.store, -21300, 2400));
  EXPECT_EQ(fileBytes(written, 0, 51200), storeBytes(m.session.store, -18900, 51200));
  EXPECT_EQ(written, imageOf(m.session.store));
  // project_header element 0 first, low byte first; tenant_order element 1 at 40.
  EXPECT_EQ(written[0], 5);
  EXPECT_EQ(written[1], 0);
  EXPECT_EQ(written[40], 16);  // 5 x 3 + 1
  // Element 27 of tenant_directory takes the last two of the 896 array bytes: 40 for
  // project_header, 800 for tenant_order elements 1 to 400, then 2 x 27 = 54 bytes further on.
  EXPECT_EQ(m.session.store.getInt(-18060 + 2 * 27), -5 - 27);
}

TEST_F(BackgroundFileTest, TenantOrderElementZeroIsNeverWritten) {
  fillStore(m.session.store, 3);
  // Kept to show that saving the arrays does not spill into the sort list element just below them
  // in the store.
  const std::int16_t sortListLast = m.session.store.getInt(-18902);  // by_start_date element 400
  m.session.state.project_header[19] = 4242;
  m.session.state.tenant_order[0] = 12345;
  m.session.state.tenant_order[1] = 7;
  m.session.state.tenant_order[400] = 400;
  writeImage(m.session);
  // project_header ends at -18861; tenant_order element 1 begins at -18860.
  EXPECT_EQ(m.session.store.getInt(-18862), 4242);
  EXPECT_EQ(m.session.store.getInt(-18860), 7);
  EXPECT_EQ(m.session.store.getInt(-18062), 400);
  EXPECT_EQ(m.session.store.getInt(-18902), sortListLast);
  const Bytes written = file();
  EXPECT_EQ(fileBytes(written, 38, 4), (Bytes{0x92, 0x10, 7, 0}));  // 4242 = 0x1092
  // Steps by two because the arrays are stored as 16-bit values at even offsets; the low byte 0x39
  // would come first.
  for (std::size_t i = 0; i + 1 < 896; i += 2) {
    EXPECT_FALSE(written[i] == 0x39 && written[i + 1] == 0x30) << i;  // 12345 = 0x3039
  }

  // Loading leaves element 0 as it was.
  m.session.state.tenant_order[0] = 777;
  loadProject(m.session);
  EXPECT_EQ(m.session.state.tenant_order[0], 777);
  EXPECT_EQ(m.session.state.tenant_order[1], 7);
  EXPECT_EQ(m.session.state.tenant_order[400], 400);
}

TEST_F(BackgroundFileTest, LoadRestoresStoreAndArrays) {
  fillStore(m.session.store, 21);
  fillArrays(m.session.state, 9);
  writeImage(m.session);
  const Bytes image = storeBytes(m.session.store, -21300, 53600);
  const SharedState saved = m.session.state;

  m.session.store.clear();
  fillArrays(m.session.state, 100);
  // Loading does not set element 0, so it must be put back by hand. Otherwise it would hold 300
  // from the new seed and the comparison of the whole array would fail.
  m.session.state.tenant_order[0] = saved.tenant_order[0];
  loadProject(m.session);

  EXPECT_EQ(storeBytes(m.session.store, -21300, 53600), image);
  EXPECT_EQ(m.session.state.project_header, saved.project_header);
  EXPECT_EQ(m.session.state.tenant_order, saved.tenant_order);
  EXPECT_EQ(m.session.state.tenant_directory, saved.tenant_directory);
  // The part below the image is not in the file.
  EXPECT_EQ(m.session.store.getInt(store_map::kWorkArea), 0);
}

TEST_F(BackgroundFileTest, PaddedFileLoadsLikeACompleteOne) {
  fillStore(m.session.store, 40);
  Bytes padded = imageOf(m.session.store);
  // The 32 added bytes have a value of their own, so padding that reached the store would show up
  // in the comparison.
  padded.resize(53632, 0xEE);
  m.drives.replaceFile(kFile, padded);
  const Bytes image = storeBytes(m.session.store, -21300, 53600);
  m.session.store.clear();
  loadProject(m.session);
  EXPECT_EQ(storeBytes(m.session.store, -21300, 53600), image);
}

// The length has to be checked before anything is copied: a file one byte short must leave the
// marker 4321 at -18900 in place.
TEST_F(BackgroundFileTest, LoadRefusesMissingAndShortFilesWithoutTouchingTheStore) {
  m.session.store.putInt(-18900, 4321);
  try {
    loadProject(m.session);
    ADD_FAILURE();
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), dos::kFileNotFound);
  }
  m.drives.replaceFile(kFile, Bytes(53599, 1));
  try {
    loadProject(m.session);
    ADD_FAILURE();
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), dos::kInputPastEnd);
  }
  EXPECT_EQ(m.session.store.getInt(-18900), 4321);
}

TEST_F(BackgroundFileTest, PartialWritesChangeOnlyTheirRecords) {
  struct Case {
    void (*write)(Session&);
    std::size_t from;
    std::size_t length;
    std::size_t from2;
    std::size_t length2;
  };
  const Case cases[] = {
      {&writeProjectArrays, 0, 896, 0, 0},
      {&writeProjectArraysAndSortLists, 0, 896, 51200, 2400},
      {&writeMainImage, 0, 51200, 0, 0},
  };
  // Each case starts from a complete file of its own. Seeds 1 and 77 differ at every byte, so both
  // a missed byte and a byte changed outside the record show up.
  for (const Case& c : cases) {
    fillStore(m.session.store, 1);
    fillArrays(m.session.state, 2);
    writeImage(m.session);
    const Bytes before = file();

    fillStore(m.session.store, 77);
    fillArrays(m.session.state, 300);
    c.write(m.session);
    const Bytes after = file();
    const Bytes now = imageOf(m.session.store);
    ASSERT_EQ(after.size(), 53600u);
    for (std::size_t i = 0; i < after.size(); ++i) {
      // A second length of 0 describes an empty range, so cases with one record need no special
      // handling.
      const bool patched = (i >= c.from && i < c.from + c.length) || (i >= c.from2 && i < c.from2 + c.length2);
      ASSERT_EQ(after[i], patched ? now[i] : before[i]) << "byte " << i << " case " << c.length;
    }
    // Guards against an empty success: if old and new contents were equal, the loop above could
    // not tell whether anything was written.
    EXPECT_NE(fileBytes(after, c.from, c.length), fileBytes(before, c.from, c.length));
  }
}

TEST_F(BackgroundFileTest, PartialWriteOfAMissingFileFillsTheRestWithZeros) {
  fillStore(m.session.store, 9);
  fillArrays(m.session.state, 4);
  writeProjectArrays(m.session);
  const Bytes written = file();
  ASSERT_EQ(written.size(), 53600u);
  EXPECT_EQ(fileBytes(written, 0, 896), storeBytes(m.session.store, -18900, 896));
  EXPECT_TRUE(std::all_of(written.begin() + 896, written.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(BackgroundFileTest, PartialWriteOverAFileOfAnotherLengthStartsFromZeros) {
  // The old bytes are all 0xFF, so any that survived between the two records would break the check
  // for zeros.
  m.drives.replaceFile(kFile, Bytes(46592, 0xFF));
  fillStore(m.session.store, 9);
  writeProjectArraysAndSortLists(m.session);
  const Bytes written = file();
  ASSERT_EQ(written.size(), 53600u);
  EXPECT_TRUE(std::all_of(written.begin() + 896, written.begin() + 51200, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(fileBytes(written, 51200, 2400), storeBytes(m.session.store, -21300, 2400));
}

TEST_F(BackgroundFileTest, PaddedFileKeepsItsLengthAndPadding) {
  fillStore(m.session.store, 5);
  Bytes padded = imageOf(m.session.store);
  padded.resize(53632, 0xEE);
  m.drives.replaceFile(kFile, padded);

  fillStore(m.session.store, 6);
  writeProjectArrays(m.session);
  Bytes written = file();
  ASSERT_EQ(written.size(), 53632u);
  EXPECT_EQ(fileBytes(written, 896, 53600 - 896), fileBytes(padded, 896, 53600 - 896));
  EXPECT_TRUE(std::all_of(written.begin() + 53600, written.end(), [](std::uint8_t b) { return b == 0xEE; }));

  // Writing the whole image must also keep the 32 padding bytes in the length, not cut the file
  // back to 53600.
  writeImage(m.session);
  written = file();
  ASSERT_EQ(written.size(), 53632u);
  EXPECT_EQ(fileBytes(written, 0, 53600), imageOf(m.session.store));
}

TEST_F(BackgroundFileTest, SmallRecordsNeedNoRoomOnAFullDisk) {
  fillStore(m.session.store, 1);
  writeImage(m.session);
  const Bytes before = file();
  fillStore(m.session.store, 2);
  m.drives.setFreeSpace('C', 0);
  writeProjectArraysAndSortLists(m.session);
  const Bytes after = file();
  ASSERT_EQ(after.size(), before.size());
  // Bytes 0..895 and 51200..53599 are rewritten from the store; the rest stays.
  EXPECT_TRUE(std::equal(after.begin() + 896, after.begin() + 51200, before.begin() + 896));
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 51200, after.end()),
            std::vector<std::uint8_t>(m.session.store.bytes(-21300, 2400).begin(), m.session.store.bytes(-21300, 2400).end()));
}

TEST_F(BackgroundFileTest, FailedWriteLeavesTheOldFileAndReportsTheError) {
  struct Case {
    int error;
    bool full_disk;
  };
  const Case cases[] = {{dos::kDiskFull, false}, {dos::kWriteProtected, false}, {dos::kDiskNotReady, false},
                        {dos::kDiskFull, true}};
  void (*writers[])(Session&) = {&writeImage, &writeProjectArraysAndSortLists, &writeProjectArrays, &writeMainImage};
  for (const Case& c : cases) {
    // Settings of the previous case are still in force here, so the failure is switched off and
    // room is given back before the reference file is written.
    m.drives.failWrites('C', 0);
    m.drives.setFreeSpace('C', 10'000'000);
    fillStore(m.session.store, 1);
    writeImage(m.session);
    const Bytes before = file();

    // Memory must now differ from the file, or a writer that changed some bytes before failing
    // would go unnoticed.
    fillStore(m.session.store, 2);
    fillArrays(m.session.state, 50);
    if (c.full_disk) {
      // A whole image does not fit into 1000 bytes, and the file it would replace does not count
      // as room for it.
      m.drives.setFreeSpace('C', 1000);
    } else {
      m.drives.failWrites('C', c.error);
    }
    for (auto write : writers) {
      // The small records go in place into a complete file: a full disk does not stop them.
      const bool inPlace = write == &writeProjectArraysAndSortLists || write == &writeProjectArrays;
      if (c.full_disk && inPlace) continue;
      try {
        write(m.session);
        ADD_FAILURE() << "no error " << c.error;
      } catch (const DosError& e) {
        EXPECT_EQ(e.number(), c.error);
      }
      EXPECT_EQ(file(), before) << c.error;
    }
  }
}

}  // namespace
}  // namespace lr::background_file
