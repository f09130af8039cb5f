// Tenant Renewal Rent Parameters: the rule by which each speculative renewal
// term sets its minimum rent, and the increase or the steps within a term.
#include <algorithm>
#include <array>
#include <cmath>

#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

// Edits the rent rule of a renewal directly in the tenant record, with no working copy. show()
// draws the page and then lets the page loop pass each entered field to take(), which checks the
// entry, stores it and redraws the values from the record. Choices affect other fields: another
// method clears the values of the one before, and a yearly increase and steps remove each other.
// The cursor moves on only when an entry was accepted.
constexpr int kImage = 15;
constexpr int kFieldTableRecord = 15;
constexpr int kFieldCount = 20;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 23, 0};

// The numbers are positions in the page's field table. The code counts within the groups (METHOD_1
// + m - 1, FIRST_STEP plus an offset), so each group must stay contiguous and in this order.
enum Field : int {
  METHOD_1 = 1,  // 1..4: methods 1..4
  METHOD_2 = 2,
  METHOD_3 = 3,
  METHOD_4 = 4,
  MARKET_RATE = 5,
  MULTIPLIER = 6,
  GROWTH = 7,
  YEAR = 8,
  TENANT_PERCENT = 9,
  GROSS_PERCENT = 10,
  COST_CENTER = 11,
  YEARLY_INCREASE = 12,
  STEPS_IN_AMOUNTS = 13,
  STEPS_IN_PERCENT = 14,
  FIRST_STEP = 15,  // 15..20: value and month of steps 1..3
  LAST_STEP_MONTH = 20,
};

// R(i, j) of the renewal block that the page edits.
struct Cell {
  int i;
  int j;
};
constexpr Cell kMethod{0, renewal_attribute::kRentMethod};
constexpr Cell kMarketRate{1, renewal_attribute::kRentMethod};
constexpr Cell kTenantPercent{2, renewal_attribute::kRentMethod};
constexpr Cell kGrossPercent{3, renewal_attribute::kRentMethod};
constexpr Cell kGrowth{4, renewal_attribute::kRentMethod};
constexpr Cell kYear{5, renewal_attribute::kRentMethod};
constexpr Cell kYearlyIncrease{6, renewal_attribute::kRentMethod};
constexpr Cell kMultiplier{0, renewal_attribute::kMultiplier};
constexpr Cell kCostCenter{1, renewal_attribute::kMultiplier};
// 0 when no steps are chosen, 1 for amounts, 2 for percent. While it is 0 the step fields refuse
// entries.
constexpr Cell kStepUnit{0, renewal_attribute::kRentSteps};
// Step k (1..3): its value R(2k - 1, 6) and its month R(2k, 6).
constexpr int kSteps = 3;
constexpr int kPercentSteps = 2;

// Exclusive: the entry must stay below it, which keeps the value within the two whole digits of
// "##.###".
constexpr float kMostMultiplier = 100.0f;
constexpr int kEarliestYear = 71;
constexpr int kLatestYear = 189;
constexpr float kMostStepMonth = 999.0f;

class RenewalRentPage {
 public:
  explicit RenewalRentPage(TenantInput& input) : input_(input), session_(input.session), record_(input.record) {}

  PageMove show() {
    draw();
    return runPageLoop(engine(), [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
    });
  }

 private:
  ScreenPageEngine& engine() { return input_.engine; }
  float get(Cell c) const { return record_.renewal(c.i, c.j); }
  void set(Cell c, float v) { record_.setRenewal(c.i, c.j, v); }
  // Clamped before rounding, so a stray value cannot overflow the integer. What lies outside 1..4
  // ends as -1, 0 or 5 and matches no box; a stored 40, for example, reads as 5.
  int method() const { return static_cast<int>(std::lround(std::clamp(get(kMethod), -1.0f, 5.0f))); }
  bool percentSteps() const { return get(kStepUnit) == static_cast<float>(kPercentSteps); }
  bool hasCostCenters() { return costCenterCount(input_) > 0; }

