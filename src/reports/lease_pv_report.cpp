// LRRPTLPV: the lease present value report, each chosen lease's monthly cash
// flow from the lessor's or the lessee's side, year by year per square foot,
// discounted to a chosen date, with a report total.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_files.h"
#include "reports/lease_pv_lines.h"
#include "reports/report_questions.h"
#include "reports/report_screens.h"
#include "reports/report_support.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/lease_pv_file.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace lease_pv;
namespace sm = store_map;

// Asks the report's questions, values each applicable tenant and prints its cash flow in blocks of
// years, then a report total. runLeasePv hands the settings and pvBody to the framework; pvBody
// collects a PvChoice, stops if the monthly revenue file is absent, and otherwise runs pvReport.
// That function takes tenants in ascending number, because they share one forward-moving reader
// and its read-ahead line, adds each signed result to the totals and prints through PvWriter. It
// keeps the current stage in a PvPlace, which pvBody shows if a DosError ends the run.
constexpr int kMostSelected = 12;

// The values follow the screen rows of the three boxes: askQuestions subtracts 14 from row 15, 16
// or 17 and casts the result, so the order here and the layout there must change together.
enum class PvDate { LEASE_BEGIN = 1, ANALYSIS_BEGIN = 2, OTHER = 3 };

struct PvChoice {
  std::vector<std::pair<int, int>> selected;  // tenant number and sign; empty: all applicable
  bool lessee = false;
  bool options = false;
  bool renewals = false;
  // Multiplies the leased area to give the useable area; no value means that useable area is
  // neither totalled nor printed.
  std::optional<double> factor;  // useable area factor
  PvDate date = PvDate::LEASE_BEGIN;
  // Month and year are filled only for PvDate::OTHER. The year is on the scale of start_year(),
  // which is counted from 1900.
  int other_month = 0;
  int other_year = 0;
  double rate = 0.0;
  // A month of 0 means no cut-off, and the year is then not read.
  int cut_month = 0;
  int cut_year = 0;
};

const std::string kStopLine = "             [F10] = Stop Report and return to Report Menu  ";

ReportSettings pvSettings() {
  ReportSettings settings;
  settings.code = "LPV";
  settings.title = "LEASE PRESENT VALUE REPORT";
  settings.title_column = 27;
  settings.instruction.text = "For selections, position cursor in desired box with " + std::string(1, glyph::kUpArrow) +
                              " or " + std::string(1, glyph::kDownArrow) + ", and then " + std::string(glyph::kEnter);
  settings.instruction.stop_column = 1;
  settings.instruction.stop_text = kStopLine;
  settings.destination.file_message_first = "Please wait for the Report to be completed.  It may be";
  settings.destination.confirm = ConfirmQuestion{18, 31, "All Correct"};
  settings.centring = HeadingCentring::ROUND;
  settings.lines_after_page_line = 6;
  settings.form_feed_at_end = true;
  return settings;
}

// A number typed into a field of "_": nullopt for an empty entry.
std::optional<double> typedNumber(Session& session, int row, int column, int width) {
  // Drawing the underscores first shows the width of the field and wipes an earlier refused entry;
  // the cursor then has to go back to the field's start.
  session.screen().printAt(row, column, std::string(static_cast<std::size_t>(width), '_'));
  session.screen().locate(row, column);
  const FieldEntry entry = fieldInput(session, width, 1, CharClass::Numeric);
  if (entry.empty()) return std::nullopt;
  return readNumber(entry.entered());
}

// Repeats the same field until the number lies within the bounds, both included. An empty entry is
// refused as well, so a caller always gets a value it can use without a further check.
double askInRange(Session& session, int row, int column, int width, double lowest, double highest) {
  for (;;) {
    const std::optional<double> value = typedNumber(session, row, column, width);
    if (value && *value >= lowest && *value <= highest) return *value;
  }
}

