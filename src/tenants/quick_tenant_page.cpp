// The quick input mode's page of one tenant: its lease, recoveries, rents, sales and the market rate of its space.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "shared/screen_conventions.h"
#include "shared/screen_page_engine.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"
#include "tenants/quick_tenants.h"

namespace lr::quick_mode {

namespace {

using RK = RecoveryKind;
namespace li = lease_int;
namespace ls = lease_single;
namespace ra = renewal_attribute;

constexpr int kImage = 6;
constexpr int kFirstFieldRecord = 11;
constexpr int kFieldRecords = 2;
constexpr int kFields = 40;
constexpr int kRecoverySlots = tenant_layout::kRecoveriesPerKind;
// A tenant's references run from 1 to 3. The base reference k reads template k, while the renewal
// reference k reads template k + 3, so renewal reference 2 comes from template 5.
constexpr int kBaseLeases = 3;
constexpr int kCpiIndexMarketRate = 7;
// The four blanks at positions 14 to 17 are filled by takeCpi with the index's mnemonic, so a
// change to the wording before them must be matched there.
constexpr std::string_view kCpiName = "CPI ADJ INDEX:    ";
constexpr std::string_view kRateName = "RATE ADJUSTMENT   ";

// The number as the page shows it: its plain text right-aligned in the
// field, blank for 0; whole when the plain text does not fit.
std::string plainNumber(float value, int width) {
  // A stored 0 comes out as an empty text, so callers that must show a real zero write it
  // themselves, as drawValues does for fields 30 and 35.
  if (value == 0.0f) return {};
  std::string text(trimmedField(numberText(value)));
  if (static_cast<int>(text.size()) > width) text = formatTemplate(std::string(static_cast<std::size_t>(width), '#'), value);
  // A text of 4 characters in a field of 8 gets four blanks in front. The max keeps a text longer
  // than the field from turning a negative count into a huge size_t.
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ') + text;
}

// Runs the page as a loop over one record. Each entry is checked by take and written straight into
// the record, and drawValues then repaints the fields from it, so no second copy of the values has
// to be kept in step. Escape leaves without saving, but the caller's record keeps whatever was
// entered up to then.
class TenantPage {
 public:
  // The page keeps references to all its arguments, so they must outlive it. The reference lists
  // are the ones held by the quick mode's work area.
  TenantPage(Session& session, QuickWork& work, TenantEntryState& entry, TenantRecord& record)
      : session_(session),
        state_(session.state),
        lists_(work.lists),
        entry_(entry),
        record_(record),
        engine_(session, quickPageStyle()) {}

  TenantPageOutcome run() {
    PageParameters parameters;
    parameters.page = kImage;
    parameters.current_field = 1;
    parameters.field_count = kFields;
    parameters.first_table_record = kFirstFieldRecord;
    parameters.table_record_count = kFieldRecords;
    engine_.loadPage(parameters);
    draw();
    for (;;) {
      const PageResult result = engine_.run();
      switch (result.action) {
        case PageAction::ENTERED: {
          // An empty result means the entry was refused. The redraw then puts the stored value
          // back over the typed text and the cursor is not moved. All values are redrawn because
          // one entry can change other fields, as a rent in field 24 can date the step in 22 and
          // 23.
          const std::optional<int> next = take(result);
          drawValues();
          if (next) engine_.setCurrentField(*next);
          break;
        }
        case PageAction::DELETE:
          remove(result.field);
          drawValues();
          break;
        case PageAction::ESCAPE:
          return TenantPageOutcome::LEFT;
        case PageAction::PAGE_DOWN:
        case PageAction::PAGE_UP:
        case PageAction::HOME:
        case PageAction::END: {
          // These four keys all save in the same way. An existing tenant is marked changed even if
          // no field was touched, while a new one is left to the save itself.
          if (entry_.updating()) record_.markChanged();
          const TenantSaveResult saved = saveTenantFromPage(session_, entry_, record_);
          if (saved.outcome == TenantSaveOutcome::NO_ROOM) return TenantPageOutcome::NO_ROOM;
          if (saved.saved()) return TenantPageOutcome::SAVED;
          // A fault of the drive was shown over the page: the tenant stays on it.
          break;
        }
        default:
          break;
      }
    }
  }

 private:
  // ------------------------------------------------------------ drawing

