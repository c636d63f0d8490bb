// Times a directory load against the terminal tools on the same tree:
//   load_tree [DIR [ENTRIES]] [--runs N]
// DIR (default /tmp/bench1m) is generated with ENTRIES entries (default
// 1,000,000) when it does not exist. After one warm-up run of each, the
// whole load (scan into the arrays, sums, layout, the beams' build), `gdu -n -p DIR` and
// `du -sk DIR` run N times (default 3) in turn; the best of each is printed,
// the load also as a multiple of the others. Then the load's parts on their
// own: the walk that keeps nothing (in parallel and in step), the load's
// arrays filled from a recorded scan, the scan into them in step, and reading
// a scan file of the tree (written once with the scan-file writer) keeping
// nothing and into the arrays;
// then peak memory per node. First of all, the load into the file tree of
// arrays (scan, sums, layout and beams, as the export loads) in a process of
// its own, so that its peak is its own.
// With --file-tree, only that load runs, N times in turn with
// `arbolux --export-scan` of the same DIR (the reading alone, for a scan
// file), and the best of each is printed.
// DIR may also be a scan file.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/beam_tree_scene.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "engine/renderer.h"
#include "load/load_job.h"
#include "tests/support/fixtures.h"
#include "tree/file_tree_builder.h"
#include "tree/scan_file_writer.h"
#include "tree/scan_parallel.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double timed(const std::function<void()>& run) {
  auto start = Clock::now();
  run();
  return since(start);
}

// Wall time of a command, its output discarded; a negative time when it
// could not run.
double timeCommand(const char* program, const char* const* args) {
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execvp(program, const_cast<char* const*>(args));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return since(start);
}

long peakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A sink that keeps nothing: what a scan costs on its own.
struct NullSink final : arbolux::ScanSink {
  Folder folderEntered(Folder, std::string_view, const arbolux::EntryStat&) override { return this; }
  void file(Folder, std::string_view, const arbolux::EntryStat&) override {}
  void folderLeft(Folder) override {}
  void error(Folder, arbolux::ScanError, std::string_view) override {}
  void folderNotEntered(Folder, std::string_view) override {}
  void otherFileSystem(Folder, std::string_view, const arbolux::EntryStat&) override {}
};

// The parts of one whole load, and its peak memory.
struct Load {
  double scan = 0, sums = 0, layout = 0, build = 0;
  double take = 0;  // the scene taking the tree, after the load
  // Going into the root's largest folder (of so many nodes), and back.
  double enter = 0, back = 0;
  int64_t entered = 0;
  double total() const { return scan + sums + layout + build; }
  size_t nodes = 0;
  long rssBefore = 0, rss = 0;
};

// A whole load as the program runs it, step by step from the load job's own
// timing, then the scene taking the tree (the teardown is not timed).
Load loadOnce(const std::string& dir) {
  Load load;
  load.rssBefore = peakRssKilobytes();
  arbolux::LoadJob job;
  job.start(dir);
  const arbolux::LoadProgress progress = job.poll();
  if (progress.result != arbolux::LoadResult::succeeded) {
    std::fprintf(stderr, "load_tree: the load of %s failed\n", dir.c_str());
    std::exit(1);
  }
  load.scan = progress.stepSeconds[0];
  load.sums = progress.stepSeconds[1];
  load.layout = progress.stepSeconds[2];
  load.build = progress.stepSeconds[3];
  auto scene = std::make_unique<arbolux::RevivavoDcene>();
  arbolux::LoadedTree tree = job.takeTree();
  load.take = timed([&] { scene->takeTree(std::move(tree)); });
  const arbolux::FileTree& files = scene->files();
  load.nodes = files.size();
  load.rss = peakRssKilobytes();
  using Index = arbolux::FileTree::Index;
  Index largest = arbolux::FileTree::kNone;
  for (Index i = files.firstSubFolder(0); i < files.end(0); i = files.end(i))
    if (largest == arbolux::FileTree::kNone || files.end(i) - i > files.end(largest) - largest)
      largest = i;
  if (largest != arbolux::FileTree::kNone) {
    load.entered = files.end(largest) - largest;
    load.enter = timed([&] { scene->enterFolder(largest); });
    load.back = timed([&] { scene->goBack(); });
  }
  return load;
}

// The scan step of a load whose scan is scan (the later steps not counted).
double scanStep(const arbolux::LoadJob::ScanFunction& scan, const std::string& dir) {
  arbolux::LoadJob job(scan);
  job.start(dir);
  return job.poll().stepSeconds[0];
}

