/*
 * Delivers printer bytes to a file, to the standard input of a spawned command or to a string in
 * memory, and reports failures as DosError. A command printer starts its child at the first send
 * of a job and keeps the pipe open across sends until finish, which closes it and collects the
 * exit status; the next send starts a new child. printerFromEnvironment chooses between the file
 * and the command.
 */
#include "platform/printer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos_error.h"

extern char** environ;

namespace lr {

void FilePrinter::send(std::string_view bytes) {
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (!out) throw DosError(dos::kDeviceTimeout, "printer file " + path_.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw DosError(dos::kDeviceFault, "printer file " + path_.string());
}

CommandPrinter::~CommandPrinter() {
  try {
    finish();
  } catch (...) {
  }
}

void CommandPrinter::send(std::string_view bytes) {
  if (arguments_.empty()) throw DosError(dos::kDeviceTimeout, "printer command");
  if (!pipe_) {
    int fds[2];
    if (pipe(fds) != 0) throw DosError(dos::kDeviceTimeout, "printer command");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // The child must not keep the write end: it would hold its own input open and not see the end
    // of the job.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (auto& a : arguments_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
      close(fds[1]);
      throw DosError(dos::kDeviceTimeout, "printer command " + arguments_[0]);
    }
    // With SIGPIPE ignored, for the whole process, a command that quits early makes the write fail
    // instead of killing the program.
    signal(SIGPIPE, SIG_IGN);
    child_ = pid;
    pipe_ = fdopen(fds[1], "wb");
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), pipe_) != bytes.size() || std::fflush(pipe_) != 0) {
    finish();
    throw DosError(dos::kDeviceFault, "printer command " + arguments_[0]);
  }
}

void CommandPrinter::finish() {
  if (!pipe_) return;
  // Closing comes before waitpid: it ends the command's input, and waiting first could block
  // forever.
  std::fclose(pipe_);
  pipe_ = nullptr;
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw DosError(dos::kDeviceFault, "printer command");
}

void MemoryPrinter::send(std::string_view bytes) {
  ++sends_;
  if (failure_) throw DosError(failure_, "printer");
  if (auto it = sendFailures_.find(sends_); it != sendFailures_.end()) throw DosError(it->second, "printer");
  bytes_.append(bytes);
}

std::unique_ptr<Printer> printerFromEnvironment(const std::filesystem::path& workspace) {
  const char* setting = std::getenv("LR_PRINTER");
  if (!setting || !*setting) return std::make_unique<FilePrinter>(workspace / "LPT1.PRN");
  std::string value(setting);
  if (value[0] == '|') {
    // Split at white space, with no meaning for quotes: "|lpr -P a" gives lpr, -P and a. A bare
    // "|" gives no arguments, which send refuses.
    std::istringstream words(value.substr(1));
    std::vector<std::string> arguments;
    for (std::string word; words >> word;) arguments.push_back(word);
    return std::make_unique<CommandPrinter>(std::move(arguments));
  }
  return std::make_unique<FilePrinter>(value);
}

}  // namespace lr
