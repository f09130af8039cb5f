// The tenant prologue LRKYV09: its four questions, the settings it keeps in
// the shared state, the store and the background file, and its exits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

using test::intAt;
using test::kBoxPrompt;

// The name is the project designator AB12 on drive C with the extension LRS, so every machine in
// these tests must carry that designator or the checks would read another file.
constexpr const char* kFile = "C:AB12.LRS";
// The file is far longer than the 896 bytes of record 0, which leaves 52704 bytes behind it to
// show that a save leaves them alone.
constexpr std::size_t kFileBytes = 53600;

// File bytes of the settings: project_header elements 12 and 13 (store
// -18900 + 24 and + 26, file 24 and 26) and tenant_directory elements 24 and
// 25 (store -18060 + 48 and + 50, file 888 and 890).
constexpr std::size_t kMinRentUnitByte = 24;
constexpr std::size_t kSalesVolumeUnitByte = 26;
constexpr std::size_t kCompoundingByte = 888;
constexpr std::size_t kDowntimeByte = 890;
// In both blocks a store offset plus 18900 gives the file byte: -18900 + 24 is file byte 24, and
// -18060 + 48 is file byte 888. Store and file constants must be changed together.
constexpr int kMinRentUnitStore = -18900 + 24;
constexpr int kSalesVolumeUnitStore = -18900 + 26;
constexpr int kCompoundingStore = -18060 + 48;
constexpr int kDowntimeStore = -18060 + 50;

// Neighbouring bytes differ by 13 and the 256 values come round only after 256 bytes, so a block
// written a few bytes off shows up at once. File byte 896, for example, holds 11655 mod 256 = 135.
std::uint8_t patternByte(std::size_t i) { return static_cast<std::uint8_t>((i * 13 + 7) & 0xFF); }

// Gives each test one machine whose project file already exists. Tests that loop over a case table
// build their own machine per case, because the units left in the shared state by one run would
// turn the next into an update.
struct TenantPrologueTest : ::testing::Test {
  test::TestMachine m;

  void SetUp() override {
    m.session.state.project_designator = "AB12";
    // The background editor has written the file before it starts the prologue.
    Bytes file(kFileBytes);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = patternByte(i);
    m.drives.replaceFile(kFile, file);
  }

  // Returns a reference into the live session, so a test can set fields through it before the run
  // and read the results from it afterwards.
  SharedState& state() { return m.session.state; }
  // Reads the drive anew on each call; call it after runProgram to see what the prologue saved.
  Bytes file() const { return m.drives.readFile(kFile); }
  // Must come before runProgram. Two nonzero units make the run an update, while a 0 in either
  // makes it a first run. The casts narrow to the 16-bit fields of the shared state.
  void setSettings(int minRent, int sales, int compounding, int downtime) {
    state().min_rent_unit() = static_cast<std::int16_t>(minRent);
    state().sales_volume_unit() = static_cast<std::int16_t>(sales);
    state().market_rent_compounding() = static_cast<std::int16_t>(compounding);
    state().downtime_conditional() = static_cast<std::int16_t>(downtime);
  }
};

TEST_F(TenantPrologueTest, FirstRunScreen) {
  // The keys are queued before the program starts. One Enter answers one question, and on a first
  // run with nothing stored it takes the first box.
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}");
  // The returned name is the exit taken: LRKYV10 after a first run, LRKYVT18 after an update.
  EXPECT_EQ(m.runProgram("LRKYV09"), "LRKYV10");
  // The left title fills 15 columns and 51 blanks follow, so the project label starts in column
  // 67.
  EXPECT_EQ(m.row(1), std::string(" LEASORIA +gold") + std::string(51, ' ') + "Project: AB12");
  EXPECT_EQ(m.row(4), std::string(31, ' ') + "TENANT PROLOGUE");
  EXPECT_EQ(m.row(6), "   Minimum Rents:    [X] - Dollar Per Year Amount");
  EXPECT_EQ(m.row(7), "                     [ ] - Dollar Per Square Foot Per Year");
  EXPECT_EQ(m.row(8), "                     [ ] - Dollar Per Square Foot Per Month");
  EXPECT_EQ(m.row(10), "   Sales Volumes:    [X] - Dollar Per Year Amount");
  EXPECT_EQ(m.row(11), "                     [ ] - Dollar Per Square Foot Per Year");
  EXPECT_EQ(m.row(12), "                     [ ] - Dollar Per Square Foot Per Month");
  EXPECT_EQ(m.row(14), "         Will Market Rents be compounded:");
  EXPECT_EQ(m.row(15), "                     [X] Annually (one rate per year)");
  EXPECT_EQ(m.row(16), "                     [ ] Monthly within a year");
  EXPECT_EQ(m.row(18), "         Will renewal downtime and reletting expenses be:");
  EXPECT_EQ(m.row(19), "                     [X] Unconditional");
  EXPECT_EQ(m.row(20), "                     [ ] Conditional on going to Market");
  EXPECT_EQ(m.row(24), "") << "no warning on a first run";
  EXPECT_EQ(m.row(25), "    " + kBoxPrompt);
  EXPECT_EQ(state().entry_mode(), mode::FIRST_ENTRY);
  EXPECT_EQ(state().recompute_flag(), 0);
  // This reads 1 after a normal run and 0 when bypass_keyboard_control is set, which the last test
  // covers.
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
}

