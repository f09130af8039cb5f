#include <gtest/gtest.h>

#include "shared/configuration.h"
#include "test_support.h"

namespace lr {
namespace {

using test::kBlankSequence;

std::string defaultLine() { return test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0"); }

TEST(ConfigurationFile, DefaultsWriteTheInstallerLine) {
  EXPECT_EQ(Configuration{}.line(), defaultLine());
}

TEST(ConfigurationFile, ReadsTwentyValuesInOrder) {
  const std::string line = test::configurationLine("\"D:\",\"E:\",0,12,60,1,1,0,1,1,2,0,5,0,312", {"027"});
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
  EXPECT_EQ(parseConfiguration("\"C:\",\"C:\",2,10").missing, "the lines per page");
  EXPECT_EQ(parseConfiguration("").missing, "the system drive");
  EXPECT_EQ(parseConfiguration("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0,\"" + kBlankSequence + "\"").missing,
            "printer sequence 2");
}

struct StartUp : ::testing::Test {
  test::TestMachine m;
};

TEST_F(StartUp, WithoutConfigurationShowsTheInstallerMessageAndTouchesNothing) {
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
  m.drives.replaceText("LRCONF12.CON", "\"C:\",\"C:\",2\r\n");
  EXPECT_EQ(m.runProgram("LR"), kReturnToOperatingSystem);
  EXPECT_NE(m.dump().find("the columns per page is missing"), std::string::npos) << m.dump();
}

TEST_F(StartUp, ClearsStateAndStoreAndStartsTheTitleScreen) {
  m.drives.replaceText("LRCONF12.CON", test::configurationLine("\"A:\",\"B:\",1,12,60,1,0,1,0,0,0,1,0,0,21"));
  m.session.state.chain_context.fill(9);
  m.session.state.tenant_order.fill(3);
  m.session.state.project_designator = "AB12";
  m.session.store.putInt(-32300, 5);
  m.session.store.putInt(32298, 5);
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
  EXPECT_EQ(m.session.store.getInt(-32300), 0);
  EXPECT_EQ(m.session.store.getInt(32298), 0);
  EXPECT_EQ(m.row(10, 16), "Please wait while the System is initialized.....");
  EXPECT_EQ(m.keyboard.capsLockForced(), 0);  // start-up never forces Caps Lock
}

TEST_F(StartUp, TitleScreenDrawsMarksAndStartsTheMainMenu) {
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  EXPECT_EQ(m.session.state.startup_marker(), 18);
  EXPECT_EQ(m.keyboard.capsLockForced(), 1);
  const Screen& s = m.screen;
  EXPECT_EQ(s.cell(2, 2).ch, 201);
  EXPECT_EQ(s.cell(2, 79).ch, 187);
  EXPECT_EQ(s.cell(24, 2).ch, 200);
  EXPECT_EQ(s.cell(24, 79).ch, 188);
  EXPECT_EQ(s.cell(2, 40).ch, 205);
  EXPECT_EQ(s.cell(12, 79).ch, 186);
  EXPECT_EQ(m.row(10, 34, 14), "LEASORIA +gold");
  EXPECT_EQ(m.row(18, 28, 25), "PRESS ANY KEY TO CONTINUE");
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
  m.session.state.monitor_type = 1;
  const std::uint8_t before = m.screen.attribute();
  m.type("x");
  EXPECT_EQ(m.runProgram("LRPRES2"), "LRMENU10");
  EXPECT_EQ(m.screen.cell(8, 21).ch, 201);  // one drawing: the odd columns
  EXPECT_EQ(m.screen.cell(8, 22).ch, 0);
  EXPECT_EQ(m.screen.attribute(), before);
  EXPECT_EQ(m.row(10, 34, 14), "LEASORIA +gold");
}

TEST_F(StartUp, MainMenuRefusesToRunWithoutTheTitleScreen) {
  m.screen.printAt(5, 5, "left over");
  EXPECT_EQ(m.runProgram("LRMENU10"), kReturnToOperatingSystem);
  EXPECT_EQ(m.row(5), "");
}

TEST(Dispatcher, UnknownProgramShowsNoticeAndReturnsToItsCaller) {
  test::TestMachine m;
  m.drives.replaceText("LRCONF12.CON", defaultLine());
  static int titleRuns = 0;
  titleRuns = 0;
  // LR -> LRPRES2 -> LRMENU10; a program asking for an unknown one gets control back.
  static const ProgramRegistration probe{"ZZPROBE", [](Session&) -> std::string {
                                           return ++titleRuns == 1 ? "ZZNOTYET" : kReturnToOperatingSystem;
                                         }};
  m.type("x");
  EXPECT_EQ(runPrograms(m.session, "C:ZZPROBE"), 0);
  EXPECT_EQ(titleRuns, 2);
  EXPECT_NE(m.dump().find("ZZNOTYET is not available yet"), std::string::npos);
}

TEST(Dispatcher, ProgramNamesLoseDriveAndPadding) {
  EXPECT_EQ(programName("C:LRMENU10"), "LRMENU10");
  EXPECT_EQ(programName("C:LRCOMP  "), "LRCOMP");
  EXPECT_EQ(programName("LRPRES2"), "LRPRES2");
}

}  // namespace
}  // namespace lr
