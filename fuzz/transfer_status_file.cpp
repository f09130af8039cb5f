// FLX.TBL, the transfer status file, as the computation prologue, the
// engine and the cash-flow file writer read it.
#include "compute/transfer_status_file.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

constexpr std::string_view kName = "C:AB12FLX.TBL";

void read(std::span<const std::uint8_t> file) {
  Machine m;
  m.file(kName, file);
  const std::string name(kName);
  if (const auto head = readTransferStatusHead(m.drives, name)) {
    (void)windowFitsAnalysis(head->window, 90, 1, 10);
    (void)windowFirstMonth(head->window, 90);
    (void)windowLastMonth(head->window, 90);
  }
  (void)readTransferWindow(m.drives, name);
  (void)readTransferMinimumRents(m.drives, name);
}

std::vector<Bytes> seeds() {
  const int selected[] = {3, 1, 12};
  return {bytesOf(transferWindowLine({117, 90, 4}) + minimumRentDisplayLine(MinimumRentDisplay::ALL_TENANTS, {})),
          bytesOf(transferWindowLine({12, 91, 1}) +
                  minimumRentDisplayLine(MinimumRentDisplay::SELECTED_TENANTS, selected))};
}

const TargetRegistration kTarget{{"transfer_status_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
