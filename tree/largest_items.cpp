/*
 * Runs the shared largest-items walk on a FileTree through its handle.
 */
#include "tree/largest_items.h"

#include "tree/file_tree_handle.h"

namespace arbolux {

LargestEntries largestItems(const FileTree& tree, FileTree::Index root, size_t count) {
  return tree_read::largest(FileTreeHandle{tree}, root, count);
}

}  // namespace arbolux
