#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "compute/monthly_cash_flow_file.h"
#include "shared/session.h"
#include "tenants/tenant_record.h"

// The depreciation file <data drive><designator>.$$T: the tax treatment of
// the landlord's alterations and of the capital expenditures over the
// transfer window, one row per depreciation class, in the row form of the
// monthly cash-flow file.
namespace lr {

// The 29 depreciation class slots; 24 and 25 are empty and never written.
struct DepreciationClass {
  std::string_view name;
  int code = 0;
};
inline constexpr int kDepreciationSlots = 29;
extern const std::array<DepreciationClass, kDepreciationSlots> kDepreciationClasses;

// Slot 1 life of lease (commercial), 2 depreciation over the life of the
// asset, 3 life of lease (residential).
inline constexpr int kLifeOfLeaseSlot = 1;
inline constexpr int kDepreciationSlot = 2;
inline constexpr int kResidentialLifeOfLeaseSlot = 3;

// The slot (1..29) of a depreciation class input 0..19; a residential
// tenant's real-property classes take the "-RS" slot after it. An input
// outside 0..19 is taken as 0.
int depreciationSlotOf(int classInput, bool residential);

// The tax fields of a term: the base lease's (and option records') or the
// speculative renewals'.
struct TermTaxFields {
  float treatment = 0.0f;     // 1: over the life of the lease
  float class_input = 0.0f;
  float write_off = 0.0f;     // percent of the remaining basis written off at the lease end
  float class_percent = 0.0f; // percent that goes into the class row
};
// Term field t: 1..9 the renewal fields, 0 or 10 and above the base fields.
TermTaxFields termTaxFields(const TenantRecord& record, int termId);

// The rows of the depreciation classes over the window.
class DepreciationRows {
 public:
  explicit DepreciationRows(const CashFlowWindow& window);

  // One alterations tax basis line (term t, months first..last, amount X)
  // of a record whose lease ends in month leaseEnd (the line's last month,
  // or the record's own end for a base or option term begun before the
  // analysis).
  void addAlterations(const TermTaxFields& fields, bool residential, MonthIndex first, MonthIndex last,
                      MonthIndex leaseEnd, double amount);
  // One capital expenditure amount of month m with its class input.
  void addCapitalExpenditure(int classInput, MonthIndex m, double amount);

  // The rows of slots 1..29 whose amounts reach 1 in some month.
  std::string text() const;

 private:
  void spread(int slot, MonthIndex from, MonthIndex to, double monthly);
  CashFlowWindow window_;
  std::vector<WindowAmounts> rows_;
};

// Builds the whole file from the alterations tax basis lines of the
// monthly revenue file and the capital expenditures of the store.
std::string buildDepreciationFile(Session& session, const CashFlowWindow& window,
                                  const std::function<void(int tenant, const std::string& name)>& showTenant,
                                  const std::function<void()>& showCapitalExpenditures);

}  // namespace lr
