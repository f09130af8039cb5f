#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The Data Interchange Format file a spreadsheet exports: header items (each
// a topic line, a line "vector,number" and a string line) up to DATA, then
// the cells row by row, each cell a line "type,number" and a string line;
// "-1,0" with BOT starts a row, with EOD ends the data. Read as LibreOffice
// Calc and the DOS spreadsheets write it: CR LF or LF line ends, anything
// from a Ctrl-Z on ignored, header items other than TABLE, VECTORS, TUPLES
// and DATA skipped, doubled quotes inside quoted strings, empty and error
// cells.
namespace lr::dif {

struct Cell {
  enum class Kind {
    EMPTY,   // an empty string, a value not available or an error value
    NUMBER,  // type 0 with V, TRUE or FALSE
    TEXT,    // type 1 with a string that is not empty
  };
  Kind kind = Kind::EMPTY;
  double number = 0.0;
  std::string text;

  bool empty() const { return kind == Kind::EMPTY; }
  bool isNumber() const { return kind == Kind::NUMBER; }
  bool isText() const { return kind == Kind::TEXT; }
};

struct Sheet {
  std::string table;  // the TABLE item's string
  // Columns and rows as the header gives them, exchanged when the TABLE
  // string is longer than one character and begins with "E" (as one
  // spreadsheet writes them), unless only the header's own order fits the
  // data (a sheet whose name begins with "E").
  int vectors = 0;
  int tuples = 0;
  // Exactly `tuples` rows, each of at most `vectors` cells (a row may end
  // early).
  std::vector<std::vector<Cell>> rows;
};

// Where a file could not be read: a row and column of the sheet (from 1)
// for a data cell, else the line of the file (from 1).
class ReadError : public std::runtime_error {
 public:
  ReadError(int line, int row, int column, const std::string& reason)
      : std::runtime_error(reason), line_(line), row_(row), column_(column) {}
  int line() const { return line_; }
  int row() const { return row_; }        // 0 for the header
  int column() const { return column_; }  // 0 for a whole row or the header
 private:
  int line_;
  int row_;
  int column_;
};

// Reads a whole file; every fault is a ReadError and nothing is returned.
Sheet readSheet(std::span<const std::uint8_t> bytes);

}  // namespace lr::dif
