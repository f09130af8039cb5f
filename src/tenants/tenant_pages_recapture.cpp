// Retail Tenant Recapture Information: the three recaptures, the kind of each and its page.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

constexpr int kListImage = 20;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 20, 0};

// The list: recaptures 1..3 on rows 7..9, row 10 goes on to the
// alterations and commissions; boxes in column 4.
constexpr int kFirstSlotRow = 7;
constexpr int kContinueRow = 10;
constexpr int kListColumn = 4;
constexpr std::array<int, 4> kListRows{7, 8, 9, 10};
constexpr int kUpdateColumn = 24;
constexpr int kKindLabelColumn = 47;

// The kinds: boxes on rows 16..18 in column 32.
constexpr int kFirstKindRow = 16;
constexpr int kKindColumn = 32;
constexpr std::array<int, 3> kKindRows{16, 17, 18};
constexpr int kNoCostCentersColumn = 35;
constexpr int kUpdateHintRow = 20;
constexpr int kUpdateHintColumn = 6;

constexpr int kRecaptureSingles = 7;

enum class Kind : int { RECOVERIES = 1, FIXED_AMOUNT = 2, SINKING_FUND = 3 };

// What each kind's page is: its image, its field table and what its fields
// hold (the singles after the kind, field 1 being the name).
struct KindPage {
  std::string_view label;
  int image;
  int table;
  int fields;
};
constexpr std::array<KindPage, 3> kKindPages{{
    {":Recovery Cost Center", 23, 24, 6},
    {":Fixed Amounts", 29, 25, 4},
    {":Sinking Fund", 30, 33, 7},
}};
const KindPage& pageOf(Kind kind) { return kKindPages[static_cast<std::size_t>(static_cast<int>(kind) - 1)]; }

// Where the kind page writes the recapture's number; the cost center's name
// follows its number up to the last column of the image's texts.
constexpr int kTitleRow = 6;
constexpr int kTitleNumberColumn = 13;
constexpr int kLastColumn = 78;

constexpr int kNameField = 1;
constexpr int kPercentField = 2;

class RecapturePage {
 public:
  explicit RecapturePage(TenantInput& input) : input_(input), record_(input.record) {}

  PageMove show() {
    int row = kFirstSlotRow;
    for (;;) {
      drawList();
      const BoxAnswer answer = askBoxes(input_, kListRows, kListColumn, row, kHelpPages);
      if (answer.move) return *answer.move;
      row = answer.row;
      if (row == kContinueRow) return PageMove::NEXT;
      markBox(input_.session, row, kListColumn);
      const int slot = row - kFirstSlotRow + 1;
      const KindChoice choice = chooseKind(slot);
      if (choice.move) return *choice.move;
      if (!choice.kind) continue;  // deleted, or back to the list
      if (const auto move = showKindPage(slot, *choice.kind)) return *move;
    }
  }

 private:
  int base(int slot) const { return lease_single::recapture(slot); }
  float field(int slot, int f) const { return record_.leaseSingle(base(slot) + f); }
  void setField(int slot, int f, float value) { record_.setLeaseSingle(base(slot) + f, value); }
  std::optional<Kind> kindOf(int slot) const {
    const int kind = value_codes::wholeCode(field(slot, recapture_field::kKind));
    if (kind < 1 || kind > 3) return std::nullopt;
    return static_cast<Kind>(kind);
  }
  void clearSlot(int slot) {
    for (int f = 0; f < kRecaptureSingles; ++f) setField(slot, f, 0.0f);
  }

  void drawList() {
    drawPageHeading(input_, pageRow(TenantPage::RECAPTURE).title);
    input_.engine.paintImage(kListImage);
    Screen& screen = input_.session.screen();
    for (int slot = 1; slot <= tenant_layout::kRecaptures; ++slot) {
      if (const auto kind = kindOf(slot)) {
        const int row = kFirstSlotRow + slot - 1;
        screen.printAt(row, kUpdateColumn, "Update");
        screen.printAt(row, kKindLabelColumn, pageOf(*kind).label);
      }
    }
  }

  struct KindChoice {
    std::optional<Kind> kind;
    std::optional<PageMove> move;
  };

  // The kind of a recapture: for one already set its kind is marked, Enter
  // on it updates it, another kind starts it afresh, Del deletes it. PgUp
  // goes back to the list.
  KindChoice chooseKind(int slot) {
    Screen& screen = input_.session.screen();
    const std::optional<Kind> existing = kindOf(slot);
    int row = kFirstKindRow;
    if (existing) {
      row = kFirstKindRow + static_cast<int>(*existing) - 1;
      markBox(input_.session, row, kKindColumn);
      screen.printAt(kUpdateHintRow, kUpdateHintColumn,
                     std::string("Press ") + std::string(glyph::kEnter) + " to update, select another to redo, or press Del to delete");
    }
    for (;;) {
      const BoxAnswer answer = askBoxes(input_, kKindRows, kKindColumn, row, kHelpPages, existing.has_value());
      if (answer.move == PageMove::PREVIOUS) return KindChoice{};
      if (answer.move) return KindChoice{std::nullopt, answer.move};
      row = answer.row;
      if (answer.deleted) {
        clearSlot(slot);
        return KindChoice{};
      }
      const auto kind = static_cast<Kind>(row - kFirstKindRow + 1);
      if (kind == Kind::RECOVERIES && input_.session.state.cost_center_count() <= 0) {
        screen.printAt(kFirstKindRow, kNoCostCentersColumn, "N/A - NO COST CENTERS");
        screen.bell();
        continue;
      }
      if (kind != existing) {
        clearSlot(slot);
        setField(slot, recapture_field::kKind, static_cast<float>(kind));
      }
      return KindChoice{kind, std::nullopt};
    }
  }

