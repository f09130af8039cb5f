// The road of a rent roll in the real terminal: the lr executable in a tmux
// terminal of 80 x 25 selects a project that is already computed, prints
// its rent roll to a report file and returns to the operating system.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shared/store_map.h"
#include "compute_test_support.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "test_support.h"

namespace lr {
namespace {

using test::spaces;
namespace fs = std::filesystem;

TenantRecord officeLease(int tenant, std::string_view name, std::string_view suite, value_codes::YearMonth begin,
                         value_codes::YearMonth end, float squareFeet, float initialRent) {
  TenantRecord record;
  record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
  record.setTenantNumber(tenant);
  record.setName(name);
  record.setSuite(suite);
  record.setLeaseBegin(begin);
  record.setLeaseEnd(end);
  record.setLeaseSingle(lease_single::kSquareFootage, squareFeet);
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);  // initial rent with steps
  record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, initialRent);
  record.markChanged();
  return record;
}

// Project TERM, ten calendar years from January 1990, rents in dollars per
// year: GAMMA TRADING (1,000 square feet, January 1992 to December 1996,
// 15,000 a year, 16,500 from the step dated July 1994) and DELTA DESIGN (800
// square feet, 1990 to 1992, 9,600 a year). The normal computation runs on
// the in-memory machine and writes the yearly results and the background
// file; the files then go to drive C: of the terminal's folder.
void prepareComputedProject(const fs::path& driveC) {
  test::TestMachine p;
  SharedState& state = p.session.state;
  state.project_designator = "TERM";
  state.start_year() = 90;
  state.start_month() = 1;
  state.analysis_years() = 10;
  state.fiscal_year_flag() = 0;
  state.min_rent_unit() = 1;
  state.sales_volume_unit() = 1;
  state.tenant_count() = 2;
  state.tenant_order[1] = 1;
  state.tenant_order[2] = 2;
  p.session.store.put(store_map::kProjectTitle, "TERMINAL PLAZA");

  TenantRecord gamma = officeLease(1, "GAMMA TRADING", "G-1", {92, 1}, {96, 12}, 1000.0f, 15000.0f);
  gamma.setLeaseSingle(lease_single::kRentStepCount, 1.0f);
  gamma.setLeaseSingle(lease_single::stepTime(1), 94.07f);
  gamma.setLeaseSingle(lease_single::stepRent(1), 16500.0f);
  const TenantRecord delta = officeLease(2, "DELTA DESIGN", "", {90, 1}, {92, 12}, 800.0f, 9600.0f);
  TenantFile file = TenantFile::ofProject(p.session);
  file.write(1, gamma);
  file.write(2, delta);

  // Normal computation, continue; the computation's chain back to the report menu.
  p.type("{ENTER}{ENTER}");
  ASSERT_EQ(p.runProgram("LRCOMKYV"), "LRCOMP");
  ASSERT_EQ(p.runProgram("LRCOMP"), "LRCOMP2") << p.dump();
  ASSERT_EQ(p.runProgram("LRCOMP2"), "LRCONVA5");
  ASSERT_EQ(p.runProgram("LRCONVA5"), "LRMENU40");
  // 1994: 6 x 1,250 + 6 x 1,375.
  ASSERT_EQ(file.read(1).result(1, 5), 15750.0f);

  test::writeHostFile(driveC / "TERM.LRS", p.drives.readFile("C:TERM.LRS"));
  test::writeHostFile(driveC / "TERM.LRT", p.drives.readFile("C:TERM.LRT"));
}

// The rent roll as of March 1994 (analysis year 5): DELTA DESIGN's lease
// ended in December 1992 and it has no renewals, so only GAMMA TRADING is in
// occupancy: 15,750 over 1,000 square feet, 15.75 per square foot.
std::string expectedRentRoll() {
  std::vector<std::string> lines{
      "",
      "",
      "",
      spaces(33) + "TERMINAL PLAZA",  // (80 - 14) / 2
      spaces(28) + "PROJECT DESIGNATOR: TERM",
      spaces(29) + "RENT ROLL AS OF  3/1994",
      spaces(30) + "(CALENDAR YEAR BASIS)",
      "",
      "",
      "",
  };
  const std::vector<std::string>& headings = test::rentRollColumnHeadings();
  lines.insert(lines.end(), headings.begin(), headings.end());
  lines.insert(lines.end(), {
      "",
      "  #  1 - SUITE G-1     ",
      "  GAMMA TRADING     ",
      "  BASE LEASE  1/92-12/96     15,750          0          0          0     15,750",
      "                1,000 SF      15.75       0.00       0.00       0.00      15.75",
      spaces(24) + " ---------- ---------- ---------- ---------- ----------",
      "                  TOTALS     15,750          0          0          0     15,750",
      "                1,000 SF      15.75       0.00       0.00       0.00      15.75",
      spaces(24) + " ========== ========== ========== ========== ==========",
  });
  return test::crlfText(lines) + test::crlfText(std::vector<std::string>(66 - lines.size()));
}

