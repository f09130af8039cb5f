#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lr {

// One character cell of the text screen: a code page 437 character and its
// attribute byte (background in bits 4..6, foreground in bits 0..3, bit 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Screen;

// Where the screen is shown: the terminal, or nothing in tests.
class Display {
 public:
  virtual ~Display() = default;
  virtual void show(const Screen& screen) = 0;
  virtual void bell() = 0;
};

// The 80 x 25 text screen with two pages (0 the normal page, 1 the help page),
// a cursor and a current colour. Rows and columns count from 1.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kPages = 2;

  Screen();

  void attach(Display* display) { display_ = display; }

  // Page that drawing goes to, and page that is shown.
  void setActivePage(int page);
  void setVisiblePage(int page);
  int activePage() const { return active_; }
  int visiblePage() const { return visible_; }

  // Colour: foreground 0..15 (plus 16 for blinking), background 0..7, border.
  void setColor(int foreground, int background);
  void setBorder(int border) { border_ = border; }
  // A monochrome monitor shows attributes as intensity, reverse and blink only.
  void setMonochrome(bool monochrome) { monochrome_ = monochrome; }
  bool monochrome() const { return monochrome_; }
  int border() const { return border_; }
  std::uint8_t attribute() const { return attribute_; }
  void setAttribute(std::uint8_t attribute) { attribute_ = attribute; }

  // Clears the active page with the current colour; the cursor goes to (1, 1).
  void clear();
  // Writes blanks in the current colour over part of a row.
  void clearRow(int row, int fromColumn = 1, int toColumn = kColumns);

  void locate(int row, int column);
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // Writes text at the cursor in the current colour and moves the cursor
  // behind it; a text reaching past column 80 continues on the next row,
  // and nothing is written past the end of the screen.
  void print(std::string_view text);
  void printAt(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
  }
  // Ends the line: the cursor goes to column 1 of the next row; below row 24
  // rows 1..24 scroll up one row.
  void newLine();
  void putChar(std::uint8_t ch);

  // Writes text with one attribute into the cells from the cursor on,
  // without moving the cursor; clipped at the end of the screen.
  void writeCells(std::string_view text, std::uint8_t attribute);
  void setCell(int row, int column, std::uint8_t ch, std::uint8_t attribute);
  void setCell(int row, int column, std::uint8_t ch) { setCell(row, column, ch, attribute_); }

  Cell cell(int row, int column) const { return cellOn(active_, row, column); }
  Cell cellOn(int page, int row, int column) const;
  // Characters of a row (or part of it) of the active page, for tests and read-back.
  std::string text(int row, int fromColumn = 1, int length = kColumns) const;

  void bell();
  int bellCount() const { return bells_; }
  // Hands the visible page to the display.
  void present() const;

 private:
  using Page = std::array<Cell, kRows * kColumns>;
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

  std::array<Page, kPages> pages_{};
  int active_ = 0;
  int visible_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = false;
  std::uint8_t attribute_ = 0x07;
  int border_ = 0;
  bool monochrome_ = false;
  int bells_ = 0;
  Display* display_ = nullptr;
};

}  // namespace lr
