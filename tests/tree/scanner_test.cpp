// The directory scanner on real folders: what it reports, in which order,
// links, names, depth, descriptors (also under a low limit), and how it
// keeps unreadable entries.
#include "tree/scanner.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "base/log.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_trees.h"
#include "tests/support/unprivileged.h"
#include "tests/tree/recording_sink.h"
#include "tree/descriptor_budget.h"

namespace {

using arbolux::scanDirectory;
using fixtures::describe;
using fixtures::makeDir;
using fixtures::makeFile;
using fixtures::Recorded;
using fixtures::RecordingSink;
using fixtures::TempDir;
using fixtures::makeChainOfFolders;

// The names of a folder in the order the file system lists them.
std::vector<std::string> listing(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir))
    if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
      names.push_back(entry->d_name);
  closedir(dir);
  return names;
}

// The names a scan must report, in pre-order of the listings (small trees).
void preOrder(const std::string& path, const std::string& name, std::vector<std::string>* out) {
  out->push_back(name + "/");
  for (const std::string& entry : listing(path)) {
    struct stat st;
    lstat((path + "/" + entry).c_str(), &st);
    if (S_ISDIR(st.st_mode))
      preOrder(path + "/" + entry, entry, out);
    else
      out->push_back(entry);
  }
}

// Installs a recording log sink for one scope.
struct LogRecorder {
  std::vector<std::string> messages;
  LogRecorder() {
    arbolux::setLogSink([this](const std::string& m) { messages.push_back(m); });
  }
  ~LogRecorder() { arbolux::setLogSink({}); }
};

// Scans in parallel (as the program does) unless told otherwise; a sink
// that changes the file system needs the scan in step.
struct Scan {
  bool ok = false;
  std::vector<std::string> logs;
  RecordingSink sink;
  arbolux::ScanMode mode = arbolux::ScanMode::parallel;
  arbolux::ScanOptions options;
  arbolux::ScanFailure failure{-1, false};  // untouched unless the scan failed
  void run(const std::string& path) {
    LogRecorder recorder;
    ok = scanDirectory(path, sink, mode, options, &failure);
    logs = recorder.messages;
  }
};

const char* modeName(arbolux::ScanMode mode) {
  switch (mode) {
    case arbolux::ScanMode::parallel: return "parallel";
    case arbolux::ScanMode::pipelined: return "pipelined";
    case arbolux::ScanMode::inStep: return "in step";
  }
  return "?";
}

constexpr arbolux::ScanMode kModes[] = {arbolux::ScanMode::inStep, arbolux::ScanMode::pipelined,
                                        arbolux::ScanMode::parallel};

int openDescriptors() {
  int count = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd");
       it != std::filesystem::directory_iterator(); ++it)
    ++count;
  return count;
}

// Names of the folder's listing that come before name.
std::vector<std::string> namesBefore(const std::string& folder, const std::string& name) {
  std::vector<std::string> names = listing(folder);
  names.erase(std::find(names.begin(), names.end(), name), names.end());
  return names;
}

TEST(Scanner, ReportsEveryEntryWithItsLengthInListingPreOrder) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  makeFile(top + "/zero", 0);
  makeFile(top + "/k1023", 1023);
  makeFile(top + "/k1024", 1024);
  makeFile(top + "/k2047", 2047);
  makeFile(top + "/.hidden", 5000);
  makeFile(top + "/huge", int64_t{3} << 40);  // 3 TB, sparse
  fixtures::makeDir(top + "/sub");
  makeFile(top + "/sub/inner", 10);
  fixtures::makeDir(top + "/sub/.deeper");
  fixtures::makeDir(top + "/empty");

  Scan scan;
  scan.run(top);
  EXPECT_TRUE(scan.ok);
  EXPECT_TRUE(scan.logs.empty());
  EXPECT_EQ(describe(*scan.sink.top()),
            "top{.hidden:5000,empty{},huge:3298534883328,k1023:1023,k1024:1024,k2047:2047,"
            "sub{.deeper{},inner:10},zero:0}");
  std::vector<std::string> expected;
  preOrder(top, "top", &expected);
  EXPECT_EQ(scan.sink.order(), expected);
}

