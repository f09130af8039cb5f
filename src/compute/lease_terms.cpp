// The lease terms of a record and their contract rates: units, market rates, steps, lease years and growth.
#include "compute/lease_terms.h"

#include <algorithm>
#include <cmath>

#include "platform/dos_error.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

// Unit 2 needs no constant here: it is the form rates have inside the computation, so both
// conversions below let it fall through unchanged.
constexpr int kUnitPerYear = 1;
constexpr int kUnitPerSquareFootPerMonth = 3;

using value_codes::ValueKind;

}  // namespace

// The calendar is read from the shared state first, then its horizon is replaced by the pass's
// own. Swapping those two steps would lose the pass's horizon, which limits the posted months of
// the terms.
LeaseSettings LeaseSettings::of(ComputationPass& pass) {
  SharedState& state = pass.state();
  LeaseSettings settings;
  settings.calendar = RenewalCalendar::of(state);
  settings.calendar.horizon = pass.horizon;
  settings.min_rent_unit = state.min_rent_unit();
  settings.monthly_compounding = state.market_rent_compounding() == 1;
  return settings;
}

// ------------------------------------------------------------ units

float rentRateOfAmount(float amount, int minRentUnit, float area) {
  // With unit 1, 24000 a year on an area of 2000 becomes a rate of 12; with unit 3, 1.50 a month
  // becomes 18. Only unit 1 depends on the area, so only there can an area of 0 fail.
  if (minRentUnit == kUnitPerYear) return checkedDivide(amount, area);
  if (minRentUnit == kUnitPerSquareFootPerMonth) return amount * 12.0f;
  return amount;
}

// Unlike an entered rent, a series value is not divided by the area under unit 1: it is taken as a
// rate per square foot per year already.
float rentRateOfMarketRate(float seriesValue, int minRentUnit) {
  return minRentUnit == kUnitPerSquareFootPerMonth ? seriesValue * 12.0f : seriesValue;
}

float monthlyRentOf(float rate, float area) { return rate * area / 12.0f; }

// ------------------------------------------------------------ months and series

float compoundingFraction(MonthIndex m) {
  // January gives 0, July 6 / 12 and December 11 / 12, so the fraction starts again with each
  // calendar year.
  const int month = monthOfYear(m);
  return month == 12 ? 11.0f / 12.0f : static_cast<float>(month - 1) / 12.0f;
}

float fractionalPower(float base, float exponent) {
  // Tested before the sign, so the January of a year with a negative ratio yields its plain series
  // value instead of an error.
  if (exponent == 0.0f) return 1.0f;
  if (base < 0.0f && exponent != std::floor(exponent))
    throw DosError(kIllegalFunctionCallError, "negative growth ratio raised to a fraction");
  return checkedFinite(std::pow(base, exponent), "compounded value");
}

float seriesValueInYear(const Series31& series, int seriesYear) {
  return series[static_cast<std::size_t>(std::clamp(seriesYear, 1, kAnalysisYearCount) - 1)];
}

float compoundedSeriesValue(const Series31& series, MonthIndex m) {
  const int year = std::clamp(seriesYearOfMonth(m), 1, kAnalysisYearCount);
  // Year 31 has no following year, so its growth within the year borrows the ratio of year 31 to
  // year 30.
  const int ratioYear = std::min(year, kAnalysisYearCount - 1);
  const float thisYear = seriesValueInYear(series, ratioYear);
  const float ratio = thisYear == 0.0f ? 0.0f : seriesValueInYear(series, ratioYear + 1) / thisYear;
  // With 10 in this year and 12 in the next, July gives 10 x 1.2^0.5, about 10.95.
  return seriesValueInYear(series, year) * fractionalPower(ratio, compoundingFraction(m));
}

// ------------------------------------------------------------ the rate schedule

