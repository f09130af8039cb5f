#include "compute/monthly_revenue_reader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <future>

#include "platform/dos_error.h"
#include "platform/drives.h"
#include "platform/worker_pool.h"
#include "shared/shared_state.h"
#include "shared/text_format.h"

namespace lr {

namespace {

// Short lines carry the term's months, which may reach beyond the arrays.
constexpr int kMostTermMonth = 9999;

std::optional<int> wholeField(double value, int lowest, int highest) {
  if (value != std::floor(value) || value < lowest || value > highest) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

double MonthlyRevenueLine::amountIn(MonthIndex m) const {
  if (isShort() || m < first || m > last) return 0.0;
  const auto i = static_cast<std::size_t>(m - first);
  return i < amounts.size() ? amounts[i] : 0.0;
}

namespace {

// The fields of a line from its numbers, and where its amounts begin among
// them; false when they are not the fields of a revenue line.
bool readFields(std::span<const double> values, MonthlyRevenueFields& fields, std::size_t& amountsFrom) {
  constexpr std::size_t kFields = 6;
  if (values.size() < kFields) return false;
  const auto tenant = wholeField(values[0], 1, SharedState::kMaxTenants);
  const auto code = wholeField(values[1], 1, 21);
  const auto field3 = wholeField(values[2], -99, 99);
  if (!tenant || !code || !field3) return false;
  fields.tenant = *tenant;
  fields.code = *code;
  fields.field3 = *field3;
  if (fields.isShort()) {
    // tenant, code, term, first, last, amount
    const auto first = wholeField(values[3], -kMostTermMonth, kMostTermMonth);
    const auto last = wholeField(values[4], -kMostTermMonth, kMostTermMonth);
    if (!first || !last || values.size() != kFields) return false;
    fields.first = *first;
    fields.last = *last;
    amountsFrom = 5;
    return true;
  }
  const auto field4 = wholeField(values[3], -999, 999);
  const auto first = wholeField(values[4], 1, kLastAnalysisMonth);
  const auto last = wholeField(values[5], 1, kLastAnalysisMonth);
  if (!field4 || !first || !last || *last < *first) return false;
  if (values.size() - kFields != static_cast<std::size_t>(*last - *first + 1)) return false;
  fields.field4 = *field4;
  fields.first = *first;
  fields.last = *last;
  amountsFrom = kFields;
  return true;
}

// The tenant and code of a line from its first two fields; false when they
// are not whole numbers in range.
bool readHead(std::string_view line, MonthlyRevenueFields& head) {
  int* fields[] = {&head.tenant, &head.code};
  std::size_t i = 0;
  for (int* field : fields) {
    while (i < line.size() && line[i] == ' ') ++i;
    int value = 0;
    const std::size_t first = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - first < 4) value = value * 10 + (line[i++] - '0');
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == first || i >= line.size() || line[i] != ',') return false;
    ++i;
    *field = value;
  }
  return head.tenant >= 1 && head.tenant <= SharedState::kMaxTenants && head.code >= 1 && head.code <= 21;
}

// About this much text is parsed by one task; a chunk ends at the end of a
// line.
constexpr std::size_t kChunkBytes = 64 * 1024;

// The lines of a chunk that are not empty, with their amounts in one vector
// for the whole chunk. A chunk is used again and again, so that once its
// vectors have grown, parsing allocates nothing.
struct ParsedChunk {
  struct Line {
    int number = 0;  // inside the chunk, from 1
    bool bad = false;
    MonthlyRevenueFields fields;
    std::size_t amountsFrom = 0;  // in numbers
    std::size_t amountCount = 0;
  };
  std::vector<Line> lines;
  std::vector<double> numbers;
  std::string text;  // when read from a file
  int lineCount = 0;  // empty ones too

  void clear() {
    lines.clear();
    numbers.clear();
    lineCount = 0;
  }
  std::span<const double> amountsOf(const Line& line) const {
    return std::span<const double>(numbers).subspan(line.amountsFrom, line.amountCount);
  }
};

void parseChunk(std::string_view text, std::optional<int> wantedCode, ParsedChunk& chunk) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t end = text.find('\n', position);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = trimmedField(text.substr(position, stop - position));
    position = end == std::string_view::npos ? text.size() : end + 1;
    ++chunk.lineCount;
    if (line.empty() || line == "\x1a") continue;
    ParsedChunk::Line& parsed = chunk.lines.emplace_back();
    parsed.number = chunk.lineCount;
    if (wantedCode && readHead(line, parsed.fields) && parsed.fields.code != *wantedCode) continue;
    parsed.fields = MonthlyRevenueFields{};
    const std::size_t from = chunk.numbers.size();
    std::size_t amountsFrom = 0;
    if (!appendNumberList(line, chunk.numbers) ||
        !readFields(std::span<const double>(chunk.numbers).subspan(from), parsed.fields, amountsFrom)) {
      parsed.bad = true;
      chunk.numbers.resize(from);
      continue;
    }
    parsed.amountsFrom = from + amountsFrom;
    parsed.amountCount = chunk.numbers.size() - parsed.amountsFrom;
  }
}

