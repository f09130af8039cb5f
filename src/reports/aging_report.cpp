// LRRPTAG1: the tenant aging report, the tenants in the order their base leases
// expire, grouped by expiry year, optionally with effective and market rents.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_files.h"
#include "reports/aging_lines.h"
#include "reports/rent_roll_lines.h"
#include "reports/report_market_rent.h"
#include "reports/report_questions.h"
#include "reports/report_screens.h"
#include "reports/report_support.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace aging;
namespace sm = store_map;

// The answers to the first screen. Month and year stay 0 without a comparison, and the headings
// then leave them out.
struct AgingChoice {
  bool comparison = false;
  int month = 0;
  int year = 0;  // minus 1900
  bool cpi = false;
  bool percentage = false;
};

ReportSettings agingSettings() {
  ReportSettings settings;
  settings.code = "AGE";
  settings.title = "TENANT AGING REPORT";
  settings.title_column = 31;
  settings.printer.test_form_feed = true;
  settings.printer_width = 132;
  settings.page_line_indent = 0;
  return settings;
}

// Repeats the whole screen until the user confirms it. Each round starts from a fresh AgingChoice,
// so answers from a rejected round don't carry over.
AgingChoice askQuestions(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  SharedState& state = session.state;
  for (;;) {
    AgingChoice choice;
    report.screenHeader();
    report.instructionLine();
    screen.printAt(21, 3, "Note:a Monthly Revenue Compute including the year of interest is necessary");
    choice.comparison = report_screens::twoBoxes(report, 5, 15, "Market Rate Comparisons [ ] Yes",
                                                 " for a specified date ? [ ] No", 40);
    // The effective rents come from the monthly revenue file. Without it the comparison is
    // switched off, and the report can still go on as a plain aging list.
    if (choice.comparison && !session.drives().exists(monthlyRevenueFileName(state))) {
      screen.bell();
      screen.printAt(21, 1, "         The Monthly Revenue File was not found.  Please Recompute.         ");
      choice.comparison = false;
    }
    if (choice.comparison) {
      const std::string fill = fillField(session, 0, 2) + "/" + fillField(session, 0, 3);
      // Years are counted from 1900, hence the three-digit field: a start year of 95 with 10 years
      // of analysis ends at 104.
      const int firstYear = state.start_year();
      const int lastYear = state.start_year() + state.analysis_years() - 1;
      for (;;) {
        screen.printAt(8, 23, "Comparison Date  " + fill);
        screen.printAt(25, 1, "              For month, enter 1 through 12, and then " + std::string(glyph::kEnter) +
                                  "              ");
        choice.month = report_screens::askNumber(report, 8, 40, 2, 1, 12);
        screen.printAt(25, 1, formatTemplate("              For year, enter ## through ### and then ", firstYear, lastYear) +
                                  std::string(glyph::kEnter) + "              ");
        // The max keeps the range from being empty: with a single year of analysis, lastYear - 1
        // would lie below firstYear.
        choice.year = report_screens::askNumber(report, 8, 43, 3, firstYear, std::max(firstYear, lastYear - 1));
        // In the first year, months before the analysis starts are asked again. With a start of
        // 7/95, 3/95 is refused while 7/95 and 3/96 pass.
        if (choice.year != firstYear || choice.month >= state.start_month()) break;
      }
      report.instructionLine();
      screen.printAt(10, 21, "Include as Effective Rent:");
      choice.cpi = report_screens::twoBoxes(report, 12, 21, "CPI Adjustments ? [ ] Yes",
                                            "                  [ ] No", 40);
      choice.percentage = report_screens::twoBoxes(report, 15, 20, "Percentage Rents ? [ ] Yes",
                                                   "                   [ ] No", 40);
    }
    if (report.confirm(ConfirmQuestion{18, 31, "Correct"})) return choice;
  }
}

// A record's 64-byte header, and the end of the last record of its chain.
struct ListedTenant {
  int record = 0;
  int key = 0;           // 100 x end year + end month of the base lease
  int last_key = 0;      // the same of the chain's last record
  double effective = 0;  // annual effective rent at the comparison month
};

