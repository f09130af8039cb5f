// Recaptures of a retail lease: the parts of each year's overage taken back from recoveries, fixed amounts and sinking funds.
#include <algorithm>
#include <cmath>

#include "compute/retail_sales.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

enum class RecaptureKind { NONE = 0, FROM_RECOVERIES = 1, FIXED_AMOUNT = 2, SINKING_FUND = 3 };

// A year takes recaptures while its overage less what was recaptured is at
// least this.
constexpr float kLeastRecapturable = 0.5f;

// The seven singles of recapture definition i (1..3).
struct RecaptureDefinition {
  RecaptureKind kind = RecaptureKind::NONE;
  float percent_of_overage = 0.0f;
  float third = 0.0f;   // annual maximum, amount per year, fund balance
  float fourth = 0.0f;  // percent of recovery, number of years, fund term in months
  float fifth = 0.0f;   // recovery floor, -, annual maximum
  float sixth = 0.0f;   // cost center, -, balance date year.month
};

RecaptureDefinition definitionOf(const LeaseRun& run, int i) {
  auto field = [&](int f) {
    return checkedFinite(run.retail.lease[static_cast<std::size_t>(lease_single::recapture(i) + f)], "recapture");
  };
  RecaptureDefinition d;
  const int kind = value_codes::wholeCode(field(recapture_field::kKind));
  d.kind = kind >= 1 && kind <= 3 ? static_cast<RecaptureKind>(kind) : RecaptureKind::NONE;
  d.percent_of_overage = field(recapture_field::kPercentOfOverage);
  d.third = field(recapture_field::kAnnualMaximumOrAmountOrBalance);
  d.fourth = field(recapture_field::kPercentOfRecoveryOrYearsOrTerm);
  d.fifth = field(recapture_field::kRecoveryFloorOrAnnualMaximum);
  d.sixth = field(recapture_field::kCostCenterOrBalanceDate);
  return d;
}

// The calendar year (1 = the analysis start year) of any month, also
// before the analysis.
int calendarYearOf(MonthIndex m) { return (m - monthOfYear(m)) / 12 + 1; }

// The recaptures of one year of the record's own term.
class RecaptureYears {
 public:
  RecaptureYears(LeaseRun& run, const LeaseTerm& term)
      : run_(run), first_(term.months.first), last_(term.months.last) {}

  int firstYear() const { return seriesYearOfMonth(first_); }
  int lastYear() const { return seriesYearOfMonth(last_); }

  float overage(int y) const { return run_.tc.overage_year_totals[static_cast<std::size_t>(y - 1)]; }
  float& recaptured(int y) { return run_.retail.recaptured[static_cast<std::size_t>(y - 1)]; }
  bool open(int y) { return overage(y) != 0.0f && overage(y) + recaptured(y) >= kLeastRecapturable; }
  // c = O(y) x percent / 100, at most O(y) + RC(y).
  float candidate(int y, float percent) { return std::min(overage(y) * percent / 100.0f, overage(y) + recaptured(y)); }
  void take(int y, float amount) { recaptured(y) -= checkedFinite(std::max(amount, 0.0f), "recapture"); }

  // The months of year y within the term.
  MonthIndex firstMonthOf(int y) const { return std::max(first_, 12 * (y - 1) + 1); }
  MonthIndex lastMonthOf(int y) const { return std::min(last_, 12 * y); }

  // A fixed amount per year, in the first d4 lease years when d4 is above 0.
  void fixedAmount(int y, const RecaptureDefinition& d) {
    const int leaseBeginYear = run_.tc.record.leaseBegin().year;
    const int leaseYear = run_.settings.calendar.start_year + y - 1 - leaseBeginYear + 1;
    if (d.fourth > 0.0f && static_cast<float>(leaseYear) > d.fourth) return;
    take(y, std::min(candidate(y, d.percent_of_overage), d.third));
  }

