/*
 * Runs the shared largest-items walk over scene nodes, returning them mutable.
 */
#include "nodes/largest_nodes.h"

#include "nodes/tree_node_handle.h"

namespace arbolux {

LargestItems largestItems(TreeNode& root, size_t count) {
  return tree_read::largest(TreeNodeHandle<TreeNode>{}, &root, count);
}

}  // namespace arbolux
