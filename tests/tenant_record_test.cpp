/*
 * Checks the 4352-byte tenant record and the value codes packed into its numbers against bytes and
 * results worked out by hand. The record tests first pin the block offsets, then write through one
 * accessor at a time and compare the full image, and then read a hand-built image back through the
 * getters and the resident store. The tests after them cover refused input: bad indexes, numbers
 * that do not fit and images of the wrong length must raise a DosError and leave the record
 * unchanged. The value code tests feed single-precision figures to the decoders for dates,
 * durations, references, operators and options, damaged values included.
 */
#include "tenants/tenant_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "shared/value_codes.h"

namespace lr {
namespace {

using Bytes4 = std::vector<std::uint8_t>;

// MBF singles worked by hand: mantissa bytes low first (sign in bit 7 of the
// third, the leading 1 implied), exponent byte last with bias 128.
const Bytes4 kOne{0x00, 0x00, 0x00, 0x81};          // 0.5 x 2^1
// Worked through: the third byte 0x20 with the implied leading bit is 0xA0, and 160 / 256 = 0.625.
// The exponent byte 0x82 less 0x80 is 2, so the value is 0.625 x 4 = 2.5.
const Bytes4 kTwoAndHalf{0x00, 0x00, 0x20, 0x82};   // 0.625 x 2^2
const Bytes4 kFive{0x00, 0x00, 0x20, 0x83};         // 0.625 x 2^3
const Bytes4 kTen{0x00, 0x00, 0x20, 0x84};          // 0.625 x 2^4
const Bytes4 kTwelve{0x00, 0x00, 0x40, 0x84};       // 0.75 x 2^4
// In 0xC0 the top bit is the sign. The remaining 0x40 with the implied bit gives 192 / 256 = 0.75,
// so the value is -(0.75 x 4) = -3.
const Bytes4 kMinusThree{0x00, 0x00, 0xC0, 0x82};   // -(0.75 x 2^2)
// 0x48 with the implied bit is 200, and 200 / 256 x 128 = 100.
const Bytes4 kHundred{0x00, 0x00, 0x48, 0x87};      // 0.78125 x 2^7
const Bytes4 kFour{0x00, 0x00, 0x00, 0x83};         // 0.5 x 2^3
const Bytes4 kHalf{0x00, 0x00, 0x00, 0x80};         // 0.5 x 2^0

// Text fields have a fixed width and no terminator: short text is filled up with blanks and long
// text is cut. "CAM" at width 18 gives 3 letters and 15 blanks.
Bytes4 textBytes(std::string_view text, std::size_t width) {
  Bytes4 bytes(width, ' ');
  for (std::size_t i = 0; i < text.size() && i < width; ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

// A span has no equality operator, so the bytes are copied into a vector that EXPECT_EQ can
// compare and print.
std::vector<std::uint8_t> copyOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Offsets of the text fields of a new record, worked from the layout table.
bool insideBlankText(std::size_t i) {
  // The upper end is excluded, so fields that touch do not overlap: the name covers 22 to 39 and
  // the suite starts at 40. The lengths 54 and 126 are 3 and 7 names of 18 characters.
  const auto in = [i](std::size_t from, std::size_t length) { return i >= from && i < from + length; };
  return in(22, 18) || in(40, 8) || in(618, 54) || in(1260, 126) || in(1666, 126);
}

// Each offset must equal the end of the block before it, so a changed width or count shows up at
// the first block that moves. In numbers the blocks start at 0, 22, 40, 48, 82, 618, 672, 980,
// 1260, 1386, 1666 and 1792.
TEST(TenantRecordLayout, BlocksFollowEachOtherToTheEndOfTheRecord) {
  using namespace tenant_layout;
  EXPECT_EQ(kName, kHeader + 2 * kHeaderInts);
  EXPECT_EQ(kSuite, kName + kNameWidth);
  EXPECT_EQ(kLeaseBlock, kSuite + kSuiteWidth);
  EXPECT_EQ(kLeaseData, kLeaseBlock + 2 * kLeaseInts);
  EXPECT_EQ(kRecaptureNames, kLeaseData + 4 * kLeaseSingles);
  EXPECT_EQ(kRenewalBlock, kRecaptureNames + kRecaptures * kRecaptureNameWidth);
  // The last renewal single R(6,10) starts at 976 and takes 4 bytes, so the recoveries begin at
  // 980.
  EXPECT_EQ(kBaseRecoveries, renewal(6, 10) + 4);
  EXPECT_EQ(kBaseRecoveryNames, kBaseRecoveries + 7 * 40);
  EXPECT_EQ(kRenewalRecoveries, kBaseRecoveryNames + 7 * 18);
  EXPECT_EQ(kRenewalRecoveryNames, kRenewalRecoveries + 7 * 40);
  EXPECT_EQ(kResults, kRenewalRecoveryNames + 7 * 18);
  // The results are 20 x 32 singles, or 2560 bytes, and 1792 + 2560 = 4352 closes the record.
  EXPECT_EQ(result(20, 32) + 4, kRecordBytes);
  // The store map holds its own copy of both sizes. They must agree, because the record is copied
  // to and from the store as one block.
  EXPECT_EQ(kRecordBytes, store_map::kTenantRecordBytes);
  EXPECT_EQ(kHeaderPeekBytes, store_map::kTenantHeaderPeekBytes);
}

TEST(TenantRecordLayout, NumberedLeaseSinglesSitWhereTheTablesSay) {
  // Rent form 1 with three lease years uses S[2], S[3], S[4] and S[26].
  EXPECT_EQ(lease_single::rentOfLeaseYear(1), 2);
  // The rent of lease year n is S[n + 1], since S[1] holds the number of lease years.
  EXPECT_EQ(lease_single::rentOfLeaseYear(3), 4);
  EXPECT_EQ(lease_single::rentOfLeaseYear(12), 13);
  EXPECT_EQ(lease_single::kRentGrowth, 26);
  // Form 2: step k at S[1+2k] (time) and S[2+2k] (rent).
  EXPECT_EQ(lease_single::stepTime(1), 3);
  // The rent forms share the same singles. S[26] is the rent growth in form 1 and the rent of step
  // 12 in form 2, so the form must be known before these fields are read.
  EXPECT_EQ(lease_single::stepRent(1), 4);
  EXPECT_EQ(lease_single::stepRent(12), 26);
  EXPECT_EQ(lease_single::salesOfYear(1), 30);
  EXPECT_EQ(lease_single::salesOfYear(5), 34);
  // This is the same single as the sales of year 5 above; here too the meaning depends on which
  // layout is in use.
  EXPECT_EQ(lease_single::categorySales(3), 34);
  EXPECT_EQ(lease_single::categoryGrowth(3), 35);
  EXPECT_EQ(lease_single::breakpointChangeDate(1), 38);
  // Four pairs of date and value fill S[38] to S[45].
  EXPECT_EQ(lease_single::breakpointChangeValue(4), 45);
  EXPECT_EQ(lease_single::overagePercent(1), 47);
  // Four pairs of percentage and ceiling fill S[47] to S[54], directly before the recaptures.
  EXPECT_EQ(lease_single::overageCeiling(4), 54);
  EXPECT_EQ(lease_single::recapture(1), 55);
  // Three recaptures of seven singles run from S[55] to S[75].
  EXPECT_EQ(lease_single::recapture(3) + 6, 75);
}

TEST(TenantRecord, NewRecordHasZeroNumbersAndBlankTexts) {
  const TenantRecord record;
  const auto bytes = record.bytes();
  ASSERT_EQ(bytes.size(), 4352u);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Texts must start as blanks (0x20) and not as zeros, while every number starts as zero bytes,
    // which also stand for 0 in an MBF single.
    ASSERT_EQ(bytes[i], insideBlankText(i) ? 0x20 : 0x00) << "byte " << i;
  }
  // name() returns the full 18 characters with the trailing blanks and does not trim them.
  EXPECT_EQ(record.name(), std::string(18, ' '));
  // VACANT_RECORD has the value 0, so a record of zeros counts as vacant without being marked.
  EXPECT_EQ(record.status(), TenantRecordStatus::VACANT_RECORD);
}

// One write with the offset where its bytes must begin. The length of expected also sets how many
// bytes the write may touch.
struct AccessorCase {
  const char* what;
  std::function<void(TenantRecord&)> write;
  int offset;
  Bytes4 expected;
};

// A wrong offset and a write that is too wide both fail here, because all 4352 bytes are compared
// after each call.
TEST(TenantRecord, EachAccessorWritesExactlyItsBytes) {
  using K = RecoveryKind;
  // The offsets follow from the layout: H[n] at 2n, I[n] at 48 + 2n, S[n] at 82 + 4n. In the
  // tables the first index runs fastest: R(i,j) is at 672 + 4(i + 7j), so R(1,1) is at 704, and
  // result(r,c) is at 1792 + 4(r - 1 + 20(c - 1)), so result(1,2) is at 1872. The descriptor of
  // code 4 is result(4,32), at 4284.
  const std::vector<AccessorCase> cases = {
      {"status", [](TenantRecord& r) { r.setStatus(TenantRecordStatus::OPTION_RECORD); }, 0, {0x03, 0x00}},
      {"free link H[1]", [](TenantRecord& r) { r.setFreeLink(-1); }, 2, {0xFF, 0xFF}},
      {"previous H[5]", [](TenantRecord& r) { r.setPreviousRecord(258); }, 10, {0x02, 0x01}},
      {"next option H[6]", [](TenantRecord& r) { r.setNextOption(7); }, 12, {0x07, 0x00}},
      {"reference H[7]", [](TenantRecord& r) { r.setReferenceNumber(9); }, 14, {0x09, 0x00}},
      {"option number H[8]", [](TenantRecord& r) { r.setOptionNumber(2); }, 16, {0x02, 0x00}},
      {"tenant number H[10]", [](TenantRecord& r) { r.setTenantNumber(1234); }, 20, {0xD2, 0x04}},
      {"name", [](TenantRecord& r) { r.setName("ACME HARDWARE"); }, 22, textBytes("ACME HARDWARE", 18)},
      {"name cut to 18", [](TenantRecord& r) { r.setName("ABCDEFGHIJKLMNOPQRSTU"); }, 22,
       textBytes("ABCDEFGHIJKLMNOPQR", 18)},
      {"suite", [](TenantRecord& r) { r.setSuite("B-12"); }, 40, textBytes("B-12", 8)},
      {"lease begin", [](TenantRecord& r) { r.setLeaseBegin({85, 3}); }, 48, {0x03, 0x00, 0x55, 0x00}},
      {"lease end", [](TenantRecord& r) { r.setLeaseEnd({95, 2}); }, 52, {0x02, 0x00, 0x5F, 0x00}},
      {"I[10] tenant type", [](TenantRecord& r) { r.setLeaseInt(10, 1); }, 68, {0x01, 0x00}},
      {"I[12] changed", [](TenantRecord& r) { r.markChanged(); }, 72, {0x01, 0x00}},
      {"I[16]", [](TenantRecord& r) { r.setLeaseInt(16, -1); }, 80, {0xFF, 0xFF}},
      {"S[0]", [](TenantRecord& r) { r.setLeaseSingle(0, 1.0f); }, 82, kOne},
      {"S[27]", [](TenantRecord& r) { r.setLeaseSingle(27, 5.0f); }, 190, kFive},
      {"S[98]", [](TenantRecord& r) { r.setLeaseSingle(98, 2.5f); }, 474, kTwoAndHalf},
      {"S[133]", [](TenantRecord& r) { r.setLeaseSingle(133, -3.0f); }, 614, kMinusThree},
      {"recapture name 1", [](TenantRecord& r) { r.setRecaptureName(1, "CAM"); }, 618, textBytes("CAM", 18)},
      {"recapture name 3", [](TenantRecord& r) { r.setRecaptureName(3, "FUND"); }, 654, textBytes("FUND", 18)},
      {"R(0,0)", [](TenantRecord& r) { r.setRenewal(0, 0, 5.0f); }, 672, kFive},
      {"R(1,0)", [](TenantRecord& r) { r.setRenewal(1, 0, 10.0f); }, 676, kTen},
      {"R(1,1)", [](TenantRecord& r) { r.setRenewal(1, 1, 10.0f); }, 704, kTen},
      {"R(6,10)", [](TenantRecord& r) { r.setRenewal(6, 10, 12.0f); }, 976, kTwelve},
      {"base recovery 1 C[0]",
       [](TenantRecord& r) {
         // setRecovery stores all ten values. The nine left at 0 give zero bytes like those of a
         // blank record, so only C[0] may differ.
         RecoveryBlock b;
         b.values[0] = 4.0f;
         r.setRecovery(K::BASE_LEASE, 1, b);
       },
       980, kFour},
      {"base recovery 7 C[9]",
       [](TenantRecord& r) {
         // The last value of the last block: 980 + 6 x 40 + 9 x 4 = 1256, ending where the
         // recovery names begin at 1260.
         RecoveryBlock b;
         b.values[9] = 0.5f;
         r.setRecovery(K::BASE_LEASE, 7, b);
       },
       1256, kHalf},
      {"renewal recovery 1 C[0]",
       [](TenantRecord& r) {
         RecoveryBlock b;
         b.values[0] = 1.0f;
         r.setRecovery(K::RENEWAL, 1, b);
       },
       1386, kOne},
      {"renewal recovery 7 C[9]",
       [](TenantRecord& r) {
         // The same corner in the renewal blocks: 1386 + 240 + 36 = 1662.
         RecoveryBlock b;
         b.values[9] = 12.0f;
         r.setRecovery(K::RENEWAL, 7, b);
       },
       1662, kTwelve},
      {"base recovery name 1", [](TenantRecord& r) { r.setRecoveryName(K::BASE_LEASE, 1, "TAX"); }, 1260,
       textBytes("TAX", 18)},
      {"base recovery name 7", [](TenantRecord& r) { r.setRecoveryName(K::BASE_LEASE, 7, "INS"); }, 1368,
       textBytes("INS", 18)},
      {"renewal recovery name 1", [](TenantRecord& r) { r.setRecoveryName(K::RENEWAL, 1, "CPI"); }, 1666,
       textBytes("CPI", 18)},
      {"renewal recovery name 7", [](TenantRecord& r) { r.setRecoveryName(K::RENEWAL, 7, "UTIL"); }, 1774,
       textBytes("UTIL", 18)},
      {"result(1,1)", [](TenantRecord& r) { r.setResult(1, 1, 100.0f); }, 1792, kHundred},
      {"result(2,1)", [](TenantRecord& r) { r.setResult(2, 1, 1.0f); }, 1796, kOne},
      {"result(1,2)", [](TenantRecord& r) { r.setResult(1, 2, 1.0f); }, 1872, kOne},
      {"result(20,31)", [](TenantRecord& r) { r.setResult(20, 31, 1.0f); }, 4268, kOne},
      {"descriptor of code 4", [](TenantRecord& r) { r.setResultDescriptor(4, 5.0f); }, 4284, kFive},
      {"result(20,32)", [](TenantRecord& r) { r.setResult(20, 32, 10.0f); }, 4348, kTen},
  };
  // Gives the expected content of every byte outside the field under test, blanks in the text
  // fields included.
  const TenantRecord blank;
  for (const auto& c : cases) {
    // A new record per case keeps one write from hiding or causing the failure of the next.
    TenantRecord record;
    c.write(record);
    const auto bytes = record.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(c.offset);
      // The field covers offset up to but not including offset + length; inside it the expected
      // bytes count, outside it those of the blank record.
      if (i >= at && i < at + c.expected.size()) {
        ASSERT_EQ(bytes[i], c.expected[i - at]) << c.what << " byte " << i;
      } else {
        ASSERT_EQ(bytes[i], blank.bytes()[i]) << c.what << " touched byte " << i;
      }
    }
  }
}

// A record image made by hand: the bytes are placed at their offsets without
// the record class.
std::vector<std::uint8_t> handMadeImage() {
  // The image starts as zeros throughout, so text fields that are not filled below hold zero bytes
  // and not the blanks of a new record.
  std::vector<std::uint8_t> image(4352, 0);
  // Copies bytes to an offset without a range check; offset plus length must stay within 4352.
  const auto put = [&image](int offset, const Bytes4& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
  };
  put(0, {0x01, 0x00});                       // H[0] base lease record
  put(12, {0x05, 0x00});                      // H[6] next option 5
  put(20, {0x03, 0x00});                      // H[10] tenant 3
  put(22, textBytes("SMITH & SONS", 18));     // name
  put(40, textBytes("100", 8));               // suite
  // The month comes before the year: 0x0B is 11 and 0x59 is 89.
  put(48, {0x0B, 0x00, 0x59, 0x00});          // begin November 1989
  put(52, {0x0A, 0x00, 0x5E, 0x00});          // end October 1994
  put(68, {0x01, 0x00});                      // I[10] retail
  // S[1] is at 82 + 4 = 86; the bytes give 0.75 x 2^2 = 3.
  put(86, {0x00, 0x00, 0x40, 0x82});          // S[1] = 3 lease years
  put(90, kTen);                              // S[2] = 10
  put(190, kOne);                             // S[27] = 1 (rent per lease year)
  put(474, kHundred);                         // S[98] = 100 square feet
  put(636, textBytes("RECAPTURE TWO", 18));   // recapture name 2 at 618 + 18
  put(672, kFive);                            // R(0,0) = 5 years
  // The second index moves by seven singles: 672 + 4 x 7 = 700.
  put(700, kMinusThree);                      // R(0,1) = -3
  // Recovery blocks are 40 bytes long and count from 1, so block 2 starts at 980 + 40 = 1020.
  put(1020, kFour);                           // base recovery 2, C[0] = 4
  put(1024, kHundred);                        // base recovery 2, C[1] = 100
  put(1278, textBytes("REAL ESTATE TAX", 18));  // base recovery name 2
  put(1386, kTwoAndHalf);                     // renewal recovery 1, C[0]
  put(1792 + 4 * 20, kHundred);               // result(1, 2)
  image[4351] = 0x7F;                         // inside result(20,32): kept as is
  return image;
}

TEST(TenantRecord, ReadsAHandMadeImage) {
  const auto image = handMadeImage();
  const TenantRecord record = TenantRecord::fromBytes(image);
  EXPECT_EQ(record.status(), TenantRecordStatus::BASE_LEASE_RECORD);
  EXPECT_EQ(record.nextOption(), 5);
  EXPECT_EQ(record.tenantNumber(), 3);
  EXPECT_EQ(record.name(), "SMITH & SONS      ");
  EXPECT_EQ(record.suite(), "100     ");
  // YearMonth takes the year first, while the record stores the month first; swapping them would
  // give month 89.
  EXPECT_EQ(record.leaseBegin(), (value_codes::YearMonth{89, 11}));
  EXPECT_EQ(record.leaseEnd(), (value_codes::YearMonth{94, 10}));
  // The key is year x 100 + month, 89 x 100 + 11 = 8911, so keys sort in date order.
  EXPECT_EQ(record.startDateKey(), 8911);
  EXPECT_TRUE(record.isRetail());
  EXPECT_EQ(record.leaseSingle(1), 3.0f);
  EXPECT_EQ(record.leaseSingle(2), 10.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::kMinimumRentForm), 1.0f);
  EXPECT_EQ(record.squareFootage(), 100.0f);
  EXPECT_EQ(record.recaptureName(2), "RECAPTURE TWO     ");
  EXPECT_EQ(record.renewal(0, 0), 5.0f);
  EXPECT_EQ(record.renewal(0, 1), -3.0f);
  const RecoveryBlock tax = record.recovery(RecoveryKind::BASE_LEASE, 2);
  // The method is the whole number in C[0], here 4.
  EXPECT_EQ(tax.method(), RecoveryMethod::RATES_IN_COMBINATION);
  EXPECT_EQ(tax.value(1), 100.0f);
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 2), "REAL ESTATE TAX   ");
  EXPECT_EQ(record.recovery(RecoveryKind::RENEWAL, 1).value(0), 2.5f);
  EXPECT_EQ(record.result(1, 2), 100.0f);
  // The neighbouring result stays 0, which shows that the 100 was not found through swapped or
  // shifted indexes.
  EXPECT_EQ(record.result(1, 1), 0.0f);

  const TenantHeaderPeek peek = record.headerPeek();
  // The peek is the first 64 bytes of the record: header, name, suite, both lease dates and the
  // first lease integers. The tenant type at byte 68 lies outside it.
  EXPECT_EQ(copyOf(peek.bytes()), std::vector<std::uint8_t>(image.begin(), image.begin() + 64));
  EXPECT_EQ(peek.name(), record.name());
  EXPECT_EQ(peek.leaseBegin(), record.leaseBegin());
  EXPECT_EQ(peek.nextOption(), 5);
}

