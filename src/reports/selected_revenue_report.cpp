// LRRPTGR1: the annual selected revenue report, the sum of the chosen revenue
// items of each tenant year by year with group and report totals, or its
// spreadsheet file ASR.PRN.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compute/recovery_names.h"
#include "compute/renewal_schedule.h"
#include "reports/report_questions.h"
#include "reports/report_screens.h"
#include "reports/selected_revenue_lines.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace selected_revenue;
namespace sm = store_map;

// The value chooseDestination returns for the extra menu entry that selectedBody adds; it switches
// the program from printing to writing the import file.
constexpr auto kLotusFile = static_cast<ReportDestination>(4);
// The recovery menu has two columns of 13 rows, 26 places: 25 names and the closing "All
// Recoveries" or "Exit" box. A higher limit would make rowOf start again at row 5 and overwrite
// the second column.
constexpr int kMostRecoveryNames = 25;
// The place of "Recoveries" in kItems, counted from 1; it has to move along when that table is
// reordered.
constexpr int kRecoveriesItem = 5;

// One menu item and the result codes it gathers. The range first_code to last_code includes both
// ends, so "Recoveries" adds up codes 4 to 14.
struct ItemEntry {
  const char* text;
  int first_code;
  int last_code;
  // The table column the amounts are added to; items with the same column merge into one printed
  // figure.
  int column;
};
// Item k (1..9) of the "Tenant Revenue" menu.
constexpr std::array<ItemEntry, 9> kItems{{{"Minimum Rent", 1, 1, SELECTED},
                                           {"Free Rent", 16, 16, SELECTED},
                                           {"Percentage Rent", 2, 2, SELECTED},
                                           {"Recaptures", 17, 17, SELECTED},
                                           {"Recoveries", 4, 14, SELECTED},
                                           {"Free Recoveries", 15, 15, SELECTED},
                                           {"Sales Volumes", 3, 3, SALES},
                                           {"Alterations", 18, 18, ALTERATIONS},
                                           {"Commissions", 19, 19, COMMISSIONS}}};

// The answers to all the questions before printing. SelectedReport keeps a reference to it, so it
// must be complete before the writer is built and must outlive it.
struct SelectedChoice {
  TenantChoice tenants;
  // When set, askTenants leaves the tenant mode at ALL, and the groups are picked by codes
  // instead.
  bool grouped = false;
  GroupKind kind = GroupKind::PRIMARY;
  std::vector<int> codes;  // chosen code positions; empty with All codes
  // Indexed by item number 1 to 9, so slot 0 stays false.
  std::array<bool, 10> items{};
  // The text is 30 characters and six blanks, which fills the 36 the prompt allows. The printed
  // heading trims the blanks, while the import header receives the title as it stands.
  std::string title = "ANNUAL SELECTED REVENUE REPORT      ";
  // While true, tenant() takes recoveries of whatever name; when false, just those whose name is
  // in the recoveries list.
  bool all_recoveries = true;
  std::vector<std::string> recoveries;
  YearChoice years;
  bool totals_only = false;
};

// Holds the settings that do not depend on the answers. The widths, the page line indent and the
// extra destination entry are filled in by selectedBody once the choices are known.
ReportSettings selectedSettings() {
  ReportSettings settings;
  settings.code = "ASR";
  settings.title = "ANNUAL SELECTED REVENUE REPORT";
  settings.title_column = 26;
  settings.destination.first_row = 7;
  settings.destination.file_entry = "Send Report to [ ] Report File ";
  settings.destination.confirm = ConfirmQuestion{19, 27, "All Correct"};
  settings.printer.test_form_feed = true;
  settings.centring = HeadingCentring::ROUND;
  settings.page_line_template = "PAGE ##";
  settings.form_feed_at_end = true;
  return settings;
}

// Both bounds are included and must lie within 0 to 9, the slots of items.
bool anyItem(const SelectedChoice& choice, int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (choice.items[static_cast<std::size_t>(k)]) return true;
  }
  return false;
}

