/*
 * Turns the alterations tax basis lines of the monthly revenue file and the store's capital
 * expenditures into the text of the depreciation file. buildDepreciationFile goes through the
 * revenue lines first, joins each usable one with the tax fields of its term and hands it to
 * DepreciationRows, then adds the capital expenditures month by month. DepreciationRows gathers
 * the amounts in one row per slot, and text() comes last because it renders only what has been
 * added so far. Slots are numbered from 1, while the class table and the rows are indexed from 0.
 */
#include "compute/depreciation_file.h"

#include <algorithm>

#include "compute/monthly_files.h"
#include "compute/monthly_revenue_reader.h"
#include "compute/renewal_schedule.h"
#include "platform/worker_pool.h"
#include "shared/store_map.h"

namespace lr {

namespace {

namespace sm = store_map;

// Asset lives in months: 31.5 years for commercial property and 27.5 years for residential.
constexpr int kCommercialLifeMonths = 378;
constexpr int kResidentialLifeMonths = 330;

// Class inputs 0..19 and their slots.
constexpr std::array<int, 20> kSlotOfClassInput{2, 4, 6, 7, 8, 9, 5, 10, 12, 26, 15, 16, 17, 18, 19, 14, 20, 22, 28, 2};

// These inputs have a residential twin in the next slot. The other inputs have none, so adding 1
// to their slot would land in an unrelated class.
bool isRealPropertyInput(int input) { return input == 7 || input == 8 || input == 9 || (input >= 16 && input <= 18); }

}  // namespace

// Entry k describes slot k + 1, so the order is tied to kSlotOfClassInput and to the slot
// constants. The two blank entries hold later slots in place: without them input 9, slot 26, would
// name a 19 YR S/L class instead of 19 YR ACRS.
const std::array<DepreciationClass, kDepreciationSlots> kDepreciationClasses{{
    {"LIFE OF LEASE-CMCL", 97},  {"DEPRECIATION - LOA", 98}, {"LIFE OF LEASE-RESD", 99},
    {"3 YR ACRS - PERS  ", 102}, {"20 YR ACRS - PERS ", 103}, {"5 YR ACRS - PERS  ", 104},
    {"7 YR ACRS - PERS  ", 105}, {"10 YR ACRS - PERS ", 106}, {"15 YR ACRS - PERS ", 107},
    {"15 YR ACRS-REAL-CM", 108}, {"15 YR ACRS-REAL-RS", 109}, {"18 YR ACRS-REAL-CM", 110},
    {"18 YR ACRS-REAL-RS", 112}, {"20 YR S/L - PERS  ", 113}, {"3 YR S/L - PERS   ", 114},
    {"5 YR S/L - PERS   ", 116}, {"7 YR S/L - PERS   ", 117}, {"10 YR S/L - PERS  ", 118},
    {"15 YR S/L - PERS  ", 119}, {"15 YR S/L-REAL-CM ", 120}, {"15 YR S/L-REAL-RS ", 121},
    {"18 YR S/L-REAL-CM ", 122}, {"18 YR S/L-REAL-RS ", 124}, {"", 0},
    {"", 0},                     {"19 YR ACRS-REAL-CM", 134}, {"19 YR ACRS-REAL-RS", 136},
    {"19 YR S/L-REAL-CM ", 138}, {"19 YR S/L-REAL-RS ", 140},
}};

// Input 7 gives slot 10 (code 108) for a commercial tenant and slot 11 (code 109) for a
// residential one; input 1 gives slot 4 for both.
int depreciationSlotOf(int classInput, bool residential) {
  const int input = classInput >= 0 && classInput <= 19 ? classInput : 0;
  const int slot = kSlotOfClassInput[static_cast<std::size_t>(input)];
  return residential && isRealPropertyInput(input) ? slot + 1 : slot;
}

TermTaxFields termTaxFields(const TenantRecord& record, int termId) {
  const bool renewal = termId >= 1 && termId <= 9;
  TermTaxFields fields;
  fields.treatment = record.leaseSingle(renewal ? lease_single::kRenewalAlterationsTaxTreatment
                                                : lease_single::kAlterationsTaxTreatment);
  // Class, write-off and class percent stand in three consecutive fields in both sets, so one
  // starting index serves for all three.
  const int classField = renewal ? lease_single::kRenewalDepreciationClass : lease_single::kDepreciationClass;
  fields.class_input = record.leaseSingle(classField);
  fields.write_off = record.leaseSingle(classField + 1);
  fields.class_percent = record.leaseSingle(classField + 2);
  return fields;
}

DepreciationRows::DepreciationRows(const CashFlowWindow& window)
    : window_(window), rows_(kDepreciationSlots, WindowAmounts(window)) {}

void DepreciationRows::spread(int slot, MonthIndex from, MonthIndex to, double monthly) {
  rows_[static_cast<std::size_t>(slot - 1)].addEach(from, to, monthly);
}

// Books the class percentage at once in the first month, depreciates the rest monthly up to the
// lease end, and then writes off or carries on what is left until the asset life ends. The
// life-of-lease treatment skips all this and uses only its own row.
void DepreciationRows::addAlterations(const TermTaxFields& fields, bool residential, MonthIndex first, MonthIndex last,
                                      MonthIndex leaseEnd, double amount) {
  const int term = last - first + 1;
  if (term <= 0) return;
  if (fields.treatment == 1.0f) {
    // The divisor is the line's own length: 12,000 over months 1 to 60 gives 200 a month.
    spread(residential ? kResidentialLifeOfLeaseSlot : kLifeOfLeaseSlot, first, leaseEnd, amount / term);
    return;
  }
  const double percent = fields.class_percent;
  const int slot = depreciationSlotOf(value_codes::wholeCode(fields.class_input), residential);
  rows_[static_cast<std::size_t>(slot - 1)].add(first, amount * percent / 100.0);
  // With the whole basis in the class row there is nothing left to depreciate.
  if (percent >= 100.0) return;
  const int life = residential ? kResidentialLifeMonths : kCommercialLifeMonths;
  // A commercial basis of 37,800 with 0 percent in the class row gives 100 a month; with 50
  // percent it gives 50.
  const double monthly = (100.0 - percent) / (life * 100.0) * amount;
  spread(kDepreciationSlot, first, leaseEnd, monthly);
  // Nothing after a lease end beyond the window can be shown, and a term as long as the asset life
  // leaves no basis.
  if (leaseEnd > window_.last || term >= life) return;
  const MonthIndex lifeEnd = first + life - 1;
  const double writeOff = fields.write_off;
  const double remainingShare = 1.0 - static_cast<double>(term) / life;
  // For 37,800 at class percent 0 and a term of 126 of 378 months, two thirds or 25,200 remain. A
  // write-off of 50 books 12,600 in the lease's last month and spreads the other 12,600 over 252
  // months, 50 each.
  if (writeOff != 0.0) {
    rows_[static_cast<std::size_t>(kDepreciationSlot - 1)].add(
        leaseEnd, remainingShare * (100.0 - percent) * amount * writeOff / 10000.0);
    spread(kDepreciationSlot, leaseEnd + 1, lifeEnd,
           remainingShare * (100.0 - percent) * (1.0 - writeOff / 100.0) / ((life - term) * 100.0) * amount);
  } else {
    // Without a write-off the share left divided by the months left comes back to the same monthly
    // amount, so depreciation simply runs on.
    spread(kDepreciationSlot, leaseEnd + 1, lifeEnd, monthly);
  }
}

void DepreciationRows::addCapitalExpenditure(int classInput, MonthIndex m, double amount) {
  // Input 0 depreciates the amount over the commercial life from its own month on; a nonzero input
  // books it whole in that month.
  if (classInput == 0) {
    spread(kDepreciationSlot, m, window_.last, amount / kCommercialLifeMonths);
    return;
  }
  rows_[static_cast<std::size_t>(depreciationSlotOf(classInput, false) - 1)].add(m, amount);
}

std::string DepreciationRows::text() const {
  std::string text;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const DepreciationClass& slot = kDepreciationClasses[k];
    if (slot.code == 0 || !rows_[k].reachesOne()) continue;
    text += transferRow(slot.code, slot.name, rows_[k].amounts());
  }
  return text;
}

