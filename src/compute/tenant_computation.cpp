// The working context of the tenant computation and the posting of items.
#include "compute/tenant_computation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "shared/codec.h"
#include "shared/store_map.h"
#include "compute/lease_computation.h"
#include "platform/dos_error.h"
#include "shared/value_codes.h"

namespace lr {

void raiseSubscriptError(int n, const char* what) {
  throw DosError(kSubscriptError, std::string(what) + " " + std::to_string(n));
}

void raiseNotFinite(const char* what) { throw DosError(kOverflowError, std::string(what) + " not finite"); }

// A divisor of -0 also counts as zero here. A NaN divisor passes this test, but its quotient is
// then caught as not finite.
float checkedDivide(float dividend, float divisor) {
  if (divisor == 0.0f) throw DosError(kDivisionByZeroError, "division by zero");
  return checkedFinite(dividend / divisor, "quotient");
}


// ------------------------------------------------------------ arrays

std::span<const float> MonthlyAmounts::months(MonthIndex first, MonthIndex last) const {
  // The last month may be first - 1, which gives an empty span: months(5, 4) has no elements.
  // Month numbers index values_ directly because element 0 is unused.
  checkedIndex(first, 1, kMonthSlots, "month");
  checkedIndex(last, first - 1, kMonthSlots, "month");
  return std::span<const float>(values_).subspan(static_cast<std::size_t>(first),
                                                 static_cast<std::size_t>(last - first + 1));
}

std::span<float> MonthlyAmounts::months(MonthIndex first, MonthIndex last) {
  checkedIndex(first, 1, kMonthSlots, "month");
  checkedIndex(last, first - 1, kMonthSlots, "month");
  return std::span<float>(values_).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}

void SalesTable::clear() {
  for (auto& c : columns_) c.clear();
}

void ResultsBlock::roundToWholeAmounts() {
  for (int code = 1; code <= kCodes; ++code) {
    for (int year = 1; year <= kYears; ++year) {
      float& value = (*this)(code, year);
      if (value != 0.0f) value = static_cast<float>(wholeAmount(value));
    }
  }
}

// Covers the descriptor row as well as the yearly amounts.
void ResultsBlock::requireFinite() const {
  for (float value : values_) checkedFinite(value, "result");
}

// The record's results are read and written as one run of singles, in the
// record's order (year by year, the codes of a year together).
static_assert(ResultsBlock::kCodes == tenant_layout::kResultCodes &&
              ResultsBlock::kDescriptorRow == tenant_layout::kResultDescriptorRow);

// The block keeps the 32 values of a code together while the record keeps the codes of a year
// together, so every value goes through both index mappings. R(2, 1) is element 32 of the block,
// yet directly follows R(1, 1) in the record.
ResultsBlock ResultsBlock::ofRecord(const TenantRecord& record) {
  ResultsBlock block;
  const std::span<const std::uint8_t> bytes = record.bytes();
  for (int year = 1; year <= kDescriptorRow; ++year)
    for (int code = 1; code <= kCodes; ++code)
      block.values_[slot(code, year)] =
          codec::readSingle(bytes.subspan(static_cast<std::size_t>(tenant_layout::result(code, year)), codec::kSingleBytes));
  return block;
}

// The counterpart of ofRecord: the descriptors are stored too, so that reading the record back
// restores which recovery each code holds.
void ResultsBlock::writeTo(TenantRecord& record) const {
  const std::span<std::uint8_t> bytes = record.bytes();
  for (int year = 1; year <= kDescriptorRow; ++year)
    for (int code = 1; code <= kCodes; ++code)
      codec::writeSingle(bytes.subspan(static_cast<std::size_t>(tenant_layout::result(code, year)), codec::kSingleBytes),
                         values_[slot(code, year)]);
}

SalesProfile SalesProfile::fromStore(const ResidentStore& store) {
  SalesProfile profile;
  float sum = 0.0f;
  for (int month = 1; month <= 12; ++month) {
    float value = store.get(store_map::element(store_map::kSalesVolumeProfile, month));
    // Replaced before it is summed, as one NaN would spoil the total and with it every month's
    // share.
    if (!std::isfinite(value)) value = 0.0f;
    profile.p[static_cast<std::size_t>(month)] = value;
    sum += value;
  }
  // Also reached when months cancel out, such as 5 and -5. Setting all twelve to 1 leaves a total
  // of 12, which can serve as a divisor.
  if (sum == 0.0f) {
    for (int month = 1; month <= 12; ++month) profile.p[static_cast<std::size_t>(month)] = 1.0f;
    sum = 12.0f;
  }
  // Copied after the fallback above, so that P(0) also gets the 1. With it a month number modulo
  // 12 can be used as it is: month 24 gives 0, the twelfth month.
  profile.p[0] = profile.p[12];
  profile.total = sum;
  return profile;
}

SeriesReferenceTable SeriesReferenceTable::of(SharedState& state) {
  SeriesReferenceTable table;
  // Holding the count to the size of the list keeps a reference from running into the next list's
  // items: 40 growth rates are held to 32, items 76 to 107.
  auto held = [](int count, int most) { return std::clamp(count, 0, most); };
  auto set = [&table](SeriesKind kind, Entry entry) { table.entries_[static_cast<std::size_t>(kind)] = entry; };
  set(SeriesKind::AREA_MEASURE, {1, held(state.area_measure_count(), 10), false});
  set(SeriesKind::GROWTH_RATE, {76, held(state.growth_rate_count(), 32), false});
  set(SeriesKind::MARKET_RATE, {108, held(state.market_rate_count(), 32), false});
  set(SeriesKind::EXPENSE, {26, held(state.expense_count(), 50), false});
  set(SeriesKind::STANDARD_ALTERATIONS_RATE, {142, 1, false});
  set(SeriesKind::ALTERATIONS_PAYOUT, {store_map::kAlterationsPayoutItem, 1, true});
  set(SeriesKind::COMMISSIONS_PAYOUT, {store_map::kCommissionsPayoutItem, 1, true});
  set(SeriesKind::STANDARD_COMMISSIONS, {store_map::kStandardCommissionsItem, 1, true});
  return table;
}

const Series31& SeriesReferenceTable::fetch(const ResidentStore& store, SeriesKind kind, int k) const {
  static const Series31 kNone{};
  const Entry& e = entry(kind);
  // A reference outside the list is no error; it reads as a shared series of zeros and leaves the
  // cache untouched.
  if (k < 1 || k > e.count) return kNone;
  std::vector<std::optional<Series31>>& fetched = fetched_[static_cast<std::size_t>(kind)];
  // Sized in full at the first use and not resized afterwards, since the count is fixed;
  // references handed out earlier therefore stay valid while the table lives.
  if (fetched.size() < static_cast<std::size_t>(e.count)) fetched.resize(static_cast<std::size_t>(e.count));
  std::optional<Series31>& kept = fetched[static_cast<std::size_t>(k - 1)];
  if (kept) return *kept;
  // The entry is created as zeros before anything is read, so an item without a slot is also kept
  // and not looked up again.
  Series31& series = kept.emplace();
  // Growth rate 3 is item 76 + 3 - 1 = 78.
  const int item = e.first_item + k - 1;
  const auto slot = e.from_inputs ? store_map::noiInputSlot(item) : store_map::noiSeriesSlot(item);
  if (!slot) return series;
  for (int y = 0; y < kAnalysisYearCount; ++y) {
    const float value = store.get((*slot)[y]);
    series[static_cast<std::size_t>(y)] = std::isfinite(value) ? value : 0.0f;
  }
  return series;
}

// Visits exactly the references that fetch would cache; those outside 1..count need no entry.
void SeriesReferenceTable::keepAll(const ResidentStore& store) const {
  for (std::size_t kind = 0; kind < entries_.size(); ++kind)
    for (int k = 1; k <= entries_[kind].count; ++k) (void)fetch(store, static_cast<SeriesKind>(kind), k);
}

// ------------------------------------------------------------ contexts

ComputationPass::ComputationPass(Session& s) : session(s) {}

// Resetting lease_carry_over destroys whatever object it holds, so no reference into it may be
// kept across tenants.
void TenantState::clear() {
  tenant_number = 0;
  primary_class = 0;
  secondary_class = 0;
  base_computed = false;
  any_computed = false;
  market_rent.clear();
  lease_carry_over.reset();
}

TenantComputation::TenantComputation(ComputationPass& p, TenantState& t) : pass(p), tenant(t) {}

// Leaves the tenant's state alone, because it must last from one record of the option chain to the
// next. It doesn't clear the record's own fields either; stored_results becomes empty and has to
// be filled after this call.
void TenantComputation::resetForRecord() {
  record_number = 0;
  has_next_option = false;
  record_term = LeaseTermId::baseTerm();
  term = LeaseTermId::baseTerm();
  place = ComputationPlace{};
  A.clear();
  T.clear();
  R.clear();
  stored_results.clear();
  overage_year_totals.fill(0.0f);
  term_minimum_rent.clear();
  term_sales.clear();
  fee_base.clear();
  fee.clear();
  vacancy_base.clear();
  vacancy_loss.clear();
  fee_on_vacancy.fill(0.0f);
  pool_contributions.fill(0.0f);
  annual_vacancy_loss.fill(0.0f);
  annual_fee.fill(0.0f);
  vacancy_loss_months = MonthSpan{};
  fee_months = MonthSpan{};
  monthly_revenue_lines_.clear();
}

// Returns a copy of the series; keptSeries gives the cached one without copying.
Series31 TenantComputation::referencedSeries(SeriesKind kind, int k) const {
  return pass.series.fetch(pass.session.store, kind, k);
}

float TenantComputation::referencedValue(SeriesKind kind, int k, int seriesYear) const {
  return valueInYear(keptSeries(kind, k), seriesYear);
}

int TenantComputation::checkedCount(float value, int largest, const char* what) {
  // Tested as a float before the conversion, since converting NaN or a value too large for an int
  // is undefined. 3.0 gives 3, while 3.5, -1 and anything above the limit raise error 9.
  if (!std::isfinite(value) || value < 0.0f || value > static_cast<float>(largest) || value != std::floor(value))
    throw DosError(kSubscriptError, std::string(what) + " count");
  return static_cast<int>(value);
}

int TenantComputation::renewalTermCount() const {
  return checkedCount(record.leaseInt(lease_int::kRenewalTermCount), 7, "renewal term");
}

int TenantComputation::baseRecoveryCount() const {
  return checkedCount(record.leaseInt(lease_int::kBaseRecoveryCount), tenant_layout::kRecoveriesPerKind,
                      "base recovery");
}

int TenantComputation::renewalRecoveryCount() const {
  return checkedCount(record.leaseInt(lease_int::kRenewalRecoveryCount), tenant_layout::kRecoveriesPerKind,
                      "renewal recovery");
}

int TenantComputation::rentStepCount() const {
  return checkedCount(record.leaseSingle(lease_single::kRentStepCount), 12, "rent step");
}

// The same field holds an initial rent in other forms of minimum rent, so the caller must know the
// form first: a rent of 18.5 read here would raise error 9.
int TenantComputation::listedRentYearCount() const {
  return checkedCount(record.leaseSingle(lease_single::kRentYearCountOrInitialRent), 12, "rent year");
}

// Must come before the recovery is posted, because post takes the method and cost center from
// place and not from its arguments.
void TenantComputation::beginRecovery(int number, int method, int costCenter) {
  place.recovery = number;
  place.recovery_method = method;
  place.recovery_cost_center = costCenter;
}

// Without this the next item posted, even a rent, would still carry the recovery's cost center.
void TenantComputation::endRecovery() {
  place.recovery = 0;
  place.recovery_method = 0;
  place.recovery_cost_center = 0;
}

// Codes are taken in order of first appearance: identifiers 100, 200, 100 go to codes 4, 5 and 4
// again. This only looks; the code is claimed when post sets its descriptor. A negative result
// tells post that none was free.
int TenantComputation::allocateRecoveryCode(int identifier) {
  for (int c = kFirstRecoveryCode; c <= kLastRecoveryCode; ++c) {
    const float d = R.descriptor(c);
    if (d == 0.0f || d == static_cast<float>(identifier)) return c;
  }
  return -kLastRecoveryCode;  // none free: code 14 as the other recoveries
}

int TenantComputation::post(RevenueCode code, int field4, MonthIndex firstMonth, MonthIndex lastMonth) {
  const int requested = codeNumber(code);
  checkedIndex(requested, 1, 19, "posting code");
  checkedIndex(firstMonth, 1, kMonthSlots, "first month");
  // A last month of first - 1 is an empty posting: no amounts are added, but the descriptor is
  // still set and A still cleared.
  checkedIndex(lastMonth, firstMonth - 1, kMonthSlots, "last month");

  int postedCode = requested;
  int identifier = field4;
  if (code == RevenueCode::RECOVERY) {
    const int allocated = allocateRecoveryCode(field4);
    if (allocated < 0) {
      postedCode = kLastRecoveryCode;
      identifier = RecoveryIdentifier::otherRecoveries().value;
    } else {
      postedCode = allocated;
    }
  } else if (isRecoveryCode(requested)) {
    // A fixed recovery code would bypass the search by identifier and could mix two recoveries in
    // one code, so callers have to pass RECOVERY.
    throw DosError(kSubscriptError, "recovery posted without allocation");
  }

  // The amounts of the posting: the sales table for percentage rent and
  // sales, A(m) for everything else.
  const MonthlyAmounts& source = postedCode == codeNumber(RevenueCode::PERCENTAGE_RENT) ? T.column(sales_column::kOverage)
                                 : postedCode == codeNumber(RevenueCode::SALES_VOLUME)  ? T.column(sales_column::kSales)
                                                                                        : A;
  const std::span<const float> months = source.months(firstMonth, lastMonth);
  const std::size_t count = months.size();
  // Copied, then checked in one pass that needs no branch per month: a
  // single is finite unless all its exponent bits are set.
  std::copy(months.begin(), months.end(), posted_.begin());
  // The flag is gathered over all months and tested once, before any result is touched, so a
  // posting with a bad amount adds nothing to R.
  std::uint32_t notFinite = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t exponent = std::bit_cast<std::uint32_t>(posted_[i]) & 0x7f800000u;
    notFinite |= exponent == 0x7f800000u ? 1u : 0u;
  }
  if (notFinite != 0) [[unlikely]]
    raiseNotFinite("monthly amount");
  // A view of posted_, which the next posting overwrites; it may be used only until then.
  const std::span<const float> amounts(posted_.data(), count);

