/*
 * Holds a tenant record as one fixed-length block of bytes and reads or writes typed values at the
 * offsets given by tenant_layout. An accessor checks its index, turns it into an offset and passes
 * it to the integer, single or text helpers, which cut out the field and leave the encoding to
 * codec. Records and their short headers are copied from and to fixed areas of the resident store,
 * so a change reaches the store only through toStore. Bad indexes, lengths and values are raised
 * as DosError.
 */
#include "tenants/tenant_record.h"

#include <algorithm>
#include <limits>

#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "shared/codec.h"

namespace lr {

namespace tenant_detail {

namespace {
// Returns a view into the caller's bytes, not a copy. A field may end exactly at the end: in 64
// bytes, offset 60 with width 4 passes and offset 61 throws. The signs are tested first because
// offset -4 with width 4 adds up to 0 and would pass the size test.
std::span<const std::uint8_t> field(std::span<const std::uint8_t> bytes, int offset, int width) {
  if (offset < 0 || width < 0 || static_cast<std::size_t>(offset + width) > bytes.size()) {
    throw DosError(dos::kSubscriptOutOfRange, "tenant record offset " + std::to_string(offset));
  }
  return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(width));
}

// The writable twin of the function above; the two bounds tests must stay alike, so that what can
// be read can also be written.
std::span<std::uint8_t> field(std::span<std::uint8_t> bytes, int offset, int width) {
  if (offset < 0 || width < 0 || static_cast<std::size_t>(offset + width) > bytes.size()) {
    throw DosError(dos::kSubscriptOutOfRange, "tenant record offset " + std::to_string(offset));
  }
  return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(width));
}
}  // namespace

std::int16_t intAt(std::span<const std::uint8_t> bytes, int offset) {
  return codec::readInt(field(bytes, offset, tenant_layout::kIntBytes));
}

// The range is tested before the cast, which would otherwise wrap: 32767 is stored, 32768 raises
// an overflow and the field keeps its old value.
void setIntAt(std::span<std::uint8_t> bytes, int offset, int value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    throw DosError(dos::kOverflow, "tenant record integer " + std::to_string(value));
  }
  codec::writeInt(field(bytes, offset, tenant_layout::kIntBytes), static_cast<std::int16_t>(value));
}

float singleAt(std::span<const std::uint8_t> bytes, int offset) {
  return codec::readSingle(field(bytes, offset, tenant_layout::kSingleBytes));
}

void setSingleAt(std::span<std::uint8_t> bytes, int offset, float value) {
  // The bounds come first, so a bad offset is reported as such even when the value could not be
  // encoded either.
  auto target = field(bytes, offset, tenant_layout::kSingleBytes);
  // Encoded aside first: a value that cannot be written (error 6) leaves the
  // field as it was.
  std::array<std::uint8_t, tenant_layout::kSingleBytes> encoded{};
  codec::writeSingle(encoded, value);
  std::copy(encoded.begin(), encoded.end(), target.begin());
}

std::string textAt(std::span<const std::uint8_t> bytes, int offset, int width) {
  return codec::readText(field(bytes, offset, width));
}

void setTextAt(std::span<std::uint8_t> bytes, int offset, int width, std::string_view text) {
  codec::writeText(field(bytes, offset, width), text);
}

// Puts the label and the index together as the error text: label "recovery" with index 12 gives
// "recovery(12)".
void raiseSubscriptError(int n, const char* what) {
  throw DosError(dos::kSubscriptOutOfRange, std::string(what) + "(" + std::to_string(n) + ")");
}

}  // namespace tenant_detail

