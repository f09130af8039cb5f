#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compute/monthly_cash_flow_file.h"
#include "shared/loan_records.h"

// The loan engine: the month-by-month debt service, funding and balances of
// the four loans (self-amortizing mortgages and custom notes) and the
// payments of the two participations, over the transfer window. The loan
// transfer file and the loan report both take their figures from here.
namespace lr {

// A loan is followed for at most 480 loan months; month 0 is the month
// before its first.
inline constexpr int kLoanMonths = 480;

// The five cash-flow lines by analysis month (1..480), built from the rows
// of the monthly cash-flow file; NCF is reduced by each loan's debt service
// as the loans are computed.
class LoanCashFlowLines {
 public:
  LoanCashFlowLines();
  // Adds the rows of a monthly cash-flow file whose first amount is month
  // `first`: rows below code 50 are rents (GRI), 50..79 income and vacancy
  // (EGI), 80..89 expenses (NOI), 90, 91 and 95 capital items (CF); reading
  // stops at code 96; 92..94 are passed over.
  void addRows(const std::vector<CashFlowRow>& rows, MonthIndex first);
  double at(LoanCashFlowLine line, MonthIndex m) const;
  void add(LoanCashFlowLine line, MonthIndex m, double amount);
  // The sum of a line over months from..from + 11.
  double yearFrom(LoanCashFlowLine line, MonthIndex from) const;

 private:
  std::vector<std::array<double, kLoanCashFlowLines>> months_;
};

// The figures of one loan by loan month 0..480.
struct LoanSchedule {
  bool computed = false;    // false: the loan is skipped (not defined, no rate, no payment, after the window)
  MonthIndex start = 0;     // the analysis month of loan month 1
  int months = 0;           // loan months 1..months, the balloon month included
  double principal = 0.0;   // the principal (custom notes: as derived by the principal method)
  double payment = 0.0;     // the level payment of a self-amortizing loan
  std::vector<double> balance;   // ending balance of each month
  std::vector<double> funding;   // funded in the month
  std::vector<double> interest;
  std::vector<double> principal_repaid;  // a balloon included
  std::vector<double> payments;

  LoanSchedule();
  // The loan month of an analysis month; nullopt outside 0..480.
  std::optional<int> loanMonthOf(MonthIndex m) const;
};

// What the computation of the loans depends on.
struct LoanContext {
  int start_year = 0;        // of the analysis, minus 1900
  CashFlowWindow window;
  int window_start_year = 0; // of the transfer, minus 1900
  LoanCashFlowLines* lines = nullptr;
  std::array<double, kLoanCount + 1> balloon_balances{};  // by loan number
};

// Computes loan k (1..4). Sets the loan's balloon balance in the context and
// takes its debt service off NCF for the months of the window.
LoanSchedule computeLoan(const LoanRecord& loan, int k, LoanContext& context);

// The payments of a participation by analysis month (element m - 1 for
// month m, 372 months); `expenseValue(n, year)` is the yearly value of
// expense n in series year `year`.
struct ParticipationSettings {
  int start_year = 0;
  int start_month = 1;
  bool fiscal_years = false;
  CashFlowWindow window;
  std::function<double(int expense, int seriesYear)> expense_value;
};
std::vector<double> participationPayments(const ParticipationRecord& participation, const LoanCashFlowLines& lines,
                                          const ParticipationSettings& settings);

// The level payment of a self-amortizing loan, rounded to cents (0 when the
// rate or term gives none).
double selfAmortizingPayment(double principal, double annualRate, int termMonths, LoanConstantMethod method);
// The monthly rate of a Canadian loan: semiannual compounding.
double canadianRate(double annualRate);

// The loan and participation file <data drive><designator>FLX.LPR: the row
// code with "##", the quoted 18-character label, and each month's amount
// with two decimals.
std::string loanParticipationFileName(const SharedState& state);
std::string loanRow(int code, std::string_view label, const std::vector<double>& amounts);
// An amount with two decimals, its field as wide as its rounded text needs
// with a sign position (" 1234.57", "-0.50", " 0.00", " 1000.00").
std::string twoDecimalAmount(double amount);

// A row of the loan and participation file read back: its code, label and
// one amount per month of the transfer window.
struct LoanFileRow {
  int code = 0;
  std::string label;
  std::vector<double> amounts;
};
// The rows of the file's content, each checked to hold `months` amounts
// (error 62 naming the line otherwise); empty lines are passed over.
std::vector<LoanFileRow> readLoanParticipationRows(std::string_view content, int months);

// The whole file for the transfer window, from the store's loans and
// participations and the rows of the monthly cash-flow file.
std::string loanParticipationFile(Session& session, const CashFlowWindow& window, int windowStartYear,
                                  const std::vector<CashFlowRow>& cashFlowRows);

}  // namespace lr
