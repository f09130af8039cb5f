// The update items of the search and replace facility: the list of twelve
// items the user toggles, then one screen for each item toggled on. Every
// screen only records the changes asked for (ReplacementSpec); nothing is
// written here.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "shared/screen_page_engine.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/search_replace_screens.h"

namespace lr::search_replace {

// ------------------------------------------------------------ screen kit

LeaveKeys::LeaveKeys(Session& session) : session_(session) {
  // The trap throws LeaveFacility, so Esc or F10 unwinds out of the screen that is waiting for a
  // key. None of the loops below tests for these two keys, and none needs to.
  session_.keyboard().setTrap([](const Key& key) {
    if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) throw LeaveFacility{};
  });
}

// Runs on a normal exit and while LeaveFacility unwinds alike. It clears the trap and does not put
// an earlier one back, so two LeaveKeys objects should not be alive at once.
LeaveKeys::~LeaveKeys() { session_.keyboard().clearTrap(); }

void FacilityScreen::header() {
  screenHeader(session_, "SEARCH & REPLACE FACILITY", 3, 28);
  screen_.printAt(24, 26, "[F10] to return to Tenant Menu");
  promptLine(session_);
}

// Pending keys are flushed before the wait, so a keystroke typed ahead is not taken as the answer
// to a prompt the user has not seen yet.
Key FacilityScreen::key() {
  flushKeys(session_);
  return session_.keyboard().waitKey();
}

// Moves the cursor over the rows with Up and Down and returns the first other key. `at` goes in as
// the starting index and comes out as the index of the row where that key was pressed; callers use
// it to index their own tables. The list wraps: with three rows, Up at 0 goes to 2 and Down at 2
// goes to 0. `rows` must not be empty, as the wrap and the clamp both use size() - 1.
Key FacilityScreen::keyOnRows(std::span<const int> rows, int column, std::size_t& at) {
  screen_.setCursorVisible(true);
  for (;;) {
    at = std::min(at, rows.size() - 1);
    screen_.locate(rows[at], column);
    const Key pressed = key();
    if (pressed.isScan(keys::kUp)) {
      at = at == 0 ? rows.size() - 1 : at - 1;
    } else if (pressed.isScan(keys::kDown)) {
      at = at + 1 == rows.size() ? 0 : at + 1;
    } else {
      screen_.setCursorVisible(false);
      return pressed;
    }
  }
}

// Returns the chosen screen row, not an index. A start row at or above firstRow begins at the top;
// one past lastRow is pulled back to the last row by keyOnRows. For rows 7 to 9 with start row 8
// the index begins at 1.
int FacilityScreen::choose(int firstRow, int lastRow, int column, int startRow) {
  std::vector<int> rows;
  for (int row = firstRow; row <= lastRow; ++row) rows.push_back(row);
  std::size_t at = startRow > firstRow ? static_cast<std::size_t>(startRow - firstRow) : 0;
  for (;;) {
    if (keyOnRows(rows, column, at).isPlain(keys::kEnter)) break;
  }
  markBox(session_, rows[at], column);
  return rows[at];
}

// `column` is the inside of the brackets. The first text has eight characters before that point
// and the second has one, which gives the offsets 8 and 1 and keeps both boxes in line. The cursor
// starts on Yes.
bool FacilityScreen::okay(int row, int column) {
  screen_.printAt(row, column - 8, "Okay ? [ ] Yes");
  screen_.printAt(row + 1, column - 1, "[ ] No");
  return choose(row, row + 1, column) == row;
}

// Reads one entry at the given place. When the caller's trap accepts a key, the result is an empty
// string whatever had been typed, the same as for an empty entry. A caller that must tell the two
// apart has to note the key in its own trap, as renewalSales() does.
std::string FacilityScreen::field(int row, int column, int width, FieldClass fieldClass,
                                  const std::function<bool(const Key&)>& trap) {
  screen_.printAt(row, column, fillField(session_, 1, width));
  // fieldInput is given no position, so the cursor has to be put back to the start of the field
  // after the fill characters are printed.
  screen_.locate(row, column);
  FieldInputRules rules;
  rules.acceptEmptyAlways = true;
  // Whole numbers take the sign and the point like other numbers: the
  // facility's fields read every entry as a number.
  const CharClass charClass = fieldClass == FieldClass::TEXT ? CharClass::Printable : CharClass::Numeric;
  bool trapped = false;
  FieldInputContext context;
  if (trap) {
    context.keyTrap = [&](const Key& pressed) {
      trapped = trap(pressed);
      return trapped;
    };
  }
  const FieldEntry entry = fieldInput(session_, width, 1, charClass, rules, context);
  return trapped ? std::string() : entry.entered();
}

// No value means that nothing was entered or that the trap ended the field. An entered 0 comes
// back as a real 0, so callers decide for themselves whether zero counts as a change.
std::optional<double> FacilityScreen::number(int row, int column, int width, FieldClass fieldClass,
                                             const std::function<bool(const Key&)>& trap) {
  const std::string text = field(row, column, width, fieldClass, trap);
  if (text.empty()) return std::nullopt;
  return readNumber(text);
}

// The cursor position is saved and restored around the list, so callers can go on printing and
// reading where they were. The result counts from 1, and callers take 0 to mean that nothing was
// picked.
int FacilityScreen::pick(int list) {
  const int row = screen_.cursorRow();
  const int column = screen_.cursorColumn();
  const int picked = pickReference(session_, storeReferenceEntries(session_, list));
  screen_.locate(row, column);
  return picked;
}

void FacilityScreen::lines(int row, int column, std::span<const std::string_view> texts) {
  for (const std::string_view text : texts) screen_.printAt(row++, column, text);
}

// `n` counts from 1, as pick() returns it. A number outside the list gives an empty text, so
// globalRecovery() may ask for the mnemonic of recovery 0 before one has been selected.
std::string FacilityScreen::mnemonic(int list, int n) {
  const std::vector<std::string> entries = storeReferenceEntries(session_, list);
  if (n < 1 || n > static_cast<int>(entries.size())) return "";
  return entries[static_cast<std::size_t>(n - 1)];
}

