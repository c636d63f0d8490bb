// Pick time, the full search against the pick index, over random pointer
// positions in the start view and in the two-dimensional view:
//   pick [DIR] [--entries N] [--picks N]
// Without DIR a tree of N entries (default 1,000,000) is made in memory, in
// the manner of gen_tree's trees, and loaded as a scan of it would be (the
// load job's layout, beams and pick index).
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
#include "beamtree/beam_pick_index.h"
#include "beamtree/beam_picking.h"
#include "engine/camera.h"
#include "tests/support/scene_host_fake.h"

using namespace arbolux;

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A folder of the generated tree: its files' lengths and its sub-folders.
struct MadeFolder {
  std::vector<int64_t> fileBytes;
  std::vector<uint32_t> subfolders;  // indices into the tree's folders
};

// Breadth first: log-normally many files of log-normal sizes per folder, a
// few sub-folders per folder, more near the top. Folder 0 is the top.
std::vector<MadeFolder> makeTree(int64_t entries, uint32_t seed) {
  std::mt19937 random(seed);
  std::lognormal_distribution<double> fileCount(1.6, 1.1), fileBytes(8.5, 2.6);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::vector<MadeFolder> folders(1);
  std::deque<std::pair<uint32_t, int>> queue{{0, 0}};
  int64_t made = 1;
  while (!queue.empty() && made < entries) {
    auto [folder, depth] = queue.front();
    queue.pop_front();
    const int count = static_cast<int>(std::min(2000.0, fileCount(random)));
    for (int i = 0; i < count && made < entries; ++i, ++made)
      folders[folder].fileBytes.push_back(
          static_cast<int64_t>(std::min(6e10, fileBytes(random))) / 1024 * 1024);
    int subfolders = depth < 2 ? 4 + below(5) : below(2) == 0 ? 0 : 1 + below(7);
    if (queue.empty() && subfolders < 2) subfolders = 2;
    for (int i = 0; i < subfolders && made < entries; ++i, ++made) {
      const auto child = static_cast<uint32_t>(folders.size());
      folders.emplace_back();
      folders[folder].subfolders.push_back(child);
      queue.push_back({child, depth + 1});
    }
  }
  return folders;
}

// Reports the tree to sink as a scan of it would: depth first, each folder's
// files, then its sub-folders with everything below them.
void playTree(const std::vector<MadeFolder>& folders, ScanSink& sink) {
  struct Open {
    uint32_t folder;
    ScanSink::Folder handle;
    size_t next;  // the sub-folder to enter next
  };
  std::vector<Open> open;
  auto enter = [&](uint32_t folder, ScanSink::Folder parent, size_t k) {
    ScanSink::Folder handle = sink.folderEntered(parent, "d" + std::to_string(k), {});
    const std::vector<int64_t>& files = folders[folder].fileBytes;
    for (size_t i = 0; i < files.size(); ++i) {
      EntryStat stat;
      stat.bytes = stat.diskBytes = files[i];
      sink.file(handle, "f" + std::to_string(i), stat);
    }
    open.push_back({folder, handle, 0});
  };
  enter(0, nullptr, 0);
  while (!open.empty()) {
    Open& top = open.back();
    const std::vector<uint32_t>& subfolders = folders[top.folder].subfolders;
    if (top.next == subfolders.size()) {
      sink.folderLeft(top.handle);
      open.pop_back();
      continue;
    }
    const size_t k = top.next++;
    enter(subfolders[k], top.handle, k);
  }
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

void measure(const char* viewName, RevivavoDcene& scene, const BeamPickIndex& index,
             const BeamWorldBoxOf& worldBox, int picks, Area area = {}) {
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
    const FileTree::Index indexed = index.pick(scene.files(), *scene.shownBeams(), ray.origin, ray.direction, eye, indexBest);
    indexTimes.push_back(microsecondsSince(start));
    if (indexed != FileTree::kNone) ++hits;
    if (i >= fullPicks) continue;
    float fullBest = kPickStartDistance;
    start = Clock::now();
    const FileTree::Index full = pickBeam(scene.files(), *scene.shownBeams(), worldBox,
                                          ray.origin, ray.direction, eye, fullBest);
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
  std::vector<MadeFolder> made;
  if (dir.empty()) {
    made = makeTree(entries, 1);
    scene.setLoadScan([&made](const std::string&, ScanSink& sink, const ScanOptions&,
                              ScanFailure*) {
      playTree(made, sink);
      return true;
    });
    dir = "in memory";
  }
  if (!scene.loadDirectory(dir)) {
    std::fprintf(stderr, "pick: the scan of %s failed\n", dir.c_str());
    return 1;
  }
  made = {};
  const double loadSeconds = microsecondsSince(start) / 1e6;
  settle(scene);
  // An index like the one the load made for the scene, built here to be timed.
  const FileTree& files = scene.files();
  const ShownBeams& beams = *scene.shownBeams();
  const BeamWorldBoxOf worldBox = [&](FileTree::Index i, Vector4* lo, Vector4* hi) {
    return beamWorldBox(beams, files, i, lo, hi);
  };
  BeamPickIndex index;
  start = Clock::now();
  index.build(files, beams, worldBox);
  const double buildMs = microsecondsSince(start) / 1000.0;
  std::printf("tree %s: %zu entries, %zu beams, loaded in %.1f s\n", dir.c_str(), files.size(),
              beams.list.size(), loadSeconds);
  std::printf("pick index: built in %.1f ms, %zu entries, %zu axis groups, %.1f bytes an entry\n",
              buildMs, index.entries().size(), index.axisGroups().size(),
              static_cast<double>(index.memoryBytes()) / static_cast<double>(files.size()));
  measure("start view", scene, index, worldBox, picks);
  scene.setOrtho(true);
  scene.twoDView();
  settle(scene);
  measure("2D view", scene, index, worldBox, picks);
  // Along the root's axis: the middle of the picture (within about 14 pixels
  // of 0.81 degrees) looks into the beams along z end-on.
  scene.setOrtho(false);
  scene.view.targetYaw = 0.0f;
  scene.view.targetPitch = 0.0f;
  settle(scene);
  measure("end-on", scene, index, worldBox, picks, Area{498, 370, 28, 28});
  std::fflush(stdout);
  std::_Exit(0);  // the tree's teardown is not part of the measurement
}
