/*
 * Asks the questions of the yield analyses on the screen and puts their reports on screen or
 * paper. Numeric answers go through typedNumber, which tells an empty entry from a zero so that
 * each caller can decide whether to keep a default or ask again. parameterPage works on a copy of
 * the stored parameters and writes it back only when it differs, marking the session's entry mode
 * at the same time. printReport takes the top of its page from the screen itself, so the heading
 * must still be displayed when it is called.
 */
#include "compute/yield_screens.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/dos_error.h"
#include "shared/loan_records.h"
#include "shared/report_framework.h"
#include "shared/report_output.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr::yield {

namespace {

namespace yf = yield_field;

constexpr int kBoxColumn = 40;
constexpr int kPrinterLineWidth = 132;
constexpr int kParameterBoxColumn = 48;
constexpr int kPriceBasisRow = 5;
// The four bases fill rows 7 to 10 on the left of the page, while the two rates share rows 8 and 9
// to the right of them.
constexpr int kFirstBasisRow = 7;
constexpr int kCapRateRow = 8;
constexpr int kCostOfSalesRow = 9;
// Both rate labels end at column 67, so their fields start in the same column.
constexpr int kPercentColumn = 68;
constexpr int kFirstLineRow = 9;
// The lines of one screenful fill rows 9 to 21, clear of the prompt on row 23.
constexpr int kLinesPerScreen = 13;

// Each text is 32 characters long, which puts the blank of its box at column 48, under the boxes
// of the price basis. A text of another length would need padding. The order matters too, since a
// text's position is the value stored for the reversion basis.
constexpr std::array<std::string_view, 4> kReversionBases{
    "Twelve months following the sale", "Twelve months preceding the sale", "Calendar year following the sale",
    "Calendar year including the sale"};

// Code page 437 drawing characters of the parameter page.
constexpr char kCornerDown = '\xDA';
constexpr char kCornerUp = '\xC0';
constexpr char kTee = '\xC3';
constexpr char kLine = '\xC4';
constexpr char kAnglesLeft = '\xAE';
constexpr char kAnglesRight = '\xAF';

void drawParameterPage(Session& session, const YieldParameters& parameters, int purchaseMonth) {
  Screen& screen = session.screen();
  yieldHeader(session);
  // The parameters are stored as floats, and a flag is set when it is exactly 1.
  const bool grossed = parameters[yf::kNoiGrossedByLagVacancy] == 1.0f;
  const bool lessCapital = parameters[yf::kPriceLessCapitalItems] == 1.0f;
  screen.printAt(4, 1, std::string("          Sales are assumed to occur at the end of every ") +
                           std::string(saleMonthName(purchaseMonth)) + ",");
  screen.printAt(5, 1, std::string("                    with the Sales Price    ") + kCornerDown + kLine + "[ ] " +
                           kAnglesLeft + "-" + (grossed ? "Stabilized NOI" : "Net Operating Income"));
  screen.printAt(6, 1, std::string("                 determined by capitalizing ") + kCornerUp + kLine + "[ ] " +
                           kAnglesLeft + "-Cash Flow" + (lessCapital ? ", less Cap items" : ""));
  for (std::size_t i = 0; i < kReversionBases.size(); ++i) {
    // The first line gets the upper corner, the last the lower corner and the two between a tee,
    // so the branches join into one bracket.
    const char branch = i == 0 ? kCornerDown : (i + 1 == kReversionBases.size() ? kCornerUp : kTee);
    screen.printAt(kFirstBasisRow + static_cast<int>(i), 11,
                   std::string{branch, kLine} + std::string(kReversionBases[i]) + kLine + kAnglesRight + "[ ]");
  }
  screen.printAt(kCapRateRow, 59, "Cap rate:______%");
  screen.printAt(kCapRateRow, kPercentColumn, formatTemplate("##.###", parameters[yf::kCapRate]));
  screen.printAt(kCostOfSalesRow, 54, "Cost of Sales:______%");
  screen.printAt(kCostOfSalesRow, kPercentColumn, formatTemplate("##.###", parameters[yf::kCostOfSales]));
  const int priceBasis = parameters[yf::kPriceBasis] == 1.0f ? 1 : 0;
  markBox(session, kPriceBasisRow + priceBasis, kParameterBoxColumn);
  // A stored value outside 0 to 3 is brought to the nearest basis, so the mark stays within rows 7
  // to 10.
  const int basis = std::clamp(static_cast<int>(parameters[yf::kReversionBasis]), 0, 3);
  markBox(session, kFirstBasisRow + basis, kParameterBoxColumn);
}

// A percent typed over its shown value; an empty entry keeps it.
void askPercent(Session& session, int row, std::string_view prompt, float& value, double low, bool lowIncluded,
                double high) {
  Screen& screen = session.screen();
  screen.clearRow(14);
  screen.printAt(14, 11, prompt);
  for (;;) {
    const std::optional<double> typed = typedNumber(session, row, kPercentColumn, 6, 1, CharClass::Numeric);
    if (!typed) break;
    // The lower bound can be left out of the range: the cap rate refuses 0, because a sale cannot
    // be capitalized at it, while the cost of sales accepts 0. An entry out of range is asked for
    // again without a message.
    if ((lowIncluded ? *typed >= low : *typed > low) && *typed <= high) {
      value = static_cast<float>(*typed);
      break;
    }
  }
  // The value is printed again even when nothing was typed, because the entry field has covered
  // the old one with its fill characters.
  screen.printAt(row, kPercentColumn, formatTemplate("##.###", value));
  screen.clearRow(14);
}

}  // namespace

