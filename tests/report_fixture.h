#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compute/monthly_files.h"
#include "rent_roll_project.h"
#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

// What the tests of the tenant reports set up: a project of a few tenants
// written into the tenant file, and the lines of a monthly revenue file.
namespace lr::test {

// A long line of the monthly revenue file with the amounts of months
// first..first + n - 1, as the computation writes it (codes 15 and 16 with
// their sign reversed).
inline std::string revenueLine(int tenant, int code, int field3, int field4, MonthIndex first,
                               const std::vector<float>& amounts) {
  const MonthIndex last = first + static_cast<int>(amounts.size()) - 1;
  return longLine(tenant, static_cast<RevenueCode>(code), field3, field4, first, last, amounts, kLastAnalysisMonth)
      .value_or("");
}

// n copies of an amount.
inline std::vector<float> months(int n, float amount) { return std::vector<float>(static_cast<std::size_t>(n), amount); }
inline std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A project "AB12" titled "TEST PROJECT": calendar years from January of
// startYear, optional heading lines off, tenants 1..n in records 1..n.
struct ReportProject {
  TestMachine m;

  ReportProject(int startYear, int analysisYears) {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.start_year() = static_cast<std::int16_t>(startYear);
    state.start_month() = 1;
    state.analysis_years() = static_cast<std::int16_t>(analysisYears);
    state.fiscal_year_flag() = 0;
    state.downtime_conditional() = 0;
    state.show_designator() = 0;
    state.show_revision() = 0;
    state.show_date_time() = 0;
    state.use_form_feed() = 0;
    state.min_rent_unit() = 1;
    m.session.store.put(store_map::kProjectTitle, "TEST PROJECT");
  }

  // Tenant t (records in file order) with its option records after it.
  void addTenant(const TenantRecord& base, const std::vector<TenantRecord>& options = {}) {
    SharedState& state = m.session.state;
    TenantFile file = TenantFile::ofProject(m.session);
    const int t = state.tenant_count() + 1;
    const int record = nextRecord_;
    std::vector<TenantRecord> chain{base};
    chain.insert(chain.end(), options.begin(), options.end());
    for (std::size_t k = 0; k < chain.size(); ++k) {
      TenantRecord r = chain[k];
      const int at = record + static_cast<int>(k);
      if (k == 0) {
        r.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
        r.setTenantNumber(t);
      } else {
        r.setStatus(TenantRecordStatus::OPTION_RECORD);
        r.setPreviousRecord(at - 1);
        r.setOptionNumber(static_cast<int>(k));
      }
      r.setNextOption(k + 1 < chain.size() ? at + 1 : 0);
      file.write(at, r);
    }
    nextRecord_ += static_cast<int>(chain.size());
    state.tenant_count() = static_cast<std::int16_t>(t);
    state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(record);
    m.session.store.put(store_map::kTenantOrder[t - 1], static_cast<std::int16_t>(record));
  }

  void revenueFile(const std::string& content) { writeTextFile("C:AB12FLX.INP", content); }
  void writeTextFile(const std::string& name, const std::string& content) {
    m.drives.replaceFile(name, Bytes(content.begin(), content.end()));
  }
  std::string report(const std::string& code) const { return m.drives.readText("C:AB12" + code + ".LRR"); }

 private:
  int nextRecord_ = 1;
};

inline TenantRecord namedLease(const std::string& name, const std::string& suite, value_codes::YearMonth begin,
                               value_codes::YearMonth end, float squareFeet) {
  TenantRecord record = leaseRecord(begin, end, squareFeet);
  record.setName(name);
  record.setSuite(suite);
  return record;
}

inline std::string blankText(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace lr::test
