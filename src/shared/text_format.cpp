/*
 * Turns numbers and text into printed forms and reads such text back. Real numbers are first
 * reduced to decimal digits and a point position; plain number text and the numeric fields of
 * output templates are then both laid out from those digits, so rounding happens in decimal.
 * Templates are parsed once per thread into elements, and formatTemplate walks these while
 * consuming values. The CSV writer builds on the plain number text, while the CSV reader moves one
 * position through its content and passes fields to readNumber. Number lists have a reader of
 * their own, with fast paths that fall back step by step to readNumber.
 */
#include "shared/text_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace lr {

namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a real

// A non-negative real as significant digits and the place of the decimal
// point: value = 0.digits x 10^pointPosition. Zero has no digits.
struct DecimalDigits {
  // Holds no trailing zeros, and the first digit is never zero. 1200 is "12" with pointPosition 4,
  // and 0.05 is "5" with pointPosition -1.
  std::string digits;
  int pointPosition = 0;
};

// Splits the scientific text "d.ddde+xx" that std::to_chars writes.
DecimalDigits splitScientific(std::string_view text) {
  DecimalDigits result;
  const std::size_t exponentAt = text.find('e');
  for (std::size_t i = 0; i < exponentAt && i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      result.digits.push_back(text[i]);
    }
  }
  int exponent = 0;
  if (exponentAt != std::string_view::npos) {
    std::string_view exponentText = text.substr(exponentAt + 1);
    if (!exponentText.empty() && exponentText.front() == '+') {
      // std::from_chars accepts a minus sign but not a plus, so "+05" has to lose its sign first;
      // otherwise the exponent would stay 0.
      exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  }
  // Fixed precision output can end in zeros, as in "1.500e+00". They are dropped so that
  // digits.size() counts only significant digits, which the layout code relies on.
  while (result.digits.size() > 1 && result.digits.back() == '0') {
    result.digits.pop_back();
  }
  if (result.digits == "0") {
    result.digits.clear();
    return result;
  }
  // The scientific form has one digit before its point while DecimalDigits has none, hence the
  // extra one: 2.5 is "2.5e+00" and becomes "25" with pointPosition 1.
  result.pointPosition = exponent + 1;
  return result;
}

