#pragma once

#include "compute/yield_screens.h"
#include "compute/yield_series.h"
#include "shared/session.h"

// The three analyses of the yield analyses program, each run from its menu
// with the series read at the program's start.
namespace lr::yield {

struct AnalysisContext {
  Session& session;
  const YieldSeries& series;
  DataAnswers answers;
};

// Where an analysis goes when it ends: back to the menu, or out of the
// program as "Return to Report Menu" does.
enum class AfterAnalysis { MENU, LEAVE };

AfterAnalysis presentValueAnalysis(AnalysisContext& context);
AfterAnalysis pricingMatrixAnalysis(AnalysisContext& context);
AfterAnalysis investorYieldAnalysis(AnalysisContext& context);

}  // namespace lr::yield
