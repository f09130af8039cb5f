/*
 * Turns the files of a finished computation into month-indexed arrays and works out resale values,
 * present values and rates of return from them. readYieldSeries fills one YieldSeries in a fixed
 * order: cash-flow rows, loan rows, financing shares and entry dates, then lag vacancy.
 * reversionValues reads those arrays for one YieldRun, and its discount series is what
 * cashFlowPresentValue and internalRate work on. Lookups through YieldSeries::at read 0 outside
 * the arrays, so the code can look a year past a sale without testing first.
 */
#include "compute/yield_series.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "compute/monthly_files.h"
#include "compute/transfer_status_file.h"
#include "platform/dos_error.h"

namespace lr::yield {

namespace {

std::size_t slot(MonthIndex m) { return static_cast<std::size_t>(m); }
bool inSeries(MonthIndex m) { return m >= 0 && m < kSeriesLength; }

// Drops an amount whose month lies outside the arrays, so a row that runs too long cannot write
// past the end.
void addAt(std::vector<double>& series, MonthIndex m, double amount) {
  if (inSeries(m)) series[slot(m)] += amount;
}

// Codes of the monthly cash-flow file that reduce the NOI and the cash flow.
bool takenOff(int code) { return code == 25 || code == 45 || code == 70 || code == 80; }

}  // namespace

// debt_at_month has one slot more than the others because the balance after month m is stored at m
// + 1. The zeros matter, as the add functions accumulate with +=.
YieldSeries::YieldSeries()
    : noi(kSeriesLength, 0.0), cash_flow(kSeriesLength, 0.0), capital_items(kSeriesLength, 0.0),
      equity_cash_flow(kSeriesLength, 0.0), debt_at_month(kSeriesLength + 1, 0.0), lag_vacancy(kSeriesLength, 0.0) {
  for (auto& share : residual_share) share.assign(kSeriesLength, 0.0);
  investor_entry.fill(kNoEntry);
}

double YieldSeries::at(const std::vector<double>& series, MonthIndex m) {
  if (m < 0 || slot(m) >= series.size()) return 0.0;
  return series[slot(m)];
}

// The sum is not capped: shares of 60 and 50 percent give 1.1. pricingMatrix needs this to tell a
// total above 1 from exactly 1.
double YieldSeries::residualShareTotal(MonthIndex m) const {
  double share = 0.0;
  for (const auto& participation : residual_share) share += at(participation, m);
  return share;
}

double YieldSeries::residualShare(MonthIndex m) const { return std::min(residualShareTotal(m), 1.0); }

// Must run before addLoanRows: the last loop sets equity_cash_flow afresh and would wipe out debt
// service already deducted.
void addCashFlowRows(YieldSeries& series, const std::vector<CashFlowRow>& rows) {
  for (const CashFlowRow& row : rows) {
    if (row.code > 95) break;
    if (row.code >= 92 && row.code <= 94) continue;
    const bool capital = row.code >= 90;
    const double sign = takenOff(row.code) ? -1.0 : 1.0;
    // A capital row leaves the NOI alone and lowers the cash flow. With 1,000 under code 10, 200
    // under code 25 and 50 under code 90 in one month, the NOI is 800, the cash flow 750 and the
    // capital items 50.
    const double noiWeight = capital ? 0.0 : sign;
    const double cashFlowWeight = capital ? -1.0 : sign;
    for (std::size_t i = 0; i < row.amounts.size(); ++i) {
      const MonthIndex m = series.window.first + static_cast<int>(i);
      if (m > series.window.last) break;
      addAt(series.noi, m, noiWeight * row.amounts[i]);
      addAt(series.cash_flow, m, cashFlowWeight * row.amounts[i]);
    }
  }
  for (MonthIndex m = 0; m < kSeriesLength; ++m) {
    series.capital_items[slot(m)] = series.noi[slot(m)] - series.cash_flow[slot(m)];
    series.equity_cash_flow[slot(m)] = series.cash_flow[slot(m)];
  }
}

void addLoanRows(YieldSeries& series, const std::vector<LoanFileRow>& rows) {
  const MonthIndex first = series.window.first;
  for (const LoanFileRow& row : rows) {
    for (std::size_t i = 0; i < row.amounts.size(); ++i) {
      const MonthIndex m = first + static_cast<int>(i);
      if (m > series.window.last) break;
      const double amount = row.amounts[i];
      if (row.code == 30) {
        // A balance counts as the debt at the start of the next month. The first month has no
        // earlier balance, so its own is entered and the code 22 principal added back: 99,000 and
        // 1,000 give 100,000 at its start and 99,000 a month later.
        if (m == first) addAt(series.debt_at_month, first, amount);
        // Bypasses addAt because the debt array is one slot longer than inSeries allows. The lower
        // bound rests on the window starting at month 1 or later, which readYieldSeries checks.
        if (m + 1 < static_cast<int>(series.debt_at_month.size())) series.debt_at_month[slot(m + 1)] += amount;
        continue;
      }
      if (row.code == 22 && m == first) addAt(series.debt_at_month, first, amount);
      addAt(series.equity_cash_flow, m, -amount);
    }
    if (row.code != 30) series.leverage_available = true;
  }
}

// Needs series.window to be set first, as the residual shares are clipped to it.
void addFinancing(YieldSeries& series, const ResidentStore& store, int startYear) {
  namespace pf = participation_field;
  namespace lf = loan_field;
  auto lowerEntry = [&](float investor, float date) {
    const int number = static_cast<int>(investor);
    // Takes whole numbers 1 to 9, so the entry of investor 0 stays kNoEntry.
    if (number < 1 || number >= kInvestorNumbers || static_cast<float>(number) != investor) return;
    float& entry = series.investor_entry[static_cast<std::size_t>(number)];
    entry = std::min(entry, date);
  };
  for (int k = 1; k <= kParticipationCount; ++k) {
    const ParticipationRecord participation = ParticipationRecord::fromStore(store, k);
    if (!participation.defined()) continue;
    // Comes before the percent test, so a participation without a residual share still sets its
    // investor's entry date.
    lowerEntry(participation[pf::kInvestorNumber], participation[pf::kBeginDate]);
    const double percent = participation[pf::kResidualPercent];
    if (percent == 0.0 || !std::isfinite(percent)) continue;
    const MonthIndex begin = std::max(dateMonthIndex(participation[pf::kBeginDate], startYear), series.window.first);
    const float endDate = participation[pf::kEndDate];
    // An end date of 0 is open-ended: the share runs to the window's last month.
    const MonthIndex end =
        endDate == 0.0f ? series.window.last : std::min(dateMonthIndex(endDate, startYear), series.window.last);
    auto& share = series.residual_share[static_cast<std::size_t>(k - 1)];
    for (MonthIndex m = std::max(begin, 0); m <= end && inSeries(m); ++m) share[slot(m)] = percent / 100.0;
  }
  for (int k = 1; k <= kLoanCount; ++k) {
    const LoanRecord loan = LoanRecord::fromStore(store, k);
    if (loan.defined()) lowerEntry(loan[lf::kInvestorNumber], loan[lf::kStartDate]);
  }
}

// The first amount belongs to startMonth, not to the window's first month: with startMonth 4, a
// third amount of -500 adds 500 to month 6. Tenants add up.
void addLagVacancy(YieldSeries& series, const MarketRentLines& lines, int startMonth) {
  for (const auto& [tenant, amounts] : lines.by_tenant) {
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      if (amounts[i] < 0.0) addAt(series.lag_vacancy, startMonth + static_cast<int>(i), -amounts[i]);
    }
  }
}

