// LRKYV10: the classification groups and cost centers. Maintains the project's three code tables (primary and
// secondary classification codes, cost centers): a code number and an 18-character name per entry, which tenants
// refer to by position.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Edits three tables of numbered names through one editor, driven by a descriptor that ties a
// title to two store arrays and the accessor of a count. The menu picks a descriptor; the editor
// copies the whole table out of the store, works on the copy and writes numbers, names and count
// back when F10 is pressed. Entries 1 to count are in use, and the count grows by one when the
// entry after the last is filled. Entries are numbered from 1, but the copy is indexed from 0.
struct CodeTable {
  std::string_view title;
  StoreArray<std::int16_t> numbers;
  store_map::StoreTextArray names;
  std::int16_t& (SharedState::*count)();
};

// The order must match the menu rows: choices 1 to 3 select index 0 to 2, and kExitChoice is the
// number after them.
const std::array<CodeTable, 3> kTables{{
    {"PRIMARY CLASSIFICATION GROUP", store_map::kPrimaryClassNumbers, store_map::kPrimaryClassNames,
     &SharedState::primary_class_count},
    {"SECONDARY CLASSIFICATION GROUP", store_map::kSecondaryClassNumbers, store_map::kSecondaryClassNames,
     &SharedState::secondary_class_count},
    {"COST CENTERS", store_map::kCostCenterNumbers, store_map::kCostCenterNames, &SharedState::cost_center_count},
}};

constexpr int kMenuFirstRow = 5;
constexpr int kMenuBoxColumn = 28;
constexpr int kExitChoice = 4;

constexpr int kFirstListRow = 5;
// The list takes rows 5 to 21, which leaves row 22 for messages; clearing that row therefore never
// wipes an entry.
constexpr int kRowsPerColumn = 17;
constexpr int kFirstListColumn = 3;
constexpr int kListColumnWidth = 26;
// Five digits and one blank: the name field must start where kEntryTemplate puts the name.
constexpr int kNameOffset = 6;
constexpr int kNumberWidth = 5;
constexpr int kNameWidth = 18;
constexpr int kMessageRow = 22;
constexpr int kMessageColumn = 22;

// Code numbers are stored as 16-bit integers.
constexpr int kLargestCode = std::numeric_limits<std::int16_t>::max();

constexpr std::string_view kEntryTemplate = "##### \\                \\";

// The double quote is refused in names; an empty entry always keeps what is
// stored, so that every entry can be bypassed.
constexpr FieldInputRules kFieldRules{CharClass::Printable, "\"", true};

enum class FieldEnd { Entered, Home, Exit };

// The number is wider than its stored form; editEntry refuses a typed number above kLargestCode
// before it gets here.
struct Entry {
  int number = 0;
  std::string name;
};

class ClassificationCodes {
 public:
  explicit ClassificationCodes(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()) {}

  std::string run() {
    capsLockForce(session_);
    for (;;) {
      const int choice = menu();
      if (choice == kExitChoice) return "LRKYVT18";
      edit(kTables[static_cast<std::size_t>(choice - 1)]);
    }
  }

 private:
  // Turns the row of the chosen box into a choice from 1 to 4: row 7 gives 7 - 5 + 1 = 3, the cost
  // centers.
  int menu() {
    screenHeader(session_, "CLASSIFICATION GROUPS AND COST CENTERS", 2, 22);
    screen_.printAt(kMenuFirstRow, 20, "Update [ ] Primary Classification Group");
    screen_.printAt(kMenuFirstRow + 1, 20, "       [ ] Secondary Classification Group");
    screen_.printAt(kMenuFirstRow + 2, 20, "       [ ] Cost Centers");
    screen_.printAt(kMenuFirstRow + 3, 20, "       [ ] Exit to Tenant Modification Menu");
    promptLine(session_);
    const int row = boxSelect(session_, kMenuFirstRow, kMenuFirstRow + 3, kMenuBoxColumn, kMenuFirstRow);
    markBox(session_, row, kMenuBoxColumn);
    return row - kMenuFirstRow + 1;
  }

