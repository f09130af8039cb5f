/*
 * Types key scripts into the background editor LRKYVN16 and checks the record, computed series,
 * names, count and screen that result. A script starts on the main menu, enters a category's list,
 * opens or adds an item, answers its name and year fields, ends the years with a terminator key
 * and answers the confirmation. Except in the F10 test, the editor runs until the script has no
 * key left. Where a screen along the way matters, the script is split in two and the screen is
 * kept as it was when the second half began.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "background/noi_series.h"
#include "noi_editor_support.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using noi_series::ItemInputs;
using noi_series::YearlySeries;
using store_map::NoiCategory;
using test::addItem;
using test::expectInputs;
using test::expectSeries;
using test::inputsOf;
using test::ItemMachine;
using test::kAreaRow;
using test::kCapitalRow;
using test::kExit;
using test::kExpenseRow;
using test::kGrowthRow;
using test::kIncomeRow;
using test::kMarketRow;
using test::openItem;
using test::repeat;
using test::seriesOf;
using test::years;

// ---------------------------------------------------------------- terminators

TEST(NoiItemTerminators, ConstantAndZeroThereafter) {
  {
    ItemMachine m;
    // F1 holds the last entered year: year 1 is 100000, and the 120000 of year 2 runs on to year
    // 31, the end of the series, although the project has ten analysis years. The last Enter takes
    // Exit on the confirmation and brings the list back.
    m.type(addItem(kAreaRow, 0) + "GLA{ENTER}" + years({"100000", "120000"}) + "{F1}" + kExit);
    m.runUntilWaiting();
    expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 1), inputsOf(1, {100000, 120000}, 0), "F1");
    expectSeries(m.series(NoiCategory::AREA_MEASURES, 1), [](int y) { return y == 1 ? 100000.0f : 120000.0f; }, "F1");
    EXPECT_EQ(m.count(NoiCategory::AREA_MEASURES), 1);
    // Mnemonics are stored padded with blanks to 4 characters, and names to 18.
    EXPECT_EQ(m.mnemonic(NoiCategory::AREA_MEASURES, 1), "GLA ");
    // Back on the list, which shows the new item.
    EXPECT_EQ(m.row(6), "      Update [ ] GLA");
    // Ten area measures are allowed, so with one stored 10 - 1 = 9 can still be added.
    EXPECT_EQ(m.row(7), "             [ ] Add ( 9)");
  }
  {
    // F1 on year 1: no entered year and a zero series.
    ItemMachine m;
    m.type(addItem(kAreaRow, 0) + "GLA{ENTER}{F1}" + kExit);
    m.runUntilWaiting();
    expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 1), inputsOf(1, {}, 0), "F1 at once");
    expectSeries(m.series(NoiCategory::AREA_MEASURES, 1), [](int) { return 0.0f; }, "F1 at once");
  }
  {
    // Eight years and F2: zero from year 9 on.
    ItemMachine m;
    m.type(addItem(kIncomeRow, 0) + "PARKING{ENTER}" + years({"1", "2", "3", "4", "5", "6", "7", "8"}) + "{F2}" + kExit);
    m.runUntilWaiting();
    // The record holds only the eight typed years; the zeros from year 9 on come from method 2 and
    // are not entered years.
    expectInputs(m.inputs(NoiCategory::MISC_INCOMES, 1), inputsOf(2, {1, 2, 3, 4, 5, 6, 7, 8}, 0), "F2");
    expectSeries(m.series(NoiCategory::MISC_INCOMES, 1), [](int y) { return y <= 8 ? static_cast<float>(y) : 0.0f; },
                 "F2");
    EXPECT_EQ(m.name(NoiCategory::MISC_INCOMES, 1), "PARKING           ");
  }
  {
    // Past the last analysis year the item ends as with F1.
    ItemMachine m;
    m.session.state.analysis_years() = 3;
    // No terminator is typed. The third Enter fills the last of the 3 analysis years and the
    // confirmation follows at once, while the series is still held at 30 up to year 31.
    m.type(addItem(kAreaRow, 0) + "GLA{ENTER}" + years({"10", "20", "30"}) + kExit);
    m.runUntilWaiting();
    expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 1), inputsOf(1, {10, 20, 30}, 0), "last year");
    expectSeries(m.series(NoiCategory::AREA_MEASURES, 1), [](int y) { return y == 1 ? 10.0f : y == 2 ? 20.0f : 30.0f; },
                 "last year");
  }
}

TEST(NoiItemTerminators, ExplicitGrowthRate) {
  ItemMachine m;
  // -10 and 100 are refused, 99.9 would do, 10 is taken.
  m.runThrough(addItem(kIncomeRow, 0) + "PARKING{ENTER}" + years({"1000"}) + "{F3}-10{ENTER}100{ENTER}10{ENTER}", kExit);
  // No growth profile exists here, so F3 asks for a rate straight away. A refused rate is asked
  // again in the same place, which is why three rates are typed for one stored value.
  EXPECT_EQ(m.shownRow(22, 6), "[F3] Terminator:Growth Rate  10.000%");
  // The rate is kept in A(2), where other methods keep a reference number or a count of
  // references; the method in A(0) tells which it is.
  expectInputs(m.inputs(NoiCategory::MISC_INCOMES, 1), inputsOf(0, {1000}, 10), "explicit");
  // 1000 growing by 10 % a year.
  expectSeries(m.series(NoiCategory::MISC_INCOMES, 1), [](int y) {
    // The product is built up in float one year at a time. EXPECT_FLOAT_EQ allows a difference of
    // only 4 ULPs, and a power computed in one step could round differently by year 31.
    float v = 1000.0f;
    for (int k = 2; k <= y; ++k) v *= 1.1f;
    return v;
  }, "explicit");
  EXPECT_FLOAT_EQ(m.series(NoiCategory::MISC_INCOMES, 1)[2], 1210.0f);

  ItemMachine edge;
  edge.type(addItem(kIncomeRow, 0) + "PARKING{ENTER}" + years({"1000"}) + "{F3}99.9{ENTER}" + kExit);
  edge.runUntilWaiting();
  EXPECT_FLOAT_EQ(edge.inputs(NoiCategory::MISC_INCOMES, 1)[2], 99.9f);
}

TEST(NoiItemTerminators, GrowthProfile) {
  ItemMachine m;
  m.putEntry(NoiCategory::GROWTH_RATES, 1, "INFL", test::constantSeries(5.0f));
  m.putEntry(NoiCategory::GROWTH_RATES, 2, "CPI", test::constantSeries(2.0f));
  m.runThrough(addItem(kIncomeRow, 0) + "PARKING{ENTER}" + years({"1000", "2000"}) + "{F3}{DOWN}{ENTER}", kExit);
  // With profiles in the store, F3 opens their list on the first one, and one Down reaches CPI.
  // The record keeps the profile's number 2, not its rate.
  EXPECT_EQ(m.shownRow(22, 6), "[F3] Terminator:Growth Rate CPI");
  // Year y stands on row 5 + y, so row 8 is year 3, the first one that the terminator computes.
  EXPECT_EQ(m.shownRow(8, 6, 9), "[F3] GROW");
  expectInputs(m.inputs(NoiCategory::MISC_INCOMES, 1), inputsOf(3, {1000, 2000}, 2), "profile");
  // Year 3 is 2000 x 1.02, year 4 2040 x 1.02.
  EXPECT_FLOAT_EQ(m.series(NoiCategory::MISC_INCOMES, 1)[2], 2040.0f);
  EXPECT_FLOAT_EQ(m.series(NoiCategory::MISC_INCOMES, 1)[3], 2080.8f);

  // "Exit" from the list asks for an explicit rate.
  ItemMachine explicitRate;
  explicitRate.putEntry(NoiCategory::GROWTH_RATES, 1, "INFL", test::constantSeries(5.0f));
  // Only one profile is in the list here, so a single Down lands on the Exit behind it.
  explicitRate.type(addItem(kIncomeRow, 0) + "PARKING{ENTER}" + years({"1000"}) + "{F3}{DOWN}{ENTER}4{ENTER}" + kExit);
  explicitRate.runUntilWaiting();
  expectInputs(explicitRate.inputs(NoiCategory::MISC_INCOMES, 1), inputsOf(0, {1000}, 4), "exit to rate");
}

TEST(NoiItemTerminators, RateTimesAreaOnALaggedExpense) {
  ItemMachine m;
  m.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", seriesOf([](int y) { return 1000.0f * static_cast<float>(y); }));
  m.putEntry(NoiCategory::MARKET_RATES, 1, "MR1", seriesOf([](int y) { return 10.0f + static_cast<float>(y); }));
  // Informational, lagged one year; 500 in year 1, then market rate times area of the year before.
  m.runThrough(addItem(kExpenseRow, 0) + "TAXES{ENTER}RTAX{ENTER}{DOWN}{DOWN}{ENTER}" + years({"500"}) +
         "{F4}{ENTER}{ENTER}", kExit);
  // The years are labelled by the calendar years whose amounts they hold.
  EXPECT_EQ(m.shownRow(6, 1, 4), "1994");
  EXPECT_EQ(m.shownRow(5, 42, 24), "(Informational-1 yr lag)");
  EXPECT_EQ(m.shownRow(22, 6), "[F4] Terminator:Market Rate MR1  times Area GLA");
  // A(34) carries the treatment of an expense: -1 is informational with one year of lag, -2 the
  // same with two years, and 1 is charged against NOI. The list shows them as (I1), (I2) and (N).
  ItemInputs expected = inputsOf(4, {500}, 1, {1}, -1);
  expectInputs(m.inputs(NoiCategory::EXPENSES, 1), expected, "F4");
  expectSeries(m.series(NoiCategory::EXPENSES, 1), [](int y) {
    // Slot y holds the amount of the year before, so it takes market rate and area from slot y -
    // 1: slot 2 is 11 x 1000 = 11000 and slot 3 is 12 x 2000 = 24000. Slot 1 has no earlier slot
    // to read and holds the entered 500.
    if (y == 1) return 500.0f;
    return (10.0f + static_cast<float>(y - 1)) * 1000.0f * static_cast<float>(y - 1);
  }, "F4");
  EXPECT_EQ(m.name(NoiCategory::EXPENSES, 1), "TAXES             ");
  EXPECT_EQ(m.mnemonic(NoiCategory::EXPENSES, 1), "RTAX");
  EXPECT_EQ(m.row(6), "      Update [ ] RTAX(I1)");
}

TEST(NoiItemTerminators, ExpensePerAreaIsZeroInAYearWithoutArea) {
  ItemMachine m;
  m.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", seriesOf([](int y) { return y == 3 ? 0.0f : 100.0f; }));
  m.putEntry(NoiCategory::EXPENSES, 1, "RTAX", seriesOf([](int y) { return 1000.0f * static_cast<float>(y); }));
  // On a market rate, F4 asks for an expense and an area and stores method 6; on an expense it
  // asks for a market rate and an area and stores method 4. No year is typed here, so year 1 is
  // computed too: 1000 / 100 = 10.
  m.runThrough(addItem(kMarketRow, 0) + "MR1{ENTER}{F4}{ENTER}{ENTER}", kExit);
  EXPECT_EQ(m.shownRow(22, 6), "[F4] Terminator:Expense RTAX divided by Area GLA");
  expectInputs(m.inputs(NoiCategory::MARKET_RATES, 1), inputsOf(6, {}, 1, {1}), "F4 per area");
  // The area of 0 in year 3 gives 0 instead of an infinity, and the other years are not affected:
  // year 4 is 4000 / 100 = 40.
  expectSeries(m.series(NoiCategory::MARKET_RATES, 1),
               [](int y) { return y == 3 ? 0.0f : 10.0f * static_cast<float>(y); }, "F4 per area");
}

TEST(NoiItemTerminators, CombinationOfOtherItemsOfTheCategory) {
  ItemMachine m;
  m.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", test::constantSeries(1000.0f));
  m.putEntry(NoiCategory::AREA_MEASURES, 2, "MALL", test::constantSeries(200.0f));
  // The new item shows as N/A: Enter on it changes nothing. 12.34 % of GLA
  // is kept as 12.3 %, -0.05 % of MALL as -0.1 %; then Exit.
  m.runThrough(addItem(kAreaRow, 2) + "NRA{ENTER}" + years({"500"}) +
         "{F5}{DOWN}{DOWN}{ENTER}{ENTER}12.34{ENTER}{DOWN}{ENTER}-.05{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}", kExit);
  // The reference list goes back to its first entry after each answer, so the moves in the script
  // count from GLA: two Downs reach NRA, one Down reaches MALL and three Downs reach Exit.
  EXPECT_EQ(m.shownRow(6, 64), "[F5] Combination:");
  EXPECT_EQ(m.shownRow(7, 64), "enter \xF1 % of Refs");
  EXPECT_EQ(m.shownRow(8, 64), " +12.3% of GLA");
  EXPECT_EQ(m.shownRow(9, 64), "  -0.1% of MALL");
  const ItemInputs a = m.inputs(NoiCategory::AREA_MEASURES, 3);
  EXPECT_FLOAT_EQ(a[0], 5.0f);
  EXPECT_FLOAT_EQ(a[1], 1.0f);
  EXPECT_FLOAT_EQ(a[2], 2.0f);
  // The entered 500 is in A(3), so the references start at A(4).
  EXPECT_FLOAT_EQ(a[4], store_map::packCombination(12.3f, 1));
  EXPECT_FLOAT_EQ(a[5], store_map::packCombination(-0.1f, 2));
  // A packed reference is ten times the percentage plus the item number / 100, and the number
  // takes the percentage's sign: 12.3 x 10 + 0.01 = 123.01, and -(0.1 x 10 + 0.02) = -1.02.
  EXPECT_NEAR(a[4], 123.01f, 1e-4);
  EXPECT_NEAR(a[5], -1.02f, 1e-5);
  // 12.3 % of 1000 less 0.1 % of 200.
  expectSeries(m.series(NoiCategory::AREA_MEASURES, 3),
               [](int y) { return y == 1 ? 500.0f : 1000.0f * 12.3f / 100.0f + 200.0f * -0.1f / 100.0f; }, "F5");
}

TEST(NoiItemTerminators, CombinationNeedsOneReferenceAndEndsAtTheRoomLeft) {
  struct RoomCase {
    int entered;
    int most;  // references before the confirmation comes by itself
  };
  // Entered years start at A(3), the references follow them, and A(34) is not available to either.
  // 20 years end at A(22) and leave A(23) to A(33), which is 11 places. 5 years leave 26 places,
  // but there the upper limit of 15 references applies first.
  for (const RoomCase& c : {RoomCase{20, 11}, RoomCase{5, 15}}) {
    ItemMachine m;
    m.session.state.analysis_years() = 31;
    for (int n = 1; n <= 20; ++n) m.putEntry(NoiCategory::GROWTH_RATES, n, "G" + std::to_string(n), test::constantSeries(1.0f));
    std::vector<std::string> values(static_cast<std::size_t>(c.entered), "1");
    // Exit at once is refused; then entry 1 at 2 % as often as there is room.
    const std::string exitFirst = "{UP}{ENTER}";
    // Up from the first entry wraps to Exit, which is refused while there is no reference. Each
    // repeat then takes entry 1 at 2 %, and the last one opens the confirmation without a further
    // key.
    m.runThrough(addItem(kGrowthRow, 20) + "NEW{ENTER}" + years(values) + "{F5}" + exitFirst +
                     repeat("{ENTER}2{ENTER}", c.most),
                 kExit);
    EXPECT_EQ(m.shownRow(3, 69), "[ ] Redo") << c.entered;
    const ItemInputs a = m.inputs(NoiCategory::GROWTH_RATES, 21);
    EXPECT_FLOAT_EQ(a[2], static_cast<float>(c.most)) << c.entered;
    // This is the last reference: A(20 + 2 + 11) = A(33) in the first case and A(5 + 2 + 15) =
    // A(22) in the second.
    EXPECT_FLOAT_EQ(a[static_cast<std::size_t>(c.entered + 2 + c.most)], store_map::packCombination(2.0f, 1));
  }
}

TEST(NoiItemTerminators, PercentOfCashFlowLine) {
  struct PercentCase {
    std::string typed;  // percentages typed in turn
    float stored;
  };
  // -99 and 999 are still accepted, while -99.5 and 1000 are asked again; the value typed after
  // the refusal is the one stored.
  const std::vector<PercentCase> cases{{"10", 10.0f}, {"-99.5{ENTER}-99", -99.0f}, {"1000{ENTER}999", 999.0f}};
  for (const PercentCase& c : cases) {
    ItemMachine m;
    test::putCashFlowLine(m.session.store, store_map::CashFlowLineCode::NOI, test::constantSeries(10000.0f));
    // Two Downs in the list of lines reach NOI, stored as reference 3. No year is entered, so the
    // percentage follows in A(3).
    m.type(addItem(kIncomeRow, 0) + "FEES{ENTER}{F6}{DOWN}{DOWN}{ENTER}" + c.typed + "{ENTER}" + kExit);
    m.runUntilWaiting();
    expectInputs(m.inputs(NoiCategory::MISC_INCOMES, 1), inputsOf(7, {}, 3, {c.stored}), c.typed);
    EXPECT_FLOAT_EQ(m.series(NoiCategory::MISC_INCOMES, 1)[4], 10000.0f * c.stored / 100.0f) << c.typed;
  }
}

TEST(NoiItemTerminators, KeysNotOfferedDoNothing) {
  ItemMachine m;
  // An area measure offers F1 and F2 only, F5 once other area measures exist.
  m.type(addItem(kAreaRow, 0) + "GLA{ENTER}{F3}{F4}{F5}{F6}{F7}{F9}");
  m.runUntilWaiting();
  // Row 6 still waits for year 1, so none of the six keys has ended the years.
  EXPECT_EQ(m.row(6), "1995 _________ ____________");
  EXPECT_EQ(m.row(24), " Enter data for as many years as needed, then terminate with a function key.");
  EXPECT_EQ(m.row(25), "  Active Terminator Keys: [F1] [F2] [F8]");

  ItemMachine all;
  all.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", test::constantSeries(1.0f));
  all.putEntry(NoiCategory::MARKET_RATES, 1, "MR1", test::constantSeries(1.0f));
  all.putEntry(NoiCategory::EXPENSES, 1, "RTAX", test::constantSeries(1.0f));
  // F4 needs a market rate and an area, and F5 needs another expense; the three entries above
  // supply them. F3 and F6 are offered without any such entry, and F7 and F9 are missing because
  // the item is new.
  all.type(addItem(kExpenseRow, 1) + "CAM{ENTER}CAM{ENTER}{ENTER}");
  all.runUntilWaiting();
  EXPECT_EQ(all.row(25), "  Active Terminator Keys: [F1] [F2] [F3] [F4] [F5] [F6] [F8]");
}

TEST(NoiItemTerminators, TypedZerosOfMoreThanOneCharacterAreAskedAgain) {
  ItemMachine m;
  // 00 and 0.0 are refused, the single 0 is taken for year 1, and 7 goes to year 2.
  m.type(addItem(kAreaRow, 0) + "GLA{ENTER}00{ENTER}0.0{ENTER}0{ENTER}7{ENTER}{F1}" + kExit);
  m.runUntilWaiting();
  expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 1), inputsOf(1, {0, 7}, 0), "zeros");
}

// ---------------------------------------------------------------- update mode

TEST(NoiItemUpdate, StoredValuesAreShownAndKeptByEnterAndF9) {
  ItemMachine m;
  m.putEntry(NoiCategory::MISC_INCOMES, 1, "PARKING", inputsOf(0, {1000, 1100}, 10),
             seriesOf([](int y) { return y == 1 ? 1000.0f : 1100.0f; }));
  // The series on file is old; F9 computes it again from the record.
  m.runThrough(openItem(kIncomeRow, 1) + "{ENTER}", "{ENTER}2000{ENTER}{F9}" + std::string(kExit));
  // The first half keeps the name and stops at year 1, where this screen is taken. The second half
  // keeps 1000, replaces year 2 by 2000 and leaves with F9, which keeps the stored terminator.
  EXPECT_EQ(m.shownRow(4), "Item # 1 Name:PARKING");
  EXPECT_EQ(m.shownRow(6), "1995      1000       $1,000");
  EXPECT_EQ(m.shownRow(8), "1997 [F3] GROW       $1,100");
  EXPECT_EQ(m.shownRow(22, 6), "[F3] Terminator:Growth Rate  10.000%");
  EXPECT_EQ(m.shownRow(24), " In update mode, data may be bypassed with \x11\xC4\xD9 and [F9] may be used to exit.");
  EXPECT_EQ(m.shownRow(25), "  Active Terminator Keys: [F1] [F2] [F3] [F6] [F7] [F8] [F9]");
  expectInputs(m.inputs(NoiCategory::MISC_INCOMES, 1), inputsOf(0, {1000, 2000}, 10), "F9");
  // A(2) still holds the rate of 10, so year 3 becomes 2000 x 1.1 = 2200 in place of the old 1100.
  EXPECT_FLOAT_EQ(m.series(NoiCategory::MISC_INCOMES, 1)[2], 2200.0f);

  // An empty entry on the year after the entered ones acts as F9.
  ItemMachine empty;
  empty.putEntry(NoiCategory::MISC_INCOMES, 1, "PARKING", inputsOf(0, {1000}, 10), test::constantSeries(0.0f));
  // The three Enters after opening keep the name, keep year 1 and leave year 2 empty. The stored
  // series was 0 throughout, so the 1100 below can only have been computed anew from the record.
  empty.type(openItem(kIncomeRow, 1) + "{ENTER}{ENTER}{ENTER}" + kExit);
  empty.runUntilWaiting();
  EXPECT_FLOAT_EQ(empty.series(NoiCategory::MISC_INCOMES, 1)[1], 1100.0f);
  EXPECT_EQ(empty.name(NoiCategory::MISC_INCOMES, 1), "PARKING           ");
}

TEST(NoiItemUpdate, F7CopiesTheComputedYearsIntoTheInput) {
  ItemMachine m;
  m.putEntry(NoiCategory::MISC_INCOMES, 1, "PARKING", inputsOf(1, {100}, 0), test::constantSeries(100.0f));
  // Year 1 kept, F7 at year 2, year 2 changed to 200, F9 on year 3.
  m.type(openItem(kIncomeRow, 1) + "{ENTER}{ENTER}{F7}200{ENTER}{F9}" + kExit);
  m.runUntilWaiting();
  const ItemInputs a = m.inputs(NoiCategory::MISC_INCOMES, 1);
  EXPECT_FLOAT_EQ(a[0], 1.0f);
  // F7 makes all ten analysis years entered years: they fill A(3) to A(12), and A(13) stays 0. The
  // 200 typed for year 2 then replaces A(4) alone.
  EXPECT_FLOAT_EQ(a[1], 10.0f);
  EXPECT_FLOAT_EQ(a[3], 100.0f);
  EXPECT_FLOAT_EQ(a[4], 200.0f);
  EXPECT_FLOAT_EQ(a[12], 100.0f);
  EXPECT_FLOAT_EQ(a[13], 0.0f);
  // Without F7, a 200 in year 2 would have been held for every later year. Here the last entered
  // year is year 10, so its 100 runs on to year 31.
  expectSeries(m.series(NoiCategory::MISC_INCOMES, 1), [](int y) { return y == 2 ? 200.0f : 100.0f; }, "F7");
}

TEST(NoiItemUpdate, AGrowthReferenceOfZeroMeansNoGrowth) {
  ItemMachine m;
  // A damaged record: growth profile method with no profile. Expense 50
  // (the item before the first profile) must play no part.
  m.putEntry(NoiCategory::GROWTH_RATES, 1, "INFL", test::constantSeries(5.0f));
  noi_series::writeItemSeries(m.session.store, 75, test::constantSeries(50.0f));
  m.putEntry(NoiCategory::MISC_INCOMES, 1, "PARKING", inputsOf(3, {1000}, 0), test::constantSeries(0.0f));
  m.type(openItem(kIncomeRow, 1) + "{ENTER}{F9}" + kExit);
  m.runUntilWaiting();
  // Expense 50 taken as a profile would make year 2 1500, and profile 1 would make it 1050.
  expectSeries(m.series(NoiCategory::MISC_INCOMES, 1), [](int) { return 1000.0f; }, "growth reference 0");
}

TEST(NoiItemUpdate, StoredReferencesAreOfferedAgain) {
  ItemMachine m;
  m.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", test::constantSeries(1000.0f));
  m.putEntry(NoiCategory::AREA_MEASURES, 2, "MALL", test::constantSeries(200.0f));
  ItemInputs stored = inputsOf(5, {}, 2, {store_map::packCombination(50.0f, 2), store_map::packCombination(10.0f, 1)});
  m.putEntry(NoiCategory::AREA_MEASURES, 3, "NRA", stored, test::constantSeries(0.0f));
  // The first reference keeps MALL with a new percentage, the second keeps
  // GLA and its 10 %; then Exit ends the sequence.
  m.type(openItem(kAreaRow, 3) + "{ENTER}{F5}{ENTER}25{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}" + kExit);
  // The list opens on the stored reference, so a plain Enter keeps it, and a plain Enter at the
  // percentage keeps that too. Once both stored references are answered the list opens on its
  // first entry, from where three Downs pass MALL and NRA to reach Exit.
  m.runUntilWaiting();
  const ItemInputs a = m.inputs(NoiCategory::AREA_MEASURES, 3);
  EXPECT_FLOAT_EQ(a[2], 2.0f);
  EXPECT_FLOAT_EQ(a[3], store_map::packCombination(25.0f, 2));
  EXPECT_FLOAT_EQ(a[4], store_map::packCombination(10.0f, 1));
  // 25 % of 200 is 50, and 10 % of 1000 is 100.
  expectSeries(m.series(NoiCategory::AREA_MEASURES, 3), [](int) { return 50.0f + 100.0f; }, "offered again");
}

TEST(NoiItemUpdate, RedoOfANewItemKeepsItNewAndCountsItOnce) {
  ItemMachine m;
  // Up from Exit on the confirmation reaches Redo. The second round treats the fields as update
  // mode does: Enter keeps GLA and the 10, and F9 is accepted. The count must still rise only
  // once.
  m.type(addItem(kAreaRow, 0) + "GLA{ENTER}" + years({"10"}) + "{F1}{UP}{ENTER}" + "{ENTER}{ENTER}{F9}" + kExit);
  m.runUntilWaiting();
  EXPECT_EQ(m.count(NoiCategory::AREA_MEASURES), 1);
  expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 1), inputsOf(1, {10}, 0), "redo");
  EXPECT_EQ(m.mnemonic(NoiCategory::AREA_MEASURES, 1), "GLA ");

  // Redo, then a changed year and F2.
  ItemMachine changed;
  changed.type(addItem(kAreaRow, 0) + "GLA{ENTER}" + years({"10"}) + "{F1}{UP}{ENTER}" + "{ENTER}20{ENTER}{F2}" + kExit);
  changed.runUntilWaiting();
  expectInputs(changed.inputs(NoiCategory::AREA_MEASURES, 1), inputsOf(2, {20}, 0), "redo changed");
}

// ---------------------------------------------------------------- names, list, add, delete

TEST(NoiItemNames, AMnemonicInUseIsAskedAgain) {
  ItemMachine m;
  m.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", test::constantSeries(1.0f));
  m.runThrough(addItem(kAreaRow, 1) + "GLA{ENTER}", "NRA{ENTER}{F1}" + std::string(kExit));
  // This screen is taken right after the refusal, with the cursor back in the name field and the
  // field ready for another name.
  EXPECT_EQ(m.shownRow(4, 62), "Name in use");
  EXPECT_EQ(m.shown.cursorRow(), 4);
  EXPECT_EQ(m.shown.cursorColumn(), 57);
  EXPECT_EQ(m.mnemonic(NoiCategory::AREA_MEASURES, 2), "NRA ");
  EXPECT_EQ(m.count(NoiCategory::AREA_MEASURES), 2);
  ItemMachine cleared;
  cleared.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", test::constantSeries(1.0f));
  // This script is split later, once NRA has been accepted. Row 4 is then compared up to its end,
  // so a refusal message left standing would show.
  cleared.runThrough(addItem(kAreaRow, 1) + "GLA{ENTER}NRA{ENTER}", "{F1}");
  EXPECT_EQ(cleared.shownRow(4, 42), "Reference Name:NRA");
  // Names in update mode: an empty entry keeps them.
  ItemMachine kept;
  kept.putEntry(NoiCategory::EXPENSES, 1, "CAM EXPENSES", inputsOf(1, {5}, 0, {}, 1), test::constantSeries(5.0f));
  // The five Enters after opening keep the name, the mnemonic, the treatment and year 1; the empty
  // year 2 then ends the years as F9 does.
  kept.type(openItem(kExpenseRow, 1) + "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}" + kExit);
  kept.runUntilWaiting();
  EXPECT_EQ(kept.name(NoiCategory::EXPENSES, 1), "CAM EXPENSES      ");
  EXPECT_EQ(kept.mnemonic(NoiCategory::EXPENSES, 1), "CAM ");
  EXPECT_FLOAT_EQ(kept.inputs(NoiCategory::EXPENSES, 1)[34], 1.0f);
}

TEST(NoiItemList, ColumnsOfFourteenWithAddAndExit) {
  const auto expenses = [](ItemMachine& m) {
    for (int n = 1; n <= 15; ++n) {
      m.putEntry(NoiCategory::EXPENSES, n, "E" + std::to_string(n), inputsOf(1, {1}, 0, {}, n == 15 ? -2 : 1),
                 test::constantSeries(1.0f));
    }
  };
  const std::string list = repeat("{DOWN}", 5) + "{ENTER}";
  // Right jumps a column, Up and Down go through the order; Up from the
  // first box wraps to Exit, which returns to the main menu.
  const std::string moves = "{RIGHT}{DOWN}{DOWN}{LEFT}{UP}";
  // From E2, where the moves end, the first Up reaches E1 and the second wraps to Exit.
  const std::string leave = "{UP}{UP}{ENTER}";
  ItemMachine m;
  expenses(m);
  m.runThrough(list, moves + leave);
  EXPECT_EQ(m.shownRow(2, 26), "           EXPENSES");
  // Rows 6 to 19 hold the 14 boxes of a column, so the 15th expense opens a second one, with Add
  // and Exit behind it. The category allows 50 expenses, which leaves 50 - 15 = 35.
  EXPECT_EQ(m.shownRow(6), "      Update [ ] E1  (N)     [ ] E15 (I2)");
  EXPECT_EQ(m.shownRow(7), "             [ ] E2  (N)     [ ] Add (35)");
  EXPECT_EQ(m.shownRow(8, 14), "[ ] E3  (N)     [ ] Exit");
  EXPECT_EQ(m.shownRow(19, 14), "[ ] E14 (N)");
  EXPECT_EQ(m.shownRow(23), std::string(20, ' ') + " For HELP, press the [F8] Key");
  EXPECT_EQ(m.shown.cursorRow(), 6);
  EXPECT_EQ(m.shown.cursorColumn(), 15);
  EXPECT_EQ(m.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
  // Exit puts the cursor back on the menu row from which the list was entered, row 11 for
  // expenses.
  EXPECT_EQ(m.screen.cursorRow(), 11);

  ItemMachine moved;
  expenses(moved);
  // Right goes from E1 to E15, two Downs reach Add and then Exit, Left goes to E3 on the same row,
  // and Up to E2. The split after the moves catches the cursor there.
  moved.runThrough(list + moves, leave);
  EXPECT_EQ(moved.shown.cursorRow(), 7);
  EXPECT_EQ(moved.shown.cursorColumn(), 15);
}

TEST(NoiItemList, AddOpensTheNextNewItemUntilExit) {
  ItemMachine m;
  // These keys answer the confirmation, not the list. For a new item the box under Exit is Add,
  // which leads straight to the next new item.
  const std::string add = "{DOWN}{ENTER}";  // Add below Exit
  m.type(addItem(kAreaRow, 0) + "GLA{ENTER}" + years({"1"}) + "{F1}" + add + "NRA{ENTER}" + years({"2"}) + "{F2}" + kExit);
  m.runUntilWaiting();
  EXPECT_EQ(m.count(NoiCategory::AREA_MEASURES), 2);
  EXPECT_EQ(m.mnemonic(NoiCategory::AREA_MEASURES, 2), "NRA ");
  expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 2), inputsOf(2, {2}, 0), "second");

  // The last item a category allows offers no Add.
  ItemMachine full;
  for (int n = 1; n <= 4; ++n) full.putEntry(NoiCategory::CAPITAL_EXPENDITURES, n, "C" + std::to_string(n), test::constantSeries(1.0f));
  full.runThrough(addItem(kCapitalRow, 4) + "ROOF{ENTER}{ENTER}{F1}", kExit);
  // The fifth item fills the category, so the place under Exit on the confirmation is empty. The
  // list likewise goes from the fifth item on row 10 straight to Exit on row 11.
  EXPECT_EQ(full.shownRow(5, 69), "");
  EXPECT_EQ(full.count(NoiCategory::CAPITAL_EXPENDITURES), 5);
  EXPECT_EQ(full.row(11), "             [ ] Exit");
}

TEST(NoiItemList, DeletingAnIncomeMovesTheLaterOnesDown) {
  ItemMachine m;
  for (int n = 1; n <= 5; ++n) {
    m.putEntry(NoiCategory::MISC_INCOMES, n, "INCOME " + std::to_string(n), inputsOf(1, {static_cast<float>(n)}, 0),
               test::constantSeries(static_cast<float>(n)));
  }
  // Delete is the third box.
  m.type(openItem(kIncomeRow, 3) + "{ENTER}{F9}{DOWN}{ENTER}");
  // For a stored income the box under Exit is Delete. F9 right after the name passes the year
  // fields without changing them, so the script gets to that box.
  m.runUntilWaiting();
  EXPECT_EQ(m.count(NoiCategory::MISC_INCOMES), 4);
  EXPECT_EQ(m.name(NoiCategory::MISC_INCOMES, 3), "INCOME 4          ");
  EXPECT_EQ(m.name(NoiCategory::MISC_INCOMES, 4), "INCOME 5          ");
  EXPECT_EQ(m.name(NoiCategory::MISC_INCOMES, 5), std::string(18, ' '));
  EXPECT_FLOAT_EQ(m.inputs(NoiCategory::MISC_INCOMES, 3)[3], 4.0f);
  // Index 30 is year 31, so the series has moved over its full length and not just for the ten
  // analysis years.
  EXPECT_FLOAT_EQ(m.series(NoiCategory::MISC_INCOMES, 4)[30], 5.0f);
  // The slot that fell free holds nothing.
  expectInputs(m.inputs(NoiCategory::MISC_INCOMES, 5), ItemInputs{}, "freed slot");
  expectSeries(m.series(NoiCategory::MISC_INCOMES, 5), [](int) { return 0.0f; }, "freed slot");
  EXPECT_EQ(m.row(8), "             [ ] INCOME 4");

  // Expenses and new items offer no Delete.
  ItemMachine expense;
  expense.putEntry(NoiCategory::EXPENSES, 1, "RTAX", inputsOf(1, {1}, 0, {}, 1), test::constantSeries(1.0f));
  // Three Enters pass the name, the mnemonic and the treatment before F9 reaches the confirmation.
  expense.type(openItem(kExpenseRow, 1) + "{ENTER}{ENTER}{ENTER}{F9}");
  expense.runUntilWaiting();
  EXPECT_EQ(expense.row(5, 69), "");
}

TEST(NoiItemList, F10DropsTheItemBeingEntered) {
  ItemMachine m;
  m.type(addItem(kAreaRow, 0) + "GLA{ENTER}" + years({"5"}) + "{F1}{F10}");
  // F10 ends the program with its own name as the next one, so run() returns here instead of using
  // up the script. The caller code then holds the menu row of the list that was left.
  EXPECT_EQ(m.run(), "LRKYVN16");
  EXPECT_EQ(m.session.state.caller_code(), kAreaRow);
  EXPECT_EQ(m.count(NoiCategory::AREA_MEASURES), 0);
  expectInputs(m.inputs(NoiCategory::AREA_MEASURES, 1), ItemInputs{}, "F10");
  // A mnemonic slot that was never filled holds null characters, whereas the name slot freed by a
  // delete holds blanks.
  EXPECT_EQ(m.mnemonic(NoiCategory::AREA_MEASURES, 1), std::string(4, '\0'));
}

// ---------------------------------------------------------------- capital expenditures

TEST(NoiItemCapital, DatedInput) {
  ItemMachine m;
  // Month 13 and year 94 are refused.
  m.type(addItem(kCapitalRow, 0) + "ROOF{ENTER}{DOWN}{ENTER}" + "5000{ENTER}13{ENTER}6{ENTER}94{ENTER}95{ENTER}" +
         "3000{ENTER}2{ENTER}96{ENTER}" + "{ENTER}" + kExit);
  // Down on the first question picks dated input. A refused month or year is asked again by
  // itself, without the amount. The empty amount at the third pair ends the input, so no
  // terminator key is needed.
  m.runUntilWaiting();
  const ItemInputs a = m.inputs(NoiCategory::CAPITAL_EXPENDITURES, 1);
  EXPECT_FLOAT_EQ(a[0], 8.0f);
  EXPECT_FLOAT_EQ(a[1], 2.0f);
  EXPECT_FLOAT_EQ(a[2], 5000.0f);
  // The date is year + month / 100, here 95 + 0.06. Pairs start at A(2), one place before the
  // first entered year of the other methods, because A(1) already holds their number.
  EXPECT_FLOAT_EQ(a[3], 95.06f);
  EXPECT_FLOAT_EQ(a[4], 3000.0f);
  EXPECT_FLOAT_EQ(a[5], 96.02f);
  expectSeries(m.series(NoiCategory::CAPITAL_EXPENDITURES, 1),
               [](int y) { return y == 1 ? 5000.0f : y == 2 ? 3000.0f : 0.0f; }, "dated");
  EXPECT_EQ(m.name(NoiCategory::CAPITAL_EXPENDITURES, 1), "ROOF              ");
}

TEST(NoiItemCapital, StoredPairsAreShownAndKept) {
  ItemMachine m;
  ItemInputs stored{};
  stored[0] = 8;
  stored[1] = 2;
  stored[2] = 5000;
  stored[3] = 95.06f;
  stored[4] = 3000;
  stored[5] = 96.02f;
  m.putEntry(NoiCategory::CAPITAL_EXPENDITURES, 1, "ROOF", stored, test::constantSeries(0.0f));
  // The first pair kept, the second with a new amount and its date kept, a third added.
  m.runThrough(openItem(kCapitalRow, 1) + "{ENTER}{ENTER}",
               "{ENTER}4000{ENTER}{ENTER}{ENTER}100{ENTER}12{ENTER}104{ENTER}{ENTER}" + std::string(kExit));
  // The screen is taken before any pair is answered, so it shows the stored values and an empty
  // third line.
  EXPECT_EQ(m.shownRow(6), "         Item # 1:     5000  on  6/ 95");
  EXPECT_EQ(m.shownRow(7), "         Item # 2:     3000  on  2/ 96");
  EXPECT_EQ(m.shownRow(8), "         Item # 3:_________  on __/___");
  EXPECT_EQ(m.shownRow(24), "");  // no terminator keys here
  EXPECT_EQ(m.shownRow(25), "");
  const ItemInputs a = m.inputs(NoiCategory::CAPITAL_EXPENDITURES, 1);
  // One Enter at the amount keeps the whole first pair. In the second pair the new amount is
  // followed by one Enter for the month and one for the year.
  EXPECT_FLOAT_EQ(a[1], 3.0f);
  EXPECT_FLOAT_EQ(a[4], 4000.0f);
  EXPECT_FLOAT_EQ(a[5], 96.02f);
  EXPECT_FLOAT_EQ(a[6], 100.0f);
  // Years from 2000 on are typed past 99: 2004 is 104, and 104 + 12 / 100 = 104.12. It is year 10
  // of a project that starts in 1995.
  EXPECT_FLOAT_EQ(a[7], 104.12f);
  expectSeries(m.series(NoiCategory::CAPITAL_EXPENDITURES, 1),
               [](int y) { return y == 1 ? 5000.0f : y == 2 ? 4000.0f : y == 10 ? 100.0f : 0.0f; }, "kept pairs");

  // Routine input for an item that had dated input starts from nothing.
  ItemMachine routine;
  stored[34] = 12;
  routine.putEntry(NoiCategory::CAPITAL_EXPENDITURES, 1, "ROOF", stored, test::constantSeries(0.0f));
  routine.type(openItem(kCapitalRow, 1) + "{ENTER}{UP}{ENTER}" + years({"700"}) + "{F2}" + kExit);
  routine.runUntilWaiting();
  // The change of input kind empties the pairs but keeps A(34), here the depreciation class 12.
  // Pairs left in place would be read as a reference in A(2) and as entered years from A(3) on.
  ItemInputs expected = inputsOf(2, {700}, 0, {}, 12);
  expectInputs(routine.inputs(NoiCategory::CAPITAL_EXPENDITURES, 1), expected, "routine");
}

TEST(NoiItemCapital, DepreciationClassWhenTransferFilesAreMade) {
  ItemMachine m;
  test::installScreenFiles(m.drives);
  m.session.state.generate_transfer_files() = 1;
  // Straight line, the third period (7 years): class 12; then Done.
  m.runThrough(addItem(kCapitalRow, 0) + "ROOF{ENTER}{ENTER}" + years({"1000"}) + "{F1}" + kExit,
               "{UP}{ENTER}{DOWN}{DOWN}{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}");
  // With the transfer flag set, Exit on the confirmation leads to this selection before the list
  // comes back.
  EXPECT_EQ(m.shownRow(2, 16), "Capital Improvements Depreciation Selection");
  EXPECT_EQ(m.shownRow(4), "ITEM #1:ROOF");
  EXPECT_EQ(m.shownRow(7, 20, 8), "[ ] ACRS");
  EXPECT_EQ(m.shownRow(11, 20, 8), "[ ] Done");
  EXPECT_EQ(m.shownRow(15, 44), "[ ] 19 year real property");
  // Class 0 (life of asset) is marked and the cursor waits on it.
  EXPECT_EQ(m.shown.text(9, 21, 1), "X");
  EXPECT_EQ(m.shown.cursorRow(), 9);
  // The class numbers of straight line follow the nine ACRS periods, so its third period is 9 + 3
  // = 12.
  EXPECT_FLOAT_EQ(m.inputs(NoiCategory::CAPITAL_EXPENDITURES, 1)[34], 12.0f);
  EXPECT_EQ(m.count(NoiCategory::CAPITAL_EXPENDITURES), 1);

  struct ClassCase {
    std::string keys;
    float depreciationClass;
  };
  // The cursor starts on row 9, life of asset, and returns to the chosen method after a period is
  // picked. Done on row 11 is therefore four Downs from ACRS on row 7, and one from expensed on
  // row 10. In the second row, eight Downs reach the ninth ACRS period, class 9.
  const std::vector<ClassCase> cases{
      {"{UP}{UP}{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}", 1},  // ACRS, 3 years
      {"{UP}{UP}{ENTER}" + repeat("{DOWN}", 8) + "{ENTER}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}", 9},
      {"{DOWN}{ENTER}{DOWN}{ENTER}", 19},  // expensed
      {"{DOWN}{DOWN}{ENTER}", 0},          // Done at once keeps life of asset
  };
  for (const ClassCase& c : cases) {
    ItemMachine one;
    one.session.state.generate_transfer_files() = 1;
    one.type(addItem(kCapitalRow, 0) + "ROOF{ENTER}{ENTER}{F1}" + kExit + c.keys);
    one.runUntilWaiting();
    // A(34) holds the class for a capital expenditure, the same place that holds the treatment for
    // an expense.
    EXPECT_FLOAT_EQ(one.inputs(NoiCategory::CAPITAL_EXPENDITURES, 1)[34], c.depreciationClass) << c.keys;
  }

  // Without transfer files there is no class question.
  ItemMachine none;
  none.type(addItem(kCapitalRow, 0) + "ROOF{ENTER}{ENTER}{F1}" + kExit);
  none.runUntilWaiting();
  EXPECT_EQ(none.count(NoiCategory::CAPITAL_EXPENDITURES), 1);
  // The title of the list is back right after the confirmation, so no key was awaited in between.
  EXPECT_EQ(none.row(2, 26), "     CAPITAL IMPROVEMENTS");
}

}  // namespace
}  // namespace lr
