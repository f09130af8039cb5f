// The investor, mortgagee and participant yield of the yield analyses: the
// IRR earned for each possible sale by the equity investor or by one
// investor who holds loans or participations of the project.
#include <optional>
#include <string>
#include <vector>

#include "compute/investor_yield.h"
#include "compute/yield_analyses.h"
#include "shared/loan_records.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr::yield {

namespace {

namespace yf = yield_field;

// The choice boxes are drawn with their bracket in column 39, which puts the mark in column 40.
constexpr int kBoxColumn = 40;
constexpr int kFirstContributionRow = 13;
// These columns follow from the text showContributions prints at column 24: 16 characters of
// label, nine places for the amount from 40, " on ", then the month at 53 and the year at 56. A
// change to that text must move them too.
constexpr int kAmountColumn = 40;
constexpr int kMonthColumn = 53;
constexpr int kYearColumn = 56;

// The lender number on row 11: empty keeps a number already chosen, 1..9
// chooses one, anything else the equity investor.
int askInvestor(Session& session, int current) {
  Screen& screen = session.screen();
  screen.printAt(11, 20, fillField(session, 0, 1) + ":Enter Lender number (0 for Equity Investor only)");
  // Shows the number that an empty entry will keep.
  if (current != 0) screen.printAt(11, 20, formatTemplate("#", current));
  screen.locate(11, 20);
  FieldInputRules rules;
  rules.acceptEmptyAlways = true;
  const FieldEntry entry = fieldInput(session, 1, 0, CharClass::Printable, rules);
  if (entry.empty()) return current;
  const char typed = entry.entered()[0];
  // Taking the first character is possible because an empty entry has already returned. A typed 0
  // or a letter gives the equity investor.
  const int investor = typed >= '1' && typed <= '9' ? typed - '0' : 0;
  screen.printAt(11, 20, formatTemplate("#", investor));
  return investor;
}

void showContributions(Session& session, const YieldParameters& parameters, int first) {
  Screen& screen = session.screen();
  for (int k = 0; k < yf::kContributionPairs; ++k) {
    const int row = kFirstContributionRow + k;
    screen.printAt(row, 24, std::string(k == 0 ? "Equity provided:" : "                ") + "_________ on __/___");
    const float amount = parameters[first + 2 * k];
    const float date = parameters[first + 2 * k + 1];
    // The blank form is printed before this test, so a row without an amount shows as empty and
    // clears what stood there.
    if (amount == 0.0f) continue;
    screen.printAt(row, kAmountColumn, formatTemplate("#########", amount));
    screen.printAt(row, kMonthColumn, formatTemplate("##/###", dateMonth(date), dateYear(date)));
  }
}

// Typing the three pairs: each empty entry keeps the stored value; a date
// outside the window becomes 0.
void typeContributions(Session& session, const YieldSeries& series, YieldParameters& parameters, int first) {
  SharedState& state = session.state;
  const int firstYear = series.transfer.start_year;
  const int lastYear = state.start_year() + state.analysis_years();
  for (int k = 0; k < yf::kContributionPairs; ++k) {
    const int row = kFirstContributionRow + k;
    // References into the parameters: what is typed takes effect at once, without a separate
    // copying step.
    float& amount = parameters[first + 2 * k];
    float& date = parameters[first + 2 * k + 1];
    if (const std::optional<double> typed = typedNumber(session, row, kAmountColumn, 9, 1, CharClass::Digits)) {
      amount = static_cast<float>(*typed);
    }
    int month = dateMonth(date);
    int year = dateYear(date);
    // An empty entry leaves the loop with the stored month; a number outside 1 to 12 is asked
    // again. The year below works the same way.
    for (;;) {
      const std::optional<double> typed = typedNumber(session, row, kMonthColumn, 2, 1, CharClass::Digits);
      if (!typed) break;
      if (*typed >= 1 && *typed <= 12) {
        month = static_cast<int>(*typed);
        break;
      }
    }
    for (;;) {
      const std::optional<double> typed = typedNumber(session, row, kYearColumn, 3, 1, CharClass::Digits);
      if (!typed) break;
      if (*typed >= firstYear && *typed <= lastYear) {
        year = static_cast<int>(*typed);
        break;
      }
    }
    // A date is the year plus the month in hundredths: month 6 of year 3 is 3.06.
    date = static_cast<float>(year) + static_cast<float>(month) / 100.0f;
    const MonthIndex m = dateMonthIndex(date, state.start_year());
    // Month and year can each be acceptable and still fall outside the window together, such as a
    // month before the start in the first year. The zero date makes the following sort drop the
    // pair.
    if (!series.window.contains(m)) date = 0.0f;
  }
}

// The contributions of the chosen investor, confirmed; false when the
// second "Okay?" is answered No.
bool contributions(Session& session, const YieldSeries& series, YieldParameters& parameters, int first) {
  session.screen().printAt(17, 18, formatTemplate("Dates must be on or after the start of analysis:##/###",
                                                  series.transfer.start_month, series.transfer.start_year));
  // Sorted even when nothing is typed, since the callers read the first pair as the earliest
  // contribution.
  sortContributions(parameters, first);
  showContributions(session, parameters, first);
  if (okay(session)) return true;
  typeContributions(session, series, parameters, first);
  // Sorted and shown again so that the second question is asked about the pairs as they will be
  // used.
  sortContributions(parameters, first);
  showContributions(session, parameters, first);
  return okay(session);
}

// The first contribution's date; else the investor's first loan or
// participation when it lies in the window; else the window's start.
MonthIndex purchaseMonth(const YieldSeries& series, const YieldParameters& parameters, int first, int investor,
                         int startYear) {
  // Relies on sorted pairs: a date in the first one is the earliest of all.
  const float date = parameters[first + 1];
  if (date != 0.0f) return dateMonthIndex(date, startYear);
  const float entry = series.investor_entry[static_cast<std::size_t>(investor)];
  // An entry before the window is passed over, because the series holds no flows for it.
  if (entry != kNoEntry && entry != 0.0f && dateMonthIndex(entry, startYear) >= series.window.first) {
    return dateMonthIndex(entry, startYear);
  }
  return series.window.first;
}

}  // namespace

