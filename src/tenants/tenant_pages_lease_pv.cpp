// Lease Present Value Expenses: whether the tenant is subject to the analysis, and its expense items.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"
#include "tenants/lease_pv_file.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

// Serves both the question and the expense page.
constexpr std::array<int, 3> kQuestionHelp{kGeneralHelpPage, 0, 0};

// The question: Yes on row 7, No on row 8, the boxes in column 53.
constexpr int kYesRow = 7;
constexpr int kNoRow = 8;
constexpr int kQuestionColumn = 21;
constexpr int kBoxColumn = 53;
// Column 41 is 20 characters into both question lines, where "subject to" and "analysis" stand.
// The replacement words have the same lengths, 10 and 8, so they cover the old ones exactly and
// leave the boxes in place.
constexpr int kUpdateWordsColumn = 41;
constexpr std::array<int, 2> kQuestionRows{kYesRow, kNoRow};
// Every tenant is subject to the analysis: the question asks whether the
// expenses are to be updated.
constexpr int kEveryTenant = 2;

// The expense page: rows 8..17, one expense each.
constexpr int kImage = 22;
constexpr int kFieldTable = 23;
constexpr int kFieldCount = 6;
constexpr int kFirstRow = 8;
constexpr int kRows = LeasePresentValueRecord::kEntries;
// Both ends count: with start year 95, the years 95 to 125 are accepted.
constexpr int kYearsInAnalysis = 30;

// The values are the page's field numbers, and their order matters: take() treats LESSOR and above
// as the boxes that end a row.
enum Field : int { NAME = 1, AMOUNT = 2, MONTH = 3, YEAR = 4, LESSOR = 5, LESSEE = 6 };

// One row of the page as the user typed it.
struct ExpenseRow {
  std::string name;  // without trailing blanks
  float amount = 0.0f;  // 0 and above
  bool lessee = false;  // the lessee's: a negative amount
  int month = 0;
  int year = 0;
  // The lessee flag is left out, so choosing a side on an otherwise empty row does not make it
  // count as filled.
  bool filled() const { return !name.empty() || amount != 0.0f || month != 0 || year != 0; }
};

// Asks the question and then edits the expenses in rows_, a working copy of the entries in the
// session's store. loadExpenses fills the copy and keepExpenses writes it back, so typed values
// reach the store only when the page is left by a key other than Esc. The engine holds the fields
// of one row at a time, and moveToRow shifts them to the row being edited.
class LeasePresentValuePage {
 public:
  explicit LeasePresentValuePage(TenantInput& input)
      : input_(input), session_(input.session), state_(input.session.state), record_(input.record) {}

  PageMove show() {
    const bool everyTenant = state_.lease_pv_mode() == kEveryTenant;
    // Set before the question is drawn, so that it opens on Yes.
    if (everyTenant) record_.setLeaseInt(lease_int::kLeasePresentValue, 1);
    for (;;) {
      drawQuestion(everyTenant);
      const bool subject = record_.leaseInt(lease_int::kLeasePresentValue) == 1;
      const BoxAnswer answer = askBoxes(input_, kQuestionRows, kBoxColumn, subject ? kYesRow : kNoRow, kQuestionHelp);
      if (answer.move) return *answer.move;
      markBox(session_, kYesRow, kBoxColumn, answer.row == kYesRow ? 'X' : ' ');
      markBox(session_, kNoRow, kBoxColumn, answer.row == kNoRow ? 'X' : ' ');
      if (answer.row == kNoRow) {
        // When every tenant is subject, No only means that the expenses are not updated, so the
        // flag stays 1.
        if (!everyTenant) record_.setLeaseInt(lease_int::kLeasePresentValue, 0);
        return PageMove::NEXT;
      }
      record_.setLeaseInt(lease_int::kLeasePresentValue, 1);
      // Without a move the user paged up from the expenses, and the loop draws the question again.
      if (const auto move = showExpenses()) return *move;
    }
  }

 private:
  void drawQuestion(bool everyTenant) {
    drawPageHeading(input_, pageRow(TenantPage::LEASE_PV_EXPENSES).title);
    Screen& screen = session_.screen();
    screen.printAt(kYesRow, kQuestionColumn, "Will this tenant be subject to [ ] Yes");
    screen.printAt(kNoRow, kQuestionColumn, "Lease Present Value analysis ? [ ] No");
    if (everyTenant) {
      screen.printAt(kYesRow, kUpdateWordsColumn, "updating  ");
      screen.printAt(kNoRow, kUpdateWordsColumn, "expenses");
    }
    const bool subject = record_.leaseInt(lease_int::kLeasePresentValue) == 1;
    markBox(session_, subject ? kYesRow : kNoRow, kBoxColumn);
  }

  // ----------------------------------------------------------- the expenses

