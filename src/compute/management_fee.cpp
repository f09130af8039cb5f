// The management fee, the vacancy loss and the CAM pool of a computation pass.
#include "compute/management_fee.h"

#include <algorithm>
#include <cmath>

#include "background/noi_series.h"
#include "shared/codec.h"
#include "shared/store_map.h"
#include "compute/lease_computation.h"
#include "compute/project_totals.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

// Works out each computed tenant's vacancy loss and management fee by month, gathers the
// recoveries of major tenants for the CAM pool, and adds the sums to the store.
// beginFeeAndVacancyPass puts the settings and running totals in pass.fee_and_pool, where the
// later hooks find them. A tenant's postings go through addToFeeAndVacancyBases, then
// settleFeeAndVacancy turns the bases into amounts and commitFeeAndVacancy adds them to the
// totals. A record that is not computed goes through addUncomputedRecord instead.
// endFeeAndVacancyPass runs last, since it can rewrite an expense from the finished totals and ask
// for another computation.
constexpr int kConstantPercentagesMethod = 9;
constexpr int kMostListed = 10;
constexpr int kFactorCostCenters = 4;
// Inputs of item 141 with method 9.
constexpr int kRentFactorInput = 1;
constexpr int kOverageFactorInput = 2;
constexpr int kOtherFactorInput = 3;
constexpr int kFirstCostCenterFactorInput = 4;
constexpr int kFirstFactorCostCenterInput = 8;

// The list's length is itself an element of the array, held to 0..10, so the array must have room
// for ten entries from `first`. For the exempt codes p[4] is the count and the codes start at
// p[5]: a count of 3 gives p[5], p[6] and p[7].
std::span<const int> listed(std::span<const int> all, int first, int countElement) {
  const int count = std::clamp(all[static_cast<std::size_t>(countElement)], 0, kMostListed);
  return all.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

// Zero never matches, so a tenant without a class or number is not caught by a zero entry in a
// list.
bool contains(std::span<const int> values, int value) {
  return value != 0 && std::find(values.begin(), values.end(), value) != values.end();
}

float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// A year out of range lands in the first or last slot instead of failing. A caller that must drop
// such a year has to test it beforehand.
std::size_t yearSlot(int year) { return static_cast<std::size_t>(std::clamp(year, 1, kAnalysisYearCount) - 1); }

// Adds to element n of a store array.
void addInto(ResidentStore& store, StoreArray<float> array, int n, float amount) {
  if (amount == 0.0f) return;
  const StoreSlot<float> slot = store_map::element(array, n);
  store.put(slot, noi_series::storableSingle(store.get(slot) + amount));
}

// Adds amounts[i] to element first + i of a store array, each element as
// addInto does, through one checked view of the array's bytes (a tenant adds
// up to 372 months of two arrays).
void addAllInto(ResidentStore& store, StoreArray<float> array, int first, std::span<const float> amounts) {
  // The clamp admits one past the end, which leaves a count of zero and adds nothing. Amounts that
  // would run past the array are dropped: with 372 elements, a first of 370 and five amounts,
  // start is 369 and three are added.
  const std::size_t start = static_cast<std::size_t>(std::clamp(first, 1, array.count + 1) - 1);
  const std::size_t count = std::min(amounts.size(), static_cast<std::size_t>(array.count) - start);
  const std::span<std::uint8_t> bytes =
      store.bytes(array.offset, array.bytes()).subspan(start * codec::kSingleBytes);
  for (std::size_t i = 0; i < count; ++i) {
    const float amount = amounts[i];
    if (amount == 0.0f) continue;
    const std::span<std::uint8_t> element = bytes.subspan(i * codec::kSingleBytes, codec::kSingleBytes);
    codec::writeSingle(element, noi_series::storableSingle(codec::readSingle(element) + amount));
  }
}

void zeroArray(ResidentStore& store, StoreArray<float> array) {
  for (int n = 1; n <= array.count; ++n) store.put(store_map::element(array, n), 0.0f);
}

// This gate comes before the fee, vacancy and pool rules, so a code refused here reaches none of
// the three, whatever the settings say.
bool isPostedIntoBases(int code) {
  return (code < codeNumber(RevenueCode::FREE_RECOVERIES) && code != codeNumber(RevenueCode::SALES_VOLUME)) ||
         code == codeNumber(RevenueCode::FREE_RECOVERIES) || code == codeNumber(RevenueCode::FREE_RENT) ||
         code == codeNumber(RevenueCode::RECAPTURES);
}

}  // namespace

