// The recovery loop of a term: each block by its method, global escalations by their components, posting.
#include "compute/recoveries.h"

#include <algorithm>
#include <cmath>

#include "compute/recovery_methods.h"
#include "platform/dos_error.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using recovery_methods::MonthSpan;
using recovery_methods::RecoveryTerm;

// Runs through the recovery blocks of one lease term in order, computes each by its method into
// the shared monthly array A and posts that array. A global escalation is replaced by its
// components, each computed and posted like a block of its own. Before posting, the optional
// free-month and recapture steps see the same amounts. Along the way the term's recoveries from
// the gross rent cost center are summed into the run's carry, so the order of blocks and steps
// matters.
constexpr int kMostCostCenters = 20;

// The number is checked before the cast, so the switch on the method meets only known values.
RecoveryMethod checkedMethod(const RecoveryBlock& block) {
  return static_cast<RecoveryMethod>(checkedBlockNumber(block.value(0), 1, kRecoveryMethods, "method"));
}

// 0 is a valid entry: the block has no cost center and posts under its own identifier.
int checkedCostCenter(const RecoveryBlock& block) {
  return checkedBlockNumber(block.value(RecoveryBlock::kCostCenter), 0, kMostCostCenters, "cost center");
}

// One object serves one term, so its slot counter starts at 0 for each term and runs on across the
// blocks.
class TermRecoveries {
 public:
  TermRecoveries(LeaseRun& run, const LeaseTerm& term, const RecoverySteps& steps)
      : run_(run), tc_(run.tc), term_(term), steps_(steps), t_(run, term) {}

  void compute() {
    const bool renewal = term_.renewal != 0;
    const RecoveryKind kind = renewal ? RecoveryKind::RENEWAL : RecoveryKind::BASE_LEASE;
    const int count = renewal ? tc_.renewalRecoveryCount() : tc_.baseRecoveryCount();
    // Read from the first renewal's entry even when the term is the base lease.
    grossRentCostCenter_ =
        value_codes::wholeCode(tc_.record.renewal(1, renewal_attribute::kMultiplier));
    // The blocks below add to this sum, so it has to start from zero for each term.
    run_.carry.previous_cost_center_recoveries = 0.0f;

    for (int k = 1; k <= count; ++k) {
      const RecoveryBlock block = tc_.record.recovery(kind, k);
      tc_.beginRecovery(k, block.methodNumber(), 0);
      if (checkedMethod(block) == RecoveryMethod::GLOBAL_ESCALATION) {
        // The count is brought into range first, because the group number is then checked against
        // it.
        const int globals = std::clamp<int>(tc_.state().global_recovery_count(), 0, kMostGlobalRecoveries);
        const int g = checkedGlobalRecovery(block.value(2), globals, "global recovery");
        // Components keep the position k of the block that named the group but post under their
        // own global identifiers.
        for (const int component : globalRecoveryComponents(tc_.store(), g, globals)) {
          computeAndPost(k, globalRecoveryBlock(tc_.store(), component),
                         RecoveryIdentifier::globalRecovery(component).value, component);
        }
      } else {
        const int identifier =
            renewal ? RecoveryIdentifier::renewalRecovery(k).value : RecoveryIdentifier::baseRecovery(k).value;
        computeAndPost(k, block, identifier, 0);
      }
      tc_.endRecovery();
    }
  }

