#include "shared/codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/dos_error.h"

namespace lr::codec {

namespace {

void requireSize(std::span<const std::uint8_t> bytes, std::size_t size) {
  if (bytes.size() < size) throw DosError(dos::kInputPastEnd, "short field");
}

// Decodes MBF bytes whose mantissa occupies the first mantissaBytes bytes.
double decode(std::span<const std::uint8_t> bytes, std::size_t mantissaBytes) {
  const int exponent = bytes[mantissaBytes];
  if (exponent == 0) return 0.0;
  const bool negative = (bytes[mantissaBytes - 1] & 0x80) != 0;
  std::uint64_t mantissa = 0;
  for (std::size_t i = mantissaBytes; i-- > 0;) mantissa = (mantissa << 8) | bytes[i];
  const int bits = static_cast<int>(mantissaBytes * 8);
  mantissa |= std::uint64_t{1} << (bits - 1);  // the implied leading bit replaces the sign bit
  // A double holds 53 bits of the 56 of an MBF double: the low bits are cut,
  // so that every value read can be written back (rounding up could carry
  // the largest value past the range).
  constexpr int kDoubleBits = std::numeric_limits<double>::digits;
  if (bits > kDoubleBits) mantissa &= ~((std::uint64_t{1} << (bits - kDoubleBits)) - 1);
  const double value = std::ldexp(static_cast<double>(mantissa), exponent - 128 - bits);
  return negative ? -value : value;
}

void encode(std::span<std::uint8_t> bytes, std::size_t mantissaBytes, double value) {
  for (std::size_t i = 0; i <= mantissaBytes; ++i) bytes[i] = 0;
  if (std::isnan(value) || std::isinf(value)) throw DosError(dos::kOverflow, "value not representable");
  if (value == 0.0) return;
  int binaryExponent = 0;
  const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // 0.5 <= fraction < 1
  const int bits = static_cast<int>(mantissaBytes * 8);
  // A double holds 53 bits; an MBF double 56: the low bits are zero.
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, bits));
  int exponent = binaryExponent + 128;
  if (mantissa >> bits) {  // rounding carried into the next bit
    mantissa >>= 1;
    ++exponent;
  }
  if (exponent <= 0) return;  // too small: zero
  if (exponent > 255) throw DosError(dos::kOverflow, "value too large");
  mantissa &= ~(std::uint64_t{1} << (bits - 1));
  for (std::size_t i = 0; i < mantissaBytes; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  if (value < 0) bytes[mantissaBytes - 1] |= 0x80;
  bytes[mantissaBytes] = static_cast<std::uint8_t>(exponent);
}

}  // namespace

std::int16_t readInt(std::span<const std::uint8_t> bytes) {
  requireSize(bytes, kIntBytes);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

void writeInt(std::span<std::uint8_t> bytes, std::int16_t value) {
  requireSize(bytes, kIntBytes);
  const auto raw = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(raw & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(raw >> 8);
}

namespace detail {

float decodeSingle(std::span<const std::uint8_t> bytes) {
  requireSize(bytes, kSingleBytes);
  return static_cast<float>(decode(bytes, 3));
}

void encodeSingle(std::span<std::uint8_t> bytes, float value) {
  requireSize(bytes, kSingleBytes);
  encode(bytes, 3, static_cast<double>(value));
}

}  // namespace detail

double readDouble(std::span<const std::uint8_t> bytes) {
  requireSize(bytes, kDoubleBytes);
  return decode(bytes, 7);
}

void writeDouble(std::span<std::uint8_t> bytes, double value) {
  requireSize(bytes, kDoubleBytes);
  encode(bytes, 7, value);
}

std::string readText(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

void writeText(std::span<std::uint8_t> bytes, std::string_view text) {
  const std::size_t copied = std::min(bytes.size(), text.size());
  std::copy_n(text.begin(), copied, bytes.begin());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end(), static_cast<std::uint8_t>(' '));
}

std::string fixedWidth(std::string_view text, std::size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

float storableSingle(float value) {
  if (std::isnan(value)) return 0.0f;
  const float magnitude = std::fabs(value);
  if (magnitude > kLargestStorableSingle) return value < 0.0f ? -kLargestStorableSingle : kLargestStorableSingle;
  if (magnitude < kSmallestStorableSingle) return 0.0f;
  return value;
}

}  // namespace lr::codec
