// The largest files and folders below a folder: by bytes, largest first, ties
// in walk order, at most the count asked for, the folder itself never listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/largest_nodes.h"
#include "tests/support/both_trees.h"
#include "tests/support/tree_builder.h"
#include "tree/largest_items.h"

namespace arbolux {
namespace {

using fixtures::file;
using fixtures::folder;

// Sizes given in kilobytes stand for bytes here: each file gets kilobytes
// * 1000 + 7 bytes, and the folders their sums.
std::shared_ptr<TreeNode> treeOfBytes(const fixtures::Entry& root) {
  auto top = fixtures::makeNode(root);
  std::vector<TreeNode*> stack{top.get()};
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    if (node->isFile) node->bytes = node->size * 1000 + 7;
    for (size_t i = 0; i < node->getChildren().size(); ++i) stack.push_back(childNode(*node, i));
  }
  sumSizes(*top);
  return top;
}

std::vector<std::string> names(const std::vector<TreeNode*>& nodes) {
  std::vector<std::string> out;
  for (const TreeNode* node : nodes) out.push_back(node->name.str());
  return out;
}

TEST(LargestItems, FilesAndFoldersAtAnyDepthLargestFirst) {
  auto root = treeOfBytes(folder(
      "top", {file("a", 5), folder("big", {file("b", 40), folder("deep", {file("c", 70)})}),
              folder("small", {file("d", 1), file("e", 9)}), file("f", 20)}));
  const LargestItems items = largestItems(*root, 25);
  EXPECT_EQ(names(items.files), (std::vector<std::string>{"c", "b", "f", "e", "a", "d"}));
  EXPECT_EQ(names(items.folders), (std::vector<std::string>{"big", "deep", "small"}))
      << "the folder itself is not listed";
  for (size_t i = 1; i < items.files.size(); ++i)
    EXPECT_GE(items.files[i - 1]->bytes, items.files[i]->bytes);
}

TEST(LargestItems, KeepsTheCountLargestAndTiesInWalkOrder) {
  auto root = treeOfBytes(folder("top", {file("t1", 3), file("big", 50), file("t2", 3),
                                         folder("x", {file("t3", 3)}), file("t4", 3)}));
  // Files come first in a folder's list, in the reverse of listing order.
  const LargestItems two = largestItems(*root, 2);
  ASSERT_EQ(two.files.size(), 2u);
  EXPECT_EQ(two.files[0]->name, "big");
  EXPECT_EQ(two.files[1]->name, "t4") << "of equal sizes, the first met in the walk";
  EXPECT_EQ(largestItems(*root, 0).files.size(), 0u);
  EXPECT_EQ(largestItems(*root, 25).files.size(), 5u);
}

TEST(LargestItems, AFileAloneAndAnEmptyFolder) {
  auto lone = treeOfBytes(folder("top", {file("only", 1)}));
  EXPECT_EQ(names(largestItems(*lone, 25).files), std::vector<std::string>{"only"});
  EXPECT_TRUE(largestItems(*lone, 25).folders.empty());
  auto empty = treeOfBytes(folder("top", {}));
  EXPECT_TRUE(largestItems(*empty, 25).files.empty());
}

// Below every folder of the file tree, at any count, its largest entries are
// its node's largest, in their order (ties included).
TEST(LargestItems, TheFileTreesAreTheNodesBelowEveryFolder) {
  fixtures::BothTrees both(fixtures::oddScan());
  ASSERT_EQ(both.nodes.size(), both.tree.size());
  for (size_t count : {0, 1, 2, 3, 25}) {
    for (FileTree::Index folder = 0; folder < both.tree.size(); ++folder) {
      if (both.tree.isFile(folder)) continue;
      const std::string where =
          "below " + both.nodes[folder]->name.str() + ", " + std::to_string(count);
      const LargestEntries entries = largestItems(both.tree, folder, count);
      const LargestItems nodes = largestItems(*both.nodes[folder], count);
      EXPECT_EQ(both.paths(entries.files), both.paths(nodes.files)) << where;
      EXPECT_EQ(both.paths(entries.folders), both.paths(nodes.folders)) << where;
    }
  }
}

}  // namespace
}  // namespace arbolux
