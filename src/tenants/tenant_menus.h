#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/screen_page_engine.h"
#include "shared/session.h"
#include "tenants/tenant_save.h"

// The menus and selection screens of the tenant program, and the deletion
// and replication of tenants that they lead to. Every box menu here empties
// the type-ahead, shows the selection line on row 25, and gives way to the
// MAIN TENANT MENU on Esc or F10.
namespace lr {

// ------------------------------------------------------- MAIN TENANT MENU

enum class MainTenantMenuItem {
  CREATE = 1,
  DELETE = 2,
  UPDATE = 3,
  RESET_PROLOGUE = 4,
  REORDER = 5,
  GLOBAL_RECOVERIES = 6,
  CLASSIFICATION_CODES = 7,
  SALES_VOLUME_PROFILES = 8,
  ANALYZE_AND_RESORT = 9,
  SEARCH_AND_REPLACE = 10,
  EXIT_TO_BACKGROUND = 11,
  RETURN_TO_MAIN_MENU = 12,
};

// Draws the menu and returns the item chosen; F8 shows its help page.
MainTenantMenuItem mainTenantMenu(Session& session, ScreenPageEngine& helpPages);

// ----------------------------------------------------------- class menus

enum class ClassMenu { CREATION, DELETION, UPDATE, REPLICATION };
enum class ClassMenuChoice { LEASEHOLD = 1, REFERENCE = 2, MAIN_TENANT_MENU = 3 };

// "Tenant Creation Menu" and its kin: a leasehold or a reference tenant,
// with the counts entered. Esc and F10 give MAIN_TENANT_MENU. Without
// `redraw` the menu on the screen is chosen from again, and what the screen
// shows below it (a limit message) stays.
ClassMenuChoice classMenu(Session& session, ClassMenu menu, bool redraw = true);
// The class menu's screen alone.
void drawClassMenu(Session& session, ClassMenu menu);

// The creation method below the Creation menu; nullopt on Esc or F10. A
// method that cannot be used yet is marked N/A and cannot be chosen.
std::optional<CreationMethod> creationMethodMenu(Session& session, ScreenPageEngine& helpPages);

// Where a new tenant goes in the file order; nullopt on Esc or F10.
struct PlacementChoice {
  Placement placement = Placement::ADD_TO_FILE_ORDER;
  int insert_position = 0;
};
std::optional<PlacementChoice> placementMenu(Session& session);

// "Select Reference Tenant:": the reference tenant number chosen; nullopt
// for the return line, Esc or F10.
std::optional<int> selectReferenceTenant(Session& session);

// The prompt at (row, column), then " (1-" + tenant_count + ")" and a field
// of as many digits. A number outside 1..tenant_count asks again; an empty
// entry gives nullopt when it may cancel, else asks again.
std::optional<int> enterTenantNumber(Session& session, int row, int column, std::string_view prompt,
                                     bool emptyCancels = true);

// The record of leasehold tenant `number` (its base record) or of reference
// tenant `number`. An entry of tenant_order or of the reference table that
// names no such record of the file is error 63 before anything is shown.
TenantRecord readTenantRecord(Session& session, int number, bool reference);
// readTenantRecord for a tenant the user opens: when the file cannot give
// the record (a tenant file missing, empty, shorter than its records or
// unreadable: errors 53, 62 and 63, or a fault of the drive), a message that
// names the project and the tenant, and nullopt; the caller goes back to the
// MAIN TENANT MENU.
std::optional<TenantRecord> openTenantRecord(Session& session, int number, bool reference);

// A limit reached: the message at (row, column) and two beeps.
void showLimitMessage(Session& session, int row, int column, std::string_view message);
// "NO MORE TENANTS ALLOWED (### MAX)" with max_tenants, at row 20.
void showTenantLimit(Session& session);

// The "OK ?" choice drawn by the caller: the boxes at boxColumn on yesRow
// (Yes) and the row below (No), chosen after the type-ahead is emptied, the
// chosen box marked. True for Yes; nullopt on Esc or F10.
std::optional<bool> chooseYesOrNo(Session& session, int yesRow, int boxColumn);

// --------------------------------------------------------------- deletion

enum class DeletionOutcome {
  DELETED,    // done: the MAIN TENANT MENU follows
  DECLINED,   // "No" to the confirmation: the Deletion menu again
  CANCELLED,  // an empty first number, Esc or F10: the MAIN TENANT MENU
};

// Below the Deletion menu: the first and last tenant of a range, the
// confirmation, then every record of each tenant's chain goes on the free
// list, the tenants leave tenant_order and the sort lists, and the re-sort
// is marked as needed before the project arrays are saved.
DeletionOutcome deleteLeaseholdTenants(Session& session);
// The confirmation of the deletion of tenants first..last (1 <= first <=
// last <= tenant_count; any other range is CANCELLED) below the screen's
// own entry of the range, and the deletion when it is given.
DeletionOutcome confirmTenantDeletion(Session& session, int first, int last);
// The reference selection screen, then the reference tenant's record goes
// on the free list and the later reference tenants move up one place.
DeletionOutcome deleteReferenceTenant(Session& session);

// ------------------------------------------------------------ replication

enum class ReplicationOutcome {
  DONE,       // the copies were made: the MAIN TENANT MENU follows
  DECLINED,   // "No" to the confirmation: the Replication menu again
  CANCELLED,  // Esc or F10: the MAIN TENANT MENU
  AT_LIMIT,   // no room for another tenant in the file order (nothing shown)
  NO_ROOM,    // the data drive filled up; the room failure was shown
};

// The source of a replication: leasehold tenant `number`, or reference
// tenant `number`.
struct ReplicationSource {
  bool reference = false;
  int number = 0;
};

// The 18-character name of copy n of a source: "REP 01 OF TEN #7".
std::string replicaName(int copy, const ReplicationSource& source);
// The quick input mode's form: the source tenant's number written as signed
// text (a blank before it) from position 15: "REP 01 OF TEN  7  ".
std::string quickReplicaName(int copy, int tenant);

// Where the replication screen puts its questions, and how it names the
// copies.
struct ReplicationScreen {
  int text_column = 5;     // the source line and the copies question
  int copies_row = 12;
  int offset_row = 13;
  int offset_column = 7;   // "How many months offset for leases?"
  std::string (*name)(int copy, const ReplicationSource& source) = &replicaName;
};
// The tenant program's screen.
inline constexpr ReplicationScreen kTenantReplicationScreen{};

// "Tenant Replication": the number of copies and the month offset of their
// leases, the confirmation, then each copy saved as a new leasehold tenant
// where `placement` puts it.
ReplicationOutcome replicateTenant(Session& session, const ReplicationSource& source, const PlacementChoice& placement,
                                   const ReplicationScreen& layout = kTenantReplicationScreen);

}  // namespace lr
