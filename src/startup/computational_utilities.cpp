/*
 * Runs a small menu with two calculators and shows their results on the screen. Each calculator
 * explains itself, asks for its numbers one by one, passes them to an arithmetic function that
 * knows nothing of the screen, and prints the answers until a key is pressed. When a project is
 * selected, some questions offer a value from the shared state, which is read but not changed. The
 * arithmetic is in single precision and relies on the questions, or another caller, to keep months
 * and rates within range.
 */
#include "startup/computational_utilities.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "startup/configuration_screens.h"

namespace lr {

namespace {

constexpr std::string_view kFiscalTitle = "Fiscal to Calendar Conversion Routine";
constexpr int kFiscalTitleColumn = 22;
constexpr std::string_view kCpiTitle = "CPI Base Value generator";
constexpr int kCpiTitleColumn = 30;

constexpr std::array<std::string_view, 15> kFiscalExplanation{
    "     This routine converts a desired Fiscal result to the necessary",
    "     Calendar input required by Leasoria.  The user supplies the",
    "     start month of the fiscal year, the number or detailed inputs",
    "     desired before applying a terminal growth rate, and the numerical",
    "     value of the terminal growth rate.  The routine then de-prorates",
    "     the Fiscal data and reports the Calendar inputs.  The de-proration",
    "     routine assumes that the desired Fiscal results are well behaved,",
    "     that is, that they do not vary too widely.  Otherwise, the Calendar",
    "     inputs may be unreal, i.e., very large or negative in any year.",
    "     If the values are too extreme to input, the users may push their",
    "     own proration along by assigning the first two calendar years the",
    "     first fiscal year's value, subtracting the residue from the second",
    "     fiscal year's value, and grossing up the remainder to find the ",
    "     third calender year's value, etc.  This would be used when there",
    "     is only detailed input (as opposed to input with a growth rate).",
};

constexpr std::array<std::string_view, 10> kCpiExplanation{
    "     This routine reports the CPI value for each month of the year",
    "     before the beginning of a Leasoria analysis.  This value may",
    "     then be supplied to a CPI Adjustment screen as the Base Value",
    "     over which the adjustment will be measured.  The user may then",
    "     input as minimum rent the tenant's rent plus accumulated CPI",
    "     as of the beginning of analysis and have the system compute the",
    "     proper CPI adjustment in the first year.  This technique would",
    "     be used for tenants whose Lease Year begins on a month after",
    "     the first month of analysis, and where the analyst desires an",
    "     immediate first year adjustment.",
};

constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <std::size_t Lines>
void showExplanation(Session& session, std::string_view title, int titleColumn,
                     const std::array<std::string_view, Lines>& lines) {
  programHeader(session, title, titleColumn);
  // The lines start at row 6, so the longer text of 15 lines ends at row 20. More than 16 lines
  // would run into the prompt at row 22.
  for (std::size_t i = 0; i < Lines; ++i) session.screen().printAt(6 + static_cast<int>(i), 1, lines[i]);
  session.screen().printAt(22, 26, "Press any key to continue...");
  anyKeyWait(session);
}

// One number typed at (row, column). A project value, when there is one, is
// shown in the field and taken on an empty entry ("_" field); otherwise the
// field is shaded and required.
struct NumberField {
  int row;
  int column;
  int maxLength;
  CharClass charClass;
  std::optional<int> projectValue;
};

struct NumberEntry {
  double value = 0;
  bool typed = false;  // false when the project value was taken
};

// Draws the field, puts the cursor back on its first place and reads the entry. The typed flag
// tells the caller's test whether the number came from the user or from the project.
NumberEntry readNumberField(Session& session, const NumberField& field) {
  Screen& screen = session.screen();
  if (field.projectValue) {
    screen.printAt(field.row, field.column, formatTemplate("##", *field.projectValue));
  } else {
    screen.printAt(field.row, field.column, fillField(session, 0, field.maxLength));
  }
  screen.locate(field.row, field.column);
  const FieldEntry entry =
      fieldInput(session, field.maxLength, field.projectValue ? 1 : 0, field.charClass, kConfigurationOptionsStyle.input);
  if (entry.empty() && field.projectValue) return {static_cast<double>(*field.projectValue), false};
  return {readNumber(entry.entered()), true};
}

// Asks a question until its answer passes the test; a refused answer sounds
// the bell and the question is asked again.
template <typename Accepts>
NumberEntry askNumber(Session& session, int row, int column, std::string_view question, const NumberField& field,
                      Accepts accepts) {
  // The test also sees a project value taken on an empty entry, so a test that should let such a
  // value through has to look at the typed flag.
  for (;;) {
    session.screen().printAt(row, column, question);
    const NumberEntry entry = readNumberField(session, field);
    if (accepts(entry)) return entry;
    session.screen().bell();
  }
}

int wholeNumber(double value) { return static_cast<int>(roundHalfAway(value)); }

// Asks for the start month, the number of years, the amounts and the growth rate, and then shows
// the calendar inputs on a fresh screen. The number of years places the rows: amounts start at row
// 7 and the growth rate stands right below the last one, at row 16 for nine years.
void fiscalToCalendarConversion(Session& session) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  showExplanation(session, kFiscalTitle, kFiscalTitleColumn, kFiscalExplanation);

