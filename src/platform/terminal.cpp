/*
 * Shows the screen through curses and turns terminal input into keys. For output, show compares
 * the visible page with the cells drawn last and redraws the differences; start, a resize, a
 * colour change or a window that is too small makes that memory invalid. For input, readBurst
 * gathers one key, or an Esc with what follows it, the decoder turns the burst into zero or more
 * keys, and these wait in pending_ for readKey or readKeyIfAny. readKey needs start to have run,
 * and stop gives the terminal back.
 */
#include "platform/terminal.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/cp437.h"

// Functions instead of macros, so that names such as clear() and timeout()
// stay free for our own classes.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace lr {
namespace {

// How long an escape sequence may take to arrive after its Esc.
constexpr int kEscapeDelayMilliseconds = 25;
// An escape sequence and what was typed with it.
constexpr std::size_t kLongestBurst = 32;
// Blocking reads that fail one after the other before the terminal counts as gone.
constexpr int kFailedReadsAllowed = 100;

// Order of the colours 0..7 of the screen in curses' numbering.
constexpr int kCursesColours[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Modifier bits of an xterm-style key report ("\033[1;5F": 5 = 1 + Ctrl).
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;

// The scan code a key gets with Ctrl or Alt held, for the cursor block.
struct ModifiedScanCodes {
  int base;
  int withCtrl;
  int withAlt;
};
constexpr ModifiedScanCodes kCursorBlock[] = {
    {keys::kHome, 119, 151}, {keys::kUp, 141, 152},   {keys::kPgUp, 132, 153}, {keys::kLeft, 115, 155},
    {keys::kRight, 116, 157}, {keys::kEnd, keys::kCtrlEnd, 159}, {keys::kDown, 145, 160},
    {keys::kPgDn, 118, 161}, {keys::kIns, 146, 162},  {keys::kDel, 147, 163},
};
constexpr int kF11 = 133;
constexpr int kF12 = 134;
constexpr int kShiftTab = 15;

// A key with the modifiers of an xterm-style report (1 = none).
std::optional<Key> modifiedKey(Key base, int modifier) {
  // The report number is one more than the sum of the bits: 5 gives 4, Ctrl; 7 gives 6, Ctrl and
  // Alt, where Ctrl wins because it is tested first. Plain keys pass unchanged.
  const int bits = modifier - 1;
  if (bits <= 0 || !base.extended) return base;
  const bool ctrl = (bits & kCtrlBit) != 0;
  const bool alt = (bits & kAltBit) != 0;
  const bool shift = (bits & kShiftBit) != 0;
  for (const ModifiedScanCodes& entry : kCursorBlock) {
    if (entry.base != base.code) continue;
    if (ctrl) return Key::scan(entry.withCtrl);
    if (alt) return Key::scan(entry.withAlt);
    return base;  // Shift leaves the cursor keys as they are
  }
  if (base.code >= keys::kF1 && base.code <= keys::kF10) {
    if (ctrl) return Key::scan(base.code + 35);   // 94..103
    if (alt) return Key::scan(base.code + 45);    // 104..113
    if (shift) return Key::scan(base.code + 25);  // 84..93
  }
  if (base.code == kF11 || base.code == kF12) {
    const int offset = base.code - kF11;
    if (ctrl) return Key::scan(137 + offset);
    if (alt) return Key::scan(139 + offset);
    if (shift) return Key::scan(135 + offset);
  }
  return base;
}

bool isDigit(int ch) { return ch >= '0' && ch <= '9'; }

// F1..F9 for the digits 1..9, F10 for 0.
Key functionKeyForDigit(int digit) { return Key::scan(keys::functionKey(digit == '0' ? 10 : digit - '0')); }

// Keys of the "\033[<number>~" reports.
std::optional<Key> tildeKey(int number) {
  switch (number) {
    case 1: case 7: return Key::scan(keys::kHome);
    case 2: return Key::scan(keys::kIns);
    case 3: return Key::scan(keys::kDel);
    case 4: case 8: return Key::scan(keys::kEnd);
    case 5: return Key::scan(keys::kPgUp);
    case 6: return Key::scan(keys::kPgDn);
    case 23: return Key::scan(kF11);
    case 24: return Key::scan(kF12);
    default: break;
  }
  // The report numbers have a gap at 16, hence two offsets: 15 - 10 is F5 and 17 - 11 is F6.
  if (number >= 11 && number <= 15) return Key::scan(keys::functionKey(number - 10));
  if (number >= 17 && number <= 21) return Key::scan(keys::functionKey(number - 11));
  return std::nullopt;
}

// Keys named by the final letter of a "\033[..." or "\033O..." report.
std::optional<Key> letterKey(int letter) {
  switch (letter) {
    case 'A': return Key::scan(keys::kUp);
    case 'B': return Key::scan(keys::kDown);
    case 'C': return Key::scan(keys::kRight);
    case 'D': return Key::scan(keys::kLeft);
    case 'H': return Key::scan(keys::kHome);
    case 'F': return Key::scan(keys::kEnd);
    case 'P': return Key::scan(keys::functionKey(1));
    case 'Q': return Key::scan(keys::functionKey(2));
    case 'R': return Key::scan(keys::functionKey(3));
    case 'S': return Key::scan(keys::functionKey(4));
    default: return std::nullopt;
  }
}

// Numbers of a report's parameter text "1;5" (empty numbers count as 1).
std::vector<int> parameters(std::u32string_view text) {
  std::vector<int> numbers;
  // Empty text gives an empty list, not {1}, so a caller can tell that no number was sent. "1;5"
  // gives {1, 5} and ";5" the same; other parameter characters, such as '?', are skipped.
  if (text.empty()) return numbers;
  int value = 0;
  bool any = false;
  for (char32_t ch : text) {
    if (ch == U';') {
      numbers.push_back(any ? value : 1);
      value = 0;
      any = false;
    } else if (ch >= U'0' && ch <= U'9') {
      value = std::min(value * 10 + static_cast<int>(ch - U'0'), 9999);
      any = true;
    }
  }
  numbers.push_back(any ? value : 1);
  return numbers;
}

// Reads a report as a base key plus a modifier: "\033[1;5F" has the numbers {1, 5} and the final
// F, so End with modifier 5 becomes kCtrlEnd. Without a second number the modifier is 1, none.
std::optional<Key> csiKey(std::u32string_view parameterText, char32_t final) {
  const std::vector<int> numbers = parameters(parameterText);
  const int first = numbers.empty() ? 1 : numbers[0];
  std::optional<Key> base;
  int modifier = numbers.size() > 1 ? numbers[1] : 1;
  switch (final) {
    case U'~': base = tildeKey(first); break;
    // rxvt writes the modifier as the final character
    case U'^': base = tildeKey(first); modifier = 1 + kCtrlBit; break;
    case U'$': base = tildeKey(first); modifier = 1 + kShiftBit; break;
    case U'@': base = tildeKey(first); modifier = 1 + kCtrlBit + kShiftBit; break;
    case U'Z': return Key::scan(kShiftTab);
    case U'a': case U'b': case U'c': case U'd':  // rxvt: Shift with a cursor key
      // The lower-case letter is raised to that of its cursor key: 'b' gives 'B', Down. Shift
      // changes no cursor key, so no modifier is applied.
      return letterKey(static_cast<int>(final - U'a' + U'A'));
    default: base = letterKey(static_cast<int>(final)); break;
  }
  if (!base) return std::nullopt;
  return modifiedKey(*base, modifier);
}

std::optional<Key> ss3Key(std::u32string_view parameterText, char32_t final) {
  if (final == U'M') return Key::plain(keys::kEnter);  // Enter of the numeric keypad
  if (final >= U'a' && final <= U'd') {                  // rxvt: Ctrl with a cursor key
    auto base = letterKey(static_cast<int>(final - U'a' + U'A'));
    return base ? modifiedKey(*base, 1 + kCtrlBit) : base;
  }
  auto base = letterKey(static_cast<int>(final));
  if (!base) return std::nullopt;
  const std::vector<int> numbers = parameters(parameterText);
  // Taking the last number serves both forms: "\033O5P" and "\033O1;5P" each give modifier 5, so
  // Ctrl-F1, scan code 94.
  return modifiedKey(*base, numbers.empty() ? 1 : numbers.back());
}

// Control keys that stand in for keys a terminal may not send.
std::optional<Key> controlStandIn(char32_t ch) {
  switch (ch) {
    case 0x15: return Key::scan(keys::kUp);       // Ctrl-U
    case 0x04: return Key::scan(keys::kDown);     // Ctrl-D
    case 0x0C: return Key::scan(keys::kLeft);     // Ctrl-L
    case 0x12: return Key::scan(keys::kRight);    // Ctrl-R
    case 0x14: return Key::scan(keys::kHome);     // Ctrl-T
    case 0x07: return Key::scan(keys::kEnd);      // Ctrl-G
    case 0x10: return Key::scan(keys::kPgUp);     // Ctrl-P
    case 0x0E: return Key::scan(keys::kPgDn);     // Ctrl-N
    case 0x16: return Key::scan(keys::kIns);      // Ctrl-V
    case 0x18: return Key::scan(keys::kDel);      // Ctrl-X
    case 0x05: return Key::scan(keys::kCtrlEnd);  // Ctrl-E
    default: return std::nullopt;
  }
}
constexpr char32_t kFunctionKeyPrefix = 0x0B;  // Ctrl-K

}  // namespace

std::vector<std::string> windowTooSmallLines(int columns, int rows) {
  const std::string text = "The window is " + std::to_string(columns) + " x " + std::to_string(rows) +
                           " characters. The system needs at least " + std::to_string(Screen::kColumns) + " x " +
                           std::to_string(Screen::kRows) + ": please make the window larger.";
  // At least 1, since the cutting loop below would never shorten a word with a width of 0.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    // The 1 is the joining space. At width 10, "The window" just fits (3 + 1 + 6) and "is" starts
    // the next line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    // A word wider than the window is cut into pieces that fit.
    while (word.size() > width) {
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Numbers the 64 pairs so that white on black, 7 on 0, is pair 0, which curses keeps for its
// default colours; 1 on 0 is pair 6, and 4 on 1 is pair 11. Bit 3 of the foreground is dropped
// here and shown as bold by styleFor.
int colourPair(int foreground, int background) { return (background & 7) * 8 + (7 - (foreground & 7)); }

// Blue is 1 on the screen while 1 in curses is red, so the numbers go through the table; the mask
// keeps the index in 0..7.
int cursesColour(int colour) { return kCursesColours[colour & 7]; }

CellStyle styleFor(std::uint8_t attribute, bool colour) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  style.bold = (foreground & 0x08) != 0;
  if (colour) {
    style.pair = colourPair(foreground, background);
    return style;
  }
  // Without colour the attribute is read as on a monochrome monitor: any background other than 0
  // means reverse, and on background 0 foreground 0 or 8 is invisible and 1 or 9 underlined.
  if (background != 0) {
    style.reverse = true;
  } else if ((foreground & 7) == 0) {
    style.hidden = true;
    style.bold = false;
    style.blink = false;
  } else if ((foreground & 7) == 1) {
    style.underline = true;
  }
  return style;
}

const std::vector<NamedTerminalKey>& namedTerminalKeys() {
  // Built once, at the first call. Modifier 2, Shift, maps to the plain cursor key, and where Ctrl
  // is among the modifiers its code is used: kEND5 and kEND7 both give kCtrlEnd.
  static const std::vector<NamedTerminalKey> named = [] {
    struct Base {
      const char* name;
      int code;
    };
    constexpr Base bases[] = {{"DC", keys::kDel},   {"END", keys::kEnd},  {"HOM", keys::kHome},
                              {"IC", keys::kIns},   {"LFT", keys::kLeft}, {"NXT", keys::kPgDn},
                              {"PRV", keys::kPgUp}, {"RIT", keys::kRight}, {"UP", keys::kUp},
                              {"DN", keys::kDown}};
    std::vector<NamedTerminalKey> list;
    // Terminfo writes Shift as the bare name and the other modifiers as the
    // report's modifier number behind it: "kEND5" is Ctrl-End.
    for (const Base& base : bases) {
      for (int modifier = 2; modifier <= 8; ++modifier) {
        std::string name = std::string("k") + base.name;
        if (modifier > 2) name += std::to_string(modifier);
        if (auto key = modifiedKey(Key::scan(base.code), modifier)) list.push_back({name, *key});
      }
    }
    return list;
  }();
  return named;
}

KeyDecoder::KeyDecoder() {
  for (int n = 1; n <= 10; ++n) keyCodes_[KEY_F(n)] = Key::scan(keys::functionKey(n));
  keyCodes_[KEY_F(11)] = Key::scan(kF11);
  keyCodes_[KEY_F(12)] = Key::scan(kF12);
  // Several curses codes share one key: the keypad corners and the shifted cursor keys, with
  // KEY_SR and KEY_SF for Shift-Up and Shift-Down, fold into the plain cursor key, in step with
  // modifiedKey.
  const std::pair<int, int> cursorKeys[] = {
      {KEY_HOME, keys::kHome},   {KEY_A1, keys::kHome},      {KEY_FIND, keys::kHome},     {KEY_SHOME, keys::kHome},
      {KEY_UP, keys::kUp},       {KEY_SR, keys::kUp},        {KEY_PPAGE, keys::kPgUp},    {KEY_A3, keys::kPgUp},
      {KEY_SPREVIOUS, keys::kPgUp}, {KEY_LEFT, keys::kLeft}, {KEY_SLEFT, keys::kLeft},    {KEY_RIGHT, keys::kRight},
      {KEY_SRIGHT, keys::kRight}, {KEY_END, keys::kEnd},     {KEY_C1, keys::kEnd},        {KEY_SELECT, keys::kEnd},
      {KEY_SEND, keys::kEnd},    {KEY_DOWN, keys::kDown},    {KEY_SF, keys::kDown},       {KEY_NPAGE, keys::kPgDn},
      {KEY_C3, keys::kPgDn},     {KEY_SNEXT, keys::kPgDn},   {KEY_IC, keys::kIns},        {KEY_SIC, keys::kIns},
      {KEY_DC, keys::kDel},      {KEY_SDC, keys::kDel},      {KEY_BTAB, kShiftTab},
  };
  for (const auto& [code, scanCode] : cursorKeys) keyCodes_[code] = Key::scan(scanCode);
  keyCodes_[KEY_ENTER] = Key::plain(keys::kEnter);
  keyCodes_[KEY_BACKSPACE] = Key::plain(keys::kBackspace);
}

std::optional<Key> KeyDecoder::characterKey(char32_t ch) {
  if (ch == U'\r' || ch == U'\n') return Key::plain(keys::kEnter);
  if (ch == 0x08 || ch == 0x7F) return Key::plain(keys::kBackspace);
  // Ctrl-K yields no key itself; it arms the flag that emit acts on at the next key, which may
  // come in a later burst.
  if (ch == kFunctionKeyPrefix) {
    functionKeyPending_ = true;
    return std::nullopt;
  }
  // Must come before the range test below, which would pass a control character such as 0x15 as a
  // plain key.
  if (auto standIn = controlStandIn(ch)) return standIn;
  if (ch == 0) return std::nullopt;  // a zero byte would mark an extended key
  if (ch < 0x80) return Key::plain(static_cast<int>(ch));
  if (auto code = cp437::fromUnicode(ch)) return Key::plain(*code);
  return std::nullopt;
}

// Called with position behind the Esc. A recognised sequence moves position past its last
// character; a return of the plain Esc leaves it alone, so decode then reads the same characters
// as typed keys: a burst of Esc and '[' gives two keys.
std::optional<Key> KeyDecoder::escapeSequence(const std::vector<TerminalInput>& burst, std::size_t& position) const {
  const auto characterAt = [&](std::size_t at) -> std::optional<char32_t> {
    if (at >= burst.size() || burst[at].isKeyCode) return std::nullopt;
    return static_cast<char32_t>(burst[at].value);
  };
  const Key escape = Key::plain(keys::kEsc);
  const auto introducer = characterAt(position);
  if (!introducer) return escape;
  if (isDigit(static_cast<int>(*introducer))) {  // Alt-digit: a function key
    ++position;
    return functionKeyForDigit(static_cast<int>(*introducer));
  }
  if (*introducer == U'[') {
    std::size_t at = position + 1;
    // Tested first, because '[' itself lies in the range of final characters and would end the
    // report here.
    if (auto next = characterAt(at); next && *next == U'[') {  // Linux console F1..F5: "\033[[A"
      if (auto letter = characterAt(at + 1); letter && *letter >= U'A' && *letter <= U'E') {
        position = at + 2;
        return Key::scan(keys::functionKey(static_cast<int>(*letter - U'A') + 1));
      }
      return escape;
    }
    std::u32string text;
    while (auto ch = characterAt(at)) {
      if (*ch >= 0x30 && *ch <= 0x3F) {
        text.push_back(*ch);
        ++at;
        continue;
      }
      // '$' lies below the range of final characters and counts as one only after a parameter, as
      // in "\033[7$", which gives kHome.
      if ((*ch >= 0x40 && *ch <= 0x7E) || (*ch == U'$' && !text.empty())) {
        // Moved before the lookup, so that an unknown report is swallowed whole instead of its
        // characters arriving as typed.
        position = at + 1;
        return csiKey(text, *ch);  // a report of a key we do not know gives nothing
      }
      break;
    }
    return escape;  // not a report: Esc, and the rest is taken as typed
  }
  if (*introducer == U'O') {
    std::size_t at = position + 1;
    std::u32string text;
    while (auto ch = characterAt(at)) {
      if ((*ch >= U'0' && *ch <= U'9') || *ch == U';') {
        text.push_back(*ch);
        ++at;
        continue;
      }
      // Unlike in the '[' reports, an unknown letter consumes nothing, so an Esc followed by a
      // typed 'O' and other text comes through in full.
      if (auto key = ss3Key(text, *ch)) {
        position = at + 1;
        return key;
      }
      break;
    }
    return escape;
  }
  return escape;
}

void KeyDecoder::emit(std::optional<Key> key, std::vector<Key>& keys) {
  // An empty key returns before the flag is touched: the Ctrl-K that set it gives one, and so does
  // an unknown report, which leaves the prefix waiting.
  if (!key) return;
  if (functionKeyPending_) {
    functionKeyPending_ = false;
    // Ctrl-K 3 gives F3 and Ctrl-K 0 gives F10; with another key the prefix is spent and the key
    // goes through as it is.
    if (!key->extended && isDigit(key->code)) {
      keys.push_back(functionKeyForDigit(key->code));
      return;
    }
  }
  keys.push_back(*key);
}

std::vector<Key> KeyDecoder::decode(const std::vector<TerminalInput>& burst) {
  std::vector<Key> keys;
  std::size_t position = 0;
  while (position < burst.size()) {
    // The index moves on first, so escapeSequence starts at the character behind the Esc.
    // isKeyCode is tested before the value is read as a character, since the two kinds of number
    // overlap.
    const TerminalInput input = burst[position++];
    if (input.isKeyCode) {
      const auto known = keyCodes_.find(input.value);
      if (known != keyCodes_.end()) emit(known->second, keys);
    } else if (input.value == keys::kEsc) {
      emit(escapeSequence(burst, position), keys);
    } else {
      emit(characterKey(static_cast<char32_t>(input.value)), keys);
    }
  }
  return keys;
}

namespace {

// The curses glyph of a character on a terminal without Unicode: line
// drawing and symbols from the terminal's alternate character set, the rest
// as ASCII.
chtype alternateGlyph(std::uint8_t ch) {
  using namespace cp437::lines;
  // The ACS names read a table that curses fills when the terminal opens, so they are of no use
  // before start. A character whose lines match no case goes on to the second switch, and from
  // there to ASCII.
  switch (cp437::boxLines(ch)) {
    case kUp | kDown: return ACS_VLINE;
    case kLeft | kRight: return ACS_HLINE;
    case kDown | kRight: return ACS_ULCORNER;
    case kDown | kLeft: return ACS_URCORNER;
    case kUp | kRight: return ACS_LLCORNER;
    case kUp | kLeft: return ACS_LRCORNER;
    case kUp | kDown | kLeft: return ACS_RTEE;
    case kUp | kDown | kRight: return ACS_LTEE;
    case kDown | kLeft | kRight: return ACS_TTEE;
    case kUp | kLeft | kRight: return ACS_BTEE;
    case kUp | kDown | kLeft | kRight: return ACS_PLUS;
    default: break;
  }
  switch (ch) {
    case 176: return ACS_BOARD;
    case 177: case 178: return ACS_CKBOARD;
    case 219: return ACS_BLOCK;
    case 24: case 30: return ACS_UARROW;
    case 25: case 31: return ACS_DARROW;
    case 16: case 26: return ACS_RARROW;
    case 17: case 27: return ACS_LARROW;
    case 4: return ACS_DIAMOND;
    case 7: case 249: case 250: return ACS_BULLET;
    case 156: return ACS_STERLING;
    case 227: return ACS_PI;
    case 241: return ACS_PLMINUS;
    case 242: return ACS_GEQUAL;
    case 243: return ACS_LEQUAL;
    case 248: return ACS_DEGREE;
    default: return static_cast<unsigned char>(cp437::toAscii(ch));
  }
}

}  // namespace

// The screen holds a pointer to this terminal from here on, and the destructor takes it back
// through screen_, so the screen must outlive the terminal.
Terminal::Terminal(Screen& screen, bool colour) : screen_(screen), colour_(colour) { screen_.attach(this); }

Terminal::~Terminal() {
  stop();
  screen_.attach(nullptr);
}

void Terminal::start() {
  if (running()) return;
  // Only the character type: the number formats of the C library stay as they are.
  std::setlocale(LC_CTYPE, "");
  // Asked after setlocale, which decides the answer; curses, opened below, takes its character
  // handling from the same locale.
  const char* codeset = nl_langinfo(CODESET);
  unicode_ = codeset != nullptr && std::string_view(codeset) == "UTF-8";
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw std::runtime_error("TERM is not set: set it to the terminal's type, such as xterm");
  }
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) throw std::runtime_error("cannot open the terminal of type " + std::string(type));
  set_term(terminal_);
  const char* cursorAddress = tigetstr("cup");
  // tigetstr answers null for an absent capability and -1 for a name that is not a string
  // capability. The terminal is already open here, so stop restores it before the throw.
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
    stop();
    throw std::runtime_error("terminal type \"" + std::string(type) +
                             "\" cannot position the cursor; use one such as xterm");
  }
  set_escdelay(kEscapeDelayMilliseconds);
  // raw passes Ctrl-C, Ctrl-S and the like on as characters instead of signals or flow control, so
  // they reach the decoder; keypad below lets curses turn escape sequences into key codes.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  hasColours_ = false;
  // All 64 pairs are needed, or the terminal is treated as having no colour. Pair 0 is not set
  // with init_pair like the others; assume_default_colors makes it white on black.
  if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 8; ++foreground) {
        const int pair = colourPair(foreground, background);
        if (pair != 0) {
          init_pair(static_cast<short>(pair), static_cast<short>(cursesColour(foreground)),
                    static_cast<short>(cursesColour(background)));
        }
      }
    }
    hasColours_ = true;
  }

  for (int ch = 0; ch < 256; ++ch) {
    const char32_t glyph = cp437::toUnicode(static_cast<std::uint8_t>(ch));
    // A glyph the terminal would not show in exactly one column falls back to ASCII.
    const bool oneColumn = unicode_ && ::wcwidth(static_cast<wchar_t>(glyph)) == 1;
    glyphs_[ch] = oneColumn ? glyph : static_cast<char32_t>(cp437::toAscii(static_cast<std::uint8_t>(ch)));
  }
  learnNamedKeys();
  werase(stdscr);
  // Nothing counts as drawn yet, and -1 matches neither cursor shape, 0 nor 2, so show sets
  // everything.
  shownValid_ = false;
  cursorShape_ = -1;
  show(screen_);
}

