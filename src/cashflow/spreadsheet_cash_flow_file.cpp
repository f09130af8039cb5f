/*
 * Turns projection records and monthly loan rows into comma-separated text lines, each with a row
 * code, a quoted label and one amount per year. Loan months are first gathered into analysis
 * years; the text builder then writes the header line and calls block once or twice over the same
 * data with different year ranges. Within a block the records keep their file order, except that
 * vacancy, capital items and alterations are held back and written at a later place, with the loan
 * rows last.
 */
#include "cashflow/spreadsheet_cash_flow_file.h"

#include <algorithm>
#include <optional>

#include "compute/monthly_files.h"
#include "shared/text_format.h"

namespace lr {

namespace {

constexpr int kBlockYears = 19;
constexpr std::size_t kMostLoanRows = 18;

// The spreadsheet row of a projection record; nullopt for a record the file
// does not take.
std::optional<int> spreadsheetRowOf(int code) {
  if (code >= 1840 && code <= 2041) return 20;
  if (code == 2045) return 25;
  if (code >= 2130 && code <= 2240) return 30;
  if (code == 2380) return 40;
  if (code == 2382) return 45;
  if (code == 2505) return 47;
  if (code >= 2640 && code <= 2658) return 50;
  if (code >= 2820 && code <= 3071) return 80;
  if (code == 3100) return 90;
  return std::nullopt;
}

// Years outside the amounts are written as 0, so rows of one block have the same number of columns
// even when a record is short.
std::string spreadsheetRow(int row, const std::string& label, const std::vector<double>& amounts, int fromYear,
                           int toYear) {
  std::string text = formatTemplate(row < 100 ? "##" : "###", row) + ",\"" + projectionLabel(label) + "\"";
  for (int y = fromYear; y <= toYear; ++y) {
    appendAmount(text, y >= 1 && y <= static_cast<int>(amounts.size()) ? amounts[static_cast<std::size_t>(y - 1)] : 0.0);
  }
  return text + "\r\n";
}

std::string block(const ProjectionFileContent& projection, const std::vector<SpreadsheetLoanRow>& loanRows,
                  int yearOffset, int fromYear, int toYear) {
  std::string text;
  // Record 2440 waits here until rows 47 and 50 are out: records 2440, 2505, 2640, 2820 come out
  // as rows 47, 50, 70, 80. The pointer refers into projection.lines, which stays unchanged
  // throughout.
  const ProjectionLine* heldVacancy = nullptr;
  std::vector<double> capitalItems(static_cast<std::size_t>(projection.header.years), 0.0);
  bool capitalRead = false;
  const ProjectionLine* alterations = nullptr;
  const auto releaseVacancy = [&] {
    if (heldVacancy) text += spreadsheetRow(70, heldVacancy->label, heldVacancy->amounts, fromYear, toYear);
    heldVacancy = nullptr;
  };
  for (const ProjectionLine& record : projection.lines) {
    const bool passesVacancy = record.code == 2505 || (record.code >= 2640 && record.code <= 2658);
    // Must run before the record itself is handled, so that row 70 precedes it and a further 2440
    // does not overwrite one still held.
    if (!passesVacancy) releaseVacancy();
    if (record.code == 2440) {
      heldVacancy = &record;
    } else if (record.code == 3090) {
      alterations = &record;
    } else if (record.code >= 3110) {
      // Set apart from the sums, so that row 91 is written even when its items add up to 0, and
      // left out when there are none.
      capitalRead = true;
      for (std::size_t y = 0; y < capitalItems.size() && y < record.amounts.size(); ++y) capitalItems[y] += record.amounts[y];
    } else if (const std::optional<int> row = spreadsheetRowOf(record.code)) {
      text += spreadsheetRow(*row, record.label, record.amounts, fromYear, toYear);
    }
  }
  // Covers records that end while the vacancy is still held.
  releaseVacancy();
  if (capitalRead) text += spreadsheetRow(91, "CAPITAL IMPRVMNTS ", capitalItems, fromYear, toYear);
  if (alterations) text += spreadsheetRow(95, "ALTERATIONS       ", alterations->amounts, fromYear, toYear);
  for (const SpreadsheetLoanRow& loan : loanRows) {
    std::vector<double> byProjectionYear;
    for (int y = 1; y <= projection.header.years; ++y) {
      // With a yearOffset of 2, projection year 1 reads loan.years[2], analysis year 3. Years
      // beyond the analysis give 0.
      const int analysisYear = yearOffset + y;
      byProjectionYear.push_back(analysisYear >= 1 && analysisYear <= kAnalysisYearCount
                                     ? loan.years[static_cast<std::size_t>(analysisYear - 1)]
                                     : 0.0);
    }
    text += spreadsheetRow(loan.code, loan.label, byProjectionYear, fromYear, toYear);
  }
  return text;
}

}  // namespace

std::vector<SpreadsheetLoanRow> spreadsheetLoanRows(const std::vector<LoanFileRow>& rows, MonthIndex first,
                                                    const AnalysisCalendar& calendar) {
  std::vector<SpreadsheetLoanRow> gathered;
  for (const LoanFileRow& row : rows) {
    int code = 0;
    switch (row.code) {
      case 10: code = 100; break;
      case 20: code = 110; break;
      case 22: code = 120; break;
      case 25: code = 130; break;
      case 30: code = 140; break;
      default: continue;
    }
    // Tested after the code switch, so rows of other codes do not use up the limit.
    if (gathered.size() >= kMostLoanRows) break;
    SpreadsheetLoanRow loan;
    loan.code = code;
    loan.label = row.label;
    for (std::size_t j = 0; j < row.amounts.size(); ++j) {
      const int year = calendar.yearOfMonth(first + static_cast<int>(j));
      if (year < 1 || year > kAnalysisYearCount) continue;
      double& value = loan.years[static_cast<std::size_t>(year - 1)];
      // A balance is overwritten month by month, the others add up: 500, 480, 460 in one year
      // leave 460 for code 140 but 1440 for code 100.
      value = code == 140 ? row.amounts[j] : value + row.amounts[j];
    }
    gathered.push_back(std::move(loan));
  }
  return gathered;
}

std::string spreadsheetCashFlowFileName(const SharedState& state, const std::string& name) {
  return state.data_drive + name + "CF.PRN";
}

std::string spreadsheetCashFlowText(const ProjectionFileContent& projection, bool fiscalYears,
                                    const std::vector<SpreadsheetLoanRow>& loanRows, int yearOffset) {
  const ProjectionHeader& header = projection.header;
  // Year, month and day 1 are packed into one number: year 92 and month 3 give 920301.
  std::string text = "10,\"" + quotable(header.title) + "\",\"" + quotable(header.subtitle) + "\"," +
                     formatTemplate("#######_,##_,", header.first_year * 10000 + header.first_month * 100 + 1,
                                    header.years) +
                     (fiscalYears ? "\"F\"" : "\"C\"") + "\r\n";
  text += block(projection, loanRows, yearOffset, 1, std::min(header.years, kBlockYears));
  // A projection of 25 years gets years 1 to 19 above and 20 to 25 here, with the same row codes
  // again.
  if (header.years > kBlockYears) text += block(projection, loanRows, yearOffset, kBlockYears + 1, header.years);
  return text;
}

}  // namespace lr
