#pragma once

#include <string>
#include <string_view>

#include "shared/configuration.h"
#include "shared/screen_conventions.h"
#include "shared/session.h"

// The screens that the configuration program and the installer share: the
// drive pickers, the monitor screen and the page size screen. Each works on a
// set of configuration values; what differs between the two programs is the
// title of their header and their copy of the field input.
namespace lr {

struct ConfigurationScreenStyle {
  std::string_view title;  // on row 2 of every header
  int titleColumn = 1;
  FieldInputRules input;   // the program's own field input rules
};

// The configuration program: its field input takes an empty entry only in
// update mode or in an "_" field.
inline const ConfigurationScreenStyle kConfigurationOptionsStyle{"CONFIGURATION OPTIONS", 31, {}};
// The installer: its field input returns at once on any empty entry.
inline const ConfigurationScreenStyle kInstallerStyle = [] {
  ConfigurationScreenStyle style{"Installation Procedure", 30, {}};
  style.input.acceptEmptyAlways = true;
  return style;
}();

// Clears the screen and shows the product title at (1, 1) and the title at
// (2, titleColumn).
void programHeader(Session& session, std::string_view title, int titleColumn);
// The header of the style followed by the instruction line at column 5.
void configurationScreenStart(Session& session, const ConfigurationScreenStyle& style);

// "MONOCHROME", "BLACK & WHITE" or "COLOR GRAPHICS"; empty for another value.
std::string_view monitorName(int monitorType);
// The page size as the menus show it: "10 BY 66".
std::string pageSizeText(int columns, int lines);

// The four menu items for the drives, the monitor and the page size, on
// rows firstRow..firstRow+3 at column 16, each followed by its current value.
void showSettingItems(Session& session, const Configuration& values, int firstRow);

// Drive pickers: the listed drives (A: to F:, the system drive from C:) and
// "Other" for any letter up to Z:. They set entry_mode to FIRST_ENTRY when
// the current drive is listed and to UPDATE_ENTRY when it is another letter;
// in update mode an empty "Other" entry keeps the current drive unless the
// program's field input returns every empty entry, which is then refused.
void systemDriveScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values);
void dataDriveScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values);

// Monochrome, black and white or colour graphics.
void monitorScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values);

// Columns and lines per printed page, two digits each; an empty entry keeps
// the value and any two-digit value is taken.
void pageSizeScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values);

}  // namespace lr
