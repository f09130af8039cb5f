// The renewal rent and renewal sales pages of the tenant program, driven by key scripts.
#include <gtest/gtest.h>

#include <string>

#include "shared/store_map.h"
#include "tenant_test_support.h"
#include "tenants/tenant_pages.h"
#include "test_support.h"

namespace lr {
namespace {

class RenewalRulePagesTest : public test::TenantPagesFixture {
 protected:
  RenewalRulePagesTest() {
    state.market_rate_count() = 2;
    m.session.store.put(store_map::kMarketRateNames.name(1), "OFFC");
    m.session.store.put(store_map::kMarketRateNames.name(2), "RETL");
  }
  float rent(int i, int j) const { return record.renewal(i, j); }
  float method(int i) const { return rent(i, renewal_attribute::kRentMethod); }
  float steps(int i) const { return rent(i, renewal_attribute::kRentSteps); }
  float sales(int i) const { return rent(i, renewal_attribute::kSales); }
  void setMethod(int i, float v) { record.setRenewal(i, renewal_attribute::kRentMethod, v); }
  void setSteps(int i, float v) { record.setRenewal(i, renewal_attribute::kRentSteps, v); }
  void setSales(int i, float v) { record.setRenewal(i, renewal_attribute::kSales, v); }
};

// From the first method box, without cost centers: down to the yearly increase.
const std::string kToYearlyIncrease = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}";

// ------------------------------------------------------------ renewal rent

TEST_F(RenewalRulePagesTest, SwitchingTheMethodFromOneToThreeClearsMarketRateAndMultiplier) {
  setMethod(0, 1.0f);
  setMethod(1, -2.0f);
  record.setRenewal(0, renewal_attribute::kMultiplier, 1.1f);
  setMethod(4, 3.0f);
  EXPECT_EQ(show(showRenewalRentPage, "{DOWN}{DOWN}{ENTER}{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(method(0), 3.0f);
  EXPECT_EQ(method(1), 0.0f);
  EXPECT_EQ(rent(0, renewal_attribute::kMultiplier), 0.0f);
  EXPECT_EQ(method(4), 0.0f);
  // Methods 3 and 4 begin with both percentages at 100.
  EXPECT_EQ(method(2), 100.0f);
  EXPECT_EQ(method(3), 100.0f);
  EXPECT_EQ(m.row(2), std::string(25, ' ') + "Tenant Renewal Rent Parameters");
  EXPECT_EQ(m.row(6, 29, 9), "_________");
  EXPECT_EQ(m.row(6, 60, 6), "______");
  EXPECT_EQ(m.row(14, 41, 21), "100.00% of the 100.00");
  EXPECT_EQ(m.row(11, 10, 3), "[X]");
}

TEST_F(RenewalRulePagesTest, MarketRateMultiplierGrowthAndYear) {
  // Method 1, market rate RETL, multiplier 1.125, growth 3 percent; year 70
  // is refused, 95 taken; the percentages belong to methods 3 and 4.
  show(showRenewalRentPage, "{ENTER}{F1}{DOWN}{ENTER}1.125{ENTER}3{ENTER}70{ENTER}95{ENTER}50{ENTER}{ESC}");
  EXPECT_EQ(method(0), 1.0f);
  EXPECT_EQ(method(1), -2.0f);
  EXPECT_EQ(rent(0, renewal_attribute::kMultiplier), 1.125f);
  EXPECT_EQ(method(4), 3.0f);
  EXPECT_EQ(method(5), 95.0f);
  EXPECT_EQ(method(2), 0.0f);
  EXPECT_EQ(m.row(6, 29, 9), "     RETL");
  EXPECT_EQ(m.row(6, 60, 6), " 1.125");
  EXPECT_EQ(m.row(7, 29, 6), "  3.00");
  EXPECT_EQ(m.row(7, 60, 3), " 95");
  // A multiplier of 100 is refused.
  show(showRenewalRentPage, "{UP}{UP}{RIGHT}100{ENTER}{ESC}");
  EXPECT_EQ(rent(0, renewal_attribute::kMultiplier), 1.125f);
}

TEST_F(RenewalRulePagesTest, YearlyIncreaseAndStepsExcludeEachOther) {
  setSteps(0, 1.0f);
  setSteps(1, 500.0f);
  setSteps(2, 12.0f);
  show(showRenewalRentPage, kToYearlyIncrease + "4{ENTER}{ESC}");
  EXPECT_EQ(method(6), 4.0f);
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(steps(i), 0.0f) << i;
  EXPECT_EQ(m.row(20, 31, 9), "_________");
  EXPECT_EQ(m.row(20, 5, 3), "[ ]");

  // Steps in percent: 5 percent after 12 months; the yearly increase goes.
  show(showRenewalRentPage, kToYearlyIncrease + "{DOWN}{DOWN}{ENTER}5{ENTER}12{ENTER}{ESC}");
  EXPECT_EQ(steps(0), 2.0f);
  EXPECT_EQ(steps(1), 5.0f);
  EXPECT_EQ(steps(2), 12.0f);
  EXPECT_EQ(method(6), 0.0f);
  EXPECT_EQ(m.row(21, 5, 3), "[X]");
  EXPECT_EQ(m.row(20, 31, 9), "     5.00");
  EXPECT_EQ(m.row(20, 47, 3), " 12");
}

TEST_F(RenewalRulePagesTest, StepsWaitForTheirUnit) {
  show(showRenewalRentPage, kToYearlyIncrease + "{DOWN}{RIGHT}500{ENTER}{ESC}");
  EXPECT_EQ(steps(1), 0.0f);
  EXPECT_EQ(steps(0), 0.0f);
}

TEST_F(RenewalRulePagesTest, RecoveryCostCenterByItsNumberOrPassedBy) {
  // Without cost centers the field shows N/A and the cursor passes it by.
  show(showRenewalRentPage, kToYearlyIncrease + "3{ENTER}{ESC}");
  EXPECT_EQ(method(6), 3.0f);
  EXPECT_EQ(m.row(15, 53, 5), "  N/A");

  state.cost_center_count() = 2;
  settings.costCenterNumbers[0] = 10;
  settings.costCenterNumbers[1] = 20;
  settings.costCenterNames[1] = "PARKING";
  show(showRenewalRentPage, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}30{ENTER}20{ENTER}{ESC}");
  EXPECT_EQ(rent(1, renewal_attribute::kMultiplier), 2.0f);
  EXPECT_EQ(m.row(15, 53), "   20 PARKING");
  show(showRenewalRentPage, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}0{ENTER}{ESC}");
  EXPECT_EQ(rent(1, renewal_attribute::kMultiplier), 0.0f);
  EXPECT_EQ(m.row(15, 53, 5), "_____");
}

// ----------------------------------------------------------- renewal sales

TEST_F(RenewalRulePagesTest, RenewalSalesAsAPercentOfTheBreakpoint) {
  record.setLeaseInt(lease_int::kTenantType, 1);
  // Method 2 at 80 percent; only at market; overage 5 percent; sales may decrease.
  const std::string keys = "{DOWN}{DOWN}{ENTER}80{ENTER}{UP}{ENTER}5{ENTER}{UP}{ENTER}{PGDN}";
  EXPECT_EQ(show(showRenewalSalesPage, keys), PageMove::NEXT);
  EXPECT_EQ(sales(0), 2.0f);
  EXPECT_EQ(sales(2), 80.0f);
  EXPECT_EQ(sales(1), 1.0f);
  EXPECT_EQ(sales(3), 5.0f);
  EXPECT_EQ(sales(4), 1.0f);
  EXPECT_EQ(m.row(2), std::string(22, ' ') + "Renewal Sales Volume Reestablishment");
  EXPECT_EQ(m.row(9, 15, 19), "[X] Sales are 80.00");
  EXPECT_EQ(m.row(14, 15, 3), "[X]");
  EXPECT_EQ(m.row(20, 15, 3), "[X]");
}

TEST_F(RenewalRulePagesTest, AnotherSalesMethodClearsTheValueOfTheMethodBefore) {
  record.setLeaseInt(lease_int::kTenantType, 1);
  setSales(0, 2.0f);
  setSales(2, 80.0f);
  // The cursor starts on method 2; method 4 takes market rate OFFC.
  show(showRenewalSalesPage, "{DOWN}{DOWN}{ENTER}{F1}{ENTER}{ESC}");
  EXPECT_EQ(sales(0), 4.0f);
  EXPECT_EQ(sales(2), -1.0f);
  EXPECT_EQ(m.row(9, 28, 6), "______");
  EXPECT_EQ(m.row(11, 42, 9), "     OFFC");
  // A value typed on the row of method 1 chooses method 1.
  show(showRenewalSalesPage, "{UP}{UP}{UP}{RIGHT}25{ENTER}{ESC}");
  EXPECT_EQ(sales(0), 1.0f);
  EXPECT_EQ(sales(2), 25.0f);
  EXPECT_EQ(m.row(11, 42, 9), "_________");
}

}  // namespace
}  // namespace lr
