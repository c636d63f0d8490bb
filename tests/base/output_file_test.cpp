// Output files: whole or absent for regular targets, checked direct writes
// for everything else.
#include "base/output_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "base/log.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, sorted.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

unsigned modeOf(const fs::path& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0xFFFF;
}

struct OutputFileTest : ::testing::Test {
  fixtures::TempDir dir{"arbolux-output"};
  fs::path target = fs::path(dir.path()) / "out.json";
};

TEST_F(OutputFileTest, TargetAppearsOnlyWhenCommittedWhole) {
  writeAll(target, "previous");
  {
    OutputFile file(target);
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_TRUE(file.write("new ", 4));
    EXPECT_TRUE(file.write("contents", 8));
    EXPECT_EQ(readAll(target), "previous");
    EXPECT_EQ(names(dir.path()).size(), 2u) << "the temporary lies beside the target";
    ASSERT_TRUE(file.commit()) << file.error();
  }
  EXPECT_EQ(readAll(target), "new contents");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.json"});
}

TEST_F(OutputFileTest, UncommittedOrFailedLeavesTheTargetAsItWas) {
  {
    OutputFile file(target);
    file.write("partial", 7);
  }  // never committed
  EXPECT_TRUE(names(dir.path()).empty());

  writeAll(target, "previous complete file");
  // A file size limit fails the write like a full disk does.
  const std::string result = fixtures::runInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile file(target);
    const std::string block(1024, 'x');
    for (int i = 0; i < 8 && file.write(block.data(), block.size());) ++i;
    return std::string(file.commit() ? "committed" : file.error());
  });
  EXPECT_EQ(result, std::strerror(EFBIG));
  EXPECT_EQ(readAll(target), "previous complete file");
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.json"});
}

TEST_F(OutputFileTest, RemovePendingOutputsTakesTheTemporariesAway) {
  writeAll(target, "previous");
  OutputFile file(target);
  file.write("half", 4);
  removePendingOutputs();
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"out.json"});
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(readAll(target), "previous");
}

TEST_F(OutputFileTest, NewFileGetsTheUmasksModeAnExistingOneKeepsItsOwn) {
  const std::string modes = fixtures::runInChild([&] {
    umask(027);
    OutputFile fresh(target);
    fresh.commit();
    const unsigned created = modeOf(target);
    chmod(target.c_str(), 0604);
    OutputFile again(target);
    again.write("x", 1);
    again.commit();
    return std::to_string(created) + " " + std::to_string(modeOf(target));
  });
  EXPECT_EQ(modes, std::to_string(0640) + " " + std::to_string(0604));
}

TEST_F(OutputFileTest, LinkStaysAndItsTargetIsReplaced) {
  const fs::path real = fs::path(dir.path()) / "real.json";
  writeAll(real, "old");
  fs::create_symlink("real.json", target);
  OutputFile file(target);
  file.write("new", 3);
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_TRUE(fs::is_symlink(target));
  EXPECT_EQ(readAll(real), "new");
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"out.json", "real.json"}));
}

TEST_F(OutputFileTest, FailuresSayWhatTheSystemSays) {
  struct Case {
    fs::path path;
    int error;
  };
  fs::create_directory(fs::path(dir.path()) / "folder");
  const Case cases[] = {
      {fs::path(dir.path()) / "missing" / "out.json", ENOENT},
      {fs::path(dir.path()) / "folder", EISDIR},
      {"/dev/full", ENOSPC},
  };
  for (const Case& c : cases) {
    OutputFile file(c.path);
    file.write("x", 1);
    EXPECT_FALSE(file.commit()) << c.path;
    EXPECT_EQ(file.error(), std::strerror(c.error)) << c.path;
  }
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"folder"});
}

TEST_F(OutputFileTest, PipeIsWrittenDirectly) {
  const fs::path fifo = fs::path(dir.path()) / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = readAll(fifo); });
  {
    OutputFile file(fifo);
    EXPECT_TRUE(file.write("through the pipe", 16));
    EXPECT_TRUE(file.commit()) << file.error();
  }
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// Runs body in a child process as nobody when the test runs as root (a
// folder that takes no new names stops only others), with the ending signals
// handled as a scripted run handles them; its exit status, or -1.
int statusAsNobody(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(100);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      std::signal(signal, [](int number) {
        if (holdEndingSignal(number)) return;
        removePendingOutputs();
        _exit(128 + number);
      });
    }
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A writable file in a folder that takes no new names: the new contents are
// made whole in $TMPDIR, then copied over the target, which keeps its mode.
// A signal before the copy leaves the previous file; one that lands while the
// target is being rewritten waits until it is whole; a $TMPDIR that cannot
// take the temporary fails the write. No temporary is left anywhere.
struct InPlaceTest : OutputFileTest {
  fs::path scratch = fs::path(dir.path()) / "scratch";  // the children's TMPDIR
  std::string large = std::string(24 << 20, 'n');

  void SetUp() override {
    fs::create_directory(scratch);
    chmod(scratch.c_str(), 0777);
    writeAll(target, "previous");
    chmod(target.c_str(), 0666);
    chmod(dir.path().c_str(), 0555);
  }
  void TearDown() override { chmod(dir.path().c_str(), 0755); }
  int inChild(const std::function<int()>& body) {
    return statusAsNobody([&] {
      setenv("TMPDIR", scratch.c_str(), 1);
      return body();
    });
  }
};

TEST_F(InPlaceTest, TheTargetIsRewrittenWholeOrLeftAsItWas) {
  EXPECT_EQ(inChild([&] {
              std::string logged;
              setLogSink([&logged](const std::string& message) { logged += message; });
              OutputFile file(target);
              if (!file.write("replaced", 8) || !file.commit()) return 1;
              return logged.find("in place") != std::string::npos ? 0 : 2;
            }),
            0);
  EXPECT_EQ(readAll(target), "replaced");
  EXPECT_EQ(modeOf(target), 0666u);

  // Signalled before the commit: the previous file, nothing left.
  EXPECT_EQ(inChild([&] {
              OutputFile file(target);
              file.write(large.data(), large.size());
              raise(SIGTERM);
              return 0;
            }),
            128 + SIGTERM);
  EXPECT_EQ(readAll(target), "replaced");

  // Signalled once the copy began (the target grew): the signal waits for
  // the end of the copy, and the target is the whole new file.
  EXPECT_EQ(inChild([&] {
              std::atomic<bool> done{false};
              std::thread watcher([&] {
                struct stat status;
                while (!done && (stat(target.c_str(), &status) != 0 || status.st_size <= 8))
                  std::this_thread::yield();
                kill(getpid(), SIGHUP);
              });
              OutputFile file(target);
              file.write(large.data(), large.size());
              const bool committed = file.commit();
              done = true;
              watcher.join();
              return committed ? 0 : 1;
            }),
            128 + SIGHUP);
  EXPECT_TRUE(readAll(target) == large) << "the whole new file";

  // A $TMPDIR that cannot hold the temporary: the reason, the target as it was.
  writeAll(target, "previous");
  EXPECT_EQ(inChild([&] {
              setenv("TMPDIR", (scratch / "missing").c_str(), 1);
              OutputFile file(target);
              file.write("x", 1);
              return !file.commit() && file.error() == std::strerror(ENOENT) ? 0 : 1;
            }),
            0);
  EXPECT_EQ(readAll(target), "previous");
  EXPECT_TRUE(names(scratch).empty());
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"out.json", "scratch"}));
}

}  // namespace
}  // namespace arbolux