  void draw() {
    screenHeader(session_, "Tenant Input/Update Screen", 2, 27);
    engine_.paintImage(kImage);
    // A tenant being created has no number yet, so it shows the one after the last: with 12
    // tenants on file the page says 13.
    const int number = entry_.creating() ? state_.tenant_count() + 1 : entry_.current_tenant;
    session_.screen().printAt(3, 35, "Tenant # " + std::to_string(number));
    drawValues();
  }

  void show(int field, std::string_view text) { showField(session_, engine_, field, text); }

  // A negative value is a reference into the market rates: -3 shows the mnemonic of entry 3, and a
  // reference outside the list shows blank. Zero and positive values are plain numbers.
  std::string marketOrNumber(float value, int width) const {
    if (value < 0.0f) {
      const int j = value_codes::wholeCode(-value);
      return j >= 1 && j <= kMarketRatesHeld() ? lists_.entry(QuickList::MARKET_RATES, j) : std::string();
    }
    return plainNumber(value, width);
  }
  // Display and lookup share this limit, so a mnemonic that marketRate accepts can also be shown
  // again by marketOrNumber.
  int kMarketRatesHeld() const { return std::max<int>(kMarketRates, state_.market_rate_count()); }

  // A date is one float with the year in the whole part and the month in the hundredths: 95.03
  // gives month 3 here and year 95 in dateYear. Zero means no date.
  std::string dateMonth(float date) const {
    if (date == 0.0f) return {};
    return formatTemplate("##", value_codes::splitHundredths(date).hundredths);
  }
  std::string dateYear(float date) const {
    if (date == 0.0f) return {};
    return formatTemplate("###", value_codes::splitHundredths(date).whole);
  }

  // The field numbers here and in take must stay paired, since take writes the values that this
  // method reads back. Nothing in the record is changed by drawing.
  void drawValues() {
    const auto single = [&](int n) { return record_.leaseSingle(n); };
    show(1, record_.name());
    show(2, record_.suite());
    show(3, plainNumber(single(ls::kSquareFootage), 8));
    show(4, formatTemplate("##", record_.leaseInt(li::kBeginMonth)));
    show(5, formatTemplate("###", record_.leaseInt(li::kBeginYear)));
    show(6, formatTemplate("##", record_.leaseInt(li::kEndMonth)));
    show(7, formatTemplate("###", record_.leaseInt(li::kEndYear)));
    // One flag drives both boxes, so exactly one of them carries the X. Any value other than 1
    // marks field 9.
    show(8, record_.leaseInt(li::kVacancyAllowance) == 1 ? "X" : " ");
    show(9, record_.leaseInt(li::kVacancyAllowance) == 1 ? " " : "X");
    const auto reference = [&](int n) {
      const int k = record_.leaseInt(n);
      return k >= 1 && k <= kBaseLeases ? std::to_string(k) : std::string();
    };
    show(10, reference(li::kQuickModeFirst));
    show(11, reference(li::kQuickModeSecond));
    // The two expense shares sit in interleaved fields: share 1 uses 15, 17 and 19, share 2 uses
    // 16, 18 and 20. A missing share blanks its three fields.
    for (int j = 1; j <= 2; ++j) {
      const auto slot = expenseRecovery(j);
      if (!slot) {
        for (const int field : {14 + j, 16 + j, 18 + j}) show(field, "");
        continue;
      }
      const RecoveryBlock b = record_.recovery(RK::BASE_LEASE, *slot);
      show(14 + j, entryOf(QuickList::EXPENSES, b.value(1), kExpenses));
      // Value 5 tells how value 2 is to be read: 0 makes it the number of an area measure,
      // anything else a typed number. The two must be changed together.
      if (b.value(5) == 0.0f) {
        show(16 + j, entryOf(QuickList::AREA_MEASURES, b.value(2), kAreaMeasures));
      } else {
        show(16 + j, plainNumber(b.value(2), 6));
      }
      const int base = value_codes::wholeCode(b.value(3));
      // Codes 3 and 4 in value 3 stand on their own as letters. With any other code the number in
      // value 4 is shown.
      show(18 + j, base == 3 ? "R" : base == 4 ? "C" : plainNumber(b.value(4), 8));
    }
    show(21, marketOrNumber(single(1), 8));
    show(22, dateMonth(single(ls::stepTime(1))));
    show(23, dateYear(single(ls::stepTime(1))));
    show(24, marketOrNumber(single(ls::stepRent(1)), 8));
    show(25, dateMonth(single(ls::stepTime(2))));
    show(26, dateYear(single(ls::stepTime(2))));
    show(27, marketOrNumber(single(ls::stepRent(2)), 8));
    show(28, marketOrNumber(single(ls::kFreeRentMonths), 3));
    show(29, marketOrNumber(single(ls::kInitialSales), 8));
    const int breakpoint = value_codes::wholeCode(single(ls::kBreakpointMethod));
    // Method 3 prints its zero as a literal, because plainNumber would leave the field blank and
    // it would look like no entry at all.
    show(30, breakpoint == 1 ? "N" : breakpoint == 3 ? "0" : breakpoint == 2 ? plainNumber(single(ls::kInitialBreakpoint), 8)
                                                                             : std::string());
    show(31, plainNumber(single(ls::overagePercent(1)), 6));
    const auto cpi = recoveryOf(RecoveryMethod::CPI_RENTAL_ADJUSTMENT);
    const RecoveryBlock c = cpi ? record_.recovery(RK::BASE_LEASE, *cpi) : RecoveryBlock{};
    show(32, cpi ? plainNumber(c.value(2), 6) : std::string());
    show(33, cpi ? plainNumber(c.value(6), 6) : std::string());
    show(34, cpi ? plainNumber(c.value(4), 6) : std::string());
    // A base of 0 is written out in the last of eight columns, which tells an existing adjustment
    // without a base from a missing adjustment, whose field is blank.
    show(35, cpi ? (c.value(3) == 0.0f ? std::string("       0") : marketOrNumber(c.value(3), 8)) : std::string());
    // Value 5 is held at twelve times the number on the page: an entry of 2 is stored as 24 and
    // shown as 2 again.
    show(36, cpi ? plainNumber(c.value(5) / 12.0f, 2) : std::string());
    const auto rate = recoveryOf(RecoveryMethod::RATES_IN_COMBINATION);
    const RecoveryBlock r = rate ? record_.recovery(RK::BASE_LEASE, *rate) : RecoveryBlock{};
    show(37, rate ? marketOrNumber(r.value(3), 8) : std::string());
    show(38, rate ? marketOrNumber(r.value(4), 8) : std::string());
    show(39, rate ? plainNumber(r.value(8), 6) : std::string());
    show(40, marketOrNumber(single(ls::kMarketRate), 8));
  }

