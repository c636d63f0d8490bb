#pragma once
// The largest files and the largest folders below a folder of the tree of
// nodes, by bytes (tree/largest_items.h: of the file tree).
#include <cstddef>

#include "nodes/tree_node.h"
#include "tree/largest_walk.h"

namespace arbolux {

using LargestItems = Largest<TreeNode*>;

// At most count of each, in one walk of root's tree (no recursion).
LargestItems largestItems(TreeNode& root, size_t count);

}  // namespace arbolux
