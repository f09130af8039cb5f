#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/screen_conventions.h"
#include "shared/session.h"
#include "tenants/search_replace_updates.h"

// The screens of the search and replace facility: the header they share,
// the key reading (Esc or F10 at any prompt leaves to the tenant menu), the
// input fields and the reference picker, and the item screens that collect
// the changes asked for.
namespace lr::search_replace {

// Thrown from the keyboard when Esc or F10 is pressed at a prompt.
struct LeaveFacility {};

// Arms the Esc/F10 exit for the life of the object.
class LeaveKeys {
 public:
  explicit LeaveKeys(Session& session);
  ~LeaveKeys();
  LeaveKeys(const LeaveKeys&) = delete;
  LeaveKeys& operator=(const LeaveKeys&) = delete;

 private:
  Session& session_;
};

// What a field of the facility takes.
enum class FieldClass { SIGNED_DIGITS = 0, NUMERIC = 1, TEXT = 3 };

class FacilityScreen {
 public:
  explicit FacilityScreen(Session& session) : session_(session), screen_(session.screen()) {}

  Session& session() { return session_; }
  Screen& screen() { return screen_; }

  // CLS, the product title, the project, "SEARCH & REPLACE FACILITY", the
  // F10 line and the box instruction.
  void header();
  // One key, the keys typed ahead discarded first.
  Key key();
  // The cursor over the rows at `column`: Up and Down move and wrap; any
  // other key is returned, with `at` the index of the cursor's row.
  Key keyOnRows(std::span<const int> rows, int column, std::size_t& at);
  // A box menu over consecutive rows: the row Enter chose.
  int choose(int firstRow, int lastRow, int column, int startRow = 0);
  // Yes (row) / No (row + 1) with the boxes at `column`.
  bool okay(int row, int column);

  // A field drawn with "_" at (row, column): the text typed, empty for an
  // empty Enter. A trap given sees the extended keys; true ends the field
  // with nothing typed.
  std::string field(int row, int column, int width, FieldClass fieldClass,
                    const std::function<bool(const Key&)>& trap = {});
  // The same read as a number; nothing for an empty field.
  std::optional<double> number(int row, int column, int width, FieldClass fieldClass = FieldClass::NUMERIC,
                               const std::function<bool(const Key&)>& trap = {});
  // The reference picker over list 3 (market rates), 5 (growth rates) or 7
  // (global recoveries): the entry picked, 0 for "Exit" or an empty list.
  int pick(int list);
  // Texts on the rows from `row` down, at `column`.
  void lines(int row, int column, std::span<const std::string_view> texts);
  // The mnemonic of entry n of a list.
  std::string mnemonic(int list, int n);

 private:
  Session& session_;
  Screen& screen_;
};

// What the item screens need of the project.
struct ItemScreenContext {
  bool gridAvailable = false;
};

// The item list, then the screen of every item toggled on, in list order.
// Nothing when no item was toggled on.
std::optional<ReplacementSpec> askUpdateItems(FacilityScreen& screen, const ItemScreenContext& context);

}  // namespace lr::search_replace
