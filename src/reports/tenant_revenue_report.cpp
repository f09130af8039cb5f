// LRRPTTR1: the annual tenant revenue report, every revenue item of each chosen tenant year by year.
#include <optional>
#include <string>
#include <vector>

#include "compute/market_rent_file.h"
#include "compute/monthly_files.h"
#include "compute/recovery_names.h"
#include "shared/report_framework.h"
#include "reports/report_questions.h"
#include "reports/tenant_revenue_lines.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace tenant_revenue;
namespace sm = store_map;

constexpr int kFillBlocks = 0;
constexpr int kMnemonicWidth = 4;

const std::string kStopLine = "             [F10] = Stop Report and return to Report Menu               ";
const std::string kBoxInstruction = "For selections, position cursor in desired box with " + std::string(1, glyph::kUpArrow) +
                                    " or " + std::string(1, glyph::kDownArrow) + ", and then " +
                                    std::string(glyph::kEnter);

// The answers, filled in by askTenants, askYearsAndDetail and askDestination in that order, with
// later questions depending on earlier answers. The area entry and mnemonic mean something only
// while statistics is true, because a repeated round of questions can leave old values in them.
struct RevenueReportChoice {
  TenantChoice tenants;
  bool totals_only = false;
  YearChoice years;
  bool recovery_detail = false;
  bool statistics = false;
  int area_entry = 0;  // the area measure of the statistics, 1..area_measure_count
  std::string area_mnemonic;
  bool market_comparison = false;
  bool one_tenant_per_page = false;
};

// The line width is not among these settings; revenueReportBody works it out from the number of
// figure columns after the questions.
ReportSettings revenueReportSettings() {
  ReportSettings settings;
  settings.code = "DTR";
  settings.title = "ANNUAL TENANT REVENUE REPORT";
  settings.title_row = 2;
  settings.title_column = 27;
  settings.instruction.column = 5;
  settings.instruction.text = kBoxInstruction;
  settings.instruction.stop_row = 24;
  settings.instruction.stop_column = 5;
  settings.instruction.stop_text = kStopLine;
  settings.destination.first_row = 7;
  settings.destination.column = 24;
  settings.destination.box_column = 40;
  settings.destination.confirm = ConfirmQuestion{20, 27, "All Correct"};
  settings.destination.file_message_column = 13;
  settings.destination.file_message_first = "Please wait for the Report to be completed.  It may be";
  settings.destination.file_stop_column = 5;
  settings.destination.file_stop_text = kStopLine;
  settings.destination.screen_legend_column = 5;
  settings.printer.legend_column = 5;
  settings.printer.legend = "  [ANY KEY] = Continue   [F10] = Stop Report and return to Report Menu";
  settings.printer.first_row = 12;
  settings.printer.column = 8;
  settings.printer.stop_column = 5;
  settings.printer.stop_text = kStopLine;
  settings.printer_width = 255;
  settings.centring = HeadingCentring::ROUND;
  settings.lines_after_page_line = 6;
  settings.form_feed_at_end = true;
  settings.screen_wait_discards_keys = false;
  return settings;
}

// ------------------------------------------------------------ questions

TenantQuestions tenantQuestions() {
  TenantQuestions questions;
  // A reference into the result, so the assignments below fill the layout that is returned.
  TenantSelectionLayout& selection = questions.selection;
  selection.first_row = 4;
  selection.column = 23;
  selection.box_column = 32;
  selection.offer_group = true;
  selection.instruction_column = 5;
  selection.range_instruction =
      "          For selection, enter 1 through ###, and then " + std::string(glyph::kEnter) + "              ";
  selection.range_column = 46;
  selection.last_below_first_asks_both = true;
  selection.select = EntryGrid{"  Tenant ", 6, 16, {41, 53, 65}, 78, 100, true, 3};
  // The group is not asked during the tenant selection; askTenants calls selectGroup itself, after
  // the totals question.
  selection.ask_group_at_once = false;
  selection.group_row = 14;
  selection.group_column = 10;
  selection.group_box_column = 32;
  selection.code_column = 46;
  selection.name_column = 58;
  // Only the first three values are chosen here; the entries are copied from a default-built
  // layout.
  questions.order = TenantOrderLayout{14, 18, 32, TenantOrderLayout{}.entries};
  return questions;
}

