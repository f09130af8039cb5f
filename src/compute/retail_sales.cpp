// Retail sales of a lease term: sales levels and their seasons, breakpoints, overage and the renewal sales rules.
#include "compute/retail_sales.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/value_codes.h"

namespace lr {

namespace {

using value_codes::ValueKind;

constexpr int kUnitPerYear = 1;
constexpr int kUnitPerSquareFootPerMonth = 3;
// Breakpoint methods S[36]: 0 or 1 natural, 2 as listed, 3 and above none
// (the year's overage is due only beyond its minimum rent).
constexpr int kListedBreakpoints = 2;
constexpr int kGreaterOf = 3;
constexpr int kBreakpointChanges = 4;
// Renewal sales rules RB(0,4).
constexpr int kRuleContinue = 0;
constexpr int kRulePercentOfSales = 1;
constexpr int kRulePercentOfBreakpoint = 2;
constexpr int kRuleGrownBreakpoint = 3;
constexpr int kRuleAmount = 4;
constexpr int kRulePercentOfPrevious = 5;
constexpr int kMostRenewalRule = 5;

constexpr int kYearToDateColumns = 5;  // columns 1..5

float rb(const LeaseRun& run, int i, int j) { return run.tc.record.renewal(i, j); }

// The record's lease singles as the sales computation works on them.
RetailRecordState& retailState(LeaseRun& run) {
  RetailRecordState& state = run.retail;
  if (!state.initialised) {
    for (int n = 0; n < tenant_layout::kLeaseSingles; ++n)
      state.lease[static_cast<std::size_t>(n)] = checkedFinite(run.tc.record.leaseSingle(n), "lease single");
    state.by_categories = state.lease[lease_single::kInitialSales] == value_codes::kFieldMarker;
    state.initialised = true;
  }
  return state;
}

// A count held to its range: a damaged or negative count never indexes
// past the fields it counts.
int heldCount(float value, int least, int most) {
  if (!std::isfinite(value)) return least;
  return std::clamp(value_codes::wholeCode(value), least, most);
}

// (1 + percent / 100) raised to a whole number of years (none below 0).
float growthOverYears(float percent, int years) {
  float factor = 1.0f;
  for (int y = 0; y < years; ++y) factor *= 1.0f + percent / 100.0f;
  return checkedFinite(factor, "sales growth");
}

// The work on one term.
class TermSales {
 public:
  TermSales(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents)
      : run_(run),
        tc_(run.tc),
        T_(run.tc.T),
        state_(retailState(run)),
        carry_(run.carry.sales),
        term_(term),
        b_(term.months.first),
        e_(term.months.last),
        y_(decemberAtOrAfter(term.months.last)),
        unit_(run.tc.state().sales_volume_unit()),
        area_(term.area) {
    rent_.reserve(static_cast<std::size_t>(std::max(e_ - b_ + 1, 0)));
    for (MonthIndex m = b_; m <= e_; ++m) rent_.push_back(checkedFinite(monthlyRentOf(rents.rate(m), area_), "rent"));
  }

  void compute() {
    if (y_ >= b_)
      for (int c = 0; c < sales_column::kColumns; ++c) std::ranges::fill(T_.column(c).months(b_, y_), 0.0f);
    tc_.term_sales.clear();

    std::optional<float> newLevel;
    if (term_.renewal > 0) newLevel = renewalLevel();
    if (newLevel) reestablishOverage();

    if (state_.by_categories) {
      categorySales();
    } else {
      singleSales(newLevel);
    }
  }

 private:
  float s(int n) const { return state_.lease[static_cast<std::size_t>(n)]; }
  float& s(int n) { return state_.lease[static_cast<std::size_t>(n)]; }
  float rentOf(MonthIndex m) const { return rent_[static_cast<std::size_t>(std::min(m, e_) - b_)]; }
  int seriesYearAtStart() const { return seriesYearOfMonth(b_); }

  // ---------------------------------------------------------- figures

  float marketValue(int entry, MonthIndex m) const {
    return tc_.referencedValue(SeriesKind::MARKET_RATE, entry, seriesYearOfMonth(m));
  }
  float growthValue(int entry, MonthIndex m) const {
    return tc_.referencedValue(SeriesKind::GROWTH_RATE, entry, seriesYearOfMonth(m));
  }

