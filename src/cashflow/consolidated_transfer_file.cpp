/*
 * Builds the text of the import file from projects already read, and works out the window of
 * months it covers. Each project's months are moved to their place in that window, so projects
 * with different starting dates line up in the same columns. Rows are written by code position
 * first and by project second; a summarized file puts computed NOI rows ahead of the remaining
 * ones. No files or screens are touched here, and the window must be settled before the text is
 * built.
 */
#include "cashflow/consolidated_transfer_file.h"

#include <algorithm>
#include <array>

#include "shared/text_format.h"

namespace lr {

namespace {

// The order here is the order of rows in the file. Positions up to kLastCashFlowPosition are
// looked up in a project's cash-flow rows, later ones in its depreciation rows, so inserting a
// code shifts that border.
constexpr std::array<int, kConsolidationRows> kCodes{
    20,  25,  30,  40,  45,  50,  70,  80,  90,  91,  92,  93,  95,  97,  98,  99,  102, 103, 104, 105,
    106, 107, 108, 109, 110, 112, 113, 114, 116, 117, 118, 119, 120, 121, 122, 124, 134, 136, 138, 140};

// Position 9 is code 90: a summarized file leaves out the detail of codes 20 to 80, which its NOI
// rows replace.
constexpr int kSummarizedFirstPosition = 9;
constexpr int kProjectListCode = 11;

// Undoes index = 12 * year + month. Taking 1 off first keeps December in its year: 1092 gives year
// 90, month 12, where a plain division would give year 91, month 0.
ConsolidationMonth monthOfIndex(int index) { return {(index - 1) / 12, (index - 1) % 12 + 1}; }

// The row of a project placed into the window.
std::string placedRow(int code, const std::string& label, const std::vector<double>& amounts,
                      const ConsolidatedProject& project, const ConsolidationWindow& window) {
  // Starts from zeros, so window months the project does not reach are written as 0, and its
  // months outside the window are dropped.
  std::vector<double> placed(static_cast<std::size_t>(window.months()), 0.0);
  for (std::size_t j = 1; j <= amounts.size(); ++j) {
    const int m = project.windowMonthOf(static_cast<int>(j), window);
    if (m >= 1 && m <= window.months()) placed[static_cast<std::size_t>(m - 1)] = amounts[j - 1];
  }
  return transferRow(code, label, placed);
}

// Four characters, a blank and at most 13 of the source label make 18, the width of the summarized
// labels.
std::string projectLabel(const std::string& designator, const std::string& sourceLabel) {
  return designator + " " + sourceLabel.substr(0, 13);
}

// Overwrites the leading blanks; the labels passed in start with five, so one stays between a
// four-character designator and the text.
std::string withDesignator(std::string label, const std::string& designator) {
  label.replace(0, designator.size(), designator);
  return label;
}

}  // namespace

// position counts from 1 to kConsolidationRows and is not checked.
int consolidationCode(int position) { return kCodes[static_cast<std::size_t>(position - 1)]; }

// The - 1 counts the first month in: 12 months from July 1990 end in June 1991.
ConsolidationMonth ConsolidatedProject::last() const { return monthOfIndex(start().index() + header.months - 1); }

// Sharing a single month is enough, as both ends are included.
bool ConsolidatedProject::overlaps(const ConsolidationWindow& window) const {
  return start().index() <= window.end.index() && last().index() >= window.begin.index();
}

// For a window from March 1990 and a project from January 1991, j = 1 gives 12 - 3 + 1 + 1 = 11.
// Months before the window give 0 or less.
int ConsolidatedProject::windowMonthOf(int j, const ConsolidationWindow& window) const {
  return 12 * (header.start_year - window.begin.year) - window.begin.month + header.start_month + j;
}

// By default the window runs from the earliest beginning to the earliest ending: projects covering
// 1990 to 1999 and 1995 to 1997 give 1990 to 1997. A typed date replaces its default, and the
// length limit is applied after that.
ConsolidationWindow consolidationWindow(const std::vector<ConsolidatedProject>& projects,
                                        std::optional<ConsolidationMonth> typedBegin,
                                        std::optional<ConsolidationMonth> typedEnd) {
  ConsolidationWindow window;
  if (!projects.empty()) {
    const auto earliest = [&](auto monthOf) {
      ConsolidationMonth best = monthOf(projects.front());
      for (const ConsolidatedProject& project : projects) {
        if (monthOf(project).index() < best.index()) best = monthOf(project);
      }
      return best;
    };
    window.begin = earliest([](const ConsolidatedProject& p) { return p.start(); });
    window.end = earliest([](const ConsolidatedProject& p) { return p.last(); });
  }
  if (typedBegin) window.begin = *typedBegin;
  if (typedEnd) window.end = *typedEnd;
  while (window.months() > kMostConsolidatedMonths) --window.end.year;
  // A typed beginning can lie after the default ending; the window then shrinks to that one month.
  if (window.end.index() < window.begin.index()) window.end = window.begin;
  return window;
}

std::string consolidatedImportFile(const ConsolidationChoice& choice, const std::vector<ConsolidatedProject>& projects) {
  const bool summarized = choice.kind == ConsolidationKind::SUMMARIZED_NOI;
  const ConsolidationWindow& window = choice.window;
  ImportHeaderLetters letters;
  letters.property_type = 'C';
  letters.expense_detail = summarized ? 'N' : choice.expense_detail;
  letters.free_rent_treatment = choice.free_rent_treatment;
  std::string text = " " + importHeaderLine(choice.title, window.begin.year + 1900, window.begin.month,
                                            window.months(), choice.fiscal_offset, letters);
  // The row with code 11 records the kind, the number of projects and their designators, including
  // projects that do not overlap the window.
  text += formatTemplate(" 11_,#_,##", static_cast<int>(choice.kind), static_cast<int>(projects.size()));
  for (const ConsolidatedProject& project : projects) text += "," + project.designator;
  text += "\r\n";

  // The detail rows, row position by row position, the projects in their order.
  std::string detail;
  // Collected apart from text because in a summarized file the NOI rows have to come before it.
  for (int position = summarized ? kSummarizedFirstPosition : 1; position <= kConsolidationRows; ++position) {
    const int code = consolidationCode(position);
    for (const ConsolidatedProject& project : projects) {
      if (!project.overlaps(window)) continue;
      const std::vector<CashFlowRow>& rows =
          position <= kLastCashFlowPosition ? project.cash_flow_rows : project.depreciation_rows;
      for (const CashFlowRow& row : rows) {
        if (row.code != code || row.code == kProjectListCode) continue;
        detail += placedRow(code, projectLabel(project.designator, row.label), row.amounts, project, window);
      }
    }
  }
  if (!summarized) return text + detail;

  // Summarized: each project's NOI (and free rent set apart when amortized).
  const bool amortized = choice.free_rent_treatment == 'A';
  for (const ConsolidatedProject& project : projects) {
    if (!project.overlaps(window)) continue;
    std::vector<double> noi(static_cast<std::size_t>(project.header.months), 0.0);
    std::vector<double> freeRent(noi.size(), 0.0);
    bool freeRentApart = false;
    for (const CashFlowRow& row : project.cash_flow_rows) {
      // Relies on the rows being in ascending code order: the first code above 80 ends the search.
      if (row.code > 80) break;
      // Codes the switch does not name keep the sign 0 and add nothing to NOI.
      double sign = 0.0;
      switch (row.code) {
        case 20:
        case 30:
        case 40:
        case 50:
          sign = 1.0;
          break;
        case 25:
          // Amortized free rent is kept out of NOI and negated into its own row. With rent 2000
          // and free rent 500, NOI is 2000 and the free rent row -500; expensed, NOI would be
          // 1500.
          if (amortized) {
            freeRentApart = true;
            for (std::size_t j = 0; j < freeRent.size() && j < row.amounts.size(); ++j) freeRent[j] -= row.amounts[j];
            continue;
          }
          sign = -1.0;
          break;
        case 45:
        case 70:
        case 80:
          sign = -1.0;
          break;
        default:
          break;
      }
      for (std::size_t j = 0; j < noi.size() && j < row.amounts.size(); ++j) noi[j] += sign * row.amounts[j];
    }
    text += placedRow(20, withDesignator("     NOI          ", project.designator), noi, project, window);
    // Depends on a code 25 row having been found, not on its amounts, so a row of zeros is written
    // too.
    if (freeRentApart) {
      text += placedRow(25, withDesignator("     FREE RENT    ", project.designator), freeRent, project, window);
    }
  }
  return text + detail;
}

}  // namespace lr
