// LRKYV11R: the tenant reorder facility. Puts the tenant file in one of its three sorted orders, or moves a tenant or
// a range of tenants to a new position; any change leaves through the analysis and re-sort, which renumbers the
// tenants and rebuilds the sort lists.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"
#include "tenants/tenant_file.h"
#include "tenants/tenant_save.h"

namespace lr {

namespace {

// Menu rows and choices are tied by row - kMenuFirstRow + 1, so row 7 is choice 1, row 10 is
// kMoveChoice and row 11 is kLeaveChoice. Shifting a row or adding a line means changing these
// constants together.
constexpr int kMenuFirstRow = 7;
constexpr int kMenuLastRow = 11;
constexpr int kBoxColumn = 40;
constexpr int kMoveChoice = 4;
constexpr int kLeaveChoice = 5;
constexpr int kOkRow = 20;
constexpr int kMessageRow = 13;
constexpr int kMessageColumn = 15;
constexpr int kDoneRow = 23;
constexpr int kFieldLength = 3;

// Digits only; an empty entry always returns, since each field gives it a meaning.
constexpr FieldInputRules kFieldRules{CharClass::Digits, {}, true};

constexpr std::string_view kReordered = "The File has been reordered.  press any key to return...";

class TenantReorder {
 public:
  explicit TenantReorder(Session& session)
      : session_(session), state_(session.state), screen_(session.screen()), file_(TenantFile::ofProject(session)) {}

  // Works in two visits. The first shows the menu; a sorted order chosen there is not applied but
  // handed to LRCONVA7 as the chain argument, with return code TO_REORDER. A run entered with that
  // argument skips the menu and applies the list.
  std::string run() {
    capsLockForce(session_);
    // With no tenant or a single one there is no other order, so the program leaves before drawing
    // anything.
    if (tenantCount() < 2) return leave();
    const int argument = state_.chain_argument();
    if (argument >= mode::ORDER_BY_NAME && argument <= mode::ORDER_BY_DATE) {
      // The subtraction turns the mode into a list number: ORDER_BY_NAME gives 0, the next mode 1,
      // and ORDER_BY_DATE the last. The mode values must therefore stay consecutive and in the
      // order of SortList.
      applySortedOrder(static_cast<SortList>(argument - mode::ORDER_BY_NAME));
      return leave();
    }
    header();
    screen_.printAt(10, 8, " After each call to the Reorder facility, the Tenant numbers will");
    screen_.printAt(11, 8, "change (obviously); so PLEASE TAKE CARE if using this recurrently!");
    screen_.printAt(13, 8, "                  Press any key to continue...");
    screen_.bell();
    screen_.bell();
    anyKeyWait(session_);

    for (;;) {
      const int choice = menu();
      if (choice == kLeaveChoice) return leave();
      if (choice == kMoveChoice) {
        // A false result means nothing was moved, and the loop shows the menu again.
        if (move()) return leave();
        continue;
      }
      header();
      screen_.printAt(10, 16, "To insure that the address arrays are current, the");
      screen_.printAt(11, 16, " Analyze and Resort function will now be entered.");
      screen_.printAt(14, 16, "          Press any key to continue...");
      anyKeyWait(session_);
      // Choice 1 becomes ORDER_BY_NAME and choice 3 becomes ORDER_BY_NAME + 2, the inverse of the
      // subtraction made at the start of the run.
      state_.chain_argument() = static_cast<std::int16_t>(choice + mode::ORDER_BY_NAME - 1);
      state_.return_code() = mode::TO_REORDER;
      return "LRCONVA7";
    }
  }

 private:
  // The clamp keeps a count outside the table's range from reaching the iterator arithmetic below,
  // where it would run past the tenant order.
  int tenantCount() const { return std::clamp<int>(state_.tenant_count(), 0, SharedState::kMaxTenants); }

  void header() { screenHeader(session_, "TENANT REORDER FACILITY", 3, 28); }

  int menu() {
    header();
    screen_.printAt(7, 4, "The Tenant File shall be reordered [ ] 1. Alphabetically by Name");
    screen_.printAt(8, 39, "[ ] 2. Alpha-Numerically by Suite Number");
    screen_.printAt(9, 39, "[ ] 3. Chronologically by Opening Date");
    screen_.printAt(10, 36, "or [ ] 4. In an Order of Your Choice");
    screen_.printAt(11, 39, "[ ] Return to Main Tenant Menu");
    promptLine(session_);
    const int row = boxSelect(session_, kMenuFirstRow, kMenuLastRow, kBoxColumn, kMenuFirstRow);
    markBox(session_, row, kBoxColumn);
    return row - kMenuFirstRow + 1;
  }

