// Tenant Minimum Rent Data, initial rent with steps: the rent at the lease
// begin and up to twelve steps, each a time and a new rent, on its screen image.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 2, 0};

constexpr int kStepsImage = 2;
constexpr int kStepsFieldTableRecord = 2;
constexpr int kMostSteps = 12;

// INITIAL_RENT has a row of its own; the other two are one pair of fields that moveToStep()
// carries from step to step.
enum StepField : int { INITIAL_RENT = 1, STEP_TIME = 2, STEP_RENT = 3 };

// Runs its own engine instead of the one in the TenantInput, because the time field needs hooks
// for F1 and its prompts. The record holds the times, the rents and the step count; byDate_ holds
// how each time is typed and shown. The hooks capture this, so a page must not be copied or moved
// once it is built.
class RentWithStepsPage {
 public:
  // style() runs before byDate_ and step_ are initialised, since engine_ is declared ahead of
  // them. It may build the hooks but must not read those members itself.
  explicit RentWithStepsPage(TenantInput& input)
      : input_(input), record_(input.record), engine_(input.session, style()) {
    engine_.setImageAttribute(input.engine.imageAttribute());
    for (int k = 1; k <= kMostSteps; ++k)
      byDate_[static_cast<std::size_t>(k)] = value_codes::decodeTime(time(k)).isDate;
  }

  PageMove show() {
    draw();
    for (;;) {
      const PageResult result = engine_.run();
      if (const auto move = leavingMove(result.action)) return *move;
      switch (result.action) {
        case PageAction::ENTERED:
          take(result);
          break;
        case PageAction::UP_FROM_PAGE:
          if (result.field == INITIAL_RENT) break;
          if (step_ == 1) {
            engine_.setCurrentField(INITIAL_RENT);
          } else {
            moveToStep(step_ - 1, result.field);
          }
          break;
        case PageAction::DOWN_FROM_PAGE:
          if (result.field == INITIAL_RENT) {
            moveToStep(1, STEP_TIME);
          } else if (step_ < lastStepRow()) {
            moveToStep(step_ + 1, result.field);
          }
          break;
        case PageAction::INSERT:
          insertStep();
          break;
        case PageAction::DELETE:
          deleteStep();
          break;
        default:
          break;
      }
    }
  }

 private:
  static constexpr int kFirstStepRow = 9;
  static constexpr int kUnitColumn = 41;
  static constexpr int kOnColumn = 10;
  // A time is typed as three digits of months or as month/year, and shown
  // in 16 columns either way.
  static constexpr int kMonthsWidth = 3;
  static constexpr int kDateWidth = 6;
  static constexpr int kTimeColumns = 16;

  PageEngineStyle style() {
    PageEngineStyle s;
    s.page_f1 = [this](int field) { return field == STEP_TIME && switchTimeForm(); };
    s.typed_words = [this](int field) -> std::string {
      return field == STEP_TIME && byDate(step_) ? "Enter the date as month/year" : "";
    };
    s.prompt_addition = [this](int field) -> std::string {
      if (field != STEP_TIME) return {};
      // The eight trailing blanks bring this prompt to the 28 characters of the other, so either
      // one covers the other on the line.
      return byDate(step_) ? ", [F1] to enter month offset" : ", [F1] to enter date        ";
    };
    return s;
  }

  int steps() const {
    // The count is kept as a float. Rounding it and clamping it to 0 to 12 keeps the loops and the
    // indexes into byDate_ in range even when the record holds a larger number.
    return std::clamp(static_cast<int>(std::lround(record_.leaseSingle(lease_single::kRentStepCount))), 0, kMostSteps);
  }
  // The rows the cursor may reach: the steps and one empty step after them.
  int lastStepRow() const { return std::min(steps() + 1, kMostSteps); }
  int rowOf(int step) const { return kFirstStepRow + step - 1; }
  float time(int step) const { return record_.leaseSingle(lease_single::stepTime(step)); }
  float rent(int step) const { return record_.leaseSingle(lease_single::stepRent(step)); }
  bool byDate(int step) const { return byDate_[static_cast<std::size_t>(std::clamp(step, 1, kMostSteps))]; }

