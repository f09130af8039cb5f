#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/cash_flow_amounts.h"
#include "cashflow/projection_file.h"
#include "compute/loan_engine.h"
#include "shared/analysis_calendar.h"
#include "shared/loan_records.h"

// The annual cash flow report's figures and lines, worked out without
// screens: the number formats, the debt-service slots from the loan file,
// the key series of the projection, the reversion statistics and the
// statement of one group of years.
namespace lr::annual_cash_flow {

// The two number formats of a report run.
struct NumberFormat {
  bool thousands = false;
  int width = 11;
  std::string_view zero_dash;
  std::string_view percent;
  std::string_view year;
  std::string_view underline;
  // Amounts with commas, without them where the commas do not fit, and the
  // overflow markers where neither does.
  AmountTemplates amounts;
};
const NumberFormat& standardFormat();
const NumberFormat& thousandsFormat();

// An amount in its column: in thousands divided by 1000 and truncated toward
// zero (unless `divided` is false); in the reversion part a zero shows the
// dash field.
std::string amountText(double value, const NumberFormat& format, bool reversionPart, bool divided = true);
std::string percentText(double value, const NumberFormat& format);

// The debt-service slots of the loan and participation file by analysis
// year: each slot's rows summed by year, and the loans' balances at each
// year's last month.
struct DebtService {
  std::vector<std::string> names;
  std::vector<std::array<double, kAnalysisYearCount>> amounts;
  std::array<double, kAnalysisYearCount> balances{};
  bool empty() const { return names.empty(); }
};
DebtService debtService(const std::vector<LoanFileRow>& rows, MonthIndex first, const AnalysisCalendar& calendar);

// The reversion parameters as the report takes them from the yield
// parameters.
struct Reversion {
  bool following = true;        // the 12 months following each year, else preceding
  double cap_rate = 10.0;
  double cost_of_sales = 0.0;
  bool capitalizes_noi = true;  // else the cash flow
  bool less_capital_items = false;
  bool grossed_by_lag_vacancy = false;
  std::array<double, kAnalysisYearCount> equity{};  // by analysis year
  bool has_equity = false;
};
Reversion reversionOf(const YieldParameters& parameters, int startYear, const AnalysisCalendar& calendar);

// The key series of the projection by projection year (element y - 1).
struct CashFlowSeries {
  std::vector<double> egi, noi, cf, ncf, lag_vacancy, sales_price;
};
// EGI, NOI, CF and the lag vacancy from the records; NCF less the debt
// service (none when `debt` is null) of analysis year y + yearOffset.
CashFlowSeries cashFlowSeries(const ProjectionFileContent& projection, const DebtService* debt, int yearOffset);
// The sales price of each year.
void addSalesPrices(CashFlowSeries& series, const Reversion& reversion);

// The net present value at an annual discount rate (end of period): the
// cash flows of years 1..t and the reversion at t, each discounted by
// repeated multiplication.
double netPresentValue(const std::vector<double>& cashFlows, int t, double reversion, double ratePercent);

// What one run of the report prints.
struct StatementOptions {
  const NumberFormat* format = &standardFormat();
  const DebtService* debt = nullptr;         // the debt-service lines
  const Reversion* reversion = nullptr;      // the reversion statistics
  std::optional<double> discount_rate;       // the NPV line
  int year_offset = 0;                       // analysis year of projection year y: y + offset
};

// The statement lines of one group of projection years (1-based).
std::vector<std::string> statementLines(const ProjectionFileContent& projection, const CashFlowSeries& series,
                                        const std::vector<int>& years, const StatementOptions& options);

// The year heading from column 20: "CY" or "FY" and the four-digit year.
std::string yearHeading(const ProjectionHeader& header, const std::vector<int>& years, bool fiscalYears,
                        const NumberFormat& format);

// The summary file <data drive><name>.PRN: EGI, NOI, CF and NCF by year.
std::string cashFlowSummaryText(const CashFlowSeries& series);

}  // namespace lr::annual_cash_flow
