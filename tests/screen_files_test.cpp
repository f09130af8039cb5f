/*
 * Checks how text page sources and a record map become three files of fixed-length records, and
 * how those records reach the session's store. The shipped sources are built once and then serve
 * both as the bytes under test and as the files installed for the store tests. Those tests put the
 * files on a test drive first, load by record number and read the result back from the store. The
 * fault tests write small source folders of their own and compare the error text with the file and
 * line at fault.
 */
#include "shared/screen_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shared/store_map.h"
#include "test_support.h"

namespace lr {
namespace {

using screen_files::ScreenFileKind;

const std::filesystem::path kSources = std::filesystem::path(LR_SOURCE_DIR) / "data" / "screens";

// The static is built on the first call and shared by later ones. If the build throws, it stays
// unset and the next call builds again, so faulty shipped sources fail each test that comes here.
const screen_files::ScreenFileImages& shipped() {
  static const screen_files::ScreenFileImages files = screen_files::buildScreenFiles(kSources);
  return files;
}

// The caller must keep from + length within the bytes, as nothing is checked here. Results are
// plain char, so high bytes compare with literals such as '\xC4'.
std::string slice(const Bytes& bytes, std::size_t from, std::size_t length) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                     bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
}

// Little-endian 16-bit integers, as the descriptor bytes hold them.
using test::intBytes;

// The highest record of a file that the record map names.
std::size_t highestMappedRecord(ScreenFileKind file) {
  // Starting from 0 gives a kind without entries the result 0. An entry may cover a range, so its
  // last record counts: 29-31 gives 31.
  int highest = 0;
  for (const screen_files::RecordMapEntry& entry : screen_files::readRecordMap(kSources))
    if (entry.file == file) highest = std::max(highest, entry.last_record);
  return static_cast<std::size_t>(highest);
}

TEST(ScreenFiles, ShippedFilesHoldEveryMappedRecord) {
  // Up to the highest records of the map, at least image 28, field table 34
  // and help page 38.
  EXPECT_GE(highestMappedRecord(ScreenFileKind::IMAGE), 28u);
  EXPECT_GE(highestMappedRecord(ScreenFileKind::FIELDS), 34u);
  EXPECT_GE(highestMappedRecord(ScreenFileKind::HELP), 38u);
  // File size is exactly record count times record length, with no header, and records the map
  // skips still take their space. An image or help record is 19 rows of 80; a field table record
  // is 20 descriptors of 26 bytes.
  EXPECT_EQ(shipped().image.size(), highestMappedRecord(ScreenFileKind::IMAGE) * 1520u);
  EXPECT_EQ(shipped().fields.size(), highestMappedRecord(ScreenFileKind::FIELDS) * 520u);
  EXPECT_EQ(shipped().help.size(), highestMappedRecord(ScreenFileKind::HELP) * 1520u);
  // Records the map does not name ship blank (help pages 28 and 29).
  EXPECT_EQ(slice(shipped().help, 27 * 1520, 2 * 1520), std::string(2 * 1520, ' '));
}

// Field f of record r starts at (r - 1) * 520 + (f - 1) * 26, so field 6 of record 34 is at 33 *
// 520 + 130. The thirteen integers run in the order in which DescriptorBytesRoundTrip sets the
// members, from row to enter_field.
TEST(ScreenFiles, SamplePageFieldTableBytes) {
  const std::size_t record = 33 * 520;  // record 34
  const Bytes& tbl = shipped().fields;
  // Field 1: row 7, column 25, up 0, down 2, left 1, right 1, typed, 18 wide,
  // required, alphameric, no list, no Ins/Del, Enter to the next field.
  EXPECT_EQ(slice(tbl, record, 26), slice(intBytes({7, 25, 0, 2, 1, 1, 0, 18, 0, 3, 0, 0, 0}), 0, 26));
  // Field 2: numeric, 9 wide, F1 opens list 3.
  EXPECT_EQ(slice(tbl, record + 26, 26), slice(intBytes({8, 25, 1, 3, 2, 2, 0, 9, 0, 1, 3, 0, 0}), 0, 26));
  // Field 3: integer, 3 wide, optional, Ins and Del.
  EXPECT_EQ(slice(tbl, record + 52, 26), slice(intBytes({9, 25, 2, 4, 3, 3, 0, 3, 1, 0, 0, 3, 0}), 0, 26));
  // Field 4: reference only on list 5.
  EXPECT_EQ(slice(tbl, record + 78, 26), slice(intBytes({10, 25, 3, 5, 4, 4, 2, 5, 1, 0, 0, 0, 0}), 0, 26));
  // Field 6: box group of rows 12..14, field 5 when no box is marked.
  EXPECT_EQ(slice(tbl, record + 130, 26), slice(intBytes({13, 20, 5, 7, 6, 6, 1, 12, 1, 14, 5, 0, 0}), 0, 26));
  // Field 9: single box.
  EXPECT_EQ(slice(tbl, record + 208, 26), slice(intBytes({16, 37, 7, 10, 8, 8, 3, 0, 1, 0, 0, 0, 0}), 0, 26));
  // Field 10: numeric-first text, Down leaves the fields, Enter to field 1.
  EXPECT_EQ(slice(tbl, record + 234, 26), slice(intBytes({18, 25, 8, 0, 10, 10, 0, 6, 1, 2, 0, 0, 1}), 0, 26));
  // Descriptors 11..20 are empty.
  EXPECT_EQ(slice(tbl, record + 260, 260), std::string(260, '\0'));
}

TEST(ScreenFiles, SamplePageImageAndHelpBytes) {
  // Rows follow each other without separators, so row n counted from 0 starts at n * 80. The image
  // begins on screen row 5, which puts the row at 7 * 80 on screen row 12.
  const std::size_t image = 27 * 1520;  // record 28
  const Bytes& img = shipped().image;
  EXPECT_EQ(slice(img, image, 80), std::string(31, ' ') + "Page Engine Sample" + std::string(31, ' '));
  EXPECT_EQ(slice(img, image + 80, 80), "  " + std::string(76, '\xC4') + "  ");  // box-drawing line, 196
  EXPECT_EQ(slice(img, image + 7 * 80, 28), "   Tenant type    [ ] Office");
  EXPECT_EQ(slice(img, image + 2 * 80, 24), "   Name . . . . . . . . ");
  const std::size_t help = 37 * 1520;  // record 38
  // Codes 24 and 25 are the up and down arrows of code page 437. They must reach the file as
  // single bytes although they lie in the control range.
  const std::string arrows = "     \x18 \x19        the position above or below";
  EXPECT_EQ(slice(shipped().help, help + 3 * 80, arrows.size()), arrows);
  // Row 18 counted from 0 is the last row of help page 37; the mark stands in columns 70 to 76.
  EXPECT_EQ(slice(shipped().help, 36 * 1520 + 18 * 80 + 69, 7), "(cont.)");
}

TEST(ScreenFiles, DescriptorBytesRoundTrip) {
  FieldDescriptor d;
  d.row = 25;
  d.column = 80;
  // Link values at the ends of the 16-bit range show that the sign survives: -1 is stored as FF FF
  // and -32768 as 00 80.
  d.up_field = -1;
  d.down_field = 32767;
  d.left_field = -32768;
  d.right_field = 3;
  // Kind 1 is a box group, which gives three members another meaning: width is the first row,
  // data_type the last row and reference_list the field taken when no box is marked.
  d.kind = 1;
  d.width = 12;
  d.optional = 1;
  d.data_type = 14;
  d.reference_list = 5;
  d.ins_del = 3;
  d.enter_field = 40;
  Bytes bytes(26);
  d.encode(bytes);
  EXPECT_EQ(bytes, intBytes({25, 80, -1, 32767, -32768, 3, 1, 12, 1, 14, 5, 3, 40}));
  EXPECT_EQ(FieldDescriptor::decode(bytes), d);
  EXPECT_EQ(d.groupFirstRow(), 12);
  EXPECT_EQ(d.groupLastRow(), 14);
  EXPECT_EQ(d.groupDefaultField(), 5);
  // reference_list holds 5 here, but in a group that is a field number, so no list may open.
  EXPECT_EQ(d.referenceListOpened(), 0);
  // The value 3 allows both keys; 2 would allow Del alone.
  EXPECT_TRUE(d.allowsInsert());
  EXPECT_TRUE(d.allowsDelete());
}

// Each test gets a new machine without screen files, so a load fails until install has run.
class ScreenFilesStoreTest : public ::testing::Test {
 protected:
  test::TestMachine m;
  void install(const screen_files::ScreenFileImages& files) {
    m.drives.replaceFile("C:LRSCREEN.IMG", files.image);
    m.drives.replaceFile("C:LRSCREEN.TBL", files.fields);
    m.drives.replaceFile("C:LRSCREEN.MSG", files.help);
  }
};

TEST_F(ScreenFilesStoreTest, FieldTableRecordsGoToTheWorkArea) {
  // Two records whose descriptors carry their own number in the row.
  Bytes tbl(3 * 520, 0);
  // Sixty descriptors fill three records. The row is unique and the column tells the record: i =
  // 40 gives row 41 and column 102, the start of the third record.
  for (int i = 0; i < 60; ++i) {
    FieldDescriptor d;
    d.row = static_cast<std::int16_t>(i + 1);
    d.column = static_cast<std::int16_t>(100 + i / 20);
    // The subspan is a view into tbl, so encode writes in place; i = 20 lands at byte 520.
    d.encode(std::span<std::uint8_t>(tbl).subspan(static_cast<std::size_t>(i) * 26, 26));
  }
  install({Bytes(1520, ' '), tbl, Bytes(1520, ' ')});
  // Field table records are counted from 0, unlike images and help pages, which count from 1.
  // First 1 and count 2 therefore read the second and third records, rows 21 to 60.
  EXPECT_TRUE(screen_files::loadFieldRecords(m.session, 1, 2));
  // Descriptor i of the page is descriptor ((i-1) mod 20)+1 of record first + (i-1) div 20.
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 1).row, 21);
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 20).row, 40);
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 21).row, 41);
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 21).column, 102);
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 40).row, 60);
  // The records sit at the start of the WorkArea, 520 bytes each.
  EXPECT_EQ(m.session.store.getInt(store_map::kWorkArea), 21);
  // The row is the first integer of a descriptor, so this reads the row of descriptor 21.
  EXPECT_EQ(m.session.store.getInt(store_map::kWorkArea + 520), 41);
}

