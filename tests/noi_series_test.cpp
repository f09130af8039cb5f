/*
 * Checks how an item's input record becomes a series of 31 yearly amounts, one calculation method
 * at a time. The first tests call the method functions directly with hand-made records, rates and
 * areas, so the expected figures can be worked out by formula. The fixture tests at the end go
 * through computeItemSeries, which finds referenced series and their lags in a store that must be
 * filled beforehand. Except for dated input, a record holds the method in A(0), the count of
 * entered years in A(1), a rate, reference or count in A(2), the entered years from A(3), then the
 * parameters, and the treatment in A(34).
 */
#include "background/noi_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "test_support.h"

namespace lr::noi_series {
namespace {

using store_map::packCombination;

using test::constantSeries;
using test::inputsOf;
using test::seriesOf;

// Years count from 1 while the series is indexed from 0. y must lie in 1..31, as 0 would wrap to a
// huge unsigned index.
float at(const YearlySeries& s, int y) { return s[static_cast<std::size_t>(y - 1)]; }

// Single-precision chains of products differ from the exact figures in the
// last bits only.
void expectSeries(const YearlySeries& actual, const std::function<float(int)>& expected, const std::string& name) {
  for (int y = 1; y <= kSeriesYears; ++y) {
    const float want = expected(y);
    // The tolerance is relative above magnitude 1 and absolute below it: about 0.0035 for an
    // expected 1744.94, but still 0.000002 for an expected 0, where a purely relative one would
    // allow nothing.
    EXPECT_NEAR(at(actual, y), want, 2e-6f * std::max(1.0f, std::fabs(want))) << name << " year " << y;
  }
}

// compute is a callable, so the series is produced when the case runs. Cases that capture a test's
// locals by reference must run while those locals exist, which holds when runCases gets them
// within the same statement.
struct MethodCase {
  std::string name;
  std::function<YearlySeries()> compute;
  std::function<float(int)> expected;
};

void runCases(const std::vector<MethodCase>& cases) {
  for (const MethodCase& c : cases) expectSeries(c.compute(), c.expected, c.name);
}

// ------------------------------------------------------------ storable

TEST(NoiSeriesStorable, ValuesTheStoreCannotHoldAreHeldOrZeroed) {
  const float infinity = std::numeric_limits<float>::infinity();
  // NaN fails every ordered comparison, so limits tested with < and > alone would let it through.
  EXPECT_EQ(storableSingle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(storableSingle(infinity), kLargestStorableSingle);
  EXPECT_EQ(storableSingle(-infinity), -kLargestStorableSingle);
  // This is a finite float, yet above the limit of about 1.7e38, so a test for infinity alone
  // would miss it.
  EXPECT_EQ(storableSingle(3.0e38f), kLargestStorableSingle);
  // Below the smallest normal single, about 1.18e-38, a value becomes 0 instead of being kept as a
  // subnormal.
  EXPECT_EQ(storableSingle(1.0e-39f), 0.0f);
  EXPECT_EQ(storableSingle(-1234.5f), -1234.5f);
  EXPECT_FLOAT_EQ(kLargestStorableSingle, 1.7014117e38f);
}

// ------------------------------------------------------ input records

TEST(NoiSeriesInputs, CountsAreHeldToTheirRanges) {
  // One stored number is read in two ways: as entered years, held to 31, and as dated pairs, held
  // to 12, so 13 gives 13 and 12. Negative counts give 0, and 2.5 counts as 2. The 1e30 case needs
  // the limit applied before the conversion to int, because converting a float outside the range
  // of int is undefined in C++.
  struct Case {
    float stored;
    int years;
    int pairs;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{5, 5, 5}, Case{12, 12, 12}, Case{13, 13, 12}, Case{31, 31, 12},
                        Case{40, 31, 12}, Case{-3, 0, 0}, Case{2.5f, 2, 2}, Case{1e30f, 31, 12}}) {
    ItemInputs a{};
    a[1] = c.stored;
    EXPECT_EQ(enteredYears(a), c.years) << c.stored;
    EXPECT_EQ(datedPairCount(a), c.pairs) << c.stored;
  }
}

// With N entered years, which begin at A(3), the first parameter sits at A(N + 3). For N = 31 that
// would be index 34, so no parameter slot is left and the result is 0, not the treatment of -1.
TEST(NoiSeriesInputs, FirstParameterLiesBehindTheEnteredYears) {
  EXPECT_EQ(firstParameter(inputsOf(4, {}, 2, {7})), 7.0f);            // A(3)
  EXPECT_EQ(firstParameter(inputsOf(4, {1, 2, 3}, 2, {9})), 9.0f);     // A(6)
  ItemInputs full = inputsOf(4, std::vector<float>(31, 1.0f), 2, {}, -1);
  EXPECT_EQ(firstParameter(full), 0.0f);  // A(34) is the treatment, not a parameter
}

// References count from 1, and both ends of the list are valid. Unlike a count, a reference with a
// fraction is not cut down: 2.5 names no entry.
TEST(NoiSeriesInputs, ReferencesAreWholeNumbersWithinTheList) {
  struct Case {
    float stored;
    int count;
    std::optional<int> entry;
  };
  for (const Case& c : {Case{1, 32, 1}, Case{32, 32, 32}, Case{33, 32, std::nullopt}, Case{0, 32, std::nullopt},
                        Case{-1, 32, std::nullopt}, Case{2.5f, 32, std::nullopt}, Case{10, 10, 10},
                        Case{11, 10, std::nullopt}, Case{1e30f, 50, std::nullopt}}) {
    EXPECT_EQ(referencedEntry(c.stored, c.count), c.entry) << c.stored << " of " << c.count;
  }
}

// Treatments -1 and -2 mean a lag of one and two years. Items 26 and 75 can lag while their
// neighbours 25 and 76 cannot. -3 and -1.5 are neither limited nor rounded to a valid lag; they
// give none.
TEST(NoiSeriesInputs, LagsComeFromTheTreatmentOfExpensesOnly) {
  struct Case {
    int item;
    float treatment;
    int lag;
  };
  for (const Case& c : {Case{26, 1, 0}, Case{26, 0, 0}, Case{26, -1, 1}, Case{75, -2, 2}, Case{40, -3, 0},
                        Case{40, -1.5f, 0}, Case{25, -2, 0}, Case{76, -2, 0}, Case{108, -1, 0}, Case{140, -1, 0}}) {
    EXPECT_EQ(lagOfItem(c.item, inputsOf(1, {}, 0, {}, c.treatment)), c.lag) << c.item << " " << c.treatment;
  }
}

// --------------------------------------------------- simple methods

TEST(NoiSeriesMethods, ExplicitConstantAndZero) {
  // For explicit growth A(2) is the rate in percent, applied from the last entered year on: after
  // 50 and 60 with -50 %, year 3 is 30 and year 4 is 15. With nothing entered there is no base to
  // grow from, so the series stays 0 whatever the rate.
  runCases({
      {"10 % growth from 100", [] { return explicitGrowthSeries(inputsOf(0, {100}, 10)); },
       [](int y) { return static_cast<float>(100.0 * std::pow(1.1, y - 1)); }},
      {"growth after two years", [] { return explicitGrowthSeries(inputsOf(0, {50, 60}, -50)); },
       [](int y) { return y == 1 ? 50.0f : static_cast<float>(60.0 * std::pow(0.5, y - 2)); }},
      {"never entered", [] { return explicitGrowthSeries(inputsOf(0, {}, 10)); }, [](int) { return 0.0f; }},
      {"no rate keeps the last year", [] { return explicitGrowthSeries(inputsOf(0, {3, 4}, 0)); },
       [](int y) { return y == 1 ? 3.0f : 4.0f; }},
      {"constant", [] { return constantThereafterSeries(inputsOf(1, {5, 7}, 0)); },
       [](int y) { return y == 1 ? 5.0f : 7.0f; }},
      {"constant with nothing entered", [] { return constantThereafterSeries(inputsOf(1, {}, 0)); },
       [](int) { return 0.0f; }},
      {"zero", [] { return zeroThereafterSeries(inputsOf(2, {5, 7, 1, 2, 3, 4, 5, 6}, 0)); },
       [](int y) { return y <= 8 ? std::vector<float>{5, 7, 1, 2, 3, 4, 5, 6}[static_cast<std::size_t>(y - 1)] : 0.0f; }},
  });
  // 100 x 1.1^30 worked out: 1744.9402.
  EXPECT_NEAR(at(explicitGrowthSeries(inputsOf(0, {100}, 10)), 31), 1744.9402f, 0.01f);
}

// Without a lag a year grows by the rate of the year before it: year 2 uses the 10 % of year 1. A
// lag moves the rate year further back, but not before year 1, so at lag 2 the 10 % serves years
// 2, 3 and 4, and the 20 % first applies in year 5.
TEST(NoiSeriesMethods, GrowthProfileWithLag) {
  // Profile rates: year 1 10 %, year 2 20 %, year 3 50 %, later years 0.
  const YearlySeries profile = seriesOf([](int y) { return y == 1 ? 10.0f : y == 2 ? 20.0f : y == 3 ? 50.0f : 0.0f; });
  runCases({
      // 100, 100 x 1.1, x 1.2, x 1.5, then flat.
      {"no lag", [&] { return growthProfileSeries(inputsOf(3, {100}, 1), profile, 0); },
       [](int y) { return std::vector<float>{100, 110, 132, 198}[static_cast<std::size_t>(std::min(y, 4) - 1)]; }},
      // Year y uses rate year y - 3, at least year 1: 100, 110, 121, 133.1, 159.72, 239.58.
      {"lag 2", [&] { return growthProfileSeries(inputsOf(3, {100}, 1), profile, 2); },
       [](int y) {
         // The profile is 0 from year 4 on, so the amount stops growing at year 6 and the last
         // figure stands for the remaining years.
         return std::vector<float>{100, 110, 121, 133.1f, 159.72f, 239.58f}[static_cast<std::size_t>(std::min(y, 6) - 1)];
       }},
      // Entered years stand; year 3 grows by rate year 2, year 4 by rate year 3.
      {"two entered years", [&] { return growthProfileSeries(inputsOf(3, {10, 1000}, 1), profile, 0); },
       [](int y) { return y == 1 ? 10.0f : y == 2 ? 1000.0f : y == 3 ? 1200.0f : 1800.0f; }},
      {"nothing entered", [&] { return growthProfileSeries(inputsOf(3, {}, 1), profile, 0); },
       [](int) { return 0.0f; }},
  });
}

// The lag looks backwards: at lag 1, year 2 takes the rate of year 1, which is 11, and gives
// 11000. The entered year 1 stays 500. As the area is constant, the lag shows in the rate alone.
TEST(NoiSeriesMethods, RateTimesAreaWithLag) {
  const YearlySeries rate = seriesOf([](int y) { return 10.0f + static_cast<float>(y); });
  const YearlySeries area = constantSeries(1000);
  runCases({
      {"no lag", [&] { return rateTimesAreaSeries(inputsOf(4, {500}, 1, {1}), rate, area, 0); },
       [](int y) { return y == 1 ? 500.0f : (10.0f + static_cast<float>(y)) * 1000.0f; }},
      {"lag 1", [&] { return rateTimesAreaSeries(inputsOf(4, {500}, 1, {1}), rate, area, 1); },
       [](int y) { return y == 1 ? 500.0f : (9.0f + static_cast<float>(y)) * 1000.0f; }},
      // Years before year 1 + lag are zero.
      {"lag 2, nothing entered", [&] { return rateTimesAreaSeries(inputsOf(4, {}, 1, {1}), rate, area, 2); },
       [](int y) { return y <= 2 ? 0.0f : (8.0f + static_cast<float>(y)) * 1000.0f; }},
  });
}

// Here the lag looks forwards, because a lagged expense holds the amount of year y in its year y +
// lag. Only the expense is shifted, not the area: at lag 2, year 3 divides the 5000 of year 5 by
// its own area of 100 and gives 50, although the area of year 5 is 0.
TEST(NoiSeriesMethods, ExpensePerAreaWithLagAndZeroArea) {
  const YearlySeries expense = seriesOf([](int y) { return 1000.0f * static_cast<float>(y); });
  const YearlySeries area = seriesOf([](int y) { return y == 5 ? 0.0f : 100.0f; });
  runCases({
      {"no lag", [&] { return expensePerAreaSeries(inputsOf(6, {}, 1, {1}), expense, area, 0); },
       [](int y) { return y == 5 ? 0.0f : 10.0f * static_cast<float>(y); }},
      // Year y takes the expense of year y + 2; near the end the lag shrinks
      // so that years 29..31 all take year 31. The year of zero area is 0.
      {"lag 2", [&] { return expensePerAreaSeries(inputsOf(6, {7}, 1, {1}), expense, area, 2); },
       [](int y) {
         if (y == 1) return 7.0f;
         if (y == 5) return 0.0f;
         return 10.0f * static_cast<float>(std::min(y + 2, 31));
       }},
      {"area zero throughout", [&] { return expensePerAreaSeries(inputsOf(6, {}, 1, {1}), expense, YearlySeries{}, 1); },
       [](int) { return 0.0f; }},
  });
}

// A lag that reaches before year 1 falls back on year 1 instead of giving zero as rate times area
// does. At lag 2, years 1 to 3 all give 100, and year 4, using the 2000 of year 2, gives 200.
TEST(NoiSeriesMethods, PercentOfCashFlowWithLag) {
  const YearlySeries line = seriesOf([](int y) { return 1000.0f * static_cast<float>(y); });
  runCases({
      {"10 %", [&] { return percentOfCashFlowSeries(inputsOf(7, {}, 3, {10}), line, 0); },
       [](int y) { return 100.0f * static_cast<float>(y); }},
      // While y - 2 is before year 1 the line's year 1 is used.
      {"10 %, lag 2", [&] { return percentOfCashFlowSeries(inputsOf(7, {}, 3, {10}), line, 2); },
       [](int y) { return 100.0f * static_cast<float>(std::max(y - 2, 1)); }},
      {"-12.5 % after one entered year", [&] { return percentOfCashFlowSeries(inputsOf(7, {55}, 3, {-12.5f}), line, 0); },
       [](int y) { return y == 1 ? 55.0f : -125.0f * static_cast<float>(y); }},
  });
}

// A parameter packs a percentage with the number of an item in the category, and the shares are
// added: 50 % of 100 less 10 % of 1000 is -50. The two lags work in opposite directions: that of
// the referenced item reads ahead, the item's own reads back. A year falling outside 1..31 adds
// nothing.
TEST(NoiSeriesMethods, CombinationWithLagsAndReferencesOutOfRange) {
  // Items of the category: 1 is 100 throughout, 2 is y, 3 is 1000.
  const std::vector<YearlySeries> category{constantSeries(100),
                                           seriesOf([](int y) { return static_cast<float>(y); }),
                                           constantSeries(1000)};
  const std::vector<int> noLags{0, 0, 0};
  // Holds one lag per item, in category order. Year 29 reads year 31 of item 2, while year 30
  // would need year 32 and gets 0; the lag does not shrink near the end as it does for expense per
  // area.
  const std::vector<int> secondLagged{0, 2, 0};
  runCases({
      {"50 % of 1 less 10 % of 3",
       [&] {
         return combinationSeries(inputsOf(5, {}, 2, {packCombination(50, 1), packCombination(-10, 3)}), category,
                                  noLags, 0);
       },
       [](int) { return -50.0f; }},
      {"entered years first",
       [&] { return combinationSeries(inputsOf(5, {5, 6}, 1, {packCombination(100, 1)}), category, noLags, 0); },
       [](int y) { return y == 1 ? 5.0f : y == 2 ? 6.0f : 100.0f; }},
      // A reference lagged two years: year y uses its year y + 2, nothing
      // for y > 29.
      {"referenced item lagged 2",
       [&] { return combinationSeries(inputsOf(5, {}, 1, {packCombination(100, 2)}), category, secondLagged, 0); },
       [](int y) { return y <= 29 ? static_cast<float>(y + 2) : 0.0f; }},
      {"own lag 1",
       [&] { return combinationSeries(inputsOf(5, {}, 1, {packCombination(100, 2)}), category, noLags, 1); },
       [](int y) { return static_cast<float>(y - 1); }},
      {"item 4 of 3 and item 0 add nothing",
       [&] {
         // An unusable reference loses only its own share, so the third one still adds 1.5 % of
         // 100.
         return combinationSeries(
             inputsOf(5, {}, 3, {packCombination(100, 4), 12.0f, packCombination(1.5f, 1)}), category, noLags, 0);
       },
       [](int) { return 1.5f; }},
      {"a packed value beyond any percentage adds nothing",
       [&] { return combinationSeries(inputsOf(5, {}, 1, {1e20f}), category, noLags, 0); }, [](int) { return 0.0f; }},
      {"no category", [&] { return combinationSeries(inputsOf(5, {9}, 1, {packCombination(100, 1)}), {}, {}, 0); },
       [](int y) { return y == 1 ? 9.0f : 0.0f; }},
  });
}

TEST(NoiSeriesMethods, CombinationReadsNoReferenceBehindTheRecord) {
  const std::vector<YearlySeries> category{constantSeries(100)};
  // 30 entered years: the references start at A(33); a count of 1e9 reads
  // A(33) only, A(34) being the treatment.
  ItemInputs a = inputsOf(5, std::vector<float>(30, 1.0f), 1e9f, {packCombination(100, 1)});
  // A readable reference in the treatment's slot makes reading too far visible: year 31 would be
  // 150 instead of 100.
  a[34] = packCombination(50, 1);
  // With no lags given, the item counts as unlagged. A lag of even one year would leave year 31 at
  // 0.
  const YearlySeries c = combinationSeries(a, category, {}, 0);
  EXPECT_EQ(at(c, 30), 1.0f);
  EXPECT_EQ(at(c, 31), 100.0f);
}

TEST(NoiSeriesMethods, DatedInputMonthRule) {
  struct Pair {
    float amount;
    // The year stands before the point and a two-digit month after it, so 85.03 is March 1985. The
    // trailing zero of October is lost in a float, which is why 85.1 must not be read as January.
    float date;
  };
  struct Case {
    std::string name;
    // The start year, the start month and whether years run from that month (fiscal) or from
    // January.
    AnalysisCalendar calendar;
    std::vector<Pair> pairs;
    std::vector<std::pair<int, float>> years;  // the non-zero years
  };
  // Months count from January of the start year, so 115.12 is month 30 x 12 + 12 = 372 and 116.01
  // is month 373, past the end. With an April start, calendar years put April and December 1985
  // into year 1 (100 + 10) and January 1986 into year 2, whereas in fiscal years March 1986 still
  // belongs to year 1. Amounts dated before the start month are dropped in both.
  const std::vector<Case> cases{
      {"calendar years from January",
       {85, 1, false},
       {{1000, 85.03f}, {500, 86.01f}, {250, 85.12f}, {7, 115.12f}},
       {{1, 1250}, {2, 500}, {31, 7}}},
      {"before the start month or after month 372",
       {85, 1, false},
       {{1000, 84.12f}, {500, 116.01f}, {3, 85.01f}},
       {{1, 3}}},
      {"calendar years from April",
       {85, 4, false},
       {{1000, 85.03f}, {100, 85.04f}, {10, 85.12f}, {1, 86.01f}},
       {{1, 110}, {2, 1}}},
      {"fiscal years from April",
       {85, 4, true},
       {{1000, 85.03f}, {100, 85.04f}, {10, 86.03f}, {1, 86.04f}},
       {{1, 110}, {2, 1}}},
      {"fiscal years from July",
       {85, 7, true},
       {{1000, 85.07f}, {2000, 85.06f}, {3000, 86.06f}, {4000, 86.07f}, {5, 115.12f}},
       {{1, 4000}, {2, 4000}, {31, 5}}},
      // 85.1 is October 1985 (month 10), 86.1 October 1986 (month 22).
      {"October dates in fiscal years from July", {85, 7, true}, {{20, 85.1f}, {30, 86.1f}}, {{1, 20}, {2, 30}}},
      // Months 12..23 are year 1, month 24 (December 1986) year 2; month 372
      // is (372 - 11) x 0.0832639 = 30.06, year 31.
      {"fiscal years from December",
       {85, 12, true},
       {{1, 85.11f}, {10, 85.12f}, {20, 86.11f}, {40, 86.12f}, {80, 115.12f}},
       {{1, 30}, {2, 40}, {31, 80}}},
      // A start month 0 read from a damaged file makes month 372 year 32,
      // which no series holds.
      {"damaged start month", {85, 0, true}, {{9, 115.12f}, {2, 85.01f}}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    ItemInputs a{};
    a[0] = 8;
    // For dated input A(1) counts pairs, not years.
    a[1] = static_cast<float>(c.pairs.size());
    // Pairs fill A(2) and A(3), then A(4) and A(5), and so on; k starts at 1 to fit this
    // numbering.
    for (std::size_t k = 1; k <= c.pairs.size(); ++k) {
      a[2 * k] = c.pairs[k - 1].amount;
      a[2 * k + 1] = c.pairs[k - 1].date;
    }
    const YearlySeries series = datedInputSeries(a, c.calendar);
    YearlySeries expected{};
    for (const auto& [year, amount] : c.years) expected[static_cast<std::size_t>(year - 1)] = amount;
    // Exact comparison works because the amounts are small whole numbers, whose sums a float holds
    // without rounding.
    EXPECT_EQ(series, expected) << c.name;
  }
}

TEST(NoiSeriesMethods, DatedInputReadsAtMostTwelvePairs) {
  ItemInputs a{};
  a[0] = 8;
  a[1] = 13;
  for (std::size_t k = 1; k <= 12; ++k) {
    a[2 * k] = 1;
    a[2 * k + 1] = 85.01f;
  }
  a[26] = 1000;  // what a thirteenth pair would be
  a[27] = 85.01f;
  // The twelve pairs end at A(25) and add 1 each; taking in a thirteenth would give 1012.
  EXPECT_EQ(at(datedInputSeries(a, {85, 1, false}), 1), 12.0f);
}

TEST(NoiSeriesMethods, OverflowNeverReachesTheStore) {
  // Growth of 900 % multiplies by 10 a year: 1e30 reaches 1e38 in year 9 and would pass the limit
  // of about 1.7e38 in year 10.
  const YearlySeries c = explicitGrowthSeries(inputsOf(0, {1e30f}, 900));
  for (float v : c) {
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(std::fabs(v), kLargestStorableSingle);
  }
  EXPECT_EQ(at(c, 31), kLargestStorableSingle);
  const YearlySeries huge = constantSeries(kLargestStorableSingle);
  const std::vector<YearlySeries> category{huge, huge};
  // Both shares are too large for a single and have opposite signs. Carried as infinities they
  // would add up to NaN, which the finite check below would catch.
  const YearlySeries sum = combinationSeries(
      inputsOf(5, {}, 2, {packCombination(999, 1), packCombination(-999, 2)}), category, {}, 0);
  for (float v : sum) EXPECT_TRUE(std::isfinite(v));
  ResidentStore store;
  EXPECT_NO_THROW(writeItemSeries(store, 26, c));
  EXPECT_NO_THROW(writeItemSeries(store, 27, sum));
}

// ------------------------------------------------------------ the store

struct NoiSeriesStore : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so a test sees only what it has put into the
  // store itself.
  ResidentStore store;
  AnalysisCalendar calendar{85, 1, false};

  void putInputs(int item, const ItemInputs& a) { test::putItemInputs(store, item, a); }
  void putSeries(int item, const YearlySeries& s) { writeItemSeries(store, item, s); }

  // An item computed for an input record, with its series referenced from the store.
  struct Case {
    std::string name;
    // The item number matters as much as the record: it decides whether a treatment means a lag
    // and which category a combination refers to.
    int item;
    ItemInputs inputs;
    std::function<float(int)> expected;
  };
  void expectComputed(const std::vector<Case>& cases) const {
    for (const Case& c : cases) {
      // The record is passed in, so it need not be stored under c.item; only what it refers to
      // must be in the store.
      const auto series = computeItemSeries(store, calendar, c.item, c.inputs);
      // ASSERT leaves this helper at once, so an empty optional is not dereferenced below. The
      // remaining cases are then skipped.
      ASSERT_TRUE(series.has_value()) << c.name;
      expectSeries(*series, c.expected, c.name);
    }
  }
};

TEST_F(NoiSeriesStore, ReadsAndWritesTheItemSlots) {
  ItemInputs a = inputsOf(1, {4, 5}, 0, {}, -1);
  putInputs(145, a);
  EXPECT_EQ(readItemInputs(store, 145), a);
  putSeries(1, constantSeries(3));
  // Reading the slot directly would reveal a wrong position that the writing and reading functions
  // share.
  EXPECT_EQ(store.getSingle(6458 + 120), 3.0f);
  EXPECT_EQ(readItemSeries(store, 1), constantSeries(3));
  // 0 and 146 lie just outside the item numbers. Reading them gives all zeros, and writing to 146
  // must not throw.
  EXPECT_EQ(readItemInputs(store, 0), ItemInputs{});
  EXPECT_EQ(readItemInputs(store, 146), ItemInputs{});
  EXPECT_EQ(readItemSeries(store, 146), YearlySeries{});
  EXPECT_NO_THROW(writeItemSeries(store, 146, constantSeries(1)));
}

// Each category has its own run of items: area measure n is item n, expense n is 25 + n, growth
// profile n is 75 + n and market rate n is 107 + n. A reference counts within its category and
// must be moved by that offset.
TEST_F(NoiSeriesStore, ReferencedSeriesComeFromTheirCategories) {
  putSeries(76 + 1, constantSeries(10));                                             // growth profile 2
  putSeries(107 + 3, seriesOf([](int y) { return static_cast<float>(y); }));         // market rate 3
  putSeries(4, constantSeries(200));                                                 // area measure 4
  putSeries(25 + 2, seriesOf([](int y) { return 400.0f * static_cast<float>(y); })); // expense 2
  // The lag of a referenced expense comes from its own stored record, so storing the series alone
  // would not be enough. With it, year 1 of expense 2 per area 4 is 800 / 200 = 4, and year 1 of
  // the combination is 50 % of 800, or 400.
  putInputs(25 + 2, inputsOf(1, {}, 0, {}, -1));                                     // lagged one year
  const YearlySeries egi = seriesOf([](int y) { return 1000.0f * static_cast<float>(y); });
  test::putCashFlowLine(store, store_map::CashFlowLineCode::EGI, egi);

  expectComputed({
      {"growth profile 2", 11, inputsOf(3, {100}, 2),
       [](int y) { return static_cast<float>(100.0 * std::pow(1.1, y - 1)); }},
      // Expense 1 lagged two years: year y is rate times area of year y - 2.
      {"rate 3 times area 4, own lag 2", 26, inputsOf(4, {}, 3, {4}, -2),
       [](int y) { return y <= 2 ? 0.0f : 200.0f * static_cast<float>(y - 2); }},
      // Expense 2 lags one year: year y takes its year y + 1.
      {"expense 2 per area 4", 108, inputsOf(6, {}, 2, {4}),
       [](int y) { return 2.0f * static_cast<float>(std::min(y + 1, 31)); }},
      {"5 % of EGI", 21, inputsOf(7, {}, 2, {5}), [](int y) { return 50.0f * static_cast<float>(y); }},
      // Expense 3 (no lag) combining expense 2 (lag 1): year y uses year y + 1.
      {"combination of expense 2", 28, inputsOf(5, {}, 1, {packCombination(50, 2)}),
       [](int y) { return y <= 30 ? 200.0f * static_cast<float>(y + 1) : 0.0f; }},
  });
}

// The first entry of each item list is filled, so falling back on entry 1 by mistake would show.
// References just past the ends (33, 11 and 51) and those below 1 count as zero series, while
// entered years still stand. A profile reference of 1.5 keeps 100 flat; cut down to 1, it would
// grow by 50 % a year.
TEST_F(NoiSeriesStore, ReferencesOutsideTheirListsAreZeroSeries) {
  putSeries(1, constantSeries(100));    // area measure 1
  putSeries(108, constantSeries(5));    // market rate 1
  putSeries(26, constantSeries(900));   // expense 1
  putSeries(76, constantSeries(50));    // growth profile 1
  expectComputed({
      {"growth profile 33: zero growth", 11, inputsOf(3, {100}, 33), [](int) { return 100.0f; }},
      {"growth profile 0: zero growth", 11, inputsOf(3, {100}, 0), [](int) { return 100.0f; }},
      {"growth profile 1.5: zero growth", 11, inputsOf(3, {100}, 1.5f), [](int) { return 100.0f; }},
      {"market rate 33", 26, inputsOf(4, {7}, 33, {1}), [](int y) { return y == 1 ? 7.0f : 0.0f; }},
      {"area measure 11", 26, inputsOf(4, {7}, 1, {11}), [](int y) { return y == 1 ? 7.0f : 0.0f; }},
      {"area measure 0", 26, inputsOf(4, {7}, 1, {0}), [](int y) { return y == 1 ? 7.0f : 0.0f; }},
      {"expense 51", 108, inputsOf(6, {}, 51, {1}), [](int) { return 0.0f; }},
      {"expense per area 0", 108, inputsOf(6, {}, 1, {0}), [](int) { return 0.0f; }},
      {"expense -1", 108, inputsOf(6, {}, -1, {1}), [](int) { return 0.0f; }},
      {"cash flow line 7", 11, inputsOf(7, {}, 7, {10}), [](int) { return 0.0f; }},
      {"cash flow line 0", 11, inputsOf(7, {}, 0, {10}), [](int) { return 0.0f; }},
      {"combined expense 51", 27, inputsOf(5, {}, 1, {packCombination(100, 51)}), [](int) { return 0.0f; }},
      {"combined area measure 11", 2, inputsOf(5, {}, 1, {packCombination(100, 11)}), [](int) { return 0.0f; }},
      {"combined area measure 1", 2, inputsOf(5, {}, 1, {packCombination(100, 1)}), [](int) { return 100.0f; }},
      {"entered years held to 31", 11, inputsOf(3, std::vector<float>(31, 4.0f), 1), [](int) { return 4.0f; }},
  });
  ItemInputs tooMany = inputsOf(1, {}, 0);
  // The count is set by hand to exceed the record. A(3) to A(33) are the 31 year slots, and
  // reading 40 years would run into the treatment at A(34).
  tooMany[1] = 40;
  for (std::size_t i = 3; i < 34; ++i) tooMany[i] = 6;
  EXPECT_EQ(*computeItemSeries(store, calendar, 11, tooMany), constantSeries(6));
}

// Methods 9 and 10 and the fractional 3.5 give an empty optional, not a zero series, so a caller
// must test the result before using it. 3.5 is not cut down to method 3.
TEST_F(NoiSeriesStore, MethodsWithoutASeries) {
  EXPECT_FALSE(computeItemSeries(store, calendar, 141, inputsOf(9, {}, 0)).has_value());
  EXPECT_FALSE(computeItemSeries(store, calendar, 11, inputsOf(10, {1}, 0)).has_value());
  EXPECT_FALSE(computeItemSeries(store, calendar, 11, inputsOf(3.5f, {1}, 0)).has_value());
  // The overload without a record takes the inputs from the store, so they must be written before
  // the call.
  putInputs(11, inputsOf(1, {8}, 0));
  EXPECT_EQ(*computeItemSeries(store, calendar, 11), constantSeries(8));
}

}  // namespace
}  // namespace lr::noi_series
