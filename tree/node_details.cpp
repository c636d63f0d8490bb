#include "tree/node_details.h"

#include "tree/entry_texts.h"
#include "tree/file_tree_handle.h"
#include "tree/tree_node_handle.h"

namespace arbolux {

std::string nodeFullPath(const TreeNode& node, const TreeNode* treeRoot,
                         const std::string& loadedPath, NameForm form) {
  return tree_read::fullPath(TreeNodeHandle<const TreeNode>{}, &node, treeRoot, loadedPath, form);
}

std::string nodeFullPath(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         const std::string& loadedPath, NameForm form) {
  return tree_read::fullPath(FileTreeHandle{tree}, node, treeRoot, loadedPath, form);
}

std::string nodeDetailsText(const TreeNode* node, const TreeNode* treeRoot,
                            const std::string& loadedPath, NameForm form) {
  return tree_read::detailsText(TreeNodeHandle<const TreeNode>{}, node, treeRoot, loadedPath,
                                form);
}

std::string nodeDetailsText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            const std::string& loadedPath, NameForm form) {
  return tree_read::detailsText(FileTreeHandle{tree}, node, treeRoot, loadedPath, form);
}

}  // namespace arbolux
