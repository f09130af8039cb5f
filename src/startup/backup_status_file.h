#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// STATUS.LRK, the status file on each backup diskette: one comma-separated
// line that tells which records of which project file the diskette holds.
// The current form has 12 integers: diskette number, background flag, a 0,
// then first, last and total record of the lease present value file, the
// mnemonic reference file and the tenant file. The old form has four:
// diskette number, first, last and total tenant record.
namespace lr::backup_status {

inline constexpr std::string_view kFileName = "STATUS.LRK";

// The highest diskette number and record total a status line may carry: the
// diskette number is shown in two digits, and record numbers are 16-bit.
inline constexpr int kMaxDiskette = 99;
inline constexpr int kMaxRecords = 32767;
// A status file longer than this is no status file.
inline constexpr std::uint64_t kMaxFileBytes = 512;

// The records of one file held on a diskette: first..last (from 1) of the
// file's total; 0, 0 when none is held there.
struct RecordRange {
  int first = 0;
  int last = 0;
  int total = 0;

  bool held() const { return first != 0; }
  int count() const { return held() ? last - first + 1 : 0; }
  // 0 <= total, and either none held or 1 <= first <= last <= total.
  bool valid() const;
  friend bool operator==(const RecordRange&, const RecordRange&) = default;
};

// The record files in the order a backup writes them.
enum class RecordFileKind { LeasePresentValue = 0, MnemonicReference = 1, Tenant = 2 };
inline constexpr RecordFileKind kRecordFileOrder[] = {RecordFileKind::LeasePresentValue,
                                                      RecordFileKind::MnemonicReference, RecordFileKind::Tenant};

struct DisketteStatus {
  int diskette = 0;
  bool background = false;
  RecordRange leasePresentValue;
  RecordRange mnemonicReference;
  RecordRange tenant;

  RecordRange& range(RecordFileKind kind);
  const RecordRange& range(RecordFileKind kind) const;
  friend bool operator==(const DisketteStatus&, const DisketteStatus&) = default;
};

struct OldDisketteStatus {
  int diskette = 0;
  RecordRange tenant;
  friend bool operator==(const OldDisketteStatus&, const OldDisketteStatus&) = default;
};

// The status line of a diskette, ended by CR LF.
std::string statusLine(const DisketteStatus& status);

// What a status file holds: the current form, the old form, or nothing
// usable (too short, not whole numbers, values out of range, more values
// than the form has).
using StatusRead = std::variant<std::monostate, DisketteStatus, OldDisketteStatus>;
StatusRead readStatus(std::string_view content);

}  // namespace lr::backup_status
