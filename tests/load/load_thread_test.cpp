// The load job on a thread of its own: the sink's calls and the tree are
// those of the job run in step, the progress (with the folder being read) can
// be read while it runs, a cancel does not wait, what the load throws reaches
// the caller, and the ending signals stay with the main thread.
#include "beamtree/beam_materials.h"
#include "load/load_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "beamtree/beam_random.h"
#include "tests/support/fixtures.h"
#include "tests/support/gate.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

using fixtures::Gate;
using fixtures::TempDir;

// Passes every call on to the job's sink and writes it down.
class RecordingTee final : public ScanSink {
 public:
  RecordingTee(ScanSink& inner, ScanRecord* record) : inner_(inner), recorder_(record) {}
  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override {
    recorder_.folderEntered(nullptr, name, stat);
    return inner_.folderEntered(parent, name, stat);
  }
  void file(Folder parent, std::string_view name, const EntryStat& stat) override {
    recorder_.file(nullptr, name, stat);
    inner_.file(parent, name, stat);
  }
  void folderLeft(Folder folder) override {
    recorder_.folderLeft(nullptr);
    inner_.folderLeft(folder);
  }
  void error(Folder folder, ScanError what, std::string_view name) override {
    recorder_.error(nullptr, what, name);
    inner_.error(folder, what, name);
  }
  void folderNotEntered(Folder parent, std::string_view name) override {
    recorder_.folderNotEntered(nullptr, name);
    inner_.folderNotEntered(parent, name);
  }
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override {
    recorder_.otherFileSystem(nullptr, name, stat);
    inner_.otherFileSystem(parent, name, stat);
  }

 private:
  ScanSink& inner_;
  ScanRecorder recorder_;
};

std::string eventsOf(const ScanRecord& record) {
  std::string text;
  for (const ScanRecord::Event& e : record.events)
    text += std::to_string(static_cast<int>(e.kind)) + " " + std::string(record.name(e)) + " " +
            std::to_string(e.bytes) + "\n";
  return text;
}

// Every entry with what the load gave it, then every beam drawn.
std::string treeOf(const LoadedTree& tree) {
  std::ostringstream out;
  const FileTree& t = tree.files;
  for (FileTree::Index i = 0; i < t.size(); ++i) {
    const LayoutRect& slot = t.slotRect(i);
    out << t.name(i) << (t.isFile(i) ? " file " : " folder ") << t.kilobytes(i) << " "
        << t.leafKilobytes(i) << " " << t.fileCount(i) << (t.unreadable(i) ? " unreadable" : "")
        << " slot " << slot.minX << " " << slot.maxX << " " << slot.minY << " " << slot.maxY
        << " beam " << t.beamRect(i).minX << " " << t.beamRect(i).maxY << " " << t.beamRadius(i)
        << " " << t.beamLength(i) << " colour " << beamMaterialOf(t.beamColour(i)).diffuse.r
        << " " << beamMaterialOf(t.beamColour(i)).diffuse.g
        << (tree.beams.beamOf(i) != ShownBeams::kNoBeam ? " drawn" : "") << "\n";
  }
  for (uint32_t b = 0; b < tree.beams.list.size(); ++b) {
    const BeamInstance& beam = tree.beams.list.beam(b);
    out << "beam " << tree.beams.entryOfBeam[b] << " at " << beam.world[0][3] << " "
        << beam.world[1][3] << " " << beam.world[2][3] << "\n";
  }
  return out.str();
}

EntryStat bytes(int64_t length) {
  EntryStat stat;
  stat.bytes = length;
  return stat;
}

// A recorded scan with every kind of call: files, folders, an unreadable
// entry, a folder not entered, a listing broken off.
ScanRecord everyKindOfCall() {
  using Kind = ScanRecord::Kind;
  ScanRecord record;
  record.add(Kind::folderEntered, "top");
  record.add(Kind::file, "a", bytes(5000));
  record.add(Kind::folderEntered, "sub");
  record.add(Kind::file, "b", bytes(3000));
  record.add(Kind::entryError, "gone");
  record.add(Kind::notEntered, "locked");
  record.add(Kind::file, "c", bytes(1));
  record.add(Kind::listingError);
  record.add(Kind::folderLeft);
  record.add(Kind::file, "d", bytes(2048));
  record.add(Kind::folderLeft);
  return record;
}

// What the job's sink was called with and the tree it made, for a load of
// the recorded scan run in step or on the load's thread.
struct Replayed {
  std::string calls, tree;
};
Replayed replay(const ScanRecord& scan, bool onItsThread) {
  ScanRecord seen;
  auto play = [&](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    RecordingTee tee(sink, &seen);
    ScanPlayer(tee).play(scan);
    return true;
  };
  restartBeamRandom();  // the colours of a fresh program run, for each
  LoadedTree tree;
  if (onItsThread) {
    LoadThread thread(play);
    thread.start("recorded");
    thread.wait();
    EXPECT_EQ(thread.poll().result, LoadResult::succeeded);
    tree = thread.job().takeTree();
  } else {
    LoadJob job(play);
    job.start("recorded");
    EXPECT_EQ(job.poll().result, LoadResult::succeeded);
    tree = job.takeTree();
  }
  return {eventsOf(seen), treeOf(tree)};
}

