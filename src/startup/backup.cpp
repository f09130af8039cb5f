// LRBACK01: backs the current project up onto as many diskettes as its
// files need, record by record, with a status file on each diskette that
// tells which records it holds; then offers to erase the project's files
// from the data drive.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "background/background_file.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "startup/backup_status_file.h"
#include "startup/project_copy.h"

namespace lr {

namespace {

using backup_status::DisketteStatus;
using backup_status::RecordFileKind;
using backup_status::RecordRange;
using namespace project_copy;

const std::string kMainMenu = "LRMENU10";

// Room kept free on every diskette: the new status file is written beside
// the old one before it is renamed over it, and the last block of a file
// being copied may be filled only in part.
constexpr std::int64_t kDisketteReserve = 8192;

// The largest byte count the erase offer's eight places show.
constexpr std::uint64_t kLargestShownBytes = 99'999'999;

// Places shown with an error: the step of the backup where it arose.
enum Place {
  kPlaceDiskette = 70,
  kPlaceBackground = 80,
  kPlaceRecordFiles = 90,
  kPlaceStatusFile = 110,
  kPlaceErase = 140,
};

// F10 while a diskette was asked for, and an invalid backup drive: both end
// the backup, each with its own screen.
struct BackupStopped {};
struct InvalidBackupDrive {};

class Backup {
 public:
  explicit Backup(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), drives_(session.drives()) {}

  std::string run() {
    capsLockForce(session_);
    if (!chooseDrive()) return kMainMenu;
    std::uint64_t space = background_file::kFileBytes;
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) {
      const ProjectFile& file = recordFile(kind);
      records_[index(kind)] = recordCount(drives_, dataFile(file), file.recordBytes);
      space += fileBytes(kind);
    }
    header();
    screen_.printAt(25, 7, "[ANY KEY] = Continue    [F10] = Stop backup and return to Main Menu");
    screen_.printAt(12, 3, formatTemplate("      You will need enough formatted diskette(s) to hold ########, bytes,",
                                          static_cast<double>(space)));
    screen_.printAt(13, 3, "          without write-protect tabs to backup " + state_.project_designator + " to drive " +
                               drive_ + ".");
    screen_.bell();
    if (waitForKeyOrF10(session_)) return kMainMenu;
    try {
      backUp();
    } catch (const BackupStopped&) {
      showStopped();
      return kMainMenu;
    } catch (const InvalidBackupDrive&) {
      return kMainMenu;
    } catch (const DosError& error) {
      showFailure(error.number());
      return kMainMenu;
    }
    header();
    screen_.printAt(25, 31, "[ANY KEY] = Continue");
    screen_.printAt(12, 11,
                    state_.project_designator +
                        formatTemplate(" backup has been successfully completed on ## diskette(s).", diskettes_));
    screen_.bell();
    anyKeyWait(session_);
    eraseOffer();
    return kMainMenu;
  }

 private:
  static std::size_t index(RecordFileKind kind) { return static_cast<std::size_t>(kind); }

  std::uint64_t fileBytes(RecordFileKind kind) const {
    return static_cast<std::uint64_t>(records_[index(kind)]) * static_cast<std::uint64_t>(recordFile(kind).recordBytes);
  }

  std::string dataFile(const ProjectFile& file) const {
    return fileOn(state_.data_drive, state_.project_designator, file);
  }
  std::string disketteFile(const ProjectFile& file) const { return fileOn(drive_, state_.project_designator, file); }
  std::string statusFile() const { return drive_ + std::string(backup_status::kFileName); }

  void header() { screenHeader(session_, "BACKUP", 2, 38); }

  // The backup drive and its confirmation; false when F10 leaves.
  bool chooseDrive() {
    const auto letter = chooseAndConfirmBackupDrive(
        session_, [this] { header(); }, "[F10] = Stop backup and return to Main Menu", 19);
    if (!letter) return false;
    drive_ = std::string(1, *letter) + ":";
    return true;
  }

  // Free space of the diskette less the room it keeps.
  std::int64_t disketteSpace() const {
    return static_cast<std::int64_t>(freeBytes(drives_, drive_[0])) - kDisketteReserve;
  }

  void backUp() {
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) status_.range(kind).total = records_[index(kind)];
    newDiskette();

