/*
 * Parses the text of a market-rent file into amounts keyed by tenant number, one line at a time,
 * and looks a tenant up in the result. Each line must hold exactly one number more than the
 * analysis has months; the first that fails stops the reading but keeps the tenants already read.
 */
#include "compute/market_rent_file.h"

#include <algorithm>
#include <optional>

#include "shared/shared_state.h"
#include "shared/text_format.h"

namespace lr {

const std::vector<double>* MarketRentLines::find(int tenantNumber) const {
  const auto it = by_tenant.find(tenantNumber);
  return it == by_tenant.end() ? nullptr : &it->second;
}

MarketRentLines readMarketRentLines(std::string_view content, int startMonth, int analysisYears) {
  MarketRentLines lines;
  const int first = std::clamp(startMonth, 1, 12);
  // A start in month 4 with 2 years gives 24 - 4 + 1 = 21 months, so a line needs 22 numbers.
  const int months = 12 * std::clamp(analysisYears, 1, 31) - first + 1;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = trimmedField(content.substr(0, end));
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    if (line.empty() || line == "\x1a") continue;

    const std::optional<std::vector<double>> list = readNumberList(line);
    const std::vector<double> values = list.value_or(std::vector<double>{});
    const double tenant = values.empty() ? 0.0 : values.front();
    // The range first: a number far outside it has no int to compare with.
    if (!list || static_cast<int>(values.size()) != months + 1 || !(tenant >= 1 && tenant <= SharedState::kMaxTenants) ||
        tenant != static_cast<int>(tenant)) {
      lines.complete = false;
      break;
    }
    lines.by_tenant.try_emplace(static_cast<int>(tenant), values.begin() + 1, values.end());
  }
  return lines;
}

}  // namespace lr
