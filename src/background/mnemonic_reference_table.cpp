// LRRPTMT1: the mnemonic reference table. The user gives the mnemonics of
// five kinds of background items a two-line description each, kept in the
// project's mnemonic reference file, prints them as the mnemonic reference
// table report, or erases the table. Started from the background data menu
// or from the report menu, it returns there.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/mnemonic_reference_file.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/report_framework.h"
#include "shared/screen_conventions.h"
#include "shared/screen_page_engine.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

using mnemonic_reference::CategorySlice;
using mnemonic_reference::kCategories;
using mnemonic_reference::kLineWidth;
using mnemonic_reference::kRecordBytes;

constexpr int kFirstMenuRow = 10;
constexpr int kReturnRow = 17;
constexpr int kMenuBoxColumn = 36;
// Choices count from 1 at row 10: five categories, then the report on row 15 as 6 and the erasure
// on row 16 as 7. The return row gives 8, which run() handles as the remaining case.
constexpr int kReportChoice = 6;
constexpr int kEraseChoice = 7;
constexpr int kDescriptionRow = 21;
constexpr int kDescriptionColumn = 9;
// Shown as the place in the error message when a save fails; run() passes 0 for the failures it
// catches.
constexpr int kPlaceSave = 60;

std::string blankText() { return std::string(kRecordBytes, ' '); }

// An empty text counts as blank too.
bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Runs the menu over one open file and the store's record pointers. run() opens the file and
// checks the pointers, describe() edits one category in memory, and save() writes it. report() and
// erase() close the file themselves. Each return from run() goes through leave(), which closes a
// file still open and names the next program. records_ holds the number of records in the file and
// grows only when a save has succeeded.
class MnemonicReferenceTable {
 public:
  explicit MnemonicReferenceTable(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()),
        fileName_(mnemonic_reference::fileName(session.state)) {}

  std::string run() {
    capsLockForce(session_);
    try {
      file_ = session_.drives().open(fileName_, OpenMode::ALWAYS);
      // Must be known before the pointers are checked, since it is their upper limit.
      records_ = mnemonic_reference::recordCount(file_->length());
      for (const CategorySlice& slice : kCategories) {
        // Covers every place of the category, named or not. With 10 records in the file, a stored
        // 11 or -1 becomes 0, so the later steps do not read past the end.
        for (int k = 1; k <= slice.pointers.count; ++k) {
          storePointer(slice, k, mnemonic_reference::checkedPointer(storedPointer(slice, k), records_));
        }
      }
      for (;;) {
        const int choice = mainMenu();
        if (choice <= static_cast<int>(kCategories.size())) {
          // Choices start at 1 and the array at 0.
          describe(kCategories[static_cast<std::size_t>(choice - 1)]);
        } else if (choice == kReportChoice) {
          // The report closes the file and settles the next program, so the menu cannot be resumed
          // after it.
          return report();
        } else if (choice == kEraseChoice) {
          // A false result means the user backed out and nothing was touched, so the menu is shown
          // again.
          if (erase()) return leave();
        } else {
          return leave();
        }
      }
    } catch (const DosError& error) {
      // Reached by failures outside save(), which catches its own errors and lets the menu go on.
      showError(error.number(), 0);
      return leave();
    }
  }

 private:
  // ------------------------------------------------------------ pointers

  int storedPointer(const CategorySlice& slice, int k) const { return session_.store.get(slice.pointers[k - 1]); }
  // Both accessors take k from 1, as the mnemonics are counted, while the store's slice is indexed
  // from 0.
  void storePointer(const CategorySlice& slice, int k, int value) { session_.store.put(slice.pointers[k - 1], value); }

  // ------------------------------------------------------------ screens

  void header() { screenHeader(session_, "MNEMONIC REFERENCE TABLE", 2, 29); }

