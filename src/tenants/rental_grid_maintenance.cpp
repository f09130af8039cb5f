// LRRNTGRD: the rental grid maintenance program. The user picks a
// secondary classification category and edits its eleven square-footage
// limits and multipliers; the grid file on the system drive is rewritten on
// the way back to the interface menu.
#include <algorithm>
#include <string>

#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/rental_grid.h"

namespace lr {

namespace {

using rental_grid::Range;
using rental_grid::RentalGrid;

const std::string kInterfaceMenu = "LRTINIT1";
const std::string kExitChoice = " Exit w/o choice                      ";

constexpr int kMaintainRow = 5;
constexpr int kReturnRow = 6;
constexpr int kMenuBoxColumn = 40;
constexpr int kFirstRangeRow = 7;
constexpr int kRangeReturnRow = 18;
constexpr int kRangeBoxColumn = 6;
constexpr int kLimitColumn = 12;
constexpr int kMultiplierColumn = 25;

// Edits go to grid_ in memory, and the file is written by saved() alone, when the user chooses to
// return to the interface menu. run() alternates between the two-line menu and the category
// editor; maintained_ tells it whether there is anything to save, and leaveUnsaved_ carries the
// F10 answer from saved() back to it.
class RentalGridMaintenance {
 public:
  explicit RentalGridMaintenance(Session& session)
      : session_(session), screen_(session.screen()), fileName_(session.state.systemFile(rental_grid::kFileName)) {}

  std::string run() {
    capsLockForce(session_);
    // A missing or unreadable file is no error here: editing starts from a grid of zeros, and
    // saving then writes the file.
    grid_ = rental_grid::loadGrid(session_.drives(), fileName_).value_or(RentalGrid{});
    const int secondary = session_.state.secondary_class_count();
    // The grid has room for 50 categories; a larger count would make range() throw while a
    // category is edited.
    categories_ = std::clamp(static_cast<int>(secondary), 0, rental_grid::kCategories);
    for (;;) {
      mainScreen();
      const int row = boxSelect(session_, kMaintainRow, kReturnRow, kMenuBoxColumn, kMaintainRow);
      markBox(session_, row, kMenuBoxColumn);
      if (row == kReturnRow) {
        // When the category window was never opened, saved() is not called and the file stays
        // untouched. After a failed save without F10 the loop draws the menu again, with the edits
        // still in grid_.
        if (!maintained_ || saved()) return kInterfaceMenu;
        if (leaveUnsaved_) return kInterfaceMenu;
        continue;
      }
      // Set before the choice is known, so leaving the category window by its exit also makes the
      // return rewrite the file.
      maintained_ = true;
      if (const int category = chooseCategory(); category != 0) maintainCategory(category);
    }
  }

 private:
  void mainScreen() {
    screen_.clear();
    screen_.printAt(1, 2, "LEASORIA +gold");
    screen_.printAt(1, 67, "Project: " + session_.state.project_designator);
    screen_.printAt(2, 26, "Rental Grid Maintenance Program");
    promptLine(session_, 5);
    screen_.printAt(kMaintainRow, 39, "[ ] Maintain the Rental Grid");
    screen_.printAt(kReturnRow, 39, "[ ] Return to Interface Menu");
  }

  std::string categoryName(int category) const {
    return session_.store.get(store_map::kSecondaryClassNames.name(category));
  }

  // The category window: the up arrow shows the next category and after the
  // last one the exit, the down arrow goes the other way. 0 for the exit.
  int chooseCategory() {
    screen_.clearRow(kMaintainRow);
    screen_.clearRow(kReturnRow);
    screen_.printAt(10, 23, "Select the category to be maintained");
    screen_.printAt(5, 10, "SELECTION:");
    screen_.clearRow(25);
    std::string prompt = "  For selection, position proper response in window with ";
    prompt += glyph::kUpArrow;
    prompt += glyph::kDownArrow;
    prompt += ", and then ";
    prompt += glyph::kEnter;
    screen_.printAt(25, 1, prompt);
    // The exit is the position after the last category. With 3 categories the up arrow goes 1, 2,
    // 3, 4 (exit) and back to 1, and the down arrow goes from 1 to 4. With none the exit is
    // position 1, and both arrows stay on it.
    const int exitPosition = categories_ + 1;
    int position = categories_ > 0 ? 1 : exitPosition;
    screen_.setCursorVisible(true);
    for (;;) {
      screen_.printAt(5, 20, position == exitPosition ? kExitChoice : categoryName(position));
      screen_.locate(5, 20);
      const Key key = session_.keyboard().waitKey();
      if (key.isScan(keys::kUp)) {
        position = position == exitPosition ? 1 : position + 1;
      } else if (key.isScan(keys::kDown)) {
        position = position == 1 ? exitPosition : position - 1;
      } else if (key.isPlain(keys::kEnter)) {
        break;
      }
    }
    screen_.setCursorVisible(false);
    return position == exitPosition ? 0 : position;
  }

  void showRange(int category, int k) {
    const int row = kFirstRangeRow + k - 1;
    const Range& range = grid_.range(category, k);
    screen_.printAt(row, 5, "[ ]");
    // Range 11 holds -1 as its limit, so it is shown in words instead of as a number.
    screen_.printAt(row, 11, k == rental_grid::kRanges ? std::string("And Up ") : formatTemplate(" ##### ", range.limit));
    screen_.printAt(row, kMultiplierColumn, formatTemplate(" ##.## ", range.multiplier));
  }