 private:
  void computeAndPost(int k, const RecoveryBlock& block, int identifier, int global) {
    const RecoveryMethod method = checkedMethod(block);
    const int costCenter = checkedCostCenter(block);
    tc_.beginRecovery(k, static_cast<int>(method), costCenter);
    // A is shared by all blocks; amounts left from the one before could otherwise be posted again.
    tc_.A.clear();

    std::vector<MonthSpan> cancelledOverage;
    switch (method) {
      case RecoveryMethod::CPI_RENTAL_ADJUSTMENT:
        recovery_methods::cpiRentalAdjustment(t_, block, cancelledOverage);
        break;
      case RecoveryMethod::EXPENSE_SHARE:
        recovery_methods::expenseShare(t_, block);
        break;
      case RecoveryMethod::AMOUNTS_WITH_GROWTH:
        // Only blocks of this method take a slot: an expense share followed by two of these gives
        // them slots 0 and 1.
        recovery_methods::amountsWithGrowth(t_, block, amountsSlot_++);
        break;
      case RecoveryMethod::RATES_IN_COMBINATION:
        recovery_methods::ratesInCombination(t_, block);
        break;
      case RecoveryMethod::PERCENT_OF_RENT:
        recovery_methods::percentOfRent(t_, block);
        break;
      case RecoveryMethod::DIRECT_INPUT:
        recovery_methods::directInput(t_, block);
        break;
      case RecoveryMethod::GLOBAL_ESCALATION:
        // A component is never a group (globalRecoveryComponents).
        throw DosError(kSubscriptError, "global escalation as a component");
    }

    // A cost center takes precedence over the block's own identifier, so blocks with the same cost
    // center post under one number.
    const int posted = costCenter != 0 ? RecoveryIdentifier::costCenter(costCenter).value : identifier;
    const MonthIndex first = term_.months.first;
    const MonthIndex last = term_.months.last;
    // The test for at least 1 keeps a block without a cost center from matching a gross rent cost
    // center of 0.
    if (grossRentCostCenter_ >= 1 && costCenter == grossRentCostCenter_)
      run_.carry.previous_cost_center_recoveries += annualAmountAtTermEnd(block, tc_.A, first, last);

    if (steps_.free_months || steps_.recaptures) {
      // A step may change A, so it is restored from this copy after each one; the second step and
      // the posting below then work from the computed amounts.
      const MonthlyAmounts amounts = tc_.A;
      const ComputedRecovery recovery{k, method, costCenter, posted, global, first, last, &amounts};
      for (const auto* step : {&steps_.free_months, &steps_.recaptures}) {
        if (!*step) continue;
        (*step)(recovery);
        tc_.A = amounts;
      }
    }
    tc_.post(RevenueCode::RECOVERY, posted, first, last);

    // A CPI adjustment in lieu of overage rent cancels the overage of the
    // years whose overage is below the adjustments.
    for (const MonthSpan& span : cancelledOverage) {
      // The overage is negated in place and posted once more, so 500 is followed by -500. A span
      // with no overage posts nothing.
      bool any = false;
      for (MonthIndex m = span.first; m <= span.last; ++m) {
        float& overage = tc_.T(m, sales_column::kOverage);
        if (overage != 0.0f) any = true;
        overage = -overage;
      }
      if (any) {
        tc_.post(RevenueCode::PERCENTAGE_RENT, standardField4(RevenueCode::PERCENTAGE_RENT), span.first, span.last);
      }
    }
  }

  LeaseRun& run_;
  TenantComputation& tc_;
  const LeaseTerm& term_;
  const RecoverySteps& steps_;
  RecoveryTerm t_;
  int grossRentCostCenter_ = 0;
  int amountsSlot_ = 0;
};

}  // namespace

float annualAmountAtTermEnd(const RecoveryBlock& block, const MonthlyAmounts& amounts, MonthIndex first,
                            MonthIndex last) {
  // An empty term has no last month to read.
  if (last < first) return 0.0f;
  if (block.method() == RecoveryMethod::CPI_RENTAL_ADJUSTMENT &&
      value_codes::decodeCpiOptions(block.value(8)).lumpSumPayment) {
    // A lump sum is paid in a single month, so the latest nonzero month already holds the annual
    // amount and is not multiplied by 12.
    for (MonthIndex m = last; m >= first; --m)
      if (amounts(m) != 0.0f) return amounts(m);
    return 0.0f;
  }
  // Otherwise the last month is taken as a twelfth of the year. An expense share on cash timing is
  // scaled down further: 1300 in the last month gives 15600, then 14400.
  float annual = amounts(last) * 12.0f;
  if (block.method() == RecoveryMethod::EXPENSE_SHARE && proRataTiming(block.value(6)) == ProRataTiming::CASH)
    annual = annual * 12.0f / 13.0f;
  return annual;
}

void computeTermRecoveries(LeaseRun& run, const LeaseTerm& term, const RecoverySteps& steps) {
  TermRecoveries(run, term, steps).compute();
}

}  // namespace lr
