/*
 * Turns a tenant's chain of lease records into yearly figures and lays those figures out as report
 * lines, without printing anything itself. tenantFigures reads the records one after another into
 * a RevenueFigures, addMarketRent may then add the market rent, and addToTotals merges the
 * finished tenant into the report totals. yearTable serves a tenant and the totals alike: the
 * flags gathered along the way decide which optional rows appear, and each line carries the number
 * of lines to keep together on a page. Year numbers run from 1 to kYears, while the series behind
 * them count from 0.
 */
#include "reports/tenant_revenue_lines.h"

#include <algorithm>
#include <cmath>

#include "compute/monthly_files.h"
#include "compute/recovery_names.h"
#include "shared/text_format.h"

namespace lr::tenant_revenue {

namespace {

// The label field is two backslashes around 17 spaces, which makes the 19 columns of kLabelWidth.
constexpr std::string_view kLabel = "\\                 \\";
// This and the other year column texts down to kUnderline are each 11 characters wide. yearTable's
// headings and the factor 11 in lineWidth rely on the same width, so a change to one means
// changing them all.
constexpr std::string_view kAmount = "#########, ";
constexpr std::string_view kParenthesised = "(########,)";
constexpr std::string_view kPerSquareFoot = "######,.## ";
constexpr std::string_view kPercent = "    ###.#% ";
constexpr std::string_view kNoPercent = "       -   ";
constexpr std::string_view kUnderline = "---------- ";
constexpr int kLabelWidth = 19;

// Year 1 is element 0 and year 31 is element 30. The year has to be at least 1, because 0 would
// wrap round to a huge unsigned index.
std::size_t at(int year) { return static_cast<std::size_t>(year - 1); }

float resultOf(const TenantRecord& record, RevenueCode code, int year) { return record.result(codeNumber(code), year); }
// The descriptor, not the amounts, tells whether an item is present, so an item whose yearly
// results are all zero still counts as occurring.
bool occurs(const TenantRecord& record, RevenueCode code) { return record.resultDescriptor(codeNumber(code)) != 0.0f; }

// Sets the area of every analysis year from the year of `first` to the
// year of `last` (months already held to the analysis).
void occupy(YearSeries& squareFeet, MonthIndex first, MonthIndex last, float area, const FigureSettings& settings) {
  // Nothing is set when the held months cross over, as they do for a renewal that ends before the
  // analysis starts.
  if (first > last) return;
  const int fromYear = std::max(1, settings.calendar.yearOfMonth(first));
  const int toYear = std::min(kYears, settings.calendar.yearOfMonth(last));
  // The area is assigned, not added, and a year touched by a single month gets the full area. When
  // two terms of one tenant share a year, the one handled later wins: 1,000 followed by 1,500
  // leaves 1,500, not 2,500.
  for (int y = fromYear; y <= toYear; ++y) squareFeet[at(y)] = area;
}

// The area of a record's own term and, for the last record of the chain,
// of its speculative renewals. A term wholly outside the analysis occupies
// no year.
void addOccupancy(YearSeries& squareFeet, const TenantRecord& record, bool hasNextOption,
                  const FigureSettings& settings) {
  const MonthIndex lastMonth = settings.lastMonth();
  const MonthIndex startMonth = settings.calendar.start_month;
  const int startYear = settings.calendar.start_year;
  const MonthIndex begin = leaseBeginMonth(record, startYear);
  const MonthIndex end = leaseEndMonth(record, startYear);
  // The term counts if it overlaps the analysis at all; the max and min then cut it to the months
  // inside.
  if (end >= startMonth && begin <= lastMonth) {
    occupy(squareFeet, std::max(begin, startMonth), std::min(end, lastMonth), record.squareFootage(), settings);
  }
  for (const RenewalTerm& renewal :
       renewalSchedule(record, hasNextOption, settings.renewals, settings.growth_rates)) {
    // Stopping here, instead of skipping the one term, relies on the schedule listing its renewals
    // in order of start.
    if (settings.calendar.yearOfMonth(renewal.timing.start) > settings.analysis_years) break;
    occupy(squareFeet, std::max(renewal.timing.start, startMonth), std::min(renewal.timing.end, lastMonth),
           renewal.area, settings);
  }
}

std::string recoveryName(const TenantRecord& record, int identifier, const FigureSettings& settings) {
  std::optional<std::string> name;
  // An empty std::function throws when called, so a missing lookup is treated like a lookup that
  // finds no name.
  if (settings.recovery_name) name = settings.recovery_name(record, identifier);
  return name ? *name : std::string(kOtherRecoveriesName);
}

// Adds one record of the chain into figures that may already hold earlier ones. The base record
// has to come first, because it claims its recovery slots by position and writes their names
// outright, while option records look for a slot by name among those already taken.
void addRecord(RevenueFigures& figures, const TenantRecord& record, bool baseRecord, const FigureSettings& settings) {
  const bool freeRent = occurs(record, RevenueCode::FREE_RENT);
  const bool freeRecoveries = occurs(record, RevenueCode::FREE_RECOVERIES);
  const bool recaptures = occurs(record, RevenueCode::RECAPTURES);
  const bool percentageRent = occurs(record, RevenueCode::SALES_VOLUME);
  RevenueFlags& flags = figures.flags;
  // Flags are only ever switched on, so one record with the item is enough to show its row for the
  // whole tenant.
  flags.free_rent |= freeRent;
  flags.free_recoveries |= freeRecoveries;
  flags.recaptures |= recaptures;
  flags.percentage_rent |= percentageRent;

  for (int y = 1; y <= kYears; ++y) {
    const std::size_t i = at(y);
    const float alterations = resultOf(record, RevenueCode::ALTERATIONS, y);
    const float commissions = resultOf(record, RevenueCode::COMMISSIONS, y);
    figures.alterations[i] += alterations;
    figures.commissions[i] += commissions;
    // Alterations and commissions are flagged by a nonzero amount in one of the 31 years, whether
    // or not that year is printed. Their rows therefore appear in every block of years or in none.
    flags.alterations |= alterations != 0.0f;
    flags.commissions |= commissions != 0.0f;
    figures.minimum_rent[i] += resultOf(record, RevenueCode::MINIMUM_RENT, y);
    if (freeRent) figures.free_rent[i] += resultOf(record, RevenueCode::FREE_RENT, y);
    if (percentageRent) {
      figures.percentage_rent[i] += resultOf(record, RevenueCode::PERCENTAGE_RENT, y);
      // Recaptures count only for a record that also has sales volume, in step with yearTable,
      // which shows their row only along with percentage rent.
      if (recaptures) figures.recaptures[i] += resultOf(record, RevenueCode::RECAPTURES, y);
      figures.sales[i] += resultOf(record, RevenueCode::SALES_VOLUME, y);
    }
    if (freeRecoveries) figures.free_recoveries[i] += resultOf(record, RevenueCode::FREE_RECOVERIES, y);
  }

  // Recoveries: the base record's codes 4 upward fill the slots in order;
  // an option record's go to the slot of their name.
  for (int code = kFirstRecoveryCode; code <= kLastRecoveryCode; ++code) {
    const float descriptor = record.resultDescriptor(code);
    if (descriptor == 0.0f) {
      // The base record's codes are taken as an unbroken run that ends at the first zero
      // descriptor. An option record may have gaps, so its zero descriptors are skipped.
      if (baseRecord) break;
      continue;
    }
    // The slot stays null when no detail is wanted; the amounts then go into the total alone and
    // no names are looked up.
    RecoverySlot* slot = nullptr;
    if (settings.recovery_detail) {
      const std::string name = recoveryName(record, value_codes::wholeCode(descriptor), settings);
      if (baseRecord) {
        // Placing by position keeps two base recoveries with the same name on separate rows, where
        // a search by name would merge them.
        slot = &figures.recoveries.slots[static_cast<std::size_t>(code - kFirstRecoveryCode)];
        slot->name = name;
      } else {
        slot = &figures.recoveries.slotNamed(name);
      }
    }
    for (int y = 1; y <= kYears; ++y) {
      const float amount = record.result(code, y);
      // The total is built from the amounts themselves and not from the slots, so it is the same
      // with and without recovery detail.
      figures.total_recoveries[at(y)] += amount;
      if (slot) slot->amounts[at(y)] += amount;
    }
  }
}

std::string yearLine(std::string_view label, const std::vector<ChosenYear>& years,
                     const std::function<std::string(int index)>& value) {
  std::string text = formatTemplate(kLabel, std::string(label));
  for (const ChosenYear& year : years) text += value(year.index);
  return text;
}

std::string amountText(float value) { return formatTemplate(kAmount, value); }

// The sign is dropped because the parentheses stand for the deduction: -1250 is shown as 1,250 in
// parentheses. Amounts smaller than 1 in size, such as -0.4, print as a plain 0.
std::string parenthesisedText(float value) {
  const float magnitude = std::fabs(value);
  return magnitude < 1.0f ? formatTemplate(kAmount, 0) : formatTemplate(kParenthesised, magnitude);
}

std::string perSquareFootText(float value, float area) {
  // A year without area prints 0 instead of dividing by zero; 24,000 over 1,200 square feet gives
  // 20.00.
  return formatTemplate(kPerSquareFoot, area == 0.0f ? 0.0f : value / area);
}

std::string percentOfSalesText(float value, float sales) {
  if (sales == 0.0f) return std::string(kNoPercent);
  const float percent = 100.0f * value / sales;
  // A ratio above 1000 percent prints the same dash as a year without sales. Rent of 50,000 on
  // sales of 1,000,000 gives 5.0.
  return percent > 1000.0f ? std::string(kNoPercent) : formatTemplate(kPercent, percent);
}

}  // namespace

RevenueFlags& RevenueFlags::operator|=(const RevenueFlags& other) {
  free_rent |= other.free_rent;
  free_recoveries |= other.free_recoveries;
  recaptures |= other.recaptures;
  percentage_rent |= other.percentage_rent;
  alterations |= other.alterations;
  commissions |= other.commissions;
  return *this;
}

RecoverySlot& RecoverySlots::slotNamed(const std::string& name) {
  // All slots are searched for the name before an unnamed one is taken; otherwise a name held
  // further down could end up on two rows.
  for (RecoverySlot& slot : slots) {
    if (slot.name == name) return slot;
  }
  for (RecoverySlot& slot : slots) {
    if (slot.name.empty()) {
      slot.name = name;
      return slot;
    }
  }
  // The last slot keeps the amounts it already holds and loses only its name, so the rows still
  // add up to the total. Later names that find no slot land here as well.
  RecoverySlot& last = slots.back();
  last.name = std::string(kOtherRecoveriesName);
  return last;
}

float RevenueFigures::totalRevenue(int y) const {
  const std::size_t i = at(y);
  // Free rent, recaptures and free recoveries are held as negative amounts, so adding them takes
  // them off: 100,000 rent with -10,000 free rent gives 90,000.
  return minimum_rent[i] + free_rent[i] + percentage_rent[i] + recaptures[i] + total_recoveries[i] +
         free_recoveries[i];
}

MonthIndex FigureSettings::lastMonth() const {
  // The number of years is held to 1..31 before it is multiplied. Ten years with a fiscal offset
  // of 3 end at month 117, unless kLastAnalysisMonth comes earlier.
  return std::min(kLastAnalysisMonth, 12 * std::clamp(analysis_years, 1, kYears) - calendar.fiscalOffset());
}

RevenueFigures tenantFigures(const std::vector<TenantRecord>& chain, const FigureSettings& settings) {
  RevenueFigures figures;
  for (std::size_t k = 0; k < chain.size(); ++k) {
    // The first record is the base. Going through the chain in order also lets a later record's
    // area replace an earlier one's in a year they share.
    addRecord(figures, chain[k], k == 0, settings);
    addOccupancy(figures.square_feet, chain[k], k + 1 < chain.size(), settings);
  }
  return figures;
}

void addMarketRent(RevenueFigures& figures, const std::vector<double>& amounts, const FigureSettings& settings) {
  // Set even when the line has no amounts, so the market row is then shown with zeros.
  figures.market_rent_found = true;
  MonthIndex m = settings.calendar.start_month;
  for (const double amount : amounts) {
    // The month moves on for each amount, including those whose year falls outside 1..31 and is
    // dropped, so the amounts after them stay in their own months.
    const int y = settings.calendar.yearOfMonth(m++);
    if (y >= 1 && y <= kYears) figures.market_rent[at(y)] += static_cast<float>(std::fabs(amount));
  }
}

void addToTotals(RevenueFigures& totals, const RevenueFigures& tenant) {
  const auto add = [](YearSeries& into, const YearSeries& from) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
  };
  add(totals.minimum_rent, tenant.minimum_rent);
  add(totals.free_rent, tenant.free_rent);
  add(totals.percentage_rent, tenant.percentage_rent);
  add(totals.recaptures, tenant.recaptures);
  add(totals.sales, tenant.sales);
  add(totals.free_recoveries, tenant.free_recoveries);
  add(totals.alterations, tenant.alterations);
  add(totals.commissions, tenant.commissions);
  add(totals.total_recoveries, tenant.total_recoveries);
  add(totals.square_feet, tenant.square_feet);
  add(totals.market_rent, tenant.market_rent);
  for (const RecoverySlot& slot : tenant.recoveries.slots) {
    // Slots are matched by name, not by position, since tenants can hold the same recovery in
    // different slots. Unnamed slots are passed over so that they use up no row of the totals.
    if (!slot.name.empty()) add(totals.recoveries.slotNamed(slot.name).amounts, slot.amounts);
  }
  totals.flags |= tenant.flags;
}