  // A code of 0 or one beyond the limit gives a blank, so an unset or damaged value never reaches
  // the list as an index.
  std::string entryOf(QuickList list, float value, int limit) const {
    const int n = value_codes::wholeCode(value);
    return n >= 1 && n <= limit ? lists_.entry(list, n) : std::string();
  }

  // ------------------------------------------------------- the recoveries

  int baseRecoveries() const { return std::clamp<int>(record_.leaseInt(li::kBaseRecoveryCount), 0, kRecoverySlots); }

  // The base recovery that holds the n-th recovery of a method.
  std::optional<int> recoveryOf(RecoveryMethod method, int n = 1) const {
    // Slots are searched in order and only matching ones are counted. If slots 1 to 3 hold a CPI
    // adjustment and two expense shares, share 2 is slot 3. A rebuild can move recoveries to other
    // slots, so slot numbers are looked up afresh for each entry rather than kept.
    int seen = 0;
    for (int k = 1; k <= baseRecoveries(); ++k) {
      if (record_.recovery(RK::BASE_LEASE, k).methodNumber() == static_cast<int>(method) && ++seen == n) return k;
    }
    return std::nullopt;
  }
  std::optional<int> expenseRecovery(int j) const { return recoveryOf(RecoveryMethod::EXPENSE_SHARE, j); }

  // A new base recovery behind the others; nullopt when all seven are used.
  std::optional<int> addRecovery(const RecoveryBlock& block, std::string_view name) {
    // The full case is refused before anything is written, so callers can turn it straight into a
    // refused entry. The count is raised last, after the new slot has its block and name.
    const int k = baseRecoveries() + 1;
    if (k > kRecoverySlots) return std::nullopt;
    record_.setRecovery(RK::BASE_LEASE, k, block);
    record_.setRecoveryName(RK::BASE_LEASE, k, name);
    record_.setLeaseInt(li::kBaseRecoveryCount, k);
    return k;
  }

