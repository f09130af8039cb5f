/*
 * Exercises how one tenant's monthly amounts become yearly results, result descriptors and monthly
 * revenue lines. The fixture builds a pass and a tenant computation; a test then writes months
 * into A, calls post and reads back R, its descriptors or the buffered text. Posting consumes A,
 * so it has to be filled again before the next posting. The tests at the end use result blocks,
 * sales profiles and series references on their own, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shared/store_map.h"
#include "compute/lease_computation.h"
#include "compute/tenant_computation.h"
#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

// Returns the error number, or 0 when the action ends normally, so comparing with 0 asserts
// success. An exception of another type is not caught and fails the test.
int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}

// The members are destroyed in reverse order, so tc goes first, before the tenant and the pass it
// was built from.
struct ComputationPosting : ::testing::Test {
  test::TestMachine m;
  std::unique_ptr<ComputationPass> pass;
  TenantState tenant;
  std::unique_ptr<TenantComputation> tc;

  // Must run before anything touches tc, which is null until then. Each call builds a new pass and
  // computation, so a test can call it once per case.
  void prepare(bool fiscal, int startMonth, bool monthlyFile = false, MonthIndex windowEnd = 372) {
    SharedState& state = m.session.state;
    state.start_year() = 90;
    state.start_month() = static_cast<std::int16_t>(startMonth);
    state.fiscal_year_flag() = fiscal ? 1 : 0;
    state.analysis_years() = 5;
    pass = std::make_unique<ComputationPass>(m.session);
    // The calendar is derived from the shared state, so start month, fiscal flag and analysis
    // years have to be set before this line, and the fiscal offset in turn comes from the
    // calendar.
    pass->calendar = AnalysisCalendar::of(state);
    pass->fiscal_offset = pass->calendar.fiscalOffset();
    pass->writes_monthly_revenue = monthlyFile;
    pass->window_end = windowEnd;
    beginFeeAndVacancyPass(*pass);
    tenant.clear();
    // This number is the first column of every line expected from monthlyRevenueLines.
    tenant.tenant_number = 7;
    tc = std::make_unique<TenantComputation>(*pass, tenant);
    tc->resetForRecord();
  }
  // Both ends are included, and months outside the range keep what they held. Posting clears A, so
  // tests call this before each posting that reads it.
  void fill(MonthIndex first, MonthIndex last, float amount) {
    for (MonthIndex mo = first; mo <= last; ++mo) tc->A(mo) = amount;
  }
};

// The window of 24 months from month 7 gives two full fiscal years of 12 * 100 = 1200. The
// descriptor takes the identifier passed to post, and the monthly rent stays readable in
// term_minimum_rent after A has been cleared.
TEST_F(ComputationPosting, ResultsByFiscalYearAndACopyOfTheMinimumRent) {
  prepare(true, 7);
  fill(7, 30, 100.0f);
  EXPECT_EQ(tc->post(RevenueCode::MINIMUM_RENT, 1, 7, 30), 1);
  // Months 7..18 are fiscal year 1, 19..30 year 2.
  EXPECT_EQ(tc->R(1, 1), 1200.0f);
  EXPECT_EQ(tc->R(1, 2), 1200.0f);
  EXPECT_EQ(tc->R(1, 3), 0.0f);
  EXPECT_EQ(tc->R.descriptor(1), 1.0f);
  EXPECT_EQ(tc->term_minimum_rent(30), 100.0f);
  // The assertion stops at the first month that is not zero, so a failure reports one month
  // instead of several hundred.
  for (MonthIndex mo = 1; mo <= kMonthSlots; ++mo) ASSERT_EQ(tc->A(mo), 0.0f) << "A is cleared, month " << mo;
}

// With a fiscal start in month 7, months 1 to 5 belong to no result year, so their amounts are
// dropped without an error. The descriptor is still set, because the code itself was posted.
TEST_F(ComputationPosting, MonthsBeforeAFiscalStartAreNotPosted) {
  prepare(true, 7);
  fill(1, 5, 10.0f);  // years 0 and below
  tc->post(RevenueCode::ALTERATIONS, 18, 1, 5);
  for (int y = 1; y <= 31; ++y) EXPECT_EQ(tc->R(18, y), 0.0f);
  EXPECT_EQ(tc->R.descriptor(18), 18.0f);
}

// A recovery gets the first free code from 4 upward, and an identifier seen before goes back to
// its own code. Here 1 takes 4, -1 takes 5, 101 takes 6, the second 1 returns to 4 and 201 takes
// 7.
TEST_F(ComputationPosting, RecoveryCodesAreAllocatedByIdentifier) {
  prepare(false, 1);
  const std::vector<int> identifiers{1, -1, 101, 1, 201};
  const std::vector<int> codes{4, 5, 6, 4, 7};
  for (std::size_t i = 0; i < identifiers.size(); ++i) {
    fill(1, 12, 1.0f);
    EXPECT_EQ(tc->post(RevenueCode::RECOVERY, identifiers[i], 1, 12), codes[i]) << identifiers[i];
  }
  // Identifier 1 was posted twice with 12 months of 1 each, and the postings add up to 24.
  EXPECT_EQ(tc->R(4, 1), 24.0f);
  EXPECT_EQ(tc->R.descriptor(5), -1.0f);
  EXPECT_EQ(tc->R.descriptor(6), 101.0f);
  EXPECT_EQ(tc->R.descriptor(7), 201.0f);
}

// Codes 4 to 14 hold eleven identifiers. The twelfth finds no free code, so it is added to code 14
// and the descriptor there changes from 111 to 400. From then on 111 matches no descriptor and
// lands in code 14 by the same overflow rule.
TEST_F(ComputationPosting, TwelfthIdentifierGoesToCodeFourteenAsOtherRecoveries) {
  prepare(false, 1);
  for (int id = 1; id <= 11; ++id) {
    fill(1, 1, 1.0f);
    EXPECT_EQ(tc->post(RevenueCode::RECOVERY, 100 + id, 1, 1), 3 + id);
  }
  EXPECT_EQ(tc->R.descriptor(14), 111.0f);
  fill(1, 1, 5.0f);
  EXPECT_EQ(tc->post(RevenueCode::RECOVERY, 112, 1, 1), 14);
  EXPECT_EQ(tc->R.descriptor(14), 400.0f);
  fill(1, 1, 5.0f);
  EXPECT_EQ(tc->post(RevenueCode::RECOVERY, 111, 1, 1), 14);  // code 14 now holds 400
  // The sum is 1 from identifier 111, then 5 from 112 and 5 from the second 111. Changing the
  // descriptor keeps the amount already there.
  EXPECT_EQ(tc->R(14, 1), 11.0f);
}

// A is left empty here: these two codes take their months from columns of T instead. Each year
// gives 12 * 10 = 120 of overage and 12 * 1000 = 12000 of sales.
TEST_F(ComputationPosting, PercentageRentAndSalesComeFromTheSalesTable) {
  prepare(false, 1);
  for (MonthIndex mo = 1; mo <= 24; ++mo) {
    tc->T(mo, sales_column::kOverage) = 10.0f;
    tc->T(mo, sales_column::kSales) = 1000.0f;
  }
  tc->post(RevenueCode::PERCENTAGE_RENT, 1, 1, 24);
  tc->post(RevenueCode::SALES_VOLUME, 2, 1, 24);
  EXPECT_EQ(tc->R(2, 2), 120.0f);
  EXPECT_EQ(tc->R(3, 1), 12000.0f);
  // This array counts from 0 while R counts years from 1, so index 0 is year 1 and index 2 is the
  // first year without postings.
  EXPECT_EQ(tc->overage_year_totals[0], 120.0f);
  EXPECT_EQ(tc->overage_year_totals[1], 120.0f);
  EXPECT_EQ(tc->overage_year_totals[2], 0.0f);
}

TEST_F(ComputationPosting, FreeRentAndFreeRecoveriesAreTakenOffTheirResults) {
  // A free January: 1,000 of rent and 80 of recoveries waived. The results
  // hold them negated, the lines show them negated as well.
  prepare(false, 1, true, 12);
  fill(1, 1, 1000.0f);
  EXPECT_EQ(tc->post(RevenueCode::FREE_RENT, standardField4(RevenueCode::FREE_RENT), 1, 1), 16);
  // Lines posted between beginRecovery and endRecovery carry 3 in the third column, while the rent
  // posted before it carries 0.
  tc->beginRecovery(1, 3, 0);
  fill(1, 1, 80.0f);
  EXPECT_EQ(tc->post(RevenueCode::FREE_RECOVERIES, standardField4(RevenueCode::FREE_RECOVERIES), 1, 1), 15);
  tc->endRecovery();
  EXPECT_EQ(tc->R(16, 1), -1000.0f);
  EXPECT_EQ(tc->R(15, 1), -80.0f);
  EXPECT_EQ(tc->R.descriptor(16), 16.0f);
  // Lines stand in the order of posting, not of code, so code 16 comes before code 15.
  EXPECT_EQ(tc->monthlyRevenueLines(),
            "  7,16, 0, 16,  1,  1,-1000\r\n"
            "  7,15, 3, 15,  1,  1,-80\r\n");
}

// With the window ending at month 3, the rent of months 2 to 5 is cut to a line for 2 to 3.
// Amounts are written whole, so 50.25 appears as 50 while the stored months keep their fractions.
TEST_F(ComputationPosting, LinesAreBufferedForTheRecordAndCutAtTheWindow) {
  prepare(false, 1, true, 3);
  fill(2, 5, 50.25f);
  tc->post(RevenueCode::MINIMUM_RENT, 1, 2, 5);
  tc->beginRecovery(2, 3, 0);
  fill(4, 6, 7.0f);
  tc->post(RevenueCode::RECOVERY, 2, 4, 6);  // starts after the window: no line
  fill(1, 2, 7.0f);
  tc->post(RevenueCode::RECOVERY, 2, 1, 2);
  tc->endRecovery();
  tc->term = LeaseTermId::renewalTerm(1);
  tc->postTermAmount(RevenueCode::TAX_COMMISSIONS, 1, 12, 99.5f);  // transfer files are off
  EXPECT_EQ(tc->monthlyRevenueLines(),
            "  7, 1, 0,  1,  2,  3, 50, 50\r\n"
            "  7, 4, 3,  2,  1,  2, 7, 7\r\n");
  // The same call that left no line above now adds one, so the flag is read at each posting and
  // not once at the start. The amount 99.5 is written as 100.
  pass->generate_transfer_files = true;
  tc->postTermAmount(RevenueCode::TAX_COMMISSIONS, 1, 12, 99.5f);
  EXPECT_NE(tc->monthlyRevenueLines().find("  7,20, 1,  1, 12, 100\r\n"), std::string::npos);
}

// With writes_monthly_revenue off, a posting that covers a whole year still leaves the line buffer
// empty.
TEST_F(ComputationPosting, NothingIsBufferedWithoutMonthlyFiles) {
  prepare(false, 1);
  fill(1, 12, 1.0f);
  tc->post(RevenueCode::MINIMUM_RENT, 1, 1, 12);
  EXPECT_EQ(tc->monthlyRevenueLines(), "");
}

TEST_F(ComputationPosting, FaultsAreErrorsNotCrashes) {
  prepare(false, 1);
  tc->A(3) = std::numeric_limits<float>::infinity();
  EXPECT_EQ(errorOf([&] { tc->post(RevenueCode::MINIMUM_RENT, 1, 1, 12); }), kOverflowError);
  EXPECT_EQ(tc->R(1, 1), 0.0f);  // nothing posted
  EXPECT_EQ(errorOf([&] { tc->post(RevenueCode::MINIMUM_RENT, 1, 0, 12); }), kSubscriptError);
  EXPECT_EQ(errorOf([&] { tc->post(RevenueCode::MINIMUM_RENT, 1, 1, 374); }), kSubscriptError);
  // post refuses this code even with a valid month range; its amounts go through postTermAmount
  // instead.
  EXPECT_EQ(errorOf([&] { tc->post(RevenueCode::TAX_COMMISSIONS, 20, 1, 1); }), kSubscriptError);
  EXPECT_EQ(errorOf([&] { (void)tc->A(374); }), kSubscriptError);
  EXPECT_EQ(errorOf([&] { (void)checkedDivide(1.0f, 0.0f); }), kDivisionByZeroError);
  // The quotient would be about 3e48, beyond the float maximum of about 3.4e38. That is an
  // overflow, while a zero divisor has an error number of its own.
  EXPECT_EQ(errorOf([&] { (void)checkedDivide(3.0e38f, 1.0e-10f); }), kOverflowError);
  EXPECT_EQ(checkedDivide(3.0f, 2.0f), 1.5f);
}

// Only months inside the posted range are examined. Infinity in month 13 is harmless to a posting
// of 1 to 12, whereas NaN or either infinity in month 1, 7 or 12 fails it. The largest float
// passes, because eleven further months of 1 do not carry the sum to infinity, and so does the
// smallest denormal.
TEST_F(ComputationPosting, AnAmountThatIsNoNumberFailsThePostingOnlyInsideItsMonths) {
  struct Case {
    float amount;
    MonthIndex month;
    bool fails;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases{{infinity, 1, true},
                                {-infinity, 12, true},
                                {std::numeric_limits<float>::quiet_NaN(), 7, true},
                                {std::numeric_limits<float>::max(), 5, false},
                                {-std::numeric_limits<float>::denorm_min(), 6, false},
                                {infinity, 13, false}};
  for (const Case& c : cases) {
    // A new computation for each case, so an amount left by a failed posting cannot reach the next
    // one.
    prepare(false, 1);
    fill(1, 12, 1.0f);
    tc->A(c.month) = c.amount;
    const int error = errorOf([&] { tc->post(RevenueCode::MINIMUM_RENT, 1, 1, 12); });
    EXPECT_EQ(error, c.fails ? kOverflowError : 0) << c.amount << " in month " << c.month;
  }
}

// Counts read from a record are used as loop limits and subscripts, so they are checked on
// reading: 7 base recoveries pass and 8 do not, and a negative count is refused. The limit itself
// is allowed, as 12 of 12 steps shows, but a fraction or NaN is refused and not truncated.
TEST_F(ComputationPosting, CountsFromTheRecordAreChecked) {
  prepare(false, 1);
  tc->record.setLeaseInt(lease_int::kBaseRecoveryCount, 7);
  EXPECT_EQ(tc->baseRecoveryCount(), 7);
  tc->record.setLeaseInt(lease_int::kBaseRecoveryCount, 8);
  EXPECT_EQ(errorOf([&] { (void)tc->baseRecoveryCount(); }), kSubscriptError);
  tc->record.setLeaseInt(lease_int::kRenewalTermCount, -1);
  EXPECT_EQ(errorOf([&] { (void)tc->renewalTermCount(); }), kSubscriptError);
  EXPECT_EQ(TenantComputation::checkedCount(12.0f, 12, "steps"), 12);
  EXPECT_EQ(errorOf([&] { (void)TenantComputation::checkedCount(2.5f, 12, "steps"); }), kSubscriptError);
  EXPECT_EQ(errorOf([&] { (void)TenantComputation::checkedCount(NAN, 12, "steps"); }), kSubscriptError);
}

// -2.5 must give -3, which tells this rule from rounding halves to even, where it would be -2. The
// descriptor of code 4 is no amount and has to come through unchanged.
TEST(ComputationResults, RoundingHalvesAwayFromZeroLeavesDescriptors) {
  ResultsBlock r;
  r(1, 1) = 1.5f;
  r(1, 2) = -1.5f;
  r(2, 31) = 0.49f;
  r(20, 5) = -2.5f;
  r.setDescriptor(4, 101.0f);
  r.roundToWholeAmounts();
  EXPECT_EQ(r(1, 1), 2.0f);
  EXPECT_EQ(r(1, 2), -2.0f);
  EXPECT_EQ(r(2, 31), 0.0f);
  EXPECT_EQ(r(20, 5), -3.0f);
  EXPECT_EQ(r.descriptor(4), 101.0f);
  // Codes end at 20, so 21 is a subscript error and not a read of neighbouring memory; year 33 is
  // refused in the same way.
  EXPECT_EQ(errorOf([&] { (void)r(21, 1); }), kSubscriptError);
  EXPECT_EQ(errorOf([&] { (void)r(1, 33); }), kSubscriptError);
}

// The value and its descriptor travel separately in the record, so both are checked there before
// the block is built again from it.
TEST(ComputationResults, MoveWholeBetweenBlockAndRecord) {
  ResultsBlock r;
  r(3, 7) = 42.0f;
  r.setDescriptor(3, 3.0f);
  TenantRecord record;
  r.writeTo(record);
  EXPECT_EQ(record.result(3, 7), 42.0f);
  EXPECT_EQ(record.resultDescriptor(3), 3.0f);
  ResultsBlock back = ResultsBlock::ofRecord(record);
  EXPECT_EQ(back(3, 7), 42.0f);
}

// On a fresh machine the stored profile is all zero. It is then read as equal weights of 1 with a
// total of 12, so a division by the total stays possible.
TEST(ComputationProfile, ZeroProfileCountsEveryMonthOnce) {
  test::TestMachine m;
  SalesProfile flat = SalesProfile::fromStore(m.session.store);
  EXPECT_EQ(flat.total, 12.0f);
  EXPECT_EQ(flat(0), 1.0f);
  for (int month = 1; month <= 12; ++month)
    m.session.store.put(store_map::element(store_map::kSalesVolumeProfile, month), static_cast<float>(month));
  SalesProfile rising = SalesProfile::fromStore(m.session.store);
  EXPECT_EQ(rising.total, 78.0f);
  // Index 0 stands for December, as month % 12 gives it, so it returns the weight 12 stored for
  // month 12. The total is 1 + 2 + ... + 12 = 78.
  EXPECT_EQ(rising(0), 12.0f);
  EXPECT_EQ(rising(3), 3.0f);
}

// The table takes the number of market rates from the state, here 2. Reference 2 finds the stored
// series, while 3 and 0 name no entry and give zeros without an error.
TEST(ComputationSeries, ReferencesBeyondTheListAreZero) {
  test::TestMachine m;
  m.session.state.market_rate_count() = 2;
  const auto slot = store_map::noiSeriesSlot(109);  // market rate 2
  m.session.store.put((*slot)[4], 15.0f);           // year 5
  const SeriesReferenceTable table = SeriesReferenceTable::of(m.session.state);
  EXPECT_EQ(table.fetch(m.session.store, SeriesKind::MARKET_RATE, 2)[4], 15.0f);
  EXPECT_EQ(table.fetch(m.session.store, SeriesKind::MARKET_RATE, 3)[4], 0.0f);
  EXPECT_EQ(table.fetch(m.session.store, SeriesKind::MARKET_RATE, 0)[4], 0.0f);
}

}  // namespace
}  // namespace lr
