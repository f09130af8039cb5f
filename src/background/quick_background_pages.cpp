// The six quick background pages of the quick input mode and the moves between them.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "background/noi_series.h"
#include "background/quick_background.h"
#include "shared/recovery_block.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::quick_mode {

namespace {

using store_map::NoiCategory;
using store_map::NoiInputMethod;
using noi_series::ItemInputs;

// Image record, first field record (from 0), field records and fields of
// pages 1..6.
struct PageSpec {
  int image;
  int first_record;
  int records;
  int fields;
};
// The records do not follow the page order: page 2 uses record 0, and the pages 1, 3, 4, 5 and 6
// take two each from record 1 on. Pages 5 and 6 show images 7 and 5. The field arithmetic in the
// page classes depends on these field counts, for instance 3 leases of 13 fields make the 39 of
// page 6.
constexpr std::array<PageSpec, 6> kPages{{{1, 1, 2, 39}, {2, 0, 1, 14}, {3, 3, 2, 38}, {4, 5, 2, 36},
                                          {7, 7, 2, 30}, {5, 9, 2, 39}}};

// Item inputs are an array of floats, so the method codes are kept as floats and can be stored in
// A(0) or compared with it directly.
constexpr float kGrowthProfileMethod = static_cast<float>(NoiInputMethod::GROWTH_PROFILE);
constexpr float kConstantMethod = static_cast<float>(NoiInputMethod::CONSTANT_THEREAFTER);
constexpr float kCombinationMethod = static_cast<float>(NoiInputMethod::COMBINATION);
// The element with the item's value for its first entered year, which most fields for amounts and
// rates edit.
constexpr std::size_t kA3 = 3;

// The result of itemOf is dereferenced unchecked, so n has to be a valid entry of the category.
int itemNumber(NoiCategory category, int n) { return *store_map::itemOf(category, n); }

ItemInputs inputsOf(const Session& session, NoiCategory category, int n) {
  return noi_series::readItemInputs(session.store, itemNumber(category, n));
}

void putInputs(Session& session, NoiCategory category, int n, const ItemInputs& a) {
  noi_series::writeItemInputs(session.store, itemNumber(category, n), a);
}

// A value that holds for every year: A(0) CONSTANT_THEREAFTER, one year
// entered, no reference, and the value in every series year.
void putConstantItem(Session& session, NoiCategory category, int n, float value) {
  // The inputs are read first and written back whole, so the elements above A(3) keep what they
  // held.
  ItemInputs a = inputsOf(session, category, n);
  a[0] = kConstantMethod;
  a[1] = 1.0f;
  a[2] = 0.0f;
  a[kA3] = value;
  putInputs(session, category, n, a);
  noi_series::YearlySeries series;
  series.fill(value);
  noi_series::writeItemSeries(session.store, itemNumber(category, n), series);
}

// A(3) and every series year of a single item (vacancy, management fee).
void putValueInEveryYear(Session& session, NoiCategory category, float value) {
  // Unlike putConstantItem this leaves A(0), A(1) and A(2) alone: the item keeps its method, and
  // just the value and the series change.
  ItemInputs a = inputsOf(session, category, 1);
  a[kA3] = value;
  putInputs(session, category, 1, a);
  noi_series::YearlySeries series;
  series.fill(value);
  noi_series::writeItemSeries(session.store, itemNumber(category, 1), series);
}

// The growth-rate reference A(2) of an item growing by a profile.
void putGrowthReference(Session& session, NoiCategory category, int n, int growthRate) {
  ItemInputs a = inputsOf(session, category, n);
  // The method is set along with the reference, so an item that used another method turns into a
  // growing one. The amount in A(3) stays, and the yearly series is not touched here.
  a[0] = kGrowthProfileMethod;
  a[2] = static_cast<float>(growthRate);
  putInputs(session, category, n, a);
}

// One page: its engine with the page's field table, its image and its
// values; run() takes entries until the user leaves the page.
class QuickPage {
 public:
  // The style is a parameter so that a page can alter the engine's behaviour, as ExpensePage does.
  // The page keeps references to the session and the work, which both have to outlive it.
  QuickPage(Session& session, QuickWork& work, int page, PageEngineStyle style = quickPageStyle())
      : session_(session), state_(session.state), work_(work), lists_(work.lists), engine_(session, std::move(style)),
        page_(page) {}
  virtual ~QuickPage() = default;
  QuickPage(const QuickPage&) = delete;
  QuickPage& operator=(const QuickPage&) = delete;

  // Loads the field table, paints the header and image, draws the stored values, then loops on
  // entries. The table has to be loaded first because drawing asks the engine for descriptors and
  // the field count, and the image has to be painted before the values, or it would cover them.
  PageAction run() {
    const PageSpec& spec = kPages[static_cast<std::size_t>(page_ - 1)];
    PageParameters parameters;
    parameters.page = spec.image;
    parameters.current_field = 1;
    parameters.field_count = spec.fields;
    parameters.first_table_record = spec.first_record;
    parameters.table_record_count = spec.records;
    engine_.loadPage(parameters);
    screenHeader(session_, "", 2, 1);
    engine_.paintImage(spec.image);
    drawAll();
    for (;;) {
      prepare();
      const PageResult result = engine_.run();
      switch (result.action) {
        case PageAction::ENTERED: {
          // take() stores first and redraw() then shows what is stored, so a refused entry is
          // replaced on the screen by the old value. Without a next field the engine's current
          // field is left as it is, and the user types there again.
          const std::optional<int> next = take(result);
          redraw(result.field);
          if (next) engine_.setCurrentField(*next);
          break;
        }
        case PageAction::PAGE_DOWN:
        case PageAction::PAGE_UP:
        case PageAction::HOME:
        case PageAction::END:
        case PageAction::ESCAPE:
          // leave() runs while the page object still holds its values, before the caller destroys
          // it. ExpensePage stores its amounts at this point.
          leave(result.action);
          return result.action;
        default:
          other(result);
          break;
      }
    }
  }

 protected:
  // Every field's stored value.
  virtual void drawAll() {
    for (int field = 1; field <= engine_.fieldCount(); ++field) redraw(field);
  }
  // One field's stored value.
  virtual void redraw(int field) = 0;
  // Takes an entry: the field to go on with, nullopt when it is refused
  // (the stored value is drawn again and input stays on the field).
  virtual std::optional<int> take(const PageResult& entry) = 0;
  // Before each run of the engine.
  virtual void prepare() {}
  // Up or Down without a neighbour, Ins, Del.
  virtual void other(const PageResult&) {}
  // The page is left with a key.
  virtual void leave(PageAction) {}