// The series is handed over at the very end, so a caller gets a complete set or none. The failure
// has a meaning only while series is empty.
SeriesRead readYieldSeries(Session& session) {
  SharedState& state = session.state;
  Drives& drives = session.drives();
  SeriesRead read;
  std::optional<TransferWindow> transfer;
  try {
    transfer = readTransferWindow(drives, transferStatusFileName(state));
  } catch (const DosError&) {
    read.failure = SeriesFailure::REDO_COMPUTE;
    return read;
  }
  if (!transfer) return read;
  // Set ahead of the checks so that the early returns below report it; the return above keeps
  // NO_TRANSFER_STATUS.
  read.failure = SeriesFailure::REDO_COMPUTE;
  const std::optional<CashFlowWindow> window = cashFlowWindowOf(*transfer, state.start_year());
  if (!window || window->first < 1 || window->months() < 1) return read;
  YieldSeries series;
  series.transfer = *transfer;
  series.window = *window;
  try {
    addCashFlowRows(series, readCashFlowRows(drives.readText(monthlyCashFlowFileName(state)), window->months(), true));
    const std::string loanFile = loanParticipationFileName(state);
    // Without this file the run goes on with no debt and leverage_available stays false, but a
    // DosError while reading it ends the whole read.
    if (drives.exists(loanFile)) {
      series.loan_rows = readLoanParticipationRows(drives.readText(loanFile), window->months());
      addLoanRows(series, series.loan_rows);
    }
  } catch (const DosError&) {
    return read;
  }
  addFinancing(series, session.store, state.start_year());
  try {
    const std::string marketRentFile = marketRentFileName(state);
    if (drives.exists(marketRentFile)) {
      const int startMonth = std::clamp<int>(state.start_month(), 1, 12);
      const int years = std::clamp<int>(state.analysis_years(), 1, kAnalysisYearCount);
      addLagVacancy(series, readMarketRentLines(drives.readText(marketRentFile), startMonth, years), startMonth);
    }
  } catch (const DosError&) {
    // The lag vacancy stays 0 when the market-rent file cannot be read.
  }
  read.series = std::move(series);
  return read;
}

