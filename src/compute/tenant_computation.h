#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compute/monthly_files.h"
#include "shared/analysis_calendar.h"
#include "shared/session.h"
#include "tenants/tenant_record.h"

// The working context of the tenant computation: what one pass keeps for the
// whole project (ComputationPass), what it keeps across the records of one
// tenant's option chain (TenantState), and what it keeps for the record
// being computed (TenantComputation): the monthly amount array, the sales
// table, the yearly results, the sales profile, the background series and
// the record's own fields. Every item of a lease is posted through
// TenantComputation::post, which adds it into the results and, when the
// monthly files are written, into the record's lines of the monthly revenue
// file.
//
// Faults are raised as DosError with the system's error numbers: an index or
// count outside its range is error 9, a division by zero error 11, an amount
// that is not a finite number error 6. Any such error ends the computation of
// the record (the engine reports it and goes on with the next one); nothing
// of a failed record reaches the tenant file, the monthly files, the store's
// fee and vacancy arrays or the project totals.
namespace lr {

// Months 1..373 of the monthly arrays: 372 analysis months and one month
// beyond, which later steps may touch without effect.
inline constexpr int kMonthSlots = 373;
// Error numbers of the computation's own faults.
inline constexpr int kOverflowError = 6;
inline constexpr int kSubscriptError = 9;
inline constexpr int kDivisionByZeroError = 11;

// The errors of the checks below, raised out of line so that the checks
// themselves cost a comparison where they stand.
[[noreturn]] void raiseSubscriptError(int n, const char* what);
[[noreturn]] void raiseNotFinite(const char* what);

// Raises error 9 unless first <= n <= last; returns n.
inline int checkedIndex(int n, int first, int last, const char* what) {
  if (n < first || n > last) [[unlikely]]
    raiseSubscriptError(n, what);
  return n;
}
// Raises error 11 when the divisor is 0 and error 6 when the quotient is not
// a finite single; returns the quotient.
float checkedDivide(float dividend, float divisor);
// Raises error 6 when the value is NaN or infinite; returns it.
inline float checkedFinite(float value, const char* what) {
  if (!std::isfinite(value)) [[unlikely]]
    raiseNotFinite(what);
  return value;
}

// A month-by-month array of singles, months 1..373 (error 9 outside).
class MonthlyAmounts {
 public:
  float& operator()(MonthIndex m) { return values_[static_cast<std::size_t>(checkedIndex(m, 1, kMonthSlots, "month"))]; }
  float operator()(MonthIndex m) const {
    return values_[static_cast<std::size_t>(checkedIndex(m, 1, kMonthSlots, "month"))];
  }
  // Months first..last (both within 1..373, first <= last + 1).
  std::span<const float> months(MonthIndex first, MonthIndex last) const;
  std::span<float> months(MonthIndex first, MonthIndex last);
  // Months 1..373 in order (element 0 is month 1).
  std::span<const float> all() const { return std::span<const float>(values_).subspan(1); }
  // All bits zero is +0.0f: the array is cleared as bytes, by the library's
  // fastest fill (every posting clears A).
  void clear() { std::memset(values_.data(), 0, sizeof values_); }

 private:
  std::array<float, kMonthSlots + 1> values_{};  // element 0 unused
};

// Columns of the monthly sales table T(m, column).
namespace sales_column {
inline constexpr int kOverage = 0;
inline constexpr int kSales = 1;
inline constexpr int kBreakpoint1 = 2;  // 2..5: breakpoints 1 to 4
inline constexpr int kColumns = 6;
}  // namespace sales_column

// T(m, 0..5), months 1..373: overage, sales and the four breakpoints.
class SalesTable {
 public:
  float& operator()(MonthIndex m, int column) { return column_(column)(m); }
  float operator()(MonthIndex m, int column) const { return column_(column)(m); }
  const MonthlyAmounts& column(int c) const { return column_(c); }
  MonthlyAmounts& column(int c) { return column_(c); }
  void clear();

 private:
  MonthlyAmounts& column_(int c) {
    return columns_[static_cast<std::size_t>(checkedIndex(c, 0, sales_column::kColumns - 1, "sales column"))];
  }
  const MonthlyAmounts& column_(int c) const {
    return columns_[static_cast<std::size_t>(checkedIndex(c, 0, sales_column::kColumns - 1, "sales column"))];
  }
  std::array<MonthlyAmounts, sales_column::kColumns> columns_{};
};

// The first and last of a set of months; empty until a month is included.
struct MonthSpan {
  MonthIndex first = 0;
  MonthIndex last = -1;
  bool empty() const { return last < first; }
  void include(MonthIndex m) {
    if (empty()) first = m;
    last = m;
  }
};

// A 31-year series, position y - 1 being year y.
using Series31 = std::array<float, kAnalysisYearCount>;

// The yearly results R(code, year): codes 1..20, years 1..31, and year 32 the
// descriptor row (the RecoveryIdentifier of codes 4..14, or the code itself).
class ResultsBlock {
 public:
  static constexpr int kCodes = 20;
  static constexpr int kYears = 31;
  static constexpr int kDescriptorRow = 32;

