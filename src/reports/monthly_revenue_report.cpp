// LRRPTMR1: the monthly selected revenue report, the chosen revenue items of
// each tenant month by month through one analysis year, with the report
// totals and, for the full report, the monthly totals file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_files.h"
#include "compute/recovery_names.h"
#include "reports/monthly_report_lines.h"
#include "reports/report_questions.h"
#include "reports/report_screens.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace monthly_report;
namespace sm = store_map;

// With the two entries that askRecoveries adds, 40 names make 42 positions, which exactly fill
// three grid columns of 14. A higher limit would start a fourth column at column 77.
constexpr int kMostRecoveryNames = 40;
// Limits only the numbers that are listed. The count printed above them goes on rising, so 130
// missing tenants give a count of 130 and 100 numbers.
constexpr int kMostMissingListed = 100;

// The answers to the questions, filled step by step in monthlyBody. Later questions read earlier
// answers: the display question depends on the contents and the tenant mode, and the page question
// on the display. The year counts from 1900, so 95 stands for 1995.
struct MonthlyChoice {
  Contents contents;
  std::string title;
  std::vector<std::string> recoveries;
  int year = 0;
  TenantChoice tenants;
  DisplayMode display = DisplayMode::TENANT_DETAIL;
  bool one_tenant_per_page = false;
};

const std::string kInstruction = "    For selection, position cursor in desired box with " + std::string(1, glyph::kUpArrow) +
                                 " or " + std::string(1, glyph::kDownArrow) + ", and then " +
                                 std::string(glyph::kEnter) + "    ";

// Holds only what is known before the questions. The line width and the indent of the page line
// depend on the number of figure columns, so monthlyBody sets them once the destination is open.
ReportSettings monthlySettings() {
  ReportSettings settings;
  settings.code = "MCM";
  settings.title = "MONTHLY SELECTED REVENUE REPORT";
  settings.title_column = 25;
  settings.instruction.column = 1;
  settings.instruction.text = kInstruction;
  settings.instruction.stop_row = 24;
  settings.instruction.stop_column = 25;
  settings.instruction.stop_text = "[F10] = Return to Report Menu";
  settings.destination.first_row = 7;
  settings.destination.column = 16;
  settings.destination.box_column = 32;
  settings.destination.confirm = ConfirmQuestion{20, 19, "All Correct"};
  settings.destination.file_message_column = 13;
  settings.destination.file_message_type = "           TYPE ";
  settings.destination.screen_legend = "[ANY KEY] = Next page    [F10] = Stop Report and return to Report Menu";
  settings.printer.legend_column = 18;
  settings.printer.legend = "[F10] = Stop report and return to Report Menu";
  settings.printer.first_row = 12;
  settings.printer.column = 8;
  settings.printer.test_character_first = true;
  settings.centring = HeadingCentring::ROUND;
  settings.lines_after_page_line = 6;
  return settings;
}

// The report title: "MONTHLY SELECTED REVENUE REPORT" over the first 31
// characters of what it held.
std::string defaultTitle(std::string title) {
  // Padding to 36 first guarantees that there are 31 characters to replace. Positions 32 to 36
  // keep what was typed there in an earlier round, and are blank in the first round.
  title.resize(36, ' ');
  return title.replace(0, 31, "MONTHLY SELECTED REVENUE REPORT");
}

