// A quick project walked as a user walks it: created with the quick front
// end, its background and one tenant entered on the quick pages, computed,
// its rent roll written to a report file, and advanced to the full system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quick_test_support.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

using test::RoadStep;

std::vector<RoadStep> quickRoad() {
  return {
      {"start-up and the title screen", "PRESS ANY KEY TO CONTINUE", "x"},
      {"create or maintain a project", "Project: None", "{ENTER}"},
      {"name the new project", "Select a Data Set or enter new name", "QUIK{ENTER}"},
      {"confirm the name", "QUIK:Correct? [ ] Yes", "{ENTER}"},
      {"start it in the quick front end", "START this New Project (QUICK FRONT-END)", "{DOWN}{ENTER}"},
      {"the quick background data", "QUICK INPUT MODE", "{ENTER}"},
      // Title; January 1990 for ten years; the year basis box (calendar
      // for a January start); area measure 1 of 5,000; past area measure 2
      // and the growth rates to market rate 1 of 20.00; End to the tenants.
      {"page 1: the project", "QUICK BACKGROUND DATA: THE PROJECT",
       "QUICK ROAD{ENTER}1{ENTER}90{ENTER}10{ENTER}{ENTER}{ENTER}5000{ENTER}" + test::repeat("{ENTER}", 11) +
           "20{ENTER}{END}"},
      {"add a tenant", "Quick Tenant Menu", "{UP}{UP}{UP}{UP}{ENTER}"},
      // 2,000 square feet from January 1990 (the default) to December 1994,
      // subject to vacancy; down to the initial rent of 24,000 a year.
      {"the tenant page", "Tenant Input/Update Screen",
       "ACME CORP{ENTER}100{ENTER}2000{ENTER}{ENTER}{ENTER}12{ENTER}94{ENTER}{ENTER}{DOWN}{DOWN}{DOWN}24000{ENTER}"
       "{END}"},
      {"back to the quick menu", "Add [ ] Tenant #2", "{END}"},
      {"return to the main menu", "QUICK INPUT MODE", "{UP}{ENTER}"},
      {"produce reports", "Project: QUIK", "{DOWN}{ENTER}"},
      {"compute tenant revenues", "REPORT MENU", "{ENTER}"},
      {"normal tenant computation", "Normal Tenant Computation [ ]", "{ENTER}"},
      {"continue with the computation", "Continue with Computation [ ]", "{ENTER}"},
      {"the rent roll", " RENT ROLL REPORT", test::repeat("{DOWN}", 11) + "{ENTER}"},
      {"rent roll as of June 1993", "Report Date", "6{ENTER}93{ENTER}"},
      {"tenants in file order", "Tenant Order [ ] File", "{ENTER}"},
      {"all correct", "All Correct [ ] Yes", "{ENTER}"},
      {"send the report to the file", "Send Report to [ ] File C:QUIKRRL.LRR", "{ENTER}"},
      {"confirm the destination", "Send Report to [X] File C:QUIKRRL.LRR", "{ENTER}"},
      {"back to the main menu", "REPORT MENU", "{UP}{ENTER}"},
      {"maintain the project again", "CREATE OR MAINTAIN A PROJECT", "{ENTER}"},
      {"advance to the full system", "QUICK INPUT MODE", "{DOWN}{DOWN}{ENTER}"},
      {"once and for all", "ONCE ADVANCED, THE PROJECT CANNOT RE-ACCESS 'QUICK'", "{ENTER}"},
      {"maintain the project once more", "CREATE OR MAINTAIN A PROJECT", "{ENTER}"},
      // The full data menu now: up from its first row wraps to its last, RETURN.
      {"the full system's data menu", "MAINTAIN Project Background Data", "{UP}{ENTER}"},
      {"exit from the system", "[ ] - EXIT FROM LEASORIA", "{UP}{UP}{ENTER}"},
  };
}

TEST(QuickRoadTest, AQuickProjectIsEnteredComputedPrintedAndAdvanced) {
  test::TestMachine m;
  m.clock.set({1993, 7, 8, 9, 5, 0});
  test::installScreenFiles(m.drives);
  test::installQuickFiles(m.drives);
  m.drives.replaceText("LRCONF12.CON", test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0"));
  const test::RoadOutcome outcome = test::walkRoad(m, "LR", quickRoad());
  ASSERT_TRUE(outcome.status.has_value()) << outcome.failure;
  EXPECT_EQ(*outcome.status, 0);

  // 24,000 a year over 2,000 square feet: 12.00 per square foot.
  const std::string report = m.drives.readText("C:QUIKRRL.LRR");
  EXPECT_NE(report.find(std::string(35, ' ') + "QUICK ROAD\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  ACME CORP         \r\n"
                        "  BASE LEASE  1/90-12/94     24,000          0          0          0     24,000\r\n"
                        "                2,000 SF      12.00       0.00       0.00       0.00      12.00\r\n"),
            std::string::npos)
      << report;

  const Bytes background = m.drives.readFile("C:QUIK.LRS");
  ASSERT_EQ(background.size(), 53600u);
  EXPECT_EQ(test::intAt(background, 0), project_mode_value::FULL_PROJECT);
  EXPECT_EQ(test::intAt(background, 2), 1);    // tenant_count
  EXPECT_EQ(test::intAt(background, 30), 90);  // start_year
  TenantFile file = TenantFile::ofProject(m.session);
  const TenantRecord acme = file.read(1);
  EXPECT_EQ(acme.leaseSingle(lease_single::kRentYearCountOrInitialRent), 24000.0f);
  EXPECT_EQ(acme.result(1, 4), 24000.0f);  // the computed minimum rent of 1993
}

}  // namespace
}  // namespace lr
