// Stand-ins for the lease content: they post nothing and add nothing, so that
// the engine runs before the lease terms, fees and totals are in place.
#include "compute/lease_computation.h"

namespace lr {

void computeLease(TenantComputation&) {}

void beginFeeAndVacancyPass(ComputationPass&) {}

bool isCamPoolMajor(const ComputationPass&, const TenantComputation&) { return false; }

void addToFeeAndVacancyBases(TenantComputation&, const Posting&) {}

void settleFeeAndVacancy(TenantComputation&) {}

void addToProjectTotals(TenantComputation&) {}

void addUncomputedRecord(TenantComputation&) {}

void endFeeAndVacancyPass(ComputationPass&) {}

}  // namespace lr
