// LRKYVT11: the project's global recoveries: the list of up to 30, the method selection and the method pages,
// and the global escalation group page; back to the background data or the tenant program.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "background/recovery_page_kit.h"
#include "background/recovery_pages.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Shows the global recoveries with a box for each, then edits the chosen one or adds a new one,
// and repeats until the return line is picked. The list turns a cursor position into a number,
// which run compares with the current count to tell an entry from the add and return lines. An
// edit works on a copy of the recovery: method selection, mnemonic, then the method's page, and
// the store is written only when all of them finish. One page engine serves the list help, the
// selection and the pages, and the count in the shared state drives the whole list layout.
constexpr int kFirstRow = 5;
constexpr int kEntriesPerColumn = 15;
constexpr int kLeftEntryColumn = 11;
constexpr int kRightEntryColumn = 46;
constexpr int kLeftLineColumn = 19;
constexpr int kRightLineColumn = 54;
// Boxes of entries and of the lines below them must fall in the same column, since the cursor
// moves straight down through both: an entry from column 11 and a line from column 19 both put
// their box at 20.
constexpr int kLeftBoxColumn = 20;
constexpr int kRightBoxColumn = 55;
constexpr int kUpdateColumn = 4;
constexpr int kMnemonicRow = 3;
constexpr int kMnemonicLabelColumn = 61;
constexpr int kMnemonicColumn = 76;
constexpr int kPromptRow = 25;
constexpr int kSelectionMessageRow = 18;
constexpr int kSelectionMessageColumn = 19;
constexpr int kListHelpPage = 35;
constexpr int kGroupHelpPage = 36;
constexpr std::string_view kTitle = "GLOBAL RECOVERIES";
constexpr int kTitleColumn = 31;

// Indexed by method number less one and padded to nine characters, the width of the label field in
// drawList.
constexpr std::array<std::string_view, 7> kMethodLabels{"CPI Adj :", "Pro Rata:", "Amounts :", "Rates   :",
                                                        "GL group:", "% Sales :", "Dir Inp :"};

std::string refusalText(PageAction action) {
  switch (action) {
    case PageAction::PAGE_DOWN:
      return "    [PgDn] Not allowed until this page is complete.";
    case PageAction::PAGE_UP:
      return "    [PgUp] Not allowed until this page is complete.";
    default:
      return "     [End] Not allowed until this page is complete.";
  }
}

// Sets up the single engine of this program, so these choices hold for the method pages and the
// list help alike.
PageEngineStyle globalRecoveryStyle() {
  PageEngineStyle style;
  style.help_title = "GLOBAL RECOVERY HELP SCREEN";
  style.help_title_column = 27;
  style.renewals_on_first_page = false;
  style.home_needs_complete_page = false;
  style.refusal_text = refusalText;
  return style;
}

// ------------------------------------------------------------ the group page

// The members of a global escalation group: up to seven global recoveries
// picked with F1, kept in order without gaps; the group cannot name itself.
class GroupPage : public recovery_pages::MethodPage {
 public:
  // ownNumber is the number of the group being edited, which may not be in the list yet when it is
  // a new one; take refuses it as a member.
  GroupPage(RecoveryPageSetting& setting, EditedRecovery& recovery, int ownNumber)
      : MethodPage(setting, recovery, RecoveryMethod::GLOBAL_ESCALATION,
                   recovery_pages::PageLayout{9, 10, 1, kMostGroupMembers, 0, 0, kGroupHelpPage}),
        own_(ownNumber) {}

 private:
  // The count comes from stored data, so it is clamped before it is used to index the
  // seven-element arrays.
  int members() const { return std::clamp(code(1), 0, kMostGroupMembers); }

  // Writes all seven fields, so that a member removed by deleteAt disappears from the screen.
  // Field k shows C[1+k], because C[1] holds the count.
  void showValues() override {
    for (int k = 1; k <= kMostGroupMembers; ++k) {
      const std::string mnemonic = k <= members() ? mnemonicOf(recovery_pages::kGlobalRecoveryList, code(1 + k)) : "";
      const FieldDescriptor d = engine().descriptor(k);
      screen().printAt(d.row, d.column, mnemonic.empty() ? std::string("____") : mnemonic);
    }
  }

