// LREDTION: copies the current project under a new designator, to the data
// drive or to another drive: the background file from the store, the
// tenant, lease present value and mnemonic reference files from the data
// drive. The current project stays selected.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_file.h"
#include "platform/dos_error.h"
#include "shared/designator.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "startup/project_copy.h"
#include "startup/project_names.h"

namespace lr {

namespace {

using namespace project_copy;

const std::string kMainMenu = "LRMENU10";
const std::string kItself = "LREDTION";
const std::string kF10Line = "                      [F10] = Return to Main Menu                       ";
const std::string kKeyLine = "[ANY KEY] = Continue   [F10] = Return to Main Menu";

constexpr int kProjectListLimit = 58;
constexpr int kProjectsPerColumn = 20;
// This column and the ones below are counted from the texts printed on the same rows. "New Edition
// Designator " is 23 characters from column 16, so the field starts at 39; moving a text means
// moving its constant.
constexpr int kDesignatorRow = 6;
constexpr int kDesignatorColumn = 39;
constexpr int kFirstDriveRow = 11;
constexpr int kOtherDriveRow = 17;
constexpr int kDriveBoxColumn = 38;
constexpr int kOtherLetterColumn = 49;

// The field input of this program: class 3 without "*" and "?".
const FieldInputRules kInputRules{CharClass::Printable, "*?", false};

// Places shown with an error: the step of the copying where it arose.
enum Place {
  // The user sees these numbers as the "line" in the error texts, so they are part of the screen
  // output.
  kPlaceDriveTest = 90,
  kPlaceBackground = 140,
  kPlaceTenants = 150,
  kPlaceLeasePresentValue = 160,
  kPlaceMnemonicReference = 170,
};

// F10 before the copying starts, or a refusal whose screen has been shown.
struct EditionLeft {};

// One object serves one run. The questions fill designator_ and drive_, measure() fills the byte
// counts, and copyFiles() works from both without asking or measuring again, so the order in run()
// matters.
class NewEdition {
 public:
  explicit NewEdition(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), drives_(session.drives()) {}

  // The result is the name of the program to continue with. An empty designator, F10, a refusal, a
  // failed copy and a finished copy lead to the main menu; answering No returns this program's own
  // name, so the questions start afresh.
  std::string run() {
    capsLockForce(session_);
    try {
      firstScreen();
      if (!askDesignator()) return kMainMenu;
      askDrive();
      if (!confirmed()) return kItself;
      announce();
      testDrive();
      measure();
    } catch (const EditionLeft&) {
      return kMainMenu;
    }
    // The copying has its own handler because a failure from here on can leave files behind, which
    // the user must be told. EditionLeft is not caught here, so nothing below copyFiles() may use
    // waitForKey().
    try {
      copyFiles();
    } catch (const DosError& error) {
      showCopyFailure(error.number());
      return kMainMenu;
    }
    finalScreen();
    return kMainMenu;
  }

 private:
  void header() { screenHeader(session_, "NEW EDITION", 2, 35); }

  // Meaningful after askDrive() has set drive_; before that the name would lack its drive.
  std::string targetFile(const ProjectFile& file) const { return fileOn(drive_, designator_, file); }
  std::string sourceFile(const ProjectFile& file) const {
    return fileOn(state_.data_drive, state_.project_designator, file);
  }

  // A key after a text that offers F10; F10 leaves.
  void waitForKey() {
    screen_.bell();
    if (waitForKeyOrF10(session_)) throw EditionLeft{};
  }

  void firstScreen() {
    header();
    screen_.printAt(3, 65, "Active Files:");
    const std::vector<std::string> projects = listProjects(drives_, state_.dataDriveLetter(), kProjectListLimit);
    if (projects.empty()) screen_.printAt(4, 70, "None");
    for (std::size_t i = 0; i < projects.size(); ++i) {
      const int n = static_cast<int>(i);
      // Fills the columns downwards: index 25 goes to row 4 + 5 = 9 and column 66 + 5 = 71.
      screen_.printAt(4 + n % kProjectsPerColumn, 66 + 5 * (n / kProjectsPerColumn), formatTemplate("\\  \\", projects[i]));
    }
    screen_.printAt(23, 5, kF10Line);
    screen_.printAt(24, 14, "Enter four character Project Designator, and then " + std::string(glyph::kEnter));
    screen_.printAt(25, 8, "NOTE: You may enter " + state_.project_designator +
                               " if this edition is not going to drive " + state_.data_drive);
  }