// Repeats the whole screen until the choice is confirmed. The inner loop gathers items one box at
// a time and ends only on the bottom row, and a refused confirmation starts again with no items
// set.
void askContents(ReportFramework& report, MonthlyChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const std::vector<std::string> entries{"Display [ ] Gross Rental Income", "        [ ] Minimum Rents",
                                         "        [ ] Overage Rents",       "        [ ] Selected Recoveries",
                                         "        [ ] Sales Volumes",       "        [ ] Free Rent",
                                         "        [ ] Recaptures",          "        [ ] Alterations",
                                         "        [ ] Commissions",         "        [ ] Full Report"};
  for (;;) {
    choice.contents = Contents{};
    report.screenHeader();
    report.instructionLine();
    for (std::size_t i = 0; i < entries.size(); ++i) screen.printAt(6 + static_cast<int>(i), 23, entries[i]);
    int row = 6;
    bool chosen = false;
    for (;;) {
      row = boxSelect(session, 6, 15, 32, row);
      markBox(session, row, 32);
      // Rows 6 to 15 map to items 1 to 10, so row 9 is item 4, the selected recoveries. The order
      // of the entries must therefore match the Item values.
      const int item = row - 5;
      if (item == ITEM_FULL_REPORT) {
        // The bottom row has two meanings. As the first choice it selects the full report, and
        // after another item it only ends the selection, so the full report flag is never combined
        // with items 1 to 9.
        if (!chosen) choice.contents.flags[ITEM_FULL_REPORT] = true;
        break;
      }
      choice.contents.flags[static_cast<std::size_t>(item)] = true;
      // Eleven characters, the length of "Full Report", so that the old label is completely
      // covered.
      if (!chosen) screen.printAt(15, 35, "Exit       ");
      chosen = true;
      row = row == 15 ? 6 : row + 1;
    }
    choice.title = defaultTitle(choice.title);
    screen.printAt(17, 12, "Enter Report Title: " + choice.title);
    screen.printAt(17, 32, fillField(session, 1, 36));
    choice.title = report_screens::typedTitle(report, 17, 32, choice.title);
    screen.printAt(4, 25, choice.title);
    screen.printAt(17, 12, blanks(60));
    if (!report.confirm(ConfirmQuestion{18, 19, "All Correct"})) continue;
    // Gross rental income replaces these four items, so choosing items 1, 2 and 5 leaves 1 and 5.
    // This also lowers the item count that askDisplay tests. The recoveries are still asked for,
    // because monthlyBody checks for gross rental income as well.
    if (choice.contents.has(ITEM_GROSS_RENTAL_INCOME)) {
      for (const Item item : {ITEM_MINIMUM_RENTS, ITEM_OVERAGE_RENTS, ITEM_SELECTED_RECOVERIES, ITEM_RECAPTURES}) {
        choice.contents.flags[static_cast<std::size_t>(item)] = false;
      }
    }
    return;
  }
}

// Both the selection list and the rows of the report get their names here. Names are compared as
// whole strings, so the text must stay the same for both uses, trailing blanks included. A
// descriptor with no name of its own falls back to the common name for other recoveries.
std::string recoveryName(const ResidentStore& store, const TenantRecord& record, int code, int descriptor) {
  if (code == 15) return "FREE RECOVERIES   ";
  return recoveryIdentifierName(store, record, descriptor).value_or(std::string(kOtherRecoveriesName));
}

// Collects the distinct names in order of first appearance, over the whole option chain of each
// tenant position. The report itself later names a tenant's rows from the last record of the chain
// only.
std::vector<std::string> recoveryNameList(Session& session, TenantFile& file) {
  std::vector<std::string> names;
  const int count = reportTenantCount(session.state);
  for (int t = 1; t <= count && static_cast<int>(names.size()) < kMostRecoveryNames; ++t) {
    const std::optional<int> record = file.tenantRecord(session.state, t);
    if (!record) continue;
    for (const int r : file.optionChain(*record).records) {
      const TenantRecord read = file.read(r);
      for (int k = 4; k <= 15; ++k) {
        const int d = value_codes::wholeCode(read.resultDescriptor(k));
        // A zero descriptor means that the code has no recovery to name in this record.
        if (d == 0) continue;
        const std::string name = recoveryName(session.store, read, k, d);
        // The limit is tested here as well, because the outer loop checks it only between tenants
        // and one chain can add several names.
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            static_cast<int>(names.size()) < kMostRecoveryNames) {
          names.push_back(name);
        }
      }
    }
  }
  return names;
}

// The grid of "[ ] " boxes from row 6, column 5: 14 a column, columns 24 apart.
int gridRow(int p) { return 6 + (p - 1) % 14; }
// Position 15 falls on row 6, column 29, and position 42 on row 19, column 53.
int gridColumn(int p) { return 5 + 24 * ((p - 1) / 14); }

// Moves through positions 1 to `positions` and returns the one on which Enter is pressed. Up from
// the first wraps to the last and down from the last to the first; other keys leave the position
// unchanged. The cursor stands one column right of the bracket, inside the box.
int chooseInGrid(Session& session, int positions, int start) {
  Screen& screen = session.screen();
  flushKeys(session);
  int p = start;
  screen.setCursorVisible(true);
  for (;;) {
    screen.locate(gridRow(p), gridColumn(p) + 1);
    const Key key = session.keyboard().waitKey();
    if (key.isScan(keys::kUp)) {
      p = p == 1 ? positions : p - 1;
    } else if (key.isScan(keys::kDown)) {
      p = p == positions ? 1 : p + 1;
    } else if (key.isPlain(keys::kEnter)) {
      break;
    }
  }
  screen.setCursorVisible(false);
  return p;
}

