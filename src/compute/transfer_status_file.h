#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "shared/shared_state.h"

// The transfer status file <data drive><designator>FLX.TBL, which keeps the
// window of the monthly cash-flow transfer and the way that file shows the
// minimum rents, and the workflow hand-off file <data drive>ZEM_LINK.WFL of
// an outside workflow program, which this system rewrites only when it finds
// it and never reads back.
namespace lr {

// How the monthly cash-flow file shows the minimum rents (line 2).
enum class MinimumRentDisplay : int {
  ALL_TENANTS = 1,
  SELECTED_TENANTS = 2,
  GROUPED_BY_PRIMARY = 3,
  GROUPED_BY_SECONDARY = 4,
  LAG_VACANCY = 5,
};

inline constexpr int kMaxSelectedTenants = 10;

// Line 1: the transfer term in months (1..372) and the start of the window
// (year minus 1900, month 1..12).
struct TransferWindow {
  int term_months = 0;
  int start_year = 0;
  int start_month = 0;
  friend bool operator==(const TransferWindow&, const TransferWindow&) = default;
};

// The MonthIndex of the window's first month and of its last month W.
int windowFirstMonth(const TransferWindow& window, int analysisStartYear);
int windowLastMonth(const TransferWindow& window, int analysisStartYear);
// A window that the analysis can use: a term of 1..372 months that starts
// neither before the analysis start nor after its last month.
bool windowFitsAnalysis(const TransferWindow& window, int analysisStartYear, int analysisStartMonth,
                        int analysisYears);

// What the first five numbers of the file hold: line 1 and the display value
// and count of line 2.
struct TransferStatusHead {
  TransferWindow window;
  int display = 0;
  int selected_count = 0;
};

std::string transferStatusFileName(const SharedState& state);

// "### ### ##" and "# ##" followed by " ###" per selected tenant, each with
// its carriage return and line feed.
std::string transferWindowLine(const TransferWindow& window);
std::string minimumRentDisplayLine(MinimumRentDisplay display, std::span<const int> selectedTenants);

// The first five numbers of the file; nothing when the file is missing or
// ends before them. Any other error of the drive is raised.
std::optional<TransferStatusHead> readTransferStatusHead(const Drives& drives, const std::string& fileName);
// Line 2: how the monthly cash-flow file shows the minimum rents, with the
// selected tenants (at most 10) for SELECTED_TENANTS.
struct TransferMinimumRents {
  MinimumRentDisplay display = MinimumRentDisplay::ALL_TENANTS;
  std::vector<int> selected;
};
// Line 2 of the file; ALL_TENANTS when it is missing, short or holds a
// display value outside 1..5.
TransferMinimumRents readTransferMinimumRents(const Drives& drives, const std::string& fileName);

// Line 1 alone, for the engine.
std::optional<TransferWindow> readTransferWindow(const Drives& drives, const std::string& fileName);
// Both lines, replacing the file.
void writeTransferStatusFile(Drives& drives, const std::string& fileName, const TransferWindow& window,
                             MinimumRentDisplay display, std::span<const int> selectedTenants);

// <data drive>ZEM_LINK.WFL and its one line: the computation code (1 for the
// cash-flow file, 5 for every other kind), the designator, "", 0, 0, 0, "",
// " ", "P".
std::string workflowHandoffFileName(const SharedState& state);
std::string workflowHandoffLine(int computationCode, const std::string& designator);
// Rewrites the file only when it can be read; any error abandons the rewrite
// silently. True when it was rewritten.
bool rewriteWorkflowHandoff(Drives& drives, const SharedState& state, int computationCode);

// Deletes the monthly cash-flow file FLX.PRN, the loan and participation
// file FLX.LPR and the depreciation file .$$T of the project that a new
// cash-flow transfer would leave stale; any error is ignored.
void deleteOldTransferFiles(Drives& drives, const SharedState& state);

}  // namespace lr