TEST(LoadThread, TheSinkGetsTheCallsAndMakesTheTreeOfTheLoadInStep) {
  TempDir tmp;
  fixtures::generateTree(tmp.path(), 3000);
  ScanRecord generated;
  ScanRecorder recorder(&generated);
  ASSERT_TRUE(scanDirectory(tmp.path(), recorder));
  for (const ScanRecord& scan : {generated, everyKindOfCall()}) {
    const Replayed inStep = replay(scan, false);
    const Replayed threaded = replay(scan, true);
    EXPECT_EQ(inStep.calls, eventsOf(scan));
    EXPECT_EQ(threaded.calls, inStep.calls);
    EXPECT_EQ(threaded.tree, inStep.tree);
    EXPECT_NE(inStep.tree.find(" drawn"), std::string::npos) << "built";
  }
}

// The progress as the load runs, the folder being read among it: the
// innermost folder entered, its parent's again once it is left.
TEST(LoadThread, TheProgressCanBeReadWhileTheLoadRuns) {
  Gate reached, proceed;  // the scan's steps, the test's answers
  LoadThread thread([&](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    ScanSink::Folder top = sink.folderEntered(nullptr, "top", {});
    sink.file(top, "a", bytes(4096));
    ScanSink::Folder sub = sink.folderEntered(top, "sub", {});
    reached.open(1);
    proceed.waitFor(1);
    sink.file(sub, "b", bytes(9000));
    sink.folderLeft(sub);
    reached.open(2);
    proceed.waitFor(2);
    sink.folderLeft(top);
    return true;
  });
  auto seen = [&] {
    const LoadProgress p = thread.poll();
    return std::to_string(p.entries) + " entries " + std::to_string(p.folders) + " folders " +
           std::to_string(p.kilobytes) + " kB in " + p.folder;
  };
  thread.start("top");
  reached.waitFor(1);
  EXPECT_EQ(seen(), "3 entries 2 folders 4 kB in sub");
  EXPECT_FALSE(thread.ended());
  proceed.open(1);
  reached.waitFor(2);
  EXPECT_EQ(seen(), "4 entries 2 folders 12 kB in top") << "sub left: back in top";
  EXPECT_EQ(thread.poll().step, LoadStep::scan);
  proceed.open(2);
  thread.wait();
  EXPECT_TRUE(thread.ended());
  EXPECT_EQ(thread.poll().result, LoadResult::succeeded);
  EXPECT_EQ(thread.poll().folder, "");
  EXPECT_EQ(thread.job().takeTree().files.size(), 4u);
}

// A cancel returns at once, while the scan still waits; the scan's next
// entry stops it. The next start waits for that thread and loads afresh.
TEST(LoadThread, ACancelDoesNotWaitAndTheNextLoadStartsAfresh) {
  Gate reached, proceed;
  int loads = 0;
  LoadThread thread([&](const std::string&, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    const bool first = ++loads == 1;
    ScanSink::Folder top = sink.folderEntered(nullptr, "top", {});
    if (first) {
      reached.open(1);
      proceed.waitFor(1);
    }
    sink.file(top, "a", bytes(4096));
    sink.folderLeft(top);
    return true;
  });
  thread.start("top");
  reached.waitFor(1);
  thread.cancel();
  EXPECT_FALSE(thread.ended()) << "the scan is still waiting";
  proceed.open(1);
  thread.wait();
  EXPECT_EQ(thread.poll().result, LoadResult::cancelled);
  EXPECT_EQ(thread.poll().entries, 1) << "the next entry was refused";
  EXPECT_TRUE(thread.job().takeTree().files.empty());

  thread.start("top");
  EXPECT_NE(thread.poll().result, LoadResult::cancelled) << "the last load's end is forgotten";
  thread.wait();
  EXPECT_EQ(thread.poll().result, LoadResult::succeeded);
  EXPECT_EQ(thread.poll().entries, 2);
}

// Running out of memory in the load's thread reaches the thread that follows it.
TEST(LoadThread, WhatTheLoadThrowsIsThrownToTheCaller) {
  LoadThread thread([](const std::string&, ScanSink&, const ScanOptions&, ScanFailure*) -> bool {
    throw std::bad_alloc();
  });
  thread.start("top");
  EXPECT_THROW(thread.wait(), std::bad_alloc);
  EXPECT_TRUE(thread.ended()) << "thrown once";
}

bool endingSignalsBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 &&
         sigismember(&mask, SIGHUP) == 1;
}

// The ending signals are blocked in the load's thread and in the threads it
// starts, never in the caller's.
TEST(LoadThread, TheEndingSignalsStayWithTheCaller) {
  bool inLoad = false, inItsThread = false;
  LoadThread thread([&](const std::string&, ScanSink&, const ScanOptions&, ScanFailure*) {
    inLoad = endingSignalsBlocked();
    std::thread([&] { inItsThread = endingSignalsBlocked(); }).join();
    return false;
  });
  thread.start("top");
  thread.wait();
  EXPECT_TRUE(inLoad);
  EXPECT_TRUE(inItsThread);
  EXPECT_FALSE(endingSignalsBlocked());
}

}  // namespace
}  // namespace arbolux
