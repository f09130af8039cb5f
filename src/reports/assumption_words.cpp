/*
 * Turns stored lease and project numbers into the words of the assumptions report.
 * ProjectLists::load takes one snapshot of the store and the shared state; the functions that need
 * a list or a unit read that snapshot, so it has to be loaded first. Fields that hold either a
 * value or a reference are split by sign: a negative one is decoded to a mnemonic, the others are
 * formatted as amounts or percentages. List positions are tested against the entries in use, so a
 * bad number yields the placeholder instead of an invalid access.
 */
#include "reports/assumption_words.h"

#include <algorithm>
#include <cmath>

#include "shared/analysis_calendar.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::assumptions {

namespace {

// The whole array is read, but count is held between 0 and the array size, so a negative or too
// large stored count can't make holds() accept an index outside texts. Slots beyond count are
// loaded yet not treated as entries.
TextList loadTexts(const ResidentStore& store, const store_map::StoreTextArray& array, int count) {
  TextList list;
  list.count = std::clamp(count, 0, array.count);
  list.texts.reserve(static_cast<std::size_t>(array.count));
  for (int n = 1; n <= array.count; ++n) list.texts.push_back(store.get(array.name(n)));
  return list;
}

CodeList loadCodes(const ResidentStore& store, StoreArray<std::int16_t> numbers,
                   const store_map::StoreTextArray& names, int count) {
  CodeList codes;
  // Numbers and names are separate arrays, so the shorter one caps the count and a position that
  // holds() accepts is valid in both vectors. With 10 numbers, 8 names and a stored count of 12,
  // count becomes 8.
  codes.count = std::clamp(count, 0, std::min(numbers.count, names.count));
  for (int n = 1; n <= numbers.count; ++n) codes.numbers.push_back(store.get(numbers[n - 1]));
  for (int n = 1; n <= names.count; ++n) codes.names.push_back(store.get(names.name(n)));
  return codes;
}

// The text after an amount in a unit: "/YEAR ", "/SF/YR", "/SF/MO".
std::string unitText(int unit) {
  switch (unit) {
    case 1:
      return "/YEAR ";
    case 2:
      return "/SF/YR";
    case 3:
      return "/SF/MO";
    default:
      return std::string(kPlaceholder);
  }
}

std::string amountText(int unit, float amount, std::string_view perFootTemplate) {
  // Per-foot units print cents through the caller's template, other units whole dollars. An
  // unknown unit such as 0 still shows the amount, followed by the placeholder.
  const bool perFoot = unit == 2 || unit == 3;
  return (perFoot ? formatTemplate(perFootTemplate, amount) : dollarsText(amount)) + unitText(unit);
}

}  // namespace

ProjectLists ProjectLists::load(const ResidentStore& store, SharedState& state) {
  using namespace store_map;
  ProjectLists lists;
  lists.title = store.get(kProjectTitle);
  lists.area_measures = loadTexts(store, kAreaMeasureNames, state.area_measure_count());
  lists.growth_rates = loadTexts(store, kGrowthRateNames, state.growth_rate_count());
  lists.market_rates = loadTexts(store, kMarketRateNames, state.market_rate_count());
  lists.expenses = loadTexts(store, kExpenseNames, state.expense_count());
  lists.expense_names = loadTexts(store, kExpenseReferenceNames, state.expense_count());
  lists.misc_income_names = loadTexts(store, kMiscIncomeNames, state.misc_income_count());
  lists.capital_expenditure_names = loadTexts(store, kCapitalExpenditureNames, state.capital_expenditure_count());
  lists.global_recoveries = loadTexts(store, kGlobalRecoveryNames, state.global_recovery_count());
  lists.global_recovery_names = loadTexts(store, kGlobalRecoveryReferenceNames, state.global_recovery_count());
  lists.primary_classes = loadCodes(store, kPrimaryClassNumbers, kPrimaryClassNames, state.primary_class_count());
  lists.secondary_classes =
      loadCodes(store, kSecondaryClassNumbers, kSecondaryClassNames, state.secondary_class_count());
  lists.cost_centers = loadCodes(store, kCostCenterNumbers, kCostCenterNames, state.cost_center_count());
  // The bound comes from the store map, while the target has 12 fixed slots and is indexed
  // unchecked, so both sizes must change together. The same holds for the two loops below with 15
  // and 14 slots.
  for (int m = 1; m <= kSalesVolumeProfile.count; ++m) {
    lists.sales_volume_profile[static_cast<std::size_t>(m - 1)] = store.get(kSalesVolumeProfile[m - 1]);
  }
  for (int k = 0; k < kManagementFeeParameters.count; ++k) {
    lists.management_fee[static_cast<std::size_t>(k)] = store.get(kManagementFeeParameters[k]);
  }
  for (int k = 0; k < kCamPoolParameters.count; ++k) {
    lists.cam_pool[static_cast<std::size_t>(k)] = store.get(kCamPoolParameters[k]);
  }
  lists.min_rent_unit = state.min_rent_unit();
  lists.sales_volume_unit = state.sales_volume_unit();
  lists.start_year = state.start_year();
  lists.start_month = state.start_month();
  lists.analysis_years = state.analysis_years();
  lists.fiscal_year_flag = state.fiscal_year_flag();
  lists.generate_transfer_files = state.generate_transfer_files();
  lists.lease_pv_mode = state.lease_pv_mode();
  lists.market_rent_compounding = state.market_rent_compounding();
  lists.downtime_conditional = state.downtime_conditional();
  return lists;
}