  // The members compacted: C[1] their number, C[2].. their numbers in order.
  void compact(std::array<int, kMostGroupMembers> numbers) {
    // Zeros in the list are gaps. The list 4, 0, 9 becomes C[1] = 2, C[2] = 4, C[3] = 9, and the
    // remaining places are zeroed. Working from a copy means the overwriting of C cannot disturb
    // the numbers still to be placed.
    int n = 0;
    for (const int number : numbers)
      if (number != 0) set(2 + n++, static_cast<float>(number));
    for (int k = n; k < kMostGroupMembers; ++k) set(2 + k, 0.0f);
    set(1, static_cast<float>(n));
  }
  std::array<int, kMostGroupMembers> numbers() const {
    std::array<int, kMostGroupMembers> list{};
    for (int k = 0; k < members(); ++k) list[static_cast<std::size_t>(k)] = code(2 + k);
    return list;
  }

  // A pick on a filled field replaces that member. One beyond the first free field is pulled back
  // to it: with two members, a pick on field 6 becomes member 3. The result is the first free
  // field afterwards, or the last field once the group is full; nullopt means that nothing was
  // changed.
  std::optional<int> take(int field, const PageResult& result) override {
    if (result.entry_kind != EntryKind::REFERENCE || result.reference == own_) return std::nullopt;
    auto list = numbers();
    list[static_cast<std::size_t>(std::min(field, members() + 1) - 1)] = result.reference;
    compact(list);
    return std::min(members() + 1, kMostGroupMembers);
  }

  // Zeroing the place and compacting moves the later members up: deleting field 2 of 4, 7, 9
  // leaves 4, 9. A field past the last member has nothing to delete.
  void deleteAt(int field) override {
    if (field > members()) return;
    auto list = numbers();
    list[static_cast<std::size_t>(field - 1)] = 0;
    compact(list);
  }

  int own_;
};

// ------------------------------------------------------------ the program

class GlobalRecoveries {
 public:
  explicit GlobalRecoveries(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), engine_(session, globalRecoveryStyle()) {
    const ResidentStore& store = session.store;
    // Cost center numbers are read once at the start of the program and handed to the pages from
    // this copy.
    for (int n = 1; n <= static_cast<int>(costCenters_.size()); ++n)
      costCenters_[static_cast<std::size_t>(n - 1)] = store.get(store_map::kCostCenterNumbers[n - 1]);
  }

  std::string run() {
    capsLockForce(session_);
    for (;;) {
      drawList();
      const int choice = chooseFromList();
      const int n = count();
      // With 7 entries, choice 8 is the add line and 9 the return line. With a full list there is
      // no add line, so the number after the last entry already means return.
      if (choice > n && !(choice == n + 1 && n < kMostGlobalRecoveries)) return leave();
      state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
      editGlobal(choice);
    }
  }

 private:
  int count() const { return std::clamp<int>(state_.global_recovery_count(), 0, kMostGlobalRecoveries); }

  // Return rules: back to the background data menu, or to the tenant program.
  std::string leave() {
    // The caller code also picks the wording of the return line in drawList, so it must stay set
    // until the program is left.
    if (state_.caller_code() == mode::RECOVERIES_FROM_BACKGROUND) {
      state_.caller_code() = mode::NO_CALLER;
      return "LRKYVN16";
    }
    return "LRKYVT18";
  }

  // ---------------------------------------------------------------- the list

  // Where the line after the entries goes: below the last entry, in its column.
  int lineColumn() const { return count() <= kEntriesPerColumn ? kLeftLineColumn : kRightLineColumn; }
  // With 7 entries the lines start in row 12 of the left column. With 15 they still stand on the
  // left, in row 20; the 16th entry moves them to row 6 on the right.
  int lineRow() const { return kFirstRow + (count() <= kEntriesPerColumn ? count() : count() - kEntriesPerColumn); }
  bool hasAddLine() const { return count() < kMostGlobalRecoveries; }

  void drawList() {
    screenHeader(session_, kTitle, 2, kTitleColumn);
    promptLine(session_);
    const int n = count();
    if (n > 0) screen_.printAt(kFirstRow, kUpdateColumn, "Update ");
    for (int k = 1; k <= n; ++k) {
      // A block whose method number is outside the known range is listed with a blank label
      // instead of indexing past the table.
      const int method = globalRecoveryBlock(session_.store, k).methodNumber();
      const std::string label =
          method >= 1 && method <= kRecoveryMethods ? std::string(kMethodLabels[static_cast<std::size_t>(method - 1)]) : "";
      const bool left = k <= kEntriesPerColumn;
      // Entry 1 is in row 5 on the left, and entry 16 in row 5 on the right.
      screen_.printAt(left ? k + 4 : k - 11, left ? kLeftEntryColumn : kRightEntryColumn,
                      formatTemplate("Rec _### [ ] \\       \\\\  \\", k, label,
                                     globalRecoveryMnemonic(session_.store, k)));
    }
    // The return line takes the row after the add line, or the add line's own row when the list is
    // full. lastRowOf and run count on this order.
    int row = lineRow();
    if (hasAddLine())
      screen_.printAt(row++, lineColumn(), formatTemplate("[ ] Add ## Recoveries", kMostGlobalRecoveries - n));
    screen_.printAt(row, lineColumn(),
                    state_.caller_code() == mode::RECOVERIES_FROM_BACKGROUND ? "[ ] Return to NOI Menu"
                                                                             : "[ ] Return to Tenant Menu");
  }

