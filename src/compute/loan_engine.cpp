/*
 * Builds monthly loan schedules and participation payments and writes them as fixed-format rows.
 * loanParticipationFile loads the cash-flow rows into running lines, computes the loans in number
 * order, then the participations. The loans share one LoanContext: a computed loan takes its debt
 * service off the NCF line and may leave a balloon balance that a later loan can refinance, so the
 * order matters. Participations run last and read the lines as the loans left them. Schedules are
 * indexed by loan month, where row 0 stands for the month before the start.
 */
#include "compute/loan_engine.h"

#include <algorithm>
#include <cmath>

#include "shared/text_format.h"

namespace lr {

namespace {

namespace lf = loan_field;
namespace pf = participation_field;

// One row more than the months, so that loan month n is index n and row 0 can hold the opening
// balance.
constexpr int kRows = kLoanMonths + 1;
constexpr std::size_t kLines = static_cast<std::size_t>(kLoanCashFlowLines);

// Amounts are kept in cents: INT(x x 100 + 0.5) / 100.
double cents(double x) { return std::floor(x * 100.0 + 0.5) / 100.0; }

std::size_t at(int n) { return static_cast<std::size_t>(n); }

// Codes, terms and loan numbers are stored as floats. They are rounded to the nearest integer, not
// truncated, so a stored 2.9999 still reads as 3.
int whole(float value) { return static_cast<int>(std::lround(value)); }

// The label of a debt-service row: the loan name with the row's mark in
// positions 14..18.
std::string markedLabel(const std::string& name, std::string_view mark) {
  std::string label = name;
  // Padding first keeps the mark in place after a short name. A longer name is cut: "First
  // Mortgage" with "-DS:I" gives "First Mortgag-DS:I", 18 characters.
  label.resize(18, ' ');
  return label.substr(0, 13) + std::string(mark);
}

// The month a loan runs to: the balloon month when it has one.
struct LoanSpan {
  MonthIndex start = 0;
  MonthIndex end = 0;
  bool balloons = false;
  // Both ends count: start 5 and end 16 make 12 months. An end before the start gives zero or
  // less, and the monthly loops then don't run.
  int months() const { return end - start + 1; }
};

// The schedule of a loan's work table: columns 6 to 11 and the payments.
struct WorkTable {
  std::vector<double> balance = std::vector<double>(kRows, 0.0);  // column 6
  std::vector<double> entry = std::vector<double>(kRows, 0.0);    // column 7
  // The months whose entry is a level payment computed for an "Amortize"
  // period: an amount, whatever its size.
  std::vector<bool> level = std::vector<bool>(kRows, false);
  std::vector<double> rate = std::vector<double>(kRows, 0.0);     // column 8
  std::vector<double> funding = std::vector<double>(kRows, 0.0);  // column 9
  std::vector<double> interest = std::vector<double>(kRows, 0.0); // column 10
  std::vector<double> principal = std::vector<double>(kRows, 0.0);// column 11
  std::vector<double> payments = std::vector<double>(kRows, 0.0);

