/*
 * Drives text-mode input pages from a table of field descriptors. A page first calls loadPage(),
 * then run(), which places the cursor, shows the prompt on row 25 and turns keys into cursor
 * moves, entries or a PageResult that the page acts on before it calls run() again. The required
 * flags, remembered picks and last placed box group live in the engine between those calls, while
 * the marks of a box group are read back from the screen itself. Lists and help borrow the screen,
 * so the code around them saves and restores cursor, cells and colours. The free functions at the
 * top classify keys and run the reference list, which also works without an engine.
 */
#include "shared/screen_page_engine.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Shown on row 25 by leaveAllowed() when the style supplies no refusal_text of its own.
constexpr std::string_view kRefusal = "  That key not allowed until this page is complete.";
constexpr std::string_view kHelpContinueLine =
    "           Press any key to continue...Press Esc to return from HELP";

// The reference list area.
constexpr int kListTitleRow = 4;
constexpr int kListTitleColumn = 66;
// The list geometry hangs together: 17 rows from row 5 end at row 21, and steps of 5 from column
// 67 give columns 67, 72 and 77, so a four-character text in the last one ends exactly at column
// 80. Three columns of 17 make 51 cells, which is 50 entries plus "Exit"; raising kMaxListEntries
// alone would push "Exit" off the screen.
constexpr int kListFirstRow = 5;
constexpr int kListFirstColumn = 67;
constexpr int kListRowsPerColumn = 17;
constexpr int kListColumnStep = 5;
constexpr int kListAreaLastColumn = 80;
constexpr int kMaxListEntries = 50;

bool isDigit(int c) { return c >= '0' && c <= '9'; }
// "-", ".", the digits: 45..57 without "/".
bool isNumericCharacter(int c) { return c >= '-' && c <= '9' && c != '/'; }
// The range stops at "z", so braces, the vertical bar, the tilde and codes above 127 are refused
// in text entries.
bool isTextCharacter(int c) { return c >= ' ' && c <= 'z'; }

// Characters that may start an entry of a data type.
bool startsEntry(FieldDataType type, int c) {
  // NUMERIC_FIRST_TEXT is checked as a number here but as text in continuesEntry(): "5 years" can
  // be typed, "years" cannot be begun.
  switch (type) {
    case FieldDataType::INTEGER:
      return isDigit(c) || c == '-';
    case FieldDataType::NUMERIC:
    case FieldDataType::NUMERIC_FIRST_TEXT:
      return c == '-' || c == '.' || isDigit(c);
    case FieldDataType::ALPHAMERIC:
    default:
      return isTextCharacter(c);
  }
}

// Characters the line editor takes after the first.
bool continuesEntry(FieldDataType type, int c) {
  // The check looks at one character without its position, so a "-" is also taken in the middle of
  // an integer or numeric entry.
  switch (type) {
    case FieldDataType::INTEGER:
      return isDigit(c) || c == '-';
    case FieldDataType::NUMERIC:
      return isNumericCharacter(c);
    case FieldDataType::NUMERIC_FIRST_TEXT:
    case FieldDataType::ALPHAMERIC:
    default:
      return isTextCharacter(c) && c != '"';
  }
}

// The number an entry stands for. An alphameric text counts as a number
// only when every character lies at or below "9" in the character table.
double entryNumber(FieldDataType type, std::string_view text) {
  // "12B" gives 0 because "B" lies above "9", while "12" goes on to readNumber(). The cast to
  // unsigned char keeps codes above 127 from comparing as negative and slipping through as low
  // characters.
  if (type == FieldDataType::ALPHAMERIC &&
      !std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= '9'; })) {
    return 0;
  }
  return readNumber(text);
}

char fillCharacter(const Session& session, int fillIndex) { return fillField(session, fillIndex, 1)[0]; }

struct CursorPlace {
  int row;
  int column;
};

CursorPlace cursorOf(const Screen& screen) { return {screen.cursorRow(), screen.cursorColumn()}; }

Key waitForKey(Session& session, bool flushFirst) {
  // Flushing happens before the wait, so keys typed ahead are dropped and just a key pressed from
  // now on counts.
  if (flushFirst) session.keyboard().flush();
  return session.keyboard().waitKey();
}

std::string fourArrowSelectionLine() {
  std::string text = "  For selection, position cursor next to reference with ";
  text += glyph::kUpArrow;
  text += glyph::kDownArrow;
  text += glyph::kLeftArrow;
  text += " or ";
  text += glyph::kRightArrow;
  text += ", and then ";
  text += glyph::kEnter;
  return text;
}

}  // namespace

