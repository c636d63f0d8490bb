// Loading a directory into the beam-tree scene: the load job reads and builds
// the tree on a thread of its own while the frames show its progress; the
// scene then takes the tree, a share per frame. A failed load is shown in the
// window.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "app/beam_tree_scene.h"
#include "app/texts.h"
#include "base/log.h"
#include "engine/renderer.h"

namespace arbolux {

namespace {

// Nodes placed between two looks at the clock.
constexpr size_t kPlacedBetweenLooks = 1024;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TreeNode* RevivavoDcene::createNode(SceneObject* parent, bool isFile) {
  auto node = std::make_shared<TreeNode>();
  node->isFile = isFile;
  if (isFile)
    parent->addChildFront(node);
  else
    parent->addChild(node);
  adoptObject(node, nullptr, true);
  return node.get();
}

void RevivavoDcene::startLoad(const std::string& path) {
  cancelLoad();
  loadPath_ = path;
  loadSource_ = path;
  enterAfterLoad_.clear();
  loadCancelled_ = false;
  loadBegan_ = std::chrono::steady_clock::now();
  loadPhase_ = LoadPhase::loading;
  ++loadsStarted_;
  load_.start(path, scanOptions);
  showLoadProgress();
}

LoadResult RevivavoDcene::followLoad() {
  if (loadPhase_ == LoadPhase::loading) {
    if (!load_.ended()) {
      showLoadProgress();
      return LoadResult::none;
    }
    const LoadResult result = endLoad();
    if (result != LoadResult::none) return result;
  }
  if (loadPhase_ != LoadPhase::placing) return LoadResult::none;
  if (!placeTree(placingSecondsPerFrame)) {
    showLoadProgress();
    return LoadResult::none;
  }
  loadPhase_ = LoadPhase::idle;
  showLoadEnded();
  return LoadResult::succeeded;
}

// A cancelled job is not followed any more, so the job ended succeeded or failed.
LoadResult RevivavoDcene::endLoad() {
  LoadJob& job = load_.job();
  if (job.poll().result == LoadResult::succeeded) {
    beamsNotMade = job.beamsNotMade();
    placing_ = job.takeTree();
    placed_ = 0;
    loadPhase_ = LoadPhase::placing;
    return LoadResult::none;
  }
  loadPhase_ = LoadPhase::idle;
  showLoadEnded();
  // What the scan made of the chosen folder goes with the job's tree here, so
  // the box stands over the empty scene.
  failLoad(loadFailureOf(loadPath_, job.scanFailure()));
  return LoadResult::failed;
}

void RevivavoDcene::cancelLoad() {
  if (loadPhase_ == LoadPhase::idle) return;
  load_.cancel();  // its thread stops by itself; the next load waits for it
  if (loadPhase_ == LoadPhase::placing) givePlacedNodesBack();
  loadPhase_ = LoadPhase::idle;
  loadCancelled_ = true;
  showLoadEnded();
}

// The nodes placed so far joined the scene last, so they can leave it at
// once; with the rest of the tree they are let go on the load's thread.
void RevivavoDcene::givePlacedNodesBack() {
  struct LetGo {
    LoadedTree tree;
    std::vector<std::shared_ptr<SceneObject>> objects;
    std::vector<std::shared_ptr<Renderer>> renderers;
  };
  auto letGo = std::make_shared<LetGo>();
  letGo->tree = std::move(placing_);
  placing_ = {};
  if (!takeBackLastObjects(placed_, &letGo->objects, &letGo->renderers)) {
    reset();  // something joined after them: the scene is emptied as for a new load
    if (application_) init(application_);
  }
  load_.drop(std::move(letGo));
}

void RevivavoDcene::stopLoad() {
  cancelLoad();
  load_.wait();
}

LoadResult RevivavoDcene::waitForLoad() {
  if (loadPhase_ == LoadPhase::loading) load_.wait();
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

void RevivavoDcene::takeTree(LoadedTree tree) {
  placing_ = std::move(tree);
  placed_ = 0;
  placeTree(-1.0);
}

// The nodes join in their order (every parent before its children), as
// adoptObjects has them join, each attached to the one beam renderer; the
// root, without a parent, under the root object. The tree is shown from the
// frame its last node joined.
bool RevivavoDcene::placeTree(double seconds) {
  const NodeList& nodes = placing_.nodes;
  if (placed_ == 0) allObjects_.reserve(allObjects_.size() + nodes.size());
  const auto start = std::chrono::steady_clock::now();
  while (placed_ < nodes.size()) {
    const size_t end = std::min(nodes.size(), placed_ + kPlacedBetweenLooks);
    for (; placed_ < end; ++placed_) {
      const std::shared_ptr<SceneObject> node = nodes[placed_];
      adoptObject(node, node->getParent() ? nullptr : &rootObject_, beamRenderer_);
    }
    if (seconds >= 0.0 && secondsSince(start) >= seconds) break;
  }
  if (placed_ < nodes.size()) return false;
  TreeNode* root = placing_.root;
  entries_ = std::move(placing_.entries);
  placing_ = {};
  if (!root) return true;
  treeRoot = root;
  treeChanged();
  orthoSize = 25.0f;
  treeReplaced();
  tellBeamsNotMade();
  if (!enterAfterLoad_.empty()) enterPath(std::exchange(enterAfterLoad_, {}));
  return true;
}

}  // namespace arbolux
