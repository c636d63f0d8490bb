// Times a directory load phase by phase against du on the same tree:
//   load_tree DIR [--du-runs N]
// Prints the wall time of `du -sk DIR` (best of N after one warm-up run), of
// the load job's steps (the scan, pipelined as a load runs it, the folder
// sums, the layout and the beam build), the scene taking the tree and giving
// it back (as a cancel does), the peak RSS and the bytes of peak RSS per node.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/beam_tree_scene.h"
#include "engine/renderer.h"
#include "load/load_job.h"
#include "render/mesh.h"
#include "tree/scanner.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall time of `du -sk dir`, its output discarded.
double timeDu(const std::string& dir) {
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execlp("du", "du", "-sk", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return since(start);
}

long peakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [--du-runs N]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int duRuns = 3;
  if (argc > 3 && !std::strcmp(argv[2], "--du-runs")) duRuns = std::max(1, std::atoi(argv[3]));

  timeDu(dir);  // warms the caches for both
  double du = 1e30;
  for (int i = 0; i < duRuns; ++i) du = std::min(du, timeDu(dir));

  // The scan's file-system share: the same walk into a sink that keeps nothing.
  struct NullSink final : arbolux::ScanSink {
    Folder folderEntered(Folder, std::string_view) override { return this; }
    void file(Folder, std::string_view, int64_t) override {}
    void folderLeft(Folder) override {}
    void error(Folder, arbolux::ScanError, std::string_view) override {}
    void folderNotEntered(Folder, std::string_view) override {}
  } nullSink;
  auto walkStart = Clock::now();
  arbolux::scanDirectory(dir, nullSink, arbolux::ScanMode::inStep);
  const double walk = since(walkStart);

  const long rssBefore = peakRssKilobytes();
  arbolux::RevivavoDcene scene;
  auto start = Clock::now();
  // The viewer's load: the job's steps, then the scene takes the tree.
  arbolux::LoadJob job;
  job.start(dir);
  const arbolux::LoadProgress progress = job.poll();
  if (progress.result != arbolux::LoadResult::succeeded) {
    std::fprintf(stderr, "load_tree: the scan failed\n");
    return 1;
  }
  const auto [scan, sums, layout, build] = progress.stepSeconds;
  auto t = Clock::now();
  scene.takeTree(job.takeTree());
  double adopt = since(t);
  double total = since(start);
  const long rss = peakRssKilobytes();

  const size_t nodes = scene.getAllObjects().size();
  // As a load cancelled when its last node joined the scene gives them back.
  std::vector<std::shared_ptr<arbolux::SceneObject>> takenObjects;
  std::vector<std::shared_ptr<arbolux::Renderer>> takenRenderers;
  t = Clock::now();
  scene.takeBackLastObjects(nodes, &takenObjects, &takenRenderers);
  const double takeBack = since(t);
  std::printf("tree %s: %zu nodes\n", dir.c_str(), nodes);
  std::printf("du -sk        %8.3f s (best of %d)\n", du, duRuns);
  std::printf("scan          %8.3f s (the walk alone in step, without nodes: %.3f s)\n", scan,
              walk);
  std::printf("sums          %8.3f s\n", sums);
  std::printf("layout        %8.3f s\n", layout);
  std::printf("build         %8.3f s\n", build);
  std::printf("scene takes   %8.3f s (the nodes join the scene with their renderers)\n", adopt);
  std::printf("whole load    %8.3f s = %.2f x du\n", total, total / du);
  std::printf("scene gives   %8.3f s back (a load cancelled as its last node joined)\n",
              takeBack);
  std::printf("peak RSS      %8.1f MB (%.1f MB before the load)\n", rss / 1024.0,
              rssBefore / 1024.0);
  std::printf("per node      %8.0f bytes of peak RSS (%.0f bytes of the load's growth)\n",
              rss * 1024.0 / static_cast<double>(nodes),
              (rss - rssBefore) * 1024.0 / static_cast<double>(nodes));
  std::printf("object sizes  TreeNode %zu, MeshRenderer %zu, CylinderMesh %zu bytes\n",
              sizeof(arbolux::TreeNode), sizeof(arbolux::MeshRenderer),
              sizeof(arbolux::CylinderMesh));
  std::fflush(stdout);
  std::_Exit(0);  // the tree's teardown is not part of the measurement
}
