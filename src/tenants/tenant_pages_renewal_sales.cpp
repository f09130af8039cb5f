// Renewal Sales Volume Reestablishment: how the sales and the overage of a
// retail tenant start again at each speculative renewal term.
#include <algorithm>
#include <array>
#include <cmath>

#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

// Edits the sales rule of a renewal directly in the tenant record. show() draws the page, and the
// page loop hands each entered field to take(), which stores it, redraws from the record and sets
// the next field. The five value fields share one stored value that belongs to the chosen method,
// so choosing a method and storing its value must happen in that order.
constexpr int kImage = 16;
constexpr int kFieldTableRecord = 32;
constexpr int kFieldCount = 16;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 24, 0};

// Positions in the page's field table. Method m has its box at CONTINUE + m and its value at
// FIRST_VALUE + m - 1, so method 3 uses fields 4 and 9; method 0 has no value field.
enum Field : int {
  CONTINUE = 1,  // 1..6: methods 0..5
  LAST_METHOD = 6,
  FIRST_VALUE = 7,  // 7..11: the value of methods 1..5
  LAST_VALUE = 11,
  ONLY_AT_MARKET = 12,
  REGARDLESS = 13,
  OVERAGE = 14,
  MAY_DECREASE = 15,
  NEVER_DECREASE = 16,
};

// R(i, 4) of the renewal block.
constexpr int kMethod = 0;
constexpr int kOnlyAtMarket = 1;
// One cell for the methods 1..5: its meaning, percent, years or amount, follows from kMethod.
constexpr int kValue = 2;
constexpr int kOverage = 3;
constexpr int kMayDecrease = 4;

constexpr int kMethods = 5;
constexpr int kYearsMethod = 3;
constexpr int kAmountMethod = 4;
constexpr int kSalesWidth = 9;

class RenewalSalesPage {
 public:
  explicit RenewalSalesPage(TenantInput& input) : input_(input), session_(input.session), record_(input.record) {}

  PageMove show() {
    draw();
    return runPageLoop(engine(), [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
    });
  }

 private:
  ScreenPageEngine& engine() { return input_.engine; }
  float get(int i) const { return record_.renewal(i, renewal_attribute::kSales); }
  void set(int i, float v) { record_.setRenewal(i, renewal_attribute::kSales, v); }
  // Here 0 is a real method, so a block of zeros shows the first box marked. Values outside 0..5
  // are clamped to -1 or 6 and mark none.
  int method() const { return static_cast<int>(std::lround(std::clamp(get(kMethod), -1.0f, 6.0f))); }
  static int valueField(int m) { return FIRST_VALUE + m - 1; }

  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::RENEWAL_SALES).title);
    engine().loadPage(imagePageParameters(kImage, kFieldTableRecord, 1, kFieldCount, kHelpPages));
    engine().paintImage(kImage);
    showValues();
  }

  void showValues() {
    const int m = method();
    markGroupBox(input_, CONTINUE, LAST_METHOD, m >= 0 && m <= kMethods ? CONTINUE + m : 0);
    // The shared value appears only beside the chosen method; the other four fields are blanked,
    // which also removes what was typed there before.
    for (int k = 1; k <= kMethods; ++k) showField(input_, valueField(k), k == m ? valueText(k, get(kValue)) : "");
    markGroupBox(input_, ONLY_AT_MARKET, REGARDLESS, get(kOnlyAtMarket) == 1.0f ? ONLY_AT_MARKET : REGARDLESS);
    showField(input_, OVERAGE, growthText(input_, get(kOverage)));
    // Only 0 marks "never"; any other stored value counts as "may decrease".
    markGroupBox(input_, MAY_DECREASE, NEVER_DECREASE, get(kMayDecrease) == 0.0f ? NEVER_DECREASE : MAY_DECREASE);
  }

  // Percents, years, or an amount of sales (or a market rate).
  std::string valueText(int m, float value) {
    if (value == 0.0f) return {};
    if (m == kAmountMethod) return amountOrReferenceText(session_, value, kMarketRateList, kSalesWidth, "#########");
    return formatTemplate(m == kYearsMethod ? "###" : "###.##", value);
  }

  void take(const PageResult& result) {
    const int field = result.field;
    // The linked neighbour is the default; the branches below replace it where a choice leads
    // elsewhere or an entry is refused.
    int next = fieldAfter(engine(), field);
    if (field >= CONTINUE && field <= LAST_METHOD) {
      const int m = field - CONTINUE;
      chooseMethod(m);
      // Method 0 needs no value, so the cursor passes the value fields by.
      next = m == 0 ? ONLY_AT_MARKET : valueField(m);
    } else if (field >= FIRST_VALUE && field <= LAST_VALUE) {
      // A value typed on a method's row chooses that method.
      const int m = field - FIRST_VALUE + 1;
      // Checked before the method is touched, so a refused entry keeps both the earlier method and
      // its value.
      const auto value = valueEntry(m, result);
      if (value) {
        // Must come before the value is stored, because a change of method clears it. With method
        // 2 at 50, typing 3 in field 9 chooses method 3, drops the 50 and then stores the 3.
        chooseMethod(m);
        set(kValue, *value);
      } else {
        next = field;
      }
    } else if (field == ONLY_AT_MARKET || field == REGARDLESS) {
      set(kOnlyAtMarket, field == ONLY_AT_MARKET ? 1.0f : 0.0f);
    } else if (field == OVERAGE) {
      const auto value = amountOrReferenceEntry(input_, result, kGrowthRateList);
      if (value && *value != value_codes::kContinuedFromPriorTerm) {
        set(kOverage, *value);
      } else {
        next = field;
      }
    } else if (field == MAY_DECREASE || field == NEVER_DECREASE) {
      set(kMayDecrease, field == MAY_DECREASE ? 1.0f : 0.0f);
      // The last group leads back to the top of the page.
      next = CONTINUE;
    }
    showValues();
    engine().setCurrentField(next);
  }

  // Choosing another method clears the value of the method before.
  void chooseMethod(int m) {
    // Compared with the old method before that is overwritten; the same method chosen again keeps
    // its value.
    if (m != method()) set(kValue, 0.0f);
    set(kMethod, static_cast<float>(m));
  }

  // Percents and years of 0 and above; an amount, or a market rate.
  std::optional<float> valueEntry(int m, const PageResult& result) {
    if (m == kAmountMethod) {
      const auto value = amountOrReferenceEntry(input_, result, kMarketRateList);
      if (!value || *value == value_codes::kContinuedFromPriorTerm) return std::nullopt;
      return value;
    }
    // Infinity is not below zero, so it needs a test of its own. Zero is accepted: the method is
    // chosen and its field stays blank.
    if (result.entry_kind != EntryKind::TYPED_VALUE || !std::isfinite(result.number) || result.number < 0.0)
      return std::nullopt;
    return static_cast<float>(result.number);
  }

  TenantInput& input_;
  Session& session_;
  TenantRecord& record_;
};

}  // namespace

// The page object lasts for this one call; what was entered remains in the record of the input.
PageMove showRenewalSalesPage(TenantInput& input) { return RenewalSalesPage(input).show(); }

}  // namespace lr
