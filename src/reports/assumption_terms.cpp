/*
 * Turns a tenant's coded lease data into the lines of the assumptions report. printTenant takes a
 * chain of records and hands each to one TenantTermsWriter, which treats the first as the base
 * lease, the later ones as options, and adds the speculative renewals after the last. The writer
 * keeps a pointer to the current record, so record() has to set it before the section methods read
 * any field. Recovery blocks go through describeRecovery, which picks a describing function by
 * method. Most fields are floats whose sign, size or marker value decides whether they print as an
 * amount, a rate, a reference to a project list or a fixed phrase.
 */
#include "reports/assumption_terms.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::assumptions {

namespace {

using value_codes::wholeCode;

// Printed for marker values both in growing recovery amounts and in a retail tenant's sales.
constexpr std::string_view kContinued = "CONTINUED FROM PRIOR TERM";
// These limits match the slots that the loops below read. Raising one without a matching record
// layout makes a loop run into the neighbouring fields.
constexpr int kMostRentSteps = 12;
constexpr int kMostRentYears = 12;
constexpr int kMostSalesYears = 5;
constexpr int kSalesCategories = 3;
constexpr int kBreakpointChanges = 4;
constexpr int kMostOverageTiers = 4;
constexpr int kRecaptures = 3;
// The renewal block keeps its per-term fields in runs of seven. Lengths take rb(0) to rb(6), for
// instance, and rb(7) is already the rent method.
constexpr int kRenewalTerms = 7;
constexpr int kFreeRentCostCenters = 3;
// Yearly amounts sit in value(2) to value(6) of the block. A sixth year would print the cap in
// value(7) as if it were an amount.
constexpr int kMostGrowthYears = 5;

// A count read from a record, held to what its table holds.
int countOf(float value, int most) { return std::clamp(wholeCode(value), 0, most); }

// "#########," at 100 and more, else the per-foot template.
std::string figureText(float value, std::string_view perFoot) {
  return value >= value_codes::kDollarsThreshold ? dollarsText(value) : formatTemplate(perFoot, value);
}

// A reference field of -1..-32; the placeholder names anything else.
bool isReference(float value) {
  return value_codes::decodeValueCode(value).kind == value_codes::ValueKind::REFERENCE;
}

// ------------------------------------------------------------ recoveries

void describeCpiAdjustment(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  // Slots of this block: 1 market rate number, 2 base index, 3 base rent, 4 percentage acted on, 5
  // adjustment interval, 6 cap, 7 kind of cap, 8 payment options.
  out.line("CPI RENTAL ADJUSTMENT BASED ON AN INDEX OF MARKET RATE " +
           mnemonicOf(lists, MnemonicList::MARKET_RATES, wholeCode(c.value(1))));
  // One field carries either an index value or an offset in years from occupancy, and the decoder
  // tells which of the two it is.
  const value_codes::CpiBaseIndex base = value_codes::decodeCpiBaseIndex(c.value(2));
  if (base.isIndexValue) {
    out.line("WITH A BASE " + formatTemplate("VALUE OF ###.##", base.indexValue));
  } else {
    std::string text = "WITH A BASE  OF THE INDEX VALUE IN THE OCCUPANCY YEAR";
    // An offset of 0 adds nothing, while an offset of 2 ends the line with "YEAR+2".
    if (base.yearsAfterOccupancy != 0) text += formatTemplate("+#", base.yearsAfterOccupancy);
    out.line(text);
  }
  const float baseRent = c.value(3);
  std::string actingOn = "ACTING ON " + percentText(c.value(4)) + " OF ";
  // Zero and the field marker are codes here, not rents, so both are tested before the value is
  // formatted as a rent.
  if (baseRent == 0.0f) {
    actingOn += "THE OCCUPANCY YEAR BASE RENT";
  } else if (baseRent == value_codes::kFieldMarker) {
    actingOn += "THE OCCUPANCY YEAR RENT (NO GRACE)";
  } else {
    actingOn += "THE BASE RENT OF " + rentValueText(lists, baseRent);
  }
  out.line(actingOn);
  const float cap = c.value(6);
  // The kind decides the unit of the cap: 1 to 3 read it as a percentage, 4 and 5 as dollars. With
  // any other kind the cap field is ignored, even if it is not zero.
  switch (wholeCode(c.value(7))) {
    case 1:
      out.line("WITH A CAP OF " + percentText(cap) + "/YEAR");
      break;
    case 2:
      out.line("WITH A CUMULATIVE CAP OF " + percentText(cap));
      break;
    case 3:
      out.line("WITH A COMPOUNDED CAP OF " + percentText(cap));
      break;
    case 4:
      out.line("WITH A CAP OF " + dollarsText(cap) + "/YEAR");
      break;
    case 5:
      out.line("WITH A CUMULATIVE CAP OF " + dollarsText(cap));
      break;
    default:
      out.line("WITH NO CAP");
      break;
  }
  // Zero means there is no stepped phase before annual growth. Otherwise the single field unpacks
  // into months between adjustments and the number of times.
  if (c.value(5) != 0.0f) {
    const value_codes::AdjustmentInterval interval = value_codes::decodeAdjustmentInterval(c.value(5));
    out.line(formatTemplate("ADJUSTMENTS EVERY ### MONTHS, ## TIME(S) BEFORE CONTINUOUS ANNUAL GROWTH OCCURS",
                            interval.months, interval.times));
  } else {
    out.line("AND CONTINUOUS ANNUAL GROWTH");
  }
  const value_codes::CpiOptions options = value_codes::decodeCpiOptions(c.value(8));
  // The article is split across the pieces: "A" is followed by "N ACCRUAL" or " CASH", giving "AN
  // ACCRUAL" or "A CASH". Keep the leading spaces when changing the words.
  out.line(std::string(options.lumpSumPayment ? "LUMP SUM" : "MONTHLY") + " PAYMENT ON A" +
           (options.accrualBasis ? "N ACCRUAL" : " CASH") + " BASIS USING A " +
           (options.calendarYear ? "CALENDAR" : "LEASE") + " YEAR COMPUTATION");
  out.line(std::string(options.inLieuOfOverage ? "" : "NOT ") + "CHARGED IN LIEU OF OVERAGE RENT FOR RETAIL LEASES");
}

// Describes a tenant's share of one expense. The share basis in value(5) has to be read first,
// because value(2) is a percentage when the basis is 1 and an area measure number otherwise.
void describeExpenseShare(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  out.line("PRO RATA SHARE RECOVERY OF EXPENSE " + mnemonicOf(lists, MnemonicList::EXPENSES, wholeCode(c.value(1))));
  const int shareBasis = wholeCode(c.value(5));
  constexpr int kAbsolutePercentage = 1;
  if (shareBasis == kAbsolutePercentage) {
    out.line("BASED ON AN ABSOLUTE PERCENTAGE OF " + percentText(c.value(2)));
  } else {
    out.line(std::string("PRO RATED ON ") + (shareBasis == 0 ? "TENANT SQUARE FOOTAGE" : "TENANT ALTERNATE MEASURE") +
             " OVER AREA MEASURE " + mnemonicOf(lists, MnemonicList::AREA_MEASURES, wholeCode(c.value(2))));
  }
  switch (proRataTiming(c.value(6))) {
    case ProRataTiming::ACCRUAL: {
      // Month 0 stands for the calendar year; other values name the month of a fiscal year.
      const int accrualMonth = wholeCode(c.value(7));
      out.line("CALCULATED ON AN ACCRUAL BASIS WITH A " +
               (accrualMonth == 0 ? std::string("CALENDAR YEAR EXPENSE")
                                  : monthNameText(accrualMonth) + " FISCAL YEAR EXPENSE"));
      break;
    }
    case ProRataTiming::CASH:
      out.line("CALCULATED ON A CASH BASIS");
      break;
    case ProRataTiming::STANDARD_PASSTHROUGH:
      out.line("CALCULATED ON A STANDARD PASSTHROUGH BASIS");
      break;
  }
  // The cap's sign and size select its unit. Zero is no cap, amounts from the dollars threshold up
  // are dollars, smaller positive ones are per square foot, and a negative one is a percentage
  // stored with its sign turned, so -5 prints as 5 percent.
  const float cap = c.value(8);
  if (cap == 0.0f) {
    out.line("WITH NO CAP");
  } else {
    const std::string capText = cap >= value_codes::kDollarsThreshold ? dollarsText(cap)
                                : cap > 0.0f                          ? formatTemplate("##.##/SF", cap)
                                                                      : percentText(std::fabs(cap));
    out.line("WITH A CAP OF " + capText + "/YEAR");
  }
  const float base = c.value(4);
  // Under an absolute percentage value(2) holds that percentage and cannot name an area, so area
  // measure 1 is used in the text instead.
  const std::string area =
      mnemonicOf(lists, MnemonicList::AREA_MEASURES, shareBasis == kAbsolutePercentage ? 1 : wholeCode(c.value(2)));
  const std::string zero = "OF ZERO FOR A COMPLETE PASSTHROUGH";
  std::string text = "AND A BASE ";
  // The base in value(4) changes meaning with this code: a rate per square foot for 1, a market
  // rate number for 2, and years after occupancy for 3. Code 4 ignores it, and any other code
  // takes it as a dollar amount, where zero again means a complete passthrough.
  switch (wholeCode(c.value(3))) {
    case 1:
      text += formatTemplate("OF ####.##/SF", base) + " MULTIPLIED BY AREA MEASURE " + area;
      break;
    case 2:
      text += "OF MARKET RATE " + mnemonicOf(lists, MnemonicList::MARKET_RATES, wholeCode(base)) +
              " MULTIPLIED BY AREA MEASURE " + area;
      break;
    case 3:
      text += "OF THE EXPENSE VALUE IN THE OCCUPANCY YEAR";
      if (base != 0.0f) text += formatTemplate("+#", base);
      break;
    case 4:
      text += zero;
      break;
    default:
      text += base != 0.0f ? "AMOUNT OF " + dollarsText(base) : zero;
      break;
  }
  out.line(text);
}

// Lists up to five yearly values from value(2) on, then the growth that follows them from value(8)
// and the cap from value(7).
void describeAmountsWithGrowth(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  out.line("RECOVERY OF AMOUNTS OR RATES GROWING AT A RATE");
  const int years = countOf(c.value(1), kMostGrowthYears);
  for (int i = 1; i <= years; ++i) {
    const float value = c.value(1 + i);
    // An empty year is skipped but still counts, so with values in years 1 and 3 the lines are
    // numbered 1 and 3.
    if (value == 0.0f) continue;
    std::string text;
    if (value > 0.0f) {
      text = figureText(value, "####.##/SF");
    } else if (value == value_codes::kFieldMarker) {
      text = kContinued;
    } else {
      text = marketRateReference(lists, value);
    }
    out.line(formatTemplate("YEAR # VALUE - ", i) + text);
  }
  out.line("THEREAFTER - GROWING AT " + growthText(lists, c.value(8)));
  const float cap = c.value(7);
  // A cap follows the same sign rule as the yearly values: positive is a figure, negative a market
  // rate reference, and zero means there is none.
  const std::string capText = cap == 0.0f  ? std::string("NONE")
                              : cap > 0.0f ? figureText(cap, "####.##/SF")
                                           : marketRateReference(lists, cap);
  out.line("CAP          - " + capText);
}

std::string_view rateOperatorText(value_codes::RateOperator op) {
  switch (op) {
    case value_codes::RateOperator::ADD:
      return "ADD";
    case value_codes::RateOperator::SUBTRACT:
      return "SUBTRACT";
    case value_codes::RateOperator::FLOOR:
      return "WITH A FLOOR OF";
    case value_codes::RateOperator::CEILING:
      return "WITH A CEILING OF";
    case value_codes::RateOperator::STOP:
      return "WITH A STOP OF";
    // NONE leaves the switch and gets the placeholder, so a line that has an amount but no
    // operator still shows up in the report.
    case value_codes::RateOperator::NONE:
      break;
  }
  return kPlaceholder;
}

void describeRatesInCombination(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  out.line("RECOVERY OF AMOUNTS OR RATES IN COMBINATION");
  for (int i = 1; i <= value_codes::kCombinationLines; ++i) {
    const float value = c.value(2 + i);
    // An amount of zero hides the whole line, whatever operator is stored for it.
    if (value == 0.0f) continue;
    const std::string figure = value > 0.0f ? (value >= value_codes::kDollarsThreshold ? " " + dollarsText(value)
                                                                                       : formatTemplate(" ####.##/SF", value))
                                            : " " + marketRateReference(lists, value);
    out.line(std::string(rateOperatorText(value_codes::rateOperator(c.value(2), i))) + figure);
  }
  // A zero in value(1) brings in the tenant's square footage as a further multiplier; the factor
  // in value(8) is printed in both cases.
  out.line(std::string("WITH RATES MULTIPLIED BY ") + (c.value(1) == 0.0f ? "TENANT SQUARE FOOTAGE AND " : "") +
           formatTemplate("A FACTOR OF ###.##", c.value(8)));
}

// Names the members of the group without describing them. Members start at value(2), the count is
// held to the group's limit, and zero entries are passed over.
void describeGlobalEscalation(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  out.line("GLOBAL GROUPING");
  const int members = countOf(c.value(1), kMostGroupMembers);
  for (int i = 1; i <= members; ++i) {
    const float member = c.value(1 + i);
    if (member == 0.0f) continue;
    out.line("GLOBAL RECOVERY " + mnemonicOf(lists, MnemonicList::GLOBAL_RECOVERIES, wholeCode(member)));
  }
}

void describePercentOfRent(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  std::string base;
  // value(4) is an expense number and is read for code 2 alone. Codes other than 1 and 2, zero
  // included, mean sales.
  switch (wholeCode(c.value(3))) {
    case 1:
      base = "RENTS";
      break;
    case 2:
      base = "EXPENSE " + mnemonicOf(lists, MnemonicList::EXPENSES, wholeCode(c.value(4)));
      break;
    default:
      base = "SALES";
      break;
  }
  out.line(percentText(c.value(2)) + " OF " + base);
}

// The block has two layouts, chosen by value(8). At 2 and above it is one recurring charge; below
// that it is a list of yearly values, for calendar years at 0 and lease years otherwise.
void describeDirectInput(LineSink& out, const ProjectLists& lists, const RecoveryBlock& c) {
  out.line("DIRECT INPUT OF AMOUNTS OR RATES");
  const auto figure = [&](float value) {
    return value >= 0.0f ? figureText(value, "##.##/SF") : marketRateReference(lists, value);
  };
  constexpr float kFirstRecurringKind = 2.0f;
  if (c.value(8) >= kFirstRecurringKind) {
    // For a recurring charge value(1) is the amount, value(2) the start month, value(3) the
    // interval and value(4) the repetitions. The arguments follow the order of the words in the
    // template, not the order of the slots.
    out.line("RECURRING CHARGE: " + figure(c.value(1)) +
             formatTemplate(" EVERY ## MONTHS ## TIME(S), START MONTH:##", c.value(3), c.value(4), c.value(2)));
    return;
  }
  // A value of 0 in the year 00 is an entry never typed.
  constexpr int kUnusedYear = 2000;
  // The years of all entries are packed into value(6) and value(7); entry i pairs value(i) with
  // years[i - 1].
  const std::array<int, value_codes::kDirectInputYears> years = value_codes::directInputYears(c.value(6), c.value(7));
  const std::string kind = c.value(8) == 0.0f ? "CALENDAR" : "LEASE";
  for (int i = 1; i <= value_codes::kDirectInputYears; ++i) {
    const float value = c.value(i);
    const int year = years[static_cast<std::size_t>(i - 1)];
    // Both tests are needed: a zero typed for 1995 is a real entry and is printed as such.
    if (value == 0.0f && year == kUnusedYear) continue;
    out.line(formatTemplate("#### ", year) + kind + " YEAR VALUE - " + figure(value));
  }
}

// ------------------------------------------------------------ tenant terms

class TenantTermsWriter {
 public:
  // The sink and the lists are kept by reference and must outlive the writer. No record is set
  // yet, so record() is the one call to make from outside.
  TenantTermsWriter(LineSink& out, const ProjectLists& lists) : out_(out), lists_(lists) {}

