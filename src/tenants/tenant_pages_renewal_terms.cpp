// Tenant Renewal Term Parameters: the seven speculative renewal terms.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

using namespace tenant_page_kit;
using value_codes::YearMonth;

constexpr int kImage = 14;
constexpr int kFieldTableRecord = 14;
constexpr int kFieldCount = 8;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 11, 0};
constexpr int kTerms = tenant_layout::kRenewalColumns;
// The end of the underlying lease, written over the image (whose row 5
// also serves the search and replace facility).
constexpr int kLeaseEndRow = 5;
constexpr int kLeaseEndLabelColumn = 3;
constexpr std::string_view kLeaseEndLabel = "Underlying Lease ends ";
constexpr int kLeaseEndColumn = 25;
constexpr int kLastImageColumn = 65;

// The numbers double as positions: fieldOf() reads termFields_ at the number less one, so they
// must follow the order of the field table. Each yes/no pair is two fields for one attribute.
enum Field : int {
  LENGTH = 1,
  VACANT_MONTHS = 2,
  SQUARE_FEET = 3,
  FREE_RENT = 4,
  COMMISSIONS_YES = 5,
  COMMISSIONS_NO = 6,
  ALTERATIONS_YES = 7,
  ALTERATIONS_NO = 8,
};

// The attributes that belong to one term; the others of the renewal block
// hold the renewal rent and sales parameters.
constexpr std::array<int, 7> kTermAttributes{
    renewal_attribute::kTermLength,     renewal_attribute::kVacantMonths, renewal_attribute::kSquareFootage,
    renewal_attribute::kWentToMarket,   renewal_attribute::kAlterations,  renewal_attribute::kCommissions,
    renewal_attribute::kFreeRentMonths,
};

constexpr int kMostYears = 40;
constexpr float kMostVacantMonths = 999.0f;
constexpr float kLeastReference = -32.0f;
constexpr float kMostSquareFeet = 999999.0f;
constexpr float kMostFreeMonths = 999.0f;

// A length years.months of at most 40 years.
bool validLength(float value) {
  // NaN is not below 0, so without the finite test it would go on to be decoded. Zero is a valid
  // length and means no term.
  if (!std::isfinite(value) || value < 0.0f) return false;
  const value_codes::Duration length = value_codes::decodeDuration(value);
  // The total is tested as well as the parts: 40 years 0 months is 480 months and passes, while 40
  // years 1 month has parts in range but totals 481.
  return length.years <= kMostYears && length.months >= 0 && length.months <= 11 &&
         length.totalMonths() <= 12 * kMostYears;
}

bool within(float value, float least, float most) { return std::isfinite(value) && value >= least && value <= most; }

// Edits the terms in place: an entry goes straight to the record, and the page keeps no copy to go
// back to. The engine holds the fields of one term at a time, the one in term_; the other rows are
// plain text from showTerm(). After a change, recountTerms(), showTerms() and moveToTerm() run in
// that order, so that the count, the rows and the active fields agree again.
class RenewalTermPage {
 public:
  explicit RenewalTermPage(TenantInput& input)
      : input_(input), session_(input.session), state_(input.session.state), record_(input.record) {}

  // The values are settled first, so that the count and the drawing work from values the page can
  // show. The loop ends only when leavingMove() gives a move.
  PageMove show() {
    settleValues();
    recountTerms();
    draw();
    for (;;) {
      const PageResult result = input_.engine.run();
      if (const auto move = leavingMove(result.action)) return *move;
      switch (result.action) {
        case PageAction::ENTERED:
          take(result);
          break;
        case PageAction::UP_FROM_PAGE:
          if (term_ > 1) moveToTerm(term_ - 1, result.field);
          break;
        case PageAction::DOWN_FROM_PAGE:
          if (term_ < kTerms && shown(term_ + 1)) moveToTerm(term_ + 1, result.field);
          break;
        case PageAction::INSERT:
          insertTerm();
          break;
        case PageAction::DELETE:
          deleteTerm();
          break;
        default:
          break;
      }
    }
  }

 private:
  // Terms count from 1 on this page and from 0 in the record; value() and setValue() make the
  // change between the two.
  float value(int term, int attribute) const { return record_.renewal(term - 1, attribute); }
  void setValue(int term, int attribute, float v) { record_.setRenewal(term - 1, attribute, v); }
  int rowOf(int term) const { return 6 + 2 * term; }

