// The spreadsheet tenant generator: a sheet saved by LibreOffice Calc and the
// same sheet in the DOS form give the tenant file worked out by hand; faulty
// sheets leave every file as it was; a new project gets the standard
// background first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "background/standard_background.h"
#include "dif_test_support.h"
#include "shared/store_map.h"
#include "tenant_test_support.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "test_support.h"

namespace lr {
namespace {

using test::DifEmpty;
using test::DifRow;
using Status = TenantRecordStatus;

// The generator names its output after the project designator and puts it on the data drive, so
// these two names hold only while the test project is ABCD.
const std::string kTenantFile = "C:ABCD.LRT";
const std::string kBackgroundFile = "C:ABCD.LRS";
// Step 3 starts on "Return to Main Menu": Up and Enter generate.
const std::string kGenerate = "{UP}{ENTER}";
// Enter alone is enough, because the cursor already stands on the return choice when step 3 opens.
// The tests also send it after a dismissed error message, when step 3 is shown again.
const std::string kReturn = "{ENTER}";

std::string fixture(std::string_view name) {
  // Fixtures are read from the source tree on the host, not from the emulated drives; a test has
  // to hand the text to putSheet before the program can open it.
  return test::readHostFile(std::filesystem::path(LR_SOURCE_DIR) / "tests/data" / name);
}

// The sheet of tests/data/tenants_libreoffice.dif, cell by cell.
std::vector<DifRow> tenantSheet() {
  using S = std::string;
  const DifEmpty e;
  // The first row holds column codes, not a tenant: 1 suite, 2 name, 3 begin, 4 end, 5 area, 6
  // primary class, 8 option term, 10 rent, 14 rent growth, 9 vacancy. A code written as text
  // carries a name after its two digits, as TAXS in 50TAXS. Later rows repeat suite and name:
  // 33725 in the begin column makes a rent step, 1 in the option column makes option term 1, and a
  // BETA OFFICE row without a begin date adds the next lease year's rent.
  return {
      {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 14.0, S("50TAXS"), 51.0, S("60CPI"), 62.0, S("90ESCALATION"), 91.0, 30.0,
       34.0, 9.0},
      {101.0, S("ALPHA SHOPS"), 33000.0, 34819.0, 2000.0, 120.0, 0.0, 24000.0, 0.0, 4.5, S("GLA"), 100.0, 101.0, 1200.0,
       3.0, 5.06, S("MKT1"), S("N")},
      {101.0, S("ALPHA SHOPS"), 33725.0, 34819.0, 2000.0, 120.0, 0.0, 26400.0, e, e, e, e, e, e, e, e, e, e},
      {101.0, S("ALPHA SHOPS"), e, 36646.0, 2000.0, 120.0, 1.0, 30000.0, e, e, e, e, e, e, e, e, e, e},
      {102.0, S("BETA OFFICE"), 33239.0, 35064.0, 1500.0, e, 0.0, 18000.0, 3.0, S("NONE"), e, e, e, e, e, e, e, e},
      {102.0, S("BETA OFFICE"), e, 35064.0, 1500.0, e, 0.0, 18540.0, e, e, e, e, e, e, e, e, e, e},
  };
}

RecoveryBlock block(std::initializer_list<std::pair<int, float>> values) {
  // Only the listed positions are set; the others keep what a new RecoveryBlock holds, so a stray
  // value written by the generator makes the byte comparison fail.
  RecoveryBlock b;
  for (const auto& [c, v] : values) b.setValue(c, v);
  return b;
}

// The records worked out from the sheet:
// - ALPHA SHOPS, suite 101, 2,000 sq. ft., lease 7 May 1990 (day 33000) to
//   30 April 1995 (day 34819); no rent growth, so an initial rent with
//   steps: 24,000, and from May 1992 (day 33725) 26,400; not subject to
//   vacancy; primary code 120 is new, so it becomes code 1. Recoveries: TAXS
//   (expense 2) at 4.5 $ per sq. ft. of area measure 1 (GLA); a CPI
//   adjustment on market rate CPI (new, market rate 2) at 100% with a 101%
//   cap, above 100 so an amount cap (kind 4); ESCALATION, 1,200 growing 3%.
//   Seven renewals of 5.06 at market rate 1 (MKT1), multiplier 1.
// - its option term 1: the month after April 1995 to April 2000 (day
//   36646), 30,000.
// - BETA OFFICE, suite 102, 1,500 sq. ft., 1 January 1991 (day 33239) to
//   31 December 1995 (day 35064); rent growth 3%, so rent per lease year:
//   18,000, then 18,540. No class, no recovery (a share given as text).
std::vector<TenantRecord> expectedRecords() {
  TenantRecord alpha;
  alpha.setStatus(Status::BASE_LEASE_RECORD);
  // Links between records are 1-based record numbers in the tenant file: the option is the second
  // record, so this is 2, and the option points back with 1.
  alpha.setNextOption(2);
  alpha.setTenantNumber(1);
  alpha.setName("ALPHA SHOPS");
  alpha.setSuite("101");
  alpha.setLeaseBegin({90, 5});
  alpha.setLeaseEnd({95, 4});
  // The N under code 9 gives 0 here, while BETA OFFICE leaves that cell blank and gets 1, so a
  // blank cell means subject to vacancy.
  alpha.setLeaseInt(lease_int::kVacancyAllowance, 0);
  alpha.setLeaseInt(lease_int::kPrimaryClass, 1);
  alpha.setLeaseInt(lease_int::kRenewalTermCount, 7);
  alpha.setLeaseInt(lease_int::kBaseRecoveryCount, 3);
  alpha.markChanged();
  // Number 27 tells how the rent numbers before it are read. With 2, number 1 is the initial rent,
  // number 2 the count of steps, and each step is a date and an amount: 92.05 is May 1992, then
  // 26,400.
  alpha.setLeaseSingle(27, 2.0f);
  alpha.setLeaseSingle(1, 24000.0f);
  alpha.setLeaseSingle(2, 1.0f);
  alpha.setLeaseSingle(3, 92.05f);
  alpha.setLeaseSingle(4, 26400.0f);
  alpha.setLeaseSingle(98, 2000.0f);
  alpha.setRecovery(RecoveryKind::BASE_LEASE, 1, block({{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 4.5f}}));
  alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "REAL ESTATE TAXES");
  alpha.setRecovery(RecoveryKind::BASE_LEASE, 2, block({{0, 1}, {1, 2}, {4, 100}, {6, 101}, {7, 4}}));
  // The index name comes from a four-character field, so CPI carries a trailing blank, which
  // belongs to the expected bytes.
  alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 2, "CPI ADJ INDEX:CPI ");
  alpha.setRecovery(RecoveryKind::BASE_LEASE, 3, block({{0, 3}, {1, 1}, {2, 1200}, {8, 3}}));
  alpha.setRecoveryName(RecoveryKind::BASE_LEASE, 3, "ESCALATION");
  for (int i = 0; i < 7; ++i) alpha.setRenewal(i, 0, 5.06f);
  alpha.setRenewal(0, 1, 1.0f);   // office: the market rate times the multiplier
  alpha.setRenewal(1, 1, -1.0f);  // market rate 1
  alpha.setRenewal(0, 2, 1.0f);   // multiplier

