#pragma once

#include <optional>
#include <string>

#include "shared/resident_store.h"
#include "tenants/tenant_record.h"

// The name of the recovery behind a results descriptor of codes 4..14 (its
// recovery identifier): a base-lease or renewal recovery of the record, a
// global recovery component or a cost center.
namespace lr {

// Identifiers 1..7 base-lease recoveries, -1..-7 renewal recoveries,
// 101..130 global recovery components, 201..220 cost centers, 400 the other
// recoveries.
inline constexpr int kGlobalRecoveryIdentifierBase = 100;
inline constexpr int kCostCenterIdentifierBase = 200;
inline constexpr int kOtherRecoveriesIdentifier = 400;

// "OTHER RECOVERIES  ": the name of identifier 400 and of recoveries beyond
// the slots a report has.
inline constexpr std::string_view kOtherRecoveriesName = "OTHER RECOVERIES  ";

// The 18-character name of an identifier; nullopt for 400 and for any value
// that names no recovery of the record or the project.
std::optional<std::string> recoveryIdentifierName(const ResidentStore& store, const TenantRecord& record,
                                                  int identifier);

}  // namespace lr
