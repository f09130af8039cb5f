#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/screen_page_engine.h"
#include "tenants/tenant_pages.h"

// What the tenant input pages share: the page heading with its tenant line,
// the way values are shown in their fields, and the moves of the cursor
// after a value is taken.
namespace lr::tenant_page_kit {

// Reference lists of the pages.
inline constexpr int kMarketRateList = 3;
inline constexpr int kGrowthRateList = 5;
// The help page every tenant input page shows first.
inline constexpr int kGeneralHelpPage = 1;

// The screen header, the page title at row 2 and the tenant line at row 3:
// "Reference Tenant #k NAME", or "Tenant #n NAME" with " - Option #k" for an
// option record.
void drawPageHeading(TenantInput& input, std::string_view title);
std::string tenantLine(const TenantInput& input);

std::string rightAligned(std::string_view text, int width);
std::string withoutTrailingBlanks(std::string_view text);

// The mnemonic of entry k of reference list `list`; empty when the list
// holds no such entry.
std::string mnemonicOf(Session& session, int list, int entry);

// The text of an amount-or-reference value in a field `width` wide: a
// reference's mnemonic right-aligned, an amount in `amountTemplate`.
std::string amountOrReferenceText(Session& session, float value, int list, int width, std::string_view amountTemplate);

// The rent amount template for min_rent_unit in a field nine wide: eight
// digit places for dollars per year, else five with two decimals.
std::string rentTemplate(SharedState& state);
// "$ Amount", "$/SF/Yr" or "$/SF/Mo" (also for a unit not set yet).
std::string_view rentUnitText(SharedState& state);
// The same for an AmountUnit number (1, 2 or 3; any other as 2).
std::string_view amountUnitText(int unit);
// The same for sales_volume_unit.
std::string_view salesUnitText(SharedState& state);

// A sales or breakpoint figure as its field shows it, ten wide: empty for
// 0, "*CON" for -66, a market rate's mnemonic, or the amount (ten digit
// places for dollars per year, else seven with two decimals).
std::string salesText(TenantInput& input, float figure);
inline constexpr int kSalesWidth = 10;
// A plain amount (no reference) as its field shows it: empty for 0.
std::string amountText(float amount, int width);

// A typed number of 0 or above; nullopt for anything else.
std::optional<float> nonNegativeEntry(const PageResult& result);
// A percentage from 0 to 100; nullopt for anything else.
std::optional<float> percentEntry(const PageResult& result);

// A date year.month typed as a month field or a year field: a month 1..12
// replaces the month of `date` (which, when 0, takes the year defaultYear),
// a year of two or three digits (67..189) its year (the month January when
// `date` is 0). nullopt: the entry is refused.
std::optional<float> monthOrYearEntry(const PageResult& result, bool month, float date, int defaultYear);

// Loads the page into the tenant program's engine and paints its image.
void loadFilePage(TenantInput& input, const PageParameters& parameters);

// A question of boxes on a page, the boxes at `column` on `rows`: Up and
// Down move (and wrap), Enter chooses; PgDn, PgUp, Home, End, Esc and F10
// leave the page; F8 shows the help pages; Del is handed back when asked
// for.
struct BoxAnswer {
  int row = 0;                   // the row chosen, or the row Del was pressed on
  std::optional<PageMove> move;  // a key that leaves the page
  bool deleted = false;
};
BoxAnswer askBoxes(TenantInput& input, std::span<const int> rows, int column, int startRow,
                   const std::array<int, 3>& helpPages, bool acceptDelete = false);

// A page whose fields follow a question of boxes: the question is asked
// first when `startOnQuestion`; `answered` takes the row chosen and says
// whether the fields follow; Up above the first field goes back to the
// question; `act` takes every other action on the fields. Returns the move
// of the key that left the page.
struct BoxQuestion {
  std::span<const int> rows;
  int column = 0;
  std::function<int()> start_row;
  std::array<int, 3> help_pages{};
  std::function<bool(int row)> answered;
};
PageMove runQuestionAndFields(TenantInput& input, const BoxQuestion& question, bool startOnQuestion,
                              const std::function<void(const PageResult&)>& act);

// The value a field takes from an entry on an amount-or-reference field:
// the reference picked, or a typed amount of 0 and above, or a typed
// reference to an entry the list holds; -66 on an option record. nullopt:
// the entry is refused.
std::optional<float> amountOrReferenceEntry(TenantInput& input, const PageResult& result, int list);

// The parameters of a page of one screen image with `fieldCount` fields in
// field table records from `firstRecord` (counted from 1, as the record map
// counts them).
PageParameters imagePageParameters(int image, int firstRecord, int records, int fieldCount,
                                   const std::array<int, 3>& helpPages);
// The descriptors of the fields of the page the engine holds, field 1 first
// (to be changed and loaded again as the page's table in memory).
std::vector<FieldDescriptor> fieldTableOf(const ScreenPageEngine& engine);

// Loads the page again with other neighbours for some of its fields: each
// link gives a field and its new Up, Down and Enter fields (-1 keeps one).
struct FieldLink {
  int field = 0;
  int up = -1;
  int down = -1;
  int enter = -1;
};
void relinkFields(ScreenPageEngine& engine, const PageParameters& parameters, std::initializer_list<FieldLink> links);

// The loop of a page: runs the engine and hands every action but a
// page-leaving one to `act`; returns the move of the key that left.
PageMove runPageLoop(ScreenPageEngine& engine, const std::function<void(const PageResult&)>& act);
// The same for fields that `act` may leave (returning true, as Up above the
// first field goes back to a question of the page): nullopt then.
std::optional<PageMove> runPageFields(ScreenPageEngine& engine, const std::function<bool(const PageResult&)>& act);

// The move a page-leaving action asks for (PgDn, PgUp, Home, End, Esc);
// nullopt for the other actions.
std::optional<PageMove> leavingMove(PageAction action);

// A rent as its field shows it, nine wide: empty for 0.
std::string rentText(TenantInput& input, float rent);
// A growth rate as its field shows it, six wide: empty for 0.
std::string growthText(TenantInput& input, float growth);
inline constexpr int kRentWidth = 9;
inline constexpr int kGrowthWidth = 6;

// Cost centers of the project, as the pages take and show them: a typed
// cost center number names the entry (1..cost_center_count) that holds it;
// nullopt when none does. An entry shows as its number and name
// ("#####" then " &"), empty for 0 or an entry the project does not hold.
int costCenterCount(TenantInput& input);
std::optional<int> costCenterEntry(TenantInput& input, double typedNumber);
std::string costCenterText(TenantInput& input, int entry);
inline constexpr int kCostCenterWidth = 5;

// A typed numeric field of a page drawn in code.
FieldDescriptor numericField(int row, int column, int width, int list, int insDel);

// Writes a typed field of the page that `engine` holds over its width: the
// text right-aligned when there is one, else the field's fill string.
void showField(Session& session, ScreenPageEngine& engine, int field, const std::string& text);
// The same on the page of the tenant program's engine.
inline void showField(TenantInput& input, int field, const std::string& text) {
  showField(input.session, input.engine, field, text);
}

// Marks the box of `field` in its group (the other boxes cleared), or no
// box when field is 0.
void markGroupBox(TenantInput& input, int firstField, int lastField, int field);

// The field the cursor goes to after a value was taken on `field`: its
// Enter field, or the next one; after a box group, the field after the group.
int fieldAfter(const ScreenPageEngine& engine, int field);

}  // namespace lr::tenant_page_kit
