#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"
#include "shared/shared_state.h"

// What the stored files of a project just loaded say against each other:
// the project arrays of its background file against the analysis the
// building prologue accepts and against the records of its tenant file.
namespace lr {

// One line per contradiction, in words for the user ("Its start month 13 is
// outside 1 to 12."); none when the project is sound. Nothing is changed.
std::vector<std::string> projectDamage(SharedState& state, const Drives& drives);

}  // namespace lr
