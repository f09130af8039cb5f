/*
 * Exercises the tenant file, its option chains and free list, and the lease present value file on
 * a test machine with in-memory drives. The file object, the session state and the resident store
 * work together: records pass through fixed buffers in the store, while the tenant order and the
 * head and count of the free list lie in the state and the free links lie in the vacant records.
 * The tests therefore compare raw file bytes, store bytes and state fields as well as returned
 * values. Refused calls are recognised by the number of the DosError they throw.
 */
#include "tenants/tenant_file.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/dos_error.h"
#include "tenants/lease_pv_file.h"
#include "test_support.h"

namespace lr {
namespace {

using Status = TenantRecordStatus;

// Turns a refusal into a comparable number. 0 means the action ran to its end; an exception of
// another type is not caught here and fails the test.
int errorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& e) {
    return e.number();
  }
  return 0;
}

// A span has no equality operator, so the bytes are copied into a vector to be compared. The copy
// also serves as a snapshot that later changes to the store cannot alter.
std::vector<std::uint8_t> copyOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// The references point into machine, so machine must stay the first member: members are
// initialised in the order of their declaration. GoogleTest builds a new fixture for each test, so
// no file or state carries over.
struct TenantFileTest : ::testing::Test {
  test::TestMachine machine;
  SharedState& state = machine.session.state;
  ResidentStore& store = machine.session.store;
  MemoryDrives& drives = machine.drives;

  // The designator is part of the file names, so it has to be set before a file is opened.
  // Fixtures derived from this one can write records in their own constructors because this
  // constructor runs first.
  TenantFileTest() { state.project_designator = "ABCD"; }

  TenantFile file() { return TenantFile::ofProject(machine.session); }

  // Both links are set whatever the status is. A vacant record therefore passes 0 as nextOption
  // and its list link as the last argument.
  static TenantRecord recordOf(Status status, std::string_view name, int nextOption = 0, int freeLink = 0) {
    TenantRecord record;
    record.setStatus(status);
    record.setName(name);
    record.setNextOption(nextOption);
    record.setFreeLink(freeLink);
    record.setLeaseSingle(lease_single::kSquareFootage, 1200.0f);
    return record;
  }

  // Writes records 1..n in order.
  void writeFile(const std::vector<TenantRecord>& records) {
    // The ascending order matters: a write may replace a record or append the next one, but a
    // number further on is refused.
    TenantFile tenants = file();
    for (std::size_t i = 0; i < records.size(); ++i) tenants.write(static_cast<int>(i) + 1, records[i]);
  }

  std::vector<std::uint8_t> fileBytes() { return drives.readFile("C:ABCD.LRT"); }
};

TEST_F(TenantFileTest, NamesTheProjectFiles) {
  EXPECT_EQ(TenantFile::fileNameOf(state), "C:ABCD.LRT");
  EXPECT_EQ(LeasePresentValueFile::fileNameOf(state), "C:ABCD.LPV");
  // The name is worked out from the state at each call, so a new drive shows at once.
  state.data_drive = "D:";
  EXPECT_EQ(TenantFile::fileNameOf(state), "D:ABCD.LRT");
}

TEST_F(TenantFileTest, RecordsLieAt4352TimesRecordMinusOne) {
  // A project whose file has not been written yet counts as having no records.
  EXPECT_EQ(file().recordCount(), 0);
  const TenantRecord first = recordOf(Status::BASE_LEASE_RECORD, "FIRST");
  const TenantRecord second = recordOf(Status::REFERENCE_RECORD, "SECOND");
  writeFile({first, second});
  const auto bytes = fileBytes();
  // Two records of 4352 bytes make 8704, so the file has no header and no padding. Record 2 starts
  // at 4352 x (2 - 1) = 4352.
  ASSERT_EQ(bytes.size(), 8704u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4352), copyOf(first.bytes()));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4352, bytes.end()), copyOf(second.bytes()));

  TenantFile tenants = file();
  EXPECT_EQ(tenants.recordCount(), 2);
  EXPECT_EQ(tenants.read(2), second);
  // The record is read into the store's tenant record buffer.
  EXPECT_EQ(copyOf(store.bytes(-32300, 4352)), copyOf(second.bytes()));
  // The name starts 22 bytes into the record and is padded with spaces to 18 characters.
  EXPECT_EQ(store.getText(-32300 + 22, 18), "SECOND            ");
}

