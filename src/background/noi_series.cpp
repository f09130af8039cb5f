/*
 * Turns an item's input record into its 31 yearly values by the method the record names, and moves
 * records and series between arrays and the store. Apart from the dated amounts, the series
 * functions copy the entered years first and derive only the years behind them, so no rate or
 * reference alters an entered value. They see no store: computeItemSeries picks one, fetches the
 * referenced series and lags and passes them in. It returns the result without storing it.
 * References are read as the store holds them at that moment, so an item that builds on others
 * must be computed after them.
 */
#include "background/noi_series.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/value_codes.h"

namespace lr::noi_series {

namespace {

using store_map::NoiCategory;

// The entered years and the parameters behind them lie in A(3)..A(33); A(34)
// holds the treatment.
constexpr int kLastParameterElement = store_map::kTreatmentElement - 1;

// A count read from a record: its whole part, held to 0..most.
int heldCount(float value, int most) {
  if (!(value > 0.0f)) return 0;  // also NaN
  // The bound is tested before the cast because converting a float beyond the range of int is
  // undefined. With most = 31, 40 and infinity give 31, and 7.9 gives 7.
  if (value >= static_cast<float>(most)) return most;
  return static_cast<int>(value);
}

// Year t of a series; zero for a year outside 1..31.
float yearOf(SeriesView series, int t) {
  // A year shifted by a lag may fall outside the series; this test keeps it from becoming an index
  // outside the array.
  if (t < 1 || t > kSeriesYears) return 0.0f;
  return series[static_cast<std::size_t>(t - 1)];
}

// Unlike yearOf this checks nothing: y must be 1..31. The loops over years keep to that, and
// datedInputSeries tests its year first.
float& yearIn(YearlySeries& series, int y) { return series[static_cast<std::size_t>(y - 1)]; }

// The entered years A(3)..A(A(1) + 2) as years 1..A(1); the later years zero.
YearlySeries enteredPart(InputsView inputs, int entered) {
  YearlySeries c{};
  // At most 31 years are entered, so the last element read is A(33) and the treatment in A(34) is
  // never taken for a year.
  for (int y = 1; y <= entered; ++y) yearIn(c, y) = storableSingle(inputs[static_cast<std::size_t>(y + 2)]);
  return c;
}

// The year before y of a series being built: C(0) is 0.
float priorYear(const YearlySeries& c, int y) { return y > 1 ? c[static_cast<std::size_t>(y - 2)] : 0.0f; }

// Compound growth of every year after the entered ones by a yearly factor.
YearlySeries grownSeries(InputsView inputs, float yearlyFactor) {
  const int entered = enteredYears(inputs);
  YearlySeries c = enteredPart(inputs, entered);
  // Each year builds on the one just written: 100 at a factor of 1.03 gives 103, then 106.09.
  // Holding every step to a storable value keeps an overflow from being carried on as infinity.
  for (int y = entered + 1; y <= kSeriesYears; ++y) yearIn(c, y) = storableSingle(priorYear(c, y) * yearlyFactor);
  return c;
}

YearlySeries readSeries(const ResidentStore& store, StoreArray<float> slot) {
  YearlySeries series{};
  for (int i = 0; i < kSeriesYears; ++i) series[static_cast<std::size_t>(i)] = storableSingle(store.get(slot[i]));
  return series;
}

// The series of entry `reference` of a category; a zero series when the
// reference names no entry of it.
YearlySeries seriesOfEntry(const ResidentStore& store, NoiCategory category, float reference) {
  // The bound is the category's maximum, not the number of entries in use, so an entry beyond that
  // number is read as the store holds it.
  const auto entry = referencedEntry(reference, store_map::categoryInfo(category).max);
  if (!entry) return YearlySeries{};
  const auto slot = store_map::noiSeriesSlot(category, *entry);
  return slot ? readSeries(store, *slot) : YearlySeries{};
}

// The lag of expense n as its stored treatment says.
int lagOfExpense(const ResidentStore& store, int n) {
  // The treatment comes from the store and not from an input record at hand, because expense n
  // need not be the item being computed.
  const auto slot = store_map::noiInputSlot(NoiCategory::EXPENSES, n);
  if (!slot) return 0;
  return lagOfTreatment(store.get((*slot)[store_map::kTreatmentElement]));
}

YearlySeries combinationFromStore(const ResidentStore& store, int item, InputsView inputs) {
  const auto category = store_map::categoryOfItem(item);
  // An item number outside the categories has nothing to refer to; with empty spans each reference
  // is skipped and just the entered years remain.
  if (!category) return combinationSeries(inputs, {}, {}, 0);
  const int count = store_map::categoryInfo(*category).max;
  // The whole category is loaded, not just the referenced entries, so that position n - 1 is entry
  // n. An entry without a slot keeps its zero series.
  std::vector<YearlySeries> series(static_cast<std::size_t>(count));
  std::vector<int> lags(static_cast<std::size_t>(count), 0);
  for (int n = 1; n <= count; ++n) {
    if (const auto slot = store_map::noiSeriesSlot(*category, n)) {
      series[static_cast<std::size_t>(n - 1)] = readSeries(store, *slot);
    }
    if (*category == NoiCategory::EXPENSES) lags[static_cast<std::size_t>(n - 1)] = lagOfExpense(store, n);
  }
  // The item's own lag is taken from the record passed in, which may not be stored yet; the lags
  // of the referenced items come from the store.
  return combinationSeries(inputs, series, lags, lagOfItem(item, inputs));
}

}  // namespace

int enteredYears(InputsView inputs) {
  return heldCount(inputs[store_map::kEnteredCountElement], store_map::kMaxEnteredYears);
}

int datedPairCount(InputsView inputs) {
  // The element that counts years for other methods counts pairs here. A pair takes two elements,
  // so 12 pairs end at A(25).
  return heldCount(inputs[store_map::kEnteredCountElement], store_map::kMaxDatedPairs);
}

float firstParameter(InputsView inputs) {
  // With 3 entered years in A(3)..A(5) the parameter is A(6). With 31 the element would be 34, the
  // treatment, which the next test keeps out.
  const int element = enteredYears(inputs) + 3;
  if (element > kLastParameterElement) return 0.0f;
  return inputs[static_cast<std::size_t>(element)];
}

std::optional<int> referencedEntry(float reference, int count) {
  if (!(reference >= 1.0f) || reference > static_cast<float>(count)) return std::nullopt;  // also NaN
  // A fraction is refused, not rounded: 2.5 names neither entry 2 nor entry 3.
  if (std::floor(reference) != reference) return std::nullopt;
  return static_cast<int>(reference);
}

int lagOfTreatment(float treatment) {
  const auto known = store_map::expenseTreatmentOf(treatment);
  return known ? store_map::expenseLag(*known) : 0;
}

int lagOfItem(int item, InputsView inputs) {
  // An item number without a category gives an empty optional, which is unequal to EXPENSES and so
  // also ends here with 0.
  if (store_map::categoryOfItem(item) != NoiCategory::EXPENSES) return 0;
  return lagOfTreatment(inputs[store_map::kTreatmentElement]);
}

YearlySeries explicitGrowthSeries(InputsView inputs) {
  // The percentage becomes a factor: 3 gives 1.03, and -100 gives 0, which makes every year after
  // the entered ones zero.
  return grownSeries(inputs, 1.0f + inputs[store_map::kReferenceElement] / 100.0f);
}

YearlySeries constantThereafterSeries(InputsView inputs) { return grownSeries(inputs, 1.0f); }

YearlySeries zeroThereafterSeries(InputsView inputs) { return enteredPart(inputs, enteredYears(inputs)); }

YearlySeries growthProfileSeries(InputsView inputs, SeriesView profile, int lag) {
  const int entered = enteredYears(inputs);
  YearlySeries c = enteredPart(inputs, entered);
  for (int y = entered + 1; y <= kSeriesYears; ++y) {
    // Without a lag, year 5 grows by the rate of year 4. With a lag of 2, year 3 would need year 0
    // and takes the rate of year 1.
    const int rateYear = std::max(y - 1 - lag, 1);
    yearIn(c, y) = storableSingle(priorYear(c, y) * (1.0f + yearOf(profile, rateYear) / 100.0f));
  }
  return c;
}

YearlySeries rateTimesAreaSeries(InputsView inputs, SeriesView marketRate, SeriesView area, int lag) {
  const int entered = enteredYears(inputs);
  YearlySeries c = enteredPart(inputs, entered);
  for (int y = entered + 1; y <= kSeriesYears; ++y) {
    // Rate and area are shifted together. With a lag of 1 and no entered year, year 1 is zero and
    // year 2 is the rate times the area of year 1.
    const int t = y - lag;
    yearIn(c, y) = t < 1 ? 0.0f : storableSingle(yearOf(marketRate, t) * yearOf(area, t));
  }
  return c;
}

YearlySeries combinationSeries(InputsView inputs, std::span<const YearlySeries> categorySeries,
                               std::span<const int> categoryLags, int ownLag) {
  const int entered = enteredYears(inputs);
  YearlySeries c = enteredPart(inputs, entered);
  const int references = heldCount(inputs[store_map::kReferenceElement], store_map::kMaxCombinedReferences);
  for (int k = 1; k <= references; ++k) {
    // The references start right behind the last entered year: with 2 entered years the first is
    // A(5).
    const int element = entered + 2 + k;
    if (element > kLastParameterElement) break;
    const store_map::CombinationReference reference =
        store_map::unpackCombination(inputs[static_cast<std::size_t>(element)]);
    // An unusable reference is passed over alone; the ones behind it still count.
    if (reference.item < 1 || reference.item > static_cast<int>(categorySeries.size())) continue;
    const auto r = static_cast<std::size_t>(reference.item - 1);
    const int referencedLag = r < categoryLags.size() ? categoryLags[r] : 0;
    const SeriesView referenced{categorySeries[r]};
    for (int y = entered + 1; y <= kSeriesYears; ++y) {
      // The two lags work against each other: with an own lag of 1 and a referenced lag of 2, year
      // 5 takes year 6 of the item. Equal lags match year for year.
      const int t = y - ownLag + referencedLag;
      if (t < 1 || t > kSeriesYears) continue;
      const float share = storableSingle(yearOf(referenced, t) * reference.percent / 100.0f);
      // The years behind the entered ones start at zero and collect one share per reference. A
      // negative percentage subtracts.
      yearIn(c, y) = storableSingle(yearIn(c, y) + share);
    }
  }
  return c;
}

YearlySeries expensePerAreaSeries(InputsView inputs, SeriesView expense, SeriesView area, int expenseLag) {
  const int entered = enteredYears(inputs);
  YearlySeries c = enteredPart(inputs, entered);
  // With a lag of 2, year 29 takes the expense of year 31; the lag then falls to 1 for year 30 and
  // to 0 for year 31, so all three years divide the same expense.
  int lag = expenseLag;
  for (int y = entered + 1; y <= kSeriesYears; ++y) {
    while (y + lag > kSeriesYears) --lag;  // the lowered lag stays for the later years
    const float divisor = yearOf(area, y);
    yearIn(c, y) = divisor != 0.0f ? storableSingle(yearOf(expense, y + lag) / divisor) : 0.0f;
  }
  return c;
}

YearlySeries percentOfCashFlowSeries(InputsView inputs, SeriesView line, int lag) {
  const int entered = enteredYears(inputs);
  YearlySeries c = enteredPart(inputs, entered);
  const float percent = firstParameter(inputs);
  for (int y = entered + 1; y <= kSeriesYears; ++y) {
    // With a lag of 2 and no entered years, years 1, 2 and 3 all take year 1 of the line.
    const int t = y - lag >= 1 ? y - lag : 1;
    yearIn(c, y) = storableSingle(yearOf(line, t) * percent / 100.0f);
  }
  return c;
}

YearlySeries datedInputSeries(InputsView inputs, const AnalysisCalendar& calendar) {
  YearlySeries c{};
  const int pairs = datedPairCount(inputs);
  for (int k = 1; k <= pairs; ++k) {
    // The first pair is A(2) and A(3), so under this method A(2) is an amount and not a reference.
    const float amount = inputs[static_cast<std::size_t>(2 * k)];
    const value_codes::YearMonth date = value_codes::decodeYearMonth(inputs[static_cast<std::size_t>(2 * k + 1)]);
    const MonthIndex m = monthIndex(date.year, date.month, calendar.start_year);
    if (m < calendar.start_month || m > kLastAnalysisMonth) continue;
    const int year = calendar.yearOfMonth(m);
    if (year < 1 || year > kSeriesYears) continue;  // only a start month outside 1..12 leads here
    // Amounts that fall in the same analysis year add up, whatever the order of the pairs.
    yearIn(c, year) = storableSingle(yearIn(c, year) + storableSingle(amount));
  }
  return c;
}

ItemInputs readItemInputs(const ResidentStore& store, int item) {
  ItemInputs inputs{};
  const auto slot = store_map::noiInputSlot(item);
  if (!slot) return inputs;
  // Values are held to the storable range on reading as well as on writing, so the arithmetic
  // starts from finite numbers.
  for (int i = 0; i < kInputElements; ++i) inputs[static_cast<std::size_t>(i)] = storableSingle(store.get((*slot)[i]));
  return inputs;
}

YearlySeries readItemSeries(const ResidentStore& store, int item) {
  const auto slot = store_map::noiSeriesSlot(item);
  return slot ? readSeries(store, *slot) : YearlySeries{};
}

void writeItemInputs(ResidentStore& store, int item, const ItemInputs& inputs) {
  const auto slot = store_map::noiInputSlot(item);
  if (!slot) return;
  for (int i = 0; i < kInputElements; ++i) store.put((*slot)[i], storableSingle(inputs[static_cast<std::size_t>(i)]));
}

void writeItemSeries(ResidentStore& store, int item, const YearlySeries& series) {
  const auto slot = store_map::noiSeriesSlot(item);
  if (!slot) return;
  for (int i = 0; i < kSeriesYears; ++i) store.put((*slot)[i], storableSingle(series[static_cast<std::size_t>(i)]));
}

std::optional<YearlySeries> computeItemSeries(const ResidentStore& store, const AnalysisCalendar& calendar, int item,
                                              InputsView inputs) {
  using store_map::NoiInputMethod;
  const auto method = store_map::noiInputMethodOf(inputs[store_map::kInputMethodElement]);
  if (!method) return std::nullopt;
  // The meaning of A(2) depends on the method, so just the cases that treat it as a reference use
  // this value.
  const float reference = inputs[store_map::kReferenceElement];
  switch (*method) {
    case NoiInputMethod::EXPLICIT_GROWTH:
      return explicitGrowthSeries(inputs);
    case NoiInputMethod::CONSTANT_THEREAFTER:
      return constantThereafterSeries(inputs);
    case NoiInputMethod::ZERO_THEREAFTER:
      return zeroThereafterSeries(inputs);
    case NoiInputMethod::GROWTH_PROFILE:
      // A reference to no profile gives zero rates, so the last entered value simply continues.
      return growthProfileSeries(inputs, seriesOfEntry(store, NoiCategory::GROWTH_RATES, reference),
                                 lagOfItem(item, inputs));
    case NoiInputMethod::RATE_TIMES_AREA:
      return rateTimesAreaSeries(inputs, seriesOfEntry(store, NoiCategory::MARKET_RATES, reference),
                                 seriesOfEntry(store, NoiCategory::AREA_MEASURES, firstParameter(inputs)),
                                 lagOfItem(item, inputs));
    case NoiInputMethod::COMBINATION:
      return combinationFromStore(store, item, inputs);
    case NoiInputMethod::EXPENSE_PER_AREA: {
      // seriesOfEntry checks the reference for itself; the number is worked out here as well
      // because the lag is looked up by expense number.
      const auto expense = referencedEntry(reference, store_map::categoryInfo(NoiCategory::EXPENSES).max);
      return expensePerAreaSeries(inputs, seriesOfEntry(store, NoiCategory::EXPENSES, reference),
                                  seriesOfEntry(store, NoiCategory::AREA_MEASURES, firstParameter(inputs)),
                                  expense ? lagOfExpense(store, *expense) : 0);
    }
    case NoiInputMethod::PERCENT_OF_CASH_FLOW: {
      const auto line = store_map::cashFlowLineCodeOf(reference);
      const YearlySeries lineSeries = line ? readSeries(store, store_map::cashFlowLineSeries(*line)) : YearlySeries{};
      return percentOfCashFlowSeries(inputs, lineSeries, lagOfItem(item, inputs));
    }
    case NoiInputMethod::DATED_INPUT:
      return datedInputSeries(inputs, calendar);
    case NoiInputMethod::CONSTANT_PERCENTAGES:
      return std::nullopt;
  }
  // Reached only by a method value that no case above names.
  return std::nullopt;
}

std::optional<YearlySeries> computeItemSeries(const ResidentStore& store, const AnalysisCalendar& calendar, int item) {
  const ItemInputs inputs = readItemInputs(store, item);
  return computeItemSeries(store, calendar, item, inputs);
}

}  // namespace lr::noi_series
