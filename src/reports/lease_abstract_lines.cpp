// The rent schedule, overage, breakpoints, recoveries and lines of the lease abstract.
#include "reports/lease_abstract_lines.h"

#include <algorithm>
#include <cmath>

#include "reports/report_support.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::lease_abstract {

namespace {

namespace ls = lease_single;
using report_support::monthOfDateValue;

// Works out what one lease or option record shows in the abstract and sets it on fixed print
// columns. recordLines drives it: the rent schedule is built month by month and reduced to levels,
// recoveries are resolved through the global blocks, and retail records also get overage tiers and
// breakpoints. These lists are independent and are printed side by side, so the longest one sets
// the number of lines. All project data comes through AbstractSettings and its lookup functions,
// and nothing is kept between calls. Rates are annual amounts per square foot throughout.
constexpr int kCategoryMarker = -99;
constexpr int kMostTiers = 4;
constexpr int kMostBreakpoints = 5;

// Turns NaN and infinity into 0, so one bad stored number cannot spread through the sums and
// comparisons below.
float finite(float value) { return std::isfinite(value) ? value : 0.0f; }
// A reference to a table entry is stored as a negative number, and the sign is dropped here: -3
// means entry 3.
int entryOf(float reference) { return std::abs(value_codes::wholeCode(reference)); }

// Writes text into the line from a column (1-based), blank-filling before it.
void put(std::string& line, int column, const std::string& text) {
  // Columns start at 1, so a column of 0 would wrap around to a huge offset. Text already standing
  // at the target is overwritten, not shifted, which lets fields be put in any order.
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at) line.resize(at, ' ');
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

std::string shortDate(int month, int year) { return formatTemplate("##/", month) + report_support::twoDigitYear(year); }

// The calendar month and year (minus 1900) of a month index.
value_codes::YearMonth dateOf(MonthIndex m, int startYear) {
  // The month is taken off before dividing so that December stays in its own year: month 12 gives
  // (12 - 12) / 12 = 0 years, while month 14 gives 12 / 12 = 1 year and month 2.
  return value_codes::YearMonth{startYear + (m - monthOfYear(m)) / 12, monthOfYear(m)};
}

// Turns stored rent fields into annual rates per square foot for one record. It keeps a reference
// to the settings, so it must not outlive them.
class RentRules {
 public:
  RentRules(const TenantRecord& record, const AbstractSettings& settings)
      : settings_(settings), area_(finite(record.squareFootage())) {}

  // An amount in the project's rent unit as an annual rate per square foot.
  double amount(double value) const {
    // Unit 1 is an amount for the whole space and is divided by the area; unit 3 is a monthly
    // rate, so 2.00 becomes 24.00; other units are taken as annual rates already.
    switch (settings_.min_rent_unit) {
      case 1: return report_support::perSquareFoot(value, area_);
      case 3: return value * 12.0;
      default: return value;
    }
  }

  // Market rate profile `entry` in month m, compounded within the year when asked.
  double profile(int entry, MonthIndex m) const {
    const int year = seriesYearOfMonth(m);
    double value = finite(settings_.market_rate(entry, year));
    if (settings_.min_rent_unit == 3) value *= 12.0;
    // The yearly value is moved part of the way towards the next year's. With 20 now, 22 next and
    // month 7, the exponent is 6/12 and the result is 20 * 1.1^0.5, about 20.98. Month 1 needs no
    // such step.
    if (settings_.monthly_compounding && m > 1) {
      // Holding the year to 30 keeps the following entry within the 31 series years, so year 31
      // reuses the growth from year 30 to year 31.
      const double now = finite(settings_.market_rate(entry, std::min(year, 30)));
      const double next = finite(settings_.market_rate(entry, std::min(year, 30) + 1));
      const int monthOfMonth = monthOfYear(m);
      const double f = monthOfMonth == 12 ? 11.0 / 12.0 : (monthOfMonth - 1) / 12.0;
      // A rate of 0 would be a zero divisor, so it gives 0 at once.
      value = now == 0.0 ? 0.0 : value * std::pow(next / now, f);
    }
    return value;
  }

