// FLX.INP, the monthly revenue file, as the reports read it back.
#include <array>

#include "compute/monthly_files.h"
#include "compute/monthly_revenue_reader.h"
#include "platform/dos_error.h"
#include "platform/worker_pool.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

// As the reports read it, then as the depreciation file reads it from the
// open file, on threads: the alterations tax basis lines whole, the others
// by their head.
void read(std::span<const std::uint8_t> file) {
  const std::string text(reinterpret_cast<const char*>(file.data()), file.size());
  try {
    MonthlyRevenueReader reader(text);
    while (const auto line = reader.next()) {
      for (MonthIndex m = line->first; m <= line->last; ++m) (void)line->amountIn(m);
    }
  } catch (const DosError&) {
  }
  static WorkerPool pool(2);
  Machine m;
  m.file("C:AB12FLX.INP", file);
  MonthlyRevenueReader byCode(m.drives.open("C:AB12FLX.INP", OpenMode::EXISTING),
                              codeNumber(RevenueCode::ALTERATIONS_TAX_BASIS), &pool);
  while (const auto line = byCode.nextView()) {
    double sum = 0.0;
    for (const double amount : line->amounts) sum += amount;
    (void)sum;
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