  // Inside take() this gives the usual return value of an accepted entry.
  int next(int field) const { return nextField(engine_, field); }
  void show(int field, std::string_view text, int row = 0) { showField(session_, engine_, field, text, row); }
  // A box field: "X" when marked, a blank otherwise.
  void mark(int field, bool marked) { show(field, marked ? "X" : " "); }
  // A reference of 0 means none and gives empty text, so the field shows its fill string. Asking
  // the list for entry 0 would return blanks, which would be drawn over the fill.
  std::string mnemonicOf(QuickList list, int n) const {
    return n >= 1 ? lists_.entry(list, n) : std::string();
  }
  // A whole number reference held in a single: n when it is 1..limit.
  static int referenceIn(float value, int limit) {
    // Anything outside the range becomes 0, the value that mnemonicOf shows as an empty field.
    const int n = value_codes::wholeCode(value);
    return n >= 1 && n <= limit ? n : 0;
  }
  // A list mnemonic typed for entry n: refused when blank or held by another
  // entry among 1..limit.
  bool takeListMnemonic(QuickList list, int n, int limit, const PageResult& entry) {
    // Mnemonics have to be unique within a list because find() returns the first match; a second
    // entry with the same text could not be reached by typing it. The limit bounds the comparison
    // to the entries the quick pages handle.
    if (typedBlanks(entry) || lists_.heldElsewhere(list, typedMnemonic(entry), n, limit)) return false;
    lists_.set(list, n, typedMnemonic(entry));
    return true;
  }

  Session& session_;
  // A shortcut to session_.state, as lists_ is to work_.lists. A change to a list is seen by the
  // other pages at once, but reaches the store when runBackgroundPages writes the lists after the
  // page is left.
  SharedState& state_;
  QuickWork& work_;
  ReferenceLists& lists_;
  ScreenPageEngine engine_;
  int page_;
};

// ------------------------------------------------------------------ page 1

class ProjectPage : public QuickPage {
 public:
  ProjectPage(Session& session, QuickWork& work) : QuickPage(session, work, 1) {}

 protected:
  // Fields 1..6 are the project frame, 7..10 two area measures in pairs, 11..18 four growth rates
  // in pairs, and 19..39 seven market rates in threes. take() divides the numbers in the same way,
  // so the two have to change together.
  void redraw(int field) override {
    if (field == 1) return show(1, session_.store.get(store_map::kProjectTitle));
    if (field == 2) return show(2, numberField("##", state_.start_month()));
    if (field == 3) return show(3, numberField("###", state_.start_year()));
    if (field == 4) return show(4, numberField("##", state_.analysis_years()));
    if (field == 5 || field == 6) {
      // The two boxes show one flag between them, so both are drawn whichever is asked for;
      // marking one has to clear the other.
      mark(5, state_.fiscal_year_flag() == 1);
      mark(6, state_.fiscal_year_flag() != 1);
      return;
    }
    if (field <= 10) {
      // Fields 7 and 8 give k = 1, 9 and 10 give k = 2: (10 - 5) / 2 = 2 in whole numbers. The odd
      // field is the mnemonic, the even one the value.
      const int k = (field - 5) / 2;
      if (field % 2 == 1) return show(field, mnemonicOf(QuickList::AREA_MEASURES, k));
      return show(field, numberField("########", inputsOf(session_, NoiCategory::AREA_MEASURES, k)[kA3]));
    }
    if (field <= 18) {
      // Fields 11 and 12 give k = 1, and 17 and 18 give k = 4.
      const int k = (field - 9) / 2;
      if (field % 2 == 1) return show(field, mnemonicOf(QuickList::GROWTH_RATES, k));
      return show(field, numberField("##.###", inputsOf(session_, NoiCategory::GROWTH_RATES, k)[kA3]));
    }
    // Field 24 gives (24 - 19) / 3 + 1 = 2 and a remainder of 2, which is the growth rate mnemonic
    // of market rate 2. Field 39 is the same for rate 7.
    const int k = (field - 19) / 3 + 1;
    const ItemInputs a = inputsOf(session_, NoiCategory::MARKET_RATES, k);
    switch ((field - 19) % 3) {
      case 0:
        return show(field, mnemonicOf(QuickList::MARKET_RATES, k));
      case 1:
        return show(field, numberField("###.##", a[kA3]));
      default:
        return show(field, mnemonicOf(QuickList::GROWTH_RATES, referenceIn(a[2], kGrowthRates)));
    }
  }

