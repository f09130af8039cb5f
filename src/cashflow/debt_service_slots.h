#pragma once

#include <string>
#include <vector>

#include "compute/loan_engine.h"

// The debt-service lines of the cash-flow reports, gathered from the rows of
// the loan and participation file: a slot opens with the first row after a
// loan's balance row or a participation's row (or with the file's first
// row), takes the rows that follow, and is named and closed by the balance
// row of its loan or by the participation's own row.
namespace lr {

inline constexpr int kMostDebtServiceSlots = 6;  // four loans and two participations

struct DebtServiceSlot {
  std::string label;
  // The rows whose amounts the slot sums: a loan's interest, principal and
  // funding rows, or the participation's payments.
  std::vector<const LoanFileRow*> rows;
  const LoanFileRow* balance = nullptr;  // the loan's balance row
};

// The slots of the rows, at most six; they point into `rows`.
std::vector<DebtServiceSlot> debtServiceSlots(const std::vector<LoanFileRow>& rows);

}  // namespace lr
