#include "shared/screen_page_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "shared/screen_files.h"
#include "test_support.h"

namespace lr {
namespace {

// The sample page of the shipped screen files: image 28, field table record
// 34 (33 counted from 0), help pages 37 and 38. Its fields:
//   1 (7,25) typed 18 alphameric, required     6 (13,20) box group rows 12..14
//   2 (8,25) typed 9 numeric, required, F1 list 3   7 (14,20)
//   3 (9,25) typed 3 integer, Ins and Del      8 (16,20) single box, left/right 9
//   4 (10,25) reference only, list 5           9 (16,37) single box
//   5 (12,20) box group rows 12..14, no mark -> 5   10 (18,25) typed 6 numeric-first text, Enter -> 1
constexpr int kSampleImage = 28;
constexpr int kSampleTableRecord = 33;
constexpr int kSampleFields = 10;

const screen_files::ScreenFileImages& shippedScreenFiles() {
  static const screen_files::ScreenFileImages files =
      screen_files::buildScreenFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "screens");
  return files;
}

using test::kShade;
const std::string kEnterGlyph = "\x11\xC4\xD9";

class ScreenPageEngineTest : public ::testing::Test {
 protected:
  test::TestMachine m;

  void SetUp() override {
    const auto& files = shippedScreenFiles();
    m.drives.replaceFile("C:LRSCREEN.IMG", files.image);
    m.drives.replaceFile("C:LRSCREEN.TBL", files.fields);
    m.drives.replaceFile("C:LRSCREEN.MSG", files.help);
    m.session.state.entry_mode() = mode::FIRST_ENTRY;
  }

  static PageParameters samplePage(int currentField = 1) {
    PageParameters p;
    p.page = kSampleImage;
    p.current_field = currentField;
    p.field_count = kSampleFields;
    p.first_table_record = kSampleTableRecord;
    p.table_record_count = 1;
    p.help_pages = {37, 38, 0};
    return p;
  }

  void setMnemonics(const store_map::StoreTextArray& names, int list, const std::vector<std::string>& entries) {
    m.session.state.project_header[static_cast<std::size_t>(list)] = static_cast<std::int16_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      m.session.store.put(names.name(static_cast<int>(i) + 1), entries[i]);
    }
  }

  static std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) entries.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
    return entries;
  }

  // Runs the engine once on the sample page from `field` with a key script.
  PageResult runSample(ScreenPageEngine& engine, int field, const std::string& keys) {
    engine.setCurrentField(field);
    m.type(keys);
    return engine.run();
  }
};

TEST_F(ScreenPageEngineTest, LoadPageMarksRequiredFieldsUnlessUpdating) {
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  for (int field = 1; field <= kSampleFields; ++field) {
    EXPECT_EQ(engine.required(field), field == 1 || field == 2) << field;
  }
  EXPECT_FALSE(engine.pageComplete());
  EXPECT_EQ(engine.descriptor(2).reference_list, 3);
  EXPECT_EQ(engine.descriptor(5).groupDefaultField(), 5);

  m.session.state.entry_mode() = mode::UPDATE_ENTRY;
  engine.setPickedReference(4, 3);
  engine.loadPage(samplePage());
  EXPECT_TRUE(engine.pageComplete());
  EXPECT_EQ(engine.pickedReference(4), 0);
}

TEST_F(ScreenPageEngineTest, PaintImageUsesTheAttributeOfTheFirstCell) {
  m.screen.setCell(1, 1, ' ', 0x1E);
  m.screen.printAt(24, 1, "untouched");
  ScreenPageEngine engine{m.session};
  m.screen.locate(3, 7);
  engine.paintImage(kSampleImage);
  EXPECT_EQ(m.row(5), std::string(31, ' ') + "Page Engine Sample");
  EXPECT_EQ(m.row(6), "  " + std::string(76, '\xC4'));
  EXPECT_EQ(m.row(12), "   Tenant type    [ ] Office");
  EXPECT_EQ(m.row(23), "  " + std::string(76, '\xC4'));
  EXPECT_EQ(m.row(24), "untouched");
  EXPECT_EQ(m.screen.cell(5, 40).attr, 0x1E);
  EXPECT_EQ(m.screen.cell(23, 80).attr, 0x1E);
  // The image is written without moving the cursor.
  EXPECT_EQ(m.screen.cursorRow(), 3);
  EXPECT_EQ(m.screen.cursorColumn(), 7);
}

