/*
 * Binds the path and details templates of entry_texts.h to FileTree: both functions wrap the tree
 * in a temporary handle, which refers to it without copying, and pass their other arguments on
 * unchanged.
 */
#include "tree/node_details.h"

#include "tree/entry_texts.h"
#include "tree/file_tree_handle.h"

namespace arbolux {

std::string nodeFullPath(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         const std::string& loadedPath, NameForm form) {
  return tree_read::fullPath(FileTreeHandle{tree}, node, treeRoot, loadedPath, form);
}

std::string nodeDetailsText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            const std::string& loadedPath, NameForm form) {
  return tree_read::detailsText(FileTreeHandle{tree}, node, treeRoot, loadedPath, form);
}

}  // namespace arbolux
