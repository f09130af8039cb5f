// Alterations and commissions of a lease term: their amounts and their payments by the standard payout methods.
#include "compute/alterations_commissions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/value_codes.h"

namespace lr {

namespace {

using value_codes::ValueKind;

constexpr int kParameters = 6;
constexpr int kScheduledYears = 5;

// Alterations methods: 0 none, 1 the standard rate, 2 an amount or rate.
constexpr int kStandardAlterations = 1;
constexpr int kAlterationsFigure = 2;
// Commission methods: 0 none, 1 a standard method, 2 an amount, 3 a percentage.
constexpr int kStandardCommissionMethod = 1;
constexpr int kCommissionAmount = 2;
constexpr int kCommissionPercent = 3;
// Standard commissions: p1 = 0 percent of total rent, 1 percent of each
// year's rent, any other value percent of each year's rent with the fifth
// year's percentage for the further years.
constexpr int kPercentOfTotalRent = 0;
constexpr int kPercentOfFiveYears = 1;

// The fields of a term's alterations and commissions: the base lease's
// S[105..110] or the renewals' S[116..121].
struct TermFields {
  // Numbers of the first field of each group; enteredAt finds the figure and the payout in the two
  // fields after it.
  int commissions_method;
  int alterations_method;
};
TermFields fieldsOf(const LeaseTerm& term) {
  if (term.renewal > 0)
    return {lease_single::kRenewalCommissionsMethod, lease_single::kRenewalAlterationsMethod};
  return {lease_single::kCommissionsMethod, lease_single::kAlterationsMethod};
}

// Method, figure and payout of a group of three fields.
struct Entered {
  int method = 0;
  float figure = 0.0f;
  int payout = 0;
};
Entered enteredAt(const TenantRecord& record, int first) {
  return {value_codes::wholeCode(record.leaseSingle(first)), checkedFinite(record.leaseSingle(first + 1), "figure"),
          value_codes::wholeCode(record.leaseSingle(first + 2))};
}

// Uses the first month within the analysis, so a term that began earlier takes the rates of the
// year in which the analysis meets it.
int seriesYearOfTermStart(const LeaseTerm& term) { return TenantComputation::seriesYearOfMonth(term.months.first); }

float referencedAt(const LeaseRun& run, SeriesKind kind, float field, const LeaseTerm& term) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(field);
  if (code.kind != ValueKind::REFERENCE) return 0.0f;
  return run.tc.referencedValue(kind, code.entry, seriesYearOfTermStart(term));
}

// An amount in dollars of a figure: 100 and above dollars, 0 up to 100
// dollars per square foot, a market rate reference that rate per square
// foot; on the term's area.
float dollarsOfFigure(const LeaseRun& run, float figure, const LeaseTerm& term) {
  // On 2,000 square feet, 5 gives 10,000 dollars and 500 gives 500. A negative figure that is no
  // reference gives 0.
  if (figure >= 0.0f) return value_codes::dollarsOf(figure, term.area);
  return referencedAt(run, SeriesKind::MARKET_RATE, figure, term) * term.area;
}

float alterationsAmount(const LeaseRun& run, const Entered& entered, const LeaseTerm& term) {
  if (entered.method == kStandardAlterations) {
    return run.tc.referencedValue(SeriesKind::STANDARD_ALTERATIONS_RATE, 1, seriesYearOfTermStart(term)) * term.area;
  }
  if (entered.method == kAlterationsFigure) return dollarsOfFigure(run, entered.figure, term);
  return 0.0f;
}

CommissionAmount commissionAmount(const LeaseRun& run, const Entered& entered, const LeaseTerm& term) {
  // Needs the term's minimum rents in tc, so they must be computed first.
  const float totalRent = termTotalRent(run.tc, term);
  switch (entered.method) {
    case kStandardCommissionMethod:
      // Under this method the figure is the number of a standard commission, not money or a
      // percentage.
      return standardCommission(
          standardMethodOf(run.tc, SeriesKind::STANDARD_COMMISSIONS, value_codes::wholeCode(entered.figure)),
          totalRent, termLengthMonths(term));
    case kCommissionAmount:
      return CommissionAmount{dollarsOfFigure(run, entered.figure, term), {}};
    case kCommissionPercent: {
      // A percentage of 4 on a total rent of 120,000 gives 4,800; a figure of 0 or less is looked
      // up as a growth rate reference.
      const float percent =
          entered.figure > 0.0f ? entered.figure : referencedAt(run, SeriesKind::GROWTH_RATE, entered.figure, term);
      return CommissionAmount{percent * totalRent / 100.0f, {}};
    }
    default:
      return CommissionAmount{};
  }
}

// Whether the switch of renewal r, RB(r-1, attribute), is on (always for
// the record's own term).
bool renewalSwitchOn(const LeaseRun& run, const LeaseTerm& term, int attribute) {
  return term.renewal == 0 || run.tc.record.renewal(term.renewal - 1, attribute) != 0.0f;
}

// An amount cashed out at the start of a term that began before the
// analysis was paid before it.
bool cashedOutBeforeAnalysis(const LeaseRun& run, const LeaseTerm& term, int kind) {
  return kind == payout_kind::kCashedOut && term.months.unclamped_first < run.settings.calendar.start_month;
}

// The months of the arrays A payment may go into.
bool inArrays(MonthIndex m, MonthIndex first, MonthIndex last) { return m >= first && m <= last; }

}  // namespace

