// LRRPTCF1: the annual cash flow options (minimum-rent display, years) and the projection file they produce.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cashflow/projection_file.h"
#include "compute/monthly_files.h"
#include "platform/dos_error.h"
#include "shared/report_framework.h"
#include "reports/report_questions.h"
#include "shared/analysis_calendar.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/screen_page_engine.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Names that `run` returns to say which program comes next.
constexpr std::string_view kConsolidation = "LRRPTCF2";
constexpr std::string_view kCashFlowFiles = "LRRPTCFD";

constexpr int kFillBlocks = 0;  // fill_strings 0: the shaded block, an entry is required
constexpr int kUnderscore = 1;  // fill_strings 1: "_", an empty entry is taken

// The options screen.
constexpr int kFirstOptionRow = 7;
constexpr int kLastOptionRow = 12;
// The column between the brackets of "[ ]". It follows from where drawOptions prints its texts, so
// moving those texts means moving this too.
constexpr int kOptionBoxColumn = 32;
constexpr int kAllTenantsRow = 7;
constexpr int kSelectedTenantsRow = 8;
constexpr int kClassificationRow = 9;
constexpr int kConsolidationRow = 10;
constexpr int kLagVacancyRow = 11;
constexpr int kGrossPotentialRow = 12;
constexpr int kChoiceAreaColumn = 43;
constexpr int kChoiceAreaWidth = 30;
constexpr int kRefusalColumn = 35;

// The grid of selected tenants: rows 8..14 down each of three columns.
constexpr int kGridFirstRow = 8;
// Seven rows in three columns make 21 places, which must cover kMaxProjectionTenants, or the
// column lookup in selectTenants would run past the array.
constexpr int kGridRows = 7;
constexpr std::array kGridColumns{43, 55, 67};
constexpr std::string_view kGridLabel = "   Tenant ";
constexpr int kNumberWidth = 3;

// The classification box.
constexpr int kPrimaryRow = 9;
constexpr int kSecondaryRow = 10;
// The choice area starts at column 43 and "   [ ]" puts the inside of the brackets four further
// on.
constexpr int kClassBoxColumn = 47;

// The years screen.
constexpr int kAllYearsRow = 9;
constexpr int kYearRangeRow = 10;
constexpr int kYearBoxColumn = 32;
// Follows from the prompt printed at column 43: "First Year " takes 11 positions, so its field is
// at 54. Three blocks and the 13 positions of " - Last Year " bring the second field to 70.
constexpr int kFirstYearColumn = 54;
constexpr int kLastYearColumn = 70;

ReportSettings optionSettings() {
  ReportSettings settings;
  settings.title = "ANNUAL CASH FLOW REPORT";
  settings.title_row = 2;
  settings.title_column = 29;
  settings.instruction.column = 6;
  settings.instruction.stop_row = 24;
  settings.instruction.stop_column = 18;
  settings.instruction.stop_text = "[F10] = Stop Report and return to Report Menu";
  return settings;
}

// A whole number of up to three positions typed at (row, column); nullopt
// for an empty entry or a value that is not a whole number.
struct NumberAnswer {
  bool empty = false;
  std::optional<int> value;
};

// Tells an empty entry apart from an unusable one, since the tenant grid ends on the first and
// asks again on the second. The cursor is placed beforehand because fieldInput takes no position
// of its own.
NumberAnswer readNumberAnswer(Session& session, int row, int column, int fillIndex) {
  session.screen().locate(row, column);
  const FieldEntry entry = fieldInput(session, kNumberWidth, fillIndex, CharClass::Numeric);
  if (entry.empty()) return NumberAnswer{true, std::nullopt};
  return NumberAnswer{false, readWholeNumber(entry.entered())};
}

// An accepted number stays in its field, the positions behind its digits blanked.
void showAccepted(Session& session, int row, int column, int value) {
  std::string digits = std::to_string(value);
  // 7 becomes "7  ", which wipes the fill characters left behind it. The maximum keeps a longer
  // number from being cut.
  digits.resize(static_cast<std::size_t>(std::max(kNumberWidth, static_cast<int>(digits.size()))), ' ');
  session.screen().printAt(row, column, digits);
}

// What the options screen settled on.
enum class OptionsOutcome { CASH_FLOW_FILE, CONSOLIDATION, REPORT_MENU, START_AGAIN };

