// Starts the real program in a tmux terminal of 80 x 25 and reads the
// screen back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "test_support.h"

namespace lr {
namespace {

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

struct TmuxSession {
  std::string name = "lrsmoke" + std::to_string(::getpid());
  test::TempFolder workspace;

  void start() {
    std::filesystem::create_directories(workspace.path / "C");
    const std::string command = "tmux new-session -d -s " + name + " -x 80 -y 25 'cd " + workspace.path.string() +
                                " && TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8 " + std::string(LR_BINARY_DIR) + "/lr; sleep 30'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string screen() { return run("tmux capture-pane -p -t " + name); }
  void keys(const std::string& keys) { std::system(("tmux send-keys -t " + name + " " + keys).c_str()); }
  // Waits until the screen shows the text, for at most a few seconds.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~TmuxSession() { std::system(("tmux kill-session -t " + name + " 2>/dev/null").c_str()); }
};

TEST(TerminalSmoke, TitleScreenInTmux) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  TmuxSession tmux;
  const std::string blanks(60, ' ');
  {
    std::filesystem::create_directories(tmux.workspace.path);
    std::ofstream config(tmux.workspace.path / "LRCONF12.CON", std::ios::binary);
    config << "\"C:\",\"C:\",2,10,66,0,0,0,0,0,0,0,0,0,0";
    for (int i = 0; i < 5; ++i) config << ",\"" << blanks << "\"";
    config << "\r\n";
  }
  tmux.start();
  ASSERT_TRUE(tmux.waitFor("PRESS ANY KEY TO CONTINUE")) << tmux.screen();
  const std::string screen = tmux.screen();
  EXPECT_NE(screen.find("LEASORIA +gold"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2554"), std::string::npos) << "double-line frame corner missing:\n" << screen;
  tmux.keys("Enter");
  EXPECT_TRUE(tmux.waitFor("MAIN MENU")) << tmux.screen();
}

TEST(TerminalSmoke, MissingConfigurationMessage) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
  TmuxSession tmux;
  tmux.start();
  EXPECT_TRUE(tmux.waitFor("Your configuration file (LRCONF12.CON) was not found on the")) << tmux.screen();
}

}  // namespace
}  // namespace lr