TEST_F(ScreenFilesStoreTest, ImagesAndHelpPagesComeThroughTheStore) {
  install(shipped());
  ASSERT_TRUE(screen_files::loadImage(m.session, 28));
  const std::string image = screen_files::pageText(m.session.store, screen_files::kImageArea);
  EXPECT_EQ(image, slice(shipped().image, 27 * 1520, 1520));
  ASSERT_TRUE(screen_files::loadHelpPage(m.session, 37));
  // Store addresses are signed. The literal holds the help page to a fixed place in the store, its
  // second row 80 bytes further on.
  EXPECT_EQ(m.session.store.getText(-22820, 80), std::string(80, ' '));
  EXPECT_EQ(m.session.store.getText(-22820 + 80, 52), "   This page shows one input position of every kind:");
  // The image area and the help page area lie inside the WorkArea, apart
  // from the field table records.
  EXPECT_GE(screen_files::kImageArea, store_map::kWorkArea + 3 * 520);
  // An image takes 1520 bytes, so a help area that began any earlier would overwrite the end of
  // the loaded image.
  EXPECT_GE(screen_files::kHelpPageArea, screen_files::kImageArea + 1520);
}

TEST_F(ScreenFilesStoreTest, MissingOrShortFilesLeaveTheWorkAreaAsItWas) {
  // The marker shows whether a failed load wrote anything to the image area.
  m.session.store.putText(screen_files::kImageArea, "before", 6);
  EXPECT_FALSE(screen_files::loadImage(m.session, 1));  // no file
  EXPECT_EQ(m.session.store.getText(screen_files::kImageArea, 6), "before");
  install(shipped());
  EXPECT_FALSE(screen_files::loadImage(m.session, static_cast<int>(highestMappedRecord(ScreenFileKind::IMAGE)) + 1));
  // Record 34 exists but the next one lies past the end of the file. The result is false although
  // the first record has already been stored, so a caller must not take false to mean an unchanged
  // table.
  EXPECT_FALSE(screen_files::loadFieldRecords(m.session, 33, 2));
  EXPECT_EQ(m.session.store.getText(screen_files::kImageArea, 6), "before");
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 1).row, 7);  // the first record was read
  // Page 0 and a record before the first name no record: nothing is read.
  EXPECT_FALSE(screen_files::loadImage(m.session, 0));
  EXPECT_FALSE(screen_files::loadHelpPage(m.session, -2));
  // For field tables 0 is a valid record, so -1 is the first value that names none.
  EXPECT_FALSE(screen_files::loadFieldRecords(m.session, -1, 1));
  EXPECT_EQ(m.session.store.getText(screen_files::kImageArea, 6), "before");
  EXPECT_EQ(screen_files::readDescriptor(m.session.store, 1).row, 7);
  // The files are read from the system drive.
  m.session.state.system_drive = "D:";
  // The new drive holds no screen files. The load must fail although C: still has them, which
  // shows that there is no fallback to another drive.
  m.drives.addDrive('D');
  EXPECT_FALSE(screen_files::loadHelpPage(m.session, 37));
  EXPECT_EQ(screen_files::helpFile(m.session.state), "D:LRSCREEN.MSG");
}

