// LRRPTCF5: the annual cash flow report from the projection file, with debt service and reversion statistics.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/annual_cash_flow_lines.h"
#include "cashflow/consolidated_projection.h"
#include "cashflow/projection_file.h"
#include "compute/loan_engine.h"
#include "compute/transfer_status_file.h"
#include "shared/report_framework.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using namespace annual_cash_flow;

// The prompts start where the blank between their brackets falls on this column: text printed at
// 24 has it 16 characters on, and the reversion question at 21 has it 19 on. Moving a prompt or
// changing its wording before the bracket means keeping that sum at 40.
constexpr int kBoxColumn = 40;
constexpr int kUnderscore = 1;
const std::string kStopText = "[F10] = Stop Report and return to Report Menu";

// Holds only what is fixed before any question is asked. The line width, page line indent and
// column headings depend on the years being printed, so AnnualReportWriter::group fills them in
// for each group.
ReportSettings annualReportSettings(const std::string& name) {
  ReportSettings settings;
  settings.code = "ACF";
  settings.file_designator = name;
  settings.title = "ANNUAL CASH FLOW REPORT";
  settings.title_row = 2;
  settings.title_column = 29;
  settings.instruction.column = 5;
  settings.instruction.stop_row = 24;
  settings.instruction.stop_column = 18;
  settings.instruction.stop_text = kStopText;
  DestinationLayout& destination = settings.destination;
  destination.first_row = 7;
  destination.column = 24;
  destination.box_column = kBoxColumn;
  destination.start_row = 9;
  destination.confirm = ConfirmQuestion{18, 24, "   All Correct"};
  destination.file_message_row = 12;
  destination.file_message_column = 13;
  destination.file_message_type = "           TYPE ";
  destination.file_stop_column = 18;
  destination.file_stop_text = kStopText;
  destination.screen_legend_column = 7;
  destination.screen_legend = "[ANY KEY] = Next page  [F10] = Stop Report and return to Report Menu";
  settings.printer.legend_column = 7;
  settings.printer.legend = "[ANY KEY] = Continue   [F10] = Stop Report and return to Report Menu";
  settings.printer.first_row = 13;
  settings.printer.column = 9;
  settings.printer.stop_column = 18;
  settings.printer.stop_text = kStopText;
  settings.page_line_template = "PAGE ##";
  settings.form_feed_at_end = true;
  return settings;
}

// Blanks before a centred heading line: a half is rounded to the even whole number.
std::string indent(double blanksCount) {
  // A heading wider than the space gives a negative count, which is held at 0 so that the text
  // starts at the left margin.
  return blanks(static_cast<int>(std::max(0.0, std::nearbyint(blanksCount))));
}

// The defaults are what a consolidated cash flow is reported with, since the questions are skipped
// for it: no debt service, no reversion and no discount rate. The thousands choice is not a
// question here; it is set later, while the destination is being chosen.
struct AnnualChoice {
  bool debt_service = false;
  bool reversion = false;
  std::optional<double> discount_rate;
  bool thousands = false;
};

// The discount rate for the NPV line: empty for none; -100 or below refused.
std::optional<double> askDiscountRate(Session& session) {
  Screen& screen = session.screen();
  for (;;) {
    screen.printAt(19, 9, "An Annual(EOP) discount rate may be entered for NPV:______%");
    screen.locate(19, 61);
    const FieldEntry entry = fieldInput(session, 6, kUnderscore, CharClass::Numeric);
    if (entry.empty()) {
      // Seven characters, to cover the six underscores and the percent sign after them.
      screen.printAt(19, 61, " none  ");
      return std::nullopt;
    }
    const std::string typed = entry.entered();
    const std::optional<std::vector<double>> number = readNumberList(trimmedField(typed));
    // Exactly one number must be read, so a list is refused as well as a word. The lower limit is
    // strict because present value divides by powers of 1 + rate/100, which is 0 at -100. A
    // refused entry rings the bell and the loop draws the prompt afresh.
    if (number && number->size() == 1 && number->front() > -100.0) return number->front();
    screen.bell();
  }
}

void showReversionBasis(Session& session, const Reversion& reversion) {
  Screen& screen = session.screen();
  screen.printAt(14, 2, std::string("To get Sales Price, capitalize the ") + (reversion.capitalizes_noi ? "NOI" : "CF") +
                            " for the 12 months " + (reversion.following ? "following " : "preceding ") + "every year");
  const std::string basis =
      formatTemplate("at ##.##% (with Sales Cost of ##.##%). Sales Price is ", reversion.cap_rate, reversion.cost_of_sales) +
      (reversion.less_capital_items ? "" : "not ") + "less Capital items." +
      (reversion.grossed_by_lag_vacancy ? " NOI will " : " NOI won't ") + "be grossed by any displayed Lag Vacancy. ";
  printWrapped(session, 15, 2, basis);
  screen.printAt(17, 1, "          These data are maintainable through the Yield Analysis.");
}

