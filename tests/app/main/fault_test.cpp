// The real program under faults: outputs that cannot be written, signals in
// the middle of a run, threads that cannot start, too little memory, names
// with escape codes, and what a scripted run leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/main/program_run.h"
#include "tests/app/main/x_session.h"
#include "tests/support/fixtures.h"

namespace arbolux {
namespace {

namespace fs = std::filesystem;
using e2e::quoted;
using programs::assetsDir;
using programs::Outcome;
using programs::readAll;

constexpr const char* kOffscreen = "unset DISPLAY WAYLAND_DISPLAY;";
constexpr const char* kPrevious = "previous complete file\n";
// Enough beams for the mesh workers (from 20,000) and a scan of some length.
constexpr int64_t kTreeEntries = 25000;

class FaultTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/arbolux-fault-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    out_ = scratch_ / "out";
    fs::create_directory(out_);
  }
  void TearDown() override { fixtures::removeTree(scratch_); }

  Outcome run(const fs::path& cwd, const std::string& args, const std::string& prefix = "") {
    return programs::run(cwd, args, scratch_, prefix);
  }
  // The names in the output folder: the target alone, no temporary beside it.
  std::vector<std::string> outputs() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path target(const std::string& name) {
    const fs::path path = out_ / name;
    std::ofstream(path, std::ios::binary) << kPrevious;
    return path;
  }
  // A generated tree of kTreeEntries, and its export as the program writes it.
  const fs::path& tree() {
    if (tree_.empty()) {
      tree_ = scratch_ / "tree";
      fs::create_directory(tree_);
      fixtures::generateTree(tree_, kTreeEntries);
    }
    return tree_;
  }
  const std::string& treeExport() {
    if (treeExport_.empty()) {
      const Outcome full = run(assetsDir(), "--export - " + quoted(tree()));
      EXPECT_EQ(full.exitCode, 0) << full.err;
      treeExport_ = full.out;
    }
    return treeExport_;
  }

  fs::path scratch_, out_, tree_;
  std::string treeExport_;
};

// A full device or a file size limit (as a full disk does) fails the write:
// status 1, the reason on stderr, the previous file whole and no temporary.
TEST_F(FaultTest, OutputThatCannotBeWrittenEndsWithStatusOne) {
  struct Case {
    std::string args, prefix, reason;
    std::string file;  // the target in the output folder, if any
  };
  const std::string dir = quoted(tree());
  const Case cases[] = {
      {"--frames 2 --snapshot /dev/full", kOffscreen, "No space left on device", ""},
      {"--frames 2 --snapshot {}", std::string(kOffscreen) + " ulimit -f 2;", "File too large",
       "shot.png"},
      {"--export /dev/full " + dir, "", "No space left on device", ""},
      {"--export {} " + dir, "ulimit -f 2;", "File too large", "tree.json"},
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    if (!c.file.empty()) args.replace(args.find("{}"), 2, quoted(target(c.file)));
    const Outcome r = run(assetsDir(), args, c.prefix);
    EXPECT_EQ(r.exitCode, 1) << args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << args << "\n" << r.err;
    if (c.file.empty()) continue;
    EXPECT_TRUE(readAll(out_ / c.file) == kPrevious) << args;
    EXPECT_EQ(outputs(), std::vector<std::string>{c.file}) << args;
    fs::remove(out_ / c.file);
  }
}

TEST_F(FaultTest, SnapshotOfAFailedLoadEndsWithStatusOneAndWritesNothing) {
  const fs::path shot = target("shot.png");
  const Outcome r =
      run(assetsDir(), "--frames 2 --snapshot " + quoted(shot) + " " + quoted(scratch_ / "missing"),
          kOffscreen);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(readAll(shot) == kPrevious);
}

// A scan file with the time of its scan as 0.
std::string withoutTimestamp(std::string scan) {
  const size_t at = scan.find("\"timestamp\":");
  if (at == std::string::npos) return scan;
  const size_t start = at + 12, end = scan.find_first_not_of("0123456789", start);
  return scan.replace(start, end - start, "0");
}