  // One recovery removed, the base recoveries rebuilt around the base lease.
  void removeRecovery(std::optional<int> slot) {
    if (!slot) return;
    // Setting the method to 0 makes the recovery none of the kinds the rebuild keeps, so the
    // rebuild drops it and closes the gap. Without the rebuild an empty slot would stay among the
    // counted ones.
    RecoveryBlock none = record_.recovery(RK::BASE_LEASE, *slot);
    none.setValue(0, 0.0f);
    record_.setRecovery(RK::BASE_LEASE, *slot, none);
    rebuild();
  }

  // The base reference is read from the record at the time of the call, so it must be changed
  // before this runs. A reference outside 1 to 3 passes no lease, which leaves the tenant without
  // global recoveries.
  void rebuild() {
    const int base = record_.leaseInt(li::kQuickModeFirst);
    if (base >= 1 && base <= kBaseLeases) {
      const ReferenceLease lease = ReferenceLease::fromStore(session_.store, base);
      rebuildBaseRecoveries(record_, &lease);
    } else {
      rebuildBaseRecoveries(record_, nullptr);
    }
  }

  void setValue(int slot, int c, float value) {
    // The block is a local copy, so the change counts only once it is put back into the record.
    RecoveryBlock block = record_.recovery(RK::BASE_LEASE, slot);
    block.setValue(c, value);
    record_.setRecovery(RK::BASE_LEASE, slot, block);
  }

  // ---------------------------------------------------------- the entries

  std::optional<int> marketRate(const PageResult& entry) const {
    return lists_.find(QuickList::MARKET_RATES, typedMnemonic(entry), kMarketRatesHeld());
  }
  // A market-rate mnemonic as its reference, or a typed number.
  std::optional<float> marketOrValue(const PageResult& entry) const {
    // The mnemonic is tried first, so a text that is both a known mnemonic and a number becomes
    // the reference. An entry that is neither gives no value, and the callers refuse it.
    if (const auto j = marketRate(entry)) return value_codes::referenceValue(*j);
    if (typedNumber(entry)) return static_cast<float>(entry.number);
    return std::nullopt;
  }

  int next(int field) const { return nextField(engine_, field); }

  float single(int n) const { return record_.leaseSingle(n); }
  void setSingle(int n, float value) { record_.setLeaseSingle(n, value); }

  // After an initial or step rent: the steps counted, the first step dated
  // at the lease begin when it has no date, a lone second step made the first.
  std::optional<int> rentEntered(int k, int field) {
    int following = next(field);
    // The integer division turns the rent's index into its step number: 1 gives 0 for the initial
    // rent, 4 gives 1 and 6 gives 2. The count is only ever raised here, so changing the initial
    // rent does not drop existing steps.
    const float steps = static_cast<float>(k / 3);
    if (steps > single(ls::kRentStepCount)) setSingle(ls::kRentStepCount, steps);
    if (single(ls::kRentStepCount) == 1.0f && single(ls::stepTime(1)) == 0.0f) {
      setSingle(ls::stepTime(1), record_.leaseBegin().encoded());
      // The cursor goes to the month of step 1, so the date just filled in can be corrected at
      // once.
      following = 22;
    }
    // A rent typed in field 27 with no steps before it sets the count to 2 while both dates are 0.
    // The rent then moves into step 1 and the count falls back to 1.
    if (single(ls::kRentStepCount) == 2.0f && single(ls::stepTime(1)) == 0.0f && single(ls::stepTime(2)) == 0.0f) {
      moveSecondStepUp();
    }
    return following;
  }

  // Step 2 is copied before it is cleared. When there is no second step the copied zeros wipe step
  // 1, which is how deleting a single step works. The count stops at 0.
  void moveSecondStepUp() {
    setSingle(ls::stepTime(1), single(ls::stepTime(2)));
    setSingle(ls::stepRent(1), single(ls::stepRent(2)));
    setSingle(ls::stepTime(2), 0.0f);
    setSingle(ls::stepRent(2), 0.0f);
    setSingle(ls::kRentStepCount, std::max(0.0f, single(ls::kRentStepCount) - 1.0f));
  }