namespace {

using namespace tenant_detail;

// The length must match exactly; a block that is too long is refused just like one that is too
// short.
void requireLength(std::span<const std::uint8_t> bytes, int length, const char* what) {
  if (bytes.size() != static_cast<std::size_t>(length)) throw DosError(dos::kInputPastEnd, what);
}

void blankText(std::span<std::uint8_t> bytes, int offset, int width) { setTextAt(bytes, offset, width, ""); }

// Blanks every text field of a record (or of its first 64 bytes).
void blankTexts(std::span<std::uint8_t> bytes) {
  using namespace tenant_layout;
  blankText(bytes, kName, kNameWidth);
  blankText(bytes, kSuite, kSuiteWidth);
  // A shorter block, such as the header, ends here, because the offsets below belong to a whole
  // record.
  if (bytes.size() < static_cast<std::size_t>(kRecordBytes)) return;
  for (int k = 1; k <= kRecaptures; ++k) blankText(bytes, recaptureName(k), kRecaptureNameWidth);
  for (int k = 1; k <= kRecoveriesPerKind; ++k) {
    blankText(bytes, kBaseRecoveryNames + kRecoveryNameWidth * (k - 1), kRecoveryNameWidth);
    blankText(bytes, kRenewalRecoveryNames + kRecoveryNameWidth * (k - 1), kRecoveryNameWidth);
  }
}

// The index test cannot be left to field(): k = 0 would give an offset one block before the table,
// which may still lie inside the record and hit other data. Blocks count from 1, so k = 3 starts
// two block lengths after the base.
int recoveryOffset(RecoveryKind kind, int k) {
  using namespace tenant_layout;
  checkedIndex(k, 1, kRecoveriesPerKind, "recovery");
  const int base = kind == RecoveryKind::BASE_LEASE ? kBaseRecoveries : kRenewalRecoveries;
  return base + kRecoveryBytes * (k - 1);
}

// The names stand in tables of their own, apart from the recovery blocks, but use the same
// numbering, so name k belongs to block k.
int recoveryNameOffset(RecoveryKind kind, int k) {
  using namespace tenant_layout;
  checkedIndex(k, 1, kRecoveriesPerKind, "recovery name");
  const int base = kind == RecoveryKind::BASE_LEASE ? kBaseRecoveryNames : kRenewalRecoveryNames;
  return base + kRecoveryNameWidth * (k - 1);
}

}  // namespace


// --------------------------------------------------------- TenantHeaderPeek

TenantHeaderPeek::TenantHeaderPeek() { blankTexts(bytes_); }

// The blank header made here is overwritten in full, which the length test before it guarantees.
TenantHeaderPeek TenantHeaderPeek::fromBytes(std::span<const std::uint8_t> bytes) {
  requireLength(bytes, kBytes, "tenant header");
  TenantHeaderPeek peek;
  std::copy(bytes.begin(), bytes.end(), peek.bytes_.begin());
  return peek;
}

TenantHeaderPeek TenantHeaderPeek::fromStore(const ResidentStore& store) {
  return fromBytes(store.bytes(store_map::kTenantHeaderPeek, store_map::kTenantHeaderPeekBytes));
}

// The copy itself checks no lengths, so the store area must be as long as the header. fromStore()
// would throw if the two sizes differed.
void TenantHeaderPeek::toStore(ResidentStore& store) const {
  auto target = store.bytes(store_map::kTenantHeaderPeek, store_map::kTenantHeaderPeekBytes);
  std::copy(bytes_.begin(), bytes_.end(), target.begin());
}

// ------------------------------------------------------------- TenantRecord

TenantRecord::TenantRecord() {
  // The zeros must come first: filling after the texts were blanked would overwrite them.
  bytes_.fill(0);
  blankTexts(bytes_);
}

// Needs no blanking beforehand, since assign() either fills every byte or throws.
TenantRecord::TenantRecord(std::span<const std::uint8_t> bytes) { assign(bytes); }

