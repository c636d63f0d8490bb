/*
 * Translates between a scene's nodes and their file tree entries through two index columns, the
 * second being the inverse of the first.
 */
#include "load/node_entries.h"

namespace arbolux {

NodeEntries::NodeEntries(FileTree files, Column<Index> entryOfNode, const NodeStore* store)
    : files_(std::move(files)), entryOfNode_(std::move(entryOfNode)), store_(store) {
  nodeOfEntry_.resize(entryOfNode_.size());
  // Entries {2, 0, 1} give nodes {1, 2, 0}; entryOfNode_ must be a permutation of 0..size-1, as
  // its values index unchecked.
  for (size_t k = 0; k < entryOfNode_.size(); ++k)
    nodeOfEntry_[entryOfNode_[k]] = static_cast<Index>(k);
}

NodeEntries::Index NodeEntries::entryOf(const TreeNode* node) const {
  if (!node || !store_) return FileTree::kNone;
  const size_t k = store_->indexOf(node);
  return k < entryOfNode_.size() ? entryOfNode_[k] : FileTree::kNone;
}

TreeNode* NodeEntries::nodeOf(Index entry) const {
  if (entry == FileTree::kNone || !store_ || entry >= nodeOfEntry_.size()) return nullptr;
  return store_->node(nodeOfEntry_[entry]);
}

}  // namespace arbolux
