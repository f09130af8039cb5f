// Month tables, occupied square feet, recovery rows, table lines and the totals file of the monthly selected revenue report.
#include "reports/monthly_report_lines.h"

#include <algorithm>
#include <cmath>

#include "reports/report_support.h"
#include "shared/text_format.h"

namespace lr::monthly_report {

namespace {

// Builds and prints tables of twelve months and a year from monthly revenue lines. monthWindow
// fixes the months, TenantLines sums one tenant's lines into them, and occupiedSquareFeet and
// recoveryRows supply the areas and recovery rows. These meet in a TableFigures, which can be
// accumulated over tenants. tableLines then has a TableBlock format one range of columns, as
// divided by columnBlocks, and monthlyTotalsFile writes the same figures as quoted text lines.
constexpr int kLabelWidth = 18;
// Zero-based position of the year column, after the twelve months. Column numbers passed around
// for printing count from 1, so there the year is kColumns.
constexpr std::size_t kYear = kColumns - 1;

// The template has to stay kLabelWidth characters wide, because headings and underlines put that
// many blanks before their columns.
std::string label(const std::string& text) { return formatTemplate("\\                \\", text); }

// Looks at the months and not at the year, so 100 in one month and -100 in another still count as
// something to show although they sum to 0.
bool anyMonth(const Row& row) {
  return std::any_of(row.begin(), row.begin() + 12, [](double v) { return v != 0.0; });
}

Row sum(std::initializer_list<const Row*> rows) {
  Row total{};
  for (const Row* row : rows) {
    for (std::size_t i = 0; i < total.size(); ++i) total[i] += (*row)[i];
  }
  return total;
}

}  // namespace

// A full report counts as ten items whatever else is flagged.
int Contents::count() const {
  if (has(ITEM_FULL_REPORT)) return 10;
  int n = 0;
  for (int item = 1; item <= 9; ++item) n += flags[static_cast<std::size_t>(item)] ? 1 : 0;
  return n;
}

// The year is counted from 1900. For year 90 as start year and fiscal years starting in month 4,
// the columns run from April 1990 to March 1991 and hold month indexes 4 to 15.
MonthWindow monthWindow(int year, int startYear, int startMonth, bool fiscalYears) {
  MonthWindow window;
  window.fiscal = fiscalYears;
  const int firstMonth = fiscalYears ? startMonth : 1;
  const int yi = year - startYear + 1;
  int calendarYear = year + 1900;
  for (int i = 1; i <= 12; ++i) {
    window.mi[static_cast<std::size_t>(i - 1)] = 12 * (yi - 1) + firstMonth + i - 1;
    const int month = (firstMonth + i - 2) % 12 + 1;
    // The month number drops only where December is followed by January, at most once in twelve
    // months, so the later year then holds for the remaining columns.
    if (i > 1 && month < window.month[static_cast<std::size_t>(i - 2)]) calendarYear = year + 1901;
    window.month[static_cast<std::size_t>(i - 1)] = month;
    window.year[static_cast<std::size_t>(i - 1)] = calendarYear;
  }
  // The year column has no month and takes the calendar year of the last month, so a fiscal year
  // is named after the year in which it ends.
  window.month[kYear] = 0;
  window.year[kYear] = window.year[kYear - 1];
  return window;
}

// Gives a column counted from 1, or 0 outside the window. Callers subtract 1 to index a row, so
// they must first limit the month to the window, as the loops here do.
int MonthWindow::columnOf(MonthIndex m) const {
  if (m < mi[0] || m > mi[11]) return 0;
  return m - mi[0] + 1;
}

// Reads one line ahead at once; readTenant recognises the end of a tenant by the number on that
// line. The reader is held by reference and must outlive this object.
TenantLines::TenantLines(MonthlyRevenueReader& reader) : reader_(reader), next_(reader.next()) {}

// Consumes the adjoining lines of one tenant number and leaves the next tenant's first line
// waiting. The caller does not name the tenant, so calls have to keep step with the order of the
// file. At the end of the file the table comes back empty.
MonthTable TenantLines::readTenant(const MonthWindow& window) {
  MonthTable table;
  if (!next_) return table;
  const int tenant = next_->tenant;
  while (next_ && next_->tenant == tenant) {
    const MonthlyRevenueLine& line = *next_;
    if (!line.isShort() && line.code >= 1 && line.code <= kCodes) {
      bool inWindow = false;
      Row& row = table.amounts[static_cast<std::size_t>(line.code)];
      // Only the months shared by line and window are added: a line for months 10 to 20 in a
      // window of 13 to 24 contributes 13 to 20. The year column therefore sums the shown months,
      // not the whole line.
      for (MonthIndex m = std::max(line.first, window.mi[0]); m <= std::min(line.last, window.mi[11]); ++m) {
        const double amount = line.amountIn(m);
        row[static_cast<std::size_t>(window.columnOf(m) - 1)] += amount;
        row[kYear] += amount;
        inWindow = true;
      }
      // A line outside the window leaves the descriptor alone; among those inside, the last one
      // read for a code wins.
      if (inWindow) table.descriptor[static_cast<std::size_t>(line.code)] = line.field4;
    }
    // This replaces the value that the reference above points to, so nothing may use the line
    // after it.
    next_ = reader_.next();
  }
  return table;
}

// Lays the base lease, its options and then the renewals over the window in that order. The result
// is empty if there is no lease or the whole span misses the window; a window that falls in a gap
// between terms gives a row of zeros.
std::optional<Row> occupiedSquareFeet(const std::vector<TenantRecord>& chain, const MonthWindow& window,
                                      const OccupancyRules& rules) {
  if (chain.empty()) return std::nullopt;
  Row sf{};
  // Areas are set, not added, so a later term overwrites a month it shares with an earlier one.
  // The year column ends up with the area of the last term that reached the window, not a sum over
  // months.
  const auto fillTerm = [&](MonthIndex begin, MonthIndex end, double area) {
    for (MonthIndex m = std::max(begin, window.mi[0]); m <= std::min(end, window.mi[11]); ++m) {
      sf[static_cast<std::size_t>(window.columnOf(m) - 1)] = area;
      sf[kYear] = area;
    }
  };
  const int startYear = rules.renewals.start_year;
  const TenantRecord& base = chain.front();
  const MonthIndex firstBegin = leaseBeginMonth(base, startYear);
  MonthIndex lastEnd = leaseEndMonth(base, startYear);
  fillTerm(firstBegin, lastEnd, base.squareFootage());
  std::size_t lastRead = 0;
  // Options are read only until a term reaches the window's last month; lastRead then marks the
  // record from which the renewals continue.
  for (std::size_t k = 1; k < chain.size() && lastEnd < window.mi[11]; ++k) {
    lastEnd = leaseEndMonth(chain[k], startYear);
    fillTerm(leaseBeginMonth(chain[k], startYear), lastEnd, chain[k].squareFootage());
    lastRead = k;
  }
  const bool more = lastRead + 1 < chain.size();
  for (const RenewalTerm& term : renewalSchedule(chain[lastRead], more, rules.renewals, rules.growth_rates)) {
    fillTerm(term.timing.start, term.timing.end, term.area);
    lastEnd = term.timing.end;
  }
  if (firstBegin > window.mi[11] || lastEnd < window.mi[0]) return std::nullopt;
  return sf;
}

// Rows come out in code order, not in the order of the selection, and only under names that match
// a selected one exactly. A code whose year sums to zero is left out.
std::vector<RecoveryRow> recoveryRows(const MonthTable& table, const std::vector<std::string>& selected,
                                      const RecoveryNamer& name) {
  std::vector<RecoveryRow> rows;
  for (int k = 4; k <= 15; ++k) {
    if (table.year(k) == 0.0) continue;
    const std::string shown = name(k, table.descriptor[static_cast<std::size_t>(k)]);
    if (std::find(selected.begin(), selected.end(), shown) == selected.end()) continue;
    rows.push_back(RecoveryRow{shown, table.code(k)});
  }
  return rows;
}

Row TableFigures::recoveryTotal() const {
  Row total{};
  for (const RecoveryRow& row : recoveries) {
    for (std::size_t i = 0; i < total.size(); ++i) total[i] += row.values[i];
  }
  return total;
}

// Adds one tenant to running totals. Recoveries are matched by name, since the name shown for a
// code also depends on the tenant's descriptor; a name not met before is appended.
void TableFigures::accumulate(const TableFigures& tenant) {
  // Codes 4 to 15 are missing on purpose: they are the recoveries, which are carried in the named
  // rows below.
  for (const int k : {1, 2, 3, 16, 17, 18, 19}) {
    for (std::size_t i = 0; i < kColumns; ++i) {
      table.amounts[static_cast<std::size_t>(k)][i] += tenant.table.amounts[static_cast<std::size_t>(k)][i];
    }
  }
  for (std::size_t i = 0; i < kColumns; ++i) square_feet[i] += tenant.square_feet[i];
  for (const RecoveryRow& row : tenant.recoveries) {
    auto found = std::find_if(recoveries.begin(), recoveries.end(), [&](const RecoveryRow& r) { return r.name == row.name; });
    if (found == recoveries.end()) {
      recoveries.push_back(row);
      continue;
    }
    for (std::size_t i = 0; i < kColumns; ++i) found->values[i] += row.values[i];
  }
  retail = retail || tenant.retail;
}

// Total revenue and the full report are shown even when all is zero. Any other selection needs at
// least one chosen item with a year total other than zero; occupied area alone is not enough.
bool hasSomethingToShow(const TableFigures& figures, const Contents& contents) {
  if (contents.has(ITEM_GROSS_RENTAL_INCOME) || contents.has(ITEM_FULL_REPORT)) return true;
  const MonthTable& t = figures.table;
  const std::vector<std::pair<Item, double>> totals{
      {ITEM_MINIMUM_RENTS, t.year(1)},     {ITEM_OVERAGE_RENTS, t.year(2)},
      {ITEM_SELECTED_RECOVERIES, figures.recoveryTotal()[kYear]},
      {ITEM_SALES_VOLUMES, t.year(3)},     {ITEM_FREE_RENT, t.year(16)},
      {ITEM_RECAPTURES, t.year(17)},       {ITEM_ALTERATIONS, t.year(18)},
      {ITEM_COMMISSIONS, t.year(19)}};
  return std::any_of(totals.begin(), totals.end(),
                     [&](const auto& entry) { return contents.has(entry.first) && entry.second != 0.0; });
}

namespace {

// Used once as a temporary: it keeps references to the figures, contents and window. Each section
// both prints its lines and adds to a running sum, so the sum is complete only after the last
// section.
class TableBlock {
 public:
  TableBlock(const TableFigures& figures, const Contents& contents, DisplayMode display, bool detail,
             const MonthWindow& window, int firstColumn, int lastColumn)
      : f_(figures), contents_(contents), display_(display), detail_(detail), window_(window),
        first_(firstColumn), last_(lastColumn), recoveryTotal_(figures.recoveryTotal()) {}

