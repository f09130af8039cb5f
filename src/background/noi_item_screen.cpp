// LRKYVN16's item screen: names, questions, yearly values with their terminator keys, dated amounts, confirmation.
#include "background/noi_item_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_editor_frame.h"
#include "shared/analysis_calendar.h"
#include "shared/screen_files.h"
#include "shared/screen_page_engine.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using noi_series::ItemInputs;
using noi_series::YearlySeries;
using store_map::NoiCategory;
using store_map::NoiInputMethod;

// Takes one item through header, names, questions, values and confirmation, working on copies of
// its input record and its yearly series. The entry steps change the record, and the series is
// computed from it when the entry of years or dated pairs ends. The item goes to the store only
// after the user confirms; Redo runs the same copies through the steps again in update mode.
// Yearly values and dated pairs share the elements of the record, so its method element decides
// how the rest is read.
constexpr int kTitleRow = 2;
constexpr int kTitleColumn = 26;

constexpr int kNameRow = 4;
constexpr int kNameLabelColumn = 10;
constexpr int kNameColumn = 15;
constexpr int kNameWidth = 18;
constexpr int kMnemonicLabelColumn = 42;
constexpr int kMnemonicColumn = 57;
constexpr int kMnemonicWidth = 4;
constexpr int kNameInUseColumn = 62;

constexpr int kQuestionBoxColumn = 32;
constexpr int kTreatmentNoteRow = 5;
constexpr int kTreatmentNoteColumn = 42;

constexpr int kFirstGridRow = 6;
// Years 1 to 15 stand in the left half of the screen, the later ones in the right half from the
// first grid row again.
constexpr int kYearsInFirstColumn = 15;
constexpr int kValueWidth = 9;
// The value templates are nine characters and a blank, so the computed column starts directly
// behind them.
constexpr int kComputedOffset = 10;
constexpr int kDescriptionRow = 22;
constexpr int kDescriptionColumn = 6;
constexpr int kModeLineRow = 24;
constexpr int kKeysRow = 25;
constexpr int kKeysColumn = 3;

constexpr int kRateWidth = 7;  // "%=" and seven characters over the year's field

constexpr int kPanelColumn = 64;
constexpr int kPanelRow = 6;
constexpr int kPanelPercentColumn = 66;
constexpr int kPanelPercentWidth = 6;

constexpr int kConfirmColumn = 69;
constexpr int kConfirmBoxColumn = 70;

constexpr int kFirstPairRow = 6;
constexpr int kPairColumn = 10;
constexpr int kPairAmountColumn = 19;
constexpr int kPairMonthColumn = 33;
constexpr int kPairYearColumn = 36;

// The depreciation class selection.
constexpr int kClassImage = 27;
constexpr int kClassGroupColumn = 21;
constexpr int kClassMemberColumn = 45;
constexpr int kAcrsRow = 7;
constexpr int kStraightLineRow = 8;
constexpr int kLifeOfAssetRow = 9;
constexpr int kExpensedRow = 10;
constexpr int kClassDoneRow = 11;
constexpr int kFirstMemberRow = 7;
constexpr int kLastMemberRow = 15;
constexpr int kExpensedClass = 19;
constexpr int kClassesInGroup = 9;

constexpr std::string_view kEnterModeLine =
    " Enter data for as many years as needed, then terminate with a function key. ";

// How a category looks on the screen. The entered value's template is ten characters wide, like
// the finished terminator labels, so either one fully overwrites the other in a year's field.
struct ItemRules {
  std::string_view value_template;     // an entered value in its field
  std::string_view computed_template;  // the computed column
  std::string_view title;              // list and item screens of a category
};

// Indexed by the category's value.
constexpr std::array<ItemRules, store_map::kNoiCategoryCount> kItemRules{{
    {"######### ", "###########,", "         AREA MEASURES        "},
    {"###.##### ", "  ###.#####%", "         GROWTH RATES         "},
    {"######### ", "$$#########,", "     MISCELLANEOUS INCOMES    "},
    {"######### ", "$$#########,", "     CAPITAL IMPROVEMENTS     "},
    {"###.##### ", "$$###,.#####", "         MARKET RATES         "},
    {"######### ", "$$#########,", "           EXPENSES           "},
    {"###.##### ", "$$###,.#####", "  STANDARD ALTERATIONS RATE   "},
    {"###.##### ", "  ###.#####%", "   VACANCY LOSS PERCENTAGE    "},
    {"###.##### ", "  ###.#####%", "   MANAGEMENT FEE PERCENTAGE  "},
}};

// The rows of the table must stand in the order of the enumeration. A category inserted elsewhere
// would still compile, but would show the title and number formats of its neighbour.
const ItemRules& rulesOf(NoiCategory category) { return kItemRules[static_cast<std::size_t>(category)]; }

// The result is empty when the element holds no known method. The screen then shows neither a
// terminator label nor a description.
std::optional<NoiInputMethod> methodOf(const ItemInputs& a) {
  return store_map::noiInputMethodOf(a[store_map::kInputMethodElement]);
}

// The label a terminator leaves in the field of the first year it derives.
std::string_view terminatorLabel(NoiInputMethod method) {
  // Dated input and constant percentages are not chosen by a terminator key, so they yield an
  // empty text.
  switch (method) {
    case NoiInputMethod::CONSTANT_THEREAFTER:
      return "[F1] CONS ";
    case NoiInputMethod::ZERO_THEREAFTER:
      return "[F2] ZERO ";
    case NoiInputMethod::EXPLICIT_GROWTH:
    case NoiInputMethod::GROWTH_PROFILE:
      return "[F3] GROW ";
    case NoiInputMethod::RATE_TIMES_AREA:
    case NoiInputMethod::EXPENSE_PER_AREA:
      return "[F4] CONV ";
    case NoiInputMethod::COMBINATION:
      return "[F5] COMB ";
    case NoiInputMethod::PERCENT_OF_CASH_FLOW:
      return "[F6] CF % ";
    case NoiInputMethod::DATED_INPUT:
    case NoiInputMethod::CONSTANT_PERCENTAGES:
      break;
  }
  return {};
}

// Entry k of the list is line code k, so the number picked from it can be stored as the code
// without conversion. The order must therefore follow the codes.
std::vector<std::string> cashFlowLabels() {
  std::vector<std::string> labels;
  for (int code = 1; code <= store_map::kCashFlowLineCount; ++code) {
    labels.emplace_back(store_map::cashFlowLineLabel(static_cast<store_map::CashFlowLineCode>(code)));
  }
  return labels;
}

// The packed references of a combination record, in order.
std::vector<store_map::CombinationReference> combinationReferences(const ItemInputs& a) {
  // The references follow directly on the entered values. Year y lies in element y + 2, so with
  // four entered years the first reference is in element 7.
  std::vector<store_map::CombinationReference> references;
  const int entered = noi_series::enteredYears(a);
  const int count = std::clamp(static_cast<int>(a[store_map::kReferenceElement]), 0, store_map::kMaxCombinedReferences);
  for (int k = 1; k <= count; ++k) {
    const int element = entered + 2 + k;
    // The clamp limits the count but not the place. After many entered years the references could
    // reach the treatment element, which holds a value of another kind.
    if (element >= store_map::kTreatmentElement) break;
    references.push_back(store_map::unpackCombination(a[static_cast<std::size_t>(element)]));
  }
  return references;
}

