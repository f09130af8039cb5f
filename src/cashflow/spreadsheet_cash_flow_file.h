#pragma once

#include <string>
#include <vector>

#include "cashflow/projection_file.h"
#include "compute/loan_engine.h"
#include "shared/analysis_calendar.h"

// The spreadsheet cash-flow file <data drive><name>CF.PRN: the projection
// file as numbers-only rows for a spreadsheet's number import, with fixed
// row codes per kind of line and, for a project's own cash flow, its loan
// and participation rows by year.
namespace lr {

// A loan or participation row gathered by analysis year: the month amounts
// summed into their year, or for a balance row (code 30) the year's last
// month.
struct SpreadsheetLoanRow {
  int code = 0;  // 100, 110, 120, 130 or 140
  std::string label;
  std::array<double, kAnalysisYearCount> years{};
};

// The loan file's rows of codes 10, 20, 22, 25 and 30 (in file order) by
// analysis year; month amounts from MonthIndex `first` on.
std::vector<SpreadsheetLoanRow> spreadsheetLoanRows(const std::vector<LoanFileRow>& rows, MonthIndex first,
                                                    const AnalysisCalendar& calendar);

// <data drive><name>CF.PRN
std::string spreadsheetCashFlowFileName(const SharedState& state, const std::string& name);

// The whole file: a block of years 1..19 with the header line, and for a
// longer projection a second block of years 20 on without it. `firstYear`
// is the analysis year of projection year 1 less one.
std::string spreadsheetCashFlowText(const ProjectionFileContent& projection, bool fiscalYears,
                                    const std::vector<SpreadsheetLoanRow>& loanRows, int yearOffset);

}  // namespace lr
