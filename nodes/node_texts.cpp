/*
 * Produces the path, information and detail texts of scene nodes by wrapping them in read-only
 * handles for the shared text templates; no wording is decided here.
 */
#include "nodes/node_texts.h"

#include "nodes/tree_node_handle.h"

namespace arbolux {

std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot, NameForm form) {
  return tree_read::folderPathText(TreeNodeHandle<const TreeNode>{}, &node, treeRoot, form);
}

// Takes a pointer, unlike the path functions, because there may be no node; null is handed on for
// the template to answer.
NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot, NameForm form) {
  return tree_read::infoTexts(TreeNodeHandle<const TreeNode>{}, node, treeRoot, form);
}

std::string nodeFullPath(const TreeNode& node, const TreeNode* treeRoot,
                         const std::string& loadedPath, NameForm form) {
  return tree_read::fullPath(TreeNodeHandle<const TreeNode>{}, &node, treeRoot, loadedPath, form);
}

std::string nodeDetailsText(const TreeNode* node, const TreeNode* treeRoot,
                            const std::string& loadedPath, NameForm form) {
  return tree_read::detailsText(TreeNodeHandle<const TreeNode>{}, node, treeRoot, loadedPath,
                                form);
}

}  // namespace arbolux