// ------------------------------------------------------------ parameters

ManagementFeeParameters ManagementFeeParameters::fromStore(const ResidentStore& store) {
  ManagementFeeParameters parameters;
  for (int n = 1; n <= kCount; ++n)
    parameters.p[static_cast<std::size_t>(n - 1)] =
        store.get(store_map::element(store_map::kManagementFeeParameters, n));
  return parameters;
}

std::span<const int> ManagementFeeParameters::exemptCodes() const { return listed(p, 5, 4); }

CamPoolParameters CamPoolParameters::fromStore(const ResidentStore& store) {
  CamPoolParameters parameters;
  for (int n = 1; n <= kCount; ++n)
    parameters.q[static_cast<std::size_t>(n - 1)] = store.get(store_map::element(store_map::kCamPoolParameters, n));
  return parameters;
}

std::span<const int> CamPoolParameters::majors() const { return listed(q, 4, 3); }

bool CamPoolParameters::defined() const { return expense() >= 1 && expense() <= kMaxExpenses && costCenter() != 0; }

// Code 1 means no shift, and another code shifts by its absolute value: -1 gives 1 year and -2
// gives 2. The cap keeps at least one year of the series within reach of the shifted amounts.
int expenseYearOffset(float treatment) {
  const int code = value_codes::wholeCode(treatment);
  if (code == 1) return 0;
  return std::min(std::abs(code), kAnalysisYearCount - 1);
}

// ------------------------------------------------------------ the pass's settings

bool FeeAndVacancyPass::feePassedThrough() const {
  const int expense = fee_parameters.passThroughExpense();
  return feeCharged() && expense >= 1 && expense <= kMaxExpenses;
}

// The rent and overage codes are settled before the cost centers are looked at, so a listed cost
// center never changes their factor. If a cost center is listed twice the first entry wins, and a
// zero cost center falls through to the other factor.
float FeeAndVacancyPass::factorOf(int code, int costCenter) const {
  if (code == codeNumber(RevenueCode::MINIMUM_RENT) || code == codeNumber(RevenueCode::FREE_RENT)) return rent_factor;
  if (code == codeNumber(RevenueCode::PERCENTAGE_RENT) || code == codeNumber(RevenueCode::RECAPTURES))
    return overage_factor;
  for (std::size_t i = 0; i < factor_cost_centers.size(); ++i)
    if (costCenter != 0 && factor_cost_centers[i] == costCenter) return cost_center_factors[i];
  return other_factor;
}

bool FeeAndVacancyPass::countsInSeriesBase(int code) const {
  // Free rent stands with the minimum rent it waives.
  const bool rent = code == codeNumber(RevenueCode::MINIMUM_RENT) || code == codeNumber(RevenueCode::FREE_RENT);
  switch (fee_parameters.baseRule()) {
    case fee_base_rule::kMinimumRentOnly:
      return rent;
    case fee_base_rule::kRentsAndRecaptures:
      return rent || code == codeNumber(RevenueCode::PERCENTAGE_RENT) || code == codeNumber(RevenueCode::RECAPTURES);
    default:
      // The net-of-vacancy rule comes here too: it takes in every posted code, and the loss comes
      // off later, in settleFeeAndVacancy.
      return true;
  }
}

// A class kind other than 1 or 2 leaves the class at 0, which matches no list entry, so the tenant
// pays the fee.
bool FeeAndVacancyPass::exemptFromFee(const TenantState& tenant) const {
  if (fee_parameters.classTestOff()) return false;
  int tenantClass = 0;
  if (fee_parameters.classKind() == 1) tenantClass = tenant.primary_class;
  if (fee_parameters.classKind() == 2) tenantClass = tenant.secondary_class;
  return contains(fee_parameters.exemptCodes(), tenantClass);
}

bool FeeAndVacancyPass::isMajor(const TenantState& tenant) const {
  if (!pool.defined()) return false;
  switch (pool.selection()) {
    case CamPoolParameters::kByTenantNumber:
      return contains(pool.majors(), tenant.tenant_number);
    case 1:
      return contains(pool.majors(), tenant.primary_class);
    case 2:
      return contains(pool.majors(), tenant.secondary_class);
    default:
      return false;
  }
}

