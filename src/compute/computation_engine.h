#pragma once

#include "compute/tenant_computation.h"
#include "platform/dos_error.h"
#include "shared/session.h"

// The decisions of the computation engine LRCOMP that depend on the pass
// alone: which monthly files a pass writes, and whether a record is
// computed, kept with its stored results, or its whole tenant skipped.
namespace lr {

// What decides the monthly files of a pass.
struct PassConditions {
  int pending_mode = 0;
  int caller_code = 0;
  int computation_pass = 0;
  bool fee_passed_through = false;
  bool cam_pool_defined = false;
};

struct MonthlyFilesOfPass {
  bool monthly_revenue = false;  // FLX.INP
  bool market_rent = false;      // FLX.MKT
  // The window is the lease present value one (372 months) rather than the
  // monthly revenue or cash-flow transfer window.
  bool whole_horizon = false;
  friend bool operator==(const MonthlyFilesOfPass&, const MonthlyFilesOfPass&) = default;
};

// Only the monthly computation kinds write the files, and only in the last
// pass of a computation: not before the third pass when the management fee
// is passed through, not in the first pass when a CAM pool is defined.
MonthlyFilesOfPass monthlyFilesOfPass(const PassConditions& pass);

// What decides whether a record is computed.
struct RecordConditions {
  PassConditions pass;
  int lease_pv_mode = 0;
  int recompute_flag = 0;
  bool option_record = false;
  int lease_present_value_flag = 0;  // I[16]
  int changed_flag = 0;              // I[12]
  bool cam_pool_major = false;
  bool base_computed = false;  // the tenant's base record was computed in this pass
};

enum class RecordDecision {
  COMPUTE,
  KEEP_STORED,  // not recomputed: its stored results count
  SKIP_TENANT,  // the whole tenant is left out of the pass
};

RecordDecision decideRecord(const RecordConditions& record);

// A computation that cannot begin because a work file cannot be made or
// read (a write-protected drive, a folder in the way, a transfer status file
// missing or damaged): the error in words on the program's screen, that the
// project's files are unchanged, and a key. The caller goes back to the
// report menu.
void showComputationNotBegun(Session& session, const DosError& error);

// The lease computation the engine runs for each computed record:
// computeLease unless another one is set (the engine's own tests set one);
// nullptr sets computeLease again.
using LeaseComputation = void (*)(TenantComputation&);
void setLeaseComputation(LeaseComputation computation);

// The worker threads that compute the tenants of a pass: -1 (the default)
// as many as the machine offers (WorkerPool::threadsForMachine), 0 none (the
// pass's own thread computes each tenant at its turn). The results are the
// same whatever the number.
void setComputationThreads(int threads);

}  // namespace lr