// Significant digits of |value|: the shortest form that reads back to the
// same value, or, when that needs more than maxDigits, the value rounded to
// maxDigits significant digits.
template <typename Real>
DecimalDigits significantDigits(Real value, int maxDigits) {
  char buffer[64];
  const Real magnitude = std::fabs(value);
  auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  DecimalDigits result = splitScientific(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
  if (result.digits.size() > static_cast<std::size_t>(maxDigits)) {
    // Rounds again from the value itself, not from the shortest digits, so that no number is
    // rounded twice. The precision counts digits after the point, so maxDigits - 1 gives maxDigits
    // significant ones.
    written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                            maxDigits - 1);
    result = splitScientific(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
  }
  return result;
}

// Largest magnitude below which every single-precision value has its
// integer part exactly in its shortest decimal form.
constexpr double kExactSingleLimit = 16777216.0;

bool isSingleValue(double value) {
  // The range test comes first and keeps the cast to float within its range. NaN and the
  // infinities fail it, so they count as not single.
  return std::fabs(value) < kExactSingleLimit &&
         static_cast<double>(static_cast<float>(value)) == value;
}

// The decimal a template value was written as (see formatTemplate).
DecimalDigits templateDigits(double value) {
  if (isSingleValue(value)) {
    // A single widened to double would show the noise of the widening: 0.1f as a double begins
    // 0.10000000149, but as a float its shortest digits are just "1". The limits here are high
    // enough that the shortest form is never cut.
    return significantDigits(static_cast<float>(value), std::numeric_limits<float>::max_digits10);
  }
  return significantDigits(value, std::numeric_limits<double>::max_digits10);
}

// Digits of |value| x 10^places rounded to an integer, halves away from
// zero, without leading zeros (empty for zero).
std::string scaledRoundedDigits(const DecimalDigits& decimal, int places) {
  if (decimal.digits.empty()) {
    return {};
  }
  // The number of leading digits that survive. For 2.675 with two places, "2675" and pointPosition
  // 1 give 3: "267" is kept and the following '5' rounds it to "268", meaning 2.68.
  const long long keep = static_cast<long long>(decimal.pointPosition) + places;
  // The first significant digit lies at least one place beyond the rounding digit, so the result
  // is zero: 0.05 with no places gives -1. A count of exactly 0 must go on, because 0.5 still
  // rounds up to "1".
  if (keep < 0) {
    return {};
  }
  const std::size_t keepCount = static_cast<std::size_t>(keep);
  if (keepCount >= decimal.digits.size()) {
    return decimal.digits + std::string(keepCount - decimal.digits.size(), '0');
  }
  std::string kept = decimal.digits.substr(0, keepCount);
  if (decimal.digits[keepCount] >= '5') {
    std::size_t i = kept.size();
    // Carries through trailing nines. 9.99 with one place keeps "99", which turns into "00" and
    // then gets a leading '1', giving "100" for 10.0.
    while (i > 0 && kept[i - 1] == '9') {
      kept[i - 1] = '0';
      --i;
    }
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  const std::size_t firstNonZero = kept.find_first_not_of('0');
  return firstNonZero == std::string::npos ? std::string() : kept.substr(firstNonZero);
}

// ---------------------------------------------------------------------------
// Plain number text

std::string plainRealText(bool negative, const DecimalDigits& decimal) {
  // Digits are empty for zero only, and the minus sign is dropped with them. This return also
  // guards digits.front() below.
  if (decimal.digits.empty()) {
    return " 0";
  }
  // A blank takes the place of the minus sign, so positive and negative numbers of equal length
  // line up.
  std::string text = negative ? "-" : " ";
  const std::string& digits = decimal.digits;
  const int exponent = decimal.pointPosition - 1;
  // Plain notation covers 0.01 up to just under 10000000. Outside that, 10000000 becomes " 1E+07"
  // and 0.001 becomes " 1E-03", with at least two exponent digits.
  if (exponent >= 7 || exponent < -2) {
    text += digits.front();
    if (digits.size() > 1) {
      text += '.';
      text.append(digits, 1);
    }
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    if (exponentDigits.size() < 2) {
      text += '0';
    }
    text += exponentDigits;
  } else if (exponent >= 0) {
    const std::size_t integerCount = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerCount) {
      text += digits;
      // Restores the zeros that were stripped from the digits: "12" with an exponent of 3 becomes
      // "1200".
      text.append(integerCount - digits.size(), '0');
    } else {
      text.append(digits, 0, integerCount);
      text += '.';
      text.append(digits, integerCount);
    }
  } else {
    text += '.';
    // No zero is written before the point. For 0.05 the exponent is -2, so one zero follows the
    // point and the text is " .05".
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  }
  return text;
}

// NaN and the infinities are written as zero. They must not reach significantDigits, since their
// std::to_chars text has no digits to split.
template <typename Real>
std::string realNumberText(Real value, int maxDigits) {
  if (!std::isfinite(value) || value == 0) {
    return " 0";
  }
  return plainRealText(value < 0, significantDigits(value, maxDigits));
}

// Plain text of a number handed to a template or written where its
// precision is not known: as a single when it is one.
std::string valueNumberText(double value) {
  // The overload sets the digit limit, 7 for float and 16 for double. The double that came from
  // 0.1f prints as " .1" this way instead of " .1000000014901161".
  return isSingleValue(value) ? numberText(static_cast<float>(value)) : numberText(value);
}

// ---------------------------------------------------------------------------
// Output templates

struct NumericField {
  // width is the number of template characters the field took up, with sign, dollars, commas and
  // point included: "+$$#,###.##" is 11 wide with 2 decimals. decimals is above zero only when
  // decimalPoint is set.
  bool plusSign = false;
  bool dollarSign = false;
  bool grouping = false;
  bool decimalPoint = false;
  int decimals = 0;
  std::size_t width = 0;
};

// kind tells which other member applies: literal for literal, number for number, textWidth for
// fixedText. A wholeText element needs none of them.
struct TemplateElement {
  enum class Kind { literal, number, fixedText, wholeText };
  Kind kind = Kind::literal;
  std::string literal;
  NumericField number;
  std::size_t textWidth = 0;
};

// A lone '$', a '+' or a '.' without the right characters after it is ordinary text. Reads beyond
// the end yield '\0', which matches no field character, so no bounds checks are needed here.
bool startsNumericField(std::string_view tmpl, std::size_t at) {
  const auto charAt = [&](std::size_t i) { return i < tmpl.size() ? tmpl[i] : '\0'; };
  const char first = charAt(at);
  if (first == '#') {
    return true;
  }
  if (first == '.') {
    return charAt(at + 1) == '#';
  }
  if (first == '$') {
    return charAt(at + 1) == '$';
  }
  if (first == '+') {
    const char next = charAt(at + 1);
    return next == '#' || (next == '$' && charAt(at + 2) == '$') || (next == '.' && charAt(at + 2) == '#');
  }
  return false;
}

// Reads the numeric field that starts at `at`; moves `at` past it.
NumericField readNumericField(std::string_view tmpl, std::size_t& at) {
  NumericField field;
  if (tmpl[at] == '+') {
    field.plusSign = true;
    ++field.width;
    ++at;
  }
  if (tmpl.substr(at, 2) == "$$") {
    field.dollarSign = true;
    field.width += 2;
    at += 2;
  }
  // A comma anywhere in this run turns grouping on and still counts as a place, even as the last
  // character: "##," is a grouped field 3 wide.
  while (at < tmpl.size() && (tmpl[at] == '#' || tmpl[at] == ',')) {
    if (tmpl[at] == ',') {
      field.grouping = true;
    }
    ++field.width;
    ++at;
  }
  // The point belongs to the field only if a '#' follows. In "##." it stays literal, so a field
  // can end a sentence.
  if (at + 1 < tmpl.size() && tmpl[at] == '.' && tmpl[at + 1] == '#') {
    field.decimalPoint = true;
    ++field.width;
    ++at;
    while (at < tmpl.size() && tmpl[at] == '#') {
      ++field.decimals;
      ++field.width;
      ++at;
    }
  }
  return field;
}

// Width of the text field "\  \" starting at `at`, or 0 when the backslash
// there does not open one.
std::size_t fixedTextFieldWidth(std::string_view tmpl, std::size_t at) {
  // Only blanks may stand between the two backslashes, and both count towards the width: two
  // backslashes with two blanks between them make 4, and a pair with nothing between makes 2, the
  // smallest field.
  std::size_t close = at + 1;
  while (close < tmpl.size() && tmpl[close] == ' ') {
    ++close;
  }
  if (close < tmpl.size() && tmpl[close] == '\\') {
    return close - at + 1;
  }
  return 0;
}

// Each branch moves `at` forward by at least one character, so the loop ends. Neighbouring literal
// characters are gathered into one element, which keeps the list short for the repeated walks in
// formatTemplate.
std::vector<TemplateElement> parseTemplate(std::string_view tmpl) {
  std::vector<TemplateElement> elements;
  const auto addLiteral = [&](char c) {
    if (elements.empty() || elements.back().kind != TemplateElement::Kind::literal) {
      elements.emplace_back();
    }
    elements.back().literal += c;
  };
  std::size_t at = 0;
  while (at < tmpl.size()) {
    const char c = tmpl[at];
    if (startsNumericField(tmpl, at)) {
      TemplateElement element;
      element.kind = TemplateElement::Kind::number;
      element.number = readNumericField(tmpl, at);
      elements.push_back(std::move(element));
    } else if (c == '\\' && fixedTextFieldWidth(tmpl, at) > 0) {
      TemplateElement element;
      element.kind = TemplateElement::Kind::fixedText;
      element.textWidth = fixedTextFieldWidth(tmpl, at);
      at += element.textWidth;
      elements.push_back(std::move(element));
    } else if (c == '&') {
      TemplateElement element;
      element.kind = TemplateElement::Kind::wholeText;
      elements.push_back(std::move(element));
      // An underscore makes the next character literal, so "_#" prints "#" and starts no field. An
      // underscore at the very end has nothing to escape and prints as itself.
      ++at;
    } else if (c == '_' && at + 1 < tmpl.size()) {
      addLiteral(tmpl[at + 1]);
      at += 2;
    } else {
      addLiteral(c);
      ++at;
    }
  }
  return elements;
}

// A comma goes in wherever the count of digits still to come is a multiple of three: "1234567"
// gets one before the '2' and one before the '5'. Empty input stays empty.
std::string groupedByThousands(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return grouped;
}

// scaledRoundedDigits of a template value. A whole number below 2^24 is its
// own shortest decimal, so its digits need no search.
std::string templateScaledDigits(double value, int places) {
  const double magnitude = std::fabs(value);
  if (magnitude < kExactSingleLimit && magnitude == std::floor(magnitude)) {
    if (magnitude == 0) {
      return {};
    }
    std::string digits = std::to_string(static_cast<long long>(magnitude));
    // Appending zeros scales by a power of ten: 12 with two places becomes "1200", the same text
    // the decimal route would give.
    digits.append(static_cast<std::size_t>(places), '0');
    return digits;
  }
  return scaledRoundedDigits(templateDigits(value), places);
}

// Builds sign, dollar, integer part and fraction without padding, then fits them to the field
// width. The scaled digits are split from the right: 1234 with two decimals is "12" and "34".
std::string formatNumericField(const NumericField& field, double value) {
  if (!std::isfinite(value)) {
    value = 0;
  }
  const std::string scaled = templateScaledDigits(value, field.decimals);
  const std::size_t decimals = static_cast<std::size_t>(field.decimals);
  std::string integerDigits;
  std::string fractionDigits;
  if (scaled.size() > decimals) {
    integerDigits = scaled.substr(0, scaled.size() - decimals);
    fractionDigits = scaled.substr(scaled.size() - decimals);
  } else {
    // Too few digits for an integer part: 0.05 with two decimals scales to "5" and needs a zero in
    // front to read "05".
    fractionDigits = std::string(decimals - scaled.size(), '0') + scaled;
  }
  // A value that rounds to zero is written without a sign of its own.
  const bool negative = value < 0 && !scaled.empty();

  std::string sign;
  if (field.plusSign) {
    sign = negative ? "-" : "+";
  } else if (negative) {
    sign = "-";
  }
  const std::string dollar = field.dollarSign ? "$" : "";
  std::string integerText = field.grouping ? groupedByThousands(integerDigits) : integerDigits;
  // Without a decimal point there would be no digit at all for zero, so one is forced. With a
  // point the integer part may stay empty for now and is settled once the room is known.
  if (integerText.empty() && !field.decimalPoint) {
    integerText = "0";
  }
  const std::string fraction = field.decimalPoint ? "." + fractionDigits : std::string();

  std::string body = sign + dollar + integerText + fraction;
  // A value too wide is written in full after a percent sign and never cut: 123 in "##" gives
  // "%123", which pushes the rest of the line to the right.
  if (body.size() > field.width) {
    return "%" + body;
  }
  // The zero before the point is written only if there is room: 0.25 is "0.25" in "#.##" but ".25"
  // in ".##".
  if (integerText.empty() && body.size() < field.width) {
    body = sign + dollar + "0" + fraction;
  }
  return std::string(field.width - body.size(), ' ') + body;
}

// Text given to a numeric field goes through readNumber, so "12 km" counts as 12 and text that
// does not start with a number as 0.
double templateNumber(const FormatValue& value) {
  if (const double* number = std::get_if<double>(&value)) {
    return *number;
  }
  return readNumber(std::get<std::string>(value));
}

// A number given to a text field is written as plain number text, with its leading blank or minus
// sign.
std::string templateText(const FormatValue& value) {
  if (const std::string* text = std::get_if<std::string>(&value)) {
    return *text;
  }
  return valueNumberText(std::get<double>(value));
}

}  // namespace

