// LRRPTRN1: the minimum rent reconciliation, every change of a tenant's monthly
// minimum rent within up to five analysis years, with a summary per year.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/reconciliation_lines.h"
#include "reports/report_questions.h"
#include "reports/report_screens.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace reconciliation;

// Runs the reconciliation report from the questions on screen to the last printed page. The body
// asks for the years, turns them into a month range, opens the monthly revenue file and has
// findChanges collect the changes in one pass. It then splits them by year and gives each year
// that has changes to printYear, which prints the entries and a twelve-month summary. The Session
// supplies the project state throughout, and the ReportFramework carries the page position and the
// current column headings from one year to the next.
constexpr int kMostYears = 20;
constexpr int kRangeYears = 5;

// Both ends are inclusive and count from 1900; a single chosen year has first equal to last.
struct YearRange {
  int first = 0;
  int last = 0;
};

ReportSettings reconciliationSettings() {
  ReportSettings settings;
  settings.code = "RCN";
  settings.title = "MINIMUM RENT RECONCILIATION REPORT";
  settings.title_column = 24;
  settings.destination.confirm = ConfirmQuestion{17, 24, "       Correct"};
  settings.printer.test_form_feed = true;
  settings.page_line_template = "PAGE & ";
  settings.page_line_indent = 72;
  settings.column_headings = detailHeadings();
  settings.screen_page_length = 25;
  return settings;
}

YearRange askYears(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const int firstValid = firstAnalysisYear(session.state);
  // No more than 20 years are offered: with a first year of 95 the last is at most 114, even for a
  // longer analysis.
  const int lastValid = std::min(lastAnalysisYear(session.state), firstValid + kMostYears - 1);
  // Asks everything again, on a fresh screen, until the answers are confirmed.
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    screen.printAt(9, 24, "Years [ ] Range of Five");
    screen.printAt(10, 24, "      [ ] Select One");
    const int row = boxSelect(session, 9, 10, 31, 9);
    markBox(session, row, 31);
    screen.printAt(25, 1, blanks(79));
    screen.printAt(25, 6, formatTemplate(kNumberInstruction, firstValid, lastValid));
    YearRange years;
    const std::string blocks = fillField(session, 0, 3);
    if (row == 9) {
      screen.printAt(9, 50, "First Year " + blocks + " - Last Year " + blocks);
      years.first = report_screens::askNumber(report, 9, 61, 3, firstValid, lastValid);
      // The last year is bounded by the first one just entered: after 96 it may be 96 to 100, or
      // less if the analysis ends sooner.
      years.last = report_screens::askNumber(report, 9, 77, 3, years.first,
                                             std::min(years.first + kRangeYears - 1, lastValid));
    } else {
      screen.printAt(10, 50, "Year " + blocks);
      years.first = years.last = report_screens::askNumber(report, 10, 55, 3, firstValid, lastValid);
    }
    if (report.confirm(ConfirmQuestion{16, 18, "All Correct"})) return years;
  }
}

ReconciliationSettings settingsOf(Session& session) {
  ReconciliationSettings settings;
  settings.start_year = session.state.start_year();
  // The start month and year count are forced into range here because the month arithmetic and the
  // clamp in heldLeaseMonth build on them.
  settings.start_month = std::clamp<int>(session.state.start_month(), 1, 12);
  settings.analysis_years = std::clamp<int>(session.state.analysis_years(), 1, kAnalysisYearCount);
  settings.fiscal_years = session.state.fiscal_year_flag() != 0;
  settings.renewals = RenewalCalendar::of(session.state);
  settings.growth_rates = growthRatesOf(session.store, session.state);
  return settings;
}

// The 4-digit year an entry's month shows: the chosen year, less one for a
// fiscal analysis in the months from the start month on.
int shownYear(const ReconciliationSettings& settings, int chosenYear, MonthIndex month) {
  int year = chosenYear + 1900;
  // With a fiscal start in April and chosen year 96, April to December show 1995 and January to
  // March show 1996.
  if (settings.fiscal_years && monthOfEntry(month) >= settings.start_month) --year;
  return year;
}

