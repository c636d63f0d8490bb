// Pick time, the full search against the pick index, over random pointer
// positions in the start view and in the two-dimensional view:
//   pick [DIR] [--entries N] [--picks N]
// DIR (default /tmp/bench1m) is generated with N entries (default 1,000,000)
// when missing, then loaded as the program loads it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/beam_tree_scene.h"
#include "beamtree/beam_pick_index.h"
#include "beamtree/beam_picking.h"
#include "beamtree/shown_beams.h"
#include "engine/camera.h"
#include "tests/support/fixtures.h"
#include "tests/support/scene_host_fake.h"

using namespace arbolux;

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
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

void measure(const char* viewName, RevivavoDcene& scene, const BeamPickIndex& index, int picks,
             Area area = {}) {
  const FileTree& tree = scene.files();
  const ShownBeams& beams = *scene.shownBeams();
  const BeamWorldBoxOf worldBox = [&](FileTree::Index i, Vector4* lo, Vector4* hi) {
    return beamWorldBox(beams, tree, i, lo, hi);
  };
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
    const FileTree::Index indexed = index.pick(beams, ray.origin, ray.direction, eye, indexBest);
    indexTimes.push_back(microsecondsSince(start));
    if (indexed != FileTree::kNone) ++hits;
    if (i >= fullPicks) continue;
    float fullBest = kPickStartDistance;
    start = Clock::now();
    const FileTree::Index full =
        pickBeam(tree, beams, worldBox, ray.origin, ray.direction, eye, fullBest);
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
  std::string dir = "/tmp/bench1m";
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
  fixtures::generateTreeIfMissing(dir, entries);
  test::FakeHost host(1024, 768);
  RevivavoDcene scene;
  scene.init(&host);
  auto start = Clock::now();
  if (!scene.loadDirectory(dir) || !scene.shownBeams()) {
    std::fprintf(stderr, "pick: the load of %s failed\n", dir.c_str());
    return 1;
  }
  const double loadSeconds = microsecondsSince(start) / 1e6;
  settle(scene);
  const FileTree& tree = scene.files();
  const ShownBeams& beams = *scene.shownBeams();
  BeamPickIndex index;
  start = Clock::now();
  index.build(tree, beams, [&](FileTree::Index i, Vector4* lo, Vector4* hi) {
    return beamWorldBox(beams, tree, i, lo, hi);
  });
  const double buildMs = microsecondsSince(start) / 1000.0;
  const size_t nodes = tree.size();
  std::printf("tree %s: %zu entries, loaded in %.1f s\n", dir.c_str(), nodes, loadSeconds);
  std::printf("pick index: built in %.1f ms, %zu entries, %zu axis groups, %.1f bytes an entry\n",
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
