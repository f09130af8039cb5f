#pragma once

#include "compute/tenant_computation.h"

// The project totals of a pass by analysis year: minimum rent (MIN, with
// the free rent taken off), percentage rent (PERR, with the recaptures) and
// recoveries (REC, codes 4 to 15), which the pass writes into cash-flow
// lines 4, 5 and 6.
namespace lr {

// A record's shares of the three totals by year: R(1, y) + R(16, y),
// R(2, y) + R(17, y) and R(4, y) + .. + R(15, y), for y = 1..31.
struct RecordTotals {
  Series31 minimum_rent{};
  Series31 percentage_rent{};
  Series31 recoveries{};
};
RecordTotals recordTotalsOf(const ResultsBlock& results);

// MIN(y), PERR(y) and REC(y) grow by the record's shares.
void addToProjectTotals(ComputationPass& pass, const RecordTotals& totals);
void addResultsToProjectTotals(ComputationPass& pass, const ResultsBlock& results);

}  // namespace lr
