#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"
#include "shared/resident_store.h"

// The region map of the resident store: every place that programs read or
// write, with its offset, element type and count, named once.
//
// Counting: a list of names, a table of records and a yearly or monthly
// series are addressed by element number n counted from 1 (the first element
// sits at the region's base), through name(n), record(n) and element(a, n).
// StoreArray's own operator[] counts from 0. A number outside the region is
// error 9 (subscript out of range), never an offset into a neighbouring
// region.
namespace lr::store_map {

// A list of fixed-width texts: name n (1..count) at offset + width x (n - 1).
struct StoreTextArray {
  int offset;
  int width;
  int count;

  constexpr bool contains(int n) const { return n >= 1 && n <= count; }
  constexpr StoreText name(int n) const {
    if (!contains(n)) throw DosError(dos::kSubscriptOutOfRange, "name " + std::to_string(n));
    return StoreText{offset + width * (n - 1), width};
  }
  constexpr int bytes() const { return width * count; }
};

// A table of equal records of `length` elements of T: record n (1..count)
// is the array at offset + length x sizeof(T) x (n - 1), its elements
// counted from 0.
template <class T>
struct StoreRecords {
  int offset;
  int length;
  int count;

  constexpr bool contains(int n) const { return n >= 1 && n <= count; }
  constexpr int recordBytes() const { return length * static_cast<int>(sizeof(T)); }
  constexpr StoreArray<T> record(int n) const {
    if (!contains(n)) throw DosError(dos::kSubscriptOutOfRange, "record " + std::to_string(n));
    return StoreArray<T>{offset + recordBytes() * (n - 1), length};
  }
  constexpr int bytes() const { return recordBytes() * count; }
};

// Element n (1..count) of an array: a series year, a month, a parameter.
template <class T>
constexpr StoreSlot<T> element(StoreArray<T> array, int n) {
  if (n < 1 || n > array.count) throw DosError(dos::kSubscriptOutOfRange, "element " + std::to_string(n));
  return array[n - 1];
}

// ------------------------------------------------------------ not saved

// The tenant record being worked on, a peek at another record's header, and
// the running program's scratch area.
inline constexpr int kTenantRecordBuffer = -32300;
inline constexpr int kTenantRecordBytes = 4352;
inline constexpr int kTenantHeaderPeek = -27948;
inline constexpr int kTenantHeaderPeekBytes = 64;
inline constexpr int kWorkArea = -27884;
inline constexpr int kWorkAreaBytes = 6584;
// Inside the work area: the lease present value record being edited.
inline constexpr int kLeasePresentValueRecord = -26000;
inline constexpr int kLeasePresentValueRecordBytes = 260;

// ------------------------------------------------- the background image

// The part of the store that the background file holds, byte for byte.
inline constexpr int kBackgroundImage = -21300;
inline constexpr int kBackgroundImageBytes = 53600;

// The three tenant sort lists: tenant-file record numbers by tenant name,
// by suite and by 100 x start year + start month.
inline constexpr StoreArray<std::int16_t> kSortByName{-21300, 400};
inline constexpr StoreArray<std::int16_t> kSortBySuite{-20500, 400};
inline constexpr StoreArray<std::int16_t> kSortByStartDate{-19700, 400};
// The same three lists as one table: list 1 by name, 2 by suite, 3 by start date.
inline constexpr StoreRecords<std::int16_t> kTenantSortLists{-21300, 400, 3};

// The saved part of the shared state (the first 896 bytes of the file).
inline constexpr StoreArray<std::int16_t> kProjectHeader{-18900, 20};
inline constexpr StoreArray<std::int16_t> kTenantOrder{-18860, 400};  // tenant_order elements 1..400
inline constexpr StoreArray<std::int16_t> kTenantDirectory{-18060, 28};
inline constexpr int kSavedStateBytes = 896;

inline constexpr StoreText kProjectTitle{-18004, 36};

// Names of the background items and of the tenant classifications.
inline constexpr StoreTextArray kAreaMeasureNames{-17968, 4, 10};
inline constexpr StoreTextArray kMiscIncomeNames{-17928, 18, 10};
inline constexpr StoreTextArray kCapitalExpenditureNames{-17748, 18, 5};
inline constexpr StoreTextArray kExpenseNames{-17658, 4, 50};
inline constexpr StoreTextArray kExpenseReferenceNames{-17458, 18, 50};
inline constexpr StoreTextArray kGlobalRecoveryNames{-16558, 4, 30};
inline constexpr StoreTextArray kGlobalRecoveryReferenceNames{-16438, 18, 30};
inline constexpr StoreTextArray kPrimaryClassNames{-15898, 18, 20};
inline constexpr StoreTextArray kSecondaryClassNames{-15538, 18, 50};
inline constexpr StoreTextArray kGrowthRateNames{-14638, 4, 32};
inline constexpr StoreTextArray kMarketRateNames{-14510, 4, 32};
inline constexpr StoreTextArray kCostCenterNames{-14382, 18, 20};
inline constexpr StoreArray<std::int16_t> kCostCenterNumbers{-14022, 20};
inline constexpr StoreArray<std::int16_t> kPrimaryClassNumbers{-13982, 20};
inline constexpr StoreArray<std::int16_t> kSecondaryClassNumbers{-13942, 50};

// The background items 1..145: 35 input singles and 31 yearly singles each.
inline constexpr int kNoiItemCount = 145;
inline constexpr StoreRecords<float> kNoiItemInputs{-13842, 35, kNoiItemCount};
inline constexpr StoreRecords<float> kNoiItemSeries{6458, 31, kNoiItemCount};

// The quick input mode's six reference lease templates of 10 singles, kept
// in the series slots of items 143 and 144.
inline constexpr StoreRecords<float> kQuickReferenceLeases{24066, 10, 6};

// The RecoveryBlock of each global recovery 1..30.
inline constexpr StoreRecords<float> kGlobalRecoveryDefinitions{24438, 10, 30};

// Relative sales volume of each calendar month 1..12.
inline constexpr StoreArray<float> kSalesVolumeProfile{25638, 12};

// Zero; moved only as part of the image.
inline constexpr int kReservedAfterSalesVolume = 25686;
inline constexpr int kReservedAfterSalesVolumeBytes = 124;

// Description record numbers of the mnemonic reference table.
inline constexpr StoreArray<std::int16_t> kMnemonicDescriptionRecords{25810, 154};
// Its slices, one per mnemonic category, in this order.
inline constexpr StoreArray<std::int16_t> kAreaMeasureDescriptionRecords{25810, 10};
inline constexpr StoreArray<std::int16_t> kGrowthRateDescriptionRecords{25830, 32};
inline constexpr StoreArray<std::int16_t> kMarketRateDescriptionRecords{25894, 32};
inline constexpr StoreArray<std::int16_t> kExpenseDescriptionRecords{25958, 50};
inline constexpr StoreArray<std::int16_t> kGlobalRecoveryDescriptionRecords{26058, 30};

// The six cash flow lines (CashFlowLineCode 1..6), 31 yearly singles each.
inline constexpr StoreRecords<float> kCashFlowLineSeries{26118, 31, 6};

inline constexpr StoreArray<std::int16_t> kManagementFeeParameters{26862, 15};
inline constexpr StoreArray<std::int16_t> kCamPoolParameters{26892, 14};

// Results of the computation: months 1..372 and analysis years 1..31.
inline constexpr StoreArray<float> kMonthlyManagementFee{26920, 372};
inline constexpr StoreArray<float> kMonthlyVacancyLoss{28408, 372};
inline constexpr StoreArray<float> kAnnualManagementFee{29896, 31};
inline constexpr StoreArray<float> kAnnualVacancyLoss{30020, 31};

// Financing: participations 1..2 and loans 1..4 with their names.
inline constexpr StoreRecords<float> kParticipations{30144, 24, 2};
inline constexpr StoreRecords<float> kLoans{30336, 48, 4};
inline constexpr StoreTextArray kLoanNames{31104, 18, 4};
inline constexpr StoreTextArray kParticipationNames{31176, 18, 2};

inline constexpr StoreArray<float> kYieldParameters{31212, 31};

// Zero up to the end of the store; moved only as part of the image.
inline constexpr int kReservedTail = 31336;
inline constexpr int kReservedTailBytes = 964;

// Every region in address order, for listings and checks of the map.
struct StoreRegion {
  std::string_view name;
  int offset;
  int bytes;
  bool saved;  // part of the background image
};

inline constexpr std::array kRegions{
    StoreRegion{"TenantRecordBuffer", kTenantRecordBuffer, kTenantRecordBytes, false},
    StoreRegion{"TenantHeaderPeek", kTenantHeaderPeek, kTenantHeaderPeekBytes, false},
    StoreRegion{"WorkArea", kWorkArea, kWorkAreaBytes, false},
    StoreRegion{"SortByName", kSortByName.offset, kSortByName.bytes(), true},
    StoreRegion{"SortBySuite", kSortBySuite.offset, kSortBySuite.bytes(), true},
    StoreRegion{"SortByStartDate", kSortByStartDate.offset, kSortByStartDate.bytes(), true},
    StoreRegion{"ProjectHeader", kProjectHeader.offset, kProjectHeader.bytes(), true},
    StoreRegion{"TenantOrder", kTenantOrder.offset, kTenantOrder.bytes(), true},
    StoreRegion{"TenantDirectory", kTenantDirectory.offset, kTenantDirectory.bytes(), true},
    StoreRegion{"ProjectTitle", kProjectTitle.offset, kProjectTitle.width, true},
    StoreRegion{"AreaMeasureNames", kAreaMeasureNames.offset, kAreaMeasureNames.bytes(), true},
    StoreRegion{"MiscIncomeNames", kMiscIncomeNames.offset, kMiscIncomeNames.bytes(), true},
    StoreRegion{"CapitalExpenditureNames", kCapitalExpenditureNames.offset, kCapitalExpenditureNames.bytes(), true},
    StoreRegion{"ExpenseNames", kExpenseNames.offset, kExpenseNames.bytes(), true},
    StoreRegion{"ExpenseReferenceNames", kExpenseReferenceNames.offset, kExpenseReferenceNames.bytes(), true},
    StoreRegion{"GlobalRecoveryNames", kGlobalRecoveryNames.offset, kGlobalRecoveryNames.bytes(), true},
    StoreRegion{"GlobalRecoveryReferenceNames", kGlobalRecoveryReferenceNames.offset,
                kGlobalRecoveryReferenceNames.bytes(), true},
    StoreRegion{"PrimaryClassNames", kPrimaryClassNames.offset, kPrimaryClassNames.bytes(), true},
    StoreRegion{"SecondaryClassNames", kSecondaryClassNames.offset, kSecondaryClassNames.bytes(), true},
    StoreRegion{"GrowthRateNames", kGrowthRateNames.offset, kGrowthRateNames.bytes(), true},
    StoreRegion{"MarketRateNames", kMarketRateNames.offset, kMarketRateNames.bytes(), true},
    StoreRegion{"CostCenterNames", kCostCenterNames.offset, kCostCenterNames.bytes(), true},
    StoreRegion{"CostCenterNumbers", kCostCenterNumbers.offset, kCostCenterNumbers.bytes(), true},
    StoreRegion{"PrimaryClassNumbers", kPrimaryClassNumbers.offset, kPrimaryClassNumbers.bytes(), true},
    StoreRegion{"SecondaryClassNumbers", kSecondaryClassNumbers.offset, kSecondaryClassNumbers.bytes(), true},
    StoreRegion{"NoiItemInputs", kNoiItemInputs.offset, kNoiItemInputs.bytes(), true},
    StoreRegion{"NoiItemSeries", kNoiItemSeries.offset, kNoiItemSeries.bytes(), true},
    StoreRegion{"GlobalRecoveryDefinitions", kGlobalRecoveryDefinitions.offset, kGlobalRecoveryDefinitions.bytes(),
                true},
    StoreRegion{"SalesVolumeProfile", kSalesVolumeProfile.offset, kSalesVolumeProfile.bytes(), true},
    StoreRegion{"reserved", kReservedAfterSalesVolume, kReservedAfterSalesVolumeBytes, true},
    StoreRegion{"MnemonicDescriptionRecords", kMnemonicDescriptionRecords.offset, kMnemonicDescriptionRecords.bytes(),
                true},
    StoreRegion{"CashFlowLineSeries", kCashFlowLineSeries.offset, kCashFlowLineSeries.bytes(), true},
    StoreRegion{"ManagementFeeParameters", kManagementFeeParameters.offset, kManagementFeeParameters.bytes(), true},
    StoreRegion{"CamPoolParameters", kCamPoolParameters.offset, kCamPoolParameters.bytes(), true},
    StoreRegion{"MonthlyManagementFee", kMonthlyManagementFee.offset, kMonthlyManagementFee.bytes(), true},
    StoreRegion{"MonthlyVacancyLoss", kMonthlyVacancyLoss.offset, kMonthlyVacancyLoss.bytes(), true},
    StoreRegion{"AnnualManagementFee", kAnnualManagementFee.offset, kAnnualManagementFee.bytes(), true},
    StoreRegion{"AnnualVacancyLoss", kAnnualVacancyLoss.offset, kAnnualVacancyLoss.bytes(), true},
    StoreRegion{"Participations", kParticipations.offset, kParticipations.bytes(), true},
    StoreRegion{"Loans", kLoans.offset, kLoans.bytes(), true},
    StoreRegion{"LoanNames", kLoanNames.offset, kLoanNames.bytes(), true},
    StoreRegion{"ParticipationNames", kParticipationNames.offset, kParticipationNames.bytes(), true},
    StoreRegion{"YieldParameters", kYieldParameters.offset, kYieldParameters.bytes(), true},
    StoreRegion{"reserved", kReservedTail, kReservedTailBytes, true},
};

// ------------------------------------------------------ background items

// Elements of an item's input record A(0)..A(34).
inline constexpr int kInputMethodElement = 0;    // NoiInputMethod
inline constexpr int kEnteredCountElement = 1;   // years entered, or dated pairs
inline constexpr int kReferenceElement = 2;      // the method's reference
inline constexpr int kFirstYearElement = 3;      // A(2 + y) is analysis year y
inline constexpr int kTreatmentElement = 34;     // ExpenseTreatment, or the loss label of item 140
inline constexpr int kMaxEnteredYears = 31;
inline constexpr int kMaxDatedPairs = 12;        // pair k: amount A(2k), date A(2k + 1)
inline constexpr int kMaxCombinedReferences = 15;

// Items outside every category: tables of the alterations payout methods,
// the commissions payout methods and the standard commissions (input slots
// only).
inline constexpr int kAlterationsPayoutItem = 143;
inline constexpr int kCommissionsPayoutItem = 144;
inline constexpr int kStandardCommissionsItem = 145;

// Labels of the vacancy/credit loss item (A(34) of item 140).
inline constexpr std::string_view kVacancyLossLabel = "VACANCY LOSS";  // 0
inline constexpr std::string_view kCreditLossLabel = "CREDIT LOSS";    // 1

// The 35-single input record of item 1..145; nullopt for any other number.
constexpr std::optional<StoreArray<float>> noiInputSlot(int item) {
  if (!kNoiItemInputs.contains(item)) return std::nullopt;
  return kNoiItemInputs.record(item);
}

// The 31-single yearly series of item 1..145; nullopt for any other number.
constexpr std::optional<StoreArray<float>> noiSeriesSlot(int item) {
  if (!kNoiItemSeries.contains(item)) return std::nullopt;
  return kNoiItemSeries.record(item);
}

enum class NoiCategory {
  AREA_MEASURES = 0,
  GROWTH_RATES = 1,
  MISC_INCOMES = 2,
  CAPITAL_EXPENDITURES = 3,
  MARKET_RATES = 4,
  EXPENSES = 5,
  STANDARD_ALTERATIONS_RATE = 6,
  VACANCY_CREDIT_LOSS = 7,
  MANAGEMENT_FEE = 8,
};
inline constexpr int kNoiCategoryCount = 9;

struct NoiCategoryInfo {
  NoiCategory category;
  int first_item;
  int max;
  int first_input_slot;
  int first_series_slot;
  std::optional<StoreTextArray> mnemonics;     // text 4
  std::optional<StoreTextArray> names;         // text 18
  std::optional<int> count_element;            // project_header element holding the entry count
  std::optional<int> reference_list;           // reference list number
};

// Indexed by the category's value.
inline constexpr std::array<NoiCategoryInfo, kNoiCategoryCount> kNoiCategories{{
    {NoiCategory::AREA_MEASURES, 1, 10, -13842, 6458, kAreaMeasureNames, std::nullopt, 4, 4},
    {NoiCategory::GROWTH_RATES, 76, 32, -3342, 15758, kGrowthRateNames, std::nullopt, 5, 5},
    {NoiCategory::MISC_INCOMES, 11, 10, -12442, 7698, std::nullopt, kMiscIncomeNames, 6, 6},
    {NoiCategory::CAPITAL_EXPENDITURES, 21, 5, -11042, 8938, std::nullopt, kCapitalExpenditureNames, 8, 8},
    {NoiCategory::MARKET_RATES, 108, 32, 1138, 19726, kMarketRateNames, std::nullopt, 3, 3},
    {NoiCategory::EXPENSES, 26, 50, -10342, 9558, kExpenseNames, kExpenseReferenceNames, 2, 2},
    {NoiCategory::STANDARD_ALTERATIONS_RATE, 142, 1, 5898, 23942, std::nullopt, std::nullopt, std::nullopt,
     std::nullopt},
    {NoiCategory::VACANCY_CREDIT_LOSS, 140, 1, 5618, 23694, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {NoiCategory::MANAGEMENT_FEE, 141, 1, 5758, 23818, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
}};

// Global recoveries and cost centers: their project_header count element
// and reference list number.
inline constexpr int kGlobalRecoveryCountElement = 7;
inline constexpr int kGlobalRecoveryReferenceList = 7;
inline constexpr int kCostCenterCountElement = 9;
inline constexpr int kCostCenterReferenceList = 9;

constexpr const NoiCategoryInfo& categoryInfo(NoiCategory category) {
  return kNoiCategories[static_cast<std::size_t>(category)];
}

// Item number of entry n (1..max) of a category; nullopt outside.
constexpr std::optional<int> itemOf(NoiCategory category, int n) {
  const NoiCategoryInfo& info = categoryInfo(category);
  if (n < 1 || n > info.max) return std::nullopt;
  return info.first_item + n - 1;
}

// The category of an item; nullopt for 143..145 and numbers outside 1..145.
constexpr std::optional<NoiCategory> categoryOfItem(int item) {
  for (const NoiCategoryInfo& info : kNoiCategories) {
    if (item >= info.first_item && item < info.first_item + info.max) return info.category;
  }
  return std::nullopt;
}

// Input record and series of entry n of a category; nullopt outside 1..max.
constexpr std::optional<StoreArray<float>> noiInputSlot(NoiCategory category, int n) {
  const auto item = itemOf(category, n);
  return item ? noiInputSlot(*item) : std::nullopt;
}
constexpr std::optional<StoreArray<float>> noiSeriesSlot(NoiCategory category, int n) {
  const auto item = itemOf(category, n);
  return item ? noiSeriesSlot(*item) : std::nullopt;
}

// How the years after the entered ones are derived (A(0)).
enum class NoiInputMethod {
  EXPLICIT_GROWTH = 0,
  CONSTANT_THEREAFTER = 1,
  ZERO_THEREAFTER = 2,
  GROWTH_PROFILE = 3,
  RATE_TIMES_AREA = 4,
  COMBINATION = 5,
  EXPENSE_PER_AREA = 6,
  PERCENT_OF_CASH_FLOW = 7,
  DATED_INPUT = 8,
  CONSTANT_PERCENTAGES = 9,
};

// The method of a stored A(0); nullopt unless it is a whole number 0..9.
std::optional<NoiInputMethod> noiInputMethodOf(float value);
std::string_view noiInputMethodName(NoiInputMethod method);

// Treatment of an expense (A(34)).
enum class ExpenseTreatment {
  INFORMATIONAL_LAG_2 = -2,
  INFORMATIONAL_LAG_1 = -1,
  INFORMATIONAL = 0,
  CHARGED_AGAINST_NOI = 1,
};

// The treatment of a stored A(34); nullopt unless it is a whole number -2..1.
std::optional<ExpenseTreatment> expenseTreatmentOf(float value);
// "N", "I", "I1", "I2".
std::string_view expenseTreatmentLabel(ExpenseTreatment treatment);
// Years by which an informational expense lags: 0, 0, 1, 2.
constexpr int expenseLag(ExpenseTreatment treatment) {
  return static_cast<int>(treatment) < 0 ? -static_cast<int>(treatment) : 0;
}

// The cash flow lines that PERCENT_OF_CASH_FLOW items read.
enum class CashFlowLineCode { GRI = 1, EGI = 2, NOI = 3, MIN = 4, PERR = 5, REC = 6 };
inline constexpr int kCashFlowLineCount = 6;

// The code of a stored reference; nullopt unless it is a whole number 1..6.
std::optional<CashFlowLineCode> cashFlowLineCodeOf(float value);
// The 31 yearly singles of a line.
constexpr StoreArray<float> cashFlowLineSeries(CashFlowLineCode code) {
  return kCashFlowLineSeries.record(static_cast<int>(code));
}
// The four-character label the editor shows: "GRI ", "EGI ", "NOI ", "MIN ", "PERR", "REC ".
std::string_view cashFlowLineLabel(CashFlowLineCode code);

// A packed combination reference: a signed percentage with one decimal
// (|percent| below 1000) of item `item` (1..99) of the same category.
struct CombinationReference {
  float percent;
  int item;
};

// |V| = 10 |percent| + item / 100, negative when the percentage is; the
// percentage is taken to its nearest tenth. Computed in single precision.
float packCombination(float percent, int item);
// percent = INT(|V|) x SGN(V + 0.001) / 10, item = round(INT(|V| x 100 + 0.5)
// - INT(|V|) x 100), in single precision. A value that is not finite or
// not below 10000 in size unpacks to {0, 0}; the caller checks the item
// against its category.
CombinationReference unpackCombination(float packed);

}  // namespace lr::store_map
