#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/store_map.h"
#include "tenants/rental_grid.h"
#include "tenants/tenant_file.h"
#include "tenant_test_support.h"

namespace lr {
namespace {

namespace ls = lease_single;
namespace ra = renewal_attribute;

// The facility run through its screens on project ABCD with three tenants:
// BAKERY (office, 1500 sq ft, begins 06/90), SHOE STORE (retail, 3000 sq
// ft, begins 12/91) and BANK (office, 800 sq ft, begins 01/92), each in the
// record of its number, with the vacancy loss factor applied, a rent of
// 12.00 in lease year 1 and renewals by market.
struct SearchReplaceProgram : ::testing::Test {
  test::TestMachine m;
  SharedState& state = m.session.state;
  TenantFile file{m.drives, m.session.store, "C:ABCD.LRT"};

  static TenantRecord tenant(const std::string& name, int type, float area, int beginMonth, int beginYear) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setName(name);
    record.setLeaseBegin({beginYear, beginMonth});
    record.setLeaseEnd({beginYear + 5, beginMonth});
    record.setLeaseInt(lease_int::kTenantType, type);
    record.setLeaseInt(lease_int::kVacancyAllowance, 1);
    record.setLeaseSingle(ls::kSquareFootage, area);
    record.setLeaseSingle(ls::kMinimumRentForm, 1.0f);
    record.setLeaseSingle(ls::rentOfLeaseYear(1), 12.0f);
    record.setRenewal(0, ra::kTermLength, 5.0f);
    record.setRenewal(0, ra::kRentMethod, 1.0f);
    record.setRenewal(0, ra::kMultiplier, 1.0f);
    return record;
  }

  SearchReplaceProgram() {
    test::installScreenFiles(m);
    test::setTenantProject(state);
    file.write(1, tenant("BAKERY", 0, 1500, 6, 90));
    file.write(2, tenant("SHOE STORE", 1, 3000, 12, 91));
    file.write(3, tenant("BANK", 0, 800, 1, 92));
    state.tenant_count() = 3;
    for (int t = 1; t <= 3; ++t) state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
  }

  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRSANDD0");
  }
  TenantRecord record(int r) { return file.read(r); }
  std::string log() {
    const Bytes bytes = m.drives.readFile("C:ABCDSND.LRR");
    return std::string(bytes.begin(), bytes.end());
  }
};

// The selection screen's first box is Tenant Number; its own first box
// lists the numbers typed.
const std::string kListThreeThenOne = "{ENTER}{ENTER}3{ENTER}1{ENTER}{ENTER}";
const std::string kOkay = "{ENTER}";
const std::string kLogToFile = "{DOWN}{DOWN}{ENTER}{ENTER}";
const std::string kNoLog = "{ENTER}";
// Item 1, "WILL NOT apply".
const std::string kVacancyNotApplied = "{ENTER}{F9}{DOWN}{ENTER}{F9}";

TEST_F(SearchReplaceProgram, ListedTenantsAreUpdatedInTheOrderTypedAndLogged) {
  EXPECT_EQ(run(kListThreeThenOne + kOkay + kLogToFile + kVacancyNotApplied + kOkay), "LRKYVT18");
  EXPECT_EQ(record(1).leaseInt(lease_int::kVacancyAllowance), 0);
  EXPECT_EQ(record(2).leaseInt(lease_int::kVacancyAllowance), 1);
  EXPECT_EQ(record(3).leaseInt(lease_int::kVacancyAllowance), 0);
  EXPECT_TRUE(record(1).changedSinceComputation());
  EXPECT_FALSE(record(2).changedSinceComputation());
  EXPECT_EQ(log(),
            "\r\n\r\n Global Search and Replace Update Log for Project:ABCD on 06-15-1990 @ 14:30\r\n\r\n\r\n"
            "  Tenant #  3 BANK               has been updated\r\n"
            "  Tenant #  1 BAKERY             has been updated\r\n");
  EXPECT_EQ(state.pending_mode(), mode::NO_PENDING);
  EXPECT_EQ(state.chain_argument(), 0);
}

