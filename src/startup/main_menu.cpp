// LRMENU10: the main menu. Picks an existing project on the data drive or
// names a new one, loads its background data or clears everything for the new
// one, and starts the programs of the data menu.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "background/background_file.h"
#include "platform/dos_error.h"
#include "shared/designator.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "startup/project_damage.h"
#include "startup/project_names.h"

namespace lr {

namespace {

constexpr std::int64_t kDriveUnavailable = -2;
// A new project needs room for its background file.
constexpr std::int64_t kNewProjectSpace = 53600;

constexpr int kProjectListLimit = 400;
constexpr int kCellsPerPage = 206;
constexpr int kCellRows = 16;
constexpr int kFirstCellRow = 4;
constexpr int kFirstCellColumn = 9;
constexpr int kCellColumnStep = 5;

constexpr int kFirstItemRow = 10;
constexpr int kBoxColumn = 23;
const std::string kItemIndent(21, ' ');
const std::string kNoProject(kDesignatorLength, ' ');

// What the user asked for on the main menu; the project selection keeps it
// to know where to go once the project is loaded.
enum class MenuChoice { CreateOrMaintain = 1, ProduceReports = 2, SelectDifferentProject = 3 };

enum class Step { MainMenu, ProjectSelection, DataMenu, InterfaceMenu, StartProgram };

struct Route {
  Step step;
  std::string program;
};

Route goTo(Step step) { return Route{step, {}}; }
Route start(std::string_view program) { return Route{Step::StartProgram, std::string(program)}; }

// The projects on the data drive: the designators in listing order and the
// order that sorts them. The new-name cell follows the last of them.
struct ProjectList {
  std::vector<std::string> names;
  std::vector<std::size_t> order;

  int cellCount() const { return static_cast<int>(names.size()) + 1; }
  bool contains(std::string_view designator) const {
    for (const std::string& name : names) {
      if (name == designator) return true;
    }
    return false;
  }
};

// The list with its index sorted ascending by character codes (exchange sort).
ProjectList readProjectList(const Drives& drives, char letter) {
  ProjectList list;
  list.names = listProjects(drives, letter, kProjectListLimit);
  for (std::size_t i = 0; i < list.names.size(); ++i) list.order.push_back(i);
  for (std::size_t i = 0; i < list.order.size(); ++i) {
    for (std::size_t j = i + 1; j < list.order.size(); ++j) {
      if (list.names[list.order[j]] < list.names[list.order[i]]) std::swap(list.order[i], list.order[j]);
    }
  }
  return list;
}

enum class CellKind { Project, NewName, PageDown, PageUp, Exit };

struct PageCell {
  CellKind kind;
  std::string designator;  // for a project cell
};

int cellRow(int item) { return kFirstCellRow + item % kCellRows; }
int cellColumn(int item) { return kFirstCellColumn + kCellColumnStep * (item / kCellRows); }

// The cells of a page and its navigation words. Up to 206 cells fit on one
// page; beyond that page 1 holds cells 1..206 and page 2 the rest.
std::vector<PageCell> pageCells(const ProjectList& list, int page) {
  const int cells = list.cellCount();
  const bool twoPages = cells > kCellsPerPage;
  int first = 1;
  int last = cells;
  if (twoPages && page == 1) last = kCellsPerPage;
  if (twoPages && page == 2) first = kCellsPerPage + 1;
  std::vector<PageCell> result;
  for (int cell = first; cell <= last; ++cell) {
    if (cell < cells) {
      result.push_back({CellKind::Project, list.names[list.order[static_cast<std::size_t>(cell - 1)]]});
    } else {
      result.push_back({CellKind::NewName, {}});
    }
  }
  if (twoPages) result.push_back({page == 1 ? CellKind::PageDown : CellKind::PageUp, {}});
  result.push_back({CellKind::Exit, {}});
  return result;
}

// The cell the user ended the movement on, and the key that ended it when
// it was typed on the new-name cell (the first key of the new name).
struct CellChoice {
  int item;
  std::optional<Key> firstKey;
};

class MainMenu {
 public:
  explicit MainMenu(Session& session) : session_(session), state_(session.state), screen_(session.screen()) {}

  std::string run() {
    capsLockForce(session_);
    if (state_.startup_marker() != mode::STARTUP_COMPLETE) {
      screen_.clear();
      return kReturnToOperatingSystem;
    }
    state_.clearMenuArguments();
    freeSpace_ = measureFreeSpace();
    Route route = goTo(Step::MainMenu);
    for (;;) {
      switch (route.step) {
        case Step::MainMenu:
          route = mainMenu();
          break;
        case Step::ProjectSelection:
          route = selectProject();
          break;
        case Step::DataMenu:
          route = dataMenu();
          break;
        case Step::InterfaceMenu:
          route = interfaceMenu();
          break;
        case Step::StartProgram:
          return route.program;
      }
    }
  }

