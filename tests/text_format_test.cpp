/*
 * Pins the exact bytes that numbers and text turn into on output, and the values that come back
 * when such text is read again. The template suites pass a template, its values and the expected
 * string through one parameterized body, so a new case is just a new row. Plain number text is
 * checked separately for float and double, because the two carry different digit counts. In the
 * CSV tests a line built by the writer goes to a reader that moves through it once, in order, with
 * the caller naming the kind of each value. The last groups cover printer control bytes, page ends
 * and a strict whole-number reader.
 */
#include "shared/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lr {
namespace {

// ---------------------------------------------------------------------------
// Output templates

struct TemplateCase {
  const char* tmpl;
  // The list may be shorter or longer than the number of fields in the template. Both situations
  // have a defined result, shown in the rows on escapes and reuse.
  std::vector<FormatValue> values;
  const char* expected;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TemplateCase. Without it a case would be listed as the raw bytes of the struct instead of its
// template.
void PrintTo(const TemplateCase& c, std::ostream* os) {
  *os << '"' << c.tmpl << "\" with " << c.values.size() << " value(s)";
}

class TextFormatTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TextFormatTemplate, WritesValues) {
  const TemplateCase& c = GetParam();
  // The values go in as a ready-made list here. The calls that take a braced list or separate
  // arguments are compared further down.
  EXPECT_EQ(formatTemplate(c.tmpl, std::span<const FormatValue>(c.values)), c.expected);
}

// A percent sign in front marks a number wider than its field, and the number is still written in
// full. Width is judged after rounding: 999.996 becomes 1000.00, seven characters for the six
// positions of "###.##". In "_##" the underscore turns the first "#" into plain text, which leaves
// a field of one position for the 2.
INSTANTIATE_TEST_SUITE_P(
    TextFormatExamples, TextFormatTemplate,
    ::testing::Values(
        // Comma field ending the integer part: 10 digits + comma = 11 positions.
        TemplateCase{"##########,", {53600.0}, "     53,600"},
        // $$ (2) + 9 digits + comma = 12 positions; "$5,000" is 6 of them.
        TemplateCase{"$$#########,", {5000.0}, "      $5,000"},
        TemplateCase{"###.##", {-3.14159}, " -3.14"},
        TemplateCase{"###.##", {999.996}, "%1000.00"},
        TemplateCase{"Current Sequence _##: ", {2.0}, "Current Sequence #2: "},
        TemplateCase{"\\  \\", {std::string("ABCDEF")}, "ABCD"},
        TemplateCase{"###", {12345.0}, "%12345"},
        TemplateCase{"## BY ##", {10.0, 66.0}, "10 BY 66"}));

// The two rows with 2.675f and 1.005 hold values stored slightly below the decimal they are
// written as, yet they must round up to 2.68 and 1.01. Rounding the binary value directly would
// give 2.67 and 1.00. The zero before the point is dropped when the sign needs its place: -0.5 in
// "#.##" is "-.50", in "##.##" it is "-0.50". NaN and infinity are written as zero.
INSTANTIATE_TEST_SUITE_P(
    TextFormatNumericFields, TextFormatTemplate,
    ::testing::Values(
        TemplateCase{"##.##", {0.5}, " 0.50"},
        // No room for the zero before the point.
        TemplateCase{".##", {0.5}, ".50"},
        TemplateCase{"#.##", {-0.5}, "-.50"},
        TemplateCase{"##.##", {-0.5}, "-0.50"},
        TemplateCase{".##", {-0.5}, "%-.50"},
        TemplateCase{"###", {0.0}, "  0"},
        TemplateCase{"##.##", {0.0}, " 0.00"},
        TemplateCase{"##", {2.5}, " 3"},
        TemplateCase{"##", {-2.5}, "-3"},
        TemplateCase{"#", {0.4}, "0"},
        // A value that rounds to zero has no sign.
        TemplateCase{"##.#", {-0.04}, " 0.0"},
        TemplateCase{"#", {-0.4}, "0"},
        // The point with no decimal places after it is copied as text.
        TemplateCase{"##.", {5.0}, " 5."},
        TemplateCase{"###", {1e20}, "%100000000000000000000"},
        TemplateCase{"##.##", {std::nan("")}, " 0.00"},
        TemplateCase{"###", {std::numeric_limits<double>::infinity()}, "  0"},
        TemplateCase{"####.##", {static_cast<double>(2.675f)}, "   2.68"},
        TemplateCase{"####.##", {1.005}, "   1.01"},
        TemplateCase{"#.###", {static_cast<double>(0.1f)}, "0.100"}));

// One comma after a digit position turns on grouping by thousands for the whole integer part,
// wherever it stands, and counts as a position itself. So "####,.##" has five integer positions
// and just holds "1,234", while "###,.##" has four and overflows. With 999 no comma is written and
// its position becomes a blank.
INSTANTIATE_TEST_SUITE_P(
    TextFormatCommas, TextFormatTemplate,
    ::testing::Values(
        TemplateCase{"#,###,###", {1234567.0}, "1,234,567"},
        TemplateCase{"##,###", {-1234.0}, "-1,234"},
        // "-1,234" needs six positions, the field has five.
        TemplateCase{"#,###", {-1234.0}, "%-1,234"},
        TemplateCase{"#,###", {999.0}, "  999"},
        TemplateCase{"####,.##", {1234.5}, "1,234.50"},
        TemplateCase{"###,.##", {1234.5}, "%1,234.50"},
        TemplateCase{"######,", {-1234567.0}, "%-1,234,567"},
        // After the decimal places a comma is text again.
        TemplateCase{"##.##,", {1.5}, " 1.50,"},
        // A comma before any digit position is text.
        TemplateCase{",##", {5.0}, ", 5"},
        TemplateCase{"##_,##", {1.0, 2.0}, " 1, 2"}));

// A leading plus adds one position and forces a sign, also on zero. "$$" adds two positions, one
// of them taken by the dollar sign: "$$##" has four, so "$1234" with its five characters
// overflows. The sign goes before the dollar sign, and "-$1,234" exactly fills the seven integer
// positions of "$$#,###.##".
INSTANTIATE_TEST_SUITE_P(
    TextFormatSignsAndDollars, TextFormatTemplate,
    ::testing::Values(
        TemplateCase{"+###", {5.0}, "  +5"},
        TemplateCase{"+###", {-5.0}, "  -5"},
        TemplateCase{"+###", {0.0}, "  +0"},
        TemplateCase{"+###", {-100.0}, "-100"},
        TemplateCase{"+##", {-100.0}, "%-100"},
        TemplateCase{"+##", {100.0}, "%+100"},
        TemplateCase{"+.##", {0.5}, "+.50"},
        TemplateCase{"+#.##", {0.5}, "+0.50"},
        TemplateCase{"+#.##", {-0.5}, "-0.50"},
        TemplateCase{"$$###", {-5.0}, "  -$5"},
        TemplateCase{"$$##", {1234.0}, "%$1234"},
        TemplateCase{"$$", {5.0}, "$5"},
        TemplateCase{"$$#,###.##", {1234.5}, " $1,234.50"},
        TemplateCase{"$$#,###.##", {-1234.5}, "-$1,234.50"},
        TemplateCase{"+$$###", {5.0}, "   +$5"},
        // A single dollar sign or a plus sign before no digit position is text.
        TemplateCase{"$##", {5.0}, "$ 5"},
        TemplateCase{"A+B ##", {5.0}, "A+B  5"}));

// A backslash field has a fixed width, so text is cut or filled with blanks on the right, whereas
// "&" takes the text at its own length. A number in either kind keeps the leading blank that
// stands for its plus sign: 0.5 is " .5" and gets one more blank in a field of four.
INSTANTIATE_TEST_SUITE_P(
    TextFormatTextFields, TextFormatTemplate,
    ::testing::Values(
        TemplateCase{"\\\\", {std::string("ABC")}, "AB"},
        TemplateCase{"[\\    \\]", {std::string("AB")}, "[AB    ]"},
        TemplateCase{"Name: & end", {std::string("Bob")}, "Name: Bob end"},
        TemplateCase{"&", {std::string("")}, ""},
        // A backslash pair with more than blanks between is text.
        TemplateCase{"\\ x\\", {}, "\\ x\\"},
        TemplateCase{"\\ #", {7.0}, "\\ 7"},
        // A number in a text field is written as its plain number text,
        // a text in a numeric field is read as a number.
        TemplateCase{"&|", {5.0}, " 5|"},
        TemplateCase{"\\  \\|", {0.5}, " .5 |"},
        TemplateCase{"###", {std::string("12")}, " 12"},
        TemplateCase{"###", {std::string("abc")}, "  0"}));

// Reuse and stopping work together in "#-#" with 1, 2 and 3: the first pass gives "1-2", the
// second starts over with "3", copies the "-" and stops at the field that has no value left. The
// result is "1-23-". An underscore at the very end has nothing to escape and is written as it is.
INSTANTIATE_TEST_SUITE_P(
    TextFormatEscapesAndReuse, TextFormatTemplate,
    ::testing::Values(
        TemplateCase{"_#_,_-_._&_\\_$$_+_#", {}, "#,-.&\\$$+#"},
        TemplateCase{"__##", {3.0}, "_ 3"},
        TemplateCase{"AB_", {}, "AB_"},
        // No fields at all: the text once, whatever the values.
        TemplateCase{"Total", {}, "Total"},
        TemplateCase{"Total", {1.0, 2.0}, "Total"},
        TemplateCase{"", {1.0}, ""},
        // More values than fields: the template again from its start.
        TemplateCase{"(##)", {1.0, 2.0, 3.0}, "( 1)( 2)( 3)"},
        TemplateCase{"## ", {1.0, 2.0, 3.0}, " 1  2  3 "},
        // The values run out: stop at the next field, after its leading text.
        TemplateCase{"Rent: ##.## per sq ft", {}, "Rent: "},
        TemplateCase{"## BY ## AT ##", {10.0, 66.0}, "10 BY 66 AT "},
        TemplateCase{"#-#", {1.0, 2.0, 3.0}, "1-23-"},
        TemplateCase{"& is ###", {std::string("A"), 1.0, std::string("B")}, "A is   1B is "}));

// The argument types are mixed on purpose: int, long, float, string literal and std::string all
// have to reach the same field rules as the doubles in the list form.
TEST(TextFormatTemplateForms, ListAndDirectValuesAgree) {
  EXPECT_EQ(formatTemplate("## BY ##", {10.0, 66.0}), "10 BY 66");
  EXPECT_EQ(formatTemplate("## BY ##", 10, 66), "10 BY 66");
  EXPECT_EQ(formatTemplate("\\  \\ ###.##", "ABCDEF", -3.14159f), "ABCD  -3.14");
  const std::string name = "TENANT";
  EXPECT_EQ(formatTemplate("&:#", name, 7L), "TENANT:7");
  // An empty list is not an error: the leading text is written and output stops at the first
  // field.
  EXPECT_EQ(formatTemplate("Rent: ##", {}), "Rent: ");
  EXPECT_EQ(formatTemplate("\\ \\##", {FormatValue(std::string("AB")), FormatValue(5.0)}), "AB  5");
}

// ---------------------------------------------------------------------------
// Plain number text

TEST(TextFormatNumberText, Integers) {
  // A number that is not negative starts with a blank where the minus sign would stand, so 0 and
  // 123 are one character longer than their digits.
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ(numberText(-7), "-7");
  EXPECT_EQ(numberText(123), " 123");
  EXPECT_EQ(numberText(-32768), "-32768");
}

// The value stays a float so that the single-precision form of numberText is tested. Widened to
// double, a third would be written with sixteen digits instead of seven.
struct FloatTextCase {
  float value;
  const char* expected;
};

class TextFormatFloatText : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(TextFormatFloatText, Writes) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().expected);
}

