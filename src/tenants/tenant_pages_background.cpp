// Tenant Background Data: the first page of every tenant.
#include <algorithm>
#include <cmath>
#include <span>

#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

constexpr int kImage = 1;
constexpr int kFieldTableRecord = 1;
constexpr int kFieldCount = 20;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 13, 14};

// Where " Credit" replaces "Vacancy" when the vacancy item is a credit loss.
constexpr int kCreditRow = 18;
constexpr int kCreditColumn = 22;
constexpr int kCodeNameOffset = 6;  // the code's name, from the code field's column
constexpr int kMostLeaseMonths = 999;
// The begin year must lie between both limits. The end year has only the upper one, because 0 is
// taken there as no end.
constexpr int kEarliestYear = 67;
constexpr int kLatestYear = 189;

// The values are the engine's field numbers and run without gaps from 1 to kFieldCount, which the
// drawing loop relies on. The order inside a group matters too: the tenant type is stored as the
// field minus OFFICE, so RESIDENTIAL becomes 2.
enum Field : int {
  OFFICE = 1,
  RETAIL = 2,
  RESIDENTIAL = 3,
  NAME = 4,
  SUITE = 5,
  SQUARE_FEET = 6,
  BEGIN_MONTH = 7,
  BEGIN_YEAR = 8,
  END_MONTH = 9,
  END_YEAR = 10,
  ALTERNATE_AREA = 11,
  PRIMARY_CODE = 12,
  SECONDARY_CODE = 13,
  MARKET_RATE = 14,
  MARKET_RATE_GROWTH = 15,
  SUBJECT_TO_VACANCY = 16,
  NOT_SUBJECT_TO_VACANCY = 17,
  RENT_PER_LEASE_YEAR = 18,
  RENT_WITH_STEPS = 19,
  LEASE_TERM = 20,
};

// A month of a lease that is set: the month 1..12 and a year.
bool isSet(YearMonth date) { return date.validMonth() && date.year > 0; }

// The lease end against the begin: fine unless both are known and the end
// comes first. An end whose month is not known yet compares by its year.
bool endNotBeforeBegin(YearMonth begin, YearMonth end) {
  // Month and year are typed separately, so a half-filled begin or a missing end year gives
  // nothing to compare and passes.
  if (end.year == 0 || !isSet(begin)) return true;
  // With a begin of 6/95 and no end month, end year 95 passes and 94 does not.
  if (!end.validMonth()) return end.year >= begin.year;
  // Equal months pass, which gives a lease of one month.
  return end.monthCount() >= begin.monthCount();
}

// Runs the page as a loop over the tenant record. Each entry goes through take, which has store
// check it and write it to the record, then repaints the field from the record, so the screen
// shows what is stored and not what was typed. The lease term has no stored value of its own: it
// is worked out from begin and end, and typing it sets the end.
class BackgroundPage {
 public:
  explicit BackgroundPage(TenantInput& input)
      : input_(input), session_(input.session), state_(input.session.state), record_(input.record) {}

  // Actions that neither leave the page nor enter a value are ignored and the engine runs again.
  // The record is marked changed before anything is typed, so just visiting the page counts as a
  // change.
  PageMove show() {
    record_.markChanged();
    draw();
    for (;;) {
      const PageResult result = input_.engine.run();
      if (const auto move = leavingMove(result.action)) return *move;
      if (result.action == PageAction::RENEWALS) return PageMove::OPTION_PAGE;
      if (result.action == PageAction::ENTERED) take(result);
    }
  }

 private:
  bool optionRecord() const { return record_.hasStatus(TenantRecordStatus::OPTION_RECORD); }
  bool updating() const { return state_.entry_mode() == mode::UPDATE_ENTRY; }
  ScreenPageEngine& engine() { return input_.engine; }

