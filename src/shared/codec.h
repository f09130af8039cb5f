#pragma once

#include <bit>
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

namespace detail {
// The general forms of readSingle and writeSingle, for every value.
float decodeSingle(std::span<const std::uint8_t> bytes);
void encodeSingle(std::span<std::uint8_t> bytes, float value);
}  // namespace detail

// Decodes a 4-byte MBF single: exponent byte last (bias 128, 0 is zero),
// sign in bit 7 of byte 2, implied leading mantissa bit.
//
// A single's MBF exponent is its IEEE exponent + 2 and its 23 fraction bits
// are the same: every normal single whose MBF exponent fits is moved bit for
// bit here; the rest (zero, the smallest, the largest, infinities, NaN, a
// short field) take the general way.
inline float readSingle(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kSingleBytes && bytes[3] >= 3) [[likely]] {
    const std::uint32_t sign = static_cast<std::uint32_t>(bytes[2] & 0x80u) << 24;
    const std::uint32_t fraction = (static_cast<std::uint32_t>(bytes[2] & 0x7Fu) << 16) |
                                   (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[0];
    return std::bit_cast<float>(sign | ((static_cast<std::uint32_t>(bytes[3]) - 2) << 23) | fraction);
  }
  if (bytes.size() >= kSingleBytes && bytes[3] == 0) return 0.0f;
  return detail::decodeSingle(bytes);
}
// Encodes a single. Values too small for MBF become zero; infinities, NaN
// and values too large are error 6 (overflow).
inline void writeSingle(std::span<std::uint8_t> bytes, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t exponent = (bits >> 23) & 0xFFu;
  if (bytes.size() >= kSingleBytes && exponent >= 1 && exponent <= 253) [[likely]] {
    bytes[0] = static_cast<std::uint8_t>(bits);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[2] = static_cast<std::uint8_t>(((bits >> 16) & 0x7Fu) | ((bits >> 24) & 0x80u));
    bytes[3] = static_cast<std::uint8_t>(exponent + 2);
    return;
  }
  if (bytes.size() >= kSingleBytes && (bits & 0x7FFFFFFFu) == 0) {  // zero, either sign
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
    return;
  }
  detail::encodeSingle(bytes, value);
}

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
