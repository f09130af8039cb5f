// LRKYVN16's building prologue: the project title, the start and length of the analysis, fiscal or calendar years.
#include <cstdint>
#include <string>
#include <string_view>

#include "background/background_editor_frame.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Asks for the title, start month, start year and term on one screen, then offers the same four
// fields for correction until Exit is chosen. A first entry prompts for them in screen order; a
// later visit shows the stored values and goes straight to the correction menu. Month, year, term
// and the fiscal flag go into the shared state as soon as they are accepted, while the title stays
// in the editor object and reaches the store on Exit. The month also decides the year basis.
constexpr int kTitleWidth = 36;
constexpr int kTitleRow = 8;
constexpr int kTitleColumn = 16;
constexpr int kMonthRow = 9;
// Two-digit fields begin one column right of the three-digit year, so all the numbers end in
// column 18; the label texts in drawPrologue are padded to match.
constexpr int kMonthColumn = 17;
constexpr int kYearRow = 10;
constexpr int kYearColumn = 16;
constexpr int kTermRow = 11;
constexpr int kTermColumn = 17;
// First column free after "(80-199)", which ends in column 27 of the year row. The basis question
// and its answer share the month and year rows with those fields.
constexpr int kYearBasisColumn = 28;
constexpr int kYearBasisBoxColumn = 29;
constexpr int kFiscalRow = 9;
constexpr int kCalendarRow = 10;

constexpr int kUpdateTitleRow = 16;
constexpr int kUpdateMonthRow = 17;
constexpr int kUpdateYearRow = 18;
constexpr int kUpdateTermRow = 19;
constexpr int kUpdateExitRow = 20;
constexpr int kUpdateBoxColumn = 9;

}  // namespace

void BackgroundEditor::drawPrologue() {
  screenHeader(session_, "BUILDING PROLOGUE", 4, 31);
  screen_.printAt(23, 21, " For HELP, press the [F8] Key ");
  screen_.printAt(kTitleRow, 1, "Project Title: " + fillField(session_, 0, kTitleWidth));
  screen_.printAt(kMonthRow, 1, "Start Month:    " + fillField(session_, 0, 2) + " (1-12)");
  screen_.printAt(kYearRow, 1, "Start Year:    " + fillField(session_, 0, 3) + " (80-199)");
  screen_.printAt(kTermRow, 1, "Term:           " + fillField(session_, 0, 2) + " (1-31)");
}

// The title comes from the editor object and the numbers from the shared state, so both must be
// filled before a visit that is not a first entry.
void BackgroundEditor::showStoredPrologue() {
  screen_.printAt(kTitleRow, kTitleColumn, projectTitle_);
  screen_.printAt(kMonthRow, kMonthColumn, formatTemplate("##", state_.start_month()));
  screen_.printAt(kYearRow, kYearColumn, formatTemplate("###", state_.start_year()));
  screen_.printAt(kTermRow, kTermColumn, formatTemplate("##", state_.analysis_years()));
  showYearBasis();
}

// Leaving with F10 ends the screen from inside input or choose, so the two statements after the
// loop run on Exit alone.
void BackgroundEditor::buildingPrologue(bool firstEntry) {
  drawPrologue();
  if (firstEntry) {
    enterProjectTitle(false);
    enterStartMonth(false);
    enterStartYear(false);
    enterTerm(false);
  } else {
    showStoredPrologue();
  }
  screen_.printAt(kUpdateTitleRow, 1, "Update [ ] Project Title");
  screen_.printAt(kUpdateMonthRow, 1, "       [ ] Start Month");
  screen_.printAt(kUpdateYearRow, 1, "       [ ] Start Year");
  screen_.printAt(kUpdateTermRow, 1, "       [ ] Term");
  screen_.printAt(kUpdateExitRow, 1, "       [ ] Exit");
  promptLine(session_, 5);
  for (;;) {
    const int row = choose(kUpdateTitleRow, kUpdateExitRow, kUpdateBoxColumn, kUpdateTitleRow);
    markBox(session_, row, kUpdateBoxColumn);
    if (row == kUpdateExitRow) break;
    switch (row) {
      case kUpdateTitleRow:
        enterProjectTitle(true);
        break;
      case kUpdateMonthRow:
        enterStartMonth(true);
        break;
      case kUpdateYearRow:
        enterStartYear(true);
        break;
      // Only the term row is left here: Exit has already broken out of the loop.
      default:
        enterTerm(true);
        break;
    }
    markBox(session_, row, kUpdateBoxColumn, ' ');
  }
  // The title is the one value still to be saved; the other fields were written to the shared
  // state when they were entered.
  session_.store.put(store_map::kProjectTitle, projectTitle_);
  state_.new_project_flag() = mode::EXISTING_PROJECT;
}

