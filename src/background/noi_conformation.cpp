// LRCONVA5: brings the derived background series into line, writes the background file and returns to a menu.
#include <cstdint>
#include <string>
#include <string_view>

#include "background/background_file.h"
#include "background/noi_series.h"
#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "shared/analysis_calendar.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

constexpr std::string_view kTitle = "NOI CONFORMATION ROUTINE";
constexpr int kTitleRow = 2;
constexpr int kTitleColumn = 28;

// Items 1..142 carry series that the conformation keeps in line; 143..145
// are tables without a series.
constexpr int kLastConformedItem = 142;
// Chains of references that point forwards in item order settle in further
// passes; a cycle that never settles stops here.
constexpr int kMaxPasses = 8;

// Methods 0, 1 and 2 depend on nothing but the item itself, so the series
// the editor computed stands.
bool dependsOnOtherSeries(store_map::NoiInputMethod method) {
  using store_map::NoiInputMethod;
  switch (method) {
    case NoiInputMethod::GROWTH_PROFILE:
    case NoiInputMethod::RATE_TIMES_AREA:
    case NoiInputMethod::COMBINATION:
    case NoiInputMethod::EXPENSE_PER_AREA:
    case NoiInputMethod::PERCENT_OF_CASH_FLOW:
    case NoiInputMethod::DATED_INPUT:
      return true;
    default:
      return false;
  }
}

// One pass over items 1..142 in ascending order. Each series is written back
// at once, so that a later item of the same pass sees it. True when a series
// changed.
bool conformOnePass(ResidentStore& store, const AnalysisCalendar& calendar) {
  bool changed = false;
  for (int item = 1; item <= kLastConformedItem; ++item) {
    const noi_series::ItemInputs inputs = noi_series::readItemInputs(store, item);
    const auto method = store_map::noiInputMethodOf(inputs[store_map::kInputMethodElement]);
    if (!method || !dependsOnOtherSeries(*method)) continue;
    const auto series = noi_series::computeItemSeries(store, calendar, item, inputs);
    if (!series) continue;
    if (!changed && *series != noi_series::readItemSeries(store, item)) changed = true;
    noi_series::writeItemSeries(store, item, *series);
  }
  return changed;
}

void conformNoiItems(ResidentStore& store, const AnalysisCalendar& calendar) {
  bool changed = true;
  for (int pass = 0; changed && pass < kMaxPasses; ++pass) changed = conformOnePass(store, calendar);
}

// The .LRS file is only ever rewritten when it exists; a new one needs room
// for the whole image first. A data drive that is gone is error 68, not a
// lack of room.
bool roomForBackgroundFile(Session& session, const std::string& fileName) {
  const char drive = session.state.dataDriveLetter();
  if (!session.drives().driveExists(drive)) throw DosError(dos::kDeviceUnavailable, std::string(1, drive) + ":");
  try {
    if (session.drives().exists(fileName)) return true;
  } catch (const DosError&) {
    // A file that cannot be opened counts as missing.
  }
  const auto freeBytes = session.drives().freeSpace(session.state.dataDriveLetter());
  return freeBytes.value_or(0) >= background_file::kFileBytes;
}

void showNotEnoughSpace(Session& session) {
  Screen& screen = session.screen();
  screenHeader(session, kTitle, kTitleRow, kTitleColumn);
  screen.bell();
  int row = 6;
  const auto line = [&](std::string_view text) { screen.printAt(row++, 1, text); };
  line("       There is not enough free space on the Data Drive to write a .LRS");
  line("       file.  This file cannot be saved under the current configuration");
  line("       unless you do the following:");
  ++row;
  const char drive = session.state.dataDriveLetter();
  if (drive != 'A' && drive != 'B') {
    line("             (1) Return to Main Menu and select 'SELECT NEW CONFIGURATION");
    line("                 OPTIONS', and change the Data Drive to a floppy drive");
  } else {
    line("             (1) Return to Main Menu");
  }
  line("             (2) Locate a floppy disk with at least 53600 bytes free");
  line("             (3) Return to NOI Modification Menu and enter update mode");
  line("                 for any item.");
  line("             (4) Return to Main Menu, and exit to DOS");
  ++row;
  line("       Now, with the .LRS file temporarily saved, organize your Data");
  line("       Drive to allow for the residence of all the LEASORIA files of");
  line("       this Project.  Press any key to return to the Main Menu...");
}

