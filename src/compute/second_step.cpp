// LRCOMP2: the second computation step: the GRI, EGI and NOI lines and the items entered as a percent of a cash-flow line.
#include <cmath>
#include <string>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "shared/program_registry.h"

namespace lr {

namespace {

using noi_series::ItemInputs;
using noi_series::YearlySeries;

constexpr int kGri = 1;
constexpr int kEgi = 2;
constexpr int kNoi = 3;
constexpr int kMinimumRent = 4;
constexpr int kPercentageRent = 5;
constexpr int kRecoveries = 6;

// Item numbers: miscellaneous incomes take at most ten items from 11, expenses at most fifty from
// 26, so the last expense is item 75.
constexpr int kFirstMiscIncome = 11;
constexpr int kFirstExpense = 26;
constexpr int kLastPercentItem = 75;
// Bounds the rounds when items and lines feed each other, as an expense set as a percent of NOI
// does, since it changes the NOI it is taken from.
constexpr int kMostIterations = 8;
constexpr int kOperatingExpense = 1;

float& yearIn(YearlySeries& s, int y) { return s[static_cast<std::size_t>(y - 1)]; }
float yearOf(const YearlySeries& s, int y) { return s[static_cast<std::size_t>(y - 1)]; }

YearlySeries readLine(const ResidentStore& store, int line) {
  YearlySeries s{};
  const StoreArray<float> slot = store_map::kCashFlowLineSeries.record(line);
  for (int y = 1; y <= noi_series::kSeriesYears; ++y) yearIn(s, y) = store.get(store_map::element(slot, y));
  return s;
}

// Each value passes through storableSingle on its way in, so a later readLine gives the stored
// form and not the sum as computed.
void writeLine(ResidentStore& store, int line, const YearlySeries& s) {
  const StoreArray<float> slot = store_map::kCashFlowLineSeries.record(line);
  for (int y = 1; y <= noi_series::kSeriesYears; ++y)
    store.put(store_map::element(slot, y), noi_series::storableSingle(yearOf(s, y)));
}

YearlySeries readAnnual(const ResidentStore& store, StoreArray<float> array) {
  YearlySeries s{};
  for (int y = 1; y <= noi_series::kSeriesYears; ++y) yearIn(s, y) = store.get(store_map::element(array, y));
  return s;
}

bool isPercentOfCashFlow(const ItemInputs& inputs) {
  return store_map::noiInputMethodOf(inputs[store_map::kInputMethodElement]) ==
         store_map::NoiInputMethod::PERCENT_OF_CASH_FLOW;
}

// An item's series as calendar years counted into analysis years: with
// calendar years the first year holds only the months from the start month;
// with fiscal years each year takes the months of two calendar years.
YearlySeries asAnalysisYears(const YearlySeries& s, const AnalysisCalendar& calendar, int analysisYears) {
  // Start month 4 without fiscal years: a first year of 120 keeps nine months, 120 x 9 / 12 = 90,
  // and later years stay as they are.
  YearlySeries converted = s;
  const auto startMonth = static_cast<float>(calendar.start_month);
  if (!calendar.fiscal_years) {
    if (calendar.start_month > 1) yearIn(converted, 1) = yearOf(s, 1) * (13.0f - startMonth) / 12.0f;
    return converted;
  }
  // Each converted year needs the year after it, so the last series year can't be converted; years
  // past the bound keep their values. Start month 4 with 120 then 240 gives (120 x 9 + 240 x 3) /
  // 12 = 150.
  const int last = std::min(analysisYears, noi_series::kSeriesYears - 1);
  for (int y = 1; y <= last; ++y)
    yearIn(converted, y) = (yearOf(s, y) * (13.0f - startMonth) + yearOf(s, y + 1) * (startMonth - 1.0f)) / 12.0f;
  return converted;
}

class SecondStep {
 public:
  explicit SecondStep(Session& session)
      : store_(session.store), state_(session.state), calendar_(AnalysisCalendar::of(session.state)) {}

  void run() {
    const YearlySeries minimumRent = readLine(store_, kMinimumRent);
    const YearlySeries percentageRent = readLine(store_, kPercentageRent);
    const YearlySeries recoveries = readLine(store_, kRecoveries);
    for (int y = 1; y <= noi_series::kSeriesYears; ++y)
      yearIn(gri_, y) = yearOf(minimumRent, y) + yearOf(percentageRent, y) + yearOf(recoveries, y);

    // Lines come first in each round because the percent items are computed from them. An expense
    // at a percent of EGI settles quickly: round one changes it, round two takes it into NOI and
    // finds nothing left to change.
    for (int iteration = 1; iteration <= kMostIterations; ++iteration) {
      buildLines();
      if (!rebuildPercentItems()) break;
    }
  }