  // The boxes of a column: its rows from the first.
  int lastRowOf(int column) const {
    const int n = count();
    const int lines = hasAddLine() ? 2 : 1;
    if (column == kLeftBoxColumn) return kFirstRow - 1 + (n <= kEntriesPerColumn ? n + lines : kEntriesPerColumn);
    return n <= kEntriesPerColumn ? 0 : kFirstRow - 1 + n - kEntriesPerColumn + lines;
  }

  // Up and Down within a column, Left and Right to the nearest box of the
  // other column at or above the cursor row; Enter marks the box. The
  // choice is (row - 4) + 15 x INT(column / 40).
  int chooseFromList() {
    // The cursor starts in the column that holds the add and return lines.
    int column = count() > kEntriesPerColumn ? kRightBoxColumn : kLeftBoxColumn;
    int row = kFirstRow;
    flushKeys(session_);
    for (;;) {
      screen_.setCursorVisible(true);
      screen_.locate(row, column);
      const Key key = session_.keyboard().waitKey();
      const int last = lastRowOf(column);
      if (key.isScan(keys::kUp)) {
        row = row == kFirstRow ? last : row - 1;
      } else if (key.isScan(keys::kDown)) {
        row = row >= last ? kFirstRow : row + 1;
      } else if (key.isScan(keys::kLeft) || key.isScan(keys::kRight)) {
        const int other = column == kLeftBoxColumn ? kRightBoxColumn : kLeftBoxColumn;
        const int otherLast = lastRowOf(other);
        // A column in use has at least row 5, so the 0 of an unused right column keeps the cursor
        // where it is. Otherwise the row is cut to the other column's end: from row 19 on the left
        // with 16 entries it lands in row 7.
        if (otherLast >= kFirstRow) {
          column = other;
          row = std::min(row, otherLast);
        }
      } else if (key.isPlain(keys::kEnter)) {
        markBox(session_, row, column);
        // Integer division gives 0 for column 20 and 1 for column 55, so row 5 yields 1 on the
        // left and 16 on the right, the same numbering as in drawList.
        return (row - 4) + kEntriesPerColumn * (column / 40);
      } else if (key.isScan(keys::kF8)) {
        // The help pages are set for each request because the engine is shared with the selection
        // and the method pages.
        engine_.parameters().help_pages = {kListHelpPage, 0, 0};
        engine_.showHelp();
      } else if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) {
        drawList();
      }
    }
  }

  // ---------------------------------------------------------------- one global recovery

  void drawHeading(int g, const std::string& mnemonic) {
    screenHeader(session_, kTitle, 2, kTitleColumn);
    screen_.printAt(kMnemonicRow, 1, formatTemplate("Global Recovery _###", g));
    screen_.printAt(kMnemonicRow, kMnemonicLabelColumn, "Reference name:");
    screen_.printAt(kMnemonicRow, kMnemonicColumn, mnemonic.empty() ? fillField(session_, 0, 4) : mnemonic);
  }

  // g is an existing number or the count plus one. Each early return leaves the store's recovery
  // and the count as they were, so an abandoned addition does not show up in the list.
  void editGlobal(int g) {
    const bool existing = g <= count();
    EditedRecovery recovery;
    std::string mnemonic;
    if (existing) {
      recovery.block = globalRecoveryBlock(session_.store, g);
      recovery.name = globalRecoveryName(session_.store, g);
      mnemonic = globalRecoveryMnemonic(session_.store, g);
    } else {
      recovery.name = std::string(kRecoveryNameChars, ' ');
    }
    const int current = existing ? recovery.block.methodNumber() : 0;
    drawHeading(g, mnemonic);
    const MethodChoice choice =
        chooseRecoveryMethod(session_, engine_, current, false, {kListHelpPage, 0, 0}, [&] {
          if (existing) {
            screen_.printAt(kSelectionMessageRow, kSelectionMessageColumn,
                            "Press " + std::string(glyph::kEnter) + " to update, or select another to redo");
          }
        });
    if (choice.exit != MethodChoice::Exit::CHOSEN) return;

    // Choosing the method that the recovery already has updates it; a different method, or a new
    // recovery, is treated as a first entry.
    const bool update = existing && static_cast<int>(choice.method) == current;
    state_.entry_mode() = update ? mode::UPDATE_ENTRY : mode::FIRST_ENTRY;
    RecoveryPageSetting setting(session_, engine_);
    setting.global = true;
    setting.number_text = formatTemplate("Global _# ##", g);
    setting.continued_allowed = true;
    setting.cost_centers = costCenters_;
    setting.cost_center_count = std::clamp<int>(state_.cost_center_count(), 0, static_cast<int>(costCenters_.size()));
    // Captures the mnemonic by reference, so a heading drawn after before_fields has run shows the
    // newly entered one. The callbacks use locals of this method and must not outlive it.
    setting.draw_heading = [&] { drawHeading(g, mnemonic); };
    // Records that F10 ended the mnemonic entry, so that the edit is dropped whatever exit the
    // page then reports.
    bool left = false;
    setting.before_fields = [&] {
      const std::optional<std::string> entered = enterMnemonic(g, mnemonic);
      if (!entered) {
        left = true;
        return false;
      }
      mnemonic = *entered;
      return true;
    };

    RecoveryPageExit exit;
    if (choice.method == RecoveryMethod::GLOBAL_ESCALATION) {
      // The group page is built here because it needs the recovery's own number; the other methods
      // go through the common function.
      GroupPage page(setting, recovery, g);
      exit = page.show();
    } else {
      exit = showRecoveryMethodPage(setting, choice.method, recovery);
    }
    if (left || exit == RecoveryPageExit::ESCAPE) return;
    if (!readyToStore(recovery.block, !existing)) return;
    putGlobalRecoveryBlock(session_.store, g, recovery.block);
    putGlobalRecoveryMnemonic(session_.store, g, mnemonic);
    putGlobalRecoveryName(session_.store, g, recovery.name);
    // The count is raised after the block, mnemonic and name are in place. As g is then the old
    // count plus one, the list stays without gaps.
    if (!existing) state_.global_recovery_count() = static_cast<std::int16_t>(g);
  }

  // The mnemonic, entered first: an empty entry keeps the stored one (in
  // update mode); one that another global recovery has is asked again.
  // nullopt when F10 leaves.
  std::optional<std::string> enterMnemonic(int g, const std::string& stored) {
    screen_.clearRow(kPromptRow);
    screen_.printAt(kPromptRow, 1, "Enter  4 alphameric characters");
    for (;;) {
      // Printed on each pass, so a refused mnemonic is replaced by the stored one or by the blank
      // fill before the next try.
      screen_.printAt(kMnemonicRow, kMnemonicColumn, stored.empty() ? fillField(session_, 0, 4) : stored);
      screen_.locate(kMnemonicRow, kMnemonicColumn);
      bool stopped = false;
      FieldInputContext context;
      context.keyTrap = [&stopped](const Key& key) {
        // The trap ends the input for F10 alone, and the flag tells that apart from an ordinary
        // empty entry, so it must be tested first.
        stopped = key.isScan(keys::kF10);
        return stopped;
      };
      const FieldEntry entry = fieldInput(session_, 4, 0, CharClass::Printable, FieldInputRules{CharClass::Numeric, "\"", false},
                                          context);
      if (stopped) return std::nullopt;
      if (entry.empty()) {
        // A new recovery has no mnemonic to fall back on, so an empty entry asks again.
        if (!stored.empty()) return stored;
        continue;
      }
      std::string mnemonic = entry.entered();
      // Brought to the full width before the comparison, so that a short entry is compared and
      // stored padded with blanks.
      mnemonic.resize(kGlobalMnemonicWidth, ' ');
      bool taken = false;
      // Number g itself is skipped, which lets an update enter its own mnemonic again.
      for (int k = 1; k <= count(); ++k)
        if (k != g && globalRecoveryMnemonic(session_.store, k) == mnemonic) taken = true;
      if (!taken) {
        screen_.printAt(kMnemonicRow, kMnemonicColumn, mnemonic);
        return mnemonic;
      }
    }
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  ScreenPageEngine engine_;
  std::array<std::int16_t, 20> costCenters_{};
};

// A fresh object for each start: what carries over between runs is held in the session.
std::string runGlobalRecoveries(Session& session) { return GlobalRecoveries(session).run(); }

const ProgramRegistration kRegistration{"LRKYVT11", &runGlobalRecoveries};

}  // namespace

}  // namespace lr