// Prints the tenants and closes a year whenever the year changes. The caller must pass tenants
// already grouped by year and call end() once after the last; sums flow from tenant to year and
// from year to report.
class AgingWriter {
 public:
  AgingWriter(ReportFramework& report, bool comparison) : report_(report), comparison_(comparison) {}

  void tenant(int year, const std::string& first, const std::vector<std::string>& optionParts,
              const std::string& comparisonText, const AgingSums& sums) {
    // currentYear_ is empty before the first tenant, so no total is printed ahead of it.
    if (currentYear_ && *currentYear_ != year) closeYear();
    currentYear_ = year;
    // The first option shares the tenant's line. Without options, 11 blanks fill its place so that
    // the comparison columns stay aligned.
    std::string line = first + (optionParts.empty() ? blanks(11) : optionParts.front());
    if (comparison_) line += comparisonText;
    report_.blockLine(line);
    for (std::size_t k = 1; k < optionParts.size(); ++k) report_.blockLine(blanks(51) + optionParts[k]);
    // Added after closeYear has reset the sums, so the tenant counts in its own year and not in
    // the one before.
    yearSums_.add(sums);
  }

  // The last year has no following tenant to close it, so it is closed here. With no tenants at
  // all just the report total appears, with zero sums.
  void end() {
    if (currentYear_) closeYear();
    const std::vector<std::string> lines = reportTotalLines(reportSums_, comparison_);
    report_.countedLine(lines[0]);
    report_.block(2);
    report_.line(lines[1]);
    report_.line(lines[2]);
  }

 private:
  void closeYear() {
    const std::vector<std::string> lines = yearTotalLines(*currentYear_ + 1900, yearSums_, comparison_);
    report_.countedLine(lines[0]);
    report_.block(2);
    report_.line(lines[1]);
    report_.line();
    // The year must be added to the report before it is cleared, or its figures would be lost from
    // the report total.
    reportSums_.add(yearSums_);
    yearSums_ = AgingSums{};
  }

  ReportFramework& report_;
  bool comparison_;
  std::optional<int> currentYear_;
  AgingSums yearSums_;
  AgingSums reportSums_;
};

