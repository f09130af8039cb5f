#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace lr {

using Bytes = std::vector<std::uint8_t>;

// A file name in the form the programs use: an optional drive letter and
// colon, then an 8.3 name. Drive 0 means the current directory.
struct DosFileName {
  char drive = 0;
  std::string name;  // upper case, "NAME.EXT"

  // Parses "C:NAME.EXT" or "NAME.EXT". Anything that is not a plain 8.3 name
  // (a path, "..", a wildcard, a control character) is error 64.
  static DosFileName parse(std::string_view text);
  std::string text() const;
};

// Directory date and time words of a file, in the packed DOS form.
struct FileStamp {
  std::uint16_t date = 0;  // (year - 1980) * 512 + month * 32 + day
  std::uint16_t time = 0;  // hour * 2048 + minute * 32 + seconds / 2
  static FileStamp of(const DateTime& when);
};

// How a file is opened.
enum class OpenMode {
  // An existing file, for reading and writing; a missing file is error 53.
  // On a drive that takes no writing the file is still opened, and every
  // write to it is error 70.
  EXISTING,
  // As EXISTING, but a missing file is created empty.
  ALWAYS,
  // A new empty file for output; a file of that name is emptied.
  FRESH,
};

// A file held open by a program that works on it piece by piece. Its length
// is asked once, when it is opened, and tracked through every write, so that
// no read or write needs to ask the drive again. Every failure is a DosError
// with the same number as the by-name operations of the drive give. Two
// files opened on the same name of one drive share their state: what one
// writes the other reads, and both know the new length.
class OpenFile {
 public:
  virtual ~OpenFile() = default;  // closes quietly when still open

  const std::string& name() const { return name_; }
  // Length in bytes.
  virtual std::uint64_t length() const = 0;
  // Reads up to into.size() bytes at offset into `into`; returns the number
  // read (fewer at the end of the file, 0 past it).
  virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
  Bytes readAt(std::uint64_t offset, std::size_t length);
  // Writes at offset, extending a short file; never shortens it.
  virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // The pieces one after the other at offset, as one write where the drive
  // can (no joined copy of them is made). When it fails, the file holds
  // what was written before the failure and its length says how far that
  // reached.
  virtual void writePiecesAt(std::uint64_t offset, std::span<const std::span<const std::uint8_t>> pieces);
  // Writes at the end of the file.
  void append(std::span<const std::uint8_t> bytes) { writeAt(length(), bytes); }
  void appendText(std::string_view text);
  // Hands everything written so far to the drive.
  virtual void flush() = 0;
  // Closes the file, reporting a failure to complete it; any later use is
  // error 52. Closing twice does nothing.
  virtual void close() = 0;

