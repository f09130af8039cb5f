// Times producing each report of the generated 400-tenant, 31-year project
// to its report file, after the computation chain has computed it. A report
// joins with one line in kReports: its name, its program and the keys that
// answer its questions and send it to the file. Each is timed in five runs
// after one that warms the machine; the figures are the medians.
#include <cstdio>
#include <string>
#include <vector>

#include "benchmark_project.h"
#include "shared/report_framework.h"

namespace {

constexpr int kTimedRuns = 5;

struct ReportRun {
  const char* name;
  const char* program;
  const char* keys;
};

const std::vector<ReportRun> kReports{
    // June 1995; totals only; the first order offered; all correct; to the report file.
    {"rent roll", "LRRPTRR1", "6{ENTER}95{ENTER}{DOWN}{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"},
    // All sections; all tenants in file order; all correct; to the report file.
    {"assumptions", "LRRPTTA1", "{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"},
};

}  // namespace

int main() {
  bench::Machine machine;
  machine.writeProject();
  machine.prepareComputation();
  (void)machine.runChain();

  std::printf("Reports of %d tenants, %d analysis years, to the report file\n", bench::kTenants,
              bench::kAnalysisYears);
  for (const ReportRun& report : kReports) {
    std::vector<double> seconds;
    for (int i = 0; i <= kTimedRuns; ++i) {
      machine.keyboard.add(report.keys);
      const bench::Clock::time_point start = bench::Clock::now();
      (void)machine.runProgram(report.program);
      if (i > 0) seconds.push_back(bench::secondsSince(start));
    }
    const std::string file =
        lr::reportFileName(machine.session.state, lr::reportCodeOf(report.program));
    const auto bytes = machine.drives.fileLength(file);
    if (!bytes || *bytes == 0) {
      std::printf("%-28s wrote no report file %s\n", report.name, file.c_str());
      return 1;
    }
    std::printf("%-28s %.4f s (median of %d runs), %llu bytes\n", report.name, bench::median(seconds), kTimedRuns,
                static_cast<unsigned long long>(*bytes));
  }
  return 0;
}
