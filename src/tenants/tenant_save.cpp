/*
 * Saves new and edited tenants to the tenant file and keeps the free list, the tenant order and
 * the sort lists in step with it. saveTenantFromPage guards saveTenant, which picks a routine by
 * record status and menu choice. That routine first checks its target or the room, then changes
 * shared state and writes the record under a rollback, and only afterwards does the dependent
 * writes. Damaged links or lists generally do not stop a save but mark a re-sort. Opening an
 * option period saves the current term by the same path before the next one is loaded or built.
 */
#include "tenants/tenant_save.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "background/background_file.h"
#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "shared/screen_conventions.h"
#include "tenants/lease_pv_file.h"

namespace lr {

namespace {

using Status = TenantRecordStatus;

constexpr int kMaxReferenceTenants = 9;
constexpr int kMaxOptionNumber = 9;

// Only sets the mode: the save in progress carries on, and marking more than once has the same
// effect as marking once.
void markResortNeeded(SharedState& state) { state.pending_mode() = mode::RESORT_NEEDED; }

// A free list with a head but no count, or a count but no head, is saved as empty.
void emptyHalfSetFreeList(SharedState& state) {
  if (state.free_record_head() == 0 || state.free_record_count() == 0) {
    state.free_record_head() = 0;
    state.free_record_count() = 0;
  }
}

// The two kinds of record that can stand in an option chain; vacant and reference records cannot
// be the previous record of an option.
bool isLiveTenantRecord(const TenantHeaderPeek& header) {
  return header.hasStatus(Status::BASE_LEASE_RECORD) || header.hasStatus(Status::OPTION_RECORD);
}

// Compares two fixed-width texts by their character codes.
int compareTexts(std::string_view left, std::string_view right) {
  // Plain char may be signed, and codes above 127 would then sort before the letters; the casts
  // give one order on every platform.
  const auto byCode = [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); };
  if (std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), byCode)) return -1;
  if (std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(), byCode)) return 1;
  return 0;
}

// The list values start at 0 while the records of the region are numbered from 1, hence the added
// 1.
StoreArray<std::int16_t> sortListRegion(SortList list) {
  return store_map::kTenantSortLists.record(static_cast<int>(list) + 1);
}

// What a save may change before its record is written, so that a failed
// write leaves the order, the lists, the counts and the program's record as
// they were.
class SaveRollback {
 public:
  // The copies are taken at construction, so the object must be made before the first change it is
  // to undo. It keeps references to the session and the record, which must outlive it.
  SaveRollback(Session& session, TenantRecord& record)
      : session_(session),
        record_(record),
        savedRecord_(record),
        chainContext_(session.state.chain_context),
        projectHeader_(session.state.project_header),
        tenantDirectory_(session.state.tenant_directory),
        tenantOrder_(session.state.tenant_order) {
    // The sort lists are saved as a single block of bytes that starts at the name list.
    const auto lists = session.store.bytes(store_map::kSortByName.offset, kSortListBytes);
    std::copy(lists.begin(), lists.end(), sortLists_.begin());
  }

  // Puts back memory only. Whatever was already written to a file stays there, which is why the
  // callers write the record as their last step.
  void restore() {
    record_ = savedRecord_;
    SharedState& state = session_.state;
    state.chain_context = chainContext_;
    state.project_header = projectHeader_;
    state.tenant_directory = tenantDirectory_;
    state.tenant_order = tenantOrder_;
    const auto lists = session_.store.bytes(store_map::kSortByName.offset, kSortListBytes);
    std::copy(sortLists_.begin(), sortLists_.end(), lists.begin());
  }

 private:
  static constexpr int kSortListBytes = store_map::kTenantSortLists.bytes();

  Session& session_;
  TenantRecord& record_;
  TenantRecord savedRecord_;
  decltype(SharedState::chain_context) chainContext_;
  decltype(SharedState::project_header) projectHeader_;
  decltype(SharedState::tenant_directory) tenantDirectory_;
  decltype(SharedState::tenant_order) tenantOrder_;
  std::array<std::uint8_t, kSortListBytes> sortLists_{};
};

// Runs the steps up to and including the write of the record; when any of
// them fails, everything they changed is put back before the error goes on.
template <class Steps>
void withRollback(Session& session, TenantRecord& record, Steps steps) {
  SaveRollback rollback(session, record);
  try {
    steps();
  } catch (...) {
    // Every kind of exception is caught and passed on unchanged, so the caller still sees the
    // original error.
    rollback.restore();
    throw;
  }
}