// Repeats the whole question until it is confirmed. The group flag and the codes are cleared at
// the start of each round, so a refused answer leaves nothing behind in them.
void askTenants(ReportFramework& report, SelectedChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  TenantSelectionLayout layout;
  layout.first_row = 6;
  layout.offer_group = true;
  layout.range_column = 43;
  layout.select = EntryGrid{"Tenant ", 8, 16, {43, 55, 67}, 78, 100, true, 3};
  layout.ask_group_at_once = false;
  const bool primary = !classCodes(session, GroupKind::PRIMARY).empty();
  const bool secondary = !classCodes(session, GroupKind::SECONDARY).empty();
  for (;;) {
    choice.grouped = false;
    choice.codes.clear();
    choice.tenants = selectTenants(report, layout);
    if (choice.tenants.mode == TenantMode::GROUP) {
      choice.grouped = true;
      screen.printAt(9, 43, "[ ] Primary Codes");
      screen.printAt(10, 43, "[ ] Secondary Codes");
      int row = 9;
      // A kind without codes is not accepted: its row gets the note and the choice continues from
      // the same row.
      for (;;) {
        row = boxSelect(session, 9, 10, 44, row);
        if (row == 9 ? primary : secondary) break;
        screen.printAt(row, 64, "(None Entered)");
      }
      markBox(session, row, 44);
      choice.kind = row == 9 ? GroupKind::PRIMARY : GroupKind::SECONDARY;
      const std::string kindText = choice.kind == GroupKind::PRIMARY ? "  Primary" : "Secondary";
      const bool all = report_screens::twoBoxes(report, 12, 15, kindText + " Codes [ ] All",
                                                "                [ ] Select", 32);
      if (!all) {
        screen.printAt(25, 1, "                For selection, enter code, and then " + std::string(glyph::kEnter) +
                                  "                 ");
        // What is kept is the index of the code in the class list, not its number, because the
        // tenant records refer to their class by that index.
        for (const TenantGroup& group : enterClassCodes(report, choice.kind, CodeListLayout{12, 16, 43, 55, 10, "Code "})) {
          choice.codes.push_back(group.index);
        }
        // selectedBody walks tenants and codes together in ascending order. With the codes left as
        // 3, 1, a tenant of group 1 would be passed over as lying before group 3, and group 1
        // would then print without it.
        std::sort(choice.codes.begin(), choice.codes.end());
      }
      // Every tenant is a candidate here; selectedBody drops those outside the chosen groups
      // later, by their class position.
      choice.tenants.mode = TenantMode::ALL;
    } else if (choice.tenants.mode == TenantMode::ALL) {
      choice.tenants.order = chooseTenantOrder(report, TenantOrderLayout{12, 18, 32, TenantOrderLayout{}.entries});
    }
    if (report.confirm(ConfirmQuestion{19, 19, "All Correct"})) return;
  }
}

// Rows 5 to 13 stand for items 1 to 9, and rows 14 and 15 are shortcuts for several items at once.
// A refused round clears the items but keeps the typed title as the next default.
void askItems(ReportFramework& report, SelectedChoice& choice) {
  Session& session = report.session();
  Screen& screen = session.screen();
  for (;;) {
    choice.items = {};
    report.screenHeader();
    report.instructionLine();
    for (std::size_t k = 0; k < kItems.size(); ++k) {
      screen.printAt(5 + static_cast<int>(k), 24, std::string(k == 0 ? "Tenant Revenue" : "              ") + " [ ] " + kItems[k].text);
    }
    screen.printAt(14, 24, "               [ ] Gross Rental Income");
    screen.printAt(15, 24, "               [ ] Full Report");
    int row = 5;
    bool marked = false;
    for (;;) {
      // The full report shortcut on row 15 can be picked only before the first item is marked;
      // afterwards that row is blank and the range ends at row 14.
      row = boxSelect(session, 5, marked ? 14 : 15, 40, row);
      markBox(session, row, 40);
      // After the first mark row 14 reads "Exit", so it must be tested here, before the shortcut
      // below would turn on items 1 to 6.
      if (row == 14 && marked) break;
      if (row == 14 || row == 15) {
        // Gross rental income is items 1 to 6, which all share the SELECTED column; the full
        // report adds sales, alterations and commissions, items 7 to 9.
        for (int k = 1; k <= (row == 14 ? 6 : 9); ++k) choice.items[static_cast<std::size_t>(k)] = true;
        break;
      }
      // Row 5 gives item 1 and row 13 gives item 9.
      choice.items[static_cast<std::size_t>(row - 4)] = true;
      if (!marked) {
        screen.printAt(14, 43, "Exit               ");
        screen.printAt(15, 24, blanks(40));
      }
      marked = true;
      // Moves on to the next item; after item 9 on row 13 the cursor rests on Exit.
      row = std::min(row + 1, 14);
    }
    screen.printAt(25, 1, "          Enter up to 36 character Report Title, and then " + std::string(glyph::kEnter) +
                              "           ");
    screen.printAt(17, 26, "Report Title  " + choice.title);
    choice.title = report_screens::typedTitle(report, 17, 40, choice.title);
    if (report.confirm(ConfirmQuestion{20, 27, "All Correct"})) return;
  }
}