std::vector<std::string> storeReferenceEntries(Session& session, int list) {
  // Holds a value whenever the switch is left normally, since an unknown list returns from the
  // default branch; the dereferences below rely on that.
  std::optional<store_map::StoreTextArray> names;
  switch (list) {
    case 2:
      names = store_map::kExpenseNames;
      break;
    case 3:
      names = store_map::kMarketRateNames;
      break;
    case 4:
      names = store_map::kAreaMeasureNames;
      break;
    case 5:
      names = store_map::kGrowthRateNames;
      break;
    case 7:
      names = store_map::kGlobalRecoveryNames;
      break;
    default:
      return {};
  }
  // The stored count is not taken at face value: a negative one becomes 0 and one beyond the name
  // array is cut to its size, so names->name(n) stays within 1..count.
  const int count = std::clamp<int>(session.state.project_header[static_cast<std::size_t>(list)], 0, names->count);
  std::vector<std::string> entries;
  // Names are numbered from 1 and the vector from 0, so the entry number that pickReference()
  // returns is also the number of the name in the store.
  for (int n = 1; n <= count; ++n) entries.push_back(session.store.get(names->name(n)));
  return entries;
}

int pickReference(Session& session, const std::vector<std::string>& entries, int startEntry, bool flushBeforeKey,
                  const std::function<void(const Key&)>& keyTrap) {
  Screen& screen = session.screen();
  // Cursor place and visibility are noted before the first print, because callers such as
  // openReferenceList() go on writing at the cursor once the list has closed.
  const CursorPlace back = cursorOf(screen);
  const bool wasVisible = screen.cursorVisible();
  // What the list covers is put back when it closes, so that the page's own
  // texts and values beneath it are not lost.
  constexpr int kListLastRow = kListFirstRow + kListRowsPerColumn - 1;
  constexpr int kListWidth = kListAreaLastColumn - kListTitleColumn + 1;
  // 18 rows (4..21) by 15 columns (66..80), the largest area the list can paint. It has to be
  // filled before the title is printed, or the title would be saved as page content.
  std::array<std::array<Cell, kListWidth>, kListLastRow - kListTitleRow + 1> covered{};
  for (int row = kListTitleRow; row <= kListLastRow; ++row) {
    for (int column = kListTitleColumn; column <= kListAreaLastColumn; ++column) {
      covered[static_cast<std::size_t>(row - kListTitleRow)][static_cast<std::size_t>(column - kListTitleColumn)] =
          screen.cell(row, column);
    }
  }
  screen.printAt(kListTitleRow, kListTitleColumn, "Available Refs:");
  // Three columns hold the largest list (50 expenses) and "Exit".
  const int count = std::min(static_cast<int>(entries.size()), kMaxListEntries);
  // This early return leaves the title and "None" standing, and neither row 25 nor the cursor's
  // visibility has been touched yet.
  if (count == 0) {
    screen.printAt(kListFirstRow, 72, "None");
    screen.locate(back.row, back.column);
    return 0;
  }
  screen.clearRow(25);
  screen.printAt(25, 1, fourArrowSelectionLine());
  // Cells are numbered down the columns from 0. Cell 20 lies at row 5 + 20 % 17 = 8 and column 67
  // + 5 * (20 / 17) = 72.
  auto rowOf = [](int cell) { return kListFirstRow + cell % kListRowsPerColumn; };
  auto columnOf = [](int cell) { return kListFirstColumn + kListColumnStep * (cell / kListRowsPerColumn); };
  for (int i = 0; i < count; ++i) {
    screen.printAt(rowOf(i), columnOf(i), formatTemplate("\\  \\", entries[static_cast<std::size_t>(i)]));
  }
  // Cells 0..count-1 hold the entries, cell `count` holds "Exit".
  const int exitCell = count;
  screen.printAt(rowOf(exitCell), columnOf(exitCell), "Exit");

  // The start entry counts from 1 and cells from 0. A start of 0 (nothing picked before) or one
  // beyond a list that has since become shorter falls back to the first cell.
  int cell = startEntry >= 1 && startEntry <= count ? startEntry - 1 : 0;
  screen.setCursorVisible(true);
  int picked = 0;
  for (;;) {
    screen.locate(rowOf(cell), columnOf(cell));
    const Key key = waitForKey(session, flushBeforeKey);
    const int rowInColumn = cell % kListRowsPerColumn;
    if (key.isScan(keys::kUp)) {
      // Above the first row to the last row of the previous column; from the
      // first entry to "Exit".
      cell = cell == 0 ? exitCell : cell - 1;
    } else if (key.isScan(keys::kDown)) {
      // Stepping by cell number crosses from the foot of one column to the head of the next
      // without extra code, and "Exit" wraps to the first entry.
      cell = cell == exitCell ? 0 : cell + 1;
    } else if (key.isScan(keys::kRight)) {
      // The comparison is with exitCell, so "Exit" can be reached sideways too. With 20 entries
      // (exitCell 20), Right moves cell 3 to 20, but cell 4 would need 21 and goes to cell 5
      // instead.
      if (cell + kListRowsPerColumn <= exitCell) {
        cell += kListRowsPerColumn;
      } else {
        // Beyond the last column: the next row of the first column.
        const int next = rowInColumn + 1;
        // Wraps to the first cell when the next row lies below row 17 of the column or beyond
        // "Exit" in a short list.
        cell = next < kListRowsPerColumn && next <= exitCell ? next : 0;
      }
    } else if (key.isScan(keys::kLeft)) {
      if (cell >= kListRowsPerColumn) {
        cell -= kListRowsPerColumn;
      } else if (rowInColumn == 0) {
        // Left on the first entry goes to "Exit", as Up does there.
        cell = exitCell;
      } else {
        // Before the first column: the previous row of the last column holding it.
        const int previous = rowInColumn - 1;
        // The division counts how many whole columns fit between the previous row and "Exit". With
        // exitCell 20, Left from cell 3 gives previous 2 and (20 - 2) / 17 = 1, so cell 19; from
        // cell 5 it gives previous 4 and 16 / 17 = 0, so cell 4.
        cell = previous + kListRowsPerColumn * ((exitCell - previous) / kListRowsPerColumn);
      }
    } else if (key.isPlain(keys::kEnter)) {
      const int row = rowOf(cell);
      const int column = columnOf(cell);
      // Works the entry number back from the screen place and equals cell + 1. For cell 20 at row
      // 8, column 72: (8 - 4) + 17 * 5 / 5 = 21. The division is exact because columns differ by
      // multiples of 5; the 4 is the row above kListFirstRow, so it must follow if the list moves.
      picked = cell == exitCell ? 0 : (row - 4) + kListRowsPerColumn * (column - kListFirstColumn) / kListColumnStep;
      break;
    } else if (key.extended && keyTrap) {
      // The trap gets the key but cannot close the list by returning; the loop then sets the
      // cursor on the same cell again.
      keyTrap(key);
    }
  }
  // The lowest row that was painted: with 3 entries "Exit" is cell 3 on row 8, and with 17 or more
  // cells the first column reaches row 21. Rows below it were not changed and need no restoring.
  const int lastRow = rowOf(std::min(exitCell, kListRowsPerColumn - 1));
  for (int row = kListTitleRow; row <= lastRow; ++row) {
    for (int column = kListTitleColumn; column <= kListAreaLastColumn; ++column) {
      const Cell& kept =
          covered[static_cast<std::size_t>(row - kListTitleRow)][static_cast<std::size_t>(column - kListTitleColumn)];
      // Character and attribute both go back, since the page may have coloured the cells beneath
      // the list.
      screen.setCell(row, column, kept.ch, kept.attr);
    }
  }
  // Row 25 was not saved, so its earlier text is gone; run() shows the prompt again after a list
  // that ended without a pick.
  screen.clearRow(25);
  screen.setCursorVisible(wasVisible);
  screen.locate(back.row, back.column);
  return picked;
}