// Lets the user mark names until Exit, All Recoveries or the point where each name has been taken.
// With no names at all the loop is skipped and the confirmation follows at once. The list may also
// be confirmed empty, by choosing Exit first.
void askRecoveries(ReportFramework& report, MonthlyChoice& choice, const std::vector<std::string>& names) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const int count = static_cast<int>(names.size());
  for (;;) {
    choice.recoveries.clear();
    report.screenHeader();
    report.instructionLine();
    screen.printAt(4, 33, "RECOVERIES SELECTION");
    screen.printAt(21, 4, "Note:This program will report recoveries under the names assigned in the");
    screen.printAt(22, 4, "     last resident tenant record. If a tenant has an option record, then");
    screen.printAt(23, 4, "     the base lease recoveries are assumed to be the same as the option.");
    for (int p = 1; p <= count; ++p) screen.printAt(gridRow(p), gridColumn(p), "[ ] " + names[static_cast<std::size_t>(p - 1)]);
    screen.printAt(gridRow(count + 1), gridColumn(count + 1), "[ ] All Recoveries");
    screen.printAt(gridRow(count + 2), gridColumn(count + 2), "[ ] Exit");
    int p = 1;
    while (static_cast<int>(choice.recoveries.size()) < count) {
      p = chooseInGrid(session, count + 2, p);
      markBox(session, gridRow(p), gridColumn(p) + 1);
      if (p == count + 1) {
        // Assigning the whole list, instead of adding to the picks made so far, avoids duplicates
        // and restores the list order.
        choice.recoveries = names;
        break;
      }
      if (p == count + 2) break;
      const std::string& name = names[static_cast<std::size_t>(p - 1)];
      // Marking the same box twice neither adds the name again nor raises the count, on which the
      // end of the loop depends.
      if (std::find(choice.recoveries.begin(), choice.recoveries.end(), name) == choice.recoveries.end()) {
        choice.recoveries.push_back(name);
        screen.printAt(5, 31, formatTemplate("## SELECTED", static_cast<int>(choice.recoveries.size())));
      }
    }
    // The confirmation is asked on row 21, where the note begins, so the note is blanked first.
    for (int row = 21; row <= 23; ++row) screen.printAt(row, 1, blanks(79));
    if (report.confirm(ConfirmQuestion{21, 19, "All Correct"})) return;
  }
}

void askYearAndTenants(ReportFramework& report, MonthlyChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  SharedState& state = session.state;
  const int first = state.start_year();
  // The last year is inclusive: a start year of 95 with 10 analysis years allows 95 through 104.
  // Years past 1999 thus take three digits, hence the field width of 3.
  const int last = state.start_year() + state.analysis_years() - 1;
  TenantSelectionLayout layout;
  layout.draw_screen = false;
  layout.first_row = 10;
  layout.offer_group = true;
  layout.instruction_column = 15;
  layout.range_instruction = "For selection, enter 1 through ###, and then " + std::string(glyph::kEnter) + blanks(15);
  layout.last_below_first_asks_both = true;
  layout.select = EntryGrid{"   Tenant ", 12, 21, {43, 55, 67}, 79, 99, true, 3, true};
  layout.group_row = 16;
  for (;;) {
    report.screenHeader();
    screen.printAt(25, 1, blanks(79));
    screen.printAt(25, 15, formatTemplate("For selection, enter ### through ###, and then ", first, last) +
                               std::string(glyph::kEnter) + blanks(15));
    screen.printAt(6, 26, "Year  " + fillField(session, 0, 3));
    choice.year = report_screens::askNumber(report, 6, 32, 3, first, last);
    screen.clearRow(24);
    report.instructionLine();
    choice.tenants = selectTenants(report, layout);
    // monthlyBody moves through the revenue file forward only. A tenant number lower than one
    // already passed could not be found again and would be counted as missing.
    if (choice.tenants.mode == TenantMode::SELECT) std::sort(choice.tenants.selected.begin(), choice.tenants.selected.end());
    if (report.confirm(ConfirmQuestion{20, 19, "All Correct"})) return;
  }
}

