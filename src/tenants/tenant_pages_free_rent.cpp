// Tenant Free Rent Data: the months of free rent of the base lease, and the
// recoveries that the free months of the base lease or of the renewal terms
// also free.
#include <algorithm>
#include <array>
#include <cmath>

#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

constexpr int kBaseImage = 10;
constexpr int kBaseFieldTableRecord = 11;
constexpr int kBaseFieldCount = 9;
constexpr std::array<int, 3> kBaseHelpPages{kGeneralHelpPage, 15, 0};
constexpr int kRenewalImage = 21;
constexpr int kRenewalFieldTableRecord = 17;
constexpr int kRenewalFieldCount = 6;
constexpr std::array<int, 3> kRenewalHelpPages{kGeneralHelpPage, 25, 0};

constexpr int kNoCostCentersRow = 11;
constexpr int kNoCostCentersColumn = 38;
constexpr std::string_view kNoCostCenters = "N/A, No Cost Centers entered";
constexpr int kListedCostCenters = 3;
constexpr float kMostFreeMonths = 999.0f;

// The recoveries the free months also free (S[101] or S[112]).
constexpr int kNoRecoveries = 0;
constexpr int kAllRecoveries = 1;
constexpr int kListedRecoveries = 2;

class FreeRentPage {
 public:
  FreeRentPage(TenantInput& input, RecordKind kind)
      : input_(input),
        session_(input.session),
        record_(input.record),
        base_(kind == RecordKind::BASE_LEASE),
        // The base page starts with the months of free rent: three fields
        // before those the two pages share.
        shared_(base_ ? 3 : 0),
        choiceSingle_(base_ ? lease_single::kFreeRentRecoveries : lease_single::kRenewalFreeRentRecoveries),
        firstListed_(base_ ? lease_single::kFreeRentCostCenters : lease_single::kRenewalFreeRentCostCenters) {}

  PageMove show() {
    draw();
    const PageMove move = runPageLoop(engine(), [this](const PageResult& result) {
      if (result.action == PageAction::ENTERED) take(result);
      if (result.action == PageAction::DELETE && listedField(result.field)) removeCostCenter(result.field);
    });
    settleChoice();
    return move;
  }

 private:
  // Fields of the base page only.
  static constexpr int kNoFreeRent = 1;
  static constexpr int kMonthsBox = 2;
  static constexpr int kMonths = 3;
  // Fields of both pages, counted from shared_.
  int recoveryBox(int choice) const { return shared_ + 1 + choice; }
  int costCenterField(int k) const { return shared_ + 3 + k; }
  bool listedField(int field) const { return field >= costCenterField(1) && field <= costCenterField(kListedCostCenters); }

  ScreenPageEngine& engine() { return input_.engine; }
  float months() const { return record_.leaseSingle(lease_single::kFreeRentMonths); }
  int choice() const { return static_cast<int>(std::lround(record_.leaseSingle(choiceSingle_))); }
  void setChoice(int choice) { record_.setLeaseSingle(choiceSingle_, static_cast<float>(choice)); }
  int listed(int k) const { return static_cast<int>(std::lround(record_.leaseSingle(firstListed_ + k - 1))); }
  void setListed(int k, int entry) { record_.setLeaseSingle(firstListed_ + k - 1, static_cast<float>(entry)); }

  void draw() {
    drawPageHeading(input_, pageRow(base_ ? TenantPage::FREE_RENT : TenantPage::RENEWAL_FREE_RENT).title);
    const PageParameters p =
        base_ ? imagePageParameters(kBaseImage, kBaseFieldTableRecord, 1, kBaseFieldCount, kBaseHelpPages)
              : imagePageParameters(kRenewalImage, kRenewalFieldTableRecord, 1, kRenewalFieldCount, kRenewalHelpPages);
    engine().loadPage(p);
    engine().paintImage(p.page);
    if (costCenterCount(input_) == 0) session_.screen().printAt(kNoCostCentersRow, kNoCostCentersColumn, kNoCostCenters);
    showValues();
  }

