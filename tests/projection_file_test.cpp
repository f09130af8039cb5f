#include "cashflow/projection_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "compute_test_support.h"
#include "rent_roll_project.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"
#include "test_support.h"

namespace lr {
namespace {

namespace sm = store_map;
using Years = std::vector<float>;

// A project of three analysis years from 1995 with two tenants:
//   tenant 1, record 1, ACME HARDWARE: minimum rent 12000, 12600, 13230.4;
//     free rent -1000 in year 1; overage 500.6 in year 2; sales 250000,
//     260000, 270000; recovery code 4 = its base recovery 1 "CAM" 1000,
//     1100, 1200; code 5 = global recovery 1 "REAL ESTATE TAX" 300 a year;
//     alterations 5000 and commissions 2400 in year 1.
//   tenant 2, record 2, BOOK NOOK: minimum rent 6000 a year; code 4 = global
//     recovery 1 150 a year; code 5 = its base recovery 2 "CAM" 400 a year;
//     option record 3 with minimum rent 1000 in year 3.
// Background: misc income 1 PARKING 1200, 2400, 3600; expense 1 UTILITIES
// charged against NOI 5000, 5150, 5304.5; expense 2 informational 777 a
// year; vacancy loss -900, -950, -1000; no management fee.
struct ProjectionFileTest : ::testing::Test {
  test::TestMachine machine;
  Session& session = machine.session;
  SharedState& state = machine.session.state;
  ResidentStore& store = machine.session.store;

  ProjectionFileTest() {
    test::sunsetPlazaProject(state, store);
    state.misc_income_count() = 1;
    state.expense_count() = 2;
    store.put(sm::kGlobalRecoveryReferenceNames.name(1), "REAL ESTATE TAX");
    store.put(sm::kMiscIncomeNames.name(1), "PARKING");
    store.put(sm::kExpenseReferenceNames.name(1), "UTILITIES");
    store.put(sm::kExpenseReferenceNames.name(2), "INFO EXPENSE");
    series(11, {1200, 2400, 3600});
    series(26, {5000, 5150, 5304.5f});
    input(26, sm::kTreatmentElement, 1);
    series(27, {777, 777, 777});
    for (int y = 0; y < 3; ++y) store.put(sm::kAnnualVacancyLoss[y], -900.0f - 50.0f * static_cast<float>(y));

    TenantRecord acme = base("ACME HARDWARE");
    results(acme, 1, {12000, 12600, 13230.4f});
    results(acme, 16, {-1000});
    results(acme, 2, {0, 500.6f});
    results(acme, 3, {250000, 260000, 270000});
    acme.setRecoveryName(RecoveryKind::BASE_LEASE, 1, "CAM");
    recovery(acme, 4, 1, {1000, 1100, 1200});
    recovery(acme, 5, 101, {300, 300, 300});
    results(acme, 18, {5000});
    results(acme, 19, {2400});

    TenantRecord book = base("BOOK NOOK");
    results(book, 1, {6000, 6000, 6000});
    book.setRecoveryName(RecoveryKind::BASE_LEASE, 2, "CAM");
    recovery(book, 4, 101, {150, 150, 150});
    recovery(book, 5, 2, {400, 400, 400});
    book.setNextOption(3);

    TenantRecord option = optionOf(2, 1);
    results(option, 1, {0, 0, 1000});

    write({acme, book, option});
  }

  void series(int item, const Years& values) {
    noi_series::YearlySeries s{};
    for (std::size_t i = 0; i < values.size(); ++i) s[i] = values[i];
    noi_series::writeItemSeries(store, item, s);
  }
  void input(int item, int element, float value) { store.put(sm::kNoiItemInputs.record(item)[element], value); }

