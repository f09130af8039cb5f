// LRRPTTO1: the tenant register, every tenant with suite, name, area and lease
// dates in a chosen order, optionally grouped by code; or its spreadsheet file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/register_lines.h"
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

using namespace tenant_register;
namespace sm = store_map;

// The answer for the import entry, which registerBody adds to the destination menu only when the
// tenants are not grouped.
constexpr auto kLotusFile = static_cast<ReportDestination>(4);

// The values follow the menu rows of askOrder. The first five are also cast to TenantOrder, so
// their numbers have to agree with that type.
enum class RegisterOrder { FILE = 1, NAME, SUITE, ASCENDING_BEGIN, DESCENDING_BEGIN, ASCENDING_AREA, DESCENDING_AREA };
// Numbered like the menu rows 9 to 11 of askGrouping, less 8.
enum class Grouping { PRIMARY = 1, SECONDARY = 2, NONE = 3 };

// The page line and the import entry are added in registerBody, since they need the project title
// and the chosen grouping.
ReportSettings registerSettings() {
  ReportSettings settings;
  settings.code = "REG";
  settings.title = "TENANT REGISTER";
  settings.title_column = 33;
  settings.destination.confirm = ConfirmQuestion{17, 31, "Correct"};
  settings.column_headings = columnHeadings();
  settings.form_feed_at_end = true;
  settings.page_line_indent = 0;
  return settings;
}

// Shows the menu again until the choice is confirmed, starting from the first row each time.
RegisterOrder askOrder(ReportFramework& report) {
  Session& session = report.session();
  const std::vector<std::string> entries{
      "Tenant Order [ ] File",
      "             [ ] Name",
      "             [ ] Suite",
      "             [ ] Ascending Lease Begin Date",
      "             [ ] Descending Lease Begin Date",
      "             [ ] Ascending Square Footage",
      "             [ ] Descending Square Footage"};
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    for (std::size_t i = 0; i < entries.size(); ++i) session.screen().printAt(7 + static_cast<int>(i), 26, entries[i]);
    const int row = boxSelect(session, 7, 13, 40, 7);
    markBox(session, row, 40);
    // Rows 7 to 13 become the order values 1 to 7: row 9, "Suite", gives 3.
    if (report.confirm(ConfirmQuestion{18, 31, "Correct"})) return static_cast<RegisterOrder>(row - 6);
  }
}

// Without any codes there is nothing to group by, so NONE is returned without a question.
Grouping askGrouping(ReportFramework& report) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const bool primary = !classCodes(session, GroupKind::PRIMARY).empty();
  const bool secondary = !classCodes(session, GroupKind::SECONDARY).empty();
  if (!primary && !secondary) return Grouping::NONE;
  for (;;) {
    report.screenHeader();
    report.instructionLine();
    screen.printAt(9, 23, "Tenant Grouping [ ] Primary Codes");
    screen.printAt(10, 23, "                [ ] Secondary Codes");
    screen.printAt(11, 23, "                [ ] None");
    int row = 9;
    for (;;) {
      row = boxSelect(session, 9, 11, 40, row);
      // A kind without codes is refused and noted on its row; "None" on row 11 is accepted in
      // every case.
      if ((row == 9 && !primary) || (row == 10 && !secondary)) {
        screen.printAt(row, 60, "(None Entered)");
        continue;
      }
      break;
    }
    markBox(session, row, 40);
    if (report.confirm(ConfirmQuestion{17, 31, "Correct"})) return static_cast<Grouping>(row - 8);
  }
}

// Reads the tenants in the order of a stored list and sorts them again where that list cannot give
// the order asked for. groups must be the code list of the same kind as grouping, because its size
// decides who is unassigned.
std::vector<RegisterTenant> registerTenants(Session& session, RegisterOrder order, Grouping grouping,
                                            const std::vector<TenantGroup>& groups) {
  // There is no list by area, so both area orders start from the file order and are sorted below.
  const TenantOrder list = order == RegisterOrder::ASCENDING_AREA || order == RegisterOrder::DESCENDING_AREA
                               ? TenantOrder::FILE
                               : static_cast<TenantOrder>(order);
  TenantFile file = TenantFile::ofProject(session);
  std::vector<RegisterTenant> tenants;
  for (const int record : orderList(session, list)) {
    // Entries of the list that the tenant file does not hold are passed over.
    if (!file.holds(record)) continue;
    const TenantRecord read = file.read(record);
    RegisterTenant tenant;
    tenant.number = tenantNumberOf(session.state, record);
    tenant.name = read.name();
    tenant.suite = read.suite();
    tenant.square_feet = read.squareFootage();
    tenant.begin_month = read.leaseBegin().month;
    tenant.begin_year = read.leaseBegin().year;
    tenant.end_month = read.leaseEnd().month;
    tenant.end_year = read.leaseEnd().year;
    if (grouping != Grouping::NONE) {
      const int position = read.leaseInt(grouping == Grouping::PRIMARY ? lease_int::kPrimaryClass : lease_int::kSecondaryClass);
      // One past the last code, which puts tenants without a valid code behind all groups: with 3
      // codes, position 0 becomes 4.
      const int unassigned = static_cast<int>(groups.size()) + 1;
      tenant.group = position >= 1 && position < unassigned ? position : unassigned;
    }
    tenants.push_back(tenant);
  }
  // Tenants of equal area keep their file order, in the ascending as well as the descending list.
  if (order == RegisterOrder::ASCENDING_AREA) {
    std::stable_sort(tenants.begin(), tenants.end(),
                     [](const RegisterTenant& a, const RegisterTenant& b) { return a.square_feet < b.square_feet; });
  } else if (order == RegisterOrder::DESCENDING_AREA) {
    std::stable_sort(tenants.begin(), tenants.end(),
                     [](const RegisterTenant& a, const RegisterTenant& b) { return a.square_feet > b.square_feet; });
  } else if (grouping != Grouping::NONE) {
    // Brings the tenants of a group together, which registerBody needs to print one heading per
    // group; within a group the file order remains.
    std::stable_sort(tenants.begin(), tenants.end(),
                     [](const RegisterTenant& a, const RegisterTenant& b) { return a.group < b.group; });
  }
  return tenants;
}

