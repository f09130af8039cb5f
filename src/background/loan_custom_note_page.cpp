// The full input page of a loan: a custom note whose principal, funding,
// accrual rates and payments are given period by period.
#include <cmath>
#include <string>

#include "background/loan_input_page.h"
#include "background/loan_input_rules.h"
#include "shared/text_format.h"

namespace lr {

namespace {

namespace lf = loan_field;

constexpr int kImage = 25;
constexpr int kFirstFieldTableRecord = 29;
constexpr int kFieldTableRecords = 3;
constexpr int kFieldCount = 60;
constexpr int kNameWidth = 18;

enum Field {
  NAME = 1,
  INVESTOR = 2,
  START_MONTH = 3,
  START_YEAR = 4,
  END_MONTH = 5,
  END_YEAR = 6,
  BALLOON_MONTH = 7,
  BALLOON_YEAR = 8,
  TERM = 9,
  BALLOON_MONTHS = 10,
  PRINCIPAL = 11,
  COVERAGE_BASIS = 12,
  COVERAGE_YEAR = 13,
  COVERAGE_RATIO = 14,
  REFINANCED_LOAN = 15,
  SECOND_REFINANCED_LOAN = 16,
  REFINANCED_PERCENT = 17,
  NOI_PERCENT = 18,
  CAPITALIZATION_RATE = 19,
  FIRST_ACCRUAL_RATE = 20,     // 20..23, their months 24..27 and years 28..31
  FIRST_PAYMENT = 32,          // 32..35, their months 36..39 and years 40..43
  EXTRA_FUNDING_1 = 44,
  EXTRA_FUNDING_2 = 45,
  EXTRA_FUNDING_1_MONTH = 46,
  EXTRA_FUNDING_2_MONTH = 47,
  EXTRA_FUNDING_1_YEAR = 48,
  EXTRA_FUNDING_2_YEAR = 49,
  CASH_REQUIREMENTS_BOX = 50,
  S_CURVE_BOX = 51,
  CASH_REQUIREMENTS_PERCENT = 52,
  FUNDING_UNTIL_MONTH = 53,
  FUNDING_UNTIL_YEAR = 54,
  S_CURVE_PERCENT = 55,
  S_CURVE_MONTHS = 56,
  STANDARD_BOX = 57,
  CANADIAN_BOX = 58,
  AFFECTS_CASH_FLOW_BOX = 59,
  EXCLUDED_BOX = 60,
};

// The page lays out each run of rates, months and years four fields wide, so kPairs may not exceed
// 4: a fifth accrual rate would be field 24, which is the month of the first pair.
constexpr int kPairs = lf::kPairs;
constexpr int kFirstYear = 61;
constexpr int kLastYear = 198;
constexpr int kMostMonths = loan_input::kMostLoanMonths;

// A period pair on the page: its value field and the fields of its date.
struct PairFields {
  int value;
  int month;
  int year;
};
// Pairs count from 1. The value, month and year of a pair stand at the same place in three
// parallel runs: pair 3 gives fields 22, 26 and 30 here, and 34, 38 and 42 in paymentFields.
PairFields accrualFields(int pair) { return {FIRST_ACCRUAL_RATE + pair - 1, 24 + pair - 1, 28 + pair - 1}; }
PairFields paymentFields(int pair) { return {FIRST_PAYMENT + pair - 1, 36 + pair - 1, 40 + pair - 1}; }

// The page edits its own copy of the loan: accept and remove change loan_, showValues redraws from
// it, and the program gets it back only through save. Leaving with Escape therefore drops all that
// was typed.
class CustomNotePage : public LoanInputPage {
 public:
  CustomNotePage(LoansParticipations& program, int k, LoanRecord loan) : LoanInputPage(program, k), loan_(std::move(loan)) {}

