// LRQKYV18: the quick input mode: its menu, the template a new quick project starts from, and its exits.
#include <string>
#include <vector>

#include "background/background_file.h"
#include "background/quick_background.h"
#include "background/quick_files.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "tenants/quick_tenants.h"
#include "tenants/tenant_menus.h"

namespace lr::quick_mode {

namespace {

constexpr int kBackgroundRow = 7;
constexpr int kTenantRow = 8;
constexpr int kAdvanceRow = 9;
constexpr int kNewEditionRow = 10;
constexpr int kBackupRow = 11;
constexpr int kRestoreRow = 12;
constexpr int kLoansRow = 13;
constexpr int kReturnRow = 14;
constexpr int kBoxColumn = 40;
constexpr int kMessageRow = 21;
constexpr int kLastBackgroundPage = 6;

const std::vector<std::string> kMenuLines{
    "  Maintain Quick Mode Background data [ ]",
    "      Maintain Quick Mode Tenant data [ ]",
    "      Advance to Full Screen Leasoria [ ] (One way)",
    "Create a New Edition under a new name [ ]",
    "     Backup this Project to diskettes [ ]",
    "  Restore this Project from diskettes [ ]",
    "                                      [ ] Loans and Participations",
    "                                      [ ] Return to Main Menu",
};

class QuickInputMode {
 public:
  explicit QuickInputMode(Session& session) : session_(session), state_(session.state), screen_(session.screen()) {}

  std::string run() {
    int startRow = kBackgroundRow;
    for (;;) {
      drawMenu();
      const RawSelection selection = boxSelectRaw(session_, kBackgroundRow, kReturnRow, kBoxColumn, startRow);
      if (selection.exit != RawSelectExit::Chosen) continue;  // Esc and F10 show the menu again
      const int row = selection.row;
      startRow = row;
      markBox(session_, row, kBoxColumn);
      switch (row) {
        case kBackgroundRow:
        case kTenantRow:
          if (!enterQuickData()) break;
          if (const auto leaving = quickData(row == kBackgroundRow)) return *leaving;
          break;
        case kAdvanceRow:
          if (!advanceConfirmed()) break;
          state_.project_mode() = project_mode_value::FULL_PROJECT;
          if (const auto leaving = returnToMainMenu()) return *leaving;
          // The posting failed: the project is still a quick one.
          state_.project_mode() = project_mode_value::QUICK_PROJECT;
          break;
        case kNewEditionRow:
        case kBackupRow:
          if (!postIfChanged() || !writeBackground()) break;
          return row == kNewEditionRow ? "LREDTION" : "LRBACK01";
        case kRestoreRow:
          return "LRREST02";
        case kLoansRow:
          if (!postIfChanged()) break;
          state_.chain_argument() = mode::QUICK_MODE_CALLER;
          return "LRDDBT12";
        default:
          if (const auto leaving = returnToMainMenu()) return *leaving;
          break;
      }
    }
  }

 private:
  void drawMenu() {
    screenHeader(session_, "QUICK INPUT MODE", 5, 32);
    state_.entry_mode() = mode::FIRST_ENTRY;
    for (std::size_t i = 0; i < kMenuLines.size(); ++i) {
      screen_.printAt(kBackgroundRow + static_cast<int>(i), 1, kMenuLines[i]);
    }
    promptLine(session_, 5, 25);
  }

  // A message the user acknowledges below the menu.
  void report(const std::vector<std::string>& lines) {
    std::vector<std::string> shown = lines;
    shown.push_back("Press any key to continue...");
    messageOverScreen(session_, kMessageRow, shown);
  }

  // The quick files are there, a new project holds the template (loaded
  // once: a second entry keeps what was entered since), and the reference
  // lists are read from the store.
  bool enterQuickData() {
    const bool loadTemplate =
        state_.new_project_flag() == mode::NEW_PROJECT && state_.project_mode() != project_mode_value::QUICK_PROJECT;
    const std::vector<std::string> missing = quick_files::missingFiles(session_, loadTemplate);
    if (!missing.empty()) {
      std::vector<std::string> lines{"The quick input mode needs these files on the system drive:"};
      for (const std::string& name : missing) lines.push_back("   " + name);
      report(lines);
      return false;
    }
    if (loadTemplate) {
      try {
        quick_files::loadTemplate(session_);
      } catch (const DosError& error) {
        report({dosErrorText(error) + " reading " + quick_files::templateFile(state_)});
        return false;
      }
      state_.project_mode() = project_mode_value::QUICK_PROJECT;
      quickProject_ = true;
    }
    work_.lists.read(session_);
    return true;
  }

  // The background pages and the tenant menu until the user goes back to
  // the quick menu (nullopt) or the program is left.
  std::optional<std::string> quickData(bool background) {
    int page = 1;
    for (;;) {
      if (background && runBackgroundPages(session_, work_, page) == BackgroundPagesExit::QUICK_MENU) {
        return std::nullopt;
      }
      switch (runTenantMenu(session_, work_, tenantMenu_)) {
        case TenantMenuExit::QUICK_MENU:
          return std::nullopt;
        case TenantMenuExit::BACKGROUND_FIRST:
          page = 1;
          break;
        case TenantMenuExit::BACKGROUND_LAST:
          page = kLastBackgroundPage;
          break;
        case TenantMenuExit::LEAVE_PROGRAM:
          if (auto leaving = returnToMainMenu()) return leaving;
          return std::nullopt;
      }
      background = true;
    }
  }

  bool advanceConfirmed() {
    screenHeader(session_, "", 1, 1);
    screen_.printAt(8, 11, "ONCE ADVANCED, THE PROJECT CANNOT RE-ACCESS 'QUICK'");
    screen_.bell();
    screen_.printAt(11, 34, "OK ? [ ] Yes");
    screen_.printAt(12, 34, "     [ ] No");
    promptLine(session_, 5, 25);
    return chooseYesOrNo(session_, 11, kBoxColumn).value_or(false);
  }

  // The reference leases reach the tenants that name them before the
  // program is left; false (after telling the user) when a tenant could not
  // be written, so that the user stays on the menu with nothing lost.
  bool postIfChanged() {
    if (!work_.reference_leases_changed) return true;
    try {
      postReferenceLeases(session_, work_);
      return true;
    } catch (const DosError& error) {
      report({dosErrorText(error) + " while posting the Reference Leases;",
              "they are posted again when the menu is left next."});
      return false;
    }
  }

  bool writeBackground() {
    try {
      background_file::writeImage(session_);
      return true;
    } catch (const DosError& error) {
      report({dosErrorText(error) + " WHILE WRITING " + background_file::fileName(state_)});
      return false;
    }
  }

  // Through the conformation (and the re-sort first when tenants were
  // deleted or replicated) to the main menu.
  std::optional<std::string> returnToMainMenu() {
    if (!postIfChanged()) return std::nullopt;
    // A project that holds the template is written on the way out: from
    // now on it is an existing project, never started again from the
    // template or the full system's prologue.
    if (quickProject_) state_.new_project_flag() = mode::EXISTING_PROJECT;
    state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
    return state_.return_code() == mode::TO_MAIN_MENU ? "LRCONVA7" : "LRCONVA5";
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  QuickWork work_;
  TenantMenuState tenantMenu_;
  // The store holds a quick project (not a new project the template was
  // never loaded into).
  bool quickProject_ = state_.project_mode() == project_mode_value::QUICK_PROJECT;
};

std::string runQuickInputMode(Session& session) { return QuickInputMode(session).run(); }

const ProgramRegistration kRegistration{"LRQKYV18", &runQuickInputMode};

}  // namespace

}  // namespace lr::quick_mode