// Builds all rows in memory and replaces the file in one call, so with no tenants the file is
// written empty. It closes the report itself and returns the menu as the next program, in place of
// finish().
std::string writeImportFile(ReportFramework& report, const std::vector<RegisterTenant>& tenants) {
  Session& session = report.session();
  Screen& screen = session.screen();
  const std::string name = session.state.data_drive + session.state.project_designator + "REG.PRN";
  report.screenHeader();
  screen.printAt(12, 14, "Please wait for the report to be completed.  It may be");
  screen.printAt(13, 14, " imported later into Lotus(c) with the /File-Import-");
  screen.printAt(14, 14, "  Numbers command, summoning the file:" + name);
  screen.printAt(16, 21, "Each row contains: Tenant Number,");
  screen.printAt(17, 40, "Suite Number, (8 chars)");
  screen.printAt(18, 40, "Tenant Name, (18 chars)");
  screen.printAt(19, 40, "Square Footage,");
  screen.printAt(20, 4, "All Lease Dates are in Lotus [D3]   Lease Begin date,");
  screen.printAt(21, 4, "date format (# of days from 1900)   Lease End date");
  screen.bell();
  std::string content;
  for (const RegisterTenant& tenant : tenants) content += importRow(tenant);
  session.drives().replaceFile(name, Bytes(content.begin(), content.end()));
  screen.bell();
  screen.printAt(25, 23, "Press any key to return to Menu...");
  anyKeyWait(session);
  report.close();
  return std::string(kReportMenu);
}

// Settles order, grouping and destination before the tenants are read, then prints them in one
// pass that keeps group sums and overall sums side by side.
std::string registerBody(ReportFramework& report) {
  Session& session = report.session();
  const RegisterOrder order = askOrder(report);
  // Grouping is offered only for the file order, so it never competes with a sort by name, suite,
  // date or area.
  const Grouping grouping = order == RegisterOrder::FILE ? askGrouping(report) : Grouping::NONE;
  std::vector<TenantGroup> groups;
  if (grouping != Grouping::NONE) {
    groups = classCodes(session, grouping == Grouping::PRIMARY ? GroupKind::PRIMARY : GroupKind::SECONDARY);
    report.settings().destination.extra_entries.clear();
  } else {
    report.settings().destination.extra_entries = {"               [ ] Lotus Import File " + session.state.data_drive +
                                                   session.state.project_designator + "REG.PRN"};
  }
  report.settings().page_line_template =
      report_support::titledPageLine(session.store.get(sm::kProjectTitle), 72, "PAGE ###");
  const ReportDestination destination = report.chooseDestination();
  const std::vector<RegisterTenant> tenants = registerTenants(session, order, grouping, groups);
  if (destination == kLotusFile) return writeImportFile(report, tenants);

  report.heading({HeadingLine("TENANT REGISTER", 32)});
  // Empty as long as no group is open. Without grouping it stays empty, so no group totals are
  // printed.
  std::optional<int> current;
  int groupCount = 0;
  double groupArea = 0.0;
  int count = 0;
  double area = 0.0;
  // Prints the count and area of the group just ended and sets both to zero for the next one.
  const auto closeGroup = [&] {
    report.countedLine(areaRule('-'));
    report.blockLine(countLine(groupCount, groupArea));
    groupCount = 0;
    groupArea = 0.0;
  };
  for (const RegisterTenant& tenant : tenants) {
    // An empty optional differs from every number, so the first tenant opens a group too.
    if (grouping != Grouping::NONE && current != tenant.group) {
      if (current) closeGroup();
      current = tenant.group;
      // The unassigned position lies one past the end of groups, so it gets number 0 and a fixed
      // name instead of a lookup.
      const bool unassigned = tenant.group > static_cast<int>(groups.size());
      report.countedLine();
      // Covers the heading and the blank line after it.
      report.block(2);
      report.line(groupHeading(unassigned ? 0 : groups[static_cast<std::size_t>(tenant.group - 1)].number,
                               unassigned ? "UNASSIGNED        " : groups[static_cast<std::size_t>(tenant.group - 1)].name));
      report.line();
    }
    report.blockLine(tenantLine(tenant));
    ++groupCount;
    groupArea += tenant.square_feet;
    ++count;
    area += tenant.square_feet;
  }
  // The loop closes a group when the next begins, so the last one is closed here, ahead of the
  // overall totals.
  if (current) closeGroup();
  report.countedLine(areaRule('-'));
  report.block(2);
  report.line(countLine(count, area));
  report.line(areaRule('='));
  return report.finish();
}

std::string runRegister(Session& session) { return runReport(session, registerSettings(), registerBody); }

// Registers the tenant register under its program name when static objects are set up.
const ProgramRegistration kRegistration{"LRRPTTO1", &runRegister};

}  // namespace

}  // namespace lr
