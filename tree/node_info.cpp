#include "tree/node_info.h"

#include "tree/file_tree_handle.h"
#include "tree/tree_node_handle.h"

namespace arbolux {

std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot, NameForm form) {
  return tree_read::folderPathText(TreeNodeHandle<const TreeNode>{}, &node, treeRoot, form);
}

std::string nodePathText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         NameForm form) {
  return tree_read::folderPathText(FileTreeHandle{tree}, node, treeRoot, form);
}

NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot, NameForm form) {
  return tree_read::infoTexts(TreeNodeHandle<const TreeNode>{}, node, treeRoot, form);
}

NodeInfoTexts nodeInfoTexts(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            NameForm form) {
  return tree_read::infoTexts(FileTreeHandle{tree}, node, treeRoot, form);
}

}  // namespace arbolux
