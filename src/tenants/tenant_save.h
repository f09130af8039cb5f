#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "shared/session.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"

// Saving a tenant: the record a new tenant, reference tenant or option record
// goes to (a vacant record from the free list, else a new record at the end
// of the tenant file once the data drive has room for it), the record itself,
// tenant_order, the reference tenant table, the three tenant sort lists, the
// tenant's lease present value record and the project arrays of the
// background file, kept in step. Also the move to an option period and the
// question that follows a save.
namespace lr {

// ------------------------------------------------------------ program state

enum class TenantMenuChoice { CREATE = 1, DELETE = 2, UPDATE = 3 };
enum class TenantClass { LEASEHOLD = 1, REFERENCE = 2 };
enum class CreationMethod { DIRECT_INPUT = 1, BY_REFERENCE = 2, BY_REPLICATION = 3 };
enum class Placement { ADD_TO_FILE_ORDER = 1, INSERT_BEFORE = 2 };

// What the tenant menus and pages leave for the save routine.
struct TenantEntryState {
  TenantMenuChoice menu_choice = TenantMenuChoice::CREATE;
  TenantClass tenant_class = TenantClass::LEASEHOLD;
  CreationMethod creation_method = CreationMethod::DIRECT_INPUT;
  Placement placement = Placement::ADD_TO_FILE_ORDER;
  // The tenant number before which a new tenant goes (INSERT_BEFORE).
  int insert_position = 0;
  // The reference tenant a tenant created by reference was copied from.
  int reference_source = 0;
  // The tenant (1..tenant_count) or reference tenant (1..9) being updated;
  // after a creation, the number the new tenant got.
  int current_tenant = 0;
  int current_reference = 0;
  // The name, the suite or the lease begin of an updated tenant was entered.
  bool keys_changed = false;
  // The lease present value record (from 1) to write with the tenant, 0 = none.
  int pending_lpv_record = 0;
  // The option record being edited; 0 for a new option record, which gets
  // its record number when it is first saved.
  int option_record = 0;

  bool creating() const { return menu_choice == TenantMenuChoice::CREATE; }
  bool updating() const { return menu_choice == TenantMenuChoice::UPDATE; }
  bool leasehold() const { return tenant_class == TenantClass::LEASEHOLD; }
  bool replicating() const { return creation_method == CreationMethod::BY_REPLICATION; }
};

// ---------------------------------------------------------- record allocation

// Free bytes the data drive needs before a record is added to the tenant file.
inline constexpr std::uint64_t kTenantRoomBytes = static_cast<std::uint64_t>(tenant_layout::kRecordBytes);

// Where the next new record would go, found without changing anything: the
// head of a trusted free list, else one past the end of the file.
struct RecordAllocation {
  int record = 0;
  bool appends = false;
};
RecordAllocation nextTenantRecord(SharedState& state, TenantFile& file);

// allocate_record: takes the head of a trusted free list, else the record one
// past the end of the file. A free list that is set but cannot be trusted
// (head outside the file or on a record that is not vacant, count at or below
// 0, a damaged link) is emptied and the re-sort is marked as needed
// (pending_mode RESORT_NEEDED), so that no live record is ever handed out.
int allocateTenantRecord(SharedState& state, TenantFile& file);

// FREESPACE of the data drive: room for one more tenant record (an invalid
// drive has no room).
bool roomForTenantRecord(Session& session);

// The room failure: header, beeps, "There isn't enough room on the data drive
// for another tenant", a key, then chain_argument = 0. The caller leaves as
// on "Return to Main Menu".
void showNoRoomForTenant(Session& session);

// --------------------------------------------------------------- sort lists

// The three lists of base-record numbers: entries 1..tenant_count in
// ascending order of their key, the rest 0.
enum class SortList { BY_NAME = 0, BY_SUITE = 1, BY_START_DATE = 2 };
inline constexpr std::array kSortLists{SortList::BY_NAME, SortList::BY_SUITE, SortList::BY_START_DATE};
inline constexpr int kSortListEntries = 400;
using SortListEntries = std::array<std::int16_t, kSortListEntries>;  // [0] is entry 1

// Compares the keys of two records in a list: the 18-character name, the
// 8-character suite (both blank padded, by character codes) or 100 x begin
// year + begin month. Below 0, 0 or above 0.
int compareSortKeys(SortList list, const TenantHeaderPeek& left, const TenantHeaderPeek& right);

// The tenant sort lists in the store, with the keys of their entries read
// from the tenant file through the header peek. An entry that names no base
// record of the file counts as smaller than every key and marks the lists
// damaged, as does a record to be removed that a list does not hold; the
// re-sort repairs them.
class TenantSortLists {
 public:
  TenantSortLists(ResidentStore& store, TenantFile& file);

  SortListEntries entries(SortList list) const;
  void setEntries(SortList list, const SortListEntries& entries);

