// STATUS.LRK, the status file of a backup diskette, as the restoration reads it.
#include "fuzz_machine.h"
#include "fuzz_target.h"
#include "startup/backup_status_file.h"

namespace lr::fuzz {
namespace {

using namespace backup_status;

void read(std::span<const std::uint8_t> file) {
  (void)readStatus(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

std::vector<Bytes> seeds() {
  DisketteStatus first;
  first.diskette = 1;
  first.background = true;
  first.leasePresentValue = {1, 3, 3};
  first.tenant = {1, 10, 25};
  DisketteStatus second;
  second.diskette = 2;
  second.tenant = {11, 25, 25};
  return {bytesOf(statusLine(first)), bytesOf(statusLine(second))};
}

const TargetRegistration kTarget{{"backup_status_file", &read, &seeds}};

}  // namespace
}  // namespace lr::fuzz
