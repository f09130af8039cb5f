/*
 * Reads and writes tenant records and their 64-byte headers through fixed areas of the resident
 * store, so each load replaces what the same area held before. Chain walks and free-list checks go
 * through the header area, whole records through the record area. The free list's head and count
 * live in the shared state while its links lie in the vacant records, so taking or freeing a
 * record has to keep the two in step. Bulk reading goes past the store into buffers of its own,
 * and falls back to the store for a record whose run fails.
 */
#include "tenants/tenant_file.h"

#include <algorithm>

#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "shared/session.h"

namespace lr {

// The status of the first record is not tested, only those of the records linked from it. A first
// record outside the file gives an empty chain marked cut, without a call to readLink.
OptionChain walkOptionChain(int firstRecord, int recordCount, const std::function<ChainLink(int record)>& readLink) {
  OptionChain chain;
  if (firstRecord < 1 || firstRecord > recordCount) {
    chain.cut = true;
    return chain;
  }
  int record = firstRecord;
  ChainLink link = readLink(record);
  while (true) {
    chain.records.push_back(record);
    const int next = link.nextOption;
    if (next == 0) break;
    const bool damaged = next < 1 || next > recordCount ||
                         std::find(chain.records.begin(), chain.records.end(), next) != chain.records.end();
    // The test for a link of 0 comes first, so a chain of exactly 11 records that ends properly is
    // not marked cut; only an eleventh record that links further is.
    if (damaged || static_cast<int>(chain.records.size()) >= kMaxChainRecords) {
      chain.cut = true;
      break;
    }
    link = readLink(next);
    // The linked record joins the list only at the top of the next pass, so one with the wrong
    // status is left out.
    if (link.status != TenantRecordStatus::OPTION_RECORD) {
      chain.cut = true;
      break;
    }
    record = next;
  }
  return chain;
}

TenantFile::TenantFile(Drives& drives, ResidentStore& store, std::string fileName)
    : RecordFile(drives, store, std::move(fileName), kRecordBytes, store_map::kTenantRecordBuffer) {}

TenantFile TenantFile::ofProject(Session& session) {
  return TenantFile(session.drives(), session.store, fileNameOf(session.state));
}

std::string TenantFile::fileNameOf(const SharedState& state) { return state.projectFile(".LRT"); }

TenantRecord TenantFile::read(int record) {
  loadRecord(record);
  return TenantRecord::fromStore(store_);
}

void TenantFile::write(int record, const TenantRecord& tenant) {
  tenant.toStore(store_);
  saveRecord(record);
}

void TenantFile::peekHeader(int record) {
  requireInside(record, dos::kInputPastEnd);
  // Record 3, for example, has its header at piece 68 * 2 = 136, which is byte 136 * 64 = 8704 = 2
  // * 4352.
  loadPiece(kHeadersPerRecord * (record - 1), kHeaderBytes, store_map::kTenantHeaderPeek);
}

void TenantFile::pokeHeader(int record) {
  requireInside(record, dos::kBadRecordNumber);
  savePiece(kHeadersPerRecord * (record - 1), kHeaderBytes, store_map::kTenantHeaderPeek);
}

TenantHeaderPeek TenantFile::readHeader(int record) {
  peekHeader(record);
  return TenantHeaderPeek::fromStore(store_);
}

void TenantFile::writeHeader(int record, const TenantHeaderPeek& header) {
  // Checked before the store is touched, so a bad number leaves the header area as it was.
  requireInside(record, dos::kBadRecordNumber);
  header.toStore(store_);
  pokeHeader(record);
}

OptionChain TenantFile::optionChain(int firstRecord) {
  return walkOptionChain(firstRecord, recordCount(), [this](int record) {
    const TenantHeaderPeek header = readHeader(record);
    return ChainLink{header.status(), header.nextOption()};
  });
}

std::optional<int> TenantFile::tenantRecord(SharedState& state, int tenantNumber) const {
  // The stored count is clamped so that a damaged value cannot index past the tenant order, whose
  // entries start at 1.
  const int tenants = std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants);
  if (tenantNumber < 1 || tenantNumber > tenants) return std::nullopt;
  const int record = state.tenant_order[static_cast<std::size_t>(tenantNumber)];
  if (!holds(record)) return std::nullopt;
  return record;
}

std::optional<int> TenantFile::referenceTenantRecord(SharedState& state, int referenceNumber) const {
  constexpr int kMaxReferenceTenants = 9;
  const int references = std::clamp<int>(state.reference_tenant_count(), 0, kMaxReferenceTenants);
  if (referenceNumber < 1 || referenceNumber > references) return std::nullopt;
  const int record = state.reference_tenant_record(referenceNumber);
  if (!holds(record)) return std::nullopt;
  return record;
}