// Each unit of rents and sales, chosen with the arrows (wrapping upward too).
TEST_F(TenantPrologueTest, UnitsOfRentsAndSales) {
  struct Case {
    const char* rentKeys;
    const char* salesKeys;
    int minRentUnit;
    int salesVolumeUnit;
  };
  // The cursor starts on box 1 of 3 and wraps both ways: three Downs go 2, 3, 1 and two Ups go 3,
  // 2. The unit stored is the box number, counted from 1.
  const Case cases[] = {
      {"{ENTER}", "{DOWN}{DOWN}{ENTER}", 1, 3},
      {"{DOWN}{ENTER}", "{ENTER}", 2, 1},
      {"{DOWN}{DOWN}{ENTER}", "{DOWN}{ENTER}", 3, 2},
      {"{UP}{ENTER}", "{UP}{UP}{ENTER}", 3, 2},           // Up from the first box lands on the last
      {"{DOWN}{DOWN}{DOWN}{ENTER}", "{UP}{ENTER}", 1, 3},  // Down from the last box lands on the first
  };
  for (const Case& c : cases) {
    // A new machine per case keeps both units at 0 at the start, so every case is a first run and
    // the cursor begins on the first box.
    test::TestMachine machine;
    machine.session.state.project_designator = "AB12";
    // The two Enters at the end answer compounding and downtime; without them the run would still
    // be waiting for keys.
    machine.type(std::string(c.rentKeys) + c.salesKeys + "{ENTER}{ENTER}");
    EXPECT_EQ(machine.runProgram("LRKYV09"), "LRKYV10");
    EXPECT_EQ(machine.session.state.min_rent_unit(), c.minRentUnit) << c.rentKeys;
    EXPECT_EQ(machine.session.state.sales_volume_unit(), c.salesVolumeUnit) << c.salesKeys;
    // Rent boxes stand in rows 6 to 8 and sales boxes in rows 10 to 12, hence 5 + unit and 9 +
    // unit. The three characters of a box begin in column 22.
    EXPECT_EQ(machine.screen.text(5 + c.minRentUnit, 22, 3), "[X]");
    EXPECT_EQ(machine.screen.text(9 + c.salesVolumeUnit, 22, 3), "[X]");
    const Bytes file = machine.drives.readFile(kFile);
    EXPECT_EQ(intAt(file, kMinRentUnitByte), c.minRentUnit);
    EXPECT_EQ(intAt(file, kSalesVolumeUnitByte), c.salesVolumeUnit);
  }
}

// The last two questions have two boxes each and store 0 for the first and 1 for the second,
// unlike the units, which count from 1. With two boxes, Up from the first lands on the second.
TEST_F(TenantPrologueTest, CompoundingAndDowntime) {
  struct Case {
    const char* keys;
    int compounding;
    int downtime;
  };
  const Case cases[] = {
      {"{ENTER}{ENTER}", 0, 0},
      {"{DOWN}{ENTER}{ENTER}", 1, 0},
      {"{ENTER}{DOWN}{ENTER}", 0, 1},
      {"{UP}{ENTER}{UP}{ENTER}", 1, 1},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    machine.session.state.project_designator = "AB12";
    // The two leading Enters get past the unit questions, so the keys of the case reach
    // compounding first and downtime second.
    machine.type(std::string("{ENTER}{ENTER}") + c.keys);
    EXPECT_EQ(machine.runProgram("LRKYV09"), "LRKYV10");
    SharedState& s = machine.session.state;
    EXPECT_EQ(s.market_rent_compounding(), c.compounding) << c.keys;
    EXPECT_EQ(s.downtime_conditional(), c.downtime) << c.keys;
    // The chosen row is 15 + answer and the other one 16 - answer. With compounding 1 the mark is
    // in row 16 and row 15 is empty; downtime works the same way on rows 19 and 20.
    EXPECT_EQ(machine.screen.text(15 + c.compounding, 22, 3), "[X]");
    EXPECT_EQ(machine.screen.text(16 - c.compounding, 22, 3), "[ ]");
    EXPECT_EQ(machine.screen.text(19 + c.downtime, 22, 3), "[X]");
    EXPECT_EQ(machine.screen.text(20 - c.downtime, 22, 3), "[ ]");
  }
}

