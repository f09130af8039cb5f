#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compute/renewal_schedule.h"
#include "shared/shared_state.h"
#include "tenants/tenant_record.h"
#include "shared/value_codes.h"

// The rent roll's figures, worked out without screens: the report date and
// its analysis year, the order of the tenants, which term of a tenant is in
// occupancy on the date, and the lines of a tenant, a group subtotal and the
// totals.
namespace lr::rent_roll {

using value_codes::YearMonth;

// ------------------------------------------------------------ report date

// The years a report date may take for a month: two-digit years (calendar
// year - 1900, 100 and more from 2000 on) inside the analysis.
struct ValidYears {
  int first = 0;
  int last = 0;
  bool contains(int year) const { return year >= first && year <= last; }
};
ValidYears validYears(SharedState& state, int month);

// The analysis year (1 = the first) whose results the rent roll shows for
// a date.
int analysisYearOf(SharedState& state, YearMonth date);

// A typed month or year: the number when the entry is a whole number
// within first..last, nullopt otherwise (1.5 is no month).
std::optional<int> wholeNumberAnswer(const std::string& entered, int first, int last);

// ------------------------------------------------------------ questions

enum class SubtotalMode { PRIMARY = 1, SECONDARY = 2, TOTALS_ONLY = 3 };

// Orders 1 to 5 are the report framework's lists; 6 is built here.
enum class RentRollOrder {
  FILE = 1,
  NAME = 2,
  SUITE = 3,
  ASCENDING_BEGIN_DATE = 4,
  DESCENDING_BEGIN_DATE = 5,
  EXPIRATION_DATE = 6,
};

// ------------------------------------------------------------ order lists

// A record of the order list and its sort key (the end date 100 x year +
// month, or the group index).
struct KeyedRecord {
  int record = 0;
  int key = 0;
  friend bool operator==(const KeyedRecord&, const KeyedRecord&) = default;
};

// The expiration order: elements i < j exchanged whenever key(i) > key(j),
// for i = 1 to n - 1 and j = i + 1 to n. Equal keys need not keep file order.
void sortByExpiration(std::vector<KeyedRecord>& list);

// The group order: passes exchanging neighbours whose group index descends,
// until a pass exchanges nothing; within a group the order stays.
void sortByGroup(std::vector<KeyedRecord>& list);

// ------------------------------------------------------------ groups

// The class table of a subtotal mode: numbers and names of entries
// 1..count, and the unassigned group at count + 1.
struct GroupTable {
  std::vector<int> numbers;        // entry k at k - 1, the unassigned group last
  std::vector<std::string> names;  // 18 characters each
  int unassigned() const { return static_cast<int>(numbers.size()); }
  // The group index of a tenant's class code: the code itself when it names
  // an entry, the unassigned group otherwise (0, or a code outside the table).
  int groupOf(int classCode) const;
};

// The class numbers and names read from the store for the mode; the
// unassigned group's name begins with "UNASSIGNED".
struct ClassTableSource {
  int count = 0;                  // primary_class_count or secondary_class_count
  int size = 0;                   // 20 primary or 50 secondary entries
  std::vector<int> numbers;       // all `size` stored numbers
  std::vector<std::string> names; // all `size` stored names
};
GroupTable groupTable(const ClassTableSource& source);

// "UNASSIGNED" over the first ten characters of an 18-character name.
std::string unassignedName(std::string storedName);

// ------------------------------------------------------------ occupancy

// A speculative renewal as the computation placed it.
struct RenewalPlacement {
  YearMonth start;
  YearMonth end;
  float square_feet = 0.0f;
};

// The speculative renewals after the last record of an option chain, where
// the computation's renewal schedule places them: downtime only where the
// computation applied it, each with the area the computation gave it. None
// when the record's end month is no month.
std::vector<RenewalPlacement> scheduledRenewals(const TenantRecord& lastRecord, const RenewalCalendar& calendar,
                                                const GrowthRateLookup& growthRates);

// The month of a MonthIndex (1 = January of the start year).
YearMonth monthOfIndex(MonthIndex month, int startYear);

// The term of a tenant in occupancy on the report date.
struct Occupancy {
  int term = 0;                // 0 base lease, 10 k option record k, r speculative renewal r
  std::size_t chain_index = 0; // the record printed: its place in the option chain
  YearMonth begin;
  YearMonth end;
  float square_feet = 0.0f;
  friend bool operator==(const Occupancy&, const Occupancy&) = default;
};

// Whether a month lies in begin..end (both included).
bool contains(YearMonth begin, YearMonth end, YearMonth date);

// The occupancy on the date: the first record of the chain (base record
// first) whose own dates contain it, with its own square footage; else the
// renewal of the last record that contains it. nullopt: not in occupancy.
std::optional<Occupancy> occupancyOn(const std::vector<TenantRecord>& chain,
                                     const std::vector<RenewalPlacement>& renewalsOfLastRecord, YearMonth date);

// ------------------------------------------------------------ line values

// Base rent, overage, sales, recoveries and revenue, and the square footage.
struct Amounts {
  float square_feet = 0.0f;
  float base_rent = 0.0f;
  float overage = 0.0f;
  float sales = 0.0f;
  float recoveries = 0.0f;
  float revenue = 0.0f;

  Amounts& operator+=(const Amounts& other);
  friend bool operator==(const Amounts&, const Amounts&) = default;
};

// The record's results of analysis year y (zero outside 1..31): base rent
// codes 1 + 16, overage 2 + 17, sales 3, recoveries 4..15, revenue the sum
// of base rent, overage and recoveries.
Amounts amountsOf(const TenantRecord& record, int analysisYear, float squareFeet);

// ------------------------------------------------------------ lines

// "  BASE LEASE ", "  OPTION 1   " or "  RENEWAL 2  ": the start of the lease line.
std::string termLabel(int term);
// " 6/95", "12/05" (2005), "10/15" (2015).
std::string dateText(YearMonth date);

// The five lines of a tenant: an empty line, the number and suite, the
// name, the lease line with its amounts, the square footage line.
std::vector<std::string> tenantLines(int tenantNumber, const std::string& suite, const std::string& name,
                                     const Occupancy& occupancy, const Amounts& amounts);

// The square footage line of a tenant, a subtotal or the totals.
std::string squareFootLine(const Amounts& amounts);
// The five amounts after a label 24 characters wide (sales in thousands).
std::string amountLine(const std::string& label, const Amounts& amounts);

// The group heading: its empty line and "##### - " with the number and name.
std::vector<std::string> groupHeadingLines(int classNumber, const std::string& name);
// The subtotal's name line (name right-aligned to column 24) and SF line.
std::vector<std::string> subtotalLines(const std::string& groupName, const Amounts& amounts);
// The totals line and SF line.
std::vector<std::string> totalLines(const Amounts& amounts);
// 24 blanks and five " ----------" (or " ==========").
std::string underline(char stroke = '-');

// The heading lines of the report date and the year basis.
std::string reportDateLine(YearMonth date);
std::string yearBasisLine(bool fiscalYears);
inline constexpr int kReportDateIndent = 29;
inline constexpr int kCalendarBasisIndent = 30;
inline constexpr int kFiscalBasisIndent = 31;

// The column headings, printed below the heading and on every new page.
std::vector<std::string> columnHeadings();

}  // namespace lr::rent_roll
