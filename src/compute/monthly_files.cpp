// The codes, line formats and window of the monthly revenue and market-rent files.
#include "compute/monthly_files.h"

#include <cmath>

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
  line += ',';
  if (whole >= 0) line += ' ';
  line += std::to_string(whole);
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

std::optional<std::string> longLine(int tenantNumber, RevenueCode code, int field3, int field4, MonthIndex first,
                                    MonthIndex last, std::span<const float> amounts, MonthIndex windowEnd) {
  if (first > last || first > windowEnd) return std::nullopt;
  const MonthIndex cutLast = last < windowEnd ? last : windowEnd;
  std::string line = formatTemplate("###_,##_,##_,###_,###_,###", tenantNumber, codeNumber(code), field3, field4,
                                    first, cutLast);
  const bool reversed = code == RevenueCode::FREE_RECOVERIES || code == RevenueCode::FREE_RENT;
  const auto count = static_cast<std::size_t>(cutLast - first + 1);
  line.reserve(line.size() + count * 7 + 2);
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
  std::string line =
      formatTemplate("###_,##_,##_,###_,###", tenantNumber, codeNumber(code), term.value, first, last);
  appendAmount(line, amount);
  line += "\r\n";
  return line;
}

std::string marketRentLine(int tenantNumber, std::span<const float> marketRent, int startMonth, int analysisYears) {
  std::string line = formatTemplate("###", tenantNumber);
  const MonthIndex last = 12 * analysisYears;
  for (MonthIndex m = startMonth; m <= last; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    appendAmount(line, m >= 1 && i < marketRent.size() ? static_cast<double>(marketRent[i]) : 0.0);
  }
  line += "\r\n";
  return line;
}

}  // namespace lr
