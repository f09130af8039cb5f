/*
 * Takes apart floats that carry several facts at once and packs some of them back, keeping no
 * state between calls. Year.month, years.months and months.times values go through
 * splitHundredths, while whole codes go through wholeNumber, which bounds them before they become
 * integers. Packed years and rate operators are then read digit by digit with digitAt. Time fields
 * are first sorted into dates and month counts by decodeTime, and resolveTime turns either into a
 * month. Amount fields need decodeValueCode or referenceEntry before dollarsOf, which takes a
 * negative figure as an amount.
 */
#include "shared/value_codes.h"

#include <cmath>
#include <cstdlib>

namespace lr::value_codes {

namespace {

// Figures beyond this magnitude cannot be a date, a duration or a count: they
// are held at the bound so that a damaged field never overflows an integer.
constexpr double kLargestDecodedWhole = 10'000'000.0;

// The nearest whole number of a field value, held inside the decodable range.
long wholeNumber(double value) {
  // NaN would pass both comparisons below and reach lround, which has no defined result for it.
  // Infinities also become 0 here, not the bound.
  if (!std::isfinite(value)) return 0;
  if (value > kLargestDecodedWhole) value = kLargestDecodedWhole;
  if (value < -kLargestDecodedWhole) value = -kLargestDecodedWhole;
  return std::lround(value);
}

bool isWhole(float value) { return std::isfinite(value) && std::floor(value) == value; }

// Digit `position` (0 = units) of a non-negative whole number.
int digitAt(long number, int position) {
  // Positions past the leading digit give 0, so short numbers read as if padded with zeros on the
  // left.
  for (int i = 0; i < position; ++i) number /= 10;
  return static_cast<int>(number % 10);
}

}  // namespace

int wholeCode(float value) { return static_cast<int>(wholeNumber(static_cast<double>(value))); }

WholeAndHundredths splitHundredths(float value) {
  const double v = static_cast<double>(value);
  // A float beyond this bound has no fraction left to lose, and the bound keeps 100 v within a
  // 32-bit long.
  if (!std::isfinite(v) || std::fabs(v) > kLargestDecodedWhole) {
    return WholeAndHundredths{static_cast<int>(wholeNumber(v)), 0};
  }
  const double whole = std::floor(v);
  // Rounding absorbs the float's error: 91.06 is held as about 91.059998, 100 v rounds to 9106,
  // and 9106 - 9100 gives 6. Because whole is a floor, -1.25 splits into -2 and 75.
  const long hundredths = std::lround(100.0 * v) - 100 * static_cast<long>(whole);
  return WholeAndHundredths{static_cast<int>(whole), static_cast<int>(hundredths)};
}

YearMonth YearMonth::fromMonthCount(int count) {
  // Integer division truncates toward zero, so negative counts are shifted to round down: -1 gives
  // year -1 and month 12, December 1899.
  const int year = count >= 0 ? count / 12 : -((11 - count) / 12);
  return YearMonth{year, count - 12 * year + 1};
}

float YearMonth::encoded() const { return static_cast<float>(year + month / 100.0); }

YearMonth decodeYearMonth(float value) {
  const WholeAndHundredths parts = splitHundredths(value);
  return YearMonth{parts.whole, parts.hundredths};
}

YearMonth monthsAfter(YearMonth from, int months) {
  // The remainder lies in -11..11, so one carry is enough when from.month is 1..12. June 1991 less
  // 7 months gives month -1, which becomes November 1990.
  YearMonth result{from.year + months / 12, from.month + months % 12};
  if (result.month > 12) {
    result.month -= 12;
    ++result.year;
  } else if (result.month < 1) {
    result.month += 12;
    --result.year;
  }
  return result;
}

TimeValue decodeTime(float value) {
  TimeValue time;
  // Zero is whole and means the lease begin itself. NaN and infinities are not whole and come out
  // as a date with month 0, which validMonth rejects.
  if (isWhole(value)) {
    time.monthsAfterBegin = static_cast<int>(wholeNumber(value));
  } else {
    time.isDate = true;
    time.date = decodeYearMonth(value);
  }
  return time;
}

YearMonth resolveTime(float value, YearMonth leaseBegin) {
  const TimeValue time = decodeTime(value);
  return time.isDate ? time.date : monthsAfter(leaseBegin, time.monthsAfterBegin);
}

Duration decodeDuration(float value) {
  const WholeAndHundredths parts = splitHundredths(value);
  return Duration{parts.whole, parts.hundredths};
}

ValueCode decodeValueCode(float value) {
  ValueCode code;
  if (value >= 0.0f) {
    code.kind = ValueKind::AMOUNT;
    code.amount = value;
  } else if (value == kContinuedFromPriorTerm) {
    code.kind = ValueKind::CONTINUED_FROM_PRIOR_TERM;
  } else if (value == kFieldMarker) {
    code.kind = ValueKind::FIELD_MARKER;
  } else if (isWhole(value) && value >= -static_cast<float>(kMaxReferenceEntry)) {
    // Fractions such as -1.5, whole values below -32 other than the two markers, and NaN all fall
    // through to INVALID_REFERENCE.
    code.kind = ValueKind::REFERENCE;
    code.entry = static_cast<int>(-value);
  } else {
    code.kind = ValueKind::INVALID_REFERENCE;
  }
  return code;
}

std::optional<int> referenceEntry(float value, int entryCount) {
  const ValueCode code = decodeValueCode(value);
  if (code.kind != ValueKind::REFERENCE || code.entry > entryCount) return std::nullopt;
  return code.entry;
}

bool isDollarAmount(float figure) { return std::fabs(figure) >= kDollarsThreshold; }

// At 2000 square feet, 12.5 gives 25000, while 100 stays 100.
float dollarsOf(float figure, float squareFeet) { return isDollarAmount(figure) ? figure : figure * squareFeet; }

std::optional<AmountUnit> amountUnit(int code) {
  if (code < 1 || code > 3) return std::nullopt;
  return static_cast<AmountUnit>(code);
}

RateOperator rateOperator(float packedDigits, int line) {
  if (line < 1 || line > kCombinationLines || !isWhole(packedDigits)) return RateOperator::NONE;
  const long number = wholeNumber(packedDigits);
  if (number < 0 || number > 99'999) return RateOperator::NONE;
  const int digit = digitAt(number, kCombinationLines - line);
  if (digit < 1 || digit > 5) return RateOperator::NONE;
  return static_cast<RateOperator>(digit);
}

std::array<RateOperator, kCombinationLines> rateOperators(float packedDigits) {
  std::array<RateOperator, kCombinationLines> operators{};
  for (int line = 1; line <= kCombinationLines; ++line) {
    operators[static_cast<std::size_t>(line - 1)] = rateOperator(packedDigits, line);
  }
  return operators;
}

float packRateOperators(const std::array<RateOperator, kCombinationLines>& operators) {
  long number = 0;
  // Depends on the enumerators being the stored digits; ADD, NONE, STOP, NONE, NONE packs to
  // 10500.
  for (const RateOperator op : operators) number = 10 * number + static_cast<long>(op);
  return static_cast<float>(number);
}

int calendarYearOfTwoDigits(int twoDigitYear) { return twoDigitYear < 50 ? 2000 + twoDigitYear : 1900 + twoDigitYear; }

std::array<int, kDirectInputYears> directInputYears(float firstThree, float lastTwo) {
  // The sign is dropped because digitAt needs a non-negative number. Pairs are read from the
  // right: 939291 gives 1991, 1992, 1993.
  const long first = std::labs(wholeNumber(firstThree));
  const long last = std::labs(wholeNumber(lastTwo));
  const int twoDigits[kDirectInputYears] = {
      digitAt(first, 0) + 10 * digitAt(first, 1), digitAt(first, 2) + 10 * digitAt(first, 3),
      digitAt(first, 4) + 10 * digitAt(first, 5), digitAt(last, 0) + 10 * digitAt(last, 1),
      digitAt(last, 2) + 10 * digitAt(last, 3)};
  std::array<int, kDirectInputYears> years{};
  for (std::size_t k = 0; k < years.size(); ++k) years[k] = calendarYearOfTwoDigits(twoDigits[k]);
  return years;
}

PackedYears packDirectInputYears(const std::array<int, kDirectInputYears>& calendarYears) {
  long two[kDirectInputYears];
  for (std::size_t k = 0; k < calendarYears.size(); ++k) {
    // The remainder takes the year's sign, so a negative one is moved into 0..99. Only years
    // 1950..2049 come back unchanged from directInputYears.
    const int remainder = calendarYears[k] % 100;
    two[k] = remainder < 0 ? remainder + 100 : remainder;
  }
  return PackedYears{static_cast<float>(two[2] * 10'000 + two[1] * 100 + two[0]),
                     static_cast<float>(two[4] * 100 + two[3])};
}

CpiOptions decodeCpiOptions(float digits) {
  // a = INT(C8 / 1000), b = INT(C8 / 100) - 10a, c = INT(C8 / 10) -
  // 10 INT(C8 / 100), d = C8 - 10 INT(C8 / 10); a digit other than 1 is 0.
  const double v = std::isfinite(digits) ? static_cast<double>(digits) : 0.0;
  // Each quotient still holds the digits to its left, so ten times the previous quotient is
  // subtracted. 1101 gives 1, 11 and 110, hence the digits 1, 1, 0, 1.
  const double thousands = std::floor(v / 1000.0);
  const double hundreds = std::floor(v / 100.0);
  const double tens = std::floor(v / 10.0);
  return CpiOptions{thousands == 1.0, hundreds - 10.0 * thousands == 1.0, tens - 10.0 * hundreds == 1.0,
                    v - 10.0 * tens == 1.0};
}

float encodeCpiOptions(const CpiOptions& options) {
  return static_cast<float>((options.lumpSumPayment ? 1000 : 0) + (options.accrualBasis ? 100 : 0) +
                            (options.calendarYear ? 10 : 0) + (options.inLieuOfOverage ? 1 : 0));
}

AdjustmentInterval decodeAdjustmentInterval(float value) {
  // The repeat count takes two decimals: 12.03 is 3 times, but 12.3 is 30.
  const WholeAndHundredths parts = splitHundredths(value);
  return AdjustmentInterval{parts.whole, parts.hundredths};
}

CpiBaseIndex decodeCpiBaseIndex(float value) {
  CpiBaseIndex base;
  // Exactly 10 still counts as years, and a fractional year count is rounded to the nearest whole.
  if (value > 10.0f) {
    base.isIndexValue = true;
    base.indexValue = value;
  } else {
    base.yearsAfterOccupancy = static_cast<int>(wholeNumber(value));
  }
  return base;
}

}  // namespace lr::value_codes
