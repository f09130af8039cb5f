#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drives.h"
#include "platform/screen.h"

// The output channel of a running report: the report file, the printer or
// the screen. Each takes the bytes that the printer would get; lines end with
// CR LF.
namespace lr {

class ReportChannel {
 public:
  virtual ~ReportChannel() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() {}
};

// The report file, created anew when opened and held open until closed;
// every write goes to the drive at once, so that what was written before a
// stop or an error stays in the file.
class FileChannel : public ReportChannel {
 public:
  FileChannel(Drives& drives, const std::string& name);
  void write(std::string_view bytes) override;
  void close() override;

 private:
  std::unique_ptr<OpenFile> file_;
};

// The printer: bytes go to the sender; lines longer than the line width are
// continued on the next line, as the printer device does (255: never).
class PrinterChannel : public ReportChannel {
 public:
  using Sender = std::function<void(std::string_view)>;
  PrinterChannel(Sender sender, int lineWidth, std::function<void()> finisher);
  void write(std::string_view bytes) override;
  void close() override;

 private:
  Sender sender_;
  int lineWidth_;
  int column_ = 0;
  std::function<void()> finisher_;
};

// The screen device: rows 1 to 24 scroll, row 25 keeps its legend; a line
// longer than 80 characters continues on the next row.
class ScreenChannel : public ReportChannel {
 public:
  explicit ScreenChannel(Screen& screen);
  void write(std::string_view bytes) override;

 private:
  void endLine();
  Screen& screen_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
};

// Printers take this width as "no wrapping".
inline constexpr int kUnlimitedLineWidth = 255;

}  // namespace lr