// Singles are rounded to seven significant digits, which turns 12345678 into 1.234568E+07. The
// rows stand close to both changes of form: 9999999 is written out but 1e7 has an exponent, and
// .01 is written out but .005 becomes 5E-03. No zero is written before the point, negative zero
// loses its sign, and NaN and infinity give 0.
INSTANTIATE_TEST_SUITE_P(
    TextFormatSingles, TextFormatFloatText,
    ::testing::Values(FloatTextCase{0.0f, " 0"}, FloatTextCase{-0.0f, " 0"}, FloatTextCase{-7.0f, "-7"},
                      FloatTextCase{0.25f, " .25"}, FloatTextCase{0.5f, " .5"}, FloatTextCase{-0.5f, "-.5"},
                      FloatTextCase{2.5f, " 2.5"}, FloatTextCase{100.0f, " 100"},
                      FloatTextCase{123.456f, " 123.456"}, FloatTextCase{1.0f / 3.0f, " .3333333"},
                      FloatTextCase{2.0f / 3.0f, " .6666667"}, FloatTextCase{9999999.0f, " 9999999"},
                      FloatTextCase{12345678.0f, " 1.234568E+07"}, FloatTextCase{1e7f, " 1E+07"},
                      FloatTextCase{-2.5e8f, "-2.5E+08"}, FloatTextCase{0.01f, " .01"},
                      FloatTextCase{0.0123f, " .0123"}, FloatTextCase{0.005f, " 5E-03"},
                      FloatTextCase{-0.001f, "-1E-03"}, FloatTextCase{1.5e-10f, " 1.5E-10"},
                      FloatTextCase{1e30f, " 1E+30"},
                      FloatTextCase{std::numeric_limits<float>::quiet_NaN(), " 0"},
                      FloatTextCase{-std::numeric_limits<float>::infinity(), " 0"}));

