// LRCOMKYV: the computation prologue: the kind of computation, the transfer window and its status file, then LRCOMP.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compute/computation_engine.h"
#include "compute/transfer_status_file.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

constexpr std::string_view kTitle = "TENANT REVENUE COMPUTATION PROLOGUE";
constexpr int kTitleRow = 2;
constexpr int kTitleColumn = 23;
constexpr int kTextColumn = 5;
// The menu texts are padded with leading blanks so that, printed from column 5, the blank inside
// their brackets lands in column 40. A reworded line must keep 33 characters before " [ ]", or the
// mark is drawn outside its box.
constexpr int kBoxColumn = 40;
constexpr std::uint64_t kLeastFreeBytes = 32768;

constexpr std::string_view kReportMenu = "LRMENU40";
constexpr std::string_view kEngine = "LRCOMP";

// F10 anywhere in the prologue returns to the report menu at once.
struct PrologueStopped {};

// The trap works by exception: the handler throws out of whatever key wait is running, so no
// prompt below has to test for F10. It must be alive only while runComputationPrologue can catch
// PrologueStopped; the destructor clears it on a normal return as well as after a throw.
class F10Trap {
 public:
  explicit F10Trap(Session& session) : keyboard_(session.keyboard()) {
    keyboard_.setTrap([](const Key& key) {
      if (key.isScan(keys::kF10)) throw PrologueStopped{};
    });
  }
  ~F10Trap() { keyboard_.clearTrap(); }
  // A copy would clear the trap in its own destructor while the first object still counts on it.
  F10Trap(const F10Trap&) = delete;
  F10Trap& operator=(const F10Trap&) = delete;

 private:
  Keyboard& keyboard_;
};

// The kinds in the order of their menu rows 7 to 10.
constexpr int kFirstKindRow = 7;
// Indexed by the chosen row less kFirstKindRow, so row 9 gives index 2, the normal computation. A
// change in the order of the menu lines in chooseKind needs the same change here.
constexpr std::array<ComputationKind, 4> kKindOfRow{ComputationKind::CASH_FLOW_FILE,
                                                    ComputationKind::MONTHLY_REVENUE_FILE,
                                                    ComputationKind::NORMAL_COMPUTATION, ComputationKind::LEASE_PV_FILE};

// The mode words each kind sets and its code in the workflow hand-off file.
struct KindModes {
  std::int16_t pending_mode;
  std::int16_t caller_code;
  // True sets the recompute flag to 1; false leaves the flag as it stands and does not clear it.
  bool sets_recompute;
  int workflow_code;
};

// The revenue file and lease present value kinds share the pending mode and the workflow code of
// 5, and differ in the caller code and in whether they force a recompute. Only the cash flow file
// has workflow code 1.
KindModes modesOf(ComputationKind kind) {
  switch (kind) {
    case ComputationKind::CASH_FLOW_FILE:
      return {mode::MONTHLY_COMPUTE, mode::NO_CALLER, true, 1};
    case ComputationKind::MONTHLY_REVENUE_FILE:
      return {mode::MONTHLY_COMPUTE, mode::MONTHLY_REVENUE_FILE, true, 5};
    case ComputationKind::NORMAL_COMPUTATION:
      return {mode::NO_PENDING, mode::NO_CALLER, false, 5};
    case ComputationKind::LEASE_PV_FILE:
      return {mode::MONTHLY_COMPUTE, mode::LEASE_PV_FILE, false, 5};
  }
  // Reached only by a value outside the four kinds, which is then treated as a normal computation.
  return {mode::NO_PENDING, mode::NO_CALLER, false, 5};
}

class ComputationPrologue {
 public:
  explicit ComputationPrologue(Session& session)
      : session_(session), screen_(session.screen()), state_(session.state) {}

