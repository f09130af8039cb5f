// LRRPTCF9: the monthly cash flow report from the monthly cash-flow file, with the debt service of the loan file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/monthly_cash_flow_lines.h"
#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using namespace monthly_cash_flow;

// The column between the brackets of the "[ ]" boxes. The question texts are placed to match:
// "Report Format " is 14 characters from column 25, which puts the bracket on 39 and the box on
// 40.
constexpr int kBoxColumn = 40;
// The prompts start in different columns so that their entry fields all begin here: 25 characters
// from column 15, 23 from column 17 and 20 from column 20. Changing the length of a prompt means
// moving its start column.
constexpr int kFieldColumn = 40;
constexpr int kShaded = 0;
constexpr int kUnderscore = 1;

const std::string kStopLine = "                         [F10] = Return to Report Menu                         ";
const std::string kEnter(glyph::kEnter);

// The line width and the column headings are not set here, because they differ by block;
// MonthlyReportWriter::block fills them in before it prints.
ReportSettings monthlyReportSettings() {
  ReportSettings settings;
  settings.code = "MCF";
  settings.title = "MONTHLY CASH FLOW REPORT";
  settings.title_row = 2;
  settings.title_column = 29;
  settings.instruction.column = 4;
  settings.instruction.text = std::string(" For selection, position cursor in desired box with ") + glyph::kUpArrow +
                              " or " + glyph::kDownArrow + ", and then " + kEnter + " ";
  settings.instruction.stop_row = 24;
  settings.instruction.stop_column = 1;
  settings.instruction.stop_text = kStopLine;
  DestinationLayout& destination = settings.destination;
  destination.first_row = 7;
  destination.column = 24;
  destination.box_column = kBoxColumn;
  destination.start_row = 9;
  destination.confirm = ConfirmQuestion{18, 27, "All Correct"};
  destination.file_message_row = 12;
  destination.file_message_column = 13;
  destination.screen_legend_column = 14;
  destination.screen_legend = "[ANY KEY] = Next page    [F10] = Return to Report Menu";
  settings.printer.legend_row = 25;
  settings.printer.legend_column = 15;
  settings.printer.legend = "[ANY KEY] = Continue   [F10] = Return to Report Menu";
  settings.printer.first_row = 12;
  settings.printer.column = 8;
  settings.printer.test_form_feed = true;
  settings.printer_width = 255;  // lines never wrap
  settings.page_line_template = "PAGE ###";
  return settings;
}

// A waiting screen: the message, the F10 line on row 25, a key.
std::string waitingScreen(ReportFramework& report, int column, const std::string& message) {
  // Returns the report menu's name after the key, so the report body can end by returning this
  // call's result directly.
  Session& session = report.session();
  report.screenHeader();
  session.screen().printAt(25, 1, kStopLine);
  session.screen().printAt(13, column, message);
  anyKeyWait(session);
  return std::string(kReportMenu);
}

