#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cashflow/cash_flow_background.h"
#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "shared/analysis_calendar.h"

// The monthly cash flow report's figures and lines, worked out without
// screens: the report's periods and their blocks of columns, the row table
// of a period from the monthly cash-flow file, the miscellaneous incomes and
// the debt service, and the lines of one block.
namespace lr::monthly_cash_flow {

// Rows the table holds of each kind; further rows of the file are not shown.
inline constexpr int kMinimumRentRows = 20;
inline constexpr int kRecoveryRows = 15;
// Fifty expenses and the management fee.
inline constexpr int kExpenseRows = 51;
inline constexpr int kCapitalExpenditureRows = 5;

// ------------------------------------------------------------ the range

// The years the start question accepts for a start month (four digits):
// from the file's first year that holds the month to the year of the month
// after the file's last month.
struct YearBounds {
  int first = 0;
  int last = 0;
};
YearBounds startYearBounds(const CashFlowFileHeader& header, int month);
// The file month (1 = the file's first) of a month and a four-digit year.
int fileMonthOf(const CashFlowFileHeader& header, int month, int year);

// A period of the report: its file months first..first + columns - 1, and
// the month and four-digit year of its first column.
struct Period {
  int first = 1;
  int columns = 0;
  int month = 1;
  int year = 0;
  friend bool operator==(const Period&, const Period&) = default;
};

// The periods from file month `first` to `last`, the first column being
// `month` of `year`: each ends in the total month (twelve months when it is
// 0) or with the last month.
std::vector<Period> reportPeriods(int first, int last, int month, int year, int totalMonth);

// The month and four-digit year of column j (0 = the first) of a period.
struct ColumnMonth {
  int month = 1;
  int year = 0;
};
ColumnMonth columnMonth(const Period& period, int column);

// The columns of a period printed together: up to the figure columns, the
// total column with the last months when it fits beside them.
struct Block {
  int first_column = 0;  // 0 = the period's first
  int columns = 0;
  bool total = false;
  friend bool operator==(const Block&, const Block&) = default;
};
std::vector<Block> periodBlocks(int columns, int figureColumns, bool withTotal);

// W: the 18-character label and 11 positions per figure column.
int lineWidth(int figureColumns);

// ------------------------------------------------------------ the table

// A row over the months of one period, with their sum.
struct Row {
  std::string label;  // 18 characters
  std::vector<double> amounts;
  double total = 0.0;
};

struct PeriodTable {
  int columns = 0;  // of the period
  std::vector<Row> minimum_rents;
  std::optional<Row> free_rent;
  std::vector<Row> recoveries;
  std::optional<Row> overage;
  std::optional<Row> recaptures;
  std::optional<Row> vacancy;
  std::vector<Row> misc_incomes;
  std::vector<Row> expenses;
  std::optional<Row> alterations;
  std::optional<Row> commissions;
  std::vector<Row> capital_expenditures;
  std::vector<Row> debt_service;
};

// The rows of the monthly cash-flow file for the months of a period, by
// row code; codes the report does not show are passed over.
PeriodTable periodTable(const std::vector<CashFlowRow>& rows, const Period& period);

// A miscellaneous income: one twelfth of the year's value per month: of the year of the period's
// first column, and from the switch month on (January, or the start month
// for a percent-of-cash-flow item of a fiscal project) of the next year.
// Nothing when the values of the years the period touches are 0.
std::optional<Row> miscIncomeRow(const BackgroundItem& income, const Period& period, const AnalysisCalendar& calendar);

// The debt service of the loan and participation file over the period:
// one row per slot of the file's rows (a loan's interest, principal and
// funding together, named by its balance row; a participation's payments).
std::vector<Row> debtServiceRows(const std::vector<LoanFileRow>& rows, const Period& period);

// ------------------------------------------------------------ the lines

// An amount in its 11 positions: whole dollars, or thousands with one
// decimal; negative amounts in parentheses; an amount the field cannot hold
// shows the overflow marker of its sign.
std::string amountText(double value, bool thousands);

// The block's column headings from column 19: the month names and years
// (and "TOTAL"), then the underline.
std::vector<std::string> columnHeadings(const Period& period, const Block& block);

// How a line of the block meets the page: it needs room for itself, for
// itself and the next line, it comes with the line before it, or it is
// counted without the room test.
enum class LineFit { CHECK, CHECK_TWO, FOLLOWS, COUNTED };
struct BlockLine {
  LineFit fit = LineFit::CHECK;
  std::string text;
  friend bool operator==(const BlockLine&, const BlockLine&) = default;
};

// The statement of one block: income, expenses, net operating income, cash
// flow and, with debt service, the net cash flow.
std::vector<BlockLine> blockLines(const PeriodTable& table, const Block& block, bool thousands, bool debtService);

// The heading of a block's first page.
struct Heading {
  std::string title;       // the file's project title
  int width = 73;          // W
  std::optional<int> page; // "PAGE ###" at the end of the title line
  std::optional<std::string> designator;
  std::optional<std::string> revision;   // "REVISION: ..." as printed
  bool thousands = false;
  int month = 1;
  int year = 0;
  int months = 0;
  std::optional<std::string> date_time;
};
// From the three empty lines before the title to the three after the
// report's lines (the column headings follow).
std::vector<std::string> headingLines(const Heading& heading);

}  // namespace lr::monthly_cash_flow