TEST_F(ScreenPageEngineTest, DrawFillWritesTheFillStringOfTypedFieldsOnly) {
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.paintImage(kSampleImage);
  engine.drawFill(1);
  engine.drawFill(3);
  engine.drawFill(4);
  EXPECT_EQ(m.screen.text(7, 25, 19), std::string(18, '\xB1') + " ");
  EXPECT_EQ(m.screen.text(9, 25, 4), "___ ");
  EXPECT_EQ(m.row(10, 25), "");
}

TEST_F(ScreenPageEngineTest, PromptLineNamesWhatTheFieldTakes) {
  const std::string up(1, '\x18');
  const std::string down(1, '\x19');
  struct Case {
    int field;
    std::string prompt;
  };
  const std::vector<Case> cases = {
      {1, "Required Input:Enter 18 alphameric characters"},
      {2, "Required Input:Enter  9 numeric characters, or [F1] to enter by reference"},
      {3, "Enter  3 integer characters, Ins, Del"},
      {4, "Press [F1] to enter by reference"},
      {5, "Locate with " + up + " and " + down + " and select with " + kEnterGlyph},
      {8, "Select with " + kEnterGlyph},
      {10, "Enter  6 alphameric characters"},
  };
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    m.screen.printAt(25, 1, std::string(80, '*'));
    const PageResult r = runSample(engine, c.field, "{ESC}");
    EXPECT_EQ(r.action, PageAction::ESCAPE);
    EXPECT_EQ(m.row(25, 1, 79), c.prompt);
    EXPECT_EQ(m.screen.cell(25, 80).ch, '*');  // only 79 columns are cleared
  }
  // A field whose value was taken is no longer required input; nor is any
  // field while a stored record is updated.
  engine.clearRequired(1);
  EXPECT_EQ(engine.promptText(1), "Enter 18 alphameric characters");
  engine.setRequired(1, true);
  m.session.state.entry_mode() = mode::UPDATE_ENTRY;
  EXPECT_EQ(engine.promptText(1), "Enter 18 alphameric characters");
}

TEST_F(ScreenPageEngineTest, CursorMovesAlongTheFieldLinks) {
  struct Case {
    int from;
    std::string keys;
    int field;
    int row;
    int column;
  };
  const std::vector<Case> cases = {
      {1, "{DOWN}", 2, 8, 25},
      {1, "{DOWN}{DOWN}{UP}", 2, 8, 25},
      {1, "{ENTER}{ENTER}", 3, 9, 25},     // Enter on a typed field goes to the next field
      {10, "{ENTER}", 1, 7, 25},           // ... or to its enter_field
      {2, "{LEFT}", 2, 8, 25},             // left_field names the field itself
      {8, "{RIGHT}", 9, 16, 37},
      {8, "{RIGHT}{RIGHT}", 8, 16, 20},
      {4, "{DOWN}", 5, 12, 20},            // into a group without a mark: its field for no mark
      {9, "{UP}", 5, 12, 20},              // the same from below
      {3, "{DOWN}{ENTER}", 5, 12, 20},     // Enter on a reference-only field goes on too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScreenPageEngine engine{m.session};
    engine.loadPage(samplePage());
    engine.paintImage(kSampleImage);
    const PageResult r = runSample(engine, c.from, c.keys + "{ESC}");
    EXPECT_EQ(r.action, PageAction::ESCAPE);
    EXPECT_EQ(r.field, c.field);
    EXPECT_EQ(engine.currentField(), c.field);
    EXPECT_EQ(m.screen.cursorRow(), c.row);
    EXPECT_EQ(m.screen.cursorColumn(), c.column);
  }
}