  // Prints one record of the chain. Tenant type and lease codes appear for the base lease alone,
  // percentage rent for retail tenants, and renewals when the record is the last. A chain of one
  // record is both base and last, so it gets everything that applies.
  void record(const TenantRecord& record, int optionCount, int tenantNumber, bool lastOfChain) {
    r_ = &record;
    heading(optionCount, tenantNumber);
    const bool base = optionCount == 0;
    if (base) tenantType();
    area();
    if (base) baseLeaseCodes();
    minimumRent();
    if (r_->isRetail()) percentageRent();
    recaptures();
    recoveries();
    commissionsAndAlterations();
    if (lastOfChain) renewals();
  }

 private:
  float s(int n) const { return r_->leaseSingle(n); }
  int i(int n) const { return r_->leaseInt(n); }
  // RB[k]: the renewal block's singles in storage order.
  float rb(int k) const {
    // The column runs fastest and both indexes start at 0, so k equal to kRenewalColumns is column
    // 0 of row 1.
    return r_->renewal(k % tenant_layout::kRenewalColumns, k / tenant_layout::kRenewalColumns);
  }

  // Y0: the year label of the record's first lease year.
  int firstYearLabel() const {
    // Years are stored as offsets from 1900. With an analysis starting in 90, a lease begun in 88
    // and a fiscal flag of 0, the label is 1990; a flag of 1 makes it 1991. A lease begun in 93
    // would give 1993 with flag 0.
    return std::max(lists_.start_year, static_cast<int>(i(lease_int::kBeginYear))) + lists_.fiscal_year_flag + 1900;
  }

