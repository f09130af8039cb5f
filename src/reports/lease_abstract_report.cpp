// LRRPTLA1: the lease abstract, one block per lease and option record on a
// 158-column page: codes, area, dates, rents, overage, breakpoints, recoveries.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "background/noi_series.h"
#include "reports/lease_abstract_lines.h"
#include "reports/rent_roll_lines.h"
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

using namespace lease_abstract;
namespace sm = store_map;

// Runs the lease abstract from the questions to the finished pages. abstractBody asks for tenants,
// grouping and destination, sorts the tenants by class code when grouping is wanted, and then
// writes each tenant's chain of records through AbstractWriter. The writer holds the area totals
// and the current group, so tenants must reach it already in group order. settingsOf joins the
// line builders to the session's data, and the grouping values double as screen rows less 8.
enum class Grouping { PRIMARY = 1, SECONDARY = 2, NONE = 3 };

struct AbstractChoice {
  TenantChoice tenants;
  Grouping grouping = Grouping::NONE;
};

// The report is wider than a screen, so the screen is not offered as a destination. The page text
// is seven characters, which after an indent of 151 ends exactly at column 158.
ReportSettings abstractSettings() {
  ReportSettings settings;
  settings.code = "LAR";
  settings.title = "LEASE ABSTRACT REPORT";
  settings.title_column = 30;
  settings.destination.offer_screen = false;
  settings.destination.confirm = ConfirmQuestion{16, 31, "Correct"};
  settings.line_width = kLineWidth;
  settings.page_line_template = "PAGE ##";
  settings.page_line_indent = 151;
  settings.column_headings = columnHeadings();
  settings.form_feed_at_end = true;
  return settings;
}

// Repeats the questions until they are confirmed. The choice is created anew in each pass, so
// nothing from a declined round remains.
AbstractChoice askTenants(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  TenantSelectionLayout layout;
  layout.first_row = 4;
  layout.range_column = 43;
  layout.range_instruction =
      "            For selection, enter 1 through ###, and then " + std::string(glyph::kEnter);
  layout.select = EntryGrid{"  Tenant ", 6, 18, {41, 53, 65}, 78, 100, true, 3};
  const bool primary = !classCodes(session, GroupKind::PRIMARY).empty();
  const bool secondary = !classCodes(session, GroupKind::SECONDARY).empty();
  for (;;) {
    AbstractChoice choice;
    choice.tenants = selectTenants(report, layout);
    // Grouping is offered only for all tenants and only when at least one class list has entries;
    // otherwise it stays NONE.
    if (choice.tenants.mode == TenantMode::ALL && (primary || secondary)) {
      screen.printAt(9, 17, "Group Tenants [ ] Primary Codes");
      screen.printAt(10, 17, "              [ ] Secondary Codes");
      screen.printAt(11, 17, "              [ ] No");
      int row = 9;
      for (;;) {
        row = boxSelect(session, 9, 11, 32, row);
        // A class list without entries cannot be chosen: the row is marked and the question comes
        // back on the same row. The No row is always accepted.
        if ((row == 9 && !primary) || (row == 10 && !secondary)) {
          screen.printAt(row, 52, "(None Entered)");
          continue;
        }
        break;
      }
      markBox(session, row, 32);
      // Rows 9, 10 and 11 become 1, 2 and 3, the values of Grouping, so the rows and the
      // enumerators must change together.
      choice.grouping = static_cast<Grouping>(row - 8);
    }
    // A grouped report takes its order from the class codes, so the tenant order is asked only
    // without grouping.
    if (choice.tenants.mode == TenantMode::ALL && choice.grouping == Grouping::NONE) {
      choice.tenants.order = chooseTenantOrder(report, TenantOrderLayout{14, 18, 32, TenantOrderLayout{}.entries});
    }
    if (report.confirm(ConfirmQuestion{21, 19, "All Correct"})) return choice;
  }
}

