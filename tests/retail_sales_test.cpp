// Hand-worked retail leases: sales levels and seasons, breakpoints, overage levels, greater-of, sales by
// categories, recaptures and the renewal sales rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/lease_computation.h"
#include "compute/retail_sales.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "lease_fixture.h"
#include "test_support.h"

namespace lr {
namespace {

// A retail tenant of 1,000 sq ft in a project from January 1990, sales in
// dollars per year and rents in dollars per square foot per year, with an
// even sales profile unless a test sets one.
struct RetailFixture : test::LeaseFixture {
  explicit RetailFixture(int years = 3) : LeaseFixture(90, 1, years) {
    state().sales_volume_unit() = 1;
    record.setLeaseInt(lease_int::kTenantType, static_cast<int>(TenantType::RETAIL));
  }

  void set(int single, float value) { record.setLeaseSingle(single, value); }
  void renewal(int i, int j, float value) { record.setRenewal(i, j, value); }

  // A flat lease (years - 1900) at `rent` dollars per square foot per year.
  void lease(int beginYear, int beginMonth, int endYear, int endMonth, float rent) {
    LeaseFixture::lease(beginYear, beginMonth, endYear, endMonth, 1000.0f, rent);
  }
  // Sales per year from the lease begin, growing by `growth` percent; one
  // overage level at `rate` percent over the natural breakpoint.
  void sales(float annual, float growth, float rate) {
    set(lease_single::kInitialSales, annual);
    set(lease_single::kSalesGrowth, growth);
    set(lease_single::kBreakpointMethod, 1.0f);
    set(lease_single::kOverageTierCount, 1.0f);
    set(lease_single::overagePercent(1), rate);
  }
  // Sales by categories, greater-of: category 1 $120,000 a year at 6 %,
  // category 2 $240,000 at 2 %.
  void twoCategories() {
    set(lease_single::kInitialSales, -99.0f);
    set(lease_single::kBreakpointMethod, 3.0f);
    set(lease_single::kOverageTierCount, 2.0f);
    set(lease_single::categorySales(1), 120000.0f);
    set(lease_single::overagePercent(1), 6.0f);
    set(lease_single::categorySales(2), 240000.0f);
    set(lease_single::overagePercent(2), 2.0f);
  }
  void recapture(int k, int kind, std::vector<float> fields) {
    set(lease_single::recapture(k), static_cast<float>(kind));
    for (std::size_t f = 0; f < fields.size(); ++f)
      set(lease_single::recapture(k) + 1 + static_cast<int>(f), fields[f]);
  }
  void profile(const std::vector<float>& months) {
    for (int k = 1; k <= 12; ++k)
      m.session.store.put(store_map::element(store_map::kSalesVolumeProfile, k),
                          months[static_cast<std::size_t>(k - 1)]);
  }

  // Computes the record as the tenant's base record; computeRecord then
  // computes another record of the same tenant's chain.
  void beginPass(MonthIndex windowEnd) { prepare(windowEnd); }
  void computeRecord(const TenantRecord& r, bool hasNextOption = false) {
    tc->resetForRecord();
    tc->record = r;
    tc->has_next_option = hasNextOption;
    tc->record_term = r.hasStatus(TenantRecordStatus::OPTION_RECORD) ? LeaseTermId::optionTerm(r.optionNumber())
                                                                      : LeaseTermId::baseTerm();
    computeLease(*tc);
  }

  // The lease computation's work on the record, for terms laid out by hand
  // (months first..last of the arrays) over rents of `rent` from month 1.
  std::unique_ptr<LeaseRun> run;
  RentSchedule rents;
  LeaseRun& byHand(MonthIndex last, float rent) {
    beginPass(0);
    tc->resetForRecord();
    tc->record = record;
    run = std::make_unique<LeaseRun>(*tc, leaseCarryOver(tenant));
    rents = RentSchedule(1, last);
    rents.changeFrom(1, rent);
    return *run;
  }
  static LeaseTerm termOf(MonthIndex first, MonthIndex last, int renewal = 0) {
    LeaseTerm term;
    term.renewal = renewal;
    term.id = renewal == 0 ? LeaseTermId::baseTerm() : LeaseTermId::renewalTerm(renewal);
    term.months = TermMonths{first, last, first, last};
    term.area = 1000.0f;
    return term;
  }

