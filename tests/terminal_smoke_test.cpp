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
bool startProgram(test::TmuxSession& tmux) {
  std::filesystem::create_directories(tmux.folder() / "C");
  return tmux.start(std::filesystem::path(LR_BINARY_DIR) / "lr");
}

TEST(TerminalSmoke, TitleScreenInTmux) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  test::TmuxSession tmux("lrsmoke");
  {
    std::ofstream config(tmux.folder() / "LRCONF12.CON", std::ios::binary);
    config << test::configurationLine("\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0");
  }
  ASSERT_TRUE(startProgram(tmux));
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

}  // namespace
}  // namespace lr
