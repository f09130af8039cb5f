#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "platform/drives.h"
#include "shared/screen_conventions.h"
#include "shared/session.h"

// The part that every report program shares: its question screens, the
// choice of destination and the printer set-up, the heading of page 1, the
// page-by-page output with its fit rule, the report end, and F10, which stops
// the report at any question and during output.
//
// A report program states what sets it apart in a ReportSettings value and
// writes only its own body lines:
//
//   std::string runRentRoll(Session& session) {
//     return runReport(session, rentRollSettings(), [&](ReportFramework& report) {
//       ... questions (report.screenHeader(), chooseTenants(report, ...), ...)
//       report.chooseDestination();
//       report.heading({"RENT ROLL AS OF 06/1995", ...});
//       report.block(5);              // the next 5 lines stay on one page
//       report.line("  #   1 - SUITE 100");
//       ...
//       return report.finish();       // fills the last page, closes, "LRMENU40"
//     });
//   }
namespace lr {

inline constexpr std::string_view kReportMenu = "LRMENU40";

// ------------------------------------------------------------ report file

// The three-letter code of each report, which names its report file.
struct ReportCodeEntry {
  std::string_view code;
  std::string_view program;
  std::string_view report;
};

inline constexpr std::array kReportCodes{
    ReportCodeEntry{"ASM", "LRRPTTA1", "project assumptions"},
    ReportCodeEntry{"DTR", "LRRPTTR1", "annual tenant revenue (all revenues)"},
    ReportCodeEntry{"ASR", "LRRPTGR1", "annual tenant revenue (selected revenues)"},
    ReportCodeEntry{"MCM", "LRRPTMR1", "monthly selected revenue"},
    ReportCodeEntry{"LPV", "LRRPTLPV", "lease present value"},
    ReportCodeEntry{"LAR", "LRRPTLA1", "lease abstract"},
    ReportCodeEntry{"EXP", "LRRPTER1", "expiration"},
    ReportCodeEntry{"OCP", "LRRPTSF1", "average occupancy"},
    ReportCodeEntry{"RCN", "LRRPTRN1", "minimum rent reconciliation"},
    ReportCodeEntry{"RRL", "LRRPTRR1", "rent roll"},
    ReportCodeEntry{"AGE", "LRRPTAG1", "tenant aging"},
    ReportCodeEntry{"REG", "LRRPTTO1", "tenant register"},
    ReportCodeEntry{"MCF", "LRRPTCF9", "monthly cash flow"},
    ReportCodeEntry{"ACF", "LRRPTCF5", "annual cash flow"},
    ReportCodeEntry{"SPF", "LRRPTCF8", "static pro forma"},
    ReportCodeEntry{"LPS", "LRDDBT14", "loans and participations"},
    ReportCodeEntry{"MRT", "LRRPTMT1", "mnemonic reference table"},
    ReportCodeEntry{"SND", "LRSANDD0", "search-and-replace update log"},
};

// The report code of a program ("LRRPTRR1" -> "RRL"); empty when it has none.
std::string_view reportCodeOf(std::string_view program);

// The report file: data_drive + project_designator + code + ".LRR".
std::string reportFileName(const SharedState& state, std::string_view code);

// 1 FILE, 2 PRINTER, 3 SCREEN, in the order of the destination menu. A
// report that offers more rows in that menu gets 4, 5, ... for them.
enum class ReportDestination { FILE = 1, PRINTER = 2, SCREEN = 3 };

// ------------------------------------------------------ heading numbers

// Date and time as a heading shows them: month, day, two-digit year (years
// from 2000 on give 100 and more), hour and minute.
struct ReportDateTime {
  int month = 0;
  int day = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;

