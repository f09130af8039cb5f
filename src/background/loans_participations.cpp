// LRDDBT12: the loans and participations input: its menu, the loan and participation lists and the way back to the caller.
#include "background/loans_participations.h"

#include <cmath>
#include <string>
#include <vector>

#include "background/background_file.h"
#include "background/loan_input_rules.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

constexpr std::string_view kTitle = "Loans and Participations";
constexpr int kTitleRow = 2;
constexpr int kTitleColumn = 29;
constexpr int kBoxColumn = 40;
constexpr int kMessageRow = 24;

// Main menu rows.
constexpr int kLoansRow = 6;
constexpr int kParticipationsRow = 7;
constexpr int kPrintRow = 8;
constexpr int kReturnRow = 9;

// The list rows: entry k on row 9 + k, then the way back to the menu.
constexpr int kFirstListRow = 10;
constexpr int kLoanListReturnRow = kFirstListRow + kLoanCount;
constexpr int kParticipationListReturnRow = kFirstListRow + kParticipationCount;

// The rows of the two input kinds.
constexpr int kFastInputRow = 10;
constexpr int kFullInputRow = 11;


// Builds the style the page engine is constructed with. The two callbacks hold references to the
// session and the program, so both must outlive the engine.
PageEngineStyle loanPagesStyle(Session& session, LoansParticipations& program) {
  PageEngineStyle style;
  style.help_title = "LOANS/PARTICIPATIONS HELP SCREEN";
  style.help_title_column = 25;
  style.renewals_on_first_page = false;
  style.max_fields = 60;
  style.reference_entries = [&session](int list) {
    if (list == kLineList) return loanCashFlowLineNames();
    if (list == kExpenseList) return storeReferenceEntries(session, kExpenseList);
    return std::vector<std::string>{};
  };
  // F10 in a reference list starts the program again.
  style.reference_key_trap = [&program](const Key& key) {
    // restart() throws, so the key leaves the list and the page beneath it and ends up in run().
    if (key.isScan(keys::kF10)) program.restart();
  };
  return style;
}

}  // namespace

// The style receives this object while it is still being built. That works because the callback
// only keeps the reference and uses it when a key arrives.
LoansParticipations::LoansParticipations(Session& session)
    : session_(session), engine_(session, loanPagesStyle(session, *this)) {}

// A Restart thrown from any screen below is caught here and turned into this program's own name,
// so the program that is started next is this one again.
std::string LoansParticipations::run() {
  capsLockForce(session_);
  try {
    return mainMenu();
  } catch (const Restart&) {
    // The exception skips whatever the interrupted screen would have done at its end, so the
    // cursor is hidden here.
    session_.screen().setCursorVisible(false);
    return std::string(kProgramName);
  }
}

// ---------------------------------------------------------------- shared routines

const std::vector<std::string>& loanCashFlowLineNames() {
  // The names are padded to four characters, the width showField() uses for a reference-only
  // field. The list is static, so the returned reference stays valid.
  static const std::vector<std::string> names{"GRI ", "EGI ", "NOI ", "CF  ", "NCF "};
  return names;
}

void LoansParticipations::restart() { throw Restart{}; }

// The engine shows the help pages found in its parameters, so the wanted ones are put there for
// the call and the page's own are put back afterwards. Without that, a page would go on with the
// wrong help.
void LoansParticipations::showHelp(const std::array<int, 3>& pages) {
  const std::array<int, 3> pageHelp = engine_.parameters().help_pages;
  engine_.parameters().help_pages = pages;
  engine_.showHelp();
  engine_.parameters().help_pages = pageHelp;
}

std::optional<int> LoansParticipations::choose(int firstRow, int lastRow, int column, int startRow,
                                               const std::array<int, 3>& helpPages) {
  int row = startRow;
  for (;;) {
    const RawSelection selection = boxSelectRaw(session_, firstRow, lastRow, column, row);
    // Keeps the row the user had reached, so the selection resumes there after help or Del instead
    // of jumping back to startRow.
    row = selection.row;
    switch (selection.exit) {
      case RawSelectExit::Chosen:
        return row;
      case RawSelectExit::Help:
        showHelp(helpPages);
        break;
      case RawSelectExit::F10:
        // Does not return, so control never runs on into the Escape case.
        restart();
      case RawSelectExit::Escape:
        return std::nullopt;
      // Del has no meaning in these menus; the loop simply asks again.
      case RawSelectExit::Delete:
        break;
    }
  }
}

void LoansParticipations::save(const LoanRecord& loan, int k) {
  loan.toStore(session_.store, k);
  // returnToCaller() reads this code: on the way back to the yield report, any value but
  // NO_CONTINUATION makes it write the background file first.
  state().continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
}

void LoansParticipations::save(const ParticipationRecord& participation, int k) {
  participation.toStore(session_.store, k);
  state().continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
}

float LoansParticipations::analysisStart() { return loan_input::dateOf(state().start_year(), state().start_month()); }