void printYear(ReportFramework& report, TenantFile& file, const ReconciliationSettings& settings, int chosenYear,
               const std::vector<ChangeEntry>& entries) {
  Session& session = report.session();
  // The previous year's summary left its own headings in the settings, so the detail headings must
  // be put back before this year's first page.
  report.settings().column_headings = detailHeadings();
  // A fiscal year that starts in month 4 ends in month 3.
  const int endMonth = settings.fiscal_years ? settings.start_month - 1 : 12;
  report.heading({HeadingLine("MINIMUM RENT RECONCILIATION REPORT", 23),
                  HeadingLine("FOR THE YEAR ENDING " + formatTemplate("##", endMonth) +
                                  formatTemplate("/####", chosenYear + 1900),
                              26)});
  Summary summary;
  for (const ChangeEntry& entry : entries) {
    std::string suite;
    std::string name;
    // A tenant without a record still gets its entry printed, with suite and name blank.
    if (const std::optional<int> record = file.tenantRecord(session.state, entry.tenant)) {
      const TenantHeaderPeek header = file.readHeader(*record);
      suite = header.suite();
      name = header.name();
    }
    // Three lines cover the blank line and the two lines of an entry.
    report.block(3);
    report.line();
    for (const std::string& text : entryLines(entry, suite, name, shownYear(settings, chosenYear, entry.month))) {
      report.line(text);
    }
    summary.add(entry);
  }
  for (int i = 0; i < 3; ++i) report.countedLine();
  // The headings are switched before the page test, so that a page begun there already carries the
  // summary headings. When the summary fits on the current page, they are printed here by hand
  // instead.
  report.settings().column_headings = summaryHeadings();
  if (report.linesUsed() + 10 >= report.pageLength() - report.settings().bottom_margin) {
    report.newPage();
  } else {
    for (const std::string& text : summaryHeadings()) report.countedLine(text);
  }
  for (int k = 0; k < 12; ++k) {
    // Fiscal summaries start at the start month and wrap: with start month 4, k = 8 gives December
    // and k = 9 gives January. Summary itself is indexed by calendar month, so only the printing
    // order changes.
    const int month = settings.fiscal_years ? (settings.start_month - 1 + k) % 12 + 1 : k + 1;
    report.blockLine(summary.monthLine(month));
  }
}

std::string reconciliationBody(ReportFramework& report) {
  Session& session = report.session();
  const ReconciliationSettings settings = settingsOf(session);
  const YearRange years = askYears(report);
  const MonthRange range = monthRange(settings, years.first, years.last);
  report_screens::noteAndKey(
      report, 13, 10,
      {formatTemplate("NOTE:  A Flowdex Interface File with a minimum period of ###", range.last),
       formatTemplate("       months or a Monthly Revenue File including #### must", years.last + 1900),
       "       have been previously created."},
      "  [ANY KEY] = Continue   [F10] = Stop report and return to Report Menu  ");
  std::optional<MonthlyRevenueReader> reader = report_screens::openMonthlyRevenue(
      report, 13, 18, "The Flowdex Interface or Monthly Revenue File,", " was not found or was empty.");
  // Without a revenue file the report ends before a destination is asked for.
  if (!reader) return report.finish();
  report.chooseDestination();

  TenantFile file = TenantFile::ofProject(session);
  const ChainOf chainOf = [&](int tenant) {
    std::vector<TenantRecord> chain;
    const std::optional<int> record = file.tenantRecord(session.state, tenant);
    // An empty chain makes the finder skip this tenant's lines, so a tenant missing from the file
    // yields no entries.
    if (!record) return chain;
    for (const int r : file.optionChain(*record).records) chain.push_back(file.read(r));
    return chain;
  };
  // The revenue file is read once for the whole range; the loop below picks each year's entries
  // from this list, keeping the order in which they were found.
  const std::vector<ChangeEntry> entries = findChanges(*reader, range, settings, chainOf);
  const AnalysisCalendar calendar = AnalysisCalendar::of(session.state);
  const int firstSlotYear = calendar.yearOfMonth(range.first);
  bool printed = false;
  for (int year = years.first; year <= years.last; ++year) {
    std::vector<ChangeEntry> ofYear;
    for (const ChangeEntry& entry : entries) {
      // Years are matched by their distance from the year of the range's first month, so the
      // numbering used by the calendar need not agree with the chosen years.
      if (calendar.yearOfMonth(entry.month) - firstSlotYear == year - years.first) ofYear.push_back(entry);
    }
    // A year without changes prints neither heading nor summary. The page is ended only ahead of a
    // later year that does print, so skipped years leave no empty pages.
    if (ofYear.empty()) continue;
    if (printed) report.endPage();
    printYear(report, file, settings, year, ofYear);
    printed = true;
  }
  return report.finish();
}

std::string runReconciliation(Session& session) {
  return runReport(session, reconciliationSettings(), reconciliationBody);
}

const ProgramRegistration kRegistration{"LRRPTRN1", &runReconciliation};

}  // namespace

}  // namespace lr
