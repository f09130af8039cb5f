/*
 * Carries out file work under DOS names and error numbers, on host folders (HostDrives) or in
 * memory (MemoryDrives). A name is parsed first, then becomes a host path or a drive-and-name key,
 * and refusals are thrown as DosError. On the host, the open files of one path share an OpenState,
 * found through open_; work by name must therefore use that state, settle() it before reading, or
 * reopen() it once the path has changed. The memory drives keep bytes in files_ and remaining room
 * in free_, and consult checkWritable() before storing anything.
 */
#include "platform/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/dos_error.h"

namespace lr {

namespace fs = std::filesystem;

namespace {

// Slash, backslash, colon, dot and blank are not in the list, so a parsed name cannot contain a
// path, and a second dot makes it invalid. The parameter is unsigned because isalnum is not
// defined for negative character values.
bool isNameCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  static constexpr std::string_view kAllowed = "!#$%&'()-@^_`{}~";
  return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (auto& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Turns an errno into the number the programs test. An error not listed counts as a drive that is
// not ready, which isDriveFault() treats as something the user can mend and try again.
int dosErrorOf(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:  // a folder where the file should be, as an open finds it
      return dos::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
      return dos::kDiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return dos::kWriteProtected;
    case EIO:
      return dos::kMediaError;
    case ENAMETOOLONG:
    case EINVAL:
      return dos::kBadFileName;
    default:
      return dos::kDiskNotReady;
  }
}

[[noreturn]] void fail(int number, std::string_view what, std::string_view name) {
  throw DosError(number, std::string(what) + " " + std::string(name));
}

// Splits at the first dot and raises both halves to upper case, which makes matching blind to
// case. Without a dot the extension is empty, so the pattern "*" finds only names without an
// extension, while "*.*" finds all.
void splitPattern(std::string_view text, std::string& base, std::string& ext) {
  const auto dot = text.find('.');
  base = upper(text.substr(0, dot));
  ext = dot == std::string_view::npos ? std::string() : upper(text.substr(dot + 1));
}

bool matchesPart(std::string_view part, std::string_view pattern) {
  std::size_t i = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '*') return true;
    if (pattern[p] == '?') {
      if (i < part.size()) ++i;
      continue;
    }
    if (i >= part.size() || part[i] != pattern[p]) return false;
    ++i;
  }
  return i == part.size();
}

}  // namespace

// Checks a name of the form [drive:]base[.ext] and puts it in upper case: "c:rent.dat" gives drive
// C and name RENT.DAT. Without a letter the drive stays 0. Anything else throws error 64,
// including an empty or blank name.
DosFileName DosFileName::parse(std::string_view text) {
  DosFileName result;
  // Trailing blanks are not part of a name.
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && text[1] == ':') {
    const unsigned char letter = static_cast<unsigned char>(text[0]);
    if (!std::isalpha(letter)) fail(dos::kBadFileName, "bad drive in", text);
    result.drive = static_cast<char>(std::toupper(letter));
    text.remove_prefix(2);
  }
  const auto dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // The base needs 1 to 8 characters and the extension at most 3. Since the split is at the first
  // dot, any further dot falls into the extension and is refused there.
  const bool valid = !base.empty() && base.size() <= 8 && ext.size() <= 3 &&
                     std::all_of(base.begin(), base.end(), [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); }) &&
                     std::all_of(ext.begin(), ext.end(), [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); });
  if (!valid) fail(dos::kBadFileName, "bad file name", text);
  result.name = upper(base);
  // A dot with nothing after it is dropped, so "RENT." and "RENT" name the same file.
  if (!ext.empty()) result.name += "." + upper(ext);
  return result;
}

std::string DosFileName::text() const {
  return drive ? std::string(1, drive) + ":" + name : name;
}

// Packs the date as year since 1980, month and day in 7, 4 and 5 bits, and the time as hour,
// minute and half seconds in 5, 6 and 5 bits. 15 June 1990 at 14:30:00 gives 10*512 + 6*32 + 15 =
// 5327 and 14*2048 + 30*32 = 29632. Odd seconds round down, and years before 1980 count as 1980.
FileStamp FileStamp::of(const DateTime& when) {
  FileStamp s;
  s.date = static_cast<std::uint16_t>(std::max(0, when.year - 1980) * 512 + when.month * 32 + when.day);
  s.time = static_cast<std::uint16_t>(when.hour * 2048 + when.minute * 32 + when.second / 2);
  return s;
}

bool matchesDosPattern(std::string_view fileName, std::string_view pattern) {
  std::string base, ext, patternBase, patternExt;
  splitPattern(fileName, base, ext);
  splitPattern(pattern, patternBase, patternExt);
  return matchesPart(base, patternBase) && matchesPart(ext, patternExt);
}