  // The new designator, by the rule of the main menu; false when the user
  // enters nothing.
  bool askDesignator() {
    for (;;) {
      screen_.printAt(kDesignatorRow, 16, "New Edition Designator " + fillField(session_, 1, kDesignatorLength));
      const DesignatorEntry entry = readDesignator(session_, kDesignatorRow, kDesignatorColumn, std::nullopt, true);
      if (entry.f10) throw EditionLeft{};
      if (entry.text.empty()) return false;
      // Length is checked before the reserved names and the normalizing. An entry that fails in
      // normalizedDesignator gets the bell without a text of its own.
      if (static_cast<int>(entry.text.size()) < kDesignatorLength) {
        // Column 20 is where "four" stands in the prompt that firstScreen() printed from column
        // 14, so the word turns into capitals in place.
        screen_.printAt(24, 20, "FOUR");
      } else if (isReservedDeviceName(entry.text)) {
        // The blanks cover the end of the prompt, which is longer than this message.
        screen_.printAt(24, 14, "That is a reserved Device Name...enter another" + blanks(7));
      } else if (auto designator = normalizedDesignator(entry.text)) {
        designator_ = *designator;
        return true;
      }
      screen_.bell();
    }
  }

  // The target drive: A: to F:, or another capital letter. The same
  // designator is refused on the data drive's own folder.
  void askDrive() {
    promptLine(session_, 5, 24);
    for (int row = kFirstDriveRow; row < kOtherDriveRow; ++row) {
      // The row gives the letter: row 11 is A, row 13 is C and row 16 is F. The next row is
      // "Other".
      const char letter = static_cast<char>('A' + row - kFirstDriveRow);
      screen_.printAt(row, 37, std::string("[ ] - ") + letter + ":");
      if (letter == state_.dataDriveLetter()) screen_.printAt(row, 46, "Current Data Drive");
    }
    screen_.printAt(kOtherDriveRow, 37, "[ ] - Other _: (Enter Capital Letter)");
    int row = kFirstDriveRow;
    for (;;) {
      const auto chosen = boxSelectOrF10(session_, kFirstDriveRow, kOtherDriveRow, kDriveBoxColumn, row);
      if (!chosen) throw EditionLeft{};
      // Kept outside the loop's selection so that after a refusal the cursor starts again on the
      // row last chosen.
      row = *chosen;
      const char letter =
          row == kOtherDriveRow ? otherLetter() : static_cast<char>('A' + row - kFirstDriveRow);
      // Here source and target would be the same files, and copyRecordFile() deletes the target
      // before it reads the source, so the project's own records would be lost. Folders are
      // compared, not letters, because two letters can lead to the same folder.
      if (designator_ == state_.project_designator && drives_.sameFolder(letter, state_.dataDriveLetter())) {
        // Column 52 is the word "not" in the note on row 25 when the current designator has four
        // characters, so the condition already on the screen is stressed.
        screen_.printAt(25, 52, "NOT");
        screen_.bell();
        continue;
      }
      markBox(session_, row, kDriveBoxColumn);
      drive_ = std::string(1, letter) + ":";
      return;
    }
  }

