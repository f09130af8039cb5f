/*
 * Does the month arithmetic behind the analysis calendar and the lease-year rows, where
 * leaseYearRows fixes the end of row 1 and the row lookups count in twelves from it.
 */
#include "shared/analysis_calendar.h"

#include <cmath>

namespace lr {

MonthIndex monthIndex(int year, int month, int startYear) { return (year - startYear) * 12 + month; }

int fiscalOffset(bool fiscalYears, int startMonth) { return fiscalYears ? 1 - startMonth : 0; }


AnalysisCalendar AnalysisCalendar::of(SharedState& state) {
  return AnalysisCalendar{state.start_year(), state.start_month(), state.fiscal_year_flag() != 0};
}


std::string_view monthAbbreviation(int month) {
  static constexpr std::string_view kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (month < 1 || month > 12) return "   ";
  return kNames[month - 1];
}

LeaseYearRows leaseYearRows(MonthIndex unclampedFirst, MonthIndex unclampedLast, MonthIndex startMonth) {
  LeaseYearRows rows;
  rows.term_first = unclampedFirst;
  rows.term_last = unclampedLast;
  const MonthIndex from = std::max(unclampedFirst, startMonth);
  // Moves forward 0 to 11 months to the term's ending month of the year: from 3 (March) with a
  // term ending in 30 (June) gives 3 + 3 = 6.
  rows.first_row_end = from + (monthOfYear(unclampedLast) - monthOfYear(from) + 12) % 12;
  return rows;
}

int LeaseYearRows::rowOf(MonthIndex m) const {
  // Adding 11 rounds up: 1 to 12 months past the first end give row 2, 13 gives row 3.
  return m <= first_row_end ? 1 : 1 + (m - first_row_end + 11) / 12;
}

MonthIndex LeaseYearRows::rowStart(int row) const {
  return row <= 1 ? std::max(term_first, first_row_end - 11) : rowEnd(row - 1) + 1;
}

}  // namespace lr
