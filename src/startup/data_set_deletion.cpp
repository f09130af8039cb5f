// LRDELETE: deletes the files of the current project (its data set) from
// the data drive and deselects it. A project's files are found by the names
// the system gives them (the designator and a suffix of its own), never by
// a pattern that could reach a file of the system or of the user, such as
// INIT.LOT for a project named INIT.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "startup/project_copy.h"

namespace lr {

namespace {

const std::string kMainMenu = "LRMENU10";
constexpr int kPlaceDeletion = 60;

// The names of a project's files: the designator followed by one of these
// (as a DOS name pattern for the report and spreadsheet files, whose names
// carry a report code or a year, and for the temporary files of a
// restoration).
constexpr std::array<std::string_view, 18> kProjectFileSuffixes{
    ".LRS", ".LRT", ".LPV", "MREF.TBL", "FLX.TBL", "FLX.INP", "FLX.MKT", "FLX.LPR", ".$$T",
    "???.LRR", "*.PRN", ".KYV", ".CCF", ".$LL", ".$RS", ".$RT", ".$PV", "MREF.$BL",
};

// A designator that begins with the prefix of the system's own files.
constexpr std::string_view kProtectedPrefix = "LR";

// The project's files on the data drive, in listing order, each once.
std::vector<std::string> dataSet(const Drives& drives, const SharedState& state) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  const char drive = state.dataDriveLetter();
  for (std::string_view suffix : kProjectFileSuffixes) {
    for (const std::string& file : drives.list(drive, state.project_designator + std::string(suffix))) {
      if (seen.insert(file).second) names.push_back(state.data_drive + file);
    }
  }
  return names;
}

std::string runDataSetDeletion(Session& session) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  capsLockForce(session);
  screenHeader(session, "DATA SET DELETION", 2, 32);
  promptLine(session, 5);
  const std::string& designator = state.project_designator;
  if (designator.starts_with(kProtectedPrefix)) {
    screen.clearRow(25);
    screen.printAt(8, 5, "Data Sets which begin with \"LR\" CANNOT be safely deleted from the Drive!");
    screen.printAt(9, 5, "This must be done at DOS level.  Press any key to return to Main Menu...");
    session.keyboard().waitKey();
  } else {
    screen.printAt(8, 16, "By selecting YES from the choices below, you will");
    screen.printAt(9, 16, "delete all files with the name pattern " + state.data_drive + designator + "*.*");
    screen.printAt(14, 8, "Shall the Data Set " + designator + " be deleted ? [ ] YES");
    screen.printAt(15, 8, "                                     [ ] NO  (Return to Main Menu)");
    const int row = boxSelect(session, 14, 15, 46, 15);
    markBox(session, row, 46);
    if (row == 15) return kMainMenu;
    try {
      Drives& drives = session.drives();
      const std::vector<std::string> files = dataSet(drives, state);
      if (files.empty()) throw DosError(dos::kFileNotFound, state.data_drive + designator + "*.*");
      for (const std::string& file : files) drives.remove(file);
    } catch (const DosError& error) {
      project_copy::showDeletionError(session, error.number(), kPlaceDeletion);
    }
  }
  state.project_designator = "    ";
  state.clearModeWordsKeepingReserved();
  return kMainMenu;
}

const ProgramRegistration kRegistration{"LRDELETE", &runDataSetDeletion};

}  // namespace

}  // namespace lr