  // Tests the entry's range first and stores it afterwards, so a refused entry changes nothing.
  // Numbers go into the project state or the store at once, mnemonics into the held lists.
  std::optional<int> take(const PageResult& entry) override {
    const int field = entry.field;
    const double value = entry.number;
    switch (field) {
      case 1:
        session_.store.put(store_map::kProjectTitle, entry.entered());
        return next(field);
      case 2:
        if (value < 1 || value > 12) return std::nullopt;
        // The cast drops decimals after the range test, so 6.7 is stored as 6 while 12.5 has
        // already been refused.
        state_.start_month() = static_cast<std::int16_t>(value);
        return next(field);
      case 3:
        if (value < 80 || value > 110) return std::nullopt;
        state_.start_year() = static_cast<std::int16_t>(value);
        return next(field);
      case 4:
        if (value < 1 || value > 31) return std::nullopt;
        state_.analysis_years() = static_cast<std::int16_t>(value);
        return next(field);
      case 5:
      case 6:
        // Fiscal years starting in January are calendar years.
        state_.fiscal_year_flag() = field == 5 && state_.start_month() != 1 ? 1 : 0;
        // With start month 1, an entry on field 5 stores flag 0 and the mark appears on field 6.
        // The other box has to be drawn as well as the one typed on.
        redraw(5);
        // Both boxes lead to the first area measure; the usual next field would send field 5 on to
        // its own counterpart.
        return 7;
      default:
        break;
    }
    if (field <= 10) {
      const int k = (field - 5) / 2;
      if (field % 2 == 1) {
        if (!takeListMnemonic(QuickList::AREA_MEASURES, k, kAreaMeasures, entry)) return std::nullopt;
      } else {
        // The text test comes with the range test so that an entry which is not a number cannot be
        // stored through entry.number.
        if (!typedNumber(entry) || value < 1) return std::nullopt;
        // The size is written to every series year as well as to A(3), so the inputs and the
        // series agree straight away.
        putConstantItem(session_, NoiCategory::AREA_MEASURES, k, static_cast<float>(value));
      }
      return next(field);
    }
    if (field <= 18) {
      const int k = (field - 9) / 2;
      if (field % 2 == 1) {
        if (!takeListMnemonic(QuickList::GROWTH_RATES, k, kGrowthRates, entry)) return std::nullopt;
      } else {
        // A growth rate may be 0, where an area has to be at least 1.
        if (!typedNumber(entry) || value < 0) return std::nullopt;
        putConstantItem(session_, NoiCategory::GROWTH_RATES, k, static_cast<float>(value));
      }
      return next(field);
    }
    const int k = (field - 19) / 3 + 1;
    switch ((field - 19) % 3) {
      case 0:
        if (!takeListMnemonic(QuickList::MARKET_RATES, k, kMarketRates, entry)) return std::nullopt;
        break;
      case 1: {
        if (!typedNumber(entry) || value < 0) return std::nullopt;
        // Just the amount changes. The growth reference in A(2) has its own field, and reading the
        // inputs first keeps it.
        ItemInputs a = inputsOf(session_, NoiCategory::MARKET_RATES, k);
        a[kA3] = static_cast<float>(value);
        putInputs(session_, NoiCategory::MARKET_RATES, k, a);
        break;
      }
      default: {
        // The mnemonic is stored as the number of its growth rate, so renaming that rate later
        // also changes what is shown here. A blank or unknown one is refused.
        const auto growth = lists_.find(QuickList::GROWTH_RATES, typedMnemonic(entry), kGrowthRates);
        if (!growth) return std::nullopt;
        ItemInputs a = inputsOf(session_, NoiCategory::MARKET_RATES, k);
        a[2] = static_cast<float>(*growth);
        putInputs(session_, NoiCategory::MARKET_RATES, k, a);
        break;
      }
    }
    return next(field);
  }
};

// ------------------------------------------------------------------ page 2

// Expenses 1..8 on rows 7..14 with fields 1..6, the combined expenses 9 and
// 10 on rows 19 and 20 with fields 7..14.
class ExpensePage : public QuickPage {
 public:
  // Takes the amounts and growth references of expenses 1..8 from the store into rows_, where the
  // page edits them. The prior-year flag and the area start empty on each visit, because leave()
  // has multiplied their effect into the stored amount.
  ExpensePage(Session& session, QuickWork& work) : QuickPage(session, work, 2, rowStyle()) {
    for (int k = 1; k <= kUpperExpenses; ++k) {
      const ItemInputs a = inputsOf(session, NoiCategory::EXPENSES, k);
      Row& r = rows_[static_cast<std::size_t>(k - 1)];
      r.amount = a[kA3];
      r.growth = referenceIn(a[2], kGrowthRates);
    }
  }

 protected:
  static constexpr int kUpperExpenses = 8;
  static constexpr int kFirstUpperRow = 7;
  static constexpr int kLastUpperRow = 14;
  static constexpr int kFirstLowerRow = 19;
  static constexpr int kLastLowerRow = 20;
  static constexpr int kLowerFirstField = 7;
  static constexpr int kReferencesShown = 3;

  // Static, because the constructor calls it for the base class's argument, before any member of
  // this class exists.
  static PageEngineStyle rowStyle() {
    PageEngineStyle style = quickPageStyle();
    style.enter_keeps_row = true;
    return style;
  }

  // What the page keeps of expenses 1..8 until it is left with a page key.
  struct Row {
    // The amount as typed, before leave() applies the growth of one year and the area.
    float amount = 0;
    int growth = 0;
    bool prior_year = false;
    // Number of the area measure the amount is multiplied by; 0 means the amount is a total.
    int area = 0;
  };

  static bool lowerField(int field) { return field >= kLowerFirstField; }
  // Rows 7..14 give expenses 1..8 and rows 19 and 20 give 9 and 10. Rows between the blocks have
  // no expense.
  int expenseOnRow(int row) const { return row >= kFirstLowerRow ? row - 10 : row - 6; }
  // Valid for k = 1..8; the combined expenses 9 and 10 have no row here and are read from the
  // store each time.
  Row& rowOf(int k) { return rows_[static_cast<std::size_t>(k - 1)]; }

  // The base version would draw each field once, on the current row. Here the fields repeat on
  // each row of their block, so the rows are walked instead.
  void drawAll() override {
    for (int row = kFirstUpperRow; row <= kLastUpperRow; ++row) drawRow(row);
    for (int row = kFirstLowerRow; row <= kLastLowerRow; ++row) drawRow(row);
  }

  void drawRow(int row) {
    const int first = row >= kFirstLowerRow ? kLowerFirstField : 1;
    const int last = row >= kFirstLowerRow ? 14 : 6;
    for (int field = first; field <= last; ++field) drawField(field, row);
  }

  // The combined expense's reference j (1..A(2)) and where it is held.
  std::optional<std::size_t> referenceSlot(const ItemInputs& a, int j) const {
    if (a[0] != kCombinationMethod) return std::nullopt;
    const int references = std::clamp(value_codes::wholeCode(a[2]), 0, store_map::kMaxCombinedReferences);
    // The entered years fill A(3) onwards and the references come straight after them. With 1
    // entered year, reference 1 is at 1 + 2 + 1 = 4 and reference 2 at 5.
    const std::size_t at = static_cast<std::size_t>(noi_series::enteredYears(a) + 2 + j);
    // A reference may not reach the treatment element, which holds something else. Without a slot
    // the field is drawn empty and take() refuses entries on it.
    if (j > references || at >= static_cast<std::size_t>(store_map::kTreatmentElement)) return std::nullopt;
    return at;
  }

