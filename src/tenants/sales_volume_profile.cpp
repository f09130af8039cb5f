// LRSVOPT1: the sales volume profile. Shows and edits the twelve relative monthly volumes that spread a retail
// tenant's annual sales over the months, with each month's percent of the annual sales.
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>

#include "shared/store_map.h"
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"
#include "shared/text_format.h"

namespace lr {

namespace {

constexpr int kMonths = 12;
constexpr int kFirstMonthRow = 8;  // January; December on row 19
constexpr int kTotalsRow = 21;
constexpr int kTotalColumn = 51;
constexpr int kValueColumn = 43;   // where the value template starts
constexpr int kFieldColumn = 52;
constexpr int kFieldLength = 5;
constexpr int kMessageRow = 23;
constexpr int kInstructionColumn = 14;

// The largest volume the five-character field holds as digits.
constexpr float kLargestVolume = 99999.0F;

constexpr std::array<std::string_view, kMonths> kMonthNames{
    "January   ", "February  ", "March     ", "April     ", "May       ", "June      ",
    "July      ", "August    ", "September ", "October   ", "November  ", "December  ",
};

constexpr std::string_view kPercentTemplate = "   ###.###%";
constexpr std::string_view kValueTemplate = "        ####.#";
constexpr std::string_view kTotalTemplate = "####.#";

constexpr std::string_view kRangeMessage = "Enter a relative volume from 0 to 99999";
constexpr std::string_view kNegativeMessage = "A relative volume below 0 cannot be saved; enter 0 or more";
constexpr std::string_view kZeroTotalMessage = "The twelve volumes total 0; enter a volume above 0 to save";

// The field accepts every printable character; the text is read as a number.
constexpr FieldInputRules kFieldRules{CharClass::Printable, {}, false};

enum class InputEnd { Entered, SaveAndReturn, ReturnWithoutChanges };

class SalesVolumeProfile {
 public:
  explicit SalesVolumeProfile(Session& session) : session_(session), state_(session.state), screen_(session.screen()) {}

  std::string run() {
    capsLockForce(session_);
    readProfile();
    drawScreen();
    for (;;) {
      for (int month = 1; month <= kMonths;) {
        switch (enterMonth(month)) {
          case InputEnd::Entered:
            ++month;
            break;
          case InputEnd::ReturnWithoutChanges:
            return "LRKYVT18";
          case InputEnd::SaveAndReturn:
            if (saveable()) {
              saveProfile();
              return "LRKYVT18";
            }
            break;  // the same month again
        }
      }
      // After December the percentages follow the new volumes.
      drawTable();
      if (total() == 0.0F) showMessage(kZeroTotalMessage);
    }
  }

 private:
  // The stored volumes; a profile that totals 0 (none entered yet) is shown
  // as the even profile.
  void readProfile() {
    for (int month = 1; month <= kMonths; ++month) {
      const float value = session_.store.get(store_map::element(store_map::kSalesVolumeProfile, month));
      volumes_[static_cast<std::size_t>(month - 1)] = std::isfinite(value) ? value : 0.0F;
    }
    if (total() == 0.0F) volumes_.fill(1.0F);
  }

  void saveProfile() {
    for (int month = 1; month <= kMonths; ++month) {
      session_.store.put(store_map::element(store_map::kSalesVolumeProfile, month), volume(month));
    }
    state_.continuation_code() = mode::CONFORM_THEN_MAIN_MENU;
    state_.recompute_flag() = 1;
  }

  // A profile is kept only when no volume is negative and the volumes do not
  // total 0, so that every month's share is defined.
  bool saveable() {
    for (int month = 1; month <= kMonths; ++month) {
      if (volume(month) < 0.0F) {
        showMessage(kNegativeMessage);
        return false;
      }
    }
    if (total() == 0.0F) {
      showMessage(kZeroTotalMessage);
      return false;
    }
    return true;
  }

