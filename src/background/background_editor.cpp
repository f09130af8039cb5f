// LRKYVN16: the background data editor: its menu, help pages, F10 restart and exits to the programs it leads to.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_editor_frame.h"
#include "background/background_file.h"
#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_page_engine.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Rows 6 to 14 also travel as caller codes: run() takes a code in this span as the menu row to
// start on, so moving the rows changes what such a code means.
constexpr int kFirstMenuRow = 6;
constexpr int kLastItemRow = 14;
constexpr int kMenuBoxColumn = 21;
constexpr int kTenantMaintenanceRow = 18;
constexpr int kMessageRow = 24;

// The double quote never enters the project's texts.
constexpr FieldInputRules kInputRules{CharClass::Numeric, "\"", false};

// Printed from column 1, this puts the blank between the brackets in kMenuBoxColumn, so the two
// must change together.
const std::string kMenuLineStart = "                   [ ] - ";
constexpr std::string_view kHelpKeyLine = " For HELP, press the [F8] Key ";

// The rows the cursor visits, in order; rows 15..17 are the gap.
constexpr std::array<int, 13> kMenuRows{6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21};

// One printed row of the main menu. A row without a category needs its own case in mainMenu(),
// whose default branch dereferences the category.
struct MenuLine {
  int row;
  std::string_view text;
  // The category whose item list the row opens; its entries are counted behind the text.
  std::optional<store_map::NoiCategory> category;
};

// The rows must agree with kMenuRows: the cursor stops on those, but only the lines listed here
// are drawn.
constexpr std::array<MenuLine, 13> kMenuLines{{
    {6, " Building Prologue", std::nullopt},
    {7, " 10 Area Measures", store_map::NoiCategory::AREA_MEASURES},
    {8, " 32 Growth Rate Profiles", store_map::NoiCategory::GROWTH_RATES},
    {9, " 32 Market Rates", store_map::NoiCategory::MARKET_RATES},
    {10, " 10 Miscellaneous Incomes", store_map::NoiCategory::MISC_INCOMES},
    {11, " 50 Expenses", store_map::NoiCategory::EXPENSES},
    {12, " Standard Factors (Vacancy/Mgt Fee/Comm/Alt)", std::nullopt},
    {13, " 5 Capital Expenditures", store_map::NoiCategory::CAPITAL_EXPENDITURES},
    {14, " Mnemonic Reference Table", std::nullopt},
    {18, " Tenant Maintenance", std::nullopt},
    {19, " Global Recoveries", std::nullopt},
    {20, " Loans and Participations", std::nullopt},
    {21, " Return To Main Menu", std::nullopt},
}};

// A row outside the table yields the first line, which has no category.
const MenuLine& menuLine(int row) {
  for (const MenuLine& line : kMenuLines) {
    if (line.row == row) return line;
  }
  return kMenuLines.front();
}

// " (none entered)", " (7 entered)", " (12 entered)".
std::string countText(int count) {
  // The template has one # per digit: 7 takes the short one, 12 the long one.
  if (count == 0) return " (none entered)";
  return formatTemplate(count >= 10 ? " (##" : " (#", count) + " entered)";
}

