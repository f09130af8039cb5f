// Notes, the missing revenue file message and number fields of the tenant reports' question screens.
#include "reports/report_screens.h"

#include <algorithm>

#include "compute/monthly_files.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr::report_screens {

namespace {
// Puts notes and questions on the session's screen and hands typed answers back as plain values.
// The note and the missing-file message first call the report's screen header and end in a wait
// for a key, whereas the number, title and box questions write onto the screen already shown.
// Nothing is kept between calls, so the caller stores each answer.
constexpr int kFillBlocks = 0;
}  // namespace

void noteAndKey(ReportFramework& report, int row, int column, const std::vector<std::string>& lines,
                const std::string& legend) {
  Session& session = report.session();
  report.screenHeader();
  for (std::size_t i = 0; i < lines.size(); ++i) session.screen().printAt(row + static_cast<int>(i), column, lines[i]);
  session.screen().printAt(25, 1, legend);
  session.screen().bell();
  anyKeyWait(session);
}

std::optional<MonthlyRevenueReader> openMonthlyRevenue(ReportFramework& report, int row, int column,
                                                       const std::string& first, const std::string& secondAfterName) {
  Session& session = report.session();
  const std::string name = monthlyRevenueFileName(session.state);
  std::string content;
  if (session.drives().exists(name)) content = session.drives().readText(name);
  // A file with nothing but blanks, line ends, tabs or the 0x1A end-of-file byte is treated like
  // an absent one, for which content stays empty.
  if (content.find_first_not_of(" \r\n\t\x1a") != std::string::npos) return MonthlyRevenueReader(std::move(content));
  report.screenHeader();
  Screen& screen = session.screen();
  screen.printAt(row, column, first);
  screen.printAt(row + 1, column, "  " + name + secondAfterName);
  screen.printAt(25, 24, "[ANY KEY] = Return to Report Menu");
  screen.bell();
  anyKeyWait(session);
  return std::nullopt;
}

// The range must contain a number that fits in width digits, because the loop has no other way out
// than an accepted value.
int askNumber(ReportFramework& report, int row, int column, int width, int lowest, int highest) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const std::string blocks = fillField(session, kFillBlocks, width);
  for (;;) {
    // Drawn again on each pass, so that a refused entry is wiped before the next one is typed.
    screen.printAt(row, column, blocks);
    screen.locate(row, column);
    const FieldEntry entry = fieldInput(session, width, kFillBlocks, CharClass::Digits);
    const std::optional<int> value = readWholeNumber(entry.entered());
    if (value && *value >= lowest && *value <= highest) {
      std::string digits = numberText(*value).substr(1);
      // The max keeps resize from cutting a text that is longer than the field.
      digits.resize(static_cast<std::size_t>(std::max(width, static_cast<int>(digits.size()))), ' ');
      screen.printAt(row, column, digits);
      return *value;
    }
  }
}

std::string typedTitle(ReportFramework& report, int row, int column, std::string current) {
  constexpr int kTitleWidth = 36;
  Session& session = report.session();
  session.screen().locate(row, column);
  FieldInputRules rules;
  rules.acceptEmptyAlways = true;
  const FieldEntry entry = fieldInput(session, kTitleWidth, 1, CharClass::Printable, rules);
  if (!entry.empty()) current = entry.entered();
  // This cuts as well as pads: a current title longer than 36 characters loses its end even when
  // the entry was empty.
  current.resize(kTitleWidth, ' ');
  return current;
}

bool twoBoxes(ReportFramework& report, int row, int column, const std::string& first, const std::string& second,
              int boxColumn) {
  Session& session = report.session();
  session.screen().printAt(row, column, first);
  session.screen().printAt(row + 1, column, second);
  // The answer is the screen row of the chosen box, so with row 10 the first box gives 10 and
  // true, the second 11 and false.
  const int chosen = boxSelect(session, row, row + 1, boxColumn, row);
  markBox(session, chosen, boxColumn);
  return chosen == row;
}

}  // namespace lr::report_screens
