// The quick input mode's tenant menu: tenants added, updated, replicated and deleted.
#include <algorithm>
#include <optional>
#include <string>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/quick_tenants.h"
#include "tenants/tenant_menus.h"

namespace lr::quick_mode {

namespace {

// The rows must stay consecutive, because chooseRow moves by one and wraps between the first and
// the last.
constexpr int kAddRow = 7;
constexpr int kUpdateRow = 8;
constexpr int kReplicateRow = 9;
constexpr int kDeleteRow = 10;
constexpr int kReturnRow = 11;
// These columns follow from the texts in drawMenu: "Update [ ] Tenant #___" printed at 27 puts the
// blank of the box at 27 + 8 = 35 and the first underscore at 27 + 19 = 46. A changed text or
// start column has to keep both in line.
constexpr int kBoxColumn = 35;
constexpr int kNumberColumn = 46;
// "Through #___" printed here puts its first underscore at 50 + 9 = 59, the column below.
constexpr int kThroughColumn = 50;
constexpr int kLastNumberColumn = 59;
constexpr int kNotAvailableColumn = 38;

// The replication screen of the quick mode: its questions from column 10.
std::string quickCopyName(int copy, const ReplicationSource& source) { return quickReplicaName(copy, source.number); }
constexpr ReplicationScreen kQuickReplicationScreen{10, 10, 12, 10, &quickCopyName};

void drawMenu(Session& session) {
  Screen& screen = session.screen();
  screenHeader(session, "Quick Tenant Menu", 5, 31);
  screen.printAt(kAddRow, 30, "Add [ ] Tenant #" + std::to_string(session.state.tenant_count() + 1));
  screen.printAt(kUpdateRow, 27, "Update [ ] Tenant #___");
  screen.printAt(kReplicateRow, 24, "Replicate [ ] Tenant #___");
  screen.printAt(kDeleteRow, 27, "Delete [ ] Tenant #___");
  screen.printAt(kReturnRow, 27, "Return [ ] to Main Quick Menu");
  promptLine(session, 5);
}

// The keys of the menu: the rows with Up and Down, Enter to choose, and
// the keys that leave it.
enum class MenuKey { CHOSEN, QUICK_MENU, PAGE_UP, HOME, RETURN };
struct MenuChoice {
  MenuKey key;
  int row;
};

// Keys typed ahead are discarded first, so that a leftover Enter does not choose a row. Up from
// row 7 goes to 11 and Down from 11 to 7; keys not tested here are ignored. Only Enter marks the
// box.
MenuChoice chooseRow(Session& session, int startRow) {
  Screen& screen = session.screen();
  flushKeys(session);
  int row = startRow;
  screen.setCursorVisible(true);
  for (;;) {
    screen.locate(row, kBoxColumn);
    const Key key = session.keyboard().waitKey();
    if (key.isScan(keys::kUp)) {
      row = row == kAddRow ? kReturnRow : row - 1;
    } else if (key.isScan(keys::kDown)) {
      row = row == kReturnRow ? kAddRow : row + 1;
    } else if (key.isPlain(keys::kEnter)) {
      markBox(session, row, kBoxColumn);
      return {MenuKey::CHOSEN, row};
    } else if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) {
      return {MenuKey::QUICK_MENU, row};
    } else if (key.isScan(keys::kPgUp)) {
      return {MenuKey::PAGE_UP, row};
    } else if (key.isScan(keys::kHome)) {
      return {MenuKey::HOME, row};
    } else if (key.isScan(keys::kPgDn) || key.isScan(keys::kEnd)) {
      return {MenuKey::RETURN, row};
    }
  }
}

// The tenant number at (row, column): three fill characters and
// " (1-" + tenant_count + ")"; a number 1..tenant_count, an empty entry
// keeps the number chosen before (nullopt when there is none).
std::optional<int> enterNumber(Session& session, int row, int column, int& lastTenant) {
  Screen& screen = session.screen();
  const int count = std::clamp<int>(session.state.tenant_count(), 0, SharedState::kMaxTenants);
  screen.printAt(row, column, fillField(session, 1, 3) + " (1-" + std::to_string(count) + ")");
  for (;;) {
    screen.printAt(row, column, fillField(session, 1, 3));
    screen.locate(row, column);
    const FieldEntry entry = fieldInput(session, 3, 1, CharClass::Digits);
    // The remembered number is tested against the present count too: with 12 remembered and 10
    // tenants left, an empty entry gives nullopt. A typed number out of range is asked for again.
    const int number = entry.empty() ? lastTenant : static_cast<int>(readNumber(entry.entered()));
    if (number >= 1 && number <= count) {
      lastTenant = number;
      screen.printAt(row, column, formatTemplate("\\ \\", std::to_string(number)));
      return number;
    }
    if (entry.empty()) return std::nullopt;
  }
}

// True means that the refusal has been shown; the caller then skips the next redraw, which would
// erase the message.
bool noTenants(Session& session, int row) {
  if (session.state.tenant_count() > 0) return false;
  session.screen().printAt(row, kNotAvailableColumn, "N/A Until Tenants are added");
  session.screen().bell();
  return true;
}

// Tenants first..last: the last number below the first beeps and is asked
// again; both must name tenants of the file order.
DeletionOutcome deleteTenants(Session& session, TenantMenuState& menu) {
  Screen& screen = session.screen();
  const auto first = enterNumber(session, kDeleteRow, kNumberColumn, menu.last_tenant);
  if (!first) return DeletionOutcome::CANCELLED;
  // The range hint behind the first number reaches into the columns of the "Through" text, so it
  // is cleared first.
  screen.clearRow(kDeleteRow, kNumberColumn + 3, Screen::kColumns);
  screen.printAt(kDeleteRow, kThroughColumn, "Through #___");
  int last = *first;
  for (;;) {
    // Starting from 0 instead of the menu's last tenant makes an empty answer mean the first
    // number: 5 through nothing is 5 to 5, while 5 through 3 beeps and asks again.
    int entered = 0;
    const auto number = enterNumber(session, kDeleteRow, kLastNumberColumn, entered);
    last = number.value_or(*first);
    if (last >= *first) break;
    screen.bell();
  }
  return confirmTenantDeletion(session, *first, last);
}

}  // namespace

