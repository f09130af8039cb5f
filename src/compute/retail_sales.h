#pragma once

#include <array>
#include <optional>

#include "compute/lease_terms.h"

// Retail tenants: the sales volume of each lease term, the breakpoints above
// which percentage rent is due, the overage at up to four rate levels, and
// the recaptures that take part of the overage back.
//
// The sales table T(m, 0..5) of the record holds, over a term's months and
// on to the December after its end (the term's last sales year): column 1
// the sales, column 2 the first breakpoint, columns 3 to 5 the starts of
// levels 2 to 4, all first as monthly amounts and then as year-to-date
// totals, and column 0 the overage of the month. Sales are posted as code 3,
// overage as code 2 and recaptures as code 17.
//
// A term's items come in this order (the postings clear A(m), so the sales
// come first):
//   computeTermSales(run, term, rents)       sales lines, breakpoints, overage
//   ... minimum rent (code 1) ...
//   postTermOverage(run, term)               code 2; the recaptures are prepared
//   ... the recoveries, each calling takeRecoveryRecaptures before it posts ...
//   postRecaptures(run, term)                code 17
namespace lr {

inline constexpr int kMostOverageLevels = 4;
inline constexpr int kMostSalesYears = 5;
// The monthly level limit that stands for a limit of 0 (none).
inline constexpr float kUnlimitedLevel = 90000000.0f;
// The natural breakpoint of a month without rent or without a rate.
inline constexpr float kNoRentBreakpoint = 0.001f;

// ------------------------------------------------------------ units

// A sales or breakpoint figure in the sales_volume_unit as a monthly
// amount: unit 1 (dollars per year) / 12, unit 3 (per square foot per month)
// x area, unit 2 (per square foot per year, also a unit not set) x area / 12.
float monthlySalesOfAmount(float figure, int salesUnit, float area);
// A market rate series value as monthly sales: x area for unit 3, else
// x area / 12.
float monthlySalesOfMarketRate(float seriesValue, int salesUnit, float area);

// The December at or after month m.
MonthIndex decemberAtOrAfter(MonthIndex m);

// ------------------------------------------------------------ overage levels

// The overage levels of a term: their number L (1..4) and rates r1..rL as
// fractions.
struct OverageLevels {
  int count = 1;
  std::array<float, kMostOverageLevels> rates{};
};

// The year-to-date overage of year-to-date sales s over the first
// breakpoint b1, with the starts b2..b4 of levels 2..4: the starting level
// k is the highest level from 2 to L whose start is at most b1 (else 1), the
// top level i the highest from k + 1 to L whose start is at most s (else
// k); the overage is (s - b1) rk when i = k, else (s - bi) ri plus the full
// levels between at their rates plus (b(k+1) - b1) rk. 0 when s is not
// above b1.
float yearToDateOverage(float sales, float firstBreakpoint, const std::array<float, 3>& levelStarts,
                        const OverageLevels& levels);

// ------------------------------------------------------------ renewal sales

// What a renewal's sales rule RB(0,4) works with, every figure resolved:
// the rule's figure f = RB(2,4), the renewal's first monthly minimum rent
// m1, the overage rate q in percent (RB(3,4), else the first level's), the
// sales growth g in percent, the previous monthly level, and for rule 4 the
// figure f as a monthly sales level.
struct RenewalSalesRule {
  int rule = 0;
  float figure = 0.0f;
  float first_rent = 0.0f;
  float rate_percent = 0.0f;
  float growth_percent = 0.0f;
  float previous_level = 0.0f;
  float figure_as_level = 0.0f;
};
// The new monthly level a rule gives (1: m1 x 100 / f; 2: m1 x f / q; 3:
// m1 x 100 / q / (1 + g / 100)^f; 4: f as sales; 5: previous x f / 100), a
// divisor of 0 giving the level 0; nullopt when the previous sales continue
// (no rule, or rule 5 with f = 100).
std::optional<float> renewalSalesLevel(const RenewalSalesRule& rule);

// ------------------------------------------------------------ the term's items

// The term's sales (posted as code 3 lines, one per category for sales by
// categories), its breakpoints and its overage in the sales table, for a
// retail tenant; the renewal sales rules for a renewal. Also sets
// tc.term_sales and the previous term's overage that the next renewal's
// gross rent counts.
void computeTermSales(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents);
// Posts the term's overage (code 2, term start to term end); for the
// record's own term the recaptures are then prepared and those of fixed
// amounts and sinking funds taken.
void postTermOverage(LeaseRun& run, const LeaseTerm& term);
// The recaptures of the record's own term, after its overage is posted:
// the year totals RC(y) start at 0 and the recaptures of fixed amounts and
// of sinking funds are taken (by year, each definition in turn). Nothing
// unless a recapture is defined.
void prepareRecaptures(LeaseRun& run, const LeaseTerm& term);
// For each recapture from recoveries whose cost center is costCenter: the
// recovery's amounts, which A(m) holds for the term's months (call it after
// the recovery is computed and before it is posted), recaptured by year.
// Nothing outside the record's own term or when no recapture is prepared.
void takeRecoveryRecaptures(LeaseRun& run, const LeaseTerm& term, int costCenter);
// Posts the prepared recaptures of the record's own term as code 17: each
// calendar year's in its December (the last year's in the term's end month).
void postRecaptures(LeaseRun& run, const LeaseTerm& term);

}  // namespace lr