  float overage(MonthIndex month) const { return tc->T(month, sales_column::kOverage); }
  float previousOverage() { return leaseCarryOver(tenant).previous_overage; }
  const std::string& lines() const { return tc->monthlyRevenueLines(); }
};

void expectResults(const RetailFixture& f, RevenueCode code, const std::vector<double>& expected) {
  for (std::size_t y = 0; y < expected.size(); ++y)
    EXPECT_NEAR(f.result(code, static_cast<int>(y) + 1), expected[y], 0.05)
        << "code " << codeNumber(code) << " year " << y + 1;
}

// ------------------------------------------------------------ overage levels

TEST(RetailOverageLevels, YearToDateOverageOverTheLevels) {
  struct Case {
    int levels;
    float sales, first;
    std::array<float, 3> starts;
    std::array<float, 4> rates;
    float expected;
  };
  const std::vector<Case> cases{
      // Two levels: 50,000 at 4 % above level 2's start and 50,000 at 6 %
      // between the breakpoint and it.
      {2, 200000, 100000, {150000, 0, 0}, {0.06f, 0.04f}, 5000},
      // A breakpoint above level 2's start: all at level 2.
      {2, 200000, 160000, {150000, 0, 0}, {0.06f, 0.04f}, 1600},
      // Sales below level 2's start.
      {2, 120000, 100000, {150000, 0, 0}, {0.06f, 0.04f}, 1200},
      // Sales not above the breakpoint.
      {2, 100000, 100000, {150000, 0, 0}, {0.06f, 0.04f}, 0},
      // Three levels crossed: 50,000 x 2 % + 100,000 x 4 % + 50,000 x 6 %.
      {3, 300000, 100000, {150000, 250000, 0}, {0.06f, 0.04f, 0.02f}, 8000},
      // Starting in level 2: 50,000 x 2 % + 50,000 x 4 %.
      {3, 300000, 200000, {150000, 250000, 0}, {0.06f, 0.04f, 0.02f}, 3000},
      // Four levels, the top one reached from level 1.
      {4, 400000, 0, {100000, 200000, 300000}, {0.04f, 0.03f, 0.02f, 0.01f}, 4000 + 3000 + 2000 + 1000},
      // One level: the starts of the others do not count.
      {1, 200000, 100000, {50000, 0, 0}, {0.05f}, 5000},
  };
  for (const Case& c : cases) {
    OverageLevels levels;
    levels.count = c.levels;
    levels.rates = c.rates;
    EXPECT_NEAR(yearToDateOverage(c.sales, c.first, c.starts, levels), c.expected, 0.01)
        << c.levels << " levels, sales " << c.sales << ", breakpoint " << c.first;
  }
}

// ------------------------------------------------------------ one level of sales

TEST(RetailSales, NaturalBreakpointOverageByMonthAndSalesGrowth) {
  // $12 on 1,000 sq ft: 1,000 a month, a natural breakpoint of 1,000 x 100
  // / 5 = 20,000 a month. Sales $300,000 a year (25,000 a month), 10 % more
  // in 1991 (27,500). 1990: (25,000 - 20,000) x 5 % = 250 a month; 1991:
  // (27,500 - 20,000) x 5 % = 375.
  RetailFixture f;
  f.lease(90, 1, 91, 12, 12.0f);
  f.sales(300000.0f, 10.0f, 5.0f);
  f.compute(36);

  expectResults(f, RevenueCode::SALES_VOLUME, {300000, 330000, 0});
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {3000, 4500, 0});
  EXPECT_EQ(f.tc->R.descriptor(codeNumber(RevenueCode::SALES_VOLUME)), 3.0f);
  EXPECT_EQ(f.tc->R.descriptor(codeNumber(RevenueCode::PERCENTAGE_RENT)), 2.0f);
  // Sales first, then the minimum rent, then the overage.
  EXPECT_EQ(f.lines(), "  1, 3, 0,  2,  1, 24" + test::repeat(", 25000", 12) + test::repeat(", 27500", 12) + "\r\n" +
                           "  1, 1, 0,  1,  1, 24" + test::repeat(", 1000", 24) + "\r\n" + "  1, 2, 0,  1,  1, 24" +
                           test::repeat(", 250", 12) + test::repeat(", 375", 12) + "\r\n");
  // The monthly sales of the term, for the recoveries on sales.
  EXPECT_FLOAT_EQ(f.tc->term_sales(1), 25000.0f);
  EXPECT_FLOAT_EQ(f.tc->term_sales(24), 27500.0f);
  EXPECT_FLOAT_EQ(f.tc->term_sales(25), 0.0f);
}

TEST(RetailSales, ListedYearsAmountsGrowthFactorsAndMarketRates) {
  // 1990 $240,000; 1991 $360,000; 1992 5 % more; 1993 market rate 1 ($30 a
  // square foot: 30 x 1,000 / 12 = 2,500 a month); then 4 % a year by
  // growth rate 1.
  RetailFixture f(5);
  f.marketRate(1, 30.0f);
  f.growthRate(1, 4.0f);
  f.lease(90, 1, 94, 12, 12.0f);
  f.sales(240000.0f, -1.0f, 0.0f);
  f.set(lease_single::kSalesYearCount, 3.0f);
  f.set(lease_single::salesOfYear(1), 360000.0f);
  f.set(lease_single::salesOfYear(2), 0.05f);
  f.set(lease_single::salesOfYear(3), -1.0f);
  f.compute();
  expectResults(f, RevenueCode::SALES_VOLUME, {240000, 360000, 378000, 30000, 31200});
  // No rate: a breakpoint of 0.001 and no overage.
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {0, 0, 0, 0, 0});
}