  static TenantRecord base(std::string_view name) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setName(name);
    return record;
  }
  static TenantRecord optionOf(int previous, int number) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::OPTION_RECORD);
    record.setPreviousRecord(previous);
    record.setOptionNumber(number);
    return record;
  }
  static void results(TenantRecord& record, int code, const Years& values) {
    for (std::size_t i = 0; i < values.size(); ++i) record.setResult(code, static_cast<int>(i) + 1, values[i]);
  }
  static void recovery(TenantRecord& record, int code, int descriptor, const Years& values) {
    record.setResultDescriptor(code, static_cast<float>(descriptor));
    results(record, code, values);
  }
  void write(const std::vector<TenantRecord>& records) {
    TenantFile file = TenantFile::ofProject(session);
    for (std::size_t i = 0; i < records.size(); ++i) file.write(static_cast<int>(i) + 1, records[i]);
  }

  std::string writeFile(const ProjectionChoice& choice, ProjectionAccumulator accumulator = {}) {
    const std::string name = writeProjectionFile(session, choice, accumulator);
    EXPECT_EQ(name, "C:AB12.KYV");
    return machine.drives.readText(name);
  }

  static ProjectionChoice allYears(MinimumRentLineMode mode = MinimumRentLineMode::ALL_TENANTS_GROUPED) {
    ProjectionChoice choice;
    choice.minimum_rent_mode = mode;
    choice.first_year = 1;
    choice.last_year = 3;
    return choice;
  }

  // The records' lines without the header, for the tests of single lines.
  std::vector<std::string> recordLines(const ProjectionChoice& choice, ProjectionAccumulator accumulator = {}) {
    return test::linesAfterHeader(writeFile(choice, std::move(accumulator)));
  }
};

TEST_F(ProjectionFileTest, AllTenantsGroupedOverAllYearsByteForByte) {
  // Minimum rent: 12000 + 6000, 12600 + 6000, 13230.4 + 6000 + 1000 (option).
  // CAM: 1000 + 400, 1100 + 400, 1200 + 400; tax: 300 + 150 each year.
  // UTILITIES 5304.5 rounds to 5305; the informational expense, the free
  // recoveries, recaptures, management fee and capital expenditures are all
  // zero or not charged and leave no line.
  const std::string expected =
      " 1, 95, 3,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n"
      "1840, 18000, 18600, 20230,\"ALL TENANTS       \"\r\n"
      "2045,-1000, 0, 0,\"FREE RENT         \"\r\n"
      "2130, 1400, 1500, 1600,\"CAM               \"\r\n"
      "2135, 450, 450, 450,\"REAL ESTATE TAX   \"\r\n"
      "2380, 0, 501, 0,\"OVERAGE RENT      \"\r\n"
      "2440,-900,-950,-1000,\"VACANCY ALLOWANCE \"\r\n"
      "2505, 250, 260, 270,\"SALES VOLUME (000)\"\r\n"
      "2640, 1200, 2400, 3600,\"PARKING           \"\r\n"
      "2820, 5000, 5150, 5305,\"UTILITIES         \"\r\n"
      "3090, 5000, 0, 0,\"ALTERATIONS       \"\r\n"
      "3100, 2400, 0, 0,\"COMMISSIONS       \"\r\n";
  EXPECT_EQ(writeFile(allYears()), expected);
}

TEST_F(ProjectionFileTest, SelectedTenantAndYearRangeInACalendarProjectStartingInJuly) {
  // The range starts in year 2 of a calendar analysis: the header's month is
  // 1 and its year 1996. Free rent lies in year 1 only and is still written.
  // PARKING's year 1 is prorated to 6 months (600), outside the range.
  state.start_month() = 7;
  ProjectionChoice choice = allYears(MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY);
  choice.selected_tenants = {2};
  choice.first_year = 2;
  const std::string expected =
      " 1, 96, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n"
      "1840, 6000, 7000,\"BOOK NOOK         \"\r\n"
      "1850, 12600, 13230,\"OTHER TENANTS     \"\r\n"
      "2045, 0, 0,\"FREE RENT         \"\r\n"
      "2130, 1500, 1600,\"CAM               \"\r\n"
      "2135, 450, 450,\"REAL ESTATE TAX   \"\r\n"
      "2380, 501, 0,\"OVERAGE RENT      \"\r\n"
      "2440,-950,-1000,\"VACANCY ALLOWANCE \"\r\n"
      "2505, 260, 270,\"SALES VOLUME (000)\"\r\n"
      "2640, 2400, 3600,\"PARKING           \"\r\n"
      "2820, 5150, 5305,\"UTILITIES         \"\r\n"
      "3090, 0, 0,\"ALTERATIONS       \"\r\n"
      "3100, 0, 0,\"COMMISSIONS       \"\r\n";
  EXPECT_EQ(writeFile(choice), expected);
}

