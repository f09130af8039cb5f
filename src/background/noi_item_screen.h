#pragma once

// The item screen of the background data editor: one item's names, the
// expense and capital expenditure questions, its yearly values ended by a
// terminator key (or the dated amounts of a capital expenditure), the
// confirmation and the depreciation class. Nothing of the item reaches the
// store before it is confirmed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "background/noi_series.h"
#include "shared/screen_conventions.h"
#include "shared/session.h"
#include "shared/store_map.h"

namespace lr {

class BackgroundEditor;

// How an item screen ended.
enum class ItemScreenOutcome { EXIT, ADD, DELETED };

struct ItemScreenStart {
  store_map::NoiCategory category = store_map::NoiCategory::AREA_MEASURES;
  int number = 1;            // 1..max of the category
  bool new_item = false;     // storing it raises the category's count; Add may follow
  bool update_mode = false;  // the stored values are shown and may be kept
  std::string_view title;    // row 2 from column 26
  noi_series::ItemInputs inputs{};
  noi_series::YearlySeries series{};
};

// Runs the screen until the item is stored (Exit or Add) or deleted.
ItemScreenOutcome runItemScreen(BackgroundEditor& editor, const ItemScreenStart& start);

// The confirmation boxes at column 69 from row 3: Redo, Exit, then Delete and
// Add where they are offered.
enum class ItemConfirmation { REDO, EXIT, DELETE, ADD };
ItemConfirmation confirmItem(BackgroundEditor& editor, bool offerDelete, bool offerAdd);

// A number typed into the field of `width` at (row, column) of the editor:
// `shown` (the "_" fill when it is empty) is drawn first and again after
// every refused entry. An empty entry gives nullopt when `keepable` and is
// asked again otherwise; a value that `accept` refuses is asked again.
std::optional<double> enterNumberField(BackgroundEditor& editor, int row, int column, int width, CharClass charClass,
                                       std::string_view shown, bool keepable,
                                       const std::function<bool(double)>& accept);

// The title of a category's list and item screens.
std::string_view categoryTitle(store_map::NoiCategory category);

// The number of entries of a category, held to 0..its maximum.
int categoryCount(const SharedState& state, store_map::NoiCategory category);

}  // namespace lr