  // The month or the year of a step's date (year.month).
  std::optional<int> stepDate(int step, bool month, const PageResult& entry, int field) {
    const int value = static_cast<int>(entry.number);
    const int at = ls::stepTime(step);
    // Only the typed half of the date changes. A step without a date takes the other half from the
    // lease begin: with a lease from 95.06, typing month 9 gives 95.09, and typing year 97 after
    // that gives 97.09.
    const value_codes::WholeAndHundredths date = value_codes::splitHundredths(single(at));
    const bool dated = single(at) != 0.0f;
    if (month) {
      if (value < 1 || value > 12) return std::nullopt;
      const int year = dated ? date.whole : record_.leaseInt(li::kBeginYear);
      setSingle(at, value_codes::YearMonth{year, value}.encoded());
    } else {
      // The year must lie within the lease's begin and end years, both included.
      if (value < record_.leaseInt(li::kBeginYear) || value > record_.leaseInt(li::kEndYear)) return std::nullopt;
      const int monthOf = dated ? date.hundredths : record_.leaseInt(li::kBeginMonth);
      setSingle(at, value_codes::YearMonth{value, monthOf}.encoded());
    }
    return next(field);
  }

  // Returns the field to go to next, or nothing when the entry is refused. Refusals come before
  // the first write, so a refused entry leaves the record as it was. An entry that depends on a
  // missing recovery returns the field where that recovery is started.
  std::optional<int> take(const PageResult& entry) {
    const int field = entry.field;
    const double v = entry.number;
    const std::string text = entry.entered();
    const char first = text.empty() ? ' ' : text[0];
    switch (field) {
      case 1:
        record_.setName(text);
        // Name, suite, begin month and begin year raise this flag in the entry state, which is
        // handed to saveTenantFromPage along with the record.
        entry_.keys_changed = true;
        return next(field);
      case 2:
        record_.setSuite(text);
        entry_.keys_changed = true;
        return next(field);
      case 3:
        if (v <= 0) return std::nullopt;
        setSingle(ls::kSquareFootage, static_cast<float>(v));
        return next(field);
      case 4:
      case 6:
        if (v < 1 || v > 12) return std::nullopt;
        record_.setLeaseInt(field == 4 ? li::kBeginMonth : li::kEndMonth, static_cast<int>(v));
        // The flag is combined with its old value, so entering the end month does not clear a
        // change already noted.
        entry_.keys_changed = entry_.keys_changed || field == 4;
        return next(field);
      case 5:
        // The lease must begin before the analysis ends: with a start in 95 and 10 years, 104 is
        // the last year accepted.
        if (v <= 70 || v >= state_.start_year() + state_.analysis_years()) return std::nullopt;
        record_.setLeaseInt(li::kBeginYear, static_cast<int>(v));
        entry_.keys_changed = true;
        return next(field);
      case 7:
        if (v < state_.start_year() || v < record_.leaseInt(li::kBeginYear)) return std::nullopt;
        record_.setLeaseInt(li::kEndYear, static_cast<int>(v));
        return next(field);
      case 8:
      case 9:
        record_.setLeaseInt(li::kVacancyAllowance, field == 8 ? 1 : 0);
        return next(field);
      case 10:
      case 11: {
        if (v < 1 || v > kBaseLeases) return std::nullopt;
        const int k = static_cast<int>(v);
        if (field == 10) {
          record_.setLeaseInt(li::kQuickModeFirst, k);
          // The template is applied at once, and its global recoveries go ahead of the tenant's
          // own, so the redraw must find the expense shares by method and not by their former
          // slots.
          applyBaseReferenceLease(record_, ReferenceLease::fromStore(session_.store, k));
        } else {
          record_.setLeaseInt(li::kQuickModeSecond, k);
          applyRenewalReferenceLease(record_, ReferenceLease::fromStore(session_.store, k + kBaseLeases));
        }
        return next(field);
      }
      case 15:
      case 16: {
        const auto expense = lists_.find(QuickList::EXPENSES, typedMnemonic(entry), state_.expense_count());
        if (!expense) return std::nullopt;
        const std::string name = lists_.entry(QuickList::EXPENSE_NAMES, *expense);
        // Choosing another expense for an existing share replaces its number and name but keeps
        // its area and base entries.
        if (const auto slot = expenseRecovery(field - 14)) {
          setValue(*slot, 1, static_cast<float>(*expense));
          record_.setRecoveryName(RK::BASE_LEASE, *slot, name);
        } else {
          // A new share starts with base code 3, shown as R. If field 16 is filled while there is
          // no first share, the new recovery is itself the first one, and the redraw shows it in
          // field 15.
          RecoveryBlock block;
          block.setValue(0, static_cast<float>(RecoveryMethod::EXPENSE_SHARE));
          block.setValue(1, static_cast<float>(*expense));
          block.setValue(2, 1.0f);
          block.setValue(3, 3.0f);
          if (!addRecovery(block, name)) return std::nullopt;
        }
        return next(field);
      }
      case 17:
      case 18: {
        const auto slot = expenseRecovery(field - 16);
        // Without a share the cursor goes back to its expense: 17 leads to 15 and 18 to 16. Fields
        // 19 and 20 do the same with a distance of 4.
        if (!slot) return field - 2;
        // Both branches write value 5 along with value 2. Changing from a typed number to an area
        // measure without resetting value 5 would show the measure's number as a plain figure.
        if (const auto area = lists_.find(QuickList::AREA_MEASURES, typedMnemonic(entry), kAreaMeasures)) {
          setValue(*slot, 2, static_cast<float>(*area));
          setValue(*slot, 5, 0.0f);
        } else if (typedNumber(entry) && v != 0 && v <= 150) {
          setValue(*slot, 2, static_cast<float>(v));
          setValue(*slot, 5, 1.0f);
        } else {
          return std::nullopt;
        }
        return next(field);
      }
      case 19:
      case 20: {
        const auto slot = expenseRecovery(field - 18);
        if (!slot) return field - 4;
        if (first == 'R') {
          setValue(*slot, 3, 3.0f);
          setValue(*slot, 4, 0.0f);
        } else if (first == 'C') {
          setValue(*slot, 3, 4.0f);
          setValue(*slot, 4, 0.0f);
        } else if (typedNumber(entry) && v > 0) {
          // The size of the number picks the code: 250 is stored with code 0, while 50 and exactly
          // 100 get code 1. The page shows the number either way.
          setValue(*slot, 3, v > 100 ? 0.0f : 1.0f);
          setValue(*slot, 4, static_cast<float>(v));
        } else {
          return std::nullopt;
        }
        return next(field);
      }
      case 21:
      case 24:
      case 27: {
        const auto rent = marketOrValue(entry);
        if (!rent) return std::nullopt;
        // These are the indexes of the initial rent and the two step rents. They must agree with
        // the stepRent positions that drawValues reads, and rentEntered derives the step number
        // from them.
        const int k = field == 21 ? 1 : field == 24 ? 4 : 6;
        setSingle(k, *rent);
        return rentEntered(k, field);
      }
      case 22:
      case 23:
        return stepDate(1, field == 22, entry, field);
      case 25:
      case 26:
        return stepDate(2, field == 25, entry, field);
      case 28:
        if (!typedNumber(entry)) return std::nullopt;
        setSingle(ls::kFreeRentMonths, static_cast<float>(v));
        return next(field);
      case 29: {
        const auto sales = marketOrValue(entry);
        if (!sales) return std::nullopt;
        setSingle(ls::kInitialSales, *sales);
        // A sales figure makes the tenant retail, with its growth tied to market rate 4 and one
        // overage tier. Later entries in field 40 then take the retail branch.
        record_.setLeaseInt(li::kTenantType, static_cast<int>(TenantType::RETAIL));
        setSingle(ls::kSalesGrowth, value_codes::referenceValue(4));
        setSingle(ls::kOverageTierCount, 1.0f);
        // A term length of 0 means there are no renewals to adjust. Otherwise the rent settings
        // match those takeMarketRateOfSpace gives a retail tenant, and a rent already set is kept;
        // only an empty one is pointed at market rate 1.
        if (record_.renewal(0, ra::kTermLength) != 0.0f) {
          record_.setRenewal(0, ra::kRentMethod, 3.0f);
          record_.setRenewal(2, ra::kRentMethod, 100.0f);
          record_.setRenewal(3, ra::kRentMethod, 100.0f);
          if (record_.renewal(1, ra::kRentMethod) == 0.0f) record_.setRenewal(1, ra::kRentMethod, -1.0f);
        }
        return next(field);
      }
      case 30:
        if (first == 'N') {
          setSingle(ls::kBreakpointMethod, 1.0f);
          setSingle(ls::kInitialBreakpoint, 0.0f);
        } else if (typedNumber(entry) && v == 0) {
          setSingle(ls::kBreakpointMethod, 3.0f);
          setSingle(ls::kInitialBreakpoint, 0.0f);
        } else if (typedNumber(entry)) {
          setSingle(ls::kBreakpointMethod, 2.0f);
          setSingle(ls::kInitialBreakpoint, static_cast<float>(v));
        } else {
          return std::nullopt;
        }
        return next(field);
      case 31:
        if (v == 0) return std::nullopt;
        setSingle(ls::overagePercent(1), static_cast<float>(v));
        return next(field);
      default:
        break;
    }
    // The recovery and market rate fields have their own handlers. A field with no handler changes
    // nothing and passes the cursor on.
    if (field >= 32 && field <= 36) return takeCpi(entry);
    if (field >= 37 && field <= 39) return takeRateAdjustment(entry);
    if (field == 40) return takeMarketRateOfSpace(entry);
    return next(field);
  }

