/*
 * Asks which tenants, in which order, and which years a report covers, and turns the answers into
 * lists of tenant records and years. chooseTenants repeats the tenant and order questions until
 * the report's confirmation accepts them. chosenTenants then maps the chosen positions through
 * orderList to record numbers, so a position has meaning only together with the order chosen with
 * it. The tenant and year questions follow one pattern: a box selection picks the mode, then
 * number fields are read until their values are acceptable. Counts, class codes and order lists
 * are read from the session's state and store at each call.
 */
#include "reports/report_questions.h"

#include <algorithm>
#include <optional>

#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

constexpr int kFillBlocks = 0;   // fill_strings 0: the shaded block
constexpr int kUnderscore = 1;   // fill_strings 1: "_", an empty entry is taken

// Counts runs of '#', not single characters: "## to ##" has two fields. A '#' behind '_' is
// literal and is not counted, so "## _# ##" also has two.
int numericFieldCount(std::string_view tmpl) {
  int fields = 0;
  bool inField = false;
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == '_') {  // the next character is literal
      ++i;
      inField = false;
      continue;
    }
    const bool digit = tmpl[i] == '#';
    if (digit && !inField) ++fields;
    inField = digit;
  }
  return fields;
}

// The instruction of a number field on row 25: the template with the lowest
// and the highest number, or the highest alone.
void numberInstruction(Session& session, int column, const std::string& tmpl, int lowest, int highest) {
  // A layout without an instruction leaves row 25 as it is.
  if (tmpl.empty()) return;
  const std::string text =
      numericFieldCount(tmpl) >= 2 ? formatTemplate(tmpl, lowest, highest) : formatTemplate(tmpl, highest);
  session.screen().clearRow(25);
  session.screen().printAt(25, column, text);
}

// Reads a number of up to `width` digits at (row, column); nullopt for an
// empty entry (taken only in "_" fields).
std::optional<int> readNumberAt(Session& session, int row, int column, int width, int fillIndex) {
  // fieldInput is given no position, so the cursor has to be placed on the field first.
  session.screen().locate(row, column);
  const FieldEntry entry = fieldInput(session, width, fillIndex, CharClass::Digits);
  if (entry.empty()) return std::nullopt;
  return static_cast<int>(roundHalfAway(readNumber(entry.entered())));
}

// An accepted number stays in its field; the positions behind its digits are blanked.
void showAccepted(Session& session, int row, int column, int width, int value) {
  std::string digits = numberText(value);
  // A leading blank in the number text is dropped so that the digits start at the field's first
  // column, where they were typed.
  if (!digits.empty() && digits.front() == ' ') digits.erase(0, 1);
  // Pads to the field width but does not cut a longer number. With width 3, 7 becomes "7" and two
  // blanks, which overwrites the fill characters left behind it.
  digits.resize(static_cast<std::size_t>(std::max(width, static_cast<int>(digits.size()))), ' ');
  session.screen().printAt(row, column, digits);
}

// "First Tenant ###  - Last Tenant ###" and its two fields: both within
// lowest..highest, the last not below the first.
std::pair<int, int> enterRange(Session& session, int row, int column, const std::string& firstLabel,
                               const std::string& lastLabel, int lowest, int highest, bool lastBelowFirstAsksBoth) {
  constexpr int kWidth = 3;
  Screen& screen = session.screen();
  const std::string blocks = fillField(session, kFillBlocks, kWidth);
  // Field columns follow from the label lengths. With column 20, "First Tenant " (13 characters)
  // puts the first field at 33, and " - Last Tenant " (15 characters) puts the second at 33 + 3 +
  // 15 = 51.
  const int firstField = column + static_cast<int>(firstLabel.size());
  const int lastField = firstField + kWidth + static_cast<int>(lastLabel.size());
  // Runs a second time only when the last number sends the user back to the first; the redraw then
  // clears both fields.
  for (;;) {
    screen.printAt(row, column, firstLabel + blocks + lastLabel + blocks);
    int first = 0;
    for (;;) {
      const std::optional<int> value = readNumberAt(session, row, firstField, kWidth, kFillBlocks);
      // Only a number within lowest..highest ends this loop, and an empty entry is asked again.
      // The range passed in must therefore hold at least one number.
      if (value && *value >= lowest && *value <= highest) {
        first = *value;
        break;
      }
      screen.printAt(row, column, firstLabel + blocks + lastLabel + blocks);
    }
    showAccepted(session, row, firstField, kWidth, first);
    for (;;) {
      const std::optional<int> value = readNumberAt(session, row, lastField, kWidth, kFillBlocks);
      if (value && *value >= first && *value <= highest) {
        showAccepted(session, row, lastField, kWidth, *value);
        return {first, *value};
      }
      // Leaves the inner loop to ask for both numbers again. With 1..50 and a first number of 20,
      // entering 10 restarts both when the flag is set, while 60 only asks for the last one again.
      // Without the flag, 10 is also asked again in place.
      if (lastBelowFirstAsksBoth && value && *value >= lowest && *value < first) break;
      screen.printAt(row, lastField, blocks);
    }
  }
}

