// The fast input page of a loan: a common self-amortizing mortgage.
#include <cmath>
#include <string>

#include "background/loan_input_page.h"
#include "background/loan_input_rules.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

namespace lf = loan_field;

constexpr int kImage = 26;
constexpr int kFieldTableRecord = 28;
constexpr int kFieldCount = 13;
constexpr int kNameWidth = 18;

enum Field {
  NAME = 1,
  PRINCIPAL = 2,
  START_MONTH = 3,
  START_YEAR = 4,
  TERM_YEARS = 5,
  TERM_MONTHS = 6,
  BALLOON_MONTH = 7,
  BALLOON_YEAR = 8,
  RATE = 9,
  INVESTOR = 10,
  STANDARD = 11,
  // The constant method has three boxes, fields 11 to 13, standing for 0 to 2. The middle one, 12,
  // has no name here but is accepted and marked like the others.
  SEMIANNUAL = 13,
};

// The years of a date typed on the page, and the longest term in years.
constexpr int kFirstYear = 60;
constexpr int kLastYear = 198;
// Whole years only: the division drops a remainder of months.
constexpr int kMostTermYears = loan_input::kMostLoanMonths / 12;

class FastLoanPage : public LoanInputPage {
 public:
  // The page works on its own copy of the loan, which reaches the program only through save.
  FastLoanPage(LoansParticipations& program, int k, LoanRecord loan) : LoanInputPage(program, k), loan_(std::move(loan)) {
    // The initial principal of a fast loan never counts as a funding.
    loan_[lf::kInitialFundingExcluded] = 1.0f;
  }

 private:
  int term() const { return static_cast<int>(std::lround(loan_[lf::kTermMonths])); }
  float start() const { return loan_[lf::kStartDate]; }

  Layout layout() const override { return {kImage, kFieldTableRecord, 1, kFieldCount, kFastLoanHelp}; }

  void prepareNew() override {
    loan_input::clear(loan_);
    loan_[lf::kDefined] = 1.0f;
    loan_[lf::kStartDate] = program_.analysisStart();
    loan_[lf::kInputKind] = static_cast<float>(LoanInputKind::FAST);
    // Set again although the constructor did so, because the clear above runs after the
    // constructor.
    loan_[lf::kInitialFundingExcluded] = 1.0f;
  }

  void drawHeading() override {
    Screen& screen = program_.session().screen();
    screen.clearRow(2);
    screen.printAt(4, 21, "Common Self-amortizing Mortgage");
    screen.printAt(6, 11, std::to_string(k_));
  }

  void showValues() override {
    program_.showField(NAME, trimmedRight(loan_.name), true);
    program_.showField(INVESTOR, amountText(loan_[lf::kInvestorNumber], "#"));
    program_.showField(PRINCIPAL, amountText(loan_[lf::kPrincipal], "########.##"));
    showDate(START_MONTH, START_YEAR, start());
    const int months = term();
    // The term is stored only in months and split for display: 126 months show as 10 years and 6
    // months. A term of 0 leaves both fields blank.
    program_.showField(TERM_YEARS, months > 0 ? formatTemplate("##", months / 12) : std::string());
    program_.showField(TERM_MONTHS, months > 0 ? formatTemplate("##", months % 12) : std::string());
    showDate(BALLOON_MONTH, BALLOON_YEAR, loan_[lf::kBalloonDate]);
    program_.showField(RATE, amountText(loan_[lf::kAnnualRate], "##.###"));
    program_.markBoxes(STANDARD, SEMIANNUAL, STANDARD + static_cast<int>(std::lround(loan_[lf::kConstantMethod])));
  }

  bool accept(int field, const PageResult& result) override {
    const auto number = static_cast<float>(result.number);
    switch (field) {
      case NAME:
        loan_.name = result.text.substr(0, kNameWidth);
        return true;
      case INVESTOR:
        return setWhole(loan_[lf::kInvestorNumber], wholeEntry(result, 1, 9));
      case PRINCIPAL:
        loan_[lf::kPrincipal] = number;
        return true;
      case RATE:
        loan_[lf::kAnnualRate] = number;
        return true;
      case START_MONTH:
      case START_YEAR:
        return takeDatePart(field == START_MONTH, result, loan_[lf::kStartDate], kFirstYear, kLastYear);
      case BALLOON_MONTH:
      case BALLOON_YEAR:
        return takeBalloon(field == BALLOON_MONTH, result);
      case TERM_YEARS: {
        const std::optional<int> years = wholeEntry(result, 0, kMostTermYears);
        if (!years) return false;
        // Replaces the years and keeps the odd months: with a term of 126, typing 15 years gives
        // 12 * 15 + 6 = 186.
        loan_[lf::kTermMonths] = static_cast<float>(12 * *years + term() % 12);
        return true;
      }
      case TERM_MONTHS: {
        const std::optional<int> months = wholeEntry(result, 0, 11);
        if (!months) return false;
        // Replaces the odd months and keeps the whole years: with a term of 126, typing 3 gives
        // 120 + 3 = 123. The limit of 11 keeps the months from spilling into the years.
        loan_[lf::kTermMonths] = static_cast<float>(12 * (term() / 12) + *months);
        return true;
      }
      default:
        if (field >= STANDARD && field <= SEMIANNUAL) {
          // The box's distance from the first one is the stored method, so field 13 stores 2.
          // showValues adds STANDARD back to find the box to mark.
          loan_[lf::kConstantMethod] = static_cast<float>(field - STANDARD);
          return true;
        }
        return false;
    }
  }

  // The balloon's month or year: the year not before the start's, and once
  // both are given the balloon lies on or after the start and within the
  // longest term.
  bool takeBalloon(bool month, const PageResult& result) {
    const std::optional<float> balloon =
        typedDate(month, result, loan_[lf::kBalloonDate], dateYear(start()), kLastYear);
    if (!balloon) return false;
    // Month and year arrive as separate entries, so a balloon with only one of them is stored
    // unchecked; the entry that completes the date is tested against the start.
    if (loan_input::hasMonth(*balloon) && dateYear(*balloon) != 0) {
      const int months = loan_input::monthsThrough(start(), *balloon);
      // Both months are counted, so a balloon in the start month gives 1 and is allowed, while one
      // a month earlier gives 0 and is refused.
      if (months < 1 || months > loan_input::kMostLoanMonths) return false;
    }
    loan_[lf::kBalloonDate] = *balloon;
    return true;
  }

  bool remove(int field) override {
    // Only the name deletes. Any other field changes nothing and keeps the page open.
    if (field != NAME) return false;
    loan_[lf::kDefined] = 0.0f;
    // Saved here because the page loop returns without saving when this method answers true.
    save();
    return true;
  }

  void save() override {
    // The loan is settled before it is stored, for a deletion as well as for a normal end.
    loan_input::settleFastLoan(loan_);
    program_.save(loan_, k_);
  }

  LoanRecord loan_;
};

}  // namespace

void fastLoanPage(LoansParticipations& program, int k, LoanRecord loan) {
  // Must be read before the move on the next line, which may empty the record.
  const bool defined = loan.defined();
  FastLoanPage(program, k, std::move(loan)).run(defined);
}

}  // namespace lr
