#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/yield_series.h"
#include "shared/screen_conventions.h"
#include "shared/session.h"

// The screens the yield analyses share: the F10 way back to their menu, the
// parameter page of the sale value, the run questions, the report heading,
// the pages of report lines and printing them.
namespace lr::yield {

// F10 during an analysis: back to the yield analyses menu.
class AnalysisStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "analysis stopped with F10"; }
};

// Arms F10 for the life of an analysis.
class StopKey {
 public:
  explicit StopKey(Session& session);
  ~StopKey();
  StopKey(const StopKey&) = delete;
  StopKey& operator=(const StopKey&) = delete;

 private:
  Session& session_;
};

// The answers of the questions asked when the data are read.
struct DataAnswers {
  bool grossed_by_lag_vacancy = false;
  bool less_capital_items = false;
};

// "Yield Analyses" under the product title.
void yieldHeader(Session& session);

// A number typed into a field drawn with its fill at (row, column): nothing
// for an empty entry (always taken).
std::optional<double> typedNumber(Session& session, int row, int column, int width, int fillIndex, CharClass charClass);

// "Okay? [ ] Yes" / "[ ] No" on rows 20 and 21; true for Yes.
bool okay(Session& session);

// The name of the month at whose end sales occur for a purchase in month
// 1..12: "December" for January, "January" for February, ...
std::string_view saleMonthName(int purchaseMonth);

// The parameter page: the sale price basis, the reversion basis, the cap
// rate and the cost of sales, confirmed with "Okay?". Writes the yield
// parameters when they changed (entry_mode 1). Returns the settings.
ReversionSettings parameterPage(Session& session, const DataAnswers& answers, int purchaseMonth);

// The compounding, the leverage (asked only when `askLeverage`) and
// "Okay?"; nothing when No asks for the run again.
struct RunAnswers {
  Compounding compounding = Compounding::MONTHLY;
  bool leveraged = false;
};
std::optional<RunAnswers> compoundingAndLeverage(Session& session, bool askLeverage);

// The purchase date on row 6 ("Date: ##/###" at column 43, the window's
// start shown and taken for an empty entry); a date before the window's
// start is refused with its message on row 9. Returns the purchase month.
MonthIndex askPurchaseDate(Session& session, const YieldSeries& series);
// "Holding period __ years" on row 7: 1 to the whole years of the window.
int askHoldingPeriod(Session& session, const YieldSeries& series);

// A month index as "##/###": month and year minus 1900.
std::string monthText(MonthIndex m, int startYear);
int monthOf(MonthIndex m);
int yearOf(MonthIndex m, int startYear);  // minus 1900

// The heading of the analyses' reports: the title and the project title
// centred around `column` on row 1, the revision stamp and the date as the
// configuration asks on row 2.
void reportHeading(Session& session, std::string_view title, int column);

// Prints screen rows 1..lastRow and the lines, then a form feed. False
// when the printer is not ready (shown on row 25).
bool printReport(Session& session, int lastScreenRow, const std::vector<std::string>& lines);

// Shows lines from row 9 at a column, thirteen to a screen: before the
// 14th, 27th, ... "PRESS ANY KEY TO CONTINUE......" waits on row 23 and rows
// 9..23 are cleared.
void showLines(Session& session, int column, const std::vector<std::string>& lines);

// "Press P to direct to printer, any other key to Screen...." on row 25 with
// a beep; true for P.
bool printerAsked(Session& session);

}  // namespace lr::yield
