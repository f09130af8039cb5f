// LRQUICK.LRQ, the template a quick project starts from, as the quick input
// mode loads it and its pages and tenant page show and change what it holds.
// The screen files LRQUICK.IMG and .TBL are the shipped ones.
#include <filesystem>
#include <string>

#include "background/quick_files.h"
#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "shared/program_registry.h"

namespace lr::fuzz {
namespace {

const quick_files::QuickFileImages& shipped() {
  static const quick_files::QuickFileImages files =
      quick_files::buildQuickFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "quick");
  return files;
}

// Every background page with an entry or two, then a tenant with a base and
// a renewal reference lease, an expense recovery, rents and a CPI
// adjustment, saved; then Return to Main Menu, which posts the leases.
const std::string kWalk =
    "{ENTER}X{ENTER}4{ENTER}95{ENTER}10{ENTER}{ENTER}NRA{ENTER}2500{ENTER}{PGDN}"
    "{ENTER}{ENTER}4{ENTER}INFL{ENTER}P{ENTER}BLDG{ENTER}{UP}{UP}{ENTER}{ENTER}-12.5{ENTER}ADMN{ENTER}{PGDN}"
    "CAM{ENTER}NRA{ENTER}R{ENTER}{PGDN}"
    "{ENTER}100{ENTER}INFL{ENTER}{PGDN}"
    "3{ENTER}RTAX{ENTER}{PGDN}"
    "5{ENTER}2{ENTER}{PGDN}"
    "{UP}{UP}{UP}{UP}{ENTER}A{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}1{ENTER}1{ENTER}"
    "TAXS{ENTER}NRA{ENTER}R{ENTER}{DOWN}OFFC{ENTER}1{ENTER}96{ENTER}22{ENTER}{END}"
    "{DOWN}{DOWN}{ENTER}1{ENTER}2{ENTER}6{ENTER}{ENTER}"
    "{END}{UP}{ENTER}";

void read(std::span<const std::uint8_t> file) {
  Machine m;
  m.file("C:LRQUICK.LRQ", file);
  m.file("C:LRQUICK.IMG", shipped().screens.image);
  m.file("C:LRQUICK.TBL", shipped().screens.fields);
  SharedState& state = m.session.state;
  state.clearProject();
  state.new_project_flag() = mode::NEW_PROJECT;
  state.max_tenants = 400;
  m.keyboard.add(kWalk + "XXXX");  // and keys for the messages that wait for one
  try {
    (void)ProgramRegistry::instance().find("LRQKYV18")(m.session);
  } catch (const KeyScriptExhausted&) {
    // The walk went as far as its keys.
  }
}

std::vector<Bytes> seeds() { return {shipped().template_image}; }

const TargetRegistration kTarget{{"quick_template", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
