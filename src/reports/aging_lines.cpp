// Effective rents at a month and the lines of the tenant aging report.
#include "reports/aging_lines.h"

#include <array>

#include "shared/text_format.h"

namespace lr::aging {

namespace {

// Tenant numbers 1 to 400 index the rents directly, so effectiveRents allocates one slot more than
// this.
constexpr int kMostTenants = 400;

// With a zero area there is no average: the caller's dash text comes back in place of a division
// by zero.
std::string averageOrDash(double sum, double area, const std::string& tmpl, const std::string& dash) {
  return area == 0.0 ? dash : formatTemplate(tmpl, sum / area);
}

}  // namespace

std::vector<double> effectiveRents(MonthlyRevenueReader& reader, const EffectiveRentRules& rules) {
  std::vector<double> rents(kMostTenants + 1, 0.0);
  while (const std::optional<MonthlyRevenueLine> line = reader.next()) {
    if (line->isShort() || line->code == 3 || line->code > 17) continue;
    // Both ends are inclusive: a line from 5 to 8 applies at months 5, 6, 7 and 8.
    if (rules.month < line->first || rules.month > line->last) continue;
    const double amount = line->amountIn(rules.month);
    double added = 0.0;
    // Codes 1 and 16 count whatever the rules say; a monthly 1,000 becomes 12,000 a year.
    if (line->code == 1 || line->code == 16) {
      added = amount * 12.0;
    } else if (line->code == 2) {
      if (rules.percentage_rents) added = amount * 12.0;
    } else if (line->code == 17) {
      // Added without the factor 12, so unlike code 2 the amount goes in as a figure for the whole
      // year.
      if (rules.percentage_rents) added = amount;
    } else if (line->code >= 4 && line->code <= 14) {
      if (line->field3 == 1 && rules.cpi_adjustments) added = amount * 12.0;
    }
    // Several lines of one tenant can apply at the month, so their amounts accumulate; a code that
    // is switched off adds 0.
    rents[static_cast<std::size_t>(line->tenant)] += added;
  }
  return rents;
}

std::string monthText(int month) {
  static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Three blanks keep the column width when the month is out of range.
  if (month < 1 || month > 12) return "   ";
  return kMonths[static_cast<std::size_t>(month - 1)];
}

std::string tenantPart(int tenantNumber, const std::string& suite, const std::string& name, double squareFeet,
                       int endMonth, int endYear) {
  // The two templates give 32 + 19 = 51 characters, which is why further option lines are indented
  // by 51 blanks.
  return formatTemplate("### \\      \\ \\                \\ ", tenantNumber, suite, name) +
         formatTemplate("########, \\ \\ #### ", squareFeet, monthText(endMonth), endYear);
}

std::string optionPart(int optionNumber, int months) { return formatTemplate("_##_-### mos ", optionNumber, months); }

std::string comparisonPart(std::optional<double> rent, std::optional<double> market) {
  // Both forms are 11 characters wide, so the market column stays in place with or without a rent.
  std::string part = rent ? formatTemplate("  ###.##   ", *rent) : std::string("     -     ");
  part += market ? formatTemplate("###.##", *market) : std::string("   -");
  return part;
}

// Areas and products are summed separately, because averaging the years' averages would ignore
// their different areas.
void AgingSums::add(const AgingSums& other) {
  square_feet += other.square_feet;
  rent_area += other.rent_area;
  rent += other.rent;
  market_area += other.market_area;
  market += other.market;
}

std::vector<std::string> yearTotalLines(int year, const AgingSums& sums, bool comparison) {
  std::string underline = blanks(32) + "---------";
  if (comparison) underline += "                     -------- --------";
  std::string total = blanks(14) + formatTemplate("#### Total        ########,", year, sums.square_feet);
  if (comparison) {
    // The averages are weighted by area: 1,000 square feet at 10 and 3,000 at 20 give 70,000 /
    // 4,000 = 17.50.
    total += blanks(21) + averageOrDash(sums.rent, sums.rent_area, "$$###.##", "     -  ") +
             averageOrDash(sums.market, sums.market_area, " $$###.##", "      -");
  }
  return {underline, total};
}

std::vector<std::string> reportTotalLines(const AgingSums& sums, bool comparison) {
  std::string underline = blanks(32) + "---------";
  std::string rule = blanks(32) + "=========";
  std::string total = blanks(14) + formatTemplate("Report Total      ########,", sums.square_feet);
  if (comparison) {
    underline += "                     -------- --------";
    rule += "                     ======== ========";
    // The divisor 1 avoids a division by zero; the report total then prints a number where a year
    // total prints a dash.
    total += formatTemplate("                     $$###.## $$###.##", sums.rent / (sums.rent_area == 0.0 ? 1.0 : sums.rent_area),
                            sums.market / (sums.market_area == 0.0 ? 1.0 : sums.market_area));
  }
  return {underline, total, rule};
}

std::vector<std::string> columnHeadings(bool comparison, int month, int year) {
  std::vector<std::string> lines{"                                           Expiry             ",
                                 " #   Suite   Tenant Name         Sq Feet    Date    Option(s)   ",
                                 "------------------------------- --------- -------- ---------- "};
  if (comparison) {
    lines[0] += formatTemplate("\\ \\ #### \\ \\ ####", monthText(month), year, monthText(month), year);
    lines[1] += "Rent    Market";
    lines[2] += "-------- --------";
  }
  return lines;
}

}  // namespace lr::aging
