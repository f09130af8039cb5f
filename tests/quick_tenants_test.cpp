// The quick input mode's tenants: the tenant menu and page walked with key
// scripts and checked in the tenant file, and the reference leases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quick_test_support.h"
#include "shared/recovery_block.h"
#include "tenants/quick_tenants.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_menus.h"
#include "test_support.h"

namespace lr {
namespace {

namespace li = lease_int;
namespace ls = lease_single;
namespace ra = renewal_attribute;
using RK = RecoveryKind;

const std::string kKeysRanOut = "(the keys ran out)";

// From the quick menu to its tenant menu (the cursor starts on Return).
const std::string kTenantMenu = "{DOWN}{ENTER}";
// Rows of the tenant menu from Return.
const std::string kAdd = "{UP}{UP}{UP}{UP}{ENTER}";
const std::string kUpdate = "{UP}{UP}{UP}{ENTER}";
const std::string kReplicate = "{UP}{UP}{ENTER}";
const std::string kDelete = "{UP}{ENTER}";

// A tenant added from the Add row (where the cursor stays after an Add).
std::string addedTenant(std::string_view name) { return "{ENTER}" + std::string(name) + "{ENTER}{END}"; }

class QuickTenantTest : public ::testing::Test {
 protected:
  test::TestMachine m;
  SharedState& state = m.session.state;

  QuickTenantTest() {
    test::installQuickFiles(m.drives);
    state.project_designator = "QK01";
    state.clearProject();
    quick_files::loadTemplate(m.session);  // analysis from January 2000, 10 years
    state.project_mode() = project_mode_value::QUICK_PROJECT;
    state.new_project_flag() = mode::EXISTING_PROJECT;
    state.max_tenants = 400;
  }

  std::string run(std::string_view keys) {
    m.type(keys);
    return test::untilKeysEnd([&] { return m.runProgram("LRQKYV18"); }, kKeysRanOut);
  }

