/*
 * Turns the scanner's reports into tree nodes: each create call has the factory make a node under
 * its parent, and folderDone reorders the finished folder's children.
 */
#include "tree/tree_sink.h"

#include <algorithm>

namespace arbolux {

ScanSink::Folder TreeNodeSink::createFolder(Folder parent, std::string_view name) {
  SceneObject* under = parent ? static_cast<TreeNode*>(parent) : topParent_;
  TreeNode* node = factory_(under, false);
  node->name.assign(name);
  if (!parent) *root_ = node;
  return node;
}

void TreeNodeSink::createFile(Folder parent, std::string_view name, int64_t bytes) {
  auto* folder = static_cast<TreeNode*>(parent);
  TreeNode* node = factory_(folder, true);
  node->size = bytes / 1024;
  node->leafSize = node->size;
  node->name.assign(name);
  ++folder->fileCount;
}

void TreeNodeSink::folderDone(Folder folder) { orderFilesFirst(*static_cast<TreeNode*>(folder)); }

// Children listed as a, D, b, with D a folder, become a, b, D and then b, a, D; the partition must
// be stable for this.
void orderFilesFirst(TreeNode& folder) {
  auto& children = folder.children;
  auto isFile = [](const std::shared_ptr<SceneObject>& child) {
    return static_cast<const TreeNode*>(child.get())->isFile;
  };
  auto filesEnd = std::stable_partition(children.begin(), children.end(), isFile);
  std::reverse(children.begin(), filesEnd);
}

}  // namespace arbolux
