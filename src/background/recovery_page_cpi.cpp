// The CPI rental adjustment page: index, base index or years, base rent and its percent, the limit, the
// adjustment interval and the four payment choices.
#include <cmath>

#include "background/recovery_page_kit.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::recovery_pages {

namespace {

// The order matters: the limit boxes, the kind boxes and the digit boxes are each handled as a
// range, and their fields are computed by offset.
enum Field : int {
  INDEX = 1,
  COST_CENTER = 2,
  BASE_INDEX = 3,
  BASE_YEARS = 4,
  PERCENT = 5,
  BASE_RENT = 6,
  NO_CAP = 7,
  AMOUNT_CAP = 8,
  PERCENT_CAP = 9,
  CAP_AMOUNT = 10,
  CAP_PERCENT = 11,
  KIND_1 = 12,
  KIND_3 = 14,
  MONTHS = 15,
  TIMES = 16,
  FIRST_DIGIT_BOX = 17,  // four pairs: the first box of a pair is 0, the second 1
  LAST_DIGIT_BOX = 24,
};

// Value 7 holds limit and kind together: 0 is no limit, 1 to 3 are the percent kinds, and 4 and 5
// are kinds 1 and 2 of an amount.
constexpr int kAmountKinds = 3;  // kinds 4 and 5 are the amount caps
// Base index and base years share value 2. An index is at least 50 and years are at most 9, so the
// display can tell them apart at 10.
constexpr float kLeastBaseIndex = 50.0f;
constexpr float kMostPercent = 200.0f;
constexpr float kLeastCapAmount = 100.0f;
constexpr int kMostYears = 9;
constexpr float kNoGrace = -99.0f;
constexpr std::string_view kIndexName = "CPI ADJ INDEX:";

// The four digits of C[8], thousands first, each 0 or 1.
std::array<int, 4> digitsOf(float c8) {
  const value_codes::CpiOptions o = value_codes::decodeCpiOptions(c8);
  return {o.lumpSumPayment ? 1 : 0, o.accrualBasis ? 1 : 0, o.calendarYear ? 1 : 0, o.inLieuOfOverage ? 1 : 0};
}

// Packs the digits in the order digitsOf returns them: {1, 0, 1, 0} becomes 1010.
float digitsValue(const std::array<int, 4>& d) { return static_cast<float>(1000 * d[0] + 100 * d[1] + 10 * d[2] + d[3]); }

// Shows and edits the eight values of the method, several of which carry two facts at once. take
// checks an entry, stores it and returns the field to go to next; an empty result refuses it and
// leaves the values as they were. Setters that touch one half of a combined value must keep the
// other half.
class CpiPage : public MethodPage {
 public:
  CpiPage(RecoveryPageSetting& setting, EditedRecovery& recovery)
      : MethodPage(setting, recovery, RecoveryMethod::CPI_RENTAL_ADJUSTMENT, PageLayout{4, 6, 2, 24, COST_CENTER, 0}) {}

 private:
  // A new adjustment starts from 100 percent of the base rent, with a name that has no index yet.
  void startAfresh() override {
    set(4, 100.0f);
    name() = std::string(kIndexName) + " ";
  }

  bool percentCap() const { return code(7) >= 1 && code(7) <= kAmountKinds; }
  bool amountCap() const { return code(7) > kAmountKinds && code(7) <= 2 * kAmountKinds - 1; }

