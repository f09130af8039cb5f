#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/keyboard.h"
#include "shared/session.h"

// Project designators as the programs of the project menus list and read
// them: the projects found on a drive, and the designator input.
namespace lr {

// DIRLIST for the project menus: the designators of the background files of
// a drive ("*.LRS") in listing order, at most `limit` of them. A file whose
// name is not a designator followed by ".LRS" is no project and takes no
// place in the list; an unavailable drive lists nothing.
std::vector<std::string> listProjects(const Drives& drives, char letter, int limit);

// What the designator input returned: the characters typed, or F10 when the
// caller lets F10 end the input.
struct DesignatorEntry {
  std::string text;
  bool f10 = false;
};

// The designator input at (row, column): digits and A..Z are taken, a..z as
// upper case, Backspace deletes, every other key is ignored; "_" fills the
// field behind the first character and Enter is taken at any length. A
// first key carried over from the caller is processed as if typed.
DesignatorEntry readDesignator(Session& session, int row, int column, std::optional<Key> firstKey = std::nullopt,
                               bool f10Ends = false);

}  // namespace lr