// Keys other than the arrows and Enter do nothing: there is no way out
// without answering.
TEST_F(TenantPrologueTest, OtherKeysAreIgnored) {
  // Without the ignored keys this reads Down Enter, Enter, Down Enter, Enter, which gives 2, 1, 1,
  // 0. The digit 3 must not pick the third box, nor may Esc or a function key end the run early.
  m.type("{ESC}{F10}{F9}Q3{DOWN}{ESC}{ENTER}{F10}{ENTER}{F10}{DOWN}{ENTER}{ESC}{ENTER}");
  EXPECT_EQ(m.runProgram("LRKYV09"), "LRKYV10");
  EXPECT_EQ(state().min_rent_unit(), 2);
  EXPECT_EQ(state().sales_volume_unit(), 1);
  EXPECT_EQ(state().market_rent_compounding(), 1);
  EXPECT_EQ(state().downtime_conditional(), 0);
  // An empty queue shows that the ignored keys were read and dropped and that the last Enter ended
  // the run.
  EXPECT_EQ(m.keyboard.remaining(), 0U);
}

// The settings reach the store and the 896-byte record 0 of the background
// file; the rest of the file keeps its bytes.
TEST_F(TenantPrologueTest, WritesRecordZero) {
  // These fields have nothing to do with the four questions. They are filled in to show that the
  // save carries the whole of record 0 and not just the answers.
  state().tenant_count() = 7;
  state().tenant_order[1] = 3;
  state().tenant_order[400] = 9;
  state().reference_tenant_count() = 2;
  // Starts with a real argument so that the check after the run proves the prologue clears it.
  state().chain_argument() = 5;
  // The answers become 3, 2, 1 and 1, all different from the 0 a new state holds, so a setting
  // that was not saved would be noticed.
  m.type("{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}");
  EXPECT_EQ(m.runProgram("LRKYV09"), "LRKYV10");
  EXPECT_EQ(state().chain_argument(), mode::NO_ARGUMENT);

  const ResidentStore& store = m.session.store;
  EXPECT_EQ(store.getInt(kMinRentUnitStore), 3);
  EXPECT_EQ(store.getInt(kSalesVolumeUnitStore), 2);
  EXPECT_EQ(store.getInt(kCompoundingStore), 1);
  EXPECT_EQ(store.getInt(kDowntimeStore), 1);

  const Bytes bytes = file();
  ASSERT_EQ(bytes.size(), kFileBytes);
  // Low and high byte are checked apart to pin the byte order: an integer is stored low byte
  // first, so 3 is 03 00. The pattern held 63 and 76 at these two places, so both bytes must
  // really have been written.
  EXPECT_EQ(bytes[kMinRentUnitByte], 3);
  EXPECT_EQ(bytes[kMinRentUnitByte + 1], 0);
  EXPECT_EQ(bytes[kSalesVolumeUnitByte], 2);
  EXPECT_EQ(bytes[kSalesVolumeUnitByte + 1], 0);
  EXPECT_EQ(bytes[kCompoundingByte], 1);
  EXPECT_EQ(bytes[kCompoundingByte + 1], 0);
  EXPECT_EQ(bytes[kDowntimeByte], 1);
  EXPECT_EQ(bytes[kDowntimeByte + 1], 0);
  EXPECT_EQ(intAt(bytes, 2), 7) << "tenant_count, project_header 1";
  EXPECT_EQ(intAt(bytes, 40), 3) << "tenant_order 1 at store -18860";
  // Element 400 sits at 40 + 798 = 838, the last integer before tenant_directory begins at 840.
  EXPECT_EQ(intAt(bytes, 40 + 2 * 399), 9) << "tenant_order 400";
  EXPECT_EQ(intAt(bytes, 840), 2) << "reference_tenant_count, tenant_directory 0 at store -18060";
  // Nothing behind record 0 changes.
  for (std::size_t i = 896; i < kFileBytes; ++i) {
    // ASSERT stops at the first wrong byte; a shifted file would otherwise report a failure for
    // thousands of bytes.
    ASSERT_EQ(bytes[i], patternByte(i)) << "file byte " << i;
  }
}

