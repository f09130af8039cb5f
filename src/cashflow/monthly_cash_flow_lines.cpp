/*
 * Works out the figures and the text of the monthly cash flow report without printing them. A
 * month range is cut into periods, a period into blocks of columns that fit the line, and the
 * file's rows are reduced to the months of one period in a PeriodTable. The caller adds the
 * miscellaneous incomes and the debt service to that table before blockLines turns it into a
 * statement, one block at a time, marking how a line may meet the page end. Month arithmetic runs
 * on a single count of months from year 0, and headings, amounts and underlines share one label
 * width and one field width so that the columns line up.
 */
#include "cashflow/monthly_cash_flow_lines.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "cashflow/cash_flow_amounts.h"
#include "cashflow/debt_service_slots.h"
#include "shared/codec.h"
#include "shared/text_format.h"

namespace lr::monthly_cash_flow {

namespace {

constexpr int kLabelWidth = 18;
constexpr int kFieldWidth = 11;

// The number and overflow templates are 11 characters long, the same as kFieldWidth. A positive
// amount ends in a blank where a negative one has its closing parenthesis, so the digits stay
// aligned.
constexpr AmountTemplates kStandard{"#########, ", "", "(########,)", "", "*OVERFLOW* ", "-*OVERFLOW*"};
constexpr AmountTemplates kThousands{"#######,.# ", "", "(######,.#)", "", "*OVERFLOW* ", "-*OVERFLOW*"};

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Month j of a count from January of year 0.
int monthsFromYearZero(int month, int year) { return 12 * year + month - 1; }

// The blanks before a centred heading line: a half is rounded to the even
// whole number.
std::string indent(double count) { return blanks(static_cast<int>(std::max(0.0, std::nearbyint(count)))); }

// Months of the period that the file row does not reach stay 0 and leave the total alone, so the
// row has period.columns amounts whatever the file holds.
Row rowOf(const CashFlowRow& fileRow, const Period& period) {
  Row row;
  row.label = codec::fixedWidth(fileRow.label, kLabelWidth);
  row.amounts.assign(at(period.columns), 0.0);
  for (int j = 0; j < period.columns; ++j) {
    // File months count from 1 and the amounts from 0: a period with first = 7 reads index 6 for
    // its first column.
    const int index = period.first - 1 + j;
    if (index < 0 || index >= static_cast<int>(fileRow.amounts.size())) continue;
    row.amounts[at(j)] = fileRow.amounts[at(index)];
    row.total += fileRow.amounts[at(index)];
  }
  return row;
}

// A row of a kind the table holds once: a second row of the code adds to it.
void addInto(std::optional<Row>& slot, Row row) {
  if (!slot) {
    slot = std::move(row);
    return;
  }
  // The label of the latest row wins, while the amounts and the total accumulate.
  slot->label = row.label;
  for (std::size_t j = 0; j < slot->amounts.size() && j < row.amounts.size(); ++j) slot->amounts[j] += row.amounts[j];
  slot->total += row.total;
}

// A row beyond the limit is dropped whole. As the subtotals are summed from the table's rows, its
// amounts are not in them either.
void addIfRoom(std::vector<Row>& rows, Row row, int most) {
  if (static_cast<int>(rows.size()) < most) rows.push_back(std::move(row));
}

// Column sums of a section, by period column, with their sum.
struct Line {
  std::vector<double> amounts;
  double total = 0.0;

  explicit Line(int columns) : amounts(at(columns), 0.0) {}
  // A sign of -1 deducts the row. The total is carried along from the row's own total rather than
  // summed again from the columns.
  void add(const Row& row, double sign = 1.0) {
    for (std::size_t j = 0; j < amounts.size() && j < row.amounts.size(); ++j) amounts[j] += sign * row.amounts[j];
    total += sign * row.total;
  }
  void add(const std::optional<Row>& row, double sign = 1.0) {
    if (row) add(*row, sign);
  }
  void add(const std::vector<Row>& rows) {
    for (const Row& row : rows) add(row);
  }
  // Leaves both operands unchanged, so a subtotal can be printed and then built upon. The other
  // line needs at least as many columns as this one; within blockLines they are all made with
  // table.columns.
  Line plus(const Line& other, double sign = 1.0) const {
    Line sum = *this;
    for (std::size_t j = 0; j < sum.amounts.size(); ++j) sum.amounts[j] += sign * other.amounts[j];
    sum.total += sign * other.total;
    return sum;
  }
};

// Collects the lines of one block, picking the block's columns out of figures that cover the whole
// period. It keeps a reference to the block, which must outlive the writer.
class BlockWriter {
 public:
  BlockWriter(const Block& block, bool thousands) : block_(block), thousands_(thousands) {}