void Terminal::stop() {
  if (!running()) return;
  // The cursor may be hidden, so it is made visible before endwin hands the terminal back. Keys
  // still queued are dropped below.
  curs_set(1);
  endwin();
  delscreen(terminal_);
  terminal_ = nullptr;
  pending_.clear();
}

void Terminal::learnNamedKeys() {
  for (const NamedTerminalKey& named : namedTerminalKeys()) {
    const char* sequence = tigetstr(named.name.c_str());
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    // curses numbers these extended keys at run time, so the code is looked up from the sequence;
    // 0 means unbound and a negative result a conflict, and both are skipped.
    const int code = key_defined(sequence);
    if (code > 0) decoder_.defineKeyCode(code, named.key);
  }
}

void Terminal::setColour(bool colour) {
  colour_ = colour;
  if (running()) show(screen_);
}

void Terminal::drawCell(int row, int column, Cell cell, bool colour) {
  const CellStyle style = styleFor(cell.attr, colour);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.underline) attributes |= A_UNDERLINE;
  const short pair = static_cast<short>(colour ? style.pair : 0);
  const std::uint8_t ch = style.hidden ? std::uint8_t{' '} : cell.ch;
  if (unicode_) {
    const wchar_t text[2] = {static_cast<wchar_t>(glyphs_[ch]), L'\0'};
    cchar_t wide{};
    setcchar(&wide, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row, column, &wide);
  } else {
    const chtype glyph = alternateGlyph(ch) | attributes | static_cast<chtype>(COLOR_PAIR(pair));
    mvwaddch(stdscr, row, column, glyph);
  }
}

