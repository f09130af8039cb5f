#pragma once

#include <map>
#include <string_view>
#include <vector>

// The market-rent file as the reports read it back: one line per tenant,
// its tenant number and then one amount for every month from the start month
// to 12 x analysis years.
namespace lr {

struct MarketRentLines {
  // The amounts of each tenant found, months start_month .. 12 x analysis
  // years (element 0 is the start month).
  std::map<int, std::vector<double>> by_tenant;
  // False when a damaged line (a tenant number that is not 1..400, a value
  // that is not a number, a wrong count of amounts) ended the reading; the
  // tenants after it are not found.
  bool complete = true;

  const std::vector<double>* find(int tenantNumber) const;
};

// Reads the whole content of a market-rent file of an analysis that starts
// in startMonth (1..12) and runs analysisYears (1..31) years. Lines end with
// CR LF or LF; empty lines are passed over; a tenant's first line counts.
MarketRentLines readMarketRentLines(std::string_view content, int startMonth, int analysisYears);

}  // namespace lr
