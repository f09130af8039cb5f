#pragma once

#include <array>
#include <optional>

#include "background/quick_background.h"
#include "shared/session.h"
#include "tenants/tenant_record.h"
#include "tenants/tenant_save.h"

// The tenant side of the quick input mode: the reference leases that the
// quick tenants name and their posting, the quick tenant menu (add, update,
// replicate, delete) and the one page per tenant.
namespace lr::quick_mode {

// ------------------------------------------------------- reference leases

// Template k (1..6) of the quick background pages: Q0..Q9.
struct ReferenceLease {
  std::array<float, 10> q{};
  static ReferenceLease fromStore(const ResidentStore& store, int k);
};

// The base reference lease into a tenant: its free months, its alterations
// and commissions, and its global recoveries ahead of the tenant's own.
void applyBaseReferenceLease(TenantRecord& record, const ReferenceLease& lease);
// The base recoveries rebuilt: a global escalation for each global recovery
// the base lease names (none without a lease), then the tenant's CPI
// adjustments, expense shares and rate combinations in their order; every
// other recovery is dropped.
void rebuildBaseRecoveries(TenantRecord& record, const ReferenceLease* lease);
// The renewal reference lease into a tenant: seven renewal terms of its
// length with its vacant months, area increase, free months, alterations
// and commissions, the renewal rent at the market rate of the space, and a
// global escalation for each global recovery it names.
void applyRenewalReferenceLease(TenantRecord& record, const ReferenceLease& lease);
// Both leases a tenant names (references 1..3 only) from the store.
void applyReferenceLeases(TenantRecord& record, const ResidentStore& store);

// Posts the reference leases into every tenant that names one, each record
// read, changed and written back, then clears reference_leases_changed.
void postReferenceLeases(Session& session, QuickWork& work);

// ------------------------------------------------------------ tenant menu

// Where the quick tenant menu leads.
enum class TenantMenuExit {
  QUICK_MENU,        // Return, PgDn, End, Esc or F10
  BACKGROUND_FIRST,  // Home: background page 1
  BACKGROUND_LAST,   // PgUp: background page 6
  LEAVE_PROGRAM,     // the data drive had no room for a tenant: leave as Return to Main Menu does
};

// What the tenant menu keeps while the quick mode runs.
struct TenantMenuState {
  int last_row = 0;     // the row chosen last (Add and Update are started on again)
  int last_tenant = 0;  // the tenant number chosen last
};

TenantMenuExit runTenantMenu(Session& session, QuickWork& work, TenantMenuState& menu);

// ------------------------------------------------------------ tenant page

enum class TenantPageOutcome {
  SAVED,    // End, PgDn, PgUp or Home: the tenant was saved
  LEFT,     // Esc or F10: nothing saved
  NO_ROOM,  // the data drive had no room for a new tenant (the failure was shown)
};

// The page of a new tenant (entry.creating()) or of tenant entry.current_tenant.
TenantPageOutcome runTenantPage(Session& session, QuickWork& work, TenantEntryState& entry, TenantRecord& record);

// A new tenant's record: begin at the analysis start, end in the month
// before the start month of the analysis's last year, 1,000 square feet,
// market rate 1, rents with steps.
TenantRecord newQuickTenant(SharedState& state);

}  // namespace lr::quick_mode