// A signal ends a scripted run at once with 128 + the signal, wherever it is:
// the target is either the previous file or the complete new one, never a
// part, and no temporary is left. Each writer is signalled after a range of
// delays, so some land in the scan, some in the build, some in the writing;
// its target lies in a folder that takes new files, or in one that does not
// (written in place through a temporary in TMPDIR, by a user other than root,
// as root is not stopped by a folder's mode).
TEST_F(FaultTest, SignalDuringAWriteLeavesThePreviousFileWhole) {
  struct Writer {
    std::string switchName, complete;
  };
  const std::string scan = run(assetsDir(), "--export-scan - " + quoted(tree())).out;
  const Writer writers[] = {{"--export", treeExport()}, {"--export-scan", withoutTimestamp(scan)}};
  const fs::path tmp = scratch_ / "tmp";
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms::all);
  fs::permissions(scratch_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  const std::string nobody =
      geteuid() == 0 ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups sh -c 'exec \"$@\"'"
                     : "";
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  int turn = 0;
  for (const bool closedFolder : {false, true}) {
    for (const Writer& writer : writers) {
      for (int delayMs : {0, 10, 30, 60, 100, 150, 250, 400}) {
        const int signal = signals[turn++ % 3];
        const std::string what = writer.switchName + (closedFolder ? " in place, " : ", ") +
                                 strsignal(signal) + " after " + std::to_string(delayMs) + " ms";
        const fs::path json = target("out.json");
        if (closedFolder) {
          fs::permissions(json, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                    ~fs::perms::others_exec);
          fs::permissions(out_, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        }
        programs::Started writing(
            assetsDir(), writer.switchName + " " + quoted(json) + " " + quoted(tree()), scratch_,
            "export TMPDIR=" + quoted(tmp) + "; " + (closedFolder ? nobody : ""));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        writing.signal(signal);
        const Outcome r = writing.wait();
        fs::permissions(out_, fs::perms::owner_all);
        const std::string now = withoutTimestamp(readAll(json));
        if (r.exitCode == 128 + signal) {
          // The signal may land after the new file took the old one's place.
          EXPECT_TRUE(now == kPrevious || now == writer.complete) << what;
        } else {
          EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err;
          EXPECT_TRUE(now == writer.complete) << what << ": the whole new file";
        }
        EXPECT_EQ(outputs(), std::vector<std::string>{"out.json"}) << what;
        EXPECT_TRUE(fs::is_empty(tmp)) << what;
        fs::remove(json);
      }
    }
  }
}

// The load runs inside the first frame, a long one.
TEST_F(FaultTest, SignalDuringTheFramesOfASnapshotEndsItAtOnce) {
  const fs::path shot = target("shot.png");
  programs::Started snapshot(
      assetsDir(), "--log --frames 1000000 --snapshot " + quoted(shot) + " " + quoted(tree()),
      scratch_, kOffscreen);
  ASSERT_TRUE(snapshot.waitForErr("Loading directory", std::chrono::seconds(300)))
      << snapshot.err();
  snapshot.signal(SIGINT);
  const Outcome r = snapshot.wait();
  EXPECT_EQ(r.exitCode, 128 + SIGINT) << r.err;
  EXPECT_TRUE(readAll(shot) == kPrevious);
  EXPECT_EQ(outputs(), std::vector<std::string>{"shot.png"});
}

// A thread stack larger than the machine can give makes every thread fail
// to start: the scan and the mesh workers then leave their work to the
// thread that asked for them, and the export is the same.
TEST_F(FaultTest, ThreadsThatCannotStartChangeNothing) {
  const Outcome r =
      run(assetsDir(), "--export - " + quoted(tree()), "ulimit -s 1073741824 || exit 99;");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out == treeExport());
}