// Repeats the whole set of questions until the user confirms. The choice is declared inside the
// loop, so a rate or a tick from a rejected pass does not carry over. The debt question appears
// only when there are loan rows to show, and the discount rate is asked only with reversion
// statistics.
AnnualChoice askQuestions(ReportFramework& report, bool slots, const Reversion& reversion) {
  Session& session = report.session();
  Screen& screen = session.screen();
  for (;;) {
    AnnualChoice choice;
    report.screenHeader();
    report.instructionLine();
    if (slots) {
      screen.printAt(8, 24, "  Display Debt [ ] Yes");
      screen.printAt(9, 24, "    Service?   [ ] No");
      choice.debt_service = confirmBox(session, 8, kBoxColumn, std::nullopt, false);
    }
    screen.printAt(11, 21, "Display Reversion [ ] Yes");
    screen.printAt(12, 21, "   Statistics?    [ ] No");
    choice.reversion = confirmBox(session, 11, kBoxColumn, std::nullopt, false);
    if (choice.reversion) {
      showReversionBasis(session, reversion);
      choice.discount_rate = askDiscountRate(session);
    }
    if (report.confirm(ConfirmQuestion{21, 24, "   All Correct"})) return choice;
  }
}

// The loan and participation rows of the project's own transfer files.
DebtService readDebtService(Session& session) {
  SharedState& state = session.state;
  Drives& drives = session.drives();
  try {
    const std::optional<TransferWindow> window = readTransferWindow(drives, transferStatusFileName(state));
    const std::string loanFile = loanParticipationFileName(state);
    // An empty result means no debt service, and the caller then leaves out the question. A window
    // that starts in a year before the analysis is turned away too, as its first month would fall
    // before month 1.
    if (!window || state.start_year() > window->start_year || !drives.exists(loanFile)) return {};
    // Months are counted from 1 at January of the analysis start year. With a start year of 2020
    // and a window from April 2022, this is 2 * 12 + 4 = 28.
    const MonthIndex first = (window->start_year - state.start_year()) * 12 + window->start_month;
    return debtService(readLoanParticipationRows(drives.readText(loanFile), window->term_months), first,
                       AnalysisCalendar::of(state));
  } catch (const DosError&) {
    // A file that cannot be read counts as no debt service, so the report still runs without it.
    return {};
  }
}

// Writes the report one group of years at a time: group() sets up the page and its heading, then
// statement() adds the figures for the same years. The framework and the projection are held by
// reference and must outlive the writer.
class AnnualReportWriter {
 public:
  AnnualReportWriter(ReportFramework& report, const ProjectionFileContent& projection, const std::string& name)
      : report_(report), projection_(projection), name_(name) {}

  // The settings take this group's width and year headings before the previous page is ended. Each
  // group starts on its own page, and numbering starts again at 1 with the first.
  void group(int index, const std::vector<int>& years, const StatementOptions& options, int width) {
    Session& session = report_.session();
    SharedState& state = session.state;
    const NumberFormat& format = *options.format;
    const bool fiscal = state.fiscal_year_flag() != 0;
    const std::string yearLine = yearHeading(projection_.header, years, fiscal, format);
    ReportSettings& settings = report_.settings();
    settings.line_width = width;
    settings.page_line_indent = width + 12;
    settings.column_headings = {yearLine, "", ""};

    if (index > 0) report_.endPage();
    report_.setPageNumber(index == 0 ? 1 : report_.pageNumber() + 1);
    std::vector<std::string> lines{"", "", ""};
    const std::string& title = projection_.header.title;
    // Headings are centred on width + 20 columns, so each constant below is 20 less the length of
    // its text: the 23 letters and blanks of the plain report title give width - 3. With width 80
    // and a 20-character title the indent is 40. The cast makes this a floating division, which
    // leaves the half for indent() to round.
    std::string titleLine = indent((width - static_cast<double>(title.size()) + 20) / 2) + title;
    if (index > 0) {
      // Pads the title so that the page number starts at the same indent as the page line. The
      // larger of the two sizes is taken because resize would otherwise cut off a long title.
      titleLine.resize(static_cast<std::size_t>(std::max<int>(static_cast<int>(titleLine.size()), width + 12)), ' ');
      titleLine += formatTemplate("PAGE ##", report_.pageNumber());
    }
    lines.push_back(titleLine);
    if (state.show_designator() == 1) lines.push_back(indent((width - 4) / 2.0) + "PROJECT DESIGNATOR: " + name_);
    if (state.show_revision() == 1) lines.push_back(indent((width - 6) / 2.0) + revisionLine(revisionStamp(session)));
    lines.push_back(format.thousands ? indent((width - 11) / 2.0) + "ANNUAL CASH FLOW REPORT (000'S)"
                                     : indent((width - 3) / 2.0) + "ANNUAL CASH FLOW REPORT");
    const int year = projection_.header.first_year % 100;
    // The two year digits are written separately to keep a leading zero, so 2005 gives 05. The
    // result has seven characters, the width of the text field in the template below.
    const std::string start = formatTemplate("##", projection_.header.first_month) + "/1/" +
                              std::to_string(year / 10) + std::to_string(year % 10);
    lines.push_back(indent((width - 10) / 2.0) +
                    formatTemplate("BEGINNING \\     \\ FOR ## YEARS", start, projection_.header.years));
    if (state.show_date_time() != 0) {
      // Read once and kept, so that the groups of one report carry the same time even if printing
      // takes a while.
      if (!dateLine_) dateLine_ = currentDateTime(session.clock()).text();
      lines.push_back(indent((width + 4) / 2.0) + *dateLine_);
    }
    lines.insert(lines.end(), {"", "", "", yearLine, ""});
    for (const std::string& text : lines) report_.line(text);
    // The heading went out through line(), so the framework is told how many lines it took before
    // statement() sends its block lines.
    report_.setLinesUsed(static_cast<int>(lines.size()));
  }

