#pragma once

#include <string>
#include <vector>

// The tenant register's lines without screens: a tenant's line, a group's
// heading and closing, the totals, and the row of the spreadsheet file.
namespace lr::tenant_register {

struct RegisterTenant {
  int number = 0;
  std::string name;
  std::string suite;
  double square_feet = 0.0;
  int begin_month = 0;
  int begin_year = 0;  // minus 1900
  int end_month = 0;
  int end_year = 0;
  int group = 0;       // class position when grouped (unassigned: count + 1)
};

std::string tenantLine(const RegisterTenant& tenant);
std::string groupHeading(int codeNumber, const std::string& name);
// "-----------" under the area column.
std::string areaRule(char stroke);
// "        ### TENANTS" with the count and the area at column 45.
std::string countLine(int count, double squareFeet);
std::vector<std::string> columnHeadings();

// One row of REG.PRN with its line end: number, suite, name, area and the
// day numbers of the lease begin and end.
std::string importRow(const RegisterTenant& tenant);

}  // namespace lr::tenant_register