bool FeeAndVacancyPass::vacancyAppliesTo(const TenantRecord& record) const {
  return vacancy_active && record.leaseInt(lease_int::kVacancyAllowance) == 1;
}

FeeAndVacancyPass readFeeAndVacancySettings(const ResidentStore& store) {
  FeeAndVacancyPass settings;
  const noi_series::YearlySeries vacancy = noi_series::readItemSeries(store, kVacancyItem);
  for (std::size_t y = 0; y < settings.vacancy.size(); ++y) {
    settings.vacancy[y] = finiteOrZero(vacancy[y]);
    if (settings.vacancy[y] != 0.0f) settings.vacancy_active = true;
  }

  const noi_series::ItemInputs fee = noi_series::readItemInputs(store, kManagementFeeItem);
  // The second test demands an exactly whole method, so an input such as 9.5 is read as a series
  // and not as constant percentages.
  if (value_codes::wholeCode(fee[0]) == kConstantPercentagesMethod && fee[0] == std::floor(fee[0])) {
    settings.fee_kind = FeeKind::FACTORS;
    // Factors are kept as fractions, so an input of 4 becomes 0.04. The yearly fee_percent and
    // vacancy figures stay percentages and are divided by 100 where they are used.
    settings.rent_factor = fee[kRentFactorInput] / 100.0f;
    settings.overage_factor = fee[kOverageFactorInput] / 100.0f;
    settings.other_factor = fee[kOtherFactorInput] / 100.0f;
    for (int i = 0; i < kFactorCostCenters; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      settings.cost_center_factors[slot] = fee[static_cast<std::size_t>(kFirstCostCenterFactorInput + i)] / 100.0f;
      settings.factor_cost_centers[slot] =
          value_codes::wholeCode(fee[static_cast<std::size_t>(kFirstFactorCostCenterInput + i)]);
    }
  } else if (fee[0] != 0.0f || fee[1] != 0.0f) {
    settings.fee_kind = FeeKind::SERIES;
    const noi_series::YearlySeries percent = noi_series::readItemSeries(store, kManagementFeeItem);
    for (std::size_t y = 0; y < settings.fee_percent.size(); ++y) settings.fee_percent[y] = finiteOrZero(percent[y]);
  }

  settings.fee_parameters = ManagementFeeParameters::fromStore(store);
  settings.pool = CamPoolParameters::fromStore(store);
  // The expense number can be used to find an item only once defined() has confirmed its range.
  // Without a pool the offset keeps its initial value.
  if (settings.pool.defined())
    settings.pool_offset =
        expenseYearOffset(noi_series::readItemInputs(store, expenseItem(settings.pool.expense()))[34]);
  return settings;
}

// The pointer form of any_cast gives null when the pass holds no settings, which the hooks test
// for. Otherwise it points into the pass itself, so totals added through it last until
// fee_and_pool is assigned again.
FeeAndVacancyPass* feeAndVacancyOf(ComputationPass& pass) { return std::any_cast<FeeAndVacancyPass>(&pass.fee_and_pool); }

const FeeAndVacancyPass* feeAndVacancyOf(const ComputationPass& pass) {
  return std::any_cast<FeeAndVacancyPass>(&pass.fee_and_pool);
}

