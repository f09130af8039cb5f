/*
 * Applies the changes held in a ReplacementSpec to a tenant's lease records and writes back those
 * that differ. updateTenant drives the work: base lease changes go to the base record, renewal
 * changes to the last record of its option chain. Figures copied from other tenants come in
 * through ReferenceValues, which referenceValues fills beforehand. Many lease fields hold either
 * an amount or, when negative, the number of a market or growth rate, and much of the checking
 * here keeps the two apart. In the spec, menu choices are held one too high so that 0 can mean no
 * change, while many amounts use kUnchanged for that.
 */
#include "tenants/search_replace_updates.h"

#include <algorithm>
#include <cmath>

namespace lr::search_replace {

namespace {

namespace ls = lease_single;
namespace ra = renewal_attribute;

constexpr int kGrowthRateItems = 75;   // growth rate n is NOI item 75 + n
constexpr int kMarketRateItems = 107;  // market rate n is NOI item 107 + n
// A stored rent or volume from -32 to -1 names a market rate; -5 is rate 5.
constexpr int kMarketReferences = 32;

// Zero counts as given, so a field can be set to 0. The test is exact and needs kUnchanged to be
// passed on unaltered.
bool given(float value) { return value != kUnchanged; }

// The rent field of item 2: the initial rent of the step form, else the
// rent of lease year 1.
int rentField(const TenantRecord& record) {
  return record.leaseSingle(ls::kMinimumRentForm) == 2.0f ? ls::kRentYearCountOrInitialRent
                                                           : ls::rentOfLeaseYear(1);
}

float series(const ProjectContext& project, int item, int year) {
  // Years outside 1 to 31 take the nearest end of the series, and a project without a series
  // function gives 0.
  return project.series ? project.series(item, std::clamp(year, 1, 31)) : 0.0f;
}

void applyRent(TenantRecord& record, const ReplacementSpec& spec) {
  const int field = rentField(record);
  const float rent = record.leaseSingle(field);
  switch (spec.rentKind) {
    case RentChangeKind::MARKET_RATE:
      // Stored negated to mark it as a reference: rate 5 becomes -5.
      record.setLeaseSingle(field, -spec.rentNumber);
      break;
    case RentChangeKind::VALUE:
      record.setLeaseSingle(field, spec.rentNumber);
      break;
    case RentChangeKind::PERCENT:
      // References are negative and must not be scaled, or they would point at another rate. A
      // rent of 20 with 5 percent becomes 21.
      if (rent > 0.0f) record.setLeaseSingle(field, rent * (1.0f + spec.rentNumber / 100.0f));
      break;
    case RentChangeKind::INCREMENT:
      // A sum below zero is refused because it would read as a reference: 10 with -12 leaves the
      // rent at 10.
      if (rent >= 0.0f && rent + spec.rentNumber >= 0.0f) record.setLeaseSingle(field, rent + spec.rentNumber);
      break;
    case RentChangeKind::UNCHANGED:
      break;
  }
  const float months = record.leaseSingle(ls::kFreeRentMonths);
  switch (spec.freeRentKind) {
    case FreeRentChangeKind::MONTHS:
      record.setLeaseSingle(ls::kFreeRentMonths, spec.freeRentMonths);
      break;
    case FreeRentChangeKind::PLUS_MINUS:
      // Months are added to an amount only, never to a reference.
      if (months >= 0.0f) record.setLeaseSingle(ls::kFreeRentMonths, std::max(0.0f, months + spec.freeRentMonths));
      break;
    case FreeRentChangeKind::UNCHANGED:
      break;
  }
}

void applyFreeRecoveries(TenantRecord& record, const FreeRecoveriesChange& change, int choiceField, int firstCenter) {
  if (change.choice == 0) return;
  // Choice 1 stores 0, choice 2 stores 1. The three cost centers go along with the choice, so the
  // old ones do not survive it.
  record.setLeaseSingle(choiceField, static_cast<float>(change.choice - 1));
  for (int i = 0; i < 3; ++i) {
    record.setLeaseSingle(firstCenter + i, static_cast<float>(change.costCenters[static_cast<std::size_t>(i)]));
  }
}

// The group is three adjacent fields: choice, value and standard. The value is written together
// with a choice and ignored without one; the standard can change by itself.
void applyFeeGroup(TenantRecord& record, const FeeGroupChange& group, int firstField) {
  if (given(group.choice)) {
    record.setLeaseSingle(firstField, group.choice);
    record.setLeaseSingle(firstField + 1, group.value);
  }
  if (given(group.standard)) record.setLeaseSingle(firstField + 2, group.standard);
}

void applyFees(TenantRecord& record, const AlterationsCommissionsChange& change, int commissionsField,
               int alterationsField) {
  applyFeeGroup(record, change.commissions, commissionsField);
  applyFeeGroup(record, change.alterations, alterationsField);
}

// Item 3, the changes: the delete mark, the final growth, the initial
// volume, the changes of years 2 to 6, and the gaps up to the last change.
void applySalesChanges(TenantRecord& record, const SalesChange& sales, const ProjectContext& project) {
  // Runs before the new figures are stored, since it would wipe them otherwise. The range starts
  // at the year count, so that becomes 0 too, and it relies on the count and the year fields being
  // adjacent and in order.
  if (sales.deleteChanges) {
    for (int field = ls::kSalesYearCount; field <= ls::salesOfYear(5); ++field) record.setLeaseSingle(field, 0.0f);
  }
  const float growth = sales.rows[6];
  if (given(growth)) record.setLeaseSingle(ls::kSalesGrowth, growth);
  const float initial = sales.rows[0];
  const float volume = record.leaseSingle(ls::kInitialSales);
  if (given(initial)) {
    // Above -1 the entry is a fractional change of an existing amount: 0.05 turns 200 into 210.
    // From -32 to -1 it is a market rate and replaces whatever is there. A fraction given for a
    // volume that is zero or a reference is dropped.
    if (volume > 0.0f && initial > -1.0f) {
      record.setLeaseSingle(ls::kInitialSales, volume * (initial + 1.0f));
    } else if (initial >= -static_cast<float>(kMarketReferences) && initial <= -1.0f) {
      record.setLeaseSingle(ls::kInitialSales, initial);
    }
  }
  int last = 0;
  for (int i = 1; i <= 5; ++i) {
    const float change = sales.rows[static_cast<std::size_t>(i)];
    // A zero entry is treated like an empty one, so it neither clears the stored year nor moves
    // `last`.
    if (!given(change) || change == 0.0f) continue;
    record.setLeaseSingle(ls::salesOfYear(i), change);
    last = i;
  }
  // Gaps need filling just when the new changes reach past the recorded count. With a count of 4
  // and a last change in year slot 2, the count stays 4 and nothing is filled.
  if (static_cast<float>(last) <= record.leaseSingle(ls::kSalesYearCount)) return;
  record.setLeaseSingle(ls::kSalesYearCount, static_cast<float>(last));
  // Read after the growth was stored above, so a new final growth given in the same run fills the
  // gaps.
  const float finalGrowth = record.leaseSingle(ls::kSalesGrowth);
  const int beginYear = record.leaseInt(lease_int::kBeginYear);
  for (int i = 1; i < last; ++i) {
    // Slots that already hold a change keep it, whether it was just entered or stood there before.
    if (record.leaseSingle(ls::salesOfYear(i)) != 0.0f) continue;
    if (finalGrowth >= 0.0f) {
      // Growth is held in percent but the yearly changes as fractions: 3 becomes 0.03.
      record.setLeaseSingle(ls::salesOfYear(i), finalGrowth / 100.0f);
    } else {
      // A negative growth names a growth rate: -4 is rate 4, item 79.
      const int item = kGrowthRateItems + static_cast<int>(-finalGrowth);
      const int offset = beginYear - project.startYear;
      // The series counts from the project's start year. With a start in 90 and a lease from 92
      // the offset is 2, so slot 1 reads series year 4. Slots that would read past year 31 get no
      // rate from the series.
      if (project.startYear <= beginYear && offset + i + 1 < 32) {
        record.setLeaseSingle(ls::salesOfYear(i), series(project, item, offset + i + 1) / 100.0f);
      } else if (project.startYear > beginYear) {
        // A lease begun before the project has no earlier series years to read, so slot 1 takes
        // series year 2.
        record.setLeaseSingle(ls::salesOfYear(i), series(project, item, i + 1) / 100.0f);
      }
    }
    if (record.leaseSingle(ls::salesOfYear(i)) == 0.0f) {
      record.setLeaseSingle(ls::salesOfYear(i), record.leaseSingle(i == 1 ? ls::kInitialSales : 28 + i));
    }
  }
}

// Item 3, the establishment of the initial volume from the rent and the
// breakpoint. A figure that cannot be worked out leaves the record as it is.
void establishInitialSales(TenantRecord& record, const SalesChange& sales, const ProjectContext& project) {
  const float area = record.squareFootage();
  const int beginYear = record.leaseInt(lease_int::kBeginYear);
  // The series year in which the lease begins: start 93 and begin 95 give 3. A lease already
  // running at the start uses year 1.
  const int year = project.startYear >= beginYear ? 1 : beginYear - project.startYear + 1;
  const float field = record.leaseSingle(rentField(record));
  double rent = 0.0;
  if (field >= -static_cast<float>(kMarketReferences) && field <= -1.0f) {
    // Market rates are per unit of area, so they are multiplied by the area whatever the rent unit
    // is.
    rent = series(project, kMarketRateItems + static_cast<int>(-field), year) * area;
  } else if (field >= 0.0f) {
    rent = field * (project.minRentUnit > 1 ? area : 1.0f);
  } else {
    // Values below -32 or between -1 and 0 are neither an amount nor a market rate.
    return;
  }
  // From here on the rent is a yearly total, which the breakpoint and the volume are worked out
  // from.
  if (project.minRentUnit == 3) rent *= 12.0;
  const double p = sales.establishmentNumber;
  double volume = 0.0;
  // Method 1 takes the rent as p percent of the sales: a rent of 50,000 at 5 gives 1,000,000. A p
  // of 0 would divide by zero.
  if (sales.establishment == 1) {
    if (p == 0.0) return;
    volume = rent / p * 100.0;
  } else {
    double breakpoint = 0.0;
    const float listed = record.leaseSingle(ls::kInitialBreakpoint);
    // Without a listed breakpoint under method 2, the breakpoint is the volume at which the
    // overage percentage equals the rent: 50,000 at 5 percent gives 1,000,000.
    if (listed == 0.0f || record.leaseSingle(ls::kBreakpointMethod) != 2.0f) {
      float percent = record.leaseSingle(ls::overagePercent(1));
      // A negative percentage is a growth rate reference, looked up before the zero test so that a
      // rate of 0 is caught as well.
      if (percent < 0.0f) percent = series(project, kGrowthRateItems + static_cast<int>(-percent), year);
      if (percent == 0.0f) return;
      breakpoint = rent * 100.0 / percent;
    } else {
      breakpoint = listed;
      bool perArea = false;
      // A listed breakpoint is brought to a yearly total like the rent. A market rate is
      // multiplied by the area even when the sales unit is 1, a plain amount just for the other
      // units.
      if (listed < 0.0f) {
        breakpoint = series(project, kMarketRateItems + static_cast<int>(-listed), year) * area;
        perArea = true;
      } else if (project.salesVolumeUnit != 1) {
        breakpoint *= area;
        perArea = true;
      }
      if (perArea && project.salesVolumeUnit == 3) breakpoint *= 12.0;
    }
    if (sales.establishment == 2) {
      // Method 2 sets the volume at p percent of the breakpoint: 80 of 1,000,000 gives 800,000.
      volume = p * breakpoint / 100.0;
    } else {
      const float growth = record.leaseSingle(ls::kSalesGrowth);
      // Here p is the number of years until sales reach the breakpoint, any fraction cut off. The
      // breakpoint is taken back by that many years of growth: 1,000,000 at 5 percent over 2 years
      // gives about 907,029.
      const int years = static_cast<int>(p);
      volume = breakpoint;
      if (growth >= 0.0f) {
        volume = breakpoint / std::pow(1.0 + growth / 100.0, years);
      } else {
        const int first = std::max(project.startYear, beginYear);
        for (int i = years; i >= 1; --i) {
          // The rates come from the years after the later of project start and lease begin. With a
          // start in 90, a lease from 92 and 2 years, series years 4 and 3 are used. Beyond 31 the
          // last year's rate is repeated.
          const int index = std::min(first - project.startYear + i, 31);
          volume /= 1.0 + series(project, kGrowthRateItems + static_cast<int>(-growth), index) / 100.0;
        }
      }
    }
  }
  // Turns the yearly total back into the unit that the field is kept in, the reverse of the steps
  // above.
  if (project.salesVolumeUnit > 1) volume /= area;
  if (project.salesVolumeUnit == 3) volume /= 12.0;
  // An area of 0 or a growth of -100 percent makes the divisions above infinite or undefined, and
  // such a figure must not reach the record.
  if (!std::isfinite(volume)) return;
  record.setLeaseSingle(ls::kInitialSales, static_cast<float>(volume));
}

void applySales(TenantRecord& record, const SalesChange& sales, const ProjectContext& project) {
  // Sales belong to retail tenants. A record whose initial sales hold kUnchanged is also passed
  // over.
  if (!sales.given || record.leaseSingle(ls::kInitialSales) == kUnchanged || !record.isRetail()) return;
  // The two ways exclude each other: when the volume is being established, the entered rows and
  // the delete mark are ignored.
  if (sales.establishment == 0) {
    applySalesChanges(record, sales, project);
  } else {
    establishInitialSales(record, sales, project);
  }
}

// Moves a month and year pair by a number of months.
void offsetDate(TenantRecord& record, int monthField, int yearField, int months) {
  int month = record.leaseInt(monthField) + months;
  int year = record.leaseInt(yearField);
  // Loops rather than a single step allow shifts of several years. Month 11 plus 3 is 14, which
  // becomes month 2 of the next year; month 2 less 3 is -1, which becomes month 11 of the year
  // before.
  while (month > 12) {
    month -= 12;
    ++year;
  }
  while (month < 1) {
    month += 12;
    --year;
  }
  record.setLeaseInt(monthField, month);
  record.setLeaseInt(yearField, year);
}

// Adding a recovery that is present and deleting one that is absent both leave the record alone,
// so repeating the change does no harm.
void applyGlobalRecovery(TenantRecord& record, const GlobalRecoveryChange& change, RecoveryKind kind) {
  if (change.recovery == 0) return;
  if (change.add) {
    addGlobalRecovery(record, kind, change.recovery);
  } else {
    deleteGlobalRecovery(record, kind, change.recovery);
  }
}

int counterOf(RecoveryKind kind) {
  return kind == RecoveryKind::BASE_LEASE ? lease_int::kBaseRecoveryCount : lease_int::kRenewalRecoveryCount;
}

// Value 1 is not compared, so a global recovery is recognized by its number whatever that value
// holds.
bool isGlobal(const RecoveryBlock& block, int recovery) {
  return block.value(0) == static_cast<float>(RecoveryMethod::GLOBAL_ESCALATION) &&
         block.value(2) == static_cast<float>(recovery);
}

void applyRenewalRentTest(TenantRecord& record, const RenewalRentTestChange& change) {
  const float method = record.renewal(0, ra::kRentMethod);
  const auto set = [&](int i, float value) {
    // Zero means no change, so an entered zero travels as -1 and is turned back here.
    if (value != 0.0f) record.setRenewal(i, ra::kRentMethod, value == -1.0f ? 0.0f : value);
  };
  // The record's own rent method decides what applies: above 2 the tested and new rent, exactly 2
  // the market year, and below 2 nothing.
  if (method > 2.0f) {
    set(3, change.tested);
    set(2, change.newRent);
  } else if (method == 2.0f && change.marketYear > 70.0f && change.marketYear < 150.0f) {
    record.setRenewal(5, ra::kRentMethod, change.marketYear);
  }
}

void applyRenewalSales(TenantRecord& record, const RenewalSalesChange& change) {
  if (!record.isRetail()) return;
  if (change.method != 0) {
    record.setRenewal(0, ra::kSales, static_cast<float>(change.method - 1));
    record.setRenewal(2, ra::kSales, change.value);
  }
  // Looks at the method after the write above, so a newly chosen one decides which of the other
  // entries count.
  if (record.renewal(0, ra::kSales) == 0.0f) {
    // Choosing method 0 clears the entries that belonged to the former method. If the record had
    // method 0 already and no choice was made, they are left as they are.
    if (change.method != 0) {
      record.setRenewal(1, ra::kSales, 0.0f);
      record.setRenewal(3, ra::kSales, 0.0f);
    }
    return;
  }
  if (change.second != 0) record.setRenewal(1, ra::kSales, static_cast<float>(change.second - 1));
  if (change.amountGiven) record.setRenewal(3, ra::kSales, change.amount);
  if (change.third != 0) record.setRenewal(4, ra::kSales, static_cast<float>(change.third - 1));
}

void applyRenewalRate(TenantRecord& record, const RenewalRateChange& change, const ReferenceValues& references,
                      const ProjectContext& project) {
  // The rent logic is copied first because the method it brings in decides below whether the
  // market rate and multiplier apply.
  if (change.rentLogicTenant != 0 && references.rentLogic) {
    const auto& values = *references.rentLogic;
    for (int i = 0; i <= 5; ++i) record.setRenewal(i, ra::kRentMethod, values[static_cast<std::size_t>(i)]);
    record.setRenewal(0, ra::kMultiplier, values[6]);
  }
  if (change.rentChangesTenant != 0 && references.rentChanges) {
    const auto& values = *references.rentChanges;
    for (int i = 0; i <= 6; ++i) record.setRenewal(i, ra::kRentSteps, values[static_cast<std::size_t>(i)]);
    // Column 6 of the rent method travels with the rent changes, not with the rent logic, which
    // stops at column 5. The indexes must match the packing in referenceValues.
    record.setRenewal(6, ra::kRentMethod, values[7]);
    // Copied rent changes end the work here: a market rate or multiplier in the same spec is not
    // applied.
    return;
  }
  const float method = record.renewal(0, ra::kRentMethod);
  if (method == 0.0f || method == 2.0f) return;
  if (change.marketRate != 0) record.setRenewal(1, ra::kRentMethod, -static_cast<float>(change.marketRate));
  if (change.multiplier > 0.0f) {
    record.setRenewal(0, ra::kMultiplier, change.multiplier);
  } else if (change.multiplier == kGridMultiplier && project.grid) {
    const int category = record.leaseInt(lease_int::kSecondaryClass);
    if (category == 0) return;
    if (const auto multiplier = rental_grid::multiplierFor(*project.grid, category, record.squareFootage())) {
      record.setRenewal(0, ra::kMultiplier, *multiplier);
    }
  }
}

void applyRenewalTerms(TenantRecord& record, const RenewalTermsChange& change) {
  // Columns of values pair with kRenewalTermAttributes by position, so both must keep the same
  // order.
  for (std::size_t column = 0; column < kRenewalTermAttributes.size(); ++column) {
    for (int i = 0; i <= 6; ++i) {
      const float value = change.values[column][static_cast<std::size_t>(i)];
      if (given(value)) record.setRenewal(i, kRenewalTermAttributes[column], value);
    }
  }
}

void copyRenewalLease(TenantRecord& record, const TenantRecord& reference) {
  for (int j = 0; j < tenant_layout::kRenewalAttributes; ++j) {
    for (int i = 0; i < tenant_layout::kRenewalColumns; ++i) record.setRenewal(i, j, reference.renewal(i, j));
  }
  // These loops copy whole ranges of fields and depend on the order of the constants; a field
  // placed inside a range is copied with it.
  for (int field = ls::kRenewalFreeRentRecoveries; field <= ls::kRenewalAlterationsTaxTreatment; ++field) {
    record.setLeaseSingle(field, reference.leaseSingle(field));
  }
  for (int field = ls::kRenewalDepreciationClass; field <= ls::kRenewalDepreciationClass + 2; ++field) {
    record.setLeaseSingle(field, reference.leaseSingle(field));
  }
  record.setLeaseInt(lease_int::kRenewalRecoveryCount, reference.leaseInt(lease_int::kRenewalRecoveryCount));
  // Slots past the count are copied too, so none of the tenant's former renewal recoveries linger
  // behind the new ones.
  for (int k = 1; k <= tenant_layout::kRecoveriesPerKind; ++k) {
    record.setRecovery(RecoveryKind::RENEWAL, k, reference.recovery(RecoveryKind::RENEWAL, k));
    record.setRecoveryName(RecoveryKind::RENEWAL, k, reference.recoveryName(RecoveryKind::RENEWAL, k));
  }
}

}  // namespace

bool RenewalTermsChange::touched() const {
  for (const auto& column : values) {
    for (const float value : column) {
      if (given(value)) return true;
    }
  }
  return false;
}

// Tells updateTenant whether the option chain has to be walked at all. An entry that
// applyRenewalSide acts on must be tested here, or a spec holding nothing else would leave the
// renewal side untouched. A fee value is not tested since it is not stored without its choice.
bool ReplacementSpec::renewalSideChange() const {
  const bool fees = given(renewalFees.commissions.choice) || given(renewalFees.commissions.standard) ||
                    given(renewalFees.alterations.choice) || given(renewalFees.alterations.standard);
  const bool rentTest = renewalRentTest.tested != 0.0f || renewalRentTest.newRent != 0.0f ||
                        renewalRentTest.marketYear != 0.0f;
  const bool renewalSalesGiven = renewalSales.method != 0 || renewalSales.second != 0 || renewalSales.amountGiven ||
                                 renewalSales.third != 0;
  const bool rate = renewalRate.marketRate != 0 || renewalRate.rentLogicTenant != 0 ||
                    renewalRate.rentChangesTenant != 0 || renewalRate.multiplier != 0.0f;
  const bool recovery = globalRecovery.recovery != 0 && (globalRecovery.scope == 2 || globalRecovery.scope == 3);
  return renewalFreeRecoveries.choice != 0 || fees || renewalTerms.touched() || rentTest || renewalSalesGiven || rate ||
         recovery || referenceRenewalTenant != 0;
}

// Copies the needed figures out of the reference tenants, so later updates to those tenants do not
// alter what is handed on. A tenant that cannot be had leaves its entry empty, and the change
// depending on it is then skipped.
ReferenceValues referenceValues(const ReplacementSpec& spec,
                                const std::function<std::optional<TenantRecord>(int)>& referenceTenant) {
  ReferenceValues values;
  if (spec.renewalRate.rentLogicTenant != 0) {
    if (const auto tenant = referenceTenant(spec.renewalRate.rentLogicTenant)) {
      std::array<float, 7> logic{};
      for (int i = 0; i <= 5; ++i) logic[static_cast<std::size_t>(i)] = tenant->renewal(i, ra::kRentMethod);
      logic[6] = tenant->renewal(0, ra::kMultiplier);
      values.rentLogic = logic;
    }
  }
  if (spec.renewalRate.rentChangesTenant != 0) {
    if (const auto tenant = referenceTenant(spec.renewalRate.rentChangesTenant)) {
      std::array<float, 8> changes{};
      for (int i = 0; i <= 6; ++i) changes[static_cast<std::size_t>(i)] = tenant->renewal(i, ra::kRentSteps);
      changes[7] = tenant->renewal(6, ra::kRentMethod);
      values.rentChanges = changes;
    }
  }
  if (spec.referenceRenewalTenant != 0) values.renewalLease = referenceTenant(spec.referenceRenewalTenant);
  return values;
}

void addGlobalRecovery(TenantRecord& record, RecoveryKind kind, int recovery) {
  const int counter = counterOf(kind);
  // The clamp keeps a count outside the table from leading to slots that do not exist.
  const int count = std::clamp<int>(record.leaseInt(counter), 0, tenant_layout::kRecoveriesPerKind);
  // A full table takes no further recovery, and the request is dropped without notice.
  if (count == tenant_layout::kRecoveriesPerKind) return;
  for (int k = 1; k <= count; ++k) {
    if (isGlobal(record.recovery(kind, k), recovery)) return;
  }
  RecoveryBlock block;
  block.setValue(0, static_cast<float>(RecoveryMethod::GLOBAL_ESCALATION));
  block.setValue(1, 1.0f);
  block.setValue(2, static_cast<float>(recovery));
  record.setLeaseInt(counter, count + 1);
  record.setRecovery(kind, count + 1, block);
  record.setRecoveryName(kind, count + 1, "");
}

void deleteGlobalRecovery(TenantRecord& record, RecoveryKind kind, int recovery) {
  const int counter = counterOf(kind);
  const int count = std::clamp<int>(record.leaseInt(counter), 0, tenant_layout::kRecoveriesPerKind);
  for (int k = 1; k <= count; ++k) {
    // Removes the first match and closes the gap: with slot 2 gone, 3 moves to 2 and 4 to 3. Names
    // move with their blocks, the freed last slot is emptied, and the count drops by one.
    if (!isGlobal(record.recovery(kind, k), recovery)) continue;
    for (int later = k; later < tenant_layout::kRecoveriesPerKind; ++later) {
      record.setRecovery(kind, later, record.recovery(kind, later + 1));
      record.setRecoveryName(kind, later, record.recoveryName(kind, later + 1));
    }
    record.setRecovery(kind, tenant_layout::kRecoveriesPerKind, RecoveryBlock{});
    record.setRecoveryName(kind, tenant_layout::kRecoveriesPerKind, "");
    record.setLeaseInt(counter, count - 1);
    return;
  }
}

void applyBaseSide(TenantRecord& record, const ReplacementSpec& spec, const ProjectContext& project) {
  if (spec.vacancy != 0) record.setLeaseInt(lease_int::kVacancyAllowance, spec.vacancy - 1);
  // Rent comes before sales because establishing the initial volume reads the rent, which should
  // be the new one. The dates are moved after the sales, so those are worked out with the old
  // begin year.
  applyRent(record, spec);
  applyFreeRecoveries(record, spec.baseFreeRecoveries, ls::kFreeRentRecoveries, ls::kFreeRentCostCenters);
  applySales(record, spec.sales, project);
  if (spec.dates.months != 0) {
    if (spec.dates.which == 1 || spec.dates.which == 3) {
      offsetDate(record, lease_int::kBeginMonth, lease_int::kBeginYear, spec.dates.months);
    }
    if (spec.dates.which == 2 || spec.dates.which == 3) {
      offsetDate(record, lease_int::kEndMonth, lease_int::kEndYear, spec.dates.months);
    }
  }
  applyFees(record, spec.baseFees, ls::kCommissionsMethod, ls::kAlterationsMethod);
  if (spec.globalRecovery.scope == 1 || spec.globalRecovery.scope == 3) {
    applyGlobalRecovery(record, spec.globalRecovery, RecoveryKind::BASE_LEASE);
  }
}

// Base recoveries reach the option records with scope 3 alone; scope 1 stays on the base record.
void applyOptionSide(TenantRecord& record, const ReplacementSpec& spec) {
  if (spec.globalRecovery.scope == 3) applyGlobalRecovery(record, spec.globalRecovery, RecoveryKind::BASE_LEASE);
}

void applyRenewalSide(TenantRecord& record, const ReplacementSpec& spec, const ReferenceValues& references,
                      const ProjectContext& project) {
  applyFreeRecoveries(record, spec.renewalFreeRecoveries, ls::kRenewalFreeRentRecoveries,
                      ls::kRenewalFreeRentCostCenters);
  // The rent test looks at the method as it was before applyRenewalRate may copy another tenant's
  // rent logic over it, so the order of the two matters.
  applyRenewalRentTest(record, spec.renewalRentTest);
  applyRenewalSales(record, spec.renewalSales);
  applyRenewalRate(record, spec.renewalRate, references, project);
  applyRenewalTerms(record, spec.renewalTerms);
  applyFees(record, spec.renewalFees, ls::kRenewalCommissionsMethod, ls::kRenewalAlterationsMethod);
  if (spec.globalRecovery.scope == 2 || spec.globalRecovery.scope == 3) {
    applyGlobalRecovery(record, spec.globalRecovery, RecoveryKind::RENEWAL);
  }
  // Last, so that the copied lease replaces what the steps above set in the same fields.
  if (spec.referenceRenewalTenant != 0 && references.renewalLease) copyRenewalLease(record, *references.renewalLease);
}

}  // namespace lr::search_replace