  // Moves the columns out, so the table must not be used afterwards. finishLoan has to run before
  // this call, since it still reads and changes them.
  LoanSchedule schedule(const LoanSpan& span) {
    LoanSchedule s;
    s.computed = true;
    s.start = span.start;
    s.months = span.months();
    s.balance = std::move(balance);
    s.funding = std::move(funding);
    s.interest = std::move(interest);
    s.principal_repaid = std::move(principal);
    s.payments = std::move(payments);
    return s;
  }
};

// Step 8 of every loan: the initial funding counted in month 1 when it
// affects the cash flow, the balance before the start 0, and the debt
// service taken off NCF in the window.
void finishLoan(const LoanRecord& loan, WorkTable& table, MonthIndex start, LoanContext& context) {
  // Row 0 still holds the opening balance here, so this must come before it is cleared. When the
  // window opens after the start month, loan month 1 lies before the window and the amount is left
  // out.
  if (loan[lf::kInitialFundingExcluded] == 0.0f && context.window.first <= start) table.funding[1] += table.balance[0];
  table.balance[0] = 0.0;
  if (!context.lines) return;
  for (MonthIndex m = context.window.first; m <= context.window.last; ++m) {
    // Loan month 0 passes the test but adds nothing, because row 0 of interest, principal and
    // funding is zero.
    const int n = m - start + 1;
    if (n < 0 || n > kLoanMonths) continue;
    context.lines->add(LoanCashFlowLine::NCF, m, -table.interest[at(n)] - table.principal[at(n)] + table.funding[at(n)]);
  }
}

// Pays one fixed payment month by month until the balance is gone, the balloon falls due or the
// term ends. The early returns come before anything is written to the context, so a loan dropped
// there changes neither NCF nor the balloon balances.
LoanSchedule selfAmortizingLoan(const LoanRecord& loan, int k, LoanContext& context) {
  const auto method = static_cast<LoanConstantMethod>(whole(loan[lf::kConstantMethod]));
  const double annualRate = loan[lf::kAnnualRate];
  const int term = whole(loan[lf::kTermMonths]);
  if (annualRate == 0.0 || term <= 0 || !loan.defined()) return {};
  const double i = method == LoanConstantMethod::CANADIAN ? canadianRate(annualRate) : annualRate;
  const double principal = loan[lf::kPrincipal];
  const double payment = selfAmortizingPayment(principal, annualRate, term, method);
  if (payment == 0.0) return {};
  LoanSpan span;
  span.start = dateMonthIndex(loan[lf::kStartDate], context.start_year);
  if (context.window.last < span.start) return {};
  span.end = span.start + term - 1;
  if (loan[lf::kBalloonDate] != 0.0f) {
    // A balloon date can shorten the loan but not extend it past its term.
    span.end = std::min(dateMonthIndex(loan[lf::kBalloonDate], context.start_year), span.start + term - 1);
    span.balloons = true;
  }
  span.end = std::min(span.end, span.start + kLoanMonths - 1);

  WorkTable table;
  // Payments per year. Interest uses the same divisor: a half-year's interest for SEMIANNUAL, a
  // month's otherwise.
  const double periods = method == LoanConstantMethod::SEMIANNUAL ? 2.0 : 12.0;
  table.balance[0] = principal;
  double balance = principal;
  bool ranToEnd = true;
  int n = 1;
  for (; n <= span.months(); ++n) {
    // The balloon month repays the previous month's balance as principal, with no interest. The
    // amount is also kept under the loan's number, where customNotePrincipal looks it up for a
    // refinancing.
    if (n == span.months() && span.balloons) {
      context.balloon_balances[at(k)] = table.balance[at(n - 1)];
      table.principal[at(n)] = table.balance[at(n - 1)];
      table.balance[at(n)] = 0.0;
      balance = 0.0;
      ranToEnd = false;
      break;
    }
    // Between half-year payments the balance is just carried forward. Payments fall in loan months
    // 6, 12, 18 and so on.
    if (method == LoanConstantMethod::SEMIANNUAL && n % 6 != 0) {
      table.balance[at(n)] = table.balance[at(n - 1)];
      continue;
    }
    table.payments[at(n)] = payment;
    // The rate is a percentage, so balance x rate / periods is already in cents. 100,000 at 12
    // with 12 periods gives 100,000 cents, an interest of 1,000.00.
    const double interest = std::floor(balance * i / periods + 0.5) / 100.0;
    balance = balance + interest - payment;
    table.interest[at(n)] = interest;
    table.principal[at(n)] = payment - interest;
    if (balance > 0.0) {
      table.balance[at(n)] = balance;
    } else {
      // The balance is negative here by the amount overpaid, so adding it trims the last payment.
      // With 500 owed, 5 interest and a payment of 600 the balance is -95: the payment becomes 505
      // and the principal 500.
      table.principal[at(n)] += balance;
      table.payments[at(n)] += balance;
      table.balance[at(n)] = 0.0;
      balance = 0.0;
      ranToEnd = false;
      break;
    }
  }
  // The months ran out with something still owed, either cents lost in rounding the payment or the
  // rest of a term cut at kLoanMonths. It is repaid in the last month. The test n > 1 covers a
  // balloon date before the start, where no month ran.
  if (ranToEnd && balance > 0.0 && n > 1) {
    const std::size_t last = at(n - 1);
    table.principal[last] += balance;
    table.payments[last] += balance;
    table.balance[last] = 0.0;
  }
  finishLoan(loan, table, span.start, context);
  LoanSchedule schedule = table.schedule(span);
  schedule.principal = principal;
  schedule.payment = payment;
  return schedule;
}

// The month of a pair's through date, the loan's end when it has none.
MonthIndex throughMonth(float date, MonthIndex end, int startYear) {
  return date == 0.0f ? end : std::min(dateMonthIndex(date, startYear), end);
}

// Works out the most the note may fund, in cents and not below zero. A method whose inputs are
// missing leaves the principal at 0 and does not fail.
double customNotePrincipal(const LoanRecord& loan, const LoanSpan& span, const LoanContext& context) {
  const auto method = static_cast<PrincipalMethod>(whole(loan[lf::kPrincipalMethod]));
  const int term = whole(loan[lf::kTermMonths]);
  const bool canadian = whole(loan[lf::kConstantMethod]) == static_cast<int>(LoanConstantMethod::CANADIAN);
  double principal = 0.0;
  switch (method) {
    case PrincipalMethod::GIVEN:
      principal = loan[lf::kPrincipal];
      break;
    case PrincipalMethod::DEBT_COVERAGE: {
      const double firstRate = loan.pairValue(lf::kAccrualRates, 1);
      const double ratio = loan[lf::kPrincipalParm3];
      const int coverageYear = whole(loan[lf::kPrincipalParm2]);
      if (term == 0 || firstRate == 0.0 || ratio == 0.0 || context.window_start_year > coverageYear || !context.lines) {
        break;
      }
      const MonthIndex first = context.window.first;
      MonthIndex m0 = first + (coverageYear - context.window_start_year) * 12;
      // When the window does not open in month 1 of a year, later coverage years are read 12
      // months earlier. With first = 4, a coverage year two after the window's moves m0 from 28 to
      // 16, while the window's own year stays at 4.
      if (first <= m0 - 12 && first % 12 != 1) m0 -= 12;
      const LoanCashFlowLine line = whole(loan[lf::kPrincipalParm1]) == 1 ? LoanCashFlowLine::CF : LoanCashFlowLine::NOI;
      // The yearly debt service the income can carry: 120,000 at a ratio of 1.2 supports 100,000.
      const double supported = context.lines->yearFrom(line, m0) / ratio;
      const double firstPayment = loan.pairValue(lf::kPaymentSpecs, 1);
      // The first payment entry is read as customNote reads it: up to 100 is a yearly percentage
      // of the balance, above that an amount, and -1 asks for a level payment. A rate of 8 and
      // 100,000 of supported service give 1,250,000.
      if (firstPayment <= 100.0 && firstPayment != -1.0) {
        // A payment rate: the principal it supports (none at a rate of 0).
        if (firstPayment != 0.0) principal = supported / (firstPayment / 100.0);
      } else {
        const double r = canadian ? canadianRate(firstRate) : firstRate;
        // The present value of the supported service over the term. 100,000 a year at 12 percent
        // for 360 months gives about 810,153.
        principal = (1.0 - 1.0 / std::pow(1.0 + r / 1200.0, term)) * supported * 100.0 / r;
      }
      break;
    }
    case PrincipalMethod::REFINANCING: {
      // The balances are filled in as loans are computed, so a loan should refinance one with a
      // lower number. A number outside 1 to kLoanCount counts as 0.
      const auto balloonOf = [&](float number) {
        const int loanNumber = whole(number);
        return loanNumber >= 1 && loanNumber <= kLoanCount ? context.balloon_balances[at(loanNumber)] : 0.0;
      };
      principal = balloonOf(loan[lf::kPrincipalParm1]);
      if (loan[lf::kPrincipalParm2] != 0.0f) principal += balloonOf(loan[lf::kPrincipalParm2]);
      // A percentage of the balloons, where 0 leaves them whole: 900,000 at 110 becomes 990,000.
      if (loan[lf::kPrincipalParm3] != 0.0f) principal *= loan[lf::kPrincipalParm3] / 100.0;
      break;
    }
    case PrincipalMethod::CAPITALIZED_NOI: {
      const double share = loan[lf::kPrincipalParm1];
      const double capRate = loan[lf::kPrincipalParm2];
      if (share == 0.0 || capRate == 0.0 || !context.lines) break;
      const MonthIndex m1 = std::max(context.window.first, span.start);
      // Both figures are percentages, so their hundreds cancel. A share of 75 and a cap rate of 10
      // on an NOI of 100,000 give 750,000. The year begins at the later of the window's and the
      // loan's first month.
      principal = share / capRate * context.lines->yearFrom(LoanCashFlowLine::NOI, m1);
      break;
    }
  }
  return std::max(0.0, cents(principal));
}

// Sets up draws, rates and payment entries by loan month, then walks the months once. Interest,
// payments and funding all depend on the running balance, so the columns must be filled before the
// walk begins.
LoanSchedule customNote(const LoanRecord& loan, int k, LoanContext& context) {
  const int startYear = context.start_year;
  const int term = whole(loan[lf::kTermMonths]);
  const int balloonMonths = whole(loan[lf::kBalloonMonths]);
  const bool canadian = whole(loan[lf::kConstantMethod]) == static_cast<int>(LoanConstantMethod::CANADIAN);
  LoanSpan span;
  span.start = dateMonthIndex(loan[lf::kStartDate], startYear);
  if (context.window.last < span.start) return {};
  if (balloonMonths > 0) {
    span.end = span.start + balloonMonths - 1;
    span.balloons = true;
  } else {
    // With neither a balloon nor a term the note runs for all the months the table holds.
    span.end = term > 0 ? span.start + term - 1 : span.start + kLoanMonths - 1;
  }
  span.end = std::min(span.end, span.start + kLoanMonths - 1);
  const auto loanMonth = [&](MonthIndex m) { return m - span.start + 1; };

  const double limit = customNotePrincipal(loan, span, context);
  // Until the monthly walk reaches a row, its balance column holds that month's draw and not a
  // balance. The walk adds the draw to the running balance and overwrites the cell. Row 0 holds
  // what is funded at the start.
  WorkTable table;
  const auto funding = static_cast<FundingMethod>(whole(loan[lf::kFundingMethod]));
  MonthIndex fundingEnd = span.end;
  if (funding == FundingMethod::CASH_REQUIREMENTS) {
    if (loan[lf::kFundingUntil] != 0.0f) fundingEnd = dateMonthIndex(loan[lf::kFundingUntil], startYear);
  } else if (funding == FundingMethod::S_CURVE) {
    const double percent = loan[lf::kFundingPercent];
    // kFundingUntil is a count of months for the S-curve, whereas for CASH_REQUIREMENTS the same
    // field is a date.
    const int curveMonths = std::min(whole(loan[lf::kFundingUntil]), kLoanMonths);
    if (percent > 0.0 && curveMonths > 0) {
      const double c = 200.0 / percent - 1.0;
      for (int n = 1; n <= curveMonths; ++n) {
        const double t = static_cast<double>(n) / curveMonths;
        // The cumulative amount drawn by month n, reaching the limit at t = 1. A percent of 50
        // gives c = 3 and the curve 3t² - 2t³, so half the limit is drawn at the midpoint.
        table.balance[at(n)] = limit * (c * std::pow(t, c - 1.0) - (c - 1.0) * std::pow(t, c));
      }
      // Turns cumulative amounts into monthly draws: 10, 30, 60 become 10, 20, 30. It has to run
      // from the last month down, or it would subtract a neighbour already reduced to its draw.
      for (int n = curveMonths; n >= 2; --n) table.balance[at(n)] -= table.balance[at(n - 1)];
      for (int n = 1; n <= curveMonths; ++n) table.funding[at(n)] = table.balance[at(n)];
    } else {
      table.balance[0] = limit;  // no curve to follow: funded at the start
    }
  } else {
    table.balance[0] = limit;
  }

  // The amount and its date sit in neighbouring fields. These draws come on top of the limit and
  // are not counted in the funded total.
  for (const int field : {lf::kExtraFunding1, lf::kExtraFunding2}) {
    const float date = loan[field + 1];
    if (date == 0.0f) continue;
    const int n = loanMonth(dateMonthIndex(date, startYear));
    if (n < 1 || n > kLoanMonths) continue;  // outside the loan's months
    table.balance[at(n)] += loan[field];
    table.funding[at(n)] += loan[field];
  }

  // Accrual rates and payment entries by period.
  MonthIndex p = span.start;
  // A period starts the month after the previous one ends, and one without a date runs to the
  // loan's end. An empty pair is skipped here, while in the payment list below it ends the list. A
  // zero rate with a date is a real interest-free period.
  for (int pair = 1; pair <= lf::kPairs && p <= span.end; ++pair) {
    const float rate = loan.pairValue(lf::kAccrualRates, pair);
    const float date = loan.pairDate(lf::kAccrualRates, pair);
    if (rate == 0.0f && date == 0.0f) continue;
    const MonthIndex e = throughMonth(date, span.end, startYear);
    for (MonthIndex m = std::max(p, span.start); m <= e; ++m) table.rate[at(loanMonth(m))] = rate;
    p = e + 1;
  }
  double marker = -1.0;
  p = span.start;
  for (int pair = 1; pair <= lf::kPairs && p <= span.end; ++pair) {
    const float payment = loan.pairValue(lf::kPaymentSpecs, pair);
    const float date = loan.pairDate(lf::kPaymentSpecs, pair);
    if (payment == 0.0f && date == 0.0f) break;
    const MonthIndex e = throughMonth(date, span.end, startYear);
    double value = payment;
    if (payment == -1.0f) {
      value = marker;
      // Switches the marker between -1 and -2. Two "Amortize" periods in a row then differ, so the
      // level payment of the first does not spread into the second and a new one is computed
      // there.
      marker = -3.0 - marker;
    }
    for (MonthIndex m = std::max(p, span.start); m <= e; ++m) table.entry[at(loanMonth(m))] = value;
    p = e + 1;
  }

  double balance = table.balance[0];
  double funded = balance;
  double lastLevelPayment = 0.0;
  bool carryForward = true;
  int n = 1;
  for (; n <= span.months(); ++n) {
    const std::size_t row = at(n);
    if (n == span.months() && span.balloons) {
      context.balloon_balances[at(k)] = table.balance[row - 1];
      table.principal[row] = table.balance[row - 1];
      table.balance[row] = 0.0;
      balance = 0.0;
      ++n;
      break;
    }
    const MonthIndex month = span.start + n - 1;
    if (funding == FundingMethod::CASH_REQUIREMENTS && context.window.contains(month) && context.lines) {
      const double cashFlow = context.lines->at(LoanCashFlowLine::CF, month);
      // A shortfall in CF is drawn from the note. finishLoan changes the NCF line alone, so the
      // debt service of other loans does not enlarge the draw.
      if (cashFlow < 0.0 && table.balance[row - 1] < limit) {
        table.balance[row] -= cashFlow;
        table.funding[row] -= cashFlow;
        funded -= cashFlow;
        if (funded > limit) {
          // Cuts the draw back to the limit. With a limit of 100,000, 95,000 funded and a
          // shortfall of 8,000, funded reaches 103,000, so 3,000 is taken back and 5,000 drawn.
          table.balance[row] -= funded - limit;
          table.funding[row] -= funded - limit;
          funded = limit;
        }
      }
    }
    const double entry = table.entry[row];
    // An entry up to 100 would be read as a percentage. The flag keeps a small level payment, such
    // as 85.61, an amount in the months after it was computed.
    const bool fixedAmount = entry > 100.0 || table.level[row];
    double rate = table.rate[row];
    if (canadian && (fixedAmount || entry < 0.0)) rate = canadianRate(rate);
    // The month's draw joins the balance before interest is taken, so it bears a full month's
    // interest.
    balance += table.balance[row];
    const double interest = std::floor(rate * balance / 12.0 + 0.5) / 100.0;
    table.balance[row] = balance + interest;
    table.interest[row] = interest;

    double payment = 0.0;
    if (entry == 0.0 || fixedAmount) {
      payment = entry;
    } else if (entry > 0.0) {
      // A yearly percentage of the balance: 6 on 100,000 pays 500.00 a month.
      payment = std::floor(entry * balance / 12.0 + 0.5) / 100.0;
    } else {
      // Counts this month, so the last month of the term has 1 left. At zero or less the term is
      // over and the level is the whole balance.
      const int remaining = term - n + 1;
      double level = 0.0;
      if (remaining <= 0) {
        level = balance;
      } else if (rate == 0.0) {
        level = balance / remaining;  // no interest: an even share of the balance
      } else {
        // The usual level-payment formula with a percentage rate: 100,000 at 12 with 360 months
        // left gives 1,028.61.
        level = rate * balance / ((1.0 - 1.0 / std::pow(1.0 + rate / 1200.0, remaining)) * 1200.0);
      }
      payment = cents(level);
      // The level payment holds for the rest of its period: the months that
      // follow with the same marker, up to the term.
      for (int later = n; later <= std::min(term, kLoanMonths) && table.entry[at(later)] == entry; ++later) {
        table.entry[at(later)] = payment;
        table.level[at(later)] = true;
      }
      // Past the term the loop above does not run, so the current month is marked here.
      table.entry[row] = payment;
      table.level[row] = true;
      lastLevelPayment = payment;
    }
    double principal = payment - interest;
    table.balance[row] -= payment;
    balance = table.balance[row];
    // A payment below the interest adds the unpaid part to the balance and shows it as funding.
    // Interest of 1,000 against a payment of 600 gives funding of 400, so the month's net cash
    // cost is still 600.
    if (principal < 0.0) {
      table.funding[row] -= principal;
      principal = 0.0;
    }
    // Before the funding end month, while the limit is not reached, the note also funds its own
    // payment: the balance goes back up and the payment appears as funding.
    if (funding == FundingMethod::CASH_REQUIREMENTS && funded < limit && n < fundingEnd - span.start + 1) {
      table.balance[row] += payment;
      table.funding[row] += payment;
      funded += payment;
      balance += payment;
    }
    if (table.balance[row] < 0.0) {
      payment += table.balance[row];
      principal += table.balance[row];
      table.balance[row] = 0.0;
      balance = 0.0;
      // Other notes end once they are paid off, and the row is stored here because the break skips
      // the writes below. A CASH_REQUIREMENTS note goes on, since a later shortfall can draw on it
      // again.
      if (funding != FundingMethod::CASH_REQUIREMENTS) {
        table.payments[row] = payment;
        table.principal[row] = principal;
        carryForward = false;
        ++n;
        break;
      }
    }
    table.payments[row] = payment;
    table.principal[row] = principal;
  }
  // The loop's exits all leave n one past the last month handled; the breaks raise it themselves
  // for this reason.
  const int last = n - 1;
  // A remainder under 10 after a level payment is treated as rounding and joins the last payment,
  // so 0.37 left over is not shown as a balance.
  if (last >= 1 && table.entry[at(last)] == lastLevelPayment && table.balance[at(last)] > 0.0 &&
      table.balance[at(last)] < 10.0) {
    table.payments[at(last)] += table.balance[at(last)];
    table.principal[at(last)] += table.balance[at(last)];
    table.balance[at(last)] = 0.0;
  }
  if (carryForward) {
    // The rows after the last month repeat its balance. This also replaces draws that the walk
    // never reached, which would otherwise read as balances.
    for (int later = std::max(n, 1); later <= kLoanMonths; ++later) table.balance[at(later)] = table.balance[at(later - 1)];
  }
  finishLoan(loan, table, span.start, context);
  LoanSchedule schedule = table.schedule(span);
  schedule.principal = limit;
  return schedule;
}

}  // namespace

// ------------------------------------------------------------ cash-flow lines

LoanCashFlowLines::LoanCashFlowLines() : months_(kRows, std::array<double, kLines>{}) {}

// The lines are running subtotals: a row counts in its category's line and in those after it. A
// code of 85 is category 3, so it lowers lines from 3 on and leaves 1 and 2 alone.
void LoanCashFlowLines::addRows(const std::vector<CashFlowRow>& rows, MonthIndex first) {
  for (const CashFlowRow& row : rows) {
    int category = 0;
    if (row.code < 50) {
      category = 1;
    } else if (row.code < 80) {
      category = 2;
    } else if (row.code < 90) {
      category = 3;
    } else if (row.code == 90 || row.code == 91 || row.code == 95) {
      category = 4;
    } else if (row.code >= 96) {
      // The first code of 96 or more ends the reading, so rows after it are ignored whatever their
      // code.
      return;
    } else {
      continue;
    }
    const bool subtracted = row.code == 25 || row.code == 45 || row.code == 70 || category > 2;
    for (std::size_t j = 0; j < row.amounts.size(); ++j) {
      const MonthIndex m = first + static_cast<int>(j);
      for (int line = category; line <= kLoanCashFlowLines; ++line) {
        add(static_cast<LoanCashFlowLine>(line), m, subtracted ? -row.amounts[j] : row.amounts[j]);
      }
    }
  }
}

double LoanCashFlowLines::at(LoanCashFlowLine line, MonthIndex m) const {
  // Months outside the table read as 0, which lets yearFrom and the callers run past either end
  // without checks. add drops such months in the same way.
  if (m < 1 || m > kLoanMonths) return 0.0;
  return months_[static_cast<std::size_t>(m)][static_cast<std::size_t>(line) - 1];
}

void LoanCashFlowLines::add(LoanCashFlowLine line, MonthIndex m, double amount) {
  if (m < 1 || m > kLoanMonths) return;
  months_[static_cast<std::size_t>(m)][static_cast<std::size_t>(line) - 1] += amount;
}

double LoanCashFlowLines::yearFrom(LoanCashFlowLine line, MonthIndex from) const {
  double sum = 0.0;
  for (MonthIndex m = from; m < from + 12; ++m) sum += at(line, m);
  return sum;
}

// ------------------------------------------------------------ loans

LoanSchedule::LoanSchedule()
    : balance(kRows, 0.0), funding(kRows, 0.0), interest(kRows, 0.0), principal_repaid(kRows, 0.0),
      payments(kRows, 0.0) {}

// Gives 0 for the month just before the start and nothing for earlier ones: with start 5, month 4
// is 0 and month 3 has no value.
std::optional<int> LoanSchedule::loanMonthOf(MonthIndex m) const {
  const int n = m - start + 1;
  if (n < 0 || n > kLoanMonths) return std::nullopt;
  return n;
}

// Turns a yearly rate compounded twice a year into the equivalent rate compounded monthly, both in
// percent: 12 becomes about 11.71.
double canadianRate(double annualRate) { return std::pow(1.0 + annualRate / 200.0, 1.0 / 6.0) * 1200.0 - 1200.0; }

double selfAmortizingPayment(double principal, double annualRate, int termMonths, LoanConstantMethod method) {
  if (annualRate == 0.0 || termMonths <= 0) return 0.0;
  double payment = 0.0;
  if (method == LoanConstantMethod::SEMIANNUAL) {
    // The payment for a half-year, over termMonths / 6 periods. 100,000 at 12 for 120 months is 20
    // periods at 6 percent, or 8,718.46.
    payment = principal * annualRate / ((1.0 - 1.0 / std::pow(1.0 + annualRate / 200.0, termMonths / 6.0)) * 200.0);
  } else {
    const double i = method == LoanConstantMethod::CANADIAN ? canadianRate(annualRate) : annualRate;
    payment = principal * i / ((1.0 - 1.0 / std::pow(1.0 + i / 1200.0, termMonths)) * 1200.0);
  }
  // A result that is not finite becomes 0, which selfAmortizingLoan takes as no loan.
  return std::isfinite(payment) ? cents(payment) : 0.0;
}

// Changes the context as well as returning the schedule. Call it once for a loan, in number order:
// a second call on the same context would take the debt service off NCF again.
LoanSchedule computeLoan(const LoanRecord& loan, int k, LoanContext& context) {
  if (!loan.defined()) return {};
  if (whole(loan[lf::kInputKind]) == static_cast<int>(LoanInputKind::FULL)) return customNote(loan, k, context);
  return selfAmortizingLoan(loan, k, context);
}

// ------------------------------------------------------------ participations

std::vector<double> participationPayments(const ParticipationRecord& participation, const LoanCashFlowLines& lines,
                                          const ParticipationSettings& settings) {
  // Element 0 is analysis month 1, unlike the loan columns, where the index is the month itself.
  std::vector<double> payments(static_cast<std::size_t>(kLastAnalysisMonth), 0.0);
  if (!participation.defined()) return payments;
  const CashFlowWindow& window = settings.window;
  const int startYear = settings.start_year;
  const MonthIndex last = std::min(window.last, kLastAnalysisMonth);
  const MonthIndex pe = participation[pf::kEndDate] == 0.0f
                            ? last
                            : std::min(dateMonthIndex(participation[pf::kEndDate], startYear), last);
  // Months of the analysis only, whatever a stored date or a stale window holds.
  const MonthIndex pb = std::max({dateMonthIndex(participation[pf::kBeginDate], startYear), window.first, 1});
  if (pb > pe) return payments;
  const auto frequency = static_cast<PaymentFrequency>(whole(participation[pf::kPaymentFrequency]));
  const int lineNumber = whole(participation[pf::kParticipatedLine]);
  const bool hasLine = lineNumber >= 1 && lineNumber <= kLoanCashFlowLines;
  const auto line = static_cast<LoanCashFlowLine>(hasLine ? lineNumber : 1);

  double base = participation[pf::kBase];
  if (base < 0.0) {
    // A negative base names a year whose own line total becomes the base. With a start year of
    // 2000, -2001 gives year 2, months 13 to 24. With fiscal years starting in month 7 it gives
    // year 1, months 7 to 18.
    int year = -whole(participation[pf::kBase]) - startYear + 1;
    if (settings.fiscal_years && frequency == PaymentFrequency::FISCAL_YEAR) --year;
    year = std::max(year, 1);
    base = 0.0;
    if (hasLine) {
      const MonthIndex m0 = frequency == PaymentFrequency::FISCAL_YEAR ? settings.start_month : 1;
      base = std::max(0.0, lines.yearFrom(line, m0 + 12 * (year - 1)));
    }
  }

  std::vector<double> participated(static_cast<std::size_t>(kLoanMonths + 1), 0.0);
  const int expense = whole(participation[pf::kParticipatedExpense]);
  for (MonthIndex m = pb; m <= pe; ++m) {
    double amount = hasLine ? participation[pf::kLinePercent] / 100.0 * lines.at(line, m) : 0.0;
    if (expense != 0 && settings.expense_value && (settings.fiscal_years || m >= settings.start_month)) {
      // The expense series is yearly, so a month takes a twelfth of the participant's share.
      amount += participation[pf::kExpensePercent] / 100.0 * settings.expense_value(expense, seriesYearOfMonth(m)) / 12.0;
    }
    participated[at(m)] = amount;
  }

  // The remainder of m / 12 at which a year is settled: 0 for months 12, 24 and so on, or 6 for
  // fiscal years starting in month 7, which settle in months 6, 18 and 30.
  const int yearEnd = frequency == PaymentFrequency::FISCAL_YEAR && settings.fiscal_years && settings.start_month != 1
                          ? settings.start_month - 1
                          : 0;
  const auto periodEnd = [&](int period) {
    const float date = participation[pf::kRates + 2 * (period - 1) + 1];
    return date == 0.0f ? pe : std::min(dateMonthIndex(date, startYear), pe);
  };
  int period = 1;
  MonthIndex end = participation[pf::kRates + 1] == 0.0f
                       ? last
                       : std::min(dateMonthIndex(participation[pf::kRates + 1], startYear), pe);
  end = std::min(end, pe);
  double rate = participation[pf::kRates] / 100.0;
  double sum = 0.0;
  int count = 0;
  MonthIndex firstCounted = pb;
  for (MonthIndex m = pb; m <= kLoanMonths; ++m) {
    if (count == 0) firstCounted = m;
    sum += participated[at(m)];
    ++count;
    if (m % 12 == yearEnd) {
      // The whole base is deducted even in a short first year. 150,000 over a base of 100,000 at
      // 10 percent pays 5,000. A negative result is dropped and not carried into the next year.
      const double payment = (sum - base) * rate;
      if (payment >= 0.0) {
        if (frequency == PaymentFrequency::MONTHLY) {
          for (MonthIndex paid = firstCounted; paid < firstCounted + count; ++paid) {
            // Spreads the payment over the months counted in this year, so a participation
            // starting mid-year has fewer, larger shares.
            if (paid >= 1 && paid <= kLastAnalysisMonth) payments[at(paid - 1)] += payment / count;
          }
        } else if (m >= 1 && m <= kLastAnalysisMonth) {
          payments[at(m - 1)] += payment;
        }
      }
      sum = 0.0;
      count = 0;
    }
    // The rate changes after the settlement of month m, and a year is settled at the rate then in
    // force. If 10 percent ends in month 18 and 20 follows, all of months 13 to 24 are paid at 20.
    if (m >= end) {
      if (end == last || period == participation_field::kRatePairs) break;
      ++period;
      end = periodEnd(period);
      rate = participation[pf::kRates + 2 * (period - 1)] / 100.0;
      // The next period ends no later than the current month, so nothing is left to count.
      if (m >= end) break;
    }
  }
  return payments;
}

// ------------------------------------------------------------ the file

std::string loanParticipationFileName(const SharedState& state) { return state.projectFile("FLX.LPR"); }

std::string twoDecimalAmount(double amount) {
  // An amount that is not finite is written as zero. The rest is done in whole hundredths, so
  // -1234.5 becomes "-1234.50" and 3.07 becomes " 3.07", with a space in place of the sign.
  const long long hundredths = std::isfinite(amount) ? roundHalfAway(amount * 100.0) : 0;
  // Unsigned, so that the most negative value has a magnitude too.
  const unsigned long long magnitude =
      hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths) : static_cast<unsigned long long>(hundredths);
  const unsigned long long fraction = magnitude % 100;
  return std::string(hundredths < 0 ? "-" : " ") + std::to_string(magnitude / 100) + "." + (fraction < 10 ? "0" : "") +
         std::to_string(fraction);
}