// A write that the drive refused for another reason than room: the old file
// is still whole, the updated data lives on in memory.
void showWriteFailed(Session& session, const std::string& fileName, const DosError& error) {
  Screen& screen = session.screen();
  screenHeader(session, kTitle, kTitleRow, kTitleColumn);
  screen.bell();
  screen.printAt(6, 1,
                 "       ERROR " + std::to_string(error.number()) + " (" + std::string(dosErrorMeaning(error.number())) +
                     ") WHILE WRITING " + fileName);
  screen.printAt(8, 1, "       The .LRS file on the Data Drive is unchanged; the updated data is");
  screen.printAt(9, 1, "       kept in memory until the next update writes it.");
  screen.printAt(11, 1, "       Press any key to return to the Main Menu...");
}

// Writes records 0..4 and 64..66 of the background file; false when it could
// not be written, after telling the user and waiting for a key.
bool writeBackgroundFile(Session& session) {
  background_file::storeProjectArrays(session);
  const std::string fileName = background_file::fileName(session.state);
  try {
    if (!roomForBackgroundFile(session, fileName)) {
      showNotEnoughSpace(session);
      anyKeyWait(session);
      return false;
    }
    background_file::writeImage(session);
  } catch (const DosError& error) {
    if (error.number() == dos::kDiskFull) {
      showNotEnoughSpace(session);
    } else {
      showWriteFailed(session, fileName, error);
    }
    anyKeyWait(session);
    return false;
  }
  return true;
}

std::string toMainMenu(SharedState& state) {
  state.continuation_code() = mode::NO_CONTINUATION;
  state.pending_mode() = mode::NO_PENDING;
  return "LRMENU10";
}

// The next program, by the mode words the caller left (first match wins).
std::string dispatchAfterWriting(SharedState& state) {
  const std::int16_t code = state.continuation_code();
  if (code == mode::CONFORM_THEN_REPORT_MENU) {
    state.continuation_code() = mode::NO_CONTINUATION;
    return "LRMENU40";
  }
  if (code == mode::REPEAT_COMPUTATION && state.computation_pass() < 3) {
    state.continuation_code() = mode::NO_CONTINUATION;
    state.recompute_flag() = 1;
    return "LRCOMP";
  }
  if (state.pending_mode() == mode::MONTHLY_COMPUTE && state.caller_code() == mode::NO_CALLER) {
    return "LRFLXINT";  // the cash-flow file computation goes on
  }
  if (code == mode::REPEAT_COMPUTATION || code == mode::COMPUTATION_DONE) {
    state.continuation_code() = mode::NO_CONTINUATION;
    return "LRMENU40";
  }
  return toMainMenu(state);
}

std::string runNoiConformation(Session& session) {
  SharedState& state = session.state;
  switch (state.continuation_code()) {
    case mode::CONFORM_THEN_MAIN_MENU:
    case mode::CONFORM_THEN_REPORT_MENU:
      state.recompute_flag() = 1;
      break;
    case mode::REPEAT_COMPUTATION:
    case mode::COMPUTATION_DONE:
      break;
    default:
      return toMainMenu(state);
  }

  screenHeader(session, kTitle, kTitleRow, kTitleColumn);
  session.screen().printAt(10, 14, "Please wait while the .LRS file is being updated....");
  conformNoiItems(session.store, AnalysisCalendar::of(state));

  if (!writeBackgroundFile(session)) return toMainMenu(state);
  return dispatchAfterWriting(state);
}

const ProgramRegistration kRegistration{"LRCONVA5", &runNoiConformation};

}  // namespace

}  // namespace lr