// Replaces an expense's inputs with yearly amounts and writes the series derived from them, so the
// two agree. `amounts` is indexed by item year, so the caller must already have applied the
// offset. An expense number out of range changes nothing.
void rewriteExpenseAsAmounts(ResidentStore& store, SharedState& state, int expense, const Series31& amounts,
                             int offset) {
  if (expense < 1 || expense > kMaxExpenses) return;
  const int item = expenseItem(expense);
  const noi_series::ItemInputs old = noi_series::readItemInputs(store, item);
  noi_series::ItemInputs inputs{};
  const int years = std::clamp(state.analysis_years() + offset, 1, kAnalysisYearCount);
  inputs[store_map::kInputMethodElement] = static_cast<float>(store_map::NoiInputMethod::CONSTANT_THEREAFTER);
  inputs[store_map::kEnteredCountElement] = static_cast<float>(years);
  inputs[store_map::kReferenceElement] = 0.0f;
  inputs[store_map::kTreatmentElement] = old[store_map::kTreatmentElement];
  const int startMonth = std::clamp<int>(state.start_month(), 1, 12);
  for (int y = 1; y <= years; ++y) {
    const auto element = static_cast<std::size_t>(store_map::kFirstYearElement + y - 1);
    // The first `offset` years keep what was entered, because no computed amount falls in them.
    // With an offset of 2, item years 1 and 2 stay as they were and year 3 takes amounts[2].
    float value = y <= offset ? old[element] : amounts[static_cast<std::size_t>(y - 1)];
    // A short first year is raised to a full year's rate. With start month 4 it has 9 months, so
    // an amount of 9000 is entered as 9000 * 12 / 9 = 12000. With an offset, year 1 holds an old
    // input and is not scaled.
    if (y == 1 && offset == 0 && startMonth > 1) value = value * 12.0f / static_cast<float>(13 - startMonth);
    inputs[element] = noi_series::storableSingle(value);
  }
  const StoreArray<float> slot = store_map::kNoiItemInputs.record(item);
  for (int i = 0; i < noi_series::kInputElements; ++i) store.put(slot[i], inputs[static_cast<std::size_t>(i)]);
  noi_series::writeItemSeries(store, item, noi_series::constantThereafterSeries(inputs));
}

// ------------------------------------------------------------ the engine's hooks

void beginFeeAndVacancyPass(ComputationPass& pass) {
  SharedState& state = pass.state();
  ResidentStore& store = pass.store();
  FeeAndVacancyPass settings;
  // A lease present value computation charges no fee and changes none of
  // the store's fee and vacancy arrays.
  if (!pass.lease_present_value) {
    settings = readFeeAndVacancySettings(store);
    // The vacancy losses are built afresh in every such pass. Under recompute flag 0 the annual
    // fees stay, because commitFeeAndVacancy then adds only each record's change, and the monthly
    // arrays are neither cleared nor added to.
    zeroArray(store, store_map::kAnnualVacancyLoss);
    if (state.recompute_flag() == 1) zeroArray(store, store_map::kAnnualManagementFee);
    if (state.recompute_flag() != 0) {
      zeroArray(store, store_map::kMonthlyManagementFee);
      zeroArray(store, store_map::kMonthlyVacancyLoss);
    }
  }
  settings.pass_number = state.computation_pass();
  settings.recompute_flag = state.recompute_flag();
  pass.cam_pool_defined = settings.camPoolDefined();
  pass.fee_passed_through = settings.feePassedThrough();
  pass.fee_charged = settings.feeCharged();
  // The pass receives a copy, so the fields above must be filled in first. A lease present value
  // pass also gets an object here, which is why later hooks test that flag as well as the pointer.
  pass.fee_and_pool = settings;
}

bool isCamPoolMajor(const ComputationPass& pass, const TenantComputation& tc) {
  const FeeAndVacancyPass* settings = feeAndVacancyOf(pass);
  return settings != nullptr && settings->isMajor(tc.tenant);
}