TEST_F(ScreenPageEngineTest, ActionCodesOnLeavingKeys) {
  struct Case {
    int field;
    int entryMode;
    std::string keys;
    PageAction action;
  };
  const std::vector<Case> cases = {
      {1, 0, "{UP}", PageAction::UP_FROM_PAGE},  // no completeness check
      {10, 0, "{DOWN}", PageAction::DOWN_FROM_PAGE},
      {2, 0, "{ESC}", PageAction::ESCAPE},
      {2, 0, "{F10}", PageAction::ESCAPE},
      {3, 0, "{INS}", PageAction::INSERT},
      {3, 0, "{DEL}", PageAction::DELETE},
      {1, 0, "{INS}{DEL}{F9}x{BS}{ESC}", PageAction::ESCAPE},  // not allowed here: ignored
      {1, 1, "{PGDN}", PageAction::PAGE_DOWN},
      {1, 1, "{PGUP}", PageAction::PAGE_UP},
      {1, 1, "{HOME}", PageAction::HOME},
      {1, 1, "{END}", PageAction::END},
      {1, 1, "{CTRLEND}{ESC}", PageAction::ESCAPE},  // Ctrl-End counts on page 1 only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    m.session.state.entry_mode() = static_cast<std::int16_t>(c.entryMode);
    ScreenPageEngine engine{m.session};
    engine.loadPage(samplePage());
    const PageResult r = runSample(engine, c.field, c.keys);
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.field, c.field);
    EXPECT_EQ(m.keyboard.remaining(), 0u);
  }
}

TEST_F(ScreenPageEngineTest, PageLeavingKeysWaitUntilThePageIsComplete) {
  for (const std::string key : {"{PGDN}", "{PGUP}", "{HOME}", "{END}"}) {
    SCOPED_TRACE(key);
    ScreenPageEngine engine{m.session};
    engine.loadPage(samplePage());
    const int bells = m.screen.bellCount();
    const PageResult refused = runSample(engine, 3, key + "{ESC}");
    EXPECT_EQ(refused.action, PageAction::ESCAPE);
    EXPECT_EQ(m.row(25), "  That key not allowed until this page is complete.");
    EXPECT_EQ(m.screen.bellCount(), bells + 1);
    EXPECT_EQ(m.screen.cursorRow(), 9);
    EXPECT_EQ(m.screen.cursorColumn(), 25);

    engine.clearRequired(1);
    EXPECT_EQ(runSample(engine, 3, key + "{ESC}").action, PageAction::ESCAPE);  // field 2 still open
    engine.clearRequired(2);
    EXPECT_NE(runSample(engine, 3, key).action, PageAction::ESCAPE);
  }
}

TEST_F(ScreenPageEngineTest, LineEditorKeepsToTheFieldsCharacterClass) {
  struct Case {
    int field;
    std::string keys;
    std::string text;
    double number;
  };
  const std::vector<Case> cases = {
      {2, "1/2{ENTER}", "12", 12},           // "/" is not numeric
      {2, "-1.5{ENTER}", "-1.5", -1.5},
      {2, "A5{ENTER}", "5", 5},              // a letter cannot start a number
      {2, "1234567890{ENTER}", "123456789", 123456789},  // 9 characters at most
      {3, ".1.5{ENTER}", "15", 15},          // integers take digits and "-" only
      {3, "-7{ENTER}", "-7", -7},
      {1, "12A{ENTER}", "12A", 0},           // a letter makes an alphameric text no number
      {1, "12 {ENTER}", "12 ", 12},
      {1, " X{ENTER}", " X", 0},             // a blank may start a text
      {1, "\"A\"B{ENTER}", "\"AB", 0},       // a double quote only as the first character
      {1, "AB{BS}C{ENTER}", "AC", 0},
      {1, "A{BS}{BS}B{ENTER}", "B", 0},
      {10, "A5 YRS{ENTER}", "5 YRS", 5},     // numeric-first text starts like a number
      {10, ".5x\"{ENTER}", ".5x", 0.5},
  };
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const PageResult r = runSample(engine, c.field, c.keys);
    ASSERT_EQ(r.action, PageAction::ENTERED);
    EXPECT_EQ(r.entry_kind, EntryKind::TYPED_VALUE);
    EXPECT_EQ(r.field, c.field);
    EXPECT_EQ(r.entered(), c.text);
    EXPECT_EQ(r.text.size(), 36u);
    EXPECT_EQ(r.text, c.text + std::string(36 - c.text.size(), ' '));
    EXPECT_DOUBLE_EQ(r.number, c.number);
  }
}

