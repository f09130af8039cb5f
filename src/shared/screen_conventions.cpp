/*
 * Draws the shared screen furniture and runs the keyboard loops for menus, Yes/No boxes and
 * fields, working through the screen, keyboard and state that the session holds. The loops place
 * the cursor, wait for a key and act on it until a key ends them; they show the cursor on entry
 * and hide it before returning. confirmBox builds on boxSelect and markBox, and messageOverScreen
 * on anyKeyWait. Field input starts from the current cursor position, so the caller must place the
 * cursor first.
 */
#include "shared/screen_conventions.h"

#include <algorithm>
#include <vector>

#include "platform/dos_error.h"
#include "shared/text_format.h"

namespace lr {

std::string centred(std::string_view text, int width) {
  // Text wider than the line gets no padding and is not cut. An odd remainder falls to the right:
  // 11 characters in 80 columns get 34 blanks before them.
  const int pad = std::max(0, (width - static_cast<int>(text.size())) / 2);
  return std::string(static_cast<std::size_t>(pad), ' ') + std::string(text);
}

void screenHeader(Session& session, std::string_view title, int titleRow, int titleColumn, bool noneWhenNoProject) {
  Screen& screen = session.screen();
  screen.clear();
  screen.printAt(1, 1, kProductTitle);
  const bool none = noneWhenNoProject && !session.state.projectSelected();
  screen.printAt(1, 67, "Project: " + (none ? std::string("None") : session.state.project_designator));
  if (!title.empty()) screen.printAt(titleRow, titleColumn, title);
}

void drawFrame(Screen& screen, int top, int left, int bottom, int right, const FrameGlyphs& glyphs) {
  screen.setCell(top, left, glyphs.topLeft);
  screen.setCell(top, right, glyphs.topRight);
  screen.setCell(bottom, left, glyphs.bottomLeft);
  screen.setCell(bottom, right, glyphs.bottomRight);
  for (int column = left + 1; column < right; ++column) {
    screen.setCell(top, column, glyphs.top);
    screen.setCell(bottom, column, glyphs.bottom);
  }
  for (int row = top + 1; row < bottom; ++row) {
    screen.setCell(row, left, glyphs.left);
    screen.setCell(row, right, glyphs.right);
  }
}

void promptLine(Session& session, int column, int row) {
  std::string text = "For selection, position cursor in desired box with ";
  text += glyph::kUpArrow;
  text += " or ";
  text += glyph::kDownArrow;
  text += ", and then ";
  text += glyph::kEnter;
  session.screen().printAt(row, column, text);
}

void promptLineFourArrows(Session& session, int column) {
  std::string text = "For selection, position cursor next to reference with ";
  text += glyph::kUpArrow;
  text += glyph::kDownArrow;
  text += glyph::kRightArrow;
  text += " or ";
  text += glyph::kLeftArrow;
  text += ", and then ";
  text += glyph::kEnter;
  session.screen().printAt(25, column, text);
}

void flushKeys(Session& session) { session.keyboard().flush(); }

Key anyKeyWait(Session& session) {
  flushKeys(session);
  return session.keyboard().waitKey();
}

int boxSelect(Session& session, int firstRow, int lastRow, int column, int startRow) {
  Screen& screen = session.screen();
  flushKeys(session);
  // The wrap tests below compare for equality with the first and last row, so the cursor must
  // start between them or it could walk out of the menu.
  int row = std::clamp(startRow, firstRow, lastRow);
  screen.setCursorVisible(true);
  for (;;) {
    screen.locate(row, column);
    const Key key = session.keyboard().waitKey();
    if (key.isScan(keys::kUp)) {
      row = row == firstRow ? lastRow : row - 1;
    } else if (key.isScan(keys::kDown)) {
      row = row == lastRow ? firstRow : row + 1;
    } else if (key.isPlain(keys::kEnter)) {
      break;
    }
  }
  screen.setCursorVisible(false);
  return row;
}

void markBox(Session& session, int row, int column, char mark) {
  session.screen().printAt(row, column, std::string(1, mark));
}

int printWrapped(Session& session, int row, int column, std::string_view text) {
  // The start column counts as room, so column 5 leaves 76 characters. The minimum of 1 makes each
  // pass consume some text.
  const auto room = static_cast<std::size_t>(std::max(Screen::kColumns - column + 1, 1));
  while (text.size() > room && row < Screen::kRows) {
    // The search ends at the last character that fits, and the break character stays with the
    // upper row. With room for 10, "abc def ghijk" breaks after the second blank: "abc def" is
    // printed and "ghijk" goes on below.
    std::size_t cut = text.find_last_of(" ;", room - 1);
    cut = cut == std::string_view::npos ? room : cut + 1;
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    session.screen().printAt(row, column, line);
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    ++row;
  }
  // Prints what is left, which on the bottom row is the entire remainder in one piece.
  session.screen().printAt(row, column, text);
  return row;
}

RawSelection boxSelectRaw(Session& session, int firstRow, int lastRow, int column, int startRow, bool acceptDelete) {
  std::vector<int> rows;
  for (int row = firstRow; row <= lastRow; ++row) rows.push_back(row);
  return boxSelectRaw(session, rows, column, std::clamp(startRow, firstRow, lastRow), acceptDelete);
}

// Unlike boxSelect, this loop does not flush the keyboard first, so keys typed ahead act on the
// menu.
RawSelection boxSelectRaw(Session& session, std::span<const int> rows, int column, int startRow, bool acceptDelete) {
  Screen& screen = session.screen();
  const std::size_t count = rows.size();
  // Must come before the index is set up: with no rows, count - 1 would wrap to a huge unsigned
  // value.
  if (count == 0) return RawSelection{RawSelectExit::Escape, startRow};
  // The search takes the first listed row at or below the start row on the screen, which relies on
  // rows being in ascending order. With rows 5, 7 and 10, a start of 8 gives row 10, and a start
  // of 12 finds none and keeps the last.
  std::size_t at = count - 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i] >= startRow) {
      at = i;
      break;
    }
  }
  screen.setCursorVisible(true);
  RawSelection result{RawSelectExit::Chosen, rows[at]};
  for (;;) {
    const int row = rows[at];
    screen.locate(row, column);
    const Key key = session.keyboard().waitKey();
    if (key.isScan(keys::kUp)) {
      at = at == 0 ? count - 1 : at - 1;
    } else if (key.isScan(keys::kDown)) {
      at = at == count - 1 ? 0 : at + 1;
    } else if (key.isPlain(keys::kEnter)) {
      result = {RawSelectExit::Chosen, row};
      break;
    } else if (key.isPlain(keys::kEsc)) {
      result = {RawSelectExit::Escape, row};
      break;
    } else if (key.isScan(keys::kF10)) {
      result = {RawSelectExit::F10, row};
      break;
    } else if (key.isScan(keys::kF8)) {
      result = {RawSelectExit::Help, row};
      // Without acceptDelete, Del is ignored like any other key not handled here.
      break;
    } else if (acceptDelete && key.isScan(keys::kDel)) {
      result = {RawSelectExit::Delete, row};
      break;
    }
  }
  screen.setCursorVisible(false);
  return result;
}