 private:
  // Bytes free on the data drive, or -2 when the drive is unavailable.
  std::int64_t measureFreeSpace() const {
    try {
      const auto bytes = session_.drives().freeSpace(state_.dataDriveLetter());
      return bytes ? static_cast<std::int64_t>(*bytes) : kDriveUnavailable;
    } catch (const DosError&) {
      return kDriveUnavailable;
    }
  }

  // The header of every screen of the menu: "None" while no project is
  // selected, and the free space of the data drive on row 23.
  void header(std::string_view title = {}, int titleRow = 1, int titleColumn = 1) {
    screenHeader(session_, title, titleRow, titleColumn, true);
    if (freeSpace_ > kDriveUnavailable) {
      blinkEmphasis(session_, 23, 19, formatTemplate("##########,", freeSpace_));
      screen_.print(" Bytes available on Data Drive");
    } else {
      screen_.printAt(23, 19, "The Data drive is currently unavailable");
    }
  }

  void showItems(const std::vector<std::string_view>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      screen_.printAt(kFirstItemRow + static_cast<int>(i), 1, kItemIndent + std::string(items[i]));
    }
  }

  // Box menu over the items from row 10; returns the choice counted from 1.
  int chooseItem(int itemCount) {
    const int row = boxSelect(session_, kFirstItemRow, kFirstItemRow + itemCount - 1, kBoxColumn, kFirstItemRow);
    markBox(session_, row, kBoxColumn);
    return row - (kFirstItemRow - 1);
  }

  // ------------------------------------------------------------ main menu

  Route mainMenu() {
    header("MAIN MENU", 7, 36);
    promptLine(session_, 5);
    const bool projectSelected = state_.projectSelected();
    std::string reports = "[ ] - PRODUCE REPORTS";
    if (state_.generate_transfer_files() == 1) reports += " (Generate FLOWDEX Files)";
    std::vector<std::string_view> items{"[ ] - CREATE OR MAINTAIN A PROJECT", reports,
                                        "[ ] - SELECT NEW CONFIGURATION OPTIONS", "[ ] - EXIT FROM LEASORIA"};
    if (projectSelected) items.push_back("[ ] - SELECT A DIFFERENT PROJECT");
    showItems(items);
    const int choice = chooseItem(static_cast<int>(items.size()));
    switch (choice) {
      case 1:
        menuChoice_ = MenuChoice::CreateOrMaintain;
        break;
      case 2:
        menuChoice_ = MenuChoice::ProduceReports;
        break;
      case 3:
        return start("LROPTION");
      case 4:
        screen_.clear();
        return start("LRKYVFLX");
      default:
        menuChoice_ = MenuChoice::SelectDifferentProject;
        break;
    }
    if (!projectSelected || menuChoice_ == MenuChoice::SelectDifferentProject) {
      previousDesignator_ = state_.project_designator;
      return goTo(Step::ProjectSelection);
    }
    if (menuChoice_ == MenuChoice::CreateOrMaintain) return goTo(Step::DataMenu);
    return start("LRMENU40");
  }

  // ------------------------------------------------------ project selection

  void drawSelectionFrame() {
    header();
    drawFrame(screen_, 3, 7, 20, 74, kDoubleLineFrame);
    screen_.printAt(20, 24, "Select a Data Set or enter new name");
  }

  void drawPage(const std::vector<PageCell>& cells) {
    for (int row = kFirstCellRow; row < kFirstCellRow + kCellRows; ++row) screen_.printAt(row, 8, std::string(66, ' '));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int item = static_cast<int>(i);
      screen_.printAt(cellRow(item), cellColumn(item), formatTemplate("\\  \\", cellText(cells[i])));
    }
    promptLineFourArrows(session_, 3);
  }

  std::string cellText(const PageCell& cell) const {
    switch (cell.kind) {
      case CellKind::Project:
        return cell.designator;
      case CellKind::NewName:
        return fillField(session_, 0, kDesignatorLength);
      case CellKind::PageDown:
        return "PgDn";
      case CellKind::PageUp:
        return "PgUp";
      case CellKind::Exit:
        break;
    }
    return "Exit";
  }

