#pragma once

#include <string_view>

#include "platform/drives.h"

// The standard background file INIT.LOT that ships with the system (and the
// quick input mode's template LRQUICK.LRQ, written in the same language): a
// whole background image (the layout of the background file) built from a
// readable source, one statement a line ('#' starts a comment, texts in
// double quotes):
//
//   title "<project title>"
//   start <month 1..12> <calendar year 1980..2099>
//   years <analysis years 1..31>
//   fiscal-years yes|no
//   units <minimum rent unit 1..3> <sales volume unit 1..3>
//   <category> [<mnemonic>] ["<name>"] <method> <value of year 1> ... [treatment N|I|I1|I2]
//       category: area-measure, growth-rate, market-rate (a mnemonic),
//       expense (a mnemonic and a name), misc-income, capital-expenditure
//       (a name); method: constant, zero, growth <percent> or profile
//       <growth-rate mnemonic defined before>; an expense may also be
//       "combination <percent> <expense mnemonic> ..." and a capital
//       expenditure "dated <amount> <year.month> ..."; each statement adds
//       the next entry of its list
//   vacancy-loss | management-fee | alterations-rate <method> <values>
//       the single items 140, 141 and 142
//   management-fee-parameters <MF(0)> ... (up to 15 whole numbers)
//   alterations-payout | commissions-payout | standard-commission <s 1..5> <W(1)> ... <W(6)>
//   global-recovery <mnemonic> "<name>" <C(0)> ... <C(9)>: the next global recovery
//   reference-lease <k 1..6> <Q(0)> ... <Q(9)>: a quick input mode template
//   sales-volume-profile <twelve relative volumes, January first>
//
// Every item's yearly series is computed as the background editor would.
namespace lr::standard_background {

inline constexpr std::string_view kFileName = "INIT.LOT";

// The 53600-byte image; a fault of the source is std::invalid_argument
// naming its line.
Bytes buildImage(std::string_view source);

}  // namespace lr::standard_background