TEST_F(TenantFileTest, RecordNumbersOutsideTheFileAreRefused) {
  writeFile({recordOf(Status::BASE_LEASE_RECORD, "A"), recordOf(Status::BASE_LEASE_RECORD, "B")});
  TenantFile tenants = file();
  // With two records in the file, 0 and -1 lie before the first, 3 is the next one to append and
  // 400 is far past the end. Reads report input past end, header writes a bad record number.
  for (int outside : {0, -1, 3, 400}) {
    EXPECT_EQ(errorNumberOf([&] { tenants.loadRecord(outside); }), dos::kInputPastEnd) << outside;
    EXPECT_EQ(errorNumberOf([&] { tenants.peekHeader(outside); }), dos::kInputPastEnd) << outside;
    // Number 3 is refused here although write(3) would append it: a header write changes an
    // existing record and does not extend the file.
    EXPECT_EQ(errorNumberOf([&] { tenants.pokeHeader(outside); }), dos::kBadRecordNumber) << outside;
  }
  // Writing may append one record, never leave a gap.
  EXPECT_EQ(errorNumberOf([&] { tenants.write(4, TenantRecord{}); }), dos::kBadRecordNumber);
  EXPECT_EQ(errorNumberOf([&] { tenants.write(0, TenantRecord{}); }), dos::kBadRecordNumber);
  // The refused writes must not have changed the length, or the append of record 3 below would
  // prove nothing.
  EXPECT_EQ(tenants.recordCount(), 2);
  tenants.write(3, TenantRecord{});
  EXPECT_EQ(tenants.recordCount(), 3);
}

TEST_F(TenantFileTest, HeaderPeekMovesTheFirst64BytesOnly) {
  TenantRecord second = recordOf(Status::BASE_LEASE_RECORD, "SECOND");
  second.setLeaseBegin({91, 6});
  second.setLeaseSingle(lease_single::kMarketRate, 12.0f);
  writeFile({recordOf(Status::BASE_LEASE_RECORD, "FIRST"), second});
  const auto before = fileBytes();

  TenantFile tenants = file();
  // Record 1 is loaded first so that the record buffer differs from record 2. A peek that landed
  // in the wrong buffer would then show.
  tenants.loadRecord(1);
  const auto buffer = copyOf(store.bytes(-32300, 4352));
  tenants.peekHeader(2);
  // The header has its own 64-byte buffer directly behind the record buffer: -32300 + 4352 =
  // -27948. In the file, record 2's header covers bytes 4352 to 4415.
  EXPECT_EQ(copyOf(store.bytes(-27948, 64)), std::vector<std::uint8_t>(before.begin() + 4352, before.begin() + 4416));
  EXPECT_EQ(copyOf(store.bytes(-32300, 4352)), buffer);  // the record buffer is untouched

  TenantHeaderPeek header = tenants.readHeader(2);
  EXPECT_EQ(header.name(), "SECOND            ");
  // The key is year x 100 + month, here 91 x 100 + 6 = 9106, so keys compare in date order.
  EXPECT_EQ(header.startDateKey(), 9106);
  header.setNextOption(9);
  tenants.writeHeader(2, header);

  auto expected = before;
  // The link was 0 and 9 fits in the low byte of the integer, so exactly one byte of the file may
  // differ.
  expected[4352 + 12] = 9;  // H[6] of record 2
  EXPECT_EQ(fileBytes(), expected);
}

