#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compute/yield_series.h"

// The tables of the present value analysis and the pricing matrix, worked
// out without screens.
namespace lr::yield {

// ------------------------------------------------------------ present value

struct PresentValueChoice {
  bool fixed_hold = false;  // else to a fixed date (the purchase)
  int hold_years = 0;
  double cash_flow_rate = 0.0;
  double residual_rate = 0.0;
};

// One line per sale: "##/###  $$##########, $$##########, ###.#%
// $$##########, ###.#% $$##########," with the date, the residual, its
// present value and share of the total, the cash flow's present value and
// share, and the total.
std::vector<std::string> presentValueLines(const YieldSeries& series, const Reversions& reversions,
                                           const YieldRun& run, const PresentValueChoice& choice, int startYear);

// Row 5 of the report: the compounding, the leverage, the date or the hold
// and the rates.
std::string presentValueTitle(const YieldRun& run, const PresentValueChoice& choice, double capRate, int startYear);

// ------------------------------------------------------------ pricing matrix

enum class PricingMode { PURCHASE_PRICE = 1, CAP_RATE_GOING_IN = 2, IRR_GIVEN = 3 };

struct MatrixQuestion {
  int cap_iterations = 1;
  double cap_increment = 0.0;
  PricingMode mode = PricingMode::PURCHASE_PRICE;
  double start = 0.0;  // a purchase price in thousands, a cap rate or an IRR
  int iterations = 1;
  double increment = 0.0;
};

// The table of one sale year: a column per terminal cap rate, a row per
// purchase price, going-in cap rate or desired yield.
struct MatrixTable {
  int holding_years = 0;
  std::vector<double> terminal_caps;
  std::vector<double> reversions;   // R of each column
  std::vector<double> sale_prices;  // of each column, in thousands
  std::vector<double> ingoing;      // per row: the price in dollars, the cap rate or the IRR
  std::vector<double> prices;       // per row: the price in dollars (modes 1 and 2)
  std::vector<std::vector<double>> cells;  // IRR in percent (kLargeRate, kSmallRate) or price in thousands
};

// Works out the table; `progress(i, j)` is told each cell before it is
// worked out.
MatrixTable pricingMatrix(const YieldSeries& series, const Reversions& reversions, const ReversionSettings& settings,
                          const YieldRun& run, const MatrixQuestion& question, int holdingYears,
                          const std::function<void(int row, int column)>& progress = {});

// The report lines of a table from the mode line on (screen rows 4..).
std::vector<std::string> matrixLines(const YieldSeries& series, const Reversions& reversions, const YieldRun& run,
                                     const MatrixQuestion& question, const MatrixTable& table, int startYear);

// The full name of month 1..12.
std::string_view monthName(int month);

}  // namespace lr::yield