ScreenPageEngine::ScreenPageEngine(Session& session, PageEngineStyle style)
    : session_(session),
      style_(std::move(style)),
      imageAttribute_(session.screen().cellOn(0, 1, 1).attr),
      monochrome_(session.screen().monochrome()) {
  // Must come before resetFieldState(), which sizes the per-field vectors from max_fields.
  style_.max_fields = std::max(1, style_.max_fields);
  resetFieldState();
}

void ScreenPageEngine::resetFieldState() {
  // One element more than max_fields, so that field numbers from 1 index directly; element 0 stays
  // unused.
  required_.assign(static_cast<std::size_t>(style_.max_fields) + 1, false);
  picked_.assign(static_cast<std::size_t>(style_.max_fields) + 1, 0);
  // Stands for "no field placed yet", so the first placement in a box group counts as entering it
  // and looks for the marked box.
  previousKind_ = -1;
  previousGroupRow_ = 0;
  previousColumn_ = 0;
}

void ScreenPageEngine::loadPage(const PageParameters& parameters) {
  parameters_ = parameters;
  // Drops the table of an earlier page built in memory; otherwise descriptor() would go on reading
  // it instead of the records loaded below.
  memoryFields_.reset();
  parameters_.table_record_count = std::clamp(parameters_.table_record_count, 1, screen_files::kMaxFieldRecords);
  // The field count is held both to the per-field vectors and to what the loaded records can
  // contain, so descriptor() does not read past the table.
  parameters_.field_count =
      std::clamp(parameters_.field_count, 0,
                 std::min(style_.max_fields, parameters_.table_record_count * screen_files::kDescriptorsPerRecord));
  resetFieldState();
  screen_files::loadFieldRecords(session_, style_.files, parameters_.first_table_record,
                                 parameters_.table_record_count);
  // Runs after the records are loaded, because descriptor() reads them. In UPDATE_ENTRY the flags
  // stay false, which makes pageComplete() true from the start.
  if (session_.state.entry_mode() != mode::UPDATE_ENTRY) {
    for (int field = 1; field <= parameters_.field_count; ++field) {
      if (descriptor(field).optional == 0) setRequired(field, true);
    }
  }
}

