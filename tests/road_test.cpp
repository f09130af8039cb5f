// The road of one request, walked as a user walks it: from the start-up
// through a new project, its building prologue, the tenant prologue and two
// tenants, the normal computation and the rent roll to a report file, back
// to the operating system; then the files it left, read byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/store_map.h"
#include "compute_test_support.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "test_support.h"

namespace lr {
namespace {

using test::crlfText;
using test::RoadStep;
using test::spaces;

constexpr std::size_t kRecordBytes = 4352;
constexpr std::size_t kResultsBlock = 1792;

// The byte offset of R(code, year) in a tenant record.
constexpr std::size_t resultOffset(int code, int year) {
  return kResultsBlock + 4 * (20 * static_cast<std::size_t>(year - 1) + static_cast<std::size_t>(code - 1));
}

Bytes slice(const Bytes& bytes, std::size_t offset, std::size_t length) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

Bytes textBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string downs(int count) { return test::repeat("{DOWN}", count); }

// After the first run of the tenant prologue the classification codes
// program comes; leaving it reaches the MAIN TENANT MENU.
std::vector<RoadStep> afterTheFirstTenantPrologue() {
  return {{"leave the classification codes", "CLASSIFICATION GROUPS AND COST CENTERS", "{UP}{ENTER}"}};
}

// The whole walk. The analysis runs from January 1990 for ten calendar
// years; both tenants are office tenants, rents in dollars per year.
std::vector<RoadStep> roadToTheRentRoll() {
  std::vector<RoadStep> steps{
      {"start-up and the title screen", "PRESS ANY KEY TO CONTINUE", "x"},
      {"create or maintain a project", "Project: None", "{ENTER}"},
      {"name the new project", "Select a Data Set or enter new name", "ROAD{ENTER}"},
      {"confirm the name", "ROAD:Correct? [ ] Yes", "{ENTER}"},
      {"start the new project", "START this New Project (FULL SYSTEM)", "{ENTER}"},
      // January needs no fiscal-year question.
      {"building prologue", "BUILDING PROLOGUE", "ROAD TEST CENTER{ENTER}1{ENTER}90{ENTER}10{ENTER}"},
      {"leave the prologue's update menu", "       [ ] Exit", "{UP}{ENTER}"},
      // Up from the first row wraps to "Return To Main Menu", then up to "Tenant Maintenance".
      {"tenant maintenance", "SELECT BACKGROUND DATA ITEM TO BE MAINTAINED:", "{UP}{UP}{UP}{UP}{ENTER}"},
      // Dollars per year for rents and sales, annual compounding, unconditional downtime.
      {"tenant prologue", "TENANT PROLOGUE", "{ENTER}{ENTER}{ENTER}{ENTER}"},
  };
  for (const RoadStep& step : afterTheFirstTenantPrologue()) steps.push_back(step);
  const std::vector<RoadStep> tenantsAndReport{
      {"create tenant records", "MAIN TENANT MENU", "{ENTER}"},
      {"a leasehold tenant by direct input", "Create a Leasehold Tenant", "{ENTER}{ENTER}"},
      // Office; name, suite, 2000 square feet, no alternate area; January
      // 1990 to December 1994; the term shown (60 months), no codes, no
      // market rate or growth, not subject to vacancy; rent per lease year.
      {"tenant 1: background page", "Tenant Background Data",
       "{ENTER}ALPHA OFFICES{ENTER}100{ENTER}2000{ENTER}{ENTER}1{ENTER}90{ENTER}12{ENTER}94{ENTER}"
       "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{PGDN}"},
      // Five lease years ending in December 1990 .. 1994, 24,000 each; then save.
      {"tenant 1: minimum rent per lease year", "  12/ 94     _________ Rent $ Amount",
       "24000{ENTER}24000{ENTER}24000{ENTER}24000{ENTER}24000{ENTER}{END}"},
      {"tenant 1: no assumptions report", "Do you want an immediate Assumptions Report?", "{DOWN}{ENTER}"},
      {"create the second tenant", "MAIN TENANT MENU", "{ENTER}"},
      {"a leasehold tenant by direct input, added to the file order", "(1 entered)", "{ENTER}{ENTER}{ENTER}"},
      // Office; 1500 square feet from July 1991 for a 60-month term (to June
      // 1996); initial rent with steps.
      {"tenant 2: background page", "Tenant #2",
       "{ENTER}BETA ASSOCIATES{ENTER}200{ENTER}1500{ENTER}{ENTER}7{ENTER}91{ENTER}{ENTER}{ENTER}60{ENTER}"
       "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{PGDN}"},
      // 18,000 a year, 19,800 from 24 months after the lease begin (July 1993).
      {"tenant 2: initial rent and one step", "Initial Rent", "18000{ENTER}24{ENTER}19800{ENTER}{HOME}"},
      {"tenant 2: to the option page", "Tenant #2 BETA ASSOCIATES", "{CTRLEND}"},
      {"tenant 2: the lease expires", "Tenant Option/Renewal Data", "{DOWN}{DOWN}{ENTER}"},
      {"tenant 2: no assumptions report", "Do you want an immediate Assumptions Report?", "{DOWN}{ENTER}"},
      {"return to the main menu", "MAIN TENANT MENU", "{UP}{ENTER}"},
      {"produce reports", "Project: ROAD", "{DOWN}{ENTER}"},
      {"compute tenant revenues", "REPORT MENU", "{ENTER}"},
      {"normal tenant computation", "Normal Tenant Computation [ ]", "{ENTER}"},
      {"continue with the computation", "Continue with Computation [ ]", "{ENTER}"},
      {"the rent roll", " RENT ROLL REPORT", downs(11) + "{ENTER}"},
      {"rent roll as of June 1993", "Report Date", "6{ENTER}93{ENTER}"},
      {"tenants in file order", "Tenant Order [ ] File", "{ENTER}"},
      {"all correct", "All Correct [ ] Yes", "{ENTER}"},
      {"send the report to the file", "Send Report to [ ] File C:ROADRRL.LRR", "{ENTER}"},
      {"confirm the destination", "Send Report to [X] File C:ROADRRL.LRR", "{ENTER}"},
      {"back to the main menu", "REPORT MENU", "{UP}{ENTER}"},
      // Up from the first row wraps to "SELECT A DIFFERENT PROJECT", then "EXIT FROM LEASORIA".
      {"exit from the system", "[ ] - EXIT FROM LEASORIA", "{UP}{UP}{ENTER}"},
  };
  for (const RoadStep& step : tenantsAndReport) steps.push_back(step);
  return steps;
}

// The rent roll as of June 1993 (analysis year 4, calendar 1993), worked
// out from the two leases:
// - ALPHA OFFICES: 24,000 a year over 2,000 square feet: 24,000, 12.00 per
//   square foot.
// - BETA ASSOCIATES: 18,000 a year (1,500 a month) from July 1991; the step
//   24 months after the lease begin takes effect in July 1993 with 19,800 a
//   year (1,650 a month): 6 x 1,500 + 6 x 1,650 = 18,900 in 1993; over 1,500
//   square feet 12.60.
// - Totals: 3,500 square feet, 42,900; 42,900 / 3,500 = 12.257 -> 12.26.
// Heading options 1, 1, 1: the designator, the revision stamp of the
// background file and the date line, both 8 July 1993 09:05.
std::string expectedRentRoll() {
  std::vector<std::string> lines{
      "",
      "",
      "",
      spaces(32) + "ROAD TEST CENTER",  // (80 - 16) / 2
      spaces(28) + "PROJECT DESIGNATOR: ROAD",
      spaces(27) + "REVISION:  7/ 8/93 @  9:05",
      spaces(29) + "RENT ROLL AS OF  6/1993",
      spaces(30) + "(CALENDAR YEAR BASIS)",
      spaces(32) + " 7/ 8/93 @  9:05",
      "",
      "",
      "",
  };
  const std::vector<std::string>& headings = test::rentRollColumnHeadings();
  lines.insert(lines.end(), headings.begin(), headings.end());
  lines.insert(lines.end(), {
      "",
      "  #  1 - SUITE 100     ",
      "  ALPHA OFFICES     ",
      "  BASE LEASE  1/90-12/94     24,000          0          0          0     24,000",
      "                2,000 SF      12.00       0.00       0.00       0.00      12.00",
      "",
      "  #  2 - SUITE 200     ",
      "  BETA ASSOCIATES   ",
      "  BASE LEASE  7/91- 6/96     18,900          0          0          0     18,900",
      "                1,500 SF      12.60       0.00       0.00       0.00      12.60",
      spaces(24) + " ---------- ---------- ---------- ---------- ----------",
      "                  TOTALS     42,900          0          0          0     42,900",
      "                3,500 SF      12.26       0.00       0.00       0.00      12.26",
      spaces(24) + " ========== ========== ========== ========== ==========",
  });
  // 30 lines used: empty lines fill the 66-line page.
  return crlfText(lines) + crlfText(std::vector<std::string>(66 - lines.size()));
}

struct RoadMachine : test::TestMachine {
  RoadMachine() {
    clock.set({1993, 7, 8, 9, 5, 0});
    test::installScreenFiles(drives);
    // Drives C: and C:, colour, 10 columns, 66 lines; the designator, the
    // revision and the date and time in report headings.
    drives.replaceText("LRCONF12.CON", test::configurationLine("\"C:\",\"C:\",2,10,66,1,1,1,0,0,0,0,0,0,0"));
  }
};

TEST(RoadTest, FromStartUpToAPrintedRentRoll) {
  RoadMachine m;
  const test::RoadOutcome outcome = test::walkRoad(m, "LR", roadToTheRentRoll());
  ASSERT_TRUE(outcome.status.has_value()) << outcome.failure;
  EXPECT_EQ(*outcome.status, 0);
  EXPECT_EQ(m.keyboard.remaining(), 0u);

  // The report file, line by line.
  ASSERT_TRUE(m.drives.exists("C:ROADRRL.LRR"));
  EXPECT_EQ(m.drives.readText("C:ROADRRL.LRR"), expectedRentRoll());

  // A normal computation writes no monthly revenue or market rent file.
  EXPECT_FALSE(m.drives.exists("C:ROADFLX.INP"));
  EXPECT_FALSE(m.drives.exists("C:ROADFLX.MKT"));

  // The tenant file: two records of 4352 bytes.
  const Bytes tenants = m.drives.readFile("C:ROAD.LRT");
  ASSERT_EQ(tenants.size(), 2 * kRecordBytes);
  const Bytes alpha = slice(tenants, 0, kRecordBytes);
  const Bytes beta = slice(tenants, kRecordBytes, kRecordBytes);
  EXPECT_EQ(slice(alpha, 0, 2), test::intBytes({1}));   // a base lease record
  EXPECT_EQ(slice(alpha, 20, 2), test::intBytes({1}));  // tenant 1
  EXPECT_EQ(slice(alpha, 22, 18), textBytes("ALPHA OFFICES     "));
  EXPECT_EQ(slice(alpha, 40, 8), textBytes("100     "));
  EXPECT_EQ(slice(alpha, 48, 8), test::intBytes({1, 90, 12, 94}));
  EXPECT_EQ(slice(beta, 20, 2), test::intBytes({2}));
  EXPECT_EQ(slice(beta, 22, 18), textBytes("BETA ASSOCIATES   "));
  EXPECT_EQ(slice(beta, 48, 8), test::intBytes({7, 91, 6, 96}));
  // The computation cleared the changed mark I[12].
  EXPECT_EQ(slice(alpha, 72, 2), test::intBytes({0}));
  EXPECT_EQ(slice(beta, 72, 2), test::intBytes({0}));
  // The yearly minimum rents in single precision: 24,000 is 0.732421875 x
  // 2^15 (exponent byte 128 + 15), 18,900 is 0.576782227 x 2^15.
  EXPECT_EQ(slice(alpha, resultOffset(1, 1), 4), Bytes({0x00, 0x80, 0x3B, 0x8F}));
  EXPECT_EQ(slice(alpha, resultOffset(1, 4), 4), Bytes({0x00, 0x80, 0x3B, 0x8F}));
  EXPECT_EQ(slice(alpha, resultOffset(1, 6), 4), Bytes(4, 0));
  EXPECT_EQ(slice(beta, resultOffset(1, 4), 4), Bytes({0x00, 0xA8, 0x13, 0x8F}));

  // Every year of both series, by hand: tenant 1 pays 24,000 in 1990..1994;
  // tenant 2 pays 6 x 1,500 in 1991, 18,000 in 1992, 18,900 in 1993, 19,800
  // in 1994 and 1995 and 6 x 1,650 in 1996.
  TenantFile file = TenantFile::ofProject(m.session);
  const TenantRecord first = file.read(1);
  const TenantRecord second = file.read(2);
  const std::vector<float> firstRents{24000, 24000, 24000, 24000, 24000, 0, 0, 0, 0, 0};
  const std::vector<float> secondRents{0, 9000, 18000, 18900, 19800, 19800, 9900, 0, 0, 0};
  for (int year = 1; year <= 31; ++year) {
    const std::size_t y = static_cast<std::size_t>(year - 1);
    EXPECT_EQ(first.result(1, year), year <= 10 ? firstRents[y] : 0.0f) << "tenant 1, year " << year;
    EXPECT_EQ(second.result(1, year), year <= 10 ? secondRents[y] : 0.0f) << "tenant 2, year " << year;
  }
  EXPECT_EQ(first.resultDescriptor(1), 1.0f);
  EXPECT_EQ(second.resultDescriptor(1), 1.0f);

  // The background file: project_header from byte 0, tenant_order from 40,
  // the prologue's settings, the title at 896.
  const Bytes background = m.drives.readFile("C:ROAD.LRS");
  ASSERT_EQ(background.size(), 53600u);
  EXPECT_EQ(test::intAt(background, 2), 2);    // tenant_count
  EXPECT_EQ(test::intAt(background, 20), 0);   // calendar years
  EXPECT_EQ(test::intAt(background, 24), 1);   // rents in dollars per year
  EXPECT_EQ(test::intAt(background, 26), 1);   // sales in dollars per year
  EXPECT_EQ(test::intAt(background, 30), 90);  // start_year
  EXPECT_EQ(test::intAt(background, 32), 1);   // start_month
  EXPECT_EQ(test::intAt(background, 34), 10);  // analysis_years
  EXPECT_EQ(test::intAt(background, 40), 1);   // tenant 1 in record 1
  EXPECT_EQ(test::intAt(background, 42), 2);   // tenant 2 in record 2
  EXPECT_EQ(test::intAt(background, 44), 0);
  std::string title = "ROAD TEST CENTER";
  title.resize(36, ' ');
  EXPECT_EQ(slice(background, 896, 36), textBytes(title));
}

}  // namespace
}  // namespace lr
