#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drives.h"
#include "shared/session.h"
#include "startup/backup_status_file.h"

// What the programs that copy a whole project share: new edition, backup
// and restoration. They copy the project's four files (background, lease
// present value, mnemonic reference and tenant file), draw the same lines
// while they copy, and let F10 leave their questions.
namespace lr::project_copy {

// One of the four files of a project: designator + suffix, its record
// length, and the words that name it on the screen.
struct ProjectFile {
  std::string_view suffix;
  int recordBytes;
  std::string_view title;  // "The Tenant file, "
};

inline constexpr ProjectFile kBackgroundFile{".LRS", 536, "The Background file, "};
inline constexpr ProjectFile kLeasePresentValueFile{".LPV", 260, "The Lease Present Value file, "};
inline constexpr ProjectFile kMnemonicReferenceFile{"MREF.TBL", 128, "The Mnemonic Reference file, "};
inline constexpr ProjectFile kTenantFile{".LRT", 4352, "The Tenant file, "};

const ProjectFile& recordFile(backup_status::RecordFileKind kind);

// "ABCD.LRT": the name of a project file without a drive.
std::string fileName(std::string_view designator, const ProjectFile& file);
// "A:ABCD.LRT".
std::string fileOn(std::string_view drive, std::string_view designator, const ProjectFile& file);

// The file a restoration writes a project file to until every diskette has
// been read: the same name with "$" for the first letter of the extension
// ("A:ABCD.$RT", "A:ABCDMREF.$BL").
std::string temporaryName(std::string_view name);

// FILESIZE of a file in whole records, times the record length: its size in
// bytes as the programs count it; 0 for a missing file.
std::uint64_t measuredBytes(const Drives& drives, std::string_view name, int recordBytes);
// The records of a file (FILESIZE); 0 for a missing file.
int recordCount(const Drives& drives, std::string_view name, int recordBytes);
// Free bytes of a drive; an invalid drive counts 0.
std::uint64_t freeBytes(const Drives& drives, char letter);

// Copies `length` bytes of one file to another (read once, written once);
// a source shorter than that gives what it holds. Returns the bytes copied.
std::uint64_t copyBytes(Drives& drives, std::string_view from, std::uint64_t fromOffset, std::string_view to,
                        std::uint64_t toOffset, std::uint64_t length);

// The drive test: opens the file, creating it when missing, and closes it.
// Returns the error number, 0 when the drive took it.
int driveTest(Drives& drives, std::string_view name);

// The error line of a deletion that failed, "ERROR _### HAS OCCURRED AT
// LINE _###### DURING DELETION" on row 17, then a key.
void showDeletionError(Session& session, int number, int place);

// Removes a file when it exists.
void removeIfPresent(Drives& drives, std::string_view name);

// --- questions that F10 leaves

// A box menu over firstRow..lastRow; nothing when F10 is pressed.
std::optional<int> boxSelectOrF10(Session& session, int firstRow, int lastRow, int column, int startRow);
// A Yes/No box (Yes on yesRow, No below); the chosen box gets its "X";
// nothing when F10 is pressed.
std::optional<bool> confirmOrF10(Session& session, int yesRow, int column, bool startOnYes = true);
// Sounds nothing, flushes and waits for a key; true when it was F10.
bool waitForKeyOrF10(Session& session);

// The backup drive question of backup and restoration: "Backup Drive [ ] A:"
// over B: and "D: (external)" on rows 8..10. A drive that is the data
// drive's folder gets "(Data Drive)" beside it, one that is the system
// drive's folder or the current folder "(System Drive)", and the question is
// asked again. Nothing when F10 is pressed.
std::optional<char> chooseBackupDrive(Session& session);

// The backup drive question followed by "Correct [ ] Yes" / "[ ] No"; No
// asks again from the header on. The header is the program's own, the F10
// line stands on row 24 at f10Column. Nothing when F10 is pressed.
std::optional<char> chooseAndConfirmBackupDrive(Session& session, const std::function<void()>& header,
                                                std::string_view f10Line, int f10Column);

// A line of a notice screen.
struct NoticeLine {
  int row;
  int column;
  std::string text;
};

// A notice that ends in the main menu: the program's header, the lines,
// "[ANY KEY] = Return to Main Menu" on row 25, the bell and a key.
void returnNotice(Session& session, const std::function<void()>& header, std::initializer_list<NoticeLine> lines);

// "WARNING!  Error ## on line ##### has prevented the successful completion"
// with the error number and the place.
std::string preventedCompletion(int number, int place);

// A line that tells how far the copying of a file is: title + name +
// ", is being " + verb + "...", with "has been" written over "is being" when
// the file is done.
class FileLine {
 public:
  FileLine(Session& session, int row, int column, const ProjectFile& file, std::string_view name,
           std::string_view verb);
  void done();

 private:
  Session& session_;
  int row_;
  int verbColumn_;
};

}  // namespace lr::project_copy
