// LRSPLIT: the monthly cash-flow file splitter, run in the folder of a
// project's files.
#include "cashflow/cash_flow_splitter.h"
#include "tools/standalone_program.h"

int main() { return lr::runStandaloneProgram("lrsplit", lr::runSplitter); }
