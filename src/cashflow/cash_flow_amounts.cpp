#include "cashflow/cash_flow_amounts.h"

#include <cmath>
#include <optional>

#include "shared/text_format.h"

namespace lr {

namespace {

// The template's text for the value, or nothing when the value does not fit
// (the number is then written after a "%").
std::optional<std::string> heldText(std::string_view tmpl, double value) {
  if (tmpl.empty()) return std::nullopt;
  std::string text = formatTemplate(tmpl, value);
  if (text.find('%') != std::string::npos && tmpl.find('%') == std::string_view::npos) return std::nullopt;
  return text;
}

}  // namespace

bool templateHolds(std::string_view tmpl, double value) { return heldText(tmpl, value).has_value(); }

std::string amountField(double value, const AmountTemplates& templates) {
  if (!std::isfinite(value)) value = 0.0;
  const bool negative = value < 0.0;
  const double shown = std::fabs(value);
  const std::string_view first = negative ? templates.negative : templates.amount;
  const std::string_view wide = negative ? templates.negative_wide : templates.amount_wide;
  if (std::optional<std::string> text = heldText(first, shown)) return *text;
  if (std::optional<std::string> text = heldText(wide, shown)) return *text;
  return std::string(negative ? templates.negative_overflow : templates.overflow);
}

}  // namespace lr