  void drawField(int field, int row) {
    const int k = expenseOnRow(row);
    if (!lowerField(field)) {
      const Row& r = rowOf(k);
      switch (field) {
        case 1:
          return show(1, lists_.entry(QuickList::EXPENSE_NAMES, k), row);
        case 2:
          return show(2, lists_.entry(QuickList::EXPENSES, k), row);
        case 3:
          return show(3, numberField("########", r.amount, true), row);
        case 4:
          return show(4, mnemonicOf(QuickList::GROWTH_RATES, r.growth), row);
        case 5:
          return show(5, r.prior_year ? "P" : "", row);
        default:
          return show(6, mnemonicOf(QuickList::AREA_MEASURES, r.area), row);
      }
    }
    if (field == 7) return show(7, lists_.entry(QuickList::EXPENSE_NAMES, k), row);
    if (field == 8) return show(8, lists_.entry(QuickList::EXPENSES, k), row);
    // Fields 9 and 10 give j = 1, 11 and 12 give j = 2, 13 and 14 give j = 3. The odd field is the
    // percentage, the even one the expense's mnemonic.
    const int j = (field - 7) / 2;
    const ItemInputs a = inputsOf(session_, NoiCategory::EXPENSES, k);
    const auto slot = referenceSlot(a, j);
    if (!slot) return show(field, "", row);
    const store_map::CombinationReference reference = store_map::unpackCombination(a[*slot]);
    if (field % 2 == 1) return show(field, numberField("+###", reference.percent), row);
    show(field, reference.item >= 1 && reference.item <= kExpenses ? lists_.entry(QuickList::EXPENSES, reference.item)
                                                                   : std::string(),
         row);
  }

  // Relies on the cursor still being on the row of the entry when the engine returns, and on
  // showField putting it back after each drawing.
  int currentRow() const { return session_.screen().cursorRow(); }

  // The descriptors hold one row per field, so the engine is told the working row before each run.
  void prepare() override { engine_.setRowOverride(row_); }

  // The base class calls this after take(), which has set row_ to the row of the entry by then.
  void redraw(int field) override { drawField(field, row_); }

  std::optional<int> take(const PageResult& entry) override {
    // Has to come first: the expense number and all the drawing below follow from the row.
    row_ = currentRow();
    const int field = entry.field;
    const int k = expenseOnRow(row_);
    if (field == 1 || field == 7) {
      lists_.set(QuickList::EXPENSE_NAMES, k, entry.entered());
      return next(field);
    }
    if (field == 2 || field == 8) {
      if (!takeListMnemonic(QuickList::EXPENSES, k, kExpenses, entry)) return std::nullopt;
      return next(field);
    }
    if (!lowerField(field)) {
      Row& r = rowOf(k);
      switch (field) {
        case 3:
          if (!typedNumber(entry)) return std::nullopt;
          r.amount = static_cast<float>(entry.number);
          // A new amount starts as a plain yearly total. The flag and the area belonged to the old
          // one and would otherwise multiply the new amount when the page is left.
          r.prior_year = false;
          r.area = 0;
          // The base class redraws just the field that was typed on, so the two cleared fields are
          // drawn here.
          drawField(5, row_);
          drawField(6, row_);
          return 4;
        case 4: {
          const auto growth = lists_.find(QuickList::GROWTH_RATES, typedMnemonic(entry), kGrowthRates);
          if (!growth) return std::nullopt;
          r.growth = *growth;
          return next(field);
        }
        case 5: {
          const std::string text = entry.entered();
          // Any text that does not begin with P clears the flag, and the redraw then empties the
          // field.
          r.prior_year = !text.empty() && (text[0] == 'P' || text[0] == 'p');
          return next(field);
        }
        default:
          // Blanks are how an area is taken away again, so they are handled before find(), which
          // would refuse them.
          if (typedBlanks(entry)) {
            r.area = 0;
          } else {
            const auto area = lists_.find(QuickList::AREA_MEASURES, typedMnemonic(entry), kAreaMeasures);
            if (!area) return std::nullopt;
            r.area = *area;
          }
          return next(field);
      }
    }
    // A reference of a combined expense, written to the item at once.
    const int j = (field - 7) / 2;
    ItemInputs a = inputsOf(session_, NoiCategory::EXPENSES, k);
    const auto slot = referenceSlot(a, j);
    if (!slot) return std::nullopt;
    // One element packs the percentage together with the expense number. It is unpacked first so
    // that changing one half keeps the other.
    const store_map::CombinationReference reference = store_map::unpackCombination(a[*slot]);
    if (field % 2 == 1) {
      // Limits the percentage to three whole digits, as many as the "+###" template shows. The
      // test is on the absolute value because negative shares are accepted.
      if (!typedNumber(entry) || std::fabs(entry.number) >= 1000.0) return std::nullopt;
      a[*slot] = store_map::packCombination(static_cast<float>(entry.number), reference.item);
    } else {
      const auto other = lists_.find(QuickList::EXPENSES, typedMnemonic(entry), kExpenses);
      // An expense may not be combined from itself.
      if (!other || *other == k) return std::nullopt;
      a[*slot] = store_map::packCombination(reference.percent, *other);
    }
    putInputs(session_, NoiCategory::EXPENSES, k, a);
    return next(field);
  }

  // Up and Down move to the row above or below with the same field, from
  // one block into the other at their ends.
  void other(const PageResult& result) override {
    row_ = currentRow();
    int field = result.field;
    if (result.action == PageAction::UP_FROM_PAGE) {
      // The blocks form a ring: Up from row 7 goes to row 20, and Up from row 19 to row 14.
      // Crossing over starts at the block's first field, as the two blocks have different fields;
      // within a block the field stays the same.
      if (row_ == kFirstUpperRow) {
        row_ = kLastLowerRow;
        field = kLowerFirstField;
      } else if (row_ == kFirstLowerRow) {
        row_ = kLastUpperRow;
        field = 1;
      } else {
        --row_;
      }
    } else if (result.action == PageAction::DOWN_FROM_PAGE) {
      // The same ring downwards: row 14 leads to row 19, and row 20 back to row 7.
      if (row_ == kLastUpperRow) {
        row_ = kFirstLowerRow;
        field = kLowerFirstField;
      } else if (row_ == kLastLowerRow) {
        row_ = kFirstUpperRow;
        field = 1;
      } else {
        ++row_;
      }
    }
    // Any other key, such as Ins or Del, arrives here with row and field unchanged, so input
    // simply goes on in the same place.
    engine_.setCurrentField(field);
  }