// Under a memory limit the export either succeeds whole or ends with status 1
// and a message, the previous file untouched; never with a terminate, and
// never with beams that could not be made passed off as empty folders. (A
// listing broken off for want of memory is kept and marked unreadable.)
TEST_F(FaultTest, OutOfMemoryEndsWithAMessageAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address space limit";
#endif
  const std::string complete = treeExport();
  int outOfMemory = 0;
  for (int megabytes = 16; megabytes <= 320; megabytes += 16) {
    const std::string limit = "ulimit -v " + std::to_string(megabytes * 1024) + ";";
    if (run(assetsDir(), "--version", limit).exitCode != 0) continue;  // too little to start
    const fs::path json = target("tree.json");
    const Outcome r = run(assetsDir(), "--export " + quoted(json) + " " + quoted(tree()), limit);
    if (r.exitCode == 0) {
      const std::string written = readAll(json);
      EXPECT_TRUE(written == complete || written.find("\"unreadable\":true") != std::string::npos)
          << megabytes << " MB";
    } else {
      EXPECT_EQ(r.exitCode, 1) << megabytes << " MB: " << r.err;
      EXPECT_TRUE(readAll(json) == kPrevious) << megabytes << " MB";
      EXPECT_EQ(r.err.find("terminate"), std::string::npos) << megabytes << " MB: " << r.err;
      if (r.err.find("arbolux: out of memory while ") != std::string::npos) ++outOfMemory;
    }
    EXPECT_EQ(outputs(), std::vector<std::string>{"tree.json"}) << megabytes << " MB";
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran out of memory in the load";
}

// Names with escape codes and line breaks: the printed panel texts, the log,
// the effect error and the command line's complaint carry escapes, never the
// control characters themselves; the texts' own line breaks stay.
TEST_F(FaultTest, NamesReachTheTerminalEscaped) {
  // One 40 kB file: its beam is the whole root beam, under the window's middle.
  const fs::path folder = scratch_ / "F\x1b[31mx";
  fs::create_directory(folder);
  std::ofstream(folder / "A\nB", std::ios::binary) << std::string(40 * 1024, 'a');
  const Outcome shot = run(assetsDir(),
                           "--log --frames 3 --mouse 512,384 --snapshot " +
                               quoted(out_ / "shot.png") + " " + quoted(folder),
                           kOffscreen);
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  EXPECT_EQ(shot.out, "File A\\nB\nSize: 40 kB\nin folder /F\\e[31mx/\nPath: " +
                         fs::canonical(scratch_).string() + "/F\\e[31mx/A\\nB\n"
                         "Size: 40.0 KiB (40,960 bytes)\nOn disk: 40.0 KiB (40,960 bytes)\n"
                         "Share: 100.0 % of its folder, 100.0 % of the whole tree\n"
                         "Largest files:\n  40.0 KiB  100.0 %  F\\e[31mx/A\\nB\n"
                         "Largest folders:\n");
  EXPECT_NE(shot.err.find("Loading directory " + (scratch_ / "F\\e[31mx").string() + "\n"),
            std::string::npos)
      << shot.err;

  const fs::path effect = scratch_ / "effect";
  fs::create_directory(effect);
  fs::copy_file(fs::path(assetsDir()) / "config.xml", effect / "config.xml");
  std::ofstream(effect / "sceneFader.fx") << "technique fade\npass\n\x1b[31mbogus\n";
  const Outcome broken = run(effect, "--frames 2 --snapshot shot.png", kOffscreen);
  EXPECT_EQ(broken.exitCode, 255);
  EXPECT_NE(broken.err.find("unexpected '\\e[31mbogus'"), std::string::npos) << broken.err;

  const Outcome twice = run(assetsDir(), "a $(printf 'b\\033[2J')");
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_NE(twice.err.find("'b\\e[2J'"), std::string::npos) << twice.err;

  for (const Outcome* r : {&shot, &broken, &twice})
    EXPECT_EQ((r->out + r->err).find('\x1b'), std::string::npos) << r->err;
}

// With a fresh home, temporary, cache and configuration folder, a snapshot
// run creates its PNG and nothing else (no sound server's folders, no
// shader cache).
TEST_F(FaultTest, ScriptedRunWritesOnlyWhatItWasAskedFor) {
  const fs::path fresh = scratch_ / "fresh";
  for (const char* name : {"home", "tmp", "cache", "config"}) fs::create_directories(fresh / name);
  const fs::path folder = scratch_ / "small";
  fs::create_directory(folder);
  std::ofstream(folder / "f", std::ios::binary) << std::string(4096, 'f');
  const std::string prefix = std::string(kOffscreen) + " unset XDG_RUNTIME_DIR; export HOME=" +
                             quoted(fresh / "home") + " TMPDIR=" + quoted(fresh / "tmp") +
                             " XDG_CACHE_HOME=" + quoted(fresh / "cache") +
                             " XDG_CONFIG_HOME=" + quoted(fresh / "config") + ";";
  const Outcome r = run(assetsDir(),
                        "--frames 3 --snapshot " + quoted(fresh / "tmp" / "shot.png") + " " +
                            quoted(folder),
                        prefix);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> created;
  for (const auto& entry : fs::recursive_directory_iterator(fresh))
    created.push_back(fs::relative(entry.path(), fresh));
  std::sort(created.begin(), created.end());
  EXPECT_EQ(created, (std::vector<std::string>{"cache", "config", "home", "tmp", "tmp/shot.png"}));
}

TEST_F(FaultTest, SwitchesThatCannotGoTogetherAreRefused) {
  const Outcome r = run(assetsDir(), "--export - " + quoted(scratch_) + " /usr");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("usage: arbolux"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace arbolux
