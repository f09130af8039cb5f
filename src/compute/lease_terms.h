#pragma once

#include <array>
#include <vector>

#include "compute/renewal_schedule.h"
#include "compute/retail_state.h"
#include "compute/tenant_computation.h"

// The lease terms of a record and their minimum rent: rent units, market
// rates with their monthly compounding, rent steps by months after the
// lease begin or by year.month dates, rents per lease year with their
// anniversary growth, and the terms that the computation lays out (the
// record's own term, base lease or option, then its speculative renewals).
//
// Inside the computation a rent rate is dollars per square foot per year;
// a month's rent is rate x area / 12. Rates are built over a term's own
// months, which may begin (or even end) before the analysis, so that a lease
// keeps its own lease years and its last contract rate; only the months
// inside the arrays are posted.
namespace lr {

// Error number of an illegal function call (a negative ratio raised to a
// fraction).
inline constexpr int kIllegalFunctionCallError = 5;
// The longest span of months a term's rates are built over (error 9 beyond).
inline constexpr int kLongestTermMonths = 2400;

// The project settings that the lease terms use.
struct LeaseSettings {
  RenewalCalendar calendar;
  int min_rent_unit = 2;
  bool monthly_compounding = false;  // market_rent_compounding is 1

  static LeaseSettings of(ComputationPass& pass);
};

// ------------------------------------------------------------ units

// An entered rent in the project's rent unit as a rate: unit 1 (dollars per
// year) divided by the area (error 11 when the area is 0), unit 3 (per
// square foot per month) times 12, unit 2 unchanged.
float rentRateOfAmount(float amount, int minRentUnit, float area);
// A market rate taken from a series as a rate: times 12 for unit 3.
float rentRateOfMarketRate(float seriesValue, int minRentUnit);
// The month's rent of a rate on an area: rate x area / 12.
float monthlyRentOf(float rate, float area);

// ------------------------------------------------------------ months and series

// The fraction of the year that monthly compounding gives month m:
// ((m MOD 12) - 1) / 12, December 11 / 12.
float compoundingFraction(MonthIndex m);
// base raised to a fraction; error 5 when a negative base would need a root.
float fractionalPower(float base, float exponent);
// The value of a 31-year series in series year y (years below 1 take year 1,
// above 31 year 31).
float seriesValueInYear(const Series31& series, int seriesYear);
// The series value of month m compounded within its year:
// S(y) x (S(y + 1) / S(y))^f, the ratio 0 when S(y) is 0, year 30's ratio
// standing for year 31.
float compoundedSeriesValue(const Series31& series, MonthIndex m);

// ------------------------------------------------------------ rates of a term

// The contract rates of a term month by month over its own months
// first..last, with the months at which the rent changed.
class RentSchedule {
 public:
  RentSchedule() = default;
  // An empty schedule when last < first; error 9 beyond the longest term.
  RentSchedule(MonthIndex first, MonthIndex last);

  MonthIndex first() const { return first_; }
  MonthIndex last() const { return last_; }
  bool empty() const { return last_ < first_; }
  bool holds(MonthIndex m) const { return m >= first_ && m <= last_; }

  // The rate of month m (error 9 outside the schedule).
  float rate(MonthIndex m) const;
  // From month m (held to the schedule's first month) to its last month the
  // rate is `rate`; m is noted as a rent change. Nothing when m is beyond.
  void changeFrom(MonthIndex m, float rate);
  // The rate of the last month (0 for an empty schedule).
  float lastRate() const { return empty() ? 0.0f : rate(last_); }
  // The month of the last rent change (the first month when none followed).
  MonthIndex lastChange() const { return last_change_; }

 private:
  MonthIndex first_ = 1;
  MonthIndex last_ = 0;
  MonthIndex last_change_ = 1;
  std::vector<float> rates_;
};

// The months of a term: where it really begins and ends, and the months of
// the arrays it covers (first > last when none).
struct TermMonths {
  MonthIndex unclamped_first = 0;
  MonthIndex unclamped_last = 0;
  MonthIndex first = 0;
  MonthIndex last = 0;
  bool inAnalysis() const { return first <= last; }
};

// A lease term as the computation lays it out.
struct LeaseTerm {
  LeaseTermId id;
  int renewal = 0;  // 0 the record's own term, r the r-th renewal
  TermMonths months;
  float area = 0.0f;
  bool went_to_market = true;
  // Alterations and commissions of the term are computed.
  bool alterations_and_commissions = true;
  // The term's months of free rent (renewals: RB(r-1, 10) resolved).
  int free_rent_months = 0;
};

struct TermSpan {
  MonthIndex first = 0;
  MonthIndex last = 0;
};

// What the lease computation carries from one term to the next and across
// the records of one tenant's option chain (kept in the tenant's
// lease_carry_over, reset with the tenant).
struct LeaseCarryOver {
  // The previous term: its unclamped end, its last contract rate and the
  // month of its last rent change, and its last month's rent.
  bool has_previous_term = false;
  MonthIndex previous_end = 0;
  float previous_rate = 0.0f;
  MonthIndex previous_change = 0;
  float previous_monthly_rent = 0.0f;
  // Added to the previous term's gross rent for the renewal rule: its last
  // lease year's overage and the annual amount at its end of its recoveries
  // of the renewal cost center RB(1,2); cleared when a renewal has used them.
  float previous_overage = 0.0f;
  float previous_cost_center_recoveries = 0.0f;
  // The last monthly amount of the previous term's j-th recovery of amounts
  // with growth (slot j - 1), which the j-th such recovery of the next term
  // continues with -99.
  std::array<float, 7> continued_recovery_amounts{};
  // The terms computed so far (the months of the arrays they cover).
  std::vector<TermSpan> terms;
  // The market rent: the last month covered (0 none yet) and the series year
  // of its first month.
  MonthIndex market_rent_covered = 0;
  int market_rent_first_year = 0;
  // The sales levels of a retail tenant's terms.
  SalesCarryOver sales;
};

// The tenant's carry-over, created empty when the tenant has none yet.
LeaseCarryOver& leaseCarryOver(TenantState& tenant);

// The work of the lease computation on one record.
struct LeaseRun {
  LeaseRun(TenantComputation& computation, LeaseCarryOver& carryOver);

