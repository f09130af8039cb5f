// LRRPTSF1: the average occupancy report, the square footage occupied month by
// month with its yearly averages, which can be stored into an area measure.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "background/noi_series.h"
#include "reports/occupancy_lines.h"
#include "reports/report_questions.h"
#include "reports/report_support.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/screen_page_engine.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace occupancy;
namespace sm = store_map;

// Asks which area measures, tenants and kind of occupancy to report, adds up the occupied area
// month by month, and prints it in pages of several years. One OccupancyChoice is filled by three
// questions in turn and then steers the headings, the tenant filter and the printed columns. Each
// accepted tenant is handed on as its whole chain of lease records, base lease and options
// together. If a measure was picked to receive the averages, they are written only after the
// report is finished, and the conformation program is named as the next one in place of the
// framework's own.
constexpr int kAreaReferenceList = 4;
constexpr std::string_view kConformation = "LRCONVA5";

// The values must stay 1 to 3 in this order, because askTenants casts the box row less 4 to this
// type: row 6 gives 2, INCLUDE.
enum class TenantFilter { ALL = 1, INCLUDE = 2, EXCLUDE = 3 };

// Both measure numbers count from 1 in the list of area measures. The kind and codes have meaning
// only while the filter is not ALL, so readers test the filter first.
struct OccupancyChoice {
  int denominator = 0;  // area measure D, 0 none
  int occupied = 0;     // area measure O, 0 none
  TenantFilter filter = TenantFilter::ALL;
  GroupKind kind = GroupKind::PRIMARY;
  std::vector<TenantGroup> codes;
  bool paying = false;
};

ReportSettings occupancySettings() {
  ReportSettings settings;
  settings.code = "OCP";
  settings.title = "AVERAGE OCCUPANCY REPORT";
  settings.title_column = 30;
  settings.centring = HeadingCentring::ROUND;
  settings.page_line_template = "PAGE ##";
  settings.destination.screen_legend = "[ANY KEY] = Next page   [F10] = Stop Report and return to Report Menu";
  return settings;
}

// Entry 0, meaning that no measure was picked, falls outside the range and gives an empty text, so
// callers need no test of their own.
std::string mnemonicOf(Session& session, int entry) {
  if (entry < 1 || entry > sm::kAreaMeasureNames.count) return {};
  return session.store.get(sm::kAreaMeasureNames.name(entry));
}

// Question 1: the denominator and the measure that receives the averages.
void askMeasures(ReportFramework& report, OccupancyChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const std::vector<std::string> entries = storeReferenceEntries(session, kAreaReferenceList);
  if (entries.empty()) return;
  for (;;) {
    // A rejected answer starts again from an empty choice. Clearing all of it loses nothing, as
    // this question runs before the other two.
    choice = OccupancyChoice{};
    report.screenHeader();
    screen.printAt(7, 23, "Square Footage Denominator:");
    screen.locate(7, 50);
    choice.denominator = pickReference(session, entries);
    screen.printAt(7, 50, choice.denominator == 0 ? "(None)" : entries[static_cast<std::size_t>(choice.denominator - 1)]);
    // When the sole measure already serves as denominator, the second list would be empty, so that
    // question is skipped and occupied stays 0.
    const bool onlyMeasureTaken = entries.size() == 1 && choice.denominator == 1;
    if (!onlyMeasureTaken) {
      std::vector<std::string> others;
      // The second list leaves out the denominator, so its positions no longer match the measure
      // numbers; this vector maps them back. With three measures and denominator 2 the list holds
      // 1 and 3, and picking its second line gives measure 3.
      std::vector<int> numbers;
      for (int n = 1; n <= static_cast<int>(entries.size()); ++n) {
        if (n == choice.denominator) continue;
        others.push_back(entries[static_cast<std::size_t>(n - 1)]);
        numbers.push_back(n);
      }
      screen.printAt(13, 23, " Occupied Square Footage:");
      screen.locate(13, 50);
      const int picked = pickReference(session, others);
      choice.occupied = picked >= 1 ? numbers[static_cast<std::size_t>(picked - 1)] : 0;
      screen.printAt(13, 50, choice.occupied == 0 ? "(None)" : others[static_cast<std::size_t>(picked - 1)]);
    }
    // The confirmation after the reference lists has its box instruction.
    report.instructionLine();
    if (report.confirm(ConfirmQuestion{19, 31, "All Correct"})) return;
  }
}