// Whether a stored treatment is one of the four.
std::optional<int> treatmentOf(const ItemInputs& a) {
  const auto treatment = store_map::expenseTreatmentOf(a[store_map::kTreatmentElement]);
  if (!treatment) return std::nullopt;
  return static_cast<int>(*treatment);
}

// State and steps of one item's entry. The object keeps references to the editor, the session and
// the screen, so it must not outlive them; the record, the series and the names are its own copies
// until storeItem writes them.
class ItemScreen {
 public:
  // Members are initialised in the order of their declaration, and later ones use earlier ones:
  // state_ and screen_ need session_, and years_ needs state_. Category and number must name an
  // existing slot, since the result of itemOf is dereferenced untested.
  ItemScreen(BackgroundEditor& editor, const ItemScreenStart& start)
      : editor_(editor),
        session_(editor.session()),
        state_(session_.state),
        screen_(session_.screen()),
        category_(start.category),
        info_(store_map::categoryInfo(start.category)),
        rules_(rulesOf(start.category)),
        number_(start.number),
        item_(*store_map::itemOf(start.category, start.number)),
        newItem_(start.new_item),
        updateMode_(start.update_mode),
        title_(start.title),
        a_(start.inputs),
        c_(start.series),
        years_(std::clamp<int>(state_.analysis_years(), 1, noi_series::kSeriesYears)) {
    // A new item starts with empty names, whatever its slot in the store holds.
    if (info_.names) name_ = newItem_ ? std::string() : session_.store.get(info_.names->name(number_));
    if (info_.mnemonics) mnemonic_ = newItem_ ? std::string() : session_.store.get(info_.mnemonics->name(number_));
  }

  ItemScreenOutcome run();

 private:
  // ------------------------------------------------ screen parts
  void drawHeader();
  void enterNames();
  void enterName();
  void enterMnemonic();
  bool mnemonicInUse(const std::string& mnemonic) const;
  bool askDatedInput();
  void askTreatment();
  void showTreatmentNote();

  // ------------------------------------------------ yearly values
  void enterYears();
  void drawGrid();
  void drawModeLines();
  void showValueFields();
  void showComputed();
  void showDescription();
  void clearDescription();
  int lag() const;
  int entryCountOf(NoiCategory category) const;
  // Year 15 is on row 20 at column 6; year 16 is on row 6 at column 39.
  int fieldRow(int y) const { return kFirstGridRow + (y - 1) % kYearsInFirstColumn; }
  int fieldColumn(int y) const { return y <= kYearsInFirstColumn ? 6 : 39; }
  void label(int y, std::string_view text);
  bool offered(int key, int year) const;
  bool othersExist(NoiCategory category) const;
  void terminate(int key, int y);
  void extendComputed(int y);
  void growthTerminator(int y, const ItemInputs& before);
  void conversionTerminator(int y, const ItemInputs& before);
  void combinationTerminator(int y, const ItemInputs& before);
  void cashFlowTerminator(int y, const ItemInputs& before);
  float enterRate(int y, std::optional<float> stored, float low, float high, bool inclusive);
  int pickRequired(const std::vector<std::string>& entries, int start);
  int pickOwn(int start);
  std::vector<std::string> entriesOf(NoiCategory category) const;
  std::string mnemonicOf(NoiCategory category, float reference) const;
  void drawCombinationPanel(const std::vector<store_map::CombinationReference>& references);
  float enterCombinationPercent(int k, const std::optional<store_map::CombinationReference>& stored);
  void computeSeries();

  // ------------------------------------------------ dated amounts
  void enterDatedPairs();

  // ------------------------------------------------ after the confirmation
  void selectDepreciationClass();
  void showClassMarks(int depreciationClass);
  void storeItem();
  void deleteItem();

  // A category without a count element in the project header has no count to raise, and storeItem
  // stops after the inputs and the series.
  bool isStandardItem() const { return !info_.count_element.has_value(); }

  BackgroundEditor& editor_;
  Session& session_;
  SharedState& state_;
  Screen& screen_;
  NoiCategory category_;
  const store_map::NoiCategoryInfo& info_;
  const ItemRules& rules_;
  int number_;
  // The slot across the categories, as itemOf gives it, while number_ counts within the category.
  int item_;
  bool newItem_;
  // True while stored values may be kept by an empty entry. Redo switches it on, and a change
  // between routine and dated input switches it off.
  bool updateMode_;
  std::string_view title_;
  // With yearly input, the value of year y is in element y + 2. With dated input, pair k has its
  // amount in element 2k and its date in element 2k + 1.
  ItemInputs a_;
  // Year y is at index y - 1, unlike its entered value in a_.
  YearlySeries c_;
  int years_;
  std::string name_;
  std::string mnemonic_;
};

// Each round of the loop is a complete entry. Redo is the one choice that starts another; the
// remaining choices store or delete the item and return what the list needs to know to go on.
ItemScreenOutcome ItemScreen::run() {
  for (;;) {
    drawHeader();
    enterNames();
    bool dated = false;
    if (category_ == NoiCategory::CAPITAL_EXPENDITURES) dated = askDatedInput();
    if (category_ == NoiCategory::EXPENSES) askTreatment();
    if (dated) {
      enterDatedPairs();
    } else {
      enterYears();
    }
    // The terminators offer no reference list of these two categories, so no item refers to them
    // by number. Deletion moves the later items down one slot, which would make stored references
    // point to the wrong item in a category that others refer to.
    const bool existingRemovable = !newItem_ && (category_ == NoiCategory::MISC_INCOMES ||
                                                 category_ == NoiCategory::CAPITAL_EXPENDITURES);
    // After the item in the last slot there is no room for another, so Add is not offered.
    const bool addFollows = newItem_ && number_ < info_.max;
    switch (confirmItem(editor_, existingRemovable, addFollows)) {
      case ItemConfirmation::REDO:
        // The copies now hold what was just entered, also for a new item, and in update mode an
        // empty entry keeps it.
        updateMode_ = true;
        break;
      case ItemConfirmation::DELETE:
        deleteItem();
        return ItemScreenOutcome::DELETED;
      case ItemConfirmation::EXIT:
        storeItem();
        return ItemScreenOutcome::EXIT;
      case ItemConfirmation::ADD:
        storeItem();
        return ItemScreenOutcome::ADD;
    }
  }
}

// ---------------------------------------------------------------- names and questions

void ItemScreen::drawHeader() {
  screenHeader(session_, title_, kTitleRow, kTitleColumn);
  screen_.printAt(kNameRow, 1, formatTemplate("Item _###", number_));
}

// Both fields are drawn before the first one is read, so the reference name is in view while the
// name is typed. A category may lack either of them.
void ItemScreen::enterNames() {
  if (info_.names) {
    screen_.printAt(kNameRow, kNameLabelColumn, "Name:");
    screen_.printAt(kNameRow, kNameColumn, updateMode_ ? formatTemplate("\\                \\", name_)
                                                       : fillField(session_, 0, kNameWidth));
  }
  if (info_.mnemonics) {
    screen_.printAt(kNameRow, kMnemonicLabelColumn, "Reference Name:");
    screen_.printAt(kNameRow, kMnemonicColumn, updateMode_ ? formatTemplate("\\  \\", mnemonic_)
                                                           : fillField(session_, 0, kMnemonicWidth));
  }
  if (info_.names) enterName();
  if (info_.mnemonics) enterMnemonic();
}

// A text entry that is only blanks counts as no entry.
bool blankEntry(const FieldEntry& entry) {
  return entry.entered().find_first_not_of(' ') == std::string::npos;
}