TEST_F(SearchReplaceProgram, DecliningTheFinalOkayRestartsWithoutAChange) {
  const Bytes before = m.drives.readFile("C:ABCD.LRT");
  EXPECT_EQ(run(kListThreeThenOne + kOkay + kNoLog + kVacancyNotApplied + "{DOWN}{ENTER}"), "LRSANDD0");
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRT"), before);
  EXPECT_FALSE(m.drives.exists("C:ABCDSND.LRR"));
}

TEST_F(SearchReplaceProgram, EscOrF10AtAPromptReturnsToTheTenantMenu) {
  const Bytes before = m.drives.readFile("C:ABCD.LRT");
  for (const std::string keys : {"{ESC}", "{F10}", "{ENTER}{ENTER}3{ESC}", "{ENTER}{DOWN}{DOWN}{ENTER}1{F10}",
                                 "{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{F9}{F1}{ESC}"}) {
    EXPECT_EQ(run(keys), "LRKYVT18") << keys;
    EXPECT_EQ(m.keyboard.remaining(), 0u) << keys;
    EXPECT_FALSE(m.keyboard.trapSet()) << keys;
  }
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRT"), before);
}

TEST_F(SearchReplaceProgram, NoItemToggledLeavesWithoutAChange) {
  const Bytes before = m.drives.readFile("C:ABCD.LRT");
  EXPECT_EQ(run(kListThreeThenOne + kOkay + kNoLog + "{F9}"), "LRKYVT18");
  EXPECT_EQ(m.drives.readFile("C:ABCD.LRT"), before);
}

TEST_F(SearchReplaceProgram, NoTenantsShowTheNoticeAndReturn) {
  state.tenant_count() = 0;
  EXPECT_EQ(run("x"), "LRKYVT18");
  EXPECT_EQ(m.row(10, 20), "  There are no Leasehold Tenants entered");
  EXPECT_EQ(m.row(11, 20), "Press any key to return to the Tenant Menu...");
}

TEST_F(SearchReplaceProgram, ClassificationCodesWithoutCodesAreNotApplicable) {
  EXPECT_EQ(run("{DOWN}{ENTER}{ESC}"), "LRKYVT18");
  EXPECT_EQ(m.row(8, 30), "[ ] NOT APPLICABLE");
  EXPECT_EQ(m.screen.bellCount(), 1);
}

// Lease begin dates 06/90 through 12/91 take BAKERY (90.06) and SHOE STORE
// (91.12), not BANK (92.01); their start dates move by three months, and
// the tenant file is marked for its re-sort.
TEST_F(SearchReplaceProgram, LeaseDatesSelectAndTheOffsetMovesTheBeginDates) {
  const std::string dates = "{DOWN}{DOWN}{ENTER}{ENTER}6{ENTER}90{ENTER}12{ENTER}91{ENTER}";
  const std::string offsetStarts = "{UP}{ENTER}{F9}{ENTER}{F9}3{ENTER}";
  EXPECT_EQ(run(dates + kOkay + kNoLog + offsetStarts + kOkay), "LRKYVT18");
  EXPECT_EQ(record(1).leaseBegin(), (value_codes::YearMonth{90, 9}));
  EXPECT_EQ(record(2).leaseBegin(), (value_codes::YearMonth{92, 3}));
  EXPECT_EQ(record(3).leaseBegin(), (value_codes::YearMonth{92, 1}));
  EXPECT_EQ(record(1).leaseEnd(), (value_codes::YearMonth{95, 6}));
  EXPECT_EQ(state.pending_mode(), mode::RESORT_NEEDED);
}

