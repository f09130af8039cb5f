/*
 * Works out the figures and text of the rent roll without touching screen or file. A date is first
 * bounded by the analysis and turned into an analysis year; records are sorted by keys the caller
 * has filled in, and class codes are mapped to groups. For each tenant, the option chain and then
 * the scheduled renewals are searched for the term containing the date, and that term's area and
 * the record's results become amounts. The line functions lay these out on a shared grid: a
 * 24-character label followed by five columns of 11. Functions keep no state between calls.
 */
#include "reports/rent_roll_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/text_format.h"

namespace lr::rent_roll {

namespace {

// Both templates are 11 characters long, the width of one blank and ten strokes in underline, so
// amounts, per-foot values and rules line up.
constexpr std::string_view kAmount = "##########,";
constexpr std::string_view kPerSquareFoot = "#######,.##";
constexpr int kLabelWidth = 24;
constexpr int kNameWidth = tenant_layout::kNameWidth;
constexpr std::string_view kUnassigned = "UNASSIGNED";

// 100 x year + month orders year.month values as the values themselves do.
int monthKey(YearMonth date) { return 100 * date.year + date.month; }

std::string amountColumns(const Amounts& amounts) {
  return formatTemplate(kAmount, amounts.base_rent) + formatTemplate(kAmount, amounts.overage) +
         formatTemplate(kAmount, amounts.sales / 1000.0f) + formatTemplate(kAmount, amounts.recoveries) +
         formatTemplate(kAmount, amounts.revenue);
}

}  // namespace

// ------------------------------------------------------------ report date

ValidYears validYears(SharedState& state, int month) {
  const int startYear = state.start_year();
  const int startMonth = state.start_month();
  const bool fiscal = state.fiscal_year_flag() == 1;
  ValidYears years;
  // A month before the start month first occurs in the following year. For a fiscal start of 7/95
  // and 10 years, June runs from 96 to 105 and July from 95 to 104.
  years.first = startYear + (startMonth > month ? 1 : 0);
  years.last = startYear + state.fiscal_year_flag() + state.analysis_years() - 1;
  const int lastMonthOfYear = fiscal ? startMonth - 1 : 12;
  // The final year ends in December, or in the month before the start month for fiscal years; a
  // later month last occurs one year earlier.
  if (lastMonthOfYear < month) --years.last;
  return years;
}

int analysisYearOf(SharedState& state, YearMonth date) {
  int year = date.year - state.start_year() + 1;
  // Before the start month a date still belongs to the fiscal year begun the calendar year before:
  // with a start of 7/95, 6/96 gives 96 - 95 + 1 = 2, less 1, so year 1.
  if (state.fiscal_year_flag() == 1 && state.start_month() > date.month) --year;
  return year;
}

std::optional<int> wholeNumberAnswer(const std::string& entered, int first, int last) {
  const std::optional<int> value = readWholeNumber(entered);
  if (!value || *value < first || *value > last) return std::nullopt;
  return value;
}

// ------------------------------------------------------------ order lists

void sortByExpiration(std::vector<KeyedRecord>& list) {
  const std::size_t n = list.size();
  // Written as i + 1 < n because n - 1 would wrap around for an empty list, the size being
  // unsigned.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (list[i].key > list[j].key) std::swap(list[i], list[j]);
    }
  }
}

void sortByGroup(std::vector<KeyedRecord>& list) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      // Must stay a strict comparison: exchanging equal keys would upset the order within a group
      // and keep the passes from ending.
      if (list[i].key > list[i + 1].key) {
        std::swap(list[i], list[i + 1]);
        exchanged = true;
      }
    }
  }
}

// ------------------------------------------------------------ groups

int GroupTable::groupOf(int classCode) const {
  // With 3 classes the table has 4 entries, so codes 1 to 3 stand for themselves and 0, 4 or 9
  // give group 4.
  if (classCode >= 1 && classCode < unassigned()) return classCode;
  return unassigned();
}

std::string unassignedName(std::string storedName) {
  storedName.resize(static_cast<std::size_t>(kNameWidth), ' ');
  // Only the first ten characters are replaced; the stored text in positions 11 to 18 remains.
  storedName.replace(0, kUnassigned.size(), kUnassigned);
  return storedName;
}