  // nullopt: back to the question (PgUp).
  std::optional<PageMove> showExpenses() {
    loadExpenses();
    drawExpenses();
    for (;;) {
      const PageResult result = input_.engine.run();
      switch (result.action) {
        case PageAction::ENTERED:
          take(result);
          break;
        case PageAction::UP_FROM_PAGE:
          // The field is carried along, so the cursor stays in its column. On the first row Up
          // does nothing, as Down does on the last.
          if (row_ > 1) moveToRow(row_ - 1, result.field);
          break;
        case PageAction::DOWN_FROM_PAGE:
          if (row_ < kRows) moveToRow(row_ + 1, result.field);
          break;
        // Handled apart from the other leaving keys because those run keepExpenses: Esc drops what
        // was typed since the rows were loaded.
        case PageAction::ESCAPE:
          return PageMove::ABANDON;
        default:
          if (const auto move = leavingMove(result.action)) {
            keepExpenses();
            if (*move == PageMove::PREVIOUS) return std::nullopt;
            return *move;
          }
          break;
      }
    }
  }

  // The record being entered, or else the tenant's record of the file (the
  // entries cleared when it has none or the file does not hold it).
  void loadExpenses() {
    ResidentStore& store = session_.store;
    // A pending record means the store already holds entries kept earlier in this tenant's input;
    // reading the file again would overwrite them.
    if (input_.entry.pending_lpv_record == 0) {
      // Clears the store first, so a tenant without a record does not start with entries left from
      // another.
      LeasePresentValueRecord().toStore(store);
      const float number = record_.leaseSingle(lease_single::kLeasePresentValueRecord);
      if (number != 0.0f) {
        LeasePresentValueFile file = LeasePresentValueFile::ofProject(session_);
        if (const auto r = file.recordOfTenant(number)) {
          file.loadRecord(*r);
        } else {
          // A number the file does not hold is reset to 0, and keepExpenses can then assign a new
          // record.
          record_.setLeaseSingle(lease_single::kLeasePresentValueRecord, 0.0f);
        }
      }
    }
    const float count = record_.leaseSingle(lease_single::kLeasePresentValueEntryCount);
    // The count comes from the record as a float, so it is held to 0..kRows before it is used to
    // index rows_.
    const int entries = std::isfinite(count) ? std::clamp(value_codes::wholeCode(count), 0, kRows) : 0;
    rows_ = {};
    for (int k = 1; k <= entries; ++k) {
      const LeasePresentValueEntry e = readLeasePresentValueEntry(store, k);
      ExpenseRow& row = rows_[static_cast<std::size_t>(k - 1)];
      row.name = withoutTrailingBlanks(e.name);
      // The sign is split off into the lessee flag: a stored -500 becomes amount 500 on the
      // lessee's side. keepExpenses puts it back.
      row.amount = std::isfinite(e.amount) ? std::fabs(e.amount) : 0.0f;
      row.lessee = e.amount < 0.0f;
      const YearMonth date = value_codes::decodeYearMonth(e.date);
      row.month = date.month;
      row.year = date.year;
    }
  }

  // The rows kept, in their order, become the entries 1, 2, ...: a row needs
  // a name, an amount and a date within the analysis. With entries, the
  // tenant's record is the one to write when the tenant is saved (a new
  // record at the end when it has none the file holds).
  void keepExpenses() {
    ResidentStore& store = session_.store;
    const int firstYear = state_.start_year();
    int kept = 0;
    for (const ExpenseRow& row : rows_) {
      if (row.name.empty() || row.amount == 0.0f) continue;
      // take() accepts any whole month or year from 0 up, so this is where the range is enforced;
      // a row outside it is dropped without a message.
      if (row.year < firstYear || row.year > firstYear + kYearsInAnalysis || row.month < 1 || row.month > 12) continue;
      LeasePresentValueEntry e;
      e.name = row.name;
      e.amount = row.lessee ? -row.amount : row.amount;
      e.date = YearMonth{row.year, row.month}.encoded();
      // Counting only the kept rows closes the gaps: if rows 1 and 3 qualify, they become entries
      // 1 and 2.
      writeLeasePresentValueEntry(store, ++kept, e);
    }
    // Blanks the entries after the last kept one, which would otherwise still hold rows from
    // before.
    for (int k = kept + 1; k <= kRows; ++k) writeLeasePresentValueEntry(store, k, LeasePresentValueEntry{});
    record_.setLeaseSingle(lease_single::kLeasePresentValueEntryCount, static_cast<float>(kept));
    // With nothing kept no record number is assigned, so an empty list does not claim a new
    // record.
    if (kept == 0) return;
    const LeasePresentValueFile file = LeasePresentValueFile::ofProject(session_);
    const int records = file.recordCount();
    const float number = record_.leaseSingle(lease_single::kLeasePresentValueRecord);
    if (!file.recordOfTenant(number)) {
      // Records count from 1, so with 12 in the file the new one gets number 13.
      record_.setLeaseSingle(lease_single::kLeasePresentValueRecord, static_cast<float>(records + 1));
    }
    // From here on loadExpenses takes the entries from the store instead of the file.
    input_.entry.pending_lpv_record = value_codes::wholeCode(record_.leaseSingle(lease_single::kLeasePresentValueRecord));
  }

  static PageParameters parameters() {
    return imagePageParameters(kImage, kFieldTable, 1, kFieldCount, kQuestionHelp);
  }

