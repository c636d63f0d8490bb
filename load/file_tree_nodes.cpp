/*
 * Turns the arrays of a file tree into linked nodes in two passes: the first makes and fills the
 * nodes in arrival order, the second links each to its parent by index. The factory thus sees the
 * scan's order, while the children get the tree's.
 */
#include "load/file_tree_nodes.h"

#include <vector>

namespace arbolux {

TreeNode* makeNodes(const FileTree& tree, const Column<FileTree::Index>& arrival,
                    NodeFactory& factory) {
  using Index = FileTree::Index;
  std::vector<TreeNode*> nodes(tree.size());  // by index
  // arrival must name every index of the tree once: a slot left out stays null, and the linking
  // below would dereference it.
  for (size_t k = 0; k < arrival.size(); ++k) {
    const Index i = arrival[k];
    // The parent is passed as null because its node may not be made yet.
    TreeNode* node = nodes[i] = factory.make(nullptr, tree.isFile(i), tree.name(i));
    node->unreadable = tree.unreadable(i);
    node->otherFileSystem = tree.otherFileSystem(i);
    node->executable = tree.executable(i);
    node->fileCount = static_cast<int32_t>(tree.fileCount(i));
    node->filesBelow = static_cast<int32_t>(tree.filesBelow(i));
    node->foldersBelow = static_cast<int32_t>(tree.foldersBelow(i));
    node->size = tree.kilobytes(i);
    node->leafSize = tree.leafKilobytes(i);
    node->bytes = tree.bytes(i);
    node->diskBytes = tree.diskBytes(i);
    node->slotRect = tree.slotRect(i);
    node->beamRect = tree.beamRect(i);
  }
  // In pre-order every folder's children come in their order.
  for (Index i = 1; i < tree.size(); ++i)
    nodes[tree.parent(i)]->addChild(NodeStore::unowned(nodes[i]));
  return tree.empty() ? nullptr : nodes[0];
}

}  // namespace arbolux