std::string Drives::readText(std::string_view name) const {
  const Bytes bytes = readFile(name);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Drives::replaceText(std::string_view name, std::string_view text) {
  replaceFile(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Drives::appendText(std::string_view name, std::string_view text) {
  appendFile(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Bytes OpenFile::readAt(std::uint64_t offset, std::size_t length) {
  Bytes bytes(length);
  // The vector is cut to the count actually read, so a result shorter than `length` tells the
  // caller that the file ended.
  bytes.resize(readAt(offset, std::span<std::uint8_t>(bytes)));
  return bytes;
}

// The general form writes the pieces one after another, so a failure leaves the earlier ones
// written. HostOpenFile overrides it to hand many pieces to the system in one call.
void OpenFile::writePiecesAt(std::uint64_t offset, std::span<const std::span<const std::uint8_t>> pieces) {
  for (const std::span<const std::uint8_t> piece : pieces) {
    writeAt(offset, piece);
    offset += piece.size();
  }
}

void OpenFile::appendText(std::string_view text) {
  append(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {

[[noreturn]] void failClosed(std::string_view name) { fail(dos::kBadFileNumber, "file closed:", name); }

}  // namespace

// ------------------------------------------------------- HostDrives open files

// The descriptor and tracked length of a file that one or more OpenFiles
// hold open; -1 when the file went away by name (replaced by nothing,
// renamed, deleted) while open.
//
// A fresh file made over an old one is written over the old one's bytes in
// place, which the file system takes several times faster than a new file
// (its pages are there already); the old bytes past what was written are
// cut off when the file is closed, flushed or read by name, and until then
// the file ends, for all that reads it here, where its writing ends.
struct HostDrives::OpenState {
  // The name given by the latest open of this path; it appears in error messages only.
  std::string name;
  fs::path path;
  int fd = -1;
  bool writable = false;
  // Where the file ends for its readers. It is tracked here because the size the file system
  // reports may still include old bytes.
  std::uint64_t length = 0;
  // The end of the old file's bytes when that lies past `length`, else 0.
  std::uint64_t old_end = 0;

  OpenState() = default;
  OpenState(const OpenState&) = delete;
  OpenState& operator=(const OpenState&) = delete;
  // Runs when the last OpenFile goes without close(). A destructor cannot report errors, so a
  // refused cut is dropped here; close() is the way to learn of it.
  ~OpenState() {
    if (fd < 0) return;
    (void)cutOldBytes();
    ::close(fd);
  }

  // The old bytes past the file's end cut off; false (errno set) when the
  // file system refuses.
  bool cutOldBytes() {
    // With 1000 old bytes and 300 written, the file is cut to 300. Once writing has reached or
    // passed old_end, no old bytes are left and there is nothing to cut.
    if (old_end <= length) return true;
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0) return false;
    old_end = 0;
    return true;
  }
  void cutOldBytesChecked() {
    if (!cutOldBytes()) fail(dosErrorOf(errno), "cannot write", name);
  }
};

namespace {

bool isWriteRefusal(int error) { return error == EACCES || error == EROFS || error == EPERM; }

// Opens a path for reading and writing (read only where writing is refused;
// writes then fail with error 70), with `flags` added; error 53 for a
// missing file or one that is not an ordinary file.
void openDescriptor(int& fd, bool& writable, std::uint64_t& length, const fs::path& path, int flags,
                    std::string_view name) {
  writable = true;
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | flags, 0666);
  // Falling back to reading only makes no sense when the file is to be emptied, so with O_TRUNC
  // the refusal stands.
  if (fd < 0 && isWriteRefusal(errno) && (flags & O_TRUNC) == 0) {
    // Kept because the second open overwrites errno. If that one finds no file, the first was
    // refused while creating it in a protected folder, and write protection is the cause to
    // report.
    const int refusal = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(errno == ENOENT ? dosErrorOf(refusal) : dosErrorOf(errno), "cannot open", name);
    writable = false;
  }
  if (fd < 0) fail(errno == EISDIR ? dos::kFileNotFound : dosErrorOf(errno), "cannot open", name);
  struct stat info {};
  // A folder can be opened for reading, so the open alone does not prove that this is an ordinary
  // file.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // `fd` belongs to the shared state; left as it was, the state would later use or close a
    // number that may by then belong to another file.
    fd = -1;
    fail(dos::kFileNotFound, "cannot open", name);
  }
  length = static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

class HostDrives::HostOpenFile : public OpenFile {
 public:
  using State = std::shared_ptr<HostDrives::OpenState>;
  HostOpenFile(std::string name, State state) : OpenFile(std::move(name)), state_(std::move(state)) {}

  std::uint64_t length() const override { return live().length; }

  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    const HostDrives::OpenState& state = live();
    // Old bytes still lie past the end, and pread would return them. With 300 bytes written over
    // 1000, a read of 200 at offset 200 is shortened to 100, and one at 300 or beyond to nothing.
    if (state.old_end > state.length)
      into = into.first(offset >= state.length ? 0 : std::min<std::uint64_t>(into.size(), state.length - offset));
    std::size_t done = 0;
    // pread may deliver less than asked or be interrupted by a signal, so reading goes on until
    // the span is full or the file ends.
    while (done < into.size()) {
      const ssize_t got = ::pread(state.fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail(dosErrorOf(errno), "cannot read", name());
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    HostDrives::writeState(live(), offset, bytes);
  }

  void writePiecesAt(std::uint64_t offset, std::span<const std::span<const std::uint8_t>> pieces) override {
    HostDrives::OpenState& state = live();
    if (!state.writable) fail(dos::kWriteProtected, "cannot write", state.name);
    std::vector<iovec> vectors;
    vectors.reserve(pieces.size());
    // Empty pieces are left out, so that a call which writes nothing can be taken as a refusal.
    // The const_cast is needed because iovec has no const form; pwritev only reads the bytes.
    for (const std::span<const std::uint8_t> piece : pieces)
      if (!piece.empty()) vectors.push_back(iovec{const_cast<std::uint8_t*>(piece.data()), piece.size()});
    std::size_t next = 0;
    std::uint64_t at = offset;
    while (next < vectors.size()) {
      // The system takes at most IOV_MAX pieces in one call; longer lists go out in several
      // rounds.
      const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
      const ssize_t put = ::pwritev(state.fd, vectors.data() + next, count, static_cast<off_t>(at));
      if (put < 0 && errno == EINTR) continue;
      // A count of 0 sets no errno, so it is reported as a full disk instead of being tried
      // forever. What was written before the failure still counts in the length.
      if (put <= 0) {
        const int error = put < 0 ? errno : ENOSPC;
        state.length = std::max(state.length, at);
        fail(dosErrorOf(error), "cannot write", state.name);
      }
      at += static_cast<std::uint64_t>(put);
      // Past the pieces written whole, and into the one written in part.
      std::size_t left = static_cast<std::size_t>(put);
      while (next < vectors.size() && left >= vectors[next].iov_len) left -= vectors[next++].iov_len;
      // For pieces of 4, 10 and 6 bytes with 9 written, the first is passed and 5 remain: the
      // second then starts 5 bytes further on with 5 left, and the next round sends those and the
      // third.
      if (left > 0) {
        vectors[next].iov_base = static_cast<std::uint8_t*>(vectors[next].iov_base) + left;
        vectors[next].iov_len -= left;
      }
    }
    state.length = std::max(state.length, at);
  }

  void flush() override {
    // Every write has reached the drive when it returns: nothing is held here.
    live().cutOldBytesChecked();
  }

  // Gives up this file's share of the state, so a second close() does nothing and later use fails
  // with error 52. Only the last sharer cuts the old bytes and closes the descriptor; the others
  // leave it open for those that remain.
  void close() override {
    if (!state_) return;
    State state = std::move(state_);
    if (state.use_count() == 1 && state->fd >= 0) {
      const bool cut = state->cutOldBytes();
      // Saved at once because ::close may change errno. If both steps fail, the failure to close
      // is the one reported.
      const int cutError = errno;
      const int fd = state->fd;
      // Cleared before closing so that the state's destructor does not close the number again,
      // even when an error is thrown below.
      state->fd = -1;
      if (::close(fd) != 0) fail(dosErrorOf(errno), "cannot close", name());
      if (!cut) fail(dosErrorOf(cutError), "cannot write", name());
    }
  }

 private:
  // Each operation passes through here, except close(): error 52 means this file was closed, error
  // 53 that its path no longer has a file behind it.
  HostDrives::OpenState& live() const {
    if (!state_) failClosed(name());
    if (state_->fd < 0) fail(dos::kFileNotFound, "file gone:", name());
    return *state_;
  }

  State state_;
};

// Used by open files and by the operations by name alike, so `length` stays right for everyone who
// shares the state. It only ever grows here, and also counts the bytes that went out before a
// failure.
void HostDrives::writeState(OpenState& state, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (!state.writable) fail(dos::kWriteProtected, "cannot write", state.name);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(state.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const int error = put < 0 ? errno : ENOSPC;
      state.length = std::max(state.length, offset + done);
      fail(dosErrorOf(error), "cannot write", state.name);
    }
    done += static_cast<std::size_t>(put);
  }
  state.length = std::max(state.length, offset + done);
}

// Finds the state shared by the open files of a path, or null when none is open. open_ does not
// keep states alive; an entry whose last file has gone is removed when it is next looked up.
std::shared_ptr<HostDrives::OpenState> HostDrives::openState(const fs::path& path) const {
  auto it = open_.find(path.string());
  if (it == open_.end()) return nullptr;
  auto state = it->second.lock();
  if (!state) open_.erase(it);
  return state;
}

// Needed before anything reads or moves the file through its path, since such access goes round
// the tracked length and would see the old bytes.
void HostDrives::settle(const fs::path& path) const {
  if (const auto state = openState(path); state && state->fd >= 0) state->cutOldBytesChecked();
}

// Points the open files of a path at whatever the path now names. After a replacement or deletion
// their descriptor would still refer to the former file. Descriptor, end and length are cleared
// first, so that a failed open leaves the state marked as gone.
void HostDrives::reopen(const fs::path& path) const {
  const auto state = openState(path);
  if (!state) return;
  if (state->fd >= 0) ::close(state->fd);
  state->old_end = 0;
  state->fd = -1;
  state->length = 0;
  try {
    openDescriptor(state->fd, state->writable, state->length, path, 0, state->name);
  } catch (const DosError&) {
    // Gone: the open files of this path fail with error 53 from now on.
  }
}

std::unique_ptr<OpenFile> HostDrives::open(std::string_view name, OpenMode mode) {
  const fs::path path = hostPath(name);
  std::shared_ptr<OpenState> state = openState(path);
  // The path is already open, so the new OpenFile joins the same state and sees the same length.
  // FRESH empties the file for all who have it open, at once and not in place, which is why
  // old_end becomes 0.
  if (state && state->fd >= 0) {
    if (mode == OpenMode::FRESH) {
      if (!state->writable) fail(dos::kWriteProtected, "cannot create", name);
      if (::ftruncate(state->fd, 0) != 0) fail(dosErrorOf(errno), "cannot create", name);
      state->length = 0;
      state->old_end = 0;
    }
    return std::make_unique<HostOpenFile>(std::string(name), state);
  }
  // A fresh file over an old one that may be written is written in place
  // (see OpenState). A file that may not be written is left for emptying it
  // to give its error.
  const bool inPlace = mode == OpenMode::FRESH && ::access(path.c_str(), W_OK) == 0;
  // EXISTING creates nothing and ALWAYS keeps what is there. FRESH empties the file during the
  // open unless it is to be written in place; a missing file fails the access test and takes the
  // O_TRUNC form.
  const int flags = mode == OpenMode::EXISTING ? 0 : mode == OpenMode::ALWAYS || inPlace ? O_CREAT : O_CREAT | O_TRUNC;
  // A state whose file had gone is used again, so older OpenFiles that still hold it come back to
  // life with this open.
  if (!state) {
    state = std::make_shared<OpenState>();
    open_[path.string()] = state;
  }
  state->name = std::string(name);
  state->path = path;
  state->old_end = 0;
  openDescriptor(state->fd, state->writable, state->length, path, flags, name);
  // The old size becomes old_end and the file counts as empty. A 1000-byte file thus starts with
  // length 0 and old_end 1000.
  if (inPlace) {
    state->old_end = state->length;
    state->length = 0;
  }
  return std::make_unique<HostOpenFile>(std::string(name), state);
}


bool Drives::sameFolder(char a, char b) const {
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// ---------------------------------------------------------------- HostDrives

HostDrives::HostDrives(fs::path base) : base_(std::move(base)) {}

void HostDrives::mapDrive(char letter, fs::path folder) {
  mapped_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = std::move(folder);
}

// Looks for the folder in the order mapDrive(), environment variable LR_DRIVE_ plus the letter,
// then a folder named by the letter under the base. The first source found decides: if its folder
// is missing, the drive does not exist and the later ones are not tried. Asked afresh on every
// call, so a folder may come and go.
std::optional<fs::path> HostDrives::driveFolder(char letter) const {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  fs::path folder;
  if (auto it = mapped_.find(letter); it != mapped_.end()) {
    folder = it->second;
  } else if (const char* env = std::getenv((std::string("LR_DRIVE_") + letter).c_str()); env && *env) {
    folder = env;
  } else {
    folder = base_ / std::string(1, letter);
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

bool HostDrives::driveExists(char letter) const { return driveFolder(letter).has_value(); }

// Resolves every name the host drives are given. A name without a drive letter lies in the base
// folder itself; a bad name throws error 64 and a missing drive error 68.
fs::path HostDrives::hostPath(std::string_view name) const {
  const DosFileName parsed = DosFileName::parse(name);
  if (parsed.drive == 0) return base_ / parsed.name;
  const auto folder = driveFolder(parsed.drive);
  if (!folder) fail(dos::kDeviceUnavailable, "invalid drive in", name);
  return *folder / parsed.name;
}

std::optional<std::uint64_t> HostDrives::freeSpace(char letter) const {
  const auto folder = driveFolder(letter);
  if (!folder) return std::nullopt;
  struct statvfs info {};
  if (statvfs(folder->c_str(), &info) != 0) return std::nullopt;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. It is widened before
  // multiplying so that large disks do not overflow.
  const std::uint64_t bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  return std::min(bytes, kMaxReportedFreeSpace);
}

std::optional<std::uint64_t> HostDrives::fileLength(std::string_view name) const {
  std::error_code ec;
  const fs::path path = hostPath(name);
  // An open file answers from its state, because the size on disk may include old bytes not yet
  // cut off.
  if (const auto state = openState(path); state && state->fd >= 0) return state->length;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

namespace {

// The whole of a host file, in a byte vector or a string: read in pieces of
// the length found when it was opened, until the end.
template <typename Whole>
Whole readWholeHostFile(const fs::path& path, std::string_view name) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(dos::kFileNotFound, "cannot open", name);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fail(dos::kFileNotFound, "cannot open", name);
  }
  Whole whole;
  // One byte more than the size leaves room for the read that finds the end: 100 bytes arrive in a
  // buffer of 101, and the next read returns 0 without the buffer growing.
  whole.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    // Reached when the file has grown since it was measured. A read into no room would return 0
    // and be mistaken for the end.
    if (done == whole.size()) whole.resize(whole.size() * 2);
    const ssize_t got = ::read(fd, whole.data() + done, whole.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      fail(dos::kMediaError, "cannot read", name);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  whole.resize(done);
  return whole;
}

}  // namespace

Bytes HostDrives::readFile(std::string_view name) const {
  const fs::path path = hostPath(name);
  settle(path);
  return readWholeHostFile<Bytes>(path, name);
}

// Read straight into the text, without the copy from bytes of the general form.
std::string HostDrives::readText(std::string_view name) const {
  const fs::path path = hostPath(name);
  settle(path);
  return readWholeHostFile<std::string>(path, name);
}

Bytes HostDrives::readAt(std::string_view name, std::uint64_t offset, std::size_t length) const {
  const fs::path path = hostPath(name);
  settle(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(dos::kFileNotFound, "cannot open", name);
  Bytes bytes(length);
  in.seekg(static_cast<std::streamoff>(offset));
  // An offset the stream cannot seek to gives no bytes, not an error. Past the end the read itself
  // finds nothing, and the result is empty as well.
  if (!in) return {};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

namespace {

// Closes the file itself when it fails, so callers must not close it again. Flushing here brings
// out a full disk while the file is still open; errno is saved because fclose may change it.
void writeAll(std::FILE* file, std::span<const std::uint8_t> bytes, std::string_view name) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    const int error = errno;
    std::fclose(file);
    fail(dosErrorOf(error), "cannot write", name);
  }
  if (std::fflush(file) != 0) {
    const int error = errno;
    std::fclose(file);
    fail(dosErrorOf(error), "cannot write", name);
  }
}

void closeChecked(std::FILE* file, std::string_view name) {
  if (std::fclose(file) != 0) fail(dosErrorOf(errno), "cannot close", name);
}

}  // namespace

void HostDrives::writeAt(std::string_view name, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const fs::path path = hostPath(name);
  // An open file is written through its descriptor, which keeps the shared length right. The path
  // below serves files that are not open here.
  if (const auto state = openState(path); state && state->fd >= 0) return writeState(*state, offset, bytes);
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  // Only a missing file is created: "w+b" would empty one that exists.
  if (!file && errno == ENOENT) file = std::fopen(path.c_str(), "w+b");
  if (!file) fail(dosErrorOf(errno), "cannot open", name);
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    const int error = errno;
    std::fclose(file);
    fail(dosErrorOf(error), "cannot seek in", name);
  }
  writeAll(file, bytes, name);
  closeChecked(file, name);
  // A state can exist without a descriptor when its file had gone; the file just written may have
  // brought it back.
  reopen(path);
}

void HostDrives::replaceFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const fs::path path = hostPath(name);
  // The new contents are written beside the old file and renamed over it, so a failure while
  // writing leaves the old file whole. RENT.DAT is written as RENT.DAT.$$$, which list() passes
  // over because of its second dot.
  fs::path temporary = path;
  temporary += ".$$$";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) fail(dosErrorOf(errno), "cannot create", name);
  try {
    writeAll(file, bytes, name);
    closeChecked(file, name);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    const int number = dosErrorOf(ec.value());
    fs::remove(temporary, ec);
    fail(number, "cannot replace", name);
  }
  // Descriptors still refer to the file that was replaced, so open files are moved to the new one.
  reopen(path);
}

void HostDrives::appendFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const fs::path path = hostPath(name);
  // Appends at the tracked length and not at the end on disk, which may lie behind old bytes still
  // to be cut.
  if (const auto state = openState(path); state && state->fd >= 0) return writeState(*state, state->length, bytes);
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) fail(dosErrorOf(errno), "cannot open", name);
  writeAll(file, bytes, name);
  closeChecked(file, name);
  reopen(path);
}

std::vector<std::string> HostDrives::list(char letter, std::string_view pattern) const {
  std::vector<std::string> names;
  const auto folder = letter ? driveFolder(letter) : std::optional<fs::path>(base_);
  if (!folder) return names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(*folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    // Only names that are valid 8.3 names in upper case belong to the drive.
    try {
      // A host file called rent.dat parses as RENT.DAT, differs from its own name and is skipped,
      // as hostPath() would not find it under the upper-case name.
      if (DosFileName::parse(name).name != name) continue;
    } catch (const DosError&) {
      continue;
    }
    if (matchesDosPattern(name, pattern)) names.push_back(name);
  }
  // The file system gives its entries in no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FileStamp> HostDrives::stamp(std::string_view name) const {
  const fs::path path = hostPath(name);
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  // DOS stamps hold local time, so the moment is converted by the host's time zone. tm counts
  // years from 1900 and months from 0, hence the corrections below.
  localtime_r(&t, &local);
  return FileStamp::of(DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                local.tm_min, local.tm_sec});
}

void HostDrives::rename(std::string_view oldName, std::string_view newName) {
  const fs::path from = hostPath(oldName);
  const fs::path to = hostPath(newName);
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) fail(dos::kFileNotFound, "cannot rename", oldName);
  // Tested beforehand because a rename on the host would silently replace an existing file.
  if (fs::exists(to, ec)) fail(dos::kFileAlreadyExists, "cannot rename to", newName);
  // Must come before the rename: afterwards the state is reopened by path, and its record of where
  // the old bytes begin is lost.
  settle(from);
  fs::rename(from, to, ec);
  if (ec) fail(dosErrorOf(ec.value()), "cannot rename", oldName);
  // The old path is now empty, so files opened under it fail with error 53 from here on; they do
  // not follow the file to its new name.
  reopen(from);
  reopen(to);
}

// Two letters can be mapped to one folder, so the folders are compared and not the letters; 0
// stands for the base folder. If either drive is missing or the comparison fails, the letters
// decide.
bool HostDrives::sameFolder(char a, char b) const {
  const auto folderOf = [this](char letter) { return letter ? driveFolder(letter) : std::optional<fs::path>(base_); };
  const auto first = folderOf(a);
  const auto second = folderOf(b);
  if (!first || !second) return Drives::sameFolder(a, b);
  std::error_code ec;
  const bool same = fs::equivalent(*first, *second, ec);
  return ec ? Drives::sameFolder(a, b) : same;
}

void HostDrives::remove(std::string_view name) {
  const fs::path path = hostPath(name);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) fail(dos::kFileNotFound, "cannot delete", name);
  if (!fs::remove(path, ec) || ec) fail(dosErrorOf(ec.value()), "cannot delete", name);
  // A deleted file would live on behind an open descriptor; reopening the path makes its open
  // files fail with error 53 instead.
  reopen(path);
}

// -------------------------------------------------------------- MemoryDrives

MemoryDrives::MemoryDrives(const Clock* clock, std::string letters) : clock_(clock) {
  for (char letter : letters) addDrive(letter);
}

void MemoryDrives::addDrive(char letter, std::uint64_t freeBytes) {
  // Also serves setFreeSpace(): for a drive that exists only the room left changes, and its files
  // stay.
  free_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = freeBytes;
}

void MemoryDrives::removeDrive(char letter) {
  // Only the entry in free_ goes. The drive's files stay in files_, and names on it fail with
  // error 68 until addDrive() brings the letter back.
  free_.erase(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

void MemoryDrives::setFreeSpace(char letter, std::uint64_t freeBytes) { addDrive(letter, freeBytes); }

// Makes checkWritable() throw this number for the drive until it is set to 0. Reading is not
// affected.
void MemoryDrives::failWrites(char letter, int errorNumber) {
  failing_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = errorNumber;
}

FileStamp MemoryDrives::nowStamp() const { return clock_ ? FileStamp::of(clock_->now()) : FileStamp{}; }

void MemoryDrives::setStamp(std::string_view name, FileStamp stamp) {
  if (auto it = files_.find(key(name)); it != files_.end()) it->second.stamp = stamp;
}

bool MemoryDrives::driveExists(char letter) const {
  return free_.count(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) > 0;
}

// Names without a letter get drive 0, a place of its own that needs no addDrive() and has no limit
// on room.
MemoryDrives::FileKey MemoryDrives::key(std::string_view name) const {
  const DosFileName parsed = DosFileName::parse(name);
  if (parsed.drive != 0 && !driveExists(parsed.drive)) fail(dos::kDeviceUnavailable, "invalid drive in", name);
  return {parsed.drive, parsed.name};
}

// Counts an attempt to open, whether or not the file exists; a bad name or missing drive throws
// before it is counted. asked() does the same for questions about length and stamp.
MemoryDrives::FileKey MemoryDrives::opened(std::string_view name) const {
  FileKey k = key(name);
  ++opens_[k];
  return k;
}

MemoryDrives::FileKey MemoryDrives::asked(std::string_view name) const {
  FileKey k = key(name);
  ++statusCalls_[k];
  return k;
}

int MemoryDrives::openCount(std::string_view name) const {
  auto it = opens_.find(key(name));
  return it == opens_.end() ? 0 : it->second;
}

int MemoryDrives::statusCount(std::string_view name) const {
  auto it = statusCalls_.find(key(name));
  return it == statusCalls_.end() ? 0 : it->second;
}

void MemoryDrives::resetCounts() {
  opens_.clear();
  statusCalls_.clear();
}

// An open file of the memory drives works on the drive's file of its name
// directly, so that every open file of a name sees the same bytes.
class MemoryDrives::MemoryOpenFile : public OpenFile {
 public:
  // Keeps a reference to the drives, which must outlive the open file, and a key instead of a
  // pointer to the contents, so that replacing or deleting the file by name is noticed at the next
  // call.
  MemoryOpenFile(std::string name, MemoryDrives& drives, FileKey k)
      : OpenFile(std::move(name)), drives_(drives), key_(std::move(k)) {}

  std::uint64_t length() const override { return live().bytes.size(); }

  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    const Bytes& bytes = live().bytes;
    if (offset >= bytes.size()) return 0;
    const std::size_t count = std::min<std::size_t>(into.size(), bytes.size() - offset);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
    return count;
  }

  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    (void)live();
    drives_.write(key_, offset, bytes);
  }

  // There is nothing to write out, but a closed or vanished file still gives its error, as on the
  // host drives.
  void flush() override { (void)live(); }
  void close() override { closed_ = true; }

 private:
  // Looks the file up afresh on every call. writeAt() needs this check first, because write()
  // creates a missing file and would bring a deleted one back.
  const File& live() const {
    if (closed_) failClosed(name());
    auto it = drives_.files_.find(key_);
    if (it == drives_.files_.end()) fail(dos::kFileNotFound, "file gone:", name());
    return it->second;
  }

  MemoryDrives& drives_;
  FileKey key_;
  bool closed_ = false;
};

std::unique_ptr<OpenFile> MemoryDrives::open(std::string_view name, OpenMode mode) {
  const FileKey k = opened(name);
  auto it = files_.find(k);
  if (it == files_.end()) {
    if (mode == OpenMode::EXISTING) fail(dos::kFileNotFound, "cannot open", name);
    // With a growth of 0 only a failure set by failWrites() can stop this; creating an empty file
    // takes no room.
    checkWritable(k.first, 0);
    files_[k] = File{Bytes(), nowStamp()};
  } else if (mode == OpenMode::FRESH) {
    checkWritable(k.first, 0);
    // The old contents give their room back before they are dropped. Drive 0 has no account in
    // free_, here and wherever else room is reckoned.
    if (k.first) free_[k.first] += it->second.bytes.size();
    it->second = File{Bytes(), nowStamp()};
  }
  return std::make_unique<MemoryOpenFile>(std::string(name), *this, k);
}

// Throws if the drive refuses writes or cannot hold `growth` more bytes; exactly filling it is
// allowed. Callers ask before changing bytes or room, so a refusal leaves both as they were.
void MemoryDrives::checkWritable(char drive, std::size_t growth) const {
  if (auto it = failing_.find(drive); it != failing_.end() && it->second != 0) {
    throw DosError(it->second, "write to drive");
  }
  if (drive != 0) {
    auto it = free_.find(drive);
    if (it != free_.end() && growth > it->second) throw DosError(dos::kDiskFull, "write to drive");
  }
}

std::optional<std::uint64_t> MemoryDrives::freeSpace(char letter) const {
  auto it = free_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == free_.end()) return std::nullopt;
  return std::min(it->second, kMaxReportedFreeSpace);
}