  TenantFile file() { return TenantFile::ofProject(m.session); }
  TenantRecord tenant(int t) {
    TenantFile f = file();
    const auto at = f.tenantRecord(state, t);
    EXPECT_TRUE(at) << "tenant " << t;
    return at ? f.read(*at) : TenantRecord{};
  }
  static std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    out.resize(width, ' ');
    return out;
  }
};

TEST_F(QuickTenantTest, ANewTenantStartsWithTheDefaultsAndIsSaved) {
  EXPECT_EQ(run(kTenantMenu + kAdd + "ACME CORP{ENTER}100{ENTER}2500{ENTER}{END}"), kKeysRanOut);
  EXPECT_EQ(state.tenant_count(), 1);
  const TenantRecord t = tenant(1);
  EXPECT_TRUE(t.hasStatus(TenantRecordStatus::BASE_LEASE_RECORD));
  EXPECT_EQ(t.name(), padded("ACME CORP", 18));
  EXPECT_EQ(t.suite(), padded("100", 8));
  EXPECT_EQ(t.leaseSingle(ls::kSquareFootage), 2500.0f);
  // From the start month of the analysis to the month before it in the
  // analysis's last year.
  EXPECT_EQ(t.leaseInt(li::kBeginMonth), 1);
  EXPECT_EQ(t.leaseInt(li::kBeginYear), 100);
  EXPECT_EQ(t.leaseInt(li::kEndMonth), 12);
  EXPECT_EQ(t.leaseInt(li::kEndYear), 109);
  EXPECT_EQ(t.leaseSingle(ls::kMarketRate), -1.0f);
  EXPECT_EQ(t.leaseSingle(ls::kMinimumRentForm), 2.0f);
  // The tenant set reached record 0 of the background file.
  const Bytes background = m.drives.readFile("C:QK01.LRS");
  EXPECT_EQ(test::intAt(background, 2), 1);  // tenant_count
  EXPECT_EQ(m.row(7), std::string(29, ' ') + "Add [ ] Tenant #2");
}

// A deleted tenant's record goes on the free list; the next tenant added
// takes the record freed last.
TEST_F(QuickTenantTest, AnAddedTenantTakesTheRecordFreedLast) {
  const std::string keys = kTenantMenu + kAdd + "A{ENTER}{END}" + addedTenant("B") + addedTenant("C") +
                           "{DOWN}{DOWN}{DOWN}{ENTER}2{ENTER}{ENTER}{ENTER}" +  // delete B (record 2)
                           kDelete + "1{ENTER}{ENTER}{ENTER}" +                 // delete A (record 1)
                           kAdd + "D{ENTER}{END}";
  EXPECT_EQ(run(keys), kKeysRanOut);
  EXPECT_EQ(state.tenant_count(), 2);
  EXPECT_EQ(state.tenant_order[1], 3);
  EXPECT_EQ(state.tenant_order[2], 1);
  EXPECT_EQ(tenant(2).name(), padded("D", 18));
  EXPECT_EQ(state.free_record_head(), 2);
  EXPECT_EQ(state.free_record_count(), 1);
  EXPECT_EQ(state.return_code(), mode::TO_MAIN_MENU);
}

// The last tenant of a range must be a tenant and not below the first; a
// number outside is asked again.
TEST_F(QuickTenantTest, ARangedDeletionChecksBothEnds) {
  const std::string adds = kTenantMenu + kAdd + "A{ENTER}{END}" + addedTenant("B") + addedTenant("C");
  EXPECT_EQ(run(adds + "{DOWN}{DOWN}{DOWN}{ENTER}2{ENTER}5{ENTER}1{ENTER}3{ENTER}"), kKeysRanOut);
  EXPECT_EQ(m.row(14), "     Deleting tenant #2:B");
  EXPECT_EQ(m.row(15), "      through tenant #3:C");
  EXPECT_EQ(state.tenant_count(), 3);  // nothing is deleted before the answer

  EXPECT_EQ(run(kTenantMenu + kDelete + "2{ENTER}5{ENTER}1{ENTER}3{ENTER}{ENTER}"), kKeysRanOut);
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(tenant(1).name(), padded("A", 18));
}

// Three copies with an offset of 6 months: each copy's lease begins and
// ends 6 months after the copy before it.
TEST_F(QuickTenantTest, ReplicatedCopiesAreNamedAndMovedByTheOffset) {
  EXPECT_EQ(run(kTenantMenu + kAdd + "ACME{ENTER}{END}" + "{DOWN}{DOWN}{ENTER}1{ENTER}3{ENTER}6{ENTER}{ENTER}"),
            kKeysRanOut);
  EXPECT_EQ(state.tenant_count(), 4);
  struct Copy {
    std::string name;
    int beginMonth, beginYear, endMonth, endYear;
  };
  const std::vector<Copy> copies{{"REP 01 OF TEN  1  ", 7, 100, 6, 110},
                                 {"REP 02 OF TEN  1  ", 1, 101, 12, 110},
                                 {"REP 03 OF TEN  1  ", 7, 101, 6, 111}};
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const TenantRecord t = tenant(static_cast<int>(i) + 2);
    EXPECT_EQ(t.name(), copies[i].name);
    EXPECT_EQ(t.leaseInt(li::kBeginMonth), copies[i].beginMonth) << i;
    EXPECT_EQ(t.leaseInt(li::kBeginYear), copies[i].beginYear) << i;
    EXPECT_EQ(t.leaseInt(li::kEndMonth), copies[i].endMonth) << i;
    EXPECT_EQ(t.leaseInt(li::kEndYear), copies[i].endYear) << i;
  }
  EXPECT_EQ(state.return_code(), mode::TO_MAIN_MENU);
  // Back on the quick menu, Return goes through the re-sort.
  EXPECT_EQ(run(test::repeat("{DOWN}", 7) + "{ENTER}"), "LRCONVA7");
}

TEST_F(QuickTenantTest, TheQuickReplicaNameCarriesTheTenantNumberAsSignedText) {
  EXPECT_EQ(quickReplicaName(1, 7), "REP 01 OF TEN  7  ");
  EXPECT_EQ(quickReplicaName(12, 345), "REP 12 OF TEN  345");
}

TEST_F(QuickTenantTest, NoTenantIsAddedOrCopiedBeyondTheMost) {
  state.max_tenants = 1;
  EXPECT_EQ(run(kTenantMenu + kAdd + "A{ENTER}{END}" + "{ENTER}"), kKeysRanOut);
  EXPECT_NE(m.screenText().find("NO MORE TENANTS ALLOWED (  1 MAX)"), std::string::npos) << m.dump();
  EXPECT_EQ(run(kTenantMenu + kReplicate + "1{ENTER}"), kKeysRanOut);
  EXPECT_NE(m.screenText().find("NO MORE TENANTS ALLOWED (  1 MAX)"), std::string::npos) << m.dump();
  EXPECT_EQ(state.tenant_count(), 1);
  EXPECT_EQ(file().recordCount(), 1);
}