  std::optional<int> takeCpi(const PageResult& entry) {
    const int field = entry.field;
    const double v = entry.number;
    auto slot = recoveryOf(RecoveryMethod::CPI_RENTAL_ADJUSTMENT);
    if (field == 32) {
      // An existing adjustment changes only in value 2, so its cap, base and other entries survive
      // a new figure.
      if (slot) {
        setValue(*slot, 2, static_cast<float>(v));
        return next(field);
      }
      RecoveryBlock block;
      block.setValue(0, static_cast<float>(RecoveryMethod::CPI_RENTAL_ADJUSTMENT));
      block.setValue(1, static_cast<float>(kCpiIndexMarketRate));
      block.setValue(2, static_cast<float>(v));
      block.setValue(4, 100.0f);
      std::string name(kCpiName);
      // Four characters are replaced whatever the mnemonic's length, so the name keeps its 18
      // characters only with a four-character mnemonic.
      name.replace(14, 4, lists_.entry(QuickList::MARKET_RATES, kCpiIndexMarketRate));
      if (!addRecovery(block, name)) return std::nullopt;
      return next(field);
    }
    // The CPI adjustment's other values need the adjustment itself.
    if (!slot) return 32;
    switch (field) {
      case 33:
        setValue(*slot, 6, static_cast<float>(v));
        // Value 7 is set together with value 6 here and is not shown on the page.
        setValue(*slot, 7, 3.0f);
        break;
      case 34:
        if (v == 0) return std::nullopt;
        setValue(*slot, 4, static_cast<float>(v));
        break;
      case 35: {
        const auto base = marketOrValue(entry);
        if (!base) return std::nullopt;
        setValue(*slot, 3, *base);
        break;
      }
      default:
        setValue(*slot, 5, static_cast<float>(v * 12.0));
        break;
    }
    return next(field);
  }

