#pragma once

// The background data editor LRKYVN16: the working values and the screen
// routines that all of its screens share (field input, box menus, the F8 help
// pages and the F10 restart).
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/screen_conventions.h"
#include "shared/session.h"
#include "shared/store_map.h"

namespace lr {

class BackgroundEditor {
 public:
  static constexpr std::string_view kProgramName = "LRKYVN16";

  explicit BackgroundEditor(Session& session);

  // Runs the editor and returns the program to start next.
  std::string run();

  // ------------------------------------------- shared by every screen

  Session& session() { return session_; }

  // The field input of the editor at the cursor: the double quote is refused
  // in classes 2 and 3, an empty entry is taken in update mode (and in an "_"
  // field), F8 shows the help pages and F10 restarts. A screen's own key
  // trap sees every other extended key; true ends the input.
  FieldEntry input(int maxLength, int fillIndex, CharClass charClass, bool updateMode,
                   const std::function<bool(const Key&)>& screenKeys = {});
  // A box menu over the rows with raw keys: F8 shows the help pages and the
  // selection goes on, F10 restarts, Esc is ignored. Returns the chosen row;
  // the caller marks the box.
  int choose(std::span<const int> rows, int column, int startRow);
  int choose(int firstRow, int lastRow, int column, int startRow);
  // The key events enabled throughout: F8 and F10.
  bool trapKey(const Key& key);
  // The two help pages on video page 1; only the bell on a monochrome display.
  void showHelp();
  [[noreturn]] void restart();
  // The "Available Refs:" list with F8 and F10 enabled; 0 for "Exit".
  int pickReference(const std::vector<std::string>& entries, int startEntry = 0);

 private:
  // F10 leaves whatever screen is showing for a fresh start of the program.
  struct Restart {};

  // ------------------------------------ main menu and exits

  std::string mainMenu();
  void drawMainMenu();
  // Writes the background file for the tenant programs; false (after
  // showing why) when the file could not be written.
  bool writeBackgroundFile();

  // ------------------------------------------- items and standard factors

  // The list of one category's items, and the item screens it opens.
  void itemList(store_map::NoiCategory category);
  // The standard factors menu and its screens.
  void standardFactors();

  // ------------------------------------------- building prologue

  void buildingPrologue(bool firstEntry);
  void drawPrologue();
  void showStoredPrologue();
  void enterProjectTitle(bool updateMode);
  void enterStartMonth(bool updateMode);
  void askYearBasis();
  void showYearBasis();
  void enterStartYear(bool updateMode);
  void enterTerm(bool updateMode);
  // A number field of digits at (row, column) until its value lies in
  // low..high; in update mode an empty entry keeps `stored` and gives false.
  bool enterNumber(int row, int column, int width, std::string_view storedTemplate, int stored, int low, int high,
                   bool updateMode, int& value);

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  bool monochrome_;
  // Row 6..14 of the main menu to come back to.
  int savedMenuRow_;
  // 36 characters, stored when the prologue is left.
  std::string projectTitle_;
};

}  // namespace lr