TEST_F(QuickTenantTest, UpdateReplicateAndDeleteWaitForATenant) {
  EXPECT_EQ(run(kTenantMenu + kUpdate), kKeysRanOut);
  EXPECT_EQ(m.row(8, 38), "N/A Until Tenants are added");
}

// A tenant naming base lease 1 gets the lease's free months when the lease
// is changed afterwards and the quick menu is left.
TEST_F(QuickTenantTest, ChangedReferenceLeasesArePostedOnTheWayOut) {
  const std::string tenantWithLease1 = kAdd + "A" + test::repeat("{ENTER}", 8) + "1{ENTER}{END}";
  const std::string freeMonthsOfLease1 = "{PGUP}{PGUP}4{ENTER}{ESC}";  // back on the tenant data row
  EXPECT_EQ(run(kTenantMenu + tenantWithLease1 + freeMonthsOfLease1 + test::repeat("{DOWN}", 6) + "{ENTER}"),
            "LRCONVA5");
  const TenantRecord t = tenant(1);
  EXPECT_EQ(t.leaseInt(li::kQuickModeFirst), 1);
  EXPECT_EQ(t.leaseSingle(ls::kFreeRentMonths), 4.0f);
  // Lease 1 names global recoveries 1, 2 and 3.
  EXPECT_EQ(t.leaseInt(li::kBaseRecoveryCount), 3);
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 3).value(2), 3.0f);
}

// ------------------------------------------------------------ tenant page

// Down from the name: begin month, base lease, recovery 1's share and base,
// then the initial rent (fields 4, 10, 17, 18, 21).
const std::string kToInitialRent = test::repeat("{DOWN}", 5);

// Del on the base lease takes its global escalations away and keeps the
// tenant's own expense share.
TEST_F(QuickTenantTest, DeletingTheBaseLeaseRebuildsTheRecoveries) {
  const std::string withLease = "A" + test::repeat("{ENTER}", 8) + "1{ENTER}{ENTER}TAXS{ENTER}";
  EXPECT_EQ(run(kTenantMenu + kAdd + withLease + "{END}"), kKeysRanOut);
  EXPECT_EQ(tenant(1).leaseInt(li::kBaseRecoveryCount), 4);
  EXPECT_EQ(run(kTenantMenu + kUpdate + "1{ENTER}{DOWN}{DOWN}{DEL}{END}"), kKeysRanOut);
  const TenantRecord t = tenant(1);
  EXPECT_EQ(t.leaseInt(li::kQuickModeFirst), 0);
  ASSERT_EQ(t.leaseInt(li::kBaseRecoveryCount), 1);
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 1).methodNumber(), static_cast<int>(RecoveryMethod::EXPENSE_SHARE));
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 1).value(1), 1.0f);
  EXPECT_EQ(t.recoveryName(RK::BASE_LEASE, 1), "REAL ESTATE TAXES ");
}

// A step rent of 22,000 dates the first step at the lease begin and goes to
// its month: July, then 2001.
TEST_F(QuickTenantTest, AStepRentIsDatedFromTheLeaseBegin) {
  EXPECT_EQ(run(kTenantMenu + kAdd + kToInitialRent + "20000{ENTER}{RIGHT}{RIGHT}22000{ENTER}7{ENTER}101{ENTER}{END}"),
            kKeysRanOut);
  const TenantRecord t = tenant(1);
  EXPECT_EQ(t.leaseSingle(1), 20000.0f);
  EXPECT_EQ(t.leaseSingle(ls::kRentStepCount), 1.0f);
  EXPECT_FLOAT_EQ(t.leaseSingle(ls::stepTime(1)), 101.07f);
  EXPECT_EQ(t.leaseSingle(ls::stepRent(1)), 22000.0f);
}

// Sales make the tenant a retail tenant whose sales grow by growth rate 4
// with one overage tier; a natural breakpoint and 6 percent.
TEST_F(QuickTenantTest, SalesMakeARetailTenant) {
  EXPECT_EQ(run(kTenantMenu + kAdd + test::repeat("{DOWN}", 8) + "5000{ENTER}N{ENTER}6{ENTER}{END}"), kKeysRanOut);
  const TenantRecord t = tenant(1);
  EXPECT_EQ(t.leaseInt(li::kTenantType), 1);
  EXPECT_EQ(t.leaseSingle(ls::kInitialSales), 5000.0f);
  EXPECT_EQ(t.leaseSingle(ls::kSalesGrowth), -4.0f);
  EXPECT_EQ(t.leaseSingle(ls::kOverageTierCount), 1.0f);
  EXPECT_EQ(t.leaseSingle(ls::kBreakpointMethod), 1.0f);
  EXPECT_EQ(t.leaseSingle(ls::kInitialBreakpoint), 0.0f);
  EXPECT_EQ(t.leaseSingle(ls::overagePercent(1)), 6.0f);
}