// Question 2: all tenants, or those of some codes included or excluded.
void askTenants(ReportFramework& report, OccupancyChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const bool primary = !classCodes(session, GroupKind::PRIMARY).empty();
  const bool secondary = !classCodes(session, GroupKind::SECONDARY).empty();
  // Without classification codes there is nothing to filter by, so the filter keeps its initial
  // ALL and no screen appears.
  if (!primary && !secondary) return;
  for (;;) {
    choice.filter = TenantFilter::ALL;
    choice.codes.clear();
    report.screenHeader();
    report.instructionLine();
    screen.printAt(5, 23, "Tenants [ ] All");
    screen.printAt(6, 23, "        [ ] Include");
    screen.printAt(7, 23, "        [ ] Exclude");
    const int row = boxSelect(session, 5, 7, 32, 5);
    markBox(session, row, 32);
    choice.filter = static_cast<TenantFilter>(row - 4);
    if (choice.filter != TenantFilter::ALL) {
      screen.printAt(9, 10, "Classification Group [ ] Primary");
      screen.printAt(10, 10, "                     [ ] Secondary");
      int kindRow = 9;
      // Repeats until the chosen kind has codes. It can end because the test at the top left at
      // least one kind with codes; a refused row is passed into the next selection.
      for (;;) {
        kindRow = boxSelect(session, 9, 10, 32, kindRow);
        if (kindRow == 9 ? primary : secondary) break;
        screen.printAt(kindRow, 46, "(No Codes)");
      }
      markBox(session, kindRow, 32);
      choice.kind = kindRow == 9 ? GroupKind::PRIMARY : GroupKind::SECONDARY;
      screen.printAt(25, 1, blanks(79));
      screen.printAt(25, 20, "Enter Classification Code and then " + std::string(glyph::kEnter));
      choice.codes = enterClassCodes(report, choice.kind, CodeListLayout{12, 17, 23, 36, 10, " Code "});
    }
    if (report.confirm(ConfirmQuestion{19, 31, "All Correct"})) return;
  }
}

// Question 3: occupied by the lease dates, or occupied and paying.
void askPaying(ReportFramework& report, OccupancyChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    screen.printAt(9, 5, "Shall the Report specify [ ] Occupied (according to lease dates)");
    screen.printAt(10, 5, "                      or [ ] Occupied and Paying (exclude Free Rent period)");
    const int row = boxSelect(session, 9, 10, 31, 9);
    markBox(session, row, 31);
    choice.paying = row == 10;
    if (report.confirm(ConfirmQuestion{19, 31, "All Correct"})) return;
  }
}

// Judges the tenant by the class of the base record alone, so options with another code follow
// their base lease. The list is matched by code index, not by name.
bool tenantTaken(const OccupancyChoice& choice, const TenantRecord& base) {
  if (choice.filter == TenantFilter::ALL) return true;
  const int index = base.leaseInt(choice.kind == GroupKind::PRIMARY ? lease_int::kPrimaryClass : lease_int::kSecondaryClass);
  const bool listed =
      std::any_of(choice.codes.begin(), choice.codes.end(), [&](const TenantGroup& g) { return g.index == index; });
  return choice.filter == TenantFilter::INCLUDE ? listed : !listed;
}

std::vector<HeadingLine> headingLines(const OccupancyChoice& choice) {
  std::vector<HeadingLine> lines{choice.paying ? "AVERAGE OCCUPIED AND PAYING REPORT" : "AVERAGE OCCUPANCY REPORT"};
  if (choice.filter == TenantFilter::ALL || choice.codes.empty()) {
    lines.emplace_back("FOR ALL TENANTS");
    return lines;
  }
  const std::string verb = choice.filter == TenantFilter::INCLUDE ? "INCLUDING " : "EXCLUDING ";
  // Each code gets its own heading line, and all but the last end in a comma, so that the lines
  // read as one list.
  for (std::size_t k = 0; k < choice.codes.size(); ++k) {
    const bool last = k + 1 == choice.codes.size();
    lines.emplace_back(verb + report_support::nameField(choice.codes[k].name) + (last ? " TENANTS" : " TENANTS,"));
  }
  return lines;
}

