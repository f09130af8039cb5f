// Retail Tenant Sales Volume Data: sales by year with their growth, or by up to three categories.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "shared/text_format.h"
#include "shared/value_codes.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

constexpr int kImage = 17;
constexpr int kByYearTable = 18;
constexpr int kByCategoriesTable = 19;
constexpr int kByYearFields = 7;
constexpr int kByCategoriesFields = 6;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 17, 0};

// The form question: an X in column 30 of row 6 (by year) or 7 (by
// categories).
constexpr int kByYearRow = 6;
constexpr int kByCategoriesRow = 7;
constexpr int kFormColumn = 30;
constexpr std::array<int, 2> kFormRows{kByYearRow, kByCategoriesRow};

// Where the page writes the year labels and the sales unit.
constexpr int kInitialSalesRow = 10;
constexpr int kInitialYearColumn = 18;
constexpr int kYearLabelColumn = 13;
constexpr int kUnitRow = 18;
constexpr int kUnitColumn = 26;

constexpr int kListedYears = 5;
constexpr int kCategories = 3;

enum ByYearField : int { INITIAL_SALES = 1, FIRST_YEAR = 2, LAST_YEAR = 6, GROWTH = 7 };

enum class SalesForm { NONE, BY_YEAR, BY_CATEGORIES };

constexpr std::string_view kContinued = "*CON";

class SalesVolumePage {
 public:
  explicit SalesVolumePage(TenantInput& input) : input_(input), record_(input.record), form_(formOfRecord()) {}

  PageMove show() {
    draw();
    BoxQuestion question;
    question.rows = kFormRows;
    question.column = kFormColumn;
    question.start_row = [this] { return form_ == SalesForm::BY_CATEGORIES ? kByCategoriesRow : kByYearRow; };
    question.help_pages = kHelpPages;
    question.answered = [this](int row) {
      choose(row == kByCategoriesRow ? SalesForm::BY_CATEGORIES : SalesForm::BY_YEAR);
      return true;
    };
    return runQuestionAndFields(input_, question, form_ == SalesForm::NONE, [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
      if (result.action == PageAction::INSERT) insertYear(result.field);
      if (result.action == PageAction::DELETE) deleteYear(result.field);
    });
  }

 private:
  float s(int n) const { return record_.leaseSingle(n); }
  void set(int n, float value) { record_.setLeaseSingle(n, value); }
  bool optionRecord() const { return record_.hasStatus(TenantRecordStatus::OPTION_RECORD); }
  bool byCategories() const { return form_ == SalesForm::BY_CATEGORIES; }

  // A tenant with no sales yet shows no form.
  SalesForm formOfRecord() const {
    const float initial = s(lease_single::kInitialSales);
    if (initial == value_codes::kFieldMarker) return SalesForm::BY_CATEGORIES;
    return initial == 0.0f ? SalesForm::NONE : SalesForm::BY_YEAR;
  }

  // Choosing the other form starts the sales afresh; by categories there
  // are no breakpoints (zero breakpoint less minimum rent).
  void choose(SalesForm form) {
    const bool wasCategories = form_ == SalesForm::BY_CATEGORIES;
    const bool toCategories = form == SalesForm::BY_CATEGORIES;
    if (wasCategories != toCategories) {
      for (int n = lease_single::kInitialSales; n <= lease_single::kSalesGrowth; ++n) set(n, 0.0f);
    }
    if (toCategories) {
      set(lease_single::kInitialSales, value_codes::kFieldMarker);
      set(lease_single::kBreakpointMethod, 3.0f);
    }
    form_ = form;
    draw();
  }

  // The non-zero yearly values to the front, in their order; the count is
  // the number of them.
  void packYears() {
    std::array<float, kListedYears> years{};
    int count = 0;
    for (int k = 1; k <= kListedYears; ++k) {
      const float value = s(lease_single::salesOfYear(k));
      if (value != 0.0f) years[static_cast<std::size_t>(count++)] = value;
    }
    for (int k = 1; k <= kListedYears; ++k) set(lease_single::salesOfYear(k), years[static_cast<std::size_t>(k - 1)]);
    set(lease_single::kSalesYearCount, static_cast<float>(count));
  }

