/*
 * Two halves share one record layout here: the runtime side loads single records of the screen,
 * field and help files into the resident store, and the build side generates those files from text
 * sources. At run time a caller first loads records at a store offset, then decodes descriptors or
 * page text from the same offset; a failed load is reported by the result and the old bytes stay.
 * At build time buildScreenFiles reads the record map, parses each page source it names, and
 * copies the sections into byte images that writeScreenFiles puts on disk. FieldDescriptor's
 * encode and decode join the halves, since the build writes with one what the programs read with
 * the other. Source faults end the build with a ScreenSourceError, whereas absent files at run
 * time do not throw.
 */
#include "shared/screen_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "shared/codec.h"

namespace lr {

// The element that holds the list depends on the kind: a reference-only field keeps it in width, a
// typed field in reference_list. A box group keeps its default field number in reference_list, so
// a group with 7 there must give 0 and not list 7.
int FieldDescriptor::referenceListOpened() const {
  if (isReferenceOnly()) return width;
  if (isTyped()) return reference_list;
  return 0;
}

// The order of the pointers is the record format: element i sits at bytes 2i and 2i+1, so width,
// element 7, comes from bytes 14 and 15. The span must hold at least 26 bytes. The list must name
// all 13 elements, because a shorter one would leave null pointers that the loop writes through.
FieldDescriptor FieldDescriptor::decode(std::span<const std::uint8_t> bytes) {
  FieldDescriptor d;
  std::array<std::int16_t*, kElements> elements{&d.row,   &d.column,   &d.up_field,  &d.down_field,     &d.left_field,
                                                &d.right_field, &d.kind, &d.width, &d.optional, &d.data_type,
                                                &d.reference_list, &d.ins_del, &d.enter_field};
  for (std::size_t i = 0; i < elements.size(); ++i) *elements[i] = codec::readInt(bytes.subspan(2 * i, 2));
  return d;
}

// This list has to keep the same order as the one in decode; swapping two elements in only one of
// them would exchange their meanings in every table built from then on.
void FieldDescriptor::encode(std::span<std::uint8_t> bytes) const {
  const std::array<std::int16_t, kElements> elements{row,  column, up_field, down_field,     left_field, right_field, kind,
                                                     width, optional, data_type, reference_list, ins_del,    enter_field};
  for (std::size_t i = 0; i < elements.size(); ++i) codec::writeInt(bytes.subspan(2 * i, 2), elements[i]);
}

namespace screen_files {

std::string imageFile(const SharedState& state, const ScreenFileSet& set) { return state.systemFile(set.image_file); }
std::string fieldFile(const SharedState& state, const ScreenFileSet& set) { return state.systemFile(set.field_file); }
std::string helpFile(const SharedState& state, const ScreenFileSet& set) { return state.systemFile(set.help_file); }

namespace {

// Operation 2 of one record; a missing or short file, or a record number
// before the first record, leaves the store as it was.
bool loadRecordQuietly(Session& session, const std::string& file, int record, int length, int offset) {
  // Callers pass page - 1, so page 0 arrives here as -1 and is answered with false before the
  // drive is touched.
  if (record < 0) return false;
  try {
    session.store.loadRecord(session.drives(), file, record, length, offset);
    return true;
  } catch (const DosError& error) {
    // Only these two errors mean that the record is not there. Any other drive error is passed on
    // to the caller, so it is not mistaken for a page that has not been written.
    if (error.number() == dos::kFileNotFound || error.number() == dos::kInputPastEnd) return false;
    throw;
  }
}

}  // namespace

bool loadFieldRecords(Session& session, int firstRecord, int count, int offset) {
  return loadFieldRecords(session, kTenantScreenFiles, firstRecord, count, offset);
}

bool loadFieldRecords(Session& session, const ScreenFileSet& set, int firstRecord, int count, int offset) {
  bool complete = true;
  const std::string file = fieldFile(session.state, set);
  for (int k = 0; k < count; ++k) {
    // The load stands to the left of && so that it runs for each record even after one has failed.
    // With the operands swapped, the first failure would stop all later loads. Records that were
    // read stay in the store when the result is false.
    complete = loadRecordQuietly(session, file, firstRecord + k, kFieldRecordBytes, offset + k * kFieldRecordBytes) &&
               complete;
  }
  return complete;
}

// The records must already be loaded at the same offset, and field counts from 1. For field 23 the
// index is 22, which is record 1, slot 2, so the descriptor starts at offset + 520 + 52 = offset +
// 572. The field number is not checked against the number of loaded records.
FieldDescriptor readDescriptor(const ResidentStore& store, int field, int offset) {
  const int index = field - 1;
  const int at = offset + (index / kDescriptorsPerRecord) * kFieldRecordBytes +
                 (index % kDescriptorsPerRecord) * FieldDescriptor::kBytes;
  return FieldDescriptor::decode(store.bytes(at, FieldDescriptor::kBytes));
}

bool loadImage(Session& session, int page, int offset) {
  return loadImage(session, kTenantScreenFiles, page, offset);
}

bool loadImage(Session& session, const ScreenFileSet& set, int page, int offset) {
  return loadRecordQuietly(session, imageFile(session.state, set), page - 1, set.pageBytes(), offset);
}

bool loadHelpPage(Session& session, int page, int offset) {
  return loadHelpPage(session, kTenantScreenFiles, page, offset);
}

bool loadHelpPage(Session& session, const ScreenFileSet& set, int page, int offset) {
  // The help page area at the end of the WorkArea holds 19 rows.
  if (set.help_file.empty() || set.pageBytes() > kHelpRecordBytes) return false;
  return loadRecordQuietly(session, helpFile(session.state, set), page - 1, set.pageBytes(), offset);
}

std::string pageText(const ResidentStore& store, int offset) { return pageText(store, kTenantScreenFiles, offset); }

std::string pageText(const ResidentStore& store, const ScreenFileSet& set, int offset) {
  return codec::readText(store.bytes(offset, set.pageBytes()));
}

// ------------------------------------------------------- build time

namespace {

// Being noreturn, it lets callers use an optional straight after the check that calls it. The
// message starts with the bare file name and the line, as in "record_map.txt:12: ".
[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& what) {
  throw ScreenSourceError(file.filename().string() + ":" + std::to_string(line) + ": " + what);
}

// Binary mode keeps line ends the same on every host, and the carriage return is removed by hand.
// Left in place, it would follow the closing | of a page row and make readPageSource reject the
// row. Line i of the result is line i + 1 of the file, which the error messages rely on.
std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScreenSourceError(file.string() + ": cannot be read");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs of blanks and tabs count as one separator, so the columns of a source table may be aligned
// freely.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> result;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) result.push_back(word);
  return result;
}

// Page rows start with |, so a # inside an image is never taken for a comment.
bool isCommentOrBlank(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// UTF-8 text to code page 437 characters, one per code point.
std::optional<std::string> toCodePage437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    char32_t code = 0;
    int extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      extra = 3;
    } else {
      return std::nullopt;
    }
    // This test comes before the inner loop so that a sequence cut off at the end of the text is
    // not read past its last byte.
    if (i + static_cast<std::size_t>(extra) >= utf8.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    const auto ch = cp437::fromUnicode(code);
    if (!ch) return std::nullopt;
    out += static_cast<char>(*ch);
  }
  return out;
}

// Accepts digits with an optional minus and nothing else, so "+5", "-" and an empty word give no
// value.
std::optional<int> integerWord(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size()) return std::nullopt;
  int value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return std::nullopt;
    value = value * 10 + (word[i] - '0');
    // Testing after each digit keeps a long number from overflowing int, and it makes the later
    // cast to a 16-bit element lossless. The limit applies to the magnitude, so the lowest value
    // accepted is -32767.
    if (value > 32767) return std::nullopt;
  }
  return word[0] == '-' ? -value : value;
}

