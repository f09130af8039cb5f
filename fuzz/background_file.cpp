// <designator>.LRS, the background file, as the project selection loads it
// and the conformation of the NOI items reads it.
#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "shared/program_registry.h"
#include "startup/project_damage.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  Machine m;
  m.file("C:AB12.LRS", file);
  background_file::loadProject(m.session);
  (void)projectDamage(m.session.state, m.drives);
  m.keyboard.add("XXXX");  // for the messages that wait for a key
  try {
    (void)ProgramRegistry::instance().find("LRCONVA5")(m.session);
  } catch (const KeyScriptExhausted&) {
    // More messages than keys: the conformation went on as far as it could.
  }
}

std::vector<Bytes> seeds() {
  Machine m;
  SharedState& state = m.session.state;
  state.start_year() = 90;
  state.start_month() = 4;
  state.analysis_years() = 10;
  state.fiscal_year_flag() = 1;
  background_file::storeProjectArrays(m.session);
  Bytes padded = background_file::imageOf(m.session.store);
  const Bytes plain = padded;
  padded.resize(background_file::kPaddedFileBytes, 0);
  return {plain, padded};
}

const TargetRegistration kTarget{{"background_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
