/*
 * Draws the tenant program's box menus and turns the chosen screen row into an enum value or a
 * tenant number. A menu is drawn from the counts in the session's shared state, the key buffer is
 * flushed, and boxSelectRaw then reports a row, a help request or another exit. A chosen row is
 * marked on the screen and made into a choice by subtracting the row above the first box. Tenant
 * numbers that are typed instead pass through enterTenantNumber, and the record behind a number is
 * fetched by readTenantRecord, which openTenantRecord wraps to turn file errors into a message.
 */
#include "tenants/tenant_menus.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

constexpr int kMainMenuHelpPage = 3;
constexpr int kCreationMethodHelpPage = 12;
// Caps the reference list at nine rows; the deletion code has its own constant of the same name
// and value, and the two must stay equal.
constexpr int kMaxReferenceTenants = 9;

// MAIN TENANT MENU: boxes in column 40 on rows 7..18, choice = row - 6.
constexpr int kMainMenuBoxColumn = 40;
constexpr int kMainMenuFirstRow = 7;
// The order must follow MainTenantMenuItem, because the chosen row is cast straight to that enum.
// The padding puts each "[" in column 39, so the mark lands between the brackets in column 40.
constexpr std::array<std::string_view, 12> kMainMenuItems{
    "                Create Tenant records [ ]",
    "                Delete Tenant records [ ]",
    "                Update Tenant records [ ]",
    "                Reset Tenant Prologue [ ]",
    "              Reorder the Tenant File [ ]",
    "           Maintain Global Recoveries [ ]",
    "        Maintain Classification Codes [ ]",
    "       Maintain Sales Volume Profiles [ ]",
    "      Analyze and re-sort Tenant file [ ]",
    "     Update w/Global Search & Replace [ ]",
    "[ ] Exit to Background Data",
    "[ ] Return to Main Menu",
};
// The last two items (from the eleventh) start at the box's "[".
constexpr std::size_t kFirstBoxFirstItem = 10;

// Class menus: boxes in column 40 on rows 7..9, choice = row - 6.
constexpr int kClassMenuColumn = 5;
constexpr int kClassBoxColumn = 40;
constexpr int kClassFirstRow = 7;
constexpr int kClassLastRow = 9;
// Five columns of margin, this width and the 20 characters of " a Leasehold Tenant " put the "["
// in column 39, next to kClassBoxColumn. A verb longer than 14 characters would push the box out
// of line.
constexpr std::size_t kVerbWidth = 14;

// Creation method menu: rows 11..13, boxes in column 36, choice = row - 10.
constexpr int kMethodFirstRow = 11;
constexpr int kMethodColumn = 12;
constexpr int kMethodBoxColumn = 36;

// Placement menu: rows 15 and 16, boxes in column 36.
constexpr int kAddRow = 15;
constexpr int kInsertRow = 16;
constexpr int kPlacementBoxColumn = 36;

// Reference selection: boxes in column 38 from row 7.
constexpr int kReferenceColumn = 20;
constexpr int kReferenceBoxColumn = 38;
constexpr int kReferenceFirstRow = 7;

void showMenuHelp(ScreenPageEngine& helpPages, int page) {
  // showHelp takes no page argument, so the page has to be in the engine's parameters before the
  // call.
  helpPages.parameters().help_pages = {page, 0, 0};
  helpPages.showHelp();
}

// A zero or negative count reads as "(none entered)", so a bad count never shows as a number.
std::string countEntered(int count) {
  if (count <= 0) return "(none entered)";
  return "(" + std::to_string(count) + " entered)";
}

// Text already as wide as the field comes back whole, not cut; the test also keeps the unsigned
// subtraction from wrapping. "Create" in 14 columns gets 8 blanks in front.
std::string rightAligned(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

// Gives the width of the entry field: 7 needs 1 digit, 25 needs 2 and 100 needs 3. Zero counts as
// one digit.
int digitsOf(int number) { return number >= 100 ? 3 : number >= 10 ? 2 : 1; }

}  // namespace

