/*
 * Drives the code that the reports share on a simulated machine, from file names and stamps
 * through page breaks, headings and destinations to the question screens. Most tests take one
 * path: fill the session state, script the keys, build a ReportFramework, open a destination,
 * print, and compare the bytes in the file or at the printer and the rows of the screen. State and
 * keys have to be in place before the step that uses them. Where F10 or a device error ends a
 * report, the test goes through runReport, which turns the interruption into the name of the next
 * program.
 */
#include "shared/report_framework.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "reports/report_questions.h"
#include "shared/text_format.h"
#include "test_support.h"

namespace lr {
namespace {

// The machine of the report tests: a project AB12 titled "TEST PROJECT".
struct ReportMachine : test::TestMachine {
  // The designator is kept in the state and the title in the store. With the code RRL the
  // designator leads to the file C:AB12RRL.LRR, which most tests read back.
  ReportMachine() {
    session.state.project_designator = "AB12";
    session.store.put(store_map::kProjectTitle, "TEST PROJECT");
  }

  std::string file(std::string_view name) const { return drives.readText(name); }
};

// n must not be negative: the cast would turn -1 into a huge count and the string constructor
// would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string lines(const std::vector<std::string>& texts) { return test::crlfText(texts); }
std::string emptyLines(int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += "\r\n";
  return all;
}

// Fields not set here keep their defaults, and many expected texts rest on them: lines of 80
// columns, the page line "PAGE ###", three empty lines after it and the exit program LRMENU40. A
// changed default shows up across the whole file.
ReportSettings rentRollLike() {
  ReportSettings settings;
  settings.code = "RRL";
  settings.title = "RENT ROLL";
  settings.title_column = 37;
  return settings;
}

// ------------------------------------------------------------ file names

TEST(ReportFrameworkFiles, NamesAndCodes) {
  SharedState state;
  state.resetAtStartup();
  state.project_designator = "AB12";
  state.data_drive = "D:";
  EXPECT_EQ(reportFileName(state, "RRL"), "D:AB12RRL.LRR");
  EXPECT_EQ(reportFileName(state, "ASM"), "D:AB12ASM.LRR");
  // The code is looked up by program name, as LRSANDD0 with SND shows that it is not cut out of
  // the name. A program that prints no report, such as a menu, gives an empty code.
  EXPECT_EQ(reportCodeOf("LRRPTRR1"), "RRL");
  EXPECT_EQ(reportCodeOf("LRSANDD0"), "SND");
  EXPECT_EQ(reportCodeOf("LRDDBT14"), "LPS");
  EXPECT_EQ(reportCodeOf("LRMENU40"), "");
  EXPECT_EQ(kReportCodes.size(), 18U);
}

// ----------------------------------------------------- revision stamp

TEST(ReportFrameworkStamp, RevisionNumbersFromTheDirectoryWords) {
  // The numbers stand in the order month, day, year, hour, minute, with the year counted from
  // 1900. The date word 10 x 512 + 8 x 32 + 5 holds year 10 after 1980, so the year becomes 90; 25
  // becomes 105 and is printed as "05". Seconds are dropped, as the cases with 3 and 29 in the low
  // bits show.
  struct Case {
    FileStamp stamp;
    ReportDateTime numbers;
    const char* text;
  };
  // date = (year - 1980) x 512 + month x 32 + day; time = hour x 2048 + minute x 32 + seconds / 2
  const Case cases[] = {
      {{10 * 512 + 8 * 32 + 5, 14 * 2048 + 7 * 32}, {8, 5, 90, 14, 7}, " 8/ 5/90 @ 14:07"},
      {{25 * 512 + 1 * 32 + 2, 9 * 2048 + 5 * 32 + 3}, {1, 2, 105, 9, 5}, " 1/ 2/05 @  9:05"},
      {{20 * 512 + 12 * 32 + 31, 23 * 2048 + 59 * 32 + 29}, {12, 31, 100, 23, 59}, "12/31/00 @ 23:59"},
      {{0, 0}, {0, 0, 80, 0, 0}, " 0/ 0/80 @  0:00"},
  };
  for (const Case& c : cases) {
    const ReportDateTime numbers = revisionStampOf(c.stamp);
    EXPECT_EQ(numbers, c.numbers) << c.text;
    EXPECT_EQ(numbers.text(), c.text);
    EXPECT_EQ(revisionLine(numbers), std::string("REVISION: ") + c.text);
  }
}

TEST(ReportFrameworkStamp, BackgroundFileDateAndMissingFile) {
  ReportMachine m;
  m.drives.replaceText("C:AB12.LRS", "background");
  // Only the directory stamp of the background file counts for the revision; its content plays no
  // part.
  m.drives.setStamp("C:AB12.LRS", FileStamp{10 * 512 + 8 * 32 + 5, 14 * 2048 + 7 * 32});
  EXPECT_EQ(revisionStamp(m.session), (ReportDateTime{8, 5, 90, 14, 7}));
  // A missing file gives zero words, also right after a file that was found.
  m.session.state.project_designator = "ZZ99";
  EXPECT_EQ(fileDate(m.drives, "C:ZZ99.LRS").date, 0);
  EXPECT_EQ(fileDate(m.drives, "C:ZZ99.LRS").time, 0);
  // Zero words go through the same decoding as a real stamp, so a project without a background
  // file shows month 0, day 0 and year 80 and no error.
  EXPECT_EQ(revisionStamp(m.session), (ReportDateTime{0, 0, 80, 0, 0}));
}

TEST(ReportFrameworkStamp, CurrentDateTimeTakesTheLastTwoDigitsOfTheYear) {
  // The year is the number of characters 9-10 of "03-09-2005", 5, in "##".
  FixedClock clock({2005, 3, 9, 8, 4, 0});
  EXPECT_EQ(currentDateTime(clock), (ReportDateTime{3, 9, 5, 8, 4}));
  // A year of 5 prints as " 5" with a blank, while the 105 of a revision stamp prints as "05". The
  // two sources keep different year numbers, and text() has to serve both.
  EXPECT_EQ(currentDateTime(clock).text(), " 3/ 9/ 5 @  8:04");
  clock.set({1990, 6, 15, 14, 30, 0});
  EXPECT_EQ(currentDateTime(clock).text(), " 6/15/90 @ 14:30");
  clock.set({2012, 11, 30, 0, 59, 0});
  EXPECT_EQ(currentDateTime(clock).text(), "11/30/12 @  0:59");
}

TEST(ReportFrameworkStamp, HeadingOfAProjectRevisedIn2005) {
  // Background file of 2 January 2005, 09:05: date word 25 x 512 + 1 x 32 + 2,
  // time word 9 x 2048 + 5 x 32; the revision year 105 shows as "05".
  ReportMachine m;
  m.clock.set({2005, 3, 9, 8, 4, 0});
  m.drives.replaceText("C:AB12.LRS", "background");
  m.drives.setStamp("C:AB12.LRS", FileStamp{25 * 512 + 1 * 32 + 2, 9 * 2048 + 5 * 32});
  m.session.state.show_revision() = 1;
  m.session.state.show_date_time() = 1;
  // Both heading options are on, so the revision line comes from the file's stamp and the date
  // line from the clock. Their years differ in form within one heading.
  ReportFramework report(m.session, rentRollLike());
  report.openDestination(ReportDestination::FILE);
  report.heading({"RENT ROLL"});
  report.close();
  // "REVISION:  1/ 2/05 @  9:05" has 26 characters: (80 - 26) / 2 = 27 blanks;
  // the date line 16: 32 blanks.
  EXPECT_EQ(m.file("C:AB12RRL.LRR"), lines({"", "", "", blanks(34) + "TEST PROJECT", blanks(27) + "REVISION:  1/ 2/05 @  9:05",
                                            blanks(35) + "RENT ROLL", blanks(32) + " 3/ 9/ 5 @  8:04", "", "", ""}));
  // Three empty lines, the title, the revision, the report line, the date and three empty lines
  // again make 10.
  EXPECT_EQ(report.linesUsed(), 10);
}

// ---------------------------------------------------- printer sequences

TEST(ReportFrameworkPrinter, ControlSequenceBytesForSeveralChoices) {
  SharedState state;
  state.resetAtStartup();
  // A sequence is 60 characters, read as 20 codes of three digits. Blank codes become zero bytes,
  // so each chosen sequence gives 20 bytes, and an entirely blank one gives 20 zeros.
  state.printer_sequences[1] = "027069" + blanks(54);
  state.printer_sequences[2] = "001002003" + blanks(51);
  state.printer_sequences[3] = "255" + blanks(57);
  state.printer_sequences[5] = blanks(60);
  // The explicit lengths are needed because of the zero bytes: a string built from a plain literal
  // would end at the first of them.
  const std::string one = std::string("\x1B\x45", 2) + std::string(18, '\0');
  const std::string two = std::string("\x01\x02\x03", 3) + std::string(17, '\0');
  const std::string three = std::string(1, '\xFF') + std::string(19, '\0');
  const std::string five(20, '\0');
  struct Case {
    int choice;
    std::string bytes;
  };
  // The digits of the choice are sequence numbers, taken from the units upwards until a 0 is met.
  // 312 gives sequences 2, 1 and 3; 105 gives 5 and stops at the 0, so sequence 1 is not sent; 10
  // stops at once and gives nothing.
  const Case cases[] = {
      {0, ""}, {1, one}, {21, one + two}, {52, two + five}, {312, two + one + three}, {105, five}, {10, ""},
  };
  for (const Case& c : cases) {
    state.printer_sequence_choice() = static_cast<std::int16_t>(c.choice);
    EXPECT_EQ(printerControlBytes(state), c.bytes) << c.choice;
  }
}

// ----------------------------------------------------- page break

TEST(ReportFrameworkPages, FitRuleTable) {
  struct Case {
    int linesPerPage;
    int used;
    int needed;
    int headings;
    bool newPage;
    int usedAfter;
  };
  // A block stays on the page if the lines used plus the lines needed are below the page length
  // less 4. With 20 lines the bound is 16: 14 + 1 fits, 15 + 1 does not. A new page starts with 7
  // lines plus the column headings, so the last case ends at 7 + 4 + 2 = 13.
  const Case cases[] = {
      {66, 58, 3, 0, false, 61},  // 61 < 62: a page holds at most 61 lines
      {66, 59, 3, 0, true, 10},   // 62 is not below 62: new page, 3 + 7
      {66, 60, 1, 0, false, 61},
      {66, 61, 1, 0, true, 8},
      {66, 0, 61, 0, false, 61},
      {66, 0, 62, 0, true, 69},   // larger than a page: it starts one and runs over
      {20, 14, 1, 0, false, 15},
      {20, 15, 1, 0, true, 8},
      {66, 61, 2, 4, true, 13},   // the column headings come again and are counted
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.lines_per_page = static_cast<std::int16_t>(c.linesPerPage);
    ReportSettings settings = rentRollLike();
    for (int i = 0; i < c.headings; ++i) settings.column_headings.push_back("HEADING " + std::to_string(i));
    ReportFramework report(m.session, settings);
    report.openDestination(ReportDestination::FILE);
    report.pageTop();
    // setLinesUsed moves only the counter, so a case can start anywhere on the page without
    // printing the lines before it. It has to follow pageTop, which counts its own lines.
    report.setLinesUsed(c.used);
    // block counts the lines it makes room for, which is why linesUsed afterwards includes the
    // needed lines although no text was printed.
    report.block(c.needed);
    EXPECT_EQ(report.pageNumber(), c.newPage ? 2 : 1) << c.used << "+" << c.needed;
    EXPECT_EQ(report.linesUsed(), c.usedAfter) << c.used << "+" << c.needed;
  }
}

TEST(ReportFrameworkPages, PageLineVariants) {
  struct Case {
    int width;
    std::optional<int> indent;
    const char* pageLine;
    int after;
    std::string page1;
    std::string page2;
  };
  // Without an indent of its own the page line ends one column short of the line width: 80 - 8 - 1
  // = 71 blanks, and 74 - 8 - 1 = 65. An empty template still takes its line, so the count does
  // not change.
  const Case cases[] = {
      {80, std::nullopt, "PAGE ###", 3, blanks(71) + "PAGE   1", blanks(71) + "PAGE   2"},
      {80, 72, "PAGE ##", 3, blanks(72) + "PAGE  1", blanks(72) + "PAGE  2"},
      {74, std::nullopt, "PAGE ###", 6, blanks(65) + "PAGE   1", blanks(65) + "PAGE   2"},
      {80, std::nullopt, "", 3, "", ""},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    ReportSettings settings = rentRollLike();
    settings.line_width = c.width;
    settings.page_line_indent = c.indent;
    settings.page_line_template = c.pageLine;
    settings.lines_after_page_line = c.after;
    ReportFramework report(m.session, settings);
    report.openDestination(ReportDestination::FILE);
    report.pageTop();
    report.setLinesUsed(62);  // 66 - 4: the next line does not fit
    report.blockLine("BODY");
    report.close();
    // Page 1's top; lines 63..66 of page 1 empty; page 2's top and its line.
    const std::string expected = emptyLines(3) + c.page1 + "\r\n" + emptyLines(c.after) + emptyLines(4) +
                                 emptyLines(3) + c.page2 + "\r\n" + emptyLines(c.after) + "BODY\r\n";
    EXPECT_EQ(m.file("C:AB12RRL.LRR"), expected) << c.pageLine;
    // The body line, three empty lines, the page line and the empty lines after it. The counter
    // starts anew with each page.
    EXPECT_EQ(report.linesUsed(), 1 + 3 + 1 + c.after);
    EXPECT_EQ(report.pageNumber(), 2);
  }
}

TEST(ReportFrameworkPages, TooSmallPageSizesAreClamped) {
  ReportMachine m;
  m.session.state.lines_per_page = 0;
  m.session.state.columns_per_page = 0;
  ReportFramework report(m.session, rentRollLike());
  report.openDestination(ReportDestination::FILE);
  EXPECT_EQ(report.figureColumns(), 1);
  // The fit rule is strict, so 7 + 4 + 1 = 12 would not do: the line would bring the count to 8,
  // which is not below 12 - 4. With 13 it is below 9 and fits.
  EXPECT_EQ(report.pageLength(), 13);  // page top 7, margin 4, room for a line
  report.heading({"RENT ROLL"});
  // The heading is one line longer than a plain page top, so the page length has to grow with it,
  // or no line would fit below the heading.
  EXPECT_EQ(report.pageLength(), 14);  // the heading's 8 lines, margin 4, room for a line
  for (int i = 1; i <= 10; ++i) report.blockLine("LINE " + std::to_string(i));
  EXPECT_EQ(report.pageNumber(), 6);  // one line on page 1, two on each page after it
  EXPECT_EQ(report.finish(), "LRMENU40");

  ReportMachine negative;
  negative.session.state.columns_per_page = -3;
  negative.session.state.lines_per_page = -5;
  ReportFramework other(negative.session, rentRollLike());
  other.openDestination(ReportDestination::FILE);
  EXPECT_EQ(other.figureColumns(), 1);
  EXPECT_EQ(other.pageLength(), 13);
}

TEST(ReportFrameworkPages, PageLengthHeldAboveThePageTop) {
  // The smallest page holds its top (3 empty lines, the page line, 3 empty
  // lines and the column headings), the margin of 4 and room for one line.
  struct Case {
    ReportDestination destination;
    int linesPerPage;
    int columnsPerPage;
    int headings;
    int pageLength;
    int figureColumns;
  };
  // Three column headings raise the smallest page from 13 to 16, so 10 becomes 16 while 20 stays.
  // The screen ignores both settings of the project and keeps 26 lines and 5 columns, whether they
  // are too small or too large.
  const Case cases[] = {
      {ReportDestination::FILE, 12, 3, 0, 13, 3},    {ReportDestination::FILE, 13, 1, 0, 13, 1},
      {ReportDestination::FILE, 40, 7, 0, 40, 7},    {ReportDestination::FILE, 10, 2, 3, 16, 2},
      {ReportDestination::FILE, 20, 2, 3, 20, 2},    {ReportDestination::PRINTER, 0, 0, 0, 13, 1},
      {ReportDestination::SCREEN, 0, 0, 0, 26, 5},   {ReportDestination::SCREEN, 90, 12, 0, 26, 5},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.lines_per_page = static_cast<std::int16_t>(c.linesPerPage);
    m.session.state.columns_per_page = static_cast<std::int16_t>(c.columnsPerPage);
    m.type("x");  // the key at the printer's readiness prompt
    ReportSettings settings = rentRollLike();
    for (int i = 0; i < c.headings; ++i) settings.column_headings.push_back("HEADING");
    ReportFramework report(m.session, settings);
    report.openDestination(c.destination);
    // The page length is looked at after the destination is opened, because the destination
    // decides whether the project's settings count at all.
    EXPECT_EQ(report.pageLength(), c.pageLength) << c.linesPerPage << " lines, " << c.headings << " headings";
    EXPECT_EQ(report.figureColumns(), c.figureColumns) << c.columnsPerPage << " columns";
  }
}

// --------------------------------------------------------------- heading

TEST(ReportFrameworkHeading, LinesAndIndents) {
  // middle holds the lines between the project title and the three empty lines: designator,
  // revision, the report's own lines, then the date, each only if asked for. used is the whole
  // heading: 3 empty lines, the title, middle, 3 empty lines and the column headings.
  struct Case {
    const char* name;
    int designator;
    int revision;
    int dateTime;
    int width;
    HeadingCentring centring;
    std::vector<HeadingLine> reportLines;
    std::vector<std::string> columnHeadings;
    int titleIndent;
    std::vector<std::string> middle;
    int used;
  };
  const std::string designator = "PROJECT DESIGNATOR: AB12";
  const std::string revision = "REVISION:  8/ 5/90 @ 14:07";
  const std::string date = " 6/15/90 @ 14:30";
  // The two kinds of centring differ for texts of odd length. "EXCLUDING TENANTS" has 17
  // characters, (80 - 17) / 2 = 31.5, and DROP_HALF gives 31; "(CALENDAR YEAR BASIS)" has 21,
  // which gives 29.5, and ROUND makes it 30. The wide case sets the date option to 2, so values
  // other than 1 also turn the line on.
  const Case cases[] = {
      {"no options", 0, 0, 0, 80, HeadingCentring::DROP_HALF, {"PROJECT ASSUMPTIONS REPORT"}, {}, 34,
       {blanks(27) + "PROJECT ASSUMPTIONS REPORT"}, 8},
      {"all options",
       1,
       1,
       1,
       80,
       HeadingCentring::DROP_HALF,
       {"PROJECT ASSUMPTIONS REPORT", "EXCLUDING TENANTS"},
       {},
       34,
       {blanks(28) + designator, blanks(27) + revision, blanks(27) + "PROJECT ASSUMPTIONS REPORT",
        blanks(31) + "EXCLUDING TENANTS", blanks(32) + date},
       12},
      {"rounded",
       1,
       0,
       0,
       80,
       HeadingCentring::ROUND,
       {"RENT ROLL AS OF 06/1995", "(CALENDAR YEAR BASIS)"},
       {},
       34,
       {blanks(28) + designator, blanks(29) + "RENT ROLL AS OF 06/1995", blanks(30) + "(CALENDAR YEAR BASIS)"},
       10},
      {"wide with an indent of its own", 1, 0, 2, 158, HeadingCentring::DROP_HALF,
       {{"LEASE ABSTRACT REPORT", 68}}, {}, 73,
       {blanks(67) + designator, blanks(68) + "LEASE ABSTRACT REPORT", blanks(71) + date}, 10},
      {"column headings", 0, 0, 0, 80, HeadingCentring::DROP_HALF, {"TENANT AGING REPORT"}, {" #   Suite", "-----"}, 34,
       {blanks(30) + "TENANT AGING REPORT"}, 10},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.drives.replaceText("C:AB12.LRS", "background");
    // The stamp is set in every case, also where no revision is asked for, so that the line's
    // absence comes from the option and not from a missing file.
    m.drives.setStamp("C:AB12.LRS", FileStamp{10 * 512 + 8 * 32 + 5, 14 * 2048 + 7 * 32});
    m.session.state.show_designator() = static_cast<std::int16_t>(c.designator);
    m.session.state.show_revision() = static_cast<std::int16_t>(c.revision);
    m.session.state.show_date_time() = static_cast<std::int16_t>(c.dateTime);
    ReportSettings settings = rentRollLike();
    settings.line_width = c.width;
    settings.centring = c.centring;
    settings.column_headings = c.columnHeadings;
    ReportFramework report(m.session, settings);
    report.openDestination(ReportDestination::FILE);
    report.heading(c.reportLines);
    report.close();
    std::vector<std::string> expected{"", "", "", blanks(c.titleIndent) + "TEST PROJECT"};
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    expected.insert(expected.end(), {"", "", ""});
    expected.insert(expected.end(), c.columnHeadings.begin(), c.columnHeadings.end());
    EXPECT_EQ(m.file("C:AB12RRL.LRR"), lines(expected)) << c.name;
    EXPECT_EQ(report.linesUsed(), c.used) << c.name;
    EXPECT_EQ(report.pageNumber(), 1);
  }
}

TEST(ReportFrameworkHeading, TitleNeverTypedPrintsNoZeroBytes) {
  ReportMachine m;
  // The 36 zero bytes have to count as an empty title. Taken as text they would give (80 - 36) / 2
  // = 22 blanks and put zero bytes into the report.
  m.session.store.put(store_map::kProjectTitle, std::string(36, '\0'));
  ReportFramework report(m.session, rentRollLike());
  report.openDestination(ReportDestination::FILE);
  report.heading({"RENT ROLL"});
  report.close();
  // An empty title is preceded by (80 - 0) / 2 = 40 blanks.
  EXPECT_EQ(m.file("C:AB12RRL.LRR"), lines({"", "", "", blanks(40), blanks(35) + "RENT ROLL", "", "", ""}));
}

// ------------------------------------------------------- destinations

TEST(ReportFrameworkDestination, FileOutputByteForByte) {
  ReportMachine m;
  // With 20 lines to a page the nine body lines are enough to force a page break.
  m.session.state.lines_per_page = 20;
  m.session.state.use_form_feed() = 1;  // never in a file
  m.session.state.printer_sequence_choice() = 1;
  m.session.state.printer_sequences[1] = "027069" + blanks(54);
  m.type("{ENTER}{ENTER}");  // File, Correct: Yes
  std::vector<std::string> screenAtEnd;
  // runReport passes on the name that finish returns. The body chooses the destination itself, so
  // the test covers the question screens and the output in one run.
  const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
    EXPECT_EQ(report.chooseDestination(), ReportDestination::FILE);
    EXPECT_EQ(report.outputName(), "C:AB12RRL.LRR");
    report.heading({"RENT ROLL"});
    for (int i = 1; i <= 9; ++i) report.blockLine("LINE " + std::to_string(i));
    return report.finish();
  });
  EXPECT_EQ(next, "LRMENU40");
  // Page 1: 8 heading lines, LINE 1..7 (lines 9..15; 1 + 15 is not below 16),
  // empty lines 16..20. Page 2: 3 empty, page line, 3 empty, LINE 8 and 9,
  // empty lines 10..20.
  const std::string expected = lines({"", "", "", blanks(34) + "TEST PROJECT", blanks(35) + "RENT ROLL", "", "", ""}) +
                               lines({"LINE 1", "LINE 2", "LINE 3", "LINE 4", "LINE 5", "LINE 6", "LINE 7"}) +
                               emptyLines(5) + emptyLines(3) + blanks(71) + "PAGE   2\r\n" + emptyLines(3) +
                               lines({"LINE 8", "LINE 9"}) + emptyLines(11);
  const std::string written = m.file("C:AB12RRL.LRR");
  EXPECT_EQ(written, expected);
  // The state asks for form feeds and a printer sequence, yet neither may reach a file, and the
  // printer must not be touched at all.
  EXPECT_EQ(written.find('\f'), std::string::npos);
  EXPECT_EQ(written.find('\x1B'), std::string::npos);
  EXPECT_EQ(m.printer.sends(), 0);
  // The destination screen and the message while the file is written.
  EXPECT_EQ(m.row(9, 24), "Send Report to [X] File C:AB12RRL.LRR");
  EXPECT_EQ(m.row(10, 24), "               [ ] Printer");
  EXPECT_EQ(m.row(11, 24), "               [ ] Screen");
  EXPECT_EQ(m.row(18, 31), "Correct [X] Yes");
  EXPECT_EQ(m.row(19, 31), "        [ ] No");
  EXPECT_EQ(m.row(12, 14), "Please wait for the report to be completed.  It may be");
  EXPECT_EQ(m.row(13, 14), " listed later at the printer with the system command:");
  EXPECT_EQ(m.row(14, 14), "        TYPE C:AB12RRL.LRR (with [Ctrl] [P]).");
  EXPECT_EQ(m.row(25), blanks(17) + "[F10] = Stop report and return to Report Menu");
  EXPECT_EQ(m.row(24), "");
  EXPECT_EQ(m.screen.bellCount(), 1);
}