TEST(RetailSales, SeasonalProfileSpreadsTheYearsSales) {
  // December counts twice: 13 shares, 12,000 a month and 24,000 in
  // December of a 13,000 level. Breakpoint 500 x 100 / 5 = 10,000 a month.
  // January - November: (12,000 k - 10,000 k) x 5 % = 100 k year to date,
  // 100 a month; December: (156,000 - 120,000) x 5 % = 1,800, 700 more.
  RetailFixture f;
  f.profile({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2});
  f.lease(90, 1, 90, 12, 6.0f);
  f.sales(156000.0f, 0.0f, 5.0f);
  f.compute(12);
  EXPECT_EQ(f.lines(), "  1, 3, 0,  2,  1, 12" + test::repeat(", 12000", 11) + ", 24000\r\n" + "  1, 1, 0,  1,  1, 12" +
                           test::repeat(", 500", 12) + "\r\n" + "  1, 2, 0,  1,  1, 12" + test::repeat(", 100", 11) +
                           ", 700\r\n");
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {1800});
}

TEST(RetailSales, YearToDateOverageNeverFallsBelowWhatWasPaid) {
  // January counts three times (14 shares): 36,000 in January, 12,000 in
  // the other months. Breakpoint 20,000 a month. January: 16,000 x 5 % =
  // 800; February: 8,000 x 5 % = 400 year to date, below the 800 paid; from
  // March the sales stay below the breakpoint.
  RetailFixture f;
  f.profile({3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  f.lease(90, 1, 90, 12, 12.0f);
  f.sales(168000.0f, 0.0f, 5.0f);
  f.compute();
  EXPECT_FLOAT_EQ(f.overage(1), 800.0f);
  for (MonthIndex m = 2; m <= 12; ++m) EXPECT_FLOAT_EQ(f.overage(m), 0.0f) << m;
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {800});
}

TEST(RetailSales, AProfileSummingToZeroIsEven) {
  RetailFixture f;
  f.profile({1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  f.lease(90, 1, 90, 12, 12.0f);
  f.sales(120000.0f, 0.0f, 0.0f);
  f.compute(12);
  EXPECT_EQ(f.lines().substr(0, 21 + 12 * 7), "  1, 3, 0,  2,  1, 12" + test::repeat(", 10000", 12));
}

TEST(RetailSales, ATermEndingInJuneHasNoOverageAfterJune) {
  // Sales and breakpoints run to December; the overage of January - June is
  // posted, and the year's overage for the renewal rent counts the whole
  // year: 12 x 250.
  RetailFixture f;
  f.lease(90, 1, 90, 6, 12.0f);
  f.sales(300000.0f, 0.0f, 5.0f);
  f.compute(12);
  expectResults(f, RevenueCode::SALES_VOLUME, {150000});
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {1500});
  EXPECT_NE(f.lines().find("  1, 2, 0,  1,  1,  6" + test::repeat(", 250", 6) + "\r\n"), std::string::npos) << f.lines();
  for (MonthIndex m = 7; m <= 12; ++m) {
    EXPECT_FLOAT_EQ(f.tc->T(m, sales_column::kOverage), 0.0f);
    EXPECT_FLOAT_EQ(f.tc->T(m, sales_column::kSales), 0.0f);
    EXPECT_FLOAT_EQ(f.tc->T(m, sales_column::kBreakpoint1), 0.0f);
  }
  EXPECT_FLOAT_EQ(f.previousOverage(), 3000.0f);
}

TEST(RetailSales, ListedBreakpointsFromTheirDates) {
  // $6 rent: 500 a month, a natural breakpoint of 10,000. Listed: $240,000
  // (20,000 a month) from the lease begin, natural from July 1991, and from
  // October 1991 market rate 2, which is 0 there: no sales reach it.
  // 1990 and January - June 1991: 5,000 x 5 % = 250 a month; July -
  // September 1991: 15,000 x 5 % = 750.
  RetailFixture f;
  f.marketRate(1, 30.0f);
  f.marketRate(2, 0.0f);
  f.lease(90, 1, 91, 12, 6.0f);
  f.sales(300000.0f, 0.0f, 5.0f);
  f.set(lease_single::kBreakpointMethod, 2.0f);
  f.set(lease_single::kInitialBreakpoint, 240000.0f);
  f.set(lease_single::breakpointChangeDate(1), 91.07f);
  f.set(lease_single::breakpointChangeValue(1), 0.0f);
  f.set(lease_single::breakpointChangeDate(2), 91.10f);
  f.set(lease_single::breakpointChangeValue(2), -2.0f);
  f.compute();
  for (MonthIndex m = 1; m <= 18; ++m) EXPECT_FLOAT_EQ(f.overage(m), 250.0f) << m;
  for (MonthIndex m = 19; m <= 21; ++m) EXPECT_FLOAT_EQ(f.overage(m), 750.0f) << m;
  for (MonthIndex m = 22; m <= 24; ++m) EXPECT_FLOAT_EQ(f.overage(m), 0.0f) << m;
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {3000, 1500 + 2250});
}

TEST(RetailSales, TwoLevelsWithALimitAndWithout) {
  // $3.60 rent: 300 a month; level 1 at 6 % up to $120,000 a year (10,000 a
  // month), level 2 at 4 %; breakpoint 300 x 100 / 6 = 5,000; sales 20,000 a
  // month: (20,000 - 10,000) x 4 % + (10,000 - 5,000) x 6 % = 700 a month.
  // Without a limit level 1 takes all: 15,000 x 6 % = 900.
  for (const auto& [limit, monthly] : std::vector<std::pair<float, float>>{{120000.0f, 700.0f}, {0.0f, 900.0f}}) {
    RetailFixture f;
    f.lease(90, 1, 90, 12, 3.6f);
    f.sales(240000.0f, 0.0f, 6.0f);
    f.set(lease_single::kOverageTierCount, 2.0f);
    f.set(lease_single::overageCeiling(1), limit);
    f.set(lease_single::overagePercent(2), 4.0f);
    f.compute();
    expectResults(f, RevenueCode::PERCENTAGE_RENT, {12.0 * monthly});
  }
}

TEST(RetailSales, CountsOutOfRangeAreHeldToTheirLimits) {
  // 99 listed years count as five; seven levels as four, no levels as one.
  for (const float levels : {7.0f, -3.0f, 0.0f}) {
    RetailFixture f;
    f.lease(90, 1, 90, 12, 12.0f);
    f.sales(300000.0f, 0.0f, 5.0f);
    f.set(lease_single::kSalesYearCount, 99.0f);
    f.set(lease_single::kOverageTierCount, levels);
    f.compute();
    expectResults(f, RevenueCode::PERCENTAGE_RENT, {3000});
  }
}

TEST(RetailSales, AReferencedRateOfZeroGivesNoOverage) {
  RetailFixture f;
  f.growthRate(1, 0.0f);
  f.lease(90, 1, 90, 12, 12.0f);
  f.sales(300000.0f, 0.0f, -1.0f);
  f.compute();
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {0});
  expectResults(f, RevenueCode::SALES_VOLUME, {300000});
}