  void heading(int optionCount, int tenantNumber) {
    const std::string dates =
        formatTemplate("     ##/#### TO ##/####", i(lease_int::kBeginMonth), i(lease_int::kBeginYear) + 1900,
                       i(lease_int::kEndMonth), i(lease_int::kEndYear) + 1900);
    if (optionCount == 0) {
      // The count must equal the number of print calls that follow: empty line, rule, empty line
      // and title.
      out_.reserve(4);
      out_.print("");
      out_.print(std::string(79, '-'));
      out_.print("");
      std::string title = formatTemplate("_#### - ", tenantNumber);
      const std::string suite = r_->suite();
      // A suite of blanks alone counts as missing, and the title then goes straight on to the
      // name.
      if (!trimmedRight(suite).empty()) title += formatTemplate("SUITE \\      \\, ", suite);
      title += formatTemplate("\\                \\", r_->name());
      out_.print(title);
      out_.line("BASE LEASE DATES:" + dates);
    } else {
      out_.blank();
      out_.line(formatTemplate("OPTION # DATES:  ", optionCount) + dates);
    }
  }

  void tenantType() {
    // Residential is the fallback for a type that is neither office nor retail. The shorter words
    // are padded to its 11 characters so that they end in the same column.
    std::string_view type = "RESIDENTIAL";
    if (r_->tenantType() == TenantType::OFFICE) type = "     OFFICE";
    if (r_->tenantType() == TenantType::RETAIL) type = "     RETAIL";
    out_.line("TYPE OF TENANT:   " + std::string(type));
  }