  // Callable only on a temporary, because the collected lines are moved out at the end.
  std::vector<TableLine> lines() && {
    std::string heading = blanks(kLabelWidth);
    for (int i = first_; i <= last_; ++i) {
      const std::size_t c = static_cast<std::size_t>(i - 1);
      const std::string name = i == kColumns ? (window_.fiscal ? " FY" : " CY") : std::string(monthAbbreviation(window_.month[c]));
      heading += formatTemplate(" \\ \\ ####  ", name, window_.year[c]);
    }
    add(heading);
    if (contents_.has(ITEM_FULL_REPORT)) {
      fullSequence();
    } else {
      for (int item = 1; item <= 9; ++item) {
        if (contents_.has(static_cast<Item>(item))) section(static_cast<Item>(item));
      }
    }
    if (display_ == DisplayMode::TENANT_SUMMARY) {
      valueLine("SELECTED REVENUE", sr_);
      empty();
    }
    std::string feet = label("SQUARE FEET");
    for (int i = first_; i <= last_; ++i) {
      const double v = f_.square_feet[static_cast<std::size_t>(i - 1)];
      feet += v < 1.0 ? std::string("      -    ") : formatTemplate("#########, ", v);
    }
    add(feet);
    empty();
    return std::move(lines_);
  }

 private:
  void add(std::string text) { lines_.push_back(TableLine{std::move(text), false}); }
  void empty() { lines_.push_back(TableLine{"", true}); }
  void underline() {
    std::string text = blanks(kLabelWidth);
    for (int i = first_; i <= last_; ++i) text += "---------- ";
    lines_.push_back(TableLine{text, true});
  }
  void addToSr(const Row& row) {
    for (std::size_t i = 0; i < kColumns; ++i) sr_[i] += row[i];
  }