TEST(Scanner, LinksAreFilesOfTheirOwnLengthAndNeverFollowed) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  makeFile(top + "/target.txt", 100);
  fixtures::makeDir(top + "/folder");
  makeFile(top + "/folder/x", 10);
  ASSERT_EQ(symlink("target.txt", (top + "/toFile").c_str()), 0);
  ASSERT_EQ(symlink("folder", (top + "/toFolder").c_str()), 0);
  ASSERT_EQ(symlink("loopB", (top + "/loopA").c_str()), 0);
  ASSERT_EQ(symlink("loopA", (top + "/loopB").c_str()), 0);
  ASSERT_EQ(symlink("..", (top + "/folder/up").c_str()), 0);
  ASSERT_EQ(symlink(".", (top + "/self").c_str()), 0);
  ASSERT_EQ(symlink("/nowhere/at/all", (top + "/dangling").c_str()), 0);

  Scan scan;
  scan.run(top);
  EXPECT_TRUE(scan.ok);
  EXPECT_TRUE(scan.logs.empty());
  EXPECT_EQ(describe(*scan.sink.top()),
            "top{dangling:15,folder{up:2,x:10},loopA:5,loopB:5,self:1,target.txt:100,toFile:10,"
            "toFolder:6}");

  // The chosen path itself may be a link: it is the folder the user picked.
  std::string chosen = tmp / "chosen";
  ASSERT_EQ(symlink("top/folder", chosen.c_str()), 0);
  Scan viaLink;
  viaLink.run(chosen);
  EXPECT_TRUE(viaLink.ok);
  EXPECT_EQ(describe(*viaLink.sink.top()), "chosen{up:2,x:10}");
}

TEST(Scanner, NamesKeepTheirBytes) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  const std::string latin1 = "caf\xE9.txt", utf8 = "caf\xC3\xA9", control = "tab\there";
  makeFile(top + "/" + latin1, 1);
  fixtures::makeDir(top + "/" + utf8);
  makeFile(top + "/" + control, 2);
  Scan scan;
  scan.run(top + "///");
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(describe(*scan.sink.top()), "top{caf\xC3\xA9{},caf\xE9.txt:1,tab\there:2}");
}

TEST(Scanner, LeafNameIsTheLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/photos", "photos"}, {"/home/user/photos/", "photos"}, {"photos", "photos"},
      {"/", "/"}, {"///", "/"}, {"", ""}, {"a//b", "b"}, {".", "."}, {"/x\xFF", "x\xFF"},
  };
  for (const auto& [path, leaf] : cases) EXPECT_EQ(arbolux::leafName(path), leaf) << path;
}

TEST(Scanner, LexicalPathHasNoDotsAndNoTrailingSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/photos", "/home/user/photos"}, {"/home/user/photos/", "/home/user/photos"},
      {"/home/user/.", "/home/user"}, {"/home/user/..", "/home"}, {"/home//user/./a/../b", "/home/user/b"},
      {"/..", "/"}, {"/../x", "/x"}, {"/", "/"}, {"///", "/"}, {".", "."}, {"./", "."},
      {"a/..", "."}, {"..", ".."}, {"../a/../..", "../.."}, {"a/b/", "a/b"}, {"", ""},
      {"/x\xFF/.", "/x\xFF"},
  };
  for (const auto& [path, normal] : cases) EXPECT_EQ(arbolux::lexicalPath(path), normal) << path;
}