  // The option starts as a copy of the finished base record, so it keeps tenant number, name,
  // suite, area, recoveries and renewals. The copy has to come after the last change to alpha, or
  // the two would differ in more than the term and the rent.
  TenantRecord option = alpha;
  option.setStatus(Status::OPTION_RECORD);
  option.setNextOption(0);
  option.setPreviousRecord(1);
  option.setOptionNumber(1);
  option.setLeaseBegin({95, 5});
  // Years count from 1900, so day 36646, 30 April 2000, becomes year 100, month 4.
  option.setLeaseEnd({100, 4});
  // Clears the rents and steps taken over from the base lease but stops before number 27, which
  // stays 2. The option therefore reads as an initial rent of 30,000 with zero steps.
  for (int n = 1; n <= 26; ++n) option.setLeaseSingle(n, 0.0f);
  option.setLeaseSingle(1, 30000.0f);

  TenantRecord beta;
  beta.setStatus(Status::BASE_LEASE_RECORD);
  beta.setTenantNumber(2);
  beta.setName("BETA OFFICE");
  beta.setSuite("102");
  beta.setLeaseBegin({91, 1});
  beta.setLeaseEnd({95, 12});
  beta.setLeaseInt(lease_int::kVacancyAllowance, 1);
  beta.markChanged();
  // With 1 in number 27 the rents go by lease year: number 1 is the count of years, here 2, and
  // the yearly rents follow from number 2 on. The growth of 3% sits in number 26.
  beta.setLeaseSingle(27, 1.0f);
  beta.setLeaseSingle(1, 2.0f);
  beta.setLeaseSingle(2, 18000.0f);
  beta.setLeaseSingle(3, 18540.0f);
  beta.setLeaseSingle(26, 3.0f);
  beta.setLeaseSingle(98, 1500.0f);
  return {alpha, option, beta};
}