  // Returns the name of the program to run next: the engine when a computation is to start, the
  // report menu otherwise. The mode words are set only after the user has agreed to continue, so
  // turning back at that question leaves them alone.
  std::string run() {
    state_.computation_pass() = 0;
    screenHeader(session_, kTitle, kTitleRow, kTitleColumn);
    // This test comes before the room test because a drive that is gone would otherwise be
    // reported as one with too little room.
    if (const char drive = state_.dataDriveLetter(); !session_.drives().driveExists(drive)) {
      // A data drive that is gone has no room to measure: it is unavailable.
      showComputationNotBegun(session_, DosError(dos::kDeviceUnavailable, "data drive " + std::string(1, drive) + ":"));
      return std::string(kReportMenu);
    }
    if (!roomOnDataDrive()) return onlyNormalComputation();

    const ComputationKind kind = chooseKind();
    // Becomes true only for a cash flow file without a usable status file, or when the user asks
    // for a new window. The questions themselves wait until the computation is confirmed.
    bool promptWindow = false;
    switch (kind) {
      case ComputationKind::CASH_FLOW_FILE:
        state_.monthly_revenue_last_year() = 0;
        promptWindow = !useExistingStatusFile();
        break;
      // The last year is not reset here, unlike in the two cases around it, because a year stored
      // earlier is offered as the default.
      case ComputationKind::MONTHLY_REVENUE_FILE:
        askMonthlyRevenueLastYear();
        break;
      case ComputationKind::NORMAL_COMPUTATION:
        state_.monthly_revenue_last_year() = 0;
        break;
      case ComputationKind::LEASE_PV_FILE:
        screen_.printAt(13, kTextColumn, "Note: The Lease Present Value Computation should be done ONLY for the");
        screen_.printAt(14, kTextColumn, "      purposes of the Lease Present Value Report.   For project level");
        screen_.printAt(15, kTextColumn, "      evaluation and reporting, select one of the other computations.");
        break;
    }

    if (!continueWithComputation()) return std::string(kReportMenu);

    // A status file that cannot be written leaves the mode words as they were.
    const auto chainContext = state_.chain_context;
    const auto projectHeader = state_.project_header;
    const KindModes modes = modesOf(kind);
    state_.pending_mode() = modes.pending_mode;
    state_.caller_code() = modes.caller_code;
    if (modes.sets_recompute) state_.recompute_flag() = 1;
    rewriteWorkflowHandoff(session_.drives(), state_, modes.workflow_code);

    // With an existing status file the engine starts at once: nothing is asked, the file is not
    // rewritten and the old transfer files are not deleted here.
    if (kind != ComputationKind::CASH_FLOW_FILE || !promptWindow) return std::string(kEngine);
    try {
      askTransferStatus();
    } catch (const DosError& error) {
      state_.chain_context = chainContext;
      state_.project_header = projectHeader;
      showComputationNotBegun(session_, error);
      return std::string(kReportMenu);
    }
    // Done only after the new status file has been written, so a failed write returns to the menu
    // with the old transfer files still in place.
    deleteOldTransferFiles(session_.drives(), state_);
    return std::string(kEngine);
  }

 private:
  // Free space that cannot be measured counts as no room, as does an empty drive setting, which is
  // passed on as a null letter. Exactly 32768 bytes is enough.
  bool roomOnDataDrive() const {
    const char letter = state_.data_drive.empty() ? '\0' : state_.data_drive[0];
    const auto free = session_.drives().freeSpace(letter);
    return free && *free >= kLeastFreeBytes;
  }

  // Too little room for the transfer files: only the normal computation.
  std::string onlyNormalComputation() {
    screen_.printAt(8, kTextColumn, "        Normal Tenant Computation [ ]");
    screen_.printAt(9, kTextColumn, "            Return to Report Menu [ ]");
    screen_.printAt(12, 1, "                  Only a Normal Computation is allowed because");
    screen_.printAt(13, 1, "                   there is no room on left on the Data Drive");
    promptLine(session_);
    const int row = boxSelect(session_, 8, 9, kBoxColumn, 9);
    markBox(session_, row, kBoxColumn);
    if (row == 9) return std::string(kReportMenu);
    state_.pending_mode() = mode::NO_PENDING;
    state_.caller_code() = mode::NO_CALLER;
    return std::string(kEngine);
  }

  ComputationKind chooseKind() {
    screen_.printAt(7, kTextColumn, "Generate a Monthly Cash Flow File [ ] ");
    if (state_.generate_transfer_files() == 1) screen_.print("(FLOWDEX compute)");
    screen_.printAt(8, kTextColumn, "  Generate a Monthly Revenue File [ ] ");
    screen_.printAt(9, kTextColumn, "        Normal Tenant Computation [ ]");
    // Without a lease present value mode the selection ends at row 9, so row 10 can be neither
    // seen nor chosen.
    const bool withLeasePresentValue = state_.lease_pv_mode() != 0;
    if (withLeasePresentValue) screen_.printAt(10, kTextColumn, "  Lease Present Value Computation [ ]");
    promptLine(session_);
    const int row = boxSelect(session_, 7, withLeasePresentValue ? 10 : 9, kBoxColumn, 9);
    markBox(session_, row, kBoxColumn);
    return kKindOfRow[static_cast<std::size_t>(row - kFirstKindRow)];
  }

