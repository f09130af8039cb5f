// The reader of Data Interchange Format files: the forms real spreadsheets
// write, and the faults it names by row and column.
#include "tenants/dif_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dif_test_support.h"
#include "test_support.h"

namespace lr {
namespace {

using dif::Cell;
using test::DifEmpty;
using test::DifError;

dif::Sheet read(const std::string& text) { return dif::readSheet(test::bytesOf(text)); }

// The number 2 and the text "2" stand side by side to show that the cell type decides, not the
// look of the value. The last row has two cells, so the written header still announces three
// columns, the width of the longest row.
const std::vector<test::DifRow> kSheet{
    {2.0, std::string("2"), 5.0},
    {std::string("SAY \"HI\""), DifEmpty{}, -1.5e3},
    {DifError{}, 0.25},
};

// The sizes are asserted before any cell is indexed. A failed ASSERT leaves only this helper, so
// the caller's loop still goes on to its next form.
void expectSheet(const dif::Sheet& sheet) {
  ASSERT_EQ(sheet.vectors, 3);
  ASSERT_EQ(sheet.tuples, 3);
  ASSERT_EQ(sheet.rows.size(), 3u);
  ASSERT_EQ(sheet.rows[0].size(), 3u);
  EXPECT_TRUE(sheet.rows[0][0].isNumber());
  EXPECT_EQ(sheet.rows[0][0].number, 2.0);
  EXPECT_TRUE(sheet.rows[0][1].isText());
  EXPECT_EQ(sheet.rows[0][1].text, "2");
  EXPECT_EQ(sheet.rows[1][0].text, "SAY \"HI\"");
  EXPECT_TRUE(sheet.rows[1][1].empty());
  EXPECT_EQ(sheet.rows[1][2].number, -1500.0);
  // A row may end early; an error value reads as an empty cell.
  ASSERT_EQ(sheet.rows[2].size(), 2u);
  EXPECT_TRUE(sheet.rows[2][0].empty());
  EXPECT_EQ(sheet.rows[2][1].number, 0.25);
}

TEST(DifFile, ReadsTheFormsSpreadsheetsWrite) {
  struct Case {
    const char* what;
    test::DifForm form;
  };
  const Case cases[] = {
      {"LibreOffice: LF line ends", test::libreOfficeForm()},
      {"DOS: CR LF, Ctrl-Z, LABEL and COMMENT items", test::dosForm()},
      {"vectors and tuples exchanged under a TABLE string beginning with E", {"\n", "EXCEL", false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSheet(read(test::difText(kSheet, c.form)));
  }
}

// A file LibreOffice Calc saved: its TABLE string is the sheet's name.
TEST(DifFile, ReadsAFileSavedByLibreOffice) {
  // The path starts at LR_SOURCE_DIR, so the sample is found whatever folder the tests run in.
  const std::string text = test::readHostFile(std::filesystem::path(LR_SOURCE_DIR) / "tests/data/libreoffice_sample.dif");
  const dif::Sheet sheet = read(text);
  EXPECT_EQ(sheet.table, "t");
  ASSERT_EQ(sheet.rows.size(), 3u);
  EXPECT_EQ(sheet.rows[0][0].number, 2.0);
  EXPECT_EQ(sheet.rows[0][1].text, "2ABC");
  EXPECT_EQ(sheet.rows[1][0].text, "SAY \"HI\"");
  EXPECT_TRUE(sheet.rows[1][1].empty());
  EXPECT_EQ(sheet.rows[1][2].number, -1500.0);
  EXPECT_TRUE(sheet.rows[2][0].empty());
  EXPECT_EQ(sheet.rows[2][1].number, 0.25);
  EXPECT_TRUE(sheet.rows[2][2].empty());
}

// A sheet named "Expenses" gives a TABLE string beginning with "E"; its
// header's own order is the one that fits the data.
TEST(DifFile, SheetNameBeginningWithEKeepsTheHeadersOrderWhenOnlyThatFits) {
  test::DifForm form;
  form.table = "Expenses";
  // The header says 3 vectors and 2 tuples, and the data holds 2 rows of 3 cells. Exchanged, it
  // would mean 3 rows of 2 cells, which the data contradicts, so the counts must stay as written.
  const dif::Sheet sheet = read(test::difText({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}}, form));
  EXPECT_EQ(sheet.vectors, 3);
  EXPECT_EQ(sheet.tuples, 2);
  EXPECT_EQ(sheet.rows[1][2].number, 6.0);
}

TEST(DifFile, ReadsBareStringsTrueAndNotAvailable) {
  // One row holds three special cells: a string without quotes, TRUE carrying the number 1, and
  // NA, which must read as empty although its numeric field is 0. The text after EOD must be
  // ignored.
  const dif::Sheet sheet = read(
      "TABLE\n0,1\n\"\"\nVECTORS\n0,3\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n"
      "-1,0\nBOT\n1,0\nBARE TEXT\n0,1\nTRUE\n0,0\nNA\n-1,0\nEOD\nanything after EOD");
  ASSERT_EQ(sheet.rows.size(), 1u);
  EXPECT_EQ(sheet.rows[0][0].text, "BARE TEXT");
  EXPECT_EQ(sheet.rows[0][1].number, 1.0);
  EXPECT_TRUE(sheet.rows[0][2].empty());
}

TEST(DifFile, NamesWhereAFileIsMalformed) {
  const std::string good = test::difText(kSheet);
  // The good text is copied for each case and stays intact. replacedOnce throws when the pattern
  // is absent, so a case cannot quietly test an undamaged file.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    return test::replacedOnce(good, from, to);
  };
  // Lines, rows and columns count from 1. Column 0 means the fault belongs to no single cell, and
  // row 0 that it lies outside the data rows.
  struct Case {
    const char* what;
    std::string text;
    int line;
    int row;
    int column;
  };
  const Case cases[] = {
      {"cut short inside the data", good.substr(0, good.find("0,0.25")), 33, 3, 2},
      {"EOD before the last row", replaced("-1,0\nBOT\n0,0\nERROR", "-1,0\nEOD\n0,0\nERROR"), 30, 2, 0},
      {"a number that cannot be read", replaced("0,-1500", "0,-15x0"), 27, 2, 3},
      {"a quoted string not closed", replaced("\"2\"", "\"2"), 18, 1, 2},
      {"a value indicator that is unknown", replaced("0,5\nV", "0,5\nW"), 20, 1, 3},
      {"a cell type that is unknown", replaced("0,5\nV", "2,5\nV"), 20, 1, 3},
      {"more cells than columns", replaced("0,5\nV", "0,5\nV\n0,6\nV"), 22, 1, 4},
      {"more rows than announced", replaced("TUPLES\n0,3", "TUPLES\n0,2"), 30, 3, 0},
      {"no TUPLES item", replaced("TUPLES\n0,3\n\"\"\n", ""), 9, 0, 0},
      {"a cell before the first BOT", replaced("-1,0\nBOT\n0,2", "0,2"), 14, 1, 1},
      {"an empty file", "", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read(c.text);
      // Reached only when no exception came; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "read without a fault";
    } catch (const dif::ReadError& error) {
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_EQ(error.row(), c.row) << error.what();
      EXPECT_EQ(error.column(), c.column) << error.what();
    }
  }
}

}  // namespace
}  // namespace lr
