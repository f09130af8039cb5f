/*
 * Turns the status of a backup diskette into one comma-separated line and reads such a line back.
 * Reading runs in stages: the size is tested, the text is split into whole numbers, their count
 * picks the old or the current form, and the ranges are tested last. A failure at a stage gives
 * the empty variant, so a caller gets a complete status or none.
 */
#include "startup/backup_status_file.h"

#include <array>
#include <cstddef>
#include <vector>

#include "shared/text_format.h"

namespace lr::backup_status {

namespace {

constexpr std::size_t kOldValues = 4;
constexpr std::size_t kValues = 12;

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// The values of the line: whole numbers separated by commas, blanks around
// them; nothing when a value is not a whole number. A value may be continued
// on the next line, as the comma-separated reading allows.
std::optional<std::vector<int>> wholeNumbers(std::string_view content) {
  std::vector<int> values;
  CsvReader reader{std::string(content)};
  while (!reader.atEnd()) {
    const auto text = reader.text();
    // A failed read ends the list but keeps the values so far; readStatus then judges them by
    // their count.
    if (!text) break;
    const auto value = readWholeNumber(*text);
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (values.size() > kValues) return std::nullopt;
  }
  return values;
}

}  // namespace

bool RecordRange::valid() const {
  if (!inRange(total, 0, kMaxRecords)) return false;
  // A file with no records on this diskette still carries its total, so 0, 0, 500 is valid while
  // 0, 5, 500 is refused.
  if (first == 0 && last == 0) return true;
  return first >= 1 && first <= last && last <= total;
}

RecordRange& DisketteStatus::range(RecordFileKind kind) {
  switch (kind) {
    case RecordFileKind::LeasePresentValue:
      return leasePresentValue;
    case RecordFileKind::MnemonicReference:
      return mnemonicReference;
    case RecordFileKind::Tenant:
      break;
  }
  return tenant;
}

const RecordRange& DisketteStatus::range(RecordFileKind kind) const {
  // The cast only reuses the selection above, which changes nothing; the result is const again for
  // the caller.
  return const_cast<DisketteStatus&>(*this).range(kind);
}

std::string statusLine(const DisketteStatus& status) {
  CsvLineWriter line;
  line.number(status.diskette).number(status.background ? 1 : 0).number(0);
  for (const RecordFileKind kind : kRecordFileOrder) {
    const RecordRange& range = status.range(kind);
    line.number(range.first).number(range.last).number(range.total);
  }
  return line.line();
}

StatusRead readStatus(std::string_view content) {
  if (content.size() > kMaxFileBytes) return {};
  const auto values = wholeNumbers(content);
  if (!values) return {};
  const auto at = [&](std::size_t i) { return (*values)[i]; };
  if (values->size() == kOldValues) {
    OldDisketteStatus old{at(0), RecordRange{at(1), at(2), at(3)}};
    if (!inRange(old.diskette, 1, kMaxDiskette) || !old.tenant.valid()) return {};
    return old;
  }
  if (values->size() != kValues) return {};
  DisketteStatus status;
  status.diskette = at(0);
  // A flag such as 2 becomes false here, so the range test below must look at the raw value, not
  // at this field.
  status.background = at(1) == 1;
  status.leasePresentValue = {at(3), at(4), at(5)};
  status.mnemonicReference = {at(6), at(7), at(8)};
  status.tenant = {at(9), at(10), at(11)};
  if (!inRange(status.diskette, 1, kMaxDiskette) || !inRange(at(1), 0, 1) || at(2) != 0) return {};
  for (const RecordFileKind kind : kRecordFileOrder) {
    if (!status.range(kind).valid()) return {};
  }
  return status;
}

}  // namespace lr::backup_status
