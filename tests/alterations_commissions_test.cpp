// Hand-worked alterations and commissions: amounts, standard commissions, payout schedules, the tax lines
// and their way through the computation into the record and the monthly revenue file.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "compute/alterations_commissions.h"
#include "lease_fixture.h"

namespace lr {
namespace {

using test::LeaseFixture;
using test::repeated;

constexpr int kStandardAlterationsRateItem = 142;

// Standard s of item 143, 144 or 145: p1..p6 into inputs 6(s - 1) + 1 .. 6s.
void setStandard(LeaseFixture& f, int item, int s, const std::array<float, 6>& p) {
  const StoreArray<float> inputs = *store_map::noiInputSlot(item);
  for (int j = 1; j <= 6; ++j) f.m.session.store.put(inputs[6 * (s - 1) + j], p[static_cast<std::size_t>(j - 1)]);
}

float result(const LeaseFixture& f, RevenueCode code, int year) { return f.result(code, year); }

void expectYears(const LeaseFixture& f, RevenueCode code, const std::vector<float>& expected, const std::string& what) {
  for (std::size_t y = 0; y < expected.size(); ++y)
    EXPECT_NEAR(result(f, code, static_cast<int>(y) + 1), expected[y], 0.05) << what << ", year " << y + 1;
}

// ------------------------------------------------------------ formulas

TEST(AlterationsAndCommissions, AmortisedPayment) {
  struct Case {
    float amount;
    float rate;
    int months;
    float payment;
  };
  const std::array<Case, 5> cases{{
      {10000.0f, 12.0f, 60, 222.44f},  // 10,000 x 0.01 / (1 - 1.01^-60) = 222.4445
      {6000.0f, 0.0f, 60, 100.0f},     // at 0 percent equal parts
      {1200.0f, 12.0f, 1, 1212.0f},    // one month: the amount with a month's interest
      {5000.0f, 12.0f, 0, 5050.0f},    // no months count one
      {5000.0f, 0.0f, 0, 5000.0f},
  }};
  for (const Case& c : cases)
    EXPECT_NEAR(amortisedPayment(c.amount, c.rate, c.months), c.payment, 0.005)
        << c.amount << " at " << c.rate << " over " << c.months;
}

TEST(AlterationsAndCommissions, StandardCommissionByTotalRentAndByLeaseYears) {
  // Percentages 6, 5, 4, 3, 2 of years 1..5 (p2..p6); 1,000 a month of rent:
  // an annual rent of 12,000.
  struct Case {
    float kind;
    int months;
    std::vector<float> yearly;
    float total;
  };
  const std::array<Case, 5> cases{{
      // p1 = 0: 6 percent of the total rent 60,000.
      {0.0f, 60, {}, 3600.0f},
      // Three years: 720, 600, 480.
      {1.0f, 36, {720, 600, 480}, 1800.0f},
      // Two and a half years: 720, 600, then 4 percent of the 6,000 left.
      {1.0f, 30, {720, 600, 240}, 1560.0f},
      // Seven years, charged for five: 720 + 600 + 480 + 360 + 240.
      {1.0f, 84, {720, 600, 480, 360, 240}, 2400.0f},
      // w/X, seven and a half years: two more years at the fifth year's 240,
      // and 2 percent of the 6,000 of the last half year.
      {2.0f, 90, {720, 600, 480, 360, 240, 240, 240, 120}, 3000.0f},
  }};
  for (const Case& c : cases) {
    StandardMethod method;
    method.p = {c.kind, 6, 5, 4, 3, 2};
    const CommissionAmount commission = standardCommission(method, 1000.0f * static_cast<float>(c.months), c.months);
    EXPECT_NEAR(commission.total, c.total, 0.01) << c.kind << " over " << c.months;
    ASSERT_EQ(commission.yearly.size(), c.yearly.size()) << c.kind << " over " << c.months;
    for (std::size_t j = 0; j < c.yearly.size(); ++j) EXPECT_NEAR(commission.yearly[j], c.yearly[j], 0.01);
  }
}

// ------------------------------------------------------------ amounts

// 1,000 sq ft from January 1991 to December 1995 at $12 (months 13..72, a
// total rent of 60,000) in an analysis from January 1990 over six years;
// market rate 1 $3, growth rate 1 6 percent, the standard alterations rate $8.
struct LeaseOf1991 : LeaseFixture {
  LeaseOf1991() : LeaseFixture(90, 1, 6) {
    lease(91, 1, 95, 12, 1000.0f, 12.0f);
    marketRate(1, 3.0f);
    growthRate(1, 6.0f);
    setSeries(kStandardAlterationsRateItem, 8.0f);
  }
};

TEST(AlterationsAndCommissions, AmountsByMethodCashedOutAtTheStart) {
  struct Case {
    RevenueCode code;
    float method;
    float figure;
    float amount;
  };
  const std::array<Case, 10> cases{{
      {RevenueCode::ALTERATIONS, 1, 0, 8000},     // the standard rate $8 on 1,000 sq ft
      {RevenueCode::ALTERATIONS, 2, 150, 150},    // 100 and above: dollars
      {RevenueCode::ALTERATIONS, 2, 1.5, 1500},   // below 100: per square foot
      {RevenueCode::ALTERATIONS, 2, -1, 3000},    // market rate 1: $3 a square foot
      {RevenueCode::COMMISSIONS, 1, 1, 3600},     // standard 1: 6 percent of the total rent
      {RevenueCode::COMMISSIONS, 2, 2500, 2500},
      {RevenueCode::COMMISSIONS, 2, 5, 5000},
      {RevenueCode::COMMISSIONS, 2, -1, 3000},
      {RevenueCode::COMMISSIONS, 3, 4, 2400},     // 4 percent of 60,000
      {RevenueCode::COMMISSIONS, 3, -1, 3600},    // growth rate 1: 6 percent
  }};
  for (const Case& c : cases) {
    LeaseOf1991 f;
    setStandard(f, store_map::kStandardCommissionsItem, 1, {0, 6, 0, 0, 0, 0});
    const int first = c.code == RevenueCode::ALTERATIONS ? lease_single::kAlterationsMethod
                                                         : lease_single::kCommissionsMethod;
    f.record.setLeaseSingle(first, c.method);
    f.record.setLeaseSingle(first + 1, c.figure);
    f.compute();
    const std::string what = std::to_string(codeNumber(c.code)) + " " + std::to_string(c.method) + " " +
                             std::to_string(c.figure);
    expectYears(f, c.code, {0, c.amount, 0, 0, 0, 0}, what);
    EXPECT_EQ(f.tc->R.descriptor(codeNumber(c.code)), static_cast<float>(codeNumber(c.code))) << what;
  }
}

TEST(AlterationsAndCommissions, PayoutSchedules) {
  // 10,000 of alterations on the 1991 lease, paid by standard 1 of item 143.
  struct Case {
    std::array<float, 6> standard;
    std::vector<float> years;
  };
  const std::array<Case, 8> cases{{
      {{0, 0, 0, 0, 0, 0}, {0, 10000, 0}},
      // Over the 60 months of the lease at 0 percent: 166.67 a month.
      {{1, 0, 0, 0, 0, 0}, {0, 2000, 2000, 2000, 2000, 2000}},
      // Over the lease at 12 percent: 222.4445 a month.
      {{1, 12, 0, 0, 0, 0}, {0, 2669.33f, 2669.33f, 2669.33f, 2669.33f, 2669.33f}},
      // Over 24 months at 0 percent: 416.67 a month, 1991 and 1992.
      {{2, 0, 24, 0, 0, 0}, {0, 5000, 5000, 0}},
      // By year: 40, 30, 20, 10, 0 percent at each anniversary.
      {{3, 40, 30, 20, 10, 0}, {0, 4000, 3000, 2000, 1000, 0}},
      // By month: 50 percent two months before the start (November 1990),
      // 25 percent six months after it and 25 percent at occupancy.
      {{4, 50, 25, 25, -2, 6}, {5000, 5000, 0}},
      // As computed is not a payout of alterations, nor is any other kind:
      // cashed out.
      {{5, 0, 0, 0, 0, 0}, {0, 10000, 0}},
      {{7, 10, 10, 10, 10, 10}, {0, 10000, 0}},
  }};
  for (const Case& c : cases) {
    LeaseOf1991 f;
    setStandard(f, store_map::kAlterationsPayoutItem, 1, c.standard);
    f.record.setLeaseSingle(lease_single::kAlterationsMethod, 2);
    f.record.setLeaseSingle(lease_single::kAlterationsFigure, 10000);
    f.record.setLeaseSingle(lease_single::kAlterationsPayout, 1);
    f.compute();
    expectYears(f, RevenueCode::ALTERATIONS, c.years, "kind " + std::to_string(c.standard[0]));
  }
}

TEST(AlterationsAndCommissions, ALeaseBegunBeforeTheAnalysisPaidItsLumpsBefore) {
  // January 1988 to June 1994, 1,000 a month: 78 months, 24 of them before
  // the analysis (from January 1990). The commission by lease years (w/X,
  // 6, 5, 4, 3, 2 percent of 12,000): 720 (1988), 600 (1989), 480, 360, 240,
  // 240 and 2 percent of the last 6,000 = 120 at the anniversaries in
  // months 1, 13, 25, 37 and 49.
  for (const float payout : {0.0f, 1.0f}) {
    LeaseFixture f(90, 1, 6);
    f.lease(88, 1, 94, 6, 1000.0f, 12.0f);
    f.state().generate_transfer_files() = 1;
    setStandard(f, store_map::kStandardCommissionsItem, 2, {2, 6, 5, 4, 3, 2});
    setStandard(f, store_map::kCommissionsPayoutItem, 1, {5, 0, 0, 0, 0, 0});
    f.record.setLeaseSingle(lease_single::kCommissionsMethod, 1);
    f.record.setLeaseSingle(lease_single::kCommissionsFigure, 2);
    f.record.setLeaseSingle(lease_single::kCommissionsPayout, payout);
    f.record.setLeaseSingle(lease_single::kAlterationsMethod, 2);
    f.record.setLeaseSingle(lease_single::kAlterationsFigure, 5000);
    f.compute(72);
    const std::string lines = f.tc->monthlyRevenueLines();
    // No alterations at all, for tax neither.
    EXPECT_EQ(f.tc->R.descriptor(codeNumber(RevenueCode::ALTERATIONS)), 0.0f);
    EXPECT_EQ(lines.find("  1,18,"), std::string::npos);
    EXPECT_EQ(lines.find("  1,21,"), std::string::npos);
    // The tax commissions of the term: 2,760, from the term's first month
    // in the analysis over its 78 months.
    EXPECT_NE(lines.find("  1,20, 0,  1, 78, 2760\r\n"), std::string::npos) << lines;
    if (payout == 0.0f) {
      EXPECT_EQ(lines.find("  1,19,"), std::string::npos) << lines;
    } else {
      expectYears(f, RevenueCode::COMMISSIONS, {480, 360, 240, 240, 120, 0}, "as computed");
    }
  }
}

TEST(AlterationsAndCommissions, RenewalsHaveThemOnlyWithTheirSwitches) {
  // The lease ends in December 1991; renewal 1 of two years at market rate 1
  // from January 1992 on 1,200 sq ft. Renewal alterations $5 a square foot,
  // cashed out; renewal commissions 5 percent. The base lease has none.
  for (const bool switches : {false, true}) {
    LeaseFixture f(90, 1, 5);
    f.lease(90, 1, 91, 12, 1000.0f, 12.0f);
    f.state().generate_transfer_files() = 1;
    f.marketRate(1, 15.0f);
    f.record.setRenewal(0, renewal_attribute::kTermLength, 2.0f);
    f.record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
    f.record.setRenewal(1, renewal_attribute::kRentMethod, -1.0f);
    f.record.setRenewal(0, renewal_attribute::kSquareFootage, 1200.0f);
    f.record.setRenewal(0, renewal_attribute::kAlterations, switches ? 1.0f : 0.0f);
    f.record.setRenewal(0, renewal_attribute::kCommissions, switches ? 1.0f : 0.0f);
    f.record.setLeaseSingle(lease_single::kRenewalAlterationsMethod, 2);
    f.record.setLeaseSingle(lease_single::kRenewalAlterationsMethod + 1, 5);
    f.record.setLeaseSingle(lease_single::kRenewalCommissionsMethod, 3);
    f.record.setLeaseSingle(lease_single::kRenewalCommissionsMethod + 1, 5);
    f.compute(60);
    // Rent 15 x 1,200 / 12 = 1,500 a month, 36,000 over the term.
    expectYears(f, RevenueCode::ALTERATIONS, {0, 0, switches ? 6000.0f : 0.0f, 0}, "alterations");
    expectYears(f, RevenueCode::COMMISSIONS, {0, 0, switches ? 1800.0f : 0.0f, 0}, "commissions");
    const std::string lines = f.tc->monthlyRevenueLines();
    EXPECT_EQ(lines.find("  1,21, 1, 25, 48, 6000\r\n") != std::string::npos, switches) << lines;
    EXPECT_EQ(lines.find("  1,20, 1, 25, 48, 1800\r\n") != std::string::npos, switches) << lines;
  }
}

// ------------------------------------------------------------ the engine

TEST(AlterationsAndCommissions, EveryLineOfABaseLeaseThroughTheComputation) {
  // January 1990 to December 1994, 1,000 a month; two months free. 10,000
  // of alterations amortised over 60 months at 12 percent (standard 1 of
  // item 143: 222.4445 a month); 5 percent commissions on the 60,000 of
  // rent, 3,000, paid 40, 30, 20, 10 and 0 percent at the anniversaries
  // (standard 2 of item 144).
  LeaseFixture f(90, 1, 5);
  f.lease(90, 1, 94, 12, 1000.0f, 12.0f);
  f.state().generate_transfer_files() = 1;
  setStandard(f, store_map::kAlterationsPayoutItem, 1, {2, 12, 60, 0, 0, 0});
  setStandard(f, store_map::kCommissionsPayoutItem, 2, {3, 40, 30, 20, 10, 0});
  f.record.setLeaseSingle(lease_single::kFreeRentMonths, 2);
  f.record.setLeaseSingle(lease_single::kAlterationsMethod, 2);
  f.record.setLeaseSingle(lease_single::kAlterationsFigure, 10000);
  f.record.setLeaseSingle(lease_single::kAlterationsPayout, 1);
  f.record.setLeaseSingle(lease_single::kCommissionsMethod, 3);
  f.record.setLeaseSingle(lease_single::kCommissionsFigure, 5);
  f.record.setLeaseSingle(lease_single::kCommissionsPayout, 2);
  f.runEngine(60);

  auto written = [&](RevenueCode code, int year) { return f.writtenResult(code, year); };
  for (int year = 1; year <= 5; ++year) {
    EXPECT_EQ(written(RevenueCode::MINIMUM_RENT, year), 12000.0f);
    EXPECT_EQ(written(RevenueCode::FREE_RENT, year), year == 1 ? -2000.0f : 0.0f);
    EXPECT_EQ(written(RevenueCode::ALTERATIONS, year), 2669.0f);  // 12 x 222.4445
  }
  const std::array<float, 5> commissions{1200, 900, 600, 300, 0};
  for (int year = 1; year <= 5; ++year)
    EXPECT_EQ(written(RevenueCode::COMMISSIONS, year), commissions[static_cast<std::size_t>(year - 1)]);
  EXPECT_EQ(f.written.resultDescriptor(codeNumber(RevenueCode::FREE_RENT)), 16.0f);
  EXPECT_EQ(f.written.resultDescriptor(codeNumber(RevenueCode::ALTERATIONS)), 18.0f);
  EXPECT_EQ(f.written.resultDescriptor(codeNumber(RevenueCode::COMMISSIONS)), 19.0f);

  std::string commissionLine = "  1,19, 0, 19,  1, 60";
  for (const float paid : commissions) commissionLine += ", " + std::to_string(static_cast<int>(paid)) + repeated(", 0", 11);
  EXPECT_EQ(f.inp, "  1,16, 0, 16,  1,  2,-1000,-1000\r\n"
                   "  1, 1, 0,  1,  1, 60" +
                       repeated(", 1000", 60) + "\r\n" + "  1,18, 0, 18,  1, 60" + repeated(", 222", 60) + "\r\n" +
                       "  1,21, 0,  1, 60, 10000\r\n"
                       "  1,20, 0,  1, 60, 3000\r\n" +
                       commissionLine + "\r\n");
}

}  // namespace
}  // namespace lr