  // The explanation of the cash-flow file and the choice between the window
  // of the existing status file and a new one; true for the existing one.
  bool useExistingStatusFile() {
    // The kind menu occupied these rows; without clearing, its boxes would show through the
    // explanation, most plainly in row 9, where nothing new is printed.
    for (int row = 5; row <= 10; ++row) screen_.clearRow(row);
    screen_.printAt(5, 1, "   Your FLOWDEX (Monthly Cash Flow) Interface File determines the following:");
    screen_.printAt(6, 1, "          1 - Start date (month & year) of projection to be transferred");
    screen_.printAt(7, 1, "          2 - Term (years & months) of projection to be transferred");
    screen_.printAt(8, 1, "          3 - Minimum rent display                              ");
    screen_.printAt(10, 1, "   NOTE: This also specifies the window of information for the Yield Analysis.");

    // Only the head of the file is needed to show and check the window. The test for a missing
    // head must stay first, since the window is read through it.
    const auto head = readTransferStatusHead(session_.drives(), transferStatusFileName(state_));
    // A window that no longer fits the analysis is asked again like a missing one.
    if (!head || !windowFitsAnalysis(head->window, state_.start_year(), state_.start_month(),
                                     state_.analysis_years())) {
      screen_.printAt(13, kTextColumn, "No Transfer Status File exists.  You will be prompted");
      return false;
    }
    screen_.printAt(13, kTextColumn,
                    formatTemplate("Use Existing Transfer Status File [ ] (starting ##/### for ### months), or",
                                   head->window.start_month, head->window.start_year, head->window.term_months));
    screen_.printAt(14, kTextColumn, "Reprompt for Transfer Status File [ ]");
    promptLine(session_);
    const int row = boxSelect(session_, 13, 14, kBoxColumn, 13);
    markBox(session_, row, kBoxColumn);
    return row == 13;
  }

  void askMonthlyRevenueLastYear() {
    const int first = state_.start_year();
    // The start year counts as the first analysis year, hence the minus one: a start in 90 with 10
    // years allows 90 to 99, both included.
    const int last = state_.start_year() + state_.analysis_years() - 1;
    const std::string prompt = formatTemplate("Enter maximum year (### to ###) for Monthly Revenue:", first, last);
    for (;;) {
      const int current = state_.monthly_revenue_last_year();
      screen_.printAt(11, kTextColumn, prompt);
      screen_.print(current != 0 ? formatTemplate("###", current) : fillField(session_, 0, 3));
      // The 52-character prompt begins in column 5, so its field begins in column 57. Printing the
      // field leaves the cursor behind it, and this brings it back; a longer prompt needs another
      // column.
      screen_.locate(11, 57);
      const FieldEntry entry = digitsField(3);
      // Zero stands for no year stored. Then an empty entry has nothing to keep and the question
      // is repeated; otherwise Enter alone keeps the year shown.
      if (entry.empty()) {
        if (current != 0) return;
        continue;
      }
      const int year = static_cast<int>(readNumber(entry.entered()));
      if (year >= first && year <= last) {
        state_.monthly_revenue_last_year() = static_cast<std::int16_t>(year);
        return;
      }
    }
  }

  bool continueWithComputation() {
    screen_.printAt(19, kTextColumn,
                    "        Continue with Computation [ ] ([F10] will abort during computation)");
    screen_.printAt(20, kTextColumn, "            Return to Report Menu [ ] ");
    promptLine(session_);
    const int row = boxSelect(session_, 19, 20, kBoxColumn, 19);
    markBox(session_, row, kBoxColumn);
    return row == 19;
  }

  // Empty entries are let through so that each caller can give them its own meaning: take the
  // default, keep the stored value or end a list.
  FieldEntry digitsField(int width) {
    FieldInputRules rules;
    rules.acceptEmptyAlways = true;
    return fieldInput(session_, width, 0, CharClass::Digits, rules);
  }

  // An entry of digits in a field already drawn: nullopt when empty.
  std::optional<int> numberAt(int row, int column, int width) {
    screen_.locate(row, column);
    const FieldEntry entry = digitsField(width);
    if (entry.empty()) return std::nullopt;
    return static_cast<int>(readNumber(entry.entered()));
  }

