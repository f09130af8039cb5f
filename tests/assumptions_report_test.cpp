/*
 * Checks the assumptions report at rising levels: single phrases, recovery descriptions, one
 * tenant's terms, the project sections, and at last the whole program driven by typed keys. The
 * lower levels print into a RecordingSink and compare exact lines, blank ones included. The
 * program tests run LRRPTTA1 on a test machine, then read the report file or the screen and the
 * name of the program that follows. The functions that build expected text are shared: a block
 * proven by a direct call is used again inside the full report, so a change of wording touches
 * both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assumptions_project.h"
#include "reports/assumption_sections.h"
#include "reports/assumption_terms.h"
#include "reports/assumption_words.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using namespace assumptions;
using test::AssumptionsProject;
using test::recoveryOf;
using test::RecordingSink;

using Lines = std::vector<std::string>;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Fills with blanks up to the width, and cuts a longer text, as names and descriptions stand in
// fields of fixed width.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// Strings the parts together in the order given. Nothing is put between them, so each part must
// carry its own blank lines.
Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Two empty lines, the heading, its underline and an empty line.
Lines heading(const std::string& text) { return {"", "", text, dashes(static_cast<int>(text.size())), ""}; }

// Lines that differ are easier to read one by one.
void expectLines(const Lines& actual, const Lines& expected) {
  // The loop stops at the shorter list, so no index runs past an end; the size check after it
  // reports lines that are extra or lacking. Since these are EXPECT checks, a failure still lets
  // the remaining lines be compared.
  for (std::size_t k = 0; k < std::min(actual.size(), expected.size()); ++k) {
    EXPECT_EQ(actual[k], expected[k]) << "line " << k + 1;
  }
  EXPECT_EQ(actual.size(), expected.size());
}

// ------------------------------------------------------------ words

TEST(AssumptionWords, DepreciationClassesInWords) {
  // Classes 1 to 9 are the ACRS lives and 10 to 18 the straight-line ones in the same order: 1 and
  // 10 are both 3 years, 9 and 18 both 19. Class 19 is expensed. The values 0 and 20 lie just
  // outside the range on each side and fall back to life of asset.
  const std::vector<std::pair<int, std::string>> cases{
      {1, "DEPRECIATED ON A 3 YEAR ACRS BASIS FOR TAX PURPOSES"},
      {4, "DEPRECIATED ON A 10 YEAR ACRS BASIS FOR TAX PURPOSES"},
      {9, "DEPRECIATED ON A 19 YEAR ACRS BASIS FOR TAX PURPOSES"},
      {10, "DEPRECIATED ON A 3 YEAR S/L BASIS FOR TAX PURPOSES"},
      {16, "DEPRECIATED ON A 15 YEAR S/L BASIS FOR TAX PURPOSES"},
      {18, "DEPRECIATED ON A 19 YEAR S/L BASIS FOR TAX PURPOSES"},
      {19, "EXPENSED FOR TAX PURPOSES"},
      {0, "DEPRECIATED ON A LIFE OF ASSET BASIS FOR TAX PURPOSES"},
      {20, "DEPRECIATED ON A LIFE OF ASSET BASIS FOR TAX PURPOSES"},
  };
  for (const auto& [depreciationClass, words] : cases) {
    EXPECT_EQ(depreciationClassWords(depreciationClass), words) << depreciationClass;
  }
}

TEST(AssumptionWords, YearMonthDatesTakeTheirMonthByRounding) {
  // 80.02 is held as 80.0199..., whose hundredths truncate to 1.
  EXPECT_EQ(dateText(80.02f), " 2/1980");
  // Whole years are added to 1900, so 100.12 is December 2000. A month below ten gets a leading
  // blank, which keeps dates in a column.
  EXPECT_EQ(dateText(96.01f), " 1/1996");
  EXPECT_EQ(dateText(97.11f), "11/1997");
  EXPECT_EQ(dateText(100.12f), "12/2000");
}

// A reference is a negative whole number within the list. It fails when the entry does not exist
// (-3 with two rates), when it has a fraction (-1.5), and for plain entry numbers when it is 0,
// negative or past the end. In these cases the text still prints, with question marks in place of
// the name.
TEST(AssumptionWords, NumbersThatNameNoEntryPrintThePlaceholder) {
  AssumptionsProject p;
  const ProjectLists lists = p.lists();
  EXPECT_EQ(marketRateReference(lists, -2.0f), "MARKET RATE MKT2");
  EXPECT_EQ(marketRateReference(lists, -3.0f), "MARKET RATE ????");   // two market rates
  EXPECT_EQ(marketRateReference(lists, -40.0f), "MARKET RATE ????");  // no reference at all
  EXPECT_EQ(growthRateReference(lists, -1.5f), "GROWTH RATE ????");
  EXPECT_EQ(mnemonicOf(lists, MnemonicList::EXPENSES, 0), "????");
  // A code entry is a fixed 26 characters: the number in 5, a dash between blanks, and the name in
  // 18. The trailing blanks are part of the expected text here and in the sections further down.
  EXPECT_EQ(codeText(lists.cost_centers, 1), "  501 - CAM POOL          ");
  EXPECT_EQ(codeText(lists.cost_centers, 2), "????");
  EXPECT_EQ(codeText(lists.primary_classes, -1), "????");
  EXPECT_EQ(monthNameText(13), "????");
}

TEST(AssumptionWords, AmountsInTheRentAndSalesUnits) {
  // The fixture's units are 2 for both rents and sales. The test changes its own copy of the
  // lists, so the project itself stays as it was.
  AssumptionsProject p;
  ProjectLists lists = p.lists();
  EXPECT_EQ(rentValueText(lists, 20.0f), "  20.00/SF/YR");
  EXPECT_EQ(salesValueText(lists, 300.0f), "  300.00/SF/YR");
  lists.min_rent_unit = 1;
  lists.sales_volume_unit = 3;
  EXPECT_EQ(rentValueText(lists, 24000.0f), "    24,000/YEAR ");
  EXPECT_EQ(salesValueText(lists, 25.0f), "   25.00/SF/MO");
  // A reference is recognised before the unit is applied: -1 names MKT1 although the unit is now
  // an amount per year.
  EXPECT_EQ(rentValueText(lists, -1.0f), "MARKET RATE MKT1");
  // A unit outside the known ones keeps the amount and marks just the unit as unknown.
  lists.min_rent_unit = 0;
  EXPECT_EQ(rentValueText(lists, 500.0f), "       500????");
}

// ------------------------------------------------------------ recoveries

struct RecoveryCase {
  // Printed when a case fails, since all cases run in one test.
  std::string name;
  RecoveryBlock block;
  Lines lines;
};

// Runs each recovery method through describeRecovery and compares the full wording. Element 0
// selects the method, and the same element number means different things under different methods,
// so each block must be read with its method in mind. Elements not listed keep the default of a
// new RecoveryBlock.
TEST(DescribeRecovery, EveryMethodInWords) {
  AssumptionsProject p;
  const ProjectLists lists = p.lists();
  // Two blocks to trace. Growth: element 1 = 5 gives five years in elements 2 to 6; year 4 is zero
  // and gets no line, while year 3 holds -99 and continues the prior term. Combination: the digits
  // of 13500 are operators for the figures from element 3 on, so 1 adds 2.50, 3 sets a floor of
  // 1,000 and 5 a stop of MKT2. In 20000 the second digit is 0, so its figure 1.00 prints after
  // question marks.
  const std::vector<RecoveryCase> cases{
      {"cpi with an index value, a base rent, an amount cap and monthly cash",
       recoveryOf({{0, 1}, {1, 1}, {2, 130.5f}, {3, 15}, {4, 50}, {6, 2000}, {7, 4}, {8, 11}}),
       {"CPI RENTAL ADJUSTMENT BASED ON AN INDEX OF MARKET RATE MKT1", "WITH A BASE VALUE OF 130.50",
        "ACTING ON  50.00% OF THE BASE RENT OF   15.00/SF/YR", "WITH A CAP OF      2,000/YEAR",
        "AND CONTINUOUS ANNUAL GROWTH", "MONTHLY PAYMENT ON A CASH BASIS USING A CALENDAR YEAR COMPUTATION",
        "CHARGED IN LIEU OF OVERAGE RENT FOR RETAIL LEASES"}},
      {"cpi on the rent without grace, a cumulative cap",
       recoveryOf({{0, 1}, {1, 2}, {3, -99}, {4, 100}, {6, 12}, {7, 2}}),
       {"CPI RENTAL ADJUSTMENT BASED ON AN INDEX OF MARKET RATE MKT2",
        "WITH A BASE  OF THE INDEX VALUE IN THE OCCUPANCY YEAR", "ACTING ON 100.00% OF THE OCCUPANCY YEAR RENT (NO GRACE)",
        "WITH A CUMULATIVE CAP OF  12.00%", "AND CONTINUOUS ANNUAL GROWTH",
        "MONTHLY PAYMENT ON A CASH BASIS USING A LEASE YEAR COMPUTATION",
        "NOT CHARGED IN LIEU OF OVERAGE RENT FOR RETAIL LEASES"}},
      {"pro rata share by an absolute percentage, a fiscal year, a per-foot cap and a base per foot",
       recoveryOf({{0, 2}, {1, 1}, {2, 12.5f}, {3, 1}, {4, 2.5f}, {5, 1}, {7, 6}, {8, 4.5f}, {9, 1}}),
       {"ASSIGNED TO COST CENTER   501 - CAM POOL          ", "PRO RATA SHARE RECOVERY OF EXPENSE CAME",
        "BASED ON AN ABSOLUTE PERCENTAGE OF  12.50%", "CALCULATED ON AN ACCRUAL BASIS WITH A JUN FISCAL YEAR EXPENSE",
        "WITH A CAP OF  4.50/SF/YEAR", "AND A BASE OF    2.50/SF MULTIPLIED BY AREA MEASURE NRA1"}},
      {"pro rata share on the alternate measure, cash, a percentage cap, a market-rate base",
       recoveryOf({{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1}, {8, -5}}),
       {"PRO RATA SHARE RECOVERY OF EXPENSE CAME", "PRO RATED ON TENANT ALTERNATE MEASURE OVER AREA MEASURE NRA1",
        "CALCULATED ON A CASH BASIS", "WITH A CAP OF   5.00%/YEAR",
        "AND A BASE OF MARKET RATE MKT1 MULTIPLIED BY AREA MEASURE NRA1"}},
      {"pro rata share passed through, an amount cap, the occupancy year and an amount base",
       recoveryOf({{0, 2}, {1, 1}, {2, 1}, {3, 3}, {4, 1}, {6, 2}, {8, 1500}}),
       {"PRO RATA SHARE RECOVERY OF EXPENSE CAME", "PRO RATED ON TENANT SQUARE FOOTAGE OVER AREA MEASURE NRA1",
        "CALCULATED ON A STANDARD PASSTHROUGH BASIS", "WITH A CAP OF      1,500/YEAR",
        "AND A BASE OF THE EXPENSE VALUE IN THE OCCUPANCY YEAR+1"}},
      {"pro rata share with an amount as its base",
       recoveryOf({{0, 2}, {1, 1}, {2, 1}, {4, 12000}}),
       {"PRO RATA SHARE RECOVERY OF EXPENSE CAME", "PRO RATED ON TENANT SQUARE FOOTAGE OVER AREA MEASURE NRA1",
        "CALCULATED ON AN ACCRUAL BASIS WITH A CALENDAR YEAR EXPENSE", "WITH NO CAP",
        "AND A BASE AMOUNT OF     12,000"}},
      {"amounts with growth: an amount, a rate, continued, a reference; a per-foot cap",
       recoveryOf({{0, 3}, {1, 5}, {2, 1200}, {3, 1.25f}, {4, -99}, {5, 0}, {6, -2}, {7, 3}, {8, -1}}),
       {"RECOVERY OF AMOUNTS OR RATES GROWING AT A RATE", "YEAR 1 VALUE -      1,200", "YEAR 2 VALUE -    1.25/SF",
        "YEAR 3 VALUE - CONTINUED FROM PRIOR TERM", "YEAR 5 VALUE - MARKET RATE MKT2",
        "THEREAFTER - GROWING AT GROWTH RATE GR01", "CAP          -    3.00/SF"}},
      {"amounts with growth without a cap", recoveryOf({{0, 3}, {1, 1}, {2, 500}, {8, 4}}),
       {"RECOVERY OF AMOUNTS OR RATES GROWING AT A RATE", "YEAR 1 VALUE -        500",
        "THEREAFTER - GROWING AT   4.00%", "CAP          - NONE"}},
      {"rates in combination: add, floor, stop; the factor alone",
       recoveryOf({{0, 4}, {1, 1}, {2, 13500}, {3, 2.5f}, {4, 1000}, {5, -2}, {8, 1}}),
       {"RECOVERY OF AMOUNTS OR RATES IN COMBINATION", "ADD    2.50/SF", "WITH A FLOOR OF      1,000",
        "WITH A STOP OF MARKET RATE MKT2", "WITH RATES MULTIPLIED BY A FACTOR OF   1.00"}},
      {"rates in combination by square footage; a line without an operator",
       recoveryOf({{0, 4}, {2, 20000}, {3, 4}, {4, 1}, {8, 1.5f}}),
       {"RECOVERY OF AMOUNTS OR RATES IN COMBINATION", "SUBTRACT    4.00/SF", "????    1.00/SF",
        "WITH RATES MULTIPLIED BY TENANT SQUARE FOOTAGE AND A FACTOR OF   1.50"}},
      {"global escalation with a member the project does not hold",
       recoveryOf({{0, 5}, {1, 3}, {2, 1}, {3, 0}, {4, 2}}),
       {"GLOBAL GROUPING", "GLOBAL RECOVERY GTAX", "GLOBAL RECOVERY ????"}},
      {"percent of rents", recoveryOf({{0, 6}, {2, 2}, {3, 1}}), {"  2.00% OF RENTS"}},
      {"percent of an expense", recoveryOf({{0, 6}, {2, 1.5f}, {3, 2}, {4, 1}}), {"  1.50% OF EXPENSE CAME"}},
      {"percent of sales", recoveryOf({{0, 6}, {2, 7}}), {"  7.00% OF SALES"}},
      {"direct input by lease years, one of them in 2001",
       recoveryOf({{0, 7}, {1, 5.5f}, {2, 0}, {3, -1}, {6, 19695}, {7, 0}, {8, 1}}),
       {"DIRECT INPUT OF AMOUNTS OR RATES", "1995 LEASE YEAR VALUE -  5.50/SF", "1996 LEASE YEAR VALUE -  0.00/SF",
        "2001 LEASE YEAR VALUE - MARKET RATE MKT1"}},
      {"direct input: a recurring charge",
       recoveryOf({{0, 7}, {1, 250}, {2, 3}, {3, 6}, {4, 4}, {8, 2}}),
       {"DIRECT INPUT OF AMOUNTS OR RATES", "RECURRING CHARGE:        250 EVERY  6 MONTHS  4 TIME(S), START MONTH: 3"}},
      {"no method", recoveryOf({{0, 0}, {9, 7}}), {"ASSIGNED TO COST CENTER ????", "????"}},
  };
  for (const RecoveryCase& c : cases) {
    RecordingSink sink;
    describeRecovery(sink, lists, c.block);
    EXPECT_EQ(sink.lines, c.lines) << c.name;
    // Each line is reserved on its own as a block of one, so a page may break between any two
    // lines of a recovery. The count must equal the number of lines printed.
    EXPECT_EQ(sink.blocks, std::vector<int>(c.lines.size(), 1)) << c.name;
  }
}

// ------------------------------------------------------------ tenant terms

const std::string kRule(79, '-');
// The three lines are reserved as one block, which the office test checks. They are printed even
// when no renewal term falls inside the analysis, as for the office tenant.
const Lines kRenewalHeader{
    "         LENGTH     VACANT    SQ FT   MONTHS OF",
    "TERM  YEARS.MONTHS  MONTHS  INCREASE  FREE RENT  COMMISSIONS  ALTERATIONS",
    "----  ------------  ------  --------  ---------  -----------  -----------",
};

// Tenant 1: steps of 12 months and July 1997; free rent that does not free
// the recoveries; a pro rata share; half the alterations depreciated as
// 5-year property; a renewal after a lease that ends with the analysis, so
// the renewal table has no rows.
Lines officeLines() {
  // Expected text of officeTenant, to be read beside the builder. The lease fills the analysis, so
  // the table has its header and no rows, yet rents, recoveries, commissions and alterations of
  // the renewals are still described. A blank line before a group belongs to that group, not to
  // the one above.
  return joined({
      {"", kRule, "", "#  1 - SUITE 100     , ACME LAW          ", "BASE LEASE DATES:      1/1995 TO 12/1999",
       "TYPE OF TENANT:        OFFICE", "SQUARE FOOTAGE:         2,000", "MARKET RATE: MARKET RATE MKT1",
       "SUBJECT TO VACANCY ALLOWANCE",
       "", "MINIMUM RENT:", "INITIAL RENT -   20.00/SF/YR", "CHANGING TO  -   21.00/SF/YR ON  1/1996 ( 12 MONTHS)",
       "CHANGING TO  - MARKET RATE MKT1 ON  7/1997", "WITH  3 MONTHS OF FREE RENT", "",
       "RECAPTURES: NONE",
       "", "RECOVERIES:", "", "CAM SHARE         ", "ASSIGNED TO COST CENTER   501 - CAM POOL          ",
       "PRO RATA SHARE RECOVERY OF EXPENSE CAME", "PRO RATED ON TENANT SQUARE FOOTAGE OVER AREA MEASURE NRA1",
       "CALCULATED ON AN ACCRUAL BASIS WITH A CALENDAR YEAR EXPENSE", "WITH NO CAP",
       "AND A BASE OF ZERO FOR A COMPLETE PASSTHROUGH",
       "", "COMMISSIONS: STANDARD METHOD #1", "PAYOUT:       CASHED OUT",
       "", "ALTERATIONS:   10.00/SF", "PAYOUT:       STANDARD METHOD #2",
       "DEPRECIATION:  50.00% LIFE OF ASSET WITH BALANCE DEPRECIATED ON A 5 YEAR ACRS BASIS FOR TAX PURPOSES", "",
       "SPECULATIVE RENEWALS:", ""},
      kRenewalHeader,
      {"", "RENEWAL MINIMUM RENT:", " 95.00% OF HIGHER OF 100.00% OF FINAL EFFECTIVE RENT, MARKET RATE MKT1",
       "MULTIPLIED BY  1.100, OR FINAL RENT GROWING AT GROWTH RATE GR01", "FROM DATE OF ESTABLISHMENT",
       "INCREASING AT   2.00% PER YEAR DURING EACH RENEWAL TERM", "WITH PERCENTAGE STEPS OF", " 3.00 AFTER MONTH 12",
       "FINAL EFFECTIVE RENT IS LAST MINIMUM PLUS OVERAGE PLUS RECOVERY CC: 1",
       "", "RENEWAL RECOVERIES:", "FREE MONTH(S) FOR ALL RECOVERIES ASSIGNED TO COST CENTER(S):",
       "  501 - CAM POOL          ",
       "", "CPI ESCALATION    ", "CPI RENTAL ADJUSTMENT BASED ON AN INDEX OF MARKET RATE MKT2",
       "WITH A BASE  OF THE INDEX VALUE IN THE OCCUPANCY YEAR+1", "ACTING ON 100.00% OF THE OCCUPANCY YEAR BASE RENT",
       "WITH A CAP OF   5.00%/YEAR", "ADJUSTMENTS EVERY  12 MONTHS,  3 TIME(S) BEFORE CONTINUOUS ANNUAL GROWTH OCCURS",
       "LUMP SUM PAYMENT ON AN ACCRUAL BASIS USING A LEASE YEAR COMPUTATION",
       "NOT CHARGED IN LIEU OF OVERAGE RENT FOR RETAIL LEASES",
       "", "RENEWAL COMMISSIONS:       5,000", "RENEWAL PAYOUT:       STANDARD METHOD #1",
       "", "RENEWAL ALTERATIONS:  MARKET RATE MKT2 ", "RENEWAL PAYOUT:       CASHED OUT",
       "RENEWAL DEPRECIATION:  80.00% LIFE OF ASSET ( 10.00% EXPENSED) WITH BALANCE EXPENSED FOR TAX PURPOSES"},
  });
}

// Tenant 2: the base record (rent per lease year, sales with yearly growth
// of +5% and -5%, a dated breakpoint change, two overage tiers, a fixed
// recapture), then its option record with its own percentage rent and, as
// the last record of the chain, the renewals: the lease ends December 1998,
// one year before the analysis, so only the first of the two terms is listed.
Lines retailLines() {
  // Follows the chain in order. The option prints its own dates and area but no tenant type, class
  // or vacancy line, although its record holds a type and a class. Its sales growth was never set
  // and reads as 0.00 percent. The renewal part comes once, after the option, and the row of term
  // 1 shows NO for alterations because just the commissions cell was set.
  return joined({
      {"", kRule, "", "#  2 - BOOK NOOK         ", "BASE LEASE DATES:      1/1995 TO 12/1996",
       "TYPE OF TENANT:        RETAIL", "SQUARE FOOTAGE:         1,500",
       "PRIMARY CODE:           " + std::string("  101 - RETAIL            "), "SUBJECT TO VACANCY ALLOWANCE",
       "", "MINIMUM RENT:", "1995 VALUE -   18.00/SF/YR", "1996 VALUE -   19.00/SF/YR",
       "THEREAFTER - GROWING AT   3.00%", "",
       "PERCENTAGE RENT:", "INITIAL SALES -   300.00/SF/YR", "1995 SALES    -   5.00%+", "1996 SALES    -   5.00%-",
       "THEREAFTER    - GROWING AT GROWTH RATE GR01", "INITIAL BREAKPOINT - NATURAL",
       "CHANGING TO        -   250.00/SF/YR ON  1/1996", "  6.00% OF OVERAGE TO A CEILING OF   400.00/SF/YR",
       "  4.00% OF OVERAGE TO AN UNLIMITED CEILING", "",
       "RECAPTURES:", "", "TAX RECAPTURE     ", "RECAPTURE OF A FIXED AMOUNT", "PERCENT OF OVERAGE  -     50.00%",
       "AMOUNT PER YEAR     -      1,000", "NUMBER OF YEARS     -" + blanks(10) + "3",
       "", "RECOVERIES: NONE",
       "", "COMMISSIONS: NONE", "PAYOUT:       CASHED OUT",
       "", "ALTERATIONS: NONE", "PAYOUT:       CASHED OUT", "DEPRECIATION: 100% LIFE OF LEASE", "",
       // The option record.
       "", "OPTION 1 DATES:" + blanks(8) + "1/1997 TO 12/1998", "SQUARE FOOTAGE:         1,600",
       "", "MINIMUM RENT:", "INITIAL RENT -   22.00/SF/YR", "",
       "PERCENTAGE RENT:", "INITIAL SALES - CONTINUED FROM PRIOR TERM", "THEREAFTER    - GROWING AT   0.00%",
       "WITH A NATURAL BREAKPOINT PLUS MINIMUM RENT", "  5.00% OF OVERAGE TO AN UNLIMITED CEILING", "",
       "RECAPTURES: NONE",
       "", "RECOVERIES:", "", "  2.00% OF RENTS",
       "", "COMMISSIONS:   4.00%", "PAYOUT:       STANDARD METHOD #1",
       "", "ALTERATIONS: STANDARD", "PAYOUT:       CASHED OUT", "DEPRECIATION: 100% LIFE OF LEASE", "",
       "SPECULATIVE RENEWALS:", ""},
      kRenewalHeader,
      // Term 1: 5.00 years, 2 vacant months, 10% more area, 1 free month, commissions, no alterations.
      {std::string("  1       5.00      ") + "   2    " + " 10.00% " + "       1   " + "      YES      " + "     NO",
       "", "RENEWAL MINIMUM RENT:",
       "MARKET RATE MKT2 MULTIPLIED BY  1.000 GROWING AT   3.00% FROM YEAR 0 OR FINAL EFFECTIVE RENT",
       "FINAL EFFECTIVE RENT IS LAST MINIMUM PLUS OVERAGE ",
       "", "RENEWAL PERCENTAGE RENT:", "SALES WILL BE REESTABLISHED ONLY IF THE TENANT GOES TO MARKET SUCH THAT",
       "SALES ARE 100.00% OF PRIOR SALES", "OVERAGE PERCENTAGE(S) WILL CONTINUE FROM BASE LEASE",
       "THE SALES VOLUME WILL NEVER BE ALLOWED TO DECREASE.",
       "", "RENEWAL RECOVERIES: NONE",
       "", "RENEWAL COMMISSIONS:  NONE", "RENEWAL PAYOUT:       CASHED OUT",
       "", "RENEWAL ALTERATIONS:  NONE", "RENEWAL PAYOUT:       CASHED OUT", "RENEWAL DEPRECIATION: 100% LIFE OF LEASE"},
  });
}

// A reference tenant with nothing entered but its dates and area.
Lines referenceLines(int number) {
  // Number 2 is the residential tenant; another number gives the office wording. With no rent form
  // set, the rent section consists of the line for later years alone, and since neither tenant is
  // retail there is no percentage rent section.
  const bool home = number == 2;
  Lines lines{"", kRule, "", "#  " + std::to_string(number) + " - " + padded(home ? "REF HOME" : "REF OFFICE", 18),
              "BASE LEASE DATES:      1/1995 TO 12/1999",
              home ? "TYPE OF TENANT:   RESIDENTIAL" : "TYPE OF TENANT:        OFFICE",
              "SQUARE FOOTAGE:         1,000", "NOT SUBJECT TO VACANCY ALLOWANCE",
              "", "MINIMUM RENT:", "THEREAFTER - GROWING AT   0.00%", "",
              "RECAPTURES: NONE", "", "RECOVERIES: NONE",
              "", "COMMISSIONS: NONE", "PAYOUT:       CASHED OUT",
              "", "ALTERATIONS: NONE", "PAYOUT:       CASHED OUT", "DEPRECIATION: 100.00% LIFE OF ASSET ", "",
              "SPECULATIVE RENEWALS: NONE"};
  return lines;
}

TEST(PrintTenant, OfficeTenantWithRenewals) {
  AssumptionsProject p;
  RecordingSink sink;
  // The chain is passed as records already in hand, so nothing is read from the tenant file. The
  // last argument is the number printed after the # sign.
  printTenant(sink, p.lists(), {test::officeTenant()}, 1);
  expectLines(sink.lines, officeLines());
  // The heading and the renewal table's header are kept together.
  ASSERT_GE(sink.blocks.size(), 1u);
  // Four lines belong together: an empty line, the rule, another empty line and the line with
  // number, suite and name. Reserving them at once keeps a page from ending with a rule and no
  // tenant below it.
  EXPECT_EQ(sink.blocks.front(), 4);
  EXPECT_EQ(std::count(sink.blocks.begin(), sink.blocks.end(), 3), 1);
}

// Base and option are given in term order; the numbers 2 and 3 that link them in the file play no
// part in the order of this call.
TEST(PrintTenant, RetailTenantWithAnOptionRecordAndRenewals) {
  AssumptionsProject p;
  RecordingSink sink;
  printTenant(sink, p.lists(), {test::retailTenant(), test::retailOption()}, 2);
  expectLines(sink.lines, retailLines());
}

// The expected text is that of the untouched reference tenant, so sales entered for a residential
// tenant must leave no trace in the report.
TEST(PrintTenant, ResidentialTenantHasNoPercentageRent) {
  AssumptionsProject p;
  TenantRecord home = test::referenceTenant(2);
  home.setLeaseSingle(lease_single::kInitialSales, 300.0f);  // ignored: not retail
  RecordingSink sink;
  printTenant(sink, p.lists(), {home}, 2);
  expectLines(sink.lines, referenceLines(2));
}

// Joins the office base to the retail option, two tenants that do not belong together, because
// both have renewals with different wording. That makes it visible whose renewals were printed:
// the option's rent line must appear once and the base's "FROM DATE OF ESTABLISHMENT" not at all.
TEST(PrintTenant, RenewalsArePrintedOnlyOnTheLastRecordOfTheChain) {
  AssumptionsProject p;
  TenantRecord base = test::officeTenant();
  RecordingSink sink;
  printTenant(sink, p.lists(), {base, test::retailOption()}, 1);
  // Counts lines equal to the whole text, not lines that contain it, so "SPECULATIVE RENEWALS:
  // NONE" would not be counted.
  const auto count = [&](const std::string& text) { return std::count(sink.lines.begin(), sink.lines.end(), text); };
  EXPECT_EQ(count("SPECULATIVE RENEWALS:"), 1);
  EXPECT_EQ(count("RENEWAL MINIMUM RENT:"), 1);
  // The option's renewals: the office base's own are not shown.
  EXPECT_EQ(count("MARKET RATE MKT2 MULTIPLIED BY  1.000 GROWING AT   3.00% FROM YEAR 0 OR FINAL EFFECTIVE RENT"), 1);
  EXPECT_EQ(count("FROM DATE OF ESTABLISHMENT"), 0);
}

// A retail tenant with the forms the other fixtures do not use: rents per
// square foot per month, a market rate with growth, free rent by a market
// rate that also frees the recoveries of a cost center, sales and overage by
// category, a recapture of recoveries and a sinking fund, amount
// commissions, per-foot alterations, a renewal at the lower of the rates
// with rent steps, sales set to an amount and the renewal depreciation.
TEST(PrintTenant, RetailTenantWithSalesByCategoryAndOtherForms) {
  AssumptionsProject p;
  ProjectLists lists = p.lists();
  // Unit 3 makes rents print per square foot per month, which also shows up in the heading of the
  // renewal steps. The change is made in the local copy, so it does not reach the project's state.
  lists.min_rent_unit = 3;
  lists.lease_pv_mode = 1;
  TenantRecord r = test::assumptionsRecord(TenantRecordStatus::BASE_LEASE_RECORD, "CORNER CAFE", "B-2", {95, 1},
                                           {96, 12}, 1200.0f);
  r.setTenantNumber(3);
  r.setLeaseInt(lease_int::kTenantType, 1);
  // Paired with lease_pv_mode above; the other tenants set neither, and their reports have no line
  // about present value.
  r.setLeaseInt(lease_int::kLeasePresentValue, 1);
  r.setLeaseSingle(lease_single::kAlternateArea, 1800.0f);
  r.setLeaseSingle(lease_single::kMarketRate, 24.5f);
  r.setLeaseSingle(lease_single::kMarketRateGrowth, -1.0f);
  r.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
  // One yearly rent, then 1.25 for 1995; from 1996 on the rent grows at the 2.5 percent set next.
  r.setLeaseSingle(1, 1.0f);
  r.setLeaseSingle(2, 1.25f);
  r.setLeaseSingle(lease_single::kRentGrowth, 2.5f);
  // A negative count of months is a reference as well: -2 prints as MKT2 MONTHS. It appears twice,
  // once under the rent and once under the recoveries, because of the 2 in kFreeRentRecoveries and
  // the cost center that follows it.
  r.setLeaseSingle(lease_single::kFreeRentMonths, -2.0f);
  r.setLeaseSingle(lease_single::kFreeRentRecoveries, 2.0f);
  r.setLeaseSingle(lease_single::kFreeRentCostCenters, 1.0f);
  // This marker in place of an amount switches the sales to categories. From single 30 on, pairs
  // hold the initial sales and growth of each category: 30 and 31 for category 1, 34 and 35 for
  // category 3. The pair of category 2 is left empty and gets no line.
  r.setLeaseSingle(lease_single::kInitialSales, value_codes::kFieldMarker);
  r.setLeaseSingle(30, value_codes::kContinuedFromPriorTerm);
  r.setLeaseSingle(31, 3.0f);
  r.setLeaseSingle(34, -1.0f);
  r.setLeaseSingle(35, -1.0f);
  r.setLeaseSingle(lease_single::kBreakpointMethod, 3.0f);
  // With sales by category the overage percentages are labelled by category rather than chained as
  // tiers. Both ceilings are left unset and so are unlimited.
  r.setLeaseSingle(lease_single::kOverageTierCount, 2.0f);
  r.setLeaseSingle(47, 6.0f);
  r.setLeaseSingle(49, 4.0f);
  r.setRecaptureName(1, "CAM RECAPTURE");
  // Each recapture takes seven singles, the first at 55 and the second at 62, and the first of the
  // seven is the kind. The kind decides how the rest are read: in kind 1 the fourth is a
  // percentage of recovery, in kind 3 it is the term of 36 months. The second has no name, which
  // prints as 18 blanks.
  for (const auto& [k, value] : std::vector<std::pair<int, float>>{
           {55, 1}, {56, 100}, {57, 5000}, {58, 50}, {59, 200}, {60, 1},           // recoveries
           {62, 3}, {63, 25}, {64, 12000}, {65, 36}, {66, 4000}, {67, 96.03f}}) {  // sinking fund
    r.setLeaseSingle(k, value);
  }
  // The recovery is 7 percent of sales: method 6 with element 3 left unset, where the retail
  // option has 1 there and takes a share of rents.
  r.setLeaseInt(lease_int::kBaseRecoveryCount, 1);
  r.setRecovery(RecoveryKind::BASE_LEASE, 1, recoveryOf({{0, 6}, {2, 7}}));
  // Method 2 takes the figure as given, so 2500 is an amount. The alterations use the same method
  // with 2.5, which prints per square foot.
  r.setLeaseSingle(lease_single::kCommissionsMethod, 2.0f);
  r.setLeaseSingle(lease_single::kCommissionsFigure, 2500.0f);
  r.setLeaseSingle(lease_single::kCommissionsPayout, 3.0f);
  r.setLeaseSingle(lease_single::kAlterationsMethod, 2.0f);
  r.setLeaseSingle(lease_single::kAlterationsFigure, 2.5f);
  // Cell 35 is the area increase of term 1: 2500 prints as an amount of area, where the retail
  // option's 10 prints as a percentage. Cell 70 is a reference, so free rent shows MKT1. Steps are
  // pairs of rent and month from cell 43 on: MKT1 after month 6, then 1.50 after month 24.
  for (const auto& [k, value] : std::vector<std::pair<int, float>>{
           {0, 3}, {1, 2.06f}, {35, 2500}, {70, -1}, {56, 1},                       // terms
           {7, 4}, {8, -2}, {9, 90}, {10, 110}, {11, 4},                            // the lower of
           {42, 1}, {43, -1}, {44, 6}, {45, 1.5f}, {46, 24},                        // steps
           {28, 4}, {30, 35}, {31, -1}, {32, 1}}) {                                 // sales
    test::setRb(r, k, value);
  }
  // Method 3 with -1 resolves to a growth rate, not a market rate, so it prints as GR01. Method 1
  // for the alterations is the standard one, paid out by method #2 from single 121.
  r.setLeaseSingle(116, 3.0f);
  r.setLeaseSingle(117, -1.0f);
  r.setLeaseSingle(119, 1.0f);
  r.setLeaseSingle(121, 2.0f);
  r.setLeaseSingle(126, 12.0f);
  // A balance of 100 leaves 0.00 percent as life of asset, and class 12 is the 7 year
  // straight-line life. No expensed part is set, so the words in brackets are left out.
  r.setLeaseSingle(128, 100.0f);

  RecordingSink sink;
  printTenant(sink, lists, {r}, 3);
  const std::string costCenter = "  501 - CAM POOL          ";
  expectLines(sink.lines,
              joined({
                  {"", kRule, "", "#  3 - SUITE B-2     , CORNER CAFE       ", "BASE LEASE DATES:      1/1995 TO 12/1996",
                   "TYPE OF TENANT:        RETAIL", "SQUARE FOOTAGE:         1,200", "ALTERNATE MEASURE:      1,800",
                   "MARKET RATE:  24.50", "GROWTH RATE: GROWTH RATE GR01", "NOT SUBJECT TO VACANCY ALLOWANCE",
                   "SUBJECT TO LEASE PRESENT VALUE ANALYSIS",
                   "", "MINIMUM RENT:", "1995 VALUE -    1.25/SF/MO", "THEREAFTER - GROWING AT   2.50%",
                   "WITH MKT2 MONTHS FREE RENT", "",
                   "PERCENTAGE RENT:", "CATEGORY 1 INITIAL SALES - CONTINUED FROM PRIOR TERM, GROWING AT   3.00%",
                   "CATEGORY 3 INITIAL SALES - MARKET RATE MKT1, GROWING AT GROWTH RATE GR01",
                   "WITH A ZERO BREAKPOINT LESS MINIMUM RENT", "CATEGORY 1 OVERAGE % -   6.00% TO AN UNLIMITED CEILING",
                   "CATEGORY 2 OVERAGE % -   4.00% TO AN UNLIMITED CEILING", "",
                   "RECAPTURES:", "", padded("CAM RECAPTURE", 18), "RECAPTURE OF RECOVERIES",
                   "ASSIGNED TO COST CENTER    " + costCenter, "PERCENT OF OVERAGE  -    100.00%",
                   "PERCENT OF RECOVERY -     50.00%", "ANNUAL MAXIMUM      -      5,000",
                   "RECOVERY FLOOR      -        200",
                   "", blanks(18), "RECAPTURE OF A SINKING FUND", "PERCENT OF OVERAGE  -     25.00%",
                   "FUND BALANCE        -     12,000", "BALANCE DATE        -     3/1996",
                   "ANNUAL MAXIMUM      -      4,000", "TERM IN MONTHS      -         36",
                   "", "RECOVERIES:", "MKT2 MONTHS FREE FOR RECOVERIES ASSIGNED TO COST CENTER(S):", costCenter, "",
                   "  7.00% OF SALES",
                   "", "COMMISSIONS:      2,500", "PAYOUT:       STANDARD METHOD #3",
                   "", "ALTERATIONS:    2.50/SF", "PAYOUT:       CASHED OUT", "DEPRECIATION: 100.00% LIFE OF ASSET ", "",
                   "SPECULATIVE RENEWALS:", ""},
                  kRenewalHeader,
                  // Three years are left after December 1996: the first term
                  // fills them, the second is not listed.
                  {std::string("  1       3.00      ") + " NONE   " + "   2,500" + "     MKT1  " + "       NO      " +
                       "    YES",
                   "", "RENEWAL MINIMUM RENT:",
                   " 90.00% OF LOWER OF 110.00% OF FINAL EFFECTIVE RENT, MARKET RATE MKT2",
                   "MULTIPLIED BY  1.000, OR FINAL RENT GROWING AT   4.00%", "FROM DATE OF ESTABLISHMENT",
                   "WITH /SF/MO STEPS OF", "MARKET RATE MKT1 AFTER MONTH  6", " 1.50 AFTER MONTH 24",
                   "FINAL EFFECTIVE RENT IS LAST MINIMUM PLUS OVERAGE ",
                   "", "RENEWAL PERCENTAGE RENT:",
                   "SALES WILL BE REESTABLISHED REGARDLESS OF THE RENEWAL RENT SELECTED SUCH THAT",
                   "SALES EQUAL   35.00/SF/YR", "OVERAGE PERCENTAGE(S) WILL BE REESTABLISHED TO GROWTH RATE GR01",
                   "THE SALES VOLUME WILL BE ALLOWED TO DECREASE.",
                   "", "RENEWAL RECOVERIES: NONE",
                   "", "RENEWAL COMMISSIONS:  GROWTH RATE GR01", "RENEWAL PAYOUT:       CASHED OUT",
                   "", "RENEWAL ALTERATIONS:  STANDARD", "RENEWAL PAYOUT:       STANDARD METHOD #2",
                   "RENEWAL DEPRECIATION:   0.00% LIFE OF ASSET WITH BALANCE DEPRECIATED ON A 7 YEAR S/L BASIS FOR TAX "
                   "PURPOSES"},
              }));
}

// One field holds either a count of months or a year.month date, and the report must tell them
// apart. The list mixes both, out of time order, and includes one count with a tiny fraction.
TEST(PrintTenant, StepTimesAreMonthCountsOrDates) {
  AssumptionsProject p;
  TenantRecord record = test::referenceTenant(1);
  // A start late in the year makes the month sums cross into a new year, which a January start
  // would not do for 6 months.
  record.setLeaseBegin({90, 11});
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, 20.0f);
  const std::vector<float> times{12.0f, 92.05f, 14.0f, 6.003f, 80.02f};
  // The count is taken from the list itself, so adding a time needs no second change here, though
  // the range of lines compared below must grow with it.
  record.setLeaseSingle(lease_single::kRentStepCount, static_cast<float>(times.size()));
  for (std::size_t k = 0; k < times.size(); ++k) {
    // Steps are numbered from 1, hence the added one. The rents rise by one dollar a step, so each
    // output line shows which step it came from.
    record.setLeaseSingle(lease_single::stepTime(static_cast<int>(k) + 1), times[k]);
    record.setLeaseSingle(lease_single::stepRent(static_cast<int>(k) + 1), 21.0f + static_cast<float>(k));
  }
  RecordingSink sink;
  printTenant(sink, p.lists(), {record}, 1);
  const auto rent = std::find(sink.lines.begin(), sink.lines.end(), "MINIMUM RENT:");
  ASSERT_NE(rent, sink.lines.end());
  // November 1990 + 12 months is November 1991; + 14 carries into January
  // 1992; 6.003 has a fraction of at most 0.005 and counts 6 months (May
  // 1991); 92.05 and 80.02 are dates.
  expectLines(Lines(rent + 1, rent + 7),
              {"INITIAL RENT -   20.00/SF/YR", "CHANGING TO  -   21.00/SF/YR ON 11/1991 ( 12 MONTHS)",
               "CHANGING TO  -   22.00/SF/YR ON  5/1992", "CHANGING TO  -   23.00/SF/YR ON  1/1992 ( 14 MONTHS)",
               "CHANGING TO  -   24.00/SF/YR ON  5/1991 (  6 MONTHS)", "CHANGING TO  -   25.00/SF/YR ON  2/1980"});
}

// Puts values outside their tables into one record. Counts must be cut to the size of the table
// they index, and indices without an entry must print question marks, while the rest of the tenant
// is still printed.
TEST(PrintTenant, DamagedCountsAndIndicesAreHeldToTheirTables) {
  AssumptionsProject p;
  TenantRecord record = test::referenceTenant(1);
  record.setLeaseInt(lease_int::kPrimaryClass, 25);
  record.setLeaseInt(lease_int::kSecondaryClass, -3);
  record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
  record.setLeaseSingle(1, -7.0f);                             // a market rate the project lacks
  // The steps themselves are never set, so each reads as a rent of zero after zero months. Zero
  // months from the lease begin is January 1995, the date in the line counted twelve times below.
  record.setLeaseSingle(lease_single::kRentStepCount, 99.0f);  // twelve steps at most
  record.setLeaseSingle(lease_single::kFreeRentMonths, -50.0f);
  record.setLeaseInt(lease_int::kBaseRecoveryCount, 40);       // seven recoveries at most
  record.setLeaseSingle(lease_single::recapture(1), 9.0f);     // no such kind
  record.setLeaseSingle(lease_single::kCommissionsMethod, 7.0f);
  RecordingSink sink;
  printTenant(sink, p.lists(), {record}, 1);
  const Lines& lines = sink.lines;
  // Looks for a whole line, since the question marks also occur at the end of many other lines.
  const auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  EXPECT_TRUE(has("PRIMARY CODE:           ????"));
  EXPECT_TRUE(has("SECONDARY CODE:         ????"));
  EXPECT_TRUE(has("INITIAL RENT - MARKET RATE ????"));
  EXPECT_TRUE(has("WITH ???? MONTHS FREE RENT"));
  EXPECT_TRUE(has("RECAPTURE OF ????"));
  EXPECT_TRUE(has("COMMISSIONS: ????"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CHANGING TO  -    0.00/SF/YR ON  1/1995 (  0 MONTHS)"), 12);
  // Just lines made of nothing but question marks are counted; unknown classes, rents and
  // commissions have words before theirs and do not add to the seven.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "????"), 7);  // seven recoveries without a method
}

// ------------------------------------------------------------ project sections

const Lines kSalesProfile = [] {
  // Built once by a function called on the spot, as the twelve month lines differ by name alone.
  Lines lines{"          PERCENT OF     RELATIVE", "MONTH    ANNUAL SALES     VOLUME",
              "-----    ------------    --------"};
  // With no profile entered each month weighs 1, so a month is 1/12 or 8.33 percent. Twelve
  // rounded shares would add up to 99.96; the expected total is 100.00, so it cannot be the sum of
  // the printed figures.
  for (const std::string month : {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"}) {
    lines.push_back(" " + month + "          8.33%          1.00");
  }
  lines.push_back("            -------       -------");
  lines.push_back("TOTALS      100.00%         12.00");
  return lines;
}();

// The whole text from the building prologue to the tenant prologue for the unchanged fixture, in
// printing order. Commission and alteration payouts list all five standard methods, including
// those never entered, which read as 0.000 percent or cashed out. The ITEM inputs in the project's
// constructor are the source of these figures, so a change there must be carried over here.
Lines projectSectionLines() {
  const std::string costCenter = "  501 - CAM POOL          ";
  return joined({
      heading("BUILDING PROLOGUE"),
      {"LEASEHOLD ANALYSIS OF TEST PROJECT BEGINNING  1/1995", "FOR  5 YEARS ON A CALENDAR YEAR BASIS"},
      heading("AREA MEASURES"),
      {"", "NRA1", "DESCRIBED AS " + padded("NET RENTABLE AREA", 64), padded("OF THE BUILDING", 64),
       "1995 VALUE -     10,000",
       "THEREAFTER - CONSTANT"},
      // "/OLD" is neither counted nor listed.
      heading("GROWTH RATES"),
      {"", "GR01", "1995 VALUE -       3.00", "1996 VALUE -       3.50", "THEREAFTER - GROWING AT   4.00%"},
      heading("MARKET RATES"),
      {"", "MKT1", "1995 VALUE -      25.00", "THEREAFTER - GROWING AT GROWTH RATE GR01",
       // 500.01: +50.0% of entry 1; -100.02: -10.0% of entry 2; 255.01: +25.5% of entry 1.
       "", "MKT2", " +50.0% OF MKT1 -10.0% OF MKT2", blanks(13) + " +25.5% OF MKT1"},
      heading("MISCELLANEOUS INCOMES"),
      {"", padded("PARKING", 18), "1995 VALUE -      1,200", "THEREAFTER - ZERO"},
      // Lagged one year: its first value is labelled 1994.
      heading("EXPENSES"),
      {"", padded("COMMON AREA", 18) + ", REFERRED TO AS CAME", "DESCRIBED AS " + padded("SHARED COSTS", 64),
       "AN INFORMATIONAL EXPENSE, LAGGED 1 YEAR(S)",
       "1994 VALUE -      5,000", "THEREAFTER - MARKET RATE MKT1 MULTIPLIED BY AREA MEASURE NRA1"},
      heading("VACANCY ALLOWANCE"),
      {"PERCENTAGE OF POTENTIAL GROSS INCOME", "FOR ALL TENANTS SUBJECT TO VACANCY", "1995 VALUE -       5.00",
       "THEREAFTER - CONSTANT"},
      heading("MANAGEMENT FEE"),
      {"  4.00% OF MINIMUM RENT", "  2.00% OF PERCENTAGE RENT", "  3.00% OF ALL RECOVERIES EXCEPT",
       "  1.50% OF COST CENTER " + costCenter + " RECOVERIES", "FOR ALL TENANTS",
       "PASSED THROUGH TO TENANTS USING EXPENSE CAME"},
      heading("COMMISSION CALCULATIONS"),
      {"", "STANDARD METHOD #1 -  6.000% OF TOTAL RENT", "", "STANDARD METHOD #2 - PERCENT OF EACH YEAR'S RENT:",
       "YEAR 1 -  5.000%", "YEAR 2 -  4.000%", "", "STANDARD METHOD #3 -  0.000% OF TOTAL RENT", "",
       "STANDARD METHOD #4 -  0.000% OF TOTAL RENT", "", "STANDARD METHOD #5 -  0.000% OF TOTAL RENT"},
      heading("COMMISSION PAYOUTS"),
      {"", "STANDARD METHOD #1 - CASHED OUT", "", "STANDARD METHOD #2 - AMORTIZED OVER  24 MONTHS AT  8.000%", "",
       "STANDARD METHOD #3 - SPECIFIED BY MONTH:", "ON MONTH  -1 -  50.00%", "ON MONTH   6 -  25.00%",
       "ON OCCUPANCY -  25.00%", "", "STANDARD METHOD #4 - CASHED OUT", "", "STANDARD METHOD #5 - CASHED OUT"},
      heading("ALTERATION CALCULATION"),
      {"1995 VALUE -      15.00", "THEREAFTER - CONSTANT"},
      heading("ALTERATION PAYOUTS"),
      {"", "STANDARD METHOD #1 - AMORTIZED OVER LIFE OF LEASE", "",
       "STANDARD METHOD #2 - PAID IN SPECIFIED ANNUAL PERCENTAGES:", "YEAR 1 - 40.000%", "YEAR 2 - 30.000%",
       "YEAR 3 - 30.000%", "", "STANDARD METHOD #3 - PAID AS COMPUTED", "", "STANDARD METHOD #4 - CASHED OUT", "",
       "STANDARD METHOD #5 - CASHED OUT"},
      heading("COMMON AREA MAINTENANCE POOL"),
      {"CONTRIBUTIONS CONTAINED IN EXPENSE CAME", "BASED ON RECOVERIES ASSIGNED TO COST CENTER " + costCenter,
       "FOR THE FOLLOWING TENANT(S):", "TENANT #  2"},
      // 96.02 is February 1996.
      heading("CAPITAL EXPENDITURES"),
      {"", padded("ROOF", 18), "DEPRECIATED ON A 3 YEAR S/L BASIS FOR TAX PURPOSES", " 2/1996 -     50,000",
       "11/1997 -     25,000"},
      heading("PRIMARY CLASSIFICATION CODES"),
      {"  101 - RETAIL            "},
      heading("SECONDARY CLASSIFICATION CODES"),
      {"NONE"},
      heading("COST CENTERS"),
      {costCenter},
      heading("SALES VOLUME PROFILE"),
      kSalesProfile,
      heading("GLOBAL RECOVERIES"),
      {"", padded("REAL ESTATE TAX", 18) + ", REFERRED TO AS GTAX", "DIRECT INPUT OF AMOUNTS OR RATES",
       "1995 CALENDAR YEAR VALUE -      1,200", "1996 CALENDAR YEAR VALUE -      1,300"},
      heading("TENANT PROLOGUE"),
      {"MINIMUM RENTS:", "SPECIFIED AMOUNTS INTERPRETED AS AMOUNTS/SQUARE FOOT/YEAR",
       "MARKET RATES INTERPRETED AS AMOUNTS/SQUARE FOOT/YEAR", "", "SALES VOLUMES AND BREAKPOINTS:",
       "SPECIFIED AMOUNTS INTERPRETED AS AMOUNTS/SQUARE FOOT/YEAR",
       "MARKET RATES INTERPRETED AS AMOUNTS/SQUARE FOOT/YEAR", "", "RENEWAL RENTS ARE COMPOUNDED ANNUALLY",
       "RELETTING DOWNTIME AND EXPENSES ARE NOT CONDITIONAL ON GOING TO MARKET"},
  });
}

TEST(ProjectSections, EverySectionOfASmallProject) {
  AssumptionsProject p;
  RecordingSink sink;
  // Descriptions are read from the drives by way of the state, while the lists carry names and
  // units and the store the item values.
  printProjectSections(sink, p.lists(), p.m.session.store,
                       MnemonicDescriptions::ofProject(p.m.drives, p.m.session.state));
  expectLines(sink.lines, projectSectionLines());
}

struct SectionCase {
  std::string name;
  // Applied to a fresh project before its lists are loaded. A change made after that would not
  // show in the units and counts copied into the lists.
  std::function<void(AssumptionsProject&)> change;
  Lines run;  // lines that follow one another in the sections
};

TEST(ProjectSections, OtherFormsOfTheStandardItemsAndPrologues) {
  using namespace store_map;
  const std::string costCenter = "  501 - CAM POOL          ";
  const std::string retail = "  101 - RETAIL            ";
  // Most runs end with the heading of the next section, which proves that nothing more is printed
  // between the last expected line and that heading.
  const std::vector<SectionCase> cases{
      {"a vacancy allowance of constant percentages with a cost center excepted",
       [](AssumptionsProject& p) { test::putInputs(p.m.session.store, 140, {{0, 9}, {1, 3}, {2, 2}, {3, 1}, {4, 0.5f}, {8, 1}}); },
       joined({heading("VACANCY ALLOWANCE"),
               {"  3.00% OF MINIMUM RENT", "  2.00% OF PERCENTAGE RENT", "  1.00% OF ALL RECOVERIES", "EXCEPT",
                "  0.50% OF COST CENTER " + costCenter + " RECOVERIES", "FOR ALL TENANTS SUBJECT TO VACANCY"},
               heading("MANAGEMENT FEE")})},
      {"a management fee on rents for all tenants but a class, not passed through",
       [](AssumptionsProject& p) {
         ResidentStore& store = p.m.session.store;
         // Item 141 already holds the combined fee from the constructor, so the zeros for elements
         // 2, 4 and 8 are needed to clear it. Method 1 with 4 in element 3 then gives a constant 4
         // percent on rents alone.
         test::putInputs(store, 141, {{0, 1}, {1, 1}, {2, 0}, {3, 4}, {4, 0}, {8, 0}});
         // A zero in parameter 0 names no expense, so the fee is not passed through. The others
         // select the tenants by primary class and exclude the first class, code 101.
         for (const auto& [k, value] : std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {5, 1}}) {
           store.put(kManagementFeeParameters[k], static_cast<std::int16_t>(value));
         }
       },
       joined({heading("MANAGEMENT FEE"),
               {"PERCENTAGE OF MINIMUM AND PERCENTAGE RENTS ONLY",
                "FOR ALL TENANTS EXCEPT THOSE WITH PRIMARY CLASSIFICATION CODE(S):", retail,
                "NOT PASSED THROUGH TO TENANTS", "1995 VALUE -       4.00", "THEREAFTER - CONSTANT"},
               heading("COMMISSION CALCULATIONS")})},
      {"a commission standard of yearly percentages with extension",
       [](AssumptionsProject& p) { test::putInputs(p.m.session.store, 145, {{13, 2}, {14, 3}, {18, 1.5f}}); },
       {"", "STANDARD METHOD #3 - PERCENT OF EACH YEAR'S RENT WITH EXTENSION:", "YEAR 1 -  3.000%", "YEAR 5 -  1.500%",
        "", "STANDARD METHOD #4 -  0.000% OF TOTAL RENT"}},
      {"a maintenance pool for a primary classification code",
       [](AssumptionsProject& p) {
         // Parameter 2 changes from a tenant list to a class list. The list length of 1 from the
         // constructor stays, so the single entry, now 1, is read as class 101 instead of a
         // tenant.
         p.m.session.store.put(kCamPoolParameters[2], std::int16_t{1});
         p.m.session.store.put(kCamPoolParameters[4], std::int16_t{1});
       },
       joined({heading("COMMON AREA MAINTENANCE POOL"),
               {"CONTRIBUTIONS CONTAINED IN EXPENSE CAME", "BASED ON RECOVERIES ASSIGNED TO COST CENTER " + costCenter,
                "FOR THOSE TENANTS WITH THE FOLLOWING PRIMARY CLASSIFICATION CODE(S):", retail},
               heading("CAPITAL EXPENDITURES")})},
      {"a fiscal year, rents per year, sales per foot per month, monthly compounding, conditional downtime",
       [](AssumptionsProject& p) {
         SharedState& state = p.m.session.state;
         // Five settings are changed at once because they all end up in the one prologue. The
         // market rate lines differ: for rents they stay per square foot per year under unit 1,
         // while for sales they follow unit 3 to per month.
         state.fiscal_year_flag() = 1;
         state.min_rent_unit() = 1;
         state.sales_volume_unit() = 3;
         state.market_rent_compounding() = 1;
         state.downtime_conditional() = 1;
       },
       joined({heading("TENANT PROLOGUE"),
               {"MINIMUM RENTS:", "SPECIFIED AMOUNTS INTERPRETED AS AMOUNTS/YEAR",
                "MARKET RATES INTERPRETED AS AMOUNTS/SQUARE FOOT/YEAR", "", "SALES VOLUMES AND BREAKPOINTS:",
                "SPECIFIED AMOUNTS INTERPRETED AS AMOUNTS/SQUARE FOOT/MONTH",
                "MARKET RATES INTERPRETED AS AMOUNTS/SQUARE FOOT/MONTH", "", "RENEWAL RENTS ARE COMPOUNDED MONTHLY",
                "RELETTING DOWNTIME AND EXPENSES ARE CONDITIONAL ON GOING TO MARKET"}})},
      {"the building prologue of a fiscal year", [](AssumptionsProject& p) { p.m.session.state.fiscal_year_flag() = 1; },
       {"LEASEHOLD ANALYSIS OF TEST PROJECT BEGINNING  1/1995", "FOR  5 YEARS ON A FISCAL YEAR BASIS"}},
  };
  // A new project for each case keeps one change from leaking into the next.
  for (const SectionCase& c : cases) {
    AssumptionsProject p;
    c.change(p);
    RecordingSink sink;
    printProjectSections(sink, p.lists(), p.m.session.store,
                         MnemonicDescriptions::ofProject(p.m.drives, p.m.session.state));
    // Searches for the expected lines as one unbroken run, so their order and neighbours count but
    // their place in the report does not.
    EXPECT_NE(std::search(sink.lines.begin(), sink.lines.end(), c.run.begin(), c.run.end()), sink.lines.end())
        << c.name;
  }
}

// Uses a bare machine in place of the project, with no entries and no description file added. Each
// section must still print its heading, so that the reader can see it was considered and found
// empty.
TEST(ProjectSections, EmptyListsAndItemsPrintNone) {
  test::TestMachine m;
  m.session.state.project_designator = "EMPT";
  RecordingSink sink;
  printProjectSections(sink, ProjectLists::load(m.session.store, m.session.state), m.session.store,
                       MnemonicDescriptions::ofProject(m.drives, m.session.state));
  const Lines& lines = sink.lines;
  for (const std::string section : {"AREA MEASURES", "GROWTH RATES", "MARKET RATES", "MISCELLANEOUS INCOMES",
                                    "EXPENSES", "VACANCY ALLOWANCE", "MANAGEMENT FEE", "ALTERATION CALCULATION",
                                    "COMMON AREA MAINTENANCE POOL", "CAPITAL EXPENDITURES",
                                    "PRIMARY CLASSIFICATION CODES", "SECONDARY CLASSIFICATION CODES", "COST CENTERS",
                                    "GLOBAL RECOVERIES", "TENANT PROLOGUE"}) {
    const auto at = std::find(lines.begin(), lines.end(), section);
    ASSERT_NE(at, lines.end()) << section;
    // A heading is followed by its underline and an empty line, so the first line of content is
    // three further on. The check comes before the read so that a heading at the very end fails
    // the test instead of reading past the list.
    ASSERT_LT(at + 3, lines.end()) << section;
    EXPECT_EQ(*(at + 3), "NONE") << section;
  }
  // The all-zero sales profile counts every month as one.
  const auto profile = std::search(lines.begin(), lines.end(), kSalesProfile.begin(), kSalesProfile.end());
  // Matches the whole table in one piece, the same one the filled project prints.
  EXPECT_NE(profile, lines.end());
}

struct ItemCase {
  std::string name;
  // Decides which line about charging, lag or depreciation comes before the values.
  ItemKind kind;
  std::vector<std::pair<int, float>> inputs;
  // Stored in the lists for this case alone; at 0 a capital expenditure prints no depreciation
  // line, even with a class entered.
  int generateTransferFiles;
  Lines lines;
};

// Element 34 of an expense carries three meanings: 1 is charged against income, 0 is
// informational, and a negative number is informational with that lag. A lag of 2 moves the first
// label from 1995 to 1993. Amounts are rounded to whole units when large, 1234.5 to 1,235, but
// keep two decimals when small, as 10.00 does.
TEST(ProjectSections, DescribeItemByInputMethod) {
  AssumptionsProject p;
  const std::vector<ItemCase> cases{
      {"an expense charged against the net operating income, growing by a profile", ItemKind::EXPENSE,
       {{0, 3}, {1, 1}, {2, 1}, {3, 1234.5f}, {34, 1}}, 1,
       {"CHARGED AGAINST NET OPERATING INCOME", "1995 VALUE -      1,235", "THEREAFTER - GROWING AT GROWTH RATE GR01"}},
      {"an informational expense lagged two years", ItemKind::EXPENSE, {{0, 1}, {1, 2}, {3, 10}, {4, 20}, {34, -2}}, 1,
       {"AN INFORMATIONAL EXPENSE, LAGGED 2 YEAR(S)", "1993 VALUE -      10.00", "1994 VALUE -      20.00",
        "THEREAFTER - CONSTANT"}},
      {"an informational expense without values, per area", ItemKind::EXPENSE, {{0, 6}, {2, 1}, {3, 1}}, 1,
       {"AN INFORMATIONAL EXPENSE", "EXPENSE CAME DIVIDED BY AREA MEASURE NRA1"}},
      {"a percentage of the net operating income", ItemKind::MISC_INCOME, {{0, 7}, {1, 1}, {2, 3}, {3, 100}, {4, 2.5f}},
       1, {"1995 VALUE -        100", "THEREAFTER -   2.50% OF NET OPERATING INCOME"}},
      {"a capital expenditure without transfer files", ItemKind::CAPITAL_EXPENDITURE, {{0, 9}, {34, 3}}, 0,
       {"SPECIAL INPUT"}},
      {"an unknown method", ItemKind::STANDARD, {{0, 12}}, 1, {"????"}},
  };
  for (const ItemCase& c : cases) {
    ProjectLists lists = p.lists();
    lists.generate_transfer_files = c.generateTransferFiles;
    // Starts from all zeros, so a case lists just what it needs and nothing carries over from the
    // case before.
    ItemInputs a{};
    for (const auto& [k, value] : c.inputs) a[static_cast<std::size_t>(k)] = value;
    RecordingSink sink;
    describeItem(sink, lists, c.kind, a);
    EXPECT_EQ(sink.lines, c.lines) << c.name;
  }
}

TEST(ProjectSections, AnAreaMeasureBehindTheRecordPrintsThePlaceholder) {
  AssumptionsProject p;
  ItemInputs a{};
  a[0] = 4;   // market rate times area measure
  // The number of listed years must be held to 31, or values would be read from beyond the record.
  a[1] = 40;  // more years than an item holds: 31 are listed
  a[2] = 2;
  RecordingSink sink;
  describeItem(sink, p.lists(), ItemKind::STANDARD, a);
  Lines expected;
  // 31 years from 1995 run through 2025; all are zero because no value was entered.
  for (int year = 1995; year <= 2025; ++year) expected.push_back(std::to_string(year) + " VALUE -       0.00");
  // The area measure is looked up behind the yearly values, where this item holds none, so the
  // market rate resolves to MKT2 and the area does not.
  expected.push_back("THEREAFTER - MARKET RATE MKT2 MULTIPLIED BY AREA MEASURE ????");
  expectLines(sink.lines, expected);
}

// ------------------------------------------------------------ the program

const std::string kReportFile = "C:AB12ASM.LRR";

// The report file of a project run: its lines, then empty lines to the end of the page.
Lines reportFile(const Lines& lines, int pageLength) {
  Lines page = lines;
  // Fills the page with empty lines. It would also cut a list longer than the page, so the
  // expected lines must fit the page length given.
  page.resize(static_cast<std::size_t>(pageLength));
  return page;
}

// The lines of the report file, each ended by CR LF.
Lines reportLines(const std::string& report) {
  Lines lines;
  std::size_t from = 0;
  // Each round looks for the next line end from just behind the last one, so an empty line gives
  // an empty string and is kept.
  for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", from)) {
    lines.push_back(report.substr(from, at - from));
    from = at + 2;
  }
  // Text after the last CR LF would not be in the result; this check reports it instead of
  // dropping it in silence.
  EXPECT_EQ(from, report.size()) << "the report ends without a line end";
  return lines;
}

// Indents are those of centred text on 80 columns, rounded down: TEST PROJECT has 12 characters,
// so (80 - 12) / 2 = 34, and INCLUDING ALL TENANTS has 21, which gives 29. A new heading line
// needs its indent worked out the same way.
Lines reportHeading(std::initializer_list<std::pair<std::string, int>> reportLines) {
  Lines lines{"", "", "", blanks(34) + "TEST PROJECT"};
  for (const auto& [text, indent] : reportLines) lines.push_back(blanks(indent) + text);
  lines.insert(lines.end(), {"", "", ""});
  return lines;
}

// Reference tenants come before the leasehold ones, each group under its own heading and count
// line. The count is padded to different widths in the two lines.
Lines tenantSections() {
  return joined({heading("REFERENCE TENANTS"), {"THERE ARE A TOTAL OF  2 REFERENCE TENANT(S):"}, referenceLines(1),
                 referenceLines(2), heading("TENANTS"), {"THERE ARE A TOTAL OF   2 LEASEHOLD TENANT(S):"},
                 officeLines(), retailLines()});
}

TEST(AssumptionsReport, WholeReportToTheReportFile) {
  AssumptionsProject p;
  // All sections; all tenants in file order; All Correct; to the report file.
  p.m.type("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  // The result is the name of the program to run next, here the report menu. A script with too few
  // keys would throw before this value came back.
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRMENU40");
  const Lines expected = joined({reportHeading({{"PROJECT ASSUMPTIONS REPORT", 27}, {"INCLUDING ALL TENANTS", 29}}),
                                 projectSectionLines(), tenantSections()});
  // The sections and tenants are the same lists the direct calls were checked with, so a failure
  // here alone points to the questions, the heading or the paging.
  expectLines(reportLines(p.report()), reportFile(expected, 1000));
}

TEST(AssumptionsReport, QuestionScreens) {
  AssumptionsProject p;
  // All sections, then the script runs out at the tenant question.
  p.m.type("{ENTER}{ENTER}");
  // Running out of keys is the intended way to stop: the exception leaves the screen as it was
  // when the program waited, and the rows can then be read.
  EXPECT_THROW(p.m.runProgram("LRRPTTA1"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(5, 23), "Tenants [ ] All");
  EXPECT_EQ(p.m.row(7, 23), "        [ ] Select");

  // A second project starts from the first question again, with a single cursor key and no choice
  // confirmed, so the screen still shows the section question.
  AssumptionsProject q;
  q.m.type("{DOWN}");
  EXPECT_THROW(q.m.runProgram("LRRPTTA1"), KeyScriptExhausted);
  EXPECT_EQ(q.m.row(1), " LEASORIA +gold" + blanks(51) + "Project: AB12");
  EXPECT_EQ(q.m.row(2, 28), "PROJECT ASSUMPTIONS REPORT");
  EXPECT_EQ(q.m.row(8, 23), "Report Sections [ ] All");
  EXPECT_EQ(q.m.row(9, 23), "                [ ] Tenants Only");
  EXPECT_EQ(q.m.row(10, 23), "                [ ] Other Information Only");
  EXPECT_EQ(q.m.row(24, 18), "[F10] = Stop report and return to Report Menu");
}

TEST(AssumptionsReport, OtherInformationOnlyAsksNoTenantQuestions) {
  AssumptionsProject p;
  // Removed before the run, since the report must do without it rather than fail. The pointers in
  // the store still name records 1 and 2.
  p.m.drives.remove(MnemonicDescriptions::fileNameOf(p.m.session.state));
  // Other Information Only; Correct; to the report file.
  p.m.type("{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRMENU40");
  // Without the mnemonic reference file no entry is described.
  Lines sections = projectSectionLines();
  // Takes out both kinds of description line. The second half of NRA1's text has no lead-in words
  // and must be matched by its padded content.
  std::erase_if(sections, [](const std::string& line) {
    return line.starts_with("DESCRIBED AS") || line == padded("OF THE BUILDING", 64);
  });
  const Lines expected = joined({reportHeading({{"PROJECT ASSUMPTIONS REPORT", 27}, {"EXCLUDING TENANTS", 31}}), sections});
  expectLines(reportLines(p.report()), reportFile(expected, 1000));
}

TEST(AssumptionsReport, TenantsOnlyForARange) {
  AssumptionsProject p;
  // Tenants Only; Range 2 through 2 (no order question); All Correct; file.
  p.m.type("{DOWN}{ENTER}{ENTER}{DOWN}{ENTER}2{ENTER}2{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRMENU40");
  // The count line still says 2 tenants although the range prints just one: it gives the project's
  // total, not the number selected. No reference tenants appear in this choice.
  const Lines expected =
      joined({reportHeading({{"PROJECT ASSUMPTIONS REPORT", 27}, {"FOR TENANTS ONLY", 32},
                             {"INCLUDING TENANTS   2 THROUGH   2", 23}}),
              heading("TENANTS"), {"THERE ARE A TOTAL OF   2 LEASEHOLD TENANT(S):"}, retailLines()});
  expectLines(reportLines(p.report()), reportFile(expected, 1000));
}

TEST(AssumptionsReport, SelectedTenantsInTheOrderTyped) {
  AssumptionsProject p;
  // Tenants Only; Select 2, then 1; All Correct; file.
  p.m.type("{DOWN}{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}2{ENTER}1{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRMENU40");
  // The retail tenant comes first, as typed, which shows that neither the tenant number nor the
  // stored file order rearranges a selection.
  const Lines expected = joined({reportHeading({{"PROJECT ASSUMPTIONS REPORT", 27}, {"FOR TENANTS ONLY", 32},
                                                {"INCLUDING SELECTED TENANTS", 27}}),
                                 heading("TENANTS"), {"THERE ARE A TOTAL OF   2 LEASEHOLD TENANT(S):"}, retailLines(),
                                 officeLines()});
  expectLines(reportLines(p.report()), reportFile(expected, 1000));
}

TEST(AssumptionsReport, ATenantHeadingThatDoesNotFitStartsANewPage) {
  AssumptionsProject p;
  p.m.session.state.lines_per_page = 30;
  p.m.session.state.tenant_count() = 1;
  // A reference record is written over tenant 1, so the expected text can come from referenceLines
  // and the page is short enough to count by hand. The tenant count is cut to 1 to match.
  TenantFile::ofProject(p.m.session).write(1, test::referenceTenant(1));  // tenant 1 now has the short lease
  // Leaves out the reference tenants' section, whose lines would shift the page break.
  p.m.session.state.reference_tenant_count() = 0;
  // Tenants Only; All; File order; All Correct; file.
  p.m.type("{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRMENU40");
  // Page 1 (30 lines, a block fits while lines_needed + lines_used < 26):
  // 10 heading lines, the section heading (5) and the count line make 16;
  // the record heading's 4 lines fit (20), then the dates, type, area and
  // vacancy lines (24) and an empty line counted without the test (25).
  // "MINIMUM RENT:" does not fit (1 + 25): page 1 is filled with 5 empty
  // lines, and page 2 begins with its 7 top lines. The 15 lines of the rest
  // of the tenant make 22; 8 empty lines end the report.
  const Lines head = reportHeading({{"PROJECT ASSUMPTIONS REPORT", 27}, {"FOR TENANTS ONLY", 32},
                                    {"INCLUDING ALL TENANTS", 29}});
  const Lines tenant = referenceLines(1);
  // The first nine lines end with the empty line before "MINIMUM RENT:". Splitting at the same
  // index in both pages makes sure that no line is lost or printed twice at the break.
  const Lines pageOne = joined({head, heading("TENANTS"), {"THERE ARE A TOTAL OF   1 LEASEHOLD TENANT(S):"},
                                Lines(tenant.begin(), tenant.begin() + 9)});
  const Lines pageTwoTop{"", "", "", blanks(71) + "PAGE   2", "", "", ""};
  const Lines pageTwo = joined({pageTwoTop, Lines(tenant.begin() + 9, tenant.end())});
  // Each page is filled to 30 lines on its own, so the report is 60 lines long and the page number
  // line must be the fourth line of the second half.
  expectLines(reportLines(p.report()), joined({reportFile(pageOne, 30), reportFile(pageTwo, 30)}));
}

// ------------------------------------------------------------ one tenant for the tenant program

TEST(AssumptionsReport, ImmediateReportOfAReferenceTenantReturnsToTheTenantProgram) {
  AssumptionsProject p;
  SharedState& state = p.m.session.state;
  // A negative argument asks for a reference tenant, so -2 is reference tenant 2, while a positive
  // number names a leasehold tenant. The return code tells the tenant program which menu to
  // resume.
  state.chain_argument() = -2;
  state.return_code() = mode::RESUME_CREATE;
  // The script runs out at the first page's key wait.
  EXPECT_THROW(p.m.runProgram("LRRPTTA1"), KeyScriptExhausted);
  const std::string shown = p.m.screenText();
  EXPECT_NE(shown.find("#  2 - REF HOME"), std::string::npos) << shown;
  EXPECT_NE(shown.find("TYPE OF TENANT:   RESIDENTIAL"), std::string::npos) << shown;
  EXPECT_EQ(p.m.row(25, 6), "[ANY KEY] = Next page    [F10] = Stop report and return to Tenant Input");

  // Two pages on the screen, a key for each.
  AssumptionsProject q;
  q.m.session.state.chain_argument() = -2;
  q.m.session.state.return_code() = mode::RESUME_CREATE;
  // One key for each of the two pages; which key does not matter as long as it is not the stop
  // key.
  q.m.type("xx");
  EXPECT_EQ(q.m.runProgram("LRRPTTA1"), "LRKYVT18");
  // Argument and return code must come back unchanged, because the tenant program uses them to
  // find its place again. The immediate report goes to the screen, so no report file may be left
  // on the drive.
  EXPECT_EQ(q.m.session.state.chain_argument(), -2);
  EXPECT_EQ(q.m.session.state.return_code(), mode::RESUME_CREATE);
  EXPECT_FALSE(q.m.drives.exists(kReportFile));
}

TEST(AssumptionsReport, TheTenantProgramAsksForItAfterASaveAndReopensItsMenu) {
  AssumptionsProject p;
  // The tenant program draws its forms from screen files, which the project does not set up by
  // itself.
  test::installScreenFiles(p.m.drives);
  // Update a leasehold tenant: tenant 2; End saves it; Yes to the immediate report.
  p.m.type("{DOWN}{DOWN}{ENTER}{ENTER}2{ENTER}{END}{ENTER}");
  ASSERT_EQ(p.m.runProgram("LRKYVT18"), "LRRPTTA1") << p.m.dump();
  // A reference into the session, so it shows the current values after each later run as well.
  SharedState& state = p.m.session.state;
  EXPECT_EQ(state.chain_argument(), 2);
  EXPECT_EQ(state.return_code(), mode::RESUME_UPDATE);

  // The report of the saved tenant, stopped on its first page.
  EXPECT_THROW(p.m.runProgram("LRRPTTA1"), KeyScriptExhausted);
  EXPECT_NE(p.m.screenText().find("#  2 - BOOK NOOK"), std::string::npos) << p.m.dump();
  p.m.type("{F10}");
  // The stop key ends the report early but still goes back to the tenant program, with the tenant
  // number kept.
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRKYVT18");
  EXPECT_EQ(state.chain_argument(), 2);

  // Back in the tenant program, the menu it was asked from.
  EXPECT_THROW(p.m.runProgram("LRKYVT18"), KeyScriptExhausted);
  EXPECT_EQ(p.m.row(5, 20), "Tenant Update Menu");
}

// The same key leads to two places. With a tenant asked for in chain_argument the report goes back
// to the tenant program; started without one, it goes back to the report menu.
TEST(AssumptionsReport, StopKeyReturnsWhereTheReportCameFrom) {
  AssumptionsProject p;
  p.m.session.state.chain_argument() = 1;
  p.m.session.state.return_code() = mode::RESUME_UPDATE;
  p.m.type("{F10}");
  EXPECT_EQ(p.m.runProgram("LRRPTTA1"), "LRKYVT18");
  EXPECT_EQ(p.m.session.state.chain_argument(), 1);

  AssumptionsProject q;
  // The first Enter answers a question, so the stop key is pressed while the program is still
  // asking and before anything is printed.
  q.m.type("{ENTER}{F10}");
  EXPECT_EQ(q.m.runProgram("LRRPTTA1"), "LRMENU40");
}

}  // namespace
}  // namespace lr