// The length is tested before anything is copied, so a refused block leaves the record as it was.
void TenantRecord::assign(std::span<const std::uint8_t> bytes) {
  requireLength(bytes, kBytes, "tenant record");
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

TenantRecord TenantRecord::fromBytes(std::span<const std::uint8_t> bytes) { return TenantRecord(bytes); }

TenantRecord TenantRecord::fromStore(const ResidentStore& store) {
  return fromBytes(store.bytes(store_map::kTenantRecordBuffer, store_map::kTenantRecordBytes));
}

// Like the header's toStore(), this relies on the store area being as long as the record.
void TenantRecord::toStore(ResidentStore& store) const {
  auto target = store.bytes(store_map::kTenantRecordBuffer, store_map::kTenantRecordBytes);
  std::copy(bytes_.begin(), bytes_.end(), target.begin());
}

// The header is the leading part of the record. The result is a copy, so later changes to it reach
// the record only through setHeaderPeek().
TenantHeaderPeek TenantRecord::headerPeek() const {
  return TenantHeaderPeek::fromBytes(std::span<const std::uint8_t>(bytes_).first(TenantHeaderPeek::kBytes));
}

void TenantRecord::setHeaderPeek(const TenantHeaderPeek& peek) {
  std::copy(peek.bytes().begin(), peek.bytes().end(), bytes_.begin());
}

// The blank record is completed first and assigned last, so an error while setting the link leaves
// this record intact. Everything else, results included, is gone afterwards.
void TenantRecord::vacate(int freeLink) {
  TenantRecord vacant;
  vacant.setFreeLink(freeLink);
  *this = vacant;
}

std::int16_t TenantRecord::leaseInt(int n) const {
  return intAt(bytes_, tenant_layout::leaseInt(checkedIndex(n, 0, tenant_layout::kLeaseInts - 1, "I")));
}

// Two different errors are possible: an index outside 0 to kLeaseInts - 1, and a value that does
// not fit 16 bits.
void TenantRecord::setLeaseInt(int n, int value) {
  setIntAt(bytes_, tenant_layout::leaseInt(checkedIndex(n, 0, tenant_layout::kLeaseInts - 1, "I")), value);
}

// The initializer takes the year before the month. Both are fetched by their own index, so their
// order in the record does not matter here.
value_codes::YearMonth TenantRecord::leaseEnd() const {
  return value_codes::YearMonth{leaseInt(lease_int::kEndYear), leaseInt(lease_int::kEndMonth)};
}

void TenantRecord::setLeaseEnd(value_codes::YearMonth end) {
  setLeaseInt(lease_int::kEndMonth, end.month);
  setLeaseInt(lease_int::kEndYear, end.year);
}

// Lease singles count from 0, like the lease integers, while recaptures, recoveries and results
// count from 1.
float TenantRecord::leaseSingle(int n) const {
  return singleAt(bytes_, tenant_layout::leaseSingle(checkedIndex(n, 0, tenant_layout::kLeaseSingles - 1, "S")));
}

void TenantRecord::setLeaseSingle(int n, float value) {
  setSingleAt(bytes_, tenant_layout::leaseSingle(checkedIndex(n, 0, tenant_layout::kLeaseSingles - 1, "S")), value);
}

std::string TenantRecord::recaptureName(int k) const {
  return textAt(bytes_, tenant_layout::recaptureName(checkedIndex(k, 1, tenant_layout::kRecaptures, "recapture")),
                tenant_layout::kRecaptureNameWidth);
}

void TenantRecord::setRecaptureName(int k, std::string_view text) {
  setTextAt(bytes_, tenant_layout::recaptureName(checkedIndex(k, 1, tenant_layout::kRecaptures, "recapture")),
            tenant_layout::kRecaptureNameWidth, text);
}

float TenantRecord::renewal(int i, int j) const {
  // Both indexes are tested separately, because a bad attribute could still give an offset inside
  // the record and quietly read another cell.
  checkedIndex(i, 0, tenant_layout::kRenewalColumns - 1, "R column");
  checkedIndex(j, 0, tenant_layout::kRenewalAttributes - 1, "R attribute");
  return singleAt(bytes_, tenant_layout::renewal(i, j));
}

void TenantRecord::setRenewal(int i, int j, float value) {
  checkedIndex(i, 0, tenant_layout::kRenewalColumns - 1, "R column");
  checkedIndex(j, 0, tenant_layout::kRenewalAttributes - 1, "R attribute");
  setSingleAt(bytes_, tenant_layout::renewal(i, j), value);
}

RecoveryBlock TenantRecord::recovery(RecoveryKind kind, int k) const {
  // subspan() does no bounds checking of its own; the index test in recoveryOffset() keeps the
  // slice inside the record.
  return RecoveryBlock::fromBytes(std::span<const std::uint8_t>(bytes_).subspan(
      static_cast<std::size_t>(recoveryOffset(kind, k)), RecoveryBlock::kBytes));
}

void TenantRecord::setRecovery(RecoveryKind kind, int k, const RecoveryBlock& block) {
  block.writeTo(std::span<std::uint8_t>(bytes_).subspan(static_cast<std::size_t>(recoveryOffset(kind, k)),
                                                        RecoveryBlock::kBytes));
}

std::string TenantRecord::recoveryName(RecoveryKind kind, int k) const {
  return textAt(bytes_, recoveryNameOffset(kind, k), tenant_layout::kRecoveryNameWidth);
}

void TenantRecord::setRecoveryName(RecoveryKind kind, int k, std::string_view text) {
  setTextAt(bytes_, recoveryNameOffset(kind, k), tenant_layout::kRecoveryNameWidth, text);
}

float TenantRecord::result(int code, int year) const {
  checkedIndex(code, 1, tenant_layout::kResultCodes, "result code");
  // The upper limit is the descriptor row itself, so that row is read and written through the same
  // accessors as the years.
  checkedIndex(year, 1, tenant_layout::kResultDescriptorRow, "result year");
  return singleAt(bytes_, tenant_layout::result(code, year));
}

void TenantRecord::setResult(int code, int year, float value) {
  checkedIndex(code, 1, tenant_layout::kResultCodes, "result code");
  checkedIndex(year, 1, tenant_layout::kResultDescriptorRow, "result year");
  setSingleAt(bytes_, tenant_layout::result(code, year), value);
}

// Zeroes everything from the start of the results to the end of the record, so the results must
// remain the last part of the layout; a field placed after them would be wiped too.
void TenantRecord::clearResults() {
  std::fill(bytes_.begin() + tenant_layout::kResults, bytes_.end(), std::uint8_t{0});
}

}  // namespace lr
