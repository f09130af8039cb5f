// LRRPTER1: the expiration report, the lease terms that end year by year with
// their rents per square foot at expiry against the market rent.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/expiration_lines.h"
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

using namespace expiration;
namespace sm = store_map;

// Asks for years, tenants and lease terms, reads the monthly revenue file once into a sorted list
// of ending terms, and prints that list year by year with sums. The questions fill one
// ExpirationChoice; the years come first because they decide how many months the file must cover.
// Only the CPI and percentage answers change the reading itself. The other answers filter the
// finished list while it is printed, and each year's sums then flow into the cumulative ones. If
// the revenue file cannot be opened, the report ends before the remaining questions.
struct ExpirationChoice {
  YearChoice years;
  bool grouped = false;
  TenantGroup group;
  bool options = false;
  bool exclude_base = false;
  bool renewals = false;
  bool cpi = false;
  bool percentage = false;
  bool totals_only = false;
};

const std::string kStopLine = "             [F10] = Stop report and return to Report Menu  ";

ReportSettings expirationSettings() {
  ReportSettings settings;
  settings.code = "EXP";
  settings.title = "EXPIRATION REPORT";
  settings.title_column = 32;
  settings.instruction.stop_column = 1;
  settings.instruction.stop_text = kStopLine;
  settings.destination.confirm = ConfirmQuestion{18, 27, "All Correct"};
  settings.printer.test_form_feed = true;
  settings.page_line_template = "PAGE ##";
  settings.page_line_indent = 72;
  settings.column_headings = columnHeadings();
  settings.form_feed_at_end = true;
  return settings;
}

void askYears(ReportFramework& report, ExpirationChoice& choice) {
  YearSelectionLayout layout;
  layout.first_row = 5;
  layout.column = 33;
  layout.box_column = 40;
  layout.instruction_column = 1;
  layout.range_instruction = "            For selection, enter ### through ###, and then " + std::string(glyph::kEnter);
  layout.range_column = 50;
  layout.select = EntryGrid{"  Year ", 7, 17, {49, 59}, 78, 22, true, 3};
  for (;;) {
    choice.years = selectYears(report, layout);
    if (report.confirm(ConfirmQuestion{20, 27, "All Correct"})) return;
  }
}

void askTenants(ReportFramework& report, ExpirationChoice& choice) {
  Session& session = report.session();
  // With no codes of either kind there are no groups to offer, so grouped stays false and the
  // report covers all tenants.
  if (classCodes(session, GroupKind::PRIMARY).empty() && classCodes(session, GroupKind::SECONDARY).empty()) return;
  TenantSelectionLayout layout;
  layout.group_row = 12;
  layout.group_column = 18;
  layout.group_box_column = 40;
  layout.code_row = 12;
  layout.code_column = 54;
  layout.name_row = 13;
  layout.name_column = 54;
  layout.no_codes_text = "(No Codes)";
  layout.no_codes_column = 54;
  layout.instruction_column = 1;
  layout.code_instruction = "         For selection, enter Classification Code, and then " + std::string(glyph::kEnter);
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    // twoBoxes gives true for its first box, which is All here, hence the negation.
    choice.grouped = !report_screens::twoBoxes(report, 6, 31, "Tenants [ ] All", "        [ ] Group", 40);
    if (choice.grouped) {
      choice.group = selectGroup(report, layout);
      report.instructionLine();
    }
    if (report.confirm(ConfirmQuestion{18, 27, "All Correct"})) return;
  }
}

void askTermsAndRents(ReportFramework& report, ExpirationChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    screen.printAt(5, 27, "Include/Exclude Lease Terms:");
    // The second question is put only when options are included; otherwise exclude_base becomes
    // false without a screen, which also clears an earlier answer that was rejected.
    choice.options = report_screens::twoBoxes(report, 8, 23, "Include Options [ ] Yes", "                [ ] No", 40);
    choice.exclude_base = choice.options && report_screens::twoBoxes(report, 12, 20, "Exclude Base Lease [ ] Yes",
                                                                     " and Prior Options [ ] No", 40);
    choice.renewals = report_screens::twoBoxes(report, 16, 22, "Include Renewals [ ] Yes", "                 [ ] No", 40);
    if (report.confirm(ConfirmQuestion{20, 27, "All Correct"})) break;
  }
  // A second loop of its own, so that rejecting the rent answers does not repeat the confirmed
  // questions on lease terms.
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    screen.printAt(6, 31, "Include as Base Rent:");
    choice.cpi = report_screens::twoBoxes(report, 9, 23, "CPI Adjustments [ ] Yes", "                [ ] No", 40);
    choice.percentage = report_screens::twoBoxes(report, 14, 22, "Percentage Rents [ ] Yes", "                 [ ] No", 40);
    if (report.confirm(ConfirmQuestion{19, 27, "All Correct"})) return;
  }
}

