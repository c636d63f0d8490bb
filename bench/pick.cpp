// Pick time, the full search against the pick index, over random pointer
// positions in the start view and in the two-dimensional view:
//   pick [DIR] [--entries N] [--picks N]
// Without DIR a tree of N entries (default 1,000,000) is made in memory, in
// the manner of gen_tree's trees, and built with the real layout and beams.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/beam_tree_scene.h"
#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "beamtree/pick_index.h"
#include "beamtree/picking.h"
#include "engine/camera.h"
#include "nodes/tree_sizes.h"
#include "tests/support/scene_host_fake.h"

using namespace arbolux;

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Breadth first: log-normally many files of log-normal sizes per folder, a
// few sub-folders per folder, more near the top.
void makeTree(RevivavoDcene& scene, int64_t entries, uint32_t seed) {
  std::mt19937 random(seed);
  std::lognormal_distribution<double> fileCount(1.6, 1.1), fileBytes(8.5, 2.6);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto root = std::make_shared<TreeNode>();
  scene.getRootObject().addChild(root);
  scene.treeRoot = root.get();
  std::deque<std::pair<TreeNode*, int>> queue{{root.get(), 0}};
  int64_t made = 1;
  std::vector<std::shared_ptr<SceneObject>> files;
  while (!queue.empty() && made < entries) {
    auto [folder, depth] = queue.front();
    queue.pop_front();
    const int count = static_cast<int>(std::min(2000.0, fileCount(random)));
    files.clear();
    for (int i = 0; i < count && made < entries; ++i, ++made) {
      auto file = std::make_shared<TreeNode>();
      file->isFile = true;
      file->size = file->leafSize = static_cast<int64_t>(std::min(6e10, fileBytes(random))) / 1024;
      files.push_back(file);
    }
    // Files first, reversed.
    for (auto it = files.rbegin(); it != files.rend(); ++it) folder->addChild(*it);
    folder->fileCount = static_cast<int32_t>(files.size());
    int subfolders = depth < 2 ? 4 + below(5) : below(2) == 0 ? 0 : 1 + below(7);
    if (queue.empty() && subfolders < 2) subfolders = 2;
    for (int i = 0; i < subfolders && made < entries; ++i, ++made) {
      auto child = std::make_shared<TreeNode>();
      folder->addChild(child);
      queue.push_back({child.get(), depth + 1});
    }
  }
  sumSizes(*root);
  layoutSlots(*root, LayoutRect{-10.0f, 10.0f, -5.0f, 5.0f}, true);
  buildBeamTree(*root, true);
}

// The view of a settled frame: targets reached, the projection blended in.
void settle(RevivavoDcene& scene) {
  for (int i = 0; i < 3; ++i) {
    scene.updateView(1.0f);
    scene.updateObjects();
    scene.updateWorldMatrices();
    scene.updateProjection(1.0f);
  }
}

double percentile(std::vector<double> v, double share) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
}
double median(const std::vector<double>& v) { return percentile(v, 0.5); }

// Pointer positions within the rectangle left, top, width, height.
struct Area {
  int left = 0, top = 0, width = 1024, height = 768;
};

void measure(const char* viewName, RevivavoDcene& scene, const PickIndex& index, int picks,
             Area area = {}) {
  Viewport viewport;
  viewport.width = 1024;
  viewport.height = 768;
  const Matrix4 view = scene.getCamera()->getViewMatrix();
  const Vector4 eye = scene.getCamera()->getWorldPosition();
  std::mt19937 random(7);
  std::vector<double> fullTimes, indexTimes;
  int hits = 0, differing = 0;
  const int fullPicks = std::min(picks, 200);
  for (int i = 0; i < picks; ++i) {
    const int x = area.left + std::uniform_int_distribution<int>(0, area.width - 1)(random);
    const int y = area.top + std::uniform_int_distribution<int>(0, area.height - 1)(random);
    const PickRay ray = pickRayThrough(x, y, viewport, scene.getProjection(), view, Matrix4());
    float indexBest = kPickStartDistance;
    auto start = Clock::now();
    TreeNode* indexed = index.pick(ray.origin, ray.direction, eye, indexBest);
    indexTimes.push_back(microsecondsSince(start));
    if (indexed) ++hits;
    if (i >= fullPicks) continue;
    float fullBest = kPickStartDistance;
    start = Clock::now();
    TreeNode* full = pickNode(scene.treeRoot, ray.origin, ray.direction, eye, fullBest);
    fullTimes.push_back(microsecondsSince(start));
    if (full != indexed || std::memcmp(&fullBest, &indexBest, sizeof fullBest) != 0) ++differing;
  }
  const double indexMean =
      std::accumulate(indexTimes.begin(), indexTimes.end(), 0.0) / static_cast<double>(picks);
  std::printf("%-10s full search: median %9.1f us over %d picks\n", viewName, median(fullTimes),
              fullPicks);
  std::printf(
      "%-10s pick index:  median %9.1f us, mean %.1f us, p95 %.1f us, max %.1f us over "
      "%d picks (%d on a beam)\n",
      viewName, median(indexTimes), indexMean, percentile(indexTimes, 0.95),
      percentile(indexTimes, 1.0), picks, hits);
  std::printf("%-10s %d of %d picks differ from the full search\n", viewName, differing, fullPicks);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  int64_t entries = 1000000;
  int picks = 5000;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--entries") && i + 1 < argc)
      entries = std::atoll(argv[++i]);
    else if (!std::strcmp(argv[i], "--picks") && i + 1 < argc)
      picks = std::max(1, std::atoi(argv[++i]));
    else
      dir = argv[i];
  }
  test::FakeHost host(1024, 768);
  RevivavoDcene scene;
  scene.init(&host);
  auto start = Clock::now();
  if (!dir.empty()) {
    if (!scene.loadDirectory(dir)) {
      std::fprintf(stderr, "pick: the scan of %s failed\n", dir.c_str());
      return 1;
    }
  } else {
    makeTree(scene, entries, 1);
  }
  if (!scene.treeRoot) {
    std::fprintf(stderr, "pick: no tree\n");
    return 1;
  }
  const double loadSeconds = microsecondsSince(start) / 1e6;
  settle(scene);
  PickIndex index;
  start = Clock::now();
  index.build(scene.treeRoot);
  const double buildMs = microsecondsSince(start) / 1000.0;
  const size_t nodes = index.nodes().size();
  std::printf("tree %s: %zu nodes, made and built in %.1f s\n",
              dir.empty() ? "in memory" : dir.c_str(), nodes, loadSeconds);
  std::printf("pick index: built in %.1f ms, %zu entries, %zu axis groups, %.1f bytes a node\n",
              buildMs, index.entries().size(), index.axisGroups().size(),
              static_cast<double>(index.memoryBytes()) / static_cast<double>(nodes));
  measure("start view", scene, index, picks);
  scene.setOrtho(true);
  scene.twoDView();
  settle(scene);
  measure("2D view", scene, index, picks);
  // Along the root's axis: the middle of the picture (within about 14 pixels
  // of 0.81 degrees) looks into the beams along z end-on.
  scene.setOrtho(false);
  scene.view.targetYaw = 0.0f;
  scene.view.targetPitch = 0.0f;
  settle(scene);
  measure("end-on", scene, index, picks, Area{498, 370, 28, 28});
  std::fflush(stdout);
  std::_Exit(0);  // the tree's teardown is not part of the measurement
}
