// Lease Alt & Comm: the commissions and alterations of the base lease or of
// the renewal terms, with the alterations tax treatment and its depreciation
// selection when transfer files are generated.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

constexpr int kImage = 12;
constexpr int kFieldTableRecord = 12;  // and 13 with the tax section
// These counts equal the last field number of each form, 17 for the payout number and 21 for the
// expensed percent, so a field added below changes them too.
constexpr int kFieldCount = 17;
constexpr int kFieldCountWithTax = 21;
constexpr std::array<int, 3> kBaseHelpPages{kGeneralHelpPage, 21, 0};
constexpr std::array<int, 3> kRenewalHelpPages{kGeneralHelpPage, 27, 0};
constexpr int kDepreciationImage = 13;

// The numbers are used in sums: a field less the first of its group gives the method, and the
// method added to the group's first field gives the box to mark. Each group must stay unbroken and
// in method order.
enum Field : int {
  COMMISSIONS_NONE = 1,  // 1..4: methods 0..3
  COMMISSIONS_PERCENT = 4,
  COMMISSIONS_STANDARD_NUMBER = 5,  // 5..7: the figure of methods 1..3
  COMMISSIONS_PERCENTAGE = 7,
  COMMISSIONS_CASHED_OUT = 8,
  COMMISSIONS_BY_STANDARD = 9,
  COMMISSIONS_PAYOUT_NUMBER = 10,
  ALTERATIONS_NONE = 11,  // 11..13: methods 0..2
  ALTERATIONS_AMOUNT_OR_RATE = 13,
  ALTERATIONS_FIGURE = 14,
  ALTERATIONS_CASHED_OUT = 15,
  ALTERATIONS_BY_STANDARD = 16,
  ALTERATIONS_PAYOUT_NUMBER = 17,
  LIFE_OF_ASSET = 18,
  LIFE_OF_LEASE = 19,
  STRAIGHT_LINE_PERCENT = 20,
  EXPENSED_PERCENT = 21,
};

// The methods are stored in the record as these numbers, with 0 for none.
constexpr int kStandardCommissions = 1;
constexpr int kCommissionAmount = 2;
constexpr int kCommissionPercentage = 3;
constexpr int kAlterationsFigureMethod = 2;
constexpr int kMostStandard = 5;

// The tax section, written when transfer files are generated.
constexpr int kTaxTitleRow = 19;
constexpr int kTaxTitleColumn = 32;
constexpr std::string_view kTaxTitle = "Alterations Tax Treatment";
constexpr int kLifeOfAssetRow = 21;
constexpr int kLifeOfAssetColumn = 22;
constexpr std::string_view kLifeOfAsset = "______% Life of Asset [ ] ______% of residual expensed";
constexpr int kLifeOfLeaseRow = 22;
constexpr int kLifeOfLeaseColumn = 30;
constexpr std::string_view kLifeOfLease = "Life of Lease [ ]";
// Only this exact value means the life of the lease; any other stored value is shown as the life
// of the asset.
constexpr float kOverLifeOfLease = 1.0f;

// The depreciation classes 0..19 of the selection page: in columns of 13
// from row 7, the boxes 38 columns apart.
constexpr int kDepreciationClasses = 20;
// Classes 0 to 12 fill the first column and 13 to 19 the second, which is therefore shorter.
constexpr int kClassesPerColumn = 13;
constexpr int kFirstClassRow = 7;
constexpr int kFirstClassBoxColumn = 6;
constexpr int kClassColumnWidth = 38;

// The lease singles of a kind: the base lease's, or the renewals'.
struct KindFields {
  // Index of the first of three neighbouring values. The code reaches the figure by adding 1 and
  // the payout by adding 2, so their order in the record matters.
  int commissions;   // method, figure, payout
  int alterations;   // method, figure, payout
  int tax_treatment;
  // Also a first index: 1 is added for the percent expensed and 2 for the balance left over by the
  // straight-line percent.
  int depreciation;  // class, percent expensed, balance percent
};
constexpr KindFields kBaseFields{lease_single::kCommissionsMethod, lease_single::kAlterationsMethod,
                                 lease_single::kAlterationsTaxTreatment, lease_single::kDepreciationClass};
