// The generated project that the benchmarks time: 400 tenants over a
// 31-year analysis, on host drives in a folder of its own. A tenant is built
// by the lease features listed in kTenantFeatures and the project by those
// in kProjectFeatures, so that what the chain computes grows by one function
// and one entry in a list.
#pragma once

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shared/program_registry.h"
#include "shared/session.h"
#include "shared/store_map.h"
#include "compute/transfer_status_file.h"
#include "shared/recovery_block.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_save.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kTenants = 400;
inline constexpr int kAnalysisYears = 31;
inline constexpr const char* kDesignator = "BNCH";

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of the calling thread, in seconds: what a timed piece
// costs whatever else the machine is running.
inline double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// ------------------------------------------------------------ lease features

// A lease that begins in the first years and runs five to ten years.
inline void leaseTerm(lr::TenantRecord& r, int t) {
  r.setStatus(lr::TenantRecordStatus::BASE_LEASE_RECORD);
  r.setTenantNumber(t);
  r.setName("TENANT " + std::to_string(t));
  r.setSuite(std::to_string(100 + t));
  const int beginYear = 90 + t % 3;
  const int years = 5 + t % 6;
  r.setLeaseBegin({beginYear, 1 + t % 12});
  r.setLeaseEnd({beginYear + years, 1 + (t + 11) % 12});
  r.setLeaseInt(lr::lease_int::kTenantType, t % 2);
  r.setLeaseInt(lr::lease_int::kVacancyAllowance, 1);
  r.setLeaseSingle(lr::lease_single::kSquareFootage, 1000.0f + static_cast<float>(10 * t));
  r.setLeaseSingle(lr::lease_single::kInitialSales, 250.0f);
  r.markChanged();
}

// A minimum rent that steps up twice.
inline void steppedMinimumRent(lr::TenantRecord& r, int t) {
  r.setLeaseSingle(lr::lease_single::kMinimumRentForm, 2.0f);
  r.setLeaseSingle(lr::lease_single::kRentYearCountOrInitialRent, 18.0f + static_cast<float>(t % 7));
  r.setLeaseSingle(lr::lease_single::kRentStepCount, 2.0f);
  r.setLeaseSingle(lr::lease_single::stepTime(1), 24.0f);
  r.setLeaseSingle(lr::lease_single::stepRent(1), 20.0f + static_cast<float>(t % 7));
  r.setLeaseSingle(lr::lease_single::stepTime(2), 48.0f);
  r.setLeaseSingle(lr::lease_single::stepRent(2), 22.0f + static_cast<float>(t % 7));
}

// Three renewals priced by the lowest of market rate 1, the grown previous
// rent and the previous gross rent, each after three vacant months.
inline void renewalAssumptions(lr::TenantRecord& r, int t) {
  r.setLeaseInt(lr::lease_int::kRenewalTermCount, 3);
  r.setRenewal(0, lr::renewal_attribute::kRentMethod, 4.0f);
  r.setRenewal(1, lr::renewal_attribute::kRentMethod, -1.0f);
  for (int i = 0; i < 3; ++i) {
    r.setRenewal(i, lr::renewal_attribute::kTermLength, 5.0f);
    r.setRenewal(i, lr::renewal_attribute::kVacantMonths, 3.0f);
    r.setRenewal(i, lr::renewal_attribute::kSquareFootage, 1000.0f + static_cast<float>(10 * t));
  }
}

// Free months of rent (and of recoveries) at the start of the lease and of
// its first renewal.
inline void freeRent(lr::TenantRecord& r, int t) {
  r.setLeaseSingle(lr::lease_single::kFreeRentMonths, static_cast<float>(1 + t % 3));
  r.setLeaseSingle(lr::lease_single::kFreeRentRecoveries, 1.0f);
  r.setRenewal(0, lr::renewal_attribute::kFreeRentMonths, 2.0f);
}

// Alterations paid out at the start, with a tax treatment, and commissions.
inline void alterationsAndCommissions(lr::TenantRecord& r, int t) {
  r.setLeaseSingle(lr::lease_single::kAlterationsMethod, 2.0f);
  r.setLeaseSingle(lr::lease_single::kAlterationsFigure, 5000.0f + static_cast<float>(10 * t));
  r.setLeaseSingle(lr::lease_single::kAlterationsPayout, 1.0f);
  r.setLeaseSingle(lr::lease_single::kAlterationsTaxTreatment, 1.0f);
  r.setLeaseSingle(lr::lease_single::kCommissionsMethod, 1.0f);
  r.setLeaseSingle(lr::lease_single::kCommissionsFigure, 2.0f);
  r.setLeaseSingle(lr::lease_single::kCommissionsPayout, 1.0f);
}