// Leads the user through the options and, for a report of this project, the years, and then writes
// the projection file. The screens record their answers in `choice_`, and the lag vacancy and
// gross potential options also collect figures in `gathered_`. Both are handed to
// writeProjectionFile at the end.
class AnnualCashFlowOptions {
 public:
  explicit AnnualCashFlowOptions(ReportFramework& report)
      : report_(report), session_(report.session()), state_(session_.state), screen_(session_.screen()) {}

  std::string run() {
    for (;;) {
      // Each pass starts from empty answers. Otherwise tenants or rents gathered before a declined
      // confirmation would find their way into the next choice.
      choice_ = ProjectionChoice{};
      gathered_ = ProjectionAccumulator{};
      const OptionsOutcome outcome = optionsScreen();
      // An abandoned selection goes back to a fresh options screen without asking for
      // confirmation.
      if (outcome == OptionsOutcome::START_AGAIN) continue;
      if (outcome == OptionsOutcome::REPORT_MENU) return std::string(kReportMenu);
      promptLine(session_, report_.settings().instruction.column);
      if (!report_.confirm(ConfirmQuestion{20, 19, "All Correct"})) continue;
      // A consolidation leaves here, so this program asks for no years and writes no projection
      // file for it.
      if (outcome == OptionsOutcome::CONSOLIDATION) return std::string(kConsolidation);
      break;
    }
    yearsScreen();
    return prepareFiles();
  }

 private:
  // ------------------------------------------------------ options screen

  void drawOptions() {
    report_.screenHeader();
    report_.instructionLine();
    screen_.printAt(7, 15, "How will the    [ ] All Tenants grouped");
    screen_.printAt(8, 15, "Minimum Rent ?  [ ] Selected Tenants shown separately");
    screen_.printAt(9, 15, "be displayed    [ ] Grouped by Classification Code");
    screen_.printAt(10, 23, "        [ ] Consolidated Report");
    screen_.printAt(11, 23, "        [ ] Lag Vacancy Display");
    screen_.printAt(12, 23, "        [ ] Gross Potential Format");
  }

  void clearChoiceArea() {
    // Wipes the ends of the option texts on rows 8 and 9 to make room for the tenant grid or the
    // classification boxes.
    screen_.printAt(8, kChoiceAreaColumn, blanks(kChoiceAreaWidth));
    screen_.printAt(9, kChoiceAreaColumn, blanks(kChoiceAreaWidth));
  }

  // The option on `row` cannot be had: its box is emptied and the choice is asked again.
  void refuse(int row, int column, std::string_view text, bool beep) {
    if (beep) screen_.bell();
    // Emptying the box matters because the screen is not redrawn after a refusal, and two boxes
    // would otherwise appear marked.
    markBox(session_, row, kOptionBoxColumn, ' ');
    screen_.printAt(row, column, text);
  }

  OptionsOutcome optionsScreen() {
    drawOptions();
    // Follows the last choice, so after a refusal the selection resumes on the refused row.
    int startRow = kFirstOptionRow;
    for (;;) {
      const int row = boxSelect(session_, kFirstOptionRow, kLastOptionRow, kOptionBoxColumn, startRow);
      markBox(session_, row, kOptionBoxColumn);
      startRow = row;
      switch (row) {
        case kAllTenantsRow:
          choice_.minimum_rent_mode = MinimumRentLineMode::ALL_TENANTS_GROUPED;
          return OptionsOutcome::CASH_FLOW_FILE;
        case kSelectedTenantsRow:
          clearChoiceArea();
          // The grid runs down to row 14 and would otherwise be mixed with the texts of the last
          // three options.
          for (int r = 10; r <= 12; ++r) screen_.clearRow(r);
          choice_.minimum_rent_mode = MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY;
          selectTenants();
          return OptionsOutcome::CASH_FLOW_FILE;
        case kClassificationRow:
          clearChoiceArea();
          // One kind of classification code is enough, as chooseClassification offers just the
          // kinds that exist.
          if (state_.primary_class_count() == 0 && state_.secondary_class_count() == 0) {
            refuse(row, kChoiceAreaColumn, "(No Groups)", false);
            // Inside the switch this continues the surrounding loop, so the user is asked again on
            // the same screen.
            continue;
          }
          for (int r = 10; r <= 12; ++r) screen_.clearRow(r);
          chooseClassification();
          return OptionsOutcome::CASH_FLOW_FILE;
        case kConsolidationRow:
          return checkConsolidation();
        case kLagVacancyRow:
          // The gathering runs as part of the test. When the file cannot be read, neither the
          // choice nor the gathered figures have been changed.
          if (!gatherLagVacancyAmounts()) {
            refuse(row, kRefusalColumn, "Requires Monthly CF Compute", true);
            continue;
          }
          return OptionsOutcome::CASH_FLOW_FILE;
        case kGrossPotentialRow:
          // The user has to pick one of each, so both lists need at least one entry.
          if (state_.area_measure_count() == 0 || state_.market_rate_count() == 0) {
            // The trailing blanks cover the rest of the longer option text that starts in the same
            // column.
            refuse(row, kRefusalColumn, "NOT APPLICABLE           ", true);
            continue;
          }
          return chooseGrossPotential();
        default:
          continue;
      }
    }
  }

