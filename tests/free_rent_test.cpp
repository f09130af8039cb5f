// Hand-worked free rent and free recoveries: the months waived, their results and their lines of the monthly
// revenue file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "compute/free_rent.h"
#include "lease_fixture.h"

namespace lr {
namespace {

using test::LeaseFixture;
using test::repeated;

float freeRent(const LeaseFixture& f, int year) { return f.result(RevenueCode::FREE_RENT, year); }

TEST(FreeRent, MonthsOfTheBaseLeaseByNumberOrByMarketRate) {
  // 1,000 sq ft at $12 from January 1990: 1,000 a month. Free months are
  // typed, or a market rate whose value in the start year plus one half,
  // cut to a whole number, gives them.
  struct Case {
    float field;
    float marketRate;
    float expectedYear1;
  };
  const std::array<Case, 5> cases{{
      {3.0f, 0.0f, -3000.0f},
      {-1.0f, 2.6f, -3000.0f},  // 2.6 + 0.5 = 3.1: 3 months
      {-1.0f, 2.4f, -2000.0f},  // 2.9: 2 months
      {-1.0f, 0.4f, 0.0f},      // 0.9: none
      {0.0f, 0.0f, 0.0f},
  }};
  for (const Case& c : cases) {
    LeaseFixture f(90, 1, 5);
    f.lease(90, 1, 94, 12, 1000.0f, 12.0f);
    f.marketRate(1, c.marketRate);
    f.record.setLeaseSingle(lease_single::kFreeRentMonths, c.field);
    f.compute();
    EXPECT_FLOAT_EQ(freeRent(f, 1), c.expectedYear1) << c.field << " " << c.marketRate;
    EXPECT_FLOAT_EQ(freeRent(f, 2), 0.0f);
    // The minimum rent keeps its free months.
    EXPECT_FLOAT_EQ(f.minimumRent(1), 12000.0f);
  }
}

TEST(FreeRent, TheFreeLineComesBeforeTheRentAndIsWrittenNegated) {
  LeaseFixture f(90, 1, 5);
  f.lease(90, 1, 94, 12, 1000.0f, 12.0f);
  f.record.setLeaseSingle(lease_single::kFreeRentMonths, 3.0f);
  f.compute(60);
  EXPECT_EQ(f.tc->R.descriptor(codeNumber(RevenueCode::FREE_RENT)), 16.0f);
  EXPECT_EQ(f.tc->monthlyRevenueLines(), "  1,16, 0, 16,  1,  3,-1000,-1000,-1000\r\n"
                                         "  1, 1, 0,  1,  1, 60" +
                                             repeated(", 1000", 60) + "\r\n");
}

TEST(FreeRent, TenFreeMonthsOfALeaseBegunEightMonthsBeforeTheAnalysisLeaveTwo) {
  // May 1989 is month -7: months -7 .. 2 are free, 1 and 2 within the analysis.
  LeaseFixture f(90, 1, 5);
  f.lease(89, 5, 94, 12, 1000.0f, 12.0f);
  f.record.setLeaseSingle(lease_single::kFreeRentMonths, 10.0f);
  f.compute(60);
  EXPECT_FLOAT_EQ(freeRent(f, 1), -2000.0f);
  EXPECT_EQ(f.tc->monthlyRevenueLines().substr(0, 35), "  1,16, 0, 16,  1,  2,-1000,-1000\r\n");
}

TEST(FreeRent, ARenewalTermTakesItsOwnFreeMonths) {
  // The lease ends in December 1991; renewal 1 of two years at market rate
  // 1 ($15) from January 1992 (month 25): 1,250 a month, two months free.
  LeaseFixture f(90, 1, 5);
  f.lease(90, 1, 91, 12, 1000.0f, 12.0f);
  f.marketRate(1, 15.0f);
  f.record.setRenewal(0, renewal_attribute::kTermLength, 2.0f);
  f.record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
  f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
  f.record.setRenewal(0, renewal_attribute::kFreeRentMonths, 2.0f);
  f.compute(60);
  EXPECT_FLOAT_EQ(freeRent(f, 1), 0.0f);
  EXPECT_FLOAT_EQ(freeRent(f, 3), -2500.0f);
  EXPECT_FLOAT_EQ(f.minimumRent(3), 15000.0f);
  EXPECT_NE(f.tc->monthlyRevenueLines().find("  1,16, 1, 16, 25, 26,-1250,-1250\r\n  1, 1, 1,  1, 25, 48"),
            std::string::npos)
      << f.tc->monthlyRevenueLines();
}

TEST(FreeRecoveries, WhichRecoveriesATermFrees) {
  // The base lease's choice and list are S[101..104], the renewals'
  // S[112..115]; 0 none, 1 all, 2 those of the listed cost centers.
  struct Case {
    int renewal;
    float choice;
    std::array<float, 3> list;
    int costCenter;
    bool freed;
  };
  const std::array<Case, 9> cases{{
      {0, 0.0f, {3, 0, 0}, 3, false},
      {0, 1.0f, {0, 0, 0}, 0, true},
      {0, 1.0f, {0, 0, 0}, 5, true},
      {0, 2.0f, {3, 0, 0}, 3, true},
      {0, 2.0f, {3, 0, 0}, 2, false},
      {0, 2.0f, {1, 2, 3}, 3, true},
      {0, 2.0f, {0, 0, 0}, 0, false},
      {1, 1.0f, {0, 0, 0}, 4, true},
      {1, 2.0f, {0, 4, 0}, 4, true},
  }};
  for (const Case& c : cases) {
    TenantRecord record;
    const int choiceField = c.renewal ? lease_single::kRenewalFreeRentRecoveries : lease_single::kFreeRentRecoveries;
    const int listField = c.renewal ? lease_single::kRenewalFreeRentCostCenters : lease_single::kFreeRentCostCenters;
    record.setLeaseSingle(choiceField, c.choice);
    for (int k = 0; k < 3; ++k) record.setLeaseSingle(listField + k, c.list[static_cast<std::size_t>(k)]);
    LeaseTerm term;
    term.renewal = c.renewal;
    EXPECT_EQ(termFreesRecovery(record, term, c.costCenter), c.freed)
        << c.renewal << " " << c.choice << " cost center " << c.costCenter;
    // The other kind's fields free nothing.
    term.renewal = c.renewal ? 0 : 1;
    EXPECT_FALSE(termFreesRecovery(record, term, c.costCenter));
  }
}

TEST(FreeRecoveries, TheFreeMonthsOfARecoveryAreTakenOutBeforeItIsPosted) {
  // Three free months; a recovery of amounts with growth (method 3) of cost
  // center 3, 80 a month, with only cost center 3 freed.
  LeaseFixture f(90, 1, 5);
  f.lease(90, 1, 94, 12, 1000.0f, 12.0f);
  f.record.setLeaseSingle(lease_single::kFreeRentRecoveries, 2.0f);
  f.record.setLeaseSingle(lease_single::kFreeRentCostCenters, 3.0f);
  f.prepare(60);
  TenantComputation& tc = *f.tc;
  LeaseRun run(tc, leaseCarryOver(f.tenant));
  LeaseTerm term;
  term.months = recordTermMonths(tc.record, run.settings);
  term.free_rent_months = 3;

  for (const int costCenter : {2, 3}) {
    for (MonthIndex m = 1; m <= 60; ++m) tc.A(m) = 80.0f;
    tc.beginRecovery(1, 3, costCenter);
    takeOutFreeRecoveries(run, term);
    // A(m) is left for the recovery's own posting.
    EXPECT_FLOAT_EQ(tc.A(1), 80.0f);
    EXPECT_FLOAT_EQ(tc.A(60), 80.0f);
    tc.post(RevenueCode::RECOVERY, 1, 1, 60);
    tc.endRecovery();
  }
  EXPECT_FLOAT_EQ(tc.R(codeNumber(RevenueCode::FREE_RECOVERIES), 1), -240.0f);
  EXPECT_FLOAT_EQ(tc.R(4, 1), 1920.0f);
  EXPECT_EQ(tc.R.descriptor(codeNumber(RevenueCode::FREE_RECOVERIES)), 15.0f);
  const std::string recovery = "  1, 4, 3,  1,  1, 60" + repeated(", 80", 60) + "\r\n";
  EXPECT_EQ(tc.monthlyRevenueLines(), recovery + "  1,15, 3, 15,  1,  3,-80,-80,-80\r\n" + recovery);
}

}  // namespace
}  // namespace lr