// Square footages from 1000 up (an empty "through") take BAKERY and SHOE
// STORE; a rent percentage change of +10 gives 13.20.
TEST_F(SearchReplaceProgram, SquareFootageWithoutUpperBoundAndARentPercentage) {
  const std::string area = "{DOWN}{DOWN}{DOWN}{ENTER}1000{ENTER}{ENTER}";
  const std::string rentPercent = "{DOWN}{ENTER}{F9}{F3}10{ENTER}{F9}{F9}";
  EXPECT_EQ(run(area + kOkay + kNoLog + rentPercent + kOkay), "LRKYVT18");
  EXPECT_FLOAT_EQ(record(1).leaseSingle(ls::rentOfLeaseYear(1)), 13.2f);
  EXPECT_FLOAT_EQ(record(2).leaseSingle(ls::rentOfLeaseYear(1)), 13.2f);
  EXPECT_FLOAT_EQ(record(3).leaseSingle(ls::rentOfLeaseYear(1)), 12.0f);
}

// Suites, tenant type and renewal status as criteria, each with item 1.
TEST_F(SearchReplaceProgram, SuiteTypeAndRenewalCriteria) {
  TenantRecord bakery = record(1);
  bakery.setSuite("A100");
  file.write(1, bakery);
  TenantRecord shoes = record(2);
  shoes.setSuite("B200");
  file.write(2, shoes);
  TenantRecord bank = record(3);
  bank.setSuite("C300");
  bank.setRenewal(0, ra::kTermLength, 0.0f);
  file.write(3, bank);
  struct Case {
    std::string criterion;
    std::vector<int> updated;
  };
  const std::vector<Case> cases{
      {test::repeat("{DOWN}", 4) + "{ENTER}A{ENTER}B999{ENTER}", {1, 2}},
      {test::repeat("{DOWN}", 5) + "{ENTER}{DOWN}{ENTER}", {2}},
      {test::repeat("{DOWN}", 6) + "{ENTER}{DOWN}{ENTER}", {3}},
  };
  for (const Case& c : cases) {
    for (int r = 1; r <= 3; ++r) {
      TenantRecord reset = record(r);
      reset.setLeaseInt(lease_int::kVacancyAllowance, 1);
      file.write(r, reset);
    }
    EXPECT_EQ(run(c.criterion + kOkay + kNoLog + kVacancyNotApplied + kOkay), "LRKYVT18") << c.criterion;
    for (int r = 1; r <= 3; ++r) {
      const bool updated = std::find(c.updated.begin(), c.updated.end(), r) != c.updated.end();
      EXPECT_EQ(record(r).leaseInt(lease_int::kVacancyAllowance), updated ? 0 : 1) << c.criterion << " record " << r;
    }
  }
}

TEST_F(SearchReplaceProgram, ClassificationCodesSelectByTablePosition) {
  state.secondary_class_count() = 2;
  m.session.store.put(store_map::kSecondaryClassNumbers[0], 410);
  m.session.store.put(store_map::kSecondaryClassNumbers[1], 520);
  TenantRecord shoes = record(2);
  shoes.setLeaseInt(lease_int::kSecondaryClass, 2);
  file.write(2, shoes);
  // 999 is not a code of the table and 520 is typed twice: both asked again.
  EXPECT_EQ(run("{DOWN}{ENTER}999{ENTER}520{ENTER}520{ENTER}{ENTER}" + kOkay + kNoLog + kVacancyNotApplied + kOkay),
            "LRKYVT18");
  EXPECT_EQ(record(1).leaseInt(lease_int::kVacancyAllowance), 1);
  EXPECT_EQ(record(2).leaseInt(lease_int::kVacancyAllowance), 0);
}

