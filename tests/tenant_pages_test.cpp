/*
 * Checks the tenant entry pages from two sides: the pure functions that decide which page follows
 * or precedes another, and the pages themselves, run against scripted keys and a simulated screen.
 * The sequence tests feed a small set of facts about a tenant to pageAfter and pageBefore. The
 * page tests fill the fixture's record, entry, settings and state, let show run one page until a
 * key leaves it, then compare the returned PageMove, the stored values and the screen rows.
 * Because the record outlives a call to show, several tests run a page twice and build on what the
 * first run stored. Tests that must read a page while it still waits call it directly and expect
 * KeyScriptExhausted.
 */
#include "tenants/tenant_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "tenants/tenant_file.h"
#include "tenant_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using Status = TenantRecordStatus;
using P = TenantPage;

// ------------------------------------------------------------ the sequence

TenantPageFacts facts(bool retail, bool byCategories = false, bool presentValue = false, bool freeRent = false) {
  // The flags are positional, so facts(false, false, true) is a tenant that is not retail and has
  // only the lease present value set.
  TenantPageFacts f;
  f.retail = retail;
  f.salesByCategories = byCategories;
  f.leasePresentValue = presentValue;
  f.renewalFreeRent = freeRent;
  return f;
}

// Each row gives both neighbours of a page under the same facts, so a branch taken on the way down
// is also tested on the way up. With sales by categories, SALES_VOLUME goes straight to OVERAGE,
// and OVERAGE must return to SALES_VOLUME rather than to BREAKPOINTS.
TEST(TenantPagesSequence, TransitionsThatDependOnTheData) {
  struct Case {
    P from;
    TenantPageFacts facts;
    // Empty after the last page, where there is nothing further to go to. Paging up needs no such
    // case, because BACKGROUND is its own predecessor.
    std::optional<P> pageDown;
    P pageUp;
  };
  const std::vector<Case> cases{
      {P::BACKGROUND, facts(false), P::MINIMUM_RENT, P::BACKGROUND},
      {P::RECOVERIES, facts(true), P::SALES_VOLUME, P::FREE_RENT},
      {P::RECOVERIES, facts(false), P::ALTERATIONS_COMMISSIONS, P::FREE_RENT},
      {P::SALES_VOLUME, facts(true, true), P::OVERAGE, P::RECOVERIES},
      {P::SALES_VOLUME, facts(true, false), P::BREAKPOINTS, P::RECOVERIES},
      {P::OVERAGE, facts(true, true), P::RECAPTURE, P::SALES_VOLUME},
      {P::OVERAGE, facts(true, false), P::RECAPTURE, P::BREAKPOINTS},
      {P::ALTERATIONS_COMMISSIONS, facts(true), P::OPTION_RENEWAL, P::RECAPTURE},
      {P::ALTERATIONS_COMMISSIONS, facts(false), P::OPTION_RENEWAL, P::RECOVERIES},
      {P::ALTERATIONS_COMMISSIONS, facts(false, false, true), P::LEASE_PV_EXPENSES, P::RECOVERIES},
      {P::OPTION_RENEWAL, facts(false, false, true), P::RENEWAL_TERMS, P::LEASE_PV_EXPENSES},
      {P::OPTION_RENEWAL, facts(false), P::RENEWAL_TERMS, P::ALTERATIONS_COMMISSIONS},
      {P::RENEWAL_TERMS, facts(false), P::RENEWAL_RENT, P::OPTION_RENEWAL},
      {P::RENEWAL_RENT, facts(true), P::RENEWAL_SALES, P::RENEWAL_TERMS},
      {P::RENEWAL_RENT, facts(false, false, false, true), P::RENEWAL_FREE_RENT, P::RENEWAL_TERMS},
      {P::RENEWAL_RENT, facts(false), P::RENEWAL_RECOVERIES, P::RENEWAL_TERMS},
      {P::RENEWAL_SALES, facts(true, false, false, true), P::RENEWAL_FREE_RENT, P::RENEWAL_RENT},
      {P::RENEWAL_SALES, facts(true), P::RENEWAL_RECOVERIES, P::RENEWAL_RENT},
      {P::RENEWAL_RECOVERIES, facts(false), P::RENEWAL_ALTERATIONS_COMMISSIONS, P::RENEWAL_RENT},
      {P::RENEWAL_ALTERATIONS_COMMISSIONS, facts(false), std::nullopt, P::RENEWAL_RECOVERIES},
  };
  for (const Case& c : cases) {
    // One loop serves the whole table, so the page's number goes into the message to tell which
    // row failed.
    EXPECT_EQ(pageAfter(c.from, c.facts, PageSet::ALL), c.pageDown) << static_cast<int>(c.from);
    EXPECT_EQ(pageBefore(c.from, c.facts, PageSet::ALL), c.pageUp) << static_cast<int>(c.from);
  }
}