// Copies the project's plain settings and wraps its series and tables in functions. These hold
// references to the session and its store, so the result must not outlive the session.
AbstractSettings settingsOf(Session& session) {
  AbstractSettings settings;
  SharedState& state = session.state;
  settings.start_year = state.start_year();
  settings.start_month = std::clamp<int>(state.start_month(), 1, 12);
  settings.min_rent_unit = state.min_rent_unit();
  settings.sales_volume_unit = state.sales_volume_unit();
  settings.monthly_compounding = state.market_rent_compounding() == 1;
  const ResidentStore& store = session.store;
  const auto category = [&store](sm::NoiCategory kind) {
    return [&store, kind](int entry, int year) { return report_support::seriesValue(store, kind, entry, year); };
  };
  settings.market_rate = category(sm::NoiCategory::MARKET_RATES);
  settings.growth_rate = category(sm::NoiCategory::GROWTH_RATES);
  settings.expense = category(sm::NoiCategory::EXPENSES);
  settings.item = [&store](int item, int year) -> float {
    if (!sm::kNoiItemSeries.contains(item)) return 0.0f;
    // The year is held to the analysis years before 1 is taken off for the index, so year 0 reads
    // the first value and a year past the end reads the last.
    return noi_series::readItemSeries(store, item)[static_cast<std::size_t>(std::clamp(year, 1, kAnalysisYearCount) - 1)];
  };
  settings.global_block = [&store](int g) { return globalRecoveryBlock(store, g); };
  settings.global_name = [&store](int g) { return globalRecoveryName(store, g); };
  // Looks the position up by the group's index and returns its number. The 0 for no match is what
  // recordLines prints as a dash.
  settings.class_number = [&session](bool primary, int position) {
    for (const TenantGroup& group : classCodes(session, primary ? GroupKind::PRIMARY : GroupKind::SECONDARY)) {
      if (group.index == position) return group.number;
    }
    return 0;
  };
  return settings;
}

std::string selectionLine(const TenantChoice& tenants) {
  switch (tenants.mode) {
    case TenantMode::RANGE: return formatTemplate("FOR TENANTS ### THROUGH ###", tenants.first, tenants.last);
    case TenantMode::SELECT: return "FOR SELECTED TENANTS";
    default: return "FOR ALL TENANTS";
  }
}

// Each indent is half the width left over on the 158-column line, rounded down: the range text has
// 27 characters, and (158 - 27) / 2 gives 65. A changed text needs a new indent.
int selectionIndent(const TenantChoice& tenants) {
  switch (tenants.mode) {
    case TenantMode::RANGE: return 65;
    case TenantMode::SELECT: return 69;
    default: return 71;
  }
}

// Writes groups, records and totals while adding up areas. Call group before the records that
// belong to it, and end once after the last record.
class AbstractWriter {
 public:
  explicit AbstractWriter(ReportFramework& report) : report_(report) {}

  void group(int position, int number, const std::string& name) {
    // Only a change of position starts a group, so unsorted records would give the same heading
    // and subtotal more than once. Positions start at 1, because 0 means that no group is open.
    if (currentGroup_ == position) return;
    if (currentGroup_) groupTotal();
    currentGroup_ = position;
    report_.block(2);
    report_.line();
    report_.line(groupLine(number, name));
  }

  void record(const std::vector<std::string>& lines, double area) {
    // The count covers the blank line as well as the record's own lines, so it has to follow any
    // change in what is written below.
    report_.block(static_cast<int>(lines.size()) + 1);
    report_.line();
    for (const std::string& text : lines) report_.line(text);
    groupArea_ += area;
    totalArea_ += area;
  }

  void end() {
    // The last group has no successor to close it, so its total is written here. Without grouping
    // only the grand total appears.
    if (currentGroup_) groupTotal();
    report_.countedLine(areaUnderline('-'));
    report_.block(2);
    report_.line(areaLine(totalArea_));
    report_.line(areaUnderline('='));
  }

 private:
  void groupTotal() {
    report_.countedLine(areaUnderline('-'));
    report_.blockLine(areaLine(groupArea_));
    // Only the group's sum is cleared; the report total goes on growing.
    groupArea_ = 0.0;
  }

