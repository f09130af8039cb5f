// FLX.INP, the monthly revenue file, as the reports read it back.
#include <array>

#include "compute/monthly_files.h"
#include "compute/monthly_revenue_reader.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  MonthlyRevenueReader reader(std::string(reinterpret_cast<const char*>(file.data()), file.size()));
  while (const auto line = reader.next()) {
    for (MonthIndex m = line->first; m <= line->last; ++m) (void)line->amountIn(m);
  }
}

std::vector<Bytes> seeds() {
  const std::array<float, 12> amounts{100, 100, 100, 100, 250.5f, 250.5f, -3, 0, 0, 7, 7, 7};
  std::string content = *longLine(1, RevenueCode::MINIMUM_RENT, 0, 1, 1, 12, amounts, 24);
  content += *longLine(2, RevenueCode::RECOVERY, 7, 3, 4, 15, amounts, 24);
  content += *shortLine(2, RevenueCode::TAX_COMMISSIONS, LeaseTermId::baseTerm(), 4, 15, 1234.0, 24, true);
  return {bytesOf(content)};
}

const TargetRegistration kTarget{{"monthly_revenue_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