void LoansParticipations::showField(int field, std::string_view text, bool leftAligned) {
  const FieldDescriptor d = engine_.descriptor(field);
  // A reference-only field shows a mnemonic of four characters.
  const int width = d.isTyped() ? d.width : 4;
  // Only a typed field has a fill to draw; an empty reference-only field goes on and is
  // overwritten with four spaces.
  if (text.empty() && d.isTyped()) {
    engine_.drawFill(field);
    return;
  }
  // Cutting the text to the width first keeps the subtraction for the padding from going below
  // zero. A text "12.5" in a field of 6 gets two spaces.
  std::string shown(text.substr(0, static_cast<std::size_t>(width)));
  const std::string padding(static_cast<std::size_t>(width) - shown.size(), ' ');
  session_.screen().printAt(d.row, d.column, leftAligned ? shown + padding : padding + shown);
}

void LoansParticipations::markBoxes(int first, int last, int marked) {
  for (int field = first; field <= last; ++field) {
    const FieldDescriptor d = engine_.descriptor(field);
    // Every box in the range is written, so an earlier X disappears without the caller having to
    // know where it was.
    session_.screen().setCell(d.row, d.column, field == marked ? 'X' : ' ');
  }
}

std::string amountText(float value, std::string_view numberTemplate) {
  return value == 0.0f ? std::string() : formatTemplate(numberTemplate, value);
}

std::string monthText(float date) {
  const int month = dateMonth(date);
  return month >= 1 && month <= 12 ? formatTemplate("##", month) : std::string();
}

std::string yearText(float date) {
  const int year = dateYear(date);
  // Three places are needed because years count from 1900: 2005 is stored as 105.
  return date != 0.0f && year > 0 ? formatTemplate("###", year) : std::string();
}