// The help text, page 1 up to "(cont.)", then page 2.
constexpr std::array<std::string_view, 19> kHelpPage1{
    "         For detailed input of the data, you may enter, for as many years",
    "     as you like, numeric values, followed by any terminator key.  The",
    "     available terminators are the six function keys F1 through F6.",
    "",
    "     [F1] - Constant Thereafter.  This key assigns the last value entered",
    "            for all remaining years.",
    "     [F2] - Zero Thereafter.  This key zeroes out the data for all ",
    "            remaining years.",
    "     [F3] - Compound Growth.  This key grows the last value entered at an",
    "            explicit growth rate or through reference to one of the Growth",
    "            Rates entered as NOI data.",
    "     [F4] - Conversion by Area. This key will establish a Market Rate which",
    "            is an already entered Expense divided by an already entered Area,",
    "            or establish an Expense which is an already entered Market Rate",
    "            multiplied by an already entered Area.",
    "     [F5] - Combination of Items. This key allows the combination of other",
    "            items in various percentages. It is active for Area Measures,",
    "            Market rates, and Expenses. One decimal point of precision is",
    "            allowed (cont.)",
};
constexpr std::array<std::string_view, 10> kHelpPage2{
    "     [F5] - To enter a combination, select item to be combined, enter the",
    "            percentage, and continue this sequence until all items are",
    "            entered; then select Exit.",
    "     [F6] - Percent of Cash Flow Item.  This key allows an Expense, a",
    "            Miscellaneous Income, or a Capital Expenditure to be specified",
    "            as a percentage of a standard or constructed Cash Flow line",
    "            total. ",
    "     [F7] - Extend current data.  This key copies the computed NOI data",
    "            as detailed input data.  The user may then modify this item",
    "            and use any other function key to terminate.",
};
constexpr std::string_view kHelpTitle = "   NOI DATA INPUT HELP SCREEN     ";
constexpr std::string_view kHelpKeys = "           Press Enter to continue...Press Esc to return from HELP";

// Shows video page 0 again with the colours and the cursor it had, however
// the help ends (an F10 on a help page included).
class HelpPageScope {
 public:
  explicit HelpPageScope(Screen& screen)
      : screen_(screen),
        row_(screen.cursorRow()),
        column_(screen.cursorColumn()),
        attribute_(screen.attribute()),
        border_(screen.border()) {
    // The initializers above have already saved the cursor and colours. Drawing now goes to page
    // 1, so what stands on page 0 survives the help without repainting.
    screen_.setActivePage(1);
    screen_.setVisiblePage(1);
  }
  // A copy would restore the screen a second time when it is destroyed.
  HelpPageScope(const HelpPageScope&) = delete;
  HelpPageScope& operator=(const HelpPageScope&) = delete;
  ~HelpPageScope() {
    // Page 0 becomes active first, so that the cursor is placed on the page that is shown again.
    screen_.setActivePage(0);
    screen_.setVisiblePage(0);
    screen_.setAttribute(attribute_);
    screen_.setBorder(border_);
    screen_.locate(row_, column_);
  }

 private:
  Screen& screen_;
  int row_;
  int column_;
  std::uint8_t attribute_;
  int border_;
};

}  // namespace

BackgroundEditor::BackgroundEditor(Session& session)
    : session_(session),
      state_(session.state),
      screen_(session.screen()),
      monochrome_(session.screen().monochrome()),
      savedMenuRow_(kFirstMenuRow),
      projectTitle_(session.store.get(store_map::kProjectTitle)) {}

// Returns the name of the program to run next. An F10 arrives here as a Restart thrown from
// whatever depth; the editor then names itself and leaves its menu row in the caller code, where
// the next start picks it up.
std::string BackgroundEditor::run() {
  capsLockForce(session_);
  const int caller = state_.caller_code();
  // Caller code 11 puts the cursor on Expenses; 18 lies outside the span and leaves it on row 6.
  if (caller >= kFirstMenuRow && caller <= kLastItemRow) savedMenuRow_ = caller;
  try {
    // Stands inside the try, so that an F10 during a new project's prologue restarts the editor
    // too.
    if (state_.new_project_flag() == mode::NEW_PROJECT) buildingPrologue(true);
    return mainMenu();
  } catch (const Restart&) {
    screen_.setCursorVisible(false);
    state_.caller_code() = static_cast<std::int16_t>(savedMenuRow_);
    return std::string(kProgramName);
  }
}

// ---------------------------------------------------------------- shared routines

FieldEntry BackgroundEditor::input(int maxLength, int fillIndex, CharClass charClass, bool updateMode,
                                   const std::function<bool(const Key&)>& screenKeys) {
  FieldInputContext context;
  context.entryMode = updateMode ? mode::UPDATE_ENTRY : mode::FIRST_ENTRY;
  // F8 and F10 are taken first, so screenKeys never sees them. It is captured by reference and may
  // be used only while input() runs.
  context.keyTrap = [this, &screenKeys](const Key& key) {
    if (key.isScan(keys::kF8) || key.isScan(keys::kF10)) return trapKey(key);
    // An empty std::function would throw when called, hence the test.
    return screenKeys ? screenKeys(key) : false;
  };
  return fieldInput(session_, maxLength, fillIndex, charClass, kInputRules, context);
}