  // The values, then the per-square-foot line unless left out.
  void valueLine(const std::string& name, const Row& values, bool deduction = false, bool perFoot = true) {
    std::string text = label(name);
    Row shown{};
    for (int i = first_; i <= last_; ++i) {
      const std::size_t c = static_cast<std::size_t>(i - 1);
      const double v = values[c];
      // Deductions are held as negative amounts and shown positive in brackets: -500 prints as
      // (500), and over 250 square feet the line below gives 2.00.
      shown[c] = deduction && v != 0.0 ? -v : v;
      text += deduction && v != 0.0 ? formatTemplate("(########,)", shown[c]) : formatTemplate("#########, ", v);
    }
    add(text);
    if (!perFoot) return;
    std::string foot = label("PER SQUARE FOOT");
    for (int i = first_; i <= last_; ++i) {
      const std::size_t c = static_cast<std::size_t>(i - 1);
      const double area = f_.square_feet[c];
      const double q = area < 1.0 ? 0.0 : shown[c] / area;
      // An area under 1 or a quotient too large for the field prints a dash, padded to the same
      // eleven characters so that later columns stay aligned.
      foot += area < 1.0 || q >= 9999.0 ? std::string("      -    ") : formatTemplate("  ####,.## ", q);
    }
    add(foot);
  }