  // A sales figure (amount in the sales unit, or a market rate reference
  // valued at month m) as a monthly level; any other code gives 0.
  float salesLevelOf(float figure, MonthIndex m) const {
    const value_codes::ValueCode code = value_codes::decodeValueCode(figure);
    if (code.kind == ValueKind::AMOUNT) return monthlySalesOfAmount(figure, unit_, area_);
    if (code.kind == ValueKind::REFERENCE) return monthlySalesOfMarketRate(marketValue(code.entry, m), unit_, area_);
    return 0.0f;
  }

  // A percentage, or a growth rate reference valued at month m.
  float percentOf(float figure, MonthIndex m) const {
    const value_codes::ValueCode code = value_codes::decodeValueCode(figure);
    if (code.kind == ValueKind::AMOUNT) return figure;
    if (code.kind == ValueKind::REFERENCE) return growthValue(code.entry, m);
    return 0.0f;
  }

  // ---------------------------------------------------------- levels

  // A previous level grown by (1 + g / 100) for each series year from its
  // end to the term start, g the growth field's percent (a reference valued
  // at the end).
  float continuedLevel(const SalesLevel& previous, float growthField) const {
    if (!previous.held) return 0.0f;
    const int years = std::max(seriesYearOfMonth(b_) - seriesYearOfMonth(previous.end), 0);
    return checkedFinite(previous.level * growthOverYears(percentOf(growthField, previous.end), years),
                         "sales level");
  }

  // The monthly levels from the term start to Y: the first level to the
  // first December, then each listed year's value for a calendar year (1 or
  // more an amount, -1 or less a market rate reference, between them growth
  // over the previous year), then growth every January by the growth field
  // (a reference: its value in the year before).
  std::vector<float> levels(float first, const std::vector<float>& years, float growthField) const {
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(std::max(y_ - b_ + 1, 0)));
    float level = first;
    std::size_t year = 0;
    for (MonthIndex m = b_; m <= y_; ++m) {
      if (m > b_ && monthOfYear(m) == 1) {
        if (year < years.size()) {
          const float v = years[year++];
          level = std::fabs(v) >= 1.0f ? salesLevelOf(v, m) : level * (1.0f + v);
        } else {
          level *= 1.0f + percentOf(growthField, m - 1) / 100.0f;
        }
      }
      out.push_back(checkedFinite(level, "sales level"));
    }
    return out;
  }
  float levelAtEnd(const std::vector<float>& levels) const { return levels[static_cast<std::size_t>(e_ - b_)]; }

  // Column 1 from the term start to Y: the levels spread by the sales
  // profile, level x P(month) x 12 / profile total; the term's months are
  // posted as a code 3 line.
  void postSeasonalSales(const std::vector<float>& levels) {
    const SalesProfile& profile = tc_.pass.profile;
    for (MonthIndex m = b_; m <= y_; ++m) {
      const float level = levels[static_cast<std::size_t>(m - b_)];
      T_(m, sales_column::kSales) = checkedDivide(level * profile(m % 12) * 12.0f, profile.total);
    }
    for (MonthIndex m = b_; m <= e_; ++m) tc_.term_sales(m) += T_(m, sales_column::kSales);
    tc_.post(RevenueCode::SALES_VOLUME, standardField4(RevenueCode::SALES_VOLUME), b_, e_);
  }

  // From the month after the term start to Y, each month adds the month
  // before, except in January.
  void toYearToDate(int column) {
    if (y_ <= b_) return;
    const std::span<float> months = T_.column(column).months(b_, y_);
    for (std::size_t i = 1; i < months.size(); ++i)
      if (monthOfYear(b_ + static_cast<int>(i)) != 1) months[i] += months[i - 1];
  }

  // ---------------------------------------------------------- renewals