// The tenant file is the records one after another with no header, so record n starts at byte (n -
// 1) * 4352; the tests below cut records out by that rule.
Bytes fileOf(const std::vector<TenantRecord>& records) {
  Bytes bytes;
  for (const TenantRecord& record : records) bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
  return bytes;
}

// Project ABCD with expenses INSU and TAXS, area measure GLA, market rate
// MKT1, an old tenant file and an old background file.
struct Project {
  test::TestMachine m;
  // Both references point into this object's own machine, so m has to be declared before them. A
  // copied Project would still refer to the source's state and store; the tests build a new one
  // for each case instead.
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;

  Project() {
    test::setTenantProject(state);
    state.sales_volume_unit() = 1;
    // Expenses INSU and TAXS, area measure GLA, market rate MKT1.
    store.put(store_map::kExpenseNames.name(1), "INSU");
    store.put(store_map::kExpenseNames.name(2), "TAXS");
    store.put(store_map::kExpenseReferenceNames.name(2), "REAL ESTATE TAXES");
    state.expense_count() = 2;
    store.put(store_map::kAreaMeasureNames.name(1), "GLA");
    state.area_measure_count() = 1;
    store.put(store_map::kMarketRateNames.name(1), "MKT1");
    state.market_rate_count() = 1;
    state.market_rent_compounding() = 1;
    // A reference tenant and a free-list head are left over from the old tenant file. Since
    // generation replaces that file, both must come out as 0, and nonzero values here make that
    // check mean something.
    state.reference_tenant_count() = 1;
    state.free_record_head() = 3;
    // An old tenant file and background file.
    m.drives.replaceFile(kTenantFile, Bytes(3 * 4352, 0x55));
    // The two old files have different fill bytes, so a test can tell an untouched file from one
    // that was rewritten at the same size.
    m.drives.replaceFile(kBackgroundFile, Bytes(53600, 0x66));
  }

  std::string run(std::string_view keys) {
    // The keys are queued before the program starts. The result is the name of the program to run
    // next: LRCONVA7 after a generation, LRMENU10 when the user goes back to the main menu.
    m.type(keys);
    return m.runProgram("DIFINIT1");
  }
  bool shows(std::string_view text) const { return m.screenText().find(text) != std::string::npos; }
  // The text shown, when a long message may be wrapped over several rows.
  bool showsWrapped(std::string_view text) const {
    // Blank rows are skipped, leading blanks dropped, and one blank put between rows, so a message
    // broken between two words matches its unbroken text. Rows are numbered from 1.
    std::string joined;
    for (int r = 1; r <= Screen::kRows; ++r) {
      std::string row = m.row(r);
      const std::size_t first = row.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      if (!joined.empty()) joined += ' ';
      joined += row.substr(first);
    }
    return joined.find(text) != std::string::npos;
  }
  void putSheet(std::string_view name, const std::string& text) {
    // The name is given without drive and extension, just as it is typed at the prompt, where .DIF
    // is assumed.
    m.drives.replaceFile("C:" + std::string(name) + ".DIF", test::bytesOf(text));
  }

  // One tenant row under a first row of codes; the first record generated.
  TenantRecord generate(const DifRow& codes, const DifRow& row, int records = 1) {
    // The codes must come first, since the generator reads the first row as column codes. A caller
    // whose row yields more than one record passes the count, because the file size is checked
    // against it; only the first record is returned.
    putSheet("ONE", test::difText({codes, row}));
    EXPECT_EQ(run(kGenerate + "ONE{ENTER}"), "LRCONVA7") << m.screenText();
    const Bytes file = m.drives.readFile(kTenantFile);
    EXPECT_EQ(file.size(), static_cast<std::size_t>(records) * 4352u);
    return TenantRecord::fromBytes(std::span(file).subspan(0, 4352));
  }
};

