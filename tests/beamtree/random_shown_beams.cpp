#include "tests/beamtree/random_shown_beams.h"

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"

namespace arbolux::test {
namespace {

int below(std::mt19937& random, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(random);
}
float uniform(std::mt19937& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

int64_t fileBytes(std::mt19937& random) {
  const int64_t rest = below(random, 1024);
  switch (below(random, 4)) {
    case 0:
      return rest;  // under a kilobyte: a segment of no length
    case 1:
      return (1 + below(random, 10)) * 1024 + rest;
    default:
      return static_cast<int64_t>(std::exp(uniform(random, 0.0f, 12.0f))) * 1024 + rest;
  }
}

EntryStat statOf(int64_t bytes) { return EntryStat{bytes, (bytes + 511) / 512 * 512}; }

// A folder of the scan to come: its files and sub-folders.
struct Shape {
  int files = 0;
  std::vector<int> folders;
};

void record(ScanRecorder& recorder, ScanSink::Folder parent, const std::vector<Shape>& shapes,
            int folder, std::mt19937& random) {
  const std::string name = "d" + std::to_string(folder);
  ScanSink::Folder entered = recorder.folderEntered(parent, name, statOf(4096));
  for (int i = 0; i < shapes[folder].files; ++i)
    recorder.file(entered, "f" + std::to_string(i), statOf(fileBytes(random)));
  for (int sub : shapes[folder].folders) record(recorder, entered, shapes, sub, random);
  recorder.folderLeft(entered);
}

bool drawn(const TreeNode& node) {
  return node.isVisible() && node.isMeshReady() && node.hasMesh();
}

Vector4 randomTurn(std::mt19937& random) {
  return {uniform(random, -3.2f, 3.2f), uniform(random, -3.2f, 3.2f), uniform(random, -3.2f, 3.2f)};
}

}  // namespace

ScanRecord randomScan(std::mt19937& random, int entries) {
  // Breadth first, so that the budget spreads over the levels.
  std::vector<Shape> shapes(1);
  std::deque<std::pair<int, int>> queue{{0, 0}};  // folder, depth
  int made = 1;
  while (!queue.empty() && made < entries) {
    const auto [folder, depth] = queue.front();
    queue.pop_front();
    const int files = below(random, 30) == 0  ? 100 + below(random, 500)
                      : below(random, 5) == 0 ? 0
                                              : below(random, below(random, 6) == 0 ? 40 : 9);
    shapes[folder].files = std::min(files, entries - made);
    made += shapes[folder].files;
    const int folders = depth < 2               ? 2 + below(random, 3)
                        : below(random, 3) == 0 ? 0
                                                : 1 + below(random, 3);
    for (int i = 0; i < folders && made < entries; ++i, ++made) {
      shapes[folder].folders.push_back(static_cast<int>(shapes.size()));
      queue.push_back({static_cast<int>(shapes.size()), depth + 1});
      shapes.emplace_back();
    }
  }
  ScanRecord scan;
  ScanRecorder recorder(&scan);
  record(recorder, nullptr, shapes, 0, random);
  return scan;
}

void buildNodeBeams(ShownNodeBeams& beams) {
  layoutSlots(*beams.root(), LayoutRect{-10.0f, 10.0f, -5.0f, 5.0f}, true);
  buildBeamTree(*beams.root(), true);
}

void spoilBeams(ShownNodeBeams& beams, std::mt19937& random) {
  const FileTree& tree = beams.tree();
  std::vector<TreeNode*> drawnNodes;
  std::vector<FileTree::Index> folders;  // with two drawn files or more
  for (FileTree::Index i = 0; i < tree.size(); ++i) {
    if (drawn(*beams.node(i))) drawnNodes.push_back(beams.node(i));
    if (!tree.isFile(i) && tree.fileCount(i) >= 2 && drawn(*beams.node(i + 1)) &&
        drawn(*beams.node(i + 2)))
      folders.push_back(i);
  }
  if (drawnNodes.empty()) return;
  auto any = [&]() -> TreeNode& {
    return *drawnNodes[below(random, static_cast<int>(drawnNodes.size()))];
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();

  any().beamRadius = 0.0f;
  any().beamLength = 0.0f;
  TreeNode& negative = any();
  negative.beamRadius = -0.3f;
  negative.beamLength = -2.0f;
  negative.setRotation(randomTurn(random));
  any().beamRadius = 1e-6f;  // thinner than the rounding
  any().beamLength = nan;    // no defined length: met end-on only, and no box
  any().setLocalBox(Vector4(-600, -600, -600), Vector4(600, 600, 600));  // a diagonal over 1000
  TreeNode& undefined = any();
  undefined.setLocalBox(Vector4(nan, 0, 0), undefined.getLocalBoxMax());
  for (int i = 0; i < 4; ++i) any().setRotation(randomTurn(random));
  for (int i = 0; i < 2; ++i) any().setMeshReady(false);  // not drawn; what lies below still is

  // Twins: sibling files in the same place with the same cylinder, so at
  // the same distance; the copy now before, now after the original.
  for (int i = 0; i < 6 && !folders.empty(); ++i) {
    const FileTree::Index folder = folders[below(random, static_cast<int>(folders.size()))];
    const auto files = static_cast<int>(tree.fileCount(folder));
    const int a = below(random, files);
    const int b = (a + 1 + below(random, files - 1)) % files;
    const TreeNode& original = *beams.node(folder + 1 + a);
    TreeNode& twin = *beams.node(folder + 1 + b);
    if (!drawn(original) || !drawn(twin)) continue;
    twin.setPosition(original.getPosition());
    twin.setRotation(original.getRotation());
    twin.beamRadius = original.beamRadius;
    twin.beamLength = original.beamLength;
    twin.setLocalBox(original.getLocalBoxMin(), original.getLocalBoxMax());
  }
}

}  // namespace arbolux::test