  // A rent field: an amount when `amountWhen` holds, else a profile number.
  double rent(float field, bool isAmount, MonthIndex m) const {
    // The caller supplies the test because zero is not treated alike everywhere: an initial or
    // lease year rent of 0 is an amount, while a step rent of 0 goes to the profile lookup.
    return isAmount ? amount(field) : profile(entryOf(field), m);
  }

  // Zero or more is the percent itself; a negative field names a growth rate entry, read for the
  // series year of month m.
  double growthPercent(float field, MonthIndex m) const {
    if (field >= 0.0f) return field;
    return finite(settings_.growth_rate(entryOf(field), seriesYearOfMonth(m)));
  }

 private:
  const AbstractSettings& settings_;
  double area_;
};

}  // namespace

// Fills the months that lie both in the lease term and in the analysis, by one of two rent forms:
// an initial rent with dated steps, or a list of rents by lease year with growth after the list
// ends. Months outside that window stay nullopt.
RentSchedule rentSchedule(const TenantRecord& record, const AbstractSettings& settings) {
  RentSchedule schedule(kLastAnalysisMonth);
  const value_codes::YearMonth beginDate = record.leaseBegin();
  const value_codes::YearMonth endDate = record.leaseEnd();
  const MonthIndex begin = monthIndex(beginDate.year, beginDate.month, settings.start_year);
  const MonthIndex end = monthIndex(endDate.year, endDate.month, settings.start_year);
  // A term wholly outside the analysis must leave here, because the clamps below would otherwise
  // pull it onto the first or last month and show rent there.
  if (begin > kLastAnalysisMonth || end < 1 || end < settings.start_month) return schedule;
  const MonthIndex first = std::clamp(begin, settings.start_month, kLastAnalysisMonth);
  const MonthIndex last = std::clamp(end, settings.start_month, kLastAnalysisMonth);
  const RentRules rules(record, settings);
  const auto set = [&](MonthIndex m, double rate) {
    // Lease years are walked from the true lease begin, which may lie before the analysis, so
    // months outside the window are dropped here instead of in each loop.
    if (m >= first && m <= last) schedule[static_cast<std::size_t>(m - 1)] = rate;
  };
  // The form decides how a shared field is read: here it is the initial rent, in the other form
  // the number of lease years listed.
  if (value_codes::wholeCode(record.leaseSingle(ls::kMinimumRentForm)) != 1) {
    const float initial = finite(record.leaseSingle(ls::kRentYearCountOrInitialRent));
    struct Step {
      MonthIndex month;
      float rent;
    };
    std::vector<Step> steps;
    const int count = std::clamp(value_codes::wholeCode(record.leaseSingle(ls::kRentStepCount)), 0, 12);
    for (int i = 1; i <= count; ++i) {
      const float time = finite(record.leaseSingle(ls::stepTime(i)));
      // Step times are resolved against the lease begin date and then turned into analysis months,
      // so they can be compared with m directly.
      const value_codes::YearMonth at = value_codes::resolveTime(time, beginDate);
      steps.push_back(Step{monthIndex(at.year, at.month, settings.start_year), finite(record.leaseSingle(ls::stepRent(i)))});
    }
    for (MonthIndex m = first; m <= last; ++m) {
      // The rate is worked out anew for each month because a profile reference changes with the
      // month.
      double rate = rules.rent(initial, initial >= 0.0f, m);
      for (const Step& step : steps) {
        // There is no early exit: the last step in the list whose month has come wins. With steps
        // at months 13 and 25, month 24 takes the first and month 25 the second. The order of the
        // list therefore matters, as it is not sorted.
        if (m >= step.month) rate = rules.rent(step.rent, step.rent > 0.0f, m);
      }
      set(m, rate);
    }
    return schedule;
  }
  const int years = std::clamp(value_codes::wholeCode(record.leaseSingle(ls::kRentYearCountOrInitialRent)), 0, 12);
  // Finds the first month from the begin that falls in the same calendar month as the lease end,
  // so that later lease years close with the term. A term of months 3 to 32 gets a short first
  // year, 3 to 8, then 9 to 20 and 21 to 32. Adding 12 before the second remainder keeps it
  // non-negative when the difference is negative.
  MonthIndex anniversary = begin;
  while (((anniversary - end) % 12 + 12) % 12 != 0) ++anniversary;
  MonthIndex yearEnd = anniversary;
  // Marks the last month covered by a listed rent; it starts just before the lease so that it is
  // correct before any year is handled.
  MonthIndex lastListed = begin - 1;
  for (int k = 1; k <= years; ++k) {
    const MonthIndex yearStart = k == 1 ? begin : yearEnd + 1;
    if (k > 1) yearEnd += 12;
    const float field = finite(record.leaseSingle(ls::rentOfLeaseYear(k)));
    for (MonthIndex m = yearStart; m <= std::min(yearEnd, end); ++m) set(m, rules.rent(field, field >= 0.0f, m));
    lastListed = std::min(yearEnd, end);
    if (yearEnd >= end) break;
  }
  // Runs only when the listed rents stop short of the lease end. With no listed year there is no
  // rent to grow, and the schedule stays empty.
  if (years >= 1 && lastListed < end) {
    const float growth = finite(record.leaseSingle(ls::kRentGrowth));
    const float lastField = finite(record.leaseSingle(ls::rentOfLeaseYear(years)));
    // The last listed rent is fixed at its final month and grown from there, so a profile
    // reference no longer follows the profile after this point. A rent of 20 with 5 percent growth
    // gives 21, then 22.05.
    double rate = rules.rent(lastField, lastField >= 0.0f, lastListed) * (1.0 + rules.growthPercent(growth, lastListed) / 100.0);
    for (MonthIndex m = lastListed + 1; m <= end; ++m) {
      set(m, rate);
      // Growth is applied after the closing month of a lease year has been set, so the new rate
      // starts in the month after it.
      if (m < end && ((m - anniversary) % 12 + 12) % 12 == 0) rate *= 1.0 + rules.growthPercent(growth, m) / 100.0;
    }
  }
  return schedule;
}

