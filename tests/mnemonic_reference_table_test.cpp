/*
 * Runs the program LRRPTMT1 on a simulated machine and checks what it leaves behind. A test
 * prepares the shared state, the resident store and, where needed, the table file, then queues its
 * whole key script and lets the program run until it names its successor. That name, the 128-byte
 * records of the file, the record pointers in the store and the screen are compared with expected
 * values. File and pointers belong together: a pointer holds the 1-based number of the record with
 * its mnemonic's description, and 0 stands for no description.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/mnemonic_reference_file.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using mnemonic_reference::kCategories;

// The four letters after the drive are the project designator, so this name must agree with the
// "ABCD" set in SetUp.
const std::string kFile = "C:ABCDMREF.TBL";

// A 128-byte record from its two lines.
std::string record(const std::string& first, const std::string& second = {}) {
  // Both resizes pad with blanks but would also cut longer text, so each line has exactly 64
  // characters. Records have no line ends and can be joined directly: record 2 begins at byte 128.
  std::string text = first;
  text.resize(64, ' ');
  text += second;
  text.resize(128, ' ');
  return text;
}

struct MnemonicTable : ::testing::Test {
  // The machine must be declared first, because the two references below are bound to members of
  // its session.
  test::TestMachine m;
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;

  void SetUp() override {
    state.project_designator = "ABCD";
    state.area_measure_count() = 3;
    store.put(store_map::kAreaMeasureNames.name(1), "GLA");
    store.put(store_map::kAreaMeasureNames.name(2), "NRA");
    store.put(store_map::kAreaMeasureNames.name(3), "OFF");
    // Both growth rate names begin with "/", which keeps them out of the printed report.
    state.growth_rate_count() = 2;
    store.put(store_map::kGrowthRateNames.name(1), "/CPI");
    store.put(store_map::kGrowthRateNames.name(2), "/INF");
  }
  // Mnemonics are numbered from 1 and the slice from 0, hence k - 1 here and in setPointer.
  int pointer(const StoreArray<std::int16_t>& slice, int k) const { return store.get(slice[k - 1]); }
  void setPointer(const StoreArray<std::int16_t>& slice, int k, int value) { store.put(slice[k - 1], value); }
  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRRPTMT1");
  }
  std::string records() const { return m.drives.readText(kFile); }
};

// The menu's last row, "Return to ...", is above the first.
const std::string kReturn = "{UP}{ENTER}";

TEST_F(MnemonicTable, NewDescriptionsAreAppendedInMnemonicOrder) {
  // Area measures; OFF (third), then GLA, then NRA; Exit is above the first entry.
  const std::string keys = "{ENTER}" "{DOWN}{DOWN}{ENTER}third{ENTER}" "{UP}{UP}{ENTER}first{ENTER}"
                           "{DOWN}{ENTER}second{ENTER}" "{UP}{UP}{ENTER}" + kReturn;
  EXPECT_EQ(run(keys), "LRCONVA5");
  // The entries were typed as third, first, second, yet the records follow the mnemonic numbers,
  // so pointers 1, 2 and 3 name records 1, 2 and 3. Lower-case input is stored in capitals.
  EXPECT_EQ(records(), record("FIRST") + record("SECOND") + record("THIRD"));
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 1), 1);
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 2), 2);
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 3), 3);
  EXPECT_EQ(state.continuation_code(), mode::CONFORM_THEN_REPORT_MENU);
}

TEST_F(MnemonicTable, TheDescriptionScreen) {
  m.drives.replaceText(kFile, record("GROSS LEASABLE AREA", "OF THE WHOLE CENTER"));
  setPointer(store_map::kAreaMeasureDescriptionRecords, 1, 1);
  std::string screen;
  // The prompt is gone by the time the program ends, so the screen is copied while the program
  // waits for a key. The check for an empty string keeps the first copy.
  m.keyboard.atWait = [&] {
    if (screen.empty() && m.row(12, 25).starts_with("   Enter description")) screen = m.screenText();
  };
  // The third {ENTER} is the empty entry. Nothing has changed, so the program goes straight to
  // LRMENU40 instead of through LRCONVA5.
  EXPECT_EQ(run("{ENTER}{ENTER}{ENTER}{UP}{ENTER}" + kReturn), "LRMENU40");
  EXPECT_NE(screen.find(std::string(31, ' ') + " AREA MEASURES"), std::string::npos) << screen;
  EXPECT_NE(screen.find(std::string(24, ' ') + "   Enter description for GLA"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\n        GROSS LEASABLE AREA\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\n        OF THE WHOLE CENTER"), std::string::npos) << screen;
  EXPECT_NE(screen.find("         Enter description and then \x11\xC4\xD9 or just \x11\xC4\xD9 to bypass"),
            std::string::npos)
      << screen;
  // An empty entry keeps the description.
  EXPECT_EQ(records(), record("GROSS LEASABLE AREA", "OF THE WHOLE CENTER"));
  EXPECT_EQ(state.continuation_code(), 0);
}

TEST_F(MnemonicTable, ADescriptionRunsOnToTheSecondLine) {
  const std::string longText(70, 'A');
  // Backspace removes the last of 70 letters and B takes its place: 69 A and one B. The first line
  // takes 64 A, which leaves five A and the B for the second.
  EXPECT_EQ(run("{ENTER}{ENTER}" + longText + "{BS}B{ENTER}{UP}{ENTER}" + kReturn), "LRCONVA5");
  EXPECT_EQ(records(), record(std::string(64, 'A'), "AAAAAB"));
}

TEST_F(MnemonicTable, AFailedWriteIsShownAndLeavesThePointers) {
  std::string message;
  m.keyboard.atWait = [&] {
    // Writes start to fail only once the description prompt is up, so the empty file can still be
    // created at the start.
    if (m.row(12, 25).starts_with("   Enter description")) m.drives.failWrites('C', 61);
    if (message.empty() && !m.row(23).empty()) message = m.row(23, 10) + "|" + m.row(24, 10);
  };
  // The extra {ENTER} after Exit answers the error message's wait for a key. The successor is
  // LRCONVA5 even though nothing was saved.
  EXPECT_EQ(run("{ENTER}{ENTER}first{ENTER}{UP}{ENTER}{ENTER}" + kReturn), "LRCONVA5");
  EXPECT_EQ(message, "ERROR #61 HAS OCCURRED AT LINE #   60 IN THE MNEMONIC REFERENCE FILE|"
                     "The descriptions were not saved.  Press any key to continue...");
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 1), 0);
  EXPECT_EQ(m.drives.fileLength(kFile).value_or(0), 0u);
}

TEST_F(MnemonicTable, PointersOutsideTheFileAreCleared) {
  // Two records make 1 and 2 the only valid pointers; 3, -1 and 9 must become 0.
  m.drives.replaceText(kFile, record("ONE") + record("TWO"));
  setPointer(store_map::kAreaMeasureDescriptionRecords, 1, 2);
  setPointer(store_map::kAreaMeasureDescriptionRecords, 2, 3);   // beyond the file
  setPointer(store_map::kAreaMeasureDescriptionRecords, 3, -1);  // left behind
  setPointer(store_map::kGlobalRecoveryDescriptionRecords, 30, 9);
  // Clearing pointers does not count as a change, so the successor is still LRMENU40.
  EXPECT_EQ(run(kReturn), "LRMENU40");
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 1), 2);
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 2), 0);
  EXPECT_EQ(pointer(store_map::kAreaMeasureDescriptionRecords, 3), 0);
  EXPECT_EQ(pointer(store_map::kGlobalRecoveryDescriptionRecords, 30), 0);
}

TEST_F(MnemonicTable, ACategoryWithoutMnemonicsIsNoneEntered) {
  // Market rates (row 12): none; the menu stays.
  EXPECT_EQ(run("{DOWN}{DOWN}{ENTER}" + kReturn), "LRMENU40");
  EXPECT_EQ(m.row(12, 26), "         [ ] Market Rates  (None entered)");
  EXPECT_EQ(m.row(2), std::string(28, ' ') + "MNEMONIC REFERENCE TABLE");
  EXPECT_EQ(m.row(17, 35), "[X] Return to Report Menu");
  EXPECT_TRUE(m.drives.exists(kFile));  // created empty at the start
}

// One run: the caller code and whether a description is entered, then the expected successor,
// continuation code and caller code afterwards.
struct ReturnCase {
  std::int16_t caller;
  bool change;
  std::string next;
  std::int16_t continuation;
  std::int16_t callerAfter;
};

TEST_F(MnemonicTable, ReturnRules) {
  const std::vector<ReturnCase> cases{
      {mode::MREF_FROM_BACKGROUND, true, "LRKYVN16", mode::CONFORM_THEN_MAIN_MENU, 0},
      {mode::MREF_FROM_BACKGROUND, false, "LRKYVN16", 0, 0},
      {0, true, "LRCONVA5", mode::CONFORM_THEN_REPORT_MENU, 0},
      {0, false, "LRMENU40", 0, 0},
  };
  for (const ReturnCase& c : cases) {
    // Each case needs its own machine, since a run alters the caller code, the continuation code
    // and the file.
    test::TestMachine machine;
    machine.session.state.project_designator = "ABCD";
    machine.session.state.area_measure_count() = 1;
    machine.session.state.caller_code() = c.caller;
    // With a single area measure, one {UP} from it reaches Exit.
    machine.type(c.change ? "{ENTER}{ENTER}x{ENTER}{UP}{ENTER}" + kReturn : kReturn);
    EXPECT_EQ(machine.runProgram("LRRPTMT1"), c.next) << c.caller << c.change;
    EXPECT_EQ(machine.session.state.continuation_code(), c.continuation) << c.caller << c.change;
    EXPECT_EQ(machine.session.state.caller_code(), c.callerAfter) << c.caller << c.change;
  }
  test::TestMachine machine;
  machine.session.state.project_designator = "ABCD";
  machine.session.state.caller_code() = mode::MREF_FROM_BACKGROUND;
  machine.type(kReturn);
  EXPECT_EQ(machine.runProgram("LRRPTMT1"), "LRKYVN16");
  EXPECT_EQ(machine.row(17, 35), "[X] Return to Background Data");
}

TEST_F(MnemonicTable, ErasingTheTable) {
  m.drives.replaceText(kFile, record("ONE") + record("TWO"));
  // Pointers in two different categories show that the erasure is not limited to one of them.
  setPointer(store_map::kAreaMeasureDescriptionRecords, 1, 2);
  setPointer(store_map::kExpenseDescriptionRecords, 7, 1);
  // "Return to Menu" first, then the erasure.
  EXPECT_EQ(run("{UP}{UP}{ENTER}{DOWN}{ENTER}{UP}{UP}{ENTER}{ENTER}"), "LRCONVA5");
  // No return keys follow the erasure in the script: proceeding with it ends the program, and its
  // screen is the last one shown.
  EXPECT_EQ(m.row(10, 26), "         [X] Proceed with erasure");
  EXPECT_EQ(m.row(15, 12), "You may choose to erase the current Mnemonic Reference table");
  EXPECT_FALSE(m.drives.exists(kFile));
  for (int i = 0; i < store_map::kMnemonicDescriptionRecords.count; ++i) {
    EXPECT_EQ(store.get(store_map::kMnemonicDescriptionRecords[i]), 0) << i;
  }
}

// ------------------------------------------------------------------ report

TEST_F(MnemonicTable, TheReportToAFile) {
  store.put(store_map::kProjectTitle, "SUNSET PLAZA");
  // The designator adds a line to the heading, making it 9 lines instead of 8.
  state.show_designator() = 1;
  state.lines_per_page = 30;
  m.drives.replaceText(kFile, record("GROSS LEASABLE AREA", "OF THE WHOLE CENTER") + record("NET RENTABLE"));
  setPointer(store_map::kAreaMeasureDescriptionRecords, 1, 1);
  setPointer(store_map::kAreaMeasureDescriptionRecords, 2, 2);
  state.expense_count() = 1;
  store.put(store_map::kExpenseNames.name(1), "TAX");
  // Prepare Report (row 15), to the file, correct.
  EXPECT_EQ(run("{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}"), "LRMENU40");
  const std::string text = m.drives.readText("C:ABCDMRT.LRR");
  // Headings are centred on 80 columns: "SUNSET PLAZA" has 12 characters, so (80 - 12) / 2 = 34
  // blanks. Descriptions keep their padding to 64, hence 45 blanks after 19 characters. A blank
  // second line is left out, as for NRA, and a mnemonic without a description, such as OFF, is
  // printed without the dash.
  std::vector<std::string> expected{"", "", "", std::string(34, ' ') + "SUNSET PLAZA",
                                    std::string(28, ' ') + "PROJECT DESIGNATOR: ABCD",
                                    std::string(28, ' ') + "MNEMONIC REFERENCE TABLE", "", "", "",
                                    "     AREA MEASURES     ", "     -------------", "",
                                    "     GLA  - GROSS LEASABLE AREA" + std::string(45, ' '),
                                    std::string(12, ' ') + "OF THE WHOLE CENTER" + std::string(45, ' '),
                                    "     NRA  - NET RENTABLE" + std::string(52, ' '), "     OFF ", "", "",
                                    // the growth rates all begin with "/"
                                    "     EXPENSES          ", "     --------", "", "     TAX ", "", ""};
  // 9 heading lines, 3 + 3 mnemonics + 1 second line + 2, 3 + 1 + 2: the
  // page is filled with empty lines up to 30.
  while (expected.size() < 30) expected.push_back("");
  EXPECT_EQ(text, test::crlfText(expected));
}

TEST_F(MnemonicTable, ANewPageWhenABlockDoesNotFit) {
  state.lines_per_page = 16;  // a block fits while lines + used < 12
  state.expense_count() = 3;
  for (int k = 1; k <= 3; ++k) store.put(store_map::kExpenseNames.name(k), "EX" + std::to_string(k));
  // Overrides the three area measures of SetUp, so that EXPENSES is the first block on the page.
  state.area_measure_count() = 0;
  EXPECT_EQ(run("{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}"), "LRMENU40");
  const std::string text = m.drives.readText("C:ABCDMRT.LRR");
  // Heading 8 lines (the empty project title centred); the title block
  // takes 3 (11), EX1 does not fit (12) and starts page 2 after its 7 top
  // lines; EX2, EX3 and the two empty lines make 12 of 16.
  std::vector<std::string> expected{"", "", "", std::string(40, ' '), std::string(28, ' ') + "MNEMONIC REFERENCE TABLE",
                                    "", "", "",
                                    "     EXPENSES          ", "     --------", ""};
  while (expected.size() < 16) expected.push_back("");
  for (const std::string& line : std::vector<std::string>{"", "", "", std::string(69, ' ') + "PAGE 2", "", "", ""}) {
    expected.push_back(line);
  }
  // The block's title is not repeated on page 2; the mnemonics follow the page line directly.
  for (int k = 1; k <= 3; ++k) expected.push_back("     EX" + std::to_string(k) + " ");
  expected.push_back("");
  expected.push_back("");
  while (expected.size() < 32) expected.push_back("");
  EXPECT_EQ(text, test::crlfText(expected));
}

}  // namespace
}  // namespace lr