TEST(TenantRecord, WritesBackByteForByteThroughTheStore) {
  // Reserved fields and unusual bytes survive a pass through the buffer.
  auto image = handMadeImage();
  // A record read and saved again must not lose bytes that no accessor names, so two reserved
  // places get values that a rebuild from known fields would drop.
  image[6] = 0x5A;    // reserved H[3]
  image[402] = 0x01;  // inside the reserved S[80]
  ResidentStore store;
  TenantRecord::fromBytes(image).toStore(store);
  // The record buffer begins at store offset -32300 and is compared there directly, apart from the
  // fromStore check that follows.
  EXPECT_EQ(copyOf(store.bytes(-32300, 4352)), image);
  const TenantRecord back = TenantRecord::fromStore(store);
  EXPECT_EQ(copyOf(back.bytes()), image);

  // Changing one field changes only its bytes.
  TenantRecord changed = back;
  changed.setLeaseInt(lease_int::kPrimaryClass, 4);
  auto expected = image;
  // Byte 58 is 48 + 2 x 5, so the primary class is I[5]. The value 4 fits in the low byte and the
  // high byte stays 0.
  expected[58] = 0x04;
  EXPECT_EQ(copyOf(changed.bytes()), expected);
}

TEST(TenantRecord, HeaderPeekGoesToItsOwnStoreRegion) {
  ResidentStore store;
  TenantHeaderPeek peek;
  peek.setStatus(TenantRecordStatus::REFERENCE_RECORD);
  peek.setReferenceNumber(2);
  peek.setName("TEMPLATE");
  peek.toStore(store);
  // The peek region starts where the record buffer ends: -32300 + 4352 = -27948. Looking at a
  // header therefore leaves the record being edited as it is.
  EXPECT_EQ(store.getInt(-27948), 4);
  EXPECT_EQ(store.getInt(-27948 + 14), 2);
  EXPECT_EQ(store.getText(-27948 + 22, 18), "TEMPLATE          ");
  EXPECT_EQ(store.getInt(-32300), 0);  // the record buffer is not touched
  EXPECT_EQ(TenantHeaderPeek::fromStore(store), peek);

  // Writing a peek over a record replaces its first 64 bytes only.
  auto image = handMadeImage();
  TenantRecord record = TenantRecord::fromBytes(image);
  record.setHeaderPeek(peek);
  // The expected image is the old one with its first 64 bytes replaced; from byte 64 on the lease
  // terms of the old record must remain.
  std::copy(peek.bytes().begin(), peek.bytes().end(), image.begin());
  EXPECT_EQ(copyOf(record.bytes()), image);
}