  // The descriptors are copied right after the page is loaded, since showRow and moveToRow both
  // work from that copy. moveToRow comes last because it loads the engine again with the fields of
  // row 1.
  void drawExpenses() {
    drawPageHeading(input_, pageRow(TenantPage::LEASE_PV_EXPENSES).title);
    loadFilePage(input_, parameters());
    fields_.clear();
    for (int f = 1; f <= kFieldCount; ++f) fields_.push_back(input_.engine.descriptor(f));
    for (int r = 1; r <= kRows; ++r) showRow(r);
    moveToRow(1, NAME);
  }

  int screenRow(int r) const { return kFirstRow + r - 1; }
  const FieldDescriptor& fieldOf(int f) const { return fields_[static_cast<std::size_t>(f - 1)]; }
  ExpenseRow& rowAt(int r) { return rows_[static_cast<std::size_t>(r - 1)]; }

  // The page's fields on row r, the cursor on `field`.
  void moveToRow(int r, int field) {
    row_ = std::clamp(r, 1, kRows);
    std::vector<FieldDescriptor> table = fields_;
    for (FieldDescriptor& d : table) d.row = static_cast<std::int16_t>(screenRow(row_));
    PageParameters p = parameters();
    p.current_field = field;
    input_.engine.loadPage(p, std::move(table));
  }

  void show(int r, int f, const std::string& text) {
    const FieldDescriptor& d = fieldOf(f);
    Screen& screen = session_.screen();
    if (text.empty()) {
      const std::string& fill = state_.fill_strings[static_cast<std::size_t>(d.optional)];
      // An empty fill string is replaced by a blank, without which the loop would never reach the
      // width. A fill longer than one character can overshoot, so the result is cut to the width.
      std::string filled;
      while (static_cast<int>(filled.size()) < d.width) filled += fill.empty() ? std::string(" ") : fill;
      screen.printAt(screenRow(r), d.column, filled.substr(0, static_cast<std::size_t>(d.width)));
    } else {
      screen.printAt(screenRow(r), d.column, rightAligned(text, d.width));
    }
  }

  void showRow(int r) {
    const ExpenseRow& row = rowAt(r);
    std::string name = row.name;
    // Padding the name to the full width keeps it at the left edge, because show() aligns text to
    // the right.
    if (!name.empty()) name.resize(static_cast<std::size_t>(fieldOf(NAME).width), ' ');
    show(r, NAME, name);
    show(r, AMOUNT, amountText(row.amount, fieldOf(AMOUNT).width));
    show(r, MONTH, row.month != 0 ? formatTemplate("##", row.month) : std::string());
    show(r, YEAR, row.year != 0 ? formatTemplate("###", row.year) : std::string());
    Screen& screen = session_.screen();
    // An empty row shows neither box marked, although its flag already stands for the lessor.
    screen.setCell(screenRow(r), fieldOf(LESSOR).column, row.filled() && !row.lessee ? 'X' : ' ');
    screen.setCell(screenRow(r), fieldOf(LESSEE).column, row.filled() && row.lessee ? 'X' : ' ');
  }

  // Stores one entry in the current row, redraws the row and moves the cursor. A refused value
  // leaves the row as it was, but the cursor still moves on.
  void take(const PageResult& result) {
    ExpenseRow& row = rowAt(row_);
    const auto typed = static_cast<float>(result.number);
    const bool whole = result.entry_kind == EntryKind::TYPED_VALUE && std::isfinite(typed) && typed == std::floor(typed);
    switch (result.field) {
      case NAME:
        row.name = withoutTrailingBlanks(result.entered());
        break;
      case AMOUNT:
        if (result.entry_kind == EntryKind::TYPED_VALUE && std::isfinite(typed)) {
          row.amount = std::fabs(typed);
          // A negative amount selects the lessee: -500 is kept as 500 with the flag set. A
          // positive one leaves the side already chosen.
          if (typed < 0.0f) row.lessee = true;
        }
        break;
      case MONTH:
        // Typing 0 empties the month again, as it does for the year.
        if (whole && typed >= 0.0f) row.month = static_cast<int>(typed);
        break;
      case YEAR:
        if (whole && typed >= 0.0f) row.year = static_cast<int>(typed);
        break;
      case LESSOR:
      case LESSEE:
        row.lessee = result.field == LESSEE;
        break;
      default:
        return;
    }
    showRow(row_);
    int next = result.field % kFieldCount + 1;
    // Either box ends the row and the cursor goes to the name on the next one; on the last row it
    // returns to that row's own name.
    if (result.field >= LESSOR) {
      next = NAME;
      if (row_ < kRows) ++row_;
    }
    moveToRow(row_, next);
  }

  TenantInput& input_;
  Session& session_;
  SharedState& state_;
  TenantRecord& record_;
  std::array<ExpenseRow, kRows> rows_{};
  std::vector<FieldDescriptor> fields_;
  // Counts from 1 and stays within 1..kRows, which rowAt relies on.
  int row_ = 1;
};

}  // namespace

PageMove showLeasePresentValuePage(TenantInput& input) { return LeasePresentValuePage(input).show(); }

}  // namespace lr