TEST_F(ProjectionFileTest, FiscalProjectTurnsIncomesAndExpensesIntoFiscalYears) {
  // Fiscal years from July: PARKING (1200 x 6 + 2400 x 6) / 12 = 1800,
  // (2400 x 6 + 3600 x 6) / 12 = 3000, (3600 x 6 + 0 x 6) / 12 = 1800.
  // UTILITIES is a percentage of the cash flow and keeps its amounts.
  state.fiscal_year_flag() = 1;
  state.start_month() = 7;
  input(26, sm::kInputMethodElement, 7);
  const std::vector<std::string> lines = recordLines(allYears());
  const std::string text = machine.drives.readText("C:AB12.KYV");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), " 7, 95, 3,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS (FISCAL BASIS)\"");
  EXPECT_EQ(lines[7], "2640, 1800, 3000, 1800,\"PARKING           \"");
  EXPECT_EQ(lines[8], "2820, 5000, 5150, 5305,\"UTILITIES         \"");
}

TEST_F(ProjectionFileTest, HeaderMonthByYearRangeAndFiscality) {
  struct Case {
    int fiscal;
    int startMonth;
    int firstYear;
    std::string header;
  };
  const std::vector<Case> cases{
      {0, 7, 1, " 7, 95, 3,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n"},
      {0, 7, 2, " 1, 96, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n"},
      {1, 7, 2, " 7, 96, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS (FISCAL BASIS)\"\r\n"},
      {1, 4, 3, " 4, 97, 1,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS (FISCAL BASIS)\"\r\n"},
  };
  for (const Case& c : cases) {
    state.fiscal_year_flag() = static_cast<std::int16_t>(c.fiscal);
    state.start_month() = static_cast<std::int16_t>(c.startMonth);
    ProjectionChoice choice = allYears();
    choice.first_year = c.firstYear;
    EXPECT_EQ(projectionHeaderLine(session, choice), c.header) << c.fiscal << " " << c.startMonth << " " << c.firstYear;
  }
}

TEST_F(ProjectionFileTest, YearsFrom2000HaveThreeDigits) {
  state.start_year() = 99;
  ProjectionChoice choice = allYears();
  choice.first_year = 2;
  EXPECT_EQ(projectionHeaderLine(session, choice), " 1,100, 2,\"SUNSET PLAZA\",\"PRO FORMA ANALYSIS\"\r\n");
}

TEST_F(ProjectionFileTest, QuotedFieldsNeverHoldADoubleQuote) {
  store.put(sm::kProjectTitle, "THE \"OLD\" MILL");
  TenantRecord acme = TenantFile::ofProject(session).read(1);
  acme.setName("JOE\"S DINER");
  TenantFile::ofProject(session).write(1, acme);
  ProjectionChoice choice = allYears(MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY);
  choice.selected_tenants = {1};
  const std::string text = writeFile(choice);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), " 1, 95, 3,\"THE 'OLD' MILL\",\"PRO FORMA ANALYSIS\"");
  EXPECT_NE(text.find("1840, 12000, 12600, 13230,\"JOE'S DINER       \"\r\n"), std::string::npos);
  EXPECT_EQ(projectionLabel("A\"B"), "A'B               ");
}