TEST(TenantRecord, VacatingKeepsOnlyTheFreeListLink) {
  TenantRecord record = TenantRecord::fromBytes(handMadeImage());
  record.vacate(17);
  // The expected record is a new one with just the free link set, so any name, term or result left
  // over from the old tenant makes the comparison fail.
  TenantRecord expected;
  expected.setFreeLink(17);
  EXPECT_EQ(record, expected);
  EXPECT_EQ(record.status(), TenantRecordStatus::VACANT_RECORD);
  EXPECT_EQ(record.name(), std::string(18, ' '));
  // The last byte of this result was 0x7F in the image, so reading 0 shows that the clearing
  // reaches the very end of the record.
  EXPECT_EQ(record.result(20, 32), 0.0f);
}

TEST(TenantRecord, ClearingResultsLeavesTheLeaseTerms) {
  const auto image = handMadeImage();
  TenantRecord record = TenantRecord::fromBytes(image);
  record.clearResults();
  for (std::size_t i = 0; i < image.size(); ++i) {
    // Byte 1792 is the first of the results. Everything before it must match the image, and
    // everything from there on must be 0.
    ASSERT_EQ(record.bytes()[i], i < 1792 ? image[i] : 0) << i;
  }
}

TEST(TenantRecord, IndexesOutsideTheirBlocksAreSubscriptErrors) {
  TenantRecord record;
  // Each index is just outside its block. Header, lease numbers, renewal table and recovery values
  // count from 0, while recaptures, recoveries and results count from 1, so 0 is already an error
  // for those. The valid ends are 10, 16, 133, 3, 6 by 10, 7, 20 by 32 and 9.
  const std::vector<std::function<void()>> outside = {
      [&] { (void)record.header(11); },
      [&] { (void)record.header(-1); },
      [&] { (void)record.leaseInt(17); },
      [&] { (void)record.leaseSingle(134); },
      [&] { record.setLeaseSingle(-1, 1.0f); },
      [&] { (void)record.recaptureName(0); },
      [&] { (void)record.recaptureName(4); },
      [&] { (void)record.renewal(7, 0); },
      [&] { (void)record.renewal(0, 11); },
      [&] { (void)record.recovery(RecoveryKind::BASE_LEASE, 8); },
      [&] { (void)record.recoveryName(RecoveryKind::RENEWAL, 0); },
      [&] { (void)record.result(21, 1); },
      [&] { (void)record.result(1, 33); },
      [&] { (void)record.result(0, 1); },
      [&] { (void)RecoveryBlock{}.value(10); },
  };
  for (std::size_t i = 0; i < outside.size(); ++i) {
    // The try block is used in place of EXPECT_THROW because the error number has to be checked as
    // well as the throw.
    try {
      outside[i]();
      ADD_FAILURE() << "case " << i << " did not fail";
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), dos::kSubscriptOutOfRange) << "case " << i;
    }
  }
  // The list also holds a write. S[-1] would land on byte 78, inside the lease integers, so the
  // record must still equal a new one.
  EXPECT_EQ(record, TenantRecord{});
}