// Rates are compared exactly and only with the level before, so 10, 10, 12, 10 gives levels at
// months 1, 3 and 4. Empty months are skipped and do not end a level. A monthly compounded profile
// can start a level every month.
std::vector<RentLevel> rentLevels(const RentSchedule& schedule) {
  std::vector<RentLevel> levels;
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    if (!schedule[i]) continue;
    if (levels.empty() || levels.back().rate != *schedule[i]) {
      levels.push_back(RentLevel{static_cast<MonthIndex>(i + 1), *schedule[i]});
    }
  }
  return levels;
}

namespace {

// The series year in which the lease begins, counted from 1: a start year of 85 and a begin in 87
// give 3. Leases older than the analysis are held to year 1.
int beginYearOf(const TenantRecord& record, const AbstractSettings& settings) {
  return std::max(record.leaseBegin().year - settings.start_year + 1, 1);
}

// Turns one recovery block into a printable line. Methods other than 1 and 2 keep the default and
// show only the name, and a pro rata basis outside 0 to 3 leaves the value empty, which prints as
// blank and not as ZERO.
RecoveryLine treated(const std::string& name, const RecoveryBlock& block, int beginYear, const AbstractSettings& settings) {
  RecoveryLine line;
  line.name = name;
  const auto c = [&](int k) { return finite(block.value(k)); };
  switch (block.methodNumber()) {
    case 1:
      line.shown = RecoveryShown::CPI;
      line.value = c(4);
      break;
    case 2: {
      line.shown = RecoveryShown::PRO_RATA;
      // A 1 in value 5 selects item 1 whatever value 2 holds.
      const int item = value_codes::wholeCode(c(5)) == 1 ? 1 : value_codes::wholeCode(c(2));
      // The basis tells what value 4 means: the share base itself, a factor on the item, a market
      // rate entry to multiply by the item, or a shift in years for the expense lookup.
      switch (value_codes::wholeCode(c(3))) {
        case 0: line.value = c(4); break;
        case 1: line.value = finite(settings.item(item, beginYear)) * c(4); break;
        case 2:
          line.value = finite(settings.market_rate(value_codes::wholeCode(c(4)), beginYear)) *
                       finite(settings.item(item, beginYear));
          break;
        case 3:
          // With a begin year of 3, a shift of -1 reads year 2; a shift of -5 would give -2 and is
          // held to year 1.
          line.value = finite(settings.expense(value_codes::wholeCode(c(1)), std::max(beginYear + value_codes::wholeCode(c(4)), 1)));
          break;
        default: break;
      }
      break;
    }
    default: break;
  }
  return line;
}

}  // namespace