RentSchedule::RentSchedule(MonthIndex first, MonthIndex last) : first_(first), last_(last), last_change_(first) {
  if (last < first) {
    // Any reversed span is stored as ending one month before it begins, so empty() holds and no
    // rates are allocated.
    last_ = first - 1;
    return;
  }
  if (last - first + 1 > kLongestTermMonths) throw DosError(kSubscriptError, "term longer than its months allow");
  rates_.assign(static_cast<std::size_t>(last - first + 1), 0.0f);
}

float RentSchedule::rate(MonthIndex m) const {
  checkedIndex(m, first_, last_, "term month");
  return rates_[static_cast<std::size_t>(m - first_)];
}

// The fill runs to the end of the schedule, so a later call replaces whatever earlier calls set
// from that month on. Callers must therefore apply changes in the order in which they should win.
// The noted change month only moves forward, even when a call names an earlier month.
void RentSchedule::changeFrom(MonthIndex m, float rate) {
  if (empty() || m > last_) return;
  const MonthIndex from = std::max(m, first_);
  std::fill(rates_.begin() + (from - first_), rates_.end(), rate);
  last_change_ = std::max(last_change_, from);
}

// ------------------------------------------------------------ carry-over and run

LeaseCarryOver& leaseCarryOver(TenantState& tenant) {
  // The pointer form of any_cast gives null when nothing of this type is held, which is the sign
  // to create an empty carry-over. The reference returned points into the tenant, so what one
  // record writes is there for the next record of the option chain.
  if (auto* carry = std::any_cast<LeaseCarryOver>(&tenant.lease_carry_over)) return *carry;
  tenant.lease_carry_over = LeaseCarryOver{};
  return std::any_cast<LeaseCarryOver&>(tenant.lease_carry_over);
}

// The area is a copy, so changing it during the run leaves the record's own square footage alone.
LeaseRun::LeaseRun(TenantComputation& computation, LeaseCarryOver& carryOver)
    : tc(computation),
      settings(LeaseSettings::of(computation.pass)),
      carry(carryOver),
      area(checkedFinite(computation.record.squareFootage(), "square footage")) {}

// ------------------------------------------------------------ lookups

bool compoundsAt(const LeaseSettings& settings, MonthIndex m) { return settings.monthly_compounding && m > 1; }

float marketRentRate(const LeaseRun& run, int entry, MonthIndex m, bool compounded) {
  const Series31 series = run.tc.referencedSeries(SeriesKind::MARKET_RATE, entry);
  const float value = compounded ? compoundedSeriesValue(series, m) : seriesValueInYear(series, seriesYearOfMonth(m));
  return rentRateOfMarketRate(value, run.settings.min_rent_unit);
}

float growthPercentAt(const LeaseRun& run, float growthField, MonthIndex m) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(growthField);
  // A percentage is the same in every month, while a reference depends on the series year of m.
  // Any other code means no growth. The result is in percent, so callers divide by 100.
  if (code.kind == ValueKind::AMOUNT) return growthField;
  if (code.kind == ValueKind::REFERENCE)
    return run.tc.referencedValue(SeriesKind::GROWTH_RATE, code.entry, seriesYearOfMonth(m));
  return 0.0f;
}

float rentRateOfField(const LeaseRun& run, float field, MonthIndex lookup, bool compounded) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(checkedFinite(field, "rent"));
  switch (code.kind) {
    case ValueKind::AMOUNT:
      return rentRateOfAmount(field, run.settings.min_rent_unit, run.area);
    case ValueKind::REFERENCE:
      return marketRentRate(run, code.entry, lookup, compounded);
    case ValueKind::CONTINUED_FROM_PRIOR_TERM:
      // The previous rate is already per square foot per year and needs no unit conversion. It
      // exists only once rememberTermEnd has run for an earlier term of the tenant.
      return run.tc.isOptionRecord() && run.carry.has_previous_term ? run.carry.previous_rate : 0.0f;
    default:
      return 0.0f;
  }
}

MonthIndex stepMonth(float time, value_codes::YearMonth leaseBegin, int startYear) {
  const value_codes::TimeValue decoded = value_codes::decodeTime(time);
  if (!decoded.isDate) {
    const value_codes::YearMonth month = value_codes::monthsAfter(leaseBegin, decoded.monthsAfterBegin);
    return monthIndex(month.year, month.month, startYear);
  }
  if (!decoded.date.validMonth()) throw DosError(kSubscriptError, "step date month");
  return monthIndex(decoded.date.year, decoded.date.month, startYear);
}