// Here the page set argument is left to its default. The facts are the same for the whole table:
// retail, sales not by categories, present value and renewal free rent, which brings the optional
// sales, present value and free rent pages into the path. BREAKPOINTS, OVERAGE and
// LEASE_PV_EXPENSES are checked only as neighbours.
TEST(TenantPagesSequence, PagesNotBuiltArePassedOver) {
  struct Case {
    P from;
    std::optional<P> pageDown;
    P pageUp;
  };
  const std::vector<Case> cases{
      {P::BACKGROUND, P::MINIMUM_RENT, P::BACKGROUND},
      {P::MINIMUM_RENT, P::FREE_RENT, P::BACKGROUND},
      {P::FREE_RENT, P::RECOVERIES, P::MINIMUM_RENT},
      {P::RECOVERIES, P::SALES_VOLUME, P::FREE_RENT},
      {P::SALES_VOLUME, P::BREAKPOINTS, P::RECOVERIES},
      {P::RECAPTURE, P::ALTERATIONS_COMMISSIONS, P::OVERAGE},
      {P::ALTERATIONS_COMMISSIONS, P::LEASE_PV_EXPENSES, P::RECAPTURE},
      {P::OPTION_RENEWAL, P::RENEWAL_TERMS, P::LEASE_PV_EXPENSES},
      {P::RENEWAL_TERMS, P::RENEWAL_RENT, P::OPTION_RENEWAL},
      {P::RENEWAL_RENT, P::RENEWAL_SALES, P::RENEWAL_TERMS},
      {P::RENEWAL_SALES, P::RENEWAL_FREE_RENT, P::RENEWAL_RENT},
      {P::RENEWAL_FREE_RENT, P::RENEWAL_RECOVERIES, P::RENEWAL_SALES},
      {P::RENEWAL_RECOVERIES, P::RENEWAL_ALTERATIONS_COMMISSIONS, P::RENEWAL_FREE_RENT},
      {P::RENEWAL_ALTERATIONS_COMMISSIONS, std::nullopt, P::RENEWAL_RECOVERIES},  // PgDn there saves
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pageAfter(c.from, facts(true, false, true, true)), c.pageDown) << static_cast<int>(c.from);
    EXPECT_EQ(pageBefore(c.from, facts(true, false, true, true)), c.pageUp) << static_cast<int>(c.from);
  }
}

// pageFactsOf draws on three sources: the project state for the present value mode, the entry for
// the tenant class, and the record for the rest.
TEST(TenantPagesSequence, FactsOfATenant) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  TenantEntryState entry;
  TenantRecord record;
  record.setLeaseInt(lease_int::kTenantType, 1);
  record.setLeaseSingle(lease_single::kInitialSales, -99.0f);
  // Only the term with index 3 has free rent, so looking at the first term alone would miss it.
  record.setRenewal(3, renewal_attribute::kFreeRentMonths, 2.0f);
  state.lease_pv_mode() = 1;
  TenantPageFacts f = pageFactsOf(state, entry, record);
  EXPECT_TRUE(f.retail);
  EXPECT_TRUE(f.salesByCategories);
  EXPECT_TRUE(f.leasePresentValue);
  EXPECT_TRUE(f.renewalFreeRent);
  // An option record has no present value page even though lease_pv_mode is still 1.
  record.setStatus(Status::OPTION_RECORD);
  EXPECT_FALSE(pageFactsOf(state, entry, record).leasePresentValue);
  // The status goes back to a base lease first, so that the reference class alone has to turn the
  // present value off.
  record.setStatus(Status::BASE_LEASE_RECORD);
  entry.tenant_class = TenantClass::REFERENCE;
  EXPECT_FALSE(pageFactsOf(state, entry, record).leasePresentValue);
}

// -------------------------------------------------------------- the pages

using TenantPagesTest = test::TenantPagesFixture;

// Esc leaves at once, so the rows show what the page draws from the record before anything is
// typed.
TEST_F(TenantPagesTest, BackgroundPageShowsTheLeaseLength) {
  EXPECT_EQ(show(showBackgroundPage, "{ESC}"), PageMove::ABANDON);
  // Titles are centred on 80 columns: this one has 22 characters, and (80 - 22) / 2 gives the 29
  // blanks. The tenant line below has 16, hence 32.
  EXPECT_EQ(m.row(2), std::string(29, ' ') + "Tenant Background Data");
  EXPECT_EQ(m.row(3), std::string(32, ' ') + "Tenant #1 BAKERY");
  EXPECT_EQ(m.row(13, 58, 3), " 60");  // January 1990 to December 1994
  EXPECT_EQ(m.row(12, 27, 6), " 1/ 90");
  EXPECT_EQ(m.row(10, 27, 18), "BAKERY");
  EXPECT_EQ(m.row(6, 27, 3), "[X]");   // office
  EXPECT_EQ(m.row(21, 27, 3), "[X]");  // rent per lease year
  // The changed mark is expected even though the page was left with Esc.
  EXPECT_EQ(record.leaseInt(lease_int::kChanged), 1);
}