// Runs until the user leaves, and the result tells the caller where to go next. Leaving by the
// menu's own keys first writes the lists to the store, from which the quick mode reads them on its
// next entry. LEAVE_PROGRAM comes from a tenant page or a replication that reports NO_ROOM.
TenantMenuExit runTenantMenu(Session& session, QuickWork& work, TenantMenuState& menu) {
  SharedState& state = session.state;
  // False for one pass after a message, so that it stays on the screen while the next row is
  // chosen.
  bool redraw = true;
  for (;;) {
    if (redraw) drawMenu(session);
    redraw = true;
    // After Replicate or Delete the cursor starts on Return, so a repeated Enter does not start
    // the same operation again; Add and Update keep their row.
    const int startRow = menu.last_row == kAddRow || menu.last_row == kUpdateRow ? menu.last_row : kReturnRow;
    const MenuChoice choice = chooseRow(session, startRow);
    switch (choice.key) {
      // Esc and F10 go back without the two further steps that Return takes: rebuilding the dated
      // capital expenditures and marking the project as existing.
      case MenuKey::QUICK_MENU:
        work.lists.write(session);
        return TenantMenuExit::QUICK_MENU;
      case MenuKey::PAGE_UP:
        work.lists.write(session);
        return TenantMenuExit::BACKGROUND_LAST;
      case MenuKey::HOME:
        work.lists.write(session);
        return TenantMenuExit::BACKGROUND_FIRST;
      case MenuKey::RETURN:
        break;
      case MenuKey::CHOSEN:
        break;
    }
    const int row = choice.key == MenuKey::RETURN ? kReturnRow : choice.row;
    menu.last_row = row;
    if (row == kReturnRow) {
      work.lists.write(session);
      rebuildDatedCapitalExpenditures(session);
      state.new_project_flag() = mode::EXISTING_PROJECT;
      return TenantMenuExit::QUICK_MENU;
    }
    if (row != kAddRow && noTenants(session, row)) {
      redraw = false;
      continue;
    }
    // Both are made anew on each pass, so nothing of the tenant handled before carries over into
    // the next page.
    TenantEntryState entry;
    TenantRecord record;
    switch (row) {
      case kAddRow:
        if (state.tenant_count() >= state.max_tenants) {
          showTenantLimit(session);
          redraw = false;
          continue;
        }
        entry.menu_choice = TenantMenuChoice::CREATE;
        entry.current_tenant = state.tenant_count() + 1;
        record = newQuickTenant(state);
        // The copy in the store is cleared as well, so that an earlier tenant's record does not
        // stay there while the new one is entered.
        TenantRecord().toStore(session.store);
        break;
      case kUpdateRow: {
        const auto number = enterNumber(session, row, kNumberColumn, menu.last_tenant);
        if (!number) continue;
        auto opened = openTenantRecord(session, *number, false);
        if (!opened) continue;
        record = std::move(*opened);
        entry.menu_choice = TenantMenuChoice::UPDATE;
        entry.current_tenant = *number;
        break;
      }
      case kReplicateRow: {
        const auto number = enterNumber(session, row, kNumberColumn, menu.last_tenant);
        if (!number) continue;
        const ReplicationOutcome outcome =
            replicateTenant(session, {false, *number}, {Placement::ADD_TO_FILE_ORDER, 0}, kQuickReplicationScreen);
        if (outcome == ReplicationOutcome::NO_ROOM) return TenantMenuExit::LEAVE_PROGRAM;
        if (outcome == ReplicationOutcome::AT_LIMIT) {
          // No room left in the file order: nothing can be copied.
          drawMenu(session);
          showTenantLimit(session);
          redraw = false;
        }
        continue;
      }
      default:
        deleteTenants(session, menu);
        continue;
    }
    // Only Add and Update get here; the other rows have already continued the loop.
    if (runTenantPage(session, work, entry, record) == TenantPageOutcome::NO_ROOM) {
      return TenantMenuExit::LEAVE_PROGRAM;
    }
  }
}

}  // namespace lr::quick_mode
