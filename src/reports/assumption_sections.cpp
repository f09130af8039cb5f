/*
 * Turns a project's stored assumptions into printed English, section by section, through a
 * LineSink. printProjectSections sets the order; for the sections based on items, itemInputs first
 * copies the stored numbers into a zero-filled array. describeItem then interprets that array for
 * the categories and several standard items, while commissions, payouts and constant percentages
 * have readers of their own because they lay out the same elements differently. Names and
 * mnemonics come from ProjectLists, and a placeholder is printed where a code or position can't be
 * resolved.
 */
#include "reports/assumption_sections.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "reports/assumption_terms.h"
#include "shared/recovery_block.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::assumptions {

namespace {

using value_codes::wholeCode;

// Item numbers that printProjectSections passes to itemInputs; the commission and payout items
// take theirs from store_map.
constexpr int kVacancyItem = 140;
constexpr int kManagementFeeItem = 141;
constexpr int kStandardAlterationsItem = 142;
// A standard item holds five methods of six elements each, read through standardValue.
constexpr int kStandards = 5;
constexpr int kStandardYears = 5;
constexpr int kTermsPerLine = 2;
// As wide as "THEREAFTER - ", so continued combination terms line up under the first one.
const std::string kContinuationIndent(13, ' ');

std::string trimmed(const std::string& text) { return trimmedRight(text); }

// Element k of an item's input, when k lies inside the record.
std::optional<float> elementOf(const ItemInputs& a, int k) {
  // The position is often computed from a stored count, so it is checked at both ends before the
  // cast; a negative k would turn into a huge index.
  if (k < 0 || k >= static_cast<int>(a.size())) return std::nullopt;
  return a[static_cast<std::size_t>(k)];
}

// The entry of a list that an element names (A[A[1] + 3], ...), or the
// placeholder when the element lies outside the record.
std::string mnemonicAtElement(const ProjectLists& lists, MnemonicList list, const ItemInputs& a, int k) {
  const std::optional<float> value = elementOf(a, k);
  return value ? mnemonicOf(lists, list, wholeCode(*value)) : std::string(kPlaceholder);
}

// ------------------------------------------------------------ categories

struct CategorySection {
  std::string_view heading;
  ItemKind kind;
  store_map::NoiCategory category;
  const TextList* mnemonics;  // nullptr: the category has none
  const TextList* names;      // nullptr: the category has none
  int first_pointer;          // first description pointer; 0: no descriptions
};

// The name a combination term or a listed entry goes by: its mnemonic where
// the category has mnemonics, else its name.
std::string entryLabel(const CategorySection& section, int n) {
  // Mnemonics win over names when a category has both, as expenses do. An entry number that the
  // list doesn't hold gives the placeholder, since references come from stored input.
  const TextList* list = section.mnemonics != nullptr ? section.mnemonics : section.names;
  if (list == nullptr || !list->holds(n)) return std::string(kPlaceholder);
  return section.mnemonics != nullptr ? list->at(n) : trimmed(list->at(n));
}

// The order here is the order in which the sections print. The entries point into lists, so they
// must not outlive it. Capital expenditures are missing on purpose: they print later, after the
// standard items.
std::vector<CategorySection> categorySections(const ProjectLists& lists) {
  using store_map::NoiCategory;
  return {
      {"AREA MEASURES", ItemKind::AREA_MEASURE, NoiCategory::AREA_MEASURES, &lists.area_measures, nullptr,
       kAreaMeasurePointers},
      {"GROWTH RATES", ItemKind::GROWTH_RATE, NoiCategory::GROWTH_RATES, &lists.growth_rates, nullptr,
       kGrowthRatePointers},
      {"MARKET RATES", ItemKind::MARKET_RATE, NoiCategory::MARKET_RATES, &lists.market_rates, nullptr,
       kMarketRatePointers},
      {"MISCELLANEOUS INCOMES", ItemKind::MISC_INCOME, NoiCategory::MISC_INCOMES, nullptr, &lists.misc_income_names,
       0},
      {"EXPENSES", ItemKind::EXPENSE, NoiCategory::EXPENSES, &lists.expenses, &lists.expense_names, kExpensePointers},
  };
}

// The section of an item kind; the standard items have no list of their own.
CategorySection sectionOfKind(const ProjectLists& lists, ItemKind kind) {
  for (const CategorySection& section : categorySections(lists)) {
    if (section.kind == kind) return section;
  }
  // A standard item gets neither mnemonics nor names, so entryLabel answers with the placeholder
  // for it. The category is a mere filler in that case, as combinationLines doesn't read it.
  const TextList* names = kind == ItemKind::CAPITAL_EXPENDITURE ? &lists.capital_expenditure_names : nullptr;
  return CategorySection{"", kind, store_map::NoiCategory::CAPITAL_EXPENDITURES, nullptr, names, 0};
}

// Entries 1..count of a section, without those whose mnemonic begins with "/".
std::vector<int> listedEntries(const CategorySection& section, int count) {
  std::vector<int> entries;
  for (int n = 1; n <= count; ++n) {
    // The remaining entries keep their own numbers, because these also locate the item and the
    // description: if the second of three is left out, the result is 1 and 3.
    if (section.mnemonics != nullptr && section.mnemonics->at(n).starts_with('/')) continue;
    entries.push_back(n);
  }
  return entries;
}

// Needs a section with at least one of the two lists; names is used without a check when there are
// no mnemonics.
int countOf(const CategorySection& section) {
  return section.mnemonics != nullptr ? section.mnemonics->count : section.names->count;
}

// The entry's name and mnemonic line and its description lines. Names and
// description lines print at their stored width.
void entryLines(LineSink& out, const CategorySection& section, int n, const ResidentStore& store,
                const MnemonicDescriptions& descriptions) {
  out.blank();
  const std::string name = section.names != nullptr ? section.names->at(n) : std::string();
  const std::string mnemonic = section.mnemonics != nullptr ? section.mnemonics->at(n) : std::string();
  // The trimmed name just decides whether there is one; a blank name falls back to the mnemonic
  // alone.
  if (section.names != nullptr && !trimmed(name).empty()) {
    out.line(section.mnemonics != nullptr ? name + ", REFERRED TO AS " + mnemonic : name);
  } else {
    out.line(section.mnemonics != nullptr ? mnemonic : name);
  }
  if (section.first_pointer == 0) return;
  // The pointers of a category lie one after another from first_pointer: if that were 20, entry 3
  // would read element 22.
  const int pointer = store.get(store_map::element(store_map::kMnemonicDescriptionRecords, section.first_pointer + n - 1));
  const std::optional<std::string> record = descriptions.record(pointer);
  if (!record) return;
  const std::size_t lastNonBlank = record->find_last_not_of(' ');
  // A record of blanks counts as no description, so no bare "DESCRIBED AS" is printed.
  if (lastNonBlank == std::string::npos) return;
  out.line("DESCRIBED AS " + record->substr(0, kMnemonicDescriptionLineBytes));
  // The index counts from 0, so a last character at exactly the line width is already the first of
  // the second line. The test also ensures that substr starts inside the text.
  if (lastNonBlank >= static_cast<std::size_t>(kMnemonicDescriptionLineBytes)) {
    out.line(record->substr(kMnemonicDescriptionLineBytes));
  }
}

void printCategory(LineSink& out, const ProjectLists& lists, const CategorySection& section,
                   const ResidentStore& store, const MnemonicDescriptions& descriptions) {
  sectionHeading(out, section.heading);
  const std::vector<int> entries = listedEntries(section, countOf(section));
  // Also true when the category has entries but all of them begin with "/".
  if (entries.empty()) {
    out.line("NONE");
    return;
  }
  for (const int n : entries) {
    entryLines(out, section, n, store, descriptions);
    const std::optional<int> item = store_map::itemOf(section.category, n);
    // An entry without an item number prints its name and description but no input.
    if (item) describeItem(out, lists, section.kind, itemInputs(store, *item));
  }
}

// ------------------------------------------------------------ item input

std::string_view cashFlowLineWords(float code) {
  // The code comes from stored input, so one that matches no cash flow line gives the placeholder.
  const std::optional<store_map::CashFlowLineCode> line = store_map::cashFlowLineCodeOf(code);
  if (!line) return kPlaceholder;
  switch (*line) {
    case store_map::CashFlowLineCode::GRI:
      return "GROSS RENTAL INCOME";
    case store_map::CashFlowLineCode::EGI:
      return "EFFECTIVE GROSS INCOME";
    case store_map::CashFlowLineCode::NOI:
      return "NET OPERATING INCOME";
    case store_map::CashFlowLineCode::MIN:
      return "MINIMUM RENT";
    case store_map::CashFlowLineCode::PERR:
      return "OVERAGE RENT";
    case store_map::CashFlowLineCode::REC:
      return "RECOVERIES";
  }
  return kPlaceholder;
}

// The combination terms, two to a line; the first line goes after `lead`.
void combinationLines(LineSink& out, const ProjectLists& lists, ItemKind kind, const ItemInputs& a,
                      const std::string& lead) {
  const CategorySection section = sectionOfKind(lists, kind);
  // The terms follow the entered year values, which start at a[3]. With 2 values and 3 terms, the
  // values are a[3] and a[4] and the terms a[5] to a[7].
  const int entered = wholeCode(a[1]);
  // Limits the loop whatever count is stored.
  const int terms = std::clamp(wholeCode(a[2]), 0, store_map::kMaxCombinedReferences);
  std::string line = lead;
  for (int t = 0; t < terms; ++t) {
    const std::optional<float> value = elementOf(a, entered + 3 + t);
    std::string term = std::string(kPlaceholder);
    if (value) {
      // One stored number carries both the percentage and the entry it refers to.
      const store_map::CombinationReference reference = store_map::unpackCombination(*value);
      term = formatTemplate("+###.#% OF ", reference.percent) + entryLabel(section, reference.item);
    }
    // A full line goes out just before the next term is added, so three terms print as a line of
    // two and a line of one.
    if (t > 0 && t % kTermsPerLine == 0) {
      out.line(line);
      line = kContinuationIndent;
    }
    line += term;
  }
  // Prints the last, perhaps half-filled line; with no terms at all it prints the lead alone.
  out.line(line);
}

// ------------------------------------------------------------ standard items

// Constant percentages of the vacancy allowance or the management fee: the
// components of revenue and the cost centers whose recoveries are excepted.
void constantPercentages(LineSink& out, const ProjectLists& lists, const ItemInputs& a, bool exceptOnSameLine) {
  out.line(percentText(a[1]) + " OF MINIMUM RENT");
  out.line(percentText(a[2]) + " OF PERCENTAGE RENT");
  // The first cost center, a[8], decides whether there are exceptions. Centers stand in a[8] to
  // a[11] and their percentages four places earlier, in a[4] to a[7].
  const bool except = a[8] != 0.0f;
  const std::string recoveries = percentText(a[3]) + " OF ALL RECOVERIES";
  // Just the layout differs: the management fee keeps EXCEPT on the recoveries line, the vacancy
  // allowance gives it a line of its own.
  if (exceptOnSameLine) {
    out.line(recoveries + (except ? " EXCEPT" : ""));
  } else {
    out.line(recoveries);
    if (except) out.line("EXCEPT");
  }
  if (!except) return;
  for (int i = 1; i <= 4; ++i) {
    const float center = a[static_cast<std::size_t>(7 + i)];
    // Unused places among the four are skipped, so gaps after the first center do no harm.
    if (center == 0.0f) continue;
    out.line(percentText(a[static_cast<std::size_t>(3 + i)]) + " OF COST CENTER " +
             codeText(lists.cost_centers, wholeCode(center)) + " RECOVERIES");
  }
}

// The input method under which a[1] onward hold percentages and cost centers instead of a count
// and year values.
constexpr int kConstantPercentages = 9;

// For most methods a[1] is the number of entered values, and 0 means no input. Under constant
// percentages it is the percentage of minimum rent, which may be 0 while other percentages are
// set, so that method is exempt.
bool itemIsNone(const ItemInputs& a) { return wholeCode(a[1]) == 0 && wholeCode(a[0]) != kConstantPercentages; }

void vacancyAllowance(LineSink& out, const ProjectLists& lists, const ItemInputs& a) {
  sectionHeading(out, "VACANCY ALLOWANCE");
  if (itemIsNone(a)) {
    out.line("NONE");
    return;
  }
  // Handled before describeItem, which would print nothing more than "SPECIAL INPUT" for this
  // method.
  if (wholeCode(a[0]) == kConstantPercentages) {
    constantPercentages(out, lists, a, false);
    out.line("FOR ALL TENANTS SUBJECT TO VACANCY");
    return;
  }
  out.line("PERCENTAGE OF POTENTIAL GROSS INCOME");
  out.line("FOR ALL TENANTS SUBJECT TO VACANCY");
  describeItem(out, lists, ItemKind::STANDARD, a);
}

void managementFee(LineSink& out, const ProjectLists& lists, const ItemInputs& a) {
  sectionHeading(out, "MANAGEMENT FEE");
  if (itemIsNone(a)) {
    out.line("NONE");
    return;
  }
  // As read below: mf[0] is the expense used for passing through, mf[1] the income base, mf[2] is
  // 1 for all tenants, mf[3] picks the class list, mf[4] counts the codes and mf[5] onward hold
  // them.
  const std::array<int, 15>& mf = lists.management_fee;
  const bool constant = wholeCode(a[0]) == kConstantPercentages;
  if (constant) {
    constantPercentages(out, lists, a, true);
  } else {
    static constexpr std::array<std::string_view, 4> kIncomes{
        "EFFECTIVE GROSS INCOME", "GROSS RENTAL INCOME", "MINIMUM AND PERCENTAGE RENTS ONLY", "MINIMUM RENTS ONLY"};
    // Checked before the lookup, since mf[1] counts from 1 and is used less 1 as the index.
    const bool known = mf[1] >= 1 && mf[1] <= 4;
    out.line("PERCENTAGE OF " +
             std::string(known ? kIncomes[static_cast<std::size_t>(mf[1] - 1)] : kPlaceholder));
  }
  std::string tenants = "FOR ALL TENANTS";
  const bool primary = mf[3] == 1;
  if (mf[2] != 1) {
    tenants += std::string(" EXCEPT THOSE WITH ") + (primary ? "PRIMARY" : "SECONDARY") + " CLASSIFICATION CODE(S):";
  }
  out.line(tenants);
  if (mf[2] != 1) {
    // Ten codes at most, so the last index is 4 + 10 = 14, the end of the array.
    const int codes = std::clamp(mf[4], 0, 10);
    for (int i = 1; i <= codes; ++i) {
      out.line(codeText(primary ? lists.primary_classes : lists.secondary_classes, mf[static_cast<std::size_t>(4 + i)]));
    }
  }
  out.line(mf[0] == 0 ? std::string("NOT PASSED THROUGH TO TENANTS")
                      : "PASSED THROUGH TO TENANTS USING EXPENSE " + mnemonicOf(lists, MnemonicList::EXPENSES, mf[0]));
  // Constant percentages were already written above; the other methods still need their values and
  // growth described.
  if (!constant) describeItem(out, lists, ItemKind::STANDARD, a);
}

// W(1)..W(6) of standard k: A[6k - 5]..A[6k].
float standardValue(const ItemInputs& a, int k, int w) { return a[static_cast<std::size_t>(6 * k - 6 + w)]; }

// The underscore makes the next character literal, so method 1 prints as "STANDARD METHOD #1 - ".
std::string standardLead(int k) { return formatTemplate("STANDARD METHOD _## - ", k); }

// Years 1 to 5 stand in W(2) to W(6), behind the method code in W(1). Years at zero are left out,
// so the printed years may have gaps.
void yearPercentages(LineSink& out, const ItemInputs& a, int k) {
  for (int year = 1; year <= kStandardYears; ++year) {
    const float percent = standardValue(a, k, 1 + year);
    if (percent != 0.0f) out.line(formatTemplate("YEAR # - ##.###%", year, percent));
  }
}

void commissionCalculations(LineSink& out, const ItemInputs& a) {
  sectionHeading(out, "COMMISSION CALCULATIONS");
  for (int k = 1; k <= kStandards; ++k) {
    out.blank();
    const int method = wholeCode(standardValue(a, k, 1));
    // Method 0 has a single percentage in W(2); the other methods use W(2) to W(6) as one
    // percentage per year.
    if (method == 0) {
      out.line(standardLead(k) + formatTemplate("##.###% OF TOTAL RENT", standardValue(a, k, 2)));
      continue;
    }
    out.line(standardLead(k) +
             (method == 1 ? "PERCENT OF EACH YEAR'S RENT:" : "PERCENT OF EACH YEAR'S RENT WITH EXTENSION:"));
    yearPercentages(out, a, k);
  }
}

// Serves both commission and alteration payouts. W(1) is the method, and it decides what W(2) to
// W(6) mean, so a new method needs its own reading of them.
void payouts(LineSink& out, std::string_view heading, const ItemInputs& a) {
  sectionHeading(out, heading);
  for (int k = 1; k <= kStandards; ++k) {
    out.blank();
    const std::string lead = standardLead(k);
    const float rate = standardValue(a, k, 2);
    // Prepared for every method but printed for 1 and 2 alone; under methods 3 and 4 the same
    // element is a percentage of the payout.
    const std::string interest = rate != 0.0f ? formatTemplate(" AT ##.###%", rate) : std::string();
    switch (wholeCode(standardValue(a, k, 1))) {
      case 0:
        out.line(lead + "CASHED OUT");
        break;
      case 1:
        out.line(lead + "AMORTIZED OVER LIFE OF LEASE" + interest);
        break;
      case 2:
        out.line(lead + formatTemplate("AMORTIZED OVER ### MONTHS", standardValue(a, k, 3)) + interest);
        break;
      case 3:
        out.line(lead + "PAID IN SPECIFIED ANNUAL PERCENTAGES:");
        yearPercentages(out, a, k);
        break;
      case 4:
        out.line(lead + "SPECIFIED BY MONTH:");
        // W(2) and W(3) are percentages and W(5) and W(6) their months, while W(4) is the part
        // paid on occupancy. A zero percentage suppresses its line.
        for (int i = 1; i <= 2; ++i) {
          const float percent = standardValue(a, k, 1 + i);
          if (percent == 0.0f) continue;
          out.line(formatTemplate("ON MONTH ### - ", standardValue(a, k, 4 + i)) + percentText(percent));
        }
        if (standardValue(a, k, 4) != 0.0f) out.line("ON OCCUPANCY - " + percentText(standardValue(a, k, 4)));
        break;
      case 5:
        out.line(lead + "PAID AS COMPUTED");
        break;
      default:
        out.line(lead + std::string(kPlaceholder));
        break;
    }
  }
}

void alterationCalculation(LineSink& out, const ProjectLists& lists, const ItemInputs& a) {
  sectionHeading(out, "ALTERATION CALCULATION");
  // Tests the entered count alone, without the exemption for constant percentages that itemIsNone
  // makes.
  if (wholeCode(a[1]) == 0) {
    out.line("NONE");
    return;
  }
  describeItem(out, lists, ItemKind::STANDARD, a);
}

void camPool(LineSink& out, const ProjectLists& lists) {
  sectionHeading(out, "COMMON AREA MAINTENANCE POOL");
  // As read below: cp[0] is the expense, cp[1] the cost center, cp[2] how tenants are chosen,
  // cp[3] the number of entries and cp[4] onward the entries.
  const std::array<int, 14>& cp = lists.cam_pool;
  if (cp[0] == 0) {
    out.line("NONE");
    return;
  }
  out.line("CONTRIBUTIONS CONTAINED IN EXPENSE " + mnemonicOf(lists, MnemonicList::EXPENSES, cp[0]));
  out.line("BASED ON RECOVERIES ASSIGNED TO COST CENTER " + codeText(lists.cost_centers, cp[1]));
  constexpr int kByTenant = 3;
  const bool primary = cp[2] == 1;
  // The same entries are tenant numbers under selection 3 and classification codes otherwise, so
  // this test and the one in the loop must agree.
  if (cp[2] == kByTenant) {
    out.line("FOR THE FOLLOWING TENANT(S):");
  } else {
    out.line(std::string("FOR THOSE TENANTS WITH THE FOLLOWING ") + (primary ? "PRIMARY" : "SECONDARY") +
             " CLASSIFICATION CODE(S):");
  }
  // Ten entries at most: the last index is 3 + 10 = 13, the end of the array.
  const int entries = std::clamp(cp[3], 0, 10);
  for (int i = 1; i <= entries; ++i) {
    const int entry = cp[static_cast<std::size_t>(3 + i)];
    if (cp[2] == kByTenant) {
      out.line(formatTemplate("TENANT _####", entry));
    } else {
      out.line(codeText(primary ? lists.primary_classes : lists.secondary_classes, entry));
    }
  }
}

void codeSection(LineSink& out, std::string_view heading, const CodeList& codes) {
  sectionHeading(out, heading);
  if (codes.count == 0) {
    out.line("NONE");
    return;
  }
  // Codes are numbered from 1, the numbering that stored references to them use.
  for (int n = 1; n <= codes.count; ++n) out.line(codeText(codes, n));
}

void salesVolumeProfile(LineSink& out, const ProjectLists& lists) {
  sectionHeading(out, "SALES VOLUME PROFILE");
  // A copy, so that the even profile filled in below doesn't change the project's lists.
  std::array<float, 12> volumes = lists.sales_volume_profile;
  float sum = 0.0f;
  for (const float volume : volumes) sum += volume;
  // Without a profile every month gets volume 1 of 12, or about 8.33 percent; this also keeps the
  // division below from being by zero.
  if (sum == 0.0f) {
    sum = 12.0f;
    volumes.fill(1.0f);
  }
  out.line("          PERCENT OF     RELATIVE");
  out.line("MONTH    ANNUAL SALES     VOLUME");
  out.line("-----    ------------    --------");
  for (int m = 1; m <= 12; ++m) {
    const float volume = volumes[static_cast<std::size_t>(m - 1)];
    out.line(formatTemplate(" \\ \\        ", monthNameText(m)) + percentText(100.0f * volume / sum) + "       " +
             formatTemplate("####.##", volume));
  }
  out.line("            -------       -------");
  // The 100 percent is fixed text, because the rounded monthly figures need not add up to it
  // exactly.
  out.line("TOTALS      100.00%       " + formatTemplate("####.##", sum));
}

void globalRecoveries(LineSink& out, const ProjectLists& lists, const ResidentStore& store,
                      const MnemonicDescriptions& descriptions) {
  // Built by hand so that listedEntries and entryLines can be reused. Neither reads the kind or
  // the category, so those two values have no effect here.
  const CategorySection section{"GLOBAL RECOVERIES", ItemKind::STANDARD, store_map::NoiCategory::EXPENSES,
                                &lists.global_recoveries, &lists.global_recovery_names, kGlobalRecoveryPointers};
  sectionHeading(out, section.heading);
  const std::vector<int> entries = listedEntries(section, lists.global_recoveries.count);
  if (entries.empty()) {
    out.line("NONE");
    return;
  }
  for (const int g : entries) {
    entryLines(out, section, g, store, descriptions);
    // Recoveries have their own stored block and description, so describeItem isn't used for them.
    describeRecovery(out, lists, globalRecoveryBlock(store, g));
  }
}

std::string unitLine(int unit) {
  switch (unit) {
    case 1:
      return "YEAR";
    case 2:
      return "SQUARE FOOT/YEAR";
    case 3:
      return "SQUARE FOOT/MONTH";
    default:
      return std::string(kPlaceholder);
  }
}

void unitLines(LineSink& out, int unit) {
  out.line("SPECIFIED AMOUNTS INTERPRETED AS AMOUNTS/" + unitLine(unit));
  // Market rates are stated per square foot even when amounts are per year: unit 1 prints YEAR
  // above but SQUARE FOOT/YEAR here, and unit 3 alone makes them monthly.
  const bool known = unit >= 1 && unit <= 3;
  out.line("MARKET RATES INTERPRETED AS AMOUNTS/" +
           (known ? std::string(unit == 3 ? "SQUARE FOOT/MONTH" : "SQUARE FOOT/YEAR") : std::string(kPlaceholder)));
}

void tenantPrologue(LineSink& out, const ProjectLists& lists) {
  sectionHeading(out, "TENANT PROLOGUE");
  // NONE needs both units at zero; if just one is zero, its lines print with the placeholder.
  if (lists.min_rent_unit == 0 && lists.sales_volume_unit == 0) {
    out.line("NONE");
    return;
  }
  out.line("MINIMUM RENTS:");
  unitLines(out, lists.min_rent_unit);
  out.blank();
  out.line("SALES VOLUMES AND BREAKPOINTS:");
  unitLines(out, lists.sales_volume_unit);
  out.blank();
  out.line(std::string("RENEWAL RENTS ARE COMPOUNDED ") + (lists.market_rent_compounding == 1 ? "MONTHLY" : "ANNUALLY"));
  out.line(std::string("RELETTING DOWNTIME AND EXPENSES ARE ") + (lists.downtime_conditional == 0 ? "NOT " : "") +
           "CONDITIONAL ON GOING TO MARKET");
}

void buildingPrologue(LineSink& out, const ProjectLists& lists) {
  sectionHeading(out, "BUILDING PROLOGUE");
  // The start year is stored less 1900: 95 prints as 1995.
  out.line("LEASEHOLD ANALYSIS OF " + trimmed(lists.title) + " BEGINNING " +
           formatTemplate("##/####", lists.start_month, lists.start_year + 1900));
  out.line(formatTemplate("FOR ## YEARS ON A ", lists.analysis_years) +
           (lists.fiscal_year_flag == 1 ? "FISCAL" : "CALENDAR") + " YEAR BASIS");
}

}  // namespace

