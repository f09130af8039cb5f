#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/shared_state.h"
#include "shared/store_map.h"

// The mnemonic reference file <data drive><designator>MREF.TBL: one
// two-line description per 128-byte record, records numbered from 1, no
// header. The store keeps, for each mnemonic of five categories, the record
// of its description (0: none) in MnemonicDescriptionRecords.
namespace lr::mnemonic_reference {

inline constexpr std::string_view kSuffix = "MREF.TBL";
inline constexpr int kRecordBytes = 128;
inline constexpr int kLineWidth = 64;
// While descriptions are entered: one still without a record.
inline constexpr int kPendingRecord = -1;

enum class MnemonicCategory { AREA_MEASURES, GROWTH_RATES, MARKET_RATES, EXPENSES, GLOBAL_RECOVERIES };

// One category: its slice of the pointers, its mnemonics, the reference
// list that offers them (also the element of project_header that counts
// them), and its words on the screen and in the report.
struct CategorySlice {
  MnemonicCategory category;
  StoreArray<std::int16_t> pointers;
  store_map::StoreTextArray names;
  int referenceList;
  std::string_view menuText;
  int noneColumn;                 // "(None entered)" on the menu row
  std::string_view screenTitle;   // padded to 18
  std::string_view reportTitle;
};

inline constexpr std::array<CategorySlice, 5> kCategories{{
    {MnemonicCategory::AREA_MEASURES, store_map::kAreaMeasureDescriptionRecords, store_map::kAreaMeasureNames, 4,
     "Describe [ ] Area Measures", 54, " AREA MEASURES    ", "AREA MEASURES"},
    {MnemonicCategory::GROWTH_RATES, store_map::kGrowthRateDescriptionRecords, store_map::kGrowthRateNames, 5,
     "         [ ] Growth Rates", 53, " GROWTH RATES     ", "GROWTH RATES"},
    {MnemonicCategory::MARKET_RATES, store_map::kMarketRateDescriptionRecords, store_map::kMarketRateNames, 3,
     "         [ ] Market Rates", 53, " MARKET RATES     ", "MARKET RATES"},
    {MnemonicCategory::EXPENSES, store_map::kExpenseDescriptionRecords, store_map::kExpenseNames, 2,
     "         [ ] Expenses", 49, " EXPENSES         ", "EXPENSES"},
    {MnemonicCategory::GLOBAL_RECOVERIES, store_map::kGlobalRecoveryDescriptionRecords, store_map::kGlobalRecoveryNames,
     7, "         [ ] Global Recoveries", 59, "GLOBAL RECOVERIES ", "GLOBAL RECOVERIES"},
}};

// <data drive><designator>MREF.TBL
std::string fileName(const SharedState& state);

// The records a file of this length holds: its whole 128-byte records.
int recordCount(std::uint64_t length);

// A pointer read from the store names a record only within 1..records;
// anything else (beyond the end of the file, negative, a pending mark left
// behind) means no description.
int checkedPointer(int pointer, int records);


}  // namespace lr::mnemonic_reference