// A free list with a head but no count, or a count but no head, is saved as empty.
TEST_F(TenantPrologueTest, FreeRecordListIsNormalised) {
  struct Case {
    int head;
    int count;
    int savedHead;
    int savedCount;
  };
  // Head and count survive only when both are nonzero, as in 5 and 2. In the first two cases one
  // of them is 0 and both are saved as 0.
  const Case cases[] = {{5, 0, 0, 0}, {0, 3, 0, 0}, {5, 2, 5, 2}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    test::TestMachine machine;
    machine.session.state.project_designator = "AB12";
    machine.session.state.free_record_head() = static_cast<std::int16_t>(c.head);
    machine.session.state.free_record_count() = static_cast<std::int16_t>(c.count);
    machine.type("{ENTER}{ENTER}{ENTER}{ENTER}");
    machine.runProgram("LRKYV09");
    // The shared state is corrected as well as the file, so the two agree after the run.
    EXPECT_EQ(machine.session.state.free_record_head(), c.savedHead);
    EXPECT_EQ(machine.session.state.free_record_count(), c.savedCount);
    const Bytes bytes = machine.drives.readFile(kFile);
    // Head and count are tenant_directory elements 12 and 13, at file bytes 864 and 866.
    EXPECT_EQ(intAt(bytes, 840 + 2 * 12), c.savedHead);
    EXPECT_EQ(intAt(bytes, 840 + 2 * 13), c.savedCount);
  }
}

// Either unit still 0 makes a first run.
TEST_F(TenantPrologueTest, OneUnitMissingIsAFirstRun) {
  // The rent unit is 2 but the sales unit is 0, so this counts as a first run although three of
  // the four settings hold a value.
  setSettings(2, 0, 1, 1);
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRKYV09"), "LRKYV10");
  EXPECT_EQ(state().entry_mode(), mode::FIRST_ENTRY);
  EXPECT_EQ(state().recompute_flag(), 0);
  EXPECT_EQ(m.row(24), "");
  // The rent unit was not shown, so the cursor started on the first box.
  EXPECT_EQ(state().min_rent_unit(), 1);
  // Row 7 is the box of rent unit 2 (5 + 2), the value stored before the run.
  EXPECT_EQ(m.screen.text(7, 22, 3), "[ ]");
  // The stored compounding and downtime answers are shown and kept.
  EXPECT_EQ(state().market_rent_compounding(), 1);
  EXPECT_EQ(state().downtime_conditional(), 1);
}

