/*
 * Turns the bytes of a spreadsheet export into a Sheet in one forward pass and throws a ReadError
 * when the content does not hold together. Lines cuts the bytes into views, small helpers turn a
 * line into a number or a string, and Reader takes three lines for each header item and two for
 * each cell or marker. Reader remembers the last line taken and the lines of each row, so that the
 * shape check, made once the data has ended, can still name a place. The views point into the
 * caller's bytes, which must outlive the read.
 */
#include "tenants/dif_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "shared/text_format.h"

namespace lr::dif {

namespace {

constexpr char kCtrlZ = '\x1A';

// Returns a view into text, not a copy; a line of blanks and tabs gives an empty view.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Changes only a to z, so the result does not depend on the locale and other bytes pass unchanged.
std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// The lines of the file up to a Ctrl-Z, each without its CR LF or LF.
class Lines {
 public:
  explicit Lines(std::span<const std::uint8_t> bytes) {
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const auto end = all.find(kCtrlZ); end != std::string_view::npos) all = all.substr(0, end);
    while (!all.empty()) {
      const auto newline = all.find('\n');
      std::string_view line = all.substr(0, newline);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
      // loop would not end. A file that closes with a newline gets no extra empty line.
      if (newline == std::string_view::npos) break;
      all.remove_prefix(newline + 1);
    }
  }

  bool atEnd() const { return next_ >= lines_.size(); }
  // The number (from 1) of the line that next() gives next.
  int lineNumber() const { return static_cast<int>(next_) + 1; }
  std::optional<std::string_view> next() {
    if (atEnd()) return std::nullopt;
    return lines_[next_++];
  }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

// A number as the file writes it: optional blanks and sign, digits with an
// optional point and exponent; nothing else, and finite.
std::optional<double> numberOf(std::string_view text) {
  text = trimmed(text);
  // from_chars takes a minus sign but no plus sign, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  // Keeps out the words inf and nan, which from_chars would accept. "-inf" gets past this test and
  // is refused by isfinite below.
  if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached: "12x" gives 12 but stops at the x, so it is no number.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A string line: a quoted string with its doubled quotes made single, or the
// bare text. Nullopt for a quoted string that is not closed.
std::optional<std::string> stringOf(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (text.empty() || text.front() != '"') return std::string(text);
  std::string result;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '"') {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      result += '"';
      ++i;
    } else {
      // A lone quote closes the string and must be the last character: "ab" gives ab, while "ab"c
      // has text after the close and gives nullopt.
      return i + 1 == text.size() ? std::optional<std::string>(result) : std::nullopt;
    }
  }
  return std::nullopt;
}

struct NumberLine {
  double first = 0.0;
  double second = 0.0;
};

// Serves a single file: read() moves the sheet out, so it is called once for each Reader.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : lines_(bytes) {}

  Sheet read() {
    readHeader();
    readData();
    return std::move(sheet_);
  }

 private:
  // Reports lastLine_, so a caller whose fault lies in an earlier line sets that first, as
  // checkShape does.
  [[noreturn]] void fail(const std::string& reason, int row = 0, int column = 0) {
    throw ReadError(lastLine_, row, column, reason);
  }

  std::string_view line(const char* expected, int row = 0, int column = 0) {
    // Taken before next() advances; at the end of the file it therefore names the line after the
    // last one.
    lastLine_ = lines_.lineNumber();
    const auto text = lines_.next();
    if (!text) fail(std::string("the file ends where ") + expected + " should follow; it is cut short", row, column);
    return *text;
  }

  NumberLine numberLine(const char* what, int row = 0, int column = 0) {
    const std::string_view text = line(what, row, column);
    // Splits at the first comma, so "0,1,5" leaves "1,5" as the second part, which is refused as a
    // number.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) fail("\"" + std::string(trimmed(text)) + "\" is not two numbers", row, column);
    const auto first = numberOf(text.substr(0, comma));
    const auto second = numberOf(text.substr(comma + 1));
    if (!first) fail("\"" + std::string(trimmed(text.substr(0, comma))) + "\" is not a number", row, column);
    if (!second) fail("\"" + std::string(trimmed(text.substr(comma + 1))) + "\" is not a number", row, column);
    return {*first, *second};
  }

  std::string stringLine(const char* what, int row = 0, int column = 0) {
    const std::string_view text = line(what, row, column);
    const auto value = stringOf(text);
    if (!value) fail("a quoted string is not closed", row, column);
    return *value;
  }

  // Gives -1 for anything that is not a whole number from 0 to a million: 12.0 gives 12, while
  // 12.5 and 2e6 give -1. The range is tested before the cast, which therefore cannot overflow.
  static int countOf(double value) {
    return value >= 0.0 && value <= 1e6 && value == std::floor(value) ? static_cast<int>(value) : -1;
  }

  // Takes all three lines of an item before looking at its topic. Skipped items thus keep the
  // reading in step, and DATA's own two lines are used up before the cells begin. Items may come
  // in any order, and a repeated one replaces the earlier.
  void readHeader() {
    std::optional<int> vectors;
    std::optional<int> tuples;
    bool table = false;
    for (;;) {
      const std::string topic = upper(trimmed(line("a header item")));
      const NumberLine numbers = numberLine("the header item's numbers");
      const std::string text = stringLine("the header item's string");
      if (topic == "TABLE") {
        table = true;
        sheet_.table = text;
      } else if (topic == "VECTORS" || topic == "TUPLES") {
        const int count = countOf(numbers.second);
        if (count < 0) fail("the " + topic + " item does not give a count");
        (topic == "VECTORS" ? vectors : tuples) = count;
      } else if (topic == "DATA") {
        break;
      } else if (topic.empty()) {
        fail("a header item has no topic");
      }
      // Any other item (LABEL, COMMENT, SIZE, ...) is skipped.
    }
    if (!table) fail("the header has no TABLE item");
    if (!vectors) fail("the header has no VECTORS item");
    if (!tuples) fail("the header has no TUPLES item");
    vectors_ = *vectors;
    tuples_ = *tuples;
  }

