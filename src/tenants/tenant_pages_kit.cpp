/*
 * Turns stored tenant values into field text, turns typed entries back into stored values, and
 * runs the key loops the tenant pages wait in. On the way out, 0 becomes an empty field for rents,
 * sales, growth and plain amounts, and a coded value becomes its mnemonic; on the way in, the
 * entry functions give nullopt for a refused entry and leave storing to the page. The loops pass
 * field actions to a page's callback until a key maps to a PageMove. Field helpers read
 * descriptors from the engine, so a page must be loaded before they are called.
 */
#include "tenants/tenant_pages_kit.h"

#include <algorithm>
#include <cmath>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::tenant_page_kit {

namespace {

constexpr int kTitleRow = 2;
constexpr int kTenantLineRow = 3;

// Screen columns count from 1: a text of 20 characters starts at (80 - 20) / 2 + 1 = 31. A text
// too long for the 80 columns starts at column 1.
int centredColumn(std::string_view text) { return std::max(1, (80 - static_cast<int>(text.size())) / 2 + 1); }

}  // namespace

// A text as wide as the field or wider comes back whole, not cut, so printing it can run past the
// field.
std::string rightAligned(std::string_view text, int width) {
  const auto size = static_cast<int>(text.size());
  if (size >= width) return std::string(text);
  return std::string(static_cast<std::size_t>(width - size), ' ') + std::string(text);
}

std::string withoutTrailingBlanks(std::string_view text) {
  std::string trimmed(text);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  return trimmed;
}

// Without a leasehold the line names the current reference tenant instead of a tenant number. The
// option suffix goes only on option records, and a blank name leaves no trailing space after the
// number.
std::string tenantLine(const TenantInput& input) {
  const TenantRecord& record = input.record;
  const std::string name = withoutTrailingBlanks(record.name());
  if (!input.entry.leasehold()) return formatTemplate("Reference Tenant _## &", input.entry.current_reference, name);
  std::string line = "Tenant #" + std::to_string(input.entry.current_tenant);
  if (!name.empty()) line += " " + name;
  if (record.hasStatus(TenantRecordStatus::OPTION_RECORD)) {
    line += formatTemplate(" - Option _##", record.optionNumber());
  }
  return line;
}

void drawPageHeading(TenantInput& input, std::string_view title) {
  Session& session = input.session;
  screenHeader(session, "", 1, 1);
  session.screen().printAt(kTitleRow, centredColumn(title), title);
  const std::string line = tenantLine(input);
  session.screen().printAt(kTenantLineRow, centredColumn(line), line);
}

// Entries count from 1 while the vector counts from 0. The list is read again on each call, so a
// changed list shows at once.
std::string mnemonicOf(Session& session, int list, int entry) {
  const std::vector<std::string> entries = storeReferenceEntries(session, list);
  if (entry < 1 || entry > static_cast<int>(entries.size())) return {};
  return entries[static_cast<std::size_t>(entry - 1)];
}

// A reference whose entry the list does not hold, or whose mnemonic is empty, falls through and is
// shown as its raw number, so the field still shows that a value is stored.
std::string amountOrReferenceText(Session& session, float value, int list, int width, std::string_view amountTemplate) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(value);
  if (code.kind == value_codes::ValueKind::REFERENCE) {
    const std::string mnemonic = mnemonicOf(session, list, code.entry);
    if (!mnemonic.empty()) return rightAligned(mnemonic, width);
  }
  return rightAligned(formatTemplate(amountTemplate, value), width);
}

// Both templates are eight places wide, so right-aligned in the nine-wide rent field they leave
// one blank on the left.
std::string rentTemplate(SharedState& state) { return state.min_rent_unit() == 1 ? "########" : "#####.##"; }

// A project whose tenant prologue never ran (unit 0) has its rents shown,
// and computed, as dollars per square foot per year.
std::string_view rentUnitText(SharedState& state) { return amountUnitText(state.min_rent_unit()); }

std::string_view amountUnitText(int unit) {
  switch (unit) {
    case 1:
      return "$ Amount";
    case 3:
      return "$/SF/Mo";
    default:
      return "$/SF/Yr";
  }
}

std::string_view salesUnitText(SharedState& state) { return amountUnitText(state.sales_volume_unit()); }