StopKey::StopKey(Session& session) : session_(session) {
  session_.keyboard().setTrap([](const Key& key) {
    // The exception rises out of whatever key wait the analysis is in, so code running under the
    // trap has to release what it holds through destructors.
    if (key.isScan(keys::kF10)) throw AnalysisStopped();
  });
}

// Without this the trap would outlast the analysis, and F10 would throw where nothing catches
// AnalysisStopped.
StopKey::~StopKey() { session_.keyboard().clearTrap(); }

void yieldHeader(Session& session) { screenHeader(session, "Yield Analyses", 2, 34); }

std::optional<double> typedNumber(Session& session, int row, int column, int width, int fillIndex, CharClass charClass) {
  session.screen().printAt(row, column, fillField(session, fillIndex, width));
  session.screen().locate(row, column);
  FieldInputRules rules;
  // An empty entry must be accepted here, as it is the way the user keeps a shown value; it comes
  // back as no value and not as 0.
  rules.acceptEmptyAlways = true;
  const FieldEntry entry = fieldInput(session, width, fillIndex, charClass, rules);
  if (entry.empty()) return std::nullopt;
  // What was typed stays in the field, the rest of its fill cleared.
  session.screen().printAt(row, column, entry.entered() + blanks(width - entry.length));
  return readNumber(entry.entered());
}

bool okay(Session& session) {
  session.screen().printAt(20, 33, "Okay? [ ] Yes");
  session.screen().printAt(21, 39, "[ ] No");
  promptLine(session);
  return confirmBox(session, 20, kBoxColumn);
}

// The table is shifted by one month, since a property bought at the start of a month and held for
// whole years is sold at the end of the month before. A purchase in March (3) takes element 2,
// February; January gives December.
std::string_view saleMonthName(int purchaseMonth) {
  static constexpr std::array<std::string_view, 12> kNames{"December", "January", "February", "March",
                                                           "April",    "May",     "June",     "July",
                                                           "August",   "September", "October", "November"};
  return kNames[static_cast<std::size_t>(std::clamp(purchaseMonth, 1, 12) - 1)];
}

ReversionSettings parameterPage(Session& session, const DataAnswers& answers, int purchaseMonth) {
  YieldParameters parameters = YieldParameters::fromStore(session.store);
  // The copy is taken before the answers and the default cap rate are put in, so that those count
  // as changes too and are stored even if the user accepts the page at once.
  const YieldParameters stored = parameters;
  parameters[yf::kPriceLessCapitalItems] = answers.less_capital_items ? 1.0f : 0.0f;
  parameters[yf::kNoiGrossedByLagVacancy] = answers.grossed_by_lag_vacancy ? 1.0f : 0.0f;
  // A cap rate of 0 means no usable rate, since saleValue returns 0 for it; the page offers 10
  // percent instead.
  if (parameters[yf::kCapRate] == 0.0f) parameters[yf::kCapRate] = 10.0f;
  // Each pass shows the page and asks for approval. A refusal leads through both choices and both
  // percents, with the values changed so far as the new defaults.
  for (;;) {
    drawParameterPage(session, parameters, purchaseMonth);
    if (okay(session)) break;
    // The approval question is removed so that it does not stand beside the boxes while they are
    // being changed.
    session.screen().clearRow(20);
    session.screen().clearRow(21);
    const int priceRow = boxSelect(session, kPriceBasisRow, kPriceBasisRow + 1, kParameterBoxColumn,
                                   kPriceBasisRow + (parameters[yf::kPriceBasis] == 1.0f ? 1 : 0));
    // The row's distance from the first one is the stored value: row 5 is 0 for operating income,
    // row 6 is 1 for cash flow.
    parameters[yf::kPriceBasis] = static_cast<float>(priceRow - kPriceBasisRow);
    // The page is drawn again after each choice so that the mark stands at the new value before
    // the next question.
    drawParameterPage(session, parameters, purchaseMonth);
    const int basisRow = boxSelect(session, kFirstBasisRow, kFirstBasisRow + 3, kParameterBoxColumn,
                                   kFirstBasisRow + std::clamp(static_cast<int>(parameters[yf::kReversionBasis]), 0, 3));
    parameters[yf::kReversionBasis] = static_cast<float>(basisRow - kFirstBasisRow);
    drawParameterPage(session, parameters, purchaseMonth);
    askPercent(session, kCapRateRow, "To input Cap Rate: Enter percent (1% to 20%) in up to 6 digits",
               parameters[yf::kCapRate], 0.0, false, 20.0);
    askPercent(session, kCostOfSalesRow, "To input Cost of Sales: Enter percent (0% to 20%) in 6 digits",
               parameters[yf::kCostOfSales], 0.0, true, 20.0);
  }
  // Written when any value changed (a change that keeps their sum included).
  if (parameters.values != stored.values) {
    parameters.toStore(session.store);
    // The program's exit tests this mode and goes through the conformation when it finds it.
    session.state.entry_mode() = mode::UPDATE_ENTRY;
  }
  return ReversionSettings::of(parameters);
}