    place_ = kPlaceBackground;
    FileLine background(session_, nextRow_++, 9, kBackgroundFile,
                        fileName(state_.project_designator, kBackgroundFile), "backed up");
    background_file::storeProjectArrays(session_);
    drives_.replaceFile(disketteFile(kBackgroundFile), background_file::imageOf(session_.store));
    background.done();
    status_.background = true;
    free_ = disketteSpace();

    for (const RecordFileKind kind : backup_status::kRecordFileOrder) backUpRecords(kind);
    closeDiskette();
  }

  // The records of one file, on as many diskettes as they need. Every record
  // counts against the free space of the diskette it goes to, so a file
  // begins on a fresh diskette when its first record does not fit.
  void backUpRecords(RecordFileKind kind) {
    const int total = records_[index(kind)];
    if (total == 0) return;
    place_ = kPlaceRecordFiles;
    const ProjectFile& file = recordFile(kind);
    const std::int64_t length = file.recordBytes;
    if (free_ - length <= 0) nextDiskette();
    RecordRange& range = status_.range(kind);
    range.first = 1;
    auto line = fileLine(file);
    for (int record = 1; record <= total; ++record) {
      free_ -= length;
      if (free_ > 0) continue;
      copyRecords(file, range.first, record - 1);
      range.last = record - 1;
      nextDiskette();
      range.first = record;
      line = fileLine(file);
      free_ -= length;
      if (free_ <= 0) throw DosError(dos::kDiskFull, "a record larger than an empty diskette");
    }
    copyRecords(file, range.first, total);
    range.last = total;
    line->done();
    free_ = disketteSpace();
  }

  std::unique_ptr<FileLine> fileLine(const ProjectFile& file) {
    return std::make_unique<FileLine>(session_, nextRow_++, 9, file, fileName(state_.project_designator, file),
                                      "backed up");
  }

  // Records first..last of the data file onto the diskette, which holds the
  // file's records from its first record position on.
  void copyRecords(const ProjectFile& file, int first, int last) {
    if (last < first) return;
    const auto length = static_cast<std::uint64_t>(file.recordBytes);
    copyBytes(drives_, dataFile(file), (static_cast<std::uint64_t>(first) - 1) * length, disketteFile(file), 0,
              static_cast<std::uint64_t>(last - first + 1) * length);
  }

  void nextDiskette() {
    closeDiskette();
    newDiskette();
  }

  // Writes the diskette's status line, through a new file renamed over the
  // one written when the diskette was started.
  void closeDiskette() {
    const Place place = place_;
    place_ = kPlaceStatusFile;
    drives_.replaceText(statusFile(), backup_status::statusLine(status_));
    place_ = place;
  }