  std::optional<int> takeRateAdjustment(const PageResult& entry) {
    const int field = entry.field;
    const auto slot = recoveryOf(RecoveryMethod::RATES_IN_COMBINATION);
    if (field == 37) {
      const auto rate = marketOrValue(entry);
      // A zero first rate is refused, as is a zero in field 39, while field 38 accepts zero. The
      // whole adjustment is removed with Del on field 37.
      if (!rate || *rate == 0.0f) return std::nullopt;
      if (slot) {
        setValue(*slot, 3, *rate);
        return next(field);
      }
      RecoveryBlock block;
      block.setValue(0, static_cast<float>(RecoveryMethod::RATES_IN_COMBINATION));
      block.setValue(2, 15000.0f);  // line 1 adds, line 2 stops
      block.setValue(3, *rate);
      if (!addRecovery(block, kRateName)) return std::nullopt;
      return next(field);
    }
    if (!slot) return 37;
    if (field == 38) {
      const auto second = marketOrValue(entry);
      if (!second) return std::nullopt;
      setValue(*slot, 4, *second);
    } else {
      if (entry.number == 0) return std::nullopt;
      setValue(*slot, 8, static_cast<float>(entry.number));
    }
    return next(field);
  }

  std::optional<int> takeMarketRateOfSpace(const PageResult& entry) {
    // A mnemonic makes both the space's rate and the renewal rent refer to the same market rate,
    // so the two stay in step. A typed number takes the other path below and is stored in both
    // places as an amount.
    if (const auto j = marketRate(entry)) {
      const float reference = value_codes::referenceValue(*j);
      setSingle(ls::kMarketRate, reference);
      record_.setRenewal(1, ra::kRentMethod, reference);
      record_.setRenewal(4, ra::kRentMethod, 0.0f);
      if (record_.isRetail()) {
        record_.setRenewal(0, ra::kRentMethod, 3.0f);
        record_.setRenewal(2, ra::kRentMethod, 100.0f);
        record_.setRenewal(3, ra::kRentMethod, 100.0f);
      } else {
        record_.setRenewal(0, ra::kRentMethod, 1.0f);
      }
      return next(entry.field);
    }
    if (!typedNumber(entry) || entry.number == 0) return std::nullopt;
    const float amount = static_cast<float>(entry.number);
    setSingle(ls::kMarketRate, amount);
    // A typed amount needs growth, which is tied to market rate 1 through the reference -1, both
    // here and in entry 4 of the renewal rent.
    setSingle(ls::kMarketRateGrowth, -1.0f);
    record_.setRenewal(0, ra::kRentMethod, 2.0f);
    record_.setRenewal(1, ra::kRentMethod, amount);
    record_.setRenewal(4, ra::kRentMethod, -1.0f);
    // Entries 2 and 3 are cleared so that the 100s of an earlier retail setting do not stay
    // behind.
    record_.setRenewal(2, ra::kRentMethod, 0.0f);
    record_.setRenewal(3, ra::kRentMethod, 0.0f);
    return next(entry.field);
  }