// ------------------------------------------------------------ greater-of

TEST(RetailGreaterOf, DecemberGetsWhatTheYearsOverageExceedsItsRentBy) {
  // No breakpoint: 25,000 x 5 % = 1,250 a month, 15,000 a year, against a
  // rent of 12,000: December 1990 gets 3,000. The lease ends in June 1991:
  // 7,500 against 6,000 gives June 1,500; the year's overage for the
  // renewal rent is the whole year's, 3,000.
  RetailFixture f;
  f.lease(90, 1, 91, 6, 12.0f);
  f.sales(300000.0f, 0.0f, 5.0f);
  f.set(lease_single::kBreakpointMethod, 3.0f);
  f.compute(36);
  EXPECT_NE(f.lines().find("  1, 2, 0,  1,  1, 18" + test::repeat(", 0", 11) + ", 3000" + test::repeat(", 0", 5) + ", 1500\r\n"),
            std::string::npos)
      << f.lines();
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {3000, 1500});
  EXPECT_FLOAT_EQ(f.previousOverage(), 3000.0f);
}

TEST(RetailGreaterOf, AYearWhoseOverageDoesNotExceedItsRentHasNone) {
  // A rent of 1,500 a month: 18,000 a year against 15,000; 9,000 against
  // 7,500 to June.
  RetailFixture f;
  f.lease(90, 1, 91, 6, 18.0f);
  f.sales(300000.0f, 0.0f, 5.0f);
  f.set(lease_single::kBreakpointMethod, 3.0f);
  f.compute();
  for (MonthIndex m = 1; m <= 24; ++m) EXPECT_FLOAT_EQ(f.overage(m), 0.0f) << m;
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {0, 0});
  EXPECT_FLOAT_EQ(f.previousOverage(), 0.0f);
}

