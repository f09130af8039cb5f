/*
 * Turns loan and participation records and a computed schedule into finished text lines, without
 * printing anything. Record fields are read as floats, so codes are rounded to whole numbers
 * before they choose a wording, and a zero value with a zero date counts as no entry. loanLines
 * builds the title and term, then either stops after the constant and principal or goes on through
 * the funding and period helpers, which append to the same vector in print order. scheduleGroups
 * works from an already computed schedule and adds up its own year totals.
 */
#include "cashflow/loan_report_lines.h"

#include <array>
#include <cmath>

#include "shared/text_format.h"

namespace lr::loan_report {

namespace {

namespace lf = loan_field;
namespace pf = participation_field;

// The blanks that put a further entry under the first one of its list.
constexpr int kListIndent = 24;

constexpr std::string_view kMoney = "$$########,";
// Seven characters wide; the blank rate column in periodLines counts on this width.
constexpr std::string_view kRate = "##.###%";
constexpr std::string_view kScheduleAmounts =
    "  $$###########,.## $$#########,.## $$#########,.##  $$###########,.##";

// Rounds to the nearest integer rather than cutting off, so a code held as 1.9999999 still selects
// 2.
int whole(float value) { return static_cast<int>(std::lround(value)); }

std::string money(double amount) { return formatTemplate(kMoney, amount); }

// A figure of the schedule in whole cents, never a negative zero.
double cents(double amount) {
  const double rounded = static_cast<double>(roundHalfAway(amount * 100.0)) / 100.0;
  // Negative zero compares equal to 0.0, so an amount such as -0.004, which rounds to no cents,
  // comes back as plain zero and prints without a minus sign.
  return rounded == 0.0 ? 0.0 : rounded;
}

// Both halves must be zero: a zero rate with a through date is a real entry and is still printed.
bool emptyPair(float value, float date) { return value == 0.0f && date == 0.0f; }

// " to " and a through date, the end of the analysis when there is none.
std::string toDate(float date) { return " to " + (date == 0.0f ? std::string("end of analysis") : monthYear(date)); }

// " through " and a period's last month, "end" when it runs to the end.
std::string throughDate(float date) { return date == 0.0f ? std::string(" through end   ") : " through " + monthYear(date); }

// Every name is padded to four characters to fill its field in the share line. A number outside
// 1..kLoanCashFlowLines gives four blanks. The table ends at index 5, so a larger
// kLoanCashFlowLines needs more names here.
std::string participatedLineName(int line) {
  static constexpr std::array<std::string_view, 6> kNames{"    ", "GRI ", "EGI ", "NOI ", "CF  ", "NCF "};
  return std::string(line >= 1 && line <= kLoanCashFlowLines ? kNames[static_cast<std::size_t>(line)] : kNames[0]);
}

// There is no default case, so a number that matches no frequency also leaves the switch and reads
// as monthly.
std::string paymentFrequencyText(int frequency) {
  switch (static_cast<PaymentFrequency>(frequency)) {
    case PaymentFrequency::CALENDAR_YEAR:
      return "yearly(Cal) ";
    case PaymentFrequency::FISCAL_YEAR:
      return "yearly(Fis) ";
    case PaymentFrequency::MONTHLY:
      break;
  }
  return "monthly ";
}

// The parenthesis is left open on purpose: loanLines appends " Constant)" to close it. An unknown
// method reads as Standard.
std::string constantText(int method) {
  switch (static_cast<LoanConstantMethod>(method)) {
    case LoanConstantMethod::CANADIAN:
      return " (Canadian";
    case LoanConstantMethod::SEMIANNUAL:
      return " (Semiannual";
    case LoanConstantMethod::STANDARD:
      break;
  }
  return " (Standard";
}

// How a custom note is funded, or how its principal is found when it is
// funded at the start.
void fundingLines(const LoanRecord& loan, std::vector<std::string>& lines) {
  // The first two methods return at once, so the principal method is looked at only for a loan
  // funded at the start or with an unknown funding code. kFundingUntil changes its meaning with
  // the method: a through date for cash requirements, a number of months for the S-curve.
  switch (static_cast<FundingMethod>(whole(loan[lf::kFundingMethod]))) {
    case FundingMethod::CASH_REQUIREMENTS:
      lines.push_back(formatTemplate("    Loan shall fund ###.#% of cash requirements through ", loan[lf::kFundingPercent]) +
                      (loan[lf::kFundingUntil] == 0.0f ? std::string("end of analysis") : monthYear(loan[lf::kFundingUntil])));
      lines.push_back("    to a limit of " + money(loan[lf::kPrincipal]));
      return;
    case FundingMethod::S_CURVE:
      lines.push_back(formatTemplate("    Loan shall fund a ## month, ##.#% outstanding S-Curve", loan[lf::kFundingUntil],
                                     loan[lf::kFundingPercent]));
      lines.push_back("    to a Hard Cost limit of " + money(loan[lf::kPrincipal]));
      return;
    case FundingMethod::AT_START:
      break;
  }
  // The three principal parameters also depend on the method. The first is a choice of cash-flow
  // line for debt coverage, a loan number for refinancing and a percentage for capitalized NOI, so
  // they must not be read before the method is known.
  switch (static_cast<PrincipalMethod>(whole(loan[lf::kPrincipalMethod]))) {
    case PrincipalMethod::DEBT_COVERAGE:
      lines.push_back(std::string("    Principal determined by covering ") +
                      (whole(loan[lf::kPrincipalParm1]) == 1 ? "CF " : "NOI ") +
                      formatTemplate("in yr ### by #.###%", loan[lf::kPrincipalParm2], loan[lf::kPrincipalParm3]));
      return;
    case PrincipalMethod::REFINANCING: {
      std::string line = formatTemplate("    Principal determined by refinancing Loan _##", loan[lf::kPrincipalParm1]);
      if (loan[lf::kPrincipalParm2] != 0.0f) line += formatTemplate(" and Loan _##", loan[lf::kPrincipalParm2]);
      lines.push_back(line + formatTemplate(" at ###.#%", loan[lf::kPrincipalParm3]));
      return;
    }
    case PrincipalMethod::CAPITALIZED_NOI:
      lines.push_back(formatTemplate("    Principal determined by funding ###.#% of NOI capped at ##.###%",
                                     loan[lf::kPrincipalParm1], loan[lf::kPrincipalParm2]));
      return;
    case PrincipalMethod::GIVEN:
      break;
  }
  lines.push_back("    Initial Principal:" + money(loan[lf::kPrincipal]));
}

void additionalFundingLines(const LoanRecord& loan, std::vector<std::string>& lines) {
  std::string lead = "    Additional Fundings:";
  bool any = false;
  for (const int field : {lf::kExtraFunding1, lf::kExtraFunding2}) {
    // The date of a funding sits in the field right after its amount, which is why field + 1 is
    // read here and below.
    if (emptyPair(loan[field], loan[field + 1])) continue;
    lines.push_back(lead + money(loan[field]) + " on " + monthYear(loan[field + 1]));
    // Only the first printed entry carries the caption, even when it is the second field pair that
    // is filled.
    lead = blanks(kListIndent);
    any = true;
  }
  if (!any) lines.push_back(lead + "None");
}

// One line per period where an accrual rate or a payment is given.
void periodLines(const LoanRecord& loan, std::vector<std::string>& lines) {
  lines.emplace_back("         Accrual Rate               Periodic Payments");
  for (int pair = 1; pair <= lf::kPairs; ++pair) {
    const float rate = loan.pairValue(lf::kAccrualRates, pair);
    const float rateDate = loan.pairDate(lf::kAccrualRates, pair);
    const float payment = loan.pairValue(lf::kPaymentSpecs, pair);
    const float paymentDate = loan.pairDate(lf::kPaymentSpecs, pair);
    const bool noRate = emptyPair(rate, rateDate);
    const bool noPayment = emptyPair(payment, paymentDate);
    if (noRate && noPayment) continue;
    // The 26 blanks stand for a missing rate: 4 leading blanks, 7 for the rate and 15 for the
    // through date. Both forms of throughDate are 15 characters long, so the payment column starts
    // at the same place on every line.
    std::string line = noRate ? blanks(26) : "    " + formatTemplate(kRate, rate) + throughDate(rateDate);
    if (!noPayment) {
      // One number carries three meanings. Above 100 it is an amount of money, exactly -1 means
      // amortizing, and anything else is a percentage: 1250 prints as money, 8.5 as a rate, and
      // 100 itself still as a rate.
      if (payment > 100.0f) {
        line += "    " + money(payment);
      } else if (payment == -1.0f) {
        line += "       Amortize";
      } else {
        line += "     at " + formatTemplate(kRate, payment);
      }
      line += throughDate(paymentDate);
    }
    lines.push_back(line);
  }
}

}  // namespace

std::string monthYear(float date) { return formatTemplate("##/###", dateMonth(date), dateYear(date)); }

std::vector<std::string> participationLines(const ParticipationRecord& p, int k,
                                            const std::function<std::string(int)>& expenseMnemonic) {
  std::vector<std::string> lines;
  std::string title = formatTemplate("  Assumptions for Participation _## &", k, trimmedRight(p.name));
  if (p[pf::kInvestorNumber] != 0.0f) title += formatTemplate(" to Investor _##", p[pf::kInvestorNumber]);
  lines.push_back(title);
  lines.emplace_back();

  std::string share = formatTemplate("    There will be a Participation in ###.#% of \\  \\", p[pf::kLinePercent],
                                     participatedLineName(whole(p[pf::kParticipatedLine])));
  const int expense = whole(p[pf::kParticipatedExpense]);
  if (expense != 0) {
    share += formatTemplate("+###,#% of expense \\  \\", p[pf::kExpensePercent], expenseMnemonic(expense));
  }
  lines.push_back(share);

  const float base = p[pf::kBase];
  // A negative base is a base year, stored as minus the years since 1900: -95 gives 1900 + 95 =
  // 1995. Zero or more is an amount of money.
  std::string over = base < 0.0f ? formatTemplate("    over the value in Base Year ####", 1900 - whole(base))
                                 : "    over a Base Amount of " + money(base);
  over += " from " + (p[pf::kBeginDate] == 0.0f ? std::string("beginning ") : monthYear(p[pf::kBeginDate]));
  lines.push_back(over + toDate(p[pf::kEndDate]));

  std::string lead = "    Participation rates:";
  for (int pair = 1; pair <= pf::kRatePairs; ++pair) {
    // Rates and dates alternate from kRates on, so pair 3 has its rate at offset 4 and its date at
    // offset 5.
    const float rate = p[pf::kRates + 2 * (pair - 1)];
    const float date = p[pf::kRates + 2 * (pair - 1) + 1];
    // The first pair is printed even when empty, so the caption never goes missing; later empty
    // pairs are skipped.
    if (pair > 1 && emptyPair(rate, date)) continue;
    lines.push_back(lead + formatTemplate(kRate, rate) + toDate(date));
    lead = blanks(kListIndent);
  }

  const float residual = p[pf::kResidualPercent];
  lines.push_back("    Payments will be " + paymentFrequencyText(whole(p[pf::kPaymentFrequency])) + "with " +
                  (residual == 0.0f ? std::string("no ") : formatTemplate("###.#% ", residual)) +
                  " participation in the Residual.");
  return lines;
}

std::vector<std::string> loanLines(const LoanRecord& loan, int k) {
  std::vector<std::string> lines;
  std::string title = formatTemplate("  Assumptions for Loan _## &", k, trimmedRight(loan.name));
  if (loan[lf::kInvestorNumber] != 0.0f) title += formatTemplate(" from Investor _##", loan[lf::kInvestorNumber]);
  lines.push_back(title);
  lines.emplace_back();

  std::string term = "    Loan is from " + monthYear(loan[lf::kStartDate]) + " through " + monthYear(loan[lf::kEndDate]) +
                     formatTemplate(" (###mos)", loan[lf::kTermMonths]);
  if (loan[lf::kBalloonDate] != 0.0f) {
    term += " ballooning " + monthYear(loan[lf::kBalloonDate]) + formatTemplate(" (###mos)", loan[lf::kBalloonMonths]);
  }
  lines.push_back(term);

  // Any kind other than FULL ends here with the rate and principal. The funding and period fields
  // are not looked at for such a loan.
  if (whole(loan[lf::kInputKind]) != static_cast<int>(LoanInputKind::FULL)) {
    lines.push_back("    Serviced at an APR of " + formatTemplate(kRate, loan[lf::kAnnualRate]) +
                    constantText(whole(loan[lf::kConstantMethod])) + " Constant)");
    lines.push_back("    Initial Principal:" + money(loan[lf::kPrincipal]));
    return lines;
  }
  fundingLines(loan, lines);
  additionalFundingLines(loan, lines);
  lines.push_back(std::string("    Initial funding will ") + (loan[lf::kInitialFundingExcluded] == 1.0f ? "not " : "") +
                  "affect Cash Flow");
  lines.push_back(std::string("    Loan constants will have ") +
                  (whole(loan[lf::kConstantMethod]) == static_cast<int>(LoanConstantMethod::CANADIAN) ? "Canadian"
                                                                                                        : "Standard") +
                  " computation");
  lines.emplace_back();
  periodLines(loan, lines);
  return lines;
}

// scheduleGroups takes the dash line by its index 1, so the order of these two lines matters.
std::vector<std::string> scheduleHeadings() {
  return {"   Date           Funding        Interest       Principal       Ending Balance", "  " + std::string(76, '-')};
}

int yearEndMonth(bool fiscalYears, int startMonth) {
  // A fiscal year starting in month 7 ends in month 6. A start in January gives 0, which the range
  // check below turns into 12, as it does any other month out of range.
  const int month = fiscalYears ? startMonth - 1 : 12;
  return month >= 1 && month <= 12 ? month : 12;
}

std::vector<std::vector<std::string>> scheduleGroups(const LoanSchedule& schedule, float startDate, int yearEnd) {
  std::vector<std::vector<std::string>> groups;
  if (!schedule.computed) return groups;
  const auto amounts = [](double funding, double interest, double principal, double balance) {
    return formatTemplate(kScheduleAmounts, cents(funding), cents(interest), cents(principal), cents(balance));
  };
  // Months counted from year 0 (- 1900), so that the month and year of
  // each line follow from one number.
  int month = dateYear(startDate) * 12 + dateMonth(startDate) - 1;
  double funding = 0.0;
  double interest = 0.0;
  double principal = 0.0;
  // The schedule's arrays are read from index 1, one element per loan month, and never beyond
  // kLoanMonths.
  const int months = std::min(schedule.months, kLoanMonths);
  for (int n = 1; n <= months; ++n, ++month) {
    const std::size_t row = static_cast<std::size_t>(n);
    // A start in month 7 of year 95 counts as 95 * 12 + 6 = 1146; 1146 % 12 + 1 gives back month 7
    // and 1146 / 12 year 95.
    const int calendarMonth = month % 12 + 1;
    const double balance = schedule.balance[row];
    groups.push_back({"  " + formatTemplate("##/###", calendarMonth, month / 12) +
                      amounts(schedule.funding[row], schedule.interest[row], schedule.principal_repaid[row], balance)});
    // The totals add the unrounded amounts, so a printed total can differ by a cent from the sum
    // of the printed lines.
    funding += schedule.funding[row];
    interest += schedule.interest[row];
    principal += schedule.principal_repaid[row];
    // Totals appear only at a year-end month. A loan starting in July with a December year end
    // gets a first total over six months, and months after the last year end get none.
    if (calendarMonth != yearEnd) continue;
    // "Yr Total" is eight characters, as wide as the two blanks and the date of a month line, so
    // the amounts stay in their columns.
    groups.push_back({scheduleHeadings()[1], "Yr Total" + amounts(funding, interest, principal, balance), ""});
    funding = interest = principal = 0.0;
  }
  return groups;
}

}  // namespace lr::loan_report
