#pragma once
// The file tree behind a scene's nodes, and the way between a node and its
// entry: the nodes were made from the entries in the order the scan gave
// them (load/file_tree_nodes.h), so a node's place in its store names its
// entry, and an entry's rank in that order names its node. The texts, lists
// and searches read the entries; the scene draws and picks the nodes.
#include <cstddef>

#include "tree/column.h"
#include "tree/file_tree.h"
#include "nodes/node_store.h"

namespace arbolux {

class NodeEntries {
 public:
  using Index = FileTree::Index;

  NodeEntries() = default;
  // entryOfNode[k]: the entry of the store's k-th node; the store must
  // outlive every call but reset().
  NodeEntries(FileTree files, Column<Index> entryOfNode, const NodeStore* store);

  const FileTree& files() const { return files_; }
  bool empty() const { return files_.empty(); }
  // kNone for null or a node of another tree.
  Index entryOf(const TreeNode* node) const;
  // Null for kNone.
  TreeNode* nodeOf(Index entry) const;

 private:
  FileTree files_;
  Column<Index> entryOfNode_, nodeOfEntry_;
  const NodeStore* store_ = nullptr;
};

}  // namespace arbolux