  // Moves the cursor over the cells: Up and Down by one cell down the
  // columns, Left and Right by one column; past the first or last cell the
  // move continues at the other end of the page.
  CellChoice chooseCell(const std::vector<PageCell>& cells) {
    const int count = static_cast<int>(cells.size());
    int item = 0;
    screen_.setCursorVisible(true);
    for (;;) {
      screen_.locate(cellRow(item), cellColumn(item));
      const Key key = session_.keyboard().waitKey();
      if (key.isScan(keys::kUp)) {
        item = item == 0 ? count - 1 : item - 1;
      } else if (key.isScan(keys::kDown)) {
        item = item == count - 1 ? 0 : item + 1;
      } else if (key.isScan(keys::kLeft)) {
        item = item - kCellRows >= 0 ? item - kCellRows : count - 1;
      } else if (key.isScan(keys::kRight)) {
        item = item + kCellRows < count ? item + kCellRows : 0;
      } else if (key.isPlain(keys::kEnter)) {
        break;
      } else if (cells[static_cast<std::size_t>(item)].kind == CellKind::NewName && !key.extended && key.code >= 32 &&
                 key.code <= 122) {
        screen_.setCursorVisible(false);
        return CellChoice{item, key};
      }
    }
    screen_.setCursorVisible(false);
    return CellChoice{item, std::nullopt};
  }

  // Asks for the new name at the new-name cell until it is a designator;
  // nothing when the user enters an empty name.
  std::optional<std::string> askNewName(int row, int column, std::optional<Key> firstKey) {
    screen_.printAt(23, 19, "   Enter Four Character Project Designator    ");
    for (;;) {
      const std::string name = readDesignator(session_, row, column, std::exchange(firstKey, std::nullopt)).text;
      if (name.empty()) return std::nullopt;
      if (static_cast<int>(name.size()) < kDesignatorLength) {
        screen_.printAt(23, 27, "FOUR");
        screen_.bell();
      } else if (isReservedDeviceName(name)) {
        screen_.printAt(23, 13, "That is a reserved Device Name...enter another");
        screen_.bell();
      } else if (auto designator = normalizedDesignator(name)) {
        return designator;
      }
      screen_.printAt(row, column, fillField(session_, 0, kDesignatorLength));
    }
  }

  bool confirmDesignator() {
    screen_.clearRow(23);
    screen_.printAt(22, 30, state_.project_designator + ":Correct? [ ] Yes");
    screen_.printAt(23, 44, "[ ] No");
    screen_.clearRow(25);
    promptLine(session_, 5);
    const bool yes = confirmBox(session_, 22, 45);
    for (int row = 21; row <= 24; ++row) screen_.clearRow(row);
    return yes;
  }

  Route selectProject() {
    drawSelectionFrame();
    flushKeys(session_);
    if (!projects_) projects_ = readProjectList(session_.drives(), state_.dataDriveLetter());
    int page = 1;
    for (;;) {
      const std::vector<PageCell> cells = pageCells(*projects_, page);
      drawPage(cells);
      const CellChoice choice = chooseCell(cells);
      const PageCell& cell = cells[static_cast<std::size_t>(choice.item)];
      if (cell.kind == CellKind::Exit) {
        state_.project_designator = previousDesignator_;
        return goTo(Step::MainMenu);
      }
      if (cell.kind == CellKind::PageDown || cell.kind == CellKind::PageUp) {
        page = cell.kind == CellKind::PageDown ? 2 : 1;
        continue;
      }
      if (cell.kind == CellKind::Project) {
        state_.project_designator = cell.designator;
      } else {
        const auto name = askNewName(cellRow(choice.item), cellColumn(choice.item), choice.firstKey);
        if (!name) {
          screen_.clearRow(23);
          continue;
        }
        state_.project_designator = *name;
      }
      if (!confirmDesignator()) {
        state_.project_designator = previousDesignator_;
        continue;
      }
      if (auto route = openProject()) return *route;
    }
  }

  // ------------------------------------------------- loading or creating

  // Length of the project's background file; nothing when there is none
  // (or the drive cannot be read).
  std::optional<std::uint64_t> backgroundFileLength() const {
    try {
      return session_.drives().fileLength(state_.projectFile(".LRS"));
    } catch (const DosError&) {
      return std::nullopt;
    }
  }

  // A project is new only when no background file of its name exists, so an
  // existing project is never cleared, whatever the list could hold.
  // Nothing when the file was refused: the selection goes on.
  std::optional<Route> openProject() {
    screen_.printAt(1, 67, "Project: " + state_.project_designator);
    const auto length = backgroundFileLength();
    if (length || projects_->contains(state_.project_designator)) return openExistingProject(length.value_or(0));
    return createProject();
  }