struct DoubleTextCase {
  double value;
  const char* expected;
};

class TextFormatDoubleText : public ::testing::TestWithParam<DoubleTextCase> {};

TEST_P(TextFormatDoubleText, Writes) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().expected);
}

// Doubles show up to sixteen significant digits. The exponent form depends on size and not on the
// digits needed: 123456789 has just nine digits and still becomes 1.23456789E+08, while
// 1234567.125 with ten is written out.
INSTANTIATE_TEST_SUITE_P(
    TextFormatDoubles, TextFormatDoubleText,
    ::testing::Values(DoubleTextCase{0.0, " 0"}, DoubleTextCase{0.1, " .1"}, DoubleTextCase{-7.0, "-7"},
                      DoubleTextCase{1.0 / 3.0, " .3333333333333333"},
                      DoubleTextCase{2.0 / 3.0, " .6666666666666666"},
                      DoubleTextCase{1234567.125, " 1234567.125"},
                      DoubleTextCase{123456789.0, " 1.23456789E+08"}, DoubleTextCase{1e100, " 1E+100"},
                      DoubleTextCase{0.001, " 1E-03"}, DoubleTextCase{std::nan(""), " 0"}));

// The trailing blank keeps neighbouring items apart. It is added by numberItemText alone, so
// fields and CSV values built on the plain text do not carry it.
TEST(TextFormatNumberText, ItemOfItsOwnIsFollowedByABlank) {
  EXPECT_EQ(numberItemText(5), " 5 ");
  EXPECT_EQ(numberItemText(-0.5f), "-.5 ");
  EXPECT_EQ(numberItemText(0.1), " .1 ");
}