// ---------------------------------------------------------------------------

std::string formatTemplate(std::string_view tmpl, std::initializer_list<FormatValue> values) {
  // The span points into the initializer list, which lives until the call returns.
  return formatTemplate(tmpl, std::span<const FormatValue>(values.begin(), values.size()));
}

namespace {

// The templates met so far, each read once; forgotten all together when many
// have gathered (a program that builds templates of its own as it goes).
struct TextHash {
  using is_transparent = void;
  // Together with std::equal_to<> this lets the map be searched with a string_view, so a template
  // already known is found without building a std::string.
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
// The reference points into the thread's own map. Adding other templates leaves it valid, but a
// later call may clear the map, so use it only until the next call on the same thread. No lock is
// needed.
const std::vector<TemplateElement>& parsedTemplate(std::string_view tmpl) {
  constexpr std::size_t kMostTemplatesKept = 1024;
  thread_local std::unordered_map<std::string, std::vector<TemplateElement>, TextHash, std::equal_to<>> parsed;
  if (const auto it = parsed.find(tmpl); it != parsed.end()) {
    return it->second;
  }
  if (parsed.size() >= kMostTemplatesKept) {
    parsed.clear();
  }
  return parsed.emplace(std::string(tmpl), parseTemplate(tmpl)).first->second;
}

}  // namespace

// Repeats the template until the values run out: "#;" with 1 and 2 gives "1;2;". Output stops at
// the first field that has no value, after the literal text before it, so "a#b" without values
// gives "a".
std::string formatTemplate(std::string_view tmpl, std::span<const FormatValue> values) {
  const std::vector<TemplateElement>& elements = parsedTemplate(tmpl);
  bool hasField = false;
  for (const TemplateElement& element : elements) {
    // A template made of literals alone uses up no values. Without this flag the loop below would
    // never end when values are passed to it.
    hasField = hasField || element.kind != TemplateElement::Kind::literal;
  }

  std::string output;
  std::size_t nextValue = 0;
  do {
    for (const TemplateElement& element : elements) {
      if (element.kind == TemplateElement::Kind::literal) {
        output += element.literal;
        continue;
      }
      if (nextValue >= values.size()) {
        return output;
      }
      const FormatValue& value = values[nextValue++];
      switch (element.kind) {
        case TemplateElement::Kind::number:
          output += formatNumericField(element.number, templateNumber(value));
          break;
        case TemplateElement::Kind::fixedText: {
          std::string text = templateText(value);
          // Cuts longer text on the right or pads shorter text with blanks, so the field is
          // exactly its width.
          text.resize(element.textWidth, ' ');
          output += text;
          break;
        }
        case TemplateElement::Kind::wholeText:
          output += templateText(value);
          break;
        case TemplateElement::Kind::literal:
          break;
      }
    }
  } while (hasField && nextValue < values.size());
  return output;
}

// std::to_string already writes the minus sign, so only zero and positive values get the blank
// that holds its place.
std::string numberText(int value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

// Seven significant digits at most: 1.0f / 3 needs eight to read back exactly and is rounded to "
// .3333333".
std::string numberText(float value) {
  return realNumberText(value, 7);
}

std::string numberText(double value) {
  return realNumberText(value, 16);
}

// Adds the blank that separates a number from whatever is written after it.
std::string numberItemText(int value) {
  return numberText(value) + " ";
}

std::string numberItemText(float value) {
  return numberText(value) + " ";
}

std::string numberItemText(double value) {
  return numberText(value) + " ";
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Casting a double outside the range
// of long long is undefined, so such values are clamped first and NaN becomes 0.
long long detail::roundHalfAwayBeyondFractions(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  // 2^63 as a double; every double below it converts exactly.
  constexpr double kLimit = 9223372036854775808.0;
  const double rounded = std::round(value);
  if (rounded >= kLimit) {
    return std::numeric_limits<long long>::max();
  }
  // The two limits are tested differently because -2^63 itself fits in a long long while +2^63
  // does not.
  if (rounded < -kLimit) {
    return std::numeric_limits<long long>::min();
  }
  return static_cast<long long>(rounded);
}

// Right-aligns value in width characters, or writes it in full after '%' if it is longer: width 3
// gives " 12" for 12 and "%1234" for 1234. The buffer must have room for width characters, or for
// the number plus one if that is more. No terminator is written; the end of the text is returned.
char* writeWholeField(char* at, long long value, int width) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
  const auto length = static_cast<int>(written.ptr - digits);
  // The fields are a few characters wide: written a character at a time
  // rather than through the library's copies.
  if (length > width) *at++ = '%';
  for (int blanks = width - length; blanks > 0; --blanks) *at++ = ' ';
  for (const char* digit = digits; digit != written.ptr; ++digit) *at++ = *digit;
  return at;
}

// Grows the string to an upper bound, writes in place, then shrinks it to the pointer returned.
// kMostWholeFieldChars has to cover the longest number, 20 characters, and its '%', as width may
// be zero or negative.
void appendWholeField(std::string& out, long long value, int width) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(std::max(width, 0)) + kMostWholeFieldChars);
  out.resize(static_cast<std::size_t>(writeWholeField(out.data() + at, value, width) - out.data()));
}

