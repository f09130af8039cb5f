// LRKYVN16's standard factors: vacancy or credit loss, the management fee and its parameters, the standard
// alterations rate, the payout and commission standards and the CAM pool.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_editor_frame.h"
#include "background/noi_item_screen.h"
#include "background/noi_series.h"
#include "shared/screen_page_engine.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using noi_series::ItemInputs;
using noi_series::YearlySeries;
using store_map::NoiCategory;
using store_map::NoiInputMethod;

// The three single items are each read, shown and stored whole under one number, unlike items 143
// to 145, which pack five standards into one set of inputs.
constexpr int kVacancyItem = 140;
constexpr int kManagementFeeItem = 141;
constexpr int kAlterationsRateItem = 142;

// The menu's eight lines fill rows 5 to 12, and run() turns a chosen row back into a case number
// by subtracting this first row.
constexpr int kMenuFirstRow = 5;
// The column of the blank between the brackets, where the "X" goes. The lines are printed from
// column 1 and open with 21 blanks, so "[" stands in column 22 and the blank in 23. Changing the
// indent means changing this column.
constexpr int kMenuBoxColumn = 23;
// The order is the dispatch order of the switch in run(): the line at index 0 is case 0, and the
// last line falls to the default case, which leaves. Moving or adding a line needs the same change
// there.
constexpr std::array<std::string_view, 8> kMenuLines{
    "                     [ ] Vacancy/Credit Loss Factor",
    "                     [ ] Management Fee Percentage and Parameters",
    "                     [ ] Commissions Calculation Methods",
    "                     [ ] Commissions Payout Methods",
    "                     [ ] Alterations Calculation Methods",
    "                     [ ] Alterations Payout Methods",
    "                     [ ] CAM Pool parameters for Majors' contribution",
    "                     [ ] Return to Background Modification Menu",
};
// Derived from the number of lines: 5 + 8 - 1 = 12, so the selectable range grows with the list.
constexpr int kMenuLastRow = kMenuFirstRow + static_cast<int>(kMenuLines.size()) - 1;

// Each title is padded to 30 characters, so its text stays centred and a new title covers the
// whole of the one before it.
constexpr std::string_view kVacancyTitle = "   VACANCY LOSS PERCENTAGE    ";
constexpr std::string_view kCreditTitle = "    CREDIT LOSS PERCENTAGE    ";
constexpr std::string_view kFeeTitle = "   MANAGEMENT FEE PERCENTAGE  ";
constexpr std::string_view kFeeParametersTitle = "   MANAGEMENT FEE PARAMETERS  ";
constexpr std::string_view kAlterationsRateTitle = "  STANDARD ALTERATIONS RATE   ";
constexpr std::string_view kAlterationsPayoutTitle = "  ALTERATIONS PAYOUT METHODS  ";
constexpr std::string_view kCommissionsPayoutTitle = "  COMMISSIONS PAYOUT METHODS  ";
constexpr std::string_view kCommissionsTitle = "     STANDARD COMMISSIONS     ";
constexpr std::string_view kCamPoolTitle = "     CAM POOL PARAMETERS      ";

// The question takes this row and the next, below the fields of the screens that use it, so those
// answers stay visible while it is asked.
constexpr int kAllCorrectRow = 21;
constexpr int kAllCorrectBoxColumn = 29;

// The management fee's constant percentages: three components and four cost centers.
constexpr int kComponentRow = 6;
// The component and cost center lines start with 12 blanks, which puts the percentage field in
// column 13.
constexpr int kPercentColumn = 13;
constexpr int kPercentWidth = 6;
constexpr int kCostCenterLines = 4;
// Follows from the printed line: 12 blanks, 6 characters of percentage and 33 of label text end in
// column 51, so the number starts in 52. A longer label would need a new column.
constexpr int kCostCenterColumn = 52;
constexpr int kCostCenterWidth = 5;
constexpr int kFirstCostCenterPercent = 4;   // A(4)..A(7)
// These elements hold the position of a cost center in the store's list, counted from 1, not its
// number; 0 means the line is unused. A(4 + i) and A(8 + i) belong to the same line.
constexpr int kFirstCostCenterPosition = 8;  // A(8)..A(11)
constexpr int kCodeWidth = 5;
constexpr int kMaxCodes = 10;

// The five standards of items 143..145: W(1)..W(6) at A(6s - 5)..A(6s).
constexpr int kStandards = 5;
// W(1) is the method code, and the meaning of W(2)..W(6) depends on it, so the values cannot be
// carried from one method to another.
constexpr int kStandardValues = 6;
constexpr int kStandardBoxColumn = 39;
// One column right of kMethodLineColumn, where the "[" of each method line is printed; the two
// must move together.
constexpr int kMethodBoxColumn = 11;
constexpr int kMethodLineColumn = 10;
constexpr int kOkRow = 20;
constexpr int kOkBoxColumn = 32;
constexpr int kMessageRow = 22;

// The index is the method code kept in W(1). Alterations use the first five and commissions all
// six, so the entry that belongs to commissions alone has to stay last.
constexpr std::array<std::string_view, 6> kPayoutNames{
    "Cashed Out",        "Paid over Life of Lease", "Paid over Term",
    "Specified by Year", "Specified by Month",      "Paid as Computed",
};
// Indexed by the method code in W(1), 0 to 2, in the order of the box rows in editCommission().
constexpr std::array<std::string_view, 3> kCommissionNames{
    "Percent of Total Rent",
    "Percent of each year's Rent",
    "Percent of each year's Rent w/X",
};

// An item counts as empty when both elements are zero. A method code of zero is not enough by
// itself, as an item with entered values may still carry it.
bool isStored(const ItemInputs& a) {
  return a[store_map::kInputMethodElement] != 0.0f || a[store_map::kEnteredCountElement] != 0.0f;
}

// A stored whole number 0..most; nullopt for anything else.
std::optional<int> wholeIn(float value, int most) {
  // The first test is written as a negation so that a NaN is refused too. With most = 5, 2.0 gives
  // 2, while 2.5, 6.0 and -1.0 give nothing. Callers use the result as an index or a screen row,
  // so a stray stored value has to stop here.
  if (!(value >= 0.0f) || value > static_cast<float>(most) || std::floor(value) != value) return std::nullopt;
  return static_cast<int>(value);
}

// Gives a screen its own copy to edit; the store keeps the old numbers until writeInts() is called
// with the accepted ones.
std::vector<std::int16_t> readInts(const ResidentStore& store, StoreArray<std::int16_t> region) {
  std::vector<std::int16_t> values(static_cast<std::size_t>(region.count));
  for (int i = 0; i < region.count; ++i) values[static_cast<std::size_t>(i)] = store.get(region[i]);
  return values;
}

// Writes the whole region, so values must hold at least region.count numbers. The callers pass a
// vector from readInts() or one built to that size.
void writeInts(ResidentStore& store, StoreArray<std::int16_t> region, const std::vector<std::int16_t>& values) {
  for (int i = 0; i < region.count; ++i) store.put(region[i], values[static_cast<std::size_t>(i)]);
}