 private:
  // The item's series as it enters EGI or NOI.
  YearlySeries contribution(int item) const {
    // A percent item is derived from lines that already run by analysis year, so converting it
    // would shift it a second time.
    const ItemInputs inputs = noi_series::readItemInputs(store_, item);
    const YearlySeries series = noi_series::readItemSeries(store_, item);
    return isPercentOfCashFlow(inputs) ? series : asAnalysisYears(series, calendar_, state_.analysis_years());
  }

  void buildLines() {
    const YearlySeries vacancy = readAnnual(store_, store_map::kAnnualVacancyLoss);
    const YearlySeries fee = readAnnual(store_, store_map::kAnnualManagementFee);
    YearlySeries egi{};
    // With GRI 1000, vacancy 50, income 30, operating expenses 400 and fee 40, EGI is 980 and NOI
    // 540.
    for (int y = 1; y <= noi_series::kSeriesYears; ++y) yearIn(egi, y) = yearOf(gri_, y) - yearOf(vacancy, y);
    const int incomes = std::clamp<int>(state_.misc_income_count(), 0, 10);
    for (int n = 0; n < incomes; ++n) {
      const YearlySeries income = contribution(kFirstMiscIncome + n);
      for (int y = 1; y <= noi_series::kSeriesYears; ++y) yearIn(egi, y) += yearOf(income, y);
    }
    // Copied only after every income has been added, since NOI starts from the complete EGI.
    YearlySeries noi = egi;
    const int expenses = std::clamp<int>(state_.expense_count(), 0, 50);
    for (int n = 0; n < expenses; ++n) {
      const int item = kFirstExpense + n;
      const ItemInputs inputs = noi_series::readItemInputs(store_, item);
      // An expense with another treatment stays out of NOI, though its series is still rebuilt
      // below if it is a percent item.
      if (inputs[store_map::kTreatmentElement] != static_cast<float>(kOperatingExpense)) continue;
      const YearlySeries expense = contribution(item);
      for (int y = 1; y <= noi_series::kSeriesYears; ++y) yearIn(noi, y) -= yearOf(expense, y);
    }
    for (int y = 1; y <= noi_series::kSeriesYears; ++y) yearIn(noi, y) -= yearOf(fee, y);
    // The lines must be in the store before rebuildPercentItems runs, as it reads them from there.
    writeLine(store_, kGri, gri_);
    writeLine(store_, kEgi, egi);
    writeLine(store_, kNoi, noi);
  }

  // Every item entered as a percent of a cash-flow line, from the lines as
  // they now stand; true when any series changed.
  bool rebuildPercentItems() {
    bool changed = false;
    // Walks all item numbers from 11 to 75 whatever the project's counts. The lines stay fixed
    // during the walk, so the order of the items has no effect.
    for (int item = kFirstMiscIncome; item <= kLastPercentItem; ++item) {
      const ItemInputs inputs = noi_series::readItemInputs(store_, item);
      if (!isPercentOfCashFlow(inputs)) continue;
      const auto line = noi_series::referencedEntry(inputs[store_map::kReferenceElement], 6);
      // Without a valid reference to one of the six lines the item is computed from a line of
      // zeros.
      const YearlySeries lineSeries = line ? readLine(store_, *line) : YearlySeries{};
      const YearlySeries rebuilt =
          noi_series::percentOfCashFlowSeries(inputs, lineSeries, noi_series::lagOfItem(item, inputs));
      // An exact comparison: a single differing year asks for another round.
      if (rebuilt != noi_series::readItemSeries(store_, item)) {
        noi_series::writeItemSeries(store_, item, rebuilt);
        changed = true;
      }
    }
    return changed;
  }

  ResidentStore& store_;
  SharedState& state_;
  AnalysisCalendar calendar_;
  YearlySeries gri_{};
};

std::string runSecondStep(Session& session) {
  SecondStep(session).run();
  // A continuation code that is already set is left for whoever set it.
  if (session.state.continuation_code() == mode::NO_CONTINUATION)
    session.state.continuation_code() = mode::COMPUTATION_DONE;
  return "LRCONVA5";
}

const ProgramRegistration kRegistration{"LRCOMP2", &runSecondStep};

}  // namespace

}  // namespace lr
