#pragma once

#include <functional>

#include "compute/lease_terms.h"
#include "shared/recovery_block.h"

// The recoveries of a lease term: the base-lease blocks 1..I[8] for the
// record's own term (base lease or option), the renewal blocks 1..I[9] for
// the speculative renewals. Each block is computed by its method into the
// monthly amounts A(m) of the term's months and posted under a recovery
// code 4..14 with its identifier: k for base block k, -k for renewal block
// k, 100 + g for a component g of a global recovery, 200 + the cost center
// whenever the block (or the component) has one. A global escalation posts
// each of its components on its own.
//
// A damaged block (a method outside 1..7, a count or a number that the
// block cannot hold, a cost center outside 0..20, a global recovery the
// project does not hold) is error 9, that record's error.
namespace lr {

// One recovery of the term as the other items of the term see it, between
// its computation and its posting.
struct ComputedRecovery {
  int number = 0;  // the block k of the record
  RecoveryMethod method = RecoveryMethod::CPI_RENTAL_ADJUSTMENT;
  int cost_center = 0;       // C[9], 0 none
  int identifier = 0;        // the RecoveryIdentifier it is posted under
  int global_recovery = 0;   // a component of a global escalation: its global recovery
  MonthIndex first = 0;      // the months it is posted for
  MonthIndex last = 0;
  // Its monthly amounts, months 1..373.
  const MonthlyAmounts* amounts = nullptr;
};

// What other items of the term do with each recovery before it is posted:
// take its free months out (free recoveries), and recapture overage from it.
// A step may post items of its own; the recovery's amounts are put back
// into A(m) after each step.
struct RecoverySteps {
  std::function<void(const ComputedRecovery&)> free_months;
  std::function<void(const ComputedRecovery&)> recaptures;
};

// Computes and posts the recoveries of the term. At its start the gross
// rent carry-over of the term's recoveries (those of the renewal cost center
// RB(1,2)) is cleared; it then holds their annual amount at the term's end
// for the renewal that follows.
void computeTermRecoveries(LeaseRun& run, const LeaseTerm& term, const RecoverySteps& steps = {});

// The annual amount of a recovery at the end of its term, as the renewal
// rent rule adds it to the previous gross rent: the last month's amount x 12
// (x 12 / 13 for a pro rata share paid one year in arrears, whose last month
// also holds the twelve months that follow), or, for a CPI adjustment paid
// once a year, its last non-zero amount.
float annualAmountAtTermEnd(const RecoveryBlock& block, const MonthlyAmounts& amounts, MonthIndex first,
                            MonthIndex last);

}  // namespace lr
