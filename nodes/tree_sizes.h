#pragma once
// Folder sizes of a scanned tree, summed once after the scan.
#include <atomic>
#include <cstdint>
#include <limits>
#include <string>

#include "base/saturating.h"
#include "nodes/tree_node.h"

namespace arbolux {

// Sets size, bytes and diskBytes (all files below), leafSize (the files
// directly inside) and filesBelow and foldersBelow of the folder and of every
// folder below it; returns the folder's new size. File nodes keep the sizes
// the scanner gave them. Sums past the largest int64 stay at it. Once cancel
// is set (from another thread) it stops within a few hundred nodes, returning
// 0, with the sums unfinished.
int64_t sumSizes(TreeNode& folder, const std::atomic<bool>* cancel = nullptr);

// The first node (as a path of names from root) whose sizes or file count
// break the tree's invariants, or an empty string when all hold.
std::string findSizeViolation(const TreeNode& root);

// The child as a tree node (every child of a tree node is one).
// The folder a node lies in; null for a node whose parent is no tree node.
inline const TreeNode* parentNode(const TreeNode& node) {
  return dynamic_cast<const TreeNode*>(node.getParent());
}
inline TreeNode* childNode(const TreeNode& node, size_t index) {
  return static_cast<TreeNode*>(node.getChildren()[index].get());
}

}  // namespace arbolux