  // The tenants shown on lines of their own, typed into the grid.
  void selectTenants() {
    const int tenants = std::clamp<int>(state_.tenant_count(), 0, SharedState::kMaxTenants);
    screen_.clearRow(25);
    screen_.printAt(25, report_.settings().instruction.column,
                    "For selection, enter 1 through " + std::to_string(tenants) + " " + std::string(glyph::kEnter));
    const std::string underscores = fillField(session_, kUnderscore, kNumberWidth);
    std::vector<int>& selected = choice_.selected_tenants;
    // `place` moves on only after a number is accepted, so it equals the count of tenants selected
    // so far.
    for (int place = 0; static_cast<int>(selected.size()) < kMaxProjectionTenants; ++place) {
      // The grid fills downward first. The ninth tenant has place 8: 8 % 7 gives row 9, and 8 / 7
      // gives the second column, 55.
      const int row = kGridFirstRow + place % kGridRows;
      const int column = kGridColumns[static_cast<std::size_t>(place / kGridRows)];
      const int field = column + static_cast<int>(kGridLabel.size());
      screen_.printAt(row, column, std::string(kGridLabel) + underscores);
      for (;;) {
        const NumberAnswer answer = readNumberAnswer(session_, row, field, kUnderscore);
        if (answer.empty) {
          // At least one tenant is required, so an empty entry at the first place is asked again.
          if (selected.empty()) continue;
          // An empty entry later on ends the list, and the place already offered is wiped from the
          // screen.
          screen_.printAt(row, column, blanks(static_cast<int>(kGridLabel.size()) + kNumberWidth));
          return;
        }
        // A tenant may be chosen once only. A repeated number is treated like one out of range:
        // the field is refilled and asked again.
        const bool listed = answer.value && std::find(selected.begin(), selected.end(), *answer.value) != selected.end();
        if (!answer.value || *answer.value < 1 || *answer.value > tenants || listed) {
          screen_.printAt(row, field, underscores);
          continue;
        }
        showAccepted(session_, row, field, *answer.value);
        selected.push_back(*answer.value);
        break;
      }
    }
    // Reached only when the list is full, since an empty entry returns from inside the loop. Rows
    // 15 and 16 lie just below the grid.
    screen_.printAt(15, kChoiceAreaColumn, "   (Maximum of 20 Tenants reached -");
    screen_.printAt(16, kChoiceAreaColumn, "    Additional Tenants grouped)");
  }

  void chooseClassification() {
    const bool primary = state_.primary_class_count() != 0;
    const bool secondary = state_.secondary_class_count() != 0;
    if (primary) screen_.printAt(kPrimaryRow, kChoiceAreaColumn, "   [ ] Primary");
    if (secondary) screen_.printAt(kSecondaryRow, kChoiceAreaColumn, "   [ ] Secondary");
    // The selection is limited to the rows printed. With one kind of code both bounds are the same
    // row. The caller has made sure that at least one kind exists, or the bounds would be
    // reversed.
    const int first = primary ? kPrimaryRow : kSecondaryRow;
    const int last = secondary ? kSecondaryRow : kPrimaryRow;
    const int row = boxSelect(session_, first, last, kClassBoxColumn, first);
    markBox(session_, row, kClassBoxColumn);
    choice_.minimum_rent_mode =
        row == kPrimaryRow ? MinimumRentLineMode::PRIMARY_CLASS_GROUPS : MinimumRentLineMode::SECONDARY_CLASS_GROUPS;
  }

