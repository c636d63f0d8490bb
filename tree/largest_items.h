#pragma once
// The largest files and the largest folders below a folder, by bytes: what
// the panel lists to find the big items without hovering over every beam;
// of the tree of nodes and of the file tree (tree/largest_walk.h).
#include <cstddef>
#include <vector>

#include "tree/file_tree.h"
#include "tree/largest_walk.h"
#include "tree/tree_node.h"

namespace arbolux {

using LargestItems = Largest<TreeNode*>;
using LargestEntries = Largest<FileTree::Index>;

// At most count of each, in one walk of root's tree (no recursion).
LargestItems largestItems(TreeNode& root, size_t count);
LargestEntries largestItems(const FileTree& tree, FileTree::Index root, size_t count);

}  // namespace arbolux