void ScreenPageEngine::loadPage(const PageParameters& parameters, std::vector<FieldDescriptor> fields) {
  parameters_ = parameters;
  // Taken before the vector is moved away below. A field_count of 0 or less means all fields
  // given, up to max_fields; a larger count than available is cut.
  const int available = std::min(style_.max_fields, static_cast<int>(fields.size()));
  parameters_.field_count =
      parameters_.field_count <= 0 ? available : std::min(parameters_.field_count, available);
  // Has to precede the descriptor() calls below, which choose their source by whether this table
  // is present.
  memoryFields_ = std::move(fields);
  resetFieldState();
  if (session_.state.entry_mode() != mode::UPDATE_ENTRY) {
    for (int field = 1; field <= parameters_.field_count; ++field) {
      if (descriptor(field).optional == 0) setRequired(field, true);
    }
  }
}

FieldDescriptor ScreenPageEngine::descriptor(int field) const {
  // A field outside 1..field_count yields a default descriptor instead of a read outside the
  // table.
  if (!validField(field)) return FieldDescriptor{};
  if (memoryFields_) return (*memoryFields_)[static_cast<std::size_t>(field - 1)];
  // Read afresh on each call, so a page that loads other records during run() is seen at the next
  // placement.
  return screen_files::readDescriptor(session_.store, field);
}

void ScreenPageEngine::paintImage(int page) {
  Screen& screen = session_.screen();
  screen_files::loadImage(session_, style_.files, page);
  // Writing starts at the image's first row, so the cursor is noted and put back for a caller in
  // the middle of a field.
  const CursorPlace back = cursorOf(screen);
  screen.locate(style_.files.first_row, 1);
  screen.writeCells(screen_files::pageText(session_.store, style_.files, screen_files::kImageArea), imageAttribute_);
  screen.locate(back.row, back.column);
}

void ScreenPageEngine::drawFill(int field) {
  const FieldDescriptor d = descriptor(field);
  // Boxes and reference-only fields have no typed width to fill and are left as they are.
  if (!d.isTyped()) return;
  const std::string& fill = session_.state.fill_strings[static_cast<std::size_t>(d.fillIndex())];
  std::string text;
  for (int i = 0; i < d.width; ++i) text += fill;
  session_.screen().printAt(d.row, d.column, text);
}

bool ScreenPageEngine::required(int field) const {
  // An unknown field number reads as not required, and setRequired() ignores one, so pages may
  // pass a number without checking it first.
  return field >= 1 && field <= style_.max_fields && required_[static_cast<std::size_t>(field)];
}

void ScreenPageEngine::setRequired(int field, bool isRequired) {
  if (field >= 1 && field <= style_.max_fields) required_[static_cast<std::size_t>(field)] = isRequired;
}

bool ScreenPageEngine::pageComplete() const {
  // The engine does not clear a flag when a field is entered: run() returns ENTERED and the page
  // calls clearRequired() once it accepts the value. Without that call the page stays incomplete.
  for (int field = 1; field <= parameters_.field_count; ++field) {
    if (required(field)) return false;
  }
  return true;
}