bool confirmBox(Session& session, int yesRow, int column, std::optional<bool> current, bool startOnYes) {
  const int noRow = yesRow + 1;
  int start = startOnYes ? yesRow : noRow;
  if (current) {
    markBox(session, *current ? yesRow : noRow, column);
    start = *current ? yesRow : noRow;
  }
  const int row = boxSelect(session, yesRow, noRow, column, start);
  const bool yes = row == yesRow;
  // The old mark is erased only when the choice changed. With Yes on row 10 and a current No,
  // choosing Yes blanks row 11 and the next call marks row 10.
  if (current && *current != yes) markBox(session, *current ? yesRow : noRow, column, ' ');
  markBox(session, row, column);
  return yes;
}

std::string fillField(const Session& session, int fillIndex, int width) {
  const std::string& fill = session.state.fill_strings[fillIndex == 0 ? 0 : 1];
  // An empty fill string counts as a blank, so a width of 1 or more yields at least one character;
  // fieldInput relies on this when it takes element 0.
  const char c = fill.empty() ? ' ' : fill[0];
  return std::string(static_cast<std::size_t>(std::max(0, width)), c);
}

namespace {

bool inClass(int code, CharClass charClass, const FieldInputRules& rules) {
  // Class 2 is resolved once through the rules. If class2 is itself ProgramDefined, the switch
  // refuses every character.
  if (charClass == CharClass::ProgramDefined) charClass = rules.class2;
  switch (charClass) {
    case CharClass::Digits:
      return code >= '0' && code <= '9';
    case CharClass::Numeric:
      // Codes 45 to 57 without 47 are the minus sign, the point and the digits; the slash is left
      // out.
      return code >= 45 && code <= 57 && code != 47;
    case CharClass::Printable:
      // Accepts blank through "z", so braces, the bar, the tilde and all codes above them are
      // refused.
      if (code < 32 || code > 122) return false;
      return rules.refused.find(static_cast<char>(code)) == std::string_view::npos;
    case CharClass::ProgramDefined:
      return false;
  }
  return false;
}

}  // namespace

