// The present value analysis of the yield analyses: the project's cash flow
// and its sale proceeds discounted for each possible sale, to a fixed date
// or over a fixed hold.
#include <optional>
#include <string>
#include <vector>

#include "compute/yield_analyses.h"
#include "compute/yield_tables.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr::yield {

namespace {

// Prices the possible sales of the project at discount rates the user types. The kind of analysis,
// the purchase or hold and the compounding are asked first; from them come the reversion settings
// and the sale proceeds, computed once. The loop after that asks only the two rates, builds the
// report lines and shows or prints them, so a key other than Enter reprices the same sales at new
// rates. The run and the choice travel together, and each round overwrites only the rates.
constexpr int kBoxColumn = 40;

// A discount rate typed at column 29; nothing for an empty entry. A rate
// of -100 % or below, which has no discount factor, is asked again.
std::optional<double> askRate(Session& session, int row) {
  for (;;) {
    const std::optional<double> rate = typedNumber(session, row, 29, 6, 1, CharClass::Numeric);
    // An empty entry ends the loop too, so the caller decides what it stands for; -99.9 is
    // accepted while -100 is asked again.
    if (!rate || *rate > -100.0) return rate;
  }
}

struct PresentValueRun {
  YieldRun run;
  PresentValueChoice choice;
};

PresentValueRun askRun(Session& session, const YieldSeries& series) {
  Screen& screen = session.screen();
  for (;;) {
    // The answers are made anew on each round, so nothing from an abandoned round reaches the
    // caller.
    PresentValueRun answers;
    yieldHeader(session);
    screen.printAt(6, 9, "Present value to a fixed date [ ]");
    screen.printAt(7, 22, "for a fixed hold [ ]");
    promptLine(session);
    const int kind = boxSelect(session, 6, 7, kBoxColumn, 6);
    markBox(session, kind, kBoxColumn);
    // boxSelect gives back the row of the chosen box, here 6 or 7.
    answers.choice.fixed_hold = kind == 7;
    if (answers.choice.fixed_hold) {
      answers.choice.hold_years = askHoldingPeriod(session, series);
      // A fixed hold asks for no purchase date, yet the parameter page and the reversions need
      // one, so the first month of the series stands in.
      answers.run.purchase = series.window.first;
    } else {
      answers.run.purchase = askPurchaseDate(session, series);
    }
    const std::optional<RunAnswers> run = compoundingAndLeverage(session, series.leverage_available);
    if (!run) continue;
    answers.run.compounding = run->compounding;
    answers.run.leveraged = run->leveraged;
    return answers;
  }
}

}  // namespace

AfterAnalysis presentValueAnalysis(AnalysisContext& context) {
  Session& session = context.session;
  Screen& screen = session.screen();
  const int startYear = session.state.start_year();
  PresentValueRun answers = askRun(session, context.series);
  const ReversionSettings settings = parameterPage(session, context.answers, monthOf(answers.run.purchase));
  // The reversions do not depend on the discount rates, so they stay outside the loop.
  const Reversions reversions = reversionValues(context.series, settings, answers.run);
  for (;;) {
    yieldHeader(session);
    screen.printAt(4, 1, "Discount Rate for Cash Flow:______ ");
    screen.printAt(5, 1, "Discount Rate for Residual :______ ");
    const std::optional<double> cashFlowRate = askRate(session, 4);
    // An empty cash flow rate counts as 0, and the print below shows the value actually used.
    answers.choice.cash_flow_rate = cashFlowRate.value_or(0.0);
    screen.printAt(4, 29, formatTemplate("##.###", answers.choice.cash_flow_rate));
    const std::optional<double> residualRate = askRate(session, 5);
    // An empty residual rate takes the cash flow rate, so that one must be settled first: 8.5 and
    // then nothing gives 8.5 for both.
    answers.choice.residual_rate = residualRate.value_or(answers.choice.cash_flow_rate);
    screen.printAt(5, 29, formatTemplate("##.###", answers.choice.residual_rate));

    const std::vector<std::string> lines =
        presentValueLines(context.series, reversions, answers.run, answers.choice, startYear);
    reportHeading(session, "PRESENT VALUE REPORT FOR ", 28);
    screen.printAt(5, 1, presentValueTitle(answers.run, answers.choice, settings.cap_rate, startYear));
    screen.printAt(7, 1, answers.choice.fixed_hold
                             ? "NPV ON     RESIDUAL     RESIDUAL PV    %     CASH FLOW PV   %      TOTAL PV"
                             : " SOLD      RESIDUAL     RESIDUAL PV    %     CASH FLOW PV   %      TOTAL PV");
    screen.printAt(8, 1, "------   ------------  -------------------  -------------------  ------------");
    if (printerAsked(session)) printReport(session, 8, lines);
    showLines(session, 1, lines);
    screen.bell();
    screen.printAt(25, 17, "Enter " + std::string(glyph::kEnter) + " to return to Menu, any key to reprompt...");
    const Key key = anyKeyWait(session);
    if (key.isPlain(keys::kEnter)) return AfterAnalysis::MENU;
  }
}

}  // namespace lr::yield