TEST(Scanner, MissingOrNonFolderTopFailsTheScan) {
  TempDir tmp;
  makeFile(tmp / "plain", 10);
  fixtures::makeDir(tmp / "empty");
  struct Case {
    std::string path;
    bool ok;
    size_t nodes;
  } cases[] = {
      {tmp / "missing", false, 0},        // nothing is created
      {tmp / "missing/below", false, 0},
      {tmp / "plain", false, 1},          // its node exists, its listing cannot be opened
      {tmp / "plain/below", false, 0},
      {"", false, 0},
      {tmp / "empty", true, 1},
  };
  for (const Case& c : cases) {
    Scan scan;
    scan.run(c.path);
    EXPECT_EQ(scan.ok, c.ok) << c.path;
    EXPECT_EQ(scan.sink.nodes.size(), c.nodes) << c.path;
    EXPECT_TRUE(scan.logs.empty()) << c.path;
  }
}

// A failed scan says why the chosen folder failed: the system's error of
// the step that failed, and whether its listing had been opened and broke off.
TEST(Scanner, AFailedScanSaysWhyTheChosenFolderFailed) {
  TempDir tmp;
  makeFile(tmp / "plain", 10);
  fixtures::makeDir(tmp / "full");
  makeFile(tmp / "full/a", 1);
  std::filesystem::create_symlink("loop", tmp / "loop");
  std::filesystem::create_directory(tmp / "locked");
  struct Case {
    const char* what;
    std::string path;
    const char* refuse;  // the entry the sink refuses, as memory running out would
    int error;
    bool listingBroken;
  } cases[] = {
      {"missing", tmp / "missing", "", ENOENT, false},
      {"below a missing one", tmp / "missing/below", "", ENOENT, false},
      {"empty path", "", "", ENOENT, false},
      {"a file", tmp / "plain", "", ENOTDIR, false},
      {"below a file", tmp / "plain/below", "", ENOTDIR, false},
      {"a link to itself", tmp / "loop", "", ELOOP, false},
      {"memory runs out for the folder itself", tmp / "full", "full", ENOMEM, false},
      {"memory runs out in its listing", tmp / "full", "a", ENOMEM, true},
  };
  for (const Case& c : cases) {
    for (arbolux::ScanMode mode : {arbolux::ScanMode::inStep, arbolux::ScanMode::pipelined,
                                   arbolux::ScanMode::parallel}) {
      Scan scan;
      scan.mode = mode;
      auto refuse = [&](Recorded& node) {
        if (node.name == c.refuse) throw std::bad_alloc();
      };
      scan.sink.onFile = refuse;
      scan.sink.onFolder = refuse;
      scan.run(c.path);
      EXPECT_FALSE(scan.ok) << c.what;
      EXPECT_EQ(scan.failure.error, c.error) << c.what << ": " << std::strerror(scan.failure.error);
      EXPECT_EQ(scan.failure.listingBroken, c.listingBroken) << c.what;
    }
  }
  Scan readable;
  readable.run(tmp / "full");
  EXPECT_TRUE(readable.ok);
  EXPECT_EQ(readable.failure.error, -1) << "a scan that succeeds leaves the failure alone";

  chmod((tmp / "locked").c_str(), 0);
  const std::string locked = tmp / "locked";
  const std::string why = fixtures::runUnprivileged([&] {
    Scan scan;
    scan.run(locked);
    return std::string(scan.ok ? "ok" : std::strerror(scan.failure.error)) +
           (scan.failure.listingBroken ? ", broken off" : "");
  });
  chmod(locked.c_str(), 0755);
  EXPECT_EQ(why, "Permission denied");
}

TEST(Scanner, TenThousandNestedFoldersWithFewDescriptors) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  fixtures::makeChain(top, 10000);
  Scan scan;
  const int before = openDescriptors();
  int most = 0;
  scan.sink.onFolder = [&](Recorded& node) {
    if (node.depth % 250 == 0) most = std::max(most, openDescriptors());
  };
  scan.run(top);
  EXPECT_TRUE(scan.ok);
  EXPECT_TRUE(scan.logs.empty());
  ASSERT_EQ(scan.sink.nodes.size(), 10002u);
  const Recorded& leaf = scan.sink.nodes.back();
  EXPECT_TRUE(leaf.isFile);
  EXPECT_EQ(leaf.depth, 10001);
  EXPECT_EQ(leaf.bytes, 2048);
  EXPECT_LT(most - before, static_cast<int>(arbolux::DescriptorBudget::kMost) + 10);
  EXPECT_EQ(openDescriptors(), before);
}