// The code for a term continued from the prior one is tested before the general decoding, because
// it has a fixed text and no entry in the market rate list.
std::string salesText(TenantInput& input, float figure) {
  if (figure == 0.0f) return {};
  if (figure == value_codes::kContinuedFromPriorTerm) return rightAligned("*CON", kSalesWidth);
  const std::string_view amount = input.session.state.sales_volume_unit() == 1 ? "##########" : "#######.##";
  return amountOrReferenceText(input.session, figure, kMarketRateList, kSalesWidth, amount);
}

// Three of the columns go to the point and two decimals: width 9 gives six digit places and ".##".
// At least one digit place is kept for very narrow fields.
std::string amountText(float amount, int width) {
  if (amount == 0.0f) return {};
  const std::string text = formatTemplate(std::string(static_cast<std::size_t>(std::max(width - 3, 1)), '#') + ".##", amount);
  return rightAligned(text, width);
}

// The finite test follows the narrowing to float, so a double too large for a float is refused as
// well.
std::optional<float> nonNegativeEntry(const PageResult& result) {
  if (result.entry_kind != EntryKind::TYPED_VALUE) return std::nullopt;
  const auto value = static_cast<float>(result.number);
  if (!std::isfinite(value) || value < 0.0f) return std::nullopt;
  return value;
}

std::optional<float> percentEntry(const PageResult& result) {
  const std::optional<float> value = nonNegativeEntry(result);
  if (!value || *value > 100.0f) return std::nullopt;
  return value;
}

// Only one part of the date changes per call. With date 0 and defaultYear 95, typing month 7 gives
// year 95, month 7; typing year 97 instead gives year 97, month 1. Feeding the result back in as
// date lets the second field complete the first.
std::optional<float> monthOrYearEntry(const PageResult& result, bool month, float date, int defaultYear) {
  constexpr int kEarliestYear = 67;
  constexpr int kLatestYear = 189;
  // A fraction is refused rather than truncated, so 7.5 does not become month 7.
  if (result.entry_kind != EntryKind::TYPED_VALUE || result.number != std::floor(result.number)) return std::nullopt;
  const int typed = static_cast<int>(result.number);
  value_codes::YearMonth current =
      date != 0.0f ? value_codes::decodeYearMonth(date) : value_codes::YearMonth{defaultYear, 1};
  if (month) {
    if (typed < 1 || typed > 12) return std::nullopt;
    current.month = typed;
  } else {
    if (typed < kEarliestYear || typed > kLatestYear) return std::nullopt;
    current.year = typed;
  }
  return current.encoded();
}

void loadFilePage(TenantInput& input, const PageParameters& parameters) {
  input.engine.loadPage(parameters);
  input.engine.paintImage(parameters.page);
}

// Control alternates between the question and the fields. Only a key that leaves the page ends the
// loop; Up above the first field is caught here and never reaches act.
PageMove runQuestionAndFields(TenantInput& input, const BoxQuestion& question, bool startOnQuestion,
                              const std::function<void(const PageResult&)>& act) {
  bool onQuestion = startOnQuestion;
  for (;;) {
    if (onQuestion) {
      // start_row is called each time the question is asked, so the cursor can follow an answer
      // changed since the last time.
      const BoxAnswer answer = askBoxes(input, question.rows, question.column, question.start_row(), question.help_pages);
      if (answer.move) return *answer.move;
      // When answered returns false no fields follow, and the question is asked again.
      onQuestion = !question.answered(answer.row);
      continue;
    }
    const auto move = runPageFields(input.engine, [&act](const PageResult& result) {
      if (result.action == PageAction::UP_FROM_PAGE) return true;
      act(result);
      return false;
    });
    if (move) return *move;
    onQuestion = true;
  }
}

