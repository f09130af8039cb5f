// The tenant reorder facility: the sorted orders through the analysis and
// re-sort, the move of one tenant or a range, the refused numbers and the
// ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "tenants/tenant_save.h"
#include "tenant_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using test::repeat;

// Keys that choose a menu item (1..5) after the warning's key.
std::string menuItem(int item) { return " " + repeat("{DOWN}", item - 1) + "{ENTER}"; }

// Tenants 1..n named T1..Tn in records 1..n.
void addTenantsTo(test::TestMachine& machine, int n) {
  SharedState& state = machine.session.state;
  TenantFile file = TenantFile::ofProject(machine.session);
  for (int t = 1; t <= n; ++t) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setName("T" + std::to_string(t));
    record.setTenantNumber(t);
    file.write(t, record);
    // Record number, tenant number and position are equal at the start, so a later change of order
    // shows directly as changed record numbers.
    state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
  }
  state.tenant_count() = static_cast<std::int16_t>(n);
}

struct TenantReorderTest : ::testing::Test {
  test::TestMachine m;
  // Refers into m, so m must stay declared before it: members are built in order of declaration.
  SharedState& state = m.session.state;

  TenantReorderTest() { test::setTenantProject(state); }

  void addTenants(int n) { addTenantsTo(m, n); }

  void setSortList(SortList list, std::initializer_list<int> records) {
    // Value-initialized, so that the places after the given records hold 0. The copy below checks
    // no bound, so the list must fit in the entries.
    SortListEntries entries{};
    std::copy(records.begin(), records.end(), entries.begin());
    TenantFile file = TenantFile::ofProject(m.session);
    TenantSortLists(m.session.store, file).setEntries(list, entries);
  }

  std::vector<int> order() const {
    std::vector<int> records;
    for (int t = 1; t <= state.tenant_count(); ++t) records.push_back(state.tenant_order[static_cast<std::size_t>(t)]);
    return records;
  }

  std::string run(std::string_view keys) {
    m.type(keys);
    return m.runProgram("LRKYV11R");
  }
  bool shown(std::string_view text) const { return m.screenText().find(text) != std::string::npos; }
};

TEST_F(TenantReorderTest, FewerThanTwoTenantsGoBackAtOnce) {
  addTenants(1);
  // Both values are set beforehand so that the checks below prove the program clears them on this
  // early way out.
  state.return_code() = 3;
  state.chain_argument() = mode::ORDER_BY_NAME;
  EXPECT_EQ(run(""), "LRKYVT18");
  EXPECT_EQ(state.return_code(), 0);
  EXPECT_EQ(state.chain_argument(), 0);
}