GroupTable groupTable(const ClassTableSource& source) {
  const int size = std::max(0, source.size);
  const int count = std::clamp(source.count, 0, size);
  const auto storedNumber = [&](int k) {
    // Positions beyond the supplied numbers read as 0, so a short source cannot cause a read
    // outside the vector.
    return k >= 1 && k <= static_cast<int>(source.numbers.size()) ? source.numbers[static_cast<std::size_t>(k - 1)] : 0;
  };
  const auto storedName = [&](int k) {
    return k >= 1 && k <= static_cast<int>(source.names.size()) ? source.names[static_cast<std::size_t>(k - 1)]
                                                                : blanks(kNameWidth);
  };
  GroupTable table;
  for (int k = 1; k <= count; ++k) {
    table.numbers.push_back(storedNumber(k));
    table.names.push_back(storedName(k));
  }
  // A full table has no entry left for the unassigned group: it gets number 0.
  table.numbers.push_back(storedNumber(count + 1));
  table.names.push_back(unassignedName(storedName(count + 1)));
  return table;
}

// ------------------------------------------------------------ occupancy

YearMonth monthOfIndex(MonthIndex month, int startYear) {
  // Months before January of the start year count back into earlier years.
  const int monthsFromStart = month - 1;
  // Division rounds toward zero in C++, so negative counts are rounded down by hand. Index 14 is
  // 13 months on: one year, February. Index 0 is -1 month: (11 + 1) / 12 = 1 year back, December.
  const int years = monthsFromStart >= 0 ? monthsFromStart / 12 : -((11 - monthsFromStart) / 12);
  return YearMonth{startYear + years, monthsFromStart - 12 * years + 1};
}

std::vector<RenewalPlacement> scheduledRenewals(const TenantRecord& lastRecord, const RenewalCalendar& calendar,
                                                const GrowthRateLookup& growthRates) {
  std::vector<RenewalPlacement> placements;
  if (!lastRecord.leaseEnd().validMonth()) return placements;
  for (const RenewalTerm& term : renewalSchedule(lastRecord, calendar, growthRates)) {
    placements.push_back(RenewalPlacement{monthOfIndex(term.timing.start, calendar.start_year),
                                          monthOfIndex(term.timing.end, calendar.start_year), term.area});
  }
  return placements;
}

bool contains(YearMonth begin, YearMonth end, YearMonth date) {
  const int key = monthKey(date);
  return monthKey(begin) <= key && key <= monthKey(end);
}

std::optional<Occupancy> occupancyOn(const std::vector<TenantRecord>& chain,
                                     const std::vector<RenewalPlacement>& renewalsOfLastRecord, YearMonth date) {
  if (chain.empty()) return std::nullopt;
  // The chain is searched before the renewals and from the front, so where terms overlap the
  // earlier record wins.
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const TenantRecord& record = chain[k];
    if (contains(record.leaseBegin(), record.leaseEnd(), date)) {
      // Options are numbered in tens (the second option is 20) to keep them apart from renewals,
      // which count from 1; termLabel undoes this.
      return Occupancy{static_cast<int>(10 * k), k, record.leaseBegin(), record.leaseEnd(), record.squareFootage()};
    }
  }
  for (std::size_t r = 0; r < renewalsOfLastRecord.size(); ++r) {
    const RenewalPlacement& renewal = renewalsOfLastRecord[r];
    if (contains(renewal.start, renewal.end, date)) {
      // A renewal has no record of its own: the last record supplies name and results, the renewal
      // its dates and area.
      return Occupancy{static_cast<int>(r + 1), chain.size() - 1, renewal.start, renewal.end, renewal.square_feet};
    }
  }
  return std::nullopt;
}

// ------------------------------------------------------------ line values

Amounts& Amounts::operator+=(const Amounts& other) {
  square_feet += other.square_feet;
  base_rent += other.base_rent;
  overage += other.overage;
  sales += other.sales;
  recoveries += other.recoveries;
  revenue += other.revenue;
  return *this;
}

Amounts amountsOf(const TenantRecord& record, int analysisYear, float squareFeet) {
  Amounts amounts;
  // Set before the year is checked, so a year outside the results still shows the area beside zero
  // amounts.
  amounts.square_feet = squareFeet;
  if (analysisYear < 1 || analysisYear > tenant_layout::kResultYears) return amounts;
  const auto r = [&](int code) { return record.result(code, analysisYear); };
  amounts.base_rent = r(1) + r(16);
  amounts.overage = r(2) + r(17);
  amounts.sales = r(3);
  for (int code = 4; code <= 15; ++code) amounts.recoveries += r(code);
  // Sales are left out, as they are the tenant's turnover and not rent received.
  amounts.revenue = amounts.base_rent + amounts.overage + amounts.recoveries;
  return amounts;
}

