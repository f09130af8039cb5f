#pragma once

// The in-memory machine a target reads on: a screen nobody sees, a key
// script, drives C in memory, a printer and a clock standing still.
#include <cstdint>
#include <span>
#include <string_view>

#include "background/background_file.h"
#include "platform/platform.h"
#include "shared/session.h"
#include "tenants/tenant_file.h"

namespace lr::fuzz {

struct Machine {
  Screen screen;
  ScriptKeyboard keyboard;
  FixedClock clock;
  MemoryDrives drives{&clock, "C"};
  MemoryPrinter printer;
  Platform platform{screen, keyboard, drives, printer, clock};
  Session session{platform};

  // A project AB12 on drive C, as after start-up.
  Machine() {
    session.state.resetAtStartup();
    session.state.project_designator = "AB12";
  }

  void file(std::string_view name, std::span<const std::uint8_t> bytes) { drives.replaceFile(name, bytes); }
};

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A project as one input: the 896 bytes of the saved shared state (record 0
// of the background file: project_header, tenant_order, tenant_directory),
// then the tenant file.
inline constexpr std::size_t kSavedStateBytes = 896;

// Puts such an input on drive C as AB12.LRS (the rest of its image empty)
// and AB12.LRT, and loads the project; false when the input is too short.
inline bool loadProjectInput(Machine& m, std::span<const std::uint8_t> input) {
  if (input.size() < kSavedStateBytes) return false;
  Bytes background(background_file::kFileBytes, 0);
  std::copy(input.begin(), input.begin() + kSavedStateBytes, background.begin());
  m.file("C:AB12.LRS", background);
  m.file("C:AB12.LRT", input.subspan(kSavedStateBytes));
  background_file::loadProject(m.session);
  return true;
}

// A sound project of two tenants from January 1990 for ten years, the first
// with an option record, as such an input.
inline Bytes projectSeed() {
  Machine m;
  SharedState& state = m.session.state;
  state.start_year() = 90;
  state.start_month() = 1;
  state.analysis_years() = 10;
  state.recompute_flag() = 1;
  state.min_rent_unit() = 1;
  TenantFile file = TenantFile::ofProject(m.session);
  const auto tenant = [](std::string_view name, int beginYear, int endYear) {
    TenantRecord record;
    record.setStatus(TenantRecordStatus::BASE_LEASE_RECORD);
    record.setName(name);
    record.setSuite("A-1");
    record.setLeaseBegin({beginYear, 1});
    record.setLeaseEnd({endYear, 12});
    record.setLeaseSingle(lease_single::kSquareFootage, 1000.0f);
    record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
    // A rent per lease year: the number of lease years, then the rents.
    const int years = endYear - beginYear + 1;
    record.setLeaseSingle(1, static_cast<float>(years));
    for (int year = 1; year <= years && year <= 10; ++year) {
      record.setLeaseSingle(1 + year, 12000.0f + 500.0f * static_cast<float>(year));
    }
    record.markChanged();
    return record;
  };
  TenantRecord first = tenant("FIRST TENANT", 90, 94);
  first.setTenantNumber(1);
  first.setNextOption(3);
  TenantRecord second = tenant("SECOND TENANT", 91, 99);
  second.setTenantNumber(2);
  TenantRecord option = tenant("FIRST TENANT", 95, 97);
  option.setStatus(TenantRecordStatus::OPTION_RECORD);
  option.setPreviousRecord(1);
  option.setOptionNumber(1);
  file.write(1, first);
  file.write(2, second);
  file.write(3, option);
  file.close();
  state.tenant_count() = 2;
  state.tenant_order[1] = 1;
  state.tenant_order[2] = 2;
  background_file::storeProjectArrays(m.session);
  Bytes input = background_file::imageOf(m.session.store);
  input.resize(kSavedStateBytes);
  const Bytes tenants = m.drives.readFile("C:AB12.LRT");
  input.insert(input.end(), tenants.begin(), tenants.end());
  return input;
}

}  // namespace lr::fuzz