  static PageParameters parameters() { return imagePageParameters(kStepsImage, kStepsFieldTableRecord, 1, 3, kHelpPages); }

  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::MINIMUM_RENT).title);
    engine_.loadPage(parameters());
    stepFields_ = {engine_.descriptor(INITIAL_RENT), engine_.descriptor(STEP_TIME), engine_.descriptor(STEP_RENT)};
    engine_.paintImage(kStepsImage);
    Screen& screen = input_.session.screen();
    const std::string unit(rentUnitText(input_.session.state));
    screen.printAt(stepFields_[0].row, kUnitColumn, unit);
    screen.printAt(kFirstStepRow - 1, kUnitColumn, unit);
    moveToStep(1, INITIAL_RENT);
    showValues();
  }

  // Puts the step fields on the row of `step`, the time as months or as a
  // date by the step's form; the cursor goes to `field`.
  void moveToStep(int step, int field) {
    step_ = std::clamp(step, 1, kMostSteps);
    std::vector<FieldDescriptor> table = stepFields_;
    // Starts at 1 to leave the initial rent, at index 0, on its own row. Step 4 puts the other two
    // fields on row 12.
    for (std::size_t i = 1; i < table.size(); ++i) table[i].row = static_cast<std::int16_t>(rowOf(step_));
    FieldDescriptor& timeField = table[STEP_TIME - 1];
    timeField.width = static_cast<std::int16_t>(byDate(step_) ? kDateWidth : kMonthsWidth);
    timeField.data_type =
        static_cast<std::int16_t>(byDate(step_) ? FieldDataType::NUMERIC_FIRST_TEXT : FieldDataType::INTEGER);
    PageParameters p = parameters();
    p.current_field = field;
    engine_.loadPage(p, std::move(table));
  }

  void showValues() {
    Screen& screen = input_.session.screen();
    showField(input_.session, engine_, INITIAL_RENT,
              rentText(input_, record_.leaseSingle(lease_single::kRentYearCountOrInitialRent)));
    const FieldDescriptor timeField = stepFields_[1];
    const FieldDescriptor rentField = stepFields_[2];
    for (int k = 1; k <= kMostSteps; ++k) {
      const int row = rowOf(k);
      // Blanks each row first, so that no "on ", time or rent stays behind from a deleted step or
      // the other form. The rent column must not lie left of column 10: a negative difference
      // would turn into a huge length.
      screen.printAt(row, kOnColumn, std::string(static_cast<std::size_t>(rentField.column - kOnColumn), ' '));
      screen.printAt(row, rentField.column, std::string(kRentWidth, ' '));
      // Rows past the empty step stay blank: with 3 steps, rows 9 to 11 show the steps, row 12 the
      // empty templates and the rest nothing.
      if (k > lastStepRow()) continue;
      screen.printAt(row, timeField.column, rightPadded(timeText(k), kTimeColumns));
      if (byDate(k)) screen.printAt(row, kOnColumn, "on ");
      const std::string rentShown = k <= steps() ? rentText(input_, rent(k)) : std::string();
      screen.printAt(
          row, rentField.column,
          rentShown.empty() ? fillField(input_.session, 1, kRentWidth) : rightAligned(rentShown, kRentWidth));
    }
  }

  // "  6 Months" or " 6/ 92" (after "on "); while the step has no time the
  // template of its form, "___ Months" or "__/___".
  std::string timeText(int step) const {
    // Past the count the stored time is not looked at. A step timed at 0 months shows the same
    // template as one with no time.
    const float value = step <= steps() ? time(step) : 0.0f;
    const std::string fill = fillField(input_.session, 1, 1);
    if (byDate(step)) {
      if (value == 0.0f) return fill + fill + "/" + fill + fill + fill;
      const YearMonth date = value_codes::decodeYearMonth(value);
      return formatTemplate("##/###", date.month, date.year);
    }
    if (value == 0.0f) return fill + fill + fill + " Months";
    return formatTemplate("### Months", value_codes::decodeTime(value).monthsAfterBegin);
  }

  static std::string rightPadded(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.resize(static_cast<std::size_t>(width), ' ');
    return text;
  }

  // F1 on the time: the step's time is typed the other way.
  bool switchTimeForm() {
    // Changes the form, not the stored time. The forms are not saved: the constructor works them
    // out again from the times. moveToStep() has to follow, as it loads the time field with the
    // width and type of the new form.
    byDate_[static_cast<std::size_t>(step_)] = !byDate(step_);
    showValues();
    moveToStep(step_, STEP_TIME);
    return true;
  }

  void take(const PageResult& result) {
    // Each branch redraws whether or not the entry was accepted, so a refused one gives way to
    // what the record holds; the cursor moves on only after an accepted one.
    bool taken = false;
    if (result.field == INITIAL_RENT) {
      const auto value = amountOrReferenceEntry(input_, result, kMarketRateList);
      if (value) record_.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, *value);
      taken = value.has_value();
      showValues();
      if (taken) moveToStep(1, STEP_TIME);
      return;
    }
    if (result.field == STEP_TIME) {
      const auto value = timeEntry(result);
      if (value) {
        extendTo(step_);
        record_.setLeaseSingle(lease_single::stepTime(step_), *value);
      }
      taken = value.has_value();
      showValues();
      if (taken) moveToStep(step_, STEP_RENT);
      return;
    }
    const auto value = amountOrReferenceEntry(input_, result, kMarketRateList);
    if (value) {
      extendTo(step_);
      record_.setLeaseSingle(lease_single::stepRent(step_), *value);
    }
    showValues();
    // lastStepRow() is read after the count has grown: with 3 steps, a rent typed on step 4 makes
    // 4 steps and leads to step 5. From step 12 the cursor goes back to that step's time.
    if (value) moveToStep(std::min(step_ + 1, lastStepRow()), STEP_TIME);
  }

  // A value typed on the empty step after the last makes it a step.
  void extendTo(int step) {
    // The cursor goes no further than one past the last step, so the count grows by at most one.
    // The step's other value is not reset here and shows as the record has it.
    if (step > steps()) record_.setLeaseSingle(lease_single::kRentStepCount, static_cast<float>(step));
  }

  // Months after the lease begin (a whole number), or a date month/year.
  std::optional<float> timeEntry(const PageResult& result) const {
    const std::string text = withoutTrailingBlanks(result.entered());
    if (!byDate(step_)) {
      const double months = readNumber(text);
      // The text is tested as well as the number: "12.0" equals its floor but is refused for the
      // point.
      if (months < 0 || months > 999 || months != std::floor(months) ||
          text.find_first_not_of("0123456789 ") != std::string::npos) {
        return std::nullopt;
      }
      return static_cast<float>(months);
    }
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string monthText = text.substr(0, slash);
    const std::string yearText = text.substr(slash + 1);
    if (monthText.empty() || yearText.empty() || monthText.find_first_not_of("0123456789") != std::string::npos ||
        yearText.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    const YearMonth date{static_cast<int>(readNumber(yearText)), static_cast<int>(readNumber(monthText))};
    // Years are taken as typed, with no century added or removed: 6/92 is year 92, while 1/1992 is
    // over 189 and 6/0 is under 1, and both are refused.
    if (!date.validMonth() || date.year < 1 || date.year > 189) return std::nullopt;
    return date.encoded();
  }

  // A step before the cursor row; at twelve steps the last falls off.
  void insertStep() {
    if (step_ > steps()) return;
    const int count = steps();
    // Copies from the end, so that no step is overwritten before it is read. With 5 steps and the
    // cursor on 3, 5 goes to 6, 4 to 5 and 3 to 4. With 12 steps the first copy is 11 to 12, and
    // the count stays 12.
    for (int k = std::min(count, kMostSteps - 1); k >= step_; --k) copyStep(k, k + 1);
    clearStep(step_);
    byDate_[static_cast<std::size_t>(step_)] = false;
    record_.setLeaseSingle(lease_single::kRentStepCount, static_cast<float>(std::min(count + 1, kMostSteps)));
    showValues();
  }

  void deleteStep() {
    const int count = steps();
    if (step_ > count) return;
    for (int k = step_; k < count; ++k) copyStep(k + 1, k);
    // step_ is at least 1 and not above count here, so count is at least 1 too. Zeroing the freed
    // slot matters because extendTo() can later bring it back into the list without clearing it.
    clearStep(count);
    byDate_[static_cast<std::size_t>(count)] = false;
    record_.setLeaseSingle(lease_single::kRentStepCount, static_cast<float>(count - 1));
    showValues();
  }

  void copyStep(int from, int to) {
    record_.setLeaseSingle(lease_single::stepTime(to), time(from));
    record_.setLeaseSingle(lease_single::stepRent(to), rent(from));
    // The form goes with the time, which would otherwise be read in the form of the step that
    // stood here before.
    byDate_[static_cast<std::size_t>(to)] = byDate(from);
  }

  void clearStep(int step) {
    record_.setLeaseSingle(lease_single::stepTime(step), 0.0f);
    record_.setLeaseSingle(lease_single::stepRent(step), 0.0f);
  }

  TenantInput& input_;
  TenantRecord& record_;
  ScreenPageEngine engine_;
  std::vector<FieldDescriptor> stepFields_;
  // Slot 0 is unused, so that a step number is its own index.
  std::array<bool, kMostSteps + 1> byDate_{};
  int step_ = 1;
};

}  // namespace

PageMove showRentStepsPage(TenantInput& input) { return RentWithStepsPage(input).show(); }

}  // namespace lr