void growAtAnniversaries(const LeaseRun& run, RentSchedule& rents, MonthIndex g, int anniversaryMonth,
                         float growthField, bool growOnceFirst) {
  if (rents.empty() || g > rents.last()) return;
  g = std::max(g, rents.first());
  // The starting rate is that of the month before g, or of g itself when g is the first month of
  // the schedule.
  float current = rents.rate(rents.holds(g - 1) ? g - 1 : g);
  if (growOnceFirst) current *= 1.0f + growthPercentAt(run, growthField, g - 1) / 100.0f;
  rents.changeFrom(g, current);
  // Growth found at month m takes effect at m + 1, so the last month is left out. For example, a
  // rate of 10 with 3 percent growth, g = 25, anniversary month 12 and growOnceFirst gives 10.30
  // for months 25 to 36 and 10.609 from month 37.
  for (MonthIndex m = g; m < rents.last(); ++m) {
    if (monthOfYear(m) != anniversaryMonth) continue;
    current *= 1.0f + growthPercentAt(run, growthField, m) / 100.0f;
    rents.changeFrom(m + 1, current);
  }
}

// ------------------------------------------------------------ the record's own term

TermMonths recordTermMonths(const TenantRecord& record, const LeaseSettings& settings) {
  // Both pairs are kept because rates are built over the unclamped months and posted over the
  // clamped ones. A lease over months -11 to 60, with start month 1 and horizon 48, posts months 1
  // to 48. A lease ending before the start month gets first > last, which inAnalysis() reports.
  TermMonths months;
  months.unclamped_first = leaseBeginMonth(record, settings.calendar.start_year);
  months.unclamped_last = leaseEndMonth(record, settings.calendar.start_year);
  months.first = std::max(months.unclamped_first, settings.calendar.start_month);
  months.last = std::min(months.unclamped_last, settings.calendar.horizon);
  return months;
}

RentSchedule stepRents(const LeaseRun& run, const TermMonths& months) {
  const TenantRecord& record = run.tc.record;
  RentSchedule rents(months.unclamped_first, months.unclamped_last);
  if (rents.empty()) return rents;
  const MonthIndex startMonth = run.settings.calendar.start_month;
  // The test uses the real begin of the lease, while the lookup below uses its first month in the
  // analysis. A lease begun by month 1 thus takes the uncompounded series value even when the
  // analysis starts later.
  const bool compoundBegin = run.settings.monthly_compounding && months.unclamped_first > 1;
  rents.changeFrom(months.unclamped_first,
                   rentRateOfField(run, record.leaseSingle(lease_single::kRentYearCountOrInitialRent),
                                   months.first, compoundBegin));
  const int steps = run.tc.rentStepCount();
  // Steps apply in their listed order, each to the end of the term. One dated before the lease
  // begin is held to the first month and so replaces the initial rent.
  for (int k = 1; k <= steps; ++k) {
    const MonthIndex s =
        stepMonth(record.leaseSingle(lease_single::stepTime(k)), record.leaseBegin(), run.settings.calendar.start_year);
    if (s > kLastAnalysisMonth) continue;  // counts as month 373: no effect
    // A step before the analysis start still changes the rent at its own month, but a market rate
    // it refers to is looked up at the start month.
    const MonthIndex lookup = std::max(s, startMonth);
    rents.changeFrom(s, rentRateOfField(run, record.leaseSingle(lease_single::stepRent(k)), lookup,
                                        compoundsAt(run.settings, lookup)));
  }
  return rents;
}

