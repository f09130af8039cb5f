/*
 * Drives the saving of tenant records against an in-memory machine and checks the outcome in the
 * file bytes, the shared state and the sort lists. A typical test writes records to the tenant
 * file, sets the order and lists that refer to them, builds an entry state and a record, calls
 * saveTenant, and then reads everything back. The machine owns the session, the resident store and
 * the drives, so the calls under test and the checks see the same data. Records have to be in the
 * file before a save that compares keys or follows links, because lists, order and free list hold
 * record numbers and no tenant data. Later tests put openOptionPeriod in front of saveTenant to
 * build option chains, or ask the report question that follows a save.
 */
#include "tenants/tenant_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "background/background_file.h"
#include "platform/dos_error.h"
#include "tenants/lease_pv_file.h"
#include "test_support.h"

namespace lr {
namespace {

using Status = TenantRecordStatus;

// Record length in bytes. Record n begins at byte (n - 1) x 4352, so record 2 begins at 4352 and a
// file of two records is 8704 bytes long.
constexpr int kRecord = 4352;
// These three names depend on the project_designator "ABCD" that the fixture constructor sets.
// With another designator the raw reads would look for files the save never wrote.
const char* const kTenantFile = "C:ABCD.LRT";
const char* const kBackgroundFile = "C:ABCD.LRS";
const char* const kLeasePvFile = "C:ABCD.LPV";

// Turns a thrown DosError into its number so that a test can compare it. An action that finishes
// normally gives 0, and an exception of another type passes through and fails the test.
int errorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& e) {
    return e.number();
  }
  return 0;
}