int ScreenPageEngine::pickedReference(int field) const {
  // 0 means nothing picked, which pickReference() in turn takes as "start on the first entry".
  return field >= 1 && field <= style_.max_fields ? picked_[static_cast<std::size_t>(field)] : 0;
}

void ScreenPageEngine::setPickedReference(int field, int entry) {
  if (field >= 1 && field <= style_.max_fields) picked_[static_cast<std::size_t>(field)] = entry;
}

std::string ScreenPageEngine::promptText(int field) const {
  const FieldDescriptor d = descriptor(field);
  std::string text;
  // Disappears once the page has cleared the field's flag, and is not shown in other entry modes
  // even while a field is required.
  if (session_.state.entry_mode() == mode::FIRST_ENTRY && required(field)) text += "Required Input:";
  switch (d.fieldKind()) {
    case FieldKind::REFERENCE_ONLY:
      text += "Press [F1] to enter by reference";
      break;
    case FieldKind::BOX_GROUP:
      text += "Locate with ";
      text += glyph::kUpArrow;
      text += " and ";
      text += glyph::kDownArrow;
      text += " and select with ";
      text += glyph::kEnter;
      break;
    case FieldKind::SINGLE_BOX:
      text += "Select with ";
      text += glyph::kEnter;
      break;
    case FieldKind::TYPED_VALUE: {
      // The page's own words win; empty words fall back to the text built from width and data
      // type, such as "Enter 12 numeric characters". The [F1] hint below is added in both cases.
      const std::string words = style_.typed_words ? style_.typed_words(field) : std::string();
      if (!words.empty()) {
        text += words;
      } else {
        text += formatTemplate("Enter ## ", static_cast<int>(d.width));
        text += d.data_type == 0 ? "integer " : d.data_type == 1 ? "numeric " : "alphameric ";
        text += "characters";
      }
      if (d.reference_list != 0) text += ", or [F1] to enter by reference";
      break;
    }
    default:
      break;
  }
  if (d.ins_del == 1) text += ", Ins";
  if (d.ins_del == 2) text += ", Del";
  if (d.ins_del == 3) text += style_.ins_and_del_words;
  if (style_.prompt_addition) text += style_.prompt_addition(field);
  return text;
}

void ScreenPageEngine::showPrompt() {
  Screen& screen = session_.screen();
  const CursorPlace back = cursorOf(screen);
  // Blanks go first because a shorter prompt would leave the tail of the previous one, or of a
  // refusal, on the row.
  screen.printAt(25, 1, std::string(79, ' '));
  screen.printAt(25, 1, promptText(parameters_.current_field));
  // Printed after the prompt, so it overwrites whatever part of a long prompt reaches column 61.
  if (parameters_.page == 1 && style_.renewals_on_first_page) screen.printAt(25, 61, "[Ctrl-End]=Renewals");
  screen.locate(back.row, back.column);
}

Key ScreenPageEngine::readKey() { return waitForKey(session_, style_.flush_before_key); }

// Finds where the cursor belongs when it enters a box group and makes that the current field; true
// tells run() to place again. It searches the cursor's column, so run() must have located the
// cursor on the group first.
bool ScreenPageEngine::markedGroupRedirect(const FieldDescriptor& d) {
  Screen& screen = session_.screen();
  const int column = screen.cursorColumn();
  const int first = std::max(1, d.groupFirstRow());
  const int last = std::min(Screen::kRows, d.groupLastRow());
  int target = d.groupDefaultField();
  for (int row = first; row <= last; ++row) {
    if (screen.cell(row, column).ch == 'X') {
      // Counts on the fields of a group being numbered in row order, one per row. From field 7 on
      // row 10, an "X" on row 12 gives 7 + 12 - 10 = 9.
      target = parameters_.current_field + row - d.row;
      break;
    }
  }
  // Staying put returns false; returning true for the current field would make run() place it
  // again for nothing.
  if (!validField(target) || target == parameters_.current_field) return false;
  parameters_.current_field = target;
  return true;
}

