#pragma once

#include <string>
#include <string_view>

// The amount columns of the cash-flow reports. An amount is written in the
// first of its templates that holds it (a negative one by its absolute
// value in the negative templates); an amount that none of them holds shows
// the column's overflow marker for its sign, so that a column never widens.
namespace lr {

struct AmountTemplates {
  std::string_view amount;             // 0 and above
  std::string_view amount_wide;        // where `amount` cannot hold it; empty: none
  std::string_view negative;           // the absolute value of a negative amount
  std::string_view negative_wide;      // where `negative` cannot hold it; empty: none
  std::string_view overflow;           // an amount of 0 or more that no template holds
  std::string_view negative_overflow;  // a negative amount that no template holds
};

// True when the template writes the value within its own positions.
bool templateHolds(std::string_view tmpl, double value);

std::string amountField(double value, const AmountTemplates& templates);

}  // namespace lr
