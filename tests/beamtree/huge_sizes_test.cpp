// Trees of any size the sums can hold, up to their saturation at the largest
// int64: every node's layout and placement stay finite, every beam with
// kilobytes is made (none refused as impossible, none counted as memory),
// laid out as a load lays it out and as going into any folder does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "beamtree/shown_root.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::TreeNode;
using fixtures::file;
using fixtures::folder;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kTiB = int64_t{1} << 30;  // in kilobytes

struct Case {
  const char* what;
  fixtures::Entry tree;
};

// The repro of the reliability campaign: one 10 TiB file beside a folder of
// 292 KiB and an empty one (the scan file's kilobytes).
fixtures::Entry tenTiB() {
  return folder("top", {folder("A", {file("a", 292)}), file("big", 10 * kTiB), folder("e", {})});
}

std::vector<Case> cases() {
  return {
      {"one 10 TiB file", tenTiB()},
      {"one 10 TiB file alone", folder("top", {file("big", 10 * kTiB)})},
      {"a file of the largest size", folder("top", {file("max", kMax), folder("s", {file("t", 1)})})},
      {"files whose sum saturates",
       folder("top", {file("a", kMax / 2 + 1), file("b", kMax / 2 + 1), folder("s", {file("t", 5)})})},
      {"folders whose sums saturate",
       folder("top", {folder("x", {file("a", kMax), folder("xs", {file("b", kMax)})}),
                      folder("y", {file("c", kMax)}), file("d", kMax)})},
      {"a tiny file beside a huge one", folder("top", {file("huge", kMax - 1), file("tiny", 1)})},
      {"a tiny folder beside a huge file",
       folder("top", {file("huge", kMax - 1), folder("tiny", {file("t", 1)})})},
      {"a tiny folder beside a huge folder",
       folder("top", {folder("huge", {file("h", kMax - 1)}), folder("tiny", {file("t", 1)})})},
      {"sub-folders just below the float's precision",
       folder("top", {file("f", (int64_t{1} << 25) - 1), folder("s", {file("t", 1)}),
                      folder("u", {file("v", 1)})})},
      {"sub-folders just above the float's precision",
       folder("top", {file("f", int64_t{1} << 24), folder("s", {file("t", 1)})})},
      {"a chain of folders, each with a huge file and a tiny rest",
       folder("top", {file("f0", kMax / 2),
                      folder("a", {file("f1", kMax / 4),
                                   folder("b", {file("f2", kMax / 8),
                                                folder("c", {file("f3", 1 << 20),
                                                             folder("d", {file("f4", 1)})})})})})},
      {"every magnitude beside each other",
       folder("top", {file("k1", 1), file("m1", 1 << 10), file("g1", 1 << 20), file("t1", kTiB),
                      file("p1", kTiB << 10), file("e1", kTiB << 20),
                      folder("s", {file("s1", 1), folder("ss", {file("s2", kTiB << 20)})}),
                      folder("z", {file("z0", 0)}), folder("empty", {})})},
  };
}

std::string pathOf(const TreeNode& node) {
  std::string path = node.name.view().empty() ? std::string("?") : std::string(node.name.view());
  for (const TreeNode* up = arbolux::parentNode(node); up; up = arbolux::parentNode(*up))
    path = std::string(up->name.view()) + "/" + path;
  return path;
}

// Every value of the layout and the placement of every node below top is
// finite, radius and length not negative; every node of a folder with
// kilobytes (and that folder) is built with a finite box.
void expectFiniteAndMade(const TreeNode& top, const std::string& what) {
  std::vector<const TreeNode*> stack{&top};
  while (!stack.empty()) {
    const TreeNode& n = *stack.back();
    stack.pop_back();
    const std::string where = what + ": " + pathOf(n);
    const arbolux::Vector4 p = n.getPosition(), r = n.getRotation();
    for (float v : {n.slotRect.minX, n.slotRect.maxX, n.slotRect.minY, n.slotRect.maxY,
                    n.beamRect.minX, n.beamRect.maxX, n.beamRect.minY, n.beamRect.maxY,
                    n.beamShift, n.beamRadius, n.beamLength, p.x, p.y, p.z, r.x, r.y, r.z})
      EXPECT_TRUE(std::isfinite(v)) << where;
    EXPECT_GE(n.beamRadius, 0.0f) << where;
    EXPECT_GE(n.beamLength, 0.0f) << where;
    const TreeNode* folderOf = n.isFile ? arbolux::parentNode(n) : &n;
    if (folderOf && folderOf->size > 0) {
      EXPECT_TRUE(n.isMeshReady()) << where;
      const arbolux::Vector4 lo = n.getLocalBoxMin(), hi = n.getLocalBoxMax();
      for (float v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) EXPECT_TRUE(std::isfinite(v)) << where;
    }
    for (size_t i = 0; i < n.getChildren().size(); ++i) stack.push_back(arbolux::childNode(n, i));
  }
}

void expectNoneNotMade(const arbolux::BeamsNotMade& notMade, const std::string& what) {
  EXPECT_EQ(notMade.outOfMemory, 0u) << what;
  EXPECT_EQ(notMade.impossible, 0u) << what;
  for (size_t i = 0; i < notMade.listed(); ++i)
    ADD_FAILURE() << what << ": could not make the beam of " << pathOf(*notMade.firstImpossible[i]);
}

TEST(HugeSizes, EveryNodeIsFiniteAndEveryBeamIsMade) {
  for (const Case& c : cases()) {
    auto tree = fixtures::buildTree(c.tree);
    arbolux::layoutSlots(*tree, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
    expectNoneNotMade(arbolux::buildBeamTree(*tree, arbolux::kTreeRootAlongX), c.what);
    expectFiniteAndMade(*tree, c.what);
  }
}

// Going into any folder lays it out and builds it again as a root.
TEST(HugeSizes, EveryFolderShownAsTheRootIsFiniteAndMade) {
  for (const Case& c : cases()) {
    auto tree = fixtures::buildTree(c.tree);
    arbolux::layoutSlots(*tree, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
    arbolux::buildBeamTree(*tree, arbolux::kTreeRootAlongX);
    std::vector<TreeNode*> folders{tree.get()};
    for (size_t i = 0; i < folders.size(); ++i)
      for (size_t j = 0; j < folders[i]->getChildren().size(); ++j)
        if (TreeNode* child = arbolux::childNode(*folders[i], j); !child->isFile)
          folders.push_back(child);
    for (TreeNode* shown : folders) {
      const std::string what = std::string(c.what) + ", shown " + pathOf(*shown);
      expectNoneNotMade(arbolux::showAsRoot(*tree, *shown), what);
      expectFiniteAndMade(*shown, what);
    }
  }
}

// The repro's beams: the file takes the whole beam, which is not lengthened
// for sub-folders whose share is below the float's precision (their cylinder
// has no length, as for any folder whose share rounds to nothing).
TEST(HugeSizes, TheTenTiBFileTakesTheWholeBeam) {
  auto tree = fixtures::buildTree(tenTiB());
  arbolux::layoutSlots(*tree, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
  arbolux::buildBeamTree(*tree, arbolux::kTreeRootAlongX);
  const TreeNode& big = *fixtures::findNode(*tree, "big");
  EXPECT_FLOAT_EQ(tree->beamRect.minX, -9.5f);
  EXPECT_FLOAT_EQ(big.beamRect.minX, -9.5f);
  EXPECT_FLOAT_EQ(big.beamLength, 19.5f);
  EXPECT_EQ(tree->beamLength, 0.0f);
}

}  // namespace
