// DIFINIT1: the spreadsheet tenant generator. Builds the whole tenant file from a spreadsheet saved in the Data
// Interchange Format: the sheet's first row gives each column's code, every further row is a tenant, a further rent
// step of the tenant above it, or an option term of it. The mnemonics and classification codes the sheet names are
// added to the project when missing; a new project first gets the standard background. The sheet is read and every
// tenant built before anything is written; the new tenant file then replaces the old one whole.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_file.h"
#include "background/standard_background.h"
#include "platform/dos_error.h"
#include "shared/codec.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"
#include "tenants/dif_file.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_record.h"

namespace lr {

namespace {

using dif::Cell;
using Status = TenantRecordStatus;

// Also the highest index of RowValues' per-code arrays, which have kMaxCode + 1 slots so that a
// code is its own index and slot 0 stays empty.
constexpr int kMaxCode = 115;
// Limits both forms of rent in rentStep: the lease years of a rent per lease year and the dated
// steps after an initial rent.
constexpr int kMaxRentSteps = 12;
constexpr int kMaxOptionTerm = 9;
constexpr int kMaxRecoveries = tenant_layout::kRecoveriesPerKind;
constexpr int kGenerateRow = 6;
constexpr int kReturnRow = 7;
// The blank between the brackets of both choices: each text puts its "[" in column 39, so the two
// lines printed by chooseGenerate must keep that alignment.
constexpr int kBoxColumn = 40;
constexpr int kNameRow = 10;
// The prompt starts in column 2 and is 41 characters long, so the entry field begins in column 43;
// a change of its wording moves this.
constexpr int kNameColumn = 43;
constexpr int kNameLength = 8;
// The ceiling of the last overage tier: no ceiling.
constexpr float kNoCeilingDollarsPerYear = 990000000.0f;
// Used for the sales volume units other than 1; unit 1 takes the dollar ceiling above.
constexpr float kNoCeiling = 99999.0f;

// Column codes the first row of the sheet gives.
namespace code {
constexpr int kSuite = 1;
constexpr int kName = 2;
constexpr int kLeaseBegin = 3;
constexpr int kLeaseEnd = 4;
constexpr int kSquareFootage = 5;
constexpr int kPrimaryClass = 6;
constexpr int kSecondaryClass = 7;
// 0 or blank for the base lease, 1 to 9 for its option terms; tenantRow compares it with the row
// above to tell steps from options.
constexpr int kTermNumber = 8;
constexpr int kVacancy = 9;
// The four rent codes must stay adjacent: RowValues takes the range from the first to the last of
// them as "the rent" of a row.
constexpr int kRentPerYear = 10;
constexpr int kRentPerFootPerYear = 11;
constexpr int kRentPerFootPerMonth = 12;
constexpr int kRentPerMonth = 13;
constexpr int kRentGrowth = 14;
constexpr int kFreeRentMonths = 15;
// The sales codes run from 20 to 22 and give the sales volume unit by their distance from 20, so
// 21 belongs to the range although it has no name here.
constexpr int kSalesPerYear = 20;
constexpr int kSalesPerFootPerMonth = 22;
constexpr int kSalesGrowth = 23;
constexpr int kBreakpoint = 24;
constexpr int kTierOnePercent = 25;
constexpr int kRenewalTerm = 30;
constexpr int kRenewalVacantMonths = 31;
constexpr int kRenewalSquareFootage = 32;
constexpr int kRenewalFreeRent = 33;
constexpr int kRenewalMarketRate = 34;
constexpr int kMarketRentMultiplier = 35;
constexpr int kCommissions = 36;
constexpr int kRenewalCommissions = 37;
constexpr int kAlterations = 38;
constexpr int kRenewalAlterations = 39;
constexpr int kFirstExpenseShare = 50;  // 50, 52, 54, 56, 58; the area one after each
constexpr int kCpiPercent = 60;
constexpr int kCpiBaseIndex = 61;
constexpr int kCpiCap = 62;
constexpr int kCpiInterval = 63;
constexpr int kCpiFlag = 64;
constexpr int kFirstGlobalRecovery = 70;          // 70..74
constexpr int kFirstRenewalGlobalRecovery = 75;   // 75..79
constexpr int kRatesFactor = 80;
constexpr int kRatesStop = 81;
constexpr int kFirstAmountRecovery = 90;  // 90, 92, 94; the growth one after each
// Codes 101 to 109, the rent steps within a renewal, have no names here; rentChanges holds them in
// its own tables.
constexpr int kReferenceRentGrowth = 100;
constexpr int kRenewalSalesMethod = 110;
constexpr int kRenewalSalesFigure = 111;
constexpr int kRenewalOveragePercent = 112;
constexpr int kRenewalSalesOnlyAtMarket = 113;
constexpr int kRenewalSalesMayDecrease = 114;
constexpr int kRetailRenewalGrowth = 115;
}  // namespace code

// The tables indexed by pair or by amount recovery have one slot more than these counts, since
// both are numbered from 1.
constexpr int kExpensePairs = 5;
constexpr int kAmountRecoveries = 3;
constexpr int kGlobalRecoveryColumns = 5;
// The tier breakpoint and percentage codes of tiers 2, 3 and 4.
constexpr std::array<std::pair<int, int>, 3> kTierCodes{{{26, 27}, {28, 29}, {40, 41}}};

// The gaps in the numbering (16 to 19, 42 to 49, 65 to 69, 82 to 89, 96 to 99) are refused;
// readVectorTable turns a column with such a code into code 0, which the rows then skip.
bool listedCode(int c) {
  return (c >= 1 && c <= 15) || (c >= 20 && c <= 41) || (c >= 50 && c <= 64) || (c >= 70 && c <= 81) ||
         (c >= 90 && c <= 95) || (c >= 100 && c <= kMaxCode);
}

// ------------------------------------------------------------ mnemonics

// The mnemonic lists a sheet may name, with their counts in project_header.
enum class MnemonicList { EXPENSES, MARKET_RATES, AREA_MEASURES, GROWTH_RATES, GLOBAL_RECOVERIES };

// Where a mnemonic list lives: the texts are in the resident store, but the count is an element of
// the project header in the shared state, so an addition has to update both.
struct ListPlace {
  store_map::StoreTextArray mnemonics;
  int countElement;
};

// Four of the lists are NOI categories and get their place from the category table, whose
// mnemonics and count element must be set for them; the global recoveries have store constants of
// their own and fall out of the switch to the last return.
ListPlace placeOf(MnemonicList list) {
  const auto ofCategory = [](store_map::NoiCategory category) {
    const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
    return ListPlace{*info.mnemonics, *info.count_element};
  };
  switch (list) {
    case MnemonicList::EXPENSES:
      return ofCategory(store_map::NoiCategory::EXPENSES);
    case MnemonicList::MARKET_RATES:
      return ofCategory(store_map::NoiCategory::MARKET_RATES);
    case MnemonicList::AREA_MEASURES:
      return ofCategory(store_map::NoiCategory::AREA_MEASURES);
    case MnemonicList::GROWTH_RATES:
      return ofCategory(store_map::NoiCategory::GROWTH_RATES);
    case MnemonicList::GLOBAL_RECOVERIES:
      break;
  }
  return {store_map::kGlobalRecoveryNames, store_map::kGlobalRecoveryCountElement};
}

// The first four characters in capitals, blank padded.
std::string mnemonicOf(std::string_view text) {
  // "mkt12" becomes "MKT1" and "ab" becomes "AB  ". Lists are compared in this form, so texts that
  // differ only after the fourth character name the same entry.
  std::string mnemonic(text.substr(0, 4));
  for (char& c : mnemonic) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  mnemonic.resize(4, ' ');
  return mnemonic;
}

// ------------------------------------------------------------ dates

// A spreadsheet day number as YYMMDD, YY the year - 1900 (1970 to 2050).
int difDate(double dayNumber) {
  // Makes the day number a one-based count from 1 January 1970: 25569 gives 1. The loops below
  // take whole years and then whole months off this count.
  double d = std::floor(dayNumber) - 25568.0;
  // Earlier days are held at 1 January 1970, and days after 2050 at 31 December 2050, instead of
  // being refused.
  if (d < 0.0) return 700101;
  int year = 70;
  for (;; ++year) {
    if (year > 150) return 1501231;
    // Dividing by four is enough for 1970 to 2050: 2000 is a leap year, and the century years that
    // are not lie outside the range.
    const double length = year % 4 == 0 ? 366.0 : 365.0;
    d -= length;
    // The count is one-based, so the last day of a year brings it to exactly 0 and still belongs
    // to that year. For 31 December 1970, 365 - 365 = 0, and adding the length back gives day 365.
    if (d <= 0.0) {
      d += length;
      break;
    }
  }
  constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 1;
  for (; month <= 12; ++month) {
    const int length = month == 2 && year % 4 == 0 ? 29 : kMonthLengths[static_cast<std::size_t>(month - 1)];
    // Same rule as for the years: a result of 0 is the last day of this month, and the length is
    // added back to leave the day of the month.
    d -= length;
    if (d <= 0.0) {
      d += length;
      break;
    }
  }
  // Years from 2000 on take three digits: day 36526 leaves year 100, month 1, day 1 and gives
  // 1000101. Callers therefore split the number by division and not by its digits.
  return year * 10000 + std::min(month, 12) * 100 + static_cast<int>(d);
}

// ------------------------------------------------------------ the sheet

// A fault of the sheet found while the tenants are built.
struct SheetError {
  // Rows and columns are counted from 1, as the user sees them. Column 0 means that the row has no
  // filled cell for the code at fault, and the message then names the row alone.
  int row = 0;
  int column = 0;
  std::string reason;
};

struct Column {
  // 0 marks a column to be ignored: no code, or one that is not listed.
  int code = 0;
  std::string text;  // of a string cell, from its third character on
};

// The cells of one row by their column codes; a later column of the same
// code wins.
class RowValues {
 public:
  // Keeps pointers into the given cells and copies none, so the sheet row must outlive this
  // object. Cells beyond the columns of the first row are left out.
  RowValues(const std::vector<Cell>& cells, const std::vector<Column>& columns, int row) : row_(row) {
    for (std::size_t j = 0; j < cells.size() && j < columns.size(); ++j) {
      const int c = columns[j].code;
      // An empty cell does not replace a filled one, so among several columns of one code the last
      // filled cell of the row counts.
      if (c == 0 || cells[j].empty()) continue;
      cells_[static_cast<std::size_t>(c)] = &cells[j];
      columns_[static_cast<std::size_t>(c)] = static_cast<int>(j) + 1;
      // The rightmost filled rent column decides how this row's rent is read; the rent unit of the
      // project, in contrast, is set once from the first row.
      if (c >= code::kRentPerYear && c <= code::kRentPerMonth) rentCode_ = c;
      if (c >= code::kSalesPerYear && c <= code::kSalesPerFootPerMonth) salesCode_ = c;
    }
  }

