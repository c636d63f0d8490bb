// Loading a directory into the beam-tree scene: the load job reads and builds
// the tree on a thread of its own while the frames show its progress; the
// scene then takes the tree whole. A failed load is shown in the
// window.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "app/beam_tree_scene.h"
#include "app/texts.h"
#include "base/frame_stats.h"
#include "base/log.h"

namespace arbolux {

void RevivavoDcene::startLoad(const std::string& path) {
  cancelLoad();
  loadPath_ = path;
  loadSource_ = path;
  enterAfterLoad_.clear();
  loadCancelled_ = false;
  loadBegan_ = std::chrono::steady_clock::now();
  loading_ = true;
  ++loadsStarted_;
  load_.start(path, scanOptions);
  showLoadProgress();
}

LoadResult RevivavoDcene::followLoad() {
  if (!loading_) return LoadResult::none;
  if (!load_.ended()) {
    showLoadProgress();
    return LoadResult::none;
  }
  return endLoad();
}

// A cancelled job is not followed any more, so the job ended succeeded or failed.
LoadResult RevivavoDcene::endLoad() {
  LoadJob& job = load_.job();
  loading_ = false;
  if (job.poll().result == LoadResult::succeeded) {
    takeTree(job.takeTree());
    showLoadEnded();
    return LoadResult::succeeded;
  }
  showLoadEnded();
  // What the scan made of the chosen folder goes with the job's tree here, so
  // the box stands over the empty scene.
  failLoad(loadFailureOf(loadPath_, job.scanFailure()));
  return LoadResult::failed;
}

void RevivavoDcene::cancelLoad() {
  if (!loading_) return;
  load_.cancel();  // its thread stops by itself; the next load waits for it
  loading_ = false;
  loadCancelled_ = true;
  showLoadEnded();
}

void RevivavoDcene::stopLoad() {
  cancelLoad();
  load_.wait();
}

LoadResult RevivavoDcene::waitForLoad() {
  if (loading_) load_.wait();
  LoadResult result = LoadResult::none;
  while (loadRunning() && result == LoadResult::none) result = followLoad();
  return result;
}

void RevivavoDcene::setLoadScan(LoadJob::ScanFunction scan) {
  load_.wait();
  load_.job().setScan(std::move(scan));
}

bool RevivavoDcene::loadDirectory(const std::string& path) {
  startLoad(path);
  return waitForLoad() == LoadResult::succeeded;
}

// Nothing here walks the tree: the job made its beams, pick index and lists.
void RevivavoDcene::takeTree(LoadedTree tree) {
  const auto start = std::chrono::steady_clock::now();
  takeTreeNow(std::move(tree));
  frameStats().setHandOverMs(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void RevivavoDcene::takeTreeNow(LoadedTree tree) {
  dropTree();
  if (tree.files.empty()) return;
  tree_ = std::make_unique<LoadedTree>(std::move(tree));
  beamsNotMade = tree_->impossible;
  orthoSize = 25.0f;
  showBeams();
  treeReplaced();
  tellBeamsNotMade();
  if (!enterAfterLoad_.empty()) enterPath(std::exchange(enterAfterLoad_, {}));
}

void RevivavoDcene::showBeams() {
  ++beamsShown_;
  keptPick_ = {};
  selectedNode = FileTree::kNone;
  ShownBeams* beams = tree_ ? &tree_->beams : nullptr;
  if (beamObject_) beamObject_->show(tree_ ? &tree_->files : nullptr, beams);
  beamDrawer_.show(beams ? &beams->list : &noBeams_);
  contentChanged();
}

void RevivavoDcene::dropTree() {
  if (!tree_) return;
  std::shared_ptr<const LoadedTree> old = std::move(tree_);
  tree_.reset();
  showBeams();
  load_.drop(std::move(old));
}

}  // namespace arbolux
