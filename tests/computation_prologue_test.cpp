/*
 * Checks the step that runs before the tenant computation: which kind of computation is chosen,
 * and which window and tenants go into the transfer status file. The first tests call the
 * functions that format, read and validate that file directly. The rest queue keystrokes, run
 * LRCOMKYV and look at the program it names next, the screen, the files and the mode words in the
 * shared state. The keys are consumed in order, so each script has to answer every prompt on its
 * path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "compute/transfer_status_file.h"
#include "shared/screen_conventions.h"
#include "test_support.h"

namespace lr {
namespace {

std::string textOf(const Drives& drives, const std::string& name) { return drives.readText(name); }

// The numbers are right-aligned in fixed widths: 3, 4 and 3 for term, year and month, then 1 for
// the display kind, 3 for the count and 4 for each tenant. A year of 100 therefore still leaves a
// blank in front of it.
TEST(TransferStatusFile, LinesByHand) {
  EXPECT_EQ(transferWindowLine(TransferWindow{120, 91, 7}), "120  91  7\r\n");
  EXPECT_EQ(transferWindowLine(TransferWindow{6, 100, 12}), "  6 100 12\r\n");
  const std::vector<int> selected{3, 12};
  EXPECT_EQ(minimumRentDisplayLine(MinimumRentDisplay::SELECTED_TENANTS, selected), "2  2   3  12\r\n");
  EXPECT_EQ(minimumRentDisplayLine(MinimumRentDisplay::ALL_TENANTS, {}), "1  0\r\n");
  // Only selected tenants are listed.
  EXPECT_EQ(minimumRentDisplayLine(MinimumRentDisplay::LAG_VACANCY, selected), "5  0\r\n");
}

// The head is the window's three numbers, the display kind and the count; the tenant list behind
// them is not part of it.
TEST(TransferStatusFile, ReadsTheFirstFiveNumbers) {
  test::TestMachine m;
  m.drives.replaceText("C:AB12FLX.TBL", "120  91  7\r\n2  1   4\r\n");
  const auto head = readTransferStatusHead(m.drives, "C:AB12FLX.TBL");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->window, (TransferWindow{120, 91, 7}));
  EXPECT_EQ(head->display, 2);
  EXPECT_EQ(head->selected_count, 1);
  EXPECT_EQ(readTransferWindow(m.drives, "C:AB12FLX.TBL"), (TransferWindow{120, 91, 7}));

  // Four numbers are enough for the window but one short for the head, so the same file satisfies
  // one reader and not the other.
  m.drives.replaceText("C:AB12FLX.TBL", "120  91  7\r\n2\r\n");  // ends early
  EXPECT_FALSE(readTransferStatusHead(m.drives, "C:AB12FLX.TBL"));
  EXPECT_TRUE(readTransferWindow(m.drives, "C:AB12FLX.TBL"));
  EXPECT_FALSE(readTransferStatusHead(m.drives, "C:NONEFLX.TBL"));
}

// Months are counted from January of the start year, so April 1990 is 4 and December 1999 is 9 *
// 12 + 12 = 120. March 1990 is month 3 and January 2000 is month 121, one outside on either side.
// Terms of 0 and 373 and calendar months 0 and 13 are refused as well.
TEST(TransferStatusFile, WindowMustLieInsideTheAnalysis) {
  // Analysis from April 1990 for 10 years: months 4..120.
  struct Case {
    TransferWindow window;
    bool fits;
  };
  const std::vector<Case> cases{
      {{117, 90, 4}, true},  {{12, 90, 3}, false}, {{1, 99, 12}, true},  {{1, 100, 1}, false},
      {{0, 91, 1}, false},   {{373, 90, 4}, false}, {{12, 95, 13}, false}, {{12, 95, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windowFitsAnalysis(c.window, 90, 4, 10), c.fits)
        << c.window.term_months << " months from " << c.window.start_month << "/" << c.window.start_year;
}

// Only the leading number changes with the argument. The file is a handoff from another program,
// so its absence gives false and it is not created.
TEST(TransferStatusFile, WorkflowHandoffIsRewrittenOnlyWhenItExists) {
  test::TestMachine m;
  m.session.state.project_designator = "AB12";
  EXPECT_EQ(workflowHandoffLine(1, "AB12"), "1,\"AB12\",\"\",0,0,0,\"\",\" \",\"P\"\r\n");
  EXPECT_FALSE(rewriteWorkflowHandoff(m.drives, m.session.state, 5));
  EXPECT_FALSE(m.drives.exists("C:ZEM_LINK.WFL"));
  m.drives.replaceText("C:ZEM_LINK.WFL", "old\r\n");
  EXPECT_TRUE(rewriteWorkflowHandoff(m.drives, m.session.state, 5));
  EXPECT_EQ(textOf(m.drives, "C:ZEM_LINK.WFL"), "5,\"AB12\",\"\",0,0,0,\"\",\" \",\"P\"\r\n");
}

TEST(TransferStatusFile, OldTransferFilesAreDeleted) {
  test::TestMachine m;
  m.session.state.project_designator = "AB12";
  m.drives.replaceText("C:AB12FLX.PRN", "x");
  deleteOldTransferFiles(m.drives, m.session.state);  // FLX.LPR is missing: no error
  EXPECT_FALSE(m.drives.exists("C:AB12FLX.PRN"));
}

// ------------------------------------------------------------ LRCOMKYV

struct ComputationPrologue : ::testing::Test {
  test::TestMachine m;
  // A reference into m, so m has to be declared before it.
  SharedState& state = m.session.state;

  // The analysis runs from April 1990 to December 1999, months 4 to 120. The terms and limits
  // expected in the tests below follow from these values.
  ComputationPrologue() {
    state.project_designator = "AB12";
    state.start_year() = 90;
    state.start_month() = 4;
    state.analysis_years() = 10;
    state.tenant_count() = 20;
    // Left at a value other than 0 so that the first menu test can see the run reset it.
    state.computation_pass() = 2;
    state.recompute_flag() = 0;
  }
  std::string tbl() const { return m.drives.readText("C:AB12FLX.TBL"); }
};

// The cursor starts on the normal computation in row 9. Up reaches the monthly revenue kind, which
// also asks for a year, and down the present value kind, which is there because lease_pv_mode is
// 1. The kinds are told apart afterwards by the pending mode, the caller code and the recompute
// flag together.
TEST_F(ComputationPrologue, KindMenuAndModeWords) {
  struct Case {
    const char* keys;
    int pending, caller, recompute;
    std::string workflow;
  };
  const std::vector<Case> cases{
      // Normal computation: the cursor starts on it.
      {"{ENTER}{ENTER}", 0, 0, 0, "5"},
      {"{UP}{ENTER}95{ENTER}{ENTER}", 5, 5, 1, "5"},
      {"{DOWN}{ENTER}{ENTER}", 5, 6, 0, "5"},
  };
  for (const Case& c : cases) {
    // Each case has its own machine, so the screen, files and mode words of one run cannot affect
    // the next. The fixture's state is copied in first, and lease_pv_mode is changed in the copy
    // alone.
    test::TestMachine t;
    t.session.state = state;
    t.session.state.lease_pv_mode() = 1;
    // The file has to exist beforehand, because the handoff is rewritten and not created.
    t.drives.replaceText("C:ZEM_LINK.WFL", "old\r\n");
    t.type(c.keys);
    EXPECT_EQ(t.runProgram("LRCOMKYV"), "LRCOMP") << c.keys;
    EXPECT_EQ(t.session.state.computation_pass(), 0);
    EXPECT_EQ(t.session.state.pending_mode(), c.pending) << c.keys;
    EXPECT_EQ(t.session.state.caller_code(), c.caller) << c.keys;
    EXPECT_EQ(t.session.state.recompute_flag(), c.recompute) << c.keys;
    EXPECT_EQ(t.drives.readText("C:ZEM_LINK.WFL").substr(0, 1), c.workflow) << c.keys;
  }
}

// The first Enter takes the normal computation, and down then Enter marks the return box at the
// confirmation. Row 7 stays unmarked although generate_transfer_files is 1 on entry.
TEST_F(ComputationPrologue, ScreenOfTheKindMenu) {
  state.generate_transfer_files() = 1;
  m.type("{ENTER}{DOWN}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_EQ(m.row(2, 23), "TENANT REVENUE COMPUTATION PROLOGUE");
  EXPECT_EQ(m.row(7), "    Generate a Monthly Cash Flow File [ ] (FLOWDEX compute)");
  EXPECT_EQ(m.row(9), "            Normal Tenant Computation [X]");
  EXPECT_EQ(m.row(10), "");  // no lease present value kind with lease_pv_mode 0
  EXPECT_EQ(m.row(20), "                Return to Report Menu [X]");
  EXPECT_FALSE(m.drives.exists("C:ZEM_LINK.WFL"));
}

// Without the present value row the menu has rows 7 to 9, so down from row 9 goes to row 7. The
// message about the missing status file appears only on the cash flow path and so proves which row
// was taken.
TEST_F(ComputationPrologue, KindMenuWrapsBetweenRowsSevenAndNine) {
  // Down from normal wraps to the cash-flow file with lease_pv_mode 0.
  m.type("{DOWN}{ENTER}{F10}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_EQ(m.row(13, 5), "No Transfer Status File exists.  You will be prompted");
}

// Four answers are typed and only the last is accepted. The upper bound is 90 + 10 - 1 = 99, since
// the analysis begins in 1990 and covers ten calendar years.
TEST_F(ComputationPrologue, MonthlyRevenueYearIsAskedUntilInRange) {
  m.type("{UP}{ENTER}");
  m.type("{ENTER}");       // empty with no current value: asked again
  m.type("89{ENTER}");     // before the start year
  m.type("100{ENTER}");    // after the last analysis year 99
  m.type("99{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(state.monthly_revenue_last_year(), 99);
  EXPECT_EQ(m.row(11, 5, 54), "Enter maximum year ( 90 to  99) for Monthly Revenue:99");
}

// A new window makes the transfer files of an earlier run stale, so both are deleted once the new
// status file has been written.
TEST_F(ComputationPrologue, CashFlowFileWithNewWindowWritesTheStatusFile) {
  m.drives.replaceText("C:AB12FLX.PRN", "old");
  m.drives.replaceText("C:AB12FLX.LPR", "old");
  state.monthly_revenue_last_year() = 95;
  m.type("{UP}{UP}{ENTER}");  // cash-flow file; no status file yet
  m.type("{ENTER}");          // continue
  m.type("{ENTER}{ENTER}");   // start month and year: the analysis start
  m.type("{ENTER}{ENTER}");   // no years, the default term shown: the largest term
  m.type("{ENTER}");          // all correct
  m.type("{ENTER}{ENTER}");   // all tenants, all correct
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  // The largest term from April 1990 in a 10-year analysis: 120 - 4 + 1.
  EXPECT_EQ(tbl(), "117  90  4\r\n1  0\r\n");
  // The 95 set above belongs to the monthly revenue kind; choosing the cash flow file clears it.
  EXPECT_EQ(state.monthly_revenue_last_year(), 0);
  EXPECT_EQ(state.pending_mode(), 5);
  EXPECT_EQ(state.caller_code(), 0);
  EXPECT_EQ(state.recompute_flag(), 1);
  EXPECT_FALSE(m.drives.exists("C:AB12FLX.PRN"));
  EXPECT_FALSE(m.drives.exists("C:AB12FLX.LPR"));
}

// The status file cannot be written: the message, the report menu, the old
// transfer files and the mode words as they were.
TEST_F(ComputationPrologue, StatusFileOnAWriteProtectedDriveStopsBeforeTheComputation) {
  m.drives.replaceText("C:AB12FLX.PRN", "old");
  state.pending_mode() = 0;
  // Set after the old file has been placed, since that is a write to the same drive.
  m.drives.failWrites('C', dos::kWriteProtected);
  std::string shown;
  // The message is picked up while the program waits for a key, so the check does not depend on
  // what the screen holds after the run.
  m.keyboard.atWait = [&] {
    if (m.row(12).find("ERROR") != std::string::npos) shown = m.row(12) + "\n" + m.row(13);
  };
  // The same nine Enters as for a successful window, then X to leave the error message.
  m.type("{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}X");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_EQ(shown, centred("ERROR #70 (disk write protected) AT write to drive") + "\n" +
                       centred("The computation has not begun; the project's files are unchanged."));
  // The status file is written before the old files are deleted and the mode words set. In another
  // order a failed write would leave the project half changed.
  EXPECT_EQ(m.drives.readText("C:AB12FLX.PRN"), "old");
  EXPECT_FALSE(m.drives.exists("C:AB12FLX.TBL"));
  EXPECT_EQ(state.pending_mode(), 0);
  EXPECT_EQ(state.recompute_flag(), 0);
}

// A data drive that is gone is unavailable, not short of room.
TEST_F(ComputationPrologue, DataDriveThatIsGoneIsUnavailable) {
  state.data_drive = "Q:";
  // One key is enough: the drive is checked before the kind menu asks for anything, so X answers
  // the error message.
  m.type("X");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_EQ(m.row(12), centred("ERROR #68 (device unavailable) AT data drive Q:"));
  EXPECT_EQ(m.screenText().find("no room"), std::string::npos) << m.screenText();
}

// June 2000 is month 126 and June 1989 is month -6, both outside 4 to 120. Only the year is asked
// again, and the month 6 already entered stays.
TEST_F(ComputationPrologue, WindowStartAfterTheAnalysisIsRefused) {
  m.type("{UP}{UP}{ENTER}{ENTER}");
  m.type("6{ENTER}");
  m.type("100{ENTER}");  // June 2000 lies after the analysis (months 4..120)
  m.type("89{ENTER}");   // before it
  m.type("90{ENTER}");   // June 1990
  m.type("{ENTER}3{ENTER}");  // no years, 3 months
  m.type("{ENTER}");
  // The second 3 is a duplicate and 21 exceeds the tenant count of 20, so neither is listed. The
  // empty entry then ends the list and the last Enter confirms it.
  m.type("{DOWN}{ENTER}3{ENTER}12{ENTER}3{ENTER}21{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(tbl(), "  3  90  6\r\n2  2   3  12\r\n");
  EXPECT_EQ(m.row(7, 51), "   Tenant 3\xB1\xB1");
  EXPECT_EQ(m.row(8, 51), "   Tenant 12\xB1");
}

// The largest term depends on the start just entered, not on the length of the analysis. Five
// years alone make 60 months, so that answer is refused before the months are asked; 4 * 12 + 7 =
// 55 is exactly the limit and passes.
TEST_F(ComputationPrologue, LaterStartShortensTheLargestTerm) {
  m.type("{UP}{UP}{ENTER}{ENTER}");
  m.type("6{ENTER}95{ENTER}");
  // From June 1995 (month 66) to December 1999 (month 120): 55 months.
  m.type("5{ENTER}");           // 60 months: too many, asked again
  m.type("4{ENTER}7{ENTER}");   // 55 months: accepted
  m.type("{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(tbl(), " 55  95  6\r\n1  0\r\n");
}

// F10 leaves the screen as it stood at the years field, so the prompt line and the accepted start
// date can be read after the run.
TEST_F(ComputationPrologue, TermPromptReplacesTheStartDatePrompt) {
  m.type("{UP}{UP}{ENTER}{ENTER}6{ENTER}95{ENTER}{F10}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_EQ(m.row(25), "Enter the term in years and/or months with a maximum of  55 months and then \x11\xC4\xD9");
  EXPECT_EQ(m.row(6, 24), "Start Month/Year  6/ 95");
  EXPECT_EQ(m.row(7, 24), "Years \xB1\xB1 and/or Months \xB1\xB1\xB1");
}

// The confirmation prompt is four characters shorter than the term prompt it replaces. The whole
// row is compared, so a remainder of the longer text would fail the test.
TEST_F(ComputationPrologue, ConfirmationPromptLeavesNothingOfTheTermPrompt) {
  m.type("{UP}{UP}{ENTER}{ENTER}6{ENTER}95{ENTER}4{ENTER}7{ENTER}{F10}");
  m.runProgram("LRCOMKYV");
  EXPECT_EQ(m.row(25), "    For selection, position cursor in desired box with \x18 or \x19, and then \x11\xC4\xD9");
}

// February 1990 is month 2, inside the start year but before April, so comparing years alone would
// let it through. February 1991 is month 14 and is accepted.
TEST_F(ComputationPrologue, StartBeforeTheAnalysisStartMonthIsRefused) {
  m.type("{UP}{UP}{ENTER}{ENTER}");
  m.type("2{ENTER}90{ENTER}");  // February 1990, before April: the year is asked again
  m.type("91{ENTER}");
  m.type("1{ENTER}");  // one year
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(tbl(), " 12  91  2\r\n1  0\r\n");
}

// The window starts in July 1991, month 19, so the file is offered for use. Keeping it also keeps
// the transfer file of the earlier run, unlike entering a new window.
TEST_F(ComputationPrologue, ExistingStatusFileIsKept) {
  m.drives.replaceText("C:AB12FLX.TBL", "120  91  7\r\n1  0\r\n");
  m.drives.replaceText("C:AB12FLX.PRN", "old");
  m.type("{UP}{UP}{ENTER}");
  m.type("{ENTER}");  // use the existing file
  m.type("{ENTER}");  // continue
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(m.row(13, 5), "Use Existing Transfer Status File [X] (starting  7/ 91 for 120 months), or");
  EXPECT_EQ(tbl(), "120  91  7\r\n1  0\r\n");
  EXPECT_TRUE(m.drives.exists("C:AB12FLX.PRN"));
}

// January 2001 is month 133, after the last month 120, so the file is not offered. The script goes
// straight through the same prompts as with no file, and the old window is overwritten.
TEST_F(ComputationPrologue, ExistingWindowThatNoLongerFitsIsAskedAgain) {
  m.drives.replaceText("C:AB12FLX.TBL", " 12 101  1\r\n1  0\r\n");
  m.type("{UP}{UP}{ENTER}{ENTER}");
  m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(tbl(), "117  90  4\r\n1  0\r\n");
}

// The list closes itself at the tenth tenant without an empty entry, so a single Enter for the
// confirmation follows. One Enter more would be left over for a later prompt.
TEST_F(ComputationPrologue, TenthSelectedTenantEndsTheList) {
  m.type("{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  m.type("{DOWN}{ENTER}1{ENTER}2{ENTER}3{ENTER}4{ENTER}5{ENTER}6{ENTER}7{ENTER}8{ENTER}9{ENTER}10{ENTER}");
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(tbl(), "117  90  4\r\n2 10   1   2   3   4   5   6   7   8   9  10\r\n");
  EXPECT_EQ(m.row(17, 51), " (Maximum of 10 selected -");
}

// Up from the first row wraps to the grouped choice in row 9. With secondary classes present a
// further question follows, and its first answer, secondary only, gives display kind 4.
TEST_F(ComputationPrologue, GroupedTenants) {
  state.secondary_class_count() = 3;
  m.type("{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  m.type("{UP}{ENTER}{ENTER}{ENTER}");  // grouped (row 9), secondary only, all correct
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  EXPECT_EQ(tbl(), "117  90  4\r\n4  0\r\n");
}

// With so little room the cursor starts on the return box, so Enter alone goes back to the report
// menu. Up reaches the normal computation, which is still allowed.
TEST_F(ComputationPrologue, TooLittleRoomAllowsOnlyTheNormalComputation) {
  m.drives.setFreeSpace('C', 32767);
  state.pending_mode() = 5;
  state.caller_code() = 5;
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_EQ(m.row(12), "                  Only a Normal Computation is allowed because");

  m.type("{UP}{ENTER}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRCOMP");
  // The 5s set before the first run would ask for another kind of computation, so the normal one
  // has to clear them.
  EXPECT_EQ(state.pending_mode(), 0);
  EXPECT_EQ(state.caller_code(), 0);
  EXPECT_EQ(state.recompute_flag(), 0);
}

// F10 is pressed in the middle of an entry, with a 6 typed but not confirmed. Nothing may have
// been written by then, and the key trap must be released before the next program runs.
TEST_F(ComputationPrologue, F10ReturnsToTheReportMenuAtOnce) {
  m.type("{UP}{UP}{ENTER}{ENTER}6{F10}");
  EXPECT_EQ(m.runProgram("LRCOMKYV"), "LRMENU40");
  EXPECT_FALSE(m.drives.exists("C:AB12FLX.TBL"));
  EXPECT_FALSE(m.keyboard.trapSet());
}

}  // namespace
}  // namespace lr