  int row() const { return row_; }
  bool has(int c) const { return cell(c) != nullptr; }
  bool isText(int c) const { return has(c) && cell(c)->isText(); }
  bool isNumber(int c) const { return has(c) && cell(c)->isNumber(); }
  // A missing cell and a text cell both read as 0. Callers that must tell them from a typed 0 ask
  // isNumber or has first.
  double number(int c) const { return isNumber(c) ? cell(c)->number : 0.0; }
  std::string text(int c) const { return isText(c) ? cell(c)->text : std::string(); }
  int column(int c) const { return columns_[static_cast<std::size_t>(c)]; }
  int rentCode() const { return rentCode_; }
  int salesCode() const { return salesCode_; }

  // Ends the whole generation, not just the row: generate catches the error, puts state and store
  // back and shows the place and the reason.
  [[noreturn]] void fail(int c, const std::string& reason) const { throw SheetError{row_, column(c), reason}; }

 private:
  const Cell* cell(int c) const { return cells_[static_cast<std::size_t>(c)]; }

  // Indexed by column code, not by sheet position; null where the row has no filled cell for the
  // code.
  std::array<const Cell*, kMaxCode + 1> cells_{};
  std::array<int, kMaxCode + 1> columns_{};
  int rentCode_ = 0;
  int salesCode_ = 0;
  int row_;
};

// What the first row names for the recoveries.
struct VectorTable {
  std::vector<Column> columns;
  std::array<int, kExpensePairs + 1> expense{};  // position of the expense of pair k, 0 = none
  // Positions here are positive and 0 means none, the opposite sign of the references that resolve
  // returns and that the tenant records hold.
  int cpiRate = 0;                               // market rate position
  std::string cpiMnemonic;
  int ratesRate = 0;
  std::string ratesName;
  // Slot k belongs to amount code 90 + 2 * (k - 1); slot 0 is unused.
  std::array<std::string, kAmountRecoveries + 1> amountName{};
};

// ------------------------------------------------------------ generation

struct Generated {
  // Option records stand among the base records in the order they were created, so record numbers
  // and tenant numbers part after the first option: a tenant with two options takes records 1 to
  // 3, and the next tenant is record 4.
  std::vector<TenantRecord> records;  // record n at n - 1
  std::vector<int> order;             // tenant t's record at t - 1
};

// Chosen by tenantRow from the term number and from whether suite, name and area repeat those of
// the row above.
enum class RowKind { NEW_TENANT, RENT_STEP, OPTION_TERM };

// Turns the rows into tenant records held in memory. Mnemonics, classification codes, their counts
// and the units, however, go straight into the session's store and state while it runs, so the
// caller must keep a copy of both and restore it after an error or a cancel. Meant for one run, as
// run moves the result out.
class Generation {
 public:
  Generation(Session& session, const dif::Sheet& sheet, std::function<bool()> cancelled)
      : session_(session), state_(session.state), store_(session.store), sheet_(sheet),
        cancelled_(std::move(cancelled)) {}

  // nullopt when the user cancelled.
  std::optional<Generated> run() {
    // Has to come before the rows: it gives each column its code, settles the units that
    // retailTerms depends on and finds the expenses and rates that baseRecoveries needs.
    readVectorTable();
    // Starts at 1 because row 0 is the table of column codes.
    for (std::size_t r = 1; r < sheet_.rows.size(); ++r) {
      if (cancelled_()) return std::nullopt;
      const std::vector<Cell>& cells = sheet_.rows[r];
      // A blank row leaves the record in hand and the remembered keys alone, so a rent step or
      // option below it still continues the tenant above it.
      if (std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.empty(); })) continue;
      // The row number is passed counted from 1 for messages. A false result stops the reading but
      // keeps the tenants built so far as a normal result.
      if (!tenantRow(RowValues(cells, table_.columns, static_cast<int>(r) + 1))) break;
    }
    return std::move(generated_);
  }

  // Shown for each tenant created.
  std::function<void(int tenant, const std::string& name)> onTenant;

 private:
  // ----------------------------------------------------- first row

  void readVectorTable() {
    const std::vector<Cell>& first = sheet_.rows.front();
    // Sized by the column count of the sheet, so columns for which the first row has no cell keep
    // code 0 and are ignored.
    table_.columns.resize(static_cast<std::size_t>(sheet_.vectors));
    for (std::size_t j = 0; j < first.size() && j < table_.columns.size(); ++j) {
      Column& column = table_.columns[j];
      const Cell& cell = first[j];
      double value = 0.0;
      if (cell.isNumber()) {
        value = cell.number;
      } else if (cell.isText()) {
        // A string cell carries the code in its first two characters and a name after them:
        // "50TAXS" is code 50 with the text "TAXS". The three-digit codes from 100 on therefore
        // need a numeric cell.
        value = readNumber(std::string_view(cell.text).substr(0, 2));
        if (cell.text.size() > 2) column.text = cell.text.substr(2);
      }
      const double whole = std::floor(value);
      // The range is tested before the conversion to int, so a huge number cannot overflow it. A
      // fraction is dropped: 50.7 counts as 50.
      column.code = whole >= 1.0 && whole <= kMaxCode && listedCode(static_cast<int>(whole)) ? static_cast<int>(whole) : 0;
    }
    for (const Column& column : table_.columns) {
      const int c = column.code;
      // Even codes 50 to 58 name the expense of pairs 1 to 5: code 54 gives (54 - 50) / 2 + 1 = 3.
      // The odd codes, the areas, name nothing in the first row.
      if (c >= code::kFirstExpenseShare && c <= code::kFirstExpenseShare + 8 && c % 2 == 0) {
        // resolve returns minus the position; the sign is turned so that the table holds the
        // position itself, with 0 still meaning none.
        table_.expense[static_cast<std::size_t>((c - code::kFirstExpenseShare) / 2 + 1)] =
            -resolve(MnemonicList::EXPENSES, column.text);
      } else if (c == code::kCpiPercent) {
        table_.cpiRate = -resolve(MnemonicList::MARKET_RATES, column.text);
        table_.cpiMnemonic = mnemonicOf(column.text);
      } else if (c == code::kRatesFactor) {
        table_.ratesRate = -resolve(MnemonicList::MARKET_RATES, column.text);
        // The whole text is kept as the name of the recovery, while the rate is looked up by its
        // first four characters only.
        table_.ratesName = column.text;
      } else if (c >= code::kFirstAmountRecovery && c <= code::kFirstAmountRecovery + 4 && c % 2 == 0) {
        table_.amountName[static_cast<std::size_t>((c - code::kFirstAmountRecovery) / 2 + 1)] = column.text;
      }
      // The units: the last column of a kind wins.
      if (c == code::kRentPerYear || c == code::kRentPerMonth) state_.min_rent_unit() = 1;
      if (c == code::kRentPerFootPerYear) state_.min_rent_unit() = 2;
      if (c == code::kRentPerFootPerMonth) state_.min_rent_unit() = 3;
      if (c >= code::kSalesPerYear && c <= code::kSalesPerFootPerMonth) {
        // Code 20 gives unit 1 and code 22 gives unit 3.
        state_.sales_volume_unit() = static_cast<std::int16_t>(c - code::kSalesPerYear + 1);
      }
    }
    // Reached with 0 only when neither the sheet nor the project has set a unit; a unit the
    // project already has stays when the sheet has no such column.
    if (state_.min_rent_unit() == 0) state_.min_rent_unit() = 1;
    if (state_.sales_volume_unit() == 0) state_.sales_volume_unit() = 1;
  }