  void showValues() {
    if (base_) showMonths();
    const int current = choice();
    markGroupBox(input_, recoveryBox(kNoRecoveries), recoveryBox(kListedRecoveries),
                 current >= kNoRecoveries && current <= kListedRecoveries ? recoveryBox(current) : 0);
    for (int k = 1; k <= kListedCostCenters; ++k) {
      const int field = costCenterField(k);
      const FieldDescriptor d = engine().descriptor(field);
      session_.screen().printAt(d.row, d.column, std::string(kCostCenterWidth + 1 + tenant_layout::kNameWidth, ' '));
      const std::string text = costCenterText(input_, listed(k));
      if (text.empty()) {
        engine().drawFill(field);
      } else {
        session_.screen().printAt(d.row, d.column, text);
      }
    }
  }

  // No free rent marks "None"; months or a market rate mark the months box.
  // A mnemonic takes one column more than the three digit places.
  void showMonths() {
    const FieldDescriptor d = engine().descriptor(kMonths);
    session_.screen().printAt(d.row, d.column, std::string(static_cast<std::size_t>(d.width + 1), ' '));
    const float value = months();
    markGroupBox(input_, kNoFreeRent, kMonthsBox, value == 0.0f ? kNoFreeRent : kMonthsBox);
    showField(input_, kMonths,
              value == 0.0f ? std::string() : amountOrReferenceText(session_, value, kMarketRateList, d.width, "###"));
  }

  void take(const PageResult& result) {
    const int field = result.field;
    int next = fieldAfter(engine(), field);
    if (base_ && field == kNoFreeRent) {
      record_.setLeaseSingle(lease_single::kFreeRentMonths, 0.0f);
      next = recoveryBox(kNoRecoveries);
    } else if (base_ && field == kMonthsBox) {
      next = kMonths;
    } else if (base_ && field == kMonths) {
      record_.setLeaseSingle(lease_single::kFreeRentMonths, monthsEntry(result));
      next = recoveryBox(kNoRecoveries);
    } else if (field >= recoveryBox(kNoRecoveries) && field <= recoveryBox(kListedRecoveries)) {
      const int chosen = field - recoveryBox(kNoRecoveries);
      setChoice(chosen);
      if (chosen == kListedRecoveries) {
        next = costCenterField(1);
      } else {
        for (int k = 1; k <= kListedCostCenters; ++k) setListed(k, 0);
        next = base_ ? kNoFreeRent : recoveryBox(kNoRecoveries);
      }
    } else if (listedField(field)) {
      next = takeCostCenter(field, result);
    }
    showValues();
    engine().setCurrentField(next);
  }

  // Months above 0 (at most 999), or a market rate; anything else is no free rent.
  float monthsEntry(const PageResult& result) {
    const auto value = amountOrReferenceEntry(input_, result, kMarketRateList);
    if (!value) return 0.0f;
    if (*value < 0.0f) return *value;
    const float whole = std::round(*value);
    return whole > 0.0f && whole <= kMostFreeMonths ? whole : 0.0f;
  }

  // A cost center of the project joins the list after the entries before
  // it (filled entries first); the page then frees only the listed ones.
  int takeCostCenter(int field, const PageResult& result) {
    const auto entry = costCenterEntry(input_, result.number);
    if (!entry || result.entry_kind != EntryKind::TYPED_VALUE) return field;
    int k = field - costCenterField(1) + 1;
    while (k > 1 && listed(k - 1) == 0) --k;
    setListed(k, *entry);
    setChoice(kListedRecoveries);
    return k < kListedCostCenters ? costCenterField(k + 1) : (base_ ? kNoFreeRent : recoveryBox(kNoRecoveries));
  }

  void removeCostCenter(int field) {
    for (int k = field - costCenterField(1) + 1; k < kListedCostCenters; ++k) setListed(k, listed(k + 1));
    setListed(kListedCostCenters, 0);
    showValues();
  }

  // Cost centers chosen but none listed: the recoveries are not free.
  void settleChoice() {
    if (choice() != kListedRecoveries) return;
    for (int k = 1; k <= kListedCostCenters; ++k)
      if (listed(k) != 0) return;
    setChoice(kNoRecoveries);
  }

  TenantInput& input_;
  Session& session_;
  TenantRecord& record_;
  const bool base_;
  const int shared_;
  const int choiceSingle_;
  const int firstListed_;
};

}  // namespace

PageMove showFreeRentPage(TenantInput& input, RecordKind kind) { return FreeRentPage(input, kind).show(); }

}  // namespace lr
