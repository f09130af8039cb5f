/*
 * Converts the ten 26-byte entries of a 260-byte record between bytes and values, and moves whole
 * records between the file and the program. Traffic with the file passes through one fixed work
 * area of the resident store: reading loads the area and then copies it out, writing fills the
 * area and then saves it. The single-entry functions work on that area directly, so they act on
 * whatever record it holds at the time.
 */
#include "tenants/lease_pv_file.h"

#include <algorithm>
#include <cmath>

#include "platform/dos_error.h"
#include "shared/session.h"
#include "tenants/tenant_record.h"

namespace lr {

namespace {

using namespace tenant_detail;

// Entry numbers start at 1 and are checked before the offset is formed: entry 3 begins at 26 * (3
// - 1) = 52, and entry 10 at 234, so its last byte is 259.
int entryOffset(int k) {
  return lease_pv_layout::entry(checkedIndex(k, 1, lease_pv_layout::kEntries, "lease present value entry"));
}

LeasePresentValueEntry entryAt(std::span<const std::uint8_t> record, int k) {
  const int at = entryOffset(k);
  return LeasePresentValueEntry{textAt(record, at + lease_pv_layout::kName, lease_pv_layout::kNameWidth),
                                singleAt(record, at + lease_pv_layout::kAmount),
                                singleAt(record, at + lease_pv_layout::kDate)};
}

void setEntryAt(std::span<std::uint8_t> record, int k, const LeasePresentValueEntry& entry) {
  const int at = entryOffset(k);
  // Both numbers are encoded before the entry changes, so that a value that
  // cannot be written leaves it whole.
  std::array<std::uint8_t, lease_pv_layout::kEntryBytes> encoded{};
  // The buffer holds one entry, so the field offsets apply without the entry's own offset, which
  // is added only in the final copy.
  setTextAt(encoded, lease_pv_layout::kName, lease_pv_layout::kNameWidth, entry.name);
  setSingleAt(encoded, lease_pv_layout::kAmount, entry.amount);
  setSingleAt(encoded, lease_pv_layout::kDate, entry.date);
  std::copy(encoded.begin(), encoded.end(), record.begin() + at);
}

}  // namespace

LeasePresentValueRecord::LeasePresentValueRecord() {
  // Encoding empty entries over the zero bytes gives a new record the same bytes as one whose
  // entries were all set to empty, which matters because records are compared byte by byte.
  for (int k = 1; k <= kEntries; ++k) setEntryAt(bytes_, k, LeasePresentValueEntry{});
}

LeasePresentValueRecord LeasePresentValueRecord::fromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != static_cast<std::size_t>(kBytes)) throw DosError(dos::kInputPastEnd, "lease present value record");
  LeasePresentValueRecord record;
  std::copy(bytes.begin(), bytes.end(), record.bytes_.begin());
  return record;
}

LeasePresentValueRecord LeasePresentValueRecord::fromStore(const ResidentStore& store) {
  return fromBytes(store.bytes(lease_pv_layout::kStoreRecord, kBytes));
}

void LeasePresentValueRecord::toStore(ResidentStore& store) const {
  auto target = store.bytes(lease_pv_layout::kStoreRecord, kBytes);
  std::copy(bytes_.begin(), bytes_.end(), target.begin());
}

LeasePresentValueEntry LeasePresentValueRecord::entry(int k) const { return entryAt(bytes_, k); }

void LeasePresentValueRecord::setEntry(int k, const LeasePresentValueEntry& entry) { setEntryAt(bytes_, k, entry); }

LeasePresentValueEntry readLeasePresentValueEntry(const ResidentStore& store, int k) {
  return entryAt(store.bytes(lease_pv_layout::kStoreRecord, lease_pv_layout::kRecordBytes), k);
}

// Changes the work area only; the file keeps the old entry until the record is saved.
void writeLeasePresentValueEntry(ResidentStore& store, int k, const LeasePresentValueEntry& entry) {
  setEntryAt(store.bytes(lease_pv_layout::kStoreRecord, lease_pv_layout::kRecordBytes), k, entry);
}

LeasePresentValueFile::LeasePresentValueFile(Drives& drives, ResidentStore& store, std::string fileName)
    : RecordFile(drives, store, std::move(fileName), kRecordBytes, lease_pv_layout::kStoreRecord) {}

LeasePresentValueFile LeasePresentValueFile::ofProject(Session& session) {
  return LeasePresentValueFile(session.drives(), session.store, fileNameOf(session.state));
}

std::string LeasePresentValueFile::fileNameOf(const SharedState& state) { return state.projectFile(".LPV"); }

LeasePresentValueRecord LeasePresentValueFile::read(int record) {
  loadRecord(record);
  return LeasePresentValueRecord::fromStore(store_);
}

std::optional<int> LeasePresentValueFile::recordOfTenant(float recordField) const {
  // Infinity equals its own floor, so it needs the finite test; 2.5 fails against its floor of 2.
  // Only a finite whole number reaches the conversion to int.
  if (!std::isfinite(recordField) || std::floor(recordField) != recordField) return std::nullopt;
  const int record = value_codes::wholeCode(recordField);
  if (!holds(record)) return std::nullopt;
  return record;
}

void LeasePresentValueFile::write(int record, const LeasePresentValueRecord& expenses) {
  expenses.toStore(store_);
  saveRecord(record);
}

}  // namespace lr