void askTenants(ReportFramework& report, PvChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  choice.selected.clear();
  // The first box leaves the list empty, which pvReport later reads as every tenant number from 1
  // to the tenant count.
  const bool select = !report_screens::twoBoxes(report, 4, 31, "Tenants [ ] All applicable", "        [ ] Select up to 12", 40);
  if (!select) return;
  // The two rows give way to the frame of the grid of numbers, with the
  // sign boxes beside it.
  screen.printAt(4, 31, blanks(30));
  screen.printAt(5, 31, blanks(30));
  screen.printAt(5, 31, "  Select up to 12:");
  for (int row = 4; row <= 6; ++row) screen.printAt(row, 50, blanks(19));
  drawFrame(screen, 3, 49, 7, 69, kSingleLineFrame);
  screen.printAt(3, 71, "CASH FLOW");
  screen.printAt(4, 73, "+[ ]");
  screen.printAt(5, 73, "-[ ]");
  const int count = reportTenantCount(session.state);
  // Row 25 asks for a number while one is typed and for a box while its
  // sign is chosen.
  const auto numberPrompt = [&] {
    screen.clearRow(25);
    screen.printAt(25, 1, formatTemplate("          For selection, enter 1 through ###, and then ", count) +
                              std::string(glyph::kEnter));
  };
  for (int k = 0; k < kMostSelected; ++k) {
    // The grid holds four numbers to a row: k = 5 lands on row 5, column 56.
    const int row = 4 + k / 4;
    const int column = 51 + 5 * (k % 4);
    numberPrompt();
    std::optional<double> value;
    for (;;) {
      value = typedNumber(session, row, column, 3);
      // An empty entry ends the list only after at least one number is in it. Otherwise choosing
      // to select and entering nothing would give an empty list, which means all tenants.
      if (!value && !choice.selected.empty()) break;
      if (value && *value >= 1 && *value <= count && *value == std::floor(*value)) break;
    }
    if (!value) {
      screen.printAt(row, column, "   ");
      break;
    }
    report.instructionLine();
    const int row2 = boxSelect(session, 4, 5, 75, 4);
    const int sign = row2 == 4 ? 1 : -1;
    // The sign goes into the column just left of the field, so the number stays where it was
    // typed.
    screen.printAt(row, column - 1, std::string(sign > 0 ? "+" : "-") + formatTemplate("###", *value));
    choice.selected.emplace_back(static_cast<int>(*value), sign);
  }
  // Ascending numbers are required by valueTenant, which skips the revenue lines of lower tenants
  // while looking for its own. Unsorted, tenant 3 entered after tenant 7 would find its lines
  // already passed.
  std::stable_sort(choice.selected.begin(), choice.selected.end());
}

PvChoice askQuestions(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  SharedState& state = session.state;
  for (;;) {
    // A new PvChoice for each round keeps answers from a refused round, such as a cut-off month,
    // out of the next one.
    PvChoice choice;
    report.screenHeader();
    report.instructionLine();
    askTenants(report, choice);
    report.instructionLine();
    screen.printAt(8, 6, "From whose [ ] Lessor   Include  [ ] Yes    Include  [ ] Yes");
    screen.printAt(9, 6, "Viewpoint? [ ] Lessee   Options? [ ] No    Renewals? [ ] No");
    int row = boxSelect(session, 8, 9, 18, 8);
    markBox(session, row, 18);
    choice.lessee = row == 9;
    row = boxSelect(session, 8, 9, 40, 8);
    markBox(session, row, 40);
    choice.options = row == 8;
    // Renewals are asked about only when options are included; without options the flag stays
    // false.
    if (choice.options) {
      row = boxSelect(session, 8, 9, 60, 8);
      markBox(session, row, 60);
      choice.renewals = row == 8;
    }
    screen.printAt(11, 26, "Useable SqFt [ ] not displayed");
    screen.printAt(12, 26, "    based on [ ] loss factor % __");
    screen.printAt(13, 26, "    based on [ ] Add-on factor ___");
    row = boxSelect(session, 11, 13, 40, 11);
    markBox(session, row, 40);
    // A loss of 15 percent gives 1 - 0.15 = 0.85. The upper limit of 99 keeps the factor above
    // zero.
    if (row == 12) choice.factor = 1.0 - askInRange(session, 12, 57, 2, 0.0, 99.0) / 100.0;
    // An add-on factor works the other way round: 1.2 gives 1 / 1.2, about 0.833. The lower limit
    // of 0.001 rules out a division by zero.
    if (row == 13) choice.factor = 1.0 / askInRange(session, 13, 57, 3, 0.001, 999.0);
    screen.printAt(15, 17, "Date of Present Value [ ] Beginning of lease");
    screen.printAt(16, 17, "                      [ ] Beginning of analysis");
    screen.printAt(17, 17, "                      [ ] Other :__/___");
    row = boxSelect(session, 15, 17, 40, 15);
    markBox(session, row, 40);
    choice.date = static_cast<PvDate>(row - 14);
    if (choice.date == PvDate::OTHER) {
      choice.other_month = static_cast<int>(askInRange(session, 17, 50, 2, 1, 12));
      choice.other_year = static_cast<int>(
          askInRange(session, 17, 53, 3, state.start_year(), state.start_year() + state.analysis_years() + 1));
    }
    screen.printAt(18, 17, "      Discount rate:______");
    choice.rate = askInRange(session, 18, 37, 6, 0.0, 25.0);
    screen.printAt(19, 17, "       Cut-Off date:__/___ (if any)");
    // An empty entry or 0: no cut-off; otherwise a month 1..12.
    std::optional<double> month;
    do {
      month = typedNumber(session, 19, 37, 2);
    } while (month && *month != 0.0 && (*month < 1 || *month > 12 || *month != std::floor(*month)));
    if (month && *month != 0.0) {
      choice.cut_month = static_cast<int>(*month);
      // The cut-off year may not precede the year of the present value date when that was typed
      // in; for the other two dates the first analysis year is the lower limit.
      const int from = choice.date == PvDate::OTHER ? choice.other_year : state.start_year();
      choice.cut_year = static_cast<int>(askInRange(session, 19, 40, 3, from, state.start_year() + 30));
    }
    if (report.confirm(ConfirmQuestion{21, 19, "All Correct"})) return choice;
  }
}

