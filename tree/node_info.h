#pragma once
// The two information texts of the node under the mouse: a header ("File " or
// "Folder " and the name, then " (unreadable)" for a node that could not be
// read) and a body (sizes and the folder the node lies in), for the tree of
// nodes and for the file tree (both from tree/entry_texts.h).
// Both are byte strings in the system's encoding of names (UTF-8 on Linux);
// whoever shows them decodes and shortens them.
#include <string>
#include <string_view>

#include "tree/entry_texts.h"
#include "tree/file_tree.h"
#include "tree/tree_node.h"

namespace arbolux {

// The folder a node lies in: "/" and the names from treeRoot down to the
// node's parent, each followed by "/"; "/" for treeRoot itself. The walk stops
// at treeRoot or where the parents are no tree nodes any more.
std::string nodePathText(const TreeNode& node, const TreeNode* treeRoot, NameForm form = nullptr);
// The same of an entry; the walk stops at treeRoot (kNone: none) or the root.
std::string nodePathText(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                         NameForm form = nullptr);

// Both texts empty for no node (kNone).
NodeInfoTexts nodeInfoTexts(const TreeNode* node, const TreeNode* treeRoot,
                            NameForm form = nullptr);
NodeInfoTexts nodeInfoTexts(const FileTree& tree, FileTree::Index node, FileTree::Index treeRoot,
                            NameForm form = nullptr);

}  // namespace arbolux