  // ----------------------------------------------------------- one table

  // Edits a table until F10 stores it. New entries are added one after the
  // other: the cursor reaches the first unused entry and then goes back to
  // entry 1, so that no entry without a number ever lies inside the count.
  void edit(const CodeTable& table) {
    const int max = table.names.count;
    // Unused entries are copied too, so that store() can write every position back, those never
    // filled just as they were read.
    std::vector<Entry> entries(static_cast<std::size_t>(max));
    for (int e = 1; e <= max; ++e) {
      entries[static_cast<std::size_t>(e - 1)] = {session_.store.get(store_map::element(table.numbers, e)),
                                                  session_.store.get(table.names.name(e))};
    }
    // The count limits the indexing into entries, so a stored value outside 0 to max is pulled
    // into that range first.
    int count = std::clamp<int>((state_.*table.count)(), 0, max);

    drawTable(table, entries, count);
    int e = 1;
    for (;;) {
      switch (editEntry(entries, e, count)) {
        case FieldEnd::Home:
          // The redraw removes what was typed into the interrupted entry, which never reached
          // entries.
          drawList(entries, count);
          e = 1;
          // Goes on with the for loop and skips the advance below, so that e stays 1.
          continue;
        case FieldEnd::Exit:
          // Finished entries are stored; the one being typed when F10 came is dropped.
          store(table, entries, count);
          return;
        case FieldEnd::Entered:
          break;
      }
      // editEntry may have raised count. With count 3 and max 20, bypassing entry 4 leads back to
      // 1, while filling it makes count 4 and moves on to entry 5.
      const int lastReachable = std::min(count + 1, max);
      e = e >= lastReachable ? 1 : e + 1;
    }
  }

  void drawTable(const CodeTable& table, const std::vector<Entry>& entries, int count) {
    // Centers the title on 80 columns: the 12 characters of COST CENTERS start at (80 - 12) / 2 +
    // 1 = 35.
    screenHeader(session_, table.title, 2, (80 - static_cast<int>(table.title.size())) / 2 + 1);
    screen_.printAt(24, 22, "Enter number and name or " + std::string(glyph::kEnter) + " to bypass");
    screen_.printAt(25, 27, "[F9] = Home     [F10] = Exit");
    drawList(entries, count);
  }

  // Entries run down a column before the next one starts: entry 20 stands in row 5 + 19 % 17 = 7
  // and column 3 + 26 * 1 = 29.
  static int rowOf(int e) { return kFirstListRow + (e - 1) % kRowsPerColumn; }
  static int columnOf(int e) { return kFirstListColumn + kListColumnWidth * ((e - 1) / kRowsPerColumn); }

  void drawList(const std::vector<Entry>& entries, int count) {
    for (int e = 1; e <= static_cast<int>(entries.size()); ++e) drawEntry(entries, e, count);
  }

  void drawEntry(const std::vector<Entry>& entries, int e, int count) {
    const Entry& entry = entries[static_cast<std::size_t>(e - 1)];
    const std::string text = e <= count ? formatTemplate(kEntryTemplate, entry.number, entry.name)
                                        : fillField(session_, 0, kNumberWidth) + " " + fillField(session_, 0, kNameWidth);
    screen_.printAt(rowOf(e), columnOf(e), text);
  }

  void showMessage(std::string_view text) {
    screen_.bell();
    screen_.clearRow(kMessageRow);
    screen_.printAt(kMessageRow, kMessageColumn, text);
  }