// A retail tenant (every other one): sales growing 3 % a year and overage
// over breakpoints, natural ones with two tiers or listed ones that change.
inline void retailSales(lr::TenantRecord& r, int t) {
  if (!r.isRetail()) return;
  r.setLeaseSingle(lr::lease_single::kInitialSales, 300.0f + static_cast<float>(t % 50));
  r.setLeaseSingle(lr::lease_single::kSalesGrowth, 3.0f);
  if (t % 4 == 1) {
    r.setLeaseSingle(lr::lease_single::kBreakpointMethod, 1.0f);
    r.setLeaseSingle(lr::lease_single::kOverageTierCount, 2.0f);
    r.setLeaseSingle(lr::lease_single::overagePercent(1), 6.0f);
    r.setLeaseSingle(lr::lease_single::overageCeiling(1), 400000.0f);
    r.setLeaseSingle(lr::lease_single::overagePercent(2), 4.0f);
  } else {
    r.setLeaseSingle(lr::lease_single::kBreakpointMethod, 2.0f);
    r.setLeaseSingle(lr::lease_single::kInitialBreakpoint, 240000.0f);
    r.setLeaseSingle(lr::lease_single::breakpointChangeDate(1), 93.07f);
    r.setLeaseSingle(lr::lease_single::breakpointChangeValue(1), 260000.0f);
    r.setLeaseSingle(lr::lease_single::kOverageTierCount, 1.0f);
    r.setLeaseSingle(lr::lease_single::overagePercent(1), 5.0f);
  }
}

// Three base recoveries and one renewal recovery, the methods taken in turn
// across the tenants so that every method is computed.
inline lr::RecoveryBlock recoveryBlock(std::initializer_list<float> values) {
  lr::RecoveryBlock block;
  int c = 0;
  for (const float v : values) block.setValue(c++, v);
  return block;
}
inline const std::vector<lr::RecoveryBlock>& recoveryMethods() {
  static const std::vector<lr::RecoveryBlock> blocks{
      recoveryBlock({1, 2, 0, 0, 100, 0, 5, 1, 0}),              // CPI on market rate 2, capped 5 % a year
      recoveryBlock({2, 1, 1, 4, 0, 0, 0, 0, 0}),                // pro rata share of expense 1
      recoveryBlock({3, 2, 1200, 1.5f, 0, 0, 0, 0, 10}),         // amounts with growth
      recoveryBlock({4, 1, 50000, 3, 0, 0, 0, 0, 500}),          // rates in combination
      recoveryBlock({5, 1, 1}),                                  // global escalation 1
      recoveryBlock({6, 0, 10, 1, 0}),                           // percent of rent
      recoveryBlock({7, 500, 3, 6, 4, 0, 0, 0, 2}),              // direct input, recurring
      recoveryBlock({2, 2, 1, 1, 1.0f, 0, 1, 0, 1150}),          // pro rata of expense 2, a stop, cash basis
  };
  return blocks;
}
inline void recoveries(lr::TenantRecord& r, int t) {
  const std::vector<lr::RecoveryBlock>& blocks = recoveryMethods();
  for (int k = 1; k <= 3; ++k)
    r.setRecovery(lr::RecoveryKind::BASE_LEASE, k, blocks[static_cast<std::size_t>(t + k) % blocks.size()]);
  r.setLeaseInt(lr::lease_int::kBaseRecoveryCount, 3);
  r.setRecovery(lr::RecoveryKind::RENEWAL, 1, blocks[1]);
  r.setLeaseInt(lr::lease_int::kRenewalRecoveryCount, 1);
}

using TenantFeature = void (*)(lr::TenantRecord&, int tenant);
inline const std::vector<TenantFeature> kTenantFeatures{
    &leaseTerm,
    &steppedMinimumRent,
    &renewalAssumptions,
    &freeRent,
    &alterationsAndCommissions,
    &retailSales,
    &recoveries,
};

// ------------------------------------------------------------ project features

// Market rate 1: 24 a foot, every year.
inline void marketRate(lr::Session& session) {
  session.state.market_rate_count() = 1;
  const auto slot = lr::store_map::noiSeriesSlot(108);
  for (int y = 0; y < kAnalysisYears; ++y) session.store.put((*slot)[y], 24.0f);
}

// A background series: the first value, growing by `growth` a year.
inline void putSeries(lr::Session& session, int item, float first, float growth) {
  const auto slot = lr::store_map::noiSeriesSlot(item);
  float value = first;
  for (int y = 0; y < kAnalysisYears; ++y, value *= 1.0f + growth) session.store.put((*slot)[y], value);
}

// Market rate 2, a price index from 100 rising 3 % a year; growth rate 1 of
// 3 %; two expenses rising 4 % a year; area measure 1, the area of the
// centre; global recovery 1, amounts with growth.
inline void recoveryBackground(lr::Session& session) {
  lr::SharedState& s = session.state;
  putSeries(session, 109, 100.0f, 0.03f);
  s.market_rate_count() = 2;
  putSeries(session, 76, 3.0f, 0.0f);
  s.growth_rate_count() = 1;
  putSeries(session, 26, 400000.0f, 0.04f);
  putSeries(session, 27, 150000.0f, 0.04f);
  s.expense_count() = 2;
  putSeries(session, 1, 1000.0f * kTenants + 5.0f * kTenants * (kTenants + 1), 0.0f);
  s.area_measure_count() = 1;
  lr::putGlobalRecoveryBlock(session.store, 1, recoveryBlock({3, 1, 1200}));
  s.global_recovery_count() = 1;
}