  // The amounts, growth rates, prior-year flags and areas reach the items
  // when the page is left with a page key; Esc and F10 leave them as they
  // were.
  void leave(PageAction action) override {
    if (action == PageAction::ESCAPE) return;
    // All eight expenses are rewritten, including those not typed on. For these the factors are
    // both 1.0, so the amount comes out as it went in, while method, entered years and treatment
    // are set to the quick mode's values.
    for (int k = 1; k <= kUpperExpenses; ++k) {
      const Row& r = rowOf(k);
      double growth = 1.0;
      if (r.prior_year && r.growth >= 1) {
        // Last year's amount is raised by one year of its growth rate: 5 percent gives a factor of
        // 1.05. Without a growth rate the flag has no effect.
        growth += inputsOf(session_, NoiCategory::GROWTH_RATES, r.growth)[kA3] / 100.0;
      }
      const double area = r.area >= 1 ? inputsOf(session_, NoiCategory::AREA_MEASURES, r.area)[kA3] : 1.0;
      ItemInputs a = inputsOf(session_, NoiCategory::EXPENSES, k);
      a[0] = kGrowthProfileMethod;
      a[1] = 1.0f;
      a[2] = static_cast<float>(r.growth);
      // An amount of 0.50 from the prior year, with 5 percent growth and an area of 20000, is
      // stored as 0.50 * 1.05 * 20000 = 10500. The area and rate are read on leaving, and later
      // changes to them do not alter the product.
      a[kA3] = static_cast<float>(static_cast<double>(r.amount) * growth * area);
      a[store_map::kTreatmentElement] = static_cast<float>(store_map::ExpenseTreatment::CHARGED_AGAINST_NOI);
      putInputs(session_, NoiCategory::EXPENSES, k, a);
    }
  }

  std::array<Row, kUpperExpenses> rows_{};
  // The row that input and redrawing are on; take() and other() keep it in step with the cursor.
  int row_ = kFirstUpperRow;
};

// ------------------------------------------------------------------ page 3

// Global recoveries 1..6 (shares of expenses, fields 4k - 3 .. 4k on row
// 6 + k), 7 and 8 (CPI adjustments, fields 25..27 and 32..34) and 9 and 10
// (rates in combination, fields 28..31 and 35..38).
class GlobalRecoveryPage : public QuickPage {
 public:
  GlobalRecoveryPage(Session& session, QuickWork& work) : QuickPage(session, work, 3) {}

 protected:
  static constexpr int kShares = 6;
  static constexpr int kFirstCpiField = 25;

  // The recovery a field edits and the field's place among its fields.
  struct Place {
    int recovery;
    int part;  // from 0
  };
  static Place placeOf(int field) {
    // Each share has four fields: field 7 gives (7 + 3) / 4 = 2 and part (7 - 1) % 4 = 2.
    if (field < kFirstCpiField) return {(field + 3) / 4, (field - 1) % 4};
    // The lower fields run across two rows, each with a CPI adjustment followed by a combination.
    // Field 27 is part 2 of recovery 7 and field 28 part 0 of recovery 9; field 36 gives 36 - 32 =
    // 4, so part 1 of recovery 10.
    const int row = field < 32 ? 0 : 1;
    const int at = field - (row == 0 ? 25 : 32);
    if (at < 3) return {7 + row, at};
    return {9 + row, at - 3};
  }

  // Returns a block to work on; changes to it reach the store through putBlock.
  RecoveryBlock block(int g) const { return globalRecoveryBlock(session_.store, g); }
  void putBlock(int g, const RecoveryBlock& b) { putGlobalRecoveryBlock(session_.store, g, b); }

  void drawAll() override {
    QuickPage::drawAll();
    // The names are not fields of the page, so the base class does not draw them.
    for (int g = 1; g <= kShares; ++g) drawName(g);
  }

  void drawName(int g) {
    Screen& screen = session_.screen();
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    screen.printAt(6 + g, 2, globalRecoveryName(session_.store, g));
    screen.locate(row, column);
  }

  static std::string valueOrMarket(const ReferenceLists& lists, float value, std::string_view tmpl) {
    // A negative value is a reference: -3 stands for market rate 3 and is shown as its mnemonic,
    // or as nothing when there is no such rate. Positive values are shown as numbers, and 0 as an
    // empty field.
    if (value < 0.0f) {
      const int j = value_codes::wholeCode(-value);
      return j >= 1 && j <= kMarketRates ? lists.entry(QuickList::MARKET_RATES, j) : std::string();
    }
    return numberField(tmpl, value, true);
  }

  void redraw(int field) override {
    const Place place = placeOf(field);
    const RecoveryBlock b = block(place.recovery);
    const std::string mnemonic = lists_.entry(QuickList::GLOBAL_RECOVERIES, place.recovery);
    if (place.recovery <= kShares) {
      switch (place.part) {
        case 0:
          return show(field, mnemonicOf(QuickList::EXPENSES, referenceIn(b.value(1), kExpenses)));
        case 1:
          // Value 5 tells how to read value 2: at 0 it is the number of an area measure, otherwise
          // a number in its own right. take() sets the two together.
          if (b.value(5) == 0.0f) {
            return show(field, mnemonicOf(QuickList::AREA_MEASURES, referenceIn(b.value(2), kAreaMeasures)));
          }
          return show(field, numberField("##.###", b.value(2)));
        case 2: {
          // Value 3 selects what the field shows: 3 and 4 are the letters R and C, 0 an amount in
          // value 4 without decimals, and other codes an amount with two.
          const int base = value_codes::wholeCode(b.value(3));
          if (base == 3) return show(field, "R");
          if (base == 4) return show(field, "C");
          return show(field, numberField(base == 0 ? "########" : "###.##", b.value(4), true));
        }
        default:
          return show(field, mnemonic);
      }
    }
    if (place.recovery <= 8) {
      switch (place.part) {
        case 0:
          return show(field, mnemonic);
        case 1:  // up to 100 percent: three whole digits
          return show(field, numberField("###.##", b.value(4), true));
        default:
          return show(field, value_codes::decodeCpiOptions(b.value(8)).calendarYear ? "C" : "L");
      }
    }
    switch (place.part) {
      case 0:
        return show(field, mnemonic);
      case 1:
        return show(field, valueOrMarket(lists_, b.value(3), "###.##"));
      case 2:
        return show(field, valueOrMarket(lists_, b.value(4), "###.##"));
      default:
        return show(field, numberField("##.###", b.value(8), true));
    }
  }

