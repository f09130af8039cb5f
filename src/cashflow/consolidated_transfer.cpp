// LRFLXCON: consolidates the transfer files of several projects into one import file and ends the run.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/consolidated_transfer_file.h"
#include "shared/designator.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// The selected names are shown 15 to a column, so 45 fill three columns.
constexpr int kMostProjects = 45;
constexpr int kMostOffered = 50;
// A full page takes rows 4 to 20, Next row 21 and Exit row 22; the blanking loop in selectProjects
// covers exactly these.
constexpr int kNamesPerPage = 17;
constexpr int kBoxColumn = 40;
constexpr int kFillBlocks = 0;
constexpr int kUnderscore = 1;
const std::string kTitleDefault = "CONSOLIDATED TRANSFER FILE";

// Carries F10 from the keyboard trap up to runConsolidatedTransfer, past the DosError handler in
// consolidate, which does not match it.
class Stopped : public std::exception {};

// Clears the whole screen, so it has to come before a step prints its own prompts. The project
// shown is the state's current designator, which askName replaces.
void consolidationHeader(Session& session) {
  Screen& screen = session.screen();
  screen.clear();
  screen.printAt(1, 2, "LEASORIA +gold");
  screen.printAt(1, 67, "Project: " + session.state.project_designator);
  screen.printAt(2, 25, "FLOWDEX INTERFACE CONSOLIDATION");
}

// The designators of the data drive with a monthly cash-flow file.
std::vector<std::string> offeredProjects(Session& session) {
  std::vector<std::string> names;
  const std::string& drive = session.state.data_drive;
  const char letter = drive.size() >= 2 && drive[1] == ':' ? drive[0] : '\0';
  std::vector<std::string> files;
  try {
    files = dirList(session.drives(), letter, "????FLX.PRN", kMostOffered, 12);
  } catch (const DosError&) {
    // A failed listing gives an empty offer, on which consolidate ends the run.
    return names;
  }
  for (const std::string& file : files) {
    // FLX must follow exactly four characters. The length test comes first because substr(4, 3)
    // throws on a name shorter than four.
    if (file.size() < 7 || file.substr(4, 3) != "FLX") continue;
    if (const std::optional<std::string> designator = normalizedDesignator(file.substr(0, 4))) {
      // Different file names may normalize to the same designator; it is offered once.
      if (std::find(names.begin(), names.end(), *designator) == names.end()) names.push_back(*designator);
    }
  }
  return names;
}

// offered must not be empty: with no names there would be 0 pages and the page step would divide
// by zero. consolidate checks this before calling. The result keeps the order of picking, which is
// also the order of the projects in the import file.
std::vector<std::string> selectProjects(Session& session, const std::vector<std::string>& offered) {
  Screen& screen = session.screen();
  consolidationHeader(session);
  screen.printAt(6, 10, "Select up to 45 files to be Consolidated:");
  screen.printAt(3, 59, "Files:");
  std::vector<std::string> selected;
  const int pages = (static_cast<int>(offered.size()) + kNamesPerPage - 1) / kNamesPerPage;
  int page = 0;
  while (static_cast<int>(selected.size()) < kMostProjects) {
    for (int row = 4; row <= 4 + kNamesPerPage + 1; ++row) screen.printAt(row, 59, blanks(21));
    const int first = page * kNamesPerPage;
    const int count = std::min(kNamesPerPage, static_cast<int>(offered.size()) - first);
    for (int k = 0; k < count; ++k) {
      screen.printAt(4 + k, 60, formatTemplate("\\      \\", offered[static_cast<std::size_t>(first + k)]));
    }
    // Next stands on every page and wraps from the last to the first, while Exit appears on the
    // last page alone.
    const bool lastPage = page == pages - 1;
    const int nextRow = 4 + count;
    screen.printAt(nextRow, 60, "Next");
    if (lastPage) screen.printAt(nextRow + 1, 60, "Exit");
    const int row = boxSelect(session, 4, lastPage ? nextRow + 1 : nextRow, 59, 4);
    if (row == nextRow) {
      page = (page + 1) % pages;
      continue;
    }
    // Reached only on the last page, since elsewhere the rows given to boxSelect end at nextRow.
    if (row == nextRow + 1) break;
    const std::string& name = offered[static_cast<std::size_t>(first + row - 4)];
    // A name already picked is passed over, so a project cannot enter the file twice.
    if (std::find(selected.begin(), selected.end(), name) != selected.end()) continue;
    const int place = static_cast<int>(selected.size());
    // Place 17, the 18th name, goes to row 10, column 10.
    screen.printAt(8 + place % 15, 5 + 5 * (place / 15), name);
    selected.push_back(name);
  }
  return selected;
}