// The first CPI entry creates the adjustment on market rate 7 as the next
// base recovery, named with that rate's mnemonic; its cap follows.
TEST_F(QuickTenantTest, TheFirstCpiEntryCreatesTheAdjustment) {
  EXPECT_EQ(run(kTenantMenu + kAdd + test::repeat("{DOWN}", 9) + "3{ENTER}5{ENTER}{END}"), kKeysRanOut);
  const TenantRecord t = tenant(1);
  ASSERT_EQ(t.leaseInt(li::kBaseRecoveryCount), 1);
  const RecoveryBlock c = t.recovery(RK::BASE_LEASE, 1);
  EXPECT_EQ(c.value(0), 1.0f);
  EXPECT_EQ(c.value(1), 7.0f);
  EXPECT_EQ(c.value(2), 3.0f);
  EXPECT_EQ(c.value(4), 100.0f);
  EXPECT_EQ(c.value(6), 5.0f);
  EXPECT_EQ(c.value(7), 3.0f);
  EXPECT_EQ(t.recoveryName(RK::BASE_LEASE, 1), "CPI ADJ INDEX:CPI ");
}

// An amount as the market rate of the space is the renewal rent.
TEST_F(QuickTenantTest, AnAmountAsTheMarketRateOfTheSpace) {
  EXPECT_EQ(run(kTenantMenu + kAdd + kToInitialRent + "{RIGHT}30{ENTER}{END}"), kKeysRanOut);
  const TenantRecord t = tenant(1);
  EXPECT_EQ(t.leaseSingle(ls::kMarketRate), 30.0f);
  EXPECT_EQ(t.leaseSingle(ls::kMarketRateGrowth), -1.0f);
  EXPECT_EQ(t.renewal(0, ra::kRentMethod), 2.0f);
  EXPECT_EQ(t.renewal(1, ra::kRentMethod), 30.0f);
  EXPECT_EQ(t.renewal(4, ra::kRentMethod), -1.0f);
}

// ------------------------------------------------------- reference leases

quick_mode::ReferenceLease lease(std::initializer_list<float> q) {
  quick_mode::ReferenceLease l;
  std::size_t i = 0;
  for (const float v : q) l.q[i++] = v;
  return l;
}

RecoveryBlock recovery(RecoveryMethod method, float c1) {
  RecoveryBlock b;
  b.setValue(0, static_cast<float>(method));
  b.setValue(1, c1);
  return b;
}

// Global recoveries 2 and 5 of the lease come first, then the tenant's
// expense share and CPI adjustment; its old global escalation is dropped.
TEST(QuickReferenceLeases, ABaseLeasePutsItsGlobalRecoveriesAheadOfTheTenantsOwn) {
  TenantRecord t;
  t.setRecovery(RK::BASE_LEASE, 1, recovery(RecoveryMethod::GLOBAL_ESCALATION, 1));
  t.setRecovery(RK::BASE_LEASE, 2, recovery(RecoveryMethod::EXPENSE_SHARE, 3));
  t.setRecoveryName(RK::BASE_LEASE, 2, "COMMON AREA MAINT.");
  t.setRecovery(RK::BASE_LEASE, 3, recovery(RecoveryMethod::CPI_RENTAL_ADJUSTMENT, 7));
  t.setLeaseInt(li::kBaseRecoveryCount, 3);

  quick_mode::applyBaseReferenceLease(t, lease({0, 0, 0, 2, 2, 5, 0, 1, 3, 1}));
  ASSERT_EQ(t.leaseInt(li::kBaseRecoveryCount), 4);
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 1).methodNumber(), static_cast<int>(RecoveryMethod::GLOBAL_ESCALATION));
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 1).value(2), 2.0f);
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 2).value(2), 5.0f);
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 3).methodNumber(), static_cast<int>(RecoveryMethod::EXPENSE_SHARE));
  EXPECT_EQ(t.recoveryName(RK::BASE_LEASE, 3), "COMMON AREA MAINT.");
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 4).methodNumber(), static_cast<int>(RecoveryMethod::CPI_RENTAL_ADJUSTMENT));
  EXPECT_EQ(t.recovery(RK::BASE_LEASE, 5).methodNumber(), 0);
  // Free months, standard alterations (1, 1, 0) and commission method 3 paid out (1, 3, 1).
  EXPECT_EQ(t.leaseSingle(ls::kFreeRentMonths), 2.0f);
  EXPECT_EQ(t.leaseSingle(ls::kAlterationsMethod), 1.0f);
  EXPECT_EQ(t.leaseSingle(ls::kAlterationsMethod + 1), 1.0f);
  EXPECT_EQ(t.leaseSingle(ls::kAlterationsMethod + 2), 0.0f);
  EXPECT_EQ(t.leaseSingle(ls::kCommissionsMethod), 1.0f);
  EXPECT_EQ(t.leaseSingle(ls::kCommissionsMethod + 1), 3.0f);
  EXPECT_EQ(t.leaseSingle(ls::kCommissionsMethod + 2), 1.0f);
}

