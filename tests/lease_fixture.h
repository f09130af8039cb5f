// A project on the in-memory machine and one tenant's record computed in it:
// the fixture of the hand-worked lease computations.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "compute/lease_computation.h"
#include "compute/lease_terms.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr::test {

// Item number of the first rate in the store's item series; rate k sits at this number + k - 1, so
// market rate 3 is item 110. A lease refers to market rate k by entering -k as its rent.
inline constexpr int kMarketRateItem = 108;
inline constexpr int kGrowthRateItem = 76;

// Tests first fill the shared state, the store and `record`, then take one of two paths. compute()
// works in memory and leaves its results in `tc`; runEngine() goes through the tenant file and
// fills `written`, `inp` and `mkt`. Inputs set after either call have no effect until the next
// one.
struct LeaseFixture {
  TestMachine m;
  std::unique_ptr<ComputationPass> pass;
  TenantState tenant;
  // Built from *pass and `tenant` and declared after both, so it is destroyed before them. Null
  // until prepare() has run.
  std::unique_ptr<TenantComputation> tc;
  TenantRecord record;

  LeaseFixture(int startYear, int startMonth, int years) {
    SharedState& s = m.session.state;
    s.start_year() = static_cast<std::int16_t>(startYear);
    s.start_month() = static_cast<std::int16_t>(startMonth);
    s.analysis_years() = static_cast<std::int16_t>(years);
    // Under unit 2 the rent is dollars per square foot a year: $12 on 1,000 sq ft gives 1,000 a
    // month.
    s.min_rent_unit() = 2;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
  }
  SharedState& state() { return m.session.state; }

  // The step is added, not compounded: 18 with step 1 gives 18, 19, 20. Every analysis year gets a
  // value, so renewals late in the horizon find a rate too.
  void setSeries(int item, float year1, float yearlyStep = 0.0f) {
    const StoreArray<float> series = store_map::kNoiItemSeries.record(item);
    for (int y = 0; y < kAnalysisYearCount; ++y)
      m.session.store.put(series[y], year1 + yearlyStep * static_cast<float>(y));
  }
  // `year` counts from 1, the analysis start year; call it after marketRate(), which overwrites
  // the whole series.
  void setSeriesYear(int item, int year, float value) {
    m.session.store.put(store_map::element(store_map::kNoiItemSeries.record(item), year), value);
  }
  void marketRate(int k, float year1, float yearlyStep = 0.0f) {
    setSeries(kMarketRateItem + k - 1, year1, yearlyStep);
    // The count only rises, so rates may be set in any order.
    state().market_rate_count() = static_cast<std::int16_t>(std::max<int>(state().market_rate_count(), k));
  }
  void growthRate(int k, float percent) {
    setSeries(kGrowthRateItem + k - 1, percent);
    state().growth_rate_count() = static_cast<std::int16_t>(std::max<int>(state().growth_rate_count(), k));
  }

  // A flat lease from begin to end (year - 1900, month) at rate S[1].
  void lease(int beginYear, int beginMonth, int endYear, int endMonth, float area, float rent) {
    record.setLeaseBegin({beginYear, beginMonth});
    record.setLeaseEnd({endYear, endMonth});
    record.setLeaseSingle(lease_single::kSquareFootage, area);
    // Form 2 takes the next field as the initial rent. Tests with rents per lease year set form 1
    // after this call, and the same field is then the number of rows.
    record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rent);
  }

  void compute(MonthIndex windowEnd = 0) {
    prepare(windowEnd);
    computeLease(*tc);
  }

  // The pass and the record's computation, before anything is computed.
  void prepare(MonthIndex windowEnd = 0) {
    pass = std::make_unique<ComputationPass>(m.session);
    pass->calendar = AnalysisCalendar::of(state());
    pass->fiscal_offset = pass->calendar.fiscalOffset();
    // Needs the fiscal offset, hence the calendar first: two years from January reach month 36,
    // two fiscal years from July month 42.
    pass->horizon = computationHorizon(state().analysis_years(), pass->fiscal_offset);
    pass->series = SeriesReferenceTable::of(state());
    pass->profile = SalesProfile::fromStore(m.session.store);
    pass->writes_monthly_revenue = windowEnd > 0;
    pass->window_end = windowEnd;
    pass->generate_transfer_files = state().generate_transfer_files() != 0;
    tenant.clear();
    tenant.tenant_number = 1;
    tc = std::make_unique<TenantComputation>(*pass, tenant);
    tc->resetForRecord();
    // A copy, assigned after the reset so that the reset cannot undo it. Renewal decisions land in
    // tc->record, while the fixture's `record` keeps the inputs.
    tc->record = record;
  }

  float result(RevenueCode code, int year) const { return tc->R(codeNumber(code), year); }
  float minimumRent(int year) const { return result(RevenueCode::MINIMUM_RENT, year); }

  // The record as tenant 1 of project TEST through the computation engine:
  // a cash-flow file computation whose transfer window runs from the
  // analysis start to month windowEnd. Keeps the record as written back and
  // the two monthly files.
  TenantRecord written;
  std::string inp;
  std::string mkt;
  void runEngine(MonthIndex windowEnd) {
    SharedState& s = state();
    s.project_designator = "TEST";
    s.tenant_count() = 1;
    s.tenant_order[1] = 1;
    s.pending_mode() = mode::MONTHLY_COMPUTE;
    s.caller_code() = mode::NO_CALLER;
    s.monthly_revenue_last_year() = 0;
    s.recompute_flag() = 1;
    s.computation_pass() = 0;
    // Months count from January of the start year, so a July start with window end 30 gives 30 - 7
    // + 1 = 24 months.
    const int term = windowEnd - s.start_month() + 1;
    m.drives.replaceText("C:TESTFLX.TBL", formatTemplate("### ### ##", term, s.start_year(), s.start_month()) +
                                              "\r\n1  0\r\n");
    record.setTenantNumber(1);
    // Set before writing, so a clear flag in `written` shows that the engine cleared it.
    record.markChanged();
    TenantFile file = TenantFile::ofProject(m.session);
    file.write(1, record);
    EXPECT_EQ(m.runProgram("LRCOMP"), "LRCOMP2");
    written = file.read(1);
    inp = m.drives.readText(monthlyRevenueFileName(s));
    mkt = m.drives.readText(marketRentFileName(s));
  }
  float writtenResult(RevenueCode code, int year) const { return written.result(codeNumber(code), year); }
  float writtenMinimumRent(int year) const { return writtenResult(RevenueCode::MINIMUM_RENT, year); }
};

// Each entry brings its own separator, as in ", 1000"; zero times gives an empty string.
inline std::string repeated(const std::string& entry, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += entry;
  return text;
}

}  // namespace lr::test
