// The transfer status file FLX.TBL and the workflow hand-off file ZEM_LINK.WFL.
#include "compute/transfer_status_file.h"

#include <algorithm>
#include <cmath>

#include "platform/dos_error.h"
#include "shared/text_format.h"

namespace lr {

// Months are numbered from January of the analysis start year, which is month 1, so both years
// must be in the same form (year minus 1900). With an analysis from 90, a window starting 3/91
// gives (91 - 90) * 12 + 3 = 15.
int windowFirstMonth(const TransferWindow& window, int analysisStartYear) {
  return (window.start_year - analysisStartYear) * 12 + window.start_month;
}

int windowLastMonth(const TransferWindow& window, int analysisStartYear) {
  // The last month belongs to the window, hence the minus one: 12 months from month 15 end at
  // month 26.
  return windowFirstMonth(window, analysisStartYear) + window.term_months - 1;
}

bool windowFitsAnalysis(const TransferWindow& window, int analysisStartYear, int analysisStartMonth,
                        int analysisYears) {
  // The month is checked before the index is worked out, because month 13 would otherwise pass as
  // January of the next year.
  if (window.start_month < 1 || window.start_month > 12) return false;
  if (window.term_months < 1 || window.term_months > 372) return false;
  const int first = windowFirstMonth(window, analysisStartYear);
  // The analysis ends in December of its last year whatever its start month, so 10 years give 120.
  // Only the window's start is held against this bound, not its end.
  const int lastOfAnalysis = 12 * analysisYears;
  return first >= analysisStartMonth && first <= lastOfAnalysis;
}

std::string transferStatusFileName(const SharedState& state) { return state.projectFile("FLX.TBL"); }

std::string transferWindowLine(const TransferWindow& window) {
  // The order term, year, month is the order in which the readers below fill a TransferWindow, so
  // the two must change together.
  return formatTemplate("### ### ##", window.term_months, window.start_year, window.start_month) + "\r\n";
}

std::string minimumRentDisplayLine(MinimumRentDisplay display, std::span<const int> selectedTenants) {
  const bool selected = display == MinimumRentDisplay::SELECTED_TENANTS;
  // The count is written as 0 for every other display, even when tenants are passed in, so that it
  // always agrees with the numbers that follow it on the line.
  const int count = selected ? static_cast<int>(selectedTenants.size()) : 0;
  std::string line = formatTemplate("# ##", static_cast<int>(display), count);
  if (selected)
    for (int tenant : selectedTenants) line += formatTemplate(" ###", tenant);
  return line + "\r\n";
}

namespace {

// The numbers of a text as a sequential read takes them: separated by blanks,
// commas and line ends.
std::vector<int> numbersOf(const std::string& text, std::size_t wanted) {
  std::vector<int> numbers;
  std::size_t i = 0;
  // Reading stops once enough numbers are found, so whatever follows them in the file is never
  // looked at.
  while (numbers.size() < wanted && i < text.size()) {
    // A run of separators counts as one, so two commas in a row do not produce a zero between
    // them.
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\r' || text[i] == '\n' ||
                               text[i] == '\t'))
      ++i;
    // 0x1A is the DOS end-of-file character; text behind it is not part of the file.
    if (i >= text.size() || text[i] == '\x1A') break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',' && text[i] != '\r' && text[i] != '\n' &&
           text[i] != '\t')
      ++i;
    const double value = readNumber(std::string_view(text).substr(start, i - start));
    // The value is held to the 16-bit integer range before rounding, which also keeps lround
    // within what a long can hold. 40000 becomes 32767, 12.5 becomes 13, and a value that is not
    // finite becomes 0.
    numbers.push_back(static_cast<int>(std::lround(std::isfinite(value) ? std::fmin(std::fmax(value, -32768.0), 32767.0)
                                                                         : 0.0)));
  }
  return numbers;
}

