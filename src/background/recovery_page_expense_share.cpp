// The pro rata share of expenses page: the expense and its timing, the share basis, the fiscal year, the
// limit and the base (stop).
#include <cmath>

#include "background/recovery_page_kit.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::recovery_pages {

namespace {

enum Field : int {
  EXPENSE = 1,
  COST_CENTER = 2,
  AREA_MEASURE = 3,
  PERCENTAGE = 4,
  SQUARE_FOOTAGE = 5,
  ALTERNATE_AREA = 6,
  FISCAL_MONTH = 7,
  CAP_PERCENT = 8,
  CAP_FIGURE = 9,
  BASE_AMOUNT = 10,
  BASE_RATE = 11,
  BASE_MARKET_RATE = 12,
  // The four base fields follow the order of the base kinds 0 to 3 in c(3), so a field's distance
  // from this one is its kind.
  BASE_YEARS = 13,
  NO_BASE = 14,
};

// The timing boxes (accrual, cash, standard passthrough), asked once the
// expense is picked.
constexpr int kFirstTimingRow = 11;
constexpr int kTimingBoxColumn = 21;
constexpr int kTimingBoxes = 3;
// Values of c(5), which decides how c(2) is read: with 1 it is a percentage, otherwise an entry of
// the area measure list. 0 stands for square footage.
constexpr int kPercentageBasis = 1;
constexpr int kAlternateAreaBasis = 2;
// The base kind in c(3) that has no figure; kinds 0 to 3 take theirs from c(4).
constexpr int kNoBase = 4;

// c(1) is the expense and c(6) its timing; c(2) and c(5) form the share, c(7) is the fiscal month,
// c(8) the limit, and c(3) and c(4) the base. Several of these are read in pairs, so a step in
// take that changes one often has to set its partner too. The timing is no field of the page
// table: it is asked by askTiming as soon as an expense is picked.
class ExpenseSharePage : public MethodPage {
 public:
  ExpenseSharePage(RecoveryPageSetting& setting, EditedRecovery& recovery)
      : MethodPage(setting, recovery, RecoveryMethod::EXPENSE_SHARE, PageLayout{3, 3, 1, 14, COST_CENTER, 0}) {}

 private:
  int timingRow() const { return kFirstTimingRow + static_cast<int>(proRataTiming(c(6))); }

  void showValues() override {
    showText(EXPENSE, mnemonicOf(kExpenseList, code(1)));
    // The layout has no name field, so the frame does not draw the name; it goes two places to the
    // right of the four-letter mnemonic.
    const FieldDescriptor first = engine().descriptor(EXPENSE);
    screen().printAt(first.row, first.column + 6, name());
    for (int k = 0; k < kTimingBoxes; ++k) screen().setCell(kFirstTimingRow + k, kTimingBoxColumn, ' ');
    // Before an expense is picked no timing has been asked, so no box is marked.
    if (code(1) != 0) screen().setCell(timingRow(), kTimingBoxColumn, 'X');

    const bool percentage = code(5) == kPercentageBasis;
    if (percentage) {
      showFill(AREA_MEASURE);
      showText(PERCENTAGE, formatTemplate("###.##", c(2)));
      // A percentage stands by itself, so neither area box is marked.
      markBox(SQUARE_FOOTAGE, ALTERNATE_AREA, 0);
    } else {
      const std::string measure = mnemonicOf(kAreaMeasureList, code(2));
      showText(AREA_MEASURE, measure);
      showFill(PERCENTAGE);
      markBox(SQUARE_FOOTAGE, ALTERNATE_AREA, code(5) == kAlternateAreaBasis ? ALTERNATE_AREA : SQUARE_FOOTAGE);
    }
    if (code(7) != 0) {
      showText(FISCAL_MONTH, formatTemplate("##", c(7)));
    } else {
      // Month 12 is stored as 0 and so shows as the empty field.
      showFill(FISCAL_MONTH);
    }
    // The sign of c(8) tells the two limits apart: -5 is shown as 5.00 percent, 5 as a figure.
    // With 0 both fields show their fill.
    if (c(8) < 0.0f) {
      showText(CAP_PERCENT, formatTemplate("###.##", -c(8)));
      showFill(CAP_FIGURE);
    } else {
      showFill(CAP_PERCENT);
      showText(CAP_FIGURE, figureText(c(8), kMarketRateList));
    }
    // A base uses one of these fields, so all are emptied before the switch draws the stored one;
    // otherwise the figure of an earlier kind would stay on the screen.
    for (int field = BASE_AMOUNT; field <= BASE_YEARS; ++field) showFill(field);
    showFill(BASE_MARKET_RATE);
    screen().setCell(engine().descriptor(NO_BASE).row, engine().descriptor(NO_BASE).column, ' ');
    switch (code(3)) {
      case 0:
        // Kind 0 with amount 0 is what a cleared block holds, so it is shown as nothing entered.
        if (c(4) != 0.0f) showText(BASE_AMOUNT, formatTemplate("#########", c(4)));
        break;
      case 1:
        showText(BASE_RATE, formatTemplate("###.##", c(4)));
        break;
      case 2:
        // For this kind c(4) is an entry number of the market rate list, not a figure.
        showText(BASE_MARKET_RATE, mnemonicOf(kMarketRateList, code(4)));
        break;
      case 3:
        showText(BASE_YEARS, formatTemplate("##", c(4)));
        break;
      case kNoBase:
        screen().setCell(engine().descriptor(NO_BASE).row, engine().descriptor(NO_BASE).column, 'X');
        break;
      default:
        break;
    }
  }

  // After the share basis: the fiscal month with the accrual basis, else the limit.
  int afterBasis() const { return proRataTiming(c(6)) == ProRataTiming::ACCRUAL ? FISCAL_MONTH : CAP_PERCENT; }