  float& operator()(int code, int year) { return values_[slot(code, year)]; }
  float operator()(int code, int year) const { return values_[slot(code, year)]; }
  // R(code, 1..31) (element 0 is year 1).
  std::span<float> years(int code) {
    return std::span<float>(values_).subspan(slot(code, 1), static_cast<std::size_t>(kYears));
  }
  float descriptor(int code) const { return (*this)(code, kDescriptorRow); }
  void setDescriptor(int code, float value) { (*this)(code, kDescriptorRow) = value; }
  void clear() { values_.fill(0.0f); }
  // Every result of codes 1..20 and years 1..31 to its nearest whole number,
  // halves away from zero; the descriptor row stays.
  void roundToWholeAmounts();
  // Error 6 when any value is not finite.
  void requireFinite() const;

  static ResultsBlock ofRecord(const TenantRecord& record);
  void writeTo(TenantRecord& record) const;

 private:
  static std::size_t slot(int code, int year) {
    return static_cast<std::size_t>(32 * (checkedIndex(code, 1, kCodes, "result code") - 1) +
                                    checkedIndex(year, 1, kDescriptorRow, "result year") - 1);
  }
  std::array<float, kCodes * kDescriptorRow> values_{};
};

// The sales volume profile P(0..12) of the store, P(0) = P(12); all twelve
// months count 1 when they sum to 0.
struct SalesProfile {
  std::array<float, 13> p{};
  float total = 0.0f;

  static SalesProfile fromStore(const ResidentStore& store);
  // P(n), n = 0..12 (error 9 outside).
  float operator()(int n) const { return p[static_cast<std::size_t>(checkedIndex(n, 0, 12, "profile month"))]; }
};

// The kinds of 31-year background series a lease field can refer to.
enum class SeriesKind {
  AREA_MEASURE,               // items 1..10
  GROWTH_RATE,                // items 76..107
  MARKET_RATE,                // items 108..139
  EXPENSE,                    // items 26..75
  STANDARD_ALTERATIONS_RATE,  // item 142
  ALTERATIONS_PAYOUT,         // the first inputs of item 143
  COMMISSIONS_PAYOUT,         // the first inputs of item 144
  STANDARD_COMMISSIONS,       // the first inputs of item 145
};

// For each kind its first item and its number of entries; a reference k
// names the k-th entry.
class SeriesReferenceTable {
 public:
  struct Entry {
    int first_item = 0;
    int count = 0;
    bool from_inputs = false;  // the item's first 31 inputs rather than its series
  };

  // The counts of the project's lists (project_header), held to the most
  // each list can hold.
  static SeriesReferenceTable of(SharedState& state);

  const Entry& entry(SeriesKind kind) const { return entries_[static_cast<std::size_t>(kind)]; }
  // The 31 values of entry k of a kind; all zero when k is not 1..count.
  // Each entry is read from the store once and kept: a table lives for one
  // pass, in which the background series stay as they are.
  const Series31& fetch(const ResidentStore& store, SeriesKind kind, int k) const;
  // Every entry fetched, so that fetch only reads what is kept (and may be
  // called from several threads at once).
  void keepAll(const ResidentStore& store) const;

 private:
  std::array<Entry, 8> entries_{};
  mutable std::array<std::vector<std::optional<Series31>>, 8> fetched_;
};

// What the record's computation is working on, for field 3 of the recovery
// lines and for the error report.
struct ComputationPlace {
  int renewal = 0;          // 0 the base lease (or option), r the r-th renewal
  int recovery = 0;         // 0 none, else the number of the recovery being computed
  int recovery_method = 0;  // RecoveryMethod of that recovery (field 3 of codes 4..15)
  int recovery_cost_center = 0;
  int step = 0;             // the program step, shown as "at line" in an error
};

// One posted item, as the management fee, vacancy and CAM pool see it.
struct Posting {
  int code = 0;     // 1..19; a recovery carries the code allocated to it
  int field3 = 0;   // LeaseTermId, or the recovery method for codes 4..15
  int field4 = 0;   // RecoveryIdentifier for codes 4..14, else standardField4
  MonthIndex first = 0;
  MonthIndex last = 0;
  int recovery_cost_center = 0;  // of the recovery being computed, 0 otherwise
  // The posted amounts of months first..last (amounts[0] is month first):
  // for codes 2 and 3 the overage and sales columns, else A(m).
  std::span<const float> amounts;
  float amount(MonthIndex m) const { return amounts[static_cast<std::size_t>(m - first)]; }
};

// Everything one pass keeps for the whole project.
struct ComputationPass {
  explicit ComputationPass(Session& s);