// Asks until the name has four characters, is a valid designator and is none of the selected
// projects. Besides returning the name, it makes it the session's project designator, so the
// headers drawn afterwards show the consolidated file's name.
std::string askName(Session& session, const std::vector<std::string>& selected) {
  Screen& screen = session.screen();
  for (;;) {
    screen.printAt(6, 10, "Enter 4 character name for consolidated file:____");
    screen.locate(6, 55);
    const std::string typed = fieldInput(session, 4, kUnderscore, CharClass::Printable).entered();
    const std::optional<std::string> name = normalizedDesignator(typed);
    // The length is part of the test for choosing the message: a short entry gets the length
    // message even if its characters are wrong too.
    if (typed.size() < 4 || !name) {
      screen.printAt(20, 21, typed.size() < 4 ? "    THE FILE NAME MUST HAVE 4 CHRS!     "
                                              : "  USE FOUR LETTERS OR DIGITS, A TO Z!   ");
      screen.bell();
      continue;
    }
    if (std::find(selected.begin(), selected.end(), *name) != selected.end()) {
      screen.printAt(20, 21, "THAT FILE IS SELECTED FOR CONSOLIDATION!");
      screen.bell();
      continue;
    }
    // Wipes a refusal left from an earlier try; the messages are 40 characters wide.
    screen.printAt(20, 21, blanks(40));
    session.state.project_designator = *name;
    screen.printAt(1, 67, "Project: " + *name);
    return *name;
  }
}

std::string askTitle(Session& session) {
  Screen& screen = session.screen();
  screen.printAt(6, 10, "Enter Title:" + std::string(36, '_') + " ");
  screen.locate(6, 22);
  const std::string typed = fieldInput(session, 36, kUnderscore, CharClass::Printable).entered();
  // Trimming serves the test alone: blanks give the default title, any other entry is returned as
  // typed.
  return trimmedRight(typed).empty() ? kTitleDefault : typed;
}

ConsolidationKind askKind(Session& session) {
  Screen& screen = session.screen();
  consolidationHeader(session);
  screen.printAt(10, 6, "Shall the consolidated file hold");
  screen.printAt(11, 6, "    all detail for each Project, [ ]");
  screen.printAt(12, 6, "         or just summarized NOI? [ ]");
  // Rows 11 and 12 are the two answers, and kBoxColumn is the blank between their brackets.
  const int row = boxSelect(session, 11, 12, kBoxColumn, 12);
  markBox(session, row, kBoxColumn);
  return row == 11 ? ConsolidationKind::ALL_DETAIL : ConsolidationKind::SUMMARIZED_NOI;
}

// A month and year typed on a row; nullopt for the default (an empty month).
std::optional<ConsolidationMonth> askDate(Session& session, int row) {
  Screen& screen = session.screen();
  // A bad month is asked again without a message. Once the month is good, the inner loop repeats
  // the year alone.
  for (;;) {
    screen.locate(row, 17);
    const FieldEntry month = fieldInput(session, 2, kUnderscore, CharClass::Digits);
    // An empty month skips the year and leaves this end of the window to consolidationWindow.
    if (month.empty()) {
      screen.printAt(row, 24, blanks(25) + "DEFAULT");
      return std::nullopt;
    }
    const std::optional<int> m = readWholeNumber(month.entered());
    if (!m || *m < 1 || *m > 12) continue;
    for (;;) {
      screen.locate(row, 20);
      const std::optional<int> year =
          readWholeNumber(fieldInput(session, 3, kFillBlocks, CharClass::Digits).entered());
      // Years count from 1900, so 80 to 150 stands for 1980 to 2050.
      if (year && *year >= 80 && *year <= 150) return ConsolidationMonth{*year, *m};
    }
  }
}

// Both dates are asked again when they do not fit together. The check needs both to be typed; with
// one left to default, the projects are not read yet and consolidationWindow settles the span
// later.
std::pair<std::optional<ConsolidationMonth>, std::optional<ConsolidationMonth>> askDates(Session& session) {
  Screen& screen = session.screen();
  const std::string blocks = fillField(session, kFillBlocks, 2);
  for (;;) {
    screen.printAt(14, 6, "Begin date " + blocks + "/" + blocks + " (default to earliest beginning)");
    screen.printAt(15, 6, "  End date " + blocks + "/" + blocks + " (default to earliest ending)");
    const std::optional<ConsolidationMonth> begin = askDate(session, 14);
    const std::optional<ConsolidationMonth> end = askDate(session, 15);
    // The end must come after the beginning, so equal months are refused. The + 1 counts both end
    // months: January 1990 to December 1999 is 120 months.
    if (begin && end && (end->index() <= begin->index() || end->index() - begin->index() + 1 > kMostConsolidatedMonths)) {
      continue;
    }
    return {begin, end};
  }
}

