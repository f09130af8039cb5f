/*
 * Carries report text to a file, the printer or the screen. The file channel passes bytes straight
 * on, while the other two track the column through CR, LF and form feed. That position is kept
 * between writes, so a line may arrive in several pieces.
 */
#include "shared/report_output.h"

#include <span>
#include <utility>

namespace lr {

FileChannel::FileChannel(Drives& drives, const std::string& name) : file_(drives.open(name, OpenMode::FRESH)) {}

void FileChannel::write(std::string_view bytes) {
  if (!bytes.empty()) file_->appendText(bytes);
}

void FileChannel::close() { file_->close(); }

PrinterChannel::PrinterChannel(Sender sender, int lineWidth, std::function<void()> finisher)
    : sender_(std::move(sender)), lineWidth_(lineWidth), finisher_(std::move(finisher)) {}

void PrinterChannel::write(std::string_view bytes) {
  // At these widths the bytes pass through unchanged and column_ is not updated.
  if (lineWidth_ <= 0 || lineWidth_ >= kUnlimitedLineWidth) {
    sender_(bytes);
    return;
  }
  std::string out;
  out.reserve(bytes.size() + 2);
  for (const char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\f') {
      column_ = 0;
    } else {
      // Breaks only when another character arrives: at width 80, the 81st starts a new line, but
      // exactly 80 add none.
      if (column_ == lineWidth_) {
        out += "\r\n";
        column_ = 0;
      }
      ++column_;
    }
    out += c;
  }
  sender_(out);
}

void PrinterChannel::close() {
  if (finisher_) finisher_();
}

ScreenChannel::ScreenChannel(Screen& screen) : screen_(screen) {
  // Stops short of row kRows, so text already there stays.
  for (int row = 1; row < Screen::kRows; ++row) screen_.clearRow(row);
  screen_.locate(1, 1);
}

void ScreenChannel::endLine() {
  screen_.locate(row_, 1);
  screen_.newLine();
  // Read back rather than counted, so row_ follows wherever newLine left the cursor.
  row_ = screen_.cursorRow();
  column_ = 1;
  wrapPending_ = false;
}

void ScreenChannel::write(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\r') {
      // Back to the start of the row: a line of exactly 80 characters ends
      // with its CR LF on the row after it, without an empty row.
      column_ = 1;
      wrapPending_ = false;
    } else if (c == '\n') {
      endLine();
    } else if (c != '\f') {
      if (wrapPending_) endLine();
      screen_.setCell(row_, column_, static_cast<std::uint8_t>(c));
      if (column_ == Screen::kColumns) {
        wrapPending_ = true;
      } else {
        ++column_;
      }
    }
  }
  screen_.locate(row_, column_);
}

}  // namespace lr
