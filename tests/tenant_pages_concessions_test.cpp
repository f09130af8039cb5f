// The free rent and the alterations and commissions pages of the tenant program, driven by key scripts.
#include <gtest/gtest.h>

#include <string>

#include "shared/store_map.h"
#include "tenant_test_support.h"
#include "tenants/tenant_pages.h"
#include "test_support.h"

namespace lr {
namespace {

using S = TenantRecord;

PageMove baseFreeRent(TenantInput& input) { return showFreeRentPage(input, RecordKind::BASE_LEASE); }
PageMove renewalFreeRent(TenantInput& input) { return showFreeRentPage(input, RecordKind::RENEWAL); }
PageMove baseAltComm(TenantInput& input) { return showAlterationsCommissionsPage(input, RecordKind::BASE_LEASE); }
PageMove renewalAltComm(TenantInput& input) { return showAlterationsCommissionsPage(input, RecordKind::RENEWAL); }

class ConcessionPagesTest : public test::TenantPagesFixture {
 protected:
  float single(int n) const { return record.leaseSingle(n); }

  // Cost centers 10 LOBBY, 20 PARKING, 30 ATRIUM.
  void costCenters() {
    state.cost_center_count() = 3;
    const std::array<int, 3> numbers{10, 20, 30};
    const std::array<const char*, 3> names{"LOBBY", "PARKING", "ATRIUM"};
    for (std::size_t i = 0; i < 3; ++i) {
      settings.costCenterNumbers[i] = static_cast<std::int16_t>(numbers[i]);
      settings.costCenterNames[i] = names[i];
    }
  }
  void marketRates() {
    state.market_rate_count() = 2;
    m.session.store.put(store_map::kMarketRateNames.name(1), "OFFC");
    m.session.store.put(store_map::kMarketRateNames.name(2), "RETL");
  }
};

// Keys of the base free rent page from its first field.
const std::string kToMonths = "{DOWN}{ENTER}";            // the months box
const std::string kToListedRecoveries = "{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}";

// ------------------------------------------------------------ free rent

TEST_F(ConcessionPagesTest, ThreeFreeMonthsWithAllRecoveries) {
  // The months box takes the cursor to the months, the months to the
  // recoveries; the second box frees all recoveries.
  EXPECT_EQ(show(baseFreeRent, kToMonths + "3{ENTER}{DOWN}{ENTER}{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(single(lease_single::kFreeRentMonths), 3.0f);
  EXPECT_EQ(single(lease_single::kFreeRentRecoveries), 1.0f);
  EXPECT_EQ(m.row(2), std::string(29, ' ') + "Tenant Free Rent Data");
  EXPECT_EQ(m.row(7, 31, 7), "[X]   3");
  EXPECT_EQ(m.row(6, 31, 3), "[ ]");
  EXPECT_EQ(m.row(9, 31, 18), "[X] All Recoveries");
}

TEST_F(ConcessionPagesTest, MonthsByMarketRateAndBackToNone) {
  marketRates();
  show(baseFreeRent, kToMonths + "{F1}{DOWN}{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kFreeRentMonths), -2.0f);
  EXPECT_EQ(m.row(7, 35, 4), "RETL");
  // None clears the months and draws the field empty; so does a typed 0.
  // With months the cursor starts on the months box.
  show(baseFreeRent, "{UP}{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kFreeRentMonths), 0.0f);
  EXPECT_EQ(m.row(7, 35, 4), "___");
  EXPECT_EQ(m.row(6, 32, 1), "X");
  record.setLeaseSingle(lease_single::kFreeRentMonths, 4.0f);
  show(baseFreeRent, "{ENTER}0{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kFreeRentMonths), 0.0f);
  EXPECT_EQ(m.row(6, 32, 1), "X");
}

TEST_F(ConcessionPagesTest, CostCentersAreTypedByNumberAndKeptFilledFirst) {
  costCenters();
  // 30 is entry 3; 99 is refused; 10 (entry 1) follows; Del on the first
  // moves the second up.
  show(baseFreeRent, kToListedRecoveries + "30{ENTER}99{ENTER}10{ENTER}{UP}{UP}{DEL}{ESC}");
  EXPECT_EQ(single(lease_single::kFreeRentRecoveries), 2.0f);
  EXPECT_EQ(single(lease_single::kFreeRentCostCenters), 1.0f);
  EXPECT_EQ(single(lease_single::kFreeRentCostCenters + 1), 0.0f);
  EXPECT_EQ(m.row(12, 38), "   10 LOBBY");
  EXPECT_EQ(m.row(13, 38), "_____");
  // A cost center typed on the third row goes to the first empty one. The
  // cursor comes to the recoveries on the box marked.
  show(baseFreeRent, "{DOWN}{DOWN}{ENTER}{DOWN}{DOWN}20{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kFreeRentCostCenters + 1), 2.0f);
  EXPECT_EQ(single(lease_single::kFreeRentCostCenters + 2), 0.0f);
  EXPECT_EQ(m.row(13, 38), "   20 PARKING");
  // All recoveries clear the list.
  show(baseFreeRent, "{DOWN}{DOWN}{UP}{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kFreeRentRecoveries), 1.0f);
  EXPECT_EQ(single(lease_single::kFreeRentCostCenters), 0.0f);
}

TEST_F(ConcessionPagesTest, CostCentersChosenButNoneListedFreeNoRecoveries) {
  costCenters();
  EXPECT_EQ(show(baseFreeRent, kToListedRecoveries + "{PGUP}"), PageMove::PREVIOUS);
  EXPECT_EQ(single(lease_single::kFreeRentRecoveries), 0.0f);
}

TEST_F(ConcessionPagesTest, WithoutCostCentersThePageSaysSo) {
  show(baseFreeRent, "{ESC}");
  EXPECT_EQ(m.row(11, 38), "N/A, No Cost Centers entered");
  costCenters();
  show(baseFreeRent, "{ESC}");
  EXPECT_EQ(m.row(11), "");
}

TEST_F(ConcessionPagesTest, RenewalFreeRentUsesTheRenewalFields) {
  costCenters();
  record.setLeaseSingle(lease_single::kFreeRentRecoveries, 1.0f);
  // The first box of the renewal page is its "None"; the third lists 20.
  EXPECT_EQ(show(renewalFreeRent, "{DOWN}{DOWN}{ENTER}20{ENTER}{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(single(lease_single::kRenewalFreeRentRecoveries), 2.0f);
  EXPECT_EQ(single(lease_single::kRenewalFreeRentCostCenters), 2.0f);
  EXPECT_EQ(single(lease_single::kFreeRentRecoveries), 1.0f);
  EXPECT_EQ(m.row(10, 31, 3), "[X]");
  EXPECT_EQ(m.row(12, 38), "   20 PARKING");
}

// ------------------------------------------- alterations and commissions

TEST_F(ConcessionPagesTest, CommissionsByStandardAndAlterationsPerSquareFoot) {
  // Standard method 2 paid by payout standard 3; alterations $12.50 a square
  // foot, cashed out.
  const std::string keys = "{DOWN}{ENTER}2{ENTER}{DOWN}{ENTER}3{ENTER}{DOWN}{DOWN}{ENTER}12.5{ENTER}{ENTER}{PGDN}";
  EXPECT_EQ(show(baseAltComm, keys), PageMove::NEXT);
  EXPECT_EQ(single(lease_single::kCommissionsMethod), 1.0f);
  EXPECT_EQ(single(lease_single::kCommissionsFigure), 2.0f);
  EXPECT_EQ(single(lease_single::kCommissionsPayout), 3.0f);
  EXPECT_EQ(single(lease_single::kAlterationsMethod), 2.0f);
  EXPECT_EQ(single(lease_single::kAlterationsFigure), 12.5f);
  EXPECT_EQ(single(lease_single::kAlterationsPayout), 0.0f);
  EXPECT_EQ(m.row(2), std::string(26, ' ') + "Tenant Base Lease Alt & Comm");
  EXPECT_EQ(m.row(8, 14, 27), "[X] 2 Standard Method (1-5)");
  EXPECT_EQ(m.row(16, 14, 27), "[X] 3 Standard Method (1-5)");
  EXPECT_EQ(m.row(9, 44, 29), "[X]   Amount or $/SF    12.50");
  EXPECT_EQ(m.row(15, 44, 16), "[X]   Cashed Out");
}

TEST_F(ConcessionPagesTest, FiguresThatBreakTheirRulesSetTheMethodBackToNone) {
  struct Case {
    std::string keys;
    int method;
    float held;
  };
  // A standard above 5; a percentage of 0; an alterations amount of -5 (no
  // such market rate).
  // The cursor starts on the box of the method each case holds.
  const std::vector<Case> cases{
      {"{ENTER}7{ENTER}", lease_single::kCommissionsMethod, 1.0f},
      {"{ENTER}0{ENTER}", lease_single::kCommissionsMethod, 3.0f},
      {"{RIGHT}{ENTER}-5{ENTER}", lease_single::kAlterationsMethod, 2.0f},
  };
  for (const Case& c : cases) {
    record.setLeaseSingle(c.method, c.held);
    record.setLeaseSingle(c.method + 1, 3.0f);
    show(baseAltComm, c.keys + "{ESC}");
    EXPECT_EQ(single(c.method), 0.0f) << c.keys;
    EXPECT_EQ(single(c.method + 1), 0.0f) << c.keys;
  }
  // A payout number that is no standard is cashed out.
  record.setLeaseSingle(lease_single::kCommissionsPayout, 2.0f);
  show(baseAltComm, "{DOWN}{DOWN}{DOWN}{DOWN}{RIGHT}9{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kCommissionsPayout), 0.0f);
  EXPECT_EQ(m.row(15, 14, 16), "[X]   Cashed Out");
}

TEST_F(ConcessionPagesTest, WithoutTransferFilesThereIsNoTaxSection) {
  state.generate_transfer_files() = 0;
  record.setLeaseSingle(lease_single::kAlterationsTaxTreatment, 1.0f);
  // Up from the first field wraps within the 17 fields of the page.
  show(baseAltComm, "{UP}{PGDN}");
  for (int row = 19; row <= 22; ++row) EXPECT_EQ(m.row(row), "") << row;
  EXPECT_EQ(single(lease_single::kAlterationsTaxTreatment), 1.0f);
  EXPECT_EQ(engine->fieldCount(), 17);
}

TEST_F(ConcessionPagesTest, TaxTreatmentOverTheLifeOfTheAssetWithItsClass) {
  state.generate_transfer_files() = 1;
  record.setLeaseSingle(lease_single::kAlterationsTaxTreatment, 1.0f);
  show(baseAltComm, "{ESC}");
  EXPECT_EQ(engine->fieldCount(), 21);
  EXPECT_EQ(m.row(19, 32), "Alterations Tax Treatment");
  EXPECT_EQ(m.row(21, 22), "______% Life of Asset [ ] ______% of residual expensed");
  EXPECT_EQ(m.row(22, 30), "Life of Lease [X]");

  // Up from the first field to the part over the life of the asset: 60
  // percent, so 40 percent is the balance; its class is chosen next (the
  // third, class 2), then 25 percent of the residual is expensed.
  show(baseAltComm, "{UP}60{ENTER}{DOWN}{DOWN}{ENTER}25{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kAlterationsTaxTreatment), 0.0f);
  EXPECT_EQ(single(lease_single::kBalancePercent), 40.0f);
  EXPECT_EQ(single(lease_single::kDepreciationClass), 2.0f);
  EXPECT_EQ(single(lease_single::kExpensedAtLeaseEnd), 25.0f);
  EXPECT_EQ(m.row(21, 22), " 60.00% Life of Asset [X]  25.00% of residual expensed");
  EXPECT_EQ(m.row(22, 30), "Life of Lease [ ]");

  // A percentage above 100 is refused; life of lease clears both.
  show(baseAltComm, "{UP}{RIGHT}{RIGHT}101{ENTER}{LEFT}{DOWN}{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kAlterationsTaxTreatment), 1.0f);
  EXPECT_EQ(single(lease_single::kBalancePercent), 0.0f);
  EXPECT_EQ(single(lease_single::kExpensedAtLeaseEnd), 0.0f);
}

TEST_F(ConcessionPagesTest, DepreciationSelectionOfTheRenewals) {
  state.generate_transfer_files() = 1;
  record.setLeaseSingle(lease_single::kRenewalDepreciationClass, 14.0f);
  // 50 percent over the life of the asset; the selection starts on class
  // 14 and Esc keeps it.
  show(renewalAltComm, "{UP}50{ENTER}{ESC}{ESC}");
  EXPECT_EQ(single(lease_single::kRenewalDepreciationClass), 14.0f);
  EXPECT_EQ(single(lease_single::kRenewalDepreciationClass + 2), 50.0f);
  EXPECT_EQ(single(lease_single::kBalancePercent), 0.0f);
  EXPECT_EQ(m.row(2), std::string(24, ' ') + "Tenant Renewal Lease Alt & Comm");
  // Left goes over to class 1 in the first column, Up to class 0.
  show(renewalAltComm, "{UP}50{ENTER}{LEFT}{UP}{ENTER}{ESC}");
  EXPECT_EQ(single(lease_single::kRenewalDepreciationClass), 0.0f);
}

TEST_F(ConcessionPagesTest, DepreciationSelectionShowsTheClasses) {
  state.generate_transfer_files() = 1;
  record.setLeaseSingle(lease_single::kDepreciationClass, 14.0f);
  // The selection page is left with Esc and the key script ends on it.
  test::untilKeysEnd([&] { return show(baseAltComm, "{UP}50{ENTER}"); }, PageMove::ABANDON);
  EXPECT_EQ(m.row(2), std::string(17, ' ') + "Base Lease Alterations Depreciation Selection");
  EXPECT_EQ(m.row(7, 5), "[ ]  0 DEPRECIATION - LOA             [ ] 13 10 YR S/L - PERS");
  EXPECT_EQ(m.row(8, 43, 3), "[X]");
  EXPECT_EQ(m.row(19, 5), "[ ] 12 7 YR S/L - PERS");
}

TEST_F(ConcessionPagesTest, RenewalAlterationsAndCommissionsUseTheRenewalFields) {
  const std::string keys = "{DOWN}{DOWN}{DOWN}{ENTER}5{ENTER}{DOWN}{ENTER}1{ENTER}{DOWN}{ENTER}{PGDN}";
  EXPECT_EQ(show(renewalAltComm, keys), PageMove::NEXT);
  EXPECT_EQ(single(lease_single::kRenewalCommissionsMethod), 3.0f);
  EXPECT_EQ(single(lease_single::kRenewalCommissionsMethod + 1), 5.0f);
  EXPECT_EQ(single(lease_single::kRenewalCommissionsMethod + 2), 1.0f);
  EXPECT_EQ(single(lease_single::kRenewalAlterationsMethod), 1.0f);
  EXPECT_EQ(single(lease_single::kCommissionsMethod), 0.0f);
  EXPECT_EQ(m.row(10, 36, 7), "  5.00%");
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// ------------------------------------------------------------ the sequence

class ConcessionPagesSequenceTest : public test::TenantPagesFixture {
 protected:
  TenantPagesOutcome walk(TenantPage first, const std::string& keys) {
    TenantInput input{m.session, *engine, settings, entry, record};
    m.type(keys);
    return runTenantPages(input, first);
  }
};

TEST_F(ConcessionPagesSequenceTest, BaseLeasePagesFollowTheMinimumRent) {
  // Free rent, then the recoveries, back to free rent, forward over the
  // recoveries (no retail pages yet) and alterations and commissions to the
  // option page.
  EXPECT_EQ(walk(TenantPage::FREE_RENT, "{PGDN}{PGUP}{PGDN}{PGDN}{PGDN}{ESC}"), TenantPagesOutcome::ABANDONED);
  EXPECT_EQ(m.row(2), std::string(27, ' ') + "Tenant Option/Renewal Data");
}

TEST_F(ConcessionPagesSequenceTest, RenewalPagesUpToTheSave) {
  // A renewal term of five years with two free months: the renewal rent,
  // the renewal free rent (all recoveries free), the renewal recoveries, the
  // renewal alterations and commissions, whose PgDn saves.
  record.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  record.setRenewal(0, renewal_attribute::kFreeRentMonths, 2.0f);
  EXPECT_EQ(walk(TenantPage::RENEWAL_TERMS, "{PGDN}{PGDN}{DOWN}{ENTER}{PGDN}{PGDN}{PGDN}"), TenantPagesOutcome::SAVE);
  EXPECT_EQ(record.leaseSingle(lease_single::kRenewalFreeRentRecoveries), 1.0f);
  EXPECT_EQ(m.row(2), std::string(24, ' ') + "Tenant Renewal Lease Alt & Comm");
}

}  // namespace
}  // namespace lr
