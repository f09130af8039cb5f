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
  std::optional<std::vector<double>> list = readNumberList(line);
  if (!list) return std::nullopt;
  std::vector<double>& values = *list;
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
    values.erase(values.begin(), values.begin() + 5);
    parsed.amounts = std::move(values);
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
  values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(kFields));
  parsed.amounts = std::move(values);
  return parsed;
}

MonthlyRevenueReader::MonthlyRevenueReader(std::string content) : content_(std::move(content)) {}

std::optional<MonthlyRevenueLine> MonthlyRevenueReader::next() { return read(std::nullopt); }

std::optional<MonthlyRevenueLine> MonthlyRevenueReader::next(int wantedCode) { return read(wantedCode); }

namespace {

// The tenant and code of a line from its first two fields; nullopt when they
// are not whole numbers in range.
std::optional<MonthlyRevenueLine> lineHead(std::string_view line) {
  MonthlyRevenueLine head;
  int* fields[] = {&head.tenant, &head.code};
  std::size_t i = 0;
  for (int* field : fields) {
    while (i < line.size() && line[i] == ' ') ++i;
    int value = 0;
    const std::size_t first = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - first < 4) value = value * 10 + (line[i++] - '0');
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == first || i >= line.size() || line[i] != ',') return std::nullopt;
    ++i;
    *field = value;
  }
  if (head.tenant < 1 || head.tenant > SharedState::kMaxTenants || head.code < 1 || head.code > 21) return std::nullopt;
  return head;
}

}  // namespace

std::optional<MonthlyRevenueLine> MonthlyRevenueReader::read(std::optional<int> wantedCode) {
  while (position_ < content_.size()) {
    const std::size_t end = content_.find('\n', position_);
    const std::size_t stop = end == std::string::npos ? content_.size() : end;
    const std::string_view line = trimmedField(std::string_view(content_).substr(position_, stop - position_));
    position_ = end == std::string::npos ? content_.size() : end + 1;
    ++lineNumber_;
    if (line.empty() || line == "\x1a") continue;
    if (wantedCode) {
      std::optional<MonthlyRevenueLine> head = lineHead(line);
      if (head && head->code != *wantedCode) return head;
    }
    std::optional<MonthlyRevenueLine> parsed = parseMonthlyRevenueLine(line);
    if (!parsed) throw DosError(dos::kInputPastEnd, "line " + std::to_string(lineNumber_) + " of the monthly revenue file");
    return parsed;
  }
  return std::nullopt;
}

}  // namespace lr