// ------------------------------------------------------------ one run

ReversionSettings ReversionSettings::of(const YieldParameters& parameters) {
  namespace yf = yield_field;
  ReversionSettings settings;
  // The block arithmetic in reversionValues depends on a basis within 0..3.
  settings.basis = std::clamp(static_cast<int>(parameters[yf::kReversionBasis]), 0, 3);
  settings.cap_rate = parameters[yf::kCapRate] == 0.0f ? 10.0 : parameters[yf::kCapRate];
  settings.cost_of_sales = parameters[yf::kCostOfSales];
  settings.capitalizes_cash_flow = parameters[yf::kPriceBasis] == 1.0f;
  settings.less_capital_items = parameters[yf::kPriceLessCapitalItems] == 1.0f;
  settings.grossed_by_lag_vacancy = parameters[yf::kNoiGrossedByLagVacancy] == 1.0f;
  return settings;
}

double Reversions::valueOf(int y) const {
  if (y < 0 || y >= kHoldingYearSlots) return 0.0;
  return value[static_cast<std::size_t>(y)];
}

double Reversions::firstBase() const { return base[0] != 0.0 ? base[0] : base[1]; }

std::vector<double> discountSeries(const std::vector<double>& flow, MonthIndex p, MonthIndex last,
                                   Compounding compounding) {
  std::vector<double> discounted(kSeriesLength, 0.0);
  double yearSum = 0.0;
  int yearCount = 0;
  for (MonthIndex m = std::max(p, 0); m <= last && inSeries(m); ++m) {
    const double amount = YieldSeries::at(flow, m);
    if (compounding == Compounding::MONTHLY) {
      discounted[slot(m)] = amount;
      continue;
    }
    yearSum += amount;
    if (++yearCount == 12) {
      // m is the twelfth month of its block. With p = 1 the first year's sum goes to month 12 at
      // the period's end or month 6 at its middle.
      discounted[slot(compounding == Compounding::ANNUAL_END ? m : m - 6)] += yearSum;
      yearSum = 0.0;
      yearCount = 0;
    }
  }
  return discounted;
}