  int mainMenu() {
    for (;;) {
      header();
      promptLine(session_, 5);
      for (std::size_t i = 0; i < kCategories.size(); ++i) {
        screen_.printAt(kFirstMenuRow + static_cast<int>(i), 26, kCategories[i].menuText);
      }
      screen_.printAt(15, 26, "         [ ] Prepare Report");
      screen_.printAt(16, 26, "         [ ] Erase Reference Table");
      screen_.printAt(kReturnRow, 35, fromBackground() ? "[ ] Return to Background Data" : "[ ] Return to Report Menu");
      for (;;) {
        const int row = boxSelect(session_, kFirstMenuRow, kReturnRow, kMenuBoxColumn, kFirstMenuRow);
        // Row 10 gives 1 and row 17 gives 8.
        const int choice = row - (kFirstMenuRow - 1);
        if (choice <= static_cast<int>(kCategories.size())) {
          const CategorySlice& slice = kCategories[static_cast<std::size_t>(choice - 1)];
          // A category without mnemonics cannot be described. The note is printed beside its row
          // and the selection starts again without redrawing the menu.
          if (mnemonics(slice).empty()) {
            screen_.printAt(row, slice.noneColumn, "(None entered)");
            continue;
          }
        }
        markBox(session_, row, kMenuBoxColumn);
        return choice;
      }
    }
  }

  // leave() clears the caller code, so this has to be asked before that happens.
  bool fromBackground() const { return session_.state.caller_code() == mode::MREF_FROM_BACKGROUND; }

  // ------------------------------------------------------------ describe

  std::string readRecord(int record) {
    // Records count from 1 without a header, so record 1 starts at byte 0 and record 3 at byte
    // 256.
    Bytes bytes = file_->readAt(static_cast<std::uint64_t>(record - 1) * kRecordBytes, kRecordBytes);
    std::string text(bytes.begin(), bytes.end());
    // Fills up a short read, so that callers can split the text at 64 characters without running
    // past its end.
    text.resize(kRecordBytes, ' ');
    return text;
  }

  // The mnemonics of a category, as many as its count says.
  std::vector<std::string> mnemonics(const CategorySlice& slice) {
    return storeReferenceEntries(session_, slice.referenceList);
  }

