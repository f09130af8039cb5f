#pragma once

#include <optional>
#include <span>
#include <vector>

#include "shared/session.h"

// The two calculators of the configuration program: the fiscal to calendar
// conversion and the CPI base value generator. They show values for the user
// to type into project screens and store nothing.
namespace lr {

// The calendar-year inputs C(1..n+1) that give the desired fiscal-year
// amounts F(1..n), growing by growthPercent after the last one, for a fiscal
// year that starts in startMonth (1..12). In single precision:
//   a = 13 - startMonth, b = startMonth - 1, G = 1 + growthPercent / 100,
//   C(n+1) = 12 F(n) G / (a + b G),  C(i) = (12 F(i) - b C(i+1)) / a.
// Empty when a + b G is 0: no calendar input then gives the fiscal amounts.
std::optional<std::vector<float>> calendarInputs(int startMonth, std::span<const float> fiscalAmounts,
                                                 float growthPercent);

// False for a calendar input too extreme to be typed into an expense
// (above 999,000,000 or below -99,000,000).
bool calendarInputFits(float value);

// The CPI index value of month 1..12 of the year before the analysis:
// initialIndex / (1 + growthPercent / 100) ^ ((13 - month) / 12).
float cpiBaseValue(float initialIndex, float growthPercent, int month);

// The utilities menu: runs the calculators until "Return to Menu" is chosen.
void runComputationalUtilities(Session& session);

}  // namespace lr