TEST(ReportFrameworkDestination, FileIsCreatedAnew) {
  ReportMachine m;
  // The older report is longer than the new one, so a file that was overwritten in place and not
  // emptied would show its remaining text.
  m.drives.replaceText("C:AB12RRL.LRR", "an older report that is much longer than this one\r\n");
  ReportFramework report(m.session, rentRollLike());
  report.openDestination(ReportDestination::FILE);
  // line prints without a page top, and close, unlike finish, does not fill the page. That leaves
  // just these five bytes in the file.
  report.line("NEW");
  report.close();
  EXPECT_EQ(m.file("C:AB12RRL.LRR"), "NEW\r\n");
}

TEST(ReportFrameworkDestination, NoAtCorrectAsksTheDestinationAgain) {
  ReportMachine m;
  m.session.state.lines_per_page = 40;  // the screen keeps 26 lines and 5 columns
  m.session.state.columns_per_page = 8;
  // Answering No drops the first choice completely: the menu starts at File again, and two Downs
  // are needed to reach Screen.
  m.type("{ENTER}{DOWN}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}");  // File, No, Screen, Yes
  ReportFramework report(m.session, rentRollLike());
  EXPECT_EQ(report.chooseDestination(), ReportDestination::SCREEN);
  EXPECT_EQ(report.pageLength(), 26);
  EXPECT_EQ(report.figureColumns(), 5);
  EXPECT_EQ(report.outputName(), "SCRN:");
  EXPECT_EQ(m.row(25, 6), "[ANY KEY] = Next page   [F10] = Stop report and return to Report Menu");
}

