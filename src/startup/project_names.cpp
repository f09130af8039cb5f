/*
 * Turns a drive's directory into a list of project designators, and reads a designator from the
 * keyboard one key at a time. Both filter through the shared designator helpers: the listing skips
 * names that do not match, and the input ignores characters that are not accepted.
 */
#include "startup/project_names.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/dos_error.h"
#include "shared/designator.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {
constexpr int kWholeFileName = 12;  // "NAME.EXT" at its longest
}  // namespace

std::vector<std::string> listProjects(const Drives& drives, char letter, int limit) {
  std::vector<std::string> designators;
  std::vector<std::string> files;
  try {
    // Asks for every match, because names that are no designator are dropped later; passing limit
    // here would let them use up places.
    files = dirList(drives, letter, "*.LRS", std::numeric_limits<int>::max(), kWholeFileName);
  } catch (const DosError&) {
    return designators;
  }
  for (std::string& file : files) {
    if (static_cast<int>(designators.size()) >= limit) break;
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (auto designator = designatorOfFile(file, ".LRS")) designators.push_back(std::move(*designator));
  }
  return designators;
}

DesignatorEntry readDesignator(Session& session, int row, int column, std::optional<Key> firstKey, bool f10Ends) {
  Screen& screen = session.screen();
  const auto fill = static_cast<std::uint8_t>(fillField(session, 1, 1)[0]);
  DesignatorEntry entry;
  std::string& text = entry.text;
  screen.setCursorVisible(true);
  for (;;) {
    const int length = static_cast<int>(text.size());
    screen.locate(row, column + length);
    // The carried-over key is emptied as it is taken, so it is handled once and later rounds wait
    // for the keyboard.
    const Key key = firstKey ? *std::exchange(firstKey, std::nullopt) : session.keyboard().waitKey();
    if (key.isPlain(keys::kEnter)) break;
    if (f10Ends && key.isScan(keys::kF10)) {
      entry.f10 = true;
      break;
    }
    if (key.isPlain(keys::kBackspace)) {
      if (!text.empty()) {
        text.pop_back();
        screen.setCell(row, column + length - 1, fill);
      }
      continue;
    }
    if (key.extended || length >= kDesignatorLength) continue;
    const auto character = designatorCharacter(key.code);
    if (!character) continue;
    screen.setCell(row, column + length, static_cast<std::uint8_t>(*character));
    text += *character;
    // Overwrites what the field showed before once typing starts; if Enter comes first, that text
    // stays on the screen and the entry is empty.
    if (text.size() == 1) {
      for (int i = 1; i < kDesignatorLength; ++i) screen.setCell(row, column + i, fill);
    }
  }
  screen.setCursorVisible(false);
  return entry;
}

}  // namespace lr