  // One capital letter typed at "Other".
  char otherLetter() {
    bool f10 = false;
    FieldInputContext context;
    // The trap notes F10 in the local flag and returns true for it. The flag is tested before the
    // entry, so whatever was typed before F10 is ignored.
    context.keyTrap = [&f10](const Key& key) {
      f10 = key.isScan(keys::kF10);
      return f10;
    };
    for (;;) {
      screen_.printAt(kOtherDriveRow, kOtherLetterColumn, fillField(session_, 0, 1));
      screen_.locate(kOtherDriveRow, kOtherLetterColumn);
      const FieldEntry entry = fieldInput(session_, 1, 0, CharClass::Printable, kInputRules, context);
      if (f10) throw EditionLeft{};
      const char c = entry.text[0];
      // A to F are accepted here as well and mean the same as their own rows. A small letter is
      // refused, not converted; column 59 puts "CAPITAL" over the word in the printed hint.
      if (entry.length == 1 && c >= 'A' && c <= 'Z') return c;
      if (entry.length == 1 && c >= 'a' && c <= 'z') screen_.printAt(kOtherDriveRow, 59, "CAPITAL");
      screen_.bell();
    }
  }

  // There are three outcomes: true for Yes, false for No, and EditionLeft for F10. The rows with
  // the earlier prompts and the note are overwritten first, since they no longer apply.
  bool confirmed() {
    screen_.printAt(23, 27, blanks(54));
    screen_.printAt(24, 5, kF10Line);
    screen_.clearRow(25);
    promptLine(session_, 5);
    screen_.printAt(19, 27, "All Correct [ ] Yes");
    screen_.printAt(20, 27, "            [ ] No");
    const auto correct = confirmOrF10(session_, 19, 40);
    if (!correct) throw EditionLeft{};
    return *correct;
  }

  void announce() {
    header();
    screen_.printAt(25, 16, kKeyLine);
    screen_.printAt(12, 16, "A New Edition of " + state_.project_designator + " will be created on drive " + drive_);
    screen_.printAt(13, 24, "under the Project Designator " + designator_);
    waitForKey();
    // A and B are treated as diskette drives, so the user gets time to insert a diskette before
    // testDrive() writes to it.
    if (drive_ == "A:" || drive_ == "B:") {
      header();
      screen_.printAt(25, 16, kKeyLine);
      screen_.printAt(12, 27, "Place a diskette in drive " + drive_ + ".");
      waitForKey();
    }
  }

  // Opens and closes the target background file; drive errors that the
  // user can mend are asked about again.
  void testDrive() {
    // Leaves normally only when the test gives 0. The two mendable errors test again after a key,
    // as often as needed; other errors show a notice and end the program.
    for (;;) {
      // The test writes no bytes, so it may leave an empty background file. It must run before
      // measure(), where sizeOf() removes a file of length 0, so that such a file is not taken for
      // an existing edition.
      const int error = driveTest(drives_, targetFile(kBackgroundFile));
      if (error == 0) return;
      header();
      switch (error) {
        case dos::kWriteProtected:
          screen_.printAt(12, 18, "The diskette in drive " + drive_ + " is write-protected.");
          screen_.printAt(13, 18, "   The write-protect tab must be removed.");
          screen_.printAt(25, 31, "[ANY KEY] = Continue");
          waitForKey();
          continue;
        case dos::kDiskNotReady:
          screen_.printAt(12, 13, "The " + drive_ + " drive door is open or a diskette is not in place.");
          screen_.printAt(13, 13, "Insert a diskette in drive " + drive_ + " and close the drive door.");
          screen_.printAt(25, 31, "[ANY KEY] = Continue");
          waitForKey();
          continue;
        default:
          showDriveFailure(error);
          throw EditionLeft{};
      }
    }
  }

  // Shows the notice and waits for a key, but does not leave; the caller throws EditionLeft
  // afterwards.
  void showDriveFailure(int error) {
    switch (error) {
      case dos::kDeviceUnavailable:
        returnNotice(session_, [this] { header(); },
                     {{12, 5, drive_ + ", the drive that you have selected for the New Edition, is an invalid"},
                      {13, 5, "drive designation for your hardware.  Another drive must be selected."}});
        return;
      case dos::kMediaError:
        returnNotice(session_, [this] { header(); },
                     {{12, 10, "The diskette in drive " + drive_ + " has a media error or is not formatted."},
                      {13, 10, "If it has a media error, you must copy any existing files to"},
                      {14, 10, "   new, formatted diskette.  Otherwise, format the diskette."}});
        return;
      default:
        showPrevented(error);
        return;
    }
  }

