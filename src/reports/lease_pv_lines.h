#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_revenue_reader.h"
#include "compute/renewal_schedule.h"
#include "tenants/lease_pv_file.h"
#include "tenants/tenant_record.h"

// The lease present value report without screens: a tenant's monthly cash
// flow from its lines of the monthly revenue file seen from the lessor's or
// the lessee's side, its yearly rows, its present-value expenses, the
// discounting, and the lines of its year blocks.
namespace lr::lease_pv {

inline constexpr int kColumns = 19;
using YearRow = std::array<double, kAnalysisYearCount + 1>;  // position y: analysis year y

struct ValuationRules {
  bool lessee = false;
  bool options = false;
  bool renewals = false;
  double rate = 0.0;                  // annual percent
  std::optional<MonthIndex> cut_off;  // the last month discounted
  int start_year = 0;
  MonthIndex start_month = 1;
  MonthIndex last_month = kLastAnalysisMonth;
  int fiscal_offset = 0;
  RenewalCalendar renewals_calendar;
  GrowthRateLookup growth_rates;
};

// A month of a year.month value held to the analysis: not before the start
// month, not after the last month.
MonthIndex heldMonth(int year, int month, const ValuationRules& rules);

struct Expense {
  std::string name;
  double amount = 0.0;  // dollars, signed as entered
  MonthIndex month = 0;
};

// The present value of a monthly cash flow from a base month to a last
// month at an annual rate compounded monthly.
double presentValue(const std::vector<double>& cashFlow, MonthIndex base, MonthIndex last, double annualRate);

// The yearly rows of a tenant or of the report, with their row flags.
struct YearTable {
  std::array<YearRow, kColumns> columns{};
  std::array<bool, 20> flags{};  // flags[code]; 4 recoveries, 5 CPI adjustment
  void add(const YearTable& other, double sign);
};

// One tenant valued.
struct Valuation {
  MonthIndex begin = 0;  // its base lease's first month
  MonthIndex end = 0;    // the last month of its last term
  int first_year = 0;
  int last_year = 0;
  std::vector<double> cash_flow = std::vector<double>(kLastAnalysisMonth + 1, 0.0);  // position m
  YearTable table;        // dollars
  std::vector<Expense> expenses;
};

// The tenant's terms and its lines: consumes the lines of `tenant` from the
// reader after skipping those of lower tenant numbers; `next` holds the
// line read ahead between calls.
Valuation valueTenant(int tenant, const std::vector<TenantRecord>& chain, const LeasePresentValueRecord* expenses,
                      MonthlyRevenueReader& reader, std::optional<MonthlyRevenueLine>& next,
                      const ValuationRules& rules, const AnalysisCalendar& calendar);

// What the year blocks print for a table.
struct BlockFigures {
  const YearTable* table = nullptr;  // dollars
  double area = 0.0;                 // divides the rows (0: all per-foot values 0)
  std::optional<double> useable;     // useable area, when shown
  std::vector<Expense> expenses;
  bool report_total = false;
  bool lessee = false;
  int first_year = 1;
  int last_year = 1;
  double present_value = 0.0;
  int pv_month = 1;
  int pv_year = 0;  // minus 1900
  double rate = 0.0;
};

std::vector<std::string> blockLines(const BlockFigures& figures, const std::vector<int>& years, int startYear,
                                    bool fiscalYears, const AnalysisCalendar& calendar, bool firstBlock);

std::string tenantHeading(int number, const std::string& suite, const std::string& name, double area,
                          std::optional<double> useable, value_codes::YearMonth begin, value_codes::YearMonth end);

}  // namespace lr::lease_pv