bool Terminal::windowTooSmall() const { return LINES < Screen::kRows || COLS < Screen::kColumns; }

void Terminal::showWindowTooSmall() {
  werase(stdscr);
  const std::vector<std::string> lines = windowTooSmallLines(COLS, LINES);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
    mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
  }
  if (cursorShape_ != 0) {
    curs_set(0);
    cursorShape_ = 0;
  }
  // The whole screen is drawn anew once the window is large enough.
  shownValid_ = false;
  wrefresh(stdscr);
}

void Terminal::show(const Screen& screen) {
  if (!running()) return;
  if (windowTooSmall()) {
    showWindowTooSmall();
    return;
  }
  const bool colour = colour_ && hasColours_ && !screen.monochrome();
  // The same cell looks different with and without colour, so comparing cells alone would keep the
  // old look.
  if (colour != shownColour_) shownValid_ = false;
  const int page = screen.visiblePage();
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int column = 0; column < Screen::kColumns; ++column) {
      const Cell cell = screen.cellOn(page, row + 1, column + 1);
      Cell& shown = shown_[static_cast<std::size_t>(row * Screen::kColumns + column)];
      if (shownValid_ && shown == cell) continue;
      drawCell(row, column, cell, colour);
      shown = cell;
    }
  }
  shownValid_ = true;
  shownColour_ = colour;

  // The tall block cursor where the terminal has one, else its normal cursor.
  const int shape = screen.cursorVisible() ? 2 : 0;
  if (shape != cursorShape_) {
    // A terminal without the block shape answers ERR. cursorShape_ still records the 2 asked for,
    // so the call is not repeated at each show.
    if (curs_set(shape) == ERR && shape == 2) curs_set(1);
    cursorShape_ = shape;
  }
  // Comes after the drawing, since writing cells moves the curses cursor.
  if (shape != 0) wmove(stdscr, screen.cursorRow() - 1, screen.cursorColumn() - 1);
  wrefresh(stdscr);
}

