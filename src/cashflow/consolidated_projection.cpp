/*
 * Adds the yearly amounts of several projects into a fixed table of lines and writes them as one
 * projection text, and also reads and writes the list of projects taking part. Records are sorted
 * into the table by code range, shifted to the anchor's years and summed before any line is
 * written. The stack text and its reader mirror each other, so a change of layout has to be made
 * in both. The caller code in the session decides which name later programs use.
 */
#include "cashflow/consolidated_projection.h"

#include <algorithm>
#include <array>
#include <functional>

#include "shared/designator.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// The consolidated lines: a single line summing a range of codes, or one
// line per project.
struct ConsolidatedLine {
  // Both ends of the code range belong to it.
  int first_code;
  int last_code;
  // The code written for the line, or for the first project's line when step is not 0.
  int written_code;
  int step;  // 0: one line; else one line per project, its code growing by the step
  std::string_view label;
};

// The ranges must not overlap, since a record goes to the first one that holds its code; codes in
// no range are dropped. The steps leave room for 21 projects: minimum rent ends at 1840 + 20 * 10
// = 2040, the last code of its range. Labels with a step keep four blanks at the end for the
// designator.
constexpr std::array<ConsolidatedLine, 12> kLines{{
    {1840, 2040, 1840, 10, "MINIMUM RENT -    "},
    {2045, 2045, 2045, 0, "FREE RENT         "},
    {2130, 2240, 2130, 5, "RECOVERIES   -    "},
    {2380, 2380, 2380, 0, "OVERAGE RENTS     "},
    {2382, 2382, 2382, 0, "RECAPTURES        "},
    {2440, 2440, 2440, 0, "VAC/CREDIT LOSS   "},
    {2505, 2505, 2505, 0, "SALES VOLUME      "},
    {2640, 2658, 2640, 0, "MISCELLANEOUS INC "},
    {2820, 3070, 2820, 5, "EXPENSES     -    "},
    {3090, 3090, 3090, 0, "ALTERATIONS       "},
    {3100, 3100, 3100, 0, "COMMISSIONS       "},
    {3110, 3150, 3110, 0, "CAPITAL ITEMS     "},
}};

}  // namespace

bool consolidatedCashFlow(Session& session) { return session.state.caller_code() == mode::CONSOLIDATED_CASH_FLOW; }

// The name field is read only in consolidation mode, as it means nothing otherwise; contents that
// are no designator fall back to the project's own.
std::string cashFlowNameInUse(Session& session) {
  if (!consolidatedCashFlow(session)) return session.state.project_designator;
  const std::optional<std::string> pseudo = normalizedDesignator(session.store.getText(kPseudoDesignatorOffset, 4));
  return pseudo ? *pseudo : session.state.project_designator;
}

std::string consolidationStackFileName(const SharedState& state) { return state.projectFile(".CCF"); }

std::optional<ConsolidationStack> readConsolidationStack(const Drives& drives, const std::string& fileName) {
  if (!drives.exists(fileName)) return std::nullopt;
  CsvReader reader(drives.readText(fileName));
  ConsolidationStack stack;
  const std::optional<std::string> pseudo = reader.text();
  const std::optional<std::string> title = reader.text();
  const std::optional<int> count = reader.integer();
  if (!pseudo || !title || !count || *count < 0 || *count > kMostConsolidatedProjects) return std::nullopt;
  const std::optional<std::string> designator = normalizedDesignator(*pseudo);
  if (!designator) return std::nullopt;
  stack.pseudo_designator = *designator;
  stack.title = *title;
  // The count leaves out the anchor, hence <=: a count of 3 is followed by 4 names.
  for (int k = 0; k <= *count; ++k) {
    const std::optional<std::string> name = reader.text();
    const std::optional<std::string> project = name ? normalizedDesignator(*name) : std::nullopt;
    if (!project) return std::nullopt;
    stack.designators.push_back(*project);
  }
  return stack;
}

// The list must hold at least the anchor: an empty one would write the count -1, which
// readConsolidationStack rejects.
std::string consolidationStackText(const ConsolidationStack& stack) {
  CsvLineWriter first;
  first.text(stack.pseudo_designator).text(trimmedRight(stack.title));
  first.number(static_cast<int>(stack.designators.size()) - 1);
  std::string text = first.line();
  for (const std::string& designator : stack.designators) text += CsvLineWriter().text(designator).line();
  return text;
}

// inputs must not be empty, because the single lines are summed in the place of project 0 even
// when that project has no projection.
std::string consolidatedProjectionText(const ProjectionFileContent& anchor, const std::vector<ConsolidatedInput>& inputs,
                                       const std::string& title) {
  const ProjectionHeader& header = anchor.header;
  const int years = header.years;
  ProjectionHeader written = header;
  written.title = title;
  std::string text = projectionHeaderText(written);

  // sums[line][project] (single lines use project 0).
  std::vector<std::vector<std::vector<double>>> sums(
      kLines.size(), std::vector<std::vector<double>>(inputs.size(), std::vector<double>(static_cast<std::size_t>(years), 0.0)));
  for (std::size_t p = 0; p < inputs.size(); ++p) {
    if (!inputs[p].projection) continue;
    const ProjectionFileContent& project = *inputs[p].projection;
    // With an anchor starting in 1990 and a project in 1992 the shift is -2, so the project's year
    // 1 lands in year 3. A project starting in 1988 has shift 2; its first two years give t below
    // 1 and are dropped.
    const int shift = header.first_year - project.header.first_year;  // anchor year t = i - shift
    for (const ProjectionLine& record : project.lines) {
      for (std::size_t l = 0; l < kLines.size(); ++l) {
        const ConsolidatedLine& line = kLines[l];
        if (record.code < line.first_code || record.code > line.last_code) continue;
        std::vector<double>& into = sums[l][line.step == 0 ? 0 : p];
        for (std::size_t i = 1; i <= record.amounts.size(); ++i) {
          const int t = static_cast<int>(i) - shift;
          if (t >= 1 && t <= years) into[static_cast<std::size_t>(t - 1)] += record.amounts[i - 1];
        }
        // The first matching line takes the record, so no amount is counted twice.
        break;
      }
    }
  }

  const auto anyAmount = [](const std::vector<double>& amounts) {
    return std::any_of(amounts.begin(), amounts.end(), [](double a) { return a != 0.0; });
  };
  for (std::size_t l = 0; l < kLines.size(); ++l) {
    const ConsolidatedLine& line = kLines[l];
    if (line.step == 0) {
      if (anyAmount(sums[l][0])) text += projectionLineText(line.written_code, sums[l][0], line.label);
      continue;
    }
    // The code moves on only after a written line: if the first and third projects alone have
    // rent, they get 1840 and 1850.
    int code = line.written_code;
    for (std::size_t p = 0; p < inputs.size(); ++p) {
      if (!anyAmount(sums[l][p])) continue;
      std::string label(line.label);
      // Characters 14 to 17 are the blanks kept in kLines, giving for example "MINIMUM RENT
      // -ABCD".
      label.replace(14, 4, inputs[p].designator);
      text += projectionLineText(code, sums[l][p], label);
      code += line.step;
    }
  }
  return text;
}

}  // namespace lr
