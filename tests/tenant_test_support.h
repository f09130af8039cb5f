#pragma once

#include <filesystem>

#include "shared/screen_files.h"
#include "shared/shared_state.h"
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

}  // namespace lr::test