  // A mnemonic of a list as a reference: -position, appended when missing
  // and the list has room; 0 for a blank mnemonic, "V   " or a full list.
  int resolve(MnemonicList list, std::string_view text) {
    // With "MKT1" in third place the result is -3, for any spelling that shortens to it. The minus
    // sign is what tells a reference from an amount in the tenant's fields, so the callers that
    // need a plain position negate it.
    const std::string mnemonic = mnemonicOf(text);
    if (mnemonic == "    " || mnemonic == "V   ") return 0;
    const ListPlace place = placeOf(list);
    // A reference into the project header: the assignment at the end changes the shared state
    // directly.
    std::int16_t& count = state_.project_header[static_cast<std::size_t>(place.countElement)];
    // Keeps a count outside the list's size from leading the search beyond its entries.
    const int used = std::clamp<int>(count, 0, place.mnemonics.count);
    for (int p = 1; p <= used; ++p) {
      if (store_.get(place.mnemonics.name(p)) == mnemonic) return -p;
    }
    // A full list gives the same 0 as a blank name and raises no error; the callers then go on as
    // if nothing had been named.
    if (used >= place.mnemonics.count) return 0;
    const int added = used + 1;
    store_.put(place.mnemonics.name(added), mnemonic);
    // Expenses keep a second name list at the same position; baseRecoveries takes the name of an
    // expense recovery from it, so a new expense needs both entries.
    if (list == MnemonicList::EXPENSES) store_.put(store_map::kExpenseReferenceNames.name(added), mnemonic);
    // A new global recovery also needs a definition. It is cleared first, since the method sits in
    // value 0 and would be wiped if the order were turned.
    if (list == MnemonicList::GLOBAL_RECOVERIES) {
      const StoreArray<float> definition = store_map::kGlobalRecoveryDefinitions.record(added);
      for (int c = 0; c < RecoveryBlock::kValues; ++c) store_.put(definition[c], 0.0f);
      store_.put(definition[0], static_cast<float>(RecoveryMethod::GLOBAL_ESCALATION));
    }
    // Raised last, once the new entry is stored.
    count = static_cast<std::int16_t>(added);
    return -added;
  }

  // The position of a classification code number, appended when missing and
  // the group has room; 0 for a blank cell or a full group.
  int classPosition(const RowValues& row, int c, StoreArray<std::int16_t> numbers, std::int16_t& count) {
    // A blank cell means no class, but a filled one must hold a usable number: text, a fraction, a
    // negative number or one above 32767 ends the generation, as the numbers are kept in 16 bits.
    // A typed 0 is accepted and means no class.
    if (!row.has(c)) return 0;
    const double value = row.number(c);
    if (!row.isNumber(c) || value != std::floor(value) || value < 0.0 || value > 32767.0) {
      row.fail(c, "a classification code is a whole number from 1 to 32767");
    }
    const int number = static_cast<int>(value);
    if (number == 0) return 0;
    const int used = std::clamp<int>(count, 0, numbers.count);
    for (int p = 1; p <= used; ++p) {
      // Returns the position in the group and not the class number itself; the tenant record
      // stores that position.
      if (store_.get(store_map::element(numbers, p)) == number) return p;
    }
    if (used >= numbers.count) return 0;
    store_.put(store_map::element(numbers, used + 1), number);
    count = static_cast<std::int16_t>(used + 1);
    return used + 1;
  }

  // ------------------------------------------------------------ values

  static float single(const RowValues& row, int c, double value) {
    // Tested while the value is still a double, before the conversion to single precision.
    if (std::fabs(value) > codec::kLargestStorableSingle) row.fail(c, "the number is too large to be stored");
    return static_cast<float>(value);
  }
  // A numeric cell (a string counts as 0).
  float number(const RowValues& row, int c) const { return single(row, c, row.number(c)); }
  // A numeric cell, or a string cell naming a mnemonic of the list.
  float numberOrReference(const RowValues& row, int c, MnemonicList list) {
    if (row.isText(c)) return static_cast<float>(resolve(list, row.text(c)));
    return number(row, c);
  }

  // Gives a yearly figure for the monthly code 13 and the figure as typed for the others; the unit
  // set from the first row tells how it is meant. No filled rent cell gives 0.
  float rentOf(const RowValues& row) {
    const int c = row.rentCode();
    if (c == 0) return 0.0f;
    // A reference is returned as it stands, even in a monthly column: multiplying it by 12 would
    // make it point to another market rate.
    if (row.isText(c)) return static_cast<float>(resolve(MnemonicList::MARKET_RATES, row.text(c)));
    const float rent = number(row, c);
    // 1000 a month becomes 12000 a year. The product is tested again because it can pass the
    // storable limit when the monthly rent does not.
    return c == code::kRentPerMonth ? single(row, c, 12.0 * rent) : rent;
  }

  // A missing cell, a text or 0 counts as no date; each caller chooses its own fallback.
  std::optional<int> dateOf(const RowValues& row, int c) const {
    if (!row.isNumber(c) || row.number(c) == 0.0) return std::nullopt;
    return difDate(row.number(c));
  }

  // ------------------------------------------------------------ rows

  struct Keys {
    // Suite, name and area together identify a tenant from row to row. All three must repeat, the
    // area as an exactly equal number, for a row to continue the tenant above it.
    std::string suite;
    std::string name;
    float squareFootage = 0.0f;
    bool operator==(const Keys&) const = default;
  };

  Keys keysOf(const RowValues& row) const {
    Keys keys;
    if (row.isText(code::kSuite)) keys.suite = row.text(code::kSuite);
    // A numeric suite is turned into text without its leading blank, so that 101 typed as a number
    // and "101" typed as text can match.
    if (row.isNumber(code::kSuite)) {
      keys.suite = numberText(row.number(code::kSuite));
      if (keys.suite.starts_with(' ')) keys.suite.erase(0, 1);
    }
    keys.suite = padded(keys.suite, tenant_layout::kSuiteWidth);
    keys.name = padded(row.text(code::kName), tenant_layout::kNameWidth);
    keys.squareFootage = number(row, code::kSquareFootage);
    // A missing area counts as 1, in the comparison as well. A step row with a blank area
    // therefore does not continue a tenant of 1200 square feet but starts a new one.
    if (keys.squareFootage == 0.0f) keys.squareFootage = 1.0f;
    return keys;
  }

  static std::string padded(std::string text, int width) {
    // Cuts a longer text as well as filling a shorter one, so the keys compare what the record can
    // hold.
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
  }