  // The renewal sales rule: the new level, or nullopt when the previous
  // sales continue.
  std::optional<float> renewalLevel() const {
    const int rule = value_codes::wholeCode(rb(run_, 0, renewal_attribute::kSales));
    if (rule == kRuleContinue || rule < 0 || rule > kMostRenewalRule) return std::nullopt;
    if (!term_.went_to_market && value_codes::wholeCode(rb(run_, 1, renewal_attribute::kSales)) == 1)
      return std::nullopt;

    RenewalSalesRule inputs;
    inputs.rule = rule;
    inputs.figure = checkedFinite(rb(run_, 2, renewal_attribute::kSales), "renewal sales figure");
    inputs.first_rent = rent_.front();
    const float rateField = rb(run_, 3, renewal_attribute::kSales);
    inputs.rate_percent = percentOf(rateField != 0.0f ? rateField : s(lease_single::overagePercent(1)), b_);
    inputs.growth_percent =
        percentOf(state_.by_categories ? s(lease_single::categoryGrowth(1)) : s(lease_single::kSalesGrowth), b_);
    inputs.previous_level = carry_.previous.held ? carry_.previous.level : 0.0f;
    if (rule == kRuleAmount) inputs.figure_as_level = salesLevelOf(inputs.figure, b_);
    const std::optional<float> level = renewalSalesLevel(inputs);
    if (!level) return std::nullopt;
    // Sales never fall at a renewal unless RB(4,4) allows it.
    const bool mayFall = rb(run_, 4, renewal_attribute::kSales) != 0.0f;
    if (!mayFall && !(*level > inputs.previous_level)) return std::nullopt;
    return level;
  }

  // A new level re-establishes the overage: one level at RB(3,4) when it
  // is set; sales by categories turn to one level from this renewal on.
  void reestablishOverage() {
    const float rate = rb(run_, 3, renewal_attribute::kSales);
    if (state_.by_categories) {
      state_.by_categories = false;
      s(lease_single::kSalesGrowth) = s(lease_single::categoryGrowth(1));
      s(lease_single::kOverageTierCount) = 1.0f;
      if (rate != 0.0f) s(lease_single::overagePercent(1)) = rate;
    } else if (rate != 0.0f) {
      s(lease_single::kOverageTierCount) = 1.0f;
      s(lease_single::overagePercent(1)) = rate;
    }
  }

  // ---------------------------------------------------------- one level of sales

  void singleSales(std::optional<float> newLevel) {
    float first = 0.0f;
    std::vector<float> years;
    if (term_.renewal > 0) {
      first = newLevel ? *newLevel : continuedLevel(carry_.previous, s(lease_single::kSalesGrowth));
    } else {
      const float initial = s(lease_single::kInitialSales);
      first = initial == value_codes::kContinuedFromPriorTerm
                  ? continuedLevel(carry_.previous, s(lease_single::kSalesGrowth))
                  : salesLevelOf(initial, b_);
      const int listed = heldCount(s(lease_single::kSalesYearCount), 0, kMostSalesYears);
      for (int k = 1; k <= listed; ++k) years.push_back(s(lease_single::salesOfYear(k)));
    }
    const std::vector<float> monthly = levels(first, years, s(lease_single::kSalesGrowth));
    carry_.previous = SalesLevel{true, levelAtEnd(monthly), e_};
    postSeasonalSales(monthly);

    breakpoints();
    for (int c = sales_column::kSales; c <= kYearToDateColumns; ++c) toYearToDate(c);
    overage();
  }

  // ---------------------------------------------------------- breakpoints

  int breakpointMethod() const {
    const int method = value_codes::wholeCode(s(lease_single::kBreakpointMethod));
    if (term_.renewal > 0) return method >= kGreaterOf ? kGreaterOf : 1;
    if (method >= kGreaterOf) return kGreaterOf;
    return method == kListedBreakpoints ? kListedBreakpoints : 1;
  }

  OverageLevels overageLevels() const {
    OverageLevels levels;
    levels.count = heldCount(s(lease_single::kOverageTierCount), 1, kMostOverageLevels);
    for (int k = 1; k <= levels.count; ++k)
      levels.rates[static_cast<std::size_t>(k - 1)] = percentOf(s(lease_single::overagePercent(k)), b_) / 100.0f;
    return levels;
  }

