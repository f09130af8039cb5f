// FLX.PRN, the monthly cash-flow file (and the depreciation file of the
// same rows), as the loan file writer and the splitter read it back. The
// first byte of the input picks the number of months the rows must hold.
#include <array>

#include "compute/monthly_cash_flow_file.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  if (file.empty()) return;
  const int months = file[0] % 40 + 1;
  const auto rest = file.subspan(1);
  const std::string_view content(reinterpret_cast<const char*>(rest.data()), rest.size());
  const std::string_view firstLine = content.substr(0, content.find('\n'));
  const bool hasHeader = parseCashFlowHeader(firstLine).has_value();
  for (const CashFlowRow& row : readCashFlowRows(content, months, hasHeader)) (void)row.amounts.size();
}

std::vector<Bytes> seeds() {
  const std::array<double, 3> amounts{1200.0, -35.5, 0.0};
  const std::string rows = transferRow(1, "MINIMUM RENT", amounts) + transferRow(16, "FREE RENT", amounts);
  Bytes withHeader{2};  // three months
  const std::string header = cashFlowHeaderLine("AB12 TEST PROJECT", TransferWindow{3, 90, 4}, 3, false) + rows;
  withHeader.insert(withHeader.end(), header.begin(), header.end());
  Bytes rowsOnly{2};
  rowsOnly.insert(rowsOnly.end(), rows.begin(), rows.end());
  return {withHeader, rowsOnly};
}

const TargetRegistration kTarget{{"monthly_cash_flow_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
