#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shared/screen_files.h"
#include "shared/shared_state.h"
#include "tenants/tenant_pages.h"
#include "test_support.h"

// What the tenant program's tests share: the shipped screen files on drive C
// and the project the tenants belong to.
namespace lr::test {

// The screen image, field table and help files built from data/screens.
inline const screen_files::ScreenFileImages& shippedScreenFiles() {
  static const screen_files::ScreenFileImages files =
      screen_files::buildScreenFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "screens");
  return files;
}

// The shipped screen files as LRSCREEN.IMG, .TBL and .MSG on drive C.
inline void installScreenFiles(TestMachine& m) {
  const auto& files = shippedScreenFiles();
  m.drives.replaceFile("C:LRSCREEN.IMG", files.image);
  m.drives.replaceFile("C:LRSCREEN.TBL", files.fields);
  m.drives.replaceFile("C:LRSCREEN.MSG", files.help);
}

// Project ABCD starting January 1990 for ten years, minimum rents in dollars
// per year.
inline void setTenantProject(SharedState& state) {
  state.project_designator = "ABCD";
  state.start_year() = 90;
  state.start_month() = 1;
  state.analysis_years() = 10;
  state.min_rent_unit() = 1;
}

// A tenant being updated on its input pages: BAKERY, 1,000 square feet from
// January 1990 to December 1994 with rents per lease year, in project ABCD.
// show() runs one page with a key script.
class TenantPagesFixture : public ::testing::Test {
 protected:
  TestMachine m;
  SharedState& state = m.session.state;
  TenantProgramSettings settings;
  TenantEntryState entry;
  TenantRecord record;
  std::optional<ScreenPageEngine> engine;

  TenantPagesFixture() {
    installScreenFiles(m);
    setTenantProject(state);
    state.entry_mode() = mode::UPDATE_ENTRY;
    entry.menu_choice = TenantMenuChoice::UPDATE;
    entry.current_tenant = 1;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setName("BAKERY");
    record.setLeaseBegin({90, 1});
    record.setLeaseEnd({94, 12});
    record.setLeaseSingle(lease_single::kSquareFootage, 1000.0f);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
    engine.emplace(m.session);
  }

  TenantInput input() { return TenantInput{m.session, *engine, settings, entry, record}; }
  PageMove show(PageMove (*page)(TenantInput&), const std::string& keys) {
    TenantInput in = input();
    m.type(keys);
    return page(in);
  }
};

}  // namespace lr::test
