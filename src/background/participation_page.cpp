// The participation page: an investor's share of a cash-flow line and an
// expense above a base.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "background/loan_input_page.h"
#include "background/loan_input_rules.h"
#include "shared/text_format.h"

namespace lr {

namespace {

namespace pf = participation_field;

constexpr int kImage = 24;
constexpr int kFirstFieldTableRecord = 26;
constexpr int kFieldTableRecords = 2;
constexpr int kFieldCount = 23;
constexpr int kNameWidth = 18;
// The latest year accepted for the end date and the rate dates. The begin date and the base year
// stop at the last analysis year instead.
constexpr int kLastYear = 198;

// These numbers tell showField, accept and remove which field is meant. takeRate and showValues
// reach the month and year of a rate's date as the rate field plus 1 and plus 2, so each rate must
// keep the two numbers behind it.
enum Field {
  INVESTOR = 1,
  LINE_PERCENT = 2,
  LINE = 3,
  BEGIN_MONTH = 4,
  BEGIN_YEAR = 5,
  EXPENSE_PERCENT = 6,
  EXPENSE = 7,
  END_MONTH = 8,
  END_YEAR = 9,
  BASE_AMOUNT = 10,
  BASE_YEAR = 11,
  FIRST_RATE = 12,  // each rate followed by the month and year of its date
  SECOND_RATE = 15,
  THIRD_RATE = 18,
  FREQUENCY = 21,
  RESIDUAL = 22,
  NAME = 23,
};

constexpr std::array<int, pf::kRatePairs> kRateFields{FIRST_RATE, SECOND_RATE, THIRD_RATE};
// The position of a letter is the stored frequency: M is 0, C is 1 and F is 2. The FREQUENCY case
// of accept must keep to the same order.
constexpr std::string_view kFrequencyLetters = "MCF";

// Edits its own copy of the record: showValues formats it, accept puts one answer into it and
// remove clears parts of it. The program receives the copy through save alone.
class ParticipationPage : public LoanInputPage {
 public:
  ParticipationPage(LoansParticipations& program, int k, ParticipationRecord participation)
      : LoanInputPage(program, k), record_(std::move(participation)) {}

 private:
  float& at(int element) { return record_[element]; }
  // Whole numbers are kept as floats in the record; rounding instead of cutting keeps 2.9999 from
  // being read as 2.
  int whole(int element) const { return static_cast<int>(std::lround(record_[element])); }
  int firstYear() { return program_.state().start_year(); }
  // The last year is inclusive: a start in year 90 with 10 analysis years ends in 99.
  int lastAnalysisYear() { return firstYear() + program_.state().analysis_years() - 1; }

  Layout layout() const override {
    return {kImage, kFirstFieldTableRecord, kFieldTableRecords, kFieldCount, kParticipationHelp};
  }

  void prepareNew() override {
    // Clearing comes first, as the defaults below would otherwise be wiped out again.
    loan_input::clear(record_);
    record_[pf::kDefined] = 1.0f;
    record_[pf::kLinePercent] = 100.0f;
    record_[pf::kBeginDate] = program_.analysisStart();
  }

  void drawHeading() override {
    program_.session().screen().printAt(3, 6, formatTemplate("Participation _##:", k_));
    // The engine holds the picked entry of a reference field apart from the record, so it is told
    // the stored ones here.
    engine_.setPickedReference(LINE, whole(pf::kParticipatedLine));
    engine_.setPickedReference(EXPENSE, whole(pf::kParticipatedExpense));
  }

  // The mnemonic of a reference field's entry, "____" for none.
  std::string referenceText(const std::vector<std::string>& entries, int entry) const {
    // Entries count from 1. Both 0, for no reference, and a stored number beyond the end of the
    // list show the blank, so the vector is never read outside its range.
    if (entry < 1 || entry > static_cast<int>(entries.size())) return "____";
    return entries[static_cast<std::size_t>(entry - 1)];
  }

  void showValues() override {
    program_.showField(NAME, trimmedRight(record_.name), true);
    program_.showField(INVESTOR, amountText(record_[pf::kInvestorNumber], "#"));
    program_.showField(LINE_PERCENT, amountText(record_[pf::kLinePercent], "###.##"));
    program_.showField(LINE, referenceText(loanCashFlowLineNames(), whole(pf::kParticipatedLine)), true);
    program_.showField(EXPENSE_PERCENT, amountText(record_[pf::kExpensePercent], "###.##"));
    program_.showField(
        EXPENSE, referenceText(storeReferenceEntries(program_.session(), kExpenseList), whole(pf::kParticipatedExpense)), true);
    showDate(BEGIN_MONTH, BEGIN_YEAR, record_[pf::kBeginDate]);
    showDate(END_MONTH, END_YEAR, record_[pf::kEndDate]);
    // One element holds either form of the base: a positive value is an amount, a negative one a
    // year. 5000 fills the amount field, -92 shows 92 in the year field, and 0 leaves both empty.
    const float base = record_[pf::kBase];
    program_.showField(BASE_AMOUNT, base > 0.0f ? formatTemplate("########.##", base) : std::string());
    program_.showField(BASE_YEAR, base < 0.0f ? formatTemplate("###", -base) : std::string());
    for (int pair = 1; pair <= pf::kRatePairs; ++pair) {
      // A rate and its date lie side by side, so the three pairs start at offsets 0, 2 and 4 from
      // kRates.
      const int element = pf::kRates + 2 * (pair - 1);
      const int field = kRateFields[static_cast<std::size_t>(pair - 1)];
      // Either half makes the pair count as given, so a zero rate that has a date is still shown.
      const bool given = record_[element] != 0.0f || record_[element + 1] != 0.0f;
      program_.showField(field, given ? formatTemplate("##.###", record_[element]) : std::string());
      showDate(field + 1, field + 2, record_[element + 1]);
    }
    const int frequency = whole(pf::kPaymentFrequency);
    // A stored value outside 0..2 is shown as M, which also keeps the index within the letters.
    program_.showField(FREQUENCY, std::string(1, kFrequencyLetters[static_cast<std::size_t>(frequency >= 0 && frequency <= 2 ? frequency : 0)]));
    program_.showField(RESIDUAL, amountText(record_[pf::kResidualPercent], "###.##"));
  }

