#pragma once

#include "compute/lease_terms.h"

// The market rent of a tenant's space, month by month, for the market-rent
// file: the market rate of the space (a constant, a market rate series, or
// the renewal market rate standing for it) with its growth, times the area.
// Each term extends it from the last month already covered to the term's
// end; the vacant months between two terms are held negated.
namespace lr {

// Where the market rate of the space comes from for one term.
struct MarketRentSource {
  bool defined = false;
  bool constant = false;
  float constant_rate = 0.0f;  // constant: S[132]
  int series_entry = 0;        // otherwise: the market rate entry
  float factor = 1.0f;         // the multiplier RB(0,2) of the renewal market rate
  float growth_field = 0.0f;   // S[133], or 0 when the renewal market rate stands for it
};

// S[132] above 0 a constant, below 0 a market rate reference; 0 (and, for a
// renewal, any negative RB(1,1)) the renewal market rate series -RB(1,1)
// times RB(0,2) (0 counts as 1) without growth. Undefined when RB(1,1) is 0
// or more and S[132] is 0.
MarketRentSource marketRentSource(const TenantRecord& record, bool renewal);

// The rate of each series year (position y - 1): the source's value, and
// from the year after firstYear on, with a growth field, the previous
// year's rate grown by S[133] percent or by the referenced growth of the
// previous year.
Series31 marketRentRatesByYear(const LeaseRun& run, const MarketRentSource& source, int firstYear);

// The market rent of month m: the rate of its series year (compounded
// within the year when asked) x area / 12, or x area for unit 3.
float monthlyMarketRent(const Series31& rates, MonthIndex m, float area, int minRentUnit, bool compounded);

// Extends the tenant's market rent over a term just computed: from the
// month after the last one covered (the term's first month for the first
// term) to the term's last month, months before the term negated.
void extendMarketRent(LeaseRun& run, const LeaseTerm& term);

}  // namespace lr
