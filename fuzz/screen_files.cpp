// LRSCREEN.TBL, .IMG and .MSG, the screen files, as the page engine reads
// them. The first byte of the input picks the file the rest stands for
// (0 the field table, 1 the images, 2 the help pages); the other two are the
// shipped ones.
#include <array>
#include <filesystem>

#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "shared/screen_files.h"
#include "shared/screen_page_engine.h"

namespace lr::fuzz {
namespace {

const screen_files::ScreenFileImages& shipped() {
  static const screen_files::ScreenFileImages files =
      screen_files::buildScreenFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "screens");
  return files;
}

void read(std::span<const std::uint8_t> input) {
  if (input.empty()) return;
  const int which = input[0] % 3;
  const auto file = input.subspan(1);
  Machine m;
  m.file("C:LRSCREEN.TBL", which == 0 ? file : std::span<const std::uint8_t>(shipped().fields));
  m.file("C:LRSCREEN.IMG", which == 1 ? file : std::span<const std::uint8_t>(shipped().image));
  m.file("C:LRSCREEN.MSG", which == 2 ? file : std::span<const std::uint8_t>(shipped().help));
  // A page of three field records, its image and help, walked with the keys
  // a user might press, until the keys run out.
  m.keyboard.add("{DOWN}{RIGHT}{DOWN}1{ENTER}{LEFT}{UP}{F1}{ENTER}{F8}{ENTER}{ESC}{PGDN}{END}{ESC}");
  ScreenPageEngine engine(m.session);
  PageParameters parameters;
  parameters.page = 1;
  parameters.current_field = 1;
  parameters.field_count = 60;
  parameters.first_table_record = 0;
  parameters.table_record_count = 3;
  parameters.help_pages = std::array<int, 3>{1, 2, 0};
  try {
    engine.loadPage(parameters);
    engine.paintImage(parameters.page);
    for (int field = 1; field <= engine.fieldCount(); ++field) engine.drawFill(field);
    for (int i = 0; i < 8; ++i) (void)engine.run();
  } catch (const KeyScriptExhausted&) {
    // The walk ends where its keys do.
  }
}

std::vector<Bytes> seeds() {
  const auto withSelector = [](std::uint8_t which, const Bytes& file) {
    Bytes seed{which};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
  };
  return {withSelector(0, shipped().fields), withSelector(1, shipped().image), withSelector(2, shipped().help)};
}

const TargetRegistration kTarget{{"screen_files", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