TEST(ScreenFiles, GeneratorWritesTheThreeFiles) {
  test::TempFolder folder;
  screen_files::writeScreenFiles(shipped(), folder.path);
  auto read = [&](const char* name) {
    // Binary mode keeps every byte as stored, and the stream buffer iterator does not skip blanks,
    // which fill much of these files. A file that cannot be opened reads as empty and fails the
    // comparison.
    std::ifstream in(folder.path / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("LRSCREEN.IMG"), shipped().image);
  EXPECT_EQ(read("LRSCREEN.TBL"), shipped().fields);
  EXPECT_EQ(read("LRSCREEN.MSG"), shipped().help);
  EXPECT_FALSE(std::filesystem::exists(folder.path / "LRSCREEN.IMG.new"));
}

TEST(ScreenFiles, RecordMapGivesEveryRecordTheProgramsRead) {
  const auto entries = screen_files::readRecordMap(kSources);
  std::set<std::pair<ScreenFileKind, int>> mapped;
  for (const auto& e : entries) {
    // Ranges include both ends, so an entry 29-31 adds 29, 30 and 31.
    for (int r = e.first_record; r <= e.last_record; ++r) mapped.emplace(e.file, r);
  }
  struct Named {
    ScreenFileKind file;
    int first;
    int last;
  };
  const std::vector<Named> named = {
      {ScreenFileKind::IMAGE, 1, 27},   // tenant, global recovery, loan and background pages
      {ScreenFileKind::FIELDS, 1, 34},  // every field table up to the sample page
      {ScreenFileKind::HELP, 1, 27},    // tenant help pages
      {ScreenFileKind::HELP, 30, 38},   // loans, global recoveries, sample page
  };
  for (const Named& n : named) {
    for (int r = n.first; r <= n.last; ++r) {
      // The kind is cast to a number so that a failure message can print it.
      EXPECT_TRUE(mapped.contains({n.file, r})) << static_cast<int>(n.file) << " record " << r;
    }
  }
  // Field tables that span records keep them together.
  auto spanOf = [&](int record) {
    for (const auto& e : entries) {
      if (e.file == ScreenFileKind::FIELDS && e.first_record <= record && record <= e.last_record) {
        return std::make_pair(e.first_record, e.last_record);
      }
    }
    // No record is numbered 0, so this pair cannot equal an expected span.
    return std::make_pair(0, 0);
  };
  // Asking for a later record of the span shows that one entry covers the whole table. Split
  // entries would return a pair starting at 7.
  EXPECT_EQ(spanOf(7), std::make_pair(6, 7));     // CPI rental adjustment
  EXPECT_EQ(spanOf(13), std::make_pair(12, 13));  // alterations and commissions
  EXPECT_EQ(spanOf(16), std::make_pair(15, 16));  // renewal rent with steps
  EXPECT_EQ(spanOf(27), std::make_pair(26, 27));  // participation
  EXPECT_EQ(spanOf(30), std::make_pair(29, 31));  // loan full input
}

// ---------------------------------------------------------- source faults

struct SourceFolder {
  test::TempFolder folder;
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // build reads it. Binary mode keeps the line ends as given.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder.path / name, std::ios::binary) << text;
  }
};