// Lists the base lease recoveries, replacing method 5 blocks by the global recovery they name. A
// global block that is itself method 5 is a group and is spread into its members, so one entry may
// give several lines.
std::vector<RecoveryLine> recoveryLines(const TenantRecord& record, const AbstractSettings& settings) {
  std::vector<RecoveryLine> lines;
  const int beginYear = beginYearOf(record, settings);
  const int count = std::clamp<int>(record.leaseInt(lease_int::kBaseRecoveryCount), 0, tenant_layout::kRecoveriesPerKind);
  const auto global = [&](int g) -> std::optional<RecoveryBlock> {
    // Numbers outside the global table give no block, and the callers then leave the line out.
    if (g < 1 || g > kMostGlobalRecoveries) return std::nullopt;
    return settings.global_block(g);
  };
  for (int k = 1; k <= count; ++k) {
    const RecoveryBlock block = record.recovery(RecoveryKind::BASE_LEASE, k);
    if (block.methodNumber() != 5) {
      lines.push_back(treated(record.recoveryName(RecoveryKind::BASE_LEASE, k), block, beginYear, settings));
      continue;
    }
    const int g = value_codes::wholeCode(block.value(2));
    const std::optional<RecoveryBlock> group = global(g);
    if (!group) continue;
    if (group->methodNumber() != 5) {
      lines.push_back(treated(settings.global_name(g), *group, beginYear, settings));
      continue;
    }
    const int members = std::clamp(value_codes::wholeCode(group->value(1)), 0, kMostGroupMembers);
    for (int i = 0; i < members; ++i) {
      const int member = value_codes::wholeCode(group->value(2 + i));
      // Groups are opened one level deep only: a member that is again method 5 goes to treated and
      // shows just its name.
      if (const std::optional<RecoveryBlock> component = global(member)) {
        lines.push_back(treated(settings.global_name(member), *component, beginYear, settings));
      }
    }
  }
  return lines;
}