constexpr KindFields kRenewalFields{lease_single::kRenewalCommissionsMethod, lease_single::kRenewalAlterationsMethod,
                                    lease_single::kRenewalAlterationsTaxTreatment,
                                    lease_single::kRenewalDepreciationClass};

// Class 15 is the third of the second column: row 7 + 2 = 9, and box column 6 + 38 = 44.
int classRow(int c) { return kFirstClassRow + c % kClassesPerColumn; }
int classBoxColumn(int c) { return kFirstClassBoxColumn + kClassColumnWidth * (c / kClassesPerColumn); }

// The selection of the depreciation class of the balance: the cursor moves
// over the class boxes, Enter picks one (nullopt: left with Esc or F10).
std::optional<int> selectDepreciationClass(TenantInput& input, bool base, int current) {
  Session& session = input.session;
  drawPageHeading(input, std::string(base ? "Base " : "Renewal ") + "Lease Alterations Depreciation Selection");
  input.engine.paintImage(kDepreciationImage);
  // A stored class outside the range still gives the cursor a place, so 25 starts on class 19, but
  // the next line then marks no box.
  int c = std::clamp(current, 0, kDepreciationClasses - 1);
  if (current >= 0 && current < kDepreciationClasses) markBox(session, classRow(c), classBoxColumn(c));
  flushKeys(session);
  for (;;) {
    session.screen().clearRow(25, 1, 80);
    promptLine(session);
    Screen& screen = session.screen();
    screen.setCursorVisible(true);
    screen.locate(classRow(c), classBoxColumn(c));
    const Key key = session.keyboard().waitKey();
    if (key.isScan(keys::kUp)) {
      // Adding 19 instead of taking 1 away keeps the sum from going below 0, where % would give a
      // negative result. From class 0 this leads to 19.
      c = (c + kDepreciationClasses - 1) % kDepreciationClasses;
    } else if (key.isScan(keys::kDown)) {
      c = (c + 1) % kDepreciationClasses;
    } else if (key.isScan(keys::kLeft) || key.isScan(keys::kRight)) {
      // With only two columns, Left and Right both mean the other one.
      const int other = c < kClassesPerColumn ? c + kClassesPerColumn : c - kClassesPerColumn;
      // The second column is shorter, so classes 7 to 12 all lead to 19. Going back from 19 leads
      // to 6, whichever class the cursor came from.
      c = std::min(other, kDepreciationClasses - 1);
    } else if (key.isPlain(keys::kEnter)) {
      markBox(session, classRow(c), classBoxColumn(c));
      // Only the choice is returned and the caller stores it, so leaving with Esc does not change
      // the class.
      return c;
    } else if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) {
      return std::nullopt;
    }
  }
}

// The page keeps no values of its own. Each entry is written to the record, and the screen is then
// filled from the record again, so it shows what was stored rather than what was typed.
class AlterationsCommissionsPage {
 public:
  AlterationsCommissionsPage(TenantInput& input, RecordKind kind)
      : input_(input),
        session_(input.session),
        record_(input.record),
        base_(kind == RecordKind::BASE_LEASE),
        fields_(base_ ? kBaseFields : kRenewalFields),
        tax_(input.session.state.generate_transfer_files() != 0) {}

  PageMove show() {
    draw(COMMISSIONS_NONE);
    // Only an entered field is handled here; any other action is left to the page loop, whose
    // result becomes the page's move.
    return runPageLoop(engine(), [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
    });
  }