RentSchedule leaseYearRents(const LeaseRun& run, const TermMonths& months) {
  const TenantRecord& record = run.tc.record;
  RentSchedule rents(months.unclamped_first, months.unclamped_last);
  if (rents.empty()) return rents;
  const MonthIndex startMonth = run.settings.calendar.start_month;
  // Row 1 is used even when no rent years are listed.
  const int listed = std::max(run.tc.listedRentYearCount(), 1);
  const LeaseYearRows rows = leaseYearRows(months.unclamped_first, months.unclamped_last, startMonth);

  // Row 1 from the term's begin; its rent took effect when its lease year
  // began.
  const bool compoundBegin = run.settings.monthly_compounding && months.unclamped_first > 1;
  const float firstRent =
      rentRateOfField(run, record.leaseSingle(lease_single::rentOfLeaseYear(1)), months.first, compoundBegin);
  // The first call gives every month of the term a rate; the second repeats the same rate to move
  // the noted change month to the start of row 1.
  rents.changeFrom(months.unclamped_first, firstRent);
  rents.changeFrom(rows.rowStart(1), firstRent);
  for (int row = 2; row <= listed; ++row) {
    const MonthIndex yearStart = rows.rowStart(row);
    if (yearStart > months.unclamped_last) break;
    const MonthIndex lookup = std::max(yearStart, startMonth);
    rents.changeFrom(yearStart, rentRateOfField(run, record.leaseSingle(lease_single::rentOfLeaseYear(row)), lookup,
                                                compoundsAt(run.settings, lookup)));
  }
  const float growth = record.leaseSingle(lease_single::kRentGrowth);
  // Growth of 0 is skipped because growAtAnniversaries notes rent changes even when the rate stays
  // the same, which would move lastChange() past the last listed row. The anniversary is the
  // calendar month in which the term ends, so a lease ending in June grows each July.
  if (growth != 0.0f)
    growAtAnniversaries(run, rents, rows.rowEnd(listed) + 1, monthOfYear(months.unclamped_last), growth, true);
  return rents;
}

RentSchedule recordTermRents(const LeaseRun& run, const TermMonths& months) {
  return run.tc.record.leaseSingle(lease_single::kMinimumRentForm) == 1.0f ? leaseYearRents(run, months)
                                                                            : stepRents(run, months);
}

Series31 renewalGrowthSeries(const LeaseRun& run) {
  // Starts at zero, so a field that is neither a percentage nor a reference leaves the previous
  // rent ungrown. An entry of 3 fills every year with 0.03.
  Series31 growth{};
  const float field = run.tc.record.renewal(4, renewal_attribute::kRentMethod);
  const value_codes::ValueCode code = value_codes::decodeValueCode(field);
  if (code.kind == ValueKind::AMOUNT) {
    growth.fill(field / 100.0f);
  } else if (code.kind == ValueKind::REFERENCE) {
    const Series31 series = run.tc.referencedSeries(SeriesKind::GROWTH_RATE, code.entry);
    for (std::size_t y = 0; y < growth.size(); ++y) growth[y] = series[y] / 100.0f;
  }
  return growth;
}

// ------------------------------------------------------------ the term's end

void fillMinimumRent(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents) {
  // Walks the clamped months, so the schedule must cover them; rate() raises an error otherwise. A
  // term outside the analysis fills nothing.
  for (MonthIndex m = term.months.first; m <= term.months.last; ++m)
    run.tc.A(m) = monthlyRentOf(rents.rate(m), term.area);
}

void rememberTermEnd(LeaseRun& run, MonthIndex unclampedEnd, const RentSchedule& rents) {
  LeaseCarryOver& carry = run.carry;
  carry.has_previous_term = true;
  carry.previous_end = unclampedEnd;
  // An empty schedule leaves a rate of 0, with the term's end standing in as its last change. The
  // monthly rent uses the run's area as it is at this call, so computeLease calls this before the
  // renewals, which may change it.
  carry.previous_rate = rents.holds(unclampedEnd) ? rents.rate(unclampedEnd) : rents.lastRate();
  carry.previous_change = rents.empty() ? unclampedEnd : rents.lastChange();
  carry.previous_monthly_rent = monthlyRentOf(carry.previous_rate, run.area);
}

}  // namespace lr
