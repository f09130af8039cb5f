/*
 * Computes discount factors, effective yearly rates and net sale values from rates given in
 * percent.
 */
#include "compute/yield_math.h"

#include <cmath>
#include <cstddef>

namespace lr {

DiscountFactors::DiscountFactors(double ratePercent, bool monthly, int months)
    : factors_(static_cast<std::size_t>(months < 0 ? 1 : months + 1), 0.0) {
  // At 12 percent the step is 1.01 a month or 1.12 a year.
  const double step = monthly ? 1.0 + ratePercent / 1200.0 : 1.0 + ratePercent / 100.0;
  // Written as a negated test so that a rate that is not a number also leaves the factors at 0.
  if (!(step > 0.0)) return;
  if (monthly) {
    double growth = 1.0;
    for (std::size_t t = 0; t < factors_.size(); ++t) {
      factors_[t] = 1.0 / growth;
      growth *= step;
    }
    return;
  }
  // The year's growth multiplied once a year; the months inside a year grow
  // by its twelfth root from the year's start.
  const double monthlyRoot = std::pow(step, 1.0 / 12.0);
  double yearGrowth = 1.0;
  double growth = 1.0;
  for (std::size_t t = 0; t < factors_.size(); ++t) {
    if (t % 12 == 0) {
      if (t > 0) yearGrowth *= step;
      // Restarting from the whole-year product keeps the rounding of the twelfth root from
      // building up: month 12 is exactly one yearly step.
      growth = yearGrowth;
    } else {
      growth *= monthlyRoot;
    }
    factors_[t] = 1.0 / growth;
  }
}

double DiscountFactors::at(int t) const {
  if (t < 0 || t >= static_cast<int>(factors_.size())) return 0.0;
  return factors_[static_cast<std::size_t>(t)];
}

double effectiveRate(double nominalPercent) {
  const double step = 1.0 + nominalPercent / 1200.0;
  double growth = 1.0;
  for (int month = 0; month < 12; ++month) growth *= step;
  return growth * 100.0 - 100.0;
}

double saleValue(double base, double capRatePercent, double capitalItems, double costOfSalesPercent) {
  // A zero cap rate yields no value instead of a division by zero.
  if (capRatePercent == 0.0) return 0.0;
  // A base of 100000 at 10 percent is 1000000; less 50000 of capital items and 4 percent of costs
  // it is 912000.
  return (base * 100.0 / capRatePercent - capitalItems) * (1.0 - costOfSalesPercent / 100.0);
}

}  // namespace lr
