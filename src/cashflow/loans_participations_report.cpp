// LRDDBT14: the loans and participations assumptions report and the amortization schedule of one loan.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/loan_report_lines.h"
#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "shared/codec.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

namespace lf = loan_field;

constexpr std::string_view kLoanMenu = "LRDDBT12";
constexpr int kBoxColumn = 40;
// Loan k stands in row 5 + k - 1, so loan 4 is in row 8, right above the assumptions row. A fifth
// loan would collide with it.
constexpr int kFirstLoanRow = 5;
constexpr int kAssumptionsRow = 9;
constexpr int kReturnRow = 10;
constexpr int kScreenBottomMargin = 2;

const std::string kStopText = "[F10] = Stop Report and return to Menu";

// Builds the settings afresh on each call. The destination step and the schedule change them
// afterwards, so one report's bottom margin or column headings do not carry over to the next.
ReportSettings loanReportSettings() {
  ReportSettings settings;
  settings.code = "LPS";
  settings.title = "Loans and Participations Reports";
  settings.title_row = 2;
  settings.title_column = 26;
  settings.exit_program = std::string(kLoanMenu);
  settings.failure_legend = "[ANY KEY] = Return to Menu";
  settings.instruction.stop_text = kStopText;
  settings.instruction.stop_column = 22;
  DestinationLayout& destination = settings.destination;
  destination.first_row = 7;
  destination.column = 24;
  destination.box_column = kBoxColumn;
  destination.start_row = 9;
  destination.confirm = ConfirmQuestion{20, 27, "All Correct"};
  destination.file_message_row = 12;
  destination.file_message_column = 13;
  destination.file_message_first = "Please wait for the Report to be completed.  It may be";
  destination.file_stop_column = 22;
  destination.file_stop_text = kStopText;
  destination.screen_legend_column = 7;
  destination.screen_legend = "[ANY KEY] = Next page   [F10] = Stop Report and return to Menu      ";
  PrinterPromptLayout& printer = settings.printer;
  printer.legend_row = 25;
  printer.legend_column = 6;
  printer.legend = "  [ANY KEY] = Continue   [F10] = Stop Report and return to Menu       ";
  printer.first_row = 12;
  printer.column = 8;
  printer.test_form_feed = true;
  printer.stop_column = 22;
  printer.stop_text = kStopText;
  settings.printer_width = 255;
  settings.lines_before_page_line = 2;
  settings.page_line_indent = 72;  // "PAGE ###" ends in column 80
  settings.lines_after_page_line = 4;
  settings.form_feed_at_end = true;
  settings.screen_page_length = 25;
  return settings;
}

// What the schedules take from the last cash-flow transfer: its window and
// the five cash-flow lines. Without a transfer the window is the whole
// analysis and the lines stay 0, so that loans are scheduled all the same.
struct TransferInputs {
  CashFlowWindow window{1, kLastAnalysisMonth};
  int window_start_year = 0;
  LoanCashFlowLines lines;
};

// Works in steps, each with its own fallback: no transfer or no usable window returns the
// defaults, and an unreadable header keeps the window but leaves the cash-flow lines at 0.
TransferInputs readTransferInputs(Session& session) {
  SharedState& state = session.state;
  Drives& drives = session.drives();
  TransferInputs inputs;
  // Set before anything is read, so that the early returns below already carry the project's own
  // start year.
  inputs.window_start_year = state.start_year();
  try {
    const std::optional<TransferWindow> transfer = readTransferWindow(drives, transferStatusFileName(state));
    if (!transfer) return inputs;
    const std::optional<CashFlowWindow> window = cashFlowWindowOf(*transfer, state.start_year());
    if (!window) return inputs;
    // Taken before the cash-flow file is opened. If that read then fails, the handler clears only
    // the lines and the transfer's window stays in force.
    inputs.window = *window;
    inputs.window_start_year = transfer->start_year;
    const std::string content = drives.readText(monthlyCashFlowFileName(state));
    // The header is the file's first line. Its month count is needed to read the rows, so it has
    // to be parsed first.
    const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(content.substr(0, content.find('\n')));
    if (!header) return inputs;
    inputs.lines.addRows(readCashFlowRows(content, header->months, true), window->first);
  } catch (const DosError&) {
    // A missing or damaged transfer file: the cash-flow lines stay 0.
    inputs.lines = LoanCashFlowLines();
  }
  return inputs;
}

