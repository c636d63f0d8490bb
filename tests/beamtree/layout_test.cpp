// The planar layout and the beam placement on small hand-built trees.
#include "beamtree/layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamtree/beam_geometry.h"
#include "beamtree/beam_placement.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::LayoutRect;
using arbolux::TreeNode;
using fixtures::buildTree;
using fixtures::file;
using fixtures::findNode;
using fixtures::folder;

const LayoutRect kRootSlot{-10.0f, 10.0f, -5.0f, 5.0f};

std::shared_ptr<TreeNode> laidOut(const fixtures::Entry& root) {
  auto tree = buildTree(root);
  arbolux::layoutSlots(*tree, kRootSlot, true);
  arbolux::buildBeamTree(*tree, true);
  return tree;
}

// Where beams meet their neighbours (every value of such trees is pinned by
// the golden export, tests/app/export_golden_test.cpp).
TEST(Layout, BeamsMeetTheirNeighbours) {
  // A file and a chain of folders whose beams reach beyond the root's: the
  // root's beam starts where F's segment must begin so that F ends exactly
  // where D's subtree begins.
  auto fde = laidOut(folder("root", {file("F", 1), folder("D", {folder("E", {
                                         folder("E1", {file("e1f", 1)}),
                                         folder("E2", {file("e2f", 97)})})})}));
  EXPECT_NEAR(findNode(*fde, "F")->beamRect.maxX,
              arbolux::subtreeExtent(*findNode(*fde, "D")).minX, 1e-5f);
  // Folders only, the first one tiny: D1's beam reaches beyond the root's 95 %
  // and pulls it, by the exact ratio.
  auto d1d2 =
      laidOut(folder("root", {folder("D1", {file("d1f", 1)}), folder("D2", {file("d2f", 99)})}));
  EXPECT_FLOAT_EQ(d1d2->beamRect.maxY - d1d2->beamRect.minY, 3.5f * 19.0f / 19.435f);
}

// Every finite, and the left-open cases take their documented values.
TEST(Layout, DegenerateFoldersGetFiniteDefinedBeams) {
  auto tree = laidOut(folder("root", {
      file("big", 100),
      folder("empty", {}),                                  // childless
      folder("zeros", {file("z1", 0), file("z2", 0), folder("zsub", {file("z3", 0)})}),
      folder("filesOnly", {file("f", 10), folder("emptySub", {})}),  // k = 0
  }));
  std::vector<TreeNode*> stack{tree.get()};
  while (!stack.empty()) {
    TreeNode* n = stack.back();
    stack.pop_back();
    for (float v : {n->slotRect.minX, n->slotRect.maxX, n->slotRect.minY, n->slotRect.maxY,
                    n->beamRect.minX, n->beamRect.maxX, n->beamRect.minY, n->beamRect.maxY,
                    n->beamShift, n->beamRadius, n->beamLength})
      EXPECT_TRUE(std::isfinite(v)) << n->name;
    for (size_t i = 0; i < n->getChildren().size(); ++i) stack.push_back(arbolux::childNode(*n, i));
  }
  // A childless folder: its slot shrunk to 95 % along and 35 % across.
  TreeNode& empty = *findNode(*tree, "empty");
  EXPECT_FLOAT_EQ(empty.slotRect.maxX - empty.slotRect.minX, 0.0f);
  EXPECT_FLOAT_EQ(empty.beamRect.minY, -4.75f);
  EXPECT_FLOAT_EQ(empty.beamRect.maxY, 4.75f);
  EXPECT_FLOAT_EQ(empty.beamRect.minX, empty.slotRect.minX);
  // Sub-folders without kilobytes (k = 0) do not lengthen the beam.
  TreeNode& filesOnly = *findNode(*tree, "filesOnly");
  const LayoutRect& slot = filesOnly.slotRect;
  EXPECT_FLOAT_EQ(filesOnly.beamRect.maxY - filesOnly.beamRect.minY,
                  0.95f * (slot.maxY - slot.minY));
  // A folder of size 0 runs along y in a slot of no width; the folder nested
  // in it has a slot of no size at all (the zero divisor of the thickness).
  TreeNode& zeros = *findNode(*tree, "zeros");
  EXPECT_FLOAT_EQ(zeros.beamRect.maxY - zeros.beamRect.minY, 9.5f);
  EXPECT_FLOAT_EQ(zeros.beamRect.maxX - zeros.beamRect.minX, 0.0f);
  TreeNode& zsub = *findNode(*tree, "zsub");
  EXPECT_EQ(zsub.slotRect.maxY, zsub.slotRect.minY);
  EXPECT_EQ(zsub.slotRect.maxX, zsub.slotRect.minX);
  EXPECT_EQ(zsub.beamRect.maxY - zsub.beamRect.minY, 0.0f);
  // Nothing of it is built, its files neither.
  EXPECT_FALSE(findNode(*tree, "z1")->hasMesh());
  EXPECT_FALSE(zeros.hasMesh());
  EXPECT_FALSE(zeros.isMeshReady());
}

TEST(Layout, SiblingSlotsAreContiguousRunningSums) {
  std::vector<fixtures::Entry> files;
  for (int kb : {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7}) files.push_back(file("f" + std::to_string(files.size()), kb));
  auto tree = laidOut(folder("root", {folder("inner", files)}));
  TreeNode& inner = *findNode(*tree, "inner");  // laid out along y
  float p = inner.slotRect.minY;
  for (size_t i = 0; i < inner.getChildren().size(); ++i) {
    const TreeNode& child = *arbolux::childNode(inner, i);
    EXPECT_EQ(child.slotRect.minY, p);
    EXPECT_EQ(child.slotRect.minX, inner.slotRect.minX);
    EXPECT_EQ(child.slotRect.maxX, inner.slotRect.maxX);
    p = child.slotRect.maxY;
  }
  EXPECT_NEAR(p, inner.slotRect.maxY, 1e-5f);
  // File segments follow each other along the beam, in list order.
  float q = inner.beamRect.minY;
  for (size_t i = 0; i < inner.getChildren().size(); ++i) {
    const TreeNode& child = *arbolux::childNode(inner, i);
    EXPECT_EQ(child.beamRect.minY, q);
    q = child.beamRect.maxY;
  }
  EXPECT_NEAR(q, inner.beamRect.maxY, 1e-5f);
}

// The extents the layout computes on the way up are those of subtreeExtent.
TEST(Layout, LengtheningUsesTheFirstSubFoldersWholeSubtree) {
  auto tree = laidOut(folder("root", {
      file("x", 3),
      folder("P", {folder("Q", {file("q", 1), folder("R", {file("r", 2)})}), file("p", 1)}),
      folder("S", {file("s", 50)}),
  }));
  TreeNode& root = *tree;
  const float k = 1.0f - 3.0f / 57.0f;
  const LayoutRect extent = arbolux::subtreeExtent(*findNode(root, "P"));
  const float m = std::max(0.95f * 10.0f, findNode(root, "S")->beamRect.maxX);
  EXPECT_FLOAT_EQ(root.beamRect.minX, std::min(-9.5f, m - (m - extent.minX) / k));
  EXPECT_FLOAT_EQ(root.beamRect.maxX, m);
}

}  // namespace