// Reads a 16-bit integer stored low byte first. The cast restores the sign, so bytes FF FF give -1
// and not 65535. There is no bounds check: the bytes at offset and offset + 1 must both exist.
int intAt(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Keeps the padding blanks of a fixed-width field, so expected texts have to be written out to the
// full width.
std::string textAt(const Bytes& bytes, std::size_t offset, std::size_t width) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

// A tenant as the pages leave it: name, suite, lease begin, 1200 square feet.
TenantRecord tenantOf(std::string_view name, std::string_view suite = "", int beginYear = 90, int beginMonth = 1) {
  TenantRecord record;
  record.setName(name);
  record.setSuite(suite);
  record.setLeaseBegin({beginYear, beginMonth});
  // The lease ends in December four years on: a lease begun in 1990 ends in December 1994. The
  // option period tests count on this when they expect the first option to begin in January 1995.
  record.setLeaseEnd({beginYear + 4, 12});
  record.setLeaseSingle(lease_single::kSquareFootage, 1200.0f);
  return record;
}

// Common ground for the tests; GoogleTest builds a new fixture for each test, so no drive contents
// or state carry over. The machine must stay the first member, because the references below it
// bind to its parts and members are initialized in the order of their declaration.
struct TenantSaveTest : ::testing::Test {
  test::TestMachine machine;
  Session& session = machine.session;
  SharedState& state = machine.session.state;
  ResidentStore& store = machine.session.store;
  MemoryDrives& drives = machine.drives;

  TenantSaveTest() { state.project_designator = "ABCD"; }

  // The project's file is found through the session, so the designator has to be set before this
  // is called.
  TenantFile file() { return TenantFile::ofProject(session); }

  // Writes records 1..n of the tenant file as they are given.
  void writeFile(const std::vector<TenantRecord>& records) {
    TenantFile tenants = file();
    // Record numbers start at 1 while the vector starts at 0, hence the + 1.
    for (std::size_t i = 0; i < records.size(); ++i) tenants.write(static_cast<int>(i) + 1, records[i]);
  }

  // A tenant that already counts as saved. The status matters for records written straight to the
  // file: a list entry or order entry that names a record without it is treated as damaged.
  static TenantRecord base(std::string_view name, std::string_view suite = "", int beginYear = 90,
                           int beginMonth = 1) {
    TenantRecord record = tenantOf(name, suite, beginYear, beginMonth);
    record.setStatus(Status::BASE_LEASE_RECORD);
    return record;
  }
  // A deleted record. The link is the number of the next vacant record in the free list, and 0
  // ends the list.
  static TenantRecord vacant(int link) {
    TenantRecord record;
    record.vacate(link);
    return record;
  }

  // The tenants in file order and every sort list as given (record numbers).
  void setTenants(const std::vector<int>& order, const std::vector<int>& byName, const std::vector<int>& bySuite,
                  const std::vector<int>& byDate) {
    // Sets memory state and leaves the tenant file untouched, so the records named here have to be
    // written separately. Element 0 of tenant_order is skipped because tenant numbers start at 1:
    // element 2 holds the record number of tenant 2.
    state.tenant_count() = static_cast<std::int16_t>(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) state.tenant_order[i + 1] = static_cast<std::int16_t>(order[i]);
    setList(SortList::BY_NAME, byName);
    setList(SortList::BY_SUITE, bySuite);
    setList(SortList::BY_START_DATE, byDate);
  }
  void setList(SortList list, const std::vector<int>& records) {
    TenantFile tenants = file();
    TenantSortLists lists(store, tenants);
    // The braces zero the whole array, so entries past the given records read 0, the mark of an
    // unused entry. The loop does not check the size, so a test must not pass more records than a
    // list holds.
    SortListEntries entries{};
    for (std::size_t i = 0; i < records.size(); ++i) entries[i] = static_cast<std::int16_t>(records[i]);
    lists.setEntries(list, entries);
  }
  // The first `count` entries of a list.
  std::vector<int> list(SortList which, int count) {
    // Tests often ask for one entry more than there are tenants: a 0 in that place shows that
    // nothing was inserted twice or left behind at the end.
    TenantFile tenants = file();
    const SortListEntries entries = TenantSortLists(store, tenants).entries(which);
    return std::vector<int>(entries.begin(), entries.begin() + count);
  }
  std::vector<int> order() {
    return std::vector<int>(state.tenant_order.begin() + 1, state.tenant_order.begin() + 1 + state.tenant_count());
  }

  // The default entry state stands for a new regular tenant added at the end of the order.
  static TenantEntryState creating() { return TenantEntryState{}; }
  static TenantEntryState replicating() {
    TenantEntryState entry;
    entry.creation_method = CreationMethod::BY_REPLICATION;
    return entry;
  }
  // The argument is a tenant number, that is a position in tenant_order, and not a record number.
  // The two differ once a tenant has been inserted or has taken a vacant record.
  static TenantEntryState updating(int tenant) {
    TenantEntryState entry;
    entry.menu_choice = TenantMenuChoice::UPDATE;
    entry.current_tenant = tenant;
    return entry;
  }

  // Entry and record are taken by value, so what saveTenant changes in them is lost to the caller.
  // Tests that check current_tenant, pending_lpv_record or the record's new status call saveTenant
  // directly.
  int save(TenantEntryState entry, TenantRecord record) {
    const TenantSaveResult result = saveTenant(session, entry, record);
    EXPECT_TRUE(result.saved());
    return result.record;
  }
};

// ------------------------------------------------------------ new tenants

TEST_F(TenantSaveTest, FirstTenantOfAnEmptyFileGetsRecordOneAndEntryOneOfEachList) {
  TenantEntryState entry = creating();
  TenantRecord record = tenantOf("FIRST TENANT", "A-100", 91, 6);
  const TenantSaveResult result = saveTenant(session, entry, record);

  ASSERT_TRUE(result.saved());
  EXPECT_EQ(result.record, 1);
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(order(), std::vector<int>{1});
  // The lists hold record numbers. Record 1 stands first in each of the three, and the 0 after it
  // shows it was entered once.
  for (SortList which : kSortLists) EXPECT_EQ(list(which, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(entry.current_tenant, 1);
  EXPECT_EQ(record.status(), Status::BASE_LEASE_RECORD);
  EXPECT_EQ(drives.fileLength(kTenantFile), 4352u);

  // The project arrays went to record 0 of the background file: tenant_count
  // is project_header element 1 (file bytes 2, 3), tenant_order(1) the first
  // int after the 20 header ints (bytes 40, 41).
  const Bytes background = drives.readFile(kBackgroundFile);
  ASSERT_EQ(background.size(), 53600u);
  EXPECT_EQ(intAt(background, 2), 1);
  EXPECT_EQ(intAt(background, 40), 1);
}

TEST_F(TenantSaveTest, WrittenRecordHoldsItsFieldsAtTheirOffsets) {
  writeFile({base("OLD")});
  setTenants({1}, {1}, {1}, {1});
  TenantEntryState entry = creating();
  entry.creation_method = CreationMethod::BY_REFERENCE;
  // This number has to reappear in header integer 7 of the written record, while the kNextOption
  // value set below must not survive the save.
  entry.reference_source = 3;
  TenantRecord record = tenantOf("NEW TENANT", "B-7", 92, 4);
  record.setHeader(header_int::kNextOption, 55);  // cleared with the header
  record.setResult(1, 1, 1234.0f);                // copied with the record
  ASSERT_EQ(save(entry, record), 2);

  const Bytes bytes = drives.readFile(kTenantFile);
  ASSERT_EQ(bytes.size(), 2u * kRecord);
  const std::size_t at = kRecord;  // record 2
  EXPECT_EQ(intAt(bytes, at + 0), 1);   // H[0] BASE_LEASE_RECORD
  EXPECT_EQ(intAt(bytes, at + 2), 0);   // H[1]
  EXPECT_EQ(intAt(bytes, at + 12), 0);  // H[6] cleared
  EXPECT_EQ(intAt(bytes, at + 14), 3);  // H[7] the reference it was copied from
  EXPECT_EQ(intAt(bytes, at + 16), 0);  // H[8]
  EXPECT_EQ(intAt(bytes, at + 20), 2);  // H[10] tenant number
  EXPECT_EQ(textAt(bytes, at + 22, 18), "NEW TENANT        ");
  EXPECT_EQ(textAt(bytes, at + 40, 8), "B-7     ");
  EXPECT_EQ(intAt(bytes, at + 48), 4);   // I[0] begin month
  EXPECT_EQ(intAt(bytes, at + 50), 92);  // I[1] begin year
  // S[98] = 1200 at 82 + 4 x 98: MBF 00 00 16 8B.
  EXPECT_EQ(Bytes(bytes.begin() + at + 474, bytes.begin() + at + 478), (Bytes{0x00, 0x00, 0x16, 0x8B}));
  // The rest of the record as the program held it, the results included.
  const TenantRecord written = TenantRecord::fromBytes(std::span(bytes).subspan(at, kRecord));
  EXPECT_EQ(written.result(1, 1), 1234.0f);
  // save() worked on a copy, so this record still has its old header, including the 55. The
  // comparison therefore starts at byte 64, well past the header integers, which end at byte 21
  // and are checked one by one above.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at + 64, bytes.end()),
            std::vector<std::uint8_t>(record.bytes().begin() + 64, record.bytes().end()));
}

TEST_F(TenantSaveTest, NewTenantTakesVacantRecordsFromTheFreeListThenAppends) {
  // Tenant 3 at record 3 was deleted after record 2: 3 -> 2 -> end.
  writeFile({base("ONE"), vacant(0), vacant(2), base("FOUR")});
  setTenants({1, 4}, {4, 1}, {1, 4}, {1, 4});
  // Head and count describe the same list and must agree. Here the head is 3 and two records are
  // vacant, so the saves below take 3, then 2 through the link of record 3, and then append record
  // 5 to the file of four.
  state.free_record_head() = 3;
  state.free_record_count() = 2;

  EXPECT_EQ(save(creating(), tenantOf("FIRST NEW")), 3);
  EXPECT_EQ(state.free_record_head(), 2);  // the link of record 3
  EXPECT_EQ(state.free_record_count(), 1);
  EXPECT_EQ(save(creating(), tenantOf("SECOND NEW")), 2);
  EXPECT_EQ(state.free_record_head(), 0);
  EXPECT_EQ(state.free_record_count(), 0);
  EXPECT_EQ(save(creating(), tenantOf("THIRD NEW")), 5);

  EXPECT_EQ(file().recordCount(), 5);
  EXPECT_EQ(order(), (std::vector<int>{1, 4, 3, 2, 5}));
  // The list ran out exactly when its count reached 0, so nothing points to damage and no resort
  // is requested.
  EXPECT_EQ(state.pending_mode(), mode::NO_PENDING);
  EXPECT_EQ(file().readHeader(1).name(), "ONE               ");
  EXPECT_EQ(file().readHeader(4).name(), "FOUR              ");
}

// One way in which the head and count of the free list can contradict the file or each other. The
// file has three records, so an append always gives record 4.
struct DamagedFreeList {
  const char* what;
  int head;
  int count;
  int expectedRecord;  // where the new tenant goes
};

TEST_F(TenantSaveTest, DamagedFreeListAppendsAndMarksTheResort) {
  // Record 1 live, record 2 vacant (link 0), record 3 live.
  const std::vector<DamagedFreeList> cases{
      {"head past the end", 9, 1, 4},
      {"head on a live record", 1, 2, 4},
      {"head set, count 0", 2, 0, 4},
      {"head 0, count set", 0, 3, 4},
      {"count below 0", 2, -1, 4},
  };
  for (const DamagedFreeList& c : cases) {
    SCOPED_TRACE(c.what);
    // A machine of its own for each case, since a save changes the file, the order and the free
    // list that the next case would start from.
    test::TestMachine fresh;
    Session& s = fresh.session;
    s.state.project_designator = "ABCD";
    TenantFile tenants = TenantFile::ofProject(s);
    tenants.write(1, base("LIVE ONE"));
    tenants.write(2, vacant(0));
    tenants.write(3, base("LIVE THREE"));
    s.state.tenant_count() = 2;
    s.state.tenant_order[1] = 1;
    s.state.tenant_order[2] = 3;
    s.state.free_record_head() = static_cast<std::int16_t>(c.head);
    s.state.free_record_count() = static_cast<std::int16_t>(c.count);
    const Bytes before = fresh.drives.readFile(kTenantFile);

    // A replicated tenant is not entered in the sort lists, so these cases need no lists and the
    // resort mark can be traced to the free list alone.
    TenantEntryState entry = replicating();
    TenantRecord record = tenantOf("NEW");
    const TenantSaveResult result = saveTenant(s, entry, record);

    EXPECT_EQ(result.record, c.expectedRecord);
    EXPECT_EQ(s.state.pending_mode(), mode::RESORT_NEEDED);
    EXPECT_EQ(s.state.free_record_head(), 0);
    EXPECT_EQ(s.state.free_record_count(), 0);
    const Bytes after = fresh.drives.readFile(kTenantFile);
    // The first 13056 bytes, records 1 to 3, must be unchanged. That includes the vacant record 2:
    // once the list is in doubt, even a record that really is vacant is not reused.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 3 * kRecord), before);  // no live record overwritten
  }
}

TEST_F(TenantSaveTest, FreeListLinkPastTheEndEndsTheListAndMarksTheResort) {
  writeFile({base("LIVE"), vacant(40)});
  state.tenant_count() = 1;
  state.tenant_order[1] = 1;
  state.free_record_head() = 2;
  state.free_record_count() = 2;

  EXPECT_EQ(save(replicating(), tenantOf("REUSES TWO")), 2);
  // Record 2 itself is vacant and can be used, but its link 40 lies beyond a file of two records.
  // The head becomes 0 instead of 40, and the count drops from 2 straight to 0 so that the pair
  // agrees. The next save then appends record 3.
  EXPECT_EQ(state.free_record_head(), 0);
  EXPECT_EQ(state.free_record_count(), 0);
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
  EXPECT_EQ(save(replicating(), tenantOf("APPENDS")), 3);
}

TEST_F(TenantSaveTest, InsertBeforeATenantMovesTheLaterOrderEntriesUp) {
  writeFile({base("A"), base("B"), base("C")});
  setTenants({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3});
  TenantEntryState entry = creating();
  entry.placement = Placement::INSERT_BEFORE;
  // The new tenant takes position 2 and the tenants there and after it move up by one: order 1, 2,
  // 3 becomes 1, 4, 2, 3. The record is appended as number 4, yet its header and current_tenant
  // hold the tenant number 2.
  entry.insert_position = 2;
  TenantRecord record = tenantOf("D");
  ASSERT_TRUE(saveTenant(session, entry, record).saved());

  EXPECT_EQ(state.tenant_count(), 4);
  EXPECT_EQ(order(), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(file().readHeader(4).tenantNumber(), 2);
  EXPECT_EQ(entry.current_tenant, 2);
}

TEST_F(TenantSaveTest, ReplicationCopiesStayOutOfTheSortListsAndSaveNoArrays) {
  writeFile({base("A")});
  setTenants({1}, {1}, {1}, {1});
  TenantEntryState entry = replicating();
  entry.placement = Placement::INSERT_BEFORE;
  entry.insert_position = 1;
  EXPECT_EQ(save(entry, tenantOf("REP 01 OF TEN #1")), 2);
  // save() changed a copy of the entry, so the position is advanced by hand. The first copy gives
  // order 2, 1 and the second, placed before position 2, gives 2, 3, 1, which keeps the copies in
  // sequence ahead of tenant 1.
  entry.insert_position = 2;
  EXPECT_EQ(save(entry, tenantOf("REP 02 OF TEN #1")), 3);

  EXPECT_EQ(order(), (std::vector<int>{2, 3, 1}));
  for (SortList which : kSortLists) EXPECT_EQ(list(which, 3), (std::vector<int>{1, 0, 0}));
  // setTenants changes memory only, so the background file would exist here only if a save had
  // written the project arrays.
  EXPECT_FALSE(drives.exists(kBackgroundFile));
}

// ---------------------------------------------------------------- sort lists

struct SortCase {
  const char* what;
  std::string name;
  std::string suite;
  int year;
  int month;
  int namePosition;
  int suitePosition;
  int datePosition;
};

TEST_F(TenantSaveTest, NewTenantGoesBeforeEqualKeysAndAtTheFrontOrEnd) {
  // Records 1..3: BAKER/200/Mar 90, JONES/100/Jan 91, SMITH/300/Jun 92.
  const std::vector<SortCase> cases{
      {"equal to the second", "JONES", "100", 91, 1, 2, 1, 2},
      {"before all", "ADAMS", "050", 89, 12, 1, 1, 1},
      {"after all", "TAYLOR", "400", 93, 1, 4, 4, 4},
      {"between", "KING", "250", 91, 2, 3, 3, 3},
  };
  // The KING case traced: by name it falls between JONES and SMITH; by suite 250 falls between 200
  // and 300; by date 9102 falls between 9101 and 9206. That is place 3 in each list. For the JONES
  // case, suite 100 equals the first suite entry, so it goes to place 1 there but to place 2 by
  // name and by date.
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestMachine fresh;
    Session& s = fresh.session;
    s.state.project_designator = "ABCD";
    TenantFile tenants = TenantFile::ofProject(s);
    tenants.write(1, base("BAKER", "200", 90, 3));
    tenants.write(2, base("JONES", "100", 91, 1));
    tenants.write(3, base("SMITH", "300", 92, 6));
    s.state.tenant_count() = 3;
    for (int t = 1; t <= 3; ++t) s.state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
    TenantSortLists lists(s.store, tenants);
    lists.setEntries(SortList::BY_NAME, SortListEntries{1, 2, 3});
    // Record 2 has the lowest suite, 100, so it comes first here. The search relies on each list
    // being in order before the insertion.
    lists.setEntries(SortList::BY_SUITE, SortListEntries{2, 1, 3});
    lists.setEntries(SortList::BY_START_DATE, SortListEntries{1, 2, 3});

    TenantEntryState entry;
    TenantRecord record = tenantOf(c.name, c.suite, c.year, c.month);
    ASSERT_EQ(saveTenant(s, entry, record).record, 4);

    // Finds record 4 and counts from 1. If it is missing, find returns the end and the result is
    // one more than the list size, which matches none of the expected places.
    const auto positionOf = [&](SortList which) {
      const SortListEntries entries = lists.entries(which);
      return static_cast<int>(std::find(entries.begin(), entries.end(), 4) - entries.begin()) + 1;
    };
    EXPECT_EQ(positionOf(SortList::BY_NAME), c.namePosition);
    EXPECT_EQ(positionOf(SortList::BY_SUITE), c.suitePosition);
    EXPECT_EQ(positionOf(SortList::BY_START_DATE), c.datePosition);
    EXPECT_EQ(lists.entries(SortList::BY_NAME)[4], 0);
    EXPECT_EQ(s.state.pending_mode(), mode::NO_PENDING);
  }
}

TEST_F(TenantSaveTest, SixEntriesBisectOnceAndFiveAreSearchedLinearly) {
  // Names B C C C C D in records 1..6. Six entries: the middle entry 3
  // equals "C" and takes the new record. Five entries (B C C C D): the
  // linear search from entry 1 stops at entry 2, the first not smaller.
  writeFile({base("B"), base("C"), base("C"), base("C"), base("C"), base("D")});
  TenantFile tenants = file();
  TenantSortLists lists(store, tenants);
  // insertSorted takes the key from this argument and not from the file, so the tests can insert
  // record number 9 although the file has six records.
  const TenantHeaderPeek key = tenantOf("C").headerPeek();

  lists.setEntries(SortList::BY_NAME, SortListEntries{1, 2, 3, 4, 5, 6});
  // The middle of 1..6 is (1 + 6) / 2 = 3 in whole numbers. A linear search would have stopped at
  // entry 2, so place 3 is what tells the two methods apart. Which of several equal names the
  // newcomer precedes thus depends on the length of the list.
  EXPECT_EQ(lists.insertSorted(SortList::BY_NAME, 9, key, 6), 3);
  EXPECT_EQ(list(SortList::BY_NAME, 8), (std::vector<int>{1, 2, 9, 3, 4, 5, 6, 0}));

  lists.setEntries(SortList::BY_NAME, SortListEntries{1, 2, 3, 4, 6});
  EXPECT_EQ(lists.insertSorted(SortList::BY_NAME, 9, key, 5), 2);
  EXPECT_EQ(list(SortList::BY_NAME, 7), (std::vector<int>{1, 9, 2, 3, 4, 6, 0}));
  EXPECT_FALSE(lists.damaged());
}

TEST_F(TenantSaveTest, TextKeysCompareByCharacterCodes) {
  // Blank (32) before digits (48..) before letters (65..) before code 130.
  const TenantHeaderPeek blank = tenantOf("AB").headerPeek();
  const TenantHeaderPeek digit = tenantOf("AB1").headerPeek();
  const TenantHeaderPeek letter = tenantOf("ABC").headerPeek();
  // Code 130 does not fit a signed 8-bit char and would turn negative there. Comparing such chars
  // directly would put this name before the blank, so the comparison has to be made on unsigned
  // codes.
  const TenantHeaderPeek accented = tenantOf("AB\x82").headerPeek();
  EXPECT_LT(compareSortKeys(SortList::BY_NAME, blank, digit), 0);
  EXPECT_LT(compareSortKeys(SortList::BY_NAME, digit, letter), 0);
  EXPECT_LT(compareSortKeys(SortList::BY_NAME, letter, accented), 0);
  EXPECT_EQ(compareSortKeys(SortList::BY_NAME, letter, tenantOf("ABC").headerPeek()), 0);
  // 100 x year + month: December 1990 (9012) before January 1991 (9101).
  EXPECT_LT(compareSortKeys(SortList::BY_START_DATE, tenantOf("X", "", 90, 12).headerPeek(),
                            tenantOf("X", "", 91, 1).headerPeek()),
            0);
}

TEST_F(TenantSaveTest, ListEntryNamingNoBaseRecordCountsAsSmallerAndMarksDamage) {
  writeFile({base("M"), vacant(0)});
  TenantFile tenants = file();
  TenantSortLists lists(store, tenants);
  // Entry 1 past the end of the file, entry 2 a vacant record, entry 3 "M".
  lists.setEntries(SortList::BY_NAME, SortListEntries{17, 2, 1});
  // "A" sorts before "M", so with sound entries it would go to the front. The two unusable entries
  // have no key to compare and count as smaller, which moves the search past them to place 3, just
  // before "M".
  EXPECT_EQ(lists.insertSorted(SortList::BY_NAME, 8, tenantOf("A").headerPeek(), 3), 3);
  EXPECT_TRUE(lists.damaged());
}

TEST_F(TenantSaveTest, UpdateWithChangedKeysMovesTheTenantInEveryList) {
  writeFile({base("ALPHA", "100", 90, 1), base("BRAVO", "200", 91, 1), base("CHARLIE", "300", 92, 1)});
  setTenants({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3});
  TenantEntryState entry = updating(1);
  // The flag makes the save take the tenant out of the lists and insert it again under its new
  // keys. With record 1 removed, ZULU goes last by name, suite 250 falls between 200 and 300, and
  // June 1991 (9106) falls between 9101 and 9201.
  entry.keys_changed = true;
  TenantRecord record = file().read(1);
  record.setName("ZULU");
  record.setSuite("250");
  record.setLeaseBegin({91, 6});
  ASSERT_EQ(save(entry, record), 1);

  EXPECT_EQ(list(SortList::BY_NAME, 4), (std::vector<int>{2, 3, 1, 0}));
  EXPECT_EQ(list(SortList::BY_SUITE, 4), (std::vector<int>{2, 1, 3, 0}));
  EXPECT_EQ(list(SortList::BY_START_DATE, 4), (std::vector<int>{2, 1, 3, 0}));
  // The file order does not depend on the keys, so a renamed tenant keeps its tenant number and
  // its record.
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(state.tenant_count(), 3);
  EXPECT_EQ(file().readHeader(1).name(), "ZULU              ");
}

TEST_F(TenantSaveTest, UpdateWithoutChangedKeysLeavesTheListsAlone) {
  writeFile({base("ALPHA"), base("BRAVO")});
  setTenants({1, 2}, {1, 2}, {1, 2}, {1, 2});
  TenantRecord record = file().read(1);
  record.setName("ZULU");
  // The new name would sort last, but keys_changed is not set. The save goes by that flag and does
  // not compare the old and new keys itself.
  ASSERT_EQ(save(updating(1), record), 1);
  for (SortList which : kSortLists) EXPECT_EQ(list(which, 2), (std::vector<int>{1, 2}));
}

TEST_F(TenantSaveTest, UpdateOfAListedRecordMissingFromAListLeavesThatListForTheResort) {
  writeFile({base("ALPHA"), base("BRAVO")});
  // The name list holds record 2 twice and record 1 not at all, so there is no entry to move.
  // Inserting anyway would push a valid or duplicate entry along, so the list stays as it is until
  // the resort.
  setTenants({1, 2}, {2, 2}, {1, 2}, {1, 2});
  TenantEntryState entry = updating(1);
  entry.keys_changed = true;
  TenantRecord record = file().read(1);
  record.setName("ZULU");
  ASSERT_EQ(save(entry, record), 1);
  EXPECT_EQ(list(SortList::BY_NAME, 2), (std::vector<int>{2, 2}));
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
}

// ------------------------------------------------------ checked record numbers

TEST_F(TenantSaveTest, UpdateThroughADamagedOrderEntryIsRefusedBeforeAnythingChanges) {
  writeFile({base("ALPHA"), vacant(0)});
  struct Case {
    const char* what;
    int entry;
  };
  // An order entry can be wrong in number or can lead to a record that is no base lease. In each
  // case the update stops before the write, since it could otherwise overwrite a record that
  // belongs to something else.
  for (const Case& c : {Case{"past the end", 12}, Case{"negative", -3}, Case{"a vacant record", 2}}) {
    SCOPED_TRACE(c.what);
    state.tenant_count() = 1;
    state.tenant_order[1] = static_cast<std::int16_t>(c.entry);
    const Bytes before = drives.readFile(kTenantFile);
    TenantEntryState entry = updating(1);
    TenantRecord record = base("CHANGED");
    EXPECT_EQ(errorNumberOf([&] { saveTenant(session, entry, record); }), dos::kBadRecordNumber);
    EXPECT_EQ(drives.readFile(kTenantFile), before);
  }
  // A tenant number outside 1..tenant_count.
  state.tenant_order[1] = 1;
  // With tenant_count at 1, tenant 2 has no valid order entry. The range is checked even though
  // tenant_order has an element at that subscript.
  TenantEntryState entry = updating(2);
  TenantRecord record = base("CHANGED");
  EXPECT_EQ(errorNumberOf([&] { saveTenant(session, entry, record); }), dos::kBadRecordNumber);
}

TEST_F(TenantSaveTest, FullTenantOrderIsRefused) {
  // A full order: 400 is the largest tenant count. The refusal comes before the record is written;
  // otherwise the file would gain a record that no order entry names.
  state.tenant_count() = 400;
  TenantEntryState entry = creating();
  TenantRecord record = tenantOf("ONE TOO MANY");
  EXPECT_EQ(errorNumberOf([&] { saveTenant(session, entry, record); }), dos::kSubscriptOutOfRange);
  EXPECT_FALSE(drives.exists(kTenantFile));
}

TEST_F(TenantSaveTest, FailedWriteLeavesOrderListsAndCountsAsTheyWere) {
  writeFile({base("A"), vacant(0)});
  setTenants({1}, {1}, {1}, {1});
  state.free_record_head() = 2;
  state.free_record_count() = 1;
  const SharedState stateBefore = state;
  // Set after the setup, which has to write to the same drive. The save gets as far as writing the
  // record and fails there, so any state changed before the write would show up in the comparisons
  // below.
  drives.failWrites('C', dos::kWriteProtected);

  TenantEntryState entry = creating();
  TenantRecord record = tenantOf("B");
  const TenantRecord recordBefore = record;
  EXPECT_EQ(errorNumberOf([&] { saveTenant(session, entry, record); }), dos::kWriteProtected);
  // The directory includes the free list head and count. As they are unchanged, a later attempt
  // can still take vacant record 2.
  EXPECT_EQ(state.tenant_directory, stateBefore.tenant_directory);
  EXPECT_EQ(state.tenant_order, stateBefore.tenant_order);
  EXPECT_EQ(state.project_header, stateBefore.project_header);
  for (SortList which : kSortLists) EXPECT_EQ(list(which, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(record, recordBefore);
  EXPECT_EQ(entry.current_tenant, 0);
}

// --------------------------------------------------------------- room check

TEST_F(TenantSaveTest, NoRoomForAnAddedRecordChangesNoFileAndNoList) {
  writeFile({base("A")});
  setTenants({1}, {1}, {1}, {1});
  LeasePresentValueFile::ofProject(session).write(1, LeasePresentValueRecord());
  // Creates the background file before the save, so that there are bytes to compare afterwards.
  background_file::writeProjectArraysAndSortLists(session);
  LeasePresentValueRecord expenses;
  expenses.setEntry(1, {"LEGAL", 500.0f, 91.06f});
  expenses.toStore(store);
  // One byte less than a record needs. There is no vacant record either, so the new tenant would
  // have to lengthen the file.
  drives.setFreeSpace('C', 4351);

  const Bytes tenantsBefore = drives.readFile(kTenantFile);
  const Bytes pvBefore = drives.readFile(kLeasePvFile);
  const Bytes backgroundBefore = drives.readFile(kBackgroundFile);
  const SharedState stateBefore = state;
  // The three sort lists as they lie in the store, 800 bytes each and 2400 together. Comparing raw
  // bytes also catches changes past the entries in use.
  const Bytes listsBefore(store.bytes(-21300, 2400).begin(), store.bytes(-21300, 2400).end());

  TenantEntryState entry = creating();
  entry.pending_lpv_record = 2;
  entry.placement = Placement::INSERT_BEFORE;
  entry.insert_position = 1;
  // The key is queued before the call because the failure message asks for one.
  machine.type("{ENTER}");
  TenantRecord record = tenantOf("B");
  const TenantRecord recordBefore = record;
  const TenantSaveResult result = saveTenant(session, entry, record);

  EXPECT_EQ(result.outcome, TenantSaveOutcome::NO_ROOM);
  EXPECT_EQ(drives.readFile(kTenantFile), tenantsBefore);
  EXPECT_EQ(drives.readFile(kLeasePvFile), pvBefore);
  EXPECT_EQ(drives.readFile(kBackgroundFile), backgroundBefore);
  EXPECT_EQ(Bytes(store.bytes(-21300, 2400).begin(), store.bytes(-21300, 2400).end()), listsBefore);
  EXPECT_EQ(state.tenant_order, stateBefore.tenant_order);
  EXPECT_EQ(state.tenant_directory, stateBefore.tenant_directory);
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(record, recordBefore);
  // The pending number stays, so the lease present value record still counts as unsaved, in line
  // with its unchanged file.
  EXPECT_EQ(entry.pending_lpv_record, 2);

  EXPECT_EQ(machine.row(10), std::string(12, ' ') + "There isn't enough room on the data drive for another tenant");
  EXPECT_EQ(machine.row(11), std::string(12, ' ') + "         press any key to return to the Main Menu...");
  EXPECT_EQ(machine.screen.bellCount(), 2);
  EXPECT_EQ(state.chain_argument(), 0);
}

TEST_F(TenantSaveTest, RoomCheckNeedsExactlyOneRecordAndAVacantRecordNeedsNone) {
  // 4352 bytes free are enough to add a record.
  drives.setFreeSpace('C', 4352);
  // A replicated tenant writes no project arrays, so the tenant record is the one thing that needs
  // space here.
  EXPECT_EQ(save(replicating(), tenantOf("FITS")), 1);
  EXPECT_EQ(file().recordCount(), 1);

  // A full drive still takes a tenant into a vacant record.
  drives.setFreeSpace('C', 10'000);
  file().write(2, vacant(0));
  // Space was raised beforehand so that the vacant record could be added. From here the drive is
  // full, and the save succeeds because writing over record 2 does not lengthen the file.
  drives.setFreeSpace('C', 0);
  state.free_record_head() = 2;
  state.free_record_count() = 1;
  EXPECT_EQ(save(replicating(), tenantOf("REUSES")), 2);
  EXPECT_EQ(file().readHeader(2).name(), "REUSES            ");

  // An invalid data drive has no room.
  state.data_drive = "Q:";
  EXPECT_FALSE(roomForTenantRecord(session));
}

// ------------------------------------------------------ lease present value

TEST_F(TenantSaveTest, PendingLeasePresentValueRecordIsWrittenWithTheTenant) {
  LeasePresentValueRecord expenses;
  expenses.setEntry(1, {"LEGAL FEES", 2.5f, 92.03f});
  // The expenses wait in the resident store until the tenant is saved. pending_lpv_record tells
  // the save which record of the lease present value file to write them to, and it returns to 0
  // once that is done.
  expenses.toStore(store);
  TenantEntryState entry = creating();
  entry.pending_lpv_record = 1;
  TenantRecord record = tenantOf("PV TENANT");
  record.setLeaseSingle(lease_single::kLeasePresentValueRecord, 1.0f);
  ASSERT_TRUE(saveTenant(session, entry, record).saved());

  EXPECT_EQ(entry.pending_lpv_record, 0);
  EXPECT_EQ(LeasePresentValueFile::ofProject(session).read(1), expenses);
  EXPECT_EQ(file().read(1).leaseSingle(lease_single::kLeasePresentValueRecord), 1.0f);
}

TEST_F(TenantSaveTest, PendingLeasePresentValueRecordPastTheEndBecomesANewRecord) {
  LeasePresentValueFile::ofProject(session).write(1, LeasePresentValueRecord());
  LeasePresentValueRecord expenses;
  expenses.setEntry(1, {"TAXES", 300.0f, 93.01f});
  expenses.toStore(store);
  TenantEntryState entry = creating();
  // The file has one record, so writing record 7 would leave a gap. The save appends record 2
  // instead and puts 2 into the tenant's own field, which was never set here; without that the
  // tenant would point to the wrong expenses.
  entry.pending_lpv_record = 7;
  TenantRecord record = tenantOf("PV TENANT");
  ASSERT_TRUE(saveTenant(session, entry, record).saved());

  EXPECT_EQ(LeasePresentValueFile::ofProject(session).recordCount(), 2);
  EXPECT_EQ(LeasePresentValueFile::ofProject(session).read(2), expenses);
  EXPECT_EQ(file().read(1).leaseSingle(lease_single::kLeasePresentValueRecord), 2.0f);
}

// ------------------------------------------------------- reference tenants

TEST_F(TenantSaveTest, ReferenceTenantsGetTheirOwnTableAndNoListEntries) {
  writeFile({base("A")});
  setTenants({1}, {1}, {1}, {1});
  TenantEntryState entry;
  entry.tenant_class = TenantClass::REFERENCE;
  TenantRecord record = tenantOf("TEMPLATE");
  ASSERT_EQ(saveTenant(session, entry, record).record, 2);

  // Reference tenants are numbered by a table of their own: reference 1 is found in record 2 of
  // the same tenant file. Neither tenant_count nor the sort lists change.
  EXPECT_EQ(state.reference_tenant_count(), 1);
  EXPECT_EQ(state.reference_tenant_record(1), 2);
  EXPECT_EQ(entry.current_reference, 1);
  const TenantHeaderPeek header = file().readHeader(2);
  EXPECT_EQ(header.status(), Status::REFERENCE_RECORD);
  EXPECT_EQ(header.referenceNumber(), 1);
  EXPECT_EQ(state.tenant_count(), 1);
  for (SortList which : kSortLists) EXPECT_EQ(list(which, 2), (std::vector<int>{1, 0}));

  // An update writes the reference record again.
  entry.menu_choice = TenantMenuChoice::UPDATE;
  record.setName("TEMPLATE 2");
  // The entry is reused on purpose: the first save set current_reference to 1, and the update
  // finds record 2 through it. The count stays at 1 because nothing is added.
  ASSERT_EQ(saveTenant(session, entry, record).record, 2);
  EXPECT_EQ(file().readHeader(2).name(), "TEMPLATE 2        ");
  EXPECT_EQ(state.reference_tenant_count(), 1);
}

// ------------------------------------------------------------ project arrays

TEST_F(TenantSaveTest, ProjectArraysClearAHalfSetFreeList) {
  // A head without a count, or a count without a head, describes no usable free list. Both forms
  // are reduced to 0 and 0 before the arrays are written, so the contradiction does not reach the
  // file.
  state.free_record_head() = 5;
  state.free_record_count() = 0;
  state.tenant_count() = 2;
  saveProjectArrays(session);
  EXPECT_EQ(state.free_record_head(), 0);
  const Bytes background = drives.readFile(kBackgroundFile);
  // free_record_head is tenant_directory element 12 at -18060 + 24 = file byte 864.
  EXPECT_EQ(intAt(background, 864), 0);
  EXPECT_EQ(intAt(background, 2), 2);

  state.free_record_head() = 0;
  state.free_record_count() = 3;
  setList(SortList::BY_SUITE, {7});
  // Writes the sort lists as well as the arrays, which is why the suite entry 7 can be read back
  // from the file. The call also covers the opposite half-set form, with head 0 and count 3.
  saveProjectArraysAndSortLists(session);
  EXPECT_EQ(state.free_record_count(), 0);
  // Sort list 2 is record 65 of 800 bytes: file byte 52000.
  EXPECT_EQ(intAt(drives.readFile(kBackgroundFile), 52000), 7);
}

// ----------------------------------------------------------- option periods

struct TenantSaveOptionTest : TenantSaveTest {
  // Tenant 1 at record 1, retail, lease to December 1994, two renewal terms.
  TenantRecord baseRecord() {
    TenantRecord record = base("RETAIL ONE", "R-1", 90, 1);
    record.setLeaseInt(lease_int::kTenantType, 1);
    record.setLeaseSingle(lease_single::kInitialSales, 5000.0f);
    record.setLeaseSingle(lease_single::kSalesYearCount, 3.0f);
    record.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
    record.setRenewal(1, renewal_attribute::kTermLength, 3.06f);
    record.setLeaseInt(lease_int::kRenewalTermCount, 2);
    return record;
  }
  TenantSaveOptionTest() {
    // The base constructor has already run and set the designator, which file() needs to find the
    // project's file.
    writeFile({baseRecord()});
    setTenants({1}, {1}, {1}, {1});
  }
};

TEST_F(TenantSaveOptionTest, NewOptionRecordIsChainedToItsBaseWhenSaved) {
  TenantEntryState entry = updating(1);
  TenantRecord record = file().read(1);
  // Opening an option does two things: it saves the record on hand, then turns the same variable
  // into the option record in memory. From here on, record no longer holds the base lease, so the
  // base is read from the file again.
  ASSERT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NEW_OPTION);

  // The base record was saved without its renewal terms.
  const TenantRecord savedBase = file().read(1);
  EXPECT_EQ(savedBase.renewal(0, renewal_attribute::kTermLength), 0.0f);
  EXPECT_EQ(savedBase.renewal(1, renewal_attribute::kTermLength), 0.0f);
  EXPECT_EQ(savedBase.leaseInt(lease_int::kRenewalTermCount), 0);
  EXPECT_EQ(savedBase.nextOption(), 0);  // no link before the option record is saved
  EXPECT_EQ(state.entry_mode(), mode::UPDATE_ENTRY);

  // The option record: January 1995 to December 1995, sales continued.
  EXPECT_EQ(record.status(), Status::OPTION_RECORD);
  EXPECT_EQ(record.previousRecord(), 1);
  EXPECT_EQ(record.nextOption(), 0);
  EXPECT_EQ(record.optionNumber(), 1);
  EXPECT_EQ(record.leaseBegin(), (value_codes::YearMonth{95, 1}));
  EXPECT_EQ(record.leaseEnd(), (value_codes::YearMonth{95, 12}));
  EXPECT_EQ(record.leaseSingle(lease_single::kInitialSales), -66.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::kSalesYearCount), 0.0f);
  EXPECT_EQ(record.name(), "RETAIL ONE        ");
  // 0 means that the option has no record yet. The save below appends it as record 2 and then puts
  // that number into option_record and into the base record's link.
  EXPECT_EQ(entry.option_record, 0);

  const TenantSaveResult saved = saveTenant(session, entry, record);
  ASSERT_TRUE(saved.saved());
  EXPECT_EQ(saved.record, 2);
  EXPECT_EQ(entry.option_record, 2);
  EXPECT_EQ(file().readHeader(1).nextOption(), 2);
  EXPECT_EQ(file().readHeader(2).status(), Status::OPTION_RECORD);
  EXPECT_EQ(file().optionChain(1).records, (std::vector<int>{1, 2}));
  // Options are reached through the chain from their base record. They are not tenants of their
  // own and therefore take no place in the order or the count.
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(order(), std::vector<int>{1});

  // From the option record, a second option follows it in the chain.
  ASSERT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NEW_OPTION);
  // The chain runs from record to record, so the second option points back to the first option in
  // record 2 and not to the base. It begins in January 1996, the month after the first option
  // ends.
  EXPECT_EQ(record.previousRecord(), 2);
  EXPECT_EQ(record.optionNumber(), 2);
  EXPECT_EQ(record.leaseBegin(), (value_codes::YearMonth{96, 1}));
  ASSERT_EQ(saveTenant(session, entry, record).record, 3);
  EXPECT_EQ(file().optionChain(1).records, (std::vector<int>{1, 2, 3}));

  // Back on the base record, the option period opens the existing option.
  TenantEntryState again = updating(1);
  TenantRecord baseAgain = file().read(1);
  ASSERT_EQ(openOptionPeriod(session, again, baseAgain), OptionPeriodOutcome::EXISTING_OPTION);
  EXPECT_EQ(again.option_record, 2);
  EXPECT_EQ(baseAgain.optionNumber(), 1);
  EXPECT_EQ(file().recordCount(), 3);
}

TEST_F(TenantSaveOptionTest, LeavingANewOptionRecordUnsavedLeavesNoLink) {
  TenantEntryState entry = updating(1);
  TenantRecord record = file().read(1);
  ASSERT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NEW_OPTION);
  // Esc: the option record is never saved.
  EXPECT_EQ(file().readHeader(1).nextOption(), 0);
  // The link is written together with the option record, so leaving early cannot give the base a
  // link to a record that does not exist.
  EXPECT_EQ(file().recordCount(), 1);
}

TEST_F(TenantSaveOptionTest, NewTenantSavedByTheOptionPageThenItsOptionFromTheFreeList) {
  file().write(2, vacant(0));
  state.free_record_head() = 2;
  state.free_record_count() = 1;
  TenantEntryState entry = creating();
  TenantRecord record = tenantOf("NEW RETAIL", "", 91, 7);
  record.setLeaseEnd({96, 6});
  record.setLeaseInt(lease_int::kTenantType, 1);
  record.setLeaseSingle(lease_single::kInitialSales, -99.0f);
  // The tenant was never saved, so opening the option saves it first, in vacant record 2. That
  // empties the free list, and the option record is later appended as record 3.
  ASSERT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NEW_OPTION);
  EXPECT_EQ(state.tenant_count(), 2);
  EXPECT_EQ(entry.current_tenant, 2);
  EXPECT_EQ(order(), (std::vector<int>{1, 2}));  // the vacant record 2 took the tenant
  EXPECT_EQ(record.previousRecord(), 2);
  // The lease ends in June 1996, so the option begins in July 1996 and runs twelve months to June
  // 1997, across the turn of the year.
  EXPECT_EQ(record.leaseBegin(), (value_codes::YearMonth{96, 7}));
  EXPECT_EQ(record.leaseEnd(), (value_codes::YearMonth{97, 6}));
  EXPECT_EQ(record.leaseSingle(lease_single::kInitialSales), -99.0f);  // by categories stays

  ASSERT_EQ(saveTenant(session, entry, record).record, 3);
  EXPECT_EQ(file().readHeader(2).nextOption(), 3);
  EXPECT_EQ(state.tenant_count(), 2);
}

