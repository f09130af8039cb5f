#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compute/transfer_status_file.h"
#include "platform/dos_error.h"
#include "shared/analysis_calendar.h"
#include "shared/session.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"

// The monthly cash-flow file <data drive><designator>FLX.PRN for the outside
// cash-flow product: a header line and one row per cash-flow item with an
// amount for every month of the transfer window, gathered from the monthly
// revenue file, the market-rent file and the background data. The
// depreciation file and the other readers of subsystem 6 share its window
// and its row form.
namespace lr {

// The months of the transfer: first..last, T months, at most 372 and never
// beyond month 372.
struct CashFlowWindow {
  MonthIndex first = 1;
  MonthIndex last = 0;
  int months() const { return last - first + 1; }
  bool contains(MonthIndex m) const { return m >= first && m <= last; }
};

// The window of line 1 of the transfer status file; nullopt when its start
// year lies before the analysis start year.
std::optional<CashFlowWindow> cashFlowWindowOf(const TransferWindow& window, int analysisStartYear);

// Monthly amounts over a window.
class WindowAmounts {
 public:
  explicit WindowAmounts(const CashFlowWindow& window);
  // Adds into month m; months outside the window are passed over.
  void add(MonthIndex m, double amount) {
    if (m < first_ || m - first_ >= static_cast<int>(amounts_.size())) return;
    amounts_[static_cast<std::size_t>(m - first_)] += amount;
  }
  // Adds sign x amounts[i] into month from + i, and `amount` into every
  // month from..to; months outside the window are passed over. Each month
  // takes the same additions in the same order as add() one month at a time.
  void addRun(MonthIndex from, std::span<const double> amounts, double sign);
  void addEach(MonthIndex from, MonthIndex to, double amount);
  double at(MonthIndex m) const;
  std::span<const double> amounts() const { return amounts_; }
  // Some month reaches 1 in absolute value.
  bool reachesOne() const;
  bool anyNonZero() const;

 private:
  MonthIndex first_;
  std::vector<double> amounts_;
};

// A row: the code with "###," and the label (18 characters) in double
// quotes, one AmountList entry per month, the line end.
std::string transferRow(int code, std::string_view label, std::span<const double> amounts);

// The header line: 10, the project title in quotes, the start as 100 x year +
// month and the months with "_,#####_,###_,", and "C" or "F".
std::string cashFlowHeaderLine(std::string_view title, const TransferWindow& window, int months, bool fiscalYears);

// ------------------------------------------------------------ reading back

// The header line of a monthly cash-flow file: its title, the start (year
// minus 1900 in characters 43..45, month in 46..47), the months T (49..51)
// and whether it counts fiscal years.
struct CashFlowFileHeader {
  std::string title;
  int start_year = 0;
  int start_month = 1;
  int months = 0;
  bool fiscal_years = false;
};
// nullopt when the line is not such a header (a month outside 1..12, T
// outside 1..372).
std::optional<CashFlowFileHeader> parseCashFlowHeader(std::string_view line);

// A row of the monthly cash-flow or depreciation file.
struct CashFlowRow {
  int code = 0;
  std::string label;  // 18 characters
  std::vector<double> amounts;
};
// nullopt when the line is not a row: a code, a quoted label and amounts.
std::optional<CashFlowRow> parseCashFlowRow(std::string_view line);

// The rows of a file's content (after the header line when it has one),
// each checked to hold `months` amounts: error 62 naming the line
// otherwise. Empty lines and a trailing Ctrl-Z are passed over.
std::vector<CashFlowRow> readCashFlowRows(std::string_view content, int months, bool hasHeader);

// <data drive><designator>FLX.PRN and <data drive><designator>.$$T.
std::string monthlyCashFlowFileName(const SharedState& state);
std::string depreciationFileName(const SharedState& state);

// Follows the tenants through the monthly revenue file: the base record of
// tenant t (its tenant_order entry) and the record whose term a line belongs
// to. A line of option term 10 x k is the k-th option record's; a renewal
// term belongs to the record read last; a base term to the base record.
class TenantTermRecords {
 public:
  explicit TenantTermRecords(Session& session);
  // Its runs read from its own file.
  TenantTermRecords(const TenantTermRecords&) = delete;
  TenantTermRecords& operator=(const TenantTermRecords&) = delete;

  // Reads tenant t's chain; false when t is no tenant of the project or its
  // entry names no base record of the tenant file.
  bool moveTo(int tenant);
  int tenant() const { return tenant_; }
  const TenantRecord& base() const { return chain_.front(); }
  // The record of a line's term (codes 1 to 3 and 16 to 21 carry it).
  const TenantRecord& termRecord(int termId);
  // The record read last: the one whose recovery names a recovery line uses.
  const TenantRecord& current() const { return chain_[current_]; }

 private:
  Session& session_;
  TenantFile file_;
  int tenant_ = 0;
  std::vector<TenantRecord> chain_;
  std::size_t current_ = 0;
  // Nothing writes the file while these are read.
  TenantRecordRuns runs_;
};

// What the writer found, for the program that follows it.
struct MonthlyCashFlowFile {
  std::string text;
  // An alterations tax basis line was read.
  bool alterations_tax_basis = false;
  // A capital expenditure row was written.
  bool capital_expenditure_row = false;
};

// Builds the whole file from the monthly revenue file, the market-rent file,
// the tenant file and the store. `showTenant` is told each tenant as its
// lines are reached, `showOtherData` when the background rows begin.
MonthlyCashFlowFile buildMonthlyCashFlowFile(Session& session, const CashFlowWindow& window,
                                             const std::function<void(int tenant, const std::string& name)>& showTenant,
                                             const std::function<void()>& showOtherData);

// The yearly value of a background item spread over the months: one twelfth
// of the value of the month's series year (for percent-of-cash-flow items
// the analysis year, its first year scaled to a whole year when a calendar
// analysis starts after January).
double monthlyShareOfItem(Session& session, int item, MonthIndex m);

// The amounts of a capital expenditure item by month of the window: its
// dated amounts (method 8), or its yearly value in each month whose month of
// the year is the start month's. `received` is set for each month given a
// value, even a value of 0.
WindowAmounts capitalExpenditureAmounts(Session& session, int item, const CashFlowWindow& window, bool& received);

// An error while a transfer file is prepared (a missing transfer status or
// monthly revenue file, a damaged line, a drive fault): its number and
// meaning and that the file was not written, then a key to go on.
void showTransferFileError(Session& session, const DosError& error, const std::string& fileName);

}  // namespace lr
