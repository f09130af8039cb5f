// The deletion of leasehold tenants and reference tenants below the Deletion menu.
#include <algorithm>
#include <string>
#include <vector>

#include "shared/screen_conventions.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_menus.h"

namespace lr {

namespace {

constexpr int kFirstTenantRow = 11;
constexpr int kLastTenantRow = 12;
constexpr int kDeletingRow = 14;
constexpr int kThroughRow = 15;
constexpr int kYesRow = 17;
constexpr int kConfirmBoxColumn = 36;
constexpr int kMaxReferenceTenants = 9;

// The name of tenant t as its record's header holds it; blank for a record
// the file does not hold.
std::string tenantName(Session& session, TenantFile& file, int tenant) {
  const auto record = file.tenantRecord(session.state, tenant);
  return record ? file.readHeader(*record).name() : std::string(tenant_layout::kNameWidth, ' ');
}

// "OK ? [ ] Yes" / "[ ] No": nullopt on Esc or F10.
std::optional<bool> confirmed(Session& session) {
  Screen& screen = session.screen();
  screen.printAt(kYesRow, 30, "OK ? [ ] Yes");
  screen.printAt(kYesRow + 1, 35, "[ ] No");
  return chooseYesOrNo(session, kYesRow, kConfirmBoxColumn);
}

// Every record of the chain from `record` goes on the free list, base first.
// A record that is not of the kind the tenant's entry promises (a damaged
// tenant_order or reference entry) is left as it is for the re-sort, so that
// no other tenant's record is ever freed.
void freeChain(Session& session, TenantFile& file, int record, TenantRecordStatus kind) {
  if (!file.holds(record) || !file.readHeader(record).hasStatus(kind)) {
    session.state.pending_mode() = mode::RESORT_NEEDED;
    return;
  }
  const OptionChain chain = file.optionChain(record);
  for (const int r : chain.records) file.freeRecord(session.state, r);
}

// Tenants first..last leave the file: their chains, their sort list entries
// and their places in tenant_order.
void deleteTenants(Session& session, int first, int last) {
  SharedState& state = session.state;
  TenantFile file = TenantFile::ofProject(session);
  TenantSortLists lists(session.store, file);
  const int tenants = std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants);
  auto& order = state.tenant_order;
  int inUse = tenants;
  for (int tenant = first; tenant <= last; ++tenant) {
    const int record = order[static_cast<std::size_t>(tenant)];
    freeChain(session, file, record, TenantRecordStatus::BASE_LEASE_RECORD);
    for (const SortList list : kSortLists) lists.remove(list, record, inUse);
    --inUse;
  }
  const auto begin = order.begin();
  std::copy(begin + last + 1, begin + tenants + 1, begin + first);
  std::fill(begin + tenants - (last - first), begin + tenants + 1, std::int16_t{0});
  state.tenant_count() = static_cast<std::int16_t>(tenants - (last - first + 1));
  state.recompute_flag() = 1;
  state.return_code() = mode::TO_MAIN_MENU;
  state.pending_mode() = mode::RESORT_NEEDED;
  saveProjectArrays(session);
}

}  // namespace

DeletionOutcome deleteLeaseholdTenants(Session& session) {
  Screen& screen = session.screen();
  const auto first = enterTenantNumber(session, kFirstTenantRow, 1, "     Enter first tenant to be deleted:");
  if (!first) return DeletionOutcome::CANCELLED;
  screen.printAt(kLastTenantRow, 1, "      Enter last tenant to be deleted:             (C/R if only one)");
  int last = *first;
  for (;;) {
    const auto entered = enterTenantNumber(session, kLastTenantRow, 1, "      Enter last tenant to be deleted:");
    last = entered.value_or(*first);
    if (last >= *first) break;
    screen.bell();
  }
  return confirmTenantDeletion(session, *first, last);
}

DeletionOutcome confirmTenantDeletion(Session& session, int first, int last) {
  Screen& screen = session.screen();
  const int tenants = std::clamp<int>(session.state.tenant_count(), 0, SharedState::kMaxTenants);
  if (first < 1 || last < first || last > tenants) return DeletionOutcome::CANCELLED;
  TenantFile file = TenantFile::ofProject(session);
  screen.printAt(kDeletingRow, 1,
                 "     Deleting tenant #" + std::to_string(first) + ":" + tenantName(session, file, first));
  if (last != first) {
    screen.printAt(kThroughRow, 1,
                   "      through tenant #" + std::to_string(last) + ":" + tenantName(session, file, last));
  }
  const auto yes = confirmed(session);
  if (!yes) return DeletionOutcome::CANCELLED;
  if (!*yes) return DeletionOutcome::DECLINED;
  deleteTenants(session, first, last);
  return DeletionOutcome::DELETED;
}

DeletionOutcome deleteReferenceTenant(Session& session) {
  SharedState& state = session.state;
  const auto chosen = selectReferenceTenant(session);
  if (!chosen) return DeletionOutcome::CANCELLED;
  const int count = std::clamp<int>(state.reference_tenant_count(), 0, kMaxReferenceTenants);
  TenantFile file = TenantFile::ofProject(session);
  const auto chosenRecord = file.referenceTenantRecord(state, *chosen);
  if (chosenRecord) {
    freeChain(session, file, *chosenRecord, TenantRecordStatus::REFERENCE_RECORD);
  } else {
    state.pending_mode() = mode::RESORT_NEEDED;
  }
  // The later reference tenants move up one place and take their new numbers.
  for (int k = *chosen; k < count; ++k) {
    const int record = state.reference_tenant_record(k + 1);
    state.reference_tenant_record(k) = static_cast<std::int16_t>(record);
    if (file.holds(record)) {
      TenantHeaderPeek header = file.readHeader(record);
      if (header.hasStatus(TenantRecordStatus::REFERENCE_RECORD)) {
        header.setReferenceNumber(k);
        file.writeHeader(record, header);
      }
    }
  }
  state.reference_tenant_record(count) = 0;
  state.reference_tenant_count() = static_cast<std::int16_t>(count - 1);
  saveProjectArrays(session);
  return DeletionOutcome::DELETED;
}

}  // namespace lr
