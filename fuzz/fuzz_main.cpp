// The libFuzzer entry of a fuzzer built from one target file. With
// LR_FUZZ_SEEDS set to a folder, the fuzzer writes its target's seed files
// there (seed-1, seed-2, ...) and ends, so that a run can start from them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.h"

namespace {

const lr::fuzz::Target& theTarget() {
  const auto& all = lr::fuzz::targets();
  if (all.size() != 1) {
    std::fprintf(stderr, "a fuzzer is built from exactly one target file, not %zu\n", all.size());
    std::abort();
  }
  return all.front();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("LR_FUZZ_SEEDS");
  if (folder == nullptr || *folder == '\0') return 0;
  std::filesystem::create_directories(folder);
  int n = 0;
  for (const lr::Bytes& seed : theTarget().seeds()) {
    std::ofstream out(std::filesystem::path(folder) / ("seed-" + std::to_string(++n)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lr::fuzz::readsCleanly(theTarget(), std::span<const std::uint8_t>(data, size));
  return 0;
}
