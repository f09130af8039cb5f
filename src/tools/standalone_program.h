// The frame of a program the user runs on its own from the operating system
// in the current folder: the terminal started and stopped around it, and an
// unexpected error printed under the program's name.
#pragma once
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/drives.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace lr {

template <typename Run>
int runStandaloneProgram(const char* name, Run run) {
  Screen screen;
  HostDrives drives(std::filesystem::current_path());
  Terminal terminal(screen, true);
  try {
    terminal.start();
    const int status = run(screen, terminal, drives);
    terminal.stop();
    return status;
  } catch (const std::exception& error) {
    terminal.stop();
    std::fprintf(stderr, "%s: %s\n", name, error.what());
    return 2;
  }
}

}  // namespace lr