// A framed page row, padded to 80 characters (counted as UTF-8 code points).
std::string pageRow(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: T, U+2550 and X are five
  // bytes but three characters, leaving 77 blanks. The text must not exceed 80 characters, or the
  // unsigned subtraction below wraps; the long row case therefore spells out its own row.
  const auto characters = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  return "|" + text + std::string(80 - characters, ' ') + "|\n";
}

// The first row is added whatever the count, so count must be at least 1.
std::string pageRows(int count, const std::string& first = "") {
  std::string rows = pageRow(first);
  for (int i = 1; i < count; ++i) rows += pageRow("");
  return rows;
}

const std::string kGoodMap =
    "# test map\n"
    "IMG 2 p:image   a page\n"
    "TBL 3 p:fields  its fields\n"
    "MSG 1 p:help1   its help\n"
    "MSG 4 -         not written yet\n";

// The columns are field number, row, column, up, down, left, right, kind, width, required or
// optional, data type, reference list, Ins/Del and Enter field. The number only fixes the order
// and is not stored, so fourteen columns become thirteen integers.
const std::string kGoodFields =
    "[fields]\n"
    "1 6 10 0 2 1 2 typed 5 req num 3 - next\n"
    "2 7 10 1 0 1 2 box 0 opt - 0 - 1\n";

