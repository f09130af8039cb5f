#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cashflow/projection_file.h"
#include "platform/drives.h"
#include "shared/session.h"
#include "shared/shared_state.h"

// The consolidated cash flow: the projection files of up to 20 projects
// added to the anchor project's own, written as a projection file under a
// pseudo-designator; and the consolidation stack file <designator>.CCF that
// keeps the list so that the same consolidation can be repeated.
namespace lr {

inline constexpr int kMostConsolidatedProjects = 20;

// The stack: the pseudo-designator, the title and the projects, the anchor
// first.
struct ConsolidationStack {
  std::string pseudo_designator;
  std::string title;
  std::vector<std::string> designators;  // the anchor, then the others in the order picked
};

// <data drive><designator>.CCF
std::string consolidationStackFileName(const SharedState& state);
// The stored stack; nullopt when the file is missing or does not hold one
// (a count outside 0..20, a name that is no designator).
std::optional<ConsolidationStack> readConsolidationStack(const Drives& drives, const std::string& fileName);
std::string consolidationStackText(const ConsolidationStack& stack);

// A project of the consolidation and its projection file, when it was found.
struct ConsolidatedInput {
  std::string designator;
  std::optional<ProjectionFileContent> projection;
};

// The consolidated projection file: the anchor's header with the title, and
// the per-project minimum rent, recovery and expense lines and the summed
// single lines, each written only when a year holds an amount other than 0.
// The projects' years are aligned by their first year.
std::string consolidatedProjectionText(const ProjectionFileContent& anchor, const std::vector<ConsolidatedInput>& inputs,
                                       const std::string& title);

// The pseudo-designator handed on to the spreadsheet file and the report in
// the name field of the tenant record buffer.
inline constexpr int kPseudoDesignatorOffset = -32278;

// The name the spreadsheet file and the report use: the pseudo-designator
// after a consolidation (caller_code 18), else the project's designator.
std::string cashFlowNameInUse(Session& session);
// Whether the chain works on a consolidation (no loans, no reversion).
bool consolidatedCashFlow(Session& session);

}  // namespace lr