// Descriptors without a name of their own share the fallback name. As recoveries are chosen and
// matched by name, all of them are taken or left together.
std::string recoveryNameOf(const ResidentStore& store, const TenantRecord& record, int descriptor) {
  return recoveryIdentifierName(store, record, descriptor).value_or(std::string(kOtherRecoveriesName));
}

// Offers the names found among the chosen tenants and leaves either all_recoveries set or a list
// of distinct names. selectedBody passes at most kMostRecoveryNames names, which the two menu
// columns depend on.
void askRecoveries(ReportFramework& report, SelectedChoice& choice, const std::vector<std::string>& names) {
  Session& session = report.session();
  Screen& screen = session.screen();
  if (names.empty()) {
    // With no recovery to choose from, the item itself is dropped, so that it counts neither as a
    // data kind nor as a selected row.
    choice.items[kRecoveriesItem] = false;
    return;
  }
  const int count = static_cast<int>(names.size());
  // Positions 1 to 13 fill rows 5 to 17 of the first column; position 14 gives 5 + 13 % 13, row 5
  // again, now in the second column.
  const auto rowOf = [](int p) { return 5 + (p - 1) % 13; };
  const auto columnOf = [](int p) { return p <= 13 ? 21 : 50; };
  for (;;) {
    choice.recoveries.clear();
    choice.all_recoveries = false;
    report.screenHeader();
    report.instructionLine();
    screen.printAt(5, 10, "Recoveries ");
    for (int p = 1; p <= count; ++p) screen.printAt(rowOf(p), columnOf(p), "[ ] " + names[static_cast<std::size_t>(p - 1)]);
    screen.printAt(rowOf(count + 1), columnOf(count + 1), "[ ] All Recoveries");
    std::vector<int> rows;
    for (int p = 1; p <= count + 1; ++p) rows.push_back(p);
    int p = 1;
    for (;;) {
      // Both columns in one box menu: positions down the first, then the second.
      const int first = 1;
      const int last = count + 1;
      flushKeys(session);
      screen.setCursorVisible(true);
      for (;;) {
        screen.locate(rowOf(p), columnOf(p) + 1);
        const Key key = session.keyboard().waitKey();
        // The arrows run through both columns as one list and wrap at its ends.
        if (key.isScan(keys::kUp)) {
          p = p == first ? last : p - 1;
        } else if (key.isScan(keys::kDown)) {
          p = p == last ? first : p + 1;
        } else if (key.isPlain(keys::kEnter)) {
          break;
        }
      }
      screen.setCursorVisible(false);
      markBox(session, rowOf(p), columnOf(p) + 1);
      // The last box means "All Recoveries" as long as no name has been taken; after that it
      // carries the label "Exit" and merely ends the choice.
      if (p == count + 1) {
        if (choice.recoveries.empty()) choice.all_recoveries = true;
        break;
      }
      const std::string& name = names[static_cast<std::size_t>(p - 1)];
      // Picking a name twice has no further effect, so the size of the list counts distinct names.
      if (std::find(choice.recoveries.begin(), choice.recoveries.end(), name) == choice.recoveries.end()) {
        choice.recoveries.push_back(name);
      }
      screen.printAt(rowOf(count + 1), columnOf(count + 1) + 4, "Exit          ");
      // The menu cannot list more names than this, so nothing is left to pick.
      if (static_cast<int>(choice.recoveries.size()) == kMostRecoveryNames) break;
    }
    if (report.confirm(ConfirmQuestion{19, 9, "All Correct"})) return;
  }
}

