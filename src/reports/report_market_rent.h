#pragma once

#include <functional>

#include "shared/session.h"
#include "tenants/tenant_record.h"

// The market rent per square foot a year of a lease at a chosen year, as the
// aging and expiration reports compare it with the rent: the lease's own
// market rate (an amount or a market rate profile, with its growth), or the
// renewal market rate of the last record of its option chain.
namespace lr::report_market_rent {

struct MarketRentSettings {
  int start_year = 0;    // minus 1900
  int min_rent_unit = 1;
  // Entry k (1..32) of the market rate and growth rate profiles in series
  // year y (held to 1..31 by the lookup).
  std::function<float(int entry, int year)> market_rate;
  std::function<float(int entry, int year)> growth_rate;
};

struct MarketRent {
  double rate = 0.0;          // dollars per square foot a year
  double growth_percent = 0.0;  // the growth of year y, for compounding within it
};

// The project's units and its market rate and growth rate profiles.
MarketRentSettings marketRentSettingsOf(Session& session);

// The market rent in analysis year y (1 = the start year) of a lease whose
// record is `record` and whose option chain ends with `lastRecord`.
MarketRent marketRentInYear(const TenantRecord& record, const TenantRecord& lastRecord, int year,
                            const MarketRentSettings& settings);

}  // namespace lr::report_market_rent
