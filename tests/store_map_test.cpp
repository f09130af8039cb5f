/*
 * Pins the byte layout of the resident store, giving the offset, length and width behind each
 * handle, and the conversion of codes stored as floats to enums and packed values. Expected
 * numbers come from literal tables, from linear formulas in the record number, and from neighbours
 * that must touch, where the end of one area equals the start of the next. Moving or resizing a
 * region therefore tends to fail several tests at once. The tests read only constants and call
 * lookup functions without building a store, so they share no state and can run in any order.
 */
#include "shared/store_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lr::store_map {
namespace {

// The handles are usable where a constant is needed.
static_assert(noiInputSlot(1)->offset == -13842);
// Slot 145 is the last one: 6334 + 124 x 145 = 24314.
static_assert(noiSeriesSlot(145)->offset == 24314);
// Out of range gives an empty optional, and that too can be tested during compilation.
static_assert(!noiInputSlot(146));
static_assert(kAreaMeasureNames.name(2).offset == -17964);
static_assert(itemOf(NoiCategory::MARKET_RATES, 1) == 108);

// The variable next holds the first byte not yet covered, so equality with the region's offset
// rules out both a gap and an overlap. The loop stops at the first saved region, which means
// unsaved regions must stand first in kRegions, in ascending order of offset.
TEST(StoreMapRegions, UnsavedRegionsRunFromTheBottomOfTheStoreToTheImage) {
  int next = ResidentStore::kLowest;
  for (const StoreRegion& region : kRegions) {
    if (region.saved) break;
    EXPECT_EQ(region.offset, next) << region.name;
    // Continues from the region's own offset rather than the expected one, so a misplaced region
    // is reported near its place and not at all the regions after it.
    next = region.offset + region.bytes;
  }
  // The literal fixes the boundary itself; the next line ties the constant to it. Changing both
  // the table and the constant together still fails here.
  EXPECT_EQ(next, -21300);
  EXPECT_EQ(next, kBackgroundImage);
}

TEST(StoreMapRegions, SavedRegionsAreContiguousAndFillTheImageToTheTopOfTheStore) {
  int next = kBackgroundImage;
  int total = 0;
  for (const StoreRegion& region : kRegions) {
    if (!region.saved) continue;
    EXPECT_EQ(region.offset, next) << region.name;
    next = region.offset + region.bytes;
    total += region.bytes;
  }
  // kHighest is the offset of the last usable byte, hence the + 1 to compare it with an end that
  // is one past the last byte.
  EXPECT_EQ(next, ResidentStore::kHighest + 1);
  // Follows from the contiguity: from -21300 up to 32300 is 53600 bytes.
  EXPECT_EQ(total, 53600);
  EXPECT_EQ(total, kBackgroundImageBytes);
}

TEST(StoreMapRegions, StartOffsetsAndSizesOfTheTable) {
  struct Case {
    std::string_view name;
    int offset;
    int bytes;
  };
  // Offsets as the table gives them; sizes worked out as element size x count.
  const Case cases[] = {
      {"SortByName", -21300, 800},           {"ProjectHeader", -18900, 40},
      {"TenantOrder", -18860, 800},          {"TenantDirectory", -18060, 56},
      {"ProjectTitle", -18004, 36},          {"AreaMeasureNames", -17968, 40},
      {"ExpenseReferenceNames", -17458, 900}, {"GrowthRateNames", -14638, 128},
      {"SecondaryClassNumbers", -13942, 100}, {"NoiItemInputs", -13842, 20300},
      {"NoiItemSeries", 6458, 17980},        {"GlobalRecoveryDefinitions", 24438, 1200},
      {"MnemonicDescriptionRecords", 25810, 308}, {"CashFlowLineSeries", 26118, 744},
      {"MonthlyManagementFee", 26920, 1488}, {"MonthlyVacancyLoss", 28408, 1488},
      {"Participations", 30144, 192},        {"Loans", 30336, 768},
      {"YieldParameters", 31212, 124},
  };
  // The found flag matters because a name absent from kRegions would otherwise run no expectation
  // and pass. An example of a size: NoiItemInputs is 145 slots x 35 floats x 4 bytes = 20300.
  for (const Case& c : cases) {
    bool found = false;
    for (const StoreRegion& region : kRegions) {
      if (region.name != c.name) continue;
      found = true;
      EXPECT_EQ(region.offset, c.offset) << c.name;
      EXPECT_EQ(region.bytes, c.bytes) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  EXPECT_EQ(kReservedAfterSalesVolume, 25686);
  EXPECT_EQ(kReservedTail, 31336);
  // The reserved tail closes the store, ending at the same 32300 where the saved image ends.
  EXPECT_EQ(kReservedTail + kReservedTailBytes, 32300);
}

// The first two expectations show that the three areas touch; without that, the difference in the
// third could include a gap. The sum is 40 + 800 + 56 = 896 bytes, from -18900 to -18004.
TEST(StoreMapRegions, SharedStateCopyIsTheFirst896BytesOfTheImageProper) {
  EXPECT_EQ(kProjectHeader.offset + kProjectHeader.bytes(), kTenantOrder.offset);
  EXPECT_EQ(kTenantOrder.offset + kTenantOrder.bytes(), kTenantDirectory.offset);
  EXPECT_EQ(kTenantDirectory.offset + kTenantDirectory.bytes() - kProjectHeader.offset, kSavedStateBytes);
  EXPECT_EQ(kSavedStateBytes, 896);
}

TEST(StoreMapNames, NameNCountsFromOne) {
  struct Case {
    StoreTextArray list;
    int n;
    int offset;
    int width;
  };
  const Case cases[] = {
      {kAreaMeasureNames, 1, -17968, 4},        {kAreaMeasureNames, 10, -17932, 4},
      {kExpenseReferenceNames, 50, -16576, 18}, {kGlobalRecoveryNames, 30, -16442, 4},
      {kLoanNames, 1, 31104, 18},               {kLoanNames, 4, 31158, 18},  // loan k at 31086 + 18k
      {kParticipationNames, 2, 31194, 18},      // participation k at 31158 + 18k
  };
  for (const Case& c : cases) {
    // Entry n lies at the list's offset + (n - 1) x width. Area measure name 10 is at -17968 + 9 x
    // 4 = -17932.
    const StoreText text = c.list.name(c.n);
    EXPECT_EQ(text.offset, c.offset) << c.n;
    EXPECT_EQ(text.width, c.width) << c.n;
  }
}

TEST(StoreMapNames, NumbersOutsideTheListAreErrorNine) {
  for (int n : {0, -1, 11}) {
    // A try block instead of EXPECT_THROW, because the error number is checked as well as the
    // type. The failure line is reached only when the call returns normally.
    try {
      (void)kAreaMeasureNames.name(n);
      ADD_FAILURE() << n;
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), dos::kSubscriptOutOfRange);
    }
  }
  // Each of these is one step outside its range: a fifth loan, month 373 of 372, and element 0 of
  // a list that counts from 1.
  EXPECT_THROW((void)kLoans.record(5), DosError);
  EXPECT_THROW((void)element(kMonthlyManagementFee, 373), DosError);
  EXPECT_THROW((void)element(kAnnualVacancyLoss, 0), DosError);
}

TEST(StoreMapRecords, RecordsFollowTheirFormulas) {
  // Global recovery k at 24398 + 40k, participation k at 30048 + 96k, loan k
  // at 30144 + 192k, cash flow line k at 25994 + 124k, quick template k at
  // 24026 + 40k.
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(kGlobalRecoveryDefinitions.record(k).offset, 24398 + 40 * k);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(kParticipations.record(k).offset, 30048 + 96 * k);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(kLoans.record(k).offset, 30144 + 192 * k);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(kCashFlowLineSeries.record(k).offset, 25994 + 124 * k);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(kQuickReferenceLeases.record(k).offset, 24026 + 40 * k);
  // A loan record of 192 bytes is 48 floats of 4 bytes.
  EXPECT_EQ(kLoans.record(2).count, 48);
  // The three sort lists can be reached by number or by name, and both ways must lead to the same
  // bytes.
  EXPECT_EQ(kTenantSortLists.record(1).offset, kSortByName.offset);
  EXPECT_EQ(kTenantSortLists.record(2).offset, kSortBySuite.offset);
  EXPECT_EQ(kTenantSortLists.record(3).offset, kSortByStartDate.offset);
  EXPECT_EQ(element(kMonthlyManagementFee, 1).offset, 26920);
  // 26920 + 371 x 4 = 28404, the last of the 372 months.
  EXPECT_EQ(element(kMonthlyManagementFee, 372).offset, 28404);
}

// The templates share memory with the series of items 143 and 144, so writing a series there would
// overwrite templates. Six records of 40 bytes run from 24066 to 24306, which stays below slot 145
// at 24314; the end may therefore be lower than that slot but not beyond it.
TEST(StoreMapRecords, QuickTemplatesLieInTheSeriesSlotsOfItems143And144) {
  const int first = kQuickReferenceLeases.offset;
  const int end = first + kQuickReferenceLeases.bytes();
  EXPECT_EQ(first, noiSeriesSlot(143)->offset);
  EXPECT_LE(end, noiSeriesSlot(145)->offset);
}

TEST(StoreMapNoiItems, InputAndSeriesSlotsFollowTheFormulas) {
  EXPECT_EQ(noiInputSlot(1)->offset, -13842);
  EXPECT_EQ(noiSeriesSlot(1)->offset, 6458);
  EXPECT_EQ(noiInputSlot(145)->offset, 6318);
  EXPECT_EQ(noiSeriesSlot(145)->offset, 24314);
  EXPECT_EQ(noiInputSlot(1)->count, 35);
  EXPECT_EQ(noiSeriesSlot(1)->count, 31);
  // The steps are the slot sizes in bytes: 35 floats make 140 for an input slot, 31 floats make
  // 124 for a series.
  for (int item = 1; item <= 145; ++item) {
    EXPECT_EQ(noiInputSlot(item)->offset, -13982 + 140 * item);
    EXPECT_EQ(noiSeriesSlot(item)->offset, 6334 + 124 * item);
  }
  // The last input slot ends where the series begin, the last series where
  // the global recoveries begin.
  EXPECT_EQ(noiInputSlot(145)->offset + 140, kNoiItemSeries.offset);
  EXPECT_EQ(noiSeriesSlot(145)->offset + 124, kGlobalRecoveryDefinitions.offset);
}

TEST(StoreMapNoiItems, ItemNumbersOutsideOneTo145HaveNoSlot) {
  // The smallest int is included because multiplying it by the slot size would overflow, so the
  // range has to be checked before the offset is computed.
  for (int item : {0, -1, 146, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_FALSE(noiInputSlot(item)) << item;
    EXPECT_FALSE(noiSeriesSlot(item)) << item;
  }
}

TEST(StoreMapNoiItems, CategoryTable) {
  struct Case {
    NoiCategory category;
    int first_item;
    int max;
    int first_input;
    int first_series;
    bool has_mnemonics;
    bool has_names;
    std::optional<int> count_element;
  };
  const Case cases[] = {
      {NoiCategory::AREA_MEASURES, 1, 10, -13842, 6458, true, false, 4},
      {NoiCategory::GROWTH_RATES, 76, 32, -3342, 15758, true, false, 5},
      {NoiCategory::MISC_INCOMES, 11, 10, -12442, 7698, false, true, 6},
      {NoiCategory::CAPITAL_EXPENDITURES, 21, 5, -11042, 8938, false, true, 8},
      {NoiCategory::MARKET_RATES, 108, 32, 1138, 19726, true, false, 3},
      {NoiCategory::EXPENSES, 26, 50, -10342, 9558, true, true, 2},
      {NoiCategory::STANDARD_ALTERATIONS_RATE, 142, 1, 5898, 23942, false, false, std::nullopt},
      {NoiCategory::VACANCY_CREDIT_LOSS, 140, 1, 5618, 23694, false, false, std::nullopt},
      {NoiCategory::MANAGEMENT_FEE, 141, 1, 5758, 23818, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const NoiCategoryInfo& info = categoryInfo(c.category);
    const int value = static_cast<int>(c.category);
    EXPECT_EQ(info.category, c.category) << value;
    EXPECT_EQ(info.first_item, c.first_item) << value;
    EXPECT_EQ(info.max, c.max) << value;
    EXPECT_EQ(info.first_input_slot, c.first_input) << value;
    EXPECT_EQ(info.first_series_slot, c.first_series) << value;
    // The category table stores its slot offsets as numbers of its own, so they are compared with
    // the formula too. For expenses, item 26: -13982 + 140 x 26 = -10342.
    EXPECT_EQ(info.first_input_slot, noiInputSlot(c.first_item)->offset) << value;
    EXPECT_EQ(info.first_series_slot, noiSeriesSlot(c.first_item)->offset) << value;
    EXPECT_EQ(info.mnemonics.has_value(), c.has_mnemonics) << value;
    EXPECT_EQ(info.names.has_value(), c.has_names) << value;
    EXPECT_EQ(info.count_element, c.count_element) << value;
    // Both fields carry the same number, and both are empty for the three categories that hold a
    // single item.
    EXPECT_EQ(info.reference_list, c.count_element) << value;
    // The list must be as long as the category's maximum, or a valid entry number could ask for a
    // mnemonic outside the list.
    if (info.mnemonics) {
      EXPECT_EQ(info.mnemonics->count, c.max);
    }
    if (info.names) {
      EXPECT_EQ(info.names->count, c.max);
    }
  }
  // Expenses are the one category with both lists, so this is where the two could be exchanged
  // without the checks above noticing.
  EXPECT_EQ(categoryInfo(NoiCategory::EXPENSES).mnemonics->offset, kExpenseNames.offset);
  EXPECT_EQ(categoryInfo(NoiCategory::EXPENSES).names->offset, kExpenseReferenceNames.offset);
}

TEST(StoreMapNoiItems, EntryNOfACategory) {
  EXPECT_EQ(itemOf(NoiCategory::AREA_MEASURES, 1), 1);
  EXPECT_EQ(itemOf(NoiCategory::EXPENSES, 50), 75);
  EXPECT_EQ(itemOf(NoiCategory::GROWTH_RATES, 32), 107);
  EXPECT_EQ(itemOf(NoiCategory::MARKET_RATES, 32), 139);
  EXPECT_EQ(itemOf(NoiCategory::STANDARD_ALTERATIONS_RATE, 1), 142);
  // Entry 51 would come out as item 76, the first growth rate, so the limit is the category's own
  // maximum and not the item range. In the same way a second management fee would be item 142.
  EXPECT_FALSE(itemOf(NoiCategory::EXPENSES, 51));
  EXPECT_FALSE(itemOf(NoiCategory::EXPENSES, 0));
  EXPECT_FALSE(itemOf(NoiCategory::MANAGEMENT_FEE, 2));
  // Expense 3 is item 28: input -13982 + 140 x 28, series 6334 + 124 x 28.
  EXPECT_EQ(noiInputSlot(NoiCategory::EXPENSES, 3)->offset, -10062);
  EXPECT_EQ(noiSeriesSlot(NoiCategory::EXPENSES, 3)->offset, 9806);
  // A sixth capital expenditure would fall on item 26, the first expense.
  EXPECT_FALSE(noiInputSlot(NoiCategory::CAPITAL_EXPENDITURES, 6));
}

TEST(StoreMapNoiItems, EveryItemBelongsToOneCategoryExceptTheLastThree) {
  for (int item = 1; item <= 142; ++item) {
    const auto category = categoryOfItem(item);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(category) << item;
    const NoiCategoryInfo& info = categoryInfo(*category);
    // Goes from item to category to entry and back: item 77 is growth rate 77 - 76 + 1 = 2, which
    // is item 77 again.
    EXPECT_EQ(itemOf(*category, item - info.first_item + 1), item);
  }
  // Items 143 to 145 do have slots, but belong to no category; 0 and 146 lie outside the
  // numbering.
  for (int item : {0, 143, 144, 145, 146}) EXPECT_FALSE(categoryOfItem(item)) << item;
}

TEST(StoreMapEnums, InputMethodsByValue) {
  // The position in this array is the stored value, so the order must follow the enum.
  const std::string_view names[] = {"EXPLICIT_GROWTH",  "CONSTANT_THEREAFTER",  "ZERO_THEREAFTER", "GROWTH_PROFILE",
                                    "RATE_TIMES_AREA",  "COMBINATION",          "EXPENSE_PER_AREA",
                                    "PERCENT_OF_CASH_FLOW", "DATED_INPUT",      "CONSTANT_PERCENTAGES"};
  for (int value = 0; value <= 9; ++value) {
    const auto method = noiInputMethodOf(static_cast<float>(value));
    ASSERT_TRUE(method) << value;
    EXPECT_EQ(static_cast<int>(*method), value);
    EXPECT_EQ(noiInputMethodName(*method), names[value]);
  }
  // 2.5 must not be cut down to method 2, and NaN has no defined conversion to an integer, so the
  // float is checked before it becomes an enum.
  for (float bad : {-1.0f, 10.0f, 2.5f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(noiInputMethodOf(bad)) << bad;
  }
}

TEST(StoreMapEnums, ExpenseTreatmentsLabelsAndLags) {
  struct Case {
    float stored;
    ExpenseTreatment treatment;
    std::string_view label;
    int lag;
  };
  const Case cases[] = {
      {1.0f, ExpenseTreatment::CHARGED_AGAINST_NOI, "N", 0},
      {0.0f, ExpenseTreatment::INFORMATIONAL, "I", 0},
      {-1.0f, ExpenseTreatment::INFORMATIONAL_LAG_1, "I1", 1},
      {-2.0f, ExpenseTreatment::INFORMATIONAL_LAG_2, "I2", 2},
  };
  // Zero and the negative values are all informational, and the lag is the stored value without
  // its sign: -2 gives a lag of 2.
  for (const Case& c : cases) {
    EXPECT_EQ(expenseTreatmentOf(c.stored), c.treatment) << c.stored;
    EXPECT_EQ(expenseTreatmentLabel(c.treatment), c.label);
    EXPECT_EQ(expenseLag(c.treatment), c.lag);
  }
  EXPECT_FALSE(expenseTreatmentOf(2.0f));
  EXPECT_FALSE(expenseTreatmentOf(-3.0f));
  // Cutting off the fraction would turn 0.5 into 0, a valid treatment.
  EXPECT_FALSE(expenseTreatmentOf(0.5f));
}

TEST(StoreMapEnums, CashFlowLines) {
  struct Case {
    CashFlowLineCode code;
    int offset;
    std::string_view label;
  };
  const Case cases[] = {
      {CashFlowLineCode::GRI, 26118, "GRI "}, {CashFlowLineCode::EGI, 26242, "EGI "},
      {CashFlowLineCode::NOI, 26366, "NOI "}, {CashFlowLineCode::MIN, 26490, "MIN "},
      {CashFlowLineCode::PERR, 26614, "PERR"}, {CashFlowLineCode::REC, 26738, "REC "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cashFlowLineSeries(c.code).offset, c.offset);
    EXPECT_EQ(cashFlowLineSeries(c.code).count, 31);
    EXPECT_EQ(cashFlowLineLabel(c.code), c.label);
    // Short labels are padded with blanks to four characters.
    EXPECT_EQ(cashFlowLineLabel(c.code).size(), 4u);
    EXPECT_EQ(cashFlowLineCodeOf(static_cast<float>(static_cast<int>(c.code))), c.code);
  }
  EXPECT_FALSE(cashFlowLineCodeOf(0.0f));
  EXPECT_FALSE(cashFlowLineCodeOf(7.0f));
  // The sixth and last line series ends at 26738 + 124 = 26862, where the management fee
  // parameters begin.
  EXPECT_EQ(cashFlowLineSeries(CashFlowLineCode::REC).offset + 124, kManagementFeeParameters.offset);
}

TEST(StoreMapCombination, PackedValues) {
  struct Case {
    float percent;
    int item;
    float packed;
  };
  // |V| = 10 |p| + r / 100, with the sign of p.
  const Case cases[] = {
      {-12.5f, 7, -125.07f}, {0.0f, 3, 0.03f},    {100.0f, 12, 1000.12f}, {3.3f, 1, 33.01f},
      {0.1f, 50, 1.5f},      {-0.1f, 1, -1.01f},  {-999.9f, 99, -9999.99f}, {25.0f, 10, 250.1f},
  };
  // The comparisons are exact, so unpacking has to round and not truncate. 1000.12 is held as a
  // float slightly below that value; its fraction x 100 is about 11.9995, which must give item 12,
  // not 11.
  for (const Case& c : cases) {
    EXPECT_EQ(packCombination(c.percent, c.item), c.packed) << c.percent << " " << c.item;
    const CombinationReference back = unpackCombination(c.packed);
    EXPECT_EQ(back.percent, c.percent) << c.packed;
    EXPECT_EQ(back.item, c.item) << c.packed;
  }
}

TEST(StoreMapCombination, ZeroPercentIsNeverMinusZero) {
  const CombinationReference back = unpackCombination(-0.03f);
  EXPECT_EQ(back.item, 3);
  EXPECT_EQ(back.percent, 0.0f);
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so only the sign bit can tell them apart. The packed
  // -0.03 has a percent part of 0, and applying its sign would give minus zero.
  EXPECT_FALSE(std::signbit(back.percent));
}

TEST(StoreMapCombination, ValuesOutsideTheRangeUnpackToNoReference) {
  // The largest magnitude that packs is 9999.99, from 999.9 percent and item 99, so -10000 is just
  // outside. Item 0 in the result means no reference.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e20f,
                    -10000.0f}) {
    const CombinationReference back = unpackCombination(bad);
    EXPECT_EQ(back.item, 0) << bad;
    EXPECT_EQ(back.percent, 0.0f) << bad;
  }
}

}  // namespace
}  // namespace lr::store_map