  // False when the generation ends (the tenant limit was reached).
  bool tenantRow(const RowValues& row) {
    const double term = std::floor(row.number(code::kTermNumber));
    // A term may repeat or follow the previous one by one; a negative number or a jump counts as
    // 0. After term 1, a row with term 3 becomes 0 and so opens a new tenant, even with the same
    // suite, name and area.
    int termNumber = term < 0.0 || term > previousTerm_ + 1 ? 0 : static_cast<int>(term);
    const Keys keys = keysOf(row);
    RowKind kind = RowKind::NEW_TENANT;
    // Before the first tenant there is no record in hand, so the first filled row makes a new
    // tenant whatever its term number.
    if (inHand_ && keys == previousKeys_) {
      if (termNumber == previousTerm_) kind = RowKind::RENT_STEP;
      if (termNumber == previousTerm_ + 1) kind = RowKind::OPTION_TERM;
    }
    switch (kind) {
      case RowKind::RENT_STEP:
        rentStep(row);
        break;
      case RowKind::OPTION_TERM:
        // Tested here only, which is enough since terms rise one at a time: 10 can only follow 9.
        if (termNumber > kMaxOptionTerm) row.fail(code::kTermNumber, "a tenant has at most nine option terms");
        optionTerm(row, termNumber);
        break;
      case RowKind::NEW_TENANT:
        // Steps and options of the last tenant are still taken at the limit; only a row that would
        // open another tenant ends the generation.
        if (static_cast<int>(generated_.order.size()) >= SharedState::kMaxTenants) return false;
        newTenant(row, keys);
        break;
    }
    // Remembered for the next row's comparison, after the row has been stored.
    previousTerm_ = termNumber;
    previousKeys_ = keys;
    return true;
  }

  // Needs a record in hand. The reference points into the vector and does not survive an append,
  // so optionTerm works on a copy.
  TenantRecord& inHand() { return generated_.records[static_cast<std::size_t>(*inHand_ - 1)]; }

  // Returns the record number, counted from 1; the links between records and the tenant order use
  // these numbers.
  int append(const TenantRecord& record) {
    generated_.records.push_back(record);
    return static_cast<int>(generated_.records.size());
  }

  // Without an end date the record keeps the end it has: for a rent step the one set before, for
  // an option the one copied from the term before it.
  void setLeaseEnd(TenantRecord& record, const RowValues& row) {
    const auto end = dateOf(row, code::kLeaseEnd);
    if (!end) return;
    // For 1000630, 1000630 / 100 = 10006 and its remainder by 100 is month 6; dividing by 10000
    // gives year 100. The day is not kept.
    const int month = *end / 100 % 100;
    record.setLeaseEnd({*end / 10000, month >= 1 && month <= 12 ? month : 12});
  }

