// The recovery block shared by tenant and global recoveries, and the global recoveries of the store.
#include "shared/recovery_block.h"

#include <algorithm>
#include <cmath>

#include "platform/dos_error.h"
#include "shared/codec.h"
#include "shared/store_map.h"

namespace lr {

namespace {

constexpr int kSingleBytes = 4;

// Shared by value and setValue, so that reading and writing refuse the same indexes; the error's
// place names the index, such as "C(10)".
std::size_t checkedValue(int c) {
  if (c < 0 || c >= RecoveryBlock::kValues) throw DosError(dos::kSubscriptOutOfRange, "C(" + std::to_string(c) + ")");
  return static_cast<std::size_t>(c);
}

}  // namespace

float RecoveryBlock::value(int c) const { return values[checkedValue(c)]; }

void RecoveryBlock::setValue(int c, float v) { values[checkedValue(c)] = v; }

RecoveryBlock RecoveryBlock::fromBytes(std::span<const std::uint8_t> bytes) {
  // A longer span is accepted and its bytes after the first 40 are ignored. Value c is read from
  // offset 4 x c, so C[9] takes bytes 36..39.
  if (bytes.size() < static_cast<std::size_t>(kBytes)) throw DosError(dos::kInputPastEnd, "recovery block");
  RecoveryBlock block;
  for (std::size_t c = 0; c < block.values.size(); ++c)
    block.values[c] = codec::readSingle(bytes.subspan(kSingleBytes * c, kSingleBytes));
  return block;
}

void RecoveryBlock::writeTo(std::span<std::uint8_t> bytes) const {
  if (bytes.size() < static_cast<std::size_t>(kBytes)) throw DosError(dos::kInputPastEnd, "recovery block");
  // Every value is encoded before any byte changes, so that a value that
  // cannot be written leaves the block as it was.
  std::array<std::uint8_t, kBytes> encoded{};
  for (std::size_t c = 0; c < values.size(); ++c)
    codec::writeSingle(std::span<std::uint8_t>(encoded).subspan(kSingleBytes * c, kSingleBytes), values[c]);
  std::copy(encoded.begin(), encoded.end(), bytes.begin());
}

ProRataTiming proRataTiming(float c6) {
  // Written as a negated test so that a NaN, which compares false with everything, also counts as
  // the accrual basis.
  if (!(c6 > 0.0f)) return ProRataTiming::ACCRUAL;
  return value_codes::wholeCode(c6) == 1 ? ProRataTiming::CASH : ProRataTiming::STANDARD_PASSTHROUGH;
}

RecoveryBlock globalRecoveryBlock(const ResidentStore& store, int g) {
  const StoreArray<float> slots = store_map::kGlobalRecoveryDefinitions.record(g);
  RecoveryBlock block;
  for (int c = 0; c < RecoveryBlock::kValues; ++c) block.setValue(c, store.get(slots[c]));
  return block;
}

void putGlobalRecoveryBlock(ResidentStore& store, int g, const RecoveryBlock& block) {
  const StoreArray<float> slots = store_map::kGlobalRecoveryDefinitions.record(g);
  // Every value is encoded aside first (error 6 for one that cannot be
  // stored), so that a bad block leaves the stored one as it was.
  std::array<std::uint8_t, RecoveryBlock::kBytes> encoded{};
  // The encoded bytes are not used afterwards; writeTo is called for the error it raises before
  // the first put.
  block.writeTo(encoded);
  for (int c = 0; c < RecoveryBlock::kValues; ++c) store.put(slots[c], block.value(c));
}

std::string globalRecoveryMnemonic(const ResidentStore& store, int g) {
  return store.get(store_map::kGlobalRecoveryNames.name(g));
}

void putGlobalRecoveryMnemonic(ResidentStore& store, int g, std::string_view mnemonic) {
  store.put(store_map::kGlobalRecoveryNames.name(g), mnemonic);
}

std::string globalRecoveryName(const ResidentStore& store, int g) {
  return store.get(store_map::kGlobalRecoveryReferenceNames.name(g));
}

void putGlobalRecoveryName(ResidentStore& store, int g, std::string_view name) {
  store.put(store_map::kGlobalRecoveryReferenceNames.name(g), name);
}

int checkedBlockNumber(float value, int first, int last, const char* what) {
  // Infinity, NaN and fractions are refused before the cast, because converting a float that an
  // int cannot hold is undefined. With a range of 0..7, 3.0 passes while 2.5 and 8.0 are error 9.
  if (!std::isfinite(value) || value != std::floor(value) || value < static_cast<float>(first) ||
      value > static_cast<float>(last))
    throw DosError(dos::kSubscriptOutOfRange, std::string(what) + " of a recovery block");
  return static_cast<int>(value);
}

int checkedGlobalRecovery(float value, int globalCount, const char* what) {
  // Two limits with separate error places: first the 30 that the store can hold, then the number
  // this project has. With 12 recoveries, 31 fails here and 13 fails on the next line.
  const int g = checkedBlockNumber(value, 1, kMostGlobalRecoveries, what);
  if (g > globalCount) throw DosError(dos::kSubscriptOutOfRange, std::string(what) + " not held by the project");
  return g;
}

// Expands a group by two fixed passes instead of recursion, so groups that name each other, or
// themselves, cannot loop forever. A recovery reached by two ways is listed twice, since
// duplicates are not removed.
std::vector<int> globalRecoveryComponents(const ResidentStore& store, int g, int globalCount) {
  // With a count of 0 or less, any member of a group is refused, because no recovery number is
  // then valid.
  const int globals = std::clamp(globalCount, 0, kMostGlobalRecoveries);
  auto isGroup = [&store](int n) {
    return globalRecoveryBlock(store, n).method() == RecoveryMethod::GLOBAL_ESCALATION;
  };
  // C[1] is the group size and the members follow from C[2]: a size of 2 reads C[2] and C[3].
  // Member numbers are checked before a block is read for them.
  auto members = [&](int group) {
    const RecoveryBlock block = globalRecoveryBlock(store, group);
    const int n = checkedBlockNumber(block.value(1), 0, kMostGroupMembers, "group size");
    std::vector<int> numbers;
    for (int i = 1; i <= n; ++i) numbers.push_back(checkedGlobalRecovery(block.value(1 + i), globals, "group member"));
    return numbers;
  };

  std::vector<int> components;
  // Components past the fifteenth are dropped without an error, yet the members after them are
  // still read and checked.
  auto add = [&components](int n) {
    if (static_cast<int>(components.size()) < kMostGlobalComponents) components.push_back(n);
  };
  if (!isGroup(g)) {
    add(g);
    return components;
  }
  // If group 3 holds 1 and 5, and group 5 holds 2 and 6 where 6 is a group too, the result is 1,
  // 2: members of 5 take its place in order and 6 is left out.
  for (const int m : members(g)) {
    if (!isGroup(m)) {
      add(m);
      continue;
    }
    for (const int inner : members(m)) {
      if (!isGroup(inner)) add(inner);
    }
  }
  return components;
}

}  // namespace lr