std::optional<RunAnswers> compoundingAndLeverage(Session& session, bool askLeverage) {
  Screen& screen = session.screen();
  RunAnswers answers;
  screen.printAt(9, 13, "Shall compounding be done [ ] Monthly");
  screen.printAt(10, 39, "[ ] Annually (end period)");
  screen.printAt(11, 39, "[ ] Annually (mid period)");
  promptLine(session);
  const int compounding = boxSelect(session, 9, 11, kBoxColumn, 9);
  markBox(session, compounding, kBoxColumn);
  // Rows 9, 10 and 11 become 1, 2 and 3, the values of Compounding, so the order of the lines on
  // the screen must follow the enumeration.
  answers.compounding = static_cast<Compounding>(compounding - 8);
  if (askLeverage) {
    screen.printAt(13, 10, "Select:    All cash analysis [ ]");
    screen.printAt(14, 20, "Leveraged analysis [ ]");
    const int leverage = boxSelect(session, 13, 14, kBoxColumn, 13);
    markBox(session, leverage, kBoxColumn);
    answers.leveraged = leverage == 14;
  }
  // A refusal discards the answers and returns nothing; this function does not ask again itself.
  if (!okay(session)) return std::nullopt;
  return answers;
}

MonthIndex askPurchaseDate(Session& session, const YieldSeries& series) {
  Screen& screen = session.screen();
  const int startYear = session.state.start_year();
  const int firstMonth = series.transfer.start_month;
  const int firstYear = series.transfer.start_year;
  // The last year offered is that of the last full year counted from the start: 60 months from 90
  // allow 90 to 94. A window shorter than a year would give a year before the first, so the first
  // is the least.
  const int lastYear = std::max(firstYear, firstYear + series.window.months() / 12 - 1);
  for (;;) {
    screen.printAt(6, 43, formatTemplate("Date: ##/###", firstMonth, firstYear));
    int month = firstMonth;
    for (;;) {
      const std::optional<double> typed = typedNumber(session, 6, 49, 2, 1, CharClass::Digits);
      // An empty entry keeps the first month of the window, which is then printed over the fill
      // characters; the year below works the same way.
      if (!typed) break;
      if (*typed >= 1 && *typed <= 12) {
        month = static_cast<int>(*typed);
        break;
      }
    }
    screen.printAt(6, 49, formatTemplate("##", month));
    int year = firstYear;
    for (;;) {
      const std::optional<double> typed = typedNumber(session, 6, 52, 3, 1, CharClass::Digits);
      if (!typed) break;
      if (*typed >= firstYear && *typed <= lastYear) {
        year = static_cast<int>(*typed);
        break;
      }
    }
    screen.printAt(6, 52, formatTemplate("###", year));
    const MonthIndex purchase = (year - startYear) * 12 + month;
    // The year check alone lets through a month before the window within its first year. For a
    // window starting 6/90, an entry of 3/90 is caught here, and both month and year are asked for
    // again.
    if (purchase >= series.window.first) {
      screen.clearRow(9);
      return purchase;
    }
    screen.printAt(9, 1, formatTemplate(" Date must be on or after the start of analysis:##/###", firstMonth, firstYear));
  }
}