// Works in two passes: the first peeks at record headers to get the sort keys, the second reads
// the full records in printing order and hands them to the writer.
std::string agingBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  // No at the destination's "Correct" asks the first screen again.
  AgingChoice choice;
  std::optional<ReportDestination> destination;
  while (!destination) {
    choice = askQuestions(report);
    destination = report.offerDestination();
  }
  // The headings depend on the answers, so they are set here and not in agingSettings.
  report.settings().column_headings = columnHeadings(choice.comparison, choice.month, choice.year + 1900);
  report.settings().page_line_template =
      report_support::titledPageLine(session.store.get(sm::kProjectTitle), 73, "PAGE ##");
  report.openDestination(*destination);

  TenantFile file = TenantFile::ofProject(session);
  // Stays empty without a comparison; the tenants' effective rents are then taken as 0.
  std::vector<double> rents;
  const MonthIndex month = monthIndex(choice.year, choice.month, state.start_year());
  if (choice.comparison) {
    MonthlyRevenueReader reader(session.drives().readText(monthlyRevenueFileName(state)));
    rents = effectiveRents(reader, EffectiveRentRules{month, choice.cpi, choice.percentage});
  }
  std::vector<rent_roll::KeyedRecord> order;
  std::vector<ListedTenant> listed;
  const int count = reportTenantCount(state);
  for (int t = 1; t <= count; ++t) {
    const std::optional<int> record = file.tenantRecord(state, t);
    // Numbers without a record are skipped, so a position in listed need not match the tenant
    // number.
    if (!record) continue;
    const std::vector<int> chain = file.optionChain(*record).records;
    // Year and month in one number sort by date, also past 1999: 12/1999 gives 9912 and 1/2000
    // gives 10001.
    const auto keyOf = [&](int r) {
      const TenantHeaderPeek header = file.readHeader(r);
      return 100 * tenant_detail::intAt(header.bytes(), tenant_layout::leaseInt(lease_int::kEndYear)) +
             tenant_detail::intAt(header.bytes(), tenant_layout::leaseInt(lease_int::kEndMonth));
    };
    ListedTenant entry{*record, keyOf(*record), keyOf(chain.back()), rents.empty() ? 0.0 : rents[static_cast<std::size_t>(t)]};
    // The record field holds the position in listed here, not a record number; the printing loop
    // uses it to find the entry again.
    order.push_back(rent_roll::KeyedRecord{static_cast<int>(listed.size()), entry.key});
    listed.push_back(entry);
  }
  // The writer's year totals rely on this order: an unsorted list would close the same year more
  // than once.
  rent_roll::sortByExpiration(order);

  report.heading({HeadingLine("TENANT AGING REPORT", 30)});
  const report_market_rent::MarketRentSettings market = report_market_rent::marketRentSettingsOf(session);
  const int dateKey = 100 * choice.year + choice.month;
  // The comparison year counted from 1 within the analysis: a start year of 95 and a choice of 97
  // give 3.
  const int y = choice.year - state.start_year() + 1;
  // The part of the year gone by at the start of the month: 0 for January, 0.5 for July.
  const double fraction = (choice.month - 1) / 12.0;
  AgingWriter writer(report, choice.comparison);
  for (const rent_roll::KeyedRecord& keyed : order) {
    const ListedTenant& entry = listed[static_cast<std::size_t>(keyed.record)];
    std::vector<TenantRecord> chain;
    for (const int r : file.optionChain(entry.record).records) chain.push_back(file.read(r));
    const TenantRecord& base = chain.front();
    const double area = base.squareFootage();
    std::optional<double> rent;
    std::optional<double> marketRent;
    AgingSums sums;
    sums.square_feet = area;
    // The base lease must have begun by the comparison month and the chain's last lease must not
    // end before it. Other tenants get dashes and stay out of both averages.
    if (choice.comparison && base.startDateKey() <= dateKey && entry.last_key >= dateKey) {
      report_market_rent::MarketRent found = report_market_rent::marketRentInYear(base, chain.back(), y, market);
      double value = found.rate;
      // With monthly compounding the rate grows within the year: 20.00 with 6 percent growth
      // becomes 20.00 x 1.06^0.5, about 20.59, in July.
      if (state.market_rent_compounding() == 1) value *= std::pow(1.0 + found.growth_percent / 100.0, fraction);
      rent = report_support::perSquareFoot(entry.effective, area);
      marketRent = value;
      // When both are zero the tenant is shown with dashes and left out of the averages; a single
      // zero is kept as a real value.
      if (*rent == 0.0 && *marketRent == 0.0) rent = marketRent = std::nullopt;
    }
    if (rent) {
      // Rents per square foot are weighted by area, so the totals can divide by the summed area
      // later.
      sums.rent_area = area;
      sums.rent = area * *rent;
    }
    if (marketRent) {
      sums.market_area = area;
      sums.market = area * *marketRent;
    }
    std::vector<std::string> options;
    // Starts at 1 because element 0 is the base lease, which has the tenant line itself.
    for (std::size_t k = 1; k < chain.size(); ++k) {
      const TenantRecord& option = chain[k];
      const value_codes::YearMonth begin = option.leaseBegin();
      const value_codes::YearMonth end = option.leaseEnd();
      // Both the first and the last month count: 1/2000 to 12/2004 is 4 x 12 - 1 + 12 + 1 = 60
      // months.
      options.push_back(optionPart(option.optionNumber(), (end.year - begin.year) * 12 - begin.month + end.month + 1));
    }
    const value_codes::YearMonth end = base.leaseEnd();
    // The writer groups by the year less 1900 and adds the 1900 itself, while tenantPart needs the
    // full year.
    writer.tenant(end.year,
                  tenantPart(base.tenantNumber(), base.suite(), base.name(), area, end.month, end.year + 1900), options,
                  comparisonPart(rent, marketRent), sums);
  }
  writer.end();
  return report.finish();
}

std::string runAging(Session& session) { return runReport(session, agingSettings(), agingBody); }

const ProgramRegistration kRegistration{"LRRPTAG1", &runAging};

}  // namespace

}  // namespace lr