  bool overageShown() const { return f_.retail && f_.table.year(2) != 0.0; }

  // The detail flag governs the item lines but not the running sum, so a summary without detail
  // still adds up the same amounts.
  void section(Item item) {
    const MonthTable& t = f_.table;
    switch (item) {
      case ITEM_MINIMUM_RENTS:
        if (detail_) valueLine("MINIMUM RENT", t.code(1));
        addToSr(t.code(1));
        break;
      case ITEM_FREE_RENT:
        if (t.year(16) == 0.0) break;
        if (detail_) valueLine("LESS: FREE RENT", t.code(16), true);
        addToSr(t.code(16));
        break;
      case ITEM_OVERAGE_RENTS:
        if (!overageShown()) break;
        if (detail_) valueLine("PERCENTAGE RENT", t.code(2));
        addToSr(t.code(2));
        break;
      case ITEM_RECAPTURES:
        if (t.year(17) == 0.0) break;
        if (detail_) valueLine("LESS: RECAPTURES", t.code(17), true);
        addToSr(t.code(17));
        break;
      case ITEM_SELECTED_RECOVERIES:
        // Tests the months, because recovery rows can cancel over the year and still have monthly
        // amounts to show.
        if (!anyMonth(recoveryTotal_)) break;
        if (detail_) {
          for (const RecoveryRow& row : f_.recoveries) valueLine(row.name, row.values, false, false);
        }
        underline();
        valueLine("TOTAL RECOVERIES", recoveryTotal_);
        addToSr(recoveryTotal_);
        break;
      case ITEM_GROSS_RENTAL_INCOME: {
        // Free rent and recaptures are negative and so are simply added: rent 1000, free rent -200
        // and recoveries 150 give 950.
        const Row gross = sum({&t.code(1), &t.code(16), &t.code(2), &t.code(17), &recoveryTotal_});
        if (detail_) {
          underline();
          valueLine("TOTAL REVENUE", gross);
          empty();
        }
        // The sections before this one may already have added the parts, so the gross joins the
        // running sum only when it is selected as an item itself.
        if (contents_.has(ITEM_GROSS_RENTAL_INCOME)) addToSr(gross);
        break;
      }
      case ITEM_SALES_VOLUMES:
        if (!f_.retail) break;
        if (detail_) valueLine("SALES VOLUME", t.code(3));
        if (display_ == DisplayMode::TENANT_SUMMARY) addToSr(t.code(3));
        break;
      case ITEM_ALTERATIONS:
        if (t.year(18) == 0.0) break;
        if (detail_) valueLine("ALTERATIONS", t.code(18));
        if (display_ == DisplayMode::TENANT_SUMMARY) addToSr(t.code(18));
        break;
      case ITEM_COMMISSIONS:
        if (t.year(19) == 0.0) break;
        if (detail_) valueLine("COMMISSIONS", t.code(19));
        if (display_ == DisplayMode::TENANT_SUMMARY) addToSr(t.code(19));
        break;
      default: break;
    }
  }