// The two files of a project; a damaged or missing cash-flow file is an error.
ConsolidatedProject readProject(Session& session, const std::string& designator) {
  Screen& screen = session.screen();
  Drives& drives = session.drives();
  const std::string cashFlowFile = session.state.data_drive + designator + "FLX.PRN";
  screen.printAt(25, 1, blanks(79));
  screen.printAt(25, 1, "Zeroth Pass " + cashFlowFile);
  ConsolidatedProject project;
  project.designator = designator;
  const std::string text = drives.readText(cashFlowFile);
  // Takes the first line without its line feed; a text with no line feed is taken whole, because
  // find then gives npos.
  const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(std::string_view(text).substr(0, text.find('\n')));
  // One unreadable header stops the whole consolidation: the error goes up to consolidate and no
  // file is written.
  if (!header) throw DosError(dos::kInputPastEnd, "line 1 of " + cashFlowFile);
  project.header = *header;
  project.cash_flow_rows = readCashFlowRows(text, header->months, true);
  // This file is optional, and without it depreciation_rows stays empty. Its rows are read with
  // the month count of the cash-flow header.
  const std::string depreciationFile = session.state.data_drive + designator + ".$$T";
  if (drives.exists(depreciationFile)) {
    screen.printAt(25, 40, "Zeroth Pass " + depreciationFile);
    project.depreciation_rows = readCashFlowRows(drives.readText(depreciationFile), header->months, false);
  }
  return project;
}

// Needs choice.window and choice.kind to be set already, as both decide which questions appear.
void askHeaderQuestions(Session& session, ConsolidationChoice& choice) {
  Screen& screen = session.screen();
  consolidationHeader(session);
  // 12 stays for a window that begins in January and for the answer CALENDAR.
  choice.fiscal_offset = 12;
  if (choice.window.begin.month != 1) {
    screen.printAt(7, 8, "Shall the file header indicate");
    screen.printAt(8, 32, "FISCAL [ ]");
    screen.printAt(9, 27, "or CALENDAR [ ] ?");
    const int row = boxSelect(session, 8, 9, kBoxColumn, 9);
    markBox(session, row, kBoxColumn);
    // A window beginning in July with the answer FISCAL gives 6.
    if (row == 8) choice.fiscal_offset = choice.window.begin.month - 1;
  }
  // Not asked for a summarized file, for which consolidatedImportFile writes 'N' whatever stands
  // here.
  if (choice.kind == ConsolidationKind::ALL_DETAIL) {
    screen.printAt(12, 20, "Are Expenses to be [ ] Itemized");
    screen.printAt(13, 39, "[ ] Totaled");
    const int row = boxSelect(session, 12, 13, kBoxColumn, 12);
    markBox(session, row, kBoxColumn);
    choice.expense_detail = row == 12 ? 'I' : 'T';
  }
  screen.printAt(15, 20, "Is Free Rent to be [ ] Expensed");
  screen.printAt(16, 39, "[ ] Amortized");
  const int row = boxSelect(session, 15, 16, kBoxColumn, 15);
  markBox(session, row, kBoxColumn);
  // In a summarized file 'E' takes free rent out of NOI, while 'A' gives it a row of its own.
  choice.free_rent_treatment = row == 15 ? 'E' : 'A';
}

// Goes from selection to written file. The order matters: the projects are read before the window
// is fixed, because default dates come from their headers, and the header questions follow,
// because the first one depends on the window's beginning month.
std::string consolidate(Session& session) {
  consolidationHeader(session);
  const std::vector<std::string> offered = offeredProjects(session);
  if (offered.empty()) return kReturnToOperatingSystem;
  const std::vector<std::string> selected = selectProjects(session, offered);
  if (selected.empty()) return kReturnToOperatingSystem;

  ConsolidationChoice choice;
  consolidationHeader(session);
  choice.name = askName(session, selected);
  choice.title = askTitle(session);
  choice.kind = askKind(session);
  const auto [begin, end] = askDates(session);

  // Covers reading and writing together, so one missing or damaged cash-flow file gives up the
  // whole consolidation instead of leaving that project out.
  try {
    std::vector<ConsolidatedProject> projects;
    for (const std::string& designator : selected) projects.push_back(readProject(session, designator));
    choice.window = consolidationWindow(projects, begin, end);
    askHeaderQuestions(session, choice);

    const std::string fileName = transferImportFileName(session.state, choice.name);
    consolidationHeader(session);
    session.screen().printAt(10, 7, "Please wait while the files are being consolidated into " + fileName);
    // The content is built in full before replaceText is called.
    session.drives().replaceText(fileName, consolidatedImportFile(choice, projects));
  } catch (const DosError& error) {
    consolidationHeader(session);
    session.screen().bell();
    session.screen().printAt(12, 1, centred(dosErrorText(error)));
    session.screen().printAt(14, 1, centred("No consolidated file was written. Press any key..."));
    // The trap is still set here, so F10 at this prompt throws Stopped out of the handler;
    // runConsolidatedTransfer catches it.
    anyKeyWait(session);
  }
  return kReturnToOperatingSystem;
}

// Finishing, giving up on an error and pressing F10 all end alike: trap removed, screen cleared,
// back to the operating system.
std::string runConsolidatedTransfer(Session& session) {
  capsLockForce(session);
  Keyboard& keyboard = session.keyboard();
  keyboard.setTrap([](const Key& key) {
    if (key.isScan(keys::kF10)) throw Stopped();
  });
  try {
    consolidate(session);
  } catch (const Stopped&) {
  }
  keyboard.clearTrap();
  session.screen().clear();
  return kReturnToOperatingSystem;
}

const ProgramRegistration kRegistration{"LRFLXCON", &runConsolidatedTransfer};

}  // namespace

}  // namespace lr
