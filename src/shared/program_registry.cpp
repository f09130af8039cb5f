/*
 * Keeps the table of programs and runs them as a chain, each one returning the name of its
 * successor. Registrations fill the table during static initialization; runPrograms then looks up,
 * runs and replaces the current name until it is empty.
 */
#include "shared/program_registry.h"

#include <stdexcept>

#include "platform/dos_error.h"
#include "shared/screen_conventions.h"

namespace lr {

ProgramRegistry& ProgramRegistry::instance() {
  // Built on the first call, so registrations at namespace scope in other source files find the
  // table ready whatever their initialization order.
  static ProgramRegistry registry;
  return registry;
}

void ProgramRegistry::add(std::string_view name, ProgramEntry entry) {
  // emplace keeps an existing entry and reports false, so a second program cannot silently take
  // over a name.
  if (!programs_.emplace(std::string(name), entry).second) {
    throw std::logic_error("program registered twice: " + std::string(name));
  }
}

ProgramEntry ProgramRegistry::find(std::string_view name) const {
  auto it = programs_.find(name);
  return it == programs_.end() ? nullptr : it->second;
}

std::string programName(std::string_view startedName) {
  // "C:LRCOMP  " becomes "LRCOMP"; a name of blanks alone becomes empty and ends the chain in
  // runPrograms.
  if (startedName.size() >= 2 && startedName[1] == ':') startedName.remove_prefix(2);
  while (!startedName.empty() && startedName.back() == ' ') startedName.remove_suffix(1);
  return std::string(startedName);
}

namespace {

void showNotAvailable(Session& session, const std::string& name) {
  Screen& screen = session.screen();
  screen.setColor(7, 0);
  screen.clear();
  screen.printAt(12, 1, centred(name + " is not available yet"));
  screen.printAt(14, 1, centred("Press any key to continue..."));
  anyKeyWait(session);
}

void showUnhandledError(Session& session, const std::string& program, const DosError& error) {
  Screen& screen = session.screen();
  screen.setColor(7, 0);
  screen.bell();
  screen.clearRow(23);
  screen.clearRow(24);
  screen.printAt(23, 1, "ERROR " + std::to_string(error.number()) + " HAS OCCURRED IN " + program + " AT " + error.place());
  screen.printAt(24, 1, "Press any key to return to the operating system...");
  anyKeyWait(session);
}

}  // namespace

int runPrograms(Session& session, std::string_view first) {
  std::string current = programName(first);
  std::string caller;
  while (!current.empty()) {
    const ProgramEntry entry = ProgramRegistry::instance().find(current);
    if (!entry) {
      showNotAvailable(session, current);
      // Goes back to the program that asked. Clearing the caller ends the loop when there is
      // nobody to go back to, as when the first name is unknown: current becomes empty and the
      // status is 0.
      current = caller;
      caller.clear();
      continue;
    }
    std::string next;
    try {
      next = programName(entry(session));
    } catch (const DosError& error) {
      showUnhandledError(session, current, error);
      return 1;
    }
    // A monitor type changed by the configuration program shows from the next program on.
    session.screen().setMonochrome(session.state.monitor_type == 0);
    caller = current;
    current = next;
  }
  return 0;
}

}  // namespace lr
