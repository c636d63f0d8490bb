// The ending signals, each run in a child process of its own: a scripted run
// ends at once and removes its unfinished output; a run in a window closes
// on the first signal and ends on the second.
#include "app/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/command_line.h"
#include "base/output_file.h"
#include "platform/window/shell.h"
#include "tests/support/fixtures.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;

// Runs body in a child that starts with the ending signals at their default
// (the test itself may run with some ignored); its exit status, or -1 when it
// did not exit.
int statusOfChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Signals, ScriptedRunsEndAtOnceAndLeaveTheirTargetsAlone) {
  struct Case {
    Options options;
    int signal;
  };
  Options snapshot, exporting, scanning, frames;
  snapshot.snapshot = "shot.png";
  exporting.exportFile = "tree.json";
  scanning.exportScanFile = "scan.json";
  frames.frames = 10;
  const Case cases[] = {{snapshot, SIGTERM}, {exporting, SIGINT}, {scanning, SIGHUP},
                        {scanning, SIGTERM}, {frames, SIGHUP}};
  for (const Case& c : cases) {
    fixtures::TempDir dir("arbolux-signal");
    const fs::path target = fs::path(dir.path()) / "out";
    std::ofstream(target) << "previous";
    const int status = statusOfChild([&] {
      installSignalHandlers(c.options);
      OutputFile file(target.string());
      file.write("half of it", 10);
      raise(c.signal);
      return 0;  // not reached
    });
    EXPECT_EQ(status, 128 + c.signal) << strsignal(c.signal);
    EXPECT_EQ(readAll(target), "previous");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "the temporary is gone";
  }
}

TEST(Signals, WindowClosesOnTheFirstAndEndsOnTheSecond) {
  const int status = statusOfChild([] {
    installSignalHandlers(Options{});
    raise(SIGTERM);
    if (!closeRequested()) return 1;  // the first only asks the window to close
    raise(SIGINT);
    return 2;  // not reached
  });
  EXPECT_EQ(status, 128 + SIGINT);
}

TEST(Signals, SignalIgnoredAtTheStartStaysIgnored) {
  const int status = statusOfChild([] {
    std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    Options exporting;
    exporting.exportFile = "tree.json";
    installSignalHandlers(exporting);
    raise(SIGHUP);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// Every writer sees a closed pipe and a file size limit as failed writes
// (the reason then said, the temporary removed) instead of dying of SIGPIPE
// or SIGXFSZ.
TEST(Signals, RunsThatWriteFilesSeeClosedPipesAndSizeLimitsAsFailedWrites) {
  Options snapshot, exporting, scanning;
  snapshot.snapshot = "shot.png";
  exporting.exportFile = "-";
  scanning.exportScanFile = "-";
  for (const Options& writer : {snapshot, exporting, scanning}) {
    fixtures::TempDir dir("arbolux-signal");
    const std::string target = dir / "out";
    const int status = statusOfChild([&] {
      installSignalHandlers(writer);
      int fds[2];
      if (pipe(fds) != 0) return 1;
      close(fds[0]);
      OutputFile piped(fds[1]);
      if (piped.write("x", 1) || piped.error() != std::strerror(EPIPE)) return 3;
      const rlimit limit{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
      OutputFile file(target);
      const std::string block(8192, 'x');
      file.write(block.data(), block.size());
      return !file.commit() && file.error() == std::strerror(EFBIG) ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << writer.snapshot << writer.exportFile << writer.exportScanFile;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
  }
}

}  // namespace
}  // namespace arbolux
