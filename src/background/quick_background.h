#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/screen_page_engine.h"
#include "shared/session.h"
#include "shared/store_map.h"

// The quick input mode's background side: the reference lists it holds
// while it runs, its copy of the page engine, and the six quick background
// pages (the project frame with area measures, growth and market rates; the
// expenses; the global recoveries; incomes, standard factors and capital
// expenditures; the base and the renewal reference leases). The pages change
// only the items and texts named on them, in the background image held in
// the store; everything else comes from the quick template.
namespace lr::quick_mode {

// How many entries of each list the quick pages handle.
inline constexpr int kAreaMeasures = 3;  // the pages show 1 and 2
inline constexpr int kGrowthRates = 4;
inline constexpr int kMiscIncomes = 3;
inline constexpr int kCapitalExpenditures = 3;
inline constexpr int kMarketRates = 7;
inline constexpr int kExpenses = 10;
inline constexpr int kGlobalRecoveries = 10;
inline constexpr int kReferenceLeases = 6;  // 1..3 base, 4..6 renewal

// The lists of mnemonics and names the quick mode holds while it runs.
enum class QuickList {
  AREA_MEASURES,
  GROWTH_RATES,
  MARKET_RATES,
  EXPENSES,       // mnemonics
  EXPENSE_NAMES,  // 18 characters
  MISC_INCOMES,
  CAPITAL_EXPENDITURES,
  GLOBAL_RECOVERIES,
};

class ReferenceLists {
 public:
  // Reads each list from the store with its project_header entry count (at
  // least as many entries as the quick pages handle, blank beyond the count).
  void read(const Session& session);
  // Writes every held entry back to the store; the counts stay as they are.
  void write(Session& session) const;

  // Entry n (from 1) of a list; blank outside the held entries.
  std::string entry(QuickList list, int n) const;
  // Sets entry n (1..the entries held) to a text of the list's width.
  void set(QuickList list, int n, std::string_view text);
  // The first entry among 1..limit that holds the typed mnemonic (compared
  // blank-padded to four characters); nullopt for a blank or unknown one.
  std::optional<int> find(QuickList list, std::string_view typed, int limit) const;
  // The typed mnemonic stands in another entry than n among 1..limit.
  bool heldElsewhere(QuickList list, std::string_view typed, int n, int limit) const;

 private:
  struct Held {
    std::vector<std::string> entries;
  };
  static const store_map::StoreTextArray& region(QuickList list);
  std::vector<Held> lists_ = std::vector<Held>(8);
};

// The working state of the quick input mode between its screens.
struct QuickWork {
  ReferenceLists lists;
  // A reference lease template was changed: the exits post the reference
  // leases into the tenants that name them first.
  bool reference_leases_changed = false;
};

// The quick mode's copy of the page engine: its own screen files with
// images of 21 rows from row 3, PgDn, PgUp and End never refused, no
// Ctrl-End and no help pages.
PageEngineStyle quickPageStyle();

// ------------------------------------------------------ field drawing

// A field's text: the fill string over its width, then the text over it
// (cut to the width); the cursor goes back where it was. A row of 0 is the
// descriptor's row.
void showField(Session& session, const ScreenPageEngine& engine, int field, std::string_view text, int row = 0);
// A number in an output template ("##.###"); empty for 0 when asked.
std::string numberField(std::string_view tmpl, double value, bool blankWhenZero = false);
// The typed text of an entry as a four-character mnemonic (cut or padded).
std::string typedMnemonic(const PageResult& entry);
// Every character typed is a blank.
bool typedBlanks(const PageResult& entry);
// The typed text reads as a number: blanks around an optional sign, digits
// and at most one point.
bool typedNumber(const PageResult& entry);
// The field that follows an accepted entry: the descriptor's Enter field,
// else the next one (field 1 after the last).
int nextField(const ScreenPageEngine& engine, int field);

// ------------------------------------------------------ background pages

enum class BackgroundPagesExit { QUICK_MENU, TENANT_MENU };

// Runs the background pages from page `firstPage` (1..6) until the user
// leaves for the quick menu (F10 or Esc) or the tenant menu (End, or PgDn
// on page 6). The lists are written back to the store whenever a page is
// left.
BackgroundPagesExit runBackgroundPages(Session& session, QuickWork& work, int firstPage = 1);

// The yearly series of capital expenditures 2 and 3 (two dated amounts
// each): every year 0, then each amount added to analysis year INT(date) -
// start_year + 1 when that year is 1..31.
void rebuildDatedCapitalExpenditures(Session& session);

}  // namespace lr::quick_mode