TEST_F(TenantPagesTest, LeaseTermSetsTheEnd) {
  record.setLeaseBegin({91, 7});
  // To the lease term: down to the name, square footage, begin month, end
  // month, then right to the end year and the term.
  EXPECT_EQ(show(showBackgroundPage, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{RIGHT}{RIGHT}60{ENTER}{PGDN}"),
            PageMove::NEXT);
  // The begin month counts as the first month of the term: 60 months from July 1991 run through
  // June 1996, not July.
  EXPECT_EQ(record.leaseEnd(), (value_codes::YearMonth{96, 6}));
  EXPECT_EQ(m.row(13, 27, 6), " 6/ 96");
}

// A lease from January 1985 with a term of 12 months would end in December 1985, before the
// analysis begins in 1990. The term is refused and the old end stays in the record.
TEST_F(TenantPagesTest, LeaseTermMayNotEndBeforeTheAnalysis) {
  record.setLeaseBegin({85, 1});
  record.setLeaseEnd({94, 12});
  show(showBackgroundPage, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{RIGHT}{RIGHT}12{ENTER}{ESC}");
  EXPECT_EQ(record.leaseEnd(), (value_codes::YearMonth{94, 12}));
}

TEST_F(TenantPagesTest, ZeroSquareFootageIsRefused) {
  show(showBackgroundPage, "{DOWN}{DOWN}{DOWN}{DOWN}0{ENTER}{ESC}");
  EXPECT_EQ(record.squareFootage(), 1000.0f);
  // The refused 0 is also gone from the screen: the field shows the stored value again.
  EXPECT_EQ(m.row(11, 27, 9), "     1000");
  // The cursor stayed on the field: the next entry lands there.
  show(showBackgroundPage, "{DOWN}{DOWN}{DOWN}{DOWN}0{ENTER}750{ENTER}{ESC}");
  EXPECT_EQ(record.squareFootage(), 750.0f);
}

TEST_F(TenantPagesTest, DatesOutsideTheirRangesAreRefused) {
  struct Case {
    // These follow five Downs, which put the cursor on the begin month; Right moves on to the year
    // and Down to the end date.
    std::string keys;  // from the begin month field
    value_codes::YearMonth begin;
    value_codes::YearMonth end;
  };
  // Years count from 1900, so 105 means 2005. It is accepted as an end year, but as a begin year
  // it would fall after the end in 1994. In the last row Enter moves from the month to the year,
  // so both parts change.
  const std::vector<Case> cases{
      {"13{ENTER}", {90, 1}, {94, 12}},         // month 13
      {"{RIGHT}66{ENTER}", {90, 1}, {94, 12}},  // year before 67
      {"{RIGHT}95{ENTER}", {90, 1}, {94, 12}},  // begin after the end, on update
      {"{RIGHT}105{ENTER}", {90, 1}, {94, 12}},
      {"{DOWN}{RIGHT}89{ENTER}", {90, 1}, {94, 12}},    // end before the begin
      {"{DOWN}{RIGHT}105{ENTER}", {90, 1}, {105, 12}},  // 2005
      {"6{ENTER}92{ENTER}", {92, 6}, {94, 12}},
  };
  for (const Case& c : cases) {
    // Accepted dates stay in the record, so each case has to start again from 1/90 to 12/94.
    record.setLeaseBegin({90, 1});
    record.setLeaseEnd({94, 12});
    show(showBackgroundPage, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}" + c.keys + "{ESC}");
    EXPECT_EQ(record.leaseBegin(), c.begin) << c.keys;
    EXPECT_EQ(record.leaseEnd(), c.end) << c.keys;
  }
}

// On an option record the type group can still be moved through, but Enter on another box changes
// neither the record nor the marks. The title gains the option number and is centred anew: 28
// characters leave 26 blanks.
TEST_F(TenantPagesTest, OptionRecordKeepsTheTenantTypeAndCodes) {
  record.setStatus(Status::OPTION_RECORD);
  record.setOptionNumber(2);
  record.setLeaseInt(lease_int::kTenantType, 1);
  // The group lands on Retail; Up to Office and Enter.
  show(showBackgroundPage, "{UP}{ENTER}{ESC}");
  EXPECT_EQ(record.leaseInt(lease_int::kTenantType), 1);
  EXPECT_EQ(m.row(6, 27, 3), "[ ]");
  EXPECT_EQ(m.row(7, 27, 3), "[X]");
  EXPECT_EQ(m.row(3), std::string(26, ' ') + "Tenant #1 BAKERY - Option #2");
}

// The record holds the position of a code in the project's list, counted from 1, and not the
// number typed. 120 is the second code and is stored as 2; the unknown 130 leaves that 2 alone; 0
// clears the field.
TEST_F(TenantPagesTest, ClassificationCodesAreTypedByTheirNumbers) {
  state.primary_class_count() = 2;
  settings.primaryNumbers = {110, 120};
  settings.primaryNames[0] = "ANCHOR            ";
  settings.primaryNames[1] = "INLINE            ";
  // Down to the primary code: name, square footage, begin month, end month, primary.
  const std::string toPrimary = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}";
  show(showBackgroundPage, toPrimary + "120{ENTER}{ESC}");
  EXPECT_EQ(record.leaseInt(lease_int::kPrimaryClass), 2);
  EXPECT_EQ(m.row(15, 27), "  120 INLINE");
  show(showBackgroundPage, toPrimary + "130{ENTER}{ESC}");  // not a code of the project
  EXPECT_EQ(record.leaseInt(lease_int::kPrimaryClass), 2);
  show(showBackgroundPage, toPrimary + "0{ENTER}{ESC}");
  EXPECT_EQ(record.leaseInt(lease_int::kPrimaryClass), 0);
  // No secondary codes: N/A.
  EXPECT_EQ(m.row(16, 26, 5), " N/A");
  // Code numbers take up to five digits.
  settings.primaryNumbers[0] = 32000;
  show(showBackgroundPage, toPrimary + "32000{ENTER}{ESC}");
  // 32000 replaced 110 in the first place of the list, so the stored position is 1.
  EXPECT_EQ(record.leaseInt(lease_int::kPrimaryClass), 1);
  EXPECT_EQ(m.row(15, 27), "32000 ANCHOR");
}

// The setting changes the wording of the question, and the answer on the screen is No.
TEST_F(TenantPagesTest, CreditLossIsNamed) {
  settings.vacancyIsCreditLoss = true;
  show(showBackgroundPage, "{ESC}");
  EXPECT_EQ(m.row(18, 11), "Subject to  Credit [ ] Yes");
  EXPECT_EQ(m.row(19, 30), "[X] No");
}

TEST_F(TenantPagesTest, MarketRateByReference) {
  state.market_rate_count() = 2;
  // The names are stored under numbers from 1, and the count in the state has to cover them.
  m.session.store.put(store_map::kMarketRateNames.name(1), "OFFC");
  m.session.store.put(store_map::kMarketRateNames.name(2), "RETL");
  // Down to the market rate, F1, the second entry.
  show(showBackgroundPage, "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{F1}{DOWN}{ENTER}{ESC}");
  // A reference is stored as the negative of its entry number, which keeps it apart from a typed
  // amount: the second entry becomes -2. The screen shows its name in place of the number.
  EXPECT_EQ(record.leaseSingle(lease_single::kMarketRate), -2.0f);
  EXPECT_EQ(m.row(17, 27, 9), "     RETL");
}

// Both rent forms use the same singles with different meanings. The first one is a count of lease
// years in one form and the initial rent in the other, so without the clearing the old count of 5
// would be read as a rent of 5.
TEST_F(TenantPagesTest, ChangingTheRentFormStartsTheTableAfresh) {
  record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, 5.0f);
  record.setLeaseSingle(lease_single::rentOfLeaseYear(1), 1000.0f);
  record.setLeaseSingle(lease_single::kRentGrowth, 3.0f);
  // Down to the form group (it lands on the marked box), Down to steps, Enter.
  show(showBackgroundPage, "{UP}{DOWN}{ENTER}{ESC}");
  EXPECT_EQ(record.leaseSingle(lease_single::kMinimumRentForm), 2.0f);
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(record.leaseSingle(n), 0.0f) << n;
}

