// LRREST02: reads a project back from its backup diskettes onto the data
// drive under the current designator and selects it; also takes a backup
// set of the old four-value status form, which it copies unconverted.
//
// Every file is first copied to a temporary file beside the project's own;
// only when every diskette has been read do the temporary files replace the
// project's files. A restoration stopped or failed before that leaves the
// project as it was.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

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
using backup_status::OldDisketteStatus;
using backup_status::RecordFileKind;
using backup_status::RecordRange;
using namespace project_copy;

const std::string kMainMenu = "LRMENU10";
const std::string kNoProject = "    ";
const std::string kDisketteKeyLine = "[ANY KEY] = Continue    [F10] = Stop restoration and return to Main Menu";

// Room counted beside each record file restored, and the free space below
// which the user is told to make room.
constexpr std::uint64_t kFileSlack = 1024;
constexpr std::uint64_t kLowFreeSpace = 100000;

// The old form: a background file of 46592 bytes, tenant records of 3840.
constexpr std::uint64_t kOldBackgroundBytes = background_file::kOldFormatBytes;
constexpr int kOldTenantRecordBytes = 3840;

// Places shown with an error: the step of the restoration where it arose.
enum Place {
  kPlaceStatus = 50,
  kPlaceBackground = 90,
  kPlaceRecordFiles = 100,
  kPlaceReplace = 120,
  kPlaceOldBackground = 162,
  kPlaceOldTenants = 163,
};

// F10, or a refusal whose screen has been shown: back to the main menu.
struct RestorationLeft {};

using DisketteRead = std::variant<DisketteStatus, OldDisketteStatus>;
using Fits = std::function<bool(const DisketteStatus&)>;

class Restoration {
 public:
  explicit Restoration(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), drives_(session.drives()) {}

  std::string run() {
    capsLockForce(session_);
    if (!chooseDrive()) return kMainMenu;
    try {
      restore();
    } catch (const RestorationLeft&) {
      discardTemporaries();
    } catch (const DosError& error) {
      if (!replacing_) discardTemporaries();
      showFailure(error.number());
    }
    return kMainMenu;
  }

 private:
  void header() { screenHeader(session_, "RESTORATION", 2, 35); }

  std::string dataFile(const ProjectFile& file) const {
    return fileOn(state_.data_drive, state_.project_designator, file);
  }
  std::string disketteFile(const ProjectFile& file) const { return fileOn(drive_, state_.project_designator, file); }
  std::string shortName(const ProjectFile& file) const { return fileName(state_.project_designator, file); }

  bool chooseDrive() {
    const auto letter = chooseAndConfirmBackupDrive(
        session_, [this] { header(); }, "[F10] = Stop restoration and return to Main Menu", 17);
    if (!letter) return false;
    drive_ = std::string(1, *letter) + ":";
    return true;
  }

  // ------------------------------------------------------------ diskettes

  void showOnRow11(std::string_view message) {
    screen_.clearRow(11);
    screen_.printAt(11, 8, message);
  }

  // The status file of the diskette in the drive; a file too long to be
  // one reads as nothing usable.
  std::string statusContent() const {
    const std::string name = drive_ + std::string(backup_status::kFileName);
    const auto length = drives_.fileLength(name);
    if (!length) throw DosError(dos::kFileNotFound, name);
    if (*length > backup_status::kMaxFileBytes) return {};
    return drives_.readText(name);
  }