// Questions 1 to 5: the tenants, totals only, the group or the order.
void askTenants(ReportFramework& report, RevenueReportChoice& choice) {
  const TenantQuestions questions = tenantQuestions();
  // A refusal at the end repeats the whole round, and the new selection replaces the old one.
  for (;;) {
    choice.tenants = selectTenants(report, questions.selection);
    const bool group = choice.tenants.mode == TenantMode::GROUP;
    choice.totals_only = report.confirm(ConfirmQuestion{10, 12, group ? " Group Totals Only" : "Report Totals Only"});
    // File order holds unless the question below changes it, and askYearsAndDetail offers the
    // market comparison for this order only.
    choice.tenants.order = TenantOrder::FILE;
    if (group) {
      choice.tenants.group = selectGroup(report, questions.selection);
    } else if (choice.tenants.mode == TenantMode::ALL && !choice.totals_only) {
      // The order is asked only when all tenants are printed one by one; with totals alone it
      // would make no difference to the tables.
      choice.tenants.order = chooseTenantOrder(report, questions.order);
    }
    if (report.confirm(ConfirmQuestion{21, 19, "All Correct"})) return;
  }
}

// The area measure whose mnemonic is typed; asked again until one matches.
void askAreaMeasure(ReportFramework& report, RevenueReportChoice& choice, int areaCount) {
  Session& session = report.session();
  Screen& screen = session.screen();
  screen.printAt(15, 5, blanks(75));
  screen.printAt(15, 5, "Area Reference Name:" + fillField(session, kFillBlocks, kMnemonicWidth));
  std::vector<std::string> mnemonics;
  for (int n = 1; n <= areaCount; ++n) mnemonics.push_back(session.store.get(sm::kAreaMeasureNames.name(n)));
  // The names stand two to a row, and rounding up makes room for an odd last one: five names take
  // three rows.
  const int listRows = (areaCount + 1) / 2;
  for (int n = 0; n < areaCount; ++n) {
    // The fourth name (n = 3) goes to row 17, column 75.
    screen.printAt(16 + n / 2, 70 + 5 * (n % 2), formatTemplate(" \\  \\", mnemonics[static_cast<std::size_t>(n)]));
  }
  for (;;) {
    screen.locate(15, 25);
    const FieldEntry entry = fieldInput(session, kMnemonicWidth, kFillBlocks, CharClass::Printable);
    std::string typed = entry.entered();
    // The entry is padded with blanks, or cut, to exactly four characters, because the comparison
    // below is exact and counts trailing blanks. An entry of "AB" is compared as "AB" and two
    // blanks.
    typed.resize(kMnemonicWidth, ' ');
    for (int n = 1; n <= areaCount; ++n) {
      if (mnemonics[static_cast<std::size_t>(n - 1)] == typed) {
        // Entries count from 1 while the vector counts from 0. If two measures share a mnemonic,
        // the first is taken.
        choice.area_entry = n;
        choice.area_mnemonic = typed;
        // Clears just the rows the list filled, both columns at once, so the questions that follow
        // find that part of the screen blank.
        for (int row = 16; row < 16 + listRows; ++row) screen.printAt(row, 70, blanks(10));
        return;
      }
    }
    screen.printAt(15, 25, fillField(session, kFillBlocks, kMnemonicWidth));
  }
}

