#include "shared/codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/dos_error.h"

namespace lr {
namespace {

using Single = std::array<std::uint8_t, 4>;

Single encodeSingle(float value) {
  Single bytes{};
  codec::writeSingle(bytes, value);
  return bytes;
}

// MBF single: three mantissa bytes (low first, sign in bit 7 of the third)
// and the exponent byte last with bias 128: value = 0.1mmm... x 2^(e - 128).
struct SingleCase {
  float value;
  Single bytes;
};

TEST(Codec, SinglesWorkedByHand) {
  const SingleCase cases[] = {
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
      {1.0f, {0x00, 0x00, 0x00, 0x81}},   // 0.5 x 2^1
      {-1.0f, {0x00, 0x00, 0x80, 0x81}},
      {0.5f, {0x00, 0x00, 0x00, 0x80}},   // 0.5 x 2^0
      {10.0f, {0x00, 0x00, 0x20, 0x84}},  // 0.625 x 2^4: mantissa .101 -> 0x20 after the implied bit
      // 53600 = 0xD160 = 0.1101000101100000b x 2^16: mantissa bytes 51 60 00.
      {53600.0f, {0x00, 0x60, 0x51, 0x90}},
      {-0.75f, {0x00, 0x00, 0xC0, 0x80}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeSingle(c.value), c.bytes) << c.value;
    EXPECT_EQ(codec::readSingle(c.bytes), c.value) << c.value;
  }
}

TEST(Codec, SingleRangeEnds) {
  // Largest MBF single: exponent 255, mantissa all ones: (1 - 2^-24) x 2^127.
  const Single largest{0xFF, 0xFF, 0x7F, 0xFF};
  const float expected = std::ldexp(1.0f - std::ldexp(1.0f, -24), 127);
  EXPECT_EQ(codec::readSingle(largest), expected);
  EXPECT_EQ(encodeSingle(expected), largest);
  // Smallest: exponent 1, mantissa 0: 0.5 x 2^-127 = 2^-128.
  const Single smallest{0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(codec::readSingle(smallest), std::ldexp(1.0f, -128));
  EXPECT_EQ(encodeSingle(std::ldexp(1.0f, -128)), smallest);
  // Below it: zero.
  EXPECT_EQ(encodeSingle(std::ldexp(1.0f, -130)), (Single{0, 0, 0, 0}));
  EXPECT_EQ(encodeSingle(std::numeric_limits<float>::denorm_min()), (Single{0, 0, 0, 0}));
}

TEST(Codec, SinglesThatMbfCannotHold) {
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                    std::ldexp(1.0f, 127)}) {
    Single bytes{};
    try {
      codec::writeSingle(bytes, bad);
      FAIL() << "no error for " << bad;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), dos::kOverflow);
    }
  }
}

TEST(Codec, DoublesWorkedByHand) {
  std::array<std::uint8_t, 8> bytes{};
  codec::writeDouble(bytes, 1.0);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0, 0x00, 0x81}));
  codec::writeDouble(bytes, -0.5);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0, 0x80, 0x80}));
  for (double v : {0.0, 53600.0, -3.14159265358979, 1e-30, 1.5e38}) {
    codec::writeDouble(bytes, v);
    EXPECT_EQ(codec::readDouble(bytes), v);
  }
}

TEST(Codec, IntegersAreLittleEndianTwosComplement) {
  std::array<std::uint8_t, 2> bytes{};
  codec::writeInt(bytes, 53600 - 65536);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 2>{0x60, 0xD1}));
  codec::writeInt(bytes, -1);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 2>{0xFF, 0xFF}));
  EXPECT_EQ(codec::readInt(std::array<std::uint8_t, 2>{0x90, 0x01}), 400);
}

TEST(Codec, FixedWidthTextIsBlankPadded) {
  std::array<std::uint8_t, 6> bytes{};
  codec::writeText(bytes, "ABC");
  EXPECT_EQ(codec::readText(bytes), "ABC   ");
  codec::writeText(bytes, "ABCDEFGH");
  EXPECT_EQ(codec::readText(bytes), "ABCDEF");
  EXPECT_EQ(codec::fixedWidth("Z", 3), "Z  ");
}

}  // namespace
}  // namespace lr
