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

constexpr int kMostCostCenters = 20;

// A whole number first..last read from a block; anything else is a damaged
// block (error 9).
int checkedNumber(float value, int first, int last, const char* what) {
  if (!std::isfinite(value) || value != std::floor(value) || value < static_cast<float>(first) ||
      value > static_cast<float>(last))
    throw DosError(kSubscriptError, std::string(what) + " of a recovery block");
  return static_cast<int>(value);
}

RecoveryMethod checkedMethod(const RecoveryBlock& block) {
  return static_cast<RecoveryMethod>(checkedNumber(block.value(0), 1, kRecoveryMethods, "method"));
}

int checkedCostCenter(const RecoveryBlock& block) {
  return checkedNumber(block.value(RecoveryBlock::kCostCenter), 0, kMostCostCenters, "cost center");
}

int heldGlobalCount(int count) { return std::clamp(count, 0, kMostGlobalRecoveries); }

// A global recovery named by a block: one of the project's 1..globals.
int checkedGlobal(float value, int globals, const char* what) {
  const int g = checkedNumber(value, 1, kMostGlobalRecoveries, what);
  if (g > globals) throw DosError(kSubscriptError, std::string(what) + " not held by the project");
  return g;
}

class TermRecoveries {
 public:
  TermRecoveries(LeaseRun& run, const LeaseTerm& term, const RecoverySteps& steps)
      : run_(run), tc_(run.tc), term_(term), steps_(steps), t_(run, term) {}

  void compute() {
    const bool renewal = term_.renewal != 0;
    const RecoveryKind kind = renewal ? RecoveryKind::RENEWAL : RecoveryKind::BASE_LEASE;
    const int count = renewal ? tc_.renewalRecoveryCount() : tc_.baseRecoveryCount();
    grossRentCostCenter_ =
        value_codes::wholeCode(tc_.record.renewal(1, renewal_attribute::kMultiplier));
    run_.carry.previous_cost_center_recoveries = 0.0f;

    for (int k = 1; k <= count; ++k) {
      const RecoveryBlock block = tc_.record.recovery(kind, k);
      tc_.beginRecovery(k, block.methodNumber(), 0);
      if (checkedMethod(block) == RecoveryMethod::GLOBAL_ESCALATION) {
        const int globals = heldGlobalCount(tc_.state().global_recovery_count());
        const int g = checkedGlobal(block.value(2), globals, "global recovery");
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

    const int posted = costCenter != 0 ? RecoveryIdentifier::costCenter(costCenter).value : identifier;
    const MonthIndex first = term_.months.first;
    const MonthIndex last = term_.months.last;
    if (grossRentCostCenter_ >= 1 && costCenter == grossRentCostCenter_)
      run_.carry.previous_cost_center_recoveries += annualAmountAtTermEnd(block, tc_.A, first, last);

    if (steps_.free_months || steps_.recaptures) {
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

std::vector<int> globalRecoveryComponents(const ResidentStore& store, int g, int globalCount) {
  const int globals = heldGlobalCount(globalCount);
  auto isGroup = [&store](int n) {
    return globalRecoveryBlock(store, n).methodNumber() == static_cast<int>(RecoveryMethod::GLOBAL_ESCALATION);
  };
  auto members = [&](int group) {
    const RecoveryBlock block = globalRecoveryBlock(store, group);
    const int n = checkedNumber(block.value(1), 0, kMostGroupMembers, "group size");
    std::vector<int> numbers;
    for (int i = 1; i <= n; ++i) {
      numbers.push_back(checkedGlobal(block.value(1 + i), globals, "group member"));
    }
    return numbers;
  };

  std::vector<int> components;
  auto add = [&components](int n) {
    if (static_cast<int>(components.size()) < kMostGlobalComponents) components.push_back(n);
  };
  if (!isGroup(g)) {
    add(g);
    return components;
  }
  for (const int m : members(g)) {
    if (!isGroup(m)) {
      add(m);
      continue;
    }
    for (const int inner : members(m)) {
      if (!isGroup(inner)) add(inner);
    }
  }
  return components;
}

float annualAmountAtTermEnd(const RecoveryBlock& block, const MonthlyAmounts& amounts, MonthIndex first,
                            MonthIndex last) {
  if (last < first) return 0.0f;
  if (block.method() == RecoveryMethod::CPI_RENTAL_ADJUSTMENT &&
      value_codes::decodeCpiOptions(block.value(8)).lumpSumPayment) {
    for (MonthIndex m = last; m >= first; --m)
      if (amounts(m) != 0.0f) return amounts(m);
    return 0.0f;
  }
  float annual = amounts(last) * 12.0f;
  if (block.method() == RecoveryMethod::EXPENSE_SHARE && proRataTiming(block.value(6)) == ProRataTiming::CASH)
    annual = annual * 12.0f / 13.0f;
  return annual;
}

void computeTermRecoveries(LeaseRun& run, const LeaseTerm& term, const RecoverySteps& steps) {
  TermRecoveries(run, term, steps).compute();
}

}  // namespace lr