// ------------------------------------------------------------ categories

TEST(RetailCategories, EachCategorysSalesAndItsRateAgainstTheMinimumRent) {
  // Category 1: $120,000 a year at 6 %, growing 10 %; category 2: $240,000
  // at 2 %. Rent 500 a month. 1990: 600 + 400 = 1,000 a month, 12,000
  // against 6,000: December 6,000. 1991 to June: 660 + 400 = 1,060 a month,
  // 6,360 against 3,000: June 3,360; the whole year: 12,720 - 6,000.
  RetailFixture f;
  f.lease(90, 1, 91, 6, 6.0f);
  f.twoCategories();
  f.set(lease_single::categoryGrowth(1), 10.0f);
  f.compute(36);

  EXPECT_EQ(f.lines().substr(0, f.lines().find("  1, 1,")),
            "  1, 3, 0,  2,  1, 18" + test::repeat(", 10000", 12) + test::repeat(", 11000", 6) + "\r\n" +
                "  1, 3, 0,  2,  1, 18" + test::repeat(", 20000", 18) + "\r\n");
  EXPECT_NE(f.lines().find("  1, 2, 0,  1,  1, 18" + test::repeat(", 0", 11) + ", 6000" + test::repeat(", 0", 5) + ", 3360\r\n"),
            std::string::npos)
      << f.lines();
  expectResults(f, RevenueCode::SALES_VOLUME, {360000, 186000});
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {6000, 3360});
  EXPECT_FLOAT_EQ(f.previousOverage(), 6720.0f);
  EXPECT_FLOAT_EQ(f.tc->term_sales(13), 31000.0f);
}

// ------------------------------------------------------------ continued sales

TEST(RetailSales, AnOptionRecordContinuesThePreviousTermsSales) {
  // The base lease ends in December 1991 at 27,500 a month; the option
  // from January 1992 continues it with one year of 10 % growth: 30,250.
  RetailFixture f;
  f.lease(90, 1, 91, 12, 12.0f);
  f.sales(300000.0f, 10.0f, 5.0f);
  f.beginPass(0);
  f.computeRecord(f.record, true);

  TenantRecord option = f.record;
  option.setStatus(TenantRecordStatus::OPTION_RECORD);
  option.setOptionNumber(1);
  option.setLeaseBegin({92, 1});
  option.setLeaseEnd({92, 12});
  option.setLeaseSingle(lease_single::kInitialSales, -66.0f);
  f.computeRecord(option);
  expectResults(f, RevenueCode::SALES_VOLUME, {0, 0, 363000});
}

// ------------------------------------------------------------ recaptures

// The tenant of the first sales test: overage 3,000 in 1990 and 4,500 in
// 1991.
RetailFixture& recaptureLease(RetailFixture& f) {
  f.lease(90, 1, 91, 12, 12.0f);
  f.sales(300000.0f, 10.0f, 5.0f);
  return f;
}

TEST(RetailRecaptures, FixedAmountsInTheFirstLeaseYears) {
  // Half the overage, at most 1,000 a year, in the first lease year.
  RetailFixture f;
  recaptureLease(f);
  f.recapture(1, 2, {50.0f, 1000.0f, 1.0f});
  f.compute(24);
  expectResults(f, RevenueCode::RECAPTURES, {-1000, 0});
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {3000, 4500});
  EXPECT_EQ(f.tc->R.descriptor(codeNumber(RevenueCode::RECAPTURES)), 17.0f);
  EXPECT_NE(f.lines().find("  1,17, 0, 17,  1, 24" + test::repeat(", 0", 11) + ",-1000" + test::repeat(", 0", 12) + "\r\n"),
            std::string::npos)
      << f.lines();
}

TEST(RetailRecaptures, SinkingFundsOverTheirTerm) {
  struct Case {
    float date, months;
    std::vector<double> expected;
  };
  // A fund of 2,500, at most 2,000 a year: from January 1990 to the term's
  // end 2,000 and the 500 left; from January 1991 for 12 months only 1991.
  for (const Case& c : std::vector<Case>{{90.01f, 0.0f, {-2000, -500}}, {91.01f, 12.0f, {0, -2000}}}) {
    RetailFixture f;
    recaptureLease(f);
    f.recapture(1, 3, {100.0f, 2500.0f, c.months, 2000.0f, c.date});
    f.compute();
    expectResults(f, RevenueCode::RECAPTURES, c.expected);
  }
}

