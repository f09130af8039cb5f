// LRCONVA7: analyses the tenant file against the tenant order and repairs it: orphaned records are vacated,
// damaged option links cut, the tenants renumbered, the three sort lists rebuilt and the free list relinked; then the
// project arrays go into the background file, the file may be compacted, and the program continues where its
// caller asked.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_file.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/store_map.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_save.h"

namespace lr {

namespace {

using Status = TenantRecordStatus;

constexpr int kMaxReferenceTenants = 9;
constexpr int kStatusRow = 25;
constexpr int kStatusColumn = 22;
constexpr int kOfferRow = 18;
constexpr int kOfferColumn = 14;
constexpr int kOfferYesRow = 20;
constexpr int kOfferBoxColumn = 49;

// tenant_directory entries from the first unused reference slot up to the
// free-list fields are cleared by a compaction.
constexpr std::size_t kLastDirectoryEntryClearedByCompaction = 13;

// What the analysis counted, by the status the records had when it began.
struct RecordCounts {
  int vacant = 0;
  int reference = 0;
  int option = 0;
  int base = 0;     // orphaned base records included
  int orphans = 0;  // base records no tenant names, and option records no chain reaches

  int live() const { return reference + option + base; }
  // More than one record in ten is vacant or orphaned.
  bool worthCompacting() const { return 10 * (vacant + orphans) > live(); }
};

// The headers of the whole file as read, and as repaired in memory; a
// header is written back where the two differ.
struct FileHeaders {
  std::vector<TenantHeaderPeek> original;  // [0] unused
  std::vector<TenantHeaderPeek> headers;
  std::vector<bool> vacated;  // written back as a whole vacant record

  explicit FileHeaders(std::vector<TenantHeaderPeek> read)
      : original(read), headers(std::move(read)), vacated(headers.size()) {}

  int records() const { return static_cast<int>(headers.size()) - 1; }
  bool inside(int record) const { return record >= 1 && record <= records(); }
  TenantHeaderPeek& operator[](int record) { return headers[static_cast<std::size_t>(record)]; }
  const TenantHeaderPeek& operator[](int record) const { return headers[static_cast<std::size_t>(record)]; }

  void vacate(int record) {
    headers[static_cast<std::size_t>(record)] = TenantHeaderPeek{};
    vacated[static_cast<std::size_t>(record)] = true;
  }
};

// The next record of a chain after `record`: its next-option link, followed
// only to an option record inside the file whose previous-record link points
// back; nullopt at a link of 0 or a damaged one.
struct NextLink {
  int next = 0;
  bool damaged = false;
};
NextLink nextInChain(const FileHeaders& headers, int record) {
  const int next = headers[record].nextOption();
  if (next == 0) return {};
  if (!headers.inside(next)) return {0, true};
  const TenantHeaderPeek& linked = headers[next];
  if (!linked.hasStatus(Status::OPTION_RECORD) || linked.previousRecord() != record) return {0, true};
  return {next, false};
}

// The records of a tenant's chain, base record first, following only sound
// links and at most kMaxChainRecords records; `cutAt` is the last record
// when the chain ended at a damaged link or at the limit.
struct SoundChain {
  std::vector<int> records;
  std::optional<int> cutAt;
};
SoundChain soundChain(const FileHeaders& headers, int base, const std::vector<bool>& reached) {
  SoundChain chain;
  int record = base;
  for (;;) {
    chain.records.push_back(record);
    const NextLink link = nextInChain(headers, record);
    if (link.damaged) {
      chain.cutAt = record;
      break;
    }
    if (link.next == 0) break;
    const bool seen = reached[static_cast<std::size_t>(link.next)] ||
                      std::find(chain.records.begin(), chain.records.end(), link.next) != chain.records.end();
    if (seen || static_cast<int>(chain.records.size()) >= kMaxChainRecords) {
      chain.cutAt = record;
      break;
    }
    record = link.next;
  }
  return chain;
}

// The free list as it stands: trusted only when walking it from its head
// visits every vacant record once, through vacant records inside the file,
// and ends at a link of 0 after exactly free_record_count records.
bool freeListSound(const FileHeaders& headers, int head, int count, int vacantRecords) {
  if (count != vacantRecords) return false;
  if (count == 0) return head == 0;
  std::vector<bool> seen(headers.headers.size());
  int record = head;
  for (int walked = 0; walked < count; ++walked) {
    if (!headers.inside(record) || seen[static_cast<std::size_t>(record)]) return false;
    if (!headers[record].hasStatus(Status::VACANT_RECORD)) return false;
    seen[static_cast<std::size_t>(record)] = true;
    record = headers[record].freeLink();
  }
  return record == 0;
}

std::string writeFailureText(const DosError& error, std::string_view fileName) {
  return "ERROR " + std::to_string(error.number()) + " (" + std::string(dosErrorMeaning(error.number())) +
         ") WHILE WRITING " + std::string(fileName);
}

class TenantFileAnalysis {
 public:
  explicit TenantFileAnalysis(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), file_(TenantFile::ofProject(session)) {}