 private:
  ScreenPageEngine& engine() { return input_.engine; }
  float single(int n) const { return record_.leaseSingle(n); }
  void setSingle(int n, float v) { record_.setLeaseSingle(n, v); }
  // NaN and infinity give 0, and the clamp comes before the rounding so that the result fits an
  // int. Halves round away from zero: 1.5 gives 2.
  static int whole(float v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f))) : 0; }

  int commissionsMethod() const { return whole(single(fields_.commissions)); }
  int alterationsMethod() const { return whole(single(fields_.alterations)); }
  bool overLifeOfLease() const { return single(fields_.tax_treatment) == kOverLifeOfLease; }

  // Both kinds take the title from the base lease's row, since the renewal row has the same text;
  // the word put before it tells them apart.
  std::string title() const {
    return std::string("Tenant ") + (base_ ? "Base " : "Renewal ") +
           std::string(pageRow(TenantPage::ALTERATIONS_COMMISSIONS).title);
  }

  PageParameters parameters() const {
    // The tax section brings in a second field table record and with it fields 18 to 21. The
    // number of records and the number of fields have to change together.
    return imagePageParameters(kImage, kFieldTableRecord, tax_ ? 2 : 1, tax_ ? kFieldCountWithTax : kFieldCount,
                               base_ ? kBaseHelpPages : kRenewalHelpPages);
  }

  // Builds the whole page anew. This is needed on entry and again after the depreciation
  // selection, which has painted its own page over this one.
  void draw(int currentField) {
    drawPageHeading(input_, title());
    PageParameters p = parameters();
    p.current_field = currentField;
    engine().loadPage(p);
    // The links name fields 18 to 20, which are on the page only when the tax section is.
    if (tax_) {
      // The payouts lead on to the tax section, and back from it.
      relinkFields(engine(), p,
                   {{COMMISSIONS_BY_STANDARD, -1, STRAIGHT_LINE_PERCENT},
                    {COMMISSIONS_PAYOUT_NUMBER, -1, STRAIGHT_LINE_PERCENT},
                    {ALTERATIONS_BY_STANDARD, -1, LIFE_OF_ASSET},
                    {ALTERATIONS_PAYOUT_NUMBER, -1, LIFE_OF_ASSET},
                    {COMMISSIONS_NONE, STRAIGHT_LINE_PERCENT},
                    {ALTERATIONS_NONE, LIFE_OF_LEASE}});
    }
    // The image comes first, then the tax texts and last the values, so that nothing painted later
    // covers them.
    engine().paintImage(kImage);
    if (tax_) {
      Screen& screen = session_.screen();
      screen.printAt(kTaxTitleRow, kTaxTitleColumn, kTaxTitle);
      screen.printAt(kLifeOfAssetRow, kLifeOfAssetColumn, kLifeOfAsset);
      screen.printAt(kLifeOfLeaseRow, kLifeOfLeaseColumn, kLifeOfLease);
    }
    showValues();
  }

  // ------------------------------------------------------------- showing

  void showValues() {
    const int commissions = commissionsMethod();
    // A stored number that is no known method passes 0 instead of a box to mark, and the loop
    // below then leaves all three figures empty.
    const bool knownCommissions = commissions >= 0 && commissions <= kCommissionPercentage;
    markGroupBox(input_, COMMISSIONS_NONE, COMMISSIONS_PERCENT, knownCommissions ? COMMISSIONS_NONE + commissions : 0);
    const float commissionsFigure = single(fields_.commissions + 1);
    // One stored figure serves three fields, so it is shown only on the row of its method. With
    // method 3 it appears in field 7, and fields 5 and 6 are emptied.
    for (int method = kStandardCommissions; method <= kCommissionPercentage; ++method) {
      const int field = COMMISSIONS_STANDARD_NUMBER + method - kStandardCommissions;
      showField(input_, field, method == commissions ? figureText(method, commissionsFigure) : std::string());
    }
    showPayout(fields_.commissions + 2, COMMISSIONS_CASHED_OUT, COMMISSIONS_PAYOUT_NUMBER);

    const int alterations = alterationsMethod();
    const bool knownAlterations = alterations >= 0 && alterations <= kAlterationsFigureMethod;
    markGroupBox(input_, ALTERATIONS_NONE, ALTERATIONS_AMOUNT_OR_RATE,
                 knownAlterations ? ALTERATIONS_NONE + alterations : 0);
    // An alterations figure is written as a commission amount is, hence the commission method
    // passed here.
    showField(input_, ALTERATIONS_FIGURE,
              alterations == kAlterationsFigureMethod ? figureText(kCommissionAmount, single(fields_.alterations + 1))
                                                      : std::string());
    showPayout(fields_.alterations + 2, ALTERATIONS_CASHED_OUT, ALTERATIONS_PAYOUT_NUMBER);
    if (tax_) showTax();
  }

  // A figure by what it is: a standard number, an amount (dollars from 100,
  // else dollars per square foot, or a market rate), a percent (or a
  // growth rate). Empty for 0.
  std::string figureText(int method, float figure) {
    if (figure == 0.0f) return {};
    switch (method) {
      case kStandardCommissions:
        return formatTemplate("#", figure);
      case kCommissionAmount:
        // Amounts from 100 are written without cents: 250 uses the whole-number pattern, 12.50 the
        // one with decimals.
        return amountOrReferenceText(session_, figure, kMarketRateList, 8, figure >= 100.0f ? "########" : "#####.##");
      default:
        return amountOrReferenceText(session_, figure, kGrowthRateList, kGrowthWidth, "###.##");
    }
  }

  // The parameter single is an index and hides the member function of that name, which is why the
  // record is read directly. The box by standard must be the field right after the cashed-out box.
  void showPayout(int single, int cashedOut, int numberField) {
    const int standard = payoutStandard(record_.leaseSingle(single));
    markGroupBox(input_, cashedOut, cashedOut + 1, standard == 0 ? cashedOut : cashedOut + 1);
    showField(input_, numberField, standard == 0 ? std::string() : formatTemplate("#", standard));
  }

  // 0 stands for cashed out. 3 gives 3, while 3.4 rounds to 3 but fails the whole-number test and
  // gives 0, as does 6, which is above the highest standard.
  static int payoutStandard(float value) {
    const int n = whole(value);
    return n >= 1 && n <= kMostStandard && value == std::floor(value) ? n : 0;
  }

  void showTax() {
    const bool lifeOfLease = overLifeOfLease();
    markGroupBox(input_, LIFE_OF_ASSET, LIFE_OF_LEASE, lifeOfLease ? LIFE_OF_LEASE : LIFE_OF_ASSET);
    if (lifeOfLease) {
      showField(input_, STRAIGHT_LINE_PERCENT, "");
      showField(input_, EXPENSED_PERCENT, "");
      return;
    }
    // The record keeps the balance and the field shows the rest, so a stored 30 appears as 70.00
    // and a balance of 0 as 100.00.
    showField(input_, STRAIGHT_LINE_PERCENT, formatTemplate("###.##", 100.0f - single(fields_.depreciation + 2)));
    showField(input_, EXPENSED_PERCENT, formatTemplate("###.##", single(fields_.depreciation + 1)));
  }

  // ------------------------------------------------------------- taking

  void take(const PageResult& result) {
    const int field = result.field;
    // Kept only after an accepted tax percent; the other branches choose their own next field.
    int next = fieldAfter(engine(), field);
    if (field >= COMMISSIONS_NONE && field <= COMMISSIONS_PERCENT) {
      const int method = field - COMMISSIONS_NONE;
      chooseCommissions(method);
      // Method 0 has no figure and goes straight to the payout. Method 2 goes to field 5 + 2 - 1 =
      // 6, the amount.
      next = method == 0 ? COMMISSIONS_CASHED_OUT : COMMISSIONS_STANDARD_NUMBER + method - kStandardCommissions;
    } else if (field >= COMMISSIONS_STANDARD_NUMBER && field <= COMMISSIONS_PERCENTAGE) {
      takeCommissionsFigure(field - COMMISSIONS_STANDARD_NUMBER + kStandardCommissions, result);
      next = COMMISSIONS_CASHED_OUT;
    } else if (field == COMMISSIONS_CASHED_OUT || field == ALTERATIONS_CASHED_OUT) {
      setSingle(payoutSingle(field), 0.0f);
      next = field == COMMISSIONS_CASHED_OUT ? ALTERATIONS_NONE : afterAlterations();
    } else if (field == COMMISSIONS_BY_STANDARD || field == ALTERATIONS_BY_STANDARD) {
      // Nothing is stored yet, since the standard's number is still to come. Until then the mark
      // stays with the payout in the record.
      next = field + 1;
    } else if (field == COMMISSIONS_PAYOUT_NUMBER || field == ALTERATIONS_PAYOUT_NUMBER) {
      // Another number than a standard's is cashed out.
      const int standard = result.entry_kind == EntryKind::TYPED_VALUE && result.number == std::floor(result.number)
                               ? payoutStandard(static_cast<float>(result.number))
                               : 0;
      setSingle(payoutSingle(field), static_cast<float>(standard));
      next = field == COMMISSIONS_PAYOUT_NUMBER ? ALTERATIONS_NONE : afterAlterations();
    } else if (field >= ALTERATIONS_NONE && field <= ALTERATIONS_AMOUNT_OR_RATE) {
      const int method = field - ALTERATIONS_NONE;
      chooseAlterations(method);
      // Only the last method has a figure to enter; the other two go on to the payout.
      next = method == kAlterationsFigureMethod ? ALTERATIONS_FIGURE : ALTERATIONS_CASHED_OUT;
    } else if (field == ALTERATIONS_FIGURE) {
      takeAlterationsFigure(result);
      next = ALTERATIONS_CASHED_OUT;
    } else if (field == LIFE_OF_ASSET) {
      setSingle(fields_.tax_treatment, 0.0f);
      next = STRAIGHT_LINE_PERCENT;
    } else if (field == LIFE_OF_LEASE) {
      setSingle(fields_.tax_treatment, kOverLifeOfLease);
      // Both percents are cleared but the class is kept. Going back to the life of the asset
      // therefore starts at 100 percent straight line and nothing expensed.
      setSingle(fields_.depreciation + 1, 0.0f);
      setSingle(fields_.depreciation + 2, 0.0f);
      next = COMMISSIONS_NONE;
    } else if (field == STRAIGHT_LINE_PERCENT || field == EXPENSED_PERCENT) {
      // A refused percent keeps the cursor on its field, and the redraw below puts the stored
      // value back in place of the typed one.
      if (!takeTaxPercent(field, result)) next = field;
    }
    showValues();
    engine().setCurrentField(next);
  }

  // Without the tax section the alterations payout is the last entry, so the cursor returns to the
  // first field.
  int afterAlterations() const { return tax_ ? LIFE_OF_ASSET : COMMISSIONS_NONE; }

  int payoutSingle(int field) const {
    // All commission fields are numbered up to 10 and the alterations fields follow, so one
    // comparison tells which payout is meant.
    return (field <= COMMISSIONS_PAYOUT_NUMBER ? fields_.commissions : fields_.alterations) + 2;
  }

  // Another method starts without the figure of the method before.
  void chooseCommissions(int method) {
    // Choosing the current method again keeps its figure, so passing over the box with Enter loses
    // nothing.
    if (method != commissionsMethod()) setSingle(fields_.commissions + 1, 0.0f);
    setSingle(fields_.commissions, static_cast<float>(method));
  }

  void chooseAlterations(int method) {
    if (method != kAlterationsFigureMethod) setSingle(fields_.alterations + 1, 0.0f);
    setSingle(fields_.alterations, static_cast<float>(method));
  }

  // The figure of the method whose row it is on; a figure that breaks the
  // method's rules sets the method back to none.
  void takeCommissionsFigure(int method, const PageResult& result) {
    chooseCommissions(method);
    std::optional<float> figure;
    if (method == kStandardCommissions) {
      if (result.entry_kind == EntryKind::TYPED_VALUE) {
        const int standard = payoutStandard(static_cast<float>(result.number));
        // The typed double is tested as well, because a number such as 3.00000001 becomes exactly
        // 3 when it is turned into a float.
        if (standard != 0 && result.number == std::floor(result.number)) figure = static_cast<float>(standard);
      }
    } else {
      // An amount may refer to a market rate and a percentage to a growth rate, so the method
      // picks the list.
      figure = positiveOrReference(result, method == kCommissionAmount ? kMarketRateList : kGrowthRateList);
    }
    // Method and figure are written together, so no method is left without its figure. A 4 typed
    // as standard stores method 1 with 4; a 7 stores method 0 with 0.
    setSingle(fields_.commissions, figure ? static_cast<float>(method) : 0.0f);
    setSingle(fields_.commissions + 1, figure.value_or(0.0f));
  }

  void takeAlterationsFigure(const PageResult& result) {
    const auto figure = positiveOrReference(result, kMarketRateList);
    // A valid figure selects its method by itself, even if the box was not chosen first; a refused
    // one sets the alterations to none.
    setSingle(fields_.alterations, figure ? static_cast<float>(kAlterationsFigureMethod) : 0.0f);
    setSingle(fields_.alterations + 1, figure.value_or(0.0f));
  }

  // A typed figure above 0, or a reference of the list.
  std::optional<float> positiveOrReference(const PageResult& result, int list) {
    const auto value = amountOrReferenceEntry(input_, result, list);
    // A 0 and the value that continues a prior term count as no figure here, which sets the method
    // back to none in both callers.
    if (!value || *value == 0.0f || *value == value_codes::kContinuedFromPriorTerm) return std::nullopt;
    return value;
  }

  // 0..100; the part depreciated over the life of the asset keeps the rest
  // as the balance, whose class is chosen next when there is one.
  bool takeTaxPercent(int field, const PageResult& result) {
    const double typed = result.number;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (result.entry_kind != EntryKind::TYPED_VALUE || !(typed >= 0.0 && typed <= 100.0)) return false;
    // Entering either percent also switches the treatment back to the life of the asset, the only
    // one that uses them.
    setSingle(fields_.tax_treatment, 0.0f);
    if (field == EXPENSED_PERCENT) {
      setSingle(fields_.depreciation + 1, static_cast<float>(typed));
      return true;
    }
    // A typed 70 stores a balance of 30 and asks for its class. A typed 100 stores 0 and asks
    // nothing, and the class in the record stays as it was.
    setSingle(fields_.depreciation + 2, static_cast<float>(100.0 - typed));
    if (typed < 100.0) {
      const int current = whole(single(fields_.depreciation));
      // Leaving the selection keeps the old class, but the balance stored above remains.
      if (const auto picked = selectDepreciationClass(input_, base_, current))
        setSingle(fields_.depreciation, static_cast<float>(*picked));
      draw(EXPENSED_PERCENT);
    }
    return true;
  }

  TenantInput& input_;
  Session& session_;
  TenantRecord& record_;
  // Must be declared before fields_, which is chosen by it: members are initialised in the order
  // of their declaration, not in that of the constructor's list.
  const bool base_;
  const KindFields fields_;
  const bool tax_;
};

}  // namespace

// The page object lives only for this call and holds references into input; what was entered
// remains in input's record.
PageMove showAlterationsCommissionsPage(TenantInput& input, RecordKind kind) {
  return AlterationsCommissionsPage(input, kind).show();
}

}  // namespace lr
