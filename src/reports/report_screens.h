#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_revenue_reader.h"
#include "shared/report_framework.h"

// Screens that several tenant reports show around their questions: the note
// that the monthly revenue file must exist, the message that it is missing,
// and the asking of a number of a few digits in a field of fill blocks.
namespace lr::report_screens {

// The note lines from (row, column), the legend on row 25, a beep and one key.
void noteAndKey(ReportFramework& report, int row, int column, const std::vector<std::string>& lines,
                const std::string& legend);

// The monthly revenue file of the project when it exists and holds a line;
// otherwise the two message lines from (row, column) with "[ANY KEY] =
// Return to Report Menu", a beep and one key, and nullopt.
std::optional<MonthlyRevenueReader> openMonthlyRevenue(ReportFramework& report, int row, int column,
                                                       const std::string& first, const std::string& secondAfterName);

// A whole number of up to `width` digits typed at (row, column) over fill
// blocks, asked again until it lies in lowest..highest; the positions behind
// an accepted number are blanked.
int askNumber(ReportFramework& report, int row, int column, int width, int lowest, int highest);

// A report title typed at (row, column): 36 characters of any printable
// kind; an empty entry keeps the current title. Returns it blank-padded to 36.
std::string typedTitle(ReportFramework& report, int row, int column, std::string current);

// A Yes/No box pair drawn as the two texts at (row, column) and the row
// below, the boxes at boxColumn; true for the first.
bool twoBoxes(ReportFramework& report, int row, int column, const std::string& first, const std::string& second,
              int boxColumn);

}  // namespace lr::report_screens