  void area() {
    out_.line("SQUARE FOOTAGE:    " + dollarsText(s(lease_single::kSquareFootage)));
    if (s(lease_single::kAlternateArea) != 0.0f) {
      out_.line("ALTERNATE MEASURE: " + dollarsText(s(lease_single::kAlternateArea)));
    }
  }

  void baseLeaseCodes() {
    if (i(lease_int::kPrimaryClass) != 0) {
      out_.line("PRIMARY CODE:           " + codeText(lists_.primary_classes, i(lease_int::kPrimaryClass)));
    }
    if (i(lease_int::kSecondaryClass) != 0) {
      out_.line("SECONDARY CODE:         " + codeText(lists_.secondary_classes, i(lease_int::kSecondaryClass)));
    }
    // A negative market rate is a reference to the project's list, a positive one is a figure, and
    // zero leaves out both this line and the growth line.
    const float marketRate = s(lease_single::kMarketRate);
    const float growth = s(lease_single::kMarketRateGrowth);
    if (marketRate != 0.0f) {
      out_.line("MARKET RATE: " +
                (marketRate < 0.0f ? marketRateReference(lists_, marketRate) : formatTemplate("###.##", marketRate)));
      // The growth line is dropped when a referenced rate has no growth of its own. A typed figure
      // with zero growth still prints it.
      if (!(marketRate < 0.0f && growth == 0.0f)) out_.line("GROWTH RATE: " + growthText(lists_, growth));
    }
    out_.line(std::string(i(lease_int::kVacancyAllowance) == 0 ? "NOT " : "") + "SUBJECT TO VACANCY ALLOWANCE");
    // Needs both the project's present value mode and the tenant's own flag, which has to be
    // exactly 1.
    if (lists_.lease_pv_mode != 0 && i(lease_int::kLeasePresentValue) == 1) {
      out_.line("SUBJECT TO LEASE PRESENT VALUE ANALYSIS");
    }
  }

  void minimumRent() {
    out_.blank();
    out_.line("MINIMUM RENT:");
    constexpr int kSteps = 2;
    // The form decides how the shared field kRentYearCountOrInitialRent is read: as the starting
    // rent for steps, or as the number of yearly rents otherwise. Reading it before the form is
    // known would mix up the two.
    if (wholeCode(s(lease_single::kMinimumRentForm)) == kSteps) {
      out_.line("INITIAL RENT - " + rentValueText(lists_, s(lease_single::kRentYearCountOrInitialRent)));
      const int steps = countOf(s(lease_single::kRentStepCount), kMostRentSteps);
      for (int k = 1; k <= steps; ++k) {
        out_.line("CHANGING TO  - " + rentValueText(lists_, s(lease_single::stepRent(k))) + " ON " +
                  stepDate(s(lease_single::stepTime(k))));
      }
    } else {
      const int years = countOf(s(lease_single::kRentYearCountOrInitialRent), kMostRentYears);
      for (int k = 1; k <= years; ++k) {
        // Year 1 carries the first label itself, so with a first label of 1990 the third value is
        // shown for 1992.
        out_.line(formatTemplate("#### VALUE - ", firstYearLabel() + k - 1) +
                  rentValueText(lists_, s(lease_single::rentOfLeaseYear(k))));
      }
      out_.line("THEREAFTER - GROWING AT " + growthText(lists_, s(lease_single::kRentGrowth)));
    }
    // A positive value is a number of months, a negative one refers to a market rate entry that
    // supplies the months, and zero prints no line.
    const float freeMonths = s(lease_single::kFreeRentMonths);
    if (freeMonths > 0.0f) {
      out_.line(formatTemplate("WITH ## MONTHS OF FREE RENT", freeMonths));
    } else if (freeMonths < 0.0f) {
      out_.line("WITH " + referencedMnemonic(lists_, MnemonicList::MARKET_RATES, freeMonths) + " MONTHS FREE RENT");
    }
    out_.blank();
  }

  // A step's time: a number of months after the lease begin (shown with its
  // count) when its fraction is at most 0.005, else a year.month date.
  std::string stepDate(float time) const {
    // For example, 18.0 has no fraction and means 18 months after the lease begins, while 95.06
    // has a fraction of about 0.06 and is printed as a date.
    constexpr double kLargestMonthsFraction = 0.005;
    const double whole = std::floor(static_cast<double>(time));
    if (static_cast<double>(time) - whole > kLargestMonthsFraction) return dateText(time);
    const int months = value_codes::wholeCode(static_cast<float>(whole));
    const value_codes::YearMonth month = value_codes::monthsAfter(r_->leaseBegin(), months);
    return monthYearText(month.month, month.year) + formatTemplate(" (### MONTHS)", months);
  }

  // ---------------------------------------------------------- retail

  std::string salesOrContinued(float value) const {
    // The marker is compared first because salesValueText would otherwise format it as a sales
    // value.
    return value == value_codes::kContinuedFromPriorTerm ? std::string(kContinued) : salesValueText(lists_, value);
  }

  std::string breakpointText(float value) const {
    return value == 0.0f ? std::string("NATURAL") : salesValueText(lists_, value);
  }