// A line that begins in a block of the file and runs on past it is read on
// by this much at a time.
constexpr std::size_t kOverhangBytes = 8 * 1024;

// The text of the lines that begin in block `block` (kChunkBytes each) of a
// file of `length` bytes, read into `buffer`: from the first line that begins
// in the block to the line end of the last one, which may lie past the
// block. Empty when no line begins in the block.
std::string_view readBlock(OpenFile& file, std::uint64_t block, std::uint64_t length, std::string& buffer) {
  const std::uint64_t begin = block * kChunkBytes;
  const std::uint64_t stop = std::min<std::uint64_t>(begin + kChunkBytes, length);
  // From the byte before the block, to see whether a line begins right at it.
  const std::uint64_t base = begin == 0 ? 0 : begin - 1;
  buffer.clear();
  const auto readUpTo = [&](std::uint64_t upTo) {
    const std::size_t had = buffer.size();
    buffer.resize(static_cast<std::size_t>(upTo - base));
    const std::size_t got =
        file.readAt(base + had, std::span(reinterpret_cast<std::uint8_t*>(buffer.data()) + had, buffer.size() - had));
    buffer.resize(had + got);
    return got;
  };
  readUpTo(stop);
  std::size_t first = 0;
  if (begin > 0) {
    const std::size_t lineEnd = buffer.find('\n');
    if (lineEnd == std::string::npos || base + lineEnd + 1 >= stop) return {};
    first = lineEnd + 1;
  }
  // The line that holds the block's last byte ends the text.
  std::size_t from = static_cast<std::size_t>(stop - base) - 1;
  for (;;) {
    const std::size_t lineEnd = buffer.find('\n', from);
    if (lineEnd != std::string::npos) return std::string_view(buffer).substr(first, lineEnd + 1 - first);
    from = buffer.size();
    if (readUpTo(base + buffer.size() + kOverhangBytes) == 0) return std::string_view(buffer).substr(first);
  }
}

// Where the text of a chunk comes from: a piece of the content, or a block
// of the open file.
struct ChunkSource {
  std::string_view text;
  OpenFile* file = nullptr;
  std::uint64_t block = 0;
  std::uint64_t length = 0;
};

void parseSource(const ChunkSource& source, std::optional<int> wantedCode, ParsedChunk& chunk) {
  const std::string_view text = source.file ? readBlock(*source.file, source.block, source.length, chunk.text)
                                            : source.text;
  parseChunk(text, wantedCode, chunk);
}

}  // namespace

std::optional<MonthlyRevenueLine> parseMonthlyRevenueLine(std::string_view line) {
  std::vector<double> values;
  MonthlyRevenueLine parsed;
  std::size_t amountsFrom = 0;
  if (!appendNumberList(line, values) || !readFields(values, parsed, amountsFrom)) return std::nullopt;
  values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(amountsFrom));
  parsed.amounts = std::move(values);
  return parsed;
}

// The content and the chunks handed to the pool, at one address for as long
// as their tasks may run: it waits for them before it goes.
struct MonthlyRevenueReader::Reading {
  // A chunk handed to the pool. Whoever takes `claimed` first parses it: the
  // task, or the reader when it reaches a chunk no thread has begun, so that
  // it never waits for a thread to wake. A task that comes too late touches
  // nothing but the flag it shares.
  struct Pending {
    std::unique_ptr<ParsedChunk> chunk;
    ChunkSource source;
    std::shared_ptr<std::atomic<bool>> claimed;
    std::future<void> parsed;

    // Parses the chunk here unless its task has begun, then waits for that.
    void finish(std::optional<int> code) {
      if (!claimed->exchange(true)) {
        parseSource(source, code, *chunk);
      } else {
        parsed.get();
      }
    }
  };

  std::string content;
  // Instead of a content: the open file, read a block at a time by the
  // tasks, several at once (nothing writes it while it is read).
  std::unique_ptr<OpenFile> file;
  std::uint64_t fileLength = 0;
  std::uint64_t nextBlock = 0;
  std::optional<int> wantedCode;
  std::unique_ptr<WorkerPool> ownPool;
  WorkerPool* pool = nullptr;
  std::size_t ahead = 1;           // chunks parsed ahead of the one read
  std::size_t nextChunkStart = 0;  // in content
  std::deque<Pending> pending;
  std::vector<std::unique_ptr<ParsedChunk>> spare;
  std::unique_ptr<ParsedChunk> current;
  std::size_t nextLine = 0;  // in current->lines
  int linesBefore = 0;       // the lines of the chunks before current

  ~Reading() {
    for (Pending& p : pending) {
      if (p.claimed->exchange(true)) p.parsed.wait();
    }
  }

