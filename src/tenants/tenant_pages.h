#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/screen_page_engine.h"
#include "shared/session.h"
#include "tenants/tenant_record.h"
#include "tenants/tenant_save.h"

// The input pages of the tenant program: the sequence a tenant's lease is
// entered on, with the keys that move along it, and the pages themselves.
// Nothing a page stores reaches the tenant file until the tenant is saved.
namespace lr {

// ----------------------------------------------------------- the sequence

enum class TenantPage : int {
  BACKGROUND = 1,
  MINIMUM_RENT = 2,
  FREE_RENT = 3,
  RECOVERIES = 4,
  SALES_VOLUME = 5,
  BREAKPOINTS = 6,
  OVERAGE = 7,
  RECAPTURE = 8,
  ALTERATIONS_COMMISSIONS = 9,
  LEASE_PV_EXPENSES = 10,
  OPTION_RENEWAL = 11,
  RENEWAL_TERMS = 12,
  RENEWAL_RENT = 13,
  RENEWAL_SALES = 14,
  RENEWAL_FREE_RENT = 15,
  RENEWAL_RECOVERIES = 16,
  RENEWAL_ALTERATIONS_COMMISSIONS = 17,
};

// Which fields of the record a page works on: the base lease's, or the
// renewal terms' (the free rent, recovery and alterations pages serve both).
enum class RecordKind { BASE_LEASE = 1, RENEWAL = 2 };

// What the pages shown depend on.
struct TenantPageFacts {
  bool retail = false;             // lease int 10 = RETAIL
  bool salesByCategories = false;  // initial sales -99
  bool leasePresentValue = false;  // lease_pv_mode > 0, leasehold tenant, not an option record
  bool renewalFreeRent = false;    // some renewal term has free-rent months
};
TenantPageFacts pageFactsOf(SharedState& state, const TenantEntryState& entry, const TenantRecord& record);

struct TenantPageRow {
  TenantPage page;
  std::string_view title;
  RecordKind kind;
  bool (*shownWhen)(const TenantPageFacts&);
  // Built in this edition of the program; the sequence passes over the others.
  bool available;
};

// The whole sequence, in its order.
extern const std::array<TenantPageRow, 17> kTenantPageSequence;
const TenantPageRow& pageRow(TenantPage page);

// Whether the sequence counts only the pages that are built, or every page.
enum class PageSet { AVAILABLE, ALL };

// The page PgDn leads to: the next page of the sequence that is shown for
// this tenant (and built); nullopt when there is none, and PgDn saves.
std::optional<TenantPage> pageAfter(TenantPage page, const TenantPageFacts& facts, PageSet set = PageSet::AVAILABLE);
// The page PgUp leads to; the page itself when none is before it.
TenantPage pageBefore(TenantPage page, const TenantPageFacts& facts, PageSet set = PageSet::AVAILABLE);

// ---------------------------------------------------------- the program

// What the tenant program reads from the store at its start for its pages:
// the classification codes and cost centers with their names, and whether
// the vacancy item of the background data is a credit loss.
struct TenantProgramSettings {
  static constexpr int kPrimaryCodes = 20;
  static constexpr int kSecondaryCodes = 50;
  static constexpr int kCostCenters = 20;

  std::array<std::int16_t, kPrimaryCodes> primaryNumbers{};
  std::array<std::string, kPrimaryCodes> primaryNames;
  std::array<std::int16_t, kSecondaryCodes> secondaryNumbers{};
  std::array<std::string, kSecondaryCodes> secondaryNames;
  std::array<std::int16_t, kCostCenters> costCenterNumbers{};
  std::array<std::string, kCostCenters> costCenterNames;
  bool vacancyIsCreditLoss = false;

  static TenantProgramSettings load(Session& session);
};

// The tenant being entered, and everything its pages work with.
struct TenantInput {
  Session& session;
  ScreenPageEngine& engine;
  const TenantProgramSettings& settings;
  TenantEntryState& entry;
  TenantRecord& record;
  // The page shown last, kept by runTenantPages: the page a save was asked
  // from, to go back to when the save failed.
  TenantPage page = TenantPage::BACKGROUND;
};

// How a walk over the pages ended.
enum class TenantPagesOutcome {
  SAVE,       // End, or PgDn past the last page: the tenant is to be saved
  SAVED,      // the option page saved the tenant itself (it expires)
  ABANDONED,  // Esc or F10: back to the MAIN TENANT MENU without saving
  NO_ROOM,    // the data drive had no room; the room failure was shown
};

// Shows the pages from `first` on until the tenant is saved or abandoned.
TenantPagesOutcome runTenantPages(TenantInput& input, TenantPage first = TenantPage::BACKGROUND);

// -------------------------------------------------------------- the pages

// What a page asks the sequence to do when it is left.
enum class PageMove {
  NEXT,           // PgDn
  PREVIOUS,       // PgUp
  FIRST_PAGE,     // Home, or a new option record to enter
  OPTION_PAGE,    // Ctrl-End on the background page
  RENEWAL_TERMS,  // speculative renewals chosen
  SAVE,           // End
  SAVED,          // saved by the page itself
  ABANDON,        // Esc or F10
  NO_ROOM,        // the room failure was shown
};

PageMove showBackgroundPage(TenantInput& input);
// One rent per lease year, or the initial rent with steps, by the tenant's form.
PageMove showMinimumRentPage(TenantInput& input);
PageMove showRentStepsPage(TenantInput& input);
// The free rent, alterations and commissions of the base lease or of the
// renewal terms, by the kind.
PageMove showFreeRentPage(TenantInput& input, RecordKind kind);
PageMove showAlterationsCommissionsPage(TenantInput& input, RecordKind kind);
// The retail pages: sales volume, breakpoints, overage and recaptures.
PageMove showSalesVolumePage(TenantInput& input);
PageMove showBreakpointPage(TenantInput& input);
PageMove showOveragePage(TenantInput& input);
PageMove showRecapturePage(TenantInput& input);
// Whether the tenant is subject to the lease present value analysis, and
// its expenses.
PageMove showLeasePresentValuePage(TenantInput& input);
PageMove showOptionRenewalPage(TenantInput& input);
PageMove showRenewalTermPage(TenantInput& input);
PageMove showRenewalRentPage(TenantInput& input);
PageMove showRenewalSalesPage(TenantInput& input);
// Lease Recoveries of the base lease or of the renewals, with the method pages.
PageMove showRecoveriesPage(TenantInput& input, RecordKind kind);

}  // namespace lr
