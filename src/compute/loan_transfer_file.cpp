// LRFLXIN3: writes the loan and participation file FLX.LPR over the transfer window.
#include <algorithm>
#include <optional>
#include <string>

#include "compute/loan_engine.h"
#include "compute/monthly_files.h"
#include "compute/transfer_status_file.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/shared_state.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Builds the text of the loan and participation file, writes it, and returns the name of the
// program that runs next. The text stays empty unless the store defines a loan or a participation.
// Otherwise the transfer window is worked out first, then the cash-flow rows are read, and both go
// to loanParticipationFile. A DosError in those steps is caught, so the write and the return of
// the next name still follow, and a step variable tells the failure screen how far the work had
// come.
constexpr int kLoansFromYield = 12;

// The steps of the program, as a failure names them.
enum Step { READ_WINDOW = 3, READ_CASH_FLOW = 4, COMPUTE = 5 };

bool anythingDefined(const ResidentStore& store) {
  for (int k = 1; k <= kLoanCount; ++k) {
    if (LoanRecord::fromStore(store, k).defined()) return true;
  }
  for (int k = 1; k <= kParticipationCount; ++k) {
    if (ParticipationRecord::fromStore(store, k).defined()) return true;
  }
  return false;
}

void showFailure(Session& session, const DosError& error, int step) {
  Screen& screen = session.screen();
  screenHeader(session, "LOAN & PARTICIPATION FILE PREPARATION", 2, 23);
  screen.bell();
  screen.printAt(10, 1, formatTemplate("                 ERROR ### HAS OCCURRED AT LINE ######", error.number(), step));
  screen.printAt(12, 1, centred(dosErrorText(error)));
  screen.printAt(11, 1, "                        Press any key to return...");
  anyKeyWait(session);
}

std::string runLoanTransferFile(Session& session) {
  SharedState& state = session.state;
  Drives& drives = session.drives();
  const std::string next = state.caller_code() == kLoansFromYield ? "LRFXLD12" : "LRMENU40";
  const std::string fileName = loanParticipationFileName(state);
  std::string text;
  if (anythingDefined(session.store)) {
    capsLockForce(session);
    screenHeader(session, "LOAN & PARTICIPATION FILE PREPARATION", 2, 23);
    session.screen().setCursorVisible(false);
    session.screen().printAt(11, 5, "Please wait while the Loan and Participation Interface File is prepared.");
    int step = READ_WINDOW;
    try {
      const std::optional<TransferWindow> transfer = readTransferWindow(drives, transferStatusFileName(state));
      if (!transfer) throw DosError(dos::kInputPastEnd, transferStatusFileName(state));
      // The revenue file is only tested for here, not read. Its absence raises the file-not-found
      // error, which ends in an empty file without a failure screen.
      if (!drives.exists(monthlyRevenueFileName(state))) throw DosError(dos::kFileNotFound, monthlyRevenueFileName(state));
      CashFlowWindow window;
      // Month 1 is the first month of the analysis start year. A transfer that starts in month 4
      // two years later gives 2 * 12 + 4 = 28, and a term of 12 months then ends the window at 28
      // + 12 - 1 = 39.
      window.first = (transfer->start_year - state.start_year()) * 12 + transfer->start_month;
      window.last = window.first + std::clamp(transfer->term_months, 1, kLastAnalysisMonth) - 1;
      window.last = std::min(window.last, kLastAnalysisMonth);
      const std::string cashFlow = drives.readText(monthlyCashFlowFileName(state));
      step = READ_CASH_FLOW;
      std::vector<CashFlowRow> rows;
      const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(cashFlow.substr(0, cashFlow.find('\n')));
      if (!header) throw DosError(dos::kInputPastEnd, "line 1 of " + monthlyCashFlowFileName(state));
      try {
        rows = readCashFlowRows(cashFlow, header->months, true);
      } catch (const DosError& damaged) {
        // A damaged row, unlike a missing file, is shown.
        showFailure(session, damaged, step);
        throw;
      }
      step = COMPUTE;
      text = loanParticipationFile(session, window, transfer->start_year, rows);
    } catch (const DosError& error) {
      // A missing transfer file or one that ends early leaves the file empty
      // and the chain goes on; any other error is shown first.
      if (error.number() != dos::kFileNotFound && error.number() != dos::kInputPastEnd) showFailure(session, error, step);
      text.clear();
    }
  }
  // Written even when the text is empty, so rows from an earlier run do not stay behind. A failed
  // write is shown, and the chain still goes on.
  try {
    drives.replaceText(fileName, text);
  } catch (const DosError& error) {
    showFailure(session, error, 10);
  }
  return next;
}

const ProgramRegistration kRegistration{"LRFLXIN3", &runLoanTransferFile};

}  // namespace

}  // namespace lr