  // A further rent of the record in hand: the next lease year of a rent per
  // lease year, or the next step (from this row's begin date) of an initial
  // rent with steps.
  void rentStep(const RowValues& row) {
    // The record in hand may be an option record. optionTerm gives those form 2, so their further
    // rents are dated steps even when the base lease has a rent per lease year.
    TenantRecord& record = inHand();
    const float rent = rentOf(row);
    // The form decides what one shared field means: with form 1 it counts the lease years of rent,
    // with form 2 it holds the initial rent. Reading it as a count is valid in this branch only.
    if (value_codes::wholeCode(record.leaseSingle(lease_single::kMinimumRentForm)) == 1) {
      const int years = value_codes::wholeCode(record.leaseSingle(lease_single::kRentYearCountOrInitialRent));
      if (years >= kMaxRentSteps) row.fail(row.rentCode(), "a tenant has at most 12 lease years of rent");
      record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, static_cast<float>(years + 1));
      // The first rent went in as year 1 in build, so the next step row fills year 2. The row's
      // begin date plays no part in this form.
      record.setLeaseSingle(lease_single::rentOfLeaseYear(years + 1), rent);
    } else {
      const int steps = value_codes::wholeCode(record.leaseSingle(lease_single::kRentStepCount));
      if (steps >= kMaxRentSteps) row.fail(row.rentCode(), "a tenant has at most 12 rent steps");
      const auto begin = dateOf(row, code::kLeaseBegin);
      // The step is stored with its time, so a row without a begin date cannot be placed and ends
      // the generation.
      if (!begin) row.fail(code::kLeaseBegin, "a rent step needs the date it begins");
      record.setLeaseSingle(lease_single::kRentStepCount, static_cast<float>(steps + 1));
      record.setLeaseSingle(lease_single::stepRent(steps + 1), rent);
      // The time is kept as YY.MM: 950715 / 100 = 9507, and 9507 / 100 gives 95.07. The day is
      // dropped.
      record.setLeaseSingle(lease_single::stepTime(steps + 1), static_cast<float>(*begin / 100) / 100.0f);
    }
    setLeaseEnd(record, row);
  }

  // An option record behind the record in hand, for the term after it.
  void optionTerm(const RowValues& row, int termNumber) {
    // Taken before the append, as inHand_ moves on to the new record at the end.
    const int previous = *inHand_;
    // Starts as a copy of the term before it, so name, suite, classes, recoveries and renewal
    // terms carry over; only what is set below differs.
    TenantRecord option = inHand();
    option.setStatus(Status::OPTION_RECORD);
    option.setPreviousRecord(previous);
    option.setNextOption(0);
    option.setOptionNumber(termNumber);
    // The tenant is already in the order list, so its length is the tenant's number. Options get
    // no entry there and are reached through the links of their chain.
    option.setTenantNumber(static_cast<int>(generated_.order.size()));
    // Follows from the previous term's end; the begin date in the sheet row is not read for an
    // option.
    option.setLeaseBegin(value_codes::monthsAfter(inHand().leaseEnd(), 1));
    setLeaseEnd(option, row);
    // Clears the copied figures of the previous term; it has to stay ahead of the settings below,
    // which fill in the new term's own.
    for (int n = 1; n <= 26; ++n) option.setLeaseSingle(n, 0.0f);
    option.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
    option.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rentOf(row));
    // A retail option takes its sales on from the term before it; the row's sales columns are not
    // read.
    if (option.isRetail()) option.setLeaseSingle(lease_single::kInitialSales, value_codes::kContinuedFromPriorTerm);
    const int record = append(option);
    // Links forward from the previous record. It is reached by its number again, because the
    // append may have moved the records.
    generated_.records[static_cast<std::size_t>(previous - 1)].setNextOption(record);
    inHand_ = record;
  }

  void newTenant(const RowValues& row, const Keys& keys) {
    // One more than the tenants listed so far; the list grows only after build has succeeded.
    const int tenant = static_cast<int>(generated_.order.size()) + 1;
    TenantRecord record = build(row, keys);
    record.setStatus(Status::BASE_LEASE_RECORD);
    record.setTenantNumber(tenant);
    if (onTenant) onTenant(tenant, record.name());
    const int number = append(record);
    // Entry t - 1 holds the number of tenant t's base record, which generate copies into the
    // shared tenant order.
    generated_.order.push_back(number);
    inHand_ = number;
  }

  // -------------------------------------------------- a new tenant's record

  TenantRecord build(const RowValues& row, const Keys& keys) {
    TenantRecord record;
    record.setName(keys.name);
    record.setSuite(keys.suite);
    record.setLeaseSingle(lease_single::kSquareFootage, keys.squareFootage);
    record.markChanged();

    const auto begin = dateOf(row, code::kLeaseBegin);
    const int beginMonth = begin ? *begin / 100 % 100 : 0;
    const int beginYear = begin ? *begin / 10000 : 0;
    // difDate gives no year before 70, so a year below it means that no date was given. The lease
    // then begins in January of the year before the project's start.
    record.setLeaseBegin({beginYear < 70 ? state_.start_year() - 1 : beginYear,
                          beginMonth >= 1 && beginMonth <= 12 ? beginMonth : 1});
    const auto end = dateOf(row, code::kLeaseEnd);
    const int endMonth = end ? *end / 100 % 100 : 0;
    // Without an end date the year is stored as 0 and the month as 12.
    record.setLeaseEnd({end ? *end / 10000 : 0, endMonth >= 1 && endMonth <= 12 ? endMonth : 12});

    const std::string vacancy = row.text(code::kVacancy);
    // Only a text beginning with N or n turns the allowance off; a blank cell, a number or another
    // text leaves it on.
    record.setLeaseInt(lease_int::kVacancyAllowance, !vacancy.empty() && (vacancy[0] == 'N' || vacancy[0] == 'n') ? 0 : 1);
    record.setLeaseInt(lease_int::kPrimaryClass, classPosition(row, code::kPrimaryClass, store_map::kPrimaryClassNumbers,
                                                               state_.primary_class_count()));
    record.setLeaseInt(lease_int::kSecondaryClass,
                       classPosition(row, code::kSecondaryClass, store_map::kSecondaryClassNumbers,
                                     state_.secondary_class_count()));

    const float growth = numberOrReference(row, code::kRentGrowth, MnemonicList::GROWTH_RATES);
    record.setLeaseSingle(lease_single::kRentGrowth, growth);
    const float rent = rentOf(row);
    // The growth decides the form for the whole base lease: with growth, figure or reference, the
    // rents are per lease year and this row gives year 1; without it the rent is an initial one
    // with dated steps. rentStep relies on this choice for the rows that follow.
    if (growth == 0.0f) {
      record.setLeaseSingle(lease_single::kMinimumRentForm, 2.0f);
      record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, rent);
    } else {
      record.setLeaseSingle(lease_single::kMinimumRentForm, 1.0f);
      record.setLeaseSingle(lease_single::kRentYearCountOrInitialRent, 1.0f);
      record.setLeaseSingle(lease_single::rentOfLeaseYear(1), rent);
    }

    // Comes before the renewals, which ask whether the tenant is retail to choose the method of
    // their rent.
    retailTerms(record, row);
    record.setLeaseSingle(lease_single::kFreeRentMonths,
                          numberOrReference(row, code::kFreeRentMonths, MnemonicList::MARKET_RATES));
    commissions(record, row, code::kCommissions, lease_single::kCommissionsMethod);
    alterations(record, row, code::kAlterations, lease_single::kAlterationsMethod);
    baseRecoveries(record, row);
    renewals(record, row);
    return record;
  }

  // A tenant becomes retail only through a sales figure or a first overage percentage. With
  // neither, the growth, breakpoint and tier columns are not read, so names in them are not added
  // to the project either.
  void retailTerms(TenantRecord& record, const RowValues& row) {
    const int salesCode = row.salesCode();
    const float sales = salesCode == 0 ? 0.0f : numberOrReference(row, salesCode, MnemonicList::MARKET_RATES);
    const float tierOne = number(row, code::kTierOnePercent);
    if (sales == 0.0f && tierOne == 0.0f) return;
    record.setLeaseInt(lease_int::kTenantType, static_cast<int>(TenantType::RETAIL));
    record.setLeaseSingle(lease_single::kInitialSales, sales);
    record.setLeaseSingle(lease_single::kSalesGrowth,
                          numberOrReference(row, code::kSalesGrowth, MnemonicList::GROWTH_RATES));
    const float breakpoint = number(row, code::kBreakpoint);
    // Method 2 goes with a breakpoint given in the sheet, method 1 without one.
    record.setLeaseSingle(lease_single::kBreakpointMethod, breakpoint != 0.0f ? 2.0f : 1.0f);
    if (breakpoint != 0.0f) record.setLeaseSingle(lease_single::kInitialBreakpoint, breakpoint);

    // The tiers given, in order: a tier without its breakpoint is left out,
    // so that the ceiling of the last tier never lands on a given one.
    int tiers = 1;
    record.setLeaseSingle(lease_single::overagePercent(1), tierOne);
    for (const auto& [breakpointCode, percentCode] : kTierCodes) {
      const float tierBreakpoint = numberOrReference(row, breakpointCode, MnemonicList::MARKET_RATES);
      if (tierBreakpoint == 0.0f) continue;
      // The breakpoint where a tier begins is the ceiling of the tier before it. With 500000 at 5
      // and 900000 at 4, the second given in the tier 4 columns and tier 3 left blank, tier 1 ends
      // at 500000, tier 2 has 5 percent and ends at 900000, and tier 3 has 4 percent.
      record.setLeaseSingle(lease_single::overageCeiling(tiers), tierBreakpoint);
      ++tiers;
      record.setLeaseSingle(lease_single::overagePercent(tiers), number(row, percentCode));
    }
    record.setLeaseSingle(lease_single::kOverageTierCount, static_cast<float>(tiers));
    // The last tier gets the open ceiling for the unit in force; with all four tiers in use no
    // ceiling is stored for the fourth.
    if (tiers < 4) {
      record.setLeaseSingle(lease_single::overageCeiling(tiers),
                            state_.sales_volume_unit() == 1 ? kNoCeilingDollarsPerYear : kNoCeiling);
    }
  }

  // An integer 1..5 names a standard method; another number is an amount; a
  // string a growth-rate reference for a percentage.
  void commissions(TenantRecord& record, const RowValues& row, int c, int methodSingle) {
    // Method 0 stands for no commissions, 1 for a standard method, 2 for an amount and 3 for a
    // percentage by growth rate.
    float method = 0.0f;
    float figure = 0.0f;
    if (row.isText(c)) {
      method = 3.0f;
      figure = static_cast<float>(resolve(MnemonicList::GROWTH_RATES, row.text(c)));
    } else if (const float value = number(row, c); value != 0.0f) {
      // 4 is standard method 4, but 4.5 and 6 are amounts. An amount of exactly 1 to 5 can
      // therefore not be given here.
      const bool standard = value == std::floor(value) && value >= 1.0f && value <= 5.0f;
      method = standard ? 1.0f : 2.0f;
      figure = value;
    }
    record.setLeaseSingle(methodSingle, method);
    // The figure belongs in the single right after its method; base and renewal commissions both
    // rely on this pairing.
    record.setLeaseSingle(methodSingle + 1, figure);
  }

  // A number is an amount or rate; "S" the standard method; another string
  // a market-rate reference.
  void alterations(TenantRecord& record, const RowValues& row, int c, int methodSingle) {
    float method = 0.0f;
    float figure = 0.0f;
    if (row.isText(c)) {
      const std::string text = row.text(c);
      // Just the single letter counts as the standard method, and its figure stays 0. Any longer
      // text, even one that begins with S, is looked up as a market rate.
      if (text == "S" || text == "s") {
        method = 1.0f;
      } else {
        method = 2.0f;
        figure = static_cast<float>(resolve(MnemonicList::MARKET_RATES, text));
      }
    } else if (const float value = number(row, c); value != 0.0f) {
      method = 2.0f;
      figure = value;
    }
    record.setLeaseSingle(methodSingle, method);
    record.setLeaseSingle(methodSingle + 1, figure);
  }

  // --------------------------------------------------------- recoveries

  struct Recovery {
    // The values of one recovery and its name, gathered in a list first so that store can number
    // them without gaps.
    RecoveryBlock block;
    std::string name;
  };

  static void store(TenantRecord& record, RecoveryKind kind, const std::vector<Recovery>& recoveries) {
    // Recoveries beyond the record's room are dropped from the end of the list, so the order in
    // which they are gathered is also their priority.
    const int count = std::min<int>(static_cast<int>(recoveries.size()), kMaxRecoveries);
    for (int k = 1; k <= count; ++k) {
      record.setRecovery(kind, k, recoveries[static_cast<std::size_t>(k - 1)].block);
      record.setRecoveryName(kind, k, recoveries[static_cast<std::size_t>(k - 1)].name);
    }
    // Written even when the list is empty, so the count matches the recoveries stored.
    record.setLeaseInt(kind == RecoveryKind::BASE_LEASE ? lease_int::kBaseRecoveryCount : lease_int::kRenewalRecoveryCount,
                       count);
  }

  // Value 0 of a block names its method, and the method decides what the other values mean;
  // callers fill those in afterwards.
  static RecoveryBlock blockOf(RecoveryMethod method) {
    RecoveryBlock block;
    block.setValue(0, static_cast<float>(method));
    return block;
  }

  // Serves the base lease (codes 70 to 74) and the renewals (75 to 79). The tenant gets only a
  // pointer to the project's recovery: value 2 is its position there.
  std::vector<Recovery> globalRecoveries(const RowValues& row, int firstCode) {
    std::vector<Recovery> recoveries;
    for (int c = firstCode; c < firstCode + kGlobalRecoveryColumns; ++c) {
      if (!row.isText(c)) continue;
      const int position = -resolve(MnemonicList::GLOBAL_RECOVERIES, row.text(c));
      // A blank name or a full list gives no position, and the column is passed over.
      if (position == 0) continue;
      RecoveryBlock block = blockOf(RecoveryMethod::GLOBAL_ESCALATION);
      block.setValue(1, 1.0f);
      block.setValue(2, static_cast<float>(position));
      recoveries.push_back({block, ""});
    }
    return recoveries;
  }

  void baseRecoveries(TenantRecord& record, const RowValues& row) {
    // Gathered in a fixed order: global recoveries, expense shares, the CPI adjustment, rates in
    // combination, then amounts. store keeps the first ones when there are too many.
    std::vector<Recovery> recoveries = globalRecoveries(row, code::kFirstGlobalRecovery);

    for (int k = 1; k <= kExpensePairs; ++k) {
      // Pair 3 has its share in code 54 and its area in code 55.
      const int shareCode = code::kFirstExpenseShare + 2 * (k - 1);
      const int areaCode = shareCode + 1;
      const int expense = table_.expense[static_cast<std::size_t>(k)];
      // A typed share of 0 still makes a recovery; only a blank or text cell, or an expense the
      // first row does not name, leaves the pair out.
      if (!row.isNumber(shareCode) || expense == 0) continue;
      const float share = number(row, shareCode);
      RecoveryBlock block = blockOf(RecoveryMethod::EXPENSE_SHARE);
      block.setValue(1, static_cast<float>(expense));
      // Value 3 tells whether the share counts as given in percent: 12.5 sets it to 1, while 0 or
      // 2500 sets it to 0. The number itself goes into value 4 in both cases.
      block.setValue(3, share == 0.0f || share > 100.0f ? 0.0f : 1.0f);
      block.setValue(4, share);
      if (row.isNumber(areaCode)) {
        // A typed area goes into value 2 itself, with value 5 set to 1 to say so. Otherwise value
        // 2 is the position of an area measure, and the first measure stands in when none is named
        // or the list is full.
        block.setValue(5, 1.0f);
        block.setValue(2, number(row, areaCode));
      } else {
        const int area = row.isText(areaCode) ? -resolve(MnemonicList::AREA_MEASURES, row.text(areaCode)) : 0;
        block.setValue(2, static_cast<float>(area == 0 ? 1 : area));
      }
      recoveries.push_back({block, store_.get(store_map::kExpenseReferenceNames.name(expense))});
    }

    // Needs both a percentage in the row and a market rate named in the first row; without either
    // there is no adjustment.
    if (const float percent = number(row, code::kCpiPercent); percent != 0.0f && table_.cpiRate != 0) {
      RecoveryBlock block = blockOf(RecoveryMethod::CPI_RENTAL_ADJUSTMENT);
      block.setValue(1, static_cast<float>(table_.cpiRate));
      block.setValue(4, percent);
      if (const float base = number(row, code::kCpiBaseIndex); base != 0.0f) block.setValue(2, base);
      if (const float cap = number(row, code::kCpiCap); cap != 0.0f) {
        block.setValue(6, cap);
        // Sorts the cap by its size: up to 100 gives 3, above 100 gives 4, so 5 and 5000 are
        // stored with different codes.
        block.setValue(7, cap <= 100.0f ? 3.0f : 4.0f);
      }
      const std::string flag = row.text(code::kCpiFlag);
      block.setValue(8, !flag.empty() && (flag[0] == 'C' || flag[0] == 'c') ? 10.0f : 0.0f);
      const float interval = number(row, code::kCpiInterval);
      // Only an interval above 12 is stored, with a tenth added: 24 becomes 24.1, while 12 or less
      // becomes 0.
      block.setValue(5, interval > 12.0f ? interval + 0.1f : 0.0f);
      recoveries.push_back({block, "CPI ADJ INDEX:" + table_.cpiMnemonic});
    }

    if (const float factor = number(row, code::kRatesFactor); factor != 0.0f && table_.ratesRate != 0) {
      // Back to the negative form of a reference: position 3 is stored as -3.
      const float reference = -static_cast<float>(table_.ratesRate);
      RecoveryBlock block = blockOf(RecoveryMethod::RATES_IN_COMBINATION);
      block.setValue(1, 0.0f);
      block.setValue(2, 15000.0f);
      block.setValue(3, reference);
      const float stop = number(row, code::kRatesStop);
      // Without a stop of its own the recovery uses the same rate reference here as in value 3.
      block.setValue(4, stop != 0.0f ? stop : reference);
      block.setValue(8, factor);
      recoveries.push_back({block, table_.ratesName});
    }

    for (int k = 1; k <= kAmountRecoveries; ++k) {
      const int amountCode = code::kFirstAmountRecovery + 2 * (k - 1);
      const float amount = numberOrReference(row, amountCode, MnemonicList::MARKET_RATES);
      // Also skips a rate name that could not be added, since its reference is 0. The growth
      // column is read only after this, so a skipped amount adds no growth rate.
      if (amount == 0.0f) continue;
      RecoveryBlock block = blockOf(RecoveryMethod::AMOUNTS_WITH_GROWTH);
      block.setValue(1, 1.0f);
      block.setValue(2, amount);
      // The growth stands in the column code right after the amount: 93 goes with 92.
      block.setValue(8, numberOrReference(row, amountCode + 1, MnemonicList::GROWTH_RATES));
      recoveries.push_back({block, table_.amountName[static_cast<std::size_t>(k)]});
    }
    store(record, RecoveryKind::BASE_LEASE, recoveries);
  }

  // ----------------------------------------------------------- renewals

  void renewals(TenantRecord& record, const RowValues& row) {
    const float term = number(row, code::kRenewalTerm);
    // The term length switches the renewals on. Without it none of the renewal columns is read,
    // the renewal recoveries included.
    if (term == 0.0f) return;
    record.setLeaseInt(lease_int::kRenewalTermCount, tenant_layout::kRenewalColumns);

    const float vacancy = number(row, code::kRenewalVacantMonths);
    const float months = std::floor(vacancy);
    // The first decimal of the vacancy tells how many renewals it applies to: 3.2 means 3 months
    // in each of the first two. Rounding is needed because 0.2 is not exact in binary and cutting
    // could give 1.
    const int renewalsVacant = static_cast<int>(std::lround((vacancy - months) * 10.0f));
    // No decimal, or 7 and more, means all seven renewals.
    const int vacantTerms = renewalsVacant == 0 || renewalsVacant >= 7 ? 7 : renewalsVacant;
    // The columns hold only a yes or no; how the alterations and commissions are figured is stored
    // once for all renewals further down. A text counts as given.
    const bool withAlterations = row.isText(code::kRenewalAlterations) || row.number(code::kRenewalAlterations) != 0.0;
    const bool withCommissions = row.isText(code::kRenewalCommissions) || row.number(code::kRenewalCommissions) != 0.0;
    const float squareFootage = number(row, code::kRenewalSquareFootage);
    const float freeRent = numberOrReference(row, code::kRenewalFreeRent, MnemonicList::MARKET_RATES);
    for (int i = 0; i < tenant_layout::kRenewalColumns; ++i) {
      record.setRenewal(i, renewal_attribute::kTermLength, term);
      record.setRenewal(i, renewal_attribute::kVacantMonths, i < vacantTerms ? months : 0.0f);
      record.setRenewal(i, renewal_attribute::kSquareFootage, squareFootage);
      record.setRenewal(i, renewal_attribute::kAlterations, withAlterations ? 1.0f : 0.0f);
      record.setRenewal(i, renewal_attribute::kCommissions, withCommissions ? 1.0f : 0.0f);
      record.setRenewal(i, renewal_attribute::kFreeRentMonths, freeRent);
    }
    commissions(record, row, code::kRenewalCommissions, lease_single::kRenewalCommissionsMethod);
    alterations(record, row, code::kRenewalAlterations, lease_single::kRenewalAlterationsMethod);

    // The renewal market rate: market rate 1 when none is named or it cannot be added.
    int marketRate = row.isText(code::kRenewalMarketRate)
                         ? resolve(MnemonicList::MARKET_RATES, row.text(code::kRenewalMarketRate))
                         : 0;
    // References are negative, so -1 is market rate 1.
    if (marketRate == 0) marketRate = -1;
    record.setRenewal(1, renewal_attribute::kRentMethod, static_cast<float>(marketRate));
    const float multiplier = number(row, code::kMarketRentMultiplier);
    // A missing, zero or negative multiplier counts as 1, the market rate unchanged.
    record.setRenewal(0, renewal_attribute::kMultiplier, multiplier <= 0.0f ? 1.0f : multiplier);
    // In the rent method column, position 0 holds the method, 1 the market rate reference and 6
    // the growth within a term; positions 2 to 4 are filled for retail tenants only.
    if (record.isRetail()) {
      record.setRenewal(0, renewal_attribute::kRentMethod, 3.0f);
      record.setRenewal(2, renewal_attribute::kRentMethod, 100.0f);
      record.setRenewal(3, renewal_attribute::kRentMethod, 100.0f);
      record.setRenewal(4, renewal_attribute::kRentMethod,
                        numberOrReference(row, code::kRetailRenewalGrowth, MnemonicList::GROWTH_RATES));
    } else {
      record.setRenewal(0, renewal_attribute::kRentMethod, 1.0f);
    }
    rentChanges(record, row);
    renewalSales(record, row);
    store(record, RecoveryKind::RENEWAL, globalRecoveries(row, code::kFirstRenewalGlobalRecovery));
  }

  // Rent changes within each renewal term: a growth rate (code 100), or up
  // to three steps as percentages (codes 101, 104, 107) or amounts (102,
  // 105, 108), each after the month in 103, 106, 109.
  void rentChanges(TenantRecord& record, const RowValues& row) {
    if (const float growth = numberOrReference(row, code::kReferenceRentGrowth, MnemonicList::GROWTH_RATES);
        growth != 0.0f) {
      // A growth rate rules out steps: it is stored with step form 0, and codes 101 to 109 are
      // then not read.
      record.setRenewal(6, renewal_attribute::kRentMethod, growth);
      record.setRenewal(0, renewal_attribute::kRentSteps, 0.0f);
      return;
    }
    constexpr std::array<std::array<int, 3>, 2> kStepCodes{{{101, 104, 107}, {102, 105, 108}}};
    constexpr std::array<int, 3> kAfterCodes{103, 106, 109};
    // Percentages are tried first; the amounts count only when all three percentages are 0 or
    // blank.
    for (std::size_t form = 0; form < kStepCodes.size(); ++form) {
      std::array<float, 3> values{};
      bool any = false;
      for (std::size_t s = 0; s < 3; ++s) {
        values[s] = numberOrReference(row, kStepCodes[form][s], MnemonicList::MARKET_RATES);
        any = any || values[s] != 0.0f;
      }
      if (!any) continue;
      // Form 1 marks percentages and form 2 amounts, telling how the step values below are meant.
      record.setRenewal(0, renewal_attribute::kRentSteps, static_cast<float>(form + 1));
      for (std::size_t s = 0; s < 3; ++s) {
        // Value and month alternate after the form: the second step, s = 1, goes into positions 3
        // and 4.
        record.setRenewal(static_cast<int>(2 * s + 1), renewal_attribute::kRentSteps, values[s]);
        record.setRenewal(static_cast<int>(2 * s + 2), renewal_attribute::kRentSteps, number(row, kAfterCodes[s]));
      }
      return;
    }
    record.setRenewal(0, renewal_attribute::kRentSteps, 0.0f);
  }

  void renewalSales(TenantRecord& record, const RowValues& row) {
    const float method = number(row, code::kRenewalSalesMethod);
    // Only methods 1 to 4 are taken. With anything else the other renewal sales columns are
    // ignored and no error is raised.
    if (method == 0.0f || method != std::floor(method) || method < 0.0f || method > 4.0f) return;
    record.setRenewal(0, renewal_attribute::kSales, method);
    record.setRenewal(2, renewal_attribute::kSales,
                      numberOrReference(row, code::kRenewalSalesFigure, MnemonicList::MARKET_RATES));
    const float overage = numberOrReference(row, code::kRenewalOveragePercent, MnemonicList::GROWTH_RATES);
    // Takes percentages below 100 and references down to -32; a figure outside this range leaves
    // the field as it was.
    if (overage >= -32.0f && overage < 100.0f) record.setRenewal(3, renewal_attribute::kSales, overage);
    // This flag and the next are set by exactly 1; another number or a text leaves them off.
    if (number(row, code::kRenewalSalesOnlyAtMarket) == 1.0f) record.setRenewal(1, renewal_attribute::kSales, 1.0f);
    if (number(row, code::kRenewalSalesMayDecrease) == 1.0f) record.setRenewal(4, renewal_attribute::kSales, 1.0f);
  }

  Session& session_;
  SharedState& state_;
  ResidentStore& store_;
  const dif::Sheet& sheet_;
  std::function<bool()> cancelled_;
  VectorTable table_;
  Generated generated_;
  // Number, counted from 1, of the record that the next step or option row continues; empty until
  // the first tenant is built.
  std::optional<int> inHand_;
  // 0 while the base lease is in hand, otherwise the number of the option term reached.
  int previousTerm_ = 0;
  Keys previousKeys_;
};