 private:
  float& at(int element) { return loan_[element]; }
  float start() const { return loan_[lf::kStartDate]; }
  // Methods, flags and counts are held as floats in the record. Rounding to the nearest whole
  // number keeps a value such as 1.9999 from being read as method 1.
  int whole(int element) const { return static_cast<int>(std::lround(loan_[element])); }
  int principalMethod() const { return whole(lf::kPrincipalMethod); }
  int fundingMethod() const { return whole(lf::kFundingMethod); }

  Layout layout() const override {
    return {kImage, kFirstFieldTableRecord, kFieldTableRecords, kFieldCount, kCustomNoteHelp};
  }

  void prepareNew() override {
    // The clear has to come before the settings that follow, which give the blank loan its defined
    // mark, start date and input kind.
    loan_input::clear(loan_);
    loan_[lf::kDefined] = 1.0f;
    loan_[lf::kStartDate] = program_.analysisStart();
    loan_[lf::kInputKind] = static_cast<float>(LoanInputKind::FULL);
  }

  void drawHeading() override { program_.session().screen().printAt(3, 5, formatTemplate("LOAN _##:", k_)); }

  // A pair shows its value when it holds a value or a date.
  void showPair(const PairFields& fields, int element, std::string_view numberTemplate) {
    // The element after a value holds its date. Accrual and payment pairs share this method, and
    // the element number tells them apart: -1 means an amortizing payment only from kPaymentSpecs
    // on, which relies on the accrual elements lying below it.
    const float value = loan_[element];
    const float date = loan_[element + 1];
    std::string text;
    if (value == -1.0f && element >= lf::kPaymentSpecs) {
      text = " Amortize";
    } else if (value != 0.0f || date != 0.0f) {
      // A zero with a date is shown as a number, since it is a real entry such as a period without
      // interest; only a pair with neither value nor date stays blank.
      text = formatTemplate(numberTemplate, value);
    }
    program_.showField(fields.value, text);
    showDate(fields.month, fields.year, date);
  }