// Reads the number at the start of the text and ignores what follows it. Leading blanks, a sign, a
// missing integer or fraction part and the exponent letters E and D in either case are accepted.
// Without any digit the result is 0, so a caller cannot tell bad text from a written zero.
double readNumber(std::string_view text) {
  std::size_t at = 0;
  const auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::string integerDigits;
  while (isDigit(at)) {
    integerDigits += text[at++];
  }
  std::string fractionDigits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (isDigit(at)) {
      fractionDigits += text[at++];
    }
  }
  if (integerDigits.empty() && fractionDigits.empty()) {
    return 0;
  }
  long long exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    std::size_t exponentAt = at + 1;
    bool exponentNegative = false;
    if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
      exponentNegative = text[exponentAt] == '-';
      ++exponentAt;
    }
    constexpr long long kExponentCap = 100000;
    while (isDigit(exponentAt)) {
      // Capping at every step keeps a long run of exponent digits from overflowing. The digits are
      // still consumed after the cap is reached.
      exponent = std::min(exponent * 10 + (text[exponentAt] - '0'), kExponentCap);
      ++exponentAt;
    }
    if (exponentNegative) {
      exponent = -exponent;
    }
  }

  // std::from_chars knows neither a plus sign in front nor the letter D, so the parts are put
  // together in one form it accepts: "-.5D3" is read as "0.5e3" and the sign is applied at the
  // end.
  const std::string normalized = (integerDigits.empty() ? "0" : integerDigits) + "." +
                                 (fractionDigits.empty() ? "0" : fractionDigits) + "e" +
                                 std::to_string(exponent);
  double value = 0;
  const auto [end, error] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    const std::size_t firstSignificant = integerDigits.find_first_not_of('0');
    // The error does not say whether the number was too large or too small, so its decimal place
    // decides. "1E400" gives 401 and becomes the largest double; "1E-400" gives -399 and becomes
    // 0.
    const long long magnitude =
        firstSignificant == std::string::npos
            ? exponent - static_cast<long long>(fractionDigits.find_first_not_of('0'))
            : exponent + static_cast<long long>(integerDigits.size() - firstSignificant);
    value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
  } else if (error != std::errc()) {
    value = 0;
  }
  // Returns a plain zero, so "-0" does not become a negative zero.
  if (value == 0) {
    return 0;
  }
  return negative ? -value : value;
}