// The detail row is left out when a single item other than the selected recoveries is chosen.
// Gross rental income alone is such a case, even though its recoveries were asked for.
void askDisplay(ReportFramework& report, MonthlyChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const bool detailOffered = choice.contents.count() != 1 || choice.contents.has(ITEM_SELECTED_RECOVERIES);
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    const bool group = choice.tenants.mode == TenantMode::GROUP;
    screen.printAt(9, 23, std::string("Display [ ] ") + (group ? "Group " : "Report ") + "Totals Only");
    screen.printAt(10, 23, "        [ ] Tenant Summary (One Line per Tenant)");
    if (detailOffered) screen.printAt(11, 23, "        [ ] Tenant Detail");
    const int row = boxSelect(session, 9, detailOffered ? 11 : 10, 32, 9);
    markBox(session, row, 32);
    // Rows 9, 10 and 11 become display values 1, 2 and 3, so the order of the rows must follow
    // DisplayMode.
    choice.display = static_cast<DisplayMode>(row - 8);
    // Without the detail row, the summary choice is stored as detail, so the writer asks for the
    // detailed form of the table.
    if (!detailOffered && choice.display == DisplayMode::TENANT_SUMMARY) choice.display = DisplayMode::TENANT_DETAIL;
    if (report.confirm(ConfirmQuestion{17, 23, "Correct"})) return;
  }
}

// Writes the tenant tables, the totals and the list of missing tenants. It keeps references to the
// choice and the window, which must outlive it. The flag for a finished table carries over from
// one table to the next heading, where a page change is decided.
class MonthlyWriter {
 public:
  MonthlyWriter(ReportFramework& report, const MonthlyChoice& choice, const MonthWindow& window)
      : report_(report), choice_(choice), window_(window) {}

  // `base` is the first record of the chain, so the name, suite, area and lease dates are those of
  // the base lease even when options follow. Room for two lines is requested at once to keep both
  // heading lines together.
  void tenant(int number, const TenantRecord& base, const TableFigures& figures) {
    report_.countedLine();
    pageBreak(2);
    std::string first = formatTemplate("_####: ", number);
    // The test is against exactly eight blanks, so it relies on suite() being padded to that
    // length.
    if (base.suite() != std::string(8, ' ')) first += formatTemplate("SUITE \\      \\ ", base.suite());
    first += formatTemplate("\\                \\ OCCUPIES #########, SF", base.name(), base.squareFootage());
    report_.line(first);
    const value_codes::YearMonth begin = base.leaseBegin();
    const value_codes::YearMonth end = base.leaseEnd();
    report_.line(formatTemplate("      BASE LEASE FROM \\ \\ #### TO \\ \\ ####", std::string(monthAbbreviation(begin.month)),
                                begin.year + 1900, std::string(monthAbbreviation(end.month)), end.year + 1900));
    report_.countedLine();
    table(figures, choice_.display == DisplayMode::TENANT_DETAIL);
  }

  void totals(const std::string& title, const TableFigures& figures) {
    report_.countedLine();
    pageBreak(1);
    report_.line("REPORT TOTAL FOR " + title);
    report_.countedLine();
    table(figures, true);
  }

  void missing(int count, const std::vector<int>& numbers) {
    report_.newPage(1);
    report_.line(formatTemplate("NO MONTHLY INFORMATION WAS FOUND FOR ### TENANT(S):", count));
    report_.countedLine();
    for (const int number : numbers) report_.blockLine(formatTemplate("Tenant ###", number));
  }

 private:
  // With one tenant per page, the first request after a finished table starts a new page, and
  // later requests only ask for room. Because the change waits for the next heading, no page is
  // started after the last table. Clearing the flag keeps the lines of the new table from each
  // starting a page.
  void pageBreak(int lines) {
    if (tableFinished_ && choice_.one_tenant_per_page) {
      tableFinished_ = false;
      report_.newPage(lines);
      return;
    }
    report_.block(lines);
  }

  // Prints the table once per block of columns. With 7 figure columns, INT(12.5 / 7) + 1 gives two
  // blocks, 1 to 7 and 8 to 13. The finished flag is set only after the last block, so a split
  // table does not trigger the page change for a new tenant.
  void table(const TableFigures& figures, bool detail) {
    for (const auto& [first, last] : columnBlocks(report_.figureColumns())) {
      for (const TableLine& line : tableLines(figures, choice_.contents, choice_.display, detail, window_, first, last)) {
        if (line.counted) {
          report_.countedLine(line.text);
        } else {
          pageBreak(1);
          report_.line(line.text);
        }
      }
    }
    tableFinished_ = true;
  }