// Deriving from Project lets a test body call run, putSheet and state directly. Tests that loop
// over cases make their own Project per turn, so that names added or files written by one case
// don't reach the next.
struct GeneratorTest : ::testing::Test, Project {};

TEST_F(GeneratorTest, SheetsSavedByLibreOfficeAndInTheDosFormGiveTheTenantFileWorkedOut) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"saved by LibreOffice Calc", fixture("tenants_libreoffice.dif")},
      {"the DOS form", test::difText(tenantSheet(), test::dosForm())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project t;
    t.putSheet("TENANTS", c.text);
    // The sheet is stored as TENANTS.DIF but typed in lower case, so this also checks that case
    // doesn't matter in the name.
    EXPECT_EQ(t.run(kGenerate + "tenants{ENTER}"), "LRCONVA7");
    EXPECT_EQ(t.m.drives.readFile(kTenantFile), fileOf(expectedRecords()));

    SharedState& s = t.state;
    EXPECT_EQ(s.tenant_count(), 2);
    EXPECT_EQ(s.tenant_order[1], 1);
    // The order list holds record numbers, not tenant numbers: the second tenant is at record 3
    // because the option of the first takes record 2. For the same reason the tenant count is 2
    // with three records in the file.
    EXPECT_EQ(s.tenant_order[2], 3);
    EXPECT_EQ(s.tenant_order[3], 0);
    // No reference tenant or free list; the prologue's compounding stays.
    EXPECT_EQ(s.reference_tenant_count(), 0);
    EXPECT_EQ(s.free_record_head(), 0);
    EXPECT_EQ(s.market_rent_compounding(), 1);
    // Code 120 and market rate CPI were added to the project.
    EXPECT_EQ(s.primary_class_count(), 1);
    EXPECT_EQ(t.store.get(store_map::element(store_map::kPrimaryClassNumbers, 1)), 120);
    EXPECT_EQ(s.market_rate_count(), 2);
    EXPECT_EQ(t.store.get(store_map::kMarketRateNames.name(2)), "CPI ");
    EXPECT_EQ(s.expense_count(), 2);
    EXPECT_EQ(s.min_rent_unit(), 1);
    EXPECT_EQ(s.new_project_flag(), 0);
    EXPECT_EQ(s.continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
    EXPECT_EQ(s.return_code(), mode::TO_MAIN_MENU);
    // The background file is written later, by the re-sort and the conformation.
    EXPECT_EQ(t.m.drives.readFile(kBackgroundFile), Bytes(53600, 0x66));
  }
}

TEST_F(GeneratorTest, ScreensOfTheGeneration) {
  putSheet("TENANTS", fixture("tenants_libreoffice.dif"));
  std::vector<std::string> screens;
  // The hook runs whenever the program waits for a key, so each screen is kept before the next key
  // changes it. The first is the step 3 menu, before the Up key.
  m.keyboard.atWait = [&] { screens.push_back(m.screenText()); };
  run(kGenerate + "TENANTS{ENTER}");
  ASSERT_GE(screens.size(), 2u);
  const std::string& step3 = screens[0];
  EXPECT_NE(step3.find("               Lotus 1-2-3(r) Model - TENANT GENERATOR INTERFACE"), std::string::npos);
  EXPECT_NE(step3.find("            Generate Leasoria Tenancy [ ] for Data Set:ABCD"), std::string::npos);
  EXPECT_NE(step3.find("                  Return to Main Menu [ ]"), std::string::npos);
  EXPECT_NE(step3.find("   Caution! If a Leasoria Tenant file already exists, it will be overwritten."), std::string::npos);
  EXPECT_NE(step3.find("   Lotus 1-2-3(r) is a registered trademark of Lotus Development Corporation."), std::string::npos);
  EXPECT_NE(screens[2].find(" Lotus Interface file name (.DIF assumed):"), std::string::npos);
  // This looks at the screen left at the end of the run. The number shown counts tenants, so BETA
  // OFFICE is 2 although its record is the third.
  EXPECT_TRUE(shows("               Tenant #  2 - BETA OFFICE        is being created."));
  EXPECT_TRUE(shows("             [F10] = Cancel file generation and return to Main Menu"));
}