TEST(ReportFrameworkDestination, PrinterErrorAtTheTestOutputThenRetry) {
  ReportMachine m;
  m.session.state.printer_sequence_choice() = 21;
  m.session.state.printer_sequences[1] = "027069" + blanks(54);
  m.session.state.printer_sequences[2] = "001002003" + blanks(51);
  m.session.state.use_form_feed() = 1;
  // Sends are counted with the failed ones. Send 1 is the control sequences and fails, 2 repeats
  // them, 3 is the test blank, and 4 to 6 are the three empty lines of the heading, the last of
  // which times out.
  m.printer.failOnSend(1, dos::kOutOfPaper);
  m.printer.failOnSend(6, dos::kDeviceTimeout);
  m.type("{DOWN}{ENTER}{ENTER}xyz");  // Printer, Correct: Yes, a key at each prompt
  std::vector<std::string> prompts;
  // The hook sees every wait, so the first three entries come from the menus: before Down, before
  // Enter and at "Correct". The printer prompts are entries 3 to 5.
  m.keyboard.atWait = [&] {
    prompts.push_back(m.row(13, 9) + "|" + m.row(14, 9) + "|" + m.row(25, 7) + "|" + m.row(16));
  };
  ReportSettings settings = rentRollLike();
  settings.form_feed_at_end = true;
  const std::string next = runReport(m.session, settings, [&](ReportFramework& report) {
    EXPECT_EQ(report.chooseDestination(), ReportDestination::PRINTER);
    EXPECT_EQ(report.outputName(), "LPT1:");
    EXPECT_EQ(m.row(25, 18), "[F10] = Stop report and return to Report Menu");
    report.heading({"RENT ROLL"});
    report.blockLine("LINE 1");
    return report.finish();
  });
  EXPECT_EQ(next, "LRMENU40");
  // Each scripted key must be taken by exactly one wait. A key left over would mean that an error
  // did not bring the prompt back.
  EXPECT_EQ(m.keyboard.remaining(), 0U);
  // Three waits at the prompt: the first, after error 27 at the sequences,
  // and after error 24 during the output (send 6, the third empty line of
  // the heading).
  const std::string prompt =
      "Please make sure that the printer is ready to print and the print| head is at the top of a page.  Then press any "
      "key to continue.|[ANY KEY] = Continue   [F10] = Stop report and return to Report Menu|";
  ASSERT_EQ(prompts.size(), 6U);
  EXPECT_EQ(prompts[3], prompt);
  EXPECT_EQ(prompts[4], prompt + blanks(24) + "PRINTER ERROR #27 - OUT OF PAPER");
  EXPECT_EQ(prompts[5], prompt + blanks(23) + "PRINTER ERROR #24 - DEVICE TIMEOUT");
  const std::string sequences =
      std::string("\x1B\x45", 2) + std::string(18, '\0') + std::string("\x01\x02\x03", 3) + std::string(17, '\0');
  // A failed send is repeated whole once a key is pressed, so the output holds the sequences once
  // and no heading line is lost or doubled. The form feed at the end stands in place of the empty
  // lines.
  const std::string expected = sequences + " " +
                               lines({"", "", "", blanks(34) + "TEST PROJECT", blanks(35) + "RENT ROLL", "", "", ""}) +
                               "LINE 1\r\n" + "\f";
  EXPECT_EQ(m.printer.bytes(), expected);
  EXPECT_EQ(m.printer.jobs(), 1);
}

