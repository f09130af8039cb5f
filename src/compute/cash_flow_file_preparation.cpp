// LRFLXINT: writes the monthly cash-flow file FLX.PRN after a cash-flow file computation.
#include <optional>
#include <string>

#include "compute/monthly_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

constexpr std::string_view kReportMenu = "LRMENU40";

// Only reports and waits for a key; the caller picks the next program. It runs before anything is
// built, so the existing file stays as it was.
void showStartBeforeAnalysis(Session& session) {
  Screen& screen = session.screen();
  screen.bell();
  screen.printAt(11, 5, "  The Interface Table has a start year preceeding that of the LEASORIA   ");
  screen.printAt(12, 5, "  analysis.  Rerun the Computation, electing to reprompt for the Table.");
  screen.printAt(14, 5, "              Press any key to return to the Report Menu...");
  screen.bell();
  anyKeyWait(session);
}

// The returned string names the program to run next: the Report Menu after a failure, otherwise
// one of the two follow-on steps.
std::string runMonthlyCashFlowFile(Session& session) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  capsLockForce(session);
  screenHeader(session, "MONTHLY CASH FLOW FILE PREPARATION I", 2, 23);
  const std::string fileName = monthlyCashFlowFileName(state);
  try {
    const std::string statusFile = transferStatusFileName(state);
    const std::optional<TransferWindow> transfer = readTransferWindow(session.drives(), statusFile);
    // An empty result is turned into a DosError so that it ends in the same catch block as a
    // failing drive.
    if (!transfer) throw DosError(dos::kFileNotFound, statusFile);
    const std::optional<CashFlowWindow> window = cashFlowWindowOf(*transfer, state.start_year());
    if (!window) {
      showStartBeforeAnalysis(session);
      return std::string(kReportMenu);
    }
    screen.printAt(11, 5, "Please wait while the Monthly Cash Flow File, " + fileName + ", is prepared.");
    const MonthlyCashFlowFile file = buildMonthlyCashFlowFile(
        session, *window,
        [&](int tenant, const std::string& name) {
          screen.printAt(14, 26, formatTemplate("Tenant ### - ", tenant) + name);
        },
        [&] {
          // The row is cleared first because a long tenant name would otherwise show past the end
          // of this shorter message.
          screen.clearRow(14);
          screen.printAt(14, 26, "Other NOI data now being written");
        });
    // The text is complete before this call, so a DosError during the build leaves this
    // replacement undone.
    session.drives().replaceText(fileName, file.text);
    const bool taxTreatments = file.alterations_tax_basis || file.capital_expenditure_row;
    // LRFLXIN2 needs the flag to be exactly 1 and at least one of the two tax items; flag 1 with
    // neither gives LRFLXIN3.
    return state.generate_transfer_files() == 1 && taxTreatments ? "LRFLXIN2" : "LRFLXIN3";
  } catch (const DosError& error) {
    // Only DosError is handled here; any other exception passes to the caller.
    showTransferFileError(session, error, fileName);
    return std::string(kReportMenu);
  }
}

const ProgramRegistration kRegistration{"LRFLXINT", &runMonthlyCashFlowFile};

}  // namespace

}  // namespace lr
