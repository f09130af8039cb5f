// FLX.MKT, the market-rent file, as the reports read it back. The first
// byte of the input picks the analysis the file is read for.
#include <vector>

#include "compute/market_rent_file.h"
#include "compute/monthly_files.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  if (file.empty()) return;
  const int startMonth = file[0] % 12 + 1;
  const int analysisYears = (file[0] / 12) % 31 + 1;
  const auto content = file.subspan(1);
  const MarketRentLines lines = readMarketRentLines(
      std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), startMonth, analysisYears);
  for (int tenant = 0; tenant <= 401; ++tenant) (void)lines.find(tenant);
}

std::vector<Bytes> seeds() {
  // Start month 4, two analysis years: 21 months a line.
  std::vector<float> rents(24, 1500.0f);
  rents[5] = 1750.25f;
  Bytes seed{static_cast<std::uint8_t>(3 + 12 * 1)};
  for (const int tenant : {1, 2, 400}) {
    const std::string line = marketRentLine(tenant, rents, 4, 2);
    seed.insert(seed.end(), line.begin(), line.end());
  }
  return {seed};
}

const TargetRegistration kTarget{{"market_rent_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