  const bool waived = postedCode == codeNumber(RevenueCode::FREE_RECOVERIES) ||
                      postedCode == codeNumber(RevenueCode::FREE_RENT);
  // The months of a year follow one another: the posting is taken year by
  // year, each year's result added to in a register, month after month.
  const std::span<float> results = R.years(postedCode);
  // Each round handles the months of one analysis year. With a fiscal offset of 0, months 11 to 14
  // are taken as 11 and 12 into year 1, then 13 and 14 into year 2.
  for (std::size_t i = 0; i < count;) {
    const MonthIndex m = firstMonth + static_cast<int>(i);
    const int year = yearOfMonth(m);
    const std::size_t yearEnd =
        std::min(count, i + static_cast<std::size_t>(monthsLeftInYear(m, pass.fiscal_offset)));
    // Months outside the results are passed over a year at a time. They remain in amounts, so the
    // fee and vacancy bases and the monthly line still receive them.
    if (year < 1 || year > ResultsBlock::kYears) {
      i = yearEnd;
      continue;
    }
    float& result = results[static_cast<std::size_t>(year - 1)];
    // Starts from the stored result and not from 0, so the singles are added in the same order as
    // month by month and round the same way.
    float sum = result;
    if (waived) {
      for (; i < yearEnd; ++i) sum += -amounts[i];
    } else {
      for (; i < yearEnd; ++i) sum += amounts[i];
    }
    result = sum;
  }
  // Overage is totalled a second time by series year, which ignores the fiscal offset; with an
  // offset these totals can therefore split the months differently from R.
  if (postedCode == codeNumber(RevenueCode::PERCENTAGE_RENT)) {
    for (std::size_t i = 0; i < count; ++i) {
      const int seriesYear = seriesYearOfMonth(firstMonth + static_cast<int>(i));
      if (seriesYear >= 1 && seriesYear <= kAnalysisYearCount)
        overage_year_totals[static_cast<std::size_t>(seriesYear - 1)] += amounts[i];
    }
  }
  // For a recovery this is what allocateRecoveryCode compares, so a later posting with the same
  // identifier adds to the same code.
  R.setDescriptor(postedCode, static_cast<float>(code == RevenueCode::RECOVERY ? identifier : postedCode));

