#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/store_map.h"
#include "platform/drives.h"
#include "shared/resident_store.h"
#include "shared/shared_state.h"
#include "tenants/record_file.h"
#include "shared/value_codes.h"

// The lease present value file <data drive><designator>.LPV: the expense
// items of the tenants subject to lease present value analysis, one 260-byte
// record of ten entries per tenant; record r (from 1) at offset 260(r - 1),
// a tenant's record number in its lease single S[97]. The record being
// edited or read is held in the store's work area.
namespace lr {

struct Session;

namespace lease_pv_layout {
inline constexpr int kRecordBytes = 260;
inline constexpr int kEntries = 10;
inline constexpr int kEntryBytes = 26;
// Within an entry.
inline constexpr int kName = 0;
inline constexpr int kNameWidth = 18;
inline constexpr int kAmount = 18;
inline constexpr int kDate = 22;
// The store work area that holds the record.
inline constexpr int kStoreRecord = store_map::kLeasePresentValueRecord;

constexpr int entry(int k) { return kEntryBytes * (k - 1); }
}  // namespace lease_pv_layout

// One expense item.
struct LeasePresentValueEntry {
  std::string name;     // 18 characters
  float amount = 0.0f;  // below 100 in absolute value: dollars per square foot
  float date = 0.0f;    // year.month, the year within the analysis

  // The lessor's analysis takes amounts of 0 and above, the lessee's those
  // of 0 and below.
  bool forLessor() const { return amount >= 0.0f; }
  bool forLessee() const { return amount <= 0.0f; }
  // The amount in dollars for a tenant of squareFootage (S[98]).
  float dollars(float squareFootage) const { return value_codes::dollarsOf(amount, squareFootage); }
  value_codes::YearMonth yearMonth() const { return value_codes::decodeYearMonth(date); }
  friend bool operator==(const LeasePresentValueEntry&, const LeasePresentValueEntry&) = default;
};

class LeasePresentValueRecord {
 public:
  static constexpr int kBytes = lease_pv_layout::kRecordBytes;
  static constexpr int kEntries = lease_pv_layout::kEntries;

  // Ten cleared entries: blank names, amounts and dates 0.
  LeasePresentValueRecord();
  // Exactly 260 bytes (error 62 otherwise).
  static LeasePresentValueRecord fromBytes(std::span<const std::uint8_t> bytes);
  // From and to the store work area at -26000.
  static LeasePresentValueRecord fromStore(const ResidentStore& store);
  void toStore(ResidentStore& store) const;

  // Entry k, 1..10 (error 9 outside).
  LeasePresentValueEntry entry(int k) const;
  void setEntry(int k, const LeasePresentValueEntry& entry);
  void clear() { *this = LeasePresentValueRecord(); }

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  friend bool operator==(const LeasePresentValueRecord&, const LeasePresentValueRecord&) = default;

 private:
  std::array<std::uint8_t, kBytes> bytes_{};
};

// read_lpv_entry / write_lpv_entry: entry k of the record in the store.
LeasePresentValueEntry readLeasePresentValueEntry(const ResidentStore& store, int k);
void writeLeasePresentValueEntry(ResidentStore& store, int k, const LeasePresentValueEntry& entry);

class LeasePresentValueFile : public RecordFile {
 public:
  static constexpr int kRecordBytes = lease_pv_layout::kRecordBytes;

  LeasePresentValueFile(Drives& drives, ResidentStore& store, std::string fileName);
  static LeasePresentValueFile ofProject(Session& session);
  // <data drive><designator>.LPV
  static std::string fileNameOf(const SharedState& state);

  // recordCount: FILESIZE with record length 260. loadRecord and
  // saveRecord move a record to and from the store work area.
  LeasePresentValueRecord read(int record);
  void write(int record, const LeasePresentValueRecord& expenses);

  // The record that a tenant's S[97] names, when it is a whole number of a
  // record the file holds; nullopt for 0 (none), a fraction, or a number
  // outside the file.
  std::optional<int> recordOfTenant(float recordField) const;
};

}  // namespace lr