  void showValues() override {
    program_.showField(NAME, trimmedRight(loan_.name), true);
    program_.showField(INVESTOR, amountText(loan_[lf::kInvestorNumber], "#"));
    showDate(START_MONTH, START_YEAR, start());
    showDate(END_MONTH, END_YEAR, loan_[lf::kEndDate]);
    showDate(BALLOON_MONTH, BALLOON_YEAR, loan_[lf::kBalloonDate]);
    program_.showField(TERM, amountText(loan_[lf::kTermMonths], "###"));
    program_.showField(BALLOON_MONTHS, amountText(loan_[lf::kBalloonMonths], "###"));

    const int method = principalMethod();
    // The three parameters mean something else under each principal method, so a field is filled
    // only when its own method is in force. With method 2 and a first parameter of 1, the
    // refinanced loan shows 1 and the NOI percent stays blank.
    const auto parm = [&](int wanted, int element, std::string_view numberTemplate) {
      return method == wanted ? amountText(loan_[element], numberTemplate) : std::string();
    };
    program_.showField(PRINCIPAL, parm(0, lf::kPrincipal, "########.##"));
    program_.showField(COVERAGE_BASIS, method == 1 ? (whole(lf::kPrincipalParm1) == 1 ? "C" : "N") : "");
    program_.showField(COVERAGE_YEAR, parm(1, lf::kPrincipalParm2, "###"));
    program_.showField(COVERAGE_RATIO, parm(1, lf::kPrincipalParm3, "#.###"));
    program_.showField(REFINANCED_LOAN, parm(2, lf::kPrincipalParm1, "#"));
    program_.showField(SECOND_REFINANCED_LOAN, parm(2, lf::kPrincipalParm2, "#"));
    program_.showField(REFINANCED_PERCENT, parm(2, lf::kPrincipalParm3, "###.##"));
    program_.showField(NOI_PERCENT, parm(3, lf::kPrincipalParm1, "###.##"));
    program_.showField(CAPITALIZATION_RATE, parm(3, lf::kPrincipalParm2, "##.###"));

    for (int pair = 1; pair <= kPairs; ++pair) {
      // Each pair takes two elements: pair 3 has its value at the first element plus 4 and its
      // date at plus 5. takePair must use the same arithmetic.
      showPair(accrualFields(pair), lf::kAccrualRates + 2 * (pair - 1), "##.###");
      showPair(paymentFields(pair), lf::kPaymentSpecs + 2 * (pair - 1), "######.##");
    }
    program_.showField(EXTRA_FUNDING_1, amountText(loan_[lf::kExtraFunding1], "########.##"));
    showDate(EXTRA_FUNDING_1_MONTH, EXTRA_FUNDING_1_YEAR, loan_[lf::kExtraFunding1 + 1]);
    program_.showField(EXTRA_FUNDING_2, amountText(loan_[lf::kExtraFunding2], "########.##"));
    showDate(EXTRA_FUNDING_2_MONTH, EXTRA_FUNDING_2_YEAR, loan_[lf::kExtraFunding2 + 1]);

    const int funding = fundingMethod();
    // The box to mark is passed as a field number; a loan with neither funding method passes 0,
    // which is the number of neither box.
    program_.markBoxes(CASH_REQUIREMENTS_BOX, S_CURVE_BOX, funding == 1 ? CASH_REQUIREMENTS_BOX : funding == 2 ? S_CURVE_BOX : 0);
    program_.showField(CASH_REQUIREMENTS_PERCENT, funding == 1 ? amountText(loan_[lf::kFundingPercent], "###.##") : "");
    showDate(FUNDING_UNTIL_MONTH, FUNDING_UNTIL_YEAR, funding == 1 ? loan_[lf::kFundingUntil] : 0.0f);
    program_.showField(S_CURVE_PERCENT, funding == 2 ? amountText(loan_[lf::kFundingPercent], "###.##") : "");
    // kFundingUntil holds a date under method 1 but a count of months under method 2, so the
    // method must be checked before it is read or written.
    program_.showField(S_CURVE_MONTHS, funding == 2 ? amountText(loan_[lf::kFundingUntil], "###") : "");
    // The stored 0 or 1 is added to the first box's field number: 1 gives 57 + 1 = 58, the
    // Canadian box. accept reverses this by subtracting STANDARD_BOX from the field.
    program_.markBoxes(STANDARD_BOX, CANADIAN_BOX, STANDARD_BOX + (whole(lf::kConstantMethod) == 1 ? 1 : 0));
    program_.markBoxes(AFFECTS_CASH_FLOW_BOX, EXCLUDED_BOX,
                       AFFECTS_CASH_FLOW_BOX + (whole(lf::kInitialFundingExcluded) == 1 ? 1 : 0));
  }

