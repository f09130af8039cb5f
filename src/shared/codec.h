#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The byte forms of the project files: 16-bit little-endian integers,
// Microsoft Binary Format singles and doubles, and fixed-width blank-padded
// code page 437 text. Nothing else in the system touches raw bytes.
namespace lr::codec {

inline constexpr std::size_t kIntBytes = 2;
inline constexpr std::size_t kSingleBytes = 4;
inline constexpr std::size_t kDoubleBytes = 8;

// The largest magnitude an MBF single can hold, (2^24 - 1) x 2^103, and the
// smallest one it keeps (smaller magnitudes are stored as zero).
inline constexpr float kLargestStorableSingle = static_cast<float>(0xFFFFFFp103);
inline constexpr float kSmallestStorableSingle = static_cast<float>(0x1p-128);

// A value as an MBF single can hold it: NaN becomes 0, a magnitude beyond
// the largest is held at it, one below the smallest becomes 0.
float storableSingle(float value);

std::int16_t readInt(std::span<const std::uint8_t> bytes);
void writeInt(std::span<std::uint8_t> bytes, std::int16_t value);

// Decodes a 4-byte MBF single: exponent byte last (bias 128, 0 is zero),
// sign in bit 7 of byte 2, implied leading mantissa bit.
float readSingle(std::span<const std::uint8_t> bytes);
// Encodes a single. Values too small for MBF become zero; infinities, NaN
// and values too large are error 6 (overflow).
void writeSingle(std::span<std::uint8_t> bytes, float value);

// An 8-byte MBF double: seven mantissa bytes, then the exponent. Its 56
// mantissa bits are cut to the 53 of a double when read; writing follows the
// rules of writeSingle.
double readDouble(std::span<const std::uint8_t> bytes);
void writeDouble(std::span<std::uint8_t> bytes, double value);

// Text of a fixed-width field with its blanks kept.
std::string readText(std::span<const std::uint8_t> bytes);
// Writes text cut or blank-padded to the field's width.
void writeText(std::span<std::uint8_t> bytes, std::string_view text);

// Text cut or blank-padded to a width.
std::string fixedWidth(std::string_view text, std::size_t width);

}  // namespace lr::codec
