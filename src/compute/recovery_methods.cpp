// The recovery methods: CPI rental adjustment, pro rata share of expenses, amounts with growth, rates in
// combination, percent of rent, sales or an expense, and direct input.
#include "compute/recovery_methods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/dos_error.h"
#include "shared/value_codes.h"

namespace lr::recovery_methods {

namespace {

using value_codes::wholeCode;

constexpr int kUnitPerYear = 1;
constexpr int kUnitPerSquareFootPerMonth = 3;
// The earliest month a pro rata share is computed for.
constexpr MonthIndex kEarliestShareMonth = -23;
// The ceiling of rates in combination before any line lowers it.
constexpr float kNoCeiling = 10'000'000.0f;
// The smallest CPI adjustment that is applied.
constexpr float kLeastAdjustment = 0.01f;
// An index value below this stands for a year not entered.
constexpr float kLeastIndex = 0.01f;

int clampedYear(int y) { return std::clamp(y, 1, kAnalysisYearCount); }

// Entry k of a field -k that names a list entry (1..32).
std::optional<int> referenceOf(float value) {
  const value_codes::ValueCode code = value_codes::decodeValueCode(value);
  if (code.kind != value_codes::ValueKind::REFERENCE) return std::nullopt;
  return code.entry;
}

// A number of months or times read from a block, held to what the arrays
// can use.
int heldCount(float value, int most) { return std::clamp(wholeCode(value), 0, most); }

}  // namespace

int seriesYear(MonthIndex m) {
  if (m >= 1) return seriesYearOfMonth(m);
  return (m - 12) / 12 + 1;  // m - 12 < 0: the quotient is rounded towards 0
}

RecoveryTerm::RecoveryTerm(LeaseRun& leaseRun, const LeaseTerm& leaseTerm)
    : run(leaseRun),
      tc(leaseRun.tc),
      term(leaseTerm),
      first(leaseTerm.months.first),
      last(leaseTerm.months.last),
      unclamped_first(leaseTerm.months.unclamped_first),
      unclamped_last(leaseTerm.months.unclamped_last),
      area(leaseTerm.area),
      alternate_area(checkedFinite(leaseRun.tc.record.leaseSingle(lease_single::kAlternateArea), "alternate area")) {}

float RecoveryTerm::marketRate(int k, int y) const { return tc.referencedValue(SeriesKind::MARKET_RATE, k, y); }
float RecoveryTerm::growthRate(int k, int y) const { return tc.referencedValue(SeriesKind::GROWTH_RATE, k, y); }
float RecoveryTerm::expense(int k, int y) const { return tc.referencedValue(SeriesKind::EXPENSE, k, y); }
float RecoveryTerm::areaMeasure(int k, int y) const { return tc.referencedValue(SeriesKind::AREA_MEASURE, k, y); }

float RecoveryTerm::monthlyFigure(float figure, MonthIndex lookup) const {
  if (figure >= value_codes::kDollarsThreshold) return figure / 12.0f;
  if (figure > 0.0f) return figure * area / 12.0f;
  if (const auto k = referenceOf(figure)) return marketRate(*k, seriesYear(lookup)) * area / 12.0f;
  return 0.0f;
}

// ------------------------------------------------------------ 1 CPI rental adjustment

namespace {

// The price index at the adjustment month of each year: I(y) itself when
// the adjustment falls in January, else grown within the year by the
// monthly ratio g = (I(y + 1) / I(y))^(1/12) to the adjustment month.
class AdjustmentIndex {
 public:
  AdjustmentIndex(Series31 series, int adjustmentMonth) : series_(series), month_(adjustmentMonth) {}

  float at(int y) const {
    y = clampedYear(y);
    if (value(y) < kLeastIndex && y < kAnalysisYearCount) ++y;  // a year not entered takes the next
    const float index = value(y);
    if (month_ == 1) return index;
    const int ratioYear = std::min(y, kAnalysisYearCount - 1);
    const float base = value(ratioYear);
    float ratio = base >= kLeastIndex ? value(ratioYear + 1) / base : 1.0f;
    if (!(ratio > 0.0f)) ratio = 1.0f;  // no index the year after: no growth within the year
    const int exponent = month_ == 0 ? 11 : month_ - 1;
    return checkedFinite(index * fractionalPower(ratio, static_cast<float>(exponent) / 12.0f), "adjusted index");
  }

