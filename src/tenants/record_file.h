#pragma once

#include <memory>
#include <string>

#include "platform/drives.h"
#include "shared/resident_store.h"

// A file of fixed-length records that are read into and written from one
// area of the resident store: record r (from 1) at offset recordBytes(r - 1).
// The file is opened at its first use and stays open, its length tracked,
// for as long as the RecordFile lives (or until close), so that working
// through its records neither reopens the file nor asks its length again.
// Opening does not create a missing file: it holds no records until the
// first record is saved.
namespace lr {

class RecordFile {
 public:
  RecordFile(Drives& drives, ResidentStore& store, std::string fileName, int recordBytes, int storeOffset);
  RecordFile(RecordFile&&) = default;
  RecordFile& operator=(RecordFile&&) = delete;

  const std::string& fileName() const { return fileName_; }

  // FILESIZE with the record length: 0 when the file is missing.
  int recordCount() const;
  // True when record r lies inside the file (1..recordCount).
  bool holds(int record) const;

  // Record r into the store area (error 62 for a record outside the file).
  void loadRecord(int record);
  // Records first.. into `into`, as many as it holds whole, all inside the
  // file (error 62 otherwise), in one read and without the store area.
  void readRecords(int first, std::span<std::uint8_t> into) const;
  // Whole records written over records first.. of the file, all inside it
  // (error 63 otherwise), in one write and without the store area.
  void writeRecords(int first, std::span<const std::span<const std::uint8_t>> records);
  // The store area as record r, r = 1..recordCount + 1 (one past the end
  // appends; anything else is error 63).
  void saveRecord(int record);

  // Closes the file, reporting a failure to complete it; a later use opens
  // it again.
  void close();

 protected:
  // Error `errorNumber` unless record r lies inside the file.
  void requireInside(int record, int errorNumber) const;
  // Piece n (from 0) of `length` bytes of the file to and from the store at
  // `offset`.
  void loadPiece(int piece, int length, int offset);
  void savePiece(int piece, int length, int offset);

  Drives& drives_;
  ResidentStore& store_;
  std::string fileName_;

 private:
  // The open file; nullptr when it is missing and `create` is false.
  OpenFile* file(bool create) const;

  int recordBytes_;
  int storeOffset_;
  mutable std::unique_ptr<OpenFile> open_;
};

}  // namespace lr
