/*
 * Runs the installation menu as a loop over one Configuration held in memory. The setting screens
 * change that copy, and the menu is redrawn after each of them with the new values. Nothing
 * reaches the disk until the save row is chosen; then the file is written, the outcome is shown,
 * and the function returns after a key.
 */
#include "startup/installer.h"

#include <string>

#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/printer.h"
#include "shared/configuration.h"
#include "shared/screen_conventions.h"
#include "shared/session.h"
#include "startup/configuration_screens.h"

namespace lr {

namespace {

// One column right of the "[" that showSettingItems prints at column 16.
constexpr int kMenuBoxColumn = 17;
// Follows the four setting items on rows 10 to 13.
constexpr int kSaveRow = 14;

void showInstallationMenu(Session& session, const Configuration& values) {
  configurationScreenStart(session, kInstallerStyle);
  showSettingItems(session, values, 10);
  session.screen().printAt(kSaveRow, 16, "[ ] - Save Installation Options and Return to System");
}

// The values of an existing configuration file, or the defaults when there
// is none or it cannot be read whole.
Configuration startingValues(const Drives& drives) {
  const ConfigurationRead read = readConfiguration(drives);
  return read.values ? *read.values : Configuration{};
}

void showInstallationComplete(Session& session, const Configuration& values) {
  Screen& screen = session.screen();
  screen.printAt(5, 1, "    Installation is complete. you may now run Leasoria with the command:");
  // With "C:" as the system drive the command reads "C:LR".
  screen.printAt(7, 1, std::string(32, ' ') + values.system_drive + "LR");
  screen.printAt(9, 1, "               Press any key to return to the System...");
}

// Uses rows 5, 7 and 9 like the success message, above the menu items that are still on the
// screen.
void showInstallationFailed(Session& session, const DosError& error) {
  Screen& screen = session.screen();
  screen.bell();
  screen.printAt(5, 1, "    LRCONF12.CON could not be written: error " +
                           std::to_string(error.number()) + ", " + std::string(dosErrorMeaning(error.number())) + ".");
  screen.printAt(7, 1, "    The installation is not complete.");
  screen.printAt(9, 1, "               Press any key to return to the System...");
}

}  // namespace

int runInstaller(Screen& screen, Keyboard& keyboard, Drives& drives) {
  // The installer shares nothing with the system: its session holds only the
  // fill characters and the entry mode its screens use. It prints nothing.
  MemoryPrinter noPrinter;
  // The printer and the clock are declared before the session, so they are destroyed after it.
  SystemClock clock;
  Session session(Platform{screen, keyboard, drives, noPrinter, clock});
  screen.setCursorVisible(false);

  Configuration values = startingValues(drives);
  for (;;) {
    showInstallationMenu(session, values);
    // The selection starts on the save row, where the present values can be accepted without
    // visiting a setting.
    const int row = boxSelect(session, 10, kSaveRow, kMenuBoxColumn, kSaveRow);
    markBox(session, row, kMenuBoxColumn);
    // Row 10 gives 1 for the system drive and row 13 gives 4 for the page size; the save row gives
    // 5 and falls to default.
    switch (row - 9) {
      case 1:
        systemDriveScreen(session, kInstallerStyle, values);
        break;
      case 2:
        dataDriveScreen(session, kInstallerStyle, values);
        break;
      case 3:
        monitorScreen(session, kInstallerStyle, values);
        break;
      case 4:
        pageSizeScreen(session, kInstallerStyle, values);
        break;
      default: {
        int status = 0;
        try {
          // A DosError thrown here skips the success message and leads to status 1.
          writeConfiguration(drives, values);
          showInstallationComplete(session, values);
        } catch (const DosError& error) {
          showInstallationFailed(session, error);
          status = 1;
        }
        // Both outcomes wait here, so the message can be read before the screen is cleared.
        anyKeyWait(session);
        screen.clear();
        return status;
      }
    }
  }
}

}  // namespace lr
