/*
 * Leads the user through the input pages of a tenant's lease, choosing each page from a fixed
 * table and from facts read out of the record being entered. runTenantPages shows one page, has
 * pageFactsOf read the facts again, and turns the page's answer into another page or into the end
 * of the walk. pageAfter and pageBefore scan the table from the current page and pass over rows
 * that do not apply. The table has to stay in the order of the TenantPage numbers, because a row
 * is found by its page number less one. TenantProgramSettings::load stands apart from the walk and
 * reads the codes and names from the store.
 */
#include "tenants/tenant_pages.h"

#include <algorithm>
#include <stdexcept>

#include "shared/store_map.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

// The conditions are plain functions of one signature, so that each table row can hold a pointer
// to one.
bool always(const TenantPageFacts&) { return true; }
bool retail(const TenantPageFacts& facts) { return facts.retail; }
// Sales entered by categories take out only the breakpoint page; the other retail pages stay.
bool retailSalesNotByCategories(const TenantPageFacts& facts) { return facts.retail && !facts.salesByCategories; }
bool leasePresentValue(const TenantPageFacts& facts) { return facts.leasePresentValue; }
bool renewalFreeRent(const TenantPageFacts& facts) { return facts.renewalFreeRent; }

constexpr RecordKind kBase = RecordKind::BASE_LEASE;
constexpr RecordKind kRenewal = RecordKind::RENEWAL;

// Page numbers start at 1 and table indexes at 0, so BACKGROUND gives 0 and page 17 gives 16. The
// range is not checked here.
int indexOf(TenantPage page) { return static_cast<int>(page) - 1; }

// PageSet::ALL lifts only the test for built pages. A page whose condition fails is passed over in
// both sets.
bool counted(const TenantPageRow& row, const TenantPageFacts& facts, PageSet set) {
  return (set == PageSet::ALL || row.available) && row.shownWhen(facts);
}

}  // namespace

// The renewal pages follow the option page only when speculative renewals
// are chosen there; the option page leads to them itself.
const std::array<TenantPageRow, 17> kTenantPageSequence{{
    {TenantPage::BACKGROUND, "Tenant Background Data", kBase, always, true},
    {TenantPage::MINIMUM_RENT, "Tenant Minimum Rent Data", kBase, always, true},
    {TenantPage::FREE_RENT, "Tenant Free Rent Data", kBase, always, true},
    {TenantPage::RECOVERIES, "Lease Recoveries", kBase, always, true},
    {TenantPage::SALES_VOLUME, "Retail Tenant Sales Volume Data", kBase, retail, true},
    {TenantPage::BREAKPOINTS, "Retail Tenant Breakpoint Data", kBase, retailSalesNotByCategories, true},
    {TenantPage::OVERAGE, "Retail Tenant Overage Data", kBase, retail, true},
    {TenantPage::RECAPTURE, "Retail Tenant Recapture Information", kBase, retail, true},
    {TenantPage::ALTERATIONS_COMMISSIONS, "Lease Alt & Comm", kBase, always, true},
    {TenantPage::LEASE_PV_EXPENSES, "Lease Present Value Expenses", kBase, leasePresentValue, true},
    {TenantPage::OPTION_RENEWAL, "Tenant Option/Renewal Data", kBase, always, true},
    {TenantPage::RENEWAL_TERMS, "Tenant Renewal Term Parameters", kRenewal, always, true},
    {TenantPage::RENEWAL_RENT, "Tenant Renewal Rent Parameters", kRenewal, always, true},
    {TenantPage::RENEWAL_SALES, "Renewal Sales Volume Reestablishment", kRenewal, retail, true},
    {TenantPage::RENEWAL_FREE_RENT, "Tenant Free Rent Data", kRenewal, renewalFreeRent, true},
    {TenantPage::RENEWAL_RECOVERIES, "Lease Recoveries", kRenewal, always, true},
    {TenantPage::RENEWAL_ALTERATIONS_COMMISSIONS, "Lease Alt & Comm", kRenewal, always, true},
}};