// ------------------------------------------------------------ the table

std::vector<ReportLine> yearTable(const RevenueFigures& f, const YearSeries& perSquareFoot,
                                  const std::vector<ChosenYear>& years, const TableOptions& options) {
  std::vector<ReportLine> lines;
  const RevenueFlags& flags = f.flags;
  const bool percentage = flags.percentage_rent;
  const bool statistics = options.statistics;
  const auto area = [&](int y) { return perSquareFoot[at(y)]; };
  // A PageBreak of n lines keeps the line with the n - 1 lines after it,
  // which are then printed under it.
  int covered = 0;
  // Gives each line its page reserve. A reserve of 3 marks the next two lines as kReservedBefore,
  // whatever reserve they ask for themselves, so a group is tested for fit once, at its first
  // line.
  const auto push = [&](int reserve, std::string text) {
    if (covered > 0) {
      --covered;
      reserve = kReservedBefore;
    } else if (reserve > 1) {
      covered = reserve - 1;
    }
    lines.push_back(ReportLine{reserve, std::move(text)});
  };
  // A hidden row pushes nothing and uses up no reserve. A reserve above 1 must therefore equal the
  // row itself plus the rows shown after it that belong to it.
  const auto row = [&](bool shown, std::string_view label, const std::function<std::string(int)>& value,
                       int reserve = 1) {
    if (shown) push(reserve, yearLine(label, years, value));
  };
  const auto underline = [&] {
    std::string text = blanks(kLabelWidth);
    for (std::size_t k = 0; k < years.size(); ++k) text += kUnderline;
    push(1, text);
  };
  const auto minimum = [&](int y) { return f.minimum_rent[at(y)] + f.free_rent[at(y)]; };
  const auto minPlusPercentage = [&](int y) { return minimum(y) + f.percentage_rent[at(y)] + f.recaptures[at(y)]; };

  std::string heading = blanks(kLabelWidth);
  for (const ChosenYear& year : years) {
    // A fiscal year by its last two digits, FY00 for 2000.
    const int twoDigits = ((year.year % 100) + 100) % 100;
    // Years are held as offsets from 1900, so 95 prints as 1995. In the fiscal form the added 100
    // keeps the remainder positive before 1900 (-1 gives 99), and writing the two digits
    // separately keeps a leading zero.
    heading += options.fiscal_years ? "    FY" + std::to_string(twoDigits / 10) + std::to_string(twoDigits % 10) + "   "
                                    : formatTemplate("    ####   ", year.year + 1900);
  }
  // The heading reserves two lines, so it cannot be left at the foot of a page without the minimum
  // rent row.
  push(2, heading);

  row(true, "MINIMUM RENT", [&](int y) { return amountText(f.minimum_rent[at(y)]); });
  row(flags.free_rent, "FREE RENT", [&](int y) { return parenthesisedText(f.free_rent[at(y)]); });
  row(statistics, "MINIMUM RENT/SF", [&](int y) { return perSquareFootText(minimum(y), area(y)); });
  row(statistics && options.market_comparison, "MARKET RENT/SF",
      [&](int y) { return perSquareFootText(f.market_rent[at(y)], area(y)); });
  row(percentage, "PERCENTAGE RENT", [&](int y) { return amountText(f.percentage_rent[at(y)]); });
  row(percentage && flags.recaptures, "RECAPTURES", [&](int y) { return parenthesisedText(f.recaptures[at(y)]); });
  row(percentage && statistics, "PERCENTAGE RENT/SF",
      [&](int y) { return perSquareFootText(f.percentage_rent[at(y)] + f.recaptures[at(y)], area(y)); });
  underline();
  // With statistics the square-foot row follows directly, so the two are kept together; without
  // them the row stands alone.
  row(percentage, "MIN + PERCENTAGE", [&](int y) { return amountText(minPlusPercentage(y)); }, statistics ? 2 : 1);
  row(percentage && statistics, "MIN + PERCENTAGE/SF",
      [&](int y) { return perSquareFootText(minPlusPercentage(y), area(y)); });
  row(percentage, "MIN + PERCENT/SALES",
      [&](int y) { return percentOfSalesText(minPlusPercentage(y), f.sales[at(y)]); });
  if (options.recovery_detail) {
    for (const RecoverySlot& slot : f.recoveries.slots) {
      // The lambda holds the slot by reference, which works because row calls it for all the years
      // before it returns.
      row(!slot.name.empty(), slot.name, [&](int y) { return amountText(slot.amounts[at(y)]); });
    }
  }
  underline();
  row(true, "TOTAL RECOVERIES", [&](int y) { return amountText(f.total_recoveries[at(y)]); });
  row(flags.free_recoveries, "FREE RECOVERIES", [&](int y) { return parenthesisedText(f.free_recoveries[at(y)]); });
  row(statistics, "TOT RECOVERIES/SF",
      [&](int y) { return perSquareFootText(f.total_recoveries[at(y)] + f.free_recoveries[at(y)], area(y)); });
  underline();
  row(true, "TOTAL REVENUE", [&](int y) { return amountText(f.totalRevenue(y)); }, statistics ? 2 : 1);
  row(statistics, "TOTAL REVENUE/SF", [&](int y) { return perSquareFootText(f.totalRevenue(y), area(y)); });
  push(1, "");
  // Sales are divided by 1000 to match the label. The reserve of 3 covers the square-foot and
  // percentage rows below; without statistics only the percentage row follows, hence 2.
  row(percentage, "SALES VOLUME (000)", [&](int y) { return amountText(f.sales[at(y)] / 1000.0f); },
      statistics ? 3 : 2);
  row(percentage && statistics, "SALES VOLUME/SF", [&](int y) { return perSquareFootText(f.sales[at(y)], area(y)); });
  row(percentage, "TOT REVENUE/SALES", [&](int y) { return percentOfSalesText(f.totalRevenue(y), f.sales[at(y)]); });
  if (percentage) push(1, "");
  row(flags.alterations, "ALTERATIONS", [&](int y) { return amountText(f.alterations[at(y)]); });
  row(flags.alterations && statistics, "ALTERATIONS/SF",
      [&](int y) { return perSquareFootText(f.alterations[at(y)], area(y)); });
  row(flags.commissions, "COMMISSIONS", [&](int y) { return amountText(f.commissions[at(y)]); });
  row(flags.commissions && statistics, "COMMISSIONS/SF",
      [&](int y) { return perSquareFootText(f.commissions[at(y)], area(y)); });
  // The two closing blank lines bypass push, because they are counted without a fit test and must
  // not take part in a reserved group.
  lines.push_back(ReportLine{kCountedLine, ""});
  lines.push_back(ReportLine{kCountedLine, ""});
  return lines;
}