  std::string run() {
    capsLockForce(session_);
    const int records = file_.recordCount();
    drawScreen(records);
    FileHeaders headers = readHeaders(records);
    analyse(headers);
    sortLists();
    relinkFreeList(headers);
    const bool written = writeHeaders(headers) && writeArrays();
    if (written && counts_.worthCompacting() && offerCompaction()) return "LRCONVA7";
    return continuation();
  }

 private:
  // ---------------------------------------------------------------- screen

  void drawScreen(int records) {
    screen_.clear();
    screen_.printAt(1, 2, "LEASORIA +gold");
    screen_.printAt(1, 67, "Project: " + state_.project_designator);
    screen_.printAt(3, 19, "TENANT NAME/SUITE/DATE RE-SORT VERIFICATION");
    constexpr std::string_view kLines[] = {
        "Please wait while the Tenant Data Base is being resorted.",
        "This procedure is necessary if disorder results from hard",
        "faults, interruptions during processing, ranged deletions,",
        "or inserted replications.  It is automatically run if the",
        "system detects disorder.  It may be optionally run if you",
        "detect a disordered condition while running a L-S Report.",
        "For large files, this procedure may take several minutes.",
    };
    int row = 5;
    for (std::string_view line : kLines) screen_.printAt(row++, 12, line);
    screen_.clearRow(kStatusRow);
    screen_.printAt(kStatusRow, 14, formatTemplate("Analyzing and readdressing .LRT file with ### records", records));
  }

  void status(std::string_view text) {
    screen_.printAt(kStatusRow, 1, std::string(79, ' '));
    screen_.printAt(kStatusRow, kStatusColumn, text);
  }

  // A write that failed: the message and a key; the program goes on to its
  // continuation with what is in memory.
  void showWriteFailed(const DosError& error, std::string_view fileName, std::string_view consequence) {
    for (int row = 21; row <= 24; ++row) screen_.clearRow(row);
    screen_.bell();
    screen_.printAt(21, 5, writeFailureText(error, fileName));
    screen_.printAt(22, 5, consequence);
    screen_.printAt(23, 5, "Press any key to continue...");
    anyKeyWait(session_);
  }

  // -------------------------------------------------------------- analysis

  FileHeaders readHeaders(int records) {
    std::vector<TenantHeaderPeek> read(static_cast<std::size_t>(records) + 1);
    for (int r = 1; r <= records; ++r) read[static_cast<std::size_t>(r)] = file_.readHeader(r);
    return FileHeaders(std::move(read));
  }

  int tenantCount() const { return std::clamp<int>(state_.tenant_count(), 0, SharedState::kMaxTenants); }

