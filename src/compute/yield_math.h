#pragma once

#include <vector>

// The discounting and sale-price arithmetic that the yield analyses and the
// annual cash flow report share.
namespace lr {

// How a series of months is compounded: monthly, or once a year with the
// year's cash flow at its end or at its middle.
enum class Compounding { MONTHLY = 1, ANNUAL_END = 2, ANNUAL_MID = 3 };

// The discount factors DF(0..months) at an annual rate in percent, built by
// repeated multiplication: monthly compounding (1 + r / 1200) ^ -t, annual
// compounding (1 + r / 100) ^ -(t / 12), its whole years multiplied out year
// by year and the months between them by the twelfth root of a year. A rate
// at or below -100 percent (-1200 monthly) has no factors; every DF is 0.
class DiscountFactors {
 public:
  DiscountFactors(double ratePercent, bool monthly, int months);
  // DF(t) for t = 0..months (0 outside).
  double at(int t) const;
  int months() const { return static_cast<int>(factors_.size()) - 1; }

 private:
  std::vector<double> factors_;
};

// The effective yearly rate in percent of a nominal yearly rate compounded
// monthly: ((1 + r / 1200) ^ 12) x 100 - 100.
double effectiveRate(double nominalPercent);

// The net value of a sale: the base capitalized at the cap rate (percent),
// less the capital items, less the cost of sales (percent of the price).
double saleValue(double base, double capRatePercent, double capitalItems, double costOfSalesPercent);

}  // namespace lr
