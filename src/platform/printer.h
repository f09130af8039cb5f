#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// The printer on the first parallel port: a byte sink. Sending fails with a
// DosError of the printer's numbers: 24 device timeout, 25 device fault,
// 27 out of paper.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void send(std::string_view bytes) = 0;
  // Ends a print job (closes a spooler pipe); sending again starts another.
  virtual void finish() {}
};

// Appends every byte to a file.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::filesystem::path path) : path_(std::move(path)) {}
  void send(std::string_view bytes) override;

 private:
  std::filesystem::path path_;
};

// Hands the bytes of each job to a print command on its standard input. The
// command is run directly with its arguments, never through a shell.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  ~CommandPrinter() override;
  void send(std::string_view bytes) override;
  void finish() override;

 private:
  std::vector<std::string> arguments_;
  std::FILE* pipe_ = nullptr;
  int child_ = -1;
};

// Keeps the bytes in memory; a test can make every send fail with an error
// number, or only a given one (counted from 1). A failed send keeps nothing.
class MemoryPrinter : public Printer {
 public:
  void send(std::string_view bytes) override;
  void finish() override { ++jobs_; }
  void failWith(int errorNumber) { failure_ = errorNumber; }
  void failOnSend(int sendNumber, int errorNumber) { sendFailures_[sendNumber] = errorNumber; }
  const std::string& bytes() const { return bytes_; }
  // Sends tried, failed ones included, and jobs finished.
  int sends() const { return sends_; }
  int jobs() const { return jobs_; }

 private:
  std::string bytes_;
  int failure_ = 0;
  std::map<int, int> sendFailures_;  // send number -> error number
  int sends_ = 0;
  int jobs_ = 0;
};

// The printer named by the environment: LR_PRINTER holding "|command args"
// runs a print command; any other value names a file; unset, the file
// LPT1.PRN in the given folder.
std::unique_ptr<Printer> printerFromEnvironment(const std::filesystem::path& workspace);

}  // namespace lr
