// The recovery pages shared by the global recoveries and the tenant program: method selection, the frame of
// a method page with its cost center and name fields, and the rules for storing a block.
#include "background/recovery_pages.h"

#include <algorithm>
#include <cmath>

#include "background/recovery_page_kit.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr {

namespace recovery_screens {

// Numbers the help page that parameters() uses when a layout names none of its own; 0 stands for a
// method outside the list.
int methodHelpPage(RecoveryMethod method) {
  switch (method) {
    case RecoveryMethod::CPI_RENTAL_ADJUSTMENT:
      return 4;
    case RecoveryMethod::EXPENSE_SHARE:
      return 5;
    case RecoveryMethod::AMOUNTS_WITH_GROWTH:
      return 6;
    case RecoveryMethod::RATES_IN_COMBINATION:
      return 7;
    case RecoveryMethod::GLOBAL_ESCALATION:
      return 8;
    case RecoveryMethod::PERCENT_OF_RENT:
      return 9;
    case RecoveryMethod::DIRECT_INPUT:
      return 10;
  }
  return 0;
}

}  // namespace recovery_screens

namespace recovery_pages {

namespace {

// Upper limit for the positions looked up, whatever count the setting gives.
constexpr int kCostCenterCount = 20;
constexpr int kMnemonicWidth = 4;
// Row 24 holds a refusal's message until the next value is taken.
constexpr int kMessageRow = 24;

// Cuts or pads to exactly the given width, so that the printed text covers all of its field. A
// negative width counts as 0.
std::string leftAligned(std::string_view text, int width) {
  std::string shown(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  shown.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return shown;
}

// A text as wide as the field or wider comes back uncut.
std::string rightAligned(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

MethodPage::MethodPage(RecoveryPageSetting& setting, EditedRecovery& recovery, RecoveryMethod method,
                       PageLayout layout)
    : setting_(setting), recovery_(recovery), method_(method), layout_(layout) {}

// Values are kept as floats; codes and entry numbers are compared through this whole form.
int MethodPage::code(int i) const { return value_codes::wholeCode(c(i)); }

PageParameters MethodPage::parameters() const {
  PageParameters p;
  p.page = layout_.image;
  p.field_count = layout_.fields;
  // Layouts count table records from 1 and the engine's parameters from 0: record 9 becomes 8.
  p.first_table_record = layout_.first_table_record - 1;
  p.table_record_count = layout_.table_records;
  // Help pages are filled without a gap: the general page comes first when there is one, otherwise
  // the method's page takes the first place.
  int n = 0;
  if (setting_.general_help_page != 0) p.help_pages[static_cast<std::size_t>(n++)] = setting_.general_help_page;
  p.help_pages[static_cast<std::size_t>(n)] =
      layout_.help_page != 0 ? layout_.help_page : recovery_screens::methodHelpPage(method_);
  return p;
}

// Runs the page until an action leaves it. Entries go to the block as soon as they are accepted,
// so the values are already there on each exit, ESCAPE included; whether they are stored is for
// the caller to settle. The frame handles cost center and name itself and hands other fields to
// take, whose answer decides between a redraw with a new cursor position and asking again.
RecoveryPageExit MethodPage::show() {
  // Any entry mode but UPDATE_ENTRY starts from an empty block and a blank name.
  const bool fresh = state().entry_mode() != mode::UPDATE_ENTRY;
  if (fresh) {
    recovery_.block.clear();
    recovery_.name = std::string(kRecoveryNameChars, ' ');
  }
  // Existing names are brought to the fixed length too.
  recovery_.name = leftAligned(recovery_.name, kRecoveryNameChars);
  set(0, static_cast<float>(method_));
  // Comes after the clearing, which would wipe out the defaults set here, and before the first
  // drawing, which shows them.
  if (fresh) startAfresh();
  draw();
  // The caller's step runs with the page already drawn; when it returns false, the page ends
  // before a field is asked.
  if (setting_.before_fields && !setting_.before_fields()) return RecoveryPageExit::ESCAPE;
  engine().setCurrentField(1);
  for (;;) {
    const PageResult result = engine().run();
    // Actions that leave the page end it here; the switch below sees only those that stay.
    if (const auto exit = recoveryPageExitOf(result.action)) return *exit;
    switch (result.action) {
      case PageAction::ENTERED: {
        std::optional<int> next;
        if (result.field == layout_.cost_center_field) {
          next = takeCostCenter(result);
        } else if (result.field == layout_.name_field) {
          // A name field left without a typed value keeps its name and still moves on.
          if (result.entry_kind == EntryKind::TYPED_VALUE) recovery_.name = leftAligned(result.entered(), kRecoveryNameChars);
          next = afterName();
        } else {
          next = take(result.field, result);
        }
        if (next) {
          screen().clearRow(kMessageRow);
          // Must come before showValues, which may set the mark again, as the percent page does
          // for an expense base without its expense.
          engine().clearRequired(result.field);
          showValues();
          // The whole page is redrawn, because one entry can change what other fields show, such
          // as a change from years to a recurring charge.
          showCostCenter();
          showName();
          // A page may name a field past either end as the next one; the clamp keeps it among the
          // page's fields.
          engine().setCurrentField(std::clamp(*next, 1, layout_.fields));
        } else {
          // A refused value: the field is drawn empty and asked again.
          if (engine().descriptor(result.field).isTyped()) {
            engine().drawFill(result.field);
          } else {
            showValues();
          }
          engine().setCurrentField(result.field);
        }
        break;
      }
      // Insert and delete concern the method's own values, so cost center and name are not
      // redrawn.
      case PageAction::INSERT:
        insertAt(result.field);
        showValues();
        break;
      case PageAction::DELETE:
        deleteAt(result.field);
        showValues();
        break;
      default:
        break;
    }
  }
}

void MethodPage::draw() {
  if (setting_.draw_heading) setting_.draw_heading();
  // Comes before the first use of a descriptor below, as the fields' places are those of the
  // loaded page.
  engine().loadPage(parameters());
  engine().paintImage(layout_.image);
  screen().printAt(5, 1, setting_.number_text);
  // Typed fields first get their fill, including those that a method's showValues leaves out.
  for (int field = 1; field <= layout_.fields; ++field) {
    if (engine().descriptor(field).isTyped()) engine().drawFill(field);
  }
  showValues();
  showCostCenter();
  showName();
}

void MethodPage::showText(int field, const std::string& text) {
  const FieldDescriptor d = engine().descriptor(field);
  if (d.isReferenceOnly()) {
    // A mnemonic, or the field's fill over its four places.
    screen().printAt(d.row, d.column, text.empty() ? fillField(session(), d.fillIndex(), kMnemonicWidth) : text);
    return;
  }
  // Neither typed nor a reference: an empty text leaves the screen as it is, so the caller has to
  // blank such a place itself.
  if (!d.isTyped()) {
    if (!text.empty()) screen().printAt(d.row, d.column, text);
    return;
  }
  if (text.empty()) {
    engine().drawFill(field);
    return;
  }
  // Padding to the full width also removes the digits of a longer value shown before.
  screen().printAt(d.row, d.column, rightAligned(text, d.width));
}

void MethodPage::markBox(int firstField, int lastField, int marked) {
  // The other boxes are blanked in the same pass, so at most one stays marked.
  for (int field = firstField; field <= lastField; ++field) {
    const FieldDescriptor d = engine().descriptor(field);
    screen().setCell(d.row, d.column, field == marked ? 'X' : ' ');
  }
}

int MethodPage::listCount(int list) { return static_cast<int>(storeReferenceEntries(session(), list).size()); }

std::string MethodPage::mnemonicOf(int list, int entry) {
  const std::vector<std::string> entries = storeReferenceEntries(session(), list);
  // Entries count from 1; 0 or a number past the end of the list gives an empty text, which
  // showText draws as the fill.
  if (entry < 1 || entry > static_cast<int>(entries.size())) return {};
  return entries[static_cast<std::size_t>(entry - 1)];
}

std::string MethodPage::figureText(float value, int list) {
  if (value == 0.0f) return {};
  // References are tried first. One whose entry has no mnemonic falls through and is shown as a
  // plain number.
  if (const auto entry = value_codes::referenceEntry(value, value_codes::kMaxReferenceEntry)) {
    const std::string mnemonic = mnemonicOf(list, *entry);
    if (!mnemonic.empty()) return "    " + mnemonic;
  }
  if (value_codes::isDollarAmount(value)) return formatTemplate("########", value);
  return "  " + formatTemplate("###.##", value);
}

std::optional<float> MethodPage::typed(const PageResult& result) {
  const auto value = static_cast<float>(result.number);
  // Tested after the conversion to float, the type in which the block keeps its values.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> MethodPage::figureOrReference(const PageResult& result, int list, bool zeroAllowed) {
  if (result.entry_kind == EntryKind::REFERENCE) return value_codes::referenceValue(result.reference);
  const auto value = typed(result);
  if (!value) return std::nullopt;
  if (*value > 0.0f || (*value == 0.0f && zeroAllowed)) return value;
  // A negative number passes only as an entry within the list: with three entries -3 is taken and
  // -4 refused. Typed and picked references go through the same referenceValue, so they are stored
  // alike.
  if (const auto entry = value_codes::referenceEntry(*value, listCount(list))) return value_codes::referenceValue(*entry);
  return std::nullopt;
}

// Changes no value; the caller still has to return nullopt for the field to be asked again.
void MethodPage::refuseWithMessage(std::string_view message) {
  screen().clearRow(kMessageRow);
  screen().printAt(kMessageRow, 1, message);
  screen().bell();
}

void MethodPage::showCostCenter() {
  if (layout_.cost_center_field == 0) return;
  const FieldDescriptor d = engine().descriptor(layout_.cost_center_field);
  if (setting_.cost_center_count == 0) {
    screen().printAt(d.row, d.column, " N/A ");
    return;
  }
  // The block holds the position in the setting's list, not the cost center's number. A position
  // past the list shows as the empty field.
  const int position = code(RecoveryBlock::kCostCenter);
  if (position >= 1 && position <= std::min(setting_.cost_center_count, kCostCenterCount)) {
    showText(layout_.cost_center_field,
             numberText(static_cast<int>(setting_.cost_centers[static_cast<std::size_t>(position - 1)])).substr(1));
  } else {
    showFill(layout_.cost_center_field);
  }
}

// Looks up the typed number and stores its position: with cost centers 100, 200 and 300, typing
// 200 stores 2. 0 takes the cost center away, and a number not in the list is refused.
std::optional<int> MethodPage::takeCostCenter(const PageResult& result) {
  // Without cost centers the field takes nothing.
  if (setting_.cost_center_count == 0) return afterCostCenter();
  const auto number = typed(result);
  if (!number || *number != std::floor(*number)) return std::nullopt;
  if (*number == 0.0f) {
    set(RecoveryBlock::kCostCenter, 0.0f);
    return afterCostCenter();
  }
  const int count = std::min(setting_.cost_center_count, kCostCenterCount);
  for (int position = 1; position <= count; ++position) {
    if (static_cast<float>(setting_.cost_centers[static_cast<std::size_t>(position - 1)]) == *number) {
      set(RecoveryBlock::kCostCenter, static_cast<float>(position));
      return afterCostCenter();
    }
  }
  return std::nullopt;
}

void MethodPage::showName() {
  if (layout_.name_field == 0) return;
  const FieldDescriptor d = engine().descriptor(layout_.name_field);
  // A name of blanks alone counts as none and gets the fill.
  if (recovery_.name.find_first_not_of(' ') == std::string::npos) {
    engine().drawFill(layout_.name_field);
    return;
  }
  // Unlike typed figures the name stands at the left, cut to the field's width.
  screen().printAt(d.row, d.column, leftAligned(recovery_.name, d.width));
}

}  // namespace recovery_pages

// ------------------------------------------------------------ the pages

RecoveryPageExit showRecoveryMethodPage(RecoveryPageSetting& setting, RecoveryMethod method, EditedRecovery& recovery) {
  using namespace recovery_pages;
  // The page lives for this one call and works on the caller's setting and recovery by reference.
  // What it keeps for itself, such as the rates page's current line, starts anew each time.
  std::unique_ptr<MethodPage> page;
  switch (method) {
    case RecoveryMethod::CPI_RENTAL_ADJUSTMENT:
      page = cpiPage(setting, recovery);
      break;
    case RecoveryMethod::EXPENSE_SHARE:
      page = expenseSharePage(setting, recovery);
      break;
    case RecoveryMethod::AMOUNTS_WITH_GROWTH:
      page = amountsPage(setting, recovery);
      break;
    case RecoveryMethod::RATES_IN_COMBINATION:
      page = ratesPage(setting, recovery);
      break;
    case RecoveryMethod::PERCENT_OF_RENT:
      page = percentPage(setting, recovery);
      break;
    case RecoveryMethod::DIRECT_INPUT:
      page = directInputPage(setting, recovery);
      break;
    case RecoveryMethod::GLOBAL_ESCALATION:
      return RecoveryPageExit::ESCAPE;  // each program draws its own
  }
  return page->show();
}

// nullopt means that the action does not leave the page and the caller goes on.
std::optional<RecoveryPageExit> recoveryPageExitOf(PageAction action) {
  switch (action) {
    case PageAction::PAGE_DOWN:
      return RecoveryPageExit::PAGE_DOWN;
    case PageAction::PAGE_UP:
      return RecoveryPageExit::PAGE_UP;
    case PageAction::HOME:
      return RecoveryPageExit::HOME;
    case PageAction::END:
      return RecoveryPageExit::END;
    case PageAction::ESCAPE:
      return RecoveryPageExit::ESCAPE;
    default:
      return std::nullopt;
  }
}

// ------------------------------------------------------------ method selection

std::string methodRefusal(SharedState& state, RecoveryMethod method) {
  // An empty answer lets the method be chosen. The three methods tested here refer to entries of
  // another list and are refused while that list is empty.
  switch (method) {
    case RecoveryMethod::CPI_RENTAL_ADJUSTMENT:
      if (state.market_rate_count() <= 0) return "INVALID SELECTION UNTIL CPI INDEX HAS BEEN ENTERED";
      break;
    case RecoveryMethod::EXPENSE_SHARE:
      if (state.expense_count() <= 0) return "INVALID SELECTION UNTIL EXPENSES HAVE BEEN ENTERED";
      break;
    case RecoveryMethod::GLOBAL_ESCALATION:
      if (state.global_recovery_count() <= 0) return "INVALID SELECTION UNTIL GLOBALS HAVE BEEN ENTERED";
      break;
    default:
      break;
  }
  return {};
}

// Stays in its loop until a usable method is chosen, or the user leaves or deletes; help and
// refused methods go on from the same row.
MethodChoice chooseRecoveryMethod(Session& session, ScreenPageEngine& engine, int currentMethod, bool acceptDelete,
                                  const std::array<int, 3>& helpPages, const std::function<void()>& decorate) {
  using namespace recovery_screens;
  Screen& screen = session.screen();
  const int lastRow = kFirstMethodRow + kRecoveryMethods - 1;
  engine.paintImage(kMethodSelectionImage);
  if (decorate) decorate();
  // A number outside the methods' range means that none is set yet: no box is marked and the
  // prompt is shown instead.
  const bool existing = currentMethod >= 1 && currentMethod <= kRecoveryMethods;
  if (existing) {
    markBox(session, kFirstMethodRow + currentMethod - 1, kMethodBoxColumn);
  } else {
    promptLine(session);
  }
  int startRow = existing ? kFirstMethodRow + currentMethod - 1 : kFirstMethodRow;
  for (;;) {
    const RawSelection selection = boxSelectRaw(session, kFirstMethodRow, lastRow, kMethodBoxColumn, startRow, acceptDelete);
    // Kept for the next turn, so the cursor stays on the row where help was asked or a method was
    // refused.
    startRow = selection.row;
    switch (selection.exit) {
      case RawSelectExit::Escape:
      case RawSelectExit::F10:
        // The method in this answer is no choice; it has a meaning only with the exit CHOSEN.
        return MethodChoice{MethodChoice::Exit::ESCAPE, RecoveryMethod::CPI_RENTAL_ADJUSTMENT};
      case RawSelectExit::Delete:
        return MethodChoice{MethodChoice::Exit::DELETE, RecoveryMethod::CPI_RENTAL_ADJUSTMENT};
      case RawSelectExit::Help:
        engine.parameters().help_pages = helpPages;
        engine.showHelp();
        break;
      case RawSelectExit::Chosen: {
        const auto method = static_cast<RecoveryMethod>(selection.row - kFirstMethodRow + 1);
        const std::string refusal = methodRefusal(session.state, method);
        if (!refusal.empty()) {
          // Printed beside the refused method's box; the break leaves the switch, so the loop asks
          // again.
          screen.printAt(selection.row, kMethodBoxColumn + 2, refusal);
          screen.bell();
          break;
        }
        // Clears the boxes of all methods first, as the former method may still be marked.
        for (int row = kFirstMethodRow; row <= lastRow; ++row) markBox(session, row, kMethodBoxColumn, ' ');
        markBox(session, selection.row, kMethodBoxColumn);
        return MethodChoice{MethodChoice::Exit::CHOSEN, method};
      }
    }
  }
}

// ------------------------------------------------------------ storing

bool readyToStore(RecoveryBlock& block, bool isNew) {
  // Reads the block at the time of the call, so later tests see the values completed above them.
  auto c = [&block](int i) { return block.value(i); };
  switch (block.method()) {
    case RecoveryMethod::CPI_RENTAL_ADJUSTMENT: {
      // These two values count only together: with 5 in one and 0 in the other, both become 0.
      if (c(6) == 0.0f || c(7) == 0.0f) {
        block.setValue(6, 0.0f);
        block.setValue(7, 0.0f);
      }
      // Decoding and encoding again brings the options to the one form that encodeCpiOptions
      // writes.
      const value_codes::CpiOptions options = value_codes::decodeCpiOptions(c(8));
      block.setValue(8, value_codes::encodeCpiOptions(options));
      return c(1) != 0.0f;
    }
    case RecoveryMethod::EXPENSE_SHARE:
      // Base kind 0 with amount 0 means that no base was entered; it is stored as kind 4, the
      // page's own code for no base.
      if (c(3) == 0.0f && c(4) == 0.0f) block.setValue(3, 4.0f);
      return c(1) != 0.0f;
    case RecoveryMethod::AMOUNTS_WITH_GROWTH:
      // A new recovery without its first value is not stored, while an existing one may have had
      // it set to 0.
      return !isNew || c(1) != 0.0f;
    case RecoveryMethod::RATES_IN_COMBINATION:
    case RecoveryMethod::PERCENT_OF_RENT:
      // c(2) holds the packed operators for the rates and the percentage for the percent page, so
      // 0 means that nothing was entered in either case.
      return !isNew || c(2) != 0.0f;
    case RecoveryMethod::GLOBAL_ESCALATION:
      return c(2) != 0.0f;
    case RecoveryMethod::DIRECT_INPUT:
      // For a recurring charge the start month, interval and number of times become 1 where they
      // are 0. The charge itself is not tested.
      if (value_codes::wholeCode(c(8)) >= 2) {
        for (const int i : {2, 3, 4})
          if (c(i) == 0.0f) block.setValue(i, 1.0f);
        return true;
      }
      // c(6) packs the first three years and c(7) the last two, so one pair with a year is enough;
      // amounts without any year are not.
      return c(6) != 0.0f || c(7) != 0.0f;
  }
  return false;
}

}  // namespace lr
