#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "background/recovery_pages.h"

// What the recovery method pages share: the frame that draws a page and
// reads its fields, the cost center and name fields, and the way values
// are shown.
namespace lr::recovery_pages {

// Reference lists of the pages.
inline constexpr int kExpenseList = 2;
inline constexpr int kMarketRateList = 3;
inline constexpr int kAreaMeasureList = 4;
inline constexpr int kGrowthRateList = 5;
inline constexpr int kGlobalRecoveryList = 7;

// Where a method page lies in the screen files.
struct PageLayout {
  int image = 0;
  int first_table_record = 0;  // counted from 1
  int table_records = 1;
  int fields = 0;
  int cost_center_field = 0;  // 0: none
  int name_field = 0;         // 0: none
  int help_page = 0;          // 0: the method's own
};

class MethodPage {
 public:
  MethodPage(RecoveryPageSetting& setting, EditedRecovery& recovery, RecoveryMethod method, PageLayout layout);
  virtual ~MethodPage() = default;
  MethodPage(const MethodPage&) = delete;
  MethodPage& operator=(const MethodPage&) = delete;

  RecoveryPageExit show();

 protected:
  // The block of a new recovery after it was cleared and its method set.
  virtual void startAfresh() {}
  // Every stored value in its field.
  virtual void showValues() = 0;
  // An entry on a field of the method's own: the field to go on with, or
  // nullopt when the entry is refused.
  virtual std::optional<int> take(int field, const PageResult& result) = 0;
  virtual void insertAt(int /*field*/) {}
  virtual void deleteAt(int /*field*/) {}
  // The field after the cost center and after the name.
  virtual int afterCostCenter() const { return layout_.cost_center_field + 1; }
  virtual int afterName() const { return layout_.name_field + 1; }

  float c(int i) const { return recovery_.block.value(i); }
  void set(int i, float v) { recovery_.block.setValue(i, v); }
  int code(int i) const;
  bool global() const { return setting_.global; }
  bool continuedAllowed() const { return setting_.continued_allowed; }
  Session& session() { return setting_.session; }
  SharedState& state() { return setting_.session.state; }
  Screen& screen() { return setting_.session.screen(); }
  ScreenPageEngine& engine() { return setting_.engine; }
  std::string& name() { return recovery_.name; }

  // A field shown: its text right-aligned in its width (a typed field), or
  // at its place (other fields); an empty text draws its fill.
  void showText(int field, const std::string& text);
  void showFill(int field) { showText(field, {}); }
  // Marks the box of `marked` among the boxes firstField..lastField (no box
  // when marked is 0).
  void markBox(int firstField, int lastField, int marked);
  // An amount or rate figure in eight positions: a reference's mnemonic
  // after four blanks, 100 and above with eight digit places, a rate after
  // two blanks with two decimals; empty for 0.
  std::string figureText(float value, int list);
  std::string mnemonicOf(int list, int entry);
  int listCount(int list);

  // A figure typed above 0, or a reference picked with F1 (or typed as -k
  // for an entry of the list); nullopt otherwise.
  std::optional<float> figureOrReference(const PageResult& result, int list, bool zeroAllowed = false);
  // The number typed, when it is finite.
  static std::optional<float> typed(const PageResult& result);
  // A message below the page with the bell, until the next value is taken.
  void refuseWithMessage(std::string_view message);

  const PageLayout& layout() const { return layout_; }

 private:
  void draw();
  void showCostCenter();
  void showName();
  std::optional<int> takeCostCenter(const PageResult& result);
  PageParameters parameters() const;

  RecoveryPageSetting& setting_;
  EditedRecovery& recovery_;
  RecoveryMethod method_;
  PageLayout layout_;
};

// The method pages.
std::unique_ptr<MethodPage> cpiPage(RecoveryPageSetting& setting, EditedRecovery& recovery);
std::unique_ptr<MethodPage> expenseSharePage(RecoveryPageSetting& setting, EditedRecovery& recovery);
std::unique_ptr<MethodPage> amountsPage(RecoveryPageSetting& setting, EditedRecovery& recovery);
std::unique_ptr<MethodPage> ratesPage(RecoveryPageSetting& setting, EditedRecovery& recovery);
std::unique_ptr<MethodPage> percentPage(RecoveryPageSetting& setting, EditedRecovery& recovery);
std::unique_ptr<MethodPage> directInputPage(RecoveryPageSetting& setting, EditedRecovery& recovery);

}  // namespace lr::recovery_pages
