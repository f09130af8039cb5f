/*
 * Checks the terminal layer piece by piece without starting curses: the code page 437 tables, the
 * turning of screen attributes into curses styles, the decoding of typed input into keys, and the
 * Terminal object while it is not running. Most tests walk a table of inputs and expected results
 * and name the failing input in the message. Decoder tests pass a list of TerminalInput, standing
 * for one burst of input, to decode() and compare the whole list of keys that comes back. A
 * KeyDecoder remembers an unfinished Ctrl-K between calls, so table cases each get a new one, and
 * tests that split input over several calls keep theirs. One test reads the README, so its key
 * table and the decoder have to change together.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"

// Has to come before curses.h. It keeps curses from defining function-like macros such as erase(),
// whose names clash with C++ members like the text.erase(0, 1) used below.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace lr {

// GoogleTest finds this through the namespace of Key, so it must stay in lr and outside the
// unnamed namespace. The kind is printed because the number alone is ambiguous: scan 72 is Up,
// plain 72 is the letter H.
void PrintTo(const Key& key, std::ostream* out) {
  *out << (key.extended ? "scan " : "plain ") << key.code;
}

namespace {

// ---------------------------------------------------------------- code page 437

TEST(TerminalCp437, CharactersShowAsTheirUnicodeGlyphs) {
  // The code is kept as an int so that a failure prints a number; streamed as std::uint8_t it
  // would come out as a raw character.
  struct Case {
    int ch;
    char32_t glyph;
  };
  // Codes below 32 have glyphs here too, such as the arrows at 24 to 27, so they must not be
  // treated as control characters when drawn. 255 is a no-break space, which keeps it distinct
  // from the blank at 32.
  const Case cases[] = {
      {0, U' '},         {32, U' '},        {65, U'A'},        {126, U'~'},       {177, U'\u2592'},
      {176, U'\u2591'},  {178, U'\u2593'},  {201, U'\u2554'},  {187, U'\u2557'},  {200, U'\u255A'},
      {188, U'\u255D'},  {205, U'\u2550'},  {186, U'\u2551'},  {179, U'\u2502'},  {196, U'\u2500'},
      {218, U'\u250C'},  {191, U'\u2510'},  {192, U'\u2514'},  {217, U'\u2518'},  {197, U'\u253C'},
      {24, U'\u2191'},   {25, U'\u2193'},   {26, U'\u2192'},   {27, U'\u2190'},   {16, U'\u25BA'},
      {17, U'\u25C4'},   {127, U'\u2302'},  {128, U'\u00C7'},  {130, U'\u00E9'},  {154, U'\u00DC'},
      {156, U'\u00A3'},  {219, U'\u2588'},  {225, U'\u00DF'},  {227, U'\u03C0'},  {248, U'\u00B0'},
      {250, U'\u00B7'},  {254, U'\u25A0'},  {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::toUnicode(static_cast<std::uint8_t>(c.ch)), c.glyph) << "character " << c.ch;
  }
}

TEST(TerminalCp437, EveryCharacterButZeroHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> glyphs;
  // Starts at 1 because 0 and 32 share the blank and would fail the test for distinct glyphs. The
  // counter is an int, as a std::uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int ch = 1; ch < 256; ++ch) {
    const char32_t glyph = cp437::toUnicode(static_cast<std::uint8_t>(ch));
    // insert() reports false in second when the glyph is already in the set, which means an
    // earlier code had it.
    EXPECT_TRUE(glyphs.insert(glyph).second) << "character " << ch << " shares its glyph";
    const auto back = cp437::fromUnicode(glyph);
    // ASSERT and not EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "character " << ch;
    EXPECT_EQ(*back, ch);
  }
  // Character 0 shows as a blank; a typed blank is character 32.
  EXPECT_EQ(cp437::fromUnicode(U' '), std::uint8_t{32});
}

// fromUnicode accepts more than toUnicode produces: 225 is shown as U+00DF, yet the look-alike
// U+03B2 is taken for 225 as well. A character without a code gives an empty optional, not a
// substitute.
TEST(TerminalCp437, TypedCharactersOutsideTheCodePageHaveNoCode) {
  EXPECT_EQ(cp437::fromUnicode(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(cp437::fromUnicode(U'\u0100'), std::nullopt);
  EXPECT_EQ(cp437::fromUnicode(U'\u03B2'), std::uint8_t{225});  // beta typed for sharp s
  EXPECT_EQ(cp437::fromUnicode(U'\u03BC'), std::uint8_t{230});  // mu typed for micro sign
}

TEST(TerminalCp437, BoxCharactersKnowTheirLines) {
  using namespace cp437::lines;
  struct Case {
    int ch;
    unsigned lines;
  };
  // The result is a set of directions in which lines leave the middle of the cell. Single and
  // double lines give the same set, so 218 and 201 are both down and right, and the mixed cross
  // 216 equals the plain cross 197. Shades, blocks and letters give 0.
  const Case cases[] = {
      {179, kUp | kDown},    {186, kUp | kDown},          {196, kLeft | kRight},        {205, kLeft | kRight},
      {218, kDown | kRight}, {201, kDown | kRight},       {191, kDown | kLeft},         {187, kDown | kLeft},
      {192, kUp | kRight},   {200, kUp | kRight},         {217, kUp | kLeft},           {188, kUp | kLeft},
      {195, kUp | kDown | kRight}, {204, kUp | kDown | kRight}, {180, kUp | kDown | kLeft},
      {185, kUp | kDown | kLeft},  {194, kDown | kLeft | kRight}, {203, kDown | kLeft | kRight},
      {193, kUp | kLeft | kRight}, {202, kUp | kLeft | kRight},   {197, kUp | kDown | kLeft | kRight},
      {206, kUp | kDown | kLeft | kRight}, {216, kUp | kDown | kLeft | kRight},
      {177, 0u}, {178, 0u}, {219, 0u}, {65, 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437::boxLines(static_cast<std::uint8_t>(c.ch)), c.lines) << "character " << c.ch;
}

TEST(TerminalCp437, AsciiStandInsArePrintable) {
  // All 256 codes must stay within 32 to 126, since a control code sent to the terminal could move
  // the cursor or change its state instead of filling one cell.
  for (int ch = 0; ch < 256; ++ch) {
    const char ascii = cp437::toAscii(static_cast<std::uint8_t>(ch));
    EXPECT_TRUE(ascii >= 32 && ascii <= 126) << "character " << ch;
  }
  const std::pair<int, char> cases[] = {{0, ' '}, {65, 'A'}, {201, '+'}, {186, '|'}, {196, '-'}, {217, '+'},
                                        {177, '#'}, {24, '^'}, {25, 'v'}, {17, '<'}, {130, 'e'}, {165, 'N'}};
  for (const auto& [ch, ascii] : cases) EXPECT_EQ(cp437::toAscii(static_cast<std::uint8_t>(ch)), ascii) << ch;
}

// ---------------------------------------------------------------- attributes

TEST(TerminalStyle, ColourPairsCoverEveryCombinationOnce) {
  // The range check and the count work together: 64 different values between 0 and 63 leave no gap
  // and no pair used twice.
  std::set<int> pairs;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 8; ++foreground) {
      const int pair = colourPair(foreground, background);
      EXPECT_GE(pair, 0);
      EXPECT_LT(pair, 64);
      pairs.insert(pair);
    }
  }
  EXPECT_EQ(pairs.size(), 64u);
  // Curses reserves pair 0 for the default colours, which is why foregrounds are counted down from
  // 7: light grey on black gives 0 * 8 + (7 - 7) = 0.
  EXPECT_EQ(colourPair(7, 0), 0);  // light grey on black is the terminal's own pair
}

TEST(TerminalStyle, ScreenColoursBecomeCursesColours) {
  // The numbers can't be passed straight through: the screen has blue as 1 and red as 4, while
  // curses has them the other way round. Cyan and yellow change places likewise.
  const std::pair<int, int> cases[] = {{0, COLOR_BLACK}, {1, COLOR_BLUE},    {2, COLOR_GREEN},  {3, COLOR_CYAN},
                                       {4, COLOR_RED},   {5, COLOR_MAGENTA}, {6, COLOR_YELLOW}, {7, COLOR_WHITE}};
  for (const auto& [colour, curses] : cases) EXPECT_EQ(cursesColour(colour), curses) << colour;
}

// The style of each attribute on a colour or a monochrome terminal.
struct StyleCase {
  // The cases fill the style by position, so the order of the fields in CellStyle matters: first
  // the colour pair, then five flags. In the cases below the second value follows the bright bit
  // 0x08 and the third the blink bit 0x80, unless the cell is hidden.
  int attribute;
  CellStyle style;
};
void expectStyles(const std::vector<StyleCase>& cases, bool colour) {
  for (const StyleCase& c : cases) {
    // Failures print the attribute in hexadecimal, as the tables write it, so the background and
    // foreground digits can be read off directly.
    EXPECT_EQ(styleFor(static_cast<std::uint8_t>(c.attribute), colour), c.style) << std::hex << c.attribute;
  }
}

// The bright and blink bits are taken off before the pair is worked out. 0x1E has background 1 and
// foreground 14, which leaves 6 without the bright bit, so the pair is 8 + 1 = 9 and the bright
// flag is set. 0x8F keeps background 0, not 8. 0x00 needs no hidden flag, since its pair is
// already black on black.
TEST(TerminalStyle, ColourAttributes) {
  // pair = background * 8 + (7 - foreground & 7)
  expectStyles({
                   {0x07, {0, false, false, false, false, false}},
                   {0x0F, {0, true, false, false, false, false}},
                   {0x1E, {9, true, false, false, false, false}},    // yellow on blue: 8 + (7 - 6)
                   {0x70, {63, false, false, false, false, false}},  // black on grey: 56 + 7
                   {0x4F, {32, true, false, false, false, false}},   // white on red: 32 + 0
                   {0x8F, {0, true, true, false, false, false}},     // blinking white
                   {0x02, {5, false, false, false, false, false}},   // green on black
                   {0x00, {7, false, false, false, false, false}},   // black on black
               },
               true);
}

TEST(TerminalStyle, MonochromeAttributes) {
  // The pair stays 0 and the colours turn into flags. Foreground 1 on black is underlined, so 0x09
  // is bright and underlined, while 0x1E has foreground 6 and is just bright and reversed. With
  // both colours 0 the cell is hidden, and that overrides the rest: 0x88 sets neither bright nor
  // blink.
  expectStyles({
                   {0x07, {0, false, false, false, false, false}},
                   {0x0F, {0, true, false, false, false, false}},
                   {0x70, {0, false, false, true, false, false}},
                   {0x1E, {0, true, false, true, false, false}},  // any background shows reversed
                   {0x01, {0, false, false, false, true, false}},
                   {0x09, {0, true, false, false, true, false}},
                   {0x87, {0, false, true, false, false, false}},
                   {0xF0, {0, false, true, true, false, false}},
                   {0x00, {0, false, false, false, false, true}},
                   {0x88, {0, false, false, false, false, true}},
               },
               false);
}

// ---------------------------------------------------------------- keys

std::vector<TerminalInput> bytes(std::u32string_view text) {
  // The characters go in as one burst because the decoder judges them together: Esc with a digit
  // right behind it is a function key, Esc with nothing behind it is the Esc key.
  std::vector<TerminalInput> burst;
  for (char32_t ch : text) burst.push_back(TerminalInput::character(ch));
  return burst;
}

TEST(TerminalKeys, CursesKeyCodes) {
  // Function key n has scan code 58 + n. The keypad corners A1 and C3 count as Home and PgDn, and
  // a shifted Left is an ordinary Left.
  const std::pair<int, Key> cases[] = {
      {KEY_F(1), Key::scan(59)},   {KEY_F(2), Key::scan(60)},     {KEY_F(8), Key::scan(66)},
      {KEY_F(10), Key::scan(68)},  {KEY_HOME, Key::scan(71)},     {KEY_UP, Key::scan(72)},
      {KEY_PPAGE, Key::scan(73)},  {KEY_LEFT, Key::scan(75)},     {KEY_RIGHT, Key::scan(77)},
      {KEY_END, Key::scan(79)},    {KEY_DOWN, Key::scan(80)},     {KEY_NPAGE, Key::scan(81)},
      {KEY_IC, Key::scan(82)},     {KEY_DC, Key::scan(83)},       {KEY_ENTER, Key::plain(13)},
      {KEY_BACKSPACE, Key::plain(8)}, {KEY_A1, Key::scan(71)},    {KEY_C3, Key::scan(81)},
      {KEY_SLEFT, Key::scan(75)},
  };
  for (const auto& [code, key] : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.decode({TerminalInput::keyCode(code)}), std::vector<Key>{key}) << "curses code " << code;
  }
  KeyDecoder decoder;
  // A curses code without a meaning here gives an empty list, so a caller must be ready for input
  // that yields no key.
  EXPECT_TRUE(decoder.decode({TerminalInput::keyCode(KEY_MOUSE)}).empty());
}

TEST(TerminalKeys, CharactersAndControlKeys) {
  struct Case {
    char32_t ch;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {U'a', {Key::plain('a')}},      {U'Z', {Key::plain('Z')}},      {U' ', {Key::plain(32)}},
      {U'\r', {Key::plain(13)}},      {U'\n', {Key::plain(13)}},      {0x7F, {Key::plain(8)}},
      {0x08, {Key::plain(8)}},        {0x1B, {Key::plain(27)}},       {U'\t', {Key::plain(9)}},
      {U'\u00E9', {Key::plain(130)}}, {U'\u2592', {Key::plain(177)}}, {U'\u20AC', {}},
      {0x00, {}},
      // stand-ins for keys a terminal may lack
      {0x15, {Key::scan(72)}},  // Ctrl-U Up
      {0x04, {Key::scan(80)}},  // Ctrl-D Down
      {0x0C, {Key::scan(75)}},  // Ctrl-L Left
      {0x12, {Key::scan(77)}},  // Ctrl-R Right
      {0x14, {Key::scan(71)}},  // Ctrl-T Home
      {0x07, {Key::scan(79)}},  // Ctrl-G End
      {0x10, {Key::scan(73)}},  // Ctrl-P PgUp
      {0x0E, {Key::scan(81)}},  // Ctrl-N PgDn
      {0x16, {Key::scan(82)}},  // Ctrl-V Ins
      {0x18, {Key::scan(83)}},  // Ctrl-X Del
      {0x05, {Key::scan(117)}},  // Ctrl-E Ctrl-End
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.decode({TerminalInput::character(c.ch)}), c.keys) << "character " << static_cast<int>(c.ch);
  }
}

TEST(TerminalKeys, EscapeSequencesCursesLeftUndecoded) {
  struct Case {
    std::u32string text;
    std::vector<Key> keys;
  };
  // The number after the semicolon is the modifier: 5 is Ctrl, so 1;5F is Ctrl-End (117), and 2 is
  // Shift, which is ignored. A report that breaks off is handed over as typed keys, so Esc [ gives
  // two keys and nothing is held back. A complete but unknown report is dropped whole; otherwise
  // its letters and digits would land in an input field. An octal escape ends after three digits,
  // so \0331 is Esc and then the digit 1.
  const Case cases[] = {
      {U"\033[1;5F", {Key::scan(117)}},  // Ctrl-End, xterm and tmux
      {U"\033[4;5~", {Key::scan(117)}},
      {U"\033[8^", {Key::scan(117)}},    // Ctrl-End, rxvt
      {U"\033[F", {Key::scan(79)}},      {U"\033OF", {Key::scan(79)}},     {U"\033[4~", {Key::scan(79)}},
      {U"\033[8~", {Key::scan(79)}},     {U"\033[H", {Key::scan(71)}},     {U"\033[1~", {Key::scan(71)}},
      {U"\033[7~", {Key::scan(71)}},     {U"\033[A", {Key::scan(72)}},     {U"\033OA", {Key::scan(72)}},
      {U"\033[B", {Key::scan(80)}},      {U"\033[C", {Key::scan(77)}},     {U"\033[D", {Key::scan(75)}},
      {U"\033[5~", {Key::scan(73)}},     {U"\033[6~", {Key::scan(81)}},    {U"\033[2~", {Key::scan(82)}},
      {U"\033[3~", {Key::scan(83)}},     {U"\033OP", {Key::scan(59)}},     {U"\033OS", {Key::scan(62)}},
      {U"\033[11~", {Key::scan(59)}},    {U"\033[15~", {Key::scan(63)}},   {U"\033[17~", {Key::scan(64)}},
      {U"\033[21~", {Key::scan(68)}},    {U"\033[[A", {Key::scan(59)}},    {U"\033[[E", {Key::scan(63)}},
      {U"\033[1;2A", {Key::scan(72)}},   // Shift leaves a cursor key as it is
      {U"\033[1;5H", {Key::scan(119)}},  // Ctrl-Home
      {U"\033OM", {Key::plain(13)}},     // Enter of the numeric keypad
      // Esc with a digit right behind it: F1..F10
      {U"\0331", {Key::scan(59)}},       {U"\0335", {Key::scan(63)}},      {U"\0339", {Key::scan(67)}},
      {U"\0330", {Key::scan(68)}},
      // a lone Esc, and Esc followed by what is no report
      {U"\033", {Key::plain(27)}},
      {U"\033\033", {Key::plain(27), Key::plain(27)}},
      {U"\033x", {Key::plain(27), Key::plain('x')}},
      {U"\033[", {Key::plain(27), Key::plain('[')}},
      {U"\033O", {Key::plain(27), Key::plain('O')}},
      {U"\033Ox", {Key::plain(27), Key::plain('O'), Key::plain('x')}},
      // keys typed right behind a report
      {U"\033[1;5Fab", {Key::scan(117), Key::plain('a'), Key::plain('b')}},
      {U"\033[A\033[B", {Key::scan(72), Key::scan(80)}},
      // a complete report of a key we do not know gives nothing
      {U"\033[200~", {}},
      {U"\033[99z", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::string shown;
    // Esc is spelled out in the failure message, since the raw character would act on the terminal
    // that shows the test's output.
    for (char32_t ch : c.text) shown += ch == 0x1B ? std::string("ESC") : std::string(1, static_cast<char>(ch));
    EXPECT_EQ(decoder.decode(bytes(c.text)), c.keys) << shown;
  }
}

TEST(TerminalKeys, EscBeforeAKeyCursesDecoded) {
  KeyDecoder decoder;
  // Esc does not act as a prefix for a key that curses has already decoded: both keys come
  // through, in the order typed.
  EXPECT_EQ(decoder.decode({TerminalInput::character(0x1B), TerminalInput::keyCode(KEY_UP)}),
            (std::vector<Key>{Key::plain(27), Key::scan(72)}));
}

TEST(TerminalKeys, CtrlKThenDigitIsAFunctionKey) {
  struct Case {
    std::u32string text;
    std::vector<Key> keys;
  };
  // The literals are split after \x0b because a hexadecimal escape takes in all the hex digits
  // that follow it: \x0b1 would be one character. The last case shows the prefix serving one
  // digit: the 1 before it and the second 1 after it stay plain.
  const Case cases[] = {
      {U"\x0b" U"1", {Key::scan(59)}},
      {U"\x0b" U"8", {Key::scan(66)}},
      {U"\x0b" U"0", {Key::scan(68)}},
      {U"\x0b" U"a", {Key::plain('a')}},            // not a digit: the key counts as typed
      {U"\x0b\x0b" U"2", {Key::scan(60)}},          // a repeated Ctrl-K still waits for the digit
      {U"\x0b\r", {Key::plain(13)}},
      {U"1\x0b" U"1" U"1", {Key::plain('1'), Key::scan(59), Key::plain('1')}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.decode(bytes(c.text)), c.keys);
  }

  // Ctrl-K and the digit may come in separate reads.
  KeyDecoder decoder;
  // Unlike Esc, which is settled within its burst, Ctrl-K waits across calls. The first call
  // returns no key and functionKeyPending() tells that apart from input that was dropped; the 9
  // then gives 58 + 9 = 67 and ends the wait.
  EXPECT_TRUE(decoder.decode(bytes(U"\x0b")).empty());
  EXPECT_TRUE(decoder.functionKeyPending());
  EXPECT_EQ(decoder.decode(bytes(U"9")), std::vector<Key>{Key::scan(67)});
  EXPECT_FALSE(decoder.functionKeyPending());
  // The prefix also applies to a key curses decoded: it is dropped, the key counts.
  decoder.decode(bytes(U"\x0b"));
  EXPECT_EQ(decoder.decode({TerminalInput::keyCode(KEY_DOWN)}), std::vector<Key>{Key::scan(80)});
}

TEST(TerminalKeys, KeyCodesLearnedAtStartUp) {
  KeyDecoder decoder;
  // Curses gives out codes above KEY_MAX while running, for keys without a fixed constant, so they
  // can't stand in a fixed table. The code yields nothing until defineKeyCode ties it to a key.
  const int assigned = KEY_MAX + 7;
  EXPECT_TRUE(decoder.decode({TerminalInput::keyCode(assigned)}).empty());
  decoder.defineKeyCode(assigned, Key::scan(117));
  EXPECT_EQ(decoder.decode({TerminalInput::keyCode(assigned)}), std::vector<Key>{Key::scan(117)});
}

TEST(TerminalKeys, TerminfoNamesOfModifiedKeys) {
  const auto& named = namedTerminalKeys();
  // Returns an empty optional for an unknown name, so an absent entry can be checked for as well
  // as a wrong key.
  const auto find = [&](const std::string& name) -> std::optional<Key> {
    for (const auto& entry : named) {
      if (entry.name == name) return entry.key;
    }
    return std::nullopt;
  };
  // The digit ending a name is the modifier: 5 is Ctrl and 3 is Alt, while a name without a digit
  // is the shifted key. Shift-End therefore counts as End, but Ctrl-End and Alt-End have scan
  // codes of their own.
  EXPECT_EQ(find("kEND5"), Key::scan(117));  // Ctrl-End
  EXPECT_EQ(find("kHOM5"), Key::scan(119));  // Ctrl-Home
  EXPECT_EQ(find("kLFT5"), Key::scan(115));  // Ctrl-Left
  EXPECT_EQ(find("kRIT5"), Key::scan(116));  // Ctrl-Right
  EXPECT_EQ(find("kNXT5"), Key::scan(118));  // Ctrl-PgDn
  EXPECT_EQ(find("kPRV5"), Key::scan(132));  // Ctrl-PgUp
  EXPECT_EQ(find("kEND"), Key::scan(79));    // Shift-End is End
  EXPECT_EQ(find("kEND3"), Key::scan(159));  // Alt-End
  EXPECT_EQ(find("kEND1"), std::nullopt);
}

// Every key the programs test, by each way a terminal may send it: the code
// curses decodes itself, the report curses may leave undecoded, and the
// stand-in for a terminal that lacks the key.
TEST(TerminalKeys, EveryKeyTheProgramsUseReachesThemEveryWay) {
  struct Way {
    const char* key;
    Key expected;
    std::optional<int> cursesCode;
    std::vector<std::u32string> sequences;
  };
  const Way ways[] = {
      {"F1", Key::scan(59), KEY_F(1), {U"\033OP", U"\033[11~", U"\x0b" U"1", U"\0331"}},
      {"F2", Key::scan(60), KEY_F(2), {U"\033OQ", U"\033[12~", U"\x0b" U"2", U"\0332"}},
      {"F3", Key::scan(61), KEY_F(3), {U"\033OR", U"\033[13~", U"\x0b" U"3", U"\0333"}},
      {"F4", Key::scan(62), KEY_F(4), {U"\033OS", U"\033[14~", U"\x0b" U"4", U"\0334"}},
      {"F5", Key::scan(63), KEY_F(5), {U"\033[15~", U"\x0b" U"5", U"\0335"}},
      {"F6", Key::scan(64), KEY_F(6), {U"\033[17~", U"\x0b" U"6", U"\0336"}},
      {"F7", Key::scan(65), KEY_F(7), {U"\033[18~", U"\x0b" U"7", U"\0337"}},
      {"F8", Key::scan(66), KEY_F(8), {U"\033[19~", U"\x0b" U"8", U"\0338"}},
      {"F9", Key::scan(67), KEY_F(9), {U"\033[20~", U"\x0b" U"9", U"\0339"}},
      {"F10", Key::scan(68), KEY_F(10), {U"\033[21~", U"\x0b" U"0", U"\0330"}},
      {"Home", Key::scan(71), KEY_HOME, {U"\033[H", U"\033OH", U"\033[1~", U"\x14"}},
      {"Up", Key::scan(72), KEY_UP, {U"\033[A", U"\033OA", U"\x15"}},
      {"PgUp", Key::scan(73), KEY_PPAGE, {U"\033[5~", U"\x10"}},
      {"Left", Key::scan(75), KEY_LEFT, {U"\033[D", U"\033OD", U"\x0c"}},
      {"Right", Key::scan(77), KEY_RIGHT, {U"\033[C", U"\033OC", U"\x12"}},
      {"End", Key::scan(79), KEY_END, {U"\033[F", U"\033OF", U"\033[4~", U"\x07"}},
      {"Down", Key::scan(80), KEY_DOWN, {U"\033[B", U"\033OB", U"\x04"}},
      {"PgDn", Key::scan(81), KEY_NPAGE, {U"\033[6~", U"\x0e"}},
      {"Ins", Key::scan(82), KEY_IC, {U"\033[2~", U"\x16"}},
      {"Del", Key::scan(83), KEY_DC, {U"\033[3~", U"\x18"}},
      {"Ctrl-End", Key::scan(117), std::nullopt, {U"\033[1;5F", U"\033[4;5~", U"\033[8^", U"\x05"}},
      {"Enter", Key::plain(13), KEY_ENTER, {U"\r", U"\n", U"\033OM"}},
      {"Esc", Key::plain(27), std::nullopt, {U"\033"}},
      {"Backspace", Key::plain(8), KEY_BACKSPACE, {U"\x7f", U"\x08"}},
  };
  for (const Way& way : ways) {
    if (way.cursesCode) {
      KeyDecoder decoder;
      EXPECT_EQ(decoder.decode({TerminalInput::keyCode(*way.cursesCode)}), std::vector<Key>{way.expected}) << way.key;
    }
    for (const std::u32string& sequence : way.sequences) {
      KeyDecoder decoder;
      // Compares with a list of exactly one key, so a sequence that gives the right key plus
      // leftovers fails too. The message describes the sequence by its length and first code
      // because it may contain control characters.
      EXPECT_EQ(decoder.decode(bytes(sequence)), std::vector<Key>{way.expected})
          << way.key << " sent as " << sequence.size() << " characters starting with " << int(sequence[0]);
    }
  }
}

// The README's table of alternative keys, read back and tried on the decoder.
TEST(TerminalKeys, TheReadmeTableOfAlternativeKeysIsWhatTheDecoderDoes) {
  std::ifstream readme(std::filesystem::path(LR_SOURCE_DIR) / "README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  // Serves twice: it translates the README's key names and lists the keys the README has to cover.
  // A row naming a key that is absent here fails, so a new row needs an entry.
  const std::map<std::string, Key> keyNames = {
      {"Up", Key::scan(72)},    {"Down", Key::scan(80)}, {"Left", Key::scan(75)}, {"Right", Key::scan(77)},
      {"Home", Key::scan(71)},  {"End", Key::scan(79)},  {"PgUp", Key::scan(73)}, {"PgDn", Key::scan(81)},
      {"Ins", Key::scan(82)},   {"Del", Key::scan(83)},  {"Ctrl-End", Key::scan(117)},
      {"Backspace", Key::plain(8)}, {"Enter", Key::plain(13)},
  };
  // Keeps empty pieces, which the count of cells relies on: a row "| a | b |" splits into an empty
  // piece, " a ", " b " and another empty piece, four in all. The separator must not be empty, or
  // the search would stay in place for good.
  const auto split = [](const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size()) {
      parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
  };
  const auto trimmed = [](std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  // A control key "Ctrl-X" is the character code of the letter minus 64.
  const auto controlKey = [](const std::string& name) -> std::optional<char32_t> {
    // Six characters are "Ctrl-" and one capital letter, so a name such as Ctrl-End is refused
    // instead of being read as Ctrl-E.
    if (name.size() != 6 || name.rfind("Ctrl-", 0) != 0 || name[5] < 'A' || name[5] > 'Z') return std::nullopt;
    // U is 85, so Ctrl-U is 85 - 64 = 21, the 0x15 that stands for Up.
    return static_cast<char32_t>(name[5] - 64);
  };

  bool inKeys = false;
  std::set<std::string> covered;
  bool functionKeys = false;
  for (std::string line; std::getline(readme, line);) {
    // Each second-level heading sets this anew, so tables in other sections are passed over. A
    // deeper heading starts with three hash signs, does not match, and leaves the section open.
    if (line.rfind("## ", 0) == 0) inKeys = line == "## Keys";
    // Skips prose and the ruled line under the table's heading; a row has to begin with a bar and
    // a space to be seen at all.
    if (!inKeys || line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos) continue;
    const std::vector<std::string> cells = split(line, "|");
    ASSERT_EQ(cells.size(), 4u) << line;
    const std::string keyCell = trimmed(cells[1]);
    const std::string alternativeCell = trimmed(cells[2]);
    if (keyCell == "key") continue;
    // One row stands for ten keys, so its wording is compared as a whole and the keys are tried in
    // a loop. It must be handled before the general rows, as its name is not in keyNames.
    if (keyCell == "F1 ... F10") {
      EXPECT_EQ(alternativeCell, "Ctrl-K, then 1 ... 9 or 0 (0 is F10); or Alt-1 ... Alt-0");
      for (int n = 1; n <= 10; ++n) {
        // The tenth key is typed as 0: n = 10 gives 10 % 10 = 0 and expects 58 + 10 = 68.
        const char32_t digit = static_cast<char32_t>(U'0' + n % 10);
        KeyDecoder decoder;
        EXPECT_EQ(decoder.decode(bytes(std::u32string{0x0B, digit})), std::vector<Key>{Key::scan(58 + n)}) << "Ctrl-K " << n;
        EXPECT_EQ(decoder.decode(bytes(std::u32string{0x1B, digit})), std::vector<Key>{Key::scan(58 + n)}) << "Alt " << n;
      }
      functionKeys = true;
      continue;
    }
    const std::vector<std::string> names = split(keyCell, " / ");
    const std::vector<std::string> alternatives = split(alternativeCell, " / ");
    // Names and alternatives are matched by position, so a cell with two keys needs two
    // alternatives. Unequal counts would pair the wrong ones or read past the end.
    ASSERT_EQ(names.size(), alternatives.size()) << line;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto key = keyNames.find(names[i]);
      ASSERT_NE(key, keyNames.end()) << "unknown key " << names[i] << " in: " << line;
      for (const std::string& option : split(alternatives[i], " or ")) {
        const auto control = controlKey(option);
        ASSERT_TRUE(control) << "not a control key: " << option << " in: " << line;
        KeyDecoder decoder;
        EXPECT_EQ(decoder.decode(bytes(std::u32string{*control})), std::vector<Key>{key->second})
            << option << " for " << names[i];
      }
      covered.insert(names[i]);
    }
  }
  EXPECT_TRUE(functionKeys) << "the README names no alternative for the function keys";
  // Checks the other direction: without this, a README whose table was missing or shortened would
  // pass, because the loop tests just the rows it finds.
  for (const auto& [name, key] : keyNames) EXPECT_EQ(covered.count(name), 1u) << "the README names no alternative for " << name;
}

// ---------------------------------------------------------------- terminal object

TEST(TerminalObject, WindowTooSmallLinesFitTheWindow) {
  struct Case {
    int columns;
    int rows;
    std::vector<std::string> lines;
  };
  // Words are added to a line while it still fits. At 79 columns the first line has 75 characters
  // and " make" would bring it to 80, so it moves down. At 8 columns "characters." is cut after
  // eight letters and its rest shares a line with the next word. The rows appear in the text but
  // set no limit: a window of 3 rows still gets 13 lines.
  const Case cases[] = {
      {79, 25, {"The window is 79 x 25 characters. The system needs at least 80 x 25: please", "make the window larger."}},
      {30, 10, {"The window is 30 x 10", "characters. The system needs", "at least 80 x 25: please make", "the window larger."}},
      // A word wider than the window is cut.
      {8, 3, {"The", "window", "is 8 x 3", "characte", "rs. The", "system", "needs at", "least 80", "x 25:", "please", "make the", "window", "larger."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowTooSmallLines(c.columns, c.rows), c.lines) << c.columns << " x " << c.rows;
  }
}

TEST(TerminalObject, WithoutCursesRunningNothingIsDrawnAndNoKeyIsRead) {
  // Declared outside the inner block so that it outlives the terminal attached to it, which the
  // last checks depend on.
  Screen screen;
  {
    Terminal terminal(screen, true);
    EXPECT_FALSE(terminal.running());
    // The terminal is attached but not running, so drawing must return without a curses call.
    screen.present();
    screen.bell();
    // The screen counts its bells itself, whether or not a terminal sounds them.
    EXPECT_EQ(screen.bellCount(), 1);
    // pollKey can answer that there is no key. waitKey has no such answer and throws at once,
    // where waiting would never end.
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    EXPECT_THROW(terminal.waitKey(), std::logic_error);
    terminal.setColour(false);
    EXPECT_FALSE(terminal.colour());
    terminal.stop();  // stopping what never started is harmless
  }
  // The terminal detached itself from the screen when it went.
  screen.present();
  // Were the screen still tied to the destroyed terminal, these calls would reach a dead object.
  // The count goes on from 1 to 2 because it belongs to the screen.
  screen.bell();
  EXPECT_EQ(screen.bellCount(), 2);
}

}  // namespace
}  // namespace lr
