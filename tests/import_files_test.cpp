/*
 * Checks three producers of text files: the import file of a single project, the consolidated
 * import file of several projects, and the splitter that breaks long cash flow rows into shorter
 * lines. The program tests put small input files on a test machine's drives, queue keys with type,
 * run the program and look at the files or the screen it leaves. The keys must be queued before
 * the run, because the program takes them as it goes. The consolidation window, the NOI sums and
 * the splitting are also called directly with hand-made values, which keeps the menus out of those
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashflow/cash_flow_splitter.h"
#include "cashflow/consolidated_transfer_file.h"
#include "cashflow/transfer_import_file.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "test_support.h"

namespace lr {
namespace {

// The last text gets a line end too, so an expected file built here must itself finish with CR LF
// to match.
std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

// start is the two-digit year times 100 plus the month: 8902 is February 1989. resize makes the
// title exactly 36 characters, padding a short one and cutting a long one.
std::string cashFlowHeader(const std::string& title, int start, int months) {
  std::string padded = title;
  padded.resize(36, ' ');
  return "10,\"" + padded + "\"," + formatTemplate("#####_,###_,", start, months) + "\"C\"";
}

// ------------------------------------------------------------ transfer import file

TEST(TransferImportFile, HeaderLineOfAHundredAndTwentyMonthWindow) {
  // The 12 after the month count is the fiscal offset with the flag off. With the flag on, a
  // fiscal month of 7 gives 6, the month before it.
  EXPECT_EQ(importHeaderLine("TITLE", 1990, 1, 120, importFiscalOffset(false, 1), {'R', 'I', 'E'}),
            "10,\"TITLE                               \",1990, 1,120,12,\"R\",\"I\",\"E\"\r\n");
  EXPECT_EQ(importFiscalOffset(true, 7), 6);
}

// Project AB12, starting in January 1990, with transfer files asked for. The state and both input
// files must be in place before the program runs, and a test changes or removes one of them to
// reach another way out.
struct ExitProject {
  test::TestMachine m;
  ExitProject() {
    SharedState& state = m.session.state;
    state.project_designator = "AB12";
    state.generate_transfer_files() = 1;
    state.start_year() = 90;
    state.start_month() = 1;
    m.session.store.put(store_map::kProjectTitle, "TEST PROJECT");
    // The first row carries the rounding cases: 1234.5 must come out as 1235, and -0.4 as a plain
    // 0 without a minus sign.
    m.drives.replaceText("C:AB12FLX.PRN", crlfLines({cashFlowHeader("TEST PROJECT", 9001, 3),
                                                     " 20,\"GROUPED TENANTS   \", 1234.5,-0.4, 7",
                                                     " 80,\"TAXES             \", 5, 5, 5"}));
    // The depreciation rows have no header line of their own; they are joined to the cash flow
    // rows under the one header.
    m.drives.replaceText("C:AB12.$$T", crlfLines({" 98,\"DEPRECIATION - LOA\", 1, 2, 3"}));
  }
};

TEST(TransferImportFile, ExitWritesTheImportFileWithTheAnswers) {
  ExitProject p;
  // Generate the transfer file; Retail, Itemized, Expensed; All Correct.
  p.m.type("{ENTER}{DOWN}{ENTER}{UP}{ENTER}{UP}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRKYVFLX"), kReturnToOperatingSystem);
  // The start 9001 is written as 1990 and 1, the three answers close the header, and the
  // depreciation row follows the cash flow rows. The answers come from cursor moves, so a changed
  // starting position in a menu shows up here as a wrong letter.
  EXPECT_EQ(p.m.drives.readText("C:AB12.$LL"),
            crlfLines({"10,\"TEST PROJECT                        \",1990, 1,  3,12,\"R\",\"I\",\"E\"",
                       " 20,\"GROUPED TENANTS   \", 1235, 0, 7", " 80,\"TAXES             \", 5, 5, 5",
                       " 98,\"DEPRECIATION - LOA\", 1, 2, 3"}));
}

// Each block builds its own project, so neither leftover keys nor an output file from one way out
// can affect the next.
TEST(TransferImportFile, DefaultsNoAnswerAndTheWaysOut) {
  {
    ExitProject p;  // Office, Totaled, Amortized where the cursors start; No goes back to the menu
    // Four ENTERs choose the transfer file and the three defaults, DOWN and ENTER answer No, and
    // five more ENTERs go through the same questions again and confirm them.
    p.m.type("{ENTER}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
    EXPECT_EQ(p.m.runProgram("LRKYVFLX"), kReturnToOperatingSystem);
    EXPECT_NE(p.m.drives.readText("C:AB12.$LL").find(",12,\"O\",\"T\",\"A\"\r\n"), std::string::npos);
  }
  {
    ExitProject p;
    // No keys are queued here, so the program can return properly only if it leaves before its
    // first question.
    p.m.session.state.generate_transfer_files() = 0;
    EXPECT_EQ(p.m.runProgram("LRKYVFLX"), kReturnToOperatingSystem);  // no key asked
  }
  {
    ExitProject p;
    // The second menu choice returns the name of the consolidation program, to be run next,
    // instead of the return to the operating system.
    p.m.type("{DOWN}{ENTER}");
    EXPECT_EQ(p.m.runProgram("LRKYVFLX"), "LRFLXCON");
  }
  {
    ExitProject p;
    p.m.drives.remove("C:AB12FLX.PRN");
    p.m.type("{ENTER}{ENTER}");
    std::string shown;
    // The message is gone by the time the program has returned, so the screen is collected at the
    // waits for a key. The second ENTER answers the message.
    p.m.keyboard.atWait = [&] { shown += p.m.dump(); };
    EXPECT_EQ(p.m.runProgram("LRKYVFLX"), kReturnToOperatingSystem);
    EXPECT_NE(shown.find("C:AB12FLX.PRN NOT FOUND"), std::string::npos);
    EXPECT_FALSE(p.m.drives.exists("C:AB12.$LL"));
  }
}

// ------------------------------------------------------------ consolidation

// ABCD: January to March 1989, with a depreciation file; EFGH: February to
// April 1989, free rent in its first month, no depreciation file.
struct ConsolidationProjects {
  test::TestMachine m;
  ConsolidationProjects() {
    m.session.state.project_designator = "ABCD";
    m.drives.replaceText("C:ABCDFLX.PRN", crlfLines({cashFlowHeader("A", 8901, 3),
                                                     " 20,\"GROUPED TENANTS   \", 100, 100, 100",
                                                     " 30,\"CAM               \", 10, 10, 10",
                                                     " 80,\"TAXES             \", 5, 5, 5"}));
    m.drives.replaceText("C:ABCD.$$T", crlfLines({" 98,\"DEPRECIATION - LOA\", 1, 1, 1"}));
    // Starting one month after ABCD, this project's first value belongs in the second month of a
    // window that opens in January, and its April value falls outside a window that ends in March.
    m.drives.replaceText("C:EFGHFLX.PRN", crlfLines({cashFlowHeader("E", 8902, 3),
                                                     " 20,\"GROUPED TENANTS   \", 200, 200, 200",
                                                     " 25,\"FREE RENT         \", 50, 0, 0",
                                                     " 30,\"CAM               \", 20, 20, 20"}));
  }
  // Both projects, Exit; the name CONS and the title CONSOL.
  void selectBoth() { m.type("{ENTER}{DOWN}{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}CONS{ENTER}CONSOL{ENTER}"); }
};

TEST(ConsolidatedTransferFile, AllDetailPlacesEveryRowInTheWindow) {
  ConsolidationProjects p;
  // These keys must be queued ahead of the answers below, as the selection, the name and the title
  // are asked first.
  p.selectBoth();
  // All detail; default dates; Itemized; Expensed.
  p.m.type("{UP}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRFLXCON"), kReturnToOperatingSystem);
  // The consolidated name replaces ABCD as the session's current project.
  EXPECT_EQ(p.m.session.state.project_designator, "CONS");
  // The window: the earliest start to the earliest end, January to March 1989.
  EXPECT_EQ(p.m.drives.readText("C:CONS.$LL"),
            crlfLines({" 10,\"CONSOL                              \",1989, 1,  3,12,\"C\",\"I\",\"E\"",
                       " 11,1, 2,ABCD,EFGH",
                       " 20,\"ABCD GROUPED TENAN\", 100, 100, 100",
                       " 20,\"EFGH GROUPED TENAN\", 0, 200, 200",
                       " 25,\"EFGH FREE RENT    \", 0, 50, 0",
                       " 30,\"ABCD CAM          \", 10, 10, 10",
                       " 30,\"EFGH CAM          \", 0, 20, 20",
                       " 80,\"ABCD TAXES        \", 5, 5, 5",
                       " 98,\"ABCD DEPRECIATION \", 1, 1, 1"}));
}

// The same two projects without the menus. The choice and the rows are built by hand, so both free
// rent treatments can be applied to identical input.
TEST(ConsolidatedTransferFile, SummarizedNoiExpensedAndAmortized) {
  ConsolidationProjects p;
  ConsolidationChoice choice;
  choice.name = "CONS";
  choice.title = "T";
  choice.kind = ConsolidationKind::SUMMARIZED_NOI;
  choice.window = ConsolidationWindow{{89, 1}, {89, 3}};
  std::vector<ConsolidatedProject> projects;
  for (const char* designator : {"ABCD", "EFGH"}) {
    ConsolidatedProject project;
    project.designator = designator;
    const std::string text = p.m.drives.readText(std::string("C:") + designator + "FLX.PRN");
    // The header is dereferenced at once, so both cash flow files must open with a header line
    // that parses.
    project.header = *parseCashFlowHeader(text.substr(0, text.find('\n')));
    project.cash_flow_rows = readCashFlowRows(text, 3, true);
    projects.push_back(project);
  }
  // The last argument is false here because the depreciation text starts directly with rows; the
  // cash flow texts above, which open with a header, pass true. EFGH keeps an empty list.
  projects[0].depreciation_rows = readCashFlowRows(p.m.drives.readText("C:ABCD.$$T"), 3, false);
  const std::string head = " 10,\"T                                   \",1989, 1,  3,12,\"C\",\"N\",";
  // Expensed: NOI is income less free rent and expenses; one code 20 row each.
  choice.free_rent_treatment = 'E';
  // ABCD gives 100 + 10 - 5 = 105 in each month. EFGH has nothing in January, 200 - 50 + 20 = 170
  // in February and 220 in March.
  EXPECT_EQ(consolidatedImportFile(choice, projects),
            crlfLines({head + "\"E\"", " 11,2, 2,ABCD,EFGH", " 20,\"ABCD NOI          \", 105, 105, 105",
                       " 20,\"EFGH NOI          \", 0, 170, 220", " 98,\"ABCD DEPRECIATION \", 1, 1, 1"}));
  // Amortized: the free rent set apart, negated.
  choice.free_rent_treatment = 'A';
  // February of EFGH is now 200 + 20 = 220, and the 50 moves to its own code 25 row as -50. ABCD
  // has no free rent and so gets no such row.
  EXPECT_EQ(consolidatedImportFile(choice, projects),
            crlfLines({head + "\"A\"", " 11,2, 2,ABCD,EFGH", " 20,\"ABCD NOI          \", 105, 105, 105",
                       " 20,\"EFGH NOI          \", 0, 220, 220", " 25,\"EFGH FREE RENT    \", 0,-50, 0",
                       " 98,\"ABCD DEPRECIATION \", 1, 1, 1"}));
}

TEST(ConsolidatedTransferFile, DefaultWindowAndProjectsOutsideIt) {
  ConsolidatedProject early;
  early.header.start_year = 89;
  early.header.start_month = 1;
  early.header.months = 60;  // to December 1993
  ConsolidatedProject late = early;
  late.header.start_year = 90;  // to December 1994
  // With no typed dates the window runs from the earliest start, January 1989, to the earliest
  // end, December 1993, which is 60 months.
  const ConsolidationWindow window = consolidationWindow({early, late}, std::nullopt, std::nullopt);
  EXPECT_EQ(window.begin, (ConsolidationMonth{89, 1}));
  EXPECT_EQ(window.end, (ConsolidationMonth{93, 12}));
  EXPECT_EQ(window.months(), 60);
  // A typed begin after a project's end leaves that project out.
  const ConsolidationWindow later = consolidationWindow({early, late}, ConsolidationMonth{94, 1}, std::nullopt);
  EXPECT_EQ(later.months(), 1);  // the default end lies before it: one month
  EXPECT_FALSE(early.overlaps(later));
  EXPECT_TRUE(late.overlaps(later));
  // More than 360 months: the end year comes down.
  const ConsolidationWindow held = consolidationWindow({}, ConsolidationMonth{80, 1}, ConsolidationMonth{120, 6});
  EXPECT_EQ(held.end, (ConsolidationMonth{109, 6}));
}

TEST(ConsolidatedTransferFile, RefusedNamesAreAskedAgain) {
  ConsolidationProjects p;
  p.m.type("{ENTER}{DOWN}{DOWN}{DOWN}{ENTER}");  // ABCD, Exit
  p.m.type("AB{ENTER}");                    // too short
  p.m.type("A-B1{ENTER}");                  // not a designator
  p.m.type("ABCD{ENTER}");                  // one of the selected
  p.m.type("NEW1{ENTER}{ENTER}{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRFLXCON"), kReturnToOperatingSystem);
  // The accepted name is already the current project when F10 leaves, although no import file has
  // been written.
  EXPECT_EQ(p.m.session.state.project_designator, "NEW1");
  EXPECT_FALSE(p.m.drives.exists("C:NEW1.$LL"));
}

// ------------------------------------------------------------ splitter

TEST(CashFlowSplitter, FortyFiveMonthsGiveThreeLinesPerRow) {
  std::string row = " 20,\"GROUPED TENANTS   \"";
  // The value of a month is its own number, so a value on the wrong line or out of order is
  // visible at once.
  for (int m = 1; m <= 45; ++m) row += ", " + std::to_string(m);
  const std::string header = cashFlowHeader("T", 9001, 45);
  std::string first = " 20,\"GROUPED TENANTS   \"";
  std::string second = " 20,\" months  21 to  40\"";
  std::string third = " 20,\" months  41 to  45\"";
  // Twenty months go on a line, so 45 months make 20, 20 and 5. The continuation lines keep the
  // row's code 20 and show their month range in the 18 characters of the name.
  for (int m = 1; m <= 45; ++m) (m <= 20 ? first : m <= 40 ? second : third) += ", " + std::to_string(m);
  EXPECT_EQ(splitCashFlowFile(crlfLines({header, row})), crlfLines({header, first, second, third}));
}

TEST(CashFlowSplitter, ProgramConvertsInTheCurrentFolder) {
  test::TestMachine m;
  std::string row = " 20,\"R                 \"";
  // Twenty-one months is the smallest count that needs a second line.
  for (int month = 1; month <= 21; ++month) row += ", 1";
  m.drives.replaceText("AB12FLX.PRN", crlfLines({cashFlowHeader("T", 9001, 21), row}));
  m.type("ABC{ENTER}");   // three characters: asked again
  m.type("ZZ99{ENTER}");  // no such file
  m.type("ab12{ENTER}{ENTER}");
  EXPECT_EQ(runSplitter(m.screen, m.keyboard, m.drives), 0);
  const std::string text = m.drives.readText("AB12OUT.PRN");
  // A last group of one month still names a range, 21 to 21. The name typed in small letters led
  // to AB12FLX.PRN and to an output name in capitals.
  EXPECT_NE(text.find(" 20,\" months  21 to  21\", 1\r\n"), std::string::npos);
  // Twenty months or fewer: nothing to rewrite.
  test::TestMachine n;
  // A new machine is needed because the first already holds AB12OUT.PRN, which would hide whether
  // this run wrote it.
  n.drives.replaceText("AB12FLX.PRN", crlfLines({cashFlowHeader("T", 9001, 20)}));
  n.type("AB12{ENTER}{ENTER}");
  EXPECT_EQ(runSplitter(n.screen, n.keyboard, n.drives), 0);
  EXPECT_FALSE(n.drives.exists("AB12OUT.PRN"));
}

}  // namespace
}  // namespace lr