  bool confirmed() {
    screen_.printAt(kOkRow, 35, "OK? [ ] Yes");
    screen_.printAt(kOkRow + 1, 39, "[ ] No");
    promptLine(session_);
    return confirmBox(session_, kOkRow, kBoxColumn);
  }

  // Sets the flag that leave() reads, so it must be called after every change of the order and not
  // otherwise.
  void reordered() {
    changed_ = true;
    screen_.bell();
    screen_.bell();
    screen_.clearRow(kDoneRow);
    screen_.clearRow(25);
    screen_.printAt(kDoneRow, 13, kReordered);
    anyKeyWait(session_);
  }

  // ------------------------------------------------------- sorted orders

  // The tenant order becomes the chosen sort list, which the analysis has
  // just rebuilt; a list that does not hold exactly the tenants of the order
  // is not applied.
  void applySortedOrder(SortList list) {
    constexpr std::string_view kOrderNames[] = {"Alphabetical ", "Suite number ", "Opening Date "};
    header();
    screen_.printAt(10, 9,
                    "The tenant file order will now be changed to " +
                        std::string(kOrderNames[static_cast<int>(list)]) + "order");
    if (!confirmed()) return;

    const SortListEntries sorted = TenantSortLists(session_.store, file_).entries(list);
    const int n = tenantCount();
    // Tenant t stands at index t of the order, so index 0 is skipped here and in every other range
    // over it.
    std::vector<std::int16_t> current(state_.tenant_order.begin() + 1, state_.tenant_order.begin() + 1 + n);
    std::vector<std::int16_t> listed(sorted.begin(), sorted.begin() + n);
    // Both copies are sorted so that the comparison ignores position but still sees duplicates: an
    // order of 5, 9, 12 against a list of 9, 5, 5 becomes 5, 9, 12 against 5, 5, 9 and is refused.
    std::sort(current.begin(), current.end());
    std::sort(listed.begin(), listed.end());
    // A nonzero entry after the first n would be a record that the order does not have, which the
    // comparison of the first n entries alone would miss.
    const bool restEmpty = std::all_of(sorted.begin() + n, sorted.end(), [](std::int16_t e) { return e == 0; });
    if (current != listed || !restEmpty) {
      screen_.bell();
      screen_.clearRow(25);
      screen_.printAt(kDoneRow, 13, "The sort list does not match the tenant order; the order is unchanged.");
      screen_.printAt(kDoneRow + 1, 13, "Press any key to return...");
      anyKeyWait(session_);
      return;
    }
    // The whole list is copied, including the zeros behind the last tenant, so nothing old is left
    // in that part of the order.
    std::copy(sorted.begin(), sorted.end(), state_.tenant_order.begin() + 1);
    reordered();
  }

  // ------------------------------------------------------------- the move

  // A three-digit field at (row, column) drawn with the shaded fill; nullopt
  // for an empty entry.
  std::optional<int> number(int row, int column) {
    screen_.printAt(row, column, fillField(session_, 0, kFieldLength));
    // Drawing the fill moves the cursor past the field, so it is set back to the first position
    // before input starts.
    screen_.locate(row, column);
    const FieldEntry entry = fieldInput(session_, kFieldLength, 0, CharClass::Digits, kFieldRules);
    if (entry.empty()) return std::nullopt;
    // The field takes digits only and is three long, so the conversion neither fails nor overflows
    // once the empty entry is ruled out.
    return std::stoi(entry.entered());
  }

  // The row is cleared first because a shorter message would leave the tail of a longer one; each
  // caller clears it again after a valid entry.
  void refuse(std::string_view message) {
    screen_.bell();
    screen_.clearRow(kMessageRow);
    screen_.printAt(kMessageRow, kMessageColumn, message);
  }

  // Reads just the header of the record; a tenant number with no record gives an empty name.
  std::string nameOf(int tenant) {
    const auto record = file_.tenantRecord(state_, tenant);
    return record ? file_.readHeader(*record).name() : std::string();
  }