// A new item must get a name, so a blank entry asks again. In update mode a blank entry leaves
// name_ as it is.
void ItemScreen::enterName() {
  for (;;) {
    screen_.locate(kNameRow, kNameColumn);
    const FieldEntry entry = editor_.input(kNameWidth, 0, CharClass::Printable, updateMode_);
    if (!blankEntry(entry)) {
      name_ = entry.entered();
      break;
    }
    if (updateMode_) break;
    screen_.printAt(kNameRow, kNameColumn, fillField(session_, 0, kNameWidth));
  }
  screen_.printAt(kNameRow, kNameColumn, formatTemplate("\\                \\", name_));
}

// Repeats until there is a reference name that no other item of the category bears. In update mode
// a blank entry puts the present name back in, which then passes through the same test.
void ItemScreen::enterMnemonic() {
  for (;;) {
    screen_.locate(kNameRow, kMnemonicColumn);
    const FieldEntry entry = editor_.input(kMnemonicWidth, 0, CharClass::Printable, updateMode_);
    std::string mnemonic = blankEntry(entry) ? std::string() : entry.entered();
    if (mnemonic.empty() && updateMode_) mnemonic = mnemonic_;
    if (!mnemonic.empty() && !mnemonicInUse(mnemonic)) {
      mnemonic_ = mnemonic;
      break;
    }
    if (!mnemonic.empty()) screen_.printAt(kNameRow, kNameInUseColumn, "Name in use");
    screen_.printAt(kNameRow, kMnemonicColumn,
                    updateMode_ ? formatTemplate("\\  \\", mnemonic_) : fillField(session_, 0, kMnemonicWidth));
  }
  // Removes a "Name in use" message left by a refused entry.
  screen_.clearRow(kNameRow, kNameInUseColumn);
  screen_.printAt(kNameRow, kMnemonicColumn, formatTemplate("\\  \\", mnemonic_));
}

// The typed name is first brought to the four-character field, so AB is compared as AB with two
// blanks. This relies on the store returning the names in the same width.
bool ItemScreen::mnemonicInUse(const std::string& mnemonic) const {
  const std::string wanted = formatTemplate("\\  \\", mnemonic);
  const int count = categoryCount(state_, category_);
  for (int n = 1; n <= count; ++n) {
    // Without this an updated item would be refused its own unchanged name.
    if (n == number_) continue;
    if (session_.store.get(info_.mnemonics->name(n)) == wanted) return true;
  }
  return false;
}

// Returns whether the user wants dated amounts, which decides between enterDatedPairs and
// enterYears. In update mode the cursor starts on the stored kind of input.
bool ItemScreen::askDatedInput() {
  constexpr int kRoutineRow = 6;
  constexpr int kDatedRow = 7;
  screen_.printAt(kRoutineRow, 9, "Will this expenditure [ ] have routine NOI input");
  screen_.printAt(kDatedRow, 31, "[ ] have dated input");
  const bool wasDated = methodOf(a_) == NoiInputMethod::DATED_INPUT;
  int start = kRoutineRow;
  if (updateMode_) {
    start = wasDated ? kDatedRow : kRoutineRow;
    markBox(session_, start, kQuestionBoxColumn);
  }
  promptLine(session_, 5);
  const int row = editor_.choose(kRoutineRow, kDatedRow, kQuestionBoxColumn, start);
  const bool dated = row == kDatedRow;
  if (updateMode_ && dated != wasDated) {
    // The other kind of input starts from nothing; the depreciation class stays.
    const float depreciationClass = a_[store_map::kTreatmentElement];
    // The two kinds use the same elements for different things: element 4 is the value of year 2
    // with yearly input, but the amount of pair 2 with dated input. Left in place, old contents
    // would be read as values of the new kind.
    a_ = ItemInputs{};
    a_[store_map::kTreatmentElement] = depreciationClass;
    c_ = YearlySeries{};
    // The emptied record holds nothing that an empty entry could keep, so the values are asked for
    // as for a new item.
    updateMode_ = false;
  }
  screen_.clearRow(kRoutineRow);
  screen_.clearRow(kDatedRow);
  screen_.clearRow(kKeysRow);
  return dated;
}

void ItemScreen::askTreatment() {
  constexpr int kFirstRow = 6;
  constexpr int kLastRow = 9;
  screen_.printAt(kFirstRow, 9, " Will this Expense be [ ] Charged against NOI");
  screen_.printAt(7, 31, "[ ] Informational");
  screen_.printAt(8, 31, "[ ] Informational - lagged one year");
  screen_.printAt(9, 31, "[ ] Informational - lagged two years");
  int start = kFirstRow;
  if (updateMode_) {
    if (const auto treatment = treatmentOf(a_)) {
      // The treatments 1, 0, -1 and -2 stand on rows 6 to 9, so the row is 7 minus the treatment.
      // The line that stores the answer turns the same rule round: row 9 gives -2, a lag of two
      // years.
      start = 7 - *treatment;
      markBox(session_, start, kQuestionBoxColumn);
    }
  }
  promptLine(session_, 5);
  const int row = editor_.choose(kFirstRow, kLastRow, kQuestionBoxColumn, start);
  a_[store_map::kTreatmentElement] = static_cast<float>(7 - row);
  for (int r = kFirstRow; r <= kLastRow; ++r) screen_.clearRow(r);
  screen_.clearRow(kKeysRow);
  // The question rows are cleared for the year grid, so the answer is repeated as a note above it.
  showTreatmentNote();
}

// An expense charged against NOI gets no note. The old note is cleared first, because a redo may
// have changed the treatment.
void ItemScreen::showTreatmentNote() {
  screen_.clearRow(kTreatmentNoteRow, kTreatmentNoteColumn);
  const auto treatment = treatmentOf(a_);
  if (!treatment || *treatment > 0) return;
  screen_.printAt(kTreatmentNoteRow, kTreatmentNoteColumn,
                  *treatment == 0 ? std::string("(Informational)")
                                  : "(Informational" + formatTemplate("_-# yr lag)", -*treatment));
}

// ---------------------------------------------------------------- yearly values

int ItemScreen::lag() const {
  // The result is 0, -1 or -2, ready to be added to a calendar year. The treatment element has
  // another meaning for capital expenditures, hence the test of the category first.
  if (category_ != NoiCategory::EXPENSES) return 0;
  const auto treatment = treatmentOf(a_);
  return treatment && *treatment < 0 ? *treatment : 0;
}

int ItemScreen::entryCountOf(NoiCategory category) const { return categoryCount(state_, category); }

// The item itself is in the count only once it has been stored. With one stored item, updating
// item 1 leaves nothing to refer to, while a new item 2 can refer to item 1.
bool ItemScreen::othersExist(NoiCategory category) const {
  const int count = entryCountOf(category);
  if (category != category_) return count > 0;
  // The item itself cannot be combined with itself.
  return count > (number_ <= count ? 1 : 0);
}