TEST_F(TenantReorderTest, WarningThenMenuAndBackWithoutChange) {
  addTenants(3);
  std::vector<std::string> screens;
  // The hook runs while the program waits for a key, so each entry is a screen as the user meets
  // it: [0] the warning, [1] the menu.
  m.keyboard.atWait = [&] { screens.push_back(m.screenText()); };
  EXPECT_EQ(run(menuItem(5)), "LRKYVT18");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[0].find("                           TENANT REORDER FACILITY"), std::string::npos);
  EXPECT_NE(screens[0].find("change (obviously); so PLEASE TAKE CARE if using this recurrently!"), std::string::npos);
  EXPECT_NE(screens[1].find("   The Tenant File shall be reordered [ ] 1. Alphabetically by Name"), std::string::npos);
  EXPECT_NE(screens[1].find("                                   or [ ] 4. In an Order of Your Choice"), std::string::npos);
  EXPECT_EQ(m.screen.bellCount(), 2);
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TenantReorderTest, SortedOrderChoiceGoesThroughTheAnalysisFirst) {
  addTenants(3);
  const struct {
    int item;
    int argument;
  } cases[] = {{1, mode::ORDER_BY_NAME}, {2, mode::ORDER_BY_SUITE}, {3, mode::ORDER_BY_DATE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Values left by the previous case would put the program on the path of a return from the
    // analysis, which asks for confirmation instead of showing the warning and the menu.
    state.chain_argument() = 0;
    state.return_code() = 0;
    EXPECT_EQ(run(menuItem(c.item) + " "), "LRCONVA7");
    EXPECT_TRUE(shown(" Analyze and Resort function will now be entered."));
    EXPECT_EQ(state.chain_argument(), c.argument);
    EXPECT_EQ(state.return_code(), mode::TO_REORDER);
  }
}

TEST_F(TenantReorderTest, SortedOrderIsAppliedWhenConfirmed) {
  addTenants(3);
  setSortList(SortList::BY_SUITE, {3, 1, 2});
  // These two values imitate the return from the analysis, so the run starts at the confirmation
  // and needs no menu key. ENTER takes Yes and the space answers the closing message.
  state.chain_argument() = mode::ORDER_BY_SUITE;
  state.return_code() = mode::TO_REORDER;
  EXPECT_EQ(run("{ENTER} "), "LRCONVA7");
  EXPECT_TRUE(shown("        The tenant file order will now be changed to Suite number order"));
  EXPECT_TRUE(shown("The File has been reordered.  press any key to return..."));
  EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(state.tenant_order[4], 0);
  EXPECT_EQ(state.return_code(), 0);
  EXPECT_EQ(state.chain_argument(), 0);
}

TEST_F(TenantReorderTest, SortedOrderDeclinedLeavesTheOrder) {
  addTenants(3);
  state.chain_argument() = mode::ORDER_BY_NAME;
  EXPECT_EQ(run("{DOWN}{ENTER}"), "LRKYVT18");
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TenantReorderTest, SortListThatDoesNotMatchTheOrderIsNotApplied) {
  addTenants(3);
  // Record 3 stands twice and record 2 is missing, so applying this list would lose a tenant. The
  // old order must survive even though Yes is chosen.
  setSortList(SortList::BY_NAME, {3, 3, 1});
  state.chain_argument() = mode::ORDER_BY_NAME;
  EXPECT_EQ(run("{ENTER} "), "LRKYVT18");
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

// The moves of the edge cases: the keys of first, last and start, and the order after.
TEST_F(TenantReorderTest, MovesATenantOrARangeToItsNewStart) {
  // The start is the position of the block in the finished order. For 2, 3, 4: taking out 2 and 3
  // leaves 1 4 5, and the block then begins at position 4, giving 1 4 5 2 3. An empty last number
  // moves the first tenant alone, as with 5 to position 1.
  const struct {
    const char* keys;
    std::vector<int> order;
  } cases[] = {
      {"2{ENTER}3{ENTER}4{ENTER}", {1, 4, 5, 2, 3}},
      {"5{ENTER}{ENTER}1{ENTER}", {5, 1, 2, 3, 4}},
      {"1{ENTER}2{ENTER}4{ENTER}", {3, 4, 5, 1, 2}},
      {"4{ENTER}{ENTER}2{ENTER}", {1, 4, 2, 3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case gets a fresh machine, as the fixture's would carry the order of one move into the
    // next.
    test::TestMachine machine;
    test::setTenantProject(machine.session.state);
    addTenantsTo(machine, 5);
    machine.type(menuItem(4) + c.keys + "{ENTER} ");
    EXPECT_EQ(machine.runProgram("LRKYV11R"), "LRCONVA7");
    std::vector<int> after;
    for (int t = 1; t <= 5; ++t) after.push_back(machine.session.state.tenant_order[static_cast<std::size_t>(t)]);
    EXPECT_EQ(after, c.order);
    EXPECT_EQ(machine.session.state.tenant_count(), 5);
  }
}

TEST_F(TenantReorderTest, ConfirmationNamesTheTenantsAndTheStart) {
  addTenants(5);
  bool checked = false;
  // The check runs once, at the first wait that shows the question. The flag tested at the end
  // proves that the question appeared, since otherwise none of these expectations would run.
  m.keyboard.atWait = [&] {
    if (checked || !shown("OK? [ ] Yes")) return;
    checked = true;
    EXPECT_EQ(m.row(15), std::string(19, ' ') + "Tenant #  2 T2");
    EXPECT_EQ(m.row(16), std::string(19, ' ') + "through Tenant #  3 T3");
    EXPECT_EQ(m.row(17), std::string(19, ' ') + "will be moved to begin at position #  4");
  };
  EXPECT_EQ(run(menuItem(4) + "2{ENTER}3{ENTER}4{ENTER}{ENTER} "), "LRCONVA7");
  EXPECT_TRUE(checked);
}

TEST_F(TenantReorderTest, MoveDeclinedOrToItsOwnPlaceChangesNothing) {
  // After No, and after a move to its own place, the menu comes back without the warning and with
  // its first item marked, so three DOWN reach item 4 and four reach item 5.
  addTenants(5);
  // Declined at the question, then the same tenant to its own place, then leave.
  EXPECT_EQ(run(menuItem(4) + "2{ENTER}{ENTER}4{ENTER}{DOWN}{ENTER}" + "{DOWN}{DOWN}{DOWN}{ENTER}" +
                "3{ENTER}{ENTER}3{ENTER} " + repeat("{DOWN}", 4) + "{ENTER}"),
            "LRKYVT18");
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TenantReorderTest, RefusedNumbersShowTheirRangeAndAreAskedAgain) {
  addTenants(5);
  std::vector<std::string> messages;
  m.keyboard.atWait = [&] { messages.push_back(m.row(13, 15)); };
  // First 0, then 6, then 2; last 1, then 3; start 0, empty, 5, then 4.
  EXPECT_EQ(run(menuItem(4) + "0{ENTER}6{ENTER}2{ENTER}1{ENTER}3{ENTER}0{ENTER}{ENTER}5{ENTER}4{ENTER}{ENTER} "),
            "LRCONVA7");
  const auto sawMessage = [&](std::string_view text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  };
  // The limits follow the numbers already given: the last can't be below the first, 2, and a block
  // of 2 among 5 tenants can start at 5 - 2 + 1 = 4 at most. An empty start is refused like 0,
  // whereas an empty last number means a single tenant.
  EXPECT_TRUE(sawMessage("INVALID TENANT NUMBER (1-  5)"));
  EXPECT_TRUE(sawMessage("INVALID FINAL NUMBER (  2-  5)"));
  EXPECT_TRUE(sawMessage("INVALID STARTING NUMBER (1-  4)"));
  EXPECT_EQ(order(), (std::vector<int>{1, 4, 5, 2, 3}));
}

TEST_F(TenantReorderTest, EmptyFirstTenantLeaves) {
  addTenants(3);
  EXPECT_EQ(run(menuItem(4) + "{ENTER}"), "LRKYVT18");
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// The suite order passes the analysis twice: once to build the lists, once
// after the order is applied, which renumbers the tenants.
TEST(TenantReorderRoad, SuiteOrderThroughTheAnalysisTwice) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  test::setTenantProject(state);
  addTenantsTo(m, 3);
  TenantFile file = TenantFile::ofProject(m.session);
  const char* suites[] = {"C", "A", "B"};
  for (int r = 1; r <= 3; ++r) {
    // Reads the record back and changes only the suite, keeping the name and number given above.
    // Suites C, A, B sort to records 2, 3, 1.
    TenantRecord record = file.read(r);
    record.setSuite(suites[r - 1]);
    file.write(r, record);
  }
  m.type(menuItem(2) + " ");
  // Each run returns the name of the program that follows, and the runs share one session, so the
  // state left by one decides the path of the next. ASSERT stops at the first wrong name because
  // later keys would answer other questions.
  ASSERT_EQ(m.runProgram("LRKYV11R"), "LRCONVA7");
  ASSERT_EQ(m.runProgram("LRCONVA7"), "LRKYV11R");
  m.type("{ENTER} ");
  ASSERT_EQ(m.runProgram("LRKYV11R"), "LRCONVA7");
  ASSERT_EQ(m.runProgram("LRCONVA7"), "LRKYVT18");
  EXPECT_EQ(state.tenant_order[1], 2);
  EXPECT_EQ(state.tenant_order[2], 3);
  EXPECT_EQ(state.tenant_order[3], 1);
  // Numbers follow the new positions: record 2, now first, gets number 1, while the records
  // themselves keep their places in the file.
  EXPECT_EQ(file.readHeader(2).tenantNumber(), 1);
  EXPECT_EQ(file.readHeader(3).tenantNumber(), 2);
  EXPECT_EQ(file.readHeader(1).tenantNumber(), 3);
  EXPECT_EQ(state.return_code(), 0);
  EXPECT_EQ(state.chain_argument(), 0);
}

}  // namespace
}  // namespace lr