  void percentageRent() {
    out_.line("PERCENTAGE RENT:");
    // The marker in the initial sales field switches the whole section to sales by category. The
    // same flag goes on to overage(), which then reads its entries as categories instead of tiers.
    const bool byCategories = s(lease_single::kInitialSales) == value_codes::kFieldMarker;
    if (!byCategories) {
      out_.line("INITIAL SALES - " + salesOrContinued(s(lease_single::kInitialSales)));
      const int years = countOf(s(lease_single::kSalesYearCount), kMostSalesYears);
      for (int k = 1; k <= years; ++k) {
        const float value = s(lease_single::salesOfYear(k));
        // A nonzero value between -1 and 1 is a growth fraction, not a sales amount. So 0.05
        // prints as 5 percent followed by "+", and -0.05 as 5 percent followed by "-".
        const bool growth = value != 0.0f && std::fabs(value) < 1.0f;
        const std::string text = growth ? percentText(100.0f * std::fabs(value)) + (value > 0.0f ? "+" : "-")
                                        : salesValueText(lists_, value);
        out_.line(formatTemplate("#### SALES    - ", firstYearLabel() + k - 1) + text);
      }
      out_.line("THEREAFTER    - GROWING AT " + growthText(lists_, s(lease_single::kSalesGrowth)));
    } else {
      for (int k = 1; k <= kSalesCategories; ++k) {
        const float sales = s(lease_single::categorySales(k));
        if (sales == 0.0f) continue;
        out_.line(formatTemplate("CATEGORY # INITIAL SALES - ", k) + salesOrContinued(sales) + ", GROWING AT " +
                  growthText(lists_, s(lease_single::categoryGrowth(k))));
      }
    }
    breakpoints();
    overage(byCategories);
    out_.blank();
  }

  void breakpoints() {
    // A method other than 1, 2 or 3 prints nothing about breakpoints.
    switch (wholeCode(s(lease_single::kBreakpointMethod))) {
      case 1:
        out_.line("WITH A NATURAL BREAKPOINT PLUS MINIMUM RENT");
        break;
      case 2:
        out_.line("INITIAL BREAKPOINT - " + breakpointText(s(lease_single::kInitialBreakpoint)));
        for (int k = 1; k <= kBreakpointChanges; ++k) {
          const float date = s(lease_single::breakpointChangeDate(k));
          // The date decides whether a change exists. A dated change with a value of zero is kept
          // and reads as a natural breakpoint.
          if (date == 0.0f) continue;
          out_.line("CHANGING TO        - " + breakpointText(s(lease_single::breakpointChangeValue(k))) + " ON " +
                    dateText(date));
        }
        break;
      case 3:
        out_.line("WITH A ZERO BREAKPOINT LESS MINIMUM RENT");
        break;
      default:
        break;
    }
  }

  void overage(bool byCategories) {
    const int tiers = countOf(s(lease_single::kOverageTierCount), kMostOverageTiers);
    for (int k = 1; k <= tiers; ++k) {
      const float percent = s(lease_single::overagePercent(k));
      if (byCategories) {
        out_.line(formatTemplate("CATEGORY # OVERAGE % - ", k) + percentText(percent) + " TO AN UNLIMITED CEILING");
        continue;
      }
      // A negative percentage refers to an entry of the growth rates list instead of giving a
      // figure.
      std::string text = percent < 0.0f ? "   " + referencedMnemonic(lists_, MnemonicList::GROWTH_RATES, percent)
                                        : percentText(percent);
      text += " OF OVERAGE TO A";
      // The last tier has no upper limit, so its ceiling field is not read. With three tiers, the
      // first two print their ceilings and the third ends in "AN UNLIMITED CEILING", whose "N"
      // completes the "A" added above.
      if (k == tiers) {
        text += "N UNLIMITED CEILING";
      } else {
        const float ceiling = s(lease_single::overageCeiling(k));
        // Ceilings in the reference range name a market rate; everything else is formatted as a
        // sales amount.
        text += " CEILING OF " +
                (isReference(ceiling) ? marketRateReference(lists_, ceiling) : salesAmountText(lists_, ceiling));
      }
      out_.line(text);
    }
  }

  void recaptures() {
    bool any = false;
    // A first pass looks for any filled slot, so that the section can print "NONE" on one line
    // instead of a bare heading.
    for (int k = 1; k <= kRecaptures; ++k) any = any || s(lease_single::recapture(k)) != 0.0f;
    if (!any) {
      out_.line("RECAPTURES: NONE");
      return;
    }
    out_.line("RECAPTURES:");
    for (int k = 1; k <= kRecaptures; ++k) {
      // b is the first single of recapture k and holds its kind; b + 1 is the percent of overage
      // for the three known kinds. The rest depends on the kind: b + 3 is a percentage for 1, a
      // number of years for 2 and a number of months for 3, and b + 5 is a cost center for 1 but a
      // date for 3.
      const int b = lease_single::recapture(k);
      const int kind = wholeCode(s(b));
      if (kind == 0) continue;
      out_.blank();
      out_.line(r_->recaptureName(k));
      const std::string percentOfOverage = "PERCENT OF OVERAGE  -    " + percentText(s(b + 1));
      switch (kind) {
        case 1:
          out_.line("RECAPTURE OF RECOVERIES");
          out_.line("ASSIGNED TO COST CENTER    " + codeText(lists_.cost_centers, wholeCode(s(b + 5))));
          out_.line(percentOfOverage);
          out_.line("PERCENT OF RECOVERY -    " + percentText(s(b + 3)));
          out_.line("ANNUAL MAXIMUM      - " + dollarsText(s(b + 2)));
          out_.line("RECOVERY FLOOR      - " + dollarsText(s(b + 4)));
          break;
        case 2:
          out_.line("RECAPTURE OF A FIXED AMOUNT");
          out_.line(percentOfOverage);
          out_.line("AMOUNT PER YEAR     - " + dollarsText(s(b + 2)));
          out_.line(formatTemplate("NUMBER OF YEARS     -         ##", s(b + 3)));
          break;
        case 3:
          out_.line("RECAPTURE OF A SINKING FUND");
          out_.line(percentOfOverage);
          out_.line("FUND BALANCE        - " + dollarsText(s(b + 2)));
          out_.line("BALANCE DATE        -    " + dateText(s(b + 5)));
          out_.line("ANNUAL MAXIMUM      - " + dollarsText(s(b + 4)));
          out_.line(formatTemplate("TERM IN MONTHS      -        ###", s(b + 3)));
          break;
        default:
          out_.line("RECAPTURE OF " + std::string(kPlaceholder));
          break;
      }
    }
  }

  // ---------------------------------------------------------- recoveries

  void costCenterLines(int firstSingle) {
    // Reads three neighbouring singles starting at the given one. The base lease and the renewals
    // store their lists in the same form, so both use this; a zero is an empty place.
    for (int k = 0; k < kFreeRentCostCenters; ++k) {
      const int center = wholeCode(s(firstSingle + k));
      if (center != 0) out_.line(codeText(lists_.cost_centers, center));
    }
  }