bool ScreenPageEngine::leaveAllowed(PageAction action) {
  if (session_.state.entry_mode() == mode::UPDATE_ENTRY) return true;
  if (action == PageAction::HOME && !style_.home_needs_complete_page) return true;
  // Home has its own switch above, and RENEWALS needs a complete page whatever the style says;
  // this switch covers PgDn, PgUp and End.
  if (action != PageAction::HOME && action != PageAction::RENEWALS && !style_.page_keys_need_complete_page) {
    return true;
  }
  if (pageComplete()) return true;
  Screen& screen = session_.screen();
  const CursorPlace back = cursorOf(screen);
  screen.clearRow(25);
  // The refusal stays on row 25 while run() goes on waiting, until a step shows the prompt again.
  screen.printAt(25, 1, style_.refusal_text ? style_.refusal_text(action) : std::string(kRefusal));
  screen.bell();
  screen.locate(back.row, back.column);
  return false;
}

PageResult ScreenPageEngine::result(PageAction action) const {
  PageResult r;
  r.action = action;
  r.field = parameters_.current_field;
  return r;
}

std::optional<PageResult> ScreenPageEngine::lineEditor(const FieldDescriptor& d, char first) {
  Screen& screen = session_.screen();
  const FieldDataType type = d.dataType();
  // Held to 36, the size of the buffer, so count cannot run past its end.
  const int width = std::clamp<int>(d.width, 1, 36);
  const char fill = fillCharacter(session_, d.fillIndex());
  const CursorPlace start = cursorOf(screen);
  // Positions from count onward are kept blank: Backspace blanks what it removes, so a finished
  // entry is followed by blanks alone.
  std::string buffer(36, ' ');
  int count = 1;
  buffer[0] = first;
  screen.setCell(start.row, start.column, static_cast<std::uint8_t>(first));
  for (int i = 1; i < width; ++i) screen.setCell(start.row, start.column + i, static_cast<std::uint8_t>(fill));
  for (;;) {
    // The cursor stands on the next free position, which is one past the field when it is full;
    // further characters are then ignored until Backspace makes room.
    screen.locate(start.row, start.column + count);
    const Key key = readKey();
    if (key.isPlain(keys::kBackspace)) {
      if (count > 0) {
        --count;
        buffer[static_cast<std::size_t>(count)] = ' ';
        screen.setCell(start.row, start.column + count, static_cast<std::uint8_t>(fill));
      }
    } else if (key.isPlain(keys::kEsc)) {
      return result(PageAction::ESCAPE);
    } else if (key.isPlain(keys::kEnter)) {
      // Enter on an emptied entry is ignored for a required kind of field (optional 0) outside
      // UPDATE_ENTRY, so the user has to type something or press Esc.
      if (count > 0 || session_.state.entry_mode() == mode::UPDATE_ENTRY || d.optional != 0) break;
    } else if (!key.extended && count < width && continuesEntry(type, key.code)) {
      buffer[static_cast<std::size_t>(count)] = static_cast<char>(key.code);
      screen.setCell(start.row, start.column + count, static_cast<std::uint8_t>(key.code));
      ++count;
    }
  }
  screen.locate(start.row, start.column + count);
  // Tells run() that nothing was entered: the page gets no ENTERED, and its value is not replaced
  // by blanks.
  if (count == 0) return std::nullopt;
  PageResult r = result(PageAction::ENTERED);
  r.entry_kind = EntryKind::TYPED_VALUE;
  r.text = buffer;
  r.length = count;
  // entered() cuts the text by r.length, so text and length must be set before this line.
  r.number = entryNumber(type, r.entered());
  return r;
}

std::optional<PageResult> ScreenPageEngine::openReferenceList(const FieldDescriptor& d) {
  const int list = d.referenceListOpened();
  const std::vector<std::string> entries =
      style_.reference_entries ? style_.reference_entries(list) : storeReferenceEntries(session_, list);
  const int field = parameters_.current_field;
  // A reference-only field reopens the list on its remembered pick; a typed field, whose value may
  // have been typed since, starts at the first entry.
  const int start = d.isReferenceOnly() ? pickedReference(field) : 0;
  const int entry = pickReference(session_, entries, start, style_.flush_before_key, style_.reference_key_trap);
  // Filters out 0, the answer for "Exit" and for an empty list, before entry - 1 is used as an
  // index.
  if (entry < 1 || entry > static_cast<int>(entries.size())) return std::nullopt;
  const std::string& mnemonic = entries[static_cast<std::size_t>(entry - 1)];
  std::string shown = mnemonic;
  // Sets the mnemonic to the right edge of a wider typed field: "ABC" in width 6 is shown after 3
  // blanks, which also cover the fill characters. The result carries the mnemonic without them.
  if (d.isTyped() && d.width > 4 && static_cast<int>(mnemonic.size()) < d.width) {
    shown = std::string(static_cast<std::size_t>(d.width) - mnemonic.size(), ' ') + mnemonic;
  }
  Screen& screen = session_.screen();
  // pickReference() has put the cursor back on the field, so this is the field's place and not the
  // list's.
  const CursorPlace at = cursorOf(screen);
  screen.printAt(at.row, at.column, shown);
  screen.locate(at.row, at.column);
  setPickedReference(field, entry);
  PageResult r = result(PageAction::ENTERED);
  r.entry_kind = EntryKind::REFERENCE;
  r.reference = entry;
  r.text = mnemonic;
  r.length = static_cast<int>(mnemonic.size());
  return r;
}