TEST_F(SearchReplaceProgram, TheLogOnThePrinterEndsWithAFormFeed) {
  const std::string range = "{ENTER}{DOWN}{ENTER}2{ENTER}3{ENTER}";
  const std::string toPrinter = "{DOWN}{ENTER}{ENTER}";
  EXPECT_EQ(run(range + kOkay + toPrinter + kVacancyNotApplied + kOkay + "x"), "LRKYVT18");
  EXPECT_EQ(m.printer.bytes(),
            " \r\n\r\n Global Search and Replace Update Log for Project:ABCD on 06-15-1990 @ 14:30\r\n\r\n\r\n"
            "  Tenant #  2 SHOE STORE         has been updated\r\n"
            "  Tenant #  3 BANK               has been updated\r\n\f");
}

TEST_F(SearchReplaceProgram, WriteErrorsOfTheTenantFileAndTheLogAreReported) {
  for (const std::string failing : {"C:ABCD.LRT", "C:ABCDSND.LRR"}) {
    m.drives.failWritesTo = failing;
    EXPECT_EQ(run(kListThreeThenOne + kOkay + kLogToFile + kVacancyNotApplied + kOkay + "x"), "LRKYVT18") << failing;
    EXPECT_EQ(m.row(20, 6), "ERROR #61 HAS OCCURRED AT LINE #  " +
                                std::string(failing == "C:ABCD.LRT" ? "900" : "800") + " DURING THE UPDATE")
        << failing;
    EXPECT_EQ(m.row(21, 6), "(disk full)  No tenant was updated.") << failing;
    EXPECT_EQ(m.keyboard.remaining(), 0u);
  }
  m.drives.failWritesTo.clear();
  EXPECT_EQ(record(3).leaseInt(lease_int::kVacancyAllowance), 1);
}

// ------------------------------------------------------------ item screens

// The project's lists for the item screens: market rates MKT1 and MKT2, the
// growth rate GRW1, global recoveries CAM and TAX, cost centers 100 and 200,
// and reference tenant 1 in record 4.
struct SearchReplaceItemScreens : SearchReplaceProgram {
  SearchReplaceItemScreens() {
    state.market_rate_count() = 2;
    m.session.store.put(store_map::kMarketRateNames.name(1), "MKT1");
    m.session.store.put(store_map::kMarketRateNames.name(2), "MKT2");
    state.growth_rate_count() = 1;
    m.session.store.put(store_map::kGrowthRateNames.name(1), "GRW1");
    state.global_recovery_count() = 2;
    m.session.store.put(store_map::kGlobalRecoveryNames.name(1), "CAM ");
    m.session.store.put(store_map::kGlobalRecoveryNames.name(2), "TAX ");
    state.cost_center_count() = 2;
    m.session.store.put(store_map::kCostCenterNumbers[0], 100);
    m.session.store.put(store_map::kCostCenterNumbers[1], 200);
    TenantRecord reference = tenant("REFERENCE", 1, 1000, 1, 90);
    reference.setStatus(TenantRecordStatus::REFERENCE_RECORD);
    reference.setRenewal(0, ra::kRentMethod, 4.0f);
    reference.setRenewal(1, ra::kRentMethod, -1.0f);
    reference.setRenewal(0, ra::kMultiplier, 0.95f);
    reference.setRenewal(0, ra::kTermLength, 7.0f);
    reference.setLeaseSingle(ls::kRenewalFreeRentRecoveries, 1.0f);
    file.write(4, reference);
    state.reference_tenant_count() = 1;
    state.reference_tenant_record(1) = 4;
    // SHOE STORE: free rent of 2 months, sales of 100,000, renewals by rule 3
    // with the alterations switch of term 1 on.
    TenantRecord shoes = record(2);
    shoes.setLeaseSingle(ls::kFreeRentMonths, 2.0f);
    shoes.setLeaseSingle(ls::kInitialSales, 100000.0f);
    shoes.setRenewal(0, ra::kRentMethod, 3.0f);
    shoes.setRenewal(2, ra::kRentMethod, 50.0f);
    shoes.setRenewal(0, ra::kAlterations, 1.0f);
    file.write(2, shoes);
  }
};