FieldEntry fieldInput(Session& session, int maxLength, int fillIndex, CharClass charClass, const FieldInputRules& rules) {
  return fieldInput(session, maxLength, fillIndex, charClass, rules, FieldInputContext{});
}

FieldEntry fieldInput(Session& session, int maxLength, int fillIndex, CharClass charClass, const FieldInputRules& rules,
                      const FieldInputContext& context) {
  Screen& screen = session.screen();
  // The work string has 36 positions, so the limit keeps every write inside it.
  maxLength = std::clamp(maxLength, 1, 36);
  const char fill = fillField(session, fillIndex, 1)[0];
  const int startRow = screen.cursorRow();
  const int startColumn = screen.cursorColumn();
  FieldEntry entry{std::string(36, ' '), 0};
  flushKeys(session);
  screen.setCursorVisible(true);
  for (;;) {
    // Each pass puts the cursor back after the last entered character, whatever a key trap did to
    // it. In a full field that is the column just past the field.
    screen.locate(startRow, startColumn + entry.length);
    const Key key = session.keyboard().waitKey();
    if (key.isPlain(keys::kBackspace)) {
      if (entry.length > 0) {
        --entry.length;
        entry.text[static_cast<std::size_t>(entry.length)] = ' ';
        screen.setCell(startRow, startColumn + entry.length, static_cast<std::uint8_t>(fill));
      }
      continue;
    }
    if (key.isPlain(keys::kEnter)) {
      // The mode is looked up at each Enter, and the context's own flag, when present, wins over
      // the session's. An empty Enter that is not allowed is ignored and the wait goes on.
      const std::int16_t entryMode = context.entryMode.value_or(session.state.entry_mode());
      const bool emptyTaken = rules.acceptEmptyAlways || entryMode == mode::UPDATE_ENTRY || fillIndex == 1;
      if (entry.length > 0 || emptyTaken) break;
      continue;
    }
    // Traps see extended keys before these are dropped below. A trap that returns true ends the
    // input with the characters entered so far.
    if (key.extended && context.keyTrap && context.keyTrap(key)) break;
    if (key.extended || !inClass(key.code, charClass, rules)) continue;
    // Class 2 narrowed like class 3 by the program's refused characters.
    if (charClass == CharClass::ProgramDefined && rules.refused.find(static_cast<char>(key.code)) != std::string_view::npos) {
      continue;
    }
    // A full field ignores further characters; it does not return by itself, so Enter or a trap is
    // still needed.
    if (entry.length >= maxLength) continue;
    const char c = static_cast<char>(key.code);
    entry.text[static_cast<std::size_t>(entry.length)] = c;
    screen.setCell(startRow, startColumn + entry.length, static_cast<std::uint8_t>(c));
    ++entry.length;
    // The first character repaints the rest of the field with the fill, which removes an old value
    // shown there. This happens again when the entry is deleted back to nothing and restarted.
    if (entry.length == 1) {
      for (int i = 1; i < maxLength; ++i) screen.setCell(startRow, startColumn + i, static_cast<std::uint8_t>(fill));
    }
  }
  screen.setCursorVisible(false);
  screen.locate(startRow, startColumn + entry.length);
  return entry;
}

