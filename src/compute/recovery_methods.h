#pragma once

#include <vector>

#include "compute/lease_terms.h"
#include "shared/recovery_block.h"

// The seven recovery methods, each computing one block into the monthly
// amounts A(m) of a term (the recovery loop posts them).
namespace lr::recovery_methods {

// The term a recovery is computed for, and the lookups the methods share.
struct RecoveryTerm {
  RecoveryTerm(LeaseRun& leaseRun, const LeaseTerm& leaseTerm);

  LeaseRun& run;
  TenantComputation& tc;
  const LeaseTerm& term;
  // The months of the arrays the term covers, and where it really begins
  // and ends.
  MonthIndex first = 0;
  MonthIndex last = 0;
  MonthIndex unclamped_first = 0;
  MonthIndex unclamped_last = 0;
  // The tenant's area in the term (S[98], changed by the renewals) and its
  // alternate area measure S[99].
  float area = 0.0f;
  float alternate_area = 0.0f;

  MonthlyAmounts& A() { return tc.A; }
  int startYear() const { return run.settings.calendar.start_year; }
  int minRentUnit() const { return run.settings.min_rent_unit; }

  // The value of entry k of a kind of series in series year y (held to
  // 1..31; 0 when the project holds no entry k).
  float marketRate(int k, int seriesYear) const;
  float growthRate(int k, int seriesYear) const;
  float expense(int k, int seriesYear) const;
  float areaMeasure(int k, int seriesYear) const;

  // A recovery figure as a monthly amount at month m: 100 and above an
  // annual amount (/ 12), above 0 dollars per square foot per year
  // (x area / 12), a reference -k the market rate k of the series year of
  // `lookup` x area / 12; anything else 0.
  float monthlyFigure(float figure, MonthIndex lookup) const;
};

// The calendar series year of a month, also before the start year (month 0
// is December of the year before, year 0).
int seriesYear(MonthIndex m);

// Months whose overage a CPI adjustment in lieu of overage rent cancels:
// its overage column is negated and posted as percentage rent once the
// recovery itself is posted.
struct MonthSpan {
  MonthIndex first = 0;
  MonthIndex last = 0;
};

void cpiRentalAdjustment(RecoveryTerm& t, const RecoveryBlock& c, std::vector<MonthSpan>& cancelledOverage);
void expenseShare(RecoveryTerm& t, const RecoveryBlock& c);
// `slot` is the index 0..6 of the term's amounts-with-growth recoveries
// counted in the order of computation (7 and above: none is remembered).
void amountsWithGrowth(RecoveryTerm& t, const RecoveryBlock& c, int slot);
void ratesInCombination(RecoveryTerm& t, const RecoveryBlock& c);
void percentOfRent(RecoveryTerm& t, const RecoveryBlock& c);
void directInput(RecoveryTerm& t, const RecoveryBlock& c);

}  // namespace lr::recovery_methods
