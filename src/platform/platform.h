#pragma once

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace lr {

// Everything the programs take from the machine.
struct Platform {
  Screen& screen;
  Keyboard& keyboard;
  Drives& drives;
  Printer& printer;
  Clock& clock;
};

}  // namespace lr
