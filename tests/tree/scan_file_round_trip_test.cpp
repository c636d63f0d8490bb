// A scan file of a tree loads as the tree itself: for every tree these tests
// make, the program's export of a scan file of it (one it wrote with
// --export-scan, and one `ncdu -o` wrote, where ncdu is installed) is the
// export of the tree, byte for byte; with --exclude and --one-file-system
// too. Run as an unprivileged user, so unreadable folders are unreadable.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/test_trees.h"
#include "tests/support/unprivileged.h"

namespace {

using fixtures::makeDir;
using fixtures::makeFile;
using fixtures::TempDir;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What the command wrote to standard output, after its exit status.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return "popen failed";
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + " " + out;
}

bool haveNcdu() { return run("ncdu --version").rfind("0 ", 0) == 0; }

struct Tree {
  const char* what;
  std::function<void(const std::string& top)> make;
  std::string switches;  // for every scan of it
  // ncdu keeps a folder that can be listed but not searched as unreadable
  // with nothing in it, where a scan here keeps its entries, unreadable.
  bool ncduAgrees = true;
};

// "" when every export agrees with the scan's, else what differs.
std::string compareExports(const Tree& tree, const std::string& top, const std::string& out,
                           bool ncdu) {
  const std::string program = quoted(ARBOLUX_BINARY) + " " + tree.switches;
  const std::string scanned = run(program + " --export - " + quoted(top));
  if (scanned.rfind("0 {", 0) != 0) return "the scan's export failed: " + scanned.substr(0, 200);
  std::string problems;
  const std::string own = out + "/own.json";
  const std::string wrote = run(program + " --export-scan " + quoted(own) + " " + quoted(top));
  if (wrote != "0 ") problems += "--export-scan: " + wrote + "\n";
  if (run(program + " --export - " + quoted(own)) != scanned) problems += "its own scan file\n";
  if (ncdu && tree.ncduAgrees) {
    const std::string theirs = out + "/ncdu.json";
    std::string ncduSwitches = tree.switches;
    const size_t at = ncduSwitches.find("--one-file-system");
    if (at != std::string::npos) ncduSwitches.replace(at, 17, "-x");
    run("ncdu --ignore-config -0 " + ncduSwitches + " -o " + quoted(theirs) + " " + quoted(top));
    if (run(program + " --export - " + quoted(theirs)) != scanned) problems += "ncdu's scan file\n";
  }
  return problems;
}

TEST(ScanFileRoundTrip, ExportsOfScanFilesAreThoseOfTheTrees) {
  const bool ncdu = haveNcdu();
  if (!ncdu) std::printf("ncdu is not installed: only the program's own scan files are read\n");
  auto sparse = [](const std::string& top) {
    makeDir(top);
    makeFile(top + "/huge", int64_t{5} << 40);
    makeFile(top + "/zero", 0);
    makeDir(top + "/empty");
    makeDir(top + "/only");
    makeDir(top + "/only/folders");
    makeDir(top + "/only/folders/here");
  };
  auto excluded = [](const std::string& top) {
    makeDir(top);
    for (const char* name : {"a.o", "a.c", "b.o"}) makeFile(top + "/" + name, 3000);
    makeDir(top + "/build");
    makeFile(top + "/build/x.c", 5000);
    makeDir(top + "/src");
    makeFile(top + "/src/y.o", 7000);
    makeFile(top + "/src/y.c", 9000);
  };
  const Tree trees[] = {
      {"entries of every kind", fixtures::makeMixedTree, "", false},
      {"the same but for the unsearchable folder",
       [](const std::string& top) {
         fixtures::makeMixedTree(top);
         chmod((top + "/errors2/sealed").c_str(), 0755);
       },
       "", true},
      {"a deep chain with files on every level",
       [](const std::string& top) { fixtures::makeChainOfFolders(top, 3000, true); }, "", true},
      {"a generated tree",
       [](const std::string& top) {
         makeDir(top);
         fixtures::generateTree(top, 20000, 7);
       },
       "", true},
      {"sparse, empty and nearly empty", sparse, "", true},
      {"entries left out", excluded, "--exclude '*.o' --exclude build", true},
  };
  TempDir tmp;
  const std::string out = tmp / "out";
  makeDir(out, 0777);
  chmod(out.c_str(), 0777);
  for (const Tree& tree : trees) {
    const std::string top = tmp / "top";
    tree.make(top);
    const std::string report =
        fixtures::runUnprivileged([&] { return compareExports(tree, top, out, ncdu); });
    EXPECT_EQ(report, "") << tree.what;
    chmod((top + "/errors2/sealed").c_str(), 0755);
    fixtures::removeTree(top);
  }
}

// A file system mounted inside the tree, left alone with --one-file-system:
// an empty folder marked as on another file system, in every scan file.
TEST(ScanFileRoundTrip, OtherFileSystemsAreMarkedInScanFiles) {
  TempDir tmp;
  const std::string top = tmp / "top", mounted = top + "/mnt";
  makeDir(top);
  makeFile(top + "/here", 4000);
  makeDir(mounted);
  if (mount("none", mounted.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  makeFile(mounted + "/there", 5000);
  const std::string out = tmp / "out";
  makeDir(out, 0777);
  chmod(out.c_str(), 0777);
  const Tree tree{"a mount inside", nullptr, "--one-file-system", true};
  const std::string report =
      fixtures::runUnprivileged([&] { return compareExports(tree, top, out, haveNcdu()); });
  const std::string exported =
      run(quoted(ARBOLUX_BINARY) + " --one-file-system --export - " + quoted(top));
  umount(mounted.c_str());
  EXPECT_EQ(report, "");
  EXPECT_NE(exported.find("\"name\":\"mnt\",\"isFile\":false,\"size\":0"), std::string::npos);
  EXPECT_NE(exported.find("\"children\":[],\"otherFileSystem\":true}"), std::string::npos);
  EXPECT_EQ(exported.find("there"), std::string::npos);
}

// The top folder's path is recorded lexically normalised, however DIR
// names it (".", "sub/..", a trailing slash), and a scan file of it loads
// as a tree whose root is named by the folder's own name.
TEST(ScanFileRoundTrip, TheTopPathIsRecordedNormalised) {
  TempDir tmp;
  const std::string top = tmp / "small";
  makeDir(top);
  makeDir(top + "/sub");
  makeFile(top + "/sub/f", 3);
  const std::string program = quoted(ARBOLUX_BINARY);
  const std::string recorded = "[{\"name\":\"" + top + "\",";
  for (const char* dir : {".", "./", "sub/..", "sub/../.", "../small", top.c_str()}) {
    const std::string scan = run("cd " + quoted(top) + " && " + program + " --export-scan - " +
                                 quoted(dir));
    const size_t line = scan.find('\n');
    ASSERT_NE(line, std::string::npos) << dir << ": " << scan;
    EXPECT_EQ(scan.substr(line + 1, recorded.size()), recorded) << dir;
    const std::string file = tmp / "scan.json";
    FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(scan.substr(2).c_str(), out);  // after the status
    std::fclose(out);
    EXPECT_EQ(run(program + " --export - " + quoted(file)).substr(0, 23),
              "0 {\"format\":\"arbolux-tr")
        << dir;
    EXPECT_NE(run(program + " --export - " + quoted(file)).find("\"root\":{\"name\":\"small\","),
              std::string::npos)
        << dir;
  }
}

}  // namespace