// The input file's message, after the error line when an error stopped the
// report; a key returns to the report menu.
void inputFileMessage(ReportFramework& report, const std::string& errorLine = {}) {
  Session& session = report.session();
  report.screenHeader();
  Screen& screen = session.screen();
  if (!errorLine.empty()) screen.printAt(9, 1, errorLine);
  screen.printAt(10, 1, "   An input file must be created with the Lease Present Value Computation");
  screen.printAt(11, 1, "   for those tenants selected for Present Valuation during Tenant input.");
  screen.printAt(14, 1, "               Press any key to return to the Report Menu...");
  screen.bell();
  anyKeyWait(session);
}

// Returns true only after the message has been shown and a key pressed, so the caller has nothing
// left to tell the user and can finish at once.
bool missingRevenueFile(ReportFramework& report) {
  Session& session = report.session();
  if (session.drives().exists(monthlyRevenueFileName(session.state))) return false;
  inputFileMessage(report);
  return true;
}

// The places of the report that an error line names.
enum class PvPlace { DESTINATION = 100, READING = 200, PRINTING = 300, REPORT_TOTAL = 400 };

// Keeps references only, so the framework and the calendar must outlive the writer; in pvReport
// both do.
class PvWriter {
 public:
  PvWriter(ReportFramework& report, const AnalysisCalendar& calendar) : report_(report), calendar_(calendar) {}

  // Splits the years into blocks as wide as the page allows: seven years at three figure columns
  // print as blocks of 3, 3 and 1. Years outside 1 to kAnalysisYearCount are dropped first, and a
  // range left empty prints nothing.
  void blocks(const BlockFigures& figures) {
    std::vector<int> years;
    for (int y = std::max(figures.first_year, 1); y <= std::min(figures.last_year, kAnalysisYearCount); ++y) years.push_back(y);
    // The loop below advances by this number, so a zero would never end it.
    const int c = std::max(report_.figureColumns(), 1);
    for (std::size_t at = 0; at < years.size(); at += static_cast<std::size_t>(c)) {
      const std::vector<int> block(years.begin() + static_cast<std::ptrdiff_t>(at),
                                   years.begin() + static_cast<std::ptrdiff_t>(std::min(years.size(), at + static_cast<std::size_t>(c))));
      const std::vector<std::string> lines = blockLines(figures, block, calendar_.start_year, calendar_.fiscal_years,
                                                        calendar_, at == 0);
      report_.block(2);
      // blockLines must return at least one line, since the first is taken without a check.
      report_.line(lines.front());
      for (std::size_t k = 1; k < lines.size(); ++k) {
        if (k == 1) {
          report_.line(lines[k]);  // the second line of the block's reservation
        } else if (lines[k].empty()) {
          report_.countedLine();
        } else {
          report_.blockLine(lines[k]);
        }
      }
    }
  }

 private:
  ReportFramework& report_;
  const AnalysisCalendar& calendar_;
};

