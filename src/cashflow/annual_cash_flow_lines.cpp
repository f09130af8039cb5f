/*
 * Turns coded projection records into the figures and text lines of an annual cash flow statement.
 * Loan rows are first summed by analysis year, cashFlowSeries then builds the yearly series from
 * the records and that debt service, and addSalesPrices prices each year from the finished series,
 * so it has to run after cashFlowSeries and before statementLines. The statement prints sections
 * and their totals from the records, but takes net operating income, cash flow and net cash flow
 * from the series, so both must come from the same projection. Projection years count from 1, and
 * an offset turns them into the analysis years by which debt and equity are kept.
 */
#include "cashflow/annual_cash_flow_lines.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "cashflow/debt_service_slots.h"
#include "compute/yield_math.h"
#include "shared/text_format.h"

namespace lr::annual_cash_flow {

namespace {

constexpr int kLabelColumns = 19;  // the 18-character label and a blank
// The comparison with a record's label is exact, so the two trailing blanks that fill the 18
// characters are part of the match.
const std::string kLagVacancyLabel = "LESS LAG VACANCY  ";

// Year 1 is element 0. Year 0 would wrap to a huge index, so callers check the range first.
std::size_t at(int year) { return static_cast<std::size_t>(year - 1); }

// A year outside the vector reads as zero, which lets a record carry fewer amounts than the
// projection has years and lets callers ask for the year after the last.
double valueIn(const std::vector<double>& values, int year) {
  return year >= 1 && year <= static_cast<int>(values.size()) ? values[at(year)] : 0.0;
}

// The same rule for the fixed arrays by analysis year: a projection year whose offset takes it
// past the array simply has no debt or equity.
double analysisValue(const std::array<double, kAnalysisYearCount>& values, int year) {
  return year >= 1 && year <= kAnalysisYearCount ? values[at(year)] : 0.0;
}

// Sections of the statement by record code.
enum class Section { MINIMUM_RENT, RECOVERIES, OVERAGE, VACANCY, SALES, MISC_INCOME, EXPENSES, CAPITAL };

// The tests run in ascending order and each relies on the ones before it. Vacancy (2440) and sales
// (2505) are single codes cut out of wider ranges, so 2441 to 2504 and 2506 to 2658 both fall
// through to miscellaneous income.
Section sectionOf(int code) {
  if (code <= 2045) return Section::MINIMUM_RENT;
  if (code <= 2260) return Section::RECOVERIES;
  if (code < 2440) return Section::OVERAGE;
  if (code == 2440) return Section::VACANCY;
  if (code == 2505) return Section::SALES;
  if (code <= 2658) return Section::MISC_INCOME;
  if (code <= 3075) return Section::EXPENSES;
  return Section::CAPITAL;
}

// Collects the lines of one group of years. Every column line starts with a label area of 19
// positions and then adds one field of the format's width per year, which keeps amounts, percents
// and underlines aligned.
class Statement {
 public:
  Statement(const std::vector<int>& years, const StatementOptions& options) : years_(years), options_(options) {}

  void text(std::string_view text) { lines_.emplace_back(text); }
  void blank() { lines_.emplace_back(); }
  void underline() {
    std::string line = blanks(kLabelColumns);
    for (std::size_t k = 0; k < years_.size(); ++k) line += options_.format->underline;
    lines_.push_back(line);
  }
  // A line of amounts by projection year.
  void amounts(std::string_view label, const std::function<double(int)>& value, bool reversionPart = false,
               bool divided = true) {
    // The resize pads a short label and cuts a long one at 19 positions, so the first year's
    // column never shifts.
    std::string line(label);
    line.resize(kLabelColumns, ' ');
    for (const int y : years_) line += amountText(value(y), *options_.format, reversionPart, divided);
    lines_.push_back(line);
  }
  // A year without a value gets the dash field, so the columns after it stay in place.
  void percents(std::string_view label, const std::function<std::optional<double>(int)>& value) {
    std::string line(label);
    line.resize(kLabelColumns, ' ');
    for (const int y : years_) {
      const std::optional<double> percent = value(y);
      line += percent ? percentText(*percent, *options_.format) : std::string(options_.format->zero_dash);
    }
    lines_.push_back(line);
  }
  // Callable only on an expiring statement, because it moves the lines out and leaves the object
  // without them.
  std::vector<std::string> lines() && { return std::move(lines_); }

