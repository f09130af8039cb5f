// LROPTION: the configuration options. Changes the installation's settings
// in the shared state, then saves them to the configuration file or reads
// the file back to undo them, and returns to the main menu.
#include <array>
#include <optional>
#include <string>

#include "platform/dos_error.h"
#include "shared/configuration.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "startup/computational_utilities.h"
#include "startup/configuration_screens.h"

namespace lr {

namespace {

// The shared setting screens take their style as an argument; this one is passed wherever this
// program draws a screen or reads a field.
const ConfigurationScreenStyle& kStyle = kConfigurationOptionsStyle;

// The menu lines start at column 16 with a bracket, so the mark goes one column further right.
constexpr int kMenuBoxColumn = 17;

// The values follow the menu rows: a choice is its row minus 8, from row 9 for the utilities to
// row 18 for saving. Moving a line on the screen means moving its value here too.
enum MenuChoice {
  kUtilities = 1,
  kSystemDrive,
  kDataDrive,
  kMonitor,
  kPageSize,
  kPrinterSequences,
  kReportOptions,
  kSystemOptions,
  kReturnWithoutSaving,
  kSaveAndReturn,
};

void showOptionsMenu(Session& session) {
  Screen& screen = session.screen();
  configurationScreenStart(session, kStyle);
  screen.printAt(9, 16, "[ ] - Computational Utilities");
  // The item lines start at row 10; rows 10 to 13 belong to the two drives, the monitor and the
  // page size, and the next line printed below is row 14.
  showSettingItems(session, Configuration::fromState(session.state), 10);
  screen.printAt(14, 16, "[ ] - Set Printer Control Escape Sequences");
  screen.printAt(15, 16, "[ ] - Set other Report Options");
  screen.printAt(16, 16, "[ ] - Set other System Options");
  screen.printAt(17, 16, "[ ] - Return to Main Menu (without saving changes)");
  screen.printAt(18, 16, "[ ] - Save changes and return to Main Menu");
}

// Runs one of the shared screens on the configuration fields of the state.
void editSettings(Session& session, void (*settingScreen)(Session&, const ConfigurationScreenStyle&, Configuration&)) {
  // The screen works on a copy of the settings, which goes back into the shared state once the
  // screen returns. The configuration file is not touched here; that waits for the save choice.
  Configuration values = Configuration::fromState(session.state);
  settingScreen(session, kStyle, values);
  values.applyTo(session.state);
}

// --- Printer control sequences -------------------------------------------

bool blankSequence(std::string_view sequence) { return sequence.find_first_not_of(' ') == std::string_view::npos; }

// Pads with zeros on the left, so 7 becomes "007". A longer number is not cut, so callers that
// need exactly three characters must pass a code from 0 to 999.
std::string threeDigits(int code) {
  std::string digits = std::to_string(code);
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// A stored sequence as text: printable codes inside double quotes (one pair
// for a run), other codes as CHR$(nnn), items separated by ";"; empty places
// and codes 0 are left out.
std::string printerSequenceText(std::string_view sequence) {
  std::string text;
  bool quoteOpen = false;
  // Each code takes three characters. An incomplete group at the end is ignored, and so is
  // anything beyond the fixed sequence length.
  for (std::size_t group = 0; group + 3 <= sequence.size() && group < kPrinterSequenceLength; group += 3) {
    const std::string_view digits = sequence.substr(group, 3);
    const long long code = roundHalfAway(readNumber(digits));
    // Skipping leaves an open quote open, so codes 65, 0, 66 still read as one run, "AB".
    if (code == 0) continue;
    // Example: "027069007" becomes CHR$(027);"E";CHR$(007). The semicolon is written before an
    // item when there is text already, so none stands at the start or the end.
    if (code >= 32 && code <= 127) {
      if (!quoteOpen) {
        if (!text.empty()) text += ';';
        text += '"';
        quoteOpen = true;
      }
      text += static_cast<char>(code);
      continue;
    }
    if (quoteOpen) {
      text += '"';
      quoteOpen = false;
    }
    if (!text.empty()) text += ';';
    // A code outside 1 to 999 is shown with its stored characters, as padding would not give three
    // digits for it.
    text += "CHR$(" + (code > 0 && code < 1000 ? threeDigits(static_cast<int>(code)) : std::string(digits)) + ")";
  }
  // A run that reaches the end of the sequence has no later code to close its quote.
  if (quoteOpen) text += '"';
  return text;
}

// ASCII: up to three digits at (14, 50), 0..255.
int readAsciiCode(Session& session) {
  for (;;) {
    session.screen().printAt(14, 50, fillField(session, 1, 3));
    session.screen().locate(14, 50);
    const FieldEntry entry = fieldInput(session, 3, 1, CharClass::Digits, kStyle.input);
    // An empty entry asks again. So does a number from 256 to 999, which three digits allow but
    // one character code cannot hold.
    if (entry.empty()) continue;
    const long long code = roundHalfAway(readNumber(entry.entered()));
    if (code <= 255) return static_cast<int>(code);
  }
}

// Character: one character at (15, 50), its code.
int readCharacterCode(Session& session) {
  for (;;) {
    session.screen().printAt(15, 50, fillField(session, 1, 1));
    session.screen().locate(15, 50);
    const FieldEntry entry = fieldInput(session, 1, 1, CharClass::Printable, kStyle.input);
    // The cast keeps codes above 127 positive where char is signed; a negative number would spoil
    // the three-digit form in which the code is stored.
    if (!entry.empty()) return static_cast<unsigned char>(entry.text[0]);
  }
}

// Lets the user pick one of five sequences, shows it as text and then builds a new one code by
// code. The new codes replace the whole sequence; single places of the old one cannot be edited.
void printerSequenceScreens(Session& session) {
  Screen& screen = session.screen();
  configurationScreenStart(session, kStyle);
  screen.printAt(10, 25, "Printer Control Escape Sequence:");
  for (int number = 1; number <= 5; ++number) {
    screen.printAt(10 + number, 33, "[ ] - Sequence " + std::to_string(number));
  }
  const int chosenRow = boxSelect(session, 11, 15, 34, 11);
  markBox(session, chosenRow, 34);
  const int number = chosenRow - 10;
  // The number is used as the index without subtracting 1, so this screen reaches elements 1 to 5.
  // The reference leads into the shared state, so an assignment to it takes effect at once.
  std::string& stored = session.state.printer_sequences[static_cast<std::size_t>(number)];

  configurationScreenStart(session, kStyle);
  if (blankSequence(stored)) {
    screen.printAt(10, 29, formatTemplate("Current Sequence _##: None", number));
  } else {
    printWrapped(session, 10, 1, formatTemplate("Current Sequence _##: ", number) + printerSequenceText(stored));
  }

  // Collects the new codes apart from the stored sequence, which stays whole until the entry ends.
  // Places that are not filled remain blank, and the text form leaves those out.
  std::string edited(kPrinterSequenceLength, ' ');
  for (int character = 1; character <= static_cast<int>(kPrinterSequenceCodes); ++character) {
    screen.printAt(13, 34, formatTemplate("Character _###:", character));
    screen.printAt(14, 34, "[ ] - ASCII");
    screen.printAt(15, 34, "[ ] - Character");
    screen.printAt(16, 34, "[ ] - Stop");
    const int row = boxSelect(session, 14, 16, 35, 14);
    markBox(session, row, 35);
    if (row == 16) {
      if (character > 1) stored = edited;  // Stop before any entry keeps the stored sequence
      return;
    }
    const int code = row == 14 ? readAsciiCode(session) : readCharacterCode(session);
    // Character 1 fills places 0 to 2, character 2 places 3 to 5. Both readers return at most 255,
    // so three characters replace three and the length stays the same.
    edited.replace(static_cast<std::size_t>(character - 1) * 3, 3, threeDigits(code));
  }
  // Reached only when every place has been filled without choosing Stop.
  stored = edited;
}

// --- Report and system options -------------------------------------------

// A Yes/No question whose "X" stands on the current value.
bool askYesNo(Session& session, int yesRow, int column, std::int16_t& option) {
  // Only a value of 1 counts as Yes. The answer is written back as 1 or 0, so another stored value
  // is replaced by 0 or 1 here.
  const bool yes = confirmBox(session, yesRow, column, option == 1);
  option = yes ? 1 : 0;
  return yes;
}

void reportOptionsScreen(Session& session) {
  Screen& screen = session.screen();
  SharedState& state = session.state;
  configurationScreenStart(session, kStyle);
  screen.printAt(6, 31, "Other Report Options:");
  // Holds a reference to the option in the shared state, so the same table serves to show the
  // current value and to store the answer.
  struct Question {
    int yesRow;
    std::string_view text;
    std::int16_t& option;
  };
  const std::array<Question, 4> questions{{
      {8, "    Display Project Designator [ ] Yes", state.show_designator()},
      {12, "Display Revision Date and Time [ ] Yes", state.show_revision()},
      {16, " Display Current Date and Time [ ] Yes", state.show_date_time()},
      {20, "  Use Standard ASCII Form Feed [ ] Yes", state.use_form_feed()},
  }};
  // All questions and their marks are drawn before the first one is asked, so the user sees the
  // whole screen while answering.
  for (const Question& question : questions) {
    screen.printAt(question.yesRow, 22, question.text);
    screen.printAt(question.yesRow + 1, 22, "                               [ ] No");
    // The No box stands one row below the Yes box. The padding in both texts puts the brackets
    // around column 54.
    markBox(session, question.option == 1 ? question.yesRow : question.yesRow + 1, 54);
  }
  for (const Question& question : questions) askYesNo(session, question.yesRow, 54, question.option);
}

// The mode holds two answers in one number: 0 is analysis off, 1 is on with the default No, and 2
// is on with the default Yes. The default boxes stay empty when the analysis is off.
void showLeasePvMarks(Session& session, std::int16_t leasePvMode) {
  markBox(session, leasePvMode != 0 ? 13 : 14, 51);
  if (leasePvMode == 2) markBox(session, 13, 68);
  if (leasePvMode == 1) markBox(session, 14, 68);
}

void askLeasePv(Session& session) {
  std::int16_t& leasePvMode = session.state.lease_pv_mode();
  const bool enabled = confirmBox(session, 13, 51, leasePvMode != 0);
  if (!enabled) {
    // Turning the analysis off also drops the default, so the marks drawn for it earlier have to
    // be wiped from both boxes.
    leasePvMode = 0;
    markBox(session, 13, 68, ' ');
    markBox(session, 14, 68, ' ');
    return;
  }
  // Stays empty when the analysis was off before, because mode 0 keeps no earlier default to
  // offer.
  std::optional<bool> currentDefault;
  if (leasePvMode == 2) currentDefault = true;
  if (leasePvMode == 1) currentDefault = false;
  leasePvMode = confirmBox(session, 13, 68, currentDefault) ? 2 : 1;
}

void askStoreLoadOffset(Session& session) {
  Screen& screen = session.screen();
  std::int16_t& offset = session.state.store_load_offset();
  const int row = boxSelect(session, 16, 17, 51, 17);
  markBox(session, row, 51);
  // Row 17 is the No box; it leaves the stored offset as it is rather than setting it to 0.
  if (row != 16) return;
  screen.printAt(16, 54, "New Load Offset:" + fillField(session, 1, 2));
  printWrapped(session, 23, 1, "If you are unsure of where to set the RAM Disk Offset, hit C/R and consult Quentis");
  screen.bell();
  screen.locate(16, 70);
  const FieldEntry entry = fieldInput(session, 2, 1, CharClass::Digits, kStyle.input);
  // An empty entry sets the offset to 0. Two digits give at most 99, so the narrowing cannot
  // overflow.
  offset = entry.empty() ? std::int16_t{0} : static_cast<std::int16_t>(roundHalfAway(readNumber(entry.entered())));
}

void systemOptionsScreen(Session& session) {
  Screen& screen = session.screen();
  SharedState& state = session.state;
  configurationScreenStart(session, kStyle);
  screen.printAt(5, 27, "Select Other System Options");
  screen.printAt(10, 29, "Generate FLOWDEX(c)  [ ] Yes");
  screen.printAt(11, 29, "  Transfer Files?    [ ] No");
  markBox(session, state.generate_transfer_files() == 1 ? 10 : 11, 51);
  screen.printAt(13, 28, "Enable Lease Present  [ ] Yes ( Lease  [ ] Yes");
  screen.printAt(14, 28, "  Value Analysis?     [ ] No   Default [ ] No)");
  showLeasePvMarks(session, state.lease_pv_mode());
  screen.printAt(16, 30, "Reset the RAM disk  [ ] Yes");
  screen.printAt(17, 30, "   load point?      [ ] No");
  // An offset of 0 stands for none and is not shown.
  if (state.store_load_offset() != 0) screen.printAt(16, 54, formatTemplate("New Load Offset:##", state.store_load_offset()));
  screen.printAt(19, 33, "Bypass keyboard  [ ] Yes");
  screen.printAt(20, 33, "   control?      [ ] No");
  markBox(session, state.bypass_keyboard_control() == 1 ? 19 : 20, 51);

  // The questions come in the order of the rows, and each writes its answer to the shared state as
  // soon as it is given.
  askYesNo(session, 10, 51, state.generate_transfer_files());
  askLeasePv(session);
  askStoreLoadOffset(session);
  askYesNo(session, 19, 51, state.bypass_keyboard_control());
}

// --- Leaving -------------------------------------------------------------

// Reads the configuration file back, undoing every change of this run. A
// file that cannot be read ends the program with its error number.
void restoreFromFile(Session& session) {
  const ConfigurationRead read = parseConfiguration(session.drives().readText(kConfigurationFileName));
  // Thrown before anything is applied, so an incomplete file does not leave a mix of old and new
  // settings. Nothing here catches it, unlike the error of a failed save.
  if (!read.values) throw DosError(dos::kInputPastEnd, "reading " + read.missing + " from LRCONF12.CON");
  read.values->applyTo(session.state);
}

// Writes the configuration file. A failed write leaves the old file as it
// was; it is reported and the menu comes back, the changes still in place.
bool saveToFile(Session& session) {
  try {
    writeConfiguration(session.drives(), Configuration::fromState(session.state));
    return true;
  } catch (const DosError& error) {
    Screen& screen = session.screen();
    screen.bell();
    screen.printAt(21, 1,
                   "     LRCONF12.CON was not saved: error " + std::to_string(error.number()) +
                       ", " + std::string(dosErrorMeaning(error.number())) + ".");
    screen.printAt(22, 1, "     The old file is unchanged.  Press any key to return to the options...");
    // Holds the message until a key is pressed; the main loop draws the menu again right after the
    // return.
    anyKeyWait(session);
    return false;
  }
}

// Shows the menu, runs the chosen screen and repeats. The screens change only the shared state, so
// their changes add up until one of the last two choices settles them: the first reads the file
// over them, the second writes them out. Both then return the name of the main menu program.
std::string runConfigurationOptions(Session& session) {
  capsLockForce(session);
  for (;;) {
    showOptionsMenu(session);
    const int row = boxSelect(session, 9, 18, kMenuBoxColumn, 18);
    markBox(session, row, kMenuBoxColumn);
    switch (row - 8) {
      case kUtilities:
        runComputationalUtilities(session);
        break;
      case kSystemDrive:
        editSettings(session, &systemDriveScreen);
        break;
      case kDataDrive:
        editSettings(session, &dataDriveScreen);
        break;
      case kMonitor:
        editSettings(session, &monitorScreen);
        break;
      case kPageSize:
        editSettings(session, &pageSizeScreen);
        break;
      case kPrinterSequences:
        printerSequenceScreens(session);
        break;
      case kReportOptions:
        reportOptionsScreen(session);
        break;
      case kSystemOptions:
        systemOptionsScreen(session);
        break;
      case kReturnWithoutSaving:
        // Must come before the return: the edits are already in the shared state, and leaving
        // without this step would keep them for the rest of the session.
        restoreFromFile(session);
        return "LRMENU10";
      case kSaveAndReturn:
        // Leaves only after a successful write. Otherwise the loop goes on, and the user can try
        // again or give up the changes.
        if (saveToFile(session)) return "LRMENU10";
        break;
      default:
        break;
    }
  }
}

// Ties the program name to its entry function. Both stand inside the unnamed namespace, so other
// source files cannot call the function by name.
const ProgramRegistration kRegistration{"LROPTION", &runConfigurationOptions};

}  // namespace

}  // namespace lr