void addToFeeAndVacancyBases(TenantComputation& tc, const Posting& posting) {
  FeeAndVacancyPass* settings = feeAndVacancyOf(tc.pass);
  if (settings == nullptr || !isPostedIntoBases(posting.code)) return;
  const bool vacancy = settings->vacancyAppliesTo(tc.record);
  const bool fee = settings->feeCharged() && !settings->exemptFromFee(tc.tenant);
  const bool seriesBase = settings->fee_kind == FeeKind::SERIES && settings->countsInSeriesBase(posting.code);
  const float factor = settings->factorOf(posting.code, posting.recovery_cost_center);
  // Contributions are gathered in pass 0 alone, the pass in which endFeeAndVacancyPass rewrites
  // the pool's expense.
  const bool pooled = settings->pass_number == 0 && isRecoveryCode(posting.code) &&
                      posting.recovery_cost_center == settings->pool.costCenter() && settings->isMajor(tc.tenant);

  // Free rent and free recoveries carry the waived amounts, which come off the bases.
  const bool waived =
      posting.code == codeNumber(RevenueCode::FREE_RECOVERIES) || posting.code == codeNumber(RevenueCode::FREE_RENT);
  const bool seriesFee = fee && seriesBase;
  const bool factorFee = fee && settings->fee_kind == FeeKind::FACTORS;
  // Taken series year by series year: the vacancy percentage and the pool's
  // year stay the same through each.
  for (MonthIndex m = posting.first; m <= posting.last;) {
    // The inner loop advances m past yearEnd, so the outer loop has no step of its own and relies
    // on each stretch holding at least one month.
    const MonthIndex yearEnd = std::min(posting.last, m + monthsLeftInYear(m, 0) - 1);
    const int seriesYear = std::clamp(seriesYearOfMonth(m), 1, kAnalysisYearCount);
    const float vacancyPercent = settings->vacancy[yearSlot(seriesYear)];
    const int poolYear = seriesYear + settings->pool_offset;
    // Tested before yearSlot is used, since that would clamp a later year and pile its amounts
    // into the last one.
    const bool poolsThisYear = pooled && poolYear <= kAnalysisYearCount;
    for (; m <= yearEnd; ++m) {
      const float amount = waived ? -posting.amount(m) : posting.amount(m);
      if (amount == 0.0f) continue;
      // Only the base is gathered here. The percentage has to wait for settleFeeAndVacancy, where
      // the month's vacancy loss is known.
      if (seriesFee) tc.fee_base(m) += amount;
      if (factorFee) {
        if (vacancy) {
          // The fee is split between what is collected and what is lost to vacancy. An amount of
          // 1000 with 5 percent vacancy and a factor of 0.04 gives 1000 * 0.95 * 0.04 = 38 here
          // and 2 in fee_on_vacancy, together the 40 due without vacancy.
          tc.fee(m) += amount * (1.0f - vacancyPercent / 100.0f) * factor;
          tc.fee_on_vacancy[yearSlot(seriesYear)] += amount * vacancyPercent * factor / 100.0f;
        } else {
          tc.fee(m) += amount * factor;
        }
      }
      if (vacancy) tc.vacancy_base(m) += amount;
      if (poolsThisYear) tc.pool_contributions[yearSlot(poolYear)] += amount;
    }
  }
}

// Turns the tenant's gathered bases into monthly and yearly amounts, so all its postings must be
// in first. Run it once on a set of bases: under the net-of-vacancy rule fee_base is reduced in
// place, and a second run would take the loss off again.
void settleFeeAndVacancy(TenantComputation& tc) {
  FeeAndVacancyPass* settings = feeAndVacancyOf(tc.pass);
  if (settings == nullptr || tc.pass.lease_present_value) return;
  const bool fee = settings->feeCharged() && !settings->exemptFromFee(tc.tenant);
  tc.annual_vacancy_loss.fill(0.0f);
  tc.annual_fee.fill(0.0f);
  tc.vacancy_loss_months = MonthSpan{};
  tc.fee_months = MonthSpan{};
  for (MonthIndex m = 1; m <= kLastAnalysisMonth; ++m) {
    const std::size_t seriesSlot = yearSlot(seriesYearOfMonth(m));
    const float loss = checkedFinite(tc.vacancy_base(m) * settings->vacancy[seriesSlot] / 100.0f, "vacancy loss");
    tc.vacancy_loss(m) = loss;
    // The percentages follow the series year, while the yearly sums follow the tenant's own
    // calendar. A month outside the analysis years still gets its monthly figures but enters no
    // yearly sum.
    const int year = tc.yearOfMonth(m);
    const bool inAnalysis = year >= 1 && year <= kAnalysisYearCount;
    if (fee) {
      if (settings->fee_kind == FeeKind::SERIES) {
        // With a base of 2000 and 5 percent vacancy the loss is 100, so a fee of 3 percent is 1900
        // * 3 / 100 = 57.
        if (settings->fee_parameters.baseRule() == fee_base_rule::kNetOfVacancy) tc.fee_base(m) -= loss;
        tc.fee(m) = tc.fee_base(m) * settings->fee_percent[seriesSlot] / 100.0f;
      }
      const float monthFee = checkedFinite(tc.fee(m), "management fee");
      if (inAnalysis) tc.R(kManagementFeeResultCode, year) += monthFee;
    }
    if (inAnalysis) {
      tc.annual_vacancy_loss[yearSlot(year)] += loss;
      tc.annual_fee[yearSlot(year)] += tc.fee(m);
    }
    // The span runs from the first to the last month with an amount and may hold zero months
    // between them. commitFeeAndVacancy uses it to pass over the empty ends.
    if (loss != 0.0f) tc.vacancy_loss_months.include(m);
    if (tc.fee(m) != 0.0f) tc.fee_months.include(m);
  }
  // Called for the check alone, before commitFeeAndVacancy adds these figures to the pass totals.
  for (float share : tc.fee_on_vacancy) checkedFinite(share, "fee on vacancy");
  for (float contribution : tc.pool_contributions) checkedFinite(contribution, "pool contribution");
  // One year with a fee is enough to mark the result row, so the search stops there. Without a fee
  // the descriptor is left as it was.
  for (int y = 1; y <= kAnalysisYearCount; ++y) {
    if (tc.R(kManagementFeeResultCode, y) != 0.0f) {
      tc.R.setDescriptor(kManagementFeeResultCode, static_cast<float>(kManagementFeeResultCode));
      break;
    }
  }
}

