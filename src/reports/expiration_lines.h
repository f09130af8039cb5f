#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compute/monthly_revenue_reader.h"
#include "compute/renewal_schedule.h"
#include "tenants/tenant_record.h"

// The expiration report without screens: the lease terms that end, found
// in the monthly revenue file with the rents of their last month, and the
// lines of an entry, a year and the cumulative figures.
namespace lr::expiration {

struct ExpirationEntry {
  MonthIndex month = 0;
  int tenant = 0;
  double square_feet = 0.0;
  int term = 0;            // 0 initial, 1..7 renewal, 10 k option k
  double base_rent = 0.0;  // annual
  double recoveries = 0.0;
  friend bool operator==(const ExpirationEntry&, const ExpirationEntry&) = default;
};

struct ReadingRules {
  int start_year = 0;
  MonthIndex start_month = 1;
  MonthIndex last_month = kLastAnalysisMonth;  // the last analysis month
  MonthIndex months_needed = kLastAnalysisMonth;
  bool cpi_adjustments = false;
  bool percentage_rents = false;
  RenewalCalendar renewals;
  GrowthRateLookup growth_rates;
};

using ChainOf = std::function<std::vector<TenantRecord>(int tenant)>;

// One pass over the file: the terms that end, sorted by their month.
std::vector<ExpirationEntry> expiringTerms(MonthlyRevenueReader& reader, const ReadingRules& rules,
                                           const ChainOf& chainOf);

// The record of an entry's term within its chain: the base record, option
// record k, or the last record for a renewal.
const TenantRecord& termRecord(const std::vector<TenantRecord>& chain, int term);

struct YearSums {
  int count = 0;
  double square_feet = 0.0;
  double base_rent = 0.0;
  double recoveries = 0.0;
  double market = 0.0;  // market rent x square feet
  void add(const ExpirationEntry& entry, double marketRent);
  void add(const YearSums& other);
};

std::vector<std::string> entryLines(const ExpirationEntry& entry, const std::string& suite, const std::string& name,
                                    int shownMonth, int shownYear, double marketRent);
std::string sumsLine(const YearSums& sums, int year, bool fiscal);
std::string cumulativeLine(const YearSums& sums);
std::string dashLine();
std::vector<std::string> columnHeadings();

}  // namespace lr::expiration