namespace {

struct Tier {
  std::optional<int> number;  // category mode
  double percent = 0.0;
  std::optional<double> ceiling;
};

// Brings a sales figure to annual dollars for the whole space. Unit 3 is monthly per square foot,
// so 10 on 1,500 square feet gives 180,000.
double salesAmount(double value, double area, int unit) {
  if (unit == 1) return value;
  return unit == 3 ? value * area * 12.0 : value * area;
}

// Reads the overage tiers in one of two modes. With the category marker in the initial sales field
// the tiers are numbered and have no ceilings; otherwise each tier but the last has one.
std::vector<Tier> tiers(const TenantRecord& record, const AbstractSettings& settings) {
  std::vector<Tier> list;
  const bool categories = value_codes::wholeCode(record.leaseSingle(ls::kInitialSales)) == kCategoryMarker;
  const int count = std::clamp(value_codes::wholeCode(record.leaseSingle(ls::kOverageTierCount)), 0, kMostTiers);
  const int beginYear = beginYearOf(record, settings);
  const double area = finite(record.squareFootage());
  for (int k = 1; k <= count; ++k) {
    Tier tier;
    if (categories) tier.number = k;
    const float percent = finite(record.leaseSingle(ls::overagePercent(k)));
    tier.percent = percent < 0.0f ? finite(settings.growth_rate(entryOf(percent), beginYear)) : percent;
    if (!categories && k < count) {
      const float ceiling = finite(record.leaseSingle(ls::overageCeiling(k)));
      // A ceiling taken from the market rates is multiplied by the area whatever the sales unit
      // is; only a typed amount goes through the unit.
      tier.ceiling = ceiling < 0.0f ? finite(settings.market_rate(entryOf(ceiling), beginYear)) * area
                                    : salesAmount(ceiling, area, settings.sales_volume_unit);
    }
    list.push_back(tier);
  }
  return list;
}

struct Breakpoint {
  std::optional<value_codes::YearMonth> date;
  std::string text;
};

// Gives the breakpoint column as ready text. Methods other than 2 need one fixed word; method 2
// gives the initial breakpoint and then its dated changes. The texts share a width of nine so that
// they end in the same column.
std::vector<Breakpoint> breakpoints(const TenantRecord& record, const AbstractSettings& settings) {
  const int method = value_codes::wholeCode(record.leaseSingle(ls::kBreakpointMethod));
  if (method == 3) return {Breakpoint{std::nullopt, "     ZERO"}};
  if (method != 2) return {Breakpoint{std::nullopt, "  NATURAL"}};
  const double area = finite(record.squareFootage());
  const auto shown = [&](float amount, int year) {
    if (amount == 0.0f) return std::string("  NATURAL");
    const double value = amount < 0.0f ? finite(settings.market_rate(entryOf(amount), year)) * area
                                       : salesAmount(amount, area, settings.sales_volume_unit);
    return formatTemplate(" #######,", value / 1000.0);
  };
  // The initial breakpoint has no date and reads any market rate for series year 1; each change
  // uses the series year of its own date.
  std::vector<Breakpoint> list{Breakpoint{std::nullopt, shown(finite(record.leaseSingle(ls::kInitialBreakpoint)), 1)}};
  for (int k = 2; k <= kMostBreakpoints; ++k) {
    const float date = finite(record.leaseSingle(ls::breakpointChangeDate(k - 1)));
    // The first zero date ends the list, so changes stored after a gap are not read.
    if (date == 0.0f) break;
    const value_codes::YearMonth at = value_codes::decodeYearMonth(date);
    const int year = seriesYearOfMonth(monthOfDateValue(date, settings.start_year));
    list.push_back(Breakpoint{at, shown(finite(record.leaseSingle(ls::breakpointChangeValue(k - 1))), year)});
  }
  return list;
}

}  // namespace