// The SELECT list: numbers within lowest..highest typed into the grid until
// an empty entry (refused while nothing is chosen) or the grid's maximum.
std::vector<int> enterList(Session& session, const EntryGrid& grid, int lowest, int highest) {
  Screen& screen = session.screen();
  std::vector<int> chosen;
  const int rows = std::max(1, grid.last_row - grid.first_row + 1);
  // Held to at least 1, like the row count, so the division and remainder below are defined for an
  // empty grid.
  const int capacity = std::max(1, grid.capacity());
  const int labelWidth = static_cast<int>(grid.label.size());
  const std::string underscores = fillField(session, kUnderscore, grid.width);
  // Blanks the grid's rows from its first column through clear_to_column, inclusive.
  const auto blankGrid = [&] {
    const int from = grid.columns.empty() ? 1 : grid.columns.front();
    for (int row = grid.first_row; row <= grid.last_row; ++row) {
      screen.printAt(row, from, blanks(grid.clear_to_column - from + 1));
    }
  };
  // The position in the grid, kept apart from chosen.size() because it starts again at 0 when a
  // full grid is wiped.
  int place = 0;
  while (static_cast<int>(chosen.size()) < grid.max_count) {
    // A full grid is wiped only when another number is about to be asked for. The numbers already
    // entered stay in the result although they leave the screen.
    if (place == capacity) {
      blankGrid();
      place = 0;
    }
    // The grid fills column by column. With 10 rows, place 12 is the third row (12 % 10 = 2) of
    // the second column (12 / 10 = 1).
    const int row = grid.first_row + place % rows;
    // The index stays in bounds only if capacity() is no more than the number of columns times the
    // rows.
    const int column = grid.columns.empty() ? 1 : grid.columns[static_cast<std::size_t>(place / rows)];
    const int field = column + labelWidth;
    screen.printAt(row, column, grid.label + underscores);
    const std::optional<int> value = readNumberAt(session, row, field, grid.width, kUnderscore);
    if (!value) {
      // An empty list is not accepted; the same place is drawn and asked again.
      if (chosen.empty()) continue;
      // Removes the label and field that were drawn for the number not entered.
      screen.printAt(row, column, blanks(labelWidth + grid.width));
      break;
    }
    const bool repeated = std::find(chosen.begin(), chosen.end(), *value) != chosen.end();
    // A refused number leaves place unchanged, so the next pass redraws the same field with fresh
    // underscores.
    if (*value < lowest || *value > highest || (grid.refuse_repeats && repeated)) continue;
    showAccepted(session, row, field, grid.width, *value);
    chosen.push_back(*value);
    ++place;
  }
  if (grid.blank_at_end) blankGrid();
  return chosen;
}

// Holds a stored count to the size of the class arrays, so loops from 1 to the count cannot index
// past them.
int classCount(int count, int size) { return std::clamp(count, 0, size); }

}  // namespace

// ------------------------------------------------------------- tenants

int reportTenantCount(SharedState& state) { return std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants); }

