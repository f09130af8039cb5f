// LRKYV09: the tenant prologue. Asks the units of minimum rents and sales volumes, the compounding of market rents
// and whether renewal downtime is conditional, then saves the project arrays into the background file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "background/background_file.h"
#include "platform/dos_error.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "tenants/tenant_save.h"

namespace lr {

namespace {

constexpr int kBoxColumn = 23;
constexpr int kLabelColumn = kBoxColumn - 1;  // the "[" of each box line

constexpr int kMinRentFirstRow = 6;
constexpr int kSalesFirstRow = 10;
constexpr int kCompoundingFirstRow = 15;
constexpr int kDowntimeFirstRow = 19;

constexpr int kMessageRow = 22;

constexpr std::string_view kUnitLines[] = {
    "[ ] - Dollar Per Year Amount",
    "[ ] - Dollar Per Square Foot Per Year",
    "[ ] - Dollar Per Square Foot Per Month",
};

// One question: its box lines from firstRow on; the answer is the chosen row
// minus firstRow plus `base`.
struct Question {
  int firstRow;
  int choices;
  int base;
};

constexpr Question kMinRentUnit{kMinRentFirstRow, 3, 1};
constexpr Question kSalesVolumeUnit{kSalesFirstRow, 3, 1};
constexpr Question kCompounding{kCompoundingFirstRow, 2, 0};
constexpr Question kDowntime{kDowntimeFirstRow, 2, 0};

class TenantPrologue {
 public:
  explicit TenantPrologue(Session& session) : session_(session), state_(session.state), screen_(session.screen()) {}

  std::string run() {
    capsLockForce(session_);
    const bool update = state_.min_rent_unit() != 0 && state_.sales_volume_unit() != 0;
    if (update) {
      // Answers already given are read again under the new settings.
      state_.recompute_flag() = 1;
      state_.entry_mode() = mode::UPDATE_ENTRY;
    } else {
      state_.entry_mode() = mode::FIRST_ENTRY;
    }

    drawScreen(update);
    // Only an update shows the stored units; the other two settings always show theirs.
    state_.min_rent_unit() = ask(kMinRentUnit, update ? currentAnswer(kMinRentUnit, state_.min_rent_unit()) : std::nullopt);
    state_.sales_volume_unit() =
        ask(kSalesVolumeUnit, update ? currentAnswer(kSalesVolumeUnit, state_.sales_volume_unit()) : std::nullopt);
    state_.market_rent_compounding() =
        ask(kCompounding, currentAnswer(kCompounding, state_.market_rent_compounding()));
    state_.downtime_conditional() = ask(kDowntime, currentAnswer(kDowntime, state_.downtime_conditional()));

    saveProjectArrays();

    state_.chain_argument() = mode::NO_ARGUMENT;
    // A first run goes on to the classification codes.
    return update ? "LRKYVT18" : "LRKYV10";
  }

 private:
  void drawScreen(bool update) {
    screenHeader(session_, "TENANT PROLOGUE", 4, 32);
    if (update) screen_.printAt(24, 5, "WARNING:  Updates will cause data already entered to be reinterpreted!");

    // Both labels stand at column 4, left of their boxes: further right the
    // first label would lie under the item of its row (columns 22 to 49).
    screen_.printAt(kMinRentFirstRow, 4, "Minimum Rents:");
    screen_.printAt(kSalesFirstRow, 4, "Sales Volumes:");
    for (int i = 0; i < 3; ++i) {
      screen_.printAt(kMinRentFirstRow + i, kLabelColumn, kUnitLines[i]);
      screen_.printAt(kSalesFirstRow + i, kLabelColumn, kUnitLines[i]);
    }

    screen_.printAt(kCompoundingFirstRow - 1, 10, "Will Market Rents be compounded:");
    screen_.printAt(kCompoundingFirstRow, kLabelColumn, "[ ] Annually (one rate per year)");
    screen_.printAt(kCompoundingFirstRow + 1, kLabelColumn, "[ ] Monthly within a year");

    screen_.printAt(kDowntimeFirstRow - 1, 10, "Will renewal downtime and reletting expenses be:");
    screen_.printAt(kDowntimeFirstRow, kLabelColumn, "[ ] Unconditional");
    screen_.printAt(kDowntimeFirstRow + 1, kLabelColumn, "[ ] Conditional on going to Market");
  }

  // The row of a stored answer, when it is one of the question's choices.
  static std::optional<int> currentAnswer(const Question& question, int value) {
    const int index = value - question.base;
    if (index < 0 || index >= question.choices) return std::nullopt;
    return question.firstRow + index;
  }

  // Marks the current answer, lets the user choose with the arrows and
  // Enter, and moves the "X" to the chosen box.
  std::int16_t ask(const Question& question, std::optional<int> markedRow) {
    const int lastRow = question.firstRow + question.choices - 1;
    if (markedRow) markBox(session_, *markedRow, kBoxColumn);
    promptLine(session_);
    const int row = boxSelect(session_, question.firstRow, lastRow, kBoxColumn, markedRow.value_or(question.firstRow));
    if (markedRow && *markedRow != row) markBox(session_, *markedRow, kBoxColumn, ' ');
    markBox(session_, row, kBoxColumn);
    return static_cast<std::int16_t>(row - question.firstRow + question.base);
  }

  // The project arrays into the store and the saved part of the shared state
  // into the background file. A failed write keeps everything in the store
  // and the shared state; the next save of the project writes it.
  void saveProjectArrays() {
    try {
      lr::saveProjectArrays(session_);
    } catch (const DosError& error) {
      showWriteFailed(error);
    }
  }

  void showWriteFailed(const DosError& error) {
    for (int row = kMessageRow; row <= 25; ++row) screen_.clearRow(row);
    screen_.bell();
    screen_.printAt(kMessageRow, 5,
                    "ERROR " + std::to_string(error.number()) + " (" + std::string(dosErrorMeaning(error.number())) +
                        ") WHILE WRITING " + background_file::fileName(state_));
    screen_.printAt(kMessageRow + 1, 5, "The prologue is kept in memory; the next save of the project writes it.");
    screen_.printAt(kMessageRow + 2, 5, "Press any key to continue...");
    anyKeyWait(session_);
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
};

std::string runTenantPrologue(Session& session) { return TenantPrologue(session).run(); }

const ProgramRegistration kRegistration{"LRKYV09", &runTenantPrologue};

}  // namespace

}  // namespace lr