  // Counts the records; vacates the base records that no tenant names and
  // the option records that no sound chain reaches; drops the tenant order
  // entries that name no base record of the file (or one named before);
  // renumbers the tenants and cuts their chains at the first damaged link.
  void analyse(FileHeaders& headers) {
    const int records = headers.records();
    std::vector<int> tenantOf(static_cast<std::size_t>(records) + 1, 0);
    for (int t = 1; t <= tenantCount(); ++t) {
      const int record = state_.tenant_order[static_cast<std::size_t>(t)];
      if (headers.inside(record) && tenantOf[static_cast<std::size_t>(record)] == 0) {
        tenantOf[static_cast<std::size_t>(record)] = t;
      }
    }

    std::vector<bool> isBase(static_cast<std::size_t>(records) + 1, false);
    for (int r = 1; r <= records; ++r) {
      switch (headers[r].status()) {
        case Status::VACANT_RECORD:
          ++counts_.vacant;
          break;
        case Status::REFERENCE_RECORD:
          ++counts_.reference;
          break;
        case Status::OPTION_RECORD:
          ++counts_.option;
          break;
        default:
          ++counts_.base;
          isBase[static_cast<std::size_t>(r)] = true;
          if (tenantOf[static_cast<std::size_t>(r)] == 0) {
            ++counts_.orphans;
            headers.vacate(r);
          }
          break;
      }
    }

    // The tenants in their order, without the entries that name no base record.
    order_.clear();
    for (int t = 1; t <= tenantCount(); ++t) {
      const int record = state_.tenant_order[static_cast<std::size_t>(t)];
      if (!headers.inside(record) || !isBase[static_cast<std::size_t>(record)]) continue;
      if (tenantOf[static_cast<std::size_t>(record)] != t) continue;  // named by an earlier tenant
      order_.push_back(record);
    }

    std::vector<bool> reached(static_cast<std::size_t>(records) + 1, false);
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const int record = order_[i];
      const int tenant = static_cast<int>(i) + 1;
      TenantHeaderPeek& header = headers[record];
      if (!header.hasStatus(Status::BASE_LEASE_RECORD)) header.setStatus(Status::BASE_LEASE_RECORD);
      if (header.tenantNumber() != tenant) header.setTenantNumber(tenant);
      const SoundChain chain = soundChain(headers, record, reached);
      for (int member : chain.records) reached[static_cast<std::size_t>(member)] = true;
      if (chain.cutAt) headers[*chain.cutAt].setNextOption(0);
    }

    for (int r = 1; r <= records; ++r) {
      if (headers[r].hasStatus(Status::OPTION_RECORD) && !reached[static_cast<std::size_t>(r)]) {
        ++counts_.orphans;
        headers.vacate(r);
      }
    }

    // The work arrays by tenant number.
    keys_.clear();
    for (int record : order_) keys_.push_back(headers[record]);
  }

  // Writes back each header that the repair changed; a vacated record is
  // written whole. False after a failed write, which was reported.
  bool writeHeaders(const FileHeaders& headers) {
    try {
      for (int r = 1; r <= headers.records(); ++r) {
        const auto at = static_cast<std::size_t>(r);
        if (headers.vacated[at]) {
          TenantRecord vacant;
          vacant.vacate(headers[r].freeLink());
          file_.write(r, vacant);
        } else if (!(headers.headers[at] == headers.original[at])) {
          file_.writeHeader(r, headers[r]);
        }
      }
    } catch (const DosError& error) {
      showWriteFailed(error, file_.fileName(), "The tenant file may be only partly repaired; run this again.");
      return false;
    }
    return true;
  }

  // --------------------------------------------------------------- sorting

