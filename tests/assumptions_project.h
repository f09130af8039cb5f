/*
 * Builds one small project in memory, so that report code can run on known input and its output be
 * compared line by line. The AssumptionsProject constructor sets the session state first, then
 * fills the resident store, the description file and last the tenant file, since the description
 * file's name is taken from the state. The tenant builders return records that the constructor
 * writes and that tests also hand straight to the printing code. Counts, list positions, record
 * numbers and option links must agree across state, store and files. RecordingSink catches printed
 * lines without any paging.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/assumption_words.h"
#include "shared/mnemonic_reference_file.h"
#include "shared/recovery_block.h"
#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "test_support.h"

// A small project that the assumptions report tests work out by hand: a
// calendar analysis of five years from January 1995, rents and sales per
// square foot per year, one entry or two of each list, the standard factors,
// a global recovery, two reference tenants, an office tenant with
// speculative renewals and a retail tenant with an option record and
// renewals. Transfer files are on, so that depreciation is described.
namespace lr::test {

// Lines as the report writes them, with the blocks they were reserved in.
struct RecordingSink : assumptions::LineSink {
  std::vector<std::string> lines;
  std::vector<int> blocks;
  // Block sizes are kept in call order but not tied to a position in lines, so a test can check
  // which sizes were reserved, not where.
  void reserve(int n) override { blocks.push_back(n); }
  void print(std::string_view text) override { lines.emplace_back(text); }
  // An empty string stands for a blank line, which is why the expected lists hold "" entries.
  void blank() override { lines.emplace_back(); }
};

// Writes just the listed elements, counted from 0, of one item record. Elements left out keep what
// the store held, so a test that changes an item must write zeros over old values.
inline void putInputs(ResidentStore& store, int item, const std::vector<std::pair<int, float>>& elements) {
  for (const auto& [k, value] : elements) store.put(store_map::kNoiItemInputs.record(item)[k], value);
}

inline RecoveryBlock recoveryOf(const std::vector<std::pair<int, float>>& values) {
  RecoveryBlock block;
  for (const auto& [c, value] : values) block.setValue(c, value);
  return block;
}

// Takes one running index k and splits it: the remainder is passed first, the quotient second. So
// k = 0 is the first cell, and k = kRenewalColumns is the first cell of the next group.
inline void setRb(TenantRecord& record, int k, float value) {
  record.setRenewal(k % tenant_layout::kRenewalColumns, k / tenant_layout::kRenewalColumns, value);
}

inline TenantRecord assumptionsRecord(TenantRecordStatus status, std::string_view name, std::string_view suite,
                                      value_codes::YearMonth begin, value_codes::YearMonth end, float squareFeet) {
  TenantRecord record;
  record.setStatus(status);
  record.setName(name);
  record.setSuite(suite);
  record.setLeaseBegin(begin);
  record.setLeaseEnd(end);
  record.setLeaseSingle(lease_single::kSquareFootage, squareFeet);
  return record;
}

// Tenant 1, record 1: ACME LAW, office, steps, a recovery, renewals.
inline TenantRecord officeTenant() {
  TenantRecord r = assumptionsRecord(TenantRecordStatus::BASE_LEASE_RECORD, "ACME LAW", "100", {95, 1}, {99, 12},
                                     2000.0f);
  r.setTenantNumber(1);
  r.setLeaseInt(lease_int::kVacancyAllowance, 1);
  // A negative figure is a reference to a list entry: -1 prints as MARKET RATE MKT1 instead of an
  // amount.
  r.setLeaseSingle(lease_single::kMarketRate, -1.0f);
  // With form 2, single 1 is the initial rent, 2 the step count, and pairs of time and rent follow
  // from 3. Form 1, used by the retail tenant, reads a year count and then one rent per year.
  r.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  r.setLeaseSingle(1, 20.0f);   // initial rent
  r.setLeaseSingle(2, 2.0f);    // two steps
  r.setLeaseSingle(3, 12.0f);   // 12 months after the begin
  r.setLeaseSingle(4, 21.0f);
  r.setLeaseSingle(5, 97.07f);  // July 1997
  r.setLeaseSingle(6, -1.0f);   // MKT1
  r.setLeaseSingle(lease_single::kFreeRentMonths, 3.0f);  // recoveries not freed
  r.setLeaseInt(lease_int::kBaseRecoveryCount, 1);
  r.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM SHARE");
  // Element 0 picks the method, here a pro rata share. Then 1 is the expense, 2 the area measure,
  // 3 = 4 gives the base of zero, and 9 assigns cost center 1.
  r.setRecovery(RecoveryKind::BASE_LEASE, 1, recoveryOf({{0, 2}, {1, 1}, {2, 1}, {3, 4}, {9, 1}}));
  r.setLeaseSingle(lease_single::kCommissionsMethod, 1.0f);
  r.setLeaseSingle(lease_single::kCommissionsFigure, 1.0f);
  r.setLeaseSingle(lease_single::kAlterationsMethod, 2.0f);
  r.setLeaseSingle(lease_single::kAlterationsFigure, 10.0f);
  r.setLeaseSingle(lease_single::kAlterationsPayout, 2.0f);
  r.setLeaseSingle(lease_single::kDepreciationClass, 2.0f);
  r.setLeaseSingle(lease_single::kBalancePercent, 50.0f);
  // One renewal of 5 years 6 months after a lease that ends with the analysis.
  setRb(r, 0, 5.06f);
  setRb(r, 7, 3.0f);    // the higher of
  setRb(r, 8, -1.0f);   // MKT1
  // Together with cells 7, 8, 10 and 14 this reads: 95 percent of the higher of 100 percent of the
  // final rent and MKT1 times 1.1.
  setRb(r, 9, 95.0f);
  setRb(r, 10, 100.0f);
  setRb(r, 11, -1.0f);  // GR01
  setRb(r, 13, 2.0f);
  setRb(r, 14, 1.1f);
  // Adds the recoveries of cost center 1 to the final effective rent; with 0 the line ends after
  // the overage.
  setRb(r, 15, 1.0f);
  setRb(r, 42, 2.0f);   // percentage steps
  setRb(r, 43, 3.0f);
  setRb(r, 44, 12.0f);
  r.setLeaseInt(lease_int::kRenewalRecoveryCount, 1);
  r.setLeaseSingle(lease_single::kRenewalFreeRentRecoveries, 2.0f);
  r.setLeaseSingle(lease_single::kRenewalFreeRentCostCenters, 1.0f);
  r.setRecoveryName(RecoveryKind::RENEWAL, 1, "CPI ESCALATION");
  // 12.03 packs two numbers: adjustments every 12 months, 3 times. Elements 6 and 7 make the cap 5
  // percent a year, and the two ones in 1100 select lump sum and accrual.
  r.setRecovery(RecoveryKind::RENEWAL, 1,
                recoveryOf({{0, 1}, {1, 2}, {2, 1}, {4, 100}, {5, 12.03f}, {6, 5}, {7, 1}, {8, 1100}}));
  r.setLeaseSingle(116, 2.0f);
  r.setLeaseSingle(117, 5000.0f);
  r.setLeaseSingle(118, 1.0f);
  r.setLeaseSingle(119, 2.0f);
  r.setLeaseSingle(120, -2.0f);
  // Class 19 is expensed. Single 128 is the balance, so 100 - 20 = 80 percent is life of asset,
  // and 127 names the 10 percent that is expensed.
  r.setLeaseSingle(126, 19.0f);
  r.setLeaseSingle(127, 10.0f);
  r.setLeaseSingle(128, 20.0f);
  return r;
}

// Tenant 2, record 2: BOOK NOOK, retail, with option record 3.
inline TenantRecord retailTenant() {
  TenantRecord r = assumptionsRecord(TenantRecordStatus::BASE_LEASE_RECORD, "BOOK NOOK", "", {95, 1}, {96, 12}, 1500.0f);
  r.setTenantNumber(2);
  // Links to the option by its record number. It must match the place where the constructor writes
  // retailOption, whose previous record is 2 in turn.
  r.setNextOption(3);
  r.setLeaseInt(lease_int::kTenantType, 1);
  r.setLeaseInt(lease_int::kVacancyAllowance, 1);
  r.setLeaseInt(lease_int::kPrimaryClass, 1);
  r.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  r.setLeaseSingle(1, 2.0f);
  r.setLeaseSingle(2, 18.0f);
  r.setLeaseSingle(3, 19.0f);
  r.setLeaseSingle(lease_single::kRentGrowth, 3.0f);
  r.setLeaseSingle(lease_single::kInitialSales, 300.0f);
  r.setLeaseSingle(lease_single::kSalesYearCount, 2.0f);
  // Yearly sales growth is held as a fraction: 0.05 prints as 5.00%+ and -0.05 as 5.00%-.
  r.setLeaseSingle(30, 0.05f);
  r.setLeaseSingle(31, -0.05f);
  r.setLeaseSingle(lease_single::kSalesGrowth, -1.0f);
  r.setLeaseSingle(lease_single::kBreakpointMethod, 2.0f);
  r.setLeaseSingle(38, 96.01f);
  r.setLeaseSingle(39, 250.0f);
  r.setLeaseSingle(lease_single::kOverageTierCount, 2.0f);
  // Tiers are pairs of percentage and ceiling: 6 percent up to 400, then 4 percent. The second
  // ceiling stays unset and prints as unlimited.
  r.setLeaseSingle(47, 6.0f);
  r.setLeaseSingle(48, 400.0f);
  r.setLeaseSingle(49, 4.0f);
  r.setRecaptureName(1, "TAX RECAPTURE");
  r.setLeaseSingle(55, 2.0f);
  r.setLeaseSingle(56, 50.0f);
  r.setLeaseSingle(57, 1000.0f);
  r.setLeaseSingle(58, 3.0f);
  r.setLeaseSingle(lease_single::kAlterationsTaxTreatment, 1.0f);
  return r;
}

// The second term of the retail chain. It starts the month after the base lease ends and, being
// the last record, it is the one whose renewals are printed.
inline TenantRecord retailOption() {
  TenantRecord r = assumptionsRecord(TenantRecordStatus::OPTION_RECORD, "BOOK NOOK", "", {97, 1}, {98, 12}, 1600.0f);
  r.setPreviousRecord(2);
  r.setOptionNumber(1);
  r.setLeaseInt(lease_int::kTenantType, 1);
  r.setLeaseInt(lease_int::kPrimaryClass, 1);
  r.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  r.setLeaseSingle(1, 22.0f);
  r.setLeaseSingle(lease_single::kInitialSales, value_codes::kContinuedFromPriorTerm);
  r.setLeaseSingle(lease_single::kBreakpointMethod, 1.0f);
  r.setLeaseSingle(lease_single::kOverageTierCount, 1.0f);
  r.setLeaseSingle(47, 5.0f);
  r.setLeaseInt(lease_int::kBaseRecoveryCount, 1);
  // Method 6 with 3 = 1 takes 2 percent of rents.
  r.setRecovery(RecoveryKind::BASE_LEASE, 1, recoveryOf({{0, 6}, {2, 2}, {3, 1}}));
  r.setLeaseSingle(lease_single::kCommissionsMethod, 3.0f);
  r.setLeaseSingle(lease_single::kCommissionsFigure, 4.0f);
  r.setLeaseSingle(lease_single::kCommissionsPayout, 1.0f);
  r.setLeaseSingle(lease_single::kAlterationsMethod, 1.0f);
  r.setLeaseSingle(lease_single::kAlterationsTaxTreatment, 1.0f);
  // Two renewals after a lease that ends a year before the analysis does:
  // the second one begins after the analysis end.
  setRb(r, 0, 5.0f);
  setRb(r, 1, 3.06f);
  setRb(r, 21, 2.0f);   // vacant months of term 1
  setRb(r, 35, 10.0f);  // 10 percent more area
  setRb(r, 70, 1.0f);   // a month free
  setRb(r, 63, 1.0f);   // commissions
  setRb(r, 7, 2.0f);
  // With cell 14 left unset the multiplier prints as 1.000, not as zero.
  setRb(r, 8, -2.0f);   // MKT2, no multiplier
  setRb(r, 11, 3.0f);
  setRb(r, 28, 5.0f);   // percent of prior sales
  setRb(r, 29, 1.0f);
  setRb(r, 30, 100.0f);
  r.setLeaseSingle(lease_single::kRenewalAlterationsTaxTreatment, 1.0f);
  return r;
}

// Reference tenants 1 and 2, records 4 and 5, with nothing entered but
// their dates and area; the second one residential.
inline TenantRecord referenceTenant(int number) {
  TenantRecord r = assumptionsRecord(TenantRecordStatus::REFERENCE_RECORD, number == 1 ? "REF OFFICE" : "REF HOME",
                                     "", {95, 1}, {99, 12}, 1000.0f);
  r.setReferenceNumber(number);
  if (number == 2) r.setLeaseInt(lease_int::kTenantType, 2);
  return r;
}

// The two description records of the mnemonic reference file.
inline std::string descriptionRecords() {
  // Each record is 128 characters wide, two halves of 64, with no line ends. The second record
  // therefore starts at offset 128, and its blank second half prints no line.
  std::string first = "NET RENTABLE AREA";
  first.resize(64, ' ');
  first += "OF THE BUILDING";
  first.resize(128, ' ');
  std::string second = "SHARED COSTS";
  second.resize(128, ' ');
  return first + second;
}

// A project with its own machine, so tests that need two runs can make two of these without
// sharing state.
struct AssumptionsProject {
  TestMachine m;

  AssumptionsProject() {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    // One page holds the whole report, so expected text needs no page breaks, just empty lines at
    // its end.
    state.lines_per_page = 1000;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.use_form_feed() = 0;
    state.generate_transfer_files() = 1;
    // Years are counted from 1900; with five years the analysis ends in December 1999, which
    // decides how many renewals are listed.
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 5;
    state.min_rent_unit() = 2;
    state.sales_volume_unit() = 2;
    state.area_measure_count() = 1;
    state.growth_rate_count() = 2;
    state.market_rate_count() = 2;
    state.misc_income_count() = 1;
    state.expense_count() = 1;
    state.capital_expenditure_count() = 1;
    state.global_recovery_count() = 1;
    state.primary_class_count() = 1;
    state.cost_center_count() = 1;

    using namespace store_map;
    ResidentStore& store = m.session.store;
    store.put(kProjectTitle, "TEST PROJECT");
    store.put(kAreaMeasureNames.name(1), "NRA1");
    store.put(kGrowthRateNames.name(1), "GR01");
    // The leading slash keeps this entry off the printed list, though growth_rate_count still
    // includes it.
    store.put(kGrowthRateNames.name(2), "/OLD");
    store.put(kMarketRateNames.name(1), "MKT1");
    store.put(kMarketRateNames.name(2), "MKT2");
    store.put(kMiscIncomeNames.name(1), "PARKING");
    store.put(kExpenseNames.name(1), "CAME");
    store.put(kExpenseReferenceNames.name(1), "COMMON AREA");
    store.put(kCapitalExpenditureNames.name(1), "ROOF");
    // Numbers are indexed from 0 and names from 1; both lines fill entry 1.
    store.put(kPrimaryClassNumbers[0], std::int16_t{101});
    store.put(kPrimaryClassNames.name(1), "RETAIL");
    store.put(kCostCenterNumbers[0], std::int16_t{501});
    store.put(kCostCenterNames.name(1), "CAM POOL");
    putGlobalRecoveryMnemonic(store, 1, "GTAX");
    putGlobalRecoveryName(store, 1, "REAL ESTATE TAX");
    // 9695 is read two digits at a time from the right: 95 labels the 1200 and 96 the 1300.
    putGlobalRecoveryBlock(store, 1, recoveryOf({{0, 7}, {1, 1200}, {2, 1300}, {6, 9695}}));

    // Descriptions of area measure 1 and expense 1.
    store.put(element(kMnemonicDescriptionRecords, kAreaMeasurePointers), std::int16_t{1});
    store.put(element(kMnemonicDescriptionRecords, kExpensePointers), std::int16_t{2});
    m.drives.replaceText(MnemonicDescriptions::fileNameOf(state), descriptionRecords());

    putInputs(store, 1, {{0, 1}, {1, 1}, {3, 10000}});                          // NRA1: constant
    // Element 1 counts the yearly values that start at element 3. Method 0 then grows by element
    // 2, here 4 percent.
    putInputs(store, 76, {{0, 0}, {1, 2}, {2, 4}, {3, 3}, {4, 3.5f}});            // GR01: explicit growth
    putInputs(store, 108, {{0, 3}, {1, 1}, {2, 1}, {3, 25}});                    // MKT1: by GR01
    // Method 5 takes the number of parts, 3, from element 2 and the coded parts from element 3 on.
    putInputs(store, 109, {{0, 5}, {1, 0}, {2, 3}, {3, 500.01f}, {4, -100.02f}, {5, 255.01f}});  // MKT2
    putInputs(store, 11, {{0, 2}, {1, 1}, {3, 1200}});                           // PARKING: zero after
    // The area measure number follows the last yearly value: with one value in element 3 it stands
    // in element 4.
    putInputs(store, 26, {{0, 4}, {1, 1}, {2, 1}, {3, 5000}, {4, 1}, {34, -1}});  // CAME: MKT1 x NRA1
    // Two pairs of amount and date start at element 2; 34 holds the depreciation class.
    putInputs(store, 21, {{0, 8}, {1, 2}, {2, 50000}, {3, 96.02f}, {4, 25000}, {5, 97.11f}, {34, 10}});  // ROOF
    putInputs(store, 140, {{0, 1}, {1, 1}, {3, 5}});                                         // vacancy
    putInputs(store, 141, {{0, 9}, {1, 4}, {2, 2}, {3, 3}, {4, 1.5f}, {8, 1}});               // management fee
    // Each standard method takes six elements: #1 starts at 1, #2 at 7, #3 at 13. The first of the
    // six is the kind and the rest its figures.
    putInputs(store, 145, {{2, 6}, {7, 1}, {8, 5}, {9, 4}});                                   // commissions
    // Method #3 has three percentages but two months; the third share, 25 percent, falls on
    // occupancy.
    putInputs(store, 144, {{7, 2}, {8, 8}, {9, 24}, {13, 4}, {14, 50}, {15, 25}, {16, 25}, {17, -1}, {18, 6}});
    putInputs(store, 142, {{0, 1}, {1, 1}, {3, 15}});                                        // alterations
    putInputs(store, 143, {{1, 1}, {7, 3}, {8, 40}, {9, 30}, {10, 30}, {13, 5}});            // alteration payouts
    store.put(kManagementFeeParameters[0], std::int16_t{1});
    store.put(kManagementFeeParameters[2], std::int16_t{1});
    // Expense 1, cost center 1, then 3 for a list of tenants, the list's length 1 and its one
    // entry, tenant 2.
    for (const auto& [k, value] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 3}, {3, 1}, {4, 2}}) {
      store.put(kCamPoolParameters[k], static_cast<std::int16_t>(value));
    }

    state.tenant_count() = 2;
    for (int t = 1; t <= 2; ++t) {
      // The order is kept twice: in the state from index 1, in the store from index 0.
      state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
      store.put(kTenantOrder[t - 1], static_cast<std::int16_t>(t));
    }
    state.reference_tenant_count() = 2;
    state.reference_tenant_record(1) = 4;
    state.reference_tenant_record(2) = 5;
    // Record numbers are fixed here: 2 and 3 are linked as base and option, and 4 and 5 match the
    // reference records set above.
    TenantFile file = TenantFile::ofProject(m.session);
    file.write(1, officeTenant());
    file.write(2, retailTenant());
    file.write(3, retailOption());
    file.write(4, referenceTenant(1));
    file.write(5, referenceTenant(2));
  }

  // Loads anew on each call, so a test must change store or state before calling it.
  assumptions::ProjectLists lists() { return assumptions::ProjectLists::load(m.session.store, m.session.state); }
  std::string report() const { return m.drives.readText("C:AB12ASM.LRR"); }
};

}  // namespace lr::test
