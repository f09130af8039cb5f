/*
 * Builds the name and the text of an import file in memory; reading and writing are left to the
 * caller. transferImportFile puts the line from importHeaderLine before the cash-flow rows and the
 * depreciation rows, each in the order given. The fiscal offset is passed in, so
 * importFiscalOffset has to be called first.
 */
#include "cashflow/transfer_import_file.h"

#include <algorithm>

#include "shared/text_format.h"

namespace lr {

std::string importHeaderLine(std::string_view title, int startYear, int startMonth, int months, int fiscalOffset,
                             const ImportHeaderLetters& letters) {
  std::string padded = quotable(std::string(title));
  // Padding after quotable fixes the title at 36 characters whatever length quotable returns;
  // longer ones are cut.
  padded.resize(36, ' ');
  const auto quoted = [](char letter) { return "\"" + std::string(1, letter) + "\""; };
  return "10,\"" + padded + "\"" +
         formatTemplate("_,####_,##_,###_,##_,", startYear, startMonth, months, fiscalOffset) +
         quoted(letters.property_type) + "," + quoted(letters.expense_detail) + "," +
         quoted(letters.free_rent_treatment) + "\r\n";
}

// With fiscal years a start in April gives 4 - 1 = 3, one in January 0.
int importFiscalOffset(bool fiscalYears, int startMonth) { return fiscalYears ? startMonth - 1 : 12; }

std::string transferImportFileName(const SharedState& state, std::string_view name) {
  return state.data_drive + std::string(name) + ".$LL";
}

std::string transferImportFile(std::string_view title, const CashFlowFileHeader& source, int fiscalOffset,
                               const ImportHeaderLetters& letters, const std::vector<CashFlowRow>& cashFlowRows,
                               const std::vector<CashFlowRow>& depreciationRows) {
  std::string text = importHeaderLine(title, source.start_year + 1900, source.start_month, source.months, fiscalOffset,
                                      letters);
  for (const std::vector<CashFlowRow>* rows : {&cashFlowRows, &depreciationRows}) {
    for (const CashFlowRow& row : *rows) text += transferRow(row.code, row.label, row.amounts);
  }
  return text;
}

}  // namespace lr
