/*
 * Supplies the common steps of programs that copy project files: building names, measuring and
 * copying records, testing drives, and asking or informing the user. Sizes are taken in records
 * and turned into bytes, which then serve as lengths for copying. The selections build on one
 * another, from a single box up to a confirmed backup drive, and an empty optional carries F10 up
 * through each level. Disk errors travel on as DosError, except that the free space query turns
 * them into 0 and the drive test into an error number.
 */
#include "startup/project_copy.h"

#include "platform/dos_error.h"
#include "shared/text_format.h"
#include "shared/screen_conventions.h"

namespace lr::project_copy {

// Tenant leaves the switch and shares the final return, which also catches a value outside the
// enumeration.
const ProjectFile& recordFile(backup_status::RecordFileKind kind) {
  switch (kind) {
    case backup_status::RecordFileKind::LeasePresentValue:
      return kLeasePresentValueFile;
    case backup_status::RecordFileKind::MnemonicReference:
      return kMnemonicReferenceFile;
    case backup_status::RecordFileKind::Tenant:
      break;
  }
  return kTenantFile;
}

std::string fileName(std::string_view designator, const ProjectFile& file) {
  return std::string(designator) + std::string(file.suffix);
}

// No separator is added, so the drive must bring its colon: "B:" and "ABCD" give "B:ABCD" plus the
// suffix.
std::string fileOn(std::string_view drive, std::string_view designator, const ProjectFile& file) {
  return std::string(drive) + fileName(designator, file);
}

std::string temporaryName(std::string_view name) {
  std::string temporary(name);
  const auto dot = temporary.rfind('.');
  // Replaces the first character after the last dot: "ABCD.DAT" becomes "ABCD.$AT". A name without
  // a dot, or ending in one, comes back unchanged and so is no separate temporary name.
  if (dot != std::string::npos && dot + 1 < temporary.size()) temporary[dot + 1] = '$';
  return temporary;
}

int recordCount(const Drives& drives, std::string_view name, int recordBytes) {
  // When no size is available the count is 0, the same as for an empty file.
  return fileSizeInRecords(drives, name, recordBytes).value_or(0);
}

std::uint64_t measuredBytes(const Drives& drives, std::string_view name, int recordBytes) {
  // Both factors are widened before multiplying: 100,000 records of 30,000 bytes would overflow a
  // 32-bit int.
  return static_cast<std::uint64_t>(recordCount(drives, name, recordBytes)) * static_cast<std::uint64_t>(recordBytes);
}

std::uint64_t freeBytes(const Drives& drives, char letter) {
  try {
    return drives.freeSpace(letter).value_or(0);
  } catch (const DosError&) {
    return 0;
  }
}

std::uint64_t copyBytes(Drives& drives, std::string_view from, std::uint64_t fromOffset, std::string_view to,
                        std::uint64_t toOffset, std::uint64_t length) {
  // Returns before the target is touched, so a length of 0 creates no file.
  if (length == 0) return 0;
  // The whole range is held in memory before writing starts. The result counts the bytes read, not
  // the length asked for.
  const Bytes bytes = drives.readAt(from, fromOffset, static_cast<std::size_t>(length));
  drives.writeAt(to, toOffset, bytes);
  return bytes.size();
}

int driveTest(Drives& drives, std::string_view name) {
  try {
    drives.writeAt(name, 0, {});
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}

void removeIfPresent(Drives& drives, std::string_view name) {
  if (drives.exists(name)) drives.remove(name);
}

std::optional<int> boxSelectOrF10(Session& session, int firstRow, int lastRow, int column, int startRow) {
  // Drops waiting keys once, before the first selection, so that an earlier keystroke does not
  // choose a box.
  flushKeys(session);
  int row = startRow;
  for (;;) {
    const RawSelection selection = boxSelectRaw(session, firstRow, lastRow, column, row);
    if (selection.exit == RawSelectExit::F10) return std::nullopt;
    row = selection.row;
    // Any exit other than F10 or a choice selects again from the row reached. The result is a
    // screen row, not an index.
    if (selection.exit == RawSelectExit::Chosen) return row;
  }
}

// An empty result means F10 and differs from false, so callers must test the optional before its
// value. With yesRow 19, row 19 gives true and row 20 false.
std::optional<bool> confirmOrF10(Session& session, int yesRow, int column, bool startOnYes) {
  const auto row = boxSelectOrF10(session, yesRow, yesRow + 1, column, startOnYes ? yesRow : yesRow + 1);
  if (!row) return std::nullopt;
  markBox(session, *row, column);
  return *row == yesRow;
}

bool waitForKeyOrF10(Session& session) { return anyKeyWait(session).isScan(keys::kF10); }

std::optional<char> chooseBackupDrive(Session& session) {
  // The order must match the rows printed below: row 10 gives index 2, which is D.
  static constexpr char kDrives[] = {'A', 'B', 'D'};
  constexpr int kFirstRow = 8;
  constexpr int kBoxColumn = 40;
  Screen& screen = session.screen();
  const SharedState& state = session.state;
  screen.printAt(8, 26, "Backup Drive [ ] A:");
  screen.printAt(9, 26, "             [ ] B:");
  screen.printAt(10, 26, "             [ ] D: (external)");
  const char systemLetter = state.system_drive.empty() ? 'C' : state.system_drive[0];
  int row = kFirstRow;
  for (;;) {
    const auto chosen = boxSelectOrF10(session, kFirstRow, kFirstRow + 2, kBoxColumn, row);
    if (!chosen) return std::nullopt;
    row = *chosen;
    const char letter = kDrives[row - kFirstRow];
    const Drives& drives = session.drives();
    // A refused drive gets its label and the selection resumes on that row. The data drive is
    // tested first, so its label wins when both conditions hold.
    if (drives.sameFolder(letter, state.dataDriveLetter())) {
      screen.printAt(row, 46, "(Data Drive)");
    } else if (drives.sameFolder(letter, systemLetter) || drives.sameFolder(letter, 0)) {
      screen.printAt(row, 46, "(System Drive)");
    } else {
      markBox(session, row, kBoxColumn);
      return letter;
    }
  }
}

std::optional<char> chooseAndConfirmBackupDrive(Session& session, const std::function<void()>& header,
                                                std::string_view f10Line, int f10Column) {
  Screen& screen = session.screen();
  for (;;) {
    header();
    promptLine(session, 5);
    screen.printAt(24, f10Column, f10Line);
    const auto letter = chooseBackupDrive(session);
    if (!letter) return std::nullopt;
    screen.printAt(16, 31, "Correct [ ] Yes");
    screen.printAt(17, 31, "        [ ] No");
    const auto correct = confirmOrF10(session, 16, 40);
    if (!correct) return std::nullopt;
    // No goes round again, redrawing the screen through header() and asking for the drive anew.
    if (*correct) return letter;
  }
}

void returnNotice(Session& session, const std::function<void()>& header, std::initializer_list<NoticeLine> lines) {
  Screen& screen = session.screen();
  header();
  screen.printAt(25, 25, "[ANY KEY] = Return to Main Menu");
  for (const NoticeLine& line : lines) screen.printAt(line.row, line.column, line.text);
  screen.bell();
  // The key is ignored; F10 works like any other here.
  anyKeyWait(session);
}

std::string preventedCompletion(int number, int place) {
  return "WARNING!" + formatTemplate("  Error ## on line ##### has prevented the successful completion", number, place);
}

// The verb column skips title, name and the two characters ", ". From column 15, a title of 10 and
// a name of 8 characters give 35. "is being" and "has been" are equally long, so done() overwrites
// it exactly.
FileLine::FileLine(Session& session, int row, int column, const ProjectFile& file, std::string_view name,
                   std::string_view verb)
    : session_(session), row_(row),
      verbColumn_(column + static_cast<int>(file.title.size() + name.size()) + 2) {
  session.screen().printAt(row, column,
                           std::string(file.title) + std::string(name) + ", is being " + std::string(verb) + "...");
}

void FileLine::done() { session_.screen().printAt(row_, verbColumn_, "has been"); }

}  // namespace lr::project_copy

namespace lr::project_copy {

void showDeletionError(Session& session, int number, int place) {
  errorLine(session, 17, 13, "ERROR _### HAS OCCURRED AT LINE _###### DURING DELETION", number, place);
  session.screen().printAt(18, 19, "Press any key to return to Main Menu...");
  anyKeyWait(session);
}

}  // namespace lr::project_copy