TenantChoice selectTenants(ReportFramework& report, const TenantSelectionLayout& layout) {
  Session& session = report.session();
  SharedState& state = session.state;
  Screen& screen = session.screen();
  if (layout.draw_screen) {
    report.screenHeader();
    report.instructionLine();
  }
  const int count = reportTenantCount(state);
  const int row = layout.first_row;
  screen.printAt(row, layout.column, "Tenants [ ] All");
  screen.printAt(row + 1, layout.column, "        [ ] Range");
  screen.printAt(row + 2, layout.column, "        [ ] Select");
  int lastRow = row + 2;
  // The Group row is drawn, and reachable by the box selection, only when at least one class count
  // is not 0; otherwise lastRow stays on Select.
  if (layout.offer_group && (state.primary_class_count() != 0 || state.secondary_class_count() != 0)) {
    screen.printAt(++lastRow, layout.column, "        [ ] Group");
  }
  const int chosenRow = boxSelect(session, row, lastRow, layout.box_column, row);
  markBox(session, chosenRow, layout.box_column);

  TenantChoice choice;
  // The first row gives 1, the next 2 and so on. The order of the rows on the screen must
  // therefore match the numbering of TenantMode.
  choice.mode = static_cast<TenantMode>(chosenRow - row + 1);
  // The whole file is the starting range; only RANGE replaces it.
  choice.first = 1;
  choice.last = count;
  switch (choice.mode) {
    case TenantMode::ALL:
      break;
    case TenantMode::RANGE: {
      numberInstruction(session, layout.instruction_column, layout.range_instruction, 1, count);
      const auto [first, last] = enterRange(session, row + 1, layout.range_column, "First Tenant ", " - Last Tenant ", 1,
                                            count, layout.last_below_first_asks_both);
      choice.first = first;
      choice.last = last;
      break;
    }
    case TenantMode::SELECT:
      numberInstruction(session, layout.instruction_column, layout.range_instruction, 1, count);
      // The numbers are positions in the order chosen later, not record numbers, and they keep the
      // sequence in which they were typed.
      choice.selected = enterList(session, layout.select, 1, count);
      break;
    case TenantMode::GROUP:
      // When the layout postpones this question, choice.group keeps its defaults. The caller then
      // has to fill it through selectGroup before passing the choice to chosenTenants.
      if (layout.ask_group_at_once) choice.group = selectGroup(report, layout);
      break;
  }
  return choice;
}

TenantGroup selectGroup(ReportFramework& report, const TenantSelectionLayout& layout) {
  Session& session = report.session();
  SharedState& state = session.state;
  Screen& screen = session.screen();
  const int row = layout.group_row;
  screen.printAt(row, layout.group_column, "Classification Group [ ] Primary");
  screen.printAt(row + 1, layout.group_column, "                     [ ] Secondary");
  const int primaryCount = classCount(state.primary_class_count(), store_map::kPrimaryClassNumbers.count);
  const int secondaryCount = classCount(state.secondary_class_count(), store_map::kSecondaryClassNumbers.count);
  int chosenRow = row;
  // A class without codes cannot be chosen: its text is shown and the box selection resumes on the
  // same row. The loop can end only if one of the two classes has codes.
  for (;;) {
    chosenRow = boxSelect(session, row, row + 1, layout.group_box_column, chosenRow);
    if ((chosenRow == row ? primaryCount : secondaryCount) != 0) break;
    if (!layout.no_codes_text.empty()) screen.printAt(chosenRow, layout.no_codes_column, layout.no_codes_text);
  }
  markBox(session, chosenRow, layout.group_box_column);

  TenantGroup group;
  group.kind = chosenRow == row ? GroupKind::PRIMARY : GroupKind::SECONDARY;
  const bool primary = group.kind == GroupKind::PRIMARY;
  const StoreArray<std::int16_t> numbers = primary ? store_map::kPrimaryClassNumbers : store_map::kSecondaryClassNumbers;
  const store_map::StoreTextArray names = primary ? store_map::kPrimaryClassNames : store_map::kSecondaryClassNames;
  const int classes = primary ? primaryCount : secondaryCount;
  constexpr int kCodeWidth = 5;
  const std::string blocks = fillField(session, kFillBlocks, kCodeWidth);
  // A code row of 0 means the row of the chosen box, and a name row of 0 means the code row. With
  // both 0 and the box on row 12, code and name both appear on row 12.
  const int codeRow = layout.code_row > 0 ? layout.code_row : chosenRow;
  const int nameRow = layout.name_row > 0 ? layout.name_row : codeRow;
  if (!layout.code_instruction.empty()) {
    screen.clearRow(25);
    screen.printAt(25, layout.instruction_column, layout.code_instruction);
  }
  screen.printAt(codeRow, layout.code_column, "Code " + blocks);
  // The 5 is the length of "Code ", not the width of the code field, which happens to be 5 as
  // well.
  const int field = layout.code_column + 5;
  for (;;) {
    const std::optional<int> value = readNumberAt(session, codeRow, field, kCodeWidth, kFillBlocks);
    if (value) {
      for (int k = 1; k <= classes; ++k) {
        // Compares the typed code with the stored ones; the first match wins if a code is stored
        // twice.
        if (session.store.get(numbers[k - 1]) == *value) {
          // The position in the class table, not the code, is what chosenTenants compares with a
          // lease. If code 1200 is the third entry, index is 3 and number is 1200.
          group.index = k;
          group.number = *value;
          group.name = session.store.get(names.name(k));
          showAccepted(session, codeRow, field, kCodeWidth, *value);
          screen.printAt(nameRow, layout.name_column, group.name);
          return group;
        }
      }
    }
    // Reached for an empty entry or a code that is not in the table; the field is refilled and
    // asked again.
    screen.printAt(codeRow, field, blocks);
  }
}

