/*
 * Copies the miscellaneous incomes and area measures out of the session's resident store into
 * plain items. Both public functions go through one loader and differ only in category, count and
 * name list. The items are copies, so later changes to the store do not reach them.
 */
#include "cashflow/cash_flow_background.h"

#include <algorithm>

#include "shared/store_map.h"

namespace lr {

namespace {

namespace sm = store_map;

std::vector<BackgroundItem> itemsOf(Session& session, sm::NoiCategory category, int count,
                                    const sm::StoreTextArray& names) {
  const ResidentStore& store = session.store;
  std::vector<BackgroundItem> items;
  // The stored count is held between 0 and the category's maximum, because the slots looked up
  // below are dereferenced for each number.
  const int held = std::clamp(count, 0, sm::categoryInfo(category).max);
  for (int n = 1; n <= held; ++n) {
    BackgroundItem item;
    item.name = store.get(names.name(n));
    const StoreArray<float> series = *sm::noiSeriesSlot(category, n);
    for (int y = 1; y <= kAnalysisYearCount; ++y) item.series[static_cast<std::size_t>(y - 1)] = store.get(series[y - 1]);
    const StoreArray<float> inputs = *sm::noiInputSlot(category, n);
    item.percent_of_cash_flow =
        sm::noiInputMethodOf(store.get(inputs[sm::kInputMethodElement])) == sm::NoiInputMethod::PERCENT_OF_CASH_FLOW;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

// Years count from 1 while the array counts from 0, so year 1 reads element 0.
double BackgroundItem::value(int year) const {
  if (year < 1 || year > kAnalysisYearCount) return 0.0;
  return series[static_cast<std::size_t>(year - 1)];
}

std::vector<BackgroundItem> miscIncomeItems(Session& session) {
  return itemsOf(session, sm::NoiCategory::MISC_INCOMES, session.state.misc_income_count(), sm::kMiscIncomeNames);
}

std::vector<BackgroundItem> areaMeasureItems(Session& session) {
  return itemsOf(session, sm::NoiCategory::AREA_MEASURES, session.state.area_measure_count(), sm::kAreaMeasureNames);
}

}  // namespace lr
