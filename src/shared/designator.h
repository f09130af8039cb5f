#pragma once

#include <optional>
#include <string>
#include <string_view>

// Project designators: exactly four characters A..Z or 0..9 (lower case is
// taken as upper case), never the name of a device. Such a name can only ever
// name a plain file inside its drive folder.
namespace lr {

inline constexpr int kDesignatorLength = 4;

// The designator character a typed key stands for: a digit or A..Z as it is,
// a..z as upper case; nothing for any other code.
std::optional<char> designatorCharacter(int code);

// The device names that cannot name a project: LPT1, COM1, COM2, LPT2, LPT3
// (in either case).
bool isReservedDeviceName(std::string_view name);

// The designator in upper case when the text is one (four designator
// characters, not a device name); nothing otherwise.
std::optional<std::string> normalizedDesignator(std::string_view text);
bool isValidDesignator(std::string_view text);

// The designator that a file name "STEM.EXT" stands for, when its stem is a
// designator and its extension the one asked for ("ABCD.LRS" with ".LRS");
// nothing for "AB-1.LRS", "AB.LRS", "ABCDE.LRS" or "LPT1.LRS".
std::optional<std::string> designatorOfFile(std::string_view fileName, std::string_view extension);

}  // namespace lr