  // ------------------------------------------------------------- Del

  void remove(int field) {
    switch (field) {
      case 10:
        // The reference is cleared before the rebuild, which reads it and so drops the global
        // recoveries while keeping the tenant's own.
        record_.setLeaseInt(li::kQuickModeFirst, 0);
        rebuild();
        break;
      case 11:
        record_.setLeaseInt(li::kQuickModeSecond, 0);
        // The zero term length also tells the sales entry in field 29 that there are no renewal
        // rents to set.
        record_.setRenewal(0, ra::kTermLength, 0.0f);
        record_.setLeaseInt(li::kRenewalTermCount, 0);
        break;
      case 15:
      case 16:
        // When the first share is removed the second becomes the first, so its expense appears in
        // field 15 after the redraw.
        removeRecovery(expenseRecovery(field - 14));
        break;
      case 32:
        removeRecovery(recoveryOf(RecoveryMethod::CPI_RENTAL_ADJUSTMENT));
        break;
      case 37:
        removeRecovery(recoveryOf(RecoveryMethod::RATES_IN_COMBINATION));
        break;
      case 25:
        setSingle(ls::stepTime(2), 0.0f);
        setSingle(ls::stepRent(2), 0.0f);
        // The count is capped at 1 rather than set to it: 2 becomes 1, and a tenant without steps
        // stays at 0.
        setSingle(ls::kRentStepCount, std::min(1.0f, single(ls::kRentStepCount)));
        break;
      default:
        // Step 1 goes; a second step takes its place.
        if (field >= 17) moveSecondStepUp();
        break;
    }
  }

  Session& session_;
  SharedState& state_;
  ReferenceLists& lists_;
  TenantEntryState& entry_;
  TenantRecord& record_;
  ScreenPageEngine engine_;
};

}  // namespace

TenantRecord newQuickTenant(SharedState& state) {
  TenantRecord record;
  // The clamp keeps an unset start month of 0 from giving the lease a month outside 1 to 12.
  const int startMonth = std::clamp<int>(state.start_month(), 1, 12);
  record.setLeaseBegin({state.start_year(), startMonth});
  // With a start in month 4 of 95 and 10 years, the lease runs from 4/95 to 3/104. A start in
  // January has no earlier month in that year, so it ends in month 12 of the same last year.
  record.setLeaseEnd({state.start_year() + state.analysis_years() - 1, startMonth == 1 ? 12 : startMonth - 1});
  record.setLeaseSingle(ls::kSquareFootage, 1000.0f);
  record.setLeaseSingle(ls::kMarketRate, value_codes::referenceValue(1));
  record.setLeaseInt(li::kTenantType, static_cast<int>(TenantType::OFFICE));
  record.setLeaseSingle(ls::kMinimumRentForm, 2.0f);
  record.setLeaseSingle(ls::kRentStepCount, 0.0f);
  return record;
}

TenantPageOutcome runTenantPage(Session& session, QuickWork& work, TenantEntryState& entry, TenantRecord& record) {
  return TenantPage(session, work, entry, record).run();
}

}  // namespace lr::quick_mode