int StandardMethod::kind() const { return value_codes::wholeCode(p[0]); }

StandardMethod standardMethodOf(const TenantComputation& tc, SeriesKind kind, int s) {
  StandardMethod method;
  if (s < 1 || s > kStandardMethods) return method;
  // The item's inputs A(0..30): standard s holds A(6(s - 1) + 1) .. A(6s).
  const Series31 inputs = tc.referencedSeries(kind, 1);
  // Standard 2 takes inputs 7 to 12; input 0 is not used.
  for (int j = 1; j <= kParameters; ++j)
    method.p[static_cast<std::size_t>(j - 1)] = inputs[static_cast<std::size_t>(kParameters * (s - 1) + j)];
  return method;
}

float amortisedPayment(float amount, float annualRatePercent, int months) {
  const int n = std::max(months, 1);
  // A rate of 0 would make the formula below 0 / 0, so the amount is split evenly.
  if (annualRatePercent == 0.0f) return checkedDivide(amount, static_cast<float>(n));
  // Level payment of a loan: 12 percent a year is 0.01 a month, and 12,000 over 12 months gives
  // 120 / (1 - 1.01^-12), about 1,066.19.
  const double i = static_cast<double>(annualRatePercent) / 1200.0;
  const double denominator = 1.0 - std::pow(1.0 + i, -n);
  if (!std::isfinite(denominator) || denominator == 0.0) return checkedDivide(amount, static_cast<float>(n));
  return checkedFinite(static_cast<float>(static_cast<double>(amount) * i / denominator), "amortised payment");
}

// Kind 0 yields just a total; the other kinds fill yearly as well, which lets a payout follow the
// years as charged.
CommissionAmount standardCommission(const StandardMethod& method, float totalRent, int termMonths) {
  CommissionAmount commission;
  const int kind = method.kind();
  if (kind == kPercentOfTotalRent) {
    commission.total = method.parameter(2) * totalRent / 100.0f;
    return commission;
  }
  if (termMonths < 1 || totalRent <= 0.0f) return commission;
  // Average rent of 12 months: 36,000 over 18 months gives 24,000.
  const double annualRent = static_cast<double>(totalRent) / termMonths * 12.0;
  // What is left after whole years must be more than rounding to count as a year.
  const double usedUp = 1e-6 * static_cast<double>(totalRent);
  double remaining = totalRent;
  auto charge = [&](double percent, double rent) {
    commission.yearly.push_back(static_cast<float>(percent * rent / 100.0));
    remaining -= rent;
  };
  // The last year may be partial. For those 18 months, 24,000 is charged at p2 and the remaining
  // 12,000 at p3; with 6 and 4 percent that is 1,440 + 480 = 1,920.
  for (int year = 1; year <= kScheduledYears && remaining > usedUp; ++year)
    charge(method.parameter(year + 1), std::min(annualRent, remaining));
  if (kind != kPercentOfFiveYears && remaining > usedUp) {
    // Rent left here means that five years were charged, the fifth in full, so its amount can be
    // repeated for each further whole year. 78 months at 12,000 a year leave 18,000: one repeated
    // year and then 6,000 at p6.
    const float fifthYear = commission.yearly.back();
    // The tolerance lets a year that falls short by rounding alone count as whole.
    while (remaining >= annualRent - usedUp) {
      commission.yearly.push_back(fifthYear);
      remaining -= annualRent;
    }
    if (remaining > usedUp) charge(method.parameter(kParameters), remaining);
  }
  double total = 0.0;
  for (const float amount : commission.yearly) total += amount;
  commission.total = checkedFinite(static_cast<float>(total), "commission");
  return commission;
}

