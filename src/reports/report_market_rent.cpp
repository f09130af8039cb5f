// The market rent per square foot of a lease in a chosen year, for the aging and expiration reports.
#include "reports/report_market_rent.h"

#include <algorithm>
#include <cmath>

#include "reports/report_support.h"
#include "shared/analysis_calendar.h"
#include "shared/value_codes.h"

namespace lr::report_market_rent {

namespace {

int entryOf(float reference) { return std::abs(value_codes::wholeCode(reference)); }

float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The profile's change from year y to the next, in percent.
double profileChange(const MarketRentSettings& settings, int entry, int year) {
  const double now = finite(settings.market_rate(entry, std::min(year, kAnalysisYearCount)));
  const double next = finite(settings.market_rate(entry, std::min(year + 1, kAnalysisYearCount)));
  return now == 0.0 ? 0.0 : (next / now - 1.0) * 100.0;
}

// The percent of growth field g in year k: a constant percent when not
// negative (when above 0 for `positiveOnly`), else growth rate profile |g|.
double growthOf(const MarketRentSettings& settings, float field, int year) {
  if (field >= 0.0f) return field;
  return finite(settings.growth_rate(entryOf(field), std::clamp(year, 1, kAnalysisYearCount)));
}

// A value of year `from` grown to year `to`: year k by the rate of year k - 1
// (year 1 by its own).
double grown(double value, int from, int to, const MarketRentSettings& settings, float field) {
  for (int k = std::max(from, 1) + 1; k <= to; ++k) value *= 1.0 + growthOf(settings, field, std::max(k - 1, 1)) / 100.0;
  return value;
}

}  // namespace

MarketRentSettings marketRentSettingsOf(Session& session) {
  MarketRentSettings settings;
  settings.start_year = session.state.start_year();
  settings.min_rent_unit = session.state.min_rent_unit();
  const ResidentStore& store = session.store;
  settings.market_rate = [&store](int entry, int year) {
    return report_support::seriesValue(store, store_map::NoiCategory::MARKET_RATES, entry, year);
  };
  settings.growth_rate = [&store](int entry, int year) {
    return report_support::seriesValue(store, store_map::NoiCategory::GROWTH_RATES, entry, year);
  };
  return settings;
}

MarketRent marketRentInYear(const TenantRecord& record, const TenantRecord& lastRecord, int year,
                            const MarketRentSettings& settings) {
  MarketRent rent;
  const int y = std::max(year, 1);
  const float reference = finite(record.leaseSingle(lease_single::kMarketRate));
  const float renewalRate = finite(lastRecord.renewal(1, renewal_attribute::kRentMethod));
  if (reference == 0.0f && renewalRate != 0.0f) {
    if (finite(lastRecord.renewal(0, renewal_attribute::kTermLength)) == 0.0f) return rent;
    if (renewalRate <= 0.0f) {
      const int entry = entryOf(renewalRate);
      rent.rate = finite(settings.market_rate(entry, std::min(y, kAnalysisYearCount)));
      const float factor = finite(lastRecord.renewal(0, renewal_attribute::kMultiplier));
      if (factor != 0.0f) rent.rate *= factor;
      rent.growth_percent = profileChange(settings, entry, y);
    } else {
      rent.rate = renewalRate;
      const float fromYear = finite(lastRecord.renewal(5, renewal_attribute::kRentMethod));
      const float growth = finite(lastRecord.renewal(4, renewal_attribute::kRentMethod));
      if (fromYear != 0.0f) rent.rate = grown(rent.rate, value_codes::wholeCode(fromYear) - settings.start_year + 1, y, settings, growth);
      rent.growth_percent = growthOf(settings, growth, y);
    }
  } else {
    const float growth = finite(record.leaseSingle(lease_single::kMarketRateGrowth));
    const int beginYear = std::max(record.leaseInt(lease_int::kBeginYear) - settings.start_year + 1, 1);
    if (reference > 0.0f) {
      rent.rate = reference;
    } else if (reference < 0.0f) {
      const int entry = entryOf(reference);
      const int readYear = growth == 0.0f ? y : beginYear;
      rent.rate = finite(settings.market_rate(entry, std::min(readYear, kAnalysisYearCount)));
      if (growth == 0.0f) rent.growth_percent = profileChange(settings, entry, y);
    }
    if (growth != 0.0f && reference != 0.0f) {
      rent.rate = grown(rent.rate, beginYear, y, settings, growth);
      rent.growth_percent = growthOf(settings, growth, y);
    }
  }
  if (settings.min_rent_unit == 3) rent.rate *= 12.0;
  return rent;
}

}  // namespace lr::report_market_rent
