#pragma once

#include <string>
#include <string_view>

#include "platform/drives.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

// LRSPLIT, run on its own from the operating system in the folder of a
// project's files: rewrites <designator>FLX.PRN as <designator>OUT.PRN with
// at most 20 months a line, for programs that import no more than 20 values
// a line.
namespace lr {

inline constexpr int kSplitBlockMonths = 20;

// The split file of a monthly cash-flow file's content: the header line as
// it is, then each row as one line per block of 20 months, the first with
// the row's label, the others labelled " months ### to ###". Error 62 for a
// damaged header or row.
std::string splitCashFlowFile(std::string_view content);

// The program: asks for the designator, converts the file, reports. Returns
// the exit status.
int runSplitter(Screen& screen, Keyboard& keyboard, Drives& drives);

}  // namespace lr