TEST_F(ProjectionFileTest, BlankTitleIsOneBlank) {
  store.put(sm::kProjectTitle, "");
  EXPECT_EQ(projectionHeaderLine(session, allYears()), " 1, 95, 3,\" \",\"PRO FORMA ANALYSIS\"\r\n");
}

TEST_F(ProjectionFileTest, PrimaryClassGroupsWithUnclassifiedTenantsAmongTheOthers) {
  // ACME has primary class 2; BOOK NOOK none. Line 1 (class 1) is empty and
  // takes no code.
  state.primary_class_count() = 2;
  store.put(sm::kPrimaryClassNames.name(1), "ANCHORS");
  store.put(sm::kPrimaryClassNames.name(2), "SHOPS");
  TenantRecord acme = TenantFile::ofProject(session).read(1);
  acme.setLeaseInt(lease_int::kPrimaryClass, 2);
  TenantFile::ofProject(session).write(1, acme);
  const std::vector<std::string> lines = recordLines(allYears(MinimumRentLineMode::PRIMARY_CLASS_GROUPS));
  EXPECT_EQ(lines[0], "1840, 12000, 12600, 13230,\"SHOPS             \"");
  EXPECT_EQ(lines[1], "1850, 6000, 6000, 7000,\"OTHER TENANTS     \"");
  EXPECT_EQ(lines[2].substr(0, 4), "2045");
}

TEST_F(ProjectionFileTest, SecondaryClassCodeBeyondTheListedCodesGoesWithTheOthers) {
  state.secondary_class_count() = 1;
  store.put(sm::kSecondaryClassNames.name(1), "FOOD");
  TenantRecord acme = TenantFile::ofProject(session).read(1);
  acme.setLeaseInt(lease_int::kSecondaryClass, 5);
  TenantFile::ofProject(session).write(1, acme);
  TenantRecord book = TenantFile::ofProject(session).read(2);
  book.setLeaseInt(lease_int::kSecondaryClass, 1);
  TenantFile::ofProject(session).write(2, book);
  const std::vector<std::string> lines = recordLines(allYears(MinimumRentLineMode::SECONDARY_CLASS_GROUPS));
  EXPECT_EQ(lines[0], "1840, 6000, 6000, 7000,\"FOOD              \"");
  EXPECT_EQ(lines[1], "1850, 12000, 12600, 13230,\"OTHER TENANTS     \"");
}

TEST_F(ProjectionFileTest, GrossPotentialFormat) {
  // 10000 square feet at 20, 21, 22: potential 200000, 210000, 220000; lost
  // potential = rents - potential: 18000 - 200000 = -182000, 18600 - 210000
  // = -191400, 20230.4 - 220000 = -199769.6.
  series(1, {10000, 10000, 10000});
  series(108, {20, 21, 22});
  ProjectionChoice choice = allYears(MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY);
  choice.potential_rent_mode = PotentialRentMode::GROSS_POTENTIAL;
  ProjectionAccumulator gathered;
  gatherGrossPotential(gathered, store, 1, 1, 3);
  const std::vector<std::string> lines = recordLines(choice, gathered);
  EXPECT_EQ(lines[0], "1840, 200000, 210000, 220000,\"GROSS POTENTIAL   \"");
  EXPECT_EQ(lines[1], "1850,-182000,-191400,-199770,\"LOST POTENTIAL    \"");
  EXPECT_EQ(lines[2].substr(0, 4), "2045");
}