  // Puts the answer to one field into the record; false refuses the entry. Fields without a case
  // of their own go to takeRate.
  bool accept(int field, const PageResult& result) override {
    const auto number = static_cast<float>(result.number);
    switch (field) {
      case NAME:
        record_.name = result.text.substr(0, kNameWidth);
        return true;
      case INVESTOR:
        return setWhole(at(pf::kInvestorNumber), wholeEntry(result, 1, 9));
      case LINE_PERCENT:
        at(pf::kLinePercent) = number;
        return true;
      case EXPENSE_PERCENT:
        at(pf::kExpensePercent) = number;
        return true;
      case LINE:
      case EXPENSE:
        // Only an entry that came in as a reference counts, since its list number is what the
        // record stores.
        if (result.entry_kind != EntryKind::REFERENCE) return false;
        at(field == LINE ? pf::kParticipatedLine : pf::kParticipatedExpense) = static_cast<float>(result.reference);
        return true;
      case BEGIN_MONTH:
      case END_MONTH:
        // The two bounds are years, so a month passes zeros for them.
        return takeDatePart(true, result, at(field == BEGIN_MONTH ? pf::kBeginDate : pf::kEndDate), 0, 0);
      case BEGIN_YEAR:
        return takeDatePart(false, result, at(pf::kBeginDate), firstYear(), lastAnalysisYear());
      case END_YEAR:
        // The lower bound is the year of the begin date now in the record, so the begin date has
        // to be taken first for the limit to apply.
        return takeDatePart(false, result, at(pf::kEndDate), dateYear(record_[pf::kBeginDate]), kLastYear);
      case BASE_AMOUNT:
        // An amount a year in place of a base year.
        if (number < 0.0f) return false;
        // This replaces a base year entered earlier, as both share the element; 0 leaves no base
        // at all.
        at(pf::kBase) = number;
        return true;
      case BASE_YEAR: {
        const std::optional<int> year = wholeEntry(result, firstYear(), lastAnalysisYear());
        if (!year) return false;
        // The sign marks the value as a year: 92 is stored as -92.
        at(pf::kBase) = static_cast<float>(-*year);
        return true;
      }
      case FREQUENCY: {
        const char letter = result.text.empty() ? ' ' : result.text.front();
        // M, an empty answer and any other letter all give 0.
        at(pf::kPaymentFrequency) = letter == 'C' ? 1.0f : letter == 'F' ? 2.0f : 0.0f;
        return true;
      }
      case RESIDUAL:
        at(pf::kResidualPercent) = number;
        return true;
      default:
        return takeRate(field, result);
    }
  }

  // A rate, or the month or year of its date.
  bool takeRate(int field, const PageResult& result) {
    for (int pair = 1; pair <= pf::kRatePairs; ++pair) {
      const int element = pf::kRates + 2 * (pair - 1);
      const int rateField = kRateFields[static_cast<std::size_t>(pair - 1)];
      // Field 16 is found at pair 2: its rate field is 15, so it is the month of the date at
      // kRates + 3.
      if (field == rateField) {
        at(element) = static_cast<float>(result.number);
        return true;
      }
      if (field == rateField + 1) return takeDatePart(true, result, at(element + 1), 0, 0);
      if (field == rateField + 2) return takeDatePart(false, result, at(element + 1), firstYear(), kLastYear);
    }
    return false;
  }

  // Del: the investor deletes the participation at once; the expense
  // percent clears the expense; the second rate takes the third's place;
  // the third rate is cleared. True when the page is left.
  bool remove(int field) override {
    switch (field) {
      case INVESTOR:
        // The record is not removed but marked as undefined, and it is saved at once because the
        // page is left without further questions.
        at(pf::kDefined) = 0.0f;
        save();
        return true;
      case EXPENSE_PERCENT:
        at(pf::kParticipatedExpense) = 0.0f;
        at(pf::kExpensePercent) = 0.0f;
        // The engine's picked entry must go together with the record's, or the two would disagree
        // about the expense.
        engine_.setPickedReference(EXPENSE, 0);
        break;
      case SECOND_RATE:
        // The third pair is copied before it is cleared; the other order would lose it.
        at(pf::kRates + 2) = record_[pf::kRates + 4];
        at(pf::kRates + 3) = record_[pf::kRates + 5];
        clearThirdRate();
        break;
      case THIRD_RATE:
        clearThirdRate();
        break;
      default:
        break;
    }
    return false;
  }

  // Rate and date are both cleared, because either one alone would keep the pair on the screen.
  void clearThirdRate() {
    at(pf::kRates + 4) = 0.0f;
    at(pf::kRates + 5) = 0.0f;
  }

  void save() override {
    // Settling comes before the program receives the record, so the stored form is the settled
    // one. A deletion passes through here too.
    loan_input::settleParticipation(record_);
    program_.save(record_, k_);
  }

  ParticipationRecord record_;
};

}  // namespace

void participationPage(LoansParticipations& program, int k, ParticipationRecord participation) {
  // Read before the record is moved into the page, after which the parameter can no longer be
  // relied on.
  const bool defined = participation.defined();
  ParticipationPage(program, k, std::move(participation)).run(defined);
}

}  // namespace lr
