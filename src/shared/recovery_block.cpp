// The recovery block shared by tenant and global recoveries, and the global recoveries of the store.
#include "shared/recovery_block.h"

#include <algorithm>

#include "platform/dos_error.h"
#include "shared/codec.h"
#include "shared/store_map.h"

namespace lr {

namespace {

constexpr int kSingleBytes = 4;

std::size_t checkedValue(int c) {
  if (c < 0 || c >= RecoveryBlock::kValues) throw DosError(dos::kSubscriptOutOfRange, "C(" + std::to_string(c) + ")");
  return static_cast<std::size_t>(c);
}

}  // namespace

float RecoveryBlock::value(int c) const { return values[checkedValue(c)]; }

void RecoveryBlock::setValue(int c, float v) { values[checkedValue(c)] = v; }

RecoveryBlock RecoveryBlock::fromBytes(std::span<const std::uint8_t> bytes) {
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

}  // namespace lr
