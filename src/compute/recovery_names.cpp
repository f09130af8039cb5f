/*
 * Sorts an identifier into its number range, takes off that range's base and fetches the name from
 * the tenant record or the project's store. The ranges are tested from the highest down, so the
 * two project ranges need only a lower bound here.
 */
#include "compute/recovery_names.h"

#include "shared/store_map.h"

namespace lr {

std::optional<std::string> recoveryIdentifierName(const ResidentStore& store, const TenantRecord& record,
                                                  int identifier) {
  namespace sm = store_map;
  // 400 also lies above the cost center base, so it is caught before that test.
  if (identifier == kOtherRecoveriesIdentifier) return std::nullopt;
  if (identifier > kCostCenterIdentifierBase) {
    const int center = identifier - kCostCenterIdentifierBase;
    if (sm::kCostCenterNames.contains(center)) return store.get(sm::kCostCenterNames.name(center));
    return std::nullopt;
  }
  if (identifier > kGlobalRecoveryIdentifierBase) {
    const int component = identifier - kGlobalRecoveryIdentifierBase;
    if (sm::kGlobalRecoveryReferenceNames.contains(component)) {
      return store.get(sm::kGlobalRecoveryReferenceNames.name(component));
    }
    return std::nullopt;
  }
  // -3 asks for renewal recovery 3; 0 falls through to nullopt.
  if (identifier < 0) {
    if (-identifier <= tenant_layout::kRecoveriesPerKind) return record.recoveryName(RecoveryKind::RENEWAL, -identifier);
    return std::nullopt;
  }
  if (identifier >= 1 && identifier <= tenant_layout::kRecoveriesPerKind) {
    return record.recoveryName(RecoveryKind::BASE_LEASE, identifier);
  }
  return std::nullopt;
}

}  // namespace lr
