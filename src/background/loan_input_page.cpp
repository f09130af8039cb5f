/*
 * Runs the entry loop that the loan pages share, while each page supplies its layout, checks,
 * display and save. A new loan is prepared before the first draw, and the field table is loaded
 * before any value is shown. Each entry goes to the page's accept, after which all values are
 * redrawn, since one entry can change others. End saves and Escape leaves without saving; a
 * deletion ends the page only when remove answers true, having saved for itself.
 */
#include "background/loan_input_page.h"

#include "background/loan_input_rules.h"
#include "shared/screen_conventions.h"

namespace lr {

void LoanInputPage::run(bool defined) {
  program_.state().entry_mode() = defined ? mode::UPDATE_ENTRY : mode::FIRST_ENTRY;
  if (!defined) prepareNew();
  draw();
  for (;;) {
    const PageResult result = engine_.run();
    switch (result.action) {
      case PageAction::ENTERED:
        take(result);
        break;
      case PageAction::DELETE:
        if (remove(result.field)) return;
        showValues();
        break;
      case PageAction::END:
        save();
        return;
      case PageAction::ESCAPE:
        return;
      default:
        break;
    }
  }
}

void LoanInputPage::draw() {
  screenHeader(program_.session(), "", 2, 1);
  const Layout l = layout();
  PageParameters p;
  p.page = l.image;
  p.field_count = l.field_count;
  // The layout's record number is lowered by one for the engine: 29 is passed as 28.
  p.first_table_record = l.first_table_record - 1;
  p.table_record_count = l.table_records;
  p.help_pages = l.help_pages;
  engine_.loadPage(p);
  engine_.paintImage(l.image);
  drawHeading();
  showValues();
  engine_.setCurrentField(firstField());
}

// A value outside the field's check is passed over and the cursor stays in
// the field; a value taken moves it on.
void LoanInputPage::take(const PageResult& result) {
  const int field = result.field;
  if (accept(field, result)) {
    engine_.clearRequired(field);
    engine_.setCurrentField(engine_.descriptor(field).enter_field);
  } else {
    engine_.setCurrentField(field);
  }
  showValues();
}

void LoanInputPage::showDate(int monthField, int yearField, float date) {
  program_.showField(monthField, monthText(date));
  program_.showField(yearField, yearText(date));
}

// Joins the typed part to the other part of the existing date and returns the result without
// storing it, so a caller can check the whole date first. Nothing is returned when the part is out
// of range.
std::optional<float> LoanInputPage::typedDate(bool month, const PageResult& result, float date, int lowYear,
                                              int highYear) {
  if (month) {
    const std::optional<int> m = wholeEntry(result, 1, 12);
    if (!m) return std::nullopt;
    return loan_input::dateOf(dateYear(date), *m);
  }
  const std::optional<int> y = wholeEntry(result, lowYear, highYear);
  if (!y) return std::nullopt;
  return loan_input::dateOf(*y, dateMonth(date));
}

bool LoanInputPage::takeDatePart(bool month, const PageResult& result, float& date, int lowYear, int highYear) {
  const std::optional<float> typed = typedDate(month, result, date, lowYear, highYear);
  if (!typed) return false;
  date = *typed;
  return true;
}

bool LoanInputPage::setWhole(float& element, std::optional<int> value) {
  if (!value) return false;
  element = static_cast<float>(*value);
  return true;
}

}  // namespace lr
