// Retail Tenant Breakpoint Data: the breakpoint method and the breakpoints as listed with their changes.
#include <algorithm>
#include <array>
#include <cmath>

#include "shared/text_format.h"
#include "shared/value_codes.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

constexpr int kImage = 18;
constexpr int kFieldTable = 20;
constexpr int kFieldCount = 13;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 18, 0};

// Method boxes on rows 7..9, the X in column 13: method = row - 6.
constexpr int kFirstMethodRow = 7;
constexpr int kMethodColumn = 13;
constexpr std::array<int, 3> kMethodRows{7, 8, 9};
// These numbers are also what the record stores as the breakpoint method, and they set the order
// of the boxes.
constexpr int kNatural = 1;
constexpr int kListed = 2;
constexpr int kGreaterOf = 3;

// Four changes of three fields plus the initial breakpoint make the 13 of kFieldCount, so these
// two must change together.
constexpr int kChanges = 4;
constexpr std::string_view kNaturalText = " natural ";

constexpr int kInitialField = 1;
// Change k's fields: its month, its year and its new breakpoint.
constexpr int monthField(int k) { return 3 * k - 1; }
// Change 2 has fields 5, 6 and 7, and changeOf gives 2 for each of them. For the initial field it
// gives 0, which is no change, so callers deal with that field first.
constexpr int yearField(int k) { return 3 * k; }
constexpr int breakpointField(int k) { return 3 * k + 1; }
constexpr int changeOf(int field) { return (field + 1) / 3; }

// The date is a year and month encoded in one number, with 0 for none. A dated change with
// breakpoint 0 means the natural breakpoint.
struct Change {
  float date = 0.0f;
  float breakpoint = 0.0f;
};

// An earlier position holding the later date, or no date before a dated
// change, is out of order.
bool outOfOrder(const Change& earlier, const Change& later) {
  // Two changes without a date count as in order, so they are left as they stand.
  if (later.date == 0.0f) return false;
  if (earlier.date == 0.0f) return true;
  // Equal months are not out of order, so changes of the same month keep their sequence when
  // sorted.
  return value_codes::decodeYearMonth(earlier.date).monthCount() > value_codes::decodeYearMonth(later.date).monthCount();
}

// Asks for the breakpoint method first and then, for the listed method, runs the fields of an
// initial breakpoint and four dated changes. All values live in the record's lease singles; the
// page keeps no copy, so each edit writes there and redraws from there. Date entries and deletions
// sort the changes again, while an insertion leaves its gap open.
class BreakpointPage {
 public:
  explicit BreakpointPage(TenantInput& input) : input_(input), record_(input.record) {}

  PageMove show() {
    draw();
    BoxQuestion question;
    question.rows = kMethodRows;
    question.column = kMethodColumn;
    // A stored method outside 1 to 3 starts on the first box; method 3 starts on row 9.
    question.start_row = [this] {
      return method() >= kNatural && method() <= kGreaterOf ? kFirstMethodRow + method() - 1 : kFirstMethodRow;
    };
    question.help_pages = kHelpPages;
    // The method is stored before the result is worked out, so the answer is true just when the
    // listed method was picked. Row 8 gives method 2.
    question.answered = [this](int row) {
      chooseMethod(row - kFirstMethodRow + 1);
      return method() == kListed;
    };
    return runQuestionAndFields(input_, question, method() != kListed, [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
      if (result.action == PageAction::INSERT) insertChange(result.field);
      if (result.action == PageAction::DELETE) deleteChange(result.field);
    });
  }

 private:
  float s(int n) const { return record_.leaseSingle(n); }
  void set(int n, float value) { record_.setLeaseSingle(n, value); }
  int method() const { return value_codes::wholeCode(s(lease_single::kBreakpointMethod)); }

  Change change(int k) const {
    return Change{s(lease_single::breakpointChangeDate(k)), s(lease_single::breakpointChangeValue(k))};
  }
  void setChange(int k, const Change& c) {
    set(lease_single::breakpointChangeDate(k), c.date);
    set(lease_single::breakpointChangeValue(k), c.breakpoint);
  }