  // Starts at row 3 so that the title in row 2 stays on the screen.
  void clearBelowHeader() {
    for (int row = 3; row <= 25; ++row) screen_.clearRow(row);
  }

  // The transfer window, then the minimum rent display; the status file is
  // written when both are confirmed.
  void askTransferStatus() {
    const TransferWindow window = askTransferWindow();
    std::vector<int> selected;
    const MinimumRentDisplay display = askMinimumRentDisplay(selected);
    writeTransferStatusFile(session_.drives(), transferStatusFileName(state_), window, display, selected);
  }

  TransferWindow askTransferWindow() {
    const int startYear = state_.start_year();
    const int startMonth = state_.start_month();
    const int analysisYears = state_.analysis_years();
    for (;;) {
      clearBelowHeader();
      // Months from the analysis start to December of its last year: 10 years starting in month 4
      // give 120 - 4 + 1 = 117. It is set again in each round because the chosen start is
      // subtracted from it below.
      int largest = 12 * analysisYears - startMonth + 1;

      screen_.printAt(25, 1, " Enter the start date for the transfer file (default to LR analysis start date)");
      screen_.printAt(6, 24, formatTemplate("Start Month/Year ##/###", startMonth, startYear));
      int month = startMonth;
      for (;;) {
        const auto entered = numberAt(6, 41, 2);
        month = entered.value_or(startMonth);
        if (month >= 1 && month <= 12) break;
        screen_.printAt(6, 41, formatTemplate("##", startMonth));
      }
      screen_.printAt(6, 41, formatTemplate("##", month));
      int year = startYear;
      for (;;) {
        const auto entered = numberAt(6, 44, 3);
        year = entered.value_or(startYear);
        // Counts months from January of the start year as 1. With a 10-year analysis starting in
        // year 1, month 12 of year 10 is 120 and accepted, while month 1 of year 11 is 121 and
        // refused. An accepted start therefore leaves a term of at least one month.
        const int firstMonth = (year - startYear) * 12 + month;
        const bool refused = year > startYear + analysisYears || year < startYear ||
                             (year == startYear && month < startMonth) ||
                             firstMonth > 12 * analysisYears;  // a start after the analysis
        if (!refused) break;
        screen_.printAt(6, 44, formatTemplate("###", startYear));
      }
      screen_.printAt(6, 44, formatTemplate("###", year));

      // Takes off the months skipped before the chosen start. From 117 with a start in month 4 of
      // year 1, choosing month 7 of year 3 removes 24 + 3 and leaves 90.
      largest -= (year - startYear) * 12 + month - startMonth;
      // However long the analysis, a window is held to 31 years: 480 months left become 372.
      if (largest > 372) largest = 372;
      const int term = askTerm(largest);

      screen_.printAt(17, 27, "All Correct [ ] Yes");
      screen_.printAt(18, 27, "            [ ] No");
      screen_.clearRow(25);
      promptLine(session_);
      if (confirmBox(session_, 17, 40)) return TransferWindow{term, year, month};
    }
  }

  // Needs a maximum of at least 1, or no answer could end the loop. With 90, 7 years and 6 months
  // make 90 and are accepted; 7 years and 7 months make 91 and both fields are asked again.
  int askTerm(int largest) {
    screen_.clearRow(25);
    screen_.printAt(25, 1,
                    formatTemplate("Enter the term in years and/or months with a maximum of ### months and then ",
                                   largest) +
                        std::string(glyph::kEnter));
    for (;;) {
      screen_.printAt(7, 24, "Years " + fillField(session_, 0, 2) + " and/or Months " + fillField(session_, 0, 3));
      const int years = numberAt(7, 30, 2).value_or(0);
      if (years * 12 > largest) continue;
      // Whole years that use up the maximum leave no months to ask for.
      if (years * 12 == largest) return largest;
      int term = years * 12;
      const bool defaultShown = term == 0;
      if (defaultShown) screen_.printAt(7, 47, formatTemplate("###", largest));
      const auto months = numberAt(7, 47, 3);
      // Enter alone in both fields takes the whole maximum. After a number of years, an empty
      // month field adds nothing, so 2 years stay 24 months; a typed 0 in both fields is refused
      // below.
      if (!months && defaultShown) return largest;
      term += months.value_or(0);
      if (term > 0 && term <= largest) return term;
    }
  }

