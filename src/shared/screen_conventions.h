#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "shared/session.h"

// The screen routines every program draws with: header, instruction line,
// box menus, Yes/No boxes, field input, key flush, Caps Lock forcing and the
// error-line pattern.
namespace lr {

inline constexpr std::string_view kProductTitle = " LEASORIA +gold";

// Code page 437 characters the screens use.
namespace glyph {
inline constexpr char kShade = '\xB1';          // 177, empty input positions
inline constexpr char kUpArrow = '\x18';        // 24
inline constexpr char kDownArrow = '\x19';      // 25
inline constexpr char kRightArrow = '\x1A';     // 26
inline constexpr char kLeftArrow = '\x1B';      // 27
inline constexpr std::string_view kEnter = "\x11\xC4\xD9";  // 17, 196, 217
}  // namespace glyph

// The characters of a frame: its corners, its top and bottom edges and its
// left and right sides.
struct FrameGlyphs {
  std::uint8_t topLeft, top, topRight;
  std::uint8_t left, right;
  std::uint8_t bottomLeft, bottom, bottomRight;
};
inline constexpr FrameGlyphs kDoubleLineFrame{201, 205, 187, 186, 186, 200, 205, 188};
inline constexpr FrameGlyphs kSingleLineFrame{218, 196, 191, 179, 179, 192, 196, 217};

// Draws a frame with its corners at (top, left) and (bottom, right) in the
// current attribute; the cells inside are left as they are.
void drawFrame(Screen& screen, int top, int left, int bottom, int right, const FrameGlyphs& glyphs);

// Text centred in a line of the given width (blank-padded left).
std::string centred(std::string_view text, int width = 80);

// Clears the screen and shows the product title, "Project: " with the
// designator at (1, 67) (or "None" when asked and no project is selected),
// and the program's title at (titleRow, titleColumn).
void screenHeader(Session& session, std::string_view title, int titleRow, int titleColumn, bool noneWhenNoProject = false);

// "For selection, position cursor in desired box with ..." on row 25 (or
// the row given).
void promptLine(Session& session, int column = 5, int row = 25);
// The two-dimensional form with four arrows, "...next to reference with ...".
void promptLineFourArrows(Session& session, int column = 3);

// Discards every key typed ahead.
void flushKeys(Session& session);
// Flush, then wait for any key.
Key anyKeyWait(Session& session);

// Box menu over rows firstRow..lastRow with the box at `column`: Up and Down
// move the cursor and wrap, Enter chooses. Returns the chosen row; the caller
// writes the "X" (markBox) and works out the choice.
int boxSelect(Session& session, int firstRow, int lastRow, int column, int startRow);
void markBox(Session& session, int row, int column, char mark = 'X');

// Writes a text from (row, column) whole: what does not fit on the row goes
// on at the same column of the rows below, each row broken after its last
// blank or ";" (a word longer than a row is broken where the row ends).
// Returns the last row written.
int printWrapped(Session& session, int row, int column, std::string_view text);

// The raw-key form: Esc and F10 leave, F8 asks for help, Del may have a meaning.
enum class RawSelectExit { Chosen, Escape, F10, Help, Delete };
struct RawSelection {
  RawSelectExit exit;
  int row;
};
RawSelection boxSelectRaw(Session& session, int firstRow, int lastRow, int column, int startRow, bool acceptDelete = false);
// The same over rows that need not follow each other (a menu with gap rows):
// Up and Down step to the neighbouring listed row and wrap at the ends. A
// start row that is not listed starts on the next listed row below it (the
// last row when none is).
RawSelection boxSelectRaw(Session& session, std::span<const int> rows, int column, int startRow,
                          bool acceptDelete = false);

// Yes/No box: "Yes" on yesRow, "No" on the row below, boxes at `column`.
// With a current value its "X" is shown and the cursor starts there; picking
// the other box replaces the old "X". Returns true for Yes.
bool confirmBox(Session& session, int yesRow, int column, std::optional<bool> current = std::nullopt,
                bool startOnYes = true);

// Character classes of the field input.
enum class CharClass { Digits = 0, Numeric = 1, ProgramDefined = 2, Printable = 3 };

// How a program's copy of the field input differs.
struct FieldInputRules {
  CharClass class2 = CharClass::Numeric;  // what class 2 means in the program
  std::string_view refused;               // characters refused in classes 2 and 3
  bool acceptEmptyAlways = false;         // an empty Enter always returns
};

// What a program adds to the field input around one call.
struct FieldInputContext {
  // The program's own first-entry or update flag of the screen, in place of
  // entry_mode, for programs that keep one.
  std::optional<std::int16_t> entryMode;
  // The program's key traps while the input waits (help, restart, terminator
  // keys): called with every extended key; true ends the input at once.
  std::function<bool(const Key&)> keyTrap;
};

struct FieldEntry {
  std::string text;  // the work string: entered characters then blanks, 36 in all
  int length = 0;
  std::string entered() const { return text.substr(0, static_cast<std::size_t>(length)); }
  bool empty() const { return length == 0; }
};

// Reads up to maxLength (1..36) characters at the cursor. The caller draws
// the empty field first. An empty Enter is taken only in update entry mode,
// for an "_" field (fill index 1), or when the program's rules say so.
FieldEntry fieldInput(Session& session, int maxLength, int fillIndex, CharClass charClass,
                      const FieldInputRules& rules = {});
FieldEntry fieldInput(Session& session, int maxLength, int fillIndex, CharClass charClass,
                      const FieldInputRules& rules, const FieldInputContext& context);

// The fill character of an input field, repeated over its width.
std::string fillField(const Session& session, int fillIndex, int width);

// Forces the keyboard to Caps Lock unless bypass_keyboard_control is set
// (or regardless, when asked).
void capsLockForce(Session& session, bool regardless = false);

// Shows text at (row, column) with the foreground of cell (2, 1) plus blinking.
void blinkEmphasis(Session& session, int row, int column, std::string_view text);

// Sounds the bell and shows an error template (such as
// "ERROR _### HAS OCCURRED AT LINE _###### DURING DELETION") with the error
// number and the place.
void errorLine(Session& session, int row, int column, std::string_view errorTemplate, int number, int place);

// Words for the error numbers of the file and device layer.
std::string_view dosErrorMeaning(int number);
// "ERROR #nn (meaning) AT place" for an error shown in a message.
std::string dosErrorText(const DosError& error);
// A message the user acknowledges, over whatever the screen shows: the bell,
// the lines on the rows from `row` on (each row cleared first), a key, and
// then the rows and the cursor as they were.
void messageOverScreen(Session& session, int row, const std::vector<std::string>& lines);

}  // namespace lr