  // A category shown for the first time gets limits 1000 apart and "And Up".
  void fillLimits(int category) {
    // Each empty limit builds on the one before it, so the ranges must be filled in ascending
    // order. An empty category gets 1000, 2000 and so on up to 10000; with a first limit of 500
    // already stored, an empty second one becomes 1500.
    for (int k = 1; k < rental_grid::kRanges; ++k) {
      float& limit = grid_.range(category, k).limit;
      if (limit == 0.0f) limit = k == 1 ? 1000.0f : grid_.range(category, k - 1).limit + 1000.0f;
    }
    grid_.range(category, rental_grid::kRanges).limit = rental_grid::kAndUp;
  }

  void maintainCategory(int category) {
    screen_.clearRow(10);
    screen_.printAt(9, 40, "For the category " + categoryName(category) + ",");
    screen_.printAt(10, 40, "select the range, and maintain the upper");
    screen_.printAt(11, 40, "square footage limit and the multiplier");
    screen_.printAt(12, 40, "until the profile is satisfactory.");
    screen_.printAt(6, 10, "SF Limit      Multiplier");
    fillLimits(category);
    for (int k = 1; k <= rental_grid::kRanges; ++k) showRange(category, k);
    screen_.printAt(kRangeReturnRow, 5, "[ ]   Return");
    screen_.clearRow(25);
    promptLine(session_, 5);
    int row = kFirstRangeRow;
    for (;;) {
      row = boxSelect(session_, kFirstRangeRow, kRangeReturnRow, kRangeBoxColumn, row);
      if (row == kRangeReturnRow) return;
      // Rows 7..17 are ranges 1..11; row 18, the return line, has been dealt with above.
      const int k = row - kFirstRangeRow + 1;
      // The limit of range 11 cannot be edited and stays "And Up"; its multiplier can.
      if (k < rental_grid::kRanges) editLimit(category, k, row);
      editMultiplier(category, k, row);
      showRange(category, k);
    }
  }

  // Reads a field drawn with "_"; nothing for an empty entry.
  std::optional<double> typed(int row, int column, int width, CharClass charClass) {
    // The underscores overwrite the value on the screen, so the callers have to show the range
    // again after an empty entry.
    screen_.printAt(row, column, fillField(session_, 1, width));
    screen_.locate(row, column);
    const FieldEntry entry = fieldInput(session_, width, 1, charClass);
    if (entry.empty()) return std::nullopt;
    return readNumber(entry.entered());
  }

  // The limit lies strictly between those of its neighbours.
  void editLimit(int category, int k, int row) {
    const float below = k == 1 ? 0.0f : grid_.range(category, k - 1).limit;
    // Range 10 is measured against the ceiling of 100000, because the -1 in range 11 would refuse
    // every limit. Range 1 has 0 below it, so its smallest whole limit is 1.
    const float above =
        k + 1 == rental_grid::kRanges ? rental_grid::kLimitCeiling : grid_.range(category, k + 1).limit;
    for (;;) {
      const auto limit = typed(row, kLimitColumn, 5, CharClass::Digits);
      // An empty entry keeps the old limit; one that is out of order sounds the bell and is asked
      // again.
      if (!limit) break;
      if (*limit > below && *limit < above) {
        grid_.range(category, k).limit = static_cast<float>(*limit);
        break;
      }
      screen_.bell();
    }
    // Puts the limit, new or kept, back over the underscores before the multiplier is asked.
    showRange(category, k);
  }

  void editMultiplier(int category, int k, int row) {
    for (;;) {
      const auto multiplier = typed(row, kMultiplierColumn, 6, CharClass::Numeric);
      // The old multiplier stays, and maintainCategory draws the row again after the return.
      if (!multiplier) return;
      if (rental_grid::acceptedMultiplier(*multiplier)) {
        grid_.range(category, k).multiplier = static_cast<float>(*multiplier);
        return;
      }
      screen_.bell();
    }
  }

  // Rewrites the grid file for the categories read and those of the
  // project; a failure keeps the old file and the grid as edited, and the
  // user may try again or leave without saving (F10).
  bool saved() {
    // The grid serves all projects, so lines beyond this project's categories must survive. If the
    // last category read was 30 and the project has 12, 30 lines are written; with 12 the other 18
    // would be lost.
    const int count = std::max(grid_.lastCategoryRead(), categories_);
    try {
      session_.drives().replaceText(fileName_, rental_grid::gridText(grid_, count));
      return true;
    } catch (const DosError& error) {
      errorLine(session_, 20, 10, "The Rental Grid could not be saved: error _### at line _######", error.number(), 60);
      screen_.printAt(21, 10, "Press any key to return to the menu, [F10] to leave without saving.");
      // Set anew at each failure, so an F10 counts for the attempt it answers.
      leaveUnsaved_ = anyKeyWait(session_).isScan(keys::kF10);
      return false;
    }
  }

  Session& session_;
  Screen& screen_;
  std::string fileName_;
  RentalGrid grid_;
  // Between 0 and 50 once run() has clamped it; at 0 the category window offers just the exit.
  int categories_ = 0;
  bool maintained_ = false;
  bool leaveUnsaved_ = false;
};

std::string runRentalGridMaintenance(Session& session) { return RentalGridMaintenance(session).run(); }

const ProgramRegistration kRegistration{"LRRNTGRD", &runRentalGridMaintenance};

}  // namespace

}  // namespace lr