// Every level holds files besides the next folder, so folders whose
// descriptors were closed are reopened to finish their listings.
TEST(Scanner, FinishesListingsOfFoldersFarAbove) {
  TempDir tmp;
  std::string top = tmp / "top";
  makeChainOfFolders(top, 450);
  const int before = openDescriptors();
  Scan scan;
  scan.run(top);
  EXPECT_TRUE(scan.ok);
  EXPECT_TRUE(scan.logs.empty());
  EXPECT_EQ(scan.sink.nodes.size(), 1u + 450u * 4u);
  for (const Recorded& node : scan.sink.nodes)
    if (!node.isFile) {
      EXPECT_EQ(node.children.size(), node.depth < 450 ? 4u : 0u);
    }
  EXPECT_EQ(openDescriptors(), before);
}

// Entries whose names match a pattern, files or folders, at any depth, are
// left out with all they hold, in every mode; the top folder never is.
TEST(Scanner, ExcludedEntriesAreLeftOutEntirely) {
  TempDir tmp;
  std::string top = tmp / "top.o";
  fixtures::makeDir(top);
  for (const char* name : {"a.o", "a.c", "b.o"}) makeFile(top + "/" + name, 3);
  fixtures::makeDir(top + "/build");
  makeFile(top + "/build/x.c", 5);
  fixtures::makeDir(top + "/src");
  makeFile(top + "/src/y.o", 7);
  makeFile(top + "/src/y.c", 9);
  fixtures::makeDir(top + "/src/deep");
  fixtures::makeDir(top + "/src/deep/build");
  makeFile(top + "/src/deep/build/z", 1);
  for (arbolux::ScanMode mode : kModes) {
    Scan scan;
    scan.mode = mode;
    scan.options.excludes = {"*.o", "build"};
    scan.run(top);
    EXPECT_TRUE(scan.ok) << modeName(mode);
    EXPECT_TRUE(scan.logs.empty()) << modeName(mode);
    EXPECT_EQ(describe(*scan.sink.top()), "top.o{a.c:3,src{deep{},y.c:9}}") << modeName(mode);
  }
}

