#pragma once

// The loans and participations input LRDDBT12: its menus and the routines
// its three input pages share (the page engine with this program's help
// screen and reference lists, the F8 help pages, the F10 restart, showing
// values in fields and saving a record).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/loan_records.h"
#include "shared/screen_page_engine.h"
#include "shared/session.h"

namespace lr {

class LoansParticipations {
 public:
  static constexpr std::string_view kProgramName = "LRDDBT12";

  explicit LoansParticipations(Session& session);

  // Runs the program and returns the program to start next.
  std::string run();

  // ------------------------------------------- shared by every screen

  Session& session() { return session_; }
  SharedState& state() { return session_.state; }
  ScreenPageEngine& engine() { return engine_; }

  // F10 leaves whatever screen is showing for a fresh start of the program.
  [[noreturn]] void restart();
  // Help pages of the screen help file on video page 1 (only the bell on a
  // monochrome display).
  void showHelp(const std::array<int, 3>& pages);
  // A box menu over rows firstRow..lastRow with raw keys: F8 shows the help
  // pages and the selection goes on, F10 restarts. The chosen row, or
  // nullopt for Esc.
  std::optional<int> choose(int firstRow, int lastRow, int column, int startRow, const std::array<int, 3>& helpPages);

  // Writes the record into the store as loan (participation) k and marks
  // the financing as changed.
  void save(const LoanRecord& loan, int k);
  void save(const ParticipationRecord& participation, int k);

  // The analysis start as a date.
  float analysisStart();

  // Fields of the page the engine holds: the text right-aligned in the
  // field (left-aligned when asked), or the field's fill when empty.
  void showField(int field, std::string_view text, bool leftAligned = false);
  // The "X" in the box of `marked` among the boxes first..last (none for 0).
  void markBoxes(int first, int last, int marked);

 private:
  struct Restart {};

  std::string mainMenu();
  // The program the menu's return row leads to; nullopt when the background
  // file could not be written (the user stays in the menu).
  std::optional<std::string> returnToCaller();
  void loanList();
  void participationList();
  // The input kind chosen for loan k; nullopt for Esc.
  std::optional<LoanInputKind> chooseKind(int k, const LoanRecord& loan);

  Session& session_;
  ScreenPageEngine engine_;
};

// The input pages, each on a copy of its record: End saves it, Esc and F10
// drop it.
void fastLoanPage(LoansParticipations& program, int k, LoanRecord loan);
void customNotePage(LoansParticipations& program, int k, LoanRecord loan);
void participationPage(LoansParticipations& program, int k, ParticipationRecord participation);

// What the pages show in their fields: a number by a template, empty for
// 0; the month and the year of a date, empty when it has none.
std::string amountText(float value, std::string_view numberTemplate);
std::string monthText(float date);
std::string yearText(float date);
// A typed whole number within low..high; nullopt for anything else.
std::optional<int> wholeEntry(const PageResult& result, int low, int high);

// The reference lists of the participation page: 7 the five cash-flow
// lines, 2 the expenses.
inline constexpr int kLineList = 7;
inline constexpr int kExpenseList = 2;
const std::vector<std::string>& loanCashFlowLineNames();

// The help pages of the screens.
inline constexpr std::array<int, 3> kMenuHelp{30, 0, 0};
inline constexpr std::array<int, 3> kParticipationHelp{31, 0, 0};
inline constexpr std::array<int, 3> kFastLoanHelp{32, 0, 0};
inline constexpr std::array<int, 3> kCustomNoteHelp{33, 34, 0};

}  // namespace lr
