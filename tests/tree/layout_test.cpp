// The planar layout and the beam placement on small hand-built trees.
#include "beamtree/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "beamtree/beam_geometry.h"
#include "beamtree/beam_placement.h"
#include "tests/tree/tree_builder.h"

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

std::map<std::string, fixtures::Entry> exampleTrees() {
  return {
      // Files A and B, listed A first.
      {"AB", folder("root", {file("A", 30), file("B", 10)})},
      // File F and folder D of G and H.
      {"FD", folder("root", {file("F", 20), folder("D", {file("G", 10), file("H", 10)})})},
      // Folders only, the first one tiny.
      {"D1D2", folder("root", {folder("D1", {file("d1f", 1)}), folder("D2", {file("d2f", 99)})})},
      // A file and a chain of folders whose beams reach beyond the root's.
      {"FDE", folder("root", {file("F", 1), folder("D", {folder("E", {
                                  folder("E1", {file("e1f", 1)}),
                                  folder("E2", {file("e2f", 97)})})})})},
  };
}

enum class Field { Slot, Beam, Radius, Length, Shift, Position, Pitch, Turn };

std::vector<float> fieldOf(const TreeNode& n, Field field) {
  const auto rect = [](const LayoutRect& r) { return std::vector<float>{r.minX, r.maxX, r.minY, r.maxY}; };
  switch (field) {
    case Field::Slot: return rect(n.slotRect);
    case Field::Beam: return rect(n.beamRect);
    case Field::Radius: return {n.beamRadius};
    case Field::Length: return {n.beamLength};
    case Field::Shift: return {n.beamShift};
    case Field::Position: return {n.position.x, n.position.y, n.position.z};
    case Field::Pitch: return {n.rotation.x, n.rotation.y, n.rotation.z};
    case Field::Turn: return {n.turnFlag ? 1.0f : 0.0f};
  }
  return {};
}

