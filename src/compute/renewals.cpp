// The speculative renewals of a lease: downtime, market amount, grown previous rent, gross rent, the rent rule and the steps.
#include <algorithm>
#include <cmath>

#include "compute/free_rent.h"
#include "compute/lease_terms.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using value_codes::ValueKind;

constexpr int kUnitPerSquareFootPerMonth = 3;
// Renewal rent rules: 1 the market amount alone, 2 the market amount growing
// from a year, 3 the highest and others the lowest of the candidates.
constexpr int kMarketRule = 1;
constexpr int kGrowingMarketRule = 2;
constexpr int kHighestRule = 3;
// Escalation method 2: percentages of the first rent.
constexpr int kPercentEscalation = 2;
constexpr int kEscalationSteps = 3;
// Years of growth before the analysis that a renewal market amount takes at most.
constexpr int kMostYearsBeforeAnalysis = 200;

// A percentage left at 0 stands for 100, so an empty field leaves the amount unchanged.
float percentOrHundred(float percent) { return percent == 0.0f ? 100.0f : percent; }

float growthOfYear(const Series31& growth, int seriesYear) { return seriesValueInYear(growth, seriesYear); }

// RB(i, j) of the record being computed.
float rb(const LeaseRun& run, int i, int j) { return run.tc.record.renewal(i, j); }

// The raw value of market rate entry k at month m, compounded when asked.
float marketSeriesValue(const LeaseRun& run, int entry, MonthIndex m, bool compounded) {
  const Series31 series = run.tc.referencedSeries(SeriesKind::MARKET_RATE, entry);
  return compounded ? compoundedSeriesValue(series, m) : seriesValueInYear(series, seriesYearOfMonth(m));
}

// The contract rates of a renewal from its first rent: the escalation
// steps RB(1..6, 6), or else the anniversary growth RB(6,1).
RentSchedule renewalRents(const LeaseRun& run, const RenewalTiming& timing, float firstRent) {
  // The schedule is laid out on the unclamped months, so steps that fall before the analysis still
  // shape the rent inside it.
  RentSchedule rents(timing.start, timing.end);
  rents.changeFrom(timing.start, firstRent);
  const int method = value_codes::wholeCode(rb(run, 0, renewal_attribute::kRentSteps));
  if (method != 0) {
    const float unitFactor = run.settings.min_rent_unit == kUnitPerSquareFootPerMonth ? 12.0f : 1.0f;
    // Step 1 takes its value from row 1 and its offset in months from row 2, step 2 from rows 3
    // and 4, step 3 from rows 5 and 6; row 0 holds the method.
    for (int step = 1; step <= kEscalationSteps; ++step) {
      const float value = rb(run, 2 * step - 1, renewal_attribute::kRentSteps);
      if (value == 0.0f || !std::isfinite(value)) continue;
      const int offset = std::max(value_codes::wholeCode(rb(run, 2 * step, renewal_attribute::kRentSteps)), 0);
      const MonthIndex month = timing.start + offset;
      // Skips this step alone: the steps need not be entered in order of month, so a later one may
      // still fall within the term.
      if (month > timing.end) continue;
      float amount = value;
      if (value < 0.0f) {
        const value_codes::ValueCode code = value_codes::decodeValueCode(value);
        // Only the lookup month is held to the arrays; the rent still changes at the step's real
        // month.
        const MonthIndex lookup = std::clamp(month, run.settings.calendar.start_month, kMonthBeyondArrays);
        amount = code.kind == ValueKind::REFERENCE
                     ? marketSeriesValue(run, code.entry, lookup, compoundsAt(run.settings, lookup))
                     : 0.0f;
      }
      // Percentages apply to the first rent and do not compound: steps of 5 and 10 on 20 give 21
      // and 22. Other methods add to the rate already in force at that month, so earlier passes of
      // the loop count; with unit 3 a step of 0.5 adds 6 a year.
      const float rate = method == kPercentEscalation ? (amount / 100.0f + 1.0f) * firstRent
                                                      : rents.rate(month) + amount * unitFactor;
      rents.changeFrom(month, rate);
    }
  } else {
    const float growth = rb(run, 6, renewal_attribute::kRentMethod);
    if (growth != 0.0f) growAtAnniversaries(run, rents, timing.start, monthOfYear(timing.end), growth, false);
  }
  return rents;
}

