#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "background/noi_series.h"
#include "shared/store_map.h"
#include "platform/dos_error.h"
#include "platform/platform.h"
#include "shared/codec.h"
#include "shared/program_registry.h"
#include "shared/session.h"

namespace lr::test {

// ------------------------------------------------------ keys and screens

// The keys repeated a number of times.
inline std::string repeat(std::string_view keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

// One empty input position, and the instruction line of the box menus.
inline const std::string kShade(1, '\xB1');
inline const std::string kBoxPrompt = "For selection, position cursor in desired box with \x18 or \x19, and then \x11\xC4\xD9";

// Drives in memory on which a test can make the replacement of one file, or
// every write to it, fail with an error number.
struct TestDrives : MemoryDrives {
  using MemoryDrives::MemoryDrives;

  // Whole-file replacements of this file fail; "" for none.
  std::string failReplaceOf;
  // Every write to this file fails, record writes and replacements alike; "" for none.
  std::string failWritesTo;
  int failureNumber = dos::kDiskFull;
  // Every read of this file fails with a media error (72); "" for none.
  std::string failReadsOf;

  Bytes readFile(std::string_view name) const override {
    if (name == failReadsOf) throw DosError(dos::kMediaError, "read " + std::string(name));
    return MemoryDrives::readFile(name);
  }
  Bytes readAt(std::string_view name, std::uint64_t offset, std::size_t length) const override {
    if (name == failReadsOf) throw DosError(dos::kMediaError, "read " + std::string(name));
    return MemoryDrives::readAt(name, offset, length);
  }

  void replaceFile(std::string_view name, std::span<const std::uint8_t> bytes) override {
    if (name == failReplaceOf || name == failWritesTo) throw DosError(failureNumber, "replace " + std::string(name));
    MemoryDrives::replaceFile(name, bytes);
  }
  void writeAt(std::string_view name, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (name == failWritesTo) throw DosError(failureNumber, "write " + std::string(name));
    MemoryDrives::writeAt(name, offset, bytes);
  }
  // Writes through an open file of failWritesTo, and reads of failReadsOf, fail too.
  std::unique_ptr<OpenFile> open(std::string_view name, OpenMode mode) override {
    return std::make_unique<FailingOpenFile>(*this, MemoryDrives::open(name, mode));
  }

 private:
  class FailingOpenFile : public OpenFile {
   public:
    FailingOpenFile(TestDrives& drives, std::unique_ptr<OpenFile> file)
        : OpenFile(file->name()), drives_(drives), file_(std::move(file)) {}
    std::uint64_t length() const override { return file_->length(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
      if (name() == drives_.failReadsOf) throw DosError(dos::kMediaError, "read " + name());
      return file_->readAt(offset, into);
    }
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
      if (name() == drives_.failWritesTo) throw DosError(drives_.failureNumber, "write " + name());
      file_->writeAt(offset, bytes);
    }
    void flush() override { file_->flush(); }
    void close() override { file_->close(); }

   private:
    TestDrives& drives_;
    std::unique_ptr<OpenFile> file_;
  };
};

// A whole machine in memory: screen, key script, drives, printer and a clock
// standing still; the session on it starts as after start-up.
struct TestMachine {
  Screen screen;
  ScriptKeyboard keyboard;
  FixedClock clock;
  TestDrives drives{&clock, "C"};
  MemoryPrinter printer;
  Platform platform{screen, keyboard, drives, printer, clock};
  Session session{platform};

  TestMachine() {
    session.state.resetAtStartup();
    session.state.monitor_type = 2;
    session.state.columns_per_page = 10;
    session.state.lines_per_page = 66;
  }

  void type(std::string_view script) { keyboard.add(script); }
  // Keys typed ahead: a poll or a flush takes them, a wait takes them first.
  void typeAhead(std::string_view script) { keyboard.typeAhead(script); }

  // Runs one program and returns the name of the program it starts next.
  std::string runProgram(std::string_view name) {
    const ProgramEntry entry = ProgramRegistry::instance().find(name);
    if (!entry) throw std::logic_error("program not registered: " + std::string(name));
    return entry(session);
  }

  // The text of a row from a column on, trailing blanks removed.
  std::string row(int r, int fromColumn = 1, int length = Screen::kColumns) const {
    std::string t = screen.text(r, fromColumn, length);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  // The whole screen as lines, for failure messages.
  std::string dump() const {
    std::string all;
    for (int r = 1; r <= Screen::kRows; ++r) all += screen.text(r) + "\n";
    return all;
  }
  // The whole screen as lines with their trailing blanks removed.
  std::string screenText() const {
    std::string all;
    for (int r = 1; r <= Screen::kRows; ++r) all += row(r) + "\n";
    return all;
  }
};

// Runs until the run returns or the key script runs out: the run's result,
// or `whenKeysEnd` for the latter.
template <typename Run, typename Result>
Result untilKeysEnd(Run&& run, Result whenKeysEnd) {
  try {
    return run();
  } catch (const KeyScriptExhausted&) {
    return whenKeysEnd;
  }
}

// Plays the keys on a fresh machine, prepared first, through a run that must
// end because the keys ran out; the machine is left as the run left it.
using MachineStep = std::function<void(TestMachine&)>;
inline std::unique_ptr<TestMachine> machineAfterKeys(std::string_view keys, const MachineStep& run,
                                                     const MachineStep& prepare = {}) {
  auto machine = std::make_unique<TestMachine>();
  if (prepare) prepare(*machine);
  machine->type(keys);
  EXPECT_THROW(run(*machine), KeyScriptExhausted) << keys;
  return machine;
}

// The DOS error number an action raised, 0 when it raised none.
inline int dosErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}

// ------------------------------------------------------------------ bytes

// The 16-bit integer at a byte offset of a file image, and writing one there.
inline int intAt(const Bytes& bytes, std::size_t at) { return codec::readInt(std::span(bytes).subspan(at, codec::kIntBytes)); }
inline void putIntAt(Bytes& bytes, std::size_t at, int value) {
  codec::writeInt(std::span(bytes).subspan(at, codec::kIntBytes), static_cast<std::int16_t>(value));
}
// The bytes of 16-bit integers one after the other.
inline Bytes intBytes(std::initializer_list<int> values) {
  Bytes bytes(values.size() * codec::kIntBytes);
  std::size_t at = 0;
  for (const int value : values) {
    putIntAt(bytes, at, value);
    at += codec::kIntBytes;
  }
  return bytes;
}

// ------------------------------------------------------ configuration file

// A printer control sequence nothing was entered in.
inline const std::string kBlankSequence(60, ' ');

// A line of LRCONF12.CON: the fifteen values as written, then the five
// printer sequences in quotes (each blank-padded to 60 characters, blank
// where none is given), then CR LF.
inline std::string configurationLine(std::string_view values, const std::vector<std::string>& sequences = {}) {
  std::string line(values);
  for (std::size_t i = 0; i < 5; ++i) {
    std::string sequence = i < sequences.size() ? sequences[i] : std::string();
    sequence.resize(kBlankSequence.size(), ' ');
    line += ",\"" + sequence + "\"";
  }
  return line + "\r\n";
}

// ------------------------------------------------------- background items

// An input record: A(0) method, A(1) the number of entered years, A(2) the
// reference, the entered years from A(3), the further parameters behind
// them, A(34) the treatment.
inline noi_series::ItemInputs inputsOf(float method, const std::vector<float>& entered, float reference,
                                       const std::vector<float>& further = {}, float treatment = 0.0f) {
  noi_series::ItemInputs a{};
  a[0] = method;
  a[1] = static_cast<float>(entered.size());
  a[2] = reference;
  std::size_t at = 3;
  for (float v : entered) a[at++] = v;
  for (float v : further) a[at++] = v;
  a[34] = treatment;
  return a;
}

// A yearly series of the values of years 1..31.
inline noi_series::YearlySeries seriesOf(const std::function<float(int)>& yearValue) {
  noi_series::YearlySeries s{};
  for (int y = 1; y <= noi_series::kSeriesYears; ++y) s[static_cast<std::size_t>(y - 1)] = yearValue(y);
  return s;
}

inline noi_series::YearlySeries constantSeries(float value) {
  return seriesOf([value](int) { return value; });
}

// Writes an item's input record into the store, as the editor keeps it.
inline void putItemInputs(ResidentStore& store, int item, const noi_series::ItemInputs& a) {
  const StoreArray<float> slot = *store_map::noiInputSlot(item);
  for (int i = 0; i < noi_series::kInputElements; ++i) store.put(slot[i], a[static_cast<std::size_t>(i)]);
}

// Writes a cash-flow line's yearly series into the store.
inline void putCashFlowLine(ResidentStore& store, store_map::CashFlowLineCode code, const noi_series::YearlySeries& s) {
  for (int y = 1; y <= noi_series::kSeriesYears; ++y) {
    store.put(store_map::element(store_map::cashFlowLineSeries(code), y), s[static_cast<std::size_t>(y - 1)]);
  }
}

// A temporary host folder, removed at the end of the test.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() /
           ("lr-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

// -------------------------------------------------------- real terminal

// What a command prints. The tests build their commands from names and
// folders they made themselves.
inline std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

// Waits until the condition holds, for at most five seconds.
inline bool waitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 100; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A tmux terminal of 80 x 25 running one of the built programs in a folder
// of its own; the terminal goes with the object.
// The window a program starts in under tmux, and the environment it gets
// ("TERM=xterm", "env -u TERM").
struct TmuxWindow {
  int columns = 80;
  int rows = 25;
  std::string environment = "TERM=xterm";
};

class TmuxSession {
 public:
  static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

  explicit TmuxSession(std::string_view namePrefix) : name_(std::string(namePrefix) + std::to_string(::getpid())) {}
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession() { end(); }

  const std::filesystem::path& folder() const { return folder_.path; }

  // Starts the program in the folder; false when tmux did not start. When
  // the program ends, "exit status N" follows what it left on the screen.
  bool start(const std::filesystem::path& program, const TmuxWindow& window = {}) {
    const std::string command = "tmux new-session -d -s " + name_ + " -x " + std::to_string(window.columns) +
                                " -y " + std::to_string(window.rows) + " 'cd " + folder().string() + " && " +
                                window.environment + " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + program.string() +
                                "; echo \"exit status $?\"; sleep 30'";
    return std::system(command.c_str()) == 0;
  }
  void resize(int columns, int rows) const {
    std::system(("tmux resize-window -t " + name_ + " -x " + std::to_string(columns) + " -y " + std::to_string(rows))
                    .c_str());
  }
  std::string screen() const { return commandOutput("tmux capture-pane -p -t " + name_); }
  // Keys in tmux's words ("Enter", "x").
  void keys(const std::string& keys) const { std::system(("tmux send-keys -t " + name_ + " " + keys).c_str()); }
  // Waits until the screen shows the text, for at most five seconds.
  bool waitFor(const std::string& text) const {
    return waitUntil([&] { return screen().find(text) != std::string::npos; });
  }
  void end() const { std::system(("tmux kill-session -t " + name_ + " 2>/dev/null").c_str()); }

 private:
  std::string name_;
  TempFolder folder_;
};

}  // namespace lr::test

// ====================================================================
// Road tests: a user's walk through the programs, from the start-up on.
// ====================================================================

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "shared/screen_files.h"

namespace lr::test {

// The screen files LRSCREEN.IMG, .TBL and .MSG as the build generates them
// from their readable sources, built once.
inline const screen_files::ScreenFileImages& roadScreenFiles() {
  static const screen_files::ScreenFileImages files =
      screen_files::buildScreenFiles(std::filesystem::path(LR_SOURCE_DIR) / "data" / "screens");
  return files;
}

// Puts the screen files on a drive ("C:") of the machine.
inline void installScreenFiles(Drives& drives, const std::string& drive = "C:") {
  const screen_files::ScreenFileImages& files = roadScreenFiles();
  drives.replaceFile(drive + "LRSCREEN.IMG", files.image);
  drives.replaceFile(drive + "LRSCREEN.TBL", files.fields);
  drives.replaceFile(drive + "LRSCREEN.MSG", files.help);
}

// One step of a walk: its keys are typed on a screen that shows a text.
struct RoadStep {
  std::string name;   // what the user does, for the failure message
  std::string shown;  // a text on the screen when the step's first key is read
  std::string keys;   // the key script of the step
};

// How a walk ended: the exit status of the program chain, or the step where
// the walk left the road, with the screen the programs showed there.
struct RoadOutcome {
  std::optional<int> status;
  std::string failure;
};

namespace road_detail {
struct LeftTheRoad : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace road_detail

// Runs the program chain from `first` (runPrograms, as the executable does)
// with the keys of all steps. Before each step's first key the screen must
// show the step's text; the walk stops at the first step whose screen is not
// there, or when the programs wait for a key after the last step.
inline RoadOutcome walkRoad(TestMachine& m, std::string_view first, const std::vector<RoadStep>& steps) {
  std::vector<std::size_t> startOf;
  std::size_t total = 0;
  for (const RoadStep& step : steps) {
    startOf.push_back(total);
    total += ScriptKeyboard::parse(step.keys).size();
  }
  const std::size_t alreadyQueued = m.keyboard.remaining();
  for (const RoadStep& step : steps) m.type(step.keys);
  total += alreadyQueued;

  std::size_t nextStep = 0;
  m.keyboard.atWait = [&] {
    const std::size_t taken = total - m.keyboard.remaining();
    while (nextStep < steps.size() && startOf[nextStep] + alreadyQueued == taken) {
      const RoadStep& step = steps[nextStep];
      if (m.screenText().find(step.shown) == std::string::npos) {
        throw road_detail::LeftTheRoad("step " + std::to_string(nextStep + 1) + " (\"" + step.name +
                                       "\"): the screen does not show \"" + step.shown + "\":\n" + m.screenText());
      }
      ++nextStep;
    }
    if (taken == total) {
      throw road_detail::LeftTheRoad("the programs wait for a key after the last step (\"" +
                                     (steps.empty() ? std::string() : steps.back().name) + "\"):\n" + m.screenText());
    }
  };
  RoadOutcome outcome;
  try {
    outcome.status = runPrograms(m.session, first);
    if (nextStep < steps.size()) {
      outcome.status.reset();
      outcome.failure = "the programs returned to the operating system before step " + std::to_string(nextStep + 1) +
                        " (\"" + steps[nextStep].name + "\"):\n" + m.screenText();
    }
  } catch (const road_detail::LeftTheRoad& left) {
    outcome.failure = left.what();
  } catch (const KeyScriptExhausted&) {
    outcome.failure = "the keys ran out:\n" + m.screenText();
  }
  m.keyboard.atWait = nullptr;
  return outcome;
}

// The lines of a text file as the system writes them, each ended by CR LF.
inline std::string crlfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A number of blanks.
inline std::string spaces(std::size_t count) { return std::string(count, ' '); }

// Writes a file of bytes into a host folder (the drive folders of a
// terminal test).
inline void writeHostFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The whole content of a host file, empty when it is missing.
inline std::string readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Waits until the condition holds, for at most the given seconds.
inline bool waitSeconds(int seconds, const std::function<bool()>& condition) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

}  // namespace lr::test
