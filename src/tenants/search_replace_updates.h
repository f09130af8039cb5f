#pragma once

#include <array>
#include <functional>
#include <optional>

#include "tenants/rental_grid.h"
#include "tenants/tenant_record.h"

// The changes that search and replace makes to the matching tenants: what
// the update items ask for (every field starts as "unchanged"), and the
// rules that apply them to a tenant's base record, its option records and
// the last record of its option chain.
namespace lr::search_replace {

// The "unchanged" mark of the amounts of the sales, alterations and
// commissions, renewal term and renewal sales items.
inline constexpr float kUnchanged = -99.0f;
// The multiplier of item 9 that asks for the rental grid.
inline constexpr float kGridMultiplier = -99.0f;

enum class RentChangeKind { UNCHANGED = 0, MARKET_RATE = 1, VALUE = 2, PERCENT = 3, INCREMENT = 4 };
enum class FreeRentChangeKind { UNCHANGED = 0, MONTHS = 1, PLUS_MINUS = 2 };

// Item 3: seven row values (initial volume, the changes of years 2 to 6,
// the final growth rate), kUnchanged where none was given, or the
// establishment of the initial volume by a method 1..3 and its number.
struct SalesChange {
  bool given = false;
  std::array<float, 7> rows{kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged, kUnchanged};
  bool deleteChanges = false;
  int establishment = 0;
  float establishmentNumber = 0.0f;
};

// Item 4, for the base lease or the renewals: 0 unchanged, 1 none, 2 all,
// 3 by the cost centers (positions in the cost center table).
struct FreeRecoveriesChange {
  int choice = 0;
  std::array<int, 3> costCenters{};
};

// Item 5, one group (commissions or alterations).
struct FeeGroupChange {
  float choice = kUnchanged;
  float value = 0.0f;
  float standard = kUnchanged;
};
struct AlterationsCommissionsChange {
  FeeGroupChange commissions;
  FeeGroupChange alterations;
};

// Item 6: the renewal term columns, seven values each (one per renewal).
inline constexpr std::array<int, 6> kRenewalTermAttributes{
    renewal_attribute::kTermLength,     renewal_attribute::kVacantMonths, renewal_attribute::kSquareFootage,
    renewal_attribute::kFreeRentMonths, renewal_attribute::kCommissions,  renewal_attribute::kAlterations};
struct RenewalTermsChange {
  std::array<std::array<float, 7>, 6> values = [] {
    std::array<std::array<float, 7>, 6> all{};
    for (auto& column : all) column.fill(kUnchanged);
    return all;
  }();
  bool touched() const;
};

// Item 7: 0 unchanged, -1 set to 0.
struct RenewalRentTestChange {
  float tested = 0.0f;
  float newRent = 0.0f;
  float marketYear = 0.0f;
};

// Item 8.
struct RenewalSalesChange {
  int method = 0;
  float value = 0.0f;
  int second = 0;
  float amount = 0.0f;
  bool amountGiven = false;
  int third = 0;
};

// Item 9: a market rate reference, reference tenants whose rent logic or
// rent changes are copied, and a multiplier (or kGridMultiplier).
struct RenewalRateChange {
  int marketRate = 0;
  int rentLogicTenant = 0;
  int rentChangesTenant = 0;
  float multiplier = 0.0f;
};

// Item 10: scope 1 base leases, 2 renewal leases, 3 base, options and renewals.
struct GlobalRecoveryChange {
  int recovery = 0;
  bool add = false;
  int scope = 0;
};

// Item 12: 1 start dates, 2 stop dates, 3 both.
struct DateOffset {
  int which = 0;
  int months = 0;
};

struct ReplacementSpec {
  int vacancy = 0;  // 2 the vacancy loss factor applies, 1 it does not
  RentChangeKind rentKind = RentChangeKind::UNCHANGED;
  float rentNumber = 0.0f;
  FreeRentChangeKind freeRentKind = FreeRentChangeKind::UNCHANGED;
  float freeRentMonths = 0.0f;
  SalesChange sales;
  FreeRecoveriesChange baseFreeRecoveries;
  FreeRecoveriesChange renewalFreeRecoveries;
  AlterationsCommissionsChange baseFees;
  AlterationsCommissionsChange renewalFees;
  RenewalTermsChange renewalTerms;
  RenewalRentTestChange renewalRentTest;
  RenewalSalesChange renewalSales;
  RenewalRateChange renewalRate;
  GlobalRecoveryChange globalRecovery;
  int referenceRenewalTenant = 0;  // item 11
  DateOffset dates;

  // Something acts on the renewal side: the option chain is then walked.
  bool renewalSideChange() const;
};

// What the renewal items copy from reference tenants, read once before the
// tenants are updated.
struct ReferenceValues {
  std::optional<std::array<float, 7>> rentLogic;     // R(0..5, 1), R(0, 2)
  std::optional<std::array<float, 8>> rentChanges;   // R(0..6, 6), R(6, 1)
  std::optional<TenantRecord> renewalLease;          // item 11
};
ReferenceValues referenceValues(const ReplacementSpec& spec, const std::function<std::optional<TenantRecord>(int)>& referenceTenant);

// What the rules need of the project.
struct ProjectContext {
  int startYear = 0;
  int minRentUnit = 1;
  int salesVolumeUnit = 1;
  // Year y (1..31) of the yearly series of NOI item n; 0 outside.
  std::function<float(int item, int year)> series;
  // The rental grid; nothing when its file was missing.
  const rental_grid::RentalGrid* grid = nullptr;
};

// The base-side items (1, 2, 3, 4 base, 5 base, 12, and 10 with scope 1 or 3)
// on a base record.
void applyBaseSide(TenantRecord& record, const ReplacementSpec& spec, const ProjectContext& project);
// Item 10 with scope 3 on an option record's base recovery list.
void applyOptionSide(TenantRecord& record, const ReplacementSpec& spec);
// The renewal-side items on the last record of the chain.
void applyRenewalSide(TenantRecord& record, const ReplacementSpec& spec, const ReferenceValues& references,
                      const ProjectContext& project);

// Adds a global recovery to, or deletes it from, a recovery list with its
// counter (I[8] or I[9]).
void addGlobalRecovery(TenantRecord& record, RecoveryKind kind, int recovery);
void deleteGlobalRecovery(TenantRecord& record, RecoveryKind kind, int recovery);

}  // namespace lr::search_replace

#include "tenants/tenant_file.h"

namespace lr::search_replace {

// Updates one matching tenant: the base side on its base record, then, when
// something acts on the renewal side, its option chain (the guarded walk),
// the renewal side going to the last record of the chain. Every record that
// changed is marked changed (I[12] = 1) and written back, and `written` is
// told of it.
void updateTenant(TenantFile& file, int baseRecord, const ReplacementSpec& spec, const ReferenceValues& references,
                  const ProjectContext& project, const std::function<void(const TenantRecord&)>& written);

}  // namespace lr::search_replace
