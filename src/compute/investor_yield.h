#pragma once

#include <array>
#include <string>
#include <vector>

#include "compute/yield_series.h"
#include "shared/loan_records.h"
#include "shared/resident_store.h"

// The flows and lines of the investor yield report, worked out without
// screens: the contributions of an investor, what a lender or participant
// receives from the loan and participation file, and the IRR of each sale.
namespace lr::yield {

// The three (amount, date) contributions starting at element `first` of the
// yield parameters, sorted by date (dates of 0 last) with only the pairs of
// an amount and a date kept, the others cleared.
void sortContributions(YieldParameters& parameters, int first);

// What the lender or participant `investor` (1..9) receives: its interest,
// principal and participation payments and minus its fundings by month; its
// loans' balances at the purchase (less a funding of that month, plus its
// repaid principal) and at each sale; its participation's share of the sale
// value. `reversions` are the project's leveraged sale values.
struct LenderFlows {
  std::vector<double> monthly;
  double initial_investment = 0.0;
  std::array<double, kHoldingYearSlots> reversion{};
  std::string name;  // of the last balance or participation row matched
};
LenderFlows lenderFlows(const YieldSeries& series, const ResidentStore& store, int investor, MonthIndex purchase,
                        const Reversions& reversions);

// One line per holding year with a positive sale value: the sale month, the
// years held, the net proceeds and the IRR ("     ##/###   ##
// $$##########,   " then " Large", " Small" or "##.###%").
struct InvestorYieldQuestion {
  std::vector<double> flow;  // as discounted (annual sums placed for annual compounding)
  std::array<double, kHoldingYearSlots> reversion{};
  int holding_years = 0;
  double target = 0.0;
};
std::vector<std::string> investorYieldLines(const InvestorYieldQuestion& question, const YieldRun& run, int startYear);

}  // namespace lr::yield
