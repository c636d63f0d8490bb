// The layout and the beams of the file tree of arrays are those of the tree
// of nodes, to the bit: the same slots, footprints, cylinders, turns and
// colours for every entry, on hand-made trees with the awkward cases (empty
// and childless folders, zero sizes, sizes beyond the float's precision) and
// on a generated tree of random sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "beamtree/beam_geometry.h"
#include "beamtree/beam_random.h"
#include "beamtree/file_tree_beams.h"
#include "beamtree/layout.h"
#include "tests/support/tree_builder.h"
#include "tree/file_tree_builder.h"

namespace arbolux {
namespace {

using fixtures::Entry;
using fixtures::file;
using fixtures::folder;

// The entry's scan as a sink gets it: the files' lengths are their kilobytes.
void play(const Entry& entry, ScanSink& sink, ScanSink::Folder parent = nullptr) {
  EntryStat stat;
  stat.bytes = entry.kilobytes * 1024;
  if (entry.isFile) {
    sink.file(parent, entry.name, stat);
    return;
  }
  ScanSink::Folder folder = sink.folderEntered(parent, entry.name, stat);
  for (const Entry& child : entry.entries) play(child, sink, folder);
  sink.folderLeft(folder);
}

Entry randomTree(std::mt19937& random, int depth) {
  std::vector<Entry> entries;
  const int files = static_cast<int>(random() % 6);
  const int folders = depth < 5 ? static_cast<int>(random() % 4) : 0;
  for (int i = 0; i < files + folders; ++i) {
    const std::string name = "e" + std::to_string(i);
    if (static_cast<int>(random() % (files + folders)) < files)
      entries.push_back(
          file(name, random() % 3 == 0 ? 0 : static_cast<int64_t>(std::exp2(random() % 40))));
    else
      entries.push_back(randomTree(random, depth + 1));
  }
  return folder("d", std::move(entries));
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return !std::memcmp(&a, &b, sizeof a);
}

TEST(FileTreeLayout, LayoutAndBeamsAreThoseOfTheNodesToTheBit) {
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max() / 4096;
  std::mt19937 random(7);
  const std::vector<std::pair<std::string, Entry>> cases = {
      {"files and folders",
       folder("root", {file("F", 1), folder("D", {folder("E", {folder("E1", {file("a", 1)}),
                                                                folder("E2", {file("b", 97)})})}),
                       file("G", 30)})},
      {"degenerate folders",
       folder("root", {file("big", 100), folder("empty", {}),
                       folder("zeros", {file("z1", 0), folder("zsub", {file("z3", 0)})}),
                       folder("filesOnly", {file("f", 10), folder("emptySub", {})})})},
      {"one 10 TiB file", folder("top", {folder("A", {file("a", 292)}),
                                         file("big", int64_t{10} << 30), folder("e", {})})},
      {"beyond the float's precision",
       folder("top", {file("huge", kHuge), folder("tiny", {file("t", 1)}), file("f", 1)})},
      {"a file alone", folder("top", {file("only", 5)})},
      {"random sizes", randomTree(random, 0)},
  };
  for (const auto& [what, entry] : cases) {
    SCOPED_TRACE(what);
    auto nodes = fixtures::buildTree(entry);
    layoutSlots(*nodes, kTreeRootSlot, kTreeRootAlongX);
    restartBeamRandom();
    buildBeamTree(*nodes, kTreeRootAlongX);
    FileTreeBuilder builder;
    play(entry, builder);
    FileTree tree = builder.finish();
    tree.makeLayoutColumns();
    layoutSlots(tree, 0, kTreeRootSlot, kTreeRootAlongX);
    restartBeamRandom();
    buildBeams(tree);
    // Pre-order over the nodes is the entries' order.
    std::vector<const TreeNode*> stack{nodes.get()};
    FileTree::Index i = 0;
    while (!stack.empty()) {
      const TreeNode* node = stack.back();
      stack.pop_back();
      ASSERT_LT(i, tree.size());
      EXPECT_TRUE(sameBits(tree.slotRect(i), node->slotRect)) << "entry " << i;
      EXPECT_TRUE(sameBits(tree.beamRect(i), node->beamRect)) << "entry " << i;
      EXPECT_TRUE(sameBits(tree.beamRadius(i), node->beamRadius)) << "entry " << i;
      EXPECT_TRUE(sameBits(tree.beamLength(i), node->beamLength)) << "entry " << i;
      EXPECT_TRUE(sameBits(tree.beamShift(i), node->beamShift)) << "entry " << i;
      EXPECT_EQ(tree.turned(i), node->turnFlag) << "entry " << i;
      const BeamColour a = tree.beamColour(i), b = node->beamColour();
      EXPECT_TRUE(a.kind == b.kind && sameBits(a.red, b.red) && sameBits(a.green, b.green))
          << "entry " << i;
      for (size_t c = node->getChildren().size(); c-- > 0;) stack.push_back(childNode(*node, c));
      ++i;
    }
    EXPECT_EQ(i, tree.size());
  }
}

}  // namespace
}  // namespace arbolux
