// Every fuzz target with its seeds, and with damaged forms of them: each
// seed is a file its reader takes, and no damaged form crashes a reader or
// escapes it as anything but a DosError. The fuzzers (make fuzz) go much
// further; this keeps the targets and their seeds sound in every build.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fuzz_target.h"

namespace lr {
namespace {

TEST(FuzzTargets, EveryTargetHasItsOwnNameAndSeedsItsReaderTakes) {
  const auto& targets = fuzz::targets();
  ASSERT_FALSE(targets.empty());
  std::set<std::string> names;
  for (const fuzz::Target& target : targets) {
    EXPECT_TRUE(names.insert(std::string(target.name)).second) << target.name << " twice";
    const std::vector<Bytes> seeds = target.seeds();
    EXPECT_FALSE(seeds.empty()) << target.name;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      EXPECT_TRUE(fuzz::readsCleanly(target, seeds[i])) << target.name << " refuses its seed " << i + 1;
    }
  }
}

// Cut short at a spread of lengths, and single bytes set to values that
// readers meet at their edges.
TEST(FuzzTargets, DamagedSeedsAreReadOrRefusedWithADosError) {
  constexpr std::size_t kCuts = 24;
  constexpr std::size_t kPlaces = 48;
  const std::uint8_t values[] = {0x00, 0xFF, 0x80, 0x7F, '9', '-', ',', '\n'};
  for (const fuzz::Target& target : fuzz::targets()) {
    for (const Bytes& seed : target.seeds()) {
      for (std::size_t i = 0; i <= kCuts; ++i) {
        const Bytes cut(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(seed.size() * i / kCuts));
        EXPECT_NO_THROW((void)fuzz::readsCleanly(target, cut)) << target.name << " cut to " << cut.size();
      }
      if (seed.empty()) continue;
      for (std::size_t i = 0; i < kPlaces; ++i) {
        const std::size_t at = (seed.size() - 1) * i / (kPlaces - 1);
        for (const std::uint8_t value : values) {
          Bytes changed = seed;
          changed[at] = value;
          EXPECT_NO_THROW((void)fuzz::readsCleanly(target, changed)) << target.name << " byte " << at << " = " << int{value};
        }
      }
    }
  }
}

}  // namespace
}  // namespace lr
