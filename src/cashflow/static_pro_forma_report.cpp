// LRRPTCF8: the static pro forma, two months of the monthly cash-flow file compared as annual amounts.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/cash_flow_background.h"
#include "cashflow/static_pro_forma_lines.h"
#include "compute/monthly_cash_flow_file.h"
#include "shared/codec.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using namespace static_pro_forma;

// The field columns follow from the text printed before them: the month labels have 26 characters,
// so the month field starts at 20 + 26 = 46, and two digits and a slash later the year field at
// 49. A changed label has to move these constants with it.
constexpr int kQuestionColumn = 20;
constexpr int kMonthColumn = 46;
constexpr int kYearColumn = 49;
// Both texts printed in front of the area field are 27 characters long, hence 20 + 27 = 47. The
// typed footage takes 7 columns, 47 to 53, and so ends just before the mnemonics.
constexpr int kAreaColumn = 47;
constexpr int kMnemonicColumn = 54;
constexpr int kBoxColumn = 40;
constexpr int kShaded = 0;
constexpr int kUnderscore = 1;

ReportSettings proFormaSettings() {
  ReportSettings settings;
  settings.code = "SPF";
  settings.title = "STATIC PRO FORMA ANALYSIS";
  settings.title_row = 2;
  settings.title_column = 29;
  settings.destination.screen_legend = "[ANY KEY] = Next page   [F10] = Stop report and return to Report Menu";
  settings.line_width = 80;
  settings.printer_width = 80;
  // A new page once the lines used reach the page length less 2.
  settings.bottom_margin = 1;
  settings.lines_before_page_line = 2;
  settings.page_line_template = "Page ##";
  settings.page_line_indent = 69;
  settings.lines_after_page_line = 0;
  settings.screen_page_length = 24;
  return settings;
}

