#pragma once

#include <array>
#include <string>
#include <vector>

#include "shared/analysis_calendar.h"
#include "shared/session.h"

// The background items that the cash-flow reports show beside the monthly
// cash-flow file: the miscellaneous incomes and the area measures, with
// their yearly series.
namespace lr {

struct BackgroundItem {
  std::string name;  // the income's name, the area measure's mnemonic
  std::array<float, kAnalysisYearCount> series{};
  bool percent_of_cash_flow = false;

  // The value of series year `year` (1 = the analysis start year); 0 outside the series.
  double value(int year) const;
};

// The project's miscellaneous incomes and area measures, as many as it counts.
std::vector<BackgroundItem> miscIncomeItems(Session& session);
std::vector<BackgroundItem> areaMeasureItems(Session& session);

}  // namespace lr