// Only a chosen box leaves this function. Help stays in the inner loop and selects again without a
// redraw, while any other exit breaks to the outer loop, which draws the whole menu afresh.
MainTenantMenuItem mainTenantMenu(Session& session, ScreenPageEngine& helpPages) {
  Screen& screen = session.screen();
  for (;;) {
    screenHeader(session, "MAIN TENANT MENU", 5, 32);
    for (std::size_t i = 0; i < kMainMenuItems.size(); ++i) {
      // The last two items begin with their box, so they are printed one column left of the mark
      // position; the others carry their own padding from column 1.
      const int column = i >= kFirstBoxFirstItem ? kMainMenuBoxColumn - 1 : 1;
      screen.printAt(kMainMenuFirstRow + static_cast<int>(i), column, kMainMenuItems[i]);
    }
    flushKeys(session);
    promptLine(session, 5);
    const int lastRow = kMainMenuFirstRow + static_cast<int>(kMainMenuItems.size()) - 1;
    for (;;) {
      const RawSelection selection =
          boxSelectRaw(session, kMainMenuFirstRow, lastRow, kMainMenuBoxColumn, kMainMenuFirstRow);
      if (selection.exit == RawSelectExit::Help) {
        showMenuHelp(helpPages, kMainMenuHelpPage);
        continue;
      }
      if (selection.exit != RawSelectExit::Chosen) break;  // the menu again
      markBox(session, selection.row, kMainMenuBoxColumn);
      // Row 7 gives 7 - 6 = 1, CREATE, and row 18 gives 12, RETURN_TO_MAIN_MENU.
      return static_cast<MainTenantMenuItem>(selection.row - (kMainMenuFirstRow - 1));
    }
  }
}

void drawClassMenu(Session& session, ClassMenu menu) {
  struct Words {
    std::string_view name;
    std::string_view verb;
  };
  static constexpr std::array<Words, 4> kWords{{
      {"Creation Menu", "Create"},
      {"Deletion Menu", "Delete"},
      {"Update Menu", "Update"},
      {"Replication Menu", "Replicate"},
  }};
  // Indexed by the enum value, so kWords must keep the order of the ClassMenu enumerators.
  const Words& words = kWords[static_cast<std::size_t>(menu)];
  Screen& screen = session.screen();
  SharedState& state = session.state;
  screenHeader(session, "Tenant " + std::string(words.name), 5, 20);
  const std::string verb = rightAligned(words.verb, kVerbWidth);
  screen.printAt(kClassFirstRow, kClassMenuColumn,
                 verb + " a Leasehold Tenant [ ] " + countEntered(state.tenant_count()));
  screen.printAt(kClassFirstRow + 1, kClassMenuColumn,
                 verb + " a Reference Tenant [ ] " + countEntered(state.reference_tenant_count()));
  screen.printAt(kClassLastRow, kClassMenuColumn, "       Return to Main Tenant Menu [ ] ");
}

ClassMenuChoice classMenu(Session& session, ClassMenu menu, bool redraw) {
  if (redraw) {
    drawClassMenu(session, menu);
  } else {
    // Blanks the mark left by the previous choice and touches nothing else on the screen.
    for (int row = kClassFirstRow; row <= kClassLastRow; ++row) markBox(session, row, kClassBoxColumn, ' ');
  }
  flushKeys(session);
  promptLine(session, 5);
  for (;;) {
    const RawSelection selection =
        boxSelectRaw(session, kClassFirstRow, kClassLastRow, kClassBoxColumn, kClassFirstRow);
    // These menus have no help page, so a help request just selects again.
    if (selection.exit == RawSelectExit::Help) continue;
    // Leaving without a choice gives the same result as choosing the third line, so callers have
    // one case to handle.
    if (selection.exit != RawSelectExit::Chosen) return ClassMenuChoice::MAIN_TENANT_MENU;
    markBox(session, selection.row, kClassBoxColumn);
    return static_cast<ClassMenuChoice>(selection.row - (kClassFirstRow - 1));
  }
}