// ---------------------------------------------------------------------------
// Rounding and reading numbers

TEST(TextFormatRounding, HalvesAwayFromZero) {
  struct Case {
    double value;
    long long expected;
  };
  // The last value is the largest double below one half. Adding 0.5 to it rounds to 1.0 in double
  // arithmetic, so the usual "add a half and cut" would return 1 instead of 0. 1234.5f is exact in
  // single precision and therefore a true half.
  const Case cases[] = {{2.5, 3},   {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},   {0.5, 1},
                        {-0.5, -1}, {0.0, 0},   {7.0, 7},    {1234.5f, 1235}, {0.49999999999999994, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(roundHalfAway(c.value), c.expected) << c.value;
  }
  // Converting NaN to an integer is undefined in C++, so it needs a result of its own.
  EXPECT_EQ(roundHalfAway(std::nan("")), 0);
  // Around 2^52, where doubles stop holding halves, and beyond.
  EXPECT_EQ(roundHalfAway(4503599627370495.5), 4503599627370496);
  EXPECT_EQ(roundHalfAway(-4503599627370495.5), -4503599627370496);
  // At this size neighbouring doubles are 1 apart. Adding a half to 4503599627370497 would round
  // to the even neighbour ending in 498, so the value has to pass through unchanged.
  EXPECT_EQ(roundHalfAway(4503599627370497.0), 4503599627370497);
  EXPECT_EQ(roundHalfAway(1e17), 100000000000000000);
  // Results beyond the range of long long are held at its limits, because the plain conversion
  // would be undefined.
  EXPECT_EQ(roundHalfAway(1e30), std::numeric_limits<long long>::max());
  EXPECT_EQ(roundHalfAway(-1e30), std::numeric_limits<long long>::min());
}

// A whole number in a plain field is written as the template of as many
// "#" writes it.
TEST(TextFormatWholeField, AsTheTemplateWritesIt) {
  for (const int width : {1, 2, 3, 4}) {
    for (const long long value : {0LL, 1LL, 7LL, -1LL, -9LL, 10LL, 99LL, -99LL, 100LL, 999LL, -100LL, 1000LL, 12345LL,
                                  -12345LL, 2147483648LL, -2147483648LL}) {
      // The "x" shows that the field is appended and existing text is kept. Values wider than the
      // field belong to the comparison too: -100 in three positions must give "%-100" on both
      // paths.
      std::string written = "x";
      appendWholeField(written, value, width);
      EXPECT_EQ(written, "x" + formatTemplate(std::string(static_cast<std::size_t>(width), '#'), value))
          << value << " in " << width;
    }
  }
}

// A line of numbers separated by commas, each with the blanks around it: the
// whole numbers read at once and every other form read as a number field.
TEST(TextFormatReadNumberList, FieldsOfEveryForm) {
  EXPECT_EQ(readNumberList("  1, 2,-3,  0,-0, 12.5,+4, .5,\t7 \r"),
            (std::vector<double>{1, 2, -3, 0, 0, 12.5, 4, 0.5, 7}));
  EXPECT_EQ(readNumberList("123456789012345,1234567890123456"),
            (std::vector<double>{123456789012345.0, 1234567890123456.0}));
  // Far more digits than a whole number holds: read as a decimal, no overflow.
  EXPECT_EQ(readNumberList("5555555555555555555,-99999999999999999999"),
            (std::vector<double>{5555555555555555555.0, -99999999999999999999.0}));
  // The comparison of the lists cannot show this, since -0.0 equals 0.0. Only the sign bit proves
  // that "-0" comes back as plain zero.
  EXPECT_FALSE(std::signbit(readNumberList("-0")->front()));
  // A field of the same bytes as the one before has its value; one that only
  // begins with them (a longer number, another sign, a blank, a decimal
  // point, a different last field of the line) is read for itself.
  EXPECT_EQ(readNumberList(" 5, 5, 55, 5,-5, 5, 5 , 5, 5.5, 5,x"), std::nullopt);
  // These are the fields of the line before with a good ending instead of "x". Together the two
  // show that one bad field voids the whole list, even after many good ones.
  EXPECT_EQ(readNumberList(" 5, 5, 55, 5,-5, 5, 5 , 5, 5.5, 5, 5, 50"),
            (std::vector<double>{5, 5, 55, 5, -5, 5, 5, 5, 5.5, 5, 5, 50}));
  // The step from 123456 to 1234567 is the delicate one: the longer number begins with all bytes
  // of the field before it, so the comparison must include where the field ends.
  EXPECT_EQ(readNumberList(" 123456, 123456, 1234567, 1234567, 1234567,1234567"),
            (std::vector<double>{123456, 123456, 1234567, 1234567, 1234567, 1234567}));
  // This reader is stricter than readNumber. An empty field, a blank inside a number, trailing
  // characters or an exponent refuse the line, where readNumber would return the part it
  // understood or 0.
  for (const char* bad : {"", "1,", ",1", "1,,2", "- 5", "1 2", "x", "1,2x", "5-", "1E2", " 5, 5, 5,", "7,7,7,,7"})
    EXPECT_EQ(readNumberList(bad), std::nullopt) << bad;
}

TEST(TextFormatReadNumber, Table) {
  struct Case {
    const char* text;
    double expected;
  };
  // The longest beginning that forms a number counts and the rest is ignored, so "1,234" is 1 and
  // "1E+" is 1 without its unfinished exponent. D works like E: "-1.25D-1x" is -1.25 times a
  // tenth, -0.125. Text without a number gives 0, and so does an exponent too small for a double.
  const Case cases[] = {
      {"", 0},         {"   ", 0},      {"abc", 0},       {"  12", 12},       {"-3.5", -3.5},
      {"+4", 4},       {".5", 0.5},     {"5.", 5},        {"-.25", -0.25},    {"1.5E3", 1500},
      {"1.5D3", 1500}, {"2e-2", 0.02},  {"2E+2", 200},    {"12abc", 12},      {"1,234", 1},
      {"1E", 1},       {"1E+", 1},      {"- 5", 0},       {"1 2", 1},         {"-", 0},
      {".", 0},        {"0.000", 0},    {"007", 7},       {"  -1.25D-1x", -0.125},
      {"1e-999", 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(readNumber(c.text), c.expected) << '"' << c.text << '"';
  }
  // Numbers too large for a double stop at the largest finite value, so no infinity reaches later
  // arithmetic. The second exponent is also too long for an int.
  EXPECT_EQ(readNumber("1e999"), std::numeric_limits<double>::max());
  EXPECT_EQ(readNumber("-1E99999999999999"), -std::numeric_limits<double>::max());
}

// ---------------------------------------------------------------------------
// Comma-separated lines

TEST(TextFormatCsvWriter, WritesValuesInOrder) {
  CsvLineWriter writer;
  // Numbers take their plain text without the leading blank, and text is quoted even when empty,
  // which keeps an empty text distinct from a missing value.
  writer.text("C:").number(5).number(-2.5f).number(0.5).number(0).text("").number(12345678.0f);
  EXPECT_EQ(writer.line(), "\"C:\",5,-2.5,.5,0,\"\",1.234568E+07\r\n");
  EXPECT_EQ(CsvLineWriter().line(), "\r\n");
}

// A quoted value ends at the next double quote when it is read and there is no escape for one, so
// a double quote inside the text would cut it short.
TEST(TextFormatCsvWriter, DoubleQuoteInTextBecomesSingleQuote) {
  EXPECT_EQ(CsvLineWriter().text("12\" \"wide\"").line(), "\"12' 'wide'\"\r\n");
}

// The quotes protect the blanks. Unquoted text loses its outer blanks on reading, and these values
// would come back empty.
TEST(TextFormatCsv, SixtyBlankTextRoundTrip) {
  const std::string blanks(60, ' ');
  const std::string line = CsvLineWriter().number(3).text(blanks).text(blanks).line();
  EXPECT_EQ(line, "3,\"" + blanks + "\",\"" + blanks + "\"\r\n");
  CsvReader reader(line);
  EXPECT_EQ(reader.integer(), 3);
  EXPECT_EQ(reader.text(), blanks);
  EXPECT_EQ(reader.text(), blanks);
  EXPECT_TRUE(reader.atEnd());
}

TEST(TextFormatCsv, WrittenLineReadsBack) {
  const std::string line =
      CsvLineWriter().text("A, B").number(-7).number(0.25f).number(1234567.125).text("X").line();
  CsvReader reader(line);
  EXPECT_EQ(reader.text(), "A, B");
  EXPECT_EQ(reader.integer(), -7);
  EXPECT_EQ(reader.number(), 0.25);
  EXPECT_EQ(reader.number(), 1234567.125);
  EXPECT_EQ(reader.text(), "X");
  EXPECT_TRUE(reader.atEnd());
}

// The content does not say which kind a value has; the order of the calls does. Once the values
// are used up, every kind returns nullopt, so running out differs from reading an empty text or a
// zero.
TEST(TextFormatCsvReader, ReadsDeclaredKinds) {
  CsvReader reader("\"C:\",\"D:\",2,80,66\r\n");
  EXPECT_EQ(reader.text(), "C:");
  EXPECT_EQ(reader.text(), "D:");
  EXPECT_EQ(reader.integer(), 2);
  EXPECT_EQ(reader.integer(), 80);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.integer(), 66);
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.text(), std::nullopt);
  EXPECT_EQ(reader.number(), std::nullopt);
  EXPECT_EQ(reader.integer(), std::nullopt);
}