std::string loanRow(int code, std::string_view label, const std::vector<double>& amounts) {
  std::string padded(label);
  // The label is cut or padded to 18 characters, so a label from markedLabel passes unchanged.
  padded.resize(18, ' ');
  std::string line = formatTemplate("##", code) + ",\"" + quotable(padded) + "\"";
  for (const double amount : amounts) line += "," + twoDecimalAmount(amount);
  return line + "\r\n";
}

std::vector<LoanFileRow> readLoanParticipationRows(std::string_view content, int months) {
  std::vector<LoanFileRow> rows;
  int lineNumber = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    // Without a line feed the rest of the text is taken, so a last line with no line end is still
    // read.
    const std::string_view line = trimmedField(content.substr(0, end));
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    ++lineNumber;
    // Blank lines and a lone DOS end-of-file character are skipped but were already counted, so an
    // error names the real line of the file.
    if (line.empty() || line == "\x1a") continue;
    // The rows have the form of the cash-flow file's rows.
    std::optional<CashFlowRow> row = parseCashFlowRow(line);
    // A row that can't be parsed or doesn't have exactly one amount per month stops the reading;
    // no partial result is returned.
    if (!row || static_cast<int>(row->amounts.size()) != months) {
      throw DosError(dos::kInputPastEnd, "line " + std::to_string(lineNumber) + " of the loan and participation file");
    }
    rows.push_back(LoanFileRow{row->code, std::move(row->label), std::move(row->amounts)});
  }
  return rows;
}

