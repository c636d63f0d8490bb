// The load job: a whole load with its progress and its tree, a failed scan,
// and cancelling in the scan (either scan mode) and after it.
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "load/load_job.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged.h"
#include "tree/scanner.h"

namespace arbolux {
namespace {

using fixtures::makeDir;
using fixtures::makeFile;
using fixtures::TempDir;

// Passes every call on to the job's sink, counting the entries it is asked
// for in calls and telling `after` each count once the entry got through.
class CountingSink final : public ScanSink {
 public:
  CountingSink(ScanSink& inner, int& calls, std::function<void(int)> after)
      : inner_(inner), calls_(calls), after_(std::move(after)) {}
  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override {
    ++calls_;
    Folder folder = inner_.folderEntered(parent, name, stat);
    after_(calls_);
    return folder;
  }
  void file(Folder parent, std::string_view name, const EntryStat& stat) override {
    ++calls_;
    inner_.file(parent, name, stat);
    after_(calls_);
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

 private:
  ScanSink& inner_;
  int& calls_;
  std::function<void(int)> after_;
};

TEST(LoadJob, LoadsTheWholeTreeAndReportsItsProgress) {
  TempDir tmp;
  const std::string top = tmp / "top";
  makeDir(top);
  makeFile(top + "/a", 4096);
  makeDir(top + "/sub");
  makeFile(top + "/sub/b", 8192);
  makeFile(top + "/sub/c", 1500);
  makeDir(top + "/empty");

  LoadJob job;
  EXPECT_EQ(job.poll().step, LoadStep::notStarted);
  EXPECT_TRUE(job.takeTree().files.empty());
  job.start(top);
  const LoadProgress progress = job.poll();
  EXPECT_EQ(progress.step, LoadStep::ended);
  EXPECT_EQ(progress.result, LoadResult::succeeded);
  EXPECT_EQ(progress.entries, 6);
  EXPECT_EQ(progress.folders, 3);
  EXPECT_EQ(progress.kilobytes, 13);  // 4 + 8 + 1, each file truncated
  for (double seconds : progress.stepSeconds) EXPECT_GE(seconds, 0.0);

  LoadedTree tree = job.takeTree();
  const FileTree& files = tree.files;
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files.name(0), "top");
  EXPECT_EQ(files.kilobytes(0), 13);
  EXPECT_EQ(files.slotRect(0).minX, -10.0f);
  EXPECT_EQ(files.slotRect(0).maxY, 5.0f);
  // The scene's part, made here off its thread: where each entry arrived,
  // the beams of the root (sub's kilobytes all lie in its files, and the
  // empty folder has none: neither is drawn), their pick index, the largest
  // items.
  ASSERT_EQ(tree.arrival.size(), 6u);
  EXPECT_EQ(tree.arrival[0], 0u) << "the root arrives first";
  EXPECT_EQ(tree.beams.top, 0u);
  EXPECT_EQ(tree.beams.list.size(), 4u);
  for (uint32_t b = 0; b < tree.beams.list.size(); ++b)
    EXPECT_EQ(tree.beams.beamOf(tree.beams.entryOfBeam[b]), b);
  EXPECT_EQ(tree.picks.top(), 0u);
  ASSERT_EQ(tree.largest.files.size(), 3u);
  EXPECT_EQ(files.name(tree.largest.files[0]), "b");
  EXPECT_EQ(tree.impossible.count, 0u);
  EXPECT_TRUE(job.takeTree().files.empty()) << "the tree is taken once";
}

// A failed scan ends failed, with the part read in the arrays, no layout and
// no beams:
// the chosen folder missing, or there but not to be opened. (What cannot be
// read below it fails nothing: it is kept and marked.)
TEST(LoadJob, AFailedScanKeepsThePartReadUnbuilt) {
  TempDir tmp;
  LoadJob missing;
  missing.start(tmp / "missing");
  EXPECT_EQ(missing.poll().result, LoadResult::failed);
  EXPECT_EQ(missing.scanFailure().error, ENOENT);
  EXPECT_TRUE(missing.takeTree().files.empty());

  const std::string top = tmp / "top";
  makeDir(top);
  makeFile(top + "/a", 2048);
  chmod(top.c_str(), 0);
  const std::string seen = fixtures::runUnprivileged([&] {
    LoadJob job;
    job.start(top);
    const LoadedTree tree = job.takeTree();
    const bool failed = job.poll().result == LoadResult::failed;
    return std::string(failed ? "failed" : "not failed") +
           " entries " + std::to_string(tree.files.size()) +
           (!tree.beams.empty() ? " beams" : " no beams") +
           (job.poll().stepSeconds[2] == 0.0 ? " unlaid" : " laid out") +
           (job.scanFailure().error == EACCES ? " EACCES" : " other reason");
  });
  chmod(top.c_str(), 0755);
  EXPECT_EQ(seen, "failed entries 1 no beams unlaid EACCES");
}

// Cancelled in the middle of the scan, the job's sink refuses the next entry
// and the scan unwinds, whether its walk runs in step or ahead on a thread:
// no entry after that one reaches the sink, and there is no tree. The same
// job then loads again as new.
TEST(LoadJob, CancelStopsTheScanAtTheNextEntryInEitherMode) {
  TempDir tmp;
  const std::string top = tmp / "top";
  makeDir(top);
  for (int d = 0; d < 5; ++d) {
    makeDir(top + "/d" + std::to_string(d));
    for (int f = 0; f < 10; ++f) makeFile(top + "/d" + std::to_string(d) + "/f" + std::to_string(f), 1);
  }
  for (ScanMode mode : {ScanMode::inStep, ScanMode::pipelined}) {
    const char* name = mode == ScanMode::inStep ? "in step" : "pipelined";
    LoadJob* running = nullptr;
    int cancelAt = 5, calls = 0;
    bool returned = false;
    LoadJob job([&](const std::string& path, ScanSink& sink, const ScanOptions&, ScanFailure*) {
      CountingSink counting(sink, calls, [&](int call) {
        if (call == cancelAt) running->cancel();
      });
      const bool read = scanDirectory(path, counting, mode);
      returned = true;
      return read;
    });
    running = &job;
    job.start(top);
    LoadProgress progress = job.poll();
    EXPECT_EQ(progress.result, LoadResult::cancelled) << name;
    EXPECT_EQ(progress.entries, 5) << name;
    EXPECT_EQ(calls, 6) << name << ": the sixth entry is refused, no later one is asked for";
    EXPECT_FALSE(returned) << name << ": the scan unwinds";
    EXPECT_TRUE(job.takeTree().files.empty()) << name;

    cancelAt = -1;
    calls = 0;
    job.start(top);
    progress = job.poll();
    EXPECT_EQ(progress.result, LoadResult::succeeded) << name;
    EXPECT_EQ(progress.entries, 56) << name;
    EXPECT_EQ(calls, 56) << name;
    EXPECT_EQ(job.takeTree().files.size(), 56u) << name;
  }
}

// Cancelled once the scan is done, the job begins none of the later steps.
TEST(LoadJob, ACancelAfterTheScanSkipsTheLaterSteps) {
  TempDir tmp;
  makeFile(tmp / "a", 4096);
  LoadJob* running = nullptr;
  LoadJob job([&](const std::string& path, ScanSink& sink, const ScanOptions&, ScanFailure*) {
    const bool read = scanDirectory(path, sink);
    running->cancel();
    return read;
  });
  running = &job;
  job.start(tmp.path());
  const LoadProgress progress = job.poll();
  EXPECT_EQ(progress.result, LoadResult::cancelled);
  EXPECT_EQ(progress.entries, 2);
  EXPECT_EQ(progress.stepSeconds[1], 0.0) << "no sums";
  EXPECT_EQ(progress.stepSeconds[3], 0.0) << "no build";
  EXPECT_TRUE(job.takeTree().files.empty());
}

}  // namespace
}  // namespace arbolux
