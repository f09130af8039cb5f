#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/analysis_calendar.h"
#include "shared/resident_store.h"
#include "shared/session.h"
#include "shared/shared_state.h"

// The projection file <data drive><designator>.KYV: one set of yearly
// amounts per cash-flow line, gathered from the yearly results that the last
// computation left in the tenant records and from the annual series of the
// background data. It is the only input of the rest of the annual cash-flow
// chain (consolidation, spreadsheet file, annual cash flow report).
//
// A text file of CR LF lines:
//   header:  "##_,###_,##_," with first month, first year (calendar year -
//            1900) and number of years, then "title","subtitle"
//   records: the line code with "####", one AmountList entry per selected
//            year, then "," and the 18-character label in double quotes
namespace lr {

// The codes of the projection lines, in the order the records appear. The
// sequences take their next code only for a line actually written.
enum class ProjectionLineCode : int {
  MINIMUM_RENT = 1840,         // +10 per line, at most 21 lines
  FREE_RENT = 2045,
  RECOVERY = 2130,             // +5 per line, at most 21, then the free recoveries
  OVERAGE_RENT = 2380,
  RECAPTURES = 2382,
  VACANCY = 2440,
  SALES_VOLUME = 2505,
  MISC_INCOME = 2640,          // +2 per line, at most 10
  EXPENSE = 2820,              // +5 per line, at most 50, then the management fee
  ALTERATIONS = 3090,
  COMMISSIONS = 3100,
  CAPITAL_EXPENDITURE = 3110,  // +10 per line, at most 5
};

constexpr int codeNumber(ProjectionLineCode code) { return static_cast<int>(code); }
// The step between the codes of a sequence; 0 for the single lines.
int codeStep(ProjectionLineCode code);

// What the minimum-rent lines are.
enum class MinimumRentLineMode {
  ALL_TENANTS_GROUPED = 1,       // one line for all tenants
  TENANTS_SHOWN_SEPARATELY = 2,  // one line per selected tenant, then the others
  PRIMARY_CLASS_GROUPS = 3,      // one line per primary classification code, then the others
  SECONDARY_CLASS_GROUPS = 4,    // one line per secondary classification code (at most 20), then the others
};

// The potential-rent formats. Both put every tenant's minimum rent into line
// 2 and build line 1 (and line 2) from it.
enum class PotentialRentMode {
  NO_POTENTIAL = 0,
  GROSS_POTENTIAL = 1,      // "GROSS POTENTIAL", "LOST POTENTIAL"
  LAG_VACANCY_DISPLAY = 2,  // "GROSS RENTS", "LESS LAG VACANCY"
};

inline constexpr int kMaxProjectionTenants = 20;
inline constexpr int kProjectionLabelWidth = 18;

// The labels the file uses.
namespace projection_label {
inline constexpr std::string_view kAllTenants = "ALL TENANTS       ";
inline constexpr std::string_view kOtherTenants = "OTHER TENANTS     ";
inline constexpr std::string_view kGrossPotential = "GROSS POTENTIAL   ";
inline constexpr std::string_view kLostPotential = "LOST POTENTIAL    ";
inline constexpr std::string_view kGrossRents = "GROSS RENTS       ";
inline constexpr std::string_view kLessLagVacancy = "LESS LAG VACANCY  ";
inline constexpr std::string_view kFreeRent = "FREE RENT         ";
inline constexpr std::string_view kOtherRecoveries = "OTHER RECOVERIES  ";
inline constexpr std::string_view kFreeRecoveries = "FREE RECOVERIES   ";
inline constexpr std::string_view kOverageRent = "OVERAGE RENT      ";
inline constexpr std::string_view kRecaptures = "RECAPTURES        ";
inline constexpr std::string_view kCreditLoss = "CREDIT LOSS       ";
inline constexpr std::string_view kVacancyAllowance = "VACANCY ALLOWANCE ";
inline constexpr std::string_view kSalesVolume = "SALES VOLUME (000)";
inline constexpr std::string_view kManagementFee = "MANAGEMENT FEE    ";
inline constexpr std::string_view kAlterations = "ALTERATIONS       ";
inline constexpr std::string_view kCommissions = "COMMISSIONS       ";
}  // namespace projection_label

// A label as the file holds it: 18 characters (cut or blank-filled), every
// double quote written as a single quote so that it cannot end the quoted
// field early.
std::string projectionLabel(std::string_view text);

// What the options screens chose.
struct ProjectionChoice {
  MinimumRentLineMode minimum_rent_mode = MinimumRentLineMode::ALL_TENANTS_GROUPED;
  PotentialRentMode potential_rent_mode = PotentialRentMode::NO_POTENTIAL;
  std::vector<int> selected_tenants;  // tenant numbers in the order typed, at most 20
  int first_year = 1;                 // selected analysis years, 1..analysis_years
  int last_year = 1;
};

using ProjectionYears = std::array<float, kAnalysisYearCount>;  // position y - 1 is analysis year y

// The table the tenants' results are gathered into: rows 1..46 by analysis
// year 1..31, with the free rent, alterations and commissions beside it, the
// labels of the minimum-rent lines and the names of the recovery lines.
struct ProjectionAccumulator {
  static constexpr int kRows = 46;
  static constexpr int kMinimumRentLines = 21;  // rows 1..21
  static constexpr int kOverageRow = 22;
  static constexpr int kSalesRow = 23;
  static constexpr int kRecoveryLines = 21;  // rows 24..44
  static constexpr int kFreeRecoveriesRow = 45;
  static constexpr int kRecapturesRow = 46;
  // The lag vacancy is gathered into row 3 before the tenants are.
  static constexpr int kLagVacancyRow = 3;

