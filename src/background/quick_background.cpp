/*
 * Holds the quick mode's mnemonic and name lists between the store and the screen, and gives the
 * quick pages shared helpers for drawing fields and testing entries. ReferenceLists::read fills
 * the lists, the pages look up and change the held copies, and write puts them back, so read has
 * to come first. The drawing helper lays text over a field's fill string and restores the cursor,
 * while the entry helpers judge the typed text of a PageResult before a page stores it. The dated
 * capital expenditures get their yearly series here, from the inputs held in the store.
 */
#include "background/quick_background.h"

#include <algorithm>
#include <array>

#include "background/noi_series.h"
#include "background/quick_files.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "shared/value_codes.h"

namespace lr::quick_mode {

namespace {

using store_map::NoiCategory;

struct ListInfo {
  store_map::StoreTextArray region;
  int count_element;  // project_header element holding the list's count
  int quick_count;    // entries the quick pages handle
};

// Indexed by the QuickList value, so the rows have to stand in the order of that enumeration. The
// two expense lists share header element 2 and so have one count.
const std::array<ListInfo, 8> kLists{{
    {store_map::kAreaMeasureNames, 4, kAreaMeasures},
    {store_map::kGrowthRateNames, 5, kGrowthRates},
    {store_map::kMarketRateNames, 3, kMarketRates},
    {store_map::kExpenseNames, 2, kExpenses},
    {store_map::kExpenseReferenceNames, 2, kExpenses},
    {store_map::kMiscIncomeNames, 6, kMiscIncomes},
    {store_map::kCapitalExpenditureNames, 8, kCapitalExpenditures},
    {store_map::kGlobalRecoveryNames, store_map::kGlobalRecoveryCountElement, kGlobalRecoveries},
}};

const ListInfo& infoOf(QuickList list) { return kLists[static_cast<std::size_t>(list)]; }

// Held entries set by the pages and typed text both pass through here, so plain equality can
// compare them: at width 4 "AB" gains two blanks and "ABCDE" becomes "ABCD".
std::string padded(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

}  // namespace

const store_map::StoreTextArray& ReferenceLists::region(QuickList list) { return infoOf(list).region; }

void ReferenceLists::read(const Session& session) {
  for (std::size_t i = 0; i < kLists.size(); ++i) {
    const ListInfo& info = kLists[i];
    // A header count below 0 or above the region's size is clamped, so region.name(n) is not asked
    // for an entry outside it.
    const int count = std::clamp<int>(session.state.project_header[static_cast<std::size_t>(info.count_element)], 0,
                                      info.region.count);
    // With 2 growth rates in the header, held is max(2, 4) = 4: entries 1 and 2 come from the
    // store, 3 and 4 are blank and can still be set.
    const int held = std::max(count, info.quick_count);
    std::vector<std::string>& entries = lists_[i].entries;
    entries.clear();
    for (int n = 1; n <= held; ++n) {
      entries.push_back(n <= count ? session.store.get(info.region.name(n)) : std::string(
                                                                                   static_cast<std::size_t>(info.region.width), ' '));
    }
  }
}

void ReferenceLists::write(Session& session) const {
  for (std::size_t i = 0; i < kLists.size(); ++i) {
    const std::vector<std::string>& entries = lists_[i].entries;
    for (std::size_t n = 0; n < entries.size(); ++n) {
      session.store.put(kLists[i].region.name(static_cast<int>(n) + 1), entries[n]);
    }
  }
}

std::string ReferenceLists::entry(QuickList list, int n) const {
  const std::vector<std::string>& entries = lists_[static_cast<std::size_t>(list)].entries;
  if (n < 1 || n > static_cast<int>(entries.size())) return std::string(static_cast<std::size_t>(region(list).width), ' ');
  return entries[static_cast<std::size_t>(n - 1)];
}

void ReferenceLists::set(QuickList list, int n, std::string_view text) {
  std::vector<std::string>& entries = lists_[static_cast<std::size_t>(list)].entries;
  if (n < 1 || n > static_cast<int>(entries.size())) return;
  entries[static_cast<std::size_t>(n - 1)] = padded(text, region(list).width);
}

std::optional<int> ReferenceLists::find(QuickList list, std::string_view typed, int limit) const {
  const std::string wanted = padded(typed, region(list).width);
  // Without this test blank text would match the first unused entry of the list.
  if (wanted.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  const std::vector<std::string>& entries = lists_[static_cast<std::size_t>(list)].entries;
  const int last = std::min(limit, static_cast<int>(entries.size()));
  for (int n = 1; n <= last; ++n) {
    if (entries[static_cast<std::size_t>(n - 1)] == wanted) return n;
  }
  return std::nullopt;
}

bool ReferenceLists::heldElsewhere(QuickList list, std::string_view typed, int n, int limit) const {
  const std::string wanted = padded(typed, region(list).width);
  const std::vector<std::string>& entries = lists_[static_cast<std::size_t>(list)].entries;
  const int last = std::min(limit, static_cast<int>(entries.size()));
  for (int k = 1; k <= last; ++k) {
    // Entry n itself is passed over, so typing its own mnemonic again is no clash.
    if (k != n && entries[static_cast<std::size_t>(k - 1)] == wanted) return true;
  }
  return false;
}

PageEngineStyle quickPageStyle() {
  PageEngineStyle style;
  style.files = quick_files::kScreenFiles;
  style.renewals_on_first_page = false;
  style.page_keys_need_complete_page = false;
  return style;
}

void showField(Session& session, const ScreenPageEngine& engine, int field, std::string_view text, int row) {
  const FieldDescriptor d = engine.descriptor(field);
  Screen& screen = session.screen();
  const int backRow = screen.cursorRow();
  const int backColumn = screen.cursorColumn();
  const int at = row > 0 ? row : d.row;
  if (d.isTyped()) {
    std::string shown = fillField(session, d.fillIndex(), d.width);
    for (std::size_t i = 0; i < text.size() && i < shown.size(); ++i) shown[i] = text[i];
    screen.printAt(at, d.column, shown);
  } else {
    // A box takes one character and no fill string. It is cleared by drawing a blank, since empty
    // text would print nothing over the old mark.
    screen.printAt(at, d.column, text.substr(0, 1));
  }
  // ExpensePage takes its row from the cursor, so drawing must not leave the cursor on another
  // field.
  screen.locate(backRow, backColumn);
}

std::string numberField(std::string_view tmpl, double value, bool blankWhenZero) {
  if (blankWhenZero && value == 0.0) return {};
  return formatTemplate(tmpl, value);
}

std::string typedMnemonic(const PageResult& entry) { return padded(entry.entered(), 4); }

bool typedBlanks(const PageResult& entry) {
  const std::string text = entry.entered();
  return !text.empty() && text.find_first_not_of(' ') == std::string::npos;
}

bool typedNumber(const PageResult& entry) {
  const std::string entered = entry.entered();
  const std::string_view text = trimmedField(entered);
  if (text.empty()) return false;
  // Only a minus counts as a sign. "-.5" passes; "-" and "." fail for want of a digit, "1.2.3" at
  // its second point.
  std::size_t i = text[0] == '-' ? 1 : 0;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

int nextField(const ScreenPageEngine& engine, int field) {
  const FieldDescriptor d = engine.descriptor(field);
  if (d.enter_field >= 1 && d.enter_field <= engine.fieldCount()) return d.enter_field;
  // The modulo wraps the last field round: field 39 of 39 gives 39 % 39 + 1 = 1, field 5 gives 6.
  return field % engine.fieldCount() + 1;
}

void rebuildDatedCapitalExpenditures(Session& session) {
  const int startYear = session.state.start_year();
  // Expenditure 1 is entered as one amount with a growth rate, so the dated ones start at 2.
  for (int n = 2; n <= kCapitalExpenditures; ++n) {
    const int item = *store_map::itemOf(NoiCategory::CAPITAL_EXPENDITURES, n);
    const noi_series::ItemInputs a = noi_series::readItemInputs(session.store, item);
    noi_series::YearlySeries series{};
    for (const int pair : {1, 2}) {
      const float amount = a[static_cast<std::size_t>(2 * pair)];
      // Pair 1 lies in A(2) and A(3), pair 2 in A(4) and A(5). With start year 90 a date in 92
      // gives 92 - 90 + 1 = 3, so the amount goes to series[2]. Two amounts in one year add up,
      // and one outside the series is left out.
      const int year = value_codes::decodeYearMonth(a[static_cast<std::size_t>(2 * pair + 1)]).year - startYear + 1;
      if (year >= 1 && year <= noi_series::kSeriesYears) series[static_cast<std::size_t>(year - 1)] += amount;
    }
    noi_series::writeItemSeries(session.store, item, series);
  }
}

}  // namespace lr::quick_mode
