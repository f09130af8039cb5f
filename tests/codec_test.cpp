#include "shared/codec.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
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

using Double = std::array<std::uint8_t, 8>;

Double encodeDouble(double value) {
  Double bytes{};
  codec::writeDouble(bytes, value);
  return bytes;
}

// MBF double: seven mantissa bytes (low first, sign in bit 7 of the seventh)
// and the exponent byte last, bias 128 as in the single.
// A single is written and read as the double of the same value: its three
// mantissa bytes are the top three of the double's, its exponent the same.
TEST(Codec, SinglesAgreeWithTheDoublesOfTheirValues) {
  int checked = 0;
  for (std::uint64_t pattern = 0; pattern <= 0xFFFFFFFFu; pattern += 40503) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
    std::array<std::uint8_t, 8> asDouble{};
    Single asSingle{};
    const bool doubleFits = [&] {
      try {
        codec::writeDouble(asDouble, static_cast<double>(value));
        return true;
      } catch (const DosError&) {
        return false;
      }
    }();
    bool singleFits = true;
    try {
      codec::writeSingle(asSingle, value);
    } catch (const DosError&) {
      singleFits = false;
    }
    ASSERT_EQ(singleFits, doubleFits) << value;
    if (!singleFits) continue;
    EXPECT_EQ(Single({asDouble[4], asDouble[5], asDouble[6], asDouble[7]}), asSingle) << value;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(codec::readSingle(asSingle)),
              std::bit_cast<std::uint32_t>(static_cast<float>(codec::readDouble(asDouble))))
        << value;
    ++checked;
  }
  EXPECT_GT(checked, 100000);
}

TEST(Codec, DoublesWorkedByHand) {
  const struct {
    double value;
    Double bytes;
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0, 0x00, 0x00}},
      {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},
      {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},
      {-0.5, {0, 0, 0, 0, 0, 0, 0x80, 0x80}},
      // 0.1101000101100000b x 2^16: mantissa bytes D1 60, the leading 1 replaced by the sign.
      {53600.0, {0, 0, 0, 0, 0, 0x60, 0x51, 0x90}},
      // 0.1 = 0.110011001100...b x 2^-3: exponent 125 (7D); 53 bits kept, the last rounded up.
      {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeDouble(c.value), c.bytes) << c.value;
    EXPECT_EQ(codec::readDouble(c.bytes), c.value) << c.value;
  }
  for (double v : {-3.14159265358979, 1e-30, 1.5e38}) EXPECT_EQ(codec::readDouble(encodeDouble(v)), v) << v;
}

TEST(Codec, DoubleRangeEnds) {
  // Smallest: exponent 1, mantissa 0: 2^-128.
  const Double smallest{0, 0, 0, 0, 0, 0, 0, 0x01};
  EXPECT_EQ(codec::readDouble(smallest), std::ldexp(1.0, -128));
  EXPECT_EQ(encodeDouble(std::ldexp(1.0, -128)), smallest);
  // Below it: zero.
  EXPECT_EQ(encodeDouble(std::ldexp(1.0, -129)), Double{});
  EXPECT_EQ(encodeDouble(-std::ldexp(1.0, -200)), Double{});
  // Largest: exponent 255, 56 mantissa bits all ones, (1 - 2^-56) x 2^127.
  // A double keeps the first 53 of them: (1 - 2^-53) x 2^127, which is
  // written back with the last three bits clear.
  const Double largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
  const double largestRead = std::ldexp(1.0 - std::ldexp(1.0, -53), 127);
  EXPECT_EQ(codec::readDouble(largest), largestRead);
  EXPECT_EQ(encodeDouble(largestRead), (Double{0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}));
  EXPECT_EQ(encodeDouble(-largestRead), (Double{0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Codec, DoublesThatMbfCannotHold) {
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), std::ldexp(1.0, 127), -std::ldexp(1.0, 127), 1e300}) {
    Double bytes{1, 2, 3, 4, 5, 6, 7, 8};
    try {
      codec::writeDouble(bytes, bad);
      FAIL() << "no error for " << bad;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), dos::kOverflow);
    }
  }
}

TEST(Codec, ShortFieldsAreErrorsNotMemoryFaults) {
  std::array<std::uint8_t, 3> three{};
  EXPECT_THROW(codec::readSingle(three), DosError);
  EXPECT_THROW(codec::writeSingle(three, 1.0f), DosError);
  EXPECT_THROW(codec::readDouble(three), DosError);
  EXPECT_THROW(codec::writeDouble(three, 1.0), DosError);
  std::array<std::uint8_t, 1> one{};
  EXPECT_THROW(codec::readInt(one), DosError);
  EXPECT_THROW(codec::writeInt(one, 1), DosError);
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