// The position (1..count) of a number in a list of class or cost center numbers.
std::optional<int> positionIn(const ResidentStore& store, StoreArray<std::int16_t> numbers, int count, double value) {
  // The smaller bound keeps the search inside the list even when count is larger. For the numbers
  // 100, 200, 300 the value 200 gives 2; with duplicates the first one wins, and a value with a
  // fraction matches none.
  for (int n = 1; n <= std::min(count, numbers.count); ++n) {
    if (static_cast<double>(store.get(numbers[n - 1])) == value) return n;
  }
  return std::nullopt;
}

// One visit to the standard factors menu. Each choice edits local copies read from the store and
// writes them back once they are confirmed, or hands them to runItemScreen(). The object keeps no
// answers of its own between choices, just references into the running session.
class StandardFactors {
 public:
  // Members are initialized in the order of their declaration, and state_ and screen_ are taken
  // from session_, so session_ has to stay declared before them.
  explicit StandardFactors(BackgroundEditor& editor)
      : editor_(editor), session_(editor.session()), state_(session_.state), screen_(session_.screen()) {}

  void run();

 private:
  void drawMenu();
  int chooseMarked(int firstRow, int lastRow, int column, std::optional<int> markedRow, int startRow);
  bool allCorrect();
  void header(std::string_view title) { screenHeader(session_, title, 2, 26); }

  void vacancyLoss();
  void managementFee();
  void constantPercentages(ItemInputs& a);
  void managementFeeParameters(bool constantPercentagesGiven);
  bool passThrough(std::vector<std::int16_t>& mf);
  void subjectIncomeAndTenants(std::vector<std::int16_t>& mf, bool constantPercentagesGiven);
  std::vector<int> enterCodes(int kind, int firstRow, int firstColumn, std::string_view label, int columnStep);
  void alterationsRate();
  void payoutMethods(int item, std::string_view title);
  bool editPayout(int item, std::string_view title, int s, std::array<float, kStandardValues + 1>& w);
  void standardCommissions();
  bool editCommission(int s, std::array<float, kStandardValues + 1>& w);
  void camPool();

  // Empty when nothing was typed and nothing was stored; callers use that as "no value" or turn it
  // into 0.
  std::optional<double> enterPercent(int row, int column, std::optional<float> stored, double high = 100.0);

  BackgroundEditor& editor_;
  Session& session_;
  SharedState& state_;
  Screen& screen_;
};

// Returns when the last menu line is chosen. The other choices run their screens to the end and
// then the loop redraws the menu, since those screens write over it.
void StandardFactors::run() {
  for (;;) {
    drawMenu();
    const int row = editor_.choose(kMenuFirstRow, kMenuLastRow, kMenuBoxColumn, kMenuFirstRow);
    markBox(session_, row, kMenuBoxColumn);
    // The row becomes an index into kMenuLines: row 5 gives 0 for vacancy or credit loss, row 11
    // gives 6 for the CAM pool, and row 12 gives 7, the default.
    switch (row - kMenuFirstRow) {
      case 0:
        vacancyLoss();
        break;
      case 1:
        managementFee();
        break;
      case 2:
        standardCommissions();
        break;
      case 3:
        payoutMethods(store_map::kCommissionsPayoutItem, kCommissionsPayoutTitle);
        break;
      case 4:
        alterationsRate();
        break;
      case 5:
        payoutMethods(store_map::kAlterationsPayoutItem, kAlterationsPayoutTitle);
        break;
      case 6:
        camPool();
        break;
      default:
        return;
    }
  }
}

void StandardFactors::drawMenu() {
  header("     OTHER STANDARD FACTORS   ");
  int row = kMenuFirstRow;
  for (const std::string_view line : kMenuLines) screen_.printAt(row++, 1, line);
  screen_.printAt(23, 21, " For HELP, press the [F8] Key ");
  promptLine(session_, 5);
}

// A box menu that shows the current value's "X"; the chosen box gets the "X"
// in its place.
int StandardFactors::chooseMarked(int firstRow, int lastRow, int column, std::optional<int> markedRow, int startRow) {
  // The old "X" is shown while the user moves between the boxes and is taken away after the
  // choice.
  if (markedRow) markBox(session_, *markedRow, column);
  const int row = editor_.choose(firstRow, lastRow, column, startRow);
  // The old mark has to be blanked before the new one is set. When the same row is chosen again,
  // the reverse order would erase the "X" just placed.
  if (markedRow) markBox(session_, *markedRow, column, ' ');
  markBox(session_, row, column);
  return row;
}

// True for Yes. The callers go on or store on true and ask their questions again on false, so the
// answers must still be in the caller's working copy at that point.
bool StandardFactors::allCorrect() {
  screen_.printAt(kAllCorrectRow, 1, "               All Correct [ ] Yes");
  screen_.printAt(kAllCorrectRow + 1, 1, "                           [ ] No");
  promptLine(session_, 5);
  const int row = chooseMarked(kAllCorrectRow, kAllCorrectRow + 1, kAllCorrectBoxColumn, std::nullopt, kAllCorrectRow);
  return row == kAllCorrectRow;
}

// A percentage field of six characters; an empty entry keeps `stored` (0
// when nothing is stored). Values from 0 up to `high` are taken.
std::optional<double> StandardFactors::enterPercent(int row, int column, std::optional<float> stored, double high) {
  // The upper limit is excluded: with the default of 100 the largest entry is 99.999, which is
  // also the most that "##.###" can show. The field may be left empty in every case, with or
  // without a stored value.
  const auto typed = enterNumberField(editor_, row, column, kPercentWidth, CharClass::Numeric,
                                      stored ? formatTemplate("##.###", *stored) : std::string(), true,
                                      [high](double value) { return value >= 0.0 && value < high; });
  if (typed) return typed;
  // Hands back the stored number itself and not the three-decimal text shown in the field, so
  // keeping a value never rounds it.
  return stored ? std::optional<double>(*stored) : std::nullopt;
}

// ---------------------------------------------------------------- vacancy and alterations rate

void StandardFactors::vacancyLoss() {
  constexpr int kVacancyRow = 14;
  constexpr int kCreditRow = 15;
  ItemInputs a = noi_series::readItemInputs(session_.store, kVacancyItem);
  const bool stored = isStored(a);
  // Rows 14 and 15 lie below the menu, which ends on row 12, so the question is asked without a
  // new header and the menu stays in view.
  screen_.printAt(kVacancyRow, 22, "[ ] Shall this entry be named VACANCY LOSS,");
  screen_.printAt(kCreditRow, 22, "[ ] or CREDIT LOSS?");
  std::optional<int> marked;
  if (stored) {
    // For this item the treatment element holds the chosen name: 0 for vacancy loss, 1 for credit
    // loss. Another value leaves both boxes unmarked and the cursor on the first.
    if (const auto label = wholeIn(a[store_map::kTreatmentElement], 1)) marked = kVacancyRow + *label;
  }
  const int row = chooseMarked(kVacancyRow, kCreditRow, kMenuBoxColumn, marked, marked.value_or(kVacancyRow));
  // Set before the item screen's start values are built, because they take a copy of the inputs
  // and the name has to travel with them. Row 15 gives 15 - 14 = 1, credit loss.
  a[store_map::kTreatmentElement] = static_cast<float>(row - kVacancyRow);
  const ItemScreenStart start{NoiCategory::VACANCY_CREDIT_LOSS, 1, false, stored,
                              row == kVacancyRow ? kVacancyTitle : kCreditTitle, a,
                              noi_series::readItemSeries(session_.store, kVacancyItem)};
  runItemScreen(editor_, start);
}

