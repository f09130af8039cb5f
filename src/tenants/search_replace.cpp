// LRSANDD0: the search and replace facility of the tenant menu. The user
// picks one criterion that selects the tenants, where the update log goes,
// and the update items with what each changes; once confirmed, every
// matching tenant's records are changed, written back and logged. Esc or
// F10 at any prompt returns to the tenant menu without a change.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "background/noi_series.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/report_output.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/rental_grid.h"
#include "tenants/search_replace_screens.h"
#include "tenants/search_replace_selection.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

using namespace search_replace;

const std::string kTenantMenu = "LRKYVT18";
const std::string kFacility = "LRSANDD0";
constexpr std::string_view kLogCode = "SND";
// Limits both the list of tenant numbers and the list of classification codes; showListed places
// this many in four rows.
constexpr int kMostListed = 20;
// Places shown with an error of the update.
constexpr int kLogOpenPlace = 800;
constexpr int kUpdatePlace = 900;

// The values follow the rows of the log menu, where row 5 is None, so the row less 5 gives the
// destination.
enum class LogDestination { NONE = 0, PRINTER = 1, FILE = 2 };

// DATE$ and TIME$ of the system: "mm-dd-yyyy" and "hh:mm:ss".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string systemDate(const DateTime& now) {
  return twoDigits(now.month) + "-" + twoDigits(now.day) + "-" + std::to_string(now.year);
}
std::string systemTime(const DateTime& now) {
  return twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
}

// Where the k-th number (from 1) of a list of up to 20 is shown: five to a
// row from row 10.
void showListed(Screen& screen, int k, const std::string& text) {
  // The factor is a little under one fifth, so that every fifth number stays on its row: k = 5
  // gives 0.98 and row 10, k = 6 gives 1.18 and row 11, and k = 20 gives 3.92 and row 13. A factor
  // of exactly 0.2 would move k = 5 down to row 11.
  const int row = 10 + static_cast<int>(k * 0.196078);
  int column = 20 + 6 * (k % 5);
  // The fifth number of a row has remainder 0 and would land at column 20, left of the others; it
  // goes to column 50, after 26, 32, 38 and 44.
  if (column == 20) column = 50;
  screen.printAt(row, column, text);
}

// Works in two phases. The first asks for the selection, the log and the update items and changes
// no tenant; the second, update(), goes through the selected tenants with those answers and asks
// nothing more unless an error has to be shown. selection_ and log_ carry the answers between the
// phases, while the replacement spec and the grid are passed as arguments.
class SearchAndReplace {
 public:
  explicit SearchAndReplace(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), s_(session) {}

  std::string run() {
    capsLockForce(session_);
    screen_.setCursorVisible(false);
    std::optional<rental_grid::RentalGrid> grid =
        rental_grid::loadGrid(session_.drives(), state_.systemFile(rental_grid::kFileName));
    // A grid without a single category is treated like a missing file: the item screen is told
    // there is no grid, and update() gets a null pointer.
    if (grid && grid->categoriesRead() == 0) grid.reset();
    std::optional<ReplacementSpec> spec;
    try {
      // Lives until the end of this block and so covers the prompts but not update(), which runs
      // after it. LeaveFacility thrown by a prompt is caught below and ends the run without an
      // update.
      const LeaveKeys leaveKeys(session_);
      if (state_.tenant_count() <= 0) {
        noTenants();
        return leave();
      }
      chooseTenantsAndLog();
      spec = askUpdateItems(s_, ItemScreenContext{grid.has_value()});
      if (!spec) return leave();
      // No to the last question returns this program's own name instead of the tenant menu, so the
      // facility starts again from the beginning.
      if (!finalOkay()) return kFacility;
    } catch (const LeaveFacility&) {
      return leave();
    }
    // The pointer refers to the local grid, which outlives the call; update() must not keep it
    // longer than that.
    return update(*spec, grid ? &*grid : nullptr);
  }

 private:
  // The shared way back to the tenant menu, after an update as well as without one; it resets the
  // chain argument and the return code for the next program.
  std::string leave() {
    state_.chain_argument() = mode::NO_ARGUMENT;
    state_.return_code() = 0;
    return kTenantMenu;
  }

  std::string fill(int width) const { return fillField(session_, 1, width); }

  void noTenants() {
    s_.header();
    screen_.printAt(10, 20, "  There are no Leasehold Tenants entered");
    screen_.printAt(11, 20, "Press any key to return to the Tenant Menu...");
    s_.key();
  }

  // ------------------------------------------------------------ selection

