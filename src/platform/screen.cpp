/*
 * Draws character cells into one of two in-memory pages and hands the screen to an attached
 * display. Cursor and colour are shared by both pages; drawing goes to the active page, while the
 * visible page number tells the display which one to read through cellOn. Positions are clamped or
 * ignored when out of range, which keeps index inside a page. Drawing does not call the display;
 * present and bell do.
 */
#include "platform/screen.h"

#include <algorithm>

namespace lr {

Screen::Screen() {
  for (auto& page : pages_) page.fill(Cell{});
}

void Screen::setActivePage(int page) { active_ = std::clamp(page, 0, kPages - 1); }

void Screen::setVisiblePage(int page) { visible_ = std::clamp(page, 0, kPages - 1); }

void Screen::setColor(int foreground, int background) {
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 4 = 0x94: blinking colour 4 on colour 1.
  const int blink = (foreground & 16) ? 0x80 : 0;
  attribute_ = static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void Screen::clear() {
  pages_[active_].fill(Cell{' ', attribute_});
  row_ = 1;
  column_ = 1;
}

void Screen::clearRow(int row, int fromColumn, int toColumn) {
  if (row < 1 || row > kRows) return;
  fromColumn = std::max(fromColumn, 1);
  toColumn = std::min(toColumn, kColumns);
  for (int c = fromColumn; c <= toColumn; ++c) pages_[active_][index(row, c)] = Cell{' ', attribute_};
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void Screen::putChar(std::uint8_t ch) {
  if (row_ > kRows) return;
  pages_[active_][index(row_, column_)] = Cell{ch, attribute_};
  if (column_ < kColumns) {
    ++column_;
  } else if (row_ < kRows) {
    column_ = 1;
    ++row_;
  } else {
    // The last cell of the screen: the cursor stays there.
  }
}

void Screen::print(std::string_view text) {
  for (char c : text) {
    // putChar leaves the cursor in place only at the last cell, so an unmoved cursor means the
    // rest of the text has no room.
    const int before = index(row_, column_);
    putChar(static_cast<std::uint8_t>(c));
    if (index(row_, column_) == before) break;  // end of the screen reached
  }
}

void Screen::newLine() {
  column_ = 1;
  if (row_ < kRows - 1) {
    ++row_;
    return;
  }
  // Scroll rows 1..24 up by one; row 25 keeps its instruction line.
  auto& page = pages_[active_];
  // Cells 80..1919 move to 0..1839; a forward copy works because the target starts before the
  // source. A call from row 25 scrolls too and ends on row 24.
  std::copy(page.begin() + kColumns, page.begin() + (kRows - 1) * kColumns, page.begin());
  for (int c = 1; c <= kColumns; ++c) page[index(kRows - 1, c)] = Cell{' ', attribute_};
  row_ = kRows - 1;
}

void Screen::writeCells(std::string_view text, std::uint8_t attribute) {
  int position = index(row_, column_);
  for (char c : text) {
    if (position >= kRows * kColumns) break;
    pages_[active_][position++] = Cell{static_cast<std::uint8_t>(c), attribute};
  }
}

void Screen::setCell(int row, int column, std::uint8_t ch, std::uint8_t attribute) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  pages_[active_][index(row, column)] = Cell{ch, attribute};
}

Cell Screen::cellOn(int page, int row, int column) const {
  if (page < 0 || page >= kPages || row < 1 || row > kRows || column < 1 || column > kColumns) return Cell{};
  return pages_[page][index(row, column)];
}

std::string Screen::text(int row, int fromColumn, int length) const {
  std::string result;
  // Columns below 1 read as blanks, since cellOn answers a default cell outside the page; columns
  // past 80 are left out.
  for (int c = fromColumn; c < fromColumn + length && c <= kColumns; ++c) {
    result.push_back(static_cast<char>(cell(row, c).ch));
  }
  return result;
}

void Screen::bell() {
  ++bells_;
  if (display_) display_->bell();
}

void Screen::present() const {
  if (display_) display_->show(*this);
}

}  // namespace lr