  // An error of the target drive that no message of its own names.
  void showPrevented(int error) {
    // measure() reports through this too, so place 90 stands for any drive error before the
    // copying begins.
    returnNotice(session_, [this] { header(); },
                 {{12, 22, formatTemplate("Error _### on line ###### has prevented", error,
                                          static_cast<int>(kPlaceDriveTest))},
                  {13, 22, "the creation of " + designator_ + "; on drive " + drive_ + "."}});
  }

  // Size in bytes as this program counts it; a file that exists with
  // length 0 is deleted and counts 0.
  std::uint64_t sizeOf(const std::string& name, const ProjectFile& file) {
    // Applies to source files as well as targets. The deletion comes first, so a result of 0 later
    // means that there is nothing to copy or nothing to delete.
    const auto length = drives_.fileLength(name);
    if (length && *length == 0) drives_.remove(name);
    return measuredBytes(drives_, name, file.recordBytes);
  }

  void measure() {
    try {
      tenantBytes_ = sizeOf(sourceFile(kTenantFile), kTenantFile);
      leasePresentValueBytes_ = sizeOf(sourceFile(kLeasePresentValueFile), kLeasePresentValueFile);
      mnemonicBytes_ = sizeOf(sourceFile(kMnemonicReferenceFile), kMnemonicReferenceFile);
      targetTenantBytes_ = sizeOf(targetFile(kTenantFile), kTenantFile);
      targetBackgroundBytes_ = sizeOf(targetFile(kBackgroundFile), kBackgroundFile);
      targetLeasePresentValueBytes_ = sizeOf(targetFile(kLeasePresentValueFile), kLeasePresentValueFile);
      targetMnemonicBytes_ = sizeOf(targetFile(kMnemonicReferenceFile), kMnemonicReferenceFile);
    } catch (const DosError& error) {
      showPrevented(error.number());
      throw EditionLeft{};
    }
    // Existing target files are subtracted because they are deleted before their successors are
    // written. The arithmetic is signed since the result can be negative: 50,000 new bytes over
    // 60,000 old ones give -10,000, which passes even with 0 bytes free.
    const std::int64_t required =
        static_cast<std::int64_t>(tenantBytes_ + leasePresentValueBytes_ + mnemonicBytes_ + background_file::kFileBytes) -
        static_cast<std::int64_t>(targetTenantBytes_ + targetBackgroundBytes_ + targetLeasePresentValueBytes_ +
                                  targetMnemonicBytes_);
    const auto free = static_cast<std::int64_t>(freeBytes(drives_, drive_[0]));
    // An exact fit is refused. With 5,000 bytes required and 4,000 free, the notice asks for 1,000
    // more. freeBytes() gives 0 when the drive cannot be read, which normally ends here too.
    if (free <= required) {
      returnNotice(session_, [this] { header(); },
                   {{12, 11, "There is insufficient space on drive " + drive_ + " for the New Edition."},
                    {13, 22, formatTemplate("#######, more free bytes are required.", static_cast<double>(required - free))}});
      throw EditionLeft{};
    }
    // The background file alone decides on the warning; other target files are replaced without
    // one. F10 at this point is the last way out before copyFiles() deletes and writes.
    if (targetBackgroundBytes_ != 0) {
      header();
      screen_.printAt(25, 16, kKeyLine);
      screen_.printAt(12, 25, "WARNING!  " + designator_ + " already exists on");
      screen_.printAt(13, 25, "drive " + drive_ + " and will be overwritten.");
      waitForKey();
    }
  }