namespace {

// The list numbers handed to storeReferenceEntries. pick() and mnemonic() must get the same one
// for an entry, or the text shown would belong to another list than the stored number.
constexpr int kMarketRates = 3;
constexpr int kGrowthRates = 5;
constexpr int kGlobalRecoveries = 7;

// The position in this list ties a name to its toggle and to its screen: run() keeps its table of
// screens in the same order, so a name moved here must be moved there too.
const std::array<std::string_view, 12> kItemNames{
    "Vacancy Loss Indicator",
    "Initial Minimum Rent, Months Free Rent",
    "Sales Volumes and changes",
    "Free Recoveries (Base or Renewal)",
    "Alterations & Commissions (Base or Renewal)",
    "Renewal Terms, Months Vacant, SF changes, et al",
    "Renewal Rent test percentages, Market year",
    "Renewal Sales Volume reestablishment",
    "Renewal Rent rate, multipliers, changes",
    "Add or Delete a Global Recovery",
    "Apply Renewal Lease of a Reference Tenant",
    "Offset Lease Dates",
};

const std::string kContinueRevert = "[F4] - revert to unchanged   [F9] - to continue...";

bool isKey(const Key& key, int scan) { return key.isScan(scan); }
bool isEnter(const Key& key) { return key.isPlain(keys::kEnter); }
constexpr int F(int n) { return keys::functionKey(n); }

// Used for labels alone: minimumRent() prints it beside the F2 and F5 entries, and the number
// typed is stored without conversion.
std::string unitName(int minRentUnit) {
  switch (minRentUnit) {
    case 2:
      return "$/SF/Yr";
    case 3:
      return "$/SF/Mo";
    default:
      return "$ Amount";
  }
}

// A number as the screens show what was typed.
std::string shown(double value) { return numberItemText(value); }

// Walks through the item screens and gathers the answers in spec_, each screen writing its own
// part of it. Most screens loop on keys until F9 and treat F4 as a return to the default value of
// that part, so a part that was never touched stays a request for no change.
class ItemScreens {
 public:
  ItemScreens(FacilityScreen& screen, const ItemScreenContext& context)
      : s_(screen), screen_(screen.screen()), state_(screen.session().state), context_(context) {}

  // No result means that no item was toggled on. If at least one was, a spec comes back even when
  // the screens were left without an entry. The screens run in list order, not in the order in
  // which they were toggled.
  std::optional<ReplacementSpec> run() {
    const std::array<bool, 12> toggled = itemList();
    if (std::none_of(toggled.begin(), toggled.end(), [](bool on) { return on; })) return std::nullopt;
    using Screen = void (ItemScreens::*)();
    // Indexed like kItemNames and the toggles: entry i is the screen for name i.
    const std::array<Screen, 12> screens{&ItemScreens::vacancy,        &ItemScreens::minimumRent,
                                         &ItemScreens::sales,          &ItemScreens::freeRecoveries,
                                         &ItemScreens::fees,           &ItemScreens::renewalTerms,
                                         &ItemScreens::renewalRentTest, &ItemScreens::renewalSales,
                                         &ItemScreens::renewalRate,    &ItemScreens::globalRecovery,
                                         &ItemScreens::referenceLease, &ItemScreens::offsetDates};
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (toggled[i]) (this->*screens[i])();
    }
    return spec_;
  }

 private:
  void blank(int row, int column, int width) { screen_.printAt(row, column, blanks(width)); }
  // Takes over row 25. sales(), feeGroup() and feeValue() call promptLine after their entry to
  // bring the usual prompt back; minimumRent() and renewalTerms() leave the help text standing
  // when they return.
  void helpLine(std::string_view text, int column = 1) {
    screen_.clearRow(25);
    screen_.printAt(25, column, text);
  }

  // ------------------------------------------------------------- item list