Reversions reversionValues(const YieldSeries& series, const ReversionSettings& settings, const YieldRun& run) {
  Reversions result;
  const MonthIndex p = run.purchase;
  const MonthIndex last = series.window.last;
  result.discount_series =
      discountSeries(run.leveraged ? series.equity_cash_flow : series.cash_flow, p, last, run.compounding);
  // The sale month number is the one before the purchase month: p = 4 gives 3, and p = 1 gives 12
  // instead of 0.
  const int saleMonthNumber = (p - 1) % 12 == 0 ? 12 : (p - 1) % 12;
  const bool calendarYears = settings.basis >= 2;

  double income = 0.0;
  int counted = 0;
  int blocks = 0;
  auto close = [&](MonthIndex e) {
    const int y = calendarYears ? blocks + settings.basis - 2 : blocks + settings.basis;
    // Basis 0 with p = 1: the block ending at month 12 prices a sale at the purchase, y = 0 and q
    // = 0; with basis 1 it prices y = 1 and q = 12. Basis 2 with p = 4: the first full calendar
    // year ends at 24, giving y = 0 and q = 24 - 24 + 3 = 3.
    const MonthIndex q = calendarYears ? e - 12 * (4 - settings.basis) + saleMonthNumber : e - 12 * (1 - settings.basis);
    ++blocks;
    if (y < 0 || y >= kHoldingYearSlots) return;
    const auto at = static_cast<std::size_t>(y);
    result.base[at] = income;
    result.sale_month[at] = q;
    double capex = 0.0;
    if (settings.less_capital_items) {
      // Takes the twelve months after the sale, whichever year's income is capitalized.
      for (MonthIndex m = q + 1; m <= q + 12; ++m) capex += YieldSeries::at(series.capital_items, m);
    }
    result.capex[at] = capex;
    double value = saleValue(income, settings.cap_rate, capex, settings.cost_of_sales);
    // The debt left after the sale is the balance at the start of month q + 1. The value can turn
    // negative.
    if (run.leveraged) value -= YieldSeries::at(series.debt_at_month, q + 1);
    result.value[at] = value;
  };

  for (MonthIndex m = std::max(p, 0); m <= last && inSeries(m); ++m) {
    income += settings.capitalizes_cash_flow
                  ? YieldSeries::at(series.cash_flow, m)
                  : YieldSeries::at(series.noi, m) +
                        (settings.grossed_by_lag_vacancy ? YieldSeries::at(series.lag_vacancy, m) : 0.0);
    ++counted;
    if (!calendarYears) {
      if (counted == 12) {
        close(m);
        income = 0.0;
        counted = 0;
      }
    } else if (m % 12 == 0) {
      // A part year at the start is dropped: from p = 4 the count is 9 at month 12, so nothing
      // closes and the income restarts at 0.
      if (counted == 12) close(m);
      income = 0.0;
      counted = 0;
    }
  }
  result.holding_years = blocks;
  return result;
}

double cashFlowPresentValue(std::span<const double> series, MonthIndex from, int months, const DiscountFactors& df) {
  double value = 0.0;
  // t starts at 1, so the first month already takes factor 1, not factor 0.
  for (int t = 1; t <= months; ++t) {
    const MonthIndex m = from + t - 1;
    if (m < 0 || static_cast<std::size_t>(m) >= series.size()) continue;
    value += series[static_cast<std::size_t>(m)] * df.at(t);
  }
  return value;
}

// Relies on the value falling as the rate rises. The first try is 25 percent; a value above the
// target moves the next to 37.5, one below it to 12.5. The tolerance is an amount of value, not of
// rate.
double internalRate(std::span<const double> series, MonthIndex p, int years, double reversion, bool monthly,
                    const IrrQuestion& question) {
  double lo = 0.0;
  double hi = 50.0;
  double r = 0.0;
  const int months = 12 * years;
  for (int iteration = 0; iteration < std::max(question.iterations, 1); ++iteration) {
    r = (lo + hi) / 2.0;
    const DiscountFactors df(r, monthly, months);
    const double value = cashFlowPresentValue(series, p, months, df) + reversion * df.at(months);
    if (std::fabs(value - question.target) < question.tolerance) break;
    if (value > question.target) {
      lo = r;
    } else {
      hi = r;
    }
  }
  // The labels are decided on the rate the search ends with.
  if (r > 43.0) return kLargeRate;
  // The label rates 100 and 1 lie outside 6..43, so a rate that was found cannot be mistaken for
  // one.
  if (r < 6.0) return kSmallRate;
  return r;
}

}  // namespace lr::yield