TEST_F(ScreenPageEngineTest, LineEditorDrawsTheEntryOverTheFill) {
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.paintImage(kSampleImage);
  EXPECT_EQ(runSample(engine, 1, "AB{BS}{ESC}").action, PageAction::ESCAPE);
  EXPECT_EQ(m.screen.text(7, 25, 19), "A" + std::string(17, '\xB1') + " ");
  EXPECT_EQ(runSample(engine, 3, "4{ESC}").action, PageAction::ESCAPE);
  EXPECT_EQ(m.screen.text(9, 25, 4), "4__ ");
}

TEST_F(ScreenPageEngineTest, EmptyEntryOnlyWhereTheFieldMayStayEmpty) {
  {
    // A required field waits for a character.
    ScreenPageEngine engine{m.session};
    engine.loadPage(samplePage());
    const PageResult r = runSample(engine, 1, "A{BS}{ENTER}{ENTER}B{ENTER}");
    EXPECT_EQ(r.action, PageAction::ENTERED);
    EXPECT_EQ(r.entered(), "B");
  }
  {
    // An optional field takes the empty entry, and the engine goes on at the field.
    ScreenPageEngine engine{m.session};
    engine.loadPage(samplePage());
    const PageResult r = runSample(engine, 3, "5{BS}{ENTER}{ESC}");
    EXPECT_EQ(r.action, PageAction::ESCAPE);
    EXPECT_EQ(r.field, 3);
    EXPECT_EQ(m.screen.cursorColumn(), 25);
  }
  {
    // Updating, an empty entry keeps the stored value of any field.
    m.session.state.entry_mode() = mode::UPDATE_ENTRY;
    ScreenPageEngine engine{m.session};
    engine.loadPage(samplePage());
    const PageResult r = runSample(engine, 1, "A{BS}{ENTER}{ESC}");
    EXPECT_EQ(r.action, PageAction::ESCAPE);
    EXPECT_EQ(r.field, 1);
  }
}

TEST_F(ScreenPageEngineTest, BoxGroupMarksOneRowAndIsEnteredAtItsMark) {
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.paintImage(kSampleImage);
  m.screen.setCell(14, 20, 'X');

  // Starting in the group finds the marked row; Up then moves to the row above.
  PageResult r = runSample(engine, 6, "{UP}{ENTER}");
  EXPECT_EQ(r.action, PageAction::ENTERED);
  EXPECT_EQ(r.entry_kind, EntryKind::GROUP_BOX);
  EXPECT_EQ(r.field, 6);
  EXPECT_EQ(m.screen.text(12, 19, 3), "[ ]");
  EXPECT_EQ(m.screen.text(13, 19, 3), "[X]");
  EXPECT_EQ(m.screen.text(14, 19, 3), "[ ]");

  // Moving inside the group goes row by row ...
  r = runSample(engine, 6, "{UP}{ESC}");
  EXPECT_EQ(r.field, 5);
  // ... and coming in from another field lands on the marked box.
  r = runSample(engine, 4, "{DOWN}{ESC}");
  EXPECT_EQ(r.field, 6);
  EXPECT_EQ(m.screen.cursorRow(), 13);
  r = runSample(engine, 8, "{UP}{ESC}");
  EXPECT_EQ(r.field, 6);
}

TEST_F(ScreenPageEngineTest, SingleBoxIsMarkedWithEnter) {
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.paintImage(kSampleImage);
  const PageResult r = runSample(engine, 9, "{ENTER}");
  EXPECT_EQ(r.action, PageAction::ENTERED);
  EXPECT_EQ(r.entry_kind, EntryKind::SINGLE_BOX);
  EXPECT_EQ(r.field, 9);
  EXPECT_EQ(m.screen.text(16, 36, 3), "[X]");
  EXPECT_EQ(m.screen.text(16, 19, 3), "[ ]");
}