TEST_F(ProjectionFileTest, LagVacancyDisplay) {
  // Market rent from month 1 to 36: tenant 1 vacant (negative) in months 12
  // and 13, tenant 2 in month 36. Lag vacancy: month 12 is year 1 (-100),
  // month 13 year 2 (-200), month 36 year 3 (-30).
  std::string tenantOne = "  1";
  std::string tenantTwo = "  2";
  for (int m = 1; m <= 36; ++m) {
    tenantOne += m == 12 ? ",-100" : m == 13 ? ",-200" : ", 50";
    tenantTwo += m == 36 ? ",-30" : ", 0";
  }
  ProjectionAccumulator gathered;
  gatherLagVacancy(gathered, tenantOne + "\r\n" + tenantTwo + "\r\n", AnalysisCalendar::of(state), 3);
  EXPECT_FLOAT_EQ(gathered.at(3, 1), -100.0f);
  EXPECT_FLOAT_EQ(gathered.at(3, 2), -200.0f);
  EXPECT_FLOAT_EQ(gathered.at(3, 3), -30.0f);
  ProjectionChoice choice = allYears(MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY);
  choice.potential_rent_mode = PotentialRentMode::LAG_VACANCY_DISPLAY;
  const std::vector<std::string> lines = recordLines(choice, gathered);
  // Gross rents = rents - lag vacancy: 18000 + 100, 18600 + 200, 20230.4 + 30.
  EXPECT_EQ(lines[0], "1840, 18100, 18800, 20260,\"GROSS RENTS       \"");
  EXPECT_EQ(lines[1], "1850,-100,-200,-30,\"LESS LAG VACANCY  \"");
  EXPECT_EQ(lines[2].substr(0, 4), "2045");
}

TEST_F(ProjectionFileTest, LagVacancyInFiscalYearsAndAShortFile) {
  // Fiscal years from July: month 18 (June 1996) is still year 1, month 19
  // year 2. The second line breaks off after two amounts: what was read counts.
  state.fiscal_year_flag() = 1;
  state.start_month() = 7;
  std::string line = "  1";
  for (int m = 7; m <= 36; ++m) line += m == 18 ? ",-10" : m == 19 ? ",-20" : ", 0";
  ProjectionAccumulator gathered;
  gatherLagVacancy(gathered, line + "\r\n  2,-1,-2", AnalysisCalendar::of(state), 3);
  EXPECT_FLOAT_EQ(gathered.at(3, 1), -10.0f - 1.0f - 2.0f);
  EXPECT_FLOAT_EQ(gathered.at(3, 2), -20.0f);
}

TEST_F(ProjectionFileTest, OptionChainLinkedBackToItselfIsCountedOnce) {
  TenantRecord acme = TenantFile::ofProject(session).read(1);
  acme.setNextOption(1);
  TenantFile::ofProject(session).write(1, acme);
  EXPECT_EQ(recordLines(allYears())[0], "1840, 18000, 18600, 20230,\"ALL TENANTS       \"");
}

TEST_F(ProjectionFileTest, AtMostTenOptionRecordsCount) {
  // BOOK NOOK's chain: its option record 3, then 4..14, each with 1 of
  // minimum rent in year 1: twelve option records, of which ten count.
  TenantFile file = TenantFile::ofProject(session);
  TenantRecord first = file.read(3);
  first.setNextOption(4);
  first.setResult(1, 1, 1.0f);
  file.write(3, first);
  for (int record = 4; record <= 14; ++record) {
    TenantRecord option = optionOf(record - 1, record - 2);
    option.setResult(1, 1, 1.0f);
    if (record < 14) option.setNextOption(record + 1);
    file.write(record, option);
  }
  EXPECT_EQ(recordLines(allYears())[0], "1840, 18010, 18600, 20230,\"ALL TENANTS       \"");
}

