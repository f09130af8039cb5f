#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "compute/monthly_cash_flow_file.h"
#include "shared/shared_state.h"

// The import files for the outside cash-flow product: a project's
// <data drive><designator>.$LL built from its monthly cash-flow and
// depreciation files, and the consolidated file of several projects. Their
// rows have the form of the monthly cash-flow file's rows.
namespace lr {

// The three answers of the header: the property type ("O" office, "R"
// retail, "H" hotel, "A" apartment, "M" mixed use, "C" consolidated), the
// expense detail ("I" itemized, "T" totaled, "N" summarized NOI) and the
// free-rent treatment ("E" expensed, "A" amortized).
struct ImportHeaderLetters {
  char property_type = 'O';
  char expense_detail = 'T';
  char free_rent_treatment = 'A';
};

// "10,", the quoted 36-character title, the start year (four digits), month,
// months and fiscal offset with "_,####_,##_,###_,##_," and the three
// letters, each in double quotes.
std::string importHeaderLine(std::string_view title, int startYear, int startMonth, int months, int fiscalOffset,
                             const ImportHeaderLetters& letters);

// The fiscal offset of the header: start month - 1 for fiscal years, else 12.
int importFiscalOffset(bool fiscalYears, int startMonth);

// <data drive><name>.$LL.
std::string transferImportFileName(const SharedState& state, std::string_view name);

// The whole import file of a project: the header line, the rows of its
// monthly cash-flow file and then those of its depreciation file, each with
// the header's T amounts written again by the AmountList rule.
std::string transferImportFile(std::string_view title, const CashFlowFileHeader& source, int fiscalOffset,
                               const ImportHeaderLetters& letters, const std::vector<CashFlowRow>& cashFlowRows,
                               const std::vector<CashFlowRow>& depreciationRows);

}  // namespace lr