TEST(TextFormatCsvReader, ValuesContinueOnNextLine) {
  // A line break separates values just as a comma does, and blank lines and leading blanks are
  // passed over. A caller may therefore ask for more values than one line holds.
  CsvReader reader("1,2\r\n3\n  4\r\n\r\n\"five\"\r\n");
  EXPECT_EQ(reader.number(), 1.0);
  EXPECT_EQ(reader.number(), 2.0);
  EXPECT_EQ(reader.number(), 3.0);
  EXPECT_EQ(reader.number(), 4.0);
  EXPECT_EQ(reader.text(), "five");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.text(), std::nullopt);
}

TEST(TextFormatCsvReader, UnquotedTextAndEmptyValues) {
  // Nothing between two commas is still a value: an empty text or the number 0. A line break after
  // a value does not add another one, so "DEF" is followed directly by "G".
  CsvReader reader("  ABC  ,DEF\r\nG,,H\r\n1,,3");
  EXPECT_EQ(reader.text(), "ABC");
  EXPECT_EQ(reader.text(), "DEF");
  EXPECT_EQ(reader.text(), "G");
  EXPECT_EQ(reader.text(), "");
  EXPECT_EQ(reader.text(), "H");
  EXPECT_EQ(reader.number(), 1.0);
  EXPECT_EQ(reader.number(), 0.0);
  EXPECT_EQ(reader.number(), 3.0);
  EXPECT_TRUE(reader.atEnd());
}