std::optional<CreationMethod> creationMethodMenu(Session& session, ScreenPageEngine& helpPages) {
  Screen& screen = session.screen();
  SharedState& state = session.state;
  const bool references = state.reference_tenant_count() > 0;
  // A reference tenant can also be the source of a replication, so either kind of tenant makes
  // that method usable.
  const bool anyTenants = state.tenant_count() > 0 || references;
  screen.printAt(kMethodFirstRow, kMethodColumn, "Create by Direct Input [ ]");
  screen.printAt(kMethodFirstRow + 1, kMethodColumn, "Create by Reference    [ ]");
  if (!references) screen.print(" N/A until Reference Tenants are created");
  screen.printAt(kMethodFirstRow + 2, kMethodColumn, "Create by Replication  [ ]");
  if (!anyTenants) screen.print(" N/A until Tenants are created");
  flushKeys(session);
  promptLine(session, 5);
  for (;;) {
    const RawSelection selection =
        boxSelectRaw(session, kMethodFirstRow, kMethodFirstRow + 2, kMethodBoxColumn, kMethodFirstRow);
    if (selection.exit == RawSelectExit::Help) {
      showMenuHelp(helpPages, kCreationMethodHelpPage);
      continue;
    }
    if (selection.exit != RawSelectExit::Chosen) return std::nullopt;
    const auto method = static_cast<CreationMethod>(selection.row - (kMethodFirstRow - 1));
    // Both checks come before markBox, so a method shown as N/A is refused without its box being
    // marked.
    if (method == CreationMethod::BY_REFERENCE && !references) continue;
    if (method == CreationMethod::BY_REPLICATION && !anyTenants) continue;
    markBox(session, selection.row, kMethodBoxColumn);
    return method;
  }
}

std::optional<PlacementChoice> placementMenu(Session& session) {
  Screen& screen = session.screen();
  screen.printAt(kAddRow, 17, "Add to File Order [ ]");
  // The label is 21 characters up to the "[", so starting in column 14 puts the box in column 36,
  // under the one on the row above.
  screen.printAt(kInsertRow, 14, "Insert before Tenant [ ] " + fillField(session, 1, 3));
  flushKeys(session);
  promptLine(session, 5);
  for (;;) {
    const RawSelection selection = boxSelectRaw(session, kAddRow, kInsertRow, kPlacementBoxColumn, kAddRow);
    if (selection.exit == RawSelectExit::Help) continue;
    if (selection.exit != RawSelectExit::Chosen) return std::nullopt;
    markBox(session, selection.row, kPlacementBoxColumn);
    if (selection.row == kAddRow) return PlacementChoice{Placement::ADD_TO_FILE_ORDER, 0};
    // The number goes where the fill characters stand.
    const auto before = enterTenantNumber(session, kInsertRow, kPlacementBoxColumn + 2, "", false);
    // With emptyCancels false, enterTenantNumber returns only a number within the range, so the
    // fallback of 1 merely unwraps the optional.
    return PlacementChoice{Placement::INSERT_BEFORE, before.value_or(1)};
  }
}

std::optional<int> selectReferenceTenant(Session& session) {
  Screen& screen = session.screen();
  // The clamp holds the list to rows 7..15 and the return line to row 16 at the lowest. With no
  // reference tenants, the return line stands alone on row 7.
  const int count = std::clamp<int>(session.state.reference_tenant_count(), 0, kMaxReferenceTenants);
  screenHeader(session, "Select Reference Tenant:", 5, kReferenceColumn);
  for (int k = 1; k <= count; ++k) {
    screen.printAt(6 + k, kReferenceColumn, formatTemplate("Reference Tenant [ ] _##", k));
  }
  const int returnRow = kReferenceFirstRow + count;
  screen.printAt(returnRow, kReferenceColumn, "  Return to Main [ ] Tenant Menu");
  flushKeys(session);
  promptLine(session, 5);
  for (;;) {
    const RawSelection selection =
        boxSelectRaw(session, kReferenceFirstRow, returnRow, kReferenceBoxColumn, kReferenceFirstRow);
    if (selection.exit == RawSelectExit::Help) continue;
    if (selection.exit != RawSelectExit::Chosen) return std::nullopt;
    markBox(session, selection.row, kReferenceBoxColumn);
    // The return line sits directly below the last tenant, so it must be tested before the row is
    // turned into a number. With 3 tenants, row 9 gives 9 - 6 = 3 and row 10 is the return line.
    if (selection.row == returnRow) return std::nullopt;
    return selection.row - (kReferenceFirstRow - 1);
  }
}