  ReportFramework& report_;
  const MonthlyChoice& choice_;
  const MonthWindow& window_;
  bool tableFinished_ = false;
};

std::vector<HeadingLine> headingLines(const MonthlyChoice& choice, const MonthWindow& window, int width) {
  // The title is centred by the length of its first 29 characters.
  const int titleLength = static_cast<int>(trimmedRight(choice.title.substr(0, 29)).size());
  // On a width of 84 the default title counts as 29 characters, and (84 - 29) / 2 = 27.5 rounds to
  // 28. The lower limit of 0 covers a title longer than the line.
  std::vector<HeadingLine> lines{HeadingLine(
      trimmedRight(choice.title), static_cast<int>(std::max(0LL, roundHalfAway((width - titleLength) / 2.0))))};
  switch (choice.tenants.mode) {
    case TenantMode::RANGE:
      lines.emplace_back("FOR TENANTS" + formatTemplate("### THROUGH ###", choice.tenants.first, choice.tenants.last));
      break;
    case TenantMode::SELECT: lines.emplace_back("FOR SELECTED TENANTS"); break;
    case TenantMode::GROUP: lines.emplace_back("FOR " + trimmedRight(choice.tenants.group.name) + " TENANTS"); break;
    default: lines.emplace_back("FOR ALL TENANTS"); break;
  }
  // Index 12 is column 13, the year column. The name of the totals file uses the same value, so
  // heading and file agree on the year.
  lines.emplace_back((window.fiscal ? "(FISCAL YEAR " : "(CALENDAR YEAR ") + formatTemplate("####)", window.year[12]));
  return lines;
}

