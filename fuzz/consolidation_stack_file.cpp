// <designator>.CCF, the consolidation stack of the annual cash flow, as the
// consolidation reads it back.
#include <vector>

#include "cashflow/consolidated_projection.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  Machine m;
  m.file("C:AB12.CCF", file);
  if (const auto stack = readConsolidationStack(m.drives, "C:AB12.CCF")) (void)consolidationStackText(*stack);
}

std::vector<Bytes> seeds() {
  const std::string text = consolidationStackText(ConsolidationStack{"CONS", "EAST \"SIDE\"", {"AB12", "CD34", "EF56"}});
  return {bytesOf(text)};
}

const TargetRegistration kTarget{{"consolidation_stack_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
