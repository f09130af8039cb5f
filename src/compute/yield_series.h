#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compute/loan_engine.h"
#include "compute/market_rent_file.h"
#include "compute/monthly_cash_flow_file.h"
#include "compute/yield_math.h"
#include "shared/loan_records.h"
#include "shared/session.h"

// The monthly series the yield analyses work on, built once per run from
// the transfer files of a cash-flow computation, and what every analysis
// derives from them: the cash flow to discount from a purchase month, the
// sale (reversion) value of each year of holding and the IRR search.
namespace lr::yield {

// Months are MonthIndex values; the series hold months 0..373 so that the
// debt after the last month and the year after a sale can be looked up.
inline constexpr int kSeriesLength = kLastAnalysisMonth + 2;
inline constexpr int kInvestorNumbers = 10;  // 0 the equity investor, 1..9
inline constexpr float kNoEntry = 999.0f;
// Holding years 0..32 (a sale at the purchase and after 1..32 years).
inline constexpr int kHoldingYearSlots = 33;

struct YieldSeries {
  TransferWindow transfer;
  // The rows of the loan and participation file, for the lenders' yields.
  std::vector<LoanFileRow> loan_rows;  // term, start year and month as the status file holds them
  CashFlowWindow window;
  std::vector<double> noi;
  std::vector<double> cash_flow;
  std::vector<double> capital_items;     // noi - cash_flow
  std::vector<double> equity_cash_flow;  // cash_flow less debt service and participations
  std::vector<double> debt_at_month;     // loan balances at the start of each month
  std::vector<double> lag_vacancy;
  std::array<std::vector<double>, kParticipationCount> residual_share;
  // The earliest date (year.month) a loan or participation of each investor
  // starts; kNoEntry for none.
  std::array<float, kInvestorNumbers> investor_entry{};
  bool leverage_available = false;

  YieldSeries();
  // A month's value, 0 outside 0..373.
  static double at(const std::vector<double>& series, MonthIndex m);
  // Both participations' share of the sale proceeds in month m, and the
  // same held to at most 1.
  double residualShareTotal(MonthIndex m) const;
  double residualShare(MonthIndex m) const;
};

// The monthly cash-flow file's rows (after its header line): below code 90
// into the NOI, 90..95 (not 92..94) out of the cash flow, codes 25, 45, 70
// and 80 taken off; reading ends at the first code above 95.
void addCashFlowRows(YieldSeries& series, const std::vector<CashFlowRow>& rows);
// The loan and participation file's rows: code 30 balances give the debt,
// a code 22 principal of the first month adds to the debt before it, and
// every row but code 30 comes off the equity cash flow.
void addLoanRows(YieldSeries& series, const std::vector<LoanFileRow>& rows);
// The residual shares of the participations and the investors' entry dates
// from the store's loans and participations.
void addFinancing(YieldSeries& series, const ResidentStore& store, int startYear);
// The market-rent file's negative amounts, sign reversed, month by month.
void addLagVacancy(YieldSeries& series, const MarketRentLines& lines, int startMonth);

// Why the series could not be read.
enum class SeriesFailure { NO_TRANSFER_STATUS, REDO_COMPUTE };
struct SeriesRead {
  std::optional<YieldSeries> series;
  SeriesFailure failure = SeriesFailure::NO_TRANSFER_STATUS;
};
// Reads the transfer status file, the monthly cash-flow file and, where they
// are, the loan and participation file and the market-rent file.
SeriesRead readYieldSeries(Session& session);

// ------------------------------------------------------------ one run

// What an analysis run chose: the purchase month p, the compounding and
// whether the debt is deducted.
struct YieldRun {
  MonthIndex purchase = 1;
  Compounding compounding = Compounding::MONTHLY;
  bool leveraged = false;
  bool monthly() const { return compounding == Compounding::MONTHLY; }
};

// The reversion settings taken from the yield parameters.
struct ReversionSettings {
  int basis = 0;             // 0 following, 1 preceding, 2 calendar year following, 3 including
  double cap_rate = 10.0;    // a stored 0 is 10
  double cost_of_sales = 0.0;
  bool capitalizes_cash_flow = false;
  bool less_capital_items = false;
  bool grossed_by_lag_vacancy = false;
  static ReversionSettings of(const YieldParameters& parameters);
};

// The figures of a run: the cash flow to discount by month, and for each
// holding year y its reversion base, capital items, sale value and sale month.
struct Reversions {
  std::vector<double> discount_series;
  int holding_years = 0;  // the blocks closed: the holding years offered
  std::array<double, kHoldingYearSlots> base{};
  std::array<double, kHoldingYearSlots> capex{};
  std::array<double, kHoldingYearSlots> value{};
  std::array<MonthIndex, kHoldingYearSlots> sale_month{};

  double valueOf(int y) const;
  // The first available reversion basis: that of year 0, or of year 1 when it is 0.
  double firstBase() const;
};

// A monthly flow from p to `last` as it is discounted: each month's value
// with monthly compounding, else the sum of each twelve months from p
// placed on the twelfth month (end period) or six months earlier (mid
// period); a last part year is left out.
std::vector<double> discountSeries(const std::vector<double>& flow, MonthIndex p, MonthIndex last,
                                   Compounding compounding);

// The analysis cash flow from p to the window's last month (the equity cash
// flow when leveraged), monthly or summed a year at a time and placed at the
// year's end or middle; and the reversion values of every holding year.
Reversions reversionValues(const YieldSeries& series, const ReversionSettings& settings, const YieldRun& run);

// The sum of series(m) x DF(m - from + 1) over m = from..from + months - 1.
double cashFlowPresentValue(std::span<const double> series, MonthIndex from, int months, const DiscountFactors& df);

// The IRR search: the rate in 0..50 percent at which a holding of `years`
// years from p, its cash flow and its reversion, is worth the target, found
// by halving. A result above 43 percent is kLargeRate, below 6 kSmallRate.
inline constexpr double kLargeRate = 100.0;
inline constexpr double kSmallRate = 1.0;
struct IrrQuestion {
  double target = 0.0;
  double tolerance = 10.0;
  int iterations = 128;
};
double internalRate(std::span<const double> series, MonthIndex p, int years, double reversion, bool monthly,
                    const IrrQuestion& question);

}  // namespace lr::yield
