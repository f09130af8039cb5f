// Lease Recoveries: the list of a tenant's base-lease or renewal recoveries, the method selection, the method
// pages, the global escalation page and the copy of the base lease's recoveries to the renewals.
#include <algorithm>
#include <array>
#include <string>

#include "background/recovery_pages.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

// Runs one list screen over the recoveries in the tenant record, base-lease or renewal by the
// record kind. show() redraws the rows from the record on each pass, lets chooseLine() pick one
// and turns its row into an action through lineAt(). editRecovery() works on a local copy: it
// chooses the method, runs that method's page and writes the copy back through store(). The stored
// count fixes the layout, so lineAt(), lastRow() and draw() must agree on the order of the rows.
// The page engine and the entry mode are shared with other pages.
constexpr int kRecoveries = tenant_layout::kRecoveriesPerKind;
constexpr int kFirstRow = 5;
constexpr int kRecoveryColumn = 19;
constexpr int kLineColumn = 31;
// The blank inside "[ ]": the bracket is printed at kLineColumn (31), so the mark and the cursor
// go to 32. On a recovery row the label starts at 19 and takes 12 places before its bracket, which
// brings the box to the same column.
constexpr int kBoxColumn = 32;
constexpr int kUpdateColumn = 12;
constexpr int kSelectionMessageRow = 18;
constexpr int kSelectionMessageColumn = 8;
constexpr int kBaseListHelpPage = 16;
constexpr int kRenewalListHelpPage = 26;
constexpr int kGlobalEscalationHelpPage = 8;
constexpr int kGlobalRecoveryList = 7;
// The field of the global escalation page, built by the program.
constexpr int kGlobalFieldRow = 5;
constexpr int kGlobalFieldColumn = 35;
constexpr int kGlobalLabelColumn = 13;

// Indexed by method number less one. The global escalation entry is a template that methodLabel()
// fills with the number of the chosen global recovery; the others are printed as they stand.
constexpr std::array<std::string_view, 7> kMethodLabels{
    "CPI Rental Adjustment:", "Pro Rata share of Exp:", "Amounts with growth  :", "Rates in combination :",
    "Global Escalation _###:", "Percent of Rent/et al:", "Direct input recovery:"};

enum class Line { RECOVERY, ADD, ESTABLISH, CONTINUE };

class RecoveryListPage {
 public:
  // A record kind other than BASE_LEASE is treated as a renewal.
  RecoveryListPage(TenantInput& input, RecordKind kind)
      : input_(input),
        session_(input.session),
        state_(input.session.state),
        record_(input.record),
        kind_(kind == RecordKind::BASE_LEASE ? RecoveryKind::BASE_LEASE : RecoveryKind::RENEWAL) {}

  PageMove show() {
    int row = kFirstRow;
    for (;;) {
      draw();
      // The cursor row is kept from pass to pass, but a deletion or a copy may have shortened the
      // list, so it is brought back into the rows now shown.
      row = std::clamp(row, kFirstRow, lastRow());
      const auto picked = chooseLine(row);
      if (!picked) return leaving_;
      row = *picked;
      const Line line = lineAt(row);
      if (line == Line::CONTINUE) return PageMove::NEXT;
      if (line == Line::ESTABLISH) {
        establishSameAsBaseLease();
        continue;
      }
      // The Add row stands for the first free place, count() + 1; a recovery row gives its place
      // by its distance from the first row, so row 7 is recovery 3.
      const int k = line == Line::ADD ? count() + 1 : row - kFirstRow + 1;
      if (const auto move = editRecovery(k)) return *move;
    }
  }

 private:
  bool renewal() const { return kind_ == RecoveryKind::RENEWAL; }
  int countElement() const { return renewal() ? lease_int::kRenewalRecoveryCount : lease_int::kBaseRecoveryCount; }
  // A count the record cannot hold is shown as none.
  int count() const {
    const int n = record_.leaseInt(countElement());
    return n >= 0 && n <= kRecoveries ? n : 0;
  }
  std::string title() const { return std::string("Tenant ") + (renewal() ? "Renewal " : "Base ") + "Lease Recoveries"; }

  // The rows: the recoveries, then Add (fewer than seven), Establish
  // (renewals), Continue.
  Line lineAt(int row) const {
    // A renewal with 2 recoveries has them on rows 5 and 6, Add on 7, Establish on 8 and Continue
    // on 9. A base lease with 7 has rows 5 to 11 and Continue on 12. The counter next advances
    // only for a row that exists, because the conditions before it short-circuit.
    const int n = count();
    if (row < kFirstRow + n) return Line::RECOVERY;
    int next = kFirstRow + n;
    if (n < kRecoveries && row == next++) return Line::ADD;
    if (renewal() && row == next++) return Line::ESTABLISH;
    return Line::CONTINUE;
  }
  // The row of Continue, which must match the fall-through case of lineAt(): PgDn relies on it to
  // leave for the next page.
  int lastRow() const { return kFirstRow + count() + (count() < kRecoveries ? 1 : 0) + (renewal() ? 1 : 0); }