  // ----------------------------------------------------------- a kind's page

  // nullopt: back to the list (PgUp).
  std::optional<PageMove> showKindPage(int slot, Kind kind) {
    slot_ = slot;
    kind_ = kind;
    drawKindPage();
    const PageMove move = runPageLoop(input_.engine, [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
    });
    if (move == PageMove::PREVIOUS) return std::nullopt;
    return move;
  }

  void drawKindPage() {
    const KindPage& page = pageOf(kind_);
    drawPageHeading(input_, pageRow(TenantPage::RECAPTURE).title);
    loadFilePage(input_, imagePageParameters(page.image, page.table, 1, page.fields, kHelpPages));
    input_.session.screen().printAt(kTitleRow, kTitleNumberColumn, std::to_string(slot_));
    for (int f = 1; f <= page.fields; ++f) showValue(f);
  }

  // The single a field holds (after the name): field f holds single f - 1
  // from the kind on, except the balance date's month and year.
  bool isBalanceMonth(int f) const { return kind_ == Kind::SINKING_FUND && f == 6; }
  bool isBalanceYear(int f) const { return kind_ == Kind::SINKING_FUND && f == 7; }
  bool isCostCenter(int f) const { return kind_ == Kind::RECOVERIES && f == 6; }
  bool isPercent(int f) const { return f == kPercentField || (kind_ == Kind::RECOVERIES && f == 4); }
  bool isCount(int f) const { return (kind_ == Kind::FIXED_AMOUNT && f == 4) || (kind_ == Kind::SINKING_FUND && f == 4); }
  int singleOf(int f) const { return isBalanceYear(f) ? recapture_field::kCostCenterOrBalanceDate : f - 1; }

  void showValue(int f) {
    const FieldDescriptor d = input_.engine.descriptor(f);
    std::string text;
    if (f == kNameField) {
      text = withoutTrailingBlanks(record_.recaptureName(slot_));
      if (!text.empty()) text.resize(static_cast<std::size_t>(d.width), ' ');
    } else if (isBalanceMonth(f) || isBalanceYear(f)) {
      const float date = field(slot_, recapture_field::kCostCenterOrBalanceDate);
      const YearMonth ym = value_codes::decodeYearMonth(date);
      if (date != 0.0f) text = isBalanceMonth(f) ? formatTemplate("##", ym.month) : formatTemplate("###", ym.year);
    } else if (isCostCenter(f)) {
      text = costCenterText();
    } else {
      const float value = field(slot_, singleOf(f));
      if (value != 0.0f) {
        text = isPercent(f) ? formatTemplate("###.##", value)
               : isCount(f) ? formatTemplate(std::string(static_cast<std::size_t>(d.width), '#'), value)
                            : amountText(value, d.width);
      }
    }
    showField(input_, f, text);
  }

  // The cost center's number in its field and its name after it.
  std::string costCenterText() {
    const FieldDescriptor d = input_.engine.descriptor(6);
    input_.session.screen().clearRow(d.row, d.column, kLastColumn);
    return tenant_page_kit::costCenterText(
        input_, value_codes::wholeCode(field(slot_, recapture_field::kCostCenterOrBalanceDate)));
  }

  // The cost center whose number was typed; 0 clears it.
  std::optional<float> costCenterEntry(const PageResult& result) {
    if (result.entry_kind != EntryKind::TYPED_VALUE) return std::nullopt;
    if (result.number == 0.0) return 0.0f;
    const std::optional<int> entry = tenant_page_kit::costCenterEntry(input_, result.number);
    if (!entry) return std::nullopt;
    return static_cast<float>(*entry);
  }

  void take(const PageResult& result) {
    const int f = result.field;
    if (takeValue(result)) {
      // A percent still 0 when a field is entered becomes 100.
      if (field(slot_, recapture_field::kPercentOfOverage) == 0.0f)
        setField(slot_, recapture_field::kPercentOfOverage, 100.0f);
      if (kind_ == Kind::RECOVERIES && field(slot_, recapture_field::kPercentOfRecoveryOrYearsOrTerm) == 0.0f)
        setField(slot_, recapture_field::kPercentOfRecoveryOrYearsOrTerm, 100.0f);
    }
    for (int field = 1; field <= pageOf(kind_).fields; ++field) showValue(field);
    input_.engine.setCurrentField(fieldAfter(input_.engine, f));
  }

  // False: the entry is refused and nothing changes. The balance date is
  // typed as its month (the lease begin year when there is no date yet) and
  // its year.
  bool takeValue(const PageResult& result) {
    const int f = result.field;
    if (f == kNameField) {
      record_.setRecaptureName(slot_, result.entered());
      return true;
    }
    if (isBalanceMonth(f) || isBalanceYear(f)) {
      const float date = field(slot_, recapture_field::kCostCenterOrBalanceDate);
      const auto typed = monthOrYearEntry(result, isBalanceMonth(f), date, record_.leaseBegin().year);
      if (typed) setField(slot_, recapture_field::kCostCenterOrBalanceDate, *typed);
      return typed.has_value();
    }
    if (isCostCenter(f)) {
      const auto index = costCenterEntry(result);
      if (index) setField(slot_, recapture_field::kCostCenterOrBalanceDate, *index);
      return index.has_value();
    }
    const auto value = isPercent(f) ? percentEntry(result) : nonNegativeEntry(result);
    if (value) setField(slot_, singleOf(f), isCount(f) ? std::floor(*value) : *value);
    return value.has_value();
  }

  TenantInput& input_;
  TenantRecord& record_;
  int slot_ = 1;
  Kind kind_ = Kind::FIXED_AMOUNT;
};

}  // namespace

PageMove showRecapturePage(TenantInput& input) { return RecapturePage(input).show(); }

}  // namespace lr
