#pragma once

#include "compute/lease_terms.h"

// Free rent and free recoveries of a lease term. The months from the term's
// real start to that start + F - 1 (F its months of free rent) are free;
// those inside the arrays (start_month .. 372) take the rent, and the
// recoveries that the term frees, out of the results, the management fee
// and vacancy bases: they are posted as FREE_RENT (16) and FREE_RECOVERIES
// (15) with the amounts waived, which the posting subtracts (and the monthly
// revenue file writes negated). The minimum rent itself keeps these months.
namespace lr {

// The months of free rent a field gives a term starting in termStart: a
// number of months, or a market rate reference -k whose value in the series
// year of the start, plus one half, cut to a whole number, gives them. Held
// to 0..999. The record's own term takes S[100], renewal r RB(r-1, 10).
int freeRentMonthsOf(const LeaseRun& run, float field, MonthIndex termStart);
int baseFreeRentMonths(const LeaseRun& run, MonthIndex termStart);

// The free months of a term inside the arrays (first > last when none).
struct FreeMonths {
  MonthIndex first = 1;
  MonthIndex last = 0;
  bool any() const { return first <= last; }
};
FreeMonths freeMonthsOf(const LeaseRun& run, const LeaseTerm& term);

// With the term's monthly minimum rent in A(m): posts its free months as
// FREE_RENT and leaves A(m) as it was, for the minimum rent's own posting.
void postFreeRent(LeaseRun& run, const LeaseTerm& term);

// Whether the term frees a recovery of this cost center (0 = none): the
// free-recoveries field of the term (S[101] for the record's own term, S[112]
// for the renewals) is 1 (all), or another value but 0 with the cost center
// among the three of its list (S[102..104] or S[113..115]).
bool termFreesRecovery(const TenantRecord& record, const LeaseTerm& term, int costCenter);

// Called for each recovery of a term once its monthly amounts are in A(m)
// (tc.beginRecovery done) and before it is posted: when the term has free
// months and frees this recovery, posts those months of it as
// FREE_RECOVERIES (field 3 the recovery's method) and leaves A(m) as it was.
void takeOutFreeRecoveries(LeaseRun& run, const LeaseTerm& term);

}  // namespace lr
