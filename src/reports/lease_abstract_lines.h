#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/analysis_calendar.h"
#include "shared/recovery_block.h"
#include "tenants/tenant_record.h"

// The lease abstract without screens: the minimum rent schedule of a record
// month by month and its rent levels, the overage tiers and breakpoints of a
// retail lease, the recovery lines with their pro rata share bases, and the
// 158-column lines of a record, a group and the totals.
namespace lr::lease_abstract {

inline constexpr int kLineWidth = 158;

struct AbstractSettings {
  int start_year = 0;        // minus 1900
  MonthIndex start_month = 1;
  int min_rent_unit = 2;
  int sales_volume_unit = 1;
  bool monthly_compounding = false;
  // Series values by entry (1..) and series year (held to 1..31 by the lookups).
  std::function<float(int entry, int year)> market_rate;
  std::function<float(int entry, int year)> growth_rate;
  std::function<float(int entry, int year)> expense;
  std::function<float(int item, int year)> item;
  std::function<RecoveryBlock(int g)> global_block;
  std::function<std::string(int g)> global_name;
  // The code number of a primary or secondary class position; 0 none.
  std::function<int(bool primary, int position)> class_number;
};

// The annual rent per square foot in each month 1..372; nullopt where the
// record's term does not run.
using RentSchedule = std::vector<std::optional<double>>;
RentSchedule rentSchedule(const TenantRecord& record, const AbstractSettings& settings);

struct RentLevel {
  MonthIndex month = 0;
  double rate = 0.0;
  friend bool operator==(const RentLevel&, const RentLevel&) = default;
};
// Level 1 is the rent of the first month; each month whose rent differs
// starts a new one.
std::vector<RentLevel> rentLevels(const RentSchedule& schedule);

enum class RecoveryShown { NAME_ONLY, PRO_RATA, CPI };
struct RecoveryLine {
  std::string name;
  RecoveryShown shown = RecoveryShown::NAME_ONLY;
  std::optional<double> value;  // the pro rata share base (none: no base) or the CPI percent
  friend bool operator==(const RecoveryLine&, const RecoveryLine&) = default;
};
std::vector<RecoveryLine> recoveryLines(const TenantRecord& record, const AbstractSettings& settings);

// The lines of one record: a base record (optionCounter 0) with its tenant
// number, suite, codes, area and dates, or an option record with its number
// and length; then rents, overage, breakpoints and recoveries side by side.
std::vector<std::string> recordLines(const TenantRecord& record, int tenantNumber, int optionCounter,
                                     const AbstractSettings& settings);

// "#####-" + name: the heading of a group.
std::string groupLine(int codeNumber, const std::string& name);
// The area column's underline, an area and the double rule.
std::string areaUnderline(char stroke);
std::string areaLine(double squareFeet);

std::vector<std::string> columnHeadings();

}  // namespace lr::lease_abstract