TEST_F(ProjectionFileTest, TwentyOneRecoveryLinesThenOtherRecoveries) {
  // Tenant 1 has eleven cost-center recoveries, tenant 2 eleven global ones:
  // 22 names. Lines 1..20 take the first twenty, line 21 the 21st and 22nd.
  state.tenant_count() = 2;
  TenantFile file = TenantFile::ofProject(session);
  TenantRecord acme = base("ACME HARDWARE");
  TenantRecord book = base("BOOK NOOK");
  for (int k = 1; k <= 11; ++k) {
    store.put(sm::kCostCenterNames.name(k), "CENTER " + std::to_string(k));
    store.put(sm::kGlobalRecoveryReferenceNames.name(k), "GLOBAL " + std::to_string(k));
    recovery(acme, 3 + k, 200 + k, {static_cast<float>(k)});
    recovery(book, 3 + k, 100 + k, {static_cast<float>(100 + k)});
  }
  file.write(1, acme);
  file.write(2, book);
  const std::vector<std::string> lines = recordLines(allYears());
  EXPECT_EQ(lines[0], "2130, 1, 0, 0,\"CENTER 1          \"");
  EXPECT_EQ(lines[10], "2180, 11, 0, 0,\"CENTER 11         \"");
  EXPECT_EQ(lines[11], "2185, 101, 0, 0,\"GLOBAL 1          \"");
  EXPECT_EQ(lines[19], "2225, 109, 0, 0,\"GLOBAL 9          \"");
  EXPECT_EQ(lines[20], "2230, 221, 0, 0,\"OTHER RECOVERIES  \"");
  EXPECT_EQ(lines[21].substr(0, 4), "2440");
}

TEST_F(ProjectionFileTest, RecoveriesStopAtTheFirstEmptyDescriptorAndIdentifier400IsOther) {
  TenantFile file = TenantFile::ofProject(session);
  TenantRecord acme = base("ACME HARDWARE");
  acme.setRecoveryName(RecoveryKind::RENEWAL, 3, "RENEWAL CAM");
  recovery(acme, 4, -3, {10});
  recovery(acme, 5, 400, {20});
  recovery(acme, 7, 1, {999});  // behind the empty descriptor of code 6
  file.write(1, acme);
  state.tenant_count() = 1;
  const std::vector<std::string> lines = recordLines(allYears());
  EXPECT_EQ(lines[0], "2130, 10, 0, 0,\"RENEWAL CAM       \"");
  EXPECT_EQ(lines[1], "2135, 20, 0, 0,\"OTHER RECOVERIES  \"");
}

TEST_F(ProjectionFileTest, FreeRecoveriesTakeTheNextRecoveryCodeAndManagementFeeTheNextExpenseCode) {
  TenantRecord acme = TenantFile::ofProject(session).read(1);
  results(acme, 15, {-75});
  results(acme, 17, {0, 0, 44});
  TenantFile::ofProject(session).write(1, acme);
  store.put(sm::kAnnualManagementFee[30], 0.25f);  // only year 31, outside the analysis
  input(140, sm::kTreatmentElement, 1);
  const std::vector<std::string> lines = recordLines(allYears());
  EXPECT_EQ(lines[4], "2140,-75, 0, 0,\"FREE RECOVERIES   \"");
  EXPECT_EQ(lines[6], "2382, 0, 0, 44,\"RECAPTURES        \"");
  EXPECT_EQ(lines[7], "2440,-900,-950,-1000,\"CREDIT LOSS       \"");
  EXPECT_EQ(lines[11], "2825, 0, 0, 0,\"MANAGEMENT FEE    \"");
}

TEST_F(ProjectionFileTest, NegligibleAmountsLeaveNoLine) {
  // Amounts below 1 either way in every year: no line; exactly -1: a line.
  series(11, {0.99f, -0.99f, 0.5f});
  state.capital_expenditure_count() = 2;
  store.put(sm::kCapitalExpenditureNames.name(1), "ROOF");
  store.put(sm::kCapitalExpenditureNames.name(2), "PAVING");
  series(21, {0.4f});
  series(22, {0, -1});
  const std::vector<std::string> lines = recordLines(allYears());
  EXPECT_EQ(lines[6].substr(0, 4), "2505");
  EXPECT_EQ(lines[7].substr(0, 4), "2820");  // no PARKING line
  EXPECT_EQ(lines.back(), "3110, 0,-1, 0,\"PAVING            \"");
}