  // Prints in a fixed order that differs from the item numbers. Recaptures appear only together
  // with percentage rent, and blank lines are set only after groups that were entered.
  void fullSequence() {
    const MonthTable& t = f_.table;
    section(ITEM_MINIMUM_RENTS);
    section(ITEM_FREE_RENT);
    if (overageShown()) {
      section(ITEM_OVERAGE_RENTS);
      section(ITEM_RECAPTURES);
      underline();
      if (detail_) {
        valueLine("MIN + PERCENTAGE", sum({&t.code(1), &t.code(2), &t.code(17)}), false, false);
        empty();
      }
    }
    section(ITEM_SELECTED_RECOVERIES);
    section(ITEM_GROSS_RENTAL_INCOME);
    if (f_.retail) {
      section(ITEM_SALES_VOLUMES);
      if (detail_) empty();
    }
    if (t.year(18) != 0.0 || t.year(19) != 0.0) {
      section(ITEM_ALTERATIONS);
      section(ITEM_COMMISSIONS);
      if (detail_) empty();
    }
  }

  const TableFigures& f_;
  const Contents& contents_;
  DisplayMode display_;
  bool detail_;
  const MonthWindow& window_;
  int first_;
  int last_;
  Row recoveryTotal_;
  // Runs over all columns, not just those of this block, and is printed as SELECTED REVENUE in a
  // tenant summary.
  Row sr_{};
  std::vector<TableLine> lines_;
};

}  // namespace

std::vector<TableLine> tableLines(const TableFigures& figures, const Contents& contents, DisplayMode display,
                                  bool detail, const MonthWindow& window, int firstColumn, int lastColumn) {
  return TableBlock(figures, contents, display, detail, window, firstColumn, lastColumn).lines();
}

std::vector<std::pair<int, int>> columnBlocks(int figureColumns) {
  const int n = std::max(figureColumns, 1);
  // Rounds up the number of blocks needed: five columns give 12.5 / 5 = 2.5, cut to 2, plus 1 = 3
  // blocks, namely 1 to 5, 6 to 10 and 11 to the year column.
  const int blocks = static_cast<int>(12.5 / n) + 1;
  std::vector<std::pair<int, int>> list;
  for (int b = 1; b <= blocks; ++b) {
    const int first = (b - 1) * n + 1;
    if (first > kColumns) break;
    list.emplace_back(first, b == blocks ? kColumns : std::min(b * n, kColumns));
  }
  return list;
}

// Writes one line per row, zero rows included, with the label in quotes followed by the months and
// the year.
std::string monthlyTotalsFile(const TableFigures& totals) {
  const MonthTable& t = totals.table;
  const Row recoveries = totals.recoveryTotal();
  std::vector<std::pair<std::string, Row>> lines{
      {"MINIMUM RENT", t.code(1)},
      {"LESS: FREE RENT", t.code(16)},
      {"PERCENTAGE RENT", t.code(2)},
      {"LESS: RECAPTURES", t.code(17)},
      {"MIN + PERCENTAGE", sum({&t.code(1), &t.code(2), &t.code(17)})}};
  for (const RecoveryRow& row : totals.recoveries) lines.emplace_back(row.name, row.values);
  lines.emplace_back("TOTAL RECOVERIES", recoveries);
  lines.emplace_back("TOTAL REVENUE", sum({&t.code(1), &t.code(16), &t.code(2), &t.code(17), &recoveries}));
  lines.emplace_back("SALES VOLUME", t.code(3));
  lines.emplace_back("ALTERATIONS", t.code(18));
  lines.emplace_back("COMMISSIONS", t.code(19));
  std::string file;
  for (const auto& [name, row] : lines) {
    // Double quotes are taken out of the name because they would end the quoted label early.
    std::string line = "\"" + label(report_support::withoutDoubleQuotes(name)) + "\"";
    // Amounts are rounded to whole numbers with halves going away from zero, so 2.5 becomes 3 and
    // -2.5 becomes -3.
    for (const double v : row) line += formatTemplate(" ########", static_cast<double>(roundHalfAway(v)));
    file += line + "\r\n";
  }
  return file;
}

}  // namespace lr::monthly_report