  // Returns false to refuse an entry, and the loan is then left as it was, since each case checks
  // the value before it stores anything. The shared take method uses the result to decide where
  // the cursor goes.
  bool accept(int field, const PageResult& result) override {
    const auto number = static_cast<float>(result.number);
    switch (field) {
      case NAME:
        loan_.name = result.text.substr(0, kNameWidth);
        return true;
      case INVESTOR:
        return setWhole(at(lf::kInvestorNumber), wholeEntry(result, 0, 9));
      case START_MONTH:
      case START_YEAR:
        return takeStart(field, result);
      case END_MONTH:
      case END_YEAR:
        return takeCountedDate(field == END_MONTH, result, lf::kEndDate, lf::kTermMonths);
      case BALLOON_MONTH:
      case BALLOON_YEAR:
        return takeCountedDate(field == BALLOON_MONTH, result, lf::kBalloonDate, lf::kBalloonMonths);
      case TERM:
        return takeCount(result, lf::kTermMonths, lf::kEndDate);
      case BALLOON_MONTHS:
        return takeCount(result, lf::kBalloonMonths, lf::kBalloonDate);
      case PRINCIPAL:
        // The amount has an element of its own, apart from the three parameters. Typing it makes
        // this the method in force, and parameters left from another method are cleared.
        setPrincipalMethod(PrincipalMethod::GIVEN);
        at(lf::kPrincipal) = number;
        return true;
      case COVERAGE_BASIS:
        return takeCoverageBasis(result);
      case COVERAGE_YEAR: {
        const int first = program_.state().start_year();
        // The method is tested first because the second parameter is shared: under method 2 a year
        // stored here would replace the number of the second refinanced loan. Both ends of the
        // range are allowed, so a start year of 90 with 10 analysis years takes 90 to 100.
        return principalMethod() == 1 &&
               setWhole(at(lf::kPrincipalParm2), wholeEntry(result, first, first + program_.state().analysis_years()));
      }
      case COVERAGE_RATIO:
        return principalMethod() == 1 && setWithin(lf::kPrincipalParm3, number, 0.0f, 10.0f);
      case REFINANCED_LOAN: {
        // A loan can refinance only loans numbered below its own. For loan 3 the choice is 1 or 2;
        // for loan 1 the range runs from 1 to 0 and holds no number, so every entry is refused.
        const std::optional<int> loan = wholeEntry(result, 1, k_ - 1);
        if (!loan) return false;
        setPrincipalMethod(PrincipalMethod::REFINANCING);
        at(lf::kPrincipalParm1) = static_cast<float>(*loan);
        return true;
      }
      case SECOND_REFINANCED_LOAN:
        // 0 names no second loan.
        return principalMethod() == 2 && setWhole(at(lf::kPrincipalParm2), wholeEntry(result, 0, k_ - 1));
      case REFINANCED_PERCENT:
        return principalMethod() == 2 && setWithin(lf::kPrincipalParm3, number, 0.0f, 200.0f);
      case NOI_PERCENT:
        // The method is set before the percent is stored, because a change of method clears the
        // parameters and would wipe a percent stored earlier. The capitalization rate can be typed
        // only after this.
        setPrincipalMethod(PrincipalMethod::CAPITALIZED_NOI);
        at(lf::kPrincipalParm1) = number;
        return true;
      case CAPITALIZATION_RATE:
        return principalMethod() == 3 && setWithin(lf::kPrincipalParm2, number, 0.0f, 100.0f);
      case EXTRA_FUNDING_1:
      case EXTRA_FUNDING_2:
        at(field == EXTRA_FUNDING_1 ? lf::kExtraFunding1 : lf::kExtraFunding2) = number;
        return true;
      case EXTRA_FUNDING_1_MONTH:
      case EXTRA_FUNDING_1_YEAR:
        return takeDatePart(field == EXTRA_FUNDING_1_MONTH, result, lf::kExtraFunding1 + 1);
      case EXTRA_FUNDING_2_MONTH:
      case EXTRA_FUNDING_2_YEAR:
        return takeDatePart(field == EXTRA_FUNDING_2_MONTH, result, lf::kExtraFunding2 + 1);
      case CASH_REQUIREMENTS_BOX:
        setFundingMethod(FundingMethod::CASH_REQUIREMENTS);
        return true;
      case S_CURVE_BOX:
        setFundingMethod(FundingMethod::S_CURVE);
        return true;
      case CASH_REQUIREMENTS_PERCENT:
        // A percent of the cash requirements, 0..100.
        if (fundingMethod() != 1 || number < 0.0f || number > 100.0f) return false;
        at(lf::kFundingPercent) = number;
        return true;
      case FUNDING_UNTIL_MONTH:
      case FUNDING_UNTIL_YEAR:
        return fundingMethod() == 1 && takeDatePart(field == FUNDING_UNTIL_MONTH, result, lf::kFundingUntil);
      case S_CURVE_PERCENT:
        // 0, or a percent outstanding that gives a curve.
        if (fundingMethod() != 2 || !(number == 0.0f || (number >= 33.0f && number <= 66.0f))) return false;
        at(lf::kFundingPercent) = number;
        return true;
      case S_CURVE_MONTHS:
        // The count of months goes into the element that holds the closing date under the other
        // funding method, hence the test of the method first.
        return fundingMethod() == 2 && setWhole(at(lf::kFundingUntil), wholeEntry(result, 1, kMostMonths));
      case STANDARD_BOX:
      case CANADIAN_BOX:
        at(lf::kConstantMethod) = static_cast<float>(field - STANDARD_BOX);
        return true;
      case AFFECTS_CASH_FLOW_BOX:
      case EXCLUDED_BOX:
        at(lf::kInitialFundingExcluded) = static_cast<float>(field - AFFECTS_CASH_FLOW_BOX);
        return true;
      default:
        return takePair(field, result);
    }
  }

