// The quick input mode's files: the template and the pages' images and field
// tables, built from data/quick and read back as the quick pages read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "background/noi_series.h"
#include "background/quick_files.h"
#include "background/standard_background.h"
#include "quick_test_support.h"
#include "shared/recovery_block.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using store_map::NoiCategory;
using store_map::NoiInputMethod;

// Each call builds a fresh machine, installs the quick files on its drives, loads the template and
// returns the store by value. The result therefore outlives the machine, and no test sees changes
// another one made.
ResidentStore templateStore() {
  test::TestMachine m;
  test::installQuickFiles(m.drives);
  quick_files::loadTemplate(m.session);
  return m.session.store;
}

// An image is 21 rows of 80 columns, 1680 bytes. A field record is 20 descriptors of 26 bytes, 520
// bytes. A changed count of pages or records shows up here before the tests that index into these
// tables.
TEST(QuickFiles, TheFilesHaveTheirRecordLengths) {
  const auto& files = test::shippedQuickFiles();
  EXPECT_EQ(files.template_image.size(), 53600u);
  EXPECT_EQ(files.screens.image.size(), 7u * 1680u);   // images 1..7
  EXPECT_EQ(files.screens.fields.size(), 13u * 520u);  // field records 0..12
  EXPECT_TRUE(files.screens.help.empty());
}

// The field records of each page (counted from 0) hold exactly its fields.
TEST(QuickFiles, EachPageHasItsFieldsInItsRecords) {
  struct Page {
    int first;
    int records;
    int fields;
  };
  // Together the ranges cover records 0 to 12 once each, with no overlap. The second page is the
  // exception to the pairs: it fits in the single record 0, while the first page takes records 1
  // and 2.
  const std::array<Page, 7> pages{{{1, 2, 39}, {0, 1, 14}, {3, 2, 38}, {5, 2, 36}, {7, 2, 30}, {9, 2, 39},
                                   {11, 2, 40}}};
  const Bytes& table = test::shippedQuickFiles().screens.fields;
  for (const Page& page : pages) {
    int used = 0;
    for (int i = 0; i < 20 * page.records; ++i) {
      // A record holds exactly 20 descriptors without padding, so i simply runs on into the next
      // record. For first = 1 and i = 20 this gives 520 + 520 = 1040, the start of record 2.
      const auto at = static_cast<std::size_t>(520 * page.first + 26 * i);
      const FieldDescriptor d = FieldDescriptor::decode(std::span(table).subspan(at, 26));
      // Row 0 marks a slot without a field, so a page may leave part of its last record unused: 39
      // fields in 40 slots, for example.
      if (d.row != 0) ++used;
    }
    EXPECT_EQ(used, page.fields) << "records from " << page.first;
  }
}

// Positions the pages' code relies on: (image record, first field record,
// field, row, column).
TEST(QuickFiles, FieldsStandWhereThePagesDrawTheirValues) {
  struct Place {
    int firstRecord;
    int field;
    int row;
    int column;
  };
  // Fields are counted from 1 across both records of a page, so field 24 is the fourth slot of the
  // second record.
  const std::array<Place, 20> places{{
      {1, 1, 5, 16},    {1, 2, 6, 21},    {1, 4, 6, 32},    {1, 5, 6, 67},    {1, 6, 6, 73},
      {1, 10, 10, 22},  {1, 18, 17, 22},  {1, 39, 16, 75},  {0, 3, 7, 31},    {0, 14, 19, 58},
      {3, 24, 12, 74},  {3, 27, 18, 35},  {3, 38, 19, 74},  {5, 12, 8, 53},   {5, 36, 22, 65},
      {7, 30, 16, 67},  {9, 39, 19, 67},  {9, 1, 7, 41},    {11, 40, 13, 66}, {11, 39, 21, 68},
  }};
  test::TestMachine m;
  test::installQuickFiles(m.drives);
  for (const Place& place : places) {
    // Two records are loaded for every place, even for the page that has only record 0. The second
    // one then belongs to another page, which does not matter because fields 3 and 14 both lie in
    // the first 20. ASSERT stops here, since the descriptor is read from what this call put in the
    // store.
    ASSERT_TRUE(screen_files::loadFieldRecords(m.session, quick_files::kScreenFiles, place.firstRecord, 2));
    const FieldDescriptor d = screen_files::readDescriptor(m.session.store, place.field);
    EXPECT_EQ(d.row, place.row) << place.firstRecord << " field " << place.field;
    EXPECT_EQ(d.column, place.column) << place.firstRecord << " field " << place.field;
  }
}