const std::string kOnlyTenantTwo = "{ENTER}{ENTER}2{ENTER}{ENTER}";

TEST_F(SearchReplaceItemScreens, EachItemScreenFillsItsChange) {
  const std::string items = test::repeat("{DOWN}{ENTER}", 9) + "{F9}";  // items 2 to 10
  // 2: market rate MKT2; free rent -1 month.
  const std::string rent = "{F1}{DOWN}{ENTER}{F9}{F2}-1{ENTER}{F9}";
  // 3: initial volume +10%, year 3 +5%, final growth 3.
  const std::string sales = "{F2}10{ENTER}{DOWN}{DOWN}{F2}5{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{F2}3{ENTER}{F9}";
  // 4: base by cost center 200; renewals all.
  const std::string recoveries = "{DOWN}{DOWN}{ENTER}200{ENTER}{ENTER}{F9}{DOWN}{ENTER}{F9}";
  // 5: base commissions standard method 3, alterations an amount of 4.50;
  // renewal commissions paid by standard method 4.
  const std::string fees = "{DOWN}{ENTER}3{ENTER}{F9}{DOWN}{DOWN}{ENTER}{F2}4.5{ENTER}{F9}" +
                           test::repeat("{DOWN}", 5) + "{ENTER}4{ENTER}{F9}{F9}";
  // 6: term 1 of 3.06 years, 2 months vacant before term 2, term 1's
  // commissions on and alterations off.
  const std::string terms = "{F2}3.06{ENTER}{F9}{DOWN}{F2}2{ENTER}{F9}{F9}{F9}{ENTER}{F9}{ENTER}{ENTER}{F9}";
  // 7: 90% tested, 0% (set to 0) becoming the new rent.
  const std::string rentTest = "{F1}90{ENTER}{F1}0{ENTER}{F9}";
  // 8: sales are 25% of the breakpoint (method 3), only if the tenant goes to market,
  // overage percentage 6, never allowed to decrease.
  const std::string renewalSales = "{DOWN}{DOWN}{ENTER}25{ENTER}{F9}{ENTER}{F9}6{ENTER}{ENTER}{F9}";
  // 9: market rate MKT2, multiplier 1.15.
  const std::string rate = "{F1}{DOWN}{ENTER}{F9}{F1}1.15{ENTER}{F9}";
  // 10: add TAX onto the renewal leases.
  const std::string recovery = "{F1}{DOWN}{ENTER}{F2}{F3}{F3}{F9}";
  EXPECT_EQ(run(kOnlyTenantTwo + kOkay + kNoLog + items + rent + sales + recoveries + fees + terms + rentTest +
                renewalSales + rate + recovery + kOkay),
            "LRKYVT18")
      << m.dump();
  const TenantRecord shoes = record(2);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::rentOfLeaseYear(1)), -2.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kFreeRentMonths), 1.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kInitialSales), 110000.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kSalesYearCount), 2.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::salesOfYear(1)), 0.03f);  // the gap takes the final growth
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::salesOfYear(2)), 0.05f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kSalesGrowth), 3.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kFreeRentRecoveries), 2.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kFreeRentCostCenters), 2.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kFreeRentCostCenters + 1), 0.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kRenewalFreeRentRecoveries), 1.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kCommissionsMethod), 1.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kCommissionsMethod + 1), 3.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kAlterationsMethod), 2.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kAlterationsMethod + 1), 4.5f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kRenewalCommissionsMethod + 2), 4.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kTermLength), 3.06f);
  EXPECT_FLOAT_EQ(shoes.renewal(1, ra::kVacantMonths), 2.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kCommissions), 1.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kAlterations), 0.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(3, ra::kRentMethod), 90.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(2, ra::kRentMethod), 0.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kSales), 2.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(2, ra::kSales), 25.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(1, ra::kSales), 1.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(3, ra::kSales), 6.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(4, ra::kSales), 1.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(1, ra::kRentMethod), -2.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kMultiplier), 1.15f);
  EXPECT_EQ(shoes.leaseInt(lease_int::kRenewalRecoveryCount), 1);
  EXPECT_FLOAT_EQ(shoes.recovery(RecoveryKind::RENEWAL, 1).value(2), 2.0f);
  EXPECT_EQ(shoes.leaseInt(lease_int::kBaseRecoveryCount), 0);
  // The other tenants were not selected.
  EXPECT_FLOAT_EQ(record(1).leaseSingle(ls::rentOfLeaseYear(1)), 12.0f);
}

