#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "background/background_file.h"
#include "test_support.h"

// What the tests of the project utilities share: a project ABCD on drive C
// with all four files, selected and loaded as the main menu leaves it, and
// diskettes that a test puts into drive A when a program asks for them.
namespace lr::test {

// Bytes that differ from record to record and from file to file.
inline Bytes patternBytes(std::size_t size, int seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251 + static_cast<std::size_t>(seed) * 31) & 0xFF);
  return bytes;
}

// The sizes of the project's record files, in records.
struct ProjectShape {
  int leasePresentValueRecords = 2;
  int mnemonicRecords = 5;
  int tenantRecords = 3;
};

// The four files of project ABCD on C:, as a map from name to bytes.
using FileSet = std::map<std::string, Bytes>;

struct ProjectMachine : TestMachine {
  explicit ProjectMachine(const ProjectShape& shape = {}) {
    session.state.startup_marker() = mode::STARTUP_COMPLETE;
    drives.addDrive('A', 0);
    Bytes background = patternBytes(background_file::kFileBytes, 1);
    // project_header: tenant count 3, start 1990; tenant_order 1..3; two
    // reference tenants: values the restoration must bring back.
    putIntAt(background, 2, 3);
    putIntAt(background, 30, 90);
    for (int t = 1; t <= 3; ++t) putIntAt(background, 40 + 2 * static_cast<std::size_t>(t - 1), t);
    putIntAt(background, 840, 2);
    drives.replaceFile("C:ABCD.LRS", background);
    if (shape.leasePresentValueRecords > 0) {
      drives.replaceFile("C:ABCD.LPV", patternBytes(260u * static_cast<std::size_t>(shape.leasePresentValueRecords), 2));
    }
    if (shape.mnemonicRecords > 0) {
      drives.replaceFile("C:ABCDMREF.TBL", patternBytes(128u * static_cast<std::size_t>(shape.mnemonicRecords), 3));
    }
    if (shape.tenantRecords > 0) {
      drives.replaceFile("C:ABCD.LRT", patternBytes(4352u * static_cast<std::size_t>(shape.tenantRecords), 4));
    }
    select("ABCD");
  }

  // Selects and loads a project as the main menu does.
  void select(const std::string& designator) {
    session.state.project_designator = designator;
    background_file::loadProject(session);
  }

  // Every file of a drive with its bytes.
  FileSet filesOn(char letter) const {
    FileSet files;
    for (const std::string& name : drives.list(letter, "*.*")) {
      const std::string full = std::string(1, letter) + ":" + name;
      files[full] = drives.readFile(full);
    }
    return files;
  }
};

// The diskettes of drive A. The program asks for a diskette by its number;
// the box takes the one in the drive out (keeping its files) and puts the
// one asked for in, empty when it is new. Each diskette holds `capacity`
// bytes.
class DisketteBox {
 public:
  DisketteBox(MemoryDrives& drives, std::uint64_t capacity) : drives_(drives), capacity_(capacity) {}

  void insert(int number) {
    eject();
    drives_.setFreeSpace('A', capacity_);
    for (const auto& [name, bytes] : diskettes_[number]) drives_.replaceFile("A:" + name, bytes);
    inDrive_ = number;
  }
  void eject() {
    if (inDrive_ != 0) {
      FileSet& kept = diskettes_[inDrive_];
      kept.clear();
      for (const std::string& name : drives_.list('A', "*.*")) {
        kept[name] = drives_.readFile("A:" + name);
        drives_.remove("A:" + name);
      }
    }
    inDrive_ = 0;
  }
  // The files of a diskette, taken out of the drive first.
  const FileSet& diskette(int number) {
    if (inDrive_ == number) eject();
    return diskettes_[number];
  }
  int count() {
    eject();
    return static_cast<int>(diskettes_.size());
  }
  std::string statusLine(int number) {
    const FileSet& files = diskette(number);
    const auto it = files.find("STATUS.LRK");
    return it == files.end() ? std::string() : std::string(it->second.begin(), it->second.end());
  }
  // The files of a diskette to change, taken out of the drive first.
  FileSet& stored(int number) {
    if (inDrive_ == number) eject();
    return diskettes_[number];
  }

  // At every key wait while a program asks for a diskette on row 12, the
  // diskette asked for goes into the drive, unless `chooser` picks another
  // (or 0 for leaving the drive as it is).
  void serve(TestMachine& m, std::function<int(int asked)> chooser = {}) {
    m.keyboard.atWait = [this, &m, chooser] {
      static const std::regex kAsked(R"((?:diskette|disk) # ?(\d+) (?:and place it )?in drive)");
      std::smatch match;
      const std::string row12 = m.screen.text(12);
      if (!std::regex_search(row12, match, kAsked)) return;
      const int asked = std::stoi(match[1]);
      const int number = chooser ? chooser(asked) : asked;
      if (number != 0 && number != inDrive_) insert(number);
    };
  }

 private:
  MemoryDrives& drives_;
  std::uint64_t capacity_;
  std::map<int, FileSet> diskettes_;
  int inDrive_ = 0;
};

// The status line of a diskette from its twelve values.
inline std::string statusText(std::initializer_list<int> values) {
  std::string line;
  for (const int v : values) line += (line.empty() ? "" : ",") + std::to_string(v);
  return line + "\r\n";
}

}  // namespace lr::test