// --------------------------------------------------------- minimum rent

TEST_F(TenantPagesTest, RentPerLeaseYearRows) {
  record.setLeaseSingle(lease_single::rentOfLeaseYear(7), 99.0f);  // beyond the table
  record.setLeaseSingle(lease_single::rentOfLeaseYear(1), 1000.0f);
  EXPECT_EQ(show(showMinimumRentPage, "{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(m.row(2), std::string(28, ' ') + "Tenant Minimum Rent Data");
  // The page works out this count itself from the dates: the rows end in December of 1990 through
  // 1994, which makes five.
  EXPECT_EQ(record.leaseSingle(lease_single::kRentYearCountOrInitialRent), 5.0f);
  // Entering the page clears rents past the last row, so a value left from a longer lease cannot
  // linger unseen.
  EXPECT_EQ(record.leaseSingle(lease_single::rentOfLeaseYear(7)), 0.0f);
  EXPECT_EQ(m.row(7), "  12/ 90          1000 Rent $ Amount");
  EXPECT_EQ(m.row(11), "  12/ 94     _________ Rent $ Amount");
  EXPECT_EQ(m.row(12), "");
  EXPECT_EQ(m.row(13, 14), "______    Final Growth Rate");
}

TEST_F(TenantPagesTest, RentPerLeaseYearStartsWithTheAnalysisYear) {
  record.setLeaseBegin({85, 7});
  record.setLeaseEnd({94, 6});
  state.min_rent_unit() = 2;
  show(showMinimumRentPage, "{ESC}");
  // The lease years end in June. The first June on or after January 1990 is 6/90, and the rows run
  // from there to 6/94, which makes five, although the lease began in 1985.
  EXPECT_EQ(record.leaseSingle(lease_single::kRentYearCountOrInitialRent), 5.0f);
  EXPECT_EQ(m.row(7, 1, 8), "   6/ 90");
  EXPECT_EQ(m.row(7, 24), "Rent $/SF/Yr");
}

// Each row ends in the month of the lease end; the first in the first such
// month on or after the lease begin, or on or after the analysis start for a
// lease that began before it.
TEST_F(TenantPagesTest, RentPerLeaseYearFirstRowAndRowCount) {
  struct Case {
    const char* what;
    value_codes::YearMonth begin;
    value_codes::YearMonth end;
    value_codes::YearMonth analysisStart;  // year, month
    std::string firstRow;                  // columns 1..8 of row 7
    std::string lastRow;
    int rows;
  };
  // In the second case the analysis starts in July 1990, just after a lease year ended, so the
  // first row is 6/91 and only four remain. In the last case the lease is over before the analysis
  // starts, yet one row is still shown.
  const std::vector<Case> cases{
      {"began earlier, analysis from January", {85, 7}, {94, 6}, {90, 1}, "   6/ 90", "   6/ 94", 5},
      {"began earlier, analysis from July", {85, 7}, {94, 6}, {90, 7}, "   6/ 91", "   6/ 94", 4},
      {"began earlier, end month after the start month", {90, 3}, {94, 12}, {90, 6}, "  12/ 90", "  12/ 94", 5},
      {"begins with the analysis", {90, 6}, {95, 5}, {90, 6}, "   5/ 91", "   5/ 95", 5},
      {"begins after the analysis start", {91, 7}, {96, 6}, {90, 1}, "   6/ 92", "   6/ 96", 5},
      {"began earlier, year ends early in the year", {88, 11}, {95, 2}, {90, 1}, "   2/ 90", "   2/ 95", 6},
      {"ended before the analysis: one row", {85, 7}, {89, 6}, {90, 1}, "   6/ 90", "   6/ 90", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.setLeaseBegin(c.begin);
    record.setLeaseEnd(c.end);
    state.start_year() = static_cast<std::int16_t>(c.analysisStart.year);
    state.start_month() = static_cast<std::int16_t>(c.analysisStart.month);
    show(showMinimumRentPage, "{ESC}");
    EXPECT_EQ(record.leaseSingle(lease_single::kRentYearCountOrInitialRent), static_cast<float>(c.rows));
    EXPECT_EQ(m.row(7, 1, 8), c.firstRow);
    // The first lease year is on screen row 7, so the last of c.rows is on row 6 + c.rows and the
    // row after it must be blank.
    EXPECT_EQ(m.row(6 + c.rows, 1, 8), c.lastRow);
    EXPECT_EQ(m.row(7 + c.rows, 1, 8), "");
  }
}

// A three-year table uses S[2..4] and the final growth S[26]; S[5..25] are 0.
TEST_F(TenantPagesTest, ThreeLeaseYearsUseTheirOwnSinglesOnly) {
  record.setLeaseEnd({92, 12});
  // Fills the whole range with a nonzero value, so that the kept and the cleared singles can be
  // told apart. Lease year k is held in S[k + 1].
  for (int n = 2; n <= 26; ++n) record.setLeaseSingle(n, 7.0f);
  show(showMinimumRentPage, "{ESC}");
  EXPECT_EQ(record.leaseSingle(lease_single::kRentYearCountOrInitialRent), 3.0f);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(record.leaseSingle(n), 7.0f) << n;
  for (int n = 5; n <= 25; ++n) EXPECT_EQ(record.leaseSingle(n), 0.0f) << n;
  EXPECT_EQ(record.leaseSingle(lease_single::kRentGrowth), 7.0f);
}

// The rent unit by min_rent_unit; a project whose prologue never ran (0)
// shows the rents as dollars per square foot per year, as they are computed.
TEST_F(TenantPagesTest, RentUnitTextsAndTemplates) {
  struct Case {
    int unit;
    std::string yearRow;   // row 7 of the rent per lease year, rent 1000
    std::string stepUnit;  // the step form's unit at row 6, column 41
  };
  // Dollar amounts are shown whole, while the rents per square foot have two decimals. Units 0 and
  // 2 must give the same texts.
  const std::vector<Case> cases{
      {0, "  12/ 90       1000.00 Rent $/SF/Yr", "$/SF/Yr"},
      {1, "  12/ 90          1000 Rent $ Amount", "$ Amount"},
      {2, "  12/ 90       1000.00 Rent $/SF/Yr", "$/SF/Yr"},
      {3, "  12/ 90       1000.00 Rent $/SF/Mo", "$/SF/Mo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    state.min_rent_unit() = static_cast<std::int16_t>(c.unit);
    // The previous pass left the form at 2, so it is set back before the lease year rows are read.
    record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
    record.setLeaseSingle(lease_single::rentOfLeaseYear(1), 1000.0f);
    show(showMinimumRentPage, "{ESC}");
    EXPECT_EQ(m.row(7), c.yearRow);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    show(showMinimumRentPage, "{ESC}");
    EXPECT_EQ(m.row(6, 41), c.stepUnit);
  }
}

TEST_F(TenantPagesTest, RentPerLeaseYearInsertAndDelete) {
  for (int k = 1; k <= 5; ++k) record.setLeaseSingle(lease_single::rentOfLeaseYear(k), 100.0f * static_cast<float>(k));
  show(showMinimumRentPage, "{DOWN}{INS}{ESC}");
  std::vector<float> rents;
  for (int k = 1; k <= 5; ++k) rents.push_back(record.leaseSingle(lease_single::rentOfLeaseYear(k)));
  // Ins on the second row pushes the later rents down one row. The lease fixes the table at five
  // rows, so the last rent, 500, drops out.
  EXPECT_EQ(rents, (std::vector<float>{100, 0, 200, 300, 400}));
  show(showMinimumRentPage, "{DOWN}{DEL}{DEL}{ESC}");
  rents.clear();
  for (int k = 1; k <= 5; ++k) rents.push_back(record.leaseSingle(lease_single::rentOfLeaseYear(k)));
  // The first Del removes the blank row and the second removes 200. Each one moves the later rents
  // up and leaves a 0 at the end.
  EXPECT_EQ(rents, (std::vector<float>{100, 300, 400, 0, 0}));
}

TEST_F(TenantPagesTest, RentWithStepsByMonthsAndByDate) {
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  // Initial rent; step 1 after 6 months; step 2 switched to a date, June 1992.
  const std::string keys = "5000{ENTER}6{ENTER}5500{ENTER}{F1}6/92{ENTER}6000{ENTER}{ESC}";
  EXPECT_EQ(show(showMinimumRentPage, keys), PageMove::ABANDON);
  EXPECT_EQ(record.leaseSingle(lease_single::kRentYearCountOrInitialRent), 5000.0f);
  // The page keeps the number of steps itself as they are typed.
  EXPECT_EQ(record.leaseSingle(lease_single::kRentStepCount), 2.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(1)), 6.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepRent(1)), 5500.0f);
  // A date is stored as the year plus the month divided by 100, so June 1992 is 92.06. A month
  // offset is a plain number, such as the 6 of step 1.
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(2)), 92.06f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepRent(2)), 6000.0f);
  EXPECT_EQ(m.row(6, 31, 9), "     5000");
  EXPECT_EQ(m.row(1, 1, 15), " LEASORIA +gold");
  EXPECT_EQ(m.row(9, 13, 10), "  6 Months");
  EXPECT_EQ(m.row(10, 10, 9), "on  6/ 92");
}