  // Where the next chunk's text comes from; nullopt when the text is used up.
  std::optional<ChunkSource> nextSource() {
    ChunkSource source;
    if (file) {
      if (nextBlock * kChunkBytes >= fileLength) return std::nullopt;
      source.file = file.get();
      source.block = nextBlock++;
      source.length = fileLength;
      return source;
    }
    if (nextChunkStart >= content.size()) return std::nullopt;
    const std::size_t begin = nextChunkStart;
    std::size_t end = content.size();
    if (content.size() - begin > kChunkBytes) {
      const std::size_t lineEnd = content.find('\n', begin + kChunkBytes);
      if (lineEnd != std::string::npos) end = lineEnd + 1;
    }
    nextChunkStart = end;
    source.text = std::string_view(content).substr(begin, end - begin);
    return source;
  }

  // Hands out chunks until `ahead` are being parsed or the text is used up.
  void handOut() {
    while (pending.size() < ahead) {
      const std::optional<ChunkSource> source = nextSource();
      if (!source) return;
      std::unique_ptr<ParsedChunk> chunk;
      if (spare.empty()) {
        chunk = std::make_unique<ParsedChunk>();
      } else {
        chunk = std::move(spare.back());
        spare.pop_back();
        chunk->clear();
      }
      ParsedChunk* into = chunk.get();
      const std::optional<int> code = wantedCode;
      auto claimed = std::make_shared<std::atomic<bool>>(false);
      std::future<void> parsed = pool->submit([source = *source, code, into, claimed] {
        if (!claimed->exchange(true)) parseSource(source, code, *into);
      });
      pending.push_back({std::move(chunk), *source, std::move(claimed), std::move(parsed)});
    }
  }

  // The next line that is not empty, or nullptr at the end of the text;
  // `lineNumber` is set to its number (to the number of lines at the end).
  const ParsedChunk::Line* nextLineOf(int& lineNumber) {
    for (;;) {
      if (current && nextLine < current->lines.size()) {
        const ParsedChunk::Line& line = current->lines[nextLine++];
        lineNumber = linesBefore + line.number;
        if (line.bad) {
          throw DosError(dos::kInputPastEnd, "line " + std::to_string(lineNumber) + " of the monthly revenue file");
        }
        return &line;
      }
      if (current) {
        linesBefore += current->lineCount;
        spare.push_back(std::move(current));
      }
      lineNumber = linesBefore;
      handOut();
      if (pending.empty()) return nullptr;
      Pending done = std::move(pending.front());
      pending.pop_front();
      done.finish(wantedCode);
      current = std::move(done.chunk);
      nextLine = 0;
    }
  }
};

MonthlyRevenueReader::MonthlyRevenueReader(std::string content)
    : MonthlyRevenueReader(std::move(content), std::nullopt, nullptr) {}

MonthlyRevenueReader::MonthlyRevenueReader(std::string content, std::optional<int> wantedCode, WorkerPool* pool)
    : MonthlyRevenueReader(wantedCode, pool) {
  reading_->content = std::move(content);
}

MonthlyRevenueReader::MonthlyRevenueReader(std::unique_ptr<OpenFile> file, std::optional<int> wantedCode,
                                           WorkerPool* pool)
    : MonthlyRevenueReader(wantedCode, pool) {
  reading_->fileLength = file->length();
  reading_->file = std::move(file);
}

MonthlyRevenueReader::MonthlyRevenueReader(std::optional<int> wantedCode, WorkerPool* pool)
    : reading_(std::make_unique<Reading>()) {
  Reading& reading = *reading_;
  reading.wantedCode = wantedCode;
  if (!pool) {
    reading.ownPool = std::make_unique<WorkerPool>(0);
    pool = reading.ownPool.get();
  }
  reading.pool = pool;
  // Enough chunks ahead to keep every thread busy while one is read.
  reading.ahead = static_cast<std::size_t>(std::max(1, 2 * pool->threads()));
}

MonthlyRevenueReader::MonthlyRevenueReader(MonthlyRevenueReader&&) noexcept = default;
MonthlyRevenueReader& MonthlyRevenueReader::operator=(MonthlyRevenueReader&&) noexcept = default;
MonthlyRevenueReader::~MonthlyRevenueReader() = default;

std::optional<MonthlyRevenueLineView> MonthlyRevenueReader::nextView() {
  if (!reading_) return std::nullopt;
  const ParsedChunk::Line* line = reading_->nextLineOf(lineNumber_);
  if (!line) return std::nullopt;
  MonthlyRevenueLineView view;
  static_cast<MonthlyRevenueFields&>(view) = line->fields;
  view.amounts = reading_->current->amountsOf(*line);
  return view;
}

std::optional<MonthlyRevenueLine> MonthlyRevenueReader::next() {
  std::optional<MonthlyRevenueLineView> view = nextView();
  if (!view) return std::nullopt;
  MonthlyRevenueLine line;
  static_cast<MonthlyRevenueFields&>(line) = *view;
  line.amounts.assign(view->amounts.begin(), view->amounts.end());
  return line;
}

}  // namespace lr
