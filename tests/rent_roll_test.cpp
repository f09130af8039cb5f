#include "reports/rent_roll_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/store_map.h"
#include "compute_test_support.h"
#include "rent_roll_project.h"
#include "shared/screen_conventions.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

using rent_roll::Amounts;
using rent_roll::KeyedRecord;
using rent_roll::Occupancy;
using rent_roll::RenewalPlacement;
using value_codes::YearMonth;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string crlfLines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "\r\n";
  return all;
}

std::string emptyLines(int n) { return crlfLines(std::vector<std::string>(static_cast<std::size_t>(n))); }

using test::leaseRecord;
using test::RentRollProject;
using test::setRenewal;

RenewalCalendar calendar1995(int downtimeConditional) {
  RenewalCalendar calendar;
  calendar.start_year = 95;
  calendar.start_month = 1;
  calendar.horizon = 72;  // five calendar years and one beyond
  calendar.downtime_conditional = downtimeConditional;
  return calendar;
}

const GrowthRateLookup kNoGrowthRates = [](int, int) { return 0.0f; };

// ------------------------------------------------------------ report date

struct ValidYearsCase {
  int start_year;
  int start_month;
  int fiscal;
  int month;
  int first;
  int last;
};

TEST(RentRollLines, ValidYearsFollowTheAnalysisYears) {
  const std::vector<ValidYearsCase> cases{
      {95, 1, 0, 6, 95, 99},   // calendar years 1995..1999
      {95, 7, 0, 6, 96, 99},   // June 1995 lies before the start
      {95, 7, 0, 7, 95, 99},
      {95, 7, 1, 6, 96, 100},  // fiscal years ending June 1996 .. June 2000
      {95, 7, 1, 7, 95, 99},   // July 2000 lies beyond the last fiscal year
  };
  for (const ValidYearsCase& c : cases) {
    SharedState state;
    state.start_year() = static_cast<std::int16_t>(c.start_year);
    state.start_month() = static_cast<std::int16_t>(c.start_month);
    state.fiscal_year_flag() = static_cast<std::int16_t>(c.fiscal);
    state.analysis_years() = 5;
    const rent_roll::ValidYears years = rent_roll::validYears(state, c.month);
    EXPECT_EQ(years.first, c.first) << c.start_month << " " << c.fiscal << " " << c.month;
    EXPECT_EQ(years.last, c.last) << c.start_month << " " << c.fiscal << " " << c.month;
  }
}

TEST(RentRollLines, AnalysisYearOfTheReportDate) {
  SharedState state;
  state.start_year() = 95;
  state.start_month() = 7;
  state.analysis_years() = 5;
  state.fiscal_year_flag() = 0;
  EXPECT_EQ(rent_roll::analysisYearOf(state, YearMonth{95, 8}), 1);
  EXPECT_EQ(rent_roll::analysisYearOf(state, YearMonth{96, 6}), 2);
  state.fiscal_year_flag() = 1;
  EXPECT_EQ(rent_roll::analysisYearOf(state, YearMonth{95, 7}), 1);
  EXPECT_EQ(rent_roll::analysisYearOf(state, YearMonth{96, 6}), 1);
  EXPECT_EQ(rent_roll::analysisYearOf(state, YearMonth{96, 7}), 2);
  EXPECT_EQ(rent_roll::analysisYearOf(state, YearMonth{100, 6}), 5);
}

