#pragma once

#include <vector>

#include "reports/assumption_words.h"
#include "shared/recovery_block.h"
#include "tenants/tenant_record.h"

// The lease terms of one tenant in words, as the project assumptions report
// prints them for a leasehold tenant, a reference tenant and the immediate
// report after a tenant is saved: dates, type, area, codes, market and
// growth references, minimum rent, percentage rent, recaptures, recoveries,
// commissions, alterations, depreciation, and on the last record of the
// chain the speculative renewals and the renewal terms.
namespace lr::assumptions {

// The recovery in words; the same text serves tenant recoveries and the
// project's global recoveries.
void describeRecovery(LineSink& out, const ProjectLists& lists, const RecoveryBlock& recovery);

// The records of a tenant's chain (base or reference record first, then its
// option records in chain order), headed with the tenant number.
void printTenant(LineSink& out, const ProjectLists& lists, const std::vector<TenantRecord>& chain, int tenantNumber);

}  // namespace lr::assumptions
