// LRRPTCF2: adds the projection files of other projects to this project's own and writes the consolidated one.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/consolidated_projection.h"
#include "cashflow/projection_file.h"
#include "shared/designator.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Default destination: runConsolidatedCashFlow hands it back when F10 or a DosError ends the run
// before run() has returned.
constexpr std::string_view kReportMenu = "LRMENU40";
constexpr std::string_view kSpreadsheetFile = "LRRPTCFD";
constexpr int kPickColumn = 60;
// With 17 names on rows 4 to 20, the Exit or More line falls on row 21 at the latest, the last row
// pickProjects blanks.
constexpr int kPerPage = 17;
constexpr int kMostListed = 200;
constexpr int kUnderscore = 1;
const std::string kDefaultTitle = "CONSOLIDATED CASH FLOW";

// Thrown by the F10 trap to leave whatever prompt is waiting; runConsolidatedCashFlow catches it,
// so the prompts need no cancel result of their own.
class Stopped : public std::exception {};

class Consolidation {
 public:
  explicit Consolidation(Session& session) : session_(session), state_(session.state), screen_(session.screen()) {}

  // Reuses the stored stack when the user accepts it, otherwise builds one by picking, naming and
  // titling. Both ways meet at consolidate, and the state the spreadsheet program needs is set
  // after the file is written, so a DosError leaves the caller code and the pseudo-designator as
  // they were.
  std::string run() {
    header();
    const std::string stackFile = consolidationStackFileName(state_);
    std::optional<ConsolidationStack> stack = readConsolidationStack(session_.drives(), stackFile);
    // A refused stack is dropped here, so that a refusal and a missing stack file take the same
    // path below.
    if (stack && !useStoredStack(*stack)) stack.reset();
    if (!stack) {
      header();
      ConsolidationStack picked;
      // The anchor has to be the first entry: consolidate takes the header and the years from
      // designators.front().
      picked.designators = {state_.project_designator};
      pickProjects(picked.designators);
      // Nothing was added to the anchor, so no file is written. Caller code 0 makes
      // cashFlowNameInUse answer with the project's own designator.
      if (picked.designators.size() == 1) {
        state_.caller_code() = 0;
        return std::string(kSpreadsheetFile);
      }
      picked.pseudo_designator = askName(picked.designators);
      picked.title = askTitle();
      // The stack is stored before the consolidation runs, so if that fails, the next run can
      // still offer the same list.
      session_.drives().replaceText(stackFile, consolidationStackText(picked));
      stack = std::move(picked);
    }
    consolidate(*stack);
    // cashFlowNameInUse reads these four characters back, but only under the caller code set on
    // the next line; the two must be set together.
    session_.store.putText(kPseudoDesignatorOffset, stack->pseudo_designator, 4);
    state_.caller_code() = mode::CONSOLIDATED_CASH_FLOW;
    return std::string(kSpreadsheetFile);
  }

 private:
  void header() {
    screen_.clear();
    screen_.printAt(1, 2, "LEASORIA +gold");
    screen_.printAt(1, 67, "Project: " + state_.project_designator);
    screen_.printAt(2, 23, "CASH FLOW CONSOLIDATION PREPARATION");
    screen_.printAt(24, 23, "Press [F10] to return to Report Menu");
  }

  // Where the k-th project of the list (the anchor is 0) is shown.
  void showListed(int k, const std::string& designator) {
    // Columns of ten names, six positions apart: k = 13 goes to row 11, column 12, and the last
    // possible entry, k = 20, to row 8, column 18.
    const int row = 8 + k % 10;
    const int column = 6 + 6 * (k / 10);
    screen_.printAt(row, column, designator);
  }

  // Lists the stored projects and returns the user's answer. Column 48 is the blank between the
  // brackets of the text printed from column 30, so rewording that text means moving the box too.
  bool useStoredStack(const ConsolidationStack& stack) {
    screen_.printAt(4, 2, "Pseudo-Desig:" + stack.pseudo_designator + "   Title:" + stack.title);
    screen_.printAt(6, 1, "Files in Consolidation");
    screen_.printAt(7, 1, "----- -- -------------");
    for (std::size_t k = 0; k < stack.designators.size(); ++k) showListed(static_cast<int>(k), stack.designators[k]);
    screen_.printAt(8, 30, "Use this stack ? [ ] Yes");
    screen_.printAt(9, 30, "                 [ ] No");
    return confirmBox(session_, 8, 48);
  }

