// LRRPTCFD: offers the spreadsheet cash-flow file CF.PRN of the projection file, then the annual cash flow report.
#include <optional>
#include <string>

#include "cashflow/consolidated_projection.h"
#include "cashflow/spreadsheet_cash_flow_file.h"
#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

constexpr std::string_view kAnnualReport = "LRRPTCF5";
constexpr int kBoxColumn = 40;

void lotusHeader(Session& session) {
  screenHeader(session, "ANNUAL CASH FLOW REPORT", 2, 29);
  session.screen().printAt(3, 29, "   Lotus File Option");
}

// Redraws the whole screen on each pass and hands back the first box's answer only once the second
// box confirms it; a No there asks both questions again.
bool askForFile(Session& session) {
  Screen& screen = session.screen();
  for (;;) {
    lotusHeader(session);
    promptLine(session, 5);
    screen.printAt(9, 9, "Prepare a LOTUS Import File?  [ ] Yes");
    screen.printAt(10, 9, " (Use File-Import-Numbers)    [ ] No");
    const bool wanted = confirmBox(session, 9, kBoxColumn, std::nullopt, false);
    screen.printAt(17, 30, "Correct? [ ] Yes");
    screen.printAt(18, 30, "         [ ] No");
    if (confirmBox(session, 17, kBoxColumn)) return wanted;
  }
}

// The project's own loan and participation rows by year; none when the
// transfer files are missing or cannot be read.
std::vector<SpreadsheetLoanRow> loanRows(Session& session) {
  SharedState& state = session.state;
  Drives& drives = session.drives();
  try {
    const std::optional<TransferWindow> window = readTransferWindow(drives, transferStatusFileName(state));
    const std::string loanFile = loanParticipationFileName(state);
    // An empty result does not stop the run: the file is then written without loan rows. The year
    // test also keeps the subtraction below from going negative.
    if (!window || state.start_year() > window->start_year || !drives.exists(loanFile)) return {};
    // Counted from the analysis start year: a window opening two years later in month 3 gives 2 *
    // 12 + 3 = 27.
    const MonthIndex first = (window->start_year - state.start_year()) * 12 + window->start_month;
    return spreadsheetLoanRows(readLoanParticipationRows(drives.readText(loanFile), window->term_months), first,
                               AnalysisCalendar::of(state));
  } catch (const DosError&) {
    return {};
  }
}

std::string runSpreadsheetCashFlow(Session& session) {
  capsLockForce(session);
  // Declining the file goes straight on to the report, with nothing read or written here.
  if (!askForFile(session)) return std::string(kAnnualReport);
  SharedState& state = session.state;
  const std::string name = cashFlowNameInUse(session);
  const std::string fileName = spreadsheetCashFlowFileName(state, name);
  try {
    // Loan rows belong to a single project, so a consolidated cash flow passes an empty list and
    // its file ends with the projection's own rows.
    const std::vector<SpreadsheetLoanRow> loans = consolidatedCashFlow(session) ? std::vector<SpreadsheetLoanRow>{}
                                                                                : loanRows(session);
    lotusHeader(session);
    session.screen().printAt(13, 16, "Please wait while the LOTUS Annual Cash Flow file,");
    session.screen().printAt(14, 28, fileName + ", is prepared.");
    // The projection is read in full before replaceText runs, so a failed read goes to the catch
    // below with the spreadsheet file not yet touched.
    const ProjectionFileContent projection =
        readProjectionFile(session.drives().readText(state.data_drive + name + ".KYV"));
    // The last argument shifts projection years to analysis years: a projection starting two years
    // after the analysis passes 2, so its year 1 takes the loan amounts of analysis year 3.
    session.drives().replaceText(fileName, spreadsheetCashFlowText(projection, state.fiscal_year_flag() != 0, loans,
                                                                   projection.header.first_year - state.start_year()));
  } catch (const DosError& error) {
    showTransferFileError(session, error, fileName);
    return "LRMENU40";
  }
  return std::string(kAnnualReport);
}

const ProgramRegistration kRegistration{"LRRPTCFD", &runSpreadsheetCashFlow};

}  // namespace

}  // namespace lr