 private:
  // Both are references, so the years and the options must outlive the statement.
  const std::vector<int>& years_;
  const StatementOptions& options_;
  std::vector<std::string> lines_;
};

// The yearly sums of the records of a section.
std::vector<double> sectionSum(const ProjectionFileContent& projection, Section section) {
  // The result has one element per projection year even when no record belongs to the section.
  // Amounts beyond the header's year count are ignored, and a short record adds nothing to the
  // later years.
  std::vector<double> sum(static_cast<std::size_t>(projection.header.years), 0.0);
  for (const ProjectionLine& record : projection.lines) {
    if (sectionOf(record.code) != section) continue;
    for (std::size_t y = 0; y < sum.size() && y < record.amounts.size(); ++y) sum[y] += record.amounts[y];
  }
  return sum;
}

}  // namespace

// ------------------------------------------------------------ formats

const NumberFormat& standardFormat() {
  // Each string here is one complete field of 11 positions, blanks included. Changing the length
  // of one of them would put its lines out of step with the others. The static object lives until
  // the program ends, so options may keep a pointer to it.
  static const NumberFormat format{false,
                                   11,
                                   "     -     ",
                                   "  ###.##%  ",
                                   "  \\\\####   ",
                                   "---------- ",
                                   {"#########, ", "########## ", "(########,)", "(#########)", "  OVERFLOW ", " -OVERFLOW "}};
  return format;
}

const NumberFormat& thousandsFormat() {
  // The same fields in 8 positions, which lets more years fit across a line.
  static const NumberFormat format{true,
                                   8,
                                   "   -    ",
                                   "###.##% ",
                                   " \\\\#### ",
                                   "------- ",
                                   {"######, ", "####### ", "(#####,)", "(######)", " OVRFLO ", "-OVRFLO "}};
  return format;
}

std::string amountText(double value, const NumberFormat& format, bool reversionPart, bool divided) {
  double v = value;
  // Truncation comes before the zero test, so in the reversion part 999 becomes 0 and shows the
  // dash, while 1,999 shows as 1 and -1,999 as -1.
  if (format.thousands && divided) v = std::trunc(v / 1000.0);
  if (reversionPart && v == 0.0) return std::string(format.zero_dash);
  return amountField(v, format.amounts);
}

std::string percentText(double value, const NumberFormat& format) { return formatTemplate(format.percent, value); }

// ------------------------------------------------------------ debt service

DebtService debtService(const std::vector<LoanFileRow>& rows, MonthIndex first, const AnalysisCalendar& calendar) {
  // Names and amounts grow together, one entry per slot, so the same index finds a slot's label
  // and its yearly sums.
  DebtService debt;
  // Each amount of a row by the analysis year of its month.
  const auto byYear = [&](const LoanFileRow& row, const std::function<void(int year, MonthIndex m, double)>& add) {
    for (std::size_t j = 0; j < row.amounts.size(); ++j) {
      // The first amount of a row belongs to month `first` and the rest follow month by month.
      // Amounts whose month falls outside the analysis years are dropped.
      const MonthIndex m = first + static_cast<int>(j);
      const int year = calendar.yearOfMonth(m);
      if (year >= 1 && year <= kAnalysisYearCount) add(year, m, row.amounts[j]);
    }
  };
  for (const DebtServiceSlot& slot : debtServiceSlots(rows)) {
    debt.names.push_back(slot.label);
    // The new array starts at zero. The reference holds only until the next slot is added, which
    // is why it is taken afresh in each pass.
    auto& amounts = debt.amounts.emplace_back();
    for (const LoanFileRow* row : slot.rows) {
      byYear(*row, [&](int year, MonthIndex, double amount) { amounts[at(year)] += amount; });
    }
    // A slot without a balance row still counts in the debt service but adds nothing to the
    // balances.
    if (!slot.balance) continue;
    byYear(*slot.balance, [&](int year, MonthIndex m, double amount) {
      // A balance is a level and not a flow, so one month per year is taken, the one whose next
      // month lies in another year. The balances of all slots add up in one array.
      if (calendar.yearOfMonth(m + 1) != year) debt.balances[at(year)] += amount;  // the year's last month
    });
  }
  return debt;
}

// ------------------------------------------------------------ series

Reversion reversionOf(const YieldParameters& parameters, int startYear, const AnalysisCalendar& calendar) {
  namespace yf = yield_field;
  Reversion reversion;
  double basis = parameters[yf::kReversionBasis];
  // Values above 1 are brought back to the 0 and 1 pair: 2 becomes 0 (following) and 3 becomes 1
  // (preceding).
  if (basis > 1.0) basis -= 2.0;
  reversion.following = basis == 0.0;
  // A zero rate counts as not entered and becomes 10 percent, which also keeps a zero cap rate out
  // of the sale value.
  reversion.cap_rate = parameters[yf::kCapRate] == 0.0f ? 10.0 : parameters[yf::kCapRate];
  reversion.cost_of_sales = parameters[yf::kCostOfSales];
  reversion.capitalizes_noi = parameters[yf::kPriceBasis] == 0.0f;
  reversion.less_capital_items = parameters[yf::kPriceLessCapitalItems] == 1.0f;
  reversion.grossed_by_lag_vacancy = parameters[yf::kNoiGrossedByLagVacancy] != 0.0f;
  for (int pair = 0; pair < yf::kContributionPairs; ++pair) {
    // The contributions lie as amount and date side by side: pair 0 at offsets 0 and 1, pair 1 at
    // offsets 2 and 3.
    const float amount = parameters[yf::kEquityContributions + 2 * pair];
    const float date = parameters[yf::kEquityContributions + 2 * pair + 1];
    // Set before the date test, so an amount without a date still brings up the equity lines
    // although it enters no year's balance.
    if (amount != 0.0f) reversion.has_equity = true;
    if (amount == 0.0f || date == 0.0f) continue;
    const MonthIndex m = dateMonthIndex(date, startYear);
    // Money put in before the analysis starts counts from year 1.
    const int year = m < calendar.start_month ? 1 : calendar.yearOfMonth(m);
    // Equity is cumulative: 50,000 dated in year 3 is added to year 3 and to every later year, so
    // each element holds the total paid in by then.
    for (int y = std::max(year, 1); y <= kAnalysisYearCount; ++y) reversion.equity[at(y)] += amount;
  }
  return reversion;
}

// All series get one element per projection year. The sales prices stay zero until addSalesPrices
// fills them.
CashFlowSeries cashFlowSeries(const ProjectionFileContent& projection, const DebtService* debt, int yearOffset) {
  const std::size_t years = static_cast<std::size_t>(projection.header.years);
  CashFlowSeries series;
  for (std::vector<double>* s : {&series.egi, &series.noi, &series.cf, &series.ncf, &series.lag_vacancy,
                                 &series.sales_price}) {
    s->assign(years, 0.0);
  }
  for (const ProjectionLine& record : projection.lines) {
    // Sales volume is not income of the property, so it stays out of every series.
    if (record.code == 2505) continue;
    for (std::size_t y = 0; y < years && y < record.amounts.size(); ++y) {
      const double amount = record.amounts[y];
      // Vacancy is recorded as a positive amount and taken off all three levels. The `continue`
      // keeps it from being added back as a code below 2800.
      if (record.code == 2440) {
        series.egi[y] -= amount;
        series.noi[y] -= amount;
        series.cf[y] -= amount;
        continue;
      }
      // The sign is turned so that a record of -500 gives 500 for the sales price to add back. The
      // record itself still goes into the totals by its code below.
      if (record.label == kLagVacancyLabel) series.lag_vacancy[y] = -amount;
      // Codes below 2800 raise all three series, 2800 to 3079 lower NOI and cash flow, and higher
      // codes lower cash flow alone. NOI less cash flow is therefore the capital items, which
      // addSalesPrices relies on.
      if (record.code < 2800) {
        series.egi[y] += amount;
        series.noi[y] += amount;
        series.cf[y] += amount;
      } else if (record.code < 3080) {
        series.noi[y] -= amount;
        series.cf[y] -= amount;
      } else {
        series.cf[y] -= amount;
      }
    }
  }
  for (std::size_t y = 0; y < years; ++y) {
    series.ncf[y] = series.cf[y];
    // Without debt the net cash flow stays equal to the cash flow.
    if (!debt) continue;
    for (const auto& slot : debt->amounts) {
      series.ncf[y] -= analysisValue(slot, static_cast<int>(y) + 1 + yearOffset);
    }
  }
  return series;
}

void addSalesPrices(CashFlowSeries& series, const Reversion& reversion) {
  const int years = static_cast<int>(series.noi.size());
  const double g = reversion.grossed_by_lag_vacancy ? 1.0 : 0.0;
  for (int y = 1; y <= years; ++y) {
    double& price = series.sales_price[at(y)];
    price = 0.0;
    // With the following basis the last year has no next year to capitalize, so its price stays
    // zero. In a five-year projection year 3 is priced on year 4 and year 5 has no price.
    if (y == years && reversion.following) continue;
    const int t = reversion.following ? y + 1 : y;
    const double base = reversion.capitalizes_noi ? valueIn(series.noi, t) + g * valueIn(series.lag_vacancy, t)
                                                  : valueIn(series.cf, t);
    // The capital items are taken from the year after the sale under either basis, and the last
    // year has none to take.
    const double adjustment =
        reversion.less_capital_items && y < years ? valueIn(series.noi, y + 1) - valueIn(series.cf, y + 1) : 0.0;
    // Without positive income there is no price, and the zero set above stands.
    if (base <= 0.0) continue;
    price = std::max(0.0, saleValue(base, reversion.cap_rate, adjustment, reversion.cost_of_sales));
  }
}

double netPresentValue(const std::vector<double>& cashFlows, int t, double reversion, double ratePercent) {
  // The factors run by month and each year is taken at its end: for t = 3 they reach month 36,
  // year 2 is discounted at month 24, and the reversion shares month 36 with the third year's
  // flow. A negative t counts as zero and leaves just the reversion.
  const DiscountFactors factors(ratePercent, false, 12 * std::max(t, 0));
  double value = 0.0;
  for (int i = 1; i <= t; ++i) value += valueIn(cashFlows, i) * factors.at(12 * i);
  return value + reversion * factors.at(12 * std::max(t, 0));
}

// ------------------------------------------------------------ the statement

std::vector<std::string> statementLines(const ProjectionFileContent& projection, const CashFlowSeries& series,
                                        const std::vector<int>& years, const StatementOptions& options) {
  Statement statement(years, options);
  // Prints a section's records in file order. The lambdas capture by reference, which holds
  // because `amounts` calls them before it returns.
  const auto recordsOf = [&](Section section) {
    for (const ProjectionLine& record : projection.lines) {
      if (sectionOf(record.code) != section) continue;
      statement.amounts(record.label, [&](int y) { return valueIn(record.amounts, y); });
    }
  };
  const std::vector<double> minimumRent = sectionSum(projection, Section::MINIMUM_RENT);
  const std::vector<double> recoveries = sectionSum(projection, Section::RECOVERIES);
  const std::vector<double> overage = sectionSum(projection, Section::OVERAGE);
  const std::vector<double> vacancy = sectionSum(projection, Section::VACANCY);
  const std::vector<double> miscIncome = sectionSum(projection, Section::MISC_INCOME);
  const std::vector<double> expenses = sectionSum(projection, Section::EXPENSES);
  const auto grossRental = [&](int y) {
    return valueIn(minimumRent, y) + valueIn(recoveries, y) + valueIn(overage, y);
  };
  const auto totalIncome = [&](int y) { return grossRental(y) + valueIn(miscIncome, y) - valueIn(vacancy, y); };

  statement.text("INCOME");
  statement.text("------");
  statement.text("MINIMUM RENT:");
  recordsOf(Section::MINIMUM_RENT);
  statement.underline();
  statement.amounts("TOTAL MINIMUM RENT", [&](int y) { return valueIn(minimumRent, y); });
  statement.blank();
  statement.text("RECOVERIES:");
  recordsOf(Section::RECOVERIES);
  statement.underline();
  statement.amounts("TOTAL RECOVERIES", [&](int y) { return valueIn(recoveries, y); });
  statement.blank();
  statement.blank();
  recordsOf(Section::OVERAGE);
  statement.blank();
  for (const ProjectionLine& record : projection.lines) {
    if (record.code != 2505) continue;
    // The volume is kept out of the division by 1000 in both formats, so only the label changes.
    statement.amounts(options.format->thousands ? "SALES VOLUME" : "SALES VOLUME (000)",
                      [&](int y) { return valueIn(record.amounts, y); }, false, false);
  }
  statement.underline();
  statement.text("GROSS RENTAL");
  statement.amounts(" INCOME", grossRental);
  for (const ProjectionLine& record : projection.lines) {
    if (record.code != 2440) continue;
    // The test looks at all the record's years and not just this group's, so the line appears in
    // every group of years or in none.
    const bool shown = std::any_of(record.amounts.begin(), record.amounts.end(), [](double a) { return a != 0.0; });
    // Shown negative because the total below subtracts it.
    if (shown) statement.amounts(record.label, [&](int y) { return -valueIn(record.amounts, y); });
  }
  recordsOf(Section::MISC_INCOME);
  statement.underline();
  statement.amounts("TOTAL INCOME", totalIncome);
  statement.blank();
  statement.text("EXPENSES");
  statement.text("--------");
  recordsOf(Section::EXPENSES);
  statement.underline();
  statement.amounts("TOTAL EXPENSES", [&](int y) { return valueIn(expenses, y); });
  statement.underline();
  statement.text("NET OPERATING");
  statement.amounts(" INCOME", [&](int y) { return valueIn(series.noi, y); });
  statement.blank();
  recordsOf(Section::CAPITAL);
  statement.underline();
  statement.amounts("CASH FLOW", [&](int y) { return valueIn(series.cf, y); });

  const DebtService* debt = options.debt;
  const int offset = options.year_offset;
  if (debt) {
    statement.blank();
    for (std::size_t k = 0; k < debt->names.size(); ++k) {
      statement.amounts(debt->names[k], [&](int y) { return analysisValue(debt->amounts[k], y + offset); });
    }
    statement.underline();
    statement.amounts("NET CASH FLOW", [&](int y) { return valueIn(series.ncf, y); });
  }

  if (const Reversion* reversion = options.reversion) {
    statement.blank();
    statement.amounts("SALES PRICE", [&](int y) { return valueIn(series.sales_price, y); }, true);
    if (debt) {
      statement.amounts("DEBT BALANCES", [&](int y) { return analysisValue(debt->balances, y + offset); }, true);
    }
    // With debt the equity ratio and the present value both work on the flows after debt service,
    // without it on the plain cash flow.
    const std::vector<double>& flows = debt ? series.ncf : series.cf;
    if (reversion->has_equity) {
      statement.amounts("EQUITY BALANCE", [&](int y) { return analysisValue(reversion->equity, y + offset); }, true);
      statement.percents(debt ? "NCF/EQUITY" : "CF/EQUITY", [&](int y) -> std::optional<double> {
        const double flow = valueIn(flows, y);
        const double equity = analysisValue(reversion->equity, y + offset);
        // Leaves out ratios that would mean nothing and keeps zero from becoming the divisor. A
        // flow of 5,000 on equity of 50,000 gives 10 percent.
        if (flow <= 0.0 || equity <= 0.0) return std::nullopt;
        return flow / equity * 100.0;
      });
    }
    if (options.discount_rate) {
      const double rate = *options.discount_rate;
      const std::string label = std::string(debt ? "NPV(lev) @ " : "NPV      @ ") + formatTemplate("##.##%", rate);
      statement.amounts(label, [&](int t) {
        // The discounted reversion is the sales price less the debt still owed at the end of year
        // t. When nothing is left, the zero shows as the dash field.
        const double value = valueIn(series.sales_price, t) - (debt ? analysisValue(debt->balances, t + offset) : 0.0);
        return value > 0.0 ? netPresentValue(flows, t, value, rate) : 0.0;
      }, true);
    }
  }
  return std::move(statement).lines();
}

std::string yearHeading(const ProjectionHeader& header, const std::vector<int>& years, bool fiscalYears,
                        const NumberFormat& format) {
  std::string line = blanks(kLabelColumns);
  for (const int y : years) {
    // With a first year of 90, projection year 1 is headed CY1990, or FY1991 for fiscal years.
    line += formatTemplate(format.year, fiscalYears ? "FY" : "CY", header.first_year + y + (fiscalYears ? 1 : 0) + 1899);
  }
  return line;
}

std::string cashFlowSummaryText(const CashFlowSeries& series) {
  const auto line = [](std::string_view code, std::string_view label, const std::vector<double>& values) {
    std::string text = std::string(code) + ",\"" + std::string(label) + "\"";
    for (const double value : values) {
      const std::string whole = std::to_string(roundHalfAway(value));
      const std::size_t width = numberText(value).size();
      // The rounded number is padded on the left to the length of the unrounded number's text. The
      // comparison keeps the unsigned subtraction from wrapping when the rounded text is the
      // longer one.
      text += "," + std::string(width > whole.size() ? width - whole.size() : 0, ' ') + whole;
    }
    return text + "\r\n";
  };
  return line("10", "EGI               ", series.egi) + line("20", "NET OPERATING INC ", series.noi) +
         line("30", "CASH FLOW         ", series.cf) + line("40", "NET CASH FLOW     ", series.ncf);
}

}  // namespace lr::annual_cash_flow
