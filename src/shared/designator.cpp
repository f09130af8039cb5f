/*
 * Folds text to upper case and decides whether it is a project designator. normalizedDesignator
 * holds the whole rule, and the validity test and the file name reader both go through it, so
 * typed text and file stems are accepted alike.
 */
#include "shared/designator.h"

#include <array>

namespace lr {

namespace {

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Folds a..z alone, without the locale; other bytes pass unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace

std::optional<char> designatorCharacter(int code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return static_cast<char>(code);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  return std::nullopt;
}

bool isReservedDeviceName(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kDeviceNames{"LPT1", "COM1", "COM2", "LPT2", "LPT3"};
  const std::string upper = upperCase(name);
  for (std::string_view device : kDeviceNames) {
    if (upper == device) return true;
  }
  return false;
}

std::optional<std::string> normalizedDesignator(std::string_view text) {
  if (text.size() != static_cast<std::size_t>(kDesignatorLength)) return std::nullopt;
  std::string result;
  for (char c : text) {
    const auto folded = designatorCharacter(static_cast<unsigned char>(c));
    if (!folded) return std::nullopt;
    result += *folded;
  }
  // Tested on the folded text, so "lpt1" has become "LPT1" here and is refused.
  if (isReservedDeviceName(result)) return std::nullopt;
  return result;
}

bool isValidDesignator(std::string_view text) { return normalizedDesignator(text).has_value(); }

std::optional<std::string> designatorOfFile(std::string_view fileName, std::string_view extension) {
  const std::size_t stem = static_cast<std::size_t>(kDesignatorLength);
  // Exact length comes first: a name shorter than the stem would make substr(stem) throw, and
  // "ABCDE.LRS" (9 characters against 4 + 4) is refused here.
  if (fileName.size() != stem + extension.size()) return std::nullopt;
  if (upperCase(fileName.substr(stem)) != upperCase(extension)) return std::nullopt;
  return normalizedDesignator(fileName.substr(0, stem));
}

}  // namespace lr
