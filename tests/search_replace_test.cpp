/*
 * Checks bulk replacement of lease values on tenant records, the choice of tenants it applies to,
 * and the text of its update log. Most tests build a record with fixture(), fill in a
 * ReplacementSpec and pass both to applyBaseSide or applyRenewalSide, which change the record in
 * memory; the test then reads single fields back. The ChainFile tests go one level up and run
 * updateTenant on records stored in a test machine's file, where links from record to record
 * decide which side of the spec reaches which record. The last part needs no file: it asks a
 * Selection for tenant numbers and matches, and compares log strings exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tenants/search_replace_updates.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

using namespace search_replace;
namespace ls = lease_single;
namespace ra = renewal_attribute;

// A retail tenant of 2000 square feet beginning 11/90, rents by lease year
// with 12.00 in year 1, renewals by market with a multiplier of 1.
TenantRecord fixture() {
  // Fields not set here keep the value a new TenantRecord gives them, and several tests lean on
  // that: the overage percentage, the fee payouts and the option link are expected to start at 0.
  // The lease runs from 11/90 to 1/91, so even small month offsets cross a year boundary.
  TenantRecord record;
  record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
  record.setName("SHOE STORE");
  record.setLeaseInt(lease_int::kBeginMonth, 11);
  record.setLeaseInt(lease_int::kBeginYear, 90);
  record.setLeaseInt(lease_int::kEndMonth, 1);
  record.setLeaseInt(lease_int::kEndYear, 91);
  record.setLeaseInt(lease_int::kTenantType, 1);
  record.setLeaseInt(lease_int::kSecondaryClass, 3);
  record.setLeaseInt(lease_int::kVacancyAllowance, 1);
  record.setLeaseSingle(ls::kMinimumRentForm, 1);
  record.setLeaseSingle(ls::rentOfLeaseYear(1), 12.0f);
  record.setLeaseSingle(ls::kSquareFootage, 2000);
  record.setLeaseSingle(ls::kFreeRentMonths, 2);
  record.setLeaseSingle(ls::kInitialSales, 100000);
  record.setRenewal(0, ra::kRentMethod, 1);
  record.setRenewal(0, ra::kMultiplier, 1);
  return record;
}

// The first number is the start year, the same as the fixture's begin year, so growth lookups
// start at offset 0. The series function encodes its arguments in its result, item * 100 + year,
// so an expected value shows which item and year were asked for: item 77 in year 2 gives 7702. The
// null last member means no rental grid; the grid test sets it on its own copy.
const ProjectContext kProject{90, 1, 1, [](int item, int year) { return static_cast<float>(item * 100 + year); }, nullptr};

struct RentCase {
  RentChangeKind kind;
  // Its meaning follows the kind: a percentage, a new rent, the number of a market rate, or a
  // signed amount to add.
  float number;
  float rentBefore;
  float rentAfter;
};

// A negative rent is a reference to a market rate, not an amount, so MARKET_RATE 4 is stored as -4
// and the percentage and increment changes leave -3 alone. An increment that would take the rent
// below zero is dropped whole: 12 - 13 leaves 12, not 0.
TEST(SearchReplaceItems, InitialMinimumRent) {
  const std::vector<RentCase> cases{
      {RentChangeKind::PERCENT, 10, 12.0f, 13.2f},   {RentChangeKind::PERCENT, 10, -3.0f, -3.0f},  // a reference stays
      {RentChangeKind::VALUE, 14.5f, 12.0f, 14.5f},  {RentChangeKind::MARKET_RATE, 4, 12.0f, -4.0f},
      {RentChangeKind::INCREMENT, -2, 12.0f, 10.0f}, {RentChangeKind::INCREMENT, -13, 12.0f, 12.0f},  // never negative
      {RentChangeKind::INCREMENT, 1, -3.0f, -3.0f},
  };
  for (const RentCase& c : cases) {
    TenantRecord record = fixture();
    record.setLeaseSingle(ls::rentOfLeaseYear(1), c.rentBefore);
    ReplacementSpec spec;
    spec.rentKind = c.kind;
    spec.rentNumber = c.number;
    applyBaseSide(record, spec, kProject);
    EXPECT_FLOAT_EQ(record.leaseSingle(ls::rentOfLeaseYear(1)), c.rentAfter) << static_cast<int>(c.kind) << c.number;
  }
  // The step form changes its initial rent.
  TenantRecord steps = fixture();
  // Form 2 keeps its initial rent in another field than the lease-year rents, so the same VALUE
  // change has to look at the form before it picks the field to write.
  steps.setLeaseSingle(ls::kMinimumRentForm, 2);
  steps.setLeaseSingle(ls::kRentYearCountOrInitialRent, 20);
  ReplacementSpec spec;
  spec.rentKind = RentChangeKind::VALUE;
  spec.rentNumber = 25;
  applyBaseSide(steps, spec, kProject);
  EXPECT_FLOAT_EQ(steps.leaseSingle(ls::kRentYearCountOrInitialRent), 25.0f);
}

TEST(SearchReplaceItems, FreeRentMonthsChangeAmountsOnly) {
  struct Case {
    FreeRentChangeKind kind;
    float months;
    float before;
    float after;
  };
  // Unlike the rent, a result below zero is cut to 0 here: 2 - 5 gives 0 months, not the old 2. A
  // negative value in the record, -2, is again not an amount, and 3 is not added to it.
  for (const Case& c : std::vector<Case>{{FreeRentChangeKind::MONTHS, 4, 2, 4},
                                         {FreeRentChangeKind::PLUS_MINUS, 3, 2, 5},
                                         {FreeRentChangeKind::PLUS_MINUS, -5, 2, 0},
                                         {FreeRentChangeKind::PLUS_MINUS, 3, -2, -2}}) {
    TenantRecord record = fixture();
    record.setLeaseSingle(ls::kFreeRentMonths, c.before);
    ReplacementSpec spec;
    spec.freeRentKind = c.kind;
    spec.freeRentMonths = c.months;
    applyBaseSide(record, spec, kProject);
    EXPECT_FLOAT_EQ(record.leaseSingle(ls::kFreeRentMonths), c.after) << c.before << " " << c.months;
  }
}

TEST(SearchReplaceItems, OffsetLeaseDates) {
  struct Case {
    // 1 moves the begin date, 2 the end date and 3 both, each by the same signed number of months.
    int which;
    int months;
    int beginMonth, beginYear, endMonth, endYear;
  };
  // Begins 11/90, ends 1/91.
  for (const Case& c : std::vector<Case>{{1, 3, 2, 91, 1, 91},
                                         {2, -13, 11, 90, 12, 89},
                                         {3, 14, 1, 92, 3, 92},
                                         {3, 0, 11, 90, 1, 91}}) {
    TenantRecord record = fixture();
    ReplacementSpec spec;
    spec.dates = {c.which, c.months};
    applyBaseSide(record, spec, kProject);
    EXPECT_EQ(record.leaseInt(lease_int::kBeginMonth), c.beginMonth) << c.which << " " << c.months;
    EXPECT_EQ(record.leaseInt(lease_int::kBeginYear), c.beginYear) << c.which << " " << c.months;
    EXPECT_EQ(record.leaseInt(lease_int::kEndMonth), c.endMonth) << c.which << " " << c.months;
    EXPECT_EQ(record.leaseInt(lease_int::kEndYear), c.endYear) << c.which << " " << c.months;
  }
}

TEST(SearchReplaceItems, VacancyFreeRecoveriesAndFees) {
  TenantRecord record = fixture();
  ReplacementSpec spec;
  // Choices are counted from 1 while the record counts from 0, so choice 1 is stored as 0, and
  // choice 3 of the free recoveries below is stored as 2. The fee methods are not shifted:
  // commissions method 1 is stored as 1.
  spec.vacancy = 1;  // WILL NOT apply
  spec.baseFreeRecoveries = {3, {2, 5, 0}};
  // The three parts are method, figure and payout. kUnchanged is separate from 0 because 0 can be
  // a real entry; a part marked with it keeps what the record holds, here the initial 0.
  spec.baseFees.commissions = {1, 4.5f, kUnchanged};
  spec.baseFees.alterations = {kUnchanged, 0, 3};
  applyBaseSide(record, spec, kProject);
  EXPECT_EQ(record.leaseInt(lease_int::kVacancyAllowance), 0);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kFreeRentRecoveries), 2);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kFreeRentCostCenters), 2);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kFreeRentCostCenters + 1), 5);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kFreeRentCostCenters + 2), 0);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kCommissionsMethod), 1);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kCommissionsFigure), 4.5f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kCommissionsPayout), 0);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kAlterationsMethod), 0);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kAlterationsPayout), 3);
}

TEST(SearchReplaceItems, SalesChangesFillTheGapsFromTheFinalGrowth) {
  TenantRecord record = fixture();
  ReplacementSpec spec;
  // Row 0 changes the initial volume as a fraction, so 100,000 becomes 110,000. Row n from 1 on is
  // stored in salesOfYear(n), the change of year n + 1, also as a fraction. Row 6 is the final
  // growth and is in percent, which is why 4.0 fills the gaps as 0.04. The year count becomes 3,
  // the last row given, and years 1 and 2 below it have to be filled.
  spec.sales.given = true;
  spec.sales.rows[0] = 0.10f;  // +10 % on the initial volume
  spec.sales.rows[3] = 0.05f;  // the change of year 4
  spec.sales.rows[6] = 4.0f;   // final growth 4 %
  applyBaseSide(record, spec, kProject);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kInitialSales), 110000.0f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kSalesGrowth), 4.0f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kSalesYearCount), 3.0f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::salesOfYear(1)), 0.04f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::salesOfYear(2)), 0.04f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::salesOfYear(3)), 0.05f);
  // Office tenants have no sales.
  TenantRecord office = fixture();
  office.setLeaseInt(lease_int::kTenantType, 0);
  // The whole record is compared, so the test also fails if a count or growth field is touched for
  // an office tenant.
  const TenantRecord before = office;
  applyBaseSide(office, spec, kProject);
  EXPECT_EQ(office, before);
}

TEST(SearchReplaceItems, SalesGapsFromAGrowthRateSeries) {
  TenantRecord record = fixture();  // begins in 90, the start year
  // A negative growth is a reference to a growth rate series, so the gap cannot take a fixed
  // percentage and needs a lookup by year.
  record.setLeaseSingle(ls::kSalesGrowth, -2);  // growth rate 2: item 77
  ReplacementSpec spec;
  spec.sales.given = true;
  // Only row 2 is given, which leaves salesOfYear(1) as the single gap.
  spec.sales.rows[2] = 0.07f;
  applyBaseSide(record, spec, kProject);
  // Gap i = 1: series(77, 0 + 1 + 1) = 7702, over 100.
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::salesOfYear(1)), 77.02f);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::salesOfYear(2)), 0.07f);
}

TEST(SearchReplaceItems, InitialSalesEstablishedFromTheRent) {
  // Rent 12.00 a year in dollars, 8 % of sales: 150.
  TenantRecord record = fixture();
  ReplacementSpec spec;
  spec.sales.given = true;
  // Establishment replaces the initial volume instead of scaling it: 12 x 100 / 8 = 150, whatever
  // the 100,000 before.
  spec.sales.establishment = 1;
  spec.sales.establishmentNumber = 8;
  applyBaseSide(record, spec, kProject);
  EXPECT_FLOAT_EQ(record.leaseSingle(ls::kInitialSales), 150.0f);
  // Sales are 50 % of the breakpoint, and the breakpoint is the rent over
  // the overage percentage of 6: 12 x 100 / 6 = 200, half of it 100.
  TenantRecord breakpoint = fixture();
  breakpoint.setLeaseSingle(ls::overagePercent(1), 6);
  // The same spec goes on to the last case, where the overage percentage is 0. There is no
  // breakpoint to divide out then, so the old volume has to survive.
  spec.sales.establishment = 2;
  spec.sales.establishmentNumber = 50;
  applyBaseSide(breakpoint, spec, kProject);
  EXPECT_FLOAT_EQ(breakpoint.leaseSingle(ls::kInitialSales), 100.0f);
  // A 0 overage percentage leaves the volume.
  TenantRecord none = fixture();
  applyBaseSide(none, spec, kProject);
  EXPECT_FLOAT_EQ(none.leaseSingle(ls::kInitialSales), 100000.0f);
}

TEST(SearchReplaceItems, GlobalRecoveriesAddedOnceAndDeletedWithTheLaterOnesMovingDown) {
  TenantRecord record = fixture();
  for (int k = 1; k <= 4; ++k) {
    // A global recovery is an entry with 5 in value 0 and its number in value 2. Entry 2 is global
    // recovery 3; entry 3 also has 3 in value 2 but 2 in value 0. The count of 3 after the delete
    // shows that both values are needed for a match.
    RecoveryBlock block;
    block.setValue(0, k == 2 ? 5.0f : 2.0f);
    block.setValue(2, k == 2 ? 3.0f : static_cast<float>(k));
    record.setRecovery(RecoveryKind::BASE_LEASE, k, block);
    record.setRecoveryName(RecoveryKind::BASE_LEASE, k, "REC " + std::to_string(k));
  }
  record.setLeaseInt(lease_int::kBaseRecoveryCount, 4);
  const RecoveryBlock third = record.recovery(RecoveryKind::BASE_LEASE, 3);
  const RecoveryBlock fourth = record.recovery(RecoveryKind::BASE_LEASE, 4);
  addGlobalRecovery(record, RecoveryKind::BASE_LEASE, 3);  // already held
  EXPECT_EQ(record.leaseInt(lease_int::kBaseRecoveryCount), 4);
  deleteGlobalRecovery(record, RecoveryKind::BASE_LEASE, 3);
  EXPECT_EQ(record.leaseInt(lease_int::kBaseRecoveryCount), 3);
  // Entries 3 and 4 move down to 2 and 3, names included, so the list stays without holes and the
  // count still marks its end. The slot left at 4 is reset to an empty block. Names read back
  // padded to 18 characters, hence the 13 spaces after "REC 4".
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 2), third);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 3), fourth);
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 3), "REC 4" + std::string(13, ' '));
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 4), RecoveryBlock{});
  // A new recovery goes right behind the last one, at count + 1.
  addGlobalRecovery(record, RecoveryKind::BASE_LEASE, 9);
  EXPECT_EQ(record.leaseInt(lease_int::kBaseRecoveryCount), 4);
  const RecoveryBlock added = record.recovery(RecoveryKind::BASE_LEASE, 4);
  EXPECT_EQ(added.value(0), 5.0f);
  EXPECT_EQ(added.value(1), 1.0f);
  EXPECT_EQ(added.value(2), 9.0f);
  EXPECT_EQ(added.value(3), 0.0f);
  // A full list takes nothing.
  record.setLeaseInt(lease_int::kBaseRecoveryCount, 7);
  const TenantRecord full = record;
  addGlobalRecovery(record, RecoveryKind::BASE_LEASE, 11);
  EXPECT_EQ(record, full);
}

TEST(SearchReplaceItems, RenewalMultiplierFromTheRentalGrid) {
  rental_grid::RentalGrid grid;
  // Each range holds an upper limit in square feet and its multiplier. 1500 falls under 2000 and
  // takes 1.10, 3000 falls under 5000 and takes 1.05, and 9000 is above both limits and takes 1.0
  // from the range whose limit is -1.
  grid.range(3, 1) = {2000, 1.10f};
  grid.range(3, 2) = {5000, 1.05f};
  grid.range(3, 11) = {-1, 1.0f};
  // The category equals the fixture's secondary class 3. Class 4 is not marked as read, so the
  // last case finds no entry and keeps its 1.3.
  grid.markRead(3);
  ProjectContext project = kProject;
  project.grid = &grid;
  ReplacementSpec spec;
  // A marker rather than a factor: the multiplier is looked up for each tenant from its secondary
  // class and area.
  spec.renewalRate.multiplier = kGridMultiplier;
  for (const auto& [area, multiplier] : std::vector<std::pair<float, float>>{{3000, 1.05f}, {1500, 1.10f}, {9000, 1.0f}}) {
    TenantRecord record = fixture();
    record.setLeaseSingle(ls::kSquareFootage, area);
    applyRenewalSide(record, spec, {}, project);
    EXPECT_FLOAT_EQ(record.renewal(0, ra::kMultiplier), multiplier) << area;
  }
  // No grid entry for the category: the multiplier stays.
  TenantRecord other = fixture();
  other.setLeaseInt(lease_int::kSecondaryClass, 4);
  other.setRenewal(0, ra::kMultiplier, 1.3f);
  applyRenewalSide(other, spec, {}, project);
  EXPECT_FLOAT_EQ(other.renewal(0, ra::kMultiplier), 1.3f);
}

TEST(SearchReplaceItems, RenewalTermsRentTestAndReferenceLease) {
  TenantRecord record = fixture();
  record.setRenewal(0, ra::kRentMethod, 3);
  ReplacementSpec spec;
  // The first index picks the attribute, the second the renewal, both from 0; the record takes
  // them the other way round, renewal first.
  spec.renewalTerms.values[0][0] = 5.0f;   // term of renewal 1
  spec.renewalTerms.values[1][2] = 6.0f;   // months vacant before renewal 3
  // For the rent method the first index of renewal() is not a renewal but a slot of the method's
  // settings: slot 0 holds the method, slot 3 gets the 95 and slot 2 the 0.
  spec.renewalRentTest = {95, -1, 0};
  applyRenewalSide(record, spec, {}, kProject);
  EXPECT_FLOAT_EQ(record.renewal(0, ra::kTermLength), 5.0f);
  EXPECT_FLOAT_EQ(record.renewal(2, ra::kVacantMonths), 6.0f);
  EXPECT_FLOAT_EQ(record.renewal(3, ra::kRentMethod), 95.0f);
  EXPECT_FLOAT_EQ(record.renewal(2, ra::kRentMethod), 0.0f);

  TenantRecord reference = fixture();
  reference.setRenewal(4, ra::kSales, 7);
  reference.setLeaseSingle(ls::kRenewalCommissionsMethod, 2);
  reference.setLeaseInt(lease_int::kRenewalRecoveryCount, 1);
  RecoveryBlock block;
  block.setValue(0, 6);
  reference.setRecovery(RecoveryKind::RENEWAL, 1, block);
  reference.setRecoveryName(RecoveryKind::RENEWAL, 1, "PERCENT OF RENT");
  ReplacementSpec copy;
  copy.referenceRenewalTenant = 1;
  ReferenceValues values;
  // The number in the spec only asks for the copy. The reference record itself must be handed over
  // here, so that the function can work without a file.
  values.renewalLease = reference;
  TenantRecord target = fixture();
  applyRenewalSide(target, copy, values, kProject);
  EXPECT_FLOAT_EQ(target.renewal(4, ra::kSales), 7.0f);
  EXPECT_FLOAT_EQ(target.leaseSingle(ls::kRenewalCommissionsMethod), 2.0f);
  EXPECT_EQ(target.leaseInt(lease_int::kRenewalRecoveryCount), 1);
  EXPECT_EQ(target.recovery(RecoveryKind::RENEWAL, 1), block);
  EXPECT_EQ(target.name(), fixture().name());
}

// ------------------------------------------------------------ whole tenant

struct ChainFile : ::testing::Test {
  // Must stay ahead of the file, which is constructed from its drives and store; members are
  // initialized in the order they are declared.
  test::TestMachine m;
  TenantFile file{m.drives, m.session.store, "C:ABCD.LRT"};

  // Record 1 the base, then options at 2 and 3 (or a loop back to 1).
  void write(bool looping) {
    // The link of each record names the next one, and 0 ends the chain. Record 1 is the base lease
    // that the updates start from.
    TenantRecord base = fixture();
    base.setNextOption(2);
    file.write(1, base);
    TenantRecord first = fixture();
    first.setStatus(TenantRecordStatus::OPTION_RECORD);
    first.setNextOption(3);
    file.write(2, first);
    TenantRecord second = fixture();
    second.setStatus(TenantRecordStatus::OPTION_RECORD);
    second.setNextOption(looping ? 1 : 0);
    file.write(3, second);
  }
};

TEST_F(ChainFile, TheRenewalSideGoesToTheLastRecordOfTheChain) {
  write(false);
  ReplacementSpec spec;
  // Recovery 4, to be added, with scope 3 for both sides: the base recoveries of each record and
  // the renewal recoveries of the last one.
  spec.globalRecovery = {4, true, 3};
  spec.renewalRate.multiplier = 1.2f;
  std::vector<std::string> written;
  // The callback runs once for each record written, so its calls count the writes. All three
  // records are written because the base recovery changes each of them.
  updateTenant(file, 1, spec, {}, kProject, [&](const TenantRecord& r) { written.push_back(std::to_string(r.optionNumber()) + r.name()); });
  EXPECT_EQ(written.size(), 3u);
  for (int r = 1; r <= 3; ++r) {
    const TenantRecord record = file.read(r);
    EXPECT_EQ(record.leaseInt(lease_int::kBaseRecoveryCount), 1) << r;  // scope 3: every record
    EXPECT_EQ(record.changedSinceComputation(), true) << r;
    EXPECT_FLOAT_EQ(record.renewal(0, ra::kMultiplier), r == 3 ? 1.2f : 1.0f) << r;
    EXPECT_EQ(record.leaseInt(lease_int::kRenewalRecoveryCount), r == 3 ? 1 : 0) << r;
  }
}

TEST_F(ChainFile, ALoopingChainEndsAtTheRecordThatRepeats) {
  // Record 3 links back to record 1, which was already visited. The walk must stop there, or it
  // would never end, and record 3 counts as the last and takes the renewal side. The spec has no
  // base change, so that is the only write.
  write(true);
  ReplacementSpec spec;
  spec.renewalRate.multiplier = 1.2f;
  int writes = 0;
  updateTenant(file, 1, spec, {}, kProject, [&](const TenantRecord&) { ++writes; });
  EXPECT_EQ(writes, 1);
  EXPECT_FLOAT_EQ(file.read(3).renewal(0, ra::kMultiplier), 1.2f);
  EXPECT_FLOAT_EQ(file.read(1).renewal(0, ra::kMultiplier), 1.0f);
}

TEST_F(ChainFile, NothingChangedWritesNothing) {
  write(false);
  ReplacementSpec spec;
  spec.rentKind = RentChangeKind::PERCENT;
  spec.rentNumber = 10;
  TenantRecord base = fixture();
  // Records 2 and 3 still have rents of 12.00, which 10 percent would change. Zero writes
  // therefore also means that the initial rent change goes to the base record and not to the
  // options.
  base.setLeaseSingle(ls::rentOfLeaseYear(1), -2);  // a market reference: no percentage applies
  base.setNextOption(2);
  file.write(1, base);
  const Bytes written = m.drives.readFile("C:ABCD.LRT");
  int writes = 0;
  updateTenant(file, 1, spec, {}, kProject, [&](const TenantRecord&) { ++writes; });
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRT"), written);
}

}  // namespace
}  // namespace lr

#include "tenants/search_replace_selection.h"

namespace lr {
namespace {

using search_replace::SearchCriterion;
using search_replace::Selection;

TEST(SearchReplaceSelection, TenantsInTheOrderTypedOrARange) {
  Selection list;
  // Typed numbers keep their order, and those above the tenant count are dropped. A range includes
  // both ends. With another criterion every tenant is returned, and matches() has to narrow them
  // down.
  list.tenants = {5, 2, 9};
  EXPECT_EQ(list.tenantNumbers(6), (std::vector<int>{5, 2}));  // 9 is no tenant of six
  Selection range;
  range.first = 2;
  range.last = 4;
  EXPECT_EQ(range.tenantNumbers(6), (std::vector<int>{2, 3, 4}));
  Selection byType;
  byType.criterion = SearchCriterion::TENANT_TYPE;
  EXPECT_EQ(byType.tenantNumbers(3), (std::vector<int>{1, 2, 3}));
}

struct MatchCase {
  std::string what;
  Selection selection;
  bool matches;
};

TEST(SearchReplaceSelection, TheCriteriaOnTheBaseRecord) {
  TenantRecord record = fixture();  // begins 11/90, ends 1/91, 2000 SF, retail, secondary 3
  record.setSuite("B-12");
  record.setLeaseInt(lease_int::kPrimaryClass, 2);
  // Dates are compared as year plus month in hundredths, so 1/91 is 91.01 and 12/90 is 90.12. The
  // month needs both digits to sort properly. Both bounds are inclusive, as the 90.11 to 90.11
  // case checks.
  const auto dates = [](bool end, float from, float through) {
    Selection s;
    s.criterion = SearchCriterion::LEASE_DATES;
    s.endDates = end;
    s.from = from;
    s.through = through;
    return s;
  };
  const auto area = [](float from, float to) {
    Selection s;
    s.criterion = SearchCriterion::SQUARE_FOOTAGE;
    s.fromArea = from;
    s.toArea = to;
    return s;
  };
  // The flag decides which class of the record is compared with the positions. The record has
  // primary 2 and secondary 3, so {3} without the flag does not match.
  const auto codes = [](bool secondary, std::vector<int> positions) {
    Selection s;
    s.criterion = SearchCriterion::CLASSIFICATION_CODE;
    s.secondary = secondary;
    s.positions = std::move(positions);
    return s;
  };
  const auto suites = [](std::string from, std::string to) {
    Selection s;
    s.criterion = SearchCriterion::SUITE_NUMBER;
    // Suites are compared as text padded to 8 characters, so B-12 sorts before B-2 and is outside
    // B-2..C. The arguments may not be longer than 8, as the unsigned subtraction would wrap.
    s.fromSuite = from + std::string(8 - from.size(), ' ');
    s.toSuite = to + std::string(8 - to.size(), ' ');
    return s;
  };
  Selection retail;
  retail.criterion = SearchCriterion::TENANT_TYPE;
  retail.tenantType = 1;
  Selection withRenewals;
  // The fixture sets no renewal term length, so this record counts as one without renewals.
  withRenewals.criterion = SearchCriterion::RENEWAL_STATUS;
  const std::vector<MatchCase> cases{
      {"begin 11/90 in 06/90..12/91", dates(false, 90.06f, 91.12f), true},
      {"begin 11/90 in 11/90..11/90", dates(false, 90.11f, 90.11f), true},
      {"begin 11/90 in 12/90..12/91", dates(false, 90.12f, 91.12f), false},
      {"end 1/91 in 91.01..91.01", dates(true, 91.01f, 91.01f), true},
      {"2000 SF from 2000 up", area(2000, search_replace::kUnlimitedSquareFootage), true},
      {"2000 SF in 0..1999", area(0, 1999), false},
      {"secondary 3", codes(true, {7, 3}), true},
      {"primary 2 among 3", codes(false, {3}), false},
      {"suite B-12 in B..C", suites("B", "C"), true},
      {"suite B-12 in B-2..C", suites("B-2", "C"), false},
      {"retail", retail, true},
      {"with renewals, none", withRenewals, false},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(c.selection.matches(record), c.matches) << c.what;
}

// The heading cuts the seconds off the time. The line sets the number right-aligned in three
// places but prints the name as it comes, so the columns only line up when the caller passes names
// already padded.
TEST(SearchReplaceLog, HeadingAndLine) {
  EXPECT_EQ(search_replace::logHeading("ABCD", "06-15-1995", "14:05:33"),
            "\r\n\r\n Global Search and Replace Update Log for Project:ABCD on 06-15-1995 @ 14:05\r\n\r\n\r\n");
  EXPECT_EQ(search_replace::logLine(7, "SHOE STORE        "), "  Tenant #  7 SHOE STORE         has been updated\r\n");
  EXPECT_EQ(search_replace::logLine(400, "A"), "  Tenant #400 A has been updated\r\n");
}

}  // namespace
}  // namespace lr