MonthlyArea occupiedArea(Session& session, const OccupancyChoice& choice) {
  OccupancySettings settings;
  settings.renewals = RenewalCalendar::of(session.state);
  settings.growth_rates = growthRatesOf(session.store, session.state);
  settings.paying = choice.paying;
  const ResidentStore& store = session.store;
  const int marketRates = std::clamp<int>(session.state.market_rate_count(), 0, value_codes::kMaxReferenceEntry);
  // The lambda holds the store by reference and the entry count by value, so the settings must not
  // outlive the session. Entries above the count yield a rate of 0 instead of being looked up in
  // the store.
  settings.market_rate = [&store, marketRates](int entry, int year) {
    return entry <= marketRates ? report_support::seriesValue(store, sm::NoiCategory::MARKET_RATES, entry, year) : 0.0f;
  };
  MonthlyArea occupied{};
  TenantFile file = TenantFile::ofProject(session);
  const int count = reportTenantCount(session.state);
  for (int t = 1; t <= count; ++t) {
    const std::optional<int> record = file.tenantRecord(session.state, t);
    if (!record) continue;
    std::vector<TenantRecord> chain;
    for (const int r : file.optionChain(*record).records) chain.push_back(file.read(r));
    if (chain.empty() || !tenantTaken(choice, chain.front())) continue;
    addTenant(occupied, chain, settings);
  }
  return occupied;
}

void storeAverages(Session& session, int entry, const YearlyArea& averages) {
  const int years = session.state.analysis_years();
  const std::array<float, 35> inputs = averageInputs(averages, years);
  // Both targets start at zero, so elements beyond the copied ones stay 0. They must be at least
  // as long as their sources, as std::copy checks no bounds.
  noi_series::ItemInputs stored{};
  std::copy(inputs.begin(), inputs.end(), stored.begin());
  const std::array<float, kAnalysisYearCount> series = averageSeries(averages, years);
  noi_series::YearlySeries yearly{};
  std::copy(series.begin(), series.end(), yearly.begin());
  const int item = *sm::itemOf(sm::NoiCategory::AREA_MEASURES, entry);
  noi_series::writeItemInputs(session.store, item, stored);
  noi_series::writeItemSeries(session.store, item, yearly);
  // Left in the shared state for the program that runs next, whose name occupancyBody returns once
  // this function is done.
  session.state.continuation_code() = mode::CONFORM_THEN_REPORT_MENU;
  session.state.recompute_flag() = 1;
  Screen& screen = session.screen();
  screenHeader(session, "AVERAGE OCCUPANCY REPORT", 2, 30);
  screen.printAt(25, 24, "[ANY KEY] = Return to Report Menu");
  screen.printAt(13, 8, formatTemplate("Area Measure \\  \\ now contains the Average Square Footage Occupied.",
                                       mnemonicOf(session, entry)));
  screen.bell();
  anyKeyWait(session);
}

std::string occupancyBody(ReportFramework& report) {
  Session& session = report.session();
  OccupancyChoice choice;
  askMeasures(report, choice);
  askTenants(report, choice);
  askPaying(report, choice);
  report.chooseDestination();

  const int columns = report.figureColumns();
  // The width follows from the number of columns: 5 columns give 11 * 5 + 18 = 73.
  report.settings().line_width = 11 * columns + 18;
  report.heading(headingLines(choice));

  const MonthlyArea occupied = occupiedArea(session, choice);
  MeasureColumns measures;
  measures.occupied_mnemonic = mnemonicOf(session, choice.occupied);
  measures.denominator_mnemonic = mnemonicOf(session, choice.denominator);
  // Without a denominator the loop body does not run and the figures keep their initial values.
  // Otherwise the whole series is loaded, even when fewer years are printed.
  for (int y = 1; y <= kAnalysisYearCount && choice.denominator != 0; ++y) {
    measures.denominator[static_cast<std::size_t>(y - 1)] =
        report_support::seriesValue(session.store, sm::NoiCategory::AREA_MEASURES, choice.denominator, y);
  }
  const int years = std::clamp<int>(session.state.analysis_years(), 1, kAnalysisYearCount);
  // Each pass prints one page of consecutive years: 11 years in 5 columns give 1 to 5, 6 to 10 and
  // 11 alone. The step needs at least one column to get ahead.
  for (int first = 1; first <= years; first += columns) {
    const std::vector<std::string> lines =
        pageLines(occupied, session.state.start_year(), first, std::min(first + columns - 1, years), measures);
    if (first > 1) {
      report.newPage(static_cast<int>(lines.size()));
    } else {
      report.block(static_cast<int>(lines.size()));
    }
    for (const std::string& text : lines) report.line(text);
  }
  const std::string next = report.finish();
  // With no receiving measure, nothing is stored and the framework's own next program stands.
  if (choice.occupied == 0) return next;
  storeAverages(session, choice.occupied, yearlyAverages(occupied));
  return std::string(kConformation);
}

std::string runOccupancyReport(Session& session) { return runReport(session, occupancySettings(), occupancyBody); }

const ProgramRegistration kRegistration{"LRRPTSF1", &runOccupancyReport};

}  // namespace

}  // namespace lr