// Loan numbers run from 1 and array positions from 0, so loan k is at k - 1 throughout.
std::array<LoanRecord, kLoanCount> storedLoans(const ResidentStore& store) {
  std::array<LoanRecord, kLoanCount> loans;
  for (int k = 1; k <= kLoanCount; ++k) loans[static_cast<std::size_t>(k - 1)] = LoanRecord::fromStore(store, k);
  return loans;
}

// The menu; returns the chosen row.
int menuChoice(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  report.screenHeader();
  promptLine(session, report.settings().instruction.column);
  const std::array<LoanRecord, kLoanCount> loans = storedLoans(session.store);
  for (int k = 1; k <= kLoanCount; ++k) {
    const LoanRecord& loan = loans[static_cast<std::size_t>(k - 1)];
    const int row = kFirstLoanRow + k - 1;
    // An undefined loan keeps its row, so that row and loan number always correspond.
    if (!loan.defined()) {
      screen.printAt(row, 15, "                        [ ] N/A");
      continue;
    }
    // The names line up, so that the funding note stands in one column.
    std::string entry = formatTemplate("Amort Sched for Loan _## [ ] &", k, codec::fixedWidth(trimmedRight(loan.name), 18));
    if (std::lround(loan[lf::kFundingMethod]) == static_cast<long>(FundingMethod::CASH_REQUIREMENTS)) {
      entry += "(C/F Comp Req)";
    }
    screen.printAt(row, 15, entry);
  }
  screen.printAt(kAssumptionsRow, 20, "Assumptions Report [ ]");
  screen.printAt(kReturnRow, 39, "[ ] Return to Loan/Participation Menu");
  // The range takes in the rows marked N/A as well; runLoansParticipationsReport checks the chosen
  // loan and shows the menu again if it is not defined.
  const int row = boxSelect(session, kFirstLoanRow, kReturnRow, kBoxColumn, kReturnRow);
  markBox(session, row, kBoxColumn);
  return row;
}

void chooseDestination(ReportFramework& report) {
  report.chooseDestination();
  // The margin depends on the answer just given, so it can only be set after the choice and must
  // be set before the first line is printed.
  if (report.toScreen()) report.settings().bottom_margin = kScreenBottomMargin;
}

// Lines kept on one page, followed by three empty lines.
void assumptionBlock(ReportFramework& report, const std::vector<std::string>& lines) {
  // The count covers the text lines only, not the three empty lines that follow them.
  report.block(static_cast<int>(lines.size()));
  for (const std::string& line : lines) report.line(line);
  for (int i = 0; i < 3; ++i) report.countedLine();
}

std::string assumptionsReport(ReportFramework& report) {
  Session& session = report.session();
  const ResidentStore& store = session.store;
  const int expenseCount = session.state.expense_count();
  const auto expenseMnemonic = [&](int n) -> std::string {
    // The number comes from a stored record and may exceed the expenses now in use. Four blanks
    // then fill the mnemonic's place in the line.
    if (n < 1 || n > expenseCount || !store_map::kExpenseNames.contains(n)) return blanks(4);
    return store.get(store_map::kExpenseNames.name(n));
  };
  chooseDestination(report);
  report.heading({"LOANS AND PARTICIPATIONS ASSUMPTIONS REPORT"});
  for (int k = 1; k <= kParticipationCount; ++k) {
    const ParticipationRecord participation = ParticipationRecord::fromStore(store, k);
    // Undefined records are passed over without renumbering: if only participation 2 exists, it is
    // still printed as number 2.
    if (participation.defined()) assumptionBlock(report, loan_report::participationLines(participation, k, expenseMnemonic));
  }
  const std::array<LoanRecord, kLoanCount> loans = storedLoans(store);
  for (int k = 1; k <= kLoanCount; ++k) {
    const LoanRecord& loan = loans[static_cast<std::size_t>(k - 1)];
    if (loan.defined()) assumptionBlock(report, loan_report::loanLines(loan, k));
  }
  return report.finish();
}