void askYears(ReportFramework& report, SelectedChoice& choice) {
  YearSelectionLayout layout;
  layout.first_row = 7;
  layout.range_column = 43;
  layout.select = EntryGrid{"Year ", 9, 15, {43, 53, 63}, 78, 20, true, 3};
  for (;;) {
    choice.years = selectYears(report, layout);
    if (report.confirm(ConfirmQuestion{18, 19, "All Correct"})) return;
  }
}

// The data kinds chosen: items 1..6 count as one, 7, 8 and 9 one each.
int dataKinds(const SelectedChoice& choice) {
  // Counts kinds of data rather than items, because an import row carries a single data column.
  // Minimum rent with recaptures gives 1, minimum rent with sales volumes gives 2.
  return (anyItem(choice, 1, 6) ? 1 : 0) + (anyItem(choice, 7, 7) ? 1 : 0) + (anyItem(choice, 8, 8) ? 1 : 0) +
         (anyItem(choice, 9, 9) ? 1 : 0);
}

// Collects the amounts of one tenant after another and writes them, or their import rows, at once.
// Group and report sums grow along the way, so tenant() must run for all tenants of a group
// between startGroup() and groupTotal(), and reportTotal() comes last. For the import file the
// rows gather in importFile_ until the caller fetches them.
class SelectedReport {
 public:
  SelectedReport(ReportFramework& report, const SelectedChoice& choice, bool lotus)
      : report_(report), session_(report.session()), choice_(choice), lotus_(lotus),
        calendar_(AnalysisCalendar::of(session_.state)), renewals_(RenewalCalendar::of(session_.state)),
        growth_(growthRatesOf(session_.store, session_.state)) {
    // Holding the count within the table's years keeps the year loops below inside the tables, and
    // there is at least one year.
    analysisYears_ = std::clamp<int>(session_.state.analysis_years(), 1, kAnalysisYearCount);
    rows_.revenue_items = anyItem(choice, 1, 6);
    rows_.sales = anyItem(choice, 7, 7);
    rows_.alterations = anyItem(choice, 8, 8);
    rows_.commissions = anyItem(choice, 9, 9);
    for (const ChosenYear& year : choice.years.years) printed_.push_back(year.index);
    // With hand-picked years the tables are still filled for every analysis year, while printed_
    // limits what is printed. Picking years 3 and 7 of 10 sums ten years and prints two.
    if (choice.years.mode == YearMode::SELECT) {
      for (int y = 1; y <= analysisYears_; ++y) summed_.push_back(y);
    } else {
      summed_ = printed_;
    }
  }

