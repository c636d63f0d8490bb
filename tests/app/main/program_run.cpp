/*
 * Builds one shell command for the program and runs it in either of two ways: to its end through
 * system(), or in a forked child that the caller can signal and wait for. Both ways send output to
 * the same two files in scratch and turn a wait status into an Outcome through the same helper.
 * Each start truncates those files, so two programs that run at once need separate scratch
 * folders.
 */
#include "tests/app/main/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/app/main/x_session.h"

namespace arbolux::programs {

namespace {

std::string commandLine(const fs::path& cwd, const std::string& args, const fs::path& scratch,
                        const std::string& prefix) {
  using e2e::quoted;
  // exec puts the program in the shell's place, so the pid kept by Started is the program's own
  // and signals reach it directly. A statement in prefix must bring its own semicolon, or exec
  // would become one of its arguments.
  return "cd " + quoted(cwd) + " || exit 126; " + prefix + " exec " + quoted(ARBOLUX_BINARY) + " " +
         args + " >" + quoted(scratch / "stdout.txt") + " 2>" + quoted(scratch / "stderr.txt") +
         " </dev/null";
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // After exec no shell is left to translate a death by signal, so it is done here: SIGKILL, 9,
  // gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string assetsDir() {
  const char* env = std::getenv("ARBOLUX_ASSETS");
  return env && *env ? env : ARBOLUX_SOURCE_DIR "/assets";
}

Outcome run(const fs::path& cwd, const std::string& args, const fs::path& scratch,
            const std::string& prefix) {
  const int status = std::system(commandLine(cwd, args, scratch, prefix).c_str());
  Outcome result;
  result.exitCode = exitCodeOf(status);
  result.out = readAll(scratch / "stdout.txt");
  result.err = readAll(scratch / "stderr.txt");
  return result;
}

Started::Started(const fs::path& cwd, const std::string& args, const fs::path& scratch,
                 const std::string& prefix)
    : scratch_(scratch) {
  const std::string command = commandLine(cwd, args, scratch, prefix);
  pid_ = fork();
  if (pid_ == 0) {
    // A signal ignored here (a background job of a script) would stay ignored.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

Started::~Started() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void Started::signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

Outcome Started::wait() {
  Outcome result;
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) result.exitCode = exitCodeOf(status);
  // The pid is reaped and the system may give it to another process; -1 keeps signal() and the
  // destructor from hitting that one.
  pid_ = -1;
  result.out = readAll(scratch_ / "stdout.txt");
  result.err = readAll(scratch_ / "stderr.txt");
  return result;
}

bool Started::waitForErr(const std::string& text, std::chrono::seconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    if (err().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace arbolux::programs