  std::string methodLabel(const RecoveryBlock& block) const {
    const int method = block.methodNumber();
    // An unknown method gives 22 blanks, the width of "CPI Rental Adjustment:", so that the name
    // after it stays in its column. The upper bound must not exceed the seven labels of the table.
    if (method < 1 || method > kRecoveries) return std::string(22, ' ');
    if (block.method() == RecoveryMethod::GLOBAL_ESCALATION)
      return formatTemplate(kMethodLabels[4], value_codes::wholeCode(block.value(2)));
    return std::string(kMethodLabels[static_cast<std::size_t>(method - 1)]);
  }

  void draw() {
    drawPageHeading(input_, title());
    Screen& screen = session_.screen();
    const int n = count();
    if (n > 0) screen.printAt(kFirstRow, kUpdateColumn, "Update ");
    for (int k = 1; k <= n; ++k) {
      const int row = kFirstRow + k - 1;
      screen.printAt(row, kRecoveryColumn,
                     formatTemplate("Recovery _## [ ] ", k) + methodLabel(record_.recovery(kind_, k)) + " " +
                         record_.recoveryName(kind_, k));
    }
    // The optional rows follow in the order lineAt() tests them; a row added or moved here must be
    // changed there and in lastRow() too.
    int row = kFirstRow + n;
    if (n < kRecoveries) screen.printAt(row++, kLineColumn, formatTemplate("[ ] Add up to # Recoveries", kRecoveries - n));
    if (renewal()) screen.printAt(row++, kLineColumn, "[ ] Establish the same as Base Lease");
    screen.printAt(row, kLineColumn, "[ ] Continue with Tenant Input");
  }