  std::array<bool, 12> itemList() {
    s_.header();
    screen_.printAt(4, 28, "Items to be updated:");
    std::vector<int> rows;
    for (std::size_t i = 0; i < kItemNames.size(); ++i) {
      // Item i stands on row 6 + i, so the twelve items fill rows 6 to 17. The text starts in
      // column 24, which puts the inside of the box in column 25, where the cursor moves.
      const int row = 6 + static_cast<int>(i);
      screen_.printAt(row, 24, "[ ] " + std::string(kItemNames[i]));
      rows.push_back(row);
    }
    screen_.printAt(19, 14, "Toggle on as many items as desired, press [F9] to continue...");
    std::array<bool, 12> toggled{};
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 25, at);
      // F9 is accepted with nothing toggled on; run() then returns no spec.
      if (isKey(key, keys::kF9)) return toggled;
      if (!isEnter(key)) continue;
      toggled[at] = !toggled[at];
      markBox(s_.session(), rows[at], 25, toggled[at] ? 'X' : ' ');
    }
  }

  // ------------------------------------------------------------- item 1

  void vacancy() {
    s_.header();
    screen_.printAt(5, 29, "Vacancy Loss Indicator");
    screen_.printAt(7, 25, "[ ] Vacancy loss factor WILL apply");
    screen_.printAt(8, 25, "[ ] Vacancy loss factor WILL NOT apply");
    screen_.printAt(12, 25, "   [F9] to continue....");
    const std::array<int, 2> rows{7, 8};
    std::size_t at = 0;
    int marked = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 26, at);
      if (isKey(key, keys::kF9)) break;
      if (!isEnter(key)) continue;
      // Both boxes are cleared before one is marked, so they exclude each other. Enter on a marked
      // box marks it again: a choice can be switched here but not taken back.
      for (const int row : rows) markBox(s_.session(), row, 26, ' ');
      markBox(s_.session(), rows[at], 26);
      marked = rows[at];
    }
    // "WILL apply" is 2, "WILL NOT apply" 1.
    spec_.vacancy = marked == 7 ? 2 : marked == 8 ? 1 : 0;
  }

  // ------------------------------------------------------------- item 2

  void minimumRent() {
    // Two dialogues on one screen: the rent first, then the free rent of the base lease. F9 ends
    // each of them. Within a dialogue the last function used wins, because every accepted key
    // stores kind and number afresh.
    s_.header();
    screen_.printAt(5, 22, "Initial Minimum Rent, Months Free Rent");
    screen_.printAt(7, 22, "Initial Minimum Rent:");
    const std::array<std::string_view, 6> rentKeys{
        "     [F1] - Select Market Rate",      "     [F2] - Input numeric value",
        "     [F3] - Input percentage change", "     [F4] - Revert to unchanged",
        "     [F5] - Input incremental change", "     [F9] - Continue..."};
    s_.lines(8, 22, rentKeys);
    helpLine("Select a function, then input the appropriate data", 15);
    const std::string unit = unitName(state_.min_rent_unit());
    // Clears the entry area and prints the unit behind the field before reading, so the user sees
    // what the number means while typing. With width 8 the unit starts in column 51.
    const auto typed = [&](int width, const std::string& after) {
      blank(7, 43, 38);
      screen_.printAt(7, 43 + width, after);
      return s_.number(7, 43, width);
    };
    for (;;) {
      screen_.locate(7, 43);
      const Key key = s_.key();
      if (isKey(key, F(9))) break;
      std::optional<double> value;
      // Starting from UNCHANGED makes every failed entry a revert: a cancelled pick, an empty
      // field, a zero amount or a percentage out of range drops what an earlier key had set.
      RentChangeKind kind = RentChangeKind::UNCHANGED;
      if (isKey(key, F(1))) {
        blank(7, 43, 38);
        const int n = s_.pick(kMarketRates);
        if (n != 0) {
          kind = RentChangeKind::MARKET_RATE;
          // The reference is stored as a positive number here, since rentKind says what the number
          // is. Sales and fees have no such kind field and store references as negative numbers.
          value = n;
          screen_.printAt(7, 43, s_.mnemonic(kMarketRates, n));
        }
      } else if (isKey(key, F(2))) {
        value = typed(8, " " + unit + " rent  ");
        if (value && *value != 0.0) kind = RentChangeKind::VALUE;
      } else if (isKey(key, F(3))) {
        value = typed(6, " % Change        ");
        // Both limits are excluded: -100 and 100 revert to unchanged, while 99.5 is kept. Unlike
        // the amounts of F2 and F5, a change of 0 percent is accepted and recorded as PERCENT.
        if (value && *value > -100.0 && *value < 100.0) kind = RentChangeKind::PERCENT;
      } else if (isKey(key, F(5))) {
        value = typed(8, unit + " change");
        if (value && *value != 0.0) kind = RentChangeKind::INCREMENT;
      } else if (!isKey(key, F(4))) {
        // Keys without a function skip the storing below, so a stray key leaves the earlier choice
        // alone.
        continue;
      }
      spec_.rentKind = kind;
      // `value` may be empty here, but just when kind is UNCHANGED: each branch that sets another
      // kind has a number by then. A new branch must keep to that, or the dereference is
      // undefined.
      spec_.rentNumber = kind == RentChangeKind::UNCHANGED ? 0.0f : static_cast<float>(*value);
      if (kind == RentChangeKind::UNCHANGED) blank(7, 43, 38);
    }
    screen_.printAt(14, 22, "Base Lease Free Rent:");
    const std::array<std::string_view, 4> freeKeys{"     [F1] - Input months", "     [F2] - Input +/- months",
                                                   "     [F4] - Revert to unchanged", "     [F9] - Continue..."};
    s_.lines(15, 22, freeKeys);
    for (;;) {
      screen_.locate(14, 43);
      const Key key = s_.key();
      if (isKey(key, F(9))) break;
      FreeRentChangeKind kind = FreeRentChangeKind::UNCHANGED;
      std::optional<double> months;
      if (isKey(key, F(1)) || isKey(key, F(2))) {
        const bool plusMinus = isKey(key, F(2));
        blank(14, 43, 38);
        screen_.printAt(14, 46, plusMinus ? " +/- months" : " months");
        months = s_.number(14, 43, 3);
        // A zero entry counts as no change for both functions, the same as an empty one.
        if (months && *months != 0.0) kind = plusMinus ? FreeRentChangeKind::PLUS_MINUS : FreeRentChangeKind::MONTHS;
      } else if (!isKey(key, F(4))) {
        continue;
      }
      spec_.freeRentKind = kind;
      spec_.freeRentMonths = kind == FreeRentChangeKind::UNCHANGED ? 0.0f : static_cast<float>(*months);
      if (kind == FreeRentChangeKind::UNCHANGED) blank(14, 43, 38);
    }
  }

  // ------------------------------------------------------------- item 3

  void salesScreen() {
    s_.header();
    screen_.printAt(5, 22, "Sales Volumes and Changes");
    screen_.printAt(7, 22, "  Initial Volume:");
    // Year n stands on row 6 + n, so years 2 to 6 take rows 8 to 12. sales() relies on that range
    // when it tests for a year row.
    for (int year = 2; year <= 6; ++year) screen_.printAt(6 + year, 22, formatTemplate("Change in year #:", year));
    screen_.printAt(13, 21, "Final growth rate:");
    screen_.printAt(15, 10, "Note:Percent change for Initial Volume acts on inputted amount");
    const std::array<std::string_view, 6> lines{
        "[F1] - Enter Market Sales ref/Final growth ref", "[F2] - Enter percent change/Final growth rate",
        "[F3] - Delete existing changes (yrs 2-6)",       "[F4] - Revert to unchanged",
        "[F5] - Generate Initial Volume Establishment",   "[F9] - to continue..."};
    s_.lines(17, 26, lines);
  }

  // Fills one slot of sales.rows for each screen row: slot 0 is the initial volume, 1 to 5 are the
  // changes for years 2 to 6, and 6 is the final growth rate. A slot holds kUnchanged, a typed
  // figure, or a reference as a negative number.
  void sales() {
    SalesChange& sales = spec_.sales;
    salesScreen();
    const std::array<int, 7> rows{7, 8, 9, 10, 11, 12, 13};
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 39, at);
      const int row = rows[at];
      const bool growthRow = row == 13;
      // Bound after keyOnRows returns, because the arrow keys may have moved `at` to another slot.
      float& value = sales.rows[at];
      if (isKey(key, F(9))) return;
      if (isKey(key, F(2))) {
        helpLine("Enter up to 6 numeric characters");
        const std::optional<double> typed = s_.number(row, 39, 6);
        promptLine(s_.session());
        if (!typed) {
          blank(row, 39, 6);
          continue;
        }
        if (growthRow) {
          // The growth rate keeps the figure as typed, while the other rows are divided by 100
          // below: 5 stays 5 here but becomes 0.05 in a year row.
          value = static_cast<float>(*typed);
        } else if (*typed < -50.0 || *typed > 50.0) {
          // The limits themselves are accepted, so stored fractions run from -0.5 to 0.5. They
          // cannot be confused with a reference, which is -1 or lower. A figure beyond the limits
          // also drops what the row held before.
          screen_.bell();
          value = kUnchanged;
          blank(row, 39, 6);
        } else {
          value = static_cast<float>(*typed / 100.0);
        }
        // A figure entered with F2 for years 2 to 6 takes back the F3 request to delete the
        // existing changes. The rows that hold no change of their own then lose their "Delete"
        // text. Entries for the initial volume or the growth rate leave the request standing.
        if (row >= 8 && row <= 12 && sales.deleteChanges) {
          sales.deleteChanges = false;
          for (std::size_t i = 1; i <= 5; ++i) {
            if (sales.rows[i] == kUnchanged) blank(rows[i], 39, 8);
          }
        }
      } else if (isKey(key, F(1))) {
        const int list = growthRow ? kGrowthRates : kMarketRates;
        const int n = s_.pick(list);
        if (n == 0) continue;
        // References are stored negated, so picking entry 3 gives -3. The growth row takes its
        // entry from the growth rates and the others from the market rates, so the slot decides
        // which list the number belongs to.
        value = -static_cast<float>(n);
        blank(row, 39, 8);
        screen_.printAt(row, 39, s_.mnemonic(list, n));
      } else if (isKey(key, F(3))) {
        // Just the flag is set; figures already in sales.rows stay there beside it.
        sales.deleteChanges = true;
        for (int changeRow = 8; changeRow <= 12; ++changeRow) screen_.printAt(changeRow, 39, "Delete  ");
      } else if (isKey(key, F(4))) {
        // The default object also resets `given`, which is why the update at the end of the loop
        // can be skipped.
        sales = SalesChange{};
        for (const int r : rows) blank(r, 39, 8);
        continue;
      } else if (isKey(key, F(5))) {
        // Establishment belongs to the initial volume, so F5 is refused on the other rows. Its
        // screen replaces this one and item 3 ends with it, so year changes and the growth rate
        // have to be entered before F5.
        if (row != 7) {
          screen_.bell();
          continue;
        }
        establishment(sales);
        return;
      } else {
        continue;
      }
      // Worked out again after a change instead of being set once, so that `given` drops back to
      // false when the last figure is withdrawn and no deletion is asked for.
      sales.given = sales.deleteChanges ||
                    std::any_of(sales.rows.begin(), sales.rows.end(), [](float v) { return v != kUnchanged; });
    }
  }

  // Lets the user choose one of three methods with its number, recorded as 1 to 3, or 0 for none.
  // An earlier establishment is cleared on entry; the figures in sales.rows are not touched.
  void establishment(SalesChange& sales) {
    struct Method {
      int row;
      std::string_view text;
      int column;
      int width;
    };
    // The texts are printed from column 20, and `column` is where their underscores fall. In the
    // first text twenty characters come before the blank, hence column 40. A change of wording has
    // to move the column as well.
    const std::array<Method, 3> methods{Method{7, "[ ] Initial Rent is ___% of Sales", 40, 3},
                                        Method{8, "[ ] Initial Sales are ___% of Initial Breakpoint", 42, 3},
                                        Method{9, "[ ] Sales=Initial Breakpoint after __ years of growth", 55, 2}};
    const auto draw = [&] {
      s_.header();
      screen_.printAt(5, 24, "Initial Sales Volume Establishment");
      for (const Method& method : methods) screen_.printAt(method.row, 20, method.text);
      screen_.printAt(21, 26, "[F4] - Revert to unchanged");
      screen_.printAt(22, 26, "[F9] - to continue...");
    };
    draw();
    sales.establishment = 0;
    sales.establishmentNumber = 0.0f;
    const std::array<int, 3> rows{7, 8, 9};
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 21, at);
      if (isKey(key, F(9))) break;
      if (isKey(key, F(4))) {
        sales.establishment = 0;
        draw();
        continue;
      }
      if (!isEnter(key)) continue;
      // Boxes and blanks of all methods are reset before the new one is marked, so a number typed
      // for another method does not remain on the screen.
      for (const Method& method : methods) {
        markBox(s_.session(), method.row, 21, ' ');
        screen_.printAt(method.row, method.column, std::string(static_cast<std::size_t>(method.width), '_'));
      }
      markBox(s_.session(), rows[at], 21);
      const Method& method = methods[at];
      const std::optional<double> number = s_.number(method.row, method.column, method.width);
      // A method is of no use without its number, so an empty or zero entry withdraws it and
      // restores the underscores.
      if (number && *number != 0.0) {
        sales.establishment = static_cast<int>(at) + 1;
        sales.establishmentNumber = static_cast<float>(*number);
      } else {
        sales.establishment = 0;
        markBox(s_.session(), rows[at], 21, ' ');
        screen_.printAt(method.row, method.column, std::string(static_cast<std::size_t>(method.width), '_'));
      }
    }
    // Sets `given` but does not clear it: without a method, the value worked out from the rows in
    // sales() still stands.
    if (sales.establishment != 0) sales.given = true;
  }

  // ------------------------------------------------------------- item 4

  // The position of a cost center number in the project's table; 0 when
  // it is not there.
  int costCenterPosition(int number) {
    // The count comes from the shared state, so it is held to the size of the stored table before
    // it serves as a loop limit.
    const int count = std::clamp<int>(state_.cost_center_count(), 0, store_map::kCostCenterNumbers.count);
    // Refused before the search, so that a table entry holding 0 cannot be found.
    if (number == 0) return 0;
    for (int n = 1; n <= count; ++n) {
      if (s_.session().store.get(store_map::kCostCenterNumbers[n - 1]) == number) return n;
    }
    return 0;
  }

  void freeRecoveries() {
    // The same screen is run twice, for the base lease and then for renewals. The pointer selects
    // the part of spec_ that is filled and, by comparison, the wording.
    for (FreeRecoveriesChange* change : {&spec_.baseFreeRecoveries, &spec_.renewalFreeRecoveries}) {
      const bool base = change == &spec_.baseFreeRecoveries;
      s_.header();
      screen_.printAt(5, 22, "Free Recoveries (Base and Renewal)");
      screen_.printAt(7, 1, base ? " Will Base Lease Free Rent" : "    Will Renewal Free Rent   ");
      screen_.printAt(8, 1, "        Include recoveries ? [ ] None");
      screen_.printAt(9, 30, "[ ] All");
      screen_.printAt(10, 30, "[ ] Select by Cost Center");
      for (int i = 1; i <= 3; ++i) screen_.printAt(10 + i, 45, formatTemplate("CC##:_____", i));
      screen_.printAt(15, 1, "                   [F4] - Revert to unchanged");
      screen_.printAt(16, 1, "                   [F9] - Continue...");
      const std::array<int, 3> rows{8, 9, 10};
      std::size_t at = 0;
      // Resets the recorded choice and the screen together, so the two cannot drift apart.
      // costCenters() receives it as its way to withdraw the selection.
      const auto clearChoice = [&] {
        *change = FreeRecoveriesChange{};
        for (const int row : rows) markBox(s_.session(), row, 31, ' ');
        for (int i = 1; i <= 3; ++i) screen_.printAt(10 + i, 50, "_____");
      };
      for (;;) {
        const Key key = s_.keyOnRows(rows, 31, at);
        if (isKey(key, F(9))) break;
        if (isKey(key, F(4))) clearChoice();
        if (!isEnter(key)) continue;
        const int row = rows[at];
        // Tested before clearChoice(), so an earlier choice of None or All survives when there are
        // no cost centers to select from.
        if (row == 10 && state_.cost_center_count() <= 0) {
          screen_.printAt(10, 34, "N/A - NO COST CENTERS");
          screen_.bell();
          continue;
        }
        // Has to come before the mark and the new choice, as it would wipe both. Rows 8, 9 and 10
        // then give choices 1, 2 and 3, which leaves 0 free for unchanged.
        clearChoice();
        markBox(s_.session(), row, 31);
        change->choice = row - 7;
        if (row == 10) costCenters(*change, clearChoice);
      }
    }
  }

  // Takes up to three cost center numbers, and an empty entry ends the list early. What is stored
  // is the position in the project's table, not the number: with a table of 100, 200, 300, typing
  // 200 stores 2. An unknown number rings the bell and the same slot is asked again.
  void costCenters(FreeRecoveriesChange& change, const std::function<void()>& withdraw) {
    for (int i = 0; i < 3; ++i) {
      for (;;) {
        const std::string text = s_.field(11 + i, 50, 5, FieldClass::SIGNED_DIGITS);
        if (text.empty()) {
          // Selecting by cost center without naming one would say nothing, so the whole choice is
          // taken back. From the second slot on, an empty entry keeps those already given.
          if (i == 0) withdraw();
          return;
        }
        const int position = costCenterPosition(static_cast<int>(readNumber(text)));
        if (position == 0) {
          screen_.bell();
          continue;
        }
        change.costCenters[static_cast<std::size_t>(i)] = position;
        break;
      }
    }
  }

  // ------------------------------------------------------------- item 5

  struct FeeLayout {
    int boxColumn;
    std::vector<int> rows;  // choice rows, then the standard rows 15 and 16
    int amountColumn;       // the figure of choice 2 (row 9)
    int percentColumn;      // the figure of choice 3 (row 10); 0: none
  };

  // Shows the form once for the base lease and once for renewals, and works two groups on each,
  // commissions before alterations. F9 closes one group, so it takes four of them to get through
  // the item. The layouts let one routine serve both groups: alterations have no percentage row.
  void fees() {
    const FeeLayout commissions{15, {7, 8, 9, 10, 15, 16}, 35, 36};
    const FeeLayout alterations{45, {7, 8, 9, 15, 16}, 65, 0};
    ScreenPageEngine images(s_.session());
    for (AlterationsCommissionsChange* part : {&spec_.baseFees, &spec_.renewalFees}) {
      s_.header();
      images.paintImage(12);
      screen_.printAt(3, 1, part == &spec_.baseFees ? "For Base Lease:" : "For Renewal Leases:");
      screen_.printAt(22, 15, kContinueRevert);
      feeGroup(part->commissions, commissions, true);
      feeGroup(part->alterations, alterations, false);
    }
  }

  // Two independent sets of boxes share one cursor list. Rows below 15 are the choices, and rows
  // 15 and 16 say which standard applies. Marking in one set leaves the other as it is.
  void feeGroup(FeeGroupChange& group, const FeeLayout& layout, bool commissions) {
    const int column = layout.boxColumn;
    const auto clearFigures = [&] {
      blank(8, column + 3, 1);
      blank(9, layout.amountColumn, 8);
      if (layout.percentColumn != 0) blank(10, layout.percentColumn, 6);
      blank(16, column + 3, 1);
    };
    const auto unmark = [&](bool choices) {
      for (const int row : layout.rows) {
        if ((row < 15) == choices) markBox(s_.session(), row, column, ' ');
      }
    };
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(layout.rows, column, at);
      if (isKey(key, F(9))) return;
      if (isKey(key, F(4))) {
        group = FeeGroupChange{};
        unmark(true);
        unmark(false);
        clearFigures();
        continue;
      }
      if (!isEnter(key)) continue;
      const int row = layout.rows[at];
      // Row 15 means standard 0, and row 16 asks for a standard from 1 to 5. The value is set to 0
      // first, so an entry that fails falls back to row 15.
      if (row == 15 || row == 16) {
        unmark(false);
        blank(16, column + 3, 1);
        group.standard = 0.0f;
        if (row == 16) {
          helpLine("Enter Standard 1-5");
          const std::string digit = s_.field(16, column + 3, 1, FieldClass::SIGNED_DIGITS);
          promptLine(s_.session());
          const double standard = readNumber(digit);
          if (!digit.empty() && standard >= 1.0 && standard <= 5.0) {
            group.standard = static_cast<float>(standard);
          } else {
            blank(16, column + 3, 1);
          }
        }
        // The box follows the stored value and not the row where Enter was pressed: after an
        // invalid digit on row 16 it is row 15 that gets the mark.
        markBox(s_.session(), group.standard == 0.0f ? 15 : 16, column);
        continue;
      }
      // The old mark and figures go first, and the new row is marked before its figure is asked
      // for, so the user sees which choice the figure is for.
      unmark(true);
      blank(8, column + 3, 1);
      blank(9, layout.amountColumn, 8);
      if (layout.percentColumn != 0) blank(10, layout.percentColumn, 6);
      markBox(s_.session(), row, column);
      const std::optional<float> value = feeValue(row, layout, commissions);
      if (!value) {
        markBox(s_.session(), row, column, ' ');
        // The earlier choice is not restored when no figure is given, since its mark and figure
        // are already off the screen.
        group.choice = kUnchanged;
        group.value = 0.0f;
        continue;
      }
      // Rows 7 to 10 give choices 0 to 3. As 0 is the real choice "None" here, an untouched group
      // needs kUnchanged and cannot be told by a zero.
      group.choice = static_cast<float>(row - 7);
      group.value = *value;
    }
  }

  // The figure a choice row takes: none for "None" and the alterations'
  // standard rate, a standard 1..5, or an amount or percentage (F2) or a
  // reference (F1). Nothing when the choice is withdrawn.
  std::optional<float> feeValue(int row, const FeeLayout& layout, bool commissions) {
    if (row == 7 || (row == 8 && !commissions)) return 0.0f;
    if (row == 8) {
      for (;;) {
        const std::string digit = s_.field(8, layout.boxColumn + 3, 1, FieldClass::SIGNED_DIGITS);
        if (digit.empty()) return std::nullopt;
        const double standard = readNumber(digit);
        if (standard >= 1.0 && standard <= 5.0) return static_cast<float>(standard);
        screen_.bell();
      }
    }
    // Row 9 is an amount of eight columns with market rates as its references; row 10 is a
    // percentage of six columns with growth rates.
    const int column = row == 9 ? layout.amountColumn : layout.percentColumn;
    const int width = row == 9 ? 8 : 6;
    helpLine("[F1] - to enter Market Ref    [F2] - to enter amount");
    std::optional<float> value;
    // Just F1 and F2 are answered here, so F4 and F9 have no effect until a figure has been tried.
    // Either key ends the loop even without a result, and feeGroup() then withdraws the choice.
    for (;;) {
      screen_.locate(row, column);
      const Key key = s_.key();
      if (isKey(key, F(1))) {
        const int list = row == 9 ? kMarketRates : kGrowthRates;
        const int n = s_.pick(list);
        if (n != 0) {
          value = -static_cast<float>(n);
          screen_.printAt(row, column, s_.mnemonic(list, n));
        }
        break;
      }
      if (isKey(key, F(2))) {
        const std::optional<double> amount = s_.number(row, column, width);
        // Negative amounts are refused, because a minus sign in the stored value marks a
        // reference: picking entry 2 gives -2.
        if (amount && *amount >= 0.0) value = static_cast<float>(*amount);
        if (!value) blank(row, column, width);
        break;
      }
    }
    promptLine(s_.session());
    return value;
  }

  // ------------------------------------------------------------- item 6

  void renewalTerms() {
    // Works through the table column by column, with F9 moving on to the next column and the sixth
    // one ending the item. There is no way back to an earlier column. The seven renewal terms are
    // the rows within each column, and F4 clears the current column alone.
    s_.header();
    ScreenPageEngine images(s_.session());
    images.paintImage(14);
    screen_.printAt(5, 1, " Renewal");
    screen_.printAt(6, 1, " Factors:");
    screen_.printAt(6, 47, "on/off  on/off");
    screen_.printAt(22, 15, kContinueRevert);
    struct Column {
      int column;
      int width;
      FieldClass fieldClass;
      int list;  // the reference list of F1; 0: none
      bool toggle;
      std::string help;
    };
    const std::string enter(glyph::kEnter);
    const std::array<Column, 6> columns{
        Column{17, 6, FieldClass::NUMERIC, 0, false, "[F2] to Input first column - Years.Months of Renewal term"},
        Column{26, 3, FieldClass::SIGNED_DIGITS, 0, false, "[F2] to Input second column - Months vacancy between terms"},
        Column{32, 6, FieldClass::NUMERIC, kGrowthRates, false,
               "Third column - SF Increase    [F1] - Growth ref   [F2] - Input amount"},
        Column{41, 4, FieldClass::NUMERIC, kMarketRates, false,
               "Fourth column - Free Rent     [F1] - Market ref   [F2] - Input amount"},
        Column{49, 3, FieldClass::NUMERIC, 0, true, "Fifth column - Commissions switch  toggle on/off with " + enter},
        Column{56, 3, FieldClass::NUMERIC, 0, true, "Sixth column - Alterations switch  toggle on/off with " + enter}};
    std::array<int, 7> rows{};
    // The terms stand on every second row: 8, 10 and so on down to 20.
    for (int i = 0; i < 7; ++i) rows[static_cast<std::size_t>(i)] = 8 + 2 * i;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const Column& column = columns[c];
      auto& values = spec_.renewalTerms.values[c];
      helpLine(column.help);
      std::size_t at = 0;
      for (;;) {
        const Key key = s_.keyOnRows(rows, column.column, at);
        const int row = rows[at];
        float& value = values[at];
        if (isKey(key, F(9))) break;
        if (isKey(key, F(4))) {
          values.fill(kUnchanged);
          for (const int r : rows) blank(r, column.column, column.width);
        } else if (column.toggle && isEnter(key)) {
          // A value other than 1 becomes 1, so from then on Enter switches between 1 and 0. There
          // is no single key to make one row unchanged again; F4 does it for the whole column.
          value = value == 1.0f ? 0.0f : 1.0f;
          screen_.printAt(row, column.column, value == 1.0f ? "on " : "off");
        } else if (!column.toggle && isKey(key, F(2))) {
          const std::optional<double> typed = s_.number(row, column.column, column.width, column.fieldClass);
          blank(row, column.column, column.width);
          if (typed) {
            value = static_cast<float>(*typed);
            // The text is cut to the column width so that it cannot run into the next column. The
            // stored value keeps the full number.
            screen_.printAt(row, column.column, shown(*typed).substr(0, static_cast<std::size_t>(column.width)));
          }
        } else if (column.list != 0 && isKey(key, F(1))) {
          const int n = s_.pick(column.list);
          if (n != 0) {
            value = -static_cast<float>(n);
            blank(row, column.column, column.width);
            screen_.printAt(row, column.column, s_.mnemonic(column.list, n));
          }
        }
      }
    }
  }

  // ------------------------------------------------------------- item 7

  void renewalRentTest() {
    s_.header();
    const std::array<std::string_view, 4> intro{
        "    For the test to determine the renewal rent, a percentage of the",
        "    Last Effective Rent may be compared to Market, with a different",
        "    percentage of LER becoming the new rent should it win the test.",
        "    Also, the year from which a Market Rent will grow may be given."};
    s_.lines(5, 1, intro);
    screen_.printAt(10, 1, "           Percentage of Last Effective Rent to be tested:___%");
    screen_.printAt(11, 1, "     Percentage of Last Effective Rent to become new rent:___%");
    screen_.printAt(12, 1, "          Year from which Market Rent will grow (e.g. 85):___");
    screen_.printAt(14, 1, "                   [F1] - Input percent or year");
    screen_.printAt(15, 1, "                   [F4] - Revert to unchanged");
    screen_.printAt(16, 1, "                   [F9] - Continue...");
    RenewalRentTestChange& change = spec_.renewalRentTest;
    // Runs parallel to the rows below, so one index serves for both the screen position and the
    // field to be set.
    const std::array<float*, 3> values{&change.tested, &change.newRent, &change.marketYear};
    const std::array<int, 3> rows{10, 11, 12};
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 59, at);
      if (isKey(key, F(9))) return;
      if (isKey(key, F(4))) {
        change = RenewalRentTestChange{};
        for (const int row : rows) screen_.printAt(row, 59, "___");
      } else if (isKey(key, F(1))) {
        const std::optional<double> typed = s_.number(rows[at], 59, 3, FieldClass::SIGNED_DIGITS);
        if (typed) {
          // An entered 0 is kept as -1: "set to 0".
          *values[at] = *typed == 0.0 ? -1.0f : static_cast<float>(*typed);
        } else {
          *values[at] = 0.0f;
        }
        // Moves on to the next line after an entry, and from the last line back to the first, so
        // three entries need no arrow keys. The screen is left with F9, not by filling it.
        at = (at + 1) % rows.size();
      }
    }
  }

  // ------------------------------------------------------------- item 8

  void renewalSales() {
    // Asks for the method first, then for a two-way choice, an amount, and a second two-way
    // choice. Method 1 ends the item at once; the others, and no method at all, go through the
    // remaining parts.
    RenewalSalesChange& change = spec_.renewalSales;
    s_.header();
    ScreenPageEngine images(s_.session());
    images.paintImage(16);
    screen_.printAt(5, 24, "Renewal Sales Volume Reestablishment");
    screen_.printAt(24, 6, "[F4] to revert...  [F9] to continue...  [F10] to return to Tenant Menu");
    struct Number {
      int row;
      int column;
      int width;
    };
    // The number of methods 2 to 6 (method 5 is a market rate reference).
    const std::array<Number, 7> numbers{Number{}, Number{}, Number{8, 37, 3}, Number{9, 31, 3},
                                        Number{10, 44, 2}, Number{11, 47, 4}, Number{12, 31, 3}};
    // Blanks the number fields of all methods, as the one that was filled before is not
    // remembered.
    const auto clearNumbers = [&] {
      for (int method = 2; method <= 6; ++method) {
        const Number& number = numbers[static_cast<std::size_t>(method)];
        blank(number.row, number.column, number.width);
      }
    };
    const std::array<int, 6> methodRows{7, 8, 9, 10, 11, 12};
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(methodRows, 16, at);
      if (isKey(key, F(9))) break;
      if (isKey(key, F(4))) {
        change.method = 0;
        change.value = 0.0f;
        for (const int row : methodRows) markBox(s_.session(), row, 16, ' ');
        clearNumbers();
        continue;
      }
      if (!isEnter(key)) continue;
      for (const int row : methodRows) markBox(s_.session(), row, 16, ' ');
      clearNumbers();
      const int method = static_cast<int>(at) + 1;
      markBox(s_.session(), methodRows[at], 16);
      std::optional<float> value;
      if (method == 1) {
        // Method 1 takes no number. The 0 only makes `value` present, since an empty value means
        // further down that the choice was withdrawn.
        value = 0.0f;
      } else if (method == 5) {
        // Without market rates there is nothing to pick, so the bell rings and `value` stays
        // empty, which takes the mark off again.
        if (state_.market_rate_count() > 0) {
          const int n = s_.pick(kMarketRates);
          if (n != 0) {
            value = -static_cast<float>(n);
            screen_.printAt(11, 47, s_.mnemonic(kMarketRates, n));
          }
        } else {
          screen_.bell();
        }
      } else {
        const Number& number = numbers[static_cast<std::size_t>(method)];
        if (const auto typed = s_.number(number.row, number.column, number.width, FieldClass::NUMERIC)) {
          value = static_cast<float>(*typed);
        }
      }
      if (!value) {
        markBox(s_.session(), methodRows[at], 16, ' ');
        change.method = 0;
        change.value = 0.0f;
        continue;
      }
      change.method = method;
      change.value = *value;
    }
    // The later parts keep their defaults in this case.
    if (change.method == 1) return;
    change.second = secondBox({14, 15}, 16);
    // F9 and F4 both end the amount field, and field() then returns nothing. F4 also withdraws the
    // amount.
    const auto trap = [&](const Key& pressed) {
      if (pressed.isScan(F(4))) change.amountGiven = false;
      return pressed.isScan(F(9)) || pressed.isScan(F(4));
    };
    for (;;) {
      bool revert = false;
      const auto amountTrap = [&](const Key& pressed) {
        // Noted for each key, so it tells afterwards whether F4 or something else ended the field.
        // F4 starts the entry over, while F9 leaves the amount out and goes on, dropping digits
        // typed before it.
        revert = pressed.isScan(F(4));
        return trap(pressed);
      };
      const std::optional<double> amount = s_.number(18, 44, 6, FieldClass::NUMERIC, amountTrap);
      if (revert) {
        blank(18, 44, 6);
        continue;
      }
      if (amount) {
        change.amount = static_cast<float>(*amount);
        // A flag of its own lets an amount of 0 be told from no amount.
        change.amountGiven = true;
      } else {
        blank(18, 44, 6);
      }
      break;
    }
    change.third = secondBox({20, 21}, 22);
  }

  // A box of two rows whose values are `base` - row: Enter marks, F4
  // clears, F9 goes on. 0 when nothing is marked.
  int secondBox(std::array<int, 2> rows, int base) {
    int value = 0;
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 16, at);
      if (isKey(key, F(9))) return value;
      if (isKey(key, F(4)) || isEnter(key)) {
        for (const int row : rows) markBox(s_.session(), row, 16, ' ');
        // Enter clears first as well, so at most one of the two boxes is marked and the value
        // matches it.
        value = 0;
      }
      if (isEnter(key)) {
        markBox(s_.session(), rows[at], 16);
        // With base 16, rows 14 and 15 give 2 and 1; with base 22, rows 20 and 21 do the same. The
        // upper row is thus the higher value, and 0 stays free for none.
        value = base - rows[at];
      }
    }
  }

  // ------------------------------------------------------------- item 9

  // One digit 1..reference_tenant_count at (row, 45); 0 for another entry.
  int referenceTenant(int row) {
    // The field is one column wide, so tenants past 9 cannot be entered even if there are more.
    // Callers store the result directly, so an invalid digit also clears the tenant chosen
    // earlier.
    const std::string digit = s_.field(row, 45, 1, FieldClass::SIGNED_DIGITS);
    const double n = readNumber(digit);
    if (digit.empty() || n < 1.0 || n > state_.reference_tenant_count() || n != std::floor(n)) {
      screen_.printAt(row, 45, "_");
      return 0;
    }
    return static_cast<int>(n);
  }

  // First settles where the renewal rent comes from, then asks for a multiplier. The second part
  // is left out when the logic of a reference tenant was selected.
  void renewalRate() {
    RenewalRateChange& change = spec_.renewalRate;
    s_.header();
    screen_.printAt(5, 25, "Renewal Market Rate, Multiplier");
    const std::string label = "       Renewal Market Rate:";
    screen_.printAt(7, 18, label);
    const std::array<std::string_view, 5> rateKeys{
        "     [F1] - Select Market Rate", "     [F2] - Select Reference Tenant logic",
        "     [F3] - Select Reference rent changes", "     [F4] - Revert to unchanged", "     [F9] - Continue..."};
    s_.lines(8, 25, rateKeys);
    for (;;) {
      screen_.locate(7, 45);
      const Key key = s_.key();
      if (isKey(key, F(9))) break;
      if (isKey(key, F(1))) {
        // Choosing a market rate takes back the tenant selected with F2, even if the pick is then
        // cancelled. This also brings the multiplier part back.
        change.rentLogicTenant = 0;
        blank(7, 18, 40);
        screen_.printAt(7, 18, label);
        change.marketRate = s_.pick(kMarketRates);
        if (change.marketRate != 0) screen_.printAt(7, 46, s_.mnemonic(kMarketRates, change.marketRate));
      } else if (isKey(key, F(2)) || isKey(key, F(3))) {
        // The bell rings and the earlier selections stay as they are.
        if (state_.reference_tenant_count() <= 0) {
          screen_.bell();
          continue;
        }
        const bool logic = isKey(key, F(2));
        blank(7, 18, 40);
        // Both texts place the underscore in column 45, which is where referenceTenant() reads the
        // digit.
        screen_.printAt(7, 18, logic ? "[F2] - Reference Tenant # :_   " : "[F3] - Reference Tenant # :_   ");
        (logic ? change.rentLogicTenant : change.rentChangesTenant) = referenceTenant(7);
      } else if (isKey(key, F(4))) {
        change.marketRate = 0;
        change.rentLogicTenant = 0;
        change.rentChangesTenant = 0;
        blank(7, 18, 40);
        screen_.printAt(7, 18, label);
      }
    }
    if (change.rentLogicTenant != 0) return;
    screen_.printAt(14, 25, "Market Rent Multiplier:");
    std::vector<std::string_view> multiplierKeys{"     [F1] - Input multiplier"};
    // The same condition guards the F2 key below, so the menu offers the grid just when the key
    // works. The lines that follow close up when it is absent.
    if (context_.gridAvailable) multiplierKeys.push_back("     [F2] - Use rental grid");
    multiplierKeys.push_back("     [F4] - Revert to unchanged");
    multiplierKeys.push_back("     [F9] - Continue...");
    s_.lines(15, 25, multiplierKeys);
    for (;;) {
      screen_.locate(14, 48);
      const Key key = s_.key();
      if (isKey(key, F(9))) return;
      if (isKey(key, F(1))) {
        const std::optional<double> multiplier = s_.number(14, 48, 6);
        // 0 stands for unchanged, so an empty, zero or negative entry reverts the multiplier.
        change.multiplier = multiplier && *multiplier > 0.0 ? static_cast<float>(*multiplier) : 0.0f;
        if (change.multiplier == 0.0f) blank(14, 48, 6);
      } else if (isKey(key, F(2)) && context_.gridAvailable) {
        // A marker value in place of a multiplier. The text fills the six columns of the field, so
        // no digit of an earlier entry shows beside it.
        change.multiplier = kGridMultiplier;
        screen_.printAt(14, 48, "*GRID*");
      } else if (isKey(key, F(4))) {
        change.multiplier = 0.0f;
        blank(14, 48, 6);
      }
    }
  }

  // ------------------------------------------------------------ item 10

  void globalRecovery() {
    // With no global recoveries in the project the item is passed over without showing a screen,
    // even though it was toggled on.
    if (state_.global_recovery_count() <= 0) return;
    GlobalRecoveryChange& change = spec_.globalRecovery;
    const auto draw = [&] {
      // Drawing also resets the recorded change, so F4 needs no more than another call to bring
      // screen and data back to the start together.
      change = GlobalRecoveryChange{};
      s_.header();
      screen_.printAt(5, 25, "Add or Delete a Global Recovery");
      const std::array<std::string_view, 5> lines{"[F1] - Select Recovery", "[F2] - Add/Delete toggle",
                                                  "[F3] - Base/Renewal/Both toggle", "[F4] - Revert to unchanged",
                                                  "[F9] - Continue..."};
      s_.lines(14, 28, lines);
    };
    draw();
    const std::array<std::string_view, 3> scopes{"Base Leases          ", "Renewal Leases       ",
                                                 "Base/Options/Renewals"};
    for (;;) {
      screen_.locate(8, 29);
      const Key key = s_.key();
      if (isKey(key, F(9))) break;
      if (isKey(key, F(1))) {
        change.recovery = s_.pick(kGlobalRecoveries);
        screen_.printAt(8, 29, formatTemplate("\\  \\", s_.mnemonic(kGlobalRecoveries, change.recovery)));
      } else if (isKey(key, F(2))) {
        change.add = !change.add;
        // Both texts have seven characters before the mnemonic, which puts it in column 29, where
        // F1 prints it too. Toggling therefore leaves it in place.
        screen_.printAt(8, 22, formatTemplate(change.add ? "   Add \\  \\ onto" : "Delete \\  \\ from",
                                              s_.mnemonic(kGlobalRecoveries, change.recovery)));
      } else if (isKey(key, F(3))) {
        // Goes round 1, 2, 3 and back to 1. The starting value 0 means not chosen yet, and the
        // first F3 makes it 1.
        change.scope = change.scope % 3 + 1;
        screen_.printAt(8, 39, scopes[static_cast<std::size_t>(change.scope - 1)]);
      } else if (isKey(key, F(4))) {
        draw();
      }
    }
    // A change is kept if both a recovery and a scope were chosen. The add or delete setting is
    // not asked for, as its default counts as an answer.
    if (change.recovery == 0 || change.scope == 0) change = GlobalRecoveryChange{};
  }

  // ------------------------------------------------------------ item 11

  void referenceLease() {
    s_.header();
    screen_.printAt(5, 25, "Apply All Renewal Screens of Reference Tenant");
    screen_.printAt(7, 25, "Reference Tenant # :_   ");
    screen_.printAt(9, 25, "     [F2] - Select Reference Tenant");
    screen_.printAt(10, 25, "     [F4] - Revert to unchanged");
    screen_.printAt(11, 25, "     [F9] - Continue...");
    for (;;) {
      screen_.locate(7, 45);
      const Key key = s_.key();
      if (isKey(key, F(9))) return;
      if (isKey(key, F(2))) {
        // Tested before the entry, so the bell leaves an earlier selection alone. Once the digit
        // is asked for, an invalid one sets the tenant back to 0.
        if (state_.reference_tenant_count() <= 0) {
          screen_.bell();
          continue;
        }
        spec_.referenceRenewalTenant = referenceTenant(7);
      } else if (isKey(key, F(4))) {
        spec_.referenceRenewalTenant = 0;
        screen_.printAt(7, 45, "_");
      }
    }
  }

  // ------------------------------------------------------------ item 12

  void offsetDates() {
    // Two steps: first which dates to move, recorded as 1 for start, 2 for stop and 3 for both,
    // then by how many months. An offset is kept just when both have been given.
    s_.header();
    screen_.printAt(5, 9, "Offset Base Lease Start Dates [ ] ");
    screen_.printAt(6, 28, "Stop Dates [ ] ");
    screen_.printAt(7, 28, "Both Dates [ ] ");
    screen_.printAt(9, 27, "By ___ months (-99 to +99)");
    screen_.printAt(11, 25, "[F4] - Revert to unchanged");
    screen_.printAt(12, 25, "[F9] - Continue...");
    DateOffset& dates = spec_.dates;
    const std::array<int, 3> rows{5, 6, 7};
    std::size_t at = 0;
    for (;;) {
      const Key key = s_.keyOnRows(rows, 40, at);
      if (isKey(key, F(4))) {
        dates = DateOffset{};
        for (const int row : rows) markBox(s_.session(), row, 40, ' ');
        screen_.printAt(9, 30, "___");
      } else if (isEnter(key)) {
        for (const int row : rows) markBox(s_.session(), row, 40, ' ');
        markBox(s_.session(), rows[at], 40);
        dates.which = static_cast<int>(at) + 1;
      } else if (isKey(key, F(9))) {
        break;
      }
    }
    // Without a choice of dates the months are not asked for.
    if (dates.which == 0) return;
    for (;;) {
      const std::optional<double> months = s_.number(9, 30, 3, FieldClass::SIGNED_DIGITS);
      if (!months) break;
      // The three columns also allow 100 to 999, so the range is checked here and the question
      // repeated. An empty entry ends the loop and leaves the months at their default.
      if (std::fabs(*months) < 100.0) {
        dates.months = static_cast<int>(*months);
        break;
      }
      screen_.bell();
    }
    // The entry was cut to whole months, so 0.5 has become 0 and drops the offset just as a typed
    // 0 does.
    if (dates.months == 0) dates = DateOffset{};
  }

  FacilityScreen& s_;
  Screen& screen_;
  SharedState& state_;
  // Held by reference, so the context must outlive this object; askUpdateItems() uses the object
  // within a single expression.
  const ItemScreenContext& context_;
  ReplacementSpec spec_;
};

}  // namespace

// Each call starts from a fresh spec. When LeaveFacility is thrown from a screen, nothing here
// catches it, and the changes gathered so far are lost with the temporary object.
std::optional<ReplacementSpec> askUpdateItems(FacilityScreen& screen, const ItemScreenContext& context) {
  return ItemScreens(screen, context).run();
}

}  // namespace lr::search_replace