  // The timing, asked at once with the box of the expense's own treatment
  // marked: treatment 1 or 0 accrual, -1 cash, -2 standard passthrough.
  void askTiming(int expense) {
    const auto inputs = store_map::noiInputSlot(store_map::NoiCategory::EXPENSES, expense);
    // An expense without an input slot counts as treatment 0, which marks accrual.
    const float treatment = inputs ? session().store.get((*inputs)[store_map::kTreatmentElement]) : 0.0f;
    // The more negative limit is tested first, as -2 would also pass the test for -1. Treatment -2
    // gives preset 2, row 13, and c(6) becomes 2 if that box is kept.
    const int preset = treatment <= -2.0f ? 2 : treatment <= -1.0f ? 1 : 0;
    for (int k = 0; k < kTimingBoxes; ++k) screen().setCell(kFirstTimingRow + k, kTimingBoxColumn, ' ');
    screen().setCell(kFirstTimingRow + preset, kTimingBoxColumn, 'X');
    int row = kFirstTimingRow + preset;
    for (;;) {
      const RawSelection s =
          boxSelectRaw(session(), kFirstTimingRow, kFirstTimingRow + kTimingBoxes - 1, kTimingBoxColumn, row);
      // Keeps the cursor's row, so that the selection goes on from there after the help page.
      row = s.row;
      if (s.exit == RawSelectExit::Help) {
        engine().showHelp();
        continue;
      }
      // Esc keeps the marked box.
      if (s.exit != RawSelectExit::Chosen) row = kFirstTimingRow + preset;
      break;
    }
    set(6, static_cast<float>(row - kFirstTimingRow));
    // A fiscal month belongs to the accrual timing alone; one left from an earlier choice would
    // otherwise stay in the block.
    if (code(6) > 0) set(7, 0.0f);
  }

  std::optional<int> take(int field, const PageResult& result) override {
    const auto value = typed(result);
    switch (field) {
      case EXPENSE: {
        if (result.entry_kind != EntryKind::REFERENCE) return std::nullopt;
        set(1, static_cast<float>(result.reference));
        name() = session().store.get(store_map::kExpenseReferenceNames.name(result.reference));
        // Draws the new expense and its name before the timing is asked, because the frame redraws
        // the page only after take has returned.
        showValues();
        askTiming(result.reference);
        return COST_CENTER;
      }
      case AREA_MEASURE:
        if (result.entry_kind == EntryKind::REFERENCE) {
          set(2, static_cast<float>(result.reference));
          // c(2) is now a list entry, so the percentage basis must go. The alternate area basis is
          // kept, as it reads c(2) in the same way.
          if (code(5) == kPercentageBasis) set(5, 0.0f);
          return SQUARE_FOOTAGE;
        }
        // Without a reference the share is an absolute percentage.
        set(5, static_cast<float>(kPercentageBasis));
        set(2, 0.0f);
        // c(2) was cleared together with the change of basis, since an old entry number, 3 for
        // example, would now read as 3 percent.
        return PERCENTAGE;
      case PERCENTAGE:
        if (!value || *value == 0.0f) return std::nullopt;
        set(2, *value);
        set(5, static_cast<float>(kPercentageBasis));
        return afterBasis();
      case SQUARE_FOOTAGE:
      case ALTERNATE_AREA:
        // The area boxes have no meaning for a percentage; an area measure has to be picked first,
        // which resets the basis.
        if (code(5) == kPercentageBasis) return std::nullopt;
        set(5, field == SQUARE_FOOTAGE ? 0.0f : static_cast<float>(kAlternateAreaBasis));
        return afterBasis();
      // Month 12 becomes 0 through the remainder, and the field then shows its fill.
      case FISCAL_MONTH:
        // Only with the accrual basis; month 12 is the calendar year.
        if (proRataTiming(c(6)) != ProRataTiming::ACCRUAL || !value || *value == 0.0f ||
            *value != std::floor(*value) || *value < 0.0f)
          return std::nullopt;
        set(7, static_cast<float>(static_cast<int>(*value) % 12));
        return CAP_PERCENT;
      case CAP_PERCENT:
        // Either sign may be typed: 5 and -5 are both stored as -5, the form that marks a
        // percentage.
        if (!value) return std::nullopt;
        set(8, -std::fabs(*value));
        return BASE_AMOUNT;
      case CAP_FIGURE:
        // A negative figure is refused because it would be read back as a percentage.
        if (!value || *value < 0.0f) return std::nullopt;
        set(8, *value);
        return BASE_AMOUNT;
      case BASE_AMOUNT:
      case BASE_RATE:
      case BASE_YEARS:
        // The kind comes from the field number: 10 gives 0, 11 gives 1 and 13 gives 3. Kind 2
        // needs a list entry and has its own case below.
        if (!value) return std::nullopt;
        set(3, static_cast<float>(field - BASE_AMOUNT));
        set(4, *value);
        return EXPENSE;
      case BASE_MARKET_RATE:
        if (result.entry_kind != EntryKind::REFERENCE) return std::nullopt;
        set(3, 2.0f);
        set(4, static_cast<float>(result.reference));
        return EXPENSE;
      // The figure is cleared with the kind, so c(4) keeps nothing from an earlier base.
      case NO_BASE:
        set(3, static_cast<float>(kNoBase));
        set(4, 0.0f);
        return EXPENSE;
      default:
        return std::nullopt;
    }
  }
};

}  // namespace

std::unique_ptr<MethodPage> expenseSharePage(RecoveryPageSetting& setting, EditedRecovery& recovery) {
  return std::make_unique<ExpenseSharePage>(setting, recovery);
}

}  // namespace lr::recovery_pages