  // The tenants' base records sorted by one key with the exchange sort: for
  // each position, every later entry with a smaller key swaps with it.
  void sortLists() {
    constexpr std::string_view kStatus[] = {
        " Resorting .LRT file alphabetically ",
        "   Resorting .LRT file by Suite number   ",
        "   Resorting .LRT file by opening date   ",
    };
    TenantSortLists lists(session_.store, file_);
    const int n = static_cast<int>(order_.size());
    for (SortList list : kSortLists) {
      status(kStatus[static_cast<int>(list)]);
      std::vector<int> sorted = order_;
      std::vector<TenantHeaderPeek> keys = keys_;
      for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
          if (compareSortKeys(list, keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]) > 0) {
            std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
            std::swap(sorted[static_cast<std::size_t>(i)], sorted[static_cast<std::size_t>(j)]);
          }
        }
      }
      SortListEntries entries{};
      for (int i = 0; i < n; ++i) entries[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(sorted[static_cast<std::size_t>(i)]);
      lists.setEntries(list, entries);
    }
  }

  // ------------------------------------------------------------- free list

  // Rebuilt when it is not sound or orphans were vacated: every vacant
  // record in ascending order becomes the head, linked to the one before.
  void relinkFreeList(FileHeaders& headers) {
    int vacant = 0;
    for (int r = 1; r <= headers.records(); ++r) {
      if (headers[r].hasStatus(Status::VACANT_RECORD)) ++vacant;
    }
    if (counts_.orphans == 0 &&
        freeListSound(headers, state_.free_record_head(), state_.free_record_count(), vacant)) {
      return;
    }
    status("    Relinking .LRT file vacant records   ");
    int head = 0;
    for (int r = 1; r <= headers.records(); ++r) {
      if (!headers[r].hasStatus(Status::VACANT_RECORD)) continue;
      headers[r].setFreeLink(head);
      head = r;
    }
    freeHead_ = head;
    freeCount_ = vacant;
    state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
  }

  // -------------------------------------------------------------- writing

  // The repaired order and free list into the shared state, then the project
  // arrays and sort lists into the background file. False after a failed
  // write, which was reported; the arrays stay in memory for the next save.
  bool writeArrays() {
    status("   Writing address arrays to .LRS file   ");
    auto& order = state_.tenant_order;
    std::fill(order.begin() + 1, order.end(), std::int16_t{0});
    for (std::size_t i = 0; i < order_.size(); ++i) order[i + 1] = static_cast<std::int16_t>(order_[i]);
    state_.tenant_count() = static_cast<std::int16_t>(order_.size());
    if (freeHead_) {
      state_.free_record_head() = static_cast<std::int16_t>(*freeHead_);
      state_.free_record_count() = static_cast<std::int16_t>(freeCount_);
    }
    try {
      saveProjectArraysAndSortLists(session_);
    } catch (const DosError& error) {
      showWriteFailed(error, background_file::fileName(state_),
                      "The repaired arrays are kept in memory; the next save of the project writes them.");
      return false;
    }
    return true;
  }

  // ------------------------------------------------------------ compaction

  // True when the file was compacted (the program then starts again).
  bool offerCompaction() {
    screen_.printAt(kOfferRow, kOfferColumn, "This Tenant file has over 10% vacant records. If there");
    screen_.printAt(kOfferRow + 1, kOfferColumn, "is room on your data drive, the file may be optimized.");
    screen_.printAt(kOfferYesRow, kOfferColumn, "            Optimize Tenant File? [ ] Yes");
    screen_.printAt(kOfferYesRow + 1, kOfferColumn, "                                  [ ] No");
    promptLine(session_);
    const int row = boxSelect(session_, kOfferYesRow, kOfferYesRow + 1, kOfferBoxColumn, kOfferYesRow);
    markBox(session_, row, kOfferBoxColumn);
    if (row != kOfferYesRow) return false;

    const std::uint64_t needed = static_cast<std::uint64_t>(counts_.live()) * tenant_layout::kRecordBytes;
    if (session_.drives().freeSpace(state_.dataDriveLetter()).value_or(0) < needed) {
      screen_.clearRow(kOfferYesRow);
      screen_.clearRow(kOfferYesRow + 1);
      screen_.printAt(kOfferYesRow, kOfferColumn, "INSUFFICIENT SPACE LEFT ON DISK FOR GARBAGE COLLECTION");
      screen_.bell();
      screen_.printAt(kOfferYesRow + 1, kOfferColumn, "Press any key to continue...");
      anyKeyWait(session_);
      return false;
    }
    screen_.clearRow(kOfferYesRow);
    screen_.clearRow(kOfferYesRow + 1);
    screen_.printAt(kOfferYesRow, kOfferColumn, " Please wait while the Tenant file is being optimized.");
    screen_.printAt(kOfferYesRow + 1, kOfferColumn, " Upon completion this sort program will be re-entered.");
    status(" Relinking and eliminating vacant records");
    return compact();
  }

  // The compacted file: the reference tenants first, then each tenant's base
  // record followed by its option records, without a vacant record. It is
  // built whole and put in the old file's place in one step; only then do
  // the project arrays follow it. A failure puts back the old file and the
  // old arrays and is reported.
  bool compact() {
    const Bytes oldFile = session_.drives().readFile(file_.fileName());
    const int records = file_.recordCount();
    Bytes newFile;
    std::vector<int> newRecordOf(static_cast<std::size_t>(records) + 1, 0);
    const auto append = [&](TenantRecord record, int oldRecord) {
      newFile.insert(newFile.end(), record.bytes().begin(), record.bytes().end());
      const int n = static_cast<int>(newFile.size() / tenant_layout::kRecordBytes);
      newRecordOf[static_cast<std::size_t>(oldRecord)] = n;
      return n;
    };

    SharedState compacted = state_;
    int kept = 0;
    const int references = std::clamp<int>(state_.reference_tenant_count(), 0, kMaxReferenceTenants);
    for (int k = 1; k <= references; ++k) {
      const int record = state_.reference_tenant_record(k);
      if (!file_.holds(record) || newRecordOf[static_cast<std::size_t>(record)] != 0) continue;
      const TenantRecord reference = file_.read(record);
      if (!reference.hasStatus(Status::REFERENCE_RECORD)) continue;
      compacted.reference_tenant_record(++kept) = static_cast<std::int16_t>(append(reference, record));
    }
    compacted.reference_tenant_count() = static_cast<std::int16_t>(kept);
    for (std::size_t entry = static_cast<std::size_t>(kept) + 1; entry <= kLastDirectoryEntryClearedByCompaction;
         ++entry) {
      compacted.tenant_directory[entry] = 0;
    }

    int m = 0;
    std::fill(compacted.tenant_order.begin() + 1, compacted.tenant_order.end(), std::int16_t{0});
    for (int t = 1; t <= tenantCount(); ++t) {
      const int record = state_.tenant_order[static_cast<std::size_t>(t)];
      if (!file_.holds(record) || newRecordOf[static_cast<std::size_t>(record)] != 0) continue;
      TenantRecord base = file_.read(record);
      if (!base.hasStatus(Status::BASE_LEASE_RECORD)) continue;
      ++m;
      std::vector<TenantRecord> chain{base};
      std::vector<int> oldRecords{record};
      for (int next = base.nextOption(); next != 0 && static_cast<int>(chain.size()) < kMaxChainRecords;) {
        if (!file_.holds(next) || std::find(oldRecords.begin(), oldRecords.end(), next) != oldRecords.end()) break;
        TenantRecord option = file_.read(next);
        if (!option.hasStatus(Status::OPTION_RECORD) || option.previousRecord() != oldRecords.back()) break;
        chain.push_back(option);
        oldRecords.push_back(next);
        next = option.nextOption();
      }
      const int first = static_cast<int>(newFile.size() / tenant_layout::kRecordBytes) + 1;
      for (std::size_t i = 0; i < chain.size(); ++i) {
        TenantRecord& member = chain[i];
        const int n = first + static_cast<int>(i);
        member.setTenantNumber(m);
        member.setOptionNumber(static_cast<int>(i));
        member.setPreviousRecord(i == 0 ? 0 : n - 1);
        member.setNextOption(i + 1 < chain.size() ? n + 1 : 0);
        append(member, oldRecords[i]);
      }
      compacted.tenant_order[static_cast<std::size_t>(m)] = static_cast<std::int16_t>(first);
    }
    compacted.tenant_count() = static_cast<std::int16_t>(m);

    // The sort lists follow the records to their new places.
    TenantSortLists lists(session_.store, file_);
    std::array<SortListEntries, kSortLists.size()> oldLists{};
    for (SortList list : kSortLists) {
      const SortListEntries entries = lists.entries(list);
      oldLists[static_cast<std::size_t>(list)] = entries;
      SortListEntries moved{};
      std::size_t at = 0;
      for (std::int16_t record : entries) {
        if (record < 1 || record > records) continue;
        if (const int n = newRecordOf[static_cast<std::size_t>(record)]; n != 0 && at < moved.size()) {
          moved[at++] = static_cast<std::int16_t>(n);
        }
      }
      lists.setEntries(list, moved);
    }

    status("      Rewriting the Tenant data file     ");
    const auto restoreLists = [&] {
      for (SortList list : kSortLists) lists.setEntries(list, oldLists[static_cast<std::size_t>(list)]);
    };
    try {
      session_.drives().replaceFile(file_.fileName(), newFile);
    } catch (const DosError& error) {
      restoreLists();
      showWriteFailed(error, file_.fileName(), "The tenant file was not optimized; it is unchanged.");
      return false;
    }

    const SharedState before = state_;
    state_.project_header = compacted.project_header;
    state_.tenant_directory = compacted.tenant_directory;
    state_.tenant_order = compacted.tenant_order;
    try {
      saveProjectArraysAndSortLists(session_);
    } catch (const DosError& error) {
      try {
        session_.drives().replaceFile(file_.fileName(), oldFile);
      } catch (const DosError&) {
        // The optimized file stays; the arrays in memory describe it and the
        // next save of the project writes them.
        showWriteFailed(error, background_file::fileName(state_),
                        "The optimized tenant file stays; its arrays are kept in memory.");
        return false;
      }
      state_.project_header = before.project_header;
      state_.tenant_directory = before.tenant_directory;
      state_.tenant_order = before.tenant_order;
      restoreLists();
      background_file::storeProjectArrays(session_);
      showWriteFailed(error, background_file::fileName(state_), "The tenant file was not optimized; it is unchanged.");
      return false;
    }
    return true;
  }

  // ----------------------------------------------------------- continuation

  std::string continuation() {
    const int returnCode = state_.return_code();
    if (returnCode == mode::TO_REORDER && state_.chain_argument() > mode::TO_REORDER) return "LRKYV11R";
    state_.return_code() = mode::TO_TENANT_MENU;
    state_.pending_mode() = mode::NO_PENDING;
    switch (returnCode) {
      case mode::TO_BACKGROUND_DATA:
        return "LRKYVN16";
      case mode::TO_MAIN_MENU:
        return "LRCONVA5";
      default:
        return "LRKYVT18";
    }
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  TenantFile file_;
  RecordCounts counts_;
  // The tenants' base records in tenant order, and their first 64 bytes.
  std::vector<int> order_;
  std::vector<TenantHeaderPeek> keys_;
  // The rebuilt free list, when it was rebuilt.
  std::optional<int> freeHead_;
  int freeCount_ = 0;
};

std::string runTenantFileAnalysis(Session& session) { return TenantFileAnalysis(session).run(); }

const ProgramRegistration kRegistration{"LRCONVA7", &runTenantFileAnalysis};

}  // namespace

}  // namespace lr