void commitFeeAndVacancy(TenantComputation& tc) {
  FeeAndVacancyPass* settings = feeAndVacancyOf(tc.pass);
  if (settings == nullptr || tc.pass.lease_present_value) return;
  ResidentStore& store = tc.store();
  const bool monthlyArrays = settings->recompute_flag != 0;
  // Only the months that hold an amount are added (a zero adds nothing).
  const MonthSpan lossMonths = tc.vacancy_loss_months;
  const MonthSpan feeMonths = tc.fee_months;
  if (monthlyArrays) {
    if (!lossMonths.empty())
      addAllInto(store, store_map::kMonthlyVacancyLoss, lossMonths.first,
                 tc.vacancy_loss.months(lossMonths.first, lossMonths.last));
    if (!feeMonths.empty())
      addAllInto(store, store_map::kMonthlyManagementFee, feeMonths.first, tc.fee.months(feeMonths.first, feeMonths.last));
  }
  // Gathered whatever the recompute flag is, because a passed-through expense is built from
  // project_fee and not from the store's monthly array.
  if (!feeMonths.empty())
    for (MonthIndex m = feeMonths.first; m <= feeMonths.last; ++m)
      settings->project_fee[static_cast<std::size_t>(m - 1)] += tc.fee(m);
  // The year sums were taken when the record's fee and vacancy were settled.
  for (int y = 1; y <= kAnalysisYearCount; ++y) {
    const std::size_t slot = yearSlot(y);
    addInto(store, store_map::kAnnualVacancyLoss, y, tc.annual_vacancy_loss[slot]);
    float feeOfYear = tc.annual_fee[slot];
    // The array still contains this record's earlier fee, so only the difference goes in: a stored
    // 500 and a new 530 add 30.
    if (settings->recompute_flag == 0) feeOfYear -= tc.stored_results(kManagementFeeResultCode, y);
    addInto(store, store_map::kAnnualManagementFee, y, feeOfYear);
    settings->fee_on_vacancy[slot] += tc.fee_on_vacancy[slot];
    settings->pool_amounts[slot] += tc.pool_contributions[slot];
  }
}

// The annual vacancy losses were cleared at the start of the pass, so a record that is not
// computed again must put its share back. It is derived from the record's stored yearly results,
// leaving out sales volume, and every year is checked before the first is added to the store.
void addUncomputedRecord(TenantComputation& tc) {
  if (tc.pass.lease_present_value) return;
  const FeeAndVacancyPass* settings = feeAndVacancyOf(tc.pass);
  if (settings != nullptr && settings->vacancyAppliesTo(tc.record)) {
    Series31 loss{};
    for (int y = 1; y <= kAnalysisYearCount; ++y) {
      float base = 0.0f;
      for (int code = 1; code <= codeNumber(RevenueCode::RECAPTURES); ++code)
        if (code != codeNumber(RevenueCode::SALES_VOLUME)) base += tc.stored_results(code, y);
      loss[yearSlot(y)] = checkedFinite(base * settings->vacancy[yearSlot(y)] / 100.0f, "vacancy loss");
    }
    for (int y = 1; y <= kAnalysisYearCount; ++y)
      addInto(tc.store(), store_map::kAnnualVacancyLoss, y, loss[yearSlot(y)]);
  }
  addResultsToProjectTotals(tc.pass, tc.stored_results);
}

