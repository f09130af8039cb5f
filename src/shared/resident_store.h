#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/drives.h"

namespace lr {

// A typed place in the store: a single value, an array of values, or a
// fixed-width text. The region map names every place once.
template <class T>
struct StoreSlot {
  int offset;
};

template <class T>
struct StoreArray {
  int offset;
  int count;
  // Element i, counted from 0.
  constexpr StoreSlot<T> operator[](int i) const { return StoreSlot<T>{offset + i * static_cast<int>(sizeof(T))}; }
  constexpr int bytes() const { return count * static_cast<int>(sizeof(T)); }
};

struct StoreText {
  int offset;
  int width;
};

// Element types of a store request.
enum class StoreElementType { INTEGER = 0, SINGLE = 1, DOUBLE = 2, STRING = 3 };

// Operations of a store request.
enum class StoreOperation { STORE_TO_VARIABLES = 0, VARIABLES_TO_STORE = 1, FILE_TO_STORE = 2, STORE_TO_FILE = 3 };

// The data area that stays in memory while the system runs and survives
// every hand-over. It is addressed by signed offsets -32300..+32299 and holds
// values in their file form (16-bit integers, MBF singles and doubles), so
// that records move between files and the store byte for byte. An address
// outside the range is error 5, a negative record number error 63; a record
// that cannot be read is error 53 or 62 (or the drive's own error).
class ResidentStore {
 public:
  static constexpr int kLowest = -32300;
  static constexpr int kHighest = 32299;
  static constexpr int kSize = kHighest - kLowest + 1;  // 64600 bytes

  ResidentStore() { clear(); }

  void clear() { bytes_.fill(0); }
  // Zero-fills the bytes from..from+length-1.
  void clearRange(int offset, int length);

  std::int16_t getInt(int offset) const;
  void putInt(int offset, int value);
  float getSingle(int offset) const;
  void putSingle(int offset, float value);
  double getDouble(int offset) const;
  void putDouble(int offset, double value);
  std::string getText(int offset, int width) const;
  void putText(int offset, std::string_view text, int width);

  std::int16_t get(StoreSlot<std::int16_t> slot) const { return getInt(slot.offset); }
  float get(StoreSlot<float> slot) const { return getSingle(slot.offset); }
  double get(StoreSlot<double> slot) const { return getDouble(slot.offset); }
  std::string get(StoreText text) const { return getText(text.offset, text.width); }
  void put(StoreSlot<std::int16_t> slot, int value) { putInt(slot.offset, value); }
  void put(StoreSlot<float> slot, float value) { putSingle(slot.offset, value); }
  void put(StoreSlot<double> slot, double value) { putDouble(slot.offset, value); }
  void put(StoreText text, std::string_view value) { putText(text.offset, value, text.width); }

  // Operations 0 and 1 on integer arrays (the SharedState arrays).
  void getInts(int offset, std::span<std::int16_t> values) const;
  void putInts(int offset, std::span<const std::int16_t> values);

  // Raw bytes of a range, checked against the address range.
  std::span<std::uint8_t> bytes(int offset, int length);
  std::span<const std::uint8_t> bytes(int offset, int length) const;

  // Operation 2: record recordNumber of recordLength bytes of the file into
  // the store at offset. A missing file is error 53, a record that the file
  // does not hold in full is error 62; the store is then left as it was.
  void loadRecord(const Drives& drives, std::string_view fileName, int recordNumber, int recordLength, int offset);
  // Operation 3: recordLength bytes of the store at offset to record
  // recordNumber of the file, creating or extending it, never shortening it.
  void saveRecord(Drives& drives, std::string_view fileName, int recordNumber, int recordLength, int offset) const;
  // The same through a file held open.
  void loadRecord(OpenFile& file, int recordNumber, int recordLength, int offset);
  void saveRecord(OpenFile& file, int recordNumber, int recordLength, int offset) const;

 private:
  std::size_t index(int offset, int length) const;
  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace lr
