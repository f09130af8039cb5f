/*
 * Builds a background image from a text of one-line statements. Each line is cut into tokens, its
 * first word picks a handler, and the handler takes the remaining tokens in order, puts values
 * into the resident store, and keeps settings and list counts in a separate header array. When the
 * last line is done, the series are computed from the stored inputs, the header is written to the
 * store and the store is turned into the image. Order matters between some lines: a growth rate or
 * expense must stand before the line that refers to it by mnemonic. A malformed statement ends the
 * build with std::invalid_argument carrying its line number.
 */
#include "background/standard_background.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "background/background_file.h"
#include "background/noi_series.h"
#include "shared/analysis_calendar.h"
#include "shared/recovery_block.h"
#include "shared/resident_store.h"
#include "shared/shared_state.h"
#include "shared/store_map.h"
#include "shared/text_format.h"

namespace lr::standard_background {

namespace {

using store_map::NoiCategory;

// The quoted flag is kept because the quotes themselves are dropped: word() refuses a quoted token
// and text() an unquoted one, so a name can never pass for a keyword or a number.
struct Token {
  std::string text;
  bool quoted = false;
};

// The words of a line, a quoted text counting as one; nothing from a '#'
// outside quotes on.
std::vector<Token> tokensOf(std::string_view line, int lineNumber) {
  // For example, title "A # B" # note gives two tokens, title and the quoted A # B; the first '#'
  // is inside quotes and so is kept.
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // The next quote closes the text, whatever stands before it, so a text cannot contain a
      // double quote. Two quotes side by side give an empty quoted token, which still counts as a
      // word.
      const auto close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        throw std::invalid_argument("line " + std::to_string(lineNumber) + ": a text is not closed");
      }
      tokens.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
      i = close + 1;
    } else {
      // A word also ends at '#', so N#note gives N and the comment is dropped on the next turn. A
      // quote inside a word does not end it.
      const auto end = line.find_first_of(" \t\r#", i);
      tokens.push_back({std::string(line.substr(i, end == std::string_view::npos ? end : end - i)), false});
      i = end == std::string_view::npos ? line.size() : end;
    }
  }
  return tokens;
}

// Holds the state of one build: the store and the header grow from statement to statement, while
// the tokens and the read position belong to the current line only.
class Builder {
 public:
  Bytes build(std::string_view source) {
    int lineNumber = 0;
    while (!source.empty()) {
      const auto newline = source.find('\n');
      const std::string_view line = source.substr(0, newline);
      // The last line needs no newline: without one, the view takes all that is left and the
      // source becomes empty, which ends the loop.
      source.remove_prefix(newline == std::string_view::npos ? source.size() : newline + 1);
      ++lineNumber;
      line_ = lineNumber;
      tokens_ = tokensOf(line, lineNumber);
      next_ = 0;
      // Blank and comment lines run nothing but have been counted above, so the numbers in
      // messages match the source text.
      if (!tokens_.empty()) statement();
    }
    // Done after the last line because the calendar comes from the header; start and fiscal-years
    // may therefore stand below the items they affect.
    computeSeries();
    state_.project_header.fill(0);
    std::copy(header_.begin(), header_.end(), state_.project_header.begin());
    store_.putInts(store_map::kProjectHeader.offset, state_.project_header);
    return background_file::imageOf(store_);
  }

 private:
  // Being noreturn, it lets the code after a check rely on it, such as the dereference of a
  // position just found present.
  [[noreturn]] void fail(const std::string& reason) const {
    throw std::invalid_argument("line " + std::to_string(line_) + ": " + reason);
  }