int askHoldingPeriod(Session& session, const YieldSeries& series) {
  // Only whole years that fit the window are offered, so 30 months allow 2; a window under 12
  // months still allows 1, as the loop could otherwise never end.
  const int longest = std::max(1, series.window.months() / 12);
  session.screen().printAt(7, 43, "Holding period __ years");
  for (;;) {
    const std::optional<double> typed = typedNumber(session, 7, 58, 2, 1, CharClass::Digits);
    // There is no default for the holding period, so an empty entry just repeats the question.
    if (typed && *typed >= 1 && *typed <= longest) {
      session.screen().printAt(7, 58, formatTemplate("##", *typed));
      return static_cast<int>(*typed);
    }
  }
}

// The remainder of a negative number is negative in C++, so 12 is added and the remainder taken
// again. Month 0 gives 12 and month 13 gives 1.
int monthOf(MonthIndex m) { return ((m - 1) % 12 + 12) % 12 + 1; }
// Taking off the month leaves a multiple of 12, so the division is exact for months before the
// start year as well: month 15 is one year on, month 0 is December of the year before.
int yearOf(MonthIndex m, int startYear) { return startYear + (m - monthOf(m)) / 12; }

std::string monthText(MonthIndex m, int startYear) {
  return formatTemplate("##/###", monthOf(m), yearOf(m, startYear));
}

void reportHeading(Session& session, std::string_view title, int column) {
  Screen& screen = session.screen();
  SharedState& state = session.state;
  screen.clear();
  const std::string projectTitle = trimmedRight(session.store.get(store_map::kProjectTitle));
  // The start moves left by half the length of the project title, so that a longer title stays
  // centered; column is where the heading would start without one. With column 40 and 20
  // characters it starts at 30, and never left of column 1.
  screen.printAt(1, std::max(1, column - static_cast<int>(projectTitle.size()) / 2), std::string(title) + projectTitle);
  const bool revision = state.show_revision() != 0;
  if (revision) screen.printAt(2, 28, revisionLine(revisionStamp(session)));
  // With both asked for, the date goes below the revision stamp.
  if (state.show_date_time() != 0) screen.printAt(revision ? 3 : 2, 33, currentDateTime(session.clock()).text());
}

bool printReport(Session& session, int lastScreenRow, const std::vector<std::string>& lines) {
  std::string bytes;
  // The heading and whatever else stands in these rows is printed exactly as displayed, with
  // trailing blanks dropped.
  for (int row = 1; row <= lastScreenRow; ++row) bytes += trimmedRight(session.screen().text(row)) + "\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  // The form feed ejects the page, so the next report starts on a new sheet.
  bytes += '\f';
  try {
    // The control bytes go straight to the printer, ahead of the channel and outside its line
    // handling.
    session.printer().send(printerControlBytes(session.state));
    // The analyses print on a printer line of 132 characters; a longer line
    // continues on the next one.
    PrinterChannel printer([&session](std::string_view text) { session.printer().send(text); }, kPrinterLineWidth,
                           [&session] { session.printer().finish(); });
    printer.write(bytes);
    // Closing inside the try block lets a printer error raised while finishing be reported like
    // one raised while writing.
    printer.close();
  } catch (const DosError&) {
    // A printer error ends in a message and false, so the caller can carry on; the screen above
    // row 25 is kept.
    Screen& screen = session.screen();
    screen.clearRow(25);
    screen.bell();
    screen.printAt(25, 24, "       PRINTER IS NOT READY       ");
    anyKeyWait(session);
    screen.clearRow(25);
    return false;
  }
  return true;
}

void showLines(Session& session, int column, const std::vector<std::string>& lines) {
  Screen& screen = session.screen();
  int row = kFirstLineRow;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The pause comes only when a further line is waiting: 13 lines are shown without one, 14 with
    // one. The last screenful stays up when the function returns.
    if (i > 0 && i % kLinesPerScreen == 0) {
      screen.printAt(23, 25, "PRESS ANY KEY TO CONTINUE......");
      anyKeyWait(session);
      // Clearing runs down to row 23 to take the prompt away along with the old lines.
      for (int r = kFirstLineRow; r <= 23; ++r) screen.clearRow(r);
      row = kFirstLineRow;
    }
    screen.printAt(row++, column, lines[i]);
  }
}

bool printerAsked(Session& session) {
  Screen& screen = session.screen();
  screen.clearRow(25);
  screen.bell();
  screen.printAt(25, 12, "Press P to direct to printer, any other key to Screen....");
  const Key key = anyKeyWait(session);
  screen.clearRow(25);
  // Any other key means the screen, and that key is used up by the answer.
  return key.isPlain('P') || key.isPlain('p');
}

}  // namespace lr::yield