TEST_F(GeneratorTest, MalformedSheetLeavesEveryFileAndNamesTheRowAndColumn) {
  // Each faulty sheet is this correct one with a single spot changed, so the message can only come
  // from that change.
  const std::string good = test::difText(tenantSheet());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    return test::replacedOnce(good, from, to);
  };
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // Rows and columns in the messages count from 1 and include the row of codes. Day 36646 is in
  // row 4, column 4; the first case keeps its cell, ten characters long, and ends there, so column
  // 5 is the one missing. The second turns the start of the first 102 row, row 5, into the end
  // mark, leaving 4 of 6 rows.
  const Case cases[] = {
      {"cut short", good.substr(0, good.find("0,36646\nV\n") + 10),
       "row 4, column 5: the file ends where a cell should follow; it is cut short"},
      {"an early EOD", replaced("-1,0\nBOT\n0,102", "-1,0\nEOD\n0,102"),
       "row 4: the data ends after row 4 but the header announces 6 rows"},
      {"a bad number", replaced("0,36646", "0,36x46"), "row 4, column 4: \"36x46\" is not a number"},
      {"a class code that is not whole", replaced("0,120", "0,12.5"),
       "row 2, column 6: a classification code is a whole number from 1 to 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project t;
    const SharedState before = t.state;
    const auto storeBytes = t.store.bytes(ResidentStore::kLowest, ResidentStore::kSize);
    // The bytes are copied out before the run, so that names or class codes added to the store
    // before the fault was found would show up in the comparison.
    const Bytes storeBefore(storeBytes.begin(), storeBytes.end());
    t.putSheet("BAD", c.text);
    bool shown = false;
    std::string seen;
    t.m.keyboard.atWait = [&] {
      // The message is on screen only until a key is pressed, so a match at one wait has to be
      // remembered through the later ones.
      shown = shown || (t.showsWrapped("C:BAD.DIF, " + c.message + ".") && t.shows("Nothing was changed."));
      if (t.shows("Nothing was changed.")) seen = t.m.screenText();
    };
    // The blank after Enter answers the error message, and the last Enter then takes the return
    // choice.
    EXPECT_EQ(t.run(kGenerate + "BAD{ENTER} " + kReturn), "LRMENU10");
    EXPECT_TRUE(shown) << c.message << "\n" << seen;
    EXPECT_EQ(t.m.drives.readFile(kTenantFile), Bytes(3 * 4352, 0x55));
    EXPECT_EQ(t.m.drives.readFile(kBackgroundFile), Bytes(53600, 0x66));
    EXPECT_EQ(t.state.tenant_order, before.tenant_order);
    EXPECT_EQ(t.state.tenant_directory, before.tenant_directory);
    EXPECT_EQ(t.state.project_header, before.project_header);
    const auto after = t.store.bytes(ResidentStore::kLowest, ResidentStore::kSize);
    EXPECT_EQ(Bytes(after.begin(), after.end()), storeBefore);
    // Going back to the main menu closes the project, which blanks the designator even though
    // nothing else was changed.
    EXPECT_EQ(t.state.project_designator, "    ");
  }
}

TEST_F(GeneratorTest, FileThatCannotBeOpenedIsAskedForAgain) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // Drive and extension are put around whatever was typed, so A:X is looked for as C:A:X.DIF and
  // reported as not found instead of reaching another drive or folder.
  const Case cases[] = {
      {"MISSING", "    The file C:MISSING.DIF wasn't found.  Press any key to reenter..."},
      // Only an 8.3 name on the data drive is opened.
      {"A:X", "    The file C:A:X.DIF wasn't found.  Press any key to reenter..."},
      {"..\\X", "    The file C:..\\X.DIF wasn't found.  Press any key to reenter..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Project t;
    bool shown = false;
    t.m.keyboard.atWait = [&] { shown = shown || t.shows(c.message); };
    EXPECT_EQ(t.run(kGenerate + c.typed + "{ENTER} " + kReturn), "LRMENU10");
    EXPECT_TRUE(shown);
    EXPECT_EQ(t.m.drives.readFile(kTenantFile), Bytes(3 * 4352, 0x55));
  }
}