  // Prints the first count recoveries of one kind, numbered from 1. The caller has to hold count
  // to the table size first, as there is no check here.
  void recoveryList(RecoveryKind kind, int count) {
    for (int k = 1; k <= count; ++k) {
      out_.blank();
      const std::string name = r_->recoveryName(kind, k);
      if (!trimmedRight(name).empty()) out_.line(name);
      describeRecovery(out_, lists_, r_->recovery(kind, k));
    }
  }

  void recoveries() {
    out_.blank();
    // The integer goes through float because countOf takes one. The clamp keeps recoveryList from
    // asking for more recoveries than a kind can hold, and a negative count becomes 0.
    const int count = countOf(static_cast<float>(i(lease_int::kBaseRecoveryCount)), tenant_layout::kRecoveriesPerKind);
    if (count == 0) {
      out_.line("RECOVERIES: NONE");
      return;
    }
    out_.line("RECOVERIES:");
    // Free months free the recoveries only when the free rent says so.
    const float freeMonths = s(lease_single::kFreeRentMonths);
    const int freeRecoveries = wholeCode(s(lease_single::kFreeRentRecoveries));
    if (freeMonths != 0.0f && freeRecoveries != 0) {
      std::string text =
          freeMonths > 0.0f
              ? formatTemplate("## MONTHS FREE FOR ALL RECOVERIES", freeMonths)
              : referencedMnemonic(lists_, MnemonicList::MARKET_RATES, freeMonths) + " MONTHS FREE FOR RECOVERIES";
      // Code 1 frees all recoveries. Any other nonzero code restricts the free months to the cost
      // centers listed below the line.
      if (freeRecoveries != 1) text += " ASSIGNED TO COST CENTER(S):";
      out_.line(text);
      if (freeRecoveries != 1) costCenterLines(lease_single::kFreeRentCostCenters);
    }
    recoveryList(RecoveryKind::BASE_LEASE, count);
  }

  // ---------------------------------------------------------- commissions, alterations

  std::string standardMethod(float number) const { return formatTemplate("STANDARD METHOD _##", number); }

  // An amount (100 and more), dollars per square foot or a market rate.
  std::string figureOrRate(float figure) const {
    return figure < 0.0f ? marketRateReference(lists_, figure) + " " : figureText(figure, "####.##/SF");
  }

  // Expects the method at firstSingle and its figure in the next single, which lets the base lease
  // and the renewals share it. The figure is a standard method number for 1, an amount or market
  // rate for 2 and a growth value for 3.
  std::string commissionsText(int firstSingle) const {
    const float figure = s(firstSingle + 1);
    switch (wholeCode(s(firstSingle))) {
      case 0:
        return "NONE";
      case 1:
        return standardMethod(figure);
      case 2:
        return figureOrRate(figure);
      case 3:
        return growthText(lists_, figure);
      default:
        return std::string(kPlaceholder);
    }
  }

  // Uses the same pair of fields as commissionsText, but method 1 is plain "STANDARD" and takes no
  // number from the second field.
  std::string alterationsText(int firstSingle) const {
    switch (wholeCode(s(firstSingle))) {
      case 0:
        return "NONE";
      case 1:
        return "STANDARD";
      case 2:
        return figureOrRate(s(firstSingle + 1));
      default:
        return std::string(kPlaceholder);
    }
  }

  std::string payoutText(float payout) const { return payout == 0.0f ? std::string("CASHED OUT") : standardMethod(payout); }

  // The three singles from firstClassSingle are class, expensed percentage and balance percentage.
  // With a balance of 30 and 10 expensed, the text gives 70 percent for the life of the asset, 10
  // percent expensed and 30 percent for the class. The expensed part is not taken off the 70. A
  // tax treatment of 1 skips all three.
  std::string depreciationText(int taxTreatment, int firstClassSingle) const {
    if (wholeCode(s(taxTreatment)) == 1) return "100% LIFE OF LEASE";
    const float expensed = s(firstClassSingle + 1);
    const float balance = s(firstClassSingle + 2);
    std::string text = percentText(100.0f - balance) + " LIFE OF ASSET ";
    if (expensed != 0.0f) text += "(" + percentText(expensed) + " EXPENSED) ";
    if (balance != 0.0f) text += "WITH BALANCE " + depreciationClassWords(wholeCode(s(firstClassSingle)));
    return text;
  }

  void commissionsAndAlterations() {
    out_.blank();
    out_.line("COMMISSIONS: " + commissionsText(lease_single::kCommissionsMethod));
    out_.line("PAYOUT:       " + payoutText(s(lease_single::kCommissionsPayout)));
    out_.blank();
    out_.line("ALTERATIONS: " + alterationsText(lease_single::kAlterationsMethod));
    out_.line("PAYOUT:       " + payoutText(s(lease_single::kAlterationsPayout)));
    // Depreciation is shown only for projects that generate transfer files.
    if (lists_.generate_transfer_files != 0) {
      out_.line("DEPRECIATION: " +
                depreciationText(lease_single::kAlterationsTaxTreatment, lease_single::kDepreciationClass));
    }
    out_.blank();
  }

  // ---------------------------------------------------------- renewals

  std::string renewalRow(int r) const {
    // Each column of the table is a run of seven singles, one per term, and r starts at 1. Term 1
    // therefore reads its vacancy from rb(21), its area change from rb(35) and its free rent from
    // rb(70), while lengths start at rb(0) and need r - 1.
    const float vacant = rb(20 + r);
    const float area = rb(34 + r);
    const float free = rb(69 + r);
    std::string row = formatTemplate("  #      ##.##      ", r, rb(r - 1));
    // The two alternatives are both eight characters wide. The fixed words in this row carry
    // padding to keep the columns under their headings.
    row += vacant == 0.0f ? std::string(" NONE   ") : formatTemplate("  ##    ", vacant);
    // The area change has four readings: none at zero, square feet from the dollars threshold up,
    // a growth rate reference when negative, and a percentage for smaller positive values.
    if (area == 0.0f) {
      row += "  NONE  ";
    } else if (area >= value_codes::kDollarsThreshold) {
      row += formatTemplate("#######,", area);
    } else if (area < 0.0f) {
      row += "  " + referencedMnemonic(lists_, MnemonicList::GROWTH_RATES, area) + "  ";
    } else {
      row += percentText(area) + " ";
    }
    if (free == 0.0f) {
      row += "     NONE  ";
    } else if (free > 0.0f) {
      row += formatTemplate("      ##   ", free);
    } else {
      row += "     " + referencedMnemonic(lists_, MnemonicList::MARKET_RATES, free) + "  ";
    }
    // Commissions are printed before alterations, as in the heading, although their flags lie
    // after the alteration flags in the block.
    row += rb(62 + r) == 0.0f ? "       NO      " : "      YES      ";
    row += rb(55 + r) == 0.0f ? "     NO" : "    YES";
    return row;
  }

