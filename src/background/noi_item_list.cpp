// LRKYVN16's item lists: the items of one category in columns of fourteen, Add and Exit.
#include <algorithm>
#include <string>

#include "background/background_editor_frame.h"
#include "background/noi_item_screen.h"
#include "background/noi_series.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using store_map::NoiCategory;

// Lays the items of a category out as a grid of boxes, moves one position number through them with
// the arrow keys and opens the item screen for the box where Enter is pressed. Positions count
// from 1: the items first, then Add while the category has room, then Exit, so the same number
// gives both the place on the screen and the action. When an item screen closes, the count is read
// and the list drawn again, because an addition or a deletion has moved the later boxes.
constexpr int kFirstRow = 6;
constexpr int kRowsPerColumn = 14;
constexpr int kFirstColumn = 14;
constexpr int kColumnStep = 16;

// Positions start at 1, hence the subtraction. Position 14 stands on row 19 of the first column;
// position 15 is back on row 6, in the column that starts at 30.
int rowOf(int position) { return kFirstRow + (position - 1) % kRowsPerColumn; }
int columnOf(int position) { return kFirstColumn + kColumnStep * ((position - 1) / kRowsPerColumn); }

// The text behind an item's box: its name or mnemonic, and an expense's treatment.
std::string itemText(const Session& session, NoiCategory category, int n) {
  const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
  // These two categories are listed by name, the others by mnemonic. The chosen list is
  // dereferenced without a test, so a category shown here must have it.
  const bool byName = category == NoiCategory::MISC_INCOMES || category == NoiCategory::CAPITAL_EXPENDITURES;
  std::string text = session.store.get(byName ? info.names->name(n) : info.mnemonics->name(n));
  if (category == NoiCategory::EXPENSES) {
    const auto inputs = noi_series::readItemInputs(session.store, *store_map::itemOf(category, n));
    if (const auto treatment = store_map::expenseTreatmentOf(inputs[store_map::kTreatmentElement])) {
      text += "(" + std::string(store_map::expenseTreatmentLabel(*treatment)) + ")";
    }
  }
  return text;
}

}  // namespace

void BackgroundEditor::itemList(NoiCategory category) {
  const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
  int position = 1;
  for (;;) {
    const int count = categoryCount(state_, category);
    const bool canAdd = count < info.max;
    // With three items and room for more there are five positions: 1 to 3 for the items, 4 for Add
    // and 5 for Exit. In a full category Exit takes the place of Add at count + 1.
    const int positions = count + (canAdd ? 1 : 0) + 1;
    screenHeader(session_, categoryTitle(category), 2, 26);
    screen_.printAt(23, 21, " For HELP, press the [F8] Key ");
    if (count > 0) screen_.printAt(kFirstRow, 7, "Update");
    for (int n = 1; n <= count; ++n) {
      screen_.printAt(rowOf(n), columnOf(n), formatTemplate("[ ] &", itemText(session_, category, n)));
    }
    if (canAdd) screen_.printAt(rowOf(count + 1), columnOf(count + 1), formatTemplate("[ ] Add (##)", info.max - count));
    screen_.printAt(rowOf(positions), columnOf(positions), "[ ] Exit");
    promptLineFourArrows(session_, 3);

    // Up and Down go through the boxes in order and wrap; Left and Right
    // jump one column of fourteen where there is a box.
    position = std::clamp(position, 1, positions);
    screen_.setCursorVisible(true);
    for (bool chosen = false; !chosen;) {
      flushKeys(session_);
      screen_.locate(rowOf(position), columnOf(position) + 1);
      const Key key = session_.keyboard().waitKey();
      if (key.isScan(keys::kUp)) {
        position = position == 1 ? positions : position - 1;
      } else if (key.isScan(keys::kDown)) {
        position = position == positions ? 1 : position + 1;
      } else if (key.isScan(keys::kLeft)) {
        if (position > kRowsPerColumn) position -= kRowsPerColumn;
      } else if (key.isScan(keys::kRight)) {
        if (position + kRowsPerColumn <= positions) position += kRowsPerColumn;
      } else if (key.isPlain(keys::kEnter)) {
        chosen = true;
      } else {
        trapKey(key);
      }
    }
    screen_.setCursorVisible(false);
    markBox(session_, rowOf(position), columnOf(position) + 1);

    if (position <= count) {
      const int item = *store_map::itemOf(category, position);
      ItemScreenStart start{category, position, false, true, categoryTitle(category),
                            noi_series::readItemInputs(session_.store, item),
                            noi_series::readItemSeries(session_.store, item)};
      runItemScreen(*this, start);
    } else if (canAdd && position == count + 1) {
      // New items one after the other while Add is chosen.
      for (;;) {
        // The number is worked out anew in each round, because storing the previous item has
        // raised the count.
        const int number = categoryCount(state_, category) + 1;
        const ItemScreenStart start{category, number, true, false, categoryTitle(category), {}, {}};
        // An outcome other than ADD ends the series, and so does the item that took the category's
        // last slot.
        if (runItemScreen(*this, start) != ItemScreenOutcome::ADD || number >= info.max) break;
      }
      // This is the Add box while there is room and the Exit box once the category is full.
      position = categoryCount(state_, category) + 1;
    } else {
      return;
    }
  }
}

}  // namespace lr
