// The shared renewal schedule: the downtime rule, the months of each renewal and its area.
#include <gtest/gtest.h>

#include "shared/store_map.h"
#include "compute/renewal_schedule.h"
#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

// Analysis from January 1990, five years: horizon month 72.
RenewalCalendar calendar1990(int downtimeConditional = 0) {
  // Month numbers count from January of start_year as month 1, so December 1991 is (91 - 90) * 12
  // + 12 = 24. Horizon 72 is the five analysis years plus one: 6 * 12.
  RenewalCalendar calendar;
  calendar.start_year = 90;
  calendar.start_month = 1;
  calendar.horizon = 72;
  calendar.downtime_conditional = downtimeConditional;
  return calendar;
}

// A lease from January 1990 to December 1991 (month 24) on 1,000 sq ft.
TenantRecord leaseTo1991() {
  TenantRecord record;
  record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
  record.setLeaseBegin({90, 1});
  record.setLeaseEnd({91, 12});
  record.setLeaseSingle(lease_single::kSquareFootage, 1000.0f);
  return record;
}

// Growth rates of zero leave the areas in the whole-schedule tests to the records' own area
// changes.
float noGrowth(int, int) { return 0.0f; }

TEST(RenewalScheduleDowntime, OnlyACondition1MakesTheDowntimeDependOnTheMarket) {
  struct Case {
    int conditional;
    bool market;
    bool applies;
  };
  for (const Case& c : {Case{0, true, true}, Case{0, false, true}, Case{1, true, true}, Case{1, false, false},
                        Case{2, false, true}}) {
    // Condition 2 without the market still has downtime, so the rule must compare with 1; a test
    // for nonzero would fail the last case.
    EXPECT_EQ(renewalDowntimeApplies(c.conditional, c.market), c.applies)
        << "downtime_conditional " << c.conditional << " market " << c.market;
  }
}

TEST(RenewalScheduleTiming, MarketAndTenantRenewalsStartAndEnd) {
  TenantRecord record = leaseTo1991();
  // setRenewal counts renewals from 0, while renewalTiming counts them from 1: index 0 here is
  // renewal 1 below.
  record.setRenewal(0, renewal_attribute::kTermLength, 3.0f);
  record.setRenewal(0, renewal_attribute::kVacantMonths, 2.0f);
  struct Case {
    int conditional;
    bool market;
    MonthIndex start, end;
  };
  for (const Case& c : {Case{1, true, 27, 62}, Case{1, false, 25, 60}, Case{0, false, 27, 62}}) {
    // The previous term ends in month 24, so 25 is the earliest start and two vacant months make
    // the market start 27. Three years from 27 end at 27 + 36 - 1 = 62; a tenant renewal without
    // downtime runs from 25 to 60.
    const auto timing = renewalTiming(record, 1, 24, c.market, calendar1990(c.conditional));
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->earliest_start, 25);
    // The market start stays 27 even where the renewal itself starts at 25.
    EXPECT_EQ(timing->market_start, 27);
    EXPECT_EQ(timing->start, c.start);
    EXPECT_EQ(timing->end, c.end);
    EXPECT_EQ(timing->first, c.start);
    EXPECT_EQ(timing->last, c.end);
    EXPECT_EQ(timing->vacantMonths(), c.start - 25);
  }
}

TEST(RenewalScheduleTiming, LengthsInYearsAndMonths) {
  TenantRecord record = leaseTo1991();
  // The digits after the point are months, not a fraction of a year: 5.06 is 5 * 12 + 6 = 66,
  // where 5.06 * 12 would give about 61.
  record.setRenewal(0, renewal_attribute::kTermLength, 5.06f);
  EXPECT_EQ(renewalLengthMonths(record, 1), 66);
  const auto timing = renewalTiming(record, 1, 24, true, calendar1990());
  ASSERT_TRUE(timing);
  EXPECT_EQ(timing->end, 24 + 66);
}

