/*
 * Names the reference file, counts the records its length holds and checks stored record numbers
 * against that count.
 */
#include "background/mnemonic_reference_file.h"

#include <algorithm>

namespace lr::mnemonic_reference {

std::string fileName(const SharedState& state) { return state.projectFile(kSuffix); }

int recordCount(std::uint64_t length) {
  // Capped at the largest number the store's 16-bit pointers can hold, and compared in 64 bits
  // before the narrowing.
  return static_cast<int>(std::min<std::uint64_t>(length / kRecordBytes, 32767));
}

int checkedPointer(int pointer, int records) { return pointer >= 1 && pointer <= records ? pointer : 0; }

}  // namespace lr::mnemonic_reference