std::string loanParticipationFile(Session& session, const CashFlowWindow& window, int windowStartYear,
                                  const std::vector<CashFlowRow>& cashFlowRows) {
  SharedState& state = session.state;
  LoanCashFlowLines lines;
  // The first amount of a row belongs to the window's first month. The lines must be loaded before
  // the loans, whose principal and draws may depend on them.
  lines.addRows(cashFlowRows, window.first);
  LoanContext context;
  context.start_year = state.start_year();
  context.window = window;
  context.window_start_year = windowStartYear;
  context.lines = &lines;

  std::string text;
  const auto windowAmounts = [&](const LoanSchedule& schedule, const std::vector<double>& values, double sign) {
    std::vector<double> amounts;
    for (MonthIndex m = window.first; m <= window.last; ++m) {
      const std::optional<int> n = schedule.loanMonthOf(m);
      amounts.push_back(n ? sign * values[at(*n)] : 0.0);
    }
    return amounts;
  };
  const auto anyNonZero = [](const std::vector<double>& amounts) {
    return std::any_of(amounts.begin(), amounts.end(), [](double a) { return a != 0.0; });
  };
  for (int k = 1; k <= kLoanCount; ++k) {
    const LoanRecord loan = LoanRecord::fromStore(session.store, k);
    const LoanSchedule schedule = computeLoan(loan, k, context);
    if (!schedule.computed) continue;
    const std::vector<double> interest = windowAmounts(schedule, schedule.interest, 1.0);
    const std::vector<double> principal = windowAmounts(schedule, schedule.principal_repaid, 1.0);
    // Funding is written with its sign reversed, in keeping with code 25 being one that addRows
    // subtracts.
    const std::vector<double> funding = windowAmounts(schedule, schedule.funding, -1.0);
    if (anyNonZero(interest)) text += loanRow(20, markedLabel(loan.name, "-DS:I"), interest);
    if (anyNonZero(principal)) text += loanRow(22, markedLabel(loan.name, "-DS:P"), principal);
    if (anyNonZero(funding)) text += loanRow(25, markedLabel(loan.name, "-FUND"), funding);
    // The balance row is written even when it is all zeros, unlike the three above, so a computed
    // loan has at least one row.
    text += loanRow(30, loan.name, windowAmounts(schedule, schedule.balance, 1.0));
  }

  ParticipationSettings settings;
  settings.start_year = state.start_year();
  // The clamp keeps the year-end remainder in participationPayments between 0 and 11 whatever
  // month is stored.
  settings.start_month = std::clamp<int>(state.start_month(), 1, 12);
  settings.fiscal_years = state.fiscal_year_flag() == 1;
  settings.window = window;
  const ResidentStore& store = session.store;
  // Holds the store by reference, so the settings must not outlive the session. An unknown expense
  // or a year outside the analysis counts as 0.
  settings.expense_value = [&store](int expense, int year) -> double {
    const std::optional<StoreArray<float>> series = store_map::noiSeriesSlot(store_map::NoiCategory::EXPENSES, expense);
    if (!series || year < 1 || year > kAnalysisYearCount) return 0.0;
    return store.get((*series)[year - 1]);
  };
  for (int k = 1; k <= kParticipationCount; ++k) {
    const ParticipationRecord participation = ParticipationRecord::fromStore(store, k);
    if (!participation.defined()) continue;
    // Participations read the lines but don't change them, so one participation's payment does not
    // reduce the next one's share.
    const std::vector<double> payments = participationPayments(participation, lines, settings);
    std::vector<double> amounts;
    for (MonthIndex m = window.first; m <= window.last; ++m) {
      amounts.push_back(m >= 1 && m <= kLastAnalysisMonth ? payments[at(m - 1)] : 0.0);
    }
    text += loanRow(10, participation.name, amounts);
  }
  return text;
}

}  // namespace lr
