#include <gtest/gtest.h>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

struct ComputationSecondStep : ::testing::Test {
  test::TestMachine m;
  // Both references point into m, which therefore has to be declared first.
  ResidentStore& store = m.session.store;
  SharedState& state = m.session.state;

  ComputationSecondStep() {
    state.start_year() = 90;
    state.start_month() = 1;
    state.analysis_years() = 10;
  }
  void setLine(int line, int year, float value) {
    store.put(store_map::element(store_map::kCashFlowLineSeries.record(line), year), value);
  }
  float line(int l, int year) const {
    return store.get(store_map::element(store_map::kCashFlowLineSeries.record(l), year));
  }
  // The element counts from 0, while setSeries and series below take years from 1 and subtract 1.
  // The slot is dereferenced unchecked, so the item has to be one that has a slot.
  void setInput(int item, int element, float value) { store.put((*store_map::noiInputSlot(item))[element], value); }
  void setSeries(int item, int year, float value) { store.put((*store_map::noiSeriesSlot(item))[year - 1], value); }
  float series(int item, int year) const { return store.get((*store_map::noiSeriesSlot(item))[year - 1]); }
  // All 31 years are filled, because the series is also checked in year 31, far beyond the ten
  // years of the analysis.
  void minimumRentEveryYear(float value) {
    for (int y = 1; y <= 31; ++y) setLine(4, y, value);
  }
};

// GRI is 1000 + 200 + 30 = 1230, EGI is 1230 - 50 + 100 = 1280 and NOI is 1280 - 300 - 40 = 940.
// Item 27 has 0 in element 34, so its 999 stays out of NOI.
TEST_F(ComputationSecondStep, CashFlowLinesFromTheTotals) {
  setLine(4, 1, 1000.0f);
  setLine(5, 1, 200.0f);
  setLine(6, 1, 30.0f);
  store.put(store_map::element(store_map::kAnnualVacancyLoss, 1), 50.0f);
  store.put(store_map::element(store_map::kAnnualManagementFee, 1), 40.0f);
  state.misc_income_count() = 1;
  setInput(11, 0, 1.0f);
  setSeries(11, 1, 100.0f);
  state.expense_count() = 2;
  setInput(26, 0, 1.0f);
  setInput(26, 34, 1.0f);  // operating expense
  setSeries(26, 1, 300.0f);
  setInput(27, 0, 1.0f);
  setInput(27, 34, 0.0f);  // not deducted in NOI
  setSeries(27, 1, 999.0f);
  state.continuation_code() = 0;
  EXPECT_EQ(m.runProgram("LRCOMP2"), "LRCONVA5");
  EXPECT_EQ(line(1, 1), 1230.0f);                       // GRI
  EXPECT_EQ(line(2, 1), 1230.0f - 50.0f + 100.0f);      // EGI
  EXPECT_EQ(line(3, 1), 1280.0f - 300.0f - 40.0f);      // NOI
  // A code of 0 on entry becomes 4, whereas the next test enters with 3 and finds it unchanged.
  EXPECT_EQ(state.continuation_code(), 4);
}

// A start in April leaves 9 of 12 months in the first year, so 1200 * 9 / 12 = 900 is counted. The
// second year is whole.
TEST_F(ComputationSecondStep, FirstCalendarYearCountsFromTheStartMonth) {
  state.start_month() = 4;
  state.misc_income_count() = 1;
  setInput(11, 0, 1.0f);
  setSeries(11, 1, 1200.0f);
  setSeries(11, 2, 1200.0f);
  state.continuation_code() = 3;
  EXPECT_EQ(m.runProgram("LRCOMP2"), "LRCONVA5");
  EXPECT_EQ(line(2, 1), 900.0f);
  EXPECT_EQ(line(2, 2), 1200.0f);
  EXPECT_EQ(state.continuation_code(), 3);  // another pass stays asked for
}

// Each fiscal year takes July to December of one calendar year and January to June of the next:
// 600 + 1200 = 1800, then 1200 + 300 = 1500. Year 3 lies after the two analysis years and is not
// blended.
TEST_F(ComputationSecondStep, FiscalYearsTakeTheMonthsOfTwoCalendarYears) {
  state.start_month() = 7;
  state.fiscal_year_flag() = 1;
  state.analysis_years() = 2;
  state.misc_income_count() = 1;
  setInput(11, 0, 1.0f);
  setSeries(11, 1, 1200.0f);
  setSeries(11, 2, 2400.0f);
  setSeries(11, 3, 600.0f);
  EXPECT_EQ(m.runProgram("LRCOMP2"), "LRCONVA5");
  EXPECT_EQ(line(2, 1), 1800.0f);
  EXPECT_EQ(line(2, 2), 1500.0f);
  EXPECT_EQ(line(2, 3), 600.0f);  // beyond the analysis: as entered
}

// The expense is 10 percent of NOI and NOI is reduced by the expense, so the value settles at 1000
// / 1.1 = 909.0909. Each pass cuts the remaining error to a tenth, and the limit on passes ends
// the loop even where values do not settle.
TEST_F(ComputationSecondStep, ExpenseOnNoiIteratesAtMostEightTimes) {
  minimumRentEveryYear(1000.0f);
  state.expense_count() = 1;
  setInput(26, 0, 7.0f);   // percent of a cash-flow line
  setInput(26, 1, 0.0f);   // no entered years
  setInput(26, 2, 3.0f);   // NOI
  setInput(26, 3, 10.0f);  // 10 percent
  setInput(26, 34, 1.0f);
  EXPECT_EQ(m.runProgram("LRCOMP2"), "LRCONVA5");
  // NOI: 1000, 900, 910, 909, 909.1, ..., the eighth from expense 90.9091.
  EXPECT_NEAR(line(3, 1), 909.0909f, 1e-3);
  EXPECT_NEAR(series(26, 1), 90.90909f, 1e-4);
  EXPECT_NEAR(series(26, 31), 90.90909f, 1e-4);
}

// EGI does not depend on capital expenditures, so there is no circle to iterate. The entered years
// stand between the line reference and the percentage: with one entered year, element 3 is the
// amount 55 and the percentage moves to element 4. From year 2 on the result is 5 percent of 1000.
TEST_F(ComputationSecondStep, PercentOfEgiSettlesAtOnce) {
  minimumRentEveryYear(1000.0f);
  state.misc_income_count() = 0;
  state.capital_expenditure_count() = 1;
  setInput(21, 0, 7.0f);
  setInput(21, 1, 1.0f);    // one entered year
  setInput(21, 2, 2.0f);    // EGI
  setInput(21, 3, 55.0f);   // year 1
  setInput(21, 4, 5.0f);    // 5 percent
  EXPECT_EQ(m.runProgram("LRCOMP2"), "LRCONVA5");
  EXPECT_EQ(series(21, 1), 55.0f);
  EXPECT_EQ(series(21, 2), 50.0f);
}

}  // namespace
}  // namespace lr