  void showValues() override {
    showText(INDEX, mnemonicOf(kMarketRateList, code(1)));
    // A base index value above 10, else the years after the occupancy year.
    if (c(2) > 10.0f) {
      showText(BASE_INDEX, formatTemplate("####.##", c(2)));
      showFill(BASE_YEARS);
    } else {
      showFill(BASE_INDEX);
      showText(BASE_YEARS, formatTemplate("##", c(2)));
    }
    showText(PERCENT, formatTemplate("###", c(4)));
    // The two special rents are tested first, so that -99 is not handed to figureText as an
    // ordinary figure.
    if (c(3) == kNoGrace) {
      showText(BASE_RENT, "-99 (ng)");
    } else if (c(3) == 0.0f) {
      showText(BASE_RENT, "0");
    } else {
      showText(BASE_RENT, figureText(c(3), kMarketRateList));
    }
    // The limit: its choice, its value and its kind.
    const bool none = c(6) == 0.0f && code(7) == 0;
    // A limit value without a kind matches none of the three choices, so no box is marked.
    markBox(NO_CAP, PERCENT_CAP, amountCap() ? AMOUNT_CAP : percentCap() ? PERCENT_CAP : none ? NO_CAP : 0);
    if (amountCap() && c(6) != 0.0f) {
      showText(CAP_AMOUNT, formatTemplate("########", c(6)));
    } else {
      showFill(CAP_AMOUNT);
    }
    if (percentCap() && c(6) != 0.0f) {
      showText(CAP_PERCENT, formatTemplate("###.##", c(6)));
    } else {
      showFill(CAP_PERCENT);
    }
    // Brings both limits back to one row of kind boxes: 5 is an amount of kind 2 and marks field
    // 13, as does percent kind 2.
    const int kind = amountCap() ? code(7) - kAmountKinds : percentCap() ? code(7) : 0;
    markBox(KIND_1, KIND_3, kind == 0 ? 0 : KIND_1 + kind - 1);
    // Value 5 holds the months as its whole part and the times as hundredths: 12.03 shows 12 and
    // 3.
    const value_codes::WholeAndHundredths interval = value_codes::splitHundredths(c(5));
    showText(MONTHS, formatTemplate("###", interval.whole));
    if (interval.hundredths != 0) {
      showText(TIMES, formatTemplate("##", interval.hundredths));
    } else {
      showFill(TIMES);
    }
    const std::array<int, 4> digits = digitsOf(c(8));
    for (int pair = 0; pair < 4; ++pair) {
      const int first = FIRST_DIGIT_BOX + 2 * pair;
      // The digit is the offset within the pair: the third pair starts at field 21, so a digit of
      // 1 marks 22.
      markBox(first, first + 1, first + digits[static_cast<std::size_t>(pair)]);
    }
  }