TEST_F(ProjectionFileTest, AccumulatorRefusesRowsAndYearsOutsideItsTable) {
  ProjectionAccumulator accumulator;
  EXPECT_THROW(accumulator.at(0, 1), DosError);
  EXPECT_THROW(accumulator.at(47, 1), DosError);
  EXPECT_THROW(accumulator.at(1, 32), DosError);
  EXPECT_THROW(accumulator.minimumRentLabel(22), DosError);
  EXPECT_NO_THROW(accumulator.at(46, 31));
}

TEST_F(ProjectionFileTest, ReplacesAnOlderFile) {
  machine.drives.replaceText("C:AB12.KYV", std::string(5000, 'x'));
  const std::string text = writeFile(allYears());
  EXPECT_EQ(text.substr(0, 10), " 1, 95, 3,");
  EXPECT_EQ(text.find('x'), std::string::npos);
}

// The rent roll's project: unlike the rent roll, the projection takes every
// tenant whether in occupancy or not, each with all its records, and keeps
// free rent apart from the minimum rent. Year 2 (1996) only:
//   minimum rent ALPHA 12,000 (class 1), BETA 5,555 (class 2), GAMMA 20,000
//   (no class), DELTA 1,111 + its option 9,600 (base record class 2);
//   free rent -1,000; CAM 1,500 + 3,000; REAL ESTATE TAX 500; overage 500;
//   sales 250,000 / 1,000.
TEST(ProjectionFileOfTheRentRollProject, LinesByMinimumRentMode) {
  const std::string otherLines =
      "2045, 0,-1000, 0, 0, 0,\"FREE RENT         \"\r\n"
      "2130, 0, 4500, 0, 0, 0,\"CAM               \"\r\n"
      "2135, 0, 500, 0, 0, 0,\"REAL ESTATE TAX   \"\r\n"
      "2380, 0, 500, 0, 0, 0,\"OVERAGE RENT      \"\r\n"
      "2505, 0, 250, 0, 0, 0,\"SALES VOLUME (000)\"\r\n";
  struct Case {
    MinimumRentLineMode mode;
    std::vector<int> selected;
    std::string minimumRentLines;
  };
  const std::vector<Case> cases{
      // 12,000 + 5,555 + 20,000 + 1,111 + 9,600.
      {MinimumRentLineMode::ALL_TENANTS_GROUPED, {}, "1840, 0, 48266, 0, 0, 0,\"ALL TENANTS       \"\r\n"},
      // RETAIL: ALPHA; OFFICE: BETA and DELTA with its option; GAMMA among the others.
      {MinimumRentLineMode::PRIMARY_CLASS_GROUPS, {},
       "1840, 0, 12000, 0, 0, 0,\"RETAIL            \"\r\n"
       "1850, 0, 16266, 0, 0, 0,\"OFFICE            \"\r\n"
       "1860, 0, 20000, 0, 0, 0,\"OTHER TENANTS     \"\r\n"},
      // DELTA 1,111 + 9,600; GAMMA; ALPHA and BETA 12,000 + 5,555.
      {MinimumRentLineMode::TENANTS_SHOWN_SEPARATELY, {4, 3},
       "1840, 0, 10711, 0, 0, 0,\"DELTA BANK        \"\r\n"
       "1850, 0, 20000, 0, 0, 0,\"GAMMA CAFE        \"\r\n"
       "1860, 0, 17555, 0, 0, 0,\"OTHER TENANTS     \"\r\n"},
  };
  for (const Case& c : cases) {
    test::RentRollProject p;
    ProjectionChoice choice;
    choice.minimum_rent_mode = c.mode;
    choice.selected_tenants = c.selected;
    choice.first_year = 1;
    choice.last_year = 5;
    ProjectionAccumulator accumulator;
    const std::string name = writeProjectionFile(p.m.session, choice, accumulator);
    EXPECT_EQ(p.m.drives.readText(name), " 1, 95, 5,\"TEST PROJECT\",\"PRO FORMA ANALYSIS\"\r\n" +
                                             c.minimumRentLines + otherLines)
        << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace lr
