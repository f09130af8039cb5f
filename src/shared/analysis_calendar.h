#pragma once

#include <string_view>

#include "shared/shared_state.h"

// The months and years of an analysis. Months are numbered from 1 = January
// of the start year (a MonthIndex); the analysis begins at its start month
// and runs for at most 372 months, grouped into at most 31 analysis years,
// either calendar years or fiscal years that begin in the start month.
namespace lr {

// A month of the analysis counted from 1 = January of the start year.
using MonthIndex = int;

inline constexpr int kAnalysisYearCount = 31;
// The start years the building prologue takes (1980 to 2099), as the files
// hold years: the calendar year minus 1900.
inline constexpr int kFirstStartYear = 80;
inline constexpr int kLastStartYear = 199;
inline constexpr MonthIndex kLastAnalysisMonth = 372;

// Slightly below 1/12 (the single nearest 1/12.01), so that the twelfth month
// of every year still falls into its own year for all 372 months.
inline constexpr float kYearOfMonthFactor = 0.0832639f;

// The MonthIndex of month `month` of year `year` (both as the files hold
// them: the year minus 1900): (year - startYear) x 12 + month.
MonthIndex monthIndex(int year, int month, int startYear);

// The fiscal offset k: 0 for calendar years, 1 - startMonth for fiscal years
// that begin in the start month.
int fiscalOffset(bool fiscalYears, int startMonth);

namespace detail {
constexpr int computedYearOfMonth(int n) {
  // The product is formed in single precision, as the factor is chosen for it.
  const float scaled = static_cast<float>(n) * kYearOfMonthFactor;
  // INT: toward minus infinity (month numbers keep the product far inside
  // the range of int).
  const int whole = static_cast<int>(scaled);
  return (static_cast<float>(whole) > scaled ? whole - 1 : whole) + 1;
}
// The years and months of the months around the analysis, worked out once.
inline constexpr int kFirstTabledMonth = -24;
inline constexpr int kLastTabledMonth = 2 * kLastAnalysisMonth;
struct MonthTable {
  signed char year[kLastTabledMonth - kFirstTabledMonth + 1];
  signed char month[kLastTabledMonth - kFirstTabledMonth + 1];
  // The months from n to the last tabled month of n's year, n included.
  signed char left_in_year[kLastTabledMonth - kFirstTabledMonth + 1];
};
inline constexpr MonthTable kMonthTable = [] {
  MonthTable table{};
  for (int n = kFirstTabledMonth; n <= kLastTabledMonth; ++n) {
    table.year[n - kFirstTabledMonth] = static_cast<signed char>(computedYearOfMonth(n));
    table.month[n - kFirstTabledMonth] = static_cast<signed char>(((n - 1) % 12 + 12) % 12 + 1);
  }
  for (int n = kLastTabledMonth; n >= kFirstTabledMonth; --n) {
    const int i = n - kFirstTabledMonth;
    const bool sameYearNext = n < kLastTabledMonth && table.year[i + 1] == table.year[i];
    table.left_in_year[i] = static_cast<signed char>(sameYearNext ? table.left_in_year[i + 1] + 1 : 1);
  }
  return table;
}();
}  // namespace detail

// The analysis year of month m: INT((m + k) x 0.0832639) + 1, computed in
// single precision. Months before the start month of a fiscal analysis give
// year 0 or less.
inline int yearOfMonth(MonthIndex m, int fiscalOffset) {
  const int n = m + fiscalOffset;
  if (n >= detail::kFirstTabledMonth && n <= detail::kLastTabledMonth) [[likely]]
    return detail::kMonthTable.year[n - detail::kFirstTabledMonth];
  return detail::computedYearOfMonth(n);
}

// The number of months from m on, m included, that share m's year under
// yearOfMonth(m, fiscalOffset): at least 1, so that a loop over a span of
// months can take it year by year.
inline int monthsLeftInYear(MonthIndex m, int fiscalOffset) {
  const int n = m + fiscalOffset;
  if (n >= detail::kFirstTabledMonth && n <= detail::kLastTabledMonth) [[likely]]
    return detail::kMonthTable.left_in_year[n - detail::kFirstTabledMonth];
  return 1;
}

// The series year of month m, under which the 31-year background series
// (market rates, growth rates, vacancy and management fee percentages) are
// looked up: always the calendar form, INT(m x 0.0832639) + 1.
inline int seriesYearOfMonth(MonthIndex m) { return yearOfMonth(m, 0); }

// The month of the year (1..12) of a month, also before the start year.
inline int monthOfYear(MonthIndex m) {
  if (m >= detail::kFirstTabledMonth && m <= detail::kLastTabledMonth) [[likely]]
    return detail::kMonthTable.month[m - detail::kFirstTabledMonth];
  return ((m - 1) % 12 + 12) % 12 + 1;
}

// "JAN" .. "DEC" for months 1..12; three blanks for any other number.
std::string_view monthAbbreviation(int month);

// The lease years of a term whose rents are listed one per lease year, as
// the minimum rent page shows them and the computation applies them. Every
// lease year ends in the month of the year in which the term ends, counted
// from the term's own begin, so a lease that began before the analysis keeps
// its anniversaries. The list starts with the lease year in force at the
// analysis start (for a term that begins later, its first lease year): row 1
// ends in the first such month on or after the later of the term's begin
// and the analysis start, row k twelve months after row k - 1. Months
// before row 1's end belong to row 1.
struct LeaseYearRows {
  MonthIndex term_first = 0;
  MonthIndex term_last = 0;
  MonthIndex first_row_end = 0;

  // The row of month m: 1 up to the first row's end, then one more for
  // every twelve months after it.
  int rowOf(MonthIndex m) const;
  // The month row k ends in.
  MonthIndex rowEnd(int row) const { return first_row_end + 12 * (row - 1); }
  // The first month of row k's lease year (row 1: at the earliest the
  // term's begin).
  MonthIndex rowStart(int row) const;
  // The rows from the first to the one that ends with the term (1 when the
  // term ends within the first row).
  int rowsToTermEnd() const { return rowOf(term_last); }
};

// The lease-year rows of a term from its unclamped months and the analysis
// start month.
LeaseYearRows leaseYearRows(MonthIndex unclampedFirst, MonthIndex unclampedLast, MonthIndex startMonth);

// The calendar of one project: its start and how its years are counted.
struct AnalysisCalendar {
  int start_year = 0;  // minus 1900
  int start_month = 1;
  bool fiscal_years = false;

  // From start_year, start_month and fiscal_year_flag (any value but 0
  // counts fiscal years).
  static AnalysisCalendar of(SharedState& state);

  int fiscalOffset() const { return lr::fiscalOffset(fiscal_years, start_month); }
  // The analysis year of month m under this calendar's fiscal offset.
  int yearOfMonth(MonthIndex m) const { return lr::yearOfMonth(m, fiscalOffset()); }
};

}  // namespace lr
