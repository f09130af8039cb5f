// LRCONF12.CON, the configuration file, as the start-up reads it.
#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "shared/configuration.h"

namespace lr::fuzz {
namespace {

// Whatever parses is applied to a shared state and formatted again, so the writer also meets the
// values the parser lets through.
void read(std::span<const std::uint8_t> file) {
  const ConfigurationRead read = parseConfiguration(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  if (!read.values) return;
  SharedState state;
  read.values->applyTo(state);
  (void)Configuration::fromState(state).line();
}

std::vector<Bytes> seeds() {
  Configuration plain;
  Configuration full;
  full.data_drive = "D:";
  full.monitor_type = 0;
  full.options = {1, 1, 1, 1, 1, 2, 1, 0, 0, 3};
  // The literal is split because E is a hex digit and would join the \x1B escape; with 58 blanks
  // the sequence is 60 characters.
  full.printer_sequences[0] = std::string("\x1B" "E") + std::string(58, ' ');
  return {bytesOf(plain.line()), bytesOf(full.line())};
}

const TargetRegistration kTarget{{"configuration_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