// ------------------------------------------------------------ the program

class SpreadsheetTenantGenerator {
 public:
  explicit SpreadsheetTenantGenerator(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()) {}

  std::string run() {
    capsLockForce(session_);
    header();
    // A new project has no background yet, so the standard one is loaded first: the sheet's names
    // are looked up in it and added to it.
    if (state_.new_project_flag() == mode::NEW_PROJECT) {
      if (!newProjectNotice()) return toMainMenu();
      if (!loadStandardBackground()) return toMainMenu();
    }
    for (;;) {
      header();
      if (!chooseGenerate()) return toMainMenu();
      const auto name = fileName();
      if (!name) return toMainMenu();
      if (name->empty()) continue;
      // A next program ends the loop; nullopt means that a message was shown and the choice is
      // offered again.
      if (const auto next = generate(*name)) return *next;
    }
  }

 private:
  void header() {
    screen_.clear();
    screen_.printAt(1, 2, "LEASORIA +gold");
    screen_.printAt(1, 67, "Project: " + state_.project_designator);
    screen_.printAt(2, 16, "Lotus 1-2-3(r) Model - TENANT GENERATOR INTERFACE");
    screen_.printAt(24, 4, "Lotus 1-2-3(r) is a registered trademark of Lotus Development Corporation.");
  }