void StandardFactors::alterationsRate() {
  const ItemInputs a = noi_series::readItemInputs(session_.store, kAlterationsRateItem);
  // This item has no question of its own before the item screen: stored inputs and series are
  // passed on as they are, with isStored() telling whether there is an earlier entry to update.
  const ItemScreenStart start{NoiCategory::STANDARD_ALTERATIONS_RATE, 1, false, isStored(a), kAlterationsRateTitle, a,
                              noi_series::readItemSeries(session_.store, kAlterationsRateItem)};
  runItemScreen(editor_, start);
}

// ---------------------------------------------------------------- management fee

void StandardFactors::managementFee() {
  constexpr int kChangingRow = 10;
  constexpr int kConstantRow = 11;
  constexpr int kNotChargedRow = 12;
  constexpr int kBoxColumn = 32;
  ItemInputs a = noi_series::readItemInputs(session_.store, kManagementFeeItem);
  const bool stored = isStored(a);
  // The same inputs serve two layouts: a changing percentage keeps the inputs of a yearly series,
  // constant percentages keep A(1)..A(11) as percentages and positions. The method code tells
  // which one is stored.
  const bool constant = a[store_map::kInputMethodElement] == static_cast<float>(NoiInputMethod::CONSTANT_PERCENTAGES);
  header(kFeeTitle);
  screen_.printAt(4, 1, " The Management Fee percentage may be input as one time varying");
  screen_.printAt(5, 1, " stream acting on each of the subject components of revenue, or");
  screen_.printAt(6, 1, " as several time-invariant percentages, each acting on a chosen");
  screen_.printAt(7, 1, " component of revenue:");
  screen_.printAt(kChangingRow, 1, " Will the Management Fee have [ ] one changing percentage,");
  screen_.printAt(kConstantRow, 1, "                           or [ ] several constant percentages,");
  screen_.printAt(kNotChargedRow, 1, "                           or [ ] not be charged");
  promptLine(session_, 5);
  // The cursor starts on the kind of fee now in the store, so accepting the first offer keeps it;
  // with no fee stored it starts on "not be charged".
  const int start = !stored ? kNotChargedRow : (constant ? kConstantRow : kChangingRow);
  const int row = editor_.choose(kChangingRow, kNotChargedRow, kBoxColumn, start);
  markBox(session_, row, kBoxColumn);
  if (row == kNotChargedRow) {
    // No fee clears inputs, series and parameters together. Zero inputs also make isStored()
    // false, so the next visit starts on this row, and clearing the parameters drops a
    // pass-through to an expense or a list of excluded tenants.
    noi_series::writeItemInputs(session_.store, kManagementFeeItem, ItemInputs{});
    noi_series::writeItemSeries(session_.store, kManagementFeeItem, YearlySeries{});
    writeInts(session_.store, store_map::kManagementFeeParameters,
              std::vector<std::int16_t>(static_cast<std::size_t>(store_map::kManagementFeeParameters.count), 0));
    return;
  }
  if (row == kChangingRow) {
    YearlySeries series = noi_series::readItemSeries(session_.store, kManagementFeeItem);
    bool update = stored;
    // Stored constant percentages would be misread as the inputs of a yearly series, so they are
    // dropped and the item screen starts as for a new entry.
    if (constant) {
      a = ItemInputs{};
      series = YearlySeries{};
      update = false;
    }
    runItemScreen(editor_, ItemScreenStart{NoiCategory::MANAGEMENT_FEE, 1, false, update, kFeeTitle, a, series});
    // With a changing percentage the parameters must also name the income it acts on, hence false;
    // constant percentages already name their components.
    managementFeeParameters(false);
    return;
  }
  // The reverse change: inputs of a yearly series would show up as component percentages, so the
  // constant layout starts from zeros.
  if (!constant) a = ItemInputs{};
  constantPercentages(a);
  managementFeeParameters(true);
}