std::vector<TenantGroup> classCodes(Session& session, GroupKind kind) {
  SharedState& state = session.state;
  const bool primary = kind == GroupKind::PRIMARY;
  const StoreArray<std::int16_t> numbers = primary ? store_map::kPrimaryClassNumbers : store_map::kSecondaryClassNumbers;
  const store_map::StoreTextArray names = primary ? store_map::kPrimaryClassNames : store_map::kSecondaryClassNames;
  // A count larger than the number array is cut to its size before the loop reads numbers and
  // names.
  const int count = classCount(primary ? state.primary_class_count() : state.secondary_class_count(), numbers.count);
  std::vector<TenantGroup> codes;
  for (int k = 1; k <= count; ++k) {
    codes.push_back(TenantGroup{kind, k, session.store.get(numbers[k - 1]), session.store.get(names.name(k))});
  }
  return codes;
}

std::vector<TenantGroup> enterClassCodes(ReportFramework& report, GroupKind kind, const CodeListLayout& layout) {
  Session& session = report.session();
  Screen& screen = session.screen();
  // Only codes in this list can be accepted and an empty first entry is refused, so the class must
  // have at least one code when this is called.
  const std::vector<TenantGroup> codes = classCodes(session, kind);
  constexpr int kCodeWidth = 5;
  const int field = layout.column + static_cast<int>(layout.label.size());
  const int rows = std::max(layout.last_row - layout.first_row + 1, 1);
  // Blanks each row from the layout's column through column 79, which also removes the names
  // printed beside the codes.
  const auto clearColumn = [&] {
    for (int r = layout.first_row; r <= layout.last_row; ++r) screen.printAt(r, layout.column, blanks(80 - layout.column));
  };
  std::vector<TenantGroup> chosen;
  while (static_cast<int>(chosen.size()) < layout.max_count) {
    const int slot = static_cast<int>(chosen.size()) % rows;
    // The column is full when the count of chosen codes is a multiple of the rows. With 8 rows,
    // the ninth code first clears the column and then goes to the top row.
    if (slot == 0 && !chosen.empty()) clearColumn();
    const int row = layout.first_row + slot;
    const std::string fill = fillField(session, kUnderscore, kCodeWidth);
    screen.printAt(row, layout.column, layout.label + fill);
    const std::optional<int> value = readNumberAt(session, row, field, kCodeWidth, kUnderscore);
    if (!value) {
      if (chosen.empty()) continue;
      screen.printAt(row, layout.column, blanks(static_cast<int>(layout.label.size()) + kCodeWidth));
      break;
    }
    const auto found = std::find_if(codes.begin(), codes.end(), [&](const TenantGroup& g) { return g.number == *value; });
    const bool repeated = std::any_of(chosen.begin(), chosen.end(), [&](const TenantGroup& g) { return g.number == *value; });
    // Unknown and repeated codes are asked again on the same row. Repeats are always refused here,
    // whereas enterList leaves that to its grid.
    if (found == codes.end() || repeated) continue;
    showAccepted(session, row, field, kCodeWidth, *value);
    screen.printAt(row, layout.name_column, found->name);
    chosen.push_back(*found);
  }
  return chosen;
}