// ---------------------------------------------------------------------------
// Comma-separated lines

void CsvLineWriter::separate() {
  if (!empty_) {
    values_ += ',';
  }
  empty_ = false;
}

CsvLineWriter& CsvLineWriter::text(std::string_view value) {
  separate();
  values_ += '"';
  for (const char c : value) {
    // CsvReader::text ends a value at the next double quote and knows no escape, so a quote inside
    // the value is turned into an apostrophe to keep the field whole.
    values_ += c == '"' ? '\'' : c;
  }
  values_ += '"';
  return *this;
}

namespace {
// Numbers carry a blank in place of a plus sign, which has no use in a comma-separated line. A
// minus sign stays.
std::string withoutLeadingBlank(std::string text) {
  if (!text.empty() && text.front() == ' ') {
    text.erase(0, 1);
  }
  return text;
}
}  // namespace

CsvLineWriter& CsvLineWriter::number(int value) {
  separate();
  values_ += withoutLeadingBlank(numberText(value));
  return *this;
}

CsvLineWriter& CsvLineWriter::number(float value) {
  separate();
  values_ += withoutLeadingBlank(numberText(value));
  return *this;
}

CsvLineWriter& CsvLineWriter::number(double value) {
  separate();
  values_ += withoutLeadingBlank(numberText(value));
  return *this;
}

