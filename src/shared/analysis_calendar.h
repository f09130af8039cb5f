#pragma once

#include "shared/shared_state.h"

// The months and years of an analysis. Months are numbered from 1 = January
// of the start year (a MonthIndex); the analysis begins at its start month
// and runs for at most 372 months, grouped into at most 31 analysis years,
// either calendar years or fiscal years that begin in the start month.
namespace lr {

// A month of the analysis counted from 1 = January of the start year.
using MonthIndex = int;

inline constexpr int kAnalysisYearCount = 31;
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

// The analysis year of month m: INT((m + k) x 0.0832639) + 1, computed in
// single precision. Months before the start month of a fiscal analysis give
// year 0 or less.
int yearOfMonth(MonthIndex m, int fiscalOffset);

// The series year of month m, under which the 31-year background series
// (market rates, growth rates, vacancy and management fee percentages) are
// looked up: always the calendar form, INT(m x 0.0832639) + 1.
int seriesYearOfMonth(MonthIndex m);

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