  MinimumRentDisplay askMinimumRentDisplay(std::vector<int>& selected) {
    const bool grouped = state_.primary_class_count() != 0 || state_.secondary_class_count() != 0;
    for (;;) {
      clearBelowHeader();
      // Answering No repeats the questions, and askSelectedTenants only appends, so tenants from
      // the refused round must go first. The list stays empty for every display but the selected
      // tenants.
      selected.clear();
      screen_.printAt(6, 10, "Minimum Rent Display [ ] All Tenants");
      screen_.printAt(7, 10, "                     [ ] Selected Tenants");
      screen_.printAt(8, 10, "                     [ ] Lag Vacancy");
      if (grouped) screen_.printAt(9, 10, "                     [ ] Grouped Tenants");
      promptLine(session_);
      const int row = boxSelect(session_, 6, grouped ? 9 : 8, 32, 6);
      markBox(session_, row, 32);
      MinimumRentDisplay display = MinimumRentDisplay::ALL_TENANTS;
      switch (row) {
        case 7:
          display = MinimumRentDisplay::SELECTED_TENANTS;
          askSelectedTenants(selected);
          break;
        case 8:
          display = MinimumRentDisplay::LAG_VACANCY;
          break;
        case 9:
          display = askGrouping();
          break;
        default:
          break;
      }
      screen_.printAt(21, 19, "All Correct [ ] Yes");
      screen_.printAt(22, 19, "            [ ] No");
      promptLine(session_);
      if (confirmBox(session_, 21, 32)) return display;
    }
  }

  void askSelectedTenants(std::vector<int>& selected) {
    const int tenants = state_.tenant_count();
    screen_.clearRow(25);
    screen_.printAt(25, 1,
                    "For selection, enter 1 through " + numberText(tenants) + ", and then " + std::string(glyph::kEnter));
    while (static_cast<int>(selected.size()) < kMaxSelectedTenants) {
      // The row follows from the number accepted so far: the first tenant is asked in row 7, the
      // third in row 9. A refused entry does not lengthen the list, so the same row is drawn again
      // with an empty field.
      const int row = 7 + static_cast<int>(selected.size());
      screen_.printAt(row, 51, "   Tenant " + fillField(session_, 0, 3));
      const auto number = numberAt(row, 61, 3);
      if (!number) {
        // An empty entry ends the list once it holds a tenant; before that it is ignored, so a
        // selection is never empty. This way out skips the notice about the maximum.
        if (!selected.empty()) {
          screen_.clearRow(row, 51);
          return;
        }
        continue;
      }
      // A tenant already chosen is refused like a number out of range, so the list holds no
      // duplicates and keeps the order of entry.
      const bool known = std::find(selected.begin(), selected.end(), *number) != selected.end();
      if (*number < 1 || *number > tenants || known) continue;
      selected.push_back(*number);
    }
    screen_.printAt(17, 51, " (Maximum of 10 selected -");
    screen_.printAt(18, 51, "  Other Tenants grouped)");
  }

  // Called only when at least one class count is not zero, since row 9 of the display menu is
  // offered only then. With one kind of class the first and last rows coincide: 8 and 8 for
  // primary, 9 and 9 for secondary.
  MinimumRentDisplay askGrouping() {
    const bool primary = state_.primary_class_count() != 0;
    const bool secondary = state_.secondary_class_count() != 0;
    if (primary) screen_.printAt(8, 51, "   [ ] Primary");
    if (secondary) screen_.printAt(9, 51, "   [ ] Secondary");
    const int first = primary ? 8 : 9;
    const int last = secondary ? 9 : 8;
    const int row = boxSelect(session_, first, last, 55, first);
    markBox(session_, row, 55);
    return row == 8 ? MinimumRentDisplay::GROUPED_BY_PRIMARY : MinimumRentDisplay::GROUPED_BY_SECONDARY;
  }

  Session& session_;
  Screen& screen_;
  SharedState& state_;
};

std::string runComputationPrologue(Session& session) {
  // Declared outside the try block so that the trap outlasts the whole run and is cleared only
  // after a stop has been caught.
  F10Trap trap(session);
  try {
    return ComputationPrologue(session).run();
  } catch (const PrologueStopped&) {
    return std::string(kReportMenu);
  }
}

// Nothing in this namespace reads the object; constructing it at start-up ties the program name to
// the function, so it must not be removed as unused.
const ProgramRegistration kRegistration{"LRCOMKYV", &runComputationPrologue};

}  // namespace

}  // namespace lr