// The place argument is set before each stage rather than returned, because its value is needed
// exactly when an exception prevents a return.
std::string pvReport(ReportFramework& report, const PvChoice& choice, PvPlace& place) {
  Session& session = report.session();
  SharedState& state = session.state;
  report.settings().printer_width = 11 * std::max<int>(state.columns_per_page, 1) + 20;
  report.chooseDestination();
  report.settings().line_width = 11 * report.figureColumns() + 19;
  report.heading({HeadingLine("LEASE PRESENT VALUE ANALYSIS"),
                  HeadingLine(choice.selected.empty() ? "FOR ALL TENANTS" : "FOR SELECTED TENANTS")});

  const AnalysisCalendar calendar = AnalysisCalendar::of(state);
  ValuationRules rules;
  rules.lessee = choice.lessee;
  rules.options = choice.options;
  rules.renewals = choice.renewals;
  rules.rate = choice.rate;
  rules.start_year = state.start_year();
  rules.start_month = calendar.start_month;
  rules.fiscal_offset = calendar.fiscalOffset();
  // With ten analysis years and a fiscal offset of 3 the last month is 120 - 3 = 117, unless
  // kLastAnalysisMonth is lower.
  rules.last_month = std::min<MonthIndex>(12 * state.analysis_years() - rules.fiscal_offset, kLastAnalysisMonth);
  // heldMonth limits the date to the start and last month in the rules, so this has to follow
  // their assignment.
  if (choice.cut_month != 0) rules.cut_off = heldMonth(choice.cut_year, choice.cut_month, rules);
  rules.renewals_calendar = RenewalCalendar::of(state);
  rules.growth_rates = growthRatesOf(session.store, state);

  std::vector<std::pair<int, int>> tenants = choice.selected;
  if (tenants.empty()) {
    for (int t = 1; t <= reportTenantCount(state); ++t) tenants.emplace_back(t, 1);
  }
  place = PvPlace::READING;
  MonthlyRevenueReader reader(session.drives().readText(monthlyRevenueFileName(state)));
  // Primes the read-ahead line that valueTenant takes over and leaves for the next tenant.
  std::optional<MonthlyRevenueLine> next = reader.next();
  TenantFile file = TenantFile::ofProject(session);
  LeasePresentValueFile expenseFile = LeasePresentValueFile::ofProject(session);
  PvWriter writer(report, calendar);
  YearTable reportTable;
  std::vector<Expense> reportExpenses;
  double totalArea = 0.0;
  double totalUseable = 0.0;
  double totalPv = 0.0;
  std::optional<MonthIndex> earliestBase;
  // The first year starts at the highest value and the last year at the lowest, so the first
  // valued tenant replaces both through min and max.
  int firstYear = kAnalysisYearCount;
  int lastYear = 1;
  bool printed = false;
  for (const auto& [number, sign] : tenants) {
    const std::optional<int> record = file.tenantRecord(state, number);
    if (!record) continue;
    std::vector<TenantRecord> chain;
    for (const int r : file.optionChain(*record).records) chain.push_back(file.read(r));
    if (chain.empty()) continue;
    const TenantRecord& base = chain.front();
    // A base lease not marked for present value is passed over, even if its number was typed in,
    // unless the project's mode is 2. Its revenue lines stay unread here and are skipped by the
    // next valueTenant call.
    if (base.leaseInt(lease_int::kLeasePresentValue) == 0 && state.lease_pv_mode() != 2) continue;
    std::optional<LeasePresentValueRecord> expenses;
    if (const std::optional<int> at = expenseFile.recordOfTenant(base.leaseSingle(lease_single::kLeasePresentValueRecord))) {
      expenses = expenseFile.read(*at);
    }
    Valuation v = valueTenant(number, chain, expenses ? &*expenses : nullptr, reader, next, rules, calendar);
    const double area = base.squareFootage();
    MonthIndex baseMonth = v.begin;
    if (choice.date == PvDate::ANALYSIS_BEGIN) baseMonth = calendar.start_month;
    if (choice.date == PvDate::OTHER) baseMonth = heldMonth(choice.other_year, choice.other_month, rules);
    // A cut-off counts only if it falls no later than the lease's end: for an end at month 60, a
    // cut-off of 48 gives 48 and one of 72 gives 60.
    const MonthIndex last = rules.cut_off && *rules.cut_off <= v.end ? *rules.cut_off : v.end;
    const double pv = presentValue(v.cash_flow, baseMonth, last, choice.rate);
    // Areas are added whatever the sign, while present value, yearly rows and expenses are
    // subtracted for a minus tenant.
    totalArea += area;
    const std::optional<double> useable = choice.factor ? std::optional<double>(area * *choice.factor) : std::nullopt;
    if (useable) totalUseable += *useable;
    totalPv += sign * pv;
    reportTable.add(v.table, sign);
    // Each expense is copied before the sign is applied, because the tenant's own blocks below
    // print v.expenses as they were.
    for (Expense expense : v.expenses) {
      expense.amount *= sign;
      reportExpenses.push_back(expense);
    }
    // The total's heading carries the earliest present value date among the tenants, as each may
    // be discounted to its own lease start.
    earliestBase = std::min(earliestBase.value_or(baseMonth), baseMonth);
    firstYear = std::min(firstYear, v.first_year);
    lastYear = std::max(lastYear, v.last_year);

    place = PvPlace::PRINTING;
    report.countedLine();
    report.block(2);
    // The heading ends with the last option's date when options are included, and otherwise with
    // the base lease's.
    const TenantRecord& lastRecord = choice.options ? chain.back() : base;
    report.line(tenantHeading(number, base.suite(), base.name(), area, useable, base.leaseBegin(), lastRecord.leaseEnd()));
    report.countedLine();
    BlockFigures figures;
    figures.table = &v.table;
    figures.area = area;
    figures.useable = useable;
    figures.expenses = v.expenses;
    figures.lessee = choice.lessee;
    figures.first_year = v.first_year;
    figures.last_year = v.last_year;
    figures.present_value = pv;
    figures.pv_month = monthOfYear(baseMonth);
    // Taking off the month of the year first makes the division exact. Month 12 gives (12 - 12) /
    // 12 = 0 and stays in the start year, where a plain 12 / 12 would move December into the next.
    figures.pv_year = state.start_year() + (baseMonth - monthOfYear(baseMonth)) / 12;
    figures.rate = choice.rate;
    writer.blocks(figures);
    printed = true;
    place = PvPlace::READING;
  }
  place = PvPlace::REPORT_TOTAL;
  if (printed) {
    report.countedLine();
    report.blockLine("REPORT TOTAL FOR " + trimmedRight(session.store.get(sm::kProjectTitle)));
    BlockFigures figures;
    figures.table = &reportTable;
    // BlockFigures treats an area of 0 as a request for zero per-foot values; dividing by 1
    // instead keeps the dollar amounts visible in the total.
    figures.area = totalArea == 0.0 ? 1.0 : totalArea;
    if (choice.factor) figures.useable = totalUseable;
    figures.expenses = reportExpenses;
    figures.report_total = true;
    figures.lessee = choice.lessee;
    figures.first_year = firstYear;
    figures.last_year = lastYear;
    figures.present_value = totalPv;
    const MonthIndex baseMonth = earliestBase.value_or(calendar.start_month);
    figures.pv_month = monthOfYear(baseMonth);
    figures.pv_year = state.start_year() + (baseMonth - monthOfYear(baseMonth)) / 12;
    figures.rate = choice.rate;
    writer.blocks(figures);
  }
  return report.finish();
}

std::string pvBody(ReportFramework& report) {
  const PvChoice choice = askQuestions(report);
  if (missingRevenueFile(report)) return report.finish();
  // An error while the report runs is shown with its number and place over
  // the input file's message; the report written so far stays.
  PvPlace place = PvPlace::DESTINATION;
  try {
    return pvReport(report, choice, place);
  } catch (const DosError& error) {
    // Closing can fail for the same reason as the report did, so it has its own handler and the
    // message below still appears.
    try {
      report.close();
    } catch (const DosError&) {
      // The first error is the one shown.
    }
    // The stage's number stands where the message speaks of a line: a failure while reading the
    // files shows 200.
    inputFileMessage(report, formatTemplate("   Error _#### was detected at line _###### during the running this report.",
                                            error.number(), static_cast<int>(place)));
    return std::string(kReportMenu);
  }
}

std::string runLeasePv(Session& session) { return runReport(session, pvSettings(), pvBody); }

const ProgramRegistration kRegistration{"LRRPTLPV", &runLeasePv};

}  // namespace

}  // namespace lr
