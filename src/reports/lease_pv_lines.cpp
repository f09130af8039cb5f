// Cash flows, present values and year blocks of the lease present value report.
#include "reports/lease_pv_lines.h"

#include <algorithm>
#include <cmath>

#include "reports/report_support.h"
#include "shared/text_format.h"

namespace lr::lease_pv {

namespace {

// Values a lease from its monthly revenue lines and prints the result in blocks of years.
// valueTenant sorts a tenant's lines into a monthly cash flow and a table by column and year, then
// takes off the lease's own expenses. presentValue discounts such a cash flow, and YearTable::add
// combines tables. blockLines turns the dollar table into rows per square foot with totals and
// averages. The revenue reader moves only forward and is shared between calls, so tenants must be
// valued in ascending order.
constexpr double kDollarsThreshold = 100.0;

// Codes 4 to 14 share two columns, 4 for method 1 and 3 for other methods; the remaining codes use
// the column one below their number, so code 16 goes to column 15.
int columnOf(int code, int method) {
  if (code >= 4 && code <= 14) return method == 1 ? 4 : 3;
  return code - 1;
}

std::string label(const std::string& text) { return formatTemplate("\\                 \\", text); }

// Both forms are 11 characters wide. The blank at the end of the positive form stands under the
// closing parenthesis, which keeps the decimals aligned.
std::string amountCell(double value) {
  return value < 0.0 ? formatTemplate("(#####,.##)", -value) : formatTemplate("######,.## ", value);
}

// Free rent and the like: magnitudes in parentheses, 0 below a cent.
std::string deductionCell(double value) {
  // The sign is ignored, so -1.25 and 1.25 print alike; use this only for rows that are deductions
  // by nature.
  return std::fabs(value) < 0.01 ? formatTemplate("######,.## ", 0.0) : formatTemplate("(#####,.##)", std::fabs(value));
}

std::string wholeCell(double value) {
  return value < 0.0 ? formatTemplate("(########,)", -value) : formatTemplate("#########, ", value);
}

}  // namespace

// Holds a date to the valued months: with months 1 to 120, month -5 becomes 1 and month 130
// becomes 120. The inner max keeps the upper bound from falling below the lower one, which
// std::clamp does not allow.
MonthIndex heldMonth(int year, int month, const ValuationRules& rules) {
  return std::clamp(monthIndex(year, month, rules.start_year), rules.start_month,
                    std::max(rules.start_month, rules.last_month));
}

// Discounts monthly at a twelfth of the annual percent. At 12 percent the factor is 1.01, so the
// base month counts in full and the amount two months later is divided by 1.0201. The vector is
// indexed by month number, and element 0 is not used.
double presentValue(const std::vector<double>& cashFlow, MonthIndex base, MonthIndex last, double annualRate) {
  double pv = 0.0;
  const double monthly = 1.0 + annualRate / 1200.0;
  for (MonthIndex m = std::max(base, 1); m <= last && m < static_cast<MonthIndex>(cashFlow.size()); ++m) {
    pv += cashFlow[static_cast<std::size_t>(m)] / std::pow(monthly, m - base);
  }
  return pv;
}

void YearTable::add(const YearTable& other, double sign) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t y = 0; y < columns[c].size(); ++y) columns[c][y] += sign * other.columns[c][y];
  }
  // Flags are joined whatever the sign is, so a row shown for either table stays visible even
  // after a subtraction.
  for (std::size_t k = 0; k < flags.size(); ++k) flags[k] = flags[k] || other.flags[k];
}

