// The replication of a tenant or a reference tenant into new leasehold tenants.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_menus.h"
#include "shared/value_codes.h"

namespace lr {

namespace {

constexpr int kSourceRow = 7;
constexpr int kOptionWarningRow = 9;
constexpr int kPresentValueWarningRow = 10;
constexpr int kCreatingRow = 14;
constexpr int kYesRow = 16;
constexpr int kConfirmBoxColumn = 36;
// Two digits at most, so a copy number fits both the two-character entry field and the two places
// it has in a replica's name.
constexpr int kMostCopies = 99;
constexpr int kMostMonthsOffset = 24;

// "  How many copies of this Tenant?  ": 1..most, a number above it taken as most.
int askCopies(Session& session, int most, const ReplicationScreen& layout) {
  Screen& screen = session.screen();
  const std::string question = "  How many copies of this Tenant?  ";
  const int fieldColumn = layout.text_column + static_cast<int>(question.size());
  const int row = layout.copies_row;
  screen.printAt(row, layout.text_column, question);
  // The entry field takes two columns from fieldColumn, so the maximum starts after one blank.
  screen.printAt(row, fieldColumn + 3, formatTemplate("(## max)", most));
  FieldInputContext required;
  required.entryMode = mode::FIRST_ENTRY;
  for (;;) {
    // The blanks are painted again on each pass, so a refused entry is wiped before the question
    // is asked once more.
    screen.printAt(row, fieldColumn, fillField(session, 0, 2));
    screen.locate(row, fieldColumn);
    const FieldEntry entry = fieldInput(session, 2, 0, CharClass::Digits, {}, required);
    const int copies = static_cast<int>(readNumber(entry.entered()));
    // With room for 12, an entry of 40 returns 12, while 0 asks again. The caller must pass a most
    // of at least 1, or the result would fall below 1.
    if (copies >= 1) return std::min(copies, most);
  }
}

// "How many months offset for leases? __ (0-24)": empty is 0.
int askMonthsOffset(Session& session, const ReplicationScreen& layout) {
  Screen& screen = session.screen();
  const std::string question = "How many months offset for leases? ";
  const int column = layout.offset_column;
  const int row = layout.offset_row;
  const int fieldColumn = column + static_cast<int>(question.size());
  screen.printAt(row, column, question + fillField(session, 1, 2) + " (0-24)");
  for (;;) {
    screen.printAt(row, fieldColumn, fillField(session, 1, 2));
    screen.locate(row, fieldColumn);
    const FieldEntry entry = fieldInput(session, 2, 1, CharClass::Digits);
    const int months = static_cast<int>(readNumber(entry.entered()));
    // Unlike the number of copies, an offset that is too high is not cut down: 30 is refused and
    // asked again.
    if (months >= 0 && months <= kMostMonthsOffset) return months;
  }
}

// "OK ? [ ] Yes" / "     [ ] No": nullopt on Esc or F10.
std::optional<bool> confirmed(Session& session) {
  Screen& screen = session.screen();
  // Both texts start in column 30, which puts the blank between the brackets in column 36, the
  // column given to chooseYesOrNo.
  screen.printAt(kYesRow, 30, "OK ? [ ] Yes");
  screen.printAt(kYesRow + 1, 30, "     [ ] No");
  return chooseYesOrNo(session, kYesRow, kConfirmBoxColumn);
}

}  // namespace

// Each replacement is as long as what it replaces, so the name keeps its 18 characters. Copy 3 of
// tenant 7 gives "REP 03 OF TEN #7" and two blanks, and copy 12 overwrites the 0 of the pattern as
// well.
std::string replicaName(int copy, const ReplicationSource& source) {
  std::string name = "REP 0  OF         ";
  const std::string n = std::to_string(std::clamp(copy, 0, kMostCopies));
  name.replace(6 - n.size(), n.size(), n);  // right-aligned into positions 5 and 6
  name.replace(10, 5, source.reference ? "REF #" : "TEN #");
  // Three places are left after the #, so a number such as 1234 is cut to 123.
  const std::string m = std::to_string(source.number).substr(0, 3);
  name.replace(15, m.size(), m);
  return name;
}

std::string quickReplicaName(int copy, int tenant) {
  std::string name = "REP 0  OF TEN #   ";
  const std::string n = std::to_string(std::clamp(copy, 0, kMostCopies));
  name.replace(6 - n.size(), n.size(), n);  // ends at position 6
  // The number as signed text: its sign's place (a blank) at position 15.
  const std::string m = (tenant < 0 ? "-" : " ") + std::to_string(std::abs(tenant));
  // At most four characters are written from index 14, the sign's place and three digits, so the
  // length of 18 holds.
  name.replace(14, std::min<std::size_t>(m.size(), 4), m.substr(0, 4));
  return name;
}

// The source is read once, and that one record is then renamed, re-dated and saved for each copy.
// Nothing is saved before all questions are answered, so leaving earlier adds no tenant.
ReplicationOutcome replicateTenant(Session& session, const ReplicationSource& source,
                                   const PlacementChoice& placement, const ReplicationScreen& layout) {
  SharedState& state = session.state;
  Screen& screen = session.screen();
  // With a limit of 200 tenants, 195 entered leave room for 5 copies, and 50 entered leave 150,
  // which is cut to 99.
  const int most = std::min(state.max_tenants - state.tenant_count(), kMostCopies);
  if (most < 1) return ReplicationOutcome::AT_LIMIT;
  auto opened = openTenantRecord(session, source.number, source.reference);
  if (!opened) return ReplicationOutcome::CANCELLED;
  TenantRecord copy = std::move(*opened);

  screenHeader(session, "Tenant Replication", 5, 29);
  screen.printAt(kSourceRow, layout.text_column,
                 std::string("Replicating ") + (source.reference ? "Reference " : "") + "Tenant #" +
                     std::to_string(source.number) + "  " + copy.name());
  if (copy.nextOption() != 0) {
    screen.printAt(kOptionWarningRow, layout.text_column,
                   "WARNING...This Tenant has option periods which will not be Replicated");
    screen.bell();
  }
  if (copy.leaseSingle(lease_single::kLeasePresentValueEntryCount) > 0.0f) {
    screen.printAt(kPresentValueWarningRow, layout.text_column,
                   "WARNING...This Tenant has PV Expenses which will not be Replicated");
    screen.bell();
  }
  // Cleared once, before the loop, so that no copy is saved with these values. The warning above
  // needs the count and has to come before this.
  copy.setLeaseSingle(lease_single::kLeasePresentValueEntryCount, 0.0f);
  copy.setLeaseSingle(lease_single::kLeasePresentValueRecord, 0.0f);
  copy.setLeaseInt(lease_int::kLeasePresentValue, 0);

  const int copies = askCopies(session, most, layout);
  const int monthsOffset = askMonthsOffset(session, layout);
  const auto yes = confirmed(session);
  // An empty answer means the question was left, a false one that No was chosen; the caller is
  // told which.
  if (!yes) return ReplicationOutcome::CANCELLED;
  if (!*yes) return ReplicationOutcome::DECLINED;

  TenantEntryState entry;
  entry.menu_choice = TenantMenuChoice::CREATE;
  entry.tenant_class = TenantClass::LEASEHOLD;
  entry.creation_method = CreationMethod::BY_REPLICATION;
  entry.placement = placement.placement;
  entry.insert_position = placement.insert_position;
  // The dates are read back from the record just saved, so the offset adds up: with 6 months, copy
  // 1 starts 6 months after the source and copy 2 starts 12 months after it.
  for (int n = 1; n <= copies; ++n) {
    copy.setName(layout.name(n, source));
    copy.markChanged();
    // Each copy's lease follows the previous copy's by the offset.
    copy.setLeaseBegin(value_codes::monthsAfter(copy.leaseBegin(), monthsOffset));
    // The end moves by the same offset as the beginning, so the lease keeps its length.
    copy.setLeaseEnd(value_codes::monthsAfter(copy.leaseEnd(), monthsOffset));
    const bool inserting = entry.placement == Placement::INSERT_BEFORE;
    const int number = inserting ? entry.insert_position : state.tenant_count() + 1;
    screen.printAt(kCreatingRow, 19, formatTemplate("Creating Tenant _#### :&", number, copy.name()));
    const TenantSaveResult saved = saveTenant(session, entry, copy);
    if (!saved.saved()) return ReplicationOutcome::NO_ROOM;
    // The copies are not in the sort lists until the re-sort has run.
    state.return_code() = mode::TO_MAIN_MENU;
    state.pending_mode() = mode::RESORT_NEEDED;
    // Three copies inserted before tenant 4 take places 4, 5 and 6. Without this step each copy
    // would go in front of the one before it.
    if (inserting) ++entry.insert_position;
  }
  saveProjectArrays(session);
  return ReplicationOutcome::DONE;
}

}  // namespace lr