// Decides which terminators are accepted in a year's field and which are listed at the foot of the
// screen. Key 8 is listed there too but is not a terminator, so it falls to the default.
bool ItemScreen::offered(int key, int year) const {
  const bool perArea = category_ == NoiCategory::MARKET_RATES || category_ == NoiCategory::STANDARD_ALTERATIONS_RATE;
  const bool income = category_ == NoiCategory::MISC_INCOMES || category_ == NoiCategory::CAPITAL_EXPENDITURES ||
                      category_ == NoiCategory::EXPENSES;
  switch (key) {
    case 1:
    case 2:
      return true;
    case 3:
      return income || perArea;
    case 4:
      // F4 needs an entry in both of its lists. conversionTerminator insists on a choice from
      // each, and with an empty list it could not be completed.
      if (!othersExist(NoiCategory::AREA_MEASURES)) return false;
      if (perArea) return othersExist(NoiCategory::EXPENSES);
      return income && othersExist(NoiCategory::MARKET_RATES);
    case 5:
      return (category_ == NoiCategory::AREA_MEASURES || category_ == NoiCategory::GROWTH_RATES ||
              category_ == NoiCategory::MARKET_RATES || category_ == NoiCategory::EXPENSES) &&
             othersExist(category_);
    case 6:
      return income;
    case 7:
      return updateMode_;
    case 9:
      // F9 keeps the stored method with its parameters, which begin in the element of the first
      // year after the entered ones. With three entered years, a value typed for year 4 overwrites
      // the first parameter in element 6, so F9 is no longer offered from year 5 on.
      return updateMode_ && year <= noi_series::enteredYears(a_) + 1;
    default:
      return false;
  }
}

void ItemScreen::drawModeLines() {
  screen_.clearRow(kModeLineRow);
  screen_.printAt(kModeLineRow, 1,
                  updateMode_ ? " In update mode, data may be bypassed with " + std::string(glyph::kEnter) +
                                    " and [F9] may be used to exit. "
                              : std::string(kEnterModeLine));
  std::string keys = "Active Terminator Keys: [F1] [F2] ";
  for (int key = 3; key <= 6; ++key) {
    // Any year will do here, since keys 3 to 6 do not depend on it.
    if (offered(key, 1)) keys += formatTemplate("[F#] ", key);
  }
  keys += updateMode_ ? "[F7] [F8] [F9]" : "[F8]";
  screen_.clearRow(kKeysRow);
  screen_.printAt(kKeysRow, kKeysColumn, keys);
}

void ItemScreen::drawGrid() {
  // The start year counts from 1900, and the loop adds y from 1. A start year of 90 labels the
  // first row 1990, and an expense lagged by one year starts at 1989.
  const int firstYear = state_.start_year() + 1899 + lag();
  for (int y = 1; y <= years_; ++y) {
    screen_.printAt(fieldRow(y), fieldColumn(y) - 5,
                    formatTemplate("#### ", firstYear + y) + "_________ ____________");
  }
  // A new item has no series yet, so its computed column keeps the underscores until a terminator
  // ends the input.
  if (updateMode_) {
    showValueFields();
    showComputed();
    showDescription();
  } else {
    clearDescription();
  }
}

// Years outside the grid are ignored. Callers rely on this when they pass the year after the last
// entered one, which is off the grid once every analysis year has a value.
void ItemScreen::label(int y, std::string_view text) {
  if (y < 1 || y > years_) return;
  screen_.printAt(fieldRow(y), fieldColumn(y), std::string(text));
}

// Shows the entered values, underscores for the years after them, and the terminator's label in
// the first year that is derived.
void ItemScreen::showValueFields() {
  const int entered = noi_series::enteredYears(a_);
  for (int y = 1; y <= years_; ++y) {
    if (y <= entered) {
      screen_.printAt(fieldRow(y), fieldColumn(y), formatTemplate(rules_.value_template, a_[static_cast<std::size_t>(y + 2)]));
    } else {
      screen_.printAt(fieldRow(y), fieldColumn(y), "_________ ");
    }
  }
  if (const auto method = methodOf(a_)) label(entered + 1, terminatorLabel(*method));
}

void ItemScreen::showComputed() {
  for (int y = 1; y <= years_; ++y) {
    screen_.printAt(fieldRow(y), fieldColumn(y) + kComputedOffset,
                    formatTemplate(rules_.computed_template, c_[static_cast<std::size_t>(y - 1)]));
  }
}

// A reference that names no entry gives four blanks, so the description keeps its layout. The
// category must have mnemonics, as the list is dereferenced untested.
std::string ItemScreen::mnemonicOf(NoiCategory category, float reference) const {
  const auto& list = store_map::categoryInfo(category).mnemonics;
  const auto entry = noi_series::referencedEntry(reference, list->count);
  return entry ? session_.store.get(list->name(*entry)) : std::string(4, ' ');
}

// A combination is described in the panel on the right, the other methods on one line at the
// bottom. Both places are cleared, since the previous method may have used either.
void ItemScreen::clearDescription() {
  screen_.clearRow(kDescriptionRow, 1, kPanelColumn - 1);
  for (int row = kPanelRow; row <= kDescriptionRow; ++row) screen_.clearRow(row, kPanelColumn);
}

void ItemScreen::showDescription() {
  clearDescription();
  const auto method = methodOf(a_);
  if (!method) return;
  // The method decides what these two numbers mean. The reference may be a list entry, a growth
  // percentage, a cash flow line or the number of combined references; the parameter may be an
  // area or a percentage.
  const float reference = a_[store_map::kReferenceElement];
  const float parameter = noi_series::firstParameter(a_);
  std::string text;
  switch (*method) {
    case NoiInputMethod::GROWTH_PROFILE:
      text = "[F3] Terminator:Growth Rate " + mnemonicOf(NoiCategory::GROWTH_RATES, reference);
      break;
    case NoiInputMethod::EXPLICIT_GROWTH:
      // In a category where F3 is not offered, a stored explicit rate is left undescribed.
      if (offered(3, 1)) text = formatTemplate("[F3] Terminator:Growth Rate ###.###%", reference);
      break;
    case NoiInputMethod::RATE_TIMES_AREA:
      text = "[F4] Terminator:Market Rate " + mnemonicOf(NoiCategory::MARKET_RATES, reference) + " times Area " +
             mnemonicOf(NoiCategory::AREA_MEASURES, parameter);
      break;
    case NoiInputMethod::EXPENSE_PER_AREA:
      text = "[F4] Terminator:Expense " + mnemonicOf(NoiCategory::EXPENSES, reference) + " divided by Area " +
             mnemonicOf(NoiCategory::AREA_MEASURES, parameter);
      break;
    case NoiInputMethod::PERCENT_OF_CASH_FLOW: {
      // An unknown line code is shown as blanks, with the percentage still in view.
      const auto line = store_map::cashFlowLineCodeOf(reference);
      text = formatTemplate("[F6] Terminator:###.##% of Cash Flow item \\  \\", parameter,
                            line ? store_map::cashFlowLineLabel(*line) : std::string_view("    "));
      break;
    }
    case NoiInputMethod::COMBINATION:
      drawCombinationPanel(combinationReferences(a_));
      break;
    default:
      break;
  }
  if (!text.empty()) screen_.printAt(kDescriptionRow, kDescriptionColumn, text);
}

// Computes from the record being edited, not from the stored one, so the user sees the effect
// before confirming. If no series can be computed, an empty one replaces the old values rather
// than leaving them beside new inputs.
void ItemScreen::computeSeries() {
  c_ = noi_series::computeItemSeries(session_.store, AnalysisCalendar::of(state_), item_, a_).value_or(YearlySeries{});
}