TEST(RetailRecaptures, ARecaptureNeverMakesAYearsOverageNegative) {
  // 2,500 a year fixed, then a fund of 5,000: 1990 takes 2,500 and the 500
  // left of its 3,000; 1991 2,500 and 2,000.
  RetailFixture f;
  recaptureLease(f);
  f.recapture(1, 2, {100.0f, 2500.0f, 0.0f});
  f.recapture(2, 3, {100.0f, 5000.0f, 0.0f, 0.0f, 90.01f});
  f.compute();
  expectResults(f, RevenueCode::RECAPTURES, {-3000, -4500});
}

// The recaptures of a term 1990-1991 whose recovery of cost center 3 pays
// 200 a month (2,400 a year), taken as the recoveries take them.
std::vector<double> recapturedFromRecovery(const std::vector<std::vector<float>>& definitions) {
  RetailFixture f;
  recaptureLease(f);
  for (std::size_t k = 0; k < definitions.size(); ++k) f.recapture(static_cast<int>(k) + 1, 1, definitions[k]);
  LeaseRun& run = f.byHand(24, 12.0f);
  const LeaseTerm term = RetailFixture::termOf(1, 24);
  const RentSchedule& rents = f.rents;
  computeTermSales(run, term, rents);
  fillMinimumRent(run, term, rents);
  f.tc->post(RevenueCode::MINIMUM_RENT, 1, 1, 24);
  postTermOverage(run, term);
  for (MonthIndex m = 1; m <= 24; ++m) f.tc->A(m) = 200.0f;
  takeRecoveryRecaptures(run, term, 3);
  f.tc->A.clear();
  postRecaptures(run, term);
  return {f.result(RevenueCode::RECAPTURES, 1), f.result(RevenueCode::RECAPTURES, 2)};
}

TEST(RetailRecaptures, FromTheRecoveriesOfTheirCostCenter) {
  // Percent of overage, annual maximum, percent of recovery, floor, cost
  // center. Half of what the recovery pays above 400 a year: (2,400 - 400)
  // x 50 % = 1,000; the same at most 300; another cost center takes nothing.
  const std::vector<double> taken = recapturedFromRecovery(
      {{100.0f, 0.0f, 50.0f, 400.0f, 3.0f}, {100.0f, 300.0f, 50.0f, 400.0f, 3.0f}, {100.0f, 0.0f, 50.0f, 0.0f, 4.0f}});
  EXPECT_EQ(taken, (std::vector<double>{-1300, -1300}));
  // A floor above the year's amounts: nothing; without a floor all of it,
  // at most 10 % of the overage (300 and 450).
  EXPECT_EQ(recapturedFromRecovery({{100.0f, 0.0f, 50.0f, 2500.0f, 3.0f}}), (std::vector<double>{0, 0}));
  EXPECT_EQ(recapturedFromRecovery({{10.0f, 0.0f, 100.0f, 0.0f, 3.0f}}), (std::vector<double>{-300, -450}));
}

TEST(RetailRecaptures, TheRecoveriesOfTheTermGiveTheirRecaptures) {
  // A recovery of cost center 3: $2,400 a year (200 a month); half of it
  // above 400 is recaptured, 1,000 a year.
  RetailFixture f;
  recaptureLease(f);
  RecoveryBlock block;
  block.setValue(0, 3.0f);
  block.setValue(1, 1.0f);
  block.setValue(2, 2400.0f);
  block.setValue(9, 3.0f);
  f.record.setRecovery(RecoveryKind::BASE_LEASE, 1, block);
  f.record.setLeaseInt(lease_int::kBaseRecoveryCount, 1);
  f.recapture(1, 1, {100.0f, 0.0f, 50.0f, 400.0f, 3.0f});
  f.compute();
  expectResults(f, RevenueCode::RECAPTURES, {-1000, -1000});
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {3000, 4500});
}

// ------------------------------------------------------------ renewal sales