TEST_F(GeneratorTest, F10AndReturnGoToTheMainMenuWithoutAProject) {
  // The three ways out are the return choice, F10 at step 3, and F10 at the file name prompt after
  // generation was chosen.
  for (const std::string& keys : {kReturn, std::string("{F10}"), kGenerate + "{F10}"}) {
    SCOPED_TRACE(keys);
    Project t;
    EXPECT_EQ(t.run(keys), "LRMENU10");
    EXPECT_EQ(t.state.project_designator, "    ");
    EXPECT_EQ(t.m.drives.readFile(kTenantFile), Bytes(3 * 4352, 0x55));
  }
}

TEST_F(GeneratorTest, FailedWriteOfTheTenantFileLeavesItAndTheProject) {
  putSheet("TENANTS", fixture("tenants_libreoffice.dif"));
  const SharedState before = state;
  // The sheet itself is correct, so the run gets past reading it and fails only when the tenant
  // file is written.
  m.drives.failWritesTo = kTenantFile;
  bool shown = false;
  m.keyboard.atWait = [&] { shown = shown || shows("ERROR 61 (disk full) WHILE WRITING C:ABCD.LRT."); };
  EXPECT_EQ(run(kGenerate + "TENANTS{ENTER} " + kReturn), "LRMENU10");
  EXPECT_TRUE(shown);
  EXPECT_EQ(m.drives.readFile(kTenantFile), Bytes(3 * 4352, 0x55));
  // A successful run on this sheet adds market rate CPI and class code 120, giving counts of 2 and
  // 1. After the failed write they must still be 1 and 0, so additions can't stay in the project
  // without the tenants that use them.
  EXPECT_EQ(state.market_rate_count(), before.project_header[3]);
  EXPECT_EQ(state.primary_class_count(), 0);
}

// ------------------------------------------------------------ single rules

using OneRow = GeneratorTest;

TEST_F(OneRow, DatesOfTheLease) {
  struct Case {
    double begin;
    double end;
    value_codes::YearMonth leaseBegin;
    value_codes::YearMonth leaseEnd;
  };
  // Only year and month are kept. Day 25569 is 1 January 1970, and 25569 + 365 = 25934 is 1
  // January 1971, so the last case puts two neighbouring days on either side of a year's end.
  const Case cases[] = {
      {33000, 34819, {90, 5}, {95, 4}},  // 7 May 1990
      {20000, 25569, {70, 1}, {70, 1}},  // before 1970: January 1970
      {25934, 25933, {71, 1}, {70, 12}},  // 1 January 1971, 31 December 1970
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin);
    Project t;
    const TenantRecord record = t.generate({2.0, 3.0, 4.0}, {std::string("A"), c.begin, c.end});
    EXPECT_EQ(record.leaseBegin(), c.leaseBegin);
    EXPECT_EQ(record.leaseEnd(), c.leaseEnd);
  }
}

TEST_F(OneRow, CpiCapAbove100IsAnAmount) {
  // The two caps sit on the boundary: exactly 100 is still a percentage, kind 3, and only a larger
  // value becomes an amount, kind 4. The number itself is stored unchanged in both cases.
  for (const auto& [cap, kind] : {std::pair{101.0, 4.0f}, std::pair{100.0, 3.0f}}) {
    SCOPED_TRACE(cap);
    Project t;
    const TenantRecord record = t.generate({2.0, std::string("60CPI"), 62.0}, {std::string("A"), 50.0, cap});
    EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1).value(7), kind);
    EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1).value(6), static_cast<float>(cap));
  }
}

TEST_F(OneRow, RatesRecoveryPutsItsFactorInC8) {
  const TenantRecord record = generate({2.0, std::string("80MKT1BASE RATES"), 81.0}, {std::string("A"), 1.5, 7.0});
  const RecoveryBlock rates = record.recovery(RecoveryKind::BASE_LEASE, 1);
  EXPECT_EQ(rates.value(0), 4.0f);
  EXPECT_EQ(rates.value(2), 15000.0f);
  // A market rate is stored as its negated number, so -1 is MKT1, taken from the first four
  // characters after the 80. The recovery name keeps those characters and is padded with blanks.
  EXPECT_EQ(rates.value(3), -1.0f);
  EXPECT_EQ(rates.value(4), 7.0f);
  EXPECT_EQ(rates.value(7), 0.0f);
  EXPECT_EQ(rates.value(8), 1.5f);
  EXPECT_EQ(record.recoveryName(RecoveryKind::BASE_LEASE, 1), "MKT1BASE RATES    ");
}