std::vector<HeadingLine> headingLines(const ExpirationChoice& choice) {
  const auto inOrEx = [](bool in) { return std::string(in ? "IN" : "EX"); };
  // Picked years may have gaps, so only a range is spelled out: 95 to 99 gives YEARS 1995 TO 1999.
  std::string years = choice.years.mode == YearMode::SELECT || choice.years.years.empty()
                          ? std::string("SELECTED YEARS")
                          : formatTemplate("YEARS #### TO ####", choice.years.years.front().year + 1900,
                                           choice.years.years.back().year + 1900);
  years += choice.grouped ? ", " + trimmedRight(choice.group.name) + " TENANTS," : std::string(", ALL TENANTS,");
  std::vector<HeadingLine> lines{HeadingLine("EXPIRATION REPORT", 31), HeadingLine(years),
                                 HeadingLine(inOrEx(choice.options) + "CLUDING OPTIONS, " + inOrEx(choice.renewals) +
                                                 "CLUDING RENEWALS,",
                                             21)};
  if (choice.exclude_base) lines.emplace_back("EXCLUDING BASE LEASES AND PRIOR OPTIONS,", 20);
  lines.emplace_back("BASE RENTS " + inOrEx(choice.cpi) + "CLUDING CPI ADJUSTMENTS,", 21);
  lines.emplace_back(inOrEx(choice.percentage) + "CLUDING PERCENTAGE RENTS", 25);
  return lines;
}

