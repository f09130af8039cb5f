// <designator>.KYV, the projection file, as the cash-flow reports and the
// consolidation read it back.
#include "cashflow/projection_file.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  // Nothing is caught here: a DosError leaves for readsCleanly(), which reports it as a refusal.
  const ProjectionFileContent content =
      readProjectionFile(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  // Each line read is formatted again, so that odd codes, amounts and labels reach the writer as
  // well.
  for (const ProjectionLine& line : content.lines) (void)projectionLineText(line.code, line.amounts, line.label);
}

std::vector<Bytes> seeds() {
  ProjectionHeader header;
  header.first_month = 4;
  header.first_year = 90;
  // Must match the lines below, which carry three amounts each, one for each year from 1990 on.
  header.years = 3;
  header.title = "AB12 TEST PROJECT";
  header.subtitle = "ANNUAL CASH FLOW";
  const std::string content = projectionHeaderText(header) +
                              projectionLineText(1, {12000.0, 12500.0, 13000.0}, "MINIMUM RENT") +
                              projectionLineText(16, {-500.0, 0.0, 0.0}, "FREE RENT");
  return {bytesOf(content)};
}

const TargetRegistration kTarget{{"projection_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
