/*
 * Builds rental grids in memory, as file text and through scripted screens, and checks that all
 * three agree. sampleGrid supplies the category 3 that the text, lookup and file tests share, and
 * gridText and readGrid carry it to text and back. The screen tests script their keys before
 * runProgram, since the program takes them at its waits, and then look at the screen, the bell
 * count and the table file. The maintenance tests read their result with readGrid, so they rest on
 * the parsing tests above them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "tenants/rental_grid.h"
#include "test_support.h"

namespace lr {
namespace {

using rental_grid::RentalGrid;

// Category 3: up to 2000 square feet 1.10, up to 5000 1.05, up to 10000
// 1.00, then 20000 .. 80000 at 0.98, and 0.90 from there up.
RentalGrid sampleGrid() {
  RentalGrid grid;
  grid.range(3, 1) = {2000, 1.10f};
  grid.range(3, 2) = {5000, 1.05f};
  grid.range(3, 3) = {10000, 1.00f};
  // The factor k - 2 continues the limits from the 10000 of range 3 in steps of 10000: k = 4 gives
  // 20000 and k = 10 gives 80000.
  for (int k = 4; k <= 10; ++k) grid.range(3, k) = {10000.0f * static_cast<float>(k - 2), 0.98f};
  // The limit -1 marks the open range at the end, which takes whatever reached none of the ten
  // limits before it.
  grid.range(3, 11) = {-1, 0.90f};
  grid.markRead(3);
  return grid;
}

TEST(RentalGridFile, ALineOfTheFile) {
  RentalGrid grid;
  grid.range(3, 1) = {2000, 1.10f};
  grid.range(3, 2) = {5000, 1.05f};
  grid.range(3, 11) = {-1, 0.95f};
  // The category takes two positions and each pair twelve: a comma and five positions for the
  // limit, then the same for the multiplier. Eleven pairs make 2 + 11 x 12 = 134 characters before
  // the line end.
  std::string expected = " 3, 2000, 1.10, 5000, 1.05";
  for (int k = 3; k <= 10; ++k) expected += ",    0, 0.00";
  expected += ",   -1, 0.95\r\n";
  EXPECT_EQ(rental_grid::gridLine(grid, 3), expected);
  EXPECT_EQ(expected.size(), 134u + 2u);
  EXPECT_EQ(rental_grid::gridLine(RentalGrid{}, 50).substr(0, 14), "50,    0, 0.00");
}

// An expected nullopt is not the same as 0: it says that the grid offers no multiplier, so a
// lookup that returned a plain 0 would fail the comparison.
struct MultiplierCase {
  int category;
  float squareFootage;
  std::optional<float> multiplier;
};

TEST(RentalGridFile, TheMultiplierOfASquareFootage) {
  RentalGrid grid = sampleGrid();
  grid.range(4, 1) = {1000, 0.0f};  // a category whose first multiplier is 0
  // Ranges 2 to 10 stay at limit 0. The 1.2 expected for 5000 square feet shows that the lookup
  // passes over them to the last range.
  grid.range(4, 11) = {-1, 1.2f};
  grid.markRead(4);
  // A limit belongs to the range above it: 1999.5 still gets 1.10, while 2000 gets the 1.05 of
  // range 2 and 80000 already the 0.90 of the last range.
  const std::vector<MultiplierCase> cases{
      {3, 1500, 1.10f},  {3, 1999.5f, 1.10f}, {3, 2000, 1.05f},  {3, 3000, 1.05f},  {3, 5000, 1.00f},
      {3, 0, 1.10f},     {3, 79999, 0.98f},   {3, 80000, 0.90f}, {3, 1e6f, 0.90f},
      {4, 500, std::nullopt},   // a multiplier of 0 leaves the tenant's own
      {4, 5000, 1.2f},
      {5, 1500, std::nullopt},  // a category the file does not hold
      {0, 1500, std::nullopt},  {51, 1500, std::nullopt}, {-3, 1500, std::nullopt},
  };
  for (const MultiplierCase& c : cases) {
    EXPECT_EQ(rental_grid::multiplierFor(grid, c.category, c.squareFootage), c.multiplier)
        << c.category << " " << c.squareFootage;
  }
}

TEST(RentalGridFile, ReadsWhatItWrites) {
  const RentalGrid grid = sampleGrid();
  // The second argument is the last category written, so the text has the lines of categories 1 to
  // 3 although only 3 was filled.
  RentalGrid read = rental_grid::readGrid(rental_grid::gridText(grid, 3));
  // Categories 1 and 2 were written with zeros and are read as held.
  EXPECT_TRUE(read.loaded(1));
  EXPECT_TRUE(read.loaded(2));
  EXPECT_TRUE(read.loaded(3));
  EXPECT_FALSE(read.loaded(4));
  EXPECT_EQ(read.lastCategoryRead(), 3);
  EXPECT_EQ(read.categoriesRead(), 3);
  // Exact comparison of floats works here because the limits are whole numbers and the multipliers
  // have two decimals, so the text loses nothing.
  for (int k = 1; k <= rental_grid::kRanges; ++k) EXPECT_EQ(read.range(3, k), grid.range(3, k)) << k;
}

struct DamagedCase {
  std::string why;
  std::string secondLine;
};

TEST(RentalGridFile, ReadingStopsAtADamagedLineKeepingWhatCameBefore) {
  const std::string first = rental_grid::gridLine(sampleGrid(), 3);
  // Ten pairs of twelve characters; each case adds the eleventh itself. Where a case damages the
  // first pair, substr(12) drops the good one, so that the count of pairs stays right and only the
  // value is at fault.
  std::string elevens = "";
  for (int k = 1; k <= 10; ++k) elevens += ", 1000, 1.00";
  const std::vector<DamagedCase> cases{
      {"category 51", "51" + elevens + ",   -1, 1.00\r\n"},
      {"category 0", " 0" + elevens + ",   -1, 1.00\r\n"},
      {"category 2.5", "2.5" + elevens + ",   -1, 1.00\r\n"},
      {"cut short", " 4" + elevens + "\r\n"},
      {"multiplier 100", " 4" + elevens + ",   -1,100.00\r\n"},
      {"overflowed multiplier", " 4" + elevens + ",   -1,%100.00\r\n"},
      {"negative multiplier", " 4" + elevens + ",   -1,-1.00\r\n"},
      {"limit of six digits", " 4, 100000, 1.00" + elevens.substr(12) + ",   -1, 1.00\r\n"},
      {"limit below -1", " 4,   -2, 1.00" + elevens.substr(12) + ",   -1, 1.00\r\n"},
      {"a value that is no number", " 4, 1000,  1.0x" + elevens.substr(12) + ",   -1, 1.00\r\n"},
      {"a value more", " 4" + elevens + ",   -1, 1.00, 7\r\n"},
      {"an empty line", "\r\n"},
  };
  for (const DamagedCase& c : cases) {
    // The damaged line stands between two good ones, so the reader meets it with more text to come
    // and not at the end of the file.
    const RentalGrid read = rental_grid::readGrid(first + c.secondLine + rental_grid::gridLine(sampleGrid(), 3));
    EXPECT_TRUE(read.loaded(3)) << c.why;
    EXPECT_FALSE(read.loaded(4)) << c.why;
    // The count and the last category differ here: one line was read, and it was that of category
    // 3. A file need not begin with category 1.
    EXPECT_EQ(read.categoriesRead(), 1) << c.why;
    EXPECT_EQ(read.lastCategoryRead(), 3) << c.why;
  }
  EXPECT_EQ(rental_grid::readGrid("").categoriesRead(), 0);
}

TEST(RentalGridFile, TypedMultipliers) {
  // The bound lies where rounding to two decimals reaches 100.00, which is one character too long
  // for the five positions of the field: 99.994 still passes, 99.995 does not.
  for (const double ok : {0.0, 0.5, 99.99, 99.994}) EXPECT_TRUE(rental_grid::acceptedMultiplier(ok)) << ok;
  for (const double refused : {-0.01, 99.995, 100.0, 250.0}) EXPECT_FALSE(rental_grid::acceptedMultiplier(refused)) << refused;
}

TEST(RentalGridFile, AMissingFileIsNoGrid) {
  test::TestMachine m;
  // A missing file gives nullopt, while an empty text given to readGrid gives a grid with no
  // categories.
  EXPECT_EQ(rental_grid::loadGrid(m.drives, "C:LRRNTGRD.TBL"), std::nullopt);
  m.drives.replaceText("C:LRRNTGRD.TBL", rental_grid::gridText(sampleGrid(), 3));
  EXPECT_EQ(rental_grid::loadGrid(m.drives, "C:LRRNTGRD.TBL")->categoriesRead(), 3);
}

// --------------------------------------------------------------- LRTINIT1

TEST(CustomInterface, ScreenAndChoices) {
  test::TestMachine m;
  m.session.state.project_designator = "ABCD";
  // Enter alone takes the choice the cursor starts on, the return to the main menu.
  m.type("{ENTER}");
  EXPECT_EQ(m.runProgram("LRTINIT1"), "LRMENU10");
  EXPECT_EQ(m.row(1), "Petit LEASORIA" + std::string(52, ' ') + "Project: ABCD");
  EXPECT_EQ(m.row(2), std::string(22, ' ') + "CUSTOM TENANT GENERATOR INTERFACE");
  EXPECT_EQ(m.row(5), std::string(10, ' ') + "This module provides a link to any In-House tenant data base");
  EXPECT_EQ(m.row(9), "                       Maintain the Rental Grid [ ]");
  EXPECT_EQ(m.row(10), "                            Return to Main Menu [X]");
  EXPECT_EQ(m.row(25), "    " + test::kBoxPrompt);
}

TEST(CustomInterface, TheGridNeedsSecondaryCodes) {
  test::TestMachine m;
  // Up reaches the grid, the first Enter is refused with a bell and a message, and the cursor is
  // back on the return, which the second Enter takes.
  m.type("{UP}{ENTER}{ENTER}");
  EXPECT_EQ(m.runProgram("LRTINIT1"), "LRMENU10");
  EXPECT_EQ(m.row(9), "                       Maintain the Rental Grid [ ]No Secondary Codes entered");
  EXPECT_EQ(m.screen.bellCount(), 1);
  m.session.state.secondary_class_count() = 2;
  m.type("{UP}{ENTER}");
  EXPECT_EQ(m.runProgram("LRTINIT1"), "LRRNTGRD");
}

// --------------------------------------------------------------- LRRNTGRD

const std::string kGridFile = "C:LRRNTGRD.TBL";
// Maintain, then Enter on the category shown.
const std::string kMaintainFirst = "{ENTER}{ENTER}";
// From the first range row up to "Return", then down to the main menu's
// "Return to Interface Menu".
const std::string kReturnAndLeave = "{UP}{ENTER}{DOWN}{ENTER}";

// The test library builds a new fixture for each test, so no file, key or bell count passes from
// one test to the next.
struct GridMaintenance : ::testing::Test {
  test::TestMachine m;

  void SetUp() override {
    m.session.state.project_designator = "ABCD";
    m.session.state.secondary_class_count() = 2;
    m.session.store.put(store_map::kSecondaryClassNames.name(1), "SHOPS");
    m.session.store.put(store_map::kSecondaryClassNames.name(2), "ANCHORS");
  }
  std::string run(const std::string& keys) {
    m.type(keys);
    return m.runProgram("LRRNTGRD");
  }
  RentalGrid written() const { return rental_grid::readGrid(m.drives.readText(kGridFile)); }
};

TEST_F(GridMaintenance, ANewCategoryIsFilledAndEveryCategoryWritten) {
  std::string categoryScreen;
  // The hook runs at each wait for a key. It keeps the first category screen, which later menus
  // overwrite before the run ends.
  m.keyboard.atWait = [&] {
    if (m.row(18, 5) == "[ ]   Return" && categoryScreen.empty()) categoryScreen = m.screenText();
  };
  EXPECT_EQ(run(kMaintainFirst + kReturnAndLeave), "LRTINIT1");
  EXPECT_NE(categoryScreen.find("         SELECTION:SHOPS"), std::string::npos) << categoryScreen;
  EXPECT_NE(categoryScreen.find("\n         SF Limit      Multiplier"), std::string::npos) << categoryScreen;
  EXPECT_NE(categoryScreen.find("\n    [ ]     1000          0.00\n"), std::string::npos) << categoryScreen;
  EXPECT_NE(categoryScreen.find("\n    [ ]    10000          0.00\n"), std::string::npos) << categoryScreen;
  EXPECT_NE(categoryScreen.find("\n    [ ]   And Up          0.00\n"), std::string::npos) << categoryScreen;
  EXPECT_NE(categoryScreen.find("For the category SHOPS             ,"), std::string::npos) << categoryScreen;
  const RentalGrid grid = written();
  EXPECT_EQ(grid.categoriesRead(), 2);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(grid.range(1, k).limit, 1000.0f * static_cast<float>(k)) << k;
  EXPECT_EQ(grid.range(1, 11).limit, -1.0f);
  EXPECT_EQ(grid.range(2, 1), (rental_grid::Range{0, 0}));  // never shown: zeros
}

TEST_F(GridMaintenance, LimitsStayBetweenTheirNeighboursAndMultipliersUnder100) {
  // Range 3: 2000 (range 2's limit) is refused, 2500 taken; multiplier 100
  // refused, 99.99 taken. Range 1: empty limit kept, multiplier 1.1.
  const std::string range3 = "{DOWN}{DOWN}{ENTER}2000{ENTER}2500{ENTER}100{ENTER}99.99{ENTER}";
  // Range 1 comes last because kReturnAndLeave starts with Up and reaches "Return" only from the
  // first row.
  const std::string range1 = "{UP}{UP}{ENTER}{ENTER}1.1{ENTER}";
  EXPECT_EQ(run(kMaintainFirst + range3 + range1 + kReturnAndLeave), "LRTINIT1");
  const RentalGrid grid = written();
  EXPECT_EQ(grid.range(1, 3), (rental_grid::Range{2500, 99.99f}));
  EXPECT_EQ(grid.range(1, 1), (rental_grid::Range{1000, 1.1f}));
  EXPECT_EQ(m.screen.bellCount(), 2);
  EXPECT_EQ(m.drives.readText(kGridFile).substr(0, 39), " 1, 1000, 1.10, 2000, 0.00, 2500,99.99,");
}

TEST_F(GridMaintenance, TheLastRangeTakesOnlyItsMultiplier) {
  // Up twice from the first row wraps to "Return" and then to range 11. The single value typed
  // there goes to the multiplier, as no limit is asked. The cursor is then just above "Return", so
  // Down leads out.
  EXPECT_EQ(run(kMaintainFirst + "{UP}{UP}{ENTER}0.9{ENTER}" + "{DOWN}{ENTER}{DOWN}{ENTER}"), "LRTINIT1");
  EXPECT_EQ(written().range(1, 11), (rental_grid::Range{-1, 0.9f}));
}

TEST_F(GridMaintenance, TheCategoryWindowWrapsThroughTheExit) {
  std::vector<std::string> shown;
  // Each wait with the window open adds one entry, so the list shows what every key led to.
  m.keyboard.atWait = [&] {
    if (m.row(5, 10, 10) == "SELECTION:") shown.push_back(m.row(5, 20));
  };
  // Down from category 1: the exit, then category 2; up: the exit, then 1;
  // the exit taken goes back to the main screen.
  EXPECT_EQ(run("{ENTER}{DOWN}{DOWN}{UP}{UP}{DOWN}{ENTER}{DOWN}{ENTER}"), "LRTINIT1");
  EXPECT_EQ(shown, (std::vector<std::string>{"SHOPS", " Exit w/o choice", "ANCHORS", " Exit w/o choice", "SHOPS",
                                             " Exit w/o choice"}));
  // Maintenance was entered: the file is written all the same.
  EXPECT_EQ(written().categoriesRead(), 2);
}

TEST_F(GridMaintenance, LeavingWithoutMaintainingWritesNothing) {
  EXPECT_EQ(run("{DOWN}{ENTER}"), "LRTINIT1");
  EXPECT_FALSE(m.drives.exists(kGridFile));
}

TEST_F(GridMaintenance, CategoriesOfTheFileBeyondTheProjectsAreKept) {
  RentalGrid old = sampleGrid();
  old.range(3, 1).multiplier = 1.3f;
  // The reader stops at the damaged last line, which leaves three categories, one more than the
  // project has.
  m.drives.replaceText(kGridFile, rental_grid::gridText(old, 3) + "77, garbage\r\n");
  EXPECT_EQ(run(kMaintainFirst + kReturnAndLeave), "LRTINIT1");
  const RentalGrid grid = written();
  EXPECT_EQ(grid.categoriesRead(), 3);
  EXPECT_EQ(grid.range(3, 1), (rental_grid::Range{2000, 1.3f}));
}

TEST_F(GridMaintenance, AFailedWriteKeepsTheOldFile) {
  m.drives.replaceText(kGridFile, rental_grid::gridText(sampleGrid(), 3));
  const std::string before = m.drives.readText(kGridFile);
  m.drives.failWrites('C', 70);
  std::string message;
  m.keyboard.atWait = [&] {
    if (message.empty() && !m.row(20).empty()) message = m.row(20, 10) + "|" + m.row(21, 10);
  };
  // The first try fails and goes back to the menu; the second leaves with F10.
  EXPECT_EQ(run(kMaintainFirst + kReturnAndLeave + "{ENTER}{DOWN}{ENTER}{F10}"), "LRTINIT1");
  EXPECT_EQ(message, "The Rental Grid could not be saved: error #70 at line #   60|"
                     "Press any key to return to the menu, [F10] to leave without saving.");
  EXPECT_EQ(m.drives.readText(kGridFile), before);
}

}  // namespace
}  // namespace lr