  // The criterion and its "Okay ?", then the log destination (asked once a
  // run); No to either "Okay ?" asks for the criterion again.
  void chooseTenantsAndLog() {
    for (;;) {
      selection_ = chooseCriterion();
      if (!s_.okay(20, 40)) continue;
      // On a second pass, after No to the question that follows the log choice, just the criterion
      // is asked again; the destination already picked stands.
      if (logChosen_) return;
      s_.header();
      screen_.printAt(5, 3, "Select output device for Update Log:[ ] None");
      screen_.printAt(6, 39, "[ ] Printer");
      screen_.printAt(7, 39, "[ ] File " + reportFileName(state_, kLogCode));
      log_ = static_cast<LogDestination>(s_.choose(5, 7, 40) - 5);
      // None needs no confirmation of its own and ends the dialogue at once. Printer and File go
      // on to the "Okay ?" below.
      if (log_ == LogDestination::NONE) return;
      logChosen_ = true;
      if (s_.okay(20, 40)) return;
    }
  }

  Selection chooseCriterion() {
    const bool primary = state_.primary_class_count() > 0;
    const bool secondary = state_.secondary_class_count() > 0;
    for (;;) {
      s_.header();
      screen_.printAt(5, 27, "Choose a selection criterion");
      // The order matters: the row picked, less 6, is cast to SearchCriterion, so row 7 gives 1
      // and row 13 gives 7. A new criterion needs its place here, in the enum and in the row
      // limits of choose().
      const std::vector<std::string> names{"Tenant Number",
                                           std::string("Classification Code") + (primary || secondary ? "" : " (N/A)"),
                                           "Lease Dates",
                                           "Square footage",
                                           "Suite Number",
                                           "Tenant Type",
                                           "Tenant Renewal Status"};
      for (std::size_t i = 0; i < names.size(); ++i) screen_.printAt(7 + static_cast<int>(i), 30, "[ ] " + names[i]);
      int row = 0;
      for (;;) {
        row = s_.choose(7, 13, 31);
        // Row 8 is the classification code, which needs at least one code table with entries.
        // Without one the row is overwritten with a notice, its mark is removed and the choice is
        // repeated.
        if (row != 8 || primary || secondary) break;
        screen_.bell();
        screen_.printAt(8, 34, "NOT APPLICABLE" + blanks(20));
        markBox(session_, row, 31, ' ');
      }
      for (int r = 5; r <= 16; ++r) screen_.clearRow(r, 27);
      // Starts empty on each pass, so entries made for a criterion that was given up do not carry
      // over into the next one.
      Selection selection;
      selection.criterion = static_cast<SearchCriterion>(row - 6);
      bool chosen = true;
      switch (selection.criterion) {
        case SearchCriterion::TENANT_NUMBER:
          tenantNumbers(selection);
          break;
        case SearchCriterion::CLASSIFICATION_CODE:
          chosen = classificationCodes(selection, primary, secondary);
          break;
        case SearchCriterion::LEASE_DATES:
          leaseDates(selection);
          break;
        case SearchCriterion::SQUARE_FOOTAGE:
          squareFootage(selection);
          break;
        case SearchCriterion::SUITE_NUMBER:
          chosen = suiteNumbers(selection);
          break;
        case SearchCriterion::TENANT_TYPE:
          screen_.printAt(5, 30, "[ ] Office");
          screen_.printAt(6, 30, "[ ] Retail");
          screen_.printAt(7, 30, "[ ] Residential");
          // Rows 5, 6 and 7 become 0 for Office, 1 for Retail and 2 for Residential.
          selection.tenantType = s_.choose(5, 7, 31) - 5;
          break;
        case SearchCriterion::RENEWAL_STATUS:
          screen_.printAt(5, 30, "[ ] All with Renewals");
          screen_.printAt(6, 30, "[ ] All without Renewals");
          selection.withRenewals = s_.choose(5, 6, 31) == 5;
          break;
      }
      // The classification and suite prompts can be left with an empty entry; chosen is then false
      // and the criteria are shown again.
      if (chosen) return selection;
    }
  }

  void helpLine(int column, const std::string& text) {
    screen_.clearRow(25);
    screen_.printAt(25, column, text);
  }

  // A whole number typed at (row, column), asked again until `valid`.
  template <typename Valid>
  int whole(int row, int column, int width, Valid valid) {
    for (;;) {
      // Text that is not a whole number is refused in the same way as a number outside the
      // caller's range: bell, then the same field again.
      const std::optional<int> n = readWholeNumber(s_.field(row, column, width, FieldClass::SIGNED_DIGITS));
      if (n && valid(*n)) return *n;
      screen_.bell();
    }
  }