  ReportFramework& report_;
  int currentGroup_ = 0;  // the group position shown, 0 before the first
  double groupArea_ = 0.0;
  double totalArea_ = 0.0;
};

std::string abstractBody(ReportFramework& report) {
  Session& session = report.session();
  report_screens::noteAndKey(report, 12, 7,
                             {"NOTE:  The format of this report requires the use of condensed print",
                              "       and 14 inch wide paper and it cannot be sent to the screen."},
                             "[ANY KEY] = Continue   [F10] = Stop report and return to Report Menu");
  const AbstractChoice choice = askTenants(report);
  // The printer's readiness prompt follows the grouping sort.
  const ReportDestination destination = report.askDestination();
  // Other destinations are opened at once, while the printer waits until the sort is done. The two
  // tests exclude each other, so the destination is opened once.
  if (destination != ReportDestination::PRINTER) report.openDestination(destination);

  TenantFile file = TenantFile::ofProject(session);
  std::vector<ReportTenant> tenants = chosenTenants(session, choice.tenants);
  std::vector<TenantGroup> groups;
  std::vector<int> positions;
  if (choice.grouping != Grouping::NONE) {
    const bool primary = choice.grouping == Grouping::PRIMARY;
    groups = classCodes(session, primary ? GroupKind::PRIMARY : GroupKind::SECONDARY);
    // Tenants without a valid code get the position after the last group and so sort to the end.
    // With four codes, a stored 0 or 9 becomes 5.
    const int unassigned = static_cast<int>(groups.size()) + 1;
    std::vector<rent_roll::KeyedRecord> keyed;
    for (std::size_t k = 0; k < tenants.size(); ++k) {
      const TenantRecord base = file.read(tenants[k].record);
      int position = base.leaseInt(primary ? lease_int::kPrimaryClass : lease_int::kSecondaryClass);
      if (position < 1 || position >= unassigned) position = unassigned;
      // The first member holds the index in the tenants list, not a file record number; the loop
      // after the sort relies on that.
      keyed.push_back(rent_roll::KeyedRecord{static_cast<int>(k), position});
    }
    rent_roll::sortByGroup(keyed);
    std::vector<ReportTenant> sorted;
    for (const rent_roll::KeyedRecord& entry : keyed) {
      sorted.push_back(tenants[static_cast<std::size_t>(entry.record)]);
      // Kept in step with the sorted tenants, so the same index serves both lists. It stays empty
      // without grouping, which later turns the group headings off.
      positions.push_back(entry.key);
    }
    tenants = std::move(sorted);
  }

  if (destination == ReportDestination::PRINTER) report.openDestination(destination);
  report.heading({HeadingLine("LEASE ABSTRACT REPORT", 68),
                  HeadingLine(selectionLine(choice.tenants), selectionIndent(choice.tenants))});
  const AbstractSettings settings = settingsOf(session);
  AbstractWriter writer(report);
  for (std::size_t k = 0; k < tenants.size(); ++k) {
    const ReportTenant& tenant = tenants[k];
    if (!positions.empty()) {
      const int position = positions[k];
      const bool unassigned = position > static_cast<int>(groups.size());
      writer.group(position, unassigned ? 0 : groups[static_cast<std::size_t>(position - 1)].number,
                   unassigned ? "UNASSIGNED" : groups[static_cast<std::size_t>(position - 1)].name);
    }
    int counter = 0;
    // The counter is 0 for the first record of the chain, which makes recordLines print it as the
    // base lease; the following ones are numbered 1, 2 and so on as options.
    for (const int record : file.optionChain(tenant.record).records) {
      const TenantRecord read = file.read(record);
      writer.record(recordLines(read, tenant.tenant_number, counter, settings), read.squareFootage());
      ++counter;
    }
  }
  writer.end();
  return report.finish();
}

std::string runAbstract(Session& session) { return runReport(session, abstractSettings(), abstractBody); }

const ProgramRegistration kRegistration{"LRRPTLA1", &runAbstract};

}  // namespace

}  // namespace lr
