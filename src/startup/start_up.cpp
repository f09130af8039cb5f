// LR: the start-up program. Clears the shared state, reads the
// configuration, clears the resident store and starts the title screen.
#include "shared/configuration.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

// Resets the shared state, loads the configuration into it, empties the session's store and names
// the next program in its return value. When the configuration cannot be opened or lacks a usable
// value, a full-screen notice is put up and control returns to the operating system before the
// store is touched.
void showMissingConfiguration(Screen& screen) {
  screen.clear();
  screen.printAt(5, 1, "          Your configuration file (LRCONF12.CON) was not found on the");
  screen.printAt(6, 1, "          default drive. It is created by giving the command LRINSTAL,");
  screen.printAt(7, 1, "          which must be done only once prior to running this program.");
  screen.printAt(8, 1, "          Refer to the manual for help.  You will be returned to DOS.");
  screen.locate(20, 1);
}

void showIncompleteConfiguration(Screen& screen, const std::string& missing) {
  screen.clear();
  screen.printAt(5, 1, "          Your configuration file (LRCONF12.CON) cannot be used:");
  screen.printAt(6, 1, "          " + missing + " is missing or unreadable.");
  screen.printAt(7, 1, "          Give the command LRINSTAL to write it again.");
  screen.printAt(8, 1, "          You will be returned to DOS.");
  screen.locate(20, 1);
}

std::string runStartUp(Session& session) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  // The reset has to precede applyTo, which writes the configured values into this same state.
  state.resetAtStartup();

  const ConfigurationRead configuration = readConfiguration(session.drives());
  if (!configuration.opened) {
    showMissingConfiguration(screen);
    return kReturnToOperatingSystem;
  }
  // values is dereferenced below, so this test must stay ahead of applyTo.
  if (!configuration.values) {
    showIncompleteConfiguration(screen, configuration.missing);
    return kReturnToOperatingSystem;
  }
  configuration.values->applyTo(state);

  // Set after applyTo, so the four blanks stand whatever the configuration wrote.
  state.project_designator = "    ";
  state.store_segment = 1;  // the store lives in the session; any handle will do

  screen.clear();
  screen.printAt(10, 16, "Please wait while the System is initialized.....");
  // Presented before the clear, so that the notice is up while the store is being emptied.
  screen.present();
  session.store.clear();
  return "LRPRES2";
}

const ProgramRegistration kRegistration{"LR", &runStartUp};

}  // namespace

}  // namespace lr
