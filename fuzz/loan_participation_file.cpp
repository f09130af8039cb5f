// FLX.LPR, the loan and participation file, as the yield analyses read it
// back. The first byte of the input picks the months a row must hold.
#include "compute/loan_engine.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"

namespace lr::fuzz {
namespace {

void read(std::span<const std::uint8_t> file) {
  if (file.empty()) return;
  const int months = file[0] % 40 + 1;
  const auto rest = file.subspan(1);
  for (const LoanFileRow& row :
       readLoanParticipationRows(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), months)) {
    (void)row.amounts.size();
  }
}

std::vector<Bytes> seeds() {
  const std::string rows = loanRow(1, "LOAN 1 PAYMENT", {1000.5, 1000.5}) + loanRow(7, "PARTICIPATION", {0.0, -12.25});
  Bytes seed{1};  // two months
  seed.insert(seed.end(), rows.begin(), rows.end());
  return {seed};
}

const TargetRegistration kTarget{{"loan_participation_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