// Clears H[0] to H[10] and nothing else: name, suite and lease dates stay. It must run before the
// status and numbers of the new record are set, and it drops links and numbers taken over from a
// copied record.
void clearHeader(TenantRecord& record) {
  for (int n = 0; n < tenant_layout::kHeaderInts; ++n) record.setHeader(n, 0);
}

// The pending lease present value record must be one the file holds or the
// one after its end; any other number becomes a new record at the end, and
// the tenant's S[97] names the record that is written.
void settlePendingLeasePresentValue(Session& session, TenantEntryState& entry, TenantRecord& record) {
  // Zero means that nothing is pending. With 4 records in the file, 1 to 5 are accepted as they
  // are, while 9 becomes 5. This has to happen before the tenant record is written, since S[97] is
  // part of it.
  if (!entry.leasehold() || entry.pending_lpv_record == 0) return;
  const int records = LeasePresentValueFile::ofProject(session).recordCount();
  if (entry.pending_lpv_record < 1 || entry.pending_lpv_record > records + 1) {
    entry.pending_lpv_record = records + 1;
    record.setLeaseSingle(lease_single::kLeasePresentValueRecord, static_cast<float>(entry.pending_lpv_record));
  }
}

// Written after the tenant record, so that it changes only with a tenant
// that was saved.
void writePendingLeasePresentValue(Session& session, TenantEntryState& entry) {
  if (!entry.leasehold() || entry.pending_lpv_record == 0) return;
  LeasePresentValueFile::ofProject(session).saveRecord(entry.pending_lpv_record);
  // Cleared only after the write succeeded, so a later save of the same entry does not write the
  // record again.
  entry.pending_lpv_record = 0;
}

// The room check for a record that a save would add: true when it may go on.
bool roomForNewRecord(Session& session, TenantFile& file) {
  // Reusing a vacant record does not make the file longer, so free space is asked for only when
  // the record would be appended.
  if (!nextTenantRecord(session.state, file).appends) return true;
  if (roomForTenantRecord(session)) return true;
  showNoRoomForTenant(session);
  return false;
}

[[noreturn]] void refuseRecordNumber(const TenantFile& file, std::string_view what, int number) {
  throw DosError(dos::kBadRecordNumber, file.fileName() + " " + std::string(what) + " " + std::to_string(number));
}

// Points the previous record of an option record's chain at it, unless it
// already does; a previous record that is not a live tenant record of the
// file is left alone and the re-sort marked.
void linkToPreviousRecord(Session& session, TenantFile& file, const TenantRecord& option, int optionRecord) {
  const int previous = option.previousRecord();
  // A record that names itself as its predecessor would turn the chain into a loop.
  if (previous == optionRecord || !file.holds(previous)) {
    markResortNeeded(session.state);
    return;
  }
  // Only the header is read and written back, so the lease terms and results of the previous
  // record are not touched.
  TenantHeaderPeek header = file.readHeader(previous);
  if (!isLiveTenantRecord(header)) {
    markResortNeeded(session.state);
    return;
  }
  // The usual case when an existing option is saved again: the link is right and no write is
  // needed.
  if (header.nextOption() == optionRecord) return;
  // Another link here would leave the record it named outside every chain.
  if (header.nextOption() != 0) markResortNeeded(session.state);
  header.setNextOption(optionRecord);
  file.writeHeader(previous, header);
}

TenantSaveResult saveOptionRecord(Session& session, TenantFile& file, TenantEntryState& entry, TenantRecord& record) {
  int optionRecord = entry.option_record;
  // The number is checked against the status on file, because writing to a stale number would
  // overwrite a record now used for something else.
  if (optionRecord != 0 &&
      !(file.holds(optionRecord) && file.readHeader(optionRecord).hasStatus(Status::OPTION_RECORD))) {
    // Not an option record of the file (any more): saved as a new one.
    markResortNeeded(session.state);
    optionRecord = 0;
  }
  // Asked before anything is changed, so a refusal needs no rollback.
  if (optionRecord == 0 && !roomForNewRecord(session, file)) return {TenantSaveOutcome::NO_ROOM, 0};

  withRollback(session, record, [&] {
    settlePendingLeasePresentValue(session, entry, record);
    // Allocation may take a record off the free list, so it belongs inside the rollback: if the
    // write fails, the vacant record goes back on the list.
    if (optionRecord == 0) optionRecord = allocateTenantRecord(session.state, file);
    file.write(optionRecord, record);
  });
  // Remembered once the write is done, so that the next save of this page updates the record
  // instead of adding another.
  entry.option_record = optionRecord;
  // Linking comes after the option's own write; the other way round, a failed write would leave
  // the chain pointing at a record that is not there.
  linkToPreviousRecord(session, file, record, optionRecord);
  writePendingLeasePresentValue(session, entry);
  return {TenantSaveOutcome::SAVED, optionRecord};
}