TEST(ReportFrameworkDestination, PrinterPageEnds) {
  struct Case {
    int useFormFeed;
    bool formFeedAtEnd;
    std::string pageEnd;
    std::string reportEnd;
  };
  // Page 1 as in the file: 8 heading lines and LINE 1..7; page 2 holds LINE 8
  // and 9 on its lines 8 and 9, so the report end fills lines 10..20.
  const Case cases[] = {
      {1, false, "\f", emptyLines(11)},
      {1, true, "\f", "\f"},
      {0, true, emptyLines(5), emptyLines(11)},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.lines_per_page = 20;
    m.session.state.use_form_feed() = static_cast<std::int16_t>(c.useFormFeed);
    m.type("x");
    ReportSettings settings = rentRollLike();
    settings.form_feed_at_end = c.formFeedAtEnd;
    const std::string next = runReport(m.session, settings, [&](ReportFramework& report) {
      report.openDestination(ReportDestination::PRINTER);
      report.heading({"RENT ROLL"});
      for (int i = 1; i <= 9; ++i) report.blockLine("LINE " + std::to_string(i));
      return report.finish();
    });
    EXPECT_EQ(next, "LRMENU40");
    const std::string expected =
        " " + lines({"", "", "", blanks(34) + "TEST PROJECT", blanks(35) + "RENT ROLL", "", "", ""}) +
        lines({"LINE 1", "LINE 2", "LINE 3", "LINE 4", "LINE 5", "LINE 6", "LINE 7"}) + c.pageEnd + emptyLines(3) +
        blanks(71) + "PAGE   2\r\n" + emptyLines(3) + lines({"LINE 8", "LINE 9"}) + c.reportEnd;
    EXPECT_EQ(m.printer.bytes(), expected) << c.useFormFeed << c.formFeedAtEnd;
    EXPECT_EQ(m.printer.jobs(), 1);
  }
}

