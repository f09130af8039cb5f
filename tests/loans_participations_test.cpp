#include "background/loans_participations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/background_file.h"
#include "background/loan_input_rules.h"
#include "compute/transfer_status_file.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

namespace lf = loan_field;
namespace pf = participation_field;
using test::repeat;

// ---------------------------------------------------------------- the record rules

LoanRecord withPairs(float start, const std::vector<std::pair<float, float>>& pairs) {
  LoanRecord loan;
  loan[lf::kStartDate] = start;
  int at = lf::kAccrualRates;
  for (const auto& [value, date] : pairs) {
    loan[at++] = value;
    loan[at++] = date;
  }
  return loan;
}

std::vector<std::pair<float, float>> pairsOf(const LoanRecord& loan) {
  std::vector<std::pair<float, float>> pairs;
  for (int k = 1; k <= lf::kPairs; ++k) pairs.emplace_back(loan.pairValue(lf::kAccrualRates, k), loan.pairDate(lf::kAccrualRates, k));
  return pairs;
}

TEST(LoanInputRules, PairsAreOrderedByTheirDatesAndEndAtTheFirstWithoutOne) {
  using Pairs = std::vector<std::pair<float, float>>;
  struct Case {
    Pairs entered;
    Pairs compacted;
  };
  const std::vector<Case> cases{
      // Entered as (9, 90.06), (8, no date), (7, 88.12).
      {{{9.0f, 90.06f}, {8.0f, 0.0f}, {7.0f, 88.12f}, {0.0f, 0.0f}},
       {{7.0f, 88.12f}, {9.0f, 90.06f}, {8.0f, 0.0f}, {0.0f, 0.0f}}},
      // A date without a month, or not after the start, runs to the end;
      // the pairs behind it are cleared.
      {{{9.0f, 90.00f}, {8.0f, 87.01f}, {7.0f, 88.12f}, {6.0f, 89.06f}},
       {{7.0f, 88.12f}, {6.0f, 89.06f}, {9.0f, 0.0f}, {0.0f, 0.0f}}},
      // An empty pair sorts behind one that runs to the end.
      {{{0.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 92.03f}},
       {{4.0f, 92.03f}, {5.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    LoanRecord loan = withPairs(87.01f, c.entered);
    loan_input::compactPairs(loan, lf::kAccrualRates);
    EXPECT_EQ(pairsOf(loan), c.compacted) << c.entered[0].first;
  }
}

TEST(LoanInputRules, DatesAndMonthCountsCountBothEnds) {
  EXPECT_FLOAT_EQ(loan_input::dateAfter(87.01f, 12), 87.12f);
  EXPECT_FLOAT_EQ(loan_input::dateAfter(87.06f, 12), 88.05f);
  EXPECT_FLOAT_EQ(loan_input::dateAfter(87.06f, 0), 0.0f);
  EXPECT_EQ(loan_input::monthsThrough(87.01f, 87.12f), 12);
  EXPECT_EQ(loan_input::monthsThrough(87.06f, 87.01f), -4);
  EXPECT_FALSE(loan_input::hasMonth(96.00f));
}

TEST(LoanInputRules, AFastLoanWithoutTermOrRateIsClearedOnSave) {
  LoanRecord loan;
  loan[lf::kDefined] = 1.0f;
  loan.name = "FIRST";
  loan[lf::kStartDate] = 95.06f;
  loan[lf::kTermMonths] = 24.0f;
  loan[lf::kAnnualRate] = 9.0f;
  loan[lf::kBalloonDate] = 96.02f;
  LoanRecord saved = loan;
  loan_input::settleFastLoan(saved);
  EXPECT_FLOAT_EQ(saved[lf::kEndDate], 97.05f);
  EXPECT_EQ(saved[lf::kBalloonMonths], 9.0f);
  // A balloon before the start, or 480 months from it (May 2035), is dropped.
  for (const float balloon : {95.03f, 135.05f}) {
    saved = loan;
    saved[lf::kBalloonDate] = balloon;
    loan_input::settleFastLoan(saved);
    EXPECT_EQ(saved[lf::kBalloonDate], 0.0f) << balloon;
    EXPECT_EQ(saved[lf::kBalloonMonths], 0.0f) << balloon;
  }
  // 479 months from June 1995 is April 2035: kept.
  saved = loan;
  saved[lf::kBalloonDate] = 135.04f;
  loan_input::settleFastLoan(saved);
  EXPECT_EQ(saved[lf::kBalloonMonths], 479.0f);
  for (const int field : {lf::kTermMonths, lf::kAnnualRate}) {
    saved = loan;
    saved[field] = 0.0f;
    loan_input::settleFastLoan(saved);
    EXPECT_FALSE(saved.defined()) << field;
    EXPECT_EQ(saved[lf::kPrincipal], 0.0f);
    EXPECT_EQ(saved.name, std::string(18, ' '));
  }
}

TEST(LoanInputRules, ACustomNoteDropsDatesBeforeItsStart) {
  LoanRecord note;
  note[lf::kDefined] = 1.0f;
  note[lf::kInputKind] = 1.0f;
  note[lf::kStartDate] = 95.06f;
  note[lf::kEndDate] = 95.03f;
  note[lf::kTermMonths] = 0.0f;
  note[lf::kBalloonDate] = 97.00f;  // no month
  note[lf::kBalloonMonths] = 20.0f;
  note[lf::kFundingMethod] = 1.0f;
  note[lf::kFundingPercent] = 100.0f;
  note[lf::kFundingUntil] = 94.12f;
  note[lf::kExtraFunding1] = 5000.0f;
  note[lf::kExtraFunding1 + 1] = 95.01f;
  note[lf::kExtraFunding2] = 7000.0f;
  note[lf::kExtraFunding2 + 1] = 96.01f;
  loan_input::settleCustomNote(note);
  EXPECT_TRUE(note.defined());
  EXPECT_EQ(note[lf::kEndDate], 0.0f);
  EXPECT_EQ(note[lf::kBalloonDate], 0.0f);
  EXPECT_EQ(note[lf::kBalloonMonths], 0.0f);
  EXPECT_EQ(note[lf::kFundingUntil], 0.0f);
  EXPECT_EQ(note[lf::kExtraFunding1], 0.0f);
  EXPECT_EQ(note[lf::kExtraFunding1 + 1], 0.0f);
  EXPECT_EQ(note[lf::kExtraFunding2], 7000.0f);
  EXPECT_EQ(note[lf::kFundingMethod], 1.0f);
  // A funding without a percent is none.
  note[lf::kFundingPercent] = 0.0f;
  note[lf::kFundingUntil] = 96.06f;
  loan_input::settleCustomNote(note);
  EXPECT_EQ(note[lf::kFundingMethod], 0.0f);
  EXPECT_EQ(note[lf::kFundingUntil], 0.0f);
  // Without a start the note is cleared.
  note[lf::kStartDate] = 0.0f;
  loan_input::settleCustomNote(note);
  EXPECT_FALSE(note.defined());
}

TEST(LoanInputRules, ANewStartMovesTheDatesOfGivenCountsAndTheCountsOfGivenDates) {
  LoanRecord note;
  note[lf::kStartDate] = 87.01f;
  note[lf::kTermMonths] = 12.0f;
  note[lf::kEndDate] = 87.12f;
  note[lf::kBalloonDate] = 88.06f;
  loan_input::moveCustomNoteStart(note, 87.07f);
  EXPECT_FLOAT_EQ(note[lf::kEndDate], 88.06f);
  EXPECT_EQ(note[lf::kBalloonMonths], 12.0f);
  EXPECT_FLOAT_EQ(note[lf::kBalloonDate], 88.06f);
  // Nothing given on either side stays nothing.
  LoanRecord empty;
  loan_input::moveCustomNoteStart(empty, 90.01f);
  EXPECT_EQ(empty[lf::kEndDate], 0.0f);
  EXPECT_EQ(empty[lf::kTermMonths], 0.0f);
}

TEST(LoanInputRules, AParticipationInNeitherALineNorAnExpenseIsClearedOnSave) {
  ParticipationRecord participation;
  participation[pf::kDefined] = 1.0f;
  participation[pf::kBase] = 1000.0f;
  participation[pf::kRates] = 10.0f;
  ParticipationRecord saved = participation;
  loan_input::settleParticipation(saved);
  EXPECT_FALSE(saved.defined());
  EXPECT_EQ(saved[pf::kRates], 0.0f);
  participation[pf::kParticipatedExpense] = 3.0f;
  saved = participation;
  loan_input::settleParticipation(saved);
  EXPECT_TRUE(saved.defined());
}

// ---------------------------------------------------------------- the program

// Project AB12 from January 1995 for ten years with the shipped screen files.
struct LoansMachine : test::TestMachine {
  LoansMachine() {
    test::installScreenFiles(drives);
    SharedState& s = session.state;
    s.project_designator = "AB12";
    s.start_year() = 95;
    s.start_month() = 1;
    s.analysis_years() = 10;
  }
  std::string run() { return runProgram("LRDDBT12"); }
  // Runs with the keys; the keys must end the run.
  std::string run(std::string_view keys) {
    type(keys);
    return run();
  }
  LoanRecord loan(int k) const { return LoanRecord::fromStore(session.store, k); }
  ParticipationRecord participation(int k) const { return ParticipationRecord::fromStore(session.store, k); }
};

// From the main menu (cursor on its last row) to the loan list, then to
// loan k (the list's cursor starts on its last row).
std::string toLoan(int k) { return repeat("{UP}", 3) + "{ENTER}" + repeat("{UP}", 5 - k) + "{ENTER}"; }
// The input kinds of a new loan, and the kind a defined loan has.
const std::string kFastInput = "{ENTER}";
const std::string kFullInput = "{DOWN}{ENTER}";
const std::string kKeptInput = "{ENTER}";
std::string toParticipation(int k) { return repeat("{UP}", 2) + "{ENTER}" + repeat("{UP}", 3 - k) + "{ENTER}"; }
// The menu's return row, where its cursor starts.
const std::string kReturn = "{ENTER}";

// A fast loan typed on a fresh page: name, investor, principal, the start
// kept, the term in years and months, no balloon, the rate.
std::string fastLoanKeys(const std::string& name, const std::string& principal, const std::string& years,
                         const std::string& rate) {
  return name + "{ENTER}1{ENTER}" + principal + "{ENTER}{ENTER}{ENTER}" + years + "{ENTER}{ENTER}{ENTER}{ENTER}" +
         rate + "{ENTER}";
}

TEST(LoansParticipationsProgram, TheMenuAndItsWayBackFollowTheCaller) {
  struct Case {
    std::int16_t caller_code;
    std::int16_t chain_argument;
    std::int16_t continuation_code;
    std::string next;
    std::string return_row;
    bool background_written;
  };
  const std::vector<Case> cases{
      {0, 0, 0, "LRKYVN16", "[ ] Return to Background Data Menu", false},
      {0, 1, 1, "LRQKYV18", "[ ] Return to Background Data Menu", false},
      {12, 0, 0, "LRFXLD12", "[ ] Return to Sales/Yield Report", false},
      {12, 0, 1, "LRFLXIN3", "[ ] Return to Sales/Yield Report", true},
  };
  for (const Case& c : cases) {
    LoansMachine m;
    SharedState& s = m.session.state;
    s.caller_code() = c.caller_code;
    s.chain_argument() = c.chain_argument;
    s.continuation_code() = c.continuation_code;
    EXPECT_EQ(m.run(kReturn), c.next) << c.next;
    EXPECT_EQ(m.row(9, 39), "[X]" + c.return_row.substr(3)) << c.next;
    EXPECT_EQ(m.drives.exists("C:AB12.LRS"), c.background_written) << c.next;
    if (c.next == "LRFLXIN3") {
      EXPECT_EQ(s.continuation_code(), 0);
    }
  }
}

TEST(LoansParticipationsProgram, RecomputedOnReturnOnlyFromTheYieldAnalyses) {
  LoansMachine m;
  m.session.state.caller_code() = 12;
  m.run(kReturn);
  EXPECT_EQ(m.row(12), "       Loans and Participations will be recomputed upon return if possible");
  LoansMachine other;
  other.run(kReturn);
  EXPECT_EQ(other.row(12), "   Loans and Participations will not be recomputed for Cash Flow upon return");
}

TEST(LoansParticipationsProgram, AFailedBackgroundWriteKeepsTheUserInTheMenu) {
  LoansMachine m;
  SharedState& s = m.session.state;
  s.caller_code() = 12;
  s.continuation_code() = 1;
  m.drives.failReplaceOf = "C:AB12.LRS";
  // The error waits for a key.
  m.type(kReturn);
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  EXPECT_NE(m.row(24).find("ERROR #61"), std::string::npos) << m.dump();
  EXPECT_EQ(s.continuation_code(), 1);
  // After it the menu comes back.
  LoansMachine again;
  again.session.state.caller_code() = 12;
  again.session.state.continuation_code() = 1;
  again.drives.failReplaceOf = "C:AB12.LRS";
  again.type(kReturn + "x");
  EXPECT_THROW(again.run(), KeyScriptExhausted);
  EXPECT_EQ(again.row(9, 39), "[ ] Return to Sales/Yield Report");
  EXPECT_FALSE(again.drives.exists("C:AB12.LRS"));
}

TEST(LoansParticipationsProgram, AFastLoanIsEnteredAndSaved) {
  LoansMachine m;
  const std::string keys = toLoan(1) + kFastInput + fastLoanKeys("FIRST MORTGAGE", "100000", "30", "12") + "{END}" +
                           "{ENTER}" + kReturn;
  EXPECT_EQ(m.run(keys), "LRKYVN16");
  const LoanRecord loan = m.loan(1);
  EXPECT_TRUE(loan.defined());
  EXPECT_EQ(loan.name, "FIRST MORTGAGE    ");
  EXPECT_EQ(loan[lf::kInvestorNumber], 1.0f);
  EXPECT_EQ(loan[lf::kPrincipal], 100000.0f);
  EXPECT_FLOAT_EQ(loan[lf::kStartDate], 95.01f);
  EXPECT_EQ(loan[lf::kTermMonths], 360.0f);
  EXPECT_FLOAT_EQ(loan[lf::kEndDate], 124.12f);
  EXPECT_EQ(loan[lf::kAnnualRate], 12.0f);
  EXPECT_EQ(loan[lf::kInputKind], 0.0f);
  EXPECT_EQ(loan[lf::kInitialFundingExcluded], 1.0f);
  EXPECT_EQ(m.session.state.continuation_code(), 1);
  EXPECT_EQ(m.session.state.entry_mode(), mode::FIRST_ENTRY);
}

TEST(LoansParticipationsProgram, TheListShowsUpdateForADefinedLoanAndAddAgainAfterAZeroRate) {
  LoansMachine m;
  // Loan 2 saved without a rate disappears.
  m.type(toLoan(2) + kFastInput + fastLoanKeys("NO RATE", "5000", "5", "0") + "{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  EXPECT_FALSE(m.loan(2).defined());
  EXPECT_EQ(m.row(11, 24), "   Add Loan #2 [ ]");
  LoanRecord loan;
  loan[lf::kDefined] = 1.0f;
  loan.name = "BANK";
  loan.toStore(m.session.store, 3);
  LoansMachine shown;
  loan.toStore(shown.session.store, 3);
  shown.type(repeat("{UP}", 3) + "{ENTER}");
  EXPECT_THROW(shown.run(), KeyScriptExhausted);
  EXPECT_EQ(shown.row(12, 24), "Update Loan #3 [ ] BANK");
}

TEST(LoansParticipationsProgram, ValuesOutsideTheirChecksAreRefusedAndTheCursorStays) {
  LoansMachine m;
  // Start month 13, start year 59, term of 40 years, a balloon year before
  // the start and an investor 0 are all refused: the typed values that
  // follow in the same fields are kept.
  const std::string keys = toLoan(1) + kFastInput + "LOAN{ENTER}0{ENTER}1{ENTER}1000{ENTER}13{ENTER}6{ENTER}59{ENTER}96{ENTER}40{ENTER}5{ENTER}"
                           "{ENTER}6{ENTER}95{ENTER}96{ENTER}8{ENTER}{END}";
  m.type(keys);
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  const LoanRecord loan = m.loan(1);
  EXPECT_EQ(loan[lf::kInvestorNumber], 1.0f);
  EXPECT_FLOAT_EQ(loan[lf::kStartDate], 96.06f);
  EXPECT_EQ(loan[lf::kTermMonths], 60.0f);
  // June 1995 lies before the start (June 1996): the year is refused.
  EXPECT_FLOAT_EQ(loan[lf::kBalloonDate], 96.06f);
  EXPECT_EQ(loan[lf::kBalloonMonths], 1.0f);
  EXPECT_EQ(loan[lf::kAnnualRate], 8.0f);
}

TEST(LoansParticipationsProgram, ABalloonMonthTypedAfterItsYearIsCheckedAgainstTheStart) {
  // Start June 1996; the balloon year 1996 first, then the month: March
  // lies before the start and is refused, August is taken. A balloon in
  // 2036 lies beyond the longest term (May 2036 is month 480).
  LoansMachine m;
  const std::string toBalloon = toLoan(1) + kFastInput + "LOAN{ENTER}1{ENTER}1000{ENTER}6{ENTER}96{ENTER}5{ENTER}{ENTER}";
  m.type(toBalloon + "{RIGHT}96{ENTER}{UP}3{ENTER}8{ENTER}{ENTER}8{ENTER}{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  EXPECT_FLOAT_EQ(m.loan(1)[lf::kBalloonDate], 96.08f);
  EXPECT_EQ(m.loan(1)[lf::kBalloonMonths], 3.0f);
  LoansMachine late;
  late.type(toBalloon + "{RIGHT}136{ENTER}{UP}5{ENTER}4{ENTER}{ENTER}8{ENTER}{END}");
  EXPECT_THROW(late.run(), KeyScriptExhausted);
  EXPECT_FLOAT_EQ(late.loan(1)[lf::kBalloonDate], 136.04f);
  EXPECT_EQ(late.loan(1)[lf::kBalloonMonths], 479.0f);
}

TEST(LoansParticipationsProgram, EscapeDropsThePageAndAnotherKindStartsTheLoanAnew) {
  LoansMachine m;
  LoanRecord loan;
  loan[lf::kDefined] = 1.0f;
  loan.name = "FAST ONE";
  loan[lf::kPrincipal] = 2000.0f;
  loan[lf::kTermMonths] = 12.0f;
  loan[lf::kAnnualRate] = 10.0f;
  loan[lf::kStartDate] = 95.01f;
  loan.toStore(m.session.store, 1);
  // Full input for a fast loan: an empty page; Esc leaves the loan as it was.
  m.type(toLoan(1) + kFullInput + "{ESC}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  EXPECT_EQ(m.loan(1).name, "FAST ONE          ");
  EXPECT_EQ(m.loan(1)[lf::kPrincipal], 2000.0f);
  LoansMachine shown;
  loan.toStore(shown.session.store, 1);
  shown.type(toLoan(1) + kFullInput);
  EXPECT_THROW(shown.run(), KeyScriptExhausted);
  EXPECT_EQ(shown.row(3), "    LOAN #1:");
  EXPECT_EQ(shown.session.state.entry_mode(), mode::FIRST_ENTRY);
  LoansMachine again;
  loan.toStore(again.session.store, 1);
  again.type(toLoan(1) + kFullInput + "NOTE{ENTER}{END}");
  EXPECT_THROW(again.run(), KeyScriptExhausted);
  EXPECT_EQ(again.loan(1).name, "NOTE              ");
  EXPECT_EQ(again.loan(1)[lf::kInputKind], 1.0f);
  EXPECT_EQ(again.loan(1)[lf::kPrincipal], 0.0f);
  EXPECT_EQ(again.loan(1)[lf::kTermMonths], 0.0f);
}


// ---------------------------------------------------------------- the custom note page

// A new custom note k named NOTE: the cursor then stands on field 2.
std::string newNote(int k) { return toLoan(k) + kFullInput + "NOTE{ENTER}"; }

TEST(LoansParticipationsProgram, OnlyLowerNumberedLoansAreRefinanced) {
  // Field 15 is four rows down from the name.
  const std::string toRefinancing = "{LEFT}" + repeat("{DOWN}", 4);
  LoansMachine m;
  m.type(newNote(2) + toRefinancing + "2{ENTER}1{ENTER}" + "{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  EXPECT_EQ(m.loan(2)[lf::kPrincipalMethod], 2.0f);
  EXPECT_EQ(m.loan(2)[lf::kPrincipalParm1], 1.0f);
  LoansMachine first;
  first.type(newNote(1) + toRefinancing + "1{ENTER}{END}");
  EXPECT_THROW(first.run(), KeyScriptExhausted);
  EXPECT_EQ(first.loan(1)[lf::kPrincipalMethod], 0.0f);
  EXPECT_EQ(first.loan(1)[lf::kPrincipalParm1], 0.0f);
}

TEST(LoansParticipationsProgram, DatesAndMonthCountsOfACustomNoteFollowEachOther) {
  // The end (fields 5, 6) sets the term: June 1996 from January 1995 is 18
  // months; a new start (field 3) moves the end with the term.
  LoansMachine m;
  m.type(newNote(1) + "{ENTER}{ENTER}{ENTER}6{ENTER}96{ENTER}{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  EXPECT_EQ(m.loan(1)[lf::kTermMonths], 18.0f);
  EXPECT_FLOAT_EQ(m.loan(1)[lf::kEndDate], 96.06f);
  LoansMachine moved;
  moved.type(newNote(1) + "{ENTER}{ENTER}{ENTER}6{ENTER}96{ENTER}" + "{UP}{LEFT}{LEFT}7{ENTER}{END}");
  EXPECT_THROW(moved.run(), KeyScriptExhausted);
  EXPECT_FLOAT_EQ(moved.loan(1)[lf::kStartDate], 95.07f);
  EXPECT_FLOAT_EQ(moved.loan(1)[lf::kEndDate], 96.12f);
  // A term of 12 months (field 9) ends with December; 480 is refused.
  LoansMachine term;
  term.type(newNote(1) + "{DOWN}480{ENTER}{UP}{DOWN}12{ENTER}{END}");
  EXPECT_THROW(term.run(), KeyScriptExhausted);
  EXPECT_EQ(term.loan(1)[lf::kTermMonths], 12.0f);
  EXPECT_FLOAT_EQ(term.loan(1)[lf::kEndDate], 95.12f);
}

TEST(LoansParticipationsProgram, TheSCurveTakesItsPercentAndAtLeastOneMonth) {
  // From the name up to the loan constant, up to the funding boxes, and down
  // to the S-curve.
  LoansMachine m;
  m.type(newNote(1) + "{LEFT}{UP}{UP}{DOWN}{ENTER}" + "20{ENTER}50{ENTER}0{ENTER}24{ENTER}" + "{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  const LoanRecord note = m.loan(1);
  EXPECT_EQ(note[lf::kFundingMethod], 2.0f);
  EXPECT_EQ(note[lf::kFundingPercent], 50.0f);
  EXPECT_EQ(note[lf::kFundingUntil], 24.0f);
}

TEST(LoansParticipationsProgram, DelOnARateTakesItsPeriodOut) {
  LoansMachine m;
  LoanRecord note;
  note[lf::kDefined] = 1.0f;
  note[lf::kInputKind] = 1.0f;
  note.name = "NOTE";
  note[lf::kStartDate] = 95.01f;
  note[lf::kAccrualRates] = 9.0f;
  note[lf::kAccrualRates + 1] = 96.12f;
  note[lf::kAccrualRates + 2] = 8.0f;
  note[lf::kAccrualRates + 3] = 97.12f;
  note[lf::kAccrualRates + 4] = 7.0f;
  note.toStore(m.session.store, 1);
  // Down from the name past the start and the principal's rows to the first rate.
  m.type(toLoan(1) + kKeptInput + repeat("{DOWN}", 6) + "{DEL}{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  const LoanRecord saved = m.loan(1);
  EXPECT_EQ(saved.pairValue(lf::kAccrualRates, 1), 8.0f);
  EXPECT_FLOAT_EQ(saved.pairDate(lf::kAccrualRates, 1), 97.12f);
  EXPECT_EQ(saved.pairValue(lf::kAccrualRates, 2), 7.0f);
  EXPECT_EQ(saved.pairValue(lf::kAccrualRates, 3), 0.0f);
}

// ---------------------------------------------------------------- the participation page

TEST(LoansParticipationsProgram, AParticipationIsEnteredWithItsLinePicked) {
  LoansMachine m;
  // Investor 2, 50 % of NOI (the third line of the list), then up to the name.
  m.type(toParticipation(1) + "2{ENTER}50{ENTER}{F1}{DOWN}{DOWN}{ENTER}" + "{UP}{UP}{UP}PART ONE{ENTER}{END}");
  EXPECT_THROW(m.run(), KeyScriptExhausted);
  const ParticipationRecord saved = m.participation(1);
  EXPECT_TRUE(saved.defined());
  EXPECT_EQ(saved.name, "PART ONE          ");
  EXPECT_EQ(saved[pf::kInvestorNumber], 2.0f);
  EXPECT_EQ(saved[pf::kLinePercent], 50.0f);
  EXPECT_EQ(saved[pf::kParticipatedLine], 3.0f);
  EXPECT_FLOAT_EQ(saved[pf::kBeginDate], 95.01f);
  EXPECT_EQ(m.row(10, 24), "Update Part #1 [ ] PART ONE");
  // One in neither a line nor an expense is removed.
  LoansMachine none;
  none.type(toParticipation(2) + "2{ENTER}{UP}PART TWO{ENTER}{END}");
  EXPECT_THROW(none.run(), KeyScriptExhausted);
  EXPECT_FALSE(none.participation(2).defined());
  EXPECT_EQ(none.row(11, 24), "   Add Part #2 [ ]");
}

TEST(LoansParticipationsProgram, TheReferenceListLeavesThePageAsItWas) {
  // Fifty expenses fill the list area down to row 21; leaving the list
  // by "Exit" or by a pick leaves every text and value of the page.
  const auto withExpenses = [](LoansMachine& m) {
    m.session.state.expense_count() = 50;
    for (int n = 1; n <= 50; ++n) m.session.store.put(store_map::kExpenseNames.name(n), "E" + std::to_string(n));
    ParticipationRecord participation;
    participation[pf::kDefined] = 1.0f;
    participation[pf::kInvestorNumber] = 7.0f;
    participation[pf::kParticipatedLine] = 3.0f;
    participation[pf::kBase] = -97.0f;
    participation.toStore(m.session.store, 1);
  };
  // To the expense field (two rows down from the investor, then right).
  const std::string toExpense = toParticipation(1) + "{DOWN}{DOWN}{RIGHT}";
  LoansMachine before;
  withExpenses(before);
  before.type(toExpense);
  EXPECT_THROW(before.run(), KeyScriptExhausted);
  LoansMachine exited;
  withExpenses(exited);
  exited.type(toExpense + "{F1}{UP}{ENTER}");
  EXPECT_THROW(exited.run(), KeyScriptExhausted);
  LoansMachine picked;
  withExpenses(picked);
  picked.type(toExpense + "{F1}{DOWN}{ENTER}");
  EXPECT_THROW(picked.run(), KeyScriptExhausted);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(exited.row(row), before.row(row)) << row;
    if (row != 9) {
      EXPECT_EQ(picked.row(row), before.row(row)) << row;
    }
  }
  EXPECT_NE(picked.row(9).find("% of expense E2"), std::string::npos) << picked.row(9);
}

TEST(LoansParticipationsProgram, ABaseAmountAndABaseYearReplaceEachOther) {
  ParticipationRecord participation;
  participation[pf::kDefined] = 1.0f;
  participation[pf::kInvestorNumber] = 1.0f;
  participation[pf::kParticipatedLine] = 3.0f;
  participation[pf::kBase] = -96.0f;
  participation[pf::kRates] = 10.0f;
  participation[pf::kRates + 1] = 98.12f;
  participation[pf::kRates + 2] = 20.0f;
  participation[pf::kRates + 3] = 99.12f;
  participation[pf::kRates + 4] = 30.0f;
  // Down from the investor to the base amount.
  const std::string toBase = repeat("{DOWN}", 4);
  LoansMachine amount;
  participation.toStore(amount.session.store, 1);
  amount.type(toParticipation(1) + toBase + "5000{ENTER}{END}");
  EXPECT_THROW(amount.run(), KeyScriptExhausted);
  EXPECT_EQ(amount.participation(1)[pf::kBase], 5000.0f);
  participation[pf::kBase] = 5000.0f;
  LoansMachine year;
  participation.toStore(year.session.store, 1);
  // A year outside the analysis (1994) is refused.
  year.type(toParticipation(1) + toBase + "{RIGHT}94{ENTER}97{ENTER}{END}");
  EXPECT_THROW(year.run(), KeyScriptExhausted);
  EXPECT_EQ(year.participation(1)[pf::kBase], -97.0f);
  // Del on the second rate moves the third into its place.
  LoansMachine removed;
  participation.toStore(removed.session.store, 1);
  removed.type(toParticipation(1) + toBase + "{DOWN}{DOWN}{DEL}{END}");
  EXPECT_THROW(removed.run(), KeyScriptExhausted);
  EXPECT_EQ(removed.participation(1)[pf::kRates + 2], 30.0f);
  EXPECT_EQ(removed.participation(1)[pf::kRates + 3], 0.0f);
  EXPECT_EQ(removed.participation(1)[pf::kRates + 4], 0.0f);
}

TEST(LoansParticipationsProgram, F10StartsTheProgramAgainAndLeavesAPageUnsaved) {
  // F10 in a menu, a list or a reference list starts the program again; on
  // a page it returns to the list, like Esc.
  for (const std::string& keys :
       {std::string("{F10}"), toLoan(1) + "{F10}", toLoan(1) + kFastInput + "X{ENTER}{F10}{F10}",
        toParticipation(1) + "{DOWN}{RIGHT}{F1}{F10}"}) {
    LoansMachine m;
    EXPECT_EQ(m.run(keys), "LRDDBT12") << keys;
    EXPECT_FALSE(m.loan(1).defined()) << keys;
    EXPECT_EQ(m.session.state.continuation_code(), 0) << keys;
  }
}

// ---------------------------------------------------------------- from the background editor to the file

TEST(LoansParticipationsProgram, LoansEnteredFromTheBackgroundEditorReachTheLoanFile) {
  LoansMachine m;
  SharedState& s = m.session.state;
  s.startup_marker() = mode::STARTUP_COMPLETE;
  s.new_project_flag() = mode::EXISTING_PROJECT;
  // The background editor's row of loans and participations.
  m.type("{UP}{UP}{ENTER}");
  EXPECT_EQ(m.runProgram("LRKYVN16"), "LRDDBT12");
  // A fast loan of 100,000 at 12 % for 30 years and a participation of
  // 10 % of NOI paid monthly.
  m.type(toLoan(1) + kFastInput + fastLoanKeys("FIRST MORTGAGE", "100000", "30", "12") + "{END}{ENTER}" +
         toParticipation(1) + "2{ENTER}{ENTER}{F1}{DOWN}{DOWN}{ENTER}" + repeat("{ENTER}", 5) + "10{ENTER}" +
         repeat("{UP}", 5) + "PART ONE{ENTER}{END}{ENTER}" + kReturn);
  EXPECT_EQ(m.run(), "LRKYVN16");
  // Twelve months from January 1995; rents of 5,000 a month.
  m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({12, 95, 1}) + "1  0\r\n");
  m.drives.replaceText("C:AB12FLX.INP", "");
  std::string rents = " 20,\"GROUPED TENANTS   \"";
  for (int month = 1; month <= 12; ++month) rents += ", 5000";
  m.drives.replaceText("C:AB12FLX.PRN", test::crlfText({"10,\"P                                   \", 9501, 12,\"C\"", rents}));
  EXPECT_EQ(m.runProgram("LRFLXIN3"), "LRMENU40");
  // 1,028.61 a month; each month's interest 1 % of the balance.
  EXPECT_EQ(m.drives.readText("C:AB12FLX.LPR"),
            test::crlfText({"20,\"FIRST MORTGAG-DS:I\", 1000.00, 999.71, 999.42, 999.13, 998.84, 998.54, 998.24,"
                            " 997.94, 997.63, 997.32, 997.01, 996.69",
                            "22,\"FIRST MORTGAG-DS:P\", 28.61, 28.90, 29.19, 29.48, 29.77, 30.07, 30.37, 30.67,"
                            " 30.98, 31.29, 31.60, 31.92",
                            "30,\"FIRST MORTGAGE    \", 99971.39, 99942.49, 99913.30, 99883.82, 99854.05, 99823.98,"
                            " 99793.61, 99762.94, 99731.96, 99700.67, 99669.07, 99637.15",
                            "10,\"PART ONE          \", 500.00, 500.00, 500.00, 500.00, 500.00, 500.00, 500.00,"
                            " 500.00, 500.00, 500.00, 500.00, 500.00"}));
}

}  // namespace
}  // namespace lr