std::string buildDepreciationFile(Session& session, const CashFlowWindow& window,
                                  const std::function<void(int tenant, const std::string& name)>& showTenant,
                                  const std::function<void()>& showCapitalExpenditures) {
  SharedState& state = session.state;
  Drives& drives = session.drives();
  DepreciationRows rows(window);

  const std::string revenueFile = monthlyRevenueFileName(state);
  if (!drives.exists(revenueFile)) throw DosError(dos::kFileNotFound, revenueFile);
  // Only the alterations tax basis lines are read whole, the others by their
  // tenant and code: two threads keep the reading ahead of the lines' use.
  constexpr int kReadingThreads = 2;
  // Declared before the reader, which is given its address, so that it is destroyed after the
  // reader.
  WorkerPool pool(std::min(WorkerPool::threadsForMachine(), kReadingThreads));
  MonthlyRevenueReader reader(drives.open(revenueFile, OpenMode::EXISTING),
                              codeNumber(RevenueCode::ALTERATIONS_TAX_BASIS), &pool);
  TenantTermRecords records(session);
  int lastTenant = 0;
  bool tenantKnown = false;
  const MonthIndex startMonth = std::clamp<int>(state.start_month(), 1, 12);
  while (const std::optional<MonthlyRevenueLineView> line = reader.nextView()) {
    // The record is looked up only when the tenant number changes; tenantKnown then holds for the
    // lines that follow.
    if (line->tenant != lastTenant) {
      lastTenant = line->tenant;
      tenantKnown = records.moveTo(line->tenant);
      if (tenantKnown && showTenant) showTenant(line->tenant, records.base().name());
    }
    // The test for empty amounts also protects the front() call below.
    if (!tenantKnown || line->code != codeNumber(RevenueCode::ALTERATIONS_TAX_BASIS) || line->amounts.empty()) continue;
    const int termId = line->field3;
    const TenantRecord& record = records.termRecord(termId);
    const bool ownTerm = termId == 0 || termId >= 10;
    MonthIndex leaseEnd = line->last;
    // A base or option term already running when the analysis starts takes its end from the
    // record, and is skipped when that gives no positive month. Renewals keep the line's last
    // month.
    if (ownTerm && line->first < startMonth) {
      leaseEnd = leaseEndMonth(record, state.start_year());
      if (leaseEnd <= 0) continue;
    }
    const bool residential = records.base().tenantType() == TenantType::RESIDENTIAL;
    rows.addAlterations(termTaxFields(record, termId), residential, line->first, line->last, leaseEnd,
                        line->amounts.front());
  }

  if (showCapitalExpenditures) showCapitalExpenditures();
  // The clamp keeps n inside the category, on which the unchecked dereference of itemOf below
  // relies.
  const int count = std::clamp<int>(state.capital_expenditure_count(), 0,
                                    sm::categoryInfo(sm::NoiCategory::CAPITAL_EXPENDITURES).max);
  for (int n = 1; n <= count; ++n) {
    const int item = *sm::itemOf(sm::NoiCategory::CAPITAL_EXPENDITURES, n);
    bool received = false;
    const WindowAmounts amounts = capitalExpenditureAmounts(session, item, window, received);
    const int classInput = value_codes::wholeCode(session.store.get((*sm::noiInputSlot(item))[sm::kTreatmentElement]));
    for (MonthIndex m = window.first; m <= window.last; ++m) {
      if (amounts.at(m) != 0.0) rows.addCapitalExpenditure(classInput, m, amounts.at(m));
    }
  }
  return rows.text();
}

}  // namespace lr