// Item 11 copies the reference tenant's renewal lease; item 9's rent logic
// of a reference tenant skips the multiplier part.
TEST_F(SearchReplaceItemScreens, ReferenceTenantsOfItemsNineAndEleven) {
  const std::string items = test::repeat("{UP}", 4) + "{ENTER}{DOWN}{DOWN}{ENTER}{F9}";  // items 9 and 11
  EXPECT_EQ(run(kOnlyTenantTwo + kOkay + kNoLog + items + "{F2}1{ENTER}{F9}" + "{F2}1{ENTER}{F9}" + kOkay),
            "LRKYVT18");
  const TenantRecord shoes = record(2);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kRentMethod), 4.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(1, ra::kRentMethod), -1.0f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kMultiplier), 0.95f);
  EXPECT_FLOAT_EQ(shoes.renewal(0, ra::kTermLength), 7.0f);
  EXPECT_FLOAT_EQ(shoes.leaseSingle(ls::kRenewalFreeRentRecoveries), 1.0f);
}

TEST_F(SearchReplaceItemScreens, WithoutReferenceTenantsTheirKeysOnlyBeep) {
  state.reference_tenant_count() = 0;
  const std::string items = test::repeat("{UP}", 4) + "{ENTER}{DOWN}{DOWN}{ENTER}{F9}";
  EXPECT_EQ(run(kOnlyTenantTwo + kOkay + kNoLog + items + "{F2}{F3}{F9}{ESC}"), "LRKYVT18");
  EXPECT_EQ(m.screen.bellCount(), 2);
  EXPECT_EQ(m.row(7, 18), "       Renewal Market Rate:");
}

// With the rental grid, category 2 (SHOE STORE's secondary class) runs to
// 2,000 square feet at 1.10 and to 5,000 at 1.05: 3,000 square feet take 1.05.
TEST_F(SearchReplaceItemScreens, TheRentalGridChoiceOnlyWithItsFile) {
  TenantRecord shoes = record(2);
  shoes.setLeaseInt(lease_int::kSecondaryClass, 2);
  file.write(2, shoes);
  const std::string itemNine = test::repeat("{UP}", 4) + "{ENTER}{F9}{F9}";
  EXPECT_EQ(run(kOnlyTenantTwo + kOkay + kNoLog + itemNine + "{ESC}"), "LRKYVT18");
  EXPECT_EQ(m.row(16, 25), "     [F4] - Revert to unchanged");

  std::string line = " 2, 2000, 1.10, 5000, 1.05";
  for (int k = 3; k <= 10; ++k) line += ",10000, 1.00";
  line += ",   -1, 1.00\r\n";
  m.drives.replaceText("C:LRRNTGRD.TBL", " 1" + test::repeat(",    0, 0.00", 11) + "\r\n" + line);
  EXPECT_EQ(run(kOnlyTenantTwo + kOkay + kNoLog + itemNine + "{ESC}"), "LRKYVT18");
  EXPECT_EQ(m.row(16, 25), "     [F2] - Use rental grid");
  EXPECT_EQ(run(kOnlyTenantTwo + kOkay + kNoLog + itemNine + "{F2}{F9}" + kOkay), "LRKYVT18");
  EXPECT_FLOAT_EQ(record(2).renewal(0, ra::kMultiplier), 1.05f);
}

}  // namespace
}  // namespace lr