TEST(ReportFrameworkDestination, PrinterTestCharacterVariants) {
  struct Case {
    bool formFeed;
    bool first;
    int useFormFeed;
    std::string expected;
  };
  const std::string sequence = std::string("\x1B", 1) + std::string(19, '\0');
  // The printer is tested with a form feed only if the report's settings and the state both ask
  // for it, otherwise with a blank. test_character_first puts the character before the control
  // sequence, so that the sequence acts on the page that follows.
  const Case cases[] = {
      {false, false, 1, sequence + " "},
      {true, false, 1, sequence + "\f"},
      {true, false, 0, sequence + " "},
      {true, true, 1, "\f" + sequence},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.printer_sequence_choice() = 1;
    m.session.state.printer_sequences[1] = "027" + blanks(57);
    m.session.state.use_form_feed() = static_cast<std::int16_t>(c.useFormFeed);
    m.type("x");
    ReportSettings settings = rentRollLike();
    settings.printer.test_form_feed = c.formFeed;
    settings.printer.test_character_first = c.first;
    ReportFramework report(m.session, settings);
    report.openDestination(ReportDestination::PRINTER);
    EXPECT_EQ(m.printer.bytes(), c.expected);
  }
}

TEST(ReportFrameworkDestination, PrinterLineWidthWrapsLongLines) {
  ReportMachine m;
  m.type("x");
  ReportSettings settings = rentRollLike();
  // The width counts from the start of each line, and the test blank in front does not use up a
  // column. Thirteen letters break after ten; exactly ten characters get no extra line end, and an
  // empty line is still a line.
  settings.printer_width = 10;
  ReportFramework report(m.session, settings);
  report.openDestination(ReportDestination::PRINTER);
  report.line("ABCDEFGHIJKLM");
  report.line("0123456789");
  report.line("");
  EXPECT_EQ(m.printer.bytes(), " ABCDEFGHIJ\r\nKLM\r\n0123456789\r\n\r\n");
}

TEST(ReportFrameworkDestination, ScreenPagingWaitsForAKey) {
  ReportMachine m;
  // Four keys choose the screen and confirm it, and the last two answer the waits at the ends of
  // the two pages.
  m.type("{DOWN}{DOWN}{ENTER}{ENTER}ab");
  std::vector<std::string> screens;
  const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
    report.chooseDestination();
    // The hook is set after the destination is chosen, so it records the page waits and not the
    // menus.
    m.keyboard.atWait = [&] { screens.push_back(m.screenText()); };
    report.heading({"RENT ROLL"});
    for (int i = 1; i <= 20; ++i) report.blockLine(formatTemplate("LINE ##", i));
    return report.finish();
  });
  EXPECT_EQ(next, "LRMENU40");
  EXPECT_EQ(m.keyboard.remaining(), 0U);
  ASSERT_EQ(screens.size(), 2U);
  // Page 1 holds 26 lines: heading 1..8, LINE 1..13 on lines 9..21, empty
  // lines 22..26. Rows 1 to 24 scroll, so the wait shows lines 4..26.
  std::vector<std::string> page1{blanks(34) + "TEST PROJECT", blanks(35) + "RENT ROLL", "", "", ""};
  for (int i = 1; i <= 13; ++i) page1.push_back(formatTemplate("LINE ##", i));
  for (int i = 0; i < 6; ++i) page1.push_back("");
  page1.push_back(blanks(5) + "[ANY KEY] = Next page   [F10] = Stop report and return to Report Menu");
  std::string expected;
  for (const std::string& text : page1) expected += text + "\n";
  EXPECT_EQ(screens[0], expected);
  // The last page: LINE 14..20 after its page top, then empty lines to 26.
  EXPECT_NE(screens[1].find(blanks(71) + "PAGE   2"), std::string::npos);
  EXPECT_NE(screens[1].find("LINE 20"), std::string::npos);
  EXPECT_EQ(screens[1].find("LINE 13"), std::string::npos);
}

TEST(ReportFrameworkDestination, ScreenWaitDiscardsKeysTypedAhead) {
  for (const bool discard : {true, false}) {
    ReportMachine m;
    m.type("ab");
    ReportSettings settings = rentRollLike();
    settings.screen_wait_discards_keys = discard;
    ReportFramework report(m.session, settings);
    report.openDestination(ReportDestination::SCREEN);
    report.pageTop();
    // Typed-ahead keys lie in the keyboard's buffer, apart from the script, and remaining() counts
    // only the script. If the wait clears the buffer, it needs "a" from the script and one key is
    // left; if it does not, "z" answers it and both are left.
    m.typeAhead("z");
    report.newPage(1);
    // Discarding, the wait takes a key of the script; otherwise the key typed ahead.
    EXPECT_EQ(m.keyboard.remaining(), discard ? 1U : 2U);
  }
}

// -------------------------------------------------------------- F10

TEST(ReportFrameworkStop, F10DuringOutputKeepsWhatWasWritten) {
  struct Case {
    ReportDestination destination;
    std::string start;  // the first bytes of the output
  };
  const Case cases[] = {
      {ReportDestination::FILE, "\r\n\r\n\r\n" + blanks(4)},
      {ReportDestination::PRINTER, " \r\n\r\n\r\n"},  // the test blank, then the heading
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.type("x");  // the key at the printer's readiness prompt
    // The counter is declared outside the body because F10 leaves the body in the middle of the
    // loop. It then still holds the number of the line during which the report stopped.
    int written = 0;
    const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
      report.openDestination(c.destination);
      report.heading({"RENT ROLL"});
      // F10 is typed ahead after the heading, so no wait takes it: the output itself has to notice
      // it.
      m.typeAhead("{F10}");
      for (written = 1; written <= 200; ++written) report.blockLine(formatTemplate("LINE ###", written));
      return report.finish();
    });
    const bool toFile = c.destination == ReportDestination::FILE;
    EXPECT_EQ(next, "LRMENU40");
    EXPECT_LT(written, 200);
    const std::string output = toFile ? m.file("C:AB12RRL.LRR") : m.printer.bytes();
    EXPECT_EQ(output.substr(0, c.start.size()), c.start);
    EXPECT_NE(output.find(formatTemplate("LINE ###", written) + "\r\n"), std::string::npos);  // the line before the stop
    EXPECT_EQ(output.find(formatTemplate("LINE ###", written + 1)), std::string::npos);
    EXPECT_EQ(output.find('\f'), std::string::npos);  // the page is not ended
    EXPECT_EQ(m.printer.jobs(), toFile ? 0 : 1);        // the print job is ended
    // A file report shows no readiness prompt and leaves the "x" in the script, while the printer
    // report uses it.
    EXPECT_EQ(m.keyboard.remaining(), toFile ? 1U : 0U);
    // The F10 trap belongs to the report and has to be off when runReport returns, or it would
    // still act in the program that runs next.
    EXPECT_FALSE(m.keyboard.trapSet());
  }
}