// Needs a chain with the base lease first. On return, next holds the first line of a later tenant,
// or nothing at the end of the data, and must be handed to the following call unchanged.
Valuation valueTenant(int tenant, const std::vector<TenantRecord>& chain, const LeasePresentValueRecord* expenses,
                      MonthlyRevenueReader& reader, std::optional<MonthlyRevenueLine>& next,
                      const ValuationRules& rules, const AnalysisCalendar& calendar) {
  Valuation v;
  const TenantRecord& base = chain.front();
  v.begin = heldMonth(base.leaseBegin().year, base.leaseBegin().month, rules);
  const TenantRecord& last = rules.options ? chain.back() : base;
  v.end = heldMonth(last.leaseEnd().year, last.leaseEnd().month, rules);
  // Renewals extend the end only when options count too. The terms are followed until one starts
  // after the last valued month or reaches it, and the end is held to that month.
  if (rules.renewals && rules.options) {
    for (const RenewalTerm& term : renewalSchedule(chain.back(), false, rules.renewals_calendar, rules.growth_rates)) {
      if (term.timing.start > rules.last_month) break;
      v.end = std::min(term.timing.end, rules.last_month);
      if (term.timing.end >= rules.last_month) break;
    }
  }
  v.first_year = calendar.yearOfMonth(v.begin);
  // The cut-off shortens the years shown, not the end of the term: v.end keeps its value.
  const MonthIndex counted = rules.cut_off && *rules.cut_off <= v.end ? *rules.cut_off : v.end;
  v.last_year = calendar.yearOfMonth(counted);

  while (next && next->tenant < tenant) next = reader.next();
  int term = 0;
  for (; next && next->tenant == tenant; next = reader.next()) {
    const MonthlyRevenueLine& line = *next;
    if (line.isShort()) continue;
    // For codes 4 to 14 field3 holds the method, not the term, so they belong to the term set by
    // the latest line of another kind. This must run before code 3 is skipped, because such a line
    // still sets the term.
    if (line.code <= 3 || line.code >= 16) term = line.field3;
    if (line.code == 3) continue;
    if (!rules.options && term != 0) continue;
    if (rules.lessee && line.code > 17) continue;
    // Terms 1 to 9 are left out when renewals are not wanted.
    if (!rules.renewals && term >= 1 && term <= 9) continue;
    const int column = columnOf(line.code, line.field3);
    // Flags are numbered by code, one above the column: flag 4 goes with column 3 and flag 5 with
    // column 4. blockLines depends on this pairing.
    const int flag = line.code >= 4 && line.code <= 14 ? (line.field3 == 1 ? 5 : 4) : line.code;
    v.table.flags[static_cast<std::size_t>(flag)] = true;
    for (MonthIndex m = std::max(line.first, 1); m <= std::min(line.last, kLastAnalysisMonth); ++m) {
      const double amount = line.amountIn(m);
      // Codes above 17 reduce the cash flow, but the table keeps them with their own sign, and
      // blockLines subtracts them later.
      v.cash_flow[static_cast<std::size_t>(m)] += line.code <= 17 ? amount : -amount;
      const int y = calendar.yearOfMonth(m);
      if (y >= 1 && y <= kAnalysisYearCount) {
        v.table.columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(y)] += amount;
      }
    }
  }

  if (expenses != nullptr) {
    const int count = std::clamp(value_codes::wholeCode(base.leaseSingle(lease_single::kLeasePresentValueEntryCount)), 0,
                                 LeasePresentValueRecord::kEntries);
    const double area = base.squareFootage();
    for (int k = 1; k <= count; ++k) {
      const LeasePresentValueEntry entry = expenses->entry(k);
      // Each entry says which side it applies to, and only those for the side being valued are
      // used.
      if (rules.lessee ? !entry.forLessee() : !entry.forLessor()) continue;
      const value_codes::YearMonth date = entry.yearMonth();
      Expense expense;
      expense.name = entry.name;
      // The month is first forced into 1 to 12, then the date is held to the valued months, so an
      // earlier expense falls in the first one.
      expense.month = heldMonth(date.year, std::clamp(date.month, 1, 12), rules);
      // Amounts under 100 either way are per square foot: 5.00 on 2,000 square feet becomes
      // 10,000. Exactly 100 is already a dollar total.
      expense.amount = std::fabs(entry.amount) < kDollarsThreshold ? entry.amount * area : entry.amount;
      // An expense ahead of the lease moves the first year back so that its column is included.
      v.first_year = std::min(v.first_year, calendar.yearOfMonth(expense.month));
      v.cash_flow[static_cast<std::size_t>(expense.month)] -= expense.amount;
      v.expenses.push_back(expense);
    }
  }
  return v;
}