  // Asks for the next diskette, tests the drive, empties the diskette and
  // starts its status file. On the new diskette no record of any file is
  // held yet; the totals stay.
  void newDiskette() {
    ++diskettes_;
    status_.diskette = diskettes_;
    status_.background = false;
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) {
      status_.range(kind).first = 0;
      status_.range(kind).last = 0;
    }
    header();
    screen_.printAt(25, 7, "[ANY KEY] = Continue    [F10] = Stop backup and return to Main Menu");
    screen_.printAt(12, 9, formatTemplate("Label an empty, formatted diskette _### and place it in drive \\\\.",
                                          diskettes_, drive_));
    screen_.printAt(13, 9, "       NOTE:  Any files on this diskette will be erased!");
    for (;;) {
      screen_.bell();
      if (waitForKeyOrF10(session_)) throw BackupStopped{};
      const int error = driveTest(drives_, statusFile());
      if (error == 0) break;
      if (error == dos::kDeviceUnavailable) {
        showInvalidDrive();
        throw InvalidBackupDrive{};
      }
      if (!showDriveError(error)) throw DosError(error, "drive test of the backup drive");
    }
    place_ = kPlaceDiskette;
    for (const std::string& name : drives_.list(drive_[0], "*.*")) drives_.remove(drive_ + name);
    drives_.replaceText(statusFile(), backup_status::statusLine(DisketteStatus{diskettes_, false, {}, {}, {}}));
    free_ = disketteSpace();
    header();
    screen_.printAt(11, 7, "Please wait while the backup files for " + state_.project_designator +
                               " are created on drive " + drive_ + ".");
    nextRow_ = 12;
  }

  // The drive errors that a new diskette mends, on row 11; false for others.
  bool showDriveError(int error) {
    std::string message;
    switch (error) {
      case dos::kWriteProtected:
        message = "         The diskette in drive " + drive_ + " is write-protected.          ";
        break;
      case dos::kDiskNotReady:
        message = "   The " + drive_ + " drive door is open or a diskette is not in place.    ";
        break;
      case dos::kMediaError:
        message = "The diskette in drive " + drive_ + " has a media error or is not formatted.";
        break;
      default:
        return false;
    }
    screen_.clearRow(11);
    screen_.printAt(11, 10, message);
    return true;
  }

  void showInvalidDrive() {
    returnNotice(session_, [this] { header(); },
                 {{12, 5, drive_ + ", the drive that you have selected for the backup, is an invalid drive"},
                  {13, 5, "   designation for your hardware.  Another drive must be selected."}});
  }

  void showStopped() {
    returnNotice(session_, [this] { header(); },
                 {{11, 12, "WARNING!  " + state_.project_designator + " backup has not been successfully completed."},
                  {12, 12, "Some complete or partial data files may have been created"},
                  {13, 12, "on the backup diskette(s), but they should be erased."}});
  }

  void showFailure(int number) {
    returnNotice(session_, [this] { header(); },
                 {{11, 5, preventedCompletion(number, place_)},
                  {12, 5, "of the backup of " + state_.project_designator + " to drive " + drive_ +
                              ".  Some complete or partial data files"},
                  {13, 5, "may have been created, but they should be erased."}});
  }

  // After the backup: the project's files may be erased from the data drive.
  void eraseOffer() {
    bool erase = false;
    for (;;) {
      header();
      promptLine(session_, 5);
      const std::uint64_t free = freeBytes(drives_, state_.dataDriveLetter());
      std::uint64_t freed = free + background_file::kFileBytes;
      for (const RecordFileKind kind : backup_status::kRecordFileOrder) freed += fileBytes(kind);
      // The two figures have eight places; a larger drive shows the largest
      // figure they hold rather than an overflowing number.
      const auto shown = [](std::uint64_t bytes) { return static_cast<double>(std::min(bytes, kLargestShownBytes)); };
      screen_.printAt(7, 3, formatTemplate("NOTE:  There are ######## bytes of free space on data drive \\\\. If the",
                                           shown(free), state_.data_drive));
      screen_.printAt(8, 3, formatTemplate("backed-up data files are erased, there will be approximately ########",
                                           shown(freed)));
      screen_.printAt(9, 3, "bytes of free space on data drive " + state_.data_drive + ".");
      screen_.printAt(13, 12, "Erase Backed-Up Data Files [ ] Yes");
      screen_.printAt(14, 12, "                           [ ] No");
      const auto answer = confirmOrF10(session_, 13, 40, false);
      if (!answer) return;
      screen_.printAt(18, 31, "Correct [ ] Yes");
      screen_.printAt(19, 31, "        [ ] No");
      const auto correct = confirmOrF10(session_, 18, 40);
      if (!correct) return;
      if (*correct) {
        erase = *answer;
        break;
      }
    }
    if (!erase) return;
    try {
      drives_.remove(dataFile(kBackgroundFile));
      for (const RecordFileKind kind : backup_status::kRecordFileOrder) {
        if (records_[index(kind)] > 0) drives_.remove(dataFile(recordFile(kind)));
      }
    } catch (const DosError& error) {
      showDeletionError(session_, error.number(), kPlaceErase);
    }
    state_.project_designator = "    ";
    state_.clearModeWordsKeepingReserved();
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  Drives& drives_;
  std::string drive_;
  int records_[3] = {0, 0, 0};
  DisketteStatus status_;
  int diskettes_ = 0;
  std::int64_t free_ = 0;
  int nextRow_ = 12;
  Place place_ = kPlaceDiskette;
};

std::string runBackup(Session& session) { return Backup(session).run(); }

const ProgramRegistration kRegistration{"LRBACK01", &runBackup};

}  // namespace

}  // namespace lr
