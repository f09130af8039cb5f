// The Lease Recoveries pages of the tenant program: the list, the method selection with its refusals, the
// method pages' field rules, deletion, the copy to the renewals, and what is written when a page is left.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "shared/store_map.h"
#include "tenant_test_support.h"
#include "tenants/tenant_pages.h"
#include "recovery_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

constexpr auto& blockOf = test::recoveryBlockOf;

// Keys from the method selection's first box (CPI) to the box of a method.
std::string toMethod(RecoveryMethod method) { return test::repeat("{DOWN}", static_cast<int>(method) - 1); }

class TenantRecoveryPagesTest : public test::TenantPagesFixture {
 protected:
  void marketRates(std::initializer_list<const char*> names) {
    int k = 0;
    for (const char* name : names) m.session.store.put(store_map::kMarketRateNames.name(++k), name);
    state.market_rate_count() = static_cast<std::int16_t>(k);
  }
  void recovery(int k, const RecoveryBlock& block, const std::string& name,
                RecoveryKind kind = RecoveryKind::BASE_LEASE) {
    record.setRecovery(kind, k, block);
    record.setRecoveryName(kind, k, name);
    const int count = kind == RecoveryKind::BASE_LEASE ? lease_int::kBaseRecoveryCount : lease_int::kRenewalRecoveryCount;
    record.setLeaseInt(count, std::max<int>(record.leaseInt(count), k));
  }
  int count(RecoveryKind kind = RecoveryKind::BASE_LEASE) const {
    return record.leaseInt(kind == RecoveryKind::BASE_LEASE ? lease_int::kBaseRecoveryCount
                                                            : lease_int::kRenewalRecoveryCount);
  }
  float c(int k, int i, RecoveryKind kind = RecoveryKind::BASE_LEASE) const { return record.recovery(kind, k).value(i); }

  PageMove show(const std::string& keys, RecordKind kind = RecordKind::BASE_LEASE) {
    TenantInput input{m.session, *engine, settings, entry, record};
    m.type(keys);
    return showRecoveriesPage(input, kind);
  }
  // Plays the keys and stops where they run out.
  void showUntilKeysEnd(const std::string& keys, RecordKind kind = RecordKind::BASE_LEASE) {
    EXPECT_THROW(show(keys, kind), KeyScriptExhausted);
  }
};

// ------------------------------------------------------------ the list

TEST_F(TenantRecoveryPagesTest, ListShowsEachRecoveryThenAddAndContinue) {
  recovery(1, blockOf({1, 1}), "CPI ADJ INDEX:CPIU");
  recovery(2, blockOf({5, 1, 3}), "COMMON AREA");
  EXPECT_EQ(show("{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(m.row(2), std::string(26, ' ') + "Tenant Base Lease Recoveries");
  EXPECT_EQ(m.row(3), std::string(32, ' ') + "Tenant #1 BAKERY");
  EXPECT_EQ(m.row(5), std::string(11, ' ') + "Update Recovery #1 [ ] CPI Rental Adjustment: CPI ADJ INDEX:CPIU");
  EXPECT_EQ(m.row(6, 19), "Recovery #2 [ ] Global Escalation # 3: COMMON AREA");
  EXPECT_EQ(m.row(7, 31), "[ ] Add up to 5 Recoveries");
  EXPECT_EQ(m.row(8, 31), "[ ] Continue with Tenant Input");
}

TEST_F(TenantRecoveryPagesTest, SevenRecoveriesLeaveNoAddLineAndRenewalsOfferTheCopy) {
  for (int k = 1; k <= 7; ++k) recovery(k, blockOf({3, 1, 1200}), "R" + std::to_string(k), RecoveryKind::RENEWAL);
  show("{ESC}", RecordKind::RENEWAL);
  EXPECT_EQ(m.row(2), std::string(24, ' ') + "Tenant Renewal Lease Recoveries");
  EXPECT_EQ(m.row(12, 31), "[ ] Establish the same as Base Lease");
  EXPECT_EQ(m.row(13, 31), "[ ] Continue with Tenant Input");
}

TEST_F(TenantRecoveryPagesTest, PageKeysOfTheList) {
  EXPECT_EQ(show("{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(show("{DOWN}{ENTER}"), PageMove::NEXT);  // Continue with Tenant Input
  EXPECT_EQ(show("{PGUP}"), PageMove::PREVIOUS);
  EXPECT_EQ(show("{HOME}"), PageMove::FIRST_PAGE);
  EXPECT_EQ(show("{END}"), PageMove::SAVE);
  EXPECT_EQ(show("{F10}"), PageMove::ABANDON);
}

// ------------------------------------------------------------ adding, changing, deleting

TEST_F(TenantRecoveryPagesTest, AddsAnAmountsWithGrowthRecovery) {
  // Add, the third method; name, (no cost centers), $1,200 then $1.50.
  const std::string keys = "{ENTER}" + toMethod(RecoveryMethod::AMOUNTS_WITH_GROWTH) +
                           "{ENTER}CAM CHARGES{ENTER}{ENTER}1200{ENTER}1.5{ENTER}{PGDN}{PGDN}";
  EXPECT_EQ(show(keys), PageMove::NEXT);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({3, 2, 1200, 1.5f}));
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 1), "CAM CHARGES       ");
  EXPECT_EQ(m.row(5, 19), "Recovery #1 [ ] Amounts with growth  : CAM CHARGES");
  EXPECT_EQ(state.entry_mode(), mode::UPDATE_ENTRY);  // the tenant's own, again
}

TEST_F(TenantRecoveryPagesTest, DeletingTheSecondOfThreeMovesTheThirdUp) {
  recovery(1, blockOf({3, 1, 100}), "ONE");
  recovery(2, blockOf({3, 1, 200}), "TWO");
  recovery(3, blockOf({3, 1, 300}), "THREE");
  showUntilKeysEnd("{DOWN}{ENTER}");
  EXPECT_EQ(m.row(18, 8), "Press \x11\xC4\xD9 to update, select another to redo, or press Del to delete");
  EXPECT_EQ(m.row(12, 18, 3), "[X]");  // its method
  EXPECT_EQ(show("{DOWN}{ENTER}{DEL}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(c(2, 2), 300.0f);
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 2), "THREE             ");
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 3), RecoveryBlock{});
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 3), std::string(18, ' '));
}