TenantSaveResult createLeaseholdTenant(Session& session, TenantFile& file, TenantEntryState& entry,
                                       TenantRecord& record) {
  SharedState& state = session.state;
  const int tenants = state.tenant_count();
  // The new tenant takes entry tenants + 1 of the order, so a full table is refused before any
  // state is changed.
  if (tenants < 0 || tenants >= SharedState::kMaxTenants) {
    throw DosError(dos::kSubscriptOutOfRange, "tenant_order(" + std::to_string(tenants + 1) + ")");
  }
  if (!roomForNewRecord(session, file)) return {TenantSaveOutcome::NO_ROOM, 0};

  // A position outside 1 to the current count falls back to adding the tenant at the end.
  const bool inserted = entry.placement == Placement::INSERT_BEFORE && entry.insert_position >= 1 &&
                        entry.insert_position <= tenants;
  const int position = inserted ? entry.insert_position : tenants + 1;
  int written = 0;
  withRollback(session, record, [&] {
    settlePendingLeasePresentValue(session, entry, record);
    clearHeader(record);
    record.setStatus(Status::BASE_LEASE_RECORD);
    if (entry.creation_method == CreationMethod::BY_REFERENCE) record.setReferenceNumber(entry.reference_source);
    record.setTenantNumber(position);

    written = allocateTenantRecord(state, file);
    auto& order = state.tenant_order;
    // Final for an added tenant. For an inserted one this entry is overwritten below, when the
    // entries from the position on move up by one.
    order[static_cast<std::size_t>(tenants + 1)] = static_cast<std::int16_t>(written);
    // While replicating, neither the sort lists nor the saved project arrays are brought up to
    // date by this save.
    if (!entry.replicating()) {
      TenantSortLists lists(session.store, file);
      // The keys come from the record in memory because the file does not hold it yet.
      const TenantHeaderPeek key = record.headerPeek();
      for (SortList list : kSortLists) lists.insertSorted(list, written, key, tenants);
      if (lists.damaged()) markResortNeeded(state);
    }
    if (inserted) {
      // Copied from the back because the ranges overlap. With 4 tenants and position 2, entries 2
      // to 4 move to 3 to 5 and the new record goes into entry 2.
      const auto first = order.begin() + position;
      std::copy_backward(first, order.begin() + tenants + 1, order.begin() + tenants + 2);
      *first = static_cast<std::int16_t>(written);
    }
    file.write(written, record);
  });
  // The count goes up only after the write; until then the steps above rely on the old value.
  state.tenant_count() = static_cast<std::int16_t>(tenants + 1);
  entry.current_tenant = position;
  writePendingLeasePresentValue(session, entry);
  if (!entry.replicating()) saveProjectArrays(session);
  return {TenantSaveOutcome::SAVED, written};
}

TenantSaveResult createReferenceTenant(Session& session, TenantFile& file, TenantEntryState& entry,
                                       TenantRecord& record) {
  SharedState& state = session.state;
  const int references = state.reference_tenant_count();
  // Reference tenants are numbered 1 to 9 in a table of their own and enter neither the tenant
  // order nor the sort lists.
  if (references < 0 || references >= kMaxReferenceTenants) {
    throw DosError(dos::kSubscriptOutOfRange, "reference_tenant_record(" + std::to_string(references + 1) + ")");
  }
  if (!roomForNewRecord(session, file)) return {TenantSaveOutcome::NO_ROOM, 0};

  int written = 0;
  withRollback(session, record, [&] {
    clearHeader(record);
    written = allocateTenantRecord(state, file);
    state.reference_tenant_record(references + 1) = static_cast<std::int16_t>(written);
    record.setStatus(Status::REFERENCE_RECORD);
    // The number is the record's place in the reference table, so the two must be set from the
    // same value.
    record.setReferenceNumber(references + 1);
    file.write(written, record);
  });
  state.reference_tenant_count() = static_cast<std::int16_t>(references + 1);
  entry.current_reference = references + 1;
  if (!entry.replicating()) saveProjectArrays(session);
  return {TenantSaveOutcome::SAVED, written};
}

