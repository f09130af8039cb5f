// lr: starts the lease analysis system in the terminal. Every program of the
// system runs inside this one process, handing over to the next by name.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/terminal.h"
#include "shared/program_registry.h"

int main(int argc, char** argv) {
  lr::Screen screen;
  lr::SystemClock clock;
  lr::HostDrives drives(std::filesystem::current_path());
  auto printer = lr::printerFromEnvironment(std::filesystem::current_path());
  const char* first = argc > 1 ? argv[1] : "LR";

  lr::Terminal terminal(screen, true);
  lr::Platform platform{screen, terminal, drives, *printer, clock};
  lr::Session session(platform);
  int status = 0;
  try {
    terminal.start();
    status = lr::runPrograms(session, first);
    terminal.stop();
  } catch (const std::exception& error) {
    terminal.stop();
    std::fprintf(stderr, "lr: %s\n", error.what());
    return 2;
  }
  // What the last program left on the screen stays readable in the shell.
  for (int row = 1; row <= lr::Screen::kRows; ++row) {
    std::string line = screen.text(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) std::printf("%s\n", line.c_str());
  }
  return status;
}