  // Takes a lease chain that must not be empty: the base lease first, then its options. It fills
  // one table from the whole chain, adds it to the sums and then prints it, turns it into import
  // rows or leaves it at the sums.
  void tenant(int number, const std::vector<TenantRecord>& chain) {
    YearTable table;
    const TenantRecord& base = chain.front();
    TenantHeading heading;
    heading.number = number;
    heading.suite = base.suite();
    heading.name = base.name();
    heading.begin_month = base.leaseBegin().month;
    heading.begin_year = base.leaseBegin().year;
    heading.end_month = base.leaseEnd().month;
    heading.end_year = base.leaseEnd().year;
    heading.options = static_cast<int>(chain.size()) - 1;
    // The option dates span all options together: with a base lease and two options they run from
    // the start of chain[1] to the end of chain[2].
    if (heading.options > 0) {
      heading.option_begin_month = chain[1].leaseBegin().month;
      heading.option_begin_year = chain[1].leaseBegin().year;
      heading.option_end_month = chain.back().leaseEnd().month;
      heading.option_end_year = chain.back().leaseEnd().year;
    }
    const int firstYear = firstAnalysisYear(session_.state);
    for (const TenantRecord& record : chain) {
      for (int item = 1; item <= 9; ++item) {
        if (!choice_.items[static_cast<std::size_t>(item)]) continue;
        const ItemEntry& entry = kItems[static_cast<std::size_t>(item - 1)];
        for (int code = entry.first_code; code <= entry.last_code; ++code) {
          const int descriptor = value_codes::wholeCode(record.resultDescriptor(code));
          // A zero descriptor marks a code the record does not use, so it adds no amounts and does
          // not switch its row on.
          if (descriptor == 0) continue;
          if (item == kRecoveriesItem && !choice_.all_recoveries) {
            // The match is by name, as in the menu, so different descriptors with the same name
            // are all included.
            const std::string name = recoveryNameOf(session_.store, record, descriptor);
            if (std::find(choice_.recoveries.begin(), choice_.recoveries.end(), name) == choice_.recoveries.end()) continue;
          }
          // Amounts are added, since several codes, items and lease records can meet in the same
          // column and year.
          for (const int y : summed_) table.at(entry.column, y) += record.result(code, y);
          // The descriptor decides whether a row counts as used, so a row whose amounts are all
          // zero can still be shown.
          rows_.used[static_cast<std::size_t>(entry.column)] = true;
          rows_.used[SQUARE_FEET] = true;
        }
      }
      // Turns calendar years into analysis years, counted from 1. With a first year of 90, a lease
      // from 88 to 93 gives -1 and 4, and is cut to years 1 to 4.
      const int from = std::max(record.leaseBegin().year - firstYear + 1, 1);
      const int to = std::min(record.leaseEnd().year - firstYear + 1, analysisYears_);
      // The area is set, not added: where a lease and its option share a year, the later record's
      // area stands.
      for (int y = from; y <= to; ++y) table.at(SQUARE_FEET, y) = record.squareFootage();
    }
    // Ends without sums or output while no chosen item has been found, in this tenant or an
    // earlier one.
    if (!rows_.used[SQUARE_FEET]) return;
    // Renewals after the last lease of the chain supply only the area here; the amounts come from
    // the results read above.
    for (const RenewalTerm& term : renewalSchedule(chain.back(), false, renewals_, growth_)) {
      const int from = std::max(calendar_.yearOfMonth(term.timing.start), 1);
      const int to = std::min(calendar_.yearOfMonth(term.timing.end), analysisYears_);
      // A term that begins after the last analysis year ends the loop, and the terms behind it are
      // not looked at.
      if (from > analysisYears_) break;
      for (int y = from; y <= to; ++y) table.at(SQUARE_FEET, y) = term.area;
    }
    // The sums are taken before the exits below, so that tenants left out of the printout still
    // count in the totals.
    for (int column = 0; column < kTableColumns; ++column) {
      for (const int y : summed_) {
        group_.at(column, y) += table.at(column, y);
        total_.at(column, y) += table.at(column, y);
      }
    }
    if (choice_.totals_only) return;
    if (lotus_) {
      // The file is offered only when one kind of data is chosen, so at most one of these columns
      // can qualify. If none does, the row is built with SELECTED and a flag saying there is no
      // data column.
      std::optional<int> column;
      for (const int c : {SELECTED, SALES, ALTERATIONS, COMMISSIONS}) {
        const bool selected = c == SELECTED ? rows_.revenue_items : c == SALES ? rows_.sales : c == ALTERATIONS ? rows_.alterations : rows_.commissions;
        if (selected && rows_.used[static_cast<std::size_t>(c)]) {
          column = c;
          break;
        }
      }
      // The square footage passed is that of the base lease, not the yearly areas in the table.
      for (const std::string& row : importRows(heading, base.squareFootage(), table, column.value_or(SELECTED),
                                               column.has_value(), printed_, session_.state.start_year(),
                                               calendar_.fiscal_years)) {
        importFile_ += row;
      }
      return;
    }
    report_.countedLine();
    report_.countedLine();
    report_.blockLine(tenantHeading(heading));
    // Tells groupTotal() that there are tenant lines above it to rule off.
    printedInGroup_ = true;
    blocks(table);
  }

  void startGroup(int number, const std::string& name) {
    if (lotus_) return;
    report_.countedLine();
    report_.countedLine();
    report_.blockLine(groupHeading(number, name));
  }

  // Rules off the printed tenants, prints the sums of the group and empties them for the next one.
  // A group without tenants has no rule and shows its heading and totals alone.
  void groupTotal(const std::string& name) {
    if (lotus_) return;
    if (printedInGroup_ && !choice_.totals_only) report_.countedLine(ruleLine(firstBlockYears(), '-'));
    printedInGroup_ = false;
    // Totals show each chosen kind of data, even one that no tenant has used.
    usedFromSelection();
    report_.countedLine();
    report_.countedLine();
    report_.blockLine("GROUP TOTAL FOR " + name);
    blocks(group_);
    // Without this the next group would also contain the amounts of this one; total_ keeps its
    // sums for the report total.
    group_.clear();
  }