TEST(RentRollLines, MonthAndYearAnswersAreWholeNumbersInRange) {
  struct Case {
    std::string entered;
    std::optional<int> month;
  };
  const std::vector<Case> cases{{"6", 6},           {"12", 12},          {"1", 1},
                                {"12.", 12},        {"1.5", std::nullopt}, {"13", std::nullopt},
                                {"0", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
                                {".", std::nullopt}, {"-", std::nullopt},  {"6.01", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(rent_roll::wholeNumberAnswer(c.entered, 1, 12), c.month) << c.entered;
}

// ------------------------------------------------------------ order lists

TEST(RentRollLines, ExpirationOrderExchangesAnyPairOutOfOrder) {
  // i = 1: 9512 > 9412 exchanges 1 and 2, then 9412 > 9306 exchanges 1 and 4;
  // i = 2: 9512 > 9512 no, 9512 > 9412 exchanges 2 and 4; i = 3: 9512 > 9512 no.
  std::vector<KeyedRecord> list{{1, 9512}, {2, 9412}, {3, 9512}, {4, 9306}};
  rent_roll::sortByExpiration(list);
  EXPECT_EQ(list, (std::vector<KeyedRecord>{{4, 9306}, {2, 9412}, {3, 9512}, {1, 9512}}));
}

TEST(RentRollLines, GroupOrderKeepsFileOrderWithinAGroup) {
  std::vector<KeyedRecord> list{{1, 3}, {2, 1}, {3, 2}, {4, 1}, {5, 3}, {6, 2}};
  rent_roll::sortByGroup(list);
  EXPECT_EQ(list, (std::vector<KeyedRecord>{{2, 1}, {4, 1}, {3, 2}, {6, 2}, {1, 3}, {5, 3}}));
}

TEST(RentRollLines, UnassignedGroupComesAfterTheEnteredCodes) {
  rent_roll::ClassTableSource source;
  source.count = 2;
  source.size = 20;
  source.numbers = std::vector<int>(20, 0);
  source.names = std::vector<std::string>(20, blanks(18));
  source.numbers[0] = 101;
  source.numbers[1] = 202;
  source.names[0] = "RETAIL            ";
  source.names[1] = "OFFICE            ";
  source.names[2] = "OLD NAME OF ENTRY3";
  const rent_roll::GroupTable table = rent_roll::groupTable(source);
  EXPECT_EQ(table.unassigned(), 3);
  EXPECT_EQ(table.names[2], "UNASSIGNEDF ENTRY3");  // the first ten characters replaced
  EXPECT_EQ(table.groupOf(1), 1);
  EXPECT_EQ(table.groupOf(2), 2);
  EXPECT_EQ(table.groupOf(0), 3);
  EXPECT_EQ(table.groupOf(7), 3);   // a code beyond the entered ones
  EXPECT_EQ(table.groupOf(-1), 3);

  source.count = 20;  // a full table: the unassigned group lies beyond it
  const rent_roll::GroupTable full = rent_roll::groupTable(source);
  EXPECT_EQ(full.unassigned(), 21);
  EXPECT_EQ(full.numbers[20], 0);
  EXPECT_EQ(full.names[20], "UNASSIGNED        ");
}

// ------------------------------------------------------------ occupancy

TEST(RentRollLines, RenewalPlacedWhereTheComputationPlacesIt) {
  // A lease ending 12/95, renewal 1 of 1.06 (one year six months) after 3 vacant months.
  TenantRecord record = leaseRecord({93, 1}, {95, 12}, 1500.0f);
  setRenewal(record, 1, 1.06f, 3.0f, 1.0f, 0.0f);
  const auto market = rent_roll::scheduledRenewals(record, calendar1995(1), kNoGrowthRates);
  ASSERT_EQ(market.size(), 1u);
  EXPECT_EQ(market[0].start, (YearMonth{96, 4}));
  EXPECT_EQ(market[0].end, (YearMonth{97, 9}));

  // Renewed by the tenant while downtime is conditional: no vacant months.
  setRenewal(record, 1, 1.06f, 3.0f, 0.0f, 0.0f);
  const auto renewed = rent_roll::scheduledRenewals(record, calendar1995(1), kNoGrowthRates);
  ASSERT_EQ(renewed.size(), 1u);
  EXPECT_EQ(renewed[0].start, (YearMonth{96, 1}));
  EXPECT_EQ(renewed[0].end, (YearMonth{97, 6}));

  // Downtime not conditional: the vacant months always apply.
  const auto always = rent_roll::scheduledRenewals(record, calendar1995(0), kNoGrowthRates);
  ASSERT_EQ(always.size(), 1u);
  EXPECT_EQ(always[0].start, (YearMonth{96, 4}));

  // So in February 1996 the renewed tenant is in occupancy, not vacant.
  const auto occupancy = rent_roll::occupancyOn({record}, renewed, YearMonth{96, 2});
  ASSERT_TRUE(occupancy.has_value());
  EXPECT_EQ(occupancy->term, 1);
  EXPECT_FALSE(rent_roll::occupancyOn({record}, always, YearMonth{96, 2}).has_value());
}

TEST(RentRollLines, RenewalAreasFollowTheAreaRule) {
  TenantRecord record = leaseRecord({93, 1}, {95, 12}, 1000.0f);
  setRenewal(record, 1, 1.0f, 3.0f, 1.0f, 10.0f);     // 4/96 - 3/97: 10 percent more
  setRenewal(record, 2, 1.0f, 0.0f, 1.0f, 100.0f);    // 4/97 - 3/98: 100 is a percent too
  setRenewal(record, 3, 1.0f, 0.0f, 1.0f, 2500.0f);   // 4/98 - 3/99: the new area
  setRenewal(record, 4, 1.0f, 0.0f, 1.0f, -1.0f);     // 4/99 - 3/2000: growth rate 1
  // Growth rate 1 holds 4 percent in series year 4 (1998), the year before the
  // renewal's start in 1999.
  const GrowthRateLookup rates = [](int entry, int year) { return entry == 1 && year == 4 ? 4.0f : 50.0f; };
  const auto renewals = rent_roll::scheduledRenewals(record, calendar1995(0), rates);
  ASSERT_EQ(renewals.size(), 4u);
  EXPECT_FLOAT_EQ(renewals[0].square_feet, 1100.0f);
  EXPECT_FLOAT_EQ(renewals[1].square_feet, 2200.0f);
  EXPECT_FLOAT_EQ(renewals[2].square_feet, 2500.0f);
  EXPECT_FLOAT_EQ(renewals[3].square_feet, 2600.0f);
  EXPECT_EQ(renewals[3].start, (YearMonth{99, 4}));
  EXPECT_EQ(renewals[3].end, (YearMonth{100, 3}));
}

TEST(RentRollLines, NoRenewalsAfterARecordThatAnOptionFollows) {
  TenantRecord record = leaseRecord({93, 1}, {95, 12}, 1000.0f);
  setRenewal(record, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  record.setNextOption(7);
  EXPECT_TRUE(rent_roll::scheduledRenewals(record, calendar1995(0), kNoGrowthRates).empty());
  TenantRecord noMonth = leaseRecord({93, 1}, {95, 0}, 1000.0f);
  setRenewal(noMonth, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_TRUE(rent_roll::scheduledRenewals(noMonth, calendar1995(0), kNoGrowthRates).empty());
}

TEST(RentRollLines, OccupancyOverBaseOptionAndRenewalTerms) {
  TenantRecord base = leaseRecord({91, 1}, {95, 12}, 1000.0f);
  TenantRecord option = leaseRecord({96, 1}, {98, 12}, 800.0f);
  option.setStatus(TenantRecordStatus::OPTION_RECORD);
  const std::vector<RenewalPlacement> renewals{{{99, 4}, {100, 3}, 900.0f}, {{100, 4}, {101, 3}, 950.0f}};
  const std::vector<TenantRecord> chain{base, option};

  struct Case {
    YearMonth date;
    std::optional<Occupancy> expected;
  };
  const std::vector<Case> cases{
      {{90, 12}, std::nullopt},                                   // before the lease begins
      {{91, 1}, Occupancy{0, 0, {91, 1}, {95, 12}, 1000.0f}},     // the base lease, first month
      {{95, 12}, Occupancy{0, 0, {91, 1}, {95, 12}, 1000.0f}},    // and its last
      {{96, 6}, Occupancy{10, 1, {96, 1}, {98, 12}, 800.0f}},     // the option, its own dates and area
      {{99, 2}, std::nullopt},                                    // vacant before renewal 1
      {{99, 4}, Occupancy{1, 1, {99, 4}, {100, 3}, 900.0f}},
      {{100, 12}, Occupancy{2, 1, {100, 4}, {101, 3}, 950.0f}},
      {{101, 4}, std::nullopt},                                   // after the last renewal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rent_roll::occupancyOn(chain, renewals, c.date), c.expected) << c.date.year << "." << c.date.month;
  }
}

TEST(RentRollLines, DateBeforeTheLeaseBeginsFindsNoTerm) {
  // A lease of 1/97-12/98 with a renewal of one year: the renewal lies
  // after the lease end (1/99-12/99), so June 1996 finds no term at all.
  TenantRecord record = leaseRecord({97, 1}, {98, 12}, 1000.0f);
  setRenewal(record, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  const auto renewals = rent_roll::scheduledRenewals(record, calendar1995(0), kNoGrowthRates);
  ASSERT_EQ(renewals.size(), 1u);
  EXPECT_EQ(renewals[0].start, (YearMonth{99, 1}));
  EXPECT_EQ(renewals[0].end, (YearMonth{99, 12}));
  EXPECT_FALSE(rent_roll::occupancyOn({record}, renewals, YearMonth{96, 6}).has_value());
  EXPECT_TRUE(rent_roll::occupancyOn({record}, renewals, YearMonth{99, 12}).has_value());
}

// ------------------------------------------------------------ lines

TEST(RentRollLines, AmountsOfTheAnalysisYear) {
  TenantRecord record;
  record.setResult(1, 2, 12000.0f);
  record.setResult(16, 2, -1000.0f);
  record.setResult(2, 2, 400.0f);
  record.setResult(17, 2, 100.0f);
  record.setResult(3, 2, 250000.0f);
  record.setResult(4, 2, 1500.0f);
  record.setResult(15, 2, 500.0f);
  record.setResult(18, 2, 7777.0f);  // alterations are no revenue of the rent roll
  record.setResult(1, 3, 99999.0f);  // another year
  const Amounts amounts = rent_roll::amountsOf(record, 2, 1000.0f);
  EXPECT_EQ(amounts, (Amounts{1000.0f, 11000.0f, 500.0f, 250000.0f, 2000.0f, 13500.0f}));
  EXPECT_EQ(rent_roll::amountsOf(record, 0, 1000.0f), (Amounts{1000.0f, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rent_roll::amountsOf(record, 32, 1000.0f), (Amounts{1000.0f, 0, 0, 0, 0, 0}));
}

TEST(RentRollLines, DatesAndTermLabels) {
  const std::vector<std::pair<YearMonth, std::string>> dates{
      {{95, 6}, " 6/95"}, {{99, 12}, "12/99"}, {{100, 1}, " 1/00"}, {{105, 12}, "12/05"},
      {{109, 7}, " 7/09"}, {{110, 3}, " 3/10"}, {{115, 10}, "10/15"}};
  for (const auto& [date, text] : dates) EXPECT_EQ(rent_roll::dateText(date), text) << date.year;
  EXPECT_EQ(rent_roll::termLabel(0), "  BASE LEASE ");
  EXPECT_EQ(rent_roll::termLabel(10), "  OPTION 1   ");
  EXPECT_EQ(rent_roll::termLabel(30), "  OPTION 3   ");
  EXPECT_EQ(rent_roll::termLabel(2), "  RENEWAL 2  ");
}

TEST(RentRollLines, TenantLinesWithAndWithoutSuiteAndArea) {
  const Amounts amounts{1000.0f, 11000.0f, 500.0f, 250000.0f, 2000.0f, 13500.0f};
  const Occupancy occupancy{0, 0, {94, 1}, {98, 12}, 1000.0f};
  EXPECT_EQ(rent_roll::tenantLines(1, "100     ", "ALPHA SHOES       ", occupancy, amounts),
            (std::vector<std::string>{
                "",
                "  #  1 - SUITE 100     ",
                "  ALPHA SHOES       ",
                "  BASE LEASE  1/94-12/98     11,000        500        250      2,000     13,500",
                "                1,000 SF      11.00       0.50     250.00       2.00      13.50",
            }));
  Amounts noArea = amounts;
  noArea.square_feet = 0.0f;
  const std::vector<std::string> lines = rent_roll::tenantLines(12, blanks(8), "BETA", occupancy, noArea);
  EXPECT_EQ(lines[1], "  # 12");
  EXPECT_EQ(lines[2], "  BETA              ");
  EXPECT_EQ(lines[4], "                    0 SF");
}

TEST(RentRollLines, SubtotalAndTotalLines) {
  const Amounts amounts{3450.0f, 40600.0f, 500.0f, 250000.0f, 5000.0f, 46100.0f};
  EXPECT_EQ(rent_roll::subtotalLines("RETAIL            ", amounts),
            (std::vector<std::string>{
                "                  RETAIL     40,600        500        250      5,000     46,100",
                "                3,450 SF      11.77       0.14      72.46       1.45      13.36",
            }));
  EXPECT_EQ(rent_roll::totalLines(amounts)[0],
            "                  TOTALS     40,600        500        250      5,000     46,100");
  EXPECT_EQ(rent_roll::underline(), blanks(24) + " ---------- ---------- ---------- ---------- ----------");
  EXPECT_EQ(rent_roll::underline('='), blanks(24) + " ========== ========== ========== ========== ==========");
  EXPECT_EQ(rent_roll::groupHeadingLines(101, "RETAIL            "),
            (std::vector<std::string>{"", "  101 - RETAIL            "}));
}

// ------------------------------------------------------------ the program

// The project of rent_roll_project.h; the report date is June 1996, analysis
// year 2: tenant 1 is in its base lease, tenant 2 expired, tenant 3 in its
// first renewal and tenant 4 in its option record (record 5).

const std::vector<std::string>& kColumnHeadings = test::rentRollColumnHeadings();

std::vector<std::string> headingLines() {
  std::vector<std::string> lines{"", "", "", blanks(34) + "TEST PROJECT", blanks(29) + "RENT ROLL AS OF  6/1996",
                                 blanks(30) + "(CALENDAR YEAR BASIS)", "", "", ""};
  lines.insert(lines.end(), kColumnHeadings.begin(), kColumnHeadings.end());
  return lines;
}

const std::vector<std::string> kAlphaLines{
    "",
    "  #  1 - SUITE 100     ",
    "  ALPHA SHOES       ",
    "  BASE LEASE  1/94-12/98     11,000        500        250      2,000     13,500",
    "                1,000 SF      11.00       0.50     250.00       2.00      13.50",
};
// 20,000 / 1,650 = 12.12; 3,000 / 1,650 = 1.82; 23,000 / 1,650 = 13.94.
const std::vector<std::string> kGammaLines{
    "",
    "  #  3 - SUITE 300     ",
    "  GAMMA CAFE        ",
    "  RENEWAL 1   4/96- 9/97     20,000          0          0      3,000     23,000",
    "                1,650 SF      12.12       0.00       0.00       1.82      13.94",
};
const std::vector<std::string> kDeltaLines{
    "",
    "  #  4 - SUITE 400     ",
    "  DELTA BANK        ",
    "  OPTION 1    1/96-12/00      9,600          0          0          0      9,600",
    "                  800 SF      12.00       0.00       0.00       0.00      12.00",
};
const std::string kDashes = blanks(24) + " ---------- ---------- ---------- ---------- ----------";
const std::string kDoubleDashes = blanks(24) + " ========== ========== ========== ========== ==========";
// SF 3,450; base rent 40,600; overage 500; sales 250,000; recoveries 5,000; revenue 46,100.
const std::vector<std::string> kTotalLines{
    kDashes,
    "                  TOTALS     40,600        500        250      5,000     46,100",
    "                3,450 SF      11.77       0.14      72.46       1.45      13.36",
    kDoubleDashes,
};

std::string joined(std::initializer_list<std::vector<std::string>> parts) {
  std::string all;
  for (const auto& part : parts) all += crlfLines(part);
  return all;
}

// The text of a row from a column on, as long as the expected text.
std::string shownAt(const Screen& screen, int row, int column, const std::string& expected) {
  return screen.text(row, column, static_cast<int>(expected.size()));
}

const std::string kStopLine = "              [F10] = Stop report and return to Report Menu               ";

TEST(RentRollReport, TotalsOnlyReportFileWithAPageBreak) {
  RentRollProject p;
  p.m.session.state.lines_per_page = 30;
  // June 1996; Totals Only; File order; All Correct; to the report file.
  p.m.type("6{ENTER}96{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");

  // Page 1: 13 heading lines, tenants 1 and 3 (23 lines); tenant 4 would
  // need lines 24..28, which leaves fewer than 5 lines at the foot of a
  // 30-line page, so page 1 is filled to line 30.
  std::vector<std::string> pageTwoTop{"", "", "", blanks(72) + "PAGE  2", "", "", ""};
  pageTwoTop.insert(pageTwoTop.end(), kColumnHeadings.begin(), kColumnHeadings.end());
  // Page 2: 11 top lines, tenant 4 (16), the totals (20): 10 empty lines end it.
  const std::string expected = joined({headingLines(), kAlphaLines, kGammaLines}) + emptyLines(7) +
                               joined({pageTwoTop, kDeltaLines, kTotalLines}) + emptyLines(10);
  EXPECT_EQ(p.report(), expected);
  // The file message, without the system command's usual indentation.
  EXPECT_EQ(p.m.row(12, 14), "Please wait for the report to be completed.  It may be");
  EXPECT_EQ(p.m.row(14, 14), "          TYPE C:AB12RRL.LRR (with [Ctrl] [P]).");
  EXPECT_EQ(shownAt(p.m.screen, 25, 5, kStopLine), kStopLine);
}

// No analysis year (a term of 0 years): the year is not asked; the report
// says so and returns to the report menu.
TEST(RentRollReport, NoAnalysisYearSaysSoAndReturns) {
  RentRollProject p;
  p.m.session.state.analysis_years() = 0;
  p.m.type("6{ENTER}X");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(p.m.row(12), centred("THERE IS NO ANALYSIS YEAR TO REPORT ON"));
  EXPECT_EQ(p.m.keyboard.remaining(), 0U);
}

TEST(RentRollReport, SubtotalsByPrimaryCode) {
  RentRollProject p;
  // June 1996; Primary Codes; All Correct; to the report file.
  p.m.type("6{ENTER}96{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");

  // Groups by the base record's class: tenant 1 RETAIL, tenant 4 OFFICE
  // (its option record's class 1 does not count), tenant 3 UNASSIGNED.
  const std::vector<std::string> retail{"", "  101 - RETAIL            "};
  const std::vector<std::string> retailSubtotal{
      kDashes,
      "                  RETAIL     11,000        500        250      2,000     13,500",
      "                1,000 SF      11.00       0.50     250.00       2.00      13.50",
  };
  const std::vector<std::string> office{"", "  202 - OFFICE            "};
  const std::vector<std::string> officeSubtotal{
      kDashes,
      "                  OFFICE      9,600          0          0          0      9,600",
      "                  800 SF      12.00       0.00       0.00       0.00      12.00",
  };
  const std::vector<std::string> unassigned{"", "    0 - UNASSIGNED        "};
  const std::vector<std::string> unassignedSubtotal{
      kDashes,
      "              UNASSIGNED     20,000          0          0      3,000     23,000",
      "                1,650 SF      12.12       0.00       0.00       1.82      13.94",
  };
  // 13 + 2 + 5 + 3 + 2 + 5 + 3 + 2 + 5 + 3 + 4 = 47 lines; 19 empty lines fill the page.
  const std::string expected = joined({headingLines(), retail, kAlphaLines, retailSubtotal, office, kDeltaLines,
                                       officeSubtotal, unassigned, kGammaLines, unassignedSubtotal, kTotalLines}) +
                               emptyLines(19);
  EXPECT_EQ(p.report(), expected);
}

TEST(RentRollReport, ExpirationOrderAndOptionalHeadingLines) {
  RentRollProject p;
  SharedState& state = p.m.session.state;
  state.primary_class_count() = 0;  // no subtotal question
  state.show_designator() = 1;
  state.fiscal_year_flag() = 1;
  state.start_month() = 7;
  // Fiscal years from July 1995: June 1996 lies in analysis year 1.
  TenantFile file = TenantFile::ofProject(p.m.session);
  TenantRecord alpha = file.read(1);
  alpha.setResult(1, 1, 6000.0f);
  file.write(1, alpha);
  // June 1996; Base Lease Expiration Date; All Correct; File.
  p.m.type("6{ENTER}96{ENTER}{UP}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");

  // By end date: tenant 2 (12/94), tenants 3 and 4 (12/95), tenant 1 (12/98).
  // Tenant 2 is expired; tenant 3's renewal begins 4/96 and tenant 4's option 1/96.
  const std::string report = p.report();
  const std::vector<std::string> top{"",
                                     "",
                                     "",
                                     blanks(34) + "TEST PROJECT",
                                     blanks(28) + "PROJECT DESIGNATOR: AB12",
                                     blanks(29) + "RENT ROLL AS OF  6/1996",
                                     blanks(31) + "(FISCAL YEAR BASIS)"};
  EXPECT_EQ(report.substr(0, crlfLines(top).size()), crlfLines(top));
  const std::size_t gamma = report.find("  #  3 - SUITE 300");
  const std::size_t delta = report.find("  #  4 - SUITE 400");
  const std::size_t alphaAt = report.find("  #  1 - SUITE 100");
  ASSERT_NE(gamma, std::string::npos);
  EXPECT_LT(gamma, delta);
  EXPECT_LT(delta, alphaAt);
  EXPECT_NE(report.find("  BASE LEASE  1/94-12/98      6,000          0          0          0      6,000"),
            std::string::npos);
}

TEST(RentRollReport, RefusedMonthsAndYearsAreAskedAgain) {
  RentRollProject p;
  const std::string shade(1, glyph::kShade);
  // Months: 13, .5, 0 and -1 are refused, 6 is taken. Years: 94 and 100 lie
  // outside 95..99, 9.5 is no year; F10 leaves while the year is asked.
  p.m.type("13{ENTER}.5{ENTER}0{ENTER}-1{ENTER}6{ENTER}");
  p.m.type("94{ENTER}100{ENTER}9.5{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(p.m.row(5, 27), "Report Date  6 /" + shade + shade + shade);
  // The template's "###," is one numeric field of four positions with
  // thousands commas, so 99 shows as two blanks and 99 and the comma goes.
  const std::string yearInstruction =
      "              For year, enter 95 through   99 and then " + std::string(glyph::kEnter) + "              ";
  EXPECT_EQ(shownAt(p.m.screen, 25, 5, yearInstruction), yearInstruction);
  EXPECT_EQ(shownAt(p.m.screen, 24, 5, kStopLine), kStopLine);
  EXPECT_FALSE(p.m.drives.exists("C:AB12RRL.LRR"));

  // A year taken below 100 blanks the third position.
  RentRollProject q;
  q.m.type("12{ENTER}99{ENTER}{F10}");
  EXPECT_EQ(q.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(q.m.row(5, 27), "Report Date  12/99");
  EXPECT_EQ(q.m.row(8, 29), "Subtotals [ ] Primary Codes");
}

TEST(RentRollReport, QuestionScreenBeforeTheDate) {
  RentRollProject p;
  p.m.type("{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  const std::string shade(1, glyph::kShade);
  EXPECT_EQ(p.m.row(2, 37), "RENT ROLL");
  EXPECT_EQ(p.m.row(5, 27), "Report Date  " + shade + shade + "/" + shade + shade + shade);
  const std::string monthInstruction =
      "              For month, enter 1 through 12, and then " + std::string(glyph::kEnter) + "              ";
  EXPECT_EQ(shownAt(p.m.screen, 25, 5, monthInstruction), monthInstruction);
  EXPECT_EQ(shownAt(p.m.screen, 24, 5, kStopLine), kStopLine);
  EXPECT_EQ(p.m.row(8), "   Note: The Rent Roll Report shows only tenants in occupancy as of the");
  EXPECT_EQ(p.m.row(9), "         month/year selected.  The report also displays revenue for the");
  EXPECT_EQ(p.m.row(10), "         full calendar or fiscal year which includes the Rent Roll date.");
}

TEST(RentRollReport, KindWithoutCodesShowsNoneEnteredAndStaysInTheBox) {
  RentRollProject p;
  p.m.session.state.primary_class_count() = 0;
  p.m.session.state.secondary_class_count() = 1;
  // Primary is refused; Down to Secondary is chosen; then No at All Correct and F10.
  p.m.type("6{ENTER}96{ENTER}{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  // No started the questions again: the date screen is shown.
  EXPECT_EQ(p.m.row(8), "   Note: The Rent Roll Report shows only tenants in occupancy as of the");

  RentRollProject q;
  q.m.session.state.primary_class_count() = 0;
  q.m.session.state.secondary_class_count() = 1;
  q.m.type("6{ENTER}96{ENTER}{ENTER}{F10}");
  EXPECT_EQ(q.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(q.m.row(8, 29), "Subtotals [ ] Primary Codes   (None Entered)");
  EXPECT_EQ(q.m.row(9, 29), "          [ ] Secondary Codes");
  EXPECT_EQ(q.m.row(10, 29), "          [ ] Totals Only");
  EXPECT_EQ(q.m.screen.cursorRow(), 8);
}

TEST(RentRollReport, NoClassCodesMeansTotalsOnlyWithoutTheSubtotalQuestion) {
  // Neither primary nor secondary codes: the subtotal question is skipped
  // and the order question of Totals Only follows the report date at once.
  RentRollProject p;
  p.m.session.state.primary_class_count() = 0;
  p.m.session.state.secondary_class_count() = 0;
  p.m.type("6{ENTER}96{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  for (int row = 8; row <= 10; ++row) EXPECT_EQ(p.m.row(row), "") << row;
  EXPECT_EQ(p.m.row(13, 26), "Tenant Order [ ] File");
  EXPECT_EQ(p.m.row(18, 26), "             [ ] Base Lease Expiration Date");
  EXPECT_EQ(p.m.screen.cursorRow(), 13);
}

TEST(RentRollReport, OrderQuestionOnlyForTotalsOnly) {
  RentRollProject p;
  p.m.type("6{ENTER}96{ENTER}{DOWN}{DOWN}{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(p.m.row(10, 29), "          [X] Totals Only");
  EXPECT_EQ(p.m.row(13, 26), "Tenant Order [ ] File");
  EXPECT_EQ(p.m.row(16, 26), "   Ascending [ ] Base Lease Opening Date");
  EXPECT_EQ(p.m.row(17, 26), "  Descending [ ] Base Lease Opening Date");
  EXPECT_EQ(p.m.row(18, 26), "             [ ] Base Lease Expiration Date");

  RentRollProject q;
  q.m.type("6{ENTER}96{ENTER}{ENTER}{F10}");
  EXPECT_EQ(q.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(q.m.row(13), "");
  EXPECT_EQ(q.m.row(20, 26), " All Correct [ ] Yes");
  EXPECT_EQ(q.m.row(21, 26), "             [ ] No");
}

TEST(RentRollReport, PrinterGetsTheTestBlankAndTheReport) {
  RentRollProject p;
  // June 1996; Totals Only; File order; All Correct; Printer; Correct; a key at the prompt.
  p.m.type("6{ENTER}96{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{ENTER}{ENTER}x");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  const std::string expected = " " + joined({headingLines(), kAlphaLines, kGammaLines, kDeltaLines, kTotalLines}) +
                               emptyLines(66 - 32);
  EXPECT_EQ(p.m.printer.bytes(), expected);
}

TEST(RentRollReport, DestinationScreenAndItsConfirmation) {
  RentRollProject p;
  // June 1996; Totals Only; File order; All Correct; Screen; then F10 at "Correct".
  p.m.type("6{ENTER}96{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(p.m.row(9, 24), "Send Report to [ ] File C:AB12RRL.LRR");
  EXPECT_EQ(p.m.row(11, 24), "               [X] Screen");
  EXPECT_EQ(p.m.row(17, 31), "Correct [ ] Yes");
  EXPECT_EQ(p.m.row(18, 31), "        [ ] No");
}

TEST(RentRollReport, ScreenPagesWaitForAKey) {
  RentRollProject p;
  // On the 26-line screen page: tenant 1 ends at line 18, tenant 3 starts
  // page 2 (16), tenant 4 ends at 21, the dashes take 22 and the totals
  // start page 3; each page end and the report end wait for a key.
  p.m.type("6{ENTER}96{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}abc");
  EXPECT_EQ(p.m.runProgram("LRRPTRR1"), "LRMENU40");
  EXPECT_EQ(p.m.keyboard.remaining(), 0u);
  EXPECT_EQ(p.m.row(25, 6), "[ANY KEY] = Next page   [F10] = Stop report and return to Report Menu");
  EXPECT_FALSE(p.m.drives.exists("C:AB12RRL.LRR"));
}

}  // namespace
}  // namespace lr