// Tiers 1 and 3 given, tier 2's breakpoint missing: tier 3 becomes the second
// tier, and the ceiling of the last tier falls behind it.
TEST_F(OneRow, MissingTierOverwritesNoGivenBreakpoint) {
  const TenantRecord record =
      generate({2.0, 20.0, 25.0, 27.0, 28.0, 29.0}, {std::string("SHOP"), 500000.0, 6.0, 5.0, 800000.0, 4.0});
  EXPECT_TRUE(record.isRetail());
  // Column codes and leaseSingle numbers are separate numberings: 500000 from code 20 lands in
  // number 28, while 800000 from code 28 lands in number 48. The 5.0 under code 27 belongs to the
  // tier without a breakpoint and is dropped, leaving the two tiers counted in number 46.
  EXPECT_EQ(record.leaseSingle(28), 500000.0f);
  EXPECT_EQ(record.leaseSingle(46), 2.0f);
  EXPECT_EQ(record.leaseSingle(47), 6.0f);
  EXPECT_EQ(record.leaseSingle(48), 800000.0f);
  EXPECT_EQ(record.leaseSingle(49), 4.0f);
  EXPECT_EQ(record.leaseSingle(50), 990000000.0f);
  EXPECT_EQ(record.leaseSingle(36), 1.0f);
}

TEST_F(OneRow, BlankClassCellMeansNoClassAndAddsNoCode) {
  const TenantRecord record = generate({2.0, 6.0, 7.0}, {std::string("A"), DifEmpty{}, 300.0});
  EXPECT_EQ(record.leaseInt(lease_int::kPrimaryClass), 0);
  // The number stored is the position in the project's class list, not the code: 300 is the first
  // secondary code, so it is 1. The blank primary cell gives 0 and leaves that list empty.
  EXPECT_EQ(record.leaseInt(lease_int::kSecondaryClass), 1);
  EXPECT_EQ(state.primary_class_count(), 0);
  EXPECT_EQ(state.secondary_class_count(), 1);
}

TEST_F(OneRow, NewMnemonicIsAddedAndUsedByTheFollowingRows) {
  putSheet("TWO", test::difText({{2.0, 10.0}, {std::string("A"), std::string("NEWR")}, {std::string("B"), std::string("NEWR")}}));
  EXPECT_EQ(run(kGenerate + "TWO{ENTER}"), "LRCONVA7");
  const Bytes file = m.drives.readFile(kTenantFile);
  // The size must be right before the second record is cut out at byte 4352, so a mismatch ends
  // the test here.
  ASSERT_EQ(file.size(), 2u * 4352u);
  EXPECT_EQ(TenantRecord::fromBytes(std::span(file).subspan(0, 4352)).leaseSingle(1), -2.0f);
  EXPECT_EQ(TenantRecord::fromBytes(std::span(file).subspan(4352, 4352)).leaseSingle(1), -2.0f);
  // MKT1 is rate 1, so NEWR becomes rate 2, stored as -2 in both records. A count of 3 would mean
  // that the second row had added the name again.
  EXPECT_EQ(state.market_rate_count(), 2);
  EXPECT_EQ(store.get(store_map::kMarketRateNames.name(2)), "NEWR");
}

TEST_F(OneRow, ShareGivenAsTextDropsThatExpenseRecovery) {
  const TenantRecord record =
      generate({2.0, std::string("50TAXS"), std::string("52INSU")}, {std::string("A"), std::string("X"), 2.0});
  // The INSU recovery moves up into the first place; the dropped TAXS column leaves no gap in the
  // numbering.
  EXPECT_EQ(record.leaseInt(lease_int::kBaseRecoveryCount), 1);
  EXPECT_EQ(record.recovery(RecoveryKind::BASE_LEASE, 1).value(1), 1.0f);  // INSU
}