  // The number and then the name of entry e. An unused entry whose number is
  // bypassed stays unused; a used one keeps what it has.
  FieldEnd editEntry(std::vector<Entry>& entries, int e, int& count) {
    // Nothing is written through this reference until both fields have ended normally, so F9 or
    // F10 in the name field also drops a number just accepted.
    Entry& entry = entries[static_cast<std::size_t>(e - 1)];
    const bool used = e <= count;
    const int fill = used ? 1 : 0;
    const int row = rowOf(e);
    const int column = columnOf(e);

    std::optional<int> number;
    for (;;) {
      FieldEnd end = FieldEnd::Entered;
      screen_.locate(row, column);
      const FieldEntry typed = input(kNumberWidth, fill, CharClass::Digits, end);
      if (end != FieldEnd::Entered) return end;
      // A bypassed used entry goes on to its name with number unset, which later leaves the stored
      // number alone.
      if (typed.empty()) {
        drawEntry(entries, e, count);
        if (!used) return FieldEnd::Entered;
        break;
      }
      // A field of five digits gives at most 99999, which fits a long; zero and anything a 16-bit
      // number cannot hold are refused below.
      const long value = std::stol(typed.entered());
      if (value <= 0 || value > kLargestCode) {
        showMessage("Enter a code number from 1 to 32767");
      } else if (numberInUse(entries, count, e, static_cast<int>(value))) {
        showMessage("That code number is already in this table");
      } else {
        number = static_cast<int>(value);
        break;
      }
      // Reached only after a refused number: the field is emptied and asked again, with the
      // message left standing.
      screen_.printAt(row, column, fillField(session_, fill, kNumberWidth));
    }
    screen_.clearRow(kMessageRow);
    if (number) {
      screen_.printAt(row, column, formatTemplate("#####", *number));
    }

    FieldEnd end = FieldEnd::Entered;
    screen_.locate(row, column + kNameOffset);
    const FieldEntry name = input(kNameWidth, fill, CharClass::Printable, end);
    if (end != FieldEnd::Entered) return end;
    // An unused position may still hold text read from the store; without this reset a bypassed
    // name would bring it back.
    if (!used) entry = Entry{};
    if (number) entry.number = *number;
    if (!name.empty()) entry.name = name.entered();
    // edit() leads no further than count + 1, so this adds exactly one entry and leaves no gap.
    if (e > count) count = e;
    drawEntry(entries, e, count);
    return FieldEnd::Entered;
  }

  // True when a used entry other than e has the number.
  static bool numberInUse(const std::vector<Entry>& entries, int count, int e, int number) {
    // Stops at count, so numbers left in unused positions do not block a new entry.
    for (int other = 1; other <= count; ++other) {
      if (other != e && entries[static_cast<std::size_t>(other - 1)].number == number) return true;
    }
    return false;
  }

  // The key trap reports F9 and F10 through end. The caller sets end to Entered beforehand and
  // must test it before using the returned text.
  FieldEntry input(int length, int fill, CharClass charClass, FieldEnd& end) {
    FieldInputContext context;
    context.keyTrap = [&end](const Key& key) {
      if (key.isScan(keys::kF9)) {
        end = FieldEnd::Home;
        return true;
      }
      if (key.isScan(keys::kF10)) {
        end = FieldEnd::Exit;
        return true;
      }
      return false;
    };
    return fieldInput(session_, length, fill, charClass, kFieldRules, context);
  }

  void store(const CodeTable& table, const std::vector<Entry>& entries, int count) {
    for (int e = 1; e <= static_cast<int>(entries.size()); ++e) {
      const Entry& entry = entries[static_cast<std::size_t>(e - 1)];
      session_.store.put(store_map::element(table.numbers, e), entry.number);
      session_.store.put(table.names.name(e), entry.name);
    }
    (state_.*table.count)() = static_cast<std::int16_t>(count);
    // Set on each F10, whether or not an entry was changed.
    state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
};

std::string runClassificationCodes(Session& session) { return ClassificationCodes(session).run(); }

const ProgramRegistration kRegistration{"LRKYV10", &runClassificationCodes};

}  // namespace

}  // namespace lr
