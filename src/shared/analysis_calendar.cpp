#include "shared/analysis_calendar.h"

#include <cmath>

namespace lr {

MonthIndex monthIndex(int year, int month, int startYear) { return (year - startYear) * 12 + month; }

int fiscalOffset(bool fiscalYears, int startMonth) { return fiscalYears ? 1 - startMonth : 0; }

int yearOfMonth(MonthIndex m, int fiscalOffset) {
  // The product is formed in single precision, as the factor is chosen for it.
  const float scaled = static_cast<float>(m + fiscalOffset) * kYearOfMonthFactor;
  return static_cast<int>(std::floor(scaled)) + 1;
}

int seriesYearOfMonth(MonthIndex m) { return yearOfMonth(m, 0); }

AnalysisCalendar AnalysisCalendar::of(SharedState& state) {
  return AnalysisCalendar{state.start_year(), state.start_month(), state.fiscal_year_flag() != 0};
}

}  // namespace lr