  void renewalTerms() {
    // The years and months left in the analysis after the lease ends; a
    // renewal that begins after the analysis is not listed.
    int years = lists_.start_year - i(lease_int::kEndYear) + lists_.analysis_years - 1;
    int months = 12 - i(lease_int::kEndMonth);
    out_.blank();
    // Reserves room for the three heading lines printed next; the two must change together.
    out_.reserve(3);
    out_.print("         LENGTH     VACANT    SQ FT   MONTHS OF");
    out_.print("TERM  YEARS.MONTHS  MONTHS  INCREASE  FREE RENT  COMMISSIONS  ALTERATIONS");
    out_.print("----  ------------  ------  --------  ---------  -----------  -----------");
    for (int r = 1; r <= kRenewalTerms; ++r) {
      const float length = rb(r - 1);
      // The first empty length ends the list, so terms stored after a gap are not shown.
      if (length == 0.0f) break;
      // Tested before this term's length is taken off, so it asks whether the term begins in time,
      // not whether it ends in time. Exactly zero time left already counts as too late.
      if (!(years < 0 || (years == 0 && months == 0))) out_.line(renewalRow(r));
      const value_codes::Duration duration = value_codes::decodeDuration(length);
      years -= duration.years;
      months -= duration.months;
      // Borrows years until the months are no longer negative. Taking 2 years 8 months from 4
      // years 6 months gives 2 years and -2 months, which becomes 1 year 10 months.
      while (months < 0) {
        months += 12;
        --years;
      }
    }
  }

  // Chooses the label alone; the figure beside it is not converted. Unit 3 is per month and all
  // others are shown as per year.
  std::string perFootUnit(int unit) const { return unit == 3 ? "/SF/MO" : "/SF/YR"; }

  void renewalRent() {
    out_.blank();
    out_.line("RENEWAL MINIMUM RENT:");
    const float market = rb(8);
    float multiplier = rb(14);
    // A referenced market rate with an empty multiplier counts as multiplied by 1. This has to
    // happen before the text is built, or the report would show a factor of 0.
    if (market < 0.0f && multiplier == 0.0f) multiplier = 1.0f;
    const std::string multiplied = " MULTIPLIED BY " + formatTemplate("##.###", multiplier);
    const int method = wholeCode(rb(7));
    switch (method) {
      case 1:
        out_.line(referencedMnemonic(lists_, MnemonicList::MARKET_RATES, market) + multiplied);
        break;
      case 2: {
        // The multiplier is mentioned for a referenced rate alone. A typed figure is followed by
        // the project's rent unit instead.
        std::string text = market < 0.0f ? marketRateReference(lists_, market) + multiplied
                                         : formatTemplate("####.##", market) + perFootUnit(lists_.min_rent_unit);
        text += " GROWING AT " + growthText(lists_, rb(11)) + " FROM YEAR " +
                (rb(12) == 0.0f ? std::string("0") : formatTemplate("####", rb(12) + 1900.0f)) +
                " OR FINAL EFFECTIVE RENT";
        out_.line(text);
        break;
      }
      // Methods 3 and 4 compare the same two rents and share all their wording except HIGHER and
      // LOWER.
      case 3:
      case 4:
        out_.line(percentText(rb(9)) + " OF " + (method == 3 ? "HIGHER" : "LOWER") + " OF " + percentText(rb(10)) +
                  " OF FINAL EFFECTIVE RENT, MARKET RATE " +
                  referencedMnemonic(lists_, MnemonicList::MARKET_RATES, market));
        out_.line("MULTIPLIED BY " + formatTemplate("##.###", multiplier) + ", OR FINAL RENT GROWING AT " +
                  growthText(lists_, rb(11)));
        out_.line("FROM DATE OF ESTABLISHMENT");
        break;
      default:
        out_.line(kPlaceholder);
        break;
    }
    if (rb(13) != 0.0f) out_.line("INCREASING AT " + growthText(lists_, rb(13)) + " PER YEAR DURING EACH RENEWAL TERM");
    // A nonzero code turns on the rent steps. Code 2 makes them percentages, and others use the
    // project's rent unit.
    if (rb(42) != 0.0f) {
      const std::string unit = wholeCode(rb(42)) == 2 ? std::string("PERCENTAGE") : perFootUnit(lists_.min_rent_unit);
      out_.line("WITH " + unit + " STEPS OF");
      // Steps are stored as pairs of value and month: rb(43) with rb(44), rb(45) with rb(46), and
      // rb(47) with rb(48). A pair with a zero value is unused.
      for (int k = 43; k <= 47; k += 2) {
        const float value = rb(k);
        if (value == 0.0f) continue;
        out_.line((value < 0.0f ? marketRateReference(lists_, value) : formatTemplate("##.##", value)) +
                  formatTemplate(" AFTER MONTH ##", rb(k + 1)));
      }
    }
    // Explains the final effective rent, which the wording of methods 2 to 4 refers to and that of
    // method 1 does not. The recovery cost center is added if rb(15) names one.
    if (rb(7) > 1.0f) {
      out_.line("FINAL EFFECTIVE RENT IS LAST MINIMUM PLUS OVERAGE " +
                (rb(15) != 0.0f ? formatTemplate("PLUS RECOVERY CC:##", rb(15)) : std::string()));
    }
  }