  void tenantNumbers(Selection& selection) {
    const int count = state_.tenant_count();
    screen_.printAt(5, 30, "[ ] Select up to 20 Tenant numbers");
    screen_.printAt(6, 30, "[ ] Range of Tenants from " + fill(3) + " to " + fill(3));
    screen_.printAt(7, 30, "[ ] All Tenants");
    const int row = s_.choose(5, 7, 31);
    helpLine(24, formatTemplate("Enter Tenant numbers from 1 to ###", count));
    if (row == 7) {
      selection.first = 1;
      selection.last = count;
      return;
    }
    if (row == 6) {
      selection.first = whole(6, 56, 3, [&](int n) { return n >= 1 && n <= count; });
      // Checked against the first number just stored: with 5 as the first, 5 is accepted and
      // selects a single tenant, while 4 is refused.
      selection.last = whole(6, 63, 3, [&](int n) { return n >= selection.first && n <= count; });
      return;
    }
    screen_.printAt(9, 36, "Selections:");
    while (static_cast<int>(selection.tenants.size()) < kMostListed) {
      const std::string text = s_.field(5, 65, 3, FieldClass::SIGNED_DIGITS);
      // An empty entry ends the list once it holds a number; before that the field is simply asked
      // again. The list also ends by itself at the twentieth number.
      if (text.empty()) {
        if (!selection.tenants.empty()) break;
        continue;
      }
      const std::optional<int> n = readWholeNumber(text);
      // The test for an empty result must stay first, because the others read the number. A tenant
      // already listed is refused, so none is selected twice.
      if (!n || *n < 1 || *n > count ||
          std::find(selection.tenants.begin(), selection.tenants.end(), *n) != selection.tenants.end()) {
        screen_.bell();
        continue;
      }
      selection.tenants.push_back(*n);
      showListed(screen_, static_cast<int>(selection.tenants.size()), formatTemplate("###", *n));
    }
  }

  // The codes of the primary or secondary table; false when the first
  // entry is empty (back to the criteria).
  bool classificationCodes(Selection& selection, bool primary, bool secondary) {
    // 1 stands for the primary table and 2 for the secondary one; 4 + kind is also the screen row
    // of the chosen line. The caller makes sure that at least one of the two tables has entries.
    int kind = primary ? 1 : 2;
    if (primary) screen_.printAt(5, 30, "[ ] Select up to 20 Primary Codes");
    if (secondary) screen_.printAt(6, 30, "[ ] Select up to 20 Secondary Codes");
    if (primary && secondary) {
      kind = s_.choose(5, 6, 31) - 4;
    } else {
      markBox(session_, 4 + kind, 31);
    }
    selection.secondary = kind == 2;
    const auto table = selection.secondary ? store_map::kSecondaryClassNumbers : store_map::kPrimaryClassNumbers;
    // The stored count is held to the size of the table, so the search below cannot run past its
    // end.
    const int count = std::clamp<int>(selection.secondary ? state_.secondary_class_count() : state_.primary_class_count(),
                                      0, table.count);
    helpLine(26, "Enter up to 20 Reference codes");
    screen_.printAt(9, 36, "Selections:");
    while (static_cast<int>(selection.positions.size()) < kMostListed) {
      const std::string text = s_.field(4 + kind, 66, 5, FieldClass::SIGNED_DIGITS);
      if (text.empty()) {
        if (!selection.positions.empty()) break;
        return false;
      }
      const std::optional<int> code = readWholeNumber(text);
      int position = 0;
      // Looks the typed code up and keeps its position in the table, counted from 1, not the code
      // itself. The first match wins. A code of 0 or unreadable text skips the loop, leaves
      // position at 0 and is refused below.
      for (int n = 1; code && *code != 0 && n <= count && position == 0; ++n) {
        if (session_.store.get(table[n - 1]) == *code) position = n;
      }
      if (position == 0 ||
          std::find(selection.positions.begin(), selection.positions.end(), position) != selection.positions.end()) {
        screen_.bell();
        continue;
      }
      selection.positions.push_back(position);
      showListed(screen_, static_cast<int>(selection.positions.size()), formatTemplate("#####", *code));
    }
    return true;
  }