// With oneFileSystem a folder on another device than the top folder is an
// empty folder marked as such, not entered, in every mode.
TEST(Scanner, OneFileSystemLeavesMountedFoldersAlone) {
  TempDir tmp;
  const std::string top = tmp / "top", mounted = top + "/sub/mnt";
  fixtures::makeDir(top);
  makeFile(top + "/here", 1);
  fixtures::makeDir(top + "/sub");
  fixtures::makeDir(mounted);
  if (mount("none", mounted.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  makeFile(mounted + "/there", 2);
  std::vector<std::string> texts;
  for (bool oneFileSystem : {false, true})
    for (arbolux::ScanMode mode : kModes) {
      Scan scan;
      scan.mode = mode;
      scan.options.oneFileSystem = oneFileSystem;
      scan.run(top);
      EXPECT_TRUE(scan.ok);
      texts.push_back(describe(*scan.sink.top()));
    }
  umount(mounted.c_str());
  const std::string crossing = "top{here:1,sub{mnt{there:2}}}", staying = "top{here:1,sub{mnt!{}}}";
  EXPECT_EQ(texts, (std::vector<std::string>{crossing, crossing, crossing, staying, staying, staying}));
}

// Folders moved while the scan is far below them. A folder is found again by
// its identity through ".." or, failing that, by name from above; one that is
// found neither way is unreadable: its listing ends there, marked.
TEST(Scanner, FoldersMovedDuringTheScan) {
  for (bool moveAlsoTheFolder : {false, true}) {
    TempDir tmp;
    std::string top = tmp / "top";
    fixtures::makeDir(top);
    fixtures::makeChain(top, 330);
    std::string level99 = top, level100, level101;
    for (int i = 0; i < 99; ++i) level99 += "/d";
    level100 = level99 + "/d";
    level101 = level100 + "/d";
    for (int i = 0; i < 40; ++i) makeFile(level100 + "/f" + std::to_string(i), 1);
    const std::vector<std::string> before = namesBefore(level100, "d");
    Scan scan;
    scan.mode = arbolux::ScanMode::inStep;
    scan.sink.onFolder = [&](Recorded& node) {
      if (node.depth != 320) return;
      ASSERT_EQ(rename(level101.c_str(), (top + "/elsewhere").c_str()), 0);
      if (moveAlsoTheFolder) {
        ASSERT_EQ(rename(level100.c_str(), (level99 + "/gone").c_str()), 0);
      }
    };
    scan.run(top);
    EXPECT_TRUE(scan.ok);
    const Recorded* folder100 = nullptr;
    for (const Recorded& node : scan.sink.nodes)
      if (!node.isFile && node.depth == 100) folder100 = &node;
    ASSERT_NE(folder100, nullptr);
    EXPECT_EQ(folder100->unreadable, moveAlsoTheFolder);
    if (moveAlsoTheFolder) {
      EXPECT_EQ(scan.logs, std::vector<std::string>{arbolux::kReadErrorMessage});
      EXPECT_EQ(folder100->children.size(), before.size() + 1);  // up to and with "d"
    } else {
      EXPECT_TRUE(scan.logs.empty());
      EXPECT_EQ(folder100->children.size(), 41u);
    }
  }
}

TEST(Scanner, SubFolderGoneBeforeItIsReachedIsSkippedQuietly) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  for (int i = 0; i < 6; ++i) {
    makeFile(top + "/file" + std::to_string(i), 1);
    fixtures::makeDir(top + "/gone" + std::to_string(i));
  }
  std::vector<std::string> reached;
  bool removed = false;
  Scan scan;
  scan.mode = arbolux::ScanMode::inStep;
  scan.sink.onFile = [&](Recorded&) {  // at the first file: every folder not yet reached goes
    if (removed) return;
    removed = true;
    for (const Recorded& node : scan.sink.nodes)
      if (!node.isFile && node.depth == 1) reached.push_back(node.name);
    for (int i = 0; i < 6; ++i) {
      std::string name = "gone" + std::to_string(i);
      if (std::find(reached.begin(), reached.end(), name) == reached.end())
        rmdir((top + "/" + name).c_str());
    }
  };
  scan.run(top);
  EXPECT_TRUE(scan.ok);
  EXPECT_TRUE(scan.logs.empty());
  EXPECT_EQ(scan.sink.top()->children.size(), 6u + reached.size());
}

// The sink refusing an entry (memory running out) ends the listing it was
// in as a read error does: the folder is marked, nothing listed after the
// entry is reported, and the folder above goes on. In the top folder's own
// listing, or for the top folder itself, the scan fails.
TEST(Scanner, RefusedEntriesEndTheListingTheyAreIn) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  for (const char* name : {"a", "b", "c", "d", "e"}) makeFile(top + "/" + name, 1);
  fixtures::makeDir(top + "/sub");
  for (const char* name : {"x", "y"}) makeFile(top + "/sub/" + name, 1);
  struct Case {
    const char* failAt;
    bool ok;
    size_t logs;
  } cases[] = {{"c", false, 1}, {"sub", false, 1}, {"x", true, 1}, {"top", false, 0}};
  for (const Case& c : cases) {
    for (arbolux::ScanMode mode : kModes) {
      SCOPED_TRACE(modeName(mode));
      Scan scan;
      scan.mode = mode;
      auto failure = [&](Recorded& node) {
        if (node.name == c.failAt) throw std::bad_alloc();
      };
      scan.sink.onFile = failure;
      scan.sink.onFolder = failure;
      scan.run(top);
      EXPECT_EQ(scan.ok, c.ok) << c.failAt;
      EXPECT_EQ(scan.logs.size(), c.logs) << c.failAt;
      if (c.logs) {
        EXPECT_EQ(scan.logs[0], arbolux::kReadErrorMessage);
      }
      if (std::string(c.failAt) == "top") continue;
      // The recording sink keeps the refused entry itself: up to and with it.
      const std::string folder = std::string(c.failAt) == "x" ? top + "/sub" : top;
      const Recorded* parent = nullptr;
      for (const Recorded& node : scan.sink.nodes)
        if (node.name == c.failAt) parent = node.parent;
      ASSERT_NE(parent, nullptr);
      EXPECT_TRUE(parent->unreadable) << c.failAt;
      EXPECT_EQ(parent->children.size(), namesBefore(folder, c.failAt).size() + 1) << c.failAt;
      if (parent->parent) {
        EXPECT_EQ(parent->parent->children.size(), listing(top).size()) << c.failAt;
        EXPECT_FALSE(parent->parent->unreadable) << c.failAt;
      }
    }
  }
}