  // Deletes the target when it was measured, then copies the source file
  // when it has records.
  void copyRecordFile(int row, const ProjectFile& file, std::uint64_t bytes, std::uint64_t targetBytes) {
    const std::string target = targetFile(file);
    FileLine line(session_, row, 15, file, target, "created");
    // Done even when the source has no records; otherwise an older edition's records would remain
    // under the new designator.
    if (targetBytes != 0) drives_.remove(target);
    if (bytes != 0) copyBytes(drives_, sourceFile(file), 0, target, 0, bytes);
    // Not reached when a step above throws, so the line of a failed file keeps saying "is being
    // created".
    line.done();
  }

  void copyFiles() {
    header();
    screen_.printAt(11, 14, "Please wait while the data files for " + designator_ + " are created.");
    // Each place is set before its step starts, because showCopyFailure() reads place_ after the
    // exception has left this method.
    place_ = kPlaceBackground;
    {
      const std::string target = targetFile(kBackgroundFile);
      FileLine line(session_, 15, 15, kBackgroundFile, target, "created");
      if (targetBackgroundBytes_ != 0) drives_.remove(target);
      // Must precede imageOf(), which builds the new file from the store and not from the
      // background file on disk.
      background_file::storeProjectArrays(session_);
      drives_.replaceFile(target, background_file::imageOf(session_.store));
      line.done();
    }
    place_ = kPlaceTenants;
    copyRecordFile(16, kTenantFile, tenantBytes_, targetTenantBytes_);
    place_ = kPlaceLeasePresentValue;
    copyRecordFile(17, kLeasePresentValueFile, leasePresentValueBytes_, targetLeasePresentValueBytes_);
    place_ = kPlaceMnemonicReference;
    copyRecordFile(18, kMnemonicReferenceFile, mnemonicBytes_, targetMnemonicBytes_);
  }

  // Nothing is undone here: files finished before the error stay on the target drive, which is why
  // the text asks the user to erase them.
  void showCopyFailure(int number) {
    returnNotice(session_, [this] { header(); },
                 {{12, 4, formatTemplate("WARNING!  Error _### on line ###### has prevented the successful completion",
                                         number, static_cast<int>(place_))},
                  {13, 4, "of the creation of " + designator_ + " on drive ;" + drive_ +
                              ".  Some complete or partial data files"},
                  {14, 4, "may have been created, but they should be erased."}});
  }

  void finalScreen() {
    const std::string first = "In order to access the New Edition, you must change";
    // Uses the same folder comparison as askDrive(). If the edition lies in the current data
    // folder, changing the project is enough; otherwise the data drive must be changed as well.
    if (!drives_.sameFolder(drive_[0], state_.dataDriveLetter())) {
      returnNotice(session_, [this] { header(); },
                   {{12, 15, first},
                    {13, 16, "the data drive to " + drive_ + " on the Configuration Options"},
                    {14, 18, "Menu and the Project to " + designator_ + " on the Main Menu."}});
    } else {
      returnNotice(session_, [this] { header(); },
                   {{12, 15, first}, {13, 22, "the Project to " + designator_ + " on the Main Menu."}});
    }
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  Drives& drives_;
  std::string designator_;
  // Letter and colon, such as "B:". Empty until askDrive() returns, so drive_[0] may be used only
  // after that.
  std::string drive_;
  // Source sizes as record count times record length; 0 stands for a missing or empty file.
  std::uint64_t tenantBytes_ = 0;
  std::uint64_t leasePresentValueBytes_ = 0;
  std::uint64_t mnemonicBytes_ = 0;
  // Target sizes found before the copying. Nonzero means that the file is deleted before the new
  // one is written.
  std::uint64_t targetTenantBytes_ = 0;
  std::uint64_t targetBackgroundBytes_ = 0;
  std::uint64_t targetLeasePresentValueBytes_ = 0;
  std::uint64_t targetMnemonicBytes_ = 0;
  Place place_ = kPlaceBackground;
};

std::string runNewEdition(Session& session) { return NewEdition(session).run(); }

// The name must stay equal to kItself, or answering No would not lead back here.
const ProgramRegistration kRegistration{"LREDTION", &runNewEdition};

}  // namespace

}  // namespace lr