std::optional<std::uint64_t> MemoryDrives::fileLength(std::string_view name) const {
  auto it = files_.find(asked(name));
  if (it == files_.end()) return std::nullopt;
  return it->second.bytes.size();
}

Bytes MemoryDrives::readFile(std::string_view name) const {
  auto it = files_.find(opened(name));
  if (it == files_.end()) fail(dos::kFileNotFound, "cannot open", name);
  return it->second.bytes;
}

Bytes MemoryDrives::readAt(std::string_view name, std::uint64_t offset, std::size_t length) const {
  auto it = files_.find(opened(name));
  if (it == files_.end()) fail(dos::kFileNotFound, "cannot open", name);
  const Bytes& bytes = it->second.bytes;
  if (offset >= bytes.size()) return {};
  const std::size_t available = std::min<std::size_t>(length, bytes.size() - offset);
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + available));
}

void MemoryDrives::writeAt(std::string_view name, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  write(opened(name), offset, bytes);
}

void MemoryDrives::write(const FileKey& k, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  File& file = files_[k];
  const std::size_t end = offset + bytes.size();
  // Only bytes past the present end take room: 50 bytes written at 80 in a file of 100 end at 130,
  // a growth of 30.
  const std::size_t growth = end > file.bytes.size() ? end - file.bytes.size() : 0;
  try {
    checkWritable(k.first, growth);
  } catch (...) {
    // The lookup above creates a missing file, so an entry still without bytes is taken out again
    // when the write is refused.
    if (file.bytes.empty()) files_.erase(k);
    throw;
  }
  if (end > file.bytes.size()) {
    // A write starting past the end fills the gap with zeros, and the gap counts as room taken
    // too.
    file.bytes.resize(end);
    if (k.first) free_[k.first] -= growth;
  }
  std::copy(bytes.begin(), bytes.end(), file.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  file.stamp = nowStamp();
}

void MemoryDrives::replaceFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const FileKey k = opened(name);
  auto it = files_.find(k);
  const std::size_t old = it == files_.end() ? 0 : it->second.bytes.size();
  checkWritable(k.first, bytes.size());  // the new file is written beside the old one
  // With 1000 free, 800 old bytes and 900 new ones, the check passes and 900 remain free. New
  // contents of 1100 are refused although dropping the old ones would make room.
  if (k.first) free_[k.first] = free_[k.first] + old - bytes.size();
  files_[k] = File{Bytes(bytes.begin(), bytes.end()), nowStamp()};
}