void endFeeAndVacancyPass(ComputationPass& pass) {
  FeeAndVacancyPass* settings = feeAndVacancyOf(pass);
  if (settings == nullptr || pass.lease_present_value) return;
  SharedState& state = pass.state();
  ResidentStore& store = pass.store();

  // The pool amounts are gathered only in pass 0, so a rewrite in a later pass would enter zeros.
  // This step stands before the fee test because a pool can exist without a fee. The repeat lets
  // the tenants be computed with the new expense.
  if (settings->camPoolDefined() && settings->pass_number == 0) {
    rewriteExpenseAsAmounts(store, state, settings->pool.expense(), settings->pool_amounts, settings->pool_offset);
    state.continuation_code() = mode::REPEAT_COMPUTATION;
  }
  if (!settings->feeCharged()) return;

  // The fee on the miscellaneous incomes, spread evenly over the analysis
  // months of each year.
  const int miscIncomes = std::clamp<int>(state.misc_income_count(), 0, kMaxMiscIncomes);
  if (settings->fee_kind == FeeKind::SERIES && settings->fee_parameters.baseRule() == fee_base_rule::kNetOfVacancy &&
      miscIncomes > 0) {
    // Under recompute flag 0 the store's fee arrays were not cleared, and adding this fee again
    // would count it twice. project_fee starts anew with each pass and takes it either way.
    const bool intoStore = settings->recompute_flag != 0;
    const MonthIndex startMonth = std::clamp<int>(state.start_month(), 1, 12);
    Series31 feeOfYear{};
    for (int k = 1; k <= miscIncomes; ++k) {
      const noi_series::YearlySeries income = noi_series::readItemSeries(store, miscIncomeItem(k));
      // An income of 12000 at 3 percent gives 360 for the year, which is 30 in each month below.
      for (std::size_t y = 0; y < feeOfYear.size(); ++y)
        feeOfYear[y] += finiteOrZero(income[y]) * settings->fee_percent[y] / 100.0f;
    }
    for (MonthIndex m = startMonth; m <= kLastAnalysisMonth; ++m) {
      const int year = pass.calendar.yearOfMonth(m);
      if (year < 1 || year > kAnalysisYearCount) continue;
      const float twelfth = feeOfYear[yearSlot(year)] / 12.0f;
      settings->project_fee[static_cast<std::size_t>(m - 1)] += twelfth;
      if (intoStore) addInto(store, store_map::kMonthlyManagementFee, m, twelfth);
    }
    if (intoStore)
      for (int y = 1; y <= kAnalysisYearCount; ++y)
        addInto(store, store_map::kAnnualManagementFee, y, feeOfYear[yearSlot(y)]);
  }

  // Comes after the miscellaneous incomes so that project_fee already includes their fee.
  if (settings->feePassedThrough()) {
    const int expense = settings->fee_parameters.passThroughExpense();
    const int offset = expenseYearOffset(noi_series::readItemInputs(store, expenseItem(expense))[34]);
    Series31 amounts{};
    auto addToItemYear = [&amounts, offset](int seriesYear, float amount) {
      const int itemYear = seriesYear + offset;
      // An amount shifted past the last year is dropped. Without the test yearSlot would add it to
      // the last year.
      if (itemYear <= kAnalysisYearCount) amounts[yearSlot(itemYear)] += amount;
    };
    for (MonthIndex m = 1; m <= kLastAnalysisMonth; ++m)
      addToItemYear(seriesYearOfMonth(m), settings->project_fee[static_cast<std::size_t>(m - 1)]);
    // Puts back the part of the factor fee that was split off for vacancy, so the expense carries
    // the full fee: the 38 and the 2 of the earlier example make 40.
    for (int y = 1; y <= kAnalysisYearCount; ++y) addToItemYear(y, settings->fee_on_vacancy[yearSlot(y)]);
    rewriteExpenseAsAmounts(store, state, expense, amounts, offset);
    state.continuation_code() = mode::REPEAT_COMPUTATION;
  }
}

}  // namespace lr
