// LRFLXIN2: writes the depreciation file .$$T of the alterations and capital expenditures.
#include <optional>
#include <string>

#include "compute/depreciation_file.h"
#include "compute/transfer_status_file.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Returns the name of the next program: LRFLXIN3 after writing the file or when there is no window
// to fill, LRMENU40 after a file error.
std::string runDepreciationFile(Session& session) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  capsLockForce(session);
  screenHeader(session, "FLOWDEX INTERFACE FILE PREPARATION II - TAX TREATMENTS", 2, 14);
  screen.printAt(11, 11, "Please wait while the FLOWDEX Depreciation File is prepared.");
  // Named outside the try block because the error handler needs it too.
  const std::string fileName = depreciationFileName(state);
  try {
    const std::string statusFile = transferStatusFileName(state);
    const std::optional<TransferWindow> transfer = readTransferWindow(session.drives(), statusFile);
    // A missing status file is raised as a DOS error so that it takes the same path as a failed
    // read or write.
    if (!transfer) throw DosError(dos::kFileNotFound, statusFile);
    // The cash-flow file has refused a window that starts before the analysis.
    const std::optional<CashFlowWindow> window = cashFlowWindowOf(*transfer, state.start_year());
    if (!window) return "LRFLXIN3";
    const std::string text = buildDepreciationFile(
        session, *window,
        [&](int tenant, const std::string& name) {
          screen.printAt(14, 26, formatTemplate("Tenant ### - ", tenant) + name);
        },
        [&] {
          // Clears the row first, since a long tenant name would otherwise show past the new text.
          screen.clearRow(14);
          screen.printAt(14, 25, "Capital Expenditure tax treatments");
        });
    // The text is complete before the file is replaced, so an error while building it leaves an
    // existing file untouched.
    session.drives().replaceText(fileName, text);
  } catch (const DosError& error) {
    showTransferFileError(session, error, fileName);
    return "LRMENU40";
  }
  return "LRFLXIN3";
}

const ProgramRegistration kRegistration{"LRFLXIN2", &runDepreciationFile};

}  // namespace

}  // namespace lr