TEST_F(ScreenPageEngineTest, F1PicksAMnemonicForATypedField) {
  setMnemonics(store_map::kMarketRateNames, 3, {"MR01", "MR02", "MR03"});
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.paintImage(kSampleImage);
  engine.drawFill(2);

  // The list as shown while a pick runs.
  m.type("{F1}");
  EXPECT_THROW(runSample(engine, 2, ""), KeyScriptExhausted);
  EXPECT_EQ(m.row(4, 66), "Available Refs:");
  EXPECT_EQ(m.screen.text(5, 67, 4), "MR01");
  EXPECT_EQ(m.screen.text(6, 67, 4), "MR02");
  EXPECT_EQ(m.screen.text(7, 67, 4), "MR03");
  EXPECT_EQ(m.screen.text(8, 67, 4), "Exit");
  EXPECT_EQ(m.row(25), "  For selection, position cursor next to reference with \x18\x19\x1B or \x1A, and then " + kEnterGlyph);
  EXPECT_EQ(m.screen.cursorRow(), 5);
  EXPECT_EQ(m.screen.cursorColumn(), 67);

  // The page again, as before that pick (which the script left open).
  m.screen.clearRow(4);
  engine.paintImage(kSampleImage);
  engine.drawFill(2);
  const PageResult r = runSample(engine, 2, "{F1}{DOWN}{ENTER}");
  EXPECT_EQ(r.action, PageAction::ENTERED);
  EXPECT_EQ(r.entry_kind, EntryKind::REFERENCE);
  EXPECT_EQ(r.reference, 2);
  EXPECT_EQ(r.field, 2);
  EXPECT_EQ(engine.pickedReference(2), 2);
  // Right-aligned in the field's nine characters.
  EXPECT_EQ(m.screen.text(8, 25, 9), "     MR02");
  // The list area shows again what the list covered (the page's rule on
  // row 6, blanks elsewhere), row 25 is cleared, the cursor is back at the
  // field.
  for (int row = 4; row <= 8; ++row) {
    EXPECT_EQ(m.row(row, 66), row == 6 ? std::string(13, '\xC4') : "") << row;
  }
  EXPECT_EQ(m.row(25), "");
  EXPECT_EQ(m.screen.cursorRow(), 8);
  EXPECT_EQ(m.screen.cursorColumn(), 25);

  // A typed field always starts the list on its first entry.
  EXPECT_EQ(runSample(engine, 2, "{F1}{ENTER}").reference, 1);
}

TEST_F(ScreenPageEngineTest, F1ExitOrAnEmptyListGivesNoValue) {
  setMnemonics(store_map::kMarketRateNames, 3, {"MR01", "MR02", "MR03"});
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.drawFill(2);
  PageResult r = runSample(engine, 2, "{F1}{UP}{ENTER}{ESC}");
  EXPECT_EQ(r.action, PageAction::ESCAPE);
  EXPECT_EQ(r.field, 2);
  EXPECT_EQ(engine.pickedReference(2), 0);
  EXPECT_EQ(m.screen.text(8, 25, 9), std::string(9, '\xB1'));
  EXPECT_EQ(m.row(25), "Required Input:Enter  9 numeric characters, or [F1] to enter by reference");

  // No growth rates: "None", and the same field again.
  r = runSample(engine, 4, "{F1}{ESC}");
  EXPECT_EQ(r.action, PageAction::ESCAPE);
  EXPECT_EQ(r.field, 4);
  EXPECT_EQ(m.row(4, 66), "Available Refs:");
  EXPECT_EQ(m.row(5, 72), "None");

  // F1 on a field without a list does nothing.
  r = runSample(engine, 1, "{F1}{ESC}");
  EXPECT_EQ(r.action, PageAction::ESCAPE);
  EXPECT_EQ(m.keyboard.remaining(), 0u);
}

