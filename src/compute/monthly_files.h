#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "shared/analysis_calendar.h"
#include "shared/shared_state.h"
#include "shared/text_format.h"

// The monthly transfer files of the computation: the monthly revenue file
// <data drive><designator>FLX.INP, one line per revenue item of every lease
// term with its monthly amounts, and the market-rent file
// <data drive><designator>FLX.MKT, one line per tenant with the monthly
// market rent of its space. Both are written only by the monthly computation
// kinds, in the pass that writes the monthly files; a normal computation
// writes neither. Here are their codes, their line formats and the window of
// months they cover.
namespace lr {

// The months and years of the analysis (MonthIndex, monthIndex, fiscalOffset,
// yearOfMonth, seriesYearOfMonth, AnalysisCalendar) are those of
// shared/analysis_calendar.h, re-exported here for the readers of the files.
using lr::MonthIndex;

// The code of a revenue line. Codes 1 to 20 are also the rows of a tenant's
// yearly results, where code 20 holds the tenant's management fee; in the
// monthly revenue file code 20 is the tax commissions and 21 the alterations
// tax basis.
enum class RevenueCode : int {
  MINIMUM_RENT = 1,
  PERCENTAGE_RENT = 2,
  SALES_VOLUME = 3,
  RECOVERY = 4,  // 4..14, allocated per tenant
  FREE_RECOVERIES = 15,
  FREE_RENT = 16,
  RECAPTURES = 17,
  ALTERATIONS = 18,
  COMMISSIONS = 19,
  TAX_COMMISSIONS = 20,
  ALTERATIONS_TAX_BASIS = 21,
};

inline constexpr int kFirstRecoveryCode = 4;
inline constexpr int kLastRecoveryCode = 14;
// Row 20 of the yearly results: the tenant's management fee.
inline constexpr int kManagementFeeResultCode = 20;

constexpr int codeNumber(RevenueCode code) { return static_cast<int>(code); }
constexpr bool isRecoveryCode(int code) { return code >= kFirstRecoveryCode && code <= kLastRecoveryCode; }

// Field 3 of the lines of codes 1 to 3 and 16 to 21: which lease term the
// line belongs to. (The lines of codes 4 to 15 carry the recovery's method
// there instead.)
struct LeaseTermId {
  int value = 0;

  static constexpr LeaseTermId baseTerm() { return LeaseTermId{0}; }
  // The r-th speculative renewal (1..7) computed from the renewal assumptions.
  static constexpr LeaseTermId renewalTerm(int r) { return LeaseTermId{r}; }
  // The option record with option number k.
  static constexpr LeaseTermId optionTerm(int k) { return LeaseTermId{10 * k}; }
  friend constexpr bool operator==(LeaseTermId, LeaseTermId) = default;
};

// Field 4 of the lines of codes 4 to 14: which recovery the line comes from.
struct RecoveryIdentifier {
  int value = 0;

  // The tenant's k-th base-lease recovery (1..7).
  static constexpr RecoveryIdentifier baseRecovery(int k) { return RecoveryIdentifier{k}; }
  // Its k-th renewal recovery (1..7).
  static constexpr RecoveryIdentifier renewalRecovery(int k) { return RecoveryIdentifier{-k}; }
  // Component g (1..30) of a global recovery.
  static constexpr RecoveryIdentifier globalRecovery(int g) { return RecoveryIdentifier{100 + g}; }
  // A recovery reported under cost center c (1..20).
  static constexpr RecoveryIdentifier costCenter(int c) { return RecoveryIdentifier{200 + c}; }
  // The recoveries beyond the eleven codes, reported together under code 14.
  static constexpr RecoveryIdentifier otherRecoveries() { return RecoveryIdentifier{400}; }
  friend constexpr bool operator==(RecoveryIdentifier, RecoveryIdentifier) = default;
};

// Field 4 of the lines that are not recoveries: 1 for codes 1 and 2, 2 for
// code 3, the code itself for codes 15 to 19.
int standardField4(RevenueCode code);

// A monetary amount as the files and the results hold it: the nearest whole
// number, halves away from zero.
inline long long wholeAmount(double amount) { return std::isfinite(amount) ? roundHalfAway(amount) : 0; }

// One AmountList entry: a comma and the rounded amount in as many positions
// as its text with a leading sign position needs (", 1234", ",-50", ", 0").
void appendAmount(std::string& line, double amount);
// The entries of all amounts in order.
std::string amountList(std::span<const float> amounts);

// ----------------------------------------------------------- the window

// The last month W that the monthly revenue file covers, by computation kind.
inline constexpr MonthIndex kLeasePresentValueWindowEnd = kLastAnalysisMonth;
// (monthly_revenue_last_year - start_year + 1) x 12.
MonthIndex monthlyRevenueWindowEnd(int monthlyRevenueLastYear, int startYear);
// The cash-flow transfer window of the transfer status file's first line:
// first = (windowStartYear - start_year) x 12 + windowStartMonth, and
// W = first + term - 1.
MonthIndex cashFlowWindowEnd(int termMonths, int windowStartYear, int windowStartMonth, int startYear);

// ------------------------------------------------------------ the lines

// <data drive><designator>FLX.INP and <data drive><designator>FLX.MKT.
std::string monthlyRevenueFileName(const SharedState& state);
std::string marketRentFileName(const SharedState& state);

// A long line (codes 1 to 19), its end of line included, or nothing when the
// item lies outside the window (first after last, or first after W). The
// amounts are those of months first..last (amounts[0] is month first); the
// last month is cut to W, the first is kept where the amounts begin. Codes
// 15 and 16 are written with the sign reversed.
std::optional<std::string> longLine(int tenantNumber, RevenueCode code, int field3, int field4, MonthIndex first,
                                    MonthIndex last, std::span<const float> amounts, MonthIndex windowEnd);
// The same line appended to `lines`; false (nothing appended) when the item
// lies outside the window.
bool appendLongLine(std::string& lines, int tenantNumber, RevenueCode code, int field3, int field4, MonthIndex first,
                    MonthIndex last, std::span<const float> amounts, MonthIndex windowEnd);

// A short line (codes 20 and 21) with the term's one amount, or nothing when
// transfer files are not generated or the term starts after W.
std::optional<std::string> shortLine(int tenantNumber, RevenueCode code, LeaseTermId term, MonthIndex first,
                                     MonthIndex last, double amount, MonthIndex windowEnd,
                                     bool generateTransferFiles);

// A tenant's market-rent line, its end of line included: the tenant number
// and one entry for every month from startMonth to 12 x analysisYears, where
// marketRent[m - 1] is month m (months missing from the span count 0).
std::string marketRentLine(int tenantNumber, std::span<const float> marketRent, int startMonth, int analysisYears);

}  // namespace lr