  // The rest of the fund, at most d5 when set, in the calendar years from
  // the balance date over the fund's term (0: to the term's end).
  void sinkingFund(int y, const RecaptureDefinition& d, float& rest) {
    const value_codes::YearMonth date = value_codes::decodeYearMonth(d.sixth);
    const MonthIndex from =
        date.validMonth() ? monthIndex(date.year, date.month, run_.settings.calendar.start_year) : first_;
    const int months = value_codes::wholeCode(d.fourth);
    const int lastFundYear = months > 0 ? calendarYearOf(from + months - 1) : lastYear();
    if (y < calendarYearOf(from) || y > lastFundYear) return;
    float amount = std::min(rest, candidate(y, d.percent_of_overage));
    if (d.fifth != 0.0f) amount = std::min(amount, d.fifth);
    amount = std::max(amount, 0.0f);
    take(y, amount);
    rest -= amount;
  }

  // A part of the recovery's amounts of the year above the floor, at most
  // the annual maximum when set.
  void fromRecovery(int y, const RecaptureDefinition& d) {
    float sum = 0.0f;
    for (MonthIndex m = firstMonthOf(y); m <= lastMonthOf(y); ++m) sum += run_.tc.A(m);
    if (d.fifth != 0.0f && sum < d.fifth) return;
    float amount = (sum - d.fifth) * d.fourth / 100.0f;
    if (d.third != 0.0f) amount = std::min(amount, d.third);
    take(y, std::min(amount, candidate(y, d.percent_of_overage)));
  }

 private:
  LeaseRun& run_;
  MonthIndex first_;
  MonthIndex last_;
};

bool anyRecaptureDefined(const LeaseRun& run) {
  for (int i = 1; i <= kRecaptureDefinitions; ++i)
    if (run.retail.lease[static_cast<std::size_t>(lease_single::recapture(i))] != 0.0f) return true;
  return false;
}

}  // namespace

void prepareRecaptures(LeaseRun& run, const LeaseTerm& term) {
  RetailRecordState& state = run.retail;
  state.recaptures_prepared = false;
  if (!state.initialised || term.renewal != 0 || !term.months.inAnalysis() || !anyRecaptureDefined(run)) return;
  state.recaptures_prepared = true;
  state.recaptured.fill(0.0f);
  for (int i = 1; i <= kRecaptureDefinitions; ++i)
    state.fund_rest[static_cast<std::size_t>(i - 1)] = definitionOf(run, i).third;

  RecaptureYears years(run, term);
  for (int y = years.firstYear(); y <= years.lastYear(); ++y) {
    for (int i = 1; i <= kRecaptureDefinitions; ++i) {
      if (!years.open(y)) break;
      const RecaptureDefinition d = definitionOf(run, i);
      if (d.kind == RecaptureKind::FIXED_AMOUNT) years.fixedAmount(y, d);
      if (d.kind == RecaptureKind::SINKING_FUND)
        years.sinkingFund(y, d, state.fund_rest[static_cast<std::size_t>(i - 1)]);
    }
  }
}

void takeRecoveryRecaptures(LeaseRun& run, const LeaseTerm& term, int costCenter) {
  if (!run.retail.recaptures_prepared || term.renewal != 0 || costCenter == 0) return;
  RecaptureYears years(run, term);
  for (int i = 1; i <= kRecaptureDefinitions; ++i) {
    const RecaptureDefinition d = definitionOf(run, i);
    if (d.kind != RecaptureKind::FROM_RECOVERIES || value_codes::wholeCode(d.sixth) != costCenter) continue;
    for (int y = years.firstYear(); y <= years.lastYear(); ++y)
      if (years.open(y)) years.fromRecovery(y, d);
  }
}

void postRecaptures(LeaseRun& run, const LeaseTerm& term) {
  RetailRecordState& state = run.retail;
  if (!state.recaptures_prepared || term.renewal != 0) return;
  state.recaptures_prepared = false;
  RecaptureYears years(run, term);
  for (int y = years.firstYear(); y <= years.lastYear(); ++y) run.tc.A(years.lastMonthOf(y)) += years.recaptured(y);
  run.tc.post(RevenueCode::RECAPTURES, standardField4(RevenueCode::RECAPTURES), term.months.first, term.months.last);
}

}  // namespace lr