// The rows must hold at least one row, since the cursor is placed on one before any key is read.
// The function marks no box itself: the caller gets the row and draws the choice. Keys it does not
// know are ignored.
BoxAnswer askBoxes(TenantInput& input, std::span<const int> rows, int column, int startRow,
                   const std::array<int, 3>& helpPages, bool acceptDelete) {
  Session& session = input.session;
  Screen& screen = session.screen();
  // A startRow that is not among the rows leaves the cursor on the first box.
  std::size_t at = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == startRow) at = i;
  for (;;) {
    promptLine(session, 5);
    screen.setCursorVisible(true);
    screen.locate(rows[at], column);
    const Key key = session.keyboard().waitKey();
    if (key.isScan(keys::kUp)) {
      at = at == 0 ? rows.size() - 1 : at - 1;
    } else if (key.isScan(keys::kDown)) {
      at = at + 1 == rows.size() ? 0 : at + 1;
    } else if (key.isPlain(keys::kEnter)) {
      return BoxAnswer{rows[at], std::nullopt, false};
    } else if (acceptDelete && key.isScan(keys::kDel)) {
      return BoxAnswer{rows[at], std::nullopt, true};
    } else if (key.isScan(keys::kF8)) {
      // showHelp takes no page list, so the question's own help pages are put in the engine's
      // parameters first. They stay there until a page is loaded or the parameters are set again.
      input.engine.parameters().help_pages = helpPages;
      input.engine.showHelp();
    } else if (key.isScan(keys::kPgDn)) {
      return BoxAnswer{rows[at], PageMove::NEXT, false};
    } else if (key.isScan(keys::kPgUp)) {
      return BoxAnswer{rows[at], PageMove::PREVIOUS, false};
    } else if (key.isScan(keys::kHome)) {
      return BoxAnswer{rows[at], PageMove::FIRST_PAGE, false};
    } else if (key.isScan(keys::kEnd)) {
      return BoxAnswer{rows[at], PageMove::SAVE, false};
    } else if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) {
      return BoxAnswer{rows[at], PageMove::ABANDON, false};
    }
  }
}

// A picked reference is encoded without further checks. A typed number is an amount from 0 up;
// below 0 it counts only as a code, so it must be the continuation code on an option record or a
// whole number naming an entry in the list.
std::optional<float> amountOrReferenceEntry(TenantInput& input, const PageResult& result, int list) {
  if (result.entry_kind == EntryKind::REFERENCE) return value_codes::referenceValue(result.reference);
  const auto value = static_cast<float>(result.number);
  if (!std::isfinite(value)) return std::nullopt;
  if (value >= 0.0f) return value;
  // Tested before the list lookup, because this code is accepted on option records whatever the
  // length of the list.
  if (value == value_codes::kContinuedFromPriorTerm && input.record.hasStatus(TenantRecordStatus::OPTION_RECORD)) {
    return value;
  }
  const int entries = static_cast<int>(storeReferenceEntries(input.session, list).size());
  if (value_codes::referenceEntry(value, entries) && value == std::floor(value)) return value;
  return std::nullopt;
}

void showField(Session& session, ScreenPageEngine& engine, int field, const std::string& text) {
  const FieldDescriptor d = engine.descriptor(field);
  if (text.empty()) {
    engine.drawFill(field);
    return;
  }
  session.screen().printAt(d.row, d.column, rightAligned(text, d.width));
}

// Fields count from 1, so field 0 matches no box and clears the whole group.
void markGroupBox(TenantInput& input, int firstField, int lastField, int field) {
  Screen& screen = input.session.screen();
  for (int f = firstField; f <= lastField; ++f) {
    const FieldDescriptor d = input.engine.descriptor(f);
    screen.setCell(d.row, d.column, f == field ? 'X' : ' ');
  }
}

// In a box group the distance in rows to the group's last row is also the distance in fields,
// which needs one box per row in field order. From field 4 on row 10, with the group ending on row
// 12, the last box is field 6 and the cursor goes to 7. After the page's last field it wraps to
// field 1.
int fieldAfter(const ScreenPageEngine& engine, int field) {
  const int count = engine.fieldCount();
  const FieldDescriptor d = engine.descriptor(field);
  if (d.isBoxGroup()) {
    const int last = field + (d.groupLastRow() - d.row);
    return std::clamp(last, 1, count) % count + 1;
  }
  if (d.enter_field >= 1 && d.enter_field <= count) return d.enter_field;
  return field % count + 1;
}

// The caller counts table records from 1, but the parameters count from 0: record 11 is passed on
// as 10.
PageParameters imagePageParameters(int image, int firstRecord, int records, int fieldCount,
                                   const std::array<int, 3>& helpPages) {
  PageParameters p;
  p.page = image;
  p.field_count = fieldCount;
  p.first_table_record = firstRecord - 1;
  p.table_record_count = records;
  p.help_pages = helpPages;
  return p;
}

std::vector<FieldDescriptor> fieldTableOf(const ScreenPageEngine& engine) {
  std::vector<FieldDescriptor> table;
  for (int field = 1; field <= engine.fieldCount(); ++field) table.push_back(engine.descriptor(field));
  return table;
}