TenantSaveResult updateLeaseholdTenant(Session& session, TenantFile& file, TenantEntryState& entry,
                                       TenantRecord& record) {
  SharedState& state = session.state;
  const auto found = file.tenantRecord(state, entry.current_tenant);
  if (!found) refuseRecordNumber(file, "tenant", entry.current_tenant);
  const int written = *found;
  // Looks at the record on file, not the one in memory: an order entry that leads to another kind
  // of record ends here, before that record is overwritten.
  if (!file.readHeader(written).hasStatus(Status::BASE_LEASE_RECORD)) refuseRecordNumber(file, "record", written);

  withRollback(session, record, [&] {
    settlePendingLeasePresentValue(session, entry, record);
    // List positions depend on name, suite and lease begin alone, so other edits leave the lists
    // as they are.
    if (entry.keys_changed) {
      const int tenants = state.tenant_count();
      TenantSortLists lists(session.store, file);
      const TenantHeaderPeek key = record.headerPeek();
      for (SortList list : kSortLists) {
        // The record is taken out first, so its old keys, still on file, are not compared with the
        // new ones. With 10 tenants the insertion then searches 9 entries. If the record was not
        // in the list, nothing is inserted, as the list would otherwise grow past the tenant
        // count.
        if (lists.remove(list, written, tenants)) lists.insertSorted(list, written, key, tenants - 1);
      }
      if (lists.damaged()) markResortNeeded(state);
    }
    file.write(written, record);
  });
  writePendingLeasePresentValue(session, entry);
  if (!entry.replicating()) saveProjectArrays(session);
  return {TenantSaveOutcome::SAVED, written};
}

TenantSaveResult updateReferenceTenant(Session& session, TenantFile& file, TenantEntryState& entry,
                                       TenantRecord& record) {
  const auto found = file.referenceTenantRecord(session.state, entry.current_reference);
  if (!found) refuseRecordNumber(file, "reference tenant", entry.current_reference);
  const int written = *found;
  if (!file.readHeader(written).hasStatus(Status::REFERENCE_RECORD)) refuseRecordNumber(file, "record", written);

  // No order, list or count depends on the contents of a reference tenant, so the write is the
  // only step.
  withRollback(session, record, [&] { file.write(written, record); });
  if (!entry.replicating()) saveProjectArrays(session);
  return {TenantSaveOutcome::SAVED, written};
}

}  // namespace

// ---------------------------------------------------------- record allocation

RecordAllocation nextTenantRecord(SharedState& state, TenantFile& file) {
  if (file.freeListTrusted(state)) return {state.free_record_head(), false};
  return {file.recordCount() + 1, true};
}

int allocateTenantRecord(SharedState& state, TenantFile& file) {
  // Both values are read before the pop, which changes them.
  const bool listSet = state.free_record_head() != 0 || state.free_record_count() != 0;
  const int countBefore = state.free_record_count();
  if (const auto vacant = file.popFreeRecord(state)) {
    // The list ended early: its next link was damaged.
    if (countBefore > 1 && state.free_record_head() == 0) markResortNeeded(state);
    return *vacant;
  }
  if (listSet) markResortNeeded(state);
  // Nothing reserves this number: until the record is written, another call returns the same one.
  return file.recordCount() + 1;
}

bool roomForTenantRecord(Session& session) {
  const auto freeBytes = session.drives().freeSpace(session.state.dataDriveLetter());
  // A drive whose free space cannot be read counts as full.
  return freeBytes.value_or(0) >= kTenantRoomBytes;
}

void showNoRoomForTenant(Session& session) {
  Screen& screen = session.screen();
  screenHeader(session, "", 1, 1);
  screen.bell();
  screen.bell();
  screen.printAt(10, 13, "There isn't enough room on the data drive for another tenant");
  screen.printAt(11, 13, "         press any key to return to the Main Menu...");
  anyKeyWait(session);
  session.state.chain_argument() = 0;
}

// --------------------------------------------------------------- sort lists