TEST_F(TenantSaveOptionTest, OptionLinkToARecordThatIsNoOptionGivesANewOptionRecord) {
  TenantRecord linked = file().read(1);
  linked.setNextOption(30);  // past the end of the file
  file().write(1, linked);
  TenantEntryState entry = updating(1);
  TenantRecord record = file().read(1);
  ASSERT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NEW_OPTION);
  // Link 30 cannot be followed in a file of one record. The user still gets a new option, the
  // damage is marked for the resort, and saving the option replaces the bad link with 2.
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
  ASSERT_EQ(saveTenant(session, entry, record).record, 2);
  EXPECT_EQ(file().readHeader(1).nextOption(), 2);
}

TEST_F(TenantSaveOptionTest, ReferenceTenantsAndANinthOptionAreRefused) {
  TenantEntryState reference;
  reference.tenant_class = TenantClass::REFERENCE;
  reference.menu_choice = TenantMenuChoice::UPDATE;
  TenantRecord record = file().read(1);
  EXPECT_EQ(openOptionPeriod(session, reference, record), OptionPeriodOutcome::REFUSED);
  EXPECT_EQ(machine.row(8, 36), " ] Reference Tenants not allowed options");
  EXPECT_EQ(machine.screen.bellCount(), 1);

  machine.screen.clear();
  TenantEntryState entry = updating(1);
  record.setStatus(Status::OPTION_RECORD);
  // Option 9 is the last one allowed, so asking for the next is refused. Status and number are
  // changed in memory only; the file still holds the plain base record.
  record.setOptionNumber(9);
  EXPECT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::REFUSED);
  EXPECT_EQ(machine.row(8, 36), " ] Nine options maximum allowed");
  EXPECT_EQ(machine.screen.bellCount(), 2);
  // The refusal has to come before the record on hand is saved. The equality with baseRecord()
  // shows it, because that save would have removed the renewal terms.
  EXPECT_EQ(file().read(1), baseRecord());  // nothing saved
}