// Reads one year's field after another until a terminator, the end of the analysis years or, in
// update mode, an empty entry in the first derived year ends the input. Except for F7, the ways
// out go through terminate, which completes the record and the series.
void ItemScreen::enterYears() {
  drawGrid();
  drawModeLines();
  int y = 1;
  for (;;) {
    if (y > years_) {
      // Past the last analysis year the values stay as the last one.
      terminate(1, y);
      return;
    }
    int pressed = 0;
    // The input routine asks this about a key. An offered terminator is noted in pressed and ends
    // the field; a key not offered in this year is declined and pressed stays 0.
    const auto terminatorKeys = [&](const Key& key) {
      for (const int n : {1, 2, 3, 4, 5, 6, 7, 9}) {
        if (key.isScan(keys::functionKey(n)) && offered(n, y)) {
          pressed = n;
          return true;
        }
      }
      return false;
    };
    screen_.locate(fieldRow(y), fieldColumn(y));
    const FieldEntry entry = editor_.input(kValueWidth, 1, CharClass::Numeric, updateMode_, terminatorKeys);
    // Read again in each round, because F7 raises the count while the loop runs.
    const int entered = noi_series::enteredYears(a_);
    if (pressed == 7) {
      extendComputed(y);
      // F7 stays on the same year. The computed values are now entered ones and can be changed or
      // passed over one by one.
      continue;
    }
    if (pressed != 0) {
      terminate(pressed, y);
      return;
    }
    // Puts back what the field showed before the entry: the stored value, underscores, or the
    // terminator's label in the first derived year.
    const auto redraw = [&]() {
      screen_.printAt(fieldRow(y), fieldColumn(y),
                      updateMode_ && y <= entered ? formatTemplate(rules_.value_template, a_[static_cast<std::size_t>(y + 2)])
                                                  : std::string("_________ "));
      const auto method = methodOf(a_);
      if (updateMode_ && y == entered + 1 && method) label(y, terminatorLabel(*method));
    };
    if (entry.empty()) {
      // In update mode an empty entry passes over a stored value, and in the first derived year it
      // acts as F9. With four stored years, the fifth empty entry leaves the grid with the method
      // unchanged. In other places a value or a terminator is required, so the same year is asked
      // again.
      if (updateMode_ && y <= entered) {
        redraw();
        ++y;
      } else if (updateMode_ && y == entered + 1) {
        terminate(9, y);
        return;
      } else {
        redraw();
      }
      continue;
    }
    const float value = static_cast<float>(readNumber(entry.entered()));
    // A single 0 is taken as the value zero. A longer entry that reads as zero, such as 00, is
    // refused and the year asked again.
    if (entry.length > 1 && value == 0.0f) {
      redraw();
      continue;
    }
    a_[static_cast<std::size_t>(y + 2)] = noi_series::storableSingle(value);
    // Formatted from the record, not from the typed text, so the field shows the value as it is
    // kept.
    screen_.printAt(fieldRow(y), fieldColumn(y), formatTemplate(rules_.value_template, a_[static_cast<std::size_t>(y + 2)]));
    ++y;
  }
}

// Turns the computed values from year y on into entered ones. With ten analysis years and y = 4,
// elements 6 to 12 take the series of years 4 to 10, and the elements from 13 up to the treatment
// are cleared of old parameters.
void ItemScreen::extendComputed(int y) {
  for (int year = y; year <= years_; ++year) {
    a_[static_cast<std::size_t>(year + 2)] = c_[static_cast<std::size_t>(year - 1)];
  }
  for (int element = years_ + 3; element < store_map::kTreatmentElement; ++element) {
    a_[static_cast<std::size_t>(element)] = 0.0f;
  }
  // With a value in every analysis year nothing is left to derive, so the old method and its
  // reference are given up for the plain constant one.
  a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::CONSTANT_THEREAFTER);
  a_[store_map::kEnteredCountElement] = static_cast<float>(years_);
  a_[store_map::kReferenceElement] = 0.0f;
  showValueFields();
  showDescription();
}

// Completes the record for the key that ended the input in year y, then computes and shows the
// result. The years before y are the entered ones; the terminator fills in the method and its
// parameters.
void ItemScreen::terminate(int key, int y) {
  // The clearing below removes the old reference and parameters, which the terminators still offer
  // as the starting choice. They read them from this copy.
  const ItemInputs before = a_;
  if (key != 9) {
    // Ending in year 4 gives a count of three: elements 3 to 5 keep their values, and those from 6
    // on are cleared for the parameters. The treatment element lies outside the cleared range and
    // survives.
    a_[store_map::kEnteredCountElement] = static_cast<float>(y - 1);
    for (int element = y + 2; element < store_map::kTreatmentElement; ++element) {
      a_[static_cast<std::size_t>(element)] = 0.0f;
    }
    a_[store_map::kReferenceElement] = 0.0f;
  }
  switch (key) {
    case 1:
      a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::CONSTANT_THEREAFTER);
      break;
    case 2:
      a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::ZERO_THEREAFTER);
      break;
    case 3:
      growthTerminator(y, before);
      break;
    case 4:
      conversionTerminator(y, before);
      break;
    case 5:
      combinationTerminator(y, before);
      break;
    case 6:
      cashFlowTerminator(y, before);
      break;
    default:
      break;  // F9: the stored method and its parameters stay
  }
  // The series must be computed before the columns are drawn, as showComputed only prints what is
  // in c_.
  computeSeries();
  showValueFields();
  showComputed();
  showDescription();
}

// For methods that cannot do without a reference: a result of 0 means nothing was picked, and the
// list opens again.
int ItemScreen::pickRequired(const std::vector<std::string>& entries, int start) {
  for (;;) {
    const int entry = editor_.pickReference(entries, start);
    drawModeLines();
    if (entry != 0) return entry;
  }
}

std::vector<std::string> ItemScreen::entriesOf(NoiCategory category) const {
  return storeReferenceEntries(session_, *store_map::categoryInfo(category).reference_list);
}

int ItemScreen::pickOwn(int start) {
  // The list of the item's own category shows the item itself as "N/A ",
  // also while it is new and not yet counted.
  std::vector<std::string> entries = entriesOf(category_);
  // A new item 5 finds four entries in the list. The list is lengthened to five so that its own
  // place exists and can be marked.
  if (static_cast<int>(entries.size()) < number_) entries.resize(static_cast<std::size_t>(number_), std::string(4, ' '));
  entries[static_cast<std::size_t>(number_ - 1)] = "N/A ";
  for (;;) {
    const int entry = editor_.pickReference(entries, start);
    drawModeLines();
    // The item's own number is refused and the list opens again. A result of 0 is passed on, since
    // the caller decides whether the sequence may end.
    if (entry != number_) return entry;
  }
}

// The rate entry "%=" over the year's field; `stored` is the rate an empty
// entry keeps.
float ItemScreen::enterRate(int y, std::optional<float> stored, float low, float high, bool inclusive) {
  // Reads a percentage in the year's field. With a stored rate, that rate is shown and an empty
  // entry keeps it; without one, a number inside the limits is required.
  screen_.printAt(fieldRow(y), fieldColumn(y), "%=");
  const auto inside = [&](double value) {
    // The limits are tested on the single precision value, because that is what goes into the
    // record.
    const auto single = static_cast<float>(value);
    return inclusive ? single >= low && single <= high : single > low && single < high;
  };
  const auto typed = enterNumberField(editor_, fieldRow(y), fieldColumn(y) + 2, kRateWidth, CharClass::Numeric,
                                      stored ? formatTemplate("##.####", *stored) : std::string(), stored.has_value(),
                                      inside);
  // The result can be empty only when the field was keepable, that is when stored holds a rate, so
  // the dereference has a value.
  return typed ? static_cast<float>(*typed) : *stored;
}

