/*
 * Splits the rows into slots in one pass, with a flag for whether the last slot still takes rows.
 */
#include "cashflow/debt_service_slots.h"

namespace lr {

namespace {

constexpr int kBalanceRow = 30;
constexpr int kParticipationRow = 10;

}  // namespace

std::vector<DebtServiceSlot> debtServiceSlots(const std::vector<LoanFileRow>& rows) {
  std::vector<DebtServiceSlot> slots;
  bool open = false;
  for (const LoanFileRow& row : rows) {
    if (!open) {
      // Checked only when a slot must open, so the sixth still receives its rows up to the closing
      // one.
      if (static_cast<int>(slots.size()) >= kMostDebtServiceSlots) break;
      slots.emplace_back();
      open = true;
    }
    DebtServiceSlot& slot = slots.back();
    if (row.code == kBalanceRow) {
      slot.balance = &row;
    } else {
      slot.rows.push_back(&row);
    }
    if (row.code == kBalanceRow || row.code == kParticipationRow) {
      slot.label = row.label;
      open = false;
    }
  }
  return slots;
}

}  // namespace lr
