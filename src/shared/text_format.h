#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// The text forms shared by screens, printed reports and files: output
// templates, the plain text of a number, comma-separated lines and their
// reading counterparts, printer control sequences and page ends.
namespace lr {

// A value handed to an output template: a number or a text.
using FormatValue = std::variant<double, std::string>;

// Applies an output template to the values, taken in order, one per field.
//
// Fields:
//   #      one digit position of a numeric field
//   .      decimal point inside a numeric field (or starting one before #)
//   ,      inside a numeric field left of its point (or at its end): digits
//          are grouped by three with commas; counts as one more position
//   $$     at the start of a numeric field: two positions, a dollar sign
//          written just left of the first digit
//   +      at the start of a numeric field: one position showing "+" for
//          0 and above, "-" for negative values
//   \  \   text field as wide as the backslashes and the blanks between
//   &      text field writing the whole text
//   _      writes the next character literally
// Every other character is copied.
//
// A number is rounded to the field's decimal places, halves away from zero,
// and written right-aligned; a negative value spends one position on its
// "-" (unless the field starts with "+"); with decimal places a "0" is put
// before the point where room allows. A number that does not fit is written
// in full after a "%". The template is used again from its start while
// values remain; output stops at the first field without a value, after the
// literal text before it. A template without fields is written once.
//
// A number is rounded as the decimal it was written as: the shortest
// decimal that reads back to the same single-precision value when it is one
// (below 2^24), else to the same double. So 2.675f in "#.##" gives "2.68".
// A text handed to a numeric field is read as a number; a number handed to
// a text field is written as its plain number text. Infinities and NaN are
// written as 0.
std::string formatTemplate(std::string_view tmpl, std::initializer_list<FormatValue> values);
std::string formatTemplate(std::string_view tmpl, std::span<const FormatValue> values);

namespace detail {
template <typename Value>
inline constexpr bool kIsTemplateNumber =
    std::is_arithmetic_v<Value> && !std::is_same_v<Value, bool> && !std::is_same_v<Value, char>;
template <typename Value>
inline constexpr bool kIsTemplateText = std::is_convertible_v<const Value&, std::string_view>;

template <typename Value>
FormatValue toFormatValue(const Value& value) {
  if constexpr (kIsTemplateNumber<Value>) {
    return FormatValue{static_cast<double>(value)};
  } else {
    return FormatValue{std::string(std::string_view(value))};
  }
}
}  // namespace detail

// Convenience form taking the values directly, integers included:
// formatTemplate("## BY ##", width, depth).
template <typename... Values>
  requires(sizeof...(Values) > 0 &&
           ((detail::kIsTemplateNumber<Values> || detail::kIsTemplateText<Values>) && ...))
std::string formatTemplate(std::string_view tmpl, const Values&... values) {
  const std::array<FormatValue, sizeof...(Values)> list{detail::toFormatValue(values)...};
  return formatTemplate(tmpl, std::span<const FormatValue>(list));
}

// Plain number text: a blank or "-", then the number. Reals take the
// shortest form with at most 7 significant digits (float) or 16 (double),
// with no trailing zeros or point and no "0" before the point below 1
// (0.5 is " .5"); from 10 million up and below 0.01 they take exponent form
// (" 1.234568E+07", "-5E-03"). Infinities and NaN are written as " 0".
std::string numberText(int value);
std::string numberText(float value);
std::string numberText(double value);

// A number written as an item of its own on the screen, the printer or a
// text file: its plain text followed by one blank.
std::string numberItemText(int value);
std::string numberItemText(float value);
std::string numberItemText(double value);

// Halves away from zero, as the system rounds money (x + 0.5 sign(x)
// truncated toward zero). NaN gives 0; values beyond the range of the result
// are held at its limits.
namespace detail {
long long roundHalfAwayBeyondFractions(double value);
}  // namespace detail
inline long long roundHalfAway(double value) {
  // Below 2^52 the whole part and the rest are found exactly without the
  // library's rounding; at and above it every double is whole already, and
  // NaN and the ends of the range are handled out of line.
  constexpr double kFractionsEnd = 4503599627370496.0;
  if (std::fabs(value) < kFractionsEnd) {
    long long whole = static_cast<long long>(value);
    const double rest = value - static_cast<double>(whole);
    if (rest >= 0.5) {
      ++whole;
    } else if (rest <= -0.5) {
      --whole;
    }
    return whole;
  }
  return detail::roundHalfAwayBeyondFractions(value);
}

// A whole number as a plain numeric field of `width` positions ("###")
// writes it, appended to `out`: right-aligned, "-" before a negative number,
// "%" and the whole number when it does not fit. The same text as
// formatTemplate gives, without the work of reading a template.
void appendWholeField(std::string& out, long long value, int width);
// The same field written at `at`, which has room for `width` characters and
// kMostWholeFieldChars more; returns the end of what was written.
inline constexpr std::size_t kMostWholeFieldChars = 21;
char* writeWholeField(char* at, long long value, int width);

// Reads a number from text: leading blanks skipped, then an optional sign,
// digits, an optional point with digits and an optional exponent (E or D,
// optional sign, digits); reading stops at the first character that does
// not fit. An empty or non-numeric text reads as 0. Values too large for a
// double are held at its largest finite value.
double readNumber(std::string_view text);

// A typed answer that must be a whole number: blanks around it, an optional
// "-", digits, and at most a point followed by zeros ("3.0" is 3). Anything
// else ("1.5", "1-2", ".", "") is not a whole number.
std::optional<int> readWholeNumber(std::string_view text);

// A field of a text file without the blanks, tabs and carriage return
// around it.
std::string_view trimmedField(std::string_view text);

// The numbers of a line of a text transfer file: decimal numbers (an
// optional sign, digits, an optional point with digits, blanks around them)
// separated by commas; nullopt when any field is not such a number.
std::optional<std::vector<double>> readNumberList(std::string_view line);
// The same numbers appended to `values`, for a reader that keeps the numbers
// of many lines in one vector; false (with `values` as it was) when a field
// is not a number.
bool appendNumberList(std::string_view line, std::vector<double>& values);

// `count` blanks (none for a count below 1): the padding of screen, report
// and file lines.
std::string blanks(int count);

// A text for a quoted field of an output file: every double quote, which
// would end the field early, written as a single quote.
std::string quotable(std::string text);

// A stored text with its trailing blanks cut; zero bytes (a text never
// typed) count as blanks.
std::string trimmedRight(std::string text);

// Builds one comma-separated line: values separated by single commas, texts
// in double quotes, numbers as their plain text without the leading blank.
// A text cannot carry a double quote inside its quotes; each one is written
// as a single quote (').
class CsvLineWriter {
 public:
  CsvLineWriter& text(std::string_view value);
  CsvLineWriter& number(int value);
  CsvLineWriter& number(float value);
  CsvLineWriter& number(double value);
  // The line with its carriage return and line feed.
  std::string line() const;