// The prompt lines of both rent forms: the lease years offer Ins or Del (the
// final growth rate neither); a step's time tells what F1 does.
TEST_F(TenantPagesTest, RentPagePromptLines) {
  struct Case {
    float form;
    std::string keys;
    std::string prompt;
  };
  const std::vector<Case> cases{
      {1.0f, "", "Enter  9 numeric characters, or [F1] to enter by reference, Ins or Del"},
      {1.0f, "{UP}", "Enter  6 numeric characters, or [F1] to enter by reference"},
      {2.0f, "{DOWN}", "Enter  3 integer characters, Ins, Del, [F1] to enter date"},
      {2.0f, "{DOWN}{F1}", "Enter the date as month/year, Ins, Del, [F1] to enter month offset"},
  };
  // The page is called directly because the script is meant to run out: the exception stops it
  // while it waits for a key, and row 25 still holds the prompt of the current field.
  TenantInput input{m.session, *engine, settings, entry, record};
  for (const Case& c : cases) {
    record.setLeaseSingle(lease_single::kMinimumRentForm, c.form);
    m.type(c.keys);
    EXPECT_THROW(showMinimumRentPage(input), KeyScriptExhausted);
    EXPECT_EQ(m.row(25), c.prompt) << c.keys;
  }
  // The step switched to a date shows "on " before its template.
  EXPECT_EQ(m.row(9, 10), "on __/___" + std::string(12, ' ') + std::string(9, '_'));
}

