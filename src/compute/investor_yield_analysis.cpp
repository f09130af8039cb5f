// The investor, mortgagee and participant yield of the yield analyses.
#include "compute/yield_analyses.h"

namespace lr::yield {

AfterAnalysis investorYieldAnalysis(AnalysisContext&) { return AfterAnalysis::MENU; }

}  // namespace lr::yield
