/*
 * Works out what an investor puts in and gets back, and formats the yield for each possible sale.
 * sortContributions brings the dated payments into order inside the yield parameters. lenderFlows
 * picks the loan file rows that belong to one investor by comparing names, and sums them into
 * monthly flows, an initial investment and sale proceeds by holding year. investorYieldLines takes
 * flows, proceeds and target from its caller and solves one rate per sale year. Holding years
 * count from 1, so element 0 of the yearly arrays is not filled here.
 */
#include "compute/investor_yield.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "compute/yield_screens.h"
#include "shared/text_format.h"

namespace lr::yield {

namespace {

constexpr std::size_t kMatchedCharacters = 13;

// Cut or padded to one fixed length, so a short name equals a label that carries trailing blanks.
std::string prefixOf(std::string_view label) {
  std::string prefix(label.substr(0, std::min(label.size(), kMatchedCharacters)));
  prefix.resize(kMatchedCharacters, ' ');
  return prefix;
}

}  // namespace

// Packs the kept pairs to the front, so the first pair is the earliest and an amount of 0 there
// means there are none. For example (0, 5.01), (1000, 0), (500, 3.06) becomes (500, 3.06) followed
// by two cleared pairs.
void sortContributions(YieldParameters& parameters, int first) {
  std::vector<std::pair<float, float>> pairs;
  for (int k = 0; k < yield_field::kContributionPairs; ++k) {
    pairs.emplace_back(parameters[first + 2 * k], parameters[first + 2 * k + 1]);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    // A date of 0 ranks after any real date, and two zeros compare as equal, which keeps the
    // ordering valid for the sort.
    if (a.second == 0.0f || b.second == 0.0f) return a.second != 0.0f && b.second == 0.0f;
    return a.second < b.second;
  });
  int k = 0;
  for (int j = 0; j < 2 * yield_field::kContributionPairs; ++j) parameters[first + j] = 0.0f;
  for (const auto& [amount, date] : pairs) {
    if (amount == 0.0f || date == 0.0f) continue;
    parameters[first + 2 * k] = amount;
    parameters[first + 2 * k + 1] = date;
    ++k;
  }
}

LenderFlows lenderFlows(const YieldSeries& series, const ResidentStore& store, int investor, MonthIndex purchase,
                        const Reversions& reversions) {
  LenderFlows flows;
  flows.monthly.assign(kSeriesLength, 0.0);
  std::vector<std::string> loans;
  for (int k = 1; k <= kLoanCount; ++k) {
    const LoanRecord loan = LoanRecord::fromStore(store, k);
    if (loan.defined() && loan[loan_field::kInvestorNumber] == static_cast<float>(investor)) {
      loans.push_back(prefixOf(loan.name));
    }
  }
  struct Participant {
    std::string prefix;
    int number;
  };
  std::vector<Participant> participations;
  for (int k = 1; k <= kParticipationCount; ++k) {
    const ParticipationRecord participation = ParticipationRecord::fromStore(store, k);
    if (participation.defined() && participation[participation_field::kInvestorNumber] == static_cast<float>(investor)) {
      participations.push_back({prefixOf(participation.name), k});
    }
  }
  const MonthIndex first = series.window.first;
  const bool purchaseInWindow = first <= purchase;
  // Months outside the row count as 0, so sale years beyond the loan file need no check by the
  // callers.
  auto amountAt = [&](const LoanFileRow& row, MonthIndex m) {
    const int i = m - first;
    if (i < 0 || static_cast<std::size_t>(i) >= row.amounts.size()) return 0.0;
    return row.amounts[static_cast<std::size_t>(i)];
  };
  // The number of the last participation matched, 0 while there is none; it selects the share of
  // the sale value below.
  int participation = 0;
  for (const LoanFileRow& row : series.loan_rows) {
    const std::string prefix = prefixOf(row.label);
    int matches = 0;
    // Rows of code 10 are matched against participations, rows of other codes against loans.
    if (row.code == 10) {
      for (const Participant& p : participations) {
        if (p.prefix != prefix) continue;
        ++matches;
        participation = p.number;
      }
    } else {
      matches = static_cast<int>(std::count(loans.begin(), loans.end(), prefix));
    }
    for (int match = 0; match < matches; ++match) {
      // Rows of code 30 are read only at the purchase and at sale months and never enter the
      // monthly flows. The sale after y years falls in month purchase + 12y - 1: a purchase in
      // month 7 held 3 years is sold in month 42.
      if (row.code == 30) {
        if (purchaseInWindow) flows.initial_investment += amountAt(row, purchase);
        for (int y = 1; y < kHoldingYearSlots; ++y) {
          flows.reversion[static_cast<std::size_t>(y)] += amountAt(row, purchase + 12 * y - 1);
        }
      } else {
        // In the purchase month these two codes adjust the initial investment as well as entering
        // the monthly flow.
        if (purchaseInWindow && (row.code == 25 || row.code == 22)) flows.initial_investment += amountAt(row, purchase);
        for (std::size_t i = 0; i < row.amounts.size(); ++i) {
          const MonthIndex m = first + static_cast<int>(i);
          if (m >= 0 && m < kSeriesLength) flows.monthly[static_cast<std::size_t>(m)] += row.amounts[i];
        }
      }
      if (row.code == 30 || row.code == 10) flows.name = row.label;
    }
  }
  for (int y = 1; y < kHoldingYearSlots; ++y) {
    const auto at = static_cast<std::size_t>(y);
    // The share is that of the sale month, capped at the whole value; without a participation the
    // reversion holds loan balances only.
    const double share = participation == 0
                             ? 0.0
                             : std::min(1.0, YieldSeries::at(series.residual_share[static_cast<std::size_t>(participation - 1)],
                                                             purchase + 12 * y - 1));
    flows.reversion[at] += reversions.value[at] * share;
  }
  return flows;
}

std::vector<std::string> investorYieldLines(const InvestorYieldQuestion& question, const YieldRun& run, int startYear) {
  std::vector<std::string> lines;
  // The second value is a ten-thousandth of the target but at least 100: a target of 5,000,000
  // gives 500, and up to 1,000,000 it stays 100.
  const IrrQuestion irr{question.target, std::max(100.0, question.target * 0.0001), 100};
  for (int y = 1; y <= question.holding_years && y < kHoldingYearSlots; ++y) {
    const double reversion = question.reversion[static_cast<std::size_t>(y)];
    // A year without positive proceeds gets no line, so the list can skip years.
    if (reversion <= 0.0) continue;
    const MonthIndex sale = run.purchase + 12 * y - 1;
    const double rate = internalRate(question.flow, run.purchase, y, reversion, run.monthly(), irr);
    std::string line = formatTemplate("     ##/###   ##   $$##########,   ", monthOf(sale), yearOf(sale, startYear), y,
                                      reversion);
    // The solver returns these two marker values instead of a rate, so they are compared exactly
    // and shown as words.
    line += rate == kLargeRate ? " Large" : rate == kSmallRate ? " Small" : formatTemplate("##.###%", rate);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace lr::yield
