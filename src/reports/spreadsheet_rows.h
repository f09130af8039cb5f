#pragma once

#include <string>

// The rows of the spreadsheet import files of the tenant reports: dates as
// day numbers counted from 1900 as spreadsheet programs count them, and the
// tenant fields every row starts with.
namespace lr::spreadsheet_rows {

// The day number of the first (or, for `endOfMonth`, the last) day of month
// `month` of year `year` (minus 1900): every year divisible by 4 (1900
// included) has 366 days, February 29 of them. 1 January 1990 is 32874.
int dayNumber(int year, int month, bool endOfMonth);

// "###" with the tenant number, then ,"suite" (8 characters) and ,"name"
// (18 characters); a double quote inside suite or name becomes a single one.
std::string tenantFields(int tenantNumber, const std::string& suite, const std::string& name);

// A whole number held to what a numeric field of `positions` holds (sign
// included), so that it never overflows its column.
double heldToField(double value, int positions);

}  // namespace lr::spreadsheet_rows