  // "##/##/## @ ##:" with month, day, year and hour, then the minutes with
  // "0#" below 10 and "##" otherwise. A year of 100 and more shows its last
  // two digits (105 as "05").
  std::string text() const;
  friend bool operator==(const ReportDateTime&, const ReportDateTime&) = default;
};

// RevisionStamp: the numbers of the directory date and time words of the
// project's background file (zero words when it is missing: month 0, day 0,
// year 80, hour 0, minute 0).
ReportDateTime revisionStampOf(FileStamp stamp);
ReportDateTime revisionStamp(Session& session);
// "REVISION: " and the stamp's text.
std::string revisionLine(const ReportDateTime& stamp);
// The current date and time as the heading's last line shows them.
ReportDateTime currentDateTime(const Clock& clock);

// PrinterControlSequences: the bytes of the sequences named by
// printer_sequence_choice (nothing for 0).
std::string printerControlBytes(SharedState& state);

// ------------------------------------------------------ screen layouts

// The box instruction line of the question screens, with the F10 line above it.
struct InstructionLine {
  int column = 6;
  std::string text;  // empty: "For selection, position cursor in desired box with ..."
  int stop_row = 24;
  int stop_column = 18;
  std::string stop_text = "[F10] = Stop report and return to Report Menu";
};

// A Yes/No question: label + " [ ] Yes" at (row, column) and blanks as long
// as the label + " [ ] No" below it; the boxes line up.
struct ConfirmQuestion {
  int row = 20;
  int column = 19;
  std::string label = "All Correct";

  int boxColumn() const { return column + static_cast<int>(label.size()) + 2; }
};

// The destination menu and the screens of its set-up.
struct DestinationLayout {
  int first_row = 9;
  int column = 24;
  int box_column = 40;
  int start_row = 0;  // row the cursor starts on; 0 = the first row
  std::string file_entry = "Send Report to [ ] File ";  // followed by the report file name
  std::string printer_entry = "               [ ] Printer";
  std::string screen_entry = "               [ ] Screen";
  // Reports too wide for the screen offer the file and the printer only.
  bool offer_screen = true;
  // Rows below Screen, for destinations of the report's own (4, 5, ...).
  std::vector<std::string> extra_entries;
  ConfirmQuestion confirm{18, 31, "Correct"};

  // FILE: the message while the report is written.
  int file_message_row = 12;
  int file_message_column = 14;
  std::string file_message_first = "Please wait for the report to be completed.  It may be";
  std::string file_message_second = " listed later at the printer with the system command:";
  std::string file_message_type = "        TYPE ";  // followed by the name and " (with [Ctrl] [P])."
  bool file_beep = true;
  int file_stop_row = 25;
  int file_stop_column = 18;
  std::string file_stop_text = "[F10] = Stop report and return to Report Menu";

  // SCREEN: the legend on row 25 (blanked first) while the pages are shown.
  int screen_legend_column = 6;
  std::string screen_legend = "[ANY KEY] = Next page   [F10] = Stop report and return to Report Menu";
};

// PrinterReady: the readiness prompt and the test output.
struct PrinterPromptLayout {
  int legend_row = 25;
  int legend_column = 7;
  std::string legend = "[ANY KEY] = Continue   [F10] = Stop report and return to Report Menu";
  int first_row = 13;
  int column = 9;
  std::string first_line = "Please make sure that the printer is ready to print and the print";
  std::string second_line = " head is at the top of a page.  Then press any key to continue.";
  // After a printer error (24, 25, 27) the prompt names it on this row,
  // centred: "PRINTER ERROR #27 - OUT OF PAPER". 0: two rows below the prompt.
  int error_row = 0;
  // A form feed in place of the blank when use_form_feed is 1.
  bool test_form_feed = false;
  // The blank (or form feed) goes before the control sequences, not after.
  bool test_character_first = false;
  // After the test output: the screen header and this line.
  int stop_row = 25;
  int stop_column = 18;
  std::string stop_text = "[F10] = Stop report and return to Report Menu";
};

// How the heading's lines are centred on the line width: (W - length) / 2
// with the half dropped, or rounded to the nearest whole number.
enum class HeadingCentring { DROP_HALF, ROUND };

// A line of the heading below the title: centred on the line width, or with
// a given number of blanks before it.
struct HeadingLine {
  HeadingLine(std::string lineText) : text(std::move(lineText)) {}
  HeadingLine(const char* lineText) : text(lineText) {}
  HeadingLine(std::string lineText, int blanks) : text(std::move(lineText)), indent(blanks) {}

