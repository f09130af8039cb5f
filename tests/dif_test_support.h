#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/drives.h"

// Spreadsheet files in the Data Interchange Format, written as the tests
// need them: as LibreOffice Calc saves a sheet (LF line ends) or as the DOS
// spreadsheets did (CR LF, a Ctrl-Z at the end, more header items).
namespace lr::test {

struct DifEmpty {};
struct DifError {};
using DifCell = std::variant<double, std::string, DifEmpty, DifError>;
using DifRow = std::vector<DifCell>;

struct DifForm {
  std::string lineEnd = "\n";
  std::string table;       // the TABLE item's string
  bool ctrlZ = false;      // a Ctrl-Z after the last line
  bool moreItems = false;  // LABEL and COMMENT items in the header
  bool exchanged = false;  // VECTORS gives the rows and TUPLES the columns
};

inline DifForm libreOfficeForm() { return DifForm{}; }
inline DifForm dosForm() { return DifForm{"\r\n", "", true, true, false}; }

// A string line: in double quotes, a quote inside doubled.
inline std::string difString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The shortest form of a number, as the spreadsheets write it ("5", "-1500", "0.25").
inline std::string difNumber(double value) {
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return std::string(buffer.data(), end);
}

inline std::string difText(const std::vector<DifRow>& rows, const DifForm& form = {}) {
  std::size_t columns = 0;
  for (const DifRow& row : rows) columns = std::max(columns, row.size());
  std::string text;
  const auto line = [&](const std::string& l) { text += l + form.lineEnd; };
  const auto item = [&](const std::string& topic, std::size_t number, const std::string& string) {
    line(topic);
    line("0," + std::to_string(number));
    line(difString(string));
  };
  item("TABLE", 1, form.table);
  if (form.moreItems) item("LABEL", 1, "TENANTS");
  item("VECTORS", form.exchanged ? rows.size() : columns, "");
  item("TUPLES", form.exchanged ? columns : rows.size(), "");
  if (form.moreItems) item("COMMENT", 1, "from a spreadsheet");
  item("DATA", 0, "");
  for (const DifRow& row : rows) {
    line("-1,0");
    line("BOT");
    for (const DifCell& cell : row) {
      if (const auto* number = std::get_if<double>(&cell)) {
        line("0," + difNumber(*number));
        line("V");
      } else if (const auto* string = std::get_if<std::string>(&cell)) {
        line("1,0");
        line(difString(*string));
      } else if (std::holds_alternative<DifEmpty>(cell)) {
        line("1,0");
        line("\"\"");
      } else {
        line("0,0");
        line("ERROR");
      }
    }
  }
  line("-1,0");
  line("EOD");
  if (form.ctrlZ) text += '\x1A';
  return text;
}

// The text with the first `from` in it replaced by `to` (a fault made in a good file).
inline std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("not in the text: " + from);
  return text.replace(at, from.size(), to);
}

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace lr::test
