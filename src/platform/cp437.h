#pragma once

#include <cstdint>
#include <optional>

// Code page 437, the character set of the text screen, and its rendering on
// terminals: Unicode where the terminal has it, plain ASCII where it has not.
namespace lr::cp437 {

// The Unicode character that shows a code page 437 character; character 0
// shows as a blank.
char32_t toUnicode(std::uint8_t ch);

// The code page 437 character for a Unicode character typed, if it has one.
std::optional<std::uint8_t> fromUnicode(char32_t codePoint);

// Directions in which a box-drawing character (179..218) reaches the edges of
// its cell; 0 for every other character. Double and single lines count alike.
namespace lines {
inline constexpr unsigned kUp = 1;
inline constexpr unsigned kDown = 2;
inline constexpr unsigned kLeft = 4;
inline constexpr unsigned kRight = 8;
}  // namespace lines
unsigned boxLines(std::uint8_t ch);

// A printable ASCII stand-in for a terminal without Unicode: "|", "-" and "+"
// for box drawing, "#" for blocks and shades, base letters for accented ones.
char toAscii(std::uint8_t ch);

}  // namespace lr::cp437