  // The monthly breakpoint of a rent: rent x 100 / the first level's rate,
  // 0.001 without rent or rate.
  float naturalBreakpoint(float rent, float ratePercent) const {
    if (rent == 0.0f || ratePercent == 0.0f) return kNoRentBreakpoint;
    return checkedFinite(rent * 100.0f / ratePercent, "breakpoint");
  }

  // A listed breakpoint from month m: nullopt for 0 (the natural one); a
  // reference to a market rate of 0 lets no sales reach it.
  std::optional<float> listedBreakpoint(float figure, MonthIndex m) const {
    if (figure == 0.0f) return std::nullopt;
    const float level = salesLevelOf(figure, m);
    if (level == 0.0f && value_codes::decodeValueCode(figure).kind == ValueKind::REFERENCE) return kUnlimitedLevel;
    return level;
  }

  // The listed breakpoint in force in each month of the term: 0 for S[37],
  // k for change k from its date on.
  std::vector<int> listedBreakpointInForce() const {
    std::vector<int> inForce(static_cast<std::size_t>(e_ - b_ + 1), 0);
    const int startYear = tc_.pass.calendar.start_year;
    for (int k = 1; k <= kBreakpointChanges; ++k) {
      const float date = s(lease_single::breakpointChangeDate(k));
      if (date == 0.0f) continue;
      const value_codes::YearMonth month = value_codes::decodeYearMonth(date);
      if (!month.validMonth()) continue;
      const MonthIndex from = std::max(monthIndex(month.year, month.month, startYear), b_);
      for (MonthIndex m = from; m <= e_; ++m) inForce[static_cast<std::size_t>(m - b_)] = k;
    }
    return inForce;
  }

  // Columns 2 to 5 as monthly amounts: the first breakpoint where it is set
  // (0 elsewhere: the month before's holds), the level limits at the term
  // start and carried to Y.
  void breakpoints() {
    const OverageLevels levels = overageLevels();
    const float ratePercent = percentOf(s(lease_single::overagePercent(1)), b_);
    const int method = breakpointMethod();

    if (method != kGreaterOf) {
      const std::vector<int> inForce =
          method == kListedBreakpoints ? listedBreakpointInForce() : std::vector<int>(rent_.size(), -1);
      std::optional<float> listed;
      for (MonthIndex m = b_; m <= e_; ++m) {
        const int k = inForce[static_cast<std::size_t>(m - b_)];
        const bool newListing = k >= 0 && (m == b_ || k != inForce[static_cast<std::size_t>(m - b_ - 1)]);
        if (newListing) {
          const float figure =
              k == 0 ? s(lease_single::kInitialBreakpoint) : s(lease_single::breakpointChangeValue(k));
          listed = listedBreakpoint(figure, m);
          if (listed) T_(m, sales_column::kBreakpoint1) = *listed;
        }
        const bool rentChanged = m == b_ || rentOf(m) != rentOf(m - 1);
        if (!listed && (newListing || rentChanged))
          T_(m, sales_column::kBreakpoint1) = naturalBreakpoint(rentOf(m), ratePercent);
      }
    }

    for (int k = 1; k <= std::min(levels.count, kMostOverageLevels - 1); ++k) {
      const float figure = s(lease_single::overageCeiling(k));
      T_(b_, sales_column::kBreakpoint1 + k) = figure == 0.0f ? kUnlimitedLevel : salesLevelOf(figure, b_);
    }
    for (MonthIndex m = b_ + 1; m <= y_; ++m) {
      if (T_(m, sales_column::kBreakpoint1) == 0.0f) T_(m, sales_column::kBreakpoint1) = T_(m - 1, sales_column::kBreakpoint1);
      for (int c = sales_column::kBreakpoint1 + 1; c <= kYearToDateColumns; ++c) T_(m, c) = T_(m - 1, c);
    }
  }

  // ---------------------------------------------------------- overage

