// The pricing matrix of the yield analyses: for each sale year the IRR over
// a range of purchase prices or going-in cap rates against a range of
// terminal cap rates, or the purchase price for a range of desired yields.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/yield_analyses.h"
#include "compute/yield_tables.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr::yield {

namespace {

// Gathers everything a pricing table needs, then computes and shows one table per sale year. The
// purchase and compounding come first, since the reversion settings and values are built from
// them; the matrix questions fix the ranges of both axes. The reversions then limit the sale years
// that can be offered, and the user picks a span within them. The question, settings and
// reversions stay the same for every year of that span; only the sale's position among the offered
// years changes from table to table.
constexpr int kFieldColumn = 52;
constexpr int kHintColumn = 60;
constexpr int kModeBoxColumn = 54;

// A value typed at column 52 of a row: one outside its range shows the
// range's hint at column 60 and is asked again. An empty entry gives
// nothing when `emptyTaken`, else it is asked again too.
std::optional<double> askValue(Session& session, int row, int width, CharClass charClass,
                               const std::function<bool(double)>& valid, std::string_view hint, bool emptyTaken) {
  Screen& screen = session.screen();
  // When `emptyTaken` is false the loop ends only with a valid value, which is why such callers
  // dereference the result without testing it.
  for (;;) {
    const std::optional<double> value =
        typedNumber(session, row, kFieldColumn, width, 1, charClass);
    if (!value && emptyTaken) {
      // Removes the hint a refused entry may have left on this row.
      screen.clearRow(row, kHintColumn);
      return std::nullopt;
    }
    if (value && valid(*value)) {
      screen.clearRow(row, kHintColumn);
      return value;
    }
    // Reached by a value out of range and also by an empty entry that is not taken.
    screen.printAt(row, kHintColumn, hint);
  }
}

// Both ends belong to the range, so a hint such as (3-30) accepts 3 and 30 themselves.
bool between(double value, double low, double high) { return value >= low && value <= high; }

// Iterations on `row` (1..most) and, for more than one, the increment on
// the row below.
void askIterations(Session& session, int row, int most, int& iterations, double& increment,
                   const std::function<bool(double)>& validIncrement, std::string_view incrementHint) {
  // The hint and the check below share `most`, so they cannot disagree: 7 gives (1-7). The entry
  // is one character wide, which holds as long as `most` is a single digit.
  const std::string hint = formatTemplate("(1-#)", most);
  const std::optional<double> count = askValue(
      session, row, 1, CharClass::Digits, [&](double v) { return between(v, 1, most); }, hint, true);
  iterations = count ? static_cast<int>(*count) : 1;
  // With one iteration there is nothing to step, so the increment stays 0 and the row below is not
  // asked.
  increment = 0.0;
  if (iterations > 1) {
    increment = *askValue(session, row + 1, 6, CharClass::Numeric, validIncrement, incrementHint, false);
  }
}

MatrixQuestion askMatrixQuestions(Session& session) {
  Screen& screen = session.screen();
  MatrixQuestion question;
  // The parameter page was on the screen before, so the lower half is emptied for these questions.
  for (int row = 12; row <= 25; ++row) screen.clearRow(row);
  screen.printAt(12, 16, "For the Terminal Cap rate, provide");
  screen.printAt(13, 22, "number of iterations (7 max) :_");
  screen.printAt(14, 22, "                   increment :______");
  const auto rateIncrement = [](double v) { return between(v, 0.01, 5); };
  askIterations(session, 13, 7, question.cap_iterations, question.cap_increment, rateIncrement, "(.01-5)");

  screen.printAt(16, 1, "    Do you want to vary Purchase Price/Cap Going In [ ] to determine IRR?");
  screen.printAt(17, 1, "                                     or specify IRR [ ] to determine Price?");
  promptLine(session);
  // The chosen row decides the mode: 17 means the IRR is given and a price is sought; 16 leads to
  // a second question on what is varied.
  const int vary = boxSelect(session, 16, 17, kModeBoxColumn, 16);
  markBox(session, vary, kModeBoxColumn);
  if (vary == 17) {
    question.mode = PricingMode::IRR_GIVEN;
  } else {
    // The second question uses the same rows and box column, so the first one has to be cleared
    // before its boxes are drawn.
    screen.clearRow(16);
    screen.clearRow(17);
    screen.printAt(16, 1, "            Do you want to specify Purchase Price ? [ ]");
    screen.printAt(17, 1, "                             or Cap Rate Going In ? [ ]");
    const int kind = boxSelect(session, 16, 17, kModeBoxColumn, 16);
    markBox(session, kind, kModeBoxColumn);
    question.mode = kind == 16 ? PricingMode::PURCHASE_PRICE : PricingMode::CAP_RATE_GOING_IN;
  }
  screen.clearRow(25);
  for (int row = 16; row <= 18; ++row) screen.clearRow(row);
  // This row reads the same for all three modes; the rows above and below it are worded by mode.
  screen.printAt(17, 1, "                     number of iterations (6 max) :_");
  if (question.mode == PricingMode::PURCHASE_PRICE) {
    screen.printAt(16, 1, "For Purchase Price(000's), provide starting value :______");
    screen.printAt(18, 1, "                                 increment(000's) :______");
    question.start = *askValue(
        session, 16, 6, CharClass::Numeric, [](double v) { return v >= 1; }, "(>1)", false);
    // The limit on the increment follows from the starting price and applies to its size, not its
    // sign: a start of 1000 takes -200 to 200, so the prices may also step down.
    const double start = question.start;
    askIterations(
        session, 17, 6, question.iterations, question.increment,
        [start](double v) { return std::fabs(v) <= start / 5.0; }, "(20% of price max)");
  } else {
    const bool irr = question.mode == PricingMode::IRR_GIVEN;
    screen.printAt(16, 1, irr ? "                  For IRR, provide starting value :______"
                              : "    For Cap Rate Going In, provide starting value :______");
    screen.printAt(18, 1, "                                        increment :______");
    // The upper limit differs by mode and has to match the hint passed with it, 30 for an IRR and
    // 20 for a cap rate.
    const double highest = irr ? 30 : 20;
    question.start = *askValue(
        session, 16, 6, CharClass::Numeric, [highest](double v) { return between(v, 3, highest); },
        irr ? "(3-30)" : "(3-20)", false);
    askIterations(session, 17, 6, question.iterations, question.increment, rateIncrement, "(.01-5)");
  }
  return question;
}

// The sale years offered for the purchase: the first is the year of the
// first sale; the last is the year of the last holding year whose
// reversion is positive.
struct SaleYears {
  int first = 0;
  int last = 0;
};
std::optional<SaleYears> offeredSaleYears(const Reversions& reversions, const YieldRun& run, int startYear) {
  int holding = reversions.holding_years;
  // With 10 holding years and a tenth reversion of zero or less, 9 years are offered.
  if (reversions.valueOf(holding) <= 0.0) --holding;
  // Without one full holding year there is no sale to offer; the caller tells the user and ends
  // the analysis.
  if (holding < 1) return std::nullopt;
  SaleYears years;
  // A purchase in January has its first sale in the same year, any later month in the next. With 9
  // holding years, a purchase in January of year 90 offers 90 to 98, and one in July offers 91 to
  // 99.
  years.first = yearOf(run.purchase, startYear) + (monthOf(run.purchase) == 1 ? 0 : 1);
  years.last = years.first + holding - 1;
  return years;
}

SaleYears askSaleYears(Session& session, const SaleYears& offered) {
  Screen& screen = session.screen();
  screen.printAt(20, 1, "Prepare Yield Table for sales in years ___ through ___" +
                            formatTemplate(" (### to ###)", offered.first, offered.last));
  SaleYears chosen;
  for (;;) {
    // The first year has no default: an empty entry or a year outside the offer is asked again
    // without a hint.
    const std::optional<double> first = typedNumber(session, 20, 40, 3, 1, CharClass::Digits);
    if (first && between(*first, offered.first, offered.last)) {
      chosen.first = static_cast<int>(*first);
      break;
    }
  }
  screen.printAt(20, 40, formatTemplate("###", chosen.first));
  for (;;) {
    const std::optional<double> last = typedNumber(session, 20, 52, 3, 1, CharClass::Digits);
    if (!last) {
      // An empty last year means a single table, for the first year alone.
      chosen.last = chosen.first;
      break;
    }
    // The last year may not lie before the chosen first, so the caller's loop over the years runs
    // at least once.
    if (between(*last, chosen.first, offered.last)) {
      chosen.last = static_cast<int>(*last);
      break;
    }
  }
  screen.printAt(20, 52, formatTemplate("###", chosen.last));
  return chosen;
}

}  // namespace