// An empty step shows the template of its time's form, and F1 switches the
// form there and back; the field takes three digits of months or a date.
TEST_F(TenantPagesTest, EmptyStepTimesShowTheirTemplates) {
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  TenantInput input{m.session, *engine, settings, entry, record};
  m.type("{DOWN}");
  EXPECT_THROW(showMinimumRentPage(input), KeyScriptExhausted);
  EXPECT_EQ(m.row(9, 10, 20), "   ___ Months");
  EXPECT_EQ(m.row(10, 10, 20), "");  // only the first empty step shows
  // F1 twice must return to the months template, and the prompt with it.
  m.type("{DOWN}{F1}{F1}");
  EXPECT_THROW(showMinimumRentPage(input), KeyScriptExhausted);
  EXPECT_EQ(m.row(9, 10, 20), "   ___ Months");
  EXPECT_EQ(m.row(25), "Enter  3 integer characters, Ins, Del, [F1] to enter date");
  // Months take three digits at most; a date is typed as month/year.
  show(showMinimumRentPage, "{DOWN}1234{ENTER}{ESC}");
  // The fourth digit is not taken, so 1234 becomes 123.
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(1)), 123.0f);
  EXPECT_EQ(m.row(9, 10, 20), "   123 Months");
  show(showMinimumRentPage, "{DOWN}{F1}7/92{ENTER}{ESC}");
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(1)), 92.07f);
  EXPECT_EQ(m.row(9, 10, 20), "on  7/ 92");
}