void BackgroundEditor::enterProjectTitle(bool updateMode) {
  if (!updateMode) screen_.printAt(kTitleRow, kTitleColumn, fillField(session_, 0, kTitleWidth));
  screen_.locate(kTitleRow, kTitleColumn);
  const FieldEntry entry = input(kTitleWidth, 0, CharClass::Printable, updateMode);
  // An empty entry leaves projectTitle_ alone and prints it again over whatever the input left in
  // the field.
  if (entry.empty()) {
    screen_.printAt(kTitleRow, kTitleColumn, projectTitle_);
    return;
  }
  projectTitle_ = entry.text;
}

// Returns true with `value` set once the number is in range, and false with `value` untouched on
// an empty entry, so callers must not use it then. An out-of-range number restores the field and
// asks again: 13 for the month is refused, 12 is taken.
bool BackgroundEditor::enterNumber(int row, int column, int width, std::string_view storedTemplate, int stored,
                                   int low, int high, bool updateMode, int& value) {
  // In update mode the field goes back to the stored number, otherwise to the blank fill.
  const auto redraw = [&]() {
    screen_.printAt(row, column, updateMode ? formatTemplate(storedTemplate, stored) : fillField(session_, 0, width));
  };
  redraw();
  for (;;) {
    screen_.locate(row, column);
    const FieldEntry entry = input(width, 0, CharClass::Digits, updateMode);
    if (entry.empty()) {
      redraw();
      return false;
    }
    const double number = readNumber(entry.entered());
    // The range is tested before the conversion, so the casts to int here and to 16 bits in the
    // callers cannot overflow.
    if (number >= low && number <= high) {
      value = static_cast<int>(number);
      return true;
    }
    redraw();
  }
}

// An empty entry returns before the year basis is touched. An accepted month other than 1 asks for
// the basis again, even when it equals the stored month.
void BackgroundEditor::enterStartMonth(bool updateMode) {
  int month = 0;
  if (!enterNumber(kMonthRow, kMonthColumn, 2, "##", state_.start_month(), 1, 12, updateMode, month)) return;
  state_.start_month() = static_cast<std::int16_t>(month);
  if (month == 1) {
    // A year that begins in January is a calendar year.
    state_.fiscal_year_flag() = 0;
    showYearBasis();
  } else {
    askYearBasis();
  }
}

void BackgroundEditor::askYearBasis() {
  screen_.printAt(kFiscalRow, kYearBasisColumn, "[ ] Fiscal Year Analysis");
  screen_.printAt(kCalendarRow, kYearBasisColumn, "[ ] Calendar Year Analysis");
  // The cursor starts on the calendar row, so that is the choice when Enter is pressed at once.
  const int row = choose(kFiscalRow, kCalendarRow, kYearBasisBoxColumn, kCalendarRow);
  markBox(session_, row, kYearBasisBoxColumn);
  state_.fiscal_year_flag() = row == kFiscalRow ? 1 : 0;
  showYearBasis();
}

// Both rows are cleared because the question used both, while the answer is shown on the calendar
// row whichever basis holds. A flag other than 1 reads as calendar.
void BackgroundEditor::showYearBasis() {
  screen_.clearRow(kFiscalRow, kYearBasisColumn);
  screen_.clearRow(kCalendarRow, kYearBasisColumn);
  screen_.printAt(kCalendarRow, kYearBasisColumn,
                  state_.fiscal_year_flag() == 1 ? "(Fiscal Year Analysis)" : "(Calendar Year Analysis)");
}

void BackgroundEditor::enterStartYear(bool updateMode) {
  int year = 0;
  if (enterNumber(kYearRow, kYearColumn, 3, "###", state_.start_year(), 80, 199, updateMode, year)) {
    state_.start_year() = static_cast<std::int16_t>(year);
  }
}

void BackgroundEditor::enterTerm(bool updateMode) {
  int years = 0;
  if (enterNumber(kTermRow, kTermColumn, 2, "##", state_.analysis_years(), 1, 31, updateMode, years)) {
    state_.analysis_years() = static_cast<std::int16_t>(years);
  }
}

}  // namespace lr
