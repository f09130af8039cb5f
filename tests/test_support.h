#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shared/program_registry.h"
#include "shared/session.h"

namespace lr::test {

// A whole machine in memory: screen, key script, drives, printer and a clock
// standing still; the session on it starts as after start-up.
struct TestMachine {
  Screen screen;
  ScriptKeyboard keyboard;
  FixedClock clock;
  MemoryDrives drives{&clock, "C"};
  MemoryPrinter printer;
  Platform platform{screen, keyboard, drives, printer, clock};
  Session session{platform};

  TestMachine() {
    session.state.resetAtStartup();
    session.state.monitor_type = 2;
    session.state.columns_per_page = 10;
    session.state.lines_per_page = 66;
  }

  void type(std::string_view script) { keyboard.add(script); }

  // Runs one program and returns the name of the program it starts next.
  std::string runProgram(std::string_view name) {
    const ProgramEntry entry = ProgramRegistry::instance().find(name);
    if (!entry) throw std::logic_error("program not registered: " + std::string(name));
    return entry(session);
  }

  // The text of a row from a column on, trailing blanks removed.
  std::string row(int r, int fromColumn = 1, int length = Screen::kColumns) const {
    std::string t = screen.text(r, fromColumn, length);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  // The whole screen as lines, for failure messages.
  std::string dump() const {
    std::string all;
    for (int r = 1; r <= Screen::kRows; ++r) all += screen.text(r) + "\n";
    return all;
  }
};

// A temporary host folder, removed at the end of the test.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() /
           ("lr-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

}  // namespace lr::test
