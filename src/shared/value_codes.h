#pragma once

#include <array>
#include <optional>

// Decoders of the codes that tenant, loan and background fields pack into
// single values: dates and durations written as year.month, amounts that may
// name a mnemonic list entry instead, the markers -66 and -99, the dollars or
// dollars per square foot rule, the operator digits of rates in combination,
// the packed years of direct input and the option digits of a CPI rental
// adjustment. Every reader of those fields decodes them here.
namespace lr::value_codes {

// -66: the value continues from the previous term (option records).
inline constexpr float kContinuedFromPriorTerm = -66.0f;
// -99: the field's own marker (sales by categories, occupancy-year rent
// without grace, recovery amount continued from the prior term).
inline constexpr float kFieldMarker = -99.0f;
// References name entries 1..32 of a mnemonic list.
inline constexpr int kMaxReferenceEntry = 32;
// From this figure up an amount is dollars; below it, dollars per square foot.
inline constexpr float kDollarsThreshold = 100.0f;

// The nearest whole number of a code field (a method, a kind, a count),
// held to +-10 000 000 so that a damaged field never overflows.
int wholeCode(float value);

// The whole part and the two decimals of a value: whole = INT(v),
// hundredths = round(100 v) - 100 INT(v). The single place where year.month,
// years.months and months.times values are taken apart.
struct WholeAndHundredths {
  int whole = 0;
  int hundredths = 0;
};
WholeAndHundredths splitHundredths(float value);

// A month of a year, the year counted from 1900 as the files hold it
// (91.06 is June 1991: year 91, month 6).
struct YearMonth {
  int year = 0;
  int month = 0;

  int calendarYear() const { return 1900 + year; }
  bool validMonth() const { return month >= 1 && month <= 12; }
  // Months since January 1900 (January 1900 is 0), for comparisons and sums.
  int monthCount() const { return 12 * year + month - 1; }
  static YearMonth fromMonthCount(int count);
  // The value written back into a field: year + month / 100.
  float encoded() const;
  friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// year.month: year = INT(v), month = round(100 v) - 100 INT(v).
YearMonth decodeYearMonth(float value);
// The month n months after a month: whole years carried first, then months.
YearMonth monthsAfter(YearMonth from, int months);

// A time field: a value without a fraction is a number of months after the
// lease begin, a value with one is a date year.month.
struct TimeValue {
  bool isDate = false;
  int monthsAfterBegin = 0;  // when !isDate
  YearMonth date;            // when isDate
};
TimeValue decodeTime(float value);
// The month a time field names for a lease beginning in leaseBegin.
YearMonth resolveTime(float value, YearMonth leaseBegin);

// years.months: 5.06 is five years and six months.
struct Duration {
  int years = 0;
  int months = 0;
  int totalMonths() const { return 12 * years + months; }
};
Duration decodeDuration(float value);

// What an amount-or-reference field holds.
enum class ValueKind {
  AMOUNT,                     // zero or above: the amount itself
  REFERENCE,                  // -1..-32: entry -value of a mnemonic list
  CONTINUED_FROM_PRIOR_TERM,  // -66
  FIELD_MARKER,               // -99
  INVALID_REFERENCE,          // any other negative value: names no entry
};

struct ValueCode {
  ValueKind kind = ValueKind::AMOUNT;
  float amount = 0.0f;  // AMOUNT
  int entry = 0;        // REFERENCE: 1..32
};
ValueCode decodeValueCode(float value);
// The list entry that a field refers to, when it is a reference to an entry
// that the list holds (1..entryCount); nullopt otherwise.
std::optional<int> referenceEntry(float value, int entryCount);
// The field value that refers to entry k.
inline float referenceValue(int entry) { return -static_cast<float>(entry); }

// Recovery, alteration, commission and lease present-value figures: 100 and
// above (in absolute value) is dollars, below 100 dollars per square foot.
bool isDollarAmount(float figure);
// The figure in dollars for a space of squareFeet (references resolved first).
float dollarsOf(float figure, float squareFeet);

// The units of rents (min_rent_unit) and of sales and breakpoints
// (sales_volume_unit).
enum class AmountUnit { PER_YEAR = 1, PER_SQUARE_FOOT_PER_YEAR = 2, PER_SQUARE_FOOT_PER_MONTH = 3 };
// A unit number read from a file; nullopt when it is none of the three.
std::optional<AmountUnit> amountUnit(int code);

// Operators of the lines of a recovery of rates in combination.
enum class RateOperator { NONE = 0, ADD = 1, SUBTRACT = 2, FLOOR = 3, CEILING = 4, STOP = 5 };
inline constexpr int kCombinationLines = 5;
// Line k's (1..5) operator: digit k counted from the left of the five-digit
// number; a digit that names no operator, or a line out of 1..5, is NONE.
RateOperator rateOperator(float packedDigits, int line);
std::array<RateOperator, kCombinationLines> rateOperators(float packedDigits);
// The packed number for five operators.
float packRateOperators(const std::array<RateOperator, kCombinationLines>& operators);

// Years of the values of a direct-input recovery: C[6] = y3 x 10000 +
// y2 x 100 + y1, C[7] = y5 x 100 + y4, two-digit years (below 50 is 2000 and
// later). The calendar years of entries 1..5.
inline constexpr int kDirectInputYears = 5;
std::array<int, kDirectInputYears> directInputYears(float firstThree, float lastTwo);
int calendarYearOfTwoDigits(int twoDigitYear);
struct PackedYears {
  float firstThree = 0.0f;
  float lastTwo = 0.0f;
};
// The packed fields for five calendar years (each kept to its two digits).
PackedYears packDirectInputYears(const std::array<int, kDirectInputYears>& calendarYears);

// The four option digits of a CPI rental adjustment (C[8]), each 0 or 1;
// any other digit counts as 0.
struct CpiOptions {
  bool lumpSumPayment = false;  // thousands: 0 monthly, 1 lump sum
  bool accrualBasis = false;    // hundreds: 0 cash, 1 accrual
  bool calendarYear = false;    // tens: 0 lease year, 1 calendar year
  bool inLieuOfOverage = false;  // units: charged in lieu of overage rent (retail)
};
CpiOptions decodeCpiOptions(float digits);
float encodeCpiOptions(const CpiOptions& options);

// The adjustment interval of a CPI rental adjustment, months.times
// (12.03: every 12 months, 3 times, then continuous annual growth; 0 is
// continuous annual growth from the start).
struct AdjustmentInterval {
  int months = 0;
  int times = 0;
  bool continuousGrowth() const { return months == 0; }
};
AdjustmentInterval decodeAdjustmentInterval(float value);

// The base index of a CPI rental adjustment: values above 10 are the index
// value itself; others are years added to the occupancy year.
struct CpiBaseIndex {
  bool isIndexValue = false;
  float indexValue = 0.0f;     // when isIndexValue
  int yearsAfterOccupancy = 0;  // otherwise
};
CpiBaseIndex decodeCpiBaseIndex(float value);

}  // namespace lr::value_codes
