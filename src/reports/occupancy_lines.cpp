// The occupied square footage of each month and the lines of the average occupancy report.
#include "reports/occupancy_lines.h"

#include <algorithm>
#include <cmath>

#include "reports/report_support.h"
#include "shared/text_format.h"

namespace lr::occupancy {

namespace {

// Turns tenant lease terms into monthly occupied area, and that into yearly averages and printed
// report lines. The caller owns one MonthlyArea, zeroes it, and passes it to addTenant for each
// tenant, so areas accumulate across tenants. yearlyAverages then reduces it to whole square feet
// per year, and pageLines prints the months beside those averages. averageInputs and averageSeries
// reshape the same averages for the area measure that receives them. The functions hold no state
// between calls.
constexpr int kLabelWidth = 18;
constexpr int kCellWidth = 11;

// Both ends are inclusive and are cut to the analysis months, so a lease from month -5 to 4 fills
// months 1 to 4. A range whose first month lies after its last adds nothing; addTenant relies on
// this when free rent outlasts a term. Overlapping terms add up.
void fill(MonthlyArea& occupied, MonthIndex first, MonthIndex last, double area) {
  for (MonthIndex m = std::max(first, 1); m <= std::min(last, kMonths); ++m) {
    occupied[static_cast<std::size_t>(m - 1)] += area;
  }
}

double finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0; }

// Column 1 ends at character 29 and column 2 at 40; columns count from 1 within the page, not from
// the first analysis year.
int endColumn(int column) { return kLabelWidth + kCellWidth * column; }

std::string amountCell(long long value) {
  return value == 0 ? std::string(" - ") : formatTemplate(" #########,", static_cast<double>(value));
}

}  // namespace

int freeRentMonths(float field, MonthIndex begin, const OccupancySettings& settings) {
  if (!std::isfinite(field)) return 0;
  // The cap is one more than the months of the analysis, so a term beginning in month 1 is pushed
  // wholly past the end instead of growing without limit.
  if (field > 0.0f) return std::min(value_codes::wholeCode(field), kMonths + 1);
  // A field of -5 selects market rate entry 5. Entries out of range, or a missing lookup function,
  // give no free months.
  const int entry = -value_codes::wholeCode(field);
  if (entry < 1 || entry > value_codes::kMaxReferenceEntry || !settings.market_rate) return 0;
  const int year = begin < 1 ? 1 : seriesYearOfMonth(begin);
  const float months = settings.market_rate(entry, year);
  // A negative looked-up count becomes 0, so free rent cannot move a term's begin earlier.
  return std::isfinite(months) ? std::clamp(value_codes::wholeCode(months), 0, kMonths + 1) : 0;
}

void addTenant(MonthlyArea& occupied, const std::vector<TenantRecord>& chain, const OccupancySettings& settings) {
  if (chain.empty()) return;
  const int startYear = settings.renewals.start_year;
  for (const TenantRecord& record : chain) {
    MonthIndex begin = leaseBeginMonth(record, startYear);
    // Free rent delays the begin but leaves the end alone: a term over months 10 to 21 with 3 free
    // months counts from 13 to 21.
    if (settings.paying) begin += freeRentMonths(record.leaseSingle(lease_single::kFreeRentMonths), begin, settings);
    fill(occupied, begin, leaseEndMonth(record, startYear), finiteOrZero(record.squareFootage()));
  }
  const TenantRecord& last = chain.back();
  // The speculative terms are projected from the last record of the chain, so the chain must be in
  // term order. Their free rent is also read from that record, by renewal number less one.
  for (const RenewalTerm& term : renewalSchedule(last, false, settings.renewals, settings.growth_rates)) {
    MonthIndex begin = term.timing.start;
    if (settings.paying) {
      begin += freeRentMonths(last.renewal(term.timing.renewal - 1, renewal_attribute::kFreeRentMonths), begin,
                              settings);
    }
    fill(occupied, begin, term.timing.end, finiteOrZero(term.area));
  }
}

YearlyArea yearlyAverages(const MonthlyArea& occupied) {
  YearlyArea averages{};
  for (int y = 1; y <= kAnalysisYearCount; ++y) {
    double sum = 0.0;
    for (int k = 1; k <= 12; ++k) sum += occupied[static_cast<std::size_t>(12 * (y - 1) + k - 1)];
    // Months are summed unrounded and the average is rounded once, halves upward: 1,000 square
    // feet for 7 months gives 583.33 and is stored as 583.
    averages[static_cast<std::size_t>(y - 1)] = static_cast<long long>(std::floor(sum / 12.0 + 0.5));
  }
  return averages;
}

