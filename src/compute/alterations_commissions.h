#pragma once

#include <array>
#include <optional>
#include <vector>

#include "compute/lease_terms.h"

// The landlord's alterations (tenant improvements) and the leasing
// commissions of a lease term: their amounts, paid by the standard payout
// methods of the background data, posted as ALTERATIONS (18) and
// COMMISSIONS (19), with the short lines of the alterations tax basis (21)
// and the tax commissions (20) in the monthly revenue file.
namespace lr {

// One standard of items 143 (alterations payout), 144 (commissions payout)
// or 145 (standard commissions): its six parameters p1..p6, p1 the kind.
struct StandardMethod {
  std::array<float, 6> p{};

  // p_j, j = 1..6.
  float parameter(int j) const { return p[static_cast<std::size_t>(checkedIndex(j, 1, 6, "standard parameter") - 1)]; }
  int kind() const;
};
inline constexpr int kStandardMethods = 5;

// Standard s (1..5) of the item of a kind (ALTERATIONS_PAYOUT,
// COMMISSIONS_PAYOUT or STANDARD_COMMISSIONS): inputs 6(s - 1) + 1 .. 6s.
// Any other s is the all-zero standard (cashed out, or 0 percent).
StandardMethod standardMethodOf(const TenantComputation& tc, SeriesKind kind, int s);

// Payout kinds p1 of items 143 and 144.
namespace payout_kind {
inline constexpr int kCashedOut = 0;
inline constexpr int kOverLifeOfLease = 1;  // p2 the interest rate
inline constexpr int kOverMonths = 2;       // p3 months, p2 the interest rate
inline constexpr int kByYear = 3;           // p2..p6 percent of years 1..5
inline constexpr int kByMonth = 4;          // p2 at offset p5, p3 at offset p6, p4 at occupancy
inline constexpr int kAsComputed = 5;       // commissions: the yearly amounts as computed
}  // namespace payout_kind

// The monthly payment that amortises an amount over n months at an annual
// interest rate in percent: amount / n at 0 percent, otherwise
// amount x i / (1 - (1 + i)^-n) with i = rate / 1200. Fewer than one month
// counts one (the whole amount at once).
float amortisedPayment(float amount, float annualRatePercent, int months);

// A commission by a standard commission method (item 145) on the term's
// total rent: with p1 = 0, p2 percent of it; otherwise the annual rent
// (total / term months x 12) charged lease year by lease year, year j = 1..5
// at p(j + 1) percent of the rent of that year (at most the rent still
// remaining) until the rent is used up, and with p1 other than 1 each
// further full year at the fifth year's amount and a last partial year at
// p6 percent of the rent remaining.
struct CommissionAmount {
  float total = 0.0f;
  // The amount of each lease year counted (empty with p1 = 0).
  std::vector<float> yearly;
};
CommissionAmount standardCommission(const StandardMethod& method, float totalRent, int termMonths);

// The term's total minimum rent over its real months: the months in the
// arrays as posted, each month before them at the first one's rent, each
// after them at the last one's.
float termTotalRent(const TenantComputation& tc, const LeaseTerm& term);

// The term's length in months, from its real start to its real end.
int termLengthMonths(const LeaseTerm& term);

// The payout kind a standard pays by: 0..5 as entered, except that kind 4
// with no percentages and a commission counted by lease years pays as kind 5,
// kind 5 without such yearly amounts and any other kind are cashed out.
int effectivePayoutKind(const StandardMethod& payout, const std::vector<float>& yearly);

// Puts the payments of an amount by a payout method into A(m): the months
// from the term's first month in the arrays through the last payment (and
// at least through the term), or nullopt when no payment falls in the
// arrays (a cashed-out amount of a term that began before the analysis was
// paid before it). `yearly` holds the yearly amounts of a commission by
// lease years (for kind 5 and an empty kind 4), empty otherwise.
std::optional<TermSpan> placePayments(LeaseRun& run, const LeaseTerm& term, float amount, const StandardMethod& payout,
                                      const std::vector<float>& yearly);

// The alterations of the term (when its method is not 0 and, for a renewal,
// its switch RB(r-1, 8) is on): amount, payments as code 18, and the
// alterations tax basis short line; then the commissions (method not 0,
// switch RB(r-1, 9)): amount, the tax commissions short line, payments as
// code 19. A renewal has them only when term.alterations_and_commissions.
void computeAlterationsAndCommissions(LeaseRun& run, const LeaseTerm& term);

}  // namespace lr
