/*
 * Brings loan and participation records into agreement with their own dates when they are settled
 * or their start moves. Spans between dates are measured on decoded month counts, and a date of 0
 * stands for none. The settle functions change the record in place: they either clear it whole or
 * drop single dates together with the values tied to them. For a custom note the single dates are
 * tested first and the rate and payment pairs sorted after that, both against the start date held
 * in the record.
 */
#include "background/loan_input_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shared/value_codes.h"

namespace lr::loan_input {

namespace {

namespace lf = loan_field;
namespace pf = participation_field;

constexpr int kNameWidth = 18;
// The reserved single of a participation that End tests with its line and
// its expense.
constexpr int kParticipationReserved = 5;

// Sort keys of the pairs: a date, or one of these for a pair that runs to
// the end (with a value) or is empty.
constexpr float kToTheEnd = 998.0f;
// Larger than kToTheEnd, so empty pairs sort behind a pair that runs to the end; both must stay
// above any encoded date such as 87.01.
constexpr float kEmpty = 999.0f;

// A date that has a month and lies on or after the start.
bool validFrom(float start, float date) { return hasMonth(date) && monthsThrough(start, date) >= 1; }

}  // namespace

float dateOf(int year, int month) { return value_codes::YearMonth{year, month}.encoded(); }

bool hasMonth(float date) { return value_codes::decodeYearMonth(date).validMonth(); }

// Equal dates give 1, so a result of at least 1 means "not before" and a result above 1 means
// "strictly after".
int monthsThrough(float from, float to) {
  return value_codes::decodeYearMonth(to).monthCount() - value_codes::decodeYearMonth(from).monthCount() + 1;
}

float dateAfter(float from, int months) {
  if (months <= 0) return 0.0f;
  // The first month is already counted, so only months - 1 are added; a count of 1 gives the start
  // month itself.
  return value_codes::monthsAfter(value_codes::decodeYearMonth(from), months - 1).encoded();
}

void clear(LoanRecord& loan) {
  loan.values.fill(0.0f);
  loan.name = std::string(kNameWidth, ' ');
}

void clear(ParticipationRecord& participation) {
  participation.values.fill(0.0f);
  participation.name = std::string(kNameWidth, ' ');
}

void compactPairs(LoanRecord& loan, int first) {
  const float start = loan[lf::kStartDate];
  std::array<float, lf::kPairs> keys{};
  std::array<float, lf::kPairs> values{};
  for (int i = 0; i < lf::kPairs; ++i) {
    const float value = loan[first + 2 * i];
    const float date = loan[first + 2 * i + 1];
    // A date equal to the start counts as 1 and fails, so that pair is treated as undated.
    const bool dated = hasMonth(date) && monthsThrough(start, date) > 1;
    // With start 87.01, the pairs (9, none) and (8, 88.06) get the keys 998 and 88.06, so the 8
    // moves to the front and the 9 follows it to the end.
    keys[static_cast<std::size_t>(i)] = dated ? date : value == 0.0f ? kEmpty : kToTheEnd;
    values[static_cast<std::size_t>(i)] = value;
  }
  // Each later position whose key is smaller than position i's is swapped into i.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(values[i], values[j]);
      }
    }
  }
  bool ended = false;
  for (int i = 0; i < lf::kPairs; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Both marker keys turn back into 0, the record's sign for no date.
    const float date = keys[at] < kToTheEnd ? keys[at] : 0.0f;
    loan[first + 2 * i] = ended ? 0.0f : values[at];
    loan[first + 2 * i + 1] = ended ? 0.0f : date;
    // Set after the pair is written, so the first undated pair still keeps its value and only the
    // later ones are zeroed.
    if (date == 0.0f) ended = true;
  }
}

void settleFastLoan(LoanRecord& loan) {
  if (!loan.defined() || loan[lf::kTermMonths] == 0.0f || loan[lf::kAnnualRate] == 0.0f) {
    clear(loan);
    return;
  }
  const float start = loan[lf::kStartDate];
  // A balloon before the start or beyond the longest term (the start may
  // have moved since the balloon was typed) is dropped.
  const float balloon = loan[lf::kBalloonDate];
  if (balloon != 0.0f && (!validFrom(start, balloon) || monthsThrough(start, balloon) > kMostLoanMonths)) {
    loan[lf::kBalloonDate] = 0.0f;
  }
  loan[lf::kEndDate] = dateAfter(start, static_cast<int>(std::lround(loan[lf::kTermMonths])));
  // Counted after the balloon test above, so a dropped balloon also gets a count of 0.
  loan[lf::kBalloonMonths] =
      loan[lf::kBalloonDate] != 0.0f ? static_cast<float>(monthsThrough(start, loan[lf::kBalloonDate])) : 0.0f;
}

void settleCustomNote(LoanRecord& loan) {
  const float start = loan[lf::kStartDate];
  if (!loan.defined() || start == 0.0f) {
    clear(loan);
    return;
  }
  // A date of 0 is not invalid, so an empty field and its month count are left alone.
  const auto invalid = [&](float date) { return date != 0.0f && !validFrom(start, date); };
  if (invalid(loan[lf::kBalloonDate])) {
    loan[lf::kBalloonDate] = 0.0f;
    loan[lf::kBalloonMonths] = 0.0f;
  }
  if (invalid(loan[lf::kEndDate])) {
    loan[lf::kEndDate] = 0.0f;
    loan[lf::kTermMonths] = 0.0f;
  }
  const bool fundsCashRequirements =
      std::lround(loan[lf::kFundingMethod]) == static_cast<long>(FundingMethod::CASH_REQUIREMENTS);
  // The element is tested as a date only under this funding method; under any other it stays as it
  // is.
  if (fundsCashRequirements && invalid(loan[lf::kFundingUntil])) loan[lf::kFundingUntil] = 0.0f;
  for (const int funding : {lf::kExtraFunding1, lf::kExtraFunding2}) {
    if (invalid(loan[funding + 1])) {
      loan[funding] = 0.0f;
      loan[funding + 1] = 0.0f;
    }
  }
  compactPairs(loan, lf::kAccrualRates);
  compactPairs(loan, lf::kPaymentSpecs);
  if (loan[lf::kFundingPercent] == 0.0f) {
    loan[lf::kFundingMethod] = 0.0f;
    loan[lf::kFundingUntil] = 0.0f;
  }
}

void settleParticipation(ParticipationRecord& participation) {
  // One nonzero element of the three is enough to keep the record.
  const bool participates = participation[pf::kParticipatedLine] != 0.0f ||
                            participation[pf::kParticipatedExpense] != 0.0f ||
                            participation[kParticipationReserved] != 0.0f;
  if (!participation.defined() || !participates) clear(participation);
}

void moveCustomNoteStart(LoanRecord& loan, float start) {
  loan[lf::kStartDate] = start;
  // A count wins over a date: start 88.01 with 24 months gives 89.12. Without a count, a date of
  // 90.06 gives 30 months.
  const auto follow = [&](int dateField, int countField) {
    const int count = static_cast<int>(std::lround(loan[countField]));
    if (count != 0) {
      loan[dateField] = dateAfter(start, count);
    } else if (loan[dateField] != 0.0f) {
      // A date before the new start gives a count of 0 and stays in the record until
      // settleCustomNote() drops it.
      loan[countField] = static_cast<float>(std::max(0, monthsThrough(start, loan[dateField])));
    }
  };
  follow(lf::kEndDate, lf::kTermMonths);
  follow(lf::kBalloonDate, lf::kBalloonMonths);
}

}  // namespace lr::loan_input
