/*
 * Sets two months of a monthly cash-flow file side by side as an annual income statement.
 * proFormaTable sorts the file's rows by code into a table of annualized amounts, and
 * statementLines walks that table in printing order. Each section is written through
 * StatementWriter and added to a Sum separately, so both steps must use the same rows and signs.
 * The table keeps amounts with the file's signs; free rent, recaptures, vacancy and expenses are
 * subtracted only in the statement. proFormaTable leaves misc_incomes empty, and statementLines
 * prints whatever the caller has put there.
 */
#include "cashflow/static_pro_forma_lines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shared/codec.h"
#include "shared/text_format.h"

namespace lr::static_pro_forma {

namespace {

constexpr int kLabelWidth = 18;

// Numbers months in one unbroken count, so differences cross year ends without special cases:
// March 1992 is 12 * 1992 + 2 = 23906, and yearMonthOf turns that back into month 3 of 1992.
int monthsFromYearZero(const YearMonth& m) { return 12 * m.year + m.month - 1; }
YearMonth yearMonthOf(int months) { return YearMonth{months % 12 + 1, months / 12}; }

// Text placed from a column of a line, the line padded with blanks up to it.
void place(std::string& line, int column, std::string_view text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at) line.resize(at, ' ');
  // Overwrites what already stands there and lets the text run past the old end; characters beyond
  // the new text are kept. Columns count from 1.
  line.replace(at, std::min(text.size(), line.size() - at), text);
}

ProFormaRow rowOf(const CashFlowRow& fileRow, int initial, int terminal) {
  const auto annual = [&](int fileMonth) {
    const int index = fileMonth - 1;
    // A month outside the row counts as 0, so a row shorter than the file still yields a line.
    if (index < 0 || index >= static_cast<int>(fileRow.amounts.size())) return 0.0;
    return 12.0 * fileRow.amounts[static_cast<std::size_t>(index)];
  };
  return ProFormaRow{codec::fixedWidth(fileRow.label, kLabelWidth), annual(initial), annual(terminal)};
}

// Several rows of one code merge into a single line that carries the label of the last one.
void addInto(std::optional<ProFormaRow>& slot, const ProFormaRow& row) {
  if (!slot) {
    slot = row;
    return;
  }
  slot->label = row.label;
  slot->initial += row.initial;
  slot->terminal += row.terminal;
}

// A row dropped here is missing from the totals too, because they are summed from the table and
// not from the file.
void addIfRoom(std::vector<ProFormaRow>& rows, const ProFormaRow& row, int most) {
  if (static_cast<int>(rows.size()) < most) rows.push_back(row);
}

// The sum of rows at the two months.
struct Sum {
  double initial = 0.0;
  double terminal = 0.0;

  void add(const ProFormaRow& row, double sign = 1.0) {
    initial += sign * row.initial;
    terminal += sign * row.terminal;
  }
  // An absent row adds nothing, so callers need no test of their own.
  void add(const std::optional<ProFormaRow>& row, double sign = 1.0) {
    if (row) add(*row, sign);
  }
  void add(const std::vector<ProFormaRow>& rows) {
    for (const ProFormaRow& row : rows) add(row);
  }
  Sum plus(const Sum& other, double sign = 1.0) const {
    return Sum{initial + sign * other.initial, terminal + sign * other.terminal};
  }
};

class StatementWriter {
 public:
  StatementWriter(const SquareFootage& area, int months, bool thousands)
      : area_(area), months_(months), thousands_(thousands) {}

  void text(std::string_view text) { lines_.emplace_back(text); }
  void rule() {
    std::string line;
    place(line, 20, "----------  ------  ----------- ------- -----------  -----");
    lines_.push_back(line);
  }
  // The sign affects only the printed line; the caller must pass the same sign to its Sum, or the
  // total will not match the rows above it.
  void row(const ProFormaRow& row, double sign = 1.0) {
    figures(row.label, sign * row.initial, sign * row.terminal, false);
  }
  void rows(const std::vector<ProFormaRow>& rows) {
    for (const ProFormaRow& r : rows) row(r);
  }
  // A total after its rule line.
  void total(std::string_view label, const Sum& sum) {
    rule();
    figures(label, sum.initial, sum.terminal, true);
  }
  // A total of two lines: the rule, the first line's text, the figures.
  void total(std::string_view first, std::string_view label, const Sum& sum) {
    rule();
    text(first);
    figures(label, sum.initial, sum.terminal, true);
  }
  // Callable only on a writer being given up, since it moves the lines out.
  std::vector<std::string> lines() && { return std::move(lines_); }

