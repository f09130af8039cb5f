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
//       (the engine rounds the results and writes the record back)
//       commitFeeAndVacancy(tc)                  unless a lease present value run
//       addToProjectTotals(tc)                   unless a lease present value run
//     record not recomputed:
//       addUncomputedRecord(tc)                  its stored results
//   endFeeAndVacancyPass(pass)                   once, at the end
//
// and TenantComputation::post calls addToFeeAndVacancyBases for every
// posting. Any error raised in these ends the record's computation; until
// commitFeeAndVacancy and addToProjectTotals the record has changed nothing
// outside its TenantComputation, so a failed record leaves no trace in the
// store or the totals.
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

// Each posting: the record's fee base or fee, its vacancy base and, for a
// pool major's recoveries, its pool contributions.
void addToFeeAndVacancyBases(TenantComputation& tc, const Posting& posting);

// End of a computed record, before its results are rounded: the record's
// vacancy loss and fee, the fee into R(20, year).
void settleFeeAndVacancy(TenantComputation& tc);

// After the record has been written back: its vacancy loss and fee into the
// store's monthly and annual arrays, its fee, fee on vacancy and pool
// contributions into the pass.
void commitFeeAndVacancy(TenantComputation& tc);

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