  // Asks for diskette `counter_` until the drive holds it: its status must
  // be readable, carry the number asked for and fit the backup set so far.
  // The old form is taken only as diskette 1.
  DisketteRead readDiskette(const Fits& fits) {
    place_ = kPlaceStatus;
    header();
    screen_.printAt(25, 5, kDisketteKeyLine);
    screen_.printAt(12, 22, formatTemplate("Place backup diskette _### in drive \\\\.", counter_, drive_));
    for (;;) {
      screen_.bell();
      if (waitForKeyOrF10(session_)) throw RestorationLeft{};
      std::string content;
      try {
        content = statusContent();
      } catch (const DosError& error) {
        if (error.number() == dos::kDeviceUnavailable) {
          showInvalidDrive();
          throw RestorationLeft{};
        }
        if (!showOpenError(error.number())) throw;
        continue;
      }
      const backup_status::StatusRead read = backup_status::readStatus(content);
      if (const auto* old = std::get_if<OldDisketteStatus>(&read)) {
        if (counter_ == 1 && old->diskette == 1) return *old;
        refuseOldFormat();
        throw RestorationLeft{};
      }
      const auto* status = std::get_if<DisketteStatus>(&read);
      if (!status) {
        showOnRow11("The diskette in drive " + drive_ + " does not hold a readable backup status file.");
        continue;
      }
      if (status->diskette != counter_) {
        showOnRow11(formatTemplate("               Backup diskette _### is in drive \\\\.                ",
                                   status->diskette, drive_));
        continue;
      }
      if (!fits(*status)) {
        showOnRow11(formatTemplate("Backup diskette _### in drive \\\\ is not part of this backup.", status->diskette,
                                   drive_));
        continue;
      }
      if (counter_ > 1) pleaseWait();
      return *status;
    }
  }

  // Messages of the errors that another diskette may mend, on row 11;
  // false for other errors.
  bool showOpenError(int error) {
    switch (error) {
      case dos::kFileNotFound:
        showOnRow11("The diskette in drive " + drive_ + " does not contain the backup status file.");
        return true;
      case dos::kDiskNotReady:
        showOnRow11("     The " + drive_ + " drive door is open or a diskette is not in place.      ");
        return true;
      case dos::kMediaError:
        showOnRow11("  The diskette in drive " + drive_ + " has a media error or is not formatted.   ");
        return true;
      default:
        return false;
    }
  }