  // Column 0 from the term start to Y on the year-to-date columns; greater-of
  // settles each year against its minimum rent. The months after the term's
  // end take part in its last year and are cleared at the end.
  void overage() {
    const OverageLevels levels = overageLevels();
    const bool greaterOf = breakpointMethod() == kGreaterOf;
    float paid = 0.0f;
    float yearRent = 0.0f;
    float paidAtEnd = 0.0f;
    float rentAtEnd = 0.0f;
    float yearOverage = 0.0f;
    for (MonthIndex m = b_; m <= y_; ++m) {
      const float sales = T_(m, sales_column::kSales);
      const float first = T_(m, sales_column::kBreakpoint1);
      T_(m, sales_column::kOverage) = 0.0f;
      if (sales > first) {
        const std::array<float, 3> starts{T_(m, 3), T_(m, 4), T_(m, 5)};
        const float ytd = std::max(yearToDateOverage(sales, first, starts, levels), paid);
        T_(m, sales_column::kOverage) = checkedFinite(ytd - paid, "overage");
        paid = ytd;
      }
      yearRent += rentOf(m);
      if (m == e_) {
        paidAtEnd = paid;
        rentAtEnd = yearRent;
      }
      if (monthOfYear(m) == 12) {
        yearOverage = greaterOf ? settleYear(m, paid, yearRent) : paid;
        paid = 0.0f;
        yearRent = 0.0f;
      }
    }
    if (greaterOf && e_ < y_) T_(e_, sales_column::kOverage) = std::max(paidAtEnd - rentAtEnd, 0.0f);
    clearAfterTerm();
    run_.carry.previous_overage = yearOverage;
  }

  // Greater-of in December m: the year's months (from the term start or
  // January) lose their overage; December gets what the year's overage
  // exceeds its minimum rent by, which is the year's overage.
  float settleYear(MonthIndex december, float overage, float rent) {
    for (MonthIndex m = std::max(b_, december - 11); m <= december; ++m) T_(m, sales_column::kOverage) = 0.0f;
    if (rent >= overage) return 0.0f;
    T_(december, sales_column::kOverage) = overage - rent;
    return overage - rent;
  }

  void clearAfterTerm() {
    for (MonthIndex m = e_ + 1; m <= y_; ++m) {
      T_(m, sales_column::kOverage) = 0.0f;
      T_(m, sales_column::kSales) = 0.0f;
      T_(m, sales_column::kBreakpoint1) = 0.0f;
      if (state_.by_categories) T_(m, kYearToDateColumns) = 0.0f;
    }
  }

  // ---------------------------------------------------------- categories

  // Each category's sales (a code 3 line each) and percentage rent, summed
  // in column 5; the year's sum is due as far as it exceeds the year's
  // minimum rent, in December (or the term's end month).
  void categorySales() {
    constexpr int kSum = kYearToDateColumns;
    for (int k = 1; k <= kSalesCategories; ++k) {
      const float initial = s(lease_single::categorySales(k));
      const float rateField = s(lease_single::overagePercent(k));
      if (initial == 0.0f || rateField == 0.0f) continue;
      const float growth = s(lease_single::categoryGrowth(k));
      SalesLevel& own = carry_.categories[static_cast<std::size_t>(k - 1)];
      const float first = term_.renewal == 0 && initial != value_codes::kContinuedFromPriorTerm
                              ? salesLevelOf(initial, b_)
                              : continuedLevel(own, growth);
      const std::vector<float> monthly = levels(first, {}, growth);
      own = SalesLevel{true, levelAtEnd(monthly), e_};
      postSeasonalSales(monthly);

      toYearToDate(sales_column::kSales);
      const float rate = percentOf(rateField, b_) / 100.0f;
      float paid = 0.0f;
      for (MonthIndex m = b_; m <= y_; ++m) {
        const float ytd = std::max(rate * T_(m, sales_column::kSales), paid);
        T_(m, kSum) += checkedFinite(ytd - paid, "percentage rent");
        paid = monthOfYear(m) == 12 ? 0.0f : ytd;
      }
    }
    float previous = 0.0f;
    for (const SalesLevel& own : carry_.categories) previous += own.held ? own.level : 0.0f;
    carry_.previous = SalesLevel{true, previous, e_};

    float percentageRent = 0.0f;
    float yearRent = 0.0f;
    float yearOverage = 0.0f;
    for (MonthIndex m = b_; m <= y_; ++m) {
      percentageRent += T_(m, kSum);
      yearRent += rentOf(m);
      T_(m, sales_column::kOverage) = 0.0f;
      const float due = std::max(percentageRent - yearRent, 0.0f);
      if (m == e_) T_(m, sales_column::kOverage) = due;
      if (monthOfYear(m) == 12) {
        if (m < e_) T_(m, sales_column::kOverage) = due;
        yearOverage = due;
        percentageRent = 0.0f;
        yearRent = 0.0f;
      }
    }
    clearAfterTerm();
    run_.carry.previous_overage = yearOverage;
  }