// Offers the growth rate items first, if there are some. Picking none leads on to an explicit
// percentage, so the key ends in one of two methods.
void ItemScreen::growthTerminator(int y, const ItemInputs& before) {
  label(y, "[F3] GROW ");
  const auto stored = methodOf(before);
  int profile = 0;
  if (entryCountOf(NoiCategory::GROWTH_RATES) > 0) {
    const int start = updateMode_ && stored == NoiInputMethod::GROWTH_PROFILE
                          ? static_cast<int>(before[store_map::kReferenceElement])
                          : 0;
    profile = editor_.pickReference(entriesOf(NoiCategory::GROWTH_RATES), start);
    drawModeLines();
  }
  if (profile > 0) {
    a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::GROWTH_PROFILE);
    // The reference element holds the number of a growth rate item here and the percentage itself
    // in the other branch. The method element tells the two apart, so both must be set together.
    a_[store_map::kReferenceElement] = static_cast<float>(profile);
  } else {
    std::optional<float> storedRate;
    if (updateMode_ && stored == NoiInputMethod::EXPLICIT_GROWTH) storedRate = before[store_map::kReferenceElement];
    // Both limits are excluded: the rate must lie above -10 and below 100 percent.
    const float rate = enterRate(y, storedRate, -10.0f, 100.0f, false);
    a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::EXPLICIT_GROWTH);
    a_[store_map::kReferenceElement] = rate;
  }
  // The rate entry has overwritten the label, so it is drawn again.
  label(y, "[F3] GROW ");
}

void ItemScreen::conversionTerminator(int y, const ItemInputs& before) {
  // Asks for two references, first the rate or expense and then the area. The label in the year's
  // field changes to say which list is open.
  const bool perArea = category_ == NoiCategory::MARKET_RATES || category_ == NoiCategory::STANDARD_ALTERATIONS_RATE;
  const NoiInputMethod method = perArea ? NoiInputMethod::EXPENSE_PER_AREA : NoiInputMethod::RATE_TIMES_AREA;
  // The old numbers are a sensible start only if the method is the same. Under another method they
  // would point into a different list.
  const bool sameMethod = updateMode_ && methodOf(before) == method;
  label(y, perArea ? "[F4] EXP " : "[F4] MAR ");
  const int reference =
      pickRequired(entriesOf(perArea ? NoiCategory::EXPENSES : NoiCategory::MARKET_RATES),
                   sameMethod ? static_cast<int>(before[store_map::kReferenceElement]) : 0);
  label(y, "[F4] AREA");
  const int area = pickRequired(entriesOf(NoiCategory::AREA_MEASURES),
                                sameMethod ? static_cast<int>(noi_series::firstParameter(before)) : 0);
  label(y, "[F4] CONV ");
  a_[store_map::kInputMethodElement] = static_cast<float>(method);
  a_[store_map::kReferenceElement] = static_cast<float>(reference);
  // The area goes into the first element after the entered values, where firstParameter finds it.
  // For a terminator in year 4 that is element 6.
  a_[static_cast<std::size_t>(y + 2)] = static_cast<float>(area);
}

void ItemScreen::cashFlowTerminator(int y, const ItemInputs& before) {
  // The stored line and percentage are offered again only when the item already used this method.
  const bool sameMethod = updateMode_ && methodOf(before) == NoiInputMethod::PERCENT_OF_CASH_FLOW;
  label(y, "[F6] CF % ");
  const int line = pickRequired(cashFlowLabels(), sameMethod ? static_cast<int>(before[store_map::kReferenceElement]) : 0);
  std::optional<float> storedPercent;
  if (sameMethod) storedPercent = noi_series::firstParameter(before);
  // The limits are included here, so -99 and 999 percent are accepted.
  const float percent = enterRate(y, storedPercent, -99.0f, 999.0f, true);
  label(y, "[F6] CF % ");
  a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::PERCENT_OF_CASH_FLOW);
  a_[store_map::kReferenceElement] = static_cast<float>(line);
  a_[static_cast<std::size_t>(y + 2)] = percent;
}

std::string combinationLine(const store_map::CombinationReference& reference, const std::string& mnemonic) {
  // A zero percentage is left blank. The eleven blanks are as wide as the percentage text in front
  // of the mnemonic, so the mnemonics stay in one column.
  if (reference.percent == 0.0f) return "           " + formatTemplate("\\  \\", mnemonic);
  return formatTemplate("+###.#% of \\  \\", reference.percent, mnemonic);
}

void ItemScreen::drawCombinationPanel(const std::vector<store_map::CombinationReference>& references) {
  for (int row = kPanelRow; row <= kDescriptionRow; ++row) screen_.clearRow(row, kPanelColumn);
  screen_.printAt(kPanelRow, kPanelColumn, "[F5] Combination:");
  screen_.printAt(kPanelRow + 1, kPanelColumn, "enter \xF1 % of Refs");
  const std::vector<std::string> own = entriesOf(category_);
  // Reference k stands on row kPanelRow + 1 + k, the first on row 8. The percentage entry works
  // out its row by the same rule, so the two must change together.
  int row = kPanelRow + 2;
  for (const store_map::CombinationReference& reference : references) {
    const std::string mnemonic = reference.item >= 1 && reference.item <= static_cast<int>(own.size())
                                     ? own[static_cast<std::size_t>(reference.item - 1)]
                                     : std::string(4, ' ');
    screen_.printAt(row++, kPanelColumn, combinationLine(reference, mnemonic));
  }
}

// A percentage taken to one decimal, halves away from zero.
double tenthsOf(double percent) { return std::floor(std::fabs(percent) * 10.0 + 0.5); }

// Returns the percentage rounded to one decimal: 12.34 becomes 12.3 and -12.34 becomes -12.3.
// tenthsOf drops the sign, so it is put back here. The limit is tested after rounding: 999.94 is
// accepted, but 999.96 would become 1000.0 and is refused.
float ItemScreen::enterCombinationPercent(int k, const std::optional<store_map::CombinationReference>& stored) {
  // The packed form holds percentages below 1000 once rounded.
  const auto typed = enterNumberField(editor_, kPanelRow + 1 + k, kPanelPercentColumn, kPanelPercentWidth,
                                      CharClass::Numeric, stored ? formatTemplate("####.#", stored->percent) : "",
                                      stored.has_value(), [](double value) { return tenthsOf(value) < 10000.0; });
  // An empty entry is possible only with a stored reference, whose percentage then stays.
  if (!typed) return stored->percent;
  return static_cast<float>((*typed < 0.0 ? -tenthsOf(*typed) : tenthsOf(*typed)) / 10.0);
}

