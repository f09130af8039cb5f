// The project totals of minimum rent, percentage rent and recoveries.
#include "compute/project_totals.h"

#include "compute/lease_computation.h"

namespace lr {

// Folds a record's results into three yearly shares and adds them to the running totals in the
// pass. Folding and adding are separate, so shares already taken can be added without the results
// block. Each call adds again, so a record's shares belong in one call per pass.
RecordTotals recordTotalsOf(const ResultsBlock& results) {
  RecordTotals totals;
  for (int y = 1; y <= ResultsBlock::kYears; ++y) {
    // Years count from 1 and slots from 0, so year 31 goes to slot 30.
    const auto slot = static_cast<std::size_t>(y - 1);
    totals.minimum_rent[slot] =
        results(codeNumber(RevenueCode::MINIMUM_RENT), y) + results(codeNumber(RevenueCode::FREE_RENT), y);
    totals.percentage_rent[slot] =
        results(codeNumber(RevenueCode::PERCENTAGE_RENT), y) + results(codeNumber(RevenueCode::RECAPTURES), y);
    float recoveries = 0.0f;
    for (int code = kFirstRecoveryCode; code <= codeNumber(RevenueCode::FREE_RECOVERIES); ++code)
      recoveries += results(code, y);
    totals.recoveries[slot] = recoveries;
  }
  return totals;
}

void addToProjectTotals(ComputationPass& pass, const RecordTotals& totals) {
  for (std::size_t slot = 0; slot < totals.minimum_rent.size(); ++slot) {
    pass.minimum_rent_totals[slot] += totals.minimum_rent[slot];
    pass.percentage_rent_totals[slot] += totals.percentage_rent[slot];
    pass.recovery_totals[slot] += totals.recoveries[slot];
  }
}

void addResultsToProjectTotals(ComputationPass& pass, const ResultsBlock& results) {
  addToProjectTotals(pass, recordTotalsOf(results));
}

void addToProjectTotals(TenantComputation& tc) {
  // A pass for the lease present value leaves the project totals as they are.
  if (tc.pass.lease_present_value) return;
  addResultsToProjectTotals(tc.pass, tc.R);
}

}  // namespace lr
