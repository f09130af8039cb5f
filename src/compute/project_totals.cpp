// The project totals of minimum rent, percentage rent and recoveries.
#include "compute/project_totals.h"

#include "compute/lease_computation.h"

namespace lr {

void addResultsToProjectTotals(ComputationPass& pass, const ResultsBlock& results) {
  for (int y = 1; y <= ResultsBlock::kYears; ++y) {
    const auto slot = static_cast<std::size_t>(y - 1);
    pass.minimum_rent_totals[slot] +=
        results(codeNumber(RevenueCode::MINIMUM_RENT), y) + results(codeNumber(RevenueCode::FREE_RENT), y);
    pass.percentage_rent_totals[slot] +=
        results(codeNumber(RevenueCode::PERCENTAGE_RENT), y) + results(codeNumber(RevenueCode::RECAPTURES), y);
    float recoveries = 0.0f;
    for (int code = kFirstRecoveryCode; code <= codeNumber(RevenueCode::FREE_RECOVERIES); ++code)
      recoveries += results(code, y);
    pass.recovery_totals[slot] += recoveries;
  }
}

void addToProjectTotals(TenantComputation& tc) {
  if (tc.pass.lease_present_value) return;
  addResultsToProjectTotals(tc.pass, tc.R);
}

}  // namespace lr