std::string expirationBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  ExpirationChoice choice;
  askYears(report, choice);
  const bool fiscal = state.fiscal_year_flag() != 0;
  const int startMonth = std::clamp<int>(state.start_month(), 1, 12);
  int latest = 0;
  for (const ChosenYear& year : choice.years.years) latest = std::max(latest, year.year);
  // The last month to be covered, counted from January of the start year as 1. With start year 90
  // and latest year 94 this is 4 * 12 + 12 = 60. With a fiscal flag of 1 and start month 7 it is 3
  // * 12 + 12 + 6 = 54, June 1994, where fiscal year 94 ends.
  const MonthIndex needed =
      (latest - state.fiscal_year_flag() - state.start_year()) * 12 + 12 + (fiscal ? startMonth - 1 : 0);
  report_screens::noteAndKey(report, 13, 10,
                             {formatTemplate("NOTE:  A FLOWDEX Interface File with a minimum period of ###", needed),
                              formatTemplate("       months or a Monthly Revenue File including #### must ", latest + 1900),
                              "       have been previously created."},
                             "  [ANY KEY] = Continue   [F10] = Stop report and return to Report Menu  ");
  std::optional<MonthlyRevenueReader> reader = report_screens::openMonthlyRevenue(
      report, 13, 18, "The FLOWDEX Interface or Monthly Revenue File,", " was not found or was empty.");
  if (!reader) return report.finish();
  askTenants(report, choice);
  askTermsAndRents(report, choice);
  // The printer's readiness prompt follows the reading of the revenue file.
  const ReportDestination destination = report.askDestination([&](ReportDestination) {
    choice.totals_only = report_screens::twoBoxes(
        report, 13, 20, choice.grouped ? " Group Totals Only [ ] Yes" : "Report Totals Only [ ] Yes",
        "                   [ ] No", 40);
  });
  if (destination != ReportDestination::PRINTER) report.openDestination(destination);

  TenantFile file = TenantFile::ofProject(session);
  // Gives the base record followed by the options, or an empty chain for a tenant without a
  // record. Both the term search and the print loop call it, and each call reads the records
  // again.
  const auto chainOf = [&](int tenant) {
    std::vector<TenantRecord> chain;
    const std::optional<int> record = file.tenantRecord(state, tenant);
    if (!record) return chain;
    for (const int r : file.optionChain(*record).records) chain.push_back(file.read(r));
    return chain;
  };
  ReadingRules rules;
  rules.start_year = state.start_year();
  rules.start_month = startMonth;
  rules.last_month = std::min<MonthIndex>(12 * state.analysis_years() - fiscalOffset(fiscal, startMonth), kLastAnalysisMonth);
  rules.months_needed = needed;
  rules.cpi_adjustments = choice.cpi;
  rules.percentage_rents = choice.percentage;
  rules.renewals = RenewalCalendar::of(state);
  rules.growth_rates = growthRatesOf(session.store, state);
  // The reader is used up by this one pass, so the list holds the terms for every chosen year, and
  // the loops below go through it once per year.
  const std::vector<ExpirationEntry> entries = expiringTerms(*reader, rules, chainOf);
  if (destination == ReportDestination::PRINTER) report.openDestination(destination);

  report.heading(headingLines(choice));
  const report_market_rent::MarketRentSettings market = report_market_rent::marketRentSettingsOf(session);
  YearSums cumulative;
  for (const ChosenYear& chosen : choice.years.years) {
    YearSums sums;
    for (const ExpirationEntry& entry : entries) {
      // The floor matters for months before the fiscal start: with start year 90 and start month
      // 7, month 3 gives floor(-4 / 12) = -1 and so fiscal year 90, where truncation would give
      // 91. Month 7 is the first of fiscal year 91.
      const int year = fiscal ? static_cast<int>(std::floor((entry.month - startMonth) / 12.0)) + state.start_year() + 1
                              : static_cast<int>(std::floor((entry.month - 1) / 12.0)) + state.start_year();
      if (year != chosen.year) continue;
      const bool option = entry.term >= 10;
      const bool renewal = entry.term >= 1 && entry.term <= kMaxRenewals;
      if ((option && !choice.options) || (renewal && !choice.renewals)) continue;
      const std::vector<TenantRecord> chain = chainOf(entry.tenant);
      if (chain.empty()) continue;
      const TenantRecord& record = termRecord(chain, entry.term);
      if (choice.grouped) {
        // The class is read from the record of the ending term, so an option is judged by its own
        // code and not by that of the base lease.
        const int position = record.leaseInt(choice.group.kind == GroupKind::PRIMARY ? lease_int::kPrimaryClass
                                                                                     : lease_int::kSecondaryClass);
        if (position != choice.group.index) continue;
      }
      // Drops a base lease or option that has a further option after it, leaving the last record
      // of the chain. A base lease without options therefore still prints, and renewals are exempt
      // from the test.
      if (choice.exclude_base && !renewal && record.nextOption() != 0) continue;
      const int shownMonth = monthOfYear(entry.month);
      // In a fiscal year, the months from the start month to December fall in the calendar year
      // before: with start month 7, October of fiscal year 95 shows 1994 and March shows 1995.
      const int shownYear = year + 1900 - (fiscal && shownMonth >= startMonth ? 1 : 0);
      // A December expiry takes the market rent of the following year: with start year 90 in
      // calendar mode, June 1994 gives 5 and December 1994 gives 6. The cap keeps the number
      // within the analysis years.
      const int e = std::min(year - state.start_year() + 1 + (shownMonth == 12 ? 1 : 0), kAnalysisYearCount);
      const double marketRent = report_market_rent::marketRentInYear(record, chain.back(), e, market).rate;
      // Added before the totals-only test, so the sums are the same whether or not the single
      // entries are printed.
      sums.add(entry, marketRent);
      if (choice.totals_only) continue;
      // Must match the three lines that entryLines returns, its leading blank one included.
      report.block(3);
      for (const std::string& text : entryLines(entry, chain.front().suite(), chain.front().name(), shownMonth, shownYear, marketRent)) {
        report.line(text);
      }
    }
    if (sums.count == 0) continue;
    if (!choice.totals_only) report.countedLine(dashLine());
    report.block(3);
    report.line(sumsLine(sums, chosen.year, fiscal));
    cumulative.add(sums);
    // The counts are equal only for the first year with entries, whose cumulative line would
    // repeat its own sums. After 3 expirations in one year and 2 in the next, 5 differs from 2 and
    // the line is printed.
    if (cumulative.count != sums.count) {
      report.line(dashLine());
      report.line(cumulativeLine(cumulative));
    }
    report.countedLine();
    report.countedLine();
  }
  return report.finish();
}

std::string runExpiration(Session& session) { return runReport(session, expirationSettings(), expirationBody); }

const ProgramRegistration kRegistration{"LRRPTER1", &runExpiration};

}  // namespace

}  // namespace lr
