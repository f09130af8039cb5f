// Year tables, year blocks, tenant headings and spreadsheet rows of the annual selected revenue report.
#include "reports/selected_revenue_lines.h"

#include <algorithm>
#include <cmath>

#include "reports/report_support.h"
#include "reports/spreadsheet_rows.h"
#include "shared/text_format.h"

namespace lr::selected_revenue {

namespace {

// Lays out year tables as printed lines and as comma-separated rows, and returns text without
// writing it anywhere. Tables are read by analysis year, not by position in the list of years.
// blockLines expects one block, so a longer list has to go through yearBlocks first, while
// importRows does that split itself. Printed lines share one grid, a 20-character label and then
// 11 characters per year, and a change to one cell width must be made in the labels, amounts,
// per-foot figures and rule alike.
constexpr int kImportYears = 16;

// The closing parenthesis of a negative amount stands where the other forms have a trailing blank,
// so the digits line up in the column.
std::string amountCell(double value) {
  if (value < 0.0) return formatTemplate("(#,###,###)", -value);
  if (value == 0.0) return "         0 ";
  return formatTemplate("##,###,### ", value);
}

// The sign is taken from the quotient and a zero area prints 0.00 instead of dividing: -500 over
// 200 square feet shows 2.50 in parentheses.
std::string perFootCell(double value, double area) {
  if (area == 0.0) return "      0.00 ";
  const double q = value / area;
  if (q < 0.0) return formatTemplate("(##,###.##)", -q);
  if (q == 0.0) return "      0.00 ";
  return formatTemplate("###,###.## ", q);
}

std::string label(const std::string& text) {
  std::string padded = text;
  padded.resize(20, ' ');
  return padded;
}

}  // namespace

// These four conditions must match those in blockLines, or a count of lines based on them goes
// wrong. A block has 3 + 2 x rowPairs() lines, the three being the blank line, the year labels and
// the square feet, so two pairs make 7.
int RowChoice::rowPairs() const {
  int pairs = 0;
  pairs += revenue_items && used[SELECTED] ? 1 : 0;
  pairs += sales && used[SALES] ? 1 : 0;
  pairs += alterations && used[ALTERATIONS] ? 1 : 0;
  pairs += commissions && used[COMMISSIONS] ? 1 : 0;
  return pairs;
}

std::vector<std::vector<int>> yearBlocks(const std::vector<int>& years, int columns) {
  std::vector<std::vector<int>> blocks;
  // At least one column, since a step of 0 would never end the loop. Twenty years in 16 columns
  // give blocks of 16 and 4, and an empty list gives no block.
  const int c = std::max(columns, 1);
  for (std::size_t at = 0; at < years.size(); at += static_cast<std::size_t>(c)) {
    blocks.emplace_back(years.begin() + static_cast<std::ptrdiff_t>(at),
                        years.begin() + static_cast<std::ptrdiff_t>(std::min(years.size(), at + static_cast<std::size_t>(c))));
  }
  return blocks;
}

int yearLabel(int analysisYear, int startYear, bool fiscalYears) {
  // Analysis year 1 with startYear 85 is 1 + 85 + 1899 = 1985, or 1986 with fiscal years.
  return analysisYear + startYear + (fiscalYears ? 1 : 0) + 1899;
}

std::vector<std::string> blockLines(const YearTable& table, const RowChoice& rows, const std::vector<int>& years,
                                    int startYear, bool fiscalYears) {
  std::vector<std::string> lines{""};
  std::string labels = blanks(20);
  for (const int y : years) labels += formatTemplate("    ####   ", yearLabel(y, startYear, fiscalYears));
  lines.push_back(labels);
  // The scale applies to the amount row alone. Sales of 2,500,000 on 10,000 square feet print as
  // 2,500 in thousands, but as 250.00 per foot.
  const auto pair = [&](const std::string& name, const std::string& perFoot, int column, double scale) {
    std::string values = label(name);
    std::string feet = label(perFoot);
    for (const int y : years) {
      values += amountCell(table.at(column, y) / scale);
      feet += perFootCell(table.at(column, y), table.at(SQUARE_FEET, y));
    }
    lines.push_back(values);
    lines.push_back(feet);
  };
  if (rows.revenue_items && rows.used[SELECTED]) pair("SELECTED REVENUE", "SELECTED REVENUE/SF", SELECTED, 1.0);
  if (rows.sales && rows.used[SALES]) pair("SALES VOLUME (000)", "SALES VOLUME/SF", SALES, 1000.0);
  if (rows.alterations && rows.used[ALTERATIONS]) pair("ALTERATIONS", "ALTERATIONS/SF", ALTERATIONS, 1.0);
  if (rows.commissions && rows.used[COMMISSIONS]) pair("COMMISSIONS", "COMMISSIONS/SF", COMMISSIONS, 1.0);
  std::string feet = label("SQUARE FEET");
  // Printed whatever the row choice is, as the divisor of the per-foot rows above it.
  for (const int y : years) feet += amountCell(table.at(SQUARE_FEET, y));
  lines.push_back(feet);
  return lines;
}

std::string ruleLine(std::size_t years, char stroke) {
  std::string line = blanks(20);
  for (std::size_t i = 0; i < years; ++i) line += std::string(10, stroke) + " ";
  return line;
}

std::string tenantHeading(const TenantHeading& t) {
  const auto date = [](int month, int year) {
    return formatTemplate("##/", month) + report_support::twoDigitYear(year);
  };
  std::string line = formatTemplate("###. ", t.number);
  // A blank suite drops the word SUITE and the dash too, so the name follows the number directly.
  if (trimmedRight(t.suite) != "") line += formatTemplate("SUITE \\      \\ - ", t.suite);
  line += report_support::nameField(t.name);
  line += "     BASE LEASE FROM " + date(t.begin_month, t.begin_year) + " TO " + date(t.end_month, t.end_year);
  // Without options the heading ends here and the option dates are not read, so they may stay 0.
  if (t.options == 0) return line + ", NO OPTIONS";
  return line + formatTemplate(", # OPTION(S) FROM ", t.options) + date(t.option_begin_month, t.option_begin_year) +
         " TO " + date(t.option_end_month, t.option_end_year);
}

std::string groupHeading(int codeNumber, const std::string& name) {
  return formatTemplate("     ##### - \\                \\", codeNumber, name);
}

std::string importHeader(const std::string& title, int firstYear, int lastYear) {
  // Quotes are replaced one for one before the title is padded or cut to 36, so the field keeps
  // its fixed width.
  std::string padded = report_support::withoutDoubleQuotes(title);
  padded.resize(36, ' ');
  return "\"" + padded + "\"," + numberItemText(firstYear) + "," + numberItemText(lastYear) + "\r\n";
}

std::vector<std::string> importRows(const TenantHeading& tenant, double squareFeet, const YearTable& table,
                                    int column, bool hasData, const std::vector<int>& years, int startYear,
                                    bool fiscalYears) {
  std::vector<std::string> rows;
  // Each row repeats the tenant's fields and names its own first and last year: 31 years make rows
  // of 16 and 15 values. yearBlocks returns no empty block, so front and back exist.
  for (const std::vector<int>& block : yearBlocks(years, kImportYears)) {
    std::string row = spreadsheet_rows::tenantFields(tenant.number, tenant.suite, tenant.name);
    // The escaped commas are literal separators; a bare comma between number signs would ask for
    // digit grouping. The years go out less 1900, so 2005 is written as 105.
    row += formatTemplate(",#######_,#####_,#####_,###_,###", spreadsheet_rows::heldToField(squareFeet, 7),
                          spreadsheet_rows::dayNumber(tenant.begin_year, tenant.begin_month, false),
                          spreadsheet_rows::dayNumber(tenant.end_year, tenant.end_month, true),
                          yearLabel(block.front(), startYear, fiscalYears) - 1900,
                          yearLabel(block.back(), startYear, fiscalYears) - 1900);
    for (const int y : block) {
      // Clamping to two thousand million either way keeps the rounded value within a 32-bit int
      // before the cast. Without data the table is not read, but a 0 per year keeps the number of
      // fields the same.
      row += hasData ? "," + numberText(static_cast<int>(std::clamp<long long>(roundHalfAway(table.at(column, y)),
                                                                               -2000000000LL, 2000000000LL)))
                     : std::string(",0");
    }
    rows.push_back(row + "\r\n");
  }
  return rows;
}

}  // namespace lr::selected_revenue