TEST(TenantRecord, ValuesThatCannotBeStoredLeaveTheFieldAsItWas) {
  TenantRecord record = TenantRecord::fromBytes(handMadeImage());
  // This copy is compared once at the end, so none of the four refused writes may leave a trace.
  const TenantRecord before = record;
  try {
    // An MBF single has no form for NaN or infinity, so both are refused; NaN is reported as an
    // overflow.
    record.setLeaseSingle(2, std::numeric_limits<float>::quiet_NaN());
    ADD_FAILURE() << "NaN was written";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), dos::kOverflow);
  }
  EXPECT_THROW(record.setResult(1, 1, std::numeric_limits<float>::infinity()), DosError);
  RecoveryBlock bad;
  bad.values[0] = 1.0f;
  // C[0] is valid and C[5] is not. The block must be refused as a whole: storing value by value
  // would already have replaced the 4 in C[0] with 1 before the error.
  bad.values[5] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(record.setRecovery(RecoveryKind::BASE_LEASE, 2, bad), DosError);
  // 40000 is above 32767, the largest value of a 16-bit header integer.
  EXPECT_THROW(record.setHeader(1, 40000), DosError);
  EXPECT_EQ(record, before);
}

TEST(TenantRecord, ImagesOfTheWrongLengthAreRefused) {
  // One byte short of the 4352 of a record, and below one byte short of the 64 of a peek; neither
  // is filled up or read in part.
  std::vector<std::uint8_t> shortImage(4351, 0);
  EXPECT_THROW(TenantRecord::fromBytes(shortImage), DosError);
  std::vector<std::uint8_t> shortHeader(63, 0);
  EXPECT_THROW(TenantHeaderPeek::fromBytes(shortHeader), DosError);
}

