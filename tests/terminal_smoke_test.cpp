// Starts the real program in a tmux terminal of 80 x 25 and reads the
// screen back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"

namespace lr {
namespace {

// Starts the program with drive C: in the terminal's folder.
bool startProgram(test::TmuxSession& tmux, const test::TmuxWindow& window = {}) {
  // The folder has to be there before the program starts. An existing folder is no error for
  // create_directories, so the call can be repeated.
  std::filesystem::create_directories(tmux.folder() / "C");
  return tmux.start(std::filesystem::path(LR_BINARY_DIR) / "lr", window);
}

// Must run before startProgram, since the file is looked for at start-up; a test that leaves this
// call out gets the missing-file message instead of the title. The file goes in the terminal's
// folder itself, beside C and not inside it.
void writeConfiguration(const test::TmuxSession& tmux) {
  std::ofstream config(tmux.folder() / "LRCONF12.CON", std::ios::binary);
  config << test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0");
}

TEST(TerminalSmoke, TitleScreenInTmux) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  test::TmuxSession tmux("lrsmoke");
  writeConfiguration(tmux);
  ASSERT_TRUE(startProgram(tmux));
  // The program draws in its own time, so the test waits for a text before it reads the screen.
  // ASSERT ends the test here, as the later checks would mean nothing without the title.
  ASSERT_TRUE(tmux.waitFor("PRESS ANY KEY TO CONTINUE")) << tmux.screen();
  const std::string screen = tmux.screen();
  EXPECT_NE(screen.find("LEASORIA +gold"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2554"), std::string::npos) << "double-line frame corner missing:\n" << screen;
  tmux.keys("Enter");
  EXPECT_TRUE(tmux.waitFor("MAIN MENU")) << tmux.screen();
}

TEST(TerminalSmoke, MissingConfigurationMessage) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  test::TmuxSession tmux("lrsmoke");
  ASSERT_TRUE(startProgram(tmux));
  EXPECT_TRUE(tmux.waitFor("Your configuration file (LRCONF12.CON) was not found on the")) << tmux.screen();
}

TEST(TerminalSmoke, SmallWindowNamesTheSizeNeededAndShowsTheScreenOnceLargeEnough) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  test::TmuxSession tmux("lrsmoke");
  writeConfiguration(tmux);
  ASSERT_TRUE(startProgram(tmux, {.columns = 60, .rows = 20}));
  // The message is wrapped to the window: this part is 59 characters long and " 80" would make 62,
  // more than the 60 columns. The rest therefore stands on the next line and is looked for
  // separately.
  ASSERT_TRUE(tmux.waitFor("The window is 60 x 20 characters. The system needs at least")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("80 x 25: please make the window larger."), std::string::npos) << tmux.screen();
  // A key typed while nothing can be seen does nothing.
  tmux.keys("Enter");
  // One column short of the need, with enough rows, so width alone must keep the message up.
  // Waiting for the new size also shows that the first resize was handled before the second is
  // sent.
  tmux.resize(79, 25);
  ASSERT_TRUE(tmux.waitFor("The window is 79 x 25 characters.")) << tmux.screen();
  tmux.resize(80, 25);
  // Seeing the title here proves that the earlier Enter was dropped: had it been kept, it would
  // have answered this prompt and led on to the main menu.
  ASSERT_TRUE(tmux.waitFor("PRESS ANY KEY TO CONTINUE")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("LEASORIA +gold"), std::string::npos) << tmux.screen();
  tmux.keys("Enter");
  EXPECT_TRUE(tmux.waitFor("MAIN MENU")) << tmux.screen();
}

TEST(TerminalSmoke, TerminalThatCannotPositionTheCursorGetsOneLineAndAFailingExit) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  struct Case {
    std::string environment;
    std::string message;
  };
  // The exit status is part of the text waited for, so a match shows that the program ended with 2
  // and not merely that it complained.
  const Case cases[] = {
      {"TERM=dumb", "lr: terminal type \"dumb\" cannot position the cursor; use one such as xterm\nexit status 2"},
      {"env -u TERM", "lr: TERM is not set: set it to the terminal's type, such as xterm\nexit status 2"},
  };
  for (const Case& c : cases) {
    test::TmuxSession tmux("lrsmoke");
    writeConfiguration(tmux);
    ASSERT_TRUE(startProgram(tmux, {.environment = c.environment}));
    EXPECT_TRUE(tmux.waitFor(c.message)) << c.environment << ":\n" << tmux.screen();
  }
}

}  // namespace
}  // namespace lr