TEST_F(TenantPagesTest, RentStepsInsertAndDelete) {
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  record.setLeaseSingle(lease_single::kRentStepCount, 3.0f);
  for (int k = 1; k <= 3; ++k) {
    record.setLeaseSingle(lease_single::stepTime(k), 6.0f * static_cast<float>(k));
    record.setLeaseSingle(lease_single::stepRent(k), 100.0f * static_cast<float>(k));
  }
  // The steps were 6, 12 and 18 months. The inserted blank step becomes step 2 and is counted at
  // once, so 12 and 18 move to steps 3 and 4, each with its rent.
  show(showMinimumRentPage, "{DOWN}{DOWN}{INS}{ESC}");
  EXPECT_EQ(record.leaseSingle(lease_single::kRentStepCount), 4.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(2)), 0.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(3)), 12.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepRent(4)), 300.0f);
  // Removes the blank step, then the step of 12 months. What was step 3 at the start is now step
  // 2, and the places left behind are zeroed.
  show(showMinimumRentPage, "{DOWN}{DOWN}{DEL}{DEL}{ESC}");
  EXPECT_EQ(record.leaseSingle(lease_single::kRentStepCount), 2.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(2)), 18.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepRent(2)), 300.0f);
  EXPECT_EQ(record.leaseSingle(lease_single::stepTime(3)), 0.0f);
}

// --------------------------------------------------------- option page

TEST_F(TenantPagesTest, OptionPageMarksWhatTheRecordHolds) {
  struct Case {
    int nextOption;
    float firstLength;
    int markedRow;
  };
  // A link to an option record marks the option line, a first renewal length marks the renewals,
  // and with neither the lease expires. Both values are set in each case because the record is
  // shared.
  for (const Case& c : {Case{5, 0.0f, 8}, Case{0, 0.0f, 9}, Case{0, 3.0f, 7}}) {
    record.setNextOption(c.nextOption);
    record.setRenewal(0, renewal_attribute::kTermLength, c.firstLength);
    EXPECT_EQ(show(showOptionRenewalPage, "{PGUP}"), PageMove::PREVIOUS);
    EXPECT_EQ(m.row(c.markedRow, 35, 3), "[X]") << c.markedRow;
  }
  EXPECT_EQ(m.row(7, 19), "Will this lease [X] have speculative renewals");
  EXPECT_EQ(m.row(8, 35), "[ ] have an option period");
  EXPECT_EQ(m.row(9, 35), "[ ] expire");
}

TEST_F(TenantPagesTest, OptionPeriodRefusedForAReferenceTenant) {
  entry.tenant_class = TenantClass::REFERENCE;
  entry.current_reference = 1;
  record.setRenewal(0, renewal_attribute::kTermLength, 3.0f);  // the cursor starts on the renewals
  // The refused choice leaves the page open, so Home is still read and decides the result.
  EXPECT_EQ(show(showOptionRenewalPage, "{DOWN}{ENTER}{HOME}"), PageMove::FIRST_PAGE);
  EXPECT_EQ(m.row(8, 35), "[ ] Reference Tenants not allowed options");
  EXPECT_EQ(m.row(3), std::string(27, ' ') + "Reference Tenant #1 BAKERY");
}

TEST_F(TenantPagesTest, SpeculativeRenewalsOnANewTenantGoToTheTerms) {
  state.entry_mode() = mode::FIRST_ENTRY;
  entry.menu_choice = TenantMenuChoice::CREATE;
  EXPECT_EQ(show(showOptionRenewalPage, "{ENTER}"), PageMove::RENEWAL_TERMS);
  // Choosing renewals for a new tenant only moves on to the next page; no tenant file has been
  // written yet.
  EXPECT_FALSE(m.drives.exists("C:ABCD.LRT"));
}

// --------------------------------------------------------- renewal terms

TEST_F(TenantPagesTest, RenewalTermsAreSettledWhenThePageIsEntered) {
  record.setRenewal(0, renewal_attribute::kTermLength, 1.06f);
  // The vacancy and the market answer set here for term 1 are out of range and are set to 0 on
  // entry. The length of 45 below is treated the same way, while the valid market answer beside it
  // is kept.
  record.setRenewal(0, renewal_attribute::kVacantMonths, 1500.0f);
  record.setRenewal(0, renewal_attribute::kWentToMarket, 2.0f);
  record.setRenewal(1, renewal_attribute::kTermLength, 45.0f);
  record.setRenewal(1, renewal_attribute::kWentToMarket, 1.0f);
  record.setRenewal(2, renewal_attribute::kTermLength, 3.0f);
  record.setRenewal(2, renewal_attribute::kCommissions, 1.0f);
  record.setRenewal(2, renewal_attribute::kSquareFootage, 1200.0f);
  EXPECT_EQ(show(showRenewalTermPage, "{PGDN}"), PageMove::NEXT);
  EXPECT_EQ(record.renewal(0, renewal_attribute::kVacantMonths), 0.0f);
  EXPECT_EQ(record.renewal(0, renewal_attribute::kWentToMarket), 0.0f);
  EXPECT_EQ(record.renewal(1, renewal_attribute::kTermLength), 0.0f);
  EXPECT_EQ(record.renewal(1, renewal_attribute::kWentToMarket), 1.0f);
  // Counts the terms that have a length, not the position of the last one: term 2 was reset to 0,
  // so terms 1 and 3 make two.
  EXPECT_EQ(record.leaseInt(lease_int::kRenewalTermCount), 2);
  EXPECT_EQ(m.row(5, 3, 28), "Underlying Lease ends 12/ 94");
  // A length is years plus months divided by 100, so 1.06 is 1 year 6 months. Each term takes two
  // screen rows, which puts terms 1, 2 and 3 on rows 8, 10 and 12.
  EXPECT_EQ(m.row(8, 17, 9), " 1Yr  6Mo");
  EXPECT_EQ(m.row(10, 17, 9), "  none");
  EXPECT_EQ(m.row(12, 32, 6), "  1200");
  EXPECT_EQ(m.row(12, 47, 6), "[X][ ]");
  EXPECT_EQ(m.row(12, 54, 6), "[ ][X]");
}