void MemoryDrives::appendFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const FileKey k = opened(name);
  // Comes before the lookup that creates the file, so a refused append leaves no empty file
  // behind.
  checkWritable(k.first, bytes.size());
  File& file = files_[k];
  file.bytes.insert(file.bytes.end(), bytes.begin(), bytes.end());
  if (k.first) free_[k.first] -= bytes.size();
  file.stamp = nowStamp();
}

std::vector<std::string> MemoryDrives::list(char letter, std::string_view pattern) const {
  std::vector<std::string> names;
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (letter != 0 && !driveExists(letter)) return names;
  for (const auto& [k, file] : files_) {
    if (k.first == letter && matchesDosPattern(k.second, pattern)) names.push_back(k.second);
  }
  return names;
}

std::optional<FileStamp> MemoryDrives::stamp(std::string_view name) const {
  auto it = files_.find(asked(name));
  if (it == files_.end()) return std::nullopt;
  return it->second.stamp;
}

void MemoryDrives::rename(std::string_view oldName, std::string_view newName) {
  const FileKey from = key(oldName);
  const FileKey to = key(newName);
  auto it = files_.find(from);
  if (it == files_.end()) fail(dos::kFileNotFound, "cannot rename", oldName);
  if (files_.count(to) > 0) fail(dos::kFileAlreadyExists, "cannot rename to", newName);
  checkWritable(from.first, 0);
  // The contents are moved out first because erasing the entry destroys them. The stamp travels
  // along unchanged.
  File file = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(file);
}

