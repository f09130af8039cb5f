#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_cash_flow_file.h"

// The static pro forma's figures and lines, worked out without screens:
// every income and expense line of two months of the monthly cash-flow file
// as annual amounts, per square foot, their change and the annual growth
// rate between the two months.
namespace lr::static_pro_forma {

// Rows the pro forma holds of each kind; further rows of the file are not shown.
inline constexpr int kMinimumRentRows = 20;
inline constexpr int kRecoveryRows = 15;
// Fifty expenses and the management fee.
inline constexpr int kExpenseRows = 51;

// A month and its four-digit year.
struct YearMonth {
  int month = 1;
  int year = 0;
  friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// The file's first and last months.
YearMonth fileStart(const CashFlowFileHeader& header);
YearMonth fileEnd(const CashFlowFileHeader& header);
// The file month (1 = the file's first) of a month.
int fileMonthOf(const CashFlowFileHeader& header, const YearMonth& month);

// A row at the two months, as annual amounts.
struct ProFormaRow {
  std::string label;  // 18 characters
  double initial = 0.0;
  double terminal = 0.0;
};

struct ProFormaTable {
  std::vector<ProFormaRow> minimum_rents;
  std::optional<ProFormaRow> free_rent;
  std::vector<ProFormaRow> recoveries;
  std::optional<ProFormaRow> overage;
  std::optional<ProFormaRow> recaptures;
  std::optional<ProFormaRow> vacancy;
  std::vector<ProFormaRow> misc_incomes;
  std::vector<ProFormaRow> expenses;
};

// The rows of the monthly cash-flow file at file months `initial` and
// `terminal`, each month's amount times 12.
ProFormaTable proFormaTable(const std::vector<CashFlowRow>& rows, int initial, int terminal);

// The square footage at the two months and the name it is known by.
struct SquareFootage {
  double initial = 0.0;
  double terminal = 0.0;
  std::string name = "USER";
};

// The annual growth of a per-square-foot figure over `months` months in
// percent: 100 x (p1 / p0)^(12 / months) - 100 (the exponent 0 when months
// is 0); -100 when either is 0 or their signs differ.
double growthRate(double p0, double p1, int months);

// The lines of the statement from "INCOME" to the net operating income.
std::vector<std::string> statementLines(const ProFormaTable& table, const SquareFootage& area, int months,
                                        bool thousands);

// The column headings: an empty line, the two months over their columns,
// the square footage and the headings of the figures.
std::vector<std::string> columnHeadings(const YearMonth& initial, const YearMonth& terminal, const SquareFootage& area);

// "JANUARY" .. "DECEMBER".
std::string_view monthName(int month);

}  // namespace lr::static_pro_forma