  std::string toMainMenu() {
    // Blanks the project name along with the return to the menu.
    state_.project_designator = "    ";
    return "LRMENU10";
  }

  // A key after a message: false for F10.
  bool keyToGoOn() {
    // Drops keys typed ahead, so that the message is not answered before it has been read.
    flushKeys(session_);
    return !session_.keyboard().waitKey().isScan(keys::kF10);
  }

  bool newProjectNotice() {
    constexpr std::string_view kLines[] = {
        "To use the Lotus(r) Interface facility to generate a tenancy,",
        "the background (*.LRS) file must first be created in Leasoria",
        "by either using Leasoria to input the information, or loading",
        "the standard background file, INIT.LOT. Since no .LRS file is",
        "found for this project, the standard will be used.  It is the",
        "user's responsibility to insure that all referenced data will",
        "be found on the background file, although any referenced data",
        "located in the .DIF Vector Table will be initialized for you.",
        "",
        "               Press any key to continue...",
    };
    int row = 10;
    for (std::string_view line : kLines) screen_.printAt(row++, 1, std::string(10, ' ') + std::string(line));
    return keyToGoOn();
  }

  // Records 0..4 of INIT.LOT on the system drive into the store, then the
  // project header from it. A file that cannot be read changes nothing.
  bool loadStandardBackground() {
    const std::string name = state_.systemFile(standard_background::kFileName);
    const background_file::RecordScheme& scheme = background_file::kMainImageRecords;
    try {
      const std::unique_ptr<OpenFile> file = session_.drives().open(name, OpenMode::EXISTING);
      // Records count from 0, so the last one ends at length * (last + 1). The size is tested
      // before the first record is loaded, and a short file leaves the store untouched.
      const auto needed = static_cast<std::uint64_t>(scheme.length) * static_cast<std::uint64_t>(scheme.last + 1);
      if (file->length() < needed) throw DosError(dos::kInputPastEnd, name);
      for (int record = scheme.first; record <= scheme.last; ++record) {
        session_.store.loadRecord(*file, record, scheme.length, scheme.storeOffset(record));
      }
    } catch (const DosError& error) {
      showMessage("    The standard background file " + name + " cannot be read (error " +
                      std::to_string(error.number()) + ", " + std::string(dosErrorMeaning(error.number())) + ").",
                  "    Press any key to return to the Main Menu...");
      return false;
    }
    // The header in the shared state is a copy of its own. It must be read again after the load,
    // because resolve takes the list counts from there and not from the store.
    session_.store.getInts(store_map::kProjectHeader.offset, state_.project_header);
    return true;
  }