const TextList& ProjectLists::mnemonics(MnemonicList list) const {
  switch (list) {
    case MnemonicList::AREA_MEASURES:
      return area_measures;
    case MnemonicList::GROWTH_RATES:
      return growth_rates;
    case MnemonicList::MARKET_RATES:
      return market_rates;
    case MnemonicList::EXPENSES:
      return expenses;
    case MnemonicList::GLOBAL_RECOVERIES:
      break;
  }
  return global_recoveries;
}

// --- references

std::string mnemonicOf(const ProjectLists& lists, MnemonicList list, int entry) {
  const TextList& mnemonics = lists.mnemonics(list);
  return mnemonics.holds(entry) ? mnemonics.at(entry) : std::string(kPlaceholder);
}

std::string referencedMnemonic(const ProjectLists& lists, MnemonicList list, float reference) {
  // A value that decodes to another kind gives the placeholder, and so does a reference past the
  // entries in use, for example entry 7 of a list with 5.
  const value_codes::ValueCode code = value_codes::decodeValueCode(reference);
  if (code.kind != value_codes::ValueKind::REFERENCE) return std::string(kPlaceholder);
  return mnemonicOf(lists, list, code.entry);
}

std::string marketRateReference(const ProjectLists& lists, float reference) {
  return "MARKET RATE " + referencedMnemonic(lists, MnemonicList::MARKET_RATES, reference);
}

std::string growthRateReference(const ProjectLists& lists, float reference) {
  return "GROWTH RATE " + referencedMnemonic(lists, MnemonicList::GROWTH_RATES, reference);
}

// --- numbers

std::string percentText(float value) { return formatTemplate("###.##%", value); }

std::string growthText(const ProjectLists& lists, float value) {
  return value < 0.0f ? growthRateReference(lists, value) : percentText(value);
}

std::string rentAmountText(const ProjectLists& lists, float amount) {
  return amountText(lists.min_rent_unit, amount, "####.##");
}

std::string salesAmountText(const ProjectLists& lists, float amount) {
  return amountText(lists.sales_volume_unit, amount, "#####.##");
}

std::string rentValueText(const ProjectLists& lists, float value) {
  // The sign alone decides: 12.5 in unit 2 becomes 12.50/SF/YR, while a negative value is looked
  // up among the market rates and carries no unit.
  return value < 0.0f ? marketRateReference(lists, value) : rentAmountText(lists, value);
}

std::string salesValueText(const ProjectLists& lists, float value) {
  return value < 0.0f ? marketRateReference(lists, value) : salesAmountText(lists, value);
}

std::string dollarsText(float amount) { return formatTemplate("#########,", amount); }

std::string dateText(float yearMonth) {
  const value_codes::YearMonth date = value_codes::decodeYearMonth(yearMonth);
  return monthYearText(date.month, date.year);
}

// A stored year of 95 prints as 1995 and 105 as 2005. The month is formatted as it comes, without
// the range test of monthNameText.
std::string monthYearText(int month, int year) { return formatTemplate("##/####", month, year + 1900); }

std::string monthNameText(int month) {
  if (month < 1 || month > 12) return std::string(kPlaceholder);
  return std::string(monthAbbreviation(month));
}

// --- codes

std::string codeText(const CodeList& codes, int position) {
  // One test covers both vectors because loadCodes limits count to the shorter of them.
  if (!codes.holds(position)) return std::string(kPlaceholder);
  const std::size_t k = static_cast<std::size_t>(position - 1);
  return formatTemplate("#####", codes.numbers[k]) + " - " + codes.names[k];
}

std::string depreciationClassWords(int depreciationClass) {
  // Classes 1 to 9 (ACRS) and 10 to 18 (straight line) share this table, each group starting at
  // index 0: class 2 and class 11 both reach index 1, "5". The last entry is a life of 19 years
  // and has nothing to do with class 19, which is expensed.
  static constexpr std::array<std::string_view, 9> kLives{"3", "5", "7", "10", "15", "20", "15", "18", "19"};
  constexpr int kExpensed = 19;
  constexpr int kFirstStraightLine = 10;
  constexpr int kLastStraightLine = 18;
  const std::string forTax = " FOR TAX PURPOSES";
  if (depreciationClass == kExpensed) return "EXPENSED" + forTax;
  if (depreciationClass >= 1 && depreciationClass <= kLastStraightLine) {
    const bool straightLine = depreciationClass >= kFirstStraightLine;
    const int life = straightLine ? depreciationClass - kFirstStraightLine : depreciationClass - 1;
    return "DEPRECIATED ON A " + std::string(kLives[static_cast<std::size_t>(life)]) +
           (straightLine ? " YEAR S/L" : " YEAR ACRS") + " BASIS" + forTax;
  }
  // Class 0, negative classes and those above 19 end here.
  return "DEPRECIATED ON A LIFE OF ASSET BASIS" + forTax;
}

}  // namespace lr::assumptions
