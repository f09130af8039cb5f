/*
 * Checks the path from the configuration file to the main menu, program by program. LR reads
 * LRCONF12.CON, clears the session and hands over to LRPRES2, which draws the title, waits for a
 * key and leaves a marker in the shared state; LRMENU10 runs only if it finds that marker.
 * `runProgram` runs one program and returns the name of the next, so a test can stop between two
 * steps and look at the session. The title screen is compared cell by cell with a grid worked out
 * separately, and the last tests run the dispatcher that follows those names.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "shared/configuration.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kBlankSequence;

// Fifteen values: two drives, monitor type, columns, lines per page and ten options. The helper
// adds the printer sequences behind them.
std::string defaultLine() { return test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0"); }

TEST(ConfigurationFile, DefaultsWriteTheInstallerLine) {
  EXPECT_EQ(Configuration{}.line(), defaultLine());
}

TEST(ConfigurationFile, ReadsTwentyValuesInOrder) {
  const std::string line = test::configurationLine("\"D:\",\"E:\",0,12,60,1,1,0,1,1,2,0,5,0,312", {"027"});
  // Distinct values in neighbouring places reveal a shift by one: 312 is the fifteenth value and
  // so options[9]. Writing the values out again must give the same line, which also covers the
  // fields not compared one by one.
  const ConfigurationRead read = parseConfiguration(line);
  ASSERT_TRUE(read.values) << read.missing;
  EXPECT_EQ(read.values->system_drive, "D:");
  EXPECT_EQ(read.values->data_drive, "E:");
  EXPECT_EQ(read.values->monitor_type, 0);
  EXPECT_EQ(read.values->lines_per_page, 60);
  EXPECT_EQ(read.values->options[5], 2);
  EXPECT_EQ(read.values->options[9], 312);
  EXPECT_EQ(read.values->printer_sequences[0].substr(0, 4), "027 ");
  EXPECT_EQ(read.values->line(), line);
}

TEST(ConfigurationFile, AShortFileNamesTheMissingValue) {
  // The name given is that of the first value not found: four values are present here, so the
  // fifth is named. An empty file already lacks the first.
  EXPECT_EQ(parseConfiguration("\"C:\",\"C:\",2,10").missing, "the lines per page");
  EXPECT_EQ(parseConfiguration("").missing, "the system drive");
  EXPECT_EQ(parseConfiguration("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0,\"" + kBlankSequence + "\"").missing,
            "printer sequence 2");
}

struct StartUp : ::testing::Test {
  test::TestMachine m;
};

TEST_F(StartUp, WithoutConfigurationShowsTheInstallerMessageAndTouchesNothing) {
  // The 77 is a witness: if the store were cleared before the configuration is found, it would be
  // 0 at the end.
  m.session.store.putInt(0, 77);
  EXPECT_EQ(m.runProgram("LR"), kReturnToOperatingSystem);
  EXPECT_EQ(m.row(5), "          Your configuration file (LRCONF12.CON) was not found on the");
  EXPECT_EQ(m.row(6), "          default drive. It is created by giving the command LRINSTAL,");
  EXPECT_EQ(m.row(7), "          which must be done only once prior to running this program.");
  EXPECT_EQ(m.row(8), "          Refer to the manual for help.  You will be returned to DOS.");
  EXPECT_EQ(m.screen.cursorRow(), 20);
  EXPECT_EQ(m.screen.cursorColumn(), 1);
  EXPECT_EQ(m.session.store.getInt(0), 77);
}

TEST_F(StartUp, AShortConfigurationIsReportedInWords) {
  // Three values and a line end: the fourth, the columns per page, is the first one missing.
  m.drives.replaceText("LRCONF12.CON", "\"C:\",\"C:\",2\r\n");
  EXPECT_EQ(m.runProgram("LR"), kReturnToOperatingSystem);
  EXPECT_NE(m.dump().find("the columns per page is missing"), std::string::npos) << m.dump();
}

TEST_F(StartUp, ClearsStateAndStoreAndStartsTheTitleScreen) {
  m.drives.replaceText("LRCONF12.CON", test::configurationLine("\"A:\",\"B:\",1,12,60,1,0,1,0,0,0,1,0,0,21"));
  // The session is made dirty before the run, because on a fresh machine the zeros checked below
  // would prove nothing.
  m.session.state.chain_context.fill(9);
  m.session.state.tenant_order.fill(3);
  m.session.state.project_designator = "AB12";
  for (auto& byte : m.session.store.bytes(ResidentStore::kLowest, ResidentStore::kSize)) byte = 0x5A;
  EXPECT_EQ(m.runProgram("LR"), "LRPRES2");
  const SharedState& s = m.session.state;
  EXPECT_EQ(s.max_tenants, 400);
  EXPECT_EQ(s.system_drive, "A:");
  EXPECT_EQ(s.data_drive, "B:");
  EXPECT_EQ(s.monitor_type, 1);
  EXPECT_EQ(s.columns_per_page, 12);
  EXPECT_EQ(s.config_options[6], 1);
  EXPECT_EQ(s.config_options[9], 21);
  EXPECT_EQ(s.project_designator, "    ");
  for (auto v : s.chain_context) EXPECT_EQ(v, 0);
  for (auto v : s.tenant_order) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.fill_strings[0], "\xB1");
  EXPECT_EQ(s.fill_strings[1], "_");
  EXPECT_EQ(s.printer_sequences[3], kBlankSequence);
  int nonZero = 0;
  // Adds 1 for a byte that is not 0. Since the fill was 0x5A throughout, a skipped range shows up
  // as its length in bytes.
  for (auto byte : m.session.store.bytes(ResidentStore::kLowest, ResidentStore::kSize)) nonZero += byte != 0;
  EXPECT_EQ(nonZero, 0) << "every byte from -32300 to +32299 is 0";
  EXPECT_EQ(m.row(10, 16), "Please wait while the System is initialized.....");
  EXPECT_EQ(m.keyboard.capsLockForced(), 0);  // start-up never forces Caps Lock
}

TEST_F(StartUp, TitleScreenDrawsMarksAndStartsTheMainMenu) {
  // The key is queued before the run because the title screen waits for one; with an empty script
  // the wait would end in an exception.
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  EXPECT_EQ(m.session.state.startup_marker(), 18);
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
  const Screen& s = m.screen;
  // Box-drawing characters of code page 437: 201, 187, 200 and 188 are the double corners, 205 and
  // 186 the double lines.
  EXPECT_EQ(s.cell(2, 2).ch, 201);
  EXPECT_EQ(s.cell(2, 79).ch, 187);
  EXPECT_EQ(s.cell(24, 2).ch, 200);
  EXPECT_EQ(s.cell(24, 79).ch, 188);
  EXPECT_EQ(s.cell(2, 40).ch, 205);
  EXPECT_EQ(s.cell(12, 79).ch, 186);
  EXPECT_EQ(m.row(10, 34, 14), "LEASORIA +gold");
  EXPECT_EQ(m.row(18, 28, 25), "PRESS ANY KEY TO CONTINUE");
  // Bit 7 of a text attribute makes the character blink.
  EXPECT_TRUE(s.cell(18, 28).attr & 0x80);
  // Colour monitor: two drawings, the second puts 201 in the even columns.
  EXPECT_EQ(s.cell(8, 22).ch, 201);
  EXPECT_EQ(s.cell(8, 21).ch, 0);
  EXPECT_EQ(s.cell(13, 58).ch, 201);
  EXPECT_EQ(s.cell(8, 20).ch, 204);
  EXPECT_EQ(s.cell(8, 60).ch, 185);
  EXPECT_EQ(s.cell(7, 30).ch, 203);
  EXPECT_EQ(s.cell(14, 30).ch, 202);
  EXPECT_EQ(s.cell(9, 24).ch, 206);
  EXPECT_EQ(s.cell(9, 30).ch, 202);
  EXPECT_EQ(s.cell(12, 30).ch, 203);
  EXPECT_EQ(s.cell(11, 24).ch, 185);
  EXPECT_EQ(s.cell(11, 56).ch, 204);
  EXPECT_EQ(s.cell(21, 14).ch, 218);
  EXPECT_EQ(s.cell(23, 67).ch, 217);
  EXPECT_EQ(s.cell(22, 67).ch, 179);
  EXPECT_EQ(s.attribute(), 0x1F);  // bright white on blue after the key
  EXPECT_EQ(s.border(), 9);
}

TEST_F(StartUp, BlackAndWhiteTitleIsDrawnOnceWithoutColours) {
  // Set directly because LR, which would read it from the configuration, is not run here. Type 1
  // must leave the colours alone, so the attribute is noted before the program starts.
  m.session.state.monitor_type = 1;
  const std::uint8_t before = m.screen.attribute();
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  EXPECT_EQ(m.screen.cell(8, 21).ch, 201);  // one drawing: the odd columns
  EXPECT_EQ(m.screen.cell(8, 22).ch, 0);
  EXPECT_EQ(m.screen.attribute(), before);
  EXPECT_EQ(m.row(10, 34, 14), "LEASORIA +gold");
}

TEST(StartUpMarker, MainMenuRefusesToRunWithoutTheTitleScreen) {
  // The neighbours of 18 and its negative show that the menu tests for exactly this value, not for
  // a minimum or for non-zero.
  for (int marker : {0, 1, 17, 19, -18}) {
    test::TestMachine m;
    m.session.state.startup_marker() = static_cast<std::int16_t>(marker);
    m.screen.printAt(5, 5, "left over");
    m.screen.printAt(25, 1, "and here");
    EXPECT_EQ(m.runProgram("LRMENU10"), kReturnToOperatingSystem) << marker;
    // A blank screen comes out as 25 empty lines. The text put on rows 5 and 25 beforehand shows
    // that the screen is cleared right down to the last row.
    EXPECT_EQ(m.screenText(), std::string(25, '\n')) << "a blank screen for marker " << marker;
    EXPECT_EQ(m.session.state.startup_marker(), marker);
  }
}

TEST(StartUpMarker, FromStartUpThroughTheTitleScreenTheMainMenuRuns) {
  test::TestMachine m;
  m.drives.replaceText("LRCONF12.CON", defaultLine());
  EXPECT_EQ(m.runProgram("LR"), "LRPRES2");
  // LR does not set the marker itself; the title screen must have run in between.
  EXPECT_EQ(m.session.state.startup_marker(), 0);
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  // The one typed key was used by the title screen. Running out of keys here means the menu got
  // past its marker check and is asking for a choice; had it refused, it would have returned
  // normally.
  EXPECT_THROW(m.runProgram("LRMENU10"), KeyScriptExhausted) << "the main menu waits for its choice";
  EXPECT_EQ(m.row(7, 36), "MAIN MENU");
}

// ------------------------------------------------------------ title screen

// The characters of the title screen, worked out from its drawing rules:
// the drawing of pass 1 or 2, with or without the title, and whether the
// box and the key prompt have been drawn yet.
using Grid = std::array<std::array<std::uint8_t, 81>, 26>;  // [row][column], from 1

// Draws in layers, later ones over earlier ones: frame, emblem, inner panel, title, box and
// prompt. The order counts, since the panel overwrites part of the emblem. Row 0 and column 0 are
// filled but not compared.
Grid expectedTitleScreen(int pass, bool withTitle, bool finished) {
  Grid g;
  for (auto& row : g) row.fill(' ');
  // Frame.
  g[2][2] = 201;
  g[2][79] = 187;
  g[24][2] = 200;
  g[24][79] = 188;
  for (int c = 3; c <= 78; ++c) g[2][c] = g[24][c] = 205;
  for (int r = 3; r <= 23; ++r) g[r][2] = g[r][79] = 186;
  // Emblem: pass 1 puts 201 in the odd columns 21..59, pass 2 in the even ones.
  for (int r = 8; r <= 13; ++r) {
    g[r][20] = 204;
    g[r][60] = 185;
    // True when "odd column" and "pass 1" agree. Pass 1 gives 201 in column 21 and 0 in column 22;
    // pass 2 gives the reverse.
    for (int c = 21; c <= 59; ++c) g[r][c] = (c % 2 == 1) == (pass == 1) ? 201 : 0;
  }
  for (int c = 21; c <= 59; ++c) {
    g[7][c] = 203;
    g[14][c] = 202;
  }
  g[7][20] = 201;
  g[7][60] = 187;
  g[14][20] = 200;
  g[14][60] = 188;
  // Inner panel.
  for (int r = 9; r <= 12; ++r) {
    g[r][24] = 185;
    g[r][56] = 204;
    for (int c = 25; c <= 55; ++c) g[r][c] = ' ';
  }
  // These junctions replace the 185 and 204 just set at the panel's corners, so they must come
  // after that loop.
  g[9][24] = g[9][56] = g[12][24] = g[12][56] = 206;
  for (int c = 25; c <= 55; ++c) {
    g[9][c] = 202;
    g[12][c] = 203;
  }
  if (withTitle) {
    const std::string title = "LEASORIA +gold";
    for (std::size_t i = 0; i < title.size(); ++i) g[10][34 + i] = static_cast<std::uint8_t>(title[i]);
  }
  if (finished) {
    for (int c = 15; c <= 66; ++c) g[21][c] = g[23][c] = 196;
    g[22][14] = g[22][67] = 179;
    g[21][14] = 218;
    g[21][67] = 191;
    g[23][14] = 192;
    g[23][67] = 217;
    const std::string prompt = "PRESS ANY KEY TO CONTINUE";
    for (std::size_t i = 0; i < prompt.size(); ++i) g[18][28 + i] = static_cast<std::uint8_t>(prompt[i]);
  }
  return g;
}

// The prompt's 25 characters fill columns 28 to 52 of row 18. They have an attribute of their own
// because they blink.
bool isPromptCell(int row, int column) { return row == 18 && column >= 28 && column < 28 + 25; }

// Every cell of a screen against the expected characters and attributes.
void expectScreen(const std::function<Cell(int, int)>& cellAt, const Grid& chars, std::uint8_t attribute,
                  std::uint8_t promptAttribute, const std::string& what) {
  // Details are given for the first five wrong cells, as one shifted drawing could spoil hundreds;
  // the total is reported at the end.
  int wrong = 0;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const Cell cell = cellAt(r, c);
      const std::uint8_t attr = isPromptCell(r, c) ? promptAttribute : attribute;
      if (cell.ch != chars[r][c] || cell.attr != attr) {
        if (++wrong <= 5) {
          ADD_FAILURE() << what << ": cell (" << r << ", " << c << ") holds " << int{cell.ch} << " attr " << int{cell.attr}
                        << ", expected " << int{chars[r][c]} << " attr " << int{attr};
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

// Keeps what the screen showed each time it was shown.
struct RecordingDisplay : Display {
  struct Shown {
    std::array<Cell, Screen::kRows * Screen::kColumns> cells;
    int border;
  };
  std::vector<Shown> shown;
  void show(const Screen& screen) override {
    Shown s{};
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kColumns; ++c) s.cells[(r - 1) * Screen::kColumns + (c - 1)] = screen.cell(r, c);
    }
    s.border = screen.border();
    shown.push_back(s);
  }
  void bell() override {}
};

TEST_F(StartUp, TitleScreenOnAColourMonitorIsDrawnTwice) {
  RecordingDisplay display;
  m.screen.attach(&display);
  std::vector<Cell> waitedOn;
  // Called while the program waits for its key, the one moment when the finished title can be seen
  // from outside. Cells are appended, so exactly 2000 (25 x 80) also proves that there was a
  // single wait.
  m.keyboard.atWait = [&] {
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kColumns; ++c) waitedOn.push_back(m.screen.cell(r, c));
    }
  };
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  // The display is a local of this test while the machine belongs to the fixture and outlives it,
  // so it is detached before it goes away.
  m.screen.attach(nullptr);

  // The first drawing, shown before the colours change: white (7) on blue
  // (1), black border, no title.
  ASSERT_EQ(display.shown.size(), 1u);
  const auto& first = display.shown[0];
  expectScreen([&](int r, int c) { return first.cells[(r - 1) * Screen::kColumns + (c - 1)]; },
               expectedTitleScreen(1, false, false), 0x17, 0x17, "first drawing");
  EXPECT_EQ(first.border, 0);
  // The screen the key is waited on: the second drawing in bright white (15)
  // on blue with the title, the box and the blinking prompt.
  ASSERT_EQ(waitedOn.size(), 2000u);
  // The prompt's 0x9F is the bright white on blue 0x1F with the blink bit 0x80 added.
  expectScreen([&](int r, int c) { return waitedOn[static_cast<std::size_t>((r - 1) * Screen::kColumns + (c - 1))]; },
               expectedTitleScreen(2, true, true), 0x1F, 0x9F, "second drawing");
  EXPECT_EQ(m.screen.attribute(), 0x1F);
  EXPECT_EQ(m.screen.border(), 9);
  EXPECT_EQ(m.session.state.startup_marker(), mode::STARTUP_COMPLETE);
}

TEST_F(StartUp, TitleScreenOnABlackAndWhiteMonitorIsDrawnOnceWithItsColoursUnchanged) {
  m.session.state.monitor_type = 1;
  // Fixes a known starting attribute, 0x07, so that the expected values are exact: 0x07 everywhere
  // and 0x87 for the blinking prompt.
  m.screen.setColor(7, 0);
  RecordingDisplay display;
  m.screen.attach(&display);
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  m.screen.attach(nullptr);
  EXPECT_TRUE(display.shown.empty()) << "no first drawing is shown";
  expectScreen([&](int r, int c) { return m.screen.cell(r, c); }, expectedTitleScreen(1, true, true), 0x07, 0x87,
               "black and white drawing");
  EXPECT_EQ(m.screen.attribute(), 0x07);
  EXPECT_EQ(m.screen.border(), 0);
  EXPECT_EQ(m.session.state.startup_marker(), mode::STARTUP_COMPLETE);
}

TEST(Dispatcher, UnknownProgramShowsNoticeAndReturnsToItsCaller) {
  test::TestMachine m;
  m.drives.replaceText("LRCONF12.CON", defaultLine());
  // The registered function captures nothing and lives as long as the process, so its counter has
  // to be static. The separate assignment resets it if the test is run again in the same process,
  // when the initialiser would not.
  static int titleRuns = 0;
  titleRuns = 0;
  // LR -> LRPRES2 -> LRMENU10; a program asking for an unknown one gets control back.
  static const ProgramRegistration probe{"ZZPROBE", [](Session&) -> std::string {
                                           return ++titleRuns == 1 ? "ZZNOTYET" : kReturnToOperatingSystem;
                                         }};
  m.type("x");
  // The first run of the probe asks for a name that is not registered; the dispatcher shows its
  // notice and starts the probe again, which then ends the chain. That makes two runs and a result
  // of 0.
  EXPECT_EQ(runPrograms(m.session, "C:ZZPROBE"), 0);
  EXPECT_EQ(titleRuns, 2);
  EXPECT_NE(m.dump().find("ZZNOTYET is not available yet"), std::string::npos);
}

TEST(Dispatcher, ProgramNamesLoseDriveAndPadding) {
  // Removes a leading drive and trailing blanks; a name with neither comes back unchanged.
  EXPECT_EQ(programName("C:LRMENU10"), "LRMENU10");
  EXPECT_EQ(programName("C:LRCOMP  "), "LRCOMP");
  EXPECT_EQ(programName("LRPRES2"), "LRPRES2");
}

}  // namespace
}  // namespace lr
