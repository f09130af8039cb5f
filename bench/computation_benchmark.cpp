// Times the whole computation chain (LRCOMP, LRCOMP2, LRCONVA5) on a generated
// 400-tenant, 31-year project, next to the time of merely reading and writing
// the same files, and prints both side by side.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "shared/store_map.h"
#include "platform/platform.h"
#include "shared/program_registry.h"
#include "shared/session.h"
#include "tenants/tenant_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTenants = 400;
constexpr int kAnalysisYears = 31;
constexpr const char* kDesignator = "BNCH";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A plausible lease: begins in the first years, runs five to ten years, a
// rent that steps up, a few renewal assumptions.
lr::TenantRecord generatedTenant(int t) {
  lr::TenantRecord r;
  r.setStatus(lr::TenantRecordStatus::BASE_LEASE_RECORD);
  r.setTenantNumber(t);
  r.setName("TENANT " + std::to_string(t));
  r.setSuite(std::to_string(100 + t));
  const int beginYear = 90 + t % 3;
  const int years = 5 + t % 6;
  r.setLeaseBegin({beginYear, 1 + t % 12});
  r.setLeaseEnd({beginYear + years, 1 + (t + 11) % 12});
  r.setLeaseInt(lr::lease_int::kTenantType, t % 2);
  r.setLeaseInt(lr::lease_int::kRenewalTermCount, 3);
  r.setLeaseInt(lr::lease_int::kVacancyAllowance, 1);
  r.markChanged();
  r.setLeaseSingle(lr::lease_single::kMinimumRentForm, 2.0f);
  r.setLeaseSingle(lr::lease_single::kRentYearCountOrInitialRent, 18.0f + static_cast<float>(t % 7));
  r.setLeaseSingle(lr::lease_single::kRentStepCount, 2.0f);
  r.setLeaseSingle(lr::lease_single::stepTime(1), 24.0f);
  r.setLeaseSingle(lr::lease_single::stepRent(1), 20.0f + static_cast<float>(t % 7));
  r.setLeaseSingle(lr::lease_single::stepTime(2), 48.0f);
  r.setLeaseSingle(lr::lease_single::stepRent(2), 22.0f + static_cast<float>(t % 7));
  r.setLeaseSingle(lr::lease_single::kSquareFootage, 1000.0f + static_cast<float>(10 * t));
  r.setLeaseSingle(lr::lease_single::kInitialSales, 250.0f);
  // Renewals priced by the lowest of market rate 1, the grown previous rent
  // and the previous gross rent.
  r.setRenewal(0, lr::renewal_attribute::kRentMethod, 4.0f);
  r.setRenewal(1, lr::renewal_attribute::kRentMethod, -1.0f);
  for (int i = 0; i < 3; ++i) {
    r.setRenewal(i, lr::renewal_attribute::kTermLength, 5.0f);
    r.setRenewal(i, lr::renewal_attribute::kVacantMonths, 3.0f);
    r.setRenewal(i, lr::renewal_attribute::kSquareFootage, 1000.0f + static_cast<float>(10 * t));
  }
  return r;
}

struct Machine {
  lr::Screen screen;
  lr::ScriptKeyboard keyboard;
  lr::SystemClock clock;
  lr::HostDrives drives;
  lr::MemoryPrinter printer;
  lr::Platform platform{screen, keyboard, drives, printer, clock};
  lr::Session session{platform};

  explicit Machine(const std::filesystem::path& folder) : drives(folder) {
    drives.mapDrive('C', folder);
    lr::SharedState& s = session.state;
    s.resetAtStartup();
    s.project_designator = kDesignator;
    s.data_drive = "C:";
    s.system_drive = "C:";
    s.start_year() = 90;
    s.start_month() = 1;
    s.analysis_years() = kAnalysisYears;
    s.tenant_count() = kTenants;
    s.market_rate_count() = 1;
    for (int t = 1; t <= kTenants; ++t) s.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
    // A market rate for the renewals: 24 a foot, every year.
    const auto marketRate = lr::store_map::noiSeriesSlot(108);
    for (int y = 0; y < 31; ++y) session.store.put((*marketRate)[y], 24.0f);
  }

  // A monthly revenue computation to the last analysis year.
  void prepareComputation() {
    lr::SharedState& s = session.state;
    s.pending_mode() = lr::mode::MONTHLY_COMPUTE;
    s.caller_code() = lr::mode::MONTHLY_REVENUE_FILE;
    s.monthly_revenue_last_year() = static_cast<std::int16_t>(90 + kAnalysisYears - 1);
    s.recompute_flag() = 1;
    s.computation_pass() = 0;
    s.continuation_code() = 0;
  }

  // Runs the chain from LRCOMP until it leaves the computation; returns the
  // number of programs run.
  int runChain() {
    std::string next = "LRCOMP";
    int programs = 0;
    while (next == "LRCOMP" || next == "LRCOMP2" || next == "LRCONVA5") {
      const lr::ProgramEntry entry = lr::ProgramRegistry::instance().find(next);
      if (!entry) break;
      next = entry(session);
      ++programs;
    }
    return programs;
  }
};

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lr-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  Machine machine(folder);
  {
    lr::TenantFile file = lr::TenantFile::ofProject(machine.session);
    for (int t = 1; t <= kTenants; ++t) file.write(t, generatedTenant(t));
  }

  machine.prepareComputation();
  const Clock::time_point chainStart = Clock::now();
  const int programs = machine.runChain();
  const double chainSeconds = secondsSince(chainStart);

  // The same files, only read and written: every tenant record read and
  // written back once, the monthly files and the background file rewritten.
  const lr::SharedState& state = machine.session.state;
  const std::string revenueName = state.projectFile("FLX.INP");
  const std::string marketName = state.projectFile("FLX.MKT");
  const std::string backgroundName = state.projectFile(".LRS");
  const std::string revenue = machine.drives.exists(revenueName) ? machine.drives.readText(revenueName) : "";
  const std::string market = machine.drives.exists(marketName) ? machine.drives.readText(marketName) : "";
  const Clock::time_point filesStart = Clock::now();
  {
    lr::TenantFile file = lr::TenantFile::ofProject(machine.session);
    for (int t = 1; t <= kTenants; ++t) file.write(t, file.read(t));
    machine.drives.replaceText(revenueName, "");
    machine.drives.appendText(revenueName, revenue);
    machine.drives.replaceText(marketName, "");
    machine.drives.appendText(marketName, market);
    if (machine.drives.exists(backgroundName))
      machine.drives.replaceFile(backgroundName, machine.drives.readFile(backgroundName));
  }
  const double filesSeconds = secondsSince(filesStart);

  std::printf("Computation chain: %d tenants, %d analysis years, %d programs run\n", kTenants, kAnalysisYears,
              programs);
  std::printf("FLX.INP %zu bytes, FLX.MKT %zu bytes\n", revenue.size(), market.size());
  std::printf("%-34s %-34s\n", "whole computation chain", "reading and writing the same files");
  std::printf("%-34.3f %-34.3f (seconds)\n", chainSeconds, filesSeconds);
  if (filesSeconds > 0.0) std::printf("ratio %.1f\n", chainSeconds / filesSeconds);

  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