// A table word: a number, or one of the names a column allows.
std::optional<int> tableWord(std::string_view word, std::initializer_list<std::pair<std::string_view, int>> names) {
  for (const auto& [name, value] : names) {
    if (word == name) return value;
  }
  return integerWord(word);
}

// The first word is the field's own number and the other 13 follow the element order of
// FieldDescriptor. Numbers are accepted beside the names because a box group puts its first row,
// last row and default field into the width, data type and reference list columns. Ranges are left
// to checkFieldTable, so a kind of 7 passes here.
FieldDescriptor parseFieldLine(const std::filesystem::path& file, int lineNumber, std::string_view line, int expected) {
  const auto w = words(line);
  if (w.size() != 14) fail(file, lineNumber, "a field line has 14 columns, this one " + std::to_string(w.size()));
  auto column = [&](std::size_t i, std::initializer_list<std::pair<std::string_view, int>> names = {}) {
    const auto value = tableWord(w[i], names);
    if (!value) fail(file, lineNumber, "column " + std::to_string(i + 1) + " reads \"" + w[i] + "\"");
    return static_cast<std::int16_t>(*value);
  };
  // Links between fields are plain numbers, so a field's place in the table must equal its number.
  // A line left out or moved is caught here before it could shift the targets of up, down, left,
  // right and enter.
  if (column(0) != expected) fail(file, lineNumber, "field " + std::to_string(expected) + " expected here");
  FieldDescriptor d;
  d.row = column(1);
  d.column = column(2);
  d.up_field = column(3);
  d.down_field = column(4);
  d.left_field = column(5);
  d.right_field = column(6);
  d.kind = column(7, {{"typed", 0}, {"group", 1}, {"ref", 2}, {"box", 3}});
  d.width = column(8);
  d.optional = column(9, {{"req", 0}, {"opt", 1}});
  d.data_type = column(10, {{"int", 0}, {"num", 1}, {"numtext", 2}, {"alpha", 3}, {"-", 0}});
  d.reference_list = column(11, {{"-", 0}});
  d.ins_del = column(12, {{"-", 0}, {"ins", 1}, {"del", 2}, {"insdel", 3}});
  d.enter_field = column(13, {{"next", 0}});
  return d;
}