  void renewalSales() {
    out_.blank();
    out_.line("RENEWAL PERCENTAGE RENT:");
    const int method = wholeCode(rb(28));
    // Method 0 keeps the base lease's sales and percentages, so the remaining sales fields are not
    // looked at.
    if (method == 0) {
      out_.line("SALES AND OVERAGE PERCENTAGE(S) WILL CONTINUE FROM BASE LEASE");
      return;
    }
    out_.line(std::string("SALES WILL BE REESTABLISHED ") +
              (wholeCode(rb(29)) == 1 ? "ONLY IF THE TENANT GOES TO MARKET" : "REGARDLESS OF THE RENEWAL RENT SELECTED") +
              " SUCH THAT");
    // This value is a percentage for methods 1, 2 and 5 and a number of years for 3. For method 4
    // it is a sales figure per square foot, or a market rate reference when negative.
    const float value = rb(30);
    switch (method) {
      case 1:
        out_.line("RENEWAL MINIMUM RENT IS " + percentText(value) + " OF SALES");
        break;
      case 2:
        out_.line("SALES ARE " + percentText(value) + " OF THE BREAKPOINT");
        break;
      case 3:
        out_.line(formatTemplate("SALES EQUAL THE BREAKPOINT AFTER ## YEAR(S) OF GROWTH", value));
        break;
      case 4:
        out_.line("SALES EQUAL " + (value < 0.0f ? marketRateReference(lists_, value)
                                                 : formatTemplate("####.##", value) + perFootUnit(lists_.sales_volume_unit)));
        break;
      case 5:
        out_.line("SALES ARE " + percentText(value) + " OF PRIOR SALES");
        break;
      default:
        out_.line(kPlaceholder);
        break;
    }
    // The overage percentage is set apart from the sales: zero keeps the base lease's percentages
    // even where sales are reestablished.
    out_.line(rb(31) == 0.0f ? std::string("OVERAGE PERCENTAGE(S) WILL CONTINUE FROM BASE LEASE")
                             : "OVERAGE PERCENTAGE(S) WILL BE REESTABLISHED TO " + growthText(lists_, rb(31)));
    out_.line(std::string("THE SALES VOLUME WILL ") + (rb(32) == 0.0f ? "NEVER " : "") + "BE ALLOWED TO DECREASE.");
  }

  void renewalRecoveries() {
    out_.blank();
    const int count =
        countOf(static_cast<float>(i(lease_int::kRenewalRecoveryCount)), tenant_layout::kRecoveriesPerKind);
    if (count == 0) {
      out_.line("RENEWAL RECOVERIES: NONE");
      return;
    }
    out_.line("RENEWAL RECOVERIES:");
    // The codes are those of recoveries(): 0 none, 1 all, others by cost center. No number of
    // months appears here because free rent differs by term and is listed in the table from
    // renewalTerms().
    const int freeRecoveries = wholeCode(s(lease_single::kRenewalFreeRentRecoveries));
    if (freeRecoveries != 0) {
      out_.line(std::string("FREE MONTH(S) FOR ALL RECOVERIES") +
                (freeRecoveries != 1 ? " ASSIGNED TO COST CENTER(S):" : ""));
      if (freeRecoveries != 1) costCenterLines(lease_single::kRenewalFreeRentCostCenters);
    }
    recoveryList(RecoveryKind::RENEWAL, count);
  }

  void renewalCommissionsAndAlterations() {
    // Both groups lie as method, figure and payout, which is why the payout is read two singles
    // after the method.
    const int commissions = lease_single::kRenewalCommissionsMethod;
    const int alterations = lease_single::kRenewalAlterationsMethod;
    out_.blank();
    out_.line("RENEWAL COMMISSIONS:  " + commissionsText(commissions));
    out_.line("RENEWAL PAYOUT:       " + payoutText(s(commissions + 2)));
    out_.blank();
    out_.line("RENEWAL ALTERATIONS:  " + alterationsText(alterations));
    out_.line("RENEWAL PAYOUT:       " + payoutText(s(alterations + 2)));
    if (lists_.generate_transfer_files != 0) {
      out_.line("RENEWAL DEPRECIATION: " + depreciationText(lease_single::kRenewalAlterationsTaxTreatment,
                                                             lease_single::kRenewalDepreciationClass));
    }
  }

  void renewals() {
    // The length of the first term shows whether there are renewals at all. An empty one also
    // hides any later terms and the renewal rent, recoveries and commissions.
    if (rb(0) == 0.0f) {
      out_.line("SPECULATIVE RENEWALS: NONE");
      return;
    }
    out_.line("SPECULATIVE RENEWALS:");
    renewalTerms();
    renewalRent();
    if (r_->isRetail()) renewalSales();
    renewalRecoveries();
    renewalCommissionsAndAlterations();
  }

  LineSink& out_;
  const ProjectLists& lists_;
  // Not owned. It points into the caller's chain, is replaced by each call of record(), and is
  // null before the first.
  const TenantRecord* r_ = nullptr;
};

}  // namespace

// Describes one recovery block, whether it belongs to a tenant or comes from another caller. The
// cost center line comes first and is printed even when the method turns out to be unknown.
void describeRecovery(LineSink& out, const ProjectLists& lists, const RecoveryBlock& recovery) {
  if (recovery.costCenter() != 0) {
    out.line("ASSIGNED TO COST CENTER " + codeText(lists.cost_centers, recovery.costCenter()));
  }
  // This check must stay ahead of the switch, which has no default: a block without a known method
  // prints the placeholder and returns here.
  if (!recovery.hasMethod()) {
    out.line(kPlaceholder);
    return;
  }
  switch (recovery.method()) {
    case RecoveryMethod::CPI_RENTAL_ADJUSTMENT:
      describeCpiAdjustment(out, lists, recovery);
      break;
    case RecoveryMethod::EXPENSE_SHARE:
      describeExpenseShare(out, lists, recovery);
      break;
    case RecoveryMethod::AMOUNTS_WITH_GROWTH:
      describeAmountsWithGrowth(out, lists, recovery);
      break;
    case RecoveryMethod::RATES_IN_COMBINATION:
      describeRatesInCombination(out, lists, recovery);
      break;
    case RecoveryMethod::GLOBAL_ESCALATION:
      describeGlobalEscalation(out, lists, recovery);
      break;
    case RecoveryMethod::PERCENT_OF_RENT:
      describePercentOfRent(out, lists, recovery);
      break;
    case RecoveryMethod::DIRECT_INPUT:
      describeDirectInput(out, lists, recovery);
      break;
  }
}

// Expects the chain in order, base lease first, since the position alone gives each record its
// option number: index 0 is the base and index 2 is option 2. An empty chain prints nothing.
void printTenant(LineSink& out, const ProjectLists& lists, const std::vector<TenantRecord>& chain, int tenantNumber) {
  TenantTermsWriter writer(out, lists);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    writer.record(chain[k], static_cast<int>(k), tenantNumber, k + 1 == chain.size());
  }
}

}  // namespace lr::assumptions