TEST(ReportFrameworkStop, F10AtQuestionsPromptAndPageWait) {
  struct Case {
    const char* keys;
    std::string exitProgram;
    int printerSends;
  };
  // One key list for each kind of wait. At the printer prompt nothing has been sent yet, because
  // the sequences and the test character go out only after the key. The last case has its own exit
  // program, which F10 must follow as a normal end would.
  const Case cases[] = {
      {"{DOWN}{F10}", "LRMENU40", 0},                  // at the destination menu
      {"{ENTER}{DOWN}{F10}", "LRMENU40", 0},           // at "Correct"
      {"{DOWN}{ENTER}{ENTER}{F10}", "LRMENU40", 0},    // at the printer prompt: nothing printed
      {"{DOWN}{DOWN}{ENTER}{ENTER}{F10}", "LRKYVT18", 0},  // at the screen's page wait
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.type(c.keys);
    ReportSettings settings = rentRollLike();
    settings.exit_program = c.exitProgram;
    const std::string next = runReport(m.session, settings, [&](ReportFramework& report) {
      report.chooseDestination();
      report.heading({"RENT ROLL"});
      // Forty lines are more than a page of the screen holds, so the page wait is reached before
      // the loop ends.
      for (int i = 1; i <= 40; ++i) report.blockLine("LINE");
      // Reached only if the stop did not leave the body. The stop must pass through the report's
      // own code without the report having to test for it.
      ADD_FAILURE() << "the report went on after F10: " << c.keys;
      return report.finish();
    });
    EXPECT_EQ(next, c.exitProgram) << c.keys;
    EXPECT_EQ(m.printer.sends(), c.printerSends) << c.keys;
    EXPECT_FALSE(m.keyboard.trapSet());
  }
}

TEST(ReportFrameworkStop, F10InsideAFieldOfATenantQuestion) {
  ReportMachine m;
  m.session.state.tenant_count() = 5;
  // Down and Enter choose the range, and F10 comes after a digit but before Enter, so the field is
  // left half filled.
  m.type("{DOWN}{ENTER}2{F10}");
  const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
    selectTenants(report);
    ADD_FAILURE() << "F10 did not stop the report";
    return report.finish();
  });
  EXPECT_EQ(next, "LRMENU40");
}

// ---------------------------------------------------- other errors

TEST(ReportFrameworkErrors, DiskFullDuringOutputKeepsThePartialFile) {
  ReportMachine m;
  m.type("x");
  const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
    report.openDestination(ReportDestination::FILE);
    report.heading({"RENT ROLL"});
    // The space is cut after the heading is written. The first body line needs 18 characters and a
    // line end, 20 bytes, and only 10 are free.
    m.drives.setFreeSpace('C', 10);
    for (int i = 1; i <= 10; ++i) report.blockLine("LINE OF THE BODY " + std::to_string(i));
    ADD_FAILURE() << "the full disk was not noticed";
    return report.finish();
  });
  EXPECT_EQ(next, "LRMENU40");
  EXPECT_EQ(m.keyboard.remaining(), 0U);
  // The line that did not fit leaves no part of itself behind: the file ends with the last
  // complete line.
  EXPECT_EQ(m.file("C:AB12RRL.LRR"), lines({"", "", "", blanks(34) + "TEST PROJECT", blanks(35) + "RENT ROLL", "", "", ""}));
  EXPECT_EQ(m.row(12), blanks(20) + "ERROR #61 HAS OCCURRED DURING THE REPORT");
  EXPECT_EQ(m.row(13), blanks(34) + "(DISK FULL)");
  EXPECT_EQ(m.row(15), blanks(14) + "The report written so far is kept in C:AB12RRL.LRR.");
  EXPECT_EQ(m.row(25, 24), "[ANY KEY] = Return to Report Menu");
  EXPECT_EQ(m.row(2, 37), "RENT ROLL");
}

TEST(ReportFrameworkErrors, WriteProtectedAndBrokenPrintCommand) {
  {
    ReportMachine m;
    // The drive refuses writes before the report opens its file, so the failure comes from within
    // chooseDestination. The two Enters answer its questions and "x" the error screen, which names
    // no partial report.
    m.drives.failWrites('C', dos::kWriteProtected);
    m.type("{ENTER}{ENTER}x");
    const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
      report.chooseDestination();
      ADD_FAILURE() << "the write-protected drive was not noticed";
      return report.finish();
    });
    EXPECT_EQ(next, "LRMENU40");
    EXPECT_EQ(m.row(12), blanks(20) + "ERROR #70 HAS OCCURRED DURING THE REPORT");
    EXPECT_EQ(m.row(13), blanks(29) + "(DISK WRITE PROTECTED)");
    EXPECT_EQ(m.row(15), "");  // no file was opened
  }
  {
    ReportMachine m;
    // Errors 24 and 27 bring back the readiness prompt and a retry; 57 ends the report. Here the
    // choice of sequences is empty, so send 1 is the test blank, send 2 the first empty line, and
    // send 3 fails.
    m.printer.failOnSend(3, 57);  // a print command that broke
    m.type("xy");
    const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
      report.openDestination(ReportDestination::PRINTER);
      report.heading({"RENT ROLL"});
      ADD_FAILURE() << "the printer failure was not noticed";
      return report.finish();
    });
    EXPECT_EQ(next, "LRMENU40");
    EXPECT_EQ(m.keyboard.remaining(), 0U);
    EXPECT_EQ(m.row(12), blanks(20) + "ERROR #57 HAS OCCURRED DURING THE REPORT");
    EXPECT_EQ(m.printer.bytes(), " \r\n");
    // The print job is ended although the report broke off, so the lines already sent are not left
    // waiting in an open job.
    EXPECT_EQ(m.printer.jobs(), 1);
  }
}

// ------------------------------------------------- question screens

TEST(ReportFrameworkQuestions, ConfirmBoxTexts) {
  ReportMachine m;
  m.type("{DOWN}{ENTER}{ENTER}");
  ReportFramework report(m.session, rentRollLike());
  // The three values are row, column and label. The label's length sets where the boxes stand, so
  // the No line is indented by the label and one blank.
  EXPECT_FALSE(report.confirm({16, 31, "Correct"}));
  EXPECT_EQ(m.row(16, 31), "Correct [ ] Yes");
  EXPECT_EQ(m.row(17, 31), "        [X] No");
  // Each question starts at Yes again: a single Enter answers it, although the question before was
  // answered No.
  EXPECT_TRUE(report.confirm({20, 26, " All Correct"}));
  EXPECT_EQ(m.row(20, 26), " All Correct [X] Yes");
  EXPECT_EQ(m.row(21, 26), "             [ ] No");
}

TEST(ReportFrameworkQuestions, TenantRange) {
  struct Case {
    const char* keys;
    bool asksBoth;
    int first;
    int last;
  };
  // In the second case an empty entry, 0 and 41 are refused for the first tenant and 3 is taken;
  // for the last tenant 2 is below the first, 0 is out of range, and 7 is taken. With asksBoth a
  // last tenant below the first drops both: 3 and 2 are thrown away, then 1 and 2 are taken.
  const Case cases[] = {
      {"5{ENTER}5{ENTER}", false, 5, 5},
      {"{ENTER}0{ENTER}41{ENTER}3{ENTER}2{ENTER}0{ENTER}7{ENTER}", false, 3, 7},
      {"3{ENTER}2{ENTER}1{ENTER}2{ENTER}", true, 1, 2},
      {"40{ENTER}40{ENTER}", false, 40, 40},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.tenant_count() = 40;
    m.type(std::string("{DOWN}{ENTER}") + c.keys);
    ReportFramework report(m.session, rentRollLike());
    TenantSelectionLayout layout;
    layout.last_below_first_asks_both = c.asksBoth;
    const TenantChoice choice = selectTenants(report, layout);
    EXPECT_EQ(choice.mode, TenantMode::RANGE) << c.keys;
    EXPECT_EQ(choice.first, c.first) << c.keys;
    EXPECT_EQ(choice.last, c.last) << c.keys;
    // An empty script shows that each refused entry was really read and asked again, and that no
    // question was skipped.
    EXPECT_EQ(m.keyboard.remaining(), 0U) << c.keys;
  }
  ReportMachine m;
  m.session.state.tenant_count() = 40;
  m.type("{DOWN}{ENTER}5{ENTER}12{ENTER}");
  ReportFramework report(m.session, rentRollLike());
  selectTenants(report);
  EXPECT_EQ(m.row(5, 23), "Tenants [ ] All");
  EXPECT_EQ(m.row(6, 23), "        [X] Range" + blanks(6) + "First Tenant 5   - Last Tenant 12");
  EXPECT_EQ(m.row(7, 23), "        [ ] Select");
  // "###," is one field of four positions with comma grouping.
  EXPECT_EQ(m.row(25, 6), "          For selection, enter   1 through   40 and then \x11\xC4\xD9");
  EXPECT_EQ(m.row(24, 18), "[F10] = Stop report and return to Report Menu");
  EXPECT_EQ(m.row(2, 37), "RENT ROLL");
}

