#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/screen_files.h"
#include "shared/session.h"

// The table-driven engine of the input pages: it moves the cursor between
// the fields of a page's field table, runs the line editor, opens the
// reference lists and the help pages, and hands every event that the page
// must decide on back to the page's own code as a PageAction.
namespace lr {

// What run() hands back to the page.
enum class PageAction {
  ENTERED = 1,          // a field was entered (see EntryKind)
  PAGE_DOWN = 2,        // PgDn on a complete page
  PAGE_UP = 3,          // PgUp on a complete page
  HOME = 4,             // Home on a complete page
  END = 5,              // End on a complete page
  ESCAPE = 6,           // Esc or F10, also Esc inside the line editor
  INSERT = 7,           // Ins on a field that allows it
  DELETE = 8,           // Del on a field that allows it
  UP_FROM_PAGE = 9,     // Up on a field without up_field
  DOWN_FROM_PAGE = 10,  // Down on a field without down_field
  RENEWALS = 11,        // Ctrl-End on page 1, page complete
};

// How a field was entered (with PageAction::ENTERED).
enum class EntryKind { TYPED_VALUE = 0, GROUP_BOX = 1, REFERENCE = 2, SINGLE_BOX = 4 };

// The parameters a page sets before it calls the engine.
struct PageParameters {
  int page = 0;                      // image record (from 1); page 1 offers Ctrl-End
  int current_field = 1;
  int field_count = 0;
  int first_table_record = 0;        // first LRSCREEN.TBL record, counted from 0
  int table_record_count = 1;
  std::array<int, 3> help_pages{};   // help pages shown by F8 in turn; a 0 ends the list
  int row_override = 0;              // row of the first cursor placement; 0 = the field's row
};

// The outcome of one run().
struct PageResult {
  PageAction action = PageAction::ESCAPE;
  EntryKind entry_kind = EntryKind::TYPED_VALUE;
  int field = 0;            // the current field when run() returned
  std::string text;         // typed value: the 36-character buffer (entered characters, then blanks)
  int length = 0;           // typed value: characters entered
  double number = 0;        // typed value: the number the text spells
  int reference = 0;        // reference picked: entry number (1..)

  std::string entered() const { return text.substr(0, static_cast<std::size_t>(length)); }
};

// Where a program's copy of the engine differs from the tenant program's.
struct PageEngineStyle {
  // Title of the help screen at row 2.
  std::string help_title = "       TENANT HELP SCREEN     ";
  int help_title_column = 26;
  // Empty the type-ahead before each key (the flushing key routine).
  bool flush_before_key = false;
  // Ctrl-End on page 1 returns RENEWALS, and its prompt shows.
  bool renewals_on_first_page = true;
  // Home leaves only a complete page.
  bool home_needs_complete_page = true;
  // Row 25 when a page-leaving key is refused on an incomplete page; empty:
  // one text for every key.
  std::function<std::string(PageAction)> refusal_text;
  // The entries of reference list n; empty: the mnemonics of the store.
  std::function<std::vector<std::string>(int list)> reference_entries;
  // Sees every extended key but the arrows and Enter while a reference list
  // is open (a program's restart key); empty: none.
  std::function<void(const Key&)> reference_key_trap;
  // The most fields a page may have.
  int max_fields = 40;
  // F1 on a field to which the page gives a meaning of its own (such as
  // switching how a time is typed): called with the field before any
  // reference list opens; true when the page took the key: the current
  // field is then placed again with its descriptor as the page now gives it
  // (the page may have loaded another table), and its prompt line shown.
  // Empty: F1 only opens reference lists.
  std::function<bool(int field)> page_f1;
  // The words that describe a typed field on the prompt line, in place of
  // "Enter ## integer characters" and the like; empty words (or no
  // function): those.
  std::function<std::string(int field)> typed_words;
  // Words the page adds at the end of a field's prompt line; empty: none.
  std::function<std::string(int field)> prompt_addition;
  // Words of the prompt line for a field that allows both Ins and Del.
  std::string ins_and_del_words = ", Ins, Del";
  // The screen files the pages come from, and the rows their images fill;
  // a set without a help file makes F8 do nothing.
  screen_files::ScreenFileSet files = screen_files::kTenantScreenFiles;
  // PgDn, PgUp and End leave only a complete page (Home: above).
  bool page_keys_need_complete_page = true;
  // Enter to another field keeps the cursor's row, for pages whose rows
  // repeat one set of fields (the page moves between the rows itself).
  bool enter_keeps_row = false;
};

// The reference lists: 2 expenses, 3 market rates, 4 area measures, 5
// growth rates, 7 global recoveries; the count of list n is project_header
// element n, held to the list's size. Any other list is empty.
std::vector<std::string> storeReferenceEntries(Session& session, int list);

// The "Available Refs:" list at columns 66..80 from row 4: the entries in
// columns of 17 from row 5, column 67, "Exit" behind the last. The cursor
// starts on entry `startEntry` (1..; otherwise on the first) and moves
// with the arrows; Enter picks. At most 50 entries are offered (three
// columns). Returns the entry picked, 0 for "Exit" or an
// empty list (which shows "None" and returns at once). Afterwards the list
// area shows again what it covered, row 25 is cleared and the cursor goes
// back. A program's key
// trap, when given, sees every other extended key (help, restart).
int pickReference(Session& session, const std::vector<std::string>& entries, int startEntry = 0,
                  bool flushBeforeKey = false, const std::function<void(const Key&)>& keyTrap = {});

class ScreenPageEngine {
 public:
  explicit ScreenPageEngine(Session& session, PageEngineStyle style = {});

