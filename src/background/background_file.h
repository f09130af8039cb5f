#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/drives.h"
#include "shared/session.h"

// The background file <data drive><designator>.LRS: the byte image of the
// upper part of the store, moved between file and store record by record.
namespace lr::background_file {

inline constexpr std::uint64_t kFileBytes = 53600;
inline constexpr std::uint64_t kPaddedFileBytes = 53632;  // 53600 rounded up to 128
inline constexpr std::uint64_t kOldFormatBytes = 46592;

// A way of cutting the file into records: records first..last of `length`
// bytes, record n holding the store bytes from storeOffset(n) on.
struct RecordScheme {
  int length;
  int first;
  int last;
  int first_store_offset;

  constexpr bool contains(int record) const { return record >= first && record <= last; }
  constexpr int storeOffset(int record) const { return first_store_offset + length * (record - first); }
  constexpr std::uint64_t fileOffset(int record) const {
    return static_cast<std::uint64_t>(record) * static_cast<std::uint64_t>(length);
  }
};

// The main image: store -18900..+32299 at file bytes 0..51199.
inline constexpr RecordScheme kMainImageRecords{10240, 0, 4, -18900};
// The tenant sort lists: store -21300..-18901 at file bytes 51200..53599.
inline constexpr RecordScheme kSortListRecords{800, 64, 66, -21300};
// The saved part of the shared state alone: store -18900..-18005.
inline constexpr RecordScheme kSavedStateRecord{896, 0, 0, -18900};
// Whole-project copies: store -18900..+32299 in two records.
inline constexpr RecordScheme kProjectCopyRecords{25600, 0, 1, -18900};

// The file byte that holds a store byte of the background image: store
// offset + 18900 for -18900..+32299, and 51200 on for -21300..-18901;
// nullopt for a store byte outside the image.
std::optional<std::uint64_t> fileOffsetOf(int storeOffset);

// A file of this length is a background file that the project selection loads.
constexpr bool isAcceptedLength(std::uint64_t length) { return length == kFileBytes || length == kPaddedFileBytes; }

// The background file name of the current project.
std::string fileName(const SharedState& state);

// The 53600 bytes of the file that the store holds now, in file order.
Bytes imageOf(const ResidentStore& store);

// Reads records 0..4 (10240 bytes) and 64..66 (800 bytes) into the store,
// then project_header, tenant_order 1..400 and tenant_directory from the
// store into the shared state. A missing file is error 53 and a file shorter
// than 53600 bytes error 62; any failure comes before the store is touched.
void loadProject(Session& session);
// The same from another file in the layout of the background file (a
// template that a new project starts from).
void loadProjectFrom(Session& session, const std::string& name);

// Copies project_header, tenant_order 1..400 and tenant_directory from the
// shared state into the store.
void storeProjectArrays(Session& session);

// The writes below copy the shared state arrays into the store first, then
// build the new file whole and rename it over the old one, so that a
// failure (DosError 61, 70, ...) leaves the old file intact and reaches the
// caller. The file has 53600 bytes afterwards; one of 53632 keeps its
// length and its last 32 bytes. A partial write keeps the other records of
// an accepted file; of a missing file or one of another length it writes
// zeros there.

// Writes the whole image (records 0..4 and 64..66).
void writeImage(Session& session);

// Writes the 896-byte record 0 (the saved part of the shared state) and the
// 800-byte records 64..66 (the sort lists).
void writeProjectArraysAndSortLists(Session& session);

// Writes only the 896-byte record 0.
void writeProjectArrays(Session& session);

// Writes the 10240-byte records 0..4 (the main image without the sort lists).
void writeMainImage(Session& session);

}  // namespace lr::background_file