// Runs once the whole table is read, because a field may link to one further down. The two vectors
// run in parallel: lines[i] is the source line of field i + 1 and serves only the messages.
void checkFieldTable(const std::filesystem::path& file, const std::vector<int>& lines,
                     const std::vector<FieldDescriptor>& fields) {
  const int count = static_cast<int>(fields.size());
  auto field = [&](int n) { return n >= 1 && n <= count; };
  auto fieldOrNone = [&](int n) { return n == 0 || field(n); };
  for (int i = 0; i < count; ++i) {
    const FieldDescriptor& d = fields[static_cast<std::size_t>(i)];
    const int line = lines[static_cast<std::size_t>(i)];
    if (d.row < 1 || d.row > 25 || d.column < 1 || d.column > 80) fail(file, line, "position outside the screen");
    if (!fieldOrNone(d.up_field) || !fieldOrNone(d.down_field) || !fieldOrNone(d.enter_field)) {
      fail(file, line, "up, down and enter name a field of the page or 0");
    }
    // Unlike up and down, where 0 leaves the fields of the page, left and right have no such value
    // and must name a field.
    if (!field(d.left_field) || !field(d.right_field)) fail(file, line, "left and right name a field of the page");
    if (d.optional != 0 && d.optional != 1) fail(file, line, "optional is 0 or 1");
    if (d.ins_del < 0 || d.ins_del > 3) fail(file, line, "ins/del is 0..3");
    switch (d.fieldKind()) {
      case FieldKind::TYPED_VALUE:
        // The last character must still be on the row: at column 78 a width of 3 ends in column 80
        // and passes, while a width of 4 would end in 81 and fails.
        if (d.width < 1 || d.width > 36 || d.column + d.width - 1 > 80) fail(file, line, "a typed width is 1..36 on the row");
        if (d.data_type < 0 || d.data_type > 3) fail(file, line, "a data type is 0..3");
        if (d.reference_list < 0) fail(file, line, "a reference list is 0 or above");
        break;
      case FieldKind::BOX_GROUP:
        // For a group, width and data_type are rows, so the typed limits do not apply. Rows 10 to
        // 14 with the field on row 12 pass; the same rows with the field on row 15 fail.
        if (d.groupFirstRow() < 1 || d.groupLastRow() > 25 || d.groupFirstRow() > d.groupLastRow() ||
            d.row < d.groupFirstRow() || d.row > d.groupLastRow()) {
          fail(file, line, "a box group's rows enclose its field's row");
        }
        if (!field(d.groupDefaultField())) fail(file, line, "a box group names its field for no mark");
        break;
      case FieldKind::REFERENCE_ONLY:
        if (d.width < 1) fail(file, line, "a reference-only field names its list");
        break;
      case FieldKind::SINGLE_BOX:
        break;
      // The kind is cast from a number without a check, so a value that matches no enumerator ends
      // up here.
      default:
        fail(file, line, "kind is typed, group, ref or box");
    }
  }
}

