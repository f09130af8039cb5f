// The rates in combination page: five lines of a value and an operator, the factor and what the rates are
// multiplied by.
#include <algorithm>
#include <array>

#include "background/recovery_page_kit.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::recovery_pages {

namespace {

enum Field : int {
  COST_CENTER = 1,
  NAME = 2,
  FIRST_LINE = 3,
  LAST_LINE = 7,
  FACTOR = 8,
  TENANT_AREA = 9,
  FACTOR_ALONE = 10,
  // The operator boxes follow the order of RateOperator: box 11 is operator 1, and NONE has no
  // box.
  FIRST_OPERATOR = 11,
  LAST_OPERATOR = 15,
};

using value_codes::RateOperator;
constexpr int kLines = value_codes::kCombinationLines;
constexpr int kLabelColumn = 4;
// The labels are all nine characters wide, so printing one, or nine blanks, covers whatever label
// stood there before.
constexpr std::array<std::string_view, 5> kOperatorLabels{"     Add ", "Subtract ", "   Floor ", " Ceiling ",
                                                          "    Stop "};

// c(1) tells what the rates are multiplied by, c(2) packs the five operators, c(3) to c(7) are the
// lines' values and c(8) is the factor. There is one set of operator boxes for all lines: line_
// ties it to the line last entered. A value sets line_ and leads to the boxes, and the chosen box
// moves on to the next line.
class RatesPage : public MethodPage {
 public:
  RatesPage(RecoveryPageSetting& setting, EditedRecovery& recovery)
      : MethodPage(setting, recovery, RecoveryMethod::RATES_IN_COMBINATION, PageLayout{8, 5, 1, 15, COST_CENTER, NAME}) {}

 private:
  // A new page starts with the neutral factor 1 instead of the 0 of a cleared block.
  void startAfresh() override { set(8, 1.0f); }

  std::array<RateOperator, kLines> operators() const { return value_codes::rateOperators(c(2)); }
  void setOperators(const std::array<RateOperator, kLines>& ops) { set(2, value_codes::packRateOperators(ops)); }
  float value(int line) const { return c(2 + line); }

  void showValues() override {
    const auto ops = operators();
    for (int line = 1; line <= kLines; ++line) {
      const int field = FIRST_LINE + line - 1;
      const RateOperator op = ops[static_cast<std::size_t>(line - 1)];
      const FieldDescriptor d = engine().descriptor(field);
      // An operator can be stored on a line whose value is 0; its label is hidden until the line
      // has a value.
      const bool shown = op != RateOperator::NONE && value(line) != 0.0f;
      screen().printAt(d.row, kLabelColumn, shown ? kOperatorLabels[static_cast<std::size_t>(op) - 1] : "         ");
      showText(field, figureText(value(line), kMarketRateList));
    }
    // The boxes show the operator of line_ alone, so they change as the entry moves from line to
    // line.
    const RateOperator current = ops[static_cast<std::size_t>(line_ - 1)];
    markBox(FIRST_OPERATOR, LAST_OPERATOR,
            current == RateOperator::NONE ? 0 : FIRST_OPERATOR + static_cast<int>(current) - 1);
    showText(FACTOR, formatTemplate("####.###", c(8)));
    markBox(TENANT_AREA, FACTOR_ALONE, code(1) == 0 ? TENANT_AREA : FACTOR_ALONE);
  }

  std::optional<int> take(int field, const PageResult& result) override {
    if (field >= FIRST_LINE && field <= LAST_LINE) {
      // A value of 0 is refused here, so a line is emptied by deleting it.
      const auto v = figureOrReference(result, kMarketRateList);
      if (!v) return std::nullopt;
      // Set only after the value is accepted; a refused entry leaves the boxes with their former
      // line.
      line_ = field - FIRST_LINE + 1;
      set(2 + line_, *v);
      // The line's operator is chosen next; a line without one must get it.
      const RateOperator op = operators()[static_cast<std::size_t>(line_ - 1)];
      // The first box stands for the whole group: the page is incomplete until one of the five is
      // chosen.
      if (op == RateOperator::NONE) engine().setRequired(FIRST_OPERATOR, true);
      // A line that has its operator goes to that box, so confirming it keeps the operator.
      return op == RateOperator::NONE ? FIRST_OPERATOR : FIRST_OPERATOR + static_cast<int>(op) - 1;
    }
    if (field >= FIRST_OPERATOR && field <= LAST_OPERATOR) {
      auto ops = operators();
      ops[static_cast<std::size_t>(line_ - 1)] = static_cast<RateOperator>(field - FIRST_OPERATOR + 1);
      setOperators(ops);
      // The frame clears the mark of the entered field alone. When box 13 is chosen, the mark is
      // still on box 11 and has to be cleared here.
      engine().clearRequired(FIRST_OPERATOR);
      const int next = line_ < kLines ? FIRST_LINE + line_ : FACTOR;
      if (line_ < kLines) ++line_;
      return next;
    }
    switch (field) {
      case FACTOR: {
        const auto v = typed(result);
        if (!v || *v < 0.0f) return std::nullopt;
        set(8, *v == 0.0f ? 1.0f : *v);
        return TENANT_AREA;
      }
      case TENANT_AREA:
      case FACTOR_ALONE:
        set(1, field == TENANT_AREA ? 0.0f : 1.0f);
        return COST_CENTER;
      default:
        return std::nullopt;
    }
  }

  // The line goes: the later lines and their operators move up.
  void deleteAt(int field) override {
    if (field < FIRST_LINE || field > LAST_LINE) return;
    const int line = field - FIRST_LINE + 1;
    // An empty line is not deleted, so the lines after it keep their places.
    if (value(line) == 0.0f) return;
    auto ops = operators();
    for (int k = line; k < kLines; ++k) {
      set(2 + k, value(k + 1));
      ops[static_cast<std::size_t>(k - 1)] = ops[static_cast<std::size_t>(k)];
    }
    set(2 + kLines, 0.0f);
    ops[kLines - 1] = RateOperator::NONE;
    // The operators share one packed value, so they are written once after the shift.
    setOperators(ops);
  }

  // The line whose operator the operator boxes choose.
  int line_ = 1;
};

}  // namespace

std::unique_ptr<MethodPage> ratesPage(RecoveryPageSetting& setting, EditedRecovery& recovery) {
  return std::make_unique<RatesPage>(setting, recovery);
}

}  // namespace lr::recovery_pages
