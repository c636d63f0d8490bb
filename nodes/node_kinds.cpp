/*
 * Sums bytes per file kind by running the shared tree template over read-only nodes.
 */
#include "nodes/node_kinds.h"

#include "nodes/tree_node_handle.h"
#include "tree/kind_bytes.h"

namespace arbolux {

std::array<int64_t, kFileKinds> bytesByKind(const TreeNode& root) {
  return tree_read::bytesByKind(TreeNodeHandle<const TreeNode>{}, &root);
}

}  // namespace arbolux
