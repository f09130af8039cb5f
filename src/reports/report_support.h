#pragma once

#include <string>
#include <vector>

#include "shared/analysis_calendar.h"
#include "shared/resident_store.h"
#include "shared/store_map.h"

// Small pieces that several tenant reports share: background series looked
// up by year, dates written as year.month turned into months, per-square-foot
// figures, two-digit years and the column placing of tables.
namespace lr::report_support {

// The value of entry `entry` of a background category in series year `year`
// (held to 1..31); 0 for an entry outside the category.
float seriesValue(const ResidentStore& store, store_map::NoiCategory category, int entry, int year);

// The month of a value year.month (year - 1900 + month / 100), not held to
// the analysis: (INT(v) - startYear) x 12 + INT(fraction x 100 + 0.5).
MonthIndex monthOfDateValue(float value, int startYear);

// A figure per square foot: 0 when the area is 0 (no division by zero).
double perSquareFoot(double value, double area);

// A stored year (year - 1900) in two digits: below 100 as it is, 100 and
// above without the century ("05" for 105).
std::string twoDigitYear(int year);

// The full month names, "JANUARY" .. "DECEMBER" (blank outside 1..12).
std::string monthName(int month);

// Appends a cell so that it ends at `endColumn` (the line's length after
// it); when the line is already too long for it, the cell's leading blanks
// give way (one stays).
void placeCell(std::string& line, const std::string& cell, int endColumn);

// A name for a quoted field of a spreadsheet file: each double quote in it
// becomes a single quote, so that it cannot end the field.
std::string withoutDoubleQuotes(std::string text);

// The page line of reports that repeat the project title on every page:
// the title, then the page template filled with the page number from
// `column` (a template for the report framework's page line).
std::string titledPageLine(const std::string& title, int column, const std::string& pageTemplate);

// The 18-character field of a stored name or label.
std::string nameField(const std::string& text);

}  // namespace lr::report_support
