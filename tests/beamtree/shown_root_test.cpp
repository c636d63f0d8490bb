// Showing a folder of a loaded tree as its root: laid out and built as a
// load of that folder alone would be (its colours kept from the first
// build), the rest of the tree out of the picture; the tree's root shown
// again gives back the load's layout. Paths to folders.
#include "beamtree/shown_root.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "beamtree/beam_geometry.h"
#include "beamtree/beam_material.h"
#include "beamtree/beam_random.h"
#include "beamtree/layout.h"
#include "tests/support/tree_builder.h"

namespace {

using arbolux::TreeNode;
using fixtures::file;
using fixtures::findNode;
using fixtures::folder;

// What a load leaves in a node of its tree, colour aside: its name, its
// flags and every number of its layout, placement, box and world matrix.
struct Placed {
  std::string name;
  std::vector<bool> flags;
  std::vector<float> numbers;
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  out << p.name << " [";
  for (float v : p.numbers) out << v << " ";
  return out << "]";
}

void add(std::vector<float>& numbers, const arbolux::LayoutRect& r) {
  numbers.insert(numbers.end(), {r.minX, r.maxX, r.minY, r.maxY});
}
void add(std::vector<float>& numbers, const arbolux::Vector4& v) {
  numbers.insert(numbers.end(), {v.x, v.y, v.z, v.w});
}

Placed placed(const TreeNode& n) {
  Placed p{n.name.str(), {n.turnFlag, n.isVisible(), n.isMeshReady()}, {n.beamShift, n.beamRadius, n.beamLength}};
  add(p.numbers, n.slotRect);
  add(p.numbers, n.beamRect);
  for (const arbolux::Vector4& v : {n.getPosition(), n.getRotation(), n.getLocalBoxMin(), n.getLocalBoxMax()})
    add(p.numbers, v);
  for (const auto& row : n.world.m) p.numbers.insert(p.numbers.end(), row, row + 4);
  return p;
}

void preOrder(TreeNode& node, std::vector<TreeNode*>* out) {
  out->push_back(&node);
  for (size_t i = 0; i < node.getChildren().size(); ++i) preOrder(*arbolux::childNode(node, i), out);
}

std::vector<Placed> placement(TreeNode& top) {
  std::vector<TreeNode*> nodes;
  preOrder(top, &nodes);
  std::vector<Placed> out;
  for (TreeNode* n : nodes) out.push_back(placed(*n));
  return out;
}

std::vector<arbolux::ColorValue> colours(TreeNode& top) {
  std::vector<TreeNode*> nodes;
  preOrder(top, &nodes);
  std::vector<arbolux::ColorValue> out;
  for (TreeNode* n : nodes) {
    EXPECT_LE(n->materialCount(), 1u) << n->name;
    out.push_back(arbolux::beamMaterialOf(*n).diffuse);
  }
  return out;
}

// As the load does it, then placed as the scene's frame places it.
void load(TreeNode& root) {
  arbolux::layoutSlots(root, arbolux::kTreeRootSlot, arbolux::kTreeRootAlongX);
  arbolux::buildBeamTree(root, arbolux::kTreeRootAlongX);
}
void place(TreeNode& root) { root.updateWorldMatricesAndBounds(nullptr); }

fixtures::Entry subEntry() {
  return folder("sub", {file("c", 5), file("d", 7),
                        folder("deep", {file("e", 3), folder("deeper", {file("g", 2)})}),
                        folder("none", {folder("empty", {})}), folder("filesOnly", {file("h", 4)})});
}
fixtures::Entry treeEntry() {
  return folder("root", {file("a", 30), file("b", 10), subEntry(), folder("other", {file("f", 20)})});
}

TEST(ShownRoot, AFolderIsLaidOutAndBuiltAsALoadOfItAloneKeepingItsColours) {
  auto tree = fixtures::buildTree(treeEntry());
  load(*tree);
  place(*tree);
  const std::vector<Placed> loaded = placement(*tree);
  TreeNode& sub = *findNode(*tree, "sub");
  const std::vector<arbolux::ColorValue> subColours = colours(sub);
  const std::vector<arbolux::ColorValue> allColours = colours(*tree);

  EXPECT_EQ(arbolux::showAsRoot(*tree, sub).count(), 0u);
  place(*tree);
  auto alone = fixtures::buildTree(subEntry());
  load(*alone);
  place(*alone);
  EXPECT_EQ(placement(sub), placement(*alone));
  EXPECT_EQ(colours(sub), subColours);

  // Out of the picture: the root stands at the origin undrawn, the rest is frozen.
  EXPECT_FALSE(tree->isVisible());
  EXPECT_FALSE(tree->isFrozen());
  EXPECT_EQ(tree->getPosition().x, 0.0f);
  EXPECT_EQ(tree->getPosition().y, 0.0f);
  EXPECT_EQ(tree->getPosition().z, 0.0f);
  for (const char* name : {"a", "b", "other", "f"}) EXPECT_TRUE(findNode(*tree, name)->isFrozen()) << name;
  for (const char* name : {"sub", "c", "deep", "g", "empty"}) EXPECT_FALSE(findNode(*tree, name)->isFrozen()) << name;

  // Deeper in, and back at the root: the load's layout again, colours kept.
  arbolux::showAsRoot(*tree, *findNode(*tree, "deep"));
  arbolux::showAsRoot(*tree, *tree);
  place(*tree);
  EXPECT_EQ(placement(*tree), loaded);
  EXPECT_EQ(colours(*tree), allColours);
  for (const char* name : {"a", "other", "f", "deeper"}) EXPECT_FALSE(findNode(*tree, name)->isFrozen()) << name;
}

TEST(ShownRoot, AFolderWithoutKilobytesShowsNothing) {
  auto tree = fixtures::buildTree(treeEntry());
  load(*tree);
  TreeNode& none = *findNode(*tree, "none");
  arbolux::showAsRoot(*tree, none);
  place(*tree);
  auto alone = fixtures::buildTree(folder("none", {folder("empty", {})}));
  load(*alone);
  place(*alone);
  EXPECT_EQ(placement(none), placement(*alone));
  EXPECT_FALSE(none.isMeshReady());
}

TEST(ShownRoot, PathsToFolders) {
  auto tree = fixtures::buildTree(treeEntry());
  struct Case {
    const char* path;
    const char* folder;  // null: none
  } cases[] = {
      {"", "root"},          {".", "root"},         {"sub", "sub"},   {"sub/", "sub"},
      {"./sub//deep", "deep"}, {"sub/deep/deeper", "deeper"},
      {"a", nullptr},        // a file
      {"sub/missing", nullptr}, {"..", nullptr},  {"sub/deep/deeper/x", nullptr},
  };
  for (const Case& c : cases) {
    TreeNode* found = arbolux::findFolder(*tree, c.path);
    if (!c.folder) {
      EXPECT_EQ(found, nullptr) << c.path;
    } else {
      ASSERT_NE(found, nullptr) << c.path;
      EXPECT_EQ(found->name, c.folder) << c.path;
    }
  }
  TreeNode& deeper = *findNode(*tree, "deeper");
  std::vector<std::string> names;
  for (TreeNode* n : arbolux::pathFromRoot(*tree, deeper)) names.push_back(n->name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"root", "sub", "deep", "deeper"}));
  EXPECT_TRUE(arbolux::pathFromRoot(*findNode(*tree, "other"), deeper).empty());
}

}  // namespace
