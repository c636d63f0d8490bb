#pragma once
// Loading a directory without a scene or a device: the scan fills a file tree
// of arrays, then its order and folder sums, the layout on the slot
// {-10, 10, -5, 5} and the beams follow, built in the arrays; for a scene
// the beams of the root shown, their pick index and the lists are made from
// them too. Whoever shows or writes the tree takes it when the job has ended.
//
// The whole load runs inside start, on the calling thread, or inside run on
// a thread of its own after begin on the thread that polls (load_thread.h);
// poll and cancel may be called from any thread.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beamtree/beam_pick_index.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/shown_beams.h"
#include "load/load_sink.h"
#include "tree/file_tree.h"
#include "tree/largest_items.h"
#include "tree/scanner.h"

namespace arbolux {

enum class LoadStep : uint8_t { notStarted, scan, sums, layout, build, ended };
enum class LoadResult : uint8_t { none, succeeded, failed, cancelled };

// A load as far as it has come.
struct LoadProgress {
  LoadStep step = LoadStep::notStarted;
  LoadResult result = LoadResult::none;  // set when step is ended
  int64_t entries = 0;                   // folders and files read
  int64_t folders = 0;
  int64_t kilobytes = 0;                 // of the files read
  std::string folder;                    // the name of the folder being read
  int64_t beamsBuilt = 0;                // in the build step: of beamsToBuild
  int64_t beamsToBuild = 0;
  // Wall time of the scan, sums, layout and build, each once it is done.
  std::array<double, 4> stepSeconds{};
};

// The tree a load made: its arrays, laid out and built; for a scene, also
// where the scan's entries went in them (the beams' draw order), the beams of
// its root, their pick index, the largest items below the root and the beams
// no cylinder can be. After a failed scan the arrays hold the part read, in
// order and summed, without layout or beams.
struct LoadedTree {
  FileTree files;
  Column<FileTree::Index> arrival;
  ShownBeams beams;
  BeamPickIndex picks;
  LargestEntries largest;
  ImpossibleBeams impossible;
};

// The pick index of tree's beams, made again (after its beams were made anew).
void buildPicks(LoadedTree& tree);

// What a job's build makes of the laid-out arrays: the beams in the arrays
// (an export), or those and what a scene draws and picks.
enum class LoadBuild : uint8_t { scene, arrays };

class LoadJob {
 public:
  // How the job reads a folder into its sink; scanDirectory unless given.
  // On failure it fills *failure with why the chosen folder failed.
  using ScanFunction = std::function<bool(const std::string& path, ScanSink& sink,
                                          const ScanOptions& options, ScanFailure* failure)>;

  explicit LoadJob(LoadBuild build = LoadBuild::scene);
  explicit LoadJob(ScanFunction scan, LoadBuild build = LoadBuild::scene);
  // For the loads that follow (not while one runs).
  void setScan(ScanFunction scan) { scan_ = std::move(scan); }
  LoadJob(const LoadJob&) = delete;
  LoadJob& operator=(const LoadJob&) = delete;

  // Loads the folder at path; a tree of an earlier load that was not taken is dropped.
  void start(const std::string& path, const ScanOptions& options = {}) {
    begin();
    run(path, options);
  }
  // The two halves of start, for a load on another thread: begin (on the
  // thread that will poll) starts the progress afresh and forgets a cancel
  // made before it; run then loads.
  void begin();
  void run(const std::string& path, const ScanOptions& options = {});
  LoadProgress poll() const;
  // Cancels the load under way (begin forgets a cancel made before it): the
  // scan stops at its next entry (its walks on other threads within a few
  // hundred), the layout within a few hundred entries, the scene's parts at
  // the end of the one under way, the later steps do not begin, and the
  // load ends cancelled, without a tree.
  void cancel() { cancelled_.store(true); }
  // The tree of the ended load, once (empty after a cancel or before the end).
  LoadedTree takeTree();
  // After a failed load: why the chosen folder failed.
  const ScanFailure& scanFailure() const { return scanFailure_; }
  // How many of the largest files and folders a scene's load lists.
  size_t largestListed = 25;

 private:
  LoadResult steps(const std::string& path, const ScanOptions& options);
  // True when the top folder and everything its listing gave were read; the
  // entries go to tree_.files, in order and summed. Throws LoadCancelled.
  bool scan(const std::string& path, const ScanOptions& options);
  // Ends the step under way and enters step; false when the load was
  // cancelled meanwhile.
  bool enter(LoadStep step);
  void endStep();

  ScanFunction scan_;
  LoadBuild build_;
  std::atomic<LoadStep> step_{LoadStep::notStarted};
  std::atomic<LoadResult> result_{LoadResult::none};
  std::atomic<bool> cancelled_{false};
  LoadCounters counters_;
  std::array<std::atomic<double>, 4> stepSeconds_{};
  std::chrono::steady_clock::time_point stepStart_;
  bool timing_ = false;  // a step is under way
  LoadedTree tree_;
  ScanFailure scanFailure_;
};

}  // namespace arbolux
