#pragma once

#include <cstdint>
#include <string>

#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "shared/value_codes.h"
#include "test_support.h"

// A small project that the rent roll and the projection file tests both
// work out by hand: five records of four tenants, a calendar analysis of
// five years from January 1995, two primary classification codes.
namespace lr::test {

inline TenantRecord leaseRecord(value_codes::YearMonth begin, value_codes::YearMonth end, float squareFeet) {
  TenantRecord record;
  record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
  record.setLeaseBegin(begin);
  record.setLeaseEnd(end);
  record.setLeaseSingle(lease_single::kSquareFootage, squareFeet);
  return record;
}

// Renewal r: its length (years.months), vacant months, market decision and area change.
inline void setRenewal(TenantRecord& record, int r, float length, float vacantMonths, float wentToMarket,
                       float areaChange) {
  record.setRenewal(r - 1, renewal_attribute::kTermLength, length);
  record.setRenewal(r - 1, renewal_attribute::kVacantMonths, vacantMonths);
  record.setRenewal(r - 1, renewal_attribute::kWentToMarket, wentToMarket);
  record.setRenewal(r - 1, renewal_attribute::kSquareFootage, areaChange);
}

// Results of analysis year 2 (1996) only:
//   tenant 1, record 1, ALPHA SHOES, class 1 RETAIL, 1/94-12/98, 1,000 SF:
//     minimum rent 12,000, free rent -1,000, overage 500, sales 250,000,
//     recovery code 4 its base recovery 1 "CAM" 1,500, code 5 global
//     recovery 1 "REAL ESTATE TAX" 500;
//   tenant 2, record 2, BETA BOOKS, class 2 OFFICE, 1/90-12/94 (expired in
//     1996): minimum rent 5,555;
//   tenant 3, record 3, GAMMA CAFE, no class, 1/93-12/95, 1,500 SF, renewal
//     1 of 1.06 after 3 vacant months with 10 percent more area: minimum
//     rent 20,000, recovery code 4 its base recovery 1 "CAM" 3,000;
//   tenant 4, record 4, DELTA BANK, class 2 OFFICE, 1/91-12/95, 1,200 SF:
//     minimum rent 1,111; its option record 5 (class 1), 1/96-12/00, 800 SF:
//     minimum rent 9,600.
struct RentRollProject {
  TestMachine m;

  RentRollProject() {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 5;
    state.fiscal_year_flag() = 0;
    state.downtime_conditional() = 0;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.use_form_feed() = 0;
    state.primary_class_count() = 2;
    state.secondary_class_count() = 0;
    state.tenant_count() = 4;
    for (int t = 1; t <= 4; ++t) {
      state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
      m.session.store.put(store_map::kTenantOrder[t - 1], static_cast<std::int16_t>(t));
    }
    ResidentStore& store = m.session.store;
    store.put(store_map::kProjectTitle, "TEST PROJECT");
    store.put(store_map::kPrimaryClassNumbers[0], std::int16_t{101});
    store.put(store_map::kPrimaryClassNumbers[1], std::int16_t{202});
    store.put(store_map::kPrimaryClassNames.name(1), "RETAIL");
    store.put(store_map::kPrimaryClassNames.name(2), "OFFICE");
    store.put(store_map::kPrimaryClassNames.name(3), "");
    store.put(store_map::kGlobalRecoveryReferenceNames.name(1), "REAL ESTATE TAX");

    TenantRecord alpha = tenant(1, "ALPHA SHOES", "100", {94, 1}, {98, 12}, 1000.0f, 1);
    alpha.setResult(1, 2, 12000.0f);
    alpha.setResult(16, 2, -1000.0f);
    alpha.setResult(2, 2, 500.0f);
    alpha.setResult(3, 2, 250000.0f);
    alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    alpha.setResultDescriptor(4, 1.0f);
    alpha.setResult(4, 2, 1500.0f);
    alpha.setResultDescriptor(5, 101.0f);
    alpha.setResult(5, 2, 500.0f);

    TenantRecord beta = tenant(2, "BETA BOOKS", "", {90, 1}, {94, 12}, 2000.0f, 2);
    beta.setResult(1, 2, 5555.0f);

    TenantRecord gamma = tenant(3, "GAMMA CAFE", "300", {93, 1}, {95, 12}, 1500.0f, 0);
    setRenewal(gamma, 1, 1.06f, 3.0f, 1.0f, 10.0f);  // 4/96 - 9/97, 1,650 square feet
    gamma.setResult(1, 2, 20000.0f);
    gamma.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    gamma.setResultDescriptor(4, 1.0f);
    gamma.setResult(4, 2, 3000.0f);

    TenantRecord delta = tenant(4, "DELTA BANK", "400", {91, 1}, {95, 12}, 1200.0f, 2);
    delta.setNextOption(5);
    delta.setResult(1, 2, 1111.0f);
    TenantRecord deltaOption = tenant(0, "DELTA BANK", "400", {96, 1}, {100, 12}, 800.0f, 1);
    deltaOption.setStatus(TenantRecordStatus::OPTION_RECORD);
    deltaOption.setPreviousRecord(4);
    deltaOption.setOptionNumber(1);
    deltaOption.setResult(1, 2, 9600.0f);

    TenantFile file = TenantFile::ofProject(m.session);
    file.write(1, alpha);
    file.write(2, beta);
    file.write(3, gamma);
    file.write(4, delta);
    file.write(5, deltaOption);
  }

  static TenantRecord tenant(int number, const std::string& name, const std::string& suite,
                             value_codes::YearMonth begin, value_codes::YearMonth end, float squareFeet,
                             int primaryClass) {
    TenantRecord record = leaseRecord(begin, end, squareFeet);
    record.setTenantNumber(number);
    record.setName(name);
    record.setSuite(suite);
    record.setLeaseInt(lease_int::kPrimaryClass, primaryClass);
    return record;
  }

  std::string report() const { return m.drives.readText("C:AB12RRL.LRR"); }
};

}  // namespace lr::test