  // Fields 15..20 alternate value and month. Field 17 is the value of step 2, kept in R(3, 6);
  // field 18 is its month, in R(4, 6). The three helpers hold only for fields in that range.
  static int stepOf(int field) { return (field - FIRST_STEP) / 2 + 1; }
  static bool isStepMonth(int field) { return (field - FIRST_STEP) % 2 == 1; }
  static Cell stepCell(int field) {
    const int step = stepOf(field);
    return Cell{isStepMonth(field) ? 2 * step : 2 * step - 1, renewal_attribute::kRentSteps};
  }

  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::RENEWAL_RENT).title);
    // The order matters: the links are changed after the page is loaded, and the values are
    // written after the image, which would otherwise cover them.
    const PageParameters p = imagePageParameters(kImage, kFieldTableRecord, 1, kFieldCount, kHelpPages);
    engine().loadPage(p);
    if (!hasCostCenters()) {
      // Without cost centers the cursor passes the recovery cost center by.
      relinkFields(engine(), p,
                   {{TENANT_PERCENT, -1, YEARLY_INCREASE},
                    {GROSS_PERCENT, -1, YEARLY_INCREASE, YEARLY_INCREASE},
                    {YEARLY_INCREASE, TENANT_PERCENT}});
    }
    engine().paintImage(kImage);
    showValues();
  }

  // ------------------------------------------------------------- showing

  void showValues() {
    // The whole page is redrawn after each entry, because one entry can change several fields;
    // choosing another method, for instance, resets six values.
    const int m = method();
    markGroupBox(input_, METHOD_1, METHOD_4, m >= 1 && m <= 4 ? METHOD_1 + m - 1 : 0);
    showField(input_, MARKET_RATE, rentText(input_, get(kMarketRate)));
    showField(input_, MULTIPLIER, numberText(get(kMultiplier), "##.###"));
    showField(input_, GROWTH, growthText(input_, get(kGrowth)));
    showField(input_, YEAR, numberText(get(kYear), "###"));
    showField(input_, TENANT_PERCENT, numberText(get(kTenantPercent), "###.##"));
    showField(input_, GROSS_PERCENT, numberText(get(kGrossPercent), "###.##"));
    showCostCenter();
    showField(input_, YEARLY_INCREASE, growthText(input_, get(kYearlyIncrease)));
    const float unit = get(kStepUnit);
    // Any unit other than 0 and 2 is shown as amounts.
    markGroupBox(input_, STEPS_IN_AMOUNTS, STEPS_IN_PERCENT,
                 unit == 0.0f ? 0 : (percentSteps() ? STEPS_IN_PERCENT : STEPS_IN_AMOUNTS));
    for (int field = FIRST_STEP; field <= LAST_STEP_MONTH; ++field) {
      const float value = get(stepCell(field));
      if (isStepMonth(field)) {
        showField(input_, field, numberText(value, "###"));
      } else if (percentSteps()) {
        // In percent steps the value is either a percent or a reference to a market rate, so the
        // text helper decides between them; only the template differs from the amounts.
        showField(input_, field, value == 0.0f ? std::string() : amountOrReferenceText(session_, value, kMarketRateList, kRentWidth, "###.##"));
      } else {
        showField(input_, field, rentText(input_, value));
      }
    }
  }

  // Zero stands for not entered and is shown as blank.
  static std::string numberText(float value, std::string_view amountTemplate) {
    return value == 0.0f ? std::string() : formatTemplate(amountTemplate, value);
  }

  void showCostCenter() {
    const FieldDescriptor d = engine().descriptor(COST_CENTER);
    Screen& screen = session_.screen();
    // The number, a space and the name are blanked first, so that a shorter name leaves nothing of
    // a longer one behind.
    screen.printAt(d.row, d.column, std::string(kCostCenterWidth + 1 + tenant_layout::kNameWidth, ' '));
    if (!hasCostCenters()) {
      screen.printAt(d.row, d.column, rightAligned("N/A", kCostCenterWidth));
      return;
    }
    // The record holds the entry of the cost center, not its number; the text is looked up from
    // the entry.
    const std::string text = costCenterText(input_, static_cast<int>(std::lround(get(kCostCenter))));
    if (text.empty()) {
      engine().drawFill(COST_CENTER);
    } else {
      screen.printAt(d.row, d.column, text);
    }
  }

  // ------------------------------------------------------------- taking

  void take(const PageResult& result) {
    const int field = result.field;
    // A refused entry sets this to false: the cell keeps its value, the redraw replaces what was
    // typed and the cursor stays on the field.
    bool taken = true;
    switch (field) {
      case METHOD_1:
      case METHOD_2:
      case METHOD_3:
      case METHOD_4:
        chooseMethod(field - METHOD_1 + 1);
        break;
      case MARKET_RATE:
        taken = storeAmountOrReference(kMarketRate, result, kMarketRateList);
        break;
      case MULTIPLIER:
        taken = storeTyped(kMultiplier, result, [](double v) { return v >= 0.0 && v < kMostMultiplier; });
        break;
      case GROWTH:
        taken = storeAmountOrReference(kGrowth, result, kGrowthRateList);
        break;
      case YEAR:
        // A whole year within the limits, both included, or 0 to clear the field.
        taken = storeTyped(kYear, result, [](double v) {
          return v == 0.0 || (v == std::floor(v) && v >= kEarliestYear && v <= kLatestYear);
        });
        break;
      // The method is tested first, so under methods 1 and 2 nothing is stored.
      case TENANT_PERCENT:
      case GROSS_PERCENT:
        // The percentages belong to methods 3 and 4.
        taken = (method() == 3 || method() == 4) &&
                storeTyped(field == TENANT_PERCENT ? kTenantPercent : kGrossPercent, result,
                           [](double v) { return v >= 0.0; });
        break;
      case COST_CENTER:
        taken = storeCostCenter(result);
        break;
      case YEARLY_INCREASE:
        taken = storeAmountOrReference(kYearlyIncrease, result, kGrowthRateList);
        // An increase each year and steps exclude each other.
        if (taken) {
          // Covers R(0..6): the unit as well as the three pairs of value and month. With the unit
          // back at 0 the steps are closed until a unit is chosen again. An accepted zero increase
          // clears them too.
          for (int i = 0; i <= 2 * kSteps; ++i) set(Cell{i, renewal_attribute::kRentSteps}, 0.0f);
        }
        break;
      case STEPS_IN_AMOUNTS:
      case STEPS_IN_PERCENT:
        set(kStepUnit, field == STEPS_IN_AMOUNTS ? 1.0f : static_cast<float>(kPercentSteps));
        set(kYearlyIncrease, 0.0f);
        break;
      default:
        // Steps are taken once their unit is chosen.
        taken = get(kStepUnit) != 0.0f &&
                (isStepMonth(field)
                     ? storeTyped(stepCell(field), result,
                                  [](double v) { return v >= 0.0 && v <= kMostStepMonth && v == std::floor(v); })
                     : storeAmountOrReference(stepCell(field), result, kMarketRateList));
        break;
    }
    showValues();
    if (taken) engine().setCurrentField(nextField(field));
  }

  // The choices skip the remaining boxes of their group. The yearly increase goes back to the top,
  // since it has just removed the steps that follow it.
  int nextField(int field) {
    switch (field) {
      case METHOD_1:
      case METHOD_2:
      case METHOD_3:
      case METHOD_4:
        return MARKET_RATE;
      case STEPS_IN_AMOUNTS:
      case STEPS_IN_PERCENT:
        return FIRST_STEP;
      case YEARLY_INCREASE:
        return METHOD_1;
      default:
        return fieldAfter(engine(), field);
    }
  }

  // Another method starts afresh; methods 3 and 4 begin at 100 percent.
  void chooseMethod(int m) {
    // Compared before the new method is stored, so choosing the same method again keeps its
    // values. The cost center, the yearly increase and the steps are kept in either case.
    if (m != method()) {
      for (const Cell c : {kMarketRate, kMultiplier, kGrowth, kYear, kTenantPercent, kGrossPercent}) set(c, 0.0f);
    }
    set(kMethod, static_cast<float>(m));
    // Only when both are zero: percents of 0 and 50 stay as they are when the method is chosen
    // again. Going from method 3 with 80 and 90 to method 4 clears both above and then sets both
    // to 100.
    if ((m == 3 || m == 4) && get(kTenantPercent) == 0.0f && get(kGrossPercent) == 0.0f) {
      set(kTenantPercent, 100.0f);
      set(kGrossPercent, 100.0f);
    }
  }

  bool storeAmountOrReference(Cell c, const PageResult& result, int list) {
    const auto value = amountOrReferenceEntry(input_, result, list);
    // A continuation from the prior term is refused here although the shared entry helper can
    // return it; the cell is left untouched.
    if (!value || *value == value_codes::kContinuedFromPriorTerm) return false;
    set(c, *value);
    return true;
  }

  template <class Accept>
  bool storeTyped(Cell c, const PageResult& result, Accept accept) {
    // The test for a finite number comes before the field's own rule, since a rule such as v >= 0
    // would let infinity through.
    if (result.entry_kind != EntryKind::TYPED_VALUE || !std::isfinite(result.number) || !accept(result.number))
      return false;
    set(c, static_cast<float>(result.number));
    return true;
  }

  // A cost center number of the project, stored as its entry; 0 is none.
  bool storeCostCenter(const PageResult& result) {
    if (result.entry_kind != EntryKind::TYPED_VALUE) return false;
    if (result.number == 0.0) {
      set(kCostCenter, 0.0f);
      return true;
    }
    // A number that matches no cost center is refused, and the earlier choice remains.
    const auto entry = costCenterEntry(input_, result.number);
    if (!entry) return false;
    set(kCostCenter, static_cast<float>(*entry));
    return true;
  }

  TenantInput& input_;
  Session& session_;
  TenantRecord& record_;
};

}  // namespace

PageMove showRenewalRentPage(TenantInput& input) { return RenewalRentPage(input).show(); }

}  // namespace lr