TEST(RenewalScheduleTiming, MonthsOutsideTheArraysAreHeld) {
  TenantRecord record = leaseTo1991();
  record.setRenewal(0, renewal_attribute::kTermLength, 3.0f);
  RenewalCalendar calendar = calendar1990();
  // With a July start the arrays begin at month 7. The term still runs from -9 to -9 + 36 - 1 =
  // 26, and only first is raised to 7.
  calendar.start_month = 7;
  // A renewal that began before the analysis start keeps its own end.
  auto timing = renewalTiming(record, 1, -10, true, calendar);
  ASSERT_TRUE(timing);
  EXPECT_EQ(timing->start, -9);
  EXPECT_EQ(timing->end, 26);
  EXPECT_EQ(timing->first, 7);
  EXPECT_EQ(timing->last, 26);

  // The market start stops at 373; such a renewal has no month in the arrays.
  record.setRenewal(0, renewal_attribute::kVacantMonths, 10.0f);
  calendar.horizon = 372;
  // The uncapped market start would be 371 + 10 = 381. Since last is held to 372, before the start
  // at 373, the renewal covers no month.
  timing = renewalTiming(record, 1, 370, true, calendar);
  ASSERT_TRUE(timing);
  EXPECT_EQ(timing->market_start, 373);
  EXPECT_EQ(timing->last, 372);
  EXPECT_FALSE(timing->inAnalysis());
}

TEST(RenewalScheduleTiming, TheListEnds) {
  TenantRecord record = leaseTo1991();
  // Every slot gets a length, so the refusal of renewal 8 comes from its number and not from an
  // empty term.
  for (int i = 0; i < kMaxRenewals; ++i) record.setRenewal(i, renewal_attribute::kTermLength, 1.0f);
  EXPECT_FALSE(renewalTiming(record, 1, 72, true, calendar1990()));  // earliest start beyond the horizon
  // An earliest start equal to the horizon, 71 + 1 = 72, is still accepted.
  EXPECT_TRUE(renewalTiming(record, 1, 71, true, calendar1990()));
  EXPECT_FALSE(renewalTiming(record, 8, 24, true, calendar1990()));  // no eighth renewal
  // A zero length ends the list even for the first renewal.
  record.setRenewal(0, renewal_attribute::kTermLength, 0.0f);
  EXPECT_FALSE(renewalTiming(record, 1, 24, true, calendar1990()));
}

TEST(RenewalScheduleArea, AreaChanges) {
  // Any other entry or year returns 99, so a wrong lookup would give 1,990 instead of 1,030.
  auto growth = [](int entry, int seriesYear) { return entry == 1 && seriesYear == 2 ? 3.0f : 99.0f; };
  struct Case {
    float change;
    float area;
  };
  // A renewal starting in January 1992 (series year 3) takes the growth of year 2.
  for (const Case& c : {Case{0.0f, 1000.0f}, Case{150.0f, 150.0f}, Case{100.5f, 100.5f}, Case{100.0f, 2000.0f},
                        Case{10.0f, 1100.0f}, Case{-1.0f, 1030.0f}, Case{-1.5f, 1000.0f}}) {
    // Above 100 the change is the new area itself; from there down to above 0 it is a percentage,
    // so 100 doubles the area and 100.5 replaces it. Zero keeps the area, -1 selects growth entry
    // 1, and -1.5 selects none and changes nothing.
    EXPECT_FLOAT_EQ(renewalArea(1000.0f, c.change, 25, growth), c.area) << "change " << c.change;
  }
}

TEST(RenewalScheduleArea, GrowthRatesOfTheProject) {
  test::TestMachine m;
  // Two entries make entry 2 valid and entry 3 out of range.
  m.session.state.growth_rate_count() = 2;
  m.session.store.put(store_map::element(store_map::kNoiItemSeries.record(77), 4), 2.5f);
  const GrowthRateLookup growth = growthRatesOf(m.session.store, m.session.state);
  EXPECT_FLOAT_EQ(growth(2, 4), 2.5f);
  EXPECT_FLOAT_EQ(growth(2, 40), 0.0f);  // held to year 31
  EXPECT_FLOAT_EQ(growth(3, 4), 0.0f);   // not an entry of the project
}