PageResult ScreenPageEngine::run() {
  // Without fields there is nothing to place, and the modulo by field_count at Enter would divide
  // by zero.
  if (parameters_.field_count < 1) throw std::logic_error("an input page without fields");
  Screen& screen = session_.screen();
  if (!validField(parameters_.current_field)) parameters_.current_field = 1;
  // PLACE reads the descriptor and sets the cursor, PROMPT draws row 25, WAIT reads a key. A key
  // that changes the field goes back to PLACE, one that disturbed row 25 to PROMPT; the others
  // stay in WAIT.
  Step step = Step::PLACE;
  FieldDescriptor d;
  CursorPlace place{1, 1};
  int redirects = 0;
  for (;;) {
    if (step == Step::PLACE) {
      d = descriptor(parameters_.current_field);
      const int row = parameters_.row_override > 0 ? parameters_.row_override : d.row;
      // An override serves one placement; left in place it would pin later fields to the same row.
      parameters_.row_override = 0;
      screen.locate(row, d.column);
      // Entering a box group lands on its marked box, or on its field for no mark.
      const bool sameGroup =
          previousKind_ == static_cast<int>(FieldKind::BOX_GROUP) && previousGroupRow_ == d.groupFirstRow() &&
          previousColumn_ == d.column;
      previousKind_ = d.kind;
      previousGroupRow_ = d.groupFirstRow();
      previousColumn_ = d.column;
      // The previous values were updated just above, so a redirect within the group is not
      // redirected again. The limit of field_count ends the chain should default fields lead from
      // group to group.
      if (d.isBoxGroup() && !sameGroup && redirects < parameters_.field_count && markedGroupRedirect(d)) {
        ++redirects;
        continue;
      }
      place = cursorOf(screen);
      step = Step::PROMPT;
    }
    if (step == Step::PROMPT) {
      showPrompt();
      step = Step::WAIT;
    }
    // Repeated for each key, because the line editor leaves the cursor behind the typed text.
    screen.locate(place.row, place.column);
    screen.setCursorVisible(true);
    const Key key = readKey();
    const int field = parameters_.current_field;

    if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) return result(PageAction::ESCAPE);

    if (key.isPlain(keys::kEnter)) {
      if (d.isBoxGroup()) {
        const int first = std::max(1, d.groupFirstRow());
        const int last = std::min(Screen::kRows, d.groupLastRow());
        // One box per group: the old mark is wiped before the new one is set. The "X" on screen is
        // what markedGroupRedirect() later looks for.
        for (int row = first; row <= last; ++row) screen.setCell(row, place.column, ' ');
        screen.setCell(place.row, place.column, 'X');
        PageResult r = result(PageAction::ENTERED);
        r.entry_kind = EntryKind::GROUP_BOX;
        return r;
      }
      if (d.isSingleBox()) {
        screen.setCell(place.row, place.column, 'X');
        PageResult r = result(PageAction::ENTERED);
        r.entry_kind = EntryKind::SINGLE_BOX;
        return r;
      }
      // Without a valid enter_field the next field follows, and the last wraps to the first: field
      // 8 of 8 gives 8 % 8 + 1 = 1.
      parameters_.current_field = validField(d.enter_field) ? d.enter_field : field % parameters_.field_count + 1;
      if (style_.enter_keeps_row) parameters_.row_override = place.row;
      step = Step::PLACE;
      continue;
    }

    if (!key.extended && key.code != keys::kBackspace) {
      // The first character is judged here and handed on to lineEditor(), which shows it at once;
      // characters that cannot start the entry are dropped.
      if (d.isTyped() && startsEntry(d.dataType(), key.code)) {
        // An empty entry leaves the stored value; the field waits for keys again.
        if (auto entry = lineEditor(d, static_cast<char>(key.code))) return *entry;
        step = Step::PROMPT;
      }
      continue;
    }
    if (!key.extended) continue;

    switch (key.code) {
      case keys::kF8:
        showHelp();
        break;
      case keys::kF1:
        // The page is asked first. PLACE reads the descriptor again, so d is not used after the
        // page may have changed the table.
        if (style_.page_f1 && style_.page_f1(field)) {
          step = Step::PLACE;
          break;
        }
        if (d.referenceListOpened() != 0) {
          if (auto entry = openReferenceList(d)) return *entry;
          step = Step::PROMPT;
        }
        break;
      case keys::kUp:
      case keys::kDown: {
        const int next = key.code == keys::kUp ? d.up_field : d.down_field;
        // 0 hands the decision to the page without a check for completeness; a nonzero number
        // outside the page's fields just ignores the key.
        if (next == 0) return result(key.code == keys::kUp ? PageAction::UP_FROM_PAGE : PageAction::DOWN_FROM_PAGE);
        if (validField(next)) {
          parameters_.current_field = next;
          step = Step::PLACE;
        }
        break;
      }
      case keys::kLeft:
      case keys::kRight: {
        const int next = key.code == keys::kLeft ? d.left_field : d.right_field;
        if (validField(next)) {
          parameters_.current_field = next;
          // Sideways moves keep the cursor's row, even where the target field's descriptor names
          // another one.
          parameters_.row_override = place.row;
          step = Step::PLACE;
        }
        break;
      }
      case keys::kPgDn:
        if (leaveAllowed(PageAction::PAGE_DOWN)) return result(PageAction::PAGE_DOWN);
        break;
      case keys::kPgUp:
        if (leaveAllowed(PageAction::PAGE_UP)) return result(PageAction::PAGE_UP);
        break;
      case keys::kHome:
        if (leaveAllowed(PageAction::HOME)) return result(PageAction::HOME);
        break;
      case keys::kEnd:
        if (leaveAllowed(PageAction::END)) return result(PageAction::END);
        break;
      case keys::kCtrlEnd:
        // leaveAllowed() stands last because it prints a refusal and rings the bell, which must
        // not happen on pages that do not offer the key.
        if (parameters_.page == 1 && style_.renewals_on_first_page && leaveAllowed(PageAction::RENEWALS)) {
          return result(PageAction::RENEWALS);
        }
        break;
      case keys::kIns:
        if (d.allowsInsert()) return result(PageAction::INSERT);
        break;
      case keys::kDel:
        if (d.allowsDelete()) return result(PageAction::DELETE);
        break;
      default:
        break;
    }
  }
}