// Collects references with their percentages until the user picks none or the room is used up,
// then packs them behind the entered values. In update mode the stored reference of the same
// position is offered each time.
void ItemScreen::combinationTerminator(int y, const ItemInputs& before) {
  label(y, "[F5] COMB ");
  // The references start at element y + 2, so this limit ends them at element 33 at the latest. A
  // terminator in year 28 leaves room for four, in elements 30 to 33.
  const int most = std::min(store_map::kMaxCombinedReferences, 32 - y);
  std::vector<store_map::CombinationReference> stored;
  if (updateMode_ && methodOf(before) == NoiInputMethod::COMBINATION) stored = combinationReferences(before);
  std::vector<store_map::CombinationReference> references;
  while (static_cast<int>(references.size()) < most) {
    const int k = static_cast<int>(references.size()) + 1;
    label(y, formatTemplate("[F5] _### ", k));
    std::optional<store_map::CombinationReference> old;
    if (k <= static_cast<int>(stored.size())) old = stored[static_cast<std::size_t>(k - 1)];
    // The list takes the panel's place while it is open.
    clearDescription();
    const int picked = pickOwn(old ? old->item : 0);
    drawCombinationPanel(references);
    if (picked == 0) {
      // "Exit" ends the sequence once it holds a reference.
      if (!references.empty()) break;
      // A combination needs at least one reference, so picking none at the start opens the list
      // again.
      continue;
    }
    const std::vector<std::string> own = entriesOf(category_);
    const std::string mnemonic =
        picked <= static_cast<int>(own.size()) ? own[static_cast<std::size_t>(picked - 1)] : std::string(4, ' ');
    // Shows the picked mnemonic with a blank percentage until the percentage is entered in front
    // of it.
    screen_.printAt(kPanelRow + 1 + k, kPanelColumn, combinationLine({0.0f, picked}, mnemonic));
    const float percent = enterCombinationPercent(k, old);
    references.push_back({percent, picked});
    drawCombinationPanel(references);
  }
  label(y, "[F5] COMB ");
  a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::COMBINATION);
  // For a combination the reference element holds the number of references. combinationReferences
  // depends on this count and on the same starting element when it reads them back.
  a_[store_map::kReferenceElement] = static_cast<float>(references.size());
  for (std::size_t k = 0; k < references.size(); ++k) {
    a_[static_cast<std::size_t>(y + 2) + k] = store_map::packCombination(references[k].percent, references[k].item);
  }
}

// ---------------------------------------------------------------- dated amounts

void ItemScreen::enterDatedPairs() {
  // Only a record that already holds dated input has pairs to keep. Under another method the same
  // elements would be something else, so the list then starts empty.
  const int storedPairs = updateMode_ && methodOf(a_) == NoiInputMethod::DATED_INPUT ? noi_series::datedPairCount(a_) : 0;
  const int firstYear = state_.start_year();
  // The pairs lie one behind the other: pair 1 in elements 2 and 3, pair 2 in elements 4 and 5.
  const auto amountOf = [&](int k) -> float& { return a_[static_cast<std::size_t>(2 * k)]; };
  const auto dateOf = [&](int k) -> float& { return a_[static_cast<std::size_t>(2 * k + 1)]; };
  const auto showPair = [&](int k, bool stored) {
    const int row = kFirstPairRow + k - 1;
    std::string text = "Item #" + formatTemplate("##:", k);
    if (stored) {
      const value_codes::YearMonth date = value_codes::decodeYearMonth(dateOf(k));
      text += formatTemplate("#########", amountOf(k)) + "  on " + formatTemplate("##/###", date.month, date.year);
    } else {
      text += "_________  on __/___";
    }
    screen_.printAt(row, kPairColumn, text);
  };
  for (int k = 1; k <= store_map::kMaxDatedPairs; ++k) showPair(k, k <= storedPairs);
  screen_.clearRow(kModeLineRow);
  screen_.clearRow(kKeysRow);

  int pairs = 0;
  for (int k = 1; k <= store_map::kMaxDatedPairs; ++k) {
    const int row = kFirstPairRow + k - 1;
    const bool stored = k <= storedPairs;
    // An empty amount keeps a stored pair; after the stored ones it ends the input.
    screen_.locate(row, kPairAmountColumn);
    // An empty entry is allowed here even for a new pair, because it is how the list is ended.
    const FieldEntry amountEntry = editor_.input(kValueWidth, 1, CharClass::Numeric, true);
    if (amountEntry.empty()) {
      if (!stored) {
        showPair(k, false);
        break;
      }
      showPair(k, true);
      // A kept pair counts like an entered one; otherwise the clearing at the end would remove it.
      // A stored pair can be replaced but not dropped, since an empty amount keeps it.
      pairs = k;
      continue;
    }
    const float amount = noi_series::storableSingle(static_cast<float>(readNumber(amountEntry.entered())));
    screen_.printAt(row, kPairAmountColumn, formatTemplate("#########", amount));
    // Decoded before the new date overwrites it. For a new pair it goes unused, because month and
    // year must then be typed.
    const value_codes::YearMonth storedDate = value_codes::decodeYearMonth(dateOf(k));
    const auto month = enterNumberField(editor_, row, kPairMonthColumn, 2, CharClass::Digits,
                                        stored ? formatTemplate("##", storedDate.month) : std::string(), stored,
                                        [](double value) { return value >= 1 && value <= 12; });
    const int monthValue = month ? static_cast<int>(*month) : storedDate.month;
    screen_.printAt(row, kPairMonthColumn, formatTemplate("##", monthValue));
    // The year is in the same count as the start year. A start year of 90 accepts 90 to 120.
    const auto year = enterNumberField(editor_, row, kPairYearColumn, 3, CharClass::Digits,
                                       stored ? formatTemplate("###", storedDate.year) : std::string(), stored,
                                       [&](double value) { return value >= firstYear && value <= firstYear + 30; });
    const int yearValue = year ? static_cast<int>(*year) : storedDate.year;
    screen_.printAt(row, kPairYearColumn, formatTemplate("###", yearValue));
    amountOf(k) = amount;
    // Year and month share one number, with the month in the hundredths: month 7 of year 91 is
    // 91.07. decodeYearMonth takes it apart again.
    dateOf(k) = static_cast<float>(yearValue) + static_cast<float>(monthValue) / 100.0f;
    pairs = k;
  }
  // With two pairs, elements 2 to 5 are in use and those from 6 on are cleared. The treatment
  // element, which holds the depreciation class, is left alone.
  for (int element = 2 * pairs + 2; element < store_map::kTreatmentElement; ++element) {
    a_[static_cast<std::size_t>(element)] = 0.0f;
  }
  a_[store_map::kInputMethodElement] = static_cast<float>(NoiInputMethod::DATED_INPUT);
  a_[store_map::kEnteredCountElement] = static_cast<float>(pairs);
  // No year grid is shown for dated input, but storeItem still needs the series.
  computeSeries();
}

// ---------------------------------------------------------------- storing

// The boxes of a depreciation class: the group box, and for a class of the
// two groups the member box.
int groupRowOf(int depreciationClass) {
  // Classes 1 to 9 belong to the first group, 10 to 18 to the second, and 19 has a box of its own.
  // The remaining case, class 0, is the life of the asset.
  if (depreciationClass >= 1 && depreciationClass <= kClassesInGroup) return kAcrsRow;
  if (depreciationClass > kClassesInGroup && depreciationClass < kExpensedClass) return kStraightLineRow;
  if (depreciationClass == kExpensedClass) return kExpensedRow;
  return kLifeOfAssetRow;
}

int memberRowOf(int depreciationClass) {
  // Both groups use the same nine member rows. Class 12 is the third of the second group and
  // stands on row 9, as class 3 does.
  if (depreciationClass >= 1 && depreciationClass <= kClassesInGroup) return kFirstMemberRow - 1 + depreciationClass;
  if (depreciationClass > kClassesInGroup && depreciationClass < kExpensedClass) {
    return kFirstMemberRow - 1 + depreciationClass - kClassesInGroup;
  }
  // Row 0 says that the class has no member box; showClassMarks then marks the group alone.
  return 0;
}

// The old marks are blanked first, because a change of group or member would otherwise leave two
// boxes marked.
void ItemScreen::showClassMarks(int depreciationClass) {
  for (int row = kAcrsRow; row <= kExpensedRow; ++row) markBox(session_, row, kClassGroupColumn, ' ');
  for (int row = kFirstMemberRow; row <= kLastMemberRow; ++row) markBox(session_, row, kClassMemberColumn, ' ');
  markBox(session_, groupRowOf(depreciationClass), kClassGroupColumn);
  if (const int member = memberRowOf(depreciationClass)) markBox(session_, member, kClassMemberColumn);
}