TEST(TenantRecord, RecoveryBlockDecodesDamagedCodesWithoutOverflow) {
  RecoveryBlock block;
  block.values[0] = 1e30f;
  block.values[9] = -1e30f;
  // Codes are limited to 10,000,000 either way before they become integers, because converting a
  // float that does not fit an int is undefined in C++. The method comes from C[0] and the cost
  // center from C[9].
  EXPECT_EQ(static_cast<int>(block.method()), 10'000'000);
  EXPECT_EQ(block.costCenter(), -10'000'000);
}

// ------------------------------------------------------------- value codes

namespace vc = value_codes;

// The year counts from 1900, so 101 stands for 2001; calendarYear is the full year.
struct YearMonthCase {
  float value;
  int year;
  int month;
  int calendarYear;
};

TEST(ValueCodes, YearMonthTable) {
  // month = round(100 v) - 100 INT(v), year = INT(v), worked by hand.
  const YearMonthCase cases[] = {
      {85.03f, 85, 3, 1985},  {90.12f, 90, 12, 1990}, {0.01f, 0, 1, 1900},   {91.06f, 91, 6, 1991},
      {92.01f, 92, 1, 1992},  {89.07f, 89, 7, 1989},  {99.11f, 99, 11, 1999}, {100.01f, 100, 1, 2000},
      {101.10f, 101, 10, 2001}, {130.12f, 130, 12, 2030},
  };
  // Most of these values have no exact float form. 85.03 is stored slightly off, but 100 times it
  // rounds to 8503, and 8503 - 8500 gives month 3. Cutting the fraction instead could give month
  // 2.
  for (const auto& c : cases) {
    const vc::YearMonth ym = vc::decodeYearMonth(c.value);
    EXPECT_EQ(ym.year, c.year) << c.value;
    EXPECT_EQ(ym.month, c.month) << c.value;
    EXPECT_EQ(ym.calendarYear(), c.calendarYear) << c.value;
    EXPECT_TRUE(ym.validMonth()) << c.value;
  }
  // A whole number has month 0, which no date has.
  EXPECT_FALSE(vc::decodeYearMonth(85.0f).validMonth());
  // Decoding does not refuse month 13; the caller has to ask validMonth.
  EXPECT_FALSE(vc::decodeYearMonth(85.13f).validMonth());
}

