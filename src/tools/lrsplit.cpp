// LRSPLIT: the monthly cash-flow file splitter, run in the folder of a
// project's files.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "cashflow/cash_flow_splitter.h"
#include "platform/drives.h"
#include "platform/screen.h"
#include "platform/terminal.h"

int main() {
  lr::Screen screen;
  lr::HostDrives drives(std::filesystem::current_path());
  lr::Terminal terminal(screen, true);
  int status = 0;
  try {
    terminal.start();
    status = lr::runSplitter(screen, terminal, drives);
    terminal.stop();
  } catch (const std::exception& error) {
    terminal.stop();
    std::fprintf(stderr, "lrsplit: %s\n", error.what());
    return 2;
  }
  return status;
}
