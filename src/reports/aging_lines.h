#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_revenue_reader.h"

// The tenant aging report's figures without screens: the effective rent of
// each tenant at the comparison month from the monthly revenue file, and the
// lines of a tenant, an option, a year total and the report total.
namespace lr::aging {

struct EffectiveRentRules {
  MonthIndex month = 0;          // the comparison month M
  bool cpi_adjustments = false;
  bool percentage_rents = false;
};

// Effective rents a year at M, by tenant number 1..400 (position t).
std::vector<double> effectiveRents(MonthlyRevenueReader& reader, const EffectiveRentRules& rules);

// "Jan" .. "Dec".
std::string monthText(int month);

// The start of a tenant line: number, suite, name, area, end month and year
// (50 characters), and one option's part at column 52 ("#1- 60 mos ").
std::string tenantPart(int tenantNumber, const std::string& suite, const std::string& name, double squareFeet,
                       int endMonth, int endYear);
std::string optionPart(int optionNumber, int months);

// The comparison columns: rent and market per square foot, each without a
// value when nullopt.
std::string comparisonPart(std::optional<double> rent, std::optional<double> market);

// Sums of a year or of the report.
struct AgingSums {
  double square_feet = 0.0;
  double rent_area = 0.0;
  double rent = 0.0;     // sum of area x rent
  double market_area = 0.0;
  double market = 0.0;   // sum of area x market
  void add(const AgingSums& other);
};

// The lines closing a year: the underline and the year's total.
std::vector<std::string> yearTotalLines(int year, const AgingSums& sums, bool comparison);
// The underline, the report total and the double rule.
std::vector<std::string> reportTotalLines(const AgingSums& sums, bool comparison);

// The column headings, with the comparison month's name and 4-digit year.
std::vector<std::string> columnHeadings(bool comparison, int month, int year);

}  // namespace lr::aging