TEST(QuickFiles, AnImageFillsTwentyOneRowsFromRowThree) {
  test::TestMachine m;
  test::installQuickFiles(m.drives);
  ASSERT_TRUE(screen_files::loadImage(m.session, quick_files::kScreenFiles, 2));
  // The text comes out of the store's image area, so the load above has to come first.
  const std::string image = screen_files::pageText(m.session.store, quick_files::kScreenFiles,
                                                   screen_files::kImageArea);
  ASSERT_EQ(image.size(), 1680u);
  // Row 4 of the screen is the image's second row.
  EXPECT_NE(image.substr(80, 80).find("EXPENSES"), std::string::npos);
  // There are seven images, so number 8 is past the end and the load reports false instead of
  // throwing.
  EXPECT_FALSE(screen_files::loadImage(m.session, quick_files::kScreenFiles, 8));
}

TEST(QuickFiles, MissingFilesAreNamed) {
  test::TestMachine m;
  // Nothing is installed yet, so all three files are named, the template first. The installation
  // has to stay below this check.
  EXPECT_EQ(quick_files::missingFiles(m.session, true),
            (std::vector<std::string>{"C:LRQUICK.LRQ", "C:LRQUICK.IMG", "C:LRQUICK.TBL"}));
  test::installQuickFiles(m.drives);
  EXPECT_TRUE(quick_files::missingFiles(m.session, true).empty());
  m.drives.remove("C:LRQUICK.LRQ");
  // With false the template is left out of the check, so its absence goes unreported; with true it
  // is named.
  EXPECT_TRUE(quick_files::missingFiles(m.session, false).empty());
  EXPECT_EQ(quick_files::missingFiles(m.session, true), std::vector<std::string>{"C:LRQUICK.LRQ"});
  EXPECT_EQ(test::dosErrorOf([&] { quick_files::loadTemplate(m.session); }), dos::kFileNotFound);
}

TEST(QuickTemplate, HoldsTheListsTheQuickPagesHandle) {
  const ResidentStore store = templateStore();
  std::array<std::int16_t, 20> header{};
  store.getInts(store_map::kProjectHeader.offset, header);
  EXPECT_EQ(header[2], 10);  // expenses
  EXPECT_EQ(header[3], 7);   // market rates
  EXPECT_EQ(header[4], 3);   // area measures
  EXPECT_EQ(header[5], 4);   // growth rates
  EXPECT_EQ(header[6], 3);   // miscellaneous incomes
  EXPECT_EQ(header[7], 10);  // global recoveries
  EXPECT_EQ(header[8], 3);   // capital expenditures
  EXPECT_EQ(header[1], 0);   // no tenants
  // Names are stored padded with blanks to their full width, so the comparison needs the trailing
  // blank.
  EXPECT_EQ(store.get(store_map::kMarketRateNames.name(7)), "CPI ");
}

TEST(QuickTemplate, ExpensesNineAndTenCombineOthers) {
  const ResidentStore store = templateStore();
  for (const int n : {9, 10}) {
    const auto a = noi_series::readItemInputs(store, *store_map::itemOf(NoiCategory::EXPENSES, n));
    EXPECT_EQ(a[0], static_cast<float>(NoiInputMethod::COMBINATION));
    EXPECT_EQ(a[1], 0.0f);
    // Three references follow, from a[3] on.
    EXPECT_EQ(a[2], 3.0f);
    EXPECT_EQ(a[34], 0.0f);  // informational
  }
  // Expense 9: 100 % of expenses 3, 4 and 5.
  const auto a = noi_series::readItemInputs(store, *store_map::itemOf(NoiCategory::EXPENSES, 9));
  // A reference packs two values into one float: the percentage times 10, plus the expense number
  // divided by 100. 100 percent of expense 3 is 1000 + 0.03 = 1000.03.
  EXPECT_FLOAT_EQ(a[3], 1000.03f);
  EXPECT_FLOAT_EQ(a[4], 1000.04f);
  EXPECT_FLOAT_EQ(a[5], 1000.05f);
}

