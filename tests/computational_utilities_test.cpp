/*
 * Checks two small calculators, one turning fiscal year amounts into calendar year inputs and one
 * finding the CPI base value for each month. The first tests compare the formulas with values
 * worked by hand. The screen tests play keys from the utilities menu and read the screen at the
 * point where the keys run out. Running out of keys ends such a run with an exception, and this is
 * how a test stops at the prompt it wants to see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "startup/computational_utilities.h"
#include "test_support.h"

namespace lr {
namespace {

// --- The computations ------------------------------------------------------

TEST(ComputationalUtilities, StartMonthOneGivesTheFiscalValues) {
  // Three fiscal amounts give four calendar values: one for each fiscal year and one for the
  // calendar year into which the last fiscal year may run.
  const std::vector<float> fiscal{1000, 2500, -300};
  const auto calendar = calendarInputs(1, fiscal, 5);
  ASSERT_TRUE(calendar);
  ASSERT_EQ(calendar->size(), 4u);
  // a = 12, b = 0: C(i) = 12 F(i) / 12, and the year after grows by G.
  EXPECT_FLOAT_EQ((*calendar)[0], 1000);
  EXPECT_FLOAT_EQ((*calendar)[1], 2500);
  EXPECT_FLOAT_EQ((*calendar)[2], -300);
  // The extra year is the last amount grown by 5 percent, -300 * 1.05 = -315; a negative amount
  // grows away from zero.
  EXPECT_FLOAT_EQ((*calendar)[3], -315);
}

// A fiscal year takes a = 13 - start month months from its own calendar year and b = 12 - a from
// the next. The years are solved from last to first. The last one uses C(n+1) = G * C(n), so a *
// C(n) + b * C(n+1) = 12 * F(n) has one unknown, and each earlier year subtracts the part already
// known.
TEST(ComputationalUtilities, WorkedCalendarInputs) {
  struct Case {
    int startMonth;
    std::vector<float> fiscal;
    float growth;
    std::vector<float> calendar;
  };
  const std::vector<Case> cases{
      // a = 6, b = 6, G = 1: C(2) = 14400 / 12, C(1) = (14400 - 7200) / 6.
      {7, {1200}, 0, {1200, 1200}},
      // a = 6, b = 6, G = 1.1: C(2) = 15840 / 12.6 = 1257.142857,
      // C(1) = (14400 - 7542.857) / 6 = 1142.857143.
      {7, {1200}, 10, {1142.857143f, 1257.142857f}},
      // a = 9, b = 3, G = 1: C(3) = 12 * 1300 / 12 = 1300,
      // C(2) = (15600 - 3900) / 9 = 1300, C(1) = (12000 - 3900) / 9 = 900.
      {4, {1000, 1300}, 0, {900, 1300, 1300}},
  };
  for (const Case& c : cases) {
    const auto calendar = calendarInputs(c.startMonth, c.fiscal, c.growth);
    ASSERT_TRUE(calendar);
    ASSERT_EQ(calendar->size(), c.fiscal.size() + 1);
    for (std::size_t i = 0; i < calendar->size(); ++i) {
      EXPECT_NEAR((*calendar)[i], c.calendar[i], 0.001) << "start " << c.startMonth << " C(" << i + 1 << ")";
    }
  }
}

// A zero divisor gives an empty result, not infinities, so callers have to test the optional
// before using it.
TEST(ComputationalUtilities, NoCalendarInputWhenTheProrationVanishes) {
  // Start month 7: a + b G = 6 + 6 G is 0 for G = -1, a growth of -200 %.
  const std::vector<float> fiscal{1200};
  EXPECT_FALSE(calendarInputs(7, fiscal, -200));
  EXPECT_TRUE(calendarInputs(1, fiscal, -200));  // b = 0: no proration to vanish
}

// The range is not symmetric: the negative limit is about a tenth of the positive one. Infinity
// and NaN are refused too, so a bad result cannot reach the formatting.
TEST(ComputationalUtilities, LimitsOfACalendarInput) {
  EXPECT_TRUE(calendarInputFits(999000000.0f));
  EXPECT_FALSE(calendarInputFits(999100000.0f));
  EXPECT_TRUE(calendarInputFits(-99000000.0f));
  EXPECT_FALSE(calendarInputFits(-99100000.0f));
  EXPECT_FALSE(calendarInputFits(INFINITY));
  EXPECT_FALSE(calendarInputFits(NAN));
}

// The initial value is divided by (1 + rate) to the power (13 - month) / 12. January is thus a
// full year back, July half a year and December one month. With a rate of 0 every month keeps the
// initial value.
TEST(ComputationalUtilities, CpiBaseValues) {
  for (int month = 1; month <= 12; ++month) EXPECT_FLOAT_EQ(cpiBaseValue(100, 0, month), 100) << month;
  EXPECT_NEAR(cpiBaseValue(100, 12, 1), 100 / 1.12, 1e-4);
  EXPECT_NEAR(cpiBaseValue(100, 12, 12), 100 / std::pow(1.12, 1.0 / 12), 1e-4);
  EXPECT_NEAR(cpiBaseValue(200, -50, 7), 200 / std::pow(0.5, 0.5), 1e-3);
}

// --- The screens -----------------------------------------------------------

// Plays the keys from the utilities menu on a fresh machine, prepared first,
// until the keys run out.
std::unique_ptr<test::TestMachine> utilitiesAfter(const std::string& keys,
                                                  const std::function<void(SharedState&)>& prepare = {}) {
  return test::machineAfterKeys(
      keys, [](test::TestMachine& machine) { runComputationalUtilities(machine.session); },
      [&](test::TestMachine& machine) {
        // The default argument is an empty function, and calling it would throw.
        if (prepare) prepare(machine.session.state);
      });
}

// The machine is a member so that its screen can still be read after the run has ended with the
// exception.
struct ComputationalUtilitiesScreens : ::testing::Test {
  test::TestMachine m;

  // Expects the program to be waiting for a key when the script ends. A test in which the
  // utilities return by themselves has to call the function directly.
  void run() { EXPECT_THROW(runComputationalUtilities(m.session), KeyScriptExhausted); }
  // The menu cursor starts on the return row, so one step down wraps to the first choice and two
  // reach the second. The x answers the explanation screen, and the given keys begin at the first
  // question.
  void fiscal(std::string_view keys) {
    m.type("{DOWN}{ENTER}x");
    m.type(keys);
    run();
  }
  void cpi(std::string_view keys) {
    m.type("{DOWN}{DOWN}{ENTER}x");
    m.type(keys);
    run();
  }
};

TEST_F(ComputationalUtilitiesScreens, Menu) {
  run();
  EXPECT_EQ(m.row(1), " LEASORIA +gold");
  EXPECT_EQ(m.row(2, 31), "CONFIGURATION OPTIONS");
  EXPECT_EQ(m.row(6, 9), "Fiscal to Calendar Conversion [ ]");
  EXPECT_EQ(m.row(7, 9), "     CPI Base Value Generator [ ]");
  EXPECT_EQ(m.row(8, 9), "               Return to Menu [ ]");
  // The comparison stops before the arrow characters at the end of the prompt.
  EXPECT_EQ(m.row(25, 5).substr(0, 51), "For selection, position cursor in desired box with ");
  EXPECT_EQ(m.screen.cursorRow(), 8);
  EXPECT_EQ(m.screen.cursorColumn(), 40);
}

TEST_F(ComputationalUtilitiesScreens, ReturnToMenuEnds) {
  m.type("{ENTER}");
  runComputationalUtilities(m.session);
  EXPECT_EQ(m.row(8, 9), "               Return to Menu [X]");
}

TEST_F(ComputationalUtilitiesScreens, FiscalExplanation) {
  m.type("{DOWN}{ENTER}");
  run();
  EXPECT_EQ(m.row(2, 22), "Fiscal to Calendar Conversion Routine");
  EXPECT_EQ(m.row(6), "     This routine converts a desired Fiscal result to the necessary");
  EXPECT_EQ(m.row(8), "     start month of the fiscal year, the number or detailed inputs");
  // Rows read through row() come without trailing blanks, so this one is read with its exact
  // length to check that the final blank is there.
  const std::string withTrailingBlank = "     fiscal year's value, and grossing up the remainder to find the ";
  EXPECT_EQ(m.screen.text(18, 1, static_cast<int>(withTrailingBlank.size())), withTrailingBlank);
  EXPECT_EQ(m.row(20), "     is only detailed input (as opposed to input with a growth rate).");
  EXPECT_EQ(m.row(22, 26), "Press any key to continue...");
  EXPECT_EQ(m.row(25), "");
}

// Unfilled field positions show as \xB1, so 1000 in a field of nine leaves five. The cursor
// columns follow from the prompts: column 26 plus the 21 characters of the amount prompt is 47.
TEST_F(ComputationalUtilitiesScreens, FiscalQuestions) {
  fiscal("7{ENTER}2{ENTER}1000{ENTER}");
  EXPECT_EQ(m.row(2, 22), "Fiscal to Calendar Conversion Routine");
  EXPECT_EQ(m.row(4, 17), "Please enter Start Month of Fiscal Year (e.g. 7):7\xB1");
  EXPECT_EQ(m.row(5, 9), "Number of Detailed Inputs before applying a Growth Rate (9 max):2");
  EXPECT_EQ(m.row(7, 26), "Fiscal Year 1 Amount:1000" + std::string(5, '\xB1'));
  EXPECT_EQ(m.row(8, 26), "Fiscal Year 2 Amount:" + std::string(9, '\xB1'));
  EXPECT_EQ(m.screen.cursorRow(), 8);
  EXPECT_EQ(m.screen.cursorColumn(), 47);
  // The growth rate is asked only after the last amount, so a second machine plays the same keys
  // with one more answer.
  const auto growthAsked = utilitiesAfter("{DOWN}{ENTER}x7{ENTER}2{ENTER}1000{ENTER}2000{ENTER}");
  EXPECT_EQ(growthAsked->row(9, 18), "Value of Final Growth Rate in year 2 (e.g. 4.5):" + std::string(6, '\xB1'));
  EXPECT_EQ(growthAsked->screen.cursorColumn(), 66);
}

// The computation yields two values here, but only one line per detailed input is listed. The year
// after them is covered by the sentence about the growth rate.
TEST_F(ComputationalUtilitiesScreens, StartMonthSevenOneInputNoGrowth) {
  fiscal("7{ENTER}1{ENTER}1200{ENTER}0{ENTER}");
  EXPECT_EQ(m.row(5, 16), "Enter the following data into a Leasoria Expense:");
  EXPECT_EQ(m.row(7, 22), "      $1,200 in Calendar Year 1");
  EXPECT_EQ(m.row(8, 18), "with the Growth Rate or Reference thereafter.");
  EXPECT_EQ(m.row(20, 27), "Press any key to return...");
  // One more key leaves the result and returns to the menu, whose redraw must also have cleared
  // the rows below it.
  const auto menuAgain = utilitiesAfter("{DOWN}{ENTER}x7{ENTER}1{ENTER}1200{ENTER}0{ENTER}x");
  EXPECT_EQ(menuAgain->row(6, 9), "Fiscal to Calendar Conversion [ ]") << "the utilities menu again";
  EXPECT_EQ(menuAgain->row(10), "");
}

TEST_F(ComputationalUtilitiesScreens, StartMonthOneShowsTheFiscalValues) {
  fiscal("1{ENTER}3{ENTER}1000{ENTER}2500{ENTER}-300{ENTER}4.5{ENTER}");
  EXPECT_EQ(m.row(7, 22), "      $1,000 in Calendar Year 1");
  EXPECT_EQ(m.row(8, 22), "      $2,500 in Calendar Year 2");
  // The minus sign stands before the dollar sign, and the amounts stay right-aligned.
  EXPECT_EQ(m.row(9, 22), "       -$300 in Calendar Year 3");
  EXPECT_EQ(m.row(10, 18), "with the Growth Rate or Reference thereafter.");
}

TEST_F(ComputationalUtilitiesScreens, ExtremeValuesAreNotShown) {
  // Start 7, F = 1000 then 900,000,000, no growth: C(3) = C(2) = 900,000,000,
  // C(1) = (12,000 - 5,400,000,000) / 6 = -899,998,000, below -99,000,000.
  fiscal("7{ENTER}2{ENTER}1000{ENTER}900000000{ENTER}0{ENTER}");
  EXPECT_EQ(m.row(7, 22), "   Value too extreme for Year 1");
  // Each year is judged by itself, so a value out of range in year 1 does not suppress year 2.
  EXPECT_EQ(m.row(8, 22), "$900,000,000 in Calendar Year 2");
}

// With start month 7 and a growth of -200 percent the divisor is 6 + 6 * -1 = 0. There is no
// result for any year, so each requested line shows the message.
TEST_F(ComputationalUtilitiesScreens, VanishingProrationShowsEveryYearTooExtreme) {
  fiscal("7{ENTER}2{ENTER}1000{ENTER}1000{ENTER}-200{ENTER}");
  EXPECT_EQ(m.row(7, 22), "   Value too extreme for Year 1");
  EXPECT_EQ(m.row(8, 22), "   Value too extreme for Year 2");
}

TEST_F(ComputationalUtilitiesScreens, RefusedAnswersAreAskedAgain) {
  // Months 0 and 13 and input counts 0 are refused; an empty entry in the
  // required field does nothing.
  fiscal("{ENTER}0{ENTER}13{ENTER}7{ENTER}0{ENTER}1{ENTER}1200{ENTER}0{ENTER}");
  // The bells come from month 0, month 13 and the input count 0. The empty entry at the start
  // rings none.
  EXPECT_EQ(m.screen.bellCount(), 3);
  EXPECT_EQ(m.row(7, 22), "      $1,200 in Calendar Year 1");
}

TEST_F(ComputationalUtilitiesScreens, FiscalProjectOffersItsStartMonth) {
  const auto fiscalProject = [](SharedState& s) {
    s.project_designator = "AB12";
    s.fiscal_year_flag() = 1;
    s.start_month() = 7;
  };
  // The project's start month already stands in the field, right-aligned to two characters, and
  // Enter alone accepts it in the next run.
  const auto asked = utilitiesAfter("{DOWN}{ENTER}x", fiscalProject);
  EXPECT_EQ(asked->row(4, 17), "Please enter Start Month of Fiscal Year (e.g. 7): 7");
  EXPECT_EQ(asked->screen.cursorColumn(), 66);
  const auto shown = utilitiesAfter("{DOWN}{ENTER}x{ENTER}1{ENTER}1200{ENTER}10{ENTER}", fiscalProject);
  // Start 7 with 10 % growth: C(1) = 1142.857 (worked in WorkedCalendarInputs).
  EXPECT_EQ(shown->row(7, 22), "      $1,143 in Calendar Year 1");
}

// The project has a start month of 7 here as well, but without the fiscal flag it is not the start
// of a fiscal year, so the field stays empty.
TEST_F(ComputationalUtilitiesScreens, CalendarProjectAsksForTheMonth) {
  m.session.state.project_designator = "AB12";
  m.session.state.fiscal_year_flag() = 0;
  m.session.state.start_month() = 7;
  fiscal("");
  EXPECT_EQ(m.row(4, 66), std::string(2, '\xB1'));
}

TEST_F(ComputationalUtilitiesScreens, CpiExplanation) {
  m.type("{DOWN}{DOWN}{ENTER}");
  run();
  EXPECT_EQ(m.row(2, 30), "CPI Base Value generator");
  EXPECT_EQ(m.row(6), "     This routine reports the CPI value for each month of the year");
  EXPECT_EQ(m.row(15), "     immediate first year adjustment.");
  EXPECT_EQ(m.row(22, 26), "Press any key to continue...");
}

// The months shown belong to the year before the start year: 90 gives 1989. With no growth all
// twelve keep the initial value.
TEST_F(ComputationalUtilitiesScreens, CpiWithoutGrowth) {
  cpi("90{ENTER}100{ENTER}0{ENTER}");
  EXPECT_EQ(m.row(5, 13), "Please enter the start year of your analysis (e.g. 90):90");
  EXPECT_EQ(m.row(6, 13), "Please enter the initial CPI value (e.g. 100): 100\xB1\xB1");
  EXPECT_EQ(m.row(7, 13), "Please enter the initial CPI growth rate (e.g. 4.5): 0" + std::string(4, '\xB1'));
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(m.row(month + 8, 25), std::string("Index value on ") + months[month - 1] + ", 1989 is 100.00");
  }
  EXPECT_EQ(m.row(23, 27), "Press any key to return...");
}

TEST_F(ComputationalUtilitiesScreens, CpiWithTwelvePercentGrowth) {
  // January 100 / 1.12 = 89.2857; December 100 / 1.12^(1/12) = 100 / 1.0094888 = 99.0600.
  cpi("90{ENTER}100{ENTER}12{ENTER}");
  EXPECT_EQ(m.row(9, 25), "Index value on Jan, 1989 is  89.29");
  EXPECT_EQ(m.row(20, 25), "Index value on Dec, 1989 is  99.06");
}

// The accepted start years run from 86 to 98, and the case list tries the value next to each end.
// A refused year rings once and is asked again, so the number of bells counts the refusals.
TEST_F(ComputationalUtilitiesScreens, CpiStartYearLimits) {
  struct Case {
    const char* keys;
    int bells;
    const char* year;
  };
  const std::vector<Case> cases{
      {"85{ENTER}86{ENTER}", 1, "1985"},
      {"99{ENTER}98{ENTER}", 1, "1997"},
      {"85{ENTER}99{ENTER}0{ENTER}90{ENTER}", 3, "1989"},
  };
  for (const Case& c : cases) {
    const auto machine = utilitiesAfter(std::string("{DOWN}{DOWN}{ENTER}x") + c.keys + "100{ENTER}0{ENTER}");
    EXPECT_EQ(machine->screen.bellCount(), c.bells) << c.keys;
    EXPECT_EQ(machine->row(20, 25), std::string("Index value on Dec, ") + c.year + " is 100.00") << c.keys;
  }
}

TEST_F(ComputationalUtilitiesScreens, CpiValueAndGrowthLimits) {
  // The index must lie strictly between 50 and 1000; a rate of -100 % or
  // below leaves nothing to divide by and is refused.
  cpi("90{ENTER}50{ENTER}1000{ENTER}200{ENTER}-100{ENTER}-50{ENTER}");
  // Refused are 50 and 1000, since the limits themselves do not count as inside, and the rate
  // -100. A rate of -50 is allowed and makes the base value larger than the initial 200.
  EXPECT_EQ(m.screen.bellCount(), 3);
  // December: 200 / 0.5^(1/12) = 200 / 0.9438743 = 211.8926.
  EXPECT_EQ(m.row(20, 25), "Index value on Dec, 1989 is 211.89");
}

// The start year 92 is offered without regard to the fiscal flag, which is not set here. Accepting
// it with Enter gives index values for 1991.
TEST_F(ComputationalUtilitiesScreens, CpiProjectOffersItsStartYear) {
  m.session.state.project_designator = "AB12";
  m.session.state.start_year() = 92;
  cpi("");
  EXPECT_EQ(m.row(5, 13), "Please enter the start year of your analysis (e.g. 90):92");
  const auto shown = utilitiesAfter("{DOWN}{DOWN}{ENTER}x{ENTER}100{ENTER}0{ENTER}", [](SharedState& s) {
    s.project_designator = "AB12";
    s.start_year() = 92;
  });
  EXPECT_EQ(shown->row(9, 25), "Index value on Jan, 1991 is 100.00");
}

}  // namespace
}  // namespace lr