void Terminal::redrawAll() {
  shownValid_ = false;
  cursorShape_ = -1;
  werase(stdscr);
  // Makes the next refresh repaint the whole terminal, whose contents after a resize may differ
  // from what curses remembers.
  clearok(curscr, TRUE);
  show(screen_);
}

void Terminal::bell() {
  if (running()) beep();
}

std::optional<std::vector<TerminalInput>> Terminal::readBurst(bool wait) {
  // -1 waits without limit and 0 answers at once; set at every call because the Esc part below
  // leaves its own 25 ms behind.
  wtimeout(stdscr, wait ? -1 : 0);
  wint_t ch = 0;
  int result = wget_wch(stdscr, &ch);
  for (int failures = 0; result == ERR; result = wget_wch(stdscr, &ch)) {
    if (!wait) return std::nullopt;
    // A terminal that is gone can fail every read at once, and the loop would spin forever; the
    // 101st failure in a row throws.
    if (++failures > kFailedReadsAllowed) throw std::runtime_error("the terminal gives no more input");
  }
  std::vector<TerminalInput> burst;
  const auto take = [&] {
    // A resize is handled here and adds nothing, so the burst can come back empty. That differs
    // from no value, which means no input.
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
      redrawAll();
    } else if (result == KEY_CODE_YES) {
      burst.push_back(TerminalInput::keyCode(static_cast<int>(ch)));
    } else {
      burst.push_back(TerminalInput::character(static_cast<char32_t>(ch)));
    }
  };
  take();
  // Only an Esc waits for more; when nothing follows within 25 ms, the burst stays at one and
  // decodes as the Esc key.
  if (burst.size() == 1 && !burst[0].isKeyCode && burst[0].value == keys::kEsc) {
    // What curses did not decode behind an Esc comes one byte at a time, at once.
    wtimeout(stdscr, kEscapeDelayMilliseconds);
    while (burst.size() < kLongestBurst && (result = wget_wch(stdscr, &ch)) != ERR) take();
  }
  return burst;
}

void Terminal::takeKeys(const std::vector<TerminalInput>& burst) {
  const std::vector<Key> keys = decoder_.decode(burst);
  // Decoding happens in any case, which keeps the decoder's Ctrl-K state in step, but keys typed
  // at the size message are not queued.
  if (!windowTooSmall()) pending_.insert(pending_.end(), keys.begin(), keys.end());
}

Key Terminal::readKey() {
  if (!running()) throw std::logic_error("the terminal is not started");
  show(screen_);
  // A loop, as a burst can give no key (a resize, Ctrl-K, an unknown report) or several, which
  // stay queued for later calls.
  while (pending_.empty()) {
    if (auto burst = readBurst(true)) takeKeys(*burst);
  }
  const Key key = pending_.front();
  pending_.pop_front();
  return key;
}

std::optional<Key> Terminal::readKeyIfAny() {
  if (!running()) return std::nullopt;
  // Queued keys are answered without drawing; a program that polls with none queued gets its
  // screen shown.
  if (pending_.empty()) show(screen_);
  while (pending_.empty()) {
    auto burst = readBurst(false);
    if (!burst) return std::nullopt;
    takeKeys(*burst);
  }
  const Key key = pending_.front();
  pending_.pop_front();
  return key;
}

}  // namespace lr