  // Attribute of the screen images: that of cell (1, 1) when the engine was
  // made, unless set.
  void setImageAttribute(std::uint8_t attribute) { imageAttribute_ = attribute; }
  std::uint8_t imageAttribute() const { return imageAttribute_; }

  // Takes the page's parameters, clears the required flags and picked
  // references of every field, loads the page's field table records into
  // the WorkArea, and (unless entry_mode is UPDATE_ENTRY) sets the required
  // flag of every field whose optional is 0.
  void loadPage(const PageParameters& parameters);
  // The same for a page drawn in code, with its field table built in memory.
  void loadPage(const PageParameters& parameters, std::vector<FieldDescriptor> fields);

  // Loads screen image `page` and paints it over rows 5..23.
  void paintImage(int page);
  // Writes a typed field's fill string over its width.
  void drawFill(int field);

  // The engine loop: runs until the page has something to decide.
  PageResult run();

  // Per-field state (fields 1..max_fields).
  bool required(int field) const;
  void setRequired(int field, bool required);
  void clearRequired(int field) { setRequired(field, false); }
  bool pageComplete() const;
  int pickedReference(int field) const;
  void setPickedReference(int field, int entry);

  PageParameters& parameters() { return parameters_; }
  const PageParameters& parameters() const { return parameters_; }
  int currentField() const { return parameters_.current_field; }
  void setCurrentField(int field) { parameters_.current_field = field; }
  void setRowOverride(int row) { parameters_.row_override = row; }
  int fieldCount() const { return parameters_.field_count; }
  // Descriptor of field 1..field_count (from the WorkArea, or the in-memory table).
  FieldDescriptor descriptor(int field) const;

  // The row 25 text for a field (without clearing the row).
  std::string promptText(int field) const;
  // Shows the page's help pages on video page 1 (only the bell on a monochrome display).
  void showHelp();

 private:
  enum class Step { PLACE, PROMPT, WAIT };
  bool validField(int field) const { return field >= 1 && field <= parameters_.field_count; }
  void resetFieldState();
  bool markedGroupRedirect(const FieldDescriptor& d);
  void showPrompt();
  Key readKey();
  bool leaveAllowed(PageAction action);
  std::optional<PageResult> lineEditor(const FieldDescriptor& d, char first);
  std::optional<PageResult> openReferenceList(const FieldDescriptor& d);
  PageResult result(PageAction action) const;

  Session& session_;
  PageEngineStyle style_;
  PageParameters parameters_;
  std::optional<std::vector<FieldDescriptor>> memoryFields_;
  std::vector<bool> required_;
  std::vector<int> picked_;
  int previousKind_ = -1;
  int previousGroupRow_ = 0;
  int previousColumn_ = 0;
  std::uint8_t imageAttribute_ = 0x07;
  bool monochrome_ = false;
};

}  // namespace lr
