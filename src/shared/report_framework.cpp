/*
 * Takes a report from the destination question to its last page, on file, printer or screen. A
 * body run by runReport opens a destination, which creates the channel, then prints a heading or
 * page top, reserves room with block before writing lines, and ends with finish. Output passes
 * through write, which also looks for F10 now and then. The count of lines used and the page
 * length decide where pages break. F10 and DOS errors travel as exceptions to runReport, which
 * turns them into an orderly exit.
 */
#include "shared/report_framework.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "shared/store_map.h"
#include "shared/report_output.h"
#include "shared/text_format.h"

namespace lr {

namespace {

constexpr std::string_view kPrinterDevice = "LPT1:";
constexpr std::string_view kScreenDevice = "SCRN:";
constexpr char kFormFeed = '\f';
// F10 is looked for between output lines this often (and at every page end).
constexpr int kWritesBetweenStopChecks = 8;

// These are the errors a user can cure at the printer, so the senders prompt and try again; any
// other number is passed on to the caller.
bool isPrinterError(int number) {
  return number == dos::kDeviceTimeout || number == dos::kDeviceFault || number == dos::kOutOfPaper;
}

// Minutes and the like: "0#" below 10, "##" otherwise.
std::string withLeadingZero(int value) { return formatTemplate(value < 10 ? "0#" : "##", value); }

// The year field "##": years from 2000 on (100 and more) drop their hundreds
// and keep two digits (105 as "05"), so that the field never overflows.
std::string yearText(int year) { return year < 100 ? formatTemplate("##", year) : withLeadingZero(year % 100); }

// The two ways differ when the room is odd: width 80 and length 75 leave 5, giving 3 with ROUND
// and 2 otherwise. Text wider than the line starts at its left edge.
int centredIndent(int width, int length, HeadingCentring centring) {
  const int room = width - length;
  if (room <= 0) return 0;
  return centring == HeadingCentring::ROUND ? (room + 1) / 2 : room / 2;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

// ------------------------------------------------------------ report file

std::string_view reportCodeOf(std::string_view program) {
  for (const ReportCodeEntry& entry : kReportCodes) {
    if (entry.program == program) return entry.code;
  }
  // An empty code tells the caller that the program is not in the table.
  return {};
}

std::string reportFileName(const SharedState& state, std::string_view code) {
  return state.projectFile(std::string(code) + ".LRR");
}

// ------------------------------------------------------ heading numbers

std::string ReportDateTime::text() const {
  return formatTemplate("##/##/", month, day) + yearText(year) + formatTemplate(" @ ##:", hour) + withLeadingZero(minute);
}

// Unpacks the DOS date and time words. A date of 7791 is 15 x 512 + 3 x 32 + 15, that is March 15
// of year 95, counted from 1900. A time of 29632 becomes 926 once the seconds are dropped, which
// is 14 x 64 + 30, or 14:30.
ReportDateTime revisionStampOf(FileStamp stamp) {
  const int date = stamp.date;
  const int time = stamp.time;  // the word taken as unsigned
  ReportDateTime numbers;
  numbers.year = date / 512 + 80;
  numbers.month = (date % 512) / 32;
  numbers.day = date % 32;
  const int t = time / 32;
  numbers.hour = t / 64;
  numbers.minute = t % 64;
  return numbers;
}

ReportDateTime revisionStamp(Session& session) {
  return revisionStampOf(fileDate(session.drives(), session.state.projectFile(".LRS")));
}

std::string revisionLine(const ReportDateTime& stamp) { return "REVISION: " + stamp.text(); }

ReportDateTime currentDateTime(const Clock& clock) {
  const DateTime now = clock.now();
  return ReportDateTime{now.month, now.day, now.year % 100, now.hour, now.minute};
}

std::string printerControlBytes(SharedState& state) {
  std::array<std::string, 5> sequences;
  // The state counts its sequences from 1, the array from 0.
  for (std::size_t d = 1; d <= sequences.size(); ++d) sequences[d - 1] = state.printer_sequences[d];
  return printerSequenceBytes(state.printer_sequence_choice(), sequences);
}

// The 2 lets a block of one line always fit below the top lines. With 6 top lines and a margin of
// 4 the minimum is 12, and block then tests 1 + 6 < 12 - 4. One line less and each new page would
// be full before its first line.
int minimumPageLength(int topLines, int bottomMargin) { return topLines + std::max(0, bottomMargin) + 2; }

// ------------------------------------------------------------ framework

ReportFramework::ReportFramework(Session& session, ReportSettings settings)
    : session_(session), settings_(std::move(settings)) {
  capsLockForce(session_);
  session_.screen().setCursorVisible(false);
  armStopKey();
}

ReportFramework::~ReportFramework() {
  // The trap goes first, so that no ReportStopped can arise while the channel closes: the handler
  // below takes DosError alone, and an exception leaving a destructor ends the process.
  session_.keyboard().clearTrap();
  try {
    close();
  } catch (const DosError&) {
    // Leaving anyway; the error has nowhere to go.
  }
}

void ReportFramework::armStopKey() {
  session_.keyboard().setTrap([](const Key& key) {
    // The exception is thrown from inside the keyboard call that saw the key and unwinds the
    // report body up to runReport.
    if (key.isScan(keys::kF10)) throw ReportStopped();
  });
}

// --- question screens

std::string ReportFramework::outputFileName() const {
  // A designator in the settings names a report file of that project instead of the current one,
  // still on the current data drive.
  if (settings_.file_designator.empty()) return reportFileName(session_.state, settings_.code);
  return session_.state.data_drive + settings_.file_designator + settings_.code + ".LRR";
}

void ReportFramework::screenHeader() {
  int column = settings_.title_column;
  // A column of 0 or less asks for centring; the lower limit of 1 serves titles wider than the
  // screen.
  if (column <= 0) column = std::max(1, (Screen::kColumns - static_cast<int>(settings_.title.size())) / 2 + 1);
  lr::screenHeader(session_, settings_.title, settings_.title_row, column);
}

void ReportFramework::instructionLine() {
  const InstructionLine& instruction = settings_.instruction;
  // Nothing of an earlier prompt stays beside the instruction.
  session_.screen().clearRow(25);
  if (instruction.text.empty()) {
    promptLine(session_, instruction.column);
  } else {
    session_.screen().printAt(25, instruction.column, instruction.text);
  }
  if (!instruction.stop_text.empty()) {
    session_.screen().printAt(instruction.stop_row, instruction.stop_column, instruction.stop_text);
  }
}

bool ReportFramework::confirm(const ConfirmQuestion& question) {
  Screen& screen = session_.screen();
  screen.printAt(question.row, question.column, question.label + " [ ] Yes");
  // Blanks as wide as the label put the No box exactly under the Yes box.
  screen.printAt(question.row + 1, question.column, blanks(static_cast<int>(question.label.size())) + " [ ] No");
  return confirmBox(session_, question.row, question.boxColumn());
}

// --- destination

ReportDestination ReportFramework::chooseDestination(const std::function<void(ReportDestination)>& beforeConfirm) {
  const ReportDestination chosen = askDestination(beforeConfirm);
  // The destinations up to SCREEN are opened here. A later one is an extra entry of the report: it
  // is recorded, and the caller has to open its output before writing.
  if (chosen <= ReportDestination::SCREEN) {
    openDestination(chosen);
  } else {
    destination_ = chosen;
  }
  return chosen;
}

ReportDestination ReportFramework::askDestination(const std::function<void(ReportDestination)>& beforeConfirm) {
  for (;;) {
    // An answer of No yields nothing, and the whole question is drawn and asked again.
    if (const std::optional<ReportDestination> chosen = offerDestination(beforeConfirm)) return *chosen;
  }
}

std::optional<ReportDestination> ReportFramework::offerDestination(
    const std::function<void(ReportDestination)>& beforeConfirm) {
  const DestinationLayout& layout = settings_.destination;
  Screen& screen = session_.screen();
  screenHeader();
  instructionLine();
  screen.printAt(layout.first_row, layout.column, layout.file_entry + outputFileName());
  screen.printAt(layout.first_row + 1, layout.column, layout.printer_entry);
  int lastRow = layout.first_row + 1;
  if (layout.offer_screen) screen.printAt(++lastRow, layout.column, layout.screen_entry);
  for (const std::string& entry : layout.extra_entries) screen.printAt(++lastRow, layout.column, entry);
  const int startRow = layout.start_row > 0 ? layout.start_row : layout.first_row;
  const int row = boxSelect(session_, layout.first_row, lastRow, layout.box_column, startRow);
  markBox(session_, row, layout.box_column);
  // The choice is the row counted from 1: with first_row 10, row 11 gives 2, the printer. The
  // enumerators must therefore keep the order in which the entries are printed.
  const auto chosen = static_cast<ReportDestination>(row - layout.first_row + 1);
  // Runs for each choice made, including one that the user then declines, so it may be called
  // several times.
  if (beforeConfirm) beforeConfirm(chosen);
  if (!confirm(layout.confirm)) return std::nullopt;
  return chosen;
}

// Sets the output name and shows the messages first, then creates the channel in setUpOutput,
// which needs the name for a file.
void ReportFramework::openDestination(ReportDestination destination) {
  const DestinationLayout& layout = settings_.destination;
  Screen& screen = session_.screen();
  destination_ = destination;
  switch (destination) {
    case ReportDestination::FILE: {
      outputName_ = outputFileName();
      const int row = layout.file_message_row;
      screen.printAt(row, layout.file_message_column, layout.file_message_first);
      screen.printAt(row + 1, layout.file_message_column, layout.file_message_second);
      screen.printAt(row + 2, layout.file_message_column,
                     layout.file_message_type + outputName_ + " (with [Ctrl] [P]).");
      if (layout.file_beep) screen.bell();
      screen.clearRow(24);
      screen.clearRow(25);
      if (!layout.file_stop_text.empty()) {
        screen.printAt(layout.file_stop_row, layout.file_stop_column, layout.file_stop_text);
      }
      break;
    }
    case ReportDestination::PRINTER:
      outputName_ = std::string(kPrinterDevice);
      // Returns once the printer has accepted the test bytes, so the report does not start on a
      // printer that is off line.
      printerReady();
      break;
    case ReportDestination::SCREEN:
      outputName_ = std::string(kScreenDevice);
      screen.clearRow(25);
      if (!layout.screen_legend.empty()) screen.printAt(25, layout.screen_legend_column, layout.screen_legend);
      break;
  }
  setUpOutput(destination);
}

void ReportFramework::setUpOutput(ReportDestination destination) {
  const bool onScreen = destination == ReportDestination::SCREEN;
  // The screen has its own page size in the report's settings; file and printer share the
  // configured one.
  pageLength_ = onScreen ? settings_.screen_page_length : state().lines_per_page;
  figureColumns_ = onScreen ? settings_.screen_figure_columns : state().columns_per_page;
  figureColumns_ = std::max(1, figureColumns_);
  // Must follow the assignment of the page length, which it may raise, and comes before any block
  // is measured against it.
  keepPageLengthAbove(topLines());
  linesUsed_ = 0;
  pageNumber_ = 0;
  switch (destination) {
    case ReportDestination::FILE:
      channel_ = std::make_unique<FileChannel>(session_.drives(), outputName_);
      break;
    case ReportDestination::PRINTER:
      // The channel calls back into this object, so it must not outlive the framework. Its bytes
      // go through sendToPrinter, which gives each write the retry after a printer error.
      channel_ = std::make_unique<PrinterChannel>([this](std::string_view bytes) { sendToPrinter(bytes); },
                                                  settings_.printer_width, [this] { session_.printer().finish(); });
      break;
    case ReportDestination::SCREEN:
      channel_ = std::make_unique<ScreenChannel>(session_.screen());
      break;
  }
}

// Opens a file whose name and page size the caller chooses, past the destination question. The
// page counters start afresh, so heading or pageTop has to come next.
void ReportFramework::openFile(std::string name, int pageLength, int figureColumns) {
  outputName_ = std::move(name);
  pageLength_ = pageLength;
  figureColumns_ = std::max(1, figureColumns);
  keepPageLengthAbove(topLines());
  linesUsed_ = 0;
  pageNumber_ = 0;
  channel_ = std::make_unique<FileChannel>(session_.drives(), outputName_);
}

void ReportFramework::showPrinterPrompt(int printerError) {
  const PrinterPromptLayout& prompt = settings_.printer;
  Screen& screen = session_.screen();
  screenHeader();
  screen.printAt(prompt.legend_row, prompt.legend_column, prompt.legend);
  screen.printAt(prompt.first_row, prompt.column, prompt.first_line);
  screen.printAt(prompt.first_row + 1, prompt.column, prompt.second_line);
  // 0 means a first prompt with no error to report. An error row of 0 or less falls back to three
  // rows below the first line.
  if (printerError != 0) {
    const int row = prompt.error_row > 0 ? prompt.error_row : prompt.first_row + 3;
    screen.printAt(row, 1,
                   centred(formatTemplate("PRINTER ERROR _### - ", printerError) +
                           upperCase(dosErrorMeaning(printerError))));
  }
  screen.bell();
}

// Repeats prompt, key and test until the printer takes the bytes. The control sequences are sent
// again on each try, since the failed one may not have reached the printer.
void ReportFramework::printerReady() {
  const PrinterPromptLayout& prompt = settings_.printer;
  Printer& printer = session_.printer();
  int printerError = 0;
  for (;;) {
    showPrinterPrompt(printerError);
    anyKeyWait(session_);
    try {
      // A form feed is tried when both the prompt layout and the configuration ask for it;
      // otherwise a single blank is enough to provoke an error.
      const std::string test(1, prompt.test_form_feed && state().use_form_feed() == 1 ? kFormFeed : ' ');
      const std::string sequences = printerControlBytes(state());
      // The layout decides whether the test character goes before or after the control sequences;
      // it is sent once either way.
      if (prompt.test_character_first) printer.send(test);
      if (!sequences.empty()) printer.send(sequences);
      if (!prompt.test_character_first) printer.send(test);
      break;
    } catch (const DosError& error) {
      if (!isPrinterError(error.number())) throw;
      printerError = error.number();
    }
  }
  screenHeader();
  if (!prompt.stop_text.empty()) session_.screen().printAt(prompt.stop_row, prompt.stop_column, prompt.stop_text);
}

// A printer error during the output shows the readiness prompt with the
// error; after a key the same bytes are sent again, so that nothing printed
// so far is lost.
void ReportFramework::sendToPrinter(std::string_view bytes) {
  const PrinterPromptLayout& prompt = settings_.printer;
  for (;;) {
    int printerError = 0;
    try {
      session_.printer().send(bytes);
      return;
    } catch (const DosError& error) {
      if (!isPrinterError(error.number())) throw;
      printerError = error.number();
    }
    showPrinterPrompt(printerError);
    anyKeyWait(session_);
    screenHeader();
    if (!prompt.stop_text.empty()) session_.screen().printAt(prompt.stop_row, prompt.stop_column, prompt.stop_text);
  }
}

// --- output

void ReportFramework::requireOutput() const {
  // A mistake in the calling program, not a DOS error: runReport does not catch it.
  if (!channel_) throw std::logic_error("report output written before a destination was opened");
}

void ReportFramework::write(std::string_view bytes) {
  requireOutput();
  channel_->write(bytes);
  // The screen is left out because its keys are looked at in the wait after each page. For file
  // and printer every eighth write looks for F10.
  if (!toScreen() && ++writesSinceStopCheck_ >= kWritesBetweenStopChecks) watchForStop();
}

// F10 typed during the output reaches the trap when the keyboard is looked at.
void ReportFramework::watchForStop() {
  writesSinceStopCheck_ = 0;
  session_.keyboard().pollKey();
}

void ReportFramework::line(std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  write(bytes);
}

void ReportFramework::blockLine(std::string_view text) {
  // Room is reserved before the text is written, so a page break falls above the line and not
  // after it.
  block(1);
  line(text);
}

// Counts the line without testing for the page end; use it where the room is already known to be
// there.
void ReportFramework::countedLine(std::string_view text) {
  line(text);
  ++linesUsed_;
}

int ReportFramework::topLines() const {
  // The 1 is the page line, which takes a line even when its template is empty. Two lines before,
  // one after and three column headings make 2 + 1 + 1 + 3 = 7.
  return std::max(0, settings_.lines_before_page_line) + 1 + std::max(0, settings_.lines_after_page_line) +
         static_cast<int>(settings_.column_headings.size());
}

void ReportFramework::keepPageLengthAbove(int lines) {
  // Raises the page length when needed and never shortens it.
  pageLength_ = std::max(pageLength_, minimumPageLength(lines, settings_.bottom_margin));
}

void ReportFramework::columnHeadings() {
  for (const std::string& heading : settings_.column_headings) line(heading);
}

void ReportFramework::pageLine() {
  if (settings_.page_line_template.empty()) {
    line();
    return;
  }
  // Without a given indent the page number stands near the right edge: a line width of 132 indents
  // it by 123.
  const int indent = settings_.page_line_indent.value_or(settings_.line_width - 9);
  line(blanks(indent) + formatTemplate(settings_.page_line_template, pageNumber_));
}

// Prints the first page's heading and counts its lines as they go out, because the optional ones
// depend on the project's settings. The count then becomes the lines used on page 1.
void ReportFramework::heading(const std::vector<HeadingLine>& reportLines) {
  requireOutput();
  const int width = settings_.line_width;
  int printed = 0;
  const auto centredLine = [&](const std::string& text, std::optional<int> indent = std::nullopt) {
    const int blanksBefore =
        indent.value_or(centredIndent(width, static_cast<int>(text.size()), settings_.centring));
    line(blanks(blanksBefore) + text);
    ++printed;
  };
  // The indent of 0 keeps these lines empty; centring an empty text would fill half the width with
  // blanks.
  for (int i = 0; i < 3; ++i) centredLine("", 0);
  const std::string title = trimmedRight(session_.store.get(store_map::kProjectTitle));
  // The title is rounded half up whatever centring the settings ask for: width 80 and 15
  // characters give 32.5, so 33 blanks. A title wider than the line would give a negative indent,
  // which becomes 0.
  const long long titleIndent = roundHalfAway((width - static_cast<int>(title.size())) / 2.0);
  centredLine(title, static_cast<int>(std::max(0LL, titleIndent)));
  if (state().show_designator() == 1) centredLine("PROJECT DESIGNATOR: " + state().project_designator);
  if (state().show_revision() == 1) centredLine(revisionLine(revisionStamp(session_)));
  for (const HeadingLine& reportLine : reportLines) centredLine(reportLine.text, reportLine.indent);
  if (state().show_date_time() != 0) centredLine(currentDateTime(session_.clock()).text());
  for (int i = 0; i < 3; ++i) centredLine("", 0);
  columnHeadings();
  printed += static_cast<int>(settings_.column_headings.size());
  linesUsed_ = printed;
  pageNumber_ = 1;
  // Uses the counted lines, as this heading can be longer than the top of a later page.
  keepPageLengthAbove(linesUsed_);
}

// Starts page 1 with the short top of the later pages, for a report without the full heading.
void ReportFramework::pageTop() {
  requireOutput();
  pageNumber_ = 1;
  for (int i = 0; i < settings_.lines_before_page_line; ++i) line();
  pageLine();
  for (int i = 0; i < settings_.lines_after_page_line; ++i) line();
  columnHeadings();
  keepPageLengthAbove(topLines());
  linesUsed_ = topLines();
}

// Keeps the next lines together on one page; it reserves them but prints none. With a page length
// of 66, a margin of 6 and 55 lines used, 4 lines stay (59 < 60) and 5 go to a new page.
void ReportFramework::block(int lines) {
  requireOutput();
  lines = std::max(0, lines);
  if (lines + linesUsed_ < pageLength_ - settings_.bottom_margin) {
    linesUsed_ += lines;
    return;
  }
  newPage(lines);
}

void ReportFramework::newPage(int lines) {
  // The old page is ended first, while linesUsed_ still tells how much of it is filled.
  endPage();
  ++pageNumber_;
  for (int i = 0; i < settings_.lines_before_page_line; ++i) line();
  pageLine();
  for (int i = 0; i < settings_.lines_after_page_line; ++i) line();
  columnHeadings();
  keepPageLengthAbove(topLines());
  // Includes the lines of the block that caused the break, which the caller has yet to write.
  linesUsed_ = std::max(0, lines) + topLines();
}

void ReportFramework::screenWait() {
  if (settings_.screen_wait_discards_keys) {
    anyKeyWait(session_);
  } else {
    session_.keyboard().waitKey();
  }
}

void ReportFramework::endPage() {
  requireOutput();
  write(pageEnd(state().use_form_feed() == 1, toPrinter(), linesUsed_, pageLength_));
  // The screen holds each full page until a key is pressed; F10 pressed there stops the report
  // through the trap.
  if (toScreen()) screenWait();
  if (!toScreen()) watchForStop();
}

// Ends the last page and closes the output. When no destination was opened there is nothing to
// end, and the exit program is returned at once.
std::string ReportFramework::finish() {
  if (channel_) {
    const bool formFeed = settings_.form_feed_at_end && state().use_form_feed() == 1;
    write(pageEnd(formFeed, toPrinter(), linesUsed_, pageLength_));
    if (toScreen()) screenWait();
  }
  close();
  return settings_.exit_program;
}

// --- leaving

void ReportFramework::close() {
  if (!channel_) return;
  // The channel is taken out of the member before it is closed, so a close that throws is not
  // tried again by failWith, stop or the destructor.
  const std::unique_ptr<ReportChannel> channel = std::move(channel_);
  channel->close();
}

std::string ReportFramework::stop() {
  try {
    close();
  } catch (const DosError&) {
    // The report stops anyway; what reached the file stays there.
  }
  return settings_.exit_program;
}

std::string ReportFramework::failWith(const DosError& error) {
  // Noted before close, which empties channel_.
  const bool fileOutput = channel_ != nullptr && destination_ == ReportDestination::FILE;
  try {
    close();
  } catch (const DosError&) {
    // The first error is the one shown.
  }
  // F10 must count as an ordinary key at the wait below: a ReportStopped thrown here, inside a
  // handler of runReport, would not be caught by the handler beside it.
  session_.keyboard().clearTrap();
  Screen& screen = session_.screen();
  screenHeader();
  screen.bell();
  screen.printAt(12, 1, centred(formatTemplate("ERROR _### HAS OCCURRED DURING THE REPORT", error.number())));
  screen.printAt(13, 1, centred("(" + upperCase(dosErrorMeaning(error.number())) + ")"));
  if (fileOutput) screen.printAt(15, 1, centred("The report written so far is kept in " + outputName_ + "."));
  screen.printAt(25, 24, settings_.failure_legend);
  anyKeyWait(session_);
  return settings_.exit_program;
}

// Runs a report body and gives back the name of the program to start next, whether it ends, is
// stopped or fails. The framework is built outside the try block, so an error in its constructor
// goes to the caller; the handlers can still use it, and its destructor clears the trap last.
std::string runReport(Session& session, ReportSettings settings,
                      const std::function<std::string(ReportFramework&)>& body) {
  ReportFramework report(session, std::move(settings));
  try {
    return body(report);
  } catch (const ReportStopped&) {
    return report.stop();
  } catch (const DosError& error) {
    return report.failWith(error);
  }
}

}  // namespace lr
