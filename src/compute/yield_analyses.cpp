// LRFXLD12: the yield analyses of the project's monthly cash flow: its menu,
// the series read from the transfer files, and the way back.
#include <string>

#include "compute/yield_analyses.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using namespace yield;

// Column 40 is the blank between the brackets that drawMenu prints at columns 39 and 41. The rows
// run without a gap from 8 to 12 because boxSelect is given just the first and last of them;
// moving a menu line means changing both its text and its row here.
constexpr int kBoxColumn = 40;
constexpr int kPresentValueRow = 8;
constexpr int kPricingMatrixRow = 9;
constexpr int kInvestorYieldRow = 10;
constexpr int kLoansRow = 11;
constexpr int kReturnRow = 12;

// Back to the report menu, through the conformation when the yield
// parameters were written.
std::string leave(SharedState& state) {
  // The mode is set to FIRST_ENTRY when the program starts, and parameterPage changes it to
  // UPDATE_ENTRY when it stores changed parameters. It therefore tells whether the conformation
  // has to run first.
  if (state.entry_mode() == mode::FIRST_ENTRY) return "LRMENU40";
  state.continuation_code() = mode::CONFORM_THEN_REPORT_MENU;
  return "LRCONVA5";
}

std::string failure(Session& session, int column, std::string_view message) {
  Screen& screen = session.screen();
  yieldHeader(session);
  screen.printAt(10, column, message);
  screen.printAt(11, 18, "Press any key to return to the Report Menu...");
  anyKeyWait(session);
  return leave(session.state);
}

DataAnswers askDataQuestions(Session& session) {
  Screen& screen = session.screen();
  DataAnswers answers;
  promptLine(session);
  screen.printAt(12, 14, "Shall NOI used for reversion be grossed by Lag Vacancy ?");
  screen.printAt(14, 39, "[ ] Yes");
  screen.printAt(15, 39, "[ ] No");
  // The first answer is taken before the second question is drawn, so the user sees one question
  // at a time.
  answers.grossed_by_lag_vacancy = confirmBox(session, 14, kBoxColumn);
  screen.printAt(17, 15, "Shall Sales Price be reduced by Capital Expenditures ?");
  screen.printAt(19, 39, "[ ] Yes");
  screen.printAt(20, 39, "[ ] No");
  answers.less_capital_items = confirmBox(session, 19, kBoxColumn);
  return answers;
}

void drawMenu(Session& session, const YieldSeries& series) {
  Screen& screen = session.screen();
  yieldHeader(session);
  screen.printAt(kPresentValueRow, 1, "               Present Value Analysis [ ]");
  screen.printAt(kPricingMatrixRow, 1, "              Pricing Matrix Analysis [ ] (Purchase/Sale Yield)");
  screen.printAt(kInvestorYieldRow, 1, " Investor/Mortgagee/Participant Yield [ ]");
  screen.printAt(kLoansRow, 39, "[ ] Maintain Loans & Participations");
  screen.printAt(kReturnRow, 39, "[ ] Return to Report Menu");
  screen.printAt(16, 1, "    N.B. The current window of information available to the Yield Analysis");
  // The year is kept as an offset from 1900, so 91 is shown as 1991.
  screen.printAt(17, 1, formatTemplate("         is starting ##/#### for ### months.   This is set when reprompted",
                                       series.transfer.start_month, 1900 + series.transfer.start_year,
                                       series.window.months()));
  screen.printAt(18, 1, "         for the Transfer Status File in the Tenant Computation Prologue.");
  screen.printAt(25, 2, std::string("For Menu Selections, position cursor in desired box with ") + glyph::kUpArrow +
                            " or " + glyph::kDownArrow + ", and then " + std::string(glyph::kEnter));
}

AfterAnalysis runAnalysis(AnalysisContext& context, int row) {
  try {
    // The guard lives inside the try block, so when F10 throws AnalysisStopped its destructor has
    // already removed the key trap by the time the handler sends the user back to the menu.
    const StopKey stop(context.session);
    if (row == kPresentValueRow) return presentValueAnalysis(context);
    if (row == kPricingMatrixRow) return pricingMatrixAnalysis(context);
    // The loans and return rows are dealt with before this function is called, which leaves only
    // the investor yield row here.
    return investorYieldAnalysis(context);
  } catch (const AnalysisStopped&) {
    return AfterAnalysis::MENU;
  }
}

std::string runYieldAnalyses(Session& session) {
  SharedState& state = session.state;
  capsLockForce(session);
  // This must come before any analysis runs, since leave() reads the mode to learn whether
  // parameters were changed during this visit.
  state.entry_mode() = mode::FIRST_ENTRY;
  state.caller_code() = mode::NO_CALLER;
  yieldHeader(session);
  session.screen().setCursorVisible(false);
  session.screen().printAt(10, 17, "Please wait while the Cash Flow data is read...");
  const SeriesRead read = readYieldSeries(session);
  if (!read.series) {
    if (read.failure == SeriesFailure::NO_TRANSFER_STATUS) {
      return failure(session, 9, "A Monthly Cash Flow Compute must be done prior to this Function");
    }
    // Every failure other than a missing transfer status gets this message.
    return failure(session, 3, "Please redo the Monthly Cash Flow Compute, reprompting for the status file.");
  }
  // The two data questions are asked once, ahead of the menu, and their answers hold for each
  // analysis run until the program is left. The context refers to the series inside read, so read
  // has to outlive it.
  AnalysisContext context{session, *read.series, askDataQuestions(session)};
  for (;;) {
    state.caller_code() = mode::NO_CALLER;
    drawMenu(session, *read.series);
    const int row = boxSelect(session, kPresentValueRow, kReturnRow, kBoxColumn, kReturnRow);
    markBox(session, row, kBoxColumn);
    if (row == kLoansRow) {
      // Loans are reached without going through leave(), so the continuation code stays as it was;
      // the caller code is what records that the yield menu was the starting point.
      state.caller_code() = mode::LOANS_FROM_YIELD;
      return "LRDDBT12";
    }
    if (row == kReturnRow) return leave(state);
    // An analysis that ends with MENU falls through to the next pass, which draws the menu afresh
    // over whatever the analysis left on the screen.
    if (runAnalysis(context, row) == AfterAnalysis::LEAVE) return leave(state);
  }
}

const ProgramRegistration kRegistration{"LRFXLD12", &runYieldAnalyses};

}  // namespace

}  // namespace lr
