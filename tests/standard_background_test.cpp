// The standard background file INIT.LOT built from its readable source.
#include "background/standard_background.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "shared/codec.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

// The store as loaded from an image: records 0..4 and the sort lists.
ResidentStore storeOf(const Bytes& image) {
  ResidentStore store;
  std::copy(image.begin(), image.begin() + 51200, store.bytes(-18900, 51200).begin());
  std::copy(image.begin() + 51200, image.end(), store.bytes(-21300, 2400).begin());
  return store;
}

float seriesYear(const ResidentStore& store, int item, int year) {
  return store.get(store_map::element(store_map::kNoiItemSeries.record(item), year));
}

TEST(StandardBackground, ImageHoldsTheFrameTheListsAndTheComputedSeries) {
  const Bytes image = standard_background::buildImage(
      "# a comment line\n"
      "title \"MY STANDARD\"   # and a comment after a statement\n"
      "start 7 1995\n"
      "years 12\n"
      "fiscal-years yes\n"
      "units 2 3\n"
      "area-measure GLA constant 50000\n"
      "growth-rate INFL constant 5\n"
      "market-rate MKT1 profile INFL 20\n"
      "expense TAXS \"TAXES\" growth 10 1000 1200 treatment I1\n"
      "sales-volume-profile 1 1 1 1 1 1 1 1 1 1 1 2\n");
  ASSERT_EQ(image.size(), 53600u);
  const ResidentStore store = storeOf(image);
  EXPECT_EQ(store.get(store_map::kProjectTitle), "MY STANDARD" + std::string(25, ' '));
  std::array<std::int16_t, 20> header{};
  store.getInts(store_map::kProjectHeader.offset, header);
  EXPECT_EQ(header[16], 7);   // start month
  EXPECT_EQ(header[15], 95);  // start year
  EXPECT_EQ(header[17], 12);
  EXPECT_EQ(header[10], 1);
  EXPECT_EQ(header[12], 2);
  EXPECT_EQ(header[13], 3);
  EXPECT_EQ(header[2], 1);  // expenses
  EXPECT_EQ(header[3], 1);  // market rates
  EXPECT_EQ(header[4], 1);  // area measures
  EXPECT_EQ(header[5], 1);  // growth rates
  EXPECT_EQ(store.get(store_map::kMarketRateNames.name(1)), "MKT1");
  EXPECT_EQ(store.get(store_map::kExpenseReferenceNames.name(1)), "TAXES" + std::string(13, ' '));

  // Area measure 1 (item 1): 50,000 every year.
  EXPECT_EQ(seriesYear(store, 1, 1), 50000.0f);
  EXPECT_EQ(seriesYear(store, 1, 31), 50000.0f);
  // Growth rate 1 (item 76): 5 every year; market rate 1 (item 108): 20,
  // then growing 5% a year: 21, 22.05.
  EXPECT_EQ(seriesYear(store, 76, 3), 5.0f);
  EXPECT_EQ(seriesYear(store, 108, 1), 20.0f);
  EXPECT_FLOAT_EQ(seriesYear(store, 108, 2), 21.0f);
  EXPECT_FLOAT_EQ(seriesYear(store, 108, 3), 22.05f);
  // Expense 1 (item 26): 1,000 and 1,200 entered, then 10% a year: 1,320;
  // informational, one year behind.
  EXPECT_EQ(seriesYear(store, 26, 2), 1200.0f);
  EXPECT_FLOAT_EQ(seriesYear(store, 26, 3), 1320.0f);
  EXPECT_EQ(store.get(store_map::element(store_map::kNoiItemInputs.record(26), 35)), -1.0f);  // A(34)
  EXPECT_EQ(store.get(store_map::element(store_map::kSalesVolumeProfile, 12)), 2.0f);
}

TEST(StandardBackground, FaultsOfTheSourceNameTheirLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"title \"A\"\nstart 13 1990\n", "line 2: the start month must be a whole number from 1 to 12"},
      {"market-rate MKT1 profile NONE 5\n", "line 1: the growth rate is not defined before"},
      {"years 1O\n", "line 1: \"1O\" is not a number"},
      {"area-measure GLA constant\n", "line 1: the value of year 1 is missing"},
      {"area-measure GLA constant 1 treatment N\n", "line 1: only an expense has a treatment"},
      {"colour blue\n", "line 1: \"colour\" is not a statement"},
      {"title \"NOT CLOSED\n", "line 1: a text is not closed"},
      {"growth-rate INFL constant 3\ngrowth-rate INFL constant 4\n", "line 2: \"INFL\" is there already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      standard_background::buildImage(c.source);
      ADD_FAILURE() << "built without a fault";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// The shipped source builds, and gives what the spreadsheet generator falls
// back on: area measure 1 and market rate 1.
TEST(StandardBackground, ShippedSourceBuilds) {
  const std::string source = test::readHostFile(std::filesystem::path(LR_SOURCE_DIR) / "data/background/init_lot.txt");
  const ResidentStore store = storeOf(standard_background::buildImage(source));
  EXPECT_EQ(store.get(store_map::kAreaMeasureNames.name(1)), "GLA ");
  EXPECT_EQ(store.get(store_map::kMarketRateNames.name(1)), "MKT1");
}

}  // namespace
}  // namespace lr