void sectionHeading(LineSink& out, std::string_view heading) {
  out.blank();
  out.blank();
  // Three lines for the three prints that follow: the heading, its rule and the empty line.
  out.reserve(3);
  out.print(heading);
  out.print(std::string(heading.size(), '-'));
  out.print("");
}

// Copies an item's stored elements, stopping at the shorter of slot and array. What isn't filled
// stays 0, and an item without a slot gives all zeros, which the sections with a NONE test report
// as no input.
ItemInputs itemInputs(const ResidentStore& store, int item) {
  ItemInputs a{};
  const std::optional<StoreArray<float>> slot = store_map::noiInputSlot(item);
  if (!slot) return a;
  for (int k = 0; k < slot->count && k < static_cast<int>(a.size()); ++k) {
    a[static_cast<std::size_t>(k)] = store.get((*slot)[k]);
  }
  return a;
}

// Describes one item in three steps: its treatment, the values entered year by year, and the
// method that applies afterwards. What an element means depends on the kind and the method, so the
// order of the tests matters.
void describeItem(LineSink& out, const ProjectLists& lists, ItemKind kind, const ItemInputs& a) {
  const float treatment = a[store_map::kTreatmentElement];
  // For capital expenditures the treatment element is a depreciation class, printed when transfer
  // files are generated.
  if (kind == ItemKind::CAPITAL_EXPENDITURE && lists.generate_transfer_files == 1) {
    out.line(depreciationClassWords(wholeCode(treatment)));
  }
  int lag = 0;
  if (kind == ItemKind::EXPENSE) {
    const int code = wholeCode(treatment);
    if (code == 1) {
      out.line("CHARGED AGAINST NET OPERATING INCOME");
    } else {
      out.line("AN INFORMATIONAL EXPENSE" +
               (code != 0 ? ", LAGGED " + formatTemplate("# YEAR(S)", std::abs(code)) : std::string()));
      // The lag keeps its sign and shifts the years printed below, while the text shows its size:
      // code -1 reads "LAGGED 1 YEAR(S)" and moves the first value of a 1995 start to 1994.
      lag = code;
    }
  }
  const int method = wholeCode(a[store_map::kInputMethodElement]);
  const int entered = wholeCode(a[store_map::kEnteredCountElement]);
  constexpr int kLastYearlyMethod = 7;
  std::string lead;
  // Methods above 7 lay out the elements differently, so they have no year values to print here.
  // With nothing entered the lead stays empty and the method's sentence stands alone.
  if (method <= kLastYearlyMethod && entered != 0) {
    const int years = std::clamp(entered, 0, store_map::kMaxEnteredYears);
    for (int i = 1; i <= years; ++i) {
      const float value = a[static_cast<std::size_t>(2 + i)];
      // The size of a value decides its form: from the threshold up it prints as dollars, below it
      // with two decimals.
      out.line(formatTemplate("#### VALUE - ", lists.start_year + 1899 + i + lag) +
               (value >= value_codes::kDollarsThreshold ? dollarsText(value) : formatTemplate("    ###.##", value)));
    }
    lead = "THEREAFTER - ";
  }
  const float reference = a[store_map::kReferenceElement];
  // The first element behind the entered values: with 3 values in a[3] to a[5] it is 6. It uses
  // the stored count unclamped, so elementOf must check it.
  const int afterYears = entered + 3;
  switch (method) {
    case 0:
      out.line(lead + "GROWING AT " + percentText(reference));
      break;
    case 1:
      out.line(lead + "CONSTANT");
      break;
    case 2:
      out.line(lead + "ZERO");
      break;
    case 3:
      out.line(lead + "GROWING AT GROWTH RATE " + mnemonicOf(lists, MnemonicList::GROWTH_RATES, wholeCode(reference)));
      break;
    case 4:
      // The rate is named by the reference element, the area measure by the element behind the
      // year values.
      out.line(lead + "MARKET RATE " + mnemonicOf(lists, MnemonicList::MARKET_RATES, wholeCode(reference)) +
               " MULTIPLIED BY AREA MEASURE " +
               mnemonicAtElement(lists, MnemonicList::AREA_MEASURES, a, afterYears));
      break;
    case 5:
      combinationLines(out, lists, kind, a, lead);
      break;
    case 6:
      out.line(lead + "EXPENSE " + mnemonicOf(lists, MnemonicList::EXPENSES, wholeCode(reference)) +
               " DIVIDED BY AREA MEASURE " + mnemonicAtElement(lists, MnemonicList::AREA_MEASURES, a, afterYears));
      break;
    case 7: {
      const std::optional<float> percent = elementOf(a, afterYears);
      out.line(lead + (percent ? percentText(*percent) : std::string(kPlaceholder)) + " OF " +
               std::string(cashFlowLineWords(reference)));
      break;
    }
    case 8: {
      // Here the count is of pairs, amount first and date second: pair 1 is a[2] and a[3], pair 2
      // is a[4] and a[5].
      const int pairs = std::clamp(entered, 0, store_map::kMaxDatedPairs);
      for (int i = 1; i <= pairs; ++i) {
        out.line(dateText(a[static_cast<std::size_t>(2 * i + 1)]) + " - " +
                 dollarsText(a[static_cast<std::size_t>(2 * i)]));
      }
      break;
    }
    // The vacancy allowance and the management fee don't get here with this method, as they print
    // its percentages themselves.
    case kConstantPercentages:
      out.line(lead + "SPECIAL INPUT");
      break;
    default:
      out.line(lead + std::string(kPlaceholder));
      break;
  }
}