  // Diskette 1 holds the background file, and every file it holds begins
  // there.
  static bool startsTheSet(const DisketteStatus& status) {
    if (!status.background) return false;
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) {
      const RecordRange& range = status.range(kind);
      if (range.held() && range.first != 1) return false;
    }
    return true;
  }

  // A later diskette of the same set: the same totals, no background file.
  bool continuesTheSet(const DisketteStatus& status) const {
    if (status.background) return false;
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) {
      if (status.range(kind).total != first_.range(kind).total) return false;
    }
    return true;
  }

  void pleaseWait() {
    header();
    screen_.printAt(11, 4, "Please wait while the backup files for " + state_.project_designator +
                               " are restored to data drive " + state_.data_drive + ".");
    nextRow_ = 12;
  }

  // --------------------------------------------------------- the copying

  // Copies bytes of a diskette file into the temporary file of a project
  // file; the first copy into it starts it afresh.
  void copyToTemporary(const ProjectFile& file, const std::string& source, std::uint64_t targetOffset,
                       std::uint64_t length) {
    const std::string temporary = temporaryName(dataFile(file));
    if (temporaries_.insert(temporary).second) removeIfPresent(drives_, temporary);
    copyBytes(drives_, source, 0, temporary, targetOffset, length);
  }

  void discardTemporaries() {
    for (const std::string& temporary : temporaries_) {
      try {
        removeIfPresent(drives_, temporary);
      } catch (const DosError&) {
        // A temporary file that cannot be removed is harmless: the next
        // restoration starts it afresh.
      }
    }
    temporaries_.clear();
  }

  // The temporary files take the place of the project's files; a record
  // file the backup held none of is deleted.
  void replaceProjectFiles(std::initializer_list<const ProjectFile*> files) {
    replacing_ = true;
    place_ = kPlaceReplace;
    for (const ProjectFile* file : files) {
      const std::string target = dataFile(*file);
      const std::string temporary = temporaryName(target);
      if (temporaries_.count(temporary) > 0) {
        removeIfPresent(drives_, target);
        drives_.rename(temporary, target);
        temporaries_.erase(temporary);
      } else if (drives_.fileLength(target).value_or(0) > 0) {
        drives_.remove(target);
      }
    }
  }

  // The length a diskette file must have for records first..last of a
  // file of `total`: the last record of the file may be short.
  static void requireRecords(const std::optional<std::uint64_t>& length, const std::string& name,
                             const RecordRange& range, int recordBytes, int total) {
    if (!length) throw DosError(dos::kFileNotFound, name);
    const std::uint64_t full = static_cast<std::uint64_t>(range.count()) * static_cast<std::uint64_t>(recordBytes);
    const std::uint64_t least = range.last == total ? full - static_cast<std::uint64_t>(recordBytes) + 1 : full;
    if (*length < least) throw DosError(dos::kInputPastEnd, name);
  }

  // ----------------------------------------------------- current format

  void restore() {
    counter_ = 1;
    const DisketteRead first = readDiskette(&Restoration::startsTheSet);
    if (const auto* old = std::get_if<OldDisketteStatus>(&first)) {
      restoreOldFormat(*old);
      return;
    }
    first_ = current_ = std::get<DisketteStatus>(first);
    if (!enoughSpace()) return;
    pleaseWait();
    restoreBackground();
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) restoreRecords(kind);
    replaceProjectFiles({&kBackgroundFile, &kLeasePresentValueFile, &kMnemonicReferenceFile, &kTenantFile});
    background_file::loadProject(session_);
    state_.clearModeWords();
    header();
    screen_.printAt(25, 31, "[ANY KEY] = Continue");
    screen_.printAt(12, 4, "The restoration of " + state_.project_designator + " to data drive " + state_.data_drive +
                               " has been successfully completed.");
    screen_.bell();
    anyKeyWait(session_);
    noteLowSpace();
  }

  // The old project files stay until the new ones are complete, so the
  // restored files must fit in the free space as it is.
  bool enoughSpace() {
    std::uint64_t needed = 0;
    if (first_.background) needed += background_file::kFileBytes + kFileSlack;
    for (const RecordFileKind kind : backup_status::kRecordFileOrder) {
      const int total = first_.range(kind).total;
      if (total > 0) {
        needed += static_cast<std::uint64_t>(total) * static_cast<std::uint64_t>(recordFile(kind).recordBytes) +
                  kFileSlack;
      }
    }
    const std::uint64_t available = freeBytes(drives_, state_.dataDriveLetter());
    if (available > needed) return true;
    showInsufficientSpace(available, needed);
    return false;
  }

  void showInsufficientSpace(std::uint64_t available, std::uint64_t needed) {
    header();
    screen_.printAt(24, 17, "[F10] = Stop restoration and return to Main Menu");
    screen_.printAt(11, 6, formatTemplate("NOTE:  There are approximately ######## bytes of free space available",
                                          static_cast<double>(available)));
    screen_.printAt(12, 7, formatTemplate("on data drive \\\\ and approximately ######## bytes of free space needed",
                                          state_.data_drive, static_cast<double>(needed)));
    screen_.printAt(13, 7, "to restore " + state_.project_designator +
                               ".  You must either backup or erase some projects on data");
    screen_.printAt(14, 7, "drive " + state_.data_drive + " in order to successfully restore " +
                               state_.project_designator + ".");
    screen_.bell();
    anyKeyWait(session_);
  }

  void restoreBackground() {
    place_ = kPlaceBackground;
    const std::string source = disketteFile(kBackgroundFile);
    const auto length = drives_.fileLength(source);
    if (!length) throw DosError(dos::kFileNotFound, source);
    FileLine line(session_, nextRow_++, 9, kBackgroundFile, shortName(kBackgroundFile), "restored");
    if (!background_file::isAcceptedLength(*length)) throw DosError(dos::kInputPastEnd, source);
    copyToTemporary(kBackgroundFile, source, 0, *length);
    line.done();
  }

  // The records of one file from the diskettes that hold them. A file that
  // the diskette in the drive does not hold (any more) continues on the
  // next diskette, which must begin with the record that follows.
  void restoreRecords(RecordFileKind kind) {
    const int total = first_.range(kind).total;
    if (total == 0) return;
    const ProjectFile& file = recordFile(kind);
    int expected = 1;
    for (;;) {
      if (current_.range(kind).first != expected) {
        ++counter_;
        current_ = std::get<DisketteStatus>(readDiskette([this, kind, expected](const DisketteStatus& status) {
          return continuesTheSet(status) && status.range(kind).first == expected;
        }));
      }
      place_ = kPlaceRecordFiles;
      const RecordRange range = current_.range(kind);
      const std::string source = disketteFile(file);
      const auto length = drives_.fileLength(source);
      if (!length) throw DosError(dos::kFileNotFound, source);
      FileLine line(session_, nextRow_++, 9, file, shortName(file), "restored");
      requireRecords(length, source, range, file.recordBytes, total);
      const auto recordBytes = static_cast<std::uint64_t>(file.recordBytes);
      copyToTemporary(file, source, (static_cast<std::uint64_t>(range.first) - 1) * recordBytes,
                      std::min(*length, static_cast<std::uint64_t>(range.count()) * recordBytes));
      if (range.last == total) {
        line.done();
        return;
      }
      expected = range.last + 1;
    }
  }

  void noteLowSpace() {
    const std::uint64_t free = freeBytes(drives_, state_.dataDriveLetter());
    if (free > kLowFreeSpace) return;
    header();
    screen_.printAt(25, 31, "[ANY KEY] = Continue");
    screen_.printAt(11, 6, formatTemplate("NOTE:  There are approximately ###### bytes of free space on data drive",
                                          static_cast<double>(free)));
    screen_.printAt(12, 6, state_.data_drive + " after the restoration of " + state_.project_designator +
                               ".  You should either backup or erase");
    screen_.printAt(13, 6, "some projects on data drive " + state_.data_drive + " before you run out of free space.");
    screen_.bell();
    anyKeyWait(session_);
  }

  // --------------------------------------------------------- old format

  void restoreOldFormat(const OldDisketteStatus& diskette1) {
    header();
    screen_.printAt(25, 5, kDisketteKeyLine);
    screen_.printAt(10, 5, "This appears to be an old format restoration. The files will have");
    screen_.printAt(11, 5, "to be converted with LROLDNEW after this restoration is completed.");
    screen_.bell();
    if (waitForKeyOrF10(session_)) throw RestorationLeft{};
    const int total = diskette1.tenant.total;
    const std::uint64_t needed =
        kOldBackgroundBytes + static_cast<std::uint64_t>(total) * static_cast<std::uint64_t>(kOldTenantRecordBytes);
    const std::uint64_t free = freeBytes(drives_, state_.dataDriveLetter());
    if (needed > free) {
      showInsufficientSpace(free, needed);
      return;
    }
    header();
    counter_ = 1;
    OldDisketteStatus current = oldDiskette(total, 1, false);

    place_ = kPlaceOldBackground;
    const std::string backgroundName = shortName(kBackgroundFile);
    screen_.printAt(12, 16, formatTemplate("The NOI Data File, \\      \\, is being restored.      ", backgroundName));
    screen_.printAt(13, 16, blanks(50));
    copyToTemporary(kBackgroundFile, disketteFile(kBackgroundFile), 0, kOldBackgroundBytes);
    screen_.printAt(12, 16, formatTemplate("The NOI Data File, \\      \\, has been restored.    ", backgroundName));

    place_ = kPlaceOldTenants;
    for (;;) {
      screen_.printAt(13, 16, formatTemplate("The Tenant Data File, \\      \\, is being restored. ",
                                             shortName(kTenantFile)));
      const RecordRange& range = current.tenant;
      if (range.held()) {
        const auto recordBytes = static_cast<std::uint64_t>(kOldTenantRecordBytes);
        copyToTemporary(kTenantFile, disketteFile(kTenantFile),
                        (static_cast<std::uint64_t>(range.first) - 1) * recordBytes,
                        static_cast<std::uint64_t>(range.count()) * recordBytes);
      }
      if (range.last == total) break;
      ++counter_;
      current = oldDiskette(total, range.last + 1, true);
    }
    replaceProjectFiles({&kBackgroundFile, &kTenantFile});

    state_.project_designator = kNoProject;
    header();
    screen_.printAt(25, 31, "[ANY KEY] = Continue");
    screen_.printAt(13, 28, "Restoration is completed.");
    for (int i = 0; i < 3; ++i) screen_.bell();
    anyKeyWait(session_);
    screen_.clear();
  }

  // Asks for old-format diskette `counter_` (first when `ask`) until the
  // drive holds it: its status file, its tenant records from `expected` on
  // of the set's `total`, and on diskette 1 the background file. F10 leaves
  // at every request, so that no diskette asked for can hold the user.
  OldDisketteStatus oldDiskette(int total, int expected, bool ask) {
    for (;; ask = true) {
      if (ask) {
        screen_.printAt(25, 5, kDisketteKeyLine);
        screen_.printAt(12, 16, formatTemplate("Place backup disk _## in drive \\\\ and press any key.", counter_, drive_));
        screen_.printAt(13, 16, blanks(50));
        for (int i = 0; i < 3; ++i) screen_.bell();
        if (waitForKeyOrF10(session_)) throw RestorationLeft{};
        screen_.printAt(25, 1, blanks(79));
      }
      if (auto status = verifiedOldDiskette(total, expected)) return *status;
    }
  }

  std::optional<OldDisketteStatus> verifiedOldDiskette(int total, int expected) const {
    try {
      const auto read = backup_status::readStatus(statusContent());
      const auto* status = std::get_if<OldDisketteStatus>(&read);
      if (!status || status->diskette != counter_ || status->tenant.total != total) return std::nullopt;
      const RecordRange& range = status->tenant;
      if (total > 0 && range.first != expected) return std::nullopt;
      if (counter_ == 1 && drives_.fileLength(disketteFile(kBackgroundFile)).value_or(0) < kOldBackgroundBytes) {
        return std::nullopt;
      }
      if (range.held()) {
        requireRecords(drives_.fileLength(disketteFile(kTenantFile)), disketteFile(kTenantFile), range,
                       kOldTenantRecordBytes, total);
      }
      return *status;
    } catch (const DosError&) {
      return std::nullopt;
    }
  }

  // ------------------------------------------------------ failure screens

  void showInvalidDrive() {
    returnNotice(session_, [this] { header(); },
                 {{12, 5, drive_ + ", the drive that you have selected as the backup drive, is an invalid"},
                  {13, 5, "drive designation for your hardware.  Another drive must be selected."}});
  }

  // A diskette of the old form after a diskette of the current form.
  void refuseOldFormat() {
    state_.project_designator = kNoProject;
    returnNotice(session_, [this] { header(); },
                 {{10, 5, "WARNING! The current backup disk appears to be in the old Leasoria format."},
                  {11, 9, "WARNING!  The restoration of " + state_.project_designator + " to data drive " +
                              state_.data_drive + " has not been"},
                  {12, 9, "successfully completed.  The project's data files have been left"},
                  {13, 9, "as they were."}});
  }

  // Before the temporary files replace the project's files, these are as
  // they were; while they replace them, some may be replaced.
  void showFailure(int number) {
    const std::string of = "of the restoration of " + state_.project_designator + " to data drive " + state_.data_drive;
    returnNotice(session_, [this] { header(); },
                 {{11, 5, preventedCompletion(number, place_)},
                  {12, 5, of + (replacing_ ? ".  Some complete or partial" : ".  The project's data files")},
                  {13, 5, replacing_ ? "data files may have been created, but they should be erased."
                                     : "have been left as they were."}});
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  Drives& drives_;
  std::string drive_;
  int counter_ = 1;
  DisketteStatus first_;
  DisketteStatus current_;
  std::set<std::string> temporaries_;
  bool replacing_ = false;
  int nextRow_ = 12;
  Place place_ = kPlaceStatus;
};

std::string runRestoration(Session& session) { return Restoration(session).run(); }

const ProgramRegistration kRegistration{"LRREST02", &runRestoration};

}  // namespace

}  // namespace lr
