#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_cash_flow_file.h"
#include "compute/monthly_revenue_reader.h"
#include "platform/dos_error.h"
#include "platform/worker_pool.h"
#include "tenants/tenant_file.h"
#include "test_support.h"

namespace lr {
namespace {

// A file of many lines, several times the text one task parses: long lines
// of 24 months whose fields and amounts follow from their place in the file,
// with an empty line after every 97th line and a Ctrl-Z at the end. A line
// listed in `bad` has a letter where its last amount belongs.
struct ManyLines {
  struct Expected {
    int lineNumber;  // in the file, from 1
    int tenant;
    int field4;
    int first;
    double firstAmount;
  };
  std::string text;
  std::vector<Expected> lines;
  int lineCount = 0;

  explicit ManyLines(const std::vector<int>& bad = {}) {
    for (int i = 0; i < 3000; ++i) {
      Expected line{++lineCount, i % 400 + 1, i % 999, 1 + i % 300, 1000.0 * i};
      std::string amounts;
      for (int k = 0; k < 24; ++k) amounts += ", " + std::to_string(1000 * i + k);
      if (std::find(bad.begin(), bad.end(), line.lineNumber) != bad.end()) amounts.back() = 'x';
      text += std::to_string(line.tenant) + ", 1, 0," + std::to_string(line.field4) + "," +
              std::to_string(line.first) + "," + std::to_string(line.first + 23) + amounts + "\r\n";
      lines.push_back(line);
      if (i % 97 == 96) {
        text += "\r\n";
        ++lineCount;
      }
    }
    text += "\x1a";
    ++lineCount;
  }
};

void expectLine(const MonthlyRevenueLine& line, const ManyLines::Expected& expected) {
  EXPECT_EQ(line.tenant, expected.tenant);
  EXPECT_EQ(line.code, 1);
  EXPECT_EQ(line.field4, expected.field4);
  EXPECT_EQ(line.first, expected.first);
  EXPECT_EQ(line.last, expected.first + 23);
  ASSERT_EQ(line.amounts.size(), 24u);
  EXPECT_EQ(line.amounts.front(), expected.firstAmount);
  EXPECT_EQ(line.amounts.back(), expected.firstAmount + 23);
}

TEST(MonthlyRevenueReader, EveryLineInOrderWithItsNumberWithAnyNumberOfThreads) {
  const ManyLines file;
  for (int threads : {0, 1, 3, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    WorkerPool pool(threads);
    MonthlyRevenueReader reader(file.text, std::nullopt, &pool);
    for (const ManyLines::Expected& expected : file.lines) {
      const std::optional<MonthlyRevenueLine> line = reader.next();
      ASSERT_TRUE(line);
      expectLine(*line, expected);
      ASSERT_EQ(reader.lineNumber(), expected.lineNumber);
    }
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.lineNumber(), file.lineCount);
  }
  // The reader without a pool, and the lines read in place.
  MonthlyRevenueReader reader(file.text);
  MonthlyRevenueReader inPlace(file.text, std::nullopt, nullptr);
  for (const ManyLines::Expected& expected : file.lines) {
    const std::optional<MonthlyRevenueLine> line = reader.next();
    const std::optional<MonthlyRevenueLineView> view = inPlace.nextView();
    ASSERT_TRUE(line && view);
    expectLine(*line, expected);
    EXPECT_EQ(view->field4, expected.field4);
    EXPECT_EQ(std::vector<double>(view->amounts.begin(), view->amounts.end()), line->amounts);
  }
  EXPECT_FALSE(reader.next());
  EXPECT_FALSE(inPlace.nextView());
}

// Read from the open file a block at a time, the lines are those of its
// content: a line longer than a block, a last line without its line end,
// and (after a first line of 65,535 blanks) a line end that is the last
// byte of a block among them.
TEST(MonthlyRevenueReader, AnOpenFileReadsAsItsContent) {
  ManyLines many;
  const std::size_t middle = many.text.find('\n', many.text.size() / 2) + 1;
  many.text.insert(middle, std::string(100000, ' ') + "\r\n");
  many.text += "\r\n  9, 1, 0, 0, 1, 1, 77";
  for (const std::size_t blanks : {0u, 65535u}) {
    ManyLines file = many;
    if (blanks > 0) {
      file.text.insert(0, std::string(blanks, ' ') + "\n");
      ++file.lineCount;
    }
    test::TestMachine m;
    m.drives.replaceText("C:AB12FLX.INP", file.text);
    for (int threads : {0, 3}) {
      SCOPED_TRACE(std::to_string(blanks) + " blanks, " + std::to_string(threads) + " threads");
      WorkerPool pool(threads);
      MonthlyRevenueReader fromFile(m.drives.open("C:AB12FLX.INP", OpenMode::EXISTING), std::nullopt, &pool);
      MonthlyRevenueReader fromContent(file.text);
      std::size_t lines = 0;
      while (const std::optional<MonthlyRevenueLine> expected = fromContent.next()) {
        const std::optional<MonthlyRevenueLineView> line = fromFile.nextView();
        ASSERT_TRUE(line);
        EXPECT_EQ(fromFile.lineNumber(), fromContent.lineNumber());
        EXPECT_EQ(line->tenant, expected->tenant);
        EXPECT_EQ(std::vector<double>(line->amounts.begin(), line->amounts.end()), expected->amounts);
        ++lines;
      }
      EXPECT_FALSE(fromFile.nextView());
      EXPECT_EQ(lines, file.lines.size() + 1);
      EXPECT_EQ(fromFile.lineNumber(), file.lineCount + 2);
    }
  }
}

// The first bad line in the file is the error, after every line before it,
// however far ahead the threads have read; reading stops there, and the
// reader can go while its threads are still at work.
TEST(MonthlyRevenueReader, TheFirstBadLineIsTheErrorWithItsNumber) {
  const int firstBad = 2324;
  const ManyLines file({firstBad, 2829});
  for (int threads : {0, 3, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    WorkerPool pool(threads);
    MonthlyRevenueReader reader(file.text, std::nullopt, &pool);
    std::size_t read = 0;
    try {
      while (const std::optional<MonthlyRevenueLine> line = reader.next()) {
        ASSERT_LT(read, file.lines.size());
        expectLine(*line, file.lines[read]);
        ++read;
      }
      ADD_FAILURE() << "no error";
    } catch (const DosError& error) {
      EXPECT_EQ(error.number(), dos::kInputPastEnd);
      EXPECT_EQ(error.place(), "line 2324 of the monthly revenue file");
    }
    // Line 2324 is the 2301st line of amounts: 23 empty lines come before it.
    EXPECT_EQ(read, 2300u);
    EXPECT_EQ(reader.lineNumber(), firstBad);
  }
  // A bad line on its own, the last of a file without a line end.
  MonthlyRevenueReader last("  1, 1, 0, 1, 1, 1, 5\r\n\r\n  1, 1, 0, 1, 1, 2, 5");
  EXPECT_TRUE(last.next());
  EXPECT_THROW(last.next(), DosError);
  EXPECT_EQ(last.lineNumber(), 3);
}

// With a wanted code, lines of other codes come back with their tenant and
// code alone, whatever follows them; a damaged line of the wanted code is
// the error.
TEST(MonthlyRevenueReader, AWantedCodeReadsOtherLinesByTheirHeadAlone) {
  const std::string text =
      "  7, 1, 0, 1, 1, 2, 10, 20\r\n"
      "  7, 3, not numbers\r\n"
      "  7,21, 0, 4, 15, 1234\r\n"
      "  8,21, 0, 4\r\n";
  for (int threads : {0, 2}) {
    WorkerPool pool(threads);
    MonthlyRevenueReader reader(text, 21, &pool);
    std::optional<MonthlyRevenueLineView> line = reader.nextView();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tenant, 7);
    EXPECT_EQ(line->code, 1);
    EXPECT_EQ(line->first, 0);
    EXPECT_TRUE(line->amounts.empty());
    line = reader.nextView();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->code, 3);
    line = reader.nextView();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->first, 4);
    EXPECT_EQ(line->last, 15);
    EXPECT_EQ(std::vector<double>(line->amounts.begin(), line->amounts.end()), std::vector<double>{1234.0});
    try {
      reader.nextView();
      ADD_FAILURE() << "no error";
    } catch (const DosError& error) {
      EXPECT_EQ(error.place(), "line 4 of the monthly revenue file");
    }
  }
}