// Only adds the line end to a copy: the values stay, and later ones are appended to the same line.
std::string CsvLineWriter::line() const {
  return values_ + "\r\n";
}

CsvReader::CsvReader(std::string content) : content_(std::move(content)) {}

namespace {
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}
}  // namespace

// Line ends are skipped like blanks, so values are read on from one line to the next. Returns
// false once nothing but blanks and line ends is left.
bool CsvReader::skipToValue() {
  while (position_ < content_.size() && (content_[position_] == ' ' || isLineEnd(content_[position_]))) {
    ++position_;
  }
  return position_ < content_.size();
}

// The view points into content_ and stays valid while the reader and its content do, so text()
// copies it before handing it out. Two commas in a row yield an empty field, which number() reads
// as 0.
std::string_view CsvReader::unquotedField() {
  const std::size_t start = position_;
  while (position_ < content_.size() && content_[position_] != ',' && !isLineEnd(content_[position_])) {
    ++position_;
  }
  std::string_view field(content_.data() + start, position_ - start);
  while (!field.empty() && field.back() == ' ') {
    field.remove_suffix(1);
  }
  skipTerminator();
  return field;
}

// Moves past the comma or line end that ends the current value.
void CsvReader::skipTerminator() {
  if (position_ >= content_.size()) {
    return;
  }
  if (content_[position_] == ',' || content_[position_] == '\n') {
    ++position_;
  } else if (content_[position_] == '\r') {
    ++position_;
    // "\r\n" counts as one line end, while a lone '\r' or '\n' also ends a value.
    if (position_ < content_.size() && content_[position_] == '\n') {
      ++position_;
    }
  }
}

std::optional<std::string> CsvReader::text() {
  if (!skipToValue()) {
    return std::nullopt;
  }
  if (content_[position_] != '"') {
    return std::string(unquotedField());
  }
  const std::size_t start = position_ + 1;
  const std::size_t close = content_.find('"', start);
  // Commas and line ends inside the quotes belong to the value. Without a closing quote the value
  // runs to the end of the content.
  const std::size_t end = close == std::string::npos ? content_.size() : close;
  std::string value = content_.substr(start, end - start);
  position_ = close == std::string::npos ? content_.size() : close + 1;
  // Anything between the closing quote and the comma or line end is dropped.
  while (position_ < content_.size() && content_[position_] != ',' && !isLineEnd(content_[position_])) {
    ++position_;
  }
  skipTerminator();
  return value;
}

// Nothing is returned only at the end of the content. A field that is no number gives 0 through
// readNumber.
std::optional<double> CsvReader::number() {
  if (!skipToValue()) {
    return std::nullopt;
  }
  return readNumber(unquotedField());
}