// Loan k with the loans before it when it refinances their balloons.
LoanSchedule scheduleOf(Session& session, int k, const TransferInputs& inputs) {
  const std::array<LoanRecord, kLoanCount> loans = storedLoans(session.store);
  const LoanRecord& loan = loans[static_cast<std::size_t>(k - 1)];
  // The context holds a pointer, so it gets a local copy. The inputs are shared by all reports of
  // one run and stay as they were read.
  LoanCashFlowLines lines = inputs.lines;
  LoanContext context;
  context.start_year = session.state.start_year();
  context.window = inputs.window;
  context.window_start_year = inputs.window_start_year;
  context.lines = &lines;
  const bool refinances = std::lround(loan[lf::kPrincipalMethod]) == static_cast<long>(PrincipalMethod::REFINANCING);
  LoanSchedule schedule;
  // A refinancing loan 3 computes loans 1, 2 and 3 in that order with the same context; otherwise
  // the loop starts at 3 and runs once. Each pass overwrites the schedule, so the one returned is
  // that of loan k.
  for (int j = refinances ? 1 : k; j <= k; ++j) schedule = computeLoan(loans[static_cast<std::size_t>(j - 1)], j, context);
  return schedule;
}

std::string scheduleReport(ReportFramework& report, int k, const TransferInputs& inputs) {
  Session& session = report.session();
  SharedState& state = session.state;
  // The schedule is computed before the destination is asked for, so an error while computing it
  // comes up before any output starts.
  const LoanSchedule schedule = scheduleOf(session, k, inputs);
  const LoanRecord loan = LoanRecord::fromStore(session.store, k);
  chooseDestination(report);
  // The column headings are put into the settings before heading() is called, since only this
  // report has them.
  report.settings().column_headings = loan_report::scheduleHeadings();
  report.heading({formatTemplate("AMORTIZATION SCHEDULE FOR LOAN _##", k)});
  const int yearEnd = loan_report::yearEndMonth(state.fiscal_year_flag() == 1, state.start_month());
  for (const std::vector<std::string>& group : loan_report::scheduleGroups(schedule, loan[lf::kStartDate], yearEnd)) {
    // Announcing the whole group first keeps the dash line, year total and empty line together.
    report.block(static_cast<int>(group.size()));
    for (const std::string& line : group) report.line(line);
  }
  return report.finish();
}

std::string runLoansParticipationsReport(Session& session) {
  // Read once, ahead of the loop, so every schedule chosen in this run rests on the same transfer
  // data. A DosError in there is handled inside the function and does not prevent the menu from
  // opening.
  const TransferInputs inputs = readTransferInputs(session);
  for (;;) {
    // Each turn gets a new framework with new settings. It is created outside the try block so
    // that the handlers below can still use it to stop or report the failure.
    ReportFramework report(session, loanReportSettings());
    try {
      const int row = menuChoice(report);
      if (row == kReturnRow) {
        // The way back to the menu program closes the report first, as no finish() has run on this
        // path.
        report.close();
        return std::string(kLoanMenu);
      }
      if (row == kAssumptionsRow) {
        assumptionsReport(report);
        continue;
      }
      // The inverse of the row formula in menuChoice: row 7 gives loan 3.
      const int k = row - kFirstLoanRow + 1;
      if (!LoanRecord::fromStore(session.store, k).defined()) continue;
      scheduleReport(report, k, inputs);
    } catch (const ReportStopped&) {
      // A stopped or failed report does not leave the loop by itself: when the handler's call
      // returns, the next turn shows the menu again.
      report.stop();
    } catch (const DosError& error) {
      report.failWith(error);
    }
  }
}

// Ties the program code to its entry function. Nothing else here refers to that function, so the
// object must stay even though its name is not used.
const ProgramRegistration kRegistration{"LRDDBT14", &runLoansParticipationsReport};

}  // namespace

}  // namespace lr