  std::array<ProjectionYears, kRows> rows{};
  ProjectionYears free_rent{};
  ProjectionYears alterations{};
  ProjectionYears commissions{};
  std::array<std::string, kMinimumRentLines> minimum_rent_labels{};
  // The name of each recovery line; nullopt while the line is free.
  std::array<std::optional<std::string>, kRecoveryLines> recovery_names{};

  // Row 1..46, year 1..31 (error 9 outside).
  float& at(int row, int year);
  float at(int row, int year) const;
  ProjectionYears& row(int row);
  const ProjectionYears& row(int row) const;
  // Minimum-rent line and recovery line 1..21.
  std::string& minimumRentLabel(int line);
  static constexpr int recoveryRow(int line) { return kSalesRow + line; }

  // The recovery line of a name: the line already holding it, else the first
  // free line, which takes it; when all 21 hold other names, line 21, which
  // is relabelled "OTHER RECOVERIES  ".
  int recoveryLineOf(std::string_view name);
  // "OTHER RECOVERIES  " directly in line 21.
  int otherRecoveriesLine();
};

// The records of the file, before their amounts are cut to the selected years.
struct ProjectionRecord {
  int code = 0;
  ProjectionYears amounts{};
  std::string label;  // 18 characters
  friend bool operator==(const ProjectionRecord&, const ProjectionRecord&) = default;
};

// <data drive><designator>.KYV
std::string projectionFileName(const SharedState& state);
// analysis_years held to 0..31.
int projectionYearCount(SharedState& state);
// The number n of minimum-rent lines before the line of the other tenants
// (or of all tenants): 0 for all tenants grouped, the number of selected
// tenants, the number of classification codes (at most 20); the potential
// formats have n = 1, so that the tenants fall into line 2.
int minimumRentGroupCount(SharedState& state, const ProjectionChoice& choice);

// ---------------------------------------------- gathered on the options screen

// The lag vacancy: the market-rent file's text read tenant line by tenant
// line (the tenant number, then one amount per month from the start month to
// 12 x analysis_years); every negative amount is added to row 3 of the
// analysis year of its month. Reading ends quietly at the first value
// missing. Labels lines 1 and 2 "GROSS RENTS" and "LESS LAG VACANCY".
void gatherLagVacancy(ProjectionAccumulator& accumulator, std::string_view marketRentText,
                      const AnalysisCalendar& calendar, int analysisYears);
// The gross potential rent: row 1 of year y is the area measure's series
// times the market rate's (entries 1.. of their lists). Labels line 1
// "GROSS POTENTIAL".
void gatherGrossPotential(ProjectionAccumulator& accumulator, const ResidentStore& store, int areaMeasure,
                          int marketRate, int analysisYears);

// ------------------------------------------------------- file preparation

// Every tenant in file order with its option records: minimum rent into the
// tenant's row, free rent, overage, recaptures, sales in thousands,
// recoveries gathered by name, free recoveries, alterations and
// commissions. Labels the lines of the selected tenants and of the
// classification codes.
void gatherTenantResults(Session& session, const ProjectionChoice& choice, ProjectionAccumulator& accumulator);
// The potential rents worked out from the gathered rows, or the label of the
// line of all (or the other) tenants.
void settlePotentialRents(SharedState& state, const ProjectionChoice& choice, ProjectionAccumulator& accumulator);
// The records to write, in code order, with the lines of negligible amounts
// left out and the background series (incomes, vacancy, expenses,
// management fee, capital expenditures) taken from the store.
std::vector<ProjectionRecord> projectionRecords(Session& session, const ProjectionChoice& choice,
                                                const ProjectionAccumulator& accumulator);

// The header line and one record line, each with its CR LF.
std::string projectionHeaderLine(Session& session, const ProjectionChoice& choice);
std::string projectionRecordLine(const ProjectionRecord& record, int firstYear, int lastYear);

// The whole file preparation: gathers the tenants into the accumulator
// (which holds what the options screen gathered), settles the potential
// rents and replaces the projection file whole. Returns the file's name.
std::string writeProjectionFile(Session& session, const ProjectionChoice& choice, ProjectionAccumulator& accumulator);

// ------------------------------------------------------- reading back

// The header of a projection file: first month, first year (calendar year
// - 1900), number of years, title and subtitle.
struct ProjectionHeader {
  int first_month = 1;
  int first_year = 0;
  int years = 0;
  std::string title;
  std::string subtitle;
};

// A record read back: its code, one amount per year of the file, its label.
struct ProjectionLine {
  int code = 0;
  std::vector<double> amounts;
  std::string label;  // 18 characters
};

struct ProjectionFileContent {
  ProjectionHeader header;
  std::vector<ProjectionLine> lines;
};

// The whole content of a projection file. A header that is not one (a
// month outside 1..12, years outside 1..31) or a record without its code,
// its amounts for every year and its quoted label is error 62 naming the
// line.
ProjectionFileContent readProjectionFile(std::string_view content);

// The header and a record line of a file written from amounts read back
// (the consolidated projection file), each with its CR LF.
std::string projectionHeaderText(const ProjectionHeader& header);
std::string projectionLineText(int code, const std::vector<double>& amounts, std::string_view label);

}  // namespace lr