  // Collects the changes of one category in memory and writes them in one go when the list is
  // left. Until then neither the file nor the store's pointers change.
  void describe(const CategorySlice& slice) {
    const std::vector<std::string> names = mnemonics(slice);
    const int n = static_cast<int>(names.size());
    // One element more than there are mnemonics: index 0 stays unused so that k fits both vectors.
    std::vector<int> pointers(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::string> descriptions(static_cast<std::size_t>(n) + 1, blankText());
    for (int k = 1; k <= n; ++k) {
      pointers[k] = mnemonic_reference::checkedPointer(storedPointer(slice, k), records_);
      if (pointers[k] != 0) descriptions[k] = readRecord(pointers[k]);
    }
    header();
    screen_.printAt(3, 32, slice.screenTitle);
    screen_.printAt(12, 25, "Select Mnemonic to be described");
    int last = 0;
    for (;;) {
      const int k = pickReference(session_, names, last);
      // Anything outside 1..n ends the entry; what was typed so far is still saved below.
      if (k == 0 || k > n) break;
      // The list opens again at the mnemonic just handled.
      last = k;
      if (auto typed = askDescription(names[static_cast<std::size_t>(k - 1)], descriptions[k])) {
        descriptions[k] = *typed;
        // Only a mnemonic without a record is marked as pending. One that has a record keeps its
        // number, and save() overwrites that record in place.
        if (pointers[k] == 0) pointers[k] = mnemonic_reference::kPendingRecord;
        // Set as soon as something is typed; leave() reads it to choose the way back.
        state_.continuation_code() = mode::CONFORM_THEN_REPORT_MENU;
      }
      // The trailing spaces wipe out the rest of the longer prompt that askDescription() left on
      // this row.
      screen_.printAt(12, 25, "Select Mnemonic to be described     ");
    }
    // Runs even if nothing was typed; existing records are then written back with the text that
    // was read from them.
    save(slice, pointers, descriptions);
  }

  // The description of a mnemonic: up to 128 characters over rows 21 and
  // 22; nothing for an empty entry, which keeps what was there.
  std::optional<std::string> askDescription(const std::string& mnemonic, const std::string& stored) {
    screen_.printAt(12, 25, "   Enter description for " + mnemonic + "    ");
    const std::string fill = fillField(session_, 1, kLineWidth);
    screen_.printAt(kDescriptionRow, kDescriptionColumn, fill);
    screen_.printAt(kDescriptionRow + 1, kDescriptionColumn, fill);
    // The stored text is shown for reading only. Input starts empty at the first position, and
    // whatever is typed replaces the whole description, including the part still visible.
    if (!allBlank(stored)) {
      screen_.printAt(kDescriptionRow, kDescriptionColumn, stored.substr(0, kLineWidth));
      screen_.printAt(kDescriptionRow + 1, kDescriptionColumn, stored.substr(kLineWidth));
    }
    screen_.clearRow(25);
    screen_.printAt(25, 1, "         Enter description and then " + std::string(glyph::kEnter) + " or just " +
                               std::string(glyph::kEnter) + " to bypass          ");
    // Backspace needs the fill character to restore the cell it empties.
    const std::string typed = readDescription(fill[0]);
    screen_.clearRow(kDescriptionRow);
    screen_.clearRow(kDescriptionRow + 1);
    screen_.clearRow(25);
    // A typed space is not an empty entry, so a single space replaces the old description with
    // blanks.
    if (typed.empty()) return std::nullopt;
    std::string description = typed;
    // The input stops at 128 characters, so this only pads; save() relies on each text filling
    // exactly one record.
    description.resize(kRecordBytes, ' ');
    return description;
  }

  // The field input over two rows: 64 characters on row 21, then on row 22.
  std::string readDescription(char fill) {
    // Turns the number of characters typed into a screen position: 0 is row 21, column 9, and 70
    // is row 22, column 15.
    const auto place = [](int length) {
      return std::pair<int, int>{kDescriptionRow + length / kLineWidth, kDescriptionColumn + length % kLineWidth};
    };
    std::string text;
    // Drops keys pressed before the field was ready, which would otherwise become part of the
    // description.
    flushKeys(session_);
    screen_.setCursorVisible(true);
    for (;;) {
      const auto [row, column] = place(static_cast<int>(text.size()));
      screen_.locate(row, column);
      const Key key = session_.keyboard().waitKey();
      if (key.isPlain(keys::kEnter)) break;
      if (key.isPlain(keys::kBackspace)) {
        if (!text.empty()) {
          text.pop_back();
          // Worked out after the last character is gone, so it is the cell of that character.
          const auto [r, c] = place(static_cast<int>(text.size()));
          screen_.setCell(r, c, static_cast<std::uint8_t>(fill));
        }
        continue;
      }
      // Takes the codes 32 to 122 only. Once 128 characters are in, further characters are
      // ignored, while Enter and Backspace are handled above and still work.
      if (key.extended || key.code < 32 || key.code > 122 || static_cast<int>(text.size()) >= kRecordBytes) continue;
      screen_.setCell(row, column, static_cast<std::uint8_t>(key.code));
      text += static_cast<char>(key.code);
    }
    screen_.setCursorVisible(false);
    return text;
  }

  // Writes every description of the category to its record, new ones
  // appended in mnemonic order, then the category's pointers. A write that
  // fails leaves the pointers as they were.
  void save(const CategorySlice& slice, std::vector<int> pointers, const std::vector<std::string>& descriptions) {
    const int n = static_cast<int>(pointers.size()) - 1;
    // Counts on a local copy. If a write fails, records_ keeps its old value and the next save
    // uses the same record numbers again.
    int records = records_;
    try {
      for (int k = 1; k <= n; ++k) {
        // A mnemonic without a description takes up no record.
        if (pointers[k] == 0) continue;
        // With 10 records in the file, the first pending mnemonic gets 11 and the next one 12.
        if (pointers[k] == mnemonic_reference::kPendingRecord) pointers[k] = ++records;
        const std::string& text = descriptions[k];
        file_->writeAt(static_cast<std::uint64_t>(pointers[k] - 1) * kRecordBytes,
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      }
      // Comes before the pointers are stored, so the store does not name a record whose write has
      // yet to fail.
      file_->flush();
    } catch (const DosError& error) {
      showError(error.number(), kPlaceSave);
      return;
    }
    // From here on the new records count as present, and checkedPointer() accepts their numbers.
    records_ = records;
    for (int k = 1; k <= n; ++k) storePointer(slice, k, pointers[k]);
  }

  // Waits for a key before returning, because the caller goes on to draw another screen or leaves
  // the program.
  void showError(int number, int place) {
    errorLine(session_, 23, 10, "ERROR _### HAS OCCURRED AT LINE _###### IN THE MNEMONIC REFERENCE FILE", number, place);
    screen_.printAt(24, 10, "The descriptions were not saved.  Press any key to continue...");
    anyKeyWait(session_);
  }

  // ------------------------------------------------------------ report

  std::string report() {
    // Every description is read before the file is closed.
    std::vector<std::vector<std::string>> descriptions;
    // Built in the order of kCategories, since the printing below pairs both by the same index.
    for (const CategorySlice& slice : kCategories) {
      std::vector<std::string> texts;
      for (int k = 1; k <= static_cast<int>(mnemonics(slice).size()); ++k) {
        const int record = mnemonic_reference::checkedPointer(storedPointer(slice, k), records_);
        // A mnemonic without a description gets a blank text to hold its place, so that position k
        // - 1 still belongs to mnemonic k.
        texts.push_back(record == 0 ? blankText() : readRecord(record));
      }
      descriptions.push_back(std::move(texts));
    }
    closeFile();
    // Called before the report runs, because the settings need the program that follows it. This
    // also clears the caller code when the background menu was the caller.
    const std::string next = leave();
    return runReport(session_, reportSettings(next), [&](ReportFramework& report) {
      report.chooseDestination();
      report.heading({"MNEMONIC REFERENCE TABLE"});
      for (std::size_t i = 0; i < kCategories.size(); ++i) printCategory(report, kCategories[i], descriptions[i]);
      return report.finish();
    });
  }

  ReportSettings reportSettings(const std::string& next) const {
    ReportSettings settings;
    settings.code = "MRT";
    settings.title = "MNEMONIC REFERENCE TABLE";
    settings.title_column = 29;
    settings.exit_program = next;
    settings.destination.first_row = 8;
    settings.destination.confirm = ConfirmQuestion{17, 31, "Correct"};
    settings.destination.file_message_first = "Please wait for the Report to be completed.  It may be";
    settings.destination.screen_legend = "[ANY KEY] = Next page   [F10] = Stop Report and return to Report Menu";
    settings.printer.test_form_feed = true;
    settings.page_line_template = "PAGE&";
    settings.page_line_indent = 69;
    return settings;
  }

  // A category with its described mnemonics; mnemonics that begin with "/"
  // are left out, and a category with no other is not printed.
  void printCategory(ReportFramework& report, const CategorySlice& slice, const std::vector<std::string>& descriptions) {
    std::vector<int> shown;
    for (int k = 1; k <= static_cast<int>(descriptions.size()); ++k) {
      // Stores the mnemonic's number, not its position in the printed list, because the name and
      // the description are both looked up by it.
      if (!mnemonic(slice, k).starts_with('/')) shown.push_back(k);
    }
    if (shown.empty()) return;
    const std::string title(slice.reportTitle);
    // The count matches the three lines that follow: title, underline and empty line.
    report.block(3);
    report.line(blanks(5) + title + blanks(18 - static_cast<int>(title.size())));
    report.line(blanks(5) + std::string(title.size(), '-'));
    report.line();
    for (const int k : shown) {
      const std::string& text = descriptions[static_cast<std::size_t>(k - 1)];
      const std::string first = text.substr(0, kLineWidth);
      // The second half of the record, characters 65 to 128, which was entered on the lower row.
      const std::string second = text.substr(kLineWidth);
      report.block(1);
      // A mnemonic whose first line is blank is printed alone, without the dash.
      report.line(blanks(5) + mnemonic(slice, k) + (allBlank(first) ? std::string() : " - " + first));
      if (!allBlank(second)) report.countedLine(blanks(12) + second);
    }
    // The two empty lines that end the category count on the page, so that
    // no printed page grows past its length.
    report.countedLine();
    report.countedLine();
  }

  // The names take k as it is, counted from 1, unlike the pointers, which need k - 1.
  std::string mnemonic(const CategorySlice& slice, int k) const { return session_.store.get(slice.names.name(k)); }


  // ------------------------------------------------------------ erase

  bool erase() {
    header();
    screen_.printAt(10, 26, "         [ ] Proceed with erasure");
    screen_.printAt(11, 26, "         [ ] Return to Menu");
    screen_.printAt(15, 12, "You may choose to erase the current Mnemonic Reference table");
    screen_.printAt(16, 12, "in case it has become disordered, or it is of no further use.");
    const int row = boxSelect(session_, 10, 11, kMenuBoxColumn, 10);
    markBox(session_, row, kMenuBoxColumn);
    // Left before any pointer or the file has been touched.
    if (row == 11) return false;
    for (const CategorySlice& slice : kCategories) {
      // Clears every place of the category, including those beyond the mnemonics in use, so that
      // no pointer outlives the file.
      for (int k = 1; k <= slice.pointers.count; ++k) storePointer(slice, k, 0);
    }
    // The file must not be open any more when it is removed.
    closeFile();
    if (session_.drives().exists(fileName_)) session_.drives().remove(fileName_);
    // The cleared pointers are a change to the project, so leave() has to take the way through the
    // conformation.
    state_.continuation_code() = mode::CONFORM_THEN_REPORT_MENU;
    return true;
  }

  // ------------------------------------------------------------ leaving

  // Every write was flushed and checked when it was made (a failure was
  // shown then), so closing has nothing left to report.
  void closeFile() {
    // report() and erase() close the file before leave() does so again; the second call finds
    // nothing to do.
    if (!file_) return;
    try {
      file_->close();
    } catch (const DosError&) {
    }
    // Released even when closing failed, so that no second attempt is made on it.
    file_.reset();
  }

  // Back to the background data (a change is conformed on its way to the
  // main menu) or to the report menu (through the conformation when
  // something changed).
  std::string leave() {
    closeFile();
    if (fromBackground()) {
      if (state_.continuation_code() == mode::CONFORM_THEN_REPORT_MENU) {
        // The way back leads through the background data, so the pending conformation is
        // redirected to end at the main menu instead of the report menu.
        state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
      }
      // The caller code has served its purpose here; left standing, it would still mark the
      // background menu as the caller.
      state_.caller_code() = mode::NO_CALLER;
      return "LRKYVN16";
    }
    // The code is only read, not cleared, so it is still set when the next program starts.
    return state_.continuation_code() == mode::CONFORM_THEN_REPORT_MENU ? "LRCONVA5" : "LRMENU40";
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  std::string fileName_;
  std::unique_ptr<OpenFile> file_;
  int records_ = 0;
};

// A new object for each run, so the file handle and the record count do not carry over.
std::string runMnemonicReferenceTable(Session& session) { return MnemonicReferenceTable(session).run(); }

const ProgramRegistration kRegistration{"LRRPTMT1", &runMnemonicReferenceTable};

}  // namespace

}  // namespace lr
