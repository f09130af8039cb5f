// The tenant file as the computation reads it: every tenant of the project
// computed month by month. The input is a project: the saved shared state,
// then the tenant file.
#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "shared/program_registry.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> input) {
  Machine m;
  if (!loadProjectInput(m, input)) return;
  m.keyboard.add("XXXX");  // for the messages that wait for a key
  try {
    (void)ProgramRegistry::instance().find("LRCOMP")(m.session);
  } catch (const KeyScriptExhausted&) {
    // More messages than keys: the computation went on as far as it could.
  }
}

std::vector<Bytes> seeds() { return {projectSeed()}; }

const TargetRegistration kTarget{{"computation", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
