/*
 * Moves the configuration between the shared state, a Configuration value and one comma-separated
 * line of text. Reading goes from the file through parseConfiguration, which checks the values one
 * after another and hands them over only when all are good; otherwise it names the first one that
 * failed. Writing builds the line and replaces the file's text with it. The values have no labels
 * in the file, so line and parseConfiguration must keep the same order.
 */
#include "shared/configuration.h"

#include <cstdint>
#include <limits>

#include "platform/dos_error.h"
#include "shared/codec.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Turns a zero-based position in the line into words for a message. Positions 0 to 4 have their
// own names, 5 to 14 are options 1 to 10, and from 15 on they are printer sequences, so 15 gives
// "printer sequence 1".
std::string valueName(int index) {
  static const char* const kNames[5] = {"the system drive", "the data drive", "the monitor type",
                                        "the columns per page", "the lines per page"};
  if (index < 5) return kNames[index];
  if (index < 15) return "report and system option " + std::to_string(index - 4);
  return "printer sequence " + std::to_string(index - 14);
}

}  // namespace

Configuration Configuration::fromState(const SharedState& state) {
  Configuration c;
  c.system_drive = state.system_drive;
  c.data_drive = state.data_drive;
  c.monitor_type = state.monitor_type;
  c.columns_per_page = state.columns_per_page;
  c.lines_per_page = state.lines_per_page;
  for (std::size_t i = 0; i < c.options.size(); ++i) c.options[i] = state.config_options[i];
  // The state's sequences are used from slot 1, the configuration's from 0; applyTo makes the same
  // shift and leaves slot 0 alone.
  for (std::size_t i = 0; i < c.printer_sequences.size(); ++i) c.printer_sequences[i] = state.printer_sequences[i + 1];
  return c;
}

void Configuration::applyTo(SharedState& state) const {
  state.system_drive = system_drive;
  state.data_drive = data_drive;
  // The casts narrow to the state's 16 bits; numbers that came through parseConfiguration have
  // already been checked to fit.
  state.monitor_type = static_cast<std::int16_t>(monitor_type);
  state.columns_per_page = static_cast<std::int16_t>(columns_per_page);
  state.lines_per_page = static_cast<std::int16_t>(lines_per_page);
  for (std::size_t i = 0; i < options.size(); ++i) state.config_options[i] = static_cast<std::int16_t>(options[i]);
  for (std::size_t i = 0; i < printer_sequences.size(); ++i) state.printer_sequences[i + 1] = printer_sequences[i];
}

std::string Configuration::line() const {
  CsvLineWriter writer;
  writer.text(system_drive).text(data_drive).number(monitor_type).number(columns_per_page).number(lines_per_page);
  for (int option : options) writer.number(option);
  for (const auto& sequence : printer_sequences) writer.text(codec::fixedWidth(sequence, kPrinterSequenceLength));
  return writer.line();
}

ConfigurationRead parseConfiguration(std::string_view content) {
  ConfigurationRead result;
  // Set before any value is read, so a file that was read but is incomplete differs from one that
  // could not be read.
  result.opened = true;
  CsvReader reader{std::string(content)};
  Configuration c;
  int index = 0;
  // A drive is a letter and a colon ("c:" is taken as "C:"); anything else
  // would make every file name of the drive invalid.
  auto drive = [&](std::string& target) {
    auto value = reader.text();
    if (!value || value->size() != 2 || (*value)[1] != ':') return false;
    const char letter = (*value)[0];
    if (letter >= 'a' && letter <= 'z') {
      (*value)[0] = static_cast<char>(letter - 'a' + 'A');
    } else if (letter < 'A' || letter > 'Z') {
      return false;
    }
    target = *value;
    // Counts only accepted values, so after a failure index still points at the value that was
    // refused.
    ++index;
    return true;
  };
  // The shared state holds the numbers in 16 bits.
  auto integer = [&](int& target) {
    auto value = reader.integer();
    if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
        *value > std::numeric_limits<std::int16_t>::max()) {
      return false;
    }
    target = *value;
    ++index;
    return true;
  };
  // A sequence is held at its 60 characters, blank-padded.
  auto sequence = [&](std::string& target) {
    auto value = reader.text();
    if (!value) return false;
    target = codec::fixedWidth(*value, kPrinterSequenceLength);
    ++index;
    return true;
  };
  // The && chain stops at the first failure, so no later value is read and index stays where it is
  // for valueName.
  bool complete = drive(c.system_drive) && drive(c.data_drive) && integer(c.monitor_type) &&
                  integer(c.columns_per_page) && integer(c.lines_per_page);
  for (int& option : c.options) complete = complete && integer(option);
  // Testing complete first keeps the remaining rounds from calling the reader once something has
  // failed.
  for (auto& printerSequence : c.printer_sequences) complete = complete && sequence(printerSequence);
  if (!complete) {
    result.missing = valueName(index);
    return result;
  }
  // Reached only with a full set, so a partly filled c never gets to the caller.
  result.values = c;
  return result;
}

ConfigurationRead readConfiguration(const Drives& drives) {
  std::string content;
  try {
    content = drives.readText(kConfigurationFileName);
  } catch (const DosError&) {
    // A DosError while reading ends here as a default result; one raised by replaceText in
    // writeConfiguration goes on to the caller.
    return ConfigurationRead{};
  }
  return parseConfiguration(content);
}

void writeConfiguration(Drives& drives, const Configuration& configuration) {
  drives.replaceText(kConfigurationFileName, configuration.line());
}

}  // namespace lr
