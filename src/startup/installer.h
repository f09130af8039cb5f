#pragma once

#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

// The installer: run once from the operating system in the folder the system
// will be started from, it writes the configuration file that start-up needs.
namespace lr {

// Shows the installation menu on the screen and reads the keyboard until the
// options are saved to the configuration file of the current directory.
// Returns the exit status: 0 when the file was written, 1 when writing failed
// (the old file, if any, is then left as it was).
int runInstaller(Screen& screen, Keyboard& keyboard, Drives& drives);

}  // namespace lr
