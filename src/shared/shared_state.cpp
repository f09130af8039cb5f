/*
 * Reads and clears the state block that outlives each program. The queries are const and index the
 * arrays directly, because the named accessors return mutable references. The clearing methods
 * differ in reach: start-up resets nearly everything, while the others touch only the mode words
 * or the project arrays.
 */
#include "shared/shared_state.h"

#include <cctype>

namespace lr {

ComputationKind SharedState::computationKind() const {
  // The caller word counts only while element 8 is 5: the pair (5, 6) gives LEASE_PV_FILE, (5, 16)
  // falls to the default, and (0, 6) is a normal computation.
  if (chain_context[8] != mode::MONTHLY_COMPUTE) return ComputationKind::NORMAL_COMPUTATION;
  switch (chain_context[9]) {
    case mode::MONTHLY_REVENUE_FILE:
      return ComputationKind::MONTHLY_REVENUE_FILE;
    case mode::LEASE_PV_FILE:
      return ComputationKind::LEASE_PV_FILE;
    default:
      return ComputationKind::CASH_FLOW_FILE;
  }
}

char SharedState::dataDriveLetter() const {
  return data_drive.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(data_drive[0])));
}

std::string SharedState::projectFile(std::string_view suffix) const {
  return data_drive + project_designator + std::string(suffix);
}

std::string SharedState::systemFile(std::string_view name) const { return system_drive + std::string(name); }

std::array<std::string, 6> SharedState::blankPrinterSequences() {
  std::array<std::string, 6> sequences;
  for (std::size_t i = 1; i < sequences.size(); ++i) sequences[i] = std::string(kPrinterSequenceWidth, ' ');
  return sequences;
}

void SharedState::resetAtStartup() {
  max_tenants = kMaxTenants;
  tenant_order.fill(0);
  chain_context.fill(0);
  project_header.fill(0);
  config_options.fill(0);
  tenant_directory.fill(0);
  fill_strings = {std::string(1, '\xB1'), "_"};
  printer_sequences = blankPrinterSequences();
  // Must stay exactly four blanks, since projectSelected() compares against them.
  project_designator = "    ";
}

void SharedState::clearModeWordsKeepingReserved() {
  // Copied by value, because the accessor refers to the element about to be zeroed.
  const std::int16_t reserved = reserved_context_3();
  clearModeWords();
  reserved_context_3() = reserved;
}

void SharedState::clearModeWords() {
  // Starts at 1 so the startup marker in element 0 survives.
  for (std::size_t i = 1; i <= 10; ++i) chain_context[i] = 0;
}

void SharedState::clearMenuArguments() {
  chain_argument() = mode::NO_ARGUMENT;
  return_code() = mode::TO_TENANT_MENU;
}

void SharedState::clearProject() {
  project_header.fill(0);
  tenant_directory.fill(0);
  tenant_order.fill(0);
}

}  // namespace lr