// Works on a copy of the loaded table, so the page must already be in the engine. A link of 0 is
// written as it stands; only a negative one keeps the old neighbour. A field number outside the
// table throws from at().
void relinkFields(ScreenPageEngine& engine, const PageParameters& parameters, std::initializer_list<FieldLink> links) {
  std::vector<FieldDescriptor> table = fieldTableOf(engine);
  for (const FieldLink& link : links) {
    FieldDescriptor& d = table.at(static_cast<std::size_t>(link.field - 1));
    if (link.up >= 0) d.up_field = static_cast<std::int16_t>(link.up);
    if (link.down >= 0) d.down_field = static_cast<std::int16_t>(link.down);
    if (link.enter >= 0) d.enter_field = static_cast<std::int16_t>(link.enter);
  }
  engine.loadPage(parameters, std::move(table));
}

// Dereferencing the result is sound because the wrapper returns false, and runPageFields gives
// nullopt only when its callback returns true.
PageMove runPageLoop(ScreenPageEngine& engine, const std::function<void(const PageResult&)>& act) {
  return *runPageFields(engine, [&act](const PageResult& result) {
    act(result);
    return false;
  });
}

// Leaving keys are tested first, so act never sees them; a page that must store something on
// leaving does so after this returns.
std::optional<PageMove> runPageFields(ScreenPageEngine& engine, const std::function<bool(const PageResult&)>& act) {
  for (;;) {
    const PageResult result = engine.run();
    if (const auto move = leavingMove(result.action)) return *move;
    if (act(result)) return std::nullopt;
  }
}

std::optional<PageMove> leavingMove(PageAction action) {
  switch (action) {
    case PageAction::PAGE_DOWN:
      return PageMove::NEXT;
    case PageAction::PAGE_UP:
      return PageMove::PREVIOUS;
    case PageAction::HOME:
      return PageMove::FIRST_PAGE;
    case PageAction::END:
      return PageMove::SAVE;
    case PageAction::ESCAPE:
      return PageMove::ABANDON;
    default:
      return std::nullopt;
  }
}

std::string rentText(TenantInput& input, float rent) {
  if (rent == 0.0f) return {};
  return amountOrReferenceText(input.session, rent, kMarketRateList, kRentWidth, rentTemplate(input.session.state));
}

std::string growthText(TenantInput& input, float growth) {
  if (growth == 0.0f) return {};
  return amountOrReferenceText(input.session, growth, kGrowthRateList, kGrowthWidth, "###.##");
}

// The clamp keeps the stored count within the arrays of numbers and names that the two functions
// below index with it.
int costCenterCount(TenantInput& input) {
  return std::clamp<int>(input.session.state.cost_center_count(), 0, TenantProgramSettings::kCostCenters);
}

// Returns the position in the project's table, not the number typed: with numbers 100 and 250,
// typing 250 gives 2. If a number occurs twice, the first entry wins.
std::optional<int> costCenterEntry(TenantInput& input, double typedNumber) {
  if (!std::isfinite(typedNumber) || typedNumber != std::floor(typedNumber)) return std::nullopt;
  for (int n = 1; n <= costCenterCount(input); ++n) {
    if (input.settings.costCenterNumbers[static_cast<std::size_t>(n - 1)] == typedNumber) return n;
  }
  return std::nullopt;
}

std::string costCenterText(TenantInput& input, int entry) {
  if (entry < 1 || entry > costCenterCount(input)) return {};
  const auto index = static_cast<std::size_t>(entry - 1);
  return formatTemplate("##### &", input.settings.costCenterNumbers[index], input.settings.costCenterNames[index]);
}

// The cursor links are not set here and keep the descriptor's defaults; a page that needs other
// neighbours sets them on the result.
FieldDescriptor numericField(int row, int column, int width, int list, int insDel) {
  FieldDescriptor d;
  d.row = static_cast<std::int16_t>(row);
  d.column = static_cast<std::int16_t>(column);
  d.kind = static_cast<std::int16_t>(FieldKind::TYPED_VALUE);
  d.width = static_cast<std::int16_t>(width);
  d.optional = 1;
  d.data_type = static_cast<std::int16_t>(FieldDataType::NUMERIC);
  d.reference_list = static_cast<std::int16_t>(list);
  d.ins_del = static_cast<std::int16_t>(insDel);
  return d;
}

}  // namespace lr::tenant_page_kit