  // The projection files of the data drive other than the anchor's.
  std::vector<std::string> offeredProjects() {
    std::vector<std::string> names;
    const std::string& drive = state_.data_drive;
    // A data drive such as "C:" gives 'C'; one without a colon in second place, the empty string
    // included, gives '\0'.
    const char letter = drive.size() >= 2 && drive[1] == ':' ? drive[0] : '\0';
    std::vector<std::string> files;
    try {
      files = dirList(session_.drives(), letter, "*.KYV", kMostListed, 12);
    } catch (const DosError&) {
      // A listing that fails counts as no offers: pickProjects then shows a page with nothing but
      // Exit.
      return names;
    }
    for (std::string& file : files) {
      while (!file.empty() && file.back() == ' ') file.pop_back();
      const std::optional<std::string> designator = designatorOfFile(file, ".KYV");
      // The anchor is left out because it already heads the list.
      if (designator && *designator != state_.project_designator) names.push_back(*designator);
    }
    return names;
  }

  // Appends to a list that already holds the anchor. The loop ends on Exit or once the list has 21
  // entries, the anchor and 20 others.
  void pickProjects(std::vector<std::string>& list) {
    screen_.printAt(6, 6, "Select up to 20 files to be Consolidated:");
    showListed(0, list.front());
    screen_.printAt(3, 59, "Files:");
    const std::vector<std::string> offered = offeredProjects();
    // Rounds up: 34 offers make 2 pages, 35 make 3. The minimum of 1 keeps a page with Exit when
    // nothing is offered.
    const int pages = std::max(1, (static_cast<int>(offered.size()) + kPerPage - 1) / kPerPage);
    int page = 1;
    while (static_cast<int>(list.size()) <= kMostConsolidatedProjects) {
      for (int row = 4; row <= 21; ++row) screen_.printAt(row, kPickColumn, blanks(20));
      const int first = kPerPage * (page - 1);
      const int count = std::clamp(static_cast<int>(offered.size()) - first, 0, kPerPage);
      for (int k = 0; k < count; ++k) {
        screen_.printAt(4 + k, kPickColumn, formatTemplate("\\      \\", offered[static_cast<std::size_t>(first + k)]));
      }
      // The line under the last name is Exit or More, so a chosen row below lastRow maps back to
      // offered[first + row - 4]. On page 2, row 6 is offered[19].
      const int lastRow = 4 + count;
      screen_.printAt(lastRow, kPickColumn, page == pages ? "Exit" : "More");
      const int row = boxSelect(session_, 4, lastRow, kPickColumn - 1, 4);
      screen_.clearRow(25);
      if (row == lastRow) {
        if (page == pages) return;
        // Paging goes forward only, and cannot pass the last page because that one returns
        // instead.
        ++page;
        continue;
      }
      const std::string& picked = offered[static_cast<std::size_t>(first + row - 4)];
      // Picking a name again changes nothing; a second entry would add that project's amounts
      // twice.
      if (std::find(list.begin(), list.end(), picked) != list.end()) continue;
      list.push_back(picked);
      showListed(static_cast<int>(list.size()) - 1, picked);
    }
  }

  // The name of the consolidated file: a designator that is none of the
  // projects consolidated; an existing project's files are replaced only
  // when the user agrees.
  std::string askName(const std::vector<std::string>& list) {
    for (;;) {
      screen_.printAt(6, 6, "    Enter 4 character name for consolidated file:____");
      screen_.locate(6, 55);
      const std::string typed = fieldInput(session_, 4, kUnderscore, CharClass::Printable).entered();
      // The normalized form is what gets compared and returned. The length is tested first, then
      // the characters, then the list, which includes the anchor: taking a listed name would write
      // the result over one of its own sources.
      const std::optional<std::string> name = normalizedDesignator(typed);
      std::string refusal;
      if (typed.size() != 4) {
        refusal = "    THE FILE NAME MUST HAVE 4 CHRS!     ";
      } else if (!name) {
        refusal = "  USE FOUR LETTERS OR DIGITS, A TO Z!   ";
      } else if (std::find(list.begin(), list.end(), *name) != list.end()) {
        refusal = "THAT FILE IS SELECTED FOR CONSOLIDATION!";
      }
      if (!refusal.empty()) {
        screen_.printAt(20, 21, refusal);
        screen_.bell();
        continue;
      }
      screen_.clearRow(20);
      if (isExistingProject(*name)) {
        screen_.printAt(20, 12, "Project " + *name + " exists: replace its cash flow files? [ ] Yes");
        screen_.printAt(21, 12, std::string(47, ' ') + "[ ] No");
        const bool replace = confirmBox(session_, 20, 60);
        screen_.clearRow(20);
        screen_.clearRow(21);
        // A No starts the naming over, so the loop is left only with an unused name or one the
        // user agreed to replace.
        if (!replace) continue;
      }
      return *name;
    }
  }