// Questions 6 to 10: the years, recovery detail, square-footage statistics
// and the market comparison.
void askYearsAndDetail(ReportFramework& report, RevenueReportChoice& choice) {
  Session& session = report.session();
  SharedState& state = session.state;
  YearSelectionLayout years;
  years.first_row = 5;
  years.column = 25;
  years.box_column = 32;
  years.instruction_column = 5;
  years.range_instruction = " For selection, enter ### through ###, and then " + std::string(glyph::kEnter);
  years.range_column = 46;
  // The stored count is held to the number of names the store map has, since it sets how many
  // names are read and listed.
  const int areaCount = std::clamp<int>(state.area_measure_count(), 0, sm::kAreaMeasureNames.count);
  // Worked out once before the loop, because it rests on answers from askTenants that no longer
  // change here. The file has to exist, as revenueReportBody reads it when the comparison is
  // chosen.
  const bool offerMarket = choice.tenants.mode == TenantMode::ALL && choice.tenants.order == TenantOrder::FILE &&
                           session.drives().exists(marketRentFileName(state));
  for (;;) {
    choice.years = selectYears(report, years);
    choice.recovery_detail = report.confirm(ConfirmQuestion{10, 13, "Recoveries Detail"});
    // Cleared in each round, so a yes from a refused round does not survive when the question is
    // not asked.
    choice.statistics = false;
    if (areaCount > 0) {
      choice.statistics = report.confirm(ConfirmQuestion{14, 5, "Square Footage Statistics"});
      if (choice.statistics) askAreaMeasure(report, choice, areaCount);
    }
    choice.market_comparison = false;
    if (offerMarket) {
      Screen& screen = session.screen();
      screen.printAt(17, 14, "Show Market Rent [ ] Yes (Requires current");
      screen.printAt(18, 14, " Comparatives ?  [ ] No     MCF Compute)");
      choice.market_comparison = confirmBox(session, 17, 32);
    }
    if (report.confirm(ConfirmQuestion{21, 19, "All Correct"})) return;
  }
}

// Question 11: the destination, with the tenant output of the printer.
void askDestination(ReportFramework& report, RevenueReportChoice& choice) {
  report.chooseDestination([&](ReportDestination destination) {
    // Reset whenever a destination is handed in, so a page choice made for the printer does not
    // carry over to another destination.
    choice.one_tenant_per_page = false;
    // With totals only there are no tenant tables to put on separate pages, so the question is
    // dropped.
    if (destination != ReportDestination::PRINTER || choice.totals_only) return;
    Screen& screen = report.session().screen();
    screen.printAt(14, 24, " Tenant Output [ ] Continuous");
    screen.printAt(15, 24, "               [ ] One Tenant per Page");
    const int row = boxSelect(report.session(), 14, 15, 40, 14);
    markBox(report.session(), row, 40);
    // The answer comes back as the row of the chosen box, and row 15 holds the separate-page one.
    choice.one_tenant_per_page = row == 15;
  });
}

// ------------------------------------------------------------ output

class RevenueReportWriter {
 public:
  // The report and the choice are held by reference and must outlive the writer; the area series
  // is copied. tenant is called for each tenant printed, and total after the last of them.
  RevenueReportWriter(ReportFramework& report, const RevenueReportChoice& choice, YearSeries area)
      : report_(report), choice_(choice), area_(area) {}

  void tenant(int tenantNumber, const TenantRecord& base, const RevenueFigures& figures) {
    report_.countedLine();
    // A page break left due by the previous tenant is carried out here; otherwise only room for
    // the two introduction lines is asked for.
    if (newPageDue_) {
      report_.newPage(2);
      newPageDue_ = false;
    } else {
      report_.block(2);
    }
    TenantIntroduction introduction;
    introduction.tenant_number = tenantNumber;
    introduction.suite = base.suite();
    introduction.name = base.name();
    introduction.square_feet = base.squareFootage();
    // Without statistics the reference area stays unset, which keeps the percentage out of the
    // introduction.
    if (choice_.statistics) {
      introduction.reference_area = firstYearArea();
      introduction.area_mnemonic = choice_.area_mnemonic;
    }
    introduction.begin = base.leaseBegin();
    introduction.end = base.leaseEnd();
    for (const std::string& text : tenantIntroduction(introduction)) report_.line(text);
    report_.countedLine();
    // A tenant's square-foot rows divide by the area it occupies itself, and the market row
    // appears only if market rent was found for this tenant.
    table(figures, figures.square_feet, figures.market_rent_found);
    // The break is only noted here and made by the next tenant or the total, so no page is started
    // before there is something to put on it.
    newPageDue_ = choice_.one_tenant_per_page;
  }