std::optional<int> CsvReader::integer() {
  const std::optional<double> value = number();
  if (!value) {
    return std::nullopt;
  }
  const long long rounded = roundHalfAway(*value);
  // Clamps instead of casting a value an int cannot hold, so 3000000000 becomes the largest int.
  if (rounded > std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  if (rounded < std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(rounded);
}

// Looks ahead without moving the position, and agrees with skipToValue on what counts as empty.
bool CsvReader::atEnd() const {
  for (std::size_t i = position_; i < content_.size(); ++i) {
    if (content_[i] != ' ' && !isLineEnd(content_[i])) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Printer

std::string printerSequenceBytes(int printerSequenceChoice, const std::array<std::string, 5>& sequences) {
  // The decimal digits of the choice pick sequences numbered from 1, last digit first: 21 sends
  // sequence 1, then sequence 2. A digit of 0 or above 5 ends the list, and digits beyond the
  // third are ignored.
  std::string bytes;
  if (printerSequenceChoice <= 0) {
    return bytes;
  }
  int remaining = printerSequenceChoice;
  for (int place = 0; place < 3; ++place) {
    const int digit = remaining % 10;
    remaining /= 10;
    if (digit == 0 || digit > static_cast<int>(sequences.size())) {
      break;
    }
    std::string sequence = sequences[static_cast<std::size_t>(digit - 1)];
    // Padding gives the substr calls below a fixed length to work on. Codes missing from a short
    // sequence are then blanks, which read as 0.
    sequence.resize(kPrinterSequenceLength, ' ');
    for (std::size_t code = 0; code < kPrinterSequenceCodes; ++code) {
      // Each code is three characters of decimal text, so "027" gives the byte 27. Values outside
      // 0 to 255 become a zero byte, which keeps the number of bytes per sequence constant.
      const long long value = roundHalfAway(readNumber(std::string_view(sequence).substr(3 * code, 3)));
      bytes += static_cast<char>(value >= 0 && value <= 255 ? static_cast<unsigned char>(value) : 0);
    }
  }
  return bytes;
}

// Without a form feed the page is filled with empty lines: 60 used of 66 gives six. A page already
// full or overrun adds none.
std::string pageEnd(bool useFormFeed, bool toPrinter, int linesUsed, int linesPerPage) {
  if (useFormFeed && toPrinter) {
    return "\f";
  }
  std::string blankLines;
  for (int line = linesUsed; line < linesPerPage; ++line) {
    blankLines += "\r\n";
  }
  return blankLines;
}

// Stricter than readNumber: the whole text has to be a whole number, or nothing is returned. "12",
// "-12." and "12.00" pass; "12.5", "+12", ".0" and "12 km" do not.
std::optional<int> readWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const std::size_t digitsFrom = i;
  long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // The cap keeps the sum from overflowing and the result within an int. Larger numbers come
    // back as 100000, or -100000 with a minus sign.
    value = std::min(value * 10 + (text[i] - '0'), 100000L);
    ++i;
  }
  if (i == digitsFrom) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] == '0') ++i;
  }
  if (i != text.size()) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(0, count)), ' '); }

// Also drops a '\r' at the end, which stays behind when a "\r\n" text is split at '\n'. The result
// is a view into the caller's text.
std::string_view trimmedField(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

namespace {

// Takes an optional sign, digits and at most one point, and nothing else: an exponent or other
// trailing text gives no value, although readNumber would accept it. This check is what makes the
// final call to readNumber strict.
std::optional<double> decimalField(std::string_view text) {
  text = trimmedField(text);
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // A whole number of up to 15 digits is exact as a double: it is read
  // here, as readNumber would read it, without building its text anew.
  constexpr std::size_t kExactDigits = 15;
  std::size_t digits = 0;
  long long whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Digits after the fifteenth are counted but not added, so `whole` cannot overflow. The count
    // then sends such numbers to readNumber below.
    if (digits < kExactDigits) whole = whole * 10 + (text[i] - '0');
    ++i, ++digits;
  }
  bool fraction = false;
  if (i < text.size() && text[i] == '.') {
    fraction = true;
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != text.size()) return std::nullopt;
  if (!fraction && digits <= kExactDigits) {
    if (whole == 0) return 0.0;
    return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  }
  return readNumber(text);
}

}  // namespace

namespace {

bool isFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A field that is blanks, a "-" or none, up to 15 digits and blanks, up to
// the comma that ends it (or the end of the line), read in one pass as
// decimalField reads it: its value, and `at` moved to the comma or the end.
// Nothing when the field is of any other form.
std::optional<double> plainWholeField(std::string_view line, std::size_t& at) {
  std::size_t i = at;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const bool negative = i < line.size() && line[i] == '-';
  if (negative) ++i;
  const std::size_t first = i;
  long long whole = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - first < 15) whole = whole * 10 + (line[i++] - '0');
  // `at` is still untouched here, so the caller can read the same field again with decimalField.
  if (i == first) return std::nullopt;
  while (i < line.size() && isFieldBlank(line[i])) ++i;
  // A sixteenth digit, a point or any other character stops here, so a longer number is refused
  // and never cut short.
  if (i < line.size() && line[i] != ',') return std::nullopt;
  at = i;
  if (whole == 0) return 0.0;
  return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
}

}  // namespace

