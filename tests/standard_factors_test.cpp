/*
 * Plays key scripts against the standard factors menu and compares the screens and the numbers
 * left in the store. A test seeds a machine's store and counts, then types a path beginning with
 * `factor`, which leads from the main menu to one row of the factors menu. `runThrough` takes two
 * key strings: `shown` and `shownRow` give the screen as it stood between them, `row` the screen
 * after the second. The stored result is read back through `inputsOfItem`, `feeParameters` or
 * `camPool` and compared slot by slot, so the order of the slots matters throughout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "background/noi_series.h"
#include "noi_editor_support.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using noi_series::ItemInputs;
using store_map::NoiCategory;
using test::expectInputs;
using test::inputsOf;
using test::ItemMachine;
using test::kExit;
using test::repeat;

// These factors are kept as items of the same series as the expenses and rates, so the item
// readers and writers work on them. The payout and commission standards take their item numbers
// from store_map instead.
constexpr int kVacancyItem = 140;
constexpr int kFeeItem = 141;
constexpr int kAlterationsRateItem = 142;

// From the main menu to row `row` (5..12) of the standard factors menu.
std::string factor(int row) { return repeat("{DOWN}", 6) + "{ENTER}" + repeat("{DOWN}", row - 5) + "{ENTER}"; }
// These are screen rows, not choice numbers. `factor` subtracts 5 to get the cursor steps, so row
// 7 takes two {DOWN} and row 5 none.
constexpr int kVacancyRow = 5;
constexpr int kFeeRow = 6;
constexpr int kCommissionsRow = 7;
constexpr int kCommissionsPayoutRow = 8;
constexpr int kAlterationsRateRow = 9;
constexpr int kAlterationsPayoutRow = 10;
constexpr int kCamPoolRow = 11;

// Yes on a Yes/No pair whose cursor starts on No, and the reverse.
constexpr char kYesFromNo[] = "{UP}{ENTER}";
// A Yes/No pair starts on the default or stored answer, so a script must know where the cursor
// stands. ENTER alone accepts that answer.
constexpr char kNoFromYes[] = "{DOWN}{ENTER}";

ItemInputs inputsOfItem(const ItemMachine& m, int item) { return noi_series::readItemInputs(m.session.store, item); }

// Copies the whole region in slot order, unused slots included, so that a comparison also proves
// the tail is zero.
std::vector<int> ints(const ItemMachine& m, StoreArray<std::int16_t> region) {
  std::vector<int> values;
  for (int i = 0; i < region.count; ++i) values.push_back(m.session.store.get(region[i]));
  return values;
}

// Slots as the cases below show them: 0 the pass-through expense or 0, 1 the income choice, 2 all
// tenants (1) or some excluded (2), 3 primary (1) or secondary (2) codes, 4 the number of codes,
// and from 5 their positions in the code list.
std::vector<int> feeParameters(const ItemMachine& m) { return ints(m, store_map::kManagementFeeParameters); }
// Slots as the cases below show them: 0 the expense, 1 the position of the cost center, 2 the kind
// of entry (1 primary codes, 3 tenants), 3 the number of entries, and from 4 the entries.
std::vector<int> camPool(const ItemMachine& m) { return ints(m, store_map::kCamPoolParameters); }

// Writes from slot 0 for as many values as are given and leaves later slots as they were. The list
// must not be longer than the region.
void putInts(ItemMachine& m, StoreArray<std::int16_t> region, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) m.session.store.put(region[static_cast<int>(i)], values[i]);
}

// ---------------------------------------------------------------- menu and vacancy

TEST(StandardFactorsMenu, RowsAndReturn) {
  ItemMachine m;
  // The cursor starts on the first row, so one {UP} wraps round to the last row, the return to the
  // main menu.
  m.runThrough(repeat("{DOWN}", 6) + "{ENTER}", "{UP}{ENTER}");
  EXPECT_EQ(m.shownRow(2, 26), "     OTHER STANDARD FACTORS");
  EXPECT_EQ(m.shownRow(5), "                     [ ] Vacancy/Credit Loss Factor");
  EXPECT_EQ(m.shownRow(6), "                     [ ] Management Fee Percentage and Parameters");
  EXPECT_EQ(m.shownRow(7), "                     [ ] Commissions Calculation Methods");
  EXPECT_EQ(m.shownRow(8), "                     [ ] Commissions Payout Methods");
  EXPECT_EQ(m.shownRow(9), "                     [ ] Alterations Calculation Methods");
  EXPECT_EQ(m.shownRow(10), "                     [ ] Alterations Payout Methods");
  EXPECT_EQ(m.shownRow(11), "                     [ ] CAM Pool parameters for Majors' contribution");
  EXPECT_EQ(m.shownRow(12), "                     [ ] Return to Background Modification Menu");
  EXPECT_EQ(m.shown.cursorRow(), 5);
  EXPECT_EQ(m.shown.cursorColumn(), 23);
  // The last row returns to the main menu on the row that led there.
  EXPECT_EQ(m.row(4, 18), "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:");
  EXPECT_EQ(m.screen.cursorRow(), 12);
}

TEST(StandardFactorsVacancy, LabelAndPercentages) {
  ItemMachine m;
  // {DOWN} picks CREDIT LOSS. F3 and F4 are not among the active keys of this screen, so they must
  // leave the entry open until F1 ends it. With either of them taken, the stored method would not
  // be 1.
  m.runThrough(factor(kVacancyRow), "{DOWN}{ENTER}5{ENTER}{F3}{F4}{F1}" + std::string(kExit));
  EXPECT_EQ(m.shownRow(14, 22), "[ ] Shall this entry be named VACANCY LOSS,");
  EXPECT_EQ(m.shownRow(15, 22), "[ ] or CREDIT LOSS?");
  EXPECT_EQ(m.shown.cursorRow(), 14);
  expectInputs(inputsOfItem(m, kVacancyItem), inputsOf(1, {5}, 0, {}, 1), "credit loss");
  // One entered value carries on to the end of the series: index 30 is year 31.
  EXPECT_FLOAT_EQ(noi_series::readItemSeries(m.session.store, kVacancyItem)[30], 5.0f);
  EXPECT_EQ(m.row(2, 26), "     OTHER STANDARD FACTORS");

  // The item screen is titled by the label; a stored label is marked.
  ItemMachine stored;
  // The last argument is the label: 1 stands for CREDIT LOSS, 0 for VACANCY LOSS. With 1 stored,
  // the mark and the cursor are expected on row 15, and ENTER alone keeps the label.
  test::putItemInputs(stored.session.store, kVacancyItem, inputsOf(1, {5}, 0, {}, 1));
  noi_series::writeItemSeries(stored.session.store, kVacancyItem, test::constantSeries(5.0f));
  stored.runThrough(factor(kVacancyRow), "{ENTER}");
  EXPECT_EQ(stored.shown.text(15, 23, 1), "X");
  EXPECT_EQ(stored.shown.cursorRow(), 15);
  EXPECT_EQ(stored.row(2, 26), "    CREDIT LOSS PERCENTAGE");
  EXPECT_EQ(stored.row(6), "1995   5.00000     5.00000%");
  EXPECT_EQ(stored.row(25), "  Active Terminator Keys: [F1] [F2] [F7] [F8] [F9]");

  // With nothing stored the label is 0, so ENTER alone takes the first row and the item screen
  // carries the vacancy title.
  ItemMachine vacancy;
  vacancy.type(factor(kVacancyRow) + "{ENTER}");
  vacancy.runUntilWaiting();
  EXPECT_EQ(vacancy.row(2, 26), "   VACANCY LOSS PERCENTAGE");
  EXPECT_EQ(vacancy.row(24), " Enter data for as many years as needed, then terminate with a function key.");
}

TEST(StandardFactorsAlterationsRate, ExpensePerArea) {
  ItemMachine m;
  m.putEntry(NoiCategory::AREA_MEASURES, 1, "GLA", test::constantSeries(200.0f));
  m.putEntry(NoiCategory::EXPENSES, 1, "TI", test::constantSeries(1000.0f));
  m.type(factor(kAlterationsRateRow) + "{F4}{ENTER}{ENTER}" + kExit);
  m.runUntilWaiting();
  // F4 selects method 6, and the two ENTERs take the first expense and the first area measure. The
  // series is their quotient: 1000 / 200 = 5 in year 1.
  expectInputs(inputsOfItem(m, kAlterationsRateItem), inputsOf(6, {}, 1, {1}), "alterations rate");
  EXPECT_FLOAT_EQ(noi_series::readItemSeries(m.session.store, kAlterationsRateItem)[0], 5.0f);
}

// ---------------------------------------------------------------- management fee

TEST(StandardFactorsFee, NotChargedClearsTheItemAndItsParameters) {
  ItemMachine m;
  test::putItemInputs(m.session.store, kFeeItem, inputsOf(1, {4}, 0));
  noi_series::writeItemSeries(m.session.store, kFeeItem, test::constantSeries(4.0f));
  // Six non-zero slots are seeded so that the comparison with 15 zeros below shows a real
  // clearing. Inputs, series and parameters live in separate places, and "not be charged" has to
  // empty all three.
  putInts(m, store_map::kManagementFeeParameters, {3, 1, 2, 1, 1, 4});
  // A stored changing percentage puts the cursor on the first row.
  m.runThrough(factor(kFeeRow), "{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(m.shown.cursorRow(), 10);
  EXPECT_EQ(m.shownRow(10), " Will the Management Fee have [ ] one changing percentage,");
  EXPECT_EQ(m.shownRow(12), "                           or [ ] not be charged");
  expectInputs(inputsOfItem(m, kFeeItem), ItemInputs{}, "not charged");
  EXPECT_FLOAT_EQ(noi_series::readItemSeries(m.session.store, kFeeItem)[0], 0.0f);
  EXPECT_EQ(feeParameters(m), std::vector<int>(15, 0));
  EXPECT_EQ(m.row(2, 26), "     OTHER STANDARD FACTORS");
}

// The parameter screens for a fee that is not passed through, on all
// tenants; the income box given.
std::string plainParameters(const std::string& income) { return "{ENTER}{ENTER}" + income + "{ENTER}{ENTER}"; }

TEST(StandardFactorsFee, SwitchingToOneChangingPercentageClearsTheConstantOnes) {
  ItemMachine m;
  // Method 9 is the set of constant percentages, here 4 and 5. Changing to method 1 must drop the
  // 5 as well, or a stale second value would remain behind the new 3.
  test::putItemInputs(m.session.store, kFeeItem, inputsOf(9, {4, 5}, 0));
  // The cursor starts on "several constant percentages".
  m.runThrough(factor(kFeeRow), "{UP}{ENTER}3{ENTER}{F1}" + std::string(kExit) + plainParameters("{ENTER}"));
  EXPECT_EQ(m.shown.cursorRow(), 11);
  expectInputs(inputsOfItem(m, kFeeItem), inputsOf(1, {3}, 0), "changing");
  EXPECT_FLOAT_EQ(noi_series::readItemSeries(m.session.store, kFeeItem)[9], 3.0f);
  // EGI, all tenants, not passed through.
  EXPECT_EQ(feeParameters(m), (std::vector<int>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.row(2, 26), "     OTHER STANDARD FACTORS");
}

TEST(StandardFactorsFee, ConstantPercentagesWithCostCenters) {
  ItemMachine m;
  // The count and the list of numbers are stored separately. Without the count the two numbers
  // would not be found.
  m.session.state.cost_center_count() = 2;
  putInts(m, store_map::kCostCenterNumbers, {101, 202});
  // Not stored: the cursor starts on "not be charged". Minimum rent 4 %,
  // percentage rent 5 %, recoveries none; cost center 202 (999 is none) at
  // 2 %; an empty line ends them.
  const std::string percentages = "{UP}{ENTER}4{ENTER}5{ENTER}{ENTER}";
  m.runThrough(factor(kFeeRow) + percentages, "2{ENTER}999{ENTER}202{ENTER}{ENTER}" + std::string(kExit) +
                                                  "{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.shownRow(6), "             4.000% Acting on Minimum Rent");
  EXPECT_EQ(m.shownRow(8), "             0.000% Acting on all Recoveries except");
  EXPECT_EQ(m.shownRow(9), "            ______% Acting on Recovery Cost Center:_____");
  EXPECT_EQ(m.shownRow(12), "            ______% Acting on Recovery Cost Center:_____");
  // Slots 1 to 3 are the percentages on minimum rent, percentage rent and other recoveries, the
  // last left at 0. Slots 4 and 8 together hold the first cost center line: its 2 % and the
  // position 2 of number 202 in the list {101, 202}, not the number itself.
  ItemInputs expected{};
  expected[0] = 9;
  expected[1] = 4;
  expected[2] = 5;
  expected[4] = 2;
  expected[8] = 2;
  expectInputs(inputsOfItem(m, kFeeItem), expected, "constant");
  // The income was given with the percentages.
  EXPECT_EQ(feeParameters(m), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // Stored values are shown and kept by empty entries.
  ItemMachine kept;
  // The machine is new, so the cost centers must be set up again before the stored position 2 can
  // be shown as 202.
  kept.session.state.cost_center_count() = 2;
  putInts(kept, store_map::kCostCenterNumbers, {101, 202});
  test::putItemInputs(kept.session.store, kFeeItem, expected);
  kept.runThrough(factor(kFeeRow) + "{ENTER}",
                  "{ENTER}{ENTER}1.5{ENTER}{ENTER}{ENTER}{ENTER}" + std::string(kExit) + "{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(kept.shownRow(9), "             2.000% Acting on Recovery Cost Center:  202");
  // The third percentage is the one overtyped, so slot 3 alone changes. The empty entries before
  // and after it keep 4, 5 and the cost center line, and the next empty line ends the list.
  ItemInputs changed = expected;
  changed[3] = 1.5f;
  expectInputs(inputsOfItem(kept, kFeeItem), changed, "kept");
}

TEST(StandardFactorsFee, PassedThroughAndExcludedClassCodes) {
  ItemMachine m;
  // Three expenses are needed so that two {DOWN} on the expense list reach number 3, which differs
  // from the other stored choices.
  for (int n = 1; n <= 3; ++n) m.putEntry(NoiCategory::EXPENSES, n, "E" + std::to_string(n), test::constantSeries(1.0f));
  m.session.state.primary_class_count() = 2;
  putInts(m, store_map::kPrimaryClassNumbers, {11, 22});
  test::putItemInputs(m.session.store, kFeeItem, inputsOf(1, {4}, 0));
  // F9 keeps the stored percentage; then Yes, expense 3; gross rental income;
  // excluded primary codes 22 and 11 (33 is none, 22 a second time refused).
  const std::string fee = "{ENTER}{F9}" + std::string(kExit);
  const std::string passThrough = std::string(kYesFromNo) + "{DOWN}{DOWN}{ENTER}";
  m.runThrough(factor(kFeeRow) + fee + passThrough,
               "{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}33{ENTER}22{ENTER}22{ENTER}11{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.shownRow(15), "             Select the INFORMATIONAL EXPENSE which will");
  EXPECT_EQ(m.shownRow(16), "             contain the Mngmt Fee for Recovery purposes:E3");
  EXPECT_EQ(m.shownRow(21), "               All Correct [ ] Yes");
  // Read by slot: expense 3, income choice 2, exclusion 2, primary group 1, two codes, then
  // positions 2 and 1. Code 22 comes first because the codes stay in the order typed, and the
  // refused 33 and second 22 take no slot.
  EXPECT_EQ(feeParameters(m), (std::vector<int>{3, 2, 2, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

  // Without expenses there is nothing to pass the fee through.
  ItemMachine none;
  // The stored fee still refers to expense 3 while no expense exists. Answering Yes gives the
  // notice, and slot 0 must fall back to 0 rather than keep a number that leads nowhere.
  test::putItemInputs(none.session.store, kFeeItem, inputsOf(1, {4}, 0));
  putInts(none, store_map::kManagementFeeParameters, {3});
  // The stored pass-through marks Yes.
  none.runThrough(factor(kFeeRow) + fee + "{ENTER}", "{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(none.shownRow(15), "  No Expenses are entered. Set up the Informational Expense first.");
  EXPECT_EQ(feeParameters(none)[0], 0);
}

TEST(StandardFactorsFee, ExclusionNeedsClassCodes) {
  ItemMachine m;
  // Only the secondary group gets a code, so the first ENTER on the group question meets an empty
  // list and the cursor stays for another choice.
  m.session.state.secondary_class_count() = 1;
  putInts(m, store_map::kSecondaryClassNumbers, {7});
  test::putItemInputs(m.session.store, kFeeItem, inputsOf(1, {4}, 0));
  // Primary has no codes: "(No Codes)", then secondary code 7.
  m.runThrough(factor(kFeeRow) + "{ENTER}{F9}" + std::string(kExit) + "{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}",
               "{DOWN}{ENTER}7{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.shownRow(15, 45), "(No Codes)");
  // Slot 3 is 2 for the secondary group. Slot 4 counts one code, and slot 5 is the position 1 of
  // code 7, not 7.
  EXPECT_EQ(feeParameters(m), (std::vector<int>{0, 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // With neither group filled, the exclusion itself is refused. {UP} then goes back to all
  // tenants, which stores 1 in slot 2.
  ItemMachine noGroups;
  test::putItemInputs(noGroups.session.store, kFeeItem, inputsOf(1, {4}, 0));
  noGroups.runThrough(factor(kFeeRow) + "{ENTER}{F9}" + std::string(kExit) + "{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}",
                      "{UP}{ENTER}{ENTER}");
  EXPECT_EQ(noGroups.shownRow(12, 54), "(No Groups)");
  EXPECT_EQ(feeParameters(noGroups)[2], 1);
}

TEST(StandardFactorsFee, NoOnTheLastQuestionAsksTheParametersAgain) {
  ItemMachine m;
  test::putItemInputs(m.session.store, kFeeItem, inputsOf(1, {4}, 0));
  // Minimum rents, then No; the second time minimum and % rents.
  m.type(factor(kFeeRow) + "{ENTER}{F9}" + std::string(kExit) + "{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}" +
         kNoFromYes + "{ENTER}{ENTER}{UP}{ENTER}{ENTER}{ENTER}");
  m.runUntilWaiting();
  EXPECT_EQ(feeParameters(m)[1], 3);
  EXPECT_EQ(m.row(2, 26), "     OTHER STANDARD FACTORS");
}

// ---------------------------------------------------------------- payout and commission standards

TEST(StandardFactorsPayout, SpecifiedByYearMustTotalOneHundred) {
  ItemMachine m;
  // The quick input mode's templates in the item's series slot stay.
  noi_series::writeItemSeries(m.session.store, store_map::kAlterationsPayoutItem, test::constantSeries(7.0f));
  const std::string byYear = "{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}";
  // The first five entries add up to 99.99, just short of 100, so the whole set is refused and the
  // fields are blank again. The second string types all five anew, ending in 5 for exactly 100;
  // its last ENTER confirms.
  m.runThrough(factor(kAlterationsPayoutRow) + byYear + "30{ENTER}30{ENTER}30{ENTER}5{ENTER}4.99{ENTER}",
               "30{ENTER}30{ENTER}30{ENTER}5{ENTER}5{ENTER}{ENTER}");
  EXPECT_EQ(m.shownRow(22, 22), "PERCENTAGES MUST TOTAL 100%. REENTER");
  EXPECT_EQ(m.shownRow(10, 53), "______% Yr 1");
  const ItemInputs a = inputsOfItem(m, store_map::kAlterationsPayoutItem);
  // Standard 1 takes slots 1 to 6: the method code 3, then one percentage a year.
  EXPECT_EQ(std::vector<float>(a.begin() + 1, a.begin() + 7), (std::vector<float>{3, 30, 30, 30, 5, 5}));
  EXPECT_FLOAT_EQ(noi_series::readItemSeries(m.session.store, store_map::kAlterationsPayoutItem)[0], 7.0f);
  // The list again, with the method of standard 1.
  EXPECT_EQ(m.row(2, 26), "  ALTERATIONS PAYOUT METHODS");
  EXPECT_EQ(m.row(6), "                         Standard #1 [ ] - Specified by Year");
  EXPECT_EQ(m.row(7), "                         Standard #2 [ ] - Cashed Out");
  EXPECT_EQ(m.row(11), "                                     [ ] Exit");
}

// Runs one payout method per case on a fresh machine, so that nothing stored by one case can help
// the next. The table spreads the cases over several standards to cover the slot arithmetic as
// well as the values.
TEST(StandardFactorsPayout, MethodsAndTheirValues) {
  struct PayoutCase {
    int menuRow;
    int item;
    int standard;
    std::string keys;  // on the method boxes, from Cashed Out
    std::vector<float> stored;
  };
  // Stored order differs from typed order. Method 2 is typed as months then rate but stored as
  // rate 8, months 60. Method 4 is typed as 50, -1, 25, 3, 25 but stored with its three
  // percentages first and the two numbers between them last. {UP} wraps to the last box, which is
  // method 4 for alterations and 5 for commissions.
  const std::vector<PayoutCase> cases{
      {kAlterationsPayoutRow, store_map::kAlterationsPayoutItem, 2, "{DOWN}{ENTER}8.5{ENTER}", {1, 8.5f, 0, 0, 0, 0}},
      // Months 0 are refused.
      {kCommissionsPayoutRow, store_map::kCommissionsPayoutItem, 2, "{DOWN}{DOWN}{ENTER}0{ENTER}60{ENTER}8{ENTER}",
       {2, 8, 60, 0, 0, 0}},
      {kAlterationsPayoutRow, store_map::kAlterationsPayoutItem, 5,
       "{UP}{ENTER}50{ENTER}-1{ENTER}25{ENTER}3{ENTER}25{ENTER}", {4, 50, 25, 25, -1, 3}},
      {kCommissionsPayoutRow, store_map::kCommissionsPayoutItem, 1, "{UP}{ENTER}", {5, 0, 0, 0, 0, 0}},
  };
  for (const PayoutCase& c : cases) {
    ItemMachine m;
    m.type(factor(c.menuRow) + repeat("{DOWN}", c.standard - 1) + "{ENTER}" + c.keys + "{ENTER}");
    m.runUntilWaiting();
    const ItemInputs a = inputsOfItem(m, c.item);
    // Slot 0 is not used by the standards, and each standard owns six slots: standard 1 starts at
    // 1, standard 2 at 7, standard 5 at 25.
    const auto at = static_cast<std::ptrdiff_t>(6 * c.standard - 5);
    EXPECT_EQ(std::vector<float>(a.begin() + at, a.begin() + at + 6), c.stored) << c.keys;
  }

  // No on "OK ?" stores nothing; a stored standard shows its values.
  ItemMachine no;
  // The values are typed in full before No is given, so an early write to the store would show
  // here.
  no.type(factor(kAlterationsPayoutRow) + "{ENTER}{DOWN}{ENTER}8{ENTER}" + kNoFromYes);
  no.runUntilWaiting();
  expectInputs(inputsOfItem(no, store_map::kAlterationsPayoutItem), ItemInputs{}, "no");

  ItemMachine shown;
  ItemInputs stored{};
  // Slot 7 is the first slot of standard 2: method 2, then the rate, then the months. The screen
  // shows the months before the rate.
  stored[7] = 2;
  stored[8] = 7.25f;
  stored[9] = 120;
  test::putItemInputs(shown.session.store, store_map::kCommissionsPayoutItem, stored);
  // The stored method kept: empty entries keep its values.
  shown.runThrough(factor(kCommissionsPayoutRow) + "{DOWN}{ENTER}", "{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(shown.shownRow(9), "         [X] - Amortized over 120 Months at  7.250%");
  EXPECT_EQ(shown.shownRow(19, 3), "Paid - [ ] as Computed");
  EXPECT_EQ(shown.shown.cursorRow(), 9);
  expectInputs(inputsOfItem(shown, store_map::kCommissionsPayoutItem), stored, "kept");
}

TEST(StandardFactorsCommissions, CalculationMethods) {
  ItemMachine m;
  m.runThrough(factor(kCommissionsRow) + "{DOWN}{DOWN}{ENTER}",
               "{DOWN}{ENTER}6{ENTER}5{ENTER}4{ENTER}3{ENTER}2{ENTER}{ENTER}");
  // A standard with nothing stored is all zeros, and 0 is itself the code of Percent of Total
  // Rent, so that box is marked and shows 0.000%.
  EXPECT_EQ(m.shownRow(7), "         [X] - Percent of Total Rent   0.000%");
  EXPECT_EQ(m.shownRow(9), "         [ ] - w/X        Year 2 Rent ______%");
  EXPECT_EQ(m.shownRow(12), "                          Year 5 Rent ______%");
  const ItemInputs a = inputsOfItem(m, store_map::kStandardCommissionsItem);
  // Standard 3 starts at slot 13 (6 * 3 - 5): method 1, then the percentages of years 1 to 5.
  EXPECT_EQ(std::vector<float>(a.begin() + 13, a.begin() + 19), (std::vector<float>{1, 6, 5, 4, 3, 2}));
  EXPECT_EQ(m.row(2, 26), "     STANDARD COMMISSIONS");
  EXPECT_EQ(m.row(8), "                         Standard #3 [ ] - Percent of each year's Rent");

  ItemMachine total;
  total.type(factor(kCommissionsRow) + "{ENTER}{ENTER}6{ENTER}{ENTER}");
  total.runUntilWaiting();
  const ItemInputs t = inputsOfItem(total, store_map::kStandardCommissionsItem);
  // Percent of Total Rent has method code 0, so the typed 6 in the second slot is what tells it
  // from an empty standard.
  EXPECT_EQ(std::vector<float>(t.begin() + 1, t.begin() + 7), (std::vector<float>{0, 6, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------- CAM pool

TEST(StandardFactorsCamPool, NeedsTwoExpensesACostCenterAndTenants) {
  ItemMachine m;
  // The cost center and the tenants are there and just the second expense is missing, so the
  // refusal can come from nothing else. Any key then leads back to the factors menu.
  m.putEntry(NoiCategory::EXPENSES, 1, "CAM", test::constantSeries(1.0f));
  m.session.state.cost_center_count() = 1;
  m.session.state.tenant_count() = 3;
  m.runThrough(factor(kCamPoolRow), "x");
  EXPECT_EQ(m.shownRow(2, 26), "     CAM POOL PARAMETERS");
  EXPECT_EQ(m.shownRow(5), "    This module allows you to identify an Informational Expense,");
  EXPECT_EQ(m.shownRow(12), "    There must exist two expenses, one Cost Center, and Tenant data.");
  EXPECT_EQ(m.shownRow(14, 26), "Press any key to return...");
  EXPECT_EQ(m.row(2, 26), "     OTHER STANDARD FACTORS");
}

// A machine that meets the conditions of the CAM pool module: two expenses, cost centers and
// tenants. Tests change single counts afterwards, before they run the keys.
struct PoolMachine : ItemMachine {
  PoolMachine() {
    putEntry(NoiCategory::EXPENSES, 1, "CAM", test::constantSeries(1.0f));
    putEntry(NoiCategory::EXPENSES, 2, "POOL", test::constantSeries(1.0f));
    session.state.cost_center_count() = 2;
    putInts(*this, store_map::kCostCenterNumbers, {101, 202});
    session.state.tenant_count() = 5;
  }
};

TEST(StandardFactorsCamPool, ExpenseCostCenterAndTenants) {
  PoolMachine m;
  // Expense 2, cost center 202, tenants 3 and 5 (6 is none, 3 again refused).
  m.type(factor(kCamPoolRow) + "{DOWN}{ENTER}" + "202{ENTER}" + "{DOWN}{DOWN}{ENTER}" +
         "3{ENTER}6{ENTER}5{ENTER}3{ENTER}{ENTER}" + "{ENTER}");
  m.runUntilWaiting();
  // Expense 2, cost center at position 2, kind 3 for tenants, two entries, then tenants 3 and 5.
  // Tenants are stored by their number; the refused 6 and second 3 leave no gap.
  EXPECT_EQ(camPool(m), (std::vector<int>{2, 2, 3, 2, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0}));

  // A choice without entries is refused with its words.
  PoolMachine codes;
  codes.runThrough(factor(kCamPoolRow) + "{ENTER}101{ENTER}{ENTER}", "{DOWN}{ENTER}{ENTER}");
  EXPECT_EQ(codes.shownRow(10, 45), "NO CODES ENTERED");
  PoolMachine tenants;
  // With no tenants but one primary code the module still opens, and it is the tenants choice that
  // is refused. {DOWN} from that last choice wraps to the primary codes, where 42 is stored as
  // position 1.
  tenants.session.state.tenant_count() = 0;
  tenants.session.state.primary_class_count() = 1;
  putInts(tenants, store_map::kPrimaryClassNumbers, {42});
  tenants.runThrough(factor(kCamPoolRow) + "{ENTER}101{ENTER}{DOWN}{DOWN}{ENTER}", "{DOWN}{ENTER}42{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(tenants.shownRow(12, 45), "NO TENANTS");
  EXPECT_EQ(camPool(tenants), (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(StandardFactorsCamPool, StoredParametersOutOfRangeAreClearedOnEntry) {
  PoolMachine m;
  // Expense 5 does not exist on a machine with two, and that one bad slot discards the whole pool,
  // including the cost center, which would be valid by itself.
  putInts(m, store_map::kCamPoolParameters, {5, 2, 3, 1, 4});
  m.runThrough(factor(kCamPoolRow) + "{ENTER}", "202{ENTER}{DOWN}{DOWN}{ENTER}1{ENTER}{ENTER}{ENTER}");
  // Nothing of the stored pool is offered: the cost center field is empty.
  EXPECT_EQ(m.shownRow(7, 42), "_____");
  EXPECT_EQ(camPool(m), (std::vector<int>{1, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // A valid stored pool is offered: its cost center is kept by an empty entry.
  PoolMachine valid;
  putInts(valid, store_map::kCamPoolParameters, {2, 1, 3, 1, 4});
  // The ENTERs keep expense 2, cost center 101 and the tenants choice. The entries are given anew:
  // tenant 2 replaces the stored 4 instead of joining it.
  valid.runThrough(factor(kCamPoolRow) + "{ENTER}", "{ENTER}{ENTER}2{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(valid.shownRow(7, 42), "  101");
  EXPECT_EQ(camPool(valid), (std::vector<int>{2, 1, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // "Exit" on the expense list leaves no pool.
  PoolMachine removed;
  // The cursor starts on the stored expense 2, the last one, so one {DOWN} reaches Exit.
  putInts(removed, store_map::kCamPoolParameters, {2, 1, 3, 1, 4});
  removed.type(factor(kCamPoolRow) + "{DOWN}{ENTER}{ENTER}");
  removed.runUntilWaiting();
  EXPECT_EQ(camPool(removed), std::vector<int>(14, 0));
}

}  // namespace
}  // namespace lr