  // The closing table. It starts a new page if the last tenant left one due, and reserves one line
  // because its introduction is a single line.
  void total(const RevenueFigures& totals) {
    const bool group = choice_.tenants.mode == TenantMode::GROUP;
    report_.countedLine();
    if (newPageDue_) {
      report_.newPage(1);
    } else {
      report_.block(1);
    }
    TotalIntroduction introduction;
    introduction.title = group ? trimmedRight(choice_.tenants.group.name) + " TENANTS"
                               : trimmedRight(report_.session().store.get(sm::kProjectTitle));
    introduction.statistics = choice_.statistics;
    introduction.group = group;
    // The occupied area is that of the first chosen year, the same year the reference area is
    // taken from, so the percentage compares like with like.
    introduction.group_square_feet = firstYear(totals.square_feet);
    introduction.reference_area = firstYearArea();
    introduction.area_mnemonic = choice_.area_mnemonic;
    report_.line(totalIntroduction(introduction));
    report_.countedLine();
    // A group is measured against the space it occupies, the whole report against the chosen area
    // measure. The market row follows the user's answer here, because addToTotals does not carry
    // over market_rent_found.
    table(totals, group ? totals.square_feet : area_, choice_.market_comparison);
  }

 private:
  float firstYear(const YearSeries& series) const {
    // No chosen years, or a first year outside 1..31, gives 0, which the introductions then treat
    // as no area.
    if (choice_.years.years.empty()) return 0.0f;
    const int index = choice_.years.years.front().index;
    return index >= 1 && index <= kYears ? series[static_cast<std::size_t>(index - 1)] : 0.0f;
  }
  float firstYearArea() const { return firstYear(area_); }

  // Prints the complete table once for each block of years. All blocks have the same rows, since
  // these depend on the figures and options and not on the years shown.
  void table(const RevenueFigures& figures, const YearSeries& perSquareFoot, bool market) {
    TableOptions options;
    options.statistics = choice_.statistics;
    options.market_comparison = market;
    options.recovery_detail = choice_.recovery_detail;
    options.fiscal_years = report_.state().fiscal_year_flag() != 0;
    for (const std::vector<ChosenYear>& block : yearBlocks(choice_.years.years, report_.figureColumns())) {
      for (const ReportLine& line : yearTable(figures, perSquareFoot, block, options)) {
        if (line.reserve == kCountedLine) {
          report_.countedLine(line.text);
        } else {
          // A line already covered by an earlier reserve is printed without a new request. The
          // heading asks for two lines, and the minimum rent row after it asks for none, so a page
          // break cannot come between them.
          if (line.reserve != kReservedBefore) report_.block(line.reserve);
          report_.line(line.text);
        }
      }
    }
  }

  ReportFramework& report_;
  const RevenueReportChoice& choice_;
  YearSeries area_;
  // Set after a tenant's table when each tenant gets its own page, and false at first, so the
  // first tenant does not force a new page.
  bool newPageDue_ = false;
};

FigureSettings figureSettings(Session& session, bool recoveryDetail) {
  FigureSettings settings;
  settings.calendar = AnalysisCalendar::of(session.state);
  settings.analysis_years = session.state.analysis_years();
  settings.renewals = RenewalCalendar::of(session.state);
  settings.growth_rates = growthRatesOf(session.store, session.state);
  settings.recovery_detail = recoveryDetail;
  const ResidentStore& store = session.store;
  // The lookup keeps a reference to the session's store, so these settings must not be used after
  // the session has ended.
  settings.recovery_name = [&store](const TenantRecord& record, int identifier) {
    return recoveryIdentifierName(store, record, identifier);
  };
  return settings;
}

