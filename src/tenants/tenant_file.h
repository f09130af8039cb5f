#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "shared/resident_store.h"
#include "shared/shared_state.h"
#include "tenants/record_file.h"
#include "tenants/tenant_record.h"

// The tenant file <data drive><designator>.LRT: one 4352-byte tenant record
// per record r (from 1) at file offset 4352(r - 1), no file header. Records
// move whole through the store's tenant record buffer; the first 64 bytes of
// a record move alone through the header peek. Every record number taken
// from a file or from the project arrays is checked against the file's
// record count before it drives a read or a write.
namespace lr {

struct Session;

// The records of an option chain, base (or first) record first.
struct OptionChain {
  std::vector<int> records;
  // The walk stopped at a damaged link (outside the file, seen before, not an
  // option record) or after the most records a chain can hold, rather than
  // at a link of 0.
  bool cut = false;
};

// A chain holds the base record and at most ten option records.
inline constexpr int kMaxChainRecords = 11;

// What the walk needs of one record: its status and its next-option link.
struct ChainLink {
  TenantRecordStatus status = TenantRecordStatus::VACANT_RECORD;
  int nextOption = 0;
};

// The guarded walk of an option chain from firstRecord through the
// next-option links: at most 11 records; it stops at a link of 0, at a link
// outside 1..recordCount, at a link to a record already walked, and at a
// linked record that is not an option record. readLink is asked only for
// records inside the file.
OptionChain walkOptionChain(int firstRecord, int recordCount, const std::function<ChainLink(int record)>& readLink);

class TenantFile : public RecordFile {
 public:
  static constexpr int kRecordBytes = tenant_layout::kRecordBytes;
  static constexpr int kHeaderBytes = tenant_layout::kHeaderPeekBytes;
  // A header of record r is record 68(r - 1) of 64 bytes.
  static constexpr int kHeadersPerRecord = kRecordBytes / kHeaderBytes;

  TenantFile(Drives& drives, ResidentStore& store, std::string fileName);
  // The tenant file of the project selected in the session.
  static TenantFile ofProject(Session& session);
  // <data drive><designator>.LRT
  static std::string fileNameOf(const SharedState& state);

  // recordCount: FILESIZE with record length 4352. loadRecord (read_record)
  // and saveRecord (write_record) move a record to and from the
  // TenantRecordBuffer.

  // loadRecord, then the buffer as a record.
  TenantRecord read(int record);
  // The record into the buffer, then saveRecord.
  void write(int record, const TenantRecord& tenant);

  // peek_header / poke_header: the first 64 bytes of record r to and from
  // the TenantHeaderPeek (r inside the file; errors 62 and 63 otherwise).
  void peekHeader(int record);
  void pokeHeader(int record);
  TenantHeaderPeek readHeader(int record);
  void writeHeader(int record, const TenantHeaderPeek& header);

  // The option chain from a record, read through the header peek.
  OptionChain optionChain(int firstRecord);

  // The record of tenant t (tenant_order(t), t = 1..tenant_count) or of
  // reference tenant k (1..reference_tenant_count), when it lies inside
  // the file; nullopt otherwise.
  std::optional<int> tenantRecord(SharedState& state, int tenantNumber) const;
  std::optional<int> referenceTenantRecord(SharedState& state, int referenceNumber) const;

  // The free list: its head and count are free_record_head and
  // free_record_count, its links the H[1] of the vacant records. It is
  // trusted only when the count is above 0 and the head lies inside the file
  // and names a vacant record.
  bool freeListTrusted(SharedState& state);
  // Takes the head of a trusted free list (reading its link through the
  // header peek). An empty or untrusted list is reset to empty (head and
  // count 0; the re-sort rebuilds it from the file) and gives nullopt.
  std::optional<int> popFreeRecord(SharedState& state);
  // allocate_record: a vacant record from the free list, else the record
  // one past the end of the file.
  int allocateRecord(SharedState& state);
  // Writes record r vacant (cleared, H[1] = the old head) through the
  // TenantRecordBuffer and makes it the head. A record outside the file is
  // error 63; a record already vacant is left alone (false), so that no
  // record is ever listed twice.
  bool freeRecord(SharedState& state, int record);
};

// Tenant records read in runs of 64 at once (a chain's records and the next
// tenants' mostly follow one another in the file), without the store area;
// a record whose run cannot be read is read alone, so that a damaged record
// raises its own error.
class TenantRecordRuns {
 public:
  static constexpr int kRecordsReadAtOnce = 64;
  explicit TenantRecordRuns(TenantFile& file) : file_(file) {}
  // The bytes of record r, as the file held them when its run was read;
  // valid until the next call.
  std::span<const std::uint8_t> bytes(int record);
  // The same, with the run kept for as long as `keep` is held: the runs
  // read meanwhile go to other buffers. `keep` is empty for a record that
  // could only be read alone; its bytes are then valid until the next call.
  struct Held {
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> keep;
  };
  Held hold(int record);

 private:
  using Buffer = std::shared_ptr<std::uint8_t[]>;
  // A buffer for the next run: the current one unless something holds it.
  void freeBuffer();

  TenantFile& file_;
  // Left unfilled when made: only what a read put there is used.
  Buffer run_;
  // Buffers of earlier runs, taken again once nothing holds them.
  std::vector<Buffer> spare_;
  int first_ = 0;
  int count_ = 0;
  TenantRecord alone_;
};

}  // namespace lr
