#include "tenants/record_file.h"

#include <utility>

#include "platform/dos_error.h"

namespace lr {

RecordFile::RecordFile(Drives& drives, ResidentStore& store, std::string fileName, int recordBytes, int storeOffset)
    : drives_(drives), store_(store), fileName_(std::move(fileName)), recordBytes_(recordBytes),
      storeOffset_(storeOffset) {}

int RecordFile::recordCount() const { return fileSizeInRecords(drives_, fileName_, recordBytes_).value_or(0); }

bool RecordFile::holds(int record) const { return record >= 1 && record <= recordCount(); }

void RecordFile::requireInside(int record, int errorNumber) const {
  if (!holds(record)) throw DosError(errorNumber, fileName_ + " record " + std::to_string(record));
}

void RecordFile::loadRecord(int record) {
  requireInside(record, dos::kInputPastEnd);
  store_.loadRecord(drives_, fileName_, record - 1, recordBytes_, storeOffset_);
}

void RecordFile::saveRecord(int record) {
  if (record < 1 || record > recordCount() + 1) {
    throw DosError(dos::kBadRecordNumber, fileName_ + " record " + std::to_string(record));
  }
  store_.saveRecord(drives_, fileName_, record - 1, recordBytes_, storeOffset_);
}

}  // namespace lr
