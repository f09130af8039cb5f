#pragma once

#include <string>
#include <vector>

#include "shared/report_framework.h"
#include "shared/screen_conventions.h"

// The questions that many reports ask: which tenants (all, a range, a list
// or a classification group) in which order, and which years. Each takes a
// layout whose defaults are the assumptions report's rows and columns; a
// report changes only what differs on its screens.
namespace lr {

// The entry grid of a SELECT list: one field after `label` per place, down
// the rows of the first column, then down the next. A full grid is blanked
// and filling starts again at its first place.
struct EntryGrid {
  std::string label = "  Tenant ";
  int first_row = 7;
  int last_row = 17;
  std::vector<int> columns{43, 55, 67};
  int clear_to_column = 78;
  int max_count = 100;
  bool refuse_repeats = true;
  int width = 3;
  // The grid is blanked when the list ends, as when it is full.
  bool blank_at_end = false;

  int capacity() const { return (last_row - first_row + 1) * static_cast<int>(columns.size()); }
};

// ------------------------------------------------------------- tenants

enum class TenantMode { ALL = 1, RANGE = 2, SELECT = 3, GROUP = 4 };
enum class GroupKind { PRIMARY = 1, SECONDARY = 2 };
enum class TenantOrder { FILE = 1, NAME = 2, SUITE = 3, ASCENDING_BEGIN_DATE = 4, DESCENDING_BEGIN_DATE = 5 };

// A classification group: its kind, its index in the class table (what a
// tenant's I[5] or I[6] holds), its code number and its name.
struct TenantGroup {
  GroupKind kind = GroupKind::PRIMARY;
  int index = 0;
  int number = 0;
  std::string name;
};

struct TenantChoice {
  TenantMode mode = TenantMode::ALL;
  int first = 1;                 // RANGE (ALL: 1)
  int last = 0;                  // RANGE (ALL: tenant_count)
  std::vector<int> selected;     // SELECT: tenant numbers in the order typed
  TenantGroup group;             // GROUP
  TenantOrder order = TenantOrder::FILE;
};

// The box instruction of the number fields: a template with the lowest and
// the highest number (or the highest alone when it has one numeric field).
inline const std::string kNumberInstruction =
    "          For selection, enter ### through ###, and then " + std::string(glyph::kEnter) + "           ";

struct TenantSelectionLayout {
  bool draw_screen = true;       // ScreenHeader and the box instruction line first
  int first_row = 5;
  int column = 23;
  int box_column = 32;
  bool offer_group = false;      // "[ ] Group" when a class count is not 0
  int instruction_column = 6;
  std::string range_instruction = kNumberInstruction;
  // RANGE: "First Tenant " + three fill blocks + " - Last Tenant " + three,
  // on the row below the first menu row.
  int range_column = 46;
  bool last_below_first_asks_both = false;
  EntryGrid select;
  // GROUP: asked right after the mode, or later by the report (selectGroup).
  bool ask_group_at_once = true;
  int group_row = 14;
  int group_column = 10;
  int group_box_column = 32;
  int code_column = 46;
  int name_column = 58;
  // The code field's row (0: the row of the kind chosen) and the name's row
  // (0: the code's row).
  int code_row = 0;
  int name_row = 0;
  // Shown beside the box of a kind without codes before it is asked again
  // (empty: nothing).
  std::string no_codes_text;
  int no_codes_column = 0;
  // Row 25 while the code is typed (empty: as it was), from instruction_column.
  std::string code_instruction;
};

struct TenantOrderLayout {
  int first_row = 13;
  int column = 18;
  int box_column = 32;
  std::vector<std::string> entries{"Tenant Order [ ] File", "             [ ] Name", "             [ ] Suite",
                                   "             [ ] Ascending Lease Begin Date",
                                   "             [ ] Descending Lease Begin Date"};
};

// When TenantOrderChoice is asked.
enum class OrderQuestion { FOR_ALL, ALWAYS, NEVER };

struct TenantQuestions {
  TenantSelectionLayout selection;
  TenantOrderLayout order;
  OrderQuestion ask_order = OrderQuestion::FOR_ALL;
  ConfirmQuestion confirm{20, 19, "All Correct"};
};

// TenantSelection: the mode menu and the range, list or group it asks for.
TenantChoice selectTenants(ReportFramework& report, const TenantSelectionLayout& layout = {});
// The group question: Primary or Secondary (a kind without codes keeps the
// cursor in the box), then the code, looked up among that kind's numbers.
TenantGroup selectGroup(ReportFramework& report, const TenantSelectionLayout& layout = {});
// The codes of one classification kind: a column of "Code " fields (5
// digits, "_" fill) from first_row, the name of each accepted code behind
// it; a number not among the kind's codes, or one already listed, is asked
// again; an empty entry ends the list once it holds a code. A full column is
// blanked and filling starts again at its first row.
struct CodeListLayout {
  int first_row = 12;
  int last_row = 16;
  int column = 43;
  int name_column = 55;
  int max_count = 10;
  std::string label = "Code ";
};
std::vector<TenantGroup> enterClassCodes(ReportFramework& report, GroupKind kind, const CodeListLayout& layout = {});
// The entered codes of a kind (1..count), each with its index, number and name.
std::vector<TenantGroup> classCodes(Session& session, GroupKind kind);

// TenantOrderChoice: the order box alone.
TenantOrder chooseTenantOrder(ReportFramework& report, const TenantOrderLayout& layout = {});
// The whole tenant screen: selection, order where asked, "All Correct"
// (No asks everything again).
TenantChoice chooseTenants(ReportFramework& report, const TenantQuestions& questions = {});

// tenant_count held to 0..400.
int reportTenantCount(SharedState& state);
// The order list: the record number at each position 1..tenant_count
// (element 0 is position 1), read from the store; for the descending order
// position k holds list element tenant_count - k + 1.
std::vector<int> orderList(Session& session, TenantOrder order);
// The tenant number of a record: its position in tenant_order, 0 when absent.
int tenantNumberOf(SharedState& state, int record);

// One tenant of the report: its position in the order list, its record
// (inside the tenant file) and its tenant number.
struct ReportTenant {
  int position = 0;
  int record = 0;
  int tenant_number = 0;
  friend bool operator==(const ReportTenant&, const ReportTenant&) = default;
};
// The chosen tenants in report order: ALL and GROUP walk every position
// (GROUP keeping the group's members), RANGE first..last, SELECT the typed
// numbers as positions. Records outside the tenant file are left out.
std::vector<ReportTenant> chosenTenants(Session& session, const TenantChoice& choice);

// --------------------------------------------------------------- years

enum class YearMode { ALL = 1, RANGE = 2, SELECT = 3 };

// A chosen year (two-digit analysis year, calendar year - 1900) and its
// analysis year index (year - first valid year + 1).
struct ChosenYear {
  int year = 0;
  int index = 0;
  friend bool operator==(const ChosenYear&, const ChosenYear&) = default;
};

struct YearChoice {
  YearMode mode = YearMode::ALL;
  int first_valid = 0;
  int last_valid = 0;
  std::vector<ChosenYear> years;
};

struct YearSelectionLayout {
  bool draw_screen = true;
  int first_row = 5;
  int column = 25;
  int box_column = 32;
  int instruction_column = 6;
  std::string range_instruction = kNumberInstruction;
  // RANGE: "First Year " + three fill blocks + " - Last Year " + three, on
  // the row below the first menu row.
  int range_column = 46;
  EntryGrid select{"    Year ", 7, 15, {41, 53, 65}, 78, 31, false, 3};
};

// The valid years: start_year + fiscal_year_flag to that + analysis_years - 1.
int firstAnalysisYear(SharedState& state);
int lastAnalysisYear(SharedState& state);
// When no year lies between firstValid and lastValid (a damaged or unfinished
// analysis term): the report says so and stops (ReportStopped) after a key,
// rather than asking for a year that no entry can satisfy.
void stopWithoutValidYears(ReportFramework& report, int firstValid, int lastValid);
// YearSelection over the valid years of the analysis, or over the given ones;
// none stops the report (stopWithoutValidYears).
YearChoice selectYears(ReportFramework& report, const YearSelectionLayout& layout = {});
YearChoice selectYears(ReportFramework& report, const YearSelectionLayout& layout, int firstValid, int lastValid);

}  // namespace lr