// Above 128 neighbouring floats lie about 0.000015 apart. Times 100 that is far below one half, so
// rounding still finds the right month in year 140.
TEST(ValueCodes, EveryMonthOfEveryYearSurvivesTheSinglePrecisionRoundTrip) {
  for (int year = 0; year <= 140; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const vc::YearMonth ym{year, month};
      ASSERT_EQ(vc::decodeYearMonth(ym.encoded()), ym) << year << "." << month;
    }
  }
}

TEST(ValueCodes, TimeFieldsAreMonthsAfterTheBeginOrDates) {
  const vc::YearMonth november1989{89, 11};
  struct Case {
    float value;
    bool isDate;
    vc::YearMonth resolved;
  };
  // A whole number counts months from the lease begin, and a number with a fraction is a date.
  // From November 1989, 2 months lead to January 1990 and 14 to January 1991, while 0 is the begin
  // itself.
  const Case cases[] = {
      {24.0f, false, {91, 11}},  // 24 months after November 1989
      {91.11f, true, {91, 11}},  // November 1991 itself
      {6.0f, false, {90, 5}},
      {2.0f, false, {90, 1}},    // carried over the year end
      {14.0f, false, {91, 1}},
      {0.0f, false, {89, 11}},
      {92.01f, true, {92, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vc::decodeTime(c.value).isDate, c.isDate) << c.value;
    EXPECT_EQ(vc::resolveTime(c.value, november1989), c.resolved) << c.value;
  }
  EXPECT_EQ(vc::decodeTime(6.0f).monthsAfterBegin, 6);
}

TEST(ValueCodes, MonthArithmetic) {
  EXPECT_EQ(vc::monthsAfter({90, 12}, 1), (vc::YearMonth{91, 1}));
  EXPECT_EQ(vc::monthsAfter({91, 1}, -1), (vc::YearMonth{90, 12}));
  // June 1990 is month count 90 x 12 + 5 = 1085. Less 30 that is 1055 = 87 x 12 + 11, which is
  // December 1987.
  EXPECT_EQ(vc::monthsAfter({90, 6}, -30), (vc::YearMonth{87, 12}));
  EXPECT_EQ(vc::monthsAfter({90, 6}, 120), (vc::YearMonth{100, 6}));
  // January counts as 0 within its year, so March adds 2.
  EXPECT_EQ((vc::YearMonth{85, 3}).monthCount(), 85 * 12 + 2);
  // Negative counts must round down, not toward zero: -1 is month 12 of year -1, and -13 is month
  // 12 of year -2. Plain integer division in C++ would give months outside 1 to 12.
  for (int count : {0, 1, 11, 12, 13, 1019, -1, -12, -13}) {
    EXPECT_EQ(vc::YearMonth::fromMonthCount(count).monthCount(), count) << count;
    EXPECT_TRUE(vc::YearMonth::fromMonthCount(count).validMonth()) << count;
  }
}

TEST(ValueCodes, DurationsAreYearsAndMonths) {
  struct Case {
    float value;
    int years;
    int months;
    int total;
  };
  // The two decimals are months, not a part of a year: 5.06 is 5 years and 6 months, or 66 months.
  // 0.11 is 11 months.
  const Case cases[] = {{5.06f, 5, 6, 66}, {10.0f, 10, 0, 120}, {0.11f, 0, 11, 11}, {3.01f, 3, 1, 37}};
  for (const auto& c : cases) {
    const vc::Duration d = vc::decodeDuration(c.value);
    EXPECT_EQ(d.years, c.years) << c.value;
    EXPECT_EQ(d.months, c.months) << c.value;
    EXPECT_EQ(d.totalMonths(), c.total) << c.value;
  }
}

TEST(ValueCodes, AmountsReferencesAndMarkers) {
  struct Case {
    float value;
    vc::ValueKind kind;
    int entry;
  };
  using enum vc::ValueKind;
  // Zero and above are amounts. Whole numbers from -1 to -32 refer to a list entry, -66 and -99
  // are markers, and other negative values, fractions such as -2.5 included, are invalid. The
  // entry is 0 unless the kind is REFERENCE.
  const Case cases[] = {
      {12.5f, AMOUNT, 0},   {0.0f, AMOUNT, 0},       {-1.0f, REFERENCE, 1},     {-3.0f, REFERENCE, 3},
      {-32.0f, REFERENCE, 32}, {-33.0f, INVALID_REFERENCE, 0}, {-66.0f, CONTINUED_FROM_PRIOR_TERM, 0},
      {-99.0f, FIELD_MARKER, 0}, {-2.5f, INVALID_REFERENCE, 0}, {-0.5f, INVALID_REFERENCE, 0},
      {-1e30f, INVALID_REFERENCE, 0},
  };
  for (const auto& c : cases) {
    const vc::ValueCode code = vc::decodeValueCode(c.value);
    EXPECT_EQ(code.kind, c.kind) << c.value;
    EXPECT_EQ(code.entry, c.entry) << c.value;
  }
  EXPECT_EQ(vc::decodeValueCode(12.5f).amount, 12.5f);
  // A reference counts only when the list holds the entry.
  EXPECT_EQ(vc::referenceEntry(-3.0f, 5), 3);
  // The reference itself is well formed, but a list of 2 entries has no entry 3, so the result is
  // empty.
  EXPECT_EQ(vc::referenceEntry(-3.0f, 2), std::nullopt);
  // Markers and positive amounts yield no entry however long the list is.
  EXPECT_EQ(vc::referenceEntry(-66.0f, 32), std::nullopt);
  EXPECT_EQ(vc::referenceEntry(4.0f, 32), std::nullopt);
  EXPECT_EQ(vc::referenceValue(7), -7.0f);
}

TEST(ValueCodes, HundredAndAboveIsDollarsBelowIsPerSquareFoot) {
  struct Case {
    float figure;
    float squareFeet;
    float dollars;
  };
  const Case cases[] = {
      {150.0f, 1000.0f, 150.0f}, {100.0f, 10.0f, 100.0f}, {2.5f, 1000.0f, 2500.0f},
      {99.5f, 10.0f, 995.0f},    {0.0f, 500.0f, 0.0f},    {-50.0f, 10.0f, -500.0f},
      {-250.0f, 10.0f, -250.0f},
  };
  // The size of the figure decides, without its sign: 2.5 x 1000 = 2500 and -50 x 10 = -500, while
  // -250 stays as it is. Exactly 100 already counts as dollars.
  for (const auto& c : cases) EXPECT_EQ(vc::dollarsOf(c.figure, c.squareFeet), c.dollars) << c.figure;
}

TEST(ValueCodes, AmountUnits) {
  EXPECT_EQ(vc::amountUnit(1), vc::AmountUnit::PER_YEAR);
  EXPECT_EQ(vc::amountUnit(3), vc::AmountUnit::PER_SQUARE_FOOT_PER_MONTH);
  // Only codes 1 to 3 name a unit. 0 is what a project without an answer holds, so it gives an
  // empty result and no default.
  EXPECT_EQ(vc::amountUnit(0), std::nullopt);
  EXPECT_EQ(vc::amountUnit(4), std::nullopt);
}

TEST(ValueCodes, RateOperatorDigitsCountFromTheLeftOfFiveDigits) {
  using enum vc::RateOperator;
  struct Case {
    float packed;
    std::array<vc::RateOperator, 5> operators;
  };
  // The digits 1 to 5 stand for ADD, SUBTRACT, FLOOR, CEILING and STOP, and 0 for none. 13500
  // reads as 1, 3, 5, 0, 0. A negative number or one of six digits yields no operators at all.
  const Case cases[] = {
      {13500.0f, {ADD, FLOOR, STOP, NONE, NONE}},
      {12345.0f, {ADD, SUBTRACT, FLOOR, CEILING, STOP}},
      {135.0f, {NONE, NONE, ADD, FLOOR, STOP}},   // read as 00135
      {19020.0f, {ADD, NONE, NONE, SUBTRACT, NONE}},  // 9 names no operator
      {0.0f, {NONE, NONE, NONE, NONE, NONE}},
      {123456.0f, {NONE, NONE, NONE, NONE, NONE}},  // more than five digits
      {-12000.0f, {NONE, NONE, NONE, NONE, NONE}},
  };
  for (const auto& c : cases) EXPECT_EQ(vc::rateOperators(c.packed), c.operators) << c.packed;
  // Positions run from 1 to 5; 0 and 6 give NONE and raise no error.
  EXPECT_EQ(vc::rateOperator(13500.0f, 0), NONE);
  EXPECT_EQ(vc::rateOperator(13500.0f, 6), NONE);
  EXPECT_EQ(vc::packRateOperators({ADD, FLOOR, STOP, NONE, NONE}), 13500.0f);
}

TEST(ValueCodes, PackedYearsOfDirectInput) {
  // C[6] = y3 x 10000 + y2 x 100 + y1, C[7] = y5 x 100 + y4.
  EXPECT_EQ(vc::directInputYears(929190.0f, 201.0f), (std::array<int, 5>{1990, 1991, 1992, 2001, 2002}));
  // Two digits below 50 belong to the 2000s and the rest to the 1900s. 495049 splits into y3 = 49,
  // y2 = 50, y1 = 49, and 9950 into y5 = 99, y4 = 50.
  EXPECT_EQ(vc::directInputYears(495049.0f, 9950.0f), (std::array<int, 5>{2049, 1950, 2049, 1950, 1999}));
  // An empty field cannot be told from the year 2000, since 00 decodes to 2000.
  EXPECT_EQ(vc::directInputYears(0.0f, 0.0f), (std::array<int, 5>{2000, 2000, 2000, 2000, 2000}));
  const vc::PackedYears packed = vc::packDirectInputYears({1990, 1991, 1992, 2001, 2002});
  // Packing is the reverse: 92 x 10000 + 91 x 100 + 90 = 929190, and 2 x 100 + 1 = 201.
  EXPECT_EQ(packed.firstThree, 929190.0f);
  EXPECT_EQ(packed.lastTwo, 201.0f);
  EXPECT_EQ(vc::calendarYearOfTwoDigits(49), 2049);
  EXPECT_EQ(vc::calendarYearOfTwoDigits(50), 1950);
}

TEST(ValueCodes, CpiRentalAdjustmentCodes) {
  // The four digits are switches, from the left lump sum, accrual basis, calendar year and in lieu
  // of overage. 1010 sets the first and the third.
  const vc::CpiOptions lumpCalendar = vc::decodeCpiOptions(1010.0f);
  EXPECT_TRUE(lumpCalendar.lumpSumPayment);
  EXPECT_FALSE(lumpCalendar.accrualBasis);
  EXPECT_TRUE(lumpCalendar.calendarYear);
  EXPECT_FALSE(lumpCalendar.inLieuOfOverage);
  // 101 is read as 0101, so the missing leading digit means no lump sum.
  const vc::CpiOptions accrualInLieu = vc::decodeCpiOptions(101.0f);
  EXPECT_FALSE(accrualInLieu.lumpSumPayment);
  EXPECT_TRUE(accrualInLieu.accrualBasis);
  EXPECT_FALSE(accrualInLieu.calendarYear);
  EXPECT_TRUE(accrualInLieu.inLieuOfOverage);
  EXPECT_EQ(vc::encodeCpiOptions(lumpCalendar), 1010.0f);
  // A digit other than 0 or 1 counts as 0; so do the thousands of 11010.
  const vc::CpiOptions twos = vc::decodeCpiOptions(2121.0f);
  // In 2121 the two digits that are 2 count as off and the two that are 1 as on.
  EXPECT_FALSE(twos.lumpSumPayment);
  EXPECT_TRUE(twos.accrualBasis);
  EXPECT_FALSE(twos.calendarYear);
  EXPECT_TRUE(twos.inLieuOfOverage);
  // What stands above the hundreds is 11 here and not 1, so the lump sum stays off.
  EXPECT_FALSE(vc::decodeCpiOptions(11010.0f).lumpSumPayment);

  // The whole part is the number of months and the two decimals are how many times: 12.03 is every
  // 12 months, 3 times. A value of 0 means continuous growth.
  const vc::AdjustmentInterval interval = vc::decodeAdjustmentInterval(12.03f);
  EXPECT_EQ(interval.months, 12);
  EXPECT_EQ(interval.times, 3);
  EXPECT_FALSE(interval.continuousGrowth());
  EXPECT_TRUE(vc::decodeAdjustmentInterval(0.0f).continuousGrowth());

  EXPECT_TRUE(vc::decodeCpiBaseIndex(130.5f).isIndexValue);
  EXPECT_EQ(vc::decodeCpiBaseIndex(130.5f).indexValue, 130.5f);
  // One field serves two meanings, told apart by size: 50 and 130.5 are index values, 10 is a
  // number of years after occupancy. Negative years such as -1 keep their sign.
  EXPECT_TRUE(vc::decodeCpiBaseIndex(50.0f).isIndexValue);
  EXPECT_FALSE(vc::decodeCpiBaseIndex(10.0f).isIndexValue);
  EXPECT_EQ(vc::decodeCpiBaseIndex(10.0f).yearsAfterOccupancy, 10);
  EXPECT_EQ(vc::decodeCpiBaseIndex(-1.0f).yearsAfterOccupancy, -1);
}

TEST(ValueCodes, DamagedValuesNeverOverflow) {
  EXPECT_EQ(vc::wholeCode(1e30f), 10'000'000);
  EXPECT_EQ(vc::wholeCode(-1e30f), -10'000'000);
  // Rounds to the nearest whole number, so 2.6 becomes 3 and is not cut to 2.
  EXPECT_EQ(vc::wholeCode(2.6f), 3);
  const vc::YearMonth huge = vc::decodeYearMonth(3e38f);
  EXPECT_EQ(huge.year, 10'000'000);
  // A huge value still decodes without an error, but its month is not valid, so validMonth is what
  // tells it from a date.
  EXPECT_FALSE(huge.validMonth());
  EXPECT_EQ(vc::decodeTime(-1e30f).monthsAfterBegin, -10'000'000);
  // A float this large has no fraction, so no months are left over.
  EXPECT_EQ(vc::decodeDuration(1e20f).months, 0);
}

}  // namespace
}  // namespace lr
