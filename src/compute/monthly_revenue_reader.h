#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/analysis_calendar.h"

// The monthly revenue file FLX.INP as its readers take it back, line by
// line: long lines of codes 1 to 19 with their monthly amounts, short lines
// of codes 20 and 21 with their one amount.
namespace lr {

class OpenFile;
class WorkerPool;

// The fields of a line before its amounts.
struct MonthlyRevenueFields {
  int tenant = 0;
  int code = 0;
  int field3 = 0;   // LeaseTermId, or the recovery method on codes 4..15
  int field4 = 0;   // RecoveryIdentifier on codes 4..14
  MonthIndex first = 0;
  MonthIndex last = 0;

  bool isShort() const { return code == 20 || code == 21; }
};

struct MonthlyRevenueLine : MonthlyRevenueFields {
  // Long lines: the amounts of months first..last; short lines: one amount.
  std::vector<double> amounts;

  // The amount of month m of a long line; 0 outside first..last.
  double amountIn(MonthIndex m) const;
};

// A line whose amounts stay in the reader that read it, until it reads the
// next line.
struct MonthlyRevenueLineView : MonthlyRevenueFields {
  std::span<const double> amounts;
};

// Reads the lines of a file in order, from its whole content or from the
// open file. A line that is not a
// revenue line (numbers missing or not numbers, a tenant outside 1..400, a
// code outside 1..21, months outside the arrays, a count of amounts that
// does not match its months) is error 62 naming the line, so that nothing
// read from it indexes an array.
//
// The text is parsed in chunks of whole lines, a few chunks ahead of the
// line handed out; with a pool of threads the chunks ahead are parsed on
// it while the reader's user works through the lines before them (a chunk
// no thread has begun when it is reached is parsed by the reader). The lines,
// their numbers and the error of a bad line are the same either way: a bad
// line is error 62 when it is reached, after every line before it.
class MonthlyRevenueReader {
 public:
  explicit MonthlyRevenueReader(std::string content);
  // `wantedCode`: only lines of that code are read whole; a line of another
  // code comes back with its tenant and code alone (no amounts) and
  // unchecked beyond them, for a reader that needs one kind of line.
  // `pool` (when given) must outlive the reader.
  MonthlyRevenueReader(std::string content, std::optional<int> wantedCode, WorkerPool* pool);
  // The same read from an open file that nothing writes meanwhile, a block
  // at a time by the tasks that parse the blocks, instead of from its whole
  // content.
  MonthlyRevenueReader(std::unique_ptr<OpenFile> file, std::optional<int> wantedCode, WorkerPool* pool);
  MonthlyRevenueReader(MonthlyRevenueReader&&) noexcept;
  MonthlyRevenueReader& operator=(MonthlyRevenueReader&&) noexcept;
  ~MonthlyRevenueReader();

  // The next line; nullopt at the end of the file.
  std::optional<MonthlyRevenueLine> next();
  // The same without a copy of the amounts.
  std::optional<MonthlyRevenueLineView> nextView();
  // The number of the line last read, from 1.
  int lineNumber() const { return lineNumber_; }

 private:
  struct Reading;
  MonthlyRevenueReader(std::optional<int> wantedCode, WorkerPool* pool);

  std::unique_ptr<Reading> reading_;
  int lineNumber_ = 0;
};

// The fields of one line of text; nullopt when it is not a revenue line.
std::optional<MonthlyRevenueLine> parseMonthlyRevenueLine(std::string_view line);

}  // namespace lr
