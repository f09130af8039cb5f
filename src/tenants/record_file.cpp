/*
 * Reads and writes fixed-length records through one file handle that is opened at first use and
 * shared by all calls. Record numbers count from 1 and are checked against the file's length
 * before they become pieces or byte offsets counted from 0. Single records travel through the
 * store area, runs of records go directly between file and caller. Only saving may create the
 * file, so a missing one simply reads as empty.
 */
#include "tenants/record_file.h"

#include <utility>

#include "platform/dos_error.h"

namespace lr {

RecordFile::RecordFile(Drives& drives, ResidentStore& store, std::string fileName, int recordBytes, int storeOffset)
    : drives_(drives), store_(store), fileName_(std::move(fileName)), recordBytes_(recordBytes),
      storeOffset_(storeOffset) {}

OpenFile* RecordFile::file(bool create) const {
  if (open_) return open_.get();
  try {
    open_ = drives_.open(fileName_, create ? OpenMode::ALWAYS : OpenMode::EXISTING);
  } catch (const DosError& error) {
    // Only a missing file is turned into a null result; other failures still reach the caller.
    if (!create && error.number() == dos::kFileNotFound) return nullptr;
    throw;
  }
  return open_.get();
}

int RecordFile::recordCount() const {
  const OpenFile* open = file(false);
  return open ? recordsInLength(open->length(), recordBytes_) : 0;
}

bool RecordFile::holds(int record) const { return record >= 1 && record <= recordCount(); }

void RecordFile::requireInside(int record, int errorNumber) const {
  if (!holds(record)) throw DosError(errorNumber, fileName_ + " record " + std::to_string(record));
}

void RecordFile::loadRecord(int record) {
  requireInside(record, dos::kInputPastEnd);
  loadPiece(record - 1, recordBytes_, storeOffset_);
}

void RecordFile::readRecords(int first, std::span<std::uint8_t> into) const {
  // Space for part of a record stays untouched: with 128-byte records, 300 bytes take two.
  const int count = static_cast<int>(into.size() / static_cast<std::size_t>(recordBytes_));
  if (count < 1) return;
  requireInside(first, dos::kInputPastEnd);
  requireInside(first + count - 1, dos::kInputPastEnd);
  OpenFile* open = file(false);
  const std::uint64_t at = static_cast<std::uint64_t>(first - 1) * static_cast<std::uint64_t>(recordBytes_);
  const std::size_t length = static_cast<std::size_t>(count) * static_cast<std::size_t>(recordBytes_);
  if (open->readAt(at, into.first(length)) != length)
    throw DosError(dos::kInputPastEnd, fileName_ + " record " + std::to_string(first));
}

void RecordFile::writeRecords(int first, std::span<const std::span<const std::uint8_t>> records) {
  const int count = static_cast<int>(records.size());
  // Every size is checked before the write, so a bad piece leaves the file unchanged.
  for (const std::span<const std::uint8_t> record : records)
    if (record.size() != static_cast<std::size_t>(recordBytes_))
      throw DosError(dos::kBadRecordNumber, fileName_ + ": not a whole record");
  if (count < 1) return;
  requireInside(first, dos::kBadRecordNumber);
  requireInside(first + count - 1, dos::kBadRecordNumber);
  file(false)->writePiecesAt(static_cast<std::uint64_t>(first - 1) * static_cast<std::uint64_t>(recordBytes_), records);
}

void RecordFile::saveRecord(int record) {
  // A missing file counts 0 records, so saving record 1 creates it.
  if (record < 1 || record > recordCount() + 1) {
    throw DosError(dos::kBadRecordNumber, fileName_ + " record " + std::to_string(record));
  }
  savePiece(record - 1, recordBytes_, storeOffset_);
}

void RecordFile::loadPiece(int piece, int length, int offset) {
  OpenFile* open = file(false);
  if (!open) throw DosError(dos::kFileNotFound, fileName_);
  store_.loadRecord(*open, piece, length, offset);
}

void RecordFile::savePiece(int piece, int length, int offset) { store_.saveRecord(*file(true), piece, length, offset); }

void RecordFile::close() {
  if (!open_) return;
  // The handle is given up first, so even after a failed close the next use opens the file anew.
  std::unique_ptr<OpenFile> open = std::move(open_);
  open->close();
}

}  // namespace lr