TEST(TextFormatCsvReader, QuotedTextRunsToNextQuote) {
  // Whatever stands between the closing quote and the next comma is dropped, as the CD here. A
  // quote that is not closed takes the rest of the content.
  CsvReader reader("\"A,B\" , 5,\"AB\"CD,6,\"open");
  EXPECT_EQ(reader.text(), "A,B");
  EXPECT_EQ(reader.number(), 5.0);
  EXPECT_EQ(reader.text(), "AB");
  EXPECT_EQ(reader.number(), 6.0);
  EXPECT_EQ(reader.text(), "open");
  EXPECT_TRUE(reader.atEnd());
}

TEST(TextFormatCsvReader, NumbersAndIntegers) {
  // Integers are read as numbers first, then rounded with halves away from zero and held to the
  // range of int. For "12 34" the number is 12, and the rest of that value is skipped up to the
  // separator.
  CsvReader reader("2.5,-2.5,2.4, 1.5E2 ,abc,1e20,-1e20,12 34");
  EXPECT_EQ(reader.integer(), 3);
  EXPECT_EQ(reader.integer(), -3);
  EXPECT_EQ(reader.integer(), 2);
  EXPECT_EQ(reader.number(), 150.0);
  EXPECT_EQ(reader.number(), 0.0);
  EXPECT_EQ(reader.integer(), std::numeric_limits<int>::max());
  EXPECT_EQ(reader.integer(), std::numeric_limits<int>::min());
  EXPECT_EQ(reader.number(), 12.0);
  EXPECT_TRUE(reader.atEnd());
}