TEST_F(ScreenPageEngineTest, ReferenceOnlyFieldReopensOnItsLastPick) {
  setMnemonics(store_map::kGrowthRateNames, 5, numbered("GR", 5));
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  PageResult r = runSample(engine, 4, "{F1}{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(r.reference, 3);
  EXPECT_EQ(m.screen.text(10, 25, 4), "GR03");  // written as it is: the width is the list number
  r = runSample(engine, 4, "{F1}{DOWN}{ENTER}");
  EXPECT_EQ(r.reference, 4);
}

TEST_F(ScreenPageEngineTest, ReferenceListOfEighteenEntriesTakesTwoColumns) {
  setMnemonics(store_map::kGrowthRateNames, 5, numbered("G0", 18));
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  m.type("{F1}");
  EXPECT_THROW(runSample(engine, 4, ""), KeyScriptExhausted);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(m.screen.text(4 + i, 67, 4), numbered("G0", 17)[i - 1]) << i;
  EXPECT_EQ(m.screen.text(5, 72, 4), "G018");
  EXPECT_EQ(m.screen.text(6, 72, 4), "Exit");
  EXPECT_EQ(m.row(7, 72), "");
}

TEST_F(ScreenPageEngineTest, ReferencePickerWrapsAtTheEdges) {
  const std::vector<std::string> eighteen = numbered("G0", 18);
  struct Case {
    int start;
    std::string keys;
    int picked;
  };
  const std::vector<Case> cases = {
      {0, "{ENTER}", 1},
      {0, "{UP}{ENTER}", 0},                // above the first entry: "Exit"
      {0, "{UP}{UP}{ENTER}", 18},
      {0, "{RIGHT}{ENTER}", 18},
      {0, "{RIGHT}{RIGHT}{ENTER}", 2},      // beyond the last column: next row of the first
      {0, "{DOWN}{RIGHT}{ENTER}", 0},       // onto "Exit"
      {0, "{DOWN}{DOWN}{RIGHT}{ENTER}", 4}, // never onto the empty cell after "Exit"
      {0, "{LEFT}{ENTER}", 0},
      {0, "{DOWN}{LEFT}{ENTER}", 18},
      {0, "{DOWN}{DOWN}{LEFT}{ENTER}", 0},
      {18, "{ENTER}", 18},
      {18, "{DOWN}{DOWN}{ENTER}", 1},       // below "Exit" to the first entry
      {17, "{DOWN}{ENTER}", 18},            // from the foot of a column to the head of the next
      {18, "{UP}{ENTER}", 17},
      {5, "{DOWN}{ENTER}", 6},
      {99, "{ENTER}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + c.keys);
    m.type(c.keys);
    EXPECT_EQ(pickReference(m.session, eighteen, c.start), c.picked);
  }
  m.screen.locate(3, 9);
  m.type("{ENTER}");
  EXPECT_EQ(pickReference(m.session, {}, 0), 0);
  EXPECT_EQ(m.keyboard.remaining(), 1u);  // an empty list returns at once
  EXPECT_EQ(m.screen.cursorRow(), 3);
  EXPECT_EQ(m.screen.cursorColumn(), 9);
}

TEST_F(ScreenPageEngineTest, StoreListsAreHeldToTheirSize) {
  m.session.state.project_header[4] = 12;  // area measures: 10 at most
  m.session.store.put(store_map::kAreaMeasureNames.name(10), "AM10");
  const auto areas = storeReferenceEntries(m.session, 4);
  ASSERT_EQ(areas.size(), 10u);
  EXPECT_EQ(areas[9], "AM10");
  m.session.state.project_header[2] = -3;
  EXPECT_TRUE(storeReferenceEntries(m.session, 2).empty());
  m.session.state.project_header[7] = 2;
  m.session.store.put(store_map::kGlobalRecoveryNames.name(1), "GL01");
  m.session.store.put(store_map::kGlobalRecoveryNames.name(2), "GL02");
  m.session.store.put(store_map::kGlobalRecoveryNames.name(3), "GL03");
  EXPECT_EQ(storeReferenceEntries(m.session, 7), (std::vector<std::string>{"GL01", "GL02"}));
  m.session.state.project_header[6] = 4;
  EXPECT_TRUE(storeReferenceEntries(m.session, 6).empty());  // not a reference list
}

TEST_F(ScreenPageEngineTest, F8ShowsTheHelpPagesInTurnOnTheSecondVideoPage) {
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  engine.paintImage(kSampleImage);
  const std::string page0Row5 = m.screen.text(5);

  // While the first help page waits for a key.
  m.type("{F8}");
  EXPECT_THROW(runSample(engine, 2, ""), KeyScriptExhausted);
  EXPECT_EQ(m.screen.activePage(), 1);
  EXPECT_EQ(m.screen.visiblePage(), 1);
  EXPECT_EQ(m.row(1), " LEASORIA +gold" + std::string(51, ' ') + "Project:");
  EXPECT_EQ(m.row(2, 26), "       TENANT HELP SCREEN");
  EXPECT_EQ(m.row(6), "   This page shows one input position of every kind:");
  EXPECT_EQ(m.row(25), "           Press any key to continue...Press Esc to return from HELP");
  EXPECT_EQ(m.screen.cursorRow(), 25);
  EXPECT_EQ(m.screen.cursorColumn(), 71);
  EXPECT_EQ(m.screen.cell(6, 4).attr, 0x17);  // white on blue
  EXPECT_EQ(m.screen.border(), 9);

  // Any key shows the next page; after the last the page comes back unchanged.
  m.screen.setActivePage(0);
  m.screen.setVisiblePage(0);
  m.screen.setAttribute(0x07);
  m.screen.setBorder(0);
  const PageResult r = runSample(engine, 2, "{F8}{ENTER}{ENTER}{ESC}");
  EXPECT_EQ(r.action, PageAction::ESCAPE);
  EXPECT_EQ(m.screen.activePage(), 0);
  EXPECT_EQ(m.screen.visiblePage(), 0);
  EXPECT_EQ(m.screen.text(5), page0Row5);
  EXPECT_EQ(m.screen.cursorRow(), 8);
  EXPECT_EQ(m.screen.cursorColumn(), 25);
  EXPECT_EQ(m.screen.attribute(), 0x07);
  EXPECT_EQ(m.screen.border(), 0);
  const auto help = [&](int row) {
    std::string t;
    for (int c = 1; c <= 80; ++c) t += static_cast<char>(m.screen.cellOn(1, row, c).ch);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  EXPECT_EQ(help(6), "   Moving around the page:");

  // Esc ends the help at once.
  runSample(engine, 2, "{F8}{ESC}{ESC}");
  EXPECT_EQ(help(6), "   This page shows one input position of every kind:");
  EXPECT_EQ(m.keyboard.remaining(), 0u);
}

TEST_F(ScreenPageEngineTest, HelpOnAMonochromeDisplayOnlyBeeps) {
  m.screen.setMonochrome(true);
  ScreenPageEngine engine{m.session};
  engine.loadPage(samplePage());
  const int bells = m.screen.bellCount();
  const PageResult r = runSample(engine, 1, "{F8}{ESC}");
  EXPECT_EQ(r.action, PageAction::ESCAPE);
  EXPECT_EQ(m.screen.bellCount(), bells + 1);
  EXPECT_EQ(m.screen.cellOn(1, 2, 33).ch, ' ');
  EXPECT_EQ(m.screen.activePage(), 0);
}

TEST_F(ScreenPageEngineTest, RowOverridePlacesTheFirstCursorOnly) {
  ScreenPageEngine engine{m.session};
  PageParameters p = samplePage(1);
  p.row_override = 11;
  engine.loadPage(p);
  m.type("");
  EXPECT_THROW(engine.run(), KeyScriptExhausted);
  EXPECT_EQ(m.screen.cursorRow(), 11);
  EXPECT_EQ(m.screen.cursorColumn(), 25);
  m.type("{DOWN}{UP}{ESC}");
  engine.run();
  EXPECT_EQ(m.screen.cursorRow(), 7);
}

// A page drawn in code: two typed fields of its own on page 1.
std::vector<FieldDescriptor> drawnPage() {
  FieldDescriptor first;
  first.row = 6;
  first.column = 30;
  first.up_field = 0;
  first.down_field = 2;
  first.left_field = 1;
  first.right_field = 2;
  first.kind = 0;
  first.width = 4;
  first.optional = 0;
  first.data_type = 1;
  FieldDescriptor second = first;
  second.row = 7;
  second.up_field = 1;
  second.down_field = 0;
  second.left_field = 1;
  second.right_field = 2;
  second.optional = 1;
  second.ins_del = 2;
  return {first, second};
}

TEST_F(ScreenPageEngineTest, PageDrawnInCodeRunsOnItsOwnTable) {
  ScreenPageEngine engine{m.session};
  PageParameters p;
  p.page = 1;
  p.field_count = 0;  // every field of the table
  engine.loadPage(p, drawnPage());
  EXPECT_EQ(engine.fieldCount(), 2);
  EXPECT_TRUE(engine.required(1));
  EXPECT_FALSE(engine.required(2));

  // Enter after the last field wraps to field 1.
  m.type("{DOWN}{ENTER}{ESC}");
  PageResult r = engine.run();
  EXPECT_EQ(r.field, 1);
  EXPECT_EQ(m.row(25), "Required Input:Enter  4 numeric characters" + std::string(18, ' ') +
                           "[Ctrl-End]=Renewals");

  // Ctrl-End on page 1 leaves only a complete page.
  m.type("{CTRLEND}{ESC}");
  EXPECT_EQ(engine.run().action, PageAction::ESCAPE);
  EXPECT_EQ(m.row(25), "  That key not allowed until this page is complete.");
  m.type("7.5{ENTER}");
  r = engine.run();
  EXPECT_EQ(r.action, PageAction::ENTERED);
  EXPECT_FLOAT_EQ(static_cast<float>(r.number), 7.5f);
  engine.clearRequired(1);
  m.type("{CTRLEND}");
  EXPECT_EQ(engine.run().action, PageAction::RENEWALS);

  engine.setCurrentField(2);
  m.type("{INS}{DEL}");
  EXPECT_EQ(engine.run().action, PageAction::DELETE);
}

TEST_F(ScreenPageEngineTest, StyleOfAnotherProgram) {
  PageEngineStyle style;
  style.help_title = "GLOBAL RECOVERY HELP SCREEN";
  style.home_needs_complete_page = false;
  style.renewals_on_first_page = false;
  style.refusal_text = [](PageAction action) -> std::string {
    switch (action) {
      case PageAction::PAGE_DOWN:
        return "    [PgDn] Not allowed until this page is complete.";
      case PageAction::PAGE_UP:
        return "    [PgUp] Not allowed until this page is complete.";
      default:
        return "     [End] Not allowed until this page is complete.";
    }
  };
  style.reference_entries = [](int list) {
    return list == 3 ? std::vector<std::string>{"GRI ", "EGI ", "NOI ", "CF  ", "NCF "} : std::vector<std::string>{};
  };
  ScreenPageEngine engine{m.session, style};
  PageParameters p = samplePage(2);
  p.page = 1;
  engine.loadPage(p);
  m.type("{PGUP}{ESC}");
  engine.run();
  EXPECT_EQ(m.row(25), "    [PgUp] Not allowed until this page is complete.");
  m.type("{END}{ESC}");
  engine.run();
  EXPECT_EQ(m.row(25), "     [End] Not allowed until this page is complete.");
  m.type("{CTRLEND}{ESC}");
  engine.run();
  EXPECT_EQ(m.row(25).find("[Ctrl-End]"), std::string::npos);  // no renewals key on page 1
  m.type("{HOME}");
  EXPECT_EQ(engine.run().action, PageAction::HOME);
  m.type("{F1}{DOWN}{DOWN}{DOWN}{ENTER}");
  const PageResult r = engine.run();
  EXPECT_EQ(r.reference, 4);
  EXPECT_EQ(m.screen.text(8, 25, 9), "     CF  ");
  m.type("{F8}");
  EXPECT_THROW(engine.run(), KeyScriptExhausted);
  EXPECT_EQ(m.row(2, 26), "GLOBAL RECOVERY HELP SCREEN");
}

}  // namespace
}  // namespace lr
