#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

// The curses library stays inside terminal.cpp: its macros would clash with
// the names of the screen interface.
struct screen;  // curses' own terminal record (SCREEN)

namespace lr {

// How one attribute byte is drawn on the terminal.
struct CellStyle {
  int pair = 0;            // colour pair 0..63; 0 is light grey on black
  bool bold = false;       // bright foreground
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;     // the cell shows as a blank
  bool operator==(const CellStyle&) const = default;
};

// Colour pair of a foreground and a background colour, both 0..7 in the
// screen's numbering (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey). Light grey on black is pair 0, the terminal's own.
int colourPair(int foreground, int background);
// The curses colour number of one of the screen's colours 0..7.
int cursesColour(int colour);
// Style of an attribute byte (bits 0..3 foreground, 4..6 background, 7 blink).
// In colour: the pair of the low three foreground bits and the background,
// bold for the intensity bit. In monochrome: intensity as bold, any
// background as reverse, foreground 1 on black as underline, black on black
// as hidden, the blink bit as blink.
CellStyle styleFor(std::uint8_t attribute, bool colour);

// What a window smaller than the screen shows in its place: the window's
// size and the size the system needs, in lines that fit its width.
std::vector<std::string> windowTooSmallLines(int columns, int rows);

// One unit of input as curses delivers it: a character, or the code of a key
// that curses recognised itself (function and cursor keys).
struct TerminalInput {
  bool isKeyCode = false;
  int value = 0;

  static TerminalInput character(char32_t ch) { return TerminalInput{false, static_cast<int>(ch)}; }
  static TerminalInput keyCode(int code) { return TerminalInput{true, code}; }
};

// A key that terminfo knows only by an extended name, such as "kEND5" for
// Ctrl-End, with the key it stands for.
struct NamedTerminalKey {
  std::string name;
  Key key;
};
const std::vector<NamedTerminalKey>& namedTerminalKeys();

// Turns terminal input into keys. Escape sequences that curses leaves
// undecoded (it then hands over Esc and the bytes behind it one by one) are
// decoded here, as are the control-key stand-ins for keys a terminal may lack:
//   Ctrl-U Up, Ctrl-D Down, Ctrl-L Left, Ctrl-R Right, Ctrl-T Home, Ctrl-G End,
//   Ctrl-P PgUp, Ctrl-N PgDn, Ctrl-V Ins, Ctrl-X Del, Ctrl-E Ctrl-End,
//   Ctrl-K then 1..9 or 0 for F1..F10, Esc with a digit right behind it (as
//   Alt-digit sends) for F1..F10, Ctrl-H Backspace, Ctrl-J and Ctrl-M Enter.
class KeyDecoder {
 public:
  KeyDecoder();

  // Teaches the decoder a key code that curses assigned at start-up.
  void defineKeyCode(int code, Key key) { keyCodes_[code] = key; }

  // Decodes input that arrived together: an Esc and what came right behind
  // it belong to one key. Input that stands for no key gives nothing.
  std::vector<Key> decode(const std::vector<TerminalInput>& burst);

  // True after Ctrl-K while the digit of the function key is still awaited.
  bool functionKeyPending() const { return functionKeyPending_; }

 private:
  std::optional<Key> characterKey(char32_t ch);
  // Decodes the input behind an Esc at burst[position]; moves position past it.
  std::optional<Key> escapeSequence(const std::vector<TerminalInput>& burst, std::size_t& position) const;
  void emit(std::optional<Key> key, std::vector<Key>& keys);

  std::map<int, Key> keyCodes_;
  bool functionKeyPending_ = false;
};

// The terminal through curses: shows the visible page of the screen and reads
// the keyboard. Curses runs between start() and stop(); the destructor stops
// it if that was forgotten.
class Terminal : public Display, public Keyboard {
 public:
  // Attaches itself to the screen as its display.
  Terminal(Screen& screen, bool colour);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal: raw keys without echo, keypad decoding, a short
  // Esc delay, colours when the terminal has them. Throws std::runtime_error
  // with a one-line reason when the terminal cannot be opened or cannot
  // position the cursor (TERM unset, TERM=dumb).
  void start();
  // Gives the terminal back as it was.
  void stop();
  bool running() const { return terminal_ != nullptr; }

  // Colour or monochrome rendering (monochrome also while the screen itself is
  // set to monochrome, or when the terminal has no colours).
  void setColour(bool colour);
  bool colour() const { return colour_; }

  // Draws the cells that changed since the last time, the cursor and its
  // visibility. The top left 80 x 25 cells of the terminal show the screen.
  // A smaller window shows the size it needs instead, and the screen again
  // once it is made large enough; keys typed meanwhile are dropped, since the
  // user cannot see what they would do.
  void show(const Screen& screen) override;
  void bell() override;

 protected:
  Key readKey() override;
  std::optional<Key> readKeyIfAny() override;

 private:
  // Reads input that arrives together; nothing when no input came (only
  // when not waiting), an empty burst when the terminal was resized.
  std::optional<std::vector<TerminalInput>> readBurst(bool wait);
  // Queues the keys of a burst, unless the window is too small to show them.
  void takeKeys(const std::vector<TerminalInput>& burst);
  void redrawAll();
  bool windowTooSmall() const;
  void showWindowTooSmall();
  void drawCell(int row, int column, Cell cell, bool colour);
  void learnNamedKeys();

  Screen& screen_;
  bool colour_;
  bool hasColours_ = false;
  bool unicode_ = false;
  std::array<char32_t, 256> glyphs_{};  // what each character shows as
  ::screen* terminal_ = nullptr;
  KeyDecoder decoder_;
  std::deque<Key> pending_;
  std::array<Cell, Screen::kRows * Screen::kColumns> shown_{};
  bool shownValid_ = false;
  bool shownColour_ = false;
  int cursorShape_ = -1;  // curs_set value in effect, -1 unknown
};

}  // namespace lr
