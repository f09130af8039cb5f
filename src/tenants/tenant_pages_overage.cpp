// Retail Tenant Overage Data: the percent and ceiling of up to four tiers, or one percent per sales category.
#include <algorithm>
#include <array>

#include "shared/value_codes.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

constexpr int kImage = 19;
constexpr int kTiersTable = 21;
constexpr int kCategoriesTable = 22;
// Four tiers give seven fields, not eight: the last tier has a percent but no ceiling, so field 7
// is tier 4's percent.
constexpr int kTierFields = 7;
constexpr int kCategoryFields = 3;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 19, 0};

constexpr int kTiers = 4;
constexpr int kCategories = 3;

// Tier k's percent is field 2k - 1, its ceiling field 2k (tiers 1..3).
constexpr int tierOf(int field) { return (field + 1) / 2; }
constexpr bool isPercentField(int field) { return field % 2 == 1; }

// Edits the tenant record in place through one of two layouts, tiers or sales categories. Both use
// the same percent singles and the same count single, so percent 2 is tier 2's or category 2's
// depending on the layout. An entry recounts what is in use; Ins and Del shift tiers and adjust
// the count by one.
class OveragePage {
 public:
  // The layout is chosen once, from the marker in the initial sales single, and holds for the life
  // of the page.
  explicit OveragePage(TenantInput& input)
      : input_(input),
        record_(input.record),
        byCategories_(input.record.leaseSingle(lease_single::kInitialSales) == value_codes::kFieldMarker) {}

  PageMove show() {
    draw();
    return runPageLoop(input_.engine, [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
      // Ins and Del work on the whole tier, from either of its fields: fields 3 and 4 both give
      // tier 2. In the category layout they do nothing.
      if (result.action == PageAction::INSERT && !byCategories_) insertTier(tierOf(result.field));
      if (result.action == PageAction::DELETE && !byCategories_) deleteTier(tierOf(result.field));
    });
  }

 private:
  float s(int n) const { return record_.leaseSingle(n); }
  void set(int n, float value) { record_.setLeaseSingle(n, value); }
  int fieldCount() const { return byCategories_ ? kCategoryFields : kTierFields; }
  int count() const { return value_codes::wholeCode(s(lease_single::kOverageTierCount)); }
  void setCount(int n) { set(lease_single::kOverageTierCount, static_cast<float>(n)); }

  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::OVERAGE).title);
    loadFilePage(input_, imagePageParameters(kImage, byCategories_ ? kCategoriesTable : kTiersTable, 1, fieldCount(),
                                             kHelpPages));
    showValues();
  }

  void showValues() {
    for (int field = 1; field <= fieldCount(); ++field) {
      if (byCategories_) {
        showField(input_, field, growthText(input_, s(lease_single::overagePercent(field))));
      } else {
        const int k = tierOf(field);
        showField(input_, field,
                  isPercentField(field) ? growthText(input_, s(lease_single::overagePercent(k)))
                                        : salesText(input_, s(lease_single::overageCeiling(k))));
      }
    }
  }

  // The continued-from-prior-term code is refused here like an invalid entry, so the stored value
  // stays as it was.
  std::optional<float> entry(const PageResult& result, int list) {
    const std::optional<float> value = amountOrReferenceEntry(input_, result, list);
    if (value && *value == value_codes::kContinuedFromPriorTerm) return std::nullopt;
    return value;
  }

  void take(const PageResult& result) {
    const int field = result.field;
    if (byCategories_) {
      if (const auto value = entry(result, kGrowthRateList)) set(lease_single::overagePercent(field), *value);
      recountCategories();
    } else {
      const int k = tierOf(field);
      if (isPercentField(field)) {
        if (const auto value = entry(result, kGrowthRateList)) set(lease_single::overagePercent(k), *value);
      } else if (const auto value = entry(result, kMarketRateList)) {
        set(lease_single::overageCeiling(k), *value);
      }
      recountTiers();
    }
    // This also runs after a refused entry, so the field shows the stored value again. The cursor
    // is set after the redraw.
    showValues();
    input_.engine.setCurrentField(fieldAfter(input_.engine, field));
  }

  // The highest tier with a percent or a ceiling, at least 1.
  void recountTiers() {
    int highest = 1;
    for (int k = 1; k <= kTiers; ++k) {
      // Tier 4 is tested by its percent alone. A gap still counts: with values in tiers 1 and 3
      // only, the count is 3.
      const bool ceiling = k < kTiers && s(lease_single::overageCeiling(k)) != 0.0f;
      if (s(lease_single::overagePercent(k)) != 0.0f || ceiling) highest = k;
    }
    setCount(highest);
  }

  // The highest category with a percent.
  void recountCategories() {
    int highest = 1;
    for (int k = 1; k <= kCategories; ++k)
      if (s(lease_single::overagePercent(k)) != 0.0f) highest = k;
    setCount(highest);
  }

  // A copy into tier 4 drops the ceiling, as that tier has no field to show or change it.
  void copyTier(int from, int to) {
    set(lease_single::overagePercent(to), s(lease_single::overagePercent(from)));
    set(lease_single::overageCeiling(to), to < kTiers ? s(lease_single::overageCeiling(from)) : 0.0f);
  }
  void clearTier(int k) {
    set(lease_single::overagePercent(k), 0.0f);
    set(lease_single::overageCeiling(k), 0.0f);
  }

  // An empty tier at the cursor: the later tiers move down, the fourth falls
  // off; a tier within the count makes it one more.
  void insertTier(int at) {
    // Works from the last tier down so that each is copied before it is overwritten. With three
    // tiers and Ins on tier 2, 3 goes to 4, 2 goes to 3, tier 2 is emptied and the count becomes
    // 4.
    for (int k = kTiers; k > at; --k) copyTier(k - 1, k);
    clearTier(at);
    // The count is stepped, not recounted, so the new empty tier is included even though it holds
    // no values yet; the next entry recounts.
    if (at <= count()) setCount(std::min(count() + 1, kTiers));
    afterTiersMoved();
  }

  // The tier at the cursor goes: the later tiers move up; a tier within the
  // count makes it one less.
  void deleteTier(int at) {
    // Works upward, the reverse of the insert, for the same reason. With three tiers and Del on
    // tier 2, 3 goes to 2 and the count becomes 2; it never drops below 1.
    for (int k = at; k < kTiers; ++k) copyTier(k + 1, k);
    clearTier(kTiers);
    if (at <= count()) setCount(std::max(count() - 1, 1));
    afterTiersMoved();
  }

  void afterTiersMoved() {
    // The field is read before the redraw and set again after it, so the cursor stays where the
    // key was pressed.
    const int field = input_.engine.currentField();
    showValues();
    input_.engine.setCurrentField(field);
  }

  TenantInput& input_;
  TenantRecord& record_;
  const bool byCategories_;
};

}  // namespace

PageMove showOveragePage(TenantInput& input) { return OveragePage(input).show(); }

}  // namespace lr