// "C:NAME" gives "NAME"; a name without a colon comes back unchanged.
std::string withoutDrive(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// ------------------------------------------------------------ questions

bool askDebtService(ReportFramework& report) {
  Session& session = report.session();
  report.screenHeader();
  report.instructionLine();
  session.screen().printAt(8, 24, "  Display Debt [ ] Yes");
  session.screen().printAt(9, 24, "    Service?   [ ] No");
  // The answer is the row of the chosen box, so the 8 here must stay the row on which "Yes" is
  // printed.
  return boxSelect(session, 8, 9, kBoxColumn, 9) == 8;
}

// A whole number typed into a field, or nothing for an empty entry.
std::optional<std::optional<int>> typedNumber(Session& session, int row, int width, int fill) {
  session.screen().printAt(row, kFieldColumn, fillField(session, fill, width));
  session.screen().locate(row, kFieldColumn);
  const FieldEntry entry = fieldInput(session, width, fill, CharClass::Digits);
  // The two levels of optional keep two cases apart: an empty entry is a present outer value with
  // nothing inside, for which callers may use a default, while an entry that cannot be read gives
  // no outer value and is asked again.
  if (entry.empty()) return std::optional<int>{};
  const std::optional<int> value = readWholeNumber(entry.entered());
  if (!value) return std::nullopt;
  return value;
}

// first, month and year name the same month, once as a file month and once by calendar. A range
// from PeriodScreen stays within the file, and a total_month of 0 means no total column.
struct MonthlyRange {
  int first = 1;   // file month s
  int months = 12; // n
  int month = 1;   // m0
  int year = 0;    // y0, four digits
  int total_month = 12;
};

// Asks for the start, the term and the total month on one screen, and repeats all three until the
// user confirms them. It works through references to the framework and the file header, which must
// outlive it.
class PeriodScreen {
 public:
  PeriodScreen(ReportFramework& report, const CashFlowFileHeader& header)
      : report_(report), session_(report.session()), screen_(session_.screen()), header_(header) {}

  MonthlyRange ask() {
    for (;;) {
      draw();
      MonthlyRange range;
      askStart(range);
      // The term can only be asked once the start is known: in a file of 36 months, a start at
      // file month 25 leaves 36 - 25 + 1 = 12.
      range.months = askTerm(header_.months - range.first + 1);
      range.total_month = askTotalMonth();
      screen_.clearRow(23);
      report_.instructionLine();
      // Without confirmation the loop starts over with a redrawn screen and a fresh range, so no
      // earlier answer is carried over.
      if (report_.confirm(ConfirmQuestion{18, 27, "All Correct"})) return range;
    }
  }

 private:
  void draw() {
    report_.screenHeader();
    screen_.printAt(23, 1, kStopLine);
    // This note stays on row 25 during the first two questions; askTotalMonth replaces it with its
    // own.
    screen_.printAt(25, 13,
                    formatTemplate("NOTE:  Analysis begins ##/#### with a term of ### months.", header_.start_month,
                                   1900 + header_.start_year, header_.months));
  }

  void instruction(int column, const std::string& text) {
    screen_.clearRow(24);
    screen_.printAt(24, column, text);
  }

  // The start month and year; a month the file does not hold asks for the
  // month again.
  void askStart(MonthlyRange& range) {
    // Two positions for the month from column 40, the slash on 42 and three for the year from 43,
    // the column the year entry below uses.
    const std::string shades = fillField(session_, kShaded, 2) + "/" + fillField(session_, kShaded, 3);
    for (;;) {
      screen_.printAt(6, 15, "Report Start Month/Year: " + shades);
      instruction(28, "Enter 1 - 12, and then " + kEnter);
      int month = 0;
      for (;;) {
        const std::optional<std::optional<int>> typed = typedNumber(session_, 6, 2, kShaded);
        // There is no default here: an empty entry, an unreadable one and a month outside 1 to 12
        // all ask again.
        if (typed && *typed && **typed >= 1 && **typed <= 12) {
          month = **typed;
          break;
        }
      }
      screen_.printAt(6, kFieldColumn, formatTemplate("##", month));

      const YearBounds bounds = startYearBounds(header_, month);
      // Years are typed as a count from 1900, which is why the field has three positions: 2005 is
      // entered as 105.
      instruction(26, formatTemplate("Enter ### - ###, and then ", bounds.first - 1900, bounds.last - 1900) + kEnter);
      int year = 0;
      for (;;) {
        screen_.printAt(6, 43, fillField(session_, kShaded, 3));
        screen_.locate(6, 43);
        const FieldEntry entry = fieldInput(session_, 3, kShaded, CharClass::Digits);
        const std::optional<int> typed = readWholeNumber(entry.entered());
        if (!entry.empty() && typed && *typed + 1900 >= bounds.first && *typed + 1900 <= bounds.last) {
          year = *typed + 1900;
          break;
        }
      }
      const int first = fileMonthOf(header_, month, year);
      // The year bounds alone can let through the month just after the file. With 24 months from
      // April 1995, April 1997 is accepted as a year but is file month 25, so the month is asked
      // again.
      if (first < 1 || first > header_.months) continue;
      screen_.printAt(6, 43, formatTemplate("###", year - 1900));
      range.first = first;
      range.month = month;
      range.year = year;
      return;
    }
  }

  int askTerm(int available) {
    instruction(8, formatTemplate("Enter 1 - ###, and then ", available) + kEnter + " (or just " + kEnter +
                       " for default of 12 months.)");
    screen_.printAt(10, 17, "Report Term in Months: " + fillField(session_, kUnderscore, 3));
    for (;;) {
      const std::optional<std::optional<int>> typed = typedNumber(session_, 10, 3, kUnderscore);
      if (!typed) continue;
      const int term = typed->value_or(12);
      // An empty entry stands for 12 months and is refused when fewer are left; with 6 months
      // available the user has to type a term.
      if ((!*typed && available < 12) || term < 1 || term > available) continue;
      screen_.printAt(10, kFieldColumn, formatTemplate("###", term));
      return term;
    }
  }

  int askTotalMonth() {
    instruction(3, "Enter 0 (None) - 12, and then " + kEnter + " (or just " + kEnter + " for default month of 12.)");
    screen_.clearRow(25);
    screen_.printAt(25, 5, "NOTE:  Totals will be displayed for the period(s) ending in this month.");
    screen_.printAt(14, 20, "Report Total Month: " + fillField(session_, kUnderscore, 2));
    for (;;) {
      const std::optional<std::optional<int>> typed = typedNumber(session_, 14, 2, kUnderscore);
      if (!typed) continue;
      // An empty entry means December, whereas a typed 0 is kept as "none". With 0, reportPeriods
      // makes periods of twelve months and the blocks carry no total column.
      const int month = typed->value_or(12);
      if (month < 0 || month > 12) continue;
      if (month == 0) {
        screen_.printAt(14, kFieldColumn, "None");
      } else {
        screen_.printAt(14, kFieldColumn,
                        formatTemplate("##", month) + (month == 12 ? " (Calendar" : " (Fiscal") + " Year Basis)");
      }
      return month;
    }
  }

  ReportFramework& report_;
  Session& session_;
  Screen& screen_;
  const CashFlowFileHeader& header_;
};

// ------------------------------------------------------------ the body

class MonthlyReportWriter {
 public:
  // One writer has to serve the whole report, since its count of blocks decides which headings
  // carry a page number. The header and the range are held by reference.
  MonthlyReportWriter(ReportFramework& report, const CashFlowFileHeader& header, const MonthlyRange& range,
                      bool thousands, bool debtService)
      : report_(report), header_(header), range_(range), thousands_(thousands), debtService_(debtService) {}

  void block(const Period& period, const PeriodTable& table, const Block& block, int width) {
    Session& session = report_.session();
    SharedState& state = session.state;
    const std::vector<std::string> headings = columnHeadings(period, block);
    // The framework gets this block's width and column headings before the first line goes out,
    // replacing those of the block before.
    report_.settings().line_width = width;
    report_.settings().column_headings = headings;

    Heading heading;
    heading.title = header_.title;
    heading.width = width;
    // The first block's heading shows no page number; later ones show the page after the
    // framework's current one.
    if (blocks_ > 0) heading.page = report_.pageNumber() + 1;
    if (state.show_designator() == 1) heading.designator = state.project_designator;
    if (state.show_revision() == 1) heading.revision = revisionLine(revisionStamp(session));
    heading.thousands = thousands_;
    heading.month = range_.month;
    heading.year = range_.year;
    heading.months = range_.months;
    if (state.show_date_time() != 0) heading.date_time = currentDateTime(session.clock()).text();
    std::vector<std::string> lines = headingLines(heading);
    lines.insert(lines.end(), headings.begin(), headings.end());
    for (const std::string& text : lines) report_.line(text);
    // The heading was sent line by line without a room test, so the page state is set by hand
    // afterwards: page 1 for the first block, and as lines used the heading together with the
    // column headings. The room tests below start from these values.
    report_.setPageNumber(heading.page.value_or(1));
    report_.setLinesUsed(static_cast<int>(lines.size()));

    for (const BlockLine& line : blockLines(table, block, thousands_, debtService_)) {
      switch (line.fit) {
        // The room test comes before the line is printed. CHECK_TWO asks for two lines so that a
        // heading and its FOLLOWS line, which makes no test of its own, stay together.
        case LineFit::CHECK:
          report_.block(1);
          break;
        case LineFit::CHECK_TWO:
          report_.block(2);
          break;
        case LineFit::FOLLOWS:
          break;
        case LineFit::COUNTED:
          report_.countedLine(line.text);
          // countedLine has already been given the text, so the line() call after the switch must
          // be skipped or the line would go out twice.
          continue;
      }
      report_.line(line.text);
    }
    // Each block ends its page, so the next one begins with a full heading. The count goes up only
    // after the heading above has used it.
    report_.endPage();
    ++blocks_;
  }

 private:
  ReportFramework& report_;
  const CashFlowFileHeader& header_;
  const MonthlyRange& range_;
  bool thousands_;
  bool debtService_;
  // Blocks finished so far; 0 marks the first.
  int blocks_ = 0;
};

std::string monthlyReportBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  Drives& drives = session.drives();

  const std::string fileName = monthlyCashFlowFileName(state);
  if (!drives.exists(fileName)) {
    return waitingScreen(report, 7,
                         formatTemplate("The FLOWDEX Interface File, \\         \\, was not found on drive \\\\.",
                                        withoutDrive(fileName), state.data_drive));
  }
  const std::string content = drives.readText(fileName);
  // If the file has no line break, find gives npos and the whole content is taken as the header
  // line.
  const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(content.substr(0, content.find('\n')));
  if (!header) throw DosError(dos::kInputPastEnd, "line 1 of " + fileName);
  // Shorter files end here, so the code below can rely on at least twelve months in the file.
  if (header->months < 12) {
    return waitingScreen(report, 8,
                         formatTemplate("The FLOWDEX Interface File, \\         \\, contains only ### months.",
                                        withoutDrive(fileName), header->months));
  }
  const std::vector<CashFlowRow> rows = readCashFlowRows(content, header->months, true);

  const std::string loanFile = loanParticipationFileName(state);
  // The question appears only when the loan file exists; without it the report runs with no debt
  // service and no net cash flow line.
  const bool debtService = drives.exists(loanFile) && askDebtService(report);
  std::vector<LoanFileRow> loanRows;
  if (debtService) loanRows = readLoanParticipationRows(drives.readText(loanFile), header->months);

  const MonthlyRange range = PeriodScreen(report, *header).ask();

  bool thousands = false;
  // The format question is asked from within the destination dialogue, and the answer reaches this
  // function through the captured variable. It must be set before the writer is made, which copies
  // it.
  report.chooseDestination([&](ReportDestination) {
    Screen& screen = session.screen();
    screen.printAt(13, 25, "Report Format [ ] Standard");
    screen.printAt(14, 25, "              [ ] Thousands (000's)");
    const int row = boxSelect(session, 13, 14, kBoxColumn, 13);
    markBox(session, row, kBoxColumn);
    thousands = row == 14;
  });
  int figureColumns = report.figureColumns();
  if (range.total_month + header->months < figureColumns) figureColumns = std::max(range.total_month + header->months, 5);
  // The width and the blocks below must come from the same column count, or the headings would be
  // centred for a different width than the amounts take up.
  const int width = lineWidth(figureColumns);

  const AnalysisCalendar calendar = AnalysisCalendar::of(state);
  const std::vector<BackgroundItem> incomes = miscIncomeItems(session);
  MonthlyReportWriter writer(report, *header, range, thousands, debtService);
  // The last file month is included: a start at 25 with 12 months ends at 36.
  const int last = range.first + range.months - 1;
  for (const Period& period : reportPeriods(range.first, last, range.month, range.year, range.total_month)) {
    PeriodTable table = periodTable(rows, period);
    for (const BackgroundItem& income : incomes) {
      // An income with no value in the years the period touches adds no line, so the set of
      // incomes shown can differ between periods.
      if (std::optional<Row> row = miscIncomeRow(income, period, calendar)) table.misc_incomes.push_back(std::move(*row));
    }
    if (debtService) table.debt_service = debtServiceRows(loanRows, period);
    // The table must be complete at this point, because every block of the period prints from it
    // and sums its subtotals again.
    for (const Block& block : periodBlocks(period.columns, figureColumns, range.total_month != 0)) {
      writer.block(period, table, block, width);
    }
  }
  report.screenHeader();
  report.close();
  return std::string(kReportMenu);
}

std::string runMonthlyCashFlowReport(Session& session) {
  return runReport(session, monthlyReportSettings(), [](ReportFramework& report) {
    // A stopped report gets its screen header redrawn, and the exception is then passed on so that
    // runReport still sees the stop.
    try {
      return monthlyReportBody(report);
    } catch (const ReportStopped&) {
      report.screenHeader();
      throw;
    }
  });
}

// Nothing in this namespace calls runMonthlyCashFlowReport directly; this object, which pairs it
// with the program name, is what makes it reachable.
const ProgramRegistration kRegistration{"LRRPTCF9", &runMonthlyCashFlowReport};

}  // namespace

}  // namespace lr