std::optional<int> wholeEntry(const PageResult& result, int low, int high) {
  if (result.entry_kind != EntryKind::TYPED_VALUE) return std::nullopt;
  const std::optional<int> value = readWholeNumber(result.entered());
  // Both bounds are allowed values; text that is no whole number is refused in the same way as one
  // out of range.
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// ---------------------------------------------------------------- main menu

std::string LoansParticipations::mainMenu() {
  Screen& screen = session_.screen();
  const bool fromYield = state().caller_code() == mode::LOANS_FROM_YIELD;
  // Each pass draws the whole menu again, because the lists and pages draw over it.
  for (;;) {
    screenHeader(session_, kTitle, kTitleRow, kTitleColumn);
    promptLine(session_);
    screen.printAt(23, 31, "Press [F8] for HELP");
    screen.printAt(kLoansRow, 17, "         Update Loans [ ]");
    screen.printAt(kParticipationsRow, 17, "Update Participations [ ]");
    screen.printAt(kPrintRow, 39, "[ ] Print Assumptions/Schedules");
    screen.printAt(kReturnRow, 39, fromYield ? "[ ] Return to Sales/Yield Report" : "[ ] Return to Background Data Menu");
    screen.printAt(12, 4,
                   fromYield ? "    Loans and Participations will be recomputed upon return if possible"
                             : "Loans and Participations will not be recomputed for Cash Flow upon return");
    const std::optional<int> row = choose(kLoansRow, kReturnRow, kBoxColumn, kReturnRow, kMenuHelp);
    // Esc does not leave the program, it only redraws the menu. The ways out are the print row,
    // the return row and the restart by F10.
    if (!row) continue;
    markBox(session_, *row, kBoxColumn);
    switch (*row) {
      case kLoansRow:
        loanList();
        break;
      case kParticipationsRow:
        participationList();
        break;
      case kPrintRow:
        return "LRDDBT14";
      default:
        // Without a next program the background file could not be written, and the menu comes up
        // again.
        if (const std::optional<std::string> next = returnToCaller()) return *next;
        break;
    }
  }
}

// Picks the next program by who called. A return to the yield report writes the background file
// first if a record was saved; the other return writes nothing here and leaves the continuation
// code as it stands.
std::optional<std::string> LoansParticipations::returnToCaller() {
  SharedState& s = state();
  if (s.caller_code() == mode::LOANS_FROM_YIELD) {
    // Nothing was saved, so there is nothing to rebuild and the report can be entered directly.
    if (s.continuation_code() == mode::NO_CONTINUATION) return "LRFXLD12";
    // The loan file is rebuilt from the background file's loans.
    try {
      background_file::writeMainImage(session_);
    } catch (const DosError& error) {
      // The old file stays as it was; the loans are still in the store.
      Screen& screen = session_.screen();
      screen.bell();
      screen.clearRow(kMessageRow);
      screen.printAt(kMessageRow, 1, dosErrorText(error));
      screen.printAt(kMessageRow + 1, 1, centred("The loans are kept. Press any key..."));
      anyKeyWait(session_);
      return std::nullopt;
    }
    // Cleared only after the write succeeded. After a failure the code still stands, so choosing
    // the return row again repeats the write.
    s.continuation_code() = mode::NO_CONTINUATION;
    return "LRFLXIN3";
  }
  return s.chain_argument() == mode::QUICK_MODE_CALLER ? "LRQKYV18" : "LRKYVN16";
}

// ---------------------------------------------------------------- lists

void LoansParticipations::loanList() {
  Screen& screen = session_.screen();
  for (;;) {
    screenHeader(session_, kTitle, kTitleRow, kTitleColumn);
    promptLine(session_);
    for (int k = 1; k <= kLoanCount; ++k) {
      // Read from the store on every pass, so a loan just saved by its page shows its new name and
      // "Update" at once.
      const LoanRecord loan = LoanRecord::fromStore(session_.store, k);
      screen.printAt(kFirstListRow + k - 1, 24,
                     std::string(loan.defined() ? "Update" : "   Add") + formatTemplate(" Loan _## [ ] &", k, loan.name));
    }
    screen.printAt(kLoanListReturnRow, 22, "  Return to Menu [ ]");
    const std::optional<int> row =
        choose(kFirstListRow, kLoanListReturnRow, kBoxColumn, kLoanListReturnRow, kMenuHelp);
    if (!row || *row == kLoanListReturnRow) return;
    markBox(session_, *row, kBoxColumn);
    // Turns the screen row into a loan number: row 10 is loan 1, row 12 is loan 3.
    const int k = *row - kFirstListRow + 1;
    LoanRecord loan = LoanRecord::fromStore(session_.store, k);
    const std::optional<LoanInputKind> kind = chooseKind(k, loan);
    if (!kind) continue;
    // Another kind for a defined loan starts it anew.
    if (loan.defined() && static_cast<int>(*kind) != static_cast<int>(std::lround(loan[loan_field::kInputKind]))) {
      // Clears only the local copy. The store keeps the old loan until the page saves, so leaving
      // the page by Esc loses nothing.
      loan_input::clear(loan);
    }
    if (*kind == LoanInputKind::FAST) {
      fastLoanPage(*this, k, loan);
    } else {
      customNotePage(*this, k, loan);
    }
  }
}

std::optional<LoanInputKind> LoansParticipations::chooseKind(int k, const LoanRecord& loan) {
  Screen& screen = session_.screen();
  screenHeader(session_, kTitle, kTitleRow, kTitleColumn);
  promptLine(session_);
  screen.printAt(8, 26, formatTemplate("Maintaining Loan _##:", k));
  screen.printAt(kFastInputRow, 28, "Fast input [ ] (Self-amortizing Loan)");
  screen.printAt(kFullInputRow, 28, "Full input [ ] (Custom Note)");
  // Any kind other than FULL, whatever a new record holds, puts the selection on the fast row.
  const bool full = std::lround(loan[loan_field::kInputKind]) == static_cast<long>(LoanInputKind::FULL);
  const int current = full ? kFullInputRow : kFastInputRow;
  // An undefined loan has no kind yet, so no box is marked for it.
  if (loan.defined()) markBox(session_, current, kBoxColumn);
  const std::optional<int> row = choose(kFastInputRow, kFullInputRow, kBoxColumn, current, kMenuHelp);
  if (!row) return std::nullopt;
  // The mark of the earlier kind is removed first, so that only the new choice carries an X.
  markBox(session_, current, kBoxColumn, ' ');
  markBox(session_, *row, kBoxColumn);
  return *row == kFastInputRow ? LoanInputKind::FAST : LoanInputKind::FULL;
}

// Works like loanList(), but there is just one input page, so no kind is asked for and the stored
// record goes to the page unchanged.
void LoansParticipations::participationList() {
  Screen& screen = session_.screen();
  for (;;) {
    screenHeader(session_, kTitle, kTitleRow, kTitleColumn);
    promptLine(session_);
    for (int k = 1; k <= kParticipationCount; ++k) {
      const ParticipationRecord participation = ParticipationRecord::fromStore(session_.store, k);
      screen.printAt(kFirstListRow + k - 1, 24,
                     std::string(participation.defined() ? "Update" : "   Add") +
                         formatTemplate(" Part _## [ ] &", k, participation.name));
    }
    screen.printAt(kParticipationListReturnRow, 22, "  Return to Menu [ ]");
    const std::optional<int> row =
        choose(kFirstListRow, kParticipationListReturnRow, kBoxColumn, kParticipationListReturnRow, kParticipationHelp);
    if (!row || *row == kParticipationListReturnRow) return;
    markBox(session_, *row, kBoxColumn);
    const int k = *row - kFirstListRow + 1;
    participationPage(*this, k, ParticipationRecord::fromStore(session_.store, k));
  }
}

namespace {

// The object lives for one run only, so a restart begins with a new engine and no state from the
// previous one.
std::string runLoansParticipations(Session& session) { return LoansParticipations(session).run(); }

// Ties the program name to its start function; it is the same name run() returns for a restart.
const ProgramRegistration kRegistration{LoansParticipations::kProgramName, &runLoansParticipations};

}  // namespace

}  // namespace lr