std::vector<std::string> pageLines(const MonthlyArea& occupied, int startYear, int firstYear, int lastYear,
                                   const MeasureColumns& measures) {
  std::vector<std::string> lines;
  const YearlyArea averages = yearlyAverages(occupied);
  // Every figure stands right-aligned in its year's 11-character column. A
  // label longer than the 18-character label field has a line of its own,
  // with the figures on the next line in their columns.
  const auto columns = [&](std::string label, const std::function<std::string(int year)>& cell) {
    std::string line = std::move(label);
    if (static_cast<int>(line.size()) > kLabelWidth) {
      lines.push_back(trimmedRight(line));
      line = blanks(kLabelWidth);
    }
    for (int y = firstYear; y <= lastYear; ++y) report_support::placeCell(line, cell(y), endColumn(y - firstYear + 1));
    lines.push_back(line);
  };
  // The start year counts from 1900, so start year 95 labels analysis year 1 as 1995.
  columns(blanks(kLabelWidth), [&](int y) { return formatTemplate(" #### ", startYear + 1899 + y); });
  for (int month = 1; month <= 12; ++month) {
    columns(report_support::nameField(report_support::monthName(month)), [&](int y) {
      const double area = occupied[static_cast<std::size_t>(12 * (y - 1) + month - 1)];
      // Rounding here affects the printed month alone; the averages come from the unrounded areas.
      return amountCell(static_cast<long long>(std::floor(area + 0.5)));
    });
  }
  const auto underline = [&](const std::string& stroke) { columns(blanks(kLabelWidth), [&](int) { return stroke; }); };
  underline(" ----------");
  const std::string occupiedPart =
      measures.occupied_mnemonic.empty() ? blanks(9) : formatTemplate("-\\  \\ ", measures.occupied_mnemonic);
  // This label has 19 characters before any mnemonic, so it takes its own line and the figures
  // follow on the next one.
  columns("AVERAGE SF OCCUPIED" + occupiedPart,
          [&](int y) { return amountCell(averages[static_cast<std::size_t>(y - 1)]); });
  if (!measures.denominator_mnemonic.empty()) {
    const auto total = [&](int y) { return static_cast<double>(measures.denominator[static_cast<std::size_t>(y - 1)]); };
    columns("TOTAL SF" + formatTemplate("-\\  \\ ", measures.denominator_mnemonic),
            [&](int y) { return amountCell(static_cast<long long>(std::floor(total(y) + 0.5))); });
    underline(" ----------");
    columns("OCCUPANCY % ", [&](int y) {
      const double average = static_cast<double>(averages[static_cast<std::size_t>(y - 1)]);
      // A zero average or zero denominator prints a dash, which also keeps the division below from
      // dividing by zero.
      if (average == 0.0 || total(y) == 0.0) return std::string(" - ");
      return formatTemplate(" ###.##", average / total(y) * 100.0);
    });
    underline(" ==========");
  }
  return lines;
}

std::array<float, 35> averageInputs(const YearlyArea& averages, int analysisYears) {
  std::array<float, 35> inputs{};
  const int years = std::clamp(analysisYears, 1, kAnalysisYearCount);
  inputs[0] = 1.0f;
  inputs[1] = static_cast<float>(years);
  // The year count sits at index 1, index 2 stays zero, and averages start at index 3. With 31
  // years the last lands at index 33, inside the array.
  for (int y = 1; y <= years; ++y) inputs[static_cast<std::size_t>(2 + y)] = static_cast<float>(averages[static_cast<std::size_t>(y - 1)]);
  return inputs;
}

std::array<float, kAnalysisYearCount> averageSeries(const YearlyArea& averages, int analysisYears) {
  std::array<float, kAnalysisYearCount> series{};
  const int years = std::clamp(analysisYears, 1, kAnalysisYearCount);
  for (int y = 1; y <= kAnalysisYearCount; ++y) {
    // With 10 analysis years, positions for years 11 onward repeat the average of year 10.
    series[static_cast<std::size_t>(y - 1)] = static_cast<float>(averages[static_cast<std::size_t>(std::min(y, years) - 1)]);
  }
  return series;
}

}  // namespace lr::occupancy