 private:
  // The label, each month's amount and its figure per square foot, the net
  // change and the growth rate.
  void figures(std::string_view label, double initial, double terminal, bool total) {
    const std::optional<double> p0 = perSquareFoot(initial, area_.initial);
    const std::optional<double> p1 = perSquareFoot(terminal, area_.terminal);
    // The change is taken between the full amounts, but the growth rate between the figures per
    // square foot. With an area of 0 the figure is blank and enters growthRate as 0, which returns
    // -100 and prints as a dash.
    lines_.push_back(codec::fixedWidth(label, kLabelWidth) + amount(initial, total) + perFoot(p0, total) +
                     amount(terminal, total) + perFoot(p1, total) + amount(terminal - initial, total) +
                     growth(growthRate(p0.value_or(0.0), p1.value_or(0.0), months_)));
  }

  // No figure for an area of 0.
  static std::optional<double> perSquareFoot(double value, double area) {
    if (area == 0.0) return std::nullopt;
    return value / area;
  }

  // The sign is shown by parentheses, so the template gets the absolute value. All eight templates
  // are 12 characters wide, which keeps the columns in line; a change to one must keep that width.
  std::string amount(double value, bool total) const {
    const bool negative = value < 0.0;
    const double shown = std::fabs(thousands_ ? value / 1000.0 : value);
    if (thousands_) {
      if (total) return formatTemplate(negative ? "($######,.#)" : " $######,.# ", shown);
      return formatTemplate(negative ? " (######,.#)" : "  ######,.# ", shown);
    }
    if (total) return formatTemplate(negative ? "($########,)" : "$#########, ", shown);
    return formatTemplate(negative ? " (########,)" : "  ########, ", shown);
  }

  static std::string perFoot(const std::optional<double>& value, bool total) {
    if (!value) return blanks(8);
    const bool negative = *value < 0.0;
    if (total) return formatTemplate(negative ? "($##.##)" : " $##.## ", std::fabs(*value));
    return formatTemplate(negative ? " (##.##)" : "  ##.## ", std::fabs(*value));
  }

  static std::string growth(double rate) {
    // The two special results of growthRate end up here: 1000 prints as LARGE and -100 as a dash.
    if (rate > 999.9) return "  LARGE ";
    if (rate < -99.9) return "     -  ";
    return formatTemplate("  ###.# ", rate);
  }

  // Held by reference, so the area must outlive the writer.
  const SquareFootage& area_;
  int months_;
  bool thousands_;
  std::vector<std::string> lines_;
};

}  // namespace

// The file counts its years from 1900: 92 becomes 1992.
YearMonth fileStart(const CashFlowFileHeader& header) { return YearMonth{header.start_month, 1900 + header.start_year}; }

YearMonth fileEnd(const CashFlowFileHeader& header) {
  // Less 1 because the first month counts: 12 months from January 1992 end in December 1992.
  return yearMonthOf(monthsFromYearZero(fileStart(header)) + header.months - 1);
}

// Months before the file give 0 or less, which rowOf turns into amounts of 0.
int fileMonthOf(const CashFlowFileHeader& header, const YearMonth& month) {
  return monthsFromYearZero(month) - monthsFromYearZero(fileStart(header)) + 1;
}

ProFormaTable proFormaTable(const std::vector<CashFlowRow>& rows, int initial, int terminal) {
  ProFormaTable table;
  for (const CashFlowRow& fileRow : rows) {
    const ProFormaRow row = rowOf(fileRow, initial, terminal);
    switch (fileRow.code) {
      case 20:
        addIfRoom(table.minimum_rents, row, kMinimumRentRows);
        break;
      case 25:
        addInto(table.free_rent, row);
        break;
      case 30:
        addIfRoom(table.recoveries, row, kRecoveryRows);
        break;
      case 40:
        addInto(table.overage, row);
        break;
      case 45:
        addInto(table.recaptures, row);
        break;
      case 70:
        addInto(table.vacancy, row);
        break;
      case 80:
        addIfRoom(table.expenses, row, kExpenseRows);
        break;
      default:
        break;
    }
  }
  return table;
}