// A chain in memory: record -> (status, next option link).
OptionChain walk(const std::map<int, ChainLink>& records, int first, int count) {
  // Feeds the walk from a map instead of a file. The two range checks fail the test if the walk
  // asks for a record before it has checked the link against 1..count.
  return walkOptionChain(first, count, [&records, count](int record) {
    EXPECT_GE(record, 1);
    EXPECT_LE(record, count);
    const auto found = records.find(record);
    return found == records.end() ? ChainLink{} : found->second;
  });
}

// In these cases cut is false when the chain ends at a link of 0 and true when something else
// stops it. The records collected before the damage are kept, and the refused one is left out.
TEST(TenantFileChain, GuardedWalkStopsAtEveryKindOfDamage) {
  constexpr Status kBase = Status::BASE_LEASE_RECORD;
  constexpr Status kOption = Status::OPTION_RECORD;
  struct Case {
    const char* what;
    std::map<int, ChainLink> records;
    int first;
    int count;
    std::vector<int> chain;
    bool cut;
  };
  std::map<int, ChainLink> twelveLong;
  twelveLong[1] = {kBase, 2};
  // The loop leaves record 12 pointing to 13, so its link is set to 0 afterwards. The length is
  // then the one thing that can stop this walk.
  for (int r = 2; r <= 12; ++r) twelveLong[r] = {kOption, r + 1};
  twelveLong[12].nextOption = 0;
  // Record 11 now ends the chain. Record 12 stays in the map but nothing links to it, which puts
  // this case exactly at the limit of eleven: the base and ten options.
  std::map<int, ChainLink> elevenLong = twelveLong;
  elevenLong[11].nextOption = 0;

  const std::vector<Case> cases = {
      {"base alone", {{3, {kBase, 0}}}, 3, 8, {3}, false},
      {"sound chain", {{1, {kBase, 4}}, {4, {kOption, 6}}, {6, {kOption, 0}}}, 1, 8, {1, 4, 6}, false},
      {"loop back to an option", {{1, {kBase, 4}}, {4, {kOption, 6}}, {6, {kOption, 4}}}, 1, 8, {1, 4, 6}, true},
      {"loop back to the base", {{1, {kBase, 4}}, {4, {kOption, 1}}}, 1, 8, {1, 4}, true},
      {"link to itself", {{2, {kBase, 2}}}, 2, 8, {2}, true},
      {"link past the file", {{1, {kBase, 4}}, {4, {kOption, 9}}}, 1, 8, {1, 4}, true},
      {"negative link", {{1, {kBase, -3}}}, 1, 8, {1}, true},
      {"link to a vacant record", {{1, {kBase, 5}}, {5, {Status::VACANT_RECORD, 0}}}, 1, 8, {1}, true},
      {"link to another base", {{1, {kBase, 5}}, {5, {kBase, 0}}}, 1, 8, {1}, true},
      {"eleven records", elevenLong, 1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false},
      {"twelve records", twelveLong, 1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true},
      {"start outside the file", {}, 9, 8, {}, true},
      {"start at 0", {}, 0, 8, {}, true},
  };
  for (const auto& c : cases) {
    const OptionChain chain = walk(c.records, c.first, c.count);
    EXPECT_EQ(chain.records, c.chain) << c.what;
    EXPECT_EQ(chain.cut, c.cut) << c.what;
  }
}

