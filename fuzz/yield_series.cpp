// The transfer files as the yield analyses read them into their monthly
// series: the first byte of the input picks the months of the window, the
// rest up to a zero byte is the monthly cash-flow file, after it the loan
// and participation file. The series are then valued as an analysis does.
#include <algorithm>

#include "compute/loan_engine.h"
#include "compute/monthly_cash_flow_file.h"
#include "compute/transfer_status_file.h"
#include "compute/yield_series.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  if (file.empty()) return;
  Machine m;
  SharedState& state = m.session.state;
  state.start_year() = 95;
  state.start_month() = 1;
  state.analysis_years() = 5;
  const int months = file[0] % 40 + 1;
  const auto rest = file.subspan(1);
  const auto split = std::find(rest.begin(), rest.end(), std::uint8_t{0});
  const std::size_t cashFlowBytes = static_cast<std::size_t>(split - rest.begin());
  writeTransferStatusFile(m.drives, transferStatusFileName(state), TransferWindow{months, 95, 1},
                          MinimumRentDisplay::ALL_TENANTS, {});
  m.file(monthlyCashFlowFileName(state), rest.subspan(0, cashFlowBytes));
  if (split != rest.end()) m.file(loanParticipationFileName(state), rest.subspan(cashFlowBytes + 1));
  const yield::SeriesRead read = yield::readYieldSeries(m.session);
  if (!read.series) return;
  for (const bool leveraged : {false, true}) {
    const yield::YieldRun run{1, Compounding::MONTHLY, leveraged};
    const yield::Reversions reversions = yield::reversionValues(*read.series, yield::ReversionSettings{}, run);
    for (int y = 1; y <= reversions.holding_years && y < yield::kHoldingYearSlots; ++y) {
      (void)yield::internalRate(reversions.discount_series, 1, y, reversions.valueOf(y), true,
                                yield::IrrQuestion{100000.0, 10.0, 32});
    }
  }
}

std::vector<Bytes> seeds() {
  const TransferWindow window{2, 95, 1};
  const std::string cashFlow = cashFlowHeaderLine("FUZZ", window, 2, false) + transferRow(20, "RENT", std::vector<double>{1000, 1000}) +
                               transferRow(80, "TAXES", std::vector<double>{100, 100});
  const std::string loans = loanRow(20, "LOAN    -DS:I", {80.5, 80.0}) + loanRow(30, "LOAN", {9900, 9800});
  Bytes seed{1};  // two months
  seed.insert(seed.end(), cashFlow.begin(), cashFlow.end());
  seed.push_back(0);
  seed.insert(seed.end(), loans.begin(), loans.end());
  return {seed};
}

const TargetRegistration kTarget{{"yield_series", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
