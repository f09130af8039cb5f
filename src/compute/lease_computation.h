#pragma once

#include "compute/tenant_computation.h"

// The lease content that the computation engine runs for each record, and
// the management fee, vacancy, CAM pool and project totals around it. The
// engine calls these in this order in each pass:
//
//   beginFeeAndVacancyPass(pass)                 once, at the start
//   for each tenant, for each record of its option chain:
//     isCamPoolMajor(pass, tenant)               pass 0 with a CAM pool
//     computed record:
//       computeLease(tc)                         posts every item of the record
//       settleFeeAndVacancy(tc)                  unless a lease present value run
//       (the engine rounds the results)
//       addToProjectTotals(tc)                   unless a lease present value run
//     record not recomputed:
//       addUncomputedRecord(tc)                  its stored results
//   endFeeAndVacancyPass(pass)                   once, at the end
//
// and TenantComputation::post calls addToFeeAndVacancyBases for every
// posting. Any error raised in these ends the record's computation.
namespace lr {

// The lease terms of the record (base term or option, then the speculative
// renewals), each with its minimum rent, sales and percentage rent, free
// rent, alterations and commissions, recoveries and recaptures, posted
// through tc.post and tc.postTermAmount; also fills the tenant's market rent
// (tc.tenant.market_rent).
void computeLease(TenantComputation& tc);

// Start of a pass: reads the vacancy, management fee and CAM pool settings
// (unless caller_code is 6), sets pass.cam_pool_defined,
// pass.fee_passed_through and pass.fee_charged, and resets the store's
// annual and monthly fee and vacancy arrays as the pass requires.
void beginFeeAndVacancyPass(ComputationPass& pass);

// Whether the tenant (tc.tenant: its number and the base record's class
// codes; tc.record: the record in hand) is one of the CAM pool's
// majors.
bool isCamPoolMajor(const ComputationPass& pass, const TenantComputation& tc);

// Each posting: the fee base or fee, the vacancy base and, for a pool
// major's recoveries, the pool.
void addToFeeAndVacancyBases(TenantComputation& tc, const Posting& posting);

// End of a computed record, before its results are rounded: vacancy loss and
// fee of the record, the fee into R(20, year), both into the store's arrays.
void settleFeeAndVacancy(TenantComputation& tc);

// After rounding: the record's results into the pass's project totals.
void addToProjectTotals(TenantComputation& tc);

// A record that is not recomputed: its stored results as its vacancy base
// and into the project totals.
void addUncomputedRecord(TenantComputation& tc);

// End of a pass (only when the pass completed): the CAM pool item after pass
// 0, the fee on miscellaneous incomes, the fee pass-through; sets
// continuation_code to 3 when another pass is needed (the engine has set it
// to 0 before). The engine then writes the pass's project totals into
// cash-flow lines 4, 5 and 6.
void endFeeAndVacancyPass(ComputationPass& pass);

}  // namespace lr