std::optional<ScreenFileKind> fileKindWord(std::string_view word) {
  if (word == "IMG") return ScreenFileKind::IMAGE;
  if (word == "TBL") return ScreenFileKind::FIELDS;
  if (word == "MSG") return ScreenFileKind::HELP;
  return std::nullopt;
}

std::string_view fileKindName(ScreenFileKind kind) {
  switch (kind) {
    case ScreenFileKind::IMAGE:
      return "IMG";
    case ScreenFileKind::FIELDS:
      return "TBL";
    case ScreenFileKind::HELP:
      return "MSG";
  }
  return "?";
}

// At least one digit must follow, so a bare "help" is refused. The name is kept and compared as
// text, which makes "help1" and "help01" two different sections.
bool isHelpSection(std::string_view section) {
  return section.size() > 4 && section.substr(0, 4) == "help" &&
         std::all_of(section.begin() + 4, section.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A line such as "TBL 29-31 sample:fields Some text" gives records 29 to 31, page "sample" and
// section "fields"; the remaining words become the description. Entries keep the order of the map,
// and each carries its line number so that later faults can point back to it.
std::vector<RecordMapEntry> readRecordMap(const std::filesystem::path& sourceFolder) {
  const std::filesystem::path file = sourceFolder / kRecordMapName;
  const auto lines = readLines(file);
  std::vector<RecordMapEntry> entries;
  std::map<std::pair<ScreenFileKind, int>, int> taken;  // record -> line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    if (isCommentOrBlank(lines[i])) continue;
    const auto w = words(lines[i]);
    if (w.size() < 3) fail(file, lineNumber, "a map line reads: file, records, source, description");
    RecordMapEntry entry;
    entry.line = lineNumber;
    const auto kind = fileKindWord(w[0]);
    if (!kind) fail(file, lineNumber, "the file is IMG, TBL or MSG");
    entry.file = *kind;
    const auto dash = w[1].find('-');
    const auto first = integerWord(w[1].substr(0, dash));
    // Without a dash the range is a single record. With one, both sides must be numbers, so "12-"
    // and "-12" are refused because one side is empty.
    const auto last = dash == std::string::npos ? first : integerWord(w[1].substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first) fail(file, lineNumber, "records read as 12 or 29-31");
    entry.first_record = *first;
    entry.last_record = *last;
    // A source of "-" leaves page empty, and buildScreenFiles takes an empty page as the sign to
    // reserve the records without filling them.
    if (w[2] != "-") {
      const auto colon = w[2].find(':');
      if (colon == std::string::npos) fail(file, lineNumber, "a source reads page:section, or - when not written yet");
      entry.page = w[2].substr(0, colon);
      entry.section = w[2].substr(colon + 1);
      const bool fits = (entry.file == ScreenFileKind::IMAGE && entry.section == "image") ||
                        (entry.file == ScreenFileKind::FIELDS && entry.section == "fields") ||
                        (entry.file == ScreenFileKind::HELP && isHelpSection(entry.section));
      if (!fits) fail(file, lineNumber, "IMG takes an image section, TBL a fields section, MSG a help section");
      // A field table may span several records because one holds just 20 descriptors; an image or
      // help page is exactly one record long.
      if (entry.file != ScreenFileKind::FIELDS && entry.first_record != entry.last_record) {
        fail(file, lineNumber, "an image or help section fills one record");
      }
    }
    for (std::size_t k = 3; k < w.size(); ++k) entry.description += (k > 3 ? " " : "") + w[k];
    for (int r = entry.first_record; r <= entry.last_record; ++r) {
      // Reserved records are claimed too, so no two lines can share a record of the same file.
      // emplace keeps the earlier value when the record is taken, so at->second is the line that
      // claimed it first.
      const auto [at, fresh] = taken.emplace(std::make_pair(entry.file, r), lineNumber);
      if (!fresh) {
        fail(file, lineNumber,
             std::string(fileKindName(entry.file)) + " record " + std::to_string(r) + " is already given at line " +
                 std::to_string(at->second));
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Works through the lines with the current section as its state: a heading closes the section
// before it and resets the row collector, and other lines are read as fields or as page rows
// depending on that section. The first fault throws, so a returned page has complete images and
// help pages and a checked field table.
PageSource readPageSource(const std::filesystem::path& sourceFolder, std::string_view name, const ScreenFileSet& set) {
  const std::filesystem::path file = sourceFolder / (std::string(name) + ".txt");
  const auto lines = readLines(file);
  PageSource page;
  page.name = std::string(name);
  std::string section;
  int sectionLine = 0;
  std::string rows;
  int rowCount = 0;
  std::vector<int> fieldLines;
  std::set<std::string> seen;

  // Stores the collected rows under the section that is ending. It must run before a heading
  // replaces the section name and clears the rows, and once more after the last line, since no
  // heading follows the last section. Too many rows are caught at the row itself, so what fails
  // here is a page with too few.
  auto finishSection = [&]() {
    if (section.empty() || section == "fields") return;
    if (rowCount != set.page_rows) {
      fail(file, sectionLine,
           "[" + section + "] has " + std::to_string(rowCount) + " rows, a page has " + std::to_string(set.page_rows));
    }
    if (section == "image") {
      page.image = rows;
    } else {
      page.help.emplace_back(section, rows);
    }
  };

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    const std::string& line = lines[i];
    if (!line.empty() && line[0] == '[') {
      finishSection();
      const auto close = line.find(']');
      // A heading without its closing bracket becomes an empty name, which the next test refuses.
      section = close == std::string::npos ? "" : line.substr(1, close - 1);
      if (section != "image" && section != "fields" && !isHelpSection(section)) {
        fail(file, lineNumber, "sections are [image], [fields] and [help1], [help2], ...");
      }
      if (isHelpSection(section) && set.help_file.empty()) fail(file, lineNumber, "these pages have no help pages");
      if (!seen.insert(section).second) fail(file, lineNumber, "[" + section + "] is given twice");
      sectionLine = lineNumber;
      rows.clear();
      rowCount = 0;
      continue;
    }
    if (section.empty() || section == "fields") {
      if (isCommentOrBlank(line)) continue;
      if (section.empty()) fail(file, lineNumber, "text before the first section");
      page.fields.push_back(parseFieldLine(file, lineNumber, line, static_cast<int>(page.fields.size()) + 1));
      fieldLines.push_back(lineNumber);
      continue;
    }
    // Image and help rows are framed by "|" so that every column shows.
    if (line.empty() || line[0] != '|') {
      if (isCommentOrBlank(line)) continue;
      fail(file, lineNumber, "a page row starts and ends with |");
    }
    // The length test matters for a line that is a single |, which is both first and last
    // character; without it the size - 2 below would wrap around.
    if (line.size() < 2 || line.back() != '|') fail(file, lineNumber, "a page row starts and ends with |");
    const auto text = toCodePage437(std::string_view(line).substr(1, line.size() - 2));
    if (!text) fail(file, lineNumber, "a character outside code page 437");
    // The width is counted after conversion, so a box-drawing character that takes three bytes in
    // the source still counts as one column.
    if (text->size() != static_cast<std::size_t>(kPageColumns)) {
      fail(file, lineNumber, "a page row holds 80 characters, this one " + std::to_string(text->size()));
    }
    if (++rowCount > set.page_rows) fail(file, lineNumber, "more than " + std::to_string(set.page_rows) + " rows");
    rows += *text;
  }
  finishSection();
  if (seen.count("fields") != 0) {
    if (page.fields.empty()) fail(file, sectionLine, "[fields] holds no field");
    checkFieldTable(file, fieldLines, page.fields);
  }
  return page;
}

// Goes through the map twice. The first pass finds the highest record of each file and parses each
// page source once; the second fills the byte images, which by then have their final size. Last
// comes the check in the other direction, from the sources back to the map.
ScreenFileImages buildScreenFiles(const std::filesystem::path& sourceFolder, const ScreenFileSet& set) {
  const auto entries = readRecordMap(sourceFolder);
  const std::filesystem::path mapFile = sourceFolder / kRecordMapName;

  std::map<std::string, PageSource> pages;
  // The page and section pairs that the map names. Naming one section for several records is
  // allowed and simply copies it to each of them.
  std::set<std::pair<std::string, std::string>> used;
  int lastImage = 0;
  int lastFields = 0;
  int lastHelp = 0;
  for (const RecordMapEntry& entry : entries) {
    // Refers to the counter of the entry's own file. Reserved entries count as well, so a file
    // reaches up to its last reserved record even when nothing fills it.
    int& last = entry.file == ScreenFileKind::IMAGE ? lastImage : entry.file == ScreenFileKind::FIELDS ? lastFields : lastHelp;
    last = std::max(last, entry.last_record);
    if (entry.page.empty()) continue;
    if (!pages.contains(entry.page)) {
      // Tested here so that the message names the map line with the wrong page, which
      // readPageSource does not know.
      if (!std::filesystem::exists(sourceFolder / (entry.page + ".txt"))) {
        fail(mapFile, entry.line, "no page source " + entry.page + ".txt");
      }
      pages.emplace(entry.page, readPageSource(sourceFolder, entry.page, set));
    }
    used.emplace(entry.page, entry.section);
  }

  ScreenFileImages files;
  // Even a reserved help record is refused, because it would already give the help file a length.
  // The row limit matches the one in loadHelpPage, which would never load such a page.
  if (lastHelp > 0 && (set.help_file.empty() || set.page_rows > kPageRows)) {
    fail(mapFile, 1, "these pages have no help file (MSG)");
  }
  const auto pageBytes = static_cast<std::size_t>(set.pageBytes());
  files.image.assign(static_cast<std::size_t>(lastImage) * pageBytes, ' ');
  files.fields.assign(static_cast<std::size_t>(lastFields) * kFieldRecordBytes, 0);
  files.help.assign(static_cast<std::size_t>(lastHelp) * pageBytes, ' ');

  // Record 3 of a 19-row set starts at byte 2 * 1520 = 3040. The copy cannot run past its record,
  // because readPageSource only stores pages of exactly page_rows rows of 80 characters.
  auto copyPage = [pageBytes](Bytes& file, int record, const std::string& text) {
    std::copy(text.begin(), text.end(),
              file.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(record - 1) * pageBytes));
  };
  for (const RecordMapEntry& entry : entries) {
    if (entry.page.empty()) continue;
    const PageSource& page = pages.at(entry.page);
    switch (entry.file) {
      case ScreenFileKind::IMAGE:
        if (page.image.empty()) fail(mapFile, entry.line, entry.page + ".txt has no [image]");
        copyPage(files.image, entry.first_record, page.image);
        break;
      case ScreenFileKind::HELP: {
        const auto help = std::find_if(page.help.begin(), page.help.end(),
                                       [&](const auto& h) { return h.first == entry.section; });
        if (help == page.help.end()) fail(mapFile, entry.line, entry.page + ".txt has no [" + entry.section + "]");
        copyPage(files.help, entry.first_record, help->second);
        break;
      }
      case ScreenFileKind::FIELDS: {
        const int records = entry.last_record - entry.first_record + 1;
        if (page.fields.empty()) fail(mapFile, entry.line, entry.page + ".txt has no [fields]");
        // Three records hold 60 descriptors, so 45 fields fit there but not in two records, which
        // hold 40. Without this test the surplus would run into the next entry's records or past
        // the end of the file.
        if (static_cast<int>(page.fields.size()) > records * kDescriptorsPerRecord) {
          fail(mapFile, entry.line,
               entry.page + " has " + std::to_string(page.fields.size()) + " fields, more than " +
                   std::to_string(records) + " records hold");
        }
        // Twenty descriptors of 26 bytes fill a record of 520 without padding, so one running
        // offset crosses from record to record and agrees with readDescriptor. Unused slots at the
        // end stay zero.
        const auto base = static_cast<std::size_t>(entry.first_record - 1) * kFieldRecordBytes;
        for (std::size_t i = 0; i < page.fields.size(); ++i) {
          page.fields[i].encode(std::span<std::uint8_t>(files.fields).subspan(base + i * FieldDescriptor::kBytes,
                                                                              FieldDescriptor::kBytes));
        }
        break;
      }
    }
  }

  // Every section of every page source is shipped somewhere, and every page
  // source in the folder is named in the map.
  for (const auto& pageEntry : pages) {
    const std::string& name = pageEntry.first;
    const auto& page = pageEntry.second;
    // Empty parts are not passed in, so a page source may leave out the image, the fields or the
    // help pages.
    auto check = [&](const std::string& section) {
      if (!used.contains({name, section})) {
        throw ScreenSourceError(name + ".txt: [" + section + "] is not named in " + std::string(kRecordMapName));
      }
    };
    if (!page.image.empty()) check("image");
    if (!page.fields.empty()) check("fields");
    for (const auto& help : page.help) check(help.first);
  }
  for (const auto& item : std::filesystem::directory_iterator(sourceFolder)) {
    const auto path = item.path();
    // The map has the same extension as the page sources and has to be passed over by name. Files
    // with other extensions may lie in the folder unnoticed.
    if (path.extension() != ".txt" || path.filename() == kRecordMapName) continue;
    if (!pages.contains(path.stem().string())) {
      throw ScreenSourceError(path.filename().string() + " is not named in " + std::string(kRecordMapName));
    }
  }
  return files;
}

// The rename comes only after the new file has been written and closed without error, so a failed
// write leaves the old file of that name in place. The suffix is added to the full name, as in
// LRSCREEN.IMG.new, which keeps the three temporary names apart.
void writeScreenFiles(const ScreenFileImages& files, const std::filesystem::path& outputFolder,
                      const ScreenFileSet& set) {
  std::filesystem::create_directories(outputFolder);
  auto write = [&](std::string_view name, const Bytes& bytes) {
    const std::filesystem::path target = outputFolder / std::string(name);
    std::filesystem::path fresh = target;
    fresh += ".new";
    {
      std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Closing before the test matters, since buffered bytes may reach the disk only now and a
      // full disk would otherwise go unnoticed.
      out.close();
      if (!out) throw ScreenSourceError(fresh.string() + ": cannot be written");
    }
    std::filesystem::rename(fresh, target);
  };
  write(set.image_file, files.image);
  write(set.field_file, files.fields);
  if (!set.help_file.empty()) write(set.help_file, files.help);
}

}  // namespace screen_files
}  // namespace lr