// ------------------------------------------------------------ lines

std::string termLabel(int term) {
  if (term == 0) return "  BASE LEASE ";
  // Term 20 prints as option 2 and term 3 as renewal 3. The three labels are 13 characters each;
  // with two 5-character dates and a dash they fill the 24 of the label.
  if (term > 9) return formatTemplate("  OPTION #   ", term / 10);
  return formatTemplate("  RENEWAL #  ", term);
}

std::string dateText(YearMonth date) {
  std::string text = formatTemplate("##/", date.month);
  if (date.year < 100) return text + formatTemplate("##", date.year);
  if (date.year > 109) return text + formatTemplate("##", date.year - 100);
  // Years 100 to 109 need a written zero: 105 prints as "05", while 112 takes the branch above and
  // prints as "12".
  return text + formatTemplate("0#", date.year - 100);
}

std::string squareFootLine(const Amounts& amounts) {
  std::string text = blanks(10) + formatTemplate(kAmount, amounts.square_feet) + " SF";
  const float sf = amounts.square_feet;
  // Without area there is nothing to divide by, so the line ends after "SF".
  if (sf == 0.0f) return text;
  for (const float amount : {amounts.base_rent, amounts.overage, amounts.sales, amounts.recoveries, amounts.revenue}) {
    text += formatTemplate(kPerSquareFoot, amount / sf);
  }
  return text;
}

std::string amountLine(const std::string& label, const Amounts& amounts) { return label + amountColumns(amounts); }

std::vector<std::string> tenantLines(int tenantNumber, const std::string& suite, const std::string& name,
                                     const Occupancy& occupancy, const Amounts& amounts) {
  std::string numberLine = formatTemplate("  _####", tenantNumber);
  if (suite != blanks(tenant_layout::kSuiteWidth)) numberLine += formatTemplate(" - SUITE \\      \\", suite);
  std::string nameText = name;
  nameText.resize(static_cast<std::size_t>(kNameWidth), ' ');
  const std::string leaseLine =
      termLabel(occupancy.term) + dateText(occupancy.begin) + "-" + dateText(occupancy.end) + amountColumns(amounts);
  return {"", numberLine, blanks(2) + nameText, leaseLine, squareFootLine(amounts)};
}

std::vector<std::string> groupHeadingLines(int classNumber, const std::string& name) {
  return {"", formatTemplate("##### - ", classNumber) + formatTemplate("\\                \\", name)};
}

std::vector<std::string> subtotalLines(const std::string& groupName, const Amounts& amounts) {
  std::string label = trimmedRight(groupName);
  // Shorter names are filled on the left to end at column 24; a longer one is not cut and would
  // shift the amounts.
  if (static_cast<int>(label.size()) < kLabelWidth) label = blanks(kLabelWidth - static_cast<int>(label.size())) + label;
  return {amountLine(label, amounts), squareFootLine(amounts)};
}

std::vector<std::string> totalLines(const Amounts& amounts) {
  // 18 blanks and the 6 letters of "TOTALS" make up the 24-character label.
  return {amountLine(blanks(18) + "TOTALS", amounts), squareFootLine(amounts)};
}

std::string underline(char stroke) {
  std::string text = blanks(kLabelWidth);
  for (int i = 0; i < 5; ++i) text += " " + std::string(10, stroke);
  return text;
}

std::string reportDateLine(YearMonth date) {
  return formatTemplate("RENT ROLL AS OF ##/####", date.month, date.calendarYear());
}

std::string yearBasisLine(bool fiscalYears) {
  return fiscalYears ? "(FISCAL YEAR BASIS)" : "(CALENDAR YEAR BASIS)";
}

std::vector<std::string> columnHeadings() {
  return {
      "          TENANT/",
      "  LEASE TYPE AND DATES/  BASE RENT/  OVERAGE/ SALES(000)/ RECOVERIES/ REVENUE/",
      "        SQUARE FEET        PER SF     PER SF     PER SF     PER SF     PER SF",
      "  ---------------------- ---------- ---------- ---------- ---------- ----------",
  };
}

}  // namespace lr::rent_roll
