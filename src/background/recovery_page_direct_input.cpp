// The direct input page: amounts of up to five calendar or lease years, or a recurring charge.
#include <algorithm>
#include <array>
#include <cmath>

#include "background/recovery_page_kit.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::recovery_pages {

namespace {

// Field 4 is not used: it keeps the numbers of the others.
enum Field : int {
  NAME = 1,
  COST_CENTER = 2,
  TIMES = 3,
  // Fields 5 to 9 and 10 to 14 run in parallel, so the distance from the first field of either
  // range is the pair's index: fields 7 and 12 both belong to the third pair.
  FIRST_YEAR = 5,
  LAST_YEAR = 9,
  FIRST_AMOUNT = 10,
  LAST_AMOUNT = 14,
  CALENDAR_YEARS = 15,
  LEASE_YEARS = 16,
  RECURRING = 17,
  CHARGE = 18,
  START_MONTH = 19,
  INTERVAL = 20,
};

// Bounds the year array, the shifting loops and the amounts c(1) to c(5), which are addressed by
// pair number counted from 1.
constexpr int kPairs = value_codes::kDirectInputYears;
// Stored in c(8): 0 is calendar years, 1 lease years and 2 the recurring charge, the same order as
// fields 15 to 17.
constexpr int kRecurringKind = 2;
// Years are typed as the year - 1900, from 1970 to 2049.
constexpr int kFirstYear = 70;
constexpr int kLastYear = 149;
constexpr int kYearTwoThousand = 100;
constexpr std::string_view kYearTwoThousandRefused =
    "  The year 2000 (100) cannot be entered: its two digits 00 mean no year.";

// The block's values have two readings, chosen by c(8). With years, c(1) to c(5) are the amounts
// and c(6) and c(7) hold the packed years; with a recurring charge, c(1) is the charge, c(2) the
// start month, c(3) the interval and c(4) the number of times. Code that reads or sets c(1) to
// c(7) must therefore look at recurring() first.
class DirectInputPage : public MethodPage {
 public:
  DirectInputPage(RecoveryPageSetting& setting, EditedRecovery& recovery)
      : MethodPage(setting, recovery, RecoveryMethod::DIRECT_INPUT, PageLayout{6, 9, 1, 20, COST_CENTER, NAME}) {}

 private:
  bool recurring() const { return code(8) >= kRecurringKind; }

  // The two-digit years of the pairs (0: none), as C[6] and C[7] pack them.
  std::array<int, kPairs> years() const {
    // The century is dropped here, so a year changed in this array can go straight back through
    // setYears.
    const auto calendar = value_codes::directInputYears(c(6), c(7));
    std::array<int, kPairs> two{};
    for (std::size_t k = 0; k < two.size(); ++k) two[k] = calendar[k] % 100;
    return two;
  }
  // Two decimal digits for each pair, the first pair lowest: 95, 96 and 97 give 979695 in c(6),
  // and 98 and 99 give 9998 in c(7). Six digits are still exact in a float.
  void setYears(const std::array<int, kPairs>& two) {
    set(6, static_cast<float>(two[2] * 10000 + two[1] * 100 + two[0]));
    set(7, static_cast<float>(two[4] * 100 + two[3]));
  }

  // c(8) is left alone, as the caller sets the new kind right afterwards.
  void clearInputs() {
    for (int i = 1; i <= 7; ++i) set(i, 0.0f);
  }

  void showValues() override {
    // The clamp keeps one of the three boxes marked even when the stored kind is out of range.
    markBox(CALENDAR_YEARS, RECURRING, CALENDAR_YEARS + std::clamp(code(8), 0, kRecurringKind));
    const auto two = years();
    for (int k = 1; k <= kPairs; ++k) {
      const int year = two[static_cast<std::size_t>(k - 1)];
      const bool shown = !recurring() && year != 0;
      // Turns the two stored digits back into the typed form: 95 shows as 95, while 5 shows as 105
      // for 2005.
      showText(FIRST_YEAR + k - 1, shown ? formatTemplate("###", year < 50 ? year + 100 : year) : std::string());
      // A pair with a year shows its amount even when that is 0; without a year the amount appears
      // only when it is not 0.
      showText(FIRST_AMOUNT + k - 1,
               !recurring() && (shown || c(k) != 0.0f) ? amountText(c(k)) : std::string());
    }
    showText(CHARGE, recurring() ? figureText(c(1), kMarketRateList) : std::string());
    showText(START_MONTH, recurring() && c(2) != 0.0f ? formatTemplate("###", c(2)) : std::string());
    showText(INTERVAL, recurring() && c(3) != 0.0f ? formatTemplate("###", c(3)) : std::string());
    showText(TIMES, recurring() && c(4) != 0.0f ? formatTemplate("###", c(4)) : std::string());
  }

  // An amount of a year; 0 is an amount too.
  std::string amountText(float v) { return v == 0.0f ? formatTemplate("########", 0) : figureText(v, kMarketRateList); }

