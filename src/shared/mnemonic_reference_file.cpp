/*
 * Loads a project's description file into one string and cuts numbered records out of it, so
 * lookups after the load never touch the drive.
 */
#include "shared/mnemonic_reference_file.h"

namespace lr {

std::string MnemonicDescriptions::fileNameOf(const SharedState& state) {
  return state.projectFile(kMnemonicReferenceSuffix);
}

MnemonicDescriptions MnemonicDescriptions::ofProject(Drives& drives, const SharedState& state) {
  MnemonicDescriptions descriptions;
  const std::string name = fileNameOf(state);
  if (!drives.exists(name)) return descriptions;
  const Bytes bytes = drives.readFile(name);
  descriptions.content_.assign(bytes.begin(), bytes.end());
  return descriptions;
}

std::optional<std::string> MnemonicDescriptions::record(int p) const {
  // The range test keeps the offset below inside the content; record 2 starts at byte 128.
  if (p < 1 || p > recordCount()) return std::nullopt;
  return content_.substr(static_cast<std::size_t>(p - 1) * kMnemonicDescriptionBytes, kMnemonicDescriptionBytes);
}

}  // namespace lr