TenantOrder chooseTenantOrder(ReportFramework& report, const TenantOrderLayout& layout) {
  Session& session = report.session();
  const int lastRow = layout.first_row + static_cast<int>(layout.entries.size()) - 1;
  for (int i = 0; i < static_cast<int>(layout.entries.size()); ++i) {
    session.screen().printAt(layout.first_row + i, layout.column, layout.entries[static_cast<std::size_t>(i)]);
  }
  const int row = boxSelect(session, layout.first_row, lastRow, layout.box_column, layout.first_row);
  markBox(session, row, layout.box_column);
  // The layout's entries must stand in the numbering of TenantOrder, starting with 1, because only
  // the row decides the result.
  return static_cast<TenantOrder>(row - layout.first_row + 1);
}

TenantChoice chooseTenants(ReportFramework& report, const TenantQuestions& questions) {
  // A refused confirmation starts again from the tenant question; nothing of the earlier answers
  // is kept.
  for (;;) {
    TenantChoice choice = selectTenants(report, questions.selection);
    // FOR_ALL asks for the order only when all tenants are reported. Whenever the question is not
    // asked, the tenants come in file order.
    const bool askOrder = questions.ask_order == OrderQuestion::ALWAYS ||
                          (questions.ask_order == OrderQuestion::FOR_ALL && choice.mode == TenantMode::ALL);
    choice.order = askOrder ? chooseTenantOrder(report, questions.order) : TenantOrder::FILE;
    if (report.confirm(questions.confirm)) return choice;
  }
}

// Element k - 1 of the result is the record number of the tenant at position k in the given order.
std::vector<int> orderList(Session& session, TenantOrder order) {
  StoreArray<std::int16_t> list = store_map::kTenantOrder;
  switch (order) {
    case TenantOrder::FILE:
      break;
    case TenantOrder::NAME:
      list = store_map::kSortByName;
      break;
    case TenantOrder::SUITE:
      list = store_map::kSortBySuite;
      break;
    case TenantOrder::ASCENDING_BEGIN_DATE:
    case TenantOrder::DESCENDING_BEGIN_DATE:
      // Both date orders use the same list; the descending one is read from its end below.
      list = store_map::kSortByStartDate;
      break;
  }
  const int count = reportTenantCount(session.state);
  std::vector<int> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) {
    // With 5 tenants, descending order reads elements 5, 4, 3, 2, 1. The reversal starts from the
    // tenant count, not from the size of the stored array.
    const int element = order == TenantOrder::DESCENDING_BEGIN_DATE ? count - k + 1 : k;
    records.push_back(session.store.get(list[element - 1]));
  }
  return records;
}

// Finds a record's position in file order, whatever order the report uses. tenant_order is read
// from element 1, and 0 means that the record is not in the list.
int tenantNumberOf(SharedState& state, int record) {
  const int count = reportTenantCount(state);
  for (int t = 1; t <= count; ++t) {
    if (state.tenant_order[static_cast<std::size_t>(t)] == record) return t;
  }
  return 0;
}

std::vector<ReportTenant> chosenTenants(Session& session, const TenantChoice& choice) {
  const int count = reportTenantCount(session.state);
  const std::vector<int> records = orderList(session, choice.order);
  std::vector<int> positions;
  switch (choice.mode) {
    case TenantMode::ALL:
    case TenantMode::GROUP:
      // A group starts with all positions too; the class test in the loop below drops the tenants
      // that do not belong.
      for (int t = 1; t <= count; ++t) positions.push_back(t);
      break;
    case TenantMode::RANGE:
      // The ends are held to the existing tenants, and a first above the last gives an empty list.
      for (int t = std::max(1, choice.first); t <= std::min(count, choice.last); ++t) positions.push_back(t);
      break;
    case TenantMode::SELECT:
      // Keeps the typed sequence, including any repeats the grid allowed.
      positions = choice.selected;
      break;
  }
  TenantFile file = TenantFile::ofProject(session);
  std::vector<ReportTenant> tenants;
  for (const int position : positions) {
    // Typed positions are checked before they index records, because SELECT passes them on
    // unfiltered.
    if (position < 1 || position > count) continue;
    const int record = records[static_cast<std::size_t>(position - 1)];
    // Must come before the header is read, since the group test needs a record that the file
    // holds.
    if (!file.holds(record)) continue;
    if (choice.mode == TenantMode::GROUP) {
      const TenantHeaderPeek header = file.readHeader(record);
      const int classIndex = choice.group.kind == GroupKind::PRIMARY ? lease_int::kPrimaryClass : lease_int::kSecondaryClass;
      // The lease stores its class as a position in the class table, so it is compared with
      // group.index and not with the code number.
      if (tenant_detail::intAt(header.bytes(), tenant_layout::leaseInt(classIndex)) != choice.group.index) continue;
    }
    // Carries both numberings: the position in the chosen order and the tenant number in file
    // order. Sorted by name, position 1 may be record 7 with tenant number 3.
    tenants.push_back(ReportTenant{position, record, tenantNumberOf(session.state, record)});
  }
  return tenants;
}

