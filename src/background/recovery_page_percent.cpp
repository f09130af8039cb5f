// The percent of rent, sales or an expense page: the percentage and what it is taken of.
#include "background/recovery_page_kit.h"
#include "shared/text_format.h"

namespace lr::recovery_pages {

namespace {

// SALES, RENTS and AN_EXPENSE must stay consecutive and in this order: their distance from SALES
// is the base code 0 to 2 stored in c(3).
enum Field : int { COST_CENTER = 1, NAME = 2, PERCENTAGE = 3, SALES = 4, RENTS = 5, AN_EXPENSE = 6, EXPENSE = 7 };

constexpr int kExpenseBase = 2;

// c(2) is the percentage, c(3) the base and c(4) the expense, which counts only with base 2. An
// expense base may be chosen before its expense; showValues then marks the expense field as
// required until one is picked.
class PercentPage : public MethodPage {
 public:
  PercentPage(RecoveryPageSetting& setting, EditedRecovery& recovery)
      : MethodPage(setting, recovery, RecoveryMethod::PERCENT_OF_RENT, PageLayout{5, 4, 1, 7, COST_CENTER, NAME}) {}

 private:
  void showValues() override {
    showText(PERCENTAGE, c(2) == 0.0f ? std::string() : formatTemplate("###.##", c(2)));
    // A base code outside 0 to 2 marks no box.
    markBox(SALES, AN_EXPENSE, code(3) >= 0 && code(3) <= kExpenseBase ? SALES + code(3) : 0);
    const std::string expense = mnemonicOf(kExpenseList, code(4));
    showText(EXPENSE, code(3) == kExpenseBase ? expense : std::string());
    // An expense base without its expense leaves the page incomplete.
    engine().setRequired(EXPENSE, code(3) == kExpenseBase && code(4) == 0);
  }

  std::optional<int> take(int field, const PageResult& result) override {
    switch (field) {
      case PERCENTAGE: {
        const auto v = typed(result);
        if (!v || *v == 0.0f) return std::nullopt;
        set(2, *v);
        // Leads to the box already chosen, for example field 5 for base 1, so that going on does
        // not change the base.
        return SALES + (code(3) >= 0 && code(3) <= kExpenseBase ? code(3) : 0);
      }
      case SALES:
      case RENTS:
        set(3, static_cast<float>(field - SALES));
        set(4, 0.0f);
        // The expense was cleared with the new base, so a later return to the expense base asks
        // for it again.
        return COST_CENTER;
      // c(4) is left as it is; when it is 0, the redraw after this step makes the expense field
      // required.
      case AN_EXPENSE:
        set(3, static_cast<float>(kExpenseBase));
        return EXPENSE;
      case EXPENSE:
        // An expense must be picked from its list. Picking one also sets the expense base,
        // whatever box was marked before.
        if (result.entry_kind != EntryKind::REFERENCE) return std::nullopt;
        set(3, static_cast<float>(kExpenseBase));
        set(4, static_cast<float>(result.reference));
        return COST_CENTER;
      default:
        return std::nullopt;
    }
  }
};

}  // namespace

std::unique_ptr<MethodPage> percentPage(RecoveryPageSetting& setting, EditedRecovery& recovery) {
  return std::make_unique<PercentPage>(setting, recovery);
}

}  // namespace lr::recovery_pages
