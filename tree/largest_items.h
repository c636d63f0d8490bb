#pragma once
// The largest files and the largest folders below a folder, by bytes: what
// the panel lists to find the big items without hovering over every beam.
#include <cstddef>
#include <vector>

#include "tree/tree_node.h"

namespace arbolux {

struct LargestItems {
  // Largest first; of equal sizes, the one met first in a walk from the
  // root (a folder before what it holds, children in their order).
  std::vector<TreeNode*> files;
  std::vector<TreeNode*> folders;  // below root: root itself is not one of them
};

// At most count of each, in one walk of root's tree (no recursion).
LargestItems largestItems(TreeNode& root, size_t count);

}  // namespace arbolux