// The lookup refers to the run's tenant computation and must not outlive it.
GrowthRateLookup growthRatesOfRun(const LeaseRun& run) {
  const TenantComputation& tc = run.tc;
  return [&tc](int entry, int seriesYear) { return tc.referencedValue(SeriesKind::GROWTH_RATE, entry, seriesYear); };
}

}  // namespace

// Yearly growth takes whole series years, from the year of the last change to the year before the
// market start: a change in month 1 and a start in month 61 apply years 1 to 5. Monthly growth
// applies a twelfth root for each month from the change up to the start. The growth values are
// fractions here, whereas renewalArea takes percentages.
float grownPreviousRent(float rate, MonthIndex lastChange, MonthIndex marketStart, const Series31& growth,
                        bool monthly) {
  if (monthly) {
    for (MonthIndex m = lastChange; m < marketStart; ++m)
      rate *= fractionalPower(1.0f + growthOfYear(growth, seriesYearOfMonth(m)), 1.0f / 12.0f);
  } else {
    const int lastYear = seriesYearOfMonth(marketStart) - 1;
    for (int y = seriesYearOfMonth(lastChange); y <= lastYear; ++y) rate *= 1.0f + growthOfYear(growth, y);
  }
  return rate;
}

// An annual 120000 on 5000 square feet at 80 percent gives 120000 / 500000 x 80 = 19.2 per square
// foot.
float grossRentRate(float annualGrossRent, float area, float percent) {
  return checkedDivide(annualGrossRent, 100.0f * area) * percentOrHundred(percent);
}

// The market wins ties, while the previous rent must strictly beat the gross rent. Only the last
// return reports that the tenant renewed; a winning previous rent still counts as going to the
// market.
RenewalRent chooseRenewalRent(int rule, float market, float previous, float gross, float tenantPercent,
                              float grossPercent) {
  if (rule == kMarketRule) return RenewalRent{market, true};
  // Takes the gross percentage back out before applying the tenant's: a gross rate of 19.2 at 80
  // percent with a tenant percentage of 90 gives 90 x 19.2 / 80 = 21.6.
  const float tenantRate = percentOrHundred(tenantPercent) * gross / percentOrHundred(grossPercent);
  if (rule == kGrowingMarketRule || rule == kHighestRule) {
    if (market >= gross && market >= previous) return RenewalRent{market, true};
    if (previous >= market && previous > gross) return RenewalRent{previous, true};
  } else {
    if (market <= gross && market <= previous) return RenewalRent{market, true};
    if (previous <= market && previous < gross) return RenewalRent{previous, true};
  }
  return RenewalRent{tenantRate, false};
}

float renewalMarketAmount(LeaseRun& run, MonthIndex marketStart) {
  const int rule = value_codes::wholeCode(rb(run, 0, renewal_attribute::kRentMethod));
  const float field = checkedFinite(rb(run, 1, renewal_attribute::kRentMethod), "renewal market rate");
  const value_codes::ValueCode code = value_codes::decodeValueCode(field);
  const bool compounded = compoundsAt(run.settings, marketStart);
  const int entry = code.kind == ValueKind::REFERENCE ? code.entry : 0;

  if (rule != kGrowingMarketRule) {
    // These rules price the renewal from a market rate reference alone.
    if (field >= 0.0f) return 0.0f;
    return marketRentRate(run, entry, marketStart, compounded) * rb(run, 0, renewal_attribute::kMultiplier);
  }

  // The growing rule accepts an amount typed directly as well as a reference, and leaves the
  // multiplier out. Unit 3 amounts are then turned into annual ones, since the candidates are
  // compared as annual rates.
  float market = field >= 0.0f ? field : marketSeriesValue(run, entry, marketStart, compounded);
  if (run.settings.min_rent_unit == kUnitPerSquareFootPerMonth) market *= 12.0f;
  const int fromYear = value_codes::wholeCode(rb(run, 5, renewal_attribute::kRentMethod));
  if (fromYear != 0) {
    const int startYear = seriesYearOfMonth(marketStart);
    // Both years count on the same scale: from year 95 with a start year of 90 gives series year
    // 6. The lower bound of -199 keeps a very small entry from making the loop run on.
    const int firstYear = std::max(fromYear - run.settings.calendar.start_year + 1, 1 - kMostYearsBeforeAnalysis);
    for (int y = firstYear; y <= startYear - 1; ++y) market *= 1.0f + growthOfYear(run.renewal_growth, y);
    if (run.settings.monthly_compounding && startYear > 1)
      market *= fractionalPower(1.0f + growthOfYear(run.renewal_growth, startYear), compoundingFraction(marketStart));
  }
  return market;
}

