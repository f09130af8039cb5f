#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_revenue_reader.h"
#include "compute/renewal_schedule.h"
#include "tenants/tenant_record.h"

// The minimum rent reconciliation without screens: the changes of each
// tenant's monthly minimum rent inside a range of years, found in the
// minimum rent lines of the monthly revenue file with the lease dates of the
// tenant records, and the lines that print them and their summary.
namespace lr::reconciliation {

enum class ChangeKind { LEASE_UP = 1, PER_LEASE = 2, RENEWAL = 3, EXPIRATION = 4 };
inline constexpr int kKinds = 4;

struct ChangeEntry {
  int tenant = 0;
  double square_feet = 0.0;
  double old_rent = 0.0;  // monthly
  double new_rent = 0.0;
  ChangeKind kind = ChangeKind::PER_LEASE;
  MonthIndex month = 0;
  friend bool operator==(const ChangeEntry&, const ChangeEntry&) = default;
};

struct ReconciliationSettings {
  int start_year = 0;
  MonthIndex start_month = 1;
  int analysis_years = 1;
  bool fiscal_years = false;
  RenewalCalendar renewals;
  GrowthRateLookup growth_rates;
};

// The months of the chosen years firstYear..lastYear (years - 1900): from
// January of the first (fiscal: the start month of the year before) to the
// last month of the last.
struct MonthRange {
  MonthIndex first = 0;
  MonthIndex last = 0;
  bool contains(MonthIndex m) const { return m >= first && m <= last; }
};
MonthRange monthRange(const ReconciliationSettings& settings, int firstYear, int lastYear);

// The month of a lease date held to the analysis: not before the start
// month, not after the last analysis month.
MonthIndex heldLeaseMonth(int year, int month, const ReconciliationSettings& settings);

// The record chain of a tenant (base record first); empty when it has none.
using ChainOf = std::function<std::vector<TenantRecord>(int tenant)>;

// Reads every line of the file and lists the changes within the range, in
// the order found.
std::vector<ChangeEntry> findChanges(MonthlyRevenueReader& reader, const MonthRange& range,
                                     const ReconciliationSettings& settings, const ChainOf& chainOf);

// "LEASE-UP", "PER LEASE", "RENEWAL", "EXPIRATION".
std::string kindText(ChangeKind kind);

// The two lines of an entry: the tenant number (and suite), then name,
// area, old and new rent per square foot a year, kind, month and year,
// monthly change.
std::vector<std::string> entryLines(const ChangeEntry& entry, const std::string& suite, const std::string& name,
                                    int shownYear);

// The column headings of the detail and of the summary.
std::vector<std::string> detailHeadings();
std::vector<std::string> summaryHeadings();

// The summary of one year: changes and square feet by kind and month of year.
struct Summary {
  double change[kKinds][12]{};
  double square_feet[kKinds][12]{};
  void add(const ChangeEntry& entry);
  // The line of a month (1..12).
  std::string monthLine(int month) const;
};

// The month of the year of a month, 1..12.
int monthOfEntry(MonthIndex m);

}  // namespace lr::reconciliation