TEST_F(TenantRecoveryPagesTest, MethodsThatNeedReferenceDataAreRefused) {
  // No market rates, expenses or globals: CPI, pro rata and global escalation.
  showUntilKeysEnd("{ENTER}{ENTER}{DOWN}{ENTER}" + test::repeat("{DOWN}", 3) + "{ENTER}");
  EXPECT_EQ(m.row(10, 21), "INVALID SELECTION UNTIL CPI INDEX HAS BEEN ENTERED");
  EXPECT_EQ(m.row(11, 21), "INVALID SELECTION UNTIL EXPENSES HAVE BEEN ENTERED");
  EXPECT_EQ(m.row(14, 21), "INVALID SELECTION UNTIL GLOBALS HAVE BEEN ENTERED");
  EXPECT_EQ(show("{ENTER}{ENTER}{ESC}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(count(), 0);
}

TEST_F(TenantRecoveryPagesTest, SameMethodKeepsTheValuesAnotherStartsAfresh) {
  recovery(1, blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 5}), "CAM");
  // The selection starts on the recovery's method: Enter keeps it, and an
  // empty entry keeps the stored value.
  EXPECT_EQ(show("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{PGDN}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 5}));
  // Rates in combination instead: the page starts afresh and its first line
  // is required, so PgDn is refused; Esc leaves without writing.
  EXPECT_EQ(show("{ENTER}{DOWN}{ENTER}{PGDN}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(m.row(25), "  That key not allowed until this page is complete.");
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({3, 1, 1200, 0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 1), "CAM               ");
}

TEST_F(TenantRecoveryPagesTest, HomeAndEndWriteTheRecoveryEscWritesNothing) {
  recovery(1, blockOf({3, 1, 1200}), "CAM");
  // To year 1 (name, cost center), a new amount, then End: saved.
  EXPECT_EQ(show("{ENTER}{ENTER}{DOWN}{DOWN}2400{ENTER}{END}"), PageMove::SAVE);
  EXPECT_EQ(c(1, 2), 2400.0f);
  EXPECT_EQ(show("{ENTER}{ENTER}{DOWN}{DOWN}3600{ENTER}{HOME}"), PageMove::FIRST_PAGE);
  EXPECT_EQ(c(1, 2), 3600.0f);
  EXPECT_EQ(show("{ENTER}{ENTER}{DOWN}{DOWN}9999{ENTER}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(c(1, 2), 3600.0f);
}

// ------------------------------------------------------------ field rules

TEST_F(TenantRecoveryPagesTest, ContinuedAmountOnlyForRenewalsAndOptions) {
  const std::string keys = "{ENTER}" + toMethod(RecoveryMethod::AMOUNTS_WITH_GROWTH) + "{ENTER}{ENTER}{ENTER}*CON{ENTER}{PGDN}";
  EXPECT_EQ(show(keys + "{ESC}", RecordKind::RENEWAL), PageMove::ABANDON);
  EXPECT_EQ(record.recovery(RecoveryKind::RENEWAL, 1), blockOf({3, 1, -99}));
  EXPECT_EQ(m.row(5, 19), "Recovery #1 [ ] Amounts with growth  :");
  // The base lease of a base record refuses it: year 1 stays empty, and a
  // new recovery without an amount is not written.
  EXPECT_EQ(show(keys + "{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(count(), 0);
}

TEST_F(TenantRecoveryPagesTest, CpiPageRefusals) {
  marketRates({"CPIU"});
  // The index by F1; base index 49 refused, offset 10 refused, 120 taken;
  // (percent, base rent); an amount limit of 100 refused, 150 taken; its kind.
  const std::string keys = "{ENTER}{ENTER}{F1}{ENTER}{ENTER}49{ENTER}{DOWN}10{ENTER}{UP}120{ENTER}{ENTER}{ENTER}"
                           "{DOWN}{ENTER}100{ENTER}150{ENTER}{ENTER}{PGDN}{ESC}";
  EXPECT_EQ(show(keys), PageMove::ABANDON);
  ASSERT_EQ(count(), 1);
  const RecoveryBlock b = record.recovery(RecoveryKind::BASE_LEASE, 1);
  EXPECT_EQ(b.value(0), 1.0f);
  EXPECT_EQ(b.value(1), 1.0f);
  EXPECT_EQ(b.value(2), 120.0f);
  EXPECT_EQ(b.value(4), 100.0f);  // a new CPI recovery adjusts all of the rent
  EXPECT_EQ(b.value(6), 150.0f);
  EXPECT_EQ(b.value(7), 4.0f);  // an amount per year
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 1), "CPI ADJ INDEX:CPIU");
}

TEST_F(TenantRecoveryPagesTest, CpiIndexCannotBeTyped) {
  marketRates({"CPIU"});
  showUntilKeysEnd("{ENTER}{ENTER}1{ENTER}{PGDN}");
  EXPECT_EQ(m.row(25), "  That key not allowed until this page is complete.");
}

TEST_F(TenantRecoveryPagesTest, CpiBaseRentReferenceKeepsAnEnteredLimit) {
  marketRates({"CPIU", "OFFC"});
  recovery(1, blockOf({1, 1, 0, 0, 100, 0, 5, 1, 0}), "CPI");
  // Update: to the base rent (index, cost center, base index, years,
  // percent) and pick market rate 2 there.
  show("{ENTER}{ENTER}" + test::repeat("{DOWN}", 5) + "{F1}{DOWN}{ENTER}{PGDN}{ESC}");
  EXPECT_EQ(c(1, 3), -2.0f);
  EXPECT_EQ(c(1, 6), 5.0f);
  EXPECT_EQ(c(1, 7), 1.0f);
}

TEST_F(TenantRecoveryPagesTest, DirectInputYearTwoThousandIsRefusedWithAMessage) {
  const std::string toFirstYear = "{ENTER}" + toMethod(RecoveryMethod::DIRECT_INPUT) + "{ENTER}{ENTER}{ENTER}{ENTER}";
  showUntilKeysEnd(toFirstYear + "100{ENTER}");
  EXPECT_EQ(m.row(24), "  The year 2000 (100) cannot be entered: its two digits 00 mean no year.");
  // 2004 is typed as 104 and kept as 04; its amount follows.
  EXPECT_EQ(show(toFirstYear + "104{ENTER}1200{ENTER}{PGDN}{ESC}"), PageMove::ABANDON);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(c(1, 1), 1200.0f);
  EXPECT_EQ(c(1, 6), 4.0f);
  EXPECT_EQ(c(1, 8), 0.0f);
}

TEST_F(TenantRecoveryPagesTest, DirectInputWithoutYearsIsNotWrittenRecurringIs) {
  const std::string toKind = "{ENTER}" + toMethod(RecoveryMethod::DIRECT_INPUT) + "{ENTER}{ENTER}{ENTER}";
  EXPECT_EQ(show(toKind + "{ENTER}{PGDN}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(count(), 0);
  // A recurring charge of $500 from month 3, every 0 months: at least every month, at least once.
  EXPECT_EQ(show(toKind + "{DOWN}{DOWN}{ENTER}500{ENTER}3{ENTER}0{ENTER}{PGDN}{ESC}"), PageMove::ABANDON);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({7, 500, 3, 1, 1, 0, 0, 0, 2}));
}

TEST_F(TenantRecoveryPagesTest, RatesLineWithItsOperatorAndTheLineDeleted) {
  // Line 1: $3 and Add; line 2: $2 and Ceiling; then Del on line 1.
  const std::string keys = "{ENTER}" + toMethod(RecoveryMethod::RATES_IN_COMBINATION) +
                           "{ENTER}{ENTER}{ENTER}3{ENTER}{ENTER}2{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}{PGDN}";
  EXPECT_EQ(show(keys + "{ESC}"), PageMove::ABANDON);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({4, 0, 14000, 3, 2, 0, 0, 0, 1}));
  showUntilKeysEnd("{ENTER}{ENTER}");
  EXPECT_EQ(m.row(9, 4, 18), "     Add      3.00");
  EXPECT_EQ(m.row(10, 4, 18), " Ceiling      2.00");
  show("{ENTER}{ENTER}{ENTER}{ENTER}{DEL}{PGDN}{ESC}");
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({4, 0, 40000, 2, 0, 0, 0, 0, 1}));
}

TEST_F(TenantRecoveryPagesTest, GlobalEscalationPicksOneGlobalRecovery) {
  state.global_recovery_count() = 2;
  m.session.store.put(store_map::kGlobalRecoveryNames.name(1), "TAX1");
  m.session.store.put(store_map::kGlobalRecoveryNames.name(2), "CAM2");
  m.session.store.put(store_map::kGlobalRecoveryReferenceNames.name(2), "COMMON AREA");
  const std::string keys = "{ENTER}" + toMethod(RecoveryMethod::GLOBAL_ESCALATION) + "{ENTER}";
  // Nothing picked: PgDn is refused.
  showUntilKeysEnd(keys + "{PGDN}");
  EXPECT_EQ(m.row(5, 1, 38), "Recovery #1:Global Escalation #   " + std::string(4, '\xB1'));
  EXPECT_EQ(m.row(25), "  That key not allowed until this page is complete.");
  EXPECT_EQ(show(keys + "{F1}{DOWN}{ENTER}{PGDN}{ESC}"), PageMove::ABANDON);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1), blockOf({5, 1, 2}));
  EXPECT_EQ(m.row(5, 19), "Recovery #1 [ ] Global Escalation # 2: COMMON AREA");
}

// ------------------------------------------------------------ the copy to the renewals

TEST_F(TenantRecoveryPagesTest, EstablishTheSameAsBaseLease) {
  recovery(1, blockOf({1, 1, 120, 6, 100, 0, 5, 1, 0, 2}), "CPI");
  recovery(2, blockOf({2, 1, 1, 4, 0, 0, 0, 0, 0}), "TAXES");
  recovery(3, blockOf({2, 1, 1, 0, 5000, 0, 0, 0, 0}), "INSURANCE");
  recovery(4, blockOf({3, 3, 1200, 1300, 1400, 0, 0, 0, 5}), "CAM");
  recovery(5, blockOf({4, 0, 10000, 3}), "RATES");
  EXPECT_EQ(show("{DOWN}{ENTER}{ESC}", RecordKind::RENEWAL), PageMove::ABANDON);
  ASSERT_EQ(count(RecoveryKind::RENEWAL), 5);
  const auto renewal = RecoveryKind::RENEWAL;
  EXPECT_EQ(record.recovery(renewal, 1), blockOf({1, 1, 0, 0, 100, 0, 5, 1, 0, 2}));
  EXPECT_EQ(record.recovery(renewal, 2), blockOf({2, 1, 1, 3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(record.recovery(renewal, 3), blockOf({2, 1, 1, 0, 5000, 0, 0, 0, 0}));
  EXPECT_EQ(record.recovery(renewal, 4), blockOf({3, 1, -99, 0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(record.recovery(renewal, 5), blockOf({4, 0, 10000, 3}));
  EXPECT_EQ(record.recoveryName(renewal, 4), "CAM               ");
  EXPECT_EQ(m.row(8, 19), "Recovery #4 [ ] Amounts with growth  : CAM");
}

}  // namespace
}  // namespace lr