  static std::optional<int> wholeAtLeast(const std::optional<float>& v, int least) {
    // The upper limit also keeps the conversion to int in range.
    if (!v || *v != std::floor(*v) || *v < static_cast<float>(least) || *v > 9999.0f) return std::nullopt;
    return static_cast<int>(*v);
  }

  std::optional<int> take(int field, const PageResult& result) override {
    const auto value = typed(result);
    if (field >= CALENDAR_YEARS && field <= RECURRING) {
      // recurring() still tells the old kind at this point, so the comparison has to come before
      // c(8) is set. A change between calendar and lease years keeps the entries.
      const int kind = field - CALENDAR_YEARS;
      // Between the years and the recurring charge everything entered goes.
      if ((kind == kRecurringKind) != recurring()) clearInputs();
      set(8, static_cast<float>(kind));
      return kind == kRecurringKind ? CHARGE : FIRST_YEAR;
    }
    if (field >= FIRST_YEAR && field <= LAST_YEAR) {
      if (recurring()) return std::nullopt;
      const auto year = wholeAtLeast(value, kFirstYear);
      if (!year || *year > kLastYear) return std::nullopt;
      if (*year == kYearTwoThousand) {
        refuseWithMessage(kYearTwoThousandRefused);
        return std::nullopt;
      }
      auto two = years();
      // 1995 is typed as 95 and kept as 95; 2005 is typed as 105 and kept as 5.
      two[static_cast<std::size_t>(field - FIRST_YEAR)] = *year % 100;
      setYears(two);
      return FIRST_AMOUNT + (field - FIRST_YEAR);
    }
    if (field >= FIRST_AMOUNT && field <= LAST_AMOUNT) {
      if (recurring()) return std::nullopt;
      const auto v = figureOrReference(result, kMarketRateList, true);
      if (!v) return std::nullopt;
      set(field - FIRST_AMOUNT + 1, *v);
      // The cursor alternates between year and amount: after field 12, the third amount, comes
      // field 8, the fourth year. The fifth amount leads to the name.
      return field < LAST_AMOUNT ? FIRST_YEAR + (field - FIRST_AMOUNT) + 1 : NAME;
    }
    if (!recurring() && (field == CHARGE || field == START_MONTH || field == INTERVAL || field == TIMES)) {
      return std::nullopt;
    }
    switch (field) {
      case CHARGE: {
        const auto v = figureOrReference(result, kMarketRateList, true);
        if (!v) return std::nullopt;
        set(1, *v);
        return START_MONTH;
      }
      case START_MONTH:
      case INTERVAL:
      case TIMES: {
        // 0 is accepted here and shows as an empty field; readyToStore later turns it into 1.
        const auto n = wholeAtLeast(value, 0);
        if (!n) return std::nullopt;
        set(field == START_MONTH ? 2 : field == INTERVAL ? 3 : 4, static_cast<float>(*n));
        return field == START_MONTH ? INTERVAL : field == INTERVAL ? TIMES : NAME;
      }
      default:
        return std::nullopt;
    }
  }

  // Gives the pair counted from 1 for either of its two fields, or 0 for a field outside the
  // pairs, where insert and delete do nothing.
  int pairOf(int field) const {
    if (field >= FIRST_YEAR && field <= LAST_YEAR) return field - FIRST_YEAR + 1;
    if (field >= FIRST_AMOUNT && field <= LAST_AMOUNT) return field - FIRST_AMOUNT + 1;
    return 0;
  }

  // An empty pair at the cursor's row: the later pairs move down, the last falls off.
  void insertAt(int field) override {
    const int pair = pairOf(field);
    if (pair == 0 || recurring()) return;
    auto two = years();
    // Runs from the last pair backwards so that a pair is copied before it is overwritten.
    // Inserting at pair 2 moves 4 to 5, 3 to 4 and 2 to 3, then empties 2.
    for (int k = kPairs; k > pair; --k) {
      two[static_cast<std::size_t>(k - 1)] = two[static_cast<std::size_t>(k - 2)];
      set(k, c(k - 1));
    }
    two[static_cast<std::size_t>(pair - 1)] = 0;
    set(pair, 0.0f);
    // The years are packed again once, after the shift, since three of them share c(6) and two
    // share c(7).
    setYears(two);
  }

  // The pair at the cursor's row goes: the later pairs move up.
  void deleteAt(int field) override {
    const int pair = pairOf(field);
    if (pair == 0 || recurring()) return;
    auto two = years();
    // Runs forwards, the opposite of insertAt, for the same reason: pair k takes its successor
    // before that one is replaced.
    for (int k = pair; k < kPairs; ++k) {
      two[static_cast<std::size_t>(k - 1)] = two[static_cast<std::size_t>(k)];
      set(k, c(k + 1));
    }
    two[kPairs - 1] = 0;
    set(kPairs, 0.0f);
    setYears(two);
  }
};

}  // namespace

std::unique_ptr<MethodPage> directInputPage(RecoveryPageSetting& setting, EditedRecovery& recovery) {
  return std::make_unique<DirectInputPage>(setting, recovery);
}

}  // namespace lr::recovery_pages
