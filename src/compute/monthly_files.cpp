// The codes, line formats and window of the monthly revenue and market-rent files.
#include "compute/monthly_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "shared/text_format.h"

namespace lr {

int standardField4(RevenueCode code) {
  switch (code) {
    case RevenueCode::MINIMUM_RENT:
    case RevenueCode::PERCENTAGE_RENT:
      return 1;
    case RevenueCode::SALES_VOLUME:
      return 2;
    default:
      return codeNumber(code);
  }
}

long long wholeAmount(double amount) {
  if (!std::isfinite(amount)) return 0;
  return roundHalfAway(amount);
}

void appendAmount(std::string& line, double amount) {
  const long long whole = wholeAmount(amount);
  char entry[24] = {','};
  char* end = entry + 1;
  if (whole >= 0) *end++ = ' ';
  end = std::to_chars(end, std::end(entry), whole).ptr;
  line.append(entry, end);
}

std::string amountList(std::span<const float> amounts) {
  std::string text;
  text.reserve(amounts.size() * 6);
  for (float amount : amounts) appendAmount(text, amount);
  return text;
}

MonthIndex monthlyRevenueWindowEnd(int monthlyRevenueLastYear, int startYear) {
  return (monthlyRevenueLastYear - startYear + 1) * 12;
}

MonthIndex cashFlowWindowEnd(int termMonths, int windowStartYear, int windowStartMonth, int startYear) {
  const MonthIndex first = (windowStartYear - startYear) * 12 + windowStartMonth;
  return first + termMonths - 1;
}

std::string monthlyRevenueFileName(const SharedState& state) { return state.projectFile("FLX.INP"); }

std::string marketRentFileName(const SharedState& state) { return state.projectFile("FLX.MKT"); }

namespace {

// Whole numbers in plain fields of the given widths, separated by commas,
// as the templates "###_,##_,..." of the lines write them.
void appendFields(std::string& line, std::initializer_list<std::pair<long long, int>> fields) {
  bool first = true;
  for (const auto& [value, width] : fields) {
    if (!first) line += ',';
    first = false;
    appendWholeField(line, value, width);
  }
}

}  // namespace

std::optional<std::string> longLine(int tenantNumber, RevenueCode code, int field3, int field4, MonthIndex first,
                                    MonthIndex last, std::span<const float> amounts, MonthIndex windowEnd) {
  if (first > last || first > windowEnd) return std::nullopt;
  const MonthIndex cutLast = last < windowEnd ? last : windowEnd;
  std::string line;
  const auto count = static_cast<std::size_t>(cutLast - first + 1);
  line.reserve(24 + count * 8 + 2);
  appendFields(line, {{tenantNumber, 3}, {codeNumber(code), 2}, {field3, 2}, {field4, 3}, {first, 3}, {cutLast, 3}});
  const bool reversed = code == RevenueCode::FREE_RECOVERIES || code == RevenueCode::FREE_RENT;
  for (std::size_t i = 0; i < count; ++i) {
    const double amount = i < amounts.size() ? static_cast<double>(amounts[i]) : 0.0;
    appendAmount(line, reversed ? -amount : amount);
  }
  line += "\r\n";
  return line;
}

std::optional<std::string> shortLine(int tenantNumber, RevenueCode code, LeaseTermId term, MonthIndex first,
                                     MonthIndex last, double amount, MonthIndex windowEnd,
                                     bool generateTransferFiles) {
  if (!generateTransferFiles || first > windowEnd) return std::nullopt;
  std::string line;
  appendFields(line, {{tenantNumber, 3}, {codeNumber(code), 2}, {term.value, 2}, {first, 3}, {last, 3}});
  appendAmount(line, amount);
  line += "\r\n";
  return line;
}

std::string marketRentLine(int tenantNumber, std::span<const float> marketRent, int startMonth, int analysisYears) {
  const MonthIndex last = 12 * analysisYears;
  std::string line;
  line.reserve(8 + static_cast<std::size_t>(std::max(0, last - startMonth + 1)) * 8);
  appendWholeField(line, tenantNumber, 3);
  for (MonthIndex m = startMonth; m <= last; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    appendAmount(line, m >= 1 && i < marketRent.size() ? static_cast<double>(marketRent[i]) : 0.0);
  }
  line += "\r\n";
  return line;
}

}  // namespace lr