  // A rate or payment of a period, or the month or year of its date.
  bool takePair(int field, const PageResult& result) {
    // Looks for the pair that owns the field. Field 37, for example, is the month of payment pair
    // 2, so its date is at kPaymentSpecs + 3. A field that belongs to no pair is refused.
    for (int pair = 1; pair <= kPairs; ++pair) {
      for (const bool payments : {false, true}) {
        const PairFields fields = payments ? paymentFields(pair) : accrualFields(pair);
        const int element = (payments ? lf::kPaymentSpecs : lf::kAccrualRates) + 2 * (pair - 1);
        const auto number = static_cast<float>(result.number);
        if (field == fields.value) {
          // Negative numbers are refused except a payment of exactly -1, the mark that showPair
          // displays as Amortize.
          if (number < 0.0f && !(payments && number == -1.0f)) return false;
          at(element) = number;
          return true;
        }
        if (field == fields.month || field == fields.year) return takeDatePart(field == fields.month, result, element + 1);
      }
    }
    return false;
  }

  bool takeDatePart(bool month, const PageResult& result, int element) {
    // The base class is named because this method hides the one it calls; without the qualifier
    // the name would be looked up here alone, and the call would not match.
    return LoanInputPage::takeDatePart(month, result, at(element), kFirstYear, kLastYear);
  }

  // A new start: the end and the balloon follow their counts, or the
  // counts their dates; refused when a count would exceed the longest term.
  bool takeStart(int field, const PageResult& result) {
    const std::optional<float> date = typedDate(field == START_MONTH, result, start(), kFirstYear, kLastYear);
    if (!date) return false;
    // The move changes dates or counts together, and whether the counts are still allowed is known
    // only afterwards. Working on a copy lets a refused start leave both untouched.
    LoanRecord moved = loan_;
    loan_input::moveCustomNoteStart(moved, *date);
    if (moved[lf::kTermMonths] > kMostMonths || moved[lf::kBalloonMonths] > kMostMonths) return false;
    loan_ = moved;
    return true;
  }

  // An end or balloon date sets its month count, both months counted (0
  // when it lies before the start).
  bool takeCountedDate(bool month, const PageResult& result, int dateElement, int countElement) {
    const std::optional<float> date = typedDate(month, result, loan_[dateElement], kFirstYear, kLastYear);
    if (!date) return false;
    // January through December of one year counts as 12. An earlier date gives 0 instead of a
    // refusal, so a month can be typed while the year is still empty.
    const int count = std::max(0, loan_input::monthsThrough(start(), *date));
    if (count > kMostMonths) return false;
    at(dateElement) = *date;
    at(countElement) = static_cast<float>(count);
    return true;
  }

  // A term or balloon count sets its date.
  bool takeCount(const PageResult& result, int countElement, int dateElement) {
    // The counterpart of takeCountedDate: whichever of the two is typed, the other is worked out
    // from the start date, so count and date must be written together.
    const std::optional<int> count = wholeEntry(result, 0, kMostMonths);
    if (!count) return false;
    at(countElement) = static_cast<float>(*count);
    at(dateElement) = loan_input::dateAfter(start(), *count);
    return true;
  }