TEST(ReportFrameworkQuestions, NoTenantsRefuseEveryRangeAndSelection) {
  struct Case {
    const char* keys;
    int row;
    int column;
    std::string field;
  };
  const Case cases[] = {
      {"{DOWN}{ENTER}1{ENTER}0{ENTER}", 6, 46, "First Tenant \xB1\xB1\xB1 - Last Tenant \xB1\xB1\xB1"},
      {"{DOWN}{DOWN}{ENTER}1{ENTER}{ENTER}0{ENTER}", 7, 43, "  Tenant ___"},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.type(c.keys);
    ReportFramework report(m.session, rentRollLike());
    // With no tenants the valid numbers run from 1 to 0, so no entry can be right and the question
    // comes back until the script has no more keys. The exception is how the test sees that the
    // question never gives in.
    EXPECT_THROW(selectTenants(report), KeyScriptExhausted) << c.keys;
    EXPECT_EQ(m.row(c.row, c.column), c.field) << c.keys;
    EXPECT_EQ(m.row(8, 43), "") << c.keys;
    EXPECT_EQ(m.row(25, 6), "          For selection, enter   1 through    0 and then \x11\xC4\xD9") << c.keys;
  }
}

TEST(ReportFrameworkQuestions, TenantSelectGridStartsAgainAfter33) {
  ReportMachine m;
  m.session.state.tenant_count() = 40;
  // An empty entry ends the selection only after a tenant has been chosen; as the first one it is
  // asked again. A repeated number and one above the tenant count are refused too.
  std::string keys = "{DOWN}{DOWN}{ENTER}{ENTER}1{ENTER}1{ENTER}41{ENTER}";  // empty, repeat, 41: asked again
  for (int t = 2; t <= 34; ++t) keys += std::to_string(t) + "{ENTER}";
  m.type(keys + "{ENTER}");
  ReportFramework report(m.session, rentRollLike());
  const TenantChoice choice = selectTenants(report);
  EXPECT_EQ(choice.mode, TenantMode::SELECT);
  // The grid has 11 rows, 7 to 17, in three columns, 33 places in all. The 34th entry clears it
  // and starts at the top, but the list keeps the earlier choices.
  ASSERT_EQ(choice.selected.size(), 34U);
  EXPECT_EQ(choice.selected.front(), 1);
  EXPECT_EQ(choice.selected.back(), 34);
  EXPECT_EQ(m.row(7, 43), "  Tenant 34");  // the 34th at row 7, column 43
  EXPECT_EQ(m.row(8, 43), "");              // the empty 35th entry blanked its prompt
  EXPECT_EQ(m.row(17, 43), "");             // the first grid was cleared
  EXPECT_EQ(m.row(17, 67), "");
}

TEST(ReportFrameworkQuestions, SelectFillsDownEachColumn) {
  ReportMachine m;
  m.session.state.tenant_count() = 40;
  std::string keys = "{DOWN}{DOWN}{ENTER}";
  for (int t = 1; t <= 12; ++t) keys += std::to_string(t) + "{ENTER}";
  m.type(keys + "{ENTER}");
  ReportFramework report(m.session, rentRollLike());
  selectTenants(report);
  // The entries run down rows 7 to 17 before the next column starts, so tenant 12 stands beside
  // tenant 1.
  EXPECT_EQ(m.row(7, 43), "  Tenant 1    Tenant 12");
  EXPECT_EQ(m.row(17, 43), "  Tenant 11");
  EXPECT_EQ(m.row(8, 55), "");
}

// Four tenant records; record r has primary class index `classes[r - 1]`.
void writeTenantFile(ReportMachine& m, const std::vector<int>& classes) {
  // One record of 4352 zero bytes for each entry of classes. Record numbers start at 1, so record
  // r begins at byte (r - 1) x 4352. Only one byte of the class index is set, which limits it to
  // 255.
  Bytes bytes(static_cast<std::size_t>(4352) * classes.size(), 0);
  for (std::size_t r = 0; r < classes.size(); ++r) {
    bytes[r * 4352 + 58] = static_cast<std::uint8_t>(classes[r]);  // lease int I[5]
  }
  m.drives.replaceFile("C:AB12.LRT", bytes);
}