// ------------------------------------------------------------ term records

TenantRecord chainRecord(TenantRecordStatus status, int tenantNumber, int next) {
  TenantRecord record;
  record.setStatus(status);
  record.setTenantNumber(tenantNumber);
  record.setNextOption(next);
  return record;
}

// The records of a tenant's terms, each read once: option term 10 x k is
// the k-th option record's, and the walk stops at a link back into the
// chain, at a record that is no option record, and at a link past the file.
TEST(TenantTermRecords, OptionTermsAndTheWalksGuards) {
  test::TestMachine m;
  SharedState& state = m.session.state;
  state.project_designator = "AB12";
  constexpr auto kBase = TenantRecordStatus::BASE_LEASE_RECORD;
  constexpr auto kOption = TenantRecordStatus::OPTION_RECORD;
  // Tenant 1: records 1 -> 2 -> 3 -> back to 1. Tenant 2: record 4 -> 5, a
  // base record. Tenant 3: record 6 -> 99, outside the file.
  const std::vector<TenantRecord> records{
      chainRecord(kBase, 1, 2), chainRecord(kOption, 11, 3), chainRecord(kOption, 12, 1),
      chainRecord(kBase, 2, 5), chainRecord(kBase, 5, 0),    chainRecord(kBase, 3, 99),
  };
  TenantFile file = TenantFile::ofProject(m.session);
  for (std::size_t r = 0; r < records.size(); ++r) file.write(static_cast<int>(r) + 1, records[r]);
  state.tenant_count() = 4;
  state.tenant_order[1] = 1;
  state.tenant_order[2] = 4;
  state.tenant_order[3] = 6;
  state.tenant_order[4] = 7;  // no record of the file

  TenantTermRecords terms(m.session);
  ASSERT_TRUE(terms.moveTo(1));
  EXPECT_EQ(terms.base().tenantNumber(), 1);
  EXPECT_EQ(terms.termRecord(20).tenantNumber(), 12);
  EXPECT_EQ(terms.current().tenantNumber(), 12);
  EXPECT_EQ(terms.termRecord(3).tenantNumber(), 12);  // a renewal: the record read last
  EXPECT_EQ(terms.termRecord(10).tenantNumber(), 11);
  EXPECT_EQ(terms.termRecord(30).tenantNumber(), 11);  // no third option
  EXPECT_EQ(terms.termRecord(0).tenantNumber(), 1);

  ASSERT_TRUE(terms.moveTo(2));
  EXPECT_EQ(terms.termRecord(10).tenantNumber(), 2);  // record 5 is no option
  ASSERT_TRUE(terms.moveTo(3));
  EXPECT_EQ(terms.termRecord(10).tenantNumber(), 3);
  EXPECT_FALSE(terms.moveTo(4));
  EXPECT_FALSE(terms.moveTo(5));
}

}  // namespace
}  // namespace lr
