// The months and areas of the speculative renewals, shared by the computation and the reports.
#include "compute/renewal_schedule.h"

#include <algorithm>
#include <cmath>

#include "background/noi_series.h"
#include "platform/dos_error.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

// Growth rate profiles are background items 76..107.
constexpr int kFirstGrowthRateItem = 76;
constexpr int kMaxGrowthRates = 32;
// Vacant months are entered as 0..999.
constexpr int kMostVacantMonths = 999;
// Above this an area change is the new area itself.
constexpr float kNewAreaThreshold = 100.0f;

MonthIndex checkedLeaseMonth(int year, int month, int startYear, const char* what) {
  if (month < 1 || month > 12) throw DosError(dos::kSubscriptOutOfRange, std::string(what) + " month");
  return monthIndex(year, month, startYear);
}

bool validRenewal(int r) { return r >= 1 && r <= kMaxRenewals; }

}  // namespace

RenewalCalendar RenewalCalendar::of(SharedState& state) {
  RenewalCalendar calendar;
  calendar.start_year = state.start_year();
  calendar.start_month = std::clamp<int>(state.start_month(), 1, 12);
  const AnalysisCalendar analysis = AnalysisCalendar::of(state);
  calendar.horizon = computationHorizon(state.analysis_years(), analysis.fiscalOffset());
  calendar.downtime_conditional = state.downtime_conditional();
  return calendar;
}

// 10 analysis years with a fiscal offset of 3 give 11 x 12 - 3 = 129; 31 years with no offset
// would give 384 and are held to 372.
MonthIndex computationHorizon(int analysisYears, int fiscalOffset) {
  return std::min<MonthIndex>((analysisYears + 1) * 12 - fiscalOffset, kLastAnalysisMonth);
}

bool renewalDowntimeApplies(int downtimeConditional, bool wentToMarket) {
  return downtimeConditional != 1 || wentToMarket;
}

MonthIndex leaseBeginMonth(const TenantRecord& record, int startYear) {
  return checkedLeaseMonth(record.leaseInt(lease_int::kBeginYear), record.leaseInt(lease_int::kBeginMonth), startYear,
                           "lease begin");
}

MonthIndex leaseEndMonth(const TenantRecord& record, int startYear) {
  return checkedLeaseMonth(record.leaseInt(lease_int::kEndYear), record.leaseInt(lease_int::kEndMonth), startYear,
                           "lease end");
}

int renewalLengthMonths(const TenantRecord& record, int r) {
  if (!validRenewal(r)) return 0;
  const float length = record.renewal(r - 1, renewal_attribute::kTermLength);
  // A length that is not finite or not positive counts as none, so the decoder is not handed such
  // a value.
  if (!std::isfinite(length) || length <= 0.0f) return 0;
  return std::max(value_codes::decodeDuration(length).totalMonths(), 0);
}

int renewalVacantMonths(const TenantRecord& record, int r) {
  if (!validRenewal(r)) return 0;
  return std::clamp(value_codes::wholeCode(record.renewal(r - 1, renewal_attribute::kVacantMonths)), 0,
                    kMostVacantMonths);
}

// The exact comparison with 1 works because computeRenewals writes exactly 1 or 0 into this field.
bool renewalWentToMarket(const TenantRecord& record, int r) {
  return validRenewal(r) && record.renewal(r - 1, renewal_attribute::kWentToMarket) == 1.0f;
}

bool renewalsFollow(const TenantRecord& record, bool hasNextOption, const RenewalCalendar& calendar) {
  return !hasNextOption && leaseEndMonth(record, calendar.start_year) < calendar.horizon;
}