double growthRate(double p0, double p1, int months) {
  // Keeps zero out of the division and a negative ratio out of pow; two negative figures still
  // give a rate.
  if (p0 == 0.0 || p1 == 0.0 || (p0 < 0.0) != (p1 < 0.0)) return -100.0;
  const double exponent = months == 0 ? 0.0 : 12.0 / months;
  // From 10.00 to 12.10 over 24 months: 1.21 to the power 12 / 24 is 1.1, a rate of 10 percent.
  const double rate = 100.0 * std::pow(p1 / p0, exponent) - 100.0;
  return std::isfinite(rate) ? rate : 1000.0;  // beyond any printed rate: "LARGE"
}

std::vector<std::string> statementLines(const ProFormaTable& table, const SquareFootage& area, int months,
                                        bool thousands) {
  StatementWriter out(area, months, thousands);
  out.text("INCOME");
  out.text("------");
  Sum baseRent;
  out.rows(table.minimum_rents);
  baseRent.add(table.minimum_rents);
  if (table.free_rent) {
    // Works on a copy to leave the table unchanged. The prefix of 6 characters and 12 of the label
    // fill the 18 of the label column.
    ProFormaRow less = *table.free_rent;
    less.label = "LESS: " + less.label.substr(0, 12);
    out.row(less, -1.0);
    baseRent.add(table.free_rent, -1.0);
  }
  out.total("TOTAL BASE RENT", baseRent);
  out.text("");
  out.text("");

  out.text("RECOVERIES:");
  Sum recoveries;
  out.rows(table.recoveries);
  recoveries.add(table.recoveries);
  out.total("TOTAL RECOVERIES", recoveries);

  // Overage and recaptures have no total of their own; they go directly into the gross rental
  // income.
  Sum overage;
  if (table.overage) out.row(*table.overage);
  overage.add(table.overage);
  if (table.recaptures) out.row(*table.recaptures, -1.0);
  overage.add(table.recaptures, -1.0);
  const Sum grossRental = baseRent.plus(recoveries).plus(overage);
  out.total("GROSS RENTAL      ", " INCOME", grossRental);

  // Vacancy is deducted after the gross rental income, so it lowers only the total income and what
  // follows from it.
  Sum otherIncome;
  if (table.vacancy) out.row(*table.vacancy, -1.0);
  otherIncome.add(table.vacancy, -1.0);
  out.rows(table.misc_incomes);
  otherIncome.add(table.misc_incomes);
  const Sum totalIncome = grossRental.plus(otherIncome);
  out.total("TOTAL INCOME", totalIncome);

  out.text("EXPENSES");
  out.text("--------");
  Sum expenses;
  out.rows(table.expenses);
  expenses.add(table.expenses);
  out.total("TOTAL EXPENSES", expenses);
  out.total("NET OPERATING     ", " INCOME", totalIncome.plus(expenses, -1.0));
  return std::move(out).lines();
}

std::vector<std::string> columnHeadings(const YearMonth& initial, const YearMonth& terminal, const SquareFootage& area) {
  std::string months;
  for (const auto& [month, column] : {std::pair{initial, 28}, std::pair{terminal, 48}}) {
    const std::string name = std::string(monthName(month.month)) + " " + std::to_string(month.year);
    // Centers the name on its column: MARCH 1992 has 10 characters and starts at 28 - 5 = 23.
    place(months, column - static_cast<int>(name.size()) / 2, name);
  }
  place(months, 72, "ANNUAL  ");
  std::string footage;
  place(footage, 24, formatTemplate("SF: #######,", area.initial));
  place(footage, 44, formatTemplate("SF: #######,", area.terminal));
  place(footage, 62, "  NET     GROWTH  ");
  std::string figures;
  place(figures, 22, "TOTAL     PER SF  ");
  place(figures, 42, "TOTAL     PER SF  ");
  place(figures, 62, "CHANGE     RATE   ");
  return {"", months, footage, figures};
}

std::string_view monthName(int month) {
  static constexpr std::array<std::string_view, 12> kNames{"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                                           "MAY",     "JUNE",     "JULY",      "AUGUST",
                                                           "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  // Other month numbers give an empty name instead of reading outside the table.
  return month >= 1 && month <= 12 ? kNames[static_cast<std::size_t>(month - 1)] : std::string_view{};
}

}  // namespace lr::static_pro_forma
