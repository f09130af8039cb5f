#pragma once

#include <string>

#include "platform/drives.h"
#include "shared/resident_store.h"

// A file of fixed-length records that are read into and written from one
// area of the resident store: record r (from 1) at offset recordBytes(r - 1).
namespace lr {

class RecordFile {
 public:
  RecordFile(Drives& drives, ResidentStore& store, std::string fileName, int recordBytes, int storeOffset);

  const std::string& fileName() const { return fileName_; }

  // FILESIZE with the record length: 0 when the file is missing.
  int recordCount() const;
  // True when record r lies inside the file (1..recordCount).
  bool holds(int record) const;

  // Record r into the store area (error 62 for a record outside the file).
  void loadRecord(int record);
  // The store area as record r, r = 1..recordCount + 1 (one past the end
  // appends; anything else is error 63).
  void saveRecord(int record);

 protected:
  // Error `errorNumber` unless record r lies inside the file.
  void requireInside(int record, int errorNumber) const;

  Drives& drives_;
  ResidentStore& store_;
  std::string fileName_;

 private:
  int recordBytes_;
  int storeOffset_;
};

}  // namespace lr