namespace lr::search_replace {

void updateTenant(TenantFile& file, int baseRecord, const ReplacementSpec& spec, const ReferenceValues& references,
                  const ProjectContext& project, const std::function<void(const TenantRecord&)>& written) {
  const auto writeIfChanged = [&](int number, TenantRecord& record, const TenantRecord& before) {
    // Compared before the change mark is set, since the mark could itself make the records differ.
    // Untouched records are neither written nor reported, while a tenant with options can be
    // reported once per record.
    if (record == before) return;
    record.markChanged();
    file.write(number, record);
    if (written) written(record);
  };
  const TenantRecord before = file.read(baseRecord);
  TenantRecord base = before;
  applyBaseSide(base, spec, project);
  if (!spec.renewalSideChange()) {
    writeIfChanged(baseRecord, base, before);
    return;
  }
  // The first entry has to be the base record, as the base changes are written under its number.
  const std::vector<int> chain = file.optionChain(baseRecord).records;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const bool last = i + 1 == chain.size();
    if (i == 0) {
      // Renewal terms go on the last record of the chain. Without options that is the base, so
      // both sides land in one write.
      if (last) applyRenewalSide(base, spec, references, project);
      writeIfChanged(chain[i], base, before);
      continue;
    }
    const TenantRecord option = file.read(chain[i]);
    TenantRecord record = option;
    applyOptionSide(record, spec);
    if (last) applyRenewalSide(record, spec, references, project);
    writeIfChanged(chain[i], record, option);
  }
}

}  // namespace lr::search_replace
