#include "background/background_file.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>

#include "shared/store_map.h"
#include "platform/dos_error.h"

namespace lr::background_file {

namespace {

constexpr int kMainImageBytes = 51200;  // store -18900..+32299

// Copies the records of a scheme from the store into a file image.
void patchRecords(Bytes& file, const ResidentStore& store, const RecordScheme& scheme) {
  for (int record = scheme.first; record <= scheme.last; ++record) {
    const auto source = store.bytes(scheme.storeOffset(record), scheme.length);
    std::copy(source.begin(), source.end(), file.begin() + static_cast<std::ptrdiff_t>(scheme.fileOffset(record)));
  }
}

// The existing file when it is a background file, else zeros; never shorter
// than 53600 bytes.
Bytes startingImage(const Drives& drives, const std::string& name) {
  const auto length = drives.fileLength(name);
  if (length && isAcceptedLength(*length)) {
    Bytes file = drives.readFile(name);
    if (file.size() == *length) return file;
  }
  return Bytes(kFileBytes, 0);
}

// The file as it is, or zeros, with the records of the schemes written over
// it; then replaced whole.
void writeRecords(Session& session, std::initializer_list<RecordScheme> schemes) {
  storeProjectArrays(session);
  const std::string name = fileName(session.state);
  Bytes file = startingImage(session.drives(), name);
  for (const RecordScheme& scheme : schemes) patchRecords(file, session.store, scheme);
  session.drives().replaceFile(name, file);
}

// The small records (the saved shared state, the sort lists) go in place
// into a complete background file, so that saving a tenant on a nearly full
// drive needs no room for a second copy; any other file is rebuilt whole.
void writeSmallRecords(Session& session, std::initializer_list<RecordScheme> schemes) {
  const std::string name = fileName(session.state);
  std::unique_ptr<OpenFile> file;
  try {
    file = session.drives().open(name, OpenMode::EXISTING);
  } catch (const DosError& error) {
    if (error.number() != dos::kFileNotFound) throw;
  }
  if (!file || !isAcceptedLength(file->length())) {
    file.reset();
    writeRecords(session, schemes);
    return;
  }
  storeProjectArrays(session);
  for (const RecordScheme& scheme : schemes) {
    for (int record = scheme.first; record <= scheme.last; ++record) {
      file->writeAt(scheme.fileOffset(record), session.store.bytes(scheme.storeOffset(record), scheme.length));
    }
  }
  file->close();
}

}  // namespace

std::optional<std::uint64_t> fileOffsetOf(int storeOffset) {
  if (storeOffset >= -18900 && storeOffset <= ResidentStore::kHighest) {
    return static_cast<std::uint64_t>(storeOffset + 18900);
  }
  if (storeOffset >= store_map::kBackgroundImage && storeOffset < -18900) {
    return static_cast<std::uint64_t>(kMainImageBytes + (storeOffset - store_map::kBackgroundImage));
  }
  return std::nullopt;
}

std::string fileName(const SharedState& state) { return state.projectFile(".LRS"); }

Bytes imageOf(const ResidentStore& store) {
  Bytes file(kFileBytes, 0);
  patchRecords(file, store, kMainImageRecords);
  patchRecords(file, store, kSortListRecords);
  return file;
}

void loadProject(Session& session) { loadProjectFrom(session, fileName(session.state)); }

void loadProjectFrom(Session& session, const std::string& name) {
  const std::unique_ptr<OpenFile> file = session.drives().open(name, OpenMode::EXISTING);
  if (file->length() < kFileBytes) throw DosError(dos::kInputPastEnd, name);
  // The whole image is read before the store is touched, so that a failed
  // read leaves the project in the store as it was.
  const Bytes image = file->readAt(0, static_cast<std::size_t>(kFileBytes));
  file->close();
  if (image.size() < kFileBytes) throw DosError(dos::kInputPastEnd, name);

  for (const RecordScheme& scheme : {kMainImageRecords, kSortListRecords}) {
    for (int record = scheme.first; record <= scheme.last; ++record) {
      const auto from = image.begin() + static_cast<std::ptrdiff_t>(scheme.fileOffset(record));
      std::copy(from, from + scheme.length, session.store.bytes(scheme.storeOffset(record), scheme.length).begin());
    }
  }

  SharedState& state = session.state;
  session.store.getInts(store_map::kProjectHeader.offset, state.project_header);
  session.store.getInts(store_map::kTenantOrder.offset, std::span(state.tenant_order).subspan(1));
  session.store.getInts(store_map::kTenantDirectory.offset, state.tenant_directory);
}

void storeProjectArrays(Session& session) {
  const SharedState& state = session.state;
  session.store.putInts(store_map::kProjectHeader.offset, state.project_header);
  session.store.putInts(store_map::kTenantOrder.offset, std::span(state.tenant_order).subspan(1));
  session.store.putInts(store_map::kTenantDirectory.offset, state.tenant_directory);
}

void writeImage(Session& session) { writeRecords(session, {kMainImageRecords, kSortListRecords}); }

void writeProjectArraysAndSortLists(Session& session) {
  writeSmallRecords(session, {kSavedStateRecord, kSortListRecords});
}

void writeProjectArrays(Session& session) { writeSmallRecords(session, {kSavedStateRecord}); }

void writeMainImage(Session& session) { writeRecords(session, {kMainImageRecords}); }

}  // namespace lr::background_file