std::vector<std::vector<ChosenYear>> yearBlocks(const std::vector<ChosenYear>& years, int columns) {
  std::vector<std::vector<ChosenYear>> blocks;
  // At least one column is used, since a step of 0 would never end the loop. With 10 columns, 31
  // years split into blocks of 10, 10, 10 and 1; no years give no blocks and so no table.
  const std::size_t width = static_cast<std::size_t>(std::max(1, columns));
  for (std::size_t from = 0; from < years.size(); from += width) {
    blocks.emplace_back(years.begin() + static_cast<std::ptrdiff_t>(from),
                        years.begin() + static_cast<std::ptrdiff_t>(std::min(years.size(), from + width)));
  }
  return blocks;
}

// Ten figure columns give 11 x 10 + 19 = 129.
int lineWidth(int figureColumns) { return 11 * std::max(1, figureColumns) + kLabelWidth; }

std::vector<std::string> tenantIntroduction(const TenantIntroduction& tenant) {
  std::string first = formatTemplate("###. ", tenant.tenant_number);
  if (!trimmedRight(tenant.suite).empty()) first += formatTemplate("SUITE \\      \\ ", tenant.suite);
  first += formatTemplate("\\                \\ OCCUPIES #######, SF", tenant.name, tenant.square_feet);
  // The share is left out when there is no reference area or it is 0, which also avoids dividing
  // by zero. A tenant of 2,500 in an area of 100,000 shows 2.50%.
  if (tenant.reference_area && *tenant.reference_area != 0.0f) {
    first += formatTemplate(" (###.##% OF \\  \\)", 100.0f * tenant.square_feet / *tenant.reference_area,
                            tenant.area_mnemonic);
  }
  const std::string second = formatTemplate(
      "     BASE LEASE FROM \\ \\ #### TO \\ \\ ####", std::string(monthAbbreviation(tenant.begin.month)),
      tenant.begin.year + 1900, std::string(monthAbbreviation(tenant.end.month)), tenant.end.year + 1900);
  return {first, second};
}

