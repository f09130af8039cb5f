#pragma once

#include <array>
#include <span>

#include "compute/tenant_computation.h"

// The tenants' share of the management fee and of the vacancy (or credit)
// loss, and the CAM pool of the majors' contributions. Each posting adds
// into the record's fee and vacancy bases; at the end of a computed record
// its vacancy loss and fee go into the store's monthly and annual arrays and
// the fee into row 20 of its results; at the end of a pass the pooled
// contributions and the fee passed through to the tenants are written into
// their expense items, and the computation asks for a further pass so that
// the tenants' recoveries include them.
namespace lr {

inline constexpr int kVacancyItem = 140;
inline constexpr int kManagementFeeItem = 141;
// Expense k (1..50) is background item 25 + k; miscellaneous income k
// (1..10) is item 10 + k.
inline constexpr int kMaxExpenses = 50;
inline constexpr int kMaxMiscIncomes = 10;
constexpr int expenseItem(int k) { return 25 + k; }
constexpr int miscIncomeItem(int k) { return 10 + k; }

// How the fee is charged: not at all, by fixed factors on the kinds of
// revenue (item 141 method 9), or as a percentage series of the fee base.
enum class FeeKind { NONE, FACTORS, SERIES };

// Fee base rules (parameter p1) of a series fee.
namespace fee_base_rule {
inline constexpr int kNetOfVacancy = 1;
inline constexpr int kRentsAndRecaptures = 3;  // minimum rent, overage and recaptures
inline constexpr int kMinimumRentOnly = 4;
}  // namespace fee_base_rule

// ManagementFeeParameters p0..p14.
struct ManagementFeeParameters {
  static constexpr int kCount = 15;
  std::array<int, kCount> p{};

  static ManagementFeeParameters fromStore(const ResidentStore& store);
  // The expense (1..50) the fee is passed through; 0 none.
  int passThroughExpense() const { return p[0]; }
  int baseRule() const { return p[1]; }
  bool classTestOff() const { return p[2] == 1; }
  int classKind() const { return p[3]; }  // 1 primary, 2 secondary
  // The class codes whose tenants pay no fee (at most 10).
  std::span<const int> exemptCodes() const;
};

// CamPoolParameters q0..q13.
struct CamPoolParameters {
  static constexpr int kCount = 14;
  static constexpr int kByTenantNumber = 3;
  std::array<int, kCount> q{};

  static CamPoolParameters fromStore(const ResidentStore& store);
  int expense() const { return q[0]; }     // the pool's expense, 1..50
  int costCenter() const { return q[1]; }  // the cost center of the pooled recoveries
  int selection() const { return q[2]; }   // 1 primary, 2 secondary class, 3 tenant number
  // The class codes or tenant numbers of the majors (at most 10).
  std::span<const int> majors() const;
  // Active when both the expense (1..50) and the cost center are set.
  bool defined() const;
};

// The year offset of an expense item from its input 34: 1 counts as 0,
// otherwise its absolute value.
int expenseYearOffset(float treatment);

// The settings of one pass and what the pass accumulates.
struct FeeAndVacancyPass {
  // Vacancy: V(y) in percent by series year; active when any year is not 0.
  Series31 vacancy{};
  bool vacancy_active = false;
  // The fee: its kind, the series F(y), the factors on minimum rent, on
  // overage and recaptures and on other items, and up to four cost centers
  // with factors of their own.
  FeeKind fee_kind = FeeKind::NONE;
  Series31 fee_percent{};
  float rent_factor = 0.0f;
  float overage_factor = 0.0f;
  float other_factor = 0.0f;
  std::array<int, 4> factor_cost_centers{};
  std::array<float, 4> cost_center_factors{};
  ManagementFeeParameters fee_parameters;
  CamPoolParameters pool;
  int pool_offset = 0;
  // computation_pass and recompute_flag when the pass began.
  int pass_number = 0;
  int recompute_flag = 0;

  // Accumulated during the pass: the fee the vacant space bears (factor fee)
  // by series year, the pool's contributions by the pool item's years, and
  // the fee of the whole project month by month (months 1..372 at 0..371).
  // On cache lines of their own, apart from the settings the workers read.
  alignas(64) Series31 fee_on_vacancy{};
  Series31 pool_amounts{};
  std::array<float, kLastAnalysisMonth> project_fee{};

  bool feeCharged() const { return fee_kind != FeeKind::NONE; }
  bool feePassedThrough() const;
  bool camPoolDefined() const { return pool.defined(); }
  // The factor of a factor fee on a posting of a code (a recovery with the
  // given cost center).
  float factorOf(int code, int costCenter) const;
  // Whether a code counts into a series fee's base under rule p1.
  bool countsInSeriesBase(int code) const;
  // The tenant's class is among the exempt codes.
  bool exemptFromFee(const TenantState& tenant) const;
  bool isMajor(const TenantState& tenant) const;
  // Vacancy is active and the record is subject to it (I[4] = 1).
  bool vacancyAppliesTo(const TenantRecord& record) const;
};

// The settings of items 140 and 141, the fee parameters and the pool.
FeeAndVacancyPass readFeeAndVacancySettings(const ResidentStore& store);

// The pass's settings and accumulators; nullptr before the pass began.
FeeAndVacancyPass* feeAndVacancyOf(ComputationPass& pass);
const FeeAndVacancyPass* feeAndVacancyOf(const ComputationPass& pass);

// Rewrites expense k as direct amounts: method 1, analysis_years + offset
// years, input 2 = 0, input 34 kept; the years up to the offset keep the
// item's own first inputs, the others take amounts (position y - 1 is item
// year y); with offset 0 and an analysis starting after January the first
// year is scaled to a full year (x 12 / (13 - start_month)). Its series
// follows from these (later years repeat the last).
void rewriteExpenseAsAmounts(ResidentStore& store, SharedState& state, int expense, const Series31& amounts,
                             int offset);

}  // namespace lr
