#pragma once

#include <stdexcept>
#include <string>

namespace lr {

// Error numbers of the file and device layer that the programs test.
namespace dos {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kWriteProtected = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kPathAccessError = 75;
}  // namespace dos

// A fault of a drive or its medium that the user can mend and then try
// again: a full disk, a drive gone, write protection, no diskette in the
// drive, a damaged diskette, a path the system may not use.
inline bool isDriveFault(int number) {
  switch (number) {
    case dos::kDiskFull:
    case dos::kDeviceUnavailable:
    case dos::kWriteProtected:
    case dos::kDiskNotReady:
    case dos::kMediaError:
    case dos::kPathAccessError:
      return true;
    default:
      return false;
  }
}

// An error of the file and device layer, carrying the DOS error number the
// programs test and a short description of where it arose.
class DosError : public std::runtime_error {
 public:
  DosError(int number, std::string place)
      : std::runtime_error("error " + std::to_string(number) + " at " + place),
        number_(number),
        place_(std::move(place)) {}

  int number() const { return number_; }
  const std::string& place() const { return place_; }

 private:
  int number_;
  std::string place_;
};

}  // namespace lr