TEST_F(TenantPagesTest, ARenewalLengthOf45YearsIsStoredAsZero) {
  record.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  show(showRenewalTermPage, "45{ENTER}{ESC}");
  EXPECT_EQ(record.renewal(0, renewal_attribute::kTermLength), 0.0f);
  EXPECT_EQ(record.leaseInt(lease_int::kRenewalTermCount), 0);
  // 10.03 is 10 years 3 months, and 12 is the vacancy. The bare Enters after them pass through the
  // remaining fields, and commissions and alterations end up as 1.
  show(showRenewalTermPage, "10.03{ENTER}12{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ESC}");
  EXPECT_EQ(record.renewal(0, renewal_attribute::kTermLength), 10.03f);
  EXPECT_EQ(record.renewal(0, renewal_attribute::kVacantMonths), 12.0f);
  EXPECT_EQ(record.renewal(0, renewal_attribute::kCommissions), 1.0f);
  EXPECT_EQ(record.renewal(0, renewal_attribute::kAlterations), 1.0f);
  EXPECT_EQ(record.leaseInt(lease_int::kRenewalTermCount), 1);
}

TEST_F(TenantPagesTest, RenewalTermRowsStayWithinTheAnalysis) {
  // The analysis runs 1990..1999; the lease ends in 1994; two terms of four
  // years take it to December 2002: the third term would begin after the analysis.
  record.setRenewal(0, renewal_attribute::kTermLength, 4.0f);
  record.setRenewal(1, renewal_attribute::kTermLength, 4.0f);
  show(showRenewalTermPage, "{ESC}");
  EXPECT_EQ(m.row(8, 3, 6), "Term 1");
  EXPECT_EQ(m.row(10, 3, 6), "Term 2");
  EXPECT_EQ(m.row(12), "");
}

TEST_F(TenantPagesTest, RenewalTermInsertAndDeleteMoveOnlyTheTerms) {
  record.setRenewal(0, renewal_attribute::kTermLength, 1.0f);
  record.setRenewal(1, renewal_attribute::kTermLength, 2.0f);
  record.setRenewal(1, renewal_attribute::kVacantMonths, 3.0f);
  record.setRenewal(1, renewal_attribute::kRentMethod, 2.0f);  // R(1, 1): a renewal rent parameter
  show(showRenewalTermPage, "{DOWN}{INS}{ESC}");
  EXPECT_EQ(record.renewal(1, renewal_attribute::kTermLength), 0.0f);
  EXPECT_EQ(record.renewal(2, renewal_attribute::kTermLength), 2.0f);
  EXPECT_EQ(record.renewal(2, renewal_attribute::kVacantMonths), 3.0f);
  // The rent method has the same term index but belongs to another page, so it must not move with
  // the inserted row.
  EXPECT_EQ(record.renewal(1, renewal_attribute::kRentMethod), 2.0f);
  EXPECT_EQ(record.leaseInt(lease_int::kRenewalTermCount), 2);
  // Deletes term 1, so the blank term moves up to the first place and the 2 years to the second.
  // The count falls to 1, since the blank term is not counted.
  show(showRenewalTermPage, "{DEL}{ESC}");
  EXPECT_EQ(record.renewal(0, renewal_attribute::kTermLength), 0.0f);
  EXPECT_EQ(record.renewal(1, renewal_attribute::kTermLength), 2.0f);
  EXPECT_EQ(record.leaseInt(lease_int::kRenewalTermCount), 1);
}

TEST_F(TenantPagesTest, RenewalTermHelpNamesTheRulesThatTakeAReference) {
  const auto& files = test::shippedScreenFiles();
  // Help pages have a fixed 1520 bytes and count from 1, so page 11 begins at byte 15200. Each
  // phrase has to stand unbroken within that page to be found.
  const std::string help(files.help.begin() + 10 * 1520, files.help.begin() + 11 * 1520);  // page 11
  EXPECT_NE(help.find("rule 1 and rules 3 and 4 take the market"), std::string::npos);
  EXPECT_NE(help.find("a market amount of 0"), std::string::npos);
  EXPECT_NE(help.find("Rule 2 takes a market rate reference or an amount"), std::string::npos);
}

}  // namespace
}  // namespace lr