  std::optional<int> take(int field, const PageResult& result) override {
    // Read once for all fields; the cases that need a number test it, and the box choices ignore
    // it.
    const auto value = typed(result);
    switch (field) {
      case INDEX: {
        // Only a market rate picked with F1: the market rates are the indexes.
        if (result.entry_kind != EntryKind::REFERENCE) return std::nullopt;
        set(1, static_cast<float>(result.reference));
        name() = std::string(kIndexName) + mnemonicOf(kMarketRateList, result.reference);
        return COST_CENTER;
      }
      case BASE_INDEX:
        // Storing an index replaces any years held in value 2, and the other way round below.
        if (!value || *value < kLeastBaseIndex) return std::nullopt;
        set(2, *value);
        return PERCENT;
      case BASE_YEARS:
        // Whole years from -9 to 9 pass, so a negative count is accepted.
        if (!value || *value != std::floor(*value) || std::fabs(*value) > static_cast<float>(kMostYears))
          return std::nullopt;
        set(2, *value);
        return PERCENT;
      case PERCENT:
        if (!value || *value < 0.0f || *value > kMostPercent) return std::nullopt;
        set(4, *value);
        return BASE_RENT;
      case BASE_RENT: {
        // A typed rent (0 the occupancy-year rent, -99 without grace) or a
        // market rate; either goes on to the limit, which stays as it is.
        if (value && result.entry_kind == EntryKind::TYPED_VALUE && (*value == 0.0f || *value == kNoGrace)) {
          set(3, *value);
          return NO_CAP;
        }
        const auto rent = figureOrReference(result, kMarketRateList);
        if (!rent) return std::nullopt;
        set(3, *rent);
        return NO_CAP;
      }
      case NO_CAP:
        set(6, 0.0f);
        set(7, 0.0f);
        return MONTHS;
      // The old limit value is cleared because it may have been a percentage; the kind starts at
      // the first amount kind, 4.
      case AMOUNT_CAP:
        set(7, static_cast<float>(kAmountKinds + 1));
        set(6, 0.0f);
        return CAP_AMOUNT;
      case PERCENT_CAP:
        // Changing from an amount keeps the kind: 4 becomes 1 and 5 becomes 2. With no limit
        // before, kind 1 is taken.
        if (code(7) > kAmountKinds) set(7, static_cast<float>(code(7) - kAmountKinds));
        if (code(7) == 0) set(7, 1.0f);
        // Accepted amounts lie above 100, so a value of that size is dropped rather than reread as
        // a percentage.
        if (c(6) >= kLeastCapAmount) set(6, 0.0f);
        return CAP_PERCENT;
      case CAP_AMOUNT:
        if (!value || !(*value > kLeastCapAmount)) return std::nullopt;
        set(6, *value);
        // A value typed straight into this field also chooses the amount limit. This must come
        // before the return, whose field is computed from the kind: 5 leads to field 13.
        if (!amountCap()) set(7, static_cast<float>(kAmountKinds + 1));
        return KIND_1 + (code(7) - kAmountKinds) - 1;
      case CAP_PERCENT:
        if (!value) return std::nullopt;
        set(6, *value);
        // Likewise for a percentage, which makes the kind 1 to 3 and the next field 12 to 14.
        if (!percentCap()) set(7, 1.0f);
        return KIND_1 + code(7) - 1;
      case MONTHS: {
        if (!value || *value < 0.0f || *value != std::floor(*value) || *value > 999.0f) return std::nullopt;
        // The old times are split off and added back, so 24 months entered over 12.03 gives 24.03.
        const value_codes::WholeAndHundredths interval = value_codes::splitHundredths(c(5));
        set(5, *value + static_cast<float>(interval.hundredths) / 100.0f);
        return TIMES;
      }
      case TIMES: {
        // Two digits at most, since 100 would carry into the months. A 5 entered over 12.03 gives
        // 12.05.
        if (!value || *value < 0.0f || *value != std::floor(*value) || *value > 99.0f) return std::nullopt;
        const value_codes::WholeAndHundredths interval = value_codes::splitHundredths(c(5));
        set(5, static_cast<float>(interval.whole) + *value / 100.0f);
        return FIRST_DIGIT_BOX;
      }
      default:
        break;
    }
    if (field >= KIND_1 && field <= KIND_3) {
      // An amount limit has the kinds per year and cumulative only.
      int kind = field - KIND_1 + 1 + (c(6) > kLeastCapAmount ? kAmountKinds : 0);
      // The third box with an amount gives 3 + 3 = 6, which is lowered to 5, the last amount kind.
      if (kind == 2 * kAmountKinds) kind = 2 * kAmountKinds - 1;
      set(7, static_cast<float>(kind));
      return MONTHS;
    }
    if (field >= FIRST_DIGIT_BOX && field <= LAST_DIGIT_BOX) {
      // Field 20 is pair 1 and the second box of it, so the hundreds digit becomes 1 and the other
      // three are kept. The next field is 21; the last pair leads back to INDEX.
      const int pair = (field - FIRST_DIGIT_BOX) / 2;
      std::array<int, 4> digits = digitsOf(c(8));
      digits[static_cast<std::size_t>(pair)] = (field - FIRST_DIGIT_BOX) % 2;
      set(8, digitsValue(digits));
      return pair < 3 ? FIRST_DIGIT_BOX + 2 * (pair + 1) : INDEX;
    }
    return std::nullopt;
  }
};

}  // namespace

std::unique_ptr<MethodPage> cpiPage(RecoveryPageSetting& setting, EditedRecovery& recovery) {
  return std::make_unique<CpiPage>(setting, recovery);
}

}  // namespace lr::recovery_pages
