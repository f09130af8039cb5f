#pragma once

#include <map>
#include <string>
#include <string_view>

#include "shared/session.h"

namespace lr {

// A program runs on the session and returns the name of the program to start
// next, or kReturnToOperatingSystem.
using ProgramEntry = std::string (*)(Session&);

inline const std::string kReturnToOperatingSystem;

// Maps each program name ("LRMENU10", "LRCOMP", ...) to its entry point.
class ProgramRegistry {
 public:
  static ProgramRegistry& instance();
  void add(std::string_view name, ProgramEntry entry);
  ProgramEntry find(std::string_view name) const;

 private:
  std::map<std::string, ProgramEntry, std::less<>> programs_;
};

// Each program file registers its program with one of these at namespace scope.
struct ProgramRegistration {
  ProgramRegistration(std::string_view name, ProgramEntry entry) { ProgramRegistry::instance().add(name, entry); }
};

// The program name of a started name: drive prefix and trailing blanks removed.
std::string programName(std::string_view startedName);

// Runs programs one after another from the first until one returns to the
// operating system. A name that is not registered shows a notice and returns
// to the program that asked for it; an error that no program handled is shown
// with its number and place, and the system returns to the operating system.
// Returns the process exit status.
int runPrograms(Session& session, std::string_view first);

}  // namespace lr