void StandardFactors::constantPercentages(ItemInputs& a) {
  // Limits the count to the size of the list, as it bounds the index into kCostCenterNumbers
  // below.
  const int costCenters = std::clamp<int>(state_.cost_center_count(), 0, store_map::kCostCenterNumbers.count);
  // Turns a stored position into the cost center's number for display. With the numbers 100 and
  // 200, position 2 gives 200. Position 0, and a position beyond the current count, give nothing,
  // so such a line is treated as unused.
  const auto costCenterNumber = [&](float position) -> std::optional<int> {
    const auto n = wholeIn(position, costCenters);
    if (!n || *n == 0) return std::nullopt;
    return session_.store.get(store_map::kCostCenterNumbers[*n - 1]);
  };
  const std::string fill = fillField(session_, 1, kPercentWidth);
  // The entries go straight into a, so after a REDO the screen is redrawn with the values just
  // typed and not with those in the store.
  for (;;) {
    header(kFeeTitle);
    const std::array<std::string_view, 3> components{"% Acting on Minimum Rent", "% Acting on Percentage Rent",
                                                     "% Acting on all Recoveries"};
    for (int i = 0; i < 3; ++i) {
      std::string line = blanks(12) + fill + std::string(components[static_cast<std::size_t>(i)]);
      // The word leads on to the cost center lines below, which are shown under the same
      // condition.
      if (i == 2 && costCenters > 0) line += " except";
      screen_.printAt(kComponentRow + i, 1, line);
      if (a[static_cast<std::size_t>(i + 1)] != 0.0f) {
        screen_.printAt(kComponentRow + i, kPercentColumn, formatTemplate("##.###", a[static_cast<std::size_t>(i + 1)]));
      }
    }
    const int linesShown = costCenters > 0 ? kCostCenterLines : 0;
    for (int i = 0; i < linesShown; ++i) {
      const int row = kComponentRow + 3 + i;
      screen_.printAt(row, 1, blanks(12) + fill + "% Acting on Recovery Cost Center:" + fillField(session_, 1, 5));
      // The position decides whether a line is in use, not the percentage, so a line stored with
      // 0% is still shown with its cost center.
      if (const auto number = costCenterNumber(a[static_cast<std::size_t>(kFirstCostCenterPosition + i)])) {
        screen_.printAt(row, kPercentColumn, formatTemplate("##.###", a[static_cast<std::size_t>(kFirstCostCenterPercent + i)]));
        screen_.printAt(row, kCostCenterColumn, formatTemplate("#####", *number));
      }
    }
    promptLine(session_, 5);
    for (int i = 1; i <= 3; ++i) {
      float& percent = a[static_cast<std::size_t>(i)];
      // A component has no separate "unused" mark: zero counts as not stored, the field is then
      // offered empty, and leaving it empty gives zero again.
      const auto stored = percent != 0.0f ? std::optional<float>(percent) : std::nullopt;
      percent = static_cast<float>(enterPercent(kComponentRow + i - 1, kPercentColumn, stored).value_or(0.0));
      screen_.printAt(kComponentRow + i - 1, kPercentColumn, formatTemplate("##.###", percent));
    }
    for (int i = 0; i < linesShown; ++i) {
      const int row = kComponentRow + 3 + i;
      const auto percentAt = static_cast<std::size_t>(kFirstCostCenterPercent + i);
      const auto positionAt = static_cast<std::size_t>(kFirstCostCenterPosition + i);
      const auto storedNumber = costCenterNumber(a[positionAt]);
      // Without a stored cost center an empty entry returns nothing and ends the lines; with one
      // it returns the stored percentage, and the line goes on to its cost center.
      const auto percent = enterPercent(row, kPercentColumn, storedNumber ? std::optional<float>(a[percentAt]) : std::nullopt);
      if (!percent) {
        // An empty percentage on a line without a stored one ends the lines.
        for (int j = i; j < kCostCenterLines; ++j) {
          // Percentage and position are cleared as a pair from this line on, so the lines in use
          // stay together at the front and no later pair survives behind the end.
          a[static_cast<std::size_t>(kFirstCostCenterPercent + j)] = 0.0f;
          a[static_cast<std::size_t>(kFirstCostCenterPosition + j)] = 0.0f;
          if (j < linesShown) {
            screen_.printAt(kComponentRow + 3 + j, kPercentColumn, fill);
            screen_.printAt(kComponentRow + 3 + j, kCostCenterColumn, fillField(session_, 1, 5));
          }
        }
        break;
      }
      a[percentAt] = static_cast<float>(*percent);
      screen_.printAt(row, kPercentColumn, formatTemplate("##.###", a[percentAt]));
      // The number may be left empty just where a valid one is stored. After this entry A(8 + i)
      // therefore holds a valid position in either case, which the display below relies on when it
      // dereferences the result.
      const auto typed = enterNumberField(
          editor_, row, kCostCenterColumn, kCostCenterWidth, CharClass::Digits,
          storedNumber ? formatTemplate("#####", *storedNumber) : std::string(), storedNumber.has_value(),
          [&](double value) {
            return positionIn(session_.store, store_map::kCostCenterNumbers, costCenters, value).has_value();
          });
      if (typed) {
        // The field accepted the number because positionIn() found it, so the same search cannot
        // come back empty here.
        a[positionAt] = static_cast<float>(*positionIn(session_.store, store_map::kCostCenterNumbers, costCenters, *typed));
      }
      screen_.printAt(row, kCostCenterColumn, formatTemplate("#####", *costCenterNumber(a[positionAt])));
    }
    // Set ahead of the confirmation and the store write; it is the mark by which managementFee()
    // recognizes this layout on the next visit.
    a[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::CONSTANT_PERCENTAGES);
    if (confirmItem(editor_, false, false) == ItemConfirmation::REDO) continue;
    noi_series::writeItemInputs(session_.store, kManagementFeeItem, a);
    // Constant percentages have no single yearly stream. Zeros replace a series left by a changing
    // percentage, which would otherwise remain beside inputs it does not belong to.
    noi_series::writeItemSeries(session_.store, kManagementFeeItem, YearlySeries{});
    return;
  }
}

// Whether the fee is passed through, and into which expense (steps 1 to 3).
bool StandardFactors::passThrough(std::vector<std::int16_t>& mf) {
  constexpr int kYesRow = 12;
  constexpr int kBoxColumn = 31;
  header(kFeeParametersTitle);
  screen_.printAt(4, 1, "  If selected, the computed Management Fee may be automatically");
  screen_.printAt(5, 1, "  posted to a previously created Informational Expense which is");
  screen_.printAt(6, 1, "  the basis for a Recovery item to pass the Mgt Fee back to the");
  screen_.printAt(7, 1, "  Tenants.  The revenue computation repeats automatically three");
  screen_.printAt(8, 1, "  times so that Mgt Fee is based on income after this recovery.");
  screen_.printAt(10, 1, "   Will the computed Mgt Fee be passed through to the Tenants ?");
  screen_.printAt(kYesRow, kBoxColumn - 1, "[ ] Yes");
  screen_.printAt(kYesRow + 1, kBoxColumn - 1, "[ ] No");
  promptLine(session_, 5);
  // mf[0] is the position of the receiving expense, counted from 1, so any nonzero value means the
  // fee is passed through.
  const int current = mf[0] != 0 ? kYesRow : kYesRow + 1;
  const int row = chooseMarked(kYesRow, kYesRow + 1, kBoxColumn, current, current);
  if (row == kYesRow) {
    // Read when Yes is chosen, as the list is needed for the selection alone.
    const std::vector<std::string> expenses = storeReferenceEntries(session_, *store_map::categoryInfo(NoiCategory::EXPENSES).reference_list);
    if (expenses.empty()) {
      screen_.printAt(15, 1, "  No Expenses are entered. Set up the Informational Expense first.");
      // A Yes without any expense to post to is stored as no pass-through.
      mf[0] = 0;
    } else {
      screen_.printAt(15, 1, "             Select the INFORMATIONAL EXPENSE which will");
      screen_.printAt(16, 1, "             contain the Mngmt Fee for Recovery purposes:");
      // A stored position beyond the present list is replaced by 0, so the selection does not
      // start on an entry that is not there.
      const int start = mf[0] >= 1 && mf[0] <= static_cast<int>(expenses.size()) ? mf[0] : 0;
      // The result is 0 for none or a position counted from 1, hence the "- 1" where the name is
      // looked up. Choosing none after Yes leaves the pass-through off.
      const int expense = editor_.pickReference(expenses, start);
      mf[0] = static_cast<std::int16_t>(expense);
      screen_.printAt(16, 58, expense > 0 ? expenses[static_cast<std::size_t>(expense - 1)] : std::string("None"));
    }
  } else {
    mf[0] = 0;
  }
  // The answers are already in mf. When this is No, the caller runs the screen again and it starts
  // from them.
  return allCorrect();
}