// With both units set the prologue is an update: warning, current answers
// marked and chosen by Enter, recompute_flag set even without a change.
TEST_F(TenantPrologueTest, UpdateKeepsAnswersAndSetsRecompute) {
  // The stored answers map to rows 5 + 2 = 7, 9 + 3 = 12, 15 + 1 = 16 and 19 + 0 = 19, which are
  // the rows checked for the mark below.
  setSettings(2, 3, 1, 0);
  state().chain_argument() = 4;
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}");
  // An update leaves by another exit than a first run, even when no answer changed.
  EXPECT_EQ(m.runProgram("LRKYV09"), "LRKYVT18");
  EXPECT_EQ(m.row(24), "    WARNING:  Updates will cause data already entered to be reinterpreted!");
  EXPECT_EQ(m.screen.text(7, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(12, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(16, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(19, 22, 3), "[X]");
  EXPECT_EQ(state().min_rent_unit(), 2);
  EXPECT_EQ(state().sales_volume_unit(), 3);
  EXPECT_EQ(state().market_rent_compounding(), 1);
  EXPECT_EQ(state().downtime_conditional(), 0);
  EXPECT_EQ(state().entry_mode(), mode::UPDATE_ENTRY);
  EXPECT_EQ(state().recompute_flag(), 1);
  EXPECT_EQ(state().chain_argument(), mode::NO_ARGUMENT);
  const Bytes bytes = file();
  // Element 11 of project_header is at file byte 22. Finding 1 there means the flag was set before
  // the record was written; setting it afterwards would leave the file without it.
  EXPECT_EQ(intAt(bytes, 2 * 11), 1) << "recompute_flag saved with the header";
  EXPECT_EQ(intAt(bytes, kMinRentUnitByte), 2);
  EXPECT_EQ(intAt(bytes, kSalesVolumeUnitByte), 3);
  EXPECT_EQ(intAt(bytes, kCompoundingByte), 1);
  EXPECT_EQ(intAt(bytes, kDowntimeByte), 0);
}

// Choosing another box in an update moves the "X".
TEST_F(TenantPrologueTest, UpdateMovesTheMark) {
  setSettings(1, 1, 0, 1);
  // From 1, 1, 0, 1 the keys lead to 3, 2, 1, 0. The last question starts on its second box, so Up
  // goes to the first without wrapping.
  m.type("{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{UP}{ENTER}");
  EXPECT_EQ(m.runProgram("LRKYV09"), "LRKYVT18");
  EXPECT_EQ(state().min_rent_unit(), 3);
  EXPECT_EQ(state().sales_volume_unit(), 2);
  EXPECT_EQ(state().market_rent_compounding(), 1);
  EXPECT_EQ(state().downtime_conditional(), 0);
  // Each question is checked at its old and its new row, since a mark that was added but not
  // removed would show two answers.
  EXPECT_EQ(m.screen.text(6, 22, 3), "[ ]");
  EXPECT_EQ(m.screen.text(8, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(10, 22, 3), "[ ]");
  EXPECT_EQ(m.screen.text(11, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(15, 22, 3), "[ ]");
  EXPECT_EQ(m.screen.text(16, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(19, 22, 3), "[X]");
  EXPECT_EQ(m.screen.text(20, 22, 3), "[ ]");
  const Bytes bytes = file();
  EXPECT_EQ(intAt(bytes, kMinRentUnitByte), 3);
  EXPECT_EQ(intAt(bytes, kSalesVolumeUnitByte), 2);
  EXPECT_EQ(intAt(bytes, kCompoundingByte), 1);
  EXPECT_EQ(intAt(bytes, kDowntimeByte), 0);
}

// A failed write shows its number in words; the old file stays whole and
// the answers stay in the shared state and the store.
TEST_F(TenantPrologueTest, FailedWriteIsShownAndDataKept) {
  struct Case {
    int error;
    const char* line;
  };
  const Case cases[] = {
      {dos::kWriteProtected, "    ERROR 70 (disk write protected) WHILE WRITING C:AB12.LRS"},
      {dos::kDiskFull, "    ERROR 61 (disk full) WHILE WRITING C:AB12.LRS"},
      {dos::kDiskNotReady, "    ERROR 71 (disk not ready) WHILE WRITING C:AB12.LRS"},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    machine.session.state.project_designator = "AB12";
    Bytes old(kFileBytes);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = patternByte(i);
    machine.drives.replaceFile(kFile, old);
    // Only writing to drive C fails, with the error of the case; reading still works, so the old
    // file can be compared after the run.
    machine.drives.failWrites('C', c.error);
    // The answers are 2, 3, 1 and 0, and they must reach the shared state and the store although
    // the file write fails.
    machine.type("{DOWN}{ENTER}{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}");
    // The error message waits for one more key. The empty queue checked below proves that this key
    // was taken by the message.
    machine.type("{ENTER}");  // the key after the message
    // A failed write does not change the exit: the first run still goes on to LRKYV10.
    EXPECT_EQ(machine.runProgram("LRKYV09"), "LRKYV10");
    EXPECT_EQ(machine.row(22), c.line);
    EXPECT_EQ(machine.row(23), "    The prologue is kept in memory; the next save of the project writes it.");
    EXPECT_EQ(machine.row(24), "    Press any key to continue...");
    EXPECT_EQ(machine.keyboard.remaining(), 0U);
    // The whole file is compared, so a write that stopped halfway through record 0 would be caught
    // too.
    EXPECT_EQ(machine.drives.readFile(kFile), old);
    SharedState& s = machine.session.state;
    EXPECT_EQ(s.min_rent_unit(), 2);
    EXPECT_EQ(s.sales_volume_unit(), 3);
    EXPECT_EQ(s.market_rent_compounding(), 1);
    EXPECT_EQ(s.downtime_conditional(), 0);
    EXPECT_EQ(machine.session.store.getInt(kMinRentUnitStore), 2);
    EXPECT_EQ(machine.session.store.getInt(kSalesVolumeUnitStore), 3);
    EXPECT_EQ(machine.session.store.getInt(kCompoundingStore), 1);
    EXPECT_EQ(machine.session.store.getInt(kDowntimeStore), 0);
  }
}

// With bypass_keyboard_control at 1 the prologue asks and ends as usual but leaves Caps Lock
// alone.
TEST_F(TenantPrologueTest, KeyboardLeftAloneWhenBypassed) {
  state().bypass_keyboard_control() = 1;
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}");
  m.runProgram("LRKYV09");
  EXPECT_EQ(m.keyboard.capsLockForced(), 0);
}

}  // namespace
}  // namespace lr