  void statement(const CashFlowSeries& series, const std::vector<int>& years, const StatementOptions& options) {
    for (const std::string& text : statementLines(projection_, series, years, options)) report_.blockLine(text);
  }

 private:
  ReportFramework& report_;
  const ProjectionFileContent& projection_;
  std::string name_;
  std::optional<std::string> dateLine_;
};

std::string annualReportBody(ReportFramework& report, const std::string& name) {
  Session& session = report.session();
  SharedState& state = session.state;
  const bool consolidated = consolidatedCashFlow(session);
  // A consolidated cash flow gets no debt rows, as the transfer files belong to a single project.
  DebtService debt = consolidated ? DebtService{} : readDebtService(session);
  const AnalysisCalendar calendar = AnalysisCalendar::of(state);
  const Reversion reversion = reversionOf(YieldParameters::fromStore(session.store), state.start_year(), calendar);

  AnnualChoice choice;
  if (!consolidated) choice = askQuestions(report, !debt.empty(), reversion);

  const ProjectionFileContent projection = readProjectionFile(session.drives().readText(state.data_drive + name + ".KYV"));
  // Years between the analysis start and the first projected year, used to match the projection's
  // columns with series that count from the analysis start. A projection from 2023 in an analysis
  // from 2020 gives 3.
  const int yearOffset = projection.header.first_year - state.start_year();
  CashFlowSeries series = cashFlowSeries(projection, choice.debt_service ? &debt : nullptr, yearOffset);
  if (choice.reversion) addSalesPrices(series, reversion);

  report.chooseDestination([&](ReportDestination) {
    Screen& screen = session.screen();
    screen.printAt(13, 24, " Report Format [ ] Standard");
    screen.printAt(14, 24, "               [ ] Thousands (000's)");
    const int row = boxSelect(session, 13, 14, kBoxColumn, 13);
    markBox(session, row, kBoxColumn);
    // Written through the captured reference, so the options and the column count below must be
    // worked out after the destination has been chosen.
    choice.thousands = row == 14;
  });

  StatementOptions options;
  options.format = choice.thousands ? &thousandsFormat() : &standardFormat();
  // The options point at locals of this function, which therefore have to stay in place until the
  // last statement is written.
  options.debt = choice.debt_service ? &debt : nullptr;
  options.reversion = choice.reversion ? &reversion : nullptr;
  options.discount_rate = choice.discount_rate;
  options.year_offset = yearOffset;
  int columns = report.figureColumns();
  // The printed count is scaled by 11/8 in whole numbers: 8 columns per page become 11, and 6
  // become 8.
  if (choice.thousands) columns = report.toScreen() ? 7 : 11 * std::max<int>(1, state.columns_per_page) / 8;
  // The loop below steps by this count and would never end on 0.
  columns = std::max(1, columns);
  const int years = projection.header.years;
  // Every group uses this width, even a shorter last one, so the headings stay aligned. With 11
  // years and 8 columns, the groups are years 1 to 8 and 9 to 11, both set to 8 columns.
  const int width = std::min(columns, years) * options.format->width;

  AnnualReportWriter writer(report, projection, name);
  for (int first = 1, index = 0; first <= years; first += columns, ++index) {
    std::vector<int> group;
    for (int y = first; y <= std::min(years, first + columns - 1); ++y) group.push_back(y);
    writer.group(index, group, options, width);
    writer.statement(series, group, options);
  }
  const std::string next = report.finish();

  // The key series go to the summary file; F10 no longer stops anything.
  session.keyboard().clearTrap();
  Screen& screen = session.screen();
  const std::string summaryFile = state.data_drive + name + ".PRN";
  report.screenHeader();
  screen.printAt(25, 31, "[ANY KEY] = Continue");
  screen.printAt(12, 7, "Note:  EGI, NOI, CF, and NCF will be written out to File, " + summaryFile + ".");
  screen.bell();
  anyKeyWait(session);
  // Written only after the key press, replacing any earlier summary of the same name. It takes the
  // whole series, not the last group of years.
  session.drives().replaceText(summaryFile, cashFlowSummaryText(series));
  return next;
}

// The name is settled before the framework starts, because the settings and the report body both
// need it.
std::string runAnnualCashFlowReport(Session& session) {
  const std::string name = cashFlowNameInUse(session);
  return runReport(session, annualReportSettings(name),
                   [&](ReportFramework& report) { return annualReportBody(report, name); });
}

const ProgramRegistration kRegistration{"LRRPTCF5", &runAnnualCashFlowReport};

}  // namespace

}  // namespace lr
