// Free rent and free recoveries: the months of a term that the tenant does not pay.
#include "compute/free_rent.h"

#include <algorithm>
#include <cmath>

#include "shared/value_codes.h"

namespace lr {

namespace {

using value_codes::ValueKind;

constexpr int kMostFreeRentMonths = 999;
constexpr int kFreeCostCenters = 3;
// Free-recoveries field: 0 none, 1 all, any other value those of the list.
constexpr int kNoFreeRecoveries = 0;
constexpr int kAllRecoveriesFree = 1;

// A(m) of the months free, every other month 0; the whole A(m) is kept in
// `saved` to be put back after the posting.
void keepOnlyFreeMonths(TenantComputation& tc, const FreeMonths& free, MonthlyAmounts& saved) {
  // The copy must be taken before the clear, as the free months are then filled back from it.
  saved = tc.A;
  tc.A.clear();
  for (MonthIndex m = free.first; m <= free.last; ++m) tc.A(m) = saved(m);
}

}  // namespace

int baseFreeRentMonths(const LeaseRun& run, MonthIndex termStart) {
  return freeRentMonthsOf(run, run.tc.record.leaseSingle(lease_single::kFreeRentMonths), termStart);
}

// Kinds of value code other than an amount or a reference leave the months at 0.
int freeRentMonthsOf(const LeaseRun& run, float field, MonthIndex termStart) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(field);
  float months = 0.0f;
  if (code.kind == ValueKind::AMOUNT) {
    months = static_cast<float>(value_codes::wholeCode(field));
  } else if (code.kind == ValueKind::REFERENCE) {
    const float value =
        run.tc.referencedValue(SeriesKind::MARKET_RATE, code.entry, TenantComputation::seriesYearOfMonth(termStart));
    // A market rate of 3.5 gives 4 months and 3.4 gives 3.
    months = std::floor(value + 0.5f);
  }
  return static_cast<int>(std::clamp(months, 0.0f, static_cast<float>(kMostFreeRentMonths)));
}

FreeMonths freeMonthsOf(const LeaseRun& run, const LeaseTerm& term) {
  FreeMonths free;
  // The default range 1..0 is returned, for which any() is false.
  if (term.free_rent_months <= 0) return free;
  const MonthIndex start = term.months.unclamped_first;
  // The count runs from the real start, even before the arrays: a start in month -2 with 6 free
  // months ends in month 3, so an analysis starting in month 1 sees only months 1 to 3. A term
  // starting after the last month gets first > last, hence none.
  free.first = std::max(start, run.settings.calendar.start_month);
  free.last = std::min(start + term.free_rent_months - 1, kLastAnalysisMonth);
  return free;
}

void postFreeRent(LeaseRun& run, const LeaseTerm& term) {
  const FreeMonths free = freeMonthsOf(run, term);
  if (!free.any()) return;
  TenantComputation& tc = run.tc;
  MonthlyAmounts rent;
  // post is given no amounts and works on tc.A, so the waived months are put there for the call
  // and the full rent is restored afterwards.
  keepOnlyFreeMonths(tc, free, rent);
  tc.post(RevenueCode::FREE_RENT, standardField4(RevenueCode::FREE_RENT), free.first, free.last);
  tc.A = rent;
}

bool termFreesRecovery(const TenantRecord& record, const LeaseTerm& term, int costCenter) {
  const bool renewal = term.renewal > 0;
  // The renewal fields serve for every renewal number above 0.
  const int choice = value_codes::wholeCode(record.leaseSingle(
      renewal ? lease_single::kRenewalFreeRentRecoveries : lease_single::kFreeRentRecoveries));
  if (choice == kNoFreeRecoveries) return false;
  if (choice == kAllRecoveriesFree) return true;
  // Must come before the list is searched, because a list entry of 0 would otherwise match a
  // recovery without a cost center.
  if (costCenter == 0) return false;
  const int firstListed = renewal ? lease_single::kRenewalFreeRentCostCenters : lease_single::kFreeRentCostCenters;
  for (int k = 0; k < kFreeCostCenters; ++k) {
    if (value_codes::wholeCode(record.leaseSingle(firstListed + k)) == costCenter) return true;
  }
  return false;
}

void takeOutFreeRecoveries(LeaseRun& run, const LeaseTerm& term) {
  TenantComputation& tc = run.tc;
  const FreeMonths free = freeMonthsOf(run, term);
  // Both tests come before tc.A is touched, so a recovery that is not freed keeps its amounts and
  // posts nothing here.
  if (!free.any() || !termFreesRecovery(tc.record, term, tc.place.recovery_cost_center)) return;
  MonthlyAmounts recovery;
  keepOnlyFreeMonths(tc, free, recovery);
  tc.post(RevenueCode::FREE_RECOVERIES, standardField4(RevenueCode::FREE_RECOVERIES), free.first, free.last);
  tc.A = recovery;
}

}  // namespace lr
