/*
 * Rewrites a monthly cash-flow file whose rows are too long to import, cutting each row into
 * blocks of at most kSplitBlockMonths amounts. The interactive part asks for a designator until
 * its input file is found, then writes the result under a second name and leaves the input as it
 * was. Splitting itself works on text alone and reports a bad header by throwing.
 */
#include "cashflow/cash_flow_splitter.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "compute/monthly_cash_flow_file.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "shared/designator.h"
#include "shared/screen_conventions.h"
#include "shared/session.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Thrown from the key trap to leave the dialogue at whatever prompt is waiting.
class Stopped : public std::exception {};

constexpr int kUnderscore = 1;
constexpr int kLongestAnswer = 36;

}  // namespace

std::string splitCashFlowFile(std::string_view content) {
  const std::string_view headerLine = content.substr(0, content.find('\n'));
  const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(headerLine);
  if (!header) throw DosError(dos::kInputPastEnd, "line 1 of the monthly cash-flow file");
  std::string text = std::string(trimmedField(headerLine)) + "\r\n";
  const int months = header->months;
  for (const CashFlowRow& row : readCashFlowRows(content, months, true)) {
    // Only the first block keeps the row's own label; the later ones name their months. If a block
    // held 48 months, a row of 120 would become 1 to 48, 49 to 96 and 97 to 120.
    for (int first = 1; first <= months; first += kSplitBlockMonths) {
      const int last = std::min(months, first + kSplitBlockMonths - 1);
      const std::string label = first == 1 ? row.label : formatTemplate(" months ### to ###", first, last);
      text += transferRow(row.code, label,
                          std::span<const double>(row.amounts).subspan(static_cast<std::size_t>(first - 1),
                                                                      static_cast<std::size_t>(last - first + 1)));
    }
  }
  return text;
}

int runSplitter(Screen& screen, Keyboard& keyboard, Drives& drives) {
  MemoryPrinter noPrinter;
  SystemClock clock;
  Session session(Platform{screen, keyboard, drives, noPrinter, clock});
  // Set before the first prompt, so F10 works at each of them. The inner handler catches only
  // DosError and lets Stopped through to the outer one.
  keyboard.setTrap([](const Key& key) {
    if (key.isScan(keys::kF10)) throw Stopped();
  });
  try {
    screen.clear();
    screen.printAt(25, 33, "[F10] To abort");
    std::string input;
    std::string output;
    std::string content;
    for (;;) {
      // The trailing blanks wipe the previous answer before the field is read again.
      screen.printAt(10, 5, "Four Character Project Designator:" + blanks(kLongestAnswer + 1));
      screen.locate(10, 40);
      const std::optional<std::string> designator =
          normalizedDesignator(fieldInput(session, kLongestAnswer, kUnderscore, CharClass::Printable).entered());
      if (!designator) {
        screen.bell();
        continue;
      }
      input = *designator + "FLX.PRN";
      output = *designator + "OUT.PRN";
      if (drives.exists(input)) {
        content = drives.readText(input);
        break;
      }
      screen.bell();
      screen.printAt(12, 5, input + " NOT FOUND. REENTER");
    }
    const std::optional<CashFlowFileHeader> header = parseCashFlowHeader(content.substr(0, content.find('\n')));
    screen.clear();
    // A header that cannot be read takes the other branch, where the split throws and the error is
    // shown.
    if (header && header->months <= kSplitBlockMonths) {
      screen.printAt(10, 6, "Rewrite not necessary. " + input + " is of importable length.");
    } else {
      screen.printAt(10, 19, input + " will be converted to " + output);
      try {
        // The split is finished before the file is replaced, so a bad header leaves an existing
        // output untouched.
        drives.replaceText(output, splitCashFlowFile(content));
        screen.printAt(10, 1, blanks(79));
        screen.printAt(10, 10, "Conversion is complete. " + output + " may now be imported.");
      } catch (const DosError& error) {
        screen.bell();
        screen.printAt(10, 1, blanks(79));
        screen.printAt(10, 5, dosErrorText(error) + ": " + output + " not written.");
      }
    }
    screen.printAt(11, 28, "Press any key to continue...");
    anyKeyWait(session);
  } catch (const Stopped&) {
  }
  keyboard.clearTrap();
  screen.clear();
  return 0;
}

}  // namespace lr
