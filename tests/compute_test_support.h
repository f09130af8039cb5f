// Helpers shared by the computation, report and cash-flow tests: the rent
// roll's column headings, the lines of a projection file after its header
// and the small project the cash-flow tests start from.
#pragma once

#include <string>
#include <vector>

#include "shared/store_map.h"
#include "shared/resident_store.h"
#include "shared/shared_state.h"

namespace lr::test {

// The four heading lines above the tenants of every rent roll.
inline const std::vector<std::string>& rentRollColumnHeadings() {
  static const std::vector<std::string> headings{
      "          TENANT/",
      "  LEASE TYPE AND DATES/  BASE RENT/  OVERAGE/ SALES(000)/ RECOVERIES/ REVENUE/",
      "        SQUARE FEET        PER SF     PER SF     PER SF     PER SF     PER SF",
      "  ---------------------- ---------- ---------- ---------- ---------- ----------",
  };
  return headings;
}

// The lines of a CR LF text after its first (header) line.
inline std::vector<std::string> linesAfterHeader(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = text.find("\r\n") + 2;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// Project AB12 "SUNSET PLAZA": three analysis years from January 1995,
// tenants 1 and 2 in file order.
inline void sunsetPlazaProject(SharedState& state, ResidentStore& store) {
  state.project_designator = "AB12";
  state.start_year() = 95;
  state.start_month() = 1;
  state.analysis_years() = 3;
  state.tenant_count() = 2;
  state.tenant_order[1] = 1;
  state.tenant_order[2] = 2;
  store.put(store_map::kProjectTitle, "SUNSET PLAZA");
}

}  // namespace lr::test