std::optional<int> enterTenantNumber(Session& session, int row, int column, std::string_view prompt,
                                     bool emptyCancels) {
  Screen& screen = session.screen();
  // A count read from a damaged file never reaches past tenant_order.
  const int count = std::clamp<int>(session.state.tenant_count(), 0, SharedState::kMaxTenants);
  const int digits = digitsOf(count);
  // The field starts right after this text, so its column moves with the count: for 25 tenants "
  // (1-25) " is 8 characters and the field begins 8 columns past the prompt.
  const std::string text = std::string(prompt) + " (1-" + std::to_string(count) + ") ";
  const int fieldColumn = column + static_cast<int>(text.size());
  screen.printAt(row, column, text);
  for (;;) {
    // Redrawn on each pass to wipe a rejected entry; the cursor then has to go back to the start
    // of the field.
    screen.printAt(row, fieldColumn, fillField(session, 1, digits));
    screen.locate(row, fieldColumn);
    const FieldEntry entry = fieldInput(session, digits, 1, CharClass::Digits);
    if (entry.empty()) {
      if (emptyCancels) return std::nullopt;
      continue;
    }
    const int number = static_cast<int>(readNumber(entry.entered()));
    // With 25 tenants, 0 and 26 both ask again. With a count of 0 no number can pass, so the loop
    // ends only on an empty entry when emptyCancels is set.
    if (number >= 1 && number <= count) return number;
  }
}

TenantRecord readTenantRecord(Session& session, int number, bool reference) {
  TenantFile file = TenantFile::ofProject(session);
  const auto record = reference ? file.referenceTenantRecord(session.state, number)
                                : file.tenantRecord(session.state, number);
  const auto kind = reference ? TenantRecordStatus::REFERENCE_RECORD : TenantRecordStatus::BASE_LEASE_RECORD;
  // The header is read only when the lookup gave a record, and its status must match the kind
  // asked for. A stale entry that points at some other kind of record is therefore refused before
  // the full read.
  if (!record || !file.readHeader(*record).hasStatus(kind)) {
    throw DosError(dos::kBadRecordNumber,
                   file.fileName() + (reference ? " reference tenant " : " tenant ") + std::to_string(number));
  }
  return file.read(*record);
}

std::optional<TenantRecord> openTenantRecord(Session& session, int number, bool reference) {
  try {
    return readTenantRecord(session, number, reference);
  } catch (const DosError& error) {
    const int n = error.number();
    // Errors outside this list are rethrown unchanged, so they are not reported to the user as an
    // unreadable tenant.
    if (n != dos::kFileNotFound && n != dos::kInputPastEnd && n != dos::kBadRecordNumber && !isDriveFault(n)) throw;
    const SharedState& state = session.state;
    messageOverScreen(session, 20,
                      {std::string(reference ? "Reference Tenant " : "Tenant ") + std::to_string(number) +
                           " of project " + state.project_designator + " cannot be read from " +
                           TenantFile::fileNameOf(state) + ":",
                       dosErrorText(error), "Press any key to return to the Main Tenant Menu..."});
    return std::nullopt;
  }
}

// Returns without waiting for a key, so the text stays up while the caller selects again from a
// menu that is not redrawn.
void showLimitMessage(Session& session, int row, int column, std::string_view message) {
  Screen& screen = session.screen();
  screen.printAt(row, column, message);
  screen.bell();
  screen.bell();
}

void showTenantLimit(Session& session) {
  showLimitMessage(session, 20, 22, formatTemplate("NO MORE TENANTS ALLOWED (### MAX)", session.state.max_tenants));
}

// The result has three states: test the optional first, then its value, since an optional holding
// false (No) still tests as true.
std::optional<bool> chooseYesOrNo(Session& session, int yesRow, int boxColumn) {
  flushKeys(session);
  promptLine(session, 5);
  for (;;) {
    const RawSelection selection = boxSelectRaw(session, yesRow, yesRow + 1, boxColumn, yesRow);
    if (selection.exit == RawSelectExit::Help) continue;
    if (selection.exit != RawSelectExit::Chosen) return std::nullopt;
    markBox(session, selection.row, boxColumn);
    return selection.row == yesRow;
  }
}

}  // namespace lr