std::string withoutDrive(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Shows one message and holds it until a key is pressed. The result is the report menu's name, so
// that the body can return this call directly and end the report before a destination has been
// opened.
std::string messageScreen(ReportFramework& report, const std::string& message) {
  Session& session = report.session();
  report.screenHeader();
  session.screen().printAt(10, 10, message);
  session.screen().printAt(11, 10, "Press any key to continue.");
  anyKeyWait(session);
  return std::string(kReportMenu);
}

// The year under which the background series hold a month's values: its
// year counted from the analysis start year (1 = the start year).
int seriesYear(SharedState& state, const YearMonth& month) { return month.year - 1900 - state.start_year() + 1; }

struct ProFormaChoice {
  YearMonth initial;
  YearMonth terminal;
  SquareFootage area;
  bool thousands = false;
  ReportDestination destination = ReportDestination::SCREEN;
};

// Holds references to the report and the file header, which must both outlive it. The limits of
// the file and the area measures are read once at construction and serve each pass of ask.
class ProFormaQuestions {
 public:
  ProFormaQuestions(ReportFramework& report, const CashFlowFileHeader& header)
      : report_(report), session_(report.session()), screen_(session_.screen()), header_(header),
        start_(fileStart(header)), end_(fileEnd(header)), measures_(areaMeasureItems(session_)) {}

  // The questions of the one screen; nothing when a month of 0 asks to leave.
  std::optional<ProFormaChoice> ask() {
    for (;;) {
      ProFormaChoice choice;
      report_.screenHeader();
      screen_.printAt(25, 20,
                      formatTemplate("Analysis starts ##/####", start_.month, start_.year) +
                          formatTemplate(" and ends ##/####", end_.month, end_.year));
      const std::optional<YearMonth> initial = askMonth(5, "Enter Initial  Month/Year ", [&](const YearMonth& m) {
        return !before(m, start_) && !before(end_, m);
      });
      if (!initial) return std::nullopt;
      // The terminal month may equal the initial one, which makes the distance handed to
      // statementLines 0. `*initial` can be read here because an empty answer has already left the
      // function.
      const std::optional<YearMonth> terminal = askMonth(6, "Enter Terminal Month/Year ", [&](const YearMonth& m) {
        return !before(m, *initial) && !before(end_, m);
      });
      if (!terminal) return std::nullopt;
      choice.initial = *initial;
      choice.terminal = *terminal;
      choice.area = askArea(choice.initial, choice.terminal);

      screen_.printAt(12, 24, " Report Format [ ] Standard");
      screen_.printAt(13, 24, "               [ ] Thousands (000's)");
      const int format = boxSelect(session_, 12, 13, kBoxColumn, 12);
      markBox(session_, format, kBoxColumn);
      choice.thousands = format == 13;

      screen_.printAt(15, 24, "Send Report to [ ] File " + reportFileName(session_.state, "SPF"));
      screen_.printAt(16, 24, "               [ ] Printer");
      screen_.printAt(17, 24, "               [ ] Screen");
      const int destination = boxSelect(session_, 15, 17, kBoxColumn, 17);
      markBox(session_, destination, kBoxColumn);
      // boxSelect gives the row of the chosen box, so rows 15, 16 and 17 become 1, 2 and 3. The
      // enumerators must have these values for file, printer and screen, in that order, and a
      // moved question needs another subtraction.
      choice.destination = static_cast<ReportDestination>(destination - 14);
      if (report_.confirm(ConfirmQuestion{20, 24, "   All Correct"})) return choice;
    }
  }

 private:
  // The year decides, and the month counts just within one year: 12/1994 is before 1/1995. Equal
  // months are not before each other.
  static bool before(const YearMonth& a, const YearMonth& b) {
    return a.year < b.year || (a.year == b.year && a.month < b.month);
  }

  // A whole number typed into a field; nothing for an entry that is none.
  std::optional<int> typed(int row, int column, int width, int fill, CharClass charClass) {
    screen_.printAt(row, column, fillField(session_, fill, width));
    screen_.locate(row, column);
    const FieldEntry entry = fieldInput(session_, width, fill, charClass);
    if (entry.empty()) return std::nullopt;
    return readWholeNumber(entry.entered());
  }

  // A month and year of the file; a month of 0 leaves. A month outside the
  // file or refused by `accept` asks for the month and the year again.
  std::optional<YearMonth> askMonth(int row, const std::string& label, const std::function<bool(const YearMonth&)>& accept) {
    for (;;) {
      screen_.printAt(row, kQuestionColumn,
                      label + fillField(session_, kShaded, 2) + "/" + fillField(session_, kShaded, 3));
      const std::optional<int> month = typed(row, kMonthColumn, 2, kShaded, CharClass::Digits);
      if (!month || *month > 12) continue;
      // Tested before the year is asked, so leaving needs no year; an empty entry or a month above
      // 12 has already gone back to the start of the loop.
      if (*month == 0) return std::nullopt;
      screen_.printAt(row, kMonthColumn, formatTemplate("##", *month));
      const std::optional<int> year = typed(row, kYearColumn, 3, kShaded, CharClass::Digits);
      if (!year) continue;
      // The three-digit year counts from 1900: 95 gives 1995 and 103 gives 2003.
      const YearMonth chosen{*month, 1900 + *year};
      if (!accept(chosen)) continue;
      screen_.printAt(row, kYearColumn, formatTemplate("###", *year));
      return chosen;
    }
  }

  SquareFootage askArea(const YearMonth& initial, const YearMonth& terminal) {
    if (const std::optional<BackgroundItem> measure = askMeasure()) {
      SquareFootage area;
      // Each month takes the area of its own series year. With a start year of 90, a month in 1992
      // reads year 1992 - 1900 - 90 + 1 = 3.
      area.initial = measure->value(seriesYear(session_.state, initial));
      area.terminal = measure->value(seriesYear(session_.state, terminal));
      area.name = trimmedRight(measure->name);
      if (area.initial != area.terminal) screen_.printAt(10, kQuestionColumn, "Square Footage is NOT Constant");
      clearMnemonics();
      return area;
    }
    clearMnemonics();
    screen_.printAt(9, kQuestionColumn, "     Enter Square Footage: ");
    for (;;) {
      const std::optional<int> footage = typed(9, kAreaColumn, 7, kUnderscore, CharClass::Digits);
      if (footage && *footage > 0) {
        screen_.printAt(9, kAreaColumn, formatTemplate("#######", *footage));
        SquareFootage area;
        area.initial = area.terminal = *footage;
        return area;
      }
    }
  }

  // One of the area measures by its mnemonic; nothing for an empty entry or
  // a project without area measures.
  std::optional<BackgroundItem> askMeasure() {
    if (measures_.empty()) return std::nullopt;
    screen_.printAt(9, kQuestionColumn, "Square Footage Statistics: ");
    for (std::size_t k = 0; k < measures_.size(); ++k) {
      // Two mnemonics to a row, 6 columns apart: the fourth, k = 3, goes to row 9 + 1 = 10, column
      // 54 + 6 = 60.
      screen_.printAt(9 + static_cast<int>(k / 2), kMnemonicColumn + 6 * static_cast<int>(k % 2), measures_[k].name);
    }
    for (;;) {
      screen_.printAt(9, kAreaColumn, fillField(session_, kUnderscore, 4));
      screen_.locate(9, kAreaColumn);
      const FieldEntry entry = fieldInput(session_, 4, kUnderscore, CharClass::Printable);
      if (entry.empty()) return std::nullopt;
      const std::string mnemonic = trimmedRight(entry.entered());
      for (const BackgroundItem& measure : measures_) {
        // The whole mnemonic must match, with trailing blanks ignored on both sides; of two equal
        // names the first wins. An unknown one falls out of this loop and is asked for again.
        if (trimmedRight(measure.name) != mnemonic) continue;
        std::string shown = measure.name;
        shown.resize(4, ' ');
        screen_.printAt(9, kAreaColumn, shown);
        return measure;
      }
    }
  }

  // Blanks columns 54 to 80 of rows 9 to 13, room for ten mnemonics. It has to run before the
  // report format is asked, since that question uses rows 12 and 13.
  void clearMnemonics() {
    for (int row = 9; row <= 13; ++row) screen_.printAt(row, kMnemonicColumn, blanks(80 - kMnemonicColumn + 1));
  }

  // Members are initialised in the order of their declaration, and session_ is taken from report_,
  // screen_ and measures_ from session_; the declarations must keep that order.
  ReportFramework& report_;
  Session& session_;
  Screen& screen_;
  const CashFlowFileHeader& header_;
  YearMonth start_;
  YearMonth end_;
  std::vector<BackgroundItem> measures_;
};

// Builds the top lines without printing them, because the caller needs their number for the page
// count. Three of them depend on switches, so the number varies from 5 to 8.
std::vector<std::string> firstPageTop(ReportFramework& report, const CashFlowFileHeader& header,
                                      const SquareFootage& area) {
  Session& session = report.session();
  SharedState& state = session.state;
  std::vector<std::string> lines{"", ""};
  const std::string title = trimmedRight(header.title);
  // A title of 35 characters gets 22.5, rounded to 23 blanks; one longer than 80 would give a
  // negative count, which the lower limit turns into 0.
  lines.push_back(blanks(static_cast<int>(std::max(0LL, roundHalfAway((80 - static_cast<int>(title.size())) / 2.0)))) +
                  title);
  if (state.show_designator() == 1) lines.push_back(blanks(28) + "PROJECT DESIGNATOR: " + state.project_designator);
  if (state.show_revision() == 1) lines.push_back(blanks(27) + revisionLine(revisionStamp(session)));
  if (state.show_date_time() != 0) lines.push_back(blanks(32) + currentDateTime(session.clock()).text());
  lines.push_back(centred("STATIC PRO FORMA ANALYSIS"));
  std::string basis = "SQUARE FOOTAGE STATISTICS BASED ON: " + area.name;
  // The lead text has 36 characters, which leaves 4 for the name. The fixed width keeps the line
  // in the same place for shorter names and cuts longer ones.
  basis.resize(40, ' ');
  lines.push_back(centred(basis));
  return lines;
}

// Checks the file before it asks anything, and opens the destination after the last question, so
// that leaving early produces no report output.
std::string proFormaBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  Drives& drives = session.drives();

  const std::string fileName = monthlyCashFlowFileName(state);
  if (!drives.exists(fileName)) {
    return messageScreen(report,
                         "The Flowdex file " + withoutDrive(fileName) + " was not found on drive " + state.data_drive);
  }
  const std::string content = drives.readText(fileName);
  const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(content.substr(0, content.find('\n')));
  if (!header) throw DosError(dos::kInputPastEnd, "line 1 of " + fileName);
  // The comparison works with annual amounts, so a file of 11 months ends here with the message.
  if (header->months < 12) {
    return messageScreen(report, "The Flowdex file " + withoutDrive(fileName) + " contains only " +
                                     std::to_string(header->months) + " columns.");
  }
  const std::vector<CashFlowRow> rows = readCashFlowRows(content, header->months, true);

  const std::optional<ProFormaChoice> choice = ProFormaQuestions(report, *header).ask();
  if (!choice) return std::string(kReportMenu);

  const int initial = fileMonthOf(*header, choice->initial);
  const int terminal = fileMonthOf(*header, choice->terminal);
  ProFormaTable table = proFormaTable(rows, initial, terminal);
  // These incomes come from the background series rather than the file, so they are looked up by
  // series year instead of file month.
  for (const BackgroundItem& income : miscIncomeItems(session)) {
    table.misc_incomes.push_back(ProFormaRow{codec::fixedWidth(income.name, 18),
                                             income.value(seriesYear(state, choice->initial)),
                                             income.value(seriesYear(state, choice->terminal))});
  }

  report.settings().column_headings = columnHeadings(choice->initial, choice->terminal, choice->area);
  report.screenHeader();
  report.openDestination(choice->destination);
  std::vector<std::string> top = firstPageTop(report, *header, choice->area);
  top.insert(top.end(), report.settings().column_headings.begin(), report.settings().column_headings.end());
  for (const std::string& line : top) report.line(line);
  // The top of the first page is printed line by line here, so the framework has to be told the
  // page number and the lines already used. With 5 top lines and 4 headings that would be 9; a
  // wrong number would shift the first page break.
  report.setPageNumber(1);
  report.setLinesUsed(static_cast<int>(top.size()));
  for (const std::string& line :
       statementLines(table, choice->area, terminal - initial, choice->thousands)) {
    report.blockLine(line);
  }
  return report.finish();
}

std::string runStaticProForma(Session& session) { return runReport(session, proFormaSettings(), proFormaBody); }

const ProgramRegistration kRegistration{"LRRPTCF8", &runStaticProForma};

}  // namespace

}  // namespace lr
