#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/resident_store.h"
#include "shared/shared_state.h"

// The words of the project assumptions report: the project's lists as the
// report reads them from the store, and the texts of references, amounts,
// percentages, dates, classification codes and cost centers that its tenant
// terms and project sections share. Every number taken from stored data is
// checked against the list it indexes; a number that names no entry prints
// the placeholder.
namespace lr::assumptions {

// Printed in place of a mnemonic, a code or a name that stored data names
// but the project does not hold.
inline constexpr std::string_view kPlaceholder = "????";

// Where the report's lines go. A block of lines is reserved before it is
// printed, so that it stays on one page; an empty line between blocks is
// counted without that test.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // The next `lines` lines stay on one page.
  virtual void reserve(int lines) = 0;
  // A line of a reserved block.
  virtual void print(std::string_view text) = 0;
  // An empty line, counted into the page.
  virtual void blank() = 0;
  // A line of its own: a block of one line.
  void line(std::string_view text) {
    reserve(1);
    print(text);
  }
};

// The mnemonic lists of the project (4 characters each).
enum class MnemonicList { AREA_MEASURES, GROWTH_RATES, MARKET_RATES, EXPENSES, GLOBAL_RECOVERIES };

// A list of texts with the number of its entries in use (held to the
// list's size): entry n is texts[n - 1].
struct TextList {
  std::vector<std::string> texts;
  int count = 0;

  bool holds(int n) const { return n >= 1 && n <= count; }
  const std::string& at(int n) const { return texts[static_cast<std::size_t>(n - 1)]; }
};

// A list of codes (classification codes or cost centers): numbers and names.
struct CodeList {
  std::vector<int> numbers;
  std::vector<std::string> names;
  int count = 0;

  bool holds(int n) const { return n >= 1 && n <= count; }
};

// What the report reads from the store and the shared state at its start.
struct ProjectLists {
  std::string title;
  TextList area_measures;
  TextList growth_rates;
  TextList market_rates;
  TextList expenses;
  TextList expense_names;
  TextList misc_income_names;
  TextList capital_expenditure_names;
  TextList global_recoveries;
  TextList global_recovery_names;
  CodeList primary_classes;
  CodeList secondary_classes;
  CodeList cost_centers;
  std::array<float, 12> sales_volume_profile{};
  std::array<int, 15> management_fee{};  // MF[0..14]
  std::array<int, 14> cam_pool{};        // CP[0..13]

  int min_rent_unit = 0;
  int sales_volume_unit = 0;
  int start_year = 0;
  int start_month = 0;
  int analysis_years = 0;
  int fiscal_year_flag = 0;
  int generate_transfer_files = 0;
  int lease_pv_mode = 0;
  int market_rent_compounding = 0;
  int downtime_conditional = 0;

  static ProjectLists load(const ResidentStore& store, SharedState& state);
  const TextList& mnemonics(MnemonicList list) const;
};

// --- references

// Entry n of a mnemonic list, or the placeholder.
std::string mnemonicOf(const ProjectLists& lists, MnemonicList list, int entry);
// The entry that a reference field (-1..-32) names, or the placeholder.
std::string referencedMnemonic(const ProjectLists& lists, MnemonicList list, float reference);
// "MARKET RATE " or "GROWTH RATE " and the referenced mnemonic.
std::string marketRateReference(const ProjectLists& lists, float reference);
std::string growthRateReference(const ProjectLists& lists, float reference);

// --- numbers

// "###.##%".
std::string percentText(float value);
// A growth field: a growth-rate reference when negative, else a percentage.
std::string growthText(const ProjectLists& lists, float value);
// An amount in the rent unit: "#########," + "/YEAR " (unit 1), "####.##" +
// "/SF/YR" or "/SF/MO" (units 2 and 3).
std::string rentAmountText(const ProjectLists& lists, float amount);
// The same in the sales unit, with one more digit for units 2 and 3.
std::string salesAmountText(const ProjectLists& lists, float amount);
// A rent field: a market-rate reference when negative, else a rent amount.
std::string rentValueText(const ProjectLists& lists, float value);
// A sales or breakpoint field: a market-rate reference when negative, else a sales amount.
std::string salesValueText(const ProjectLists& lists, float value);
// "#########,": whole dollars with commas.
std::string dollarsText(float amount);

// A year.month date as "##/####".
std::string dateText(float yearMonth);
// A month and year (the year as stored, minus 1900) as "##/####".
std::string monthYearText(int month, int year);
// "JAN" .. "DEC", or the placeholder.
std::string monthNameText(int month);

// --- codes

// A classification code or cost center by its position: "#####" + " - " +
// its 18-character name; the placeholder when the position names none.
std::string codeText(const CodeList& codes, int position);

// The depreciation class in words ("DEPRECIATED ON A 5 YEAR ACRS BASIS FOR
// TAX PURPOSES").
std::string depreciationClassWords(int depreciationClass);

}  // namespace lr::assumptions