  void text(std::string_view text, LineFit fit = LineFit::CHECK) { lines_.push_back(BlockLine{fit, std::string(text)}); }
  void empty() { text("", LineFit::COUNTED); }
  void underline(char dash = '-') {
    std::string line = blanks(kLabelWidth);
    const int fields = block_.columns + (block_.total ? 1 : 0);
    // Ten dashes and a blank fill one field of 11, so the gap falls under the last position of the
    // amount.
    for (int k = 0; k < fields; ++k) line += std::string(kFieldWidth - 1, dash) + " ";
    text(line, LineFit::COUNTED);
  }
  void amounts(std::string_view label, const std::vector<double>& values, double total, double sign = 1.0,
               LineFit fit = LineFit::CHECK) {
    std::string line = codec::fixedWidth(label, kLabelWidth);
    // The index runs over the period's columns, not the block's: a block with first_column 11 and
    // 1 column prints values[11]. A column without a value prints as 0.
    for (int j = block_.first_column; j < block_.first_column + block_.columns; ++j) {
      const double value = j < static_cast<int>(values.size()) ? values[at(j)] : 0.0;
      line += amountText(sign * value, thousands_);
    }
    // This is the total of the whole period, even when the block shows only its last months.
    if (block_.total) line += amountText(sign * total, thousands_);
    text(line, fit);
  }
  void row(const Row& row, double sign = 1.0) { amounts(row.label, row.amounts, row.total, sign); }
  void rows(const std::vector<Row>& rows) {
    for (const Row& r : rows) row(r);
  }
  void subtotal(std::string_view label, const Line& line, LineFit fit = LineFit::CHECK) {
    amounts(label, line.amounts, line.total, 1.0, fit);
  }

  // Callable only on an expiring writer, because the collected lines are moved out and not copied.
  std::vector<BlockLine> lines() && { return std::move(lines_); }

