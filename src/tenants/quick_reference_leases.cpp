// The quick input mode's reference leases applied to tenants, and their posting into the tenant file.
#include <algorithm>
#include <vector>

#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/value_codes.h"
#include "tenants/quick_tenants.h"
#include "tenants/tenant_file.h"

namespace lr::quick_mode {

namespace {

using RK = RecoveryKind;
namespace ra = renewal_attribute;
namespace ls = lease_single;

constexpr int kRecoverySlots = tenant_layout::kRecoveriesPerKind;
constexpr int kRenewalColumns = tenant_layout::kRenewalColumns;
// Renewal references are also numbered 1 to 3 but are stored after the base ones, so renewal
// reference 2 is stored lease 2 + 4 - 1 = 5.
constexpr int kFirstRenewalLease = 4;
constexpr int kBaseLeases = 3;

// The global recoveries a template names in Q4..Q6, in order.
std::vector<int> globalsOf(const ReferenceLease& lease) {
  // A number outside the range is skipped without leaving a gap, so a 0 in Q5 between valid
  // numbers in Q4 and Q6 gives a list of two.
  std::vector<int> globals;
  for (int q = 4; q <= 6; ++q) {
    const int g = value_codes::wholeCode(lease.q[static_cast<std::size_t>(q)]);
    if (g >= 1 && g <= kMostGlobalRecoveries) globals.push_back(g);
  }
  return globals;
}

RecoveryBlock globalEscalation(int g) {
  RecoveryBlock block;
  block.setValue(0, static_cast<float>(RecoveryMethod::GLOBAL_ESCALATION));
  block.setValue(1, 1.0f);
  block.setValue(2, static_cast<float>(g));
  return block;
}

// The recoveries of a kind, with their names, as the record lists them.
struct NamedRecovery {
  RecoveryBlock block;
  std::string name;
};

// Rewrites every slot of the kind, so that recoveries of an earlier, longer list do not survive
// behind a shorter new one. Entries past the last slot are dropped, and the stored count covers
// only those kept.
void putRecoveries(TenantRecord& record, RK kind, const std::vector<NamedRecovery>& recoveries) {
  const int count = std::min(static_cast<int>(recoveries.size()), kRecoverySlots);
  for (int k = 1; k <= kRecoverySlots; ++k) {
    if (k <= count) {
      record.setRecovery(kind, k, recoveries[static_cast<std::size_t>(k - 1)].block);
      record.setRecoveryName(kind, k, recoveries[static_cast<std::size_t>(k - 1)].name);
    } else {
      record.setRecovery(kind, k, RecoveryBlock{});
      record.setRecoveryName(kind, k, "");
    }
  }
  record.setLeaseInt(kind == RK::BASE_LEASE ? lease_int::kBaseRecoveryCount : lease_int::kRenewalRecoveryCount, count);
}

// S[first..first + 2] = 1, figure, payout when the figure is set, else 0, 0, 0.
void putStandard(TenantRecord& record, int first, float figure, float payout) {
  const bool set = figure != 0.0f;
  record.setLeaseSingle(first, set ? 1.0f : 0.0f);
  record.setLeaseSingle(first + 1, set ? figure : 0.0f);
  record.setLeaseSingle(first + 2, set ? payout : 0.0f);
}

int recoveryCount(const TenantRecord& record, int element) {
  return std::clamp<int>(record.leaseInt(element), 0, kRecoverySlots);
}

}  // namespace

ReferenceLease ReferenceLease::fromStore(const ResidentStore& store, int k) {
  ReferenceLease lease;
  const StoreArray<float> slots = store_map::kQuickReferenceLeases.record(k);
  for (int q = 0; q < slots.count; ++q) lease.q[static_cast<std::size_t>(q)] = store.get(slots[q]);
  return lease;
}

// Puts the lease's global escalations first, then the tenant's own recoveries of the three methods
// tested below, in their old order. Global escalations already in the record are not among those
// methods, so applying a lease again replaces them instead of adding duplicates; a null lease just
// removes them.
void rebuildBaseRecoveries(TenantRecord& record, const ReferenceLease* lease) {
  std::vector<NamedRecovery> rebuilt;
  if (lease) {
    for (const int g : globalsOf(*lease)) rebuilt.push_back({globalEscalation(g), ""});
  }
  const int count = recoveryCount(record, lease_int::kBaseRecoveryCount);
  for (int k = 1; k <= count; ++k) {
    const RecoveryBlock block = record.recovery(RK::BASE_LEASE, k);
    const int method = block.methodNumber();
    if (method == static_cast<int>(RecoveryMethod::CPI_RENTAL_ADJUSTMENT) ||
        method == static_cast<int>(RecoveryMethod::EXPENSE_SHARE) ||
        method == static_cast<int>(RecoveryMethod::RATES_IN_COMBINATION)) {
      rebuilt.push_back({block, record.recoveryName(RK::BASE_LEASE, k)});
    }
  }
  // The list is complete before a slot is written, because the kept recoveries are read from the
  // same slots.
  putRecoveries(record, RK::BASE_LEASE, rebuilt);
}

void applyBaseReferenceLease(TenantRecord& record, const ReferenceLease& lease) {
  const auto& q = lease.q;
  record.setLeaseSingle(ls::kFreeRentMonths, q[3]);
  putStandard(record, ls::kAlterationsMethod, q[7], 0.0f);
  putStandard(record, ls::kCommissionsMethod, q[8], q[9]);
  rebuildBaseRecoveries(record, &lease);
}

void applyRenewalReferenceLease(TenantRecord& record, const ReferenceLease& lease) {
  const auto& q = lease.q;
  for (int i = 0; i < kRenewalColumns; ++i) {
    record.setRenewal(i, ra::kTermLength, q[0]);
    record.setRenewal(i, ra::kVacantMonths, q[1]);
    record.setRenewal(i, ra::kSquareFootage, q[2]);
    record.setRenewal(i, ra::kFreeRentMonths, q[3]);
    if (q[7] != 0.0f) record.setRenewal(i, ra::kAlterations, 1.0f);
    if (q[8] != 0.0f) record.setRenewal(i, ra::kCommissions, 1.0f);
  }
  // The number of renewal terms with a length, as the record counts them.
  record.setLeaseInt(lease_int::kRenewalTermCount, q[0] != 0.0f ? kRenewalColumns : 0);

  // The renewal rent: the market rate of the space (an amount, or market
  // rate 1 when none is given), for a retail tenant against its sales.
  const bool retail = record.isRetail();
  // For a retail tenant with no market rate the first four rent columns become 3, the reference to
  // rate 1, 100 and 100; with a rate of 12.5 they end as 2, 12.5, 0 and 0. A negative figure is
  // copied to the second column but leaves the method at 3 or 1.
  record.setRenewal(0, ra::kRentMethod, retail ? 3.0f : 1.0f);
  if (retail) {
    record.setRenewal(2, ra::kRentMethod, 100.0f);
    record.setRenewal(3, ra::kRentMethod, 100.0f);
  }
  const float marketRate = record.leaseSingle(ls::kMarketRate);
  record.setRenewal(1, ra::kRentMethod, marketRate != 0.0f ? marketRate : value_codes::referenceValue(1));
  if (marketRate > 0.0f) {
    record.setRenewal(0, ra::kRentMethod, 2.0f);
    record.setRenewal(2, ra::kRentMethod, 0.0f);
    record.setRenewal(3, ra::kRentMethod, 0.0f);
  }
  // A growth of 0 leaves the fifth column's value as it was.
  const float growth = record.leaseSingle(ls::kMarketRateGrowth);
  if (growth != 0.0f) record.setRenewal(4, ra::kRentMethod, growth);

  putStandard(record, ls::kRenewalAlterationsMethod, q[7], 0.0f);
  putStandard(record, ls::kRenewalCommissionsMethod, q[8], q[9]);

  // Unlike the base lease, nothing of the tenant's own is carried over: a template that names no
  // global recovery clears the renewal recoveries.
  std::vector<NamedRecovery> renewals;
  for (const int g : globalsOf(lease)) renewals.push_back({globalEscalation(g), ""});
  putRecoveries(record, RK::RENEWAL, renewals);
}

// The two halves are independent: a reference outside 1 to 3 leaves its half of the record
// untouched. The record changes in memory only, and the caller has to write it.
void applyReferenceLeases(TenantRecord& record, const ResidentStore& store) {
  const int base = record.leaseInt(lease_int::kQuickModeFirst);
  if (base >= 1 && base <= kBaseLeases) applyBaseReferenceLease(record, ReferenceLease::fromStore(store, base));
  const int renewal = record.leaseInt(lease_int::kQuickModeSecond);
  if (renewal >= 1 && renewal <= kBaseLeases) {
    applyRenewalReferenceLease(record, ReferenceLease::fromStore(store, renewal + kFirstRenewalLease - 1));
  }
}

// The changed flag is cleared only after the last tenant. A DosError part way leaves it set, so
// the next exit from the quick menu runs the whole pass again; tenants already written then get
// the same values from unchanged templates.
void postReferenceLeases(Session& session, QuickWork& work) {
  session.screen().printAt(16, 14, "Please wait while the Reference Leases are posted...");
  SharedState& state = session.state;
  TenantFile file = TenantFile::ofProject(session);
  const int tenants = std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants);
  for (int t = 1; t <= tenants; ++t) {
    // t is the tenant's number and the result is its record in the file; a tenant without one is
    // passed over.
    const auto at = file.tenantRecord(state, t);
    if (!at) continue;
    TenantRecord record = file.read(*at);
    if (!record.hasStatus(TenantRecordStatus::BASE_LEASE_RECORD)) continue;
    const auto names = [](int reference) { return reference >= 1 && reference <= kBaseLeases; };
    // A tenant that names neither a base nor a renewal reference is not rewritten, so its record
    // is not marked as changed.
    if (!names(record.leaseInt(lease_int::kQuickModeFirst)) && !names(record.leaseInt(lease_int::kQuickModeSecond))) {
      continue;
    }
    applyReferenceLeases(record, session.store);
    record.markChanged();
    file.write(*at, record);
  }
  work.reference_leases_changed = false;
}

}  // namespace lr::quick_mode
