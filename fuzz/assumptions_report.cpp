// A whole project as the project assumptions report reads it: the
// background image with its lists, standard factors and global recoveries,
// the tenant file, and the mnemonic descriptions AB12MREF.TBL. The input is
// the 53600-byte background file followed by the tenant file; the
// description file is fixed.
#include <algorithm>

#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "shared/mnemonic_reference_file.h"
#include "shared/program_registry.h"
#include "shared/recovery_block.h"
#include "shared/store_map.h"

namespace lr::fuzz {
namespace {

constexpr std::size_t kImageBytes = background_file::kFileBytes;

// Two descriptions, the second one of two lines.
Bytes descriptionFile() {
  std::string records(2 * kMnemonicDescriptionBytes, ' ');
  records.replace(0, 4, "AREA");
  records.replace(kMnemonicDescriptionBytes, 6, "CHARGE");
  records.replace(kMnemonicDescriptionBytes + kMnemonicDescriptionLineBytes, 4, "MORE");
  return bytesOf(records);
}

void read(std::span<const std::uint8_t> input) {
  if (input.size() < kImageBytes) return;
  Machine m;
  m.file("C:AB12.LRS", input.first(kImageBytes));
  m.file("C:AB12.LRT", input.subspan(kImageBytes));
  m.file("C:AB12MREF.TBL", descriptionFile());
  background_file::loadProject(m.session);
  m.session.state.lines_per_page = 66;
  // All sections, every tenant in file order, to the report file.
  m.keyboard.add("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
  try {
    (void)ProgramRegistry::instance().find("LRRPTTA1")(m.session);
  } catch (const KeyScriptExhausted&) {
    // A message waited for a key: the report went as far as it could.
  }
}

// The tenant seed's project with entries in every list, the standard
// factors, a global recovery and recoveries of every method.
Bytes seed() {
  Machine m;
  const Bytes project = projectSeed();
  m.file("C:AB12.LRS", [&] {
    Bytes background(kImageBytes, 0);
    std::copy(project.begin(), project.begin() + kSavedStateBytes, background.begin());
    return background;
  }());
  m.file("C:AB12.LRT", std::span<const std::uint8_t>(project).subspan(kSavedStateBytes));
  background_file::loadProject(m.session);
  SharedState& state = m.session.state;
  ResidentStore& store = m.session.store;
  using namespace store_map;
  state.area_measure_count() = 1;
  state.growth_rate_count() = 1;
  state.market_rate_count() = 1;
  state.expense_count() = 1;
  state.global_recovery_count() = 1;
  state.cost_center_count() = 1;
  state.sales_volume_unit() = 1;
  store.put(kAreaMeasureNames.name(1), "AREA");
  store.put(kGrowthRateNames.name(1), "GROW");
  store.put(kMarketRateNames.name(1), "MKT1");
  store.put(kExpenseNames.name(1), "TAXE");
  store.put(kCostCenterNumbers[0], std::int16_t{10});
  store.put(element(kMnemonicDescriptionRecords, kAreaMeasurePointers), std::int16_t{1});
  store.put(element(kMnemonicDescriptionRecords, kExpensePointers), std::int16_t{2});
  store.put(kNoiItemInputs.record(26)[0], 5.0f);  // a combination of expenses
  store.put(kNoiItemInputs.record(26)[2], 1.0f);
  store.put(kNoiItemInputs.record(26)[3], 1000.01f);
  store.put(kNoiItemInputs.record(141)[0], 9.0f);
  store.put(kNoiItemInputs.record(141)[1], 4.0f);
  putGlobalRecoveryMnemonic(store, 1, "GLOB");
  RecoveryBlock global;
  global.setValue(0, 2.0f);
  global.setValue(1, 1.0f);
  putGlobalRecoveryBlock(store, 1, global);

  TenantFile file = TenantFile::ofProject(m.session);
  TenantRecord record = file.read(2);
  record.setLeaseInt(lease_int::kTenantType, 1);
  record.setLeaseInt(lease_int::kBaseRecoveryCount, kRecoveryMethods);
  for (int method = 1; method <= kRecoveryMethods; ++method) {
    RecoveryBlock block;
    block.setValue(0, static_cast<float>(method));
    block.setValue(1, 1.0f);
    block.setValue(2, -1.0f);
    block.setValue(9, 1.0f);
    record.setRecovery(RecoveryKind::BASE_LEASE, method, block);
  }
  record.setRenewal(0, renewal_attribute::kTermLength, 5.0f);
  record.setRenewal(0, renewal_attribute::kRentMethod, 2.0f);
  file.write(2, record);
  file.close();
  background_file::storeProjectArrays(m.session);
  Bytes input = background_file::imageOf(store);
  const Bytes tenants = m.drives.readFile("C:AB12.LRT");
  input.insert(input.end(), tenants.begin(), tenants.end());
  return input;
}

std::vector<Bytes> seeds() { return {seed()}; }

const TargetRegistration kTarget{{"assumptions_report", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
