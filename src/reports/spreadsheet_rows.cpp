// Day numbers and tenant fields of the spreadsheet import files.
#include "reports/spreadsheet_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "reports/report_support.h"
#include "shared/text_format.h"

namespace lr::spreadsheet_rows {

namespace {

bool leap(int year) { return ((year % 4) + 4) % 4 == 0; }

// The month must be 1 to 12, as it is used as an index; dayNumber clamps it beforehand.
int monthLength(int year, int month) {
  static constexpr std::array<int, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kLengths[static_cast<std::size_t>(month - 1)];
}

}  // namespace

// For January of year 90: 365 * 90 is 32850, plus 23 leap days from years 0 to 88, plus 1 for the
// first day, gives 32874.
int dayNumber(int year, int month, bool endOfMonth) {
  const int y = std::clamp(year, 0, 9999);
  const int m = std::clamp(month, 1, 12);
  int days = 365 * y + (y + 3) / 4;  // years 0..y-1, those divisible by 4 with 366
  for (int k = 1; k < m; ++k) days += monthLength(y, k);
  return days + (endOfMonth ? monthLength(y, m) : 1);
}

std::string tenantFields(int tenantNumber, const std::string& suite, const std::string& name) {
  return formatTemplate("###", tenantNumber) + ",\"" +
         formatTemplate("\\      \\", report_support::withoutDoubleQuotes(suite)) + "\",\"" +
         report_support::nameField(report_support::withoutDoubleQuotes(name)) + "\"";
}

// With 4 positions the range is -999 to 9999, as the minus sign takes one position. Infinite
// values and NaN become 0 before the clamp, which could not bring a NaN into range.
double heldToField(double value, int positions) {
  const double most = std::pow(10.0, positions) - 1.0;
  const double least = -(std::pow(10.0, positions - 1) - 1.0);
  if (!std::isfinite(value)) return 0.0;
  return std::clamp(value, least, most);
}

}  // namespace lr::spreadsheet_rows