TEST_F(TenantSaveOptionTest, NoRoomForANewOptionRecordShowsTheRoomFailure) {
  // Base record 1 with its first option in record 2; the user is on the
  // option and asks for the next option period.
  TenantEntryState entry = updating(1);
  TenantRecord record = file().read(1);
  ASSERT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NEW_OPTION);
  ASSERT_EQ(saveTenant(session, entry, record).record, 2);

  // Too little for another record, yet writing option record 2 again in place does not lengthen
  // the file. The shortage therefore concerns the second option alone.
  drives.setFreeSpace('C', 100);
  machine.type("{ENTER}");
  // The option record is saved in place; the next one would be added.
  EXPECT_EQ(openOptionPeriod(session, entry, record), OptionPeriodOutcome::NO_ROOM);
  EXPECT_EQ(machine.row(10, 13), "There isn't enough room on the data drive for another tenant");
  EXPECT_EQ(state.chain_argument(), 0);
  EXPECT_EQ(file().recordCount(), 2);
  // The link stays 0 and the record on hand is still option 1, so the failed request leaves
  // neither a dangling link nor a half-built option.
  EXPECT_EQ(file().readHeader(2).nextOption(), 0);
  EXPECT_EQ(record.optionNumber(), 1);  // still the option record
}

// ------------------------------------------------------- question after save