TEST(TextFormatCsvReader, EmptyContent) {
  CsvReader reader("");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.text(), std::nullopt);
  // Content of nothing but blanks and line breaks counts as the end, so a loop on atEnd does not
  // start on it.
  CsvReader blankLines("  \r\n\n ");
  EXPECT_TRUE(blankLines.atEnd());
  EXPECT_EQ(blankLines.number(), std::nullopt);
}

// ---------------------------------------------------------------------------
// Printer control sequences and page ends

std::string blankPadded(const std::string& groups) {
  // The groups must not be longer than kPrinterSequenceLength: the subtraction is unsigned and
  // would wrap to a huge length.
  return groups + std::string(kPrinterSequenceLength - groups.size(), ' ');
}

std::string codes(std::initializer_list<int> leading) {
  std::string bytes;
  for (const int code : leading) {
    bytes += static_cast<char>(static_cast<unsigned char>(code));
  }
  // Fills up with zero codes, because each stored sequence yields the full number of codes however
  // few it uses. A longer list would be cut here.
  bytes.resize(kPrinterSequenceCodes, '\0');
  return bytes;
}

// Three characters make one code, and the digit n of a choice picks element n - 1.
const std::array<std::string, 5> kSequences = {
    blankPadded("027064"),          // 1: ESC @
    blankPadded("027069001"),       // 2: ESC E 1
    blankPadded("015"),             // 3: SI
    std::string(60, ' '),           // 4: none
    blankPadded("027   255 12999"), // 5: ESC, empty, 255, " 12" read as 12, 999 out of range
};