 private:
  void separate();
  std::string values_;
  bool empty_ = true;
};

// Reads comma-separated values, one of a declared kind at a time, from the
// whole content of a text file (lines end with CR LF or LF). Leading blanks
// are skipped; a value that starts a line may follow an earlier line that
// ended before all values were read. A quoted text runs to the next double
// quote; an unquoted text to the next comma or line end, trailing blanks
// removed. Each read returns nullopt when the content has no value left.
class CsvReader {
 public:
  explicit CsvReader(std::string content);

  std::optional<std::string> text();
  std::optional<double> number();
  // A number rounded to the nearest integer (held at the limits of int).
  std::optional<int> integer();
  // True when only blanks and line ends are left.
  bool atEnd() const;

 private:
  bool skipToValue();
  std::string_view unquotedField();
  void skipTerminator();

  std::string content_;
  std::size_t position_ = 0;
};

// Number of characters in a stored printer sequence: 20 codes of three
// digits each (three blanks for an empty place).
inline constexpr std::size_t kPrinterSequenceLength = 60;
inline constexpr std::size_t kPrinterSequenceCodes = 20;

// The bytes to send to the printer for printer_sequence_choice: its units,
// tens and hundreds digits name sequences 1..5 in the order they are sent;
// a 0 digit (or a digit naming no sequence) ends the list. Each sequence
// sends 20 characters, one per three-digit code; a code outside 0..255
// sends character 0, as an empty place does.
std::string printerSequenceBytes(int printerSequenceChoice,
                                 const std::array<std::string, 5>& sequences);

// The end of a printed page: a form feed (12) when use_form_feed is on and
// the output goes to the printer, else CR LF blank lines from linesUsed up to
// linesPerPage.
std::string pageEnd(bool useFormFeed, bool toPrinter, int linesUsed, int linesPerPage);

}  // namespace lr