  TenantComputation& tc;
  LeaseSettings settings;
  LeaseCarryOver& carry;
  // The area of the space (S[98], changed by the renewals).
  float area = 0.0f;
  // The renewal growth series G(y), as fractions (RB(4,1) / 100 or the
  // referenced growth series / 100).
  Series31 renewal_growth{};
  // The retail sales computation's work on this record.
  RetailRecordState retail;
};

// Market rate k in month m as a rate: the value of its series in the
// series year of m (held to years 1..31), compounded within the year when
// asked, times 12 for unit 3. An entry the project does not hold is 0.
float marketRentRate(const LeaseRun& run, int entry, MonthIndex m, bool compounded);
// Whether a lookup at month m is compounded: monthly compounding is on and
// the month lies after month 1.
bool compoundsAt(const LeaseSettings& settings, MonthIndex m);
// A growth field (percent 0 and above, or a growth rate reference) in
// percent at month m.
float growthPercentAt(const LeaseRun& run, float growthField, MonthIndex m);

// A rent field as a rate at month m: an amount converted by the rent unit,
// a market rate reference (looked up at `lookup`, compounded when asked), or
// -66 on an option record: the previous term's last contract rate. Any
// other value names no rate and gives 0.
float rentRateOfField(const LeaseRun& run, float field, MonthIndex lookup, bool compounded);

// The month a step time names: a whole number of months after the lease
// begin (whole years carried first), or a year.month date (error 9 for a
// month outside 1..12).
MonthIndex stepMonth(float time, value_codes::YearMonth leaseBegin, int startYear);

// Lease anniversary growth: from month g to the schedule's end each month
// carries the current rate; at each month m before the end whose month of
// the year is anniversaryMonth the rate grows by (1 + growth / 100), the
// growth being the field's percentage or its referenced value at m. With
// growOnceFirst the rate first grows once with the value at g - 1.
void growAtAnniversaries(const LeaseRun& run, RentSchedule& rents, MonthIndex g, int anniversaryMonth,
                         float growthField, bool growOnceFirst);

// The months of the record's own term (I[0..3]).
TermMonths recordTermMonths(const TenantRecord& record, const LeaseSettings& settings);

// The contract rates of the record's own term over its unclamped months:
// initial rent with steps (S[27] not 1) or rents per lease year (S[27] = 1).
// With rents per lease year, row k of the listed rents (leaseYearRows)
// carries S[k + 1]; row 1's rent also stands for the months of earlier lease
// years, which the analysis never holds, and its lease year is its rent
// change. After the listed rows the rent grows by S[26] at each anniversary.
RentSchedule recordTermRents(const LeaseRun& run, const TermMonths& months);
RentSchedule stepRents(const LeaseRun& run, const TermMonths& months);
RentSchedule leaseYearRents(const LeaseRun& run, const TermMonths& months);

// G(y) of the record's renewal block.
Series31 renewalGrowthSeries(const LeaseRun& run);

// ------------------------------------------------------------ the term's content

// A(m) := the month's rent of the term's rates on the term's area, for the
// months of the arrays the term covers.
void fillMinimumRent(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents);
// The items of one term in their order, posted through the engine; the
// term joins the tenant's terms and its market rent is computed.
void computeTermContent(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents);
// The term just laid out becomes the previous term of the next one.
void rememberTermEnd(LeaseRun& run, MonthIndex unclampedEnd, const RentSchedule& rents);

// ------------------------------------------------------------ renewals

// The previous rent grown from its last change to the market start by G:
// annually (1 + G(y)) for each series year from that of the change to the
// year before that of the market start, or monthly (1 + G(y))^(1/12) for
// each month from the change to the month before the market start.
float grownPreviousRent(float rate, MonthIndex lastChange, MonthIndex marketStart, const Series31& growth,
                        bool monthly);
// The previous gross rent as a rate for the renewal rule: the annual gross
// rent / (100 x area) x the percentage (0 counts as 100); error 11 for an
// area of 0.
float grossRentRate(float annualGrossRent, float area, float percent);

struct RenewalRent {
  float rate = 0.0f;
  bool went_to_market = true;
};
// The renewal rent rule RB(0,1) on the market amount M, the grown previous
// rent P and the gross rent Q, with the percentages RB(2,1) and RB(3,1)
// (0 counts as 100): rule 1 takes M; rules 2 and 3 the highest of M and P
// unless Q is above both, other rules the lowest unless Q is below both; in
// that case the tenant renews at RB(2,1) x Q / RB(3,1).
RenewalRent chooseRenewalRent(int rule, float market, float previous, float gross, float tenantPercent,
                              float grossPercent);

// The market amount M of renewal r at its market start.
float renewalMarketAmount(LeaseRun& run, MonthIndex marketStart);

// The speculative renewals after the record's own term (up to seven).
void computeRenewals(LeaseRun& run);

}  // namespace lr