// Asks the questions in the order in which they depend on each other, then steps through the
// chosen tenants and the revenue file together, printing and totalling as it goes. The totals
// follow the tenants, then the missing list, and for the full report the totals file is written
// after the report is finished.
std::string monthlyBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  TenantFile file = TenantFile::ofProject(session);
  MonthlyChoice choice;
  askContents(report, choice);
  if (choice.contents.has(ITEM_GROSS_RENTAL_INCOME) || choice.contents.has(ITEM_SELECTED_RECOVERIES) ||
      choice.contents.has(ITEM_FULL_REPORT)) {
    askRecoveries(report, choice, recoveryNameList(session, file));
  }
  askYearAndTenants(report, choice);
  askDisplay(report, choice);
  // The destination is set up, and the report file opened, only once the
  // monthly revenue file is found.
  const ReportDestination destination = report.askDestination([&](ReportDestination chosen) {
    // Cleared first, so that an earlier answer cannot remain set when the question does not apply
    // to the destination or display.
    choice.one_tenant_per_page = false;
    if (chosen != ReportDestination::PRINTER || choice.display == DisplayMode::TOTALS_ONLY) return;
    choice.one_tenant_per_page = !report_screens::twoBoxes(report, 14, 17, "Tenant Output [ ] Continuous",
                                                           "              [ ] One Tenant per Page", 32);
  });
  // The precondition and the input file, before any output is written.
  report_screens::noteAndKey(
      report, 13, 2,
      {formatTemplate("A MONTHLY REVENUE File for #### or beyond must have been previously created.", choice.year + 1900)},
      blanks(5) + "[ANY KEY] = Continue    [F10] = Stop Report and return to Report Menu");
  const std::string input = monthlyRevenueFileName(state);
  // No destination is open yet, so this path closes the report and returns to the menu itself
  // instead of going through finish().
  if (!session.drives().exists(input)) {
    report.screenHeader();
    session.screen().printAt(25, 24, "[ANY KEY] = Return to Report Menu");
    session.screen().printAt(13, 20, "The MONTHLY REVENUE File was not found.");
    session.screen().bell();
    anyKeyWait(session);
    report.close();
    return std::string(kReportMenu);
  }
  report.openDestination(destination);
  // The stored start month is clamped, so a value of 0 counts as January and one above 12 as
  // December.
  const MonthWindow window =
      monthWindow(choice.year, state.start_year(), std::clamp<int>(state.start_month(), 1, 12), state.fiscal_year_flag() == 1);
  // Eleven positions per figure column and 18 more: 13 columns give a width of 161 and an indent
  // of 151 for the page line. This must come before the heading, which is centred on the width.
  report.settings().line_width = 11 * report.figureColumns() + 18;
  report.settings().page_line_indent = report.settings().line_width - 10;
  report.heading(headingLines(choice, window, report.settings().line_width));

  // TenantLines keeps a reference to the reader, so the reader has to be declared first and stay
  // alive as long as the lines are read.
  MonthlyRevenueReader reader(session.drives().readText(input));
  TenantLines lines(reader);
  MonthlyWriter writer(report, choice, window);
  // An empty file ends the report with this one message: no totals, no missing list and no totals
  // file.
  if (lines.empty()) {
    report.countedLine("THE MONTHLY REVENUE FILE IS EMPTY.");
    return report.finish();
  }
  OccupancyRules rules{RenewalCalendar::of(state), growthRatesOf(session.store, state)};
  const bool withRecoveries = choice.contents.has(ITEM_GROSS_RENTAL_INCOME) ||
                              choice.contents.has(ITEM_SELECTED_RECOVERIES) || choice.contents.has(ITEM_FULL_REPORT);
  TableFigures totals;
  int missingCount = 0;
  std::vector<int> missing;
  std::optional<MonthTable> held;
  int heldTenant = 0;
  for (const ReportTenant& tenant : chosenTenants(session, choice.tenants)) {
    const int t = tenant.position;
    std::vector<TenantRecord> chain;
    for (const int r : file.optionChain(tenant.record).records) chain.push_back(file.read(r));
    if (chain.empty()) continue;
    const std::optional<Row> squareFeet = occupiedSquareFeet(chain, window, rules);
    // Tested before the file is consulted, so a tenant with no term in the chosen year is passed
    // over and not reported as missing.
    if (!squareFeet) continue;
    // Advances both sequences in step, which needs both in ascending order. With tenants 3, 5 and
    // 9 in the file and 4 and 5 chosen, tenant 4 reads past 3 and holds 5, so 4 is missing; tenant
    // 5 then matches the held table without another read. The number must be taken before
    // readTenant, which moves on to the next tenant.
    while (heldTenant < t && !lines.atEnd()) {
      heldTenant = lines.nextTenant();
      held = lines.readTenant(window);
    }
    if (heldTenant != t) {
      ++missingCount;
      if (static_cast<int>(missing.size()) < kMostMissingListed) missing.push_back(t);
      continue;
    }
    TableFigures figures;
    // heldTenant leaves 0 only together with a read into `held`, so a match with a position from 1
    // up means that a table is present.
    figures.table = *held;
    figures.square_feet = *squareFeet;
    figures.retail = chain.front().isRetail();
    if (withRecoveries) {
      const TenantRecord& last = chain.back();
      figures.recoveries = recoveryRows(figures.table, choice.recoveries, [&](int code, int descriptor) {
        return recoveryName(session.store, last, code, descriptor);
      });
    }
    if (choice.display != DisplayMode::TOTALS_ONLY) {
      // This skips the totals too: a tenant with nothing to show adds neither amounts nor square
      // feet. The totals-only display does not make this test and adds each tenant found in the
      // file.
      if (!hasSomethingToShow(figures, choice.contents)) continue;
      writer.tenant(t, chain.front(), figures);
    }
    totals.accumulate(figures);
  }
  std::string title = choice.tenants.mode == TenantMode::GROUP ? choice.tenants.group.name
                                                               : session.store.get(sm::kProjectTitle);
  title.resize(36, ' ');
  writer.totals(title, totals);
  if (missingCount != 0) writer.missing(missingCount, missing);
  report.settings().form_feed_at_end = false;
  const std::string next = report.finish();
  if (!choice.contents.has(ITEM_FULL_REPORT)) return next;
  // The name depends only on the drive, the project and the year, so a second full report for the
  // same year replaces the earlier file.
  const std::string name = state.data_drive + state.project_designator + formatTemplate("####", window.year[12]) + ".PRN";
  const std::string content = monthlyTotalsFile(totals);
  session.drives().replaceFile(name, Bytes(content.begin(), content.end()));
  report.screenHeader();
  session.screen().printAt(25, 24, "[ANY KEY] = Return to Report Menu");
  session.screen().printAt(13, 7, "The Monthly Report Totals have been written out to File " + name + ".");
  session.screen().bell();
  anyKeyWait(session);
  return next;
}

std::string runMonthlyReport(Session& session) { return runReport(session, monthlySettings(), monthlyBody); }

// Nothing calls runMonthlyReport by name; its address is handed over here, under the program name
// by which the report is started.
const ProgramRegistration kRegistration{"LRRPTMR1", &runMonthlyReport};

}  // namespace

}  // namespace lr
