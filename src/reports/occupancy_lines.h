#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "compute/renewal_schedule.h"
#include "tenants/tenant_record.h"

// The average occupancy report's figures without screens: the square
// footage occupied month by month by the terms of each tenant (base lease,
// option records, speculative renewals), the yearly averages, and the lines
// of one page of years.
namespace lr::occupancy {

inline constexpr int kMonths = kLastAnalysisMonth;
using MonthlyArea = std::array<double, kMonths>;  // position m - 1 is month m
using YearlyArea = std::array<long long, kAnalysisYearCount>;

struct OccupancySettings {
  RenewalCalendar renewals;
  GrowthRateLookup growth_rates;
  // Occupied and paying: the free-rent months of each term are left out.
  bool paying = false;
  // The market rate entry k (1..32) in series year y.
  std::function<float(int entry, int seriesYear)> market_rate;
};

// The free-rent months of a term: a positive count as it is; -k (k up to
// 32) the market rate entry k of the series year of the term's begin (year 1
// before the analysis); anything else none.
int freeRentMonths(float field, MonthIndex begin, const OccupancySettings& settings);

// Adds the area of every term of a tenant (its option chain, base record
// first, then the speculative renewals after the last record) to the months
// 1..372 it covers.
void addTenant(MonthlyArea& occupied, const std::vector<TenantRecord>& chain, const OccupancySettings& settings);

// AVG(y): INT(sum of the twelve months of calendar year y / 12 + 0.5).
YearlyArea yearlyAverages(const MonthlyArea& occupied);

// The area measure columns of the lines: the mnemonics of the measure that
// receives the averages and of the denominator (empty: none) and the
// denominator's series.
struct MeasureColumns {
  std::string occupied_mnemonic;
  std::string denominator_mnemonic;
  std::array<float, kAnalysisYearCount> denominator{};
};

// The lines of one page of years (analysis years firstYear..lastYear, 1..31):
// the year labels, twelve month rows, the underline and the average, and
// with a denominator its total, underline, percentage and the double rule.
std::vector<std::string> pageLines(const MonthlyArea& occupied, int startYear, int firstYear, int lastYear,
                                   const MeasureColumns& measures);

// The inputs of the area measure that holds the averages: constant
// thereafter from the analysis years' averages; and its series, the
// averages then the last one repeated.
std::array<float, 35> averageInputs(const YearlyArea& averages, int analysisYears);
std::array<float, kAnalysisYearCount> averageSeries(const YearlyArea& averages, int analysisYears);

}  // namespace lr::occupancy