TEST(RetailRenewalSales, RuleLevels) {
  struct Case {
    int rule;
    float figure, rate, growth;
    std::optional<float> expected;
  };
  // First monthly rent 1,000, previous level 25,000.
  const std::vector<Case> cases{
      {1, 4.0f, 5.0f, 0.0f, 25000.0f},  {1, 0.0f, 5.0f, 0.0f, 0.0f},       {2, 150.0f, 5.0f, 0.0f, 30000.0f},
      {2, 150.0f, 0.0f, 0.0f, 0.0f},    {3, 2.0f, 5.0f, 10.0f, 20000.0f / 1.21f}, {3, 2.0f, 0.0f, 10.0f, 0.0f},
      {5, 120.0f, 5.0f, 0.0f, 30000.0f}, {5, 100.0f, 5.0f, 0.0f, std::nullopt}, {0, 100.0f, 5.0f, 0.0f, std::nullopt},
      {6, 100.0f, 5.0f, 0.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    RenewalSalesRule rule;
    rule.rule = c.rule;
    rule.figure = c.figure;
    rule.first_rent = 1000.0f;
    rule.rate_percent = c.rate;
    rule.growth_percent = c.growth;
    rule.previous_level = 25000.0f;
    const std::optional<float> level = renewalSalesLevel(rule);
    ASSERT_EQ(level.has_value(), c.expected.has_value()) << "rule " << c.rule << " figure " << c.figure;
    if (level) {
      EXPECT_NEAR(*level, *c.expected, 0.01) << "rule " << c.rule << " figure " << c.figure;
    }
  }
}

// A base lease 1990-1991 selling 25,000 a month at 5 %, renewed for two
// years at market rate 1 ($12: 1,000 a month).
RetailFixture& renewedLease(RetailFixture& f) {
  f.marketRate(1, 12.0f);
  f.lease(90, 1, 91, 12, 12.0f);
  f.sales(300000.0f, 0.0f, 5.0f);
  f.renewal(0, renewal_attribute::kTermLength, 2.0f);
  f.renewal(0, renewal_attribute::kRentMethod, 1.0f);
  f.renewal(1, renewal_attribute::kRentMethod, -1.0f);
  f.record.setLeaseInt(lease_int::kRenewalTermCount, 1);
  return f;
}

TEST(RetailRenewalSales, TheRenewalsSalesByRule) {
  struct Case {
    int rule;
    float figure, rate, mayFall;
    double annualSales;
  };
  const std::vector<Case> cases{
      {0, 0.0f, 0.0f, 0.0f, 300000},       // the sales continue
      {1, 2.0f, 0.0f, 0.0f, 600000},       // 1,000 x 100 / 2
      {1, 4.0f, 0.0f, 0.0f, 300000},       // 25,000 is not above 25,000
      {1, 0.0f, 0.0f, 1.0f, 0},            // no figure: level 0, allowed to fall
      {2, 150.0f, 0.0f, 0.0f, 360000},     // 1,000 x 150 / 5
      {3, 2.0f, 0.0f, 1.0f, 240000},       // 1,000 x 100 / 5 without growth
      {3, 2.0f, 0.0f, 0.0f, 300000},       // ... may not fall
      {4, 360000.0f, 0.0f, 0.0f, 360000},  // the amount itself
      {5, 120.0f, 0.0f, 0.0f, 360000},     // 120 % of 25,000
      {5, 80.0f, 0.0f, 0.0f, 300000},      // 80 % may not fall
      {5, 80.0f, 0.0f, 1.0f, 240000},      // ... or may
  };
  for (const Case& c : cases) {
    RetailFixture f(4);
    renewedLease(f);
    f.renewal(0, renewal_attribute::kSales, static_cast<float>(c.rule));
    f.renewal(2, renewal_attribute::kSales, c.figure);
    f.renewal(3, renewal_attribute::kSales, c.rate);
    f.renewal(4, renewal_attribute::kSales, c.mayFall);
    f.compute();
    expectResults(f, RevenueCode::SALES_VOLUME, {300000, 300000, c.annualSales, c.annualSales});
  }
}

TEST(RetailRenewalSales, ANewOverageRateAndTheNaturalBreakpointAtTheRenewal) {
  // Listed breakpoints of $600,000 keep the base lease free of overage. The
  // renewal's sales are 1,000 x 180 / 6 = 30,000 a month with one level at
  // 6 % over the natural breakpoint 1,000 x 100 / 6: 800 a month.
  RetailFixture f(4);
  renewedLease(f);
  f.set(lease_single::kBreakpointMethod, 2.0f);
  f.set(lease_single::kInitialBreakpoint, 600000.0f);
  f.set(lease_single::kOverageTierCount, 2.0f);
  f.set(lease_single::overageCeiling(1), 12000.0f);
  f.set(lease_single::overagePercent(2), 1.0f);
  f.renewal(0, renewal_attribute::kSales, 2.0f);
  f.renewal(2, renewal_attribute::kSales, 180.0f);
  f.renewal(3, renewal_attribute::kSales, 6.0f);
  f.compute();
  expectResults(f, RevenueCode::SALES_VOLUME, {300000, 300000, 360000, 360000});
  expectResults(f, RevenueCode::PERCENTAGE_RENT, {0, 0, 9600, 9600});
  // The record's own fields are never changed.
  EXPECT_EQ(f.tc->record.leaseSingle(lease_single::kOverageTierCount), 2.0f);
  EXPECT_EQ(f.tc->record.leaseSingle(lease_single::overagePercent(1)), 5.0f);
}

TEST(RetailRenewalSales, OnlyWhenGoingToTheMarketTheTenantWhoRenewsKeepsItsSales) {
  // Rule 1 at 2 % would double the sales; with RB(1,4) = 1 a tenant who
  // renews keeps them, one who goes to the market does not.
  for (const bool market : {false, true}) {
    RetailFixture f(4);
    renewedLease(f);
    f.renewal(0, renewal_attribute::kSales, 1.0f);
    f.renewal(1, renewal_attribute::kSales, 1.0f);
    f.renewal(2, renewal_attribute::kSales, 2.0f);
    LeaseRun& run = f.byHand(48, 12.0f);
    computeTermContent(run, RetailFixture::termOf(1, 24), f.rents);
    LeaseTerm renewal = RetailFixture::termOf(25, 48, 1);
    renewal.went_to_market = market;
    computeTermContent(run, renewal, f.rents);
    expectResults(f, RevenueCode::SALES_VOLUME, {300000, 300000, market ? 600000.0 : 300000.0});
  }
}

TEST(RetailRenewalSales, CategoriesContinueEachOrTurnToOneLevel) {
  // Categories of $120,000 at 6 % and $240,000 at 2 %, greater-of, rent
  // 1,000 a month. Continued, each category keeps its sales; a new level of
  // $480,000 (above the 30,000 a month of both) is one level at category
  // 1's 6 %: 28,800 against 12,000.
  for (const int rule : {0, 4}) {
    RetailFixture f(4);
    renewedLease(f);
    f.twoCategories();
    f.renewal(0, renewal_attribute::kSales, static_cast<float>(rule));
    f.renewal(2, renewal_attribute::kSales, 480000.0f);
    f.compute(48);
    // 600 + 400 a month against 1,000.
    if (rule == 0) {
      expectResults(f, RevenueCode::SALES_VOLUME, {360000, 360000, 360000, 360000});
      expectResults(f, RevenueCode::PERCENTAGE_RENT, {0, 0, 0, 0});
      EXPECT_NE(f.lines().find("  1, 3, 1,  2, 25, 48" + test::repeat(", 20000", 24)), std::string::npos) << f.lines();
    } else {
      expectResults(f, RevenueCode::SALES_VOLUME, {360000, 360000, 480000, 480000});
      expectResults(f, RevenueCode::PERCENTAGE_RENT, {0, 0, 16800, 16800});
      EXPECT_NE(f.lines().find("  1, 3, 1,  2, 25, 48" + test::repeat(", 40000", 24)), std::string::npos) << f.lines();
    }
  }
}

// ------------------------------------------------------------ through the engine

TEST(RetailComputation, TheEngineWritesSalesOverageAndRecapturesIntoTheRecord) {
  // The first sales test's tenant with a fixed recapture of 1,000 a year
  // for the base lease and the sales continued into a two-year renewal at
  // 1,000 a month: 330,000 a year growing 10 % (363,000, 399,300), overage
  // (30,250 - 20,000) x 5 % x 12 = 6,150 and (33,275 - 20,000) x 5 % x 12
  // = 7,965.
  RetailFixture f(4);
  renewedLease(f);
  f.set(lease_single::kSalesGrowth, 10.0f);
  f.recapture(1, 2, {100.0f, 1000.0f, 0.0f});
  f.runEngine(48);
  auto result = [&](RevenueCode code, int year) { return f.writtenResult(code, year); };
  const std::vector<float> sales{300000, 330000, 363000, 399300};
  const std::vector<float> overage{3000, 4500, 6150, 7965};
  const std::vector<float> recaptures{-1000, -1000, 0, 0};
  for (int y = 1; y <= 4; ++y) {
    EXPECT_EQ(result(RevenueCode::SALES_VOLUME, y), sales[static_cast<std::size_t>(y - 1)]) << y;
    EXPECT_EQ(result(RevenueCode::PERCENTAGE_RENT, y), overage[static_cast<std::size_t>(y - 1)]) << y;
    EXPECT_EQ(result(RevenueCode::RECAPTURES, y), recaptures[static_cast<std::size_t>(y - 1)]) << y;
  }
  EXPECT_EQ(f.written.leaseSingle(lease_single::kSalesGrowth), 10.0f);
  EXPECT_NE(f.inp.find("  1,17, 0, 17,  1, 24"), std::string::npos) << f.inp;
  EXPECT_NE(f.inp.find("  1, 3, 1,  2, 25, 48" + test::repeat(", 30250", 12) + test::repeat(", 33275", 12)),
            std::string::npos)
      << f.inp;
}

}  // namespace
}  // namespace lr
