/*
 * Gathers the yearly results of the tenants and the background series into coded, labelled lines
 * of amounts, writes them as a text file and parses such a file back. Data moves in a fixed order:
 * the lag vacancy or gross potential goes into the accumulator first, gatherTenantResults adds the
 * tenants, settlePotentialRents reworks the first rent rows, and projectionRecords turns rows and
 * store series into records. writeProjectionFile runs the last three steps on the accumulator it
 * is given. Rows are added to and rewritten in place, so one accumulator serves one run. The
 * reader accepts just the layout the line writers produce, with a header whose year count fixes
 * the length of the records after it.
 */
#include "cashflow/projection_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "compute/monthly_files.h"
#include "compute/recovery_names.h"
#include "platform/dos_error.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"

namespace lr {

namespace {

namespace sm = store_map;

// Twenty classification lines plus the line of the other tenants fill the 21 minimum-rent rows
// exactly. A larger limit would run into the overage row.
inline constexpr int kMaxClassLines = 20;
inline constexpr int kMaxMiscIncomes = 10;
inline constexpr int kMaxExpenses = 50;
inline constexpr int kMaxCapitalExpenditures = 5;
inline constexpr int kVacancyCreditLossItem = 140;
inline constexpr int kSalesUnit = 1000;

// Returns the year unchanged so that the check can sit inside an index expression. The caller
// still subtracts 1 for the array position.
int checkedYear(int year) {
  if (year < 1 || year > kAnalysisYearCount) {
    throw DosError(dos::kSubscriptOutOfRange, "projection year " + std::to_string(year));
  }
  return year;
}

int checkedRow(int row) {
  if (row < 1 || row > ProjectionAccumulator::kRows) {
    throw DosError(dos::kSubscriptOutOfRange, "projection row " + std::to_string(row));
  }
  return row;
}

// A stored single as a whole number, held to the range of int.
int wholeOf(float value) {
  // The rounded value is clamped while still a long long, because narrowing first could wrap a
  // large value into a plausible small one.
  const long long whole = roundHalfAway(static_cast<double>(value));
  return static_cast<int>(std::clamp<long long>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Held to 1..12 so that 13 - month and month - 1, the month weights of addIncomeOrExpense, stay
// non-negative and add up to 12.
int startMonthOf(SharedState& state) { return std::clamp<int>(state.start_month(), 1, 12); }

ProjectionYears storeSeries(const ResidentStore& store, StoreArray<float> series) {
  ProjectionYears years{};
  // A series shorter than 31 entries leaves the later years at 0, and entries beyond 31 are
  // ignored.
  for (int i = 0; i < kAnalysisYearCount && i < series.count; ++i) {
    years[static_cast<std::size_t>(i)] = store.get(series[i]);
  }
  return years;
}

// ----------------------------------------------------------- the tenants

// The minimum-rent row of a tenant: its own line when it is selected or its
// classification code has one, else the line of all (or the other) tenants.
int minimumRentRowOf(const ProjectionChoice& choice, int groups, int tenantNumber, const TenantRecord& base) {
  const int others = groups + 1;
  switch (choice.minimum_rent_mode) {
    case MinimumRentLineMode::ALL_TENANTS_GROUPED:
      return 1;
    case MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY: {
      // A potential format has one group, so the tenants land in row 2 here. Row 1 stays free for
      // the potential and row 3 for the lag vacancy.
      if (choice.potential_rent_mode != PotentialRentMode::NO_POTENTIAL) return others;
      const auto& selected = choice.selected_tenants;
      const auto found = std::find(selected.begin(), selected.end(), tenantNumber);
      if (found == selected.end()) return others;
      const int line = static_cast<int>(found - selected.begin()) + 1;
      return line <= groups ? line : others;
    }
    case MinimumRentLineMode::PRIMARY_CLASS_GROUPS:
    case MinimumRentLineMode::SECONDARY_CLASS_GROUPS: {
      const int element = choice.minimum_rent_mode == MinimumRentLineMode::PRIMARY_CLASS_GROUPS
                              ? lease_int::kPrimaryClass
                              : lease_int::kSecondaryClass;
      const int code = base.leaseInt(element);
      // A code without a line of its own (none, or beyond the codes listed)
      // goes with the other tenants.
      return code >= 1 && code <= groups ? code : others;
    }
  }
  // Reached when the mode holds a value outside the enumeration.
  return others;
}

// The recovery line of results code `code` of a record, by its descriptor.
int recoveryLineOf(Session& session, const TenantRecord& tenant, int descriptor, ProjectionAccumulator& accumulator) {
  // A descriptor that names no recovery is reported with the other recoveries.
  const std::optional<std::string> name = recoveryIdentifierName(session.store, tenant, descriptor);
  if (!name) return accumulator.otherRecoveriesLine();
  // Names are compared after being cut to 18 characters, so two recoveries that differ only beyond
  // that width share one line.
  return accumulator.recoveryLineOf(projectionLabel(*name));
}

// Adds one record, base or option, to the rows. Everything is added rather than assigned, so the
// records of one tenant, and the tenants sharing a line, sum up.
void addResults(Session& session, const TenantRecord& tenant, int minimumRentRow, int years,
                ProjectionAccumulator& accumulator) {
  auto result = [&](RevenueCode code, int year) { return tenant.result(codeNumber(code), year); };
  for (int year = 1; year <= years; ++year) {
    const auto y = static_cast<std::size_t>(year - 1);
    accumulator.at(minimumRentRow, year) += result(RevenueCode::MINIMUM_RENT, year);
    accumulator.free_rent[y] += result(RevenueCode::FREE_RENT, year);
    accumulator.at(ProjectionAccumulator::kOverageRow, year) += result(RevenueCode::PERCENTAGE_RENT, year);
    accumulator.at(ProjectionAccumulator::kRecapturesRow, year) += result(RevenueCode::RECAPTURES, year);
    // Sales are kept in thousands to match their label: 2,500,000 is added as 2,500. The 1-unit
    // threshold for writing the line therefore means 1,000 of sales.
    accumulator.at(ProjectionAccumulator::kSalesRow, year) +=
        result(RevenueCode::SALES_VOLUME, year) / static_cast<float>(kSalesUnit);
  }
  for (int code = kFirstRecoveryCode; code <= kLastRecoveryCode; ++code) {
    const int descriptor = wholeOf(tenant.resultDescriptor(code));
    // The first descriptor that rounds to 0 ends the recoveries of the record, and the codes after
    // it are not looked at.
    if (descriptor == 0) break;
    // Looked up once per code, since the lookup may claim a free line. A line claimed for amounts
    // that are all 0 keeps its name but is left out by projectionRecords.
    const int line = recoveryLineOf(session, tenant, descriptor, accumulator);
    const int row = ProjectionAccumulator::recoveryRow(line);
    for (int year = 1; year <= years; ++year) accumulator.at(row, year) += tenant.result(code, year);
  }
  for (int year = 1; year <= years; ++year) {
    const auto y = static_cast<std::size_t>(year - 1);
    accumulator.at(ProjectionAccumulator::kFreeRecoveriesRow, year) += result(RevenueCode::FREE_RECOVERIES, year);
    accumulator.alterations[y] += result(RevenueCode::ALTERATIONS, year);
    accumulator.commissions[y] += result(RevenueCode::COMMISSIONS, year);
  }
}

// ------------------------------------------------------------ the records

class RecordList {
 public:
  // The years are those of the whole analysis, not of the selected range. A line that matters only
  // outside the selection is still written, with small or zero amounts.
  explicit RecordList(int years) : years_(years) {}

  // A line of tenant results or background amounts: written when some
  // analysis year has an amount of at least 1 either way.
  bool significant(const ProjectionYears& amounts) const {
    for (int year = 1; year <= years_; ++year) {
      if (std::fabs(amounts[static_cast<std::size_t>(year - 1)]) >= 1.0f) return true;
    }
    return false;
  }
  // The vacancy and management fee lines: written when some of the 31 years is not 0.
  static bool anyNonZero(const ProjectionYears& amounts) {
    return std::any_of(amounts.begin(), amounts.end(), [](float amount) { return amount != 0.0f; });
  }

  void add(int code, const ProjectionYears& amounts, std::string_view label) {
    records_.push_back(ProjectionRecord{code, amounts, projectionLabel(label)});
  }
  // The single lines.
  void addIfSignificant(ProjectionLineCode code, const ProjectionYears& amounts, std::string_view label) {
    if (significant(amounts)) add(codeNumber(code), amounts, label);
  }

  // Moves the records out, so this is the last call made on a list.
  std::vector<ProjectionRecord> take() { return std::move(records_); }

 private:
  int years_;
  std::vector<ProjectionRecord> records_;
};

// A sequence of codes: each line written takes the next one.
class CodeSequence {
 public:
  // The step comes from codeStep, so a sequence started at a single-line code would give the same
  // code again and again.
  explicit CodeSequence(ProjectionLineCode first) : next_(codeNumber(first)), step_(codeStep(first)) {}
  // Called just when a line is really written, which keeps the codes free of gaps: the first three
  // expense lines get 2820, 2825 and 2830, whichever expenses they are.
  int take() {
    const int code = next_;
    next_ += step_;
    return code;
  }

 private:
  int next_;
  int step_;
};

// A miscellaneous income or an expense: the first year prorated to the
// months of a calendar analysis that starts after January, or the calendar
// years turned into fiscal years, unless the item is a percentage of the
// cash flow (already in the analysis years).
void addIncomeOrExpense(Session& session, RecordList& records, CodeSequence& codes, int item, std::string_view name,
                        int years) {
  SharedState& state = session.state;
  const noi_series::ItemInputs inputs = noi_series::readItemInputs(session.store, item);
  ProjectionYears amounts = noi_series::readItemSeries(session.store, item);
  const bool percentOfCashFlow =
      sm::noiInputMethodOf(inputs[sm::kInputMethodElement]) == sm::NoiInputMethod::PERCENT_OF_CASH_FLOW;
  const int startMonth = startMonthOf(state);
  // The two weights always add up to 12. An analysis starting in April (4) has 9 months in its
  // first calendar year, and each fiscal year takes 3 months from the following one.
  const float firstMonths = static_cast<float>(13 - startMonth);
  const float laterMonths = static_cast<float>(startMonth - 1);
  if (!percentOfCashFlow && state.fiscal_year_flag() == 0 && startMonth != 1) {
    // With an April start, a first-year amount of 12,000 becomes 12,000 x 9 / 12 = 9,000. Later
    // calendar years are full and stay as they are.
    amounts[0] = amounts[0] * firstMonths / 12.0f;
  }
  // Tested after the proration but before the fiscal conversion. Returning here takes no code, so
  // the next line written gets it.
  if (!records.significant(amounts)) return;
  if (!percentOfCashFlow && state.fiscal_year_flag() == 1) {
    // Each conversion reads the following year, so year 31, which has none in the array, keeps its
    // calendar amount.
    const int lastConverted = std::min(years, kAnalysisYearCount - 1);
    for (int year = 1; year <= lastConverted; ++year) {
      const auto y = static_cast<std::size_t>(year - 1);
      // Going upward matters, because entry y + 1 must still hold its calendar amount when it is
      // read. With an April start, 12,000 followed by 24,000 gives (12,000 x 9 + 24,000 x 3) / 12
      // = 15,000. A January start has a second weight of 0 and changes nothing.
      amounts[y] = (amounts[y] * firstMonths + amounts[y + 1] * laterMonths) / 12.0f;
    }
  }
  records.add(codes.take(), amounts, name);
}

}  // namespace

// The steps keep each full sequence below the next code: 21 rent lines end at 2040, before 2045;
// 21 recoveries and the free recoveries end at 2235, before 2380; 50 expenses and the management
// fee end at 3070, before 3090. Raising a step or a line limit needs this checked again.
int codeStep(ProjectionLineCode code) {
  switch (code) {
    case ProjectionLineCode::MINIMUM_RENT:
    case ProjectionLineCode::CAPITAL_EXPENDITURE:
      return 10;
    case ProjectionLineCode::RECOVERY:
    case ProjectionLineCode::EXPENSE:
      return 5;
    case ProjectionLineCode::MISC_INCOME:
      return 2;
    default:
      return 0;
  }
}

// The width is settled before the quotes are replaced one for one, so the result keeps its 18
// characters. Applying it again to a finished label changes nothing, which lets both the gathering
// and the writing steps call it.
std::string projectionLabel(std::string_view text) {
  std::string label(text.substr(0, std::min<std::size_t>(text.size(), kProjectionLabelWidth)));
  label.resize(kProjectionLabelWidth, ' ');
  return quotable(std::move(label));
}

// ------------------------------------------------------------ accumulator

float& ProjectionAccumulator::at(int rowNumber, int year) {
  // Both numbers are checked before they become positions, so a bad row or year raises an error
  // instead of reaching a neighbouring amount.
  return rows[static_cast<std::size_t>(checkedRow(rowNumber) - 1)][static_cast<std::size_t>(checkedYear(year) - 1)];
}

float ProjectionAccumulator::at(int rowNumber, int year) const {
  return rows[static_cast<std::size_t>(checkedRow(rowNumber) - 1)][static_cast<std::size_t>(checkedYear(year) - 1)];
}

ProjectionYears& ProjectionAccumulator::row(int rowNumber) {
  return rows[static_cast<std::size_t>(checkedRow(rowNumber) - 1)];
}

const ProjectionYears& ProjectionAccumulator::row(int rowNumber) const {
  return rows[static_cast<std::size_t>(checkedRow(rowNumber) - 1)];
}

std::string& ProjectionAccumulator::minimumRentLabel(int line) {
  if (line < 1 || line > kMinimumRentLines) {
    throw DosError(dos::kSubscriptOutOfRange, "minimum rent line " + std::to_string(line));
  }
  return minimum_rent_labels[static_cast<std::size_t>(line - 1)];
}

int ProjectionAccumulator::recoveryLineOf(std::string_view name) {
  for (int line = 1; line <= kRecoveryLines; ++line) {
    std::optional<std::string>& held = recovery_names[static_cast<std::size_t>(line - 1)];
    if (!held) {
      held = std::string(name);
      return line;
    }
    if (*held == name) return line;
  }
  return otherRecoveriesLine();
}

int ProjectionAccumulator::otherRecoveriesLine() {
  recovery_names[kRecoveryLines - 1] = std::string(projection_label::kOtherRecoveries);
  return kRecoveryLines;
}

// ---------------------------------------------------------------- choice

std::string projectionFileName(const SharedState& state) { return state.projectFile(".KYV"); }

int projectionYearCount(SharedState& state) { return std::clamp<int>(state.analysis_years(), 0, kAnalysisYearCount); }

int minimumRentGroupCount(SharedState& state, const ProjectionChoice& choice) {
  switch (choice.minimum_rent_mode) {
    case MinimumRentLineMode::ALL_TENANTS_GROUPED:
      return 0;
    case MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY:
      if (choice.potential_rent_mode != PotentialRentMode::NO_POTENTIAL) return 1;
      return std::min(static_cast<int>(choice.selected_tenants.size()), kMaxProjectionTenants);
    case MinimumRentLineMode::PRIMARY_CLASS_GROUPS:
      return std::clamp<int>(state.primary_class_count(), 0, kMaxClassLines);
    case MinimumRentLineMode::SECONDARY_CLASS_GROUPS:
      return std::clamp<int>(state.secondary_class_count(), 0, kMaxClassLines);
  }
  return 0;
}

// ------------------------------------------------- options-screen amounts

void gatherLagVacancy(ProjectionAccumulator& accumulator, std::string_view marketRentText,
                      const AnalysisCalendar& calendar, int analysisYears) {
  const int years = std::clamp(analysisYears, 0, kAnalysisYearCount);
  const int startMonth = std::clamp(calendar.start_month, 1, 12);
  // Months are numbered on from January of the first calendar year, so a 10-year analysis from
  // April runs from month 4 to 120, which is 117 amounts per tenant.
  const MonthIndex lastMonth = 12 * years;
  CsvReader reader{std::string(marketRentText)};
  bool reading = true;
  while (reading && !reader.atEnd()) {
    // The text is read as one stream of numbers, so the months and years given must match those it
    // was written with. Otherwise an amount would be taken for a tenant number and the rest would
    // shift.
    if (!reader.number()) break;  // the tenant number
    for (MonthIndex month = startMonth; month <= lastMonth; ++month) {
      const std::optional<double> amount = reader.number();
      if (!amount) {
        // Clears the outer condition as well, since the break leaves just the month loop. Amounts
        // added before the missing value stay in the row.
        reading = false;
        break;
      }
      // Positive months are not vacancy. The negative sign is kept in row 3, and
      // settlePotentialRents relies on it.
      if (*amount >= 0) continue;
      const int year = calendar.yearOfMonth(month);
      // A month whose analysis year falls outside the analysis is read, to keep the stream in
      // step, but not added.
      if (year < 1 || year > years) continue;
      accumulator.at(ProjectionAccumulator::kLagVacancyRow, year) += static_cast<float>(*amount);
    }
  }
  accumulator.minimumRentLabel(1) = projection_label::kGrossRents;
  accumulator.minimumRentLabel(2) = projection_label::kLessLagVacancy;
}

void gatherGrossPotential(ProjectionAccumulator& accumulator, const ResidentStore& store, int areaMeasure,
                          int marketRate, int analysisYears) {
  const int years = std::clamp(analysisYears, 0, kAnalysisYearCount);
  // A measure or rate without an item counts as a series of zeros, which makes the gross potential
  // 0.
  const auto areaItem = sm::itemOf(sm::NoiCategory::AREA_MEASURES, areaMeasure);
  const auto rateItem = sm::itemOf(sm::NoiCategory::MARKET_RATES, marketRate);
  const noi_series::YearlySeries area = areaItem ? noi_series::readItemSeries(store, *areaItem) : noi_series::YearlySeries{};
  const noi_series::YearlySeries rate = rateItem ? noi_series::readItemSeries(store, *rateItem) : noi_series::YearlySeries{};
  for (int year = 1; year <= years; ++year) {
    const auto y = static_cast<std::size_t>(year - 1);
    // Assigned, not added, so choosing another measure or rate replaces the row. An area of 50,000
    // at a rate of 12 gives 600,000.
    accumulator.at(1, year) = noi_series::storableSingle(area[y] * rate[y]);
  }
  accumulator.minimumRentLabel(1) = projection_label::kGrossPotential;
}

// ------------------------------------------------------- file preparation

void gatherTenantResults(Session& session, const ProjectionChoice& choice, ProjectionAccumulator& accumulator) {
  SharedState& state = session.state;
  const int years = projectionYearCount(state);
  const int groups = minimumRentGroupCount(state, choice);
  if (choice.minimum_rent_mode == MinimumRentLineMode::PRIMARY_CLASS_GROUPS ||
      choice.minimum_rent_mode == MinimumRentLineMode::SECONDARY_CLASS_GROUPS) {
    const sm::StoreTextArray& names = choice.minimum_rent_mode == MinimumRentLineMode::PRIMARY_CLASS_GROUPS
                                          ? sm::kPrimaryClassNames
                                          : sm::kSecondaryClassNames;
    // The classification labels come from the store and are set for all codes, used or not. Lines
    // without amounts are dropped later along with their labels.
    for (int code = 1; code <= groups; ++code) {
      accumulator.minimumRentLabel(code) = projectionLabel(session.store.get(names.name(code)));
    }
  }

  TenantFile file = TenantFile::ofProject(session);
  const int tenants = std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants);
  for (int tenantNumber = 1; tenantNumber <= tenants; ++tenantNumber) {
    const std::optional<int> baseRecord = file.tenantRecord(state, tenantNumber);
    // A tenant number without a base record adds nothing, and the tenants after it keep their
    // numbers.
    if (!baseRecord) continue;
    // The base record and at most ten option records, stopping at a link
    // back to a record already read.
    const OptionChain chain = file.optionChain(*baseRecord);
    // Chosen from the base record and kept for the options, so that the rent of an option stays on
    // its tenant's line even when the option record carries another classification code.
    int minimumRentRow = 0;
    for (std::size_t i = 0; i < chain.records.size(); ++i) {
      const TenantRecord tenant = file.read(chain.records[i]);
      if (i == 0) {
        minimumRentRow = minimumRentRowOf(choice, groups, tenantNumber, tenant);
        // Only a tenant with a line of its own names it. The shared line is labelled by
        // settlePotentialRents.
        if (choice.minimum_rent_mode == MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY && minimumRentRow <= groups &&
            choice.potential_rent_mode == PotentialRentMode::NO_POTENTIAL) {
          accumulator.minimumRentLabel(minimumRentRow) = projectionLabel(tenant.name());
        }
      }
      addResults(session, tenant, minimumRentRow, years, accumulator);
    }
  }
}

// To be run once, after the tenants are gathered, because the potential formats overwrite the rows
// they read. They also need the tenants' rents in row 2, which minimumRentRowOf ensures for
// tenants shown separately.
void settlePotentialRents(SharedState& state, const ProjectionChoice& choice, ProjectionAccumulator& accumulator) {
  const int years = projectionYearCount(state);
  switch (choice.potential_rent_mode) {
    case PotentialRentMode::GROSS_POTENTIAL:
      accumulator.minimumRentLabel(2) = projection_label::kLostPotential;
      for (int year = 1; year <= years; ++year) accumulator.at(2, year) -= accumulator.at(1, year);
      return;
    case PotentialRentMode::LAG_VACANCY_DISPLAY:
      for (int year = 1; year <= years; ++year) {
        const float lagVacancy = accumulator.at(ProjectionAccumulator::kLagVacancyRow, year);
        accumulator.at(1, year) = accumulator.at(2, year) - lagVacancy;
        accumulator.at(2, year) = lagVacancy;
        accumulator.at(ProjectionAccumulator::kLagVacancyRow, year) = 0.0f;
      }
      return;
    case PotentialRentMode::NO_POTENTIAL:
      break;
  }
  const int groups = minimumRentGroupCount(state, choice);
  // The single line is called all tenants only in the grouped mode. With no tenant selected, or no
  // classification code defined, it is labelled as the other tenants although it holds everyone.
  accumulator.minimumRentLabel(groups + 1) = groups == 0 && choice.minimum_rent_mode ==
                                                                  MinimumRentLineMode::ALL_TENANTS_GROUPED
                                                 ? projection_label::kAllTenants
                                                 : projection_label::kOtherTenants;
}

// The blocks below run in ascending code order, which is the order of the records in the file, so
// a new line belongs at the place of its code.
std::vector<ProjectionRecord> projectionRecords(Session& session, const ProjectionChoice& choice,
                                                const ProjectionAccumulator& accumulator) {
  SharedState& state = session.state;
  const ResidentStore& store = session.store;
  const int years = projectionYearCount(state);
  RecordList records(years);

  CodeSequence minimumRentCodes(ProjectionLineCode::MINIMUM_RENT);
  const int minimumRentLines = minimumRentGroupCount(state, choice) + 1;
  for (int line = 1; line <= minimumRentLines; ++line) {
    // The code follows the lines written, not the row: if rows 1 and 3 have amounts and row 2 has
    // none, they get 1840 and 1850.
    if (records.significant(accumulator.row(line))) {
      records.add(minimumRentCodes.take(), accumulator.row(line),
                  accumulator.minimum_rent_labels[static_cast<std::size_t>(line - 1)]);
    }
  }
  records.addIfSignificant(ProjectionLineCode::FREE_RENT, accumulator.free_rent, projection_label::kFreeRent);

  CodeSequence recoveryCodes(ProjectionLineCode::RECOVERY);
  for (int line = 1; line <= ProjectionAccumulator::kRecoveryLines; ++line) {
    const std::optional<std::string>& name = accumulator.recovery_names[static_cast<std::size_t>(line - 1)];
    const ProjectionYears& amounts = accumulator.row(ProjectionAccumulator::recoveryRow(line));
    if (name && records.significant(amounts)) records.add(recoveryCodes.take(), amounts, *name);
  }
  const ProjectionYears& freeRecoveries = accumulator.row(ProjectionAccumulator::kFreeRecoveriesRow);
  if (records.significant(freeRecoveries)) {
    // Continues the recovery codes. After three recoveries at 2130, 2135 and 2140 the free
    // recoveries get 2145.
    records.add(recoveryCodes.take(), freeRecoveries, projection_label::kFreeRecoveries);
  }

  records.addIfSignificant(ProjectionLineCode::OVERAGE_RENT, accumulator.row(ProjectionAccumulator::kOverageRow),
                           projection_label::kOverageRent);
  records.addIfSignificant(ProjectionLineCode::RECAPTURES, accumulator.row(ProjectionAccumulator::kRecapturesRow),
                           projection_label::kRecaptures);

  // The vacancy and the management fee are taken from the store as they stand, without the
  // proration or fiscal conversion that incomes and expenses get.
  const ProjectionYears vacancy = storeSeries(store, sm::kAnnualVacancyLoss);
  if (RecordList::anyNonZero(vacancy)) {
    const bool creditLoss = noi_series::readItemInputs(store, kVacancyCreditLossItem)[sm::kTreatmentElement] == 1.0f;
    records.add(codeNumber(ProjectionLineCode::VACANCY), vacancy,
                creditLoss ? projection_label::kCreditLoss : projection_label::kVacancyAllowance);
  }

  records.addIfSignificant(ProjectionLineCode::SALES_VOLUME, accumulator.row(ProjectionAccumulator::kSalesRow),
                           projection_label::kSalesVolume);

  CodeSequence incomeCodes(ProjectionLineCode::MISC_INCOME);
  const int incomes = std::clamp<int>(state.misc_income_count(), 0, kMaxMiscIncomes);
  for (int n = 1; n <= incomes; ++n) {
    // The item is used without a test for a missing one, relying on the clamped count to keep n
    // within its category. The expense and capital loops do the same.
    const int item = *sm::itemOf(sm::NoiCategory::MISC_INCOMES, n);
    addIncomeOrExpense(session, records, incomeCodes, item, store.get(sm::kMiscIncomeNames.name(n)), years);
  }

  CodeSequence expenseCodes(ProjectionLineCode::EXPENSE);
  const int expenses = std::clamp<int>(state.expense_count(), 0, kMaxExpenses);
  for (int n = 1; n <= expenses; ++n) {
    const int item = *sm::itemOf(sm::NoiCategory::EXPENSES, n);
    const float treatment = noi_series::readItemInputs(store, item)[sm::kTreatmentElement];
    // Expenses with another treatment are skipped before a code is taken, so they leave no gap in
    // the sequence.
    if (sm::expenseTreatmentOf(treatment) != sm::ExpenseTreatment::CHARGED_AGAINST_NOI) continue;
    addIncomeOrExpense(session, records, expenseCodes, item, store.get(sm::kExpenseReferenceNames.name(n)), years);
  }
  const ProjectionYears managementFee = storeSeries(store, sm::kAnnualManagementFee);
  if (RecordList::anyNonZero(managementFee)) {
    records.add(expenseCodes.take(), managementFee, projection_label::kManagementFee);
  }

  records.addIfSignificant(ProjectionLineCode::ALTERATIONS, accumulator.alterations, projection_label::kAlterations);
  records.addIfSignificant(ProjectionLineCode::COMMISSIONS, accumulator.commissions, projection_label::kCommissions);

  CodeSequence capitalCodes(ProjectionLineCode::CAPITAL_EXPENDITURE);
  const int capitalExpenditures = std::clamp<int>(state.capital_expenditure_count(), 0, kMaxCapitalExpenditures);
  for (int n = 1; n <= capitalExpenditures; ++n) {
    const int item = *sm::itemOf(sm::NoiCategory::CAPITAL_EXPENDITURES, n);
    // Capital expenditures are also written as stored, with no adjustment for the start month or
    // fiscal years.
    const ProjectionYears amounts = noi_series::readItemSeries(store, item);
    if (records.significant(amounts)) {
      records.add(capitalCodes.take(), amounts, store.get(sm::kCapitalExpenditureNames.name(n)));
    }
  }
  return records.take();
}

std::string projectionHeaderLine(Session& session, const ProjectionChoice& choice) {
  SharedState& state = session.state;
  const bool calendarYears = state.fiscal_year_flag() == 0;
  // Only the first calendar year can start partway through, so a selection beginning later starts
  // in January. Fiscal years all begin in the start month.
  const int firstMonth = choice.first_year > 1 && calendarYears ? 1 : state.start_month();
  // Both numbers count from their first year, hence the - 1: a start year of 95 and a selection
  // from analysis year 3 give 97.
  const int firstYear = choice.first_year + state.start_year() - 1;
  const int yearCount = choice.last_year - choice.first_year + 1;
  std::string title = trimmedRight(session.store.get(sm::kProjectTitle));
  // A blank title is written as one space, so the quoted field is not empty. projectionHeaderText
  // follows the same rule.
  if (title.empty()) title = " ";
  std::string subtitle = "PRO FORMA ANALYSIS";
  if (state.fiscal_year_flag() == 1) subtitle += " (FISCAL BASIS)";
  std::string line = formatTemplate("##_,###_,##_,", firstMonth, firstYear, yearCount);
  line += '"' + quotable(std::move(title)) + "\",\"" + subtitle + "\"\r\n";
  return line;
}

std::string projectionRecordLine(const ProjectionRecord& record, int firstYear, int lastYear) {
  std::string line = formatTemplate("####", record.code);
  // The range is cut to the array, but the year count in the header is not. The selection must lie
  // within 1..31, or the record would hold fewer amounts than the header announces and
  // readProjectionFile would reject it.
  for (int year = std::max(firstYear, 1); year <= std::min(lastYear, kAnalysisYearCount); ++year) {
    appendAmount(line, record.amounts[static_cast<std::size_t>(year - 1)]);
  }
  line += ",\"" + projectionLabel(record.label) + "\"\r\n";
  return line;
}

// ------------------------------------------------------- reading back

namespace {

// The text between the first pair of double quotes from `from` on, and the
// position after it; nullopt when there is none.
std::optional<std::pair<std::string, std::size_t>> quotedText(std::string_view line, std::size_t from) {
  const std::size_t open = line.find('"', from);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  // The position after the closing quote lets a second call find the next field, as the header
  // does for its subtitle. A double quote inside a text would end it early, which is why the
  // writers replace them.
  return std::pair{std::string(line.substr(open + 1, close - open - 1)), close + 1};
}

// Declared as not returning, so the code after a failed check can use the optional values without
// testing them again.
[[noreturn]] void damagedLine(int lineNumber) {
  throw DosError(dos::kInputPastEnd, "line " + std::to_string(lineNumber) + " of the projection file");
}

}  // namespace

ProjectionFileContent readProjectionFile(std::string_view content) {
  ProjectionFileContent file;
  int lineNumber = 0;
  bool header = true;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = trimmedField(content.substr(0, end));
    // A last line without a line feed is still read, and the remaining text then becomes empty to
    // end the loop.
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    // Counted before blank lines are skipped, so an error names the line as it stands in the file.
    ++lineNumber;
    // The character 1A hex is the DOS end-of-file mark. A line holding just that is passed over
    // like a blank one.
    if (line.empty() || line == "\x1a") continue;
    const std::size_t quote = line.find('"');
    if (quote == std::string_view::npos) damagedLine(lineNumber);
    std::string_view numbers = trimmedField(line.substr(0, quote));
    if (numbers.empty() || numbers.back() != ',') damagedLine(lineNumber);
    // The comma before the first quote separates the numbers from the text. It is required, then
    // removed so that it does not count as the start of another number.
    numbers.remove_suffix(1);
    const std::optional<std::vector<double>> values = readNumberList(numbers);
    if (!values) damagedLine(lineNumber);
    // The first line that is not blank must be the header, because the records are checked against
    // its year count.
    if (header) {
      header = false;
      const auto title = quotedText(line, quote);
      const auto subtitle = title ? quotedText(line, title->second) : std::nullopt;
      if (values->size() != 3 || !subtitle) damagedLine(lineNumber);
      ProjectionHeader& h = file.header;
      h.first_month = static_cast<int>((*values)[0]);
      h.first_year = static_cast<int>((*values)[1]);
      h.years = static_cast<int>((*values)[2]);
      if (h.first_month < 1 || h.first_month > 12 || h.years < 1 || h.years > kAnalysisYearCount || h.first_year < 0 ||
          h.first_year > 199) {
        damagedLine(lineNumber);
      }
      h.title = title->first;
      h.subtitle = subtitle->first;
      continue;
    }
    const auto label = quotedText(line, quote);
    // One number for the code and one per year: a file of 10 years needs exactly 11 in each
    // record.
    if (!label || values->size() != static_cast<std::size_t>(file.header.years) + 1) damagedLine(lineNumber);
    ProjectionLine record;
    record.code = static_cast<int>((*values)[0]);
    record.amounts.assign(values->begin() + 1, values->end());
    record.label = projectionLabel(label->first);
    file.lines.push_back(std::move(record));
  }
  if (header) damagedLine(lineNumber + 1);
  return file;
}

std::string projectionHeaderText(const ProjectionHeader& header) {
  std::string title = header.title.empty() ? " " : header.title;
  return formatTemplate("##_,###_,##_,", header.first_month, header.first_year, header.years) + '"' +
         quotable(std::move(title)) + "\",\"" + quotable(header.subtitle) + "\"\r\n";
}

// Writes every amount given, without cutting to a range, so the caller must pass as many as the
// header has years.
std::string projectionLineText(int code, const std::vector<double>& amounts, std::string_view label) {
  std::string line = formatTemplate("####", code);
  for (const double amount : amounts) appendAmount(line, amount);
  return line + ",\"" + projectionLabel(label) + "\"\r\n";
}

// The accumulator is changed in place, and a second call with the same one would add the tenants
// again. The text is complete before the file is replaced, so an error while gathering leaves the
// earlier file as it was.
std::string writeProjectionFile(Session& session, const ProjectionChoice& choice, ProjectionAccumulator& accumulator) {
  gatherTenantResults(session, choice, accumulator);
  settlePotentialRents(session.state, choice, accumulator);
  std::string text = projectionHeaderLine(session, choice);
  for (const ProjectionRecord& record : projectionRecords(session, choice, accumulator)) {
    text += projectionRecordLine(record, choice.first_year, choice.last_year);
  }
  const std::string name = projectionFileName(session.state);
  session.drives().replaceText(name, text);
  return name;
}

}  // namespace lr