using ProjectFeature = void (*)(lr::Session&);
inline const std::vector<ProjectFeature> kProjectFeatures{
    &marketRate,
    &recoveryBackground,
};

inline lr::TenantRecord generatedTenant(int t) {
  lr::TenantRecord r;
  for (TenantFeature feature : kTenantFeatures) feature(r, t);
  return r;
}

// ------------------------------------------------------------ the machine

// The project on host drives in a temporary folder, removed at the end.
struct Machine {
  std::filesystem::path folder;
  lr::Screen screen;
  lr::ScriptKeyboard keyboard;
  lr::SystemClock clock;
  lr::HostDrives drives;
  lr::MemoryPrinter printer;
  lr::Platform platform{screen, keyboard, drives, printer, clock};
  lr::Session session{platform};

  Machine()
      : folder(std::filesystem::temp_directory_path() / ("lr-bench-" + std::to_string(::getpid()))),
        drives((std::filesystem::create_directories(folder), folder)) {
    drives.mapDrive('C', folder);
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // The project as generated: its shared state and background, and a new
  // tenant file.
  void writeProject() {
    lr::SharedState& s = session.state;
    s.resetAtStartup();
    s.project_designator = kDesignator;
    s.data_drive = "C:";
    s.system_drive = "C:";
    s.start_year() = 90;
    s.start_month() = 1;
    s.analysis_years() = kAnalysisYears;
    s.tenant_count() = kTenants;
    for (int t = 1; t <= kTenants; ++t) s.tenant_order[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(t);
    for (ProjectFeature feature : kProjectFeatures) feature(session);

    const std::string tenantFile = lr::TenantFile::fileNameOf(s);
    if (drives.exists(tenantFile)) drives.remove(tenantFile);
    lr::TenantFile file = lr::TenantFile::ofProject(session);
    lr::TenantSortLists lists(session.store, file);
    for (int t = 1; t <= kTenants; ++t) {
      file.write(t, generatedTenant(t));
      const lr::TenantHeaderPeek key = file.readHeader(t);
      for (lr::SortList list : lr::kSortLists) lists.insertSorted(list, t, key, t - 1);
    }
  }

  // A cash-flow file computation over the whole analysis, its transfer
  // status file written as the computation prologue leaves it.
  void prepareComputation() {
    lr::SharedState& s = session.state;
    s.pending_mode() = lr::mode::MONTHLY_COMPUTE;
    s.caller_code() = lr::mode::NO_CALLER;
    s.monthly_revenue_last_year() = 0;
    s.generate_transfer_files() = 1;
    s.recompute_flag() = 1;
    s.computation_pass() = 0;
    s.continuation_code() = 0;
    lr::writeTransferStatusFile(drives, lr::transferStatusFileName(s),
                                lr::TransferWindow{12 * kAnalysisYears, s.start_year(), 1},
                                lr::MinimumRentDisplay::ALL_TENANTS, {});
  }

  // The programs of the computation chain, from the computation to the
  // transfer files.
  static bool inChain(const std::string& program) {
    for (const char* name : {"LRCOMP", "LRCOMP2", "LRCONVA5", "LRFLXINT", "LRFLXIN2", "LRFLXIN3"})
      if (program == name) return true;
    return false;
  }

  std::string runProgram(const std::string& name) {
    const lr::ProgramEntry entry = lr::ProgramRegistry::instance().find(name);
    if (!entry) {
      std::fprintf(stderr, "program %s is not registered\n", name.c_str());
      std::exit(1);
    }
    return entry(session);
  }

  // Runs the chain from LRCOMP until it leaves the computation; returns the
  // programs run.
  std::vector<std::string> runChain() {
    std::vector<std::string> programs;
    std::string next = "LRCOMP";
    while (inChain(next)) {
      programs.push_back(next);
      next = runProgram(next);
    }
    return programs;
  }
};

// ------------------------------------------------------------ memory

// The bytes the program holds on the heap, and the most it held since the
// last reset, counted by the program's own operator new and delete.
struct HeapCount {
  std::atomic<std::size_t> current{0};
  std::atomic<std::size_t> peak{0};
  void resetPeak() { peak = current.load(); }
};
inline HeapCount heapCount;

// The most resident memory of the process since the last reset, in KiB.
inline void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
inline long residentPeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace bench

// Every allocation of the benchmark counted (the usable size of the block,
// so that a delete without its size counts the same).
inline void* countedAllocation(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  const std::size_t now = bench::heapCount.current += malloc_usable_size(block);
  std::size_t peak = bench::heapCount.peak.load();
  while (now > peak && !bench::heapCount.peak.compare_exchange_weak(peak, now)) {
  }
  return block;
}
inline void countedRelease(void* block) {
  if (!block) return;
  bench::heapCount.current -= malloc_usable_size(block);
  std::free(block);
}

// The counting allocation functions; this header is included by the one
// source file of each benchmark program.
void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* block) noexcept { countedRelease(block); }
void operator delete[](void* block) noexcept { countedRelease(block); }
void operator delete(void* block, std::size_t) noexcept { countedRelease(block); }
void operator delete[](void* block, std::size_t) noexcept { countedRelease(block); }