  bool takeCoverageBasis(const PageResult& result) {
    // An empty entry is read as a blank and refused, which also avoids taking the first character
    // of an empty string. Only the first letter matters, in either case.
    const char first = result.text.empty() ? ' ' : result.text.front();
    if (first != 'N' && first != 'n' && first != 'C' && first != 'c') return false;
    setPrincipalMethod(PrincipalMethod::DEBT_COVERAGE);
    // Stored after the method is set, since switching to debt coverage clears this parameter. C is
    // kept as 1 and N as 0, the values showValues turns back into letters.
    at(lf::kPrincipalParm1) = first == 'C' || first == 'c' ? 1.0f : 0.0f;
    return true;
  }

  void setPrincipalMethod(PrincipalMethod method) {
    const auto value = static_cast<float>(method);
    // Choosing the method already in force must not clear anything: a NOI percent changed from 75
    // to 80 keeps the capitalization rate beside it. The exact comparison works because the
    // methods are small whole numbers, which a float holds exactly.
    if (loan_[lf::kPrincipalMethod] == value) return;
    at(lf::kPrincipalMethod) = value;
    at(lf::kPrincipalParm1) = 0.0f;
    at(lf::kPrincipalParm2) = 0.0f;
    at(lf::kPrincipalParm3) = 0.0f;
  }

  void setFundingMethod(FundingMethod method) {
    const auto value = static_cast<float>(method);
    if (loan_[lf::kFundingMethod] == value) return;
    at(lf::kFundingMethod) = value;
    // Both values are cleared on a change of method because their meaning changes: a closing date
    // left behind would be read as a number of S-curve months.
    at(lf::kFundingPercent) = 0.0f;
    at(lf::kFundingUntil) = 0.0f;
  }

  // A value strictly between low and high.
  bool setWithin(int element, float value, float low, float high) {
    // The limits themselves are refused: a coverage ratio must be above 0 and below 10. Written as
    // a negated test, it also refuses a value that is not a number.
    if (!(value > low && value < high)) return false;
    at(element) = value;
    return true;
  }

  // Del: the name deletes the loan at once, an additional funding's amount
  // clears that funding, a rate or payment clears its period and closes
  // up the periods. True when the page is left.
  bool remove(int field) override {
    if (field == NAME) {
      // The deletion is a save of the record with its defined mark at 0. It has to be saved here,
      // because the page loop returns without saving once this method answers true.
      at(lf::kDefined) = 0.0f;
      save();
      return true;
    }
    if (field == EXTRA_FUNDING_1 || field == EXTRA_FUNDING_2) {
      const int element = field == EXTRA_FUNDING_1 ? lf::kExtraFunding1 : lf::kExtraFunding2;
      at(element) = 0.0f;
      at(element + 1) = 0.0f;
    } else if (field >= FIRST_ACCRUAL_RATE && field < FIRST_ACCRUAL_RATE + kPairs) {
      // The index passed on counts from 0, unlike the pair numbers used elsewhere: field 21 gives
      // index 1, the second pair.
      clearPair(lf::kAccrualRates, field - FIRST_ACCRUAL_RATE);
    } else if (field >= FIRST_PAYMENT && field < FIRST_PAYMENT + kPairs) {
      clearPair(lf::kPaymentSpecs, field - FIRST_PAYMENT);
    }
    return false;
  }

  void clearPair(int first, int index) {
    at(first + 2 * index) = 0.0f;
    at(first + 2 * index + 1) = 0.0f;
    // The zeroed pair would leave a gap between periods, so the run is closed up at once and the
    // redraw that follows shows the result.
    loan_input::compactPairs(loan_, first);
  }

  void save() override {
    // Settling comes before the store, so the program receives the settled record. Both the End
    // key and the deletion by name pass through here.
    loan_input::settleCustomNote(loan_);
    program_.save(loan_, k_);
  }

  LoanRecord loan_;
};

}  // namespace

void customNotePage(LoansParticipations& program, int k, LoanRecord loan) {
  // Read before the loan is moved into the page, since its contents can't be relied on afterwards.
  const bool defined = loan.defined();
  CustomNotePage(program, k, std::move(loan)).run(defined);
}

}  // namespace lr
