// LRINSTAL: the installer. Run once in the folder the system will be started
// from, it writes the configuration file LRCONF12.CON there.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/drives.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "startup/installer.h"

int main() {
  lr::Screen screen;
  lr::HostDrives drives(std::filesystem::current_path());
  lr::Terminal terminal(screen, true);
  int status = 0;
  try {
    terminal.start();
    status = lr::runInstaller(screen, terminal, drives);
    terminal.stop();
  } catch (const std::exception& error) {
    terminal.stop();
    std::fprintf(stderr, "lrinstal: %s\n", error.what());
    return 2;
  }
  return status;
}