// Works through the renewals in order, each one priced and placed from what the carry-over holds
// of the term before it. The carry-over must therefore already describe the lease's own term on
// entry, and rememberTermEnd must run before the next pass.
void computeRenewals(LeaseRun& run) {
  TenantComputation& tc = run.tc;
  TenantRecord& record = tc.record;
  LeaseCarryOver& carry = run.carry;
  const RenewalCalendar& calendar = run.settings.calendar;
  const GrowthRateLookup growthRates = growthRatesOfRun(run);

  for (int r = 1; r <= kMaxRenewals; ++r) {
    // The rent has to be compared at a known month before the decision is made, so this first
    // timing assumes that the renewal goes to the market.
    const auto marketTiming = renewalTiming(record, r, carry.previous_end, true, calendar);
    if (!marketTiming) break;
    tc.term = LeaseTermId::renewalTerm(r);
    tc.place.renewal = r;
    // A multiplier left at 0 would wipe out a referenced market rate, so it becomes 1, and the
    // change stays in the record.
    if (rb(run, 0, renewal_attribute::kMultiplier) == 0.0f && rb(run, 1, renewal_attribute::kRentMethod) < 0.0f)
      record.setRenewal(0, renewal_attribute::kMultiplier, 1.0f);

    // The candidates of the rent rule, all as rates at the market start.
    const MonthIndex marketStart = marketTiming->market_start;
    const int rule = value_codes::wholeCode(rb(run, 0, renewal_attribute::kRentMethod));
    const float market = renewalMarketAmount(run, marketStart);
    RenewalRent rent{market, true};
    if (rule != kMarketRule) {
      // The growing rule has no previous rent candidate; with 0 here, the choice lies between the
      // market and the gross rent as long as neither is negative.
      const float previous = rule == kGrowingMarketRule
                                 ? 0.0f
                                 : grownPreviousRent(carry.previous_rate, carry.previous_change, marketStart,
                                                     run.renewal_growth, run.settings.monthly_compounding);
      const float annualGross =
          carry.previous_monthly_rent * 12.0f + carry.previous_overage + carry.previous_cost_center_recoveries;
      // Uses the area of the term before, which earned this rent; run.area must not change until
      // further down.
      const float gross = grossRentRate(annualGross, run.area, rb(run, 3, renewal_attribute::kRentMethod));
      rent = chooseRenewalRent(rule, market, previous, gross, rb(run, 2, renewal_attribute::kRentMethod),
                               rb(run, 3, renewal_attribute::kRentMethod));
    }
    // Cleared once the gross rent has used them, so that the next renewal does not count them
    // again.
    carry.previous_overage = 0.0f;
    carry.previous_cost_center_recoveries = 0.0f;
    record.setRenewal(r - 1, renewal_attribute::kWentToMarket, rent.went_to_market ? 1.0f : 0.0f);

    // The start may move back to the earliest one when the tenant renews and the downtime is
    // conditional. The result can be dereferenced because the tests for an ended schedule gave a
    // value above and do not depend on the decision.
    const RenewalTiming timing = *renewalTiming(record, r, carry.previous_end, rent.went_to_market, calendar);
    const RentSchedule rents = renewalRents(run, timing, rent.rate);
    run.area = checkedFinite(
        renewalArea(run.area, rb(run, r - 1, renewal_attribute::kSquareFootage), timing.start, growthRates),
        "renewal area");

    LeaseTerm term;
    term.id = LeaseTermId::renewalTerm(r);
    term.renewal = r;
    term.months = TermMonths{timing.start, timing.end, timing.first, timing.last};
    term.area = run.area;
    term.went_to_market = rent.went_to_market;
    term.alterations_and_commissions = renewalDowntimeApplies(calendar.downtime_conditional, rent.went_to_market);
    term.free_rent_months =
        freeRentMonthsOf(run, rb(run, r - 1, renewal_attribute::kFreeRentMonths), timing.first);
    // A renewal wholly outside the arrays posts nothing, but its end and rents are still
    // remembered, because the next renewal is placed and priced from them.
    if (term.months.inAnalysis()) computeTermContent(run, term, rents);
    rememberTermEnd(run, timing.end, rents);
  }
  // Each term's market rent reaches the end of that term, so the last
  // term's end is covered once the loop is done.
}

}  // namespace lr