// Nothing is returned if any field is not a number, and that includes an empty line.
std::optional<std::vector<double>> readNumberList(std::string_view line) {
  std::vector<double> values;
  if (!appendNumberList(line, values)) return std::nullopt;
  return values;
}

// Appends the whole line or nothing: if a field fails, values goes back to its former length. An
// empty field fails too, so a comma at the end of the line makes the line fail.
bool appendNumberList(std::string_view line, std::vector<double>& values) {
  const std::size_t kept = values.size();
  // Room for the amounts of a transfer file line (", 1234" each) without a
  // pass to count them; a vector that holds many lines grows by doubling.
  const std::size_t room = line.size() / 5 + 8;
  // Reserving just what this line needs would reallocate on almost every call for a growing
  // vector, so the capacity at least doubles. The room is an estimate, and push_back still grows
  // the vector if a line holds more.
  if (values.capacity() - kept < room) values.reserve(std::max(kept + room, 2 * values.capacity()));
  std::size_t at = 0;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  // The last field read in the tight loop below with the comma after it,
  // when that is at most eight bytes: a field of the same bytes (an amount
  // that stays the same month after month) has the same value, found by
  // comparing eight bytes at once.
  const char* repeat = nullptr;
  std::uint64_t repeatMask = 0;
  std::size_t repeatLength = 0;
  double repeatValue = 0.0;
  for (;;) {
    const char* p = begin + at;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes must remain after p. The earlier field starts before p, so its eight bytes
      // then lie within the line as well.
      if (repeatLength != 0 && end - p >= 8) {
        std::uint64_t field;
        std::uint64_t before;
        std::memcpy(&field, p, sizeof field);
        std::memcpy(&before, repeat, sizeof before);
        // On a little-endian machine the first characters sit in the low bytes, so the mask
        // compares just the field and its comma. For " 1234," that is six bytes, or the low 48
        // bits.
        if (((field ^ before) & repeatMask) == 0) {
          values.push_back(repeatValue);
          at += repeatLength;
          continue;
        }
      }
    }
    // The common field, a whole number of up to 15 digits with blanks before
    // it and its comma (or the end) right after it, is read in one tight loop.
    while (p < end && *p == ' ') ++p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    long long whole = 0;
    // Stopping after 15 digits keeps the value exact as a double. With a sixteenth digit, *p is
    // neither the end nor a comma, so the field falls through to the slower readers.
    const char* const lastDigit = end - digits > 15 ? digits + 15 : end;
    while (p < lastDigit && static_cast<unsigned char>(*p - '0') < 10) whole = whole * 10 + (*p++ - '0');
    if (p != digits && (p == end || *p == ',')) {
      const double value = whole == 0 ? 0.0 : negative ? -static_cast<double>(whole) : static_cast<double>(whole);
      values.push_back(value);
      if (p == end) return true;
      const std::size_t next = static_cast<std::size_t>(p - begin) + 1;
      repeatLength = next - at <= 8 ? next - at : 0;
      // Shifting a 64-bit value by 64 is undefined, so a length of 8 gets its full mask
      // separately. A length of 0 means the field was too long to remember and turns the
      // comparison off.
      repeatMask = repeatLength == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * repeatLength)) - 1;
      // The remembered bytes start at `at`, before any leading blanks, so this has to come before
      // `at` moves on.
      repeat = begin + at;
      repeatValue = value;
      at = next;
      continue;
    }
    // Starts over from `at`, not from p. plainWholeField adds tabs and trailing blanks;
    // decimalField then adds plus signs, fractions and longer numbers.
    std::optional<double> value = plainWholeField(line, at);
    if (!value) {
      const std::size_t comma = line.find(',', at);
      value = decimalField(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
      if (!value) {
        values.resize(kept);
        return false;
      }
      at = comma == std::string_view::npos ? line.size() : comma;
    }
    values.push_back(*value);
    if (at >= line.size()) return true;
    // If the comma was the last character, the next round finds an empty field and the line is
    // refused.
    ++at;  // past the comma
  }
}

// Makes the same replacement as CsvLineWriter::text, so text passed through here is written there
// unchanged.
std::string quotable(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

// Strips zero characters as well as blanks, as found in text from a fixed-size field. Tabs and
// line ends stay.
std::string trimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

}  // namespace lr
