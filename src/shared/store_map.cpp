/*
 * Turns singles held in the store into typed codes and labels, and packs or unpacks combination
 * references. The three code readers share one whole-number check and give nullopt for anything
 * else, so a caller must test the result before asking for a label.
 */
#include "shared/store_map.h"

#include <cmath>

namespace lr::store_map {

namespace {

// The whole number a stored single holds, when it holds one in [low, high].
std::optional<int> wholeNumberIn(float value, int low, int high) {
  // NaN and infinities are refused first; a fraction such as 2.5 fails the floor comparison.
  if (!std::isfinite(value) || value != std::floor(value)) return std::nullopt;
  // Range is tested before the cast, since converting a float that does not fit an int is
  // undefined.
  if (value < static_cast<float>(low) || value > static_cast<float>(high)) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<NoiInputMethod> noiInputMethodOf(float value) {
  // These bounds must match the enumerators, because the cast below checks nothing.
  const auto number = wholeNumberIn(value, 0, 9);
  if (!number) return std::nullopt;
  return static_cast<NoiInputMethod>(*number);
}

std::string_view noiInputMethodName(NoiInputMethod method) {
  switch (method) {
    case NoiInputMethod::EXPLICIT_GROWTH: return "EXPLICIT_GROWTH";
    case NoiInputMethod::CONSTANT_THEREAFTER: return "CONSTANT_THEREAFTER";
    case NoiInputMethod::ZERO_THEREAFTER: return "ZERO_THEREAFTER";
    case NoiInputMethod::GROWTH_PROFILE: return "GROWTH_PROFILE";
    case NoiInputMethod::RATE_TIMES_AREA: return "RATE_TIMES_AREA";
    case NoiInputMethod::COMBINATION: return "COMBINATION";
    case NoiInputMethod::EXPENSE_PER_AREA: return "EXPENSE_PER_AREA";
    case NoiInputMethod::PERCENT_OF_CASH_FLOW: return "PERCENT_OF_CASH_FLOW";
    case NoiInputMethod::DATED_INPUT: return "DATED_INPUT";
    case NoiInputMethod::CONSTANT_PERCENTAGES: return "CONSTANT_PERCENTAGES";
  }
  return "";
}

std::optional<ExpenseTreatment> expenseTreatmentOf(float value) {
  const auto number = wholeNumberIn(value, -2, 1);
  if (!number) return std::nullopt;
  return static_cast<ExpenseTreatment>(*number);
}

std::string_view expenseTreatmentLabel(ExpenseTreatment treatment) {
  switch (treatment) {
    case ExpenseTreatment::CHARGED_AGAINST_NOI: return "N";
    case ExpenseTreatment::INFORMATIONAL: return "I";
    case ExpenseTreatment::INFORMATIONAL_LAG_1: return "I1";
    case ExpenseTreatment::INFORMATIONAL_LAG_2: return "I2";
  }
  return "";
}

std::optional<CashFlowLineCode> cashFlowLineCodeOf(float value) {
  // Zero is outside the range, so a cleared element yields no line code.
  const auto number = wholeNumberIn(value, 1, kCashFlowLineCount);
  if (!number) return std::nullopt;
  return static_cast<CashFlowLineCode>(*number);
}

std::string_view cashFlowLineLabel(CashFlowLineCode code) {
  switch (code) {
    case CashFlowLineCode::GRI: return "GRI ";
    case CashFlowLineCode::EGI: return "EGI ";
    case CashFlowLineCode::NOI: return "NOI ";
    case CashFlowLineCode::MIN: return "MIN ";
    case CashFlowLineCode::PERR: return "PERR";
    case CashFlowLineCode::REC: return "REC ";
  }
  return "";
}

float packCombination(float percent, int item) {
  // For -12.5 and item 7 this gives 125 tenths, magnitude 125.07 and a result of -125.07.
  const float tenths = std::round(std::fabs(percent) * 10.0f);
  const float magnitude = tenths + static_cast<float>(item) / 100.0f;
  // A percentage that rounds to zero tenths, such as -0.04, loses its sign, so only the item part
  // remains, positive.
  return percent < 0.0f && tenths > 0.0f ? -magnitude : magnitude;
}

CombinationReference unpackCombination(float packed) {
  // Bounding the size first also keeps the later conversion to int within range.
  if (!std::isfinite(packed) || std::fabs(packed) >= 10000.0f) return CombinationReference{0.0f, 0};
  const float magnitude = std::fabs(packed);
  const float whole = std::floor(magnitude);
  const float shifted = packed + 0.001f;
  // The sign matters only from magnitude 1 up; below that the whole part is zero and so is the
  // percentage.
  const float sign = shifted > 0.0f ? 1.0f : (shifted < 0.0f ? -1.0f : 0.0f);
  const float percent = whole * sign / 10.0f + 0.0f;  // never minus zero
  // Adding 0.5 before the floor absorbs single-precision error in the hundredths: 125.07 becomes
  // 12507, less 12500, leaving item 7.
  const float hundredths = std::floor(magnitude * 100.0f + 0.5f) - whole * 100.0f;
  return CombinationReference{percent, static_cast<int>(std::lround(hundredths))};
}

}  // namespace lr::store_map