  // A project that cannot be opened: the lines from row 21, column 7, a key,
  // and the designator that was in force again.
  void refuseProject(const std::vector<std::string>& lines) {
    int row = 21;
    for (const std::string& line : lines) screen_.printAt(row++, 7, line);
    screen_.printAt(row, 7, "Press any key to continue...");
    screen_.bell();
    anyKeyWait(session_);
    for (int r = 21; r <= 24; ++r) screen_.clearRow(r);
    state_.project_designator = previousDesignator_;
  }

  // The contradictions of a loaded project, named before the user goes on;
  // its files stay as they are.
  void showDamage(const std::vector<std::string>& damage) {
    for (int r = 21; r <= 24; ++r) screen_.clearRow(r);
    screen_.printAt(21, 3, "Project " + state_.project_designator + " is damaged; its files are left as they are:");
    screen_.printAt(22, 3, damage[0]);
    if (damage.size() > 1) screen_.printAt(23, 3, damage[1]);
    std::string more;
    if (damage.size() > 2) more = "(and " + std::to_string(damage.size() - 2) + " more)  ";
    screen_.printAt(24, 3, more + "Press any key to continue...");
    screen_.bell();
    anyKeyWait(session_);
    for (int r = 21; r <= 24; ++r) screen_.clearRow(r);
  }

  std::optional<Route> openExistingProject(std::uint64_t length) {
    if (background_file::isAcceptedLength(length)) return loadProject();
    if (length == background_file::kOldFormatBytes) {
      screen_.printAt(21, 10, "   The selected project appears to be in the OLD LR format.");
      screen_.printAt(22, 10, "Please convert it to the new format with the LROLDNEW program");
      screen_.printAt(23, 10, "   before attempting to access it under the new LR System.");
      screen_.printAt(24, 10, "               Press any key to continue...");
    } else {
      screen_.printAt(21, 7,
                      formatTemplate("The selected project has an unrecognized file length of ##### bytes,", length));
      screen_.printAt(22, 7, "and cannot be accessed by Leasoria.  Please call Quentis for assistance.");
      screen_.printAt(23, 11, "               Press any key to continue...");
    }
    screen_.bell();
    anyKeyWait(session_);
    for (int row = 21; row <= 24; ++row) screen_.clearRow(row);
    state_.project_designator = previousDesignator_;
    return std::nullopt;
  }

  // Nothing when the background file could not be read: the selection goes on.
  std::optional<Route> loadProject() {
    try {
      background_file::loadProject(session_);
    } catch (const DosError& error) {
      refuseProject({"The selected project cannot be read:", dosErrorText(error)});
      return std::nullopt;
    }
    if (const std::vector<std::string> damage = projectDamage(state_, session_.drives()); !damage.empty()) {
      showDamage(damage);
    }
    state_.new_project_flag() = mode::EXISTING_PROJECT;
    state_.continuation_code() = mode::NO_CONTINUATION;
    previousDesignator_ = kNoProject;
    if (state_.project_mode() == project_mode_value::CONVERSION_PENDING) {
      screen_.printAt(22, 22, "First access of an Old-New conversion.");
      screen_.bell();
      screen_.printAt(23, 29, "Press any key to re-sort...");
      screen_.bell();
      anyKeyWait(session_);
      state_.project_mode() = project_mode_value::FULL_PROJECT;
      state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
      state_.return_code() = mode::TO_MAIN_MENU;
      return start("LRCONVA7");
    }
    switch (menuChoice_) {
      case MenuChoice::CreateOrMaintain:
        return goTo(Step::DataMenu);
      case MenuChoice::ProduceReports:
        return start("LRMENU40");
      case MenuChoice::SelectDifferentProject:
        break;
    }
    return goTo(Step::MainMenu);
  }

  Route createProject() {
    if (freeSpace_ == kDriveUnavailable) {
      // A drive that is gone has no room to measure: it is unavailable.
      header();
      screen_.bell();
      screen_.printAt(17, 8, "The Data Drive is unavailable, so a new Project cannot be created on it.");
      screen_.printAt(18, 8, "Press any key to return to Main Menu...");
      anyKeyWait(session_);
      state_.project_designator = kNoProject;
      return goTo(Step::MainMenu);
    }
    if (freeSpace_ <= kNewProjectSpace) {
      header();
      screen_.locate(17, 8);
      screen_.bell();
      screen_.print("There is not enough free space on the Data Drive to create a new");
      screen_.printAt(18, 8, "Project.  Exit to DOS and clear at least 53600 bytes of space on");
      screen_.printAt(19, 8, formatTemplate("drive & before continuing.  Press any key to return to Main Menu...",
                                            std::string(1, state_.dataDriveLetter())));
      screen_.bell();
      anyKeyWait(session_);
      state_.project_designator = kNoProject;
      return goTo(Step::MainMenu);
    }
    state_.clearProject();
    screen_.printAt(23, 18, "Please wait while the buffer is being cleared");
    session_.store.clear();  // every byte from -32300 to +32299
    previousDesignator_ = kNoProject;
    state_.new_project_flag() = mode::NEW_PROJECT;
    state_.continuation_code() = mode::NO_CONTINUATION;
    return goTo(Step::DataMenu);
  }