// The load's arrays filled from a recorded scan, as its sink fills them.
double entriesFromRecord(const arbolux::ScanRecord& record) {
  return scanStep([&](const std::string&, arbolux::ScanSink& sink, const arbolux::ScanOptions&,
                      arbolux::ScanFailure*) {
    arbolux::ScanPlayer(sink).play(record);
    return true;
  }, "");
}

// The scan into the load's arrays, as a load runs it, in the given mode.
double scanIntoArrays(const std::string& dir, arbolux::ScanMode mode) {
  return scanStep([mode](const std::string& path, arbolux::ScanSink& sink,
                         const arbolux::ScanOptions& options, arbolux::ScanFailure* failure) {
    return arbolux::scanDirectory(path, sink, mode, options, failure);
  }, dir);
}

void best(double* best, double value) {
  if (value >= 0 && (*best < 0 || value < *best)) *best = value;
}

std::string ratio(double load, double other) {
  if (other <= 0) return "";
  char text[64];
  std::snprintf(text, sizeof text, " = %.2f x", load / other);
  return text;
}

// In a child process: the load into the file tree of arrays as the export
// runs it (scan, order and sums, layout, beams), its steps printed with the
// peak growth an entry; returns its time (negative when it failed).
double fileTreeLoadInChild(const std::string& dir) {
  std::fflush(stdout);
  int result[2];
  if (pipe(result) != 0) return -1.0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(result[0]);
    const long before = peakRssKilobytes();
    arbolux::LoadJob job(arbolux::LoadBuild::arrays);
    const double total = timed([&] { job.start(dir); });
    const arbolux::LoadProgress progress = job.poll();
    const arbolux::LoadedTree tree = job.takeTree();
    const long after = peakRssKilobytes();
    const auto& step = progress.stepSeconds;
    std::printf("file tree      %8.3f s: %.3f s scan, %.3f s order and sums, %.3f s layout,"
                " %.3f s beams; %zu entries, %.0f bytes an entry of the peak's growth (%zu of"
                " them the hot columns of the scan)\n",
                total, step[0], step[1], step[2], step[3], tree.files.size(),
                (after - before) * 1024.0 /
                    static_cast<double>(std::max<size_t>(1, tree.files.size())),
                arbolux::FileTree::kHotBytes);
    std::fflush(stdout);
    const double sent = progress.result == arbolux::LoadResult::succeeded ? total : -1.0;
    if (write(result[1], &sent, sizeof sent) != sizeof sent) std::_Exit(1);
    std::_Exit(0);
  }
  close(result[1]);
  double total = -1.0;
  if (read(result[0], &total, sizeof total) != sizeof total) total = -1.0;
  close(result[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return total;
}

// The arbolux beside this program's folder (the build's).
std::string arboluxBinary() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "arbolux";
  std::string path(self, static_cast<size_t>(n));
  path = path.substr(0, path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/arbolux";
}

// Only the file tree: its load and `arbolux --export-scan` of the same
// source (the reading and writing alone), in turn, the best of each.
int compareFileTreeLoad(const std::string& dir, int runs) {
  const std::string binary = arboluxBinary();
  const std::string out = "/tmp/load_tree_export_scan.json";
  const char* exportArgs[] = {binary.c_str(), "--export-scan", out.c_str(), dir.c_str(), nullptr};
  double load = -1.0, exportScan = -1.0;
  for (int run = 0; run < runs; ++run) {
    best(&load, fileTreeLoadInChild(dir));
    best(&exportScan, timeCommand(binary.c_str(), exportArgs));
  }
  std::remove(out.c_str());
  std::printf("%s: best of %d, in turn\n", dir.c_str(), runs);
  std::printf("file tree load %8.3f s%s --export-scan\n", load, ratio(load, exportScan).c_str());
  std::printf("--export-scan  %8.3f s\n", exportScan);
  std::fflush(stdout);
  return load > 0 && exportScan > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = "/tmp/bench1m";
  long long entries = 1000000;
  int runs = 3;
  int positional = 0;
  bool fileTreeOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--file-tree")) {
      fileTreeOnly = true;
    } else if (positional == 0) {
      dir = argv[i];
      ++positional;
    } else if (positional == 1) {
      entries = std::atoll(argv[i]);
      ++positional;
    } else {
      std::fprintf(stderr, "usage: %s [DIR [ENTRIES]] [--runs N] [--file-tree]\n", argv[0]);
      return 2;
    }
  }
  fixtures::generateTreeIfMissing(dir, entries);
  if (fileTreeOnly) return compareFileTreeLoad(dir, runs);

  fileTreeLoadInChild(dir);  // first, in a child of a process that holds nothing yet

  const char* gduArgs[] = {"gdu", "-n", "-p", dir.c_str(), nullptr};
  const char* duArgs[] = {"du", "-sk", dir.c_str(), nullptr};
  // Warm-up: the caches hold the tree for every run that follows.
  double gdu = timeCommand("gdu", gduArgs) < 0 ? -2.0 : -1.0;
  timeCommand("du", duArgs);
  const Load first = loadOnce(dir);
  double du = -1.0;
  Load fastest;
  fastest.scan = 1e30;
  for (int run = 0; run < runs; ++run) {
    Load load = loadOnce(dir);
    if (load.total() < fastest.total()) fastest = load;
    if (gdu > -2.0) best(&gdu, timeCommand("gdu", gduArgs));
    best(&du, timeCommand("du", duArgs));
  }

  NullSink nullSink;
  double walkParallel = -1, walkInStep = -1, recorded = -1, readFile = -1, readFileArrays = -1;
  double inStepArrays = -1;
  arbolux::ScanRecord record;
  arbolux::ScanRecorder recorder(&record);
  arbolux::scanDirectory(dir, recorder);
  const std::string scanFile = "/tmp/load_tree_scan.json";
  {
    std::ofstream out(scanFile, std::ios::binary | std::ios::trunc);
    arbolux::ScanFileWriter writer(out, "bench", 0, arbolux::ScanFileWriter::topPrefixOf(dir));
    arbolux::ScanPlayer(writer).play(record);
    writer.finish();
  }
  for (int run = 0; run < runs; ++run) {
    best(&walkParallel, timed([&] { arbolux::scanDirectory(dir, nullSink); }));
    best(&walkInStep,
         timed([&] { arbolux::scanDirectory(dir, nullSink, arbolux::ScanMode::inStep); }));
    best(&recorded, entriesFromRecord(record));
    best(&inStepArrays, scanIntoArrays(dir, arbolux::ScanMode::inStep));
    best(&readFile, timed([&] { arbolux::scanDirectory(scanFile, nullSink); }));
    best(&readFileArrays, scanIntoArrays(scanFile, arbolux::ScanMode::parallel));
  }
  std::remove(scanFile.c_str());

  std::printf("tree %s: %zu nodes; best of %d, in turn\n", dir.c_str(), fastest.nodes, runs);
  if (gdu > 0)
    std::printf("gdu -n -p      %8.3f s\n", gdu);
  else
    std::printf("gdu -n -p      not run (gdu is not installed: apt-get install gdu)\n");
  std::printf("du -sk         %8.3f s\n", du);
  std::printf("whole load     %8.3f s%s gdu%s du\n", fastest.total(),
              ratio(fastest.total(), gdu).c_str(), ratio(fastest.total(), du).c_str());
  std::printf("  scan         %8.3f s\n", fastest.scan);
  std::printf("  sums         %8.3f s\n", fastest.sums);
  std::printf("  layout       %8.3f s\n", fastest.layout);
  std::printf("  build        %8.3f s\n", fastest.build);
  std::printf("  scene takes  %8.3f ms on the main thread (after the load)\n", fastest.take * 1e3);
  std::printf("into a folder  %8.3f s (the largest: %lld nodes), back %.3f s\n", fastest.enter,
              static_cast<long long>(fastest.entered), fastest.back);
  std::printf("parts on their own\n");
  std::printf("  walk         %8.3f s in parallel (walking threads: %zu), %.3f s in step\n",
              walkParallel, arbolux::walkingThreads(), walkInStep);
  std::printf("  arrays       %8.3f s filled from a recorded scan\n", recorded);
  std::printf("  scan         %8.3f s in step (in the load: in parallel)\n", inStepArrays);
  std::printf("  scan file    %8.3f s read keeping nothing, %.3f s into the arrays\n", readFile,
              readFileArrays);
  std::printf("peak RSS       %8.1f MB after the first load (%.1f MB before it)\n",
              first.rss / 1024.0, first.rssBefore / 1024.0);
  std::printf("per entry      %8.0f bytes of the first load's growth\n",
              (first.rss - first.rssBefore) * 1024.0 / static_cast<double>(first.nodes));
  std::fflush(stdout);
  std::_Exit(0);  // the teardown of what is left is not part of the measurement
}