  // The order matters: the fields are loaded before their required marks are cleared, and the
  // image is painted before the " Credit" text and the values that go on top of it.
  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::BACKGROUND).title);
    engine().loadPage(imagePageParameters(kImage, kFieldTableRecord, 1, kFieldCount, kHelpPages));
    clearRequiredOfFilledFields();
    engine().paintImage(kImage);
    if (input_.settings.vacancyIsCreditLoss) session_.screen().printAt(kCreditRow, kCreditColumn, " Credit");
    for (int field = 1; field <= kFieldCount; ++field) showValue(field);
  }

  // A page shown again holds the values entered before: only the fields
  // still empty are required.
  void clearRequiredOfFilledFields() {
    // This can lift a requirement but never sets one, so an empty field keeps what loadPage gave
    // it.
    const auto filled = [&](int field, bool hasValue) {
      if (hasValue) engine().clearRequired(field);
    };
    filled(NAME, !withoutTrailingBlanks(record_.name()).empty());
    filled(SUITE, !withoutTrailingBlanks(record_.suite()).empty());
    filled(SQUARE_FEET, record_.squareFootage() > 0.0f);
    filled(BEGIN_MONTH, record_.leaseBegin().validMonth());
    filled(BEGIN_YEAR, record_.leaseBegin().year != 0);
    filled(END_MONTH, record_.leaseEnd().validMonth());
    filled(END_YEAR, record_.leaseEnd().year != 0);
    // The two rent boxes answer one question, so a form of 1 or 2 satisfies both. With another
    // value both stay required.
    const float form = record_.leaseSingle(lease_single::kMinimumRentForm);
    filled(RENT_PER_LEASE_YEAR, form == 1.0f || form == 2.0f);
    filled(RENT_WITH_STEPS, form == 1.0f || form == 2.0f);
  }

  // ------------------------------------------------------------- showing

  std::string numberOrFill(float value, std::string_view amountTemplate) {
    // Zero stands for not entered and gives an empty text, so an unset month appears as an empty
    // field and not as 0.
    return value == 0.0f ? std::string() : formatTemplate(amountTemplate, value);
  }

  void showValue(int field) {
    switch (field) {
      case OFFICE:
      case RETAIL:
      case RESIDENTIAL:
        // Type 0 marks OFFICE and type 2 marks RESIDENTIAL, the reverse of the subtraction in
        // store.
        markGroupBox(input_, OFFICE, RESIDENTIAL, OFFICE + record_.leaseInt(lease_int::kTenantType));
        break;
      case NAME:
        // A name of nothing but blanks is passed on as an empty text, so it is treated like one
        // that was never entered.
        showField(input_, NAME, withoutTrailingBlanks(record_.name()).empty() ? "" : record_.name());
        break;
      case SUITE:
        showField(input_, SUITE, withoutTrailingBlanks(record_.suite()).empty() ? "" : record_.suite());
        break;
      case SQUARE_FEET:
        showField(input_, SQUARE_FEET, numberOrFill(record_.squareFootage(), "#########"));
        break;
      case BEGIN_MONTH:
        showField(input_, BEGIN_MONTH, numberOrFill(record_.leaseInt(lease_int::kBeginMonth), "##"));
        break;
      case BEGIN_YEAR:
        showField(input_, BEGIN_YEAR, numberOrFill(record_.leaseInt(lease_int::kBeginYear), "###"));
        break;
      case END_MONTH:
        showField(input_, END_MONTH, numberOrFill(record_.leaseInt(lease_int::kEndMonth), "##"));
        break;
      case END_YEAR:
        showField(input_, END_YEAR, numberOrFill(record_.leaseInt(lease_int::kEndYear), "###"));
        break;
      case ALTERNATE_AREA:
        showField(input_, ALTERNATE_AREA, numberOrFill(record_.leaseSingle(lease_single::kAlternateArea), "########"));
        break;
      case PRIMARY_CODE:
        showCode(PRIMARY_CODE, lease_int::kPrimaryClass, state_.primary_class_count(), input_.settings.primaryNumbers,
                 input_.settings.primaryNames);
        break;
      case SECONDARY_CODE:
        showCode(SECONDARY_CODE, lease_int::kSecondaryClass, state_.secondary_class_count(),
                 input_.settings.secondaryNumbers, input_.settings.secondaryNames);
        break;
      case MARKET_RATE: {
        const float rate = record_.leaseSingle(lease_single::kMarketRate);
        // The stored single holds either an amount or a reference into a list, and the kit
        // function turns both into text. Zero is caught first and left empty.
        showField(input_, MARKET_RATE,
                  rate == 0.0f ? "" : amountOrReferenceText(session_, rate, kMarketRateList, 9, rentTemplate(state_)));
        break;
      }
      case MARKET_RATE_GROWTH: {
        const float growth = record_.leaseSingle(lease_single::kMarketRateGrowth);
        showField(input_, MARKET_RATE_GROWTH,
                  growth == 0.0f ? "" : amountOrReferenceText(session_, growth, kGrowthRateList, 6, "###.##"));
        break;
      }
      case SUBJECT_TO_VACANCY:
      case NOT_SUBJECT_TO_VACANCY:
        // Any stored value other than 1 marks the second box, so one of the two is marked even on
        // an untouched record.
        markGroupBox(input_, SUBJECT_TO_VACANCY, NOT_SUBJECT_TO_VACANCY,
                     record_.leaseInt(lease_int::kVacancyAllowance) == 1 ? SUBJECT_TO_VACANCY : NOT_SUBJECT_TO_VACANCY);
        break;
      case RENT_PER_LEASE_YEAR:
      case RENT_WITH_STEPS: {
        const float form = record_.leaseSingle(lease_single::kMinimumRentForm);
        // 0 is not a field of this group. It is passed while no form has been chosen.
        markGroupBox(input_, RENT_PER_LEASE_YEAR, RENT_WITH_STEPS,
                     form == 1.0f   ? RENT_PER_LEASE_YEAR
                     : form == 2.0f ? RENT_WITH_STEPS
                                    : 0);
        break;
      }
      case LEASE_TERM:
        showLeaseLength();
        break;
      default:
        break;
    }
  }

  // A classification code: its number and name, " N/A " when the project
  // has no such codes.
  void showCode(int field, int leaseInt, int count, std::span<const std::int16_t> numbers,
                std::span<const std::string> names) {
    const FieldDescriptor d = engine().descriptor(field);
    Screen& screen = session_.screen();
    // The name area is blanked first, since a shorter name, or none, would leave part of the
    // previous one on the screen.
    screen.printAt(d.row, d.column + kCodeNameOffset, std::string(tenant_layout::kNameWidth, ' '));
    if (count <= 0) {
      screen.printAt(d.row, d.column - 1, " N/A ");
      return;
    }
    // The record holds a position in the project's table counted from 1, not the code number. With
    // numbers 10, 20, 30 an entry of 2 shows 20 and the second name, so both tables must keep the
    // same order and length.
    const int entry = record_.leaseInt(leaseInt);
    // 0 means no code. A position past the end of the table is shown as empty as well, which keeps
    // the lookup below within bounds.
    if (entry < 1 || entry > static_cast<int>(numbers.size())) {
      showField(input_, field, "");
      return;
    }
    const auto index = static_cast<std::size_t>(entry - 1);
    showField(input_, field, formatTemplate("#####", numbers[index]));
    screen.printAt(d.row, d.column + kCodeNameOffset, names[index]);
  }

  // The months from the lease begin to its end, both counted.
  void showLeaseLength() {
    const YearMonth begin = record_.leaseBegin();
    const YearMonth end = record_.leaseEnd();
    if (!isSet(begin) || !isSet(end) || end.monthCount() < begin.monthCount()) {
      showField(input_, LEASE_TERM, "");
      return;
    }
    // From 3/95 to 2/98 the difference is 35 months, and counting both ends gives 36. The cap
    // keeps the result within the three digits of the template.
    const int months = std::min(end.monthCount() - begin.monthCount() + 1, kMostLeaseMonths);
    showField(input_, LEASE_TERM, formatTemplate("###", months));
  }

  // ------------------------------------------------------------- taking

  void take(const PageResult& result) {
    // The field is repainted even after a refusal, which puts the stored value back over the typed
    // one. The term is redone each time because begin and end entries change it.
    const int field = result.field;
    const bool taken = store(field, result);
    showValue(field);
    showLeaseLength();
    if (!taken) return;  // the field keeps its value and the cursor
    engine().clearRequired(field);
    engine().setCurrentField(fieldAfter(engine(), field));
  }

  // Stores an entry; false when it is refused and the field keeps its value.
  bool store(int field, const PageResult& result) {
    // The number is clamped before rounding so that a huge entry still fits an int: 1000000
    // becomes 32767, which the month and year checks then refuse. Text fields ignore this value.
    const int whole = static_cast<int>(std::lround(std::clamp(result.number, -32768.0, 32767.0)));
    switch (field) {
      case OFFICE:
      case RETAIL:
      case RESIDENTIAL:
        // An option period keeps the type of its lease.
        if (!optionRecord()) record_.setLeaseInt(lease_int::kTenantType, field - OFFICE);
        return true;
      case NAME:
        record_.setName(result.entered());
        // Name, suite and lease begin each raise keys_changed when stored; the other fields leave
        // it alone.
        input_.entry.keys_changed = true;
        return true;
      case SUITE:
        record_.setSuite(result.entered());
        input_.entry.keys_changed = true;
        return true;
      case SQUARE_FEET:
        // Written as a negation so that a value that is not a number is refused along with zero
        // and negatives.
        if (!(result.number > 0.0)) return false;
        record_.setLeaseSingle(lease_single::kSquareFootage, static_cast<float>(result.number));
        return true;
      case BEGIN_MONTH:
        // The typed half is joined with the stored other half, which may still be 0. Just the
        // typed half is checked for range here.
        return storeBegin(YearMonth{record_.leaseBegin().year, whole}, whole >= 1 && whole <= 12);
      case BEGIN_YEAR:
        return storeBegin(YearMonth{whole, record_.leaseBegin().month}, whole >= kEarliestYear && whole <= kLatestYear);
      case END_MONTH:
        return storeEnd(YearMonth{record_.leaseEnd().year, whole}, whole >= 1 && whole <= 12);
      case END_YEAR:
        // Year 0 is accepted and removes the end year, while an end month of 0 is refused.
        return storeEnd(YearMonth{whole, record_.leaseEnd().month}, whole >= 0 && whole <= kLatestYear);
      case ALTERNATE_AREA:
        record_.setLeaseSingle(lease_single::kAlternateArea, static_cast<float>(result.number));
        return true;
      case PRIMARY_CODE:
        return storeCode(lease_int::kPrimaryClass, whole, state_.primary_class_count(), input_.settings.primaryNumbers);
      case SECONDARY_CODE:
        return storeCode(lease_int::kSecondaryClass, whole, state_.secondary_class_count(),
                         input_.settings.secondaryNumbers);
      case MARKET_RATE:
        return storeAmountOrReference(lease_single::kMarketRate, result, kMarketRateList);
      case MARKET_RATE_GROWTH:
        return storeAmountOrReference(lease_single::kMarketRateGrowth, result, kGrowthRateList);
      case SUBJECT_TO_VACANCY:
      case NOT_SUBJECT_TO_VACANCY:
        record_.setLeaseInt(lease_int::kVacancyAllowance, field == SUBJECT_TO_VACANCY ? 1 : 0);
        return true;
      case RENT_PER_LEASE_YEAR:
      case RENT_WITH_STEPS:
        storeRentForm(field == RENT_PER_LEASE_YEAR ? 1.0f : 2.0f);
        // take clears the requirement of the entered box alone, so the other box of the pair has
        // to be released here.
        engine().clearRequired(RENT_PER_LEASE_YEAR);
        engine().clearRequired(RENT_WITH_STEPS);
        return true;
      case LEASE_TERM:
        return storeLeaseTerm(whole);
      default:
        return false;
    }
  }

  bool storeBegin(YearMonth begin, bool inRange) {
    if (!inRange) return false;
    // The stored end is checked only when updating. In other modes a begin later than the end is
    // stored, and the lease term then shows empty until the dates agree.
    if (updating() && !endNotBeforeBegin(begin, record_.leaseEnd())) return false;
    record_.setLeaseBegin(begin);
    input_.entry.keys_changed = true;
    return true;
  }

  bool storeEnd(YearMonth end, bool inRange) {
    // Unlike the begin, the end is compared in every mode. With a begin of 6/95, an end month of 5
    // is refused while the end year is 95.
    if (!inRange || !endNotBeforeBegin(record_.leaseBegin(), end)) return false;
    record_.setLeaseEnd(end);
    return true;
  }

  // The entry whose code number was typed; 0 clears the code. An option
  // period keeps the codes of its lease.
  bool storeCode(int leaseInt, int typed, int count, std::span<const std::int16_t> numbers) {
    if (optionRecord()) return false;
    // Handled ahead of the search, so clearing works even when the project has no codes.
    if (typed == 0) {
      record_.setLeaseInt(leaseInt, 0);
      return true;
    }
    // The project's count and the table size both limit the search, and a negative count becomes
    // 0.
    const int entries = std::clamp(count, 0, static_cast<int>(numbers.size()));
    for (int n = 1; n <= entries; ++n) {
      if (numbers[static_cast<std::size_t>(n - 1)] == typed) {
        // The position is stored, not the typed number: 30 in a table of 10, 20, 30 is stored as
        // 3. If a number occurs twice, the first one wins.
        record_.setLeaseInt(leaseInt, n);
        return true;
      }
    }
    return false;
  }

  bool storeAmountOrReference(int single, const PageResult& result, int list) {
    const auto value = amountOrReferenceEntry(input_, result, list);
    if (!value) return false;
    record_.setLeaseSingle(single, *value);
    return true;
  }

  // The rent table means something else in the other form: changing the
  // form starts it afresh.
  void storeRentForm(float form) {
    const float before = record_.leaseSingle(lease_single::kMinimumRentForm);
    // A first choice, or choosing the same form again, keeps the values. The loop clears every
    // single from the first to the last name inclusive, so a new single numbered between them
    // would be cleared too.
    if ((before == 1.0f || before == 2.0f) && before != form) {
      for (int n = lease_single::kRentYearCountOrInitialRent; n <= lease_single::kRentGrowth; ++n) {
        record_.setLeaseSingle(n, 0.0f);
      }
    }
    record_.setLeaseSingle(lease_single::kMinimumRentForm, form);
  }

  // The lease end from the begin and a number of months; it may not fall
  // before the analysis start.
  bool storeLeaseTerm(int months) {
    const YearMonth begin = record_.leaseBegin();
    // Without a full begin date there is nothing to count from, so the term is refused until month
    // and year are both in.
    if (!isSet(begin) || months < 1) return false;
    // One month less is added because the begin month counts itself: 36 months from 3/95 end in
    // 2/98.
    const YearMonth end = value_codes::monthsAfter(begin, months - 1);
    // Year and month are packed into one number so that they compare in date order: 2/98 becomes
    // 9802 and 1/97 becomes 9701. An end in the start month itself is allowed. Both limits are
    // tested before the record is touched.
    if (100 * end.year + end.month < 100 * state_.start_year() + state_.start_month()) return false;
    if (end.year > kLatestYear) return false;
    record_.setLeaseEnd(end);
    // The term has now filled the end fields, so they are no longer required. They are repainted
    // here because take repaints just the field that was typed in.
    engine().clearRequired(END_MONTH);
    engine().clearRequired(END_YEAR);
    showValue(END_MONTH);
    showValue(END_YEAR);
    return true;
  }

  // References into the caller's input: entries go straight to its record, with no separate save
  // or undo on leaving, and the input must outlive the page.
  TenantInput& input_;
  Session& session_;
  SharedState& state_;
  TenantRecord& record_;
};

}  // namespace

PageMove showBackgroundPage(TenantInput& input) { return BackgroundPage(input).show(); }

}  // namespace lr
