// LRMENU40: the report menu. Starts the computation, the reports and the
// purchase/sale yield analysis by name, and changes the page size and the
// printer control sequences for the rest of the run.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Every entry line: 20 blanks, the box, a blank and a hyphen; the box's
// inner position is column 22.
const std::string kEntryPrefix = std::string(20, ' ') + "[ ] -";
constexpr int kBoxColumn = 22;
constexpr int kFirstRow = 5;
constexpr int kLastRow = 21;
// A choice is its row minus 4: row 5 is choice 1 and row 21 is choice 17. kLastRow therefore has
// to move whenever kMainEntries gains or loses an entry.
constexpr int kChoiceOffset = kFirstRow - 1;

// These numbers are 1-based positions in kMainEntries. run() and entryLine() switch on them, so
// inserting or moving an entry means renumbering them here.
constexpr int kComputeChoice = 1;
constexpr int kCashFlowMenuChoice = 4;
constexpr int kRevenueMenuChoice = 5;
constexpr int kPageSizeChoice = 15;
constexpr int kPrinterSequenceChoice = 16;

constexpr std::string_view kMainMenu = "LRMENU10";

// The entries of the main screen, choice 1 on row 5; an empty program is
// one of the sub-menus or dialogues.
struct MenuEntry {
  std::string_view text;
  std::string_view program;
};

// The two "##" of choice 15 are number fields that entryLine() fills with the current page size.
// The length of the texts of choices 15 and 16 also matters, because their dialogues type into
// fixed columns of the same lines.
constexpr std::array<MenuEntry, 17> kMainEntries{{
    {" COMPUTE TENANT REVENUES", "LRCOMKYV"},
    {" AVERAGE OCCUPANCY REPORT", "LRRPTSF1"},
    {" ASSUMPTIONS REPORT", "LRRPTTA1"},
    {" ANNUAL OR MONTHLY CASH FLOW REPORTS", ""},
    {" ANNUAL OR MONTHLY REVENUE REPORTS", ""},
    {" EXPIRATION REPORT", "LRRPTER1"},
    {" LEASE ABSTRACT REPORT", "LRRPTLA1"},
    {" LEASE PRESENT VALUE REPORT", "LRRPTLPV"},
    {" MINIMUM RENT RECONCILIATION REPORT", "LRRPTRN1"},
    {" MNEMONIC REFERENCE TABLE", "LRRPTMT1"},
    {" PURCHASE/SALE YIELD ANALYSIS", "LRFXLD12"},
    {" RENT ROLL REPORT", "LRRPTRR1"},
    {" TENANT AGING REPORT", "LRRPTAG1"},
    {" TENANT REGISTER", "LRRPTTO1"},
    {" CHANGE COLUMNS/LINES FROM ## BY ##", ""},
    {" SELECT PRINTER CONTROL SEQUENCE(S)", ""},
    {" EXIT TO MAIN MENU", kMainMenu},
}};

// A sub-menu: rows 6 to 9, the last one returning to the main screen.
constexpr int kSubMenuFirstRow = 6;
using SubMenu = std::array<MenuEntry, 4>;

// The last entry has an empty program, which subMenu() turns into "no program" so that run() goes
// back to the main screen.
constexpr SubMenu kCashFlowMenu{{
    {" Annual Cash Flow Report", "LRRPTCF1"},
    {" Monthly Cash Flow Report (MCF/FLOWDEX Compute)", "LRRPTCF9"},
    {" Static Pro Forma (MCF/FLOWDEX Compute)", "LRRPTCF8"},
    {" Return to Report Menu", ""},
}};

constexpr SubMenu kRevenueMenu{{
    {" Annual Tenant Revenue Report (All Revenues)", "LRRPTTR1"},
    {" Annual Tenant Revenue Report (Selected Revenues)", "LRRPTGR1"},
    {" Monthly Selected Revenue Report (Monthly Compute)", "LRRPTMR1"},
    {" Return to Report Menu", ""},
}};

// The digits of printer_sequence_choice, in the order the sequences were chosen.
struct PrinterChoiceDigits {
  std::array<int, 3> inChosenOrder{};  // units, tens, hundreds

  // The units digit is the first sequence chosen, so 312 gives {2, 1, 3}: sequence 2 first, then
  // 1, then 3.
  static PrinterChoiceDigits of(int choice) {
    const int hundreds = floorDivide(choice, 100);
    const int tens = floorDivide(choice - 100 * hundreds, 10);
    const int units = choice - 100 * hundreds - 10 * tens;
    return PrinterChoiceDigits{{units, tens, hundreds}};
  }

