#include "tree/largest_items.h"

#include "tree/file_tree_handle.h"
#include "tree/tree_node_handle.h"

namespace arbolux {

LargestItems largestItems(TreeNode& root, size_t count) {
  return tree_read::largest(TreeNodeHandle<TreeNode>{}, &root, count);
}

LargestEntries largestItems(const FileTree& tree, FileTree::Index root, size_t count) {
  return tree_read::largest(FileTreeHandle{tree}, root, count);
}

}  // namespace arbolux
