// Tenant Option/Renewal Data: what follows the lease, speculative renewals,
// an option period or its expiry.
#include <array>
#include <optional>
#include <vector>

#include "shared/screen_conventions.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_pages.h"
#include "tenants/tenant_pages_kit.h"

namespace lr {

namespace {

using namespace tenant_page_kit;

constexpr int kSpeculativeRow = 7;
constexpr int kOptionRow = 8;
constexpr int kExpireRow = 9;
constexpr int kBoxColumn = 36;
constexpr std::array<int, 3> kHelpPages{kGeneralHelpPage, 22, 0};

// The tenant file record the program's record was read from; nullopt for a
// tenant or an option record not saved yet.
std::optional<int> fileRecordOf(TenantInput& input) {
  TenantFile file = TenantFile::ofProject(input.session);
  if (input.record.hasStatus(TenantRecordStatus::OPTION_RECORD)) {
    if (input.entry.option_record != 0 && file.holds(input.entry.option_record)) return input.entry.option_record;
    return std::nullopt;
  }
  if (input.entry.creating()) return std::nullopt;
  return input.entry.leasehold() ? file.tenantRecord(input.session.state, input.entry.current_tenant)
                                 : file.referenceTenantRecord(input.session.state, input.entry.current_reference);
}

// The option records chained behind the record, as the file links them.
std::vector<int> optionRecordsBehind(TenantInput& input) {
  const auto record = fileRecordOf(input);
  if (!record) return {};
  const OptionChain chain = TenantFile::ofProject(input.session).optionChain(*record);
  return std::vector<int>(chain.records.begin() + 1, chain.records.end());
}

// Every option record of the list goes on the free list.
void freeOptionRecords(TenantInput& input, const std::vector<int>& records) {
  if (records.empty()) return;
  TenantFile file = TenantFile::ofProject(input.session);
  for (const int record : records) file.freeRecord(input.session.state, record);
  saveProjectArrays(input.session);
}

void clearRenewalLengths(TenantRecord& record) {
  for (int term = 0; term < tenant_layout::kRenewalColumns; ++term) {
    record.setRenewal(term, renewal_attribute::kTermLength, 0.0f);
  }
  record.setLeaseInt(lease_int::kRenewalTermCount, 0);
}

class OptionRenewalPage {
 public:
  explicit OptionRenewalPage(TenantInput& input) : input_(input), session_(input.session), record_(input.record) {}

  PageMove show() {
    draw();
    ScreenPageEngine& help = input_.engine;
    int row = currentChoice().value_or(kSpeculativeRow);
    flushKeys(session_);
    for (;;) {
      promptLine(session_, 5);
      Screen& screen = session_.screen();
      screen.setCursorVisible(true);
      screen.locate(row, kBoxColumn);
      const Key key = session_.keyboard().waitKey();
      if (key.isScan(keys::kUp)) {
        row = row == kSpeculativeRow ? kExpireRow : row - 1;
      } else if (key.isScan(keys::kDown)) {
        row = row == kExpireRow ? kSpeculativeRow : row + 1;
      } else if (key.isPlain(keys::kEnter) || key.isScan(keys::kPgDn)) {
        if (const auto move = choose(row)) return *move;
      } else if (key.isScan(keys::kF8)) {
        help.parameters().help_pages = kHelpPages;
        help.showHelp();
      } else if (key.isScan(keys::kPgUp)) {
        return PageMove::PREVIOUS;
      } else if (key.isScan(keys::kHome)) {
        return PageMove::FIRST_PAGE;
      } else if (key.isScan(keys::kEnd)) {
        return PageMove::SAVE;
      } else if (key.isPlain(keys::kEsc) || key.isScan(keys::kF10)) {
        return PageMove::ABANDON;
      }
    }
  }

 private:
  void draw() {
    drawPageHeading(input_, pageRow(TenantPage::OPTION_RENEWAL).title);
    Screen& screen = session_.screen();
    screen.printAt(kSpeculativeRow, 19, "Will this lease [ ] have speculative renewals");
    screen.printAt(kOptionRow, 35, "[ ] have an option period");
    screen.printAt(kExpireRow, 35, "[ ] expire");
    if (const auto row = currentChoice()) markBox(session_, *row, kBoxColumn);
  }

  // On an update, what the record holds now.
  std::optional<int> currentChoice() const {
    if (session_.state.entry_mode() != mode::UPDATE_ENTRY) return std::nullopt;
    if (record_.nextOption() != 0) return kOptionRow;
    if (record_.renewal(0, renewal_attribute::kTermLength) == 0.0f) return kExpireRow;
    return kSpeculativeRow;
  }

  void mark(int row) {
    for (int r = kSpeculativeRow; r <= kExpireRow; ++r) markBox(session_, r, kBoxColumn, r == row ? 'X' : ' ');
  }

  // nullopt: the page stays (an option period refused, a fault of the drive).
  std::optional<PageMove> choose(int row) {
    mark(row);
    switch (row) {
      case kExpireRow:
        return expire();
      case kOptionRow:
        switch (openOptionPeriod(session_, input_.entry, record_)) {
          case OptionPeriodOutcome::REFUSED:
            return std::nullopt;
          case OptionPeriodOutcome::DRIVE_FAULT:
            draw();
            return std::nullopt;
          case OptionPeriodOutcome::NO_ROOM:
            return PageMove::NO_ROOM;
          case OptionPeriodOutcome::EXISTING_OPTION:
          case OptionPeriodOutcome::NEW_OPTION:
            return PageMove::FIRST_PAGE;
        }
        return std::nullopt;
      default:
        return speculativeRenewals();
    }
  }

  // Saves the record without renewal lengths and option chain; nullopt when
  // a fault of the drive stopped the save, the record is as it was and the
  // page is drawn again.
  std::optional<TenantSaveResult> saveWithoutChain() {
    const TenantRecord before = record_;
    clearRenewalLengths(record_);
    record_.setNextOption(0);
    const TenantSaveResult saved = saveTenantFromPage(session_, input_.entry, record_);
    if (saved.outcome != TenantSaveOutcome::DRIVE_FAULT) return saved;
    record_ = before;
    draw();
    return std::nullopt;
  }

  // The lease ends: no renewals, no option periods; the tenant is saved.
  std::optional<PageMove> expire() {
    const std::vector<int> options = optionRecordsBehind(input_);
    const auto saved = saveWithoutChain();
    if (!saved) return std::nullopt;
    if (!saved->saved()) return PageMove::NO_ROOM;
    freeOptionRecords(input_, options);
    return PageMove::SAVED;
  }

  // A record with option periods gives them up for speculative renewals:
  // the record is saved without its chain, the chain freed, and the record
  // read back.
  std::optional<PageMove> speculativeRenewals() {
    if (session_.state.entry_mode() == mode::UPDATE_ENTRY && record_.nextOption() != 0) {
      const std::vector<int> options = optionRecordsBehind(input_);
      const auto saved = saveWithoutChain();
      if (!saved) return std::nullopt;
      if (!saved->saved()) return PageMove::NO_ROOM;
      freeOptionRecords(input_, options);
      record_ = TenantFile::ofProject(session_).read(saved->record);
    }
    return PageMove::RENEWAL_TERMS;
  }

  TenantInput& input_;
  Session& session_;
  TenantRecord& record_;
};

}  // namespace

PageMove showOptionRenewalPage(TenantInput& input) { return OptionRenewalPage(input).show(); }

}  // namespace lr