// --------------------------------------------------------------- years

int firstAnalysisYear(SharedState& state) { return state.start_year() + state.fiscal_year_flag(); }

// An analysis runs 1 to 31 years; a length read from a damaged file is held
// to that, so that no year index runs past the yearly series.
int lastAnalysisYear(SharedState& state) {
  constexpr int kMostAnalysisYears = 31;
  // A first year of 90 and a length of 10 give 90 + 10 - 1 = 99. A length of 0 gives 89, one below
  // the first year, which is the empty range that stopWithoutValidYears tests for.
  return firstAnalysisYear(state) + std::clamp<int>(state.analysis_years(), 0, kMostAnalysisYears) - 1;
}

void stopWithoutValidYears(ReportFramework& report, int firstValid, int lastValid) {
  // Returns normally when there is at least one year. Otherwise it shows the message, waits for a
  // key and leaves by exception, so the caller's remaining questions are not asked.
  if (firstValid <= lastValid) return;
  Session& session = report.session();
  Screen& screen = session.screen();
  report.screenHeader();
  screen.bell();
  screen.printAt(12, 1, centred("THERE IS NO ANALYSIS YEAR TO REPORT ON"));
  screen.printAt(13, 1, centred("Mend the term of the analysis in the Building Prologue."));
  screen.printAt(25, 24, "[ANY KEY] = Return to Report Menu");
  anyKeyWait(session);
  throw ReportStopped();
}

YearChoice selectYears(ReportFramework& report, const YearSelectionLayout& layout) {
  SharedState& state = report.state();
  // Uses the analysis's own years; the other overload serves reports that set different limits.
  return selectYears(report, layout, firstAnalysisYear(state), lastAnalysisYear(state));
}

YearChoice selectYears(ReportFramework& report, const YearSelectionLayout& layout, int firstValid, int lastValid) {
  Session& session = report.session();
  Screen& screen = session.screen();
  // Has to come before any year is asked for: enterRange and enterList accept only numbers within
  // the limits and could not finish on an empty range.
  stopWithoutValidYears(report, firstValid, lastValid);
  if (layout.draw_screen) {
    report.screenHeader();
    report.instructionLine();
  }
  const int row = layout.first_row;
  screen.printAt(row, layout.column, "Years [ ] All");
  screen.printAt(row + 1, layout.column, "      [ ] Range");
  screen.printAt(row + 2, layout.column, "      [ ] Select");
  const int chosenRow = boxSelect(session, row, row + 2, layout.box_column, row);
  markBox(session, chosenRow, layout.box_column);

  YearChoice choice;
  // As with the tenants, the row order All, Range, Select must match the numbering of YearMode
  // from 1.
  choice.mode = static_cast<YearMode>(chosenRow - row + 1);
  choice.first_valid = firstValid;
  choice.last_valid = lastValid;
  std::vector<int> years;
  switch (choice.mode) {
    case YearMode::ALL:
      for (int year = firstValid; year <= lastValid; ++year) years.push_back(year);
      break;
    case YearMode::RANGE: {
      numberInstruction(session, layout.instruction_column, layout.range_instruction, firstValid, lastValid);
      const auto [first, last] =
          enterRange(session, row + 1, layout.range_column, "First Year ", " - Last Year ", firstValid, lastValid, false);
      for (int year = first; year <= last; ++year) years.push_back(year);
      break;
    }
    case YearMode::SELECT:
      numberInstruction(session, layout.instruction_column, layout.range_instruction, firstValid, lastValid);
      years = enterList(session, layout.select, firstValid, lastValid);
      break;
  }
  // Pairs each year with its 1-based index counted from firstValid: with 90 as the first valid
  // year, 93 gets index 4. A caller that passes its own firstValid shifts these indexes with it.
  for (const int year : years) choice.years.push_back(ChosenYear{year, year - firstValid + 1});
  return choice;
}

}  // namespace lr