 protected:
  explicit OpenFile(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

// Free space is reported as a whole number of bytes capped at this figure.
inline constexpr std::uint64_t kMaxReportedFreeSpace = 999'999'999;

// The drives of the machine: a drive letter names a folder, the current
// directory another. Every failure is a DosError with the number the
// programs test (53 not found, 61 disk full, 64 bad name, 68 invalid drive,
// 70 write protected, 71 not ready).
class Drives {
 public:
  virtual ~Drives() = default;

  virtual bool driveExists(char letter) const = 0;
  // Free bytes of a drive, capped; nullopt for an invalid drive.
  virtual std::optional<std::uint64_t> freeSpace(char letter) const = 0;
  // Length in bytes; nullopt when the file is missing.
  virtual std::optional<std::uint64_t> fileLength(std::string_view name) const = 0;
  bool exists(std::string_view name) const { return fileLength(name).has_value(); }

  virtual Bytes readFile(std::string_view name) const = 0;
  // Reads up to length bytes at offset; fewer at the end of the file.
  virtual Bytes readAt(std::string_view name, std::uint64_t offset, std::size_t length) const = 0;
  // Writes at offset, creating a missing file and extending a short one;
  // never shortens a file.
  virtual void writeAt(std::string_view name, std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Replaces the whole file: written to a new file first and renamed over
  // the old one only when complete.
  virtual void replaceFile(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
  virtual void appendFile(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
  // Names of the ordinary files of a drive matching a DOS wildcard pattern
  // ("*.LRS", "????FLX.PRN"), in listing order.
  virtual std::vector<std::string> list(char letter, std::string_view pattern) const = 0;
  virtual std::optional<FileStamp> stamp(std::string_view name) const = 0;
  // Renames a file; a missing file is error 53, a new name already taken
  // error 58 (the file of that name is kept).
  virtual void rename(std::string_view oldName, std::string_view newName) = 0;
  // Deletes by exact name; a missing file is error 53.
  virtual void remove(std::string_view name) = 0;

  // Opens a file to work on it piece by piece (see OpenFile).
  virtual std::unique_ptr<OpenFile> open(std::string_view name, OpenMode mode) = 0;
  // True when two drive letters (0 for the current directory) name one
  // folder, so that a file of the one is a file of the other. Letters name
  // distinct folders unless the drive map says otherwise.
  virtual bool sameFolder(char a, char b) const;

  // Convenience forms for text (a drive may read the text more directly).
  virtual std::string readText(std::string_view name) const;
  void replaceText(std::string_view name, std::string_view text);
  void appendText(std::string_view name, std::string_view text);
};

// True when a file name matches a DOS wildcard pattern of name and extension
// ("*" takes the rest of its part, "?" any one character or none at the end).
bool matchesDosPattern(std::string_view fileName, std::string_view pattern);

// Drives on the host: letter X is the folder named by the environment
// variable LR_DRIVE_X, else the folder "X" under the base folder; a letter
// with neither is an invalid drive. Drive 0 (no letter) is the base folder.
class HostDrives : public Drives {
 public:
  explicit HostDrives(std::filesystem::path base = std::filesystem::current_path());

  // Maps a letter explicitly (tests and configuration).
  void mapDrive(char letter, std::filesystem::path folder);

  bool driveExists(char letter) const override;
  std::optional<std::uint64_t> freeSpace(char letter) const override;
  std::optional<std::uint64_t> fileLength(std::string_view name) const override;
  Bytes readFile(std::string_view name) const override;
  std::string readText(std::string_view name) const override;
  Bytes readAt(std::string_view name, std::uint64_t offset, std::size_t length) const override;
  void writeAt(std::string_view name, std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void replaceFile(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void appendFile(std::string_view name, std::span<const std::uint8_t> bytes) override;
  std::vector<std::string> list(char letter, std::string_view pattern) const override;
  std::optional<FileStamp> stamp(std::string_view name) const override;
  void rename(std::string_view oldName, std::string_view newName) override;
  void remove(std::string_view name) override;
  std::unique_ptr<OpenFile> open(std::string_view name, OpenMode mode) override;
  bool sameFolder(char a, char b) const override;

  // The host path of a DOS name (error 64 or 68 when it has none).
  std::filesystem::path hostPath(std::string_view name) const;
  std::optional<std::filesystem::path> driveFolder(char letter) const;

 private:
  struct OpenState;
  class HostOpenFile;
  static void writeState(OpenState& state, std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // The state of a file open under this path, if any.
  std::shared_ptr<OpenState> openState(const std::filesystem::path& path) const;
  // Before a by-name read or rename: an open file of that path made over
  // an old one has the old bytes past its end cut off.
  void settle(const std::filesystem::path& path) const;
  // After a file was replaced, renamed or deleted by name: an open file of
  // that path follows it.
  void reopen(const std::filesystem::path& path) const;

  std::filesystem::path base_;
  std::map<char, std::filesystem::path> mapped_;
  mutable std::map<std::string, std::weak_ptr<OpenState>> open_;
};

// Drives held in memory, for tests: the drives that exist and their free
// space are set by the test; files carry the stamp of the clock when written.
class MemoryDrives : public Drives {
 public:
  explicit MemoryDrives(const Clock* clock = nullptr, std::string letters = "C");

  void addDrive(char letter, std::uint64_t freeBytes = 10'000'000);
  // The drive is gone (error 68) until it is added again; its files stay.
  void removeDrive(char letter);
  void setFreeSpace(char letter, std::uint64_t freeBytes);
  // Every write to the drive fails with this error number (70, 71, 61 ...); 0 clears.
  void failWrites(char letter, int errorNumber);
  void setStamp(std::string_view name, FileStamp stamp);

  // How often a file was opened: by open() or by one of the by-name reads
  // and writes, each of which opens the file anew; and how often its length
  // or stamp was asked by name.
  int openCount(std::string_view name) const;
  int statusCount(std::string_view name) const;
  void resetCounts();

  bool driveExists(char letter) const override;
  std::optional<std::uint64_t> freeSpace(char letter) const override;
  std::optional<std::uint64_t> fileLength(std::string_view name) const override;
  Bytes readFile(std::string_view name) const override;
  Bytes readAt(std::string_view name, std::uint64_t offset, std::size_t length) const override;
  void writeAt(std::string_view name, std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void replaceFile(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void appendFile(std::string_view name, std::span<const std::uint8_t> bytes) override;
  std::vector<std::string> list(char letter, std::string_view pattern) const override;
  std::optional<FileStamp> stamp(std::string_view name) const override;
  void rename(std::string_view oldName, std::string_view newName) override;
  void remove(std::string_view name) override;
  std::unique_ptr<OpenFile> open(std::string_view name, OpenMode mode) override;

 private:
  class MemoryOpenFile;
  struct File {
    Bytes bytes;
    FileStamp stamp;
  };
  using FileKey = std::pair<char, std::string>;
  FileKey key(std::string_view name) const;
  // key(), counting an open or a status call of the file.
  FileKey opened(std::string_view name) const;
  FileKey asked(std::string_view name) const;
  void write(const FileKey& k, std::uint64_t offset, std::span<const std::uint8_t> bytes);
  void checkWritable(char drive, std::size_t growth) const;
  FileStamp nowStamp() const;

  const Clock* clock_;
  std::map<char, std::uint64_t> free_;
  std::map<char, int> failing_;
  std::map<FileKey, File> files_;
  mutable std::map<FileKey, int> opens_;
  mutable std::map<FileKey, int> statusCalls_;
};

// The number of records of the given length in a file of `length` bytes,
// rounded up, as FILESIZE gives it (a 16-bit count).
int recordsInLength(std::uint64_t length, int recordLength);

// FILESIZE: number of records of the given length in a file, rounded up;
// nullopt when the file is missing (callers that start from 0 read 0).
std::optional<int> fileSizeInRecords(const Drives& drives, std::string_view name, int recordLength);

// DIRLIST: the first `keep` characters of each matching file name on a
// drive, in listing order, at most `limit` of them.
std::vector<std::string> dirList(const Drives& drives, char letter, std::string_view pattern, int limit, int keep);

// FILEDATE: the directory date and time words of a file; zero words when it
// is missing.
FileStamp fileDate(const Drives& drives, std::string_view name);

}  // namespace lr
