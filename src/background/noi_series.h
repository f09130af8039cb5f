#pragma once

#include <array>
#include <optional>
#include <span>

#include "shared/store_map.h"
#include "shared/analysis_calendar.h"
#include "shared/codec.h"
#include "shared/resident_store.h"

// The yearly series of the background items (area measures, growth rate
// profiles, incomes, capital expenditures, expenses, market rates and the
// standard factors), one function per input method. The editor computes an
// item's series with them when it is entered, the conformation brings every
// derived series into line with them, and the computation and the reports
// read the results.
//
// An item's input record A(0..34) holds the method in A(0), the number of
// entered years in A(1), the method's reference in A(2), the entered values
// in A(3)..A(33) (A(2 + y) is year y), the method's further parameters behind
// the last entered year, and the expense treatment in A(34). A series holds
// analysis years 1..31 at positions 0..30.
//
// All arithmetic is single precision. Every value a function returns can be
// written to the store: no NaN, no infinity, nothing beyond the largest
// stored single. A reference that names no entry of its list (a profile,
// market rate, area measure, expense, combined item or cash-flow line that
// does not exist, or a number that is not whole) stands for a zero series.
namespace lr::noi_series {

inline constexpr int kSeriesYears = 31;
inline constexpr int kInputElements = 35;

using ItemInputs = std::array<float, kInputElements>;  // A(0)..A(34)
using YearlySeries = std::array<float, kSeriesYears>;  // position y - 1 is year y
using InputsView = std::span<const float, kInputElements>;
using SeriesView = std::span<const float, kSeriesYears>;

// The range of a stored single lives with the codec.
using codec::kLargestStorableSingle;
using codec::kSmallestStorableSingle;
using codec::storableSingle;

// ------------------------------------------------ reading an input record

// The number of entered years A(1), held to 0..31 (a fraction is dropped).
int enteredYears(InputsView inputs);
// The number of dated pairs A(1), held to 0..12.
int datedPairCount(InputsView inputs);
// The method's first further parameter A(A(1) + 3) (area measure number,
// percentage); 0 when it would lie behind A(33), where the treatment is.
float firstParameter(InputsView inputs);
// The entry a stored reference names: a whole number 1..count; nullopt for
// anything else.
std::optional<int> referencedEntry(float reference, int count);
// Years by which an expense with the stored treatment A(34) lags: 1 for -1,
// 2 for -2, 0 for every other value.
int lagOfTreatment(float treatment);
// The lag of an item: its treatment's lag for an expense (items 26..75),
// 0 for every other item.
int lagOfItem(int item, InputsView inputs);

// ------------------------------------------------------- the methods

// EXPLICIT_GROWTH: the entered years, then compound growth at A(2) percent a
// year; with no entered year the series is zero.
YearlySeries explicitGrowthSeries(InputsView inputs);
// CONSTANT_THEREAFTER: the entered years, then the last entered value.
YearlySeries constantThereafterSeries(InputsView inputs);
// ZERO_THEREAFTER: the entered years, then zero.
YearlySeries zeroThereafterSeries(InputsView inputs);

// GROWTH_PROFILE: the entered years, then year y grows by the profile's rate
// of year y - 1 - lag (at least year 1), in percent; with no entered year
// the series is zero.
YearlySeries growthProfileSeries(InputsView inputs, SeriesView profile, int lag);

// RATE_TIMES_AREA: the entered years, then market rate times area measure of
// year y - lag, and zero while y - lag is before year 1.
YearlySeries rateTimesAreaSeries(InputsView inputs, SeriesView marketRate, SeriesView area, int lag);

// COMBINATION: the entered years, then for each packed reference (A(2) of
// them behind the entered years) the signed percentage of item r of the
// category, year y taking the item's year y - ownLag + lag(r) when that lies
// in 1..31. categorySeries[r - 1] is item r of the category and
// categoryLags[r - 1] its lag (an empty span: no lags); a reference to an
// item outside the spans adds nothing, and references are read up to A(33).
YearlySeries combinationSeries(InputsView inputs, std::span<const YearlySeries> categorySeries,
                               std::span<const int> categoryLags, int ownLag);

// EXPENSE_PER_AREA: the entered years, then the expense of year y + lag
// divided by the area of year y (the lag lowered as far as needed to stay
// within year 31); a year whose area is zero is zero.
YearlySeries expensePerAreaSeries(InputsView inputs, SeriesView expense, SeriesView area, int expenseLag);

// PERCENT_OF_CASH_FLOW: the entered years, then the percentage A(A(1) + 3)
// of the line's year y - lag, or of its year 1 while y - lag is before it.
YearlySeries percentOfCashFlowSeries(InputsView inputs, SeriesView line, int lag);

// DATED_INPUT: the amounts of the pairs (amount A(2k), date A(2k + 1) as
// year.month) summed into the analysis years of their months; a pair dated
// before the start month of the start year or after month 372 adds nothing.
YearlySeries datedInputSeries(InputsView inputs, const AnalysisCalendar& calendar);

// --------------------------------------------------------- the store

// Item 1..145's input record and series; zero for any other number.
ItemInputs readItemInputs(const ResidentStore& store, int item);
YearlySeries readItemSeries(const ResidentStore& store, int item);
// Writes item 1..145's input record and series (held to storable values);
// other numbers are ignored.
void writeItemInputs(ResidentStore& store, int item, const ItemInputs& inputs);
void writeItemSeries(ResidentStore& store, int item, const YearlySeries& series);

// The series of item `item` for the input record `inputs` (the stored one,
// or the one being entered), by its method, with the referenced series taken
// from the store. nullopt when the method has no series
// (CONSTANT_PERCENTAGES) or A(0) names no method.
std::optional<YearlySeries> computeItemSeries(const ResidentStore& store, const AnalysisCalendar& calendar, int item,
                                              InputsView inputs);
// The same for the item's stored input record.
std::optional<YearlySeries> computeItemSeries(const ResidentStore& store, const AnalysisCalendar& calendar, int item);

}  // namespace lr::noi_series