  // True when the order was changed (the program then leaves); false to go
  // back to the menu. An empty first tenant leaves at once.
  bool move() {
    const int n = tenantCount();
    header();
    screen_.printAt(15, 13, "This facility allows the user to change the tenant order");
    screen_.printAt(16, 13, "by moving a tenant or range of tenants to a new location");
    screen_.printAt(17, 13, "on the file.  Enter the tenant number(s) to be moved and");
    screen_.printAt(18, 13, "the new starting number for the first tenant entered....");

    const std::string enter(glyph::kEnter);
    screen_.printAt(8, 13,
                    "Enter First Tenant # to be relocated:" + fillField(session_, 0, kFieldLength) + " (" + enter +
                        " to exit)");
    int first = 0;
    for (;;) {
      const auto typed = number(8, 50);
      // True only ends the program here: changed_ is still false, so leave() goes to the tenant
      // menu and not to the analysis.
      if (!typed) return true;
      if (*typed >= 1 && *typed <= n) {
        first = *typed;
        break;
      }
      refuse(formatTemplate("INVALID TENANT NUMBER (1_-###)", n));
    }
    screen_.clearRow(kMessageRow);

    screen_.printAt(9, 3,
                    "If a range is to be moved, enter last Tenant #:" + fillField(session_, 0, kFieldLength) +
                        " (else " + enter + ")");
    int last = first;
    for (;;) {
      const auto typed = number(9, 50);
      // An empty entry keeps last equal to first, which moves a single tenant.
      if (!typed) break;
      if (*typed >= first && *typed <= n) {
        last = *typed;
        break;
      }
      refuse(formatTemplate("INVALID FINAL NUMBER (###_-###)", first, n));
    }
    screen_.clearRow(kMessageRow);

    // The last position at which the whole range still fits. With 10 tenants and range 3 to 5 this
    // is 3 + 10 - 5 = 8, and the three tenants then take positions 8, 9 and 10.
    const int highestStart = first + n - last;
    screen_.printAt(10, 3, formatTemplate("Enter the new Tenant _# (starting location) for old Tenant _####:", first));
    int start = 0;
    for (;;) {
      const auto typed = number(10, 66);
      // Unlike the two fields before it, this one has no meaning for an empty entry, so it is
      // asked again.
      if (typed && *typed >= 1 && *typed <= highestStart) {
        start = *typed;
        break;
      }
      refuse(formatTemplate("INVALID STARTING NUMBER (1_-###)", highestStart));
    }
    screen_.clearRow(kMessageRow);

    // Starting at its own first number would rebuild the same order, so no analysis is started for
    // it.
    if (start == first) {
      screen_.clearRow(10);
      screen_.printAt(10, 16, "File remains unchanged.  Press any key to return...");
      screen_.bell();
      anyKeyWait(session_);
      return false;
    }

    for (int row = 13; row <= 18; ++row) screen_.clearRow(row);
    int row = 15;
    screen_.printAt(row++, 20, formatTemplate("Tenant _#### &", first, nameOf(first)));
    if (last != first) screen_.printAt(row++, 20, formatTemplate("through Tenant _#### &", last, nameOf(last)));
    screen_.printAt(row, 20, formatTemplate("will be moved to begin at position _####", start));
    if (!confirmed()) return false;

    screen_.printAt(kDoneRow - 1, 13, "Please wait while the Tenant File is being reordered...");
    moveTenants(first, last, start);
    reordered();
    return true;
  }

  // Takes tenants first..last out of the order, closes the gap, and puts
  // them back in their order from position start on.
  void moveTenants(int first, int last, int start) {
    auto& order = state_.tenant_order;
    const auto begin = order.begin() + 1;
    const auto end = begin + tenantCount();
    std::vector<std::int16_t> moved(begin + (first - 1), begin + last);
    std::vector<std::int16_t> rest(begin, begin + (first - 1));
    rest.insert(rest.end(), begin + last, end);
    // The limit on the start makes start - 1 at most the size of the rest, so the largest start
    // inserts at its end.
    rest.insert(rest.begin() + (start - 1), moved.begin(), moved.end());
    std::copy(rest.begin(), rest.end(), begin);
  }

  // The sort argument is replaced on the way out, so a finished request is not carried on. A
  // changed order goes through LRCONVA7 and, by the return code, on to the tenant menu.
  std::string leave() {
    state_.return_code() = mode::TO_TENANT_MENU;
    state_.chain_argument() = mode::NO_ARGUMENT;
    return changed_ ? "LRCONVA7" : "LRKYVT18";
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  TenantFile file_;
  bool changed_ = false;
};

std::string runTenantReorder(Session& session) { return TenantReorder(session).run(); }

const ProgramRegistration kRegistration{"LRKYV11R", &runTenantReorder};

}  // namespace

}  // namespace lr