  void leaseDates(Selection& selection) {
    screen_.printAt(5, 30, "[ ] Lease Beginning Dates");
    screen_.printAt(6, 30, "[ ] Lease Ending Dates");
    selection.endDates = s_.choose(5, 6, 31) == 6;
    const std::string date = fill(2) + "/" + fill(3);
    screen_.printAt(8, 30, "From " + date + " through " + date);
    const auto month = [](int n) { return n >= 1 && n <= 12; };
    const auto year = [](int n) { return n >= 70 && n <= 150; };
    const int fromMonth = whole(8, 35, 2, month);
    const int fromYear = whole(8, 38, 3, year);
    // Year and month are packed into one number that sorts by date: month 3 of year 99 becomes
    // 99.03 and month 12 becomes 99.12, both below 100.01 for the next January.
    selection.from = static_cast<float>(fromYear) + static_cast<float>(fromMonth) / 100.0f;
    const int throughMonth = whole(8, 50, 2, month);
    for (;;) {
      const int throughYear = whole(8, 53, 3, year);
      selection.through = static_cast<float>(throughYear) + static_cast<float>(throughMonth) / 100.0f;
      // The 0.005 is half the step between two months and absorbs float rounding, so a range
      // within one month is accepted and one ending a month early is not.
      if (selection.through + 0.005f >= selection.from) return;
      // The bell leads back to the year alone, since the through month is kept. From 6/99 through
      // month 3, year 99 gives 99.03 and is refused; year 100 gives 100.03 and is accepted.
      screen_.bell();
    }
  }

  void squareFootage(Selection& selection) {
    const std::string enter(glyph::kEnter);
    screen_.printAt(5, 18, "Square footages from ________ through ________");
    screen_.printAt(6, 40, enter + "=0");
    for (;;) {
      const std::optional<double> from = s_.number(5, 39, 8);
      // An empty entry means 0, as the hint on the screen says; a negative area is asked again.
      selection.fromArea = from ? static_cast<float>(*from) : 0.0f;
      if (selection.fromArea >= 0.0f) break;
      screen_.bell();
    }
    screen_.printAt(6, 57, enter + "=Unl");
    for (;;) {
      const std::optional<double> to = s_.number(5, 56, 8);
      // An empty entry means no upper limit. The upper area must be greater than the lower one, so
      // two equal areas are refused.
      selection.toArea = to ? static_cast<float>(*to) : kUnlimitedSquareFootage;
      if (selection.toArea > selection.fromArea) break;
      screen_.bell();
    }
  }

  // False when the "through" suite is left empty (back to the criteria).
  bool suiteNumbers(Selection& selection) {
    // Brings both ends to the fixed suite width, cutting longer text and filling shorter text with
    // blanks, so that they compare position by position.
    const auto padded = [](std::string text) {
      text.resize(tenant_layout::kSuiteWidth, ' ');
      return text;
    };
    screen_.printAt(5, 18, "  Suite Numbers from ________ through ________");
    selection.fromSuite = padded(s_.field(5, 39, 8, FieldClass::TEXT));
    for (;;) {
      const std::string to = s_.field(5, 56, 8, FieldClass::TEXT);
      if (to.empty()) return false;
      selection.toSuite = padded(to);
      // Compares characters, not numbers: from "90" through "100" is refused because "9" sorts
      // after "1", while "100" through "90" is accepted. Equal suites are refused as well.
      if (selection.toSuite > selection.fromSuite) return true;
      screen_.bell();
    }
  }

  bool finalOkay() {
    s_.header();
    screen_.printAt(12, 22, "The Tenant file will now be updated.");
    return s_.okay(14, 39);
  }

  // ------------------------------------------------------------- updating

  ReportSettings logSettings() const {
    ReportSettings settings;
    settings.code = std::string(kLogCode);
    settings.title = "SEARCH & REPLACE FACILITY";
    settings.title_row = 3;
    settings.title_column = 28;
    settings.exit_program = kTenantMenu;
    settings.printer.legend.clear();
    settings.printer.stop_text.clear();
    settings.printer.test_form_feed = true;
    settings.destination.file_stop_text.clear();
    settings.printer_width = kUnlimitedLineWidth;
    return settings;
  }

  std::optional<TenantRecord> referenceTenant(TenantFile& file, int n) {
    // A tenant without a record gives nothing instead of an error; a failing read still throws and
    // ends the update through its catch.
    const std::optional<int> record = file.referenceTenantRecord(state_, n);
    if (!record) return std::nullopt;
    return file.read(*record);
  }