int compareSortKeys(SortList list, const TenantHeaderPeek& left, const TenantHeaderPeek& right) {
  switch (list) {
    case SortList::BY_NAME:
      return compareTexts(left.name(), right.name());
    case SortList::BY_SUITE:
      return compareTexts(left.suite(), right.suite());
    case SortList::BY_START_DATE:
      break;
  }
  // The year weighs more than the month: March 1995 gives 9503 and December 1994 gives 9412, so
  // December comes first.
  const int a = left.startDateKey();
  const int b = right.startDateKey();
  return a < b ? -1 : (a > b ? 1 : 0);
}

TenantSortLists::TenantSortLists(ResidentStore& store, TenantFile& file) : store_(store), file_(file) {}

// Returns a copy of the whole list; changes to it reach the store only through setEntries.
SortListEntries TenantSortLists::entries(SortList list) const {
  SortListEntries entries{};
  store_.getInts(sortListRegion(list).offset, entries);
  return entries;
}

void TenantSortLists::setEntries(SortList list, const SortListEntries& entries) {
  store_.putInts(sortListRegion(list).offset, entries);
}

// An entry that does not lead to a base lease record sets damaged_, which stays set for the life
// of the object. Callers can thus work through all the lists and ask once at the end.
std::optional<TenantHeaderPeek> TenantSortLists::keyOf(int record) {
  if (file_.holds(record)) {
    TenantHeaderPeek header = file_.readHeader(record);
    if (header.hasStatus(Status::BASE_LEASE_RECORD)) return header;
  }
  damaged_ = true;
  return std::nullopt;
}

// Entries 1 to entriesInUse must already be in order. The search halves the range and then scans
// the few entries left; the result is the 1-based position taken.
int TenantSortLists::insertSorted(SortList list, int record, const TenantHeaderPeek& key, int entriesInUse) {
  // At least one slot must be free, since the entries behind the position move up by one.
  if (entriesInUse < 0 || entriesInUse >= kSortListEntries) {
    throw DosError(dos::kSubscriptOutOfRange, "sort list entry " + std::to_string(entriesInUse + 1));
  }
  SortListEntries slots = entries(list);
  const int n = entriesInUse;
  // The new key against the key of entry i: above 0 when the new one is greater.
  const auto newAgainst = [&](int i) {
    const auto listed = keyOf(slots[static_cast<std::size_t>(i - 1)]);
    // An entry without a readable key counts as smaller than the new one, so the search passes it
    // and still finds a place.
    return listed ? compareSortKeys(list, key, *listed) : 1;
  };

  int position = 1;
  if (n > 0) {
    int lo = 1;
    int hi = n;
    std::optional<int> equal;
    // Both ends stay in the range, as neither may have been compared yet. With 20 entries and a
    // key that belongs between 12 and 15, the range goes from 1-20 to 10-20, 10-15 and 12-15, and
    // the scan does the rest.
    while (hi - lo >= 5) {
      const int mid = (lo + hi) / 2;
      const int order = newAgainst(mid);
      if (order > 0) {
        lo = mid;
      } else if (order < 0) {
        hi = mid;
      } else {
        equal = mid;
        break;
      }
    }
    if (equal) {
      // The new record goes before the equal entry that was found, which need not be the first of
      // several equal ones.
      position = *equal;
    } else {
      // Stands only when the new key is greater than the whole list: an end that was lowered has
      // already compared greater than the key and would stop the scan.
      position = hi + 1;
      for (int i = lo; i <= hi; ++i) {
        if (newAgainst(i) <= 0) {
          position = i;
          break;
        }
      }
    }
  }

  const auto at = slots.begin() + (position - 1);
  std::copy_backward(at, slots.begin() + n, slots.begin() + n + 1);
  *at = static_cast<std::int16_t>(record);
  setEntries(list, slots);
  return position;
}

bool TenantSortLists::remove(SortList list, int record, int entriesInUse) {
  const int n = std::clamp(entriesInUse, 0, kSortListEntries);
  SortListEntries slots = entries(list);
  const auto end = slots.begin() + n;
  const auto at = std::find(slots.begin(), end, static_cast<std::int16_t>(record));
  // Record 0 would match an empty slot, so it is treated as not found. A missing record counts as
  // damage and leaves the list unchanged.
  if (record == 0 || at == end) {
    damaged_ = true;
    return false;
  }
  // Closes the gap and empties the last used slot: removing 7 from 4, 7, 9 leaves 4, 9, 0.
  std::copy(at + 1, end, at);
  *(end - 1) = 0;
  setEntries(list, slots);
  return true;
}

