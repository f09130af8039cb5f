// LREXTRAC: holds the place of the extract function, which the system does
// not provide: it says so and returns to the main menu.
#include <string>

#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

std::string runExtractPlaceholder(Session& session) {
  Screen& screen = session.screen();
  capsLockForce(session, true);
  screen.clear();
  screen.printAt(1, 2, "LEASORIA +gold");
  screen.printAt(1, 67, "Project:" + session.state.project_designator);
  screen.printAt(2, 32, "Extract Routine");
  screen.printAt(5, 23, "This module is not yet available.");
  screen.printAt(25, 19, "Press any key to return to the Main Menu...");
  session.keyboard().waitKey();
  return "LRMENU10";
}

const ProgramRegistration kRegistration{"LREXTRAC", &runExtractPlaceholder};

}  // namespace

}  // namespace lr