  std::optional<int> take(const PageResult& entry) override {
    const int field = entry.field;
    const Place place = placeOf(field);
    const int g = place.recovery;
    // The mnemonic is the last field of a share but the first of the other recoveries. It lives in
    // the held lists and not in the block, so it is dealt with before the block is read.
    const bool mnemonicField = (g <= kShares && place.part == 3) || (g > kShares && place.part == 0);
    if (mnemonicField) {
      if (!takeListMnemonic(QuickList::GLOBAL_RECOVERIES, g, kGlobalRecoveries, entry)) return std::nullopt;
      // Input stays on the mnemonic.
      return field;
    }
    RecoveryBlock b = block(g);
    const std::string text = entry.entered();
    const char first = text.empty() ? ' ' : text[0];
    if (g <= kShares) {
      switch (place.part) {
        case 0: {
          // Limited to the expenses the project counts, which can be fewer than the ten the quick
          // mode holds.
          const auto expense = lists_.find(QuickList::EXPENSES, typedMnemonic(entry), state_.expense_count());
          if (!expense) return std::nullopt;
          b.setValue(1, static_cast<float>(*expense));
          // The recovery takes over the expense's name at the time of the choice; it is a copy, so
          // renaming the expense later leaves it as it is.
          putGlobalRecoveryName(session_.store, g, lists_.entry(QuickList::EXPENSE_NAMES, *expense));
          drawName(g);
          break;
        }
        case 1:
          // Mnemonics are tried before numbers, so an area measure whose mnemonic consists of
          // digits wins over the same text as a number. Numbers have to lie between 0 and 150,
          // both excluded.
          if (const auto area = lists_.find(QuickList::AREA_MEASURES, typedMnemonic(entry), kAreaMeasures)) {
            b.setValue(2, static_cast<float>(*area));
            b.setValue(5, 0.0f);
          } else if (typedNumber(entry) && entry.number > 0 && entry.number < 150) {
            b.setValue(2, static_cast<float>(entry.number));
            b.setValue(5, 1.0f);
          } else {
            return std::nullopt;
          }
          break;
        default:
          // The letters clear value 4, so no old amount stays behind the new code.
          if (first == 'R' || first == 'r') {
            b.setValue(3, 3.0f);
            b.setValue(4, 0.0f);
          } else if (first == 'C' || first == 'c') {
            b.setValue(3, 4.0f);
            b.setValue(4, 0.0f);
          } else if (typedNumber(entry) && entry.number != 0) {
            b.setValue(4, static_cast<float>(entry.number));
            // The size of the number decides its kind: 25000 gets code 0 and is shown without
            // decimals, 5.50 gets code 1 and is shown as "###.##". Exactly 100 still counts as
            // code 1.
            b.setValue(3, entry.number > 100 ? 0.0f : 1.0f);
          } else {
            return std::nullopt;
          }
          break;
      }
    } else if (g <= 8) {
      if (place.part == 1) {
        if (!typedNumber(entry) || entry.number <= 0 || entry.number > 100) return std::nullopt;
        b.setValue(4, static_cast<float>(entry.number));
      } else {
        if (first != 'C' && first != 'c' && first != 'L' && first != 'l') return std::nullopt;
        value_codes::CpiOptions options = value_codes::decodeCpiOptions(b.value(8));
        // With L stored and C typed, a value of 3 becomes 3 - 0 + 10 = 13; typing C again gives 13
        // - 10 + 10 and so changes nothing.
        const int old = options.calendarYear ? 1 : 0;
        const int now = first == 'C' || first == 'c' ? 1 : 0;
        // Only the tens digit changes, whatever the other digits hold.
        b.setValue(8, b.value(8) - static_cast<float>(10 * old) + static_cast<float>(10 * now));
      }
    } else {
      // Looked up once for the two fields that take a market rate. Rates beyond the project's own
      // count are not found.
      const auto market = lists_.find(QuickList::MARKET_RATES, typedMnemonic(entry), state_.market_rate_count());
      switch (place.part) {
        case 1:
          if (!market) return std::nullopt;
          // Stored negative to mark it as a reference, the form valueOrMarket reads. This field
          // takes no plain number, while the one after it takes either.
          b.setValue(3, -static_cast<float>(*market));
          break;
        case 2:
          if (market) {
            b.setValue(4, -static_cast<float>(*market));
          } else if (typedNumber(entry) && entry.number != 0) {
            b.setValue(4, static_cast<float>(entry.number));
          } else {
            return std::nullopt;
          }
          break;
        default:
          if (!typedNumber(entry) || entry.number == 0) return std::nullopt;
          b.setValue(8, static_cast<float>(entry.number));
          break;
      }
    }
    // Reached by accepted entries alone. Refused ones have returned earlier, so a half-changed
    // block is never written.
    putBlock(g, b);
    return next(field);
  }
};

// ------------------------------------------------------------------ page 4

class IncomesAndFactorsPage : public QuickPage {
 public:
  IncomesAndFactorsPage(Session& session, QuickWork& work) : QuickPage(session, work, 4) {}

 protected:
  static constexpr int kFirstCapitalField = 20;
  static constexpr int kDatedFields = 7;  // name, amount, month, year, amount, month, year

  // One item holds the three standards, six elements apart: s = 1, 2 and 3 give W(2), W(8) and
  // W(14).
  static int standardCommissionElement(int s) { return 6 * s - 4; }  // W(2) of standard s

  // Fields 1..12 are three incomes of four fields, 13..19 single factors, 20..22 the growing
  // capital expenditure and 23..36 two dated ones of seven fields. take() uses the same division.
  void redraw(int field) override {
    if (field <= 12) {
      const int k = (field + 3) / 4;
      const ItemInputs a = inputsOf(session_, NoiCategory::MISC_INCOMES, k);
      switch ((field - 1) % 4) {
        case 0:
          return show(field, lists_.entry(QuickList::MISC_INCOMES, k));
        case 1:
          return show(field, numberField("########", a[kA3]));
        case 2:
          return show(field, mnemonicOf(QuickList::GROWTH_RATES, referenceIn(a[2], kGrowthRates)));
        default:
          // The state holds the number of one income, so at most one of the three boxes is marked.
          return mark(field, state_.min_rent_unit() == k);
      }
    }
    switch (field) {
      case 13:
        return show(field, numberField("##.###", inputsOf(session_, NoiCategory::VACANCY_CREDIT_LOSS, 1)[kA3]));
      case 14:
        return show(field, numberField("##.###", inputsOf(session_, NoiCategory::MANAGEMENT_FEE, 1)[kA3]));
      case 15:
        return show(field,
                    numberField("##.###", inputsOf(session_, NoiCategory::STANDARD_ALTERATIONS_RATE, 1)[kA3]));
      case 16:
        return show(field, mnemonicOf(QuickList::GROWTH_RATES,
                                      referenceIn(inputsOf(session_, NoiCategory::STANDARD_ALTERATIONS_RATE, 1)[2],
                                                  kGrowthRates)));
      case 17:
      case 18:
      case 19: {
        const ItemInputs w = noi_series::readItemInputs(session_.store, store_map::kStandardCommissionsItem);
        return show(field,
                    numberField("##.###", w[static_cast<std::size_t>(standardCommissionElement(field - 16))]));
      }
      default:
        break;
    }
    if (field <= 22) {
      const ItemInputs a = inputsOf(session_, NoiCategory::CAPITAL_EXPENDITURES, 1);
      if (field == 20) return show(field, lists_.entry(QuickList::CAPITAL_EXPENDITURES, 1));
      if (field == 21) return show(field, numberField("########", a[kA3]));
      return show(field, mnemonicOf(QuickList::GROWTH_RATES, referenceIn(a[2], kGrowthRates)));
    }
    // Field 30 gives (30 - 23) / 7 + 2 = 3 with part 0, the name of expenditure 3. Field 36 gives
    // part 6, the year of its second amount.
    const int k = (field - 23) / kDatedFields + 2;
    const int part = (field - 23) % kDatedFields;
    const ItemInputs a = inputsOf(session_, NoiCategory::CAPITAL_EXPENDITURES, k);
    if (part == 0) return show(field, lists_.entry(QuickList::CAPITAL_EXPENDITURES, k));
    const int pair = part <= 3 ? 1 : 2;
    // Pair 1 has its amount in A(2) and its date in A(3), pair 2 in A(4) and A(5). A(2) is an
    // amount here, where the growing items keep a growth reference.
    const value_codes::YearMonth date = value_codes::decodeYearMonth(a[static_cast<std::size_t>(2 * pair + 1)]);
    switch ((part - 1) % 3) {
      case 0:
        return show(field, numberField("########", a[static_cast<std::size_t>(2 * pair)]));
      case 1:
        return show(field, numberField("##", date.month, true));
      default:
        return show(field, numberField("###", date.year, true));
    }
  }