TEST(RenewalScheduleWhole, TermsAsTheComputationDecidedThem) {
  // Three renewals: 3 years after 2 vacant months (went to the market),
  // 2 years after 4 vacant months (tenant renewed: no downtime under
  // condition 1), then 1 year; the fourth has no length.
  TenantRecord record = leaseTo1991();
  record.setRenewal(0, renewal_attribute::kTermLength, 3.0f);
  record.setRenewal(0, renewal_attribute::kVacantMonths, 2.0f);
  record.setRenewal(0, renewal_attribute::kWentToMarket, 1.0f);
  record.setRenewal(0, renewal_attribute::kSquareFootage, 1200.0f);
  record.setRenewal(1, renewal_attribute::kTermLength, 2.0f);
  record.setRenewal(1, renewal_attribute::kVacantMonths, 4.0f);
  record.setRenewal(1, renewal_attribute::kSquareFootage, 50.0f);
  record.setRenewal(2, renewal_attribute::kTermLength, 1.0f);
  record.setRenewal(2, renewal_attribute::kWentToMarket, 1.0f);

  RenewalCalendar calendar = calendar1990(1);
  // The third renewal starts in month 87, so a horizon of 72 would end the list before it.
  calendar.horizon = 132;
  const std::vector<RenewalTerm> terms = renewalSchedule(record, calendar, noGrowth);
  // The size must be asserted first, because the lines below index the terms.
  ASSERT_EQ(terms.size(), 3u);
  EXPECT_EQ(terms[0].timing.start, 27);
  EXPECT_EQ(terms[0].timing.end, 62);
  EXPECT_TRUE(terms[0].went_to_market);
  EXPECT_FLOAT_EQ(terms[0].area, 1200.0f);
  // The start follows directly on month 62; the four vacant months are ignored.
  EXPECT_EQ(terms[1].timing.start, 63);
  EXPECT_EQ(terms[1].timing.end, 86);
  EXPECT_FALSE(terms[1].went_to_market);
  // Area changes build on the previous renewal: 1,200 plus 50 percent, not the lease's 1,000 plus
  // 50 percent.
  EXPECT_FLOAT_EQ(terms[1].area, 1800.0f);
  EXPECT_EQ(terms[2].timing.start, 87);
  EXPECT_EQ(terms[2].timing.end, 98);
  EXPECT_FLOAT_EQ(terms[2].area, 1800.0f);
}

TEST(RenewalScheduleWhole, NoRenewalsAfterAnOptionOrBeyondTheHorizon) {
  TenantRecord record = leaseTo1991();
  record.setRenewal(0, renewal_attribute::kTermLength, 3.0f);
  EXPECT_EQ(renewalSchedule(record, calendar1990(), noGrowth).size(), 1u);
  // This overload is told that an option follows, although the record names none.
  EXPECT_TRUE(renewalSchedule(record, true, calendar1990(), noGrowth).empty());
  record.setNextOption(5);
  EXPECT_TRUE(renewalSchedule(record, calendar1990(), noGrowth).empty());
  // Clearing the option leaves the lease end as the sole reason for the empty list below.
  record.setNextOption(0);
  record.setLeaseEnd({95, 12});  // month 72: the horizon itself
  EXPECT_TRUE(renewalSchedule(record, calendar1990(), noGrowth).empty());
}

TEST(RenewalScheduleWhole, ADamagedEndMonthIsAnError) {
  TenantRecord record = leaseTo1991();
  // Plain arithmetic would turn month 13 of 1991 into 12 + 13 = 25, a plausible month number, so
  // the error has to be raised explicitly.
  record.setLeaseInt(lease_int::kEndMonth, 13);
  EXPECT_THROW(leaseEndMonth(record, 90), DosError);
}

TEST(RenewalScheduleCalendar, FromTheSharedState) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.start_year() = 90;
  state.start_month() = 7;
  state.analysis_years() = 10;
  state.fiscal_year_flag() = 1;
  state.downtime_conditional() = 1;
  const RenewalCalendar calendar = RenewalCalendar::of(state);
  // Ten years plus one are 132 months, and a fiscal year starting in July adds the six months
  // before it.
  EXPECT_EQ(calendar.horizon, 11 * 12 + 6);
  EXPECT_EQ(calendar.start_month, 7);
  EXPECT_EQ(calendar.downtime_conditional, 1);
  // 32 years would be 384 months; the horizon is held to 31 * 12 = 372.
  EXPECT_EQ(computationHorizon(31, 0), 372);
}

}  // namespace
}  // namespace lr