  // insert_sorted: inserts a record whose first 64 bytes are `key` among the
  // first entriesInUse entries (0..399) and returns its position (from 1).
  // Bisection while the range spans more than five entries, then a linear
  // search for the first entry not smaller; a new record goes before an
  // equal key found.
  int insertSorted(SortList list, int record, const TenantHeaderPeek& key, int entriesInUse);
  // Takes a record out of the first entriesInUse entries: the later entries
  // move down and the last used entry becomes 0. False (list untouched)
  // when the list does not hold it.
  bool remove(SortList list, int record, int entriesInUse);

  bool damaged() const { return damaged_; }

 private:
  // The key of the record in an entry; nullopt for an entry that names no
  // base record of the file.
  std::optional<TenantHeaderPeek> keyOf(int record);

  ResidentStore& store_;
  TenantFile& file_;
  bool damaged_ = false;
};

// ----------------------------------------------------------------- saving

enum class TenantSaveOutcome {
  SAVED,
  // An added record did not fit on the data drive: the room failure was
  // shown and nothing was written or changed.
  NO_ROOM,
  // A fault of the drive that the user can mend stopped the save: its
  // message was shown, and the record, the order, the lists and the counts
  // are as they were before the save.
  DRIVE_FAULT,
};

struct TenantSaveResult {
  TenantSaveOutcome outcome = TenantSaveOutcome::SAVED;
  int record = 0;  // the tenant file record written
  bool saved() const { return outcome == TenantSaveOutcome::SAVED; }
};

// save_tenant: writes the program's record (its header set here) as a new
// tenant, a new reference tenant, an update or an option record; keeps
// tenant_order, the reference tenant table, tenant_count and the sort lists
// in step; writes the pending lease present value record; and, except for a
// replication copy or an option record, saves the project arrays. The room
// check comes before anything is written. A damaged tenant_order or
// reference entry (outside the file, not the tenant's kind of record) or a
// full tenant order is refused with a DosError before anything changes; a
// failed write leaves the order, the lists and the counts as they were (the
// DosError reaches the caller).
TenantSaveResult saveTenant(Session& session, TenantEntryState& entry, TenantRecord& record);

// The save of End on a page and of the option page: saveTenant, with a
// fault of the drive that the user can mend (isDriveFault) shown over the
// page instead of raised. Nothing the save changed stays, so the user can mend the drive and
// save again, or leave the tenant with Esc.
TenantSaveResult saveTenantFromPage(Session& session, TenantEntryState& entry, TenantRecord& record);

// save_project_arrays: free_record_head and free_record_count both 0 when
// either is, then project_header, tenant_order and tenant_directory into the
// store and record 0 (896 bytes) of the background file.
void saveProjectArrays(Session& session);
// save_project_arrays followed by save_sort_lists (records 64..66): what
// every exit of the tenant program does first.
void saveProjectArraysAndSortLists(Session& session);

// ---------------------------------------------------------- option periods

enum class OptionPeriodOutcome {
  // Refused (a reference tenant, or nine options already): the message is
  // shown over the choice box; nothing changed.
  REFUSED,
  // The current record or the new option record did not fit: the room
  // failure was shown.
  NO_ROOM,
  // The save of the current record met a fault of the drive: its message
  // was shown and the record stays as it was, on the option page.
  DRIVE_FAULT,
  // The record now holds the existing next option record.
  EXISTING_OPTION,
  // The record now holds a new option record, not yet saved.
  NEW_OPTION,
};

// The option page's "have an option period": clears the speculative renewal
// terms and saves the current record, then moves the record to its next
// option record (loaded when the chain has one, else a new option record
// for the period after the lease) with entry_mode UPDATE_ENTRY. The link
// from the current record is written only when the new option record is
// saved, so that leaving its pages without saving leaves no link behind.
OptionPeriodOutcome openOptionPeriod(Session& session, TenantEntryState& entry, TenantRecord& record);

// A new option record for the period after `current` (saved as record
// currentRecord): a copy with status OPTION_RECORD, previous record
// currentRecord, no next option, option number + 1, lease begin the month
// after the current lease end and lease end eleven months later; a retail
// tenant's initial sales continue from the prior term (unless they are by
// categories) and no sales years are listed.
TenantRecord newOptionRecord(const TenantRecord& current, int currentRecord);

// ------------------------------------------------------- question after a save

enum class AfterSaveChoice { MAIN_TENANT_MENU, ASSUMPTIONS_REPORT };

// return_code = the menu choice, chain_argument = the tenant (minus the
// reference tenant); then, for a tenant that exists, "Do you want an
// immediate Assumptions Report?". ASSUMPTIONS_REPORT: the caller starts
// LRRPTTA1.
AfterSaveChoice askForAssumptionsReport(Session& session, const TenantEntryState& entry);

}  // namespace lr
