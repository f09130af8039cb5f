#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drives.h"
#include "shared/shared_state.h"

namespace lr {

inline constexpr std::string_view kConfigurationFileName = "LRCONF12.CON";

// The 20 values of the configuration file, in file order.
struct Configuration {
  std::string system_drive = "C:";
  std::string data_drive = "C:";
  int monitor_type = 2;
  int columns_per_page = 10;
  int lines_per_page = 66;
  std::array<int, 10> options{};
  std::array<std::string, 5> printer_sequences{std::string(60, ' '), std::string(60, ' '), std::string(60, ' '),
                                               std::string(60, ' '), std::string(60, ' ')};

  static Configuration fromState(const SharedState& state);
  void applyTo(SharedState& state) const;
  // The one comma-separated line of the file, CR LF included.
  std::string line() const;
};

struct ConfigurationRead {
  bool opened = false;                 // the file exists and could be read
  std::optional<Configuration> values;  // all 20 values were present and usable
  std::string missing;                 // words naming the first missing or unusable value
};

// Reads the configuration file from the current directory.
ConfigurationRead readConfiguration(const Drives& drives);
// Parses the file's content. A drive must be a letter and a colon and a
// number must fit 16 bits; `missing` names the first value not found or
// refused. Printer sequences are blank-padded or cut to 60 characters.
ConfigurationRead parseConfiguration(std::string_view content);
// Replaces the configuration file (written whole, then renamed over the old).
void writeConfiguration(Drives& drives, const Configuration& configuration);

}  // namespace lr
