// Key scripts on the retail pages (sales volume, breakpoints, overage, recaptures) and the lease present value
// expense page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/store_map.h"
#include "tenants/lease_pv_file.h"
#include "tenants/tenant_pages.h"
#include "tenant_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using Status = TenantRecordStatus;

class RetailPagesTest : public test::TenantPagesFixture {
 protected:
  RetailPagesTest() {
    record.setLeaseInt(lease_int::kTenantType, 1);
    state.sales_volume_unit() = 1;
  }
  float s(int n) const { return record.leaseSingle(n); }
  void set(int n, float value) { record.setLeaseSingle(n, value); }
  void marketRates(const std::vector<std::string>& names) {
    state.market_rate_count() = static_cast<std::int16_t>(names.size());
    for (std::size_t k = 0; k < names.size(); ++k)
      m.session.store.put(store_map::kMarketRateNames.name(static_cast<int>(k) + 1), names[k]);
  }
  int recapture(int k, int field) const { return lease_single::recapture(k) + field; }
};

// ------------------------------------------------------------ sales volume

TEST_F(RetailPagesTest, SalesByYearAfterTheFormQuestion) {
  // No sales yet: no form is marked and the question comes first.
  const std::string keys =
      "{ENTER}"                                  // by year
      "240000{ENTER}360000{ENTER}0.05{ENTER}"    // initial, 1991, 1992
      "{DOWN}{DOWN}{DOWN}3{ENTER}{PGDN}";        // growth thereafter
  EXPECT_EQ(show(showSalesVolumePage, keys), PageMove::NEXT);
  EXPECT_EQ(s(lease_single::kInitialSales), 240000.0f);
  EXPECT_EQ(s(lease_single::salesOfYear(1)), 360000.0f);
  EXPECT_FLOAT_EQ(s(lease_single::salesOfYear(2)), 0.05f);
  EXPECT_EQ(s(lease_single::kSalesYearCount), 2.0f);
  EXPECT_EQ(s(lease_single::kSalesGrowth), 3.0f);
  EXPECT_EQ(m.row(2), std::string(24, ' ') + "Retail Tenant Sales Volume Data");
  EXPECT_EQ(m.row(6, 29, 11), "[X] By Year");
  EXPECT_EQ(m.row(7, 29, 3), "[ ]");
  // Year labels from 1990; the growth over 1991 with its decimals.
  EXPECT_EQ(m.row(10, 3, 18), "Initial Sales (90)");
  EXPECT_EQ(m.row(11, 3, 13), "Sales of (91)");
  EXPECT_EQ(m.row(15, 3, 13), "Sales of (95)");
  EXPECT_EQ(m.row(10, 27, 10), "    240000");
  EXPECT_EQ(m.row(12, 27, 10), "     0.050");
  EXPECT_EQ(m.row(18, 26), "$ Amount");
}

TEST_F(RetailPagesTest, YearlyValuesArePackedAndMovedByInsAndDel) {
  // A lease from 1985 labels its years from the analysis start, 1990.
  record.setLeaseBegin({85, 1});
  set(lease_single::kInitialSales, 50000.0f);
  set(lease_single::salesOfYear(2), 100000.0f);
  set(lease_single::salesOfYear(4), 200000.0f);
  // Drawn: the two values to the front. Ins on the first year, then back.
  show(showSalesVolumePage, "{DOWN}{INS}{ESC}");
  EXPECT_EQ(m.row(10, 3, 18), "Initial Sales (90)");
  EXPECT_EQ(s(lease_single::salesOfYear(1)), 0.0f);
  EXPECT_EQ(s(lease_single::salesOfYear(2)), 100000.0f);
  EXPECT_EQ(s(lease_single::salesOfYear(3)), 200000.0f);
  EXPECT_EQ(s(lease_single::kSalesYearCount), 3.0f);
  EXPECT_EQ(m.row(11, 27, 10), std::string(10, '_'));
  show(showSalesVolumePage, "{DOWN}{DOWN}{DEL}{ESC}");
  // Drawn again: packed to 100,000 and 200,000; Del on the second year.
  EXPECT_EQ(s(lease_single::salesOfYear(1)), 100000.0f);
  EXPECT_EQ(s(lease_single::salesOfYear(2)), 0.0f);
  EXPECT_EQ(s(lease_single::kSalesYearCount), 1.0f);
}

