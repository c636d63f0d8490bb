#pragma once
// The largest files and the largest folders below a folder, by bytes: what
// the panel lists to find the big items without hovering over every beam;
// of the file tree (tree/largest_walk.h).
#include <cstddef>
#include <vector>

#include "tree/file_tree.h"
#include "tree/largest_walk.h"

namespace arbolux {

using LargestEntries = Largest<FileTree::Index>;

// At most count of each, in one walk of root's tree (no recursion).
LargestEntries largestItems(const FileTree& tree, FileTree::Index root, size_t count);

}  // namespace arbolux