// Up to ten codes or tenant numbers in columns of five rows; an empty entry
// ends the list once one is given. `kind` 1 primary codes, 2 secondary
// codes (both returned as positions in their lists), 3 tenant numbers.
std::vector<int> StandardFactors::enterCodes(int kind, int firstRow, int firstColumn, std::string_view label,
                                             int columnStep) {
  const int primaries = std::clamp<int>(state_.primary_class_count(), 0, store_map::kPrimaryClassNumbers.count);
  const int secondaries = std::clamp<int>(state_.secondary_class_count(), 0, store_map::kSecondaryClassNumbers.count);
  // Classes are looked up by number and returned as positions, while a tenant number is its own
  // entry. With the class numbers 10, 20, 30, typing 20 gives 2; with 50 tenants, typing 20 as a
  // tenant gives 20.
  const auto entryOf = [&](double value) -> std::optional<int> {
    if (kind == 1) return positionIn(session_.store, store_map::kPrimaryClassNumbers, primaries, value);
    if (kind == 2) return positionIn(session_.store, store_map::kSecondaryClassNumbers, secondaries, value);
    if (value >= 1 && value <= state_.tenant_count()) return static_cast<int>(value);
    return std::nullopt;
  };
  std::vector<int> entries;
  for (int i = 0; i < kMaxCodes; ++i) {
    // Five entries run down before the next column starts. With first row 15, first column 55 and
    // step 11, the seventh entry (i = 6) stands in row 16, column 66.
    const int row = firstRow + i % 5;
    const int column = firstColumn + columnStep * (i / 5);
    // The label is placed to the left of the field by its own length, so firstColumn is the
    // field's column and must leave room for the label.
    screen_.printAt(row, column - static_cast<int>(label.size()), std::string(label));
    // An empty entry is allowed once the list has one, so the result holds between one and ten
    // entries.
    const auto typed = enterNumberField(editor_, row, column, kCodeWidth, CharClass::Digits, {}, !entries.empty(),
                                        [&](double value) {
                                          const auto entry = entryOf(value);
                                          // Duplicates are refused by comparing entries and not
                                          // typed numbers, which is what the callers store.
                                          return entry && std::find(entries.begin(), entries.end(), *entry) == entries.end();
                                        });
    if (!typed) {
      // Removes the label and field of the slot that was offered but not used, so the screen shows
      // just the entries given.
      screen_.clearRow(row, column - static_cast<int>(label.size()), column + kCodeWidth - 1);
      break;
    }
    entries.push_back(*entryOf(*typed));
    screen_.printAt(row, column, formatTemplate("#####", *typed));
  }
  return entries;
}

// The income and the tenants subject to the fee (steps 4 to 6).
void StandardFactors::subjectIncomeAndTenants(std::vector<std::int16_t>& mf, bool constantPercentagesGiven) {
  constexpr int kIncomeRow = 5;
  constexpr int kTenantsRow = 11;
  constexpr int kGroupRow = 15;
  constexpr int kBoxColumn = 29;
  constexpr int kGroupBoxColumn = 32;
  header(kFeeParametersTitle);
  promptLine(session_, 5);
  if (constantPercentagesGiven) {
    screen_.printAt(kIncomeRow, 2, "Income subject to Mgt Fee has been specified");
    // Zero says that the income is fixed by the constant percentages; the codes 1 to 4 below apply
    // to a changing percentage.
    mf[1] = 0;
  } else {
    screen_.printAt(kIncomeRow, 1, " Income Subject to Mgt Fee [ ] EGI (Standard)");
    screen_.printAt(kIncomeRow + 1, 1, "                           [ ] Gross Rental Income");
    screen_.printAt(kIncomeRow + 2, 1, "                           [ ] Minimum and % Rents");
    screen_.printAt(kIncomeRow + 3, 1, "                           [ ] Minimum Rents");
    std::optional<int> marked;
    // Codes 1 to 4 belong to rows 5 to 8, so code 3 marks row 5 - 1 + 3 = 7. The line that stores
    // the choice reverses this: 7 - 5 + 1 = 3.
    if (mf[1] >= 1 && mf[1] <= 4) marked = kIncomeRow - 1 + mf[1];
    const int row = chooseMarked(kIncomeRow, kIncomeRow + 3, kBoxColumn, marked, marked.value_or(kIncomeRow));
    mf[1] = static_cast<std::int16_t>(row - kIncomeRow + 1);
  }

  screen_.printAt(kTenantsRow, 1, "Tenants whose revenues are [ ] All (Standard)");
  screen_.printAt(kTenantsRow + 1, 1, "    subject to Mgt Fee     [ ] Exclude by class code");
  const int primaries = std::clamp<int>(state_.primary_class_count(), 0, store_map::kPrimaryClassNumbers.count);
  const int secondaries = std::clamp<int>(state_.secondary_class_count(), 0, store_map::kSecondaryClassNumbers.count);
  std::optional<int> marked;
  // 1 stands for all tenants and 2 for exclusion by class; any other value leaves both boxes
  // unmarked.
  if (mf[2] == 1 || mf[2] == 2) marked = kTenantsRow - 1 + mf[2];
  int row = marked.value_or(kTenantsRow);
  for (;;) {
    row = chooseMarked(kTenantsRow, kTenantsRow + 1, kBoxColumn, marked, row);
    // The refused choice becomes the mark, so the next pass erases its "X" before setting another
    // and two boxes are never marked at once.
    marked = row;
    // Exclusion needs at least one primary or secondary class. Without any the question is asked
    // again, and All is the way out.
    if (row == kTenantsRow || primaries + secondaries > 0) break;
    screen_.printAt(kTenantsRow + 1, 54, "(No Groups)");
  }
  screen_.clearRow(kTenantsRow + 1, 54);
  mf[2] = static_cast<std::int16_t>(row - kTenantsRow + 1);
  // Everything after the tenants' choice is cleared before the early return, so choosing All
  // leaves no codes behind. It also means that an exclusion list is typed afresh each time this
  // screen runs.
  std::fill(mf.begin() + 3, mf.end(), static_cast<std::int16_t>(0));
  if (mf[2] != 2) return;

  screen_.printAt(kGroupRow, 4, "      Classification Group [ ] Primary");
  screen_.printAt(kGroupRow + 1, 4, "                           [ ] Secondary");
  int group = kGroupRow;
  std::optional<int> groupMark;
  for (;;) {
    group = chooseMarked(kGroupRow, kGroupRow + 1, kGroupBoxColumn, groupMark, group);
    groupMark = group;
    screen_.clearRow(kGroupRow, 45);
    screen_.clearRow(kGroupRow + 1, 45);
    // Exclusion was allowed because one of the two groups has codes; the group picked must be one
    // that has them, or enterCodes() would demand a first entry that no number could satisfy.
    if ((group == kGroupRow ? primaries : secondaries) > 0) break;
    screen_.printAt(group, 45, "(No Codes)");
  }
  // 1 for primary and 2 for secondary, the same numbers that enterCodes() takes as its kind.
  mf[3] = static_cast<std::int16_t>(group - kGroupRow + 1);
  const std::vector<int> codes = enterCodes(mf[3], kGroupRow, 55, " Code ", 11);
  mf[4] = static_cast<std::int16_t>(codes.size());
  // The count stands in mf[4] and the codes follow as positions in the chosen class list. Ten
  // codes fill mf[5] to mf[14].
  for (std::size_t i = 0; i < codes.size(); ++i) mf[5 + i] = static_cast<std::int16_t>(codes[i]);
}

void StandardFactors::managementFeeParameters(bool constantPercentagesGiven) {
  // Read once, outside the loop, so a second round starts from the answers of the first.
  std::vector<std::int16_t> mf = readInts(session_.store, store_map::kManagementFeeParameters);
  for (;;) {
    // The pass-through screen repeats by itself until it is confirmed. A No on the later screen
    // goes back to the pass-through as well, since both belong to one set of parameters.
    while (!passThrough(mf)) {
    }
    subjectIncomeAndTenants(mf, constantPercentagesGiven);
    if (allCorrect()) break;
  }
  // Reached after both screens are confirmed, so the store never holds a half-edited set.
  writeInts(session_.store, store_map::kManagementFeeParameters, mf);
}

// ---------------------------------------------------------------- payout and commission standards

