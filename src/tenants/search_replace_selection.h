#pragma once

#include <string>
#include <vector>

#include "tenants/tenant_record.h"

// Which tenants search and replace touches, and the lines of its update log.
namespace lr::search_replace {

enum class SearchCriterion {
  TENANT_NUMBER = 1,
  CLASSIFICATION_CODE = 2,
  LEASE_DATES = 3,
  SQUARE_FOOTAGE = 4,
  SUITE_NUMBER = 5,
  TENANT_TYPE = 6,
  RENEWAL_STATUS = 7,
};

inline constexpr float kUnlimitedSquareFootage = 1000000000.0f;

// The criterion of a run with its parameters.
struct Selection {
  SearchCriterion criterion = SearchCriterion::TENANT_NUMBER;
  // TENANT_NUMBER: the tenants in the order typed, or first..last.
  std::vector<int> tenants;
  int first = 0;
  int last = 0;
  // CLASSIFICATION_CODE: secondary (else primary) and the table positions.
  bool secondary = false;
  std::vector<int> positions;
  // LEASE_DATES: end (else begin) dates between from and through (year.month).
  bool endDates = false;
  float from = 0.0f;
  float through = 0.0f;
  // SQUARE_FOOTAGE: from and to; SUITE_NUMBER: from and to (8 characters).
  float fromArea = 0.0f;
  float toArea = kUnlimitedSquareFootage;
  std::string fromSuite;
  std::string toSuite;
  // TENANT_TYPE: 0 office, 1 retail, 2 residential.
  int tenantType = 0;
  // RENEWAL_STATUS: with renewals (else without).
  bool withRenewals = true;

  // The tenant numbers to look at, in order, for a project of `tenantCount`.
  std::vector<int> tenantNumbers(int tenantCount) const;
  // True when the base record matches the criterion.
  bool matches(const TenantRecord& record) const;
};

// The heading of the update log: two blank lines, the title line with the
// designator, date and time (its first five characters), two blank lines;
// each line with CR LF.
std::string logHeading(const std::string& designator, const std::string& date, const std::string& time);
// "  Tenant _#### & has been updated" for a record written, with CR LF.
std::string logLine(int tenantNumber, const std::string& name);

}  // namespace lr::search_replace