// Builds the blank-filled lines of one record. Each section writes into its own columns from the
// top line down, and the columns must agree with those of columnHeadings.
std::vector<std::string> recordLines(const TenantRecord& record, int tenantNumber, int optionCounter,
                                     const AbstractSettings& settings) {
  const bool base = optionCounter == 0;
  const bool retail = record.isRetail();
  const std::vector<RentLevel> levels = rentLevels(rentSchedule(record, settings));
  const std::vector<RecoveryLine> recoveries = recoveryLines(record, settings);
  std::vector<Tier> overage;
  std::vector<Breakpoint> points;
  if (retail) {
    overage = tiers(record, settings);
    points = breakpoints(record, settings);
  }
  // A base record needs two lines even with short lists, since the tenant name and secondary code
  // stand on the second. An option record needs one.
  const std::size_t needed = std::max({levels.size(), base ? std::size_t{2} : std::size_t{1}, overage.size(),
                                       points.size(), recoveries.size()});
  std::vector<std::string> lines(needed);
  const double area = finite(record.squareFootage());
  const value_codes::YearMonth begin = record.leaseBegin();
  const value_codes::YearMonth end = record.leaseEnd();
  const auto code = [&](bool primary) {
    const int number = settings.class_number(primary, record.leaseInt(primary ? lease_int::kPrimaryClass : lease_int::kSecondaryClass));
    return number == 0 ? std::string("  -  ") : formatTemplate("#####", number);
  };
  if (base) {
    std::string& first = lines[0];
    first = formatTemplate("_####", tenantNumber);
    if (trimmedRight(record.suite()) != "") first += formatTemplate("-SUITE \\      \\", record.suite());
    put(first, 22, code(true));
    put(first, 30, formatTemplate("#,###,###", area));
    put(first, 40, shortDate(begin.month, begin.year));
    put(first, 46, shortDate(end.month, end.year));
    put(first, 54, "-");
    put(lines[1], 1, report_support::nameField(record.name()));
    put(lines[1], 22, code(false));
  } else {
    // Both end months count: 1/90 to 12/94 gives 48 - 1 + 12 + 1 = 60 months.
    const int months = (end.year - begin.year) * 12 - begin.month + end.month + 1;
    put(lines[0], 52, formatTemplate("##_-###", optionCounter, months));
  }
  for (std::size_t k = 0; k < levels.size(); ++k) {
    // The first level carries no date, because it starts with the first month shown for the
    // record.
    if (k > 0) {
      const value_codes::YearMonth at = dateOf(levels[k].month, settings.start_year);
      put(lines[k], 59, shortDate(at.month, at.year));
    }
    put(lines[k], 65, formatTemplate("####.## #,###,###", levels[k].rate, levels[k].rate * area));
  }
  if (!retail) {
    put(lines[0], 86, "-");
    put(lines[0], 95, "-");
    put(lines[0], 111, "-");
  }
  for (std::size_t k = 0; k < overage.size(); ++k) {
    const Tier& tier = overage[k];
    // A tier of 0 percent leaves its line blank but keeps its place, so later tiers do not move
    // up.
    if (tier.percent == 0.0) continue;
    std::string text = tier.number ? formatTemplate("#_-", *tier.number) : std::string("  ");
    text += formatTemplate("##.##", tier.percent);
    // The empty ceiling prints as UNLIMITED, which covers the last tier and the tiers of category
    // mode.
    text += tier.ceiling ? formatTemplate(" ########,", *tier.ceiling / 1000.0) : std::string(" UNLIMITED");
    put(lines[k], 83, text);
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (points[k].date) put(lines[k], 101, shortDate(points[k].date->month, points[k].date->year));
    put(lines[k], 107, points[k].text);
  }
  if (recoveries.empty()) put(lines[0], 117, "NONE");
  for (std::size_t k = 0; k < recoveries.size(); ++k) {
    const RecoveryLine& recovery = recoveries[k];
    put(lines[k], 117, report_support::nameField(recovery.name));
    if (recovery.shown == RecoveryShown::PRO_RATA && recovery.value) {
      put(lines[k], 137, *recovery.value == 0.0 ? std::string("     ZERO") : formatTemplate("#,###,###", *recovery.value));
    } else if (recovery.shown == RecoveryShown::CPI && recovery.value) {
      put(lines[k], 149, formatTemplate("###.##%", *recovery.value));
    }
  }
  return lines;
}

std::string groupLine(int codeNumber, const std::string& name) {
  return formatTemplate("#####-\\                \\", codeNumber, name);
}

// The 29 blanks place the nine strokes in columns 30 to 38, under the area that recordLines prints
// there; areaLine uses the same indent.
std::string areaUnderline(char stroke) { return blanks(29) + std::string(9, stroke); }
std::string areaLine(double squareFeet) { return blanks(29) + formatTemplate("#,###,###", squareFeet); }

// The dash row shows where each column starts and how wide it is. Moving a column here means
// moving the matching put calls in recordLines too.
std::vector<std::string> columnHeadings() {
  return {"                    PRIMARY/                                              ANNUAL",
          "                   SECONDARY   SQUARE  LEASE LEASE OPTION    MINIMUM     MINIMUM  OVERAGE  CEILING     "
          "BREAKPOINT                       PRO RATA   % OF RENT",
          "       TENANT        CODES      FEET   BEGIN  END   #/MOS    RENT/SF       RENT      %     (000'S)       "
          "(000'S)        RECOVERIES     SHARE BASE SUBJ TO CPI",
          "------------------ --------- --------- ----- ----- ------ ------------- --------- ------- --------- "
          "--------------- ------------------ ---------- -----------"};
}

}  // namespace lr::lease_abstract