// Waits for the screen to show the text, then types the keys (tmux key
// names); false, with the screen, when the text does not come.
::testing::AssertionResult onScreen(const test::TmuxSession& tmux, const std::string& shown, const std::string& keys) {
  if (!tmux.waitFor(shown)) {
    return ::testing::AssertionFailure() << "the screen does not show \"" << shown << "\":\n" << tmux.screen();
  }
  // The program draws its screen before it discards keys typed ahead.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  tmux.keys(keys);
  return ::testing::AssertionSuccess();
}

TEST(RoadTerminal, SelectAProjectAndPrintTheRentRoll) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: the terminal road test is skipped";
  test::TmuxSession tmux("lrroad");
  const fs::path folder = tmux.folder();
  prepareComputedProject(folder / "C");
  if (HasFatalFailure()) return;
  {
    // Drives C: and C:, colour, 10 columns, 66 lines, the designator in headings.
    std::ofstream config(folder / "LRCONF12.CON", std::ios::binary);
    config << test::configurationLine("\"C:\",\"C:\",2,10,66,1,0,0,0,0,0,0,0,0,0");
  }
  // The executable runs from a small script that keeps its exit status.
  const fs::path script = folder / "run-lr.sh";
  {
    std::ofstream out(script, std::ios::binary);
    out << "#!/bin/sh\n\"" << (fs::path(LR_BINARY_DIR) / "lr").string() << "\"\necho $? > lr-exit-status\n";
  }
  ::chmod(script.c_str(), 0700);
  ASSERT_TRUE(tmux.start(script));

  ASSERT_TRUE(onScreen(tmux, "PRESS ANY KEY TO CONTINUE", "Enter"));
  // Produce reports without a project: the project list first, TERM in its first cell.
  ASSERT_TRUE(onScreen(tmux, "Project: None", "Down Enter"));
  ASSERT_TRUE(onScreen(tmux, "Select a Data Set or enter new name", "Enter"));
  ASSERT_TRUE(onScreen(tmux, "TERM:Correct?", "Enter"));
  ASSERT_TRUE(onScreen(tmux, "REPORT MENU", "Down Down Down Down Down Down Down Down Down Down Down Enter"));
  ASSERT_TRUE(onScreen(tmux, "Report Date", "3 Enter"));
  ASSERT_TRUE(onScreen(tmux, "For year, enter", "9 4 Enter"));
  // No class codes: no subtotal question; file order, all correct, to the file.
  ASSERT_TRUE(onScreen(tmux, "Tenant Order [ ] File", "Enter"));
  ASSERT_TRUE(onScreen(tmux, "All Correct [ ] Yes", "Enter"));
  ASSERT_TRUE(onScreen(tmux, "Send Report to [ ] File C:TERMRRL.LRR", "Enter"));
  ASSERT_TRUE(onScreen(tmux, "Send Report to [X] File C:TERMRRL.LRR", "Enter"));
  // Back on the report menu: exit to the main menu, and from there to the operating system.
  ASSERT_TRUE(onScreen(tmux, "EXIT TO MAIN MENU", "Up Enter"));
  ASSERT_TRUE(onScreen(tmux, "EXIT FROM LEASORIA", "Up Up Enter"));

  const fs::path status = folder / "lr-exit-status";
  ASSERT_TRUE(test::waitSeconds(10, [&] { return test::readHostFile(status).size() >= 2; }))
      << "lr did not return to the operating system:\n"
      << tmux.screen();
  EXPECT_EQ(test::readHostFile(status), "0\n");
  EXPECT_EQ(test::readHostFile(folder / "C" / "TERMRRL.LRR"), expectedRentRoll());
}

}  // namespace
}  // namespace lr