  bool more() const { return next_ < tokens_.size(); }
  // The reference points into tokens_ and lasts until the next line's tokens replace them; word()
  // and text() return copies.
  const Token& take(const char* what) {
    if (!more()) fail(std::string("missing ") + what);
    return tokens_[next_++];
  }
  std::string word(const char* what) {
    const Token& token = take(what);
    if (token.quoted) fail(std::string("a text where ") + what + " should be");
    return token.text;
  }
  std::string text(const char* what) {
    const Token& token = take(what);
    if (!token.quoted) fail(std::string(what) + " must be in double quotes");
    return token.text;
  }
  // A number written as digits with an optional sign and point.
  double number(const char* what) {
    const std::string w = word(what);
    const std::string_view digits = std::string_view(w).substr(w.starts_with('-') ? 1 : 0);
    // Accepts 12, -2.5 and .5. Refuses 1.2.3, whose first and last points differ, a lone sign,
    // which leaves no digits, and 1e3 or +5, whose characters are not in the list.
    const bool wellFormed = !digits.empty() && digits.find_first_not_of("0123456789.") == std::string_view::npos &&
                            digits.find('.') == digits.rfind('.') && digits != ".";
    if (!wellFormed) fail("\"" + w + "\" is not a number");
    return readNumber(w);
  }
  int whole(const char* what, int low, int high) {
    const double value = number(what);
    if (value != static_cast<double>(static_cast<int>(value)) || value < low || value > high) {
      fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<int>(value);
  }
  // Run after every statement, so surplus words are an error. The loops that stop at their largest
  // count rely on this to report a value too many.
  void end() {
    if (more()) fail("\"" + tokens_[next_].text + "\" is one word too many");
  }

  // Repeating a setting such as title or years overwrites the earlier value, whereas repeating a
  // list statement such as expense appends another item.
  void statement() {
    const std::string keyword = word("a statement");
    if (keyword == "title") {
      const std::string title = text("the title");
      if (title.size() > static_cast<std::size_t>(store_map::kProjectTitle.width)) fail("the title is too long");
      store_.put(store_map::kProjectTitle, title);
    } else if (keyword == "start") {
      // The month comes first and the year is kept as years since 1900: start 7 1995 stores 7 and
      // 95.
      header_[16] = static_cast<std::int16_t>(whole("the start month", 1, 12));
      header_[15] = static_cast<std::int16_t>(whole("the start year", 1980, 2099) - 1900);
    } else if (keyword == "years") {
      header_[17] = static_cast<std::int16_t>(whole("the analysis years", 1, 31));
    } else if (keyword == "fiscal-years") {
      const std::string answer = word("yes or no");
      if (answer != "yes" && answer != "no") fail("fiscal-years takes yes or no");
      header_[10] = answer == "yes" ? 1 : 0;
    } else if (keyword == "units") {
      header_[12] = static_cast<std::int16_t>(whole("the minimum rent unit", 1, 3));
      header_[13] = static_cast<std::int16_t>(whole("the sales volume unit", 1, 3));
    } else if (keyword == "area-measure") {
      item(NoiCategory::AREA_MEASURES);
    } else if (keyword == "growth-rate") {
      item(NoiCategory::GROWTH_RATES);
    } else if (keyword == "market-rate") {
      item(NoiCategory::MARKET_RATES);
    } else if (keyword == "expense") {
      item(NoiCategory::EXPENSES);
    } else if (keyword == "misc-income") {
      item(NoiCategory::MISC_INCOMES);
    } else if (keyword == "capital-expenditure") {
      item(NoiCategory::CAPITAL_EXPENDITURES);
    } else if (keyword == "vacancy-loss") {
      singleItem(NoiCategory::VACANCY_CREDIT_LOSS);
    } else if (keyword == "management-fee") {
      singleItem(NoiCategory::MANAGEMENT_FEE);
    } else if (keyword == "alterations-rate") {
      singleItem(NoiCategory::STANDARD_ALTERATIONS_RATE);
    } else if (keyword == "management-fee-parameters") {
      // Fewer values than the table holds are accepted; the parameters not given are left as the
      // store has them. The limits are those of a 16-bit integer, so the cast loses nothing.
      for (int k = 0; k < store_map::kManagementFeeParameters.count && more(); ++k) {
        store_.put(store_map::kManagementFeeParameters[k],
                   static_cast<std::int16_t>(whole("a parameter", -32768, 32767)));
      }
    } else if (keyword == "alterations-payout") {
      standard(store_map::kAlterationsPayoutItem);
    } else if (keyword == "commissions-payout") {
      standard(store_map::kCommissionsPayoutItem);
    } else if (keyword == "standard-commission") {
      standard(store_map::kStandardCommissionsItem);
    } else if (keyword == "global-recovery") {
      globalRecovery();
    } else if (keyword == "reference-lease") {
      const int k = whole("the reference lease", 1, store_map::kQuickReferenceLeases.count);
      const StoreArray<float> lease = store_map::kQuickReferenceLeases.record(k);
      for (int q = 0; q < lease.count && more(); ++q) store_.put(lease[q], static_cast<float>(number("a value")));
    } else if (keyword == "sales-volume-profile") {
      // All twelve months are required, as the loop does not test more(): a short list fails with
      // a missing volume. The volumes are stored as given, without being scaled to a total.
      for (int month = 1; month <= 12; ++month) {
        const double value = number("a relative volume");
        if (value < 0.0) fail("a relative volume is below 0");
        store_.put(store_map::element(store_map::kSalesVolumeProfile, month), static_cast<float>(value));
      }
    } else {
      fail("\"" + keyword + "\" is not a statement");
    }
    end();
  }

  // The position of a mnemonic in a category's list, when it is there.
  std::optional<int> positionOf(NoiCategory category, std::string_view mnemonic) const {
    // The category must have both a count element and a mnemonic list, since both are dereferenced
    // here without a test.
    const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
    const int count = header_[static_cast<std::size_t>(*info.count_element)];
    std::string padded(mnemonic);
    // Mnemonics are compared at four characters, so TAX is looked for as "TAX " with its blank.
    padded.resize(4, ' ');
    for (int n = 1; n <= count; ++n) {
      if (store_.get(info.mnemonics->name(n)) == padded) return n;
    }
    return std::nullopt;
  }

  void item(NoiCategory category) {
    const store_map::NoiCategoryInfo& info = store_map::categoryInfo(category);
    // A reference into header_, so the assignment at the end of the method is what makes the new
    // item part of its list.
    auto& count = header_[static_cast<std::size_t>(*info.count_element)];
    if (count >= info.max) fail("the list is full");
    const int n = count + 1;
    if (info.mnemonics) {
      const std::string mnemonic = word("the mnemonic");
      if (mnemonic.size() > 4) fail("a mnemonic has at most four characters");
      if (positionOf(category, mnemonic)) fail("\"" + mnemonic + "\" is there already");
      store_.put(info.mnemonics->name(n), mnemonic);
    }
    if (info.names) {
      const std::string name = text("the name");
      if (name.size() > 18) fail("the name is too long");
      store_.put(info.names->name(n), name);
    }
    // The words are read in the order mnemonic, name, method and values, the first two only where
    // the category has them.
    noi_series::writeItemInputs(store_, *store_map::itemOf(category, n), inputsOf(category));
    // Raised only now: while inputsOf() ran, positionOf() still searched the earlier items alone,
    // so an expense cannot name itself in its combination, although its mnemonic is already in the
    // store.
    count = static_cast<std::int16_t>(n);
  }

  // The vacancy or credit loss, the management fee or the standard
  // alterations rate: an item of its own without a list.
  void singleItem(NoiCategory category) {
    noi_series::writeItemInputs(store_, *store_map::itemOf(category, 1), inputsOf(category));
  }

  // The input record a method and its values give:
  //   constant | zero | growth <percent> | profile <growth rate>, then the
  //     values of the years (at least one), then for an expense
  //     "treatment N|I|I1|I2";
  //   combination <percent> <mnemonic> ... (an expense: its share of other
  //     expenses defined before; no yearly values);
  //   dated <amount> <year.month> ... (a capital expenditure: its pairs).
  noi_series::ItemInputs inputsOf(NoiCategory category) {
    // Starts as all zeros, so an expense without a treatment keeps 0, the same value as treatment
    // I.
    noi_series::ItemInputs inputs{};
    const std::string method = word("the method");
    bool yearly = true;
    if (method == "constant") {
      inputs[0] = static_cast<float>(store_map::NoiInputMethod::CONSTANT_THEREAFTER);
    } else if (method == "zero") {
      inputs[0] = static_cast<float>(store_map::NoiInputMethod::ZERO_THEREAFTER);
    } else if (method == "growth") {
      inputs[0] = static_cast<float>(store_map::NoiInputMethod::EXPLICIT_GROWTH);
      inputs[2] = static_cast<float>(number("the growth percent"));
    } else if (method == "profile") {
      const auto profile = positionOf(NoiCategory::GROWTH_RATES, word("the growth rate mnemonic"));
      if (!profile) fail("the growth rate is not defined before");
      inputs[0] = static_cast<float>(store_map::NoiInputMethod::GROWTH_PROFILE);
      // Stores the position in the growth rate list, not the mnemonic: the third growth rate gives
      // 3. Element 2 holds a percent under the growth method, so it can be read only together with
      // the method in element 0.
      inputs[2] = static_cast<float>(*profile);
    } else if (method == "combination" && category == NoiCategory::EXPENSES) {
      inputs[0] = static_cast<float>(store_map::NoiInputMethod::COMBINATION);
      int references = 0;
      // Stops at the word treatment and leaves it for the common end of the method.
      while (more() && tokens_[next_].text != "treatment") {
        if (references == store_map::kMaxCombinedReferences) fail("more than 15 references");
        const float percent = static_cast<float>(number("a percentage"));
        const auto expense = positionOf(NoiCategory::EXPENSES, word("the expense mnemonic"));
        if (!expense) fail("the expense is not defined before");
        // Percentage and position share one element. With 50 TAX 25 INS, two consecutive elements
        // are filled from the first year's on, and the reference count becomes 2.
        inputs[static_cast<std::size_t>(store_map::kFirstYearElement + references++)] =
            store_map::packCombination(percent, *expense);
      }
      if (references == 0) fail("a combination names at least one expense");
      inputs[store_map::kReferenceElement] = static_cast<float>(references);
      yearly = false;
    } else if (method == "dated" && category == NoiCategory::CAPITAL_EXPENDITURES) {
      inputs[0] = static_cast<float>(store_map::NoiInputMethod::DATED_INPUT);
      int pairs = 0;
      while (more()) {
        if (pairs == store_map::kMaxDatedPairs) fail("more than 12 pairs");
        ++pairs;
        // Pair 1 fills elements 2 and 3, pair 2 elements 4 and 5, and pair 12 elements 24 and 25;
        // pairs is raised first to make this work.
        inputs[static_cast<std::size_t>(2 * pairs)] = static_cast<float>(number("an amount"));
        inputs[static_cast<std::size_t>(2 * pairs + 1)] = static_cast<float>(number("a date"));
      }
      if (pairs == 0) fail("the first amount and date are missing");
      inputs[store_map::kEnteredCountElement] = static_cast<float>(pairs);
      yearly = false;
    } else {
      fail("\"" + method + "\" is not a method");
    }
    if (yearly) {
      int years = 0;
      while (more() && tokens_[next_].text != "treatment") {
        if (years == store_map::kMaxEnteredYears) fail("more than 31 years");
        inputs[static_cast<std::size_t>(store_map::kFirstYearElement + years++)] =
            static_cast<float>(number("a yearly value"));
      }
      if (years == 0) fail("the value of year 1 is missing");
      // The number of years entered is stored beside the values: constant 100 110 120 fills three
      // year elements and stores 3.
      inputs[store_map::kEnteredCountElement] = static_cast<float>(years);
    }
    if (more()) {
      if (category != NoiCategory::EXPENSES) fail("only an expense has a treatment");
      // The loops above stop only at the end of the line or at this word, so the call merely steps
      // over it, refusing it if quoted.
      word("treatment");
      const std::string treatment = word("the treatment");
      const std::array<std::pair<std::string_view, float>, 4> kTreatments{
          {{"N", 1.0f}, {"I", 0.0f}, {"I1", -1.0f}, {"I2", -2.0f}}};
      bool known = false;
      for (const auto& [label, value] : kTreatments) {
        if (treatment == label) {
          inputs[store_map::kTreatmentElement] = value;
          known = true;
        }
      }
      if (!known) fail("the treatment is N, I, I1 or I2");
    }
    return inputs;
  }

  // Standard s (1..5) of the payout or commission tables: W(1)..W(6) in
  // A(6s - 5)..A(6s).
  void standard(int item) {
    constexpr int kStandards = 5;
    constexpr int kValues = 6;
    const int s = whole("the standard", 1, kStandards);
    // The five standards share one input record, so it is read first and written back whole;
    // starting from an empty record would wipe the other four.
    noi_series::ItemInputs inputs = noi_series::readItemInputs(store_, item);
    for (int w = 1; w <= kValues; ++w) {
      // Standard 2 fills elements 7 to 12, and element 0 is never touched. Values left out become
      // 0, so stating a standard again replaces all six of its values.
      inputs[static_cast<std::size_t>(6 * s - 6 + w)] = more() ? static_cast<float>(number("a value")) : 0.0f;
    }
    noi_series::writeItemInputs(store_, item, inputs);
  }

  // global-recovery <mnemonic> "<name>" <C0> ... <C9>: the next global
  // recovery with its method and parameters.
  void globalRecovery() {
    auto& count = header_[store_map::kGlobalRecoveryCountElement];
    if (count >= kMostGlobalRecoveries) fail("the list is full");
    const int g = count + 1;
    const std::string mnemonic = word("the mnemonic");
    if (mnemonic.size() > 4) fail("a mnemonic has at most four characters");
    std::string padded = mnemonic;
    padded.resize(4, ' ');
    // Global recoveries have a list of their own, so this search stands in for positionOf(); the
    // same mnemonic may also be used by an expense.
    for (int k = 1; k < g; ++k) {
      if (globalRecoveryMnemonic(store_, k) == padded) fail("\"" + mnemonic + "\" is there already");
    }
    const std::string name = text("the name");
    if (name.size() > static_cast<std::size_t>(kRecoveryNameChars)) fail("the name is too long");
    RecoveryBlock block;
    // Trailing values may be left out; they keep what a new block holds.
    for (int c = 0; c < RecoveryBlock::kValues && more(); ++c) block.setValue(c, static_cast<float>(number("a value")));
    // Checked before anything is put in the store, and the count is raised last, once mnemonic,
    // name and block are all there.
    if (!block.hasMethod()) fail("C0 is a recovery method 1..7");
    putGlobalRecoveryMnemonic(store_, g, mnemonic);
    putGlobalRecoveryName(store_, g, name);
    putGlobalRecoveryBlock(store_, g, block);
    count = static_cast<std::int16_t>(g);
  }

  // The series of every item, twice over, so that an item referring to a
  // later one sees its series.
  void computeSeries() {
    AnalysisCalendar calendar;
    calendar.start_year = header_[15];
    // Without a start statement the header month is 0, and the calendar takes January; the header
    // itself keeps its 0.
    calendar.start_month = header_[16] == 0 ? 1 : header_[16];
    calendar.fiscal_years = header_[10] != 0;
    // If item 12 uses the series of item 40, pass 1 computes it before that series exists; pass 2
    // computes it again with the series written in pass 1.
    for (int pass = 0; pass < 2; ++pass) {
      for (int item = 1; item <= store_map::kNoiItemCount; ++item) {
        // Items 143..145 are tables without series; their series slots hold
        // the quick input mode's reference leases.
        if (!store_map::categoryOfItem(item)) continue;
        // An item that yields no series leaves its slot in the store as it was.
        if (const auto series = noi_series::computeItemSeries(store_, calendar, item)) {
          noi_series::writeItemSeries(store_, item, *series);
        }
      }
    }
  }

  ResidentStore store_;
  // Used only at the end of build(), to hold the full-length project header while it is written to
  // the store.
  SharedState state_;
  // Holds the project settings and the item counts of the lists. Lookups and list limits read the
  // counts from here, as the store receives them only at the end.
  std::array<std::int16_t, 20> header_{};
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
  int line_ = 0;
};

}  // namespace

// Takes a new Builder for each source, so no items or settings carry over from one image to the
// next.
Bytes buildImage(std::string_view source) { return Builder().build(source); }

}  // namespace lr::standard_background
