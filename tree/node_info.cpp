/*
 * Both functions wrap the tree in a temporary FileTreeHandle and pass it, with the other arguments
 * unchanged, to tree_read, which builds the texts.
 */
#include "tree/node_info.h"

#include "tree/file_tree_handle.h"

namespace arbolux {

std::string nodePathText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         NameForm form) {
  return tree_read::folderPathText(FileTreeHandle{tree}, node, treeRoot, form);
}

NodeInfoTexts nodeInfoTexts(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            NameForm form) {
  return tree_read::infoTexts(FileTreeHandle{tree}, node, treeRoot, form);
}

}  // namespace arbolux
