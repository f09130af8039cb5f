#include "compute/market_rent_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shared/shared_state.h"
#include "shared/text_format.h"

namespace lr {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A decimal number as the files write it: an optional sign, digits, and an
// optional point with digits.
std::optional<double> numberField(std::string_view text) {
  text = trimmed(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != text.size()) return std::nullopt;
  return readNumber(text);
}

}  // namespace

const std::vector<double>* MarketRentLines::find(int tenantNumber) const {
  const auto it = by_tenant.find(tenantNumber);
  return it == by_tenant.end() ? nullptr : &it->second;
}

MarketRentLines readMarketRentLines(std::string_view content, int startMonth, int analysisYears) {
  MarketRentLines lines;
  const int first = std::clamp(startMonth, 1, 12);
  const int months = 12 * std::clamp(analysisYears, 1, 31) - first + 1;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = trimmed(content.substr(0, end));
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    if (line.empty() || line == "\x1a") continue;

    std::vector<double> values;
    bool damaged = false;
    std::string_view rest = line;
    for (;;) {
      const std::size_t comma = rest.find(',');
      const std::optional<double> value = numberField(rest.substr(0, comma));
      if (!value) {
        damaged = true;
        break;
      }
      values.push_back(*value);
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    const double tenant = values.empty() ? 0.0 : values.front();
    if (damaged || static_cast<int>(values.size()) != months + 1 || tenant != static_cast<int>(tenant) || tenant < 1 ||
        tenant > SharedState::kMaxTenants) {
      lines.complete = false;
      break;
    }
    lines.by_tenant.try_emplace(static_cast<int>(tenant), values.begin() + 1, values.end());
  }
  return lines;
}

}  // namespace lr
