// Background series, year.month dates and cell placing shared by the tenant reports.
#include "reports/report_support.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "background/noi_series.h"
#include "shared/text_format.h"

namespace lr::report_support {

// Turns stored values into report figures and text with independent functions that keep no state.
// Input that cannot be used tends to give a neutral result rather than an error: here an unknown
// entry or a non-finite stored value reads as 0, and year 0 is read as year 1.
float seriesValue(const ResidentStore& store, store_map::NoiCategory category, int entry, int year) {
  const std::optional<int> item = store_map::itemOf(category, entry);
  if (!item) return 0.0f;
  const noi_series::YearlySeries series = noi_series::readItemSeries(store, *item);
  const float value = series[static_cast<std::size_t>(std::clamp(year, 1, kAnalysisYearCount) - 1)];
  return std::isfinite(value) ? value : 0.0f;
}

MonthIndex monthOfDateValue(float value, int startYear) {
  if (!std::isfinite(value)) return 0;
  const double v = std::clamp(static_cast<double>(value), -10000.0, 10000.0);
  const double whole = std::floor(v);
  // Adding 0.5 absorbs float error: 85.03 is stored slightly low, its fraction times 100 is about
  // 2.9999, and floor alone would give month 2. With startYear 85, 86.03 gives 12 + 3 = 15.
  return static_cast<MonthIndex>((whole - startYear) * 12 + std::floor((v - whole) * 100 + 0.5));
}

double perSquareFoot(double value, double area) { return area == 0.0 ? 0.0 : value / area; }

std::string twoDigitYear(int year) {
  if (year < 100) return formatTemplate("##", year);
  // The literal 0 fills the tens place for 100 to 109; from 110 on, year - 100 has two digits of
  // its own, so 112 gives 12.
  if (year < 110) return formatTemplate("0#", year - 100);
  return formatTemplate("##", year - 100);
}

std::string monthName(int month) {
  static const std::array<const char*, 12> kNames{"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                  "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  if (month < 1 || month > 12) return {};
  return kNames[static_cast<std::size_t>(month - 1)];
}

void placeCell(std::string& line, const std::string& cell, int endColumn) {
  const int room = endColumn - static_cast<int>(line.size());
  if (room >= static_cast<int>(cell.size())) {
    line += blanks(room - static_cast<int>(cell.size())) + cell;
    return;
  }
  // Only leading blanks are dropped, never digits, so the line may still run over. With room 6,
  // the ten-character cell "    1,234 " loses three blanks and ends one column late.
  std::size_t lead = 0;
  while (lead + 1 < cell.size() && cell[lead] == ' ' && cell[lead + 1] == ' ' &&
         static_cast<int>(cell.size() - lead) > std::max(room, 1)) {
    ++lead;
  }
  line += cell.substr(lead);
}

std::string withoutDoubleQuotes(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

std::string titledPageLine(const std::string& title, int column, const std::string& pageTemplate) {
  std::string text = trimmedRight(title);
  text.resize(static_cast<std::size_t>(std::max(column - 1, static_cast<int>(text.size()) + 1)), ' ');
  // The underscore makes the template formatter take the next character literally; without it a #
  // in a title would be read as a number field.
  std::string escaped;
  for (const char c : text) {
    escaped += '_';
    escaped += c;
  }
  return escaped + pageTemplate;
}

std::string nameField(const std::string& text) { return formatTemplate("\\                \\", text); }

}  // namespace lr::report_support