TEST(QuickTemplate, CapitalExpendituresTwoAndThreeAreTwoDatedAmounts) {
  const ResidentStore store = templateStore();
  for (const int n : {2, 3}) {
    const auto a = noi_series::readItemInputs(store, *store_map::itemOf(NoiCategory::CAPITAL_EXPENDITURES, n));
    EXPECT_EQ(a[0], static_cast<float>(NoiInputMethod::DATED_INPUT));
    // The count of dated amounts.
    EXPECT_EQ(a[1], 2.0f);
  }
  const auto a = noi_series::readItemInputs(store, *store_map::itemOf(NoiCategory::CAPITAL_EXPENDITURES, 1));
  EXPECT_EQ(a[0], static_cast<float>(NoiInputMethod::GROWTH_PROFILE));
}

TEST(QuickTemplate, GlobalRecoveriesByKind) {
  const ResidentStore store = templateStore();
  for (int g = 1; g <= 10; ++g) {
    // Recoveries 1 to 6 use method 2, 7 and 8 use method 1, and 9 and 10 use method 4.
    const int method = g <= 6 ? 2 : g <= 8 ? 1 : 4;
    EXPECT_EQ(globalRecoveryBlock(store, g).methodNumber(), method) << g;
  }
  EXPECT_EQ(globalRecoveryBlock(store, 3).value(1), 3.0f);  // expense 3
  EXPECT_EQ(globalRecoveryName(store, 3), "COMMON AREA MAINT.");
  EXPECT_EQ(globalRecoveryMnemonic(store, 10), "RAT2");
  EXPECT_EQ(globalRecoveryBlock(store, 9).value(2), 13500.0f);
}

// The reference leases live in the series slots of items 143 and 144, which
// no series computation may overwrite.
TEST(QuickTemplate, ReferenceLeasesSitInTheSeriesSlotsOfTheTables) {
  const ResidentStore store = templateStore();
  EXPECT_EQ(store_map::kQuickReferenceLeases.record(1).offset, 24026 + 40);
  // Leases k count from 1, but the values q within a record count from 0.
  const auto lease = [&](int k, int q) { return store.get(store_map::kQuickReferenceLeases.record(k)[q]); };
  EXPECT_EQ(lease(1, 4), 1.0f);
  EXPECT_EQ(lease(1, 6), 3.0f);
  EXPECT_EQ(lease(4, 0), 5.0f);
  EXPECT_EQ(lease(4, 1), 3.0f);
  EXPECT_EQ(lease(5, 9), 1.0f);
  EXPECT_EQ(lease(6, 9), 0.0f);
  // Standard 1 of the commissions payout: paid over the life of the lease.
  const auto payout = noi_series::readItemInputs(store, store_map::kCommissionsPayoutItem);
  EXPECT_EQ(payout[1], 1.0f);
  EXPECT_EQ(payout[2], 10.0f);
}

// Each source holds a single statement, so the exception can only come from that one. Another
// exception type would fail the test too.
TEST(QuickTemplate, StatementsOutsideTheirItemsAreRefused) {
  EXPECT_THROW(standard_background::buildImage("area-measure GLA dated 0 0\n"), std::invalid_argument);
  EXPECT_THROW(standard_background::buildImage("expense A \"A\" combination 100 NONE\n"), std::invalid_argument);
  EXPECT_THROW(standard_background::buildImage("global-recovery G \"G\" 9\n"), std::invalid_argument);
  EXPECT_THROW(standard_background::buildImage("reference-lease 7 1\n"), std::invalid_argument);
  EXPECT_THROW(standard_background::buildImage("standard-commission 6 0 5\n"), std::invalid_argument);
}

TEST(QuickFiles, APageOfAnotherHeightIsRefused) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quick_pages_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    // The inner block closes both streams at its end, so their text is on disk before
    // buildScreenFiles reads it.
    std::ofstream map(folder / "record_map.txt");
    map << "IMG 1 page:image a page\n";
    std::ofstream page(folder / "page.txt");
    page << "[image]\n";
    // The rows have the full width of 80, which leaves the height as the error to be found: 19
    // rows instead of 21.
    for (int r = 0; r < 19; ++r) page << "|" << std::string(80, ' ') << "|\n";
  }
  try {
    screen_files::buildScreenFiles(folder, quick_files::kScreenFiles);
    // ADD_FAILURE records the failure without leaving the test, so the folder is still removed
    // below.
    ADD_FAILURE() << "a page of 19 rows was taken";
  } catch (const screen_files::ScreenSourceError& error) {
    EXPECT_NE(std::string(error.what()).find("a page has 21"), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lr
