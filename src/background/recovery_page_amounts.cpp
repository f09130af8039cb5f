// The amounts with growth page: the amounts of up to five years, the limit and the growth thereafter.
#include <algorithm>
#include <cmath>

#include "background/recovery_page_kit.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::recovery_pages {

namespace {

// FIRST_YEAR to LAST_YEAR is one run of fields, so year and field convert by an offset: field 5 is
// year 3.
enum Field : int { NAME = 1, COST_CENTER = 2, FIRST_YEAR = 3, LAST_YEAR = 7, CAP = 8, GROWTH = 9 };

// The yearly amounts fill values 2 to 6, directly below the limit in 7. A larger count would
// overwrite the limit and the growth.
constexpr int kYears = 5;
constexpr std::string_view kContinued = "*CON";

// Edits value 1 as the number of years entered, 2 to 6 as the amounts, 7 as the limit and 8 as the
// growth. take stores an accepted entry and returns the next field; an empty result means the
// entry was refused and nothing was stored.
class AmountsPage : public MethodPage {
 public:
  AmountsPage(RecoveryPageSetting& setting, EditedRecovery& recovery)
      : MethodPage(setting, recovery, RecoveryMethod::AMOUNTS_WITH_GROWTH, PageLayout{7, 8, 1, 9, COST_CENTER, NAME}) {}

 private:
  // The clamp keeps a stored count outside 0 to 5 from steering the shifts below.
  int years() const { return std::clamp(code(1), 0, kYears); }
  float amount(int year) const { return c(1 + year); }
  void setAmount(int year, float v) { set(1 + year, v); }

  void showValues() override {
    for (int year = 1; year <= kYears; ++year) {
      const float v = amount(year);
      const int field = FIRST_YEAR + year - 1;
      if (v == value_codes::kFieldMarker) {
        showText(field, std::string(kContinued));
      } else {
        showText(field, figureText(v, kMarketRateList));
      }
    }
    showText(CAP, figureText(c(7), kMarketRateList));
    // The sign picks the form: a negative growth is shown through the growth rate list, zero is
    // left blank, and a positive one is printed as a number.
    showText(GROWTH, c(8) < 0.0f    ? figureText(c(8), kGrowthRateList)
                     : c(8) == 0.0f ? std::string()
                                    : formatTemplate("#####.##", c(8)));
  }

  std::optional<int> take(int field, const PageResult& result) override {
    if (field >= FIRST_YEAR && field <= LAST_YEAR) {
      const int year = field - FIRST_YEAR + 1;
      std::optional<float> v;
      // The continued marker is taken in year 1 only, and where it is not allowed v stays empty
      // and the entry is refused.
      if (year == 1 && result.entry_kind == EntryKind::TYPED_VALUE && result.entered().starts_with(kContinued)) {
        if (continuedAllowed()) v = value_codes::kFieldMarker;
      } else {
        v = figureOrReference(result, kMarketRateList);
      }
      if (!v) return std::nullopt;
      // The count then rises to the highest year entered and never falls here: year 4 after a
      // count of 2 makes it 4, while year 1 leaves it at 2.
      setAmount(year, *v);
      set(1, static_cast<float>(std::max(years(), year)));
      return year < kYears ? field + 1 : CAP;
    }
    switch (field) {
      case CAP: {
        const auto v = figureOrReference(result, kMarketRateList, true);
        if (!v) return std::nullopt;
        set(7, *v);
        return GROWTH;
      }
      case GROWTH: {
        if (result.entry_kind == EntryKind::REFERENCE) {
          set(8, value_codes::referenceValue(result.reference));
          return NAME;
        }
        const auto v = typed(result);
        if (!v) return std::nullopt;
        // A typed negative number is a reference, accepted only if it matches an entry of the
        // growth rate list.
        if (*v < 0.0f) {
          const auto entry = value_codes::referenceEntry(*v, listCount(kGrowthRateList));
          if (!entry) return std::nullopt;
        }
        set(8, *v);
        return NAME;
      }
      default:
        return std::nullopt;
    }
  }

  // An empty year at an entered year: the later years move down.
  void insertAt(int field) override {
    const int year = field - FIRST_YEAR + 1;
    if (year < 1 || year > years()) return;
    // Runs from the last year back so that no amount is overwritten before it is copied. With
    // three years A, B, C, inserting at year 2 gives A, 0, B, C and a count of 4; with five years
    // the fifth amount drops out.
    for (int y = kYears; y > year; --y) setAmount(y, amount(y - 1));
    setAmount(year, 0.0f);
    set(1, static_cast<float>(std::min(years() + 1, kYears)));
  }

  // The entered year goes: the later years move up.
  void deleteAt(int field) override {
    const int year = field - FIRST_YEAR + 1;
    if (year < 1 || year > years()) return;
    // Runs forward for the same reason: deleting year 2 of A, B, C gives A, C and a count of 2,
    // with year 5 cleared.
    for (int y = year; y < kYears; ++y) setAmount(y, amount(y + 1));
    setAmount(kYears, 0.0f);
    set(1, static_cast<float>(years() - 1));
  }
};

}  // namespace

std::unique_ptr<MethodPage> amountsPage(RecoveryPageSetting& setting, EditedRecovery& recovery) {
  return std::make_unique<AmountsPage>(setting, recovery);
}

}  // namespace lr::recovery_pages