YearSeries areaSeries(Session& session, int entry) {
  YearSeries area{};
  const std::optional<StoreArray<float>> slot = sm::noiSeriesSlot(sm::NoiCategory::AREA_MEASURES, entry);
  // An entry without a series gives zeros, which the square-foot rows print as 0.
  if (!slot) return area;
  for (int y = 1; y <= kYears; ++y) area[static_cast<std::size_t>(y - 1)] = session.store.get((*slot)[y - 1]);
  return area;
}

std::string revenueReportBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  RevenueReportChoice choice;
  // The order of these three matters: the years and detail questions look at the tenant mode and
  // order, and the destination question looks at the totals-only answer.
  askTenants(report, choice);
  askYearsAndDetail(report, choice);
  askDestination(report, choice);

  // Taken from the same figureColumns() that the writer later splits the years by, so the widest
  // block fills the line exactly: 10 columns give 129.
  report.settings().line_width = lineWidth(report.figureColumns());
  report.heading({"ANNUAL TENANT REVENUE REPORT", selectionLine(choice.tenants)});

  const FigureSettings settings = figureSettings(session, choice.recovery_detail);
  // Stays empty unless the comparison was chosen, and the loop below then skips the market rent.
  std::optional<MarketRentLines> market;
  if (choice.market_comparison) {
    market = readMarketRentLines(session.drives().readText(marketRentFileName(state)), state.start_month(),
                                 state.analysis_years());
  }
  // Without statistics no measure was chosen, so a series of zeros is passed and area_entry is not
  // read. The writer refers to choice, which must not change from here on.
  RevenueReportWriter writer(report, choice, choice.statistics ? areaSeries(session, choice.area_entry) : YearSeries{});
  RevenueFigures totals;
  TenantFile file = TenantFile::ofProject(session);
  for (const ReportTenant& tenant : chosenTenants(session, choice.tenants)) {
    // A tenant number of 0 is passed over, both in print and in the totals.
    if (tenant.tenant_number == 0) continue;
    std::vector<TenantRecord> chain;
    // The records are read in chain order, which tenantFigures needs: it takes the first as the
    // base record and looks to the next for a following option.
    for (const int record : file.optionChain(tenant.record).records) chain.push_back(file.read(record));
    if (chain.empty()) continue;
    RevenueFigures figures = tenantFigures(chain, settings);
    if (market) {
      // A tenant without a market-rent line keeps market_rent_found false, so its table has no
      // market row.
      if (const std::vector<double>* amounts = market->find(tenant.tenant_number)) {
        addMarketRent(figures, *amounts, settings);
      }
    }
    // Market rent has to be in the figures by now, because both the printed table and the totals
    // take it from there. With totals only, the figures are still worked out and added, just not
    // printed.
    if (!choice.totals_only) writer.tenant(tenant.tenant_number, chain.front(), figures);
    addToTotals(totals, figures);
  }
  // Printed even when no tenant was found, with zero figures.
  writer.total(totals);
  return report.finish();
}

// The store's work area is left cleared, as the report found it.
std::string runRevenueReport(Session& session) {
  session.store.clearRange(sm::kWorkArea, sm::kWorkAreaBytes);
  // The body is handed over as a function for runReport to use with these settings, and the text
  // it gives back is passed on unchanged.
  const std::string next = runReport(session, revenueReportSettings(), revenueReportBody);
  session.store.clearRange(sm::kWorkArea, sm::kWorkAreaBytes);
  return next;
}

// Built during static initialisation, tying the program name to its entry function; nothing in
// this code calls runRevenueReport directly.
const ProgramRegistration kRegistration{"LRRPTTR1", &runRevenueReport};

}  // namespace

}  // namespace lr
