#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shared/recovery_block.h"
#include "shared/screen_conventions.h"
#include "shared/screen_page_engine.h"
#include "shared/session.h"

// The pages on which one recovery is entered, shared by the global
// recoveries program (a global recovery of the project) and the tenant
// program (a tenant's recovery): the method selection, and the pages of
// CPI rental adjustment, pro rata share of expenses, amounts with growth,
// rates in combination, percent of rent, sales or an expense and direct
// input. Each page reads its fields through the page engine it is given
// and keeps what is typed in the block; its caller stores the block.
namespace lr {

// Screen records of the recovery pages.
namespace recovery_screens {
inline constexpr int kMethodSelectionImage = 11;
inline constexpr int kFirstMethodRow = 10;  // the method boxes, rows 10..16
inline constexpr int kMethodBoxColumn = 19;
// Help pages of the method pages, by method (0 for the global escalation,
// whose pages are the programs' own).
int methodHelpPage(RecoveryMethod method);
}  // namespace recovery_screens

// Where a recovery is entered.
struct RecoveryPageSetting {
  RecoveryPageSetting(Session& s, ScreenPageEngine& e) : session(s), engine(e) {}

  Session& session;
  ScreenPageEngine& engine;
  // A global recovery of the project (its pages keep the name the pages
  // give it), or a tenant's recovery.
  bool global = false;
  // Written at row 5, column 1 over the page ("Global # 3", "Recovery # 2").
  std::string number_text;
  // Help pages shown before the method's own (0: none).
  int general_help_page = 0;
  // Year 1 of amounts with growth takes "*CON": the amount continued from
  // the previous term.
  bool continued_allowed = false;
  // The project's cost center numbers; a recovery's C[9] is the position
  // 1..count of its cost center in this list.
  std::array<std::int16_t, 20> cost_centers{};
  int cost_center_count = 0;
  // Draws rows 1..4 of a page.
  std::function<void()> draw_heading;
  // After the page is drawn and before its fields are read (the global
  // recovery's mnemonic); false leaves the page as Esc does.
  std::function<bool()> before_fields;
};

// The recovery being entered: its block and its 18-character name.
struct EditedRecovery {
  RecoveryBlock block;
  std::string name;
};

enum class RecoveryPageExit { PAGE_DOWN, PAGE_UP, HOME, END, ESCAPE };
// The exit a page-leaving action of the engine asks for; nullopt for the
// other actions.
std::optional<RecoveryPageExit> recoveryPageExitOf(PageAction action);

// Shows the page of a method (any but the global escalation) and reads its
// fields until it is left. With entry_mode FIRST_ENTRY the block starts
// afresh (cleared, its name blank, then the method's own first values);
// with UPDATE_ENTRY every stored value is shown and an empty entry keeps it.
// C[0] is set to the method either way.
RecoveryPageExit showRecoveryMethodPage(RecoveryPageSetting& setting, RecoveryMethod method,
                                        EditedRecovery& recovery);

// The method selection: the seven method boxes of image 11, with the
// current method's box marked (currentMethod 1..7, or 0 for a new
// recovery, which gets the instruction line), painted under the heading the
// caller has drawn; `decorate` writes the caller's texts once the image is
// painted. Up and Down move, Enter chooses, F8 shows the help pages, Esc
// and F10 leave, Del (when accepted) deletes. A method that needs
// reference data the project does not have is refused, its message two
// columns right of its box with the bell, and the selection goes on.
struct MethodChoice {
  enum class Exit { CHOSEN, ESCAPE, DELETE };
  Exit exit = Exit::ESCAPE;
  RecoveryMethod method = RecoveryMethod::CPI_RENTAL_ADJUSTMENT;
};
MethodChoice chooseRecoveryMethod(Session& session, ScreenPageEngine& engine, int currentMethod, bool acceptDelete,
                                  const std::array<int, 3>& helpPages, const std::function<void()>& decorate);

// The refusal of a method whose reference data are missing; empty when it
// may be chosen.
std::string methodRefusal(SharedState& state, RecoveryMethod method);

// Makes a block ready to be stored: a CPI cap of one half (value or kind)
// is no cap; a pro rata share without a base is a complete passthrough; a
// recurring direct input starts in month 1 and is paid every month at least
// once. Returns whether the block holds what makes it a recovery: the CPI
// index, the expense, an amount (a new recovery of amounts with growth), an
// operator (new rates in combination), a percentage (new percent of rent),
// the global recovery or group members, some year (direct input by years).
bool readyToStore(RecoveryBlock& block, bool isNew);

}  // namespace lr
