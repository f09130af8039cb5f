#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/store_map.h"
#include "platform/drives.h"
#include "shared/session.h"

// The screen files that ship on the system drive and give the table-driven
// input pages their fixed texts, field tables and help pages:
//   LRSCREEN.IMG  record k: screen image of page k, 19 rows x 80 characters
//   LRSCREEN.TBL  record k: 20 FieldDescriptors of 26 bytes
//   LRSCREEN.MSG  record k: help page k, 19 rows x 80 characters
// Programs read them record by record into the store's WorkArea, never
// directly. Their contents are generated at build time from the readable
// sources in data/screens (see buildScreenFiles below).
namespace lr {

// What a field is (FieldDescriptor::kind).
enum class FieldKind : std::int16_t { TYPED_VALUE = 0, BOX_GROUP = 1, REFERENCE_ONLY = 2, SINGLE_BOX = 3 };

// What a typed field takes (FieldDescriptor::data_type).
enum class FieldDataType : std::int16_t { INTEGER = 0, NUMERIC = 1, NUMERIC_FIRST_TEXT = 2, ALPHAMERIC = 3 };

// One input position of a page: 13 signed 16-bit integers in this order.
// Several elements mean something else for a box group or a
// reference-only field; the accessors below name those meanings.
struct FieldDescriptor {
  std::int16_t row = 0;             // screen row (from 1)
  std::int16_t column = 0;          // column of the first character
  std::int16_t up_field = 0;        // 0: Up leaves the page's fields
  std::int16_t down_field = 0;      // 0: Down leaves the page's fields
  std::int16_t left_field = 0;
  std::int16_t right_field = 0;
  std::int16_t kind = 0;            // FieldKind
  std::int16_t width = 0;           // typed: length; group: first row; reference only: list
  std::int16_t optional = 0;        // 0 required, 1 optional; also the fill string index
  std::int16_t data_type = 0;       // typed: FieldDataType; group: last row
  std::int16_t reference_list = 0;  // typed: list F1 opens (0 none); group: field when no box is marked
  std::int16_t ins_del = 0;         // 1 Ins, 2 Del, 3 both, 0 neither
  std::int16_t enter_field = 0;     // 0: the next field

  static constexpr int kElements = 13;
  static constexpr int kBytes = 26;

  FieldKind fieldKind() const { return static_cast<FieldKind>(kind); }
  FieldDataType dataType() const { return static_cast<FieldDataType>(data_type); }
  bool isTyped() const { return kind == static_cast<std::int16_t>(FieldKind::TYPED_VALUE); }
  bool isBoxGroup() const { return kind == static_cast<std::int16_t>(FieldKind::BOX_GROUP); }
  bool isReferenceOnly() const { return kind == static_cast<std::int16_t>(FieldKind::REFERENCE_ONLY); }
  bool isSingleBox() const { return kind == static_cast<std::int16_t>(FieldKind::SINGLE_BOX); }
  int groupFirstRow() const { return width; }
  int groupLastRow() const { return data_type; }
  int groupDefaultField() const { return reference_list; }
  // The list F1 opens on this field; 0 when it opens none.
  int referenceListOpened() const;
  // Index of the fill string in fill_strings: 0 for a required field, 1 otherwise.
  int fillIndex() const { return optional == 0 ? 0 : 1; }
  bool allowsInsert() const { return ins_del == 1 || ins_del == 3; }
  bool allowsDelete() const { return ins_del == 2 || ins_del == 3; }

  static FieldDescriptor decode(std::span<const std::uint8_t> bytes);
  void encode(std::span<std::uint8_t> bytes) const;
  bool operator==(const FieldDescriptor&) const = default;
};

namespace screen_files {

inline constexpr std::string_view kImageFileName = "LRSCREEN.IMG";  // ScreenImageFile
inline constexpr std::string_view kFieldFileName = "LRSCREEN.TBL";  // ScreenFieldFile
inline constexpr std::string_view kHelpFileName = "LRSCREEN.MSG";   // ScreenHelpFile

inline constexpr int kPageRows = 19;
inline constexpr int kPageColumns = 80;
inline constexpr int kFirstPageRow = 5;  // images and help pages fill rows 5..23
inline constexpr int kImageRecordBytes = kPageRows * kPageColumns;  // 1520
inline constexpr int kHelpRecordBytes = kPageRows * kPageColumns;   // 1520
inline constexpr int kDescriptorsPerRecord = 20;
inline constexpr int kFieldRecordBytes = kDescriptorsPerRecord * FieldDescriptor::kBytes;  // 520

// Where in the WorkArea the records go: the field table from the start of
// the area (up to three records), the screen image behind the lease present
// value record that the tenant pages keep there, and the help page at the end
// of the area.
inline constexpr int kMaxFieldRecords = 3;
inline constexpr int kFieldTableArea = store_map::kWorkArea;
inline constexpr int kImageArea = store_map::kLeasePresentValueRecord + store_map::kLeasePresentValueRecordBytes;
static_assert(kFieldTableArea + kMaxFieldRecords * kFieldRecordBytes <= store_map::kLeasePresentValueRecord);
inline constexpr int kHelpPageArea = -22820;
static_assert(kImageArea + kImageRecordBytes <= kHelpPageArea);
static_assert(kHelpPageArea + kHelpRecordBytes <= store_map::kWorkArea + store_map::kWorkAreaBytes);

// A family of screen files read by one engine: the names of its image,
// field and help files on the system drive (no help file: empty) and the
// rows of its images and help pages, shown from firstRow. The tenant pages'
// files are the LRSCREEN ones; the quick input mode has files of its own
// with taller images.
struct ScreenFileSet {
  std::string_view image_file = kImageFileName;
  std::string_view field_file = kFieldFileName;
  std::string_view help_file = kHelpFileName;
  int page_rows = kPageRows;
  int first_row = kFirstPageRow;

