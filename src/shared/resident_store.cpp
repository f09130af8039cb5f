/*
 * Keeps typed values and file records in one byte array addressed by signed offsets. Every access
 * here goes through bytes(), which has index() check the range and turn the offset into an array
 * position, so the getters, putters and record calls need no range check of their own. The codec
 * functions convert single values to and from the stored form, while record calls copy bytes
 * unconverted. Both load forms change the store only once the full record has been read.
 */
#include "shared/resident_store.h"

#include <algorithm>
#include <array>

#include "platform/dos_error.h"
#include "shared/codec.h"

namespace lr {

namespace {
// Room for a tenant record, the longest record read record by record.
constexpr std::size_t kLoadBufferBytes = 8192;
}  // namespace

// Offset -32300 becomes position 0 and 32299 becomes 64599. A zero length is accepted, but its
// offset must still lie in the range.
std::size_t ResidentStore::index(int offset, int length) const {
  // Summed in 64 bits so that a huge length cannot overflow int and slip past the test. Offset
  // 32299 passes with length 1; with length 2 the last byte would be 32300, which is refused.
  const long long last = static_cast<long long>(offset) + length - 1;
  if (length < 0 || offset < kLowest || offset > kHighest || last > kHighest) {
    throw DosError(dos::kIllegalFunctionCall,
                   "store address " + std::to_string(offset) + " length " + std::to_string(length));
  }
  return static_cast<std::size_t>(offset - kLowest);
}

std::span<std::uint8_t> ResidentStore::bytes(int offset, int length) {
  return std::span<std::uint8_t>(bytes_).subspan(index(offset, length), static_cast<std::size_t>(length));
}

std::span<const std::uint8_t> ResidentStore::bytes(int offset, int length) const {
  return std::span<const std::uint8_t>(bytes_).subspan(index(offset, length), static_cast<std::size_t>(length));
}

void ResidentStore::clearRange(int offset, int length) {
  auto range = bytes(offset, length);
  std::fill(range.begin(), range.end(), std::uint8_t{0});
}

std::int16_t ResidentStore::getInt(int offset) const { return codec::readInt(bytes(offset, 2)); }

void ResidentStore::putInt(int offset, int value) {
  // Only the low 16 bits are kept, so 40000 is stored as -25536.
  codec::writeInt(bytes(offset, 2), static_cast<std::int16_t>(value));
}

float ResidentStore::getSingle(int offset) const { return codec::readSingle(bytes(offset, 4)); }

void ResidentStore::putSingle(int offset, float value) { codec::writeSingle(bytes(offset, 4), value); }

double ResidentStore::getDouble(int offset) const { return codec::readDouble(bytes(offset, 8)); }

void ResidentStore::putDouble(int offset, double value) { codec::writeDouble(bytes(offset, 8), value); }

std::string ResidentStore::getText(int offset, int width) const { return codec::readText(bytes(offset, width)); }

void ResidentStore::putText(int offset, std::string_view text, int width) {
  codec::writeText(bytes(offset, width), text);
}

void ResidentStore::getInts(int offset, std::span<std::int16_t> values) const {
  // The full range is checked before the first element is converted, so an array running past the
  // end throws with no value changed.
  const auto range = bytes(offset, static_cast<int>(values.size() * 2));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = codec::readInt(range.subspan(2 * i, 2));
}

void ResidentStore::putInts(int offset, std::span<const std::int16_t> values) {
  auto range = bytes(offset, static_cast<int>(values.size() * 2));
  for (std::size_t i = 0; i < values.size(); ++i) codec::writeInt(range.subspan(2 * i, 2), values[i]);
}

void ResidentStore::loadRecord(const Drives& drives, std::string_view fileName, int recordNumber, int recordLength,
                               int offset) {
  // Taking the range first means a bad address is reported before the record number is looked at
  // or the drive is read.
  auto target = bytes(offset, recordLength);
  if (recordNumber < 0) throw DosError(dos::kBadRecordNumber, "record " + std::to_string(recordNumber));
  // Records count from 0: record 3 of 128 bytes starts at byte 384. Both factors are widened
  // before multiplying, as record 300000 of 8192 bytes starts beyond what a 32-bit int holds.
  const Bytes record = drives.readAt(fileName, static_cast<std::uint64_t>(recordNumber) * static_cast<std::uint64_t>(recordLength),
                                     static_cast<std::size_t>(recordLength));
  if (record.size() != static_cast<std::size_t>(recordLength)) {
    throw DosError(dos::kInputPastEnd, std::string(fileName) + " record " + std::to_string(recordNumber));
  }
  std::copy(record.begin(), record.end(), target.begin());
}

void ResidentStore::saveRecord(Drives& drives, std::string_view fileName, int recordNumber, int recordLength,
                               int offset) const {
  const auto source = bytes(offset, recordLength);
  if (recordNumber < 0) throw DosError(dos::kBadRecordNumber, "record " + std::to_string(recordNumber));
  drives.writeAt(fileName, static_cast<std::uint64_t>(recordNumber) * static_cast<std::uint64_t>(recordLength), source);
}

void ResidentStore::loadRecord(OpenFile& file, int recordNumber, int recordLength, int offset) {
  auto target = bytes(offset, recordLength);
  if (recordNumber < 0) throw DosError(dos::kBadRecordNumber, "record " + std::to_string(recordNumber));
  const std::uint64_t at = static_cast<std::uint64_t>(recordNumber) * static_cast<std::uint64_t>(recordLength);
  // The record is read into a buffer left unfilled (a record of the usual
  // sizes on the stack) and copied into the store only when read whole.
  std::array<std::uint8_t, kLoadBufferBytes> onStack;
  Bytes large;
  std::span<std::uint8_t> buffer;
  if (target.size() <= onStack.size()) {
    buffer = std::span<std::uint8_t>(onStack).first(target.size());
  } else {
    large.resize(target.size());
    buffer = large;
  }
  std::size_t read = 0;
  // A record that ends past the file leaves the count at 0 and so takes the error below without a
  // read. In a 300-byte file of 128-byte records, record 1 ends at 256 and is read; record 2 would
  // end at 384 and is refused.
  if (at + static_cast<std::uint64_t>(recordLength) <= file.length()) read = file.readAt(at, buffer);
  if (read != target.size()) {
    throw DosError(dos::kInputPastEnd, file.name() + " record " + std::to_string(recordNumber));
  }
  std::copy(buffer.begin(), buffer.end(), target.begin());
}

void ResidentStore::saveRecord(OpenFile& file, int recordNumber, int recordLength, int offset) const {
  const auto source = bytes(offset, recordLength);
  if (recordNumber < 0) throw DosError(dos::kBadRecordNumber, "record " + std::to_string(recordNumber));
  file.writeAt(static_cast<std::uint64_t>(recordNumber) * static_cast<std::uint64_t>(recordLength), source);
}

}  // namespace lr
