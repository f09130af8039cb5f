#pragma once

// A fuzz target: one reader of a stored file, given any bytes as that file.
// Each file of this folder other than the fuzz_*.cpp files holds one target
// and registers it; README.md says how to add one.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace lr::fuzz {

struct Target {
  // The fuzzer is built as fuzz_<name>.
  std::string_view name;
  // Reads the bytes as the stored file, as the system does. A reader may
  // refuse them with a DosError; anything else (a crash, a hang, any other
  // exception, memory without bound) is a finding.
  void (*read)(std::span<const std::uint8_t> file);
  // Valid files to start from, written by the system's own writers.
  std::vector<Bytes> (*seeds)();
};

// Each target file registers its target at namespace scope:
//   const lr::fuzz::TargetRegistration kTarget{{"configuration_file", &read, &seeds}};
struct TargetRegistration {
  explicit TargetRegistration(const Target& target);
};

const std::vector<Target>& targets();

// Runs the target's reader: true when it took the bytes, false when it
// refused them with a DosError.
bool readsCleanly(const Target& target, std::span<const std::uint8_t> file);

}  // namespace lr::fuzz