float termTotalRent(const TenantComputation& tc, const LeaseTerm& term) {
  const TermMonths& months = term.months;
  if (!months.inAnalysis()) return 0.0f;
  double total = 0.0;
  for (MonthIndex m = months.first; m <= months.last; ++m) total += tc.term_minimum_rent(m);
  // Months outside the analysis take the rent of the nearest month inside it: 6 months before a
  // first rent of 1,000 add 6,000.
  total += static_cast<double>(months.first - months.unclamped_first) * tc.term_minimum_rent(months.first);
  total += static_cast<double>(months.unclamped_last - months.last) * tc.term_minimum_rent(months.last);
  return checkedFinite(static_cast<float>(total), "term rent");
}

int termLengthMonths(const LeaseTerm& term) { return term.months.unclamped_last - term.months.unclamped_first + 1; }

// Settles how an amount is really paid. The yearly amounts change the answer: an as-computed
// payout needs them, and they take over from a by-month payout whose three percentages are 0.
int effectivePayoutKind(const StandardMethod& payout, const std::vector<float>& yearly) {
  const int kind = payout.kind();
  const bool nothingByMonth =
      payout.parameter(2) == 0.0f && payout.parameter(3) == 0.0f && payout.parameter(4) == 0.0f;
  if (kind == payout_kind::kByMonth && nothingByMonth && !yearly.empty()) return payout_kind::kAsComputed;
  if (kind == payout_kind::kAsComputed && !yearly.empty()) return payout_kind::kAsComputed;
  if (kind >= payout_kind::kOverLifeOfLease && kind <= payout_kind::kByMonth) return kind;
  return payout_kind::kCashedOut;
}

// Adds the payments to A without posting them; the result tells the caller which months to post,
// or that none were paid.
std::optional<TermSpan> placePayments(LeaseRun& run, const LeaseTerm& term, float amount, const StandardMethod& payout,
                                      const std::vector<float>& yearly) {
  TenantComputation& tc = run.tc;
  const TermMonths& months = term.months;
  const MonthIndex start = months.unclamped_first;
  // The span starts as the term's months within the analysis and can just grow, so it covers the
  // term even when payments touch few of its months.
  TermSpan span{months.first, months.last};
  bool paid = false;
  auto pay = [&](MonthIndex m, float value) {
    // Added, not set: two payments in one month, such as by-month offsets that coincide, both
    // count. A payment of 0 also sets paid.
    tc.A(m) += value;
    span.first = std::min(span.first, m);
    span.last = std::max(span.last, m);
    paid = true;
  };
  auto payYearly = [&](const std::vector<float>& amounts) {
    for (std::size_t j = 0; j < amounts.size(); ++j) {
      // Years count from the real start of the term, and those before the analysis are dropped.
      // For a term begun 18 months earlier, the payments 0 and 12 months in are skipped and the
      // one at 24 is made.
      const MonthIndex m = start + 12 * static_cast<int>(j);
      if (inArrays(m, months.first, kLastAnalysisMonth)) pay(m, amounts[j]);
    }
  };

  const int kind = effectivePayoutKind(payout, yearly);
  switch (kind) {
    case payout_kind::kOverLifeOfLease:
    case payout_kind::kOverMonths: {
      const int n = kind == payout_kind::kOverLifeOfLease ? termLengthMonths(term)
                                                           : std::max(value_codes::wholeCode(payout.parameter(3)), 1);
      const float payment = amortisedPayment(amount, payout.parameter(2), n);
      // Payments run from the real start too: 60 of them on a term begun 12 months early leave at
      // most 48.
      const MonthIndex last = std::min(start + n - 1, kLastAnalysisMonth);
      for (MonthIndex m = months.first; m <= last; ++m) pay(m, payment);
      break;
    }
    case payout_kind::kByYear: {
      std::vector<float> amounts;
      for (int year = 1; year <= kScheduledYears; ++year) amounts.push_back(payout.parameter(year + 1) * amount / 100.0f);
      payYearly(amounts);
      break;
    }
    case payout_kind::kByMonth: {
      const MonthIndex horizon = run.settings.calendar.horizon;
      // Parameters 5 and 6 are month offsets from the start for the percentages p2 and p3; p4 is
      // paid in the starting month itself. With a start in month 10, an offset of 3 pays in month
      // 13.
      const std::array<std::pair<MonthIndex, float>, 3> payments{{
          {start + value_codes::wholeCode(payout.parameter(5)), payout.parameter(2)},
          {start + value_codes::wholeCode(payout.parameter(6)), payout.parameter(3)},
          {start, payout.parameter(4)},
      }};
      for (const auto& [m, percent] : payments)
        if (inArrays(m, run.settings.calendar.start_month, horizon)) pay(m, percent * amount / 100.0f);
      break;
    }
    case payout_kind::kAsComputed:
      payYearly(yearly);
      break;
    default:
      if (!cashedOutBeforeAnalysis(run, term, kind)) pay(months.first, amount);
      break;
  }
  if (!paid) return std::nullopt;
  return span;
}