// The first `wanted` numbers of the file; none when the file is missing or holds fewer.
std::optional<std::vector<int>> leadingNumbersOfFile(const Drives& drives, const std::string& fileName,
                                                     std::size_t wanted) {
  std::string text;
  try {
    text = drives.readText(fileName);
  } catch (const DosError& error) {
    // Only a missing file counts as having no status; any other drive error goes on to the caller.
    if (error.number() == dos::kFileNotFound) return std::nullopt;
    throw;
  }
  std::vector<int> numbers = numbersOf(text, wanted);
  if (numbers.size() < wanted) return std::nullopt;
  return numbers;
}

}  // namespace

std::optional<TransferStatusHead> readTransferStatusHead(const Drives& drives, const std::string& fileName) {
  const std::optional<std::vector<int>> numbers = leadingNumbersOfFile(drives, fileName, 5);
  if (!numbers) return std::nullopt;
  const std::vector<int>& n = *numbers;
  return TransferStatusHead{TransferWindow{n[0], n[1], n[2]}, n[3], n[4]};
}

std::optional<TransferWindow> readTransferWindow(const Drives& drives, const std::string& fileName) {
  const std::optional<std::vector<int>> numbers = leadingNumbersOfFile(drives, fileName, 3);
  if (!numbers) return std::nullopt;
  const std::vector<int>& n = *numbers;
  return TransferWindow{n[0], n[1], n[2]};
}

TransferMinimumRents readTransferMinimumRents(const Drives& drives, const std::string& fileName) {
  TransferMinimumRents rents;
  const std::optional<TransferStatusHead> head = readTransferStatusHead(drives, fileName);
  // The range is checked before the cast, so an unknown display value never becomes an enumerator
  // and the ALL_TENANTS default stands.
  if (!head || head->display < 1 || head->display > 5) return rents;
  rents.display = static_cast<MinimumRentDisplay>(head->display);
  if (rents.display != MinimumRentDisplay::SELECTED_TENANTS) return rents;
  // The count comes from the file and decides how many numbers are asked for next: -2 becomes 0
  // and 14 becomes 10.
  const int count = std::clamp(head->selected_count, 0, kMaxSelectedTenants);
  // The file is read again from its beginning, this time through the tenants. A count of 3 asks
  // for 8 numbers, of which the tenants are elements 5 to 7. If the file ends early the list stays
  // empty while the display remains SELECTED_TENANTS.
  const std::optional<std::vector<int>> numbers = leadingNumbersOfFile(drives, fileName, 5 + static_cast<std::size_t>(count));
  if (numbers) rents.selected.assign(numbers->begin() + 5, numbers->end());
  return rents;
}

void writeTransferStatusFile(Drives& drives, const std::string& fileName, const TransferWindow& window,
                             MinimumRentDisplay display, std::span<const int> selectedTenants) {
  drives.replaceText(fileName, transferWindowLine(window) + minimumRentDisplayLine(display, selectedTenants));
}

std::string workflowHandoffFileName(const SharedState& state) { return state.data_drive + "ZEM_LINK.WFL"; }

std::string workflowHandoffLine(int computationCode, const std::string& designator) {
  CsvLineWriter writer;
  writer.number(computationCode).text(designator).text("").number(0).number(0).number(0).text("").text(" ").text("P");
  return writer.line();
}

bool rewriteWorkflowHandoff(Drives& drives, const SharedState& state, int computationCode) {
  const std::string fileName = workflowHandoffFileName(state);
  try {
    if (!drives.exists(fileName)) return false;
    (void)drives.readFile(fileName);
    // The read above is made only to see whether it raises an error; if it does, the replacement
    // is never reached.
    drives.replaceText(fileName, workflowHandoffLine(computationCode, state.project_designator));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void deleteOldTransferFiles(Drives& drives, const SharedState& state) {
  for (const char* suffix : {"FLX.PRN", "FLX.LPR", ".$$T"}) {
    // Each file has its own try block, so a failure on one suffix does not keep the later ones
    // from being deleted.
    try {
      const std::string fileName = state.projectFile(suffix);
      if (drives.exists(fileName)) drives.remove(fileName);
    } catch (const std::exception&) {
      // A file that cannot be deleted is left as it is.
    }
  }
}

}  // namespace lr