void ScreenPageEngine::showHelp() {
  Screen& screen = session_.screen();
  if (style_.files.help_file.empty()) return;
  if (monochrome_) {
    screen.bell();
    return;
  }
  const CursorPlace back = cursorOf(screen);
  // Colour and border are noted before the change for monitor_type 2 and put back on leaving,
  // whichever monitor is in use.
  const std::uint8_t attribute = screen.attribute();
  const int border = screen.border();
  // Help is drawn on video page 1, so the input page on page 0 stays intact and needs no
  // repainting. The switch has to come before the header is written.
  screen.setActivePage(1);
  screen.setVisiblePage(1);
  if (session_.state.monitor_type == 2) {
    screen.setColor(7, 1);
    screen.setBorder(9);
  }
  screenHeader(session_, style_.help_title, 2, style_.help_title_column);
  screen.printAt(25, 1, kHelpContinueLine);
  for (const int page : parameters_.help_pages) {
    if (page == 0) break;
    screen_files::loadHelpPage(session_, style_.files, page);
    screen.locate(style_.files.first_row, 1);
    screen.writeCells(screen_files::pageText(session_.store, style_.files, screen_files::kHelpPageArea),
                      screen.attribute());
    screen.locate(25, 71);
    // Esc leaves help at once; another key shows the next page, or ends help after the last.
    if (readKey().isPlain(keys::kEsc)) break;
  }
  // Back to page 0 first, so that the cursor is then set on the input page.
  screen.setActivePage(0);
  screen.setVisiblePage(0);
  screen.setAttribute(attribute);
  screen.setBorder(border);
  screen.locate(back.row, back.column);
}

}  // namespace lr
