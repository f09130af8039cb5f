/*
 * Runs the conforming program LRCONVA5 on a simulated machine and checks which program it hands
 * over to, the series it recomputes, the screen and the .LRS file it leaves. A test puts item
 * records and series into the session's store, starts the program, then reads the same store back
 * and compares the file with it. The mode words in the shared state decide whether anything is
 * recomputed and where control goes next. A key that answers a message has to be typed before the
 * run, because the program reads it while it runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "background/background_file.h"
#include "background/noi_series.h"
#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "test_support.h"

namespace lr {
namespace {

using noi_series::ItemInputs;
using noi_series::YearlySeries;
using store_map::packCombination;

constexpr const char* kFile = "C:TEST.LRS";

using test::constantSeries;
using test::inputsOf;
using test::seriesOf;

// GoogleTest builds a new fixture object for each TEST_F, so no store, file or key is carried
// over. In the item numbers used below, area measure n is item n, expense n is item 25 + n, growth
// profile n is item 75 + n and market rate n is item 107 + n; market rate 1 is therefore item 108.
struct NoiConformationTest : ::testing::Test {
  test::TestMachine m;

  void SetUp() override {
    SharedState& state = m.session.state;
    state.project_designator = "TEST";
    state.data_drive = "C:";
    // Years count from 1900, here and in dated amounts, where 85.07 stands for July 1985.
    state.start_year() = 85;
    state.start_month() = 1;
    state.analysis_years() = 31;
    state.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
  }

  void putInputs(int item, const ItemInputs& a) { test::putItemInputs(m.session.store, item, a); }
  void putSeries(int item, const YearlySeries& s) { noi_series::writeItemSeries(m.session.store, item, s); }
  YearlySeries series(int item) const { return noi_series::readItemSeries(m.session.store, item); }
  void putLine(store_map::CashFlowLineCode code, const YearlySeries& s) { test::putCashFlowLine(m.session.store, code, s); }

  std::string run() { return m.runProgram("LRCONVA5"); }
  bool written() const { return m.drives.exists(kFile); }

  // The file holds the store's image byte for byte: records 0..4 from
  // -18900, records 64..66 from -21300.
  void expectFileIsTheImage() const {
    const Bytes file = m.drives.readFile(kFile);
    // The size is asserted first because the comparisons below run over 51200 and then 2400 bytes
    // without checking where the file ends; 51200 + 2400 = 53600. A failed ASSERT leaves only this
    // helper, so the calling test carries on.
    ASSERT_EQ(file.size(), 53600u);
    const auto main = m.session.store.bytes(-18900, 51200);
    const auto sortLists = m.session.store.bytes(-21300, 2400);
    EXPECT_TRUE(std::equal(main.begin(), main.end(), file.begin()));
    // The second part starts behind 5 records of 10240 bytes, which is also where record 64 begins
    // when records are 800 bytes long: both give 51200.
    EXPECT_TRUE(std::equal(sortLists.begin(), sortLists.end(), file.begin() + 51200));
  }
};

// ------------------------------------------------------------- dispatch

TEST(NoiConformationDispatch, ModeWordsChooseTheNextProgram) {
  // The first five fields are set before the run; the others are expected after it.
  struct Case {
    std::int16_t continuation_code;
    std::int16_t pending_mode;
    std::int16_t caller_code;
    std::int16_t computation_pass;
    std::int16_t generate_transfer_files;
    std::string next;
    bool written;
    std::int16_t continuation_after;
    std::int16_t pending_after;
    std::int16_t recompute_after;  // recompute_flag is 0 on entry
  };
  // The mode words afterwards follow the destination: LRMENU10 clears both, LRMENU40 and LRCOMP
  // clear only continuation_code, and LRFLXINT keeps both. For example, 3/5/0 goes to LRCOMP with
  // pass 2 and to LRFLXINT with pass 3, while caller code 16 sends the latter to LRMENU40. The
  // recompute flag rises for codes 1 and 2, and for code 3 below three passes.
  const std::vector<Case> cases{
      // Codes other than 1..4: nothing is recomputed or written.
      {0, 0, 0, 0, 0, "LRMENU10", false, 0, 0, 0},
      {0, 5, 0, 0, 0, "LRMENU10", false, 0, 0, 0},
      {5, 5, 16, 2, 1, "LRMENU10", false, 0, 0, 0},
      {-1, 1, 0, 0, 0, "LRMENU10", false, 0, 0, 0},
      // 1: back to the main menu.
      {1, 0, 0, 0, 0, "LRMENU10", true, 0, 0, 1},
      {1, 1, 0, 0, 0, "LRMENU10", true, 0, 0, 1},
      {1, 5, 16, 0, 0, "LRMENU10", true, 0, 0, 1},
      {1, 5, 0, 0, 1, "LRFLXINT", true, 1, 5, 1},
      // 2: to the report menu, before anything else.
      {2, 0, 0, 0, 0, "LRMENU40", true, 0, 0, 1},
      {2, 5, 0, 1, 1, "LRMENU40", true, 0, 5, 1},
      // 3: a further computation pass while fewer than three were made.
      {3, 0, 0, 1, 0, "LRCOMP", true, 0, 0, 1},
      {3, 5, 0, 2, 1, "LRCOMP", true, 0, 5, 1},
      {3, 5, 0, 3, 0, "LRFLXINT", true, 3, 5, 0},
      {3, 5, 0, 3, 1, "LRFLXINT", true, 3, 5, 0},
      {3, 5, 16, 3, 0, "LRMENU40", true, 0, 5, 0},
      {3, 0, 0, 3, 0, "LRMENU40", true, 0, 0, 0},
      {3, 1, 0, 4, 0, "LRMENU40", true, 0, 1, 0},
      // 4: the computation is done.
      {4, 5, 0, 1, 1, "LRFLXINT", true, 4, 5, 0},
      {4, 5, 0, 1, 0, "LRFLXINT", true, 4, 5, 0},
      {4, 5, 6, 1, 0, "LRMENU40", true, 0, 5, 0},
      {4, 5, 5, 1, 0, "LRMENU40", true, 0, 5, 0},
      {4, 0, 0, 2, 0, "LRMENU40", true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new machine for each row matters for the file check: a TEST.LRS left by an earlier row
    // would make exists() true for a row that writes nothing.
    test::TestMachine machine;
    SharedState& state = machine.session.state;
    state.project_designator = "TEST";
    state.continuation_code() = c.continuation_code;
    state.pending_mode() = c.pending_mode;
    state.caller_code() = c.caller_code;
    state.computation_pass() = c.computation_pass;
    state.generate_transfer_files() = c.generate_transfer_files;
    state.recompute_flag() = 0;
    const std::string label = "codes " + std::to_string(c.continuation_code) + "/" + std::to_string(c.pending_mode) +
                              "/" + std::to_string(c.caller_code) + " pass " + std::to_string(c.computation_pass);
    EXPECT_EQ(machine.runProgram("LRCONVA5"), c.next) << label;
    EXPECT_EQ(machine.drives.exists(kFile), c.written) << label;
    EXPECT_EQ(state.continuation_code(), c.continuation_after) << label;
    EXPECT_EQ(state.pending_mode(), c.pending_after) << label;
    EXPECT_EQ(state.recompute_flag(), c.recompute_after) << label;
    // These two words take part in the choice but have to be handed on unchanged.
    EXPECT_EQ(state.caller_code(), c.caller_code) << label;
    EXPECT_EQ(state.computation_pass(), c.computation_pass) << label;
  }
}

TEST_F(NoiConformationTest, ShowsItsScreenWhileWorking) {
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_EQ(m.row(2, 28, 24), "NOI CONFORMATION ROUTINE");
  EXPECT_EQ(m.row(10, 14), "Please wait while the .LRS file is being updated....");
}

TEST_F(NoiConformationTest, WritesTheWholeImageWithTheRecomputeFlag) {
  m.session.state.tenant_count() = 3;
  m.session.state.tenant_order[1] = 2;
  m.session.store.put(store_map::kSortByName[0], 17);
  putInputs(11, inputsOf(7, {}, 3, {10}));
  putLine(store_map::CashFlowLineCode::NOI, constantSeries(5000));
  EXPECT_EQ(run(), "LRMENU10");
  expectFileIsTheImage();
  const Bytes file = m.drives.readFile(kFile);
  // Words take two bytes, low byte first, so element 11 starts at byte 22. The file can hold 1
  // here only if the flag is raised before the image is written.
  EXPECT_EQ(file[2 * 11], 1);   // recompute_flag, project_header element 11
  EXPECT_EQ(file[2 * 1], 3);    // tenant_count
  EXPECT_EQ(file[40 + 2 * 0], 2);  // tenant_order element 1
  EXPECT_EQ(series(11), constantSeries(500));
}

TEST_F(NoiConformationTest, AComputationCodeLeavesTheRecomputeFlag) {
  m.session.state.continuation_code() = mode::COMPUTATION_DONE;
  m.session.state.recompute_flag() = 0;
  // With no pending mode this code ends at LRMENU40, and the file carries the flag as it was
  // found, unlike the conforming codes, which raise it.
  EXPECT_EQ(run(), "LRMENU40");
  EXPECT_EQ(m.drives.readFile(kFile)[2 * 11], 0);
}

// ---------------------------------------------------------- conforming

TEST_F(NoiConformationTest, ItemsWithoutReferencesKeepTheirSeries) {
  // Series that their inputs would not give, to show they are left alone.
  putInputs(11, inputsOf(1, {100}, 0));
  putSeries(11, constantSeries(999));
  putInputs(12, inputsOf(2, {100}, 0));
  putSeries(12, constantSeries(998));
  // Method 0 with a rate of 10 would give 100, 110, 121 and so on, so 997 in every year shows that
  // the explicit rate was not applied again.
  putInputs(13, inputsOf(0, {100}, 10));
  putSeries(13, constantSeries(997));
  putInputs(141, inputsOf(9, {}, 0));
  putSeries(141, constantSeries(996));
  // Items 143..145 are tables, never conformed, whatever their A(0).
  putInputs(143, inputsOf(5, {}, 1, {packCombination(100, 1)}));
  putSeries(143, constantSeries(995));
  putInputs(144, inputsOf(3, {1}, 1));
  putSeries(144, constantSeries(994));
  run();
  EXPECT_EQ(series(11), constantSeries(999));
  EXPECT_EQ(series(12), constantSeries(998));
  EXPECT_EQ(series(13), constantSeries(997));
  EXPECT_EQ(series(141), constantSeries(996));
  EXPECT_EQ(series(143), constantSeries(995));
  EXPECT_EQ(series(144), constantSeries(994));
}

TEST_F(NoiConformationTest, AGrowthProfileItemWithoutEnteredYearsIsZero) {
  putInputs(76, inputsOf(1, {10}, 0));
  putSeries(76, constantSeries(10));
  // Method 3 grows the last entered year. With none entered there is nothing to grow, so the 10 %
  // of profile 1 has no effect and the old fives are replaced by zeros.
  putInputs(11, inputsOf(3, {}, 1));
  putSeries(11, constantSeries(5));
  run();
  EXPECT_EQ(series(11), YearlySeries{});
}

TEST_F(NoiConformationTest, AMarketRateFollowsAnExpenseInTheSamePass) {
  // E1 is 10 % of NOI; M1 is E1 per area measure 1.
  putLine(store_map::CashFlowLineCode::NOI, seriesOf([](int y) { return 10000.0f * static_cast<float>(y); }));
  putInputs(1, inputsOf(1, {500}, 0));
  putSeries(1, constantSeries(500));
  putInputs(26, inputsOf(7, {}, 3, {10}, 1));
  // Item 26 is computed before item 108, so M1 already finds the new E1. In year 3 the NOI of
  // 30000 gives E1 = 3000, and 3000 over the area of 500 gives M1 = 6.
  putInputs(108, inputsOf(6, {}, 1, {1}));
  run();
  EXPECT_EQ(series(26), seriesOf([](int y) { return 1000.0f * static_cast<float>(y); }));
  EXPECT_EQ(series(108), seriesOf([](int y) { return 2.0f * static_cast<float>(y); }));
}

TEST_F(NoiConformationTest, ForwardReferencesSettleInFurtherPasses) {
  // E1 = 100 % of E2, E2 = 50 % of E3, E3 constant 1000: E1 sees E2 only in
  // the second pass.
  putInputs(26, inputsOf(5, {}, 1, {packCombination(100, 2)}, 1));
  putInputs(27, inputsOf(5, {}, 1, {packCombination(50, 3)}, 1));
  putInputs(28, inputsOf(1, {1000}, 0, {}, 1));
  putSeries(28, constantSeries(1000));
  // Pass 1 computes E1 while E2 is still 0, then E2 as 50 % of 1000 = 500; pass 2 brings that 500
  // into E1. A single pass would leave E1 at 0.
  run();
  EXPECT_EQ(series(27), constantSeries(500));
  EXPECT_EQ(series(26), constantSeries(500));
}

TEST_F(NoiConformationTest, ACycleThatNeverSettlesStopsAfterEightPasses) {
  // E1 = 100 % of itself + 100 % of E2 (1 in every year) grows by 1 a pass.
  putInputs(26, inputsOf(5, {}, 2, {packCombination(100, 1), packCombination(100, 2)}, 1));
  putInputs(27, inputsOf(1, {1}, 0, {}, 1));
  putSeries(27, constantSeries(1));
  // Reaching the pass limit is not treated as an error. The series keep the values of the last
  // pass, the file is written and control goes to the usual next program.
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_EQ(series(26), constantSeries(8));
  expectFileIsTheImage();
}

TEST_F(NoiConformationTest, TwoItemsReferringToEachOtherStopAfterEightPasses) {
  // E1 = 100 % of E2 + 100 % of E3, E2 = 100 % of E1, E3 constant 1. Pass n
  // leaves E1 = n (E2 of pass n - 1 plus 1) and E2 = n: after the 8th pass
  // both are 8, where a 9th pass would make them 9.
  putInputs(26, inputsOf(5, {}, 2, {packCombination(100, 2), packCombination(100, 3)}, 1));
  putInputs(27, inputsOf(5, {}, 1, {packCombination(100, 1)}, 1));
  putInputs(28, inputsOf(1, {1}, 0, {}, 1));
  putSeries(28, constantSeries(1));
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_EQ(series(26), constantSeries(8));
  EXPECT_EQ(series(27), constantSeries(8));
  expectFileIsTheImage();
}

TEST_F(NoiConformationTest, ACombinationOfALaggedExpense) {
  // E1 informational, lagged two years; E2 charged against NOI, 100 % of E1.
  putInputs(26, inputsOf(1, {}, 0, {}, -2));
  putSeries(26, seriesOf([](int y) { return 100.0f * static_cast<float>(y); }));
  putInputs(27, inputsOf(5, {}, 1, {packCombination(100, 1)}, 1));
  run();
  // An expense lagged two years holds the amount of year y in slot y + 2. Year 1 therefore reads
  // 300 and year 29 reads 3100, while years 30 and 31 would need slots 32 and 33, past the end of
  // the series, and give 0.
  EXPECT_EQ(series(27), seriesOf([](int y) { return y <= 29 ? 100.0f * static_cast<float>(y + 2) : 0.0f; }));
}

TEST_F(NoiConformationTest, DatedInputInAFiscalProject) {
  m.session.state.fiscal_year_flag() = 1;
  m.session.state.start_month() = 7;
  ItemInputs a{};
  a[0] = 8;
  a[1] = 4;
  const float pairs[4][2] = {{1000, 85.07f}, {2000, 85.06f}, {3000, 86.06f}, {4000, 86.07f}};
  // A(1) counts the pairs. Pair k has its amount in a[2k] and its date, year + month / 100, in
  // a[2k + 1]. The pairs need not be in date order: 85.07 stands before 85.06 here.
  for (std::size_t k = 1; k <= 4; ++k) {
    a[2 * k] = pairs[k - 1][0];
    a[2 * k + 1] = pairs[k - 1][1];
  }
  putInputs(21, a);
  run();
  YearlySeries expected{};
  // Year 1 runs from July 1985 to June 1986 and collects 1000 + 3000. The 2000 dated before the
  // start is dropped, not moved into year 1. The 4000 of year 2 is the fourth pair alone.
  expected[0] = 4000;  // July 1985 and June 1986; June 1985 is before the start
  expected[1] = 4000;  // July 1986
  EXPECT_EQ(series(21), expected);
}

TEST_F(NoiConformationTest, DamagedReferencesGiveZeroSeries) {
  putSeries(1, constantSeries(100));
  putSeries(108, constantSeries(5));
  putInputs(26, inputsOf(4, {7}, 40, {12}, 1));                           // market rate 40, area 12
  putInputs(109, inputsOf(6, {}, 60, {0}));                               // expense 60, area 0
  putInputs(11, inputsOf(7, {}, 9, {10}));                                // cash-flow line 9
  putInputs(12, inputsOf(3, {50}, 99));                                   // growth profile 99
  putInputs(27, inputsOf(5, {}, 1, {packCombination(100, 77)}, 1));       // expense 77
  putInputs(110, inputsOf(6, {}, 1, {1}));                                // fine: expense 1 per area 1
  EXPECT_EQ(run(), "LRMENU10");
  // A bad reference removes only the part that depends on it: the entered 7 of item 26 survives in
  // year 1. A bad growth profile counts as no growth, so item 12 holds its 50 throughout.
  YearlySeries seven{};
  seven[0] = 7;
  EXPECT_EQ(series(26), seven);
  EXPECT_EQ(series(109), YearlySeries{});
  EXPECT_EQ(series(11), YearlySeries{});
  EXPECT_EQ(series(12), constantSeries(50));
  EXPECT_EQ(series(27), YearlySeries{});
  // Item 110 reads the recomputed item 26, not an older series: 7 / 100 = 0.07 in year 1 and 0
  // afterwards.
  EXPECT_EQ(series(110), seriesOf([](int y) { return y == 1 ? 0.07f : 0.0f; }));
}

TEST_F(NoiConformationTest, ReferencesOutOfRangeReadFromTheFileGiveZeroSeries) {
  struct Case {
    std::string name;
    int item;
    ItemInputs inputs;
    std::function<float(int)> expected;
  };
  // Area measure 2 is 100 in odd years and 0 in even ones; expense 5
  // (informational, lagged one year) is 1000 y; GRI is 1000.
  putInputs(2, inputsOf(1, {}, 0));
  putSeries(2, seriesOf([](int y) { return y % 2 == 1 ? 100.0f : 0.0f; }));
  putInputs(30, inputsOf(1, {}, 0, {}, -1));
  putSeries(30, seriesOf([](int y) { return 1000.0f * static_cast<float>(y); }));
  // Growth profile 1 and market rate 1 are not zero, so that a reference
  // taken as entry 1 would show.
  putInputs(76, inputsOf(1, {}, 0));
  putSeries(76, constantSeries(10));
  putInputs(108, inputsOf(1, {}, 0));
  putSeries(108, constantSeries(5));
  const std::vector<Case> cases{
      {"growth profile 33: no growth", 12, inputsOf(3, {50}, 33), [](int) { return 50.0f; }},
      {"growth profile 0: no growth", 13, inputsOf(3, {50, 60}, 0), [](int y) { return y == 1 ? 50.0f : 60.0f; }},
      {"market rate 0", 26, inputsOf(4, {7}, 0, {2}, 1), [](int y) { return y == 1 ? 7.0f : 0.0f; }},
      {"area measure 11", 27, inputsOf(4, {}, 1, {11}, 1), [](int) { return 0.0f; }},
      {"expense 51 per area", 109, inputsOf(6, {}, 51, {2}), [](int) { return 0.0f; }},
      {"expense per area measure -3", 110, inputsOf(6, {}, 5, {-3}), [](int) { return 0.0f; }},
      // Expense 5 of year y + 1 over the area of year y, 0 where the area is
      // 0; year 31 has no later year, so the lag drops to 0 there.
      {"expense per area of 0", 111, inputsOf(6, {}, 5, {2}),
       [](int y) {
         // Year 1 reads slot 2 of the lagged expense: 2000 / 100 = 20. Year 31 falls back on slot
         // 31 itself: 31000 / 100 = 310.
         if (y % 2 == 0) return 0.0f;
         return y == 31 ? 310.0f : 10.0f * static_cast<float>(y + 1);
       }},
      // 12.00 packs item 0, 100.77 item 77: neither is an expense.
      {"combined items 77 and 0", 28, inputsOf(5, {3}, 2, {packCombination(100, 77), 12.0f}, 1),
       [](int y) { return y == 1 ? 3.0f : 0.0f; }},
      {"cash-flow line 0", 11, inputsOf(7, {}, 0, {10}), [](int) { return 0.0f; }},
      {"cash-flow line 7", 14, inputsOf(7, {4}, 7, {10}), [](int y) { return y == 1 ? 4.0f : 0.0f; }},
  };
  // Each case has an item of its own, and the valid references point at items 2, 30 and 108, which
  // no case occupies, so one run can serve the whole table.
  for (const Case& c : cases) {
    putInputs(c.item, c.inputs);
    putSeries(c.item, constantSeries(-1));  // whatever an earlier run left
  }
  putLine(store_map::CashFlowLineCode::GRI, constantSeries(1000));
  // Every record and series has to be in the store by now: clear() wipes it below, and the run
  // sees what loadProject brings back from this image.
  background_file::writeImage(m.session);

  // The damaged records come back from the file.
  m.session.store.clear();
  background_file::loadProject(m.session);
  EXPECT_EQ(run(), "LRMENU10");
  for (const Case& c : cases) EXPECT_EQ(series(c.item), seriesOf(c.expected)) << c.name;
  expectFileIsTheImage();
}

// -------------------------------------------------------- free space

TEST_F(NoiConformationTest, ANewFileNeedsRoomForTheWholeImage) {
  putInputs(11, inputsOf(7, {}, 3, {10}));
  putLine(store_map::CashFlowLineCode::NOI, constantSeries(5000));
  // One byte short of the image, so no file may appear, although the recomputing itself has been
  // done.
  m.drives.setFreeSpace('C', 53599);
  // The message waits for a key at its end. It is queued here, and remaining() being 0 below
  // proves that the program took it.
  m.type("X");
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_FALSE(written());
  EXPECT_EQ(m.session.state.continuation_code(), 0);
  EXPECT_EQ(m.session.state.pending_mode(), 0);
  EXPECT_EQ(m.keyboard.remaining(), 0u);
  // The recomputed series stay in the store for the next run.
  EXPECT_EQ(series(11), constantSeries(500));
  EXPECT_EQ(m.row(2, 28, 24), "NOI CONFORMATION ROUTINE");
  const std::vector<std::string> lines{
      "       There is not enough free space on the Data Drive to write a .LRS",
      "       file.  This file cannot be saved under the current configuration",
      "       unless you do the following:",
      "",
      "             (1) Return to Main Menu and select 'SELECT NEW CONFIGURATION",
      "                 OPTIONS', and change the Data Drive to a floppy drive",
      "             (2) Locate a floppy disk with at least 53600 bytes free",
      "             (3) Return to NOI Modification Menu and enter update mode",
      "                 for any item.",
      "             (4) Return to Main Menu, and exit to DOS",
      "",
      "       Now, with the .LRS file temporarily saved, organize your Data",
      "       Drive to allow for the residence of all the LEASORIA files of",
      "       this Project.  Press any key to return to the Main Menu...",
  };
  // Fourteen lines from row 6 on end on row 19. The cursor stays just behind the last character,
  // with columns counted from 1.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(m.row(6 + static_cast<int>(i)), lines[i]) << m.dump();
  EXPECT_EQ(m.screen.cursorRow(), 19);
  EXPECT_EQ(m.screen.cursorColumn(), static_cast<int>(lines.back().size()) + 1);
}

TEST_F(NoiConformationTest, OnAFloppyDriveTheFirstAdviceIsShort) {
  m.drives.addDrive('A', 100);
  m.session.state.data_drive = "A:";
  m.type("X");
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_FALSE(m.drives.exists("A:TEST.LRS"));
  // On a floppy data drive the advice to change to one falls away, and with it the second line of
  // step (1). The later lines move up by one, so the last is on row 18 instead of 19.
  EXPECT_EQ(m.row(10), "             (1) Return to Main Menu");
  EXPECT_EQ(m.row(11), "             (2) Locate a floppy disk with at least 53600 bytes free");
  EXPECT_EQ(m.row(18), "       this Project.  Press any key to return to the Main Menu...");
}

// A data drive that is gone is unavailable, not short of room.
TEST_F(NoiConformationTest, AnInvalidDataDriveIsReportedAsUnavailable) {
  m.session.state.data_drive = "Q:";
  m.type("X");
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_EQ(m.row(6).substr(0, 45), "       ERROR 68 (device unavailable) WHILE WR");
  EXPECT_EQ(m.row(8), "       The .LRS file on the Data Drive is unchanged; the updated data is");
}

TEST_F(NoiConformationTest, ExactlyEnoughRoomWritesTheFile) {
  m.session.state.continuation_code() = mode::CONFORM_THEN_REPORT_MENU;
  // The limit is inclusive: 53600 free bytes are enough, where 53599 are refused.
  m.drives.setFreeSpace('C', 53600);
  EXPECT_EQ(run(), "LRMENU40");
  expectFileIsTheImage();
}

TEST_F(NoiConformationTest, AnExistingFileIsRewrittenWhole) {
  // The old file already has the full size, so only its contents can prove the rewrite: an 0xAA
  // left where the store holds another value fails the comparison.
  m.drives.replaceFile(kFile, Bytes(53600, 0xAA));
  EXPECT_EQ(run(), "LRMENU10");
  expectFileIsTheImage();
}

// ------------------------------------------------------ failed writes

TEST_F(NoiConformationTest, AFailedWriteKeepsThePreviousFileAndSaysSo) {
  const Bytes previous(53600, 0x55);
  m.drives.replaceFile(kFile, previous);
  m.drives.failWrites('C', dos::kWriteProtected);
  // With pass 1 this code would lead to LRCOMP after a good write. The failed write overrides it:
  // control goes to LRMENU10, the code is cleared and the previous file stays as it was.
  m.session.state.continuation_code() = mode::REPEAT_COMPUTATION;
  m.session.state.computation_pass() = 1;
  m.type("X");
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_EQ(m.drives.readFile(kFile), previous);
  EXPECT_EQ(m.row(6), "       ERROR 70 (disk write protected) WHILE WRITING C:TEST.LRS") << m.dump();
  EXPECT_EQ(m.row(11), "       Press any key to return to the Main Menu...");
  EXPECT_EQ(m.session.state.continuation_code(), 0);
  EXPECT_EQ(m.keyboard.remaining(), 0u);
}

TEST_F(NoiConformationTest, AFullDriveWhileRewritingShowsTheFreeSpaceMessage) {
  const Bytes previous(53600, 0x33);
  m.drives.replaceFile(kFile, previous);
  // The 53600 bytes that the old file occupies do not count as room. With 1000 bytes free the
  // rewrite is refused just as a new file would be, and the old contents survive.
  m.drives.setFreeSpace('C', 1000);
  m.type("X");
  EXPECT_EQ(run(), "LRMENU10");
  EXPECT_EQ(m.drives.readFile(kFile), previous);
  EXPECT_EQ(m.row(6), "       There is not enough free space on the Data Drive to write a .LRS");
}

}  // namespace
}  // namespace lr