// ----------------------------------------------------------------- saving

TenantSaveResult saveTenant(Session& session, TenantEntryState& entry, TenantRecord& record) {
  TenantFile file = TenantFile::ofProject(session);
  // The status is tested before the menu choice, because an option is saved the same way whether
  // its base tenant is being created or updated.
  if (record.hasStatus(Status::OPTION_RECORD)) return saveOptionRecord(session, file, entry, record);
  switch (entry.menu_choice) {
    case TenantMenuChoice::CREATE:
      return entry.leasehold() ? createLeaseholdTenant(session, file, entry, record)
                               : createReferenceTenant(session, file, entry, record);
    case TenantMenuChoice::UPDATE:
      return entry.leasehold() ? updateLeaseholdTenant(session, file, entry, record)
                               : updateReferenceTenant(session, file, entry, record);
    case TenantMenuChoice::DELETE:
      break;
  }
  // Not a DosError, so saveTenantFromPage does not turn it into a message but lets it through.
  throw std::logic_error("saveTenant: a deletion saves no tenant");
}

namespace {

// After a drive fault the count itself may fail to read; that must not replace the message about
// the first fault.
std::optional<int> recordCountIfReadable(const TenantFile& file) {
  try {
    return file.recordCount();
  } catch (const DosError&) {
    return std::nullopt;
  }
}

}  // namespace

TenantSaveResult saveTenantFromPage(Session& session, TenantEntryState& entry, TenantRecord& record) {
  // Everything after the record's write (the lease present value record,
  // the option link, the project arrays) is undone too, so that saving
  // again never adds the tenant twice.
  SaveRollback rollback(session, record);
  // SaveRollback does not hold the entry state, yet a save changes its record numbers and
  // positions, so it is copied separately.
  const TenantEntryState entryBefore = entry;
  TenantFile file = TenantFile::ofProject(session);
  std::optional<int> recordsBefore;
  try {
    // Counted inside the try, so that a drive fault at this first access is reported like one
    // during the save.
    recordsBefore = file.recordCount();
    return saveTenant(session, entry, record);
  } catch (const DosError& error) {
    // Other errors, such as a bad record number, are not cured by saving again and go on to the
    // caller.
    if (!isDriveFault(error.number())) throw;
    rollback.restore();
    entry = entryBefore;
    // A record added before a later write failed belongs to no tenant: the
    // re-sort vacates it.
    if (recordsBefore && recordCountIfReadable(file).value_or(0) > *recordsBefore) markResortNeeded(session.state);
    messageOverScreen(session, 21,
                      {dosErrorText(error),
                       "The tenant is NOT saved; every entry on its pages is kept. Mend the drive",
                       "and press End to save again, or Esc to leave without saving.",
                       "Press any key to continue..."});
    return {TenantSaveOutcome::DRIVE_FAULT, 0};
  }
}

void saveProjectArrays(Session& session) {
  // Done before the write, so the file does not receive a free list with only a head or only a
  // count.
  emptyHalfSetFreeList(session.state);
  background_file::writeProjectArrays(session);
}

void saveProjectArraysAndSortLists(Session& session) {
  emptyHalfSetFreeList(session.state);
  background_file::writeProjectArraysAndSortLists(session);
}

// ---------------------------------------------------------- option periods

TenantRecord newOptionRecord(const TenantRecord& current, int currentRecord) {
  TenantRecord option = current;
  option.setStatus(Status::OPTION_RECORD);
  option.setPreviousRecord(currentRecord);
  option.setNextOption(0);
  option.setOptionNumber(current.optionNumber() + 1);
  // The option follows without a gap and runs twelve months: after a lease that ends in June 1996
  // it begins in July 1996 and ends in June 1997.
  const value_codes::YearMonth begin = value_codes::monthsAfter(current.leaseEnd(), 1);
  option.setLeaseBegin(begin);
  option.setLeaseEnd(value_codes::monthsAfter(begin, 11));
  if (option.isRetail()) {
    // A field that holds the marker keeps it; other initial sales figures are replaced by the code
    // for sales continued from the prior term.
    if (option.leaseSingle(lease_single::kInitialSales) != value_codes::kFieldMarker) {
      option.setLeaseSingle(lease_single::kInitialSales, value_codes::kContinuedFromPriorTerm);
    }
    option.setLeaseSingle(lease_single::kSalesYearCount, 0.0f);
  }
  return option;
}