  // The count reaches the last year with a value.
  void recountYears() {
    int last = 0;
    for (int k = 1; k <= kListedYears; ++k)
      if (s(lease_single::salesOfYear(k)) != 0.0f) last = k;
    set(lease_single::kSalesYearCount, static_cast<float>(last));
  }

  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::SALES_VOLUME).title);
    loadFilePage(input_, imagePageParameters(kImage, byCategories() ? kByCategoriesTable : kByYearTable, 1,
                                             byCategories() ? kByCategoriesFields : kByYearFields, kHelpPages));
    Screen& screen = input_.session.screen();
    if (form_ != SalesForm::NONE) screen.setCell(byCategories() ? kByCategoriesRow : kByYearRow, kFormColumn, 'X');
    screen.printAt(kUnitRow, kUnitColumn, salesUnitText(input_.session.state));
    if (byCategories()) {
      for (int field = 1; field <= kByCategoriesFields; ++field) showCategoryValue(field);
    } else {
      packYears();
      showYearLabels();
      for (int field = 1; field <= kByYearFields; ++field) showYearValue(field);
    }
  }

  // The years are the later of the lease begin year and the analysis start
  // year and the five after it, as two digits.
  void showYearLabels() {
    const int first = std::max<int>(record_.leaseBegin().year, input_.session.state.start_year());
    auto label = [](int year) {
      char text[3];
      std::snprintf(text, sizeof text, "%02d", ((year % 100) + 100) % 100);
      return std::string(text);
    };
    Screen& screen = input_.session.screen();
    screen.printAt(kInitialSalesRow, kInitialYearColumn, label(first));
    for (int k = 1; k <= kListedYears; ++k) screen.printAt(kInitialSalesRow + k, kYearLabelColumn, label(first + k));
  }

  // A yearly value below 1 is growth over the year before.
  std::string yearText(float value) {
    if (value != 0.0f && std::fabs(value) < 1.0f) return rightAligned(formatTemplate("##.###", value), kSalesWidth);
    return salesText(input_, value);
  }

  void showYearValue(int field) {
    std::string text;
    if (field == INITIAL_SALES) text = salesText(input_, s(lease_single::kInitialSales));
    if (field >= FIRST_YEAR && field <= LAST_YEAR) text = yearText(s(lease_single::salesOfYear(field - 1)));
    if (field == GROWTH) text = growthText(input_, s(lease_single::kSalesGrowth));
    showField(input_, field, text);
  }

  // Fields 1, 3, 5: the sales of categories 1..3; 2, 4, 6: their growth.
  static int categoryOf(int field) { return (field + 1) / 2; }
  static bool isCategorySales(int field) { return field % 2 == 1; }

  void showCategoryValue(int field) {
    const int k = categoryOf(field);
    showField(input_, field,
              isCategorySales(field) ? salesText(input_, s(lease_single::categorySales(k)))
                                     : growthText(input_, s(lease_single::categoryGrowth(k))));
  }

  // An amount or a reference; -66 only where a prior term's value may
  // continue.
  std::optional<float> figureEntry(const PageResult& result, int list, bool mayContinue) {
    const std::optional<float> value = amountOrReferenceEntry(input_, result, list);
    if (value && *value == value_codes::kContinuedFromPriorTerm && !mayContinue) return std::nullopt;
    return value;
  }

  void take(const PageResult& result) {
    const int field = result.field;
    if (byCategories()) {
      takeCategoryValue(result);
      showCategoryValue(field);
    } else {
      takeYearValue(result);
      showYearValue(field);
    }
    input_.engine.setCurrentField(fieldAfter(input_.engine, field));
  }

  void takeYearValue(const PageResult& result) {
    const int field = result.field;
    if (field == INITIAL_SALES) {
      if (const auto value = figureEntry(result, kMarketRateList, optionRecord())) set(lease_single::kInitialSales, *value);
    } else if (field >= FIRST_YEAR && field <= LAST_YEAR) {
      const auto typed = static_cast<float>(result.number);
      std::optional<float> value;
      if (result.entry_kind == EntryKind::TYPED_VALUE && std::isfinite(typed) && std::fabs(typed) < 1.0f) {
        value = typed;
      } else {
        value = figureEntry(result, kMarketRateList, false);
      }
      if (value) set(lease_single::salesOfYear(field - 1), *value);
      recountYears();
    } else if (field == GROWTH) {
      if (const auto value = figureEntry(result, kGrowthRateList, false)) set(lease_single::kSalesGrowth, *value);
    }
  }

  // A category's sales of 0 takes the category out; "*CON" on an option
  // record continues the prior term's.
  void takeCategoryValue(const PageResult& result) {
    const int k = categoryOf(result.field);
    if (!isCategorySales(result.field)) {
      if (const auto value = figureEntry(result, kGrowthRateList, false)) set(lease_single::categoryGrowth(k), *value);
      return;
    }
    std::optional<float> value;
    if (result.entry_kind == EntryKind::TYPED_VALUE && withoutTrailingBlanks(result.entered()) == kContinued) {
      if (optionRecord()) value = value_codes::kContinuedFromPriorTerm;
    } else {
      value = figureEntry(result, kMarketRateList, optionRecord());
    }
    if (value) set(lease_single::categorySales(k), *value);
  }

  // An empty year before the one at the cursor; the later years move up and
  // the last falls off.
  void insertYear(int field) {
    if (byCategories() || field < FIRST_YEAR || field > LAST_YEAR) return;
    const int at = field - 1;
    for (int k = kListedYears; k > at; --k) set(lease_single::salesOfYear(k), s(lease_single::salesOfYear(k - 1)));
    set(lease_single::salesOfYear(at), 0.0f);
    afterYearsMoved(field);
  }

  void deleteYear(int field) {
    if (byCategories() || field < FIRST_YEAR || field > LAST_YEAR) return;
    for (int k = field - 1; k < kListedYears; ++k) set(lease_single::salesOfYear(k), s(lease_single::salesOfYear(k + 1)));
    set(lease_single::salesOfYear(kListedYears), 0.0f);
    afterYearsMoved(field);
  }

  void afterYearsMoved(int field) {
    recountYears();
    for (int f = FIRST_YEAR; f <= LAST_YEAR; ++f) showYearValue(f);
    input_.engine.setCurrentField(field);
  }

  TenantInput& input_;
  TenantRecord& record_;
  SalesForm form_;
};

}  // namespace

PageMove showSalesVolumePage(TenantInput& input) { return SalesVolumePage(input).show(); }

}  // namespace lr