TEST(ScreenFiles, GoodSourcesBuild) {
  SourceFolder s;
  s.write("record_map.txt", kGoodMap);
  s.write("p.txt", "[image]\n" + pageRows(19, "T\xE2\x95\x90X") + kGoodFields + "[help1]\n" + pageRows(19, "help"));
  const auto files = screen_files::buildScreenFiles(s.folder.path);
  // A wrong size stops the test here, because the slices below would read past the end.
  ASSERT_EQ(files.image.size(), 2u * 1520u);
  EXPECT_EQ(slice(files.image, 1520, 4), "T\xCDX ");  // U+2550 is character 205
  ASSERT_EQ(files.fields.size(), 3u * 520u);
  // Field 2 of record 3: "box" is stored as 3, "opt" as 1 and "-" as 0.
  EXPECT_EQ(slice(files.fields, 2 * 520 + 26, 26), slice(intBytes({7, 10, 1, 0, 1, 2, 3, 0, 1, 0, 0, 0, 1}), 0, 26));
  ASSERT_EQ(files.help.size(), 4u * 1520u);
  EXPECT_EQ(slice(files.help, 0, 4), "help");
  EXPECT_EQ(slice(files.help, 3 * 1520, 1520), std::string(1520, ' '));
}

TEST(ScreenFiles, SourceFaultsNameTheirPlace) {
  struct Case {
    std::string name;
    std::string map;
    std::string page;
    std::string message;
  };
  const std::string image = "[image]\n" + pageRows(19);
  const std::string help = "[help1]\n" + pageRows(19);
  // Some limits behind the cases: a typed field at column 70 with width 12 would end at column 81,
  // and left or right may not be 0 although up and down may. A short page is reported at its
  // heading, since no single row is at fault.
  const std::vector<Case> cases = {
      {"long row", kGoodMap, "[image]\n|" + std::string(81, ' ') + "|\n" + pageRows(18) + kGoodFields + help,
       "p.txt:2: a page row holds 80 characters, this one 81"},
      {"short page", kGoodMap, "[image]\n" + pageRows(18) + kGoodFields + help, "p.txt:1: [image] has 18 rows"},
      {"unframed row", kGoodMap, "[image]\n  text\n" + pageRows(19) + kGoodFields + help,
       "p.txt:2: a page row starts and ends with |"},
      {"no code page 437", kGoodMap, "[image]\n" + pageRow("\xE2\x82\xAC") + pageRows(18) + kGoodFields + help,
       "p.txt:2: a character outside code page 437"},
      {"field out of order", kGoodMap, image + "[fields]\n2 6 10 0 0 1 1 typed 5 req num 0 - 0\n" + help,
       "p.txt:22: field 1 expected here"},
      {"left to no field", kGoodMap, image + "[fields]\n1 6 10 0 0 0 1 typed 5 req num 0 - 0\n" + help,
       "p.txt:22: left and right name a field of the page"},
      {"too wide", kGoodMap, image + "[fields]\n1 6 70 0 0 1 1 typed 12 req num 0 - 0\n" + help,
       "p.txt:22: a typed width is 1..36 on the row"},
      {"group rows", kGoodMap, image + "[fields]\n1 6 10 0 0 1 1 group 7 opt 9 1 - 0\n" + help,
       "p.txt:22: a box group's rows enclose its field's row"},
      {"bad word", kGoodMap, image + "[fields]\n1 6 10 0 0 1 1 text 5 req num 0 - 0\n" + help,
       "p.txt:22: column 8 reads \"text\""},
      {"record twice", kGoodMap + "MSG 4 - again\n", image + kGoodFields + help,
       "record_map.txt:6: MSG record 4 is already given at line 5"},
      {"missing section", "IMG 1 p:image x\nMSG 1 p:help2 y\n", image + help,
       "record_map.txt:2: p.txt has no [help2]"},
      {"section not shipped", "IMG 1 p:image x\n", image + help, "p.txt: [help1] is not named in record_map.txt"},
      {"fields overflow", "IMG 1 p:image x\nTBL 1 p:fields y\n",
       image + "[fields]\n" + [] {
         std::string lines;
         // 21 fields are one more than the 20 descriptors of a record. They are numbered in order
         // so that the order check passes and the overflow is what gets reported, at the map line
         // that sets the record count.
         for (int i = 1; i <= 21; ++i) lines += std::to_string(i) + " 6 10 0 0 1 1 box 0 opt - 0 - 0\n";
         return lines;
       }(),
       "record_map.txt:2: p has 21 fields, more than 1 records hold"},
      {"range for an image", "IMG 1-2 p:image x\n", image, "record_map.txt:1: an image or help section fills one record"},
      {"wrong section", "IMG 1 p:fields x\n", image, "record_map.txt:1: IMG takes an image section"},
      {"no page file", "IMG 1 q:image x\n", image, "record_map.txt:1: no page source q.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the sources of the previous one out of the build.
    SourceFolder s;
    s.write("record_map.txt", c.map);
    s.write("p.txt", c.page);
    try {
      screen_files::buildScreenFiles(s.folder.path);
      // Reached only when the build accepted the sources. The failure is recorded and the loop
      // goes on with the next case.
      ADD_FAILURE() << "built";
    } catch (const screen_files::ScreenSourceError& error) {
      // The expected text may stand anywhere in the message, so wording around it is free.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  SourceFolder s;
  s.write("record_map.txt", kGoodMap);
  s.write("p.txt", "[image]\n" + pageRows(19) + kGoodFields + help);
  // The other sources are complete, so the page that no map line names is what must be refused.
  // The build thus has to look at the whole folder and not just at the pages in the map.
  s.write("stray.txt", "[image]\n" + pageRows(19));
  EXPECT_THROW(screen_files::buildScreenFiles(s.folder.path), screen_files::ScreenSourceError);
}

}  // namespace
}  // namespace lr
