#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shared/text_format.h"

// How a spreadsheet's text import reads a comma-separated file: each field a
// number or a text. Where the office suite is installed its own import reads
// the file (headless, converted back to CSV with every text quoted); elsewhere
// its rules are followed here: fields split at commas outside double quotes,
// a field whose content without surrounding blanks is a number becomes a
// number, quoted or not, anything else a text.
namespace lr::test {

struct ImportedCell {
  bool number = false;
  double value = 0.0;
  std::string text;
  friend bool operator==(const ImportedCell&, const ImportedCell&) = default;
};
using ImportedRow = std::vector<ImportedCell>;

inline ImportedCell cellOf(std::string field) {
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  const std::string core = first == std::string::npos ? "" : field.substr(first, last - first + 1);
  if (!core.empty()) {
    char* end = nullptr;
    const double value = std::strtod(core.c_str(), &end);
    if (end != nullptr && *end == '\0') return ImportedCell{true, value, ""};
  }
  return ImportedCell{false, 0.0, field};
}

// Splits CSV lines; `quotedIsText` keeps quoted fields as texts whatever they hold.
inline std::vector<ImportedRow> splitCsv(const std::string& content, bool quotedIsText) {
  std::vector<ImportedRow> rows;
  std::istringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ImportedRow row;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      const char c = i < line.size() ? line[i] : ',';
      if (c == '"') {
        quoted = !quoted;
        wasQuoted = true;
      } else if (c == ',' && !quoted) {
        row.push_back(wasQuoted && quotedIsText ? ImportedCell{false, 0.0, field} : cellOf(field));
        field.clear();
        wasQuoted = false;
      } else {
        field += c;
      }
    }
    while (!row.empty() && !row.back().number && row.back().text.empty()) row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

inline bool officeSuiteInstalled() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// The rows as the office suite's import reads them; nullopt when it is not
// installed or fails.
inline std::optional<std::vector<ImportedRow>> importWithOfficeSuite(const std::string& content) {
  if (!officeSuiteInstalled()) return std::nullopt;
  char pattern[] = "/tmp/lr-import-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) return std::nullopt;
  const std::filesystem::path folder(dir);
  {
    std::ofstream out(folder / "import.csv", std::ios::binary);
    out << content;
  }
  const std::string command = "cd " + folder.string() + " && timeout 120 soffice --headless -env:UserInstallation=file://" +
                              folder.string() + "/profile --infilter=CSV:44,34,76,1 --convert-to " +
                              "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true' --outdir out import.csv " +
                              ">/dev/null 2>&1";
  std::optional<std::vector<ImportedRow>> rows;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(folder / "out" / "import.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!text.str().empty()) rows = splitCsv(text.str(), true);
  }
  std::filesystem::remove_all(folder);
  return rows;
}

// The rows as a spreadsheet imports them: through the office suite where
// it is installed, else by its rules.
inline std::vector<ImportedRow> importedRows(const std::string& content) {
  if (std::optional<std::vector<ImportedRow>> rows = importWithOfficeSuite(content)) return *rows;
  return splitCsv(content, false);
}

inline ImportedCell number(double value) { return ImportedCell{true, value, ""}; }
inline ImportedCell text(const std::string& value) { return ImportedCell{false, 0.0, value}; }

}  // namespace lr::test
