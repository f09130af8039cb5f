#pragma once

// The background editor on a project of ten calendar years from January
// 1995, with helpers to put background items into the store and to read
// what the editor stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "test_support.h"

namespace lr::test {

using noi_series::ItemInputs;
using noi_series::YearlySeries;
using store_map::NoiCategory;

// Main menu rows of the item lists.
constexpr int kAreaRow = 7;
constexpr int kGrowthRow = 8;
constexpr int kMarketRow = 9;
constexpr int kIncomeRow = 10;
constexpr int kExpenseRow = 11;
constexpr int kStandardFactorsRow = 12;
constexpr int kCapitalRow = 13;

// A project of ten calendar years from January 1995, its background editor
// started on the main menu's first row.
struct ItemMachine : test::TestMachine {
  ItemMachine() {
    SharedState& state = session.state;
    state.project_designator = "AB12";
    state.startup_marker() = mode::STARTUP_COMPLETE;
    state.new_project_flag() = mode::EXISTING_PROJECT;
    state.start_month() = 1;
    state.start_year() = 95;
    state.analysis_years() = 10;
    state.fiscal_year_flag() = 0;
    state.min_rent_unit() = 1;
    state.sales_volume_unit() = 1;
  }
  std::string run() { return runProgram("LRKYVN16"); }
  void runUntilWaiting() { EXPECT_THROW(run(), KeyScriptExhausted) << dump(); }

  // Runs the editor with the keys `before` and then `after` until they are
  // used up; `shown` is the screen as it was when the first key of `after`
  // was awaited.
  Screen shown;
  void runThrough(const std::string& before, const std::string& after) {
    const std::size_t tail = ScriptKeyboard::parse(after).size();
    bool taken = false;
    keyboard.atWait = [&] {
      if (!taken && keyboard.remaining() == tail) {
        shown = screen;
        taken = true;
      }
    };
    type(before + after);
    runUntilWaiting();
    keyboard.atWait = nullptr;
    EXPECT_TRUE(taken);
  }
  std::string shownRow(int r, int fromColumn = 1, int length = Screen::kColumns) const {
    std::string t = shown.text(r, fromColumn, length);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  // Puts entry n of a category into the store: its names, record and
  // series; the count becomes at least n.
  void putEntry(NoiCategory category, int n, const std::string& name, const ItemInputs& a, const YearlySeries& c) {
    const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
    if (info.mnemonics) session.store.put(info.mnemonics->name(n), name.substr(0, 4));
    if (info.names) session.store.put(info.names->name(n), name);
    const int item = *store_map::itemOf(category, n);
    test::putItemInputs(session.store, item, a);
    noi_series::writeItemSeries(session.store, item, c);
    std::int16_t& count = session.state.project_header[static_cast<std::size_t>(*info.count_element)];
    if (count < n) count = static_cast<std::int16_t>(n);
  }
  void putEntry(NoiCategory category, int n, const std::string& name, const YearlySeries& c) {
    putEntry(category, n, name, inputsOf(1, {c[0]}, 0), c);
  }

  ItemInputs inputs(NoiCategory category, int n) const {
    return noi_series::readItemInputs(session.store, *store_map::itemOf(category, n));
  }
  YearlySeries series(NoiCategory category, int n) const {
    return noi_series::readItemSeries(session.store, *store_map::itemOf(category, n));
  }
  int count(NoiCategory category) const {
    return session.state.project_header[static_cast<std::size_t>(*store_map::categoryInfo(category).count_element)];
  }
  std::string mnemonic(NoiCategory category, int n) const {
    return session.store.get(store_map::categoryInfo(category).mnemonics->name(n));
  }
  std::string name(NoiCategory category, int n) const {
    return session.store.get(store_map::categoryInfo(category).names->name(n));
  }
};

// From the main menu into a category's list, then Add (behind `count` items).
inline std::string addItem(int menuRow, int count) {
  return repeat("{DOWN}", menuRow - 6) + "{ENTER}" + repeat("{DOWN}", count) + "{ENTER}";
}
// From the main menu to item n of a category, in update mode.
inline std::string openItem(int menuRow, int n) {
  return repeat("{DOWN}", menuRow - 6) + "{ENTER}" + repeat("{DOWN}", n - 1) + "{ENTER}";
}
// Exit on the confirmation, where the cursor starts.
constexpr char kExit[] = "{ENTER}";

// Values typed year by year, each ended by Enter.
inline std::string years(const std::vector<std::string>& values) {
  std::string keys;
  for (const std::string& value : values) keys += value + "{ENTER}";
  return keys;
}

inline void expectSeries(const YearlySeries& actual, const std::function<float(int)>& expected, const std::string& what) {
  for (int y = 1; y <= noi_series::kSeriesYears; ++y) {
    EXPECT_FLOAT_EQ(actual[static_cast<std::size_t>(y - 1)], expected(y)) << what << " year " << y;
  }
}

inline void expectInputs(const ItemInputs& actual, const ItemInputs& expected, const std::string& what) {
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " A(" << i << ")";
}

}  // namespace lr::test