TEST_F(RetailPagesTest, RefusedValuesChangeNothing) {
  marketRates({"MKT1", "MKT2"});
  set(lease_single::kInitialSales, 50000.0f);
  // -5 names no market rate; -66 continues nothing on a base lease; a
  // yearly -66 neither; a reference picked with F1 is stored.
  show(showSalesVolumePage, "-5{ENTER}{UP}{DOWN}-66{ENTER}-66{ENTER}{F1}{DOWN}{ENTER}{ESC}");
  EXPECT_EQ(s(lease_single::kInitialSales), 50000.0f);
  EXPECT_EQ(s(lease_single::salesOfYear(1)), 0.0f);
  EXPECT_EQ(s(lease_single::salesOfYear(2)), 0.0f);
  EXPECT_EQ(m.row(10, 27, 10), "     50000");
}

TEST_F(RetailPagesTest, SwitchingToCategoriesStartsTheSalesAfresh) {
  set(lease_single::kInitialSales, 50000.0f);
  set(lease_single::salesOfYear(1), 60000.0f);
  set(lease_single::kSalesGrowth, 4.0f);
  set(lease_single::kBreakpointMethod, 2.0f);
  // Up to the question, categories; category 1 sales and growth, category
  // 2 sales of 0 (not used), *CON refused on a base lease.
  show(showSalesVolumePage, "{UP}{DOWN}{ENTER}120000{ENTER}5{ENTER}0{ENTER}{ENTER}*CON{ENTER}{ESC}");
  EXPECT_EQ(s(lease_single::kInitialSales), -99.0f);
  EXPECT_EQ(s(lease_single::kBreakpointMethod), 3.0f);
  EXPECT_EQ(s(lease_single::kSalesYearCount), 0.0f);
  EXPECT_EQ(s(lease_single::categorySales(1)), 120000.0f);
  EXPECT_EQ(s(lease_single::categoryGrowth(1)), 5.0f);
  EXPECT_EQ(s(lease_single::categorySales(2)), 0.0f);
  EXPECT_EQ(s(lease_single::categorySales(3)), 0.0f);
  EXPECT_EQ(m.row(6, 29, 3), "[ ]");
  EXPECT_EQ(m.row(7, 29, 17), "[X] By Categories");
  EXPECT_EQ(m.row(11, 54, 10), "    120000");
  EXPECT_EQ(m.row(12, 54, 10), std::string(10, '_'));
  // The breakpoint page is passed over now.
  const TenantPageFacts facts = pageFactsOf(state, entry, record);
  EXPECT_EQ(pageAfter(TenantPage::SALES_VOLUME, facts), TenantPage::OVERAGE);
}

TEST_F(RetailPagesTest, AnOptionRecordContinuesACategoryWithCon) {
  record.setStatus(Status::OPTION_RECORD);
  record.setOptionNumber(1);
  set(lease_single::kInitialSales, -99.0f);
  show(showSalesVolumePage, "*CON{ENTER}{ESC}");
  EXPECT_EQ(s(lease_single::categorySales(1)), -66.0f);
  EXPECT_EQ(m.row(11, 54, 10), "      *CON");
}

// ------------------------------------------------------------ breakpoints

