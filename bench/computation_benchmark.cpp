// Times the whole computation chain (LRCOMP, LRCOMP2, LRCONVA5) on the
// generated 400-tenant, 31-year project, next to the time of merely reading
// and writing the same files, and prints both side by side with the peak
// memory of the chain. Each is timed in five runs after one that warms the
// machine; the figures are the medians.
//
//   computation_benchmark            the comparison
//   computation_benchmark --chain N  the chain alone N times (for a profiler)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "benchmark_project.h"

namespace {

constexpr int kTimedRuns = 5;

struct ChainRun {
  double seconds = 0.0;
  double processorSeconds = 0.0;
  std::map<std::string, double> programSeconds;
  std::size_t heapPeak = 0;  // above the heap held when the chain began
  long residentPeakKiB = 0;
  int programs = 0;
};

ChainRun timeChain(bench::Machine& machine) {
  machine.writeProject();
  machine.prepareComputation();
  ChainRun run;
  const std::size_t heapBefore = bench::heapCount.current;
  bench::heapCount.resetPeak();
  bench::resetResidentPeak();
  const double processorStart = bench::threadSeconds();
  const bench::Clock::time_point start = bench::Clock::now();
  std::string next = "LRCOMP";
  while (next == "LRCOMP" || next == "LRCOMP2" || next == "LRCONVA5") {
    const bench::Clock::time_point programStart = bench::Clock::now();
    const std::string program = next;
    next = machine.runProgram(program);
    run.programSeconds[program] += bench::secondsSince(programStart);
    ++run.programs;
  }
  run.seconds = bench::secondsSince(start);
  run.processorSeconds = bench::threadSeconds() - processorStart;
  run.heapPeak = bench::heapCount.peak - heapBefore;
  run.residentPeakKiB = bench::residentPeakKiB();
  return run;
}

// The same files, only read and written: every tenant record read and
// written back once, the monthly files and the background file rewritten.
struct FilesRun {
  double seconds = 0.0;
  double processorSeconds = 0.0;
};

FilesRun timeFiles(bench::Machine& machine) {
  const lr::SharedState& state = machine.session.state;
  lr::HostDrives& drives = machine.drives;
  const std::string revenueName = state.projectFile("FLX.INP");
  const std::string marketName = state.projectFile("FLX.MKT");
  const std::string backgroundName = state.projectFile(".LRS");
  const std::string revenue = drives.exists(revenueName) ? drives.readText(revenueName) : "";
  const std::string market = drives.exists(marketName) ? drives.readText(marketName) : "";
  const double processorStart = bench::threadSeconds();
  const bench::Clock::time_point start = bench::Clock::now();
  {
    lr::TenantFile file = lr::TenantFile::ofProject(machine.session);
    for (int t = 1; t <= bench::kTenants; ++t) file.write(t, file.read(t));
    drives.replaceText(revenueName, "");
    drives.appendText(revenueName, revenue);
    drives.replaceText(marketName, "");
    drives.appendText(marketName, market);
    if (drives.exists(backgroundName)) drives.replaceFile(backgroundName, drives.readFile(backgroundName));
  }
  return FilesRun{bench::secondsSince(start), bench::threadSeconds() - processorStart};
}

std::string figures(const std::vector<double>& values) {
  std::string text;
  for (double v : values) {
    char item[16];
    std::snprintf(item, sizeof item, " %.4f", v);
    text += item;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Machine machine;

  if (argc == 3 && std::strcmp(argv[1], "--chain") == 0) {
    const int times = std::max(1, std::atoi(argv[2]));
    std::vector<double> chain, processor;
    for (int i = 0; i < times; ++i) {
      const ChainRun run = timeChain(machine);
      chain.push_back(run.seconds);
      processor.push_back(run.processorSeconds);
    }
    std::printf("chain alone, %d runs: median %.4f s, processor time %.4f s\n", times, bench::median(chain),
                bench::median(processor));
    return 0;
  }

  (void)timeChain(machine);
  (void)timeFiles(machine);
  std::vector<double> chain, files, chainProcessor, filesProcessor;
  std::map<std::string, std::vector<double>> programs;
  ChainRun last;
  std::size_t heapPeak = 0;
  long residentPeak = 0;
  for (int i = 0; i < kTimedRuns; ++i) {
    last = timeChain(machine);
    chain.push_back(last.seconds);
    chainProcessor.push_back(last.processorSeconds);
    for (const auto& [name, seconds] : last.programSeconds) programs[name].push_back(seconds);
    heapPeak = std::max(heapPeak, last.heapPeak);
    residentPeak = std::max(residentPeak, last.residentPeakKiB);
    const FilesRun filesRun = timeFiles(machine);
    files.push_back(filesRun.seconds);
    filesProcessor.push_back(filesRun.processorSeconds);
  }

  const lr::SharedState& state = machine.session.state;
  const auto length = [&](const char* suffix) { return machine.drives.fileLength(state.projectFile(suffix)).value_or(0); };
  std::printf("Computation chain: %d tenants, %d analysis years, %d programs run\n", bench::kTenants,
              bench::kAnalysisYears, last.programs);
  std::printf("FLX.INP %llu bytes, FLX.MKT %llu bytes\n", static_cast<unsigned long long>(length("FLX.INP")),
              static_cast<unsigned long long>(length("FLX.MKT")));
  std::printf("%-34s %-34s\n", "whole computation chain", "reading and writing the same files");
  std::printf("%-34.4f %-34.4f (seconds, median of %d runs)\n", bench::median(chain), bench::median(files),
              kTimedRuns);
  for (const auto& [name, seconds] : programs) std::printf("  %-10s %.4f\n", name.c_str(), bench::median(seconds));
  std::printf("runs of the chain:%s\nruns of the files:%s\n", figures(chain).c_str(), figures(files).c_str());
  std::printf("peak memory of the chain: %zu KiB on the heap above its start, %ld KiB resident\n", heapPeak / 1024,
              residentPeak);
  std::printf("processor time (medians): chain %.4f, files %.4f, ratio %.1f\n", bench::median(chainProcessor),
              bench::median(filesProcessor), bench::median(chainProcessor) / bench::median(filesProcessor));
  if (bench::median(files) > 0.0) std::printf("ratio %.1f\n", bench::median(chain) / bench::median(files));
  return 0;
}