void MemoryDrives::remove(std::string_view name) {
  const FileKey k = key(name);
  auto it = files_.find(k);
  if (it == files_.end()) fail(dos::kFileNotFound, "cannot delete", name);
  checkWritable(k.first, 0);
  // Deleting gives the file's room back to its drive.
  if (k.first) free_[k.first] += it->second.bytes.size();
  files_.erase(it);
}

// ------------------------------------------------------------ shared routines

int recordsInLength(std::uint64_t length, int recordLength) {
  if (recordLength <= 0) return 0;
  // Rounds up, so a last record written in part counts: 250 bytes in records of 100 make 3.
  const std::uint64_t records = (length + static_cast<std::uint64_t>(recordLength) - 1) / static_cast<std::uint64_t>(recordLength);
  // Only the low 16 bits are kept, so 65537 records are reported as 1.
  return static_cast<int>(records & 0xFFFF);
}

// Gives no value for a missing file or a record length that is not positive, which keeps these
// apart from an empty file with 0 records. Bad names and missing drives still throw.
std::optional<int> fileSizeInRecords(const Drives& drives, std::string_view name, int recordLength) {
  if (recordLength <= 0) return std::nullopt;
  const auto length = drives.fileLength(name);
  if (!length) return std::nullopt;
  return recordsInLength(*length, recordLength);
}

// Gives at most `limit` names, each exactly `keep` characters wide so that they line up: with 12,
// RENT.DAT gets four blanks, and with 4 it becomes RENT.
std::vector<std::string> dirList(const Drives& drives, char letter, std::string_view pattern, int limit, int keep) {
  std::vector<std::string> result;
  for (const std::string& name : drives.list(letter, pattern)) {
    if (static_cast<int>(result.size()) >= limit) break;
    std::string kept = name.substr(0, static_cast<std::size_t>(keep));
    kept.resize(static_cast<std::size_t>(keep), ' ');
    result.push_back(kept);
  }
  return result;
}

// Never passes on a DosError: a missing file, a bad name and a missing drive all give the default
// stamp, so callers cannot tell them apart.
FileStamp fileDate(const Drives& drives, std::string_view name) {
  try {
    return drives.stamp(name).value_or(FileStamp{});
  } catch (const DosError&) {
    return FileStamp{};
  }
}

}  // namespace lr
