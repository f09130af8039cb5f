// Times the whole computation chain of a cash-flow file computation (LRCOMP,
// LRCOMP2, LRCONVA5, then the transfer files) on the generated 400-tenant,
// 31-year project, next to the time of merely reading and writing the same
// files, and prints both side by side with the peak memory of the chain. Each is timed in five runs after one that warms the
// machine; the figures are the medians.
//
//   computation_benchmark            the comparison
//   computation_benchmark --chain N  the chain alone N times (for a profiler)
//   computation_benchmark --files D  the chain once, every file of its drive
//                                    then copied into folder D (to compare
//                                    what two builds write)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmark_project.h"

namespace {

constexpr int kTimedRuns = 5;

// The files of the drive and when each was last written.
std::map<std::string, std::filesystem::file_time_type> writeTimes(const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::file_time_type> times;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    times[entry.path().filename().string()] = entry.last_write_time();
  return times;
}

struct ChainRun {
  // The files the chain wrote besides the tenant and background files.
  std::vector<std::string> written;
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
  const auto timesBefore = writeTimes(machine.folder);
  const std::size_t heapBefore = bench::heapCount.current;
  bench::heapCount.resetPeak();
  bench::resetResidentPeak();
  const double processorStart = bench::threadSeconds();
  const bench::Clock::time_point start = bench::Clock::now();
  std::string next = "LRCOMP";
  while (bench::Machine::inChain(next)) {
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
  const lr::SharedState& state = machine.session.state;
  for (const auto& [name, time] : writeTimes(machine.folder)) {
    const std::string dosName = "C:" + name;
    if (dosName == lr::TenantFile::fileNameOf(state) || dosName == state.projectFile(".LRS")) continue;
    const auto before = timesBefore.find(name);
    if (before == timesBefore.end() || before->second != time) run.written.push_back(dosName);
  }
  return run;
}

// The same files, only read and written: every tenant record read and
// written back once, the files the chain wrote (the monthly files, the
// cash-flow file, ...) and the background file rewritten.
struct FilesRun {
  double seconds = 0.0;
  double processorSeconds = 0.0;
};

FilesRun timeFiles(bench::Machine& machine, const std::vector<std::string>& written) {
  const lr::SharedState& state = machine.session.state;
  lr::HostDrives& drives = machine.drives;
  const std::string backgroundName = state.projectFile(".LRS");
  std::vector<std::string> contents;
  for (const std::string& name : written) contents.push_back(drives.readText(name));
  const double processorStart = bench::threadSeconds();
  const bench::Clock::time_point start = bench::Clock::now();
  {
    lr::TenantFile file = lr::TenantFile::ofProject(machine.session);
    for (int t = 1; t <= bench::kTenants; ++t) file.write(t, file.read(t));
    for (std::size_t i = 0; i < written.size(); ++i) {
      drives.replaceText(written[i], "");
      drives.appendText(written[i], contents[i]);
    }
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

  if (argc == 3 && std::strcmp(argv[1], "--files") == 0) {
    (void)timeChain(machine);
    const std::filesystem::path target(argv[2]);
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(machine.folder))
      std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return 0;
  }

  (void)timeFiles(machine, timeChain(machine).written);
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
    const FilesRun filesRun = timeFiles(machine, last.written);
    files.push_back(filesRun.seconds);
    filesProcessor.push_back(filesRun.processorSeconds);
  }

  std::printf("Computation chain: %d tenants, %d analysis years, %d programs run\n", bench::kTenants,
              bench::kAnalysisYears, last.programs);
  std::printf("files written:");
  for (const std::string& name : last.written)
    std::printf(" %s %llu bytes", name.c_str(), static_cast<unsigned long long>(machine.drives.fileLength(name).value_or(0)));
  std::printf("\n");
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
