// The lease content of one record: its own term (base lease or option), then its speculative renewals.
#include "compute/lease_computation.h"

#include "compute/alterations_commissions.h"
#include "compute/free_rent.h"
#include "compute/lease_terms.h"
#include "compute/market_rent.h"
#include "compute/recoveries.h"
#include "compute/renewal_schedule.h"
#include "compute/retail_sales.h"

namespace lr {

void computeTermContent(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents) {
  TenantComputation& tc = run.tc;
  tc.term = term.id;
  tc.place.renewal = term.renewal;

  // A retail tenant's sales, breakpoints and overage come first: the
  // postings clear A(m).
  const bool retail = tc.record.isRetail();
  if (retail) computeTermSales(run, term, rents);

  // The minimum rent of the term, its free months taken out first.
  fillMinimumRent(run, term, rents);
  postFreeRent(run, term);
  tc.post(RevenueCode::MINIMUM_RENT, standardField4(RevenueCode::MINIMUM_RENT), term.months.first, term.months.last);

  // The percentage rent; the recaptures of the record's own term are
  // prepared with it, taken from its recoveries and posted after them.
  if (retail) postTermOverage(run, term);
  computeAlterationsAndCommissions(run, term);

  // The recoveries of the term (the base lease's or the renewals'), each
  // with its free months taken out and its recaptures taken.
  RecoverySteps recoverySteps;
  recoverySteps.free_months = [&run, &term](const ComputedRecovery&) { takeOutFreeRecoveries(run, term); };
  if (retail) {
    recoverySteps.recaptures = [&run, &term](const ComputedRecovery& recovery) {
      takeRecoveryRecaptures(run, term, recovery.cost_center);
    };
  }
  computeTermRecoveries(run, term, recoverySteps);
  if (retail) postRecaptures(run, term);

  run.carry.terms.push_back(TermSpan{term.months.first, term.months.last});
  extendMarketRent(run, term);
}

void computeLease(TenantComputation& tc) {
  LeaseRun run(tc, leaseCarryOver(tc.tenant));
  const TermMonths months = recordTermMonths(tc.record, run.settings);
  const MonthIndex horizon = run.settings.calendar.horizon;
  if (months.unclamped_first > horizon || months.unclamped_last < 1) return;

  // The record's own term; one that ended before the analysis start posts
  // nothing but still hands its last contract rate to the renewals.
  const RentSchedule rents = recordTermRents(run, months);
  run.renewal_growth = renewalGrowthSeries(run);
  if (months.unclamped_last >= run.settings.calendar.start_month && months.inAnalysis()) {
    LeaseTerm term;
    term.id = tc.record_term;
    term.months = months;
    term.area = run.area;
    term.free_rent_months = baseFreeRentMonths(run, months.first);
    computeTermContent(run, term, rents);
  }
  rememberTermEnd(run, months.unclamped_last, rents);

  if (renewalsFollow(tc.record, tc.has_next_option, run.settings.calendar)) computeRenewals(run);
  tc.term = tc.record_term;
  tc.place.renewal = 0;
}

}  // namespace lr