  programHeader(session, kFiscalTitle, kFiscalTitleColumn);
  std::optional<int> projectStartMonth;
  // The project's start month is offered only when its fiscal year flag is 1; otherwise the month
  // has to be typed.
  if (state.projectSelected() && state.fiscal_year_flag() == 1) projectStartMonth = state.start_month();
  const int startMonth = wholeNumber(
      askNumber(session, 4, 17, "Please enter Start Month of Fiscal Year (e.g. 7):  ",
                NumberField{4, 66, 2, CharClass::Digits, projectStartMonth}, [](const NumberEntry& entry) {
                  const int month = wholeNumber(entry.value);
                  return month >= 1 && month <= 12;
                }).value);
  const int count = wholeNumber(
      askNumber(session, 5, 9, "Number of Detailed Inputs before applying a Growth Rate (9 max): ",
                NumberField{5, 73, 1, CharClass::Digits, std::nullopt}, [](const NumberEntry& entry) {
                  const int n = wholeNumber(entry.value);
                  // At least one amount is needed, because the growth rate is applied to the last
                  // one. The upper limit matches the one-digit field.
                  return n >= 1 && n <= 9;
                }).value);

  std::vector<float> fiscalAmounts;
  for (int i = 1; i <= count; ++i) {
    screen.printAt(i + 6, 26, formatTemplate("Fiscal Year # Amount:", i));
    fiscalAmounts.push_back(
        static_cast<float>(readNumberField(session, NumberField{i + 6, 47, 9, CharClass::Numeric, std::nullopt}).value));
  }
  screen.printAt(count + 7, 18, formatTemplate("Value of Final Growth Rate in year # (e.g. 4.5):", count));
  const auto growth =
      static_cast<float>(readNumberField(session, NumberField{count + 7, 66, 6, CharClass::Numeric, std::nullopt}).value);

  // The result holds one year more than was asked for. The loop below shows only the first count
  // values, since the growth rate entered in the project takes the place of the extra year.
  const std::optional<std::vector<float>> calendar = calendarInputs(startMonth, fiscalAmounts, growth);

  programHeader(session, kFiscalTitle, kFiscalTitleColumn);
  screen.printAt(5, 16, "Enter the following data into a Leasoria Expense:");
  for (int i = 1; i <= count; ++i) {
    // Without a solution every year gets the "too extreme" line, the same as a single value that
    // does not fit.
    const std::optional<float> value =
        calendar ? std::optional<float>((*calendar)[static_cast<std::size_t>(i - 1)]) : std::nullopt;
    if (value && calendarInputFits(*value)) {
      screen.printAt(i + 6, 22, formatTemplate("$$#########, in Calendar Year #", *value, i));
    } else {
      screen.printAt(i + 6, 22, formatTemplate("   Value too extreme for Year #", i));
    }
  }
  screen.printAt(count + 7, 18, "with the Growth Rate or Reference thereafter.");
  screen.printAt(20, 27, "Press any key to return...");
  anyKeyWait(session);
}

// Asks for the analysis start year, the initial index and its growth rate, and then lists twelve
// monthly index values for the year before the analysis.
void cpiBaseValueGenerator(Session& session) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  showExplanation(session, kCpiTitle, kCpiTitleColumn, kCpiExplanation);

  programHeader(session, kCpiTitle, kCpiTitleColumn);
  std::optional<int> projectStartYear;
  if (state.projectSelected()) projectStartYear = state.start_year();
  const int startYear = wholeNumber(
      askNumber(session, 5, 13, "Please enter the start year of your analysis (e.g. 90):",
                NumberField{5, 68, 2, CharClass::Digits, projectStartYear}, [](const NumberEntry& entry) {
                  // A typed year must lie from 86 to 98. A year taken from the project passes
                  // without this test.
                  return !entry.typed || (entry.value > 85 && entry.value < 99);
                }).value);
  const auto initialIndex = static_cast<float>(
      askNumber(session, 6, 13, "Please enter the initial CPI value (e.g. 100):",
                NumberField{6, 60, 5, CharClass::Numeric, std::nullopt},
                [](const NumberEntry& entry) { return entry.value > 50 && entry.value < 1000; })
          .value);
  // A rate of -100 or below would leave no index to divide by.
  const auto growth = static_cast<float>(
      askNumber(session, 7, 13, "Please enter the initial CPI growth rate (e.g. 4.5):",
                NumberField{7, 66, 5, CharClass::Numeric, std::nullopt},
                [](const NumberEntry& entry) { return entry.value > -100; })
          .value);