  float volume(int month) const { return volumes_[static_cast<std::size_t>(month - 1)]; }
  float total() const { return std::accumulate(volumes_.begin(), volumes_.end(), 0.0F); }

  void drawScreen() {
    screenHeader(session_, "SALES VOLUME PROFILE", 2, 30);
    screen_.printAt(5, 1, "                                   Percent of     Relative");
    screen_.printAt(6, 1, "                       Month      Annual Sales     Volume");
    screen_.printAt(7, 1, "                     ---------    ------------    --------");
    screen_.printAt(20, 1, "                                    ------        ------");
    screen_.printAt(22, 1, "                                    ======        ======");
    screen_.printAt(24, kInstructionColumn,
                    "Enter each month's relative volume, bypassing with " + std::string(glyph::kEnter));
    screen_.printAt(25, kInstructionColumn, "[F9]=Return with changes   [F10]=Return without changes");
    drawTable();
  }

  // The twelve month rows with their percent of the total, and the total.
  void drawTable() {
    const float sum = total();
    for (int month = 1; month <= kMonths; ++month) {
      const float percent = sum == 0.0F ? 0.0F : volume(month) * 100.0F / sum;
      screen_.printAt(monthRow(month), 1,
                      std::string(21, ' ') + std::string(kMonthNames[static_cast<std::size_t>(month - 1)]) +
                          formatTemplate(kPercentTemplate, percent) + formatTemplate(kValueTemplate, volume(month)));
    }
    screen_.printAt(kTotalsRow, 1,
                    "                       Totals       100.0%        " + formatTemplate(kTotalTemplate, sum));
  }

  static int monthRow(int month) { return kFirstMonthRow + month - 1; }

  void showValue(int month) {
    screen_.printAt(monthRow(month), kValueColumn, formatTemplate(kValueTemplate, volume(month)));
  }

  void showMessage(std::string_view text) {
    screen_.bell();
    screen_.clearRow(kMessageRow);
    screen_.printAt(kMessageRow, kInstructionColumn, text);
  }

  // One month's field: the shown value stays until the user types over it;
  // an empty entry keeps it, F9 and F10 end the input. A value out of range
  // is refused and the field asked again.
  InputEnd enterMonth(int month) {
    for (;;) {
      InputEnd end = InputEnd::Entered;
      FieldInputContext context;
      context.keyTrap = [&end](const Key& key) {
        if (key.isScan(keys::kF9)) {
          end = InputEnd::SaveAndReturn;
          return true;
        }
        if (key.isScan(keys::kF10)) {
          end = InputEnd::ReturnWithoutChanges;
          return true;
        }
        return false;
      };
      screen_.locate(monthRow(month), kFieldColumn);
      const FieldEntry entry = fieldInput(session_, kFieldLength, 1, CharClass::ProgramDefined, kFieldRules, context);
      // Whatever was typed is dropped by F9 and F10; the value shown is the one kept.
      showValue(month);
      if (end != InputEnd::Entered || entry.empty()) return end;

      const double typed = readNumber(entry.entered());
      if (!(typed >= 0.0 && typed <= kLargestVolume)) {
        showMessage(kRangeMessage);
        continue;
      }
      volumes_[static_cast<std::size_t>(month - 1)] = static_cast<float>(typed) + 0.0F;  // never -0
      showValue(month);
      screen_.printAt(kTotalsRow, kTotalColumn, formatTemplate(kTotalTemplate, total()));
      screen_.clearRow(kMessageRow);
      return InputEnd::Entered;
    }
  }

  Session& session_;
  SharedState& state_;
  Screen& screen_;
  std::array<float, kMonths> volumes_{};
};

std::string runSalesVolumeProfile(Session& session) { return SalesVolumeProfile(session).run(); }

const ProgramRegistration kRegistration{"LRSVOPT1", &runSalesVolumeProfile};

}  // namespace

}  // namespace lr
