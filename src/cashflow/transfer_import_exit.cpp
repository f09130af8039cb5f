// LRKYVFLX: the way out of the system, writing the project's import file for the outside cash-flow product first when asked.
#include <optional>
#include <string>

#include "cashflow/transfer_import_file.h"
#include "compute/monthly_cash_flow_file.h"
#include "shared/designator.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Each question's text must put its opening bracket in column 39. In the first line of the menu
// that depends on the designator: 7 + 27 + 4 + 1 = 39 for one of 4 characters.
constexpr int kBoxColumn = 40;

// Clears the screen first, so each of the screens below has to call it before printing its own
// lines.
void linkHeader(Session& session) {
  Screen& screen = session.screen();
  screen.clear();
  screen.printAt(1, 2, "LEASORIA +gold");
  screen.printAt(1, 67, "Project: " + session.state.project_designator);
  screen.printAt(2, 28, "FLOWDEX(c) Link Generation");
  promptLine(session, 5);
}

std::string endOfRun(Session& session) {
  session.screen().clear();
  return kReturnToOperatingSystem;
}

enum class ExitChoice { TRANSFER_FILE, CONSOLIDATION, EXIT };

ExitChoice exitMenu(Session& session) {
  Screen& screen = session.screen();
  linkHeader(session);
  screen.printAt(6, 7, "Generate transfer file for " + session.state.project_designator + " [ ]");
  screen.printAt(7, 12, "Do a Consolidated transfer [ ]");
  screen.printAt(8, 27, "Exit to DOS [ ]");
  // boxSelect answers with the row of the chosen box, 6 to 8; whatever is neither 6 nor 7 counts
  // as leaving.
  const int row = boxSelect(session, 6, 8, kBoxColumn, 6);
  markBox(session, row, kBoxColumn);
  return row == 6 ? ExitChoice::TRANSFER_FILE : row == 7 ? ExitChoice::CONSOLIDATION : ExitChoice::EXIT;
}

// The three questions of the header; nullopt for No at "All Correct".
std::optional<ImportHeaderLetters> askHeaderLetters(Session& session) {
  Screen& screen = session.screen();
  linkHeader(session);
  screen.printAt(5, 18, "Is the Property Type [ ] Office");
  screen.printAt(6, 39, "[ ] Retail");
  screen.printAt(7, 39, "[ ] Hotel");
  screen.printAt(8, 39, "[ ] Apartment");
  screen.printAt(9, 39, "[ ] Mixed Use");
  ImportHeaderLetters letters;
  static constexpr char kPropertyTypes[] = {'O', 'R', 'H', 'A', 'M'};
  // The row picks the letter: row 7 gives index 2, 'H' for Hotel. The letters must stay in the
  // order of the five printed lines.
  letters.property_type = kPropertyTypes[boxSelect(session, 5, 9, kBoxColumn, 5) - 5];

  screen.printAt(14, 20, "Are Expenses to be [ ] Itemized");
  screen.printAt(15, 39, "[ ] Totaled");
  const int expenses = boxSelect(session, 14, 15, kBoxColumn, 15);
  markBox(session, expenses, kBoxColumn);
  letters.expense_detail = expenses == 14 ? 'I' : 'T';

  screen.printAt(17, 20, "Is Free Rent to be [ ] Expensed");
  screen.printAt(18, 39, "[ ] Amortized");
  const int freeRent = boxSelect(session, 17, 18, kBoxColumn, 18);
  markBox(session, freeRent, kBoxColumn);
  letters.free_rent_treatment = freeRent == 17 ? 'E' : 'A';

  screen.printAt(21, 25, "All Correct ? [ ] Yes");
  screen.printAt(22, 39, "[ ] No");
  // No discards the letters, and the caller goes back to the menu rather than to the first
  // question.
  if (!confirmBox(session, 21, kBoxColumn)) return std::nullopt;
  return letters;
}

// Holds the text until a key is pressed; without the wait, endOfRun would clear it at once.
void showFailure(Session& session, const std::string& text) {
  Screen& screen = session.screen();
  linkHeader(session);
  screen.bell();
  screen.printAt(12, 1, centred(text));
  screen.printAt(14, 1, centred("Press any key to return to the operating system..."));
  anyKeyWait(session);
}

std::string runTransferImportExit(Session& session) {
  SharedState& state = session.state;
  capsLockForce(session);
  const std::string title = session.store.get(store_map::kProjectTitle);
  // An invalid designator or a transfer switch of 0 ends the run without showing the menu.
  if (!isValidDesignator(state.project_designator) || state.generate_transfer_files() == 0) return endOfRun(session);

  Drives& drives = session.drives();
  const std::string cashFlowFile = monthlyCashFlowFileName(state);
  // Goes round again just for No at "All Correct"; each other path returns.
  for (;;) {
    const ExitChoice choice = exitMenu(session);
    if (choice == ExitChoice::EXIT) return endOfRun(session);
    if (choice == ExitChoice::CONSOLIDATION) return "LRFLXCON";

    try {
      if (!drives.exists(cashFlowFile)) {
        showFailure(session, cashFlowFile + " NOT FOUND: compute a Monthly Cash Flow File first.");
        return endOfRun(session);
      }
      const std::string cashFlow = drives.readText(cashFlowFile);
      const std::optional<CashFlowFileHeader> header =
          parseCashFlowHeader(std::string_view(cashFlow).substr(0, cashFlow.find('\n')));
      // The handler below catches this too, so an unreadable header line ends in the failure
      // screen and an existing import file stays as it is.
      if (!header) throw DosError(dos::kInputPastEnd, "line 1 of " + cashFlowFile);
      const std::optional<ImportHeaderLetters> letters = askHeaderLetters(session);
      if (!letters) continue;

      const std::string importFile = transferImportFileName(state, state.project_designator);
      linkHeader(session);
      session.screen().printAt(10, 6, "Please wait while the FLOWDEX import file, " + importFile + ", is prepared...");
      const std::vector<CashFlowRow> cashFlowRows = readCashFlowRows(cashFlow, header->months, true);
      const std::string depreciationFile = depreciationFileName(state);
      // The depreciation file is optional and adds no rows when absent. Its rows are read with the
      // month count of the cash-flow header, so that they match the header written above them.
      const std::vector<CashFlowRow> depreciationRows =
          drives.exists(depreciationFile) ? readCashFlowRows(drives.readText(depreciationFile), header->months, false)
                                          : std::vector<CashFlowRow>{};
      const int fiscalOffset = importFiscalOffset(state.fiscal_year_flag() == 1, state.start_month());
      // Replaces the file as the last step, after the input has been read and the full text built:
      // an error before this leaves an earlier import file untouched.
      drives.replaceText(importFile,
                         transferImportFile(title, *header, fiscalOffset, *letters, cashFlowRows, depreciationRows));
    } catch (const DosError& error) {
      showFailure(session, dosErrorText(error) + ": no import file written.");
    }
    return endOfRun(session);
  }
}

const ProgramRegistration kRegistration{"LRKYVFLX", &runTransferImportExit};

}  // namespace

}  // namespace lr