 private:
  float value(int y) const { return series_[static_cast<std::size_t>(y - 1)]; }
  Series31 series_;
  int month_;
};

enum CapKind { PERCENT_PER_YEAR = 1, CUMULATIVE_PERCENT = 2, COMPOUNDED_PERCENT = 3, AMOUNT_PER_YEAR = 4,
               CUMULATIVE_AMOUNT = 5 };

}  // namespace

void cpiRentalAdjustment(RecoveryTerm& t, const RecoveryBlock& c, std::vector<MonthSpan>& cancelledOverage) {
  MonthlyAmounts& A = t.A();
  const value_codes::CpiOptions options = value_codes::decodeCpiOptions(c.value(8));
  const int adjustmentMonth = options.calendarYear ? 1 : monthOfYear(t.unclamped_first) % 12;
  const AdjustmentIndex index(t.tc.referencedSeries(SeriesKind::MARKET_RATE, wholeCode(c.value(1))), adjustmentMonth);
  const float percent = c.value(4);
  const float baseRentField = c.value(3);
  const int startYear = seriesYear(t.first);

  // The base rent B (annual) and, for the term's own rent, the months at
  // which it changes.
  const bool termRent = baseRentField == 0.0f || baseRentField == value_codes::kFieldMarker;
  const bool resetAtRentChange = baseRentField == 0.0f;
  const MonthlyAmounts& rent = t.tc.term_minimum_rent;
  std::vector<bool> rentChanges(static_cast<std::size_t>(kMonthSlots + 1), false);
  float base = 0.0f;
  if (termRent) {
    MonthIndex firstPaid = 0;
    for (MonthIndex m = t.first; m <= t.last; ++m) {
      if (rent(m) != 0.0f) {
        firstPaid = m;
        break;
      }
    }
    if (firstPaid != 0) {
      base = rent(firstPaid) * 12.0f * percent / 100.0f;
      for (MonthIndex m = firstPaid + 1; m <= t.last; ++m)
        if (rent(m) != rent(m - 1)) rentChanges[static_cast<std::size_t>(m)] = true;
    }
  } else if (baseRentField > 0.0f) {
    const float unitArea = t.minRentUnit() == kUnitPerYear                 ? 1.0f
                           : t.minRentUnit() == kUnitPerSquareFootPerMonth ? t.area * 12.0f
                                                                           : t.area;
    base = baseRentField * percent / 100.0f * unitArea;
  } else if (const auto k = referenceOf(baseRentField)) {
    base = t.marketRate(*k, startYear) * percent / 100.0f * t.area;
    if (t.minRentUnit() == kUnitPerSquareFootPerMonth) base *= 12.0f;
  }
  auto changesAt = [&rentChanges](MonthIndex m) {
    return m >= 1 && m <= kMonthSlots && rentChanges[static_cast<std::size_t>(m)];
  };

  // The base index BI and the base year of the limits.
  const value_codes::CpiBaseIndex baseIndexField = value_codes::decodeCpiBaseIndex(c.value(2));
  float baseIndex = baseIndexField.isIndexValue
                        ? baseIndexField.indexValue
                        : index.at(clampedYear(startYear + baseIndexField.yearsAfterOccupancy));
  if (baseIndex == 0.0f) baseIndex = 1.0f;
  int baseYear = startYear;
  if (!baseIndexField.isIndexValue && baseIndexField.yearsAfterOccupancy != 0) {
    baseYear = startYear + baseIndexField.yearsAfterOccupancy;
  } else {
    if (baseIndexField.isIndexValue && t.term.renewal == 0)
      baseYear = t.tc.record.leaseBegin().year - t.startYear() + 1;
    if (index.at(startYear) > baseIndex) --baseYear;
  }

  // The limit of the adjustments.
  const float capValue = c.value(6);
  const int capKind = capValue != 0.0f ? wholeCode(c.value(7)) : 0;
  const float capRate = capValue / 100.0f;
  bool hasPrevious = false;
  float previous = 0.0f;
  MonthIndex previousMonth = 0;
  float applied = 0.0f;

  const float divisor = options.lumpSumPayment ? 1.0f : 12.0f;
  const MonthIndex walkEnd = std::min(t.last + (options.accrualBasis ? 1 : 0), kLastAnalysisMonth);
  for (MonthIndex m = t.first; m <= walkEnd; ++m) {
    if (termRent && changesAt(m) && m <= t.last) {
      base = rent(m) * 12.0f * percent / 100.0f;
      if (resetAtRentChange) {
        baseIndex = index.at(seriesYear(m));
        if (baseIndex == 0.0f) baseIndex = 1.0f;
        baseYear = seriesYear(m);
      }
    }
    if (monthOfYear(m) % 12 != adjustmentMonth) continue;
    const float adjusted = index.at(seriesYear(m));
    if (!(adjusted > baseIndex)) continue;
    float x = checkedFinite((adjusted - baseIndex) * base / baseIndex, "CPI adjustment");
    if (x < kLeastAdjustment) continue;

    const float rise = (adjusted - baseIndex) / baseIndex;
    const auto yearsSinceBase = static_cast<float>(seriesYear(m) - baseYear);
    switch (capKind) {
      case PERCENT_PER_YEAR:
        if (hasPrevious && previous > 0.0f) {
          const float years = static_cast<float>(m - previousMonth) / 12.0f;
          if ((x - previous) / previous > years * capRate) x = (years * capRate + 1.0f) * previous;
        }
        break;
      case CUMULATIVE_PERCENT:
        if (rise > yearsSinceBase * capRate) x = yearsSinceBase * capRate * base;
        break;
      case COMPOUNDED_PERCENT: {
        const float compounded = std::pow(1.0f + capRate, yearsSinceBase) - 1.0f;
        if (rise > compounded) x = compounded * base;
        break;
      }
      case AMOUNT_PER_YEAR:
        x = std::min(x, capValue);
        break;
      case CUMULATIVE_AMOUNT:
        x = std::clamp(capValue - applied, 0.0f, x);
        applied += x;
        break;
      default:
        break;
    }
    x = checkedFinite(x, "limited CPI adjustment");
    if (capKind >= PERCENT_PER_YEAR && capKind <= COMPOUNDED_PERCENT) {
      hasPrevious = true;
      previous = x;
      previousMonth = m;
    }

    // Placing: a later adjustment overwrites the months it covers.
    const float amount = x / divisor;
    auto put = [&](MonthIndex k) {
      if (k >= t.first && k <= t.last) A(k) = amount;
    };
    if (!options.accrualBasis && !options.lumpSumPayment) {
      for (MonthIndex k = m; k <= std::min(m + 11, t.last); ++k) {
        if (resetAtRentChange && k != m && changesAt(k)) break;
        put(k);
      }
    } else if (!options.accrualBasis) {
      put(m + 11);
    } else if (!options.lumpSumPayment) {
      for (MonthIndex k = m - 12; k <= m - 1; ++k) put(k);
    } else {
      put(m - 1);
    }
  }

  // Adjustments frozen in blocks of n months, cc blocks (0 meaning 100),
  // each holding the amount of its first month. The blocks of a term that
  // began before the analysis keep their boundaries from the lease begin.
  const value_codes::AdjustmentInterval interval = value_codes::decodeAdjustmentInterval(c.value(5));
  if (interval.months > 0) {
    const int blocks = interval.times == 0 ? 100 : interval.times;
    const MonthIndex origin = std::min(t.unclamped_first, t.first);
    for (int j = 0; j < blocks; ++j) {
      const MonthIndex blockFirst = origin + j * interval.months;
      if (blockFirst > t.last) break;
      const MonthIndex blockLast = blockFirst + interval.months - 1;
      if (blockLast < t.first) continue;
      const MonthIndex from = std::max(blockFirst, t.first);
      const float held = A(from);
      for (MonthIndex k = from; k <= std::min(blockLast, t.last); ++k) A(k) = held;
    }
  }

  // In lieu of overage rent (retail leases), calendar year by calendar
  // year: an overage at least as high as the adjustments clears the
  // adjustments; otherwise the overage is cancelled.
  if (options.inLieuOfOverage && t.tc.record.isRetail()) {
    for (int y = seriesYear(t.first); y <= seriesYear(t.last); ++y) {
      const MonthSpan months{std::max(t.first, 12 * (y - 1) + 1), std::min(t.last, 12 * y)};
      float adjustments = 0.0f;
      for (MonthIndex m = months.first; m <= months.last; ++m) adjustments += A(m);
      const float overage = y >= 1 && y <= kAnalysisYearCount
                                ? t.tc.overage_year_totals[static_cast<std::size_t>(y - 1)]
                                : 0.0f;
      if (overage >= adjustments) {
        for (MonthIndex m = months.first; m <= months.last; ++m) {
          A(m) = 0.0f;
          t.tc.T(m, sales_column::kOverage) = 0.0f;
        }
      } else {
        cancelledOverage.push_back(months);
      }
    }
  }
}

// ------------------------------------------------------------ 2 pro rata share of expenses

void expenseShare(RecoveryTerm& t, const RecoveryBlock& c) {
  MonthlyAmounts& A = t.A();
  const int expenseItem = wholeCode(c.value(1));
  const int basis = wholeCode(c.value(5));
  const bool percentage = basis == 1;
  const int areaItem = percentage ? 1 : wholeCode(c.value(2));
  const float tenantArea = basis == 2 ? t.alternate_area : t.area;
  const ProRataTiming timing = proRataTiming(c.value(6));
  const int lag = static_cast<int>(timing);
  const int fiscalEnd = wholeCode(c.value(7));
  const int stopKind = wholeCode(c.value(3));
  const float stopFigure = c.value(4);
  const MonthIndex start = t.unclamped_first;

  // The expense year of month m: its calendar year, or with the accrual
  // basis and a fiscal year ending in month 1..11, the year that ends then.
  auto expenseYear = [&](MonthIndex m) {
    const bool fiscal = timing == ProRataTiming::ACCRUAL && fiscalEnd >= 1 && fiscalEnd <= 11;
    return seriesYear(m) + (fiscal && monthOfYear(m) > fiscalEnd ? 1 : 0);
  };

  // The stop X.
  const int startYear = seriesYear(start);
  float stop = 0.0f;
  switch (stopKind) {
    case 0:
      stop = stopFigure;
      break;
    case 1:
      stop = stopFigure * t.areaMeasure(areaItem, startYear);
      break;
    case 2:
      stop = t.marketRate(wholeCode(stopFigure), startYear) * t.areaMeasure(areaItem, startYear);
      break;
    case 3:
      stop = t.expense(expenseItem, clampedYear(expenseYear(start) + lag + wholeCode(stopFigure)));
      break;
    default:
      break;  // a complete passthrough
  }

  // The monthly shares, months kEarliestShareMonth..last; 0 outside the
  // months computed.
  const MonthIndex shareFirst =
      std::max(start - (timing == ProRataTiming::STANDARD_PASSTHROUGH ? 12 : 0), kEarliestShareMonth);
  std::array<float, static_cast<std::size_t>(kMonthSlots - kEarliestShareMonth + 1)> shares{};
  auto share = [&shares](MonthIndex m) {
    return m < kEarliestShareMonth || m > kMonthSlots ? 0.0f : shares[static_cast<std::size_t>(m - kEarliestShareMonth)];
  };
  const Series31& expenses = t.tc.keptSeries(SeriesKind::EXPENSE, expenseItem);
  const Series31& measures = t.tc.keptSeries(SeriesKind::AREA_MEASURE, areaItem);
  for (MonthIndex m = shareFirst; m <= t.last; ++m) {
    const int year = expenseYear(m) + lag;
    const bool inSeries = year >= 1 && year <= kAnalysisYearCount;
    const float expense = inSeries ? expenses[static_cast<std::size_t>(year - 1)] : stop;
    const float measure = TenantComputation::valueInYear(measures, seriesYear(m));
    float s = 0.0f;
    if (percentage) {
      const float monthStop = stopKind == 1 ? measure * stopFigure : stop;
      s = inSeries ? (expense - monthStop) / 1200.0f * c.value(2) : 0.0f;
    } else if (measure != 0.0f) {
      s = (expense - stop) * tenantArea / measure / 12.0f;
    }
    shares[static_cast<std::size_t>(m - kEarliestShareMonth)] = std::max(checkedFinite(s, "pro rata share"), 0.0f);
  }

  // The timing. A term paid one year in arrears that really ends within
  // the horizon also pays, in its last month, the twelve months after it.
  const bool endsHere = t.unclamped_last == t.last;
  MonthIndex limitEnd = t.last;
  switch (timing) {
    case ProRataTiming::ACCRUAL:
      for (MonthIndex m = t.first; m <= t.last; ++m) A(m) = share(m);
      break;
    case ProRataTiming::CASH:
      if (endsHere) limitEnd = std::min(t.last + 12, kLastAnalysisMonth);
      for (MonthIndex m = t.first; m <= limitEnd; ++m) A(m) = share(m - 12);
      break;
    case ProRataTiming::STANDARD_PASSTHROUGH: {
      const MonthIndex walkFirst = std::max(start, kEarliestShareMonth);
      const bool settles = t.unclamped_last <= t.tc.horizon();
      for (MonthIndex m = walkFirst; m <= t.last; ++m) {
        if (m < 1) continue;
        if (settles && seriesYear(m) == seriesYear(t.last)) {
          const float trueUp =
              (share(m - 12) - share(m - 24)) * 12.0f / static_cast<float>(monthOfYear(t.last));
          for (MonthIndex j = m; j <= t.last; ++j) A(j) = share(j) + trueUp;
          break;
        }
        A(m) = m - walkFirst < 12 ? share(m - 12) : 2.0f * share(m - 12) - share(m - 24);
      }
      break;
    }
  }

  // The limit C[8].
  const float cap = c.value(8);
  if (cap > 0.0f) {
    const float most = cap >= value_codes::kDollarsThreshold ? cap / 12.0f : cap * t.area / 12.0f;
    for (MonthIndex m = t.first; m <= limitEnd; ++m) A(m) = std::min(A(m), most);
  } else if (cap < 0.0f) {
    // At most -C[8] percent over the last amount; a capped amount is held
    // for twelve months.
    const float factor = 1.0f - cap / 100.0f;
    float lastAmount = 0.0f;
    for (MonthIndex m = t.first; m <= limitEnd;) {
      if (lastAmount > 0.0f && A(m) > lastAmount * factor) {
        const float held = lastAmount * factor;
        for (MonthIndex k = m; k <= std::min(m + 11, limitEnd); ++k) A(k) = held;
        lastAmount = held;
        m += 12;
        continue;
      }
      lastAmount = A(m);
      ++m;
    }
  }
  if (limitEnd > t.last) {
    for (MonthIndex m = t.last + 1; m <= limitEnd; ++m) {
      A(t.last) += A(m);
      A(m) = 0.0f;
    }
  }
}

// ------------------------------------------------------------ 3 amounts with growth

void amountsWithGrowth(RecoveryTerm& t, const RecoveryBlock& c, int slot) {
  MonthlyAmounts& A = t.A();
  const int years = TenantComputation::checkedCount(c.value(1), 5, "amounts with growth year");
  if (years == 0) return;
  auto& remembered = t.run.carry.continued_recovery_amounts;
  const bool hasSlot = slot >= 0 && slot < static_cast<int>(remembered.size());
  const float growthField = c.value(8);
  const int firstYear = seriesYear(t.unclamped_first);

  // The percentage by which an amount grows in the January after year y.
  auto growthAfter = [&](int y) {
    if (growthField >= 0.0f) return growthField;
    const auto k = referenceOf(growthField);
    return k ? t.growthRate(*k, y) : 0.0f;
  };
  // Entered year j's (0-based) monthly amount, valued at the year's first month.
  auto entered = [&](int j) {
    const float v = c.value(2 + j);
    const MonthIndex yearStart = std::max(t.unclamped_first, 12 * (firstYear + j - 1) + 1);
    if (v == value_codes::kFieldMarker) return hasSlot ? remembered[static_cast<std::size_t>(slot)] : 0.0f;
    if (v >= 0.0f) return t.monthlyFigure(v, yearStart);
    if (const auto k = referenceOf(v)) return t.marketRate(*k, seriesYear(yearStart)) * t.area / 12.0f;
    return std::fabs(v) >= value_codes::kDollarsThreshold ? v / 12.0f : v * t.area / 12.0f;
  };

  // The monthly amount by calendar year from the term's own start.
  const int lastYear = seriesYear(t.last);
  float level = entered(0);
  int levelYear = firstYear;
  auto levelOf = [&](int y) {
    while (levelYear < y) {
      const int j = levelYear - firstYear + 1;
      level = j < years ? entered(j) : level * (1.0f + growthAfter(levelYear) / 100.0f);
      level = checkedFinite(level, "amount with growth");
      ++levelYear;
    }
    return level;
  };
  const float capField = c.value(7);
  for (MonthIndex m = t.first; m <= t.last; ++m) {
    float amount = levelOf(std::min(seriesYear(m), lastYear));
    if (capField != 0.0f) {
      const float most = capField > 0.0f ? t.monthlyFigure(capField, m)
                                         : t.marketRate(referenceOf(capField).value_or(0), seriesYear(m)) * t.area / 12.0f;
      amount = std::min(amount, most);
    }
    A(m) = amount;
  }
  if (hasSlot) {
    float lastAmount = A(t.last);
    if (monthOfYear(t.last) == 12) lastAmount *= 1.0f + growthAfter(seriesYear(t.last)) / 100.0f;
    remembered[static_cast<std::size_t>(slot)] = checkedFinite(lastAmount, "continued amount");
  }
}

// ------------------------------------------------------------ 4 rates in combination

void ratesInCombination(RecoveryTerm& t, const RecoveryBlock& c) {
  MonthlyAmounts& A = t.A();
  const auto operators = value_codes::rateOperators(c.value(2));
  const bool tenantArea = wholeCode(c.value(1)) == 0;
  const float factor = c.value(8) == 0.0f ? 1.0f : c.value(8);
  const float area = tenantArea ? t.area : factor;
  using value_codes::RateOperator;

  // The lines that apply: an operator with a value (a value of 0 is no line).
  bool anyLine = false;
  bool onlyStops = true;
  for (int line = 1; line <= value_codes::kCombinationLines; ++line) {
    const RateOperator op = operators[static_cast<std::size_t>(line - 1)];
    if (op == RateOperator::NONE || c.value(2 + line) == 0.0f) continue;
    anyLine = true;
    if (op != RateOperator::STOP) onlyStops = false;
  }
  if (!anyLine) return;

  auto monthlyValue = [&](float operand, MonthIndex lookup) {
    if (operand >= value_codes::kDollarsThreshold) return operand / 12.0f;
    if (operand >= 0.0f) return operand * area / 12.0f;
    const auto k = referenceOf(operand);
    return k ? t.marketRate(*k, seriesYear(lookup)) * area / 12.0f : 0.0f;
  };
  for (MonthIndex m = t.first; m <= t.last; ++m) {
    float amount = 0.0f;
    float floor = 0.0f;
    float ceiling = kNoCeiling;
    for (int line = 1; line <= value_codes::kCombinationLines; ++line) {
      const RateOperator op = operators[static_cast<std::size_t>(line - 1)];
      const float operand = c.value(2 + line);
      if (op == RateOperator::NONE || operand == 0.0f) continue;
      const float v = monthlyValue(operand, op == RateOperator::STOP ? t.first : m);
      switch (op) {
        case RateOperator::ADD:
          amount += v;
          break;
        case RateOperator::SUBTRACT:
        case RateOperator::STOP:
          amount -= v;
          break;
        case RateOperator::FLOOR:
          floor = std::max(floor, v);
          break;
        case RateOperator::CEILING:
          ceiling = std::min(ceiling, v);
          break;
        case RateOperator::NONE:
          break;
      }
    }
    if (onlyStops) amount = -amount;
    if (tenantArea) amount *= factor;
    amount = std::max(std::min(amount, ceiling), floor);
    A(m) = checkedFinite(amount > 0.0f ? amount : 0.0f, "rates in combination");
  }
}

// ------------------------------------------------------------ 6 percent of rent, sales or an expense

void percentOfRent(RecoveryTerm& t, const RecoveryBlock& c) {
  MonthlyAmounts& A = t.A();
  const float rate = c.value(2) / 100.0f;
  const int base = wholeCode(c.value(3));
  const int expenseItem = wholeCode(c.value(4));
  for (MonthIndex m = t.first; m <= t.last; ++m) {
    float amount = 0.0f;
    switch (base) {
      case 0:
        amount = rate * t.tc.term_sales(m);
        break;
      case 1:
        amount = rate * t.tc.term_minimum_rent(m);
        break;
      case 2:
        amount = rate / 12.0f * t.expense(expenseItem, seriesYear(m));
        break;
      default:
        break;
    }
    A(m) = checkedFinite(amount, "percent of rent");
  }
}

// ------------------------------------------------------------ 7 direct input

void directInput(RecoveryTerm& t, const RecoveryBlock& c) {
  MonthlyAmounts& A = t.A();
  const int kind = wholeCode(c.value(8));
  if (kind >= 2) {
    // A periodic charge from month C[2] of the term, every C[3] months,
    // C[4] times.
    const float charge = c.value(1);
    if (charge == 0.0f) return;
    const MonthIndex startMonth = t.unclamped_first + std::max(heldCount(c.value(2), kLongestTermMonths), 1) - 1;
    const int every = std::max(heldCount(c.value(3), kLongestTermMonths), 1);
    const int times = std::max(wholeCode(c.value(4)), 1);
    MonthIndex m = startMonth;
    for (int i = 0; i < times && m <= t.last; ++i, m += every) {
      if (m < t.first) continue;
      float payment = 0.0f;
      if (charge >= value_codes::kDollarsThreshold) {
        payment = charge;
      } else if (charge > 0.0f) {
        payment = charge * t.area;
      } else if (const auto k = referenceOf(charge)) {
        payment = t.marketRate(*k, seriesYear(m)) * t.area;
      }
      A(m) = checkedFinite(payment, "direct input charge");
    }
    return;
  }

  // Up to five (year, amount) pairs, each from January of its year (lease
  // years: from the month after the lease's end month in that year) to the
  // term's end; later pairs override earlier ones.
  const auto years = value_codes::directInputYears(c.value(6), c.value(7));
  const int endYear = seriesYear(t.unclamped_last) + t.startYear() + 1900 - 1;
  const int endMonthOfYear = monthOfYear(t.unclamped_last);
  const int termStartYear = seriesYear(t.first);
  for (int j = 1; j <= value_codes::kDirectInputYears; ++j) {
    const int calendarYear = years[static_cast<std::size_t>(j - 1)];
    const float figure = c.value(j);
    if (calendarYear == value_codes::calendarYearOfTwoDigits(0) && figure == 0.0f) continue;
    if (calendarYear > endYear) continue;
    const int year = calendarYear - 1900;
    const MonthIndex from = kind == 1 ? monthIndex(year, endMonthOfYear + 1, t.startYear())
                                      : monthIndex(year, 1, t.startYear());
    const int pairSeriesYear = year - t.startYear() + 1;
    const MonthIndex lookup = 12 * (std::max(pairSeriesYear, termStartYear) - 1) + 1;
    const float amount = checkedFinite(t.monthlyFigure(figure, lookup), "direct input amount");
    for (MonthIndex m = std::max(from, t.first); m <= t.last; ++m) A(m) = amount;
  }
}

}  // namespace lr::recovery_methods