int BackgroundEditor::pickReference(const std::vector<std::string>& entries, int startEntry) {
  // The lr:: is needed, since the member of the same name hides the free function here. F8 and F10
  // work in the list through trapKey(), whose result is not used.
  return lr::pickReference(session_, entries, startEntry, true, [this](const Key& key) { trapKey(key); });
}

// Returns only with a chosen row. Help, Esc and Delete lead back to the selection, while F10
// leaves by exception.
int BackgroundEditor::choose(std::span<const int> rows, int column, int startRow) {
  int row = startRow;
  for (;;) {
    flushKeys(session_);
    const RawSelection selection = boxSelectRaw(session_, rows, column, row);
    // Kept for the next round, so that the cursor comes back from the help to where it stood and
    // not to startRow.
    row = selection.row;
    switch (selection.exit) {
      case RawSelectExit::Chosen:
        return row;
      case RawSelectExit::Help:
        showHelp();
        break;
      case RawSelectExit::F10:
        // Throws, so control does not fall into the cases below.
        restart();
      case RawSelectExit::Escape:
      case RawSelectExit::Delete:
        break;
    }
  }
}

// Both ends are included: 6 to 9 offers the rows 6, 7, 8 and 9.
int BackgroundEditor::choose(int firstRow, int lastRow, int column, int startRow) {
  std::vector<int> rows;
  for (int row = firstRow; row <= lastRow; ++row) rows.push_back(row);
  return choose(rows, column, startRow);
}

// Returns false for every key, F8 included once its help has closed; F10 does not return, because
// restart() throws.
bool BackgroundEditor::trapKey(const Key& key) {
  if (key.isScan(keys::kF8)) showHelp();
  if (key.isScan(keys::kF10)) restart();
  return false;
}

void BackgroundEditor::restart() { throw Restart{}; }

void BackgroundEditor::showHelp() {
  // The help needs a second video page, so a monochrome screen only gets the bell. The test comes
  // before HelpPageScope, which would switch pages.
  if (monochrome_) {
    screen_.bell();
    return;
  }
  // Must be created before the colours change below, because it saves the ones in force.
  HelpPageScope helpPage(screen_);
  if (state_.monitor_type == 2) {
    screen_.setColor(15, 1);
    screen_.setBorder(9);
  }
  // Lines run down from row 4: the 19 of page 1 end in row 22. A page can hold 21 before it
  // reaches the key line in row 25.
  const auto showPage = [this](std::span<const std::string_view> lines) {
    screenHeader(session_, kHelpTitle, 2, 26);
    screen_.printAt(25, 1, kHelpKeys);
    int row = 4;
    for (const std::string_view line : lines) screen_.printAt(row++, 1, line);
  };
  // Enter or Esc, and F10 which is enabled here as well.
  const auto waitEnterOrEsc = [this]() {
    for (;;) {
      flushKeys(session_);
      const Key key = session_.keyboard().waitKey();
      // The exception passes through helpPage, so page 0 is back before run() catches it.
      if (key.isScan(keys::kF10)) restart();
      if (key.isPlain(keys::kEnter) || key.isPlain(keys::kEsc)) return key;
    }
  };
  showPage(kHelpPage1);
  // Esc skips page 2. On page 2 both keys end the help, so the key returned there does not matter.
  if (waitEnterOrEsc().isPlain(keys::kEsc)) return;
  showPage(kHelpPage2);
  waitEnterOrEsc();
}

// ---------------------------------------------------------------- main menu

