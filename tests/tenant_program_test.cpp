#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_menus.h"
#include "tenants/tenant_record.h"
#include "tenants/tenant_save.h"
#include "tenant_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using Status = TenantRecordStatus;

constexpr std::size_t kRecordBytes = 4352;
const char* const kTenantFile = "C:ABCD.LRT";
const char* const kBackgroundFile = "C:ABCD.LRS";

// Keys that move the MAIN TENANT MENU's cursor from its first row (7) to a row.
std::string toMenuRow(int row) {
  if (row == 17) return "{UP}{UP}";
  if (row == 18) return "{UP}";
  std::string keys;
  for (int r = 7; r < row; ++r) keys += "{DOWN}";
  return keys;
}

Bytes ints(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int v : values) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

Bytes text(std::string_view t) { return Bytes(t.begin(), t.end()); }

TenantRecord baseTenant(std::string_view name, int beginYear, int beginMonth, int endYear, int endMonth) {
  TenantRecord record;
  record.setStatus(Status::BASE_LEASE_RECORD);
  record.setName(name);
  record.setSuite("S");
  record.setLeaseBegin({beginYear, beginMonth});
  record.setLeaseEnd({endYear, endMonth});
  record.setLeaseSingle(lease_single::kSquareFootage, 1000.0f);
  record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  return record;
}

class TenantProgramTest : public ::testing::Test {
 protected:
  test::TestMachine m;
  SharedState& state = m.session.state;

  TenantProgramTest() {
    test::installScreenFiles(m);
    test::setTenantProject(state);
    state.sales_volume_unit() = 1;
    state.max_tenants = 400;
  }

  TenantFile file() { return TenantFile::ofProject(m.session); }

  // Tenants 1..n in records 1..n, the sort lists in the order given.
  void addTenants(const std::vector<TenantRecord>& tenants) {
    TenantFile tenantFile = file();
    SortListEntries entries{};
    for (std::size_t i = 0; i < tenants.size(); ++i) {
      const int record = static_cast<int>(i) + 1;
      TenantRecord tenant = tenants[i];
      tenant.setTenantNumber(record);
      tenantFile.write(record, tenant);
      state.tenant_order[static_cast<std::size_t>(record)] = static_cast<std::int16_t>(record);
      entries[i] = static_cast<std::int16_t>(record);
    }
    state.tenant_count() = static_cast<std::int16_t>(tenants.size());
    TenantSortLists lists(m.session.store, tenantFile);
    for (const SortList list : kSortLists) lists.setEntries(list, entries);
  }

  // The tenants as addTenants puts them, tenant 1 with options 1 and 2 in
  // records 2 and 3.
  void addTenantsWithTwoOptions(std::vector<TenantRecord> tenants) {
    tenants[0].setNextOption(2);
    addTenants(tenants);
    TenantRecord first = baseTenant("TENANT 01", 95, 1, 95, 12);
    first.setStatus(Status::OPTION_RECORD);
    first.setPreviousRecord(1);
    first.setNextOption(3);
    first.setOptionNumber(1);
    TenantRecord second = first;
    second.setPreviousRecord(2);
    second.setNextOption(0);
    second.setOptionNumber(2);
    file().write(2, first);
    file().write(3, second);
  }

  std::vector<TenantRecord> numberedTenants(int count) {
    std::vector<TenantRecord> tenants;
    for (int t = 1; t <= count; ++t) {
      tenants.push_back(baseTenant("TENANT " + std::string(t < 10 ? "0" : "") + std::to_string(t), 90, 1, 94, 12));
    }
    return tenants;
  }

  void setMarketRates(const std::vector<std::string>& mnemonics) {
    state.market_rate_count() = static_cast<std::int16_t>(mnemonics.size());
    for (std::size_t i = 0; i < mnemonics.size(); ++i) {
      m.session.store.put(store_map::kMarketRateNames.name(static_cast<int>(i) + 1), mnemonics[i]);
    }
  }

  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRKYVT18");
  }

  Bytes recordBytes(int record) {
    return m.drives.readAt(kTenantFile, kRecordBytes * static_cast<std::size_t>(record - 1), kRecordBytes);
  }

  Bytes slice(const Bytes& bytes, std::size_t offset, std::size_t length) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
  }

  SortListEntries sortList(SortList list) {
    TenantFile tenantFile = file();
    return TenantSortLists(m.session.store, tenantFile).entries(list);
  }
};

// ------------------------------------------------------------ the menus

TEST_F(TenantProgramTest, MainTenantMenuScreen) {
  run(toMenuRow(18) + "{ENTER}");
  EXPECT_EQ(m.row(5, 32), "MAIN TENANT MENU");
  EXPECT_EQ(m.row(7), "                Create Tenant records [ ]");
  EXPECT_EQ(m.row(11), "              Reorder the Tenant File [ ]");
  EXPECT_EQ(m.row(12), "           Maintain Global Recoveries [ ]");
  EXPECT_EQ(m.row(13), "        Maintain Classification Codes [ ]");
  EXPECT_EQ(m.row(16), "     Update w/Global Search & Replace [ ]");
  EXPECT_EQ(m.row(17), std::string(38, ' ') + "[ ] Exit to Background Data");
  EXPECT_EQ(m.row(18), std::string(38, ' ') + "[X] Return to Main Menu");
  EXPECT_EQ(m.screen.text(25, 5, 51), "For selection, position cursor in desired box with ");
}

// The Creation menu and its method menu, read while the method menu waits.
TEST_F(TenantProgramTest, CreationScreenText) {
  addTenants(numberedTenants(12));
  m.type("{ENTER}{ENTER}");
  try {
    m.runProgram("LRKYVT18");
    FAIL() << "the method menu should wait for a key";
  } catch (const KeyScriptExhausted&) {
  }
  EXPECT_EQ(m.row(5, 20), "Tenant Creation Menu");
  EXPECT_EQ(m.row(7), "            Create a Leasehold Tenant [X] (12 entered)");
  EXPECT_EQ(m.row(8), "            Create a Reference Tenant [ ] (none entered)");
  EXPECT_EQ(m.row(9), "           Return to Main Tenant Menu [ ]");
  EXPECT_EQ(m.row(11, 12), "Create by Direct Input [ ]");
  EXPECT_EQ(m.row(12, 12), "Create by Reference    [ ] N/A until Reference Tenants are created");
  EXPECT_EQ(m.row(13, 12), "Create by Replication  [ ]");
}

