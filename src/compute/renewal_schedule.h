#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "shared/analysis_calendar.h"
#include "shared/resident_store.h"
#include "shared/shared_state.h"
#include "tenants/tenant_record.h"

// The speculative renewals that follow a lease: when each one may begin,
// how long the space stands vacant before it, when it begins and ends, and
// what area it covers. The computation lays its renewals out with these
// helpers, and every report that shows a renewal takes it from here, so
// that all of them agree on the months and the area.
//
// Months are MonthIndex values (1 = January of the start year). An
// "unclamped" month is where a term really begins or ends, which may lie
// before the analysis; the clamped months are the ones the monthly arrays
// hold (start_month .. 372).
namespace lr {

// Renewals 1..7 use columns 0..6 of the renewal block.
inline constexpr int kMaxRenewals = 7;
// The month after the last month of the arrays: a start there has no effect.
inline constexpr MonthIndex kMonthBeyondArrays = kLastAnalysisMonth + 1;

// The project settings that the renewal months depend on.
struct RenewalCalendar {
  int start_year = 0;  // minus 1900
  MonthIndex start_month = 1;
  // The last month computed (one year beyond the analysis).
  MonthIndex horizon = kLastAnalysisMonth;
  int downtime_conditional = 0;

  // From start_year, start_month, analysis_years, fiscal_year_flag and
  // downtime_conditional.
  static RenewalCalendar of(SharedState& state);
};

// The last month a computation covers: (analysis years + 1) x 12 - fiscal
// offset, at most 372.
MonthIndex computationHorizon(int analysisYears, int fiscalOffset);

// The one rule for downtime_conditional: when it is 1, the vacant months
// before a renewal (and the renewal's alterations and commissions) apply
// only when the renewal went to the market; with any other value they
// always apply.
bool renewalDowntimeApplies(int downtimeConditional, bool wentToMarket);

// The record's lease begin (I[0], I[1]) and end (I[2], I[3]) as unclamped
// months; error 9 when a month is not 1..12.
MonthIndex leaseBeginMonth(const TenantRecord& record, int startYear);
MonthIndex leaseEndMonth(const TenantRecord& record, int startYear);

// Fields of renewal r (1..7):
// its length RB(r-1, 0) (years.months) in months; 0 when it has none, which
// ends the renewals;
int renewalLengthMonths(const TenantRecord& record, int r);
// the vacant months RB(r-1, 3) before it (0 and above);
int renewalVacantMonths(const TenantRecord& record, int r);
// RB(r-1, 7) as the computation last wrote it: 1 went to the market.
bool renewalWentToMarket(const TenantRecord& record, int r);

// Renewals follow a record only when no option record follows it and its
// unclamped end lies before the horizon.
bool renewalsFollow(const TenantRecord& record, bool hasNextOption, const RenewalCalendar& calendar);

// The months of one renewal.
struct RenewalTiming {
  int renewal = 0;                 // 1..7
  MonthIndex earliest_start = 0;   // the month after the previous term's unclamped end
  MonthIndex market_start = 0;     // earliest start + vacant months, at most 373
  MonthIndex start = 0;            // market start when the downtime applies, else earliest start
  MonthIndex end = 0;              // start + length - 1 (the next renewal follows it)
  MonthIndex first = 0;            // start held to start_month .. 373
  MonthIndex last = 0;             // end, at most 372

  // The months the space stands vacant before the renewal.
  int vacantMonths() const { return start - earliest_start; }
  // Whether any of its months lies in the arrays.
  bool inAnalysis() const { return first <= last; }
};

// Renewal r after a term whose unclamped end is previousEnd, going to the
// market or renewed by the tenant; nullopt when the renewals have ended
// before it (r outside 1..7, its length 0, or its earliest start beyond the
// horizon).
std::optional<RenewalTiming> renewalTiming(const TenantRecord& record, int r, MonthIndex previousEnd,
                                           bool wentToMarket, const RenewalCalendar& calendar);

// The growth rate profile entry k (1..32) in series year y (1..31), in
// percent; 0 for an entry the project does not hold.
using GrowthRateLookup = std::function<float(int entry, int seriesYear)>;
// The project's growth rate profiles in the store (growth_rate_count of them).
GrowthRateLookup growthRatesOf(const ResidentStore& store, SharedState& state);

// The area of renewal r from the area before it and its area change
// RB(r-1, 5): above 100 the new area; above 0 up to 100 a percent increase;
// a growth rate reference -k the increase by that profile's rate of the
// series year before the renewal's start; 0 (or any other value) unchanged.
float renewalArea(float previousArea, float areaChange, MonthIndex renewalStart, const GrowthRateLookup& growthRates);

// One renewal of the schedule.
struct RenewalTerm {
  RenewalTiming timing;
  bool went_to_market = true;
  float area = 0.0f;  // the area from this renewal on
};

// The renewals that follow a record, with the market decisions that the
// computation last wrote into the record (RB(t-1, 7)). The record must be
// the last of its option chain; hasNextOption says whether one follows it
// (the overload without it takes the record's next-option link).
std::vector<RenewalTerm> renewalSchedule(const TenantRecord& record, bool hasNextOption,
                                         const RenewalCalendar& calendar, const GrowthRateLookup& growthRates);
std::vector<RenewalTerm> renewalSchedule(const TenantRecord& record, const RenewalCalendar& calendar,
                                         const GrowthRateLookup& growthRates);

}  // namespace lr