TEST(TextFormatPrinter, SequencesInDigitOrder) {
  EXPECT_EQ(printerSequenceBytes(0, kSequences), "");
  EXPECT_EQ(printerSequenceBytes(1, kSequences), codes({27, 64}));
  // The digits are taken from the units upwards: 312 sends sequence 2, then 1, then 3.
  EXPECT_EQ(printerSequenceBytes(312, kSequences), codes({27, 69, 1}) + codes({27, 64}) + codes({15}));
  // Zero ends the list, so the 1 in the hundreds place of 105 is not sent after sequence 5.
  EXPECT_EQ(printerSequenceBytes(105, kSequences), codes({27, 0, 255, 12, 0}));
  EXPECT_EQ(printerSequenceBytes(4, kSequences), std::string(20, '\0'));
  EXPECT_EQ(printerSequenceBytes(21, kSequences), codes({27, 64}) + codes({27, 69, 1}));
}

TEST(TextFormatPrinter, ChoicesNamingNoSequence) {
  EXPECT_EQ(printerSequenceBytes(-12, kSequences), "");
  // Digit 7 names no sequence: the list ends there.
  EXPECT_EQ(printerSequenceBytes(71, kSequences), codes({27, 64}));
  EXPECT_EQ(printerSequenceBytes(7, kSequences), "");
  // Only the units, tens and hundreds digits count.
  EXPECT_EQ(printerSequenceBytes(4321, kSequences), codes({27, 64}) + codes({27, 69, 1}) + codes({15}));
}

TEST(TextFormatPrinter, ShortStoredSequenceReadsAsBlankPadded) {
  std::array<std::string, 5> sequences = kSequences;
  sequences[0] = "027";
  sequences[1] = "";
  EXPECT_EQ(printerSequenceBytes(21, sequences), codes({27}) + codes({}));
}

// A form feed needs both flags. Otherwise the page is filled with empty lines, 66 - 60 = 6 of them
// in the second case, and a page already at or past its length gets none.
TEST(TextFormatPageEnd, FormFeedOrBlankLines) {
  EXPECT_EQ(pageEnd(true, true, 10, 66), "\f");
  EXPECT_EQ(pageEnd(true, false, 60, 66), "\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(pageEnd(false, true, 64, 66), "\r\n\r\n");
  EXPECT_EQ(pageEnd(false, false, 66, 66), "");
  EXPECT_EQ(pageEnd(false, false, 70, 66), "");
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// A decimal point is accepted when no fraction follows from it, so "3.0" is 3 while "1.5" is
// refused. Unlike readNumber, text that is no number gives nullopt and not 0, so a caller can tell
// it from an entered zero.
TEST(TextFormatWholeNumber, OnlyWholeNumbersAreTaken) {
  const struct {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"12", 12}, {" 7 ", 7}, {"-3", -3}, {"3.0", 3}, {"1.", 1}, {"1.5", std::nullopt}, {".5", std::nullopt},
      {"1-2", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"", std::nullopt}, {"9E2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readWholeNumber(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace lr
