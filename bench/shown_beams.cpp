// Times the beams of the root shown made from the file tree of arrays, as
// the load job makes them off the main thread:
//   shown_beams [DIR [ENTRIES]] [--runs N]
// DIR (default /tmp/bench1m; a scan file too) is generated with ENTRIES
// entries (default 1,000,000) when it does not exist. It is scanned into
// the arrays, laid out and built; then makeShownBeams runs N times (default
// 5) for the root and for its largest folder shown as the root, and every
// entry's world box is asked for, from the instances and without them. The
// best of each is printed, with the memory the beams keep.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "beamtree/beam_looks.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "beamtree/shown_beams.h"
#include "tests/support/fixtures.h"
#include "tree/file_tree_builder.h"
#include "tree/scanner.h"

namespace {

using arbolux::FileTree;
using Clock = std::chrono::steady_clock;

double best(int runs, const std::function<void()>& run) {
  double fastest = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    run();
    fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return fastest;
}

// Asks for every entry's world box; how many there were.
size_t allBoxes(const arbolux::ShownBeams& shown, const FileTree& tree) {
  size_t boxes = 0;
  arbolux::Vector4 lo, hi;
  for (FileTree::Index i = 0; i < tree.size(); ++i) boxes += beamWorldBox(shown, tree, i, &lo, &hi);
  return boxes;
}

void report(const char* what, const FileTree& tree, FileTree::Index top,
            const arbolux::Column<FileTree::Index>& arrival, int runs) {
  const arbolux::BeamMaterials materials = arbolux::beamLookMaterials();
  arbolux::ShownBeams shown;
  const double made = best(runs, [&] { shown = makeShownBeams(tree, top, arrival, materials); });
  size_t boxes = 0;
  const double fromInstances = best(runs, [&] { boxes = allBoxes(shown, tree); });
  shown.list.dropInstances();
  const double fromTree = best(runs, [&] { boxes = allBoxes(shown, tree); });
  const size_t beams = shown.list.size();
  const double kept =
      static_cast<double>(shown.list.memoryBytes() + shown.beamOfEntry.capacityBytes() +
                          shown.entryOfBeam.capacity() * sizeof(FileTree::Index));
  std::printf(
      "%-16s %zu entries below, %zu beams: makeShownBeams %.3f s (%.0f ns a beam); "
      "every world box %.3f s from the instances, %.3f s without; %.1f MB kept "
      "(%.1f bytes a beam, instances dropped)\n",
      what, static_cast<size_t>(tree.end(top) - top), beams, made,
      beams ? made * 1e9 / static_cast<double>(beams) : 0.0, fromInstances, fromTree, kept / 1e6,
      beams ? kept / static_cast<double>(beams) : 0.0);
  if (boxes != beams) std::printf("  %zu boxes for %zu beams!\n", boxes, beams);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = "/tmp/bench1m";
  int64_t entries = 1000000;
  int runs = 5;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (positional++ == 0) {
      dir = argv[i];
    } else {
      entries = std::atoll(argv[i]);
    }
  }
  fixtures::generateTreeIfMissing(dir, entries);
  arbolux::FileTreeBuilder builder;
  if (!arbolux::scanDirectory(dir, builder)) {
    std::fprintf(stderr, "shown_beams: cannot scan %s\n", dir.c_str());
    return 1;
  }
  arbolux::Column<FileTree::Index> arrival;
  FileTree tree = builder.finish(&arrival);
  tree.makeLayoutColumns();
  layoutSlots(tree, 0, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
  buildBeams(tree);
  std::printf("%s: %zu entries, best of %d\n", dir.c_str(), tree.size(), runs);
  report("the root", tree, 0, arrival, runs);
  // The largest folder below the root, shown as the root.
  FileTree::Index largest = 0;
  for (FileTree::Index i = tree.firstSubFolder(0); i < tree.end(0); i = tree.end(i))
    if (largest == 0 || tree.end(i) - i > tree.end(largest) - largest) largest = i;
  if (largest != 0) {
    layoutSlots(tree, largest, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
    rebuildBeamsAsRoot(tree, largest);
    report("a folder entered", tree, largest, arrival, runs);
  }
  return 0;
}
