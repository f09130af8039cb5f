// The market rent of a tenant's space for the market-rent file.
#include "compute/market_rent.h"

#include <algorithm>
#include <cmath>

#include "shared/value_codes.h"

namespace lr {

namespace {

constexpr int kUnitPerSquareFootPerMonth = 3;

// A field that decodes as a plain amount, or as nothing usable, gives entry 0.
int referencedEntry(float field) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(field);
  return code.kind == value_codes::ValueKind::REFERENCE ? code.entry : 0;
}

// NaN and infinity count as 0, which the rules below read as a field that was not set.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

MarketRentSource marketRentSource(const TenantRecord& record, bool renewal) {
  const float spaceRate = finiteOrZero(record.leaseSingle(lease_single::kMarketRate));
  const float renewalRate = finiteOrZero(record.renewal(1, renewal_attribute::kRentMethod));
  MarketRentSource source;
  // After this return either the space has a rate or the renewal rate is negative, so the branch
  // below can take a zero space rate to mean that the renewal reference exists.
  if (renewalRate >= 0.0f && spaceRate == 0.0f) return source;
  source.defined = true;
  // A renewal with a negative renewal rate takes that series even when the space has a rate of its
  // own. The growth field stays 0 on this path, so the series is used as it stands.
  if (spaceRate == 0.0f || (renewal && renewalRate < 0.0f)) {
    const float multiplier = finiteOrZero(record.renewal(0, renewal_attribute::kMultiplier));
    source.series_entry = referencedEntry(renewalRate);
    source.factor = multiplier == 0.0f ? 1.0f : multiplier;
    return source;
  }
  source.growth_field = finiteOrZero(record.leaseSingle(lease_single::kMarketRateGrowth));
  if (spaceRate > 0.0f) {
    source.constant = true;
    source.constant_rate = spaceRate;
  } else {
    source.series_entry = referencedEntry(spaceRate);
  }
  return source;
}

Series31 marketRentRatesByYear(const LeaseRun& run, const MarketRentSource& source, int firstYear) {
  Series31 rates{};
  if (source.constant) {
    rates.fill(source.constant_rate);
  } else {
    const Series31 series = run.tc.referencedSeries(SeriesKind::MARKET_RATE, source.series_entry);
    for (std::size_t i = 0; i < rates.size(); ++i) rates[i] = series[i] * source.factor;
  }
  if (source.growth_field == 0.0f) return rates;
  const value_codes::ValueCode growth = value_codes::decodeValueCode(source.growth_field);
  // Years up to the first keep the source's values; later ones are built from the year before,
  // replacing what a series held there. With a constant 20, first year 3 and 5 percent growth,
  // years 1 to 3 stay 20, year 4 is 21 and year 5 is 22.05.
  const int first = std::clamp(firstYear, 1, kAnalysisYearCount);
  for (int y = first + 1; y <= kAnalysisYearCount; ++y) {
    float percent = 0.0f;
    if (growth.kind == value_codes::ValueKind::AMOUNT) {
      percent = source.growth_field;
    } else if (growth.kind == value_codes::ValueKind::REFERENCE) {
      percent = run.tc.referencedValue(SeriesKind::GROWTH_RATE, growth.entry, y - 1);
    }
    rates[static_cast<std::size_t>(y - 1)] = rates[static_cast<std::size_t>(y - 2)] * (1.0f + percent / 100.0f);
  }
  return rates;
}

float monthlyMarketRent(const Series31& rates, MonthIndex m, float area, int minRentUnit, bool compounded) {
  const float rate = compounded ? compoundedSeriesValue(rates, m) : seriesValueInYear(rates, seriesYearOfMonth(m));
  // A yearly rate of 24 on an area of 1000 gives 2000 a month; under unit 3 a rate of 2 gives the
  // same 2000.
  return minRentUnit == kUnitPerSquareFootPerMonth ? rate * area : rate * area / 12.0f;
}

void extendMarketRent(LeaseRun& run, const LeaseTerm& term) {
  if (!term.months.inAnalysis()) return;
  LeaseCarryOver& carry = run.carry;
  // Covered month 0 means that no term has been handled yet. The first term's year is kept for all
  // later terms, so growth runs on from it and does not restart with each term.
  const bool firstTerm = carry.market_rent_covered == 0;
  if (firstTerm) carry.market_rent_first_year = seriesYearOfMonth(term.months.first);
  const MonthIndex from = firstTerm ? term.months.first : carry.market_rent_covered + 1;
  const MonthIndex to = std::min(term.months.last, kLastAnalysisMonth);
  if (from > to) return;
  const MarketRentSource source = marketRentSource(run.tc.record, term.renewal != 0);
  // A term without a market rate covers its months with none, so that a
  // later term does not take them for vacant months.
  if (!source.defined) {
    carry.market_rent_covered = to;
    return;
  }
  const Series31 rates = marketRentRatesByYear(run, source, carry.market_rent_first_year);
  for (MonthIndex m = from; m <= to; ++m) {
    // A gap is priced with the rates and area of the term that ends it. With months up to 24
    // covered and a term from month 28, months 25 to 27 are stored negated and 28 onward positive.
    const float rent = checkedFinite(
        monthlyMarketRent(rates, m, term.area, run.settings.min_rent_unit, compoundsAt(run.settings, m)),
        "market rent");
    // The vacant months before the term keep the market rent, negated.
    run.tc.tenant.market_rent(m) = m < term.months.first ? -rent : rent;
  }
  carry.market_rent_covered = to;
}

}  // namespace lr
