#pragma once

#include <string>

#include "platform/platform.h"
#include "shared/resident_store.h"
#include "shared/shared_state.h"

namespace lr {

// What survives each hand-over from one program to the next: the shared
// state block, the resident store and the machine itself. Everything else a
// program holds is local to its run.
struct Session {
  explicit Session(Platform machine) : platform(machine) {}

  SharedState state;
  ResidentStore store;
  Platform platform;

  Screen& screen() { return platform.screen; }
  Keyboard& keyboard() { return platform.keyboard; }
  Drives& drives() { return platform.drives; }
  Printer& printer() { return platform.printer; }
  Clock& clock() { return platform.clock; }
};

}  // namespace lr
