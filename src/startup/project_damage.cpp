/*
 * Checks a loaded project's settings and tenant order table against fixed limits and against the
 * length of its tenant file, collecting one sentence per contradiction. The range checks come
 * first and are independent, so several can be reported together. The tenant checks build on each
 * other: a negative or zero count, or a missing or empty tenant file, ends the run, since the
 * record comparisons that follow would have nothing to work on.
 */
#include "startup/project_damage.h"

#include <algorithm>
#include <optional>

#include "platform/dos_error.h"
#include "shared/analysis_calendar.h"
#include "tenants/tenant_file.h"

namespace lr {

namespace {

std::string outside(std::string_view what, int value, int first, int last) {
  return "Its " + std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(first) + " to " +
         std::to_string(last) + ".";
}

// Length of the tenant file; nullopt when it is missing or cannot be asked.
std::optional<std::uint64_t> tenantFileLength(const Drives& drives, const std::string& name) {
  // A drive error gives the same empty result as a missing file, so the caller reports both as
  // missing.
  try {
    return drives.fileLength(name);
  } catch (const DosError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> projectDamage(SharedState& state, const Drives& drives) {
  std::vector<std::string> damage;
  if (state.start_month() < 1 || state.start_month() > 12) damage.push_back(outside("start month", state.start_month(), 1, 12));
  if (state.start_year() < kFirstStartYear || state.start_year() > kLastStartYear) {
    damage.push_back(outside("start year", state.start_year(), kFirstStartYear, kLastStartYear));
  }
  if (state.analysis_years() < 1 || state.analysis_years() > kAnalysisYearCount) {
    damage.push_back(outside("number of analysis years", state.analysis_years(), 1, kAnalysisYearCount));
  }

  const int tenants = state.tenant_count();
  if (tenants < 0) {
    damage.push_back("Its tenant count " + std::to_string(tenants) + " is below 0.");
    return damage;
  }
  // Unlike a negative count, this one does not end the checks; the loop over the order table stops
  // at kMaxTenants instead.
  if (tenants > SharedState::kMaxTenants) {
    damage.push_back("Its tenant count " + std::to_string(tenants) + " is beyond the " +
                     std::to_string(SharedState::kMaxTenants) + " tenants a project holds.");
  }
  if (tenants == 0) return damage;

  const std::string fileName = TenantFile::fileNameOf(state);
  const auto length = tenantFileLength(drives, fileName);
  const std::string counted = ", though the project counts " + std::to_string(tenants) + " tenants.";
  if (!length) {
    damage.push_back("Its tenant file " + fileName + " is missing" + counted);
    return damage;
  }
  if (*length == 0) {
    damage.push_back("Its tenant file " + fileName + " is empty" + counted);
    return damage;
  }
  // Rounds up so that a short last record counts: one full record plus a single byte gives 2.
  const auto records = static_cast<int>((*length + TenantFile::kRecordBytes - 1) / TenantFile::kRecordBytes);
  if (tenants > records) {
    damage.push_back("Its tenant count " + std::to_string(tenants) + " is beyond the " + std::to_string(records) +
                     " records of " + fileName + ".");
  }
  // The first order entry outside the file, and how many more there are.
  int firstOutside = 0;
  // Tenants are numbered from 1, so 0 in firstOutside means none was found. With tenants 2, 5 and
  // 7 outside, one line names tenant 2 and ends "(and 2 more)".
  int outsideCount = 0;
  for (int t = 1; t <= std::min(tenants, SharedState::kMaxTenants); ++t) {
    const int record = state.tenant_order[static_cast<std::size_t>(t)];
    if (record >= 1 && record <= records) continue;
    if (firstOutside == 0) firstOutside = t;
    ++outsideCount;
  }
  if (firstOutside != 0) {
    std::string line = "Tenant " + std::to_string(firstOutside) + " names record " +
                       std::to_string(state.tenant_order[static_cast<std::size_t>(firstOutside)]) + ", outside " +
                       fileName;
    if (outsideCount > 1) line += " (and " + std::to_string(outsideCount - 1) + " more)";
    damage.push_back(line + ".");
  }
  return damage;
}

}  // namespace lr
