#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/analysis_calendar.h"

// The monthly revenue file FLX.INP as its readers take it back, line by
// line: long lines of codes 1 to 19 with their monthly amounts, short lines
// of codes 20 and 21 with their one amount.
namespace lr {

struct MonthlyRevenueLine {
  int tenant = 0;
  int code = 0;
  int field3 = 0;   // LeaseTermId, or the recovery method on codes 4..15
  int field4 = 0;   // RecoveryIdentifier on codes 4..14
  MonthIndex first = 0;
  MonthIndex last = 0;
  // Long lines: the amounts of months first..last; short lines: one amount.
  std::vector<double> amounts;

  bool isShort() const { return code == 20 || code == 21; }
  // The amount of month m of a long line; 0 outside first..last.
  double amountIn(MonthIndex m) const;
};

// Reads the lines of a whole file's content in order. A line that is not a
// revenue line (numbers missing or not numbers, a tenant outside 1..400, a
// code outside 1..21, months outside the arrays, a count of amounts that
// does not match its months) is error 62 naming the line, so that nothing
// read from it indexes an array.
class MonthlyRevenueReader {
 public:
  explicit MonthlyRevenueReader(std::string content);

  // The next line; nullopt at the end of the file.
  std::optional<MonthlyRevenueLine> next();
  // The next line, read whole only when its code is `wantedCode`: a line of
  // another code comes back with its tenant and code alone (no amounts) and
  // unchecked beyond them, for a reader that needs one kind of line.
  std::optional<MonthlyRevenueLine> next(int wantedCode);
  // The number of the line last read, from 1.
  int lineNumber() const { return lineNumber_; }

 private:
  std::optional<MonthlyRevenueLine> read(std::optional<int> wantedCode);

  std::string content_;
  std::size_t position_ = 0;
  int lineNumber_ = 0;
};

// The fields of one line of text; nullopt when it is not a revenue line.
std::optional<MonthlyRevenueLine> parseMonthlyRevenueLine(std::string_view line);

}  // namespace lr
