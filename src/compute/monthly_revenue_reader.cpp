#include "compute/monthly_revenue_reader.h"

#include <cmath>

#include "platform/dos_error.h"
#include "shared/shared_state.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Short lines carry the term's months, which may reach beyond the arrays.
constexpr int kMostTermMonth = 9999;

std::optional<int> wholeField(double value, int lowest, int highest) {
  if (value != std::floor(value) || value < lowest || value > highest) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

double MonthlyRevenueLine::amountIn(MonthIndex m) const {
  if (isShort() || m < first || m > last) return 0.0;
  const auto i = static_cast<std::size_t>(m - first);
  return i < amounts.size() ? amounts[i] : 0.0;
}

std::optional<MonthlyRevenueLine> parseMonthlyRevenueLine(std::string_view line) {
  const std::optional<std::vector<double>> list = readNumberList(line);
  if (!list) return std::nullopt;
  const std::vector<double>& values = *list;
  constexpr std::size_t kFields = 6;
  if (values.size() < kFields) return std::nullopt;
  MonthlyRevenueLine parsed;
  const auto tenant = wholeField(values[0], 1, SharedState::kMaxTenants);
  const auto code = wholeField(values[1], 1, 21);
  const auto field3 = wholeField(values[2], -99, 99);
  if (!tenant || !code || !field3) return std::nullopt;
  parsed.tenant = *tenant;
  parsed.code = *code;
  parsed.field3 = *field3;
  if (parsed.isShort()) {
    // tenant, code, term, first, last, amount
    const auto first = wholeField(values[3], -kMostTermMonth, kMostTermMonth);
    const auto last = wholeField(values[4], -kMostTermMonth, kMostTermMonth);
    if (!first || !last || values.size() != kFields) return std::nullopt;
    parsed.first = *first;
    parsed.last = *last;
    parsed.amounts.assign(values.begin() + 5, values.end());
    return parsed;
  }
  const auto field4 = wholeField(values[3], -999, 999);
  const auto first = wholeField(values[4], 1, kLastAnalysisMonth);
  const auto last = wholeField(values[5], 1, kLastAnalysisMonth);
  if (!field4 || !first || !last || *last < *first) return std::nullopt;
  if (values.size() - kFields != static_cast<std::size_t>(*last - *first + 1)) return std::nullopt;
  parsed.field4 = *field4;
  parsed.first = *first;
  parsed.last = *last;
  parsed.amounts.assign(values.begin() + static_cast<std::ptrdiff_t>(kFields), values.end());
  return parsed;
}

MonthlyRevenueReader::MonthlyRevenueReader(std::string content) : content_(std::move(content)) {}

std::optional<MonthlyRevenueLine> MonthlyRevenueReader::next() {
  while (position_ < content_.size()) {
    const std::size_t end = content_.find('\n', position_);
    const std::size_t stop = end == std::string::npos ? content_.size() : end;
    const std::string_view line = trimmedField(std::string_view(content_).substr(position_, stop - position_));
    position_ = end == std::string::npos ? content_.size() : end + 1;
    ++lineNumber_;
    if (line.empty() || line == "\x1a") continue;
    std::optional<MonthlyRevenueLine> parsed = parseMonthlyRevenueLine(line);
    if (!parsed) throw DosError(dos::kInputPastEnd, "line " + std::to_string(lineNumber_) + " of the monthly revenue file");
    return parsed;
  }
  return std::nullopt;
}

}  // namespace lr