  for (int month = 1; month <= 12; ++month) {
    screen.printAt(month + 8, 25,
                   formatTemplate("Index value on \\ \\, #### is ###.##", kMonthNames[static_cast<std::size_t>(month - 1)],
                                  startYear + 1899, cpiBaseValue(initialIndex, growth, month)));
  }
  screen.printAt(23, 27, "Press any key to return...");
  anyKeyWait(session);
}

}  // namespace

std::optional<std::vector<float>> calendarInputs(int startMonth, std::span<const float> fiscalAmounts,
                                                 float growthPercent) {
  // A calendar year holds the end of one fiscal year and the start of the next. With a July start,
  // startMonth 7, fiscal year 1 takes 6 months from calendar year 1 and 6 from year 2. With a
  // January start the second share is 0 and each calendar input equals its fiscal amount.
  const auto monthsInFirstYear = static_cast<float>(13 - startMonth);  // a
  const auto monthsInSecondYear = static_cast<float>(startMonth - 1);  // b
  const float growth = 1.0f + growthPercent / 100.0f;                  // G
  // The last fiscal year spans C(n) and C(n+1). Setting C(n+1) = G C(n) leaves one unknown, and
  // this sum is its divisor.
  const float proration = monthsInFirstYear + monthsInSecondYear * growth;
  // These tests must come before the arithmetic: an empty list would make n - 1 wrap around, and
  // the other two values are divisors. The first share is 0 only for a start month of 13, outside
  // the stated range.
  if (fiscalAmounts.empty() || proration == 0.0f || monthsInFirstYear == 0.0f) return std::nullopt;
  const std::size_t n = fiscalAmounts.size();
  std::vector<float> calendar(n + 1);
  // Example: start month 7, one amount of 100 and growth 10 give 1320 / 12.6 = 104.76 here. The
  // loop then gives (1200 - 6 * 104.76) / 6 = 95.24, and half of each adds up to 100 again.
  calendar[n] = 12.0f * fiscalAmounts[n - 1] * growth / proration;
  // Runs backward because each year is solved from the one after it. The index is unsigned, so it
  // is tested before it is lowered; a test for i >= 0 would never end the loop.
  for (std::size_t i = n; i-- > 0;) {
    calendar[i] = (12.0f * fiscalAmounts[i] - monthsInSecondYear * calendar[i + 1]) / monthsInFirstYear;
  }
  return calendar;
}

bool calendarInputFits(float value) {
  // Both limits are themselves accepted. A result that overflowed to infinity or is not a number
  // is refused.
  return std::isfinite(value) && value <= 999000000.0f && value >= -99000000.0f;
}

float cpiBaseValue(float initialIndex, float growthPercent, int month) {
  const float growth = 1.0f + growthPercent / 100.0f;
  // Discounts the initial index by the months left until the analysis starts: 12 for January, 1
  // for December. With 100 and 12 percent, January gives 100 / 1.12 = 89.29. The rate must be
  // above -100, or the power has a zero or negative base.
  return initialIndex / std::pow(growth, static_cast<float>(13 - month) / 12.0f);
}

void runComputationalUtilities(Session& session) {
  Screen& screen = session.screen();
  // The menu is drawn again after each calculator, since these use the whole screen.
  for (;;) {
    configurationScreenStart(session, kConfigurationOptionsStyle);
    screen.printAt(6, 9, "Fiscal to Calendar Conversion [ ]");
    screen.printAt(7, 9, "     CPI Base Value Generator [ ]");
    screen.printAt(8, 9, "               Return to Menu [ ]");
    const int row = boxSelect(session, 6, 8, 40, 8);
    markBox(session, row, 40);
    // The boxes stand on rows 6 to 8, so the cases are 1 to 3; a new item needs its row, the
    // boxSelect limits and a case changed together.
    switch (row - 5) {
      case 1:
        fiscalToCalendarConversion(session);
        break;
      case 2:
        cpiBaseValueGenerator(session);
        break;
      default:
        return;
    }
  }
}

}  // namespace lr