TEST(ReportFrameworkQuestions, OrderListsAndChosenTenants) {
  ReportMachine m;
  SharedState& state = m.session.state;
  state.tenant_count() = 3;
  for (int t = 1; t <= 3; ++t) {
    // Tenant t is put in record t + 1, so that a mix-up of tenant and record numbers shows. The
    // order is set twice, in the state from index 1 and in the store from index 0, and the two
    // have to agree.
    state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t + 1);  // records 2, 3, 4
    m.session.store.put(store_map::kTenantOrder[t - 1], t + 1);
  }
  // The sort lists hold record numbers and not tenant numbers, just as the file order does.
  const int byName[] = {4, 2, 3};
  const int byDate[] = {3, 4, 2};
  for (int k = 0; k < 3; ++k) {
    m.session.store.put(store_map::kSortByName[k], byName[k]);
    m.session.store.put(store_map::kSortByStartDate[k], byDate[k]);
  }
  // The file needs four records, because chosenTenants drops records beyond its end.
  writeTenantFile(m, {0, 0, 0, 0});
  EXPECT_EQ(orderList(m.session, TenantOrder::FILE), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(orderList(m.session, TenantOrder::NAME), (std::vector<int>{4, 2, 3}));
  EXPECT_EQ(orderList(m.session, TenantOrder::ASCENDING_BEGIN_DATE), (std::vector<int>{3, 4, 2}));
  // The descending order has no list of its own: it is the ascending list 3, 4, 2 read backwards.
  EXPECT_EQ(orderList(m.session, TenantOrder::DESCENDING_BEGIN_DATE), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(tenantNumberOf(state, 4), 3);
  // A record that belongs to no tenant gives 0, which is no valid tenant number.
  EXPECT_EQ(tenantNumberOf(state, 9), 0);

  TenantChoice descending;
  descending.order = TenantOrder::DESCENDING_BEGIN_DATE;
  // The three numbers are the place in the chosen order, the record and the tenant number. The
  // second place holds record 4, which belongs to tenant 3.
  EXPECT_EQ(chosenTenants(m.session, descending),
            (std::vector<ReportTenant>{{1, 2, 1}, {2, 4, 3}, {3, 3, 2}}));
  TenantChoice selected;
  selected.mode = TenantMode::SELECT;
  // Selected numbers are places in the chosen order and keep the sequence in which they were
  // typed. In the name order 4, 2, 3, place 3 is record 3 and place 1 is record 4.
  selected.selected = {3, 1};
  selected.order = TenantOrder::NAME;
  EXPECT_EQ(chosenTenants(m.session, selected), (std::vector<ReportTenant>{{3, 3, 2}, {1, 4, 3}}));
  TenantChoice range;
  range.mode = TenantMode::RANGE;
  range.first = 2;
  range.last = 3;
  EXPECT_EQ(chosenTenants(m.session, range), (std::vector<ReportTenant>{{2, 3, 2}, {3, 4, 3}}));
  // A record outside the tenant file is left out.
  m.session.store.put(store_map::kTenantOrder[1], 9);
  EXPECT_EQ(chosenTenants(m.session, range), (std::vector<ReportTenant>{{3, 4, 3}}));
}

TEST(ReportFrameworkQuestions, ClassificationGroup) {
  ReportMachine m;
  SharedState& state = m.session.state;
  state.tenant_count() = 4;
  state.primary_class_count() = 2;
  state.secondary_class_count() = 0;
  for (int t = 1; t <= 4; ++t) {
    state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
    m.session.store.put(store_map::kTenantOrder[t - 1], t);
  }
  m.session.store.put(store_map::kPrimaryClassNumbers[0], 100);
  m.session.store.put(store_map::kPrimaryClassNumbers[1], 200);
  m.session.store.put(store_map::kPrimaryClassNames.name(1), "RETAIL ANCHOR");
  m.session.store.put(store_map::kPrimaryClassNames.name(2), "OFFICE");
  // Tenants 1 and 3 have class index 2, tenant 2 has index 1, and tenant 4 has 0 and so belongs to
  // no class.
  writeTenantFile(m, {2, 1, 2, 0});
  // Group; Secondary has no codes and keeps the cursor; Primary; 300 is no code; 200.
  m.type("{DOWN}{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}{UP}{ENTER}300{ENTER}200{ENTER}");
  ReportFramework report(m.session, rentRollLike());
  TenantSelectionLayout layout;
  // The group adds a fourth line to the menu, which is why three Downs are needed to reach it.
  layout.offer_group = true;
  const TenantChoice choice = selectTenants(report, layout);
  EXPECT_EQ(choice.mode, TenantMode::GROUP);
  EXPECT_EQ(choice.group.kind, GroupKind::PRIMARY);
  // The user types the class number 200, but the tenant records hold the index of the class, so
  // the choice has to carry both.
  EXPECT_EQ(choice.group.index, 2);
  EXPECT_EQ(choice.group.number, 200);
  EXPECT_EQ(m.row(8, 23), "        [X] Group");
  EXPECT_EQ(m.row(14, 10), "Classification Group [X] Primary" + blanks(4) + "Code 200  " + blanks(2) + "OFFICE");
  EXPECT_EQ(m.row(15, 10), "                     [ ] Secondary");
  // The chosen tenants keep their places in the file order, 1 and 3, and are not counted afresh.
  EXPECT_EQ(chosenTenants(m.session, choice), (std::vector<ReportTenant>{{1, 1, 1}, {3, 3, 3}}));
}

TEST(ReportFrameworkQuestions, ChooseTenantsAsksAgainAfterNo) {
  ReportMachine m;
  m.session.state.tenant_count() = 10;
  // ALL, order Name, No; then RANGE 2..3 (no order question), Yes.
  m.type("{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}2{ENTER}3{ENTER}{ENTER}");
  ReportFramework report(m.session, rentRollLike());
  const TenantChoice choice = chooseTenants(report);
  EXPECT_EQ(choice.mode, TenantMode::RANGE);
  // The Name order of the first pass must not survive the No: the range has no order question, so
  // it takes the file order.
  EXPECT_EQ(choice.order, TenantOrder::FILE);
  EXPECT_EQ(choice.first, 2);
  EXPECT_EQ(choice.last, 3);
  EXPECT_EQ(m.keyboard.remaining(), 0U);
  EXPECT_EQ(m.row(13, 18), "");  // the order question was not asked the second time
  EXPECT_EQ(m.row(20, 19), "All Correct [X] Yes");

  ReportMachine all;
  all.session.state.tenant_count() = 10;
  // Up from the first order wraps to the last one, the descending lease date.
  all.type("{ENTER}{UP}{ENTER}{ENTER}");  // ALL, Descending Lease Begin Date, Yes
  ReportFramework other(all.session, rentRollLike());
  const TenantChoice descending = chooseTenants(other);
  EXPECT_EQ(descending.order, TenantOrder::DESCENDING_BEGIN_DATE);
  EXPECT_EQ(all.row(17, 18), "             [X] Descending Lease Begin Date");
}

TEST(ReportFrameworkQuestions, Years) {
  struct Case {
    const char* keys;
    YearMode mode;
    std::vector<ChosenYear> years;
  };
  // The pairs are the year and its place in the analysis. For the range, 89 is before the first
  // year and 91 is below the chosen 92, so both are asked again. For the selection, an empty first
  // entry and 95 are refused, while a second 94 is taken, unlike a repeated tenant, and the typed
  // sequence is kept.
  const Case cases[] = {
      {"{ENTER}", YearMode::ALL, {{91, 1}, {92, 2}, {93, 3}, {94, 4}}},
      {"{DOWN}{ENTER}89{ENTER}92{ENTER}91{ENTER}93{ENTER}", YearMode::RANGE, {{92, 2}, {93, 3}}},
      {"{UP}{ENTER}{ENTER}94{ENTER}95{ENTER}91{ENTER}94{ENTER}{ENTER}", YearMode::SELECT, {{94, 4}, {91, 1}, {94, 4}}},
  };
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.start_year() = 90;
    // With the fiscal flag set, the first year on offer is one after the start year: 91, and four
    // years lead to 94.
    m.session.state.fiscal_year_flag() = 1;
    m.session.state.analysis_years() = 4;
    m.type(c.keys);
    ReportFramework report(m.session, rentRollLike());
    const YearChoice choice = selectYears(report);
    EXPECT_EQ(choice.mode, c.mode) << c.keys;
    EXPECT_EQ(choice.first_valid, 91);
    EXPECT_EQ(choice.last_valid, 94);
    EXPECT_EQ(choice.years, c.years) << c.keys;
    EXPECT_EQ(m.keyboard.remaining(), 0U) << c.keys;
  }
}

TEST(ReportFrameworkQuestions, AnalysisLengthFromADamagedFileIsHeldTo31Years) {
  struct Case {
    int analysisYears;
    int lastValid;
    std::size_t years;
  };
  // Without the fiscal flag the years begin at 90, so 31 years end at 90 + 30 = 120. A length of
  // 50 is cut to the same 31.
  const Case cases[] = {{31, 120, 31}, {50, 120, 31}};
  for (const Case& c : cases) {
    ReportMachine m;
    m.session.state.start_year() = 90;
    m.session.state.analysis_years() = static_cast<std::int16_t>(c.analysisYears);
    m.type("{ENTER}");
    ReportFramework report(m.session, rentRollLike());
    const YearChoice choice = selectYears(report);
    EXPECT_EQ(choice.last_valid, c.lastValid) << c.analysisYears;
    ASSERT_EQ(choice.years.size(), c.years) << c.analysisYears;
    if (c.years > 0) {
      EXPECT_EQ(choice.years.back(), (ChosenYear{120, 31}));
    }
  }
}

// No analysis year at all (a damaged or unfinished prologue): the report
// says so and returns to the report menu after a key.
TEST(ReportFrameworkQuestions, NoAnalysisYearSaysSoAndReturns) {
  for (const int analysisYears : {0, -4}) {
    ReportMachine m;
    m.session.state.start_year() = 90;
    m.session.state.analysis_years() = static_cast<std::int16_t>(analysisYears);
    m.type("X");
    // selectYears does not return when there is no year to offer, so the flag stays false and the
    // program named in the body's return is never used.
    bool asked = false;
    const std::string next = runReport(m.session, rentRollLike(), [&](ReportFramework& report) {
      selectYears(report);
      asked = true;
      return std::string("LRRPTRR1");
    });
    EXPECT_EQ(next, rentRollLike().exit_program) << analysisYears;
    EXPECT_FALSE(asked);
    EXPECT_EQ(m.row(12), centred("THERE IS NO ANALYSIS YEAR TO REPORT ON"));
    EXPECT_EQ(m.row(13), centred("Mend the term of the analysis in the Building Prologue."));
    EXPECT_EQ(m.keyboard.remaining(), 0U);
  }
}

}  // namespace
}  // namespace lr
