// The bytes of each kind below a folder of nodes, and the file tree's kinds
// as its nodes'.
#include "nodes/node_kinds.h"

#include <gtest/gtest.h>

#include "tests/support/both_trees.h"
#include "tests/support/tree_builder.h"

namespace arbolux {
namespace {

TEST(FileKind, BytesOfEachKindBelowAFolder) {
  using fixtures::file;
  using fixtures::folder;
  auto root = fixtures::buildTree(
      folder("top", {file("a.jpg", 1), folder("d", {file("b.png", 1), file("c.zip", 1)}),
                     file("run", 1)}));
  for (auto [name, bytes] : {std::pair{"a.jpg", 100}, {"b.png", 50}, {"c.zip", 7}, {"run", 3}})
    fixtures::findNode(*root, name)->bytes = bytes;
  fixtures::findNode(*root, "run")->executable = true;
  const auto bytes = bytesByKind(*root);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::image)], 150);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::archive)], 7);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::executable)], 3);
  EXPECT_EQ(bytes[static_cast<size_t>(FileKind::other)], 0);
}

// Each file of the file tree is of its node's kind, and below each folder
// there are the node's bytes of each kind.
TEST(FileKind, OfTheFileTreeAsOfItsNodes) {
  fixtures::BothTrees both(fixtures::oddScan());
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  for (FileTree::Index i = 0; i < both.tree.size(); ++i) {
    const TreeNode& node = *both.nodes[i];
    if (node.isFile)
      EXPECT_EQ(fileKindOf(both.tree, i), fileKindOf(node)) << node.name;
    else
      EXPECT_EQ(bytesByKind(both.tree, i), bytesByKind(node)) << node.name;
  }
}

}  // namespace
}  // namespace arbolux