void BackgroundEditor::drawMainMenu() {
  screenHeader(session_, {}, 2, 1);
  screen_.printAt(4, 18, "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
  for (const MenuLine& line : kMenuLines) {
    std::string text = kMenuLineStart + std::string(line.text);
    if (line.category) {
      const auto element = store_map::categoryInfo(*line.category).count_element;
      // Counts are read at each drawing, so the menu is up to date after an item list closes. Each
      // category in kMenuLines must have a count_element, as it is dereferenced unchecked.
      text += countText(state_.project_header[static_cast<std::size_t>(*element)]);
    }
    screen_.printAt(line.row, 1, text);
  }
  screen_.printAt(16, 20, "EXITS TO OTHER FUNCTIONS");
  screen_.printAt(17, 20, "------------------------");
  screen_.printAt(23, 21, kHelpKeyLine);
  promptLine(session_, 5);
}

// Loops until a row that leads to another program is chosen, and returns that program's name. Such
// an exit first sets the shared codes the next program finds; the other rows do their work and the
// menu is drawn again.
std::string BackgroundEditor::mainMenu() {
  int startRow = savedMenuRow_;
  for (;;) {
    drawMainMenu();
    const int row = choose(kMenuRows, kMenuBoxColumn, startRow);
    markBox(session_, row, kMenuBoxColumn);
    // Row 6 and the exits 18 to 21 are not remembered: after Expenses (11) and then the prologue
    // (6), the cursor returns to row 11.
    if (row > kFirstMenuRow && row <= kLastItemRow) savedMenuRow_ = row;
    // Set before the switch, so that a failed write in case 18 can override it for one round.
    startRow = savedMenuRow_;
    switch (row) {
      case 6:
        buildingPrologue(false);
        break;
      case 12:
        standardFactors();
        break;
      case 14:
        state_.caller_code() = mode::MREF_FROM_BACKGROUND;
        return "LRRPTMT1";
      case 18:
        // The write comes before the shared codes are set, so after a failure they are unchanged
        // and the menu goes on.
        if (!writeBackgroundFile()) {
          // Keeps the cursor on this row for another try, without changing the remembered row.
          startRow = kTenantMaintenanceRow;
          break;
        }
        state_.chain_argument() = mode::NO_ARGUMENT;
        state_.return_code() = mode::TO_TENANT_MENU;
        state_.caller_code() = mode::NO_CALLER;
        state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
        // Without the units of rents and sales the tenant prologue comes first.
        if (state_.min_rent_unit() == 0 || state_.sales_volume_unit() == 0) return "LRKYV09";
        return "LRKYVT18";
      case 19:
        state_.caller_code() = mode::RECOVERIES_FROM_BACKGROUND;
        return "LRKYVT11";
      case 20:
        state_.chain_argument() = mode::NO_ARGUMENT;
        state_.caller_code() = mode::NO_CALLER;
        return "LRDDBT12";
      case 21:
        state_.caller_code() = mode::NO_CALLER;
        state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
        return "LRCONVA5";
      default:
        // Rows 7 to 11 and 13 arrive here, and each of them has a category.
        itemList(*menuLine(row).category);
        break;
    }
  }
}

// Only a DosError becomes false, after the message has been shown and a key pressed; other
// exceptions go on to the caller.
bool BackgroundEditor::writeBackgroundFile() {
  try {
    background_file::writeImage(session_);
    return true;
  } catch (const DosError& error) {
    // The old file stays as it was; everything entered is still in the store.
    screen_.bell();
    screen_.clearRow(kMessageRow);
    screen_.printAt(kMessageRow, 1,
                    "ERROR " + std::to_string(error.number()) + " (" + std::string(dosErrorMeaning(error.number())) +
                        ") WHILE WRITING " + background_file::fileName(state_) + ". Press any key...");
    // Without this wait the message would be lost at once, as mainMenu() redraws the screen after
    // a failure.
    anyKeyWait(session_);
    return false;
  }
}

namespace {

// Each start builds a new editor, so its members do not last from one start to the next; the
// caller code carries the menu row across.
std::string runBackgroundEditor(Session& session) { return BackgroundEditor(session).run(); }

// Registered under the same name that run() returns after an F10.
const ProgramRegistration kRegistration{BackgroundEditor::kProgramName, &runBackgroundEditor};

}  // namespace

}  // namespace lr
