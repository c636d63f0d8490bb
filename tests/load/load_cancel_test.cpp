// A cancel stops the load's work wherever it is: the scan's walking threads
// end by themselves, even while the thread that plays their records into the
// sink is held elsewhere, and the layout stops within a few hundred entries
// of the cancel.
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "beamtree/layout.h"
#include "load/load_thread.h"
#include "tests/support/fixtures.h"
#include "tests/support/gate.h"
#include "tests/support/tree_builder.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

using fixtures::Gate;

size_t threadsOfProcess() {
  size_t count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

// Whether holds becomes true within a minute (far more than it needs).
bool eventually(const std::function<bool()>& holds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Passes everything on to the job's sink, but holds the thread that plays
// into it at its first call, and the walk that asks second whether the sink
// has stopped (the first to ask is the top folder's) until it is let go.
class HoldingSink final : public ScanSink {
 public:
  // The gates let go; the flags tell who is held.
  struct Holds {
    Gate playerGo, walkGo;
    std::atomic<bool> playerHeld{false}, walkHeld{false};
    void letGo() {
      playerGo.open(1);
      walkGo.open(1);
    }
  };
  HoldingSink(ScanSink& inner, Holds& holds) : inner_(inner), holds_(holds) {}
  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override {
    if (!parent) {
      holds_.playerHeld = true;
      holds_.playerGo.waitFor(1);
    }
    return inner_.folderEntered(parent, name, stat);
  }
  void file(Folder parent, std::string_view name, const EntryStat& stat) override {
    inner_.file(parent, name, stat);
  }
  void folderLeft(Folder folder) override { inner_.folderLeft(folder); }
  void error(Folder folder, ScanError what, std::string_view name) override {
    inner_.error(folder, what, name);
  }
  void folderNotEntered(Folder parent, std::string_view name) override {
    inner_.folderNotEntered(parent, name);
  }
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override {
    inner_.otherFileSystem(parent, name, stat);
  }
  bool stopped() const override {
    if (asks_.fetch_add(1) == 1) {
      holds_.walkHeld = true;
      holds_.walkGo.waitFor(1);
    }
    return inner_.stopped();
  }

 private:
  ScanSink& inner_;
  Holds& holds_;
  mutable std::atomic<int> asks_{0};
};

// The walking thread is held at the start of a sub-folder's walk, the player
// at the top folder (whose records it has). Cancelled then, the walk ends
// and its thread with it while the player is still held: nothing waits for
// the player to see the cancel. Let go, the player ends the load cancelled.
TEST(LoadCancel, TheWalksEndWithoutThePlayer) {
  fixtures::TempDir tmp;
  const std::string top = tmp / "top";
  fixtures::makeDir(top);
  for (int s = 0; s < 4; ++s) {
    const std::string sub = top + "/s" + std::to_string(s);
    fixtures::makeDir(sub);
    for (int d = 0; d < 2; ++d) {
      fixtures::makeDir(sub + "/d" + std::to_string(d));
      for (int f = 0; f < 5; ++f)
        fixtures::makeFile(sub + "/d" + std::to_string(d) + "/f" + std::to_string(f), 1);
    }
  }
  HoldingSink::Holds holds;
  LoadThread load([&](const std::string& path, ScanSink& sink, const ScanOptions& options,
                      ScanFailure* failure) {
    HoldingSink holding(sink, holds);
    return scanDirectoryParallel(path, holding, 1, options, failure);
  });
  const size_t before = threadsOfProcess();
  load.start(top);
  const bool held = eventually([&] { return holds.playerHeld && holds.walkHeld; });
  EXPECT_TRUE(held) << "the walk never asked whether the sink has stopped";
  EXPECT_EQ(threadsOfProcess(), before + 2) << "the load's thread and one walking thread";
  load.cancel();
  holds.walkGo.open(1);
  EXPECT_TRUE(held && eventually([&] { return threadsOfProcess() == before + 1; }))
      << "the walking thread goes on after the cancel";
  holds.letGo();
  load.wait();
  EXPECT_EQ(load.poll().result, LoadResult::cancelled);
  EXPECT_TRUE(load.job().takeTree().files.empty());
}

// 2000 files and 20 folders of 100 files each, in one folder: 4021 entries.
fixtures::Entry wideTree() {
  std::vector<fixtures::Entry> entries;
  for (int f = 0; f < 2000; ++f) entries.push_back(fixtures::file("f" + std::to_string(f), 1));
  for (int d = 0; d < 20; ++d) {
    std::vector<fixtures::Entry> files;
    for (int f = 0; f < 100; ++f) files.push_back(fixtures::file("f" + std::to_string(f), 1));
    entries.push_back(fixtures::folder("d" + std::to_string(d), std::move(files)));
  }
  return fixtures::folder("top", std::move(entries));
}

// The layout, cancelled as it begins, stops within a few hundred of the
// tree's entries (the steps look at the cancel every 256), even in the
// middle of a folder's files; not cancelled, it lays them all out.
TEST(LoadCancel, TheLayoutStopsSoon) {
  for (const bool cancelled : {true, false}) {
    FileTree tree = fixtures::fileTreeOf(wideTree());
    tree.makeLayoutColumns();
    const std::atomic<bool> cancel{cancelled};
    layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX, &cancel);
    size_t laidOut = 0;
    for (FileTree::Index i = 0; i < tree.size(); ++i)
      laidOut += tree.slotRect(i).maxX > tree.slotRect(i).minX;
    if (cancelled) {
      EXPECT_LE(laidOut, 512u);
    } else {
      EXPECT_EQ(laidOut, 4021u);
    }
  }
}

}  // namespace
}  // namespace arbolux