  // Values the page cannot show are cleared when it is entered, and so is
  // the computation's market flag unless it is 0 or 1.
  void settleValues() {
    for (int t = 1; t <= kTerms; ++t) {
      if (!validLength(value(t, renewal_attribute::kTermLength))) setValue(t, renewal_attribute::kTermLength, 0.0f);
      if (!within(value(t, renewal_attribute::kVacantMonths), 0.0f, kMostVacantMonths)) {
        setValue(t, renewal_attribute::kVacantMonths, 0.0f);
      }
      if (!within(value(t, renewal_attribute::kSquareFootage), kLeastReference, kMostSquareFeet)) {
        setValue(t, renewal_attribute::kSquareFootage, 0.0f);
      }
      if (!within(value(t, renewal_attribute::kFreeRentMonths), kLeastReference, kMostFreeMonths)) {
        setValue(t, renewal_attribute::kFreeRentMonths, 0.0f);
      }
      // NaN differs from both 0 and 1, so it is cleared too. The yes/no attributes need no such
      // step, as showTerm() takes whatever is not 0 as yes.
      const float market = value(t, renewal_attribute::kWentToMarket);
      if (market != 0.0f && market != 1.0f) setValue(t, renewal_attribute::kWentToMarket, 0.0f);
    }
  }

  // Counts the terms that have a length, not the place of the last: lengths of 5 years, none and 3
  // years give 2. Terms that are not shown count too, since their values stay in the record.
  void recountTerms() {
    int terms = 0;
    for (int t = 1; t <= kTerms; ++t) {
      if (value(t, renewal_attribute::kTermLength) != 0.0f) ++terms;
    }
    record_.setLeaseInt(lease_int::kRenewalTermCount, terms);
  }