bool TenantFile::freeListTrusted(SharedState& state) {
  const int head = state.free_record_head();
  if (state.free_record_count() <= 0 || !holds(head)) return false;
  return readHeader(head).hasStatus(TenantRecordStatus::VACANT_RECORD);
}

// Changes only the shared state: the record stays vacant in the file until the caller writes it.
// With head 7, count 3 and a link of 4 in record 7, it returns 7 and leaves head 4, count 2.
std::optional<int> TenantFile::popFreeRecord(SharedState& state) {
  if (!freeListTrusted(state)) {
    state.free_record_head() = 0;
    state.free_record_count() = 0;
    return std::nullopt;
  }
  const int record = state.free_record_head();
  // The vacant record's header is in the peek from the trust check.
  const int link = TenantHeaderPeek::fromStore(store_).freeLink();
  state.free_record_count() = static_cast<std::int16_t>(state.free_record_count() - 1);
  const bool linkUsable = link >= 1 && link != record && holds(link);
  if (state.free_record_count() == 0 || !linkUsable) {
    // The list ends here, or its next link is damaged: it is empty from now
    // on until the re-sort rebuilds it.
    state.free_record_head() = 0;
    state.free_record_count() = 0;
  } else {
    state.free_record_head() = static_cast<std::int16_t>(link);
  }
  return record;
}

// Does not extend the file, so with an empty free list a second call before the new record is
// written gives the same number.
int TenantFile::allocateRecord(SharedState& state) {
  if (const auto vacant = popFreeRecord(state)) return *vacant;
  return recordCount() + 1;
}

bool TenantFile::freeRecord(SharedState& state, int record) {
  requireInside(record, dos::kBadRecordNumber);
  if (readHeader(record).hasStatus(TenantRecordStatus::VACANT_RECORD)) return false;
  const bool listTrusted = freeListTrusted(state);
  TenantRecord vacant;
  // An untrusted list is dropped and a new one starts with this record alone. With a trusted head
  // 7 and count 2, freeing 5 links 5 to 7 and leaves head 5, count 3.
  vacant.vacate(listTrusted ? state.free_record_head() : 0);
  write(record, vacant);
  // Head and count change only after the write, so a write that throws leaves the list as it was.
  state.free_record_head() = static_cast<std::int16_t>(record);
  state.free_record_count() = static_cast<std::int16_t>(listTrusted ? state.free_record_count() + 1 : 1);
  return true;
}

void TenantRecordRuns::freeBuffer() {
  // A use count of 1 means that only run_ owns the buffer, so it may be overwritten.
  if (run_ && run_.use_count() == 1) return;
  if (run_) spare_.push_back(std::move(run_));
  const auto unheld = std::find_if(spare_.begin(), spare_.end(), [](const Buffer& b) { return b.use_count() == 1; });
  if (unheld != spare_.end()) {
    run_ = std::move(*unheld);
    spare_.erase(unheld);
    return;
  }
  run_.reset(new std::uint8_t[static_cast<std::size_t>(kRecordsReadAtOnce) * TenantFile::kRecordBytes]);
}

TenantRecordRuns::Held TenantRecordRuns::hold(int record) {
  if (record < first_ || record >= first_ + count_) {
    // Forgets the old run first, so that a failed read cannot leave partly overwritten bytes
    // passing for it.
    count_ = 0;
    // The run is shortened at the end of the file: record 65 of 70 gives a run of 6.
    const int count = std::min(kRecordsReadAtOnce, file_.recordCount() - record + 1);
    freeBuffer();
    if (record >= 1 && count >= 1) {
      try {
        file_.readRecords(record,
                          std::span<std::uint8_t>(run_.get(), static_cast<std::size_t>(count) * TenantFile::kRecordBytes));
        first_ = record;
        count_ = count;
      } catch (const DosError&) {
      }
    }
    if (count_ == 0) {
      alone_ = file_.read(record);
      return Held{alone_.bytes(), nullptr};
    }
  }
  const auto at = static_cast<std::size_t>(record - first_) * TenantFile::kRecordBytes;
  return Held{std::span<const std::uint8_t>(run_.get() + at, TenantFile::kRecordBytes), run_};
}

std::span<const std::uint8_t> TenantRecordRuns::bytes(int record) { return hold(record).bytes; }

}  // namespace lr