TEST(QuickReferenceLeases, ARenewalLeaseFillsEveryTermAndRentsAtTheMarketRateOfTheSpace) {
  TenantRecord t;
  t.setLeaseSingle(ls::kMarketRate, -3.0f);
  quick_mode::applyRenewalReferenceLease(t, lease({5, 3, 10, 2, 4, 0, 0, 1, 2, 1}));
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(t.renewal(i, ra::kTermLength), 5.0f) << i;
    EXPECT_EQ(t.renewal(i, ra::kVacantMonths), 3.0f) << i;
    EXPECT_EQ(t.renewal(i, ra::kSquareFootage), 10.0f) << i;
    EXPECT_EQ(t.renewal(i, ra::kFreeRentMonths), 2.0f) << i;
    EXPECT_EQ(t.renewal(i, ra::kAlterations), 1.0f) << i;
    EXPECT_EQ(t.renewal(i, ra::kCommissions), 1.0f) << i;
  }
  EXPECT_EQ(t.renewal(0, ra::kRentMethod), 1.0f);
  EXPECT_EQ(t.renewal(1, ra::kRentMethod), -3.0f);
  EXPECT_EQ(t.leaseSingle(ls::kRenewalCommissionsMethod + 1), 2.0f);
  EXPECT_EQ(t.leaseSingle(ls::kRenewalCommissionsMethod + 2), 1.0f);
  ASSERT_EQ(t.leaseInt(li::kRenewalRecoveryCount), 1);
  EXPECT_EQ(t.recovery(RK::RENEWAL, 1).value(2), 4.0f);

  // An amount as the market rate of the space is the renewal rent itself.
  TenantRecord amount;
  amount.setLeaseSingle(ls::kMarketRate, 25.0f);
  quick_mode::applyRenewalReferenceLease(amount, lease({5}));
  EXPECT_EQ(amount.renewal(0, ra::kRentMethod), 2.0f);
  EXPECT_EQ(amount.renewal(1, ra::kRentMethod), 25.0f);
  EXPECT_EQ(amount.leaseInt(li::kRenewalRecoveryCount), 0);
}

// Only references 1..3 name a lease: a tenant holding another number is
// left as it is.
TEST_F(QuickTenantTest, PostingAppliesOnlyReferencesOneToThree) {
  TenantFile f = file();
  for (int n = 1; n <= 2; ++n) {
    TenantRecord t;
    t.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    t.setTenantNumber(n);
    t.setLeaseInt(li::kQuickModeFirst, n == 1 ? 2 : 4);
    t.setLeaseInt(li::kQuickModeSecond, n == 1 ? 0 : 7);
    f.write(n, t);
    state.tenant_order[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n);
  }
  state.tenant_count() = 2;
  const auto recordTwo = [&] {
    const Bytes all = m.drives.readFile("C:QK01.LRT");
    return Bytes(all.begin() + 4352, all.end());
  };
  const Bytes before = recordTwo();
  m.session.store.put(store_map::kQuickReferenceLeases.record(2)[3], 5.0f);
  quick_mode::QuickWork work;
  work.reference_leases_changed = true;
  quick_mode::postReferenceLeases(m.session, work);
  EXPECT_FALSE(work.reference_leases_changed);
  EXPECT_EQ(f.read(1).leaseSingle(ls::kFreeRentMonths), 5.0f);
  EXPECT_EQ(f.read(1).leaseInt(li::kBaseRecoveryCount), 3);  // lease 2 names globals 1..3
  EXPECT_EQ(recordTwo(), before);
}

}  // namespace
}  // namespace lr