  // The method and the values are drawn last because they go on top of the page image.
  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::BREAKPOINTS).title);
    loadFilePage(input_, imagePageParameters(kImage, kFieldTable, 1, kFieldCount, kHelpPages));
    showMethod();
    showValues();
  }

  // All three cells are rewritten, which removes the X of the method chosen before.
  void showMethod() {
    Screen& screen = input_.session.screen();
    for (int m = kNatural; m <= kGreaterOf; ++m)
      screen.setCell(kFirstMethodRow + m - 1, kMethodColumn, m == method() ? 'X' : ' ');
  }

  // The breakpoints show only for breakpoints as listed.
  void showValues() {
    for (int field = 1; field <= kFieldCount; ++field) {
      if (method() == kListed) {
        showValue(field);
      } else {
        // Blanks over the full field width remove values left from the listed method.
        const FieldDescriptor d = input_.engine.descriptor(field);
        input_.session.screen().printAt(d.row, d.column, std::string(static_cast<std::size_t>(d.width), ' '));
      }
    }
  }

  void showValue(int field) {
    if (field == kInitialField) {
      const float initial = s(lease_single::kInitialBreakpoint);
      showField(input_, field, initial == 0.0f ? rightAligned(kNaturalText, kSalesWidth) : salesText(input_, initial));
      return;
    }
    const Change c = change(changeOf(field));
    const YearMonth date = value_codes::decodeYearMonth(c.date);
    std::string text;
    if (field == monthField(changeOf(field)) && c.date != 0.0f) text = formatTemplate("##", date.month);
    if (field == yearField(changeOf(field)) && c.date != 0.0f) text = formatTemplate("###", date.year);
    // A breakpoint of 0 reads as natural only when the change has a date; an unused change stays
    // empty.
    if (field == breakpointField(changeOf(field))) {
      if (c.breakpoint != 0.0f) text = salesText(input_, c.breakpoint);
      else if (c.date != 0.0f) text = rightAligned(kNaturalText, kSalesWidth);
    }
    showField(input_, field, text);
  }

  // Methods 1 and 3 take no breakpoints.
  void chooseMethod(int m) {
    set(lease_single::kBreakpointMethod, static_cast<float>(m));
    // The loop runs from the initial breakpoint to the last change's value and so takes in the
    // dates between them. Going back to the listed method therefore starts with an empty list.
    if (m != kListed) {
      for (int n = lease_single::kInitialBreakpoint; n <= lease_single::breakpointChangeValue(kChanges); ++n) set(n, 0.0f);
    }
    showMethod();
    showValues();
    input_.engine.setCurrentField(kInitialField);
  }

  std::optional<float> breakpointEntry(const PageResult& result) {
    const std::optional<float> value = amountOrReferenceEntry(input_, result, kMarketRateList);
    // The shared entry function can return the code for continuing from the prior term, which is
    // refused for a breakpoint.
    if (value && *value == value_codes::kContinuedFromPriorTerm) return std::nullopt;
    return value;
  }

  void take(const PageResult& result) {
    const int field = result.field;
    if (field == kInitialField) {
      if (const auto value = breakpointEntry(result)) set(lease_single::kInitialBreakpoint, *value);
    } else {
      const int k = changeOf(field);
      Change c = change(k);
      if (field == breakpointField(k)) {
        // A refused entry leaves the old breakpoint in c, so writing it back changes nothing.
        if (const auto value = breakpointEntry(result)) c.breakpoint = *value;
        setChange(k, c);
      } else if (const auto date = monthOrYearEntry(result, field == monthField(k), c.date, record_.leaseBegin().year)) {
        c.date = *date;
        setChange(k, c);
        // Only a date can upset the order, so breakpoint entries do not sort.
        sortChanges();
      }
    }
    showValues();
    // The cursor moves on by field number, even after a refused entry, and does not follow a
    // change that sorting has moved.
    input_.engine.setCurrentField(fieldAfter(input_.engine, field));
  }

  // Dated changes in date order, the changes without a date last.
  void sortChanges() {
    std::array<Change, kChanges> changes;
    for (int k = 1; k <= kChanges; ++k) changes[static_cast<std::size_t>(k - 1)] = change(k);
    // Neighbours are swapped as whole changes, so each breakpoint stays with its date. None, 5/96,
    // 3/95, none becomes 5/96, 3/95, none, none after one pass and 3/95, 5/96, none, none after
    // the next.
    for (int pass = 0; pass < kChanges; ++pass) {
      for (std::size_t i = 0; i + 1 < changes.size(); ++i)
        if (outOfOrder(changes[i], changes[i + 1])) std::swap(changes[i], changes[i + 1]);
    }
    for (int k = 1; k <= kChanges; ++k) setChange(k, changes[static_cast<std::size_t>(k - 1)]);
  }

  // An empty change at the cursor; the later ones move down, the last falls
  // off.
  void insertChange(int field) {
    if (field == kInitialField) return;
    const int at = changeOf(field);
    // Runs from the bottom up so that each change is copied before it is overwritten. Inserting at
    // 2 moves 3 to 4 and then 2 to 3.
    for (int k = kChanges; k > at; --k) setChange(k, change(k - 1));
    // No sort follows, as it would push the empty change behind the dated ones and close the gap
    // at once.
    setChange(at, Change{});
    showValues();
    input_.engine.setCurrentField(field);
  }

  void deleteChange(int field) {
    if (field == kInitialField) return;
    // Emptying the change is enough: the sort moves later dated changes up over it.
    setChange(changeOf(field), Change{});
    sortChanges();
    showValues();
    input_.engine.setCurrentField(field);
  }

  TenantInput& input_;
  TenantRecord& record_;
};

}  // namespace

PageMove showBreakpointPage(TenantInput& input) { return BreakpointPage(input).show(); }

}  // namespace lr
