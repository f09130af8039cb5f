// <designator>.LRT, the tenant file, with the project arrays that point into
// it and the sort lists, as the tenant programs and the reports read them.
// The input is a project: the saved shared state, then the tenant file.
#include <algorithm>

#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "reports/report_questions.h"
#include "startup/project_damage.h"
#include "tenants/tenant_save.h"

namespace lr::fuzz {
namespace {

void readRecord(const TenantRecord& record) {
  (void)record.name();
  (void)record.suite();
  (void)record.leaseBegin();
  (void)record.leaseEnd();
  for (int n = 0; n < tenant_layout::kLeaseInts; ++n) (void)record.leaseInt(n);
  for (int n = 0; n < tenant_layout::kLeaseSingles; ++n) (void)record.leaseSingle(n);
  for (int code = 1; code <= tenant_layout::kResultCodes; ++code) (void)record.resultDescriptor(code);
}

void read(std::span<const std::uint8_t> input) {
  Machine m;
  if (!loadProjectInput(m, input)) return;
  SharedState& state = m.session.state;
  (void)projectDamage(state, m.drives);
  TenantFile file = TenantFile::ofProject(m.session);
  const int tenants = std::clamp<int>(state.tenant_count(), 0, SharedState::kMaxTenants);
  for (int t = 1; t <= tenants; ++t) {
    const auto record = file.tenantRecord(state, t);
    if (!record) continue;
    for (const int r : file.optionChain(*record).records) readRecord(file.read(r));
  }
  for (int k = 1; k <= 9; ++k) {
    if (const auto record = file.referenceTenantRecord(state, k)) readRecord(file.read(*record));
  }
  (void)file.freeListTrusted(state);
  TenantSortLists lists(m.session.store, file);
  for (const SortList list : kSortLists) (void)lists.entries(list);
  for (const TenantOrder order : {TenantOrder::FILE, TenantOrder::NAME, TenantOrder::SUITE,
                                  TenantOrder::ASCENDING_BEGIN_DATE, TenantOrder::DESCENDING_BEGIN_DATE}) {
    (void)orderList(m.session, order);
  }
}

std::vector<Bytes> seeds() { return {projectSeed()}; }

const TargetRegistration kTarget{{"tenant_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