  // Step 3: true for "Generate".
  bool chooseGenerate() {
    screen_.printAt(kGenerateRow, 1,
                    "            Generate Leasoria Tenancy [ ] for Data Set:" + state_.project_designator);
    screen_.printAt(kReturnRow, 1, "                  Return to Main Menu [ ]");
    screen_.printAt(14, 4, "Caution! If a Leasoria Tenant file already exists, it will be overwritten.");
    promptLine(session_);
    for (;;) {
      const RawSelection selection = boxSelectRaw(session_, kGenerateRow, kReturnRow, kBoxColumn, kReturnRow);
      // Help returns to the same choice; leaving in another way without choosing counts as a
      // return to the menu.
      if (selection.exit == RawSelectExit::Help) continue;
      if (selection.exit != RawSelectExit::Chosen) return false;
      markBox(session_, selection.row, kBoxColumn);
      return selection.row == kGenerateRow;
    }
  }

  // Step 4: the name typed (empty: step 3 again); nullopt for F10.
  std::optional<std::string> fileName() {
    screen_.printAt(kNameRow, 2, "Lotus Interface file name (.DIF assumed):" + fillField(session_, 0, kNameLength));
    screen_.locate(kNameRow, kNameColumn);
    bool cancelled = false;
    FieldInputContext context;
    // Returning true ends the entry at once. The flag tells F10 apart from a name finished
    // normally, which may be empty.
    context.keyTrap = [&cancelled](const Key& key) {
      cancelled = key.isScan(keys::kF10);
      return cancelled;
    };
    constexpr FieldInputRules kRules{CharClass::Printable, {}, true};
    const FieldEntry entry = fieldInput(session_, kNameLength, 0, CharClass::Printable, kRules, context);
    if (cancelled) return std::nullopt;
    std::string name = entry.entered();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
  }

  // A text cut at blanks into lines of at most 79 characters, each further
  // line indented like the first.
  static std::vector<std::string> wrapped(const std::string& text) {
    constexpr std::size_t kWidth = 79;
    // A text of blanks only has no first other character; the smaller of the two values then makes
    // its whole length the indent.
    const std::string indent(std::min(text.find_first_not_of(' '), text.size()), ' ');
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > kWidth) {
      // The search starts at index 79, so a blank right after a full line is found and the line
      // can use all 79 characters.
      std::size_t cut = rest.rfind(' ', kWidth);
      // Without a blank beyond the indent the word itself is cut at the width; cutting inside the
      // indent would take off no text and the loop would make no progress.
      if (cut == std::string::npos || cut <= indent.size()) cut = kWidth;
      lines.push_back(rest.substr(0, cut));
      const std::size_t next = rest.find_first_not_of(' ', cut);
      rest = next == std::string::npos ? std::string() : indent + rest.substr(next);
    }
    if (!rest.empty()) lines.push_back(rest);
    return lines;
  }

  // A message from row 10 with beeps; then a key.
  void showMessage(const std::string& first, const std::string& second) {
    std::vector<std::string> lines = wrapped(first);
    if (!second.empty()) lines.push_back(second);
    // Clears one row more than the message fills.
    for (int row = kNameRow; row <= kNameRow + static_cast<int>(lines.size()); ++row) screen_.clearRow(row);
    screen_.bell();
    screen_.bell();
    int row = kNameRow;
    for (const std::string& line : lines) screen_.printAt(row++, 1, line);
    flushKeys(session_);
    session_.keyboard().waitKey();
  }

  static std::string placeOf(int row, int column) {
    return "row " + std::to_string(row) + (column == 0 ? "" : ", column " + std::to_string(column));
  }

  // The sheet read, the tenants built, the tenant file replaced; the next
  // program, or nullopt to show step 3 again.
  std::optional<std::string> generate(const std::string& typed) {
    const std::string name = state_.data_drive + typed + ".DIF";
    Bytes bytes;
    try {
      bytes = session_.drives().readFile(name);
    } catch (const DosError&) {
      showMessage("    The file " + name + " wasn't found.  Press any key to reenter...", "");
      return std::nullopt;
    }

    dif::Sheet sheet;
    try {
      // Reading the sheet touches neither state nor store, so a fault here needs nothing put back.
      sheet = dif::readSheet(bytes);
    } catch (const dif::ReadError& error) {
      const std::string place = error.row() == 0 ? "line " + std::to_string(error.line())
                                                 : placeOf(error.row(), error.column());
      showMessage("    " + name + ", " + place + ": " + error.what() + ".",
                  "    Nothing was changed.  Press any key to reenter...");
      return std::nullopt;
    }
    // Also protects Generation, which takes the first row without asking whether there is one.
    if (sheet.rows.empty()) {
      showMessage("    " + name + " holds no row.", "    Nothing was changed.  Press any key to reenter...");
      return std::nullopt;
    }

    // Everything the generation changes in memory, put back when it does not finish.
    const SharedState stateBefore = state_;
    const auto storeBytes = session_.store.bytes(ResidentStore::kLowest, ResidentStore::kSize);
    // A real copy is needed: the span above looks at the live store and would change along with
    // it.
    const Bytes storeBefore(storeBytes.begin(), storeBytes.end());
    const auto restore = [&] {
      state_ = stateBefore;
      std::copy(storeBefore.begin(), storeBefore.end(), session_.store.bytes(ResidentStore::kLowest, ResidentStore::kSize).begin());
    };

    header();
    screen_.printAt(25, 14, "[F10] = Cancel file generation and return to Main Menu");
    // Asked once before each row, without waiting, so F10 takes effect between two rows and a row
    // is not left half built.
    Generation generation(session_, sheet, [this] {
      const auto key = session_.keyboard().pollKey();
      return key && key->isScan(keys::kF10);
    });
    generation.onTenant = [this](int tenant, const std::string& tenantName) {
      screen_.clearRow(13);
      screen_.printAt(13, 16, formatTemplate("Tenant _#### - ", tenant) + tenantName + " is being created.");
    };
    std::optional<Generated> generated;
    try {
      generated = generation.run();
    } catch (const SheetError& error) {
      // The names and classes added by the rows before the faulty one are taken back too, so a
      // corrected sheet starts from the same project.
      restore();
      header();
      showMessage("    " + name + ", " + placeOf(error.row, error.column) + ": " + error.reason + ".",
                  "    Nothing was changed.  Press any key to reenter...");
      return std::nullopt;
    }
    if (!generated) {
      // F10 takes back all that the rows added; no tenant file has been written at this point.
      restore();
      return toMainMenu();
    }

    Bytes file;
    // The records follow each other in number order, so the record numbers used by the option
    // links and the tenant order are also the positions in the file.
    for (const TenantRecord& record : generated->records) file.insert(file.end(), record.bytes().begin(), record.bytes().end());
    const std::string tenantFile = TenantFile::fileNameOf(state_);
    try {
      // The tenant order and count in the state are changed only after this succeeds; until then
      // they still describe the old file.
      session_.drives().replaceFile(tenantFile, file);
    } catch (const DosError& error) {
      restore();
      header();
      showMessage("    ERROR " + std::to_string(error.number()) + " (" + std::string(dosErrorMeaning(error.number())) +
                      ") WHILE WRITING " + tenantFile + ".",
                  "    Nothing was changed.  Press any key to reenter...");
      return std::nullopt;
    }

    // The new tenants, without reference tenants or a free list; the tenant
    // prologue's two settings stay.
    const std::int16_t compounding = state_.market_rent_compounding();
    const std::int16_t downtime = state_.downtime_conditional();
    // The two settings saved above are wiped by this fill, so they have to be read before it and
    // put back after it.
    state_.tenant_directory.fill(0);
    state_.market_rent_compounding() = compounding;
    state_.downtime_conditional() = downtime;
    state_.tenant_order.fill(0);
    for (std::size_t t = 0; t < generated->order.size(); ++t) {
      // Tenant t sits at index t; index 0 stays 0.
      state_.tenant_order[t + 1] = static_cast<std::int16_t>(generated->order[t]);
    }
    state_.tenant_count() = static_cast<std::int16_t>(generated->order.size());
    state_.new_project_flag() = mode::EXISTING_PROJECT;
    // Together with the return code this tells the programs that follow how to go on once this one
    // has ended.
    state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
    state_.return_code() = mode::TO_MAIN_MENU;
    return "LRCONVA7";
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
};

std::string runSpreadsheetTenantGenerator(Session& session) { return SpreadsheetTenantGenerator(session).run(); }

// Ties the program name to its function, so that it can be started by name.
const ProgramRegistration kRegistration{"DIFINIT1", &runSpreadsheetTenantGenerator};

}  // namespace

}  // namespace lr