  // Must follow the last groupTotal(), because it prints the closing double rule. The single rule
  // above it is left out when no tenant lines were printed.
  void reportTotal() {
    usedFromSelection();
    if (!choice_.totals_only) report_.countedLine(ruleLine(firstBlockYears(), '-'));
    report_.countedLine();
    report_.countedLine();
    report_.blockLine("REPORT TOTAL FOR " + trimmedRight(session_.store.get(sm::kProjectTitle)));
    blocks(total_);
    report_.countedLine(ruleLine(firstBlockYears(), '='));
  }

  // Complete only after the last call of tenant().
  const std::string& importFile() const { return importFile_; }
  const std::vector<int>& printedYears() const { return printed_; }

 private:
  // The rules are as wide as the first block of years: with 12 years and 8 columns that is 8, with
  // 5 years it is 5. At least one column is assumed.
  std::size_t firstBlockYears() const {
    return std::min(printed_.size(), static_cast<std::size_t>(std::max(report_.figureColumns(), 1)));
  }

  // Switches on the rows of the chosen kinds and the area row, whatever the tenants contained.
  void usedFromSelection() {
    if (rows_.revenue_items) rows_.used[SELECTED] = true;
    if (rows_.sales) rows_.used[SALES] = true;
    if (rows_.alterations) rows_.used[ALTERATIONS] = true;
    if (rows_.commissions) rows_.used[COMMISSIONS] = true;
    rows_.used[SQUARE_FEET] = true;
  }

  // Years that do not fit side by side follow in further blocks. The number of lines is announced
  // to the framework before the first of them is written.
  void blocks(const YearTable& table) {
    for (const std::vector<int>& years : yearBlocks(printed_, report_.figureColumns())) {
      const std::vector<std::string> lines =
          blockLines(table, rows_, years, session_.state.start_year(), calendar_.fiscal_years);
      report_.block(static_cast<int>(lines.size()));
      for (const std::string& text : lines) report_.line(text);
    }
  }

  ReportFramework& report_;
  Session& session_;
  const SelectedChoice& choice_;
  bool lotus_;
  AnalysisCalendar calendar_;
  RenewalCalendar renewals_;
  GrowthRateLookup growth_;
  int analysisYears_ = 1;
  // The class only switches the used flags on, so a row that one tenant needed stays on for the
  // tenants after it.
  RowChoice rows_;
  // The years shown, in contrast to summed_, the years added up.
  std::vector<int> printed_;
  std::vector<int> summed_;
  YearTable group_;
  YearTable total_;
  bool printedInGroup_ = false;
  std::string importFile_;
};

// Groups are tested first because askTenants sets their tenant mode to ALL; the switch alone would
// announce all tenants for a selection of groups.
std::string selectionLine(const SelectedChoice& choice) {
  if (choice.grouped) return choice.codes.empty() ? "FOR ALL TENANTS" : "FOR SELECTED GROUPS OF TENANTS";
  switch (choice.tenants.mode) {
    case TenantMode::RANGE: return formatTemplate("FOR TENANTS ### THROUGH ###", choice.tenants.first, choice.tenants.last);
    case TenantMode::SELECT: return "FOR SELECTED TENANTS";
    default: return "FOR ALL TENANTS";
  }
}

