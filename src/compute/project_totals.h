#pragma once

#include "compute/tenant_computation.h"

// The project totals of a pass by analysis year: minimum rent (MIN, with
// the free rent taken off), percentage rent (PERR, with the recaptures) and
// recoveries (REC, codes 4 to 15), which the pass writes into cash-flow
// lines 4, 5 and 6.
namespace lr {

// MIN(y) += R(1, y) + R(16, y); PERR(y) += R(2, y) + R(17, y);
// REC(y) += R(4, y) + .. + R(15, y), for y = 1..31.
void addResultsToProjectTotals(ComputationPass& pass, const ResultsBlock& results);

}  // namespace lr