  Session& session;
  AnalysisCalendar calendar;
  int fiscal_offset = 0;
  // The last month computed: (analysis_years + 1) x 12 - fiscal offset, at
  // most 372 (one year beyond the analysis).
  MonthIndex horizon = 0;
  SalesProfile profile;
  SeriesReferenceTable series;
  // caller_code 6: nothing is written back and nothing added to the totals.
  bool lease_present_value = false;

  // Monthly files of this pass: whether FLX.INP (and FLX.MKT) are written and
  // the last month W of the window.
  bool writes_monthly_revenue = false;
  bool writes_market_rent = false;
  MonthIndex window_end = 0;
  bool generate_transfer_files = false;

  // Management fee, vacancy and CAM pool of the pass, set when the pass
  // begins (beginFeeAndVacancyPass).
  bool cam_pool_defined = false;
  bool fee_passed_through = false;
  bool fee_charged = false;
  // The settings and accumulators of the fee, vacancy and pool computation,
  // in whatever form that computation keeps them.
  std::any fee_and_pool;

  // Project totals by analysis year (position y - 1): MIN, PERR and REC,
  // written into cash-flow lines 4, 5 and 6 at the end of the pass. They
  // start a cache line of their own: the thread that adds to them must not
  // share one with the workers reading the settings above.
  alignas(64) Series31 minimum_rent_totals{};
  Series31 percentage_rent_totals{};
  Series31 recovery_totals{};

  SharedState& state() { return session.state; }
  ResidentStore& store() { return session.store; }
};

// What a pass keeps across the records of one tenant's option chain; cleared
// when the tenant's base record is read.
struct TenantState {
  int tenant_number = 0;
  int primary_class = 0;    // I[5] of the base record
  int secondary_class = 0;  // I[6] of the base record
  bool base_computed = false;
  bool any_computed = false;
  // The monthly market rent of the tenant's space, months 1..372, the vacant
  // months between terms written negated, 0 before the first and after the
  // last term; written as the tenant's line of the market-rent file.
  MonthlyAmounts market_rent;
  // The lease computation's own carry-overs between terms and records (last
  // levels of sales, continued recoveries, the previous term's rent ...), in
  // whatever form that computation keeps them; reset with the tenant.
  std::any lease_carry_over;

  void clear();
};

// The record being computed.
class TenantComputation {
 public:
  TenantComputation(ComputationPass& pass, TenantState& tenant);

  ComputationPass& pass;
  TenantState& tenant;

  // The record as read, with its fields H[k], I[k], S[k], RB(i, j) and the
  // recovery blocks C through TenantRecord's accessors.
  TenantRecord record;
  int record_number = 0;
  // Another record of the tenant's option chain follows this one (so no
  // speculative renewals follow it).
  bool has_next_option = false;
  // 10 x H[8]: 0 for the base record, 10 k for option k.
  LeaseTermId record_term;
  // The term being computed (record_term, or a renewal r).
  LeaseTermId term;
  ComputationPlace place;

  MonthlyAmounts A;    // A(1..373), cleared by each posting
  SalesTable T;        // T(m, 0..5), cleared when the record is read
  ResultsBlock R;      // the results being built, cleared when computing begins
  // The results stored in the record when it was read (the vacancy base of a
  // record that is not recomputed, the previous fee).
  ResultsBlock stored_results;
  // Overage year totals O(y) by series year (position y - 1).
  Series31 overage_year_totals{};
  // The monthly minimum rent of the term, a copy of A(m) at its code 1 posting.
  MonthlyAmounts term_minimum_rent;
  // The monthly sales of the term being computed (seasonal, the categories
  // of a tenant with sales by categories together), over the term's months;
  // 0 for a tenant without sales. Set before the term's other items.
  MonthlyAmounts term_sales;
  // The record's management fee and vacancy arrays: fee base FB, fee FE,
  // vacancy base VB and loss VL, months 1..372.
  MonthlyAmounts fee_base;
  MonthlyAmounts fee;
  MonthlyAmounts vacancy_base;
  MonthlyAmounts vacancy_loss;
  // The record's share of what the pass gathers for the whole project: the
  // fee its vacant space bears (factor fee) by series year, and its
  // contributions to the CAM pool by the pool item's years. They join the
  // pass only when the record has been written back.
  Series31 fee_on_vacancy{};
  Series31 pool_contributions{};
  // The vacancy loss and fee of the record by analysis year, summed month by
  // month when they are settled, for the store's annual arrays.
  Series31 annual_vacancy_loss{};
  Series31 annual_fee{};
  // The months of the vacancy loss and of the fee that are not 0.
  MonthSpan vacancy_loss_months;
  MonthSpan fee_months;

