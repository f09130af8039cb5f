/*
 * Works out which tenants a search and replace run looks at and words the lines of its log.
 * tenantNumbers gives the candidate numbers from the project's tenant count, and matches then
 * tests a candidate's base record against the chosen criterion. Tenant number is settled wholly by
 * the first step; the other criteria start from the full range and depend on the second.
 */
#include "tenants/search_replace_selection.h"

#include <algorithm>

#include "shared/text_format.h"

namespace lr::search_replace {

std::vector<int> Selection::tenantNumbers(int tenantCount) const {
  std::vector<int> numbers;
  // An explicit list beats the range and keeps its typed order and repeats. When its numbers are
  // all outside 1 to tenantCount the result is empty, with no fall back to first and last.
  if (criterion == SearchCriterion::TENANT_NUMBER && !tenants.empty()) {
    for (const int n : tenants) {
      if (n >= 1 && n <= tenantCount) numbers.push_back(n);
    }
    return numbers;
  }
  int low = 1;
  int high = tenantCount;
  if (criterion == SearchCriterion::TENANT_NUMBER) {
    low = std::max(first, 1);
    high = std::min(last, tenantCount);
  }
  for (int n = low; n <= high; ++n) numbers.push_back(n);
  return numbers;
}

bool Selection::matches(const TenantRecord& record) const {
  switch (criterion) {
    case SearchCriterion::TENANT_NUMBER:
      return true;
    case SearchCriterion::CLASSIFICATION_CODE: {
      const int position = record.leaseInt(secondary ? lease_int::kSecondaryClass : lease_int::kPrimaryClass);
      return std::find(positions.begin(), positions.end(), position) != positions.end();
    }
    case SearchCriterion::LEASE_DATES: {
      const int month = record.leaseInt(endDates ? lease_int::kEndMonth : lease_int::kBeginMonth);
      const int year = record.leaseInt(endDates ? lease_int::kEndYear : lease_int::kBeginYear);
      // In hundredths, so that 91.12 is not missed by a rounding of 0.12.
      const long date = 100L * year + month;
      // Both ends count: 91.03 through 91.12 takes 9103 to 9112.
      return date >= roundHalfAway(from * 100.0) && date <= roundHalfAway(through * 100.0);
    }
    case SearchCriterion::SQUARE_FOOTAGE:
      return record.squareFootage() >= fromArea && record.squareFootage() <= toArea;
    case SearchCriterion::SUITE_NUMBER:
      // Suites compare as text, so "1000" sorts before "200".
      return record.suite() >= fromSuite && record.suite() <= toSuite;
    case SearchCriterion::TENANT_TYPE:
      return record.leaseInt(lease_int::kTenantType) == tenantType;
    case SearchCriterion::RENEWAL_STATUS:
      return (record.renewal(0, renewal_attribute::kTermLength) != 0.0f) == withRenewals;
  }
  return false;
}

std::string logHeading(const std::string& designator, const std::string& date, const std::string& time) {
  return "\r\n\r\n Global Search and Replace Update Log for Project:" + designator + " on " + date + " @ " +
         time.substr(0, 5) + "\r\n\r\n\r\n";
}

std::string logLine(int tenantNumber, const std::string& name) {
  return formatTemplate("  Tenant _#### & has been updated", tenantNumber, name) + "\r\n";
}

}  // namespace lr::search_replace