  // Term t shows while it would begin within the analysis: after the lease
  // end and the earlier terms. The first term always shows.
  bool shown(int term) const {
    if (term == 1) return true;
    // With a 10-year analysis and a lease ending in its 36th month, term 1 begins 36 months in. At
    // 5 years it puts term 2 at 96, below 120 and so shown; another 5 years puts term 3 at 156,
    // and it is hidden. Vacant months are not added, and a term of length 0 pushes nothing back.
    int begins = record_.leaseEnd().monthCount() + 1;
    for (int t = 1; t < term; ++t)
      begins += value_codes::decodeDuration(value(t, renewal_attribute::kTermLength)).totalMonths();
    SharedState& state = state_;
    const int analysisEnd =
        YearMonth{state.start_year(), state.start_month()}.monthCount() + 12 * std::max<int>(state.analysis_years(), 0);
    return begins < analysisEnd;
  }

  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::RENEWAL_TERMS).title);
    PageParameters parameters = pageParameters();
    // The table has to be loaded before termFields_ can be taken from the engine, and the image
    // painted before the lease end and the terms are written over it. moveToTerm() comes last and
    // loads the table again on the row of term 1.
    input_.engine.loadPage(parameters);
    termFields_ = fieldTableOf(input_.engine);
    input_.engine.paintImage(kImage);
    const YearMonth end = record_.leaseEnd();
    session_.screen().printAt(kLeaseEndRow, kLeaseEndLabelColumn, kLeaseEndLabel);
    session_.screen().printAt(kLeaseEndRow, kLeaseEndColumn, formatTemplate("##/###", end.month, end.year));
    showTerms();
    moveToTerm(1, LENGTH);
  }

  static PageParameters pageParameters() {
    return imagePageParameters(kImage, kFieldTableRecord, 1, kFieldCount, kHelpPages);
  }

  // The fields of the page on the row of `term`; the cursor on `field`.
  void moveToTerm(int term, int field) {
    term_ = std::clamp(term, 1, kTerms);
    // The rows change in a copy, so termFields_ stays as loaded for the next move. Term 3, for
    // example, puts the eight fields on row 12.
    std::vector<FieldDescriptor> table = termFields_;
    for (FieldDescriptor& d : table) d.row = static_cast<std::int16_t>(rowOf(term_));
    PageParameters p = pageParameters();
    p.current_field = field;
    input_.engine.loadPage(p, std::move(table));
  }

  const FieldDescriptor& fieldOf(int field) const { return termFields_[static_cast<std::size_t>(field - 1)]; }

  // Goes over the whole list because a new length moves the start of the terms after it, which can
  // bring rows in or take them out. A cleared row loses its text, not its values.
  void showTerms() {
    for (int t = 1; t <= kTerms; ++t) {
      if (shown(t)) {
        showTerm(t);
      } else {
        session_.screen().clearRow(rowOf(t), 1, kLastImageColumn);
      }
    }
  }

  void showTerm(int term) {
    Screen& screen = session_.screen();
    const int row = rowOf(term);
    const float length = value(term, renewal_attribute::kTermLength);
    const value_codes::Duration duration = value_codes::decodeDuration(length);
    screen.printAt(
        row, fieldOf(LENGTH).column,
        length == 0.0f ? std::string("  none   ") : formatTemplate("##Yr ##Mo", duration.years, duration.months));
    screen.printAt(row, fieldOf(VACANT_MONTHS).column,
                   formatTemplate("###", value(term, renewal_attribute::kVacantMonths)));
    screen.printAt(row, fieldOf(SQUARE_FEET).column, squareFeetText(value(term, renewal_attribute::kSquareFootage)));
    screen.printAt(row, fieldOf(FREE_RENT).column,
                   amountOrReferenceText(session_, value(term, renewal_attribute::kFreeRentMonths), kMarketRateList,
                                         fieldOf(FREE_RENT).width, "####"));
    const bool commissions = value(term, renewal_attribute::kCommissions) != 0.0f;
    screen.setCell(row, fieldOf(COMMISSIONS_YES).column, commissions ? 'X' : ' ');
    screen.setCell(row, fieldOf(COMMISSIONS_NO).column, commissions ? ' ' : 'X');
    const bool alterations = value(term, renewal_attribute::kAlterations) != 0.0f;
    screen.setCell(row, fieldOf(ALTERATIONS_YES).column, alterations ? 'X' : ' ');
    screen.setCell(row, fieldOf(ALTERATIONS_NO).column, alterations ? ' ' : 'X');
  }

  // Above 100 the new square footage, else a percent; a growth rate by its mnemonic.
  std::string squareFeetText(float squareFeet) {
    const int width = fieldOf(SQUARE_FEET).width;
    // Exactly 100 is still a percent; 101 is printed as square feet. Negative values pass on to
    // the line below, which can show a reference.
    if (squareFeet > 100.0f) return rightAligned(formatTemplate("######", squareFeet), width);
    return amountOrReferenceText(session_, squareFeet, kGrowthRateList, width, "###.##");
  }

  void take(const PageResult& result) {
    const int field = result.field;
    const float typed = result.entry_kind == EntryKind::REFERENCE ? value_codes::referenceValue(result.reference)
                                                                  : static_cast<float>(result.number);
    // A value the page cannot hold is taken as 0.
    switch (field) {
      case LENGTH:
        setValue(term_, renewal_attribute::kTermLength, validLength(typed) ? typed : 0.0f);
        break;
      case VACANT_MONTHS:
        // The range is tested before the fraction is dropped: 2.5 becomes 2, but 999.5 is over the
        // limit and becomes 0.
        setValue(term_, renewal_attribute::kVacantMonths,
                 within(typed, 0.0f, kMostVacantMonths) ? std::floor(typed) : 0.0f);
        break;
      case SQUARE_FEET:
        setValue(term_, renewal_attribute::kSquareFootage,
                 within(typed, kLeastReference, kMostSquareFeet) ? typed : 0.0f);
        break;
      case FREE_RENT:
        setValue(term_, renewal_attribute::kFreeRentMonths,
                 within(typed, kLeastReference, kMostFreeMonths) ? typed : 0.0f);
        break;
      case COMMISSIONS_YES:
      case COMMISSIONS_NO:
        setValue(term_, renewal_attribute::kCommissions, field == COMMISSIONS_YES ? 1.0f : 0.0f);
        break;
      case ALTERATIONS_YES:
      case ALTERATIONS_NO:
        setValue(term_, renewal_attribute::kAlterations, field == ALTERATIONS_YES ? 1.0f : 0.0f);
        break;
      default:
        return;
    }
    recountTerms();
    showTerms();
    moveToTerm(term_, nextField(field));
  }

  // After a yes/no pair, the next pair; after the alterations, the next term.
  int nextField(int field) {
    switch (field) {
      case COMMISSIONS_YES:
      case COMMISSIONS_NO:
        return ALTERATIONS_YES;
      case ALTERATIONS_YES:
      case ALTERATIONS_NO:
        if (term_ < kTerms && shown(term_ + 1)) term_ = term_ + 1;
        return LENGTH;
      default:
        return field + 1;
    }
  }

  // Copies the term attributes only, so the renewal rent and sales parameters stay in their own
  // column when terms are inserted or deleted. The market flag has no field on this page but
  // travels with its term.
  void copyTerm(int from, int to) {
    for (const int attribute : kTermAttributes) setValue(to, attribute, value(from, attribute));
  }
  void clearTerm(int term) {
    for (const int attribute : kTermAttributes) setValue(term, attribute, 0.0f);
  }

  // An empty term at the cursor; the later terms move down, the last falls off.
  void insertTerm() {
    // Works from the end so that each term is read before it is overwritten: with seven terms and
    // the cursor on 3, 6 goes to 7, 5 to 6, 4 to 5 and 3 to 4.
    for (int t = kTerms; t > term_; --t) copyTerm(t - 1, t);
    clearTerm(term_);
    recountTerms();
    showTerms();
    moveToTerm(term_, LENGTH);
  }

  // The term at the cursor goes; the later terms move up.
  void deleteTerm() {
    // Runs upward for the same reason; on the last term the loop does nothing and the term is just
    // cleared. The cursor's row stays shown, because shown() looks at the lengths of earlier terms
    // alone.
    for (int t = term_; t < kTerms; ++t) copyTerm(t + 1, t);
    clearTerm(kTerms);
    recountTerms();
    showTerms();
    moveToTerm(term_, LENGTH);
  }

  TenantInput& input_;
  Session& session_;
  SharedState& state_;
  TenantRecord& record_;
  std::vector<FieldDescriptor> termFields_;
  int term_ = 1;
};

}  // namespace

PageMove showRenewalTermPage(TenantInput& input) { return RenewalTermPage(input).show(); }

}  // namespace lr