// Prints only the years passed in but works out totals for the whole analysis, so running averages
// carry over from one block to the next.
std::vector<std::string> blockLines(const BlockFigures& f, const std::vector<int>& years, int startYear,
                                    bool fiscalYears, const AnalysisCalendar& calendar, bool firstBlock) {
  std::vector<std::string> lines;
  const YearTable& t = *f.table;
  const auto perFoot = [&](int column, int y) {
    return report_support::perSquareFoot(t.columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(y)], f.area);
  };
  std::string header = blanks(19);
  for (const int y : years) {
    // Series year 1 with a start year of 90 is headed 1990, or FY91 for fiscal years. From 2000
    // on, 100 is taken off to leave two digits.
    const int year = y + startYear + (fiscalYears ? 1 : 0) - 1;  // minus 1900
    header += fiscalYears ? formatTemplate("    FY##   ", year >= 100 ? year - 100 : year)
                          : formatTemplate("    ####   ", year + 1900);
  }
  lines.push_back(header);
  // Each cell must be 11 characters wide to stay under the year headings, so empty ones return
  // blanks(11).
  const auto row = [&](const std::string& name, const std::function<std::string(int y)>& cell) {
    std::string text = label(name);
    for (const int y : years) text += cell(y);
    lines.push_back(text);
  };
  const auto underline = [&] { row("", [](int) { return std::string("---------- "); }); };
  row("MINIMUM RENT", [&](int y) { return amountCell(perFoot(0, y)); });
  if (t.flags[16]) row("FREE RENT", [&](int y) { return deductionCell(perFoot(15, y)); });
  if (t.flags[2]) row("PERCENTAGE RENT", [&](int y) { return amountCell(perFoot(1, y)); });
  if (t.flags[17]) row("RECAPTURES", [&](int y) { return deductionCell(perFoot(16, y)); });
  underline();
  // Free rent and recaptures are added with their stored sign, although their own rows show only
  // the magnitude.
  row("MIN + PERCENTAGE", [&](int y) { return amountCell(perFoot(0, y) + perFoot(1, y) + perFoot(15, y) + perFoot(16, y)); });
  lines.emplace_back("");
  if (t.flags[4]) row("RECOVERIES", [&](int y) { return amountCell(perFoot(3, y)); });
  if (t.flags[5]) row("CPI ADJUSTMENT", [&](int y) { return amountCell(perFoot(4, y)); });
  if (t.flags[15]) row("FREE RECOVERIES", [&](int y) { return deductionCell(perFoot(14, y)); });

  std::array<double, kAnalysisYearCount + 1> total{};
  for (int y = 1; y <= kAnalysisYearCount; ++y) {
    for (int c = 0; c <= 16; ++c) {
      // Column 2 belongs to code 3, which valueTenant skips.
      if (c != 2) total[static_cast<std::size_t>(y)] += perFoot(c, y);
    }
  }
  // Alterations and commissions lower the total for the lessor only.
  if (!f.lessee) {
    for (const auto& [code, name] : {std::pair{18, "ALTERATIONS"}, std::pair{19, "COMMISSIONS"}}) {
      if (!t.flags[static_cast<std::size_t>(code)]) continue;
      row(name, [&, c = code - 1](int y) {
        const double value = perFoot(c, y);
        return std::fabs(value) < 0.01 ? blanks(11) : formatTemplate("(#####,.##)", value);
      });
      for (int y = 1; y <= kAnalysisYearCount; ++y) total[static_cast<std::size_t>(y)] -= perFoot(code - 1, y);
    }
  }
  for (const Expense& expense : f.expenses) {
    const int year = calendar.yearOfMonth(expense.month);
    const double value = report_support::perSquareFoot(expense.amount, f.area);
    row(expense.name, [&](int y) {
      if (y != year) return blanks(11);
      // The report total shows the sign of the amount, while a single tenant's row takes its form
      // from the side being valued.
      if (f.report_total) return value >= 0.0 ? formatTemplate("(#####,.##)", value) : formatTemplate("######,.## ", -value);
      return f.lessee ? formatTemplate("######,.## ", std::fabs(value)) : formatTemplate("(#####,.##)", std::fabs(value));
    });
    if (year >= 1 && year <= kAnalysisYearCount) total[static_cast<std::size_t>(year)] -= value;
  }
  underline();
  row("TOTAL REVENUE", [&](int y) { return amountCell(total[static_cast<std::size_t>(y)]); });
  std::array<double, kAnalysisYearCount + 1> cumulative{};
  // Starting at 1 keeps the index y - 1 valid, and element 0 supplies the opening zero.
  for (int y = std::max(f.first_year, 1); y <= kAnalysisYearCount; ++y) {
    cumulative[static_cast<std::size_t>(y)] = cumulative[static_cast<std::size_t>(y - 1)] + total[static_cast<std::size_t>(y)];
  }
  lines.emplace_back("");
  row("TOTAL-RENTABLE", [&](int y) { return wholeCell(total[static_cast<std::size_t>(y)] * f.area); });
  if (f.useable) row("TOTAL-USEABLE", [&](int y) { return wholeCell(total[static_cast<std::size_t>(y)] * *f.useable); });
  // The mean per year since the first year: 10, 12 and 14 in years 2 to 4 give 36 / 3 = 12 for
  // year 4. Years before first_year must not be passed in, since the year just before it makes the
  // divisor 0.
  const auto average = [&](int y) { return cumulative[static_cast<std::size_t>(y)] / (y - f.first_year + 1); };
  row("AVERAGE-RENTABLE", [&](int y) { return amountCell(average(y)); });
  if (f.useable) {
    row("AVERAGE-USEABLE", [&](int y) {
      // The rentable average is turned back into dollars and spread over the useable area: 12.00
      // on 1,100 rentable and 1,000 useable square feet gives 13.20.
      return amountCell(*f.useable == 0.0 ? 0.0 : average(y) / *f.useable * f.area);
    });
  }
  lines.emplace_back("");
  // The present value covers the whole term, so it is printed once, under the first block of
  // years.
  if (firstBlock) {
    const std::string when = formatTemplate("PRESENT VALUE ON ##/", f.pv_month) + report_support::twoDigitYear(f.pv_year);
    lines.push_back(when + formatTemplate(" AT ##.###% - RENTABLE: $$####,.##/SF ($$########,)", f.rate,
                                          report_support::perSquareFoot(f.present_value, f.area), f.present_value));
    if (f.useable) {
      lines.push_back(when + formatTemplate(" AT ##.###% -  USEABLE: $$####,.##", f.rate,
                                            report_support::perSquareFoot(f.present_value, *f.useable)));
    }
    lines.emplace_back("");
  }
  return lines;
}

// Dates arrive with years less 1900 and are printed in full; a blank suite or a missing useable
// area drops its part of the line.
std::string tenantHeading(int number, const std::string& suite, const std::string& name, double area,
                          std::optional<double> useable, value_codes::YearMonth begin, value_codes::YearMonth end) {
  std::string line = formatTemplate("###. ", number);
  if (trimmedRight(suite) != "") line += formatTemplate("SUITE \\      \\ ", suite);
  line += formatTemplate("\\                \\ OCCUPIES #######, SF", name, area);
  if (useable) line += formatTemplate(" (#######, Useable)", *useable);
  return line + formatTemplate("     BASE LEASE FROM ##/#### TO ##/####", begin.month, begin.year + 1900, end.month,
                               end.year + 1900);
}

}  // namespace lr::lease_pv
