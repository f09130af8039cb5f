// LRTINIT1: the custom tenant generator interface of the main menu's
// interface menu. It leads to the rental grid maintenance or back to the
// main menu.
#include <string>

#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

constexpr int kGridRow = 9;
constexpr int kReturnRow = 10;
constexpr int kBoxColumn = 50;

std::string runCustomInterface(Session& session) {
  Screen& screen = session.screen();
  capsLockForce(session);
  screen.clear();
  screen.printAt(1, 1, "Petit LEASORIA");
  screen.printAt(1, 67, "Project: " + session.state.project_designator);
  screen.printAt(2, 23, "CUSTOM TENANT GENERATOR INTERFACE");
  promptLine(session, 5);
  screen.printAt(5, 11, "This module provides a link to any In-House tenant data base");
  screen.printAt(kGridRow, 1, "                       Maintain the Rental Grid [ ]");
  screen.printAt(kReturnRow, 1, "                            Return to Main Menu [ ]");
  for (;;) {
    const int row = boxSelect(session, kGridRow, kReturnRow, kBoxColumn, kReturnRow);
    if (row == kReturnRow) {
      markBox(session, row, kBoxColumn);
      return "LRMENU10";
    }
    if (session.state.secondary_class_count() > 0) {
      markBox(session, row, kBoxColumn);
      return "LRRNTGRD";
    }
    screen.printAt(kGridRow, 52, "No Secondary Codes entered");
    screen.bell();
  }
}

const ProgramRegistration kRegistration{"LRTINIT1", &runCustomInterface};

}  // namespace

}  // namespace lr