using Standard = std::array<float, kStandardValues + 1>;  // W(1)..W(6); element 0 unused

// Copies one standard out of the item's inputs, with s from 1 to 5, so that an edit can be dropped
// without touching the item.
Standard standardOf(const ItemInputs& a, int s) {
  Standard w{};
  // For s = 3 the offset is 6 * 3 - 6 = 12, so W(1) comes from A(13) and W(6) from A(18).
  // storeStandard() uses the same formula in the other direction.
  for (int i = 1; i <= kStandardValues; ++i) w[static_cast<std::size_t>(i)] = a[static_cast<std::size_t>(6 * s - 6 + i)];
  return w;
}

void storeStandard(ResidentStore& store, int item, int s, const Standard& w) {
  // The item is read again and just six of its elements are replaced, which keeps the other four
  // standards.
  ItemInputs a = noi_series::readItemInputs(store, item);
  for (int i = 1; i <= kStandardValues; ++i) a[static_cast<std::size_t>(6 * s - 6 + i)] = w[static_cast<std::size_t>(i)];
  noi_series::writeItemInputs(store, item, a);
}

// The list of the five standards with their method names; the standard
// chosen, 0 for Exit.
int chooseStandard(BackgroundEditor& editor, std::string_view title, const ItemInputs& a,
                   const std::function<std::string_view(float)>& nameOf) {
  Session& session = editor.session();
  screenHeader(session, title, 2, 26);
  for (int s = 1; s <= kStandards; ++s) {
    // The name comes from W(1). A code outside the known methods gives an empty name, while a
    // standard that was never set has code 0 and shows the first method's name.
    session.screen().printAt(5 + s, 26, formatTemplate("Standard _## [ ] - ", s) + std::string(nameOf(standardOf(a, s)[1])));
  }
  session.screen().printAt(5 + kStandards + 1, 38, "[ ] Exit");
  promptLine(session, 5);
  // Rows 6 to 10 are the standards and row 11 is Exit.
  const int row = editor.choose(6, 6 + kStandards, kStandardBoxColumn, 6);
  markBox(session, row, kStandardBoxColumn);
  // Row 8 gives standard 3; the Exit row gives 6, which is beyond the five standards and becomes
  // 0.
  return row - 5 <= kStandards ? row - 5 : 0;
}

// The last question of a standard. On No the caller skips the store, and the list is shown again
// from the stored values.
bool okToStore(BackgroundEditor& editor) {
  Session& session = editor.session();
  session.screen().printAt(kOkRow, 26, "OK ? [ ] Yes");
  session.screen().printAt(kOkRow + 1, 31, "[ ] No");
  promptLine(session, 5);
  const int row = editor.choose(kOkRow, kOkRow + 1, kOkBoxColumn, kOkRow);
  markBox(session, row, kOkBoxColumn);
  return row == kOkRow;
}

void StandardFactors::payoutMethods(int item, std::string_view title) {
  // The number of methods sets the highest code accepted as a name: 5 for commissions, 4 for
  // alterations.
  const int methods = item == store_map::kCommissionsPayoutItem ? 6 : 5;
  for (;;) {
    // Read again on each pass, so the list shows the method of a standard that was just stored.
    const ItemInputs a = noi_series::readItemInputs(session_.store, item);
    const int s = chooseStandard(editor_, title, a, [methods](float method) {
      const auto m = wholeIn(method, methods - 1);
      return m ? kPayoutNames[static_cast<std::size_t>(*m)] : std::string_view();
    });
    if (s == 0) return;
    Standard w = standardOf(a, s);
    // w is a local copy that editPayout() changes even when the answer is No; it reaches the store
    // on Yes alone.
    if (editPayout(item, title, s, w)) storeStandard(session_.store, item, s, w);
  }
}

