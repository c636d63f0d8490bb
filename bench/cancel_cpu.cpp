// What a cancel costs after it is made: the CPU time (all threads) and the
// wall time the process spends from the cancel of a load on its own thread,
// as the window runs it, to the end of the load's threads:
//   cancel_cpu [DIR [ENTRIES]] [--runs N] [--only TEXT]
// DIR (default /tmp/bench1m) is generated with ENTRIES entries (default
// 1,000,000) when it does not exist. The load is cancelled at a few points
// in time and as each later step begins, then the same for reading a scan
// file of the tree; each point runs N times (default 3) and the worst is
// printed (--only: just the points whose name holds TEXT), with the entries
// read by then: the cancel frees their nodes. Last, what freeing a whole
// loaded tree costs, for comparison.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/process_cpu.h"
#include "load/load_thread.h"
#include "tests/support/fixtures.h"
#include "tree/scan_file_writer.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace {

using Clock = std::chrono::steady_clock;
using arbolux::LoadProgress;
using arbolux::LoadStep;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* stepName(LoadStep step) {
  switch (step) {
    case LoadStep::notStarted: return "not started";
    case LoadStep::scan: return "scan";
    case LoadStep::sums: return "sums";
    case LoadStep::layout: return "layout";
    case LoadStep::build: return "build";
    case LoadStep::ended: return "ended";
  }
  return "?";
}

// When to cancel: once the load has run for seconds, or as soon as it is
// seen in step (with beams built past half the build when half is set).
struct Point {
  std::string name;
  double seconds = -1;
  LoadStep step = LoadStep::notStarted;
  bool half = false;
  bool reached(const LoadProgress& progress, double ran) const {
    if (seconds >= 0) return ran >= seconds;
    if (progress.step != step) return progress.step > step && progress.step != LoadStep::ended;
    return !half || progress.beamsBuilt * 2 >= progress.beamsToBuild;
  }
};

struct Cost {
  double cpu = 0, wall = 0;
  int64_t entries = 0;  // read when cancelled: the entries the cancel frees
  LoadStep cancelledIn = LoadStep::notStarted;
  bool cancelled = false;
};

Cost cancelAt(const std::string& path, const Point& point) {
  arbolux::LoadThread load;
  arbolux::ProcessCpuClock cpu("llvmpipe");
  const auto start = Clock::now();
  load.start(path);
  LoadProgress progress = load.poll();
  while (!point.reached(progress, since(start)) && progress.step != LoadStep::ended) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    progress = load.poll();
  }
  Cost cost;
  cost.cancelledIn = progress.step;
  cost.entries = progress.entries;
  const double cpuBefore = cpu.seconds();
  const auto cancelled = Clock::now();
  load.cancel();
  load.wait();
  cost.wall = since(cancelled);
  cost.cpu = cpu.seconds() - cpuBefore;
  cost.cancelled = load.poll().result == arbolux::LoadResult::cancelled;
  return cost;
}

void measure(const std::string& what, const std::string& path, const std::vector<Point>& points,
             int runs, const std::string& only) {
  std::printf("%s\n", what.c_str());
  for (const Point& point : points) {
    if (point.name.find(only) == std::string::npos) continue;
    Cost worst;
    std::string steps;
    for (int run = 0; run < runs; ++run) {
      const Cost cost = cancelAt(path, point);
      if (run == 0 || cost.cpu > worst.cpu) worst = cost;
      if (!steps.empty()) steps += ",";
      steps += stepName(cost.cancelledIn);
      if (!cost.cancelled) steps += "(not cancelled)";
    }
    std::printf("  %-18s in %-28s CPU %7.1f ms, wall %7.1f ms (at %lld entries)\n",
                point.name.c_str(), steps.c_str(), worst.cpu * 1e3, worst.wall * 1e3,
                static_cast<long long>(worst.entries));
    std::fflush(stdout);
  }
}

// CPU time of freeing a whole loaded tree, where a cancel no longer frees
// anything of the sort.
double freeingWholeTree(const std::string& path) {
  arbolux::LoadJob job;
  job.start(path);
  arbolux::LoadedTree tree = job.takeTree();
  arbolux::ProcessCpuClock cpu("llvmpipe");
  const double before = cpu.seconds();
  tree = {};
  return cpu.seconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = "/tmp/bench1m";
  long long entries = 1000000;
  int runs = 3;
  std::string only;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
      only = argv[++i];
    } else if (positional == 0) {
      dir = argv[i];
      ++positional;
    } else if (positional == 1) {
      entries = std::atoll(argv[i]);
      ++positional;
    } else {
      std::fprintf(stderr, "usage: %s [DIR [ENTRIES]] [--runs N] [--only TEXT]\n", argv[0]);
      return 2;
    }
  }
  fixtures::generateTreeIfMissing(dir, entries);
  const std::string scanFile = "/tmp/cancel_cpu_scan.json";
  {
    arbolux::ScanRecord record;
    arbolux::ScanRecorder recorder(&record);
    arbolux::scanDirectory(dir, recorder);
    std::ofstream out(scanFile, std::ios::binary | std::ios::trunc);
    arbolux::ScanFileWriter writer(out, "bench", 0, arbolux::ScanFileWriter::topPrefixOf(dir));
    arbolux::ScanPlayer(writer).play(record);
    writer.finish();
  }

  std::vector<Point> points;
  for (double seconds : {0.05, 0.2, 0.5, 1.0, 1.5, 2.0}) {
    char name[32];
    std::snprintf(name, sizeof name, "after %.2f s", seconds);
    points.push_back({name, seconds});
  }
  points.push_back({"as sums begin", -1, LoadStep::sums});
  points.push_back({"as layout begins", -1, LoadStep::layout});
  points.push_back({"as build begins", -1, LoadStep::build});
  points.push_back({"half built", -1, LoadStep::build, true});
  std::vector<Point> filePoints;
  for (double seconds : {0.05, 0.2, 0.5}) {
    char name[32];
    std::snprintf(name, sizeof name, "after %.2f s", seconds);
    filePoints.push_back({name, seconds});
  }
  filePoints.push_back({"as sums begin", -1, LoadStep::sums});

  std::printf("cancelling loads of %s (worst of %d; CPU of all threads, cancel to end)\n",
              dir.c_str(), runs);
  measure("the folder", dir, points, runs, only);
  measure("its scan file", scanFile, filePoints, runs, only);
  std::remove(scanFile.c_str());
  std::printf("freeing a whole loaded tree: CPU %.1f ms\n", freeingWholeTree(dir) * 1e3);
  return 0;
}