  constexpr int pageBytes() const { return page_rows * kPageColumns; }
};
inline constexpr ScreenFileSet kTenantScreenFiles{};
// The tallest image the WorkArea holds between kImageArea and the help page.
inline constexpr int kMostPageRows = 21;
static_assert(kImageArea + kMostPageRows * kPageColumns <= kHelpPageArea);

// Full names on the system drive.
std::string imageFile(const SharedState& state, const ScreenFileSet& set = kTenantScreenFiles);
std::string fieldFile(const SharedState& state, const ScreenFileSet& set = kTenantScreenFiles);
std::string helpFile(const SharedState& state, const ScreenFileSet& set = kTenantScreenFiles);

// Loads `count` field table records from record `firstRecord` (counted from
// 0) into the store at `offset`, 520 bytes each. A missing or short file
// leaves the store as it was (the page then shows what the area holds);
// the result tells whether every record was read.
bool loadFieldRecords(Session& session, int firstRecord, int count, int offset = kFieldTableArea);
bool loadFieldRecords(Session& session, const ScreenFileSet& set, int firstRecord, int count,
                      int offset = kFieldTableArea);
// Descriptor `field` (from 1) of the records loaded at `offset`: descriptor
// ((field-1) mod 20)+1 of the (field-1) div 20-th record.
FieldDescriptor readDescriptor(const ResidentStore& store, int field, int offset = kFieldTableArea);

// Loads screen image `page` (from 1: record page-1) into the store at
// `offset`; false when the file does not hold it (the store is unchanged).
bool loadImage(Session& session, int page, int offset = kImageArea);
bool loadImage(Session& session, const ScreenFileSet& set, int page, int offset = kImageArea);
// Loads help page `page` (from 1: record page-1) into the store at `offset`.
bool loadHelpPage(Session& session, int page, int offset = kHelpPageArea);
bool loadHelpPage(Session& session, const ScreenFileSet& set, int page, int offset = kHelpPageArea);
// The 1520 characters of an image or help page held at `offset` (or the
// characters of a page of the set's rows).
std::string pageText(const ResidentStore& store, int offset);
std::string pageText(const ResidentStore& store, const ScreenFileSet& set, int offset);

// ------------------------------------------------------- build time

// A fault in the readable sources, with the file and line it was found at.
class ScreenSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line of the record map: records first..last of one screen file and
// the page section that fills them ("sample_page", "image"), or no source
// for a record that is kept but not written yet (it ships blank).
enum class ScreenFileKind { IMAGE, FIELDS, HELP };
struct RecordMapEntry {
  ScreenFileKind file;
  int first_record = 0;  // from 1
  int last_record = 0;
  std::string page;      // page source name, empty when not written yet
  std::string section;   // "image", "fields", "help1", "help2", ...
  std::string description;
  int line = 0;          // line of the map file
};

// A page source: its image, its field table and its help pages.
struct PageSource {
  std::string name;
  std::string image;                         // 1520 characters, empty when the file has none
  std::vector<FieldDescriptor> fields;       // field 1 first
  std::vector<std::pair<std::string, std::string>> help;  // ("help1", 1520 characters), ...
};

// The three files, byte for byte as they ship.
struct ScreenFileImages {
  Bytes image;
  Bytes fields;
  Bytes help;
};

// Reads the record map (record_map.txt) of a source folder.
std::vector<RecordMapEntry> readRecordMap(const std::filesystem::path& sourceFolder);
// Reads one page source (<name>.txt) of a source folder; its pages have the
// set's rows.
PageSource readPageSource(const std::filesystem::path& sourceFolder, std::string_view name,
                          const ScreenFileSet& set = kTenantScreenFiles);
// Builds the three files from the sources: every record named in the map is
// filled from its page section; records not written yet and gaps ship blank
// (blanks in images and help pages, zeros in field tables). A set without a
// help file refuses help pages.
ScreenFileImages buildScreenFiles(const std::filesystem::path& sourceFolder,
                                  const ScreenFileSet& set = kTenantScreenFiles);
// Writes the set's files (LRSCREEN.IMG, .TBL and .MSG) into a host folder,
// each written whole to a new file and renamed over the old one.
void writeScreenFiles(const ScreenFileImages& files, const std::filesystem::path& outputFolder,
                      const ScreenFileSet& set = kTenantScreenFiles);

inline constexpr std::string_view kRecordMapName = "record_map.txt";

}  // namespace screen_files
}  // namespace lr
