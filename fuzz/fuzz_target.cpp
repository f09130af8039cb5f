/*
 * Collects the targets that static objects register and runs one reader, a DosError becoming false
 * while other exceptions pass through.
 */
#include "fuzz_target.h"

#include "platform/dos_error.h"

namespace lr::fuzz {

namespace {

// A local static exists at first use, whatever order the source files initialize in.
std::vector<Target>& registry() {
  static std::vector<Target> all;
  return all;
}

}  // namespace

TargetRegistration::TargetRegistration(const Target& target) { registry().push_back(target); }

const std::vector<Target>& targets() { return registry(); }

bool readsCleanly(const Target& target, std::span<const std::uint8_t> file) {
  try {
    target.read(file);
    return true;
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace lr::fuzz