// Lets the user change the class as often as wanted until the last box is chosen. For capital
// expenditures the class occupies the element that holds the treatment of an expense.
void ItemScreen::selectDepreciationClass() {
  screenHeader(session_, "Capital Improvements Depreciation Selection", 2, 16);
  screen_.printAt(4, 1, formatTemplate("ITEM _##:&", number_, name_));
  if (screen_files::loadImage(session_, kClassImage)) {
    screen_.locate(screen_files::kFirstPageRow, 1);
    screen_.writeCells(screen_files::pageText(session_.store, screen_files::kImageArea), screen_.attribute());
  }
  promptLine(session_, 5);
  const float stored = a_[store_map::kTreatmentElement];
  int depreciationClass = 0;
  // Only a whole number from 0 to 19 is a class. Other contents start the selection at class 0,
  // the life of the asset.
  if (stored >= 0.0f && stored <= static_cast<float>(kExpensedClass) && std::floor(stored) == stored) {
    depreciationClass = static_cast<int>(stored);
  }
  showClassMarks(depreciationClass);
  int row = groupRowOf(depreciationClass);
  for (;;) {
    row = editor_.choose(kAcrsRow, kClassDoneRow, kClassGroupColumn, row);
    if (row == kClassDoneRow) break;
    if (row == kLifeOfAssetRow) {
      depreciationClass = 0;
    } else if (row == kExpensedRow) {
      depreciationClass = kExpensedClass;
    } else {
      const int offset = row == kStraightLineRow ? kClassesInGroup : 0;
      // The member cursor starts on the present class if it belongs to the chosen group, else on
      // the first member.
      const int member = groupRowOf(depreciationClass) == row ? memberRowOf(depreciationClass) : kFirstMemberRow;
      const int chosen = editor_.choose(kFirstMemberRow, kLastMemberRow, kClassMemberColumn, member);
      // Row 9 in the second group gives 9 - 7 + 1 + 9 = 12, the reverse of memberRowOf.
      depreciationClass = chosen - kFirstMemberRow + 1 + offset;
    }
    showClassMarks(depreciationClass);
  }
  a_[store_map::kTreatmentElement] = static_cast<float>(depreciationClass);
}

void ItemScreen::storeItem() {
  // The class has to be asked for before the record is written below, since it becomes part of it.
  // Without transfer files the stored class stays as it is.
  if (category_ == NoiCategory::CAPITAL_EXPENDITURES && state_.generate_transfer_files() == 1) {
    selectDepreciationClass();
  }
  ResidentStore& store = session_.store;
  noi_series::writeItemInputs(store, item_, a_);
  noi_series::writeItemSeries(store, item_, c_);
  if (isStandardItem()) return;
  if (info_.names) store.put(info_.names->name(number_), name_);
  if (info_.mnemonics) store.put(info_.mnemonics->name(number_), mnemonic_);
  if (newItem_) {
    // A new item's number is one above the old count, so it becomes the new count and makes the
    // item visible to the lists. An existing item leaves the count alone.
    std::int16_t& count = state_.project_header[static_cast<std::size_t>(*info_.count_element)];
    count = static_cast<std::int16_t>(std::min(number_, info_.max));
  }
}

// Closes the gap by moving the later items down. Deleting item 2 of 4 moves 3 to 2 and 4 to 3,
// empties slot 4 and sets the count to 3. The edited copies are dropped.
void ItemScreen::deleteItem() {
  ResidentStore& store = session_.store;
  const int count = categoryCount(state_, category_);
  for (int n = number_; n < count; ++n) {
    const int to = *store_map::itemOf(category_, n);
    // The loop goes upwards so that an item is copied before its own slot is overwritten. It
    // relies on the items of a category lying in consecutive slots.
    noi_series::writeItemInputs(store, to, noi_series::readItemInputs(store, to + 1));
    noi_series::writeItemSeries(store, to, noi_series::readItemSeries(store, to + 1));
    if (info_.names) store.put(info_.names->name(n), store.get(info_.names->name(n + 1)));
  }
  // The slot that fell free holds nothing.
  const int last = *store_map::itemOf(category_, count);
  noi_series::writeItemInputs(store, last, ItemInputs{});
  noi_series::writeItemSeries(store, last, YearlySeries{});
  if (info_.names) store.put(info_.names->name(count), "");
  state_.project_header[static_cast<std::size_t>(*info_.count_element)] = static_cast<std::int16_t>(count - 1);
}

}  // namespace

std::string_view categoryTitle(NoiCategory category) { return rulesOf(category).title; }

// A category without a count element gives 0, so it offers no entries for reference. A header
// value out of range is brought back between 0 and the category's maximum.
int categoryCount(const SharedState& state, NoiCategory category) {
  const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
  if (!info.count_element) return 0;
  return std::clamp<int>(state.project_header[static_cast<std::size_t>(*info.count_element)], 0, info.max);
}

// Reads a number until it is accepted. The result is empty only when the field is keepable and
// nothing was typed, which tells the caller to keep its stored value. A refused number draws the
// field afresh; without an accept function every number passes.
std::optional<double> enterNumberField(BackgroundEditor& editor, int row, int column, int width, CharClass charClass,
                                       std::string_view shown, bool keepable,
                                       const std::function<bool(double)>& accept) {
  Session& session = editor.session();
  for (;;) {
    session.screen().printAt(row, column, shown.empty() ? fillField(session, 1, width) : std::string(shown));
    session.screen().locate(row, column);
    const FieldEntry entry = editor.input(width, 1, charClass, keepable);
    if (entry.empty()) {
      if (keepable) return std::nullopt;
      continue;
    }
    const double value = readNumber(entry.entered());
    if (!accept || accept(value)) return value;
  }
}

ItemScreenOutcome runItemScreen(BackgroundEditor& editor, const ItemScreenStart& start) {
  return ItemScreen(editor, start).run();
}

// Offers Redo and Exit, with Delete and Add where the caller allows them, and returns the choice.
// The vectors rows and choices run in parallel, so an entry must be added to both.
ItemConfirmation confirmItem(BackgroundEditor& editor, bool offerDelete, bool offerAdd) {
  Session& session = editor.session();
  Screen& screen = session.screen();
  std::vector<int> rows{3, 4};
  std::vector<ItemConfirmation> choices{ItemConfirmation::REDO, ItemConfirmation::EXIT};
  screen.printAt(3, kConfirmColumn, "[ ] Redo");
  screen.printAt(4, kConfirmColumn, "[ ] Exit");
  // The optional boxes close up: Add stands on row 5 when Delete is missing and on row 6 below it
  // otherwise.
  int row = 5;
  if (offerDelete) {
    screen.printAt(row, kConfirmColumn, "[ ] Delete");
    rows.push_back(row++);
    choices.push_back(ItemConfirmation::DELETE);
  }
  if (offerAdd) {
    screen.printAt(row, kConfirmColumn, "[ ] Add ");
    rows.push_back(row);
    choices.push_back(ItemConfirmation::ADD);
  }
  screen.clearRow(kKeysRow);
  promptLine(session, 5);
  // The cursor starts on row 4, so Enter alone means Exit, which stores the item.
  const int chosen = editor.choose(rows, kConfirmBoxColumn, 4);
  markBox(session, chosen, kConfirmBoxColumn);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == chosen) return choices[i];
  }
  return ItemConfirmation::EXIT;
}

}  // namespace lr
