#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compute/loan_engine.h"

// The lines of the loans and participations report, worked out without
// screens: the assumptions of each participation and loan in words, and the
// amortization schedule of one loan month by month with its year totals.
namespace lr::loan_report {

// A stored date year.month as "##/###": its month and its year - 1900.
std::string monthYear(float date);

// The assumptions of participation k; `expenseMnemonic(n)` is the
// four-character mnemonic of expense n.
std::vector<std::string> participationLines(const ParticipationRecord& participation, int k,
                                            const std::function<std::string(int)>& expenseMnemonic);
// The assumptions of loan k: its term, then the rate and principal of a
// self-amortizing loan, or the funding, principal, accrual rates and
// payments of a custom note.
std::vector<std::string> loanLines(const LoanRecord& loan, int k);

// The two lines of the schedule's column heading.
std::vector<std::string> scheduleHeadings();

// The month that ends a year of the schedule: the month before the
// project's start month on a fiscal basis (December for a fiscal year that
// starts in January), else December.
int yearEndMonth(bool fiscalYears, int startMonth);

// The schedule's lines in groups that stay on one page: one line per loan
// month from the loan's start, and after each year-end month the dash line,
// the year's total with that month's ending balance and an empty line.
// Nothing for a loan that is not computed.
std::vector<std::vector<std::string>> scheduleGroups(const LoanSchedule& schedule, float startDate, int yearEnd);

}  // namespace lr::loan_report