AfterAnalysis pricingMatrixAnalysis(AnalysisContext& context) {
  Session& session = context.session;
  Screen& screen = session.screen();
  const YieldSeries& series = context.series;
  const int startYear = session.state.start_year();
  YieldRun run;
  for (;;) {
    yieldHeader(session);
    screen.printAt(6, 34, "Purchase ");
    run.purchase = askPurchaseDate(session, series);
    const std::optional<RunAnswers> answers = compoundingAndLeverage(session, series.leverage_available);
    // No answer here goes back to the purchase date, which is then asked and stored again.
    if (!answers) continue;
    run.compounding = answers->compounding;
    run.leveraged = answers->leveraged;
    break;
  }
  const ReversionSettings settings = parameterPage(session, context.answers, monthOf(run.purchase));
  const MatrixQuestion question = askMatrixQuestions(session);
  // Needs both the settings and the finished run, so it follows the parameter page.
  const Reversions reversions = reversionValues(series, settings, run);
  screen.printAt(20, 1, "  N.B. For the purposes of equivalent Purchase Price/Cap going in, the system");
  screen.printAt(21, 1, std::string("       will use the first available reversion basis of ") +
                            (settings.capitalizes_cash_flow ? "CF=" : "NOI=") +
                            formatTemplate("$$#########,_.", reversions.firstBase()));
  screen.printAt(23, 26, "Press any key to continue...");
  anyKeyWait(session);
  for (int row = 20; row <= 23; ++row) screen.clearRow(row);

  // Takes the place of the notice just cleared: the sale years are asked on row 20 as well.
  const std::optional<SaleYears> offered = offeredSaleYears(reversions, run, startYear);
  if (!offered) {
    screen.bell();
    screen.printAt(20, 1, "  The Monthly Cash Flow is too short...press any key to return to Report Menu");
    anyKeyWait(session);
    return AfterAnalysis::LEAVE;
  }
  const SaleYears chosen = askSaleYears(session, *offered);
  const bool irrGiven = question.mode == PricingMode::IRR_GIVEN;
  for (int year = chosen.first; year <= chosen.last; ++year) {
    yieldHeader(session);
    screen.printAt(10, 7, "Calculating Yield Table for " + formatTemplate("####_, ", 1900 + year));
    screen.printAt(25, 28, "Press [F10] to abort...");
    // The sale is passed as its position among the offered years, not the chosen ones: with 91 to
    // 99 offered and 93 chosen first, the first table is for sale 3.
    const MatrixTable table = pricingMatrix(
        series, reversions, settings, run, question, year - offered->first + 1, [&](int row, int column) {
          screen.printAt(10, 41, formatTemplate(irrGiven ? "Desired Yield _##_, " : "Ingoing Value _##_, ", row));
          screen.printAt(10, 59, formatTemplate("Terminal Cap _##", column));
          // The callback runs while the table is being computed, so the keyboard is polled during
          // the wait.
          session.keyboard().pollKey();
        });
    reportHeading(session, "PURCHASE/SALE YIELD TABLE FOR ", 26);
    const std::vector<std::string> lines = matrixLines(series, reversions, run, question, table, startYear);
    // At most 21 lines from row 4 fill the screen down to row 24 and leave row 25 to the prompt.
    for (std::size_t i = 0; i < lines.size() && i < 21; ++i) screen.printAt(4 + static_cast<int>(i), 1, lines[i]);
    screen.bell();
    screen.printAt(25, 10, "Press P to direct to printer, any other key for next page...");
    const Key key = anyKeyWait(session);
    if (key.isPlain('P') || key.isPlain('p')) {
      screen.clearRow(25);
      // No lines are handed over because the table already stands on the screen, within rows 1 to
      // 24.
      printReport(session, 24, {});
    }
  }
  return AfterAnalysis::MENU;
}

}  // namespace lr::yield
