#pragma once

#include <array>
#include <string>
#include <vector>

#include "shared/analysis_calendar.h"

// The annual selected revenue report without screens: its year tables of
// selected revenue, sales, alterations, commissions and square feet, the
// lines of a table's year blocks, a tenant's heading and the rows of the
// spreadsheet file ASR.PRN.
namespace lr::selected_revenue {

inline constexpr int kTableColumns = 5;
enum Column { SELECTED = 0, SALES = 1, ALTERATIONS = 2, COMMISSIONS = 3, SQUARE_FEET = 4 };

// Values of analysis years 1..31 (position y) for the five columns.
struct YearTable {
  std::array<std::array<double, kAnalysisYearCount + 1>, kTableColumns> values{};
  double& at(int column, int year) { return values[static_cast<std::size_t>(column)][static_cast<std::size_t>(year)]; }
  double at(int column, int year) const { return values[static_cast<std::size_t>(column)][static_cast<std::size_t>(year)]; }
  void clear() { *this = YearTable{}; }
};

// Which rows a table prints: the columns with their used flags and the
// chosen item groups.
struct RowChoice {
  std::array<bool, kTableColumns> used{};
  bool revenue_items = false;  // one of items 1..6
  bool sales = false;          // item 7
  bool alterations = false;    // item 8
  bool commissions = false;    // item 9
  // The number of value rows a block prints (each with its per-foot row).
  int rowPairs() const;
};

// The year blocks of n printed years with c columns: INT((n - 0.5) / c) + 1.
std::vector<std::vector<int>> yearBlocks(const std::vector<int>& years, int columns);

// The 4-digit label of analysis year y.
int yearLabel(int analysisYear, int startYear, bool fiscalYears);

// One block: the blank line, the year labels and the rows.
std::vector<std::string> blockLines(const YearTable& table, const RowChoice& rows, const std::vector<int>& years,
                                    int startYear, bool fiscalYears);
// The rule under the first block's years ('-' or '=').
std::string ruleLine(std::size_t years, char stroke);

// "###. " and the suite, name, base lease and options of a tenant.
struct TenantHeading {
  int number = 0;
  std::string suite;
  std::string name;
  int begin_month = 0, begin_year = 0, end_month = 0, end_year = 0;
  int options = 0;
  int option_begin_month = 0, option_begin_year = 0, option_end_month = 0, option_end_year = 0;
};
std::string tenantHeading(const TenantHeading& heading);
std::string groupHeading(int codeNumber, const std::string& name);

// ASR.PRN: the header line and a tenant's rows (16 years a row).
std::string importHeader(const std::string& title, int firstYear, int lastYear);
std::vector<std::string> importRows(const TenantHeading& tenant, double squareFeet, const YearTable& table,
                                    int column, bool hasData, const std::vector<int>& years, int startYear,
                                    bool fiscalYears);

}  // namespace lr::selected_revenue