// Alterations are placed in A and posted before the commissions use the same A, so the two halves
// must not be interleaved.
void computeAlterationsAndCommissions(LeaseRun& run, const LeaseTerm& term) {
  if (!term.alterations_and_commissions || !term.months.inAnalysis()) return;
  TenantComputation& tc = run.tc;
  const TermFields fields = fieldsOf(term);
  const MonthIndex taxFirst = term.months.first;
  // The tax range keeps the full term length from the first analysis month: 60 months begun 12
  // months early, with month 1 first, run to month 60 though the lease ends in month 48.
  const MonthIndex taxLast = taxFirst + termLengthMonths(term) - 1;

  const Entered alterations = enteredAt(tc.record, fields.alterations_method);
  if (alterations.method != 0 && renewalSwitchOn(run, term, renewal_attribute::kAlterations)) {
    const float amount = checkedFinite(alterationsAmount(run, alterations, term), "alterations");
    const StandardMethod payout = standardMethodOf(tc, SeriesKind::ALTERATIONS_PAYOUT, alterations.payout);
    const auto span = placePayments(run, term, amount, payout, {});
    if (span) {
      tc.post(RevenueCode::ALTERATIONS, standardField4(RevenueCode::ALTERATIONS), span->first, span->last);
    }
    // Alterations cashed out before the analysis leave the term without any, for tax too.
    if (!cashedOutBeforeAnalysis(run, term, effectivePayoutKind(payout, {})))
      tc.postTermAmount(RevenueCode::ALTERATIONS_TAX_BASIS, taxFirst, taxLast, amount);
  }

  const Entered commissions = enteredAt(tc.record, fields.commissions_method);
  if (commissions.method != 0 && renewalSwitchOn(run, term, renewal_attribute::kCommissions)) {
    const CommissionAmount commission = commissionAmount(run, commissions, term);
    const float amount = checkedFinite(commission.total, "commissions");
    // Unlike the alterations' tax basis, this amount is posted even when the commissions were
    // cashed out before the analysis. It goes out before any commission payment enters A.
    tc.postTermAmount(RevenueCode::TAX_COMMISSIONS, taxFirst, taxLast, amount);
    const StandardMethod payout = standardMethodOf(tc, SeriesKind::COMMISSIONS_PAYOUT, commissions.payout);
    if (const auto span = placePayments(run, term, amount, payout, commission.yearly))
      tc.post(RevenueCode::COMMISSIONS, standardField4(RevenueCode::COMMISSIONS), span->first, span->last);
  }
}

}  // namespace lr
