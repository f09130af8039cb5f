// The lines of the tenant register and the rows of its spreadsheet file.
#include "reports/register_lines.h"

#include "reports/report_support.h"
#include "reports/spreadsheet_rows.h"
#include "shared/text_format.h"

namespace lr::tenant_register {

namespace {
constexpr int kAreaColumn = 45;

// The column is counted from 1, so the text is filled or cut to column - 1 characters and whatever
// is appended next starts exactly there: column 45 leaves 44 characters. An overlong name is
// shortened instead of pushing the area to the right.
std::string padded(std::string text, int column) {
  text.resize(static_cast<std::size_t>(column - 1), ' ');
  return text;
}
}  // namespace

std::string tenantLine(const RegisterTenant& tenant) {
  std::string line = formatTemplate(" _#### - ", tenant.number);
  // A blank suite adds nothing, so the name moves left; the padding below still holds the area at
  // column 45.
  if (trimmedRight(tenant.suite) != "") line += formatTemplate("SUITE \\      \\", tenant.suite);
  line += report_support::nameField(tenant.name);
  return padded(line, kAreaColumn) + formatTemplate("##########,     ##/####     ##/####", tenant.square_feet,
                                                    tenant.begin_month, tenant.begin_year + 1900, tenant.end_month,
                                                    tenant.end_year + 1900);
}

std::string groupHeading(int codeNumber, const std::string& name) {
  return formatTemplate("    ##### - \\                \\", codeNumber, name);
}

// The 11 strokes match the 11 characters of the area template "##########,".
std::string areaRule(char stroke) { return blanks(kAreaColumn - 1) + std::string(11, stroke); }

std::string countLine(int count, double squareFeet) {
  return padded(formatTemplate("        ### TENANTS", count), kAreaColumn) + formatTemplate("##########,", squareFeet);
}

std::vector<std::string> columnHeadings() {
  return {"                  TENANT                    SQUARE FEET   BEGIN DATE   END DATE",
          " ----------------------------------------   -----------   ----------   --------"};
}

std::string importRow(const RegisterTenant& tenant) {
  // The years go to dayNumber as stored, minus 1900, unlike tenantLine, which adds 1900 for
  // display. The last argument differs between begin (false) and end (true).
  return spreadsheet_rows::tenantFields(tenant.number, tenant.suite, tenant.name) +
         formatTemplate(",#######_,#####_,#####", spreadsheet_rows::heldToField(tenant.square_feet, 7),
                        spreadsheet_rows::dayNumber(tenant.begin_year, tenant.begin_month, false),
                        spreadsheet_rows::dayNumber(tenant.end_year, tenant.end_month, true)) +
         "\r\n";
}

}  // namespace lr::tenant_register