TEST_F(OneRow, EmptyRowsMakeNoTenant) {
  // The empty row stands between two tenants, so this also shows that reading goes on after it
  // instead of stopping there.
  putSheet("GAPS", test::difText({{2.0}, {std::string("A")}, {DifEmpty{}}, {std::string("B")}}));
  EXPECT_EQ(run(kGenerate + "GAPS{ENTER}"), "LRCONVA7");
  EXPECT_EQ(state.tenant_count(), 2);
}

// ------------------------------------------------------------ a new project

TEST(GeneratorNewProject, LoadsTheStandardBackgroundFirst) {
  // The Project fixture isn't used, because it sets up an existing project with files and names,
  // while this path needs a flagged new project without a background file.
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "NEWP";
  state.new_project_flag() = mode::NEW_PROJECT;
  const std::string source = test::readHostFile(std::filesystem::path(LR_SOURCE_DIR) / "data/background/init_lot.txt");
  m.drives.replaceFile("C:INIT.LOT", standard_background::buildImage(source));
  m.drives.replaceFile("C:SHEET.DIF", test::bytesOf(test::difText({{2.0, 3.0, 10.0}, {std::string("A"), 0.0, 1000.0}})));
  bool noticeShown = false;
  m.keyboard.atWait = [&] {
    noticeShown = noticeShown ||
                  m.screenText().find("          the standard background file, INIT.LOT. Since no .LRS file is") !=
                      std::string::npos;
  };
  // The leading blank dismisses the notice about the standard background, which comes before step
  // 3; without it the following keys would be taken one screen too early.
  m.type(" " + kGenerate + "SHEET{ENTER}");
  EXPECT_EQ(m.runProgram("DIFINIT1"), "LRCONVA7");
  EXPECT_TRUE(noticeShown);
  EXPECT_EQ(m.session.store.get(store_map::kProjectTitle), "STANDARD BACKGROUND                 ");
  // The analysis starts in January 2000, year 100, which is why the lease with begin date 0 is
  // expected to start in year 99 below.
  EXPECT_EQ(state.start_year(), 100);
  EXPECT_EQ(state.start_month(), 1);
  EXPECT_EQ(state.analysis_years(), 10);
  EXPECT_EQ(state.area_measure_count(), 1);
  EXPECT_EQ(m.session.store.get(store_map::kExpenseNames.name(2)), "INSU");
  EXPECT_EQ(state.new_project_flag(), 0);
  // A lease without a begin date begins in January of the year before the analysis.
  const Bytes file = m.drives.readFile("C:NEWP.LRT");
  EXPECT_EQ(TenantRecord::fromBytes(std::span(file).subspan(0, 4352)).leaseBegin(), (value_codes::YearMonth{99, 1}));

  // The re-sort and the conformation write the new project's background file.
  ASSERT_EQ(m.runProgram("LRCONVA7"), "LRCONVA5");
  ASSERT_EQ(m.runProgram("LRCONVA5"), "LRMENU10");
  const Bytes lrs = m.drives.readFile("C:NEWP.LRS");
  // The offsets read below go beyond 51200, so the size is asserted before they are used.
  ASSERT_EQ(lrs.size(), 53600u);
  EXPECT_EQ(std::string(lrs.begin() + 896, lrs.begin() + 896 + 19), "STANDARD BACKGROUND");
  EXPECT_EQ(test::intAt(lrs, 2), 1);    // tenant_count
  EXPECT_EQ(test::intAt(lrs, 40), 1);   // tenant_order(1)
  EXPECT_EQ(test::intAt(lrs, 51200), 1);  // the name list
}

TEST(GeneratorNewProject, MissingStandardBackgroundGoesBackToTheMainMenu) {
  test::TestMachine m;
  m.session.state.project_designator = "NEWP";
  m.session.state.new_project_flag() = mode::NEW_PROJECT;
  // One blank is for the notice and one for the error message; step 3 isn't reached, so no menu
  // key is needed.
  m.type("  ");
  EXPECT_EQ(m.runProgram("DIFINIT1"), "LRMENU10");
  EXPECT_NE(m.screenText().find("The standard background file C:INIT.LOT cannot be read (error 53"), std::string::npos);
  EXPECT_EQ(m.session.state.project_designator, "    ");
}

}  // namespace
}  // namespace lr