  // Rounds down where C++ division rounds towards zero: -7 by 10 gives -1, not 0. This keeps the
  // tens and units of a negative choice within 0 to 9; -7 splits into hundreds -1, tens 9 and
  // units 3. The divisor must be positive.
  static int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
  }
};

// One visit to the menu. run() loops over the main screen until a choice names a program, and the
// sub-menus and dialogues return into that loop. Changes go straight into the shared state, so
// they outlast this object.
class ReportMenu {
 public:
  explicit ReportMenu(Session& session) : session_(session), state_(session.state) {}

  std::string run() {
    enterMenu();
    for (;;) {
      drawMainScreen();
      const int choice = selectRow(kFirstRow, kLastRow) - kChoiceOffset;
      // The index is valid only while selectRow() returns a row from kFirstRow to kLastRow; there
      // is no further check here.
      const MenuEntry& entry = kMainEntries[static_cast<std::size_t>(choice - 1)];
      // Entries with a program leave the menu at once, including the exit entry, which names the
      // main menu. Only the four entries without one reach the switch.
      if (!entry.program.empty()) return std::string(entry.program);
      // Stays empty after a dialogue or a sub-menu's return entry. The loop then draws the main
      // screen again, which shows the new page size or printer sequences.
      std::optional<std::string_view> program;
      switch (choice) {
        case kCashFlowMenuChoice:
          program = subMenu(kCashFlowMenu);
          break;
        case kRevenueMenuChoice:
          program = subMenu(kRevenueMenu);
          break;
        case kPageSizeChoice:
          pageSizeDialogue();
          break;
        case kPrinterSequenceChoice:
          printerSequenceDialogue();
          break;
        default:
          break;
      }
      if (program) return std::string(*program);
    }
  }

 private:
  // Entry steps: the mode words cleared (element 3 kept), the cursor hidden,
  // the printer choice digits taken.
  void enterMenu() {
    capsLockForce(session_);
    state_.clearModeWordsKeepingReserved();
    session_.screen().setCursorVisible(false);
    // Taken on entry so that sequences chosen earlier in the run appear on the first drawing of
    // the menu.
    digits_ = PrinterChoiceDigits::of(state_.printer_sequence_choice());
  }

  void header() {
    screenHeader(session_, "REPORT MENU", 2, 35);
    promptLine(session_, 5);
  }

  std::string entryLine(int choice) {
    const MenuEntry& entry = kMainEntries[static_cast<std::size_t>(choice - 1)];
    std::string line = kEntryPrefix + std::string(entry.text);
    switch (choice) {
      case kComputeChoice:
        if (state_.generate_transfer_files() == 1) line += " (Generate FLOWDEX Files)";
        break;
      case kPageSizeChoice:
        // Fills the two "##" fields of the entry text, columns first and lines second.
        line = formatTemplate(line, state_.columns_per_page, state_.lines_per_page);
        break;
      case kPrinterSequenceChoice:
        if (state_.printer_sequence_choice() != 0) {
          line += ":";
          for (const int digit : digits_.inChosenOrder) {
            // Digits are filled from the units upwards, so the first 0 marks the end of the
            // choice. A choice of 12 gives {2, 1, 0} and lists 2, then 1.
            if (digit == 0) break;
            line += formatTemplate(" #", digit);
          }
        }
        break;
      default:
        break;
    }
    return line;
  }

  void drawMainScreen() {
    header();
    for (int choice = 1; choice <= static_cast<int>(kMainEntries.size()); ++choice) {
      session_.screen().printAt(choice + kChoiceOffset, 1, entryLine(choice));
    }
  }

  // Box selection over the rows; the chosen box gets its "X".
  int selectRow(int firstRow, int lastRow) {
    const int row = boxSelect(session_, firstRow, lastRow, kBoxColumn, firstRow);
    markBox(session_, row, kBoxColumn);
    return row;
  }