  // The rows as BOT and EOD mark them; their number and length are checked
  // against the header afterwards.
  void readData() {
    // Points at the newest row. Adding a row may move the others in memory, but the pointer is set
    // again from each emplace_back.
    std::vector<Cell>* row = nullptr;
    for (;;) {
      // The place of the cell about to be read: after one BOT and two cells, row 1 and column 3.
      // Before the first BOT both are 0, so a fault there is reported by line.
      const int rowNumber = static_cast<int>(sheet_.rows.size());
      const int column = row ? static_cast<int>(row->size()) + 1 : 0;
      const NumberLine numbers = numberLine("a cell", rowNumber, column);
      const std::string text = stringLine("a cell's string", rowNumber, column);
      const double type = numbers.first;
      if (type == -1.0) {
        const std::string marker = upper(trimmed(text));
        if (marker == "EOD") break;
        if (marker != "BOT") fail("\"" + text + "\" is neither BOT nor EOD", rowNumber, column);
        row = &sheet_.rows.emplace_back();
        // Index 0 holds the line of the BOT, so the line of cell c, counted from 1, stands at
        // index c.
        cellLines_.emplace_back(1, lastLine_);
        continue;
      }
      if (!row) fail("a cell comes before the first BOT", 1, 1);
      Cell cell;
      if (type == 0.0) {
        const std::string indicator = upper(trimmed(text));
        if (indicator == "V" || indicator == "TRUE" || indicator == "FALSE") {
          cell.kind = Cell::Kind::NUMBER;
          cell.number = numbers.second;
        } else if (indicator != "NA" && indicator != "ERROR") {
          fail("\"" + text + "\" is not a value indicator", rowNumber, column);
        }
      } else if (type == 1.0) {
        if (!text.empty()) {
          cell.kind = Cell::Kind::TEXT;
          cell.text = text;
        }
      } else {
        fail("cell type " + numberText(type) + " is unknown", rowNumber, column);
      }
      // Empty and error cells are added too, so that the cells after them keep their columns.
      row->push_back(std::move(cell));
      cellLines_.back().push_back(lastLine_);
    }
    checkShape();
  }

  bool fits(int columns, int rows) const {
    if (static_cast<int>(sheet_.rows.size()) != rows) return false;
    return std::all_of(sheet_.rows.begin(), sheet_.rows.end(),
                       [columns](const std::vector<Cell>& row) { return static_cast<int>(row.size()) <= columns; });
  }

  // The counts of the header, exchanged when the TABLE string says so; the
  // other way round when only that fits the data (a sheet name that begins
  // with "E"). When neither fits, the first place that does not is named.
  void checkShape() {
    const bool exchange = sheet_.table.size() > 1 && (sheet_.table.front() == 'E' || sheet_.table.front() == 'e');
    int columns = exchange ? tuples_ : vectors_;
    int rows = exchange ? vectors_ : tuples_;
    // For the table name "Expenses" with VECTORS 3, TUPLES 10 and ten rows of three cells, the
    // exchange gives 10 columns and 3 rows, which does not fit; swapping back does. When both
    // orders fit, the first stands.
    if (!fits(columns, rows) && fits(rows, columns)) std::swap(columns, rows);
    sheet_.vectors = columns;
    sheet_.tuples = rows;
    for (std::size_t r = 0; r < sheet_.rows.size(); ++r) {
      const int rowNumber = static_cast<int>(r) + 1;
      const std::vector<int>& lines = cellLines_[r];
      if (rowNumber > rows) {
        lastLine_ = lines.front();
        fail("the sheet has more rows than its header announces (" + std::to_string(rows) + ")", rowNumber);
      }
      if (static_cast<int>(sheet_.rows[r].size()) > columns) {
        // The first surplus cell: with 3 columns this is index 4, the fourth cell, since index 0
        // is the BOT.
        lastLine_ = lines[static_cast<std::size_t>(columns) + 1];
        fail("the row has more cells than the header announces columns (" + std::to_string(columns) + ")", rowNumber,
             columns + 1);
      }
    }
    // lastLine_ still names the EOD line here, as the loop above changes it only just before
    // failing.
    if (static_cast<int>(sheet_.rows.size()) < rows) {
      fail("the data ends after row " + std::to_string(sheet_.rows.size()) + " but the header announces " +
               std::to_string(rows) + " rows",
           static_cast<int>(sheet_.rows.size()));
    }
  }

  Lines lines_;
  Sheet sheet_;
  int vectors_ = 0;
  int tuples_ = 0;
  // For each row the line of its BOT, then the line of each cell's string.
  std::vector<std::vector<int>> cellLines_;
  int lastLine_ = 0;
};

}  // namespace

// The Sheet owns its strings, so the bytes are no longer needed once this returns.
Sheet readSheet(std::span<const std::uint8_t> bytes) { return Reader(bytes).read(); }

}  // namespace lr::dif