  std::optional<int> takeGrowth(NoiCategory category, int n, const PageResult& entry) {
    const auto growth = lists_.find(QuickList::GROWTH_RATES, typedMnemonic(entry), kGrowthRates);
    if (!growth) return std::nullopt;
    // This also switches the item to the growth profile method, so it is not for the dated
    // expenditures, whose A(2) holds an amount.
    putGrowthReference(session_, category, n, *growth);
    return next(entry.field);
  }

  // Takes any number, including 0 and negative ones, into the given element. Only the inputs
  // change; the item's yearly series stays as it was.
  std::optional<int> takeAmount(NoiCategory category, int n, std::size_t element, const PageResult& entry) {
    if (!typedNumber(entry)) return std::nullopt;
    ItemInputs a = inputsOf(session_, category, n);
    a[element] = static_cast<float>(entry.number);
    putInputs(session_, category, n, a);
    return next(entry.field);
  }

  std::optional<int> take(const PageResult& entry) override {
    const int field = entry.field;
    if (field <= 12) {
      const int k = (field + 3) / 4;
      switch ((field - 1) % 4) {
        case 0:
          lists_.set(QuickList::MISC_INCOMES, k, entry.entered());
          return next(field);
        case 1:
          return takeAmount(NoiCategory::MISC_INCOMES, k, kA3, entry);
        case 2:
          return takeGrowth(NoiCategory::MISC_INCOMES, k, entry);
        default:
          state_.min_rent_unit() = static_cast<std::int16_t>(k);
          // Choosing one income takes the mark from another, so boxes 4, 8 and 12 are all drawn
          // again.
          for (int box = 4; box <= 12; box += 4) redraw(box);
          return next(field);
      }
    }
    switch (field) {
      case 13:
      case 14:
        if (!typedNumber(entry)) return std::nullopt;
        // These two percentages hold for the whole analysis, so the series is filled along with
        // the inputs.
        putValueInEveryYear(session_, field == 13 ? NoiCategory::VACANCY_CREDIT_LOSS : NoiCategory::MANAGEMENT_FEE,
                            static_cast<float>(entry.number));
        return next(field);
      case 15:
        return takeAmount(NoiCategory::STANDARD_ALTERATIONS_RATE, 1, kA3, entry);
      case 16:
        return takeGrowth(NoiCategory::STANDARD_ALTERATIONS_RATE, 1, entry);
      case 17:
      case 18:
      case 19: {
        if (!typedNumber(entry)) return std::nullopt;
        // The item is read and written whole because the other standards' commissions share it.
        ItemInputs w = noi_series::readItemInputs(session_.store, store_map::kStandardCommissionsItem);
        w[static_cast<std::size_t>(standardCommissionElement(field - 16))] = static_cast<float>(entry.number);
        noi_series::writeItemInputs(session_.store, store_map::kStandardCommissionsItem, w);
        return next(field);
      }
      case 20:
        lists_.set(QuickList::CAPITAL_EXPENDITURES, 1, entry.entered());
        return next(field);
      case 21:
        return takeAmount(NoiCategory::CAPITAL_EXPENDITURES, 1, kA3, entry);
      case 22:
        return takeGrowth(NoiCategory::CAPITAL_EXPENDITURES, 1, entry);
      default:
        break;
    }
    const int k = (field - 23) / kDatedFields + 2;
    const int part = (field - 23) % kDatedFields;
    if (part == 0) {
      lists_.set(QuickList::CAPITAL_EXPENDITURES, k, entry.entered());
      return next(field);
    }
    const int pair = part <= 3 ? 1 : 2;
    const auto amountAt = static_cast<std::size_t>(2 * pair);
    const auto dateAt = static_cast<std::size_t>(2 * pair + 1);
    if ((part - 1) % 3 == 0) return takeAmount(NoiCategory::CAPITAL_EXPENDITURES, k, amountAt, entry);
    ItemInputs a = inputsOf(session_, NoiCategory::CAPITAL_EXPENDITURES, k);
    // The date keeps the year as its whole part and the month as hundredths, such as 92.06. It is
    // split so that typing one part keeps the other, and month and year can be entered in either
    // order.
    const value_codes::WholeAndHundredths date = value_codes::splitHundredths(a[dateAt]);
    const int value = static_cast<int>(entry.number);
    if ((part - 1) % 3 == 1) {
      if (value < 1 || value > 12) return std::nullopt;
      a[dateAt] = value_codes::YearMonth{date.whole, value}.encoded();
    } else {
      const int first = state_.start_year();
      // Both ends count: with start year 90 and 10 analysis years, 90 to 100 is accepted, one year
      // more than the analysis has.
      if (value < first || value > first + state_.analysis_years()) return std::nullopt;
      a[dateAt] = value_codes::YearMonth{value, date.hundredths}.encoded();
    }
    putInputs(session_, NoiCategory::CAPITAL_EXPENDITURES, k, a);
    return next(field);
  }
};

// ---------------------------------------------------------- pages 5 and 6

// The reference lease templates: 1..3 on page 5 (10 fields each), 4..6 on
// page 6 (13 fields each, the renewal term, vacant months and square-footage
// increase first).
class ReferenceLeasePage : public QuickPage {
 public:
  // The flag selects the page and the field layout together. placeOf() relies on both, as the
  // renewal page has three more fields per lease.
  ReferenceLeasePage(Session& session, QuickWork& work, bool renewal)
      : QuickPage(session, work, renewal ? 6 : 5), renewal_(renewal) {}