void capsLockForce(Session& session, bool regardless) {
  if (regardless || session.state.bypass_keyboard_control() != 1) session.keyboard().forceCapsLock();
}

void blinkEmphasis(Session& session, int row, int column, std::string_view text) {
  Screen& screen = session.screen();
  const std::uint8_t saved = screen.attribute();
  const std::uint8_t reference = screen.cell(2, 1).attr;
  // Keeps the background bits of the current attribute, takes the foreground from the reference
  // cell and sets the blink bit. For example, 0x17 with a reference of 0x0E gives 0x9E.
  screen.setAttribute(static_cast<std::uint8_t>(saved & 0x70) | static_cast<std::uint8_t>(reference & 0x0F) | 0x80);
  screen.printAt(row, column, text);
  screen.setAttribute(saved);
}

void errorLine(Session& session, int row, int column, std::string_view errorTemplate, int number, int place) {
  session.screen().bell();
  session.screen().printAt(row, column, formatTemplate(errorTemplate, {static_cast<double>(number), static_cast<double>(place)}));
}

std::string dosErrorText(const DosError& error) {
  return formatTemplate("ERROR _### (", error.number()) + std::string(dosErrorMeaning(error.number())) + ") AT " +
         error.place();
}

std::string_view dosErrorMeaning(int number) {
  switch (number) {
    case dos::kDeviceTimeout:
      return "device timeout";
    case dos::kDeviceFault:
      return "device fault";
    case dos::kOutOfPaper:
      return "out of paper";
    case dos::kBadFileNumber:
      return "bad file number";
    case dos::kFileNotFound:
      return "file not found";
    case dos::kDiskFull:
      return "disk full";
    case dos::kFileAlreadyExists:
      return "file already exists";
    case dos::kInputPastEnd:
      return "input past end of file";
    case dos::kBadRecordNumber:
      return "bad record number";
    case dos::kBadFileName:
      return "bad file name";
    case dos::kDeviceUnavailable:
      return "device unavailable";
    case dos::kWriteProtected:
      return "disk write protected";
    case dos::kDiskNotReady:
      return "disk not ready";
    case dos::kMediaError:
      return "disk media error";
    case dos::kPathAccessError:
      return "path/file access error";
    default:
      return "unexpected error";
  }
}

void messageOverScreen(Session& session, int row, const std::vector<std::string>& lines) {
  Screen& screen = session.screen();
  // Lines that would fall below the bottom row are dropped: four lines from row 24 show only the
  // first two. With no lines the loops do nothing, but the bell and the key wait remain.
  const int lastRow = std::min(Screen::kRows, row + static_cast<int>(lines.size()) - 1);
  // Cells are saved row by row, left to right. The restoring loop must run in the same order,
  // since it reads them back with a single running index.
  std::vector<Cell> covered;
  for (int r = row; r <= lastRow; ++r) {
    for (int column = 1; column <= Screen::kColumns; ++column) covered.push_back(screen.cell(r, column));
  }
  // The cursor state has to be read before the message is drawn, because the steps below change
  // it.
  const int cursorRow = screen.cursorRow();
  const int cursorColumn = screen.cursorColumn();
  const bool cursorVisible = screen.cursorVisible();

  screen.bell();
  for (int r = row; r <= lastRow; ++r) {
    screen.clearRow(r);
    screen.printAt(r, 1, lines[static_cast<std::size_t>(r - row)].substr(0, Screen::kColumns));
  }
  screen.setCursorVisible(false);
  // This wait flushes first, so a key typed before the message appeared cannot dismiss it unread.
  anyKeyWait(session);

  std::size_t at = 0;
  for (int r = row; r <= lastRow; ++r) {
    for (int column = 1; column <= Screen::kColumns; ++column, ++at) {
      screen.setCell(r, column, covered[at].ch, covered[at].attr);
    }
  }
  screen.locate(cursorRow, cursorColumn);
  screen.setCursorVisible(cursorVisible);
}

}  // namespace lr