// Asks everything first, as later questions depend on earlier answers: the recovery names on the
// chosen tenants, the import file on items and years. Then it sets the widths, writes the tenants
// in order and ends with either the import file or the report total.
std::string selectedBody(ReportFramework& report) {
  Session& session = report.session();
  SharedState& state = session.state;
  TenantFile file = TenantFile::ofProject(session);
  SelectedChoice choice;
  askTenants(report, choice);
  askItems(report, choice);
  const std::vector<ReportTenant> chosen = chosenTenants(session, choice.tenants);
  // The class position stored in the record, for the kind of code chosen. It may lie outside the
  // class list, so it is checked before being used as a group.
  const auto positionOf = [&](const TenantRecord& base) {
    return base.leaseInt(choice.kind == GroupKind::PRIMARY ? lease_int::kPrimaryClass : lease_int::kSecondaryClass);
  };
  if (choice.items[kRecoveriesItem]) {
    std::vector<std::string> names;
    for (const ReportTenant& tenant : chosen) {
      for (const int record : file.optionChain(tenant.record).records) {
        const TenantRecord read = file.read(record);
        // When groups were picked, records of other classes add no names to the menu.
        if (choice.grouped && !choice.codes.empty() &&
            std::find(choice.codes.begin(), choice.codes.end(), positionOf(read)) == choice.codes.end()) {
          continue;
        }
        // Codes 4 to 14 are the range of "Recoveries" in kItems, and both places have to agree.
        // The search stops at the number of names the menu can hold.
        for (int code = 4; code <= 14 && static_cast<int>(names.size()) < kMostRecoveryNames; ++code) {
          const int descriptor = value_codes::wholeCode(read.resultDescriptor(code));
          if (descriptor == 0) continue;
          const std::string name = recoveryNameOf(session.store, read, descriptor);
          if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
      }
    }
    askRecoveries(report, choice, names);
  }
  askYears(report, choice);

  // The import header gives just a first and a last year, so hand-picked years with gaps are
  // excluded. Import rows have no group headings or totals, and room for one kind of data.
  const bool lotusOffered = !choice.grouped && dataKinds(choice) == 1 && choice.years.mode != YearMode::SELECT;
  report.settings().destination.extra_entries.clear();
  if (lotusOffered) {
    report.settings().destination.extra_entries.push_back("               [ ] Lotus Import File " + state.data_drive +
                                                          state.project_designator + "ASR.PRN");
  }
  // Each year column takes 11 characters: with 10 columns the printer width is 131, one more than
  // the line width set below.
  report.settings().printer_width = 11 * std::max<int>(state.columns_per_page, 1) + 21;
  const ReportDestination destination = report.chooseDestination([&](ReportDestination chosenDestination) {
    // Reset on each call, so that a Yes given for an earlier destination does not carry over to
    // the import file, which needs every tenant's row.
    choice.totals_only = false;
    if (chosenDestination == kLotusFile) return;
    choice.totals_only = report_screens::twoBoxes(report, 13, 20, choice.grouped ? " Group Totals Only [ ] Yes" : "Report Totals Only [ ] Yes",
                                                  "                   [ ] No", 40);
  });
  const bool lotus = destination == kLotusFile;
  const int columns = lotus ? 16 : report.figureColumns();
  report.settings().line_width = 11 * columns + 20;
  // "PAGE ##" is 7 characters long, so it ends at the right edge: with 10 columns the line is 130
  // wide and the page text starts after 123.
  report.settings().page_line_indent = report.settings().line_width - 7;
  if (lotus) {
    report.screenHeader();
    Screen& screen = session.screen();
    const std::vector<std::string> notes{
        "A Header record contains the Report Title (36 chars), First Year, Last Year",
        "Thereafter, each row contains: Tenant Number,",
        "Suite Number, (8 chars)",
        "Tenant Name, (18 chars)",
        "Square Footage,",
        "All Lease Dates are in Lotus [D3]   Lease Begin date,",
        "date format (# of days from 1900)   Lease End date,",
        "Start Year,Stop Year,  e.g. 90,102,",
        "Data(yr 1), Data(yr 2), etc...",
        "Note: The data is either the Total Selected Revenue, or Sales Volume, or",
        "      Commissions, or Alterations, depending on the selections made.  If",
        "      there are more than 16 years, then two rows per tenant are output."};
    const std::string name = state.data_drive + state.project_designator + "ASR.PRN";
    screen.printAt(5, 14, "Please wait for the report to be completed.  It may be");
    screen.printAt(6, 14, " imported later into Lotus(c) with the /File-Import-");
    screen.printAt(7, 14, "  Numbers command, summoning the file:" + name);
    for (std::size_t i = 0; i < notes.size(); ++i) screen.printAt(9 + static_cast<int>(i), 4, notes[i]);
    screen.printAt(25, 5, "[ANY KEY] = Continue    [F10] = Stop report and return to Report Menu");
  } else {
    report.heading({trimmedRight(choice.title), selectionLine(choice)});
  }

  SelectedReport writer(report, choice, lotus);
  std::vector<std::pair<int, ReportTenant>> ordered;
  for (const ReportTenant& tenant : chosen) ordered.emplace_back(0, tenant);
  std::vector<TenantGroup> groups;
  if (choice.grouped) {
    groups = classCodes(session, choice.kind);
    // One past the last code, so tenants without a valid code sort behind all groups. With 4
    // codes, the positions 0 and 7 both become 5.
    const int unassigned = static_cast<int>(groups.size()) + 1;
    for (auto& [position, tenant] : ordered) {
      const int p = positionOf(file.read(tenant.record));
      position = p >= 1 && p < unassigned ? p : unassigned;
    }
    // The stable sort keeps the chosen tenant order within each group.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // Positions past the class list stand for the unassigned tenants; testing for them first keeps
  // the index in range.
  const auto groupName = [&](int position) {
    return position > static_cast<int>(groups.size()) ? std::string("UNASSIGNED        ")
                                                      : groups[static_cast<std::size_t>(position - 1)].name;
  };
  const auto groupNumber = [&](int position) {
    return position > static_cast<int>(groups.size()) ? 0 : groups[static_cast<std::size_t>(position - 1)].number;
  };
  // The groups in ascending order: every code of the kind (and UNASSIGNED
  // when a chosen tenant has no code), or the chosen codes. Each group up to
  // the last tenant's is printed with its heading and totals, also when no
  // tenant belongs to it.
  std::vector<int> groupList = choice.codes;
  if (choice.grouped && groupList.empty()) {
    for (int position = 1; position <= static_cast<int>(groups.size()); ++position) groupList.push_back(position);
    const int unassigned = static_cast<int>(groups.size()) + 1;
    if (std::any_of(ordered.begin(), ordered.end(), [&](const auto& entry) { return entry.first == unassigned; })) {
      groupList.push_back(unassigned);
    }
  }
  std::size_t group = 0;
  if (choice.grouped && !groupList.empty()) writer.startGroup(groupNumber(groupList[0]), groupName(groupList[0]));
  for (const auto& [position, tenant] : ordered) {
    if (choice.grouped) {
      // Closes every group that lies before this tenant's. With groups 2 and 4 and tenants in 1, 2
      // and 5, the first is skipped and the second written; the third closes group 2, opens and
      // closes group 4, and ends the loop.
      while (group < groupList.size() && position > groupList[group]) {
        writer.groupTotal(groupName(groupList[group]));
        if (++group < groupList.size()) writer.startGroup(groupNumber(groupList[group]), groupName(groupList[group]));
      }
      if (group == groupList.size()) break;
      // The tenant's group was not chosen and lies before the open one.
      if (position < groupList[group]) continue;
    }
    std::vector<TenantRecord> chain;
    for (const int record : file.optionChain(tenant.record).records) chain.push_back(file.read(record));
    // tenant() reads the first record of the chain, so an empty chain must not reach it.
    if (!chain.empty()) writer.tenant(tenant.tenant_number, chain);
  }
  // The loop closes a group only when a later tenant arrives, so the last open one is closed here.
  if (choice.grouped && group < groupList.size()) writer.groupTotal(groupName(groupList[group]));
  // The file is put together in memory, header first and then the rows, and written in one call.
  // This path returns to the menu without printing a report total.
  if (lotus) {
    const std::vector<int>& years = writer.printedYears();
    const bool fiscal = state.fiscal_year_flag() != 0;
    std::string content =
        years.empty() ? std::string()
                      : importHeader(choice.title, yearLabel(years.front(), state.start_year(), fiscal),
                                     yearLabel(years.back(), state.start_year(), fiscal));
    content += writer.importFile();
    session.drives().replaceFile(state.data_drive + state.project_designator + "ASR.PRN",
                                 Bytes(content.begin(), content.end()));
    session.screen().bell();
    anyKeyWait(session);
    report.close();
    return std::string(kReportMenu);
  }
  writer.reportTotal();
  return report.finish();
}

std::string runSelectedRevenue(Session& session) { return runReport(session, selectedSettings(), selectedBody); }

// Makes the report available under its program name when the static objects are set up at
// start-up.
const ProgramRegistration kRegistration{"LRRPTGR1", &runSelectedRevenue};

}  // namespace

}  // namespace lr