OptionPeriodOutcome openOptionPeriod(Session& session, TenantEntryState& entry, TenantRecord& record) {
  Screen& screen = session.screen();
  if (!entry.leasehold()) {
    screen.printAt(8, 36, " ] Reference Tenants not allowed options");
    screen.bell();
    return OptionPeriodOutcome::REFUSED;
  }
  // The base record has option number 0, so the options of a chain are numbered 1 to 9.
  if (record.optionNumber() >= kMaxOptionNumber) {
    screen.printAt(8, 36, " ] Nine options maximum allowed");
    screen.bell();
    return OptionPeriodOutcome::REFUSED;
  }

  // Copied before the renewal terms are cleared. The rollback inside the save only goes back to
  // the record it was given, in which they are already cleared.
  const TenantRecord before = record;
  // Clears the term length of all seven renewal columns; their other attributes stay in the
  // record.
  for (int term = 0; term < tenant_layout::kRenewalColumns; ++term) {
    record.setRenewal(term, renewal_attribute::kTermLength, 0.0f);
  }
  record.setLeaseInt(lease_int::kRenewalTermCount, 0);
  const TenantSaveResult saved = saveTenantFromPage(session, entry, record);
  if (saved.outcome == TenantSaveOutcome::DRIVE_FAULT) {
    record = before;
    return OptionPeriodOutcome::DRIVE_FAULT;
  }
  if (!saved.saved()) return OptionPeriodOutcome::NO_ROOM;
  const int current = saved.record;

  TenantFile file = TenantFile::ofProject(session);
  const int next = record.nextOption();
  if (next != 0) {
    // The link is followed only if it leads to an option record other than the current one; a link
    // to itself would reopen the term just saved.
    if (next != current && file.holds(next) && file.readHeader(next).hasStatus(Status::OPTION_RECORD)) {
      // Replaces the term on the pages, which is possible without loss because it was saved above.
      record = file.read(next);
      entry.option_record = next;
      session.state.entry_mode() = mode::UPDATE_ENTRY;
      return OptionPeriodOutcome::EXISTING_OPTION;
    }
    // The link names no option record: a new option record takes its place.
    markResortNeeded(session.state);
  }
  if (!roomForNewRecord(session, file)) return OptionPeriodOutcome::NO_ROOM;

  record = newOptionRecord(record, current);
  // Zero makes the next save allocate a record, and that save also links the current record to it.
  entry.option_record = 0;
  session.state.entry_mode() = mode::UPDATE_ENTRY;
  return OptionPeriodOutcome::NEW_OPTION;
}

// ------------------------------------------------------- question after a save

AfterSaveChoice askForAssumptionsReport(Session& session, const TenantEntryState& entry) {
  SharedState& state = session.state;
  state.return_code() = static_cast<std::int16_t>(entry.menu_choice);
  // The sign tells the two kinds apart: tenant 3 is passed as 3 and reference tenant 3 as -3. A
  // negative value passes the test below, so the question is asked for reference tenants too.
  state.chain_argument() =
      static_cast<std::int16_t>(entry.leasehold() ? entry.current_tenant : -entry.current_reference);
  const int tenant = state.chain_argument();
  if (tenant == 0 || tenant > state.tenant_count()) return AfterSaveChoice::MAIN_TENANT_MENU;

  constexpr int kYesRow = 6;
  constexpr int kNoRow = 7;
  constexpr int kBoxColumn = 50;
  screenHeader(session, "", 1, 1);
  Screen& screen = session.screen();
  screen.printAt(kYesRow, 4, "Do you want an immediate Assumptions Report? [ ] Yes");
  screen.printAt(kNoRow, 49, "[ ] No");
  promptLine(session, 5);
  for (;;) {
    const RawSelection selection = boxSelectRaw(session, kYesRow, kNoRow, kBoxColumn, kYesRow);
    // Help brings the same question back; leaving the box in some other way without choosing
    // counts as No.
    if (selection.exit == RawSelectExit::Help) continue;
    if (selection.exit != RawSelectExit::Chosen) return AfterSaveChoice::MAIN_TENANT_MENU;
    markBox(session, selection.row, kBoxColumn);
    return selection.row == kYesRow ? AfterSaveChoice::ASSUMPTIONS_REPORT : AfterSaveChoice::MAIN_TENANT_MENU;
  }
}

}  // namespace lr
