// The codes, line formats and window of the monthly revenue and market-rent files.
#include "compute/monthly_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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


namespace {

// The most characters one entry takes: the comma, the sign position and the
// 19 digits of the largest whole amount.
constexpr std::size_t kMostEntryChars = 22;
// The most characters the fields before the amounts of a line take.
constexpr std::size_t kMostHeadChars = 6 * (3 + kMostWholeFieldChars + 1);

char* writeAmount(char* at, double amount) {
  const long long whole = wholeAmount(amount);
  *at++ = ',';
  if (whole >= 0) *at++ = ' ';
  return std::to_chars(at, at + kMostEntryChars - 2, whole).ptr;
}

// A line of `count` amounts, amountAt(i) the i-th, between its head and its
// tail, appended to `line` through a buffer. An amount equal to the one
// before (rents stay the same for months) repeats that one's entry. Each
// entry is written where room for the longest is left, so that the entries
// are copied whole without counting their characters.
template <typename AmountAt>
void appendAmounts(std::string& line, std::string_view head, std::size_t count, AmountAt amountAt,
                   std::string_view tail) {
  char buffer[4096];
  static_assert(kMostHeadChars + 2 * kMostEntryChars <= sizeof buffer);
  if (head.size() > kMostHeadChars) {
    line += head;
    head = {};
  }
  char* at = std::copy(head.begin(), head.end(), buffer);
  // The last position an entry may begin at.
  char* const limit = buffer + sizeof buffer - kMostEntryChars;
  char previous[kMostEntryChars];
  std::size_t previousLength = 0;
  double previousAmount = std::nan("");
  std::size_t i = 0;
  while (i < count) {
    if (at > limit) {
      line.append(buffer, at);
      at = buffer;
    }
    const std::size_t stop = std::min(count, i + static_cast<std::size_t>(limit - at) / kMostEntryChars + 1);
    for (; i < stop; ++i) {
      const double amount = amountAt(i);
      if (amount == previousAmount) {
        std::memcpy(at, previous, kMostEntryChars);
        at += previousLength;
        continue;
      }
      char* const entry = at;
      at = writeAmount(at, amount);
      previousLength = static_cast<std::size_t>(at - entry);
      std::memcpy(previous, entry, kMostEntryChars);
      previousAmount = amount;
    }
  }
  line.append(buffer, at);
  line += tail;
}

}  // namespace

void appendAmount(std::string& line, double amount) {
  appendAmounts(line, {}, 1, [amount](std::size_t) { return amount; }, {});
}

std::string amountList(std::span<const float> amounts) {
  std::string text;
  appendAmounts(text, {}, amounts.size(), [amounts](std::size_t i) { return static_cast<double>(amounts[i]); }, {});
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
// as the templates "###_,##_,..." of the lines write them, at `at` (room for
// kMostHeadChars); returns the end of what was written.
char* writeFields(char* at, std::initializer_list<std::pair<long long, int>> fields) {
  bool first = true;
  for (const auto& [value, width] : fields) {
    if (!first) *at++ = ',';
    first = false;
    at = writeWholeField(at, value, width);
  }
  return at;
}

}  // namespace

bool appendLongLine(std::string& lines, int tenantNumber, RevenueCode code, int field3, int field4, MonthIndex first,
                    MonthIndex last, std::span<const float> amounts, MonthIndex windowEnd) {
  if (first > last || first > windowEnd) return false;
  const MonthIndex cutLast = last < windowEnd ? last : windowEnd;
  char head[kMostHeadChars];
  const char* const headEnd = writeFields(
      head, {{tenantNumber, 3}, {codeNumber(code), 2}, {field3, 2}, {field4, 3}, {first, 3}, {cutLast, 3}});
  const bool reversed = code == RevenueCode::FREE_RECOVERIES || code == RevenueCode::FREE_RENT;
  const auto count = static_cast<std::size_t>(cutLast - first + 1);
  appendAmounts(
      lines, std::string_view(head, headEnd), count,
      [&](std::size_t i) {
        const double amount = i < amounts.size() ? static_cast<double>(amounts[i]) : 0.0;
        return reversed ? -amount : amount;
      },
      "\r\n");
  return true;
}

std::optional<std::string> longLine(int tenantNumber, RevenueCode code, int field3, int field4, MonthIndex first,
                                    MonthIndex last, std::span<const float> amounts, MonthIndex windowEnd) {
  std::string line;
  if (!appendLongLine(line, tenantNumber, code, field3, field4, first, last, amounts, windowEnd)) return std::nullopt;
  return line;
}

std::optional<std::string> shortLine(int tenantNumber, RevenueCode code, LeaseTermId term, MonthIndex first,
                                     MonthIndex last, double amount, MonthIndex windowEnd,
                                     bool generateTransferFiles) {
  if (!generateTransferFiles || first > windowEnd) return std::nullopt;
  char head[kMostHeadChars];
  const char* const headEnd =
      writeFields(head, {{tenantNumber, 3}, {codeNumber(code), 2}, {term.value, 2}, {first, 3}, {last, 3}});
  std::string line;
  appendAmounts(line, std::string_view(head, headEnd), 1, [amount](std::size_t) { return amount; }, "\r\n");
  return line;
}

std::string marketRentLine(int tenantNumber, std::span<const float> marketRent, int startMonth, int analysisYears) {
  const MonthIndex last = 12 * analysisYears;
  char head[kMostHeadChars];
  const char* const headEnd = writeWholeField(head, tenantNumber, 3);
  std::string line;
  appendAmounts(
      line, std::string_view(head, headEnd), static_cast<std::size_t>(std::max(0, last - startMonth + 1)),
      [&](std::size_t k) {
        const MonthIndex m = startMonth + static_cast<int>(k);
        const auto i = static_cast<std::size_t>(m - 1);
        return m >= 1 && i < marketRent.size() ? static_cast<double>(marketRent[i]) : 0.0;
      },
      "\r\n");
  return line;
}

}  // namespace lr
