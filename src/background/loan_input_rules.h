#pragma once

#include "shared/loan_records.h"

// The rules by which the loans and participations input keeps its records
// consistent: the dates and month counts that go together, the ordering of
// the rate and payment periods, and what a record must hold to be kept.
namespace lr::loan_input {

// The longest term, balloon or S-curve of a loan in months.
inline constexpr int kMostLoanMonths = 479;

// A date year.month of the records (year minus 1900); 0 is no date.
float dateOf(int year, int month);
// A date with a month 1..12.
bool hasMonth(float date);
// The months from `from` through `to`, both counted (87.01 to 87.12 is 12);
// 0 or less when `to` lies before `from`.
int monthsThrough(float from, float to);
// The date `months` months from `from` on, both counted (12 from 87.01 is
// 87.12); 0 for a count of 0 or less.
float dateAfter(float from, int months);

// A record emptied: every single 0 and the name blank.
void clear(LoanRecord& loan);
void clear(ParticipationRecord& participation);

// The four (value, date) pairs from element `first` in ascending order of
// their dates: a pair whose date has a month and lies after the start keeps
// it, the others run to the end and follow, and after the first of those
// every pair is cleared.
void compactPairs(LoanRecord& loan, int first);

// What End does to a fast (self-amortizing) loan: one without a term or a
// rate is cleared; a balloon date without a month, before the start or
// beyond the longest term is dropped; the end date and the balloon months
// follow from the start.
void settleFastLoan(LoanRecord& loan);
// What End does to a custom note: one without a start is cleared; dates
// without a month or before the start are dropped with what they carry;
// the periods are compacted; a funding without a percent is no funding
// method.
void settleCustomNote(LoanRecord& loan);
// What End does to a participation: one that participates in no line and
// no expense is cleared.
void settleParticipation(ParticipationRecord& participation);

// A new start date of a custom note: the end and balloon dates follow a
// term or balloon count that is given, the counts follow the dates
// otherwise.
void moveCustomNoteStart(LoanRecord& loan, float start);

}  // namespace lr::loan_input