// One payout standard: the method, its values, and "OK ?".
bool StandardFactors::editPayout(int item, std::string_view title, int s, Standard& w) {
  const bool commissions = item == store_map::kCommissionsPayoutItem;
  // The box row of each method.
  std::vector<int> rows{7, 8, 9, 10, 15};
  // The index in rows is the method code, and the sixth method exists for commissions alone. Its
  // row has to be last so that the codes of the others do not shift.
  if (commissions) rows.push_back(19);
  // The limit follows from rows, so code 5 is accepted for commissions and treated as not stored
  // for alterations.
  const auto storedMethod = wholeIn(w[1], static_cast<int>(rows.size()) - 1);

  header(title);
  screen_.printAt(5, 26, formatTemplate("Standard _##", s));
  const std::string percent = fillField(session_, 1, kPercentWidth);
  // The plus-minus sign in the PC character set, code page 437.
  const std::string plusMinus(1, '\xF1');
  screen_.printAt(7, kMethodLineColumn, "[ ] - Cashed Out");
  screen_.printAt(8, kMethodLineColumn, "[ ] - Amortized over Life of Lease at " + percent + "%");
  screen_.printAt(9, kMethodLineColumn, "[ ] - Amortized over ___ Months at " + percent + "%");
  screen_.printAt(10, kMethodLineColumn, "[ ] - Paid in Specified Annual Percentages:" + percent + "% Yr 1");
  // Year 1 shares row 10 with the method's text; years 2 to 5 follow on rows 11 to 14.
  for (int year = 2; year <= 5; ++year) screen_.printAt(9 + year, 53, percent + formatTemplate("% Yr #", year));
  screen_.printAt(15, kMethodLineColumn, "[ ] - Paid " + percent + "% on " + plusMinus + " month __");
  screen_.printAt(16, 21, percent + "% on " + plusMinus + " month __");
  screen_.printAt(17, 21, percent + "% on occupancy");
  if (commissions) {
    screen_.printAt(19, 3, "Paid - [ ]");
    screen_.printAt(19, 14, "as");
    screen_.printAt(19, 17, "Computed");
  }

  // The places of W(2)..W(6) for each method: row, column, width, template.
  struct Place {
    int element;
    int row;
    int column;
    int width;
    // Besides shaping the display, the template tells a share of the payment ("###.##") from a
    // rate ("##.###") when the entry is checked.
    std::string_view shown;
  };
  // The outer index is the method code, and the order inside a list is the order of entry. A term
  // is asked before its rate, and each monthly share is followed by its month: W(2) with W(5),
  // W(3) with W(6). W(4), paid on occupancy, has no month. Cashed out and paid as computed have no
  // fields.
  const std::vector<std::vector<Place>> places{
      {},
      {{2, 8, 48, 6, "##.###"}},
      {{3, 9, 31, 3, "###"}, {2, 9, 45, 6, "##.###"}},
      {{2, 10, 53, 6, "###.##"}, {3, 11, 53, 6, "###.##"}, {4, 12, 53, 6, "###.##"}, {5, 13, 53, 6, "###.##"},
       {6, 14, 53, 6, "###.##"}},
      {{2, 15, 21, 6, "###.##"}, {5, 15, 40, 2, "##"}, {3, 16, 21, 6, "###.##"}, {6, 16, 40, 2, "##"},
       {4, 17, 21, 6, "###.##"}},
      {},
  };
  if (storedMethod) {
    for (const Place& place : places[static_cast<std::size_t>(*storedMethod)]) {
      screen_.printAt(place.row, place.column, formatTemplate(place.shown, w[static_cast<std::size_t>(place.element)]));
    }
  }
  promptLine(session_, 5);
  std::optional<int> marked;
  if (storedMethod) marked = rows[static_cast<std::size_t>(*storedMethod)];
  if (marked) markBox(session_, *marked, kMethodBoxColumn);
  // The rows are not consecutive, so the list of rows is passed instead of a first and last row,
  // and chooseMarked() cannot be used. The marks follow the same order: erase the old, then set
  // the new.
  const int row = editor_.choose(rows, kMethodBoxColumn, marked.value_or(rows.front()));
  if (marked) markBox(session_, *marked, kMethodBoxColumn, ' ');
  markBox(session_, row, kMethodBoxColumn);
  // Back from the row to the method code: row 15 is at index 4, payment by month. The row was
  // chosen from this list, so the search finds it.
  const int method = static_cast<int>(std::find(rows.begin(), rows.end(), row) - rows.begin());

  // False as well when no valid method was stored, so old values are offered just when the same
  // method is chosen again.
  bool keep = storedMethod == method;
  if (!keep) {
    // The elements change their meaning with the method: W(2) is a rate when amortized over the
    // lease but the first year's share when paid by year. Old values must not carry over.
    w = Standard{};
    w[1] = static_cast<float>(method);
  }
  const auto& fields = places[static_cast<std::size_t>(method)];
  for (;;) {
    for (const Place& place : fields) {
      float& value = w[static_cast<std::size_t>(place.element)];
      const bool percentage = place.shown == "###.##";
      const bool offset = place.width == 2;
      const auto accept = [&](double typed) {
        // A month offset is whole and has to fit two characters, so it runs from -9 to 99; the
        // sign takes one place.
        if (offset) return std::floor(typed) == typed && typed >= -9 && typed <= 99;
        if (place.width == 3) return typed >= 1 && typed <= 999;
        // A share may be the full 100%, while a rate stops at 99.999, the largest number its
        // template can show.
        return typed >= 0.0 && typed <= (percentage ? 100.0 : 99.999);
      };
      // Percentages and offsets may be left empty (0); a rate and a term must be given.
      const bool keepable = keep || percentage || offset;
      const auto typed = enterNumberField(editor_, place.row, place.column, place.width,
                                          place.width == 3 ? CharClass::Digits : CharClass::Numeric,
                                          keep ? formatTemplate(place.shown, value) : std::string(), keepable, accept);
      if (typed) value = static_cast<float>(*typed);
      if (!typed && !keep) value = 0.0f;
      screen_.printAt(place.row, place.column, formatTemplate(place.shown, value));
    }
    // Just the methods paid by year and by month divide the payment into shares; the others are
    // done after one pass through the fields.
    if (method != 3 && method != 4) break;
    // By month, W(5) and W(6) are month offsets and stay out of the sum. Shares of 50 and 30 with
    // 20 on occupancy give 100, whatever the months are.
    const float total = method == 3 ? w[2] + w[3] + w[4] + w[5] + w[6] : w[2] + w[3] + w[4];
    // The tolerance absorbs float rounding in sums such as 33.33 + 33.33 + 33.34. It is far
    // smaller than the 0.01 step of the entries, so a total of 99.99 is still refused.
    if (std::fabs(total - 100.0f) < 0.001f) {
      screen_.clearRow(kMessageRow);
      break;
    }
    screen_.bell();
    screen_.printAt(kMessageRow, 22, "PERCENTAGES MUST TOTAL 100%. REENTER");
    for (const Place& place : fields) {
      w[static_cast<std::size_t>(place.element)] = 0.0f;
      screen_.printAt(place.row, place.column, fillField(session_, 1, place.width));
    }
    // The values were just cleared, so they must not be offered as defaults; the next pass starts
    // from empty fields, months included.
    keep = false;
  }
  return okToStore(editor_);
}

void StandardFactors::standardCommissions() {
  for (;;) {
    const ItemInputs a = noi_series::readItemInputs(session_.store, store_map::kStandardCommissionsItem);
    const int s = chooseStandard(editor_, kCommissionsTitle, a, [](float method) {
      // Codes 0 to 2 index kCommissionNames; anything else is listed without a name.
      const auto m = wholeIn(method, 2);
      return m ? kCommissionNames[static_cast<std::size_t>(*m)] : std::string_view();
    });
    if (s == 0) return;
    Standard w = standardOf(a, s);
    if (editCommission(s, w)) storeStandard(session_.store, store_map::kStandardCommissionsItem, s, w);
  }
}

// The three boxes stand on rows 7 to 9, but rows 8 and 9 also carry the fields of years 1 and 2.
// Both yearly methods share the five fields on rows 8 to 12, and the box alone tells them apart.
bool StandardFactors::editCommission(int s, Standard& w) {
  constexpr int kTotalRow = 7;
  constexpr int kFieldColumn = 39;
  const auto storedMethod = wholeIn(w[1], 2);
  header(kCommissionsTitle);
  screen_.printAt(5, 26, formatTemplate("Standard _##", s));
  const std::string percent = fillField(session_, 1, kPercentWidth);
  screen_.printAt(kTotalRow, kMethodLineColumn, "[ ] - Percent of Total Rent  " + percent + "%");
  screen_.printAt(kTotalRow + 1, kMethodLineColumn, "[ ] - Percent of Year 1 Rent " + percent + "%");
  screen_.printAt(kTotalRow + 2, kMethodLineColumn, "[ ] - w/X        Year 2 Rent " + percent + "%");
  for (int year = 3; year <= 5; ++year) {
    screen_.printAt(kTotalRow + year, kMethodLineColumn, formatTemplate("                 Year # Rent ", year) + percent + "%");
  }
  // Percent of total rent in W(2) on its row; the yearly percentages of
  // years 1..5 in W(2)..W(6) from the row of year 1.
  const auto rowOf = [&](int method, int element) { return method == 0 ? kTotalRow : kTotalRow + element - 1; };
  // The stored method decides how many values are shown first; the method chosen below decides how
  // many are asked.
  const int lastElement = [](std::optional<int> method) { return method && *method > 0 ? 6 : 2; }(storedMethod);
  if (storedMethod) {
    for (int element = 2; element <= lastElement; ++element) {
      screen_.printAt(rowOf(*storedMethod, element), kFieldColumn, formatTemplate("##.###", w[static_cast<std::size_t>(element)]));
    }
  }
  promptLine(session_, 5);
  std::optional<int> marked;
  if (storedMethod) marked = kTotalRow + *storedMethod;
  const int row = chooseMarked(kTotalRow, kTotalRow + 2, kMethodBoxColumn, marked, marked.value_or(kTotalRow));
  const int method = row - kTotalRow;
  // A change of method clears the values even between the two yearly methods, which use the same
  // fields.
  const bool keep = storedMethod == method;
  if (!keep) {
    w = Standard{};
    w[1] = static_cast<float>(method);
  }
  const int last = method == 0 ? 2 : 6;
  for (int element = 2; element <= last; ++element) {
    float& value = w[static_cast<std::size_t>(element)];
    const auto typed = enterPercent(rowOf(method, element), kFieldColumn, keep ? std::optional<float>(value) : std::nullopt);
    // An empty field of a new standard becomes 0, while with the same method enterPercent() has
    // already returned the stored value.
    value = static_cast<float>(typed.value_or(0.0));
    screen_.printAt(rowOf(method, element), kFieldColumn, formatTemplate("##.###", value));
  }
  return okToStore(editor_);
}