// The calls below are the order of the printout. Each section writes its own heading and, where it
// can be empty, its own NONE, so a section can be moved without touching the others.
void printProjectSections(LineSink& out, const ProjectLists& lists, const ResidentStore& store,
                          const MnemonicDescriptions& descriptions) {
  buildingPrologue(out, lists);
  for (const CategorySection& section : categorySections(lists)) printCategory(out, lists, section, store, descriptions);
  vacancyAllowance(out, lists, itemInputs(store, kVacancyItem));
  managementFee(out, lists, itemInputs(store, kManagementFeeItem));
  commissionCalculations(out, itemInputs(store, store_map::kStandardCommissionsItem));
  payouts(out, "COMMISSION PAYOUTS", itemInputs(store, store_map::kCommissionsPayoutItem));
  alterationCalculation(out, lists, itemInputs(store, kStandardAlterationsItem));
  payouts(out, "ALTERATION PAYOUTS", itemInputs(store, store_map::kAlterationsPayoutItem));
  camPool(out, lists);
  // Made here and not in categorySections because it prints after the standard items. It has names
  // but no mnemonics, and the pointer 0 means no descriptions.
  const CategorySection capital{"CAPITAL EXPENDITURES", ItemKind::CAPITAL_EXPENDITURE,
                                store_map::NoiCategory::CAPITAL_EXPENDITURES, nullptr,
                                &lists.capital_expenditure_names, 0};
  printCategory(out, lists, capital, store, descriptions);
  codeSection(out, "PRIMARY CLASSIFICATION CODES", lists.primary_classes);
  codeSection(out, "SECONDARY CLASSIFICATION CODES", lists.secondary_classes);
  codeSection(out, "COST CENTERS", lists.cost_centers);
  salesVolumeProfile(out, lists);
  globalRecoveries(out, lists, store, descriptions);
  tenantPrologue(out, lists);
}

}  // namespace lr::assumptions