  // An error of the tenant file or of the log: shown with its number and
  // the tenants already done; what was written stays.
  void showError(const DosError& error, int place, int lastTenant) {
    for (int row = 20; row <= 22; ++row) screen_.clearRow(row);
    errorLine(session_, 20, 6, "ERROR _### HAS OCCURRED AT LINE _###### DURING THE UPDATE", error.number(), place);
    const std::string meaning = "(" + std::string(dosErrorMeaning(error.number())) + ")  ";
    screen_.printAt(21, 6,
                    meaning + (lastTenant > 0 ? formatTemplate("Tenants were updated up to tenant ###.", lastTenant)
                                              : std::string("No tenant was updated.")));
    screen_.printAt(22, 6, "Press any key to return to the Tenant Menu...");
    anyKeyWait(session_);
  }

  std::string update(const ReplacementSpec& spec, const rental_grid::RentalGrid* grid) {
    TenantFile file = TenantFile::ofProject(session_);
    const ResidentStore& store = session_.store;
    // The series lookup reads the resident store each time it is called and takes years from 1,
    // hence the year - 1. The lambda holds a reference to the store, which belongs to the session
    // and outlives this call.
    const ProjectContext project{state_.start_year(), state_.min_rent_unit(), state_.sales_volume_unit(),
                                 [&store](int item, int year) {
                                   return noi_series::readItemSeries(store, item)[static_cast<std::size_t>(year - 1)];
                                 },
                                 grid};
    // Moving the lease begins is what upsets the sort order; a shift of 0 months, or one whose
    // which is neither 1 nor 3, needs no new sort.
    const bool movesBegins = spec.dates.months != 0 && (spec.dates.which == 1 || spec.dates.which == 3);
    std::optional<ReportFramework> log;
    // Tells showError which phase failed: it stays at the log-opening value until the tenants are
    // about to be processed.
    int place = kLogOpenPlace;
    int lastTenant = 0;
    // Becomes true when updateTenant first calls back, so a run that matched no tenant requests no
    // sort.
    bool written = false;
    try {
      // Collected once, before the first tenant is changed, so the loop does not look the
      // reference tenants up again after it may have altered them. A read error here is reported
      // with no tenant updated.
      const ReferenceValues references =
          referenceValues(spec, [&](int n) { return referenceTenant(file, n); });
      if (log_ != LogDestination::NONE) {
        log.emplace(session_, logSettings());
        // Keys typed while the file is updated do not stop it.
        session_.keyboard().clearTrap();
        log->openDestination(log_ == LogDestination::PRINTER ? ReportDestination::PRINTER : ReportDestination::FILE);
        const DateTime now = session_.clock().now();
        const std::string heading = logHeading(state_.project_designator, systemDate(now), systemTime(now));
        log->line(heading.substr(0, heading.size() - 2));
      } else {
        screen_.printAt(7, 18, "Please wait while the Tenant file is updated...");
      }
      screen_.clearRow(24, 26);
      place = kUpdatePlace;
      // The selection works in two steps: tenantNumbers narrows the candidates by number, and
      // matches then tests each record that was read.
      for (const int k : selection_.tenantNumbers(state_.tenant_count())) {
        const std::optional<int> record = file.tenantRecord(state_, k);
        // A number without a record is passed over and does not advance lastTenant.
        if (!record) continue;
        if (selection_.matches(file.read(*record))) {
          updateTenant(file, *record, spec, references, project, [&](const TenantRecord& tenant) {
            written = true;
            if (log) {
              const std::string line = logLine(k, tenant.name());
              log->line(line.substr(0, line.size() - 2));
            }
          });
        }
        // Advances for each tenant examined, matching or not, and only after its update has
        // succeeded; a tenant whose update throws is therefore not named as done.
        lastTenant = k;
      }
      // The form feed has to go out before the log is closed; a log written to a file gets none.
      if (log && log_ == LogDestination::PRINTER) session_.printer().send("\f");
      if (log) log->close();
    } catch (const DosError& error) {
      // Tenants written before the error keep their new dates, so the sort is needed after a
      // failed run too.
      if (written && movesBegins) state_.pending_mode() = mode::RESORT_NEEDED;
      showError(error, place, lastTenant);
      return leave();
    }
    // The sort list by lease begin no longer follows the moved dates.
    if (written && movesBegins) state_.pending_mode() = mode::RESORT_NEEDED;
    return leave();
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  FacilityScreen s_;
  Selection selection_;
  LogDestination log_ = LogDestination::NONE;
  // Set for Printer and File alone, because None ends the dialogue straight away.
  bool logChosen_ = false;
};

std::string runSearchAndReplace(Session& session) { return SearchAndReplace(session).run(); }

const ProgramRegistration kRegistration{"LRSANDD0", &runSearchAndReplace};

}  // namespace

}  // namespace lr