// Each pass of the outer loop asks for an investor, its contributions and the run settings, then
// shows one report. The only way out is the menu choice.
AfterAnalysis investorYieldAnalysis(AnalysisContext& context) {
  Session& session = context.session;
  Screen& screen = session.screen();
  const YieldSeries& series = context.series;
  const int startYear = session.state.start_year();
  for (;;) {
    yieldHeader(session);
    // Read afresh on each pass, so changes stored by the pass before are offered again. The copy
    // below serves to detect changes.
    YieldParameters parameters = YieldParameters::fromStore(session.store);
    const YieldParameters stored = parameters;
    screen.printAt(4, 36, "Yield To:");
    screen.printAt(6, 39, "[ ] Investor/Mortgagee/Participant");
    screen.printAt(7, 39, "[ ] Return to Yield Analysis Menu");
    promptLine(session);
    // The answer is the screen row of the chosen box, so 7 means the return line.
    const int choice = boxSelect(session, 6, 7, kBoxColumn, 7);
    markBox(session, choice, kBoxColumn);
    if (choice == 7) return AfterAnalysis::MENU;

    int investor = 0;
    if (series.leverage_available) {
      // A stored number outside 1 to 9 counts as no lender; without leverage nothing is asked and
      // the equity investor is taken.
      const int current = static_cast<int>(parameters[yf::kYieldInvestor]);
      investor = askInvestor(session, current >= 1 && current <= 9 ? current : 0);
    }
    parameters[yf::kYieldInvestor] = static_cast<float>(investor);
    // The equity investor and the lenders keep their contributions in separate sets of parameters;
    // all lenders share one set.
    const int first = investor == 0 ? yf::kEquityContributions : yf::kLenderContributions;
    const bool confirmed = contributions(session, series, parameters, first);
    // Done before the confirmation is looked at, so typed values are kept for the next pass even
    // after a No. The investor number and the sorting count as changes too.
    if (parameters.values != stored.values) {
      parameters.toStore(session.store);
      session.state.entry_mode() = mode::UPDATE_ENTRY;
    }
    if (!confirmed) continue;
    // After the sort a first amount of 0 means no contributions at all, and the equity investor
    // has no other investment to measure a yield on. A lender goes on, as its loans supply one.
    if (investor == 0 && parameters[first] == 0.0f) continue;

    YieldRun run;
    run.purchase = purchaseMonth(series, parameters, first, investor, startYear);
    // Repeats until the questions are answered; there is no way back from here.
    for (;;) {
      yieldHeader(session);
      // Leverage is asked only for the equity investor.
      const std::optional<RunAnswers> answers =
          compoundingAndLeverage(session, investor == 0 && series.leverage_available);
      if (!answers) continue;
      run.compounding = answers->compounding;
      run.leveraged = answers->leveraged;
      break;
    }
    const ReversionSettings settings = parameterPage(session, context.answers, monthOf(run.purchase));

    InvestorYieldQuestion question;
    std::string name = "Equity Investor ";
    if (investor == 0) {
      const Reversions reversions = reversionValues(series, settings, run);
      question.flow = reversions.discount_series;
      question.holding_years = reversions.holding_years;
      question.reversion = reversions.value;
      if (run.leveraged) {
        for (int y = 1; y < kHoldingYearSlots; ++y) {
          // Takes off the part of the sale value that residualShare gives for the sale month; it
          // is done only for a leveraged run.
          question.reversion[static_cast<std::size_t>(y)] *= 1.0 - series.residualShare(run.purchase + 12 * y - 1);
        }
      }
    } else {
      // The sale values shared with a lender are always the leveraged ones. A copy is changed so
      // that run keeps its own answer for the report heading.
      YieldRun leveraged = run;
      leveraged.leveraged = true;
      const Reversions reversions = reversionValues(series, settings, leveraged);
      const LenderFlows lender = lenderFlows(series, session.store, investor, run.purchase, reversions);
      question.flow = discountSeries(lender.monthly, run.purchase, series.window.last, run.compounding);
      question.holding_years = reversions.holding_years;
      question.reversion = lender.reversion;
      // A lender's target starts from its loan balances at the purchase; the contribution below is
      // added to it.
      question.target = lender.initial_investment;
      name = lender.name;
    }
    // The first contribution is the investment at the purchase and belongs in the target.
    question.target += parameters[first + 1] != 0.0f ? parameters[first] : 0.0f;
    // Later contributions are paid during the holding period, so they lower the flow of their
    // month instead. With 500,000 first and 200,000 a year later, the target takes 500,000 and the
    // later month's flow drops by 200,000.
    for (int k = 1; k < yf::kContributionPairs; ++k) {
      const float amount = parameters[first + 2 * k];
      const float date = parameters[first + 2 * k + 1];
      if (amount == 0.0f || date == 0.0f) continue;
      const MonthIndex m = dateMonthIndex(date, startYear);
      if (m >= 0 && m < kSeriesLength) question.flow[static_cast<std::size_t>(m)] -= amount;
    }
    const std::vector<std::string> lines = investorYieldLines(question, run, startYear);

    reportHeading(session, "INVESTOR YIELD REPORT FOR ", 27);
    // The word for a leveraged run adds 12 characters, so the line starts 6 columns further left
    // to stay centred.
    screen.printAt(5, run.leveraged ? 21 : 27, std::string(run.leveraged ? "(Leveraged) " : "") + "Yield to " + name);
    screen.printAt(6, 17, std::string("      Date   Yrs.       Net        ") +
                              (run.monthly() ? "Monthly"
                                             : std::string("Annl(") +
                                                   (run.compounding == Compounding::ANNUAL_END ? "E)" : "M)")));
    screen.printAt(7, 17, "      Sold   Held     Proceeds       IRR");
    screen.printAt(8, 17, "     ------  ----   ------------   -------");
    if (printerAsked(session)) {
      std::vector<std::string> printed;
      // Sixteen blanks make the printed lines start in column 17, under the same headings as on
      // the screen.
      for (const std::string& line : lines) printed.push_back(std::string(16, ' ') + line);
      printReport(session, 8, printed);
    }
    showLines(session, 17, lines);
    screen.bell();
    screen.printAt(23, 25, "PRESS ANY KEY TO CONTINUE......");
    anyKeyWait(session);
  }
}

}  // namespace lr::yield