const TenantPageRow& pageRow(TenantPage page) {
  const int index = indexOf(page);
  // An enum can hold a number outside 1 to 17 through a cast. Such a page throws here before the
  // table is indexed with it.
  if (index < 0 || index >= static_cast<int>(kTenantPageSequence.size())) {
    throw std::out_of_range("tenant page " + std::to_string(static_cast<int>(page)));
  }
  return kTenantPageSequence[static_cast<std::size_t>(index)];
}

// The facts are a snapshot of the record, so they have to be taken again once a page has changed
// it.
TenantPageFacts pageFactsOf(SharedState& state, const TenantEntryState& entry, const TenantRecord& record) {
  TenantPageFacts facts;
  facts.retail = record.isRetail();
  // The marker stands in the sales field in place of an amount. It is a whole number that a float
  // holds exactly, so the plain comparison works.
  facts.salesByCategories = record.leaseSingle(lease_single::kInitialSales) == value_codes::kFieldMarker;
  facts.leasePresentValue =
      state.lease_pv_mode() > 0 && entry.leasehold() && !record.hasStatus(TenantRecordStatus::OPTION_RECORD);
  // One term with free rent is enough to show the page for all terms, and a later term without any
  // does not take it away.
  for (int term = 0; term < tenant_layout::kRenewalColumns; ++term) {
    if (record.renewal(term, renewal_attribute::kFreeRentMonths) != 0.0f) facts.renewalFreeRent = true;
  }
  return facts;
}

std::optional<TenantPage> pageAfter(TenantPage page, const TenantPageFacts& facts, PageSet set) {
  // The option page is the end of the base lease: what follows it is chosen there.
  if (page == TenantPage::OPTION_RENEWAL) return TenantPage::RENEWAL_TERMS;
  // The scan starts one row past the page. From RECOVERIES, a tenant that is not retail fails the
  // four retail rows and lands on ALTERATIONS_COMMISSIONS.
  for (int i = indexOf(page) + 1; i < static_cast<int>(kTenantPageSequence.size()); ++i) {
    const TenantPageRow& row = kTenantPageSequence[static_cast<std::size_t>(i)];
    if (counted(row, facts, set)) return row.page;
  }
  return std::nullopt;
}

// The option page needs no special case in this direction: the row before RENEWAL_TERMS is
// OPTION_RENEWAL. From BACKGROUND the loop does not run and the page stays.
TenantPage pageBefore(TenantPage page, const TenantPageFacts& facts, PageSet set) {
  for (int i = indexOf(page) - 1; i >= 0; --i) {
    const TenantPageRow& row = kTenantPageSequence[static_cast<std::size_t>(i)];
    if (counted(row, facts, set)) return row.page;
  }
  return page;
}

TenantProgramSettings TenantProgramSettings::load(Session& session) {
  const ResidentStore& store = session.store;
  TenantProgramSettings settings;
  // The names are asked for by a number from 1, while the store numbers and both arrays count from
  // 0. A code and its name share one index.
  for (int n = 1; n <= kPrimaryCodes; ++n) {
    settings.primaryNumbers[static_cast<std::size_t>(n - 1)] = store.get(store_map::kPrimaryClassNumbers[n - 1]);
    settings.primaryNames[static_cast<std::size_t>(n - 1)] = store.get(store_map::kPrimaryClassNames.name(n));
  }
  for (int n = 1; n <= kSecondaryCodes; ++n) {
    settings.secondaryNumbers[static_cast<std::size_t>(n - 1)] = store.get(store_map::kSecondaryClassNumbers[n - 1]);
    settings.secondaryNames[static_cast<std::size_t>(n - 1)] = store.get(store_map::kSecondaryClassNames.name(n));
  }
  for (int n = 1; n <= kCostCenters; ++n) {
    settings.costCenterNumbers[static_cast<std::size_t>(n - 1)] = store.get(store_map::kCostCenterNumbers[n - 1]);
    settings.costCenterNames[static_cast<std::size_t>(n - 1)] = store.get(store_map::kCostCenterNames.name(n));
  }
  const auto vacancyItem = store_map::noiInputSlot(store_map::NoiCategory::VACANCY_CREDIT_LOSS, 1);
  // The slot may be absent. It is tested before it is read, and without one the setting is false.
  settings.vacancyIsCreditLoss = vacancyItem && store.get((*vacancyItem)[store_map::kTreatmentElement]) == 1.0f;
  return settings;
}