 private:
  const Block& block_;
  bool thousands_;
  std::vector<BlockLine> lines_;
};

}  // namespace

// ------------------------------------------------------------ the range

YearBounds startYearBounds(const CashFlowFileHeader& header, int month) {
  const int startYear = 1900 + header.start_year;
  YearBounds bounds;
  // With a file that starts in April 1995, February first occurs in 1996, but April and later
  // months already in 1995.
  bounds.first = startYear + (header.start_month > month ? 1 : 0);
  // The month after the file's last month.
  const int after = monthsFromYearZero(header.start_month, startYear) + header.months;
  const int afterYear = after / 12;
  const int afterMonth = after % 12 + 1;
  // For 24 months from April 1995 the month after the end is April 1997. May therefore last fits
  // in 1996, while April is still offered for 1997 although it lies one month past the file; the
  // caller has to test the file month as well.
  bounds.last = afterYear - (afterMonth < month ? 1 : 0);
  return bounds;
}

int fileMonthOf(const CashFlowFileHeader& header, int month, int year) {
  // For a file from April 1995, April 1995 gives 0 - 4 + 4 + 1 = 1 and February 1996 gives 12 - 4
  // + 2 + 1 = 11. Months outside the file give numbers below 1 or above header.months, with no
  // error.
  return 12 * (year - 1900 - header.start_year) - header.start_month + month + 1;
}

std::vector<Period> reportPeriods(int first, int last, int month, int year, int totalMonth) {
  std::vector<Period> periods;
  int p = first;
  int q = 0;
  int current = monthsFromYearZero(month, year);
  // q is the last file month already placed. The loop ends when it reaches `last`, and a `first`
  // beyond `last` gives no periods.
  while (last > q && p <= last) {
    const int currentMonth = current % 12 + 1;
    // The length counts the months after the first column, so 11 stands for twelve columns.
    int length = 11;
    if (totalMonth != 0) {
      // From April with total month 12 this is 12 - 4 + 12 = 20, reduced to 8: nine columns, April
      // to December. From April with total month 3 it is 11, a full twelve columns to March.
      length = 12 - currentMonth + totalMonth;
      if (length > 11) length -= 12;
    }
    if (p + length > last) length = last - p;
    q = p + length;
    periods.push_back(Period{p, length + 1, currentMonth, current / 12});
    current += length + 1;
    p = q + 1;
  }
  return periods;
}

ColumnMonth columnMonth(const Period& period, int column) {
  // Column 2 of a period from November 1995 carries over the year end and gives January 1996.
  const int months = monthsFromYearZero(period.month, period.year) + column;
  return ColumnMonth{months % 12 + 1, months / 12};
}

std::vector<Block> periodBlocks(int columns, int figureColumns, bool withTotal) {
  // At least one column a block, since with none the loop below would make no progress.
  const int most = std::max(1, figureColumns);
  std::vector<Block> blocks;
  int next = 0;
  bool totalPlaced = !withTotal;
  // The loop may run once more after the last month, for a block that holds the total alone. With
  // 12 months, 12 figure columns and a total, the blocks are 11 months, then the last month with
  // the total.
  while (next < columns || !totalPlaced) {
    const int remaining = columns - next;
    Block block{next, 0, false};
    if (remaining > most) {
      block.columns = most;
    } else if (!withTotal || remaining + 1 <= most) {
      block.columns = remaining;
      block.total = withTotal;
    } else if (remaining > 1) {
      // The columns and the total would not fit: the last column goes with the total.
      block.columns = remaining - 1;
    } else {
      // One figure column a block: the last month alone, then the total alone.
      block.columns = remaining;
    }
    totalPlaced = totalPlaced || block.total;
    next += block.columns;
    blocks.push_back(block);
  }
  return blocks;
}

// Five figure columns give 11 * 5 + 18 = 73, the default width of a Heading.
int lineWidth(int figureColumns) { return kFieldWidth * figureColumns + kLabelWidth; }

// ------------------------------------------------------------ the table

PeriodTable periodTable(const std::vector<CashFlowRow>& rows, const Period& period) {
  // Kinds held once merge repeated rows, and the lists keep file order up to their limits. The
  // miscellaneous incomes and the debt service stay empty here, as they come from other sources.
  PeriodTable table;
  table.columns = period.columns;
  for (const CashFlowRow& fileRow : rows) {
    switch (fileRow.code) {
      case 20:
        addIfRoom(table.minimum_rents, rowOf(fileRow, period), kMinimumRentRows);
        break;
      case 25:
        addInto(table.free_rent, rowOf(fileRow, period));
        break;
      case 30:
        addIfRoom(table.recoveries, rowOf(fileRow, period), kRecoveryRows);
        break;
      case 40:
        addInto(table.overage, rowOf(fileRow, period));
        break;
      case 45:
        addInto(table.recaptures, rowOf(fileRow, period));
        break;
      case 70:
        addInto(table.vacancy, rowOf(fileRow, period));
        break;
      case 80:
        addIfRoom(table.expenses, rowOf(fileRow, period), kExpenseRows);
        break;
      case 90:
        addInto(table.commissions, rowOf(fileRow, period));
        break;
      case 91:
        addIfRoom(table.capital_expenditures, rowOf(fileRow, period), kCapitalExpenditureRows);
        break;
      case 95:
        addInto(table.alterations, rowOf(fileRow, period));
        break;
      default:
        break;  // miscellaneous income, tax commissions, amortised free rent
    }
  }
  return table;
}

std::optional<Row> miscIncomeRow(const BackgroundItem& income, const Period& period, const AnalysisCalendar& calendar) {
  // In a calendar-year project that starts after January, year 1 has only 13 - start_month months.
  // Starting in April, a first-year value of 900 becomes 900 / 9 * 12 = 1200, so that a twelfth of
  // it is 100 for each of the nine months.
  const bool scaledFirstYear = income.percent_of_cash_flow && !calendar.fiscal_years && calendar.start_month != 1;
  const auto value = [&](int year) {
    const double v = income.value(year);
    return year == 1 && scaledFirstYear ? v / (13 - calendar.start_month) * 12.0 : v;
  };
  // Analysis years count from 1: with start_year 95, a period that begins in 1996 is in year 2.
  const int year = period.year - 1900 - calendar.start_year + 1;
  const int length = period.columns - 1;
  // Columns that fall past December: April with twelve columns gives 4 + 11 - 12 = 3. When it is
  // 0, the next year's value does not decide whether the row appears.
  const int nextYearMonths = std::max(0, period.month + length - 12);
  if (value(year) == 0.0 && (nextYearMonths == 0 || value(year + 1) == 0.0)) return std::nullopt;
  const int switchMonth = calendar.fiscal_years && income.percent_of_cash_flow ? calendar.start_month : 1;
  Row row;
  row.label = codec::fixedWidth(income.name, kLabelWidth);
  double yearly = value(year);
  for (int j = 0; j < period.columns; ++j) {
    // The first column keeps its own year's value even when it is the switch month. Periods from
    // reportPeriods have at most twelve columns, so the switch month comes up at most once after
    // it.
    if (j > 0 && columnMonth(period, j).month == switchMonth) yearly = value(year + 1);
    row.amounts.push_back(yearly / 12.0);
    row.total += yearly / 12.0;
  }
  return row;
}

std::vector<Row> debtServiceRows(const std::vector<LoanFileRow>& rows, const Period& period) {
  std::vector<Row> lines;
  for (const DebtServiceSlot& slot : debtServiceSlots(rows)) {
    Row line;
    line.label = codec::fixedWidth(slot.label, kLabelWidth);
    line.amounts.assign(at(period.columns), 0.0);
    for (const LoanFileRow* fileRow : slot.rows) {
      // The loan row is recast as a cash-flow row so that rowOf picks the months by the same rule
      // for both files.
      const Row amounts = rowOf(CashFlowRow{fileRow->code, fileRow->label, fileRow->amounts}, period);
      for (std::size_t j = 0; j < line.amounts.size(); ++j) line.amounts[j] += amounts.amounts[j];
      line.total += amounts.total;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// ------------------------------------------------------------ the lines

std::string amountText(double value, bool thousands) {
  return thousands ? amountField(value / 1000.0, kThousands) : amountField(value, kStandard);
}

std::vector<std::string> columnHeadings(const Period& period, const Block& block) {
  std::string names = blanks(kLabelWidth);
  std::string underline = blanks(kLabelWidth);
  for (int j = block.first_column; j < block.first_column + block.columns; ++j) {
    const ColumnMonth month = columnMonth(period, j);
    // The month field and the TOTAL heading are each 11 characters, matching the amounts printed
    // below them.
    names += formatTemplate(" \\ \\ ####  ", std::string(monthAbbreviation(month.month)), month.year);
    underline += "---------- ";
  }
  if (block.total) {
    names += "   TOTAL   ";
    underline += "---------- ";
  }
  return {names, underline};
}

std::vector<BlockLine> blockLines(const PeriodTable& table, const Block& block, bool thousands, bool debtService) {
  const int columns = table.columns;
  BlockWriter out(block, thousands);

  out.text("INCOME", LineFit::CHECK_TWO);
  out.text("------", LineFit::FOLLOWS);
  Line minimumRent(columns);
  out.rows(table.minimum_rents);
  minimumRent.add(table.minimum_rents);
  if (table.free_rent) {
    // Six characters of "LESS: " and twelve of the label fill the 18 label positions. The sign is
    // turned both in print and in the sum, so the column adds up as shown.
    out.amounts("LESS: " + table.free_rent->label.substr(0, 12), table.free_rent->amounts, table.free_rent->total, -1.0);
    minimumRent.add(table.free_rent, -1.0);
  }
  out.underline();
  out.subtotal("TOTAL MINIMUM RENT", minimumRent);
  out.empty();

  out.text("RECOVERIES:");
  Line recoveries(columns);
  out.rows(table.recoveries);
  recoveries.add(table.recoveries);
  out.underline();
  out.subtotal("TOTAL RECOVERIES  ", recoveries);
  out.empty();

  Line overage(columns);
  if (table.overage) out.row(*table.overage);
  overage.add(table.overage);
  if (table.recaptures) out.row(*table.recaptures, -1.0);
  overage.add(table.recaptures, -1.0);
  out.underline();
  const Line grossRental = minimumRent.plus(recoveries).plus(overage);
  // A label of two lines stays on one page, as a section heading does.
  out.text("GROSS RENTAL      ", LineFit::CHECK_TWO);
  out.subtotal(" INCOME", grossRental, LineFit::FOLLOWS);
  out.empty();

  Line otherIncome(columns);
  if (table.vacancy) out.row(*table.vacancy, -1.0);
  otherIncome.add(table.vacancy, -1.0);
  out.rows(table.misc_incomes);
  otherIncome.add(table.misc_incomes);
  out.underline();
  const Line totalIncome = grossRental.plus(otherIncome);
  out.subtotal("TOTAL INCOME      ", totalIncome);
  out.empty();

  out.text("EXPENSES", LineFit::CHECK_TWO);
  out.text("--------", LineFit::FOLLOWS);
  Line expenses(columns);
  out.rows(table.expenses);
  expenses.add(table.expenses);
  out.underline();
  out.subtotal("TOTAL EXPENSES    ", expenses);
  out.underline();
  const Line netOperatingIncome = totalIncome.plus(expenses, -1.0);
  out.text("NET OPERATING     ", LineFit::CHECK_TWO);
  out.subtotal(" INCOME", netOperatingIncome, LineFit::FOLLOWS);
  out.empty();

  Line capitalItems(columns);
  // Alterations and commissions print as positive amounts ahead of the capital expenditures, and
  // the whole group is deducted from net operating income at once.
  for (const std::optional<Row>* row : {&table.alterations, &table.commissions}) {
    if (*row) out.row(**row);
    capitalItems.add(*row);
  }
  out.rows(table.capital_expenditures);
  capitalItems.add(table.capital_expenditures);
  out.underline();
  const Line cashFlow = netOperatingIncome.plus(capitalItems, -1.0);
  out.subtotal("CASH FLOW         ", cashFlow);

  if (debtService) {
    out.empty();
    Line debt(columns);
    out.rows(table.debt_service);
    debt.add(table.debt_service);
    out.underline();
    out.subtotal("NET CASH FLOW     ", cashFlow.plus(debt, -1.0));
  }
  out.underline('=');
  return std::move(out).lines();
}

std::vector<std::string> headingLines(const Heading& heading) {
  // Held as a double so that the halves in the centring below survive: a title of 20 in a width of
  // 73 gives 26.5, rounded to 26 blanks.
  const double width = heading.width;
  std::vector<std::string> lines{"", "", ""};
  const std::string title = trimmedRight(heading.title);
  std::string titleLine = indent((width - static_cast<double>(title.size())) / 2.0) + title;
  if (heading.page) {
    // At width 73 the title line is padded to 64 characters and the page text takes the next 8,
    // leaving one position free. A longer title is not cut; it pushes the page number right.
    const std::size_t pageColumn = static_cast<std::size_t>(std::max(0, heading.width - 9));
    if (titleLine.size() < pageColumn) titleLine.resize(pageColumn, ' ');
    titleLine += formatTemplate("PAGE ###", *heading.page);
  }
  lines.push_back(titleLine);
  // Centred on a fixed length of 24, so the indent does not depend on how long the designator is.
  if (heading.designator) lines.push_back(indent((width - 24) / 2.0) + "PROJECT DESIGNATOR: " + *heading.designator);
  if (heading.revision) lines.push_back(indent((width - 26) / 2.0) + *heading.revision);
  lines.push_back(heading.thousands ? indent((width - 32) / 2.0) + "MONTHLY CASH FLOW REPORT (000'S)"
                                    : indent((width - 24) / 2.0) + "MONTHLY CASH FLOW REPORT");
  lines.push_back(indent((width - 34) / 2.0) +
                  formatTemplate("BEGINNING ##/1/#### FOR ### MONTHS", heading.month, heading.year, heading.months));
  if (heading.date_time) lines.push_back(indent((width - 16) / 2.0) + *heading.date_time);
  lines.insert(lines.end(), {"", "", ""});
  return lines;
}

}  // namespace lr::monthly_cash_flow