std::string totalIntroduction(const TotalIntroduction& total) {
  std::string text = "REPORT TOTAL FOR " + total.title;
  if (!total.statistics) return text;
  // A group is introduced by its own occupied area and its share of the reference area, the share
  // being dropped when that area is 0. The whole report states the reference area alone.
  if (total.group) {
    text += formatTemplate(" OCCUPYING #########, SF ", total.group_square_feet);
    if (total.reference_area != 0.0f) {
      text += formatTemplate("(###.##% OF \\  \\)", 100.0f * total.group_square_feet / total.reference_area,
                             total.area_mnemonic);
    }
    return text;
  }
  return text + formatTemplate(" (\\  \\ = #########, SF)", total.area_mnemonic, total.reference_area);
}

std::string selectionLine(const TenantChoice& choice) {
  switch (choice.mode) {
    case TenantMode::ALL:
      // Leaves the switch for the closing return, which also gives a result for a mode outside the
      // listed ones.
      break;
    case TenantMode::RANGE:
      return formatTemplate("FOR TENANTS ### THROUGH ###", choice.first, choice.last);
    case TenantMode::SELECT:
      return "FOR SELECTED TENANTS";
    case TenantMode::GROUP:
      return "FOR " + trimmedRight(choice.group.name) + " TENANTS";
  }
  return "FOR ALL TENANTS";
}

}  // namespace lr::tenant_revenue