  // Recoveries and free recoveries are told apart by their method; every other code by the lease
  // term.
  const int field3 = postedCode >= kFirstRecoveryCode && postedCode <= codeNumber(RevenueCode::FREE_RECOVERIES)
                         ? place.recovery_method
                         : term.value;
  // Waived amounts are passed on with the sign they had in A; only the results hold them negated.
  Posting posting{postedCode, field3, identifier, firstMonth, lastMonth, place.recovery_cost_center, amounts};
  addToFeeAndVacancyBases(*this, posting);

  // Copies all months of A, not just first to last, and must come before A is cleared below.
  if (code == RevenueCode::MINIMUM_RENT) term_minimum_rent = A;

  // An empty posting writes no line. The line carries the allocated code, not the one requested.
  if (pass.writes_monthly_revenue && count > 0) {
    appendLongLine(monthly_revenue_lines_, tenant.tenant_number, static_cast<RevenueCode>(postedCode), field3,
                   identifier, firstMonth, lastMonth, amounts, pass.window_end);
  }

  // Done even when the amounts came from the sales table, so anything prepared in A for a later
  // item is lost; fill A after the previous posting. The sales table itself is kept, as its
  // columns serve more than one posting.
  A.clear();
  return postedCode;
}

void TenantComputation::postTermAmount(RevenueCode code, MonthIndex firstMonth, MonthIndex lastMonth, float amount) {
  // Code and amount are checked before the test for the file, so a wrong call fails in every pass
  // and not just in those that write monthly lines.
  if (code != RevenueCode::TAX_COMMISSIONS && code != RevenueCode::ALTERATIONS_TAX_BASIS)
    throw DosError(kSubscriptError, "term amount code " + std::to_string(codeNumber(code)));
  checkedFinite(amount, "term amount");
  if (!pass.writes_monthly_revenue) return;
  // shortLine may give no line, and then nothing is added for the term.
  if (auto line = shortLine(tenant.tenant_number, code, term, firstMonth, lastMonth, amount, pass.window_end,
                            pass.generate_transfer_files))
    monthly_revenue_lines_ += *line;
}

}  // namespace lr