  std::string text;
  std::optional<int> indent;
};

// Everything in which one report differs from another. The values may be
// changed between steps (the line width once the figure columns are known,
// the column headings when the report moves to another table).
struct ReportSettings {
  std::string code;           // ReportCode, naming the report file
  // The designator the report file is named after; empty: project_designator.
  std::string file_designator;
  std::string title;          // the screen title of the question screens
  int title_row = 2;
  int title_column = 0;       // 0: centred on the screen
  std::string exit_program{kReportMenu};  // started at the end, on F10 and after an error
  // The key line under an error the report does not handle.
  std::string failure_legend = "[ANY KEY] = Return to Report Menu";

  InstructionLine instruction;
  DestinationLayout destination;
  PrinterPromptLayout printer;

  // Page layout.
  int line_width = 80;        // W: centring of the heading, place of the page line
  int printer_width = 255;    // the printer's line width; 255: lines never wrap
  HeadingCentring centring = HeadingCentring::DROP_HALF;
  int bottom_margin = 4;      // a block fits while lines_needed + lines_used < page_length - bottom_margin
  int lines_before_page_line = 3;
  std::string page_line_template = "PAGE ###";  // filled with the page number; empty: an empty line
  std::optional<int> page_line_indent;          // blanks before it; none: line_width - 9
  int lines_after_page_line = 3;
  // Printed after the heading and again at the top of every new page.
  std::vector<std::string> column_headings;
  // The report end sends a form feed (PRINTER, use_form_feed 1) instead of
  // filling the last page with empty lines.
  bool form_feed_at_end = false;
  // The screen's page wait first discards keys typed ahead.
  bool screen_wait_discards_keys = true;
  int screen_page_length = 26;
  int screen_figure_columns = 5;
};

// F10 under the report's trap.
class ReportStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "report stopped with F10"; }
};

// ------------------------------------------------------------ framework

class ReportChannel;

class ReportFramework {
 public:
  // Program start: Caps Lock forced (unless bypassed), cursor hidden, and the
  // F10 trap armed at once.
  ReportFramework(Session& session, ReportSettings settings);
  ~ReportFramework();
  ReportFramework(const ReportFramework&) = delete;
  ReportFramework& operator=(const ReportFramework&) = delete;

  Session& session() { return session_; }
  SharedState& state() { return session_.state; }
  ReportSettings& settings() { return settings_; }
  const ReportSettings& settings() const { return settings_; }

  // --- question screens
  // ScreenHeader with the report's title.
  void screenHeader();
  // The box instruction line (row 25 cleared first) and the F10 line.
  void instructionLine();
  // A Yes/No question (the cursor starts on Yes); true for Yes.
  bool confirm(const ConfirmQuestion& question);

  // --- destination
  // The destination menu, its "Correct" question (No asks again) and the
  // set-up of the chosen destination. Rows of the report's own (extra
  // entries) are returned without any set-up. A report that asks more of a
  // destination before the question does so in `beforeConfirm`.
  ReportDestination chooseDestination(const std::function<void(ReportDestination)>& beforeConfirm = {});
  // The same menu and question without the set-up, for reports whose set-up
  // (openDestination) comes later: asked until the answer is Yes.
  ReportDestination askDestination(const std::function<void(ReportDestination)>& beforeConfirm = {});
  // The menu and its question once, without the set-up: the row chosen, or
  // nothing when the answer was No (for reports whose No leads elsewhere).
  std::optional<ReportDestination> offerDestination(const std::function<void(ReportDestination)>& beforeConfirm = {});
  // The set-up of a destination without the menu: page length and figure
  // columns, its message or legend, the printer prompt; the output opened.
  void openDestination(ReportDestination destination);
  // Output to a file of the report's own (an import file): no message.
  void openFile(std::string name, int pageLength, int figureColumns);
  // PrinterReady: prompt, key, control sequences and test output, until the
  // printer takes them (errors 24, 25 and 27 show the prompt again, naming
  // the error).
  void printerReady();