  // Up and Down move between the rows, Enter chooses; the page keys leave.
  std::optional<int> chooseLine(int row) {
    // Returns the chosen row, or nullopt after setting leaving_, which show() reads only in that
    // case. Keys not tested here are ignored, and the prompt is written again before each wait.
    Screen& screen = session_.screen();
    flushKeys(session_);
    for (;;) {
      promptLine(session_, 5);
      screen.setCursorVisible(true);
      screen.locate(row, kBoxColumn);
      const Key key = session_.keyboard().waitKey();
      if (key.isScan(keys::kUp)) {
        // The rows form a ring: Up on the first goes to Continue, Down on Continue goes to the
        // first.
        row = row == kFirstRow ? lastRow() : row - 1;
      } else if (key.isScan(keys::kDown)) {
        row = row == lastRow() ? kFirstRow : row + 1;
      } else if (key.isPlain(keys::kEnter)) {
        markBox(session_, row, kBoxColumn);
        return row;
      } else if (key.isScan(keys::kPgDn)) {
        // PgDn acts as Enter on Continue, but without marking the box.
        return lastRow();
      } else if (key.isScan(keys::kPgUp)) {
        leaving_ = PageMove::PREVIOUS;
        return std::nullopt;
      } else if (key.isScan(keys::kHome)) {
        leaving_ = PageMove::FIRST_PAGE;
        return std::nullopt;
      } else if (key.isScan(keys::kEnd)) {
        leaving_ = PageMove::SAVE;
        return std::nullopt;
      } else if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) {
        leaving_ = PageMove::ABANDON;
        return std::nullopt;
      } else if (key.isScan(keys::kF8)) {
        // Help does not leave the loop, so the cursor is on the same row afterwards.
        input_.engine.parameters().help_pages = {kGeneralHelpPage, renewal() ? kRenewalListHelpPage : kBaseListHelpPage, 0};
        input_.engine.showHelp();
      }
    }
  }

  // ---------------------------------------------------------------- one recovery

  // The method selection and then the method's page; nullopt when the list
  // is shown again.
  std::optional<PageMove> editRecovery(int k) {
    // A place above the count is a new recovery: it starts from an empty block and a blank name,
    // and its current method is given as 0.
    const bool existing = k <= count();
    EditedRecovery recovery;
    if (existing) {
      recovery.block = record_.recovery(kind_, k);
      recovery.name = record_.recoveryName(kind_, k);
    } else {
      recovery.name = std::string(kRecoveryNameChars, ' ');
    }
    const int current = existing ? recovery.block.methodNumber() : 0;
    drawPageHeading(input_, title());
    const MethodChoice choice = chooseRecoveryMethod(
        session_, input_.engine, current, existing,
        {kGeneralHelpPage, renewal() ? kRenewalListHelpPage : kBaseListHelpPage, 0}, [&] {
          session_.screen().printAt(kFirstRow, 1, formatTemplate("Recovery _##", k));
          if (existing) {
            session_.screen().printAt(kSelectionMessageRow, kSelectionMessageColumn,
                                      "Press " + std::string(glyph::kEnter) +
                                          " to update, select another to redo, or press Del to delete");
          }
        });
    // Escape in the method selection only goes back to the list, while Escape on the method's
    // page, further down, abandons the tenant input.
    if (choice.exit == MethodChoice::Exit::ESCAPE) return std::nullopt;
    if (choice.exit == MethodChoice::Exit::DELETE) {
      deleteRecovery(k);
      return std::nullopt;
    }

    // The same method keeps the values; another starts the block afresh.
    const std::int16_t tenantEntryMode = state_.entry_mode();
    const bool update = existing && static_cast<int>(choice.method) == current;
    state_.entry_mode() = update ? mode::UPDATE_ENTRY : mode::FIRST_ENTRY;
    // The setting made for the page is a temporary that lives until this whole expression ends,
    // long enough for the call that uses it.
    const RecoveryPageExit exit = choice.method == RecoveryMethod::GLOBAL_ESCALATION
                                      ? globalEscalationPage(k, recovery)
                                      : showRecoveryMethodPage(*setting(k), choice.method, recovery);
    state_.entry_mode() = tenantEntryMode;

    if (exit == RecoveryPageExit::ESCAPE) return PageMove::ABANDON;
    // Reached by each exit except Escape, so Home and End also keep what was entered before they
    // leave the list.
    store(k, recovery, !existing);
    switch (exit) {
      case RecoveryPageExit::HOME:
        return PageMove::FIRST_PAGE;
      case RecoveryPageExit::END:
        return PageMove::SAVE;
      default:
        return std::nullopt;
    }
  }

  // The heading callback holds this page object, so the setting must not outlive it.
  std::unique_ptr<RecoveryPageSetting> setting(int k) {
    auto s = std::make_unique<RecoveryPageSetting>(session_, input_.engine);
    s->number_text = formatTemplate("Recovery _##", k);
    s->general_help_page = kGeneralHelpPage;
    s->continued_allowed = renewal() || record_.hasStatus(TenantRecordStatus::OPTION_RECORD);
    s->cost_centers = input_.settings.costCenterNumbers;
    // The count comes from shared state and is held to the size of the cost center table, so a bad
    // value cannot lead past its end.
    s->cost_center_count = std::clamp<int>(state_.cost_center_count(), 0, TenantProgramSettings::kCostCenters);
    s->draw_heading = [this] { drawPageHeading(input_, title()); };
    return s;
  }

  // A block is written only when it holds its key value.
  void store(int k, EditedRecovery& recovery, bool isNew) {
    // A block that is not ready leaves the record as it was: an existing recovery keeps its old
    // values, and a new one does not raise the count.
    if (!readyToStore(recovery.block, isNew)) return;
    record_.setRecovery(kind_, k, recovery.block);
    record_.setRecoveryName(kind_, k, recovery.name);
    // For a new recovery k is count() + 1, so it becomes the new count. This also replaces a
    // stored count out of range, which count() reads as 0: the first recovery added then sets it
    // to 1.
    if (isNew) record_.setLeaseInt(countElement(), k);
  }

  // Recoveries k+1..count move down one place; the last place is cleared.
  void deleteRecovery(int k) {
    // Needs k within 1..count. With 4 recoveries and k = 2, the third goes to place 2, the fourth
    // to place 3, place 4 is emptied and the count becomes 3. The copying runs upward so that each
    // place is read before it is overwritten.
    const int n = count();
    for (int j = k; j < n; ++j) {
      record_.setRecovery(kind_, j, record_.recovery(kind_, j + 1));
      record_.setRecoveryName(kind_, j, record_.recoveryName(kind_, j + 1));
    }
    record_.setRecovery(kind_, n, RecoveryBlock{});
    record_.setRecoveryName(kind_, n, "");
    record_.setLeaseInt(countElement(), n - 1);
  }

  // The global escalation page, drawn by the program: one field that picks
  // a global recovery with F1.
  RecoveryPageExit globalEscalationPage(int k, EditedRecovery& recovery) {
    // Only an update keeps the earlier choice. The method number is written after the clearing,
    // which would otherwise wipe it.
    if (state_.entry_mode() != mode::UPDATE_ENTRY) {
      recovery.block.clear();
      recovery.name = std::string(kRecoveryNameChars, ' ');
    }
    recovery.block.setValue(0, static_cast<float>(RecoveryMethod::GLOBAL_ESCALATION));
    Screen& screen = session_.screen();
    ScreenPageEngine& engine = input_.engine;
    FieldDescriptor field;
    field.row = kGlobalFieldRow;
    field.column = kGlobalFieldColumn;
    field.kind = static_cast<std::int16_t>(FieldKind::REFERENCE_ONLY);
    // For this reference-only field the width carries the number of the list to pick from, not a
    // count of characters.
    field.width = kGlobalRecoveryList;
    field.optional = 0;
    // Both neighbours are the field itself, as the page has no other.
    field.left_field = 1;
    field.right_field = 1;
    PageParameters p;
    p.page = 0;
    p.field_count = 1;
    p.help_pages = {kGeneralHelpPage, kGlobalEscalationHelpPage, 0};

    auto showValue = [&] {
      const int g = value_codes::wholeCode(recovery.block.value(2));
      const std::string mnemonic = mnemonicOf(session_, kGlobalRecoveryList, g);
      screen.printAt(kGlobalFieldRow, kGlobalLabelColumn,
                     g > 0 ? formatTemplate("Global Escalation _###", g) + " " : std::string("Global Escalation #   "));
      screen.printAt(kGlobalFieldRow, kGlobalFieldColumn, mnemonic.empty() ? fillField(session_, 0, 4) : mnemonic);
    };
    drawPageHeading(input_, title());
    screen.printAt(kGlobalFieldRow, 1, formatTemplate("Recovery _##:", k));
    engine.loadPage(p, {field});
    const int g = value_codes::wholeCode(recovery.block.value(2));
    // An earlier choice is handed to the engine once the field is loaded, so that an update starts
    // from the stored global recovery.
    if (g > 0) engine.setPickedReference(1, g);
    showValue();
    for (;;) {
      const PageResult result = engine.run();
      if (const auto exit = recoveryPageExitOf(result.action)) return *exit;
      // Anything entered that is not a reference leaves the block unchanged, and the stored choice
      // is drawn again.
      if (result.action == PageAction::ENTERED && result.entry_kind == EntryKind::REFERENCE) {
        recovery.block.setValue(2, static_cast<float>(result.reference));
        recovery.block.setValue(1, 1.0f);
        // The recovery takes over the name of the global recovery, so the list shows it without a
        // name being typed.
        recovery.name = session_.store.get(store_map::kGlobalRecoveryReferenceNames.name(result.reference));
        engine.clearRequired(1);
      }
      showValue();
    }
  }

  // ---------------------------------------------------------------- the copy

  // Every base recovery becomes the renewal recovery of its place: a CPI
  // adjustment from the renewal's occupancy year, a pro rata share without
  // a base from the expense of the occupancy year, amounts with growth
  // continued from the prior term.
  void establishSameAsBaseLease() {
    // The renewal recoveries in places 1..n are overwritten. Later places keep their contents but
    // lie beyond the new count, and with no base recoveries the renewal list becomes empty.
    const int n = std::clamp<int>(record_.leaseInt(lease_int::kBaseRecoveryCount), 0, kRecoveries);
    for (int k = 1; k <= n; ++k) {
      // A local copy, so the adjustments below do not reach the base lease's own recovery.
      RecoveryBlock block = record_.recovery(RecoveryKind::BASE_LEASE, k);
      switch (block.method()) {
        case RecoveryMethod::CPI_RENTAL_ADJUSTMENT:
          block.setValue(2, 0.0f);
          block.setValue(3, 0.0f);
          break;
        case RecoveryMethod::EXPENSE_SHARE:
          // Only code 4 in value 3 is rewritten, to 3 with value 4 cleared; shares with another
          // code are copied unchanged.
          if (value_codes::wholeCode(block.value(3)) == 4) {
            block.setValue(3, 3.0f);
            block.setValue(4, 0.0f);
          }
          break;
        case RecoveryMethod::AMOUNTS_WITH_GROWTH:
          block.setValue(1, 1.0f);
          block.setValue(2, value_codes::kFieldMarker);
          for (int c = 3; c <= 6; ++c) block.setValue(c, 0.0f);
          break;
        default:
          break;
      }
      record_.setRecovery(RecoveryKind::RENEWAL, k, block);
      record_.setRecoveryName(RecoveryKind::RENEWAL, k, record_.recoveryName(RecoveryKind::BASE_LEASE, k));
    }
    record_.setLeaseInt(lease_int::kRenewalRecoveryCount, n);
  }

  TenantInput& input_;
  Session& session_;
  SharedState& state_;
  TenantRecord& record_;
  RecoveryKind kind_;
  // Set by chooseLine() just before it returns nullopt.
  PageMove leaving_ = PageMove::ABANDON;
};

}  // namespace

PageMove showRecoveriesPage(TenantInput& input, RecordKind kind) { return RecoveryListPage(input, kind).show(); }

}  // namespace lr