  // A consolidation is anchored by this project's own projection file.
  OptionsOutcome checkConsolidation() {
    drawFrame(13, 4, 17, 76);
    const std::string& designator = state_.project_designator;
    screen_.printAt(14, 5, "To generate a Consolidated Cash Flow, a standard Cash Flow Report must");
    screen_.printAt(15, 5, "first be generated for all the other projects which are to be included");
    screen_.printAt(16, 5,
                    formatTemplate("with \\  \\.  The fiscality and years of the \\  \\ Cash Flow will be used",
                                   designator, designator));
    // The file's presence decides the outcome. If it is there, `run` still asks for confirmation,
    // and if not, the user is sent to the report menu after a key press.
    if (projectionFileExists()) return OptionsOutcome::CONSOLIDATION;
    screen_.bell();
    screen_.clearRow(24);
    screen_.clearRow(25);
    screen_.printAt(19, 8, formatTemplate("A Cash Flow for \\  \\ must done before it anchors a consolidation.", designator));
    screen_.printAt(21, 18, "Press any key to return to the Report Menu...");
    anyKeyWait(session_);
    return OptionsOutcome::REPORT_MENU;
  }

  bool projectionFileExists() {
    try {
      return session_.drives().exists(projectionFileName(state_));
    } catch (const DosError&) {
      // A drive that cannot be read is treated as having no projection file.
      return false;
    }
  }

  void drawFrame(int top, int left, int bottom, int right) {
    // The positions between the two corners: columns 4 and 76 leave 71.
    const int inner = right - left - 1;
    screen_.printAt(top, left, '\xDA' + std::string(static_cast<std::size_t>(inner), '\xC4') + '\xBF');
    for (int row = top + 1; row < bottom; ++row) {
      screen_.printAt(row, left, "\xB3");
      screen_.printAt(row, right, "\xB3");
    }
    screen_.printAt(bottom, left, '\xC0' + std::string(static_cast<std::size_t>(inner), '\xC4') + '\xD9');
  }

  // The vacant months of the market-rent file; false when it cannot be read.
  bool gatherLagVacancyAmounts() {
    std::string text;
    try {
      text = session_.drives().readText(marketRentFileName(state_));
    } catch (const DosError&) {
      return false;
    }
    // The file is read completely before anything is gathered.
    gatherLagVacancy(gathered_, text, AnalysisCalendar::of(state_), projectionYearCount(state_));
    // The tenant mode goes with an empty list of selected tenants here. The potential rent mode is
    // what tells this option from the tenant choice.
    choice_.minimum_rent_mode = MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY;
    choice_.potential_rent_mode = PotentialRentMode::LAG_VACANCY_DISPLAY;
    return true;
  }

  // The gross leasable area and the rate of the gross potential rent.
  OptionsOutcome chooseGrossPotential() {
    clearChoiceArea();
    const std::string areaPrompt = "Select an area Measure representing the Gross Leasable Area:";
    screen_.printAt(15, 2, areaPrompt);
    const std::vector<std::string> areas = storeReferenceEntries(session_, 4);
    const int area = pickReference(session_, areas);
    // Picks count from 1, and a number outside the list means that nothing was chosen. Starting
    // again also drops an area already picked, as nothing is stored until both answers are in.
    if (area < 1 || area > static_cast<int>(areas.size())) return OptionsOutcome::START_AGAIN;
    // The prompt starts at column 2, so its length plus 3 leaves one blank before the chosen
    // entry.
    screen_.printAt(15, 3 + static_cast<int>(areaPrompt.size()), areas[static_cast<std::size_t>(area - 1)]);

    const std::string ratePrompt = "Select a Market Rate representing the Gross Potential Rent:";
    screen_.printAt(16, 2, ratePrompt);
    const std::vector<std::string> rates = storeReferenceEntries(session_, 3);
    const int rate = pickReference(session_, rates);
    if (rate < 1 || rate > static_cast<int>(rates.size())) return OptionsOutcome::START_AGAIN;
    screen_.printAt(16, 3 + static_cast<int>(ratePrompt.size()), rates[static_cast<std::size_t>(rate - 1)]);

    // Runs only after both picks have passed their range checks, so `area` and `rate` are valid
    // 1-based numbers.
    gatherGrossPotential(gathered_, session_.store, area, rate, projectionYearCount(state_));
    choice_.minimum_rent_mode = MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY;
    choice_.potential_rent_mode = PotentialRentMode::GROSS_POTENTIAL;
    return OptionsOutcome::CASH_FLOW_FILE;
  }

  // --------------------------------------------------------- years screen