// With a previous end of 60, 3 vacant months and a length of 60, the renewal runs 64..123 when the
// downtime applies and 61..120 when it does not. The vacancy moves the end as well, and with it
// every later renewal.
std::optional<RenewalTiming> renewalTiming(const TenantRecord& record, int r, MonthIndex previousEnd,
                                           bool wentToMarket, const RenewalCalendar& calendar) {
  const int length = renewalLengthMonths(record, r);
  if (length == 0) return std::nullopt;
  RenewalTiming timing;
  timing.renewal = r;
  timing.earliest_start = previousEnd + 1;
  // Whether a renewal exists depends on its length and earliest start, not on wentToMarket;
  // computeRenewals relies on this when it asks a second time.
  if (timing.earliest_start > calendar.horizon) return std::nullopt;
  timing.market_start = std::min(timing.earliest_start + renewalVacantMonths(record, r), kMonthBeyondArrays);
  timing.start = renewalDowntimeApplies(calendar.downtime_conditional, wentToMarket) ? timing.market_start
                                                                                      : timing.earliest_start;
  timing.end = timing.start + length - 1;
  // The upper bound is 373 and not 372, so that a start beyond the arrays leaves first above last
  // and inAnalysis() is false. A renewal that ended before start_month gets first above last too.
  timing.first = std::clamp(timing.start, calendar.start_month, kMonthBeyondArrays);
  timing.last = std::min(timing.end, kLastAnalysisMonth);
  return timing;
}

// The returned lookup keeps a reference to the store, which must outlive it, but only a copy of
// the count. Each call for a valid entry reads the series from the store again.
GrowthRateLookup growthRatesOf(const ResidentStore& store, SharedState& state) {
  const int count = std::clamp<int>(state.growth_rate_count(), 0, kMaxGrowthRates);
  return [&store, count](int entry, int seriesYear) -> float {
    if (entry < 1 || entry > count) return 0.0f;
    const noi_series::YearlySeries series = noi_series::readItemSeries(store, kFirstGrowthRateItem + entry - 1);
    return series[static_cast<std::size_t>(std::clamp(seriesYear, 1, kAnalysisYearCount) - 1)];
  };
}

// For a previous area of 2000, a change of 2500 gives 2500, a change of 10 gives 2200, and exactly
// 100 is still a percentage and gives 4000.
float renewalArea(float previousArea, float areaChange, MonthIndex renewalStart, const GrowthRateLookup& growthRates) {
  if (!std::isfinite(areaChange) || areaChange == 0.0f) return previousArea;
  if (areaChange > kNewAreaThreshold) return areaChange;
  if (areaChange > 0.0f) return previousArea * (1.0f + areaChange / 100.0f);
  const value_codes::ValueCode code = value_codes::decodeValueCode(areaChange);
  if (code.kind != value_codes::ValueKind::REFERENCE) return previousArea;
  // A start in month 61 (series year 6) takes the rate of year 5; a start in year 1 has no year
  // before it and takes year 1.
  const int yearBefore = std::clamp(seriesYearOfMonth(renewalStart) - 1, 1, kAnalysisYearCount);
  return previousArea * (1.0f + growthRates(code.entry, yearBefore) / 100.0f);
}

// Each renewal builds on the unclamped end and the area of the one before, so the order of the
// loop matters. Because the market decisions come from the record, the schedule matches the
// computation only after computeRenewals has written them.
std::vector<RenewalTerm> renewalSchedule(const TenantRecord& record, bool hasNextOption,
                                         const RenewalCalendar& calendar, const GrowthRateLookup& growthRates) {
  std::vector<RenewalTerm> terms;
  if (!renewalsFollow(record, hasNextOption, calendar)) return terms;
  MonthIndex previousEnd = leaseEndMonth(record, calendar.start_year);
  float area = record.squareFootage();
  for (int r = 1; r <= kMaxRenewals; ++r) {
    const bool market = renewalWentToMarket(record, r);
    const auto timing = renewalTiming(record, r, previousEnd, market, calendar);
    // The first renewal without a timing ends the schedule, even if later columns hold a length.
    if (!timing) break;
    area = renewalArea(area, record.renewal(r - 1, renewal_attribute::kSquareFootage), timing->start, growthRates);
    terms.push_back(RenewalTerm{*timing, market, area});
    previousEnd = timing->end;
  }
  return terms;
}

std::vector<RenewalTerm> renewalSchedule(const TenantRecord& record, const RenewalCalendar& calendar,
                                         const GrowthRateLookup& growthRates) {
  return renewalSchedule(record, record.nextOption() != 0, calendar, growthRates);
}

}  // namespace lr