TEST_F(TenantSaveTest, AssumptionsQuestionFollowsASaveOfAnExistingTenant) {
  state.tenant_count() = 3;
  TenantEntryState entry = updating(2);
  // The answer starts on Yes, so Enter alone chooses the report. The tenant number, here 2, is
  // passed on in chain_argument.
  machine.type("{ENTER}");
  EXPECT_EQ(askForAssumptionsReport(session, entry), AfterSaveChoice::ASSUMPTIONS_REPORT);
  EXPECT_EQ(machine.row(6), "   Do you want an immediate Assumptions Report? [X] Yes");
  EXPECT_EQ(machine.row(7), std::string(48, ' ') + "[ ] No");
  EXPECT_EQ(state.return_code(), 3);
  EXPECT_EQ(state.chain_argument(), 2);

  machine.type("{DOWN}{ENTER}");
  EXPECT_EQ(askForAssumptionsReport(session, entry), AfterSaveChoice::MAIN_TENANT_MENU);
  EXPECT_EQ(machine.row(7, 49), "[X] No");
  // Esc has the same result as choosing No.
  machine.type("{ESC}");
  EXPECT_EQ(askForAssumptionsReport(session, entry), AfterSaveChoice::MAIN_TENANT_MENU);
}

TEST_F(TenantSaveTest, AssumptionsQuestionPassesMinusTheReferenceTenant) {
  state.tenant_count() = 0;
  TenantEntryState entry;
  entry.tenant_class = TenantClass::REFERENCE;
  entry.current_reference = 4;
  machine.type("{ENTER}");
  EXPECT_EQ(askForAssumptionsReport(session, entry), AfterSaveChoice::ASSUMPTIONS_REPORT);
  // The sign tells the two kinds of tenant apart: 4 would be tenant 4, and -4 is reference tenant
  // 4. The question is asked even though tenant_count is 0, because that count does not cover
  // reference tenants.
  EXPECT_EQ(state.chain_argument(), -4);
  EXPECT_EQ(state.return_code(), 1);
}

TEST_F(TenantSaveTest, NoQuestionForATenantOutsideTheFile) {
  state.tenant_count() = 3;
  // The numbers just below and just above the valid range 1 to 3. No key is queued, since the
  // choice is made without asking; the number is still stored in chain_argument, and the blank row
  // 6 shows that no question appeared.
  for (int tenant : {0, 4}) {
    TenantEntryState entry = updating(tenant);
    EXPECT_EQ(askForAssumptionsReport(session, entry), AfterSaveChoice::MAIN_TENANT_MENU);
    EXPECT_EQ(state.chain_argument(), tenant);
  }
  EXPECT_EQ(machine.row(6), "");
}

}  // namespace
}  // namespace lr