  // The program a sub-menu starts, or nothing for "Return to Report Menu".
  std::optional<std::string_view> subMenu(const SubMenu& entries) {
    header();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      session_.screen().printAt(kSubMenuFirstRow + static_cast<int>(i), 1, kEntryPrefix + std::string(entries[i].text));
    }
    const int row = selectRow(kSubMenuFirstRow, kSubMenuFirstRow + static_cast<int>(entries.size()) - 1);
    const MenuEntry& entry = entries[static_cast<std::size_t>(row - kSubMenuFirstRow)];
    // An empty optional tells run() to stay in the menu, whereas an empty string would be returned
    // as a program name.
    if (entry.program.empty()) return std::nullopt;
    return entry.program;
  }

  // A new page size figure at (row, column): Enter alone keeps the old one,
  // 0 is asked again.
  void askPageFigure(int column, std::int16_t& figure) {
    // 15 + 4 = row 19, the line of the page size entry itself, so the new figure is typed over the
    // old one.
    constexpr int kRow = kPageSizeChoice + kChoiceOffset;
    constexpr int kUnderscore = 1;
    for (;;) {
      session_.screen().printAt(kRow, column, fillField(session_, kUnderscore, 2));
      session_.screen().locate(kRow, column);
      const FieldEntry entry = fieldInput(session_, 2, kUnderscore, CharClass::Digits);
      if (entry.empty()) return;
      const long long value = roundHalfAway(readNumber(entry.entered()));
      if (value > 0) {
        // The field takes two digits, so the value is at most 99 and fits the 16-bit figure. It is
        // written into the shared state immediately.
        figure = static_cast<std::int16_t>(value);
        return;
      }
    }
  }

  void pageSizeDialogue() {
    session_.screen().printAt(25, 5, "          Enter new values for columns/lines, or " + std::string(glyph::kEnter) +
                                         " to bypass          ");
    // The prefix fills columns 1 to 25 and the first "##" is characters 28 and 29 of the entry
    // text, hence column 53. The second is characters 34 and 35, hence column 59.
    askPageFigure(53, state_.columns_per_page);
    askPageFigure(59, state_.lines_per_page);
  }

  void printerSequenceDialogue() {
    constexpr int kRow = kPrinterSequenceChoice + kChoiceOffset;
    // The colon follows the 25-column prefix and the 35 characters of the entry text. The three
    // digit fields lie at columns 63, 65 and 67.
    constexpr int kColonColumn = 61;
    constexpr int kUnderscore = 1;
    constexpr int kHighestSequence = 5;
    Screen& screen = session_.screen();
    screen.printAt(25, 5, "  Select up to three Printer Control Sequence Numbers from 1-5 in order   ");
    // A reference into the shared state, cleared before the first question. Enter on the first
    // field thus leaves no sequence chosen, unlike the page size dialogue, where Enter keeps the
    // old figure.
    std::int16_t& choice = state_.printer_sequence_choice();
    choice = 0;
    state_.continuation_code() = mode::CONFORM_THEN_REPORT_MENU;
    // Takes the values 1, 10 and 100. Choosing 2, 1 and 3 builds 2 + 10 + 300 = 312, the layout
    // PrinterChoiceDigits::of() takes apart. The largest result, 555, fits 16 bits.
    int placeValue = 1;
    for (int k = 1; k <= 3; ++k) {
      std::optional<int> digit;
      // A digit outside 1 to 5 is asked again in the same field. Repeats are accepted, so 2
      // entered twice gives 22.
      for (;;) {
        const int column = kColonColumn + 2 * k;
        screen.printAt(kRow, kColonColumn, ":      ");
        screen.printAt(kRow, column, fillField(session_, kUnderscore, 1));
        screen.locate(kRow, column);
        const FieldEntry entry = fieldInput(session_, 1, kUnderscore, CharClass::Digits);
        if (entry.empty()) break;
        const int value = entry.text[0] - '0';
        if (value >= 1 && value <= kHighestSequence) {
          digit = value;
          break;
        }
      }
      // An empty field ends the whole dialogue, so no 0 can stand between two chosen digits;
      // entryLine() depends on that.
      if (!digit) break;
      choice = static_cast<std::int16_t>(choice + *digit * placeValue);
      placeValue *= 10;
    }
    // The digits are a copy of the choice and must be taken again here, or the redrawn menu line
    // would list the earlier sequences.
    digits_ = PrinterChoiceDigits::of(choice);
  }

  Session& session_;
  SharedState& state_;
  PrinterChoiceDigits digits_;
};

std::string runReportMenu(Session& session) { return ReportMenu(session).run(); }

const ProgramRegistration kRegistration{"LRMENU40", &runReportMenu};

}  // namespace

}  // namespace lr