TEST_F(TenantProgramTest, LeaseholdLimitShowsTheMaximumAndTheCreationMenuAgain) {
  state.tenant_count() = 400;
  // Leasehold: refused; then the return line of the same menu.
  const std::string next = run("{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}" + toMenuRow(18) + "{ENTER}");
  EXPECT_EQ(next, "LRCONVA5");
  EXPECT_EQ(m.screen.bellCount(), 2);
}

TEST_F(TenantProgramTest, LeaseholdLimitMessageText) {
  state.tenant_count() = 400;
  m.type("{ENTER}{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.row(20, 22), "NO MORE TENANTS ALLOWED (400 MAX)");
  EXPECT_EQ(m.row(5, 20), "Tenant Creation Menu");
  EXPECT_EQ(m.screen.bellCount(), 2);
}

TEST_F(TenantProgramTest, ReferenceTenantLimitMessage) {
  state.reference_tenant_count() = 9;
  m.type("{ENTER}{DOWN}{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.row(20, 19), "NO MORE REFERENCE TENANTS ALLOWED (9 MAX)");
  EXPECT_EQ(m.screen.bellCount(), 2);
}

// --------------------------------------------------- creation by direct input

TEST_F(TenantProgramTest, CreatesATenantByDirectInput) {
  setMarketRates({"MKT1", "MKT2"});
  const std::string keys =
      // MAIN TENANT MENU: Create; Creation menu: leasehold; method: direct input.
      "{ENTER}{ENTER}{ENTER}"
      // Background page: retail, name, suite, square feet, (alternate area),
      // begin 7/91, (end month and year), a 60-month term, (codes), market
      // rate 15.5 growing 3%, subject to vacancy, rent per lease year.
      "{DOWN}{ENTER}ACME SHOES{ENTER}A-101{ENTER}1200{ENTER}{ENTER}7{ENTER}91{ENTER}{ENTER}{ENTER}60{ENTER}"
      "{ENTER}{ENTER}15.5{ENTER}3{ENTER}{UP}{ENTER}{ENTER}{PGDN}"
      // Minimum rent, five lease years ending in June 92..96; the third a
      // market rate reference; a final growth of 4%.
      "1000{ENTER}1100{ENTER}{F1}{DOWN}{ENTER}1300{ENTER}1400{ENTER}4{ENTER}{PGDN}"
      // Free rent, Lease Recoveries, the retail pages (sales, breakpoints,
      // overage, recaptures), alterations and commissions: nothing.
      "{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}"
      // Option/renewal page: expire; no assumptions report; Return to Main Menu.
      "{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}" +
      toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");

  ASSERT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(state.tenant_order[1], 1);
  EXPECT_EQ(state.chain_argument(), 0);
  const Bytes r = recordBytes(1);
  ASSERT_EQ(r.size(), kRecordBytes);
  struct Expected {
    std::size_t offset;
    Bytes bytes;
  };
  const std::vector<Expected> expected{
      {0, ints({1})},                          // H[0] BASE_LEASE_RECORD
      {12, ints({0})},                         // H[6] no option chain
      {20, ints({1})},                         // H[10] tenant 1
      {22, text("ACME SHOES        ")},        // name
      {40, text("A-101   ")},                  // suite
      {48, ints({7, 91, 6, 96, 1, 0, 0, 0})},  // I[0..7]: 7/91 to 6/96, vacancy, no codes, no renewals
      {68, ints({1, 0, 1})},                   // I[10] retail, I[12] changed
      {86, {0x00, 0x00, 0x20, 0x83}},          // S[1] = 5 lease years
      {90, {0x00, 0x00, 0x7A, 0x8A}},          // S[2] = 1000
      {94, {0x00, 0x80, 0x09, 0x8B}},          // S[3] = 1100
      {98, {0x00, 0x00, 0x80, 0x82}},          // S[4] = -2, market rate 2
      {102, {0x00, 0x80, 0x22, 0x8B}},         // S[5] = 1300
      {106, {0x00, 0x00, 0x2F, 0x8B}},         // S[6] = 1400
      {110, Bytes(28, 0)},                     // S[7..13] cleared
      {186, {0x00, 0x00, 0x00, 0x83}},         // S[26] = 4 (final growth)
      {190, {0x00, 0x00, 0x00, 0x81}},         // S[27] = 1 rent per lease year
      {474, {0x00, 0x00, 0x16, 0x8B}},         // S[98] = 1200 square feet
      {478, Bytes(4, 0)},                      // S[99] no alternate area
      {610, {0x00, 0x00, 0x78, 0x84}},         // S[132] = 15.5
      {614, {0x00, 0x00, 0x40, 0x82}},         // S[133] = 3
      {672, Bytes(4, 0)},                      // R(0, 0) no renewal
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(slice(r, e.offset, e.bytes.size()), e.bytes) << "at offset " << e.offset;
  }
  for (const SortList list : kSortLists) EXPECT_EQ(sortList(list)[0], 1);
  // The project arrays reached the background file: tenant_count is its second integer.
  EXPECT_EQ(slice(m.drives.readAt(kBackgroundFile, 0, 4), 2, 2), ints({1}));
}

TEST_F(TenantProgramTest, FirstEntryPageCannotBeLeftIncomplete) {
  // PgDn at once on a new tenant's background page: refused; then Esc.
  const std::string next = run("{ENTER}{ENTER}{ENTER}{PGDN}{ESC}" + toMenuRow(18) + "{ENTER}");
  EXPECT_EQ(next, "LRCONVA5");
  EXPECT_EQ(state.tenant_count(), 0);
  EXPECT_FALSE(m.drives.exists(kTenantFile));
  EXPECT_GE(m.screen.bellCount(), 1);
}

TEST_F(TenantProgramTest, BackToTheBackgroundPageOfANewTenantKeepsItComplete) {
  // The required fields, PgDn to the rent page, PgUp back, PgDn again: the
  // background page still counts as complete; then Esc.
  const std::string keys =
      "{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}SHOP{ENTER}{ENTER}500{ENTER}{ENTER}1{ENTER}92{ENTER}12{ENTER}96{ENTER}"
      "{DOWN}{DOWN}{DOWN}{ENTER}{PGDN}{PGUP}{PGDN}{ESC}" +
      toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");
  EXPECT_EQ(m.screen.bellCount(), 0);
}

TEST_F(TenantProgramTest, NoRoomOnTheDataDriveLeavesAsReturnToMainMenu) {
  // The background file is there already, so that its rewrite needs no room.
  m.drives.replaceFile(kBackgroundFile, Bytes(53600, 0));
  m.drives.setFreeSpace('C', 1000);
  const std::string keys =
      "{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}SHOP{ENTER}{ENTER}500{ENTER}{ENTER}1{ENTER}92{ENTER}12{ENTER}96{ENTER}"
      "{DOWN}{DOWN}{DOWN}{ENTER}{END}"
      // any key after the room failure
      "X";
  EXPECT_EQ(run(keys), "LRCONVA5");
  EXPECT_EQ(m.row(10, 13), "There isn't enough room on the data drive for another tenant");
  EXPECT_EQ(state.tenant_count(), 0);
  EXPECT_EQ(state.chain_argument(), 0);
  EXPECT_FALSE(m.drives.exists(kTenantFile));
}

TEST_F(TenantProgramTest, HelpOnTheMainTenantMenu) {
  run("{F8}{ESC}" + toMenuRow(18) + "{ENTER}");
  EXPECT_EQ(m.screen.cellOn(1, 6, 4).ch, 'M');
  std::string line;
  for (int c = 4; c < 20; ++c) line += static_cast<char>(m.screen.cellOn(1, 6, c).ch);
  EXPECT_EQ(line, "MAIN TENANT MENU");
  EXPECT_EQ(m.screen.activePage(), 0);
}

// ------------------------------------------------------- creation by reference

TEST_F(TenantProgramTest, CreatesATenantByReference) {
  TenantRecord reference = baseTenant("MODEL OFFICE", 91, 1, 95, 12);
  reference.setStatus(Status::REFERENCE_RECORD);
  reference.setReferenceNumber(1);
  reference.setLeaseSingle(lease_single::kSquareFootage, 2500.0f);
  file().write(1, reference);
  state.reference_tenant_count() = 1;
  state.reference_tenant_record(1) = 1;

  const std::string keys =
      // Create, leasehold, by reference, reference tenant 1.
      "{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}"
      // Background page (update entry): a new name, then End.
      "{DOWN}{DOWN}{DOWN}NEW TENANT{ENTER}{END}"
      // The assumptions report: Yes.
      "{ENTER}";
  EXPECT_EQ(run(keys), "LRRPTTA1");
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(state.tenant_order[1], 2);
  EXPECT_EQ(state.chain_argument(), 1);
  EXPECT_EQ(state.return_code(), mode::RESUME_CREATE);
  const Bytes r = recordBytes(2);
  EXPECT_EQ(slice(r, 0, 2), ints({1}));   // BASE_LEASE_RECORD
  EXPECT_EQ(slice(r, 14, 2), ints({1}));  // H[7] copied from reference tenant 1
  EXPECT_EQ(slice(r, 20, 2), ints({1}));  // tenant 1
  EXPECT_EQ(slice(r, 22, 18), text("NEW TENANT        "));
  EXPECT_EQ(slice(r, 48, 8), ints({1, 91, 12, 95}));             // the reference's lease
  EXPECT_EQ(slice(r, 474, 4), Bytes({0x00, 0x40, 0x1C, 0x8C}));  // 2500 square feet
  // The reference tenant itself is untouched.
  EXPECT_EQ(slice(recordBytes(1), 22, 18), text("MODEL OFFICE      "));
}

TEST_F(TenantProgramTest, CreatesAReferenceTenantAndAsksForItsReport) {
  const std::string keys =
      // Create, reference tenant; the background page's required fields; End; Yes.
      "{ENTER}{DOWN}{ENTER}{DOWN}{DOWN}{DOWN}MODEL{ENTER}{ENTER}900{ENTER}{ENTER}1{ENTER}92{ENTER}12{ENTER}96{ENTER}"
      "{DOWN}{DOWN}{DOWN}{ENTER}{END}{ENTER}";
  EXPECT_EQ(run(keys), "LRRPTTA1");
  EXPECT_EQ(state.reference_tenant_count(), 1);
  EXPECT_EQ(state.reference_tenant_record(1), 1);
  EXPECT_EQ(state.tenant_count(), 0);
  EXPECT_EQ(state.chain_argument(), -1);
  EXPECT_EQ(state.return_code(), mode::RESUME_CREATE);
  const Bytes r = recordBytes(1);
  EXPECT_EQ(slice(r, 0, 2), ints({4}));   // REFERENCE_RECORD
  EXPECT_EQ(slice(r, 14, 2), ints({1}));  // reference tenant 1
  EXPECT_EQ(slice(r, 22, 18), text("MODEL             "));
}

TEST_F(TenantProgramTest, ReferenceSelectionScreen) {
  state.reference_tenant_count() = 2;
  m.type("{ENTER}{ENTER}{DOWN}{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.row(5, 20), "Select Reference Tenant:");
  EXPECT_EQ(m.row(7, 20), "Reference Tenant [ ] #1");
  EXPECT_EQ(m.row(8, 20), "Reference Tenant [ ] #2");
  EXPECT_EQ(m.row(9, 20), "  Return to Main [ ] Tenant Menu");
}

// ---------------------------------------------------------------- replication

TEST_F(TenantProgramTest, ReplicatesATenantThreeTimesWithAnOffset) {
  std::vector<TenantRecord> tenants = numberedTenants(7);
  tenants[6] = baseTenant("TENANT 07", 90, 12, 95, 11);
  tenants[6].setLeaseSingle(lease_single::kLeasePresentValueEntryCount, 2.0f);
  tenants[6].setLeaseSingle(lease_single::kLeasePresentValueRecord, 1.0f);
  tenants[6].setLeaseInt(lease_int::kLeasePresentValue, 1);
  addTenants(tenants);

  const std::string keys =
      // Create, leasehold, by replication, add to file order, leasehold tenant 7.
      "{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}7{ENTER}"
      // Three copies, 13 months apart; OK.
      "3{ENTER}13{ENTER}{ENTER}" +
      toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA7");
  EXPECT_EQ(state.return_code(), mode::TO_MAIN_MENU);
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
  ASSERT_EQ(state.tenant_count(), 10);

  struct Copy {
    int record;
    std::string name;
    std::vector<int> lease;  // begin month, year, end month, year
  };
  // December 1990 + 13 months is January 1992; each copy follows the previous one.
  const std::vector<Copy> copies{
      {8, "REP 01 OF TEN #7  ", {1, 92, 12, 96}},
      {9, "REP 02 OF TEN #7  ", {2, 93, 1, 98}},
      {10, "REP 03 OF TEN #7  ", {3, 94, 2, 99}},
  };
  for (const Copy& copy : copies) {
    const Bytes r = recordBytes(copy.record);
    EXPECT_EQ(state.tenant_order[static_cast<std::size_t>(copy.record)], copy.record);
    EXPECT_EQ(slice(r, 0, 2), ints({1}));
    EXPECT_EQ(slice(r, 22, 18), text(copy.name));
    EXPECT_EQ(slice(r, 48, 8), ints({copy.lease[0], copy.lease[1], copy.lease[2], copy.lease[3]}));
    EXPECT_EQ(slice(r, 72, 2), ints({1}));     // I[12] changed
    EXPECT_EQ(slice(r, 80, 2), ints({0}));     // I[16] no lease present value
    EXPECT_EQ(slice(r, 466, 8), Bytes(8, 0));  // S[96], S[97] cleared
  }
  // The copies wait for the re-sort to enter the sort lists.
  EXPECT_EQ(sortList(SortList::BY_NAME)[7], 0);
}

TEST_F(TenantProgramTest, ReplicationScreenText) {
  std::vector<TenantRecord> tenants = numberedTenants(2);
  tenants[1].setNextOption(9);
  tenants[1].setLeaseSingle(lease_single::kLeasePresentValueEntryCount, 1.0f);
  addTenants(tenants);
  m.type("{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}2{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.row(5, 29), "Tenant Replication");
  EXPECT_EQ(m.row(7, 5), "Replicating Tenant #2  TENANT 02");
  EXPECT_EQ(m.row(9, 5), "WARNING...This Tenant has option periods which will not be Replicated");
  EXPECT_EQ(m.row(10, 5), "WARNING...This Tenant has PV Expenses which will not be Replicated");
  EXPECT_EQ(m.row(12, 5), "  How many copies of this Tenant?  " + std::string(2, '\xB1') + " (99 max)");
}

TEST_F(TenantProgramTest, ReplicationMaximumFollowsTheRoomLeft) {
  addTenants(numberedTenants(1));
  state.tenant_count() = 395;
  const std::string keys =
      "{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}1{ENTER}7{ENTER}{ENTER}{ENTER}" + toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA7");
  // Five copies: 400 tenants, in records 2..6.
  EXPECT_EQ(state.tenant_count(), 400);
  EXPECT_EQ(state.tenant_order[400], 6);
  EXPECT_EQ(slice(recordBytes(6), 22, 18), text("REP 05 OF TEN #1  "));
}

TEST_F(TenantProgramTest, ReplicationAtTheTenantLimitIsRefusedWithoutAskingForACount) {
  addTenants(numberedTenants(1));
  state.tenant_count() = 400;
  // No key is read: the refusal comes before the count is asked.
  EXPECT_EQ(replicateTenant(m.session, {false, 1}, {}), ReplicationOutcome::AT_LIMIT);
  EXPECT_EQ(state.tenant_count(), 400);
}

TEST_F(TenantProgramTest, ReplicaNames) {
  EXPECT_EQ(replicaName(1, {false, 7}), "REP 01 OF TEN #7  ");
  EXPECT_EQ(replicaName(12, {false, 7}), "REP 12 OF TEN #7  ");
  EXPECT_EQ(replicaName(3, {true, 2}), "REP 03 OF REF #2  ");
  EXPECT_EQ(replicaName(99, {false, 400}), "REP 99 OF TEN #400");
}

TEST_F(TenantProgramTest, ReplicationInsertedBeforeATenantKeepsTheCopiesInOrder) {
  addTenants(numberedTenants(3));
  const std::string keys =
      // Create, leasehold, replication, insert before tenant 2, source tenant 3, two copies.
      "{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}2{ENTER}{ENTER}3{ENTER}2{ENTER}{ENTER}{ENTER}" + toMenuRow(18) +
      "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA7");
  ASSERT_EQ(state.tenant_count(), 5);
  const std::vector<int> order{1, 4, 5, 2, 3};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(state.tenant_order[i + 1], order[i]) << i;
}

// ------------------------------------------------------------------- deletion

TEST_F(TenantProgramTest, DeletesARangeAndReusesAFreedRecord) {
  std::vector<TenantRecord> tenants = numberedTenants(10);
  tenants[3].setNextOption(11);  // tenant 4 has an option period in record 11
  addTenants(tenants);
  TenantRecord option = baseTenant("TENANT 04", 95, 1, 95, 12);
  option.setStatus(Status::OPTION_RECORD);
  option.setPreviousRecord(4);
  option.setOptionNumber(1);
  file().write(11, option);

  // Delete tenants 3 through 5.
  std::string keys = toMenuRow(8) + "{ENTER}{ENTER}3{ENTER}5{ENTER}{ENTER}";
  // Then create a tenant by direct input: placement "Add to File Order",
  // the required fields, the rent form, End; no report; Return to Main Menu.
  keys += "{ENTER}{ENTER}{ENTER}{ENTER}";
  keys += "{DOWN}{DOWN}{DOWN}NEWCOMER{ENTER}{ENTER}800{ENTER}{ENTER}1{ENTER}92{ENTER}12{ENTER}96{ENTER}";
  keys += "{DOWN}{DOWN}{DOWN}{ENTER}{END}{DOWN}{ENTER}";
  keys += toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA7");

  EXPECT_EQ(state.tenant_count(), 8);
  const std::vector<int> order{1, 2, 6, 7, 8, 9, 10, 5};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(state.tenant_order[i + 1], order[i]) << i;
  EXPECT_EQ(state.tenant_order[9], 0);
  EXPECT_EQ(state.recompute_flag(), 1);
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
  EXPECT_EQ(state.return_code(), mode::TO_MAIN_MENU);

  // Freed in turn: record 3, record 4 and its option record 11, record 5;
  // the new tenant took record 5 and left 11 at the head.
  EXPECT_EQ(state.free_record_head(), 11);
  EXPECT_EQ(state.free_record_count(), 3);
  EXPECT_EQ(slice(recordBytes(11), 0, 4), ints({0, 4}));
  EXPECT_EQ(slice(recordBytes(4), 0, 4), ints({0, 3}));
  EXPECT_EQ(slice(recordBytes(3), 0, 4), ints({0, 0}));
  EXPECT_EQ(slice(recordBytes(3), 22, 18), text(std::string(18, ' ')));
  EXPECT_EQ(slice(recordBytes(5), 0, 2), ints({1}));
  EXPECT_EQ(slice(recordBytes(5), 22, 18), text("NEWCOMER          "));

  // The deleted records left the sort lists; the new one went in by name.
  const SortListEntries byName = sortList(SortList::BY_NAME);
  const std::vector<int> names{5, 1, 2, 6, 7, 8, 9, 10};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(byName[i], names[i]) << i;
  EXPECT_EQ(byName[8], 0);
}

// A tenant_order entry that names a reference tenant's record: the tenant
// leaves the order, but no record is freed; the re-sort repairs the file.
TEST_F(TenantProgramTest, DeletingThroughADamagedOrderEntryFreesNoOtherRecord) {
  addTenants(numberedTenants(3));
  TenantRecord reference = baseTenant("MODEL", 91, 1, 95, 12);
  reference.setStatus(Status::REFERENCE_RECORD);
  reference.setReferenceNumber(1);
  file().write(4, reference);
  state.reference_tenant_count() = 1;
  state.reference_tenant_record(1) = 4;
  state.tenant_order[2] = 4;

  EXPECT_EQ(run(toMenuRow(8) + "{ENTER}{ENTER}2{ENTER}{ENTER}{ENTER}" + toMenuRow(18) + "{ENTER}"), "LRCONVA7");
  EXPECT_EQ(state.tenant_count(), 2);
  EXPECT_EQ(state.tenant_order[1], 1);
  EXPECT_EQ(state.tenant_order[2], 3);
  EXPECT_EQ(state.free_record_count(), 0);
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
  EXPECT_EQ(slice(recordBytes(4), 0, 2), ints({4}));  // still the reference tenant
  EXPECT_EQ(slice(recordBytes(2), 0, 2), ints({1}));  // record 2 untouched too
}

// A reference table entry that names a leasehold tenant's record.
TEST_F(TenantProgramTest, DeletingADamagedReferenceEntryFreesNoTenant) {
  addTenants(numberedTenants(2));
  state.reference_tenant_count() = 1;
  state.reference_tenant_record(1) = 2;

  EXPECT_EQ(run(toMenuRow(8) + "{ENTER}{DOWN}{ENTER}{ENTER}" + toMenuRow(18) + "{ENTER}"), "LRCONVA7");
  EXPECT_EQ(state.reference_tenant_count(), 0);
  EXPECT_EQ(state.reference_tenant_record(1), 0);
  EXPECT_EQ(state.free_record_count(), 0);
  EXPECT_EQ(state.tenant_count(), 2);
  EXPECT_EQ(slice(recordBytes(2), 0, 2), ints({1}));
  EXPECT_EQ(slice(recordBytes(2), 22, 18), text("TENANT 02         "));
}

// Update and replication load a tenant only from a record of its kind: an
// entry naming a vacant or a reference record is error 63 before any page
// is shown, and nothing is written.
// A tenant the file cannot give is named with its project, and the user is
// back on the MAIN TENANT MENU with nothing changed.
TEST_F(TenantProgramTest, OpeningATenantTheFileCannotGiveNamesItAndGoesBackToTheMenu) {
  struct Case {
    const char* what;
    std::string keys;
    // What becomes of the tenant file of two tenants in records 1 and 2.
    std::function<void(test::TestMachine&)> damage;
    std::string named;
    std::string error;
  };
  const auto vacateRecord2 = [](test::TestMachine& t) {
    TenantRecord vacant;
    vacant.vacate(0);
    TenantFile::ofProject(t.session).write(2, vacant);
  };
  const std::string updateTenant2 = toMenuRow(9) + "{ENTER}{ENTER}2{ENTER}";
  const std::string kNoTenant2 = "ERROR #63 (bad record number) AT C:ABCD.LRT tenant 2";
  const std::vector<Case> cases{
      {"update, order entry on a vacant record", updateTenant2, vacateRecord2, "Tenant 2", kNoTenant2},
      {"replication, order entry on a vacant record", "{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}2{ENTER}",
       vacateRecord2, "Tenant 2", kNoTenant2},
      {"update, reference entry on a base record", toMenuRow(9) + "{ENTER}{DOWN}{ENTER}{ENTER}",
       [](test::TestMachine&) {}, "Reference Tenant 1",
       "ERROR #63 (bad record number) AT C:ABCD.LRT reference tenant 1"},
      {"update, tenant file missing", updateTenant2, [](test::TestMachine& t) { t.drives.remove(kTenantFile); },
       "Tenant 2", kNoTenant2},
      {"update, tenant file empty", updateTenant2,
       [](test::TestMachine& t) { t.drives.replaceFile(kTenantFile, Bytes{}); }, "Tenant 2", kNoTenant2},
      {"update, tenant file ends inside the record", updateTenant2,
       [](test::TestMachine& t) {
         Bytes bytes = t.drives.readFile(kTenantFile);
         bytes.resize(kRecordBytes + 100);
         t.drives.replaceFile(kTenantFile, bytes);
       },
       "Tenant 2", "ERROR #62 (input past end of file) AT C:ABCD.LRT record 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestMachine fresh;
    test::installScreenFiles(fresh);
    SharedState& s = fresh.session.state;
    s.project_designator = "ABCD";
    s.max_tenants = 400;
    TenantFile tenants = TenantFile::ofProject(fresh.session);
    tenants.write(1, baseTenant("TENANT 01", 90, 1, 94, 12));
    tenants.write(2, baseTenant("TENANT 02", 90, 1, 94, 12));
    s.tenant_count() = 2;
    s.tenant_order[1] = 1;
    s.tenant_order[2] = 2;
    s.reference_tenant_count() = 1;
    s.reference_tenant_record(1) = 1;
    c.damage(fresh);
    const std::optional<Bytes> before =
        fresh.drives.exists(kTenantFile) ? std::optional(fresh.drives.readFile(kTenantFile)) : std::nullopt;
    std::string message;
    fresh.keyboard.atWait = [&] {
      if (message.empty() && fresh.row(21).starts_with("ERROR")) {
        message = fresh.row(20) + "\n" + fresh.row(21) + "\n" + fresh.row(22);
      }
    };
    fresh.type(c.keys + "X" + toMenuRow(18) + "{ENTER}");
    EXPECT_EQ(fresh.runProgram("LRKYVT18"), "LRCONVA5");
    EXPECT_EQ(message, c.named + " of project ABCD cannot be read from C:ABCD.LRT:\n" + c.error +
                           "\nPress any key to return to the Main Tenant Menu...");
    if (before) {
      EXPECT_EQ(fresh.drives.readFile(kTenantFile), *before);
    } else {
      EXPECT_FALSE(fresh.drives.exists(kTenantFile));
    }
    EXPECT_EQ(s.tenant_count(), 2);
  }
}

// A save that a fault of the drive stops: the message, the tenant back on
// its page with everything entered, nothing written; once the drive is
// mended, End saves it.
TEST_F(TenantProgramTest, SaveOnAFaultyDriveKeepsTheTenantOnItsPageUntilTheDriveIsMended) {
  const std::string newTenant =
      "{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}SHOP{ENTER}{ENTER}500{ENTER}{ENTER}1{ENTER}92{ENTER}12{ENTER}96{ENTER}"
      "{DOWN}{DOWN}{DOWN}{ENTER}";
  struct Case {
    const char* what;
    int error;
    std::string message;
    std::function<void(test::TestMachine&)> fault;
    std::function<void(test::TestMachine&)> mend;
  };
  // The project's files on drive D, the screen files on drive C.
  const std::vector<Case> cases{
      {"write protected", dos::kWriteProtected, "ERROR #70 (disk write protected) AT write to drive",
       [](test::TestMachine& t) { t.drives.failWrites('D', dos::kWriteProtected); },
       [](test::TestMachine& t) { t.drives.failWrites('D', 0); }},
      {"not ready", dos::kDiskNotReady, "ERROR #71 (disk not ready) AT write to drive",
       [](test::TestMachine& t) { t.drives.failWrites('D', dos::kDiskNotReady); },
       [](test::TestMachine& t) { t.drives.failWrites('D', 0); }},
      {"drive gone", dos::kDeviceUnavailable, "ERROR #68 (device unavailable) AT invalid drive in D:ABCD.LRT",
       [](test::TestMachine& t) { t.drives.removeDrive('D'); }, [](test::TestMachine& t) { t.drives.addDrive('D'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestMachine t;
    test::installScreenFiles(t);
    test::setTenantProject(t.session.state);
    t.session.state.max_tenants = 400;
    t.session.state.data_drive = "D:";
    t.drives.addDrive('D');
    c.fault(t);
    std::vector<std::string> message;
    std::string pageAfterMessage;
    int tenantsWhileShown = -1;
    t.keyboard.atWait = [&] {
      if (message.empty() && t.row(21).starts_with("ERROR")) {
        for (int row = 21; row <= 24; ++row) message.push_back(t.row(row));
        tenantsWhileShown = t.session.state.tenant_count();
        c.mend(t);
      } else if (!message.empty() && pageAfterMessage.empty()) {
        pageAfterMessage = t.screenText();
      }
    };
    // End fails; a key; End again saves; no assumptions report; Return to Main Menu.
    t.type(newTenant + "{END}X{END}{DOWN}{ENTER}" + toMenuRow(18) + "{ENTER}");
    try {
      EXPECT_EQ(t.runProgram("LRKYVT18"), "LRCONVA5");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << t.dump();
    }
    EXPECT_EQ(message, (std::vector<std::string>{
                           c.message, "The tenant is NOT saved; every entry on its pages is kept. Mend the drive",
                           "and press End to save again, or Esc to leave without saving.",
                           "Press any key to continue..."}));
    EXPECT_EQ(tenantsWhileShown, 0);
    EXPECT_NE(pageAfterMessage.find("Tenant Background Data"), std::string::npos) << pageAfterMessage;
    EXPECT_NE(pageAfterMessage.find("SHOP"), std::string::npos) << pageAfterMessage;
    EXPECT_EQ(pageAfterMessage.find("ERROR"), std::string::npos) << pageAfterMessage;
    ASSERT_EQ(t.session.state.tenant_count(), 1);
    EXPECT_EQ(t.session.state.tenant_order[1], 1);
    EXPECT_EQ(TenantFile::ofProject(t.session).read(1).name(), "SHOP              ");
    EXPECT_EQ(TenantFile::ofProject(t.session).recordCount(), 1);
  }
}

// The tenant record was added, then the background file met a full disk: the
// save is undone, the added record left for the re-sort, and the save once
// the disk has room adds the tenant once.
TEST_F(TenantProgramTest, SaveFailedAfterItsRecordWasAddedAddsTheTenantOnceWhenSavedAgain) {
  m.drives.failWritesTo = kBackgroundFile;
  m.drives.failureNumber = dos::kDiskFull;
  std::string message;
  m.keyboard.atWait = [&] {
    if (message.empty() && m.row(21).starts_with("ERROR")) {
      message = m.row(21);
      EXPECT_EQ(state.tenant_count(), 0);
      EXPECT_EQ(state.tenant_order[1], 0);
      m.drives.failWritesTo.clear();
    }
  };
  const std::string keys =
      "{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}SHOP{ENTER}{ENTER}500{ENTER}{ENTER}1{ENTER}92{ENTER}12{ENTER}96{ENTER}"
      "{DOWN}{DOWN}{DOWN}{ENTER}{END}X{END}{DOWN}{ENTER}" +
      toMenuRow(18) + "{ENTER}";
  // The added record is left for the re-sort: the way out passes it.
  EXPECT_EQ(run(keys), "LRCONVA7");
  EXPECT_EQ(message, "ERROR #61 (disk full) AT replace C:ABCD.LRS");
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(state.tenant_order[1], 2);
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
  for (const SortList list : kSortLists) {
    EXPECT_EQ(sortList(list)[0], 2);
    EXPECT_EQ(sortList(list)[1], 0);
  }
}

// The option page's own saves: expire on a write-protected drive keeps the
// page and the record; once the drive is mended, expire saves.
TEST_F(TenantProgramTest, ExpiringOnAFaultyDriveKeepsTheOptionPage) {
  std::vector<TenantRecord> tenants = numberedTenants(1);
  tenants[0].setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  addTenantsWithTwoOptions(tenants);
  const Bytes before = m.drives.readFile(kTenantFile);
  m.drives.failWrites('C', dos::kWriteProtected);
  std::string message;
  std::string pageAfterMessage;
  m.keyboard.atWait = [&] {
    if (message.empty() && m.row(21).starts_with("ERROR")) {
      message = m.row(21);
      EXPECT_EQ(m.drives.readFile(kTenantFile), before);
      m.drives.failWrites('C', 0);
    } else if (!message.empty() && pageAfterMessage.empty()) {
      pageAfterMessage = m.screenText();
    }
  };
  const std::string keys = toMenuRow(9) + "{ENTER}{ENTER}1{ENTER}{CTRLEND}{DOWN}{ENTER}X{ENTER}{DOWN}{ENTER}" +
                           toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");
  EXPECT_EQ(message, "ERROR #70 (disk write protected) AT write to drive");
  EXPECT_NE(pageAfterMessage.find("Tenant Option/Renewal Data"), std::string::npos) << pageAfterMessage;
  EXPECT_EQ(slice(recordBytes(1), 12, 2), ints({0}));
  EXPECT_EQ(slice(recordBytes(1), 672, 4), Bytes(4, 0));
  EXPECT_EQ(state.free_record_count(), 2);
}

// Leaving the program on a write-protected drive: the message, the menu
// again, and the way out once the drive is mended.
TEST_F(TenantProgramTest, LeavingOnAFaultyDriveStaysOnTheMenuUntilTheDriveIsMended) {
  addTenants(numberedTenants(1));
  m.drives.failWrites('C', dos::kWriteProtected);
  std::string message;
  m.keyboard.atWait = [&] {
    if (message.empty() && m.row(20).starts_with("ERROR")) {
      message = m.row(20) + "\n" + m.row(21);
      m.drives.failWrites('C', 0);
    }
  };
  EXPECT_EQ(run(toMenuRow(18) + "{ENTER}X" + toMenuRow(18) + "{ENTER}"), "LRCONVA5");
  EXPECT_EQ(message,
            "ERROR #70 (disk write protected) AT write to drive\n"
            "Mend the drive and try again. Press any key to return to the Main Tenant Menu...");
  EXPECT_TRUE(m.drives.exists(kBackgroundFile));
}

// A tenant count past the size of tenant_order (a damaged background file)
// offers only the tenants the order can hold.
TEST_F(TenantProgramTest, TenantNumbersStayWithinTheOrder) {
  addTenants(numberedTenants(2));
  state.tenant_count() = 450;
  m.type(toMenuRow(8) + "{ENTER}{ENTER}450{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.row(11, 1, 46), "     Enter first tenant to be deleted: (1-400)");
  EXPECT_EQ(m.row(12), "");  // 450 was asked again: no last tenant yet
}

TEST_F(TenantProgramTest, DeletionConfirmationScreen) {
  addTenants(numberedTenants(10));
  m.type(toMenuRow(8) + "{ENTER}{ENTER}3{ENTER}5{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.row(5, 20), "Tenant Deletion Menu");
  EXPECT_EQ(m.row(11, 1, 45), "     Enter first tenant to be deleted: (1-10)");
  EXPECT_EQ(m.row(12, 52), "(C/R if only one)");
  EXPECT_EQ(m.row(14), "     Deleting tenant #3:TENANT 03");
  EXPECT_EQ(m.row(15), "      through tenant #5:TENANT 05");
  EXPECT_EQ(m.row(17, 30), "OK ? [ ] Yes");
  EXPECT_EQ(m.row(18, 35), "[ ] No");
}

TEST_F(TenantProgramTest, DeletingOneTenantAndDeclining) {
  addTenants(numberedTenants(4));
  // Tenant 2 only (empty last number), declined: the Deletion menu again, then back.
  std::string keys = toMenuRow(8) + "{ENTER}{ENTER}2{ENTER}{ENTER}{DOWN}{ENTER}{UP}{ENTER}";
  // Now tenant 2 for real.
  keys += toMenuRow(8) + "{ENTER}{ENTER}2{ENTER}{ENTER}{ENTER}" + toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA7");
  EXPECT_EQ(state.tenant_count(), 3);
  EXPECT_EQ(state.tenant_order[2], 3);
  EXPECT_EQ(state.free_record_head(), 2);
  EXPECT_EQ(state.free_record_count(), 1);
}

TEST_F(TenantProgramTest, LastBelowFirstBeepsAndAsksAgain) {
  addTenants(numberedTenants(10));
  m.type(toMenuRow(8) + "{ENTER}{ENTER}5{ENTER}3{ENTER}");
  EXPECT_THROW(m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(m.screen.bellCount(), 1);
  EXPECT_EQ(m.row(14), "");  // no confirmation yet
}

TEST_F(TenantProgramTest, DeletesAReferenceTenant) {
  TenantFile tenantFile = file();
  for (int k = 1; k <= 3; ++k) {
    TenantRecord reference = baseTenant("REFERENCE " + std::to_string(k), 91, 1, 95, 12);
    reference.setStatus(Status::REFERENCE_RECORD);
    reference.setReferenceNumber(k);
    tenantFile.write(k, reference);
    state.reference_tenant_record(k) = static_cast<std::int16_t>(k);
  }
  state.reference_tenant_count() = 3;
  // Delete menu, reference line, reference tenant 2.
  EXPECT_EQ(run(toMenuRow(8) + "{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}" + toMenuRow(18) + "{ENTER}"), "LRCONVA5");
  EXPECT_EQ(state.reference_tenant_count(), 2);
  EXPECT_EQ(state.reference_tenant_record(1), 1);
  EXPECT_EQ(state.reference_tenant_record(2), 3);
  EXPECT_EQ(state.reference_tenant_record(3), 0);
  EXPECT_EQ(state.free_record_head(), 2);
  EXPECT_EQ(slice(recordBytes(2), 0, 2), ints({0}));
  EXPECT_EQ(slice(recordBytes(3), 14, 2), ints({2}));  // now reference tenant 2
}

// ------------------------------------------------------------------- update

TEST_F(TenantProgramTest, UpdatesATenantAndAsksForTheReport) {
  addTenants(numberedTenants(3));
  const std::string keys = toMenuRow(9) + "{ENTER}{ENTER}2{ENTER}" +
                           // Background page: the square footage only, then End; No report.
                           "{DOWN}{DOWN}{DOWN}{DOWN}1500{ENTER}{END}{DOWN}{ENTER}" + toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");
  EXPECT_EQ(slice(recordBytes(2), 474, 4), Bytes({0x00, 0x80, 0x3B, 0x8B}));  // 1500
  EXPECT_EQ(slice(recordBytes(2), 72, 2), ints({1}));                         // I[12]
  EXPECT_EQ(state.chain_argument(), 0);                                       // cleared when the menu was drawn
}

TEST_F(TenantProgramTest, SpeculativeRenewalsFreeTheOptionChainAndClearTheLink) {
  addTenantsWithTwoOptions(numberedTenants(1));

  const std::string keys = toMenuRow(9) + "{ENTER}{ENTER}1{ENTER}" +
                           // Ctrl-End to the option page, speculative renewals; a 5 years 6
                           // months first term; End; no report.
                           "{CTRLEND}{UP}{ENTER}5.06{ENTER}{END}{DOWN}{ENTER}" + toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");
  const Bytes base = recordBytes(1);
  EXPECT_EQ(slice(base, 12, 2), ints({0}));                         // H[6]: no link left
  EXPECT_EQ(slice(base, 62, 2), ints({1}));                         // I[7]: one renewal term
  EXPECT_EQ(slice(base, 672, 4), Bytes({0x85, 0xEB, 0x21, 0x83}));  // R(0, 0) = 5.06
  EXPECT_EQ(slice(recordBytes(2), 0, 4), ints({0, 0}));
  EXPECT_EQ(slice(recordBytes(3), 0, 4), ints({0, 2}));
  EXPECT_EQ(state.free_record_head(), 3);
  EXPECT_EQ(state.free_record_count(), 2);
}

TEST_F(TenantProgramTest, ExpiringATenantWithTwoOptionsFreesBoth) {
  std::vector<TenantRecord> tenants = numberedTenants(1);
  tenants[0].setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  addTenantsWithTwoOptions(tenants);

  const std::string keys =
      toMenuRow(9) + "{ENTER}{ENTER}1{ENTER}" + "{CTRLEND}{DOWN}{ENTER}{DOWN}{ENTER}" + toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");
  EXPECT_EQ(slice(recordBytes(1), 12, 2), ints({0}));
  EXPECT_EQ(slice(recordBytes(1), 672, 4), Bytes(4, 0));
  EXPECT_EQ(slice(recordBytes(2), 0, 2), ints({0}));
  EXPECT_EQ(slice(recordBytes(3), 0, 2), ints({0}));
  EXPECT_EQ(state.free_record_count(), 2);
}

// ------------------------------------------------ back from the assumptions report

TEST_F(TenantProgramTest, BackFromTheAssumptionsReportOpensTheMenuAskedFrom) {
  struct Case {
    int returnCode;
    std::string title;
  };
  for (const Case& c :
       {Case{mode::RESUME_CREATE, "Tenant Creation Menu"}, Case{mode::RESUME_UPDATE, "Tenant Update Menu"}}) {
    test::TestMachine fresh;
    fresh.session.state.project_designator = "ABCD";
    fresh.session.state.chain_argument() = 4;
    fresh.session.state.return_code() = static_cast<std::int16_t>(c.returnCode);
    fresh.type("{UP}");  // onto the return line, then the script runs out
    EXPECT_THROW(fresh.runProgram("LRKYVT18"), KeyScriptExhausted);
    EXPECT_EQ(fresh.row(5, 20), c.title);
    EXPECT_EQ(fresh.session.state.chain_argument(), 4);
  }
}

TEST_F(TenantProgramTest, LeavingTheReopenedMenuClearsTheTenantNumber) {
  state.chain_argument() = 4;
  state.return_code() = mode::RESUME_UPDATE;
  EXPECT_EQ(run("{UP}{ENTER}" + toMenuRow(18) + "{ENTER}"), "LRCONVA5");
  EXPECT_EQ(state.chain_argument(), 0);
}

// ------------------------------------------------------------------- exits

TEST_F(TenantProgramTest, EveryExitStartsItsProgramWithItsModeWords) {
  struct Case {
    int row;
    int returnCode;
    int pending;
    std::string program;
    int expectedReturnCode;
  };
  const std::vector<Case> cases{
      {18, 0, 0, "LRCONVA5", 0},  // Return to Main Menu
      {18, 1, 0, "LRCONVA5", 1}, {18, 2, 0, "LRCONVA7", 2}, {18, 0, 1, "LRCONVA7", 2},
      {17, 2, 0, "LRCONVA7", 3},                                                       // Exit to Background Data
      {17, 0, 1, "LRCONVA7", 3}, {17, 0, 0, "LRKYVN16", 0}, {10, 2, 1, "LRKYV09", 2},  // Reset Tenant Prologue
      {11, 0, 0, "LRKYV11R", 0},                                                       // Reorder the Tenant File
      {12, 0, 0, "LRKYVT11", 0},                                                       // Maintain Global Recoveries
      {13, 0, 0, "LRKYV10", 0},                                                        // Maintain Classification Codes
      {14, 0, 0, "LRSVOPT1", 0},                                                       // Maintain Sales Volume Profiles
      {15, 2, 1, "LRCONVA7", 0},  // Analyze and re-sort Tenant file
      {16, 0, 0, "LRSANDD0", 0},  // Update w/Global Search & Replace
  };
  for (const Case& c : cases) {
    test::TestMachine fresh;
    SharedState& s = fresh.session.state;
    s.project_designator = "ABCD";
    s.tenant_count() = 0;
    s.return_code() = static_cast<std::int16_t>(c.returnCode);
    s.pending_mode() = static_cast<std::int16_t>(c.pending);
    s.free_record_head() = 5;  // half set: saved as an empty list
    fresh.type(toMenuRow(c.row) + "{ENTER}");
    EXPECT_EQ(fresh.runProgram("LRKYVT18"), c.program) << "row " << c.row;
    EXPECT_EQ(s.return_code(), c.expectedReturnCode) << "row " << c.row;
    EXPECT_EQ(s.chain_argument(), 0) << "row " << c.row;
    EXPECT_EQ(s.pending_mode(), c.pending) << "row " << c.row;
    // The project arrays and the sort lists were saved first.
    ASSERT_TRUE(fresh.drives.exists(kBackgroundFile)) << "row " << c.row;
    EXPECT_EQ(s.free_record_head(), 0) << "row " << c.row;
    EXPECT_EQ(fresh.drives.fileLength(kBackgroundFile).value_or(0), 53600u) << "row " << c.row;
  }
}

TEST_F(TenantProgramTest, EscapeOnTheMenusGoesBackToTheMainTenantMenu) {
  addTenants(numberedTenants(2));
  // Creation menu Esc, Deletion menu F10, Update menu Esc, creation method Esc.
  const std::string keys = "{ENTER}{ESC}" + toMenuRow(8) + "{ENTER}{F10}" + toMenuRow(9) + "{ENTER}{ESC}" +
                           "{ENTER}{ENTER}{ESC}" + toMenuRow(18) + "{ENTER}";
  EXPECT_EQ(run(keys), "LRCONVA5");
  EXPECT_EQ(state.tenant_count(), 2);
}

}  // namespace
}  // namespace lr
