// The sales volume profile LRSVOPT1: the table of monthly shares, the input
// of the relative volumes, F9 and F10, and the profiles it refuses to keep.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "test_support.h"

namespace lr {
namespace {

constexpr int kProfileStore = 25638;  // twelve singles, January first
using Profile = std::array<float, 12>;

// A month row: 21 blanks, the month name in 10, "   ###.###%" and "        ####.#".
std::string monthRow(const std::string& name, const std::string& percent, const std::string& value) {
  std::string paddedName = name;
  paddedName.resize(10, ' ');
  return std::string(21, ' ') + paddedName + std::string(11 - 1 - percent.size(), ' ') + percent + "%" +
         std::string(14 - value.size(), ' ') + value;
}

std::string totalsRow(const std::string& total) {
  return "                       Totals       100.0%" + std::string(14 - total.size(), ' ') + total;
}

using test::repeat;

struct SalesVolumeProfileTest : ::testing::Test {
  test::TestMachine m;

  void SetUp() override { m.session.state.project_designator = "AB12"; }

  SharedState& state() { return m.session.state; }
  void storeProfile(const Profile& profile) {
    for (int k = 0; k < 12; ++k) m.session.store.putSingle(kProfileStore + 4 * k, profile[static_cast<std::size_t>(k)]);
  }
  Profile storedProfile() const {
    Profile profile{};
    for (int k = 0; k < 12; ++k) profile[static_cast<std::size_t>(k)] = m.session.store.getSingle(kProfileStore + 4 * k);
    return profile;
  }
  void expectNothingStored(const Profile& before) {
    EXPECT_EQ(storedProfile(), before);
    EXPECT_EQ(state().continuation_code(), mode::NO_CONTINUATION);
    EXPECT_EQ(state().recompute_flag(), 0);
  }
};

TEST_F(SalesVolumeProfileTest, ScreenOfAProjectWithoutProfile) {
  m.type("{F10}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(1), std::string(" LEASORIA +gold") + std::string(51, ' ') + "Project: AB12");
  EXPECT_EQ(m.row(2), std::string(29, ' ') + "SALES VOLUME PROFILE");
  EXPECT_EQ(m.row(5), "                                   Percent of     Relative");
  EXPECT_EQ(m.row(6), "                       Month      Annual Sales     Volume");
  EXPECT_EQ(m.row(7), "                     ---------    ------------    --------");
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  // 1 / 12 of 100 is 8.3333...
  for (int k = 0; k < 12; ++k) EXPECT_EQ(m.row(8 + k), monthRow(names[k], "8.333", "1.0")) << names[k];
  EXPECT_EQ(m.row(20), "                                    ------        ------");
  EXPECT_EQ(m.row(21), totalsRow("12.0"));
  EXPECT_EQ(m.row(22), "                                    ======        ======");
  EXPECT_EQ(m.row(24), "             Enter each month's relative volume, bypassing with \x11\xC4\xD9");
  EXPECT_EQ(m.row(25), "             [F9]=Return with changes   [F10]=Return without changes");
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
  // F10 keeps nothing, not even the even profile shown.
  expectNothingStored(Profile{});
}

// The shares of a stored profile: 3, 1 and ten zeros total 4, so January
// has 75 % and February 25 %; months of 0 stay 0 when kept.
TEST_F(SalesVolumeProfileTest, SharesOfAStoredProfile) {
  const Profile profile{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  storeProfile(profile);
  m.type("{F9}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(8), monthRow("January", "75.000", "3.0"));
  EXPECT_EQ(m.row(9), monthRow("February", "25.000", "1.0"));
  EXPECT_EQ(m.row(10), monthRow("March", "0.000", "0.0"));
  EXPECT_EQ(m.row(19), monthRow("December", "0.000", "0.0"));
  EXPECT_EQ(m.row(21), totalsRow("4.0"));
  EXPECT_EQ(storedProfile(), profile);
  EXPECT_EQ(state().continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  EXPECT_EQ(state().recompute_flag(), 1);
}

// December 2 with the other months at 1: total 13, December 2/13 = 15.385 %,
// the others 1/13 = 7.692 %, shown after the redraw; F9 keeps the weights.
TEST_F(SalesVolumeProfileTest, EnteringDecemberRedrawsShares) {
  m.type(repeat("{ENTER}", 11) + "2{ENTER}" + "{F9}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(8), monthRow("January", "7.692", "1.0"));
  EXPECT_EQ(m.row(18), monthRow("November", "7.692", "1.0"));
  EXPECT_EQ(m.row(19), monthRow("December", "15.385", "2.0"));
  EXPECT_EQ(m.row(21), totalsRow("13.0"));
  EXPECT_EQ(storedProfile(), (Profile{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(state().continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
  EXPECT_EQ(state().recompute_flag(), 1);
}

// A typed value updates the total at once; the shares wait for the redraw
// after December. F10 then leaves the stored profile as it was.
TEST_F(SalesVolumeProfileTest, TotalFollowsEachEntryAndF10DropsChanges) {
  const Profile profile{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  storeProfile(profile);
  m.type("5{ENTER}{ENTER}0.5{ENTER}{F10}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(8), monthRow("January", "8.333", "5.0"));
  EXPECT_EQ(m.row(10), monthRow("March", "8.333", "0.5"));
  // 24 - 2 + 5 - 2 + 0.5
  EXPECT_EQ(m.screen.text(21, 51, 6), "  25.5");
  expectNothingStored(profile);
}

// After December the input starts again at January.
TEST_F(SalesVolumeProfileTest, InputStartsAgainAtJanuary) {
  m.type(repeat("{ENTER}", 12) + "4{ENTER}{F9}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(storedProfile(), (Profile{4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// The field takes any printable character and reads the text as a number:
// "1E2" is 100. What is typed before F9 or F10 without Enter is dropped.
TEST_F(SalesVolumeProfileTest, FieldReadsNumbersAndDropsUnfinishedEntry) {
  struct Case {
    const char* keys;
    float january;
    float february;
  };
  const Case cases[] = {
      {"1E2{ENTER}{F9}", 100.0F, 1.0F},
      {"{ENTER}2.25{ENTER}{F9}", 1.0F, 2.25F},
      {"3{BS}7{ENTER}{F9}", 7.0F, 1.0F},
      {"7{F9}", 1.0F, 1.0F},
      {"{ENTER}88{F9}", 1.0F, 1.0F},
  };
  for (const Case& c : cases) {
    test::TestMachine machine;
    machine.session.state.project_designator = "AB12";
    machine.type(c.keys);
    EXPECT_EQ(machine.runProgram("LRSVOPT1"), "LRKYVT18");
    EXPECT_EQ(machine.session.store.getSingle(kProfileStore), c.january) << c.keys;
    EXPECT_EQ(machine.session.store.getSingle(kProfileStore + 4), c.february) << c.keys;
    EXPECT_EQ(machine.session.store.getSingle(kProfileStore + 44), 1.0F) << c.keys;
  }
}

// A profile whose volumes total 0 is refused: a message, nothing stored,
// and the input goes on until F10 (or a profile that can be kept).
TEST_F(SalesVolumeProfileTest, ZeroTotalIsRefused) {
  const Profile profile{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  storeProfile(profile);
  m.type("0{ENTER}0{ENTER}{F9}");
  m.type("{F10}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(23), "             The twelve volumes total 0; enter a volume above 0 to save");
  EXPECT_EQ(m.screen.text(21, 51, 6), "   0.0");
  expectNothingStored(profile);
}

// Setting every month to 0 shows the refusal at the redraw, with no share
// divided by 0; a later F9 is refused, and a volume above 0 makes it keepable.
TEST_F(SalesVolumeProfileTest, AllMonthsZeroThenCorrected) {
  m.type(repeat("0{ENTER}", 12));
  m.type("{F9}");
  m.type("6{ENTER}{F9}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(9), monthRow("February", "0.000", "0.0"));
  EXPECT_EQ(storedProfile(), (Profile{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.row(23), "") << "the message goes once a volume is accepted";
  EXPECT_EQ(state().continuation_code(), mode::CONFORM_THEN_MAIN_MENU);
}

// A stored profile of all zeros comes back as the even profile.
TEST_F(SalesVolumeProfileTest, ZeroProfileShownEvenNextTime) {
  storeProfile(Profile{});
  m.type("{F9}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(storedProfile(), (Profile{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// A negative or oversized volume is refused as it is typed: the month keeps
// its value and is asked again.
TEST_F(SalesVolumeProfileTest, NegativeOrOversizedVolumeIsRefused) {
  const char* refusedEntries[] = {"-2", "-0.5", "1E+10", "-1E3"};
  for (const char* entry : refusedEntries) {
    test::TestMachine machine;
    machine.session.state.project_designator = "AB12";
    machine.type(std::string(entry) + "{ENTER}{F10}");
    EXPECT_EQ(machine.runProgram("LRSVOPT1"), "LRKYVT18");
    EXPECT_EQ(machine.row(23), "             Enter a relative volume from 0 to 99999") << entry;
    EXPECT_EQ(machine.row(8), monthRow("January", "8.333", "1.0")) << entry;
    EXPECT_EQ(machine.screen.text(21, 51, 6), "  12.0") << entry;
  }
  // After the refusal the same month is asked again and takes a sound value.
  m.type("-2{ENTER}9{ENTER}{F9}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(storedProfile(), (Profile{9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// A stored profile with a negative volume cannot be kept until corrected.
TEST_F(SalesVolumeProfileTest, StoredNegativeVolumeIsRefused) {
  const Profile profile{-1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  storeProfile(profile);
  m.type("{F9}{F10}");
  EXPECT_EQ(m.runProgram("LRSVOPT1"), "LRKYVT18");
  EXPECT_EQ(m.row(23), "             A relative volume below 0 cannot be saved; enter 0 or more");
  expectNothingStored(profile);
}

TEST_F(SalesVolumeProfileTest, KeyboardLeftAloneWhenBypassed) {
  state().bypass_keyboard_control() = 1;
  m.type("{F10}");
  m.runProgram("LRSVOPT1");
  EXPECT_EQ(m.keyboard.capsLockForced(), 0);
}

}  // namespace
}  // namespace lr