// Unreadable folders need an unprivileged scanner: root reads them anyway.
// Each is kept, marked, with what could be read of it, and the scan goes on;
// only the chosen folder failing to open fails the scan.
TEST(Scanner, UnreadableFoldersAsAnUnprivilegedUser) {
  // A folder as describe() writes it, from its children's texts.
  auto folderText = [](const std::string& name, std::vector<std::string> parts) {
    std::sort(parts.begin(), parts.end());
    std::string text = name + "{";
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
    return text + "}";
  };
  auto files = [](const char* size) {
    std::vector<std::string> parts;
    for (int i = 0; i < 12; ++i) parts.push_back("f" + std::to_string(i) + ":" + size);
    return parts;
  };
  // The top folder with bad and sub (each as given) beside its twelve files.
  auto topText = [&](const std::string& badText, const std::string& subText) {
    std::vector<std::string> parts = files("3000");
    parts.push_back(badText);
    parts.push_back(subText);
    return folderText("top", parts);
  };
  auto subText = [&](const std::string& badText) {
    std::vector<std::string> parts = files("1");
    parts.push_back(badText);
    return folderText("sub", parts);
  };
  // An unsearchable folder is listed, but none of its entries can be
  // examined: a file, or a folder the listing reports as one, is unreadable.
  auto unexamined = [&](const std::string& folder, const std::string& name) {
    std::vector<std::string> parts;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr)
      if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
        parts.push_back(entry->d_name + std::string(entry->d_type == DT_DIR ? "?{}" : "?:0"));
    if (dir) closedir(dir);
    return folderText(name, parts);
  };
  const std::string readableSub = subText("bad{x:1}");
  struct Case {
    const char* what;
    const char* badFolder;  // relative to top; made unreadable with mode
    unsigned mode;
    std::string expected;   // "" for the unsearchable ones, worked out below
  } cases[] = {
      {"unlistable folder in the chosen one", "bad", 0000, "ok 1 " + topText("bad?{}", readableSub)},
      {"searchable, unlistable folder in the chosen one", "bad", 0311,
       "ok 1 " + topText("bad?{}", readableSub)},
      {"unlistable folder one level deeper", "sub/bad", 0000,
       "ok 1 " + topText("bad{x:1}", subText("bad?{}"))},
      {"entries of a listable but unsearchable folder", "sub", 0444, ""},
      {"the chosen folder unlistable", ".", 0000, "failed 0 top?{}"},
      {"the chosen folder unsearchable", ".", 0444, ""},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    std::string top = tmp / "top";
    fixtures::makeDir(top);
    for (int i = 0; i < 12; ++i) makeFile(top + "/f" + std::to_string(i), 3000);
    fixtures::makeDir(top + "/sub");
    fixtures::makeDir(top + "/bad");
    for (int i = 0; i < 12; ++i) makeFile(top + "/sub/f" + std::to_string(i), 1);
    fixtures::makeDir(top + "/sub/bad");
    makeFile(top + "/sub/bad/x", 1);
    makeFile(top + "/bad/x", 1);
    const std::string bad = top + "/" + c.badFolder;
    std::string expected = c.expected;
    if (expected.empty() && std::string(c.badFolder) == "sub")
      expected = "ok 13 " + topText("bad{x:1}", unexamined(bad, "sub"));
    else if (expected.empty())
      expected = "ok 14 " + unexamined(bad, "top");
    ASSERT_EQ(chmod(bad.c_str(), c.mode), 0);

    std::string report = fixtures::runUnprivileged([&] {
      Scan scan;
      scan.run(top);
      return std::string(scan.ok ? "ok" : "failed") + " " + std::to_string(scan.logs.size()) +
             " " + (scan.sink.top() ? describe(*scan.sink.top()) : "none");
    });
    chmod(bad.c_str(), 0755);
    EXPECT_EQ(report, expected) << c.what;
  }
}