TEST(Layout, ExampleTreesGiveTheirSlotsBeamsAndPlacements) {
  struct Row {
    const char* tree;
    const char* node;
    Field field;
    std::vector<float> expected;
  } rows[] = {
      {"AB", "root", Field::Slot, {-10, 10, -5, 5}},
      {"AB", "B", Field::Slot, {-10, -5, -5, 5}},
      {"AB", "A", Field::Slot, {-5, 10, -5, 5}},
      {"AB", "root", Field::Beam, {-9.5f, 9.5f, -1.75f, 1.75f}},
      {"AB", "B", Field::Beam, {-9.5f, -4.75f, -1.75f, 1.75f}},
      {"AB", "A", Field::Beam, {-4.75f, 9.5f, -1.75f, 1.75f}},
      {"AB", "root", Field::Radius, {1.75f}},
      {"AB", "root", Field::Length, {0}},
      {"AB", "root", Field::Shift, {9.5f}},
      {"AB", "root", Field::Position, {0, 0, 9.5f}},
      {"AB", "root", Field::Pitch, {0, 0, 0}},
      {"AB", "root", Field::Turn, {0}},
      {"AB", "B", Field::Radius, {1.75f}},
      {"AB", "B", Field::Length, {4.75f}},
      {"AB", "B", Field::Position, {0, 0, -16.625f}},
      {"AB", "A", Field::Radius, {1.75f}},
      {"AB", "A", Field::Length, {14.25f}},
      {"AB", "A", Field::Position, {0, 0, -7.125f}},

      {"FD", "F", Field::Slot, {-10, 0, -5, 5}},
      {"FD", "D", Field::Slot, {0, 10, -5, 5}},
      {"FD", "D", Field::Beam, {3.25f, 6.75f, -4.75f, 4.75f}},
      {"FD", "H", Field::Beam, {3.25f, 6.75f, -4.75f, 0}},
      {"FD", "G", Field::Beam, {3.25f, 6.75f, 0, 4.75f}},
      {"FD", "root", Field::Beam, {-9.5f, 9.5f, -1.75f, 1.75f}},
      {"FD", "F", Field::Beam, {-9.5f, 0, -1.75f, 1.75f}},
      {"FD", "root", Field::Length, {9.5f}},
      {"FD", "root", Field::Shift, {4.75f}},
      {"FD", "root", Field::Position, {0, 0, 4.75f}},
      {"FD", "F", Field::Length, {9.5f}},
      {"FD", "F", Field::Position, {0, 0, -9.5f}},
      {"FD", "D", Field::Radius, {1.75f}},
      {"FD", "D", Field::Length, {0}},
      {"FD", "D", Field::Shift, {4.75f}},
      {"FD", "D", Field::Position, {3.5f, 4.75f, 0.25f}},
      {"FD", "D", Field::Pitch, {-1.57075f, 0, 0}},
      {"FD", "D", Field::Turn, {1}},
      {"FD", "H", Field::Position, {0, 0, -7.125f}},
      {"FD", "G", Field::Position, {0, 0, -2.375f}},

      {"D1D2", "D1", Field::Slot, {-10, -9.8f, -5, 5}},
      {"D1D2", "D1", Field::Beam, {-9.935f, -9.865f, -4.75f, 4.75f}},
      {"D1D2", "root", Field::Beam, {-9.935f, 9.5f, -1.71083f, 1.71083f}},

      {"FDE", "F", Field::Beam, {-9.92857f, -9.73232f, -1.75f * 19 / 19.42857f,
                                 1.75f * 19 / 19.42857f}},
  };
  std::map<std::string, std::shared_ptr<TreeNode>> trees;
  for (auto& [name, entry] : exampleTrees()) trees[name] = laidOut(entry);
  for (const Row& row : rows) {
    TreeNode* node = findNode(*trees[row.tree], row.node);
    ASSERT_NE(node, nullptr) << row.tree << " " << row.node;
    std::vector<float> actual = fieldOf(*node, row.field);
    ASSERT_EQ(actual.size(), row.expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
      EXPECT_NEAR(actual[i], row.expected[i], 2e-5f)
          << row.tree << " " << row.node << " field " << static_cast<int>(row.field) << "[" << i
          << "]";
  }
  // The root's beam starts where F's segment must begin so that F ends
  // exactly where D's subtree begins.
  TreeNode& root = *trees["FDE"];
  EXPECT_NEAR(root.beamRect.minX, -9.92857f, 2e-5f);
  EXPECT_NEAR(findNode(root, "F")->beamRect.maxX,
              arbolux::subtreeExtent(*findNode(root, "D")).minX, 1e-5f);
  // D1's beam reaches beyond the root's 95 % and pulls it: exact ratio.
  TreeNode& d1d2 = *trees["D1D2"];
  EXPECT_FLOAT_EQ(d1d2.beamRect.maxY - d1d2.beamRect.minY, 3.5f * 19.0f / 19.435f);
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
    for (size_t i = 0; i < n->children.size(); ++i) stack.push_back(arbolux::childNode(*n, i));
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
  EXPECT_EQ(findNode(*tree, "z1")->mesh, nullptr);
  EXPECT_EQ(zeros.mesh, nullptr);
  EXPECT_FALSE(zeros.meshReady);
}

TEST(Layout, SiblingSlotsAreContiguousRunningSums) {
  std::vector<fixtures::Entry> files;
  for (int kb : {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7}) files.push_back(file("f" + std::to_string(files.size()), kb));
  auto tree = laidOut(folder("root", {folder("inner", files)}));
  TreeNode& inner = *findNode(*tree, "inner");  // laid out along y
  float p = inner.slotRect.minY;
  for (size_t i = 0; i < inner.children.size(); ++i) {
    const TreeNode& child = *arbolux::childNode(inner, i);
    EXPECT_EQ(child.slotRect.minY, p);
    EXPECT_EQ(child.slotRect.minX, inner.slotRect.minX);
    EXPECT_EQ(child.slotRect.maxX, inner.slotRect.maxX);
    p = child.slotRect.maxY;
  }
  EXPECT_NEAR(p, inner.slotRect.maxY, 1e-5f);
  // File segments follow each other along the beam, in list order.
  float q = inner.beamRect.minY;
  for (size_t i = 0; i < inner.children.size(); ++i) {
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
