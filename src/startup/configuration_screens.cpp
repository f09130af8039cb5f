/*
 * Lets the user change the drives, the monitor type and the page size, writing each answer
 * straight into the caller's Configuration, so there is no copy to roll back. A screen first
 * clears and titles the display through configurationScreenStart, then draws its boxes or fields,
 * shows the current value and reads the reply. Fixed row numbers tie these steps together: a value
 * becomes a row for drawing, and the chosen row is turned back into a value. The drive pickers
 * also set the session's entry_mode before they read a key, because the "Other" field depends on
 * it.
 */
#include "startup/configuration_screens.h"

#include <array>
#include <optional>

#include "shared/text_format.h"

namespace lr {

namespace {

// Directly below F: on row 16, so the boxes form one unbroken run of rows for boxSelect.
constexpr int kOtherDriveRow = 17;
constexpr int kDriveBoxColumn = 38;
// The "_" of "[ ] - Other _:" is 12 characters after column 37, so this must move with that text.
constexpr int kOtherLetterColumn = 49;
constexpr int kMonitorBoxColumn = 32;

// The letter of a drive name "A:".."Z:".
std::optional<char> driveLetter(std::string_view drive) {
  // The match is exact: "c:", "C" and an empty string all give nothing.
  if (drive.size() == 2 && drive[0] >= 'A' && drive[0] <= 'Z' && drive[1] == ':') return drive[0];
  return std::nullopt;
}

// A: is on row 11, C: on row 13 and F: on row 16. driveScreen reverses this sum to get the letter
// back.
int listedDriveRow(char letter) { return 11 + (letter - 'A'); }

// Reads the letter of the "Other" drive at (17, 49) until one is taken.
// Returns nothing when an empty entry keeps the current drive.
std::optional<char> readOtherDrive(Session& session, const ConfigurationScreenStyle& style, char firstLetter,
                                   bool currentLetterShown) {
  Screen& screen = session.screen();
  // A current letter already on the screen is left there for the first try, since an empty entry
  // may keep it. Later tries draw a blank field over the refused letter.
  bool drawField = !currentLetterShown;
  for (;;) {
    if (drawField) screen.printAt(kOtherDriveRow, kOtherLetterColumn, fillField(session, 0, 1));
    drawField = true;
    screen.locate(kOtherDriveRow, kOtherLetterColumn);
    const FieldEntry entry = fieldInput(session, 1, 0, CharClass::Printable, style.input);
    if (entry.empty()) {
      // Only update mode lets an empty entry through a shaded field; a field
      // input that returns every empty entry has nothing to keep.
      if (!style.input.acceptEmptyAlways) return std::nullopt;
    } else {
      const char letter = entry.text[0];
      // For the system drive firstLetter is C, so A and B are refused with the bell. A listed
      // letter such as D is accepted here too.
      if (letter >= firstLetter && letter <= 'Z') return letter;
      // Column 59 is where "Capital" stands in the prompt, so the word is overwritten in capitals
      // as a hint.
      if (letter >= 'a' && letter <= 'z') screen.printAt(kOtherDriveRow, 59, "CAPITAL");
    }
    screen.bell();
  }
}

void driveScreen(Session& session, const ConfigurationScreenStyle& style, std::string& drive, bool systemDrive) {
  Screen& screen = session.screen();
  configurationScreenStart(session, style);
  if (systemDrive) {
    screen.printAt(10, 35, "System Drive:");
  } else {
    screen.printAt(10, 36, "Data Drive:");
  }
  const char firstListed = systemDrive ? 'C' : 'A';
  for (char letter = firstListed; letter <= 'F'; ++letter) {
    screen.printAt(listedDriveRow(letter), 37, std::string("[ ] - ") + letter + ':');
  }
  screen.printAt(kOtherDriveRow, 37, "[ ] - Other _: (Enter Capital Letter)");

  const std::optional<char> current = driveLetter(drive);
  int currentRow = kOtherDriveRow;
  bool otherShown = false;
  if (current && *current >= firstListed && *current <= 'F') {
    currentRow = listedDriveRow(*current);
    markBox(session, currentRow, kDriveBoxColumn);
    session.state.entry_mode() = mode::FIRST_ENTRY;
  } else if (current) {
    // Besides G: to Z:, this branch takes A: or B: as the current system drive, because they come
    // before firstListed.
    markBox(session, kOtherDriveRow, kDriveBoxColumn);
    screen.printAt(kOtherDriveRow, kOtherLetterColumn, std::string(1, *current));
    session.state.entry_mode() = mode::UPDATE_ENTRY;
    otherShown = true;
  } else {
    // Not a drive name at all: nothing to keep, a letter must be typed.
    session.state.entry_mode() = mode::FIRST_ENTRY;
  }

  const int row = boxSelect(session, listedDriveRow(firstListed), kOtherDriveRow, kDriveBoxColumn, currentRow);
  markBox(session, row, kDriveBoxColumn);
  if (row != kOtherDriveRow) {
    // Row 13 gives 'A' + 2, stored as "C:".
    drive = std::string(1, static_cast<char>('A' + (row - 11))) + ':';
    return;
  }
  // When nothing comes back, drive keeps its old value.
  if (const auto letter = readOtherDrive(session, style, firstListed, otherShown)) drive = std::string(1, *letter) + ':';
}

// One line of the page size screen: "Columns per Page __ (Currently 10)".
std::string pageSizeLine(Session& session, std::string_view label, int current) {
  // Both labels must be 17 characters long: printed at column 24, they put the field at column 41,
  // where readPageSizeValue places the cursor.
  return std::string(label) + fillField(session, 1, 2) + " (Currently " + formatTemplate("##)", current);
}

void readPageSizeValue(Session& session, const ConfigurationScreenStyle& style, int row, int& value) {
  session.screen().locate(row, 41);
  const FieldEntry entry = fieldInput(session, 2, 1, CharClass::Digits, style.input);
  if (!entry.empty()) value = static_cast<int>(roundHalfAway(readNumber(entry.entered())));
}

}  // namespace

void programHeader(Session& session, std::string_view title, int titleColumn) {
  Screen& screen = session.screen();
  screen.clear();
  screen.printAt(1, 1, kProductTitle);
  screen.printAt(2, titleColumn, title);
}

// Must come before anything else a screen prints, since it clears the display.
void configurationScreenStart(Session& session, const ConfigurationScreenStyle& style) {
  programHeader(session, style.title, style.titleColumn);
  promptLine(session, 5);
}

// The empty result doubles as the validity test in monitorScreen.
std::string_view monitorName(int monitorType) {
  static constexpr std::array<std::string_view, 3> kNames{"MONOCHROME", "BLACK & WHITE", "COLOR GRAPHICS"};
  if (monitorType < 0 || monitorType >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(monitorType)];
}

std::string pageSizeText(int columns, int lines) { return formatTemplate("## BY ##", columns, lines); }

// The order of the items is a contract with the caller, which works out the chosen setting from
// the row alone.
void showSettingItems(Session& session, const Configuration& values, int firstRow) {
  Screen& screen = session.screen();
  screen.printAt(firstRow, 16, "[ ] - Change System Drive from " + values.system_drive);
  screen.printAt(firstRow + 1, 16, "[ ] - Change Data Drive from " + values.data_drive);
  screen.printAt(firstRow + 2, 16, "[ ] - Change Monitor Type from " + std::string(monitorName(values.monitor_type)));
  screen.printAt(firstRow + 3, 16,
                 "[ ] - Change Columns,Lines from " + pageSizeText(values.columns_per_page, values.lines_per_page));
}

void systemDriveScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values) {
  driveScreen(session, style, values.system_drive, true);
}

void dataDriveScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values) {
  driveScreen(session, style, values.data_drive, false);
}

void monitorScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values) {
  Screen& screen = session.screen();
  configurationScreenStart(session, style);
  screen.printAt(10, 35, "Monitor Type:");
  screen.printAt(11, 31, "[ ] - Monochrome");
  screen.printAt(12, 31, "[ ] - Black & White");
  screen.printAt(13, 31, "[ ] - Color Graphics");
  const bool known = !monitorName(values.monitor_type).empty();
  // Type 1 starts on row 12. An unknown type starts on row 13 with no box marked, so no value is
  // shown as current.
  const int currentRow = known ? 11 + values.monitor_type : 13;
  if (known) markBox(session, currentRow, kMonitorBoxColumn);
  const int row = boxSelect(session, 11, 13, kMonitorBoxColumn, currentRow);
  // The old mark is removed when the choice moves, leaving one marked box.
  if (known && row != currentRow) markBox(session, currentRow, kMonitorBoxColumn, ' ');
  markBox(session, row, kMonitorBoxColumn);
  // Rows 11 to 13 become types 0 to 2, the same order as the names in monitorName.
  values.monitor_type = row - 11;
}

void pageSizeScreen(Session& session, const ConfigurationScreenStyle& style, Configuration& values) {
  Screen& screen = session.screen();
  configurationScreenStart(session, style);
  screen.printAt(10, 24, pageSizeLine(session, "Columns per Page ", values.columns_per_page));
  screen.printAt(11, 24, pageSizeLine(session, "  Lines per Page ", values.lines_per_page));
  // Both lines are drawn before the first read, so the user sees both current values while typing
  // the columns.
  readPageSizeValue(session, style, 10, values.columns_per_page);
  readPageSizeValue(session, style, 11, values.lines_per_page);
}

}  // namespace lr