// A descriptor limit far below the depth: the chain (files beside every
// folder, so folders far above are reopened, and a side folder on every
// level, which the parallel scan hands to other threads down to the depth
// it hands folders over at) is scanned completely, keeping a quarter of the
// limit open at most in the walk of one thread, and never running out in
// the parallel one; also when nearly all descriptors are taken already
// (opening one fails, and the walk gives up the ones it keeps and reaches
// their folders again later).
TEST(Scanner, DeepChainUnderALowDescriptorLimit) {
  TempDir tmp;
  std::string top = tmp / "top";
  makeChainOfFolders(top, 10000, true);
  // free: descriptors left free, -1 for all the limit allows. With nearly all
  // taken the scan runs in step only: the other walks add threads, and the
  // sanitizer build's checks on the sink's thread need a pipe of their own.
  const std::pair<arbolux::ScanMode, int> runs[] = {{arbolux::ScanMode::inStep, -1},
                                                    {arbolux::ScanMode::pipelined, -1},
                                                    {arbolux::ScanMode::parallel, -1},
                                                    {arbolux::ScanMode::inStep, 3}};
  for (const auto& [mode, free] : runs) {
    std::string report = fixtures::runInChild([&, mode = mode, free = free] {
      rlimit limit{};
      getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = 64;
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("setrlimit failed");
      std::vector<int> taken;
      for (int fd; free >= 0 && (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
      for (int i = 0; i < free && !taken.empty(); ++i) {
        close(taken.back());
        taken.pop_back();
      }
      Scan scan;
      scan.mode = mode;
      const int before = openDescriptors();
      int most = 0;
      scan.sink.onFolder = [&](Recorded& node) {
        if (free < 0 && node.depth % 100 == 0) most = std::max(most, openDescriptors() - before);
      };
      scan.run(top);
      for (int fd : taken) close(fd);
      int deepest = 0;
      for (const Recorded& node : scan.sink.nodes) deepest = std::max(deepest, node.depth);
      // A quarter of the limit kept, and a few in use; in parallel some
      // more for every thread, well below the limit.
      const int bound = mode == arbolux::ScanMode::parallel ? 64 - 8 : 64 / 4 + 4;
      const std::string kept = most <= bound ? "" : " kept " + std::to_string(most);
      return std::string(scan.ok ? "ok" : "failed") + " " + std::to_string(scan.logs.size()) +
             " " + std::to_string(scan.sink.nodes.size()) + " " + std::to_string(deepest) + kept;
    });
    EXPECT_EQ(report, "ok 0 60001 10001") << modeName(mode) << ", free " << free;
  }
}

}  // namespace