  ReportDestination destination() const { return destination_; }
  bool toPrinter() const { return destination_ == ReportDestination::PRINTER; }
  bool toScreen() const { return destination_ == ReportDestination::SCREEN; }
  // The report file: data_drive + the designator + code + ".LRR".
  std::string outputFileName() const;
  // "C:AB12RRL.LRR", "LPT1:" or "SCRN:".
  const std::string& outputName() const { return outputName_; }
  int pageLength() const { return pageLength_; }
  // Year or month columns per table: columns_per_page (at least 1), 5 on the screen.
  int figureColumns() const { return figureColumns_; }

  // --- output
  // ReportHeading: three empty lines, the centred project title, the
  // designator, revision and date lines as configured around the report's
  // own lines, three empty lines and the column headings. page_number 1.
  void heading(const std::vector<HeadingLine>& reportLines);
  // The top of page 1 without a heading: the empty lines, the page line
  // (or an empty line in its place) and the column headings.
  void pageTop();
  // PageBreak: the next `lines` lines stay on one page; a new page is
  // started when they do not fit.
  void block(int lines);
  // A new page whatever the fit, reserving `lines` lines on it.
  void newPage(int lines = 0);
  // One line with its line end. Lines are counted by block(), not here.
  void line(std::string_view text = {});
  // block(1), then the line.
  void blockLine(std::string_view text = {});
  // The line, counted without the fit test (lines_used + 1).
  void countedLine(std::string_view text = {});
  // Ends the page: a form feed (PRINTER with use_form_feed 1) or empty
  // lines up to the page length, then on the SCREEN the key wait.
  void endPage();
  // Report end: empty lines to the end of the last page (or the form feed
  // where the settings say so), the SCREEN's key wait, all files closed.
  // Returns the program to start (LRMENU40).
  std::string finish();

  int linesUsed() const { return linesUsed_; }
  void setLinesUsed(int lines) { linesUsed_ = lines; }
  int pageNumber() const { return pageNumber_; }
  // A report that writes page tops of its own numbers its pages itself.
  void setPageNumber(int page) { pageNumber_ = page; }

  // --- leaving
  // Closes all files: what was written so far stays.
  void close();
  // F10: close all files. Returns the program to start.
  std::string stop();
  // An error the report does not handle: files closed, the error shown with
  // its number, a key awaited. Returns the program to start.
  std::string failWith(const DosError& error);

 private:
  void armStopKey();
  void setUpOutput(ReportDestination destination);
  void write(std::string_view bytes);
  void watchForStop();
  void screenWait();
  void pageLine();
  void columnHeadings();
  int topLines() const;
  void keepPageLengthAbove(int lines);
  void showPrinterPrompt(int printerError);
  void sendToPrinter(std::string_view bytes);
  void requireOutput() const;

  Session& session_;
  ReportSettings settings_;
  ReportDestination destination_ = ReportDestination::FILE;
  std::string outputName_;
  std::unique_ptr<ReportChannel> channel_;
  int pageLength_ = 0;
  int figureColumns_ = 1;
  int linesUsed_ = 0;
  int pageNumber_ = 0;
  int writesSinceStopCheck_ = 0;
};

// Runs a report program's body under the framework and returns the program
// to start next: what the body returns, or the exit program when F10 stops
// the report or an error that the report does not handle arises (shown with
// its number; a partial report file is kept).
std::string runReport(Session& session, ReportSettings settings,
                      const std::function<std::string(ReportFramework&)>& body);

// The smallest page length the output accepts for a page top of that many
// lines: the top, the bottom margin and room for a line.
int minimumPageLength(int topLines, int bottomMargin);

}  // namespace lr
