#pragma once

#include <string_view>

#include "platform/drives.h"

// The standard background file INIT.LOT that ships with the system: a whole
// background image (the layout of the background file) built from a readable
// source, one statement a line ('#' starts a comment, texts in double
// quotes):
//
//   title "<project title>"
//   start <month 1..12> <calendar year 1980..2099>
//   years <analysis years 1..31>
//   fiscal-years yes|no
//   units <minimum rent unit 1..3> <sales volume unit 1..3>
//   <category> <mnemonic> ["<name>"] <method> <value of year 1> ... [treatment N|I|I1|I2]
//       category: area-measure, growth-rate, market-rate or expense (a name
//       only for an expense); method: constant, zero, growth <percent> or
//       profile <growth-rate mnemonic defined before>; each statement adds
//       the next entry of its list
//   sales-volume-profile <twelve relative volumes, January first>
//
// Every item's yearly series is computed as the background editor would.
namespace lr::standard_background {

inline constexpr std::string_view kFileName = "INIT.LOT";

// The 53600-byte image; a fault of the source is std::invalid_argument
// naming its line.
Bytes buildImage(std::string_view source);

}  // namespace lr::standard_background