// ---------------------------------------------------------------- CAM pool

void StandardFactors::camPool() {
  const int expenses = categoryCount(state_, NoiCategory::EXPENSES);
  const int costCenters = std::clamp<int>(state_.cost_center_count(), 0, store_map::kCostCenterNumbers.count);
  const bool codesOrTenants =
      state_.primary_class_count() > 0 || state_.secondary_class_count() > 0 || state_.tenant_count() > 0;
  header(kCamPoolTitle);
  // The screen needs all its ingredients: two expenses, a cost center, and at least one class or
  // tenant to pool. Otherwise it explains itself and returns without touching the stored
  // parameters. Passing this test also means that at least one kind of tenant selection below can
  // be used.
  if (expenses < 2 || costCenters < 1 || !codesOrTenants) {
    constexpr std::array<std::string_view, 8> kExplanation{
        "    This module allows you to identify an Informational Expense,",
        "    a Recovery Cost Center, and the Tenants whose recoveries with",
        "    that Cost Center will be pooled into the expense. This serves",
        "    to establish a reduction in Common Area Maintenance Expense",
        "    (provided the Informational Expense is combined at -100% with",
        "    the CAM expense) so that the passthroughs to other tenants",
        "    reflect the reduction in CAM by the contributions of the Majors.",
        "    There must exist two expenses, one Cost Center, and Tenant data.",
    };
    int row = 5;
    for (const std::string_view line : kExplanation) screen_.printAt(row++, 1, line);
    screen_.printAt(14, 26, "Press any key to return...");
    anyKeyWait(session_);
    return;
  }

  // The layout is: cp[0] the expense, cp[1] the cost center, both as positions counted from 1,
  // cp[2] the kind of selection, cp[3] the number of entries, and cp[4] to cp[13] the entries.
  std::vector<std::int16_t> cp = readInts(session_.store, store_map::kCamPoolParameters);
  // The leading four numbers are checked as a set. If one is out of range, for example because the
  // list of expenses became shorter, the whole set is dropped instead of offering a mix of valid
  // and stale answers.
  if (cp[0] < 1 || cp[0] > expenses || cp[1] < 1 || cp[1] > costCenters || cp[2] < 1 || cp[2] > 3 || cp[3] < 1 ||
      cp[3] > kMaxCodes) {
    std::fill(cp.begin(), cp.end(), static_cast<std::int16_t>(0));
  }
  const std::vector<std::string> expenseList =
      storeReferenceEntries(session_, *store_map::categoryInfo(NoiCategory::EXPENSES).reference_list);
  constexpr int kKindRow = 10;
  constexpr int kKindBoxColumn = 24;
  for (;;) {
    header(kCamPoolTitle);
    screen_.printAt(5, 5, "Select the Expense to hold the pool:");
    const int expense = editor_.pickReference(expenseList, cp[0]);
    if (expense == 0) {
      // No expense: no pool.
      std::fill(cp.begin(), cp.end(), static_cast<std::int16_t>(0));
      screen_.printAt(5, 42, "None");
      if (allCorrect()) break;
      continue;
    }
    cp[0] = static_cast<std::int16_t>(expense);
    screen_.printAt(5, 42, expenseList[static_cast<std::size_t>(expense - 1)]);

    screen_.printAt(7, 5, "Select the CAM Recovery Cost Center:");
    // Tested again in each round, because choosing no expense may have cleared cp[1] since the
    // check before the loop.
    const bool storedCenter = cp[1] >= 1 && cp[1] <= costCenters;
    const auto center = enterNumberField(
        editor_, 7, 42, kCodeWidth, CharClass::Digits,
        storedCenter ? formatTemplate("#####", session_.store.get(store_map::kCostCenterNumbers[cp[1] - 1])) : std::string(),
        storedCenter, [&](double value) {
          return positionIn(session_.store, store_map::kCostCenterNumbers, costCenters, value).has_value();
        });
    // An empty entry is possible just when cp[1] is already valid, so the line below can use it as
    // an index in either case.
    if (center) cp[1] = static_cast<std::int16_t>(*positionIn(session_.store, store_map::kCostCenterNumbers, costCenters, *center));
    screen_.printAt(7, 42, formatTemplate("#####", session_.store.get(store_map::kCostCenterNumbers[cp[1] - 1])));

    screen_.printAt(kKindRow, 5, "Select Tenants by [ ] Primary Code");
    screen_.printAt(kKindRow + 1, 23, "[ ] Secondary Code");
    screen_.printAt(kKindRow + 2, 23, "[ ] Tenant Number");
    promptLine(session_, 5);
    std::optional<int> marked;
    if (cp[2] >= 1 && cp[2] <= 3) marked = kKindRow - 1 + cp[2];
    int row = marked.value_or(kKindRow);
    int kind = 0;
    for (;;) {
      row = chooseMarked(kKindRow, kKindRow + 2, kKindBoxColumn, marked, row);
      // As in the fee's tenant question, a refused choice is remembered as the mark so that its
      // "X" is erased in the next pass.
      marked = row;
      kind = row - kKindRow + 1;
      for (int r = kKindRow; r <= kKindRow + 2; ++r) screen_.clearRow(r, 45);
      const int available = kind == 1 ? state_.primary_class_count()
                            : kind == 2 ? state_.secondary_class_count()
                                        : state_.tenant_count();
      // A kind with nothing to choose from is refused here, since enterCodes() insists on a first
      // entry.
      if (available > 0) break;
      screen_.printAt(row, 45, kind == 3 ? "NO TENANTS" : "NO CODES ENTERED");
    }
    cp[2] = static_cast<std::int16_t>(kind);
    // Entries fill rows 15 to 19. The tenant label is one character longer than the code label, so
    // its field starts in column 12 instead of 11 and both labels begin in column 5. The second
    // column lies 20 further right.
    const std::vector<int> entries = enterCodes(kind, 15, kind == 3 ? 12 : 11, kind == 3 ? " Ten # " : " Code ", 20);
    cp[3] = static_cast<std::int16_t>(entries.size());
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxCodes); ++i) {
      // Unused slots are set to zero, so a shorter list leaves no entries of a longer one behind
      // the count.
      cp[4 + i] = i < entries.size() ? static_cast<std::int16_t>(entries[i]) : static_cast<std::int16_t>(0);
    }
    if (allCorrect()) break;
  }
  // The one write of this screen, reached after a Yes to the complete set or to having no pool.
  writeInts(session_.store, store_map::kCamPoolParameters, cp);
}

}  // namespace

// The object lives for this one call and returns when the user leaves the menu; what was accepted
// is in the store by then.
void BackgroundEditor::standardFactors() { StandardFactors(*this).run(); }

}  // namespace lr