  // H[0] = 3.
  bool isOptionRecord() const { return record.hasStatus(TenantRecordStatus::OPTION_RECORD); }
  int optionNumber() const { return record.optionNumber(); }

  // Conveniences on the pass.
  SharedState& state() { return pass.state(); }
  ResidentStore& store() { return pass.store(); }
  int fiscalOffset() const { return pass.fiscal_offset; }
  MonthIndex horizon() const { return pass.horizon; }
  // The analysis year of m with the fiscal offset (for results and totals).
  int yearOfMonth(MonthIndex m) const { return lr::yearOfMonth(m, pass.fiscal_offset); }
  // The series year of m (for the background series), always calendar.
  static int seriesYearOfMonth(MonthIndex m) { return lr::seriesYearOfMonth(m); }

  // The 31-year series referenced by entry k of a kind (zero when k is not
  // an entry), and its value in series year y (1..31; years above 31 take
  // year 31, below 1 year 1).
  Series31 referencedSeries(SeriesKind kind, int k) const;
  float referencedValue(SeriesKind kind, int k, int seriesYear) const;
  // The same series as the pass keeps it (for a month loop that reads it
  // year by year), and its value in series year y held to 1..31.
  const Series31& keptSeries(SeriesKind kind, int k) const { return pass.series.fetch(pass.session.store, kind, k); }
  static float valueInYear(const Series31& series, int seriesYear) {
    return series[static_cast<std::size_t>(std::clamp(seriesYear, 1, kAnalysisYearCount) - 1)];
  }

  // Counts read from the record, checked before they index anything (error 9
  // outside their range): I[7] renewal terms 0..7, I[8] and I[9] recoveries
  // 0..7, S[2] rent steps 0..12 and S[1] listed rent years 0..12 (the
  // minimum rent forms that hold counts there), and any other count against
  // its largest value.
  int renewalTermCount() const;
  int baseRecoveryCount() const;
  int renewalRecoveryCount() const;
  int rentStepCount() const;
  int listedRentYearCount() const;
  static int checkedCount(float value, int largest, const char* what);

  // Marks the recovery being computed (for field 3 of its lines and for the
  // error report) and its end.
  void beginRecovery(int number, int method, int costCenter);
  void endRecovery();

  // Posts an item: its RevenueCode (1..19; RECOVERY for any of 4..14), its
  // field-4 value (for recoveries the RecoveryIdentifier), its first and last
  // month and its monthly amounts in A(m) (for codes 2 and 3 in the sales
  // table's overage and sales columns).
  //  - For every month m from first to last, R(code, YearOfMonth(m)) grows by
  //    the month's amount (months of year 0 or less, or beyond year 31, are
  //    not posted); the descriptor R(code, 32) is set (the identifier for
  //    recoveries, the code otherwise). Free recoveries and free rent (codes
  //    15 and 16) carry the amounts waived, which their results take off:
  //    R(15) and R(16) hold them negated, so that the project totals net
  //    them against the recoveries and the minimum rent.
  //  - A recovery with identifier id takes the first code c from 4 to 14
  //    whose descriptor is 0 or id; when none is free it goes to code 14 with
  //    identifier 400.
  //  - Code 2 also adds its amounts into the overage year totals (series year).
  //  - The posting goes to the management fee, vacancy and CAM pool bases
  //    (addToFeeAndVacancyBases, which takes the codes it counts).
  //  - Code 1 keeps a copy of A(m) as the term's monthly minimum rent.
  //  - With the monthly revenue file written, the item's long line joins the
  //    record's lines (field 3: the term, or the recovery method for codes
  //    4..15), cut to the window.
  //  - A(m) is cleared for all months.
  // Every amount must be finite (error 6). Returns the code posted under.
  int post(RevenueCode code, int field4, MonthIndex firstMonth, MonthIndex lastMonth);

  // The short line of codes 20 (tax commissions) and 21 (alterations tax
  // basis) for the current term: its first and last month and its one
  // amount; nothing goes into the results.
  void postTermAmount(RevenueCode code, MonthIndex firstMonth, MonthIndex lastMonth, float amount);

  // The record's lines of the monthly revenue file, written by the engine
  // only when the record's computation succeeded.
  const std::string& monthlyRevenueLines() const { return monthly_revenue_lines_; }

  // Clears everything of the record (sales table, overage totals, fee and
  // vacancy arrays, results, lines) for a newly read record.
  void resetForRecord();

 private:
  int allocateRecoveryCode(int identifier);

  std::string monthly_revenue_lines_;
  std::array<float, kMonthSlots> posted_{};  // the amounts of one posting
};

}  // namespace lr