  // ------------------------------------------------------------ data menu

  struct DataMenuItem {
    std::string_view text;
    Route route;
  };

  bool newProject() const { return state_.new_project_flag() == mode::NEW_PROJECT; }

  // Back to the main menu; a new project that was not started is dropped.
  Route returnToMainMenu() {
    if (newProject()) state_.project_designator = kNoProject;
    return goTo(Step::MainMenu);
  }

  Route dataMenu() {
    if (state_.project_mode() == project_mode_value::QUICK_PROJECT) return start("LRQKYV18");
    header("DATA CREATION/MAINTENANCE MENU", 7, 26);
    promptLine(session_, 5);
    const Route toMainMenu = goTo(Step::MainMenu);
    const Route toInterfaceMenu = goTo(Step::InterfaceMenu);
    const std::vector<DataMenuItem> newProjectItems{
        {"[ ] - START this New Project (FULL SYSTEM)", start("LRKYVN16")},
        {"[ ] - START this New Project (QUICK FRONT-END)", start("LRQKYV18")},
        {"[ ] - INITIALIZE Project from Custom Package", toInterfaceMenu},
        {"[ ] - RESTORE this Project from diskettes", start("LRREST02")},
        {"[ ] - RETURN to Main Menu", toMainMenu},
    };
    const std::vector<DataMenuItem> existingProjectItems{
        {"[ ] - MAINTAIN Project Background Data", start("LRKYVN16")},
        {"[ ] - MAINTAIN Project Tenant Data", start("LRKYVT18")},
        {"[ ] - REINITIALIZE Project from Custom Package", toInterfaceMenu},
        {"[ ] - CREATE a New Edition under a new Reference Name", start("LREDTION")},
        {"[ ] - DELETE all this Project's Data Files", start("LRDELETE")},
        {"[ ] - EXTRACT years of analysis from Data Set", start("LREXTRAC")},
        {"[ ] - BACKUP this Project to diskettes", start("LRBACK01")},
        {"[ ] - RESTORE this Project from diskettes", start("LRREST02")},
        {"[ ] - RETURN to Main Menu", toMainMenu},
    };
    const std::vector<DataMenuItem>& items = newProject() ? newProjectItems : existingProjectItems;
    std::vector<std::string_view> texts;
    for (const DataMenuItem& item : items) texts.push_back(item.text);
    showItems(texts);
    if (newProject()) screen_.printAt(16, 8, "This is a new Project!  You may select START, RESTORE, or RETURN");
    const int choice = chooseItem(static_cast<int>(items.size()));
    const Route& route = items[static_cast<std::size_t>(choice - 1)].route;
    if (route.step == Step::MainMenu) return returnToMainMenu();
    return route;
  }

  Route interfaceMenu() {
    header("CUSTOM TENANT GENERATOR INTERFACE SELECTION", 7, 19);
    promptLine(session_, 5);
    showItems({"[ ] - Custom Interface", "[ ] - Lotus 1-2-3(r) Interface", "[ ] - RETURN to Main Menu"});
    screen_.printAt(23, 4, "Lotus 1-2-3(r) is a registered trademark of Lotus Development Corporation.");
    switch (chooseItem(3)) {
      case 1:
        return start("LRTINIT1");
      case 2:
        return start("DIFINIT1");
      default:
        break;
    }
    return returnToMainMenu();
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  std::int64_t freeSpace_ = kDriveUnavailable;
  MenuChoice menuChoice_ = MenuChoice::CreateOrMaintain;
  std::string previousDesignator_ = kNoProject;
  // Read on the first selection of the run and kept for later ones.
  std::optional<ProjectList> projects_;
};

std::string runMainMenu(Session& session) { return MainMenu(session).run(); }

const ProgramRegistration kRegistration{"LRMENU10", &runMainMenu};

}  // namespace

}  // namespace lr