  // Either file is enough, so a project that has no projection yet is noticed too.
  bool isExistingProject(const std::string& name) {
    const std::string base = state_.data_drive + name;
    return session_.drives().exists(base + ".LRS") || session_.drives().exists(base + ".KYV");
  }

  std::string askTitle() {
    screen_.printAt(6, 6, "    Enter Title:" + std::string(36, '_') + std::string(30, ' '));
    screen_.locate(6, 22);
    // Trimming first makes an entry of blanks alone count as empty, which gives the default title.
    const std::string typed = trimmedRight(fieldInput(session_, 36, kUnderscore, CharClass::Printable).entered());
    return typed.empty() ? kDefaultTitle : typed;
  }

  // A missing anchor ends the consolidation with an error, since its header sets the years; any
  // other missing project is reported and contributes nothing.
  void consolidate(const ConsolidationStack& stack) {
    Drives& drives = session_.drives();
    // A missing file gives nullopt instead of a failed read, which leaves the two callers below
    // free to treat it differently.
    const auto projectionOf = [&](const std::string& designator) -> std::optional<ProjectionFileContent> {
      const std::string file = state_.data_drive + designator + ".KYV";
      if (!drives.exists(file)) return std::nullopt;
      return readProjectionFile(drives.readText(file));
    };
    const std::optional<ProjectionFileContent> anchor = projectionOf(stack.designators.front());
    if (!anchor) throw DosError(dos::kFileNotFound, state_.data_drive + stack.designators.front() + ".KYV");
    screen_.printAt(20, 14, "Please wait while the files are being consolidated...");
    std::vector<ConsolidatedInput> inputs;
    // The anchor is part of this list as well, so its amounts are added in the same way as the
    // others'.
    for (const std::string& designator : stack.designators) {
      ConsolidatedInput input{designator, projectionOf(designator)};
      if (!input.projection) {
        screen_.clearRow(20);
        screen_.printAt(20, 25, "Projection for " + designator + " not found.");
        screen_.bell();
      }
      inputs.push_back(std::move(input));
    }
    // The text is complete before replaceText is called, so a failure while building it leaves an
    // earlier file of that name alone.
    drives.replaceText(state_.data_drive + stack.pseudo_designator + ".KYV",
                       consolidatedProjectionText(*anchor, inputs, stack.title));
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
};

void showError(Session& session, const DosError& error) {
  Screen& screen = session.screen();
  screen.bell();
  screen.clearRow(20);
  screen.clearRow(21);
  screen.printAt(20, 1, centred(dosErrorText(error)));
  screen.printAt(21, 1, centred("Press any key to return to the Report Menu..."));
  anyKeyWait(session);
}

std::string runConsolidatedCashFlow(Session& session) {
  capsLockForce(session);
  Keyboard& keyboard = session.keyboard();
  // From here until clearTrap, F10 throws out of any key wait that runs the trap.
  keyboard.setTrap([](const Key& key) {
    if (key.isScan(keys::kF10)) throw Stopped();
  });
  std::string next(kReportMenu);
  try {
    next = Consolidation(session).run();
  } catch (const Stopped&) {
  } catch (const DosError& error) {
    // The trap comes off before the message: F10 pressed at the any-key prompt would otherwise
    // throw Stopped inside this handler, where the catch beside it cannot take it.
    keyboard.clearTrap();
    showError(session, error);
  }
  keyboard.clearTrap();
  return next;
}

const ProgramRegistration kRegistration{"LRRPTCF2", &runConsolidatedCashFlow};

}  // namespace

}  // namespace lr