TenantPagesOutcome runTenantPages(TenantInput& input, TenantPage first) {
  // A reference, not a copy, so the caller finds in input.page the page on which the walk ended.
  TenantPage& page = input.page;
  page = first;
  for (;;) {
    PageMove move = PageMove::ABANDON;
    switch (page) {
      case TenantPage::BACKGROUND:
        move = showBackgroundPage(input);
        break;
      case TenantPage::MINIMUM_RENT:
        move = showMinimumRentPage(input);
        break;
      case TenantPage::SALES_VOLUME:
        move = showSalesVolumePage(input);
        break;
      case TenantPage::BREAKPOINTS:
        move = showBreakpointPage(input);
        break;
      case TenantPage::OVERAGE:
        move = showOveragePage(input);
        break;
      case TenantPage::RECAPTURE:
        move = showRecapturePage(input);
        break;
      case TenantPage::LEASE_PV_EXPENSES:
        move = showLeasePresentValuePage(input);
        break;
      case TenantPage::RECOVERIES:
      case TenantPage::RENEWAL_RECOVERIES:
        // One function serves both pages, and the kind from the table row tells it which fields of
        // the record to use.
        move = showRecoveriesPage(input, pageRow(page).kind);
        break;
      case TenantPage::OPTION_RENEWAL:
        move = showOptionRenewalPage(input);
        break;
      case TenantPage::RENEWAL_TERMS:
        move = showRenewalTermPage(input);
        break;
      case TenantPage::FREE_RENT:
      case TenantPage::RENEWAL_FREE_RENT:
        move = showFreeRentPage(input, pageRow(page).kind);
        break;
      case TenantPage::ALTERATIONS_COMMISSIONS:
      case TenantPage::RENEWAL_ALTERATIONS_COMMISSIONS:
        move = showAlterationsCommissionsPage(input, pageRow(page).kind);
        break;
      case TenantPage::RENEWAL_RENT:
        move = showRenewalRentPage(input);
        break;
      case TenantPage::RENEWAL_SALES:
        move = showRenewalSalesPage(input);
        break;
      default:
        // A page that is not built: the sequence goes on past it.
        move = PageMove::NEXT;
        break;
    }
    // Taken after the page has returned, so that what was just entered there already decides which
    // page comes next.
    const TenantPageFacts facts = pageFactsOf(input.session.state, input.entry, input.record);
    switch (move) {
      case PageMove::NEXT: {
        const auto next = pageAfter(page, facts);
        // The tenant is not saved here; the result asks the caller to do it. SAVED, below, means
        // that a page has already done so.
        if (!next) return TenantPagesOutcome::SAVE;
        page = *next;
        break;
      }
      case PageMove::PREVIOUS:
        page = pageBefore(page, facts);
        break;
      case PageMove::FIRST_PAGE:
        page = TenantPage::BACKGROUND;
        break;
      // This move and its two neighbours set the page directly, without looking at the row's
      // condition.
      case PageMove::OPTION_PAGE:
        page = TenantPage::OPTION_RENEWAL;
        break;
      case PageMove::RENEWAL_TERMS:
        page = TenantPage::RENEWAL_TERMS;
        break;
      case PageMove::SAVE:
        return TenantPagesOutcome::SAVE;
      case PageMove::SAVED:
        return TenantPagesOutcome::SAVED;
      case PageMove::ABANDON:
        return TenantPagesOutcome::ABANDONED;
      case PageMove::NO_ROOM:
        return TenantPagesOutcome::NO_ROOM;
    }
  }
}

}  // namespace lr