  void yearsScreen() {
    const int years = projectionYearCount(state_);
    const int firstValid = firstAnalysisYear(state_);
    // Both ends count, so five years from 90 end at 94.
    const int lastValid = firstValid + years - 1;
    for (;;) {
      report_.screenHeader();
      report_.instructionLine();
      screen_.printAt(kAllYearsRow, 25, "Years [ ] All");
      screen_.printAt(kYearRangeRow, 25, "      [ ] Range");
      const int row = boxSelect(session_, kAllYearsRow, kYearRangeRow, kYearBoxColumn, kAllYearsRow);
      markBox(session_, row, kYearBoxColumn);
      if (row == kAllYearsRow) {
        // The choice holds projection years counted from 1, not calendar years.
        choice_.first_year = 1;
        choice_.last_year = years;
      } else {
        screen_.clearRow(25);
        screen_.printAt(25, report_.settings().instruction.column,
                        formatTemplate(kNumberInstruction, firstValid, lastValid));
        const std::string blocks = fillField(session_, kFillBlocks, kNumberWidth);
        screen_.printAt(kYearRangeRow, kChoiceAreaColumn, "First Year " + blocks + " - Last Year " + blocks);
        const int first = readYear(kFirstYearColumn, firstValid, lastValid);
        // The first year is the lower limit for the last, so the range cannot run backwards, and
        // equal years give a report of one year.
        const int last = readYear(kLastYearColumn, first, lastValid);
        // Turns the typed year into a projection year. With a start year of 90 and no fiscal flag
        // the offset is 89, so 92 becomes year 3. With the flag set it is 90, and 91 becomes year
        // 1.
        const int offset = state_.fiscal_year_flag() + state_.start_year() - 1;
        choice_.first_year = first - offset;
        choice_.last_year = last - offset;
        promptLine(session_, report_.settings().instruction.column);
      }
      // A declined confirmation redraws the screen, and the next answer overwrites both years, so
      // nothing needs to be reset.
      if (report_.confirm(ConfirmQuestion{17, 19, "    Correct"})) return;
    }
  }

  // A two-digit year (or 100 and more from 2000 on) within lowest..highest.
  int readYear(int column, int lowest, int highest) {
    const std::string blocks = fillField(session_, kFillBlocks, kNumberWidth);
    for (;;) {
      const NumberAnswer answer = readNumberAnswer(session_, kYearRangeRow, column, kFillBlocks);
      // An empty entry has no value and fails here just like a number out of range. The blocks are
      // then restored and the year is asked again.
      if (answer.value && *answer.value >= lowest && *answer.value <= highest) {
        showAccepted(session_, kYearRangeRow, column, *answer.value);
        return *answer.value;
      }
      screen_.printAt(kYearRangeRow, column, blocks);
    }
  }

  // ----------------------------------------------------- file preparation

  std::string prepareFiles() {
    // The file is written whole; F10 no longer stops it.
    session_.keyboard().clearTrap();
    report_.screenHeader();
    screen_.printAt(3, 33, "FILE PREPARATION");
    const std::string name = projectionFileName(state_);
    screen_.printAt(11, 1, "           Please wait while the Annual Cash Flow files are prepared.");
    screen_.printAt(12, 1, "                 Projection file, " + name + ", being written...");
    // The choice must be final by now: mode, tenants and years come from the screens, and the
    // gathered rents are filled only by the lag vacancy and gross potential options.
    writeProjectionFile(session_, choice_, gathered_);
    // Set after the write, so an exception from writing leaves the caller code as it was.
    state_.caller_code() = mode::ANNUAL_CASH_FLOW;
    return std::string(kCashFlowFiles);
  }

  // The order of these members matters: `state_` and `screen_` are initialized from `session_`,
  // which must therefore be declared before them.
  ReportFramework& report_;
  Session& session_;
  SharedState& state_;
  Screen& screen_;
  ProjectionChoice choice_;
  ProjectionAccumulator gathered_;
};

std::string runAnnualCashFlowOptions(Session& session) {
  // The options object is created anew for each run, so no answers carry over from one report to
  // the next.
  return runReport(session, optionSettings(),
                   [](ReportFramework& report) { return AnnualCashFlowOptions(report).run(); });
}

// Ties the program's name to its entry function, the same kind of name that `run` returns for the
// programs that follow it.
const ProgramRegistration kRegistration{"LRRPTCF1", &runAnnualCashFlowOptions};

}  // namespace

}  // namespace lr