  LeaseRun& run_;
  TenantComputation& tc_;
  SalesTable& T_;
  RetailRecordState& state_;
  SalesCarryOver& carry_;
  const LeaseTerm& term_;
  const MonthIndex b_;
  const MonthIndex e_;
  const MonthIndex y_;
  const int unit_;
  const float area_;
  // The monthly minimum rent of the term's months.
  std::vector<float> rent_;
};

}  // namespace

float monthlySalesOfAmount(float figure, int salesUnit, float area) {
  if (salesUnit == kUnitPerYear) return figure / 12.0f;
  if (salesUnit == kUnitPerSquareFootPerMonth) return figure * area;
  return figure * area / 12.0f;
}

float monthlySalesOfMarketRate(float seriesValue, int salesUnit, float area) {
  return salesUnit == kUnitPerSquareFootPerMonth ? seriesValue * area : seriesValue * area / 12.0f;
}

MonthIndex decemberAtOrAfter(MonthIndex m) { return m + 12 - monthOfYear(m); }

float yearToDateOverage(float sales, float firstBreakpoint, const std::array<float, 3>& levelStarts,
                        const OverageLevels& levels) {
  if (!(sales > firstBreakpoint)) return 0.0f;
  const int count = std::clamp(levels.count, 1, kMostOverageLevels);
  // b(j) and r(j) for j = 1..4.
  auto start = [&](int j) { return j == 1 ? firstBreakpoint : levelStarts[static_cast<std::size_t>(j - 2)]; };
  auto rate = [&](int j) { return levels.rates[static_cast<std::size_t>(j - 1)]; };
  int k = 1;
  for (int j = count; j >= 2; --j) {
    if (start(j) <= firstBreakpoint) {
      k = j;
      break;
    }
  }
  int i = k;
  for (int j = count; j >= k + 1; --j) {
    if (start(j) <= sales) {
      i = j;
      break;
    }
  }
  if (i == k) return (sales - firstBreakpoint) * rate(k);
  float overage = (sales - start(i)) * rate(i);
  for (int j = k + 1; j <= i - 1; ++j) overage += (start(j + 1) - start(j)) * rate(j);
  overage += (start(k + 1) - firstBreakpoint) * rate(k);
  return overage;
}

std::optional<float> renewalSalesLevel(const RenewalSalesRule& r) {
  auto over = [](float dividend, float divisor) { return divisor == 0.0f ? 0.0f : dividend / divisor; };
  switch (r.rule) {
    case kRulePercentOfSales:
      return over(r.first_rent * 100.0f, r.figure);
    case kRulePercentOfBreakpoint:
      return over(r.first_rent * r.figure, r.rate_percent);
    case kRuleGrownBreakpoint: {
      const float growth = 1.0f + r.growth_percent / 100.0f;
      const float taken = growth == 0.0f ? 0.0f : fractionalPower(growth, r.figure);
      return over(over(r.first_rent * 100.0f, r.rate_percent), taken);
    }
    case kRuleAmount:
      return r.figure_as_level;
    case kRulePercentOfPrevious:
      if (r.figure == 100.0f) return std::nullopt;
      return r.previous_level * r.figure / 100.0f;
    default:
      return std::nullopt;
  }
}

void computeTermSales(LeaseRun& run, const LeaseTerm& term, const RentSchedule& rents) {
  if (!term.months.inAnalysis()) return;
  TermSales(run, term, rents).compute();
}

void postTermOverage(LeaseRun& run, const LeaseTerm& term) {
  if (!term.months.inAnalysis()) return;
  run.tc.post(RevenueCode::PERCENTAGE_RENT, standardField4(RevenueCode::PERCENTAGE_RENT), term.months.first,
              term.months.last);
  if (term.renewal == 0) prepareRecaptures(run, term);
}

}  // namespace lr
