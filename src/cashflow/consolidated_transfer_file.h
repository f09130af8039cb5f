#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cashflow/transfer_import_file.h"
#include "compute/monthly_cash_flow_file.h"

// The consolidated import file of several projects: every row of every
// project placed into one window of months, or one net operating income
// row per project followed by the projects' other rows.
namespace lr {

// The 40 row codes a consolidation copies, in their order; positions 1..13
// come from the monthly cash-flow files, 14..40 from the depreciation files.
inline constexpr int kConsolidationRows = 40;
inline constexpr int kLastCashFlowPosition = 13;
int consolidationCode(int position);

// A month as year of the century (minus 1900) and month.
struct ConsolidationMonth {
  int year = 0;
  int month = 1;
  int index() const { return 12 * year + month; }
  friend bool operator==(const ConsolidationMonth&, const ConsolidationMonth&) = default;
};

// The window of the consolidation: begin and end, at most 360 months.
struct ConsolidationWindow {
  ConsolidationMonth begin;
  ConsolidationMonth end;
  int months() const { return end.index() - begin.index() + 1; }
};
inline constexpr int kMostConsolidatedMonths = 360;

// One project of the consolidation, with its two files' rows.
struct ConsolidatedProject {
  std::string designator;
  CashFlowFileHeader header;
  std::vector<CashFlowRow> cash_flow_rows;
  std::vector<CashFlowRow> depreciation_rows;  // none when its file is missing

  ConsolidationMonth start() const { return {header.start_year, header.start_month}; }
  ConsolidationMonth last() const;
  bool overlaps(const ConsolidationWindow& window) const;
  // Window month (1..) of the project's month j (1..).
  int windowMonthOf(int j, const ConsolidationWindow& window) const;
};

// The window from the typed dates, each of which may be the default: the
// earliest project start and the earliest project end; the end year is
// reduced while the window exceeds 360 months, and an end before the begin
// gives one month at the begin.
ConsolidationWindow consolidationWindow(const std::vector<ConsolidatedProject>& projects,
                                        std::optional<ConsolidationMonth> typedBegin,
                                        std::optional<ConsolidationMonth> typedEnd);

enum class ConsolidationKind { ALL_DETAIL = 1, SUMMARIZED_NOI = 2 };

struct ConsolidationChoice {
  std::string name;   // the consolidated file's designator
  std::string title;
  ConsolidationKind kind = ConsolidationKind::ALL_DETAIL;
  ConsolidationWindow window;
  int fiscal_offset = 12;
  char expense_detail = 'I';       // all detail: "I" or "T"
  char free_rent_treatment = 'E';  // "E" or "A"
};

// The whole consolidated file.
std::string consolidatedImportFile(const ConsolidationChoice& choice, const std::vector<ConsolidatedProject>& projects);

}  // namespace lr