 protected:
  // Template k and the element of field n: Q0..Q9, with the boxes of Q7,
  // Q8 and Q9 told apart by `box`.
  struct Place {
    int lease;
    int q;
    int box;  // 0 typed; for a box the value it stands for + 1
  };
  Place placeOf(int field) const {
    const int per = renewal_ ? 13 : 10;
    // On page 5, field 15 gives 14 / 10 + 1 = lease 2. On page 6, field 14 gives 13 / 13 + 4 =
    // lease 5.
    const int lease = (field - 1) / per + (renewal_ ? 4 : 1);
    int at = (field - 1) % per;
    if (renewal_) {
      if (at < 3) return {lease, at, 0};
      // Past the three renewal fields both layouts are alike, so the rest of the mapping is
      // shared.
      at -= 3;
    }
    // 0 Q3, 1..3 Q4..Q6, 4 and 5 the Q7 boxes, 6 the Q8 "none" box, 7 Q8, 8 and 9 the Q9 boxes.
    switch (at) {
      case 0:
        return {lease, 3, 0};
      case 1:
      case 2:
      case 3:
        return {lease, 3 + at, 0};
      case 4:
      case 5:
        // Positions 4 and 5 become boxes 1 and 2, which stand for the stored values 0 and 1.
        return {lease, 7, at - 3};
      case 6:
        return {lease, 8, 1};
      case 7:
        return {lease, 8, 0};
      default:
        // Positions 8 and 9 become boxes 1 and 2, again for the values 0 and 1.
        return {lease, 9, at - 7};
    }
  }

  StoreSlot<float> slot(int lease, int q) const { return store_map::kQuickReferenceLeases.record(lease)[q]; }
  float value(int lease, int q) const { return session_.store.get(slot(lease, q)); }

  void redraw(int field) override {
    const Place place = placeOf(field);
    const float q = value(place.lease, place.q);
    // A box is marked when the element holds its value, so boxes of one element exclude each other
    // without any state of their own.
    if (place.box != 0) return mark(field, q == static_cast<float>(place.box - 1));
    if (place.q >= 4 && place.q <= 6) {
      return show(field, mnemonicOf(QuickList::GLOBAL_RECOVERIES, referenceIn(q, kGlobalRecoveries)));
    }
    // A stored 0 leaves this field empty and marks the "none" box instead.
    if (place.q == 8) return show(field, numberField("#", q, true));
    if (place.q == 2) return show(field, numberField("##.##", q, true));
    show(field, numberField(place.q == 1 || place.q == 3 ? "###" : "##", q, true));
  }

  // The fields of one element, drawn again after a box moved.
  void redrawElement(int lease, int q) {
    for (int field = 1; field <= engine_.fieldCount(); ++field) {
      const Place place = placeOf(field);
      // For Q7 and Q9 this draws both boxes, and for Q8 the "none" box together with the number,
      // so the old choice disappears from the screen.
      if (place.lease == lease && place.q == q) redraw(field);
    }
  }

  std::optional<int> take(const PageResult& entry) override {
    const int field = entry.field;
    const Place place = placeOf(field);
    // Stays 0 when blanks are typed over a recovery mnemonic, which removes the reference.
    float stored = 0;
    if (place.box != 0) {
      stored = static_cast<float>(place.box - 1);
    } else if (place.q >= 4 && place.q <= 6) {
      if (!typedBlanks(entry)) {
        const auto g = lists_.find(QuickList::GLOBAL_RECOVERIES, typedMnemonic(entry), state_.global_recovery_count());
        if (!g) return std::nullopt;
        stored = static_cast<float>(*g);
      }
    } else {
      if (!typedNumber(entry)) return std::nullopt;
      const double v = entry.number;
      if (place.q == 0 && (v < 1 || v > 30)) return std::nullopt;
      if (place.q == 2 && v >= 100) return std::nullopt;
      // Zero is refused as a typed number; it is chosen with the "none" box.
      if (place.q == 8 && (v < 1 || v > 3)) return std::nullopt;
      stored = static_cast<float>(v);
    }
    session_.store.put(slot(place.lease, place.q), stored);
    // Set by any accepted entry, even one that repeats the stored value.
    work_.reference_leases_changed = true;
    redrawElement(place.lease, place.q);
    return next(field);
  }

  bool renewal_;
};

}  // namespace

// Runs one page at a time and moves by the key it was left with. work.lists has to be filled by
// read() beforehand: entries that are not held show as blanks, and set() ignores them.
BackgroundPagesExit runBackgroundPages(Session& session, QuickWork& work, int firstPage) {
  int page = std::clamp(firstPage, 1, static_cast<int>(kPages.size()));
  for (;;) {
    PageAction action = PageAction::ESCAPE;
    switch (page) {
      case 1:
        // The page object lives for one visit, so coming back to a page starts at field 1 and
        // reads the store afresh.
        action = ProjectPage(session, work).run();
        break;
      case 2:
        action = ExpensePage(session, work).run();
        break;
      case 3:
        action = GlobalRecoveryPage(session, work).run();
        break;
      case 4:
        action = IncomesAndFactorsPage(session, work).run();
        break;
      default:
        action = ReferenceLeasePage(session, work, page == 6).run();
        break;
    }
    // Nothing typed into a list is lost, however the page is left.
    work.lists.write(session);
    switch (action) {
      case PageAction::PAGE_DOWN:
        if (page == 6) return BackgroundPagesExit::TENANT_MENU;
        ++page;
        break;
      case PageAction::PAGE_UP:
        // PgUp on page 1 runs page 1 again; it does not leave the pages.
        page = std::max(1, page - 1);
        break;
      case PageAction::HOME:
        page = 1;
        break;
      case PageAction::END:
        return BackgroundPagesExit::TENANT_MENU;
      // Escape, and any action not named above, ends in the quick menu.
      default:
        return BackgroundPagesExit::QUICK_MENU;
    }
  }
}

}  // namespace lr::quick_mode
