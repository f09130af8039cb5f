#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_revenue_reader.h"
#include "compute/renewal_schedule.h"
#include "tenants/tenant_record.h"

// The monthly selected revenue report without screens: the twelve months of
// the chosen year, a tenant's month table from its lines of the monthly
// revenue file, its occupied square feet, its recovery rows, the report
// totals, the lines of a table and the monthly totals file.
namespace lr::monthly_report {

inline constexpr int kColumns = 13;  // twelve months and the year
inline constexpr int kCodes = 19;

enum Item {
  ITEM_GROSS_RENTAL_INCOME = 1,
  ITEM_MINIMUM_RENTS = 2,
  ITEM_OVERAGE_RENTS = 3,
  ITEM_SELECTED_RECOVERIES = 4,
  ITEM_SALES_VOLUMES = 5,
  ITEM_FREE_RENT = 6,
  ITEM_RECAPTURES = 7,
  ITEM_ALTERATIONS = 8,
  ITEM_COMMISSIONS = 9,
  ITEM_FULL_REPORT = 10,
};

enum class DisplayMode { TOTALS_ONLY = 1, TENANT_SUMMARY = 2, TENANT_DETAIL = 3 };

struct Contents {
  std::array<bool, 11> flags{};  // flags[item]
  bool has(Item item) const { return flags[static_cast<std::size_t>(item)]; }
  // The number of items 1..9 set, or 10 for the full report.
  int count() const;
};

// The months of the report year: column i (1..12) is month index mi[i - 1].
struct MonthWindow {
  std::array<MonthIndex, 12> mi{};
  std::array<int, kColumns> month{};  // month of the year of each column (13: the last month's)
  std::array<int, kColumns> year{};   // 4-digit calendar year of each column
  bool fiscal = false;
  // The column (1..12) of a month index; 0 outside the window.
  int columnOf(MonthIndex m) const;
};
MonthWindow monthWindow(int year, int startYear, int startMonth, bool fiscalYears);

using Row = std::array<double, kColumns>;  // position i - 1 is column i

// A tenant's month table: A(i, k), D(k).
struct MonthTable {
  std::array<Row, kCodes + 1> amounts{};  // amounts[k], k = 1..19
  std::array<int, kCodes + 1> descriptor{};
  const Row& code(int k) const { return amounts[static_cast<std::size_t>(k)]; }
  double year(int k) const { return amounts[static_cast<std::size_t>(k)][kColumns - 1]; }
};

// The lines of the file one tenant at a time, in the file's order.
class TenantLines {
 public:
  explicit TenantLines(MonthlyRevenueReader& reader);
  bool empty() const { return !next_; }
  bool atEnd() const { return !next_; }
  // The tenant number of the next line held (0 at the end).
  int nextTenant() const { return next_ ? next_->tenant : 0; }
  // Reads the lines of the next tenant into a table of the window.
  MonthTable readTenant(const MonthWindow& window);

 private:
  MonthlyRevenueReader& reader_;
  std::optional<MonthlyRevenueLine> next_;
};

struct OccupancyRules {
  RenewalCalendar renewals;
  GrowthRateLookup growth_rates;
};
// SF(1..13) of a tenant's chain: its terms filled with their areas, the
// speculative renewals after the last record read; nullopt when no term
// lies in the window.
std::optional<Row> occupiedSquareFeet(const std::vector<TenantRecord>& chain, const MonthWindow& window,
                                      const OccupancyRules& rules);

struct RecoveryRow {
  std::string name;
  Row values{};
};
// The name of code k (4..15) for descriptor d with the record's names.
using RecoveryNamer = std::function<std::string(int code, int descriptor)>;
// The tenant's rows of selected recoveries, in code order.
std::vector<RecoveryRow> recoveryRows(const MonthTable& table, const std::vector<std::string>& selected,
                                      const RecoveryNamer& name);

// What a table prints from: a tenant's, or the report totals.
struct TableFigures {
  MonthTable table;
  Row square_feet{};
  std::vector<RecoveryRow> recoveries;
  bool retail = false;
  Row recoveryTotal() const;
  // Adds a tenant into the totals: codes 1, 2, 3, 16..19 and SF, recovery
  // rows merged by name in order of first appearance.
  void accumulate(const TableFigures& tenant);
};

// Whether a tenant has something to show under the chosen contents.
bool hasSomethingToShow(const TableFigures& figures, const Contents& contents);

// A line of a table: counted is an empty line or one reserved with the line
// before it; every other line asks for one line of room first.
struct TableLine {
  std::string text;
  bool counted = false;
};

// The lines of a table for one block of columns (firstColumn..lastColumn).
// `detail` for the detail display or the report total.
std::vector<TableLine> tableLines(const TableFigures& figures, const Contents& contents, DisplayMode display,
                                  bool detail, const MonthWindow& window, int firstColumn, int lastColumn);

// The column blocks: INT(12.5 / n) + 1 blocks of n columns, the last ending at 13.
std::vector<std::pair<int, int>> columnBlocks(int figureColumns);

// The monthly totals file: one line per item of the report totals.
std::string monthlyTotalsFile(const TableFigures& totals);

}  // namespace lr::monthly_report