TEST_F(RetailPagesTest, ListedBreakpointsWithAChangeDatedByItsMonth) {
  set(lease_single::kBreakpointMethod, 1.0f);
  // Method 2; the initial breakpoint; change 1 in month 7 (the lease begins
  // in 1990); month 13 refused.
  EXPECT_EQ(show(showBreakpointPage, "{DOWN}{ENTER}180000{ENTER}7{ENTER}{LEFT}13{ENTER}{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(s(lease_single::kBreakpointMethod), 2.0f);
  EXPECT_EQ(s(lease_single::kInitialBreakpoint), 180000.0f);
  EXPECT_FLOAT_EQ(s(lease_single::breakpointChangeDate(1)), 90.07f);
  EXPECT_EQ(m.row(7, 12, 3), "[ ]");
  EXPECT_EQ(m.row(8, 12, 3), "[X]");
  EXPECT_EQ(m.row(14, 23, 6), " 7/ 90");
  // A change with a date and no breakpoint takes the natural one.
  EXPECT_EQ(m.row(14, 37, 10), "  natural");
}

TEST_F(RetailPagesTest, AnEarlierDateMovesItsChangeBeforeTheOthers) {
  set(lease_single::kBreakpointMethod, 2.0f);
  set(lease_single::breakpointChangeDate(1), 92.01f);
  set(lease_single::breakpointChangeValue(1), 200000.0f);
  // Change 2 in June (1990).
  show(showBreakpointPage, "{DOWN}{DOWN}6{ENTER}{ESC}");
  EXPECT_FLOAT_EQ(s(lease_single::breakpointChangeDate(1)), 90.06f);
  EXPECT_EQ(s(lease_single::breakpointChangeValue(1)), 0.0f);
  EXPECT_FLOAT_EQ(s(lease_single::breakpointChangeDate(2)), 92.01f);
  EXPECT_EQ(s(lease_single::breakpointChangeValue(2)), 200000.0f);
  EXPECT_EQ(m.row(11, 37, 10), "  natural");
  EXPECT_EQ(m.row(15, 23, 6), " 1/ 92");
  EXPECT_EQ(m.row(15, 37, 10), "    200000");
  // Del on change 1 clears it; the list is sorted again.
  show(showBreakpointPage, "{DOWN}{DEL}{ESC}");
  EXPECT_FLOAT_EQ(s(lease_single::breakpointChangeDate(1)), 92.01f);
  EXPECT_EQ(s(lease_single::breakpointChangeDate(2)), 0.0f);
  // Ins on change 1: an empty change there, the others down.
  show(showBreakpointPage, "{DOWN}{INS}{ESC}");
  EXPECT_EQ(s(lease_single::breakpointChangeDate(1)), 0.0f);
  EXPECT_FLOAT_EQ(s(lease_single::breakpointChangeDate(2)), 92.01f);
  EXPECT_EQ(s(lease_single::breakpointChangeValue(2)), 200000.0f);
}

TEST_F(RetailPagesTest, NaturalOrZeroBreakpointClearsTheListedOnes) {
  set(lease_single::kBreakpointMethod, 2.0f);
  set(lease_single::kInitialBreakpoint, 180000.0f);
  set(lease_single::breakpointChangeDate(1), 92.01f);
  // Up from the initial breakpoint to the methods, the third.
  show(showBreakpointPage, "{UP}{DOWN}{ENTER}{ESC}");
  EXPECT_EQ(s(lease_single::kBreakpointMethod), 3.0f);
  for (int n = lease_single::kInitialBreakpoint; n <= 45; ++n) EXPECT_EQ(s(n), 0.0f) << n;
  EXPECT_EQ(m.row(11, 37, 10), "");
}

// ------------------------------------------------------------ overage

TEST_F(RetailPagesTest, ThreeTiersCountThree) {
  show(showOveragePage, "6{ENTER}100000{ENTER}4{ENTER}200000{ENTER}2{ENTER}{PGDN}");
  EXPECT_EQ(s(lease_single::overagePercent(1)), 6.0f);
  EXPECT_EQ(s(lease_single::overageCeiling(1)), 100000.0f);
  EXPECT_EQ(s(lease_single::overagePercent(3)), 2.0f);
  EXPECT_EQ(s(lease_single::overageCeiling(3)), 0.0f);
  EXPECT_EQ(s(53), 0.0f);
  EXPECT_EQ(s(54), 0.0f);
  EXPECT_EQ(s(lease_single::kOverageTierCount), 3.0f);
  EXPECT_EQ(m.row(7, 29, 6), "  6.00");
  EXPECT_EQ(m.row(8, 53, 10), "    200000");
}

TEST_F(RetailPagesTest, InsAndDelMoveTheTiers) {
  set(lease_single::kOverageTierCount, 2.0f);
  set(lease_single::overagePercent(1), 6.0f);
  set(lease_single::overageCeiling(1), 100000.0f);
  set(lease_single::overagePercent(2), 4.0f);
  // Ins on tier 2 (Down from tier 1's percent): three tiers, the second
  // empty.
  show(showOveragePage, "{DOWN}{INS}{ESC}");
  EXPECT_EQ(s(lease_single::kOverageTierCount), 3.0f);
  EXPECT_EQ(s(lease_single::overagePercent(2)), 0.0f);
  EXPECT_EQ(s(lease_single::overagePercent(3)), 4.0f);
  // Del on tier 1: tiers 2 and 3 move up.
  show(showOveragePage, "{DEL}{ESC}");
  EXPECT_EQ(s(lease_single::kOverageTierCount), 2.0f);
  EXPECT_EQ(s(lease_single::overagePercent(1)), 0.0f);
  EXPECT_EQ(s(lease_single::overagePercent(2)), 4.0f);
  EXPECT_EQ(s(lease_single::overageCeiling(1)), 0.0f);
}

TEST_F(RetailPagesTest, OnePercentPerCategory) {
  set(lease_single::kInitialSales, -99.0f);
  show(showOveragePage, "6{ENTER}2{ENTER}{ESC}");
  EXPECT_EQ(s(lease_single::overagePercent(1)), 6.0f);
  EXPECT_EQ(s(lease_single::overagePercent(2)), 2.0f);
  EXPECT_EQ(s(lease_single::kOverageTierCount), 2.0f);
  EXPECT_EQ(m.row(16, 29, 6), "  2.00");
}

// ------------------------------------------------------------ recaptures

TEST_F(RetailPagesTest, AFixedAmountRecaptureAfterTheRecoveriesAreRefused) {
  // Recapture 1; recoveries refused without cost centers; a fixed amount.
  const std::string keys =
      "{ENTER}{ENTER}{DOWN}{ENTER}"
      "RENT CREDIT{ENTER}50{ENTER}1000{ENTER}3{ENTER}"
      "{PGUP}{ESC}";
  EXPECT_EQ(show(showRecapturePage, keys), PageMove::ABANDON);
  EXPECT_EQ(s(recapture(1, recapture_field::kKind)), 2.0f);
  EXPECT_EQ(s(recapture(1, recapture_field::kPercentOfOverage)), 50.0f);
  EXPECT_EQ(s(recapture(1, recapture_field::kAnnualMaximumOrAmountOrBalance)), 1000.0f);
  EXPECT_EQ(s(recapture(1, recapture_field::kPercentOfRecoveryOrYearsOrTerm)), 3.0f);
  EXPECT_EQ(record.recaptureName(1), "RENT CREDIT       ");
  EXPECT_GE(m.screen.bellCount(), 1);
  // Back on the list: the recapture is one to update.
  EXPECT_EQ(m.row(7, 3), "[ ] Recapture 1      Update                 :Fixed Amounts");
  EXPECT_EQ(m.row(8, 3, 15), "[ ] Recapture 2");
}

TEST_F(RetailPagesTest, NoCostCentersIsShownOverTheRecoveriesBox) {
  show(showRecapturePage, "{ENTER}{ENTER}{ESC}");
  EXPECT_EQ(m.row(16, 31), "[ ] N/A - NO COST CENTERS");
  EXPECT_EQ(s(recapture(1, recapture_field::kKind)), 0.0f);
}

TEST_F(RetailPagesTest, APercentLeftZeroBecomesAHundred) {
  state.cost_center_count() = 2;
  settings.costCenterNumbers[0] = 10;
  settings.costCenterNumbers[1] = 20;
  settings.costCenterNames[1] = "COMMON AREA       ";
  // Recapture 2 from recoveries: the annual maximum, then cost center 20;
  // 30 is no cost center of the project.
  show(showRecapturePage, "{DOWN}{ENTER}{ENTER}{DOWN}{DOWN}5000{ENTER}{DOWN}{DOWN}20{ENTER}{UP}30{ENTER}{ESC}");
  EXPECT_EQ(s(recapture(2, recapture_field::kKind)), 1.0f);
  EXPECT_EQ(s(recapture(2, recapture_field::kPercentOfOverage)), 100.0f);
  EXPECT_EQ(s(recapture(2, recapture_field::kAnnualMaximumOrAmountOrBalance)), 5000.0f);
  EXPECT_EQ(s(recapture(2, recapture_field::kPercentOfRecoveryOrYearsOrTerm)), 100.0f);
  EXPECT_EQ(s(recapture(2, recapture_field::kCostCenterOrBalanceDate)), 2.0f);
  EXPECT_EQ(m.row(15, 35), "   20 COMMON AREA");
  EXPECT_EQ(m.row(6, 3), "Recapture 2 from RECOVERIES");
}

TEST_F(RetailPagesTest, PercentagesAbove100AreRefused) {
  show(showRecapturePage, "{ENTER}{DOWN}{ENTER}{DOWN}150{ENTER}{ESC}");
  EXPECT_EQ(s(recapture(1, recapture_field::kPercentOfOverage)), 0.0f);
}

TEST_F(RetailPagesTest, ASinkingFundsBalanceDateByItsMonth) {
  show(showRecapturePage, "{ENTER}{DOWN}{DOWN}{ENTER}{DOWN}{DOWN}25000{ENTER}60{ENTER}{ENTER}7{ENTER}{ESC}");
  EXPECT_EQ(s(recapture(1, recapture_field::kKind)), 3.0f);
  EXPECT_EQ(s(recapture(1, recapture_field::kAnnualMaximumOrAmountOrBalance)), 25000.0f);
  EXPECT_EQ(s(recapture(1, recapture_field::kPercentOfRecoveryOrYearsOrTerm)), 60.0f);
  EXPECT_FLOAT_EQ(s(recapture(1, recapture_field::kCostCenterOrBalanceDate)), 90.07f);
  EXPECT_EQ(m.row(15, 35, 6), " 7/ 90");
}

TEST_F(RetailPagesTest, AnExistingRecaptureIsUpdatedRedoneOrDeleted) {
  auto setFixed = [&] {
    set(recapture(2, recapture_field::kKind), 2.0f);
    set(recapture(2, recapture_field::kPercentOfOverage), 50.0f);
    set(recapture(2, recapture_field::kAnnualMaximumOrAmountOrBalance), 1000.0f);
  };
  // Its kind is marked with the hint; Del deletes it and shows the list.
  setFixed();
  show(showRecapturePage, "{DOWN}{ENTER}{DEL}{ESC}");
  EXPECT_EQ(s(recapture(2, recapture_field::kKind)), 0.0f);
  EXPECT_EQ(s(recapture(2, recapture_field::kPercentOfOverage)), 0.0f);
  EXPECT_EQ(m.row(8, 3), "[ ] Recapture 2");
  // Another kind starts it afresh.
  setFixed();
  show(showRecapturePage, "{DOWN}{ENTER}{DOWN}{ENTER}{ESC}");
  EXPECT_EQ(s(recapture(2, recapture_field::kKind)), 3.0f);
  EXPECT_EQ(s(recapture(2, recapture_field::kAnnualMaximumOrAmountOrBalance)), 0.0f);
  // Enter on its own kind updates it.
  setFixed();
  show(showRecapturePage, "{DOWN}{ENTER}{ENTER}{ESC}");
  EXPECT_EQ(m.row(12, 35, 10), "   1000.00") << m.dump();
  EXPECT_EQ(s(recapture(2, recapture_field::kAnnualMaximumOrAmountOrBalance)), 1000.0f);
}

TEST_F(RetailPagesTest, TheHintOfAnExistingRecapture) {
  set(recapture(1, recapture_field::kKind), 2.0f);
  show(showRecapturePage, "{ENTER}{ESC}");
  EXPECT_EQ(m.row(17, 31, 3), "[X]");
  EXPECT_EQ(m.row(20, 6), "Press \x11\xC4\xD9 to update, select another to redo, or press Del to delete");
}

TEST_F(RetailPagesTest, TheListsLastRowGoesOnToTheAlterations) {
  EXPECT_EQ(show(showRecapturePage, "{UP}{ENTER}"), PageMove::NEXT);
  EXPECT_EQ(show(showRecapturePage, "{PGUP}"), PageMove::PREVIOUS);
}

// ------------------------------------------------------------ lease present value

class LeasePresentValuePageTest : public RetailPagesTest {
 protected:
  LeasePresentValuePageTest() { state.lease_pv_mode() = 1; }
  LeasePresentValueEntry entryOfStore(int k) { return readLeasePresentValueEntry(m.session.store, k); }
};

TEST_F(LeasePresentValuePageTest, NoLeavesTheTenantOutOfTheAnalysis) {
  record.setLeaseInt(lease_int::kLeasePresentValue, 1);
  EXPECT_EQ(show(showLeasePresentValuePage, "{DOWN}{ENTER}"), PageMove::NEXT);
  EXPECT_EQ(record.leaseInt(lease_int::kLeasePresentValue), 0);
  EXPECT_EQ(m.row(7, 21), "Will this tenant be subject to [ ] Yes");
  EXPECT_EQ(m.row(8, 21), "Lease Present Value analysis ? [X] No");
}

TEST_F(LeasePresentValuePageTest, ExpensesKeptInRowOrderWithoutTheRowsOutsideTheAnalysis) {
  const std::string keys =
      "{UP}{ENTER}"                                     // Yes
      "TAXES{ENTER}1500{ENTER}1{ENTER}91{ENTER}{ENTER}"  // the lessor's, January 1991
      "REPAIRS{ENTER}2000{ENTER}6{ENTER}89{ENTER}{ENTER}"  // 1989: before the analysis
      "FEES{ENTER}25{ENTER}12{ENTER}95{ENTER}{RIGHT}{ENTER}"  // the lessee's
      "{ENTER}300{ENTER}1{ENTER}92{ENTER}{ENTER}"       // no name
      "{PGDN}";
  EXPECT_EQ(show(showLeasePresentValuePage, keys), PageMove::NEXT);
  EXPECT_EQ(record.leaseInt(lease_int::kLeasePresentValue), 1);
  EXPECT_EQ(s(lease_single::kLeasePresentValueEntryCount), 2.0f);
  EXPECT_EQ(entryOfStore(1).name, "TAXES             ");
  EXPECT_EQ(entryOfStore(1).amount, 1500.0f);
  EXPECT_FLOAT_EQ(entryOfStore(1).date, 91.01f);
  EXPECT_EQ(entryOfStore(2).name, "FEES              ");
  EXPECT_EQ(entryOfStore(2).amount, -25.0f);
  EXPECT_FLOAT_EQ(entryOfStore(2).date, 95.12f);
  EXPECT_EQ(entryOfStore(3).amount, 0.0f);
  // No file yet: a new record at its end, written with the tenant.
  EXPECT_EQ(s(lease_single::kLeasePresentValueRecord), 1.0f);
  EXPECT_EQ(entry.pending_lpv_record, 1);
  EXPECT_EQ(m.row(10, 3), "Expense  3   FEES                   25.00  12/ 95   [ ]    [X]");
}

TEST_F(LeasePresentValuePageTest, TheTenantsRecordIsShownAndAPastTheEndRecordBecomesANewOne) {
  // The file holds one record, the tenant's, with two entries.
  LeasePresentValueRecord expenses;
  expenses.setEntry(1, {"INSURANCE         ", 1200.0f, 92.03f});
  expenses.setEntry(2, {"LEGAL             ", -500.0f, 93.11f});
  LeasePresentValueFile file = LeasePresentValueFile::ofProject(m.session);
  file.write(1, expenses);
  set(lease_single::kLeasePresentValueRecord, 1.0f);
  set(lease_single::kLeasePresentValueEntryCount, 2.0f);
  record.setLeaseInt(lease_int::kLeasePresentValue, 1);
  show(showLeasePresentValuePage, "{ENTER}{PGDN}");
  EXPECT_EQ(m.row(8, 16), "INSURANCE            1200.00   3/ 92   [X]    [ ]");
  EXPECT_EQ(m.row(9, 16), "LEGAL                 500.00  11/ 93   [ ]    [X]");
  EXPECT_EQ(entry.pending_lpv_record, 1);
  EXPECT_EQ(entryOfStore(2).amount, -500.0f);

  // A record number past the file's end: the entries start empty and, once
  // one is entered, the record is a new one at the end.
  entry.pending_lpv_record = 0;
  set(lease_single::kLeasePresentValueRecord, 5.0f);
  set(lease_single::kLeasePresentValueEntryCount, 0.0f);
  show(showLeasePresentValuePage, "{ENTER}RENT{ENTER}100{ENTER}1{ENTER}90{ENTER}{PGDN}");
  EXPECT_EQ(s(lease_single::kLeasePresentValueRecord), 2.0f);
  EXPECT_EQ(entry.pending_lpv_record, 2);
  EXPECT_EQ(entryOfStore(1).name, "RENT              ");
  EXPECT_EQ(entryOfStore(2).amount, 0.0f);
}

TEST_F(LeasePresentValuePageTest, EveryTenantIsSubjectWhenTheModeSaysSo) {
  state.lease_pv_mode() = 2;
  entry.pending_lpv_record = 0;
  set(lease_single::kLeasePresentValueEntryCount, 3.0f);
  EXPECT_EQ(show(showLeasePresentValuePage, "{DOWN}{ENTER}"), PageMove::NEXT);
  EXPECT_EQ(record.leaseInt(lease_int::kLeasePresentValue), 1);
  EXPECT_EQ(m.row(7, 21), "Will this tenant be updating   [ ] Yes");
  EXPECT_EQ(m.row(8, 21), "Lease Present Value expenses ? [X] No");
  EXPECT_EQ(s(lease_single::kLeasePresentValueEntryCount), 3.0f);
  EXPECT_EQ(entry.pending_lpv_record, 0);
}

// ------------------------------------------------------------ the sequence

TEST_F(RetailPagesTest, TheRetailPagesFollowOneAnotherForSalesByCategories) {
  set(lease_single::kInitialSales, -99.0f);
  TenantInput in = input();
  // Sales, PgDn: overage (no breakpoints), PgDn: recaptures, PgUp twice:
  // back to the sales, Esc.
  m.type("{PGDN}{PGDN}{PGUP}{PGUP}{ESC}");
  EXPECT_EQ(runTenantPages(in, TenantPage::SALES_VOLUME), TenantPagesOutcome::ABANDONED);
  EXPECT_EQ(m.row(2), std::string(24, ' ') + "Retail Tenant Sales Volume Data");
  m.type("{PGDN}{PGDN}{END}");
  EXPECT_EQ(runTenantPages(in, TenantPage::SALES_VOLUME), TenantPagesOutcome::SAVE);
  EXPECT_EQ(m.row(2), std::string(22, ' ') + "Retail Tenant Recapture Information");
}

}  // namespace
}  // namespace lr
