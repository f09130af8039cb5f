/*
 * Runs the programs that write the monthly cash-flow and depreciation transfer files against a
 * project built in memory, and compares the files they leave on the test drives. The fixture fills
 * the session state, the resident store, the tenant file and two hand-written input files;
 * runProgram then executes one program and returns the name of the next one in the chain. Amounts
 * pass from the revenue lines, the store and the tenant records into month arrays limited to a
 * window, and from there into rows of rounded numbers. Further tests call the window,
 * depreciation, line-reading and table-reading code directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/depreciation_file.h"
#include "compute/monthly_cash_flow_file.h"
#include "compute/monthly_revenue_reader.h"
#include "compute/transfer_status_file.h"
#include "rent_roll_project.h"
#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

namespace sm = store_map;
using test::RentRollProject;

// Ends each text with CR LF, the last one too, so the result equals a complete file. Rows handed
// over must not carry their own line end.
std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

void putInput(ResidentStore& store, int item, int element, float value) {
  // The element is used as the offset into the item's slot just as given, and the slot is
  // dereferenced unchecked, so the item must be one that has an input slot.
  store.put((*sm::noiInputSlot(item))[element], value);
}
void putSeries(ResidentStore& store, int item, int year, float value) {
  // Years count from 1 and the stored series from 0, hence the subtraction; year 0 would address
  // the element before the series.
  store.put((*sm::noiSeriesSlot(item))[year - 1], value);
}

// Two tenants over a six-month window from January 1995 (a three-year
// calendar analysis); the monthly revenue file is written by hand:
//   tenant 1 ALPHA SHOES (1/94-12/99, 72 months), shown on a row of its own:
//     minimum rent 1,000 a month; free rent 1,000 in months 1 and 2 (written
//     negated); CAM (base recovery 1) 100 a month; other recoveries 10 in
//     months 1..3; free recoveries 100 in months 1 and 2 (written negated);
//     overage 50 and recaptures -20 in months 3..6; alterations 5,000 and
//     commissions 3,000 in month 1; tax commissions 7,200 over its 72
//     months; an alterations tax basis line; sales, which the file skips;
//   tenant 2 BETA BOOKS: minimum rent 500 a month, CAM (its own base
//     recovery 1) 50 a month.
// Background: one miscellaneous income of 1,200 a year; expense TAXES of
// 2,400 a year charged against NOI and an informational one; vacancy -50
// and management fee 30 a month; a capital expenditure ROOF of 10,000 dated
// March 1995.
struct TransferProject {
  // Holds the session, drives, keyboard and screen of one simulated run. Each test builds its own,
  // so no file or state carries over.
  test::TestMachine m;

  TransferProject() {
    SharedState& state = m.session.state;
    // The designator becomes part of the file names: the tests find this project's files under
    // C:AB12FLX and C:AB12.
    state.project_designator = "AB12";
    state.start_year() = 95;
    state.start_month() = 1;
    state.analysis_years() = 3;
    state.fiscal_year_flag() = 0;
    // With this flag set LRFLXINT hands over to LRFLXIN2, which writes the depreciation file.
    // Cleared, it goes straight to LRFLXIN3.
    state.generate_transfer_files() = 1;
    state.tenant_count() = 2;
    state.misc_income_count() = 1;
    state.expense_count() = 2;
    state.capital_expenditure_count() = 1;
    // The order table is filled from index 1, in step with tenant numbers that start at 1.
    for (int t = 1; t <= 2; ++t) state.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
    ResidentStore& store = m.session.store;
    store.put(sm::kProjectTitle, "TEST PROJECT");
    // Yearly amounts reach the file as twelfths: 1,200 gives 100 in each month of the income row,
    // and the 2,400 below gives 200 for TAXES.
    putSeries(store, 11, 1, 1200.0f);
    putSeries(store, 26, 1, 2400.0f);
    // This entry makes TAXES count against NOI. The second expense gets none, so its 9,999 must
    // not appear in any row, which is how the test notices an informational expense slipping in.
    putInput(store, 26, sm::kTreatmentElement, 1.0f);
    store.put(sm::kExpenseReferenceNames.name(1), "TAXES");
    putSeries(store, 27, 1, 9999.0f);
    store.put(sm::kExpenseReferenceNames.name(2), "INFO ONLY");
    for (int month = 1; month <= 6; ++month) {
      store.put(sm::kMonthlyVacancyLoss[month - 1], -50.0f);
      store.put(sm::kMonthlyManagementFee[month - 1], 30.0f);
    }
    putInput(store, 21, sm::kInputMethodElement, 8.0f);
    putInput(store, 21, sm::kEnteredCountElement, 1.0f);
    // Element 2 holds the amount and element 3 its date, with the year before the point and the
    // month after it: 95.03 is March 1995, month 3 of the window.
    putInput(store, 21, 2, 10000.0f);
    putInput(store, 21, 3, 95.03f);
    store.put(sm::kCapitalExpenditureNames.name(1), "ROOF");

    TenantRecord alpha = RentRollProject::tenant(1, "ALPHA SHOES", "100", {94, 1}, {99, 12}, 1000.0f, 0);
    alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    // These three fields steer the depreciation test: the class, the percentage written off when
    // the lease ends, and the percentage of the basis that goes to the class. Of the 7,200 basis,
    // 60 % is 4,320, and the other 40 % is spread evenly.
    alpha.setLeaseSingle(lease_single::kDepreciationClass, 8.0f);
    alpha.setLeaseSingle(lease_single::kExpensedAtLeaseEnd, 50.0f);
    alpha.setLeaseSingle(lease_single::kBalancePercent, 60.0f);
    TenantRecord beta = RentRollProject::tenant(2, "BETA BOOKS", "", {93, 1}, {97, 12}, 2000.0f, 0);
    beta.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    // Both records have to be in the file before a program runs, since the recovery and tenant
    // names in the output come from them and not from the revenue lines.
    TenantFile file = TenantFile::ofProject(m.session);
    file.write(1, alpha);
    file.write(2, beta);

    // The first line of the table sets the window, six months from January 1995. The second lists
    // tenant 1 as the one with a row of its own, so the rent of tenant 2 goes to GROUPED TENANTS.
    m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({6, 95, 1}) + minimumRentDisplayLine(
                                                                                MinimumRentDisplay::SELECTED_TENANTS,
                                                                                std::vector<int>{1}));
    // A long line gives the tenant, the kind of amount, two further fields, the first and last
    // month, then one amount for each month between them. Kinds 20 and 21 are short: first month,
    // number of months and one total to be spread, as in 7,200 over 72 months. The line of nines
    // is the sales line; a 9 in any expected row would mean it was not skipped.
    m.drives.replaceText("C:AB12FLX.INP", crlfLines({
                                              "  1, 1, 0,  1,  1,  6, 1000, 1000, 1000, 1000, 1000, 1000",
                                              "  1, 3, 0,  2,  1,  6, 9, 9, 9, 9, 9, 9",
                                              "  1,16, 0, 16,  1,  2,-1000,-1000",
                                              "  1, 4, 2,  1,  1,  6, 100, 100, 100, 100, 100, 100",
                                              "  1, 5, 2,400,  1,  3, 10, 10, 10",
                                              "  1,15, 2, 15,  1,  2,-100,-100",
                                              "  1, 2, 0,  1,  3,  6, 50, 50, 50, 50",
                                              "  1,17, 0, 17,  3,  6,-20,-20,-20,-20",
                                              "  1,18, 0, 18,  1,  1, 5000",
                                              "  1,19, 0, 19,  1,  1, 3000",
                                              "  1,20, 0,  1, 72, 7200",
                                              "  1,21, 0,  1, 72, 7200",
                                              "  2, 1, 0,  1,  1,  6, 500, 500, 500, 500, 500, 500",
                                              "  2, 4, 2,  1,  1,  6, 50, 50, 50, 50, 50, 50",
                                          }));
  }
};

TEST(MonthlyCashFlowFile, EveryRowOfAFixtureInItsOrder) {
  TransferProject p;
  p.m.type("");
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRFLXIN2");
  // Signs differ by row: free rent and recaptures are turned positive, while free recoveries,
  // vacancy and lag vacancy keep their minus. CAM joins both tenants, 100 + 50 = 150, because
  // their recovery names are equal. The 2,000 of free rent over 72 months is 27.78 and is written
  // as 28. The informational expense has no row.
  EXPECT_EQ(p.m.drives.readText("C:AB12FLX.PRN"),
            crlfLines({
                "10,\"TEST PROJECT                        \", 9501,  6,\"C\"",
                " 20,\"ALPHA SHOES       \", 1000, 1000, 1000, 1000, 1000, 1000",
                " 20,\"GROUPED TENANTS   \", 500, 500, 500, 500, 500, 500",
                " 25,\"FREE RENT         \", 1000, 1000, 0, 0, 0, 0",
                " 30,\"CAM               \", 150, 150, 150, 150, 150, 150",
                " 30,\"OTHER RECOVERIES  \", 10, 10, 10, 0, 0, 0",
                " 30,\"FREE RECOVERIES   \",-100,-100, 0, 0, 0, 0",
                " 40,\"OVERAGE RENT      \", 0, 0, 50, 50, 50, 50",
                " 45,\"RECAPTURES        \", 0, 0, 20, 20, 20, 20",
                " 50,\"MISC INCOME       \", 100, 100, 100, 100, 100, 100",
                " 70,\"VACANCY ALLOWANCE \",-50,-50,-50,-50,-50,-50",
                " 80,\"TAXES             \", 200, 200, 200, 200, 200, 200",
                " 80,\"MANAGEMENT FEE    \", 30, 30, 30, 30, 30, 30",
                " 90,\"COMMISSIONS       \", 3000, 0, 0, 0, 0, 0",
                " 91,\"ROOF              \", 0, 0, 10000, 0, 0, 0",
                " 92,\"TAX COMMISSIONS   \", 100, 100, 100, 100, 100, 100",
                " 93,\"AMORT OF FREE RENT\", 28, 28, 28, 28, 28, 28",  // 2,000 over 72 months
                " 95,\"ALTERATIONS       \", 5000, 0, 0, 0, 0, 0",
            }));
  EXPECT_EQ(p.m.row(2, 23), "MONTHLY CASH FLOW FILE PREPARATION I");
  EXPECT_EQ(p.m.row(14, 26), "Other NOI data now being written");
}

// The fixture keeps its alterations tax basis here, so the flag alone diverts the chain past the
// depreciation step.
TEST(MonthlyCashFlowFile, WithoutTransferFilesOrTaxLinesTheLoanFileFollows) {
  TransferProject p;
  p.m.session.state.generate_transfer_files() = 0;
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRFLXIN3");
}

TEST(MonthlyCashFlowFile, ElevenRecoveryNamesShareTheTenthRow) {
  TransferProject p;
  std::vector<std::string> lines;
  TenantFile file = TenantFile::ofProject(p.m.session);
  TenantRecord alpha = file.read(1);
  // Seven base and four renewal names make eleven different recoveries. Nine of them, R1 to R7
  // with S1 and S2, keep rows of their own, and the tenth row has to take the rest.
  for (int k = 1; k <= 7; ++k) alpha.setRecoveryName(RecoveryKind::BASE_LEASE, k, "R" + std::to_string(k));
  for (int k = 1; k <= 4; ++k) alpha.setRecoveryName(RecoveryKind::RENEWAL, k, "S" + std::to_string(k));
  file.write(1, alpha);
  for (int k = 1; k <= 7; ++k) lines.push_back("  1, 4, 2,  " + std::to_string(k) + ",  1,  1, 1");
  // Renewal recoveries carry a negative number in the revenue file, so -3 leads to the name S3 and
  // 3 to R3.
  for (int k = 1; k <= 4; ++k) lines.push_back("  1, 4, 2, -" + std::to_string(k) + ",  1,  1, 1");
  p.m.drives.replaceText("C:AB12FLX.INP", crlfLines(lines));
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRFLXIN2");
  const std::string text = p.m.drives.readText("C:AB12FLX.PRN");
  EXPECT_NE(text.find(" 30,\"S2                \", 1, 0, 0, 0, 0, 0"), std::string::npos);
  // One from S3 and one from S4 add up to 2, which shows that the shared row sums its members and
  // does not keep just the last.
  EXPECT_NE(text.find(" 30,\"OTHER RECOVERIES  \", 2, 0, 0, 0, 0, 0"), std::string::npos);  // S3 and S4
  EXPECT_EQ(text.find("S3"), std::string::npos);
}

TEST(MonthlyCashFlowFile, StartBeforeTheAnalysisWritesNothing) {
  TransferProject p;
  // The table asks for January 1994, a year before the analysis starts. There are no months to
  // take amounts from, so the program returns to the menu and does not shift the window.
  p.m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({6, 94, 1}) + "1  0\r\n");
  // The key is typed ahead of the run, ready for the message that the program shows.
  p.m.type("{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRMENU40");
  EXPECT_FALSE(p.m.drives.exists("C:AB12FLX.PRN"));
  EXPECT_EQ(p.m.row(11, 5), "  The Interface Table has a start year preceeding that of the LEASORIA");
}

TEST(MonthlyCashFlowFile, DamagedOrMissingRevenueFileIsShownAndNothingWritten) {
  // Three kinds of damage: one amount for a span of six months, a field that is not a number, and
  // a tenant number the project does not have.
  for (const std::string& content : {std::string("  1, 1, 0,  1,  1,  6, 1000\r\n"), std::string("  1, 1, 0, 1, 1, x\r\n"),
                                     std::string("999, 1, 0,  1,  1,  1, 5\r\n")}) {
    // A new project for every content makes the check for the output file meaningful, since a file
    // from an earlier pass could not be left over.
    TransferProject p;
    p.m.drives.replaceText("C:AB12FLX.INP", content);
    p.m.type("{ENTER}");
    EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRMENU40") << content;
    EXPECT_FALSE(p.m.drives.exists("C:AB12FLX.PRN"));
    EXPECT_NE(p.m.dump().find("ERROR #62 ("), std::string::npos) << p.m.dump();
  }
  TransferProject p;
  p.m.drives.remove("C:AB12FLX.INP");
  p.m.type("{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRMENU40");
  EXPECT_NE(p.m.dump().find("C:AB12FLX.PRN was not written."), std::string::npos);
}

TEST(MonthlyCashFlowFile, WindowHeldToTheArrays) {
  // 60 months from month 350 end at month 372: 23 months.
  const std::optional<CashFlowWindow> window = cashFlowWindowOf({60, 124, 2}, 95);
  ASSERT_TRUE(window);
  // The year 124 is 29 years after 95, so February is month 29 x 12 + 2 = 350.
  EXPECT_EQ(window->first, 350);
  EXPECT_EQ(window->months(), 23);
  // The two ends are treated differently: a window running past the last month is shortened, but
  // one starting before the analysis is refused.
  EXPECT_FALSE(cashFlowWindowOf({12, 94, 1}, 95));
}

TEST(MonthlyCashFlowFile, LagVacancyRowsFromTheMarketRentFile) {
  TransferProject p;
  // The 5 on the second table line selects the rows for gross rents and lag vacancy in place of
  // the tenant rows. These also need the market rent file written below.
  p.m.drives.replaceText("C:AB12FLX.TBL", transferWindowLine({6, 95, 1}) + "5  0\r\n");
  std::string market = "  2";
  // One line for tenant 2 covers all 36 months of the three-year analysis. A negative amount marks
  // a vacant month; here months 2 and 3.
  for (int month = 1; month <= 36; ++month) market += month == 2 || month == 3 ? ",-400" : ", 400";
  p.m.drives.replaceText("C:AB12FLX.MKT", market + "\r\n");
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRFLXIN2");
  const std::string text = p.m.drives.readText("C:AB12FLX.PRN");
  // In the vacant months gross rents rise by the market rent, 1,500 + 400 = 1,900, and the next
  // row takes the 400 off again, which leaves the contract rent of 1,500. Positive market amounts
  // change nothing.
  EXPECT_NE(text.find(" 20,\"GROSS RENTS       \", 1500, 1900, 1900, 1500, 1500, 1500\r\n"), std::string::npos);
  EXPECT_NE(text.find(" 20,\"LESS LAG VACANCY  \", 0,-400,-400, 0, 0, 0\r\n"), std::string::npos);
  EXPECT_EQ(text.find("GROUPED TENANTS"), std::string::npos);
}

// Project TERM, ten calendar years from January 1990, rents in dollars per
// year: GAMMA TRADING (January 1992 to December 1996, 15,000 a year, 16,500
// from July 1994) and DELTA DESIGN (1990 to 1992, 9,600 a year).
TEST(MonthlyCashFlowFile, CashFlowComputationChainsOnToTheFile) {
  // Uses a bare machine and not the fixture above, because the table and revenue files have to
  // come from the programs earlier in the chain.
  test::TestMachine p;
  SharedState& state = p.session.state;
  state.project_designator = "TERM";
  state.start_year() = 90;
  state.start_month() = 1;
  state.analysis_years() = 10;
  // Sets rents to dollars per year, so 9,600 becomes 800 a month, 15,000 becomes 1,250 and 16,500
  // becomes 1,375.
  state.min_rent_unit() = 1;
  state.tenant_count() = 2;
  state.tenant_order[1] = 1;
  state.tenant_order[2] = 2;
  p.session.store.put(sm::kProjectTitle, "TERMINAL PLAZA");
  const auto lease = [](int tenant, const char* name, value_codes::YearMonth begin, value_codes::YearMonth end,
                        float rent) {
    TenantRecord record = RentRollProject::tenant(tenant, name, "", begin, end, 1000.0f, 0);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rent);
    record.markChanged();
    return record;
  };
  TenantRecord gamma = lease(1, "GAMMA TRADING", {92, 1}, {96, 12}, 15000.0f);
  gamma.setLeaseSingle(lease_single::kRentStepCount, 1.0f);
  // July 1994 is month 4 x 12 + 7 = 55 of an analysis starting in January 1990, so 54 is the last
  // month at the old rent.
  gamma.setLeaseSingle(lease_single::stepTime(1), 94.07f);
  gamma.setLeaseSingle(lease_single::stepRent(1), 16500.0f);
  TenantFile file = TenantFile::ofProject(p.session);
  file.write(1, gamma);
  file.write(2, lease(2, "DELTA DESIGN", {90, 1}, {92, 12}, 9600.0f));

  // The cash-flow file from the analysis start with the largest term, all
  // tenants grouped; continue.
  p.type("{UP}{UP}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  // The steps use ASSERT because each one works on what the one before has left; going on after a
  // wrong turn would only add misleading failures.
  ASSERT_EQ(p.runProgram("LRCOMKYV"), "LRCOMP");
  ASSERT_EQ(p.runProgram("LRCOMP"), "LRCOMP2") << p.dump();
  ASSERT_EQ(p.runProgram("LRCOMP2"), "LRCONVA5");
  ASSERT_EQ(p.runProgram("LRCONVA5"), "LRFLXINT");
  EXPECT_EQ(p.runProgram("LRFLXINT"), "LRFLXIN3");
  std::string row = " 20,\"GROUPED TENANTS   \"";
  for (int m = 1; m <= 120; ++m) {
    // In months 25 to 36 both leases run, 800 + 1,250 = 2,050. DELTA ends with month 36, GAMMA
    // steps up in month 55 and ends with month 84, and the rest of the ten years is zero.
    row += m <= 24 ? ", 800" : m <= 36 ? ", 2050" : m <= 54 ? ", 1250" : m <= 84 ? ", 1375" : ", 0";
  }
  const std::string text = p.drives.readText("C:TERMFLX.PRN");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "10,\"TERMINAL PLAZA                      \", 9001,120,\"C\"");
  EXPECT_NE(text.find("\r\n" + row + "\r\n"), std::string::npos) << text.substr(0, 400);
}

// ------------------------------------------------------------ depreciation

TEST(DepreciationFile, ClassRowAndStraightLineOfTheRest) {
  TransferProject p;
  // The programs run in the order of the chain, so the second starts from the state the first
  // leaves behind.
  EXPECT_EQ(p.m.runProgram("LRFLXINT"), "LRFLXIN2");
  EXPECT_EQ(p.m.runProgram("LRFLXIN2"), "LRFLXIN3");
  // Alterations basis 7,200, class 8 (18 YR ACRS-REAL-CM), 60 % to the class
  // in month 1, 40 % over 378 months: 7.62 a month; the roof's 10,000 over
  // 378 months from March: 26.46 a month more.
  EXPECT_EQ(p.m.drives.readText("C:AB12.$$T"), crlfLines({
                                                   " 98,\"DEPRECIATION - LOA\", 8, 8, 34, 34, 34, 34",
                                                   "110,\"18 YR ACRS-REAL-CM\", 4320, 0, 0, 0, 0, 0",
                                               }));
  EXPECT_EQ(p.m.row(2, 14), "FLOWDEX INTERFACE FILE PREPARATION II - TAX TREATMENTS");
}

TEST(DepreciationFile, LeaseEndingInTheWindow) {
  // Two years are shown so that the lease end in month 12 falls inside the window and the months
  // after it can be checked too.
  const CashFlowWindow window{1, 24};
  const auto amountsOf = [](const DepreciationRows& rows) { return rows.text(); };
  // 37,800 with nothing to the class: 100 a month over the 378-month life.
  // The lease ends in month 12: with half written off, month 12 takes
  // 366/378 x 37,800 x 50 % = 18,300 more and the rest runs at 50 a month.
  DepreciationRows writeOff(window);
  writeOff.addAlterations(TermTaxFields{0.0f, 1.0f, 50.0f, 0.0f}, false, 1, 12, 12, 37800.0);
  std::string expected = " 98,\"DEPRECIATION - LOA\"";
  // After twelve months at 100, 36,600 of the 37,800 is left. Half of that, 18,300, joins the
  // regular 100 in month 12 to make 18,400; the other 18,300 over the remaining 366 months is 50
  // each.
  for (int m = 1; m <= 24; ++m) expected += m < 12 ? ", 100" : m == 12 ? ", 18400" : ", 50";
  EXPECT_EQ(amountsOf(writeOff), expected + "\r\n");
  // Without a write-off the 100 a month simply goes on.
  DepreciationRows noWriteOff(window);
  noWriteOff.addAlterations(TermTaxFields{0.0f, 1.0f, 0.0f, 0.0f}, false, 1, 12, 12, 37800.0);
  expected = " 98,\"DEPRECIATION - LOA\"";
  for (int m = 1; m <= 24; ++m) expected += ", 100";
  EXPECT_EQ(amountsOf(noWriteOff), expected + "\r\n");
}

TEST(DepreciationFile, LifeOfLeaseWholeClassAndResidentialSlots) {
  const CashFlowWindow window{1, 3};
  DepreciationRows rows(window);
  rows.addAlterations(TermTaxFields{1.0f, 0.0f, 0.0f, 0.0f}, false, 1, 6, 6, 600.0);   // 100 a month, slot 1
  rows.addAlterations(TermTaxFields{1.0f, 0.0f, 0.0f, 0.0f}, true, 2, 3, 3, 50.0);     // 25 a month, slot 3
  // All of the 900 goes to the class at once, so slot 2 stays empty.
  rows.addAlterations(TermTaxFields{0.0f, 8.0f, 0.0f, 100.0f}, true, 1, 60, 60, 900.0);  // "-RS" slot, nothing to slot 2
  rows.addCapitalExpenditure(3, 2, 700.0);
  // Rows with no amounts are left out, so there is no row 98 here. The others come in the order of
  // their numbers and not in the order of the calls. The residential flag moves the second and
  // third amounts to rows of their own, away from the commercial ones.
  EXPECT_EQ(rows.text(), crlfLines({
                             " 97,\"LIFE OF LEASE-CMCL\", 100, 100, 100",
                             " 99,\"LIFE OF LEASE-RESD\", 0, 25, 25",
                             "105,\"7 YR ACRS - PERS  \", 0, 700, 0",
                             "112,\"18 YR ACRS-REAL-RS\", 900, 0, 0",
                         }));
  // Classes 19 and 42 have no row of their own and fall back to slot 2, the general straight-line
  // row, so their amounts are not lost. Class 18 does have one for residential property.
  EXPECT_EQ(depreciationSlotOf(19, false), 2);
  EXPECT_EQ(depreciationSlotOf(42, false), 2);
  EXPECT_EQ(depreciationSlotOf(18, true), 29);
}

// ------------------------------------------------------------ reader

TEST(MonthlyRevenueReader, LongAndShortLinesAndTheirChecks) {
  // The empty line in the middle is passed over and does not end the reading. The first line gives
  // months 10 to 12 the amounts 5, -6 and 7.
  MonthlyRevenueReader reader(crlfLines({"  3, 4, 2,101, 10, 12, 5,-6, 7", "", "  3,21, 20, -5, 66, 1234"}));
  const std::optional<MonthlyRevenueLine> recovery = reader.next();
  ASSERT_TRUE(recovery);
  EXPECT_EQ(recovery->field4, 101);
  EXPECT_EQ(recovery->amountIn(11), -6.0);
  // A month outside the line's span has the amount 0, so callers can ask for any month without
  // checking the span first.
  EXPECT_EQ(recovery->amountIn(13), 0.0);
  const std::optional<MonthlyRevenueLine> basis = reader.next();
  ASSERT_TRUE(basis);
  EXPECT_TRUE(basis->isShort());
  // A short line may begin before the analysis: -5 is kept as it is, since the spread needs the
  // true start to place its months.
  EXPECT_EQ(basis->first, -5);
  EXPECT_EQ(basis->amounts, std::vector<double>{1234.0});
  EXPECT_FALSE(reader.next());
  // In order: a last month before the first, kind 22, a last month of 373 with a single amount,
  // two months with one amount, tenant 0, an amount with an exponent, and a line that breaks off
  // too early. Each must be refused as a whole, because a half-read line would put amounts in
  // wrong months.
  for (const char* damaged : {"  1, 1, 0, 1, 5, 4, 1", "  1,22, 0, 1, 1, 1, 1", "  1, 1, 0, 1, 1,373, 1",
                              "  1, 1, 0, 1, 1, 2, 1", "  0, 1, 0, 1, 1, 1, 1", "  1, 1, 0, 1, 1, 1, 1e5", "1,20,0,1"}) {
    EXPECT_FALSE(parseMonthlyRevenueLine(damaged)) << damaged;
  }
  // Amounts above 2^24 come back whole.
  EXPECT_EQ(parseMonthlyRevenueLine("  1, 1, 0, 1, 1, 1, 16777217")->amounts.front(), 16777217.0);
}

TEST(TransferStatusFile, SelectedTenantsOfLineTwo) {
  test::TestMachine m;
  m.drives.replaceText("C:X.TBL", transferWindowLine({6, 95, 1}) + minimumRentDisplayLine(
                                                                          MinimumRentDisplay::SELECTED_TENANTS,
                                                                          std::vector<int>{4, 2, 9}));
  const TransferMinimumRents rents = readTransferMinimumRents(m.drives, "C:X.TBL");
  EXPECT_EQ(rents.display, MinimumRentDisplay::SELECTED_TENANTS);
  // The tenants come back in the order of the line, unsorted.
  EXPECT_EQ(rents.selected, (std::vector<int>{4, 2, 9}));
  // A second line starting with 7 is read as showing all tenants and not treated as an error.
  m.drives.replaceText("C:X.TBL", transferWindowLine({6, 95, 1}) + "7  0\r\n");
  EXPECT_EQ(readTransferMinimumRents(m.drives, "C:X.TBL").display, MinimumRentDisplay::ALL_TENANTS);
}

}  // namespace
}  // namespace lr

namespace lr {
namespace {

// Runs of amounts and spreads of one amount are held to the window, as the
// month-by-month additions are.
TEST(WindowAmounts, RunsAndSpreadsHeldToTheWindow) {
  // Five months, numbered as in the analysis: element 0 of the amounts is month 10.
  const CashFlowWindow window{10, 14};
  const std::vector<double> five{1, 2, 3, 4, 5};
  struct Case {
    const char* what;
    // The lambdas below capture nothing and so convert to this plain function pointer; a case that
    // needs other data has to take it as an argument.
    void (*add)(WindowAmounts&, const std::vector<double>&);
    std::vector<double> expected;  // months 10..14
  };
  // A run that starts early must skip the matching values too: from month 8 the values 1 and 2
  // fall on months 8 and 9, so month 10 gets 3 and not 1. A run from month 13 places just its
  // first two values. A spread whose last month lies before its first, 13 to 12, adds nothing.
  const std::vector<Case> cases{
      {"run from before the window", [](WindowAmounts& a, const std::vector<double>& v) { a.addRun(8, v, 1.0); },
       {3, 4, 5, 0, 0}},
      {"run past its end, subtracted", [](WindowAmounts& a, const std::vector<double>& v) { a.addRun(13, v, -1.0); },
       {0, 0, 0, -1, -2}},
      {"run over the whole window", [](WindowAmounts& a, const std::vector<double>& v) { a.addRun(10, v, 1.0); },
       {1, 2, 3, 4, 5}},
      {"run of four inside it", [](WindowAmounts& a, const std::vector<double>& v) {
         // Four values from month 11 end exactly on month 14, the last of the window, which checks
         // the upper limit from the inside.
         a.addRun(11, std::span<const double>(v).first(4), -1.0);
       },
       {0, -1, -2, -3, -4}},
      {"run after the window", [](WindowAmounts& a, const std::vector<double>& v) { a.addRun(15, v, 1.0); },
       {0, 0, 0, 0, 0}},
      {"run ending before it", [](WindowAmounts& a, const std::vector<double>& v) { a.addRun(4, v, 1.0); },
       {0, 0, 0, 0, 0}},
      {"spread across its start", [](WindowAmounts& a, const std::vector<double>&) { a.addEach(7, 11, 0.5); },
       {0.5, 0.5, 0, 0, 0}},
      {"spread over all of it", [](WindowAmounts& a, const std::vector<double>&) { a.addEach(0, 99, 2); },
       {2, 2, 2, 2, 2}},
      {"spread ending before it begins", [](WindowAmounts& a, const std::vector<double>&) { a.addEach(13, 12, 9); },
       {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    WindowAmounts amounts(window);
    // An amount is placed first so that every case also shows that runs and spreads add to what is
    // there and do not replace it.
    amounts.add(12, 0.25);
    c.add(amounts, five);
    std::vector<double> expected = c.expected;
    // Index 2 is month 12, where the quarter was put. Quarters and halves are exact in binary, so
    // the lists can be compared for equality.
    expected[2] += 0.25;
    EXPECT_EQ(std::vector<double>(amounts.amounts().begin(), amounts.amounts().end()), expected) << c.what;
  }
}

}  // namespace
}  // namespace lr
