#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/drives.h"
#include "shared/shared_state.h"

// The mnemonic reference file <data drive><designator>MREF.TBL: one
// two-line description of a mnemonic per 128-byte record, records numbered
// from 1, no header. Characters 1..64 are the first line, 65..128 the
// second. The store's description pointers name the records.
namespace lr {

inline constexpr std::string_view kMnemonicReferenceSuffix = "MREF.TBL";
inline constexpr int kMnemonicDescriptionBytes = 128;
inline constexpr int kMnemonicDescriptionLineBytes = 64;

// Slices of the store's description pointers (elements counted from 1):
// area measures 1..10, growth rates 11..42, market rates 43..74, expenses
// 75..124, global recoveries 125..154.
inline constexpr int kAreaMeasurePointers = 1;
inline constexpr int kGrowthRatePointers = 11;
inline constexpr int kMarketRatePointers = 43;
inline constexpr int kExpensePointers = 75;
inline constexpr int kGlobalRecoveryPointers = 125;

// The descriptions of a project, read whole once (the file holds at most a
// few hundred records). A missing or empty file holds none.
class MnemonicDescriptions {
 public:
  MnemonicDescriptions() = default;
  static MnemonicDescriptions ofProject(Drives& drives, const SharedState& state);
  static std::string fileNameOf(const SharedState& state);

  // Whole records in the file; a partial last record does not count.
  int recordCount() const { return static_cast<int>(content_.size()) / kMnemonicDescriptionBytes; }
  // Record p (1..recordCount), 128 characters; nullopt for any other number.
  std::optional<std::string> record(int p) const;

 private:
  std::string content_;
};

}  // namespace lr