TEST_F(TenantFileTest, ChainWalkOnTheFileStopsAtALoopAndAtALinkPastTheEnd) {
  // Tenant A: 1 -> 2 -> 3 -> back to 2. Tenant B: 4 -> 5 -> 77 (past the end).
  TenantRecord option2 = recordOf(Status::OPTION_RECORD, "A", 3);
  option2.setPreviousRecord(1);
  TenantRecord option3 = recordOf(Status::OPTION_RECORD, "A", 2);
  option3.setPreviousRecord(2);
  // Record 5 is given no back link, yet it is expected in tenant B's chain below: the walk does
  // not require an option record to point back.
  writeFile({recordOf(Status::BASE_LEASE_RECORD, "A", 2), option2, option3, recordOf(Status::BASE_LEASE_RECORD, "B", 5),
             recordOf(Status::OPTION_RECORD, "B", 77)});
  TenantFile tenants = file();
  const OptionChain looping = tenants.optionChain(1);
  EXPECT_EQ(looping.records, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(looping.cut);
  const OptionChain pastTheEnd = tenants.optionChain(4);
  EXPECT_EQ(pastTheEnd.records, (std::vector<int>{4, 5}));
  EXPECT_TRUE(pastTheEnd.cut);
  // A walk may start at an option record; the start is kept and the link to 77 ends it there.
  // Record 6 is one past this five-record file, so that chain is empty.
  const OptionChain fromOption = tenants.optionChain(5);
  EXPECT_EQ(fromOption.records, (std::vector<int>{5}));
  EXPECT_TRUE(tenants.optionChain(6).records.empty());
}

TEST_F(TenantFileTest, TenantOrderEntriesAreCheckedAgainstTheFile) {
  writeFile({recordOf(Status::BASE_LEASE_RECORD, "A"), recordOf(Status::BASE_LEASE_RECORD, "B"),
             recordOf(Status::REFERENCE_RECORD, "R")});
  // Tenants are numbered from 1. Slot 4 holds a sound record number but lies behind the count of
  // 3, so it must not be returned.
  state.tenant_count() = 3;
  state.tenant_order[1] = 1;
  state.tenant_order[2] = 5;  // past the end of a 3-record file
  state.tenant_order[3] = 2;
  state.tenant_order[4] = 3;  // behind tenant_count
  TenantFile tenants = file();
  EXPECT_EQ(tenants.tenantRecord(state, 1), 1);
  EXPECT_EQ(tenants.tenantRecord(state, 2), std::nullopt);
  EXPECT_EQ(tenants.tenantRecord(state, 3), 2);
  EXPECT_EQ(tenants.tenantRecord(state, 4), std::nullopt);
  EXPECT_EQ(tenants.tenantRecord(state, 0), std::nullopt);
  state.tenant_count() = 9999;  // a damaged count never reads past tenant_order
  // The count of 9999 would admit both numbers. Slot 400 was not filled by this test, and 401 must
  // be stopped by the array bound.
  EXPECT_EQ(tenants.tenantRecord(state, 400), std::nullopt);
  EXPECT_EQ(tenants.tenantRecord(state, 401), std::nullopt);

  // Reference tenants get the same checks: entry 1 names record 3, entry 2 holds 0, which names no
  // record, and entry 3 is beyond the count of 2.
  state.reference_tenant_count() = 2;
  state.reference_tenant_record(1) = 3;
  state.reference_tenant_record(2) = 0;
  EXPECT_EQ(tenants.referenceTenantRecord(state, 1), 3);
  EXPECT_EQ(tenants.referenceTenantRecord(state, 2), std::nullopt);
  EXPECT_EQ(tenants.referenceTenantRecord(state, 3), std::nullopt);
}

// Records 1, 3, 5 live; 2 and 4 vacant, the list 4 -> 2.
struct TenantFileFreeList : TenantFileTest {
  TenantFileFreeList() {
    writeFile({recordOf(Status::BASE_LEASE_RECORD, "ONE"), recordOf(Status::VACANT_RECORD, "", 0, 0),
               recordOf(Status::BASE_LEASE_RECORD, "THREE"), recordOf(Status::VACANT_RECORD, "", 0, 2),
               recordOf(Status::BASE_LEASE_RECORD, "FIVE")});
    state.free_record_head() = 4;
    state.free_record_count() = 2;
  }
  // Compares the state fields alone; the links inside the vacant records need checks of their own.
  void expectList(int head, int count) {
    EXPECT_EQ(state.free_record_head(), head);
    EXPECT_EQ(state.free_record_count(), count);
  }
};

TEST_F(TenantFileFreeList, VacantRecordsAreReusedBeforeTheFileGrows) {
  TenantFile tenants = file();
  EXPECT_TRUE(tenants.freeListTrusted(state));
  // Allocation takes the head, moves the head to that record's link and lowers the count: 4 gives
  // head 2 and count 1, then 2 gives head 0 and count 0. With the list empty the answer is one
  // past the five records, 6.
  EXPECT_EQ(tenants.allocateRecord(state), 4);
  expectList(2, 1);
  EXPECT_EQ(tenants.allocateRecord(state), 2);
  expectList(0, 0);
  EXPECT_EQ(tenants.allocateRecord(state), 6);
  expectList(0, 0);
}

TEST_F(TenantFileFreeList, ADamagedListIsNeverUsed) {
  struct Case {
    const char* what;
    int head;
    int count;
  };
  const Case cases[] = {
      {"head past the end", 9, 1},
      {"head naming a live record", 3, 2},
      {"negative head", -4, 2},
      {"head set but count 0", 4, 0},
      {"negative count", 4, -1},
  };
  const auto before = fileBytes();
  for (const auto& c : cases) {
    state.free_record_head() = static_cast<std::int16_t>(c.head);
    state.free_record_count() = static_cast<std::int16_t>(c.count);
    TenantFile tenants = file();
    // This must be asked before allocating, because allocation resets head and count to 0 and the
    // damage is no longer visible afterwards.
    EXPECT_FALSE(tenants.freeListTrusted(state)) << c.what;
    // The whole list is given up, so the vacant records 2 and 4 are passed over and the number
    // comes from the end of the file. The file bytes stay the same: the caller receives a number,
    // and record 6 does not exist until it is written.
    EXPECT_EQ(tenants.allocateRecord(state), 6) << c.what;
    expectList(0, 0);
    EXPECT_EQ(fileBytes(), before) << c.what;  // no record was touched
  }
}

TEST_F(TenantFileFreeList, ADamagedLinkEndsTheList) {
  TenantFile tenants = file();
  // 99 is past the end, -2 is negative and 4 points to the record itself. The head is still a
  // vacant record and is handed out, but its link cannot become the new head, so the list ends.
  for (int badLink : {99, -2, 4}) {
    TenantHeaderPeek vacant = tenants.readHeader(4);
    vacant.setFreeLink(badLink);
    tenants.writeHeader(4, vacant);
    // The previous round emptied the list, so head and count are set again for each link.
    state.free_record_head() = 4;
    state.free_record_count() = 2;
    EXPECT_EQ(tenants.allocateRecord(state), 4) << badLink;
    expectList(0, 0);
  }
}

TEST_F(TenantFileFreeList, ACountBeyondTheLinksEndsAtTheLastLink) {
  state.free_record_count() = 5;
  TenantFile tenants = file();
  // The count claims five records but the links reach two. After record 2 the count must drop to 0
  // with the head instead of staying at 5 - 2 = 3.
  EXPECT_EQ(tenants.allocateRecord(state), 4);
  EXPECT_EQ(tenants.allocateRecord(state), 2);
  expectList(0, 0);  // record 2's link is 0
}

TEST_F(TenantFileFreeList, FreedRecordsAreClearedAndTakenFirst) {
  TenantFile tenants = file();
  // A freed record goes to the front: record 3 links to the old head 4, and the list becomes 3 ->
  // 4 -> 2 with a count of 3.
  EXPECT_TRUE(tenants.freeRecord(state, 3));
  expectList(3, 3);
  // A blank record with just the free link set. The comparison fails if the name or the square
  // footage of the old tenant is left behind.
  TenantRecord expected;
  expected.setFreeLink(4);
  EXPECT_EQ(tenants.read(3), expected);
  // Deleting and then creating reuses the record, and the next creation
  // follows its link.
  EXPECT_EQ(tenants.allocateRecord(state), 3);
  expectList(4, 2);
  EXPECT_EQ(tenants.allocateRecord(state), 4);
  expectList(2, 1);
}

TEST_F(TenantFileFreeList, FreeingIsGuarded) {
  TenantFile tenants = file();
  // A record already vacant is not listed twice.
  const auto before = fileBytes();
  // Listing a record twice would make the list loop and hand the same record to two tenants. The
  // refusal is a false result, not an error.
  EXPECT_FALSE(tenants.freeRecord(state, 2));
  expectList(4, 2);
  EXPECT_EQ(fileBytes(), before);
  // A record outside the file is refused.
  EXPECT_EQ(errorNumberOf([&] { tenants.freeRecord(state, 6); }), dos::kBadRecordNumber);
  EXPECT_EQ(errorNumberOf([&] { tenants.freeRecord(state, 0); }), dos::kBadRecordNumber);
  // On a damaged list the freed record starts a new one.
  state.free_record_head() = 9;
  // Head 9 is outside the file, so it must not become the link of record 5. The old count of 2 is
  // dropped with it, and the new list holds one record.
  EXPECT_TRUE(tenants.freeRecord(state, 5));
  expectList(5, 1);
  EXPECT_EQ(tenants.readHeader(5).freeLink(), 0);
}

// ------------------------------------------------- lease present value file

TEST_F(TenantFileTest, LeasePresentValueEntriesAtTheirOffsets) {
  LeasePresentValueRecord expenses;
  for (int k = 1; k <= 10; ++k) {
    const LeasePresentValueEntry blank = expenses.entry(k);
    EXPECT_EQ(blank.name, std::string(18, ' ')) << k;
    EXPECT_EQ(blank.amount, 0.0f) << k;
    EXPECT_EQ(blank.date, 0.0f) << k;
  }
  expenses.setEntry(2, {"INSURANCE", -150.0f, 92.06f});
  const auto bytes = expenses.bytes();
  // Ten entries of 26 bytes: 18 for the name, 4 for the amount and 4 for the date. Entry 2 thus
  // has its name at 26 and its amount at 44.
  ASSERT_EQ(bytes.size(), 260u);
  EXPECT_EQ(std::string(bytes.begin() + 26, bytes.begin() + 44), "INSURANCE         ");
  // -150 = -(0.5859375 x 2^8): mantissa bytes 00 00 16, sign bit set, exponent 0x88.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.begin() + 48),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x96, 0x88}));
  // The date is a single holding year + month / 100. 92.06 has no exact binary form, so the month
  // has to be rounded to come out as 6.
  EXPECT_EQ(expenses.entry(2).yearMonth(), (value_codes::YearMonth{92, 6}));
  EXPECT_EQ(expenses.entry(1).name, std::string(18, ' '));
  EXPECT_EQ(errorNumberOf([&] { (void)expenses.entry(11); }), dos::kSubscriptOutOfRange);
  EXPECT_EQ(errorNumberOf([&] { expenses.setEntry(0, {}); }), dos::kSubscriptOutOfRange);

  // The store copy: entry k at -26000 + 26(k - 1).
  expenses.toStore(store);
  EXPECT_EQ(store.getText(-26000 + 26, 18), "INSURANCE         ");
  EXPECT_EQ(store.getSingle(-26000 + 26 + 18), -150.0f);
  // The last entry starts at 26 x (10 - 1) = 234. Writing it directly into the store must leave
  // entry 2 as it was, which the final comparison checks.
  writeLeasePresentValueEntry(store, 10, {"TAXES", 2.5f, 95.12f});
  EXPECT_EQ(store.getText(-26000 + 234, 18), "TAXES             ");
  EXPECT_EQ(readLeasePresentValueEntry(store, 10).amount, 2.5f);
  EXPECT_EQ(LeasePresentValueRecord::fromStore(store).entry(2), expenses.entry(2));
}

TEST_F(TenantFileTest, LeasePresentValueAmountsAndViewpoints) {
  const LeasePresentValueEntry perFoot{"CAM", 2.5f, 91.01f};
  const LeasePresentValueEntry dollars{"ROOF", -150.0f, 91.01f};
  const LeasePresentValueEntry zero{"NONE", 0.0f, 91.01f};
  // The positive amount is a rate per square foot, 2.5 x 1000 = 2500, while -150 is returned as it
  // stands whatever the area.
  EXPECT_EQ(perFoot.dollars(1000.0f), 2500.0f);
  EXPECT_EQ(dollars.dollars(1000.0f), -150.0f);
  EXPECT_TRUE(perFoot.forLessor());
  EXPECT_FALSE(perFoot.forLessee());
  EXPECT_FALSE(dollars.forLessor());
  EXPECT_TRUE(dollars.forLessee());
  // A zero amount belongs to both viewpoints, so neither test may exclude it.
  EXPECT_TRUE(zero.forLessor());
  EXPECT_TRUE(zero.forLessee());
}

TEST_F(TenantFileTest, LeasePresentValueRecordsLieAt260TimesRecordMinusOne) {
  LeasePresentValueFile lpv = LeasePresentValueFile::ofProject(machine.session);
  EXPECT_EQ(lpv.recordCount(), 0);
  LeasePresentValueRecord first;
  first.setEntry(1, {"FIRST", 1.0f, 90.01f});
  LeasePresentValueRecord second;
  second.setEntry(10, {"SECOND", 500.0f, 91.12f});
  lpv.write(1, first);
  lpv.write(2, second);
  const auto bytes = drives.readFile("C:ABCD.LPV");
  ASSERT_EQ(bytes.size(), 520u);
  // Record 2 starts at 260 x (2 - 1) = 260 and runs to the end of the 520 bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 260, bytes.end()), copyOf(second.bytes()));
  EXPECT_EQ(lpv.recordCount(), 2);
  EXPECT_EQ(lpv.read(1), first);
  // Reading record 1 must replace what the store's buffer held, since the last record written
  // before it was the second.
  EXPECT_EQ(copyOf(store.bytes(-26000, 260)), copyOf(first.bytes()));
  EXPECT_EQ(errorNumberOf([&] { lpv.loadRecord(3); }), dos::kInputPastEnd);
  EXPECT_EQ(errorNumberOf([&] { lpv.loadRecord(0); }), dos::kInputPastEnd);
  // With two records present, 4 would leave a gap and is refused; 3 is the next number and extends
  // the file.
  EXPECT_EQ(errorNumberOf([&] { lpv.write(4, first); }), dos::kBadRecordNumber);
  lpv.write(3, first);
  EXPECT_EQ(lpv.recordCount(), 3);
}

TEST_F(TenantFileTest, ATenantsPresentValueRecordNumberIsCheckedAgainstTheFile) {
  LeasePresentValueFile lpv = LeasePresentValueFile::ofProject(machine.session);
  EXPECT_EQ(lpv.recordOfTenant(1.0f), std::nullopt);  // no file yet
  lpv.write(1, LeasePresentValueRecord{});
  lpv.write(2, LeasePresentValueRecord{});
  struct Case {
    float field;
    std::optional<int> record;
  };
  // The field is a single, so it must be a whole number from 1 to the record count, here 2. 1.5
  // must not be truncated to 1, and 1e30 has to be refused before any conversion to int, which C++
  // leaves undefined for a value out of range.
  const Case cases[] = {
      {1.0f, 1}, {2.0f, 2}, {0.0f, std::nullopt}, {3.0f, std::nullopt}, {-1.0f, std::nullopt},
      {1.5f, std::nullopt}, {40000.0f, std::nullopt}, {1e30f, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lpv.recordOfTenant(c.field), c.record) << c.field;
}

}  // namespace
}  // namespace lr
