#pragma once

#include <array>
#include <string_view>

#include "reports/assumption_words.h"
#include "shared/mnemonic_reference_file.h"
#include "shared/resident_store.h"

// The project sections of the project assumptions report: the building
// prologue, the mnemonic lists with their descriptions and every
// background item's input, vacancy allowance, management fee, commission
// and alteration rules, the common area maintenance pool, capital
// expenditures, classification codes, cost centers, the sales volume
// profile, global recoveries and the tenant prologue.
namespace lr::assumptions {

// Two empty lines, then the heading, its underline and an empty line kept on one page.
void sectionHeading(LineSink& out, std::string_view heading);

// The input record A[0..34] of a background item.
using ItemInputs = std::array<float, 35>;
ItemInputs itemInputs(const ResidentStore& store, int item);

// What a background item's input says, for an entry of a category (the
// categories of store_map::NoiCategory) or a standard item.
enum class ItemKind { AREA_MEASURE, GROWTH_RATE, MARKET_RATE, MISC_INCOME, EXPENSE, CAPITAL_EXPENDITURE, STANDARD };
void describeItem(LineSink& out, const ProjectLists& lists, ItemKind kind, const ItemInputs& a);

void printProjectSections(LineSink& out, const ProjectLists& lists, const ResidentStore& store,
                          const MnemonicDescriptions& descriptions);

}  // namespace lr::assumptions
